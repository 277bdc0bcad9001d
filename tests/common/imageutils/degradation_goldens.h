// Degraded samples made once from the operations' fixed seeds and checked in: a change in the
// order of the draws, the seeds or the drawing shows here. Grey rows are hex bytes, binary rows
// '#' black and '.' white. The inputs are those of degradations_test.cpp: grey_ramp(w, h) has
// pixel (17 x + 29 y) mod 256, glyph(w, h) a frame, a bar and a diagonal.
#pragma once

#include <string>
#include <vector>

namespace golden {

// add_pixel_noise(grey_ramp(12, 9), ratio 0.4, amplitude 30); generators seeded 0, 1 and 2.
inline const std::vector<std::string> kPixelNoise = {
    "001120334455665a9b829ebb", "1d3b3f505c7287afa5b6c3d8", "56625c507e8fa0b7c2d3e4ec",
    "577b8d8a84abbdb3dff00112", "748596a7b8c9daebfc021e2f", "91a2b3d0c7e6e708063d274c",
    "aebad0e1ff03142536494869", "b0dcedff1e20314253647586", "fff90a1b2c3d575f708192a3",
};

// jitter_pixels(glyph(14, 12), distance 2, ratio 0.5); generators seeded 0, 1 and 0.
inline const std::vector<std::string> kJitter = {
    "..............", "..#...##......", "...########...", "..####.#####..", "..#####...##..", "...#########..",
    "..##########.#", "......###.##..", "...##########.", "..#.####.###..", "........#..#.#", ".........#..#.",
};

// add_offshoots_and_gaps(glyph(24, 20), density 0.05); generators seeded 0.
inline const std::vector<std::string> kOffshootsAndGaps = {
    "........................", "........................", "..####################..", "..###################...",
    "..####.......#......#...", "..#####...##........#...", "..##.###............##..", "..##..###...........##..",
    "..##...###..........##..", "..####################..", "..#####..#############..", "..###.....###.......##..",
    "..##.......###......##..", "..##........###.....##..", "..##.........###....##..", "..##..........###...##..",
    "..#########..#########..", "..#########..#########..", "...............#........", "........................",
};

// random_kernel_blur(glyph(12, 10), size 3, seed 7).
inline const std::vector<std::string> kRandomKernelBlur = {
    "ffffffffffffffffffffffff", "ffe5c7c6c6c6c6c6c6e0feff", "ffc08a666666666666a5dbff", "ff985100000000000066adff",
    "ff985100000000000066adff", "ff985100000000000066adff", "ff985100000000000066adff", "ffb18938383838383885adff",
    "ffd6c5989898989898c0d1ff", "ffffffffffffffffffffffff",
};

}  // namespace golden
