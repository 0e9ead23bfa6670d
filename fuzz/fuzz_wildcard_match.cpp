// Wildcard matching of any pattern and text (the filters users type) against
// a dynamic-programming reference. Input: one byte giving the pattern's share
// of the rest, then units: a byte below 0xC0 is one of "ab*?A" (so stars and
// question marks are common), any other byte and the next one a raw UTF-16
// unit (never 0).
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "WildcardMatch.h"

namespace {

std::u16string Units(const uint8_t* p, size_t n) {
  static const char16_t kaAlphabet[] = u"ab*?A";
  std::u16string str;
  for (size_t i = 0; i < n && str.size() < 600; ++i) {
    if (p[i] < 0xC0) {
      str += kaAlphabet[p[i] % 5];
    } else if (i + 1 < n) {
      const char16_t c = static_cast<char16_t>((p[i] & 0x3F) << 8 | p[i + 1]);
      str += c == 0 ? u'a' : c;
      ++i;
    }
  }
  return str;
}

bool Reference(const std::u16string& krP, const std::u16string& krT) {
  std::vector<char> vRow(krT.size() + 1, 0), vNext(krT.size() + 1, 0);
  vRow[0] = 1;
  for (size_t i = 0; i < krP.size(); ++i) {
    vNext.assign(krT.size() + 1, 0);
    for (size_t j = 0; j <= krT.size(); ++j) {
      if (krP[i] == u'*')
        vNext[j] = vRow[j] || (j > 0 && vNext[j - 1]);
      else if (j > 0)
        vNext[j] = vRow[j - 1] && (krP[i] == u'?' || krP[i] == krT[j - 1]);
    }
    vRow.swap(vNext);
  }
  return vRow[krT.size()] != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t kcPattern = (size - 1) * data[0] / 255;
  const std::u16string kstrPattern = Units(data + 1, kcPattern);
  const std::u16string kstrText = Units(data + 1 + kcPattern, size - 1 - kcPattern);
  CHECK(WildcardMatch(kstrPattern.c_str(), kstrText.c_str()) == Reference(kstrPattern, kstrText));
  return 0;
}
