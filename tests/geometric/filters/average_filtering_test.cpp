#include "geometric/filters/average_filtering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/image/geometricexception.h"
#include "geometric/filters/box_filter.h"
#include "support/case_names.h"
#include "support/kernel_widths.h"
#include "support/test_pages.h"

namespace {

using common::BasicImage;
using Form = void (*)(const common::Image&, BasicImage&, int, int);

struct NamedForm {
    const char* name;
    Form run;
};
const NamedForm kForms[] = {
    {"column sums", &geometric::AverageFiltering::use_opencv_algorithm},
    {"summed-area table", &geometric::AverageFiltering::use_summed_area_table},
    {"bands", &geometric::AverageFiltering::use_native},
};

BasicImage random_grey(int width, int height, unsigned seed) {
    return test_pages::random_grey(width, height, 0, 255, seed);
}

BasicImage grey_rows(const std::vector<std::vector<int>>& rows) {
    BasicImage image(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()), common::IMAGE_GRAY);
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            image.set_pixel(static_cast<int>(x), static_cast<int>(y), static_cast<unsigned>(rows[y][x]));
    return image;
}

std::vector<unsigned char> pixels_of(const BasicImage& image) {
    return std::vector<unsigned char>(image.data(), image.data() + image.size_in_bytes());
}

// The mean of every window summed pixel by pixel over the mirrored image: window columns
// x - kw/2 .. x - kw/2 + kw - 1, rows likewise, column -i reading column i and column
// W - 1 + i reading column W - 1 - i.
std::vector<unsigned char> reference_mean(const BasicImage& in, int kw, int kh) {
    const int w = in.width(), h = in.height();
    auto mirror = [](int i, int n) { return i < 0 ? -i : (i >= n ? 2 * (n - 1) - i : i); };
    std::vector<unsigned char> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            long sum = 0;
            for (int v = y - kh / 2; v < y - kh / 2 + kh; ++v)
                for (int u = x - kw / 2; u < x - kw / 2 + kw; ++u) sum += in.get_pixel(mirror(u, w), mirror(v, h));
            const long n = static_cast<long>(kw) * kh;
            out.push_back(static_cast<unsigned char>((2 * sum + n) / (2 * n)));
        }
    return out;
}

// Each row: image size, requested window, the window used (at most 2 * side - 1, at least 1).
struct WindowCase {
    int width, height, kw, kh, used_kw, used_kh;
};

class AverageFilterForms : public ::testing::TestWithParam<WindowCase> {};

TEST_P(AverageFilterForms, EveryFormEqualsThePlainMirroredMean) {
    const WindowCase c = GetParam();
    const BasicImage in = random_grey(c.width, c.height, static_cast<unsigned>(c.width * 1000 + c.height * 10 + c.kw));
    const std::vector<unsigned char> expected = reference_mean(in, c.used_kw, c.used_kh);
    for (const NamedForm& form : kForms) {
        BasicImage out;
        form.run(in, out, c.kw, c.kh);
        ASSERT_EQ(out.width(), c.width) << form.name;
        ASSERT_EQ(out.height(), c.height) << form.name;
        EXPECT_EQ(pixels_of(out), expected) << form.name;
    }
}

std::string average_filter_forms_name(const ::testing::TestParamInfo<WindowCase>& info) {
    const WindowCase& c = info.param;
    return case_names::join("Width", c.width, "Height", c.height, "Kw", c.kw, "Kh", c.kh);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AverageFilterForms,
    ::testing::Values(WindowCase{37, 23, 3, 3, 3, 3}, WindowCase{41, 29, 5, 5, 5, 5}, WindowCase{33, 47, 7, 7, 7, 7},
                      WindowCase{51, 19, 9, 3, 9, 3}, WindowCase{19, 51, 1, 11, 1, 11},
                      WindowCase{101, 83, 77, 77, 77, 77},
                      // Even windows reach one pixel further before the pixel than after it.
                      WindowCase{33, 21, 4, 6, 4, 6}, WindowCase{12, 9, 2, 8, 2, 8},
                      // Windows beyond what mirroring can serve are clamped: a page 10 pixels on its short side.
                      WindowCase{15, 10, 77, 77, 29, 19}, WindowCase{64, 9, 77, 18, 77, 17},
                      WindowCase{3, 1, 7, 3, 5, 1}, WindowCase{1, 7, 5, 5, 1, 5}, WindowCase{2, 2, 5, 4, 3, 3},
                      WindowCase{1, 1, 3, 3, 1, 1}, WindowCase{9, 7, 0, -3, 1, 1}),
    average_filter_forms_name);

class ColumnSumWidths : public ::testing::TestWithParam<int> {};

// Random pages of each width: the column-sum filter's rows (sums updated and means written a
// vector at a time) equal the plain mirrored mean for small, wide and tall windows.
TEST_P(ColumnSumWidths, EqualThePlainMirroredMean) {
    const int width = GetParam();
    const int height = 1 + width % 7;
    const BasicImage in = random_grey(width, height, static_cast<unsigned>(width) * 7u + 1u);
    const std::pair<int, int> windows[] = {{3, 3}, {9, 1}, {1, 5}, {31, 3}};
    for (const auto& [kw, kh] : windows) {
        const int used_kw = std::min(kw, 2 * width - 1), used_kh = std::min(kh, 2 * height - 1);
        BasicImage out;
        geometric::AverageFiltering::use_opencv_algorithm(in, out, kw, kh);
        EXPECT_EQ(pixels_of(out), reference_mean(in, used_kw, used_kh)) << kw << " x " << kh;
    }
}

// The fastest path (16-bit column sums where they fit, window means carried in AVX2 lanes or
// summed directly for narrow windows) against the plain one, byte for byte, each writing a
// dirty buffer whole; the plain path against the mirrored mean on the narrower pages.
TEST_P(ColumnSumWidths, FastestPathWritesThePlainPathsBytes) {
    const int width = GetParam();
    const int height = 3 + width % 13;
    const BasicImage in = random_grey(width, height, static_cast<unsigned>(width) * 11u + 3u);
    const std::pair<int, int> windows[] = {{1, 1}, {3, 3}, {5, 5}, {4, 6}, {7, 9}, {6, 2}, {31, 31}, {77, 77}};
    const std::size_t size = static_cast<std::size_t>(width) * height;
    for (const auto& [kw, kh] : windows) {
        const int used_kw = std::min(kw, 2 * width - 1), used_kh = std::min(kh, 2 * height - 1);
        std::vector<unsigned char> fastest(size, 0xA5), plain(size, 0x5A);
        geometric::box_filter_mirrored(in, fastest.data(), used_kw, used_kh, common::KernelPath::fastest);
        geometric::box_filter_mirrored(in, plain.data(), used_kw, used_kh, common::KernelPath::plain);
        EXPECT_EQ(fastest, plain) << kw << " x " << kh;
        if (width <= 70) {
            EXPECT_EQ(plain, reference_mean(in, used_kw, used_kh)) << kw << " x " << kh;
        }
    }
}

// Windows taller than 257 rows need column sums beyond 16 bits; beyond 8192 pixels the means
// are taken in double precision on both paths. The fastest path sums rows first for windows
// of up to 128 pixels on each side and 8192 in all: the windows at and beyond those limits,
// on random pages and on bands of black and white rows, whose row sums change the most from
// a row to the next.
TEST(AverageFilter, TallWindowsTakeTheSameBytesOnBothPaths) {
    for (int width : {1, 7, 33, 70, 301})
        for (const bool bands : {false, true}) {
            BasicImage in = random_grey(width, 140, static_cast<unsigned>(width) + 17u);
            if (bands)
                for (int y = 0; y < 140; ++y)
                    for (int x = 0; x < width; ++x) in.set_pixel(x, y, (y / 37) % 2 == 0 ? 255u : 0u);
            for (const auto& [kw, kh] : {std::pair<int, int>{31, 259},
                                         {33, 259},
                                         {3, 279},
                                         {128, 64},
                                         {64, 128},
                                         {128, 3},
                                         {129, 63},
                                         {63, 129},
                                         {91, 91}}) {
                const int used_kw = std::min(kw, 2 * width - 1);
                const std::size_t size = static_cast<std::size_t>(width) * 140;
                std::vector<unsigned char> fastest(size, 0xA5), plain(size, 0x5A);
                geometric::box_filter_mirrored(in, fastest.data(), used_kw, kh, common::KernelPath::fastest);
                geometric::box_filter_mirrored(in, plain.data(), used_kw, kh, common::KernelPath::plain);
                EXPECT_EQ(fastest, plain) << width << (bands ? " bands: " : ": ") << kw << " x " << kh;
                if (width <= 33) {
                    EXPECT_EQ(plain, reference_mean(in, used_kw, kh))
                        << width << (bands ? " bands: " : ": ") << kw << " x " << kh;
                }
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Widths, ColumnSumWidths, ::testing::ValuesIn(kernel_widths::widths()), kernel_widths::name);

TEST(AverageFilter, RoundsTheMeanHalfUp) {
    // The centre's window is the whole image: 13 / 9 = 1.44 gives 1, 14 / 9 = 1.56 gives 2.
    const BasicImage thirteen = grey_rows({{1, 2, 1}, {2, 1, 2}, {1, 2, 1}});
    const BasicImage fourteen = grey_rows({{2, 1, 2}, {1, 2, 1}, {2, 1, 2}});
    for (const NamedForm& form : kForms) {
        BasicImage out;
        form.run(thirteen, out, 3, 3);
        EXPECT_EQ(out.get_pixel(1, 1), 1u) << form.name;
        form.run(fourteen, out, 3, 3);
        EXPECT_EQ(out.get_pixel(1, 1), 2u) << form.name;
    }
    // A 14 x 7 window over 49 ones and 49 zeros: the mean is exactly one half.
    BasicImage half(7, 14, common::IMAGE_GRAY);
    for (int i = 0; i < 98; i += 2) half.data()[i] = 1;
    for (const NamedForm& form : kForms) {
        BasicImage out;
        form.run(half, out, 14, 7);
        EXPECT_EQ(out.get_pixel(7, 3), 1u) << form.name;
    }
}

TEST(AverageFilter, ConstantImageStaysConstantUpToTheLargestWindow) {
    // The largest window's sums (255 * 2919 * 2919) no longer fit 31 bits.
    BasicImage white(1460, 1460, common::IMAGE_GRAY);
    std::fill(white.data(), white.data() + white.size_in_bytes(), 255);
    for (const NamedForm& form : kForms) {
        BasicImage out;
        form.run(white, out, 5000, 5000);
        EXPECT_EQ(pixels_of(out), pixels_of(white)) << form.name;
    }
}

TEST(AverageFilter, MirrorsAboutTheBorderPixel) {
    // Column 0 averages 30, 20, 10, 20, 30; the last column 20, 30, 40, 30, 20.
    const BasicImage row = grey_rows({{10, 20, 30, 40}});
    for (const NamedForm& form : kForms) {
        BasicImage out;
        form.run(row, out, 5, 1);
        EXPECT_EQ(pixels_of(out), (std::vector<unsigned char>{22, 24, 26, 28})) << form.name;
    }
}

TEST(AverageFilter, ResetsTheOutputWritesAWrappedBufferInPlaceAndMayFilterInPlace) {
    const BasicImage in = random_grey(23, 17, 7);
    const std::vector<unsigned char> expected = reference_mean(in, 5, 7);
    for (const NamedForm& form : kForms) {
        BasicImage colour(4, 6, common::IMAGE_RGB, 72, 96);
        form.run(in, colour, 5, 7);
        EXPECT_EQ(colour.image_type(), common::IMAGE_GRAY) << form.name;
        EXPECT_EQ(colour.x_resolution(), 300) << form.name;
        EXPECT_EQ(colour.y_resolution(), 300) << form.name;
        EXPECT_EQ(pixels_of(colour), expected) << form.name;

        std::vector<unsigned char> host(23 * 17, 1);
        BasicImage wrapped(host.data(), 17, 23, common::IMAGE_GRAY);
        form.run(in, wrapped, 5, 7);
        EXPECT_EQ(wrapped.data(), host.data()) << form.name;
        EXPECT_EQ(host, expected) << form.name;

        BasicImage same(in);
        form.run(same, same, 5, 7);
        EXPECT_EQ(pixels_of(same), expected) << form.name;
    }
}

TEST(AverageFilter, RejectsImagesThatAreNotGreyAndKeepsEmptyImagesEmpty) {
    for (const NamedForm& form : kForms) {
        BasicImage out;
        EXPECT_THROW(form.run(BasicImage(5, 5, common::IMAGE_RGB), out, 3, 3), geometric::Geometricexception);
        EXPECT_THROW(form.run(BasicImage(5, 5, common::IMAGE_BINARY), out, 3, 3), geometric::Geometricexception);
        BasicImage empty(0, 0, common::IMAGE_GRAY);
        form.run(empty, out, 3, 3);
        EXPECT_EQ(out.width(), 0) << form.name;
        EXPECT_EQ(out.height(), 0) << form.name;
        EXPECT_EQ(out.image_type(), common::IMAGE_GRAY) << form.name;
    }
}

// ---- Buffer-level forms ---------------------------------------------------------------

// An output buffer with a guard zone after its width x height pixels.
struct GuardedOutput {
    GuardedOutput(int w, int h)
        : pixels(static_cast<std::size_t>(w) * h + kGuard, kMark), size(static_cast<std::size_t>(w) * h) {}
    bool guard_intact() const {
        for (std::size_t i = size; i < pixels.size(); ++i)
            if (pixels[i] != kMark) return false;
        return true;
    }
    std::vector<unsigned char> image() const {
        return std::vector<unsigned char>(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(size));
    }
    static constexpr std::size_t kGuard = 64;
    static constexpr unsigned char kMark = 0xA5;
    std::vector<unsigned char> pixels;
    std::size_t size;
};

// Each row: output size and an even window; the source is the output extended by the half
// window on every side.
struct EvenCase {
    int width, height, kw, kh;
};

class BoxFilterCoreEvenWindows : public ::testing::TestWithParam<EvenCase> {};

TEST_P(BoxFilterCoreEvenWindows, FillTheOutputAndWriteNothingBeyondIt) {
    const EvenCase c = GetParam();
    const int sw = c.width + 2 * (c.kw / 2), sh = c.height + 2 * (c.kh / 2);
    const BasicImage src = random_grey(sw, sh, 3);
    GuardedOutput dst(c.width, c.height);
    geometric::box_filter_core(src.data(), sw, sh, dst.pixels.data(), c.width, c.height, c.kw, c.kh, 0, 0);
    EXPECT_TRUE(dst.guard_intact());
    // Output (x, y) is the mean of source columns x .. x + kw - 1 and rows y .. y + kh - 1.
    std::vector<unsigned char> expected;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            long sum = 0;
            for (int v = y; v < y + c.kh; ++v)
                for (int u = x; u < x + c.kw; ++u) sum += src.get_pixel(u, v);
            const long n = static_cast<long>(c.kw) * c.kh;
            expected.push_back(static_cast<unsigned char>((2 * sum + n) / (2 * n)));
        }
    EXPECT_EQ(dst.image(), expected);
}

std::string box_filter_core_even_windows_name(const ::testing::TestParamInfo<EvenCase>& info) {
    const EvenCase& c = info.param;
    return case_names::join("Width", c.width, "Height", c.height, "Kw", c.kw, "Kh", c.kh);
}

INSTANTIATE_TEST_SUITE_P(Table, BoxFilterCoreEvenWindows,
                         ::testing::Values(EvenCase{17, 11, 4, 4}, EvenCase{9, 13, 3, 6}, EvenCase{20, 5, 10, 2}),
                         box_filter_core_even_windows_name);

TEST(AverageFilterBuffers, DirectWindowSumsAgreeWithTheRollingTableAtAnyOffset) {
    const int sw = 29, sh = 21, kw = 7, kh = 5;
    const BasicImage src = random_grey(sw, sh, 11);
    // Offsets place the filtered pixels inside and partly outside a 25 x 19 output.
    const int offsets[][2] = {{3, 2}, {0, 0}, {-2, 4}, {6, -1}};
    for (const auto& o : offsets) {
        GuardedOutput rolling(25, 19), direct(25, 19);
        geometric::AverageFiltering::perform_averaging(src.data(), sw, sh, rolling.pixels.data(), 25, 19, kw, kh, o[0],
                                                       o[1]);
        geometric::AverageFiltering::sum_area_table(src.data(), sw, sh, direct.pixels.data(), 25, 19, kw, kh, o[0],
                                                    o[1]);
        EXPECT_TRUE(rolling.guard_intact());
        EXPECT_TRUE(direct.guard_intact());
        EXPECT_EQ(rolling.image(), direct.image());
        // Source pixel (hx + 4, hy + 3) lands at (hx + 4 - x offset, hy + 3 - y offset).
        long sum = 0;
        for (int v = 3; v < 3 + kh; ++v)
            for (int u = 4; u < 4 + kw; ++u) sum += src.get_pixel(u, v);
        const int x = kw / 2 + 4 - o[0], y = kh / 2 + 3 - o[1];
        EXPECT_EQ(rolling.pixels[static_cast<std::size_t>(y) * 25 + x], (2 * sum + kw * kh) / (2 * kw * kh));
    }
}

}  // namespace
