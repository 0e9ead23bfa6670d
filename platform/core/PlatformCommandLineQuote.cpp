#include "PlatformCommandLineQuote.h"

std::u16string plat::QuoteCommandLineArgument(const std::u16string& krstrArgument) {
  std::u16string str(1, u'"');
  size_t nBackslashes = 0;
  for (const char16_t c : krstrArgument) {
    if (c == u'\\') {
      ++nBackslashes;
      continue;
    }
    str.append(c == u'"' ? 2 * nBackslashes + 1 : nBackslashes, u'\\');
    nBackslashes = 0;
    str += c;
  }
  str.append(2 * nBackslashes, u'\\');
  str += u'"';
  return str;
}
