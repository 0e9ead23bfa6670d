#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Gdi.h"
#include "GdiFonts.h"
#include "GdiPaths.h"
#include "GdiPens.h"
#include "GdiPrinting.h"

namespace {

// A white memory context with the dialogs' font, 12 pixels high.
class TextCanvas {
 public:
  TextCanvas() : m_hdc(CreateCompatibleDC(nullptr)), m_hbm(CreateCompatibleBitmap(m_hdc, 120, 30)) {
    m_hbmOld = SelectObject(m_hdc, m_hbm);
    LOGFONTW lf{};
    lf.lfHeight = -12;
    const char16_t kszFace[] = u"MS Shell Dlg";
    std::copy(std::begin(kszFace), std::end(kszFace), lf.lfFaceName);
    m_hfont = CreateFontIndirectW(&lf);
    m_hfontOld = SelectObject(m_hdc, m_hfont);
    SetBkMode(m_hdc, TRANSPARENT);
  }
  ~TextCanvas() {
    SelectObject(m_hdc, m_hfontOld);
    SelectObject(m_hdc, m_hbmOld);
    DeleteObject(m_hfont);
    DeleteObject(m_hbm);
    DeleteDC(m_hdc);
  }
  void Clear() {
    HBRUSH hbr = CreateSolidBrush(RGB(255, 255, 255));
    HPEN hpen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HGDIOBJ hbrOld = SelectObject(m_hdc, hbr), hpenOld = SelectObject(m_hdc, hpen);
    Rectangle(m_hdc, 0, 0, 120, 30);
    SelectObject(m_hdc, hbrOld);
    SelectObject(m_hdc, hpenOld);
    DeleteObject(hbr);
    DeleteObject(hpen);
  }
  std::string Picture() const {
    std::string s;
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 120; ++x) s += GetPixel(m_hdc, x, y) == RGB(255, 255, 255) ? ' ' : '#';
      s += '\n';
    }
    return s;
  }
  HDC Dc() const { return m_hdc; }

 private:
  HDC m_hdc;
  HBITMAP m_hbm;
  HGDIOBJ m_hbmOld;
  HFONT m_hfont;
  HGDIOBJ m_hfontOld;
};

}  // namespace

// The letters of a word painted at the dialogs' size stand apart, each
// whole: the columns with ink form one group a letter, and no ink lies
// beyond the measured extent.
TEST(GdiTextPaintTest, SmallTextKeepsEveryLetterWholeAndApart) {
  const struct {
    const char16_t* psz;
    int cLetters;
  } kCases[] = {{u"[Sales]", 7}, {u"Sales", 5}, {u"Close", 5}, {u"Name", 4}, {u"Phone", 5}};
  TextCanvas o;
  for (const auto& k : kCases) {
    o.Clear();
    const int kcch = static_cast<int>(std::char_traits<char16_t>::length(k.psz));
    ASSERT_TRUE(TextOutW(o.Dc(), 4, 4, k.psz, kcch));
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32W(o.Dc(), k.psz, kcch, &size));
    const std::string kstr = o.Picture();
    int cGroups = 0, iLastInk = -1;
    bool fInGroup = false;
    for (int x = 0; x < 120; ++x) {
      bool fInk = false;
      for (int y = 0; y < 30; ++y) fInk = fInk || kstr[static_cast<size_t>(y * 121 + x)] == '#';
      if (fInk && !fInGroup) ++cGroups;
      if (fInk) iLastInk = x;
      fInGroup = fInk;
    }
    EXPECT_EQ(cGroups, k.cLetters) << std::string(k.psz, k.psz + kcch) << "\n" << kstr;
    EXPECT_LT(iLastInk, 4 + size.cx) << std::string(k.psz, k.psz + kcch);
  }
}

// A letter's stem and bar are whole: the "l" is one unbroken column from its
// top to the baseline, the "e" has a row of ink across its bowl.
TEST(GdiTextPaintTest, ThinStemsAndBarsStayWhole) {
  TextCanvas o;
  o.Clear();
  ASSERT_TRUE(TextOutW(o.Dc(), 4, 4, u"l", 1));
  std::string kstr = o.Picture();
  std::vector<int> vRows;
  for (int y = 0; y < 30; ++y)
    if (kstr.substr(static_cast<size_t>(y * 121), 120).find('#') != std::string::npos) vRows.push_back(y);
  ASSERT_FALSE(vRows.empty());
  EXPECT_EQ(vRows.back() - vRows.front() + 1, static_cast<int>(vRows.size())) << kstr;
  TEXTMETRICW tm{};
  ASSERT_TRUE(GetTextMetricsW(o.Dc(), &tm));
  EXPECT_EQ(vRows.back(), 4 + tm.tmAscent - 1) << "down to the baseline\n" << kstr;
  o.Clear();
  ASSERT_TRUE(TextOutW(o.Dc(), 4, 4, u"e", 1));
  kstr = o.Picture();
  size_t cWidest = 0, cBar = 0;
  for (int y = 0; y < 30; ++y) {
    const std::string kstrRow = kstr.substr(static_cast<size_t>(y * 121), 120);
    const size_t kiFirst = kstrRow.find('#');
    if (kiFirst == std::string::npos) continue;
    const size_t kcSpan = kstrRow.rfind('#') - kiFirst + 1;
    cWidest = std::max(cWidest, kcSpan);
    if (kstrRow.find(' ', kiFirst) > kstrRow.rfind('#')) cBar = std::max(cBar, kcSpan);  // no gap in the row
  }
  EXPECT_GE(cBar + 1, cWidest) << "the bar spans the bowl\n" << kstr;
}
