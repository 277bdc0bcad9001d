// The feature stage's chain on a rendered text page, up to the text lines: the a-priori
// page analysis, the eignpoint distance, the clustering and the merging. The tests of the
// text-, margin- and blob-line creators start from its groups, and compare vanishing points
// with the page's true ones on the unit sphere of homogeneous points, so that points at
// infinity compare too.
#pragma once

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "geometric/pageanalysis/apriori_pageanalysis.h"
#include "geometric/primitives/geocoordinate.h"
#include "geometric/registration/vanishing_point_output.h"
#include "geometric/textlines/eignpoints_cluster.h"
#include "geometric/textlines/eignpoints_merger.h"
#include "geometric/textlines/eignpoints_para_setup.h"
#include "geometric/textlines/hybrid_projective_para.h"
#include "support/text_page.h"

namespace textlines_test {

using Groups = std::vector<std::vector<geometric::Geocoordinate<float>>>;

struct AnalysedPage {
    explicit AnalysedPage(const text_page::TextPage& page) : grey(page.grey()) {
        analysis = std::make_unique<geometric::AprioriPageanalysis>(&grey, &output);
    }

    // Runs the analysis and the eignpoint chain; false when a step fails.
    bool form_text_lines() {
        if (!analysis->run_page_analysis()) return false;
        std::vector<geometric::Geocoordinate<float>> points;
        if (!geometric::EignpointsParaSetup().set_up_eignpoints_para(analysis.get(), points, para)) return false;
        geometric::EignpointsCluster cluster(para.eignpointsClusteringConstraints_);
        Groups raw;
        if (!cluster.perform_eignpoints_clustering(points, raw)) return false;
        geometric::EignpointsMerger merger(analysis.get(), para.eignpointsMergerConstraints_);
        return merger.perform_eignpoint_group_merge(raw, groups);
    }

    common::BasicImage grey;
    common::BasicImage output;
    std::unique_ptr<geometric::AprioriPageanalysis> analysis;
    geometric::HybridProjectivePara para;
    Groups groups;
};

// The angle between two homogeneous points seen as directions through the origin, folded
// so that h and -h are the same point: the distance on the unit sphere, up to sign.
inline double sphere_distance(const std::array<double, 3>& u, const std::array<double, 3>& v) {
    const double nu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    const double nv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    double plus = 0.0, minus = 0.0;
    for (int i = 0; i < 3; ++i) {
        plus += (u[i] / nu + v[i] / nv) * (u[i] / nu + v[i] / nv);
        minus += (u[i] / nu - v[i] / nv) * (u[i] / nu - v[i] / nv);
    }
    return std::sqrt(std::min(plus, minus));
}

// The homogeneous form of a vanishing point in pixels, with the image's scale w (the image
// plane at distance w from the origin, so that the sphere distance measures the direction
// seen from a camera of that focal length, not from one of a single pixel).
inline std::array<double, 3> scaled(const std::array<double, 3>& h, double w) { return {h[0], h[1], h[2] * w}; }

// A solver's answer against the true vanishing point (homogeneous, image pixels) of an
// image width wide: a point found lies within 2 % of it; lines taken as parallel need a
// true point at infinity within the same measure.
inline void expect_vanishing_point(geometric::VanishingPointOutput result, const geometric::Geocoordinate<double>& vp,
                                   const std::array<double, 3>& true_point, double width) {
    const std::array<double, 3> truth = scaled(true_point, width);
    if (result == geometric::VANISHING_POINT_FOUND) {
        EXPECT_LT(sphere_distance(scaled({vp.x, vp.y, 1.0}, width), truth), 0.02);
    } else {
        EXPECT_EQ(result, geometric::VANISHING_POINT_TAKEN_AS_PARALLEL);
        EXPECT_LT(sphere_distance({truth[0], truth[1], 0.0}, truth), 0.02);
    }
}

inline std::array<text_page::Point, 4> quad(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                                            double y3) {
    return {text_page::Point{x0, y0}, text_page::Point{x1, y1}, text_page::Point{x2, y2}, text_page::Point{x3, y3}};
}

}  // namespace textlines_test
