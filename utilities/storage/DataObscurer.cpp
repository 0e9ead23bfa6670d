/*
 * Scrambles characters by swapping the nibbles and XORing a key nibble repeated over the width, so
 * the same call with the same key restores the text: 0x41 with key 7 becomes 0x14 ^ 0x77 = 0x63,
 * and 0x63 becomes 0x41 again.
 */
#include "DataObscurer.h"

namespace {
// Stored scrambled text depends on it.
constexpr int kiStartOffset = 7;
}  // namespace

DataObscurer::DataObscurer() = default;

DataObscurer::~DataObscurer() = default;

char DataObscurer::ObscureUnobscureChar(char ch, int iKey) {
  const unsigned u = static_cast<unsigned char>(ch);
  if (u == 0 || u == 0x22) return ch;
  const unsigned c = (((u << 4) | (u >> 4)) & 0xFF) ^ ((static_cast<unsigned>(iKey) & 0xF) * 0x11);
  // With key 7, 0x77 would become 0; it stays 0x77, so it still reads back.
  if (c == 0 || c == 0x22) return ch;
  return static_cast<char>(c);
}

WCHAR DataObscurer::ObscureUnobscureWchar(WCHAR ch, int iKey) {
  const unsigned u = ch;
  if (u == 0 || u == 0x22) return ch;
  const unsigned swapped = ((u & 0x0F0F) << 4) | ((u & 0xF0F0) >> 4);
  const unsigned c = (swapped ^ ((static_cast<unsigned>(iKey) & 0xF) * 0x1111)) & 0xFFFF;
  if (c == 0 || c == 0x22) return ch;
  return static_cast<WCHAR>(c);
}

CXString DataObscurer::ObscureUnobscureCXString(CXString csText) {
  const int iLength = csText.GetLength();
  CXString csResult(csText);
  for (int i = 0; i < iLength; ++i)
    csResult.SetAt(i, ObscureUnobscureWchar(csText[i], i + kiStartOffset));
  return csResult;
}
