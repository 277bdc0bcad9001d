/*
 * Scores a rectangle by how unlikely its count of aligned angles would be by chance. The rectangle
 * is cut into row ranges by column, the points of those ranges are counted against one or more
 * angle tolerances, and the counts go with a probability into a binomial tail, whose negative
 * log10 less the log of the number of tests is the figure. calculate_rectangle_nfa runs these
 * steps in that order, while NfaCalculator puts caches in front of the last one. The vector and
 * scalar walks must change together, since both have to yield the same columns and counts.
 */
#include "geometric/segments/nfa.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "geometric/segments/level_line_angles.h"
#include "geometric/segments/reciprocal_table.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define OVELIN_AVX2_COLUMNS 1
#endif

namespace geometric {
namespace {

constexpr double kLn10 = 2.30258509299404568402;
constexpr double kTailTolerance = 0.1;

// Relative equality: the difference at most 100 epsilon times the larger magnitude, that
// magnitude floored at the smallest normal double.
bool nearly_equal(double a, double b) {
    // Settles equal values at once, equal infinities among them, whose difference would be NaN and
    // fail the test below.
    if (a == b) return true;
    const double big = std::max(std::max(std::fabs(a), std::fabs(b)), DBL_MIN);
    // The tolerance is about 2.2e-14 relative, so two abscissas near 1000 count as equal when they
    // differ by up to 2.2e-11.
    return std::fabs(a - b) <= 100.0 * DBL_EPSILON * big;
}

// A side of a rectangle from (xa, ya) to (xb, yb): its y at column x, or, when the side is
// vertical, its lower end (as a lower limit) or upper end (as an upper limit).
class RectangleSide {
public:
    // Whether the side is vertical is decided once here, so at() never divides by a run that is
    // zero or nearly so. A vertical side covers a range of rows in one column, and the end kept is
    // the one that admits the whole range.
    RectangleSide(double xa, double ya, double xb, double yb, bool lower)
        : xa_(xa),
          ya_(ya),
          rise_(yb - ya),
          run_(xb - xa),
          vertical_(nearly_equal(xa, xb)),
          end_(lower ? std::min(ya, yb) : std::max(ya, yb)) {}
    // For a side from (2, 1) to (6, 3), column 4 gives 1 + (4 - 2) * 2 / 4 = 2.
    double at(double x) const { return vertical_ ? end_ : ya_ + (x - xa_) * rise_ / run_; }
#if defined(OVELIN_AVX2_COLUMNS)
    // at() of four columns, in the same operations.
    __attribute__((target("avx2"))) __m256d at(__m256d x) const {
        if (vertical_) return _mm256_set1_pd(end_);
        // Multiplication comes before division, as in the scalar form; another order or a fused
        // multiply-add would round differently and could move a row limit across a whole number.
        const __m256d t = _mm256_div_pd(_mm256_mul_pd(_mm256_sub_pd(x, _mm256_set1_pd(xa_)), _mm256_set1_pd(rise_)),
                                        _mm256_set1_pd(run_));
        return _mm256_add_pd(_mm256_set1_pd(ya_), t);
    }
#endif

private:
    double xa_, ya_, rise_, run_;
    bool vertical_;
    double end_;
};

}  // namespace

// A 100 x 100 image gives 5 * (2 + 2) / 2 + 1.04 = 11.04.
double log_number_of_tests(double width, double height) {
    return 5.0 * (std::log10(width) + std::log10(height)) / 2.0 + std::log10(11.0);
}

// With n points all aligned the figure is -log_nt - n * log10(p), so fewer points than this cannot
// bring it above zero. For log_nt = 11.04 and p = 0.125 the quotient is 12.2 and the result 12.
int minimal_region_size(double log_nt, double p) { return static_cast<int>(-log_nt / std::log10(p)); }

// One loop builds both the polynomial in x and the sum of ln(x) to ln(x + 6). The first of those
// logarithms requires x above zero.
double log_gamma_lanczos(double x) {
    static const double q[7] = {75122.6331530, 80916.6278952, 36308.2951477, 8687.24529705,
                                1168.92649479, 83.8676043424, 2.50662827511};
    double series = 0.0;
    double logs = 0.0;
    double power = 1.0;
    for (int j = 0; j < 7; ++j) {
        series += q[j] * power;
        power *= x;
        logs += std::log(x + j);
    }
    return std::log(series) + (x + 0.5) * std::log(x + 5.5) - (x + 5.5) - logs;
}

// The last term is a correction that fades for large x, because x * sinh(1 / x) tends to 1 and its
// logarithm to 0.
double log_gamma_windschitl(double x) {
    return 0.918938533204673 + (x - 0.5) * std::log(x) - x +
           0.5 * x * std::log(x * std::sinh(1.0 / x) + 1.0 / (810.0 * std::pow(x, 6.0)));
}

double log_gamma(double x) { return x > 15.0 ? log_gamma_windschitl(x) : log_gamma_lanczos(x); }

namespace {

// The binomial tail of calculate_nfa over the given log-gamma function and logarithms of p.
template <typename LogGamma>
double binomial_tail_nfa(int n, int k, double p, double log_nt, LogGamma&& log_gamma_at, double log10_p, double log_p,
                         double log_q, double ratio) {
    // At least zero aligned points is certain, so the tail is 1 and only the number of tests
    // remains.
    if (n == 0 || k == 0) return -log_nt;
    // The tail is the single term p^n: 20 of 20 at p = 0.125 with log_nt = 11.04 scores 18.06 -
    // 11.04 = 7.02.
    if (n == k) return -log_nt - static_cast<double>(n) * log10_p;

    // Natural logarithm of C(n, k) p^k (1 - p)^(n - k), with each factorial m! taken as Gamma(m +
    // 1). Working in logarithms avoids factorials that overflow a double from 171! on.
    const double log_first_term = log_gamma_at(n + 1) - log_gamma_at(k + 1) - log_gamma_at(n - k + 1) +
                                  static_cast<double>(k) * log_p + static_cast<double>(n - k) * log_q;
    double term = std::exp(log_first_term);
    if (term == 0.0) {
        // The first term underflowed. With k above the mean n * p the terms after it shrink, so
        // its logarithm stands for the whole tail; with k at or below the mean the tail is large
        // and is taken as 1.
        if (static_cast<double>(k) > static_cast<double>(n) * p) return -log_first_term / kLn10 - log_nt;
        return -log_nt;
    }

    const double* inverse = reciprocal_table();
    double tail = term;
    for (int i = k + 1; i <= n; ++i) {
        // Quotient of C(n, i) and C(n, i - 1), which turns one term into the next without new
        // factorials. For n = 10 and i = 4 it is 7 / 4, as 210 / 120.
        const double factor = i < kReciprocalTableSize ? static_cast<double>(n - i + 1) * inverse[i]
                                                       : static_cast<double>(n - i + 1) / static_cast<double>(i);
        const double multiplier = factor * ratio;
        term *= multiplier;
        tail += term;
        // The factors fall as i grows, so later multipliers are smaller than the present one and a
        // geometric series with this multiplier bounds the n - i terms still to come.
        if (factor < 1.0) {
            const double remaining =
                term * ((1.0 - std::pow(multiplier, static_cast<double>(n - i + 1))) / (1.0 - multiplier) - 1.0);
            // Summing stops once the terms left are under a tenth of the figure's size, relative
            // to the tail: at a figure of 5, under half the tail. Near a figure of zero the
            // allowance vanishes and the sum runs on, which keeps close decisions accurate.
            if (remaining < kTailTolerance * std::fabs(-std::log10(tail) - log_nt) * tail) break;
        }
    }
    return -std::log10(tail) - log_nt;
}

// Caps the table at 262144 doubles, 2 MiB; larger arguments are computed on every call.
constexpr int kLogGammaCacheLimit = 1 << 18;

}  // namespace

double calculate_nfa(int n, int k, double p, double log_nt) {
    if (n == 0 || k == 0) return -log_nt;
    // p must lie strictly between 0 and 1, or a logarithm or the ratio p / (1 - p) is not finite.
    return binomial_tail_nfa(
        n, k, p, log_nt, [](int x) { return log_gamma(static_cast<double>(x)); }, std::log10(p), std::log(p),
        std::log(1.0 - p), p / (1.0 - p));
}

double NfaCalculator::log_gamma_of(int x) {
    // x must not be negative, since it becomes an index; the tail asks for n + 1, k + 1 and n - k
    // + 1, all at least 1.
    if (x >= kLogGammaCacheLimit) return log_gamma(static_cast<double>(x));
    const std::size_t index = static_cast<std::size_t>(x);
    if (index >= log_gamma_.size()) {
        // Doubling keeps regrowth rare, and index + 1 covers a jump past the double: from 1000
        // entries, index 1500 gives 2000 and index 5000 gives 5001. The cap still exceeds the
        // index, which was checked above.
        const std::size_t size = std::min(std::max(2 * log_gamma_.size(), index + 1), std::size_t{kLogGammaCacheLimit});
        log_gamma_.resize(size, std::numeric_limits<double>::quiet_NaN());
    }
    double& value = log_gamma_[index];
    // NaN can mark an empty entry because the function is finite for every argument asked for.
    if (std::isnan(value)) value = log_gamma(static_cast<double>(x));
    return value;
}

const NfaCalculator::ProbabilityLogs& NfaCalculator::logs_of(double p) {
    for (int i = 0; i < probability_count_; ++i) {
        // Comparing bits means a match has exactly the logarithms a fresh computation would give.
        if (std::memcmp(&probabilities_[i].p, &p, sizeof p) == 0) return probabilities_[i];
    }
    // The first 32 distinct probabilities stay for the life of the object. Later ones share
    // spare_, so a returned reference to it holds only until the next call with another uncached
    // p.
    ProbabilityLogs& entry = probability_count_ < 32 ? probabilities_[probability_count_++] : spare_;
    entry = ProbabilityLogs{p, std::log10(p), std::log(p), std::log(1.0 - p), p / (1.0 - p)};
    return entry;
}

double NfaCalculator::operator()(int n, int k, double p, double log_nt) {
    // Must come before the lookup: empty slots carry n = 0, and a query with n = 0 could otherwise
    // match one.
    if (n == 0 || k == 0) return -log_nt;
    const int bits = figure_bits_;
    // The table is allocated on first use; at 32 bytes a figure, 13 bits make 8192 slots and 256
    // KiB.
    if (figures_.empty()) figures_.assign(std::size_t{1} << bits, Figure{0, 0, 0.0, 0.0, 0.0});
    std::uint64_t p_bits;
    std::memcpy(&p_bits, &p, sizeof p_bits);
    // log_nt is left out of the hash, so figures of differently sized images may displace one
    // another; the comparison below still tells them apart. The unsigned products wrap by
    // definition.
    const std::uint64_t hash = static_cast<std::uint64_t>(n) * 0x9E3779B97F4A7C15ull +
                               static_cast<std::uint64_t>(k) * 0xC2B2AE3D27D4EB4Full + p_bits * 0x165667B19E3779F9ull;
    // The top bits choose the slot, as multiplication carries its mixing upwards. Zero bits needs
    // its own case because shifting a 64-bit value by 64 is undefined.
    Figure& figure = figures_[bits == 0 ? 0 : static_cast<std::size_t>(hash >> (64 - bits))];
    // All four inputs are compared, so two queries falling on one slot cost a recomputation and
    // cannot return each other's figure.
    if (figure.n == n && figure.k == k && std::memcmp(&figure.p, &p, sizeof p) == 0 &&
        std::memcmp(&figure.log_nt, &log_nt, sizeof log_nt) == 0) {
        return figure.value;
    }
    const ProbabilityLogs& logs = logs_of(p);
    const double value = binomial_tail_nfa(
        n, k, p, log_nt, [this](int x) { return log_gamma_of(x); }, logs.log10_p, logs.log_p, logs.log_q, logs.ratio);
    figure = Figure{n, k, p, log_nt, value};
    return value;
}

namespace {

#if defined(OVELIN_AVX2_COLUMNS)
// The columns of rectangle_columns from first_column on, four at a time while all four lie
// at or before last_column, each lane with the scalar operations (std::max(v, 0.0) as
// max(0.0, v) and std::min(v, limit) as min(limit, v) keep the operand the scalar form
// returns); returns the first column not done.
__attribute__((target("avx2"))) double columns_by_four(double first_column, double last_column, double height,
                                                       const double* vx, const RectangleSide& lower_first,
                                                       const RectangleSide& lower_second,
                                                       const RectangleSide& upper_first,
                                                       const RectangleSide& upper_second,
                                                       std::vector<RectangleColumn>& columns) {
    // The arguments run from the highest lane to the lowest, so lane 0 holds the first column and
    // the output stays in increasing x.
    const __m256d steps = _mm256_set_pd(3.0, 2.0, 1.0, 0.0);
    const __m256d lower_turn = _mm256_set1_pd(vx[3]);
    const __m256d upper_turn = _mm256_set1_pd(vx[1]);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d last_row_limit = _mm256_set1_pd(height - 1.0);
    double column = first_column;
    alignas(32) double first_rows[4], last_rows[4], floors[4];
    // For columns 5 to 11 one round does 5 to 8, then 9 + 3 exceeds 11 and 9 is returned for the
    // scalar loop.
    for (; column + 3.0 <= last_column; column += 4.0) {
        const __m256d x = _mm256_add_pd(_mm256_set1_pd(column), steps);
        // Both sides are evaluated in every lane and the mask picks the first where x lies before
        // the turning corner, as the scalar conditional does.
        const __m256d low =
            _mm256_blendv_pd(lower_second.at(x), lower_first.at(x), _mm256_cmp_pd(x, lower_turn, _CMP_LT_OQ));
        const __m256d high =
            _mm256_blendv_pd(upper_second.at(x), upper_first.at(x), _mm256_cmp_pd(x, upper_turn, _CMP_LT_OQ));
        const __m256d first_row = _mm256_max_pd(zero, _mm256_round_pd(low, _MM_FROUND_TO_POS_INF | _MM_FROUND_NO_EXC));
        const __m256d last_row = _mm256_min_pd(last_row_limit, high);
        _mm256_store_pd(first_rows, first_row);
        _mm256_store_pd(last_rows, last_row);
        _mm256_store_pd(floors, _mm256_round_pd(last_row, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC));
        for (int lane = 0; lane < 4; ++lane) {
            // Written as a negation so that a NaN limit also drops the column.
            if (!(first_rows[lane] <= last_rows[lane])) continue;
            columns.push_back(RectangleColumn{static_cast<int>(column + lane), static_cast<int>(first_rows[lane]),
                                              static_cast<int>(floors[lane])});
        }
    }
    return column;
}
#endif

}  // namespace

void rectangle_columns(const LineSegmentRect& rect, int width, int height, std::vector<RectangleColumn>& columns,
                       common::KernelPath path) {
    // Cleared before the early return below, so a rectangle that cannot be walked leaves an empty
    // list and not the previous one.
    columns.clear();
    const double dx = std::cos(rect.theta);
    const double dy = std::sin(rect.theta);
    // Corners lie half the width from the axis along (-sin theta, cos theta). End points (1, 5)
    // and (9, 5) with theta 0 and width 2 give (1, 6), (9, 6), (9, 4) and (1, 4), hence columns 1
    // to 9 with rows 4 to 6.
    const double half = rect.width / 2.0;
    // Corners in circular order: first end point and second on one side, then back.
    const double cx[4] = {rect.x1 - dy * half, rect.x2 - dy * half, rect.x2 + dy * half, rect.x1 + dy * half};
    const double cy[4] = {rect.y1 + dx * half, rect.y2 + dx * half, rect.y2 - dx * half, rect.y1 - dx * half};
    for (int k = 0; k < 4; ++k) {
        if (!std::isfinite(cx[k]) || !std::isfinite(cy[k])) return;
    }

    // Rotate so that corner 0 has the smallest x and corner 2 the largest; corners 0-3-2
    // then bound the columns from below and 0-1-2 from above.
    int shift;
    // The direction is read from the end points but the corners came from theta, so theta must
    // point from the first end to the second. Turned by pi, the horizontal example above would
    // swap its lower and upper sides and yield no columns. An upright axis from (5, 1) to (5, 9)
    // with width 2 takes shift 1, which puts (4, 9) first and (6, 1) third.
    if (rect.x1 < rect.x2 && rect.y1 <= rect.y2) shift = 0;
    else if (rect.x1 >= rect.x2 && rect.y1 < rect.y2) shift = 1;
    else if (rect.x1 > rect.x2 && rect.y1 >= rect.y2) shift = 2;
    else shift = 3;
    double vx[4], vy[4];
    for (int k = 0; k < 4; ++k) {
        vx[k] = cx[(k + shift) % 4];
        vy[k] = cy[(k + shift) % 4];
    }

    // Columns and rows outside the image hold no counted point, so the walk is limited to it.
    const double first_column = std::max(std::ceil(vx[0]), 0.0);
    // May be fractional: a right corner at 7.6 makes 7 the last column walked.
    const double last_column = std::min(vx[2], static_cast<double>(width - 1));
    const RectangleSide lower_first(vx[0], vy[0], vx[3], vy[3], true);
    const RectangleSide lower_second(vx[3], vy[3], vx[2], vy[2], true);
    const RectangleSide upper_first(vx[0], vy[0], vx[1], vy[1], false);
    const RectangleSide upper_second(vx[1], vy[1], vx[2], vy[2], false);
    double column = first_column;
#if defined(OVELIN_AVX2_COLUMNS)
    // The vector walk leaves at most three columns, which the scalar loop takes up from the column
    // returned; without AVX2 that loop does them all.
    if (path == common::KernelPath::fastest && common::has_avx2()) {
        column = columns_by_four(first_column, last_column, static_cast<double>(height), vx, lower_first, lower_second,
                                 upper_first, upper_second, columns);
    }
#else
    (void)path;
#endif
    for (; column <= last_column; column += 1.0) {
        // A column exactly at the turning corner belongs to the second side, so a vertical first
        // side is passed over there.
        const double low = column < vx[3] ? lower_first.at(column) : lower_second.at(column);
        const double high = column < vx[1] ? upper_first.at(column) : upper_second.at(column);
        const double first_row = std::max(std::ceil(low), 0.0);
        const double last_row = std::min(high, static_cast<double>(height - 1));
        if (!(first_row <= last_row)) continue;
        // Limits of 2.3 and 5.8 give rows 3 to 5. The clamping above keeps the values inside the
        // image, so the casts fit an int.
        columns.push_back(RectangleColumn{static_cast<int>(column), static_cast<int>(first_row),
                                          static_cast<int>(std::floor(last_row))});
    }
}

namespace {

// The counts of one column of count_aligned_points from the rounded angles: each test is
// decided by the rounded distance unless it lies within kRoundedDistanceMargin of the
// limit, or the unfolded distance within it of the fold, where the pixel's tests are all
// taken again from its angle. Elsewhere the two distances fall on one side of the fold
// and lie within the margin of each other, so they meet each limit alike.
template <int kThresholds>
void count_rounded_column(const float* rounded, AngleField& field, long width, const RectangleColumn& column,
                          double theta, const double* limits, int* counts) {
    // The marker is rounded to single precision like the angles it is compared with, so that
    // equality can hold.
    const float undefined = static_cast<float>(kUndefinedAngle);
    for (long y = column.first; y <= column.last; ++y) {
        const float r = rounded[column.x + y * width];
        if (r == undefined) continue;
        double d;
        bool open = !rounded_distance(r, theta, d);
        for (int j = 0; j < kThresholds; ++j) {
            // Counted provisionally even when the pixel is still open; the correction below relies
            // on d having been counted for every threshold.
            counts[j] += d <= limits[j] ? 1 : 0;
            open |= std::fabs(d - limits[j]) <= kRoundedDistanceMargin;
        }
        if (!open) continue;
        const double exact = folded_angle_distance(field.exact(column.x + y * width), theta);
        // Replaces the provisional answer: a test passed by the rounded distance but failed by the
        // exact one adds -1, and agreement adds 0.
        for (int j = 0; j < kThresholds; ++j) counts[j] += (exact <= limits[j] ? 1 : 0) - (d <= limits[j] ? 1 : 0);
    }
}

#if defined(OVELIN_AVX2_COLUMNS)
// count_rounded_column of six thresholds, the six tests of a pixel side by side in lanes.
__attribute__((target("avx2"))) void count_rounded_column_six(const float* rounded, AngleField& field, long width,
                                                              const RectangleColumn& column, double theta,
                                                              const double* limits, int* counts) {
    const float undefined = static_cast<float>(kUndefinedAngle);
    const __m256d first_limits = _mm256_loadu_pd(limits);
    // The two spare lanes admit no distance and lie infinitely far from any, so they neither count
    // nor send a pixel to its exact angle.
    const __m256d last_limits = _mm256_set_pd(-HUGE_VAL, -HUGE_VAL, limits[5], limits[4]);
    const __m256d margin = _mm256_set1_pd(kRoundedDistanceMargin);
    // Clears the sign bit, which gives the absolute value of a double.
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffff));
    // Each lane subtracts the all-ones mask of a test passed.
    __m256i first_counts = _mm256_setzero_si256();
    __m256i last_counts = _mm256_setzero_si256();
    for (long y = column.first; y <= column.last; ++y) {
        const float r = rounded[column.x + y * width];
        if (r == undefined) continue;
        double d;
        const bool open = !rounded_distance(r, theta, d);
        const __m256d distance = _mm256_set1_pd(d);
        const __m256d first_in = _mm256_cmp_pd(distance, first_limits, _CMP_LE_OQ);
        const __m256d last_in = _mm256_cmp_pd(distance, last_limits, _CMP_LE_OQ);
        first_counts = _mm256_sub_epi64(first_counts, _mm256_castpd_si256(first_in));
        last_counts = _mm256_sub_epi64(last_counts, _mm256_castpd_si256(last_in));
        const __m256d near = _mm256_or_pd(_mm256_cmp_pd(_mm256_and_pd(_mm256_sub_pd(distance, first_limits), magnitude),
                                                        margin, _CMP_LE_OQ),
                                          _mm256_cmp_pd(_mm256_and_pd(_mm256_sub_pd(distance, last_limits), magnitude),
                                                        margin, _CMP_LE_OQ));
        if (!open && _mm256_movemask_pd(near) == 0) continue;
        const __m256d exact = _mm256_set1_pd(folded_angle_distance(field.exact(column.x + y * width), theta));
        // Adding the masks takes back the provisional counts before the exact tests are counted in
        // their place.
        first_counts = _mm256_add_epi64(first_counts, _mm256_castpd_si256(first_in));
        last_counts = _mm256_add_epi64(last_counts, _mm256_castpd_si256(last_in));
        first_counts =
            _mm256_sub_epi64(first_counts, _mm256_castpd_si256(_mm256_cmp_pd(exact, first_limits, _CMP_LE_OQ)));
        last_counts = _mm256_sub_epi64(last_counts, _mm256_castpd_si256(_mm256_cmp_pd(exact, last_limits, _CMP_LE_OQ)));
    }
    alignas(32) std::int64_t lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), first_counts);
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes + 4), last_counts);
    for (int j = 0; j < 6; ++j) counts[j] += static_cast<int>(lanes[j]);
}
#endif

}  // namespace

void count_aligned_points(const std::vector<RectangleColumn>& columns, const ImageObject<double>& angles, double theta,
                          const double* thresholds, int count, int& n, int* aligned, AngleField* field,
                          common::KernelPath path) {
    const double* pixels = angles.data();
    const long width = static_cast<long>(angles.width());
    // The counts of up to kMaxThresholds thresholds a walk, kept in registers; unused
    // thresholds admit nothing. One walk at least, for n.
    constexpr int kMaxThresholds = 6;
#if defined(OVELIN_AVX2_COLUMNS)
    static_assert(kMaxThresholds == 6, "count_rounded_column_six counts six thresholds");
    const bool six_lanes = path == common::KernelPath::fastest && common::has_avx2();
#else
    (void)path;
#endif
    // Eight thresholds take two walks, of six and two. With count zero the single walk still sets
    // n and leaves aligned untouched.
    for (int first = 0; first == 0 || first < count; first += kMaxThresholds) {
        const int chunk = std::min(count - first, kMaxThresholds);
        double limits[kMaxThresholds];
        int counts[kMaxThresholds] = {0};
        for (int j = 0; j < kMaxThresholds; ++j) limits[j] = j < chunk ? thresholds[first + j] : -HUGE_VAL;
        // Restarted on each walk, so several walks do not multiply the number of points.
        n = 0;
        for (const RectangleColumn& column : columns) {
            n += column.last - column.first + 1;
            const double* angle = pixels + column.x;
            // With a field only the width is taken from angles, so the field must describe the
            // same image.
            if (field != nullptr) {
#if defined(OVELIN_AVX2_COLUMNS)
                if (six_lanes) {
                    count_rounded_column_six(field->rounded().data(), *field, width, column, theta, limits, counts);
                    continue;
                }
#endif
                count_rounded_column<kMaxThresholds>(field->rounded().data(), *field, width, column, theta, limits,
                                                     counts);
                continue;
            }
            for (long y = column.first; y <= column.last; ++y) {
                const double a = angle[y * width];
                // A point without an angle has already been counted in n, so it weighs against the
                // rectangle and is not ignored.
                if (a == kUndefinedAngle) continue;
                const double d = folded_angle_distance(a, theta);
                for (int j = 0; j < kMaxThresholds; ++j) counts[j] += d <= limits[j] ? 1 : 0;
            }
        }
        for (int j = 0; j < chunk; ++j) aligned[first + j] = counts[j];
    }
}

// Uses its own column list and no cache. The points are counted with prec but scored with p, so
// the two fields must correspond.
double calculate_rectangle_nfa(const LineSegmentRect& rect, const ImageObject<double>& angles, double log_nt) {
    std::vector<RectangleColumn> columns;
    rectangle_columns(rect, static_cast<int>(angles.width()), static_cast<int>(angles.height()), columns);
    int n = 0;
    int k = 0;
    count_aligned_points(columns, angles, rect.theta, &rect.prec, 1, n, &k);
    return calculate_nfa(n, k, rect.p, log_nt);
}

}  // namespace geometric
