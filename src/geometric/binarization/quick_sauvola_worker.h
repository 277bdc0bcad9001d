// One run of the fast Sauvola binarization: optional 3 x 3 weighted smoothing of the grey
// page, then T = trunc((s k / 128 + (1 - k)) m) per pixel from window sums of integral rows
// kept in a ring of (B + 1) rows, so the page is swept once whatever the window.
//
// Built and destroyed inside SauvolaBinarization::run_binarization_imp. Near the page
// margins the deviation comes from three tables of roots; the centre computes the root.
#pragma once

#include <vector>

#include "common/image/image.h"
#include "common/image/kernel_path.h"
#include "geometric/binarization/sauvola_para.h"

namespace geometric {

class QuickSauvolaWorker {
public:
    // input: an unpadded grey page, smoothed in place by the run; output: the binary result.
    QuickSauvolaWorker(common::Image* input, common::BasicImage* output);
    ~QuickSauvolaWorker();
    QuickSauvolaWorker(const QuickSauvolaWorker&) = delete;
    QuickSauvolaWorker& operator=(const QuickSauvolaWorker&) = delete;

    // Smooths (when para_.smoothing_) and thresholds the page into the output; black pixels
    // are set bits of the zero-filled output. Always true; failures throw Geometricexception.
    bool run();

    // The window side the run uses: the requested one, or (smaller side) / 11 but at least 2
    // when eleven windows do not fit across the smaller side.
    static int used_window(int window, int width, int height);

    // Thresholds pixels (rows width bytes apart) into binary rows of ((width + 31) / 32) * 4
    // bytes. Throws Geometricexception(" The window size is too large") when the smaller side
    // is below twice the ring height, "Allocating memory failed!" when the integral rows
    // cannot be allocated, and another message for a window below 1.
    // Both kernel paths give the same bits.
    void compute_integral_statistics(unsigned char* pixels, unsigned char* output, int width, int height, int window,
                                     float k, int darkLimit, int brightLimit, bool wideMargin,
                                     common::KernelPath path = common::KernelPath::fastest);

    // 3 x 3 smoothing in place, the centre weighted by weight + 1 (interior pixels) and the
    // first and last pixel of a row from the page as smoothed so far; the last row is kept,
    // as are pages narrower or lower than 2 pixels. Throws Geometricexception
    // ("Wrong weighting parameter for smoothing") for weight < 0 and ("Locating error failed!")
    // when its row sums cannot be allocated.
    void smooth_with_weight(unsigned char* pixels, int width, int height, int weight);

    // The standard deviation the margin zones take for a variance (negative counts as 0).
    float table_root(float variance) const;

    common::Image* input_;
    common::BasicImage* output_;
    SauvolaPara para_;
    std::vector<unsigned char> bitMasks_;  // mask of pixel x mod 8 within its byte
    std::vector<float> rootsLow_;          // sqrt(i / 10), i = 0..1000
    std::vector<float> rootsMid_;          // sqrt(100 + 2 i), i = 0..450
    std::vector<float> rootsHigh_;         // sqrt(1000 + 10 i), i = 0..1539

private:
    void fill_sqrt_table();
    // The thresholding over a ring of integral rows whose cells are Cell (modulo 2^32 or 2^64).
    template <typename Cell>
    void threshold_page(const unsigned char* pixels, unsigned char* output, int width, int height, int v, int B,
                        float k, int darkLimit, int brightLimit, common::KernelPath path) const;
};

}  // namespace geometric
