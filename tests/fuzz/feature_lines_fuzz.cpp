// Fuzz target for the feature stage's lines: text lines, the eignpoint distance and margin
// lines from point groups laid out as text lines (rows of points with a slope, jitter,
// outliers and duplicates, left and right ends on common margins or ragged), on pages of any
// size up to 2000 pixels.
//
// Checks what the feature registration relies on: one text line and one weight per group and
// priority pairs of distinct lines among them; margin lines, their point groups and weights
// of one count (a single margin with its weight, none without); and a second formulation
// by the same creator that answers as the first.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "fuzz_input.h"
#include "geometric/textlines/eignpoints_para_setup.h"
#include "geometric/textlines/margin_line_creator.h"
#include "geometric/textlines/text_line_creator.h"

namespace {

using P = geometric::Geocoordinate<float>;
using Groups = std::vector<std::vector<P>>;

void fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

Groups text_lines(fuzz::FuzzInput& in, int width, int height) {
    Groups groups;
    const int lines = in.between(0, 40);
    const float left = static_cast<float>(in.between(-10, width));
    const float right = static_cast<float>(in.between(-10, width + 10));
    const float slope = static_cast<float>(in.between(-300, 300)) / 1000.0f;
    const float pitch = static_cast<float>(in.between(1, 80));
    const float step = static_cast<float>(in.between(1, 40));
    for (int t = 0; t < lines; ++t) {
        std::vector<P> group;
        const int count = in.between(1, 30);
        const float y0 = static_cast<float>(in.between(-10, height + 10)) * (in.flag() ? 1.0f : 0.0f) + pitch * t;
        const float x0 = in.flag() ? left : static_cast<float>(in.between(-10, width + 10));
        for (int i = 0; i < count; ++i) {
            float x = x0 + step * i;
            if (i + 1 == count && in.flag()) x = right;
            float y = y0 + slope * (x - x0);
            switch (in.between(0, 7)) {
                case 0: y += static_cast<float>(in.between(-60, 60)); break;       // an outlier
                case 1: y += static_cast<float>(in.between(-4, 4)) * 0.5f; break;  // jitter
                case 2:
                    if (!group.empty()) {
                        x = group.back().x;
                        y = group.back().y;
                    }
                    break;  // a duplicate
                default: break;
            }
            group.emplace_back(x, y);
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

void check_text_lines(const Groups& groups) {
    std::vector<geometric::GeolineBase> lines;
    std::vector<double> weights;
    std::vector<std::pair<int, int>> pairs;
    geometric::TextLineCreator::formulate_text_line(groups, lines, weights, pairs);
    const int n = static_cast<int>(groups.size());
    if (lines.size() != groups.size() || weights.size() != groups.size()) fail("one text line and weight a group");
    for (const auto& pair : pairs)
        if (pair.first < 0 || pair.first >= n || pair.second < 0 || pair.second >= n || pair.first == pair.second)
            fail("priority pairs of two distinct text lines");
}

float eignpoint_distance(const Groups& groups) {
    std::vector<P> points;
    for (const std::vector<P>& group : groups) points.insert(points.end(), group.begin(), group.end());
    float mean = 0.0f, median = 0.0f;
    const bool measured = geometric::calculate_nearest_distance_statistics(points, mean, median);
    if (measured != !points.empty()) fail("statistics exactly for points");
    if (!(median >= 0.0f) || !(mean >= 0.0f)) fail("distances are not negative");
    return measured && median < geometric::EignpointsParaSetup::kNoNeighbourDistance ? median : 10.0f;
}

struct Margins {
    bool formed = false;
    Groups groups;
    std::vector<geometric::GeolineBase> lines;
    std::vector<double> weights;
};

Margins margins(geometric::MarginLineCreator& creator, const Groups& text) {
    Margins m;
    m.formed = creator.perform_margin_line_formulation(text, m.groups, m.lines, m.weights);
    if (m.weights.size() != m.lines.size()) fail("one weight a margin line");
    if (m.groups.size() != m.lines.size()) fail("one point group a margin line");
    if (m.formed && m.lines.size() < 2) fail("margin lines formed are two or more");
    for (const std::vector<P>& group : m.groups)
        if (group.empty()) fail("a margin line has points");
    return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    const int width = in.between(16, 2000);
    const int height = in.between(16, 2000);
    const Groups groups = text_lines(in, width, height);
    check_text_lines(groups);

    geometric::MarginConstraints constraints;
    constraints.set_eignpoint_dis(eignpoint_distance(groups));
    if (in.flag()) constraints.minGroupPointCount_ = in.between(0, 6);
    if (in.flag()) constraints.minMarginPointCount_ = in.between(0, 6);
    geometric::MarginLineCreator creator(constraints, width, height, nullptr);
    const Margins first = margins(creator, groups);
    const Margins second = margins(creator, groups);
    if (first.formed != second.formed || first.lines.size() != second.lines.size() || first.groups != second.groups)
        fail("a second formulation answers as the first");
    return 0;
}
