// Reshaping of whole images: copies turned by a number of quarter turns and the neighbour test
// on a grid of labels; beside them the BasicImage members that cut an image into strips and
// fill the rows or columns holding a long enough black run (declared with the image class).
#pragma once

#include <boost/shared_ptr.hpp>

#include <vector>

#include "api/ovelin_export.h"
#include "common/image/image.h"

namespace common {

// A new image: code 1 turned a quarter turn counter-clockwise, 2 a half turn, 3 a quarter turn
// clockwise; any other code a plain copy. Throws as rotate_clockwise does.
OVELIN_API boost::shared_ptr<BasicImage> rotate_quarter_turns(const Image& source, int code);

// Whether one of the eight neighbours of grid[row][column] holds 2 (the cell itself is not
// looked at); neighbours outside the grid, or beyond a shorter row, do not count.
OVELIN_API bool has_neighbour_labelled_2(const std::vector<std::vector<int>>& grid, int row, int column);

}  // namespace common
