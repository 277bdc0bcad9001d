// The corrector's whole road on synthetic photographed pages: light pages of text on darker,
// textured grounds, tilted up to 30 degrees, blurred, noisy, one with a corner cut by the
// frame, grey and colour, small and large enough to be down-sampled. The corners come back
// within 1 % of the page's diagonal, the corrected page has the size of the size rule and
// shows the clean page, and every result code of the run can be reached.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "api/ovelin.h"
#include "common/image/image.h"
#include "geometric/pagesides/edge_registration.h"
#include "geometric/pagesides/line_registration.h"
#include "hybrid/hybrid_registration.h"
#include "support/photographed_page.h"
#include "support/text_page.h"

namespace {

using photographed_page::Photo;
using photographed_page::Point;
using photographed_page::Settings;

// A host's copy of a photo, grey or colour.
struct HostPhoto {
    HostPhoto(const common::BasicImage& grey, bool colour) : width(grey.width()), height(grey.height()) {
        channels = colour ? 3 : 1;
        bytes.resize(static_cast<std::size_t>(width) * height * channels);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < channels; ++c)
                    bytes[(static_cast<std::size_t>(y) * width + x) * channels + c] =
                        static_cast<unsigned char>(grey.get_pixel(x, y));
    }
    ImageCApi record() { return ImageCApi{width, height, 300, 300, channels, 0, bytes.data()}; }
    int width, height, channels;
    std::vector<unsigned char> bytes;
};

struct Corrector {
    Corrector() : handle(corrector_create()) {}
    ~Corrector() { destroy_corrector(handle); }
    void* handle;
};

// The size rule written out: the mean of each pair of opposite sides, plus 1.5, truncated.
void size_by_rule(const ControlPointCorners& c, int& width, int& height) {
    auto side = [&](int a, int b) {
        const float dx = static_cast<float>(c.x[a] - c.x[b]), dy = static_cast<float>(c.y[a] - c.y[b]);
        return static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    };
    width = static_cast<int>(0.5 * side(2, 3) + 0.5 * side(0, 1) + 1.0 + 0.5);
    height = static_cast<int>(0.5 * side(1, 2) + 0.5 * side(0, 3) + 1.0 + 0.5);
}

// The least (or greatest) value of the image within reach pixels along both axes, per pixel:
// a square window, taken row-wise then column-wise.
std::vector<int> window_extreme(const common::Image& image, int reach, bool greatest) {
    const int w = image.width(), h = image.height();
    auto better = [greatest](int a, int b) { return greatest ? std::max(a, b) : std::min(a, b); };
    std::vector<int> rows(static_cast<std::size_t>(w) * h), out(rows.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int v = static_cast<int>(image.get_pixel(x, y));
            for (int d = std::max(0, x - reach); d <= std::min(w - 1, x + reach); ++d)
                v = better(v, static_cast<int>(image.get_pixel(d, y)));
            rows[static_cast<std::size_t>(y) * w + x] = v;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int v = rows[static_cast<std::size_t>(y) * w + x];
            for (int d = std::max(0, y - reach); d <= std::min(h - 1, y + reach); ++d)
                v = better(v, rows[static_cast<std::size_t>(d) * w + x]);
            out[static_cast<std::size_t>(y) * w + x] = v;
        }
    return out;
}

struct PageCase {
    const char* name;
    int width, height;
    double cx, cy, page_width, page_height, tilt, keystone;
    double blur;
    int noise;
    bool colour;
};

class CorrectorRoad : public ::testing::TestWithParam<PageCase> {};

TEST_P(CorrectorRoad, FindsTheCornersAndCorrectsThePage) {
    const PageCase& c = GetParam();
    Settings settings;
    settings.width = c.width;
    settings.height = c.height;
    settings.corners = photographed_page::tilted_corners(c.cx, c.cy, c.page_width, c.page_height, c.tilt, c.keystone);
    settings.blur_sigma = c.blur;
    settings.noise = c.noise;
    const Photo photo(settings);
    HostPhoto host(photo.image(), c.colour);
    ImageCApi record = host.record();

    Corrector corrector;
    ASSERT_EQ(run_projective_correction(corrector.handle, &record), 1);
    ControlPointCorners corners{};
    obtain_four_corners(corrector.handle, &corners);
    const double diagonal = std::hypot(c.page_width, c.page_height);
    for (int k = 0; k < 4; ++k) {
        const Point truth = photo.corners()[k];
        // A corner outside the frame is found where the page's sides meet, outside too.
        EXPECT_LE(std::hypot(corners.x[k] - truth.x, corners.y[k] - truth.y), 0.01 * diagonal)
            << "corner " << k << " at (" << corners.x[k] << ", " << corners.y[k] << "), truth (" << truth.x << ", "
            << truth.y << ")";
    }

    int32_t width = 0, height = 0;
    obtain_corrected_img_dimension(corrector.handle, &width, &height);
    // The rule on the corners as the host reads them, rounded: within a pixel of the size the
    // held corners give.
    int rule_width = 0, rule_height = 0;
    size_by_rule(corners, rule_width, rule_height);
    EXPECT_LE(std::abs(width - rule_width), 1);
    EXPECT_LE(std::abs(height - rule_height), 1);

    // The corrected page against the clean page at the same size: the page's frame filling
    // an upright photo, without blur or noise.
    std::vector<unsigned char> page(static_cast<std::size_t>(width) * height * host.channels);
    ImageCApi output{width, height, 0, 0, host.channels, 0, page.data()};
    obtain_corrected_image(corrector.handle, &output);
    Settings clean = settings;
    clean.width = width;
    clean.height = height;
    clean.corners = {{{0.0, 0.0}, {width - 1.0, 0.0}, {width - 1.0, height - 1.0}, {0.0, height - 1.0}}};
    clean.blur_sigma = 0.0;
    clean.noise = 0;
    const Photo reference(clean);
    // A corner off by up to 1 % moves the page by as much: a pixel matches when the clean page
    // comes within 80 levels of it somewhere within that distance (ink and paper stand 170
    // apart).
    const int reach = static_cast<int>(std::ceil(0.01 * std::hypot(width, height)));
    const std::vector<int> lowest = window_extreme(reference.image(), reach, false);
    const std::vector<int> highest = window_extreme(reference.image(), reach, true);
    int far = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int got = page[(static_cast<std::size_t>(y) * width + x) * host.channels];
            const std::size_t at = static_cast<std::size_t>(y) * width + x;
            far += got < lowest[at] - 80 || got > highest[at] + 80;
        }
    EXPECT_LT(far, width * height / 200) << far << " of " << width * height << " pixels far from the clean page";
}

INSTANTIATE_TEST_SUITE_P(
    Photos, CorrectorRoad,
    ::testing::Values(PageCase{"UprightGrey", 640, 480, 320, 240, 420, 380, 0, 0, 1.0, 5, false},
                      PageCase{"Tilted12Colour", 640, 480, 320, 240, 360, 400, 12, 0.1, 1.0, 5, true},
                      PageCase{"Tilted30", 800, 700, 400, 350, 380, 440, 30, 0.05, 1.0, 5, false},
                      PageCase{"BlurredAndNoisy", 640, 480, 320, 240, 400, 380, 8, 0.1, 2.0, 14, false},
                      PageCase{"CornerCutByTheFrame", 640, 480, 300, 250, 520, 420, 6, 0.05, 1.0, 5, false},
                      PageCase{"DownsampledColour", 2400, 1800, 1200, 900, 1300, 1500, 10, 0.1, 1.5, 6, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Result codes ---------------------------------------------------------------------

Photo plain_photo(int width = 640, int height = 480) {
    Settings settings;
    settings.width = width;
    settings.height = height;
    settings.corners = photographed_page::tilted_corners(width / 2.0, height / 2.0, width * 0.6, height * 0.7, 8, 0.1);
    return Photo(settings);
}

TEST(CorrectorRun, RefusesFourBytePagesWithZeroAndNoCameraDocumentWithThree) {
    std::vector<unsigned char> four(64 * 48 * 4, 128);
    ImageCApi bgra{64, 48, 300, 300, 4, 0, four.data()};
    Corrector corrector;
    EXPECT_EQ(run_projective_correction(corrector.handle, &bgra), 0);
    EXPECT_EQ(run_edge_searching(corrector.handle, &bgra), 0);

    std::vector<unsigned char> strip(10 * 71, 255);
    ImageCApi narrow{10, 71, 300, 300, 1, 0, strip.data()};
    Corrector second;
    EXPECT_EQ(run_projective_correction(second.handle, &narrow), 3);
    ControlPointCorners frame{};
    obtain_four_corners(second.handle, &frame);
    EXPECT_TRUE(frame.x[1] == 9 && frame.y[2] == 70 && frame.x[3] == 0);
    set_registration_method(second.handle, 0);
    EXPECT_EQ(run_projective_correction(second.handle, &narrow), 3);
}

TEST(CorrectorRun, SeedsTheFeatureStageOnlyAfterAnEdgeSearch) {
    const Photo photo = plain_photo();
    HostPhoto host(photo.image(), false);
    ImageCApi record = host.record();
    Corrector corrector;
    EXPECT_EQ(run_feature_searching(corrector.handle), 3);  // nothing to seed from
    // The page given with corners, still no edge search.
    const ControlPointCorners corners = {{100, 500, 500, 100}, {50, 50, 400, 400}};
    std::vector<unsigned char> out(401 * 351);
    ImageCApi output{401, 351, 0, 0, 1, 0, out.data()};
    obtain_corrected_image_given_corners(corrector.handle, &record, &corners, &output);
    EXPECT_EQ(run_feature_searching(corrector.handle), 3);
    // After the edge search, its second half runs.
    EXPECT_EQ(run_edge_searching(corrector.handle, &record), 1);
    EXPECT_EQ(run_feature_searching(corrector.handle), 1);
}

TEST(CorrectorRun, ValidatesWithTheHostsSettings) {
    const Photo photo = plain_photo();
    HostPhoto host(photo.image(), false);
    ImageCApi record = host.record();
    {
        Corrector corrector;
        set_minimum_aoi_area(corrector.handle, 0.9f);
        EXPECT_EQ(run_projective_correction(corrector.handle, &record), -4);
        set_corner_type(corrector.handle, 0);  // virtual corners: no validation
        EXPECT_EQ(run_projective_correction(corrector.handle, &record), 1);
    }
    {
        Corrector corrector;
        set_minimum_largest_dimension_percentage_threshold(corrector.handle, 0.95f);
        EXPECT_EQ(run_projective_correction(corrector.handle, &record), -6);
    }
    {
        Corrector corrector;
        set_registration_method(corrector.handle, 0);  // the edges alone
        EXPECT_EQ(run_projective_correction(corrector.handle, &record), 1);
    }
}

// The angle in degrees, modulo 180, between the line through a and b and the line through a
// and the point (x, y).
double angle_off_line(const Point& a, const Point& b, double x, double y) {
    const double side = std::atan2(b.y - a.y, b.x - a.x);
    const double towards = std::atan2(y - a.y, x - a.x);
    const double degrees = std::fmod(std::fabs(side - towards) * 180.0 / M_PI, 180.0);
    return std::min(degrees, 180.0 - degrees);
}

TEST(CorrectorRun, ReportsVanishingPointsInPhotoPixels) {
    // Rate 2: a vanishing point left in working-image pixels lies off the page's sides.
    const Photo photo = plain_photo(1600, 1200);
    HostPhoto host(photo.image(), false);
    ImageCApi record = host.record();
    Corrector corrector;
    ASSERT_EQ(run_projective_correction(corrector.handle, &record), 1);
    VanishingPointCApi points{};
    obtain_vanishing_point(corrector.handle, &points);
    // The page's sides converge both ways (tilt and keystone); each vanishing point lies on
    // the true sides it stands for, however far away.
    const auto& c = photo.corners();
    ASSERT_EQ(points.horizontal.found, 1);
    ASSERT_EQ(points.vertical.found, 1);
    EXPECT_EQ(points.horizontal.parallel, 0);
    EXPECT_EQ(points.vertical.parallel, 0);
    EXPECT_LT(angle_off_line(c[0], c[1], points.horizontal.x, points.horizontal.y), 1.0);
    EXPECT_LT(angle_off_line(c[3], c[2], points.horizontal.x, points.horizontal.y), 1.0);
    EXPECT_LT(angle_off_line(c[0], c[3], points.vertical.x, points.vertical.y), 1.0);
    EXPECT_LT(angle_off_line(c[1], c[2], points.vertical.x, points.vertical.y), 1.0);
}

TEST(CorrectorRun, SizesThePageOfAnUnvalidatedRunFromTheStagesCorners) {
    const Photo photo = plain_photo();
    HostPhoto host(photo.image(), false);
    ImageCApi record = host.record();
    Corrector corrector;
    set_corner_type(corrector.handle, 0);  // virtual corners: the run validates nothing
    ASSERT_EQ(run_projective_correction(corrector.handle, &record), 1);
    // Asked first, before any output fixed the corners.
    int32_t width = 0, height = 0;
    obtain_corrected_img_dimension(corrector.handle, &width, &height);
    ControlPointCorners corners{};
    obtain_four_corners(corrector.handle, &corners);
    int rule_width = 0, rule_height = 0;
    size_by_rule(corners, rule_width, rule_height);
    EXPECT_LE(std::abs(width - rule_width), 1);
    EXPECT_LE(std::abs(height - rule_height), 1);
    // The virtual corners of the page's vanishing points, not the photo's frame.
    const ControlPointCorners frame = {{0, 639, 639, 0}, {0, 0, 479, 479}};
    EXPECT_NE(std::memcmp(&corners, &frame, sizeof corners), 0);
}

const hybrid::HybridRegistration& object_of(const Corrector& corrector) {
    return *static_cast<const hybrid::HybridRegistration*>(corrector.handle);
}

// The corners and records of the stage, in photo pixels, as the host reads them.
void expect_photo_pixels_of(const Corrector& corrector, const geometric::ProjectiveRegistration& stage, int rate) {
    ControlPointCorners corners{};
    obtain_four_corners(corrector.handle, &corners);
    ASSERT_EQ(stage.corners_.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(corners.x[k], static_cast<int>(std::floor(stage.corners_[k].x * rate + 0.5f))) << k;
        EXPECT_EQ(corners.y[k], static_cast<int>(std::floor(stage.corners_[k].y * rate + 0.5f))) << k;
    }
    VanishingPointCApi points{};
    obtain_vanishing_point(corrector.handle, &points);
    EXPECT_EQ(points.horizontal.found, stage.currentVanishingPoints_.horizontal_.found_ ? 1 : 0);
    EXPECT_EQ(points.vertical.parallel, stage.currentVanishingPoints_.vertical_.parallel_ ? 1 : 0);
    EXPECT_EQ(points.horizontal.x, stage.currentVanishingPoints_.horizontal_.x_ * rate);
    EXPECT_EQ(points.vertical.y, stage.currentVanishingPoints_.vertical_.y_ * rate);
}

TEST(CorrectorStages, AreMadeOnceWithTheMethodOfTheFirstRun) {
    const Photo photo = plain_photo(1600, 1200);  // rate 2
    HostPhoto host(photo.image(), true);
    ImageCApi record = host.record();
    using Method = geometric_test::OperationalBoundingEdgeRegistration::Method;
    for (const auto& [mode, method] :
         {std::make_pair(1, Method::METHOD_BINARY_EDGE), std::make_pair(0, Method::METHOD_BINARY_EDGE_LINE)}) {
        SCOPED_TRACE(mode);
        Corrector corrector;
        set_registration_method(corrector.handle, mode);
        ASSERT_EQ(run_projective_correction(corrector.handle, &record), 1);
        const hybrid::HybridRegistration& object = object_of(corrector);
        const auto* stage = dynamic_cast<const geometric_test::LineRegistration*>(object.edge_stage());
        ASSERT_NE(stage, nullptr);
        EXPECT_EQ(stage->method_, method);
        ASSERT_EQ(object.downsampling_rate(), 2);
        const hybrid::FeatureRegistration* feature = object.feature_stage();
        if (mode == 1) {
            ASSERT_NE(feature, nullptr);
            // Above rate 1 the page analysis thresholds with k 0.1, unsmoothed.
            const geometric::SauvolaPara& sauvola = feature->featureRegistrationPara_.pageAnalysisPara_.sauvolaPara_;
            EXPECT_EQ(sauvola.k_, 0.1f);
            EXPECT_FALSE(sauvola.smoothing_);
            expect_photo_pixels_of(corrector, *feature, 2);
        } else {
            EXPECT_EQ(feature, nullptr);
            expect_photo_pixels_of(corrector, *stage, 2);
        }
        // Another mode later keeps the stage and its method.
        set_registration_method(corrector.handle, 1 - mode);
        run_projective_correction(corrector.handle, &record);
        EXPECT_EQ(object.edge_stage(), stage);
        EXPECT_EQ(stage->method_, method);
    }
}

TEST(CorrectorStages, AreTheFirstGenerationEdgeRegistrationForTypeZero) {
    const Photo photo = plain_photo();
    HostPhoto host(photo.image(), false);
    ImageCApi record = host.record();
    Corrector corrector;
    static_cast<hybrid::HybridRegistration*>(corrector.handle)->set_edge_registration_type(0);
    const int result = run_edge_searching(corrector.handle, &record);
    EXPECT_NE(result, 0);
    const geometric::ProjectiveRegistration* stage = object_of(corrector).edge_stage();
    EXPECT_NE(dynamic_cast<const hybrid::EdgeRegistration*>(stage), nullptr);
    EXPECT_EQ(dynamic_cast<const geometric_test::LineRegistration*>(stage), nullptr);
}

// ---- A page seen only through its text ------------------------------------------------------

// Twenty-six justified lines on a 1200 x 900 page, photographed from below its right side,
// paper and background equally bright: the page's sides cannot be seen, only its text.
struct TextOnlyPhoto {
    TextOnlyPhoto() { grey = text_page::TextPage(text_page::justified_text_layout(), to_photo, 1500, 1125).grey(); }
    const std::array<text_page::Point, 4> corners{text_page::Point{150, 110}, text_page::Point{1360, 160},
                                                  text_page::Point{1320, 1030}, text_page::Point{190, 1080}};
    const text_page::Homography to_photo = text_page::Homography::rectangle_to_quad(1200, 900, corners);
    common::BasicImage grey;
};

TEST(CorrectorRun, FindsAPageWhoseSidesCannotBeSeenThroughItsText) {
    const TextOnlyPhoto photo;
    HostPhoto host(photo.grey, false);
    ImageCApi record = host.record();
    const double diagonal = std::hypot(1200.0, 900.0);
    // The largest distance of a found corner from the page's true one, and the largest
    // angle between a found side and the true one.
    auto farthest = [&](int mode, int& result, double& turned) {
        Corrector corrector;
        set_registration_method(corrector.handle, mode);
        result = run_projective_correction(corrector.handle, &record);
        ControlPointCorners corners{};
        obtain_four_corners(corrector.handle, &corners);
        double most = 0.0;
        turned = 0.0;
        for (int k = 0; k < 4; ++k) {
            const text_page::Point& truth = photo.corners[k];
            const text_page::Point& next = photo.corners[(k + 1) % 4];
            most = std::max(most, std::hypot(corners.x[k] - truth.x, corners.y[k] - truth.y));
            const double found =
                std::atan2(corners.y[(k + 1) % 4] - corners.y[k], corners.x[(k + 1) % 4] - corners.x[k]);
            const double apart = std::fmod(std::fabs(found - std::atan2(next.y - truth.y, next.x - truth.x)), 2 * M_PI);
            turned = std::max(turned, std::min(apart, 2 * M_PI - apart) * 180.0 / M_PI);
        }
        if (mode == 1) {
            // The resolution the feature stage's analysis read from the text (rate 1).
            const hybrid::FeatureRegistration* feature = object_of(corrector).feature_stage();
            if (feature == nullptr || feature->pageAnalysis_ == nullptr) {
                ADD_FAILURE() << "no page analysis in the feature stage";
            } else {
                int32_t dpi = 0;
                estimate_spatial_resolution(corrector.handle, &record, &dpi);
                EXPECT_EQ(dpi, feature->pageAnalysis_->obtain_spatial_resolution());
            }
        }
        return most;
    };
    int hybrid_result = 0, edge_result = 0;
    double hybrid_turn = 0.0, edge_turn = 0.0;
    // The text lines give the page's sides and, within the margins the text leaves blank,
    // its corners; the edges alone leave the photo's frame.
    EXPECT_LT(farthest(1, hybrid_result, hybrid_turn), 0.06 * diagonal);
    EXPECT_EQ(hybrid_result, 1);
    EXPECT_LT(hybrid_turn, 1.0);
    EXPECT_GT(farthest(0, edge_result, edge_turn), 0.1 * diagonal);
    EXPECT_GT(edge_turn, 2.0);
}

TEST(CorrectorRun, CornersReadFromOneSearchFollowTheNextWhileTheHostsStay) {
    const TextOnlyPhoto photo;
    HostPhoto host(photo.grey, false);
    ImageCApi record = host.record();
    auto same = [](const ControlPointCorners& a, const ControlPointCorners& b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    };
    // The reference: both halves, the corners read once at the end.
    ControlPointCorners both{};
    {
        Corrector corrector;
        run_edge_searching(corrector.handle, &record);
        run_feature_searching(corrector.handle);
        obtain_four_corners(corrector.handle, &both);
    }
    Corrector corrector;
    run_edge_searching(corrector.handle, &record);
    ControlPointCorners edge_corners{};
    obtain_four_corners(corrector.handle, &edge_corners);
    ASSERT_FALSE(same(edge_corners, both));
    // Read from the edge search, they follow the text search.
    run_feature_searching(corrector.handle);
    ControlPointCorners read{};
    obtain_four_corners(corrector.handle, &read);
    EXPECT_TRUE(same(read, both));
    // Corners the host gave stay through both halves, until a whole run forgets them.
    const ControlPointCorners given = {{100, 500, 500, 100}, {50, 50, 400, 400}};
    reset_four_corners(corrector.handle, &given);
    run_edge_searching(corrector.handle, &record);
    run_feature_searching(corrector.handle);
    obtain_four_corners(corrector.handle, &read);
    EXPECT_TRUE(same(read, given));
    run_projective_correction(corrector.handle, &record);
    obtain_four_corners(corrector.handle, &read);
    EXPECT_FALSE(same(read, given));
}

TEST(CorrectorRun, ASecondPageReadsNothingOfTheFreedFirstOne) {
    Corrector corrector;
    auto first = std::make_unique<HostPhoto>(plain_photo().image(), true);
    ImageCApi first_record = first->record();
    ASSERT_EQ(run_projective_correction(corrector.handle, &first_record), 1);
    first.reset();  // the host frees the first page
    // A smaller grey page of one level: the stages rerun on the first page's working image,
    // while every full-size output samples the new page alone.
    std::vector<unsigned char> second(400 * 300, 200);
    ImageCApi second_record{400, 300, 300, 300, 1, 0, second.data()};
    const int result = run_projective_correction(corrector.handle, &second_record);
    EXPECT_TRUE(result == 1 || result == 3 || (result <= -3 && result >= -6)) << result;
    EXPECT_EQ(run_edge_searching(corrector.handle, &second_record), result);
    EXPECT_EQ(run_feature_searching(corrector.handle), result);
    int32_t width = 0, height = 0;
    obtain_corrected_img_dimension(corrector.handle, &width, &height);
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    std::vector<unsigned char> out(static_cast<std::size_t>(width) * height, 7);
    ImageCApi output{width, height, 0, 0, 1, 0, out.data()};
    obtain_corrected_image(corrector.handle, &output);
    // Within the rounding of the interpolation at the page's rim.
    const auto [least, most] = std::minmax_element(out.begin(), out.end());
    EXPECT_GE(*least, 198);
    EXPECT_LE(*most, 200);
    obtain_downsampled_corrected_img_dimension(corrector.handle, &width, &height);
    std::vector<unsigned char> small(static_cast<std::size_t>(width) * height);
    ImageCApi small_output{width, height, 0, 0, 1, 0, small.data()};
    obtain_downsampled_corrected_image(corrector.handle, &small_output);
    VanishingPointCApi points{};
    obtain_vanishing_point(corrector.handle, &points);
    int32_t dpi = 0;
    estimate_spatial_resolution(corrector.handle, &second_record, &dpi);
    EXPECT_GT(dpi, 0);
}

}  // namespace
