#include "geometric/segments/region_grow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "geometric/segments/angle_field.h"
#include "geometric/segments/level_line_angles.h"
#include "geometric/segments/nfa.h"
#include "geometric/segments/nfa_enhancer.h"
#include "geometric/segments/region_rectangle.h"

namespace {

using geometric::ImageObject;

class RegionGrowing : public ::testing::Test {
protected:
    RegionGrowing() : angles_(12, 8), used_(12, 8) {
        for (std::uint32_t i = 0; i < 12 * 8; ++i) angles_.data()[i] = geometric::kUndefinedAngle;
        std::memset(used_.data(), 0, 12 * 8);
    }
    ImageObject<double> angles_;
    ImageObject<unsigned char> used_;
    const double prec_ = 22.5 / 180.0 * geometric::kPi;
};

// Row 3 aligned near 0 rad, one pixel off by more than the tolerance, diagonal neighbour in.
TEST_F(RegionGrowing, TakesAlignedEightNeighboursAndMarksThemUsed) {
    for (std::uint32_t x = 2; x < 9; ++x) angles_.at(x, 3) = 0.05;
    angles_.at(9, 4) = -0.1;  // diagonal neighbour of (8, 3), aligned
    angles_.at(1, 3) = 0.6;   // 0.55 rad off: beyond 22.5 degrees
    geometric::RegionGrow grow(angles_, used_, prec_);
    geometric::BlobCoordinatesWrapper region;
    double angle = 0.0;
    ASSERT_EQ(grow.perform_region_grow(5, 3, region, angle), 0);
    EXPECT_EQ(region.count, 8);
    EXPECT_EQ(region.points[0].x, 5);
    EXPECT_EQ(used_.at(9, 4), 1);
    EXPECT_EQ(used_.at(1, 3), 0);
    EXPECT_GT(angle, 0.0);
    EXPECT_LT(angle, 0.05);

    // A used seed gives an empty region.
    EXPECT_EQ(grow.perform_region_grow(2, 3, region, angle), -1);
    EXPECT_EQ(region.count, 0);
}

TEST_F(RegionGrowing, AlignmentWrapsAroundTheTurnAndRejectsUndefined) {
    angles_.at(0, 0) = 3.1;
    angles_.at(1, 0) = -3.1;
    geometric::RegionGrow grow(angles_, used_, prec_);
    EXPECT_TRUE(grow.is_angle_aligned(1, 0, 3.1, prec_));  // 0.08 rad apart across pi
    EXPECT_TRUE(grow.is_angle_aligned(0, 0, 3.1 + prec_, prec_));
    EXPECT_FALSE(grow.is_angle_aligned(0, 0, 3.1 + prec_ + 1e-9, prec_));
    EXPECT_FALSE(grow.is_angle_aligned(2, 0, geometric::kUndefinedAngle, prec_));
}

// A seed with an undefined angle is marked used and stays alone.
TEST_F(RegionGrowing, UndefinedSeedStaysAlone) {
    angles_.at(4, 5) = 0.0;
    geometric::RegionGrow grow(angles_, used_, prec_);
    geometric::BlobCoordinatesWrapper region;
    double angle = 0.0;
    ASSERT_EQ(grow.perform_region_grow(4, 4, region, angle), 0);
    EXPECT_EQ(region.count, 1);
    EXPECT_EQ(used_.at(4, 4), 1);
    EXPECT_EQ(used_.at(4, 5), 0);
}

// Pixels exactly at the tolerance from the region's angle are aligned, though their angles
// round to single precision beyond it: the growth over the rounded angles takes them, by the
// angles themselves, both while the seed is alone and once the region's sums have formed.
TEST_F(RegionGrowing, RoundedAnglesAcrossTheToleranceAreDecidedByTheAngles) {
    ASSERT_GT(static_cast<double>(static_cast<float>(prec_)), prec_);
    angles_.at(4, 3) = 0.0;
    angles_.at(5, 3) = 0.0;
    angles_.at(6, 3) = prec_;  // tested after (4, 3) has joined the seed (5, 3)
    angles_.at(2, 6) = 0.0;
    angles_.at(1, 6) = -prec_;  // the first neighbour the seed (2, 6) tests
    ImageObject<float> rounded(12, 8);
    for (std::uint32_t i = 0; i < 12 * 8; ++i) rounded.data()[i] = static_cast<float>(angles_.data()[i]);
    geometric::AngleField field(rounded, angles_);
    geometric::RegionGrow grow(angles_, used_, prec_, &field);
    geometric::BlobCoordinatesWrapper region;
    geometric::BoundedAngle angle;
    ASSERT_EQ(grow.grow_region(5, 3, region, angle), 0);
    EXPECT_EQ(region.count, 3);
    EXPECT_EQ(used_.at(6, 3), 1);
    ASSERT_EQ(grow.grow_region(2, 6, region, angle), 0);
    EXPECT_EQ(region.count, 2);
    EXPECT_EQ(used_.at(1, 6), 1);
}

// The enhancer: a rectangle over aligned pixels passes at once (1); over unaligned ones it
// fails (-1) after every improvement step; a too-wide one passes after narrowing.
TEST(NFAEnhancer, PassesImprovesOrFails) {
    ImageObject<double> angles(60, 20);
    for (std::uint32_t i = 0; i < 60 * 20; ++i) angles.data()[i] = geometric::kUndefinedAngle;
    for (std::uint32_t x = 5; x < 55; ++x) angles.at(x, 10) = 0.0;
    geometric::LineSegmentRect rect;
    rect.x1 = 5.0;
    rect.y1 = 10.0;
    rect.x2 = 54.0;
    rect.y2 = 10.0;
    rect.width = 1.0;
    rect.theta = 0.0;
    rect.prec = 0.125 * geometric::kPi;
    rect.p = 0.125;
    rect.length = 49.0;
    rect.log_nfa = -7.0;
    geometric::NFAEnhancer enhancer(angles, 0.0);
    double log_nfa = 0.0;
    geometric::LineSegmentRect passing = rect;
    EXPECT_EQ(enhancer.enhance_nfa(passing, log_nfa), 1);
    EXPECT_GT(log_nfa, 0.0);
    EXPECT_EQ(passing.width, 1.0);

    // Thirteen rows wide, one row aligned: the plain figure fails, finer precision improves it
    // enough to pass; length and log_nfa of the record are left alone.
    geometric::LineSegmentRect wide = rect;
    wide.width = 13.0;
    const int code = enhancer.enhance_nfa(wide, log_nfa);
    EXPECT_GE(code, 2);
    EXPECT_GT(log_nfa, 0.0);
    EXPECT_EQ(wide.length, 49.0);
    EXPECT_EQ(wide.log_nfa, -7.0);

    geometric::LineSegmentRect elsewhere = rect;
    elsewhere.y1 = elsewhere.y2 = 3.0;
    EXPECT_EQ(enhancer.enhance_nfa(elsewhere, log_nfa), -1);
    EXPECT_LE(log_nfa, 0.0);
}

}  // namespace

// Deterministic draws for the random fields below.
class Draws {
public:
    explicit Draws(std::uint32_t seed) : state_(seed) {}
    double uniform() {  // [0, 1)
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state_ >> 11) / 9007199254740992.0;
    }

private:
    std::uint64_t state_;
};

// A field of angles around base: a fifth undefined, the others spread over about 2.4 prec,
// some exactly prec or just beyond it away from base, so many tests fall on the tolerance.
ImageObject<double> random_angles(std::uint32_t width, std::uint32_t height, double base, double prec, Draws& draws) {
    ImageObject<double> angles(width, height);
    for (std::uint32_t i = 0; i < width * height; ++i) {
        const double u = draws.uniform();
        double a = base + (draws.uniform() - 0.5) * 2.4 * prec;
        if (u < 0.2) a = geometric::kUndefinedAngle;
        else if (u < 0.3) a = base + prec;
        else if (u < 0.35) a = std::nextafter(base - prec, -10.0);
        if (a != geometric::kUndefinedAngle) a = std::remainder(a, 2.0 * geometric::kPi);
        angles.data()[i] = a;
    }
    return angles;
}

// The growth as plainly stated: the mean angle is atan2 of the sums after every joined pixel.
int plain_region_grow(const ImageObject<double>& angles, ImageObject<unsigned char>& used, double prec, int x, int y,
                      std::vector<geometric::RegionPoint>& points, double& region_angle) {
    points.clear();
    if (used.at(x, y) != 0) return -1;
    points.push_back({x, y});
    used.at(x, y) = 1;
    region_angle = angles.at(x, y);
    if (region_angle == geometric::kUndefinedAngle) return 0;
    double sum_cos = std::cos(region_angle), sum_sin = std::sin(region_angle);
    for (std::size_t i = 0; i < points.size(); ++i) {
        for (int nx = points[i].x - 1; nx <= points[i].x + 1; ++nx) {
            for (int ny = points[i].y - 1; ny <= points[i].y + 1; ++ny) {
                if (nx < 0 || ny < 0 || nx >= static_cast<int>(angles.width()) ||
                    ny >= static_cast<int>(angles.height()))
                    continue;
                if (used.at(nx, ny) != 0 || !geometric::is_aligned_angle(angles.at(nx, ny), region_angle, prec))
                    continue;
                points.push_back({nx, ny});
                used.at(nx, ny) = 1;
                sum_cos += std::cos(angles.at(nx, ny));
                sum_sin += std::sin(angles.at(nx, ny));
                region_angle = std::atan2(sum_sin, sum_cos);
            }
        }
    }
    return 0;
}

// Bit-for-bit equality of two rectangles.
bool same_rectangle(const geometric::LineSegmentRect& a, const geometric::LineSegmentRect& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Distance of two angles on the circle.
double circle_distance(double a, double b) {
    const double d = std::fabs(std::remainder(a - b, 2.0 * geometric::kPi));
    return d;
}

// The angles rounded to single precision, as the detector's fastest path keeps them.
ImageObject<float> rounded_angles(const ImageObject<double>& angles) {
    ImageObject<float> rounded(angles.width(), angles.height());
    for (std::uint32_t i = 0; i < angles.width() * angles.height(); ++i)
        rounded.data()[i] = static_cast<float>(angles.data()[i]);
    return rounded;
}

// Seeding every pixel in turn, the regions, their angles (bit for bit) and the used marks are
// those of the plain growth, for tolerances below and above the range where the growth
// decides against an earlier angle, and around the turn. The growth with a bounded angle
// gives the same regions and marks, its angle within its bound of the plain one (the plain
// one itself where the bound is 0, as exact_region_angle always), and the rectangle fitted
// with its angle, decided by the bound or, when a bound too wide leaves it open, by the exact
// angle, is the one fitted with the plain angle. So does the bounded growth over a field of
// the angles rounded to single precision, many of which round across a tolerance.
TEST(RegionGrowth, MatchesThePlainGrowthOnRandomFields) {
    const std::uint32_t width = 41, height = 29;
    Draws draws(5);
    int bounded_regions = 0, exact_regions = 0;
    for (const double prec : {0.02, 22.5 / 180.0 * geometric::kPi, 0.9, 1.49, 1.6, 3.5}) {
        for (const double base : {0.4, 3.1}) {
            const ImageObject<double> angles = random_angles(width, height, base, prec, draws);
            ImageObject<double> magnitudes(width, height);
            for (std::uint32_t i = 0; i < width * height; ++i) magnitudes.data()[i] = 1.0 + 9.0 * draws.uniform();
            ImageObject<unsigned char> used(width, height), plain_used(width, height), bounded_used(width, height);
            std::memset(used.data(), 0, width * height);
            std::memset(plain_used.data(), 0, width * height);
            std::memset(bounded_used.data(), 0, width * height);
            ImageObject<unsigned char> field_used(width, height);
            std::memset(field_used.data(), 0, width * height);
            geometric::AngleField field(rounded_angles(angles), angles);
            geometric::RegionGrow grow(angles, used, prec);
            geometric::RegionGrow bounded_grow(angles, bounded_used, prec);
            geometric::RegionGrow field_grow(angles, field_used, prec, &field);
            geometric::BlobCoordinatesWrapper region, bounded_region, field_region;
            std::vector<geometric::RegionPoint> plain;
            int multi_pixel = 0;
            for (std::uint32_t i = 0; i < width * height; ++i) {
                const int x = static_cast<int>((i * 7) % width), y = static_cast<int>((i * 7 / width + i) % height);
                double angle = 0.0, plain_angle = 0.0;
                const int code = grow.perform_region_grow(x, y, region, angle);
                ASSERT_EQ(code, plain_region_grow(angles, plain_used, prec, x, y, plain, plain_angle));
                ASSERT_EQ(static_cast<std::size_t>(region.count), plain.size()) << prec << " " << x << " " << y;
                for (int p = 0; p < region.count; ++p) {
                    ASSERT_EQ(region.points[p].x, plain[p].x);
                    ASSERT_EQ(region.points[p].y, plain[p].y);
                }
                if (code == 0) {
                    ASSERT_EQ(std::memcmp(&angle, &plain_angle, sizeof angle), 0) << prec;
                }
                multi_pixel += region.count > 1 ? 1 : 0;

                geometric::BoundedAngle bounded, field_bounded;
                ASSERT_EQ(bounded_grow.grow_region(x, y, bounded_region, bounded), code);
                ASSERT_EQ(field_grow.grow_region(x, y, field_region, field_bounded), code);
                ASSERT_EQ(bounded_region.count, region.count);
                ASSERT_EQ(field_region.count, region.count) << prec << " " << x << " " << y;
                for (int p = 0; p < region.count; ++p) {
                    ASSERT_EQ(bounded_region.points[p].x, plain[p].x);
                    ASSERT_EQ(bounded_region.points[p].y, plain[p].y);
                    ASSERT_EQ(field_region.points[p].x, plain[p].x);
                    ASSERT_EQ(field_region.points[p].y, plain[p].y);
                }
                if (code != 0 || plain_angle == geometric::kUndefinedAngle) continue;
                ASSERT_LE(circle_distance(field_bounded.value, plain_angle), field_bounded.bound) << prec;
                const double exact = geometric::exact_region_angle(bounded_region, angles);
                ASSERT_EQ(std::memcmp(&exact, &plain_angle, sizeof exact), 0) << prec;
                ASSERT_LE(circle_distance(bounded.value, plain_angle), bounded.bound) << prec;
                if (bounded.bound == 0.0) {
                    ASSERT_EQ(std::memcmp(&bounded.value, &plain_angle, sizeof exact), 0) << prec;
                }
                if (region.count < 2) continue;
                (bounded.bound == 0.0 ? exact_regions : bounded_regions) += 1;
                geometric::LineSegmentRect expected, fitted, open;
                geometric::region_to_rectangle(region, magnitudes, plain_angle, prec, expected);
                geometric::region_to_rectangle(bounded_region, magnitudes, bounded, angles, prec, fitted);
                ASSERT_TRUE(same_rectangle(fitted, expected)) << prec;
                const geometric::BoundedAngle wide{plain_angle + (draws.uniform() - 0.5), 0.5};
                geometric::region_to_rectangle(bounded_region, magnitudes, wide, angles, prec, open);
                ASSERT_TRUE(same_rectangle(open, expected)) << prec;
                geometric::LineSegmentRect from_field;
                geometric::region_to_rectangle(field_region, magnitudes, field_bounded, angles, prec, from_field,
                                               &field);
                ASSERT_TRUE(same_rectangle(from_field, expected)) << prec;
            }
            EXPECT_EQ(std::memcmp(used.data(), plain_used.data(), width * height), 0);
            EXPECT_EQ(std::memcmp(bounded_used.data(), plain_used.data(), width * height), 0);
            EXPECT_EQ(std::memcmp(field_used.data(), plain_used.data(), width * height), 0);
            EXPECT_GT(multi_pixel, 0) << prec;
        }
    }
    // Both kinds of bounded growth occur: regions whose every test the bound decided, and
    // regions whose tests fell inside it and went on with the exact sums.
    EXPECT_GT(bounded_regions, 0);
    EXPECT_GT(exact_regions, 0);
}

// The improvement as plainly stated: each try its own rectangle NFA.
int plain_enhance(const ImageObject<double>& angles, double log_eps, geometric::LineSegmentRect& rect,
                  double& log_nfa) {
    const double log_nt = geometric::log_number_of_tests(angles.width(), angles.height());
    auto take = [&](const geometric::LineSegmentRect& work) {
        const double value = geometric::calculate_rectangle_nfa(work, angles, log_nt);
        if (value > log_nfa) {
            log_nfa = value;
            geometric::copy_rectangle_geometry(work, rect);
        }
    };
    auto precision = [&] {
        geometric::LineSegmentRect work = rect;
        for (int t = 0; t < 5; ++t) {
            work.p /= 2.0;
            work.prec /= 2.0;
            take(work);
        }
    };
    auto narrower = [&](double direction) {
        geometric::LineSegmentRect work = rect;
        for (int t = 0; t < 5; ++t) {
            if (work.width - 0.5 < 0.5) continue;
            if (direction != 0.0) {
                const double dx = direction * -std::sin(work.theta) * 0.25,
                             dy = direction * std::cos(work.theta) * 0.25;
                work.x1 += dx;
                work.y1 += dy;
                work.x2 += dx;
                work.y2 += dy;
            }
            work.width -= 0.5;
            take(work);
        }
    };
    log_nfa = geometric::calculate_rectangle_nfa(rect, angles, log_nt);
    if (log_nfa > log_eps) return 1;
    precision();
    if (log_nfa > log_eps) return 2;
    narrower(0.0);
    if (log_nfa > log_eps) return 3;
    narrower(1.0);
    if (log_nfa > log_eps) return 4;
    narrower(-1.0);
    if (log_nfa > log_eps) return 5;
    precision();
    if (log_nfa > log_eps) return 6;
    return -1;
}

// Angles of 0 plus or minus prec / 2^j (the precisions the improvement tries), undefined, or
// anything in between: many pixels lie exactly on a tolerance of a rectangle of angle 0.
ImageObject<double> tolerance_angles(std::uint32_t width, std::uint32_t height, double prec, Draws& draws) {
    ImageObject<double> angles(width, height);
    for (std::uint32_t i = 0; i < width * height; ++i) {
        const double u = draws.uniform();
        const int j = static_cast<int>(7.0 * draws.uniform());
        double a = std::ldexp(prec, -j) * (draws.uniform() < 0.5 ? -1.0 : 1.0);
        if (u < 0.15) a = geometric::kUndefinedAngle;
        else if (u < 0.3) a = (draws.uniform() - 0.5) * 2.0 * prec;
        angles.data()[i] = a;
    }
    return angles;
}

// On random rectangles over random fields, partly outside them, the enhancer's code, figure
// and rectangle (bit for bit) are those of the plain improvement, for thresholds that stop
// it at every step and one that runs every step; so are those of the enhancer reading the
// angles rounded to single precision, where many round across a tolerance.
TEST(NFAEnhancer, MatchesThePlainImprovementOnRandomRectangles) {
    const std::uint32_t width = 60, height = 45;
    const double prec = 22.5 / 180.0 * geometric::kPi;
    Draws draws(11);
    int codes_seen[8] = {0};
    for (int field = 0; field < 2; ++field) {
        const double base = field == 0 ? 0.3 : 0.0;
        const ImageObject<double> angles =
            field == 0 ? random_angles(width, height, base, 0.5, draws) : tolerance_angles(width, height, prec, draws);
        for (const double log_eps : {-2.0, 0.0, 3.0, 1e9}) {
            geometric::NFAEnhancer enhancer(angles, log_eps);
            geometric::AngleField rounded_field(rounded_angles(angles), angles);
            geometric::NFAEnhancer rounded_enhancer(angles, log_eps, &rounded_field);
            for (int r = 0; r < 150; ++r) {
                geometric::LineSegmentRect rect;
                rect.x1 = -8.0 + 76.0 * draws.uniform();
                rect.y1 = -6.0 + 57.0 * draws.uniform();
                const double length = 4.0 + 40.0 * draws.uniform();
                const double direction = base + (field == 0 ? (draws.uniform() - 0.5) * 0.6 : 0.0);
                rect.x2 = rect.x1 + length * std::cos(direction);
                rect.y2 = rect.y1 + length * std::sin(direction);
                rect.width = 1.0 + 9.0 * draws.uniform();
                rect.x = 0.5 * (rect.x1 + rect.x2);
                rect.y = 0.5 * (rect.y1 + rect.y2);
                rect.theta = direction;
                rect.prec = prec;
                rect.p = prec / geometric::kPi;
                rect.length = length;
                rect.log_nfa = -1.0;
                geometric::LineSegmentRect plain = rect, rounded = rect;
                double log_nfa = 0.0, plain_log_nfa = 0.0, rounded_log_nfa = 0.0;
                const int code = enhancer.enhance_nfa(rect, log_nfa);
                ASSERT_EQ(rounded_enhancer.enhance_nfa(rounded, rounded_log_nfa), code) << log_eps << " " << r;
                ASSERT_EQ(std::memcmp(&rounded_log_nfa, &log_nfa, sizeof log_nfa), 0) << log_eps << " " << r;
                ASSERT_EQ(std::memcmp(&rounded, &rect, sizeof rect), 0) << log_eps << " " << r;
                ASSERT_EQ(code, plain_enhance(angles, log_eps, plain, plain_log_nfa)) << log_eps << " " << r;
                ASSERT_EQ(std::memcmp(&log_nfa, &plain_log_nfa, sizeof log_nfa), 0) << log_eps << " " << r;
                ASSERT_EQ(std::memcmp(&rect, &plain, sizeof rect), 0) << log_eps << " " << r;
                ++codes_seen[code + 1];
            }
        }
    }
    for (const int code : {-1, 1, 2, 3}) EXPECT_GT(codes_seen[code + 1], 0) << code;
}
