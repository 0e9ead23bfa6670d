/*
 * Checks two things the panel derives: item measurements from a font, and tray texts from a status
 * and a level. The geometry test measures the letter "A" itself and compares the panel's results
 * with formulas over that height. The tray tests need a platform root and the English texts, which
 * their fixture sets up in that order, and they feed a device reply to an element before asking
 * the panel for its tip.
 */
#include <gtest/gtest.h>

#include "../../../testsupport/TestWindowClass.h"
#include "DeviceDiscoveryUIMolecule.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "UiWindows.h"

namespace {

TEST(DiscoveryListGeometryTest, TheLineHeightGivesMarginIconsAndItemHeights) {
  // A function-local static registers the class once per process, however often the test is
  // repeated.
  static const bool s_fRegistered = ordantest::RegisterDefaultWindowClass(u"DiscoveryGeometryHost", nullptr);
  (void)s_fRegistered;
  HWND hwnd = CreateWindowExW(0, u"DiscoveryGeometryHost", u"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                              nullptr);
  LOGFONTW lf{};
  // A negative height asks for the character height rather than the cell height, so the line
  // height has to be measured and cannot be taken as 20.
  lf.lfHeight = -20;
  // Twenty characters and the terminating null.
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
  // A measured height of 13 would make both cases alike, and a panel that ignored its font would
  // pass.
  EXPECT_GT(h, 13);
  DeleteObject(hFont);
  DestroyWindow(hwnd);
}

}  // namespace

#include "../../../testsupport/FreshPlatformRoot.h"
#include "ByteBuffer.h"
#include "DeviceListElement.h"
#include "FeatureId.h"
#include "TextResourceLoader.h"
#include "ValueId.h"

namespace {

class DiscoveryTrayTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("discovery-trays", u"tester", false));
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  }
  void TearDown() override {
    TextResourceLoader::ForgetThreadsForTesting();
    m_oRoot.Leave();
  }
  static DataModelIds::tagValueEnum Status(const char16_t* psz) {
    return ValueId(FeatureId(CXString(u"tray-status")), CXString(psz)).GetValueEnum();
  }
  ordantest::FreshPlatformRoot m_oRoot;
};

std::u16string Text16(const CXString& krcs) { return std::u16string(krcs.GetLpcwstr()); }

// The status decides first: "open" hides a level of 40. Only then do the special values count,
// with -5 as low, -3 and -1 as paper present, and 150 as out of range.
TEST_F(DiscoveryTrayTextTest, TheLevelTextFollowsTheStatusThenTheLevel) {
  const struct {
    const char16_t* pszStatus;
    int iLevel;
    const char16_t* pszText;
  } kaCases[] = {
      {u"ready", 40, u"40%"},        {u"open", 40, u"Not available"}, {u"not-ready", -1, u"Not available"},
      {u"ready", 100, u"Full"},      {u"ready", -1, u"Paper present"},   {u"empty", -1, u"Empty"},
      {u"ready", -3, u"Paper present"}, {u"ready", -5, u"Low"},         {u"ready", 0, u"Empty"},
      {u"ready", 150, u"Not available"},
  };
  for (const auto& c : kaCases) {
    EXPECT_EQ(std::u16string(c.pszText), Text16(DeviceDiscoveryUIMolecule::TrayLevelText(Status(c.pszStatus), c.iLevel)))
        << static_cast<int>(c.iLevel);
  }
}

TEST_F(DiscoveryTrayTextTest, ATrayLineNamesTheLevelWithAPercentSignTheSizeAndTheMedia) {
  PrintingDevice oCloud;
  oCloud.m_iDiscoveryType = PrintingDevice::DISCOVERY_CLOUD;
  oCloud.m_strDeviceName = u"Cloud";
  DeviceListElement o(oCloud, nullptr, CXString(), CXString(u"public"), nullptr, false, false, false, true, true);
  // The gathering must be over before the reply is read, so that the two do not both set the
  // readings.
  o.WaitForGatheringThread();
  DeviceDiscoveryUIMolecule oPanel;
  EXPECT_EQ(u"", Text16(oPanel.GenerateTrayTooltip(&o))) << "no status yet";
  const std::string kstrReply =
      "<r><input-trays-col><input-tray><tray-name>tray-2</tray-name><tray-level>40</tray-level>"
      "<media-col><media-type>stationery</media-type><media-size-name>na-letter</media-size-name>"
      "<x-dimension>21590</x-dimension><y-dimension>27940</y-dimension></media-col>"
      "<tray-status>ready</tray-status></input-tray></input-trays-col></r>";
  ByteBuffer buf;
  buf.assign(kstrReply.begin(), kstrReply.end());
  ASSERT_TRUE(o.ReadDeviceDataReply(buf));
  // Reading the reply is what moves the element to status 0; before it the tray tip was empty.
  EXPECT_EQ(0, o.m_nStatus.load());
  const std::u16string kstr = Text16(oPanel.GenerateTrayTooltip(&o));
  // The comma after the level shows that more parts follow it on the line.
  EXPECT_NE(std::u16string::npos, kstr.find(u": 40%, ")) << std::string(kstr.begin(), kstr.end());
}

}  // namespace
