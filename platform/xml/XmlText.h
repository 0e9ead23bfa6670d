#pragma once
// UTF-8 (the parser's form) to UTF-16 (the platform's form) and back. Bad
// sequences and lone surrogates become U+FFFD; nothing here fails.
#include <cstddef>
#include <string>
#include <string_view>

namespace platxml {

void AppendUtf8AsUtf16(std::u16string& out, const char* s, size_t n);
std::u16string Utf8ToUtf16(const char* s, size_t n);
std::u16string Utf8ToUtf16(const unsigned char* s);  // null gives the empty text
void AppendUtf16AsUtf8(std::string& out, std::u16string_view s);
std::string Utf16ToUtf8(std::u16string_view s);
inline std::string Utf16ToUtf8(const char16_t* s) {
  return s ? Utf16ToUtf8(std::u16string_view(s)) : std::string();
}

}  // namespace platxml
