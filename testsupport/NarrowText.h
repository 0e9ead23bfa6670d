#pragma once
// An ASCII view of UTF-16 text for test messages and comparisons: every unit
// outside ASCII shows as '?', so that no two texts compare equal by a cut.
#include <string>

namespace ordantest {

// Through plain pointers: the tests build at -O0, where a push_back per unit
// was half of a test that compares thousands of record dumps.
inline std::string Narrow(const std::u16string& krstr) {
  std::string out(krstr.size(), '?');
  char* const pOut = out.data();
  const char16_t* const kpIn = krstr.data();
  for (size_t i = 0, n = krstr.size(); i < n; ++i)
    if (kpIn[i] < 0x80) pOut[i] = static_cast<char>(kpIn[i]);
  return out;
}

inline std::string Narrow(const char16_t* psz) { return Narrow(std::u16string(psz)); }

}  // namespace ordantest
