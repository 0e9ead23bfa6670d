#pragma once
// Text helpers the toolbase and hubmodel tests share: a CXString's text as a
// std::u16string, its ASCII view, whether a text holds another, and how many
// recorded debug lines hold a text. One definition each, so that test files
// compiled together in one batch see one function under each name.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "CXString.h"
#include "DebugMessageManager.h"
#include "NarrowText.h"

namespace ordantest {

// cch CJK ideographs drawn from the seed, a text no compression shrinks
// much: a setting that stays as large as it is written.
inline std::u16string SeededIdeographs(size_t cch, uint32_t uSeed) {
  std::u16string str(cch, u'a');
  for (char16_t& c : str) {
    uSeed = uSeed * 1103515245u + 12345u;
    c = char16_t(0x4E00 + (uSeed >> 16) % 0x5000);
  }
  return str;
}

// The parts joined. A braced list evaluates its parts left to right, so
// parts that consume a shared state (an insertion list's items, say) come out
// in reading order; a chain of '+' leaves their order to the compiler.
inline std::string InOrder(std::initializer_list<std::string> parts) {
  std::string s;
  for (const std::string& kr : parts) s += kr;
  return s;
}

inline std::u16string Str(const CXString& krcs) {
  return std::u16string(krcs.GetLpcwstr(), static_cast<size_t>(krcs.GetLength()));
}

inline std::string Narrow(const CXString& krcs) { return Narrow(Str(krcs)); }

inline bool Contains(const std::u16string& krstrText, const std::u16string& krstrPart) {
  return krstrText.find(krstrPart) != std::u16string::npos;
}

// Recorded debug lines (the whole formatted line) that hold the text.
inline size_t CountRecordedLinesContaining(const std::u16string& krstrText) {
  size_t count = 0;
  for (const auto& krLine : GetDebugMessageManager().GetRecordedLines())
    if (Str(krLine.csLine).find(krstrText) != std::u16string::npos) ++count;
  return count;
}

}  // namespace ordantest
