/*
 * Fits and rates one line per point group, then derives the weights and the index pairs from the
 * ratings. Lines and ratings stay aligned with the groups, so an empty group still takes up a
 * slot. The outputs are filled whatever the result, which only judges the mean deviation.
 */
#include "geometric/textlines/text_line_creator.h"

#include "geometric/lines/line_weightor.h"
#include "geometric/lines/priority_selector.h"
#include "geometric/textlines/text_line.h"

namespace geometric {

bool TextLineCreator::formulate_text_line(const std::vector<std::vector<Geocoordinate<float>>>& groups,
                                          std::vector<GeolineBase>& lines, std::vector<double>& weights,
                                          std::vector<std::pair<int, int>>& pairs) {
    lines.resize(groups.size());
    std::vector<LineWeightor> ratings;
    ratings.reserve(groups.size());
    std::vector<Geocoordinate<float>> inliers;
    double sum = 0.0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        TextLine line;
        LineWeightor rating;
        line.formulate_single_text_line(groups[i], inliers, rating);
        lines[i] = line;
        ratings.push_back(rating);
        sum += rating.value;
    }
    // Deviations of 0.4 and 1.4 average 0.9 and pass; no groups leave 0, which passes too.
    const double mean_deviation = groups.size() >= 2 ? sum / static_cast<double>(groups.size()) : sum;

    obtain_line_self_weighting(ratings, weights);
    std::vector<double> positions;
    obtain_line_positon_weighting(ratings, positions);
    PrioritySelector().obtain_natural_priority_array(weights, positions, pairs);
    return mean_deviation <= 1.0;
}

}  // namespace geometric
