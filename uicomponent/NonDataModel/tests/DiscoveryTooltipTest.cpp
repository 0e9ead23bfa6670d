// The printer-selection panel's icon sets and its printer and toner tooltips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../testsupport/FreshPlatformRoot.h"
#include "DeviceDiscoveryUIMolecule.h"
#include "DeviceListElement.h"
#include "FeatureId.h"
#include "Gdi.h"
#include "GdiPaths.h"
#include "UiMenus.h"
#include "UiPaint.h"
#include "UiWindows.h"
#include "OwnedCriticalResource.h"
#include "UIOptionDataStruct.h"
#include "TextResourceLoader.h"
#include "ValueId.h"

namespace {

// Gives each test a fresh platform root and the English texts, without a printer or panel window.
// The panels in these tests are plain local objects, and their elements come from QuietElement.
class DiscoveryTooltipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("discovery-tips", u"tester", false));
    // The root has to be entered first, since the texts are loaded within it; TearDown goes the
    // other way round.
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
  }
  void TearDown() override {
    TextResourceLoader::ForgetThreadsForTesting();
    m_oRoot.Leave();
  }
  // The defaults describe an ordinary half-full tray, so a test names only what matters to it.
  static DeviceStatus::_TrayState Tray(const char16_t* pszName, const char16_t* pszStatus = u"ready", int iLevel = 50) {
    DeviceStatus::_TrayState o;
    o.eTrayID = ValueId(FeatureId(CXString(u"tray-name")), CXString(pszName)).GetValueEnum();
    o.eTrayStatus = ValueId(FeatureId(CXString(u"tray-status")), CXString(pszStatus)).GetValueEnum();
    o.iLevel = iLevel;
    return o;
  }
  ordantest::FreshPlatformRoot m_oRoot;
};

std::u16string TipText(const CXString& krcs) { return std::u16string(krcs.GetLpcwstr()); }
// Narrows each character for failure messages only, which suits the ASCII texts used here.
std::string TipNarrow(const std::u16string& kstr) { return std::string(kstr.begin(), kstr.end()); }

// The bounds are 0, then 1 to 24, 25 to 49, 50 to 74, 75 to 98, and 99 to 100. The special value
// -5 shares the lowest non-empty picture and -3 the full one, while -1, -2 and 101 fall to the
// last index, 6.
TEST(DiscoveryIconTest, ALevelPicksOneOfSevenBitmaps) {
  const struct {
    int iLevel, iIndex;
  } kaCases[] = {{0, 0},  {1, 1},  {24, 1},  {-5, 1}, {25, 2},  {49, 2},  {50, 3},  {74, 3},
                 {75, 4}, {98, 4}, {99, 5}, {100, 5}, {-3, 5}, {-1, 6}, {-2, 6}, {101, 6}};
  for (const auto& c : kaCases) EXPECT_EQ(c.iIndex, DeviceDiscoveryUIMolecule::LevelIconIndex(c.iLevel)) << c.iLevel;
}

// An unknown level (-1) is shown as full when the status implies paper, as empty for "empty", and
// stays unknown for "jammed". An open or not-ready tray is shown as 0 even when it reports 40.
TEST_F(DiscoveryTooltipTest, ATrayShowsItsLevelByStatus) {
  const struct {
    const char16_t* pszStatus;
    int iLevel, iShown;
  } kaCases[] = {{u"ready", -1, 100}, {u"low", -1, 100},  {u"not-low", -1, 100}, {u"empty", -1, 0},
                 {u"jammed", -1, -1}, {u"open", 40, 0},   {u"not-ready", 40, 0}, {u"ready", 40, 40},
                 {u"empty", 0, 0}};
  for (const auto& c : kaCases) {
    EXPECT_EQ(c.iShown, DeviceDiscoveryUIMolecule::ShownTrayLevel(Tray(u"tray-1", c.pszStatus, c.iLevel)))
        << TipNarrow(c.pszStatus) << " " << c.iLevel;
  }
}

TEST_F(DiscoveryTooltipTest, AnUnrecognisedTrayTakesTheSetOfTheTrayBeforeIt) {
  std::vector<DeviceStatus::_TrayState> v = {Tray(u"manual"),      Tray(u"tray-2"), Tray(u"manual"),
                                             Tray(u"bypass-tray"), Tray(u"tray-9"), Tray(u"post-fuser-inserter"),
                                             Tray(u"tray-1")};
  // The first "manual" has no tray before it and gets 0, while the second follows tray-2 and
  // repeats its 402. The post-fuser inserter comes after tray-9 (483) and still gets 12092, so it
  // has a set of its own, shared with the bypass tray.
  EXPECT_EQ((std::vector<int>{0, 402, 402, 12092, 483, 12092, 395}),
            DeviceDiscoveryUIMolecule::TrayIconSets(v, CXString(u"ZZ99")));
  // A tray on the bypass paper path, and tray 1 of the one model drawn as bypass.
  v = {Tray(u"tray-3"), Tray(u"tray-1")};
  // The paper path is held in eReserved and outweighs the tray's name: tray-3 gets the bypass set.
  v[0].eReserved = ValueId(FeatureId(CXString(u"tray-paper-path")), CXString(u"bypass-tray")).GetValueEnum();
  EXPECT_EQ((std::vector<int>{12092, 395}), DeviceDiscoveryUIMolecule::TrayIconSets(v, CXString(u"ZZ99")));
  EXPECT_EQ((std::vector<int>{12092, 12092}), DeviceDiscoveryUIMolecule::TrayIconSets(v, CXString(u"T9B0")));
}

// A cloud element gathers nothing on the network; the tests then give it the
// record and readings they need.
struct QuietElement {
  // Device() is static, so it can be called before any member exists. Waiting in the constructor
  // means that no gathering is still running when a test writes a reading.
  QuietElement() : o(Device(), nullptr, CXString(), CXString(u"public"), nullptr, false, false, false, true, true) {
    o.WaitForGatheringThread();
  }
  static PrintingDevice Device() {
    PrintingDevice oDevice;
    oDevice.m_iDiscoveryType = PrintingDevice::DISCOVERY_CLOUD;
    oDevice.m_strDeviceName = u"Cloud";
    return oDevice;
  }
  // Replaces the whole record and the cloud flag under the element's lock, so nothing from an
  // earlier record is left behind. Readings such as toner levels are separate fields and keep
  // their values.
  void Set(const PrintingDevice& kro, bool bCloud) {
    OwnedCriticalResource oLock(o.m_oLock);
    *o.m_pPrintingDevice = kro;
    o.m_bCloud = bCloud;
  }
  DeviceListElement o;
};

// The cyan level is set on purpose: without a colour model it must not appear in the tip. Statuses
// 2, 4 and 5 give an empty tip even though the levels are known.
TEST_F(DiscoveryTooltipTest, TheTonerLinesNeedAnAnsweredStatus) {
  QuietElement e;
  DeviceDiscoveryUIMolecule oPanel;
  e.o.m_nBlackLevel = 60;
  e.o.m_nCyanLevel = 30;
  for (const int kiStatus : {2, 4, 5}) {
    e.o.m_nStatus = kiStatus;
    EXPECT_EQ(u"", TipText(oPanel.GenerateTonerTooltip(&e.o))) << kiStatus;
  }
  for (const int kiStatus : {0, 1, 3}) {
    e.o.m_nStatus = kiStatus;
    // A model that does not say it prints colour has the black line alone.
    EXPECT_EQ(u"Black: 60%", TipText(oPanel.GenerateTonerTooltip(&e.o))) << kiStatus;
  }
  EXPECT_EQ(u"", TipText(oPanel.GenerateTonerTooltip(nullptr)));
}

TEST_F(DiscoveryTooltipTest, ThePrinterTipListsTheDeviceThenItsStatusAndToner) {
  QuietElement e;
  PrintingDevice oDevice;
  oDevice.m_strDisplayName = u"Front desk";
  oDevice.m_strDeviceName = u"NPI1";
  oDevice.m_strModelName = u"Ordan X 1";
  oDevice.m_strIPAddress = u"10.0.0.5";
  oDevice.m_strLocation = u"Floor 2";
  e.Set(oDevice, false);
  e.o.m_nStatus = 0;
  e.o.m_nBlackLevel = 60;
  DeviceDiscoveryUIMolecule oPanel;
  const std::u16string kstr = TipText(oPanel.GenerateFullTooltip(&e.o));
  std::u16string strStatus = TipText(TextResourceLoader::LoadStringW(3276));
  // Fills the placeholder the way the panel is expected to. A text without "%s" would make replace
  // throw, which fails the test.
  strStatus.replace(strStatus.find(u"%s"), 2, u"Ready");
  size_t nAt = 0;
  for (const std::u16string& krstr :
       {std::u16string(u"Front desk\nNPI1\nOrdan X 1\n10.0.0.5\nFloor 2\n"), strStatus, std::u16string(u"\nBlack: 60%")}) {
    // Each search starts where the last match ended, so the parts must appear in this order and
    // not merely somewhere in the tip.
    const size_t kn = kstr.find(krstr, nAt);
    ASSERT_NE(std::u16string::npos, kn) << TipNarrow(krstr) << " in " << TipNarrow(kstr);
    nAt = kn + krstr.size();
  }
  // No status yet: the status line names it unknown and no toner follows.
  e.o.m_nStatus = 4;
  EXPECT_EQ(std::u16string::npos, TipText(oPanel.GenerateFullTooltip(&e.o)).find(u"Black"));
  // A USB printer without a DNS name shows the USB text as its address.
  oDevice.m_iDiscoveryType = PrintingDevice::DISCOVERY_USB;
  oDevice.m_strIPAddress.clear();
  e.Set(oDevice, false);
  // The record now has neither a DNS name nor an IP address, so the discovery type alone supplies
  // the text.
  EXPECT_EQ(u"USB", TipText(DeviceDiscoveryUIMolecule::OutputDNSOrIPLine(&e.o)));
}

TEST_F(DiscoveryTooltipTest, TheCloudPrinterTipShowsTheAccountAndTheCurrentExpiration) {
  QuietElement e;
  PrintingDevice oDevice = QuietElement::Device();
  oDevice.m_strCloudAccountEmail = u"user@example.com";
  oDevice.m_strCloudExpiration = u"2026-01-01";
  oDevice.m_strModelName = u"never shown";
  e.Set(oDevice, true);
  DeviceDiscoveryUIMolecule oPanel;
  // The panel holds a newer date than the record, and the tip must show the panel's.
  oPanel.m_sCloudExpiration = CXString(u"2027-06-30");
  EXPECT_EQ(u"Cloud\nuser@example.com\nExpires: 2027-06-30", TipText(oPanel.GenerateFullTooltip(&e.o)));
  // The record's date decides whether there is an expiration line at all: once it is empty the
  // line goes, although the panel still has its date.
  oDevice.m_strCloudExpiration.clear();
  e.Set(oDevice, true);
  EXPECT_EQ(u"Cloud\nuser@example.com", TipText(oPanel.GenerateFullTooltip(&e.o)));
}

TEST_F(DiscoveryTooltipTest, TheDeleteQuestionNamesTheEntryWithinItsBuffer) {
  QuietElement e;
  std::u16string strFormat(TextResourceLoader::LoadStringW(84).GetLpcwstr());
  const size_t knAt = strFormat.find(u"%s");
  ASSERT_NE(std::u16string::npos, knAt);
  // Works on a copy of the format, so each case starts from an unfilled placeholder.
  const auto Question = [&](const std::u16string& krstrName) {
    std::u16string str = strFormat;
    return str.replace(knAt, 2, krstrName);
  };
  const std::u16string kstrLong(300, u'n');
  const struct {
    const char16_t* pszDisplay;
    std::u16string strDevice;
    std::u16string strExpected;
  } kaCases[] = {
      {u"Front desk", u"NPI1", Question(u"Front desk")},
      {u"", u"NPI1", Question(u"NPI1")},
      {u"", kstrLong, Question(kstrLong).substr(0, 259)},
  };
  for (const auto& c : kaCases) {
    PrintingDevice o;
    o.m_strDisplayName = c.pszDisplay;
    o.m_strDeviceName = c.strDevice;
    e.Set(o, false);
    EXPECT_EQ(c.strExpected, TipText(DeviceDiscoveryUIMolecule::DeleteEntryQuestion(&e.o)));
  }
  const std::u16string kstrCaption = TipText(DeviceDiscoveryUIMolecule::DeleteEntryCaption());
  EXPECT_FALSE(kstrCaption.empty());
  // An ampersand marks a menu mnemonic and would show as a plain character in a caption.
  EXPECT_EQ(std::u16string::npos, kstrCaption.find(u'&'));
}

// "*" before a text marks a bold line.
std::vector<std::u16string> LinesOf(const std::vector<DeviceDiscoveryUIMolecule::ItemTextLine>& krv) {
  std::vector<std::u16string> v;
  for (const auto& kr : krv) v.push_back((kr.bBold ? u"*" : u"") + std::u16string(kr.sText.GetLpcwstr()));
  return v;
}

// The normal view shows at most three lines, and the sort order decides which line is bold and
// what fills the rest. By default the first non-empty name among display, device and model leads,
// and the location appears only when a line is free. Sorting by name or location keeps an empty
// name as an empty line instead of moving on to the next one, and sorting by status makes no line
// bold.
TEST_F(DiscoveryTooltipTest, TheItemLinesFollowTheSortOrder) {
  // The flags say what a case leaves out, so ALL is 0. USB differs: it changes the discovery type
  // and leaves the IP address unset.
  enum Fields { ALL = 0, NO_DISPLAY = 1, NO_DEVICE = 2, NO_MODEL = 4, NO_LOCATION = 8, NO_DNS = 16, USB = 32 };
  const struct {
    SortOrder eOrder;
    int iFields;
    std::vector<std::u16string> vLines;
  } kaCases[] = {
      {SORT_DEFAULT, ALL, {u"*Desk", u"NPI1", u"p1.example (10.0.0.5)"}},
      {SORT_DEFAULT, NO_DISPLAY, {u"*NPI1", u"p1.example (10.0.0.5)", u"Floor 2"}},
      {SORT_DEFAULT, NO_DISPLAY | NO_DEVICE, {u"*X 1", u"p1.example (10.0.0.5)", u"Floor 2"}},
      {SORT_DEFAULT, NO_DISPLAY | NO_DEVICE | NO_MODEL, {u"*<Name Not Available>", u"p1.example (10.0.0.5)", u"Floor 2"}},
      {SORT_DEFAULT, NO_DISPLAY | NO_DNS, {u"*NPI1", u"10.0.0.5", u"Floor 2"}},
      {SORT_DEFAULT, NO_DISPLAY | NO_DNS | USB, {u"*NPI1", u"USB", u"Floor 2"}},
      {SORT_NAME, NO_DISPLAY, {u"*", u"NPI1", u"p1.example (10.0.0.5)"}},
      {SORT_NAME, NO_DISPLAY | NO_DEVICE | NO_MODEL, {u"*", u"", u"p1.example (10.0.0.5)"}},
      {SORT_MODEL, NO_DISPLAY | NO_DEVICE | NO_LOCATION, {u"*X 1", u"p1.example (10.0.0.5)"}},
      {SORT_MODEL, NO_DISPLAY | NO_DEVICE, {u"*X 1", u"p1.example (10.0.0.5)", u"Floor 2"}},
      {SORT_MODEL, ALL, {u"*X 1", u"Desk", u"p1.example (10.0.0.5)"}},
      {SORT_DNS_NAME, ALL, {u"Desk", u"NPI1", u"*p1.example"}},
      {SORT_DNS_NAME, NO_DISPLAY, {u"NPI1", u"*p1.example", u"10.0.0.5"}},
      {SORT_IP_ADDRESS, NO_DISPLAY, {u"NPI1", u"*10.0.0.5", u"p1.example"}},
      {SORT_IP_ADDRESS, NO_DISPLAY | NO_DNS, {u"NPI1", u"*10.0.0.5", u"Floor 2"}},
      {SORT_LOCATION, NO_DISPLAY | NO_DEVICE, {u"", u"*Floor 2", u"p1.example (10.0.0.5)"}},
      {SORT_LOCATION, ALL, {u"Desk", u"NPI1", u"*Floor 2"}},
      {SORT_STATUS, NO_DISPLAY, {u"NPI1", u"p1.example (10.0.0.5)", u"Floor 2"}},
      {SORT_DEVICE_NAME, ALL, {u"Desk", u"*NPI1", u"p1.example (10.0.0.5)"}},
  };
  QuietElement e;
  DeviceDiscoveryUIMolecule oPanel;
  for (const auto& c : kaCases) {
    // A new record for each case, so a field that is left out is really empty and not inherited
    // from the case before.
    PrintingDevice o;
    if (!(c.iFields & NO_DISPLAY)) o.m_strDisplayName = u"Desk";
    if (!(c.iFields & NO_DEVICE)) o.m_strDeviceName = u"NPI1";
    if (!(c.iFields & NO_MODEL)) o.m_strModelName = u"X 1";
    if (!(c.iFields & NO_LOCATION)) o.m_strLocation = u"Floor 2";
    if (!(c.iFields & NO_DNS)) o.m_strDNSName = u"p1.example";
    if (c.iFields & USB) o.m_iDiscoveryType = PrintingDevice::DISCOVERY_USB;
    else o.m_strIPAddress = u"10.0.0.5";
    e.Set(o, false);
    _ViewData oView;
    oView.eSortOrder = c.eOrder;
    EXPECT_EQ(c.vLines, LinesOf(oPanel.GetItemTextLines(&e.o, &oView))) << c.eOrder << " " << c.iFields;
  }
  // Without view data there is no sort order to follow, and the result is empty even for a
  // complete element.
  EXPECT_TRUE(oPanel.GetItemTextLines(&e.o, nullptr).empty());
}

// The detailed view has room for six lines, and the capabilities keep theirs. Three identity lines
// and two of capabilities leave one for the location; a fourth identity line takes that place.
TEST_F(DiscoveryTooltipTest, TheDetailedViewAddsLocationAndCapabilities) {
  QuietElement e;
  PrintingDevice o;
  o.m_strDisplayName = u"Desk";
  o.m_strDeviceName = u"NPI1";
  o.m_strIPAddress = u"10.0.0.5";
  o.m_strLocation = u"Floor 2";
  e.Set(o, false);
  e.o.m_bDuplex = true;
  e.o.m_bStapling = true;
  CXString csCapabilities;
  // Duplex and stapling are enough to give two lines. The assertion guards the split below, which
  // relies on there being a line break.
  ASSERT_EQ(2, e.o.GetCapabilitiesText(csCapabilities));
  std::u16string strCapabilities(csCapabilities.GetLpcwstr());
  const size_t knBreak = strCapabilities.find(u'\n');
  const std::u16string kstr1 = strCapabilities.substr(0, knBreak), kstr2 = strCapabilities.substr(knBreak + 1);
  DeviceDiscoveryUIMolecule oPanel;
  _ViewData oView;
  oView.bShowMore = true;
  const struct {
    SortOrder eOrder;
    std::vector<std::u16string> vLines;
  } kaCases[] = {
      {SORT_DEFAULT, {u"*Desk", u"NPI1", u"10.0.0.5", u"Floor 2", kstr1, kstr2}},
      {SORT_NAME, {u"*Desk", u"NPI1", u"10.0.0.5", u"Floor 2", kstr1, kstr2}},
      // Three lines and two of capabilities leave room for the location.
      {SORT_IP_ADDRESS, {u"Desk", u"NPI1", u"*10.0.0.5", u"Floor 2", kstr1, kstr2}},
  };
  for (const auto& c : kaCases) {
    oView.eSortOrder = c.eOrder;
    EXPECT_EQ(c.vLines, LinesOf(oPanel.GetItemTextLines(&e.o, &oView))) << c.eOrder;
  }
  // A DNS name makes four lines before the capabilities: no room left.
  o.m_strDNSName = u"p1.example";
  e.Set(o, false);
  oView.eSortOrder = SORT_IP_ADDRESS;
  // The DNS name is now the fourth line, so 4 + 2 = 6 and "Floor 2" is dropped.
  EXPECT_EQ((std::vector<std::u16string>{u"Desk", u"NPI1", u"*10.0.0.5", u"p1.example", kstr1, kstr2}),
            LinesOf(oPanel.GetItemTextLines(&e.o, &oView)));
  // Drawn into a memory DC: one text line per line.
  HDC hdc = CreateCompatibleDC(nullptr);
  DRAWITEMSTRUCT dis{};
  dis.hDC = hdc;
  dis.rcItem = RECT{0, 0, 300, 108};
  // The return value is the number of lines drawn. It matches the six lines listed above, and no
  // bitmap is needed to get it.
  EXPECT_EQ(6, oPanel.DrawTextItems(dis, &e.o, &oView));
  EXPECT_EQ(0, oPanel.DrawTextItems(dis, &e.o, nullptr));
  DeleteDC(hdc);
}

TEST_F(DiscoveryTooltipTest, TheCloudItemShowsItsAccount) {
  QuietElement e;
  PrintingDevice o = QuietElement::Device();
  o.m_strCloudAccountEmail = u"user@example.com";
  // The panel has been given no date of its own here, so the record's date is the one shown.
  o.m_strCloudExpiration = u"2027-06-30";
  e.Set(o, true);
  DeviceDiscoveryUIMolecule oPanel;
  _ViewData oView;
  EXPECT_EQ((std::vector<std::u16string>{u"*Cloud", u"user@example.com", u"Expires: 2027-06-30"}),
            LinesOf(oPanel.GetItemTextLines(&e.o, &oView)));
}

// Owns a memory DC with a 400 by 108 bitmap, and a draw structure ready for one list item. The
// constructor also gives the panel its geometry, because these tests never let it measure a font.
// The item data stays 0 until a test sets it.
struct DrawnItem {
  explicit DrawnItem(DeviceDiscoveryUIMolecule& roPanel) {
    roPanel.m_iLineHeight = 13;
    roPanel.m_iTopMargin = 6;
    roPanel.m_iIconSize = 16;
    roPanel.m_iSmallItemHeight = 51;
    roPanel.m_iLargeItemHeight = 108;
    hdc = CreateCompatibleDC(nullptr);
    HDC hdcScreen = GetDC(nullptr);
    // Made to match the screen, because a new memory DC holds a one-bit bitmap and a bitmap made
    // to match that would be monochrome.
    hbm = CreateCompatibleBitmap(hdcScreen, 400, 108);
    ReleaseDC(nullptr, hdcScreen);
    hOld = SelectObject(hdc, hbm);
    SetBkColor(hdc, RGB(255, 255, 255));
    SetTextColor(hdc, RGB(0, 0, 0));
    dis.CtlType = ODT_LISTBOX;
    dis.CtlID = 2061;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.hDC = hdc;
    dis.rcItem = RECT{0, 0, 400, 108};
  }
  ~DrawnItem() {
    // The old bitmap has to be selected back first, since the DC still holds hbm and a selected
    // bitmap cannot be deleted.
    SelectObject(hdc, hOld);
    DeleteObject(hbm);
    DeleteDC(hdc);
  }
  // A copy would delete the same GDI handles a second time.
  DrawnItem(const DrawnItem&) = delete;
  DrawnItem& operator=(const DrawnItem&) = delete;
  HDC hdc;
  HBITMAP hbm;
  HGDIOBJ hOld;
  DRAWITEMSTRUCT dis{};
};

TEST_F(DiscoveryTooltipTest, OnlyListItemsWithAnElementAreDrawnAndMeasuredByTheirList) {
  DeviceDiscoveryUIMolecule oPanel;
  DrawnItem d(oPanel);
  // The item data is still 0 here, and the next call has an option without an element. Both must
  // be refused without reading through the null pointer.
  EXPECT_FALSE(oPanel.ListDrawItem(d.dis));
  _UIOptionDataStruct oOption{0, true, false, nullptr};
  d.dis.itemData = reinterpret_cast<ULONG_PTR>(&oOption);
  EXPECT_FALSE(oPanel.ListDrawItem(d.dis));
  int iHandled = 0;
  // The message route must agree with the direct call: an item that was not drawn is reported as
  // not handled.
  EXPECT_EQ(0, oPanel.HandleOwnerDrawMessage(iHandled, nullptr, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&d.dis)));
  EXPECT_EQ(0, iHandled);
  // Only the first list's view is switched to detailed, so 2055 measures 108 while the other known
  // lists stay at 51. This shows that each height comes from the list's own view.
  oPanel.m_oMyPrintersViewData.bShowMore = true;
  const struct {
    UINT uId;
    int iResult;
    UINT uHeight;
  } kaCases[] = {{2055, 1, 108}, {2061, 1, 51}, {2068, 1, 51}, {2077, 1, 51}, {2056, 0, 7}};
  for (const auto& c : kaCases) {
    MEASUREITEMSTRUCT mis{};
    mis.CtlID = c.uId;
    // A height that no list uses: for the unknown id 2056 it must come back unchanged.
    mis.itemHeight = 7;
    iHandled = 0;
    EXPECT_EQ(c.iResult, oPanel.HandleOwnerDrawMessage(iHandled, nullptr, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis)));
    EXPECT_EQ(c.iResult, iHandled);
    EXPECT_EQ(c.uHeight, mis.itemHeight) << c.uId;
  }
}

}  // namespace
