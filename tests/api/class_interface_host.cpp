// A C++ host of the class interface. Built in the tree as every host is, and by the test
// install_serves_a_host at -O0 against the installed library alone, beside a unit that
// includes every installed header: at -O0 nothing is inlined away, so every inline function
// and template member the host uses must find what it calls exported. It uses each exported
// class family once (construct, one call, destroy) and instantiates the public class
// templates whole.
#include <ovelin/api/image_c_api_transformer.h>
#include <ovelin/common/image/allocation_hooks.h>
#include <ovelin/common/image/geometricexception.h>
#include <ovelin/common/image/image.h>
#include <ovelin/common/image/image_operator.h>
#include <ovelin/common/image/random_generator.h>
#include <ovelin/common/imageutils/drawing.h>
#include <ovelin/common/text/unicode/character_classes.h>
#include <ovelin/common/text/utf8_conversion.h>
#include <ovelin/geometric/binarization/binarization_enginee.h>
#include <ovelin/geometric/binarization/image_matrix.h>
#include <ovelin/geometric/components/connected_component_calculator.h>
#include <ovelin/geometric/components/no_delete_pool_allocator.h>
#include <ovelin/geometric/components/runs_in_image.h>
#include <ovelin/geometric/components/stroke_run_arena.h>
#include <ovelin/geometric/correction/projective_correction.h>
#include <ovelin/geometric/filters/canny_edge_detector.h>
#include <ovelin/geometric/filters/image_integer_down_sampling.h>
#include <ovelin/geometric/lines/hough_transform.h>
#include <ovelin/geometric/morphology/geo_despeckle.h>
#include <ovelin/geometric/primitives/control_points.h>
#include <ovelin/geometric/primitives/geobox.h>
#include <ovelin/geometric/primitives/geocoordinate.h>
#include <ovelin/geometric/primitives/geoline_base_points.h>
#include <ovelin/geometric/primitives/line_intersection.h>
#include <ovelin/geometric/registration/geo_ransac_line.h>
#include <ovelin/geometric/registration/projective_matrix.h>
#include <ovelin/geometric/segments/image_object.h>
#include <ovelin/geometric/segments/line_segment_generator.h>
#include <ovelin/platform/process_queries.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

// The public class templates, every member instantiated in the host.
template class geometric::Geocoordinate<int>;
template class geometric::Geocoordinate<float>;
template class geometric::Geocoordinate<double>;
template class geometric::Geobox<int>;
template class geometric::GeolineBasePoints<float>;
template class geometric::GeolineBasePoints<double>;
template class geometric::ImageObject<unsigned char>;
template class geometric::ImageObject<double>;
template class geometric::Image<double>;
template class geometric::NoDeletePoolAllocator<geometric::BinaryConnectedComponent>;
template class geometric::StrokeRunAllocator<geometric::StrokeRun>;

namespace {

// Counts the failed checks of all groups and decides the exit status.
int failures = 0;

// Reports and carries on, so one run lists every failed check. Code after a check must therefore
// not rely on its having passed.
void expect(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "failed: %s\n", what);
    ++failures;
}

// A grey page, white with a dark square, and its binary form.
common::BasicImage grey_page() {
    // The constructor takes the height first, while set_pixel takes x first: this page is 64 wide
    // and 48 high.
    common::BasicImage grey(48, 64, common::IMAGE_GRAY);
    // The square covers columns 16 to 39 and rows 12 to 35, so it is 24 by 24. Checks further down
    // depend on these numbers.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) grey.set_pixel(x, y, x >= 16 && x < 40 && y >= 12 && y < 36 ? 10 : 245);
    return grey;
}

void image_model() {
    common::BasicImage grey = grey_page();
    expect(grey.get_pixel(20, 20) == 10, "BasicImage pixels");
    // With 576 pixels at 10 and 2496 at 245 the mean is about 201. The check only asks for more
    // than the darkest value.
    expect(geometric::ImageOperator::mean(grey) > 10.0f, "ImageOperator mean");
    ImageCApi record{};
    ovelin::ImageCApiTransformer::transform_image_to_c_api_image(grey, record);
    expect(record.width == 64 && record.height == 48, "ImageCApiTransformer");
    RandomGenerator digits(0, 9, 0);
    expect(digits.generate() == 0, "RandomGenerator");
    void* block = common::hooked_malloc(16);
    expect(block != nullptr, "hooked_malloc");
    common::hooked_free(block);
    // Caught through std::exception, which works only if the class derives publicly from it and
    // returns its text from what().
    try {
        throw geometric::Geometricexception("thrown by the host");
    } catch (const std::exception& e) {
        expect(std::string(e.what()) == "thrown by the host", "Geometricexception");
    }
}

void primitives() {
    geometric::Geobox<int> box;
    // Resetting to one point makes it both the minimum and the maximum corner, so the box spans
    // from (3,4) to (3,4).
    box.reset(geometric::Geocoordinate<int>(3, 4));
    expect(box.minX_ == 3 && box.maxY_ == 4, "Geobox");
    geometric::Geocoordinate<double> crossing;
    // The coefficients stand for a*x + b*y + c = 0, so the lines are x = 5 and y = 7. The crossing
    // is read only after the function has reported one.
    expect(geometric::calculate_line_intersection(geometric::GeolineBase(1, 0, -5), geometric::GeolineBase(0, 1, -7),
                                                  crossing) &&
               crossing.x == 5 && crossing.y == 7,
           "line intersection");
    // The struct holds the four x values and then the four y values, so the third point is (9,8).
    ControlPointCorners corners{{1, 9, 9, 1}, {2, 2, 8, 8}};
    std::vector<geometric::Geocoordinate<float>> points;
    geometric::ControlPointsTransformer<float>::transform(corners, points);
    expect(points.size() == 4 && points[2].x == 9.0f, "ControlPointsTransformer");
}

void filters_and_morphology() {
    common::BasicImage grey = grey_page(), edges, half, clean;
    geometric::CannyEdgeDetector::perform_edge_detect(20, 60, grey, edges);
    expect(edges.width() == 64, "CannyEdgeDetector");
    // Halving each side turns the width of 64 into 32.
    geometric::ImageIntegerDownSampling::DownSamplingN(grey, half, 2);
    expect(half.width() == 32, "ImageIntegerDownSampling");
    common::BasicImage binary = grey_page();
    // Works in place, so the page is built anew instead of reusing grey. The threshold lies
    // between the two grey values, 10 and 245, and separates the square cleanly from the
    // background.
    binary.threshold_to_binary(128);
    geometric::GeoDespeckle::removeIsolatedPixel(binary, clean);
    expect(clean.height() == 48, "GeoDespeckle");
}

void components_and_binarization() {
    common::BasicImage grey = grey_page(), otsu;
    // The constructor takes the source and the result image by address, so both must outlive the
    // engine. The result is checked only after the separate run call.
    geometric::BinarizationEnginee engine(&grey, &otsu, OTSU_BINARIZATION);
    engine.perfomr_binarization();
    expect(otsu.image_type() == common::IMAGE_BINARY && otsu.width() == 64, "BinarizationEnginee");
    common::BasicImage binary = grey_page();
    binary.threshold_to_binary(128);
    geometric::ConnectedComponentCalculator calculator;
    calculator.formulate_connected_components(binary);
    // The dark square is the single component, which shows that the values below the threshold
    // became black.
    expect(calculator.size() == 1, "ConnectedComponentCalculator");
    std::vector<int> heights, widths;
    calculator.calculate_blob_dimensions(binary, heights, widths);
    // Both sides are 24: 36 - 12 for the height and 40 - 16 for the width.
    expect(heights.size() == 1 && heights[0] == 24 && widths[0] == 24, "blob dimensions");
    geometric::RunsInImage runs(binary);
    // There is one entry for each of the 48 rows. Row 12 is the first that crosses the square, so
    // it has exactly one run.
    expect(runs.size() == 48 && runs[12].size() == 1, "RunsInImage");
}

void segments_and_lines() {
    common::BasicImage grey = grey_page();
    geometric::LineSegmentGenerator detector;
    std::vector<geometric::LineSegmentRect> segments;
    // Here the width comes first, the opposite of the BasicImage constructor; swapping the two
    // would read the pixels with the wrong row length.
    detector.generate_line_segments(geometric::ImageObject<unsigned char>(64, 48, grey.data()), segments);
    // Each side of the square should give at least one segment; more are accepted.
    expect(segments.size() >= 4, "LineSegmentGenerator");
    std::vector<int> xs, ys;
    for (int i = 0; i < 40; ++i) {
        // Each step adds one point to each of four lines: y = 2, y = 45, x = 2 and x = 61. The two
        // lists pair up by index, so both inserts must keep the same order. After 40 steps there
        // are 160 points.
        xs.insert(xs.end(), {4 + i, 4 + i, 2, 61});
        ys.insert(ys.end(), {2, 45, 4 + i, 4 + i});
    }
    geometric::HoughTransform hough(64, 48);
    std::vector<geometric::BoundingLine> lines, candidates;
    bool horizontal = false;
    hough.get_bounding_lines(xs, ys, lines, candidates, horizontal);
    // The lines may end up in either list, so one that is not empty is enough.
    expect(!lines.empty() || !candidates.empty(), "HoughTransform");
}

void registration_and_correction() {
    std::vector<geometric::Geocoordinate<double>> points;
    // The points lie exactly on y = 2x + 1, so with a tolerance of 0.5 all 20 must be inliers.
    for (int i = 0; i < 20; ++i) points.emplace_back(i, 2.0 * i + 1);
    geometric::GeoRansacLine line;
    // The tolerance and the probability must be set before the fit, which uses them.
    line.ransac_.delta_ = 0.5;
    line.ransac_.probability_ = 0.99;
    std::vector<int> inliers;
    expect(line.perform_ransac_fitting(points, inliers) && inliers.size() == 20, "GeoRansacLine");
    geometric::ProjectiveMatrix matrix;
    matrix.set_unit_matrix();
    // The unit matrix maps the line x = 5 onto itself, and an upright line has an angle of 90
    // degrees.
    expect(matrix.calculate_mapped_line_angle(geometric::GeolineBase(1, 0, -5)) == 90.0, "ProjectiveMatrix");
    common::BasicImage page = grey_page(), corrected;
    geometric::ProjectiveCorrection correction(&page, &corrected);
    // The corners go round the page from top left through top right and bottom right to bottom
    // left, and must be set before the correction runs.
    correction.set_control_points({{10, 8}, {50, 8}, {50, 40}, {10, 40}});
    expect(correction.run_correction() && corrected.width() > 0, "ProjectiveCorrection");
}

void toolkits() {
    common::BasicImage grey = grey_page();
    // The line runs along the top row, which is white, so a 0 at x = 30 can only come from the
    // drawing.
    const double from[2] = {0, 0}, to[2] = {63, 0};
    common::draw_line(grey, from, to, 0);
    expect(grey.get_pixel(30, 0) == 0, "draw_line");
    // The two bytes carry the bits 0x03 and 0x29, and (0x03 << 6) + 0x29 is 0xE9, a single UTF-16
    // unit.
    expect(common::decode_utf8("\xc3\xa9") == u"\u00e9", "decode_utf8");
    expect(common::is_ascii_digit(u'7'), "character classes");
    // host_name answers a failure with an empty string, so this check needs a machine that has a
    // name.
    expect(!platform::host_name().empty(), "host_name");
}

}  // namespace

// Each group builds its own pages and shares only the failure count, so the groups can run in any
// order.
int main() {
    image_model();
    primitives();
    filters_and_morphology();
    components_and_binarization();
    segments_and_lines();
    registration_and_correction();
    toolkits();
    return failures == 0 ? 0 : 1;
}
