// The browser stand-in shows the text of pages that servers and files hand
// it: any bytes give tidy lines (no blank line, no blank at a line's ends,
// no run of blanks), and a text without markup or entities reads back as
// itself.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Utf8Units.h"
#include "WebBrowser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  const std::u16string kstr = plat::webbrowser::PageTextOf(std::string(reinterpret_cast<const char*>(data), size));
  size_t iLineStart = 0;
  for (size_t i = 0; !kstr.empty() && i <= kstr.size(); ++i) {
    if (i < kstr.size() && kstr[i] != u'\n') {
      if (kstr[i] == u'\r' || kstr[i] == u'\t' || kstr[i] == 0xA0) std::abort();
      if (kstr[i] == u' ' && i > 0 && kstr[i - 1] == u' ') std::abort();
      continue;
    }
    if (i == iLineStart) std::abort();  // an empty line
    if (kstr[iLineStart] == u' ' || kstr[i - 1] == u' ') std::abort();
    iLineStart = i + 1;
  }
  if (kstr.find(u'<') == std::u16string::npos && kstr.find(u'&') == std::u16string::npos &&
      (kstr.empty() || kstr[0] != 0xFEFF) && plat::webbrowser::PageTextOf(ordantest::Utf8Units(kstr)) != kstr)
    std::abort();
  return 0;
}
