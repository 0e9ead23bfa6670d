/*
 * Text passes through three stages: DrawTextW splits it into lines, shortens those that are too
 * wide if an ellipsis flag asks for it, then either measures the lines into the rectangle or draws
 * them. BreakLine does the word wrapping, one source line at a time. Wrapping, shortening and
 * alignment all rely on TextWidth, so they agree on the font selected in the context.
 */
#include "GdiDrawText.h"

#include <algorithm>
#include <string>
#include <vector>

#include "GdiFonts.h"
#include "GdiPaths.h"

namespace {

LONG TextWidth(HDC hdc, const std::u16string& krText) {
  SIZE size{0, 0};
  if (krText.empty() || !GetTextExtentPoint32W(hdc, krText.data(), int(krText.size()), &size)) return 0;
  return size.cx;
}

// One source line into the lines that fit the width, breaking at blanks.
void BreakLine(HDC hdc, const std::u16string& krLine, LONG lWidth, std::vector<std::u16string>& rvLines) {
  size_t start = 0;
  while (start < krLine.size()) {
    size_t lastFit = std::u16string::npos;  // end of the longest run of whole words that fits
    size_t pos = start;
    while (pos <= krLine.size()) {
      const size_t end = std::min(krLine.find(u' ', pos), krLine.size());
      if (TextWidth(hdc, krLine.substr(start, end - start)) > lWidth) break;
      // With room for five equal characters, "aa bb cc" fits up to 2, then 5, but not 8: "aa bb"
      // is pushed and "cc" starts the next line.
      lastFit = end;
      if (end == krLine.size()) break;
      pos = end + 1;
    }
    if (lastFit == std::u16string::npos) {
      // A word wider than the rectangle stands alone.
      lastFit = std::min(krLine.find(u' ', start), krLine.size());
    }
    rvLines.push_back(krLine.substr(start, lastFit - start));
    // lastFit equals start only where a blank stands, as in an indented line, so the skip below
    // still moves forward and the loop ends.
    start = lastFit;
    while (start < krLine.size() && krLine[start] == u' ') ++start;
  }
}

}  // namespace

int DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format) {
  if (lprc == nullptr || (lpchText == nullptr && cchText != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The check above lets a null text through only with a count of 0, so length() never reads a
  // null pointer.
  const size_t kcch = cchText < 0 ? std::char_traits<char16_t>::length(lpchText) : size_t(cchText);
  const std::u16string kstrText(lpchText, kcch);
  TEXTMETRICW tm{};
  if (!GetTextMetricsW(hdc, &tm)) return 0;
  const LONG klWidth = lprc->right - lprc->left;
  std::vector<std::u16string> vLines;
  if ((format & DT_SINGLELINE) != 0) {
    std::u16string strLine;
    for (char16_t ch : kstrText)
      if (ch != u'\r' && ch != u'\n') strLine.push_back(ch);
    vLines.push_back(strLine);
  } else {
    size_t start = 0;
    // The <= gives an empty text one empty line, and "a\n" a second, empty one; both count towards
    // the height.
    while (start <= kstrText.size()) {
      size_t end = kstrText.find_first_of(u"\r\n", start);
      if (end == std::u16string::npos) end = kstrText.size();
      const std::u16string kstrLine = kstrText.substr(start, end - start);
      if ((format & DT_WORDBREAK) != 0 && !kstrLine.empty()) BreakLine(hdc, kstrLine, klWidth, vLines);
      else vLines.push_back(kstrLine);
      if (end == kstrText.size()) break;
      start = end + (kstrText[end] == u'\r' && end + 1 < kstrText.size() && kstrText[end + 1] == u'\n' ? 2 : 1);
    }
  }
  // Done before DT_CALCRECT, so the extent measured is that of the shortened lines.
  if ((format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) != 0) {
    for (std::u16string& rLine : vLines) {
      if (TextWidth(hdc, rLine) <= klWidth) continue;
      std::u16string strCut = rLine;
      while (!strCut.empty() && TextWidth(hdc, strCut + u"...") > klWidth) strCut.pop_back();
      // When not even one character fits, the dots stand alone, however narrow the rectangle.
      rLine = strCut + u"...";
    }
    if ((format & DT_MODIFYSTRING) != 0 && vLines.size() == 1 && lpchText != nullptr && vLines[0] != kstrText) {
      LPWSTR pszOut = const_cast<LPWSTR>(lpchText);
      std::copy(vLines[0].begin(), vLines[0].end(), pszOut);
      pszOut[vLines[0].size()] = 0;
    }
  }
  const LONG klHeight = LONG(vLines.size()) * tm.tmHeight;
  if ((format & DT_CALCRECT) != 0) {
    LONG lMax = 0;
    for (const std::u16string& krLine : vLines) lMax = std::max(lMax, TextWidth(hdc, krLine));
    lprc->right = lprc->left + lMax;
    lprc->bottom = lprc->top + klHeight;
    return klHeight;
  }
  LONG y = lprc->top;
  if ((format & DT_SINGLELINE) != 0) {
    if ((format & DT_BOTTOM) != 0) y = lprc->bottom - tm.tmHeight;
    else if ((format & DT_VCENTER) != 0) y = lprc->top + (lprc->bottom - lprc->top - tm.tmHeight) / 2;
  }
  // x and y below are top-left corners, so the caller's alignment is set aside until the lines are
  // drawn.
  const UINT kuAlign = SetTextAlign(hdc, TA_LEFT | TA_TOP);
  bool fOk = true;
  for (const std::u16string& krLine : vLines) {
    LONG x = lprc->left;
    if ((format & (DT_CENTER | DT_RIGHT)) != 0) {
      const LONG klLine = TextWidth(hdc, krLine);
      x = (format & DT_RIGHT) != 0 ? lprc->right - klLine : lprc->left + (klWidth - klLine) / 2;
    }
    // TextOutW comes before && fOk, so a failed line does not stop the later ones from being
    // drawn.
    if (!krLine.empty()) fOk = TextOutW(hdc, x, y, krLine.data(), int(krLine.size())) && fOk;
    y += tm.tmHeight;
  }
  SetTextAlign(hdc, kuAlign);
  return fOk ? klHeight : 0;
}
