// ConnectedComponentCalculator: labels the connected foreground areas (blobs) of a binary or
// grey page in one pass over its runs, and answers blob queries.
//
// Used by the blob calculator functions, the page analyses, the Hough transform and the
// large-blob boundary estimation. A blob is a chain of BinaryConnectedComponent elements kept
// in a pool where they never move; queries visit the chains' heads in pool order, which is the
// blobs' order everywhere (label numbers, list positions). Queries that take a page formulate
// it only while the calculator has formulated nothing; otherwise they answer for the page it
// holds. One calculator serves one page at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "api/ovelin_export.h"
#include "common/image/image.h"
#include "common/image/kernel_path.h"
#include "geometric/components/binary_connected_component.h"
#include "geometric/components/no_delete_pool_allocator.h"
#include "geometric/components/runs_in_image.h"
#include "geometric/components/stroke_run_arena.h"
#include "geometric/components/text_blob.h"
#include "geometric/primitives/geobox.h"
#include "geometric/primitives/geocoordinate.h"

namespace geometric {

// Visits the heads of a pool's chains (the blobs) in pool order.
class OVELIN_API BinaryConnectedComponentIterator {
public:
    using PoolIterator = NoDeletePoolAllocatorIterator<BinaryConnectedComponent>;

    BinaryConnectedComponentIterator() = default;
    // At position as it is (the caller places it on a head or the end).
    explicit BinaryConnectedComponentIterator(const PoolIterator& position) : position_(position) {}

    BinaryConnectedComponentIterator& operator++() {
        do {
            ++position_;
        } while (!position_.is_end() && !position_->is_top_level());
        return *this;
    }
    BinaryConnectedComponent& operator*() const { return *position_; }
    BinaryConnectedComponent* operator->() const { return &*position_; }
    bool is_end() const { return position_.is_end(); }
    bool operator==(const BinaryConnectedComponentIterator& other) const { return position_ == other.position_; }
    bool operator!=(const BinaryConnectedComponentIterator& other) const { return position_ != other.position_; }

private:
    PoolIterator position_;
};

class OVELIN_API ConnectedComponentCalculator {
public:
    // Keep the page's runs and record each element's runs (needed by every query that reads
    // pixels: drawing, coordinates, contours, label image, top points).
    std::uint8_t keep_runs;
    // 1: pixels touching at a corner are connected; 0: only pixels sharing a side.
    std::uint8_t eight_neighbourhood;

    ConnectedComponentCalculator();
    ~ConnectedComponentCalculator();
    // The chains link into the calculator's own pool, so a calculator is not copied.
    ConnectedComponentCalculator(const ConnectedComponentCalculator&) = delete;
    ConnectedComponentCalculator& operator=(const ConnectedComponentCalculator&) = delete;

    // Labels the page (binary bits, or grey bytes other than 255). A calculator that already
    // holds a page drops its blobs and runs first, so every formulation answers as a fresh
    // calculator would. Throws Geometricexception for a page with rows that is neither binary
    // nor grey, leaving the calculator as it was. When memory runs out part way, std::bad_alloc
    // leaves the calculator holding no blobs, as after an empty page. With kept runs, the
    // fastest path writes each run straight to its place in its element's list; the plain path
    // appends them row by row; both make the same lists.
    void formulate_connected_components(const common::Image& page,
                                        common::KernelPath path = common::KernelPath::fastest);

    BinaryConnectedComponentIterator begin();
    BinaryConnectedComponentIterator end();
    // Number of blobs, counted by iterating.
    int size();
    // True when nothing has been labelled (no element at all).
    bool isemptyblob() const;

    // Append per blob, in order, its box height (maxY_ - minY_ + 1) and width.
    void calculate_blob_dimensions(const common::Image& page, std::vector<int>& heights, std::vector<int>& widths);
    void calculate_blob_heights(const common::Image& page, std::vector<int>& heights);
    void calculate_blob_widths(const common::Image& page, std::vector<int>& widths);
    // Appends one TextBlob (box, pixel count, head component) per blob, in pool order. The
    // blobs borrow their components from this calculator.
    void calculate_feature_blobs(const common::Image& page, std::list<TextBlob>& blobs);

    // labels becomes a (width + 2 border) x (height + 2 border) grid of the page's size, all 0
    // but the pixels of blob k (numbered 1, 2, ... in order), shifted by border, which hold k.
    // Pixels falling outside the grid (a smaller page than the one formulated, a negative
    // border) are left out.
    void calculate_label_image(const common::Image& page, std::vector<int>& labels, int border);

    // The blob with the largest box area ((maxY_ - minY_ + 1) x (maxX_ - minX_ + 1)), the first
    // of equal ones: box receives its box, the result is the area. Without blobs: 0, box kept.
    int calculate_largest_blob_bounding_box(Geobox<int>& box);
    // Labels the point set (xs[i], ys[i]) on this calculator and takes its group with the most
    // points, the first of equal ones: box receives its box, out_xs and out_ys its points
    // (appended), the result is its point count. An empty set gives 0 with nothing changed.
    // The points are labelled on an image of their box: a box wider or higher than an int32
    // throws Geometricexception("the points span more than an image holds"), one whose pixels
    // cannot be allocated the image class's text. Throws Geometricexception("the point lists
    // differ in length").
    int calculate_largest_blob_bounding_box(const std::vector<int>& xs, const std::vector<int>& ys, Geobox<int>& box,
                                            std::vector<int>& out_xs, std::vector<int>& out_ys);

    // Draws the blobs at the given positions of the blob order into binary (not reset first).
    // Positions are taken in ascending order, once each; those without a blob are ignored.
    void create_images_formulated_with_selected_blobs(std::vector<int> indices, common::BasicImage& binary);

    // Appends every blob's contour (get_boundary with keep_all), blob after blob, no separator.
    void obtain_blob_contours_one_by_one(const common::Image& page, std::vector<Geocoordinate<int>>& points);
    // Appends every blob's top point.
    void obtain_blob_top_points(const common::Image& page, std::vector<Geocoordinate<int>>& points);
    // The runs of the formulated page (null when runs are not kept); they live while the
    // calculator holds the page.
    boost::shared_ptr<RunsInImage> obtain_runs_in_image(const common::Image& page);

private:
    // Formulates page when nothing has been formulated yet.
    void formulate_if_needed(const common::Image& page);
    // One new element per run of row 0: owners[k] receives run k's element.
    void init_strokes_of_first_line(const RunsInLine& runs, BinaryConnectedComponent** owners);
    // Labels row `row` against the previous row's runs and their elements, writing the element
    // of each run of the row to owners. An element that takes a second run of the row goes to
    // extra_runs (when given) once for each further run.
    void process_line(const RunsInLine& runs, int row, const RunsInLine& previous_runs,
                      BinaryConnectedComponent* const* previous_owners, BinaryConnectedComponent** owners,
                      std::vector<BinaryConnectedComponent*>* extra_runs);
    // Appends every run to its element's stroke (kept runs only; the lists have room), the
    // elements found again by the labelling's own decisions: a run continues the element of
    // the first run above that it touches, unless there is none or that element took the
    // previous run of the row; then it takes the next element in pool order, the order in
    // which the labelling made them. owners serves as two rows of run elements.
    void record_runs(const RunsInImage& runs, std::vector<BinaryConnectedComponent*> (&owners)[2]);
    // The same decisions with the lists made by size_run_lists: a run continuing an element
    // whose list is made to its length is written one place after the element's run above,
    // the first run of such an element at the list's start; the other lists are appended to.
    void place_runs(const RunsInImage& runs);
    // Makes the lists for place_runs: room for every run of the elements in extra_runs
    // (each listed once for each run beyond one a row), which it empties, then every other
    // list at its row count. The lists hold every run of the page once, so the caller has the
    // arena make one block of that size for them.
    void size_run_lists(std::vector<BinaryConnectedComponent*>& extra_runs);
    BinaryConnectedComponent* new_element(const BinaryRun* run, int row);
    // Drops the blobs and runs; the calculator then answers for an empty page.
    void release() noexcept;
    // Labels a page of a type formulate_connected_components accepts, into a released calculator.
    void label(const common::Image& page, common::KernelPath path);

    StrokeRunArena arena;  // before the pool: the elements' run lists go first
    NoDeletePoolAllocator<BinaryConnectedComponent> pool;
    boost::shared_ptr<RunsInImage> runs_in_image;
    std::int32_t neighbour_offset;
    bool formulated;
};

}  // namespace geometric
