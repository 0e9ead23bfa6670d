#include "PlainTextDocument.h"

#include <algorithm>
#include <iterator>

#include "Gdi.h"
#include "GdiDeviceCaps.h"
#include "GdiFonts.h"
#include "GdiPaths.h"
#include "GdiPrinting.h"

namespace {

constexpr int kiPointSize = 10;

std::u16string ExpandTabs(const std::u16string& krLine) {
  std::u16string str;
  for (char16_t ch : krLine) {
    if (ch == u'\t') str.append(8 - str.size() % 8, u' ');
    else str.push_back(ch);
  }
  return str;
}

}  // namespace

std::vector<PlainTextPage> SplitPlainText(const std::u16string& krstrText) {
  std::vector<PlainTextPage> vPages(1);
  std::u16string strLine;
  bool fLineOpen = false;
  auto EndLine = [&]() {
    vPages.back().vLines.push_back(ExpandTabs(strLine));
    strLine.clear();
    fLineOpen = false;
  };
  for (size_t i = 0; i < krstrText.size(); ++i) {
    const char16_t kch = krstrText[i];
    if (kch == u'\f') {
      if (fLineOpen) EndLine();
      vPages.emplace_back();
    } else if (kch == u'\n' || kch == u'\r') {
      EndLine();
      if (kch == u'\r' && i + 1 < krstrText.size() && krstrText[i + 1] == u'\n') ++i;
    } else {
      strLine.push_back(kch);
      fLineOpen = true;
    }
  }
  if (fLineOpen) EndLine();
  return vPages;
}

int PrintPlainText(HDC hdc, const std::vector<PlainTextPage>& krvPages) {
  LOGFONTW lf{};
  lf.lfHeight = -(kiPointSize * GetDeviceCaps(hdc, LOGPIXELSY) + 36) / 72;
  lf.lfWeight = FW_NORMAL;
  lf.lfPitchAndFamily = 1 | (3 << 4);  // FIXED_PITCH | FF_MODERN
  const char16_t kszFace[] = u"Courier New";
  std::copy(std::begin(kszFace), std::end(kszFace), lf.lfFaceName);
  const HFONT khfont = CreateFontIndirectW(&lf);
  const HGDIOBJ khOld = SelectObject(hdc, khfont);
  TEXTMETRICW tm{};
  int cPrinted = 0;
  bool fOk = khfont != nullptr && GetTextMetricsW(hdc, &tm) && tm.tmHeight > 0;
  const int kiPageHeight = GetDeviceCaps(hdc, VERTRES);
  for (const PlainTextPage& krPage : krvPages) {
    if (!fOk) break;
    fOk = StartPage(hdc) > 0;
    int y = 0;
    for (const std::u16string& krLine : krPage.vLines) {
      if (!fOk) break;
      // A full page goes on on the next.
      if (y + tm.tmHeight > kiPageHeight && y > 0) {
        fOk = EndPage(hdc) > 0 && StartPage(hdc) > 0;
        ++cPrinted;
        y = 0;
      }
      if (!krLine.empty()) fOk = fOk && TextOutW(hdc, 0, y, krLine.data(), int(krLine.size()));
      y += tm.tmHeight;
    }
    fOk = fOk && EndPage(hdc) > 0;
    if (fOk) ++cPrinted;
  }
  SelectObject(hdc, khOld);
  DeleteObject(khfont);
  return fOk ? cPrinted : -1;
}
