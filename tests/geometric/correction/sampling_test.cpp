/*
 * Checks the interpolation rules of Sampling against small references in plain int and float
 * arithmetic and against values worked by hand. A sampler is built from image type, width and
 * interpolation type, then called with a pointer to the top left pixel, two fractions and an
 * output pointer; it gets no image bounds, so the tests choose positions whose neighbours exist.
 * Tables cover layout, bilinear and YCbCr sampling, while single tests cover empty samplers,
 * bicubic wrap-around, copying, rule visiting and the one-dimensional samplers. Output bytes are
 * often preset so that a byte left alone can be told from one written.
 */
#include "geometric/correction/sampling.h"

#include <gtest/gtest.h>

#include <boost/function.hpp>
#include <cstring>
#include <string>
#include <vector>

#include "geometric/correction/sampling_rules.h"
#include "support/case_names.h"

namespace geometric {

// Reaches the one-dimensional samplers, which the warp does not use.
class SamplingInspector {
public:
    // Returns the sampled byte by value, so a test can compare a call in one line. The output
    // pointer sits between t and step in the sampler's own parameter order.
    static unsigned char linear_1d(const Sampling& s, const unsigned char* p, float t, int step) {
        unsigned char out = 0;
        s.sampling_linear_1D(p, t, &out, step);
        return out;
    }
    static unsigned char bicubic_1d(const Sampling& s, const unsigned char* p, float t, int step) {
        unsigned char out = 0;
        s.sampling_bicubic_1D(p, t, &out, step);
        return out;
    }
};

}  // namespace geometric

namespace {

using geometric::Sampling;

// The rules as written, on plain ints: a blend truncated to its low byte, the cubic with
// its integer combinations, float polynomial and 0.5 in double.
unsigned char ref_blend(int first, int second, float t) {
    const float v = static_cast<float>(second) * t + static_cast<float>(first) * (1.0f - t);
    // The step through int drops the fraction, so 127.5 becomes 127. With bytes and t from 0 to 1
    // the value already fits a byte.
    return static_cast<unsigned char>(static_cast<int>(v));
}
// The first digit counts columns and the second rows: p10 is the right neighbour, p01 the one
// below. Each row is cut to a byte before the vertical blend, so swapping the two directions could
// change the result.
unsigned char ref_bilinear(int p00, int p10, int p01, int p11, float fx, float fy) {
    return ref_blend(ref_blend(p00, p10, fx), ref_blend(p01, p11, fx), fy);
}
// A Catmull-Rom cubic running from b at t = 0 to c at t = 1. For 0, 255, 255, 0 at t = 0.5 the
// polynomial is (-255 * 0.5 + 255) * 0.5 + 510 = 573.75, and half of it truncates to 286. The
// result may leave the byte range on either side; callers cut it to its low byte themselves.
int ref_cubic(int a, int b, int c, int d, float t) {
    const float poly =
        ((static_cast<float>(2 * a - 5 * b + 4 * c - d) + static_cast<float>(-a + 3 * b - 3 * c + d) * t) * t +
         static_cast<float>(c - a)) *
            t +
        static_cast<float>(2 * b);
    return static_cast<int>(0.5 * static_cast<double>(poly));
}

// A patch of w x h pixels of bpp bytes with uneven values.
std::vector<unsigned char> make_patch(int w, int h, int bpp) {
    std::vector<unsigned char> patch(static_cast<std::size_t>(w * h * bpp));
    unsigned state = 7u;
    for (auto& b : patch) {
        // Unsigned arithmetic wraps without undefined behaviour. The byte is taken from bit 16
        // upwards because the lowest bits of such a generator repeat after a few steps. The state
        // restarts on each call, so equal sizes give equal patches.
        state = state * 1103515245u + 12345u;
        b = static_cast<unsigned char>(state >> 16);
    }
    return patch;
}

// 0.25 and 0.5 are exact in binary while 0.1, 0.7 and 0.99 are not, so both exact and rounded
// weights are tried.
const float kFractions[] = {0.0f, 0.1f, 0.25f, 0.5f, 0.7f, 0.99f};

// Each row: image type, width, interpolation type; bytes per pixel, row stride, order, empty.
struct LayoutCase {
    common::ImageType type;
    int width;
    // Kept as an int because the table also holds 5 and -1, which are expected to leave the
    // sampler empty.
    int interpolation;
    int bpp, stride, order;
    bool empty;
};

class SamplingLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(SamplingLayout, FollowsTheTypes) {
    const LayoutCase c = GetParam();
    const Sampling s(c.type, c.width, static_cast<geometric::InterpolationType>(c.interpolation));
    EXPECT_EQ(s.empty(), c.empty);
    // An empty sampler is asked for nothing more; the zeros in those rows only fill the columns.
    if (c.empty) return;
    EXPECT_EQ(s.bytes_per_pixel(), c.bpp);
    EXPECT_EQ(s.row_stride(), c.stride);
    EXPECT_EQ(s.interpolation_order(), c.order);
}

std::string sampling_layout_name(const ::testing::TestParamInfo<LayoutCase>& info) {
    const LayoutCase& c = info.param;
    return case_names::join(c.type, "Width", c.width, "Interpolation", c.interpolation);
}

// The stride is width times bytes per pixel, 10 * 3 = 30 for colour. The order is 0 for nearest, 1
// for bilinear and 2 for bicubic, so colour types 3 and 4 give 2 and 1. The last two rows show
// that the image type alone can leave a sampler empty, even with a valid interpolation.
INSTANTIATE_TEST_SUITE_P(Table, SamplingLayout,
                         ::testing::Values(LayoutCase{common::IMAGE_GRAY, 10, 0, 1, 10, 0, false},
                                           LayoutCase{common::IMAGE_GRAY, 10, 1, 1, 10, 1, false},
                                           LayoutCase{common::IMAGE_GRAY, 10, 2, 1, 10, 2, false},
                                           LayoutCase{common::IMAGE_RGB, 10, 3, 3, 30, 2, false},
                                           LayoutCase{common::IMAGE_RGB, 10, 4, 3, 30, 1, false},
                                           LayoutCase{common::IMAGE_FOUR_BYTES, 10, 1, 4, 40, 1, false},
                                           LayoutCase{common::IMAGE_GRAY, 10, 5, 0, 0, 0, true},
                                           LayoutCase{common::IMAGE_GRAY, 10, -1, 0, 0, 0, true},
                                           LayoutCase{common::IMAGE_BINARY, 10, 0, 0, 0, 0, true},
                                           LayoutCase{common::IMAGE_NONE, 10, 1, 0, 0, 0, true}),
                         sampling_layout_name);

// Building a sampler with an unknown type succeeds; the error comes with the first call.
TEST(Sampling, EmptySamplerThrowsTheWrappersError) {
    const Sampling s(common::IMAGE_GRAY, 4, static_cast<geometric::InterpolationType>(5));
    const unsigned char p[8] = {};
    unsigned char out = 0;
    // Caught by hand because EXPECT_THROW would check the exception's type but not its text.
    try {
        s(p, 0.0f, 0.0f, &out);
        FAIL() << "no exception";
    } catch (const boost::bad_function_call& e) {
        EXPECT_STREQ(e.what(), "call to empty boost::function");
    }
}

TEST(Sampling, NearestTakesTheTopLeftPixelsFirstByteOnly) {
    const unsigned char p[] = {11, 12, 13, 21, 22, 23, 31, 32, 33, 41, 42, 43};  // 2 x 2 colour
    const Sampling s(common::IMAGE_RGB, 2, geometric::INTERPOLATION_NEAREST);
    unsigned char out[3] = {200, 201, 202};
    // Fractions of 0.99 still select the top left pixel, so nothing is rounded to the closer
    // neighbour. Bytes 1 and 2 keep their presets even though the image is colour.
    s(p, 0.99f, 0.99f, out);
    EXPECT_EQ(out[0], 11);
    EXPECT_EQ(out[1], 201);
    EXPECT_EQ(out[2], 202);
}

// The four bytes are a 2 x 2 patch with a black left and a white right column. Halfway gives
// 127.5, cut to 127. Moving down the left column stays at 0, and fx = 1.0 puts all weight on the
// right column, giving 255.
TEST(Sampling, BilinearHalfwayTruncates) {
    const unsigned char p[] = {0, 255, 0, 255};
    const Sampling s(common::IMAGE_GRAY, 2, geometric::INTERPOLATION_BILINEAR);
    unsigned char out = 0;
    s(p, 0.5f, 0.0f, &out);
    EXPECT_EQ(out, 127);
    s(p, 0.0f, 0.75f, &out);
    EXPECT_EQ(out, 0);
    s(p, 1.0f, 0.5f, &out);
    EXPECT_EQ(out, 255);
}

// Each row: pixel type, bytes per pixel, interpolation type, channels written; only those
// are read and written, the others of the output pixel stay as they were.
struct BilinearCase {
    common::ImageType type;
    int bpp;
    geometric::InterpolationType interpolation;
    // Can be smaller than the bytes per pixel: the four-byte row expects one channel out of four.
    int channels;
};

class SamplingBilinear : public ::testing::TestWithParam<BilinearCase> {};

TEST_P(SamplingBilinear, ReadsTheRightNeighbours) {
    const BilinearCase c = GetParam();
    const int w = 5, h = 4;
    const auto patch = make_patch(w, h, c.bpp);
    const Sampling s(c.type, w, c.interpolation);
    auto at = [&](int x, int y, int k) { return patch[static_cast<std::size_t>((y * w + x) * c.bpp + k)]; };
    // The loops stop one short of the last row and column, since the sampler reads the right and
    // lower neighbours without knowing where the patch ends.
    for (int y = 0; y + 1 < h; ++y)
        for (int x = 0; x + 1 < w; ++x)
            for (const float fx : kFractions)
                for (const float fy : kFractions) {
                    // Byte k starts as k + 1, which is the value expected below for the channels
                    // the rule must leave alone.
                    unsigned char out[4] = {1, 2, 3, 4};
                    s(&patch[static_cast<std::size_t>((y * w + x) * c.bpp)], fx, fy, out);
                    for (int k = 0; k < 4; ++k) {
                        const unsigned char expected = k < c.channels
                                                           ? ref_bilinear(at(x, y, k), at(x + 1, y, k), at(x, y + 1, k),
                                                                          at(x + 1, y + 1, k), fx, fy)
                                                           : static_cast<unsigned char>(k + 1);
                        ASSERT_EQ(out[k], expected) << x << "," << y << " " << fx << "," << fy << " byte " << k;
                    }
                }
}

std::string sampling_bilinear_name(const ::testing::TestParamInfo<BilinearCase>& info) {
    const BilinearCase& c = info.param;
    return case_names::join(c.type, c.interpolation);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SamplingBilinear,
    ::testing::Values(BilinearCase{common::IMAGE_GRAY, 1, geometric::INTERPOLATION_BILINEAR, 1},
                      BilinearCase{common::IMAGE_FOUR_BYTES, 4, geometric::INTERPOLATION_BILINEAR, 1},
                      BilinearCase{common::IMAGE_RGB, 3, geometric::INTERPOLATION_COLOR_BILINEAR, 3}),
    sampling_bilinear_name);

TEST(Sampling, BicubicKeepsTheLowByteWithoutClamping) {
    // Every row 0, 255, 255, 0; the sampled pixel is column 1 of row 1.
    const unsigned char p[] = {0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0};
    // The bicubic footprint around column 1, row 1 is columns 0 to 3 and rows 0 to 3, exactly the
    // 16 bytes of the patch.
    const Sampling s(common::IMAGE_GRAY, 4, geometric::INTERPOLATION_BICUBIC);
    unsigned char out = 0;
    // With both fractions zero the cubic returns its second sample in each direction, the pixel
    // itself.
    s(&p[5], 0.0f, 0.0f, &out);
    EXPECT_EQ(out, 255);
    s(&p[5], 0.5f, 0.0f, &out);  // each row gives 286, kept as 30
    EXPECT_EQ(out, 30);
    s(&p[5], 0.5f, 0.5f, &out);  // the column 30, 30, 30, 30
    EXPECT_EQ(out, 30);
}

TEST(Sampling, BicubicReadsFromOneBeforeToTwoAfter) {
    const int w = 6, h = 6;
    const auto patch = make_patch(w, h, 1);
    const Sampling s(common::IMAGE_GRAY, w, geometric::INTERPOLATION_BICUBIC);
    auto at = [&](int x, int y) { return static_cast<int>(patch[static_cast<std::size_t>(y * w + x)]); };
    // One pixel is needed before the position and two after it, which in a patch of 6 leaves 1 to
    // 3 in each direction.
    for (int y = 1; y + 2 < h; ++y)
        for (int x = 1; x + 2 < w; ++x)
            for (const float fx : kFractions)
                for (const float fy : kFractions) {
                    int rows[4];
                    // The four rows are sampled first and each is cut to its low byte before the
                    // column is. An overshoot such as 286 thus enters the vertical pass as 30;
                    // keeping the ints would change the result.
                    for (int j = 0; j < 4; ++j)
                        rows[j] = static_cast<unsigned char>(ref_cubic(at(x - 1, y - 1 + j), at(x, y - 1 + j),
                                                                       at(x + 1, y - 1 + j), at(x + 2, y - 1 + j), fx));
                    const auto expected = static_cast<unsigned char>(ref_cubic(rows[0], rows[1], rows[2], rows[3], fy));
                    unsigned char out = 0;
                    s(&patch[static_cast<std::size_t>(y * w + x)], fx, fy, &out);
                    ASSERT_EQ(out, expected) << x << "," << y << " " << fx << "," << fy;
                }
}

// Each row: one uniform YCbCr neighbourhood and the RGB it gives (worked by hand from the
// fixed-point formulas, chroma clamped).
struct YcbcrCase {
    // Cr stands before Cb, matching the byte order in the pixel. With both at 128 the colour is
    // neutral and red, green and blue equal Y, as in the first two rows of the table.
    unsigned char y, cr, cb;
    unsigned char r, g, b;
};

class SamplingYcbcr : public ::testing::TestWithParam<YcbcrCase> {};

TEST_P(SamplingYcbcr, TurnsTheInterpolatedPixelIntoRgb) {
    const YcbcrCase c = GetParam();
    unsigned char p[12];
    // The same pixel four times makes a 2 x 2 patch, so interpolation changes nothing and only the
    // conversion is tested.
    for (int i = 0; i < 12; i += 3) {
        p[i] = c.y;
        p[i + 1] = c.cr;
        p[i + 2] = c.cb;
    }
    const Sampling s(common::IMAGE_RGB, 2, geometric::INTERPOLATION_YCBCR_BILINEAR);
    unsigned char out[3];
    s(p, 0.5f, 0.5f, out);  // halves blend a uniform patch exactly
    EXPECT_EQ(out[0], c.r);
    EXPECT_EQ(out[1], c.g);
    EXPECT_EQ(out[2], c.b);
}

std::string sampling_ycbcr_name(const ::testing::TestParamInfo<YcbcrCase>& info) {
    const YcbcrCase& c = info.param;
    return case_names::join("Y", c.y, "Cr", c.cr, "Cb", c.cb);
}

INSTANTIATE_TEST_SUITE_P(Table, SamplingYcbcr,
                         ::testing::Values(YcbcrCase{128, 128, 128, 128, 128, 128},
                                           YcbcrCase{255, 128, 128, 255, 255, 255}, YcbcrCase{76, 255, 85, 254, 1, 0},
                                           YcbcrCase{200, 255, 0, 255, 154, 0}),
                         sampling_ycbcr_name);

TEST(Sampling, YcbcrInterpolatesBeforeConverting) {
    // Left column (100, 128, 128), right column (200, 128, 128): Y' = 150 at fx = 0.5.
    const unsigned char p[] = {100, 128, 128, 200, 128, 128, 100, 128, 128, 200, 128, 128};
    const Sampling s(common::IMAGE_RGB, 2, geometric::INTERPOLATION_YCBCR_BILINEAR);
    unsigned char out[3];
    // 100 * 0.5 + 200 * 0.5 is exactly 150, so truncation plays no part, and the neutral chroma
    // carries it to all three channels.
    s(p, 0.5f, 0.0f, out);
    EXPECT_EQ(out[0], 150);
    EXPECT_EQ(out[1], 150);
    EXPECT_EQ(out[2], 150);
}

TEST(Sampling, CopiesKeepTheBoundRule) {
    const unsigned char p[] = {0, 255, 0, 255};
    const Sampling bilinear(common::IMAGE_GRAY, 2, geometric::INTERPOLATION_BILINEAR);
    Sampling copy(bilinear);
    // Starts out different in image type, width and rule, so the checks below show that assignment
    // replaces all of them: a colour stride of 27 would have to become 2.
    Sampling assigned(common::IMAGE_RGB, 9, geometric::INTERPOLATION_NEAREST);
    assigned = bilinear;
    for (const Sampling* s : {&copy, &assigned}) {
        unsigned char out = 0;
        (*s)(p, 0.5f, 0.0f, &out);
        EXPECT_EQ(out, 127);
        EXPECT_EQ(s->row_stride(), 2);
        EXPECT_EQ(s->interpolation_order(), 1);
    }
}

// The rule objects handed out for a loop give the bytes of the bound sampler.
TEST(Sampling, VisitedRulesMatchTheBoundSampler) {
    const int w = 6, h = 6;
    // Types 3 and 4 are the colour rules and need three bytes per pixel; 0 to 2 run on grey.
    for (int type = 0; type <= 4; ++type) {
        const bool colour = type >= 3;
        const auto patch = make_patch(w, h, colour ? 3 : 1);
        const Sampling s(colour ? common::IMAGE_RGB : common::IMAGE_GRAY, w,
                         static_cast<geometric::InterpolationType>(type));
        // Pixel (2, 2) of the 6 x 6 patch, far enough inside for the bicubic rules, which read
        // from one before to two after.
        const unsigned char* p = &patch[static_cast<std::size_t>((2 * w + 2) * (colour ? 3 : 1))];
        for (const float fx : kFractions) {
            // Both buffers start alike, so comparing all three bytes also works for rules that
            // write one, and shows if only one of the two calls touches the rest.
            unsigned char bound[3] = {7, 7, 7}, visited[3] = {7, 7, 7};
            s(p, fx, 1.0f - fx, bound);
            // Each rule has its own type, so the visitor has to be generic. A loop placed inside
            // it calls the rule directly.
            s.visit_rule([&](const auto& rule) { rule(p, fx, 1.0f - fx, visited); });
            ASSERT_EQ(std::memcmp(bound, visited, 3), 0) << type << " " << fx;
        }
    }
    const Sampling empty(common::IMAGE_BINARY, w, geometric::INTERPOLATION_NEAREST);
    // Visiting an empty sampler raises the same exception as calling it.
    EXPECT_THROW(empty.visit_rule([](const auto&) {}), boost::bad_function_call);
}

TEST(Sampling, OneDimensionalRulesStepThroughTheirSamples) {
    const Sampling s(common::IMAGE_GRAY, 8, geometric::INTERPOLATION_BILINEAR);
    // The nines lie between the samples of step 2 and would show in the result if the step were
    // ignored.
    const unsigned char p[] = {0, 9, 255, 9, 255, 9, 0, 9};
    // Step 2: the samples 0, 255, 255, 0.
    EXPECT_EQ(geometric::SamplingInspector::linear_1d(s, p, 0.5f, 2), 127);
    EXPECT_EQ(geometric::SamplingInspector::linear_1d(s, p, 0.5f, 1), 4);  // 0 and 9
    // The pointer names the first of the four samples here, not the second as in the
    // two-dimensional call, so t = 0 returns p[2].
    EXPECT_EQ(geometric::SamplingInspector::bicubic_1d(s, p, 0.0f, 2), 255);
    // The cubic reaches 286 between the two 255s, and its low byte is 30.
    EXPECT_EQ(geometric::SamplingInspector::bicubic_1d(s, p, 0.5f, 2), 30);
}

}  // namespace
