// One condition, one text: the Hough transform and both priority orders refuse their arguments
// in the words of the lines' table.
#include "geometric/lines/lines_messages.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "common/image/image.h"
#include "geometric/lines/hough_transform.h"
#include "geometric/lines/priority_selector.h"
#include "support/refusal_cases.h"

namespace {

using test_support::RefusalCase;
namespace messages = geometric::lines_messages;

// Gives the refusal table a suite name of its own; the check itself is inherited.
class LinesRefusal : public test_support::RefusalTable {};

TEST_P(LinesRefusal, ReadsAsTheTableSays) { expect_table_text(); }

// The cast types the null as an image pointer, so the call settles on the constructor that takes
// one.
void hough_without_image() { geometric::HoughTransform(static_cast<common::Image*>(nullptr)); }
// Two weights meet one position. The pair list only completes the call and is not examined.
void natural_order_of_two_lengths() {
    std::vector<std::pair<int, int>> pairs;
    geometric::PrioritySelector().obtain_natural_priority_array({1.0, 2.0}, {3.0}, pairs);
}
// Here the weights are the shorter list, so the two cases try the mismatch in both directions.
void uniform_order_of_two_lengths() {
    std::vector<std::pair<int, int>> pairs;
    geometric::PrioritySelector().obtain_uniform_priority_array({1.0}, {3.0, 4.0}, pairs);
}

// Both length rows share a label and an expected text, so the second string is what tells them
// apart.
INSTANTIATE_TEST_SUITE_P(Table, LinesRefusal,
                         ::testing::Values(RefusalCase{"ImageMissing", "Hough", hough_without_image,
                                                       messages::kImageMissing},
                                           RefusalCase{"LengthsDiffer", "NaturalOrder", natural_order_of_two_lengths,
                                                       messages::kWeightsAndPositionsDiffer},
                                           RefusalCase{"LengthsDiffer", "UniformOrder", uniform_order_of_two_lengths,
                                                       messages::kWeightsAndPositionsDiffer}),
                         test_support::refusal_name);

}  // namespace
