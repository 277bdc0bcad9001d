// Whole runs of the multi-scale binarization on rendered pages.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/image/geometricexception.h"
#include "geometric/binarization/binarization_enginee.h"
#include "geometric/binarization/omin_binarization.h"
#include "support/case_names.h"
#include "support/test_pages.h"

namespace {

using common::BasicImage;

// Block letters on a 5 x 7 grid; a glyph of cell c is 5c x 7c pixels with strokes c wide.
const std::vector<std::string>& letter(char name) {
    static const std::vector<std::string> h = {"X...X", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"};
    static const std::vector<std::string> e = {"XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "XXXXX"};
    static const std::vector<std::string> l = {"X....", "X....", "X....", "X....", "X....", "X....", "XXXXX"};
    static const std::vector<std::string> o = {".XXX.", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."};
    static const std::vector<std::string> t = {"XXXXX", "..X..", "..X..", "..X..", "..X..", "..X..", "..X.."};
    switch (name) {
        case 'H': return h;
        case 'E': return e;
        case 'L': return l;
        case 'O': return o;
        default: return t;
    }
}

// A page of grey 175 to 195 from left to right carrying a headline (none for cell 0) and
// lines of body text in dark ink (50); on_stroke tells where the ink lies.
class PrintPage {
public:
    PrintPage(int width, int height, int headlineCell, int textCell)
        : width_(width), height_(height), ink_(static_cast<std::size_t>(width) * height, false) {
        if (headlineCell > 0) write("HOT", 100, 80, headlineCell);
        const std::string text = "THE HOTEL TOLL HEEL ";
        const int advance = 6 * textCell;
        for (int top = 80 + 8 * headlineCell; top + 7 * textCell < height - 80; top += 12 * textCell) {
            std::size_t next = static_cast<std::size_t>(top / 7);  // lines start at different letters
            for (int left = 100; left + 5 * textCell < width - 100; left += advance, ++next) {
                const char name = text[next % text.size()];
                if (name != ' ') draw(name, left, top, textCell);
            }
        }
    }

    bool on_stroke(int x, int y) const { return ink_[static_cast<std::size_t>(y) * width_ + x]; }

    BasicImage grey() const {
        BasicImage page(height_, width_, common::IMAGE_GRAY);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                page.row(y)[x] = static_cast<unsigned char>(on_stroke(x, y) ? 50 : 175 + 20 * x / width_);
        return page;
    }

private:
    void write(const std::string& word, int left, int top, int cell) {
        for (const char name : word) {
            draw(name, left, top, cell);
            left += 6 * cell;
        }
    }
    void draw(char name, int left, int top, int cell) {
        const std::vector<std::string>& glyph = letter(name);
        for (int y = 0; y < 7 * cell; ++y)
            for (int x = 0; x < 5 * cell; ++x)
                if (glyph[y / cell][x / cell] == 'X')
                    ink_[static_cast<std::size_t>(top + y) * width_ + left + x] = true;
    }

    int width_, height_;
    std::vector<bool> ink_;
};

// Pixels inside the page's frame whose colour differs from the ink, and black pixels of the frame.
template <typename Ink>
int wrong_pixels(const BasicImage& output, Ink ink) {
    int wrong = 0;
    for (int y = 0; y < output.height(); ++y)
        for (int x = 0; x < output.width(); ++x) {
            const bool frame = x == 0 || y == 0 || x + 1 == output.width() || y + 1 == output.height();
            if (test_pages::black(output, x, y) != (!frame && ink(x, y))) ++wrong;
        }
    return wrong;
}

// Reaches the pyramid and the estimate of a run.
struct OminProbe : geometric::OminBinarization {
    using OminBinarization::estimatedCharacter_;
    using OminBinarization::OminBinarization;
    using OminBinarization::pyramid_;
};

// Each row: page width and height, cell of the headline and of the body text.
struct PrintCase {
    int width, height, headlineCell, textCell;
};

class MultiSizePrint : public ::testing::TestWithParam<PrintCase> {};

TEST_P(MultiSizePrint, EveryStrokeBlackAndTheBackgroundWhite) {
    const PrintCase c = GetParam();
    const PrintPage page(c.width, c.height, c.headlineCell, c.textCell);
    const BasicImage grey = page.grey();
    BasicImage output;
    geometric::BinarizationEnginee engine(&grey, &output, OMIN_BINARIZATION);
    ASSERT_EQ(engine.perfomr_binarization(), 0);
    ASSERT_EQ(output.width(), c.width);
    ASSERT_EQ(output.height(), c.height);
    EXPECT_EQ(wrong_pixels(output, [&](int x, int y) { return page.on_stroke(x, y); }), 0);
}

// Body strokes of 3 and 2 pixels under headline strokes of 30 and 40, wider than the first
// scale's window: the first page starts at scale 1 with a one-level pyramid, the second, at
// most 1000 pixels a side, at scale 0.
std::string multi_size_print_name(const ::testing::TestParamInfo<PrintCase>& info) {
    const PrintCase& c = info.param;
    return case_names::join("Width", c.width, "Height", c.height, "Headline", c.headlineCell, "Text", c.textCell);
}

INSTANTIATE_TEST_SUITE_P(Pages, MultiSizePrint,
                         ::testing::Values(PrintCase{1600, 1200, 30, 3}, PrintCase{1000, 1000, 40, 2}),
                         multi_size_print_name);

// Each row: page width and height, first scale, pyramid levels, the scale list.
struct RunCase {
    int width, height, firstScale, levels;
    std::vector<std::pair<double, double>> definitions;
};

class OminRun : public ::testing::TestWithParam<RunCase> {};

// Body text alone: no blob is too large for the first scale, so the run stops there and the
// pyramid keeps the levels it was made with.
TEST_P(OminRun, TakesItsScalesFromThePageSize) {
    const RunCase c = GetParam();
    const PrintPage page(c.width, c.height, 0, 3);
    const BasicImage grey = page.grey();
    BasicImage output;
    OminProbe omin(&grey, &output);
    ASSERT_TRUE(omin.run_binarization());
    EXPECT_EQ(omin.ominPara_.firstScale_, c.firstScale);
    EXPECT_EQ(omin.ominPara_.lastScale_, 3);
    EXPECT_EQ(omin.estimatedCharacter_.outcome_, 2);
    EXPECT_EQ(omin.obtain_rough_character_size(), 35);
    ASSERT_TRUE(omin.pyramid_);
    EXPECT_EQ(omin.pyramid_->level_count(), c.levels);
    EXPECT_EQ(static_cast<int>(omin.pyramid_->levels().size()), c.levels);
    const auto& definitions = omin.ominPara_.scaleDefinitions_;
    ASSERT_EQ(definitions.size(), c.definitions.size());
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        EXPECT_NEAR(definitions[i].first, c.definitions[i].first, 1e-7 * c.definitions[i].first) << i;
        EXPECT_EQ(definitions[i].second, c.definitions[i].second) << i;
    }
    EXPECT_EQ(wrong_pixels(output, [&](int x, int y) { return page.on_stroke(x, y); }), 0);
}

std::string omin_run_name(const ::testing::TestParamInfo<RunCase>& info) {
    const RunCase& c = info.param;
    return case_names::join("Width", c.width, "Height", c.height, "FirstScale", c.firstScale, "Levels", c.levels);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, OminRun,
    ::testing::Values(RunCase{2000, 1500, 1, 1, {{2, 289}, {57.8, 1156}, {202.3, 1e16}}},
                      RunCase{800, 600, 0, 0, {{2, 1225}, {245, 4900}, {857.5, 19600}, {2940, 1e16}}}),
    omin_run_name);

// A run keeps what it changed: after a small page the object starts at scale 0 on a large one,
// and each run makes its own pyramid.
TEST(OminRun, LaterRunsStartFromTheChangedScales) {
    const PrintPage small(800, 600, 0, 3), large(2000, 1500, 0, 3);
    const BasicImage first = small.grey(), second = large.grey();
    BasicImage output;
    OminProbe omin(&first, &output);
    ASSERT_TRUE(omin.run_binarization());
    const boost::shared_ptr<geometric::ImagePyramid> before = omin.pyramid_;
    omin.input_ = &second;
    ASSERT_TRUE(omin.run_binarization());
    EXPECT_EQ(omin.ominPara_.firstScale_, 0);
    EXPECT_EQ(omin.ominPara_.scaleDefinitions_.front().second, 35 * 35);
    EXPECT_NE(omin.pyramid_, before);
    EXPECT_EQ(omin.pyramid_->level_count(), 1);
    EXPECT_EQ(wrong_pixels(output, [&](int x, int y) { return large.on_stroke(x, y); }), 0);
}

// A mesh of 16-pixel lines 64 pixels apart is one blob too large for every scale but the
// last. Asked for scales up to 7, the run visits 1 to 4, the last one the blob calculator
// can enlarge from, and its coarse scales join the pyramid as new levels.
TEST(OminRun, CoarseScalesStopAtFourAndLeaveThePyramidsLevels) {
    const auto ink = [](int x, int y) { return x % 64 < 16 || y % 64 < 16; };
    BasicImage grey(1500, 2000, common::IMAGE_GRAY);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) grey.row(y)[x] = ink(x, y) ? 40 : 180;
    BasicImage output;
    OminProbe omin(&grey, &output);
    omin.ominPara_.lastScale_ = 7;
    ASSERT_TRUE(omin.run_binarization());
    ASSERT_EQ(omin.ominPara_.scaleDefinitions_.size(), 4u);
    EXPECT_EQ(omin.ominPara_.scaleDefinitions_.back().second, 1e16);
    EXPECT_EQ(omin.pyramid_->level_count(), 1);
    const auto& levels = omin.pyramid_->levels();
    ASSERT_EQ(levels.size(), 4u);
    const int sides[4][2] = {{1000, 750}, {500, 375}, {250, 187}, {125, 93}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(levels[i]->width(), sides[i][0]) << i;
        EXPECT_EQ(levels[i]->height(), sides[i][1]) << i;
    }
    EXPECT_EQ(wrong_pixels(output, ink), 0);
}

// Ink of 201 on 255 is above the bright limit: no statistical threshold, so the page is
// white; a limit of 201 lets the same ink be found.
TEST(OminRun, BrightInkStaysWhite) {
    const PrintPage page(600, 400, 12, 3);
    BasicImage grey = page.grey();
    int ink = 0;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) {
            grey.row(y)[x] = page.on_stroke(x, y) ? 201 : 255;
            ink += page.on_stroke(x, y);
        }
    BasicImage output;
    geometric::OminBinarization omin(&grey, &output);
    ASSERT_TRUE(omin.run_binarization());
    EXPECT_EQ(output.count_black_pixels(), 0);

    omin.ominPara_.brightLimit_ = 201;
    ASSERT_TRUE(omin.run_binarization());
    int found = 0;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) {
            if (!test_pages::black(output, x, y)) continue;
            ASSERT_TRUE(page.on_stroke(x, y)) << x << ", " << y;
            ++found;
        }
    EXPECT_GT(found, ink * 9 / 10);
}

// Pages narrower than the scales: each runs and leaves the rows inside its frame to the
// thresholds, here nothing but white.
class TinyPage : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(TinyPage, RunsToAWhitePage) {
    BasicImage grey(GetParam().second, GetParam().first, common::IMAGE_GRAY);
    grey.add_saturated(120);
    BasicImage output;
    geometric::OminBinarization omin(&grey, &output);
    ASSERT_TRUE(omin.run_binarization());
    EXPECT_EQ(output.count_black_pixels(), 0);
}

std::string tiny_page_name(const ::testing::TestParamInfo<std::pair<int, int>>& info) {
    const std::pair<int, int>& c = info.param;
    return case_names::join("Width", c.first, "Height", c.second);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TinyPage,
                         ::testing::Values(std::make_pair(1, 1), std::make_pair(2, 3), std::make_pair(3000, 3),
                                           std::make_pair(1, 1500), std::make_pair(1001, 1)),
                         tiny_page_name);

TEST(OminRun, RefusesWhatItCannotServe) {
    const BasicImage grey(30, 40, common::IMAGE_GRAY);
    BasicImage output;
    geometric::OminBinarization omin(&grey, &output);
    omin.ominPara_.smallPageSide_ = 10;
    omin.ominPara_.firstScale_ = 5;
    EXPECT_THROW(omin.run_binarization(), geometric::Geometricexception);
    omin.ominPara_.firstScale_ = 4;
    EXPECT_TRUE(omin.run_binarization());
}

}  // namespace
