// The image pyramid of the multi-scale binarization: a grey page halved again and again
// (2 x 2 means), as many times as its larger side allows.
//
// The binarization reads its coarse scales from it and the character-size estimate measures
// its coarsest level.
#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <vector>

#include "api/ovelin_export.h"
#include "common/image/image.h"

namespace geometric {

class OVELIN_API ImagePyramid {
public:
    // Levels 1 to level_count() of a grey page, by compute_level_count on its sides.
    // Throws Geometricexception when a level is to be made from a page that is not grey.
    ImagePyramid(const common::Image& page, int maxSide, int minSide);

    // Appends the halved source (grey, 300 x 300 dpi) as a new level; the level count the
    // constructor set stays. Throws Geometricexception when source is not grey.
    void add_level(const common::Image& source);

    // Sets level_count() without making images. With m the larger side and D = maxSide: a is
    // the smallest of 0 to 5 with m <= 2^a D, else 6; the count is a - 1 when m / 2^a
    // (integer division) is below minSide, else a, and never below 0.
    void compute_level_count(int maxSide, int minSide, int height, int width);

    int level_count() const { return levelCount_; }
    // levels()[i] is the page halved i + 1 times.
    const std::vector<boost::shared_ptr<common::BasicImage>>& levels() const { return levels_; }

private:
    std::int32_t levelCount_;
    std::vector<boost::shared_ptr<common::BasicImage>> levels_;
};

}  // namespace geometric
