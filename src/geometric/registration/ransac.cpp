#include "geometric/registration/ransac.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <set>

#include "common/image/random_generator.h"

namespace geometric {

namespace {

constexpr double kSaturatedCount = 4294967295.0;

// The share of the data below which a consensus is not worth the search: the number of tries
// never exceeds what the probability rule asks for a consensus of this share.
constexpr double kLeastConsensusShare = 0.05;

// The probability rule: the tries that find, with the given probability, a subset drawn
// wholly from a consensus of the given share; clamped to the 32-bit count.
std::uint64_t tries_for_share(double numerator, double share, unsigned int k) {
    const double denominator = std::log(1.0 - std::pow(share, static_cast<double>(k)));
    // A share so small that 1 - share^k rounds to 1 asks for every subset.
    double wanted = denominator < 0.0 ? numerator / denominator + 0.5 : kSaturatedCount;
    wanted = std::min(std::max(wanted, 0.0), kSaturatedCount);
    return static_cast<std::uint64_t>(wanted);
}

// The entries taken so far, ascending and each once.
class TakenEntries {
public:
    void clear() { taken_.clear(); }
    std::size_t size() const { return taken_.size(); }
    const std::vector<std::size_t>& indices() const { return taken_; }
    bool contains(std::size_t index) const { return std::binary_search(taken_.begin(), taken_.end(), index); }
    void take(std::size_t index) {
        const auto at = std::lower_bound(taken_.begin(), taken_.end(), index);
        if (at == taken_.end() || *at != index) taken_.insert(at, index);
    }
    // Index of the (r + 1)-th entry of n not yet taken, or of the last such entry when r is
    // not below their number; there is one.
    std::size_t available(std::size_t n, std::size_t r) const {
        if (r < n - taken_.size()) {
            std::size_t index = r;
            for (std::size_t t : taken_) {
                if (t > index) break;
                ++index;
            }
            return index;
        }
        std::size_t index = n - 1;
        while (contains(index)) --index;
        return index;
    }

private:
    std::vector<std::size_t> taken_;
};

}  // namespace

template <typename T, typename S>
unsigned int RANSAC<T, S>::choose(unsigned int n, unsigned int k) {
    if (k > n) return 0;
    const std::uint64_t s = std::min(n - k, k);
    const std::uint64_t t = std::max(n - k, k);
    double numerator = 1.0;
    for (std::uint64_t i = t + 1; i <= n && numerator <= DBL_MAX; ++i) numerator *= static_cast<double>(i);
    double denominator = 1.0;
    for (std::uint64_t i = 2; i <= s && denominator <= DBL_MAX; ++i) denominator *= static_cast<double>(i);
    if (numerator > DBL_MAX || denominator > DBL_MAX) return UINT_MAX;
    const double quotient = numerator / denominator;
    if (quotient > kSaturatedCount) return UINT_MAX;
    return static_cast<unsigned int>(quotient);
}

template <typename T, typename S>
double RANSAC<T, S>::compute(std::vector<S>& parameters, ParameterEstimator<T, S>* estimator, std::vector<T>& data,
                             double probability, std::vector<int>& inliers, bool use_given_pairs,
                             const std::vector<std::pair<int, int>>& given_pairs) {
    inliers.clear();
    if (estimator == nullptr) return 0.0;
    const std::size_t n = data.size();
    const unsigned int k = estimator->numForEstimate();
    if (n < k || !(probability < 1.0) || !(probability > 0.0)) return 0.0;
    // Draws are ints over [0, n - 1]; more entries than that cannot be indexed.
    if (n > static_cast<std::size_t>(INT_MAX)) return 0.0;

    parameters.clear();
    const double numerator = std::log(1.0 - probability);
    const unsigned int allTries = choose(static_cast<unsigned int>(std::min<std::size_t>(n, UINT_MAX)), k);
    // Until a consensus of a larger share turns up, as many tries as the least share asks for
    // (at least one).
    std::uint64_t numTries =
        std::min<std::uint64_t>(allTries,
                                std::max<std::uint64_t>(1, tries_for_share(numerator, kLeastConsensusShare, k)));
    std::size_t best = 0;
    std::vector<std::size_t> bestVotes, currentVotes;
    RandomGenerator random(0, static_cast<int>(n - 1), 0);
    bool pairsExhausted = false;
    std::set<std::vector<int>> tried;
    std::vector<T*> subset;
    subset.reserve(k);
    TakenEntries taken;
    std::vector<int> record;
    record.reserve(k);

    for (std::uint64_t i = 0; i < numTries; ++i) {
        taken.clear();
        subset.clear();
        bool valid = true;
        for (unsigned int place = 0; place < k; ++place) {
            std::size_t index;
            if (use_given_pairs && i < given_pairs.size()) {
                const int chosen = place == 0 ? given_pairs[i].first : given_pairs[i].second;
                if (chosen < 0 || static_cast<std::size_t>(chosen) >= n) {
                    valid = false;
                    break;
                }
                index = static_cast<std::size_t>(chosen);
            } else {
                pairsExhausted = true;
                index = taken.available(n, static_cast<std::size_t>(random.generate()));
            }
            taken.take(index);
            subset.push_back(&data[index]);
        }
        if (!valid) continue;

        record.clear();
        for (std::size_t index : taken.indices()) record.push_back(static_cast<int>(index) + 1);
        if (!tried.insert(record).second) continue;

        estimator->estimate(subset, parameters);
        if (parameters.empty()) continue;

        currentVotes.clear();
        for (std::size_t j = 0; j < n; ++j) {
            // No later vote can lift this subset above the best one.
            if (best >= currentVotes.size() && best - currentVotes.size() >= n - j + 1) break;
            if (estimator->agree(parameters, data[j])) currentVotes.push_back(j);
        }
        const std::size_t current = currentVotes.size();

        if (current > best) {
            best = current;
            bestVotes.swap(currentVotes);
            if (current == n) break;
            const double share = static_cast<double>(current) / static_cast<double>(n);
            numTries = tries_for_share(numerator, std::max(share, kLeastConsensusShare), k);
            if (pairsExhausted) numTries += given_pairs.size();
            numTries = std::min<std::uint64_t>(numTries, allTries);
        }
    }

    if (best > 0) {
        std::vector<T*> consensus;
        consensus.reserve(best);
        for (std::size_t j : bestVotes) {
            inliers.push_back(static_cast<int>(j));
            consensus.push_back(&data[j]);
        }
        estimator->leastSquaresEstimate(consensus, parameters);
    } else {
        parameters.clear();
    }
    return static_cast<double>(best) / static_cast<double>(n);
}

template class RANSAC<Geocoordinate<double>, double>;

}  // namespace geometric
