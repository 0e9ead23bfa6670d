#include <gtest/gtest.h>

#include "../../../testsupport/TestWindowClass.h"
#include "DeviceDiscoveryUIMolecule.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "UiWindows.h"

namespace {

TEST(DiscoveryListGeometryTest, TheLineHeightGivesMarginIconsAndItemHeights) {
  static const bool s_fRegistered = ordantest::RegisterDefaultWindowClass(u"DiscoveryGeometryHost", nullptr);
  (void)s_fRegistered;
  HWND hwnd = CreateWindowExW(0, u"DiscoveryGeometryHost", u"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                              nullptr);
  LOGFONTW lf{};
  lf.lfHeight = -20;
  std::char_traits<char16_t>::copy(lf.lfFaceName, u"Microsoft Sans Serif", 21);
  HFONT hFont = CreateFontIndirectW(&lf);
  ASSERT_NE(nullptr, hFont);
  // The font's "A", measured as the panel measures it.
  HDC hdc = GetDC(hwnd);
  HGDIOBJ hOld = SelectObject(hdc, hFont);
  SIZE size{};
  GetTextExtentPoint32W(hdc, u"A", 1, &size);
  SelectObject(hdc, hOld);
  ReleaseDC(hwnd, hdc);
  const int h = size.cy;
  const struct {
    HFONT hFont;
    int iLine, iMargin, iIcon, iSmall, iLarge;
  } kaCases[] = {{nullptr, 13, 6, 16, 51, 108},
                 {hFont, h, h / 2, h + 3, 2 * (h / 2) + 3 * h, 2 * (h / 2) + 6 * (h + 3)}};
  for (const auto& c : kaCases) {
    DeviceDiscoveryUIMolecule o;
    o.m_hFont = c.hFont;
    EXPECT_TRUE(o.SetMaxItemandTextHeight(hwnd));
    EXPECT_EQ(c.iLine, o.m_iLineHeight);
    EXPECT_EQ(c.iMargin, o.m_iTopMargin);
    EXPECT_EQ(c.iIcon, o.m_iIconSize);
    EXPECT_EQ(c.iSmall, o.m_iSmallItemHeight);
    EXPECT_EQ(c.iLarge, o.m_iLargeItemHeight);
  }
  EXPECT_GT(h, 13);
  DeleteObject(hFont);
  DestroyWindow(hwnd);
}

}  // namespace
