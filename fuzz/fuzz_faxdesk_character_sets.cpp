// Character-set texts of any content through the filtered edit's set
// building: the set holds only values below 256, paste is never allowed,
// and the editing keys always are.
#include <cstdint>
#include <cstdlib>

#include "CXString.h"
#include "PhonebookEntryDlg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string str;
  for (size_t i = 0; i + 1 < size; i += 2) {
    const char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (c != 0) str.push_back(c);
  }
  XEdit o;
  o.SetWideCharsAllowed(false);
  o.BuildSet(str.c_str());
  if (o.IsCharAllowed(22) || !o.IsCharAllowed(8) || !o.IsCharAllowed(3)) std::abort();
  for (char16_t c : str)
    if (c > 255 && o.IsCharAllowed(c)) std::abort();
  for (unsigned u = 0; u < 256; ++u)
    if (u != 3 && u != 8 && u != 22 && u != 24 && u != 26 && (o.IsCharAllowed(u) != 0) != o.IsInSet(u)) std::abort();
  return 0;
}
