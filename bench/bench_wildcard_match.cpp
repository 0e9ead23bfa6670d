// The device address book filter: WildcardMatch of each lower-case pattern
// over the words of 10,000 names, against glibc fnmatch on the same
// patterns and words in UTF-8 (goal: at most 2x).
#include <benchmark/benchmark.h>
#include <fnmatch.h>

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "WildcardMatch.h"

namespace {

constexpr int kNames = 10000;

const char* const kaFirst[] = {"john", "joanna", "ann", "mark", "sofia", "miller", "jorge", "li", "amélie", "zoë"};
const char* const kaLast[] = {"smith", "jones", "muller", "garcía", "brown", "josmith", "lee", "nguyen", "kowalski"};
const char* const kaPatterns[] = {"jo*sm*", "a*", "*ann*", "m?ll*r*", "*"};

// The same index in both vectors is the same word, which the comparison of the two matchers at
// start-up relies on.
struct Words {
  std::vector<std::string> vUtf8;
  std::vector<std::u16string> vUtf16;
};

std::u16string Utf16(const std::string& krstr) {
  std::u16string str;
  for (size_t n = 0; n < krstr.size();) {
    const unsigned char kc = static_cast<unsigned char>(krstr[n]);
    if (kc < 0x80) {
      str += static_cast<char16_t>(kc);
      ++n;
    } else {  // two-byte forms only in these names
      // Joins five bits of the lead byte with six of the next one: é is C3 A9, so 3 << 6 gives C0,
      // and adding 29 gives E9.
      str += static_cast<char16_t>(((kc & 0x1F) << 6) | (static_cast<unsigned char>(krstr[n + 1]) & 0x3F));
      n += 2;
    }
  }
  return str;
}

// Each name's two words, with a number that keeps the names distinct.
const Words& TheWords() {
  // Built once, on the first call, which comes from the check below while statics are initialised.
  // As a local static it is ready then, whatever the order of the other globals.
  static const Words koWords = [] {
    Words o;
    uint32_t u = 12345;
    for (int i = 0; i < kNames; ++i) {
      // A linear congruential step; unsigned overflow wraps by definition, so each run yields the
      // same names. The picks below use bits from 8 and from 16 upwards, since the lowest bits of
      // such a generator repeat quickly.
      u = u * 1103515245u + 12345u;
      const std::string kstrFirst = kaFirst[(u >> 8) % std::size(kaFirst)];
      const std::string kstrLast = std::string(kaLast[(u >> 16) % std::size(kaLast)]) + std::to_string(i % 97);
      // Both forms are pushed together, which keeps the indexes in step. 10,000 names give 20,000
      // words.
      for (const std::string& krstr : {kstrFirst, kstrLast}) {
        o.vUtf8.push_back(krstr);
        o.vUtf16.push_back(Utf16(krstr));
      }
    }
    return o;
  }();
  return koWords;
}

void BM_WildcardMatch(benchmark::State& state) {
  const Words& kro = TheWords();
  std::vector<std::u16string> vPatterns;
  // Patterns are converted before timing, so only the matching is measured.
  for (const char* psz : kaPatterns) vPatterns.push_back(Utf16(psz));
  for (auto _ : state) {
    // The matches are counted and handed to DoNotOptimize so that the calls cannot be removed.
    int64_t iMatches = 0;
    for (const std::u16string& krPattern : vPatterns)
      for (const std::u16string& krWord : kro.vUtf16) iMatches += WildcardMatch(krPattern.c_str(), krWord.c_str()) ? 1 : 0;
    benchmark::DoNotOptimize(iMatches);
  }
  // An item is one pattern tried on one word: 20,000 * 5 = 100,000 a round.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kro.vUtf16.size() * std::size(kaPatterns)));
}
BENCHMARK(BM_WildcardMatch);

// fnmatch returns 0 for a match, hence the comparison with 0. FNM_NOESCAPE makes a backslash an
// ordinary character.
void BM_GlibcFnmatch(benchmark::State& state) {
  const Words& kro = TheWords();
  for (auto _ : state) {
    int64_t iMatches = 0;
    for (const char* pszPattern : kaPatterns)
      for (const std::string& krWord : kro.vUtf8) iMatches += fnmatch(pszPattern, krWord.c_str(), FNM_NOESCAPE) == 0 ? 1 : 0;
    benchmark::DoNotOptimize(iMatches);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kro.vUtf8.size() * std::size(kaPatterns)));
}
BENCHMARK(BM_GlibcFnmatch);

// Both agree on every word before anything is measured.
const bool kfAgree = [] {
  // This runs before main, and a single disagreement aborts the program, so no figures are printed
  // for matchers that differ.
  const Words& kro = TheWords();
  for (const char* psz : kaPatterns) {
    const std::u16string kstrPattern = Utf16(psz);
    for (size_t n = 0; n < kro.vUtf8.size(); ++n)
      if (WildcardMatch(kstrPattern.c_str(), kro.vUtf16[n].c_str()) !=
          (fnmatch(psz, kro.vUtf8[n].c_str(), FNM_NOESCAPE) == 0))
        std::abort();
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
