#include "geometric/correction/projective_correction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "support/allocation_guards.h"
#include "support/case_names.h"

namespace {

using common::BasicImage;
using geometric::ProjectiveCorrection;
using Corners = std::vector<geometric::Geocoordinate<float>>;

// ---- A reference homography, written out here and inverted by its adjugate ---------------

// Maps page coordinates (s, t) in [0, 1]^2 to photo pixels; the page's corners go to the
// quadrilateral the correction is given.
struct Homography {
    double m[3][3];

    void apply(double s, double t, double& x, double& y) const {
        const double w = m[2][0] * s + m[2][1] * t + m[2][2];
        x = (m[0][0] * s + m[0][1] * t + m[0][2]) / w;
        y = (m[1][0] * s + m[1][1] * t + m[1][2]) / w;
    }
    Homography inverse() const {
        Homography r{};
        const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                const int r1 = (j + 1) % 3, r2 = (j + 2) % 3, c1 = (i + 1) % 3, c2 = (i + 2) % 3;
                r.m[i][j] = (m[r1][c1] * m[r2][c2] - m[r1][c2] * m[r2][c1]) / det;
            }
        return r;
    }
    Corners corners() const {
        Corners q;
        const double st[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const auto& p : st) {
            double x, y;
            apply(p[0], p[1], x, y);
            q.emplace_back(static_cast<float>(x), static_cast<float>(y));
        }
        return q;
    }
};

// A photo of 300 x 240 pixels in which the page appears with a mild perspective.
const Homography kPhotoOfPage = {{{280.0, 30.0, 20.0}, {-15.0, 220.0, 18.0}, {0.10, 0.06, 1.0}}};

// Smooth page content, one function a channel, in grey levels.
double page_value(int channel, double s, double t) {
    const double pi = 3.141592653589793;
    switch (channel) {
        case 0: return 128.0 + 50.0 * std::sin(2 * pi * (2 * s + t)) + 30.0 * std::cos(2 * pi * 3 * t);
        case 1: return 120.0 + 70.0 * std::cos(2 * pi * (s - 2 * t));
        default: return 40.0 + 150.0 * s * t;
    }
}

// Renders the page into a photo: each photo pixel takes the page value at its preimage,
// rounded; pixels off the page are 0.
BasicImage render_photo(common::ImageType type, int width, int height) {
    BasicImage photo(height, width, type);
    const Homography back = kPhotoOfPage.inverse();
    const int channels = type == common::IMAGE_RGB ? 3 : 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double s, t;
            back.apply(x, y, s, t);
            if (s < 0 || s > 1 || t < 0 || t > 1) continue;
            for (int k = 0; k < channels; ++k)
                photo.row(y)[x * channels + k] = static_cast<unsigned char>(std::lround(page_value(k, s, t)));
        }
    return photo;
}

// The largest and mean error of the corrected page against the page content at
// (column / width, row / height), away from a 3-pixel border.
void compare_with_page(const BasicImage& page, int channels, double& worst, double& mean) {
    worst = 0;
    double total = 0;
    int count = 0;
    for (int r = 3; r < page.height() - 3; ++r)
        for (int c = 3; c < page.width() - 3; ++c)
            for (int k = 0; k < channels; ++k) {
                const double expected = page_value(k, double(c) / page.width(), double(r) / page.height());
                const double error = std::fabs(page.row(r)[c * channels + k] - expected);
                worst = std::max(worst, error);
                total += error;
                ++count;
            }
    mean = total / count;
}

class PhotoRoundTrip : public ::testing::TestWithParam<common::ImageType> {};

TEST_P(PhotoRoundTrip, CorrectsThePhotoBackToThePage) {
    const common::ImageType type = GetParam();
    BasicImage photo = render_photo(type, 300, 240);
    BasicImage page;
    ProjectiveCorrection correction(&photo, &page);
    correction.set_control_points(kPhotoOfPage.corners());
    ASSERT_TRUE(correction.run_correction());
    ASSERT_EQ(page.image_type(), type);
    EXPECT_EQ(page.width(), 247);
    EXPECT_EQ(page.height(), 200);
    EXPECT_EQ(page.x_resolution(), 300);
    double worst, mean;
    compare_with_page(page, type == common::IMAGE_RGB ? 3 : 1, worst, mean);
    // Rounding in the photo, three truncations in the sampler, and the curvature of the content.
    EXPECT_LE(worst, 3.0);
    EXPECT_LE(mean, 1.0);
}

std::string photo_round_trip_name(const ::testing::TestParamInfo<common::ImageType>& info) {
    const common::ImageType& c = info.param;
    return case_names::join(c);
}

INSTANTIATE_TEST_SUITE_P(Table, PhotoRoundTrip, ::testing::Values(common::IMAGE_GRAY, common::IMAGE_RGB),
                         photo_round_trip_name);

// An owning output of the page's size keeps its buffer from one run to the next. The corners
// leave the photo only at the bottom, so that rows are written before the first pixel that
// needs the filling, whose estimate allocates.
class OwningOutputBytes : public ::testing::TestWithParam<common::ImageType> {
protected:
    const Corners corners_{{10.0f, 12.0f}, {288.0f, 8.0f}, {306.0f, 262.0f}, {-9.0f, 251.0f}};

    BasicImage photo() const { return render_photo(GetParam(), 300, 240); }
    BasicImage fresh_run(BasicImage& photo) const {
        BasicImage page;
        ProjectiveCorrection correction(&photo, &page);
        correction.set_control_points(corners_);
        EXPECT_TRUE(correction.run_correction());
        return page;
    }
    static BasicImage filled_like(const BasicImage& page, unsigned char value) {
        BasicImage out(page.height(), page.width(), page.image_type());
        std::fill(out.data(), out.data() + out.size_in_bytes(), value);
        return out;
    }
    static bool same_bytes(const BasicImage& a, const BasicImage& b) {
        return a.size_in_bytes() == b.size_in_bytes() && std::equal(a.data(), a.data() + a.size_in_bytes(), b.data());
    }
};

TEST_P(OwningOutputBytes, EveryEarlierByteIsOverwritten) {
    BasicImage source = photo();
    const BasicImage expected = fresh_run(source);
    for (const unsigned char junk : {0x00, 0xA5, 0xFF}) {
        BasicImage page = filled_like(expected, junk);
        ProjectiveCorrection correction(&source, &page);
        correction.set_control_points(corners_);
        ASSERT_TRUE(correction.run_correction());
        EXPECT_TRUE(same_bytes(page, expected)) << "junk " << int(junk);
    }
}

// Memory runs out after each number of allocations in turn: a run that throws leaves the
// output all zero, neither part of the page nor its earlier bytes; one that completes gives
// the page.
TEST_P(OwningOutputBytes, RunThatRunsOutOfMemoryLeavesTheOutputZeroFilled) {
    BasicImage source = photo();
    const BasicImage expected = fresh_run(source);
    int throwing_runs = 0;
    for (long granted = 0; granted < 64; ++granted) {
        BasicImage page = filled_like(expected, 0xA5);
        ProjectiveCorrection correction(&source, &page);
        correction.set_control_points(corners_);
        bool threw = false, refused = false;
        {
            test_support::AllocationsRunOutAfter running_out(granted);
            try {
                correction.run_correction();
            } catch (...) {
                threw = true;
            }
            refused = test_support::AllocationsRunOutAfter::refused();
        }
        if (threw) {
            ++throwing_runs;
            EXPECT_TRUE(
                std::all_of(page.data(), page.data() + page.size_in_bytes(), [](unsigned char v) { return v == 0; }))
                << "after " << granted << " allocations";
            continue;
        }
        EXPECT_TRUE(same_bytes(page, expected)) << "after " << granted << " allocations";
        if (!refused) break;
    }
    EXPECT_GT(throwing_runs, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, OwningOutputBytes, ::testing::Values(common::IMAGE_GRAY, common::IMAGE_RGB),
                         photo_round_trip_name);

// A binary page of 12-pixel blocks, photographed with the same perspective and corrected back.
TEST(ProjectiveCorrection, BinaryPhotoIsCorrectedBackToBinary) {
    const int page_width = 247, page_height = 200;
    auto block_black = [&](double s, double t) {
        return (int(s * page_width) / 12 + int(t * page_height) / 12) % 2 == 0;
    };
    BasicImage photo(240, 300, common::IMAGE_BINARY);
    const Homography back = kPhotoOfPage.inverse();
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 300; ++x) {
            double s, t;
            back.apply(x, y, s, t);
            if (s >= 0 && s <= 1 && t >= 0 && t <= 1) photo.set_pixel(x, y, block_black(s, t) ? 1 : 0);
        }
    BasicImage page;
    ProjectiveCorrection correction(&photo, &page);
    correction.set_control_points(kPhotoOfPage.corners());
    ASSERT_TRUE(correction.run_correction());
    ASSERT_EQ(page.image_type(), common::IMAGE_BINARY);
    ASSERT_EQ(page.width(), page_width);
    ASSERT_EQ(page.height(), page_height);
    int wrong_inside_blocks = 0, black = 0;
    for (int r = 2; r < page_height - 2; ++r)
        for (int c = 2; c < page_width - 2; ++c) {
            const double s = double(c) / page_width, t = double(r) / page_height;
            black += page.get_pixel(c, r) == 1;
            // Nearest sampling moves block edges by up to a pixel; two pixels away from every
            // edge the answer must be right.
            if (c % 12 >= 2 && c % 12 <= 9 && r % 12 >= 2 && r % 12 <= 9 &&
                (page.get_pixel(c, r) == 1) != block_black(s, t))
                ++wrong_inside_blocks;
        }
    EXPECT_EQ(wrong_inside_blocks, 0);
    EXPECT_NEAR(black, (page_width - 4) * (page_height - 4) / 2, (page_width - 4) * (page_height - 4) / 20);
}

// ---- The mapping on the image frame --------------------------------------------------------

// A 9 x 7 grey ramp 20 x + 3 y.
BasicImage make_ramp() {
    BasicImage ramp(7, 9, common::IMAGE_GRAY);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x) ramp.set_pixel(x, y, 20 * x + 3 * y);
    return ramp;
}

unsigned char ref_blend(int first, int second, float t) {
    return static_cast<unsigned char>(
        static_cast<int>(static_cast<float>(second) * t + static_cast<float>(first) * (1.0f - t)));
}

TEST(ProjectiveCorrection, FrameCornersSampleAcrossTheImageWithTheOuterRingNearest) {
    const int w = 9, h = 7;
    BasicImage ramp = make_ramp();
    const BasicImage original(ramp);
    BasicImage page;
    ProjectiveCorrection correction(&ramp, &page);
    correction.set_control_points({{0, 0}, {w - 1.0f, 0}, {w - 1.0f, h - 1.0f}, {0, h - 1.0f}});
    ASSERT_TRUE(correction.run_correction());
    ASSERT_EQ(page.width(), w);
    ASSERT_EQ(page.height(), h);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            // Column c samples x = c (w - 1) / w, row r samples y = r (h - 1) / h.
            const double x = double(c) * (w - 1) / w, y = double(r) * (h - 1) / h;
            const int ix = int(x), iy = int(y);
            unsigned expected;
            if (ix >= 1 && ix <= w - 3 && iy >= 1 && iy <= h - 3) {
                const float fx = float(x - ix), fy = float(y - iy);
                expected =
                    ref_blend(ref_blend(original.get_pixel(ix, iy), original.get_pixel(ix + 1, iy), fx),
                              ref_blend(original.get_pixel(ix, iy + 1), original.get_pixel(ix + 1, iy + 1), fx), fy);
            } else {
                expected = original.get_pixel(ix, iy);
            }
            ASSERT_EQ(page.get_pixel(c, r), expected) << c << "," << r;
        }
    // Nothing fell outside: the automatic filling colour was never estimated.
    EXPECT_EQ(correction.filling_color()[0], 255);
    EXPECT_EQ(correction.filling_color()[1], 255);
    EXPECT_EQ(correction.filling_color()[2], 255);
}

// ---- Filling colour ---------------------------------------------------------------------------

// A degenerate quadrilateral along row 10 of a 20 x 20 image, from column 18 to column 21:
// the page is 4 x 1, its last pixel lies right of the image, and only the top and bottom
// sides have samples: columns 18 and 19 of row 15 (5 rows in), then of row 5.
const Corners kSegmentAtTheRightEdge = {{18, 10}, {21, 10}, {21, 10}, {18, 10}};

// A 20 x 20 image of the background with the given pixels (x, y, value) set.
struct Dot {
    int x, y;
    unsigned value;
};

BasicImage dotted_image(common::ImageType type, unsigned background, std::initializer_list<Dot> dots) {
    BasicImage image(20, 20, type);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) image.set_pixel(x, y, background);
    for (const Dot& d : dots) image.set_pixel(d.x, d.y, d.value);
    return image;
}

TEST(ProjectiveCorrection, GreyFillingIsTheMeanOfTheBrighterHalfOfTheMargins) {
    BasicImage input =
        dotted_image(common::IMAGE_GRAY, 100, {{18, 15, 200}, {19, 15, 10}, {18, 5, 220}, {19, 5, 30}, {19, 10, 77}});
    BasicImage page;
    ProjectiveCorrection correction(&input, &page);
    correction.set_control_points(kSegmentAtTheRightEdge);
    ASSERT_TRUE(correction.run_correction());
    ASSERT_EQ(page.width(), 4);
    ASSERT_EQ(page.height(), 1);
    // x = 18, 18.75, 19.5 lie on the outer ring (nearest pixel); 20.25 is outside.
    EXPECT_EQ(page.get_pixel(0, 0), 100u);
    EXPECT_EQ(page.get_pixel(1, 0), 100u);
    EXPECT_EQ(page.get_pixel(2, 0), 77u);
    EXPECT_EQ(page.get_pixel(3, 0), 210u);  // (220 + 200) / 2
    EXPECT_EQ(correction.filling_color()[0], 210);
}

TEST(ProjectiveCorrection, CollinearCornersFillEveryPixelFromFiveSamples) {
    // Corners on row 10 at columns 15, 17, 19, 18: the left and right sides are horizontal and
    // give no samples, the top gives columns 15 to 17 of row 15, the bottom 18 and 19 of row 5.
    // The mapping is singular: only the first pixel, where both sums are still 0, is the
    // top-left corner itself; every other position is not finite and so outside.
    BasicImage input = dotted_image(common::IMAGE_GRAY, 0,
                                    {{15, 15, 9}, {16, 15, 7}, {17, 15, 5}, {18, 5, 3}, {19, 5, 1}, {15, 10, 42}});
    BasicImage page;
    ProjectiveCorrection correction(&input, &page);
    correction.set_control_points({{15, 10}, {17, 10}, {19, 10}, {18, 10}});
    ASSERT_TRUE(correction.run_correction());
    ASSERT_EQ(page.width(), 3);
    ASSERT_EQ(page.height(), 4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(page.get_pixel(c, r), r == 0 && c == 0 ? 42u : 8u) << c << "," << r;  // (9 + 7) / 2
}

TEST(ProjectiveCorrection, ColourFillingKeepsTheEarlierOfEqualLumas) {
    // Lumas 0, 76, 76, 76: red and green come first among the equals.
    BasicImage input = dotted_image(common::IMAGE_RGB, 0x808080,
                                    {{18, 15, 0x000000}, {19, 15, 0xFF0000}, {18, 5, 0x008200}, {19, 5, 0x4C4C4C}});
    BasicImage page;
    ProjectiveCorrection correction(&input, &page);
    correction.set_control_points(kSegmentAtTheRightEdge);
    ASSERT_TRUE(correction.run_correction());
    EXPECT_EQ(page.get_pixel(3, 0), 0x7F4100u);  // (127, 65, 0)
}

// A top side that runs almost (or exactly) down the image: its row at the first sampled
// column lies hundreds of rows above the image. Samples stay inside the image (a vertical
// side gives none), so a uniform page fills with its own value.
class SteepTopSide : public ::testing::TestWithParam<float> {};

TEST_P(SteepTopSide, SamplesOnlyInsideTheImage) {
    BasicImage input(320, 320, common::IMAGE_GRAY);
    std::fill(input.data(), input.data() + 320 * 320, static_cast<unsigned char>(90));
    BasicImage page;
    ProjectiveCorrection correction(&input, &page);
    // The bottom-right corner lies right of the image, so some pixels need the filling.
    correction.set_control_points({{5.9f, 10}, {GetParam(), 300}, {330, 300}, {300, 10}});
    ASSERT_TRUE(correction.run_correction());
    EXPECT_EQ(correction.filling_color()[0], 90);
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            // Three truncating blends of 90 may each lose one.
            ASSERT_GE(page.get_pixel(x, y), 87u) << x << "," << y;
            ASSERT_LE(page.get_pixel(x, y), 90u) << x << "," << y;
        }
}

std::string steep_top_side_name(const ::testing::TestParamInfo<float>& info) {
    const float& c = info.param;
    return case_names::join("Degrees", c);
}

INSTANTIATE_TEST_SUITE_P(Table, SteepTopSide, ::testing::Values(6.5f, 5.9f), steep_top_side_name);

TEST(ProjectiveCorrection, FixedFillingIsUsedAsItStands) {
    BasicImage input = dotted_image(common::IMAGE_RGB, 0, {{18, 15, 0xFFFFFF}});
    BasicImage page;
    ProjectiveCorrection correction(&input, &page);
    correction.set_control_points(kSegmentAtTheRightEdge);
    correction.set_filling_mode(0);
    correction.set_filling_color(10, 20, 30);
    ASSERT_TRUE(correction.run_correction());
    EXPECT_EQ(page.get_pixel(3, 0), 0x0A141Eu);
    EXPECT_EQ(correction.filling_color()[0], 10);
}

TEST(ProjectiveCorrection, CopiesCarryCornersAndFilling) {
    BasicImage input(20, 20, common::IMAGE_GRAY), page;
    ProjectiveCorrection original(&input, &page);
    original.set_control_points(kSegmentAtTheRightEdge);
    original.set_filling_mode(0);
    original.set_filling_color(1, 2, 3);
    ProjectiveCorrection copy(original);
    ProjectiveCorrection assigned(&page, &input);
    assigned = original;
    for (const ProjectiveCorrection* c : {&copy, &assigned}) {
        EXPECT_EQ(c->control_points(), kSegmentAtTheRightEdge);
        EXPECT_EQ(c->filling_mode(), 0);
        EXPECT_EQ(c->filling_color()[2], 3);
        int w = 0, h = 0;
        c->obtain_output_img_dimension(w, h);
        EXPECT_EQ(w, 4);
        EXPECT_EQ(h, 1);
    }
}

// ---- Binary input ------------------------------------------------------------------------

// A 16 x 16 binary image, white with a black left half, corrected over a quadrilateral that
// reaches 8 pixels past its right side: the right columns of the page are filled.
struct BinaryCase {
    int filling;
    unsigned filled_pixel;  // 1 black, 0 white
};

class BinaryFilling : public ::testing::TestWithParam<BinaryCase> {};

const Corners kPastTheRightSide = {{0, 0}, {23, 0}, {23, 15}, {0, 15}};

BasicImage half_black() {
    BasicImage image(16, 16, common::IMAGE_BINARY);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x) image.set_pixel(x, y, 1);
    return image;
}

void expect_binary_page(const BasicImage& page, unsigned filled_pixel) {
    ASSERT_EQ(page.image_type(), common::IMAGE_BINARY);
    ASSERT_EQ(page.width(), 24);
    ASSERT_EQ(page.height(), 16);
    for (int y = 0; y < 16; ++y) {
        // Column c samples x = 23 c / 24.
        for (int x = 0; x < 24; ++x) {
            const double sx = 23.0 * x / 24;
            const unsigned expected = sx < 8 ? 1u : (sx < 16 ? 0u : filled_pixel);
            ASSERT_EQ(page.get_pixel(x, y), expected) << x << "," << y;
        }
    }
}

TEST_P(BinaryFilling, OwningOutputIsThresholdedAt128) {
    BasicImage input = half_black();
    BasicImage page;
    ProjectiveCorrection correction(&input, &page);
    correction.set_control_points(kPastTheRightSide);
    correction.set_filling_mode(0);
    correction.set_filling_color(static_cast<unsigned char>(GetParam().filling), 0, 0);
    ASSERT_TRUE(correction.run_correction());
    expect_binary_page(page, GetParam().filled_pixel);
}

TEST_P(BinaryFilling, WrappedOutputIsThresholdedAt128) {
    BasicImage input = half_black();
    std::vector<unsigned char> host(4 * 16, 0xA5);  // 24 pixels: 4 bytes a row
    BasicImage page(host.data(), 16, 24, common::IMAGE_BINARY);
    ProjectiveCorrection correction(&input, &page);
    correction.set_control_points(kPastTheRightSide);
    correction.set_filling_mode(0);
    correction.set_filling_color(static_cast<unsigned char>(GetParam().filling), 0, 0);
    ASSERT_TRUE(correction.run_correction());
    EXPECT_EQ(page.data(), host.data());
    expect_binary_page(page, GetParam().filled_pixel);
    for (int y = 0; y < 16; ++y) EXPECT_EQ(host[4 * y + 3], 0xA5) << "padding of row " << y;
}

std::string binary_filling_name(const ::testing::TestParamInfo<BinaryCase>& info) {
    const BinaryCase& c = info.param;
    return case_names::join("Filling", c.filling);
}

INSTANTIATE_TEST_SUITE_P(Table, BinaryFilling,
                         ::testing::Values(BinaryCase{128, 1}, BinaryCase{129, 0}, BinaryCase{0, 1},
                                           BinaryCase{255, 0}),
                         binary_filling_name);

TEST(ProjectiveCorrection, WrappedBinaryInputIsNotChanged) {
    std::vector<unsigned char> host(4 * 16, 0x00);
    for (int y = 0; y < 16; ++y) host[4 * y] = 0xF0;
    const std::vector<unsigned char> before = host;
    BasicImage input(host.data(), 16, 16, common::IMAGE_BINARY);
    BasicImage page;
    ProjectiveCorrection correction(&input, &page);
    EXPECT_EQ(input.image_type(), common::IMAGE_GRAY);
    correction.set_control_points({{0, 0}, {15, 0}, {15, 15}, {0, 15}});
    ASSERT_TRUE(correction.run_correction());
    EXPECT_EQ(host, before);
    EXPECT_EQ(page.get_pixel(0, 0), 1u);
    EXPECT_EQ(page.get_pixel(5, 5), 0u);
}

TEST(ProjectiveCorrection, WrappedBinaryOutputWithoutItsTemporaryIsLeftAlone) {
    BasicImage input = half_black();
    std::vector<unsigned char> host(4 * 16, 0xA5);
    BasicImage page(host.data(), 16, 24, common::IMAGE_BINARY);
    ProjectiveCorrection correction(&input, &page);
    correction.set_control_points(kPastTheRightSide);
    bool done = true;
    {
        test_support::FailingAllocations failing;
        done = correction.run_correction();
    }
    EXPECT_FALSE(done);
    EXPECT_EQ(host, std::vector<unsigned char>(4 * 16, 0xA5));
}

// ---- Wrapped outputs and refused images ---------------------------------------------------------

TEST(ProjectiveCorrection, WrappedColourOutputTakesTheRowsWithoutGaps) {
    BasicImage photo = render_photo(common::IMAGE_RGB, 300, 240);
    BasicImage photo_copy(photo);
    BasicImage owned;
    ProjectiveCorrection reference(&photo_copy, &owned);
    reference.set_control_points(kPhotoOfPage.corners());
    ASSERT_TRUE(reference.run_correction());

    const std::size_t bytes = std::size_t(owned.width()) * owned.height() * 3;
    std::vector<unsigned char> host(bytes + 16, 0xEE);
    BasicImage wrapped(host.data(), owned.height(), owned.width(), common::IMAGE_RGB);
    ProjectiveCorrection correction(&photo, &wrapped);
    correction.set_control_points(kPhotoOfPage.corners());
    ASSERT_TRUE(correction.run_correction());
    EXPECT_TRUE(std::equal(owned.data(), owned.data() + bytes, host.data()));
    for (std::size_t i = bytes; i < host.size(); ++i) EXPECT_EQ(host[i], 0xEE);
}

// Each row: input type, wrapped output type, output size; the correction must refuse.
struct RefusalCase {
    const char* name;
    common::ImageType input, output;
    int output_width, output_height;
};

class RefusedOutput : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedOutput, LeavesTheHostBufferUntouched) {
    const RefusalCase c = GetParam();
    BasicImage input(16, 16, c.input);
    std::vector<unsigned char> host(static_cast<std::size_t>(common::bytes_per_line_of(c.output, c.output_width)) *
                                            c.output_height +
                                        8,
                                    0x5A);
    const std::vector<unsigned char> before = host;
    BasicImage output(host.data(), c.output_height, c.output_width, c.output);
    ProjectiveCorrection correction(&input, &output);
    correction.set_control_points({{0, 0}, {15, 0}, {15, 15}, {0, 15}});  // a 16 x 16 page
    EXPECT_FALSE(correction.run_correction());
    EXPECT_EQ(host, before);
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedOutput,
                         ::testing::Values(
                             // Sampled with three bytes a pixel, a grey input would be read far past its end.
                             RefusalCase{"GreyIntoColour", common::IMAGE_GRAY, common::IMAGE_RGB, 16, 16},
                             RefusalCase{"ColourIntoGrey", common::IMAGE_RGB, common::IMAGE_GRAY, 16, 16},
                             RefusalCase{"BinaryIntoGrey", common::IMAGE_BINARY, common::IMAGE_GRAY, 16, 16},
                             RefusalCase{"GreyIntoBinary", common::IMAGE_GRAY, common::IMAGE_BINARY, 16, 16},
                             RefusalCase{"GreyTooSmall", common::IMAGE_GRAY, common::IMAGE_GRAY, 16, 15},
                             RefusalCase{"ColourTooSmall", common::IMAGE_RGB, common::IMAGE_RGB, 15, 16},
                             RefusalCase{"BinaryOfAnotherShape", common::IMAGE_BINARY, common::IMAGE_BINARY, 17, 16}),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
    return std::string(info.param.name);
});

// A page 1431655809 pixels wide: three bytes a pixel make 4294967427 bytes a row, which
// 32-bit arithmetic would wrap to 131.
TEST(ProjectiveCorrection, OwningOutputRefusesAColourRowBeyondInt32) {
    BasicImage input(16, 16, common::IMAGE_RGB);
    BasicImage output;
    ProjectiveCorrection correction(&input, &output);
    correction.set_control_points({{0, 0}, {1431655808.0f, 0}, {1431655808.0f, 1}, {0, 1}});
    int width = 0, height = 0;
    correction.obtain_output_img_dimension(width, height);
    ASSERT_EQ(width, 1431655809);
    ASSERT_EQ(height, 2);
    try {
        correction.run_correction();
        FAIL() << "a colour page of " << width << " pixels a row was made";
    } catch (const char* message) {
        EXPECT_STREQ(message, "error while reseting image, could not allocate enough memory");
    }
    EXPECT_EQ(output.data(), nullptr);
}

TEST(ProjectiveCorrection, RefusesWhatItCannotWarp) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Corners square = {{0, 0}, {9, 0}, {9, 9}, {0, 9}};
    {
        // Fewer than four corners, and corners without a size: the owned output stays as it was.
        BasicImage input(10, 10, common::IMAGE_GRAY), page(3, 3, common::IMAGE_GRAY);
        page.set_pixel(1, 1, 99);
        ProjectiveCorrection correction(&input, &page);
        EXPECT_FALSE(correction.run_correction());
        correction.set_control_points({{0, 0}, {9, 0}, {9, 9}});
        EXPECT_FALSE(correction.run_correction());
        correction.set_control_points({{0, 0}, {nan, 0}, {9, 9}, {0, 9}});
        EXPECT_FALSE(correction.run_correction());
        EXPECT_EQ(page.width(), 3);
        EXPECT_EQ(page.get_pixel(1, 1), 99u);
    }
    {
        BasicImage image(10, 10, common::IMAGE_GRAY);
        ProjectiveCorrection in_place(&image, &image);
        in_place.set_control_points(square);
        EXPECT_FALSE(in_place.run_correction());
    }
    {
        BasicImage four(10, 10, common::IMAGE_FOUR_BYTES), page;
        ProjectiveCorrection correction(&four, &page);
        correction.set_control_points(square);
        EXPECT_FALSE(correction.run_correction());
        BasicImage none, page2;
        ProjectiveCorrection empty_input(&none, &page2);
        empty_input.set_control_points(square);
        EXPECT_FALSE(empty_input.run_correction());
    }
}

}  // namespace
