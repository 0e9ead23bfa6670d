#pragma once
// UTF-16 text as UTF-8 bytes, unit by unit: a surrogate is written as the
// three bytes of its own unit, as the readers under test take it back.
#include <string>

namespace ordantest {

inline std::string Utf8Units(const std::u16string& krstr) {
  std::string str;
  for (char16_t c : krstr) {
    if (c < 0x80) {
      str += static_cast<char>(c);
    } else if (c < 0x800) {
      str += static_cast<char>(0xC0 | (c >> 6));
      str += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      str += static_cast<char>(0xE0 | (c >> 12));
      str += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      str += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return str;
}

}  // namespace ordantest
