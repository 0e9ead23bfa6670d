#pragma once
// The texts of a generated table packed into one constant block of units,
// each ending in 0 and found by its offset. Unlike a table of pointers, the
// block and its offsets need no fixing up when the library is loaded: they
// stay read-only pages the processes share.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

template <size_t kcUnits, size_t kcTexts>
struct PackedTexts {
  std::array<char16_t, kcUnits> aUnits{};
  std::array<uint32_t, kcTexts> auOffsets{};
  constexpr const char16_t* operator[](size_t iText) const { return aUnits.data() + auOffsets[iText]; }
};

constexpr size_t PackedTextUnits(const char16_t* psz) {
  size_t n = 0;
  while (psz[n] != 0) ++n;
  return n;
}

// The units of texts textOf(0) to textOf(cTexts - 1), their ends included.
template <class TextOf>
constexpr size_t PackedUnitsOf(size_t cTexts, TextOf textOf) {
  size_t n = 0;
  for (size_t i = 0; i < cTexts; ++i) n += PackedTextUnits(textOf(i)) + 1;
  return n;
}

template <size_t kcUnits, size_t kcTexts, class TextOf>
constexpr PackedTexts<kcUnits, kcTexts> PackTexts(TextOf textOf) {
  PackedTexts<kcUnits, kcTexts> texts;
  size_t at = 0;
  for (size_t i = 0; i < kcTexts; ++i) {
    texts.auOffsets[i] = static_cast<uint32_t>(at);
    for (const char16_t* p = textOf(i); *p != 0; ++p) texts.aUnits[at++] = *p;
    texts.aUnits[at++] = 0;
  }
  return texts;
}

// A packed table's rows all made at once, for the callers that walk the
// table as an array: made at the first call, once a process per row type.
template <class TRow>
const TRow* AllTableRows(size_t cRows, TRow (*pfnRow)(size_t)) {
  static const std::vector<TRow> s_vRows = [&] {
    std::vector<TRow> vRows;
    vRows.reserve(cRows);
    for (size_t i = 0; i < cRows; ++i) vRows.push_back(pfnRow(i));
    return vRows;
  }();
  return s_vRows.data();
}
