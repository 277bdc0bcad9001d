// Gabor kernels in integer and double form, one loop over the offsets for all four.
#include "common/imageutils/gabor_kernels.h"

#include <cmath>

#include "common/image/geometricexception.h"
#include "common/imageutils/imageutils_messages.h"
#include "common/imageutils/kernels.h"
#include "geometric/primitives/int_conversion.h"

namespace common {

namespace {

// Builds a square table of wave times envelope for each whole offset around a centre. The four
// public makers differ in two choices they pass to one template: a flag picks the sine or cosine
// wave, and a function turns each wave and envelope pair into a stored entry. Rows are filled in a
// local table and swapped in last, so a throw leaves the caller's kernel as it was.
constexpr double kTurn = 6.283;

// Fills kernel with entry(wave, envelope) for every offset, wave being sin or cos of the phase.
template <class Entry, class Value>
void make_gabor(std::vector<std::vector<Entry>>& kernel, double sigma, double frequency, double theta, double extent,
                bool sine, Value value) {
    if (std::isnan(sigma) || sigma == 0) throw geometric::Geometricexception(imageutils_messages::kGaborDeviationZero);
    // The frequency is split by axis: fs scales the horizontal offset j and fc the vertical offset
    // i, so theta 0 gives a wave that changes only from row to row.
    const double fs = std::sin(theta) * frequency, fc = std::cos(theta) * frequency;
    const long long lo = geometric::truncate_to_int(-extent * sigma), hi = geometric::truncate_to_int(sigma * extent);
    const long long n = hi - lo + 1;
    // For sigma -1 and extent 2, lo is 2 and hi is -2, so n is -3; without the guard the cast
    // would ask for a huge table.
    std::vector<std::vector<Entry>> rows(static_cast<std::size_t>(n > 0 ? n : 0));
    for (long long i = lo; i <= hi; ++i) {
        std::vector<Entry>& row = rows[static_cast<std::size_t>(i - lo)];
        row.assign(static_cast<std::size_t>(n), Entry{});
        for (long long j = lo; j <= hi; ++j) {
            const double t =
                (static_cast<double>(j * j) / (sigma * sigma) + static_cast<double>(i * i) / (sigma * sigma)) * -0.5;
            const double envelope = fast_exp(t);
            const double phase = (static_cast<double>(j) * fs + static_cast<double>(i) * fc) * kTurn;
            row[static_cast<std::size_t>(j - lo)] = value(sine ? -std::sin(phase) : std::cos(phase), envelope);
        }
    }
    kernel.swap(rows);
}

// Truncation drops weak entries: wave 0.5 with envelope 0.5 gives 64, but -0.3 with 0.01 gives
// -0.768 and becomes 0.
int scaled_entry(double wave, double envelope) { return geometric::truncate_to_int(wave * envelope * 256); }

// The double form: divided by the envelope's area sigma * 6.283 * sigma.
auto area_entry(double sigma) {
    // Sigma is captured by value because the lambda outlives this call.
    return [sigma](double wave, double envelope) { return wave * envelope / (sigma * kTurn * sigma); };
}

}  // namespace

void make_gabor_sine_kernel(std::vector<std::vector<int>>& kernel, double sigma, double frequency, double theta,
                            double extent) {
    make_gabor(kernel, sigma, frequency, theta, extent, true, scaled_entry);
}

void make_gabor_sine_kernel(std::vector<std::vector<double>>& kernel, double sigma, double frequency, double theta,
                            double extent) {
    make_gabor(kernel, sigma, frequency, theta, extent, true, area_entry(sigma));
}

void make_gabor_cosine_kernel(std::vector<std::vector<int>>& kernel, double sigma, double frequency, double theta,
                              double extent) {
    make_gabor(kernel, sigma, frequency, theta, extent, false, scaled_entry);
}

void make_gabor_cosine_kernel(std::vector<std::vector<double>>& kernel, double sigma, double frequency, double theta,
                              double extent) {
    make_gabor(kernel, sigma, frequency, theta, extent, false, area_entry(sigma));
}

}  // namespace common
