// Mean and sample standard deviation of a range of numbers, used by the angle statistics
// of the side comparators.
#pragma once

#include <cmath>
#include <iterator>

namespace geometric {

// With fewer than two values the mean is the first value (0 for an empty range) and the
// deviation 0; otherwise mean = sum / n and deviation = sqrt(sum of (v - mean)^2 / (n - 1)).
template <typename Iterator>
void calculate_mean_and_deviation(Iterator first, Iterator last, double& mean, double& deviation) {
    deviation = 0.0;
    const auto n = std::distance(first, last);
    if (n < 2) {
        mean = n == 1 ? static_cast<double>(*first) : 0.0;
        return;
    }
    double sum = 0.0;
    for (Iterator it = first; it != last; ++it) sum += static_cast<double>(*it);
    mean = sum / static_cast<double>(n);
    double squares = 0.0;
    for (Iterator it = first; it != last; ++it) {
        const double d = static_cast<double>(*it) - mean;
        squares += d * d;
    }
    deviation = std::sqrt(squares / static_cast<double>(n - 1));
}

}  // namespace geometric
