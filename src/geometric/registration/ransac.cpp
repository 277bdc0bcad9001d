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

// Index of the (r + 1)-th entry still available, or of the last available one when r is
// not below their number.
std::size_t take_available(std::vector<char>& available, std::size_t remaining, std::size_t r) {
    std::size_t wanted = std::min(r, remaining - 1);
    std::size_t j = 0;
    for (;; ++j) {
        if (!available[j]) continue;
        if (wanted == 0) break;
        --wanted;
    }
    available[j] = 0;
    return j;
}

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
    std::vector<char> bestVotes(n, 0), currentVotes(n, 0), available(n, 1);
    const double numerator = std::log(1.0 - probability);
    const unsigned int allTries = choose(static_cast<unsigned int>(std::min<std::size_t>(n, UINT_MAX)), k);
    std::uint64_t numTries = allTries;
    std::size_t best = 0;
    RandomGenerator random(0, static_cast<int>(n - 1), 0);
    bool pairsExhausted = false;
    std::set<std::vector<int>> tried;
    std::vector<T*> subset;
    subset.reserve(k);
    std::vector<int> record;
    record.reserve(k);

    for (std::uint64_t i = 0; i < numTries; ++i) {
        std::fill(available.begin(), available.end(), 1);
        subset.clear();
        std::size_t remaining = n;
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
                if (available[index]) --remaining;
                available[index] = 0;
            } else {
                pairsExhausted = true;
                const std::size_t r = static_cast<std::size_t>(random.generate());
                index = take_available(available, remaining, r);
                --remaining;
            }
            subset.push_back(&data[index]);
        }
        if (!valid) continue;

        record.clear();
        for (std::size_t j = 0; j < n; ++j) {
            if (!available[j]) record.push_back(static_cast<int>(j) + 1);
        }
        if (!tried.insert(record).second) continue;

        estimator->estimate(subset, parameters);
        if (parameters.empty()) continue;

        std::fill(currentVotes.begin(), currentVotes.end(), 0);
        std::size_t current = 0;
        for (std::size_t j = 0; j < n; ++j) {
            // No later vote can lift this subset above the best one.
            if (best >= current && best - current >= n - j + 1) break;
            if (estimator->agree(parameters, data[j])) {
                currentVotes[j] = 1;
                ++current;
            }
        }

        if (current > best) {
            best = current;
            bestVotes.swap(currentVotes);
            if (current == n) break;
            const double ratio = static_cast<double>(current) / static_cast<double>(n);
            const double denominator = std::log(1.0 - std::pow(ratio, static_cast<double>(k)));
            // A share so small that 1 - share^k rounds to 1 asks for every subset; the
            // quotient is clamped before it becomes an integer.
            double wanted = denominator < 0.0 ? numerator / denominator + 0.5 : kSaturatedCount;
            wanted = std::min(std::max(wanted, 0.0), kSaturatedCount);
            numTries = static_cast<std::uint64_t>(wanted);
            if (pairsExhausted) numTries += given_pairs.size();
            numTries = std::min<std::uint64_t>(numTries, allTries);
        }
    }

    if (best > 0) {
        std::vector<T*> consensus;
        consensus.reserve(best);
        for (std::size_t j = 0; j < n; ++j) {
            if (bestVotes[j]) {
                inliers.push_back(static_cast<int>(j));
                consensus.push_back(&data[j]);
            }
        }
        estimator->leastSquaresEstimate(consensus, parameters);
    } else {
        parameters.clear();
    }
    return static_cast<double>(best) / static_cast<double>(n);
}

template class RANSAC<Geocoordinate<double>, double>;

}  // namespace geometric
