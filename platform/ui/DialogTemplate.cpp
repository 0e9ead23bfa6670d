/*
 * Turns a dialog description written as tab-separated text lines into a DialogTemplate, and scales
 * dialog units to pixels. ParseDialogTemplate hands bytes that begin with the extended binary
 * signature to ParseBinaryDialogTemplate. It splits other input into lines and the lines into
 * fields, which the small parsers turn into numbers, styles, rectangles and UTF-16 text. The first
 * field names the record, and the DIALOG line has to come before a FONT, EXSTYLE or CONTROL line.
 * One bad field or unknown record fails the whole parse.
 */
#include <algorithm>
#include <cstring>

#include "DialogInternals.h"
#include "CodePages.h"

namespace {

struct StyleName {
  const char* pszName;
  DWORD dwValue;
};

// ParseStyle refuses a name that isn't listed here; other bits can be given in hex. Button kinds
// are numbers, not separate bits: BS_DEFPUSHBUTTON (1) joined with BS_CHECKBOX (2) gives
// BS_AUTOCHECKBOX (3).
const StyleName kStyleNames[] = {
    {"WS_POPUP", WS_POPUP},       {"WS_CHILD", WS_CHILD},
    {"WS_VISIBLE", WS_VISIBLE},   {"WS_DISABLED", WS_DISABLED},
    {"WS_BORDER", WS_BORDER},     {"WS_CAPTION", WS_CAPTION},
    {"WS_SYSMENU", WS_SYSMENU},   {"WS_VSCROLL", WS_VSCROLL},
    {"WS_GROUP", WS_GROUP},       {"WS_TABSTOP", WS_TABSTOP},
    {"DS_MODALFRAME", DS_MODALFRAME}, {"DS_CENTER", DS_CENTER},
    {"DS_SETFONT", DS_SETFONT},   {"DS_3DLOOK", DS_3DLOOK},
    {"ES_LEFT", ES_LEFT},         {"ES_PASSWORD", ES_PASSWORD},
    {"ES_AUTOHSCROLL", ES_AUTOHSCROLL}, {"ES_READONLY", ES_READONLY},
    {"ES_NUMBER", ES_NUMBER},     {"BS_PUSHBUTTON", BS_PUSHBUTTON},
    {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON}, {"BS_CHECKBOX", BS_CHECKBOX},
    {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX}, {"BS_RADIOBUTTON", BS_RADIOBUTTON},
    {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON}, {"SS_LEFT", SS_LEFT},
    {"SS_BITMAP", SS_BITMAP},     {"CBS_DROPDOWN", CBS_DROPDOWN},
    {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST}, {"CBS_AUTOHSCROLL", CBS_AUTOHSCROLL},
};

// Keeps empty fields: "a||b" split at '|' gives "a", "" and "b", and an empty string gives one
// empty field. The result so has at least one entry, and ParseDialogTemplate can read v[0] without
// a check.
std::vector<std::string> Split(const std::string& krs, char c) {
  std::vector<std::string> v;
  size_t i = 0;
  for (;;) {
    const size_t j = krs.find(c, i);
    v.push_back(krs.substr(i, j == std::string::npos ? std::string::npos : j - i));
    if (j == std::string::npos) return v;
    i = j + 1;
  }
}

bool ParseInt(const std::string& krs, long long llMin, long long llMax, long long& rll) {
  // Twelve characters at most keep the sum far inside a long long, so the range check can wait
  // until after the loop.
  if (krs.empty() || krs.size() > 12) return false;
  size_t i = krs[0] == '-' ? 1 : 0;
  if (i == krs.size()) return false;
  long long ll = 0;
  for (; i < krs.size(); ++i) {
    if (krs[i] < '0' || krs[i] > '9') return false;
    ll = ll * 10 + (krs[i] - '0');
  }
  if (krs[0] == '-') ll = -ll;
  if (ll < llMin || ll > llMax) return false;
  rll = ll;
  return true;
}

// Takes one hex number or names joined by '|', not a mix, and no spaces between.
// "WS_POPUP|WS_CAPTION" gives 0x80000000 | 0x00C00000 = 0x80C00000. An empty field fails, as the
// table has no empty name.
bool ParseStyle(const std::string& krs, DWORD& rdw) {
  rdw = 0;
  if (krs.size() > 2 && krs[0] == '0' && (krs[1] == 'x' || krs[1] == 'X')) {
    // "0x" and eight digits fill a DWORD; a ninth digit would shift the first one out.
    if (krs.size() > 10) return false;
    for (size_t i = 2; i < krs.size(); ++i) {
      const char c = krs[i];
      const int n = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (n < 0) return false;
      rdw = (rdw << 4) | static_cast<DWORD>(n);
    }
    return true;
  }
  for (const std::string& strName : Split(krs, '|')) {
    auto it = std::find_if(std::begin(kStyleNames), std::end(kStyleNames),
                           [&](const StyleName& k) { return strName == k.pszName; });
    if (it == std::end(kStyleNames)) return false;
    rdw |= it->dwValue;
  }
  return true;
}

// Reads kv[i] to kv[i + 3] unchecked, so the caller tests the field count first.
bool ParseRect(const std::vector<std::string>& kv, size_t i, RECT& rrc) {
  long long x, y, cx, cy;
  if (!ParseInt(kv[i], 0, 10000, x) || !ParseInt(kv[i + 1], 0, 10000, y) || !ParseInt(kv[i + 2], 0, 10000, cx) ||
      !ParseInt(kv[i + 3], 0, 10000, cy))
    return false;
  rrc = RECT{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x + cx), static_cast<LONG>(y + cy)};
  return true;
}

bool ParseText(const std::string& krs, std::u16string& rstr) {
  rstr.clear();
  // MultiByteToWideChar fails on a length of 0, so an empty text has to be accepted before the
  // call.
  if (krs.empty()) return true;
  const int cch = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, krs.data(), static_cast<int>(krs.size()), nullptr, 0);
  if (cch <= 0) return false;
  rstr.resize(static_cast<size_t>(cch));
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, krs.data(), static_cast<int>(krs.size()), rstr.data(), cch) != cch)
    return false;
  // No longer than the binary form holds, so that a template written reads back.
  if (rstr.size() > uidialogs::kMaxTemplateText) return false;
  return std::none_of(rstr.begin(), rstr.end(), [](char16_t c) { return c < 0x20; });
}

}  // namespace

bool uidialogs::ParseDialogTemplate(const uint8_t* pb, size_t cb, DialogTemplate& rTemplate) {
  rTemplate = DialogTemplate{};
  if (pb == nullptr || cb > 1024 * 1024) return false;
  // Only the extended form can be told from text here; a classic template has no signature and
  // starts with its style.
  if (cb >= 4 && pb[0] == 1 && pb[1] == 0 && pb[2] == 0xFF && pb[3] == 0xFF)
    return ParseBinaryDialogTemplate(pb, cb, rTemplate);
  std::string strAll(reinterpret_cast<const char*>(pb), cb);
  bool fDialog = false;
  for (std::string strLine : Split(strAll, '\n')) {
    if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
    if (strLine.empty() || strLine[0] == '#') continue;
    const std::vector<std::string> v = Split(strLine, '\t');
    // A second DIALOG line fails this test because of fDialog and ends in the last branch, which
    // refuses the input.
    if (v[0] == "DIALOG" && !fDialog && v.size() == 7) {
      if (!ParseRect(v, 1, rTemplate.rcUnits) || !ParseStyle(v[5], rTemplate.dwStyle) ||
          !ParseText(v[6], rTemplate.strCaption))
        return false;
      fDialog = true;
    } else if (v[0] == "FONT" && fDialog && v.size() == 3) {
      long long llPoints = 0;
      if (!ParseInt(v[1], 1, 72, llPoints) || !ParseText(v[2], rTemplate.strFont) || rTemplate.strFont.empty())
        return false;
      rTemplate.wPointSize = static_cast<WORD>(llPoints);
    } else if (v[0] == "EXSTYLE" && fDialog && v.size() == 2) {
      if (!ParseStyle(v[1], rTemplate.dwExStyle)) return false;
    } else if (v[0] == "CONTROL" && fDialog && v.size() == 9) {
      if (rTemplate.vControls.size() == kMaxControls) return false;
      ControlTemplate ct;
      long long llId = 0;
      std::u16string strClass;
      if (!ParseInt(v[1], -1, 65535, llId) || !ParseText(v[2], strClass) || !ParseStyle(v[3], ct.dwStyle) ||
          !ParseRect(v, 4, ct.rcUnits) || !ParseText(v[8], ct.strText))
        return false;
      if (strClass != u"STATIC" && strClass != u"EDIT" && strClass != u"BUTTON" && strClass != u"COMBOBOX")
        return false;
      ct.id = llId == 65535 ? -1 : static_cast<int>(llId);  // as the binary form reads it
      ct.strClass = strClass;
      rTemplate.vControls.push_back(std::move(ct));
    } else {
      rTemplate = DialogTemplate{};
      return false;
    }
  }
  if (!fDialog) rTemplate = DialogTemplate{};
  return fDialog;
}

// Scales the edges, not the sizes, so controls that touch in units still touch in pixels. Division
// drops the fraction: with a base of 7, the spans 0-5 and 5-10 would become 0-8 and 8-17.
RECT uidialogs::UnitsToPixels(const RECT& krc) {
  return RECT{krc.left * kBaseUnitX / 4, krc.top * kBaseUnitY / 8, krc.right * kBaseUnitX / 4,
              krc.bottom * kBaseUnitY / 8};
}
