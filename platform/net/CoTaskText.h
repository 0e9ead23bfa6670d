#pragma once
// Texts handed out in CoTaskMemAlloc memory, which the caller frees with
// CoTaskMemFree.
#include <cstring>
#include <string>

#include "PlatformHandles.h"

namespace platnet {

// A copy of the text with its terminator; null when memory runs out.
inline LPWSTR CoTaskDuplicate(const std::u16string& krstr) {
  auto* psz = static_cast<LPWSTR>(CoTaskMemAlloc((krstr.size() + 1) * sizeof(WCHAR)));
  if (psz != nullptr) std::memcpy(psz, krstr.c_str(), (krstr.size() + 1) * sizeof(WCHAR));
  return psz;
}

}  // namespace platnet
