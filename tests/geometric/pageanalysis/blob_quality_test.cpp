#include "geometric/pageanalysis/blob_quality.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/image/geometricexception.h"
#include "geometric/primitives/geocoordinate.h"
#include "support/quality_pages.h"

namespace {

using geometric::BlobQuality;
using quality_pages::Ink;

// count glyphs of height 42 from (x0, y0), 70 apart.
void glyphs(common::BasicImage& page, int x0, int y0, int count, Ink ink) {
    quality_pages::draw_row(page, x0, y0, 42, count, ink);
}

// A 640 x 180 page: a row of flat glyphs above a row of two-level glyphs.
common::BasicImage mixed_page(int flat, int two_level) {
    common::BasicImage page = quality_pages::white_page(640, 180);
    glyphs(page, 20, 20, flat, quality_pages::kFlat);
    glyphs(page, 20, 110, two_level, quality_pages::kTwoLevel);
    return page;
}

TEST(BlobQuality, DefaultIsTheHostFunctionsEvaluator) {
    const BlobQuality quality;
    EXPECT_EQ(quality.qualityAssessMethod_, BLOB_QUALITY_ALL_TEXT);
    EXPECT_EQ(quality.aoiRegion_, AOI_WHOLE_PAGE);
    EXPECT_EQ(quality.downSamplingFactor_, 1);
    EXPECT_FALSE(quality.useDocumentMargins_);
}

// Each row: clean (flat) and unclean (two-level) glyphs, the score, and whether the page's
// binarization is given or made by the evaluator.
struct ScoreCase {
    int flat, two_level;
    double score;
    bool given_binary;
};

class BlobQualityScore : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(BlobQualityScore, IsTheShareOfCleanBlobs) {
    const ScoreCase& c = GetParam();
    const common::BasicImage page = mixed_page(c.flat, c.two_level);
    const common::BasicImage binary = quality_pages::binary_of(page);
    BlobQuality quality;
    EXPECT_EQ(quality.calculate_global_quality(page, c.given_binary ? &binary : nullptr), c.score);
}

INSTANTIATE_TEST_SUITE_P(Pages, BlobQualityScore,
                         ::testing::Values(ScoreCase{0, 0, 0.0, true}, ScoreCase{3, 0, 0.0, true},
                                           ScoreCase{4, 0, 1.0, true}, ScoreCase{4, 4, 0.5, true},
                                           ScoreCase{6, 2, 0.75, true}, ScoreCase{3, 5, 0.0, true},
                                           ScoreCase{3, 0, 0.0, false}, ScoreCase{4, 0, 1.0, false},
                                           ScoreCase{4, 4, 0.5, false}, ScoreCase{6, 2, 0.75, false}),
                         [](const ::testing::TestParamInfo<ScoreCase>& info) {
    const ScoreCase& c = info.param;
    return std::to_string(c.flat) + "clean_" + std::to_string(c.two_level) + "unclean_" +
           (c.given_binary ? "GivenBinary" : "OwnBinarization");
});

// Four clean glyphs and four faint ones, 20 grey levels darker than the paper (which code
// worse than a flat model: unclean). Method 7 (least disparity 0) takes the faint glyphs as
// text, method 6 (30) does not; methods other than 6 and 7 give no score at all.
TEST(BlobQuality, MethodSetsTheLeastDisparity) {
    common::BasicImage page = quality_pages::white_page(640, 180);
    glyphs(page, 20, 20, 4, quality_pages::kFlat);
    glyphs(page, 20, 110, 4, Ink{235, 235});
    const common::BasicImage binary = quality_pages::binary_of(page);
    EXPECT_EQ(BlobQuality().calculate_global_quality(page, &binary), 0.5);
    EXPECT_EQ(BlobQuality(BLOB_QUALITY_CONTRASTED_TEXT, AOI_WHOLE_PAGE, OMIN_BINARIZATION, 1)
                  .calculate_global_quality(page, &binary),
              1.0);
    BlobQuality raised;
    raised.set_min_fore_back_disparity(30);
    EXPECT_EQ(raised.calculate_global_quality(page, &binary), 1.0);
    EXPECT_EQ(BlobQuality(static_cast<QualityAssessMethod>(5), AOI_WHOLE_PAGE, OMIN_BINARIZATION, 1)
                  .calculate_global_quality(page, &binary),
              0.0);
}

// Four clean glyphs among faint ones (measured, below the least disparity of method 6): the
// score needs more than a tenth of the measured blobs to be text.
TEST(BlobQuality, NeedsMoreThanATenthOfTheMeasuredBlobsToBeText) {
    for (const auto& [faint, score] : {std::pair<int, double>{36, 0.0}, {35, 1.0}}) {
        common::BasicImage page = quality_pages::white_page(440, 400);
        for (int i = 0; i < 4 + faint; ++i)
            quality_pages::draw_glyph(page, 10 + (i % 10) * 42, 10 + (i / 10) * 48, 24,
                                      i < 4 ? quality_pages::kFlat : Ink{240, 240});
        const common::BasicImage binary = quality_pages::binary_of(page);
        BlobQuality quality(BLOB_QUALITY_CONTRASTED_TEXT, AOI_WHOLE_PAGE, OMIN_BINARIZATION, 1);
        EXPECT_EQ(quality.calculate_global_quality(page, &binary), score) << faint << " faint glyphs";
    }
}

// Clean glyphs on the left half, unclean ones on the right: corners around the left half
// keep only the clean ones until the margins are reset.
TEST(BlobQuality, CornersLimitTheScoreToTheDocument) {
    common::BasicImage page = quality_pages::white_page(640, 100);
    glyphs(page, 20, 20, 4, quality_pages::kFlat);
    glyphs(page, 330, 20, 4, quality_pages::kTwoLevel);
    BlobQuality quality;
    EXPECT_EQ(quality.calculate_global_quality(page, nullptr), 0.5);
    quality.createDocumentMarginsFromCorners({{5, 5}, {310, 8}, {305, 95}, {8, 92}});
    EXPECT_EQ(quality.calculate_global_quality(page, nullptr), 1.0);
    EXPECT_EQ(quality.calculate_global_quality(page, nullptr), 1.0);  // the margins stay
    quality.resetDocumentMargins();
    EXPECT_EQ(quality.calculate_global_quality(page, nullptr), 0.5);
}

TEST(BlobQuality, ColourAndBinaryPagesScoreAsTheirGreyPages) {
    // Colour glyphs whose three channels differ, on white.
    const common::BasicImage grey = mixed_page(6, 2);
    common::BasicImage colour(grey.height(), grey.width(), common::IMAGE_RGB);
    common::BasicImage weighted(grey.height(), grey.width(), common::IMAGE_GRAY);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) {
            const unsigned v = grey.get_pixel(x, y);
            const unsigned r = v, g = v == 255 ? 255 : v / 2, b = v == 255 ? 255 : 255 - v;
            colour.set_pixel(x, y, r << 16 | g << 8 | b);
            weighted.set_pixel(x, y, (299 * r + 587 * g + 114 * b) / 1000);
        }
    BlobQuality quality;
    const double score = quality.calculate_global_quality(weighted, nullptr);
    EXPECT_GT(score, 0.0);
    EXPECT_EQ(quality.calculate_global_quality(colour, nullptr), score);

    // A binary page is scored as black 0 on white 255.
    const common::BasicImage binary = quality_pages::binary_of(mixed_page(5, 0));
    EXPECT_EQ(quality.calculate_global_quality(binary, nullptr), 1.0);
    const common::BasicImage too_few = quality_pages::binary_of(mixed_page(3, 0));
    EXPECT_EQ(quality.calculate_global_quality(too_few, nullptr), 0.0);
}

TEST(BlobQuality, SettersTakeEffect) {
    const common::BasicImage page = mixed_page(4, 4);
    BlobQuality quality;
    quality.set_compression_threshold(100.0);  // every text blob codes cheaply enough
    EXPECT_EQ(quality.calculate_global_quality(page, nullptr), 1.0);
    BlobQuality copy(quality);
    EXPECT_EQ(copy.calculate_global_quality(page, nullptr), 1.0);

    // Otsu's one threshold falls between the two inks of the unclean glyphs: their lighter
    // halves stay white, and what is left of them is flat.
    BlobQuality otsu;
    otsu.set_binarization_method(OTSU_BINARIZATION);
    EXPECT_EQ(otsu.calculate_global_quality(page, nullptr), 1.0);
    BlobQuality none;
    none.set_binarization_method(static_cast<BinarizationMethod>(9));
    EXPECT_THROW(none.calculate_global_quality(page, nullptr), geometric::Geometricexception);
}

// ---- Sharp, blurred and noisy pages -----------------------------------------------------

// Eight lines of twelve glyphs of height 30, the last two lines unclean: 72 clean of 96.
common::BasicImage text_page() {
    common::BasicImage page = quality_pages::white_page(640, 480);
    for (int line = 0; line < 8; ++line)
        quality_pages::draw_row(page, 20, 20 + line * 56, 30, 12,
                                line < 6 ? quality_pages::kFlat : quality_pages::kTwoLevel);
    return page;
}

// Mean over the (2 radius + 1)^2 window, clipped to the page.
common::BasicImage blurred(const common::BasicImage& page, int radius) {
    common::BasicImage out(page);
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            int sum = 0, count = 0;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int px = x + dx, py = y + dy;
                    if (px < 0 || py < 0 || px >= page.width() || py >= page.height()) continue;
                    sum += static_cast<int>(page.get_pixel(px, py));
                    ++count;
                }
            out.set_pixel(x, y, static_cast<unsigned>(sum / count));
        }
    return out;
}

// Uniform noise of the given amplitude, clipped to 0 to 255.
common::BasicImage noisy(const common::BasicImage& page, int amplitude) {
    common::BasicImage out(page);
    std::uint32_t state = 7;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            const int v = static_cast<int>(page.get_pixel(x, y)) +
                          static_cast<int>((state >> 8) % static_cast<std::uint32_t>(2 * amplitude + 1)) - amplitude;
            out.set_pixel(x, y, static_cast<unsigned>(v < 0 ? 0 : v > 255 ? 255 : v));
        }
    return out;
}

// Blur turns the glyphs' edges into ramps that two flat levels no longer describe, so the
// blurred page scores below the sharp one (every blob unclean: no score). Noise does not
// lower the score: the prediction from neighbours suffers more from it than the flat model,
// so even the unclean glyphs code as clean, and its specks enter as clean blobs.
TEST(BlobQuality, SharpPageAgainstBlurAndNoise) {
    BlobQuality quality;
    const common::BasicImage sharp = text_page();
    const double sharp_score = quality.calculate_global_quality(sharp, nullptr);
    EXPECT_EQ(sharp_score, 0.75);
    EXPECT_EQ(quality.calculate_global_quality(blurred(sharp, 1), nullptr), sharp_score);
    const double blurred_score = quality.calculate_global_quality(blurred(sharp, 2), nullptr);
    EXPECT_LT(blurred_score, sharp_score);
    EXPECT_EQ(blurred_score, 0.0);
    EXPECT_EQ(quality.calculate_global_quality(noisy(sharp, 20), nullptr), sharp_score);
    EXPECT_GT(quality.calculate_global_quality(noisy(sharp, 80), nullptr), sharp_score);
}

}  // namespace
