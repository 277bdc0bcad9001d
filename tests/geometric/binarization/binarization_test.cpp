/*
 * Checks the frame that all binarizations share, then the methods themselves through
 * BinarizationEnginee. A probe subclass stands in for a real method: run_binarization prepares the
 * grey page and the output, calls the probe's run_binarization_imp, and may despeckle what it
 * drew, so the tests can observe each stage by itself. The engine tests then run each listed
 * method on a page with a known stroke, and check how failures come out, as -1 or as an exception.
 */
#include "geometric/binarization/binarization.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/image/geometricexception.h"
#include "geometric/binarization/binarization_enginee.h"
#include "support/case_names.h"
#include "support/test_pages.h"

namespace {

using common::BasicImage;

// Records the grey page it is given and draws a lone pixel at (20, 5) and a pair at
// (40, 5), (41, 5).
class ProbeBinarization : public geometric::Binarization {
public:
    using Binarization::Binarization;
    // The pixels are drawn before the answer is returned, so a failed run leaves them to be
    // inspected. The output must already be at least 42 pixels wide and 6 high when this is
    // called.
    bool run_binarization_imp(common::Image* grey) override {
        ++calls;
        seen_type = grey->image_type();
        seen_first = grey->get_pixel(0, 0);
        output_->set_pixel(20, 5, 1);
        output_->set_pixel(40, 5, 1);
        output_->set_pixel(41, 5, 1);
        return answer;
    }
    // Set to false by a test to make the method report failure.
    bool answer = true;
    int calls = 0;
    common::ImageType seen_type = common::IMAGE_NONE;
    unsigned seen_first = 0;
};

// Takes width before height, whereas the BasicImage constructor takes height first. The two
// resolutions differ, so that a mix-up of x and y would show.
BasicImage grey_page(int width, int height, unsigned value) {
    BasicImage page(height, width, common::IMAGE_GRAY, 200, 150);
    std::memset(page.data(), static_cast<int>(value), page.size_in_bytes());
    return page;
}

TEST(Binarization, NullOutputIsRefused) {
    const BasicImage page = grey_page(8, 8, 100);
    try {
        ProbeBinarization probe(&page, nullptr);
        FAIL() << "constructed without an output";
    } catch (const geometric::Geometricexception& e) {
        EXPECT_STREQ(e.what(), "the output image is empty");
    }
}

TEST(Binarization, BinaryInputIsCopiedThroughUnchanged) {
    // A width of 45 is not a multiple of 8, so the rows end inside a byte, and the comparison of
    // the whole buffer below includes those spare bits.
    BasicImage page(12, 45, common::IMAGE_BINARY, 200, 150);
    page.set_pixel(20, 6, 1);  // isolated: a despeckled copy would lose it
    page.set_pixel(44, 11, 1);
    BasicImage output;
    ProbeBinarization probe(&page, &output);
    EXPECT_TRUE(probe.run_binarization());
    // The method is not called at all for a page that is already binary.
    EXPECT_EQ(probe.calls, 0);
    ASSERT_EQ(output.size_in_bytes(), page.size_in_bytes());
    EXPECT_EQ(std::memcmp(output.data(), page.data(), page.size_in_bytes()), 0);
    EXPECT_EQ(output.x_resolution(), 200);
    EXPECT_EQ(output.y_resolution(), 150);
    BasicImage* working = nullptr;
    probe.obtain_grayscale_img(&working);
    ASSERT_NE(working, nullptr);
    EXPECT_EQ(working->image_type(), common::IMAGE_BINARY);
}

TEST(Binarization, ColourEntersAsWeightedGrey) {
    BasicImage page(10, 64, common::IMAGE_RGB, 240, 120);
    page.set_pixel(0, 0, 0xFF0000u);
    BasicImage output;
    ProbeBinarization probe(&page, &output);
    EXPECT_TRUE(probe.run_binarization());
    EXPECT_EQ(probe.seen_type, common::IMAGE_GRAY);
    // Full red with the usual luma weight of 0.299 gives 255 * 0.299 = 76.2, hence 76; a plain
    // average of the channels would give 85.
    EXPECT_EQ(probe.seen_first, 76u);
    EXPECT_EQ(page.get_pixel(0, 0), 0xFF0000u);  // the caller's page is not written
    EXPECT_EQ(output.image_type(), common::IMAGE_BINARY);
    EXPECT_EQ(output.width(), 64);
    EXPECT_EQ(output.height(), 10);
    EXPECT_EQ(output.x_resolution(), 240);
    EXPECT_EQ(output.y_resolution(), 120);
}

TEST(Binarization, FourByteInputFailsWithAWhiteOutput) {
    BasicImage page(9, 50, common::IMAGE_FOUR_BYTES);
    // Starts with the wrong type and size, so the checks below show that the output is remade even
    // though the run fails.
    BasicImage output(3, 3, common::IMAGE_GRAY);
    ProbeBinarization probe(&page, &output);
    EXPECT_FALSE(probe.run_binarization());
    EXPECT_EQ(probe.calls, 0);
    EXPECT_EQ(output.image_type(), common::IMAGE_BINARY);
    EXPECT_EQ(output.width(), 50);
    EXPECT_EQ(output.height(), 9);
    for (unsigned i = 0; i < output.size_in_bytes(); ++i) ASSERT_EQ(output.data()[i], 0) << i;

    // The same failure seen through the engine, which turns it into -1.
    geometric::BinarizationEnginee engine(&page, &output, OTSU_BINARIZATION);
    EXPECT_EQ(engine.perfomr_binarization(), -1);
}

TEST(Binarization, DespeckleSwitchDecidesOnLonePixels) {
    const BasicImage page = grey_page(64, 12, 100);
    for (const bool despeckle : {true, false}) {
        BasicImage output;
        ProbeBinarization probe(&page, &output);
        probe.despeckle_ = despeckle;
        EXPECT_TRUE(probe.run_binarization());
        // The lone pixel goes only when despeckling is on, while the pair stays in both cases,
        // since each of its pixels has a neighbour.
        EXPECT_EQ(output.get_pixel(20, 5), despeckle ? 0u : 1u);
        EXPECT_EQ(output.get_pixel(40, 5), 1u);
        EXPECT_EQ(output.get_pixel(41, 5), 1u);
    }
}

TEST(Binarization, MethodFailureEndsTheRunBeforeDespeckling) {
    const BasicImage page = grey_page(64, 12, 100);
    BasicImage output;
    ProbeBinarization probe(&page, &output);
    probe.answer = false;
    EXPECT_FALSE(probe.run_binarization());
    // The lone pixel is still there, which shows that the failed run did not go on to despeckling.
    EXPECT_EQ(output.get_pixel(20, 5), 1u);
}

TEST(Binarization, EachRunReplacesTheWorkingCopy) {
    const BasicImage first = grey_page(64, 12, 10);
    const BasicImage second = grey_page(64, 12, 20);
    BasicImage output;
    ProbeBinarization probe(&first, &output);
    BasicImage* working = nullptr;
    probe.obtain_grayscale_img(&working);
    // Before the first run there is no copy yet, and the pointer handed out is the caller's own
    // page.
    EXPECT_EQ(working, &first);

    ASSERT_TRUE(probe.run_binarization());
    probe.obtain_grayscale_img(&working);
    ASSERT_NE(working, &first);
    EXPECT_EQ(working->get_pixel(0, 0), 10u);

    ProbeBinarization copy(probe);  // copies share the working copy
    BasicImage* shared = nullptr;
    copy.obtain_grayscale_img(&shared);
    EXPECT_EQ(shared, working);

    probe.input_ = &second;
    ASSERT_TRUE(probe.run_binarization());
    probe.obtain_grayscale_img(&working);
    EXPECT_EQ(working->get_pixel(0, 0), 20u);
    // The second run must make a new working image instead of writing into the old one: the copied
    // object still holds the old one, which has to stay alive and keep its value of 10.
    EXPECT_EQ(shared->get_pixel(0, 0), 10u);
}

// A dark stroke on a gradient background comes out black, the background white, whatever
// the method. Pixels within two of the stroke and the page's frame are not judged.
class EveryMethod : public ::testing::TestWithParam<BinarizationMethod> {};

TEST_P(EveryMethod, DarkStrokeBlackOnWhiteBackground) {
    using test_pages::StrokePage;
    const BasicImage page = StrokePage::grey();
    BasicImage output;
    geometric::BinarizationEnginee engine(&page, &output, GetParam());
    ASSERT_EQ(engine.perfomr_binarization(), 0);
    ASSERT_EQ(output.width(), StrokePage::kWidth);
    ASSERT_EQ(output.height(), StrokePage::kHeight);
    // Mistakes are counted over the page and checked once, so a failure reports how many pixels
    // are wrong instead of stopping at the first.
    int wrong = 0;
    for (int y = 1; y + 1 < StrokePage::kHeight; ++y) {
        for (int x = 1; x + 1 < StrokePage::kWidth; ++x) {
            const int distance = StrokePage::distance_to_stroke(x, y);
            if (distance == 0 && !test_pages::black(output, x, y)) ++wrong;
            if (distance >= 3 && test_pages::black(output, x, y)) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(test_pages::padding_clear(output));
}

std::string every_method_name(const ::testing::TestParamInfo<BinarizationMethod>& info) {
    const BinarizationMethod& c = info.param;
    return case_names::join("Method", c);
}

INSTANTIATE_TEST_SUITE_P(Methods, EveryMethod,
                         ::testing::Values(SAUVOLA_BINARIZATION, OMIN_BINARIZATION, SAUVOLA_ORIGINAL_BINARIZATION,
                                           WOLF_BINARIZATION, OTSU_BINARIZATION),
                         every_method_name);

TEST(BinarizationEnginee, NumbersNamingNoMethodHoldNothing) {
    const BasicImage page = grey_page(64, 64, 100);
    for (const int number : {5, -1, 1000}) {
        BasicImage output;
        geometric::BinarizationEnginee engine(&page, &output, static_cast<BinarizationMethod>(number));
        EXPECT_EQ(engine.perfomr_binarization(), -1) << number;
        // The output was default-constructed and must still have no buffer, so an unknown number
        // is turned down before any output is made.
        EXPECT_EQ(output.data(), nullptr) << number;
    }
}

TEST(BinarizationEnginee, MethodExceptionsPassThrough) {
    // The page is 100 pixels wide but only 3 high, too low for the window of the method. The
    // exception must leave the engine as it is, not as -1, and its text is compared exactly,
    // including the leading space.
    const BasicImage page = grey_page(100, 3, 100);
    BasicImage output;
    geometric::BinarizationEnginee engine(&page, &output, SAUVOLA_BINARIZATION);
    try {
        engine.perfomr_binarization();
        FAIL() << "no exception";
    } catch (const geometric::Geometricexception& e) {
        EXPECT_STREQ(e.what(), " The window size is too large");
    }
}

}  // namespace
