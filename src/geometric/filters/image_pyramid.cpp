/*
 * Fixes the number of halvings from the page's sides before any pixel work, then makes each level
 * from the one before it, so only the first reads the full page.
 */
#include "geometric/filters/image_pyramid.h"

#include <algorithm>
#include <boost/make_shared.hpp>

#include "geometric/filters/image_integer_down_sampling.h"

namespace geometric {

ImagePyramid::ImagePyramid(const common::Image& page, int maxSide, int minSide) : levelCount_(0) {
    compute_level_count(maxSide, minSide, page.height(), page.width());
    for (int i = 0; i < levelCount_; ++i) add_level(levels_.empty() ? page : *levels_.back());
}

void ImagePyramid::add_level(const common::Image& source) {
    const boost::shared_ptr<common::BasicImage> level = boost::make_shared<common::BasicImage>();
    ImageIntegerDownSampling::DownSampling2(source, *level);
    levels_.push_back(level);
}

void ImagePyramid::compute_level_count(int maxSide, int minSide, int height, int width) {
    const std::int64_t larger = std::max(height, width);
    int halvings = 0;
    while (halvings < 6 && larger > static_cast<std::int64_t>(maxSide) * (std::int64_t{1} << halvings)) ++halvings;
    // With maxSide 1000, minSide 600 and a larger side of 1100, one halving leaves 550, below 600,
    // so the count falls back to 0.
    const int count = larger / (std::int64_t{1} << halvings) < minSide ? halvings - 1 : halvings;
    levelCount_ = std::max(count, 0);
}

}  // namespace geometric
