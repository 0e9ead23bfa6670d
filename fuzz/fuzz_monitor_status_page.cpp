// The monitor's status page write: any placeholder values, set through the
// placeholder table into the page's template, leave every script string of
// the page closed where the template closes it, with no line break, no
// "<" and no unescaped quote inside, so no device text can end a string or
// the script.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "OrdanSourcePaths.h"
#include "StatusPageText.h"

namespace {

std::u16string Widen(const std::string& krstr) {
  // The template is ASCII apart from its byte-order mark.
  std::u16string str;
  for (size_t i = 0; i < krstr.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(krstr[i]);
    if (i == 0 && krstr.compare(0, 3, "\xEF\xBB\xBF") == 0) {
      str += u'\xFEFF';
      i = 2;
      continue;
    }
    str += static_cast<char16_t>(c);
  }
  return str;
}

const std::u16string& Template() {
  static const std::u16string s_str = [] {
    std::ifstream oIn(ORDAN_STATUS_TEMPLATE, std::ios::binary);
    std::stringstream ss;
    ss << oIn.rdbuf();
    return Widen(ss.str());
  }();
  return s_str;
}

// The template's placeholder keys, in order.
const std::vector<std::u16string>& Keys() {
  static const std::vector<std::u16string> s_v = [] {
    std::vector<std::u16string> v;
    const std::u16string& krstr = Template();
    for (size_t i = krstr.find(u"<<ODQ_"); i != std::u16string::npos; i = krstr.find(u"<<ODQ_", i + 1)) {
      const size_t kEnd = krstr.find(u">>", i);
      if (kEnd == std::u16string::npos) break;
      v.push_back(krstr.substr(i, kEnd + 2 - i));
    }
    return v;
  }();
  return s_v;
}

std::vector<std::u16string> Lines(const std::u16string& krstr) {
  std::vector<std::u16string> v;
  size_t iLine = 0;
  while (iLine <= krstr.size()) {
    size_t iEnd = krstr.find(u'\n', iLine);
    if (iEnd == std::u16string::npos) iEnd = krstr.size();
    v.push_back(krstr.substr(iLine, iEnd - iLine));
    iLine = iEnd + 1;
  }
  return v;
}

// The page keeps the template's lines (no value brings a line break), and
// every "var name = "...";" line a value changed still closes its string at
// the line's end, with no "<", control character or line separator inside.
bool ScriptStringsClosed(const std::u16string& krstrPage) {
  static const std::vector<std::u16string> s_vTemplate = Lines(Template());
  const std::vector<std::u16string> kvPage = Lines(krstrPage);
  if (kvPage.size() != s_vTemplate.size()) return false;
  for (size_t n = 0; n < kvPage.size(); ++n) {
    const std::u16string& kstrLine = kvPage[n];
    if (kstrLine == s_vTemplate[n]) continue;
    const size_t kQuote = s_vTemplate[n].find(u" = \"");
    if (s_vTemplate[n].rfind(u"var ", 0) != 0 || kQuote == std::u16string::npos) return false;
    if (kstrLine.compare(0, kQuote + 4, s_vTemplate[n], 0, kQuote + 4) != 0) return false;
    size_t i = kQuote + 4;
    for (; i < kstrLine.size(); ++i) {
      const char16_t c = kstrLine[i];
      if (c == u'\\') {
        ++i;
        continue;
      }
      if (c == u'"') break;
      if (c < 0x20 || c == 0x2028 || c == 0x2029 || c == u'<') return false;
    }
    if (kstrLine.compare(i, std::u16string::npos, u"\";") != 0) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::u16string>& krvKeys = Keys();
  if (krvKeys.empty()) std::abort();
  statuspage::PageVariables vVariables;
  // Records: one key byte, a length byte, then that many UTF-16 units.
  size_t i = 0;
  while (i + 2 <= size) {
    const std::u16string& krstrKey = krvKeys[data[i] % krvKeys.size()];
    const size_t kcUnits = data[i + 1];
    i += 2;
    std::u16string strValue;
    for (size_t k = 0; k < kcUnits && i + 1 < size; ++k, i += 2)
      strValue += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    statuspage::SetJSVariable(vVariables, CXString(krstrKey.c_str()), CXString(strValue.c_str()));
  }
  const std::u16string kstrPage = statuspage::ReplacePlaceholders(Template(), vVariables);
  if (!ScriptStringsClosed(kstrPage)) std::abort();
  // The template's own script end stays the only one.
  size_t cEnds = 0;
  for (size_t k = kstrPage.find(u"</script>"); k != std::u16string::npos; k = kstrPage.find(u"</script>", k + 1)) ++cEnds;
  if (cEnds != 1) std::abort();
  return 0;
}
