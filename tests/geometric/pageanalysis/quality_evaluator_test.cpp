/*
 * Tests the work a quality evaluator does around the score itself: turning the page into grey,
 * cutting out the central patch and building margin lines from page corners. The public call
 * prepares the page and passes it to the overridden scoring step, where the probe keeps it for
 * inspection. Margins are state of the evaluator: they stay until replaced or reset, and a copied
 * evaluator has its own.
 */
#include "geometric/pageanalysis/quality_evaluator.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/image/geometricexception.h"
#include "common/image/image.h"
#include "geometric/primitives/geocoordinate.h"

namespace {

using geometric::Geocoordinate;

// An evaluator whose score records the page it is given.
class Probe : public geometric::QualityEvaluator {
public:
    explicit Probe(AOIRegion region = AOI_WHOLE_PAGE) : QualityEvaluator(BLOB_QUALITY_ALL_TEXT, region, 4) {}
    double calculate_global_quality_imp(const common::Image& page, const common::Image* binary) override {
        // The tests read the page after the call has returned, so it is kept in a member. For the
        // binarization the address is enough, since they only ask whether the same pointer
        // arrived.
        seen.assign(page);
        seen_binary = binary;
        // A fixed value that double holds exactly, so the caller can check that the score is
        // handed back unchanged.
        return 0.25;
    }
    common::BasicImage seen;
    const common::Image* seen_binary = nullptr;
};

// A page whose pixel (x, y) has the grey x * 7 + y * 3 (mod 256); colour pages get three
// different channels.
common::BasicImage pattern(int width, int height, common::ImageType type) {
    // The image constructor takes the height first, the reverse of this function's own parameters.
    common::BasicImage page(height, width, type);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Neighbouring pixels differ by 7 across and 3 down, so a patch shifted by one column
            // or row would not match.
            const unsigned v = (x * 7 + y * 3) % 256;
            if (type == common::IMAGE_RGB) {
                unsigned char* p = page.row(y) + 3 * x;
                p[0] = static_cast<unsigned char>(v);
                p[1] = static_cast<unsigned char>(255 - v);
                p[2] = static_cast<unsigned char>((v * 5) % 256);
            } else if (type == common::IMAGE_BINARY) {
                // In a binary page 1 is black; pixels whose value divides by 3 are set.
                page.set_pixel(x, y, v % 3 == 0 ? 1 : 0);
            } else {
                page.set_pixel(x, y, v);
            }
        }
    return page;
}

TEST(QualityEvaluator, StartsWithoutMarginsAtFactorOne) {
    const Probe probe;
    EXPECT_EQ(probe.qualityAssessMethod_, BLOB_QUALITY_ALL_TEXT);
    EXPECT_EQ(probe.aoiRegion_, AOI_WHOLE_PAGE);
    EXPECT_EQ(probe.downSamplingFactor_, 1);  // the constructor's 4 is not used
    EXPECT_FALSE(probe.useDocumentMargins_);
    EXPECT_TRUE(probe.documentMargins_.empty());
}

// The score sees an owned grey page: colour by the weighted rule, binary as 0 and 255, grey
// as it is; the given binarization passes unchanged.
TEST(QualityEvaluator, PreparesAGreyCopy) {
    for (const common::ImageType type : {common::IMAGE_GRAY, common::IMAGE_RGB, common::IMAGE_BINARY}) {
        const common::BasicImage page = pattern(37, 21, type);
        Probe probe;
        const common::BasicImage binary(21, 37, common::IMAGE_BINARY);
        EXPECT_EQ(probe.calculate_global_quality(page, &binary), 0.25);
        EXPECT_EQ(probe.seen_binary, &binary);
        ASSERT_EQ(probe.seen.image_type(), common::IMAGE_GRAY) << type;
        ASSERT_EQ(probe.seen.width(), 37);
        ASSERT_EQ(probe.seen.height(), 21);
        for (int y = 0; y < 21; ++y)
            for (int x = 0; x < 37; ++x) {
                unsigned expected = page.get_pixel(x, y);
                if (type == common::IMAGE_RGB) {
                    const unsigned char* p = page.row(y) + 3 * x;
                    // Integer arithmetic that truncates. Pixel (1, 1) has v = 10 and channels 10,
                    // 245 and 50, so (2990 + 143815 + 5700) / 1000 = 152.
                    expected = (299u * p[0] + 587u * p[1] + 114u * p[2]) / 1000u;
                } else if (type == common::IMAGE_BINARY) {
                    // The sense flips: a set binary pixel is black and becomes grey 0, a clear one
                    // becomes 255.
                    expected = page.get_pixel(x, y) != 0 ? 0 : 255;
                }
                ASSERT_EQ(probe.seen.get_pixel(x, y), expected) << type << " at " << x << "," << y;
            }
    }
}

// The central patch covers a quarter of the area: margins trunc(w / 4) and trunc(h / 4),
// the columns and rows from the margin to the size minus the margin, both included.
TEST(QualityEvaluator, CentralPatchIsTheMiddleQuarter) {
    const common::BasicImage page = pattern(101, 42, common::IMAGE_GRAY);
    Probe probe(AOI_CENTRAL_PATCH);
    probe.calculate_global_quality(page, nullptr);
    // Margins 25 and 10, both truncated. The patch spans columns 25 to 76 and rows 10 to 32, so it
    // is 52 wide and 23 high; the + 1 comes from counting both ends.
    const int mx = 101 / 4, my = 42 / 4;
    ASSERT_EQ(probe.seen.width(), 101 - 2 * mx + 1);
    ASSERT_EQ(probe.seen.height(), 42 - 2 * my + 1);
    for (int y = 0; y < probe.seen.height(); ++y)
        for (int x = 0; x < probe.seen.width(); ++x)
            ASSERT_EQ(probe.seen.get_pixel(x, y), page.get_pixel(x + mx, y + my)) << x << "," << y;
}

TEST(QualityEvaluator, RefusesFourBytePagesAndLocalScores) {
    common::BasicImage four(8, 8, common::IMAGE_FOUR_BYTES);
    Probe probe;
    try {
        probe.calculate_global_quality(four, nullptr);
        ADD_FAILURE() << "a four-byte page was scored";
    } catch (const char* text) {
        EXPECT_STREQ(text, "BGRA to grey level conversion nog implemented yet in common");
    }
    // A page without a type is refused with the exception class, unlike the four-byte page above.
    EXPECT_THROW(probe.calculate_global_quality(common::BasicImage(), nullptr), geometric::Geometricexception);

    std::vector<double> qualities;
    const common::BasicImage grey = pattern(8, 8, common::IMAGE_GRAY);
    // Both members must have the same signature, or the braced list would not deduce one pointer
    // type. The probe overrides neither, so the calls reach the base class.
    for (auto call : {&geometric::QualityEvaluator::calculate_local_qualities,
                      &geometric::QualityEvaluator::calculate_local_qualities_imp}) {
        try {
            (probe.*call)(grey, nullptr, 2, 2, qualities);
            ADD_FAILURE() << "local qualities were computed";
        } catch (const geometric::Geometricexception& e) {
            EXPECT_STREQ(e.what(), "not implemented yet");
        }
    }
}

// Each row: four corners (top-left, top-right, bottom-right, bottom-left).
struct CornerCase {
    const char* name;
    Geocoordinate<float> corners[4];
};

class MarginsFromCorners : public ::testing::TestWithParam<CornerCase> {};

// Sides left, right, top, bottom pass through their two corners; a side whose corners share
// x (within FLT_EPSILON) is (1, 0, -x), any other (slope, -1, intercept).
TEST_P(MarginsFromCorners, SidesThroughTheirCorners) {
    const CornerCase& c = GetParam();
    Probe probe;
    probe.createDocumentMarginsFromCorners(std::vector<Geocoordinate<float>>(c.corners, c.corners + 4));
    ASSERT_TRUE(probe.useDocumentMargins_);
    ASSERT_EQ(probe.documentMargins_.size(), 4u);
    // Corner indices of each side in the order of the stored lines: left joins 0 and 3, right 1
    // and 2, top 0 and 1, bottom 2 and 3.
    const int ends[4][2] = {{0, 3}, {1, 2}, {0, 1}, {2, 3}};
    for (int side = 0; side < 4; ++side) {
        const geometric::GeolineBase& line = probe.documentMargins_[static_cast<std::size_t>(side)];
        const Geocoordinate<float>& p = c.corners[ends[side][0]];
        const Geocoordinate<float>& q = c.corners[ends[side][1]];
        // The difference is taken in double, so it is exact enough to separate corners that lie a
        // few float steps apart.
        if (std::fabs(double(p.x) - q.x) <= FLT_EPSILON) {
            EXPECT_EQ(line.a, 1.0) << side;
            EXPECT_EQ(line.b, 0.0) << side;
            // The first corner of the pair supplies x, which matters when the two differ slightly:
            // 0.5 and 0.50000006 give -0.5.
            EXPECT_EQ(line.c, -double(p.x)) << side;
        } else {
            EXPECT_EQ(line.b, -1.0) << side;
            // For the top side of the perspective row this is (30 - 8) / (12.5 - 290), about
            // -0.079.
            EXPECT_DOUBLE_EQ(line.a, (double(p.y) - q.y) / (double(p.x) - q.x)) << side;
            // Both corners must satisfy the line equation. The tolerance grows with the slope
            // because rounding in a * x does: a nearly vertical side with a slope near 2.1e9 is
            // allowed about 2.1, a level one 1e-12.
            for (const Geocoordinate<float>* corner : {&p, &q})
                EXPECT_NEAR(line.a * corner->x + line.b * corner->y + line.c, 0.0,
                            1e-12 * (1.0 + std::fabs(line.a) * 1000.0))
                    << side;
        }
    }
}

// The last two rows bracket FLT_EPSILON, about 1.19e-7. Around 0.5 floats are 6e-8 apart:
// 0.50000006f is one step away and counts as vertical, while 0.5000002f is three steps away, about
// 1.8e-7, and gets a slope.
INSTANTIATE_TEST_SUITE_P(
    Quadrilaterals, MarginsFromCorners,
    ::testing::Values(CornerCase{"AxisAligned", {{10, 20}, {300, 20}, {300, 400}, {10, 400}}},
                      CornerCase{"Perspective", {{12.5f, 30}, {290, 8}, {310.25f, 420}, {5, 380}}},
                      CornerCase{"LeftSideWithinFloatEpsilon", {{0.5f, 20}, {300, 21}, {299, 400}, {0.50000006f, 398}}},
                      CornerCase{"LeftSideBeyondFloatEpsilon", {{0.5f, 20}, {300, 21}, {299, 400}, {0.5000002f, 398}}}),
    [](const ::testing::TestParamInfo<CornerCase>& info) { return std::string(info.param.name); });

TEST(QualityEvaluator, MarginsNeedFourCornersAndReset) {
    Probe probe;
    const std::vector<Geocoordinate<float>> corners = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}};
    probe.createDocumentMarginsFromCorners(corners);
    EXPECT_EQ(probe.documentMargins_.size(), 4u);  // a fifth corner is not read
    const std::vector<geometric::GeolineBase> before = probe.documentMargins_;
    // Too few corners throw before anything is changed: the flag and the four earlier lines are
    // still there afterwards.
    EXPECT_THROW(probe.createDocumentMarginsFromCorners({{1, 1}, {9, 1}, {9, 9}}), geometric::Geometricexception);
    EXPECT_TRUE(probe.useDocumentMargins_);
    EXPECT_EQ(probe.documentMargins_, before);

    // Copied before the reset, to show that the copy keeps its own lines and flag when the other
    // evaluator is cleared.
    Probe copy(probe);
    EXPECT_EQ(copy.documentMargins_, before);
    probe.resetDocumentMargins();
    EXPECT_FALSE(probe.useDocumentMargins_);
    EXPECT_TRUE(probe.documentMargins_.empty());
    EXPECT_TRUE(copy.useDocumentMargins_);
}

}  // namespace
