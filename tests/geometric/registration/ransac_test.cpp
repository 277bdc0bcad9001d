/*
 * Exercises the RANSAC driver through its line estimator, through stand-alone estimators that log
 * or script what the driver asks of them, and through a second implementation of the same search
 * rule. A call to compute picks subsets of entries, lets the estimator turn each into a model,
 * counts the entries that agree, and refits the largest consensus by least squares. Results come
 * back as a share, the inlier indices and the parameters. Subsets are compared by entry address,
 * so the point lists must stay in place while they are checked. The exact comparisons rely on
 * draws that repeat from call to call.
 */
#include "geometric/registration/ransac.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/image/random_generator.h"
#include "geometric/registration/general_line_param_estimator.h"
#include "geometric/registration/geo_ransac_line.h"
#include "support/case_names.h"

namespace {

using geometric::GeneralLineParamEstimator;
using geometric::GeoRansacLine;
using Point = geometric::Geocoordinate<double>;
using Points = std::vector<Point>;
using Ransac = geometric::RANSAC<Point, double>;
using Pairs = std::vector<std::pair<int, int>>;

// Least-squares y = m*x + q through the points, from plain sums, as (m, -1, q).
std::vector<double> reference_line(const Points& points) {
    // The quotient for m needs at least two different x values: with one shared x, n * sxx equals
    // sx * sx and the denominator is zero. For (0, 1) and (1, 3), sx = 1, sy = 4, sxx = 1 and sxy
    // = 3, so m = (6 - 4) / (2 - 1) = 2 and q = (4 - 2) / 2 = 1.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const Point& p : points) {
        sx += p.x;
        sy += p.y;
        sxx += p.x * p.x;
        sxy += p.x * p.y;
    }
    const double n = static_cast<double>(points.size());
    const double m = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    return {m, -1.0, (sy - m * sx) / n};
}

struct ChooseCase {
    unsigned n, k, expected;
};

class Choose : public ::testing::TestWithParam<ChooseCase> {};

// UINT_MAX stands for a count that does not fit, and k above n gives 0. The row with 30 and 28 has
// the same result as 30 over 2, 30 * 29 / 2 = 435, and is the number of subsets that the tries
// tests below can use up.
TEST_P(Choose, CountsSubsetsAndSaturates) {
    const ChooseCase c = GetParam();
    EXPECT_EQ(Ransac::choose(c.n, c.k), c.expected);
}

// GoogleTest refuses two rows with the same name, so both numbers go in: several rows share k = 2.
std::string choose_name(const ::testing::TestParamInfo<ChooseCase>& info) {
    const ChooseCase& c = info.param;
    return case_names::join("N", c.n, "K", c.k);
}

INSTANTIATE_TEST_SUITE_P(Table, Choose,
                         ::testing::Values(ChooseCase{2, 2, 1}, ChooseCase{5, 2, 10}, ChooseCase{10, 3, 120},
                                           ChooseCase{7, 0, 1}, ChooseCase{30, 28, 435},
                                           ChooseCase{92682, 2, 4294930221u},  // 92682 * 92681 / 2
                                           ChooseCase{92683, 2, UINT_MAX},     // 4295022903 does not fit
                                           ChooseCase{UINT_MAX, 1, UINT_MAX},  // exactly the largest
                                           ChooseCase{1000, 500, UINT_MAX},    // the products overflow
                                           ChooseCase{3, 5, 0}),
                         choose_name);

// A line estimator that records every subset it is asked to estimate.
class RecordingEstimator : public GeneralLineParamEstimator<double> {
public:
    explicit RecordingEstimator(double delta) : GeneralLineParamEstimator<double>(delta) {}
    // The subset is stored before the base class works on it, so a subset that yields no line is
    // logged too.
    void estimate(std::vector<Point*>& data, std::vector<double>& parameters) override {
        subsets.push_back(data);
        GeneralLineParamEstimator<double>::estimate(data, parameters);
    }
    // Holds addresses of the caller's entries, not copies of them. They dangle once the point
    // vector grows or is destroyed.
    std::vector<std::vector<Point*>> subsets;
};

// Ten points on y = 2x + 1 with two outliers at indices 4 and 9.
Points line_with_outliers() {
    Points points;
    for (int i = 0; i < 10; ++i) points.emplace_back(i, 2.0 * i + 1.0);
    // The second insertion counts positions after the first one has shifted the list. The good
    // points i = 0 to 3 stay at 0 to 3, i = 4 to 7 land at 5 to 8, and i = 8 and 9 at 10 and 11.
    // Swapping the two insertions would move the outliers.
    points.insert(points.begin() + 4, Point(3, 40));
    points.insert(points.begin() + 9, Point(7, -30));
    return points;
}

TEST(Ransac, FindsTheConsensusAndRefitsIt) {
    Points points = line_with_outliers();
    GeneralLineParamEstimator<double> estimator(0.5);
    std::vector<double> parameters;
    // The stale index shows that compute replaces the list instead of appending to it.
    std::vector<int> inliers{99};
    const double share = Ransac::compute(parameters, &estimator, points, 0.99, inliers, false, Pairs());
    EXPECT_EQ(share, 10.0 / 12.0);
    EXPECT_EQ(inliers, (std::vector<int>{0, 1, 2, 3, 5, 6, 7, 8, 10, 11}));
    // The refit has to use the ten inliers alone. Including (3, 40) or (7, -30) would pull the
    // line far from slope 2 and intercept 1.
    const std::vector<double> expected =
        reference_line(Points({points[0], points[1], points[2], points[3], points[5], points[6], points[7], points[8],
                               points[10], points[11]}));
    ASSERT_EQ(parameters.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(parameters[i], expected[i], 1e-12);
}

TEST(Ransac, RepeatedCallsGiveTheSameResult) {
    Points points;
    // Every third point lies on y = 0.5x + 3 and the others follow a scaled sine, so only 14 of 40
    // agree and the search needs many draws before it settles.
    for (int i = 0; i < 40; ++i) points.emplace_back(i, i % 3 == 0 ? 0.5 * i + 3.0 : std::sin(i) * 50.0);
    std::vector<double> first, second;
    std::vector<int> firstInliers, secondInliers;
    GeneralLineParamEstimator<double> estimator(0.01);
    // Both calls share one estimator and start from the same inputs. A draw sequence that carried
    // on from the first call could visit other subsets, so each call has to restart it.
    const double a = Ransac::compute(first, &estimator, points, 0.99, firstInliers, false, Pairs());
    const double b = Ransac::compute(second, &estimator, points, 0.99, secondInliers, false, Pairs());
    EXPECT_EQ(a, b);
    EXPECT_EQ(firstInliers, secondInliers);
    EXPECT_EQ(first, second);
    EXPECT_EQ(firstInliers.size(), 14u);  // the points with i % 3 == 0
}

TEST(Ransac, AllPointsOnALineStopAfterTheFirstSubset) {
    Points points;
    for (int i = 0; i < 8; ++i) points.emplace_back(i, -0.5 * i + 4.0);
    // The small distance absorbs rounding in the line through two points, so that all eight
    // entries vote for the first subset.
    RecordingEstimator estimator(1e-6);
    std::vector<double> parameters;
    std::vector<int> inliers;
    EXPECT_EQ(Ransac::compute(parameters, &estimator, points, 0.99, inliers, false, Pairs()), 1.0);
    // A full consensus cannot be improved, so a second estimate would be wasted work.
    ASSERT_EQ(estimator.subsets.size(), 1u);
    // The generator's first draw with seed 0 is 0.
    EXPECT_EQ(estimator.subsets[0][0], &points[0]);
    EXPECT_EQ(inliers.size(), 8u);
    ASSERT_EQ(parameters.size(), 3u);
    EXPECT_NEAR(parameters[0], -0.5, 1e-12);
    EXPECT_EQ(parameters[1], -1.0);
    EXPECT_NEAR(parameters[2], 4.0, 1e-12);
}

TEST(Ransac, ExactlyTwoEntriesMakeOneTry) {
    // Two entries form a single pair, 2 * 1 / 2 = 1, which limits the search to one try whatever
    // the probability asks for.
    Points points{{1, 1}, {5, 2}};
    RecordingEstimator estimator(0.0);  // nothing ever agrees: the tries do not stop early
    // The old value must go: a search that ran and found nothing empties the parameters, whereas
    // input refused up front leaves them alone.
    std::vector<double> parameters{7.0};
    std::vector<int> inliers;
    EXPECT_EQ(Ransac::compute(parameters, &estimator, points, 0.99, inliers, false, Pairs()), 0.0);
    EXPECT_EQ(estimator.subsets.size(), 1u);
    EXPECT_TRUE(parameters.empty());
    EXPECT_TRUE(inliers.empty());
}

// With one shared x there is no slope, so the line takes the form (1, 0, -x), here 1 * x + 0 * y -
// 3 = 0. The refit must handle this case as well as the first estimate.
TEST(Ransac, SharedXGivesTheVerticalLine) {
    Points points{{3, 0}, {3, 5}, {3, -2}, {3, 9}};
    GeneralLineParamEstimator<double> estimator(0.1);
    std::vector<double> parameters;
    std::vector<int> inliers;
    EXPECT_EQ(Ransac::compute(parameters, &estimator, points, 0.99, inliers, false, Pairs()), 1.0);
    EXPECT_EQ(parameters, (std::vector<double>{1.0, 0.0, -3.0}));
}

// A row is refused for having fewer than two entries or a probability outside the open interval
// from 0 to 1. NaN belongs here too: it compares false with everything, so a check written as "at
// most 0 or at least 1" would let it through.
struct InvalidCase {
    std::size_t points;
    double probability;
};

class RansacInvalidInput : public ::testing::TestWithParam<InvalidCase> {};

// Refusal happens before the estimator is called. The inliers are cleared even so, while the
// parameters keep their previous value, which lets a caller hold on to an earlier line.
TEST_P(RansacInvalidInput, ReturnsZeroAndLeavesTheParameters) {
    Points points;
    for (std::size_t i = 0; i < GetParam().points; ++i) points.emplace_back(i, i);
    RecordingEstimator estimator(1.0);
    std::vector<double> parameters{7.0};
    std::vector<int> inliers{3};
    EXPECT_EQ(Ransac::compute(parameters, &estimator, points, GetParam().probability, inliers, false, Pairs()), 0.0);
    EXPECT_EQ(parameters, std::vector<double>{7.0});
    EXPECT_TRUE(inliers.empty());
    EXPECT_TRUE(estimator.subsets.empty());
}

std::string ransac_invalid_input_name(const ::testing::TestParamInfo<InvalidCase>& info) {
    const InvalidCase& c = info.param;
    return case_names::join("Points", c.points, "Probability", c.probability);
}

INSTANTIATE_TEST_SUITE_P(Table, RansacInvalidInput,
                         ::testing::Values(InvalidCase{1, 0.99}, InvalidCase{0, 0.99}, InvalidCase{5, 1.0},
                                           InvalidCase{5, 0.0}, InvalidCase{5, -0.5}, InvalidCase{5, std::nan("")}),
                         ransac_invalid_input_name);

TEST(Ransac, GivenPairsAreTriedFirstInTheirOrder) {
    Points points = line_with_outliers();
    RecordingEstimator estimator(0.5);
    std::vector<double> parameters;
    std::vector<int> inliers;
    // (4, 9) are the two outliers, (99, 0) names no entry and (5, 3) is a good pair.
    const Pairs pairs{{4, 9}, {99, 0}, {5, 3}};
    // The flag turns the given pairs on; the tests without pairs pass false with an empty list.
    Ransac::compute(parameters, &estimator, points, 0.99, inliers, true, pairs);
    // Only a lower bound is checked, because drawn subsets may follow the given ones.
    ASSERT_GE(estimator.subsets.size(), 2u);
    EXPECT_EQ(estimator.subsets[0], (std::vector<Point*>{&points[4], &points[9]}));
    // The pair naming no entry is passed over without an estimate, so (5, 3) comes second. Its
    // order is kept as given, the larger index first.
    EXPECT_EQ(estimator.subsets[1], (std::vector<Point*>{&points[5], &points[3]}));
    EXPECT_EQ(inliers.size(), 10u);
}

TEST(Ransac, RepeatedSubsetsAreNotEstimatedAgain) {
    Points points = line_with_outliers();
    RecordingEstimator estimator(0.5);
    std::vector<double> parameters;
    std::vector<int> inliers;
    // (9, 4) and the second (4, 9) are the same subset as the first pair whatever their order, so
    // the next one to reach the estimator is (1, 2).
    Ransac::compute(parameters, &estimator, points, 0.99, inliers, true, Pairs{{4, 9}, {9, 4}, {4, 9}, {1, 2}});
    ASSERT_GE(estimator.subsets.size(), 2u);
    EXPECT_EQ(estimator.subsets[1], (std::vector<Point*>{&points[1], &points[2]}));
    // The inner set drops the order of the two entries. Equal sizes then mean that no pair was
    // estimated twice, among the drawn subsets as well as the given ones.
    std::set<std::set<Point*>> distinct;
    for (const auto& subset : estimator.subsets) distinct.insert(std::set<Point*>(subset.begin(), subset.end()));
    EXPECT_EQ(distinct.size(), estimator.subsets.size());
}

TEST(LineEstimator, IsDestroyedThroughItsBase) {
    static_assert(std::has_virtual_destructor_v<geometric::ParameterEstimator<Point, double>>);
    // The recording estimator owns a vector; the sanitizer build reports it lost otherwise.
    std::unique_ptr<geometric::ParameterEstimator<Point, double>> estimator(new RecordingEstimator(1.0));
    Points points{{0, 0}, {1, 1}, {2, 2}};
    std::vector<double> parameters;
    std::vector<int> inliers;
    EXPECT_EQ(Ransac::compute(parameters, estimator.get(), points, 0.99, inliers, false, Pairs()), 1.0);
    // A null estimator gives 0, the same answer as other unusable input.
    EXPECT_EQ(Ransac::compute(parameters, nullptr, points, 0.99, inliers, false, Pairs()), 0.0);
}

TEST(LineEstimator, APointAtExactlyDeltaDoesNotAgree) {
    GeneralLineParamEstimator<double> estimator(0.5);
    // This is the line y = 0, so a point's distance from it is just the size of its y. The value
    // 0.5 is exact in binary and lands precisely on the limit, where the strict comparison fails;
    // -0.4999 shows that both sides of the line count.
    std::vector<double> horizontal{0.0, -1.0, 0.0};
    Point onDelta(3, 0.5), inside(3, 0.25), below(3, -0.4999);
    EXPECT_FALSE(estimator.agree(horizontal, onDelta));
    EXPECT_TRUE(estimator.agree(horizontal, inside));
    EXPECT_TRUE(estimator.agree(horizontal, below));
    // A line needs three numbers. After a failed estimate the vector is shorter, and agree must
    // say no without reading past its end.
    std::vector<double> tooShort{0.0, -1.0};
    EXPECT_FALSE(estimator.agree(tooShort, inside));
}

TEST(LineEstimator, EstimatesTheLineThroughTwoEntries) {
    GeneralLineParamEstimator<double> estimator(1.0);
    // Through p and q the slope is (7 - 3) / (3 - 1) = 2 and the intercept 3 - 2 * 1 = 1. Two
    // equal entries share their x and so give the vertical line x = 2, not an empty result.
    Point p(1, 3), q(3, 7), r(2, 2);
    std::vector<Point*> two{&p, &q}, equal{&r, &r}, one{&p};
    std::vector<double> parameters{5.0};
    estimator.estimate(two, parameters);
    EXPECT_EQ(parameters, (std::vector<double>{2.0, -1.0, 1.0}));
    estimator.estimate(equal, parameters);
    EXPECT_EQ(parameters, (std::vector<double>{1.0, 0.0, -2.0}));
    estimator.estimate(one, parameters);
    EXPECT_TRUE(parameters.empty());
}

// An estimator of k-subsets whose first estimate wins `votes` entries and no later one any.
class VoteEstimator : public geometric::ParameterEstimator<Point, double> {
public:
    VoteEstimator(unsigned k, std::size_t votes) : ParameterEstimator<Point, double>(k), votes_(votes) {}
    // The model is merely the running number of the estimate, which lets agree recognise the first
    // one.
    void estimate(std::vector<Point*>&, std::vector<double>& parameters) override {
        ++estimates;
        parameters.assign(1, static_cast<double>(estimates));
    }
    // After this refit agree would accept nothing, since the parameter is no longer 1. The inliers
    // must therefore come from the votes already counted, not from a new check against the
    // refitted model.
    void leastSquaresEstimate(std::vector<Point*>&, std::vector<double>& parameters) override {
        parameters.assign(1, 0.0);
    }
    bool agree(std::vector<double>& parameters, Point& entry) override {
        // Reads the x of an entry as its index, so the first votes_ entries agree. This holds only
        // for points laid out as in the tries test below.
        return parameters[0] == 1.0 && entry.x < static_cast<double>(votes_);
    }
    int estimates = 0;

private:
    std::size_t votes_;
};

// Each row: votes of the first 28-subset among 30 entries, least and most estimates made.
struct TriesCase {
    // The upper limit counts tries, and a repeated subset spends a try without an estimate. The
    // lower limits are therefore loose, even where all 435 subsets are open to the search.
    std::size_t votes;
    int least, most;
};

class RansacTries : public ::testing::TestWithParam<TriesCase> {};

TEST_P(RansacTries, FollowTheShareOfTheBestConsensus) {
    Points points;
    for (int i = 0; i < 30; ++i) points.emplace_back(i, 0);
    VoteEstimator estimator(28, GetParam().votes);
    std::vector<double> parameters;
    std::vector<int> inliers;
    Ransac::compute(parameters, &estimator, points, 0.99, inliers, false, Pairs());
    // The count matches only if the first model stays the best, since later models win no votes.
    EXPECT_EQ(inliers.size(), GetParam().votes);
    EXPECT_GE(estimator.estimates, GetParam().least);
    EXPECT_LE(estimator.estimates, GetParam().most);
}

// 29 of 30: trunc(log(0.01) / log(1 - (29/30)^28) + 0.5) = 9 tries. With 14 or 1 votes the
// wanted number of tries is beyond any 32-bit count (infinite for 1 vote) and all 435
// subsets are tried: far more than 9 are distinct.
std::string ransac_tries_name(const ::testing::TestParamInfo<TriesCase>& info) {
    const TriesCase& c = info.param;
    return case_names::join("Votes", c.votes);
}

INSTANTIATE_TEST_SUITE_P(Table, RansacTries,
                         ::testing::Values(TriesCase{29, 1, 9}, TriesCase{14, 50, 435}, TriesCase{1, 50, 435}),
                         ransac_tries_name);

// ---- The driver against a plain, unbounded form of its rule ------------------------------

struct Outcome {
    double share = 0.0;
    std::vector<int> inliers;
    std::vector<double> parameters;
};

// Draws and tries as the rule states them, with no bound but the number of distinct pairs.
Outcome unbounded_ransac(Points& data, double delta, double probability, const Pairs& pairs) {
    const std::size_t n = data.size();
    GeneralLineParamEstimator<double> estimator(delta);
    // Computed in double so that the product cannot wrap. For 400 entries it is 400 * 399 / 2 =
    // 79800.
    const double all = static_cast<double>(n) * static_cast<double>(n - 1) / 2.0;
    double tries = all;
    std::size_t best = 0;
    std::vector<bool> best_votes(n, false);
    // The seed and range have to match the driver's, and so does the number of draws. One draw
    // more or less would shift all later subsets and break the exact comparison.
    RandomGenerator draws(0, static_cast<int>(n) - 1, 0);
    // Set at the first random draw, that is, once the given pairs have been used up.
    bool exhausted = false;
    std::set<std::vector<int>> records;
    // The limit is read anew on each pass because a better consensus lowers it inside the loop.
    for (double i = 0; i < tries; ++i) {
        std::vector<bool> available(n, true);
        std::vector<Point*> subset;
        for (int place = 0; place < 2; ++place) {
            std::size_t index;
            if (i < static_cast<double>(pairs.size())) {
                const auto& pair = pairs[static_cast<std::size_t>(i)];
                // Given indices are used unchecked here, so callers must keep them below n.
                index = static_cast<std::size_t>(place == 0 ? pair.first : pair.second);
            } else {
                exhausted = true;
                // The draw is a position among the entries still available, not an index. With n =
                // 5 and entry 1 taken, 0, 2, 3 and 4 remain: a draw of 2 gives entry 3, and a draw
                // of 4 runs off the end and gives entry 4.
                const std::size_t r = static_cast<std::size_t>(draws.generate());
                std::size_t seen = 0;
                index = n;
                for (std::size_t j = 0; j < n; ++j) {
                    if (!available[j]) continue;
                    index = j;  // the last available one when r is too large
                    if (seen++ == r) break;
                }
            }
            available[index] = false;
            subset.push_back(&data[index]);
        }
        // Scanning upwards makes the record independent of the order of picking: (4, 9) and (9, 4)
        // both become {5, 10}.
        std::vector<int> record;
        for (std::size_t j = 0; j < n; ++j)
            if (!available[j]) record.push_back(static_cast<int>(j) + 1);
        // A repeat still counts as a try, because the loop counter moves on.
        if (!records.insert(record).second) continue;
        std::vector<double> line;
        estimator.estimate(subset, line);
        if (line.empty()) continue;
        std::vector<bool> votes(n, false);
        std::size_t current = 0;
        for (std::size_t j = 0; j < n; ++j) {
            // Stops once even a tie is out of reach. With n = 40, best = 10 and current = 2, the
            // scan ends at j = 33, where 7 entries are left and 8 would be needed. The first
            // comparison keeps the unsigned subtraction from wrapping.
            if (best >= current && best - current >= n - j + 1) break;
            if (estimator.agree(line, data[j])) {
                votes[j] = true;
                ++current;
            }
        }
        // A tie keeps the earlier subset, which decides which inliers are reported.
        if (current <= best) continue;
        best = current;
        best_votes = votes;
        if (current == n) break;
        const double w = static_cast<double>(current) / static_cast<double>(n);
        // Number of tries after which a pair drawn wholly from the consensus is expected with the
        // wanted probability. For 100 of 400 entries, w * w = 0.0625 and log(0.01) / log(0.9375)
        // is about 71.36, so 71 tries.
        tries = std::floor(std::log(1.0 - probability) / std::log(1.0 - w * w) + 0.5);
        // Given pairs do not use up the random tries. For 60 of 300 entries the formula gives 113,
        // and 25 given pairs raise it to 138.
        if (exhausted) tries += static_cast<double>(pairs.size());
        tries = std::min(tries, all);
    }
    Outcome outcome;
    std::vector<Point*> consensus;
    // The consensus is gathered in ascending order. Floating-point sums depend on their order, and
    // the refitted parameters are compared exactly.
    for (std::size_t j = 0; j < n; ++j) {
        if (!best_votes[j]) continue;
        outcome.inliers.push_back(static_cast<int>(j));
        consensus.push_back(&data[j]);
    }
    if (best > 0) estimator.leastSquaresEstimate(consensus, outcome.parameters);
    outcome.share = static_cast<double>(best) / static_cast<double>(n);
    return outcome;
}

// Points scattered over [0, 1000)^2 (no three within the tiny deltas below on one line),
// with `on_line` of them, spread through the list, on y = 0.3 x + 120.
Points scattered(std::size_t n, std::size_t on_line, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(0.0, 1000.0);
    Points points;
    for (std::size_t i = 0; i < n; ++i) {
        // Line points come at a fixed stride: 300 entries with 60 on the line place one at 0, 5,
        // 10 and so on. The last condition stops the surplus when the division leaves a remainder:
        // 10 entries with 3 on the line would otherwise also use index 9. Testing on_line first
        // avoids a division by zero, and it must not exceed n.
        if (on_line > 0 && i % (n / on_line) == 0 && i / (n / on_line) < on_line) {
            const double x = coordinate(random);
            points.emplace_back(x, 0.3 * x + 120.0);
        } else {
            points.emplace_back(coordinate(random), coordinate(random));
        }
    }
    return points;
}

// Each row: entries, entries on the line, given pairs; the tries the rule asks for stay
// within the driver's bound, so the two agree exactly.
struct AgreementCase {
    const char* name;
    std::size_t entries, on_line, pairs;
};

class RansacBound : public ::testing::TestWithParam<AgreementCase> {};

// The scattered rows stay small enough to try all their pairs: 61 entries have 61 * 60 / 2 = 1830,
// just below the 1840 tries at which the driver gives up.
TEST_P(RansacBound, KeepsTheResultOfTheUnboundedRule) {
    const AgreementCase c = GetParam();
    Points points = scattered(c.entries, c.on_line, 7);
    Pairs pairs;
    // Fixed multipliers spread the pairs over the list without randomness, and the remainder keeps
    // both indices valid, as the unbounded form requires. With 40 entries the first two pairs are
    // (1, 5) and (38, 18).
    for (std::size_t i = 0; i < c.pairs; ++i)
        pairs.emplace_back(static_cast<int>((i * 37 + 1) % c.entries), static_cast<int>((i * 53 + 5) % c.entries));
    const Outcome want = unbounded_ransac(points, 1e-6, 0.99, pairs);
    GeneralLineParamEstimator<double> estimator(1e-6);
    std::vector<double> parameters;
    std::vector<int> inliers;
    EXPECT_EQ(Ransac::compute(parameters, &estimator, points, 0.99, inliers, !pairs.empty(), pairs), want.share);
    EXPECT_EQ(inliers, want.inliers);
    EXPECT_EQ(parameters, want.parameters);
    // Guards against both searches agreeing on a wrong answer: the planted points must be exactly
    // the number found.
    if (c.on_line > 0) {
        EXPECT_EQ(inliers.size(), c.on_line);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, RansacBound,
                         ::testing::Values(AgreementCase{"SixtyOneScattered", 61, 0, 0},
                                           AgreementCase{"FortyScatteredAfterPairs", 40, 0, 30},
                                           AgreementCase{"FourHundredAQuarterOnALine", 400, 100, 0},
                                           AgreementCase{"ThousandATenthOnALine", 1000, 100, 0},
                                           AgreementCase{"ThreeHundredAFifthAfterPairs", 300, 60, 25}),
                         [](const ::testing::TestParamInfo<AgreementCase>& info) {
    return std::string(info.param.name);
});

// Each row: scattered entries and the agreement distance; no consensus beyond the two
// entries of a subset (none at all with distance 0).
struct NoConsensusCase {
    const char* name;
    std::size_t entries;
    double delta;
};

class RansacWithoutConsensus : public ::testing::TestWithParam<NoConsensusCase> {};

// trunc(log(0.01) / log(1 - 0.05^2) + 0.5) = 1840 tries, where the unbounded rule would try
// all n (n - 1) / 2 pairs.
TEST_P(RansacWithoutConsensus, StopsAtTheTriesOfAFivePercentConsensus) {
    const NoConsensusCase c = GetParam();
    Points points = scattered(c.entries, 0, 11);
    RecordingEstimator estimator(c.delta);
    std::vector<double> parameters;
    std::vector<int> inliers;
    const double share = Ransac::compute(parameters, &estimator, points, 0.99, inliers, false, Pairs());
    EXPECT_LE(estimator.subsets.size(), 1840u);
    // 300 entries have 44850 pairs, so with even draws about 1840 * 1840 / (2 * 44850), or 38,
    // tries would repeat, well within the allowance of 140.
    EXPECT_GE(estimator.subsets.size(), 1700u);  // repeats are the only tries without an estimate
    // A line passes through its own two entries, so they agree under a tiny positive distance. At
    // distance 0 the strict comparison rejects even them.
    EXPECT_EQ(inliers.size(), c.delta > 0.0 ? 2u : 0u);
    EXPECT_EQ(share, static_cast<double>(inliers.size()) / static_cast<double>(c.entries));
}

INSTANTIATE_TEST_SUITE_P(Table, RansacWithoutConsensus,
                         ::testing::Values(NoConsensusCase{"ThreeHundred", 300, 1e-9},
                                           NoConsensusCase{"ThreeThousand", 3000, 1e-9},
                                           NoConsensusCase{"ThreeThousandNothingAgrees", 3000, 0.0}),
                         [](const ::testing::TestParamInfo<NoConsensusCase>& info) {
    return std::string(info.param.name);
});

TEST(GeoRansacLine, FitsAndKeepsTheLineOnFailure) {
    GeoRansacLine line;
    EXPECT_EQ(line.ransac_.count_, 10);
    line.ransac_.delta_ = 0.5;
    line.ransac_.probability_ = 0.99;
    std::vector<int> inliers;
    ASSERT_TRUE(line.perform_ransac_fitting(line_with_outliers(), inliers));
    EXPECT_EQ(inliers.size(), 10u);
    EXPECT_NEAR(line.a, 2.0, 1e-12);
    EXPECT_EQ(line.b, -1.0);
    EXPECT_NEAR(line.c, 1.0, 1e-12);

    // Keeps a copy of the fitted line to compare with after the two failures below, one from too
    // few points and one from a search without consensus.
    const geometric::GeolineBase before = line;
    EXPECT_FALSE(line.perform_ransac_fitting(Points{{1, 1}}, inliers));
    line.ransac_.delta_ = 0.0;
    EXPECT_FALSE(line.perform_ransac_fitting(line_with_outliers(), inliers));
    EXPECT_TRUE(inliers.empty());
    EXPECT_EQ(line.a, before.a);
    EXPECT_EQ(line.c, before.c);
}

TEST(GeoRansacLine, CopiesItsPairs) {
    GeoRansacLine line;
    line.ransac_.givenPairs_ = {{1, 2}, {3, 4}};
    GeoRansacLine copy(line);
    // Clearing the original after the copy shows that the copy has its own list and does not share
    // storage.
    line.ransac_.givenPairs_.clear();
    EXPECT_EQ(copy.ransac_.givenPairs_.size(), 2u);
}

}  // namespace
