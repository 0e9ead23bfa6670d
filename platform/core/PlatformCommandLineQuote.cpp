#include "PlatformCommandLineQuote.h"

namespace plat {

std::u16string QuoteCommandLineArgument(const std::u16string& krstrArgument) {
  std::u16string str(1, u'"');
  size_t cBackslashes = 0;
  for (char16_t c : krstrArgument) {
    if (c == u'\\') {
      ++cBackslashes;
      continue;
    }
    // Backslashes before a quotation mark are doubled, and the mark escaped.
    str.append(c == u'"' ? cBackslashes * 2 + 1 : cBackslashes, u'\\');
    cBackslashes = 0;
    str.push_back(c);
  }
  str.append(cBackslashes * 2, u'\\');
  str.push_back(u'"');
  return str;
}

}  // namespace plat
