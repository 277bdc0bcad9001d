#include "hybrid/projective_correction_corner_detection_enginee.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "geometric/pagesides/bounding_edge_registration.h"
#include "geometric/pagesides/combined_bounding_edge_registration.h"
#include "geometric/pagesides/operational_bounding_edge_registration.h"
#include "geometric/primitives/control_points.h"
#include "support/case_names.h"
#include "support/photographed_page.h"
#include "support/thrown_message.h"

namespace {

using geometric_test::EdgeRegistrationMethod;
using geometric_test::ProjectiveCorrectionCornerDetectionEnginee;
using photographed_page::Photo;

// 1600 x 1200 photos, searched on 800 x 600 working images: the corners come back scaled. The
// page is light on a darker background, textured or plain.
const Photo& photo(bool textured = true) {
    static const auto make = [](int texture) {
        photographed_page::Settings settings;
        settings.width = 1600;
        settings.height = 1200;
        settings.corners = photographed_page::tilted_corners(800.0, 610.0, 820.0, 1000.0, 7.0, 0.1);
        settings.blur_sigma = 1.5;
        settings.texture_amplitude = texture;
        return std::make_unique<Photo>(settings);
    };
    static const std::unique_ptr<Photo> with_texture = make(22);
    static const std::unique_ptr<Photo> plain = make(0);
    return textured ? *with_texture : *plain;
}

// A 640 x 480 photo, searched as it is, for the checks: its page covers some 37 % of the photo
// and its corner angles lie some 4.5 degrees off square.
const Photo& small_photo() {
    static const std::unique_ptr<Photo> made = [] {
        photographed_page::Settings settings;
        settings.corners = photographed_page::tilted_corners(320.0, 240.0, 300.0, 380.0, 7.0, 0.2);
        return std::make_unique<Photo>(settings);
    }();
    return *made;
}

double diagonal_of(const Photo& p) {
    const auto& c = p.corners();
    return std::hypot(c[2].x - c[0].x, c[2].y - c[0].y);
}

ControlPointCorners frame_of(int width, int height) {
    return ControlPointCorners{{0, width - 1, width - 1, 0}, {0, 0, height - 1, height - 1}};
}

ControlPointCorners marked() { return ControlPointCorners{{7, 7, 7, 7}, {7, 7, 7, 7}}; }

struct MethodCase {
    int method;
    bool textured;
};

std::string method_name(const ::testing::TestParamInfo<MethodCase>& info) {
    return case_names::join("Method", info.param.method, info.param.textured ? "Textured" : "Plain");
}

class EngineMethods : public ::testing::TestWithParam<MethodCase> {};

TEST_P(EngineMethods, FindThePageCorners) {
    const MethodCase& c = GetParam();
    const Photo& page_photo = photo(c.textured);
    ProjectiveCorrectionCornerDetectionEnginee enginee(static_cast<EdgeRegistrationMethod>(c.method));
    common::BasicImage page(page_photo.image());
    ControlPointCorners corners = marked();
    ASSERT_EQ(enginee.perform_corner_detection(page, corners), 1);
    const auto& truth = page_photo.corners();
    for (int k = 0; k < 4; ++k) {
        EXPECT_LE(std::hypot(corners.x[k] - truth[k].x, corners.y[k] - truth[k].y), 0.01 * diagonal_of(page_photo))
            << "corner " << k << " at (" << corners.x[k] << ", " << corners.y[k] << ")";
    }
}

// Every method finds the corners within 1 % of the page diagonal (then rounded half up to
// whole pixels), on the textured background where its design allows: method 7 knows only
// line segments, and the extreme ones of each direction bound the page; on a textured
// background those are the texture's own, so it is held to the plain one. On the textured
// background the Canny edges along the page are broken, and method 4's sides from their large
// blobs rest on short stretches: it takes the Hough transform's sides there (on the plain one,
// its own).
INSTANTIATE_TEST_SUITE_P(All, EngineMethods,
                         ::testing::Values(MethodCase{0, true}, MethodCase{1, true}, MethodCase{2, true},
                                           MethodCase{3, true}, MethodCase{4, true}, MethodCase{4, false},
                                           MethodCase{5, true}, MethodCase{6, true}, MethodCase{7, false}),
                         method_name);

std::string plain_method_name(const ::testing::TestParamInfo<int>& info) {
    return case_names::join("Method", info.param);
}

class EveryMethod : public ::testing::TestWithParam<int> {};

// A page that is no camera document (shorter side below 10 pixels) gets -1 and its frame from
// every method, method 0 included; so does any method outside the table.
TEST_P(EveryMethod, AnswersTheFrameForAPageThatIsNoCameraDocument) {
    ProjectiveCorrectionCornerDetectionEnginee enginee(static_cast<EdgeRegistrationMethod>(GetParam()));
    common::BasicImage strip(9, 400, common::IMAGE_GRAY);
    ControlPointCorners corners = marked();
    EXPECT_EQ(enginee.perform_corner_detection(strip, corners), -1);
    EXPECT_EQ(corners, frame_of(400, 9));
}

INSTANTIATE_TEST_SUITE_P(All, EveryMethod, ::testing::Range(0, 8), plain_method_name);

TEST(Engine, AMethodOutsideTheTableFindsNothingAndAnswersTheFrame) {
    for (const int method : {9, -1, 100}) {
        ProjectiveCorrectionCornerDetectionEnginee enginee(static_cast<EdgeRegistrationMethod>(method));
        ASSERT_NE(enginee.parameters(), nullptr);
        common::BasicImage page(small_photo().image());
        ControlPointCorners corners = marked();
        EXPECT_EQ(enginee.perform_corner_detection(page, corners), -1) << method;
        EXPECT_EQ(corners, frame_of(640, 480)) << method;
    }
}

TEST(Engine, HoldsTheRegistrationOfItsMethod) {
    using namespace geometric_test;
    EXPECT_FALSE(ProjectiveCorrectionCornerDetectionEnginee(EDGE_REGISTRATION_CORRECTOR).registration());
    EXPECT_EQ(ProjectiveCorrectionCornerDetectionEnginee(EDGE_REGISTRATION_CORRECTOR).parameters(), nullptr);
    for (const int method : {1, 2, 4, 5, 9}) {
        const ProjectiveCorrectionCornerDetectionEnginee enginee(static_cast<EdgeRegistrationMethod>(method));
        const auto* held = dynamic_cast<const BoundingEdgeRegistration*>(enginee.registration().get());
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(typeid(*held), typeid(BoundingEdgeRegistration));
        EXPECT_EQ(held->factory()->has_parts(), method != 9);
    }
    const ProjectiveCorrectionCornerDetectionEnginee combined(EDGE_REGISTRATION_COMBINED_HOUGH);
    const auto* both = dynamic_cast<const CombinedBoundingEdgeRegistration*>(combined.registration().get());
    ASSERT_NE(both, nullptr);
    ASSERT_EQ(both->factories().size(), 2u);
    EXPECT_EQ(typeid(*both->factories()[0]->edgeExtractor_), typeid(CannyEdgeExtractor));
    EXPECT_EQ(typeid(*both->factories()[1]->edgeExtractor_), typeid(OTSUEdgeExtractor));
    for (const auto& [method, chains] :
         {std::make_pair(6, OperationalBoundingEdgeRegistration::METHOD_BINARY_EDGE_LINE),
          std::make_pair(7, OperationalBoundingEdgeRegistration::METHOD_LINE)}) {
        const ProjectiveCorrectionCornerDetectionEnginee enginee(static_cast<EdgeRegistrationMethod>(method));
        const auto* held = dynamic_cast<const OperationalBoundingEdgeRegistration*>(enginee.registration().get());
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->method_, chains);
    }
}

TEST(Engine, CopiesShareTheRegistration) {
    ProjectiveCorrectionCornerDetectionEnginee enginee(geometric_test::EDGE_REGISTRATION_CANNY_HOUGH);
    const ProjectiveCorrectionCornerDetectionEnginee copy(enginee);
    enginee.parameters()->minimum_aoi_area = 0.75f;
    EXPECT_EQ(copy.registration(), enginee.registration());
    EXPECT_EQ(copy.registration()->para_.minimum_aoi_area, 0.75f);
}

// The checks of the held registration: each failing one answers its code with the corners
// that were found. The largest-dimension share is read by no search.
struct CheckCase {
    const char* name;
    float aoi_area = 0.05f;
    float angle = 45.0f;
    bool within = false;
    double largest_dimension = 0.1;
    int result;
};

class EngineChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(EngineChecks, AnswerTheFirstFailingCheckWithTheFoundCorners) {
    const CheckCase& c = GetParam();
    ProjectiveCorrectionCornerDetectionEnginee enginee(geometric_test::EDGE_REGISTRATION_CANNY_HOUGH);
    geometric_test::ProjectiveRegistrationPara& para = *enginee.parameters();
    para.minimum_aoi_area = c.aoi_area;
    para.minimum_quadrilateral_angle = c.angle;
    para.within_the_image = c.within;
    para.minimum_largest_dimension_percentage = c.largest_dimension;
    common::BasicImage page(small_photo().image());
    ControlPointCorners corners = marked();
    EXPECT_EQ(enginee.perform_corner_detection(page, corners), c.result);
    const auto& truth = small_photo().corners();
    EXPECT_LE(std::hypot(corners.x[0] - truth[0].x, corners.y[0] - truth[0].y), 0.01 * diagonal_of(small_photo()));
}

INSTANTIATE_TEST_SUITE_P(Checks, EngineChecks,
                         ::testing::Values(CheckCase{"Defaults", 0.05f, 45.0f, false, 0.1, 1},
                                           CheckCase{"AreaTooSmall", 0.6f, 45.0f, false, 0.1, -4},
                                           CheckCase{"AngleTooSmall", 0.05f, 88.0f, false, 0.1, -5},
                                           CheckCase{"WithinTheImage", 0.05f, 45.0f, true, 0.1, 1},
                                           CheckCase{"LargestDimensionReadByNoSearch", 0.05f, 45.0f, false, 0.99, 1}),
                         [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST(Engine, ACornerOutsideThePhotoFailsOnlyWhenCornersMustBeWithin) {
    photographed_page::Settings settings;
    settings.corners = {{{-12.0, 60.0}, {520.0, 40.0}, {560.0, 440.0}, {80.0, 430.0}}};
    const Photo cut(settings);
    for (const bool within : {false, true}) {
        ProjectiveCorrectionCornerDetectionEnginee enginee(geometric_test::EDGE_REGISTRATION_CANNY_HOUGH);
        enginee.parameters()->within_the_image = within;
        common::BasicImage page(cut.image());
        ControlPointCorners corners = marked();
        EXPECT_EQ(enginee.perform_corner_detection(page, corners), within ? -3 : 1);
        EXPECT_LT(corners.x[0], 0);
    }
}

TEST(Engine, AFourBytePageThrowsTheGreyConversionText) {
    for (const int method : {0, 1}) {
        ProjectiveCorrectionCornerDetectionEnginee enginee(static_cast<EdgeRegistrationMethod>(method));
        common::BasicImage page(120, 160, common::IMAGE_FOUR_BYTES);
        ControlPointCorners corners = marked();
        EXPECT_EQ(test_support::thrown_c_string([&] { enginee.perform_corner_detection(page, corners); }),
                  "BGRA to grey level conversion nog implemented yet in common")
            << method;
    }
}

}  // namespace
