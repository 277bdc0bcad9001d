// The selection steps of the large-blob extractor: blobs picked by area until they cover a
// target, then the widest and the tallest of the rest.
//
// Every step works on parallel candidate lists (one entry per candidate blob: its box area,
// width and height and its blob index) and moves the blobs it picks, with all their list
// entries, into a selection of blob indices. The first of equal candidates is picked first.
#pragma once

#include <vector>

#include "api/ovelin_export.h"

namespace geometric {

// Moves the largest area into selected, then the next largest while the areas moved so far
// sum (in float) below covered_area; at most min(max_blobs, candidates left after the first)
// further steps are counted, and the step that reaches that count moves nothing. Returns 1
// when it stopped short of that count, else 0 (also for no candidate, when nothing is moved,
// and for a single candidate).
OVELIN_API int select_large_area(std::vector<int>& areas, std::vector<int>& widths, std::vector<int>& heights,
                                 std::vector<int>& indices, std::vector<int>& selected, float covered_area,
                                 int max_blobs);

// With limit = min(max_blobs, candidates), moves the widest candidate while its width is above
// min_width (in float), counting each attempt and stopping when the count reaches the limit;
// so the lists never empty.
OVELIN_API void select_large_width(std::vector<int>& widths, std::vector<int>& heights, std::vector<int>& indices,
                                   std::vector<int>& selected, float min_width, int max_blobs);

// The same on the heights.
OVELIN_API void select_large_height(std::vector<int>& heights, std::vector<int>& indices, std::vector<int>& selected,
                                    float min_height, int max_blobs);

}  // namespace geometric
