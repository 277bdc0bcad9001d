// One condition, one text: the page analyses, the quality score and the resolution estimate
// refuse a missing or unfit page in the words of the page analysis' table (or, for the pixel
// types they share with the image operators, of the image class's table).
#include "geometric/pageanalysis/pageanalysis_messages.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

#include "common/image/image.h"
#include "common/image/image_messages.h"
#include "geometric/components/connected_component_calculator.h"
#include "geometric/pageanalysis/area_pageanalysis.h"
#include "geometric/pageanalysis/blob_quality.h"
#include "geometric/pageanalysis/connected_compnent_classifier.h"
#include "geometric/pageanalysis/dorv_pageanalysis.h"
#include "geometric/pageanalysis/resolution_estimator.h"
#include "geometric/pageanalysis/text_candidate_region_searcher.h"
#include "geometric/pageanalysis/text_picture_seperator.h"
#include "support/refusal_cases.h"

namespace {

using common::BasicImage;
using test_support::RefusalCase;
namespace messages = geometric::pageanalysis_messages;

// The subclass adds nothing to the shared table check; it gives these rows a suite name of their
// own.
class PageanalysisRefusal : public test_support::RefusalTable {};

TEST_P(PageanalysisRefusal, ReadsAsTheTableSays) { expect_table_text(); }

// The constructor takes the height first, so the page has 40 rows and 60 columns. It is returned
// by value, so a caller that hands out its address must keep it in a local until the call is over.
BasicImage page(common::ImageType type) {
    BasicImage image(40, 60, type);
    if (type != common::IMAGE_NONE) image.fill_white();
    return image;
}

// Nothing is run after construction, so here and in the next function the refusal has to come from
// the constructor itself.
void area_without_page() { geometric::AreaPageanalysis(nullptr, nullptr); }
void ground_disparity_without_page() { geometric::DorvPageanalysis(nullptr, nullptr, nullptr); }
void area_on_grey() {
    const BasicImage grey = page(common::IMAGE_GRAY);
    geometric::AreaPageanalysis(&grey, nullptr).run_page_analysis();
}
// The grey page fills both places. The first is where grey belongs, so the second, the binary
// page, is the unfit one.
void ground_disparity_on_grey() {
    const BasicImage grey = page(common::IMAGE_GRAY);
    geometric::DorvPageanalysis(&grey, &grey, nullptr).run_page_analysis();
}
// Only the grey page is absent. With both pages null the expected text is the one for a missing
// page, so the two conditions stay distinguishable.
void ground_disparity_without_grey() {
    const BasicImage binary = page(common::IMAGE_BINARY);
    geometric::DorvPageanalysis(nullptr, &binary, nullptr).run_page_analysis();
}
// The missing grey page must not be refused at construction, because the text expected here is the
// one about the margins. Three lines are one short of the four sides.
void ground_disparity_with_three_margins() {
    const BasicImage binary = page(common::IMAGE_BINARY);
    geometric::DorvPageanalysis(nullptr, &binary, nullptr)
        .setDocumentMargins(std::vector<geometric::GeolineBase>(3, geometric::GeolineBase(1, 0, 0)));
}
// The page is a temporary that lives until the end of the full expression, which is long enough
// because the refusal happens within the call.
void solid_black_search_on_grey() {
    BasicImage out;
    geometric::TextCandidateRegionSearcher::identify_candiate_text_region(page(common::IMAGE_GRAY), out, 8);
}
// All pages passed are 40 by 60, so their sizes agree and only the pixel types can be at odds.
void classification_with_grey_as_binary() {
    const BasicImage binary = page(common::IMAGE_BINARY);
    const BasicImage grey = page(common::IMAGE_GRAY);
    geometric::ConnectedComponentCalculator calculator;
    std::list<geometric::TextBlob> texts;
    geometric::ConnectedCompnentClassifier{geometric::TextPictureSeperatorPara()}
        .identify_text_connected_components(&calculator, binary, binary, grey, grey, texts);
}
void separation_of_binary() {
    std::list<geometric::TextBlob> texts;
    geometric::TextPictureSeperator().perform_text_picture_seperation(page(common::IMAGE_BINARY), texts);
}

void quality_with_three_corners() {
    geometric::BlobQuality().createDocumentMarginsFromCorners({{1, 1}, {9, 1}, {9, 9}});
}
// A grey page is what the score accepts, so the refusal concerns the operation and not the page.
void local_qualities() {
    std::vector<double> qualities;
    geometric::BlobQuality().calculate_local_qualities(page(common::IMAGE_GRAY), nullptr, 2, 2, qualities);
}
// Enters at the inner scoring step instead of calculate_global_quality, so the binary page arrives
// there as it is.
void quality_of_binary() { geometric::BlobQuality().calculate_global_quality_imp(page(common::IMAGE_BINARY), nullptr); }
// With nullptr for the binarization the quality has to produce its own, and the value 9, cast into
// the enum, leaves it without one.
void quality_without_binarization() {
    geometric::BlobQuality quality;
    quality.set_binarization_method(static_cast<BinarizationMethod>(9));
    quality.calculate_global_quality(page(common::IMAGE_GRAY), nullptr);
}
// A default-constructed image has no pixel type. The text expected for it comes from the image
// class's table, unlike the other rows.
void quality_of_untyped_page() { geometric::BlobQuality().calculate_global_quality(BasicImage(), nullptr); }

// The estimator is built for one level and asked about level 7. The record is filled in only
// because the call needs somewhere to write.
void estimate_on_level_seven() {
    geometric::EstimatedCharacter out{geometric::EstimatedCharacter::WEAK, 17};
    geometric::ResolutionEstimator(1).estimate_character_size(page(common::IMAGE_BINARY), 7, out);
}
// The typed null selects the overload that takes an analysis, so it is the analysis that is
// missing and not a page.
void estimate_without_analysis() {
    geometric::EstimatedCharacter out{geometric::EstimatedCharacter::WEAK, 17};
    geometric::ResolutionEstimator(1).estimate_character_size(static_cast<geometric::Pageanalysis*>(nullptr), 0, out);
}
// The vector constructor copies the shared pointer, so the seven entries share one image. That is
// enough here, since it is the number of levels that gets refused.
void estimate_over_seven_levels() {
    geometric::EstimatedCharacter out{geometric::EstimatedCharacter::WEAK, 17};
    const std::vector<boost::shared_ptr<BasicImage>> levels(7, boost::shared_ptr<BasicImage>(
                                                                   new BasicImage(page(common::IMAGE_GRAY))));
    geometric::ResolutionEstimator(1).estimate_character_size(page(common::IMAGE_GRAY), levels, out);
}

// Each row gives a condition, the subject that meets it, the function that provokes it and the
// expected text. One condition may stand in several rows: a missing page reads the same for both
// analyses, while a page that is not binary has a text per analysis. Condition and subject
// together must stay unique, as neither alone tells the rows apart.
INSTANTIATE_TEST_SUITE_P(
    Table, PageanalysisRefusal,
    ::testing::Values(
        RefusalCase{"PageMissing", "Area", area_without_page, messages::kPageMissing},
        RefusalCase{"PageMissing", "GroundDisparity", ground_disparity_without_page, messages::kPageMissing},
        RefusalCase{"NotBinary", "Area", area_on_grey, messages::kAreaAnalysisNeedsBinary},
        RefusalCase{"NotBinary", "GroundDisparity", ground_disparity_on_grey, messages::kGroundDisparityNeedsBinary},
        RefusalCase{"GreyMissing", "GroundDisparity", ground_disparity_without_grey,
                    messages::kGroundDisparityNeedsGrey},
        RefusalCase{"ThreeMargins", "GroundDisparity", ground_disparity_with_three_margins,
                    messages::kMarginsNeedFourLines},
        RefusalCase{"NotBinary", "SolidBlackSearch", solid_black_search_on_grey,
                    messages::kSolidBlackSearchNeedsBinary},
        RefusalCase{"PagesDiffer", "Classification", classification_with_grey_as_binary,
                    messages::kClassificationPagesDiffer},
        RefusalCase{"NotGrey", "Separation", separation_of_binary, messages::kSeparationNeedsGrey},
        RefusalCase{"ThreeCorners", "Quality", quality_with_three_corners, messages::kMarginsNeedFourCorners},
        RefusalCase{"NotServed", "LocalQualities", local_qualities, messages::kLocalQualitiesNotServed},
        RefusalCase{"NotGrey", "Quality", quality_of_binary, messages::kQualityNeedsGrey},
        RefusalCase{"NoBinarization", "Quality", quality_without_binarization, messages::kNotBinarized},
        RefusalCase{"UntypedPage", "Quality", quality_of_untyped_page, common::image_messages::kNotBinaryGreyOrColour},
        RefusalCase{"LevelOutOfRange", "Estimate", estimate_on_level_seven, messages::kPyramidLevelOutOfRange},
        RefusalCase{"AnalysisMissing", "Estimate", estimate_without_analysis, messages::kAnalysisMissing},
        RefusalCase{"PyramidTooDeep", "Estimate", estimate_over_seven_levels, messages::kPyramidTooDeep}),
    test_support::refusal_name);

}  // namespace
