// Fuzz target for the Hough transform of page sides, the bounding-line arrays of the side
// searches and the sizing of images, with random but valid inputs.
//
// Each input drives one of three runs:
// - a page outline among noise points, given to the Hough transform once as it is and once
//   with points outside the image mixed in, which must change nothing;
// - a sequence of operations on a boundary array (sides through any int32 points or from bare
//   lines, whose end points may saturate), after each of which every candidate set must keep
//   its four vertices and its score;
// - images made, reset, converted and warped at any size, with allocations above a megabyte
//   refused: a size the image class cannot hold must end in its allocation text.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include <boost/make_shared.hpp>

#include "common/image/allocation_hooks.h"
#include "common/image/image.h"
#include "fuzz_input.h"
#include "geometric/correction/projective_correction.h"
#include "geometric/lines/bounding_line_array_wrapper.h"
#include "geometric/lines/hough_transform.h"
#include "geometric/primitives/geoline_base_points.h"
#include "geometric/primitives/point_bounding_line.h"

namespace {

using geometric::Geocoordinate;

// Prints what was violated and ends the process by abort, which libFuzzer records as a crash
// together with the input that led to it. It does not return, so code after a check may rely on
// the checked condition.
void fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

// ---- Hough transform --------------------------------------------------------------------

struct Points {
    // Entry i of xs and entry i of ys form one point, so both must keep the same length and be
    // changed at the same index.
    std::vector<int> xs, ys;
    void add(int x, int y) {
        xs.push_back(x);
        ys.push_back(y);
    }
    // Draws the line with one point per pixel of its longer axis, both ends included, so that it
    // has no gaps. From (0,0) to (4,2) there are 4 steps, t grows by 0.25, and halves round away
    // from zero: (0,0), (1,1), (2,1), (3,2), (4,2).
    void segment(int x1, int y1, int x2, int y2) {
        const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
        for (int i = 0; i <= steps; ++i) {
            // When both ends coincide there are no steps; t is then 0, which avoids 0/0 and adds
            // the single point once.
            const double t = steps == 0 ? 0.0 : static_cast<double>(i) / steps;
            add(static_cast<int>(std::lround(x1 + (x2 - x1) * t)), static_cast<int>(std::lround(y1 + (y2 - y1) * t)));
        }
    }
};

// Returns a coordinate below 0 or at least size: just beyond either edge, next to the ends of the
// int range, or anywhere else. The value size itself can occur, which is the first one past the
// last column or row.
int coordinate_outside(fuzz::FuzzInput& in, int size) {
    switch (in.between(0, 3)) {
        case 0: return -in.between(1, 1000);
        case 1: return size + in.between(0, 1000);
        case 2: return in.flag() ? INT_MAX - in.between(0, 3) : INT_MIN + in.between(0, 3);
        default: {
            const int any = static_cast<int>(in.u32());
            // A draw that falls inside the image is mirrored to the negative side: 0 becomes -1
            // and 5 becomes -6. The result is thus outside for every draw, and no second draw is
            // needed.
            return any >= 0 && any < size ? -1 - any : any;
        }
    }
}

// Two lists agree only if they hold equal lines in the same order.
bool same_lines(const std::vector<geometric::BoundingLine>& p, const std::vector<geometric::BoundingLine>& q) {
    if (p.size() != q.size()) return false;
    for (std::size_t k = 0; k < p.size(); ++k) {
        // The coefficients are compared by their bytes, not by ==, so even a difference in the
        // last bit or in the sign of a zero counts, while a NaN matches a NaN of the same bits.
        if (p[k].position_ != q[k].position_ || p[k].segmentLength_ != q[k].segmentLength_ ||
            p[k].continuous_ != q[k].continuous_ || std::memcmp(&p[k].line_.a, &q[k].line_.a, sizeof(double)) != 0 ||
            std::memcmp(&p[k].line_.b, &q[k].line_.b, sizeof(double)) != 0 ||
            std::memcmp(&p[k].line_.c, &q[k].line_.c, sizeof(double)) != 0 ||
            !(p[k].firstEndPoint_ == q[k].firstEndPoint_) || !(p[k].secondEndPoint_ == q[k].secondEndPoint_))
            return false;
    }
    return true;
}

// Both calls go to the same transform object, so anything kept from the first call that altered
// the second would also show up as a difference.
void run_hough(fuzz::FuzzInput& in) {
    const int width = in.between(1, 64);
    const int height = in.between(1, 64);
    geometric::HoughTransformPara para;
    const float steps[] = {1.0f, 2.0f, 3.0f, 4.0f};
    para.angle_step = steps[in.between(0, 3)];
    para.smoothing = in.flag() ? 1 : 0;
    geometric::HoughTransform hough(width, height, para);

    Points page;
    int corners[4][2];
    for (auto& corner : corners) {
        corner[0] = in.between(0, width - 1);
        corner[1] = in.between(0, height - 1);
    }
    // Side k runs from corner k to corner k + 1, and the modulo closes the outline from corner 3
    // back to corner 0. The corners are drawn freely, so sides may cross or shrink to a point.
    for (int k = 0; k < 4; ++k) {
        if (in.between(0, 7) == 0) continue;  // a missing side
        page.segment(corners[k][0], corners[k][1], corners[(k + 1) % 4][0], corners[(k + 1) % 4][1]);
    }
    const int noise = in.between(0, 30);
    for (int i = 0; i < noise; ++i) page.add(in.between(0, width - 1), in.between(0, height - 1));

    // The strays are only inserted into this copy, so the points inside the image keep their
    // number and their relative order. The two results can therefore be compared exactly.
    Points mixed = page;
    const int strays = in.between(1, 8);
    for (int i = 0; i < strays; ++i) {
        const bool outside_x = in.flag();
        const int x = outside_x ? coordinate_outside(in, width) : in.between(0, width - 1);
        // At least one coordinate of a stray must be outside, or it would be a real point and
        // could rightly change the result. If x is inside, y is forced outside; if x is outside, y
        // may be either.
        const int y = !outside_x || in.flag() ? coordinate_outside(in, height) : in.between(0, height - 1);
        // The position is drawn once, before either insertion, and used for both lists so that the
        // pairs stay aligned. It may equal the size, which appends. The page can be empty when all
        // four sides were skipped and no noise was drawn.
        const std::size_t at =
            mixed.xs.empty() ? 0 : static_cast<std::size_t>(in.between(0, static_cast<int>(mixed.xs.size())));
        mixed.xs.insert(mixed.xs.begin() + static_cast<std::ptrdiff_t>(at), x);
        mixed.ys.insert(mixed.ys.begin() + static_cast<std::ptrdiff_t>(at), y);
    }

    std::vector<geometric::BoundingLine> lines, candidates, mixed_lines, mixed_candidates;
    bool horizontal = false, mixed_horizontal = false;
    const bool found = hough.get_bounding_lines(page.xs, page.ys, lines, candidates, horizontal);
    const bool mixed_found =
        hough.get_bounding_lines(mixed.xs, mixed.ys, mixed_lines, mixed_candidates, mixed_horizontal);
    if (found != mixed_found || horizontal != mixed_horizontal || !same_lines(lines, mixed_lines) ||
        !same_lines(candidates, mixed_candidates))
        fail("points outside the image changed the Hough sides");
}

// ---- Boundary arrays --------------------------------------------------------------------

int any_coordinate(fuzz::FuzzInput& in, int size) {
    // Four of the six choices stay within 20 pixels of the image, so that plausible sides remain
    // common; the others cover the whole int range and its two ends.
    switch (in.between(0, 5)) {
        case 0: return static_cast<int>(in.u32());
        case 1: return in.flag() ? INT_MAX : INT_MIN;
        default: return in.between(-20, size + 20);
    }
}

// A coefficient of one of many magnitudes, down to those whose crossings with the image
// rows or columns saturate.
double coefficient(fuzz::FuzzInput& in) {
    // Exact zeros get their own choice, since lines parallel to an axis, or with a and b both
    // zero, would hardly arise from the scaled mantissa. Other values are a mantissa from -1 to 1
    // times a power of ten from -13 to 4.
    if (in.between(0, 4) == 0) return 0.0;
    const double mantissa = in.between(-1000000, 1000000) / 1e6;
    return mantissa * std::pow(10.0, in.between(-13, 4));
}

geometric_test::BoundingLine make_side(fuzz::FuzzInput& in, int width, int height) {
    // Positions 0 to 3 are the ones that match the first four slots of the array; -1 is drawn as
    // well, so sides with none of these positions are also passed in.
    const auto position = static_cast<geometric::BoundingLinePosition>(in.between(-1, 3));
    const auto type = static_cast<geometric::BoundingLineType>(in.between(0, 3));
    if (in.flag()) {
        geometric::GeolineBasePoints<int> line;
        line.use_two_points(Geocoordinate<int>(any_coordinate(in, width), any_coordinate(in, height)),
                            Geocoordinate<int>(any_coordinate(in, width), any_coordinate(in, height)));
        return geometric_test::BoundingLine(position, line, type);
    }
    const double a = coefficient(in), b = coefficient(in);
    // The offset is scaled by the longer image side, so that coefficients of like magnitude put
    // the line at a distance comparable with the image.
    const double c = coefficient(in) * std::max(width, height);
    return geometric_test::BoundingLine(geometric::GeolineBase(a, b, c), position, width, height, type);
}

// The invariant is one vertex per side and one score per four sides: 8 sides need 8 vertices and 2
// scores. At least one set must be present, even after a clear, because later steps index the
// first four sides directly.
void check_sets(const geometric_test::BoundingLineArrayWrapper& array) {
    const std::size_t sides = array.boundaries_.size();
    if (sides < 4 || sides % 4 != 0) fail("the sides are not whole sets of four");
    if (array.vertices_.size() != sides) fail("a candidate set lost its vertices");
    if (array.scores_.size() != sides / 4) fail("a candidate set lost its score");
}

void run_boundary_array(fuzz::FuzzInput& in) {
    const int width = in.between(8, 160);
    const int height = in.between(8, 160);
    common::BasicImage page(height, width, common::IMAGE_GRAY);
    const int left = in.between(0, width - 1), top = in.between(0, height - 1);
    // Right and bottom are drawn from left and top upwards, so the bright rectangle has at least
    // one pixel; both of its ends are included.
    const int right = in.between(left, width - 1);
    const int bottom = in.between(top, height - 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) page.row(y)[x] = x >= left && x <= right && y >= top && y <= bottom ? 200 : 30;

    geometric_test::BoundingLineArrayWrapper array(width, height, page);
    const int operations = in.between(1, 48);
    // The loop also stops when the input is used up, so a short input does not go on with
    // operations it no longer determines.
    for (int step = 0; step < operations && !in.empty(); ++step) {
        switch (in.between(0, 16)) {
            case 0:
            case 1: {
                geometric_test::BoundingLine side = make_side(in, width, height);
                array.update_boundary(side);
                break;
            }
            case 2: {
                geometric_test::BoundingLine side = make_side(in, width, height);
                array.update_with_potential_boundary(side, in.flag());
                break;
            }
            case 3: {
                const int k = in.between(0, 3);
                geometric_test::BoundingLine side = make_side(in, width, height);
                // The side is written straight into its slot, so its position is first made to
                // agree with the index. Vertices and scores are left as they were, which lets
                // later operations meet values that belong to the replaced side.
                side.position_ = static_cast<geometric::BoundingLinePosition>(k);
                array.boundaries_[static_cast<std::size_t>(k)] = side;
                break;
            }
            case 4: array.update_with_three_available_boundaries(); break;
            case 5:
                // This step and the combining one are skipped from 64 sides on, which bounds the
                // growth, and so the time, of a long sequence.
                if (array.boundaries_.size() < 64) array.keep_as_candidate_boundaries();
                break;
            case 6: array.select_prominent_four_boundaries(); break;
            case 7:
                if (in.flag()) {
                    // The earlier array is held by a shared pointer, so it outlives this block for
                    // as long as the current array refers to it. When the flag is not set, a
                    // previous array from an earlier step stays in use.
                    auto previous = boost::make_shared<geometric_test::BoundingLineArrayWrapper>(width, height, page);
                    for (int k = 0; k < 4; ++k) {
                        if (!in.flag()) continue;
                        geometric_test::BoundingLine side = make_side(in, width, height);
                        side.position_ = static_cast<geometric::BoundingLinePosition>(k);
                        previous->boundaries_[static_cast<std::size_t>(k)] = side;
                    }
                    previous->scores_[0] = in.between(0, 1000) / 10.0;
                    array.previousWrapper_ = previous;
                }
                if (array.boundaries_.size() < 64) array.combine_multiple_candidate_boundaries();
                break;
            case 8: {
                std::vector<int> starts;
                // The query fills starts, and the replacement takes that same list, so it runs
                // only after the query has answered true.
                if (array.is_small_polygon_candiate_boundary_available(starts))
                    array.replace_with_small_polygon_candiate_boundary(starts);
                break;
            }
            case 9: array.remove_if_boundary_near_image_edge(in.between(-10, 40)); break;
            case 10: array.is_four_boundaries_ready(in.flag(), in.flag()); break;
            case 11: array.is_cross_boundaries_ready(); break;
            case 12: array.is_single_boundary_ready(); break;
            case 13: array.calculate_vertex(); break;
            case 14: array.examine_gray_disparity(in.flag()); break;
            case 15: array.clear_current_boundaries(); break;
            default: array.clear(); break;
        }
        check_sets(array);
    }
    // These results are not compared with anything; the calls only have to cope with whatever
    // state the sequence left behind.
    geometric::VanishingPointHorVerInfo info;
    array.obtain_vanishing_points(info);
    geometric::Geobox<int> box;
    array.obtain_bounding_box(box);
}

// ---- Image sizes ------------------------------------------------------------------------

constexpr std::size_t kLargestAllocation = std::size_t{1} << 20;

// Exactly 1048576 bytes still pass to the fallback; one byte more gets a null pointer, as from a
// malloc that has run out of memory.
void* refuse_large(std::size_t size, common::MallocFunction fallback) {
    return size > kLargestAllocation ? nullptr : fallback(size);
}

// Allocations above kLargestAllocation fail while it lives.
class SmallAllocations {
public:
    // The hook found here is put back by the destructor, also when an exception leaves the scope.
    // Copying is deleted because a second destructor would set the hook again at another time.
    SmallAllocations() : previous_(common::get_malloc_hook()) { common::set_malloc_hook(&refuse_large); }
    ~SmallAllocations() { common::set_malloc_hook(previous_); }
    SmallAllocations(const SmallAllocations&) = delete;
    SmallAllocations& operator=(const SmallAllocations&) = delete;

private:
    common::MallocHook previous_;
};

int any_size(fuzz::FuzzInput& in) {
    switch (in.between(0, 3)) {
        case 0: return in.between(0, 64);
        case 1: return in.between(0, INT_MAX);
        // These sizes lie just below INT_MAX divided by a small number, where a product with bytes
        // per pixel or a few rows comes close to overflow. For example, INT_MAX / 3 is 715827882,
        // and three bytes for each give 2147483646, one below INT_MAX.
        case 2: return INT_MAX / in.between(1, 8) - in.between(0, 8);
        default: return in.between(0, 4096);
    }
}

common::ImageType any_type(fuzz::FuzzInput& in) { return static_cast<common::ImageType>(in.between(0, 5)); }

// The image class reports what it cannot hold by its plain allocation texts.
bool is_allocation_text(const char* message) { return std::strstr(message, "could not allocate enough memory"); }

void run_image_sizes(fuzz::FuzzInput& in) {
    // Declared outside both try blocks, so the limit holds for the images as well as for the warp.
    const SmallAllocations small;
    try {
        const int height = any_size(in), width = any_size(in);
        const common::ImageType type = any_type(in);
        common::BasicImage image(height, width, type);
        if (image.data() != nullptr && image.size_in_bytes() > kLargestAllocation)
            fail("an allocation was not refused");
        const int stride = image.bytes_per_line();
        // The sign is tested first, since a negative stride would turn into a huge unsigned
        // number. The product is taken in 64 bits, because 32 bits could wrap and agree by
        // accident.
        if (stride < 0 ||
            static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(height) != image.size_in_bytes())
            fail("the buffer does not hold the rows");
        // Starts from an image that already has a buffer, so the reset must replace one, possibly
        // by a size that is refused.
        common::BasicImage reset(2, 2, common::IMAGE_GRAY);
        reset.reset(any_size(in), any_size(in), any_type(in));
        // Rows without pixels still cost a step each: the copies and conversions are kept to
        // images of a million rows and pixels at most.
        if (static_cast<std::int64_t>(height) * std::max(width, 1) <= (std::int64_t{1} << 20)) {
            const common::BasicImage copy(image);
            common::BasicImage assigned;
            assigned.assign(copy);
            common::BasicImage converted;
            if (type == common::IMAGE_RGB) converted.assign_gray_from_rgb(image);
            if (type == common::IMAGE_GRAY) converted.assign_rgb_from_gray(image);
            if (type == common::IMAGE_BINARY) converted.assign_gray_from_binary(image);
        }
    } catch (const char* message) {
        if (!is_allocation_text(message)) fail("an image failed with another text");
    } catch (const std::bad_alloc&) {}

    // A warp of a small page onto corners of any size, into an output it owns.
    try {
        const common::ImageType type = in.flag() ? common::IMAGE_RGB : common::IMAGE_GRAY;
        common::BasicImage input(in.between(1, 32), in.between(1, 32), type);
        common::BasicImage output;
        geometric::ProjectiveCorrection correction(&input, &output);
        std::vector<Geocoordinate<float>> corners(4);
        // The scale runs from 1 to 1e10, so corners range from within one pixel of the origin to
        // far beyond what an int can hold.
        const float scale = std::pow(10.0f, static_cast<float>(in.between(0, 10)));
        for (auto& corner : corners) {
            corner.x = static_cast<float>(in.between(-1000000, 1000000)) / 1e6f * scale;
            corner.y = static_cast<float>(in.between(-1000000, 1000000)) / 1e6f * scale;
        }
        correction.set_control_points(corners);
        // Pages that fit are warped only when small; the large ones are what is refused.
        int width = 0, height = 0;
        correction.obtain_output_img_dimension(width, height);
        // Computed in double because the int product could overflow: 100000 by 100000 already
        // gives 1e10.
        const double bytes = static_cast<double>(width) * height * (type == common::IMAGE_RGB ? 3 : 1);
        // A grey page of 128 by 128 is 16384 bytes and is still warped; the same size in RGB is
        // 49152 bytes and is skipped to save time. Above the allocation limit the run is made
        // again, to see the refusal.
        if (bytes <= 16384.0 || bytes > static_cast<double>(kLargestAllocation)) correction.run_correction();
    } catch (const char* message) {
        if (!is_allocation_text(message)) fail("a warp failed with another text");
    } catch (const std::bad_alloc&) {}
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    // The first draw selects the run, and the rest of the input belongs to it. Changing the order
    // or the ranges of the draws gives stored inputs another meaning.
    switch (in.between(0, 2)) {
        case 0: run_hough(in); break;
        case 1: run_boundary_array(in); break;
        default: run_image_sizes(in); break;
    }
    return 0;
}
