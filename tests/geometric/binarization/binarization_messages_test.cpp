// One condition, one text: every binarization that refuses an output that is not a binary image
// of the page's size says so in the same words.
#include "geometric/binarization/binarization_messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/image/geometricexception.h"
#include "common/image/image.h"
#include "geometric/binarization/local_statistics_threshold.h"
#include "geometric/binarization/omin_binarization.h"
#include "support/case_names.h"

namespace {

using common::BasicImage;

// One row of the table: a binarization to call and the output to hand it. The page is 40 pixels
// wide, so each row is wrong in just one respect: a grey output of width 40, or a binary one of
// width 39.
struct RefusalCase {
    const char* name;
    std::function<void(BasicImage& grey, BasicImage& output)> run;
    common::ImageType outputType;
    int outputWidth;
};

class WrongOutput : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(WrongOutput, IsRefusedInTheSameWords) {
    const RefusalCase& c = GetParam();
    BasicImage grey(30, 40, common::IMAGE_GRAY);
    BasicImage output(30, c.outputWidth, c.outputType);
    try {
        c.run(grey, output);
        // Reached only if the call accepted the output; FAIL then ends the test with an error.
        FAIL() << "no exception";
    } catch (const geometric::Geometricexception& e) {
        EXPECT_STREQ(e.what(), geometric::binarization_messages::kOutputNotBinaryOfPageSize);
    }
}

void local_statistics(BasicImage& grey, BasicImage& output) {
    geometric::threshold_by_local_statistics(grey, output, 's', 0.3, 15, 15, nullptr);
}

// Calls run_binarization_imp directly, so the output reaches the method just as the test built it,
// without run_binarization in between.
void multi_scale(BasicImage& grey, BasicImage& output) {
    geometric::OminBinarization omin(&grey, &output);
    omin.run_binarization_imp(&grey);
}

// Type and width are part of the name because two rows share each method's name, and GoogleTest
// requires the names within a suite to be unique.
std::string wrong_output_name(const ::testing::TestParamInfo<RefusalCase>& info) {
    const RefusalCase& c = info.param;
    return case_names::join(c.name, c.outputType, "Width", c.outputWidth);
}

INSTANTIATE_TEST_SUITE_P(Table, WrongOutput,
                         ::testing::Values(RefusalCase{"LocalStatistics", local_statistics, common::IMAGE_GRAY, 40},
                                           RefusalCase{"LocalStatistics", local_statistics, common::IMAGE_BINARY, 39},
                                           RefusalCase{"MultiScale", multi_scale, common::IMAGE_GRAY, 40},
                                           RefusalCase{"MultiScale", multi_scale, common::IMAGE_BINARY, 39}),
                         wrong_output_name);

}  // namespace
