/*
 * Groups the foreground runs of a binary or grey page into blobs. A first sweep gives each run to
 * a pool element, extending that of a touched run above or making a new one, and chains elements
 * that prove connected; a blob is one such chain, reached through its top-level element. When runs
 * are kept, a second sweep repeats the same decisions to record each run in its element's list.
 * The queries then walk the top-level elements, some labelling their page first if nothing has
 * been formulated. A new labelling releases the result of the one before.
 */
#include "geometric/components/connected_component_calculator.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include "common/image/geometricexception.h"
#include "geometric/components/components_messages.h"

namespace geometric {

ConnectedComponentCalculator::ConnectedComponentCalculator()
    : keep_runs(1), eight_neighbourhood(1), pool(10), neighbour_offset(1), formulated(false) {}

ConnectedComponentCalculator::~ConnectedComponentCalculator() = default;

BinaryConnectedComponent* ConnectedComponentCalculator::new_element(const BinaryRun* run, int row) {
    BinaryConnectedComponent* element = pool.allocate(keep_runs != 0 ? &arena : nullptr);
    // The pair is not recorded yet: lists are filled by the second sweep, and without kept runs
    // the run lies in a row list that is overwritten two rows later.
    element->stroke.init(run, row, false);
    return element;
}

void ConnectedComponentCalculator::formulate_connected_components(const common::Image& page, common::KernelPath path) {
    // Tested before release, so a page of the wrong type leaves the earlier result in place; a
    // page without rows passes whatever its type.
    if (page.height() > 0 && page.image_type() != common::IMAGE_BINARY && page.image_type() != common::IMAGE_GRAY)
        throw Geometricexception(components_messages::kRunsNeedBinaryOrGrey);

    release();
    try {
        label(page, path);
    } catch (...) {
        release();
        throw;
    }
}

void ConnectedComponentCalculator::release() noexcept {
    // The elements go before the arena, since their run lists may have been drawn from it.
    pool.clear();
    arena.clear();
    runs_in_image.reset();
    // Set even though nothing is labelled: after a release or a labelling that threw,
    // formulate_if_needed finds an empty result and does not label again.
    formulated = true;
}

void ConnectedComponentCalculator::label(const common::Image& page, common::KernelPath path) {
    const int height = page.height();
    const int width = page.width();
    const bool binary = page.image_type() == common::IMAGE_BINARY;
    // Runs in neighbouring rows touch when their columns overlap after widening by this offset:
    // 2..4 above and 5..7 below touch with 1, as 5 > 4 + 1 fails, but not with 0. The second sweep
    // must use the same value to reach the same decisions.
    neighbour_offset = eight_neighbourhood != 0 ? 1 : 0;
    boost::shared_ptr<RunsInImage> runs;
    if (keep_runs != 0) runs.reset(new RunsInImage(page));
    runs_in_image = runs;
    if (height <= 0) return;

    // Without kept runs, two row lists serve in turn, so the previous row's runs stay valid
    // while the current row is labelled.
    RunsInLine scanned[2];
    const int start_bit = binary ? page.bit_offset() : 0;
    if (!runs && binary)
        for (RunsInLine& line : scanned) line.reserve(RunsInLine::scan_room(width));
    auto runs_of = [&](int y) -> const RunsInLine& {
        if (runs) return (*runs)[y];
        RunsInLine& line = scanned[y & 1];
        if (binary) line.formulate_runs(page.row(y), start_bit, width);
        else line.formulate_gray_runs(page.row(y), 0, width);
        return line;
    };
    std::vector<BinaryConnectedComponent*> owners[2];  // the element of each run, last two rows
    const bool in_place = runs && path == common::KernelPath::fastest;
    std::vector<BinaryConnectedComponent*> extra_runs;
    const RunsInLine* previous = nullptr;
    for (int y = 0; y < height; ++y) {
        const RunsInLine& line = runs_of(y);
        std::vector<BinaryConnectedComponent*>& current = owners[y & 1];
        current.resize(static_cast<std::size_t>(line.size()));
        if (y == 0) init_strokes_of_first_line(line, current.data());
        else
            process_line(line, y, *previous, owners[(y - 1) & 1].data(), current.data(),
                         in_place ? &extra_runs : nullptr);
        previous = &line;
    }
    if (!runs) return;
    // Labelled first, so that each element's list is made at its exact size; a second sweep
    // then hands every run to its element.
    if (in_place) {
        std::size_t total = 0;
        for (const RunsInLine& line : *runs) total += static_cast<std::size_t>(line.size());
        arena.reserve(total * sizeof(StrokeRun));
        size_run_lists(extra_runs);
        place_runs(*runs);
        return;
    }
    // One entry a row is a lower bound, as a stroke can own several runs of one row; its list then
    // grows while record_runs appends.
    for (auto e = pool.begin(); !e.is_end(); ++e)
        e->stroke.runs.reserve(static_cast<std::size_t>(e->stroke.box.maxY_ - e->stroke.box.minY_ + 1));
    record_runs(*runs, owners);
}

// Gives the lists their room. A stroke has a run in each row of its box, so its length is the rows
// plus the further runs noted in extra_runs: an element over rows 3 to 7 that was noted twice gets
// 5 + 2 = 7 entries.
void ConnectedComponentCalculator::size_run_lists(std::vector<BinaryConnectedComponent*>& extra_runs) {
    auto rows = [](const BinaryStroke& stroke) {
        return static_cast<std::size_t>(stroke.box.maxY_ - stroke.box.minY_ + 1);
    };
    std::sort(extra_runs.begin(), extra_runs.end());
    for (auto first = extra_runs.begin(); first != extra_runs.end();) {
        const auto last = std::upper_bound(first, extra_runs.end(), *first);
        BinaryStroke& stroke = (*first)->stroke;
        stroke.runs.reserve(rows(stroke) + static_cast<std::size_t>(last - first));
        first = last;
    }
    std::vector<BinaryConnectedComponent*>().swap(extra_runs);
    // Lists still without capacity belong to strokes with one run a row. They are resized, not
    // just reserved, and a size equal to the capacity is what tells place_runs to write them by
    // position.
    for (auto e = pool.begin(); !e.is_end(); ++e)
        if (e->stroke.runs.capacity() == 0) e->stroke.runs.resize(rows(e->stroke));
}

void ConnectedComponentCalculator::place_runs(const RunsInImage& runs) {
    // The element of a run and the run's place in its list, which is the place of the same
    // element's run above plus one; null for the lists that are appended to.
    struct Owner {
        BinaryConnectedComponent* element;
        StrokeRun* place;
    };
    const int offset = neighbour_offset;
    // Elements are taken from the pool in the order the labelling made them, so the next one must
    // be taken at just the runs where the labelling made one; a single difference would shift
    // later runs to wrong elements.
    NoDeletePoolAllocatorIterator<BinaryConnectedComponent> made = pool.begin();
    std::vector<Owner> owners[2];  // last two rows
    for (int y = 0; y < runs.size(); ++y) {
        const RunsInLine& line = runs[y];
        const int count = line.size();
        owners[y & 1].resize(static_cast<std::size_t>(count));
        Owner* current = owners[y & 1].data();
        const BinaryRun* previous = y > 0 ? runs[y - 1].begin() : nullptr;
        const int previous_count = y > 0 ? runs[y - 1].size() : 0;
        const Owner* above = owners[(y + 1) & 1].data();
        int i = 0;
        BinaryConnectedComponent* last_assigned = nullptr;
        for (int j = 0; j < count; ++j) {
            // As the labelling decided: a run continues the element of the first run above
            // that it touches, unless there is none or that element took the run before.
            const BinaryRun& r = line[j];
            while (i < previous_count && r.first > previous[i].last + offset) ++i;
            Owner owner{nullptr, nullptr};
            if (i < previous_count && previous[i].first <= r.last + offset) {
                owner.element = above[i].element;
                owner.place = above[i].place != nullptr ? above[i].place + 1 : nullptr;
            }
            if (owner.element == nullptr || owner.element == last_assigned) {
                owner.element = &*made;
                ++made;
                BinaryStroke::RunList& list = owner.element->stroke.runs;
                // A full list was made to length and is written through place. One with free
                // capacity belongs to a stroke with extra runs, where the place above plus one
                // would not hold, so it is appended to.
                owner.place = list.size() == list.capacity() ? list.data() : nullptr;
            }
            if (owner.place != nullptr) {
                *owner.place = StrokeRun(&r, y);
                // The list's entries of later rows, fetched for writing eight rows ahead.
                __builtin_prefetch(owner.place + 8, 1);
            } else owner.element->stroke.runs.emplace_back(&r, y);
            current[j] = owner;
            last_assigned = owner.element;
        }
    }
}

// Repeats the labelling's choice of element as place_runs does, but appends the runs, so it needs
// no exact lengths. The contents of owners are not used, only its storage.
void ConnectedComponentCalculator::record_runs(const RunsInImage& runs,
                                               std::vector<BinaryConnectedComponent*> (&owners)[2]) {
    const int offset = neighbour_offset;
    NoDeletePoolAllocatorIterator<BinaryConnectedComponent> made = pool.begin();
    for (int y = 0; y < runs.size(); ++y) {
        const RunsInLine& line = runs[y];
        const int count = line.size();
        owners[y & 1].resize(static_cast<std::size_t>(count));
        BinaryConnectedComponent** current = owners[y & 1].data();
        const BinaryRun* previous = y > 0 ? runs[y - 1].begin() : nullptr;
        const int previous_count = y > 0 ? runs[y - 1].size() : 0;
        BinaryConnectedComponent* const* previous_owners = owners[(y + 1) & 1].data();
        int i = 0;
        BinaryConnectedComponent* last_assigned = nullptr;
        for (int j = 0; j < count; ++j) {
            const BinaryRun& r = line[j];
            while (i < previous_count && r.first > previous[i].last + offset) ++i;
            BinaryConnectedComponent* e =
                i < previous_count && previous[i].first <= r.last + offset ? previous_owners[i] : nullptr;
            if (e == nullptr || e == last_assigned) {
                e = &*made;
                ++made;
            }
            current[j] = e;
            last_assigned = e;
            __builtin_prefetch(e, 1);
        }
        // The row above goes to its elements now, a row after their lookup: the elements lie
        // all over the pool, and fetching them ahead keeps the writes from waiting on them.
        if (y > 0) {
            const RunsInLine& above = runs[y - 1];
            for (int j = 0; j < previous_count; ++j) previous_owners[j]->stroke.runs.emplace_back(&above[j], y - 1);
        }
    }
    if (runs.size() > 0) {
        const int last = runs.size() - 1;
        const RunsInLine& line = runs[last];
        BinaryConnectedComponent* const* current = owners[last & 1].data();
        for (int j = 0; j < line.size(); ++j) current[j]->stroke.runs.emplace_back(&line[j], last);
    }
}

void ConnectedComponentCalculator::init_strokes_of_first_line(const RunsInLine& runs,
                                                              BinaryConnectedComponent** owners) {
    for (const BinaryRun& run : runs) *owners++ = new_element(&run, 0);
}

// Gives each run of a row to an element and joins the elements it connects. With a run 0..20 of
// element A above and 0..4, 8..12 and 16..20 below, the first extends A, the second finds A as
// last_assigned and starts B, joined with A, and the third extends A again because last_assigned
// is now B. Both rows must be in column order, as i only moves forward.
void ConnectedComponentCalculator::process_line(const RunsInLine& runs, int row, const RunsInLine& previous_runs,
                                                BinaryConnectedComponent* const* previous_owners,
                                                BinaryConnectedComponent** owners,
                                                std::vector<BinaryConnectedComponent*>* extra_runs) {
    const int offset = neighbour_offset;
    const BinaryRun* previous = previous_runs.begin();
    const int count = previous_runs.size();
    int i = 0;
    BinaryConnectedComponent* last_assigned = nullptr;
    for (const BinaryRun& r : runs) {
        BinaryConnectedComponent* e = nullptr;
        while (i < count && r.first > previous[i].last + offset) ++i;
        while (i < count && previous[i].first <= r.last + offset) {
            BinaryConnectedComponent* touched = previous_owners[i];
            if (e == nullptr) {
                if (touched == last_assigned) {
                    // The stroke also touched the previous run of this row: the blob branches,
                    // and the new element heads the joined chain.
                    e = new_element(&r, row);
                    e->merge(*touched);
                } else {
                    e = touched;
                    // Read before update sets maxY_ to row: a stroke already at this row is taking
                    // a further run in it, one more than its box height accounts for.
                    if (e->stroke.box.maxY_ == row && extra_runs != nullptr) extra_runs->push_back(e);
                    e->stroke.update(&r, row, false);
                }
            } else if (e->get_first_element() != touched->get_first_element()) {
                // Two strokes above meet in this run. Equal first elements mean they are in one
                // chain already, as at the bottom of a ring, and are not merged again.
                e->merge(*touched);
            }
            if (previous[i].last > r.last) break;  // it may touch the next run too
            // Moving on loses nothing: this run above ends at or before r.last, and the next run
            // starts at least two columns after r.last. With r ending at 9 the next starts at 11
            // or later, beyond 9 + 1.
            ++i;
        }
        if (e == nullptr) e = new_element(&r, row);
        *owners++ = e;
        last_assigned = e;
    }
}

// The page is labelled only when nothing is formulated; after that the blobs come from the
// existing result, whatever page is given.
void ConnectedComponentCalculator::formulate_if_needed(const common::Image& page) {
    if (!formulated) formulate_connected_components(page);
}

BinaryConnectedComponentIterator ConnectedComponentCalculator::begin() {
    BinaryConnectedComponentIterator it(pool.begin());
    // The first element made may have been joined under a later one, since a new branch heads the
    // joined chain; iteration then starts at the next top-level element.
    if (!it.is_end() && !it->is_top_level()) ++it;
    return it;
}

BinaryConnectedComponentIterator ConnectedComponentCalculator::end() {
    return BinaryConnectedComponentIterator(pool.end());
}

int ConnectedComponentCalculator::size() {
    int count = 0;
    for (auto it = begin(); it != end(); ++it) ++count;
    return count;
}

bool ConnectedComponentCalculator::isemptyblob() const { return pool.first_block_empty(); }

void ConnectedComponentCalculator::calculate_blob_dimensions(const common::Image& page, std::vector<int>& heights,
                                                             std::vector<int>& widths) {
    formulate_if_needed(page);
    for (auto it = begin(); it != end(); ++it) {
        const Geobox<int> box = it->get_bounding_box();
        heights.push_back(box.maxY_ - box.minY_ + 1);
        widths.push_back(box.maxX_ - box.minX_ + 1);
    }
}

void ConnectedComponentCalculator::calculate_blob_heights(const common::Image& page, std::vector<int>& heights) {
    formulate_if_needed(page);
    for (auto it = begin(); it != end(); ++it) {
        const Geobox<int> box = it->get_bounding_box();
        heights.push_back(box.maxY_ - box.minY_ + 1);
    }
}

void ConnectedComponentCalculator::calculate_blob_widths(const common::Image& page, std::vector<int>& widths) {
    formulate_if_needed(page);
    for (auto it = begin(); it != end(); ++it) {
        const Geobox<int> box = it->get_bounding_box();
        widths.push_back(box.maxX_ - box.minX_ + 1);
    }
}

// The element pointer handed to each blob leads into the pool, which the next labelling clears, so
// it can be used only until then.
void ConnectedComponentCalculator::calculate_feature_blobs(const common::Image& page, std::list<TextBlob>& blobs) {
    formulate_if_needed(page);
    for (auto it = begin(); it != end(); ++it) blobs.emplace_back(it->get_bounding_box(), it->count_pixel(), &*it);
}

// Writes the blobs' numbers, from 1 in iteration order with 0 for background, into a row-major
// grid. A positive border widens the page on each side, a negative one crops it: with width 10 and
// border 2 the grid is 14 wide, and a run 3..5 of row 1 fills cells 3 * 14 + 5 = 47 to 49. Runs
// must be kept, or the cells stay 0.
void ConnectedComponentCalculator::calculate_label_image(const common::Image& page, std::vector<int>& labels,
                                                         int border) {
    const long long grid_width = static_cast<long long>(page.width()) + 2LL * border;
    const long long grid_height = static_cast<long long>(page.height()) + 2LL * border;
    formulate_if_needed(page);
    const bool empty_grid = grid_width <= 0 || grid_height <= 0;
    labels.assign(empty_grid ? 0 : static_cast<std::size_t>(grid_width * grid_height), 0);
    if (empty_grid) return;
    int label = 0;
    for (auto it = begin(); it != end(); ++it) {
        ++label;
        for (const BinaryConnectedComponent* e = &*it; e != nullptr; e = e->next) {
            for (const BinaryStroke::RunAtRow& r : e->stroke.runs) {
                const long long y = static_cast<long long>(r.second) + border;
                if (y < 0 || y >= grid_height) continue;
                const long long first = std::max<long long>(static_cast<long long>(r.first->first) + border, 0);
                const long long last =
                    std::min<long long>(static_cast<long long>(r.first->last) + border, grid_width - 1);
                if (first > last) continue;
                int* cells = labels.data() + y * grid_width;
                std::fill(cells + first, cells + last + 1, label);
            }
        }
    }
}

// Compares box areas, not pixel counts, in the existing result, and does not label. The first of
// equal areas wins; without blobs box is left alone and 0 returned.
int ConnectedComponentCalculator::calculate_largest_blob_bounding_box(Geobox<int>& box) {
    int best_area = 0;
    bool found = false;
    for (auto it = begin(); it != end(); ++it) {
        const Geobox<int> b = it->get_bounding_box();
        const int area = b.area();
        if (!found || area > best_area) {
            best_area = area;
            box = b;
            found = true;
        }
    }
    return best_area;
}

// Draws the points into a grey page shifted to start at 0, labels it and returns the pixel count
// of the largest blob. This replaces the calculator's earlier result. Repeated points fall on one
// pixel and count once.
int ConnectedComponentCalculator::calculate_largest_blob_bounding_box(const std::vector<int>& xs,
                                                                      const std::vector<int>& ys, Geobox<int>& box,
                                                                      std::vector<int>& out_xs,
                                                                      std::vector<int>& out_ys) {
    if (xs.size() != ys.size()) throw Geometricexception(components_messages::kPointListsDiffer);
    if (xs.empty()) return 0;
    const auto [min_x, max_x] = std::minmax_element(xs.begin(), xs.end());
    const auto [min_y, max_y] = std::minmax_element(ys.begin(), ys.end());
    const int left = *min_x;
    const int top = *min_y;
    // Spans are taken in 64 bits, as -2000000000 to 2000000000 covers 4000000001 values; once the
    // check has passed, the int differences below cannot overflow either.
    const std::int64_t rows = static_cast<std::int64_t>(*max_y) - top + 1;
    const std::int64_t columns = static_cast<std::int64_t>(*max_x) - left + 1;
    if (rows > INT_MAX || columns > INT_MAX) throw Geometricexception(components_messages::kPointsSpanTooFar);
    common::BasicImage points(static_cast<int>(rows), static_cast<int>(columns), common::IMAGE_GRAY);
    const int width = points.width();
    unsigned char* pixels = points.data();
    std::fill(pixels, pixels + static_cast<std::size_t>(width) * points.height(), static_cast<unsigned char>(255));
    for (std::size_t i = 0; i < xs.size(); ++i)
        pixels[static_cast<std::size_t>(ys[i] - top) * width + (xs[i] - left)] = 0;
    formulate_connected_components(points);

    BinaryConnectedComponent* best = nullptr;
    unsigned int best_count = 0;
    for (auto it = begin(); it != end(); ++it) {
        const unsigned int count = it->count_pixel();
        if (best == nullptr || count > best_count) {
            best = &*it;
            best_count = count;
        }
    }
    Geobox<int> b = best->get_bounding_box();
    b.minX_ += left;
    b.maxX_ += left;
    b.minY_ += top;
    b.maxY_ += top;
    box = b;
    // Only the coordinates appended by this call are shifted; out_xs and out_ys share the index,
    // so they must be equally long on entry.
    const std::size_t before = out_xs.size();
    best->get_element_coordinates(out_xs, out_ys);
    for (std::size_t i = before; i < out_xs.size(); ++i) {
        out_xs[i] += left;
        out_ys[i] += top;
    }
    return static_cast<int>(best_count);
}

void ConnectedComponentCalculator::create_images_formulated_with_selected_blobs(std::vector<int> indices,
                                                                                common::BasicImage& binary) {
    // Sorted and without repeats, the positions can be met in one walk. The list 5, 2, 2, -1
    // becomes -1, 2, 5 and starts at 2; a second 2 would never match again and would hold up 5.
    // Positions past the last blob are ignored.
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    auto wanted = std::lower_bound(indices.begin(), indices.end(), 0);
    int position = 0;
    for (auto it = begin(); it != end() && wanted != indices.end(); ++it, ++position) {
        if (position != *wanted) continue;
        it->draw_blob_image(binary);
        ++wanted;
    }
}

void ConnectedComponentCalculator::obtain_blob_contours_one_by_one(const common::Image& page,
                                                                   std::vector<Geocoordinate<int>>& points) {
    formulate_if_needed(page);
    // Makes room for a guess of 100 points a blob; the contours are appended one after another
    // with nothing marking where a blob ends.
    points.reserve(points.size() + 100 * static_cast<std::size_t>(size()));
    std::vector<int> xs;
    std::vector<int> ys;
    for (auto it = begin(); it != end(); ++it) {
        xs.clear();
        ys.clear();
        it->get_boundary(xs, ys, true);
        for (std::size_t i = 0; i < xs.size(); ++i) points.emplace_back(xs[i], ys[i]);
    }
}

void ConnectedComponentCalculator::obtain_blob_top_points(const common::Image& page,
                                                          std::vector<Geocoordinate<int>>& points) {
    formulate_if_needed(page);
    for (auto it = begin(); it != end(); ++it) {
        Geocoordinate<int> point;
        it->get_top_point(point);
        points.push_back(point);
    }
}

boost::shared_ptr<RunsInImage> ConnectedComponentCalculator::obtain_runs_in_image(const common::Image& page) {
    formulate_if_needed(page);
    // Null when runs are not kept; otherwise the caller shares ownership, so the runs stay alive
    // after the next labelling drops them here.
    return runs_in_image;
}

}  // namespace geometric
