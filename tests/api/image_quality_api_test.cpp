/*
 * Scores synthetic pages through the flat quality functions and compares the results with exact
 * values. HostPage copies a drawn page into memory of its own and hands out records that point
 * into it, while the fixture creates one evaluator per test and destroys it afterwards. The tests
 * run several evaluations on the same evaluator, since corners given in one call must not leak
 * into a later call without them, and a failed call must leave the evaluator usable.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "api/ovelin.h"
#include "support/allocation_guards.h"
#include "support/quality_pages.h"

namespace {

// A host's copy of a library page, in the record layout of its type.
struct HostPage {
    explicit HostPage(const common::BasicImage& page) : width(page.width()), height(page.height()) {
        const int stride = page.bytes_per_line();
        bytes.resize(static_cast<std::size_t>(stride) * height);
        // Rows are copied one at a time with the library's own stride, padding included, so the
        // copy keeps the row layout of the page's type.
        for (int y = 0; y < height; ++y) std::memcpy(&bytes[static_cast<std::size_t>(y) * stride], page.row(y), stride);
        binary = page.image_type() == common::IMAGE_BINARY;
        // Every type other than RGB gets one channel, so a four-byte record has to be built by
        // hand, as FailuresScoreZero does.
        channels = page.image_type() == common::IMAGE_RGB ? 3 : 1;
    }
    // The record borrows the bytes, so the HostPage must stay alive while the record is in use.
    ImageCApi record() { return ImageCApi{width, height, 0, 0, channels, binary ? 1 : 0, bytes.data()}; }
    int width, height, channels;
    bool binary;
    std::vector<unsigned char> bytes;
};

// Clean glyphs on the left half of a 640 x 100 page, unclean ones on the right: 0.5 for the
// whole page, 1.0 inside the left half.
common::BasicImage half_clean_page() {
    common::BasicImage page = quality_pages::white_page(640, 100);
    quality_pages::draw_row(page, 20, 20, 42, 4, quality_pages::kFlat);
    quality_pages::draw_row(page, 330, 20, 42, 4, quality_pages::kTwoLevel);
    return page;
}
// The corners run clockwise from the top left, (5,5), (310,8), (305,95), (8,92), and form a
// slightly skewed area. Its largest x is 310, so the unclean row starting at 330 stays outside.
const ControlPointCorners kLeftHalf = {{5, 310, 305, 8}, {5, 8, 95, 92}};

class ImageQualityApi : public ::testing::Test {
protected:
    void SetUp() override { evaluator = create_image_quality_evaluator(); }
    void TearDown() override { destroy_image_quality_evaluator(evaluator); }
    void* evaluator = nullptr;
};

TEST_F(ImageQualityApi, CornersStayUntilAnEvaluationWithoutThem) {
    ASSERT_NE(evaluator, nullptr);
    HostPage page(half_clean_page());
    ImageCApi record = page.record();
    // The order of the calls matters: 0.5 after 1.0 shows that the earlier corners were dropped,
    // and the next 1.0 that they can be set again. Null corners in the last call mean the whole
    // page.
    EXPECT_EQ(evaluate_image_quality(evaluator, &record), 0.5);
    EXPECT_EQ(evaluate_image_quality_given_corners(evaluator, &record, &kLeftHalf), 1.0);
    EXPECT_EQ(evaluate_image_quality(evaluator, &record), 0.5);
    EXPECT_EQ(evaluate_image_quality_given_corners(evaluator, &record, &kLeftHalf), 1.0);
    EXPECT_EQ(evaluate_image_quality_given_corners(evaluator, &record, nullptr), 0.5);
}

TEST_F(ImageQualityApi, BinaryAndColourRecordsScoreAsTheirGreyPages) {
    HostPage grey(half_clean_page());
    ImageCApi grey_record = grey.record();
    common::BasicImage colour_page;
    // The colour page is made from the grey one, so both records show the same content and must
    // score exactly alike.
    colour_page.assign_rgb_from_gray(half_clean_page());
    HostPage colour(colour_page);
    ImageCApi colour_record = colour.record();
    EXPECT_EQ(evaluate_image_quality(evaluator, &colour_record), evaluate_image_quality(evaluator, &grey_record));

    common::BasicImage flat = quality_pages::white_page(640, 100);
    quality_pages::draw_row(flat, 20, 20, 42, 5, quality_pages::kFlat);
    HostPage binary(quality_pages::binary_of(flat));
    ImageCApi binary_record = binary.record();
    EXPECT_EQ(evaluate_image_quality(evaluator, &binary_record), 1.0);
}

// Nothing a C host cannot catch leaves the functions: refused pages and failures score 0.
TEST_F(ImageQualityApi, FailuresScoreZero) {
    HostPage page(half_clean_page());
    ImageCApi record = page.record();
    std::vector<unsigned char> four_bytes(static_cast<std::size_t>(4) * 64 * 48, 255);
    ImageCApi four = {64, 48, 0, 0, 4, 0, four_bytes.data()};
    EXPECT_EQ(evaluate_image_quality(evaluator, &four), 0.0);
    EXPECT_EQ(evaluate_image_quality_given_corners(evaluator, &four, &kLeftHalf), 0.0);

    EXPECT_EQ(evaluate_image_quality(nullptr, &record), 0.0);
    EXPECT_EQ(evaluate_image_quality(evaluator, nullptr), 0.0);
    EXPECT_EQ(evaluate_image_quality_given_corners(nullptr, &record, &kLeftHalf), 0.0);
    ImageCApi no_pixels = {640, 100, 0, 0, 1, 0, nullptr};
    EXPECT_EQ(evaluate_image_quality(evaluator, &no_pixels), 0.0);
    // The data pointer is valid here, so only the zero size can cause the 0.
    ImageCApi empty = {0, 0, 0, 0, 1, 0, page.bytes.data()};
    EXPECT_EQ(evaluate_image_quality(evaluator, &empty), 0.0);
    // Tiny, fully dark pages, some only one pixel wide, must be handled without reading past their
    // few bytes.
    for (const auto& [w, h] : {std::pair<int, int>{1, 1}, {3, 2}, {1, 40}}) {
        std::vector<unsigned char> dark(static_cast<std::size_t>(w) * h, 0);
        ImageCApi tiny = {w, h, 0, 0, 1, 0, dark.data()};
        EXPECT_EQ(evaluate_image_quality(evaluator, &tiny), 0.0) << w << " x " << h;
    }

    // The start value of -1 cannot be mistaken for a score, so the 0 must come from the call.
    double failed = -1.0;
    {
        // Allocations fail only inside this block; the check waits until it ends, so the test
        // framework can allocate again.
        test_support::FailingAllocations failing;
        failed = evaluate_image_quality(evaluator, &record);
    }
    EXPECT_EQ(failed, 0.0);
    EXPECT_EQ(evaluate_image_quality(evaluator, &record), 0.5);  // the evaluator is still sound

    destroy_image_quality_evaluator(nullptr);
}

}  // namespace
