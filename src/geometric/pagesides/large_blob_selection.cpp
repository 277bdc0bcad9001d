/*
 * Moves blob indices from parallel candidate lists into a selection, largest first, by area, width
 * or height. Each pick erases the same position from every list it is given, so those lists stay
 * matched entry by entry. The steps append to the selection and leave the remaining candidates in
 * the lists for a later step.
 */
#include "geometric/pagesides/large_blob_selection.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>

namespace geometric {

namespace {

// Position of the first largest value; the list must not be empty.
std::size_t first_largest(const std::vector<int>& values) {
    return static_cast<std::size_t>(std::max_element(values.begin(), values.end()) - values.begin());
}

void erase_at(std::initializer_list<std::vector<int>*> lists, std::size_t position) {
    for (std::vector<int>* list : lists) list->erase(list->begin() + static_cast<std::ptrdiff_t>(position));
}

// The step limit: min(max_blobs, candidates).
int step_limit(int max_blobs, std::size_t candidates) { return std::min(max_blobs, static_cast<int>(candidates)); }

// Moves the largest size above threshold, with its entries of all lists (sizes and indices
// among them), counting each attempt against min(max_blobs, candidates).
void select_above(const std::vector<int>& sizes, std::initializer_list<std::vector<int>*> lists,
                  const std::vector<int>& indices, std::vector<int>& selected, float threshold, int max_blobs) {
    const int limit = step_limit(max_blobs, sizes.size());
    int count = 0;
    // sizes is itself one of the lists erased below, so it shrinks with each pick. Widths 90, 80,
    // 70 with threshold 50 and max_blobs 3 move 90 and 80; the third attempt reaches the limit and
    // leaves 70.
    while (!sizes.empty()) {
        const std::size_t largest = first_largest(sizes);
        if (!(static_cast<float>(sizes[largest]) > threshold) || ++count == limit) return;
        selected.push_back(indices[largest]);
        erase_at(lists, largest);
    }
}

}  // namespace

int select_large_area(std::vector<int>& areas, std::vector<int>& widths, std::vector<int>& heights,
                      std::vector<int>& indices, std::vector<int>& selected, float covered_area, int max_blobs) {
    if (areas.empty()) return 0;
    std::size_t largest = first_largest(areas);
    float sum = static_cast<float>(areas[largest]);
    // The blob index must be copied out before the erase removes its entry.
    selected.push_back(indices[largest]);
    erase_at({&areas, &widths, &heights, &indices}, largest);

    const int limit = step_limit(max_blobs, areas.size());
    int count = 0;
    while (sum < covered_area && !areas.empty()) {
        // Areas 50, 30, 20, 10 with max_blobs 3 have a limit of 3 after the first pick. A target
        // of 75 is met by adding 30 and gives 1; a target of 200 moves 30 and 20, then stops at
        // count 3 with 0.
        if (++count == limit) return 0;
        largest = first_largest(areas);
        sum += static_cast<float>(areas[largest]);
        selected.push_back(indices[largest]);
        erase_at({&areas, &widths, &heights, &indices}, largest);
    }
    // A single candidate leaves limit and count both at 0, hence the answer 0 although its blob
    // was moved.
    return count != limit ? 1 : 0;
}

void select_large_width(std::vector<int>& widths, std::vector<int>& heights, std::vector<int>& indices,
                        std::vector<int>& selected, float min_width, int max_blobs) {
    select_above(widths, {&widths, &heights, &indices}, indices, selected, min_width, max_blobs);
}

void select_large_height(std::vector<int>& heights, std::vector<int>& indices, std::vector<int>& selected,
                         float min_height, int max_blobs) {
    select_above(heights, {&heights, &indices}, indices, selected, min_height, max_blobs);
}

}  // namespace geometric
