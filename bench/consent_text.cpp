// Cost of preparing one consent window paragraph (about 600 characters) for
// the left-to-right renderer.
#include <benchmark/benchmark.h>

#include <string>

#include "game/consent/text/ArabicFixer.h"
#include "game/consent/text/UnicodeToKruti.h"

namespace {

// Appends whole pieces, so the result may run past length: a piece of 10 and a length of 25 give
// 30. The piece must not be empty, or the loop never ends for a positive length.
std::u16string Repeat(std::u16string_view piece, size_t length) {
    std::u16string text;
    while (text.size() < length)
        text += piece;
    return text;
}

void ArabicParagraph(benchmark::State& state) {
    const std::u16string text = Repeat(
        u"\u0646\u062D\u0646 \u0646\u0647\u062A\u0645 \u0628\u062E\u0635\u0648\u0635\u064A\u062A\u0643 "
        u"Two Hands 2026 (\u0644\u0627) ",
        600);
    for (auto _ : state)
        benchmark::DoNotOptimize(game::ArabicFixer::Fix(text, true));
    // Items are UTF-16 code units of the real text, which can be longer than 600.
    state.SetItemsProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(ArabicParagraph);

void HindiParagraph(benchmark::State& state) {
    // The phrase contains consonants joined by U+094D and the vowel sign U+093F, which is stored
    // after its consonant but drawn before it, so the conversion has both to deal with.
    const std::u16string text = Repeat(u"\u0939\u092E \u0906\u092A\u0915\u0940 "
                                       u"\u0917\u094B\u092A\u0928\u0940\u092F\u0924\u093E \u0915\u093E "
                                       u"\u0927\u094D\u092F\u093E\u0928 \u0930\u0916\u0924\u0947 "
                                       u"\u0939\u0948\u0902\u0964 \u0915\u0930\u094D\u092E "
                                       u"\u0938\u094D\u0925\u093F\u0924\u093F ",
                                       600);
    for (auto _ : state)
        benchmark::DoNotOptimize(game::UnicodeToKruti::Convert(text));
    state.SetItemsProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(HindiParagraph);

} // namespace

BENCHMARK_MAIN();
