// The eignpoint chain on rendered pages: the a-priori page analysis's bottom centres,
// clustered and merged, are the page's text lines, one group a line, along the drawn
// baselines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geometric/pageanalysis/apriori_pageanalysis.h"
#include "geometric/textlines/eignpoint_line_fitting.h"
#include "geometric/textlines/eignpoints_cluster.h"
#include "geometric/textlines/eignpoints_merger.h"
#include "geometric/textlines/hybrid_projective_para.h"
#include "support/text_page.h"

namespace {

using P = geometric::Geocoordinate<float>;
using Groups = std::vector<std::vector<P>>;
using text_page::Homography;

// The eignpoint distance as the feature stage measures it: the upper median of each
// point's distance to its nearest other point.
float eignpoint_distance(const std::vector<P>& points) {
    std::vector<double> nearest;
    for (const P& p : points) {
        double best = 1e10;
        for (const P& q : points)
            if (!(p == q)) best = std::min(best, std::hypot(double(p.x) - q.x, double(p.y) - q.y));
        nearest.push_back(best);
    }
    std::sort(nearest.begin(), nearest.end());
    return static_cast<float>(nearest[nearest.size() / 2]);
}

// Thirteen lines of text; lines 3 and 8 carry a row of leader dots that splits them into
// two pieces, which only the merging joins.
text_page::Layout layout() {
    text_page::Layout layout;
    std::vector<std::string> text = text_page::filler_text(13, 40, 7);
    text[3] = "HOLE TUL EHO........LOUTE HEL OTU";
    text[8] = "TOE HULE OTL........HOTEL UL EHOLT";
    layout.columns = {text};
    return layout;
}

struct PageCase {
    std::string name;
    Homography homography;
};

void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class TextLinePages : public ::testing::TestWithParam<PageCase> {};

TEST_P(TextLinePages, MergedGroupsAreTheTextLines) {
    const text_page::TextPage page(layout(), GetParam().homography, 800, 600);
    const common::BasicImage grey = page.grey();
    common::BasicImage output;
    geometric::AprioriPageanalysis analysis(&grey, &output);
    ASSERT_TRUE(analysis.run_page_analysis());

    std::vector<P> points;
    analysis.obtain_regular_text_bottom_centers(points);
    geometric::HybridProjectivePara para;
    para.set_eignpoint_dis(eignpoint_distance(points));

    geometric::EignpointsCluster cluster(para.eignpointsClusteringConstraints_);
    Groups raw;
    ASSERT_TRUE(cluster.perform_eignpoints_clustering(points, raw));
    geometric::EignpointsMerger merger(&analysis, para.eignpointsMergerConstraints_);
    Groups groups;
    ASSERT_TRUE(merger.perform_eignpoint_group_merge(raw, groups));
    EXPECT_EQ(raw.size(), groups.size() + 2);  // the two dotted lines were split

    const std::vector<text_page::Baseline>& baselines = page.baselines();
    ASSERT_EQ(groups.size(), baselines.size());
    std::vector<int> owners;
    for (const std::vector<P>& group : groups) {
        // The baseline nearest to the group's first point owns it; every point lies near it.
        int owner = 0;
        for (std::size_t k = 1; k < baselines.size(); ++k)
            if (baselines[k].distance(group[0].x, group[0].y) <
                baselines[static_cast<std::size_t>(owner)].distance(group[0].x, group[0].y))
                owner = static_cast<int>(k);
        const text_page::Baseline& truth = baselines[static_cast<std::size_t>(owner)];
        for (const P& p : group) EXPECT_LT(truth.distance(p.x, p.y), 2.0) << "line " << owner;
        owners.push_back(owner);

        geometric::GeolineBase fitted;
        geometric::fit_adaptive_line(fitted, group, false, 0.01);
        const double difference = std::fabs(fitted.angle() - truth.angle());
        EXPECT_LT(std::min(difference, 180.0 - difference), 0.2) << "line " << owner;
    }
    std::sort(owners.begin(), owners.end());
    EXPECT_EQ(std::unique(owners.begin(), owners.end()), owners.end());
}

std::array<text_page::Point, 4> quad(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                                     double y3) {
    return {text_page::Point{x0, y0}, text_page::Point{x1, y1}, text_page::Point{x2, y2}, text_page::Point{x3, y3}};
}

INSTANTIATE_TEST_SUITE_P(
    Pages, TextLinePages,
    ::testing::Values(PageCase{"Level", Homography::identity()},
                      PageCase{"Rising7Degrees", Homography::rotation(-7.0, 400.0, 300.0)},
                      PageCase{"Falling4Degrees", Homography::rotation(4.0, 400.0, 300.0)},
                      PageCase{"Photographed",
                               Homography::rectangle_to_quad(800, 600, quad(30, 20, 780, 70, 760, 560, 10, 590))}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return info.param.name; });

}  // namespace
