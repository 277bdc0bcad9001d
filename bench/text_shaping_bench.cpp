// Arabic shaping and character folding over a 100,000-character mixed text (Arabic words with
// diacritics and lam-alef pairs, accented Latin, fullwidth forms, kana, ideographs, Cyrillic,
// punctuation), beside a read pass and a copy pass over the same text.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "common/text/unicode/arabic_shaping.h"
#include "common/text/unicode/character_classes.h"
#include "common/text/unicode/character_folding.h"

namespace {

using common::WideChar;
using common::WideString;

// Built on the first call and shared afterwards by reference, so all benchmarks here work on the
// same text. The benchmarks that measure a pass fetch it ahead of their loop, which keeps the
// building out of the time.
const WideString& mixed_text() {
    static const WideString text = [] {
        const WideString words[] = {u"\u0643\u062A\u0627\u0628 ",
                                    u"\u0627\u0644\u0633\u0644\u0627\u0645 ",
                                    u"\u0628\u064E\u064A\u0652\u062A\u064C ",
                                    u"caf\u00E9 na\u00EFve ",
                                    u"\uFF21\uFF22\uFF23\uFF11\uFF12 ",
                                    u"\u3072\u3089\u304C\u306A\u30AB\u30BF ",
                                    u"\u6F22\u5B57\u3001\u4E2D\u6587\u3002",
                                    u"\u041C\u043E\u0441\u043A\u0432\u0430 ",
                                    u"\u201Cquoted\u201D \u2022 \u2014 ",
                                    u"\u1EA0\u1EC7\u01A1\u0303 "};
        // A fixed seed, with a generator whose sequence the C++ standard lays down, gives the same
        // word order in each run and on each platform.
        std::mt19937 random(3);
        WideString t;
        while (t.size() < 100000) t += words[random() % (sizeof words / sizeof words[0])];
        // The loop stops once the size reaches 100000 and may overshoot by part of a word: at
        // 99,999 characters the 13-character quoted word makes 100,012, and the last 12 are cut.
        // The words use no surrogate pairs, so the cut cannot split a character.
        t.resize(100000);
        return t;
    }();
    return text;
}

void set_char_rate(benchmark::State& state) {
    // The rate is text size times iterations over time: 100 iterations in 0.05 s give 200 million
    // characters a second. The size is that of the mixed text, also where a benchmark reads a
    // shaped form of it.
    state.counters["chars"] =
        benchmark::Counter(static_cast<double>(mixed_text().size()), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_TextReadPass(benchmark::State& state) {
    const WideString& text = mixed_text();
    for (auto _ : state) {
        // 64 bits, since 100,000 units of up to 65,535 can add up to 6,553,500,000, more than 32
        // bits hold.
        std::uint64_t sum = 0;
        for (const WideChar c : text) sum += c;
        // Makes the sum count as used; otherwise the compiler could drop the whole loop.
        benchmark::DoNotOptimize(sum);
    }
    set_char_rate(state);
}
BENCHMARK(BM_TextReadPass)->Unit(benchmark::kMicrosecond);

void BM_TextCopyPass(benchmark::State& state) {
    const WideString& text = mixed_text();
    for (auto _ : state) {
        WideString out;
        // Reserving up front leaves one allocation in the time and no regrowth.
        out.reserve(text.size());
        // Flipping the lowest bit makes the pass compute each character, so it cannot turn into a
        // plain block copy.
        for (const WideChar c : text) out += static_cast<WideChar>(c ^ 1);
        benchmark::DoNotOptimize(out.data());
    }
    set_char_rate(state);
}
BENCHMARK(BM_TextCopyPass)->Unit(benchmark::kMicrosecond);

void BM_ArabicShaping(benchmark::State& state) {
    const WideString& text = mixed_text();
    for (auto _ : state) {
        WideString shaped = common::to_arabic_presentation_forms(text);
        benchmark::DoNotOptimize(shaped.data());
    }
    set_char_rate(state);
}
BENCHMARK(BM_ArabicShaping)->Unit(benchmark::kMicrosecond);

void BM_ArabicShapingAndBack(benchmark::State& state) {
    // Shaped once before the loop: the time covers only the way back to letters.
    const WideString shaped = common::to_arabic_presentation_forms(mixed_text());
    for (auto _ : state) {
        WideString letters = common::from_arabic_presentation_forms(shaped, false);
        benchmark::DoNotOptimize(letters.data());
    }
    set_char_rate(state);
}
BENCHMARK(BM_ArabicShapingAndBack)->Unit(benchmark::kMicrosecond);

// The folds of the text normalisers and the look-alike maps, chained on every character.
void BM_CharacterFolding(benchmark::State& state) {
    const WideString& text = mixed_text();
    for (auto _ : state) {
        WideString out;
        out.reserve(text.size());
        for (const WideChar c : text) {
            // The calls run from the inside out: vertical form, ASCII, bullets, then Cyrillic,
            // diacritics and kana. Each fold sees the result of the one before, so changing the
            // order can change the output.
            WideChar f = common::fold_bullets(common::fold_to_ascii(common::from_vertical_form(c)), 1);
            f = common::strip_latin_diacritics(common::fold_cyrillic_lookalikes(f));
            out += common::swap_kana_lookalike(f);
        }
        benchmark::DoNotOptimize(out.data());
    }
    set_char_rate(state);
}
BENCHMARK(BM_CharacterFolding)->Unit(benchmark::kMicrosecond);

void BM_ScriptClasses(benchmark::State& state) {
    const WideString& text = mixed_text();
    for (auto _ : state) {
        // Both class lookups feed the one sum, so neither can be left out as unused.
        int sum = 0;
        for (const WideChar c : text)
            sum += static_cast<int>(common::character_script_class(c)) + common::glyph_class(c);
        benchmark::DoNotOptimize(sum);
    }
    set_char_rate(state);
}
BENCHMARK(BM_ScriptClasses)->Unit(benchmark::kMicrosecond);

}  // namespace
