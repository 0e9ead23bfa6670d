#pragma once
// An ASCII view of UTF-16 text for test messages and comparisons: every unit
// outside ASCII shows as '?', so that no two texts compare equal by a cut.
#include <string>

namespace ordantest {

inline std::string Narrow(const std::u16string& krstr) {
  std::string out;
  out.reserve(krstr.size());
  for (char16_t c : krstr) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

inline std::string Narrow(const char16_t* psz) { return Narrow(std::u16string(psz)); }

}  // namespace ordantest
