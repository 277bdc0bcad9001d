/*
 * Ranks the lines found by the page analysis through the priority selector, then sorts their start
 * x values into four equal bins to tell an even spread from an uneven one.
 */
#include "geometric/textlines/blob_line_creator.h"

#include <algorithm>
#include <array>

#include "geometric/lines/priority_selector.h"

namespace geometric {

int BlobLineCreator::perform_blob_line_formulation(std::vector<GeolineBasePoints<float>>& lines,
                                                   std::vector<double>& values,
                                                   std::vector<std::pair<int, int>>& pairs) const {
    if (pageanalysis_ == nullptr) return 0;
    const int status = static_cast<int>(pageanalysis_->run_slim_blob_searching(lines, values));
    if (status == 0) return 0;

    std::vector<double> starts;
    starts.reserve(lines.size());
    for (const GeolineBasePoints<float>& line : lines)
        starts.push_back(line.points.empty() ? 0.0 : static_cast<double>(line.points.front().x));
    PrioritySelector().obtain_uniform_priority_array(values, starts, pairs);
    if (starts.empty()) return UNEVEN_BLOB_LINES;

    // Sorting waits until the selector has run, because starts is in line order up to here.
    std::sort(starts.begin(), starts.end());
    const double smallest = starts.front();
    // The added 1.0 keeps range positive and the largest x inside the last bin: starts from 0 to
    // 99 give range 100, so 50 falls in bin 2 and 99, at 3.96, in bin 3.
    const double range = starts.back() - smallest + 1.0;
    std::array<int, 4> quarters{};
    for (const double x : starts) {
        const int quarter = static_cast<int>((x - smallest) / range * 4.0);
        ++quarters[static_cast<std::size_t>(std::min(std::max(quarter, 0), 3))];
    }
    for (const int count : quarters)
        if (count == 0) return UNEVEN_BLOB_LINES;
    return status;
}

}  // namespace geometric
