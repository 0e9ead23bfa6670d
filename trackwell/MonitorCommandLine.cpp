#include "MonitorCommandLine.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "WideString.h"

namespace {

bool CommandLineSpace(char16_t c) { return plat::iswspace(static_cast<WCHAR>(c)) != 0; }

// The text after the quote at index i up to the next (or to the end).
std::u16string Between(const std::u16string& krstr, const std::vector<size_t>& krv, size_t iOpen) {
  if (iOpen >= krv.size()) return std::u16string();
  const size_t kBegin = krv[iOpen] + 1;
  if (iOpen + 1 >= krv.size()) return krstr.substr(kBegin);
  return krstr.substr(kBegin, krv[iOpen + 1] - kBegin);
}

std::u16string AfterLastBackslash(const std::u16string& krstr) {
  const size_t k = krstr.rfind(u'\\');
  return k == std::u16string::npos ? krstr : krstr.substr(k + 1);
}

}  // namespace

bool IsBlankText(const std::u16string& krstr) {
  return std::all_of(krstr.begin(), krstr.end(), [](char16_t c) { return c == u' '; });
}

std::u16string QuotedShellLine(const std::u16string& krstrLine) {
  size_t kEnd = krstrLine.size();
  while (kEnd > 0 && CommandLineSpace(krstrLine[kEnd - 1])) --kEnd;
  if (krstrLine.find(u'"') != std::u16string::npos || kEnd < 4) return krstrLine;
  const std::u16string kstrSwitch = krstrLine.substr(kEnd - 2, 2);
  if (!CommandLineSpace(krstrLine[kEnd - 3]) || kstrSwitch[0] != u'/' ||
      std::u16string(u"stacr").find(kstrSwitch[1]) == std::u16string::npos)
    return krstrLine;
  size_t kBegin = 0, kPrinterEnd = kEnd - 3;
  while (kBegin < kPrinterEnd && CommandLineSpace(krstrLine[kBegin])) ++kBegin;
  while (kPrinterEnd > kBegin && CommandLineSpace(krstrLine[kPrinterEnd - 1])) --kPrinterEnd;
  if (kBegin == kPrinterEnd) return krstrLine;
  return u"\"" + krstrLine.substr(kBegin, kPrinterEnd - kBegin) + u"\" " + kstrSwitch;
}

MonitorCommandLine MonitorCommandLine::Parse(const std::u16string& krstrLine) {
  MonitorCommandLine o;
  if (IsBlankText(krstrLine)) {
    o.fBlank = true;
    return o;
  }
  std::vector<size_t> vQuotes;  // q1..q9
  for (size_t i = krstrLine.find(u'"'); i != std::u16string::npos && vQuotes.size() < 9; i = krstrLine.find(u'"', i + 1))
    vQuotes.push_back(i);
  if (vQuotes.size() < 2) {
    o.strPrinterName = krstrLine;
  } else {
    o.strPrinterName = krstrLine.substr(vQuotes[0] + 1, vQuotes[1] - vQuotes[0] - 1);
    // Second: after q2 without q3; after q3 without q4; else between q3 and q4.
    if (vQuotes.size() < 3) o.strSecond = krstrLine.substr(vQuotes[1] + 1);
    else o.strSecond = Between(krstrLine, vQuotes, 2);
    size_t k = 0;
    while (k < o.strSecond.size() && CommandLineSpace(o.strSecond[k])) ++k;
    o.strSecond.erase(0, k);
    o.strThird = Between(krstrLine, vQuotes, 4);
    o.strPort = Between(krstrLine, vQuotes, 6);
    o.strApplicationWindow = Between(krstrLine, vQuotes, 7);
  }
  const size_t kSlash = o.strSecond.find(u'/');
  o.fSwitchMode = kSlash != std::u16string::npos && kSlash < 3;
  if (o.fSwitchMode) {
    struct Switch {
      const char16_t* psz;
      int iKind;
    };
    o.iTabKind = 1;
    for (const Switch& k : {Switch{u"/s", 1}, Switch{u"/t", 2}, Switch{u"/a", 3}, Switch{u"/c", 4}, Switch{u"/r", 5}})
      if (o.strSecond == k.psz) o.iTabKind = k.iKind;
  } else if (!o.strThird.empty()) {
    o.strDocumentName = o.strThird;
    o.strJobKey = o.strSecond;
  } else {
    o.strDocumentName = o.strSecond;
  }
  return o;
}

std::u16string MonitorCommandLine::ClassName(const std::u16string& krstrPrefix) const {
  std::u16string str = krstrPrefix + AfterLastBackslash(strPrinterName);
  if (!strPort.empty()) str += u"-" + AfterLastBackslash(strPort);
  return str;
}

std::u16string MonitorCommandLine::Identity() const {
  return strPort.empty() ? strPrinterName : strPrinterName + u"-" + strPort;
}

void JobHandOver::Fill(const std::u16string& krstrJobKey, const std::u16string& krstrDocumentName) {
  std::memset(this, 0, sizeof(*this));
  const size_t kcchKey = std::min(krstrJobKey.size(), kcchField - 1);
  const size_t kcchDocument = std::min(krstrDocumentName.size(), kcchField - 1);
  std::copy_n(krstrJobKey.data(), kcchKey, szJobKey);
  std::copy_n(krstrDocumentName.data(), kcchDocument, szDocumentName);
}

bool JobHandOver::Read(const void* pvData, size_t cbData, std::u16string& rstrJobKey, std::u16string& rstrDocumentName) {
  rstrJobKey.clear();
  rstrDocumentName.clear();
  if (pvData == nullptr) return false;
  const auto* pb = static_cast<const unsigned char*>(pvData);
  auto field = [&](size_t cbOffset) {
    std::u16string str;
    for (size_t i = 0; i < kcchField && cbOffset + 2 * i + 1 < cbData; ++i) {
      const char16_t c = static_cast<char16_t>(pb[cbOffset + 2 * i] | pb[cbOffset + 2 * i + 1] << 8);
      if (c == 0) break;
      str += c;
    }
    return str;
  };
  rstrJobKey = field(0);
  rstrDocumentName = field(2 * kcchField);
  return true;
}
