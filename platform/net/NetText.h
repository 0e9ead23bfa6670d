#pragma once
// Wide texts in the UTF-8 form the directory libraries take.
#include <string>

#include "CodePages.h"

namespace platnet {

// Empty for a null or empty text.
inline std::string Utf8(LPCWSTR psz) {
  if (psz == nullptr) return {};
  const int cb = WideCharToMultiByte(CP_UTF8, 0, psz, -1, nullptr, 0, nullptr, nullptr);
  if (cb <= 1) return {};
  std::string str(static_cast<size_t>(cb), '\0');
  WideCharToMultiByte(CP_UTF8, 0, psz, -1, str.data(), cb, nullptr, nullptr);
  str.resize(static_cast<size_t>(cb) - 1);
  return str;
}

}  // namespace platnet
