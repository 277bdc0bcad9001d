// Margin lines of rendered pages: left-aligned, justified and two-column text under known
// homographies. The margins found run along the drawn ones, and the margin solver puts
// their vanishing point within 2 % of the true one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometric/registration/vpoint_margin_solver.h"
#include "geometric/textlines/margin_line_creator.h"
#include "page_text_lines.h"

namespace {

using geometric::GeolineBase;
using text_page::Homography;

enum Text { LEFT_ALIGNED, JUSTIFIED, TWO_COLUMNS };

struct MarginPageCase {
    std::string name;
    Text text;
    Homography homography;
};

class MarginLinePages : public ::testing::TestWithParam<MarginPageCase> {};

text_page::Layout layout_of(Text text) {
    text_page::Layout layout;
    if (text == TWO_COLUMNS) {
        // far enough apart that no text line runs on into the other column
        layout.column_width = 300.0;
        layout.column_gap = 100.0;
        layout.columns = {text_page::filler_text(14, 18, 5), text_page::filler_text(14, 18, 9)};
    } else {
        layout.columns = {text_page::filler_text(14, 40, 5)};
    }
    layout.justified = text == JUSTIFIED;
    // A paragraph's short last line would end far inside the right margin; an empty line
    // after it has every drawn line of a justified column spread to the full width.
    if (layout.justified)
        for (std::vector<std::string>& column : layout.columns) column.push_back("");
    return layout;
}

// The drawn margins a line may follow: every column's left margin, and its right margin
// when justified.
std::vector<std::array<text_page::Point, 2>> true_margins(const text_page::TextPage& page, Text text) {
    std::vector<std::array<text_page::Point, 2>> margins;
    const int columns = text == TWO_COLUMNS ? 2 : 1;
    for (int c = 0; c < columns; ++c) {
        margins.push_back(page.left_margin(c));
        if (text == JUSTIFIED) margins.push_back(page.right_margin(c));
    }
    return margins;
}

TEST_P(MarginLinePages, MarginsFollowTheTextAndMeetAtTheVanishingPoint) {
    const MarginPageCase& c = GetParam();
    const text_page::TextPage page(layout_of(c.text), c.homography, 800, 600);
    textlines_test::AnalysedPage analysed(page);
    ASSERT_TRUE(analysed.form_text_lines());

    geometric::MarginLineCreator creator(analysed.para.marginConstraints_, 800, 600, analysed.analysis.get());
    textlines_test::Groups margin_groups;
    std::vector<GeolineBase> lines;
    std::vector<double> weights;
    const bool formed = creator.perform_margin_line_formulation(analysed.groups, margin_groups, lines, weights);
    // ragged right ends make no margin: left-aligned text has one margin line
    EXPECT_EQ(formed, c.text != LEFT_ALIGNED);
    ASSERT_EQ(lines.size(), c.text == LEFT_ALIGNED ? 1u : 2u);
    ASSERT_EQ(weights.size(), lines.size());
    ASSERT_EQ(margin_groups.size(), lines.size());

    // every line runs along a drawn margin, from its top to its bottom, a different one each
    const std::vector<std::array<text_page::Point, 2>> margins = true_margins(page, c.text);
    std::vector<int> followed;
    for (const GeolineBase& line : lines) {
        int best = -1;
        double best_distance = 1e9;
        for (std::size_t m = 0; m < margins.size(); ++m) {
            const double d = std::max(line.distance_to_point(margins[m][0].x, margins[m][0].y),
                                      line.distance_to_point(margins[m][1].x, margins[m][1].y));
            if (d < best_distance) best_distance = d, best = static_cast<int>(m);
        }
        EXPECT_LT(best_distance, 3.0);
        followed.push_back(best);
    }
    if (followed.size() == 2) {
        EXPECT_NE(followed[0], followed[1]);
    }
    if (!formed) return;

    geometric::VpointMarginSolver solver(800, 600, 3.5f, geometric::DIRECTION_VERTICAL);
    geometric::Geocoordinate<double> vp(0.0, 0.0);
    const geometric::VanishingPointOutput result = solver.perform_margin_vpoint_searching(lines, weights, vp, 90.0f);
    textlines_test::expect_vanishing_point(result, vp, page.vertical_vanishing_point(), 800.0);
}

const Homography kKeystone =
    Homography::rectangle_to_quad(800, 600, textlines_test::quad(70, 15, 730, 15, 790, 585, 10, 585));
const Homography kPhotographed =
    Homography::rectangle_to_quad(800, 600, textlines_test::quad(40, 20, 770, 40, 750, 575, 15, 560));

INSTANTIATE_TEST_SUITE_P(Pages, MarginLinePages,
                         ::testing::Values(MarginPageCase{"LeftAlignedKeystone", LEFT_ALIGNED, kKeystone},
                                           MarginPageCase{"JustifiedLevel", JUSTIFIED, Homography::identity()},
                                           MarginPageCase{"JustifiedTurned3Degrees", JUSTIFIED,
                                                          Homography::rotation(3.0, 400, 300)},
                                           MarginPageCase{"JustifiedKeystone", JUSTIFIED, kKeystone},
                                           MarginPageCase{"JustifiedPhotographed", JUSTIFIED, kPhotographed},
                                           MarginPageCase{"TwoColumnsKeystone", TWO_COLUMNS, kKeystone},
                                           MarginPageCase{"TwoColumnsPhotographed", TWO_COLUMNS, kPhotographed}),
                         [](const ::testing::TestParamInfo<MarginPageCase>& info) { return info.param.name; });

}  // namespace
