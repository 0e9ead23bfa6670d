// The string-table reader of the resource libraries over untrusted bytes.
// A table that reads is written back out and must read again to the same
// strings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ResourceTable.h"

namespace {

// Joins a surrogate pair into one code point before encoding: D83D DE00 becomes 0x10000 + (0x3D <<
// 10) + 0x200 = 0x1F600, written as F0 9F 98 80.
void AppendUtf8(std::string& out, const std::u16string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size()) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    // Tab ends a field and newline ends a row in the text form, so neither may appear raw inside a
    // string. The backslash is doubled so that a literal backslash followed by n does not read
    // back as a newline.
    if (cp == '\\') {
      out += "\\\\";
    } else if (cp == '\t') {
      out += "\\t";
    } else if (cp == '\n') {
      out += "\\n";
    } else if (cp == '\r') {
      out += "\\r";
    } else if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plat::ResourceTable table;
  std::string error;
  if (!table.Parse(data, size, &error)) {
    // A refused table must give a reason and hold nothing, neither strings nor resources.
    if (error.empty() || table.StringCount() != 0 || table.ResourceCount() != 0) std::abort();
    return 0;
  }
  // The header row comes first, then one row per string: S, the id and the escaped text, split by
  // tabs. Resources are not written, so only the strings are compared below.
  std::string text = "ORDAN-RESOURCES\t1\n";
  for (const auto& row : table.Strings()) {
    text += "S\t" + std::to_string(row.first) + "\t";
    AppendUtf8(text, row.second);
    text += "\n";
  }
  plat::ResourceTable again;
  if (!again.Parse(reinterpret_cast<const uint8_t*>(text.data()), text.size())) std::abort();
  if (again.Strings() != table.Strings()) std::abort();
  (void)table.FindResource(u"#1", u"#1");
  return 0;
}
