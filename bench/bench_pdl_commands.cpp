// Converting the ampersand commands of a PDL instruction: 1 MB of text with
// a command every 20 characters, against the loop a user would write with a
// std::unordered_map of the names. Goal: at least half its speed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "../environment/tests/ProductDataTestAccess.h"
#include "BenchMain.h"
#include "ByteBuffer.h"
#include "CXString.h"

namespace {

const char16_t* const kaCommands[] = {u"&esc;", u"&eA4Paper;", u"&uint16_xy;", u"&eVQ12_6x19_2;", u"&lt;"};

// Plain text of 15 to 20 characters between commands, about 1 MB of UTF-16.
// A plain function, not a lambda called in place: GCC tries to run a lambda
// that builds a static at compile time, for a constant initialization that
// can never succeed (6 s of this file's compile).
std::u16string MakeText() {
  std::u16string s;
  size_t i = 0;
  while (s.size() * 2 < (1u << 20)) {
    const std::u16string command = kaCommands[i++ % 5];
    s += command;
    s.append(20 - (command.size() % 20 == 0 ? 1 : command.size() % 6), u'a' + static_cast<char16_t>(i % 26));
  }
  return s;
}

const std::u16string& Text() {
  static const std::u16string text = MakeText();
  return text;
}

void ConvertAmpCommands(benchmark::State& state) {
  const CXString text(Text().c_str(), static_cast<int>(Text().size()));
  ByteBuffer out;
  for (auto _ : state) {
    out.clear();
    ProductDataTestAccess::ConvertAmpCommands(text, out, nullptr);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Text().size() * 2));
}

// The reference: names in a hash map, plain text narrowed to Latin-1 byte by
// byte (what the ANSI code page does for this text).
void HandWrittenUnorderedMap(benchmark::State& state) {
  const std::unordered_map<std::u16string, uint8_t> names = {
      {u"&esc;", 0x1B}, {u"&eA4Paper;", 0x02}, {u"&uint16_xy;", 0xD1}, {u"&eVQ12_6x19_2;", 0xD1}, {u"&lt;", 0x3C}};
  const std::u16string& text = Text();
  std::string out;
  for (auto _ : state) {
    out.clear();
    size_t pos = 0;
    while (pos < text.size()) {
      const size_t amp = text.find(u'&', pos);
      for (size_t i = pos; i < (amp == std::u16string::npos ? text.size() : amp); ++i) {
        out.push_back(static_cast<char>(text[i]));
      }
      if (amp == std::u16string::npos) break;
      const size_t semicolon = text.find(u';', amp);
      if (semicolon == std::u16string::npos) break;
      const auto it = names.find(text.substr(amp, semicolon + 1 - amp));
      if (it != names.end()) out.push_back(static_cast<char>(it->second));
      pos = semicolon + 1;
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size() * 2));
}

}  // namespace

BENCHMARK(ConvertAmpCommands)->Unit(benchmark::kMillisecond);
BENCHMARK(HandWrittenUnorderedMap)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv, {.fFixedHeap = true}); }
