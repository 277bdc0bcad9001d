// The a contrario validation of the line segment detector: the number of tests of an
// image, the log-gamma approximations, the binomial-tail NFA and the NFA of a rectangle
// over a level-line angle image.
//
// All figures are -log10(NFA); a rectangle is meaningful when its figure exceeds log_eps.
#pragma once

#include <algorithm>
#include <vector>

#include "common/image/kernel_path.h"

#include "geometric/segments/angle_field.h"
#include "geometric/segments/image_object.h"
#include "geometric/segments/line_segment_rect.h"

namespace geometric {

// log10 of the number of tests of a width x height angle image:
// 5 (log10 W + log10 H) / 2 + log10 11.
double log_number_of_tests(double width, double height);

// Smallest region worth a rectangle: trunc(-logNT / log10 p).
int minimal_region_size(double log_nt, double p);

// ln Gamma(x) for x >= 1: Lanczos up to 15, Windschitl above.
double log_gamma_lanczos(double x);
double log_gamma_windschitl(double x);
double log_gamma(double x);

// -log10(NFA) of k aligned points among n, each aligned with probability p, for 0 <= k <= n
// and 0 < p < 1.
double calculate_nfa(int n, int k, double p, double log_nt);

// calculate_nfa with the log-gamma values of whole numbers, the logarithms of recent
// probabilities and recent figures kept between calls: the same figures for fewer
// logarithms (a detection asks for a few thousand distinct figures, most of them many
// times over). Not shared between threads.
class NfaCalculator {
public:
    // Keeps up to 2^figure_bits figures (figure_bits taken into 0 to 20).
    explicit NfaCalculator(int figure_bits = 13) : figure_bits_(std::min(std::max(figure_bits, 0), 20)) {}

    double operator()(int n, int k, double p, double log_nt);

private:
    struct ProbabilityLogs {
        double p, log10_p, log_p, log_q, ratio;
    };
    // A figure and what it was asked for; n = 0 in an empty slot (a figure with n = 0 is
    // never kept).
    struct Figure {
        int n, k;
        double p, log_nt, value;
    };
    double log_gamma_of(int x);
    const ProbabilityLogs& logs_of(double p);

    int figure_bits_;
    std::vector<Figure> figures_;    // by a hash of n, k and p; the latest in each slot
    std::vector<double> log_gamma_;  // log_gamma(i), NaN until first asked for
    ProbabilityLogs probabilities_[32];
    int probability_count_ = 0;
    ProbabilityLogs spare_{};
};

// The grid points of a rectangle inside the angle image in one column: rows first to last.
struct RectangleColumn {
    int x;
    int first;
    int last;
};

// The columns of grid points of rect inside a width x height image, by increasing x, empty
// columns left out; none when a corner is not finite. The points are those the rectangle
// NFA counts. Both kernel paths give the same columns.
void rectangle_columns(const LineSegmentRect& rect, int width, int height, std::vector<RectangleColumn>& columns,
                       common::KernelPath path = common::KernelPath::fastest);

// Over the points of columns: n, their number, and aligned[j], the number of them whose angle
// lies within thresholds[j] of theta (is_aligned_angle), for j below count. With a field,
// the angles are the field's: the tests read their roundings and take an angle itself only
// where its rounding leaves a test open. Both kernel paths give the same counts.
void count_aligned_points(const std::vector<RectangleColumn>& columns, const ImageObject<double>& angles, double theta,
                          const double* thresholds, int count, int& n, int* aligned, AngleField* field = nullptr,
                          common::KernelPath path = common::KernelPath::fastest);

// -log10(NFA) of a rectangle: its grid points inside the angle image are counted, with
// those aligned with its theta within its prec, and scored with its p.
double calculate_rectangle_nfa(const LineSegmentRect& rect, const ImageObject<double>& angles, double log_nt);

}  // namespace geometric
