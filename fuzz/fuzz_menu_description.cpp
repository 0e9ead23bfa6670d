// The menu molecule's stored description of named settings over any bytes
// of a registry value or another user's printer data: whole UTF-16 units of
// the bytes only (an odd last byte dropped, no terminator assumed), cut at a
// NUL unit, and of that only what follows the first tab.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "CXString.h"
#include "UIMenuMolecule.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Exactly the bytes on the heap: a read past them is caught.
  std::unique_ptr<BYTE[]> ap(new BYTE[size == 0 ? 1 : size]);
  if (size != 0) std::memcpy(ap.get(), data, size);
  const CXString kcs = UIMenuMolecule::descriptionFromBytes(ap.get(), size);
  const std::u16string kstrGot(kcs.GetLpcwstr(), static_cast<size_t>(kcs.GetLength()));
  // The expected text, from the units themselves.
  std::u16string str(size / 2, u'\0');
  if (!str.empty()) std::memcpy(str.data(), data, str.size() * 2);
  str.resize(std::min(str.size(), str.find(u'\0')));
  const size_t knTab = str.find(u'\t');
  if (knTab != std::u16string::npos) str.erase(0, knTab + 1);
  Check(kstrGot == str);
  Check(kstrGot.size() <= size / 2);
  Check(kstrGot.find(u'\0') == std::u16string::npos);
  return 0;
}
