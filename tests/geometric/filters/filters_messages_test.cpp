// One condition, one text: every form of a filter refuses an unfit image in the words of the
// filters' table.
#include "geometric/filters/filters_messages.h"

#include <gtest/gtest.h>

#include "common/image/image.h"
#include "geometric/filters/average_filtering.h"
#include "geometric/filters/canny_edge_detector.h"
#include "geometric/filters/image_integer_down_sampling.h"
#include "geometric/filters/transpose.h"
#include "geometric/filters/weighted_filtering.h"
#include "support/refusal_cases.h"

namespace {

using common::BasicImage;
using geometric::ImageIntegerDownSampling;
using test_support::RefusalCase;
namespace messages = geometric::filters_messages;

// The fixture adds nothing to RefusalTable. It gives this table its own suite name, so the TEST_P
// body and the instantiation must both use it.
class FiltersRefusal : public test_support::RefusalTable {};

// The body runs once for each row and knows nothing about any filter, so a new refusal needs only
// a function and a row below.
TEST_P(FiltersRefusal, ReadsAsTheTableSays) { expect_table_text(); }

// BasicImage takes height before width, so this is 6 rows of 8 pixels. That leaves room for a 3 x
// 3 window and for factor 3, so size is not what makes a case unfit.
BasicImage page(common::ImageType type) { return BasicImage(6, 8, type); }

void average_opencv_colour() {
    BasicImage out;
    geometric::AverageFiltering::use_opencv_algorithm(page(common::IMAGE_RGB), out, 3, 3);
}
// Binary here and colour in the two other averaging cases: both kinds of non-grey page must meet
// the same text.
void average_summed_area_binary() {
    BasicImage out;
    geometric::AverageFiltering::use_summed_area_table(page(common::IMAGE_BINARY), out, 3, 3);
}
void average_native_colour() {
    BasicImage out;
    geometric::AverageFiltering::use_native(page(common::IMAGE_RGB), out, 3, 3);
}
void weighted_colour() {
    BasicImage out;
    geometric::WeightedFiltering::perform_filtering_3_by_3(page(common::IMAGE_RGB), out, 4);
}
// The page is grey, so the type condition cannot answer first and only the weight of -8 is left to
// refuse.
void weighted_minus_eight() {
    BasicImage out;
    geometric::WeightedFiltering::perform_filtering_3_by_3(page(common::IMAGE_GRAY), out, -8);
}
void canny_binary() {
    BasicImage edges;
    geometric::CannyEdgeDetector::perform_edge_detect(1, 2, page(common::IMAGE_BINARY), edges);
}
// A grey page again, with the same 1 and 2 as canny_binary; the two null arguments are what must
// lead to the allocation text.
void canny_without_allocation() {
    BasicImage edges;
    geometric::CannyEdgeDetector::perform_edge_detect(1, 2, page(common::IMAGE_GRAY), edges, nullptr, nullptr);
}
// Colour would not do here, since the expected text counts both grey and colour as fit for
// transposing.
void transpose_binary() {
    BasicImage out;
    geometric::Transpose::perform_transpose(page(common::IMAGE_BINARY), out);
}
void halve_binary() {
    BasicImage out;
    ImageIntegerDownSampling::DownSampling2(page(common::IMAGE_BINARY), out);
}
// The one-argument form changes its image, so it needs a named object; the temporary returned by
// page() could not bind to it.
void halve_binary_in_place() {
    BasicImage binary = page(common::IMAGE_BINARY);
    ImageIntegerDownSampling::DownSampling2(binary);
}
void combined_colour() {
    BasicImage out;
    ImageIntegerDownSampling::DownSamplingCombined(page(common::IMAGE_RGB), out, 3);
}
void blocks_colour() {
    BasicImage out;
    ImageIntegerDownSampling::DownSamplingN(page(common::IMAGE_RGB), out, 3);
}
void summed_area_colour() {
    BasicImage out;
    ImageIntegerDownSampling::DownSamplingSummedAreaTable(page(common::IMAGE_RGB), out, 3);
}
// Zero is the nearest factor below the limit of one, and the -2 case below covers negatives. Both
// use grey pages so that only the factor is at fault.
void combined_factor_zero() {
    BasicImage out;
    ImageIntegerDownSampling::DownSamplingCombined(page(common::IMAGE_GRAY), out, 0);
}
void blocks_factor_minus_two() {
    BasicImage out;
    ImageIntegerDownSampling::DownSamplingN(page(common::IMAGE_GRAY), out, -2);
}
void summed_area_factor_zero() {
    BasicImage out;
    ImageIntegerDownSampling::DownSamplingSummedAreaTable(page(common::IMAGE_GRAY), out, 0);
}

// Each row gives the condition, the form, the function to run and the expected text. Functions are
// passed as pointers, so none runs before its test does. Neither string is unique by itself, as
// NotGrey and Combined both recur, but each pair is; GoogleTest needs distinct names within a
// suite.
INSTANTIATE_TEST_SUITE_P(
    Table, FiltersRefusal,
    ::testing::Values(
        RefusalCase{"NotGrey", "AverageOpencv", average_opencv_colour, messages::kAverageNeedsGrey},
        RefusalCase{"NotGrey", "AverageSummedArea", average_summed_area_binary, messages::kAverageNeedsGrey},
        RefusalCase{"NotGrey", "AverageNative", average_native_colour, messages::kAverageNeedsGrey},
        RefusalCase{"NotGrey", "Weighted", weighted_colour, messages::kWeightedNeedsGrey},
        RefusalCase{"WeightMinusEight", "Weighted", weighted_minus_eight, messages::kWeightMinusEight},
        RefusalCase{"NotGrey", "Canny", canny_binary, messages::kCannyNeedsGrey},
        RefusalCase{"NoAllocation", "Canny", canny_without_allocation, messages::kCannyNeedsAllocation},
        RefusalCase{"NotGreyOrColour", "Transpose", transpose_binary, messages::kTransposeNeedsGreyOrColour},
        RefusalCase{"NotGrey", "Halve", halve_binary, messages::kDownSamplingNeedsGrey},
        RefusalCase{"NotGrey", "HalveInPlace", halve_binary_in_place, messages::kDownSamplingNeedsGrey},
        RefusalCase{"NotGrey", "Combined", combined_colour, messages::kDownSamplingNeedsGrey},
        RefusalCase{"NotGrey", "Blocks", blocks_colour, messages::kDownSamplingNeedsGrey},
        RefusalCase{"NotGrey", "SummedArea", summed_area_colour, messages::kDownSamplingNeedsGrey},
        RefusalCase{"FactorBelowOne", "Combined", combined_factor_zero, messages::kDownSamplingFactorBelowOne},
        RefusalCase{"FactorBelowOne", "Blocks", blocks_factor_minus_two, messages::kDownSamplingFactorBelowOne},
        RefusalCase{"FactorBelowOne", "SummedArea", summed_area_factor_zero, messages::kDownSamplingFactorBelowOne}),
    test_support::refusal_name);

}  // namespace
