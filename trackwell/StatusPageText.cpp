#include "StatusPageText.h"

#include <string_view>
#include <unordered_map>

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

namespace {

// Key by key in table order, each in one pass over the whole text.
std::u16string ReplaceKeyByKey(std::u16string strText, const PageVariables& krvVariables) {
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

// A key of the template's form: "<<" ... ">>" with no other ">>".
bool IsBracketedKey(std::u16string_view kstr) {
  return kstr.size() >= 4 && kstr.substr(0, 2) == u"<<" && kstr.find(u">>") == kstr.size() - 2;
}

}  // namespace

std::u16string ReplacePlaceholders(std::u16string strText, const PageVariables& krvVariables) {
  // With bracketed keys and values without "<" (every value the table
  // escapes), no value can hold or complete a key, so one pass over the text
  // gives what the key-by-key replacement gives; anything else takes that.
  std::unordered_map<std::u16string_view, size_t> mKeys;
  mKeys.reserve(krvVariables.size() * 2);
  for (size_t i = 0; i < krvVariables.size(); ++i) {
    const std::u16string_view kstrKey(krvVariables[i].first.GetLpcwstr(), static_cast<size_t>(krvVariables[i].first.GetLength()));
    if (!IsBracketedKey(kstrKey)) return ReplaceKeyByKey(std::move(strText), krvVariables);
    const std::u16string_view kstrValue(krvVariables[i].second.GetLpcwstr(), static_cast<size_t>(krvVariables[i].second.GetLength()));
    if (kstrValue.find(u'<') != std::u16string_view::npos) return ReplaceKeyByKey(std::move(strText), krvVariables);
    mKeys.emplace(kstrKey, i);  // the first entry of a key is the one replaced
  }
  const std::u16string_view kstrAll(strText);
  std::u16string strOut;
  strOut.reserve(strText.size() + strText.size() / 4);
  size_t iFrom = 0;
  size_t i = strText.find(u"<<");
  while (i != std::u16string::npos) {
    const size_t kEnd = strText.find(u">>", i + 2);
    if (kEnd == std::u16string::npos) break;
    const auto it = mKeys.find(kstrAll.substr(i, kEnd + 2 - i));
    if (it == mKeys.end()) {
      i = strText.find(u"<<", i + 1);
      continue;
    }
    strOut.append(strText, iFrom, i - iFrom);
    const CXString& krcsValue = krvVariables[it->second].second;
    strOut.append(krcsValue.GetLpcwstr(), static_cast<size_t>(krcsValue.GetLength()));
    iFrom = kEnd + 2;
    i = strText.find(u"<<", iFrom);
  }
  strOut.append(strText, iFrom, std::u16string::npos);
  return strOut;
}

}  // namespace statuspage
