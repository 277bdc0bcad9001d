// One condition, one text: the runs, the blobs and their grey levels refuse an unfit page in the
// words of the components' table, whichever operation meets it.
#include "geometric/components/components_messages.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "common/image/image.h"
#include "component_pages.h"
#include "geometric/components/binary_connected_component.h"
#include "geometric/components/connected_component_calculator.h"
#include "geometric/components/runs_in_image.h"
#include "support/refusal_cases.h"

namespace {

using common::BasicImage;
using geometric::ConnectedComponentCalculator;
using test_support::RefusalCase;
namespace messages = geometric::components_messages;

// Each function below sets up one unfit input and takes no arguments, so that the table can hold
// it beside the text it should raise.
class ComponentsRefusal : public test_support::RefusalTable {};

TEST_P(ComponentsRefusal, ReadsAsTheTableSays) { expect_table_text(); }

// A calculator holding one 2 x 2 blob at the top left of a 2 x 2 page.
struct OneBlob {
    // The members are initialised before this body runs, so the page is ready to be labelled.
    OneBlob() { calculator.formulate_connected_components(binary); }
    // Kept as a member because the grey-level calls need the labelled page again beside the blob.
    const BasicImage binary = component_pages::binary_page({"##", "##"});
    ConnectedComponentCalculator calculator;
};

void runs_of_colour() { geometric::RunsInImage runs(BasicImage(2, 2, common::IMAGE_RGB)); }
void runs_of_four_bytes() { geometric::RunsInImage runs(BasicImage(2, 2, common::IMAGE_FOUR_BYTES)); }
// Labelling a colour page must give the same text as building the runs directly.
void label_colour() {
    ConnectedComponentCalculator().formulate_connected_components(BasicImage(2, 2, common::IMAGE_RGB));
}

void point_lists_of_two_lengths() {
    geometric::Geobox<int> box;
    std::vector<int> xs, ys;
    // Two x values stand against one y value.
    ConnectedComponentCalculator().calculate_largest_blob_bounding_box({1, 2}, {1}, box, xs, ys);
}
void points_too_far_apart() {
    geometric::Geobox<int> box;
    std::vector<int> xs, ys;
    // The lists have equal lengths, so this gets past the length condition. The x values lie
    // 4294967295 apart, more than an int can hold, while the equal y values add no trouble of
    // their own.
    ConnectedComponentCalculator().calculate_largest_blob_bounding_box({INT_MIN, INT_MAX}, {5, 5}, box, xs, ys);
}

// The temporary OneBlob lives until the end of the full expression, so the blob reached through
// begin() is still there during the call.
void thickness_against_grey() { OneBlob().calculator.begin()->is_thick_blob(BasicImage(2, 2, common::IMAGE_GRAY)); }
void draw_into_grey() {
    BasicImage grey(2, 2, common::IMAGE_GRAY);
    OneBlob().calculator.begin()->draw_blob_image(grey);
}
// Drawing and undrawing share one text, as both need a binary target.
void undraw_from_grey() {
    BasicImage grey(2, 2, common::IMAGE_GRAY);
    OneBlob().calculator.begin()->undraw_blob_image(grey);
}
void paint_into_binary() {
    // At scale 2 the blob fills exactly 4 x 4 pixels, so the size fits and only the type is wrong.
    // This overload wants a grey target, the reverse of the one without value and scale.
    BasicImage binary(4, 4, common::IMAGE_BINARY);
    OneBlob().calculator.begin()->draw_blob_image(binary, 1, 2);
}

void levels_with_binary_as_grey() {
    OneBlob blob;
    geometric::BinaryConnectedComponent::BlobNeighborForeBack levels;
    // The same page is passed three times, so the sizes agree and what is unfit is a binary page
    // in the grey page's place.
    blob.calculator.begin()->fore_back_neighbor(blob.binary, blob.binary, blob.binary, 3, levels);
}
void cost_with_binary_as_grey() {
    OneBlob blob;
    geometric::BinaryConnectedComponent::BlobNeighborCost cost{};
    // Empty levels are enough here, because the call is expected to refuse its pages and no cost
    // is looked at.
    blob.calculator.begin()->compression_cost(blob.binary, blob.binary, blob.binary, 3, {}, cost);
}
void levels_with_narrow_grey() {
    OneBlob blob;
    geometric::BinaryConnectedComponent::BlobNeighborForeBack levels;
    // The grey page has the right type and height but one column where the binary page has two.
    blob.calculator.begin()->fore_back_neighbor(blob.binary, blob.binary, BasicImage(2, 1, common::IMAGE_GRAY), 3,
                                                levels);
}
void cost_with_narrow_grey() {
    OneBlob blob;
    geometric::BinaryConnectedComponent::BlobNeighborCost cost{};
    // Same narrow page as for the levels, to hold the cost call to the same text.
    blob.calculator.begin()->compression_cost(blob.binary, blob.binary, BasicImage(2, 1, common::IMAGE_GRAY), 3, {},
                                              cost);
}
void levels_on_a_page_without_the_blob() {
    OneBlob blob;
    const BasicImage one_row = component_pages::binary_page({".."});
    geometric::BinaryConnectedComponent::BlobNeighborForeBack levels;
    // All three pages are one row of two columns and of the right types, so neither the type nor
    // the size condition applies. What remains is the blob's second row, which these pages do not
    // have.
    blob.calculator.begin()->fore_back_neighbor(one_row, one_row, BasicImage(1, 2, common::IMAGE_GRAY), 3, levels);
}

// Rows that meet one condition through different operations name the same constant, so a text
// changed for one operation alone fails here. The two strings of a row must be a pair not used
// elsewhere: "ForeBack" comes up three times, each time under a different first string.
INSTANTIATE_TEST_SUITE_P(
    Table, ComponentsRefusal,
    ::testing::Values(
        RefusalCase{"NotBinaryOrGrey", "RunsOfColour", runs_of_colour, messages::kRunsNeedBinaryOrGrey},
        RefusalCase{"NotBinaryOrGrey", "RunsOfFourBytes", runs_of_four_bytes, messages::kRunsNeedBinaryOrGrey},
        RefusalCase{"NotBinaryOrGrey", "Labelling", label_colour, messages::kRunsNeedBinaryOrGrey},
        RefusalCase{"PointLists", "OfTwoLengths", point_lists_of_two_lengths, messages::kPointListsDiffer},
        RefusalCase{"PointLists", "TooFarApart", points_too_far_apart, messages::kPointsSpanTooFar},
        RefusalCase{"NotBinary", "Thickness", thickness_against_grey, messages::kComparedWithBinary},
        RefusalCase{"NotBinary", "Draw", draw_into_grey, messages::kDrawnIntoBinary},
        RefusalCase{"NotBinary", "Undraw", undraw_from_grey, messages::kDrawnIntoBinary},
        RefusalCase{"NotGrey", "Paint", paint_into_binary, messages::kPaintedIntoGrey},
        RefusalCase{"GreyLevelTypes", "ForeBack", levels_with_binary_as_grey, messages::kGreyLevelPageTypes},
        RefusalCase{"GreyLevelTypes", "Cost", cost_with_binary_as_grey, messages::kGreyLevelPageTypes},
        RefusalCase{"GreyLevelSizes", "ForeBack", levels_with_narrow_grey, messages::kGreyLevelPagesDiffer},
        RefusalCase{"GreyLevelSizes", "Cost", cost_with_narrow_grey, messages::kGreyLevelPagesDiffer},
        RefusalCase{"BlobOutside", "ForeBack", levels_on_a_page_without_the_blob, messages::kBlobOutsideBinary}),
    test_support::refusal_name);

}  // namespace
