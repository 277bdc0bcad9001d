/*
 * Converts between a precomposed syllable and three indices by mixed-radix arithmetic, names an
 * index through a table or an offset, and finds look-alikes by replacing one index at a time. The
 * look-alike function for characters splits its input, takes the variants of the indices and
 * composes each one back. The three-index constructor stores its arguments unchecked, so the jamo
 * lookups test the range themselves.
 */
#include "common/text/unicode/hangul_syllable.h"

#include <string>

#include "common/text/text_messages.h"

namespace common {
namespace {

constexpr int kFirstSyllable = 0xAC00;
constexpr int kLastSyllable = 0xD7A3;
constexpr int kMedialCount = 21;
constexpr int kFinalCount = 28;

constexpr WideChar kInitialJamo[19] = {0x3131, 0x3132, 0x3134, 0x3137, 0x3138, 0x3139, 0x3141, 0x3142, 0x3143, 0x3145,
                                       0x3146, 0x3147, 0x3148, 0x3149, 0x314A, 0x314B, 0x314C, 0x314D, 0x314E};
// Index 0 stands for no final consonant. The table can't become an offset from 0x3131, because the
// values skip 0x3138, 0x3143 and 0x3149, which occur only as initials.
constexpr WideChar kFinalJamo[28] = {0,      0x3131, 0x3132, 0x3133, 0x3134, 0x3135, 0x3136, 0x3137, 0x3139, 0x313A,
                                     0x313B, 0x313C, 0x313D, 0x313E, 0x313F, 0x3140, 0x3141, 0x3142, 0x3144, 0x3145,
                                     0x3146, 0x3147, 0x3148, 0x314A, 0x314B, 0x314C, 0x314D, 0x314E};

bool is_syllable(WideChar c) { return c >= kFirstSyllable && c <= kLastSyllable; }

}  // namespace

HangulSyllable::HangulSyllable(std::int32_t initial_index, std::int16_t medial_index, std::int16_t final_index)
    : initial(initial_index), medial(medial_index), final(final_index) {}

HangulSyllable::HangulSyllable(WideChar syllable) {
    if (!is_syllable(syllable)) throw text_messages::not_hangul_syllable(static_cast<unsigned>(syllable));
    // For U+D55C, s is 10588; 10588 / 588 gives initial 18 with r = 4, and 4 / 28 gives medial 0
    // and final 4.
    const int s = syllable - kFirstSyllable;
    initial = s / (kMedialCount * kFinalCount);
    const int r = s - kMedialCount * kFinalCount * initial;
    medial = r / kFinalCount;
    final = r - kFinalCount * medial;
}

WideChar HangulSyllable::compose() const {
    // The sum is unsigned so that indices outside their ranges wrap in a defined way before the
    // mask keeps the low 16 bits.
    const std::uint32_t code =
        static_cast<std::uint32_t>(kFirstSyllable) +
        (static_cast<std::uint32_t>(initial) * kMedialCount + static_cast<std::uint32_t>(medial)) * kFinalCount +
        static_cast<std::uint32_t>(final);
    return static_cast<WideChar>(code & 0xFFFF);
}

WideChar HangulSyllable::initial_jamo() const { return initial >= 0 && initial < 19 ? kInitialJamo[initial] : 0; }

WideChar HangulSyllable::medial_jamo() const {
    // The vowels are consecutive in the jamo block, so an offset is enough: index 20 gives U+3163.
    return medial >= 0 && medial < kMedialCount ? static_cast<WideChar>(0x314F + medial) : 0;
}

WideChar HangulSyllable::final_jamo() const { return final >= 0 && final < kFinalCount ? kFinalJamo[final] : 0; }

bool operator==(const HangulSyllable& a, const HangulSyllable& b) {
    return a.initial == b.initial && a.medial == b.medial && a.final == b.final;
}

std::vector<HangulSyllable> hangul_lookalikes(const HangulSyllable& h) {
    std::vector<HangulSyllable> result;
    const auto with_initial = [&](int l) { result.emplace_back(l, h.medial, h.final); };
    const auto with_medial = [&](int v) { result.emplace_back(h.initial, v, h.final); };
    const auto with_final = [&](int t) { result.emplace_back(h.initial, h.medial, t); };
    // The three checks are independent, so one syllable can yield several records, each differing
    // from h in one part: (12, 0, 16) gives (14, 0, 16), (12, 4, 16) and (12, 0, 17).
    if (h.initial == 12) with_initial(14);
    switch (h.medial) {
        case 0: with_medial(4); break;
        case 1: with_medial(5); break;
        case 4: with_medial(0); break;
        case 5: with_medial(1); break;
        case 18:
            with_medial(8);
            with_medial(13);
            break;
        case 20:
            with_medial(0);
            with_medial(4);
            break;
        default: break;
    }
    switch (h.final) {
        case 10: with_final(11); break;
        case 16: with_final(17); break;
        case 22: with_final(23); break;
        default: break;
    }
    return result;
}

std::vector<WideChar> hangul_lookalike_syllables(WideChar syllable) {
    std::vector<WideChar> result;
    // Tested first because the HangulSyllable constructor throws for such a character, while this
    // function returns an empty list.
    if (!is_syllable(syllable)) return result;
    for (const HangulSyllable& h : hangul_lookalikes(HangulSyllable(syllable))) result.push_back(h.compose());
    return result;
}

}  // namespace common
