#include "StatusPageText.h"

namespace statuspage {

CXString EscapeForScriptString(const CXString& krcsValue) {
  static const char16_t kachHex[] = u"0123456789ABCDEF";
  const std::u16string kstr = static_cast<LPCWSTR>(krcsValue);
  std::u16string strOut;
  strOut.reserve(kstr.size());
  for (char16_t c : kstr) {
    if (c == u'\\' || c == u'"') {
      strOut += u'\\';
      strOut += c;
    } else if (c < 0x20 || c == 0x7F || c == 0x2028 || c == 0x2029 || c == u'<') {
      strOut += u"\\u";
      for (int iShift = 12; iShift >= 0; iShift -= 4) strOut += kachHex[(c >> iShift) & 0xF];
    } else {
      strOut += c;
    }
  }
  return CXString(strOut.c_str());
}

void SetJSVariable(PageVariables& rvVariables, CXString csKey, CXString csValue) {
  CXString csEscaped = EscapeForScriptString(csValue);
  for (auto& rEntry : rvVariables) {
    if (rEntry.first.Compare(csKey.GetLpcwstr()) == 0) {
      rEntry.second = std::move(csEscaped);
      return;
    }
  }
  rvVariables.emplace_back(std::move(csKey), std::move(csEscaped));
}

std::u16string ReplacePlaceholders(std::u16string strText, const PageVariables& krvVariables) {
  for (const auto& krEntry : krvVariables) {
    const std::u16string kstrKey = static_cast<LPCWSTR>(krEntry.first);
    if (kstrKey.empty()) continue;
    const std::u16string kstrValue = static_cast<LPCWSTR>(krEntry.second);
    std::u16string strOut;
    strOut.reserve(strText.size());
    size_t iFrom = 0;
    for (size_t i = strText.find(kstrKey); i != std::u16string::npos; i = strText.find(kstrKey, iFrom)) {
      strOut.append(strText, iFrom, i - iFrom);
      strOut += kstrValue;
      iFrom = i + kstrKey.size();
    }
    strOut.append(strText, iFrom, std::u16string::npos);
    strText = std::move(strOut);
  }
  return strText;
}

}  // namespace statuspage
