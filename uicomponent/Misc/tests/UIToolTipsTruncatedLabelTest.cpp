/*
 * Checks which text a tooltip gets when a control's label may be too wide for its area. A table of
 * cases varies label, available width, tip text and font, and each row runs on a fresh static
 * control while all rows share one owner, one font and one tooltip. A row registers the control,
 * reads the tip back through the robot, confirms that the control's own text is untouched, and
 * then removes the tool before destroying the control.
 */
#include <gtest/gtest.h>

#include <string>

#include "CXString.h"
#include "DialogRobot.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "TestWindowClass.h"
#include "UIToolTips.h"
#include "UiDialogs.h"
#include "UiWindows.h"

namespace {

TEST(UIToolTipsTest, ALabelTooWideForItsAreaBecomesTheTipWithTheTipTextAfterIt) {
  ordantest::RegisterDefaultWindowClass(u"TruncatedLabelOwner", nullptr);
  HWND hwndOwner = CreateWindowExW(0, u"TruncatedLabelOwner", u"", WS_POPUP, 0, 0, 300, 100, nullptr, nullptr, nullptr,
                                   nullptr);
  LOGFONTW lf{};
  lf.lfHeight = -11;
  HFONT hFont = CreateFontIndirectW(&lf);
  UIToolTips oTips(hwndOwner);
  plat::DialogRobot oRobot;
  static const char16_t kszTip[] = u"More about it";
  struct Case {
    const char16_t* pszLabel;
    LONG lAvailable;
    INT_PTR iTip;
    // When false, a null font is passed, and the label is then treated as fitting whatever its
    // width.
    bool fFont;
    bool fRegistered;
    std::u16string strTip;
  };
  // The address of the static text serves as the tip number; 0 in the table stands for no tip
  // text.
  const INT_PTR kiTip = reinterpret_cast<INT_PTR>(kszTip);
  const Case kCases[] = {
      {u"", 100, 0, true, false, u""},                                              // nothing to say
      {u"Short", 200, 0, true, false, u""},                                         // fits, no tip text
      {u"Short", 200, kiTip, true, true, u"More about it"},                         // fits: the tip text alone
      {u"A label far too wide for its area", 20, 0, true, true, u"A label far too wide for its area"},
      {u"A label far too wide for its area", 20, kiTip, true, true, u"A label far too wide for its area\r\nMore about it"},
      {u"A label far too wide for its area", 20, 0, false, false, u""},             // without a font nothing is cut
  };
  for (const Case& k : kCases) {
    // Copying character by character narrows the label correctly because the labels are plain
    // ASCII.
    SCOPED_TRACE(std::string(k.pszLabel, k.pszLabel + std::char_traits<char16_t>::length(k.pszLabel)));
    HWND hwnd = CreateWindowExW(0, u"STATIC", k.pszLabel, WS_CHILD | WS_VISIBLE, 0, 0, 50, 10, hwndOwner, nullptr,
                                nullptr, nullptr);
    const int kiResult = oTips.AddToolTipAndTruncatedLabel(3, hwnd, k.iTip, SIZE{k.lAvailable, 10}, CXString(k.pszLabel),
                                                           k.fFont ? hFont : nullptr);
    EXPECT_EQ(kiResult != 0, k.fRegistered);
    // This is checked for unregistered controls too, for which the text must be empty.
    EXPECT_EQ(oRobot.ToolText(oTips.getWindow(), hwnd), k.strTip);
    // The longest label has 33 characters, so 64 leaves room for the terminator. The returned
    // length then trims the buffer.
    std::u16string strOwn(64, u'\0');
    strOwn.resize(static_cast<size_t>(GetWindowTextW(hwnd, strOwn.data(), 64)));
    EXPECT_EQ(strOwn, std::u16string(k.pszLabel)) << "the control's own text stays";
    // Tools are told apart by window handle, and a later control may be given the same handle; a
    // tool left behind could then pass its text to the next case.
    oTips.DeleteToolFromToolTip(hwnd);
    DestroyWindow(hwnd);
  }
  DeleteObject(hFont);
  DestroyWindow(hwndOwner);
}

}  // namespace
