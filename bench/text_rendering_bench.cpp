// The font engine's main road: a 10-point line of text laid out and rendered (glyph choice,
// kerning, bitmaps pasted a byte at a time), and an A4 grey page at 300 dpi written full of
// such lines through the text-sample steps, beside BM_ReadPass and BM_CopyPass on a page of
// the same size. Faces and glyph maps are cached after the first line, as in use.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "common/text/fonts/sample_from_fonts_extractor.h"
#include "common/text/fonts/text_sample_internal.h"
#include "common/text/utf8_conversion.h"
#include "pages.h"

namespace {

using common::SampleFromFontsExtractor;

const std::string kLine = "The quick brown fox jumps over the lazy dog, 1234567890 times (AVA Wa To).";
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void BM_TextLineRender(benchmark::State& state) {
    SampleFromFontsExtractor fonts;
    const common::WideString key = fonts.register_font_file(kFont, 0);
    const common::WideString text = common::decode_utf8(kLine);
    double start[2], end[2];
    std::vector<SampleFromFontsExtractor::ImageBox> boxes;
    for (auto _ : state) {
        const auto run = fonts.layout_text(text, 10, true, key, 1, 1);
        auto line = fonts.render_text_line(run, 10, false, key, 0.0, 0, 0.0, false, 1.0, 1.0, 0, 1, false, start, end,
                                           boxes, 0);
        benchmark::DoNotOptimize(line);
    }
    state.counters["chars"] =
        benchmark::Counter(static_cast<double>(text.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TextLineRender)->Unit(benchmark::kMicrosecond);

void BM_TextSampleA4(benchmark::State& state) {
    SampleFromFontsExtractor fonts;
    const common::WideString key = fonts.register_font_file(kFont, 0);
    common::BasicImage page(bench::kA4Height, bench::kA4Width, common::IMAGE_GRAY);
    for (auto _ : state) {
        for (int y = 100; y + 60 < page.height(); y += 50) {
            const double at[2] = {100.0, static_cast<double>(y)};
            common::text_sample_internal::render_into(fonts, key, page, kLine, at, 10, 0);
        }
        benchmark::ClobberMemory();
    }
    bench::set_pixel_rate(state, page);
}
BENCHMARK(BM_TextSampleA4)->Unit(benchmark::kMillisecond);

}  // namespace
