// Row widths for comparing a vectorised kernel with its plain form: 1 to 70 (every tail after
// the vector blocks of 8, 16 and 32 lanes) and a few long rows, with readable case names.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kernel_widths {

inline std::vector<int> widths() {
    std::vector<int> all;
    for (int w = 1; w <= 70; ++w) all.push_back(w);
    for (int w : {255, 1000, 4099}) all.push_back(w);
    return all;
}

inline std::string name(const ::testing::TestParamInfo<int>& info) { return "width_" + std::to_string(info.param); }

}  // namespace kernel_widths
