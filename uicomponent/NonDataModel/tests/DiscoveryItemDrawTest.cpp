// A printer-selection list item drawn for a printer of a model the product
// knows: its icon row and its colour toner tip.
#include <cstdio>

#include "DiscoveryTestSupport.h"
#include "FeatureId.h"
#include "Gdi.h"
#include "GdiPaths.h"
#include "GdiSurface.h"
#include "DialogRobot.h"
#include "OwnedCriticalResource.h"
#include "UIToolTips.h"
#include "UiDialogs.h"
#include "UIOptionDataStruct.h"
#include "UiPaint.h"
#include "ValueId.h"

namespace {

using discoverytest::DiscoveryTest;

// The helpers build an element whose readings are fixed by hand, so icon positions and tips can be
// checked to the pixel without a device answering. ItemTray turns the XML-style names into the
// enum values the element stores, and KnownElement hands back an element that its test owns.
class DiscoveryItemDrawTest : public DiscoveryTest {
 protected:
  static DeviceStatus::_TrayState ItemTray(const char16_t* pszName, const char16_t* pszStatus, int iLevel) {
    DeviceStatus::_TrayState o;
    o.eTrayID = ValueId(FeatureId(CXString(u"tray-name")), CXString(pszName)).GetValueEnum();
    o.eTrayStatus = ValueId(FeatureId(CXString(u"tray-status")), CXString(pszStatus)).GetValueEnum();
    o.iLevel = iLevel;
    return o;
  }
  // A cloud element asks no device; it then becomes a network printer of
  // the known model with these readings.
  std::unique_ptr<DeviceListElement> KnownElement(int iMonochrome) {
    PrintingDevice oCloud;
    oCloud.m_iDiscoveryType = PrintingDevice::DISCOVERY_CLOUD;
    // The panel's printer handle is passed here and again to Initialize, because the model is
    // looked up in the mappings the fixture sets on that printer. The cloud discovery type must be
    // set on the record before this line.
    auto ap = std::make_unique<DeviceListElement>(oCloud, m_hPrinter, CXString(), CXString(u"public"), nullptr, false,
                                                  false, false, true, true);
    // The gathering thread must have ended before the fields are overwritten, or its own results
    // could replace the readings given below.
    ap->WaitForGatheringThread();
    // Declared after ap, so it is destroyed first: the lock is released while the element that
    // owns it still exists.
    OwnedCriticalResource oLock(ap->m_oLock);
    PrintingDevice o = Device(u"192.0.2.40");
    // Without a display name the device name heads the item. The record has no location either,
    // which keeps the text to the three lines that the icon positions rely on.
    o.m_strDisplayName.clear();
    o.m_iMonochrome = iMonochrome;
    *ap->m_pPrintingDevice = o;
    ap->m_bCloud = false;
    // This finds the model through the system object id that SetModelData put in the mapping. An
    // id that is not in the mapping would leave the product data unvalidated, and the draw test
    // asserts on that first.
    ap->m_oProductData.Initialize(m_hPrinter, CXString(discoverytest::kszSysObjectId), ProductData::MT_SYS_OBJECT_ID,
                                  CXString());
    ap->m_bHaveModelData = true;
    // Status 0 is one of the values for which the toner tip gives its lines; with 4, for example,
    // the tip would be empty.
    ap->m_nStatus = 0;
    ap->m_nCyanLevel = 40;
    ap->m_nMagentaLevel = 50;
    // A level of -1 leaves yellow without an icon in the row, though it still has its line in the
    // toner tip.
    ap->m_nYellowLevel = -1;
    ap->m_nBlackLevel = 60;
    // The order matters: "manual" has no icon set of its own and borrows that of the tray before
    // it, here tray-2. Placed first, it would have none to borrow.
    ap->m_vTrays = {ItemTray(u"tray-2", u"ready", 50), ItemTray(u"manual", u"open", 40), ItemTray(u"tray-1", u"ready", -1)};
    return ap;
  }
};

// Each case draws the same item twice, first detailed and then normal. Icons are 16 wide and start
// 18 apart from x 53, so black alone ends at 53 + 16 = 69, and three icons end at 53 + 2 * 18 + 16
// = 105.
TEST_F(DiscoveryItemDrawTest, TheDetailedItemDrawsTonerAndTrayIconsBelowTheText) {
  const struct {
    int iMonochrome;
    LONG lTonerRight;
  } kaCases[] = {
      // A monochrome model has its black icon alone.
      {1, 69},
      // A colour model: cyan, magenta, no yellow (-1), black.
      {0, 105},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.iMonochrome);
    std::unique_ptr<DeviceListElement> ap = KnownElement(c.iMonochrome);
    ASSERT_TRUE(ap->m_oProductData.IsValidated());
    DeviceDiscoveryUIMolecule& roPanel = *m_apoPanel;
    // The geometry is set by hand because nothing here measures a font. The values fit together as
    // 2 * 6 + 3 * 13 = 51 and 2 * 6 + 6 * 16 = 108.
    roPanel.m_iLineHeight = 13;
    roPanel.m_iTopMargin = 6;
    roPanel.m_iIconSize = 16;
    roPanel.m_iSmallItemHeight = 51;
    roPanel.m_iLargeItemHeight = 108;
    roPanel.m_oDiscoveryViewData.bShowMore = true;
    HDC hdc = CreateCompatibleDC(nullptr);
    HBITMAP hbm = CreateCompatibleBitmap(hdc, 400, 108);
    HGDIOBJ hOld = SelectObject(hdc, hbm);
    SetBkColor(hdc, RGB(255, 255, 255));
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTBOX;
    dis.CtlID = 2061;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.hDC = hdc;
    dis.rcItem = RECT{0, 0, 400, 108};
    // The option starts disabled, so the check after drawing shows that ListDrawItem itself
    // enables an item that has an element.
    _UIOptionDataStruct oOption{0, false, false, ap.get()};
    dis.itemData = reinterpret_cast<ULONG_PTR>(&oOption);
    ASSERT_TRUE(roPanel.ListDrawItem(dis));
    EXPECT_TRUE(oOption.enabled);
    // Three text lines (name, address, capabilities), then the icons.
    const RECT krcToner = ap->m_rcTonerIcons, krcTrays = ap->m_rcTrayIcons;
    EXPECT_EQ(53, krcToner.left);
    // Top margin, three text lines and the margin again: 6 + 3 * 13 + 6 = 51. One 16-pixel icon
    // below that ends at 67.
    EXPECT_EQ(51, krcToner.top);
    EXPECT_EQ(c.lTonerRight, krcToner.right);
    EXPECT_EQ(67, krcToner.bottom);
    // 5 more pixels after the toner; the unknown tray drawn from tray 2's set.
    EXPECT_EQ(c.lTonerRight + 2 + 5, krcTrays.left);
    // Three trays at a step of 18 with a 16-pixel icon last. For the colour model the row runs
    // from 112 to 164.
    EXPECT_EQ(c.lTonerRight + 2 + 5 + 2 * 18 + 16, krcTrays.right);
    // The icon left its mark on the white item.
    int cMarked = 0;
    for (int y = krcToner.top; y < krcToner.bottom; ++y)
      for (int x = krcToner.left; x < krcToner.left + 16; ++x) cMarked += GetPixel(hdc, x, y) != RGB(255, 255, 255);
    EXPECT_GT(cMarked, 0);
    // The normal view has no icon row.
    roPanel.m_oDiscoveryViewData.bShowMore = false;
    ASSERT_TRUE(roPanel.ListDrawItem(dis));
    // Drawing without the row must also clear the rectangles of the earlier drawing, or the mouse
    // would still find icons that are no longer shown.
    EXPECT_EQ(-1, ap->m_rcTonerIcons.left);
    EXPECT_EQ(-1, ap->m_rcTrayIcons.left);
    // The first bitmap goes back before the deletion, since a bitmap cannot be deleted while it is
    // selected into a DC.
    SelectObject(hdc, hOld);
    DeleteObject(hbm);
    DeleteDC(hdc);
  }
}

// Draws a selected item onto a surface, writes it as a PNG and reads it back, so the pixel check
// covers both the drawing and the file round trip.
TEST_F(DiscoveryItemDrawTest, ADetailedItemIsWrittenAsAPicture) {
  std::unique_ptr<DeviceListElement> ap = KnownElement(0);
  DeviceDiscoveryUIMolecule& roPanel = *m_apoPanel;
  roPanel.m_iLineHeight = 13;
  roPanel.m_iTopMargin = 6;
  roPanel.m_iIconSize = 16;
  roPanel.m_iSmallItemHeight = 51;
  roPanel.m_iLargeItemHeight = 108;
  roPanel.m_oDiscoveryViewData.bShowMore = true;
  std::shared_ptr<GdiSurface> sp = GdiSurface::Create(300, 108, false);
  ASSERT_TRUE(sp);
  HDC hdc = CreateSurfaceDC(sp);
  SetBkColor(hdc, RGB(255, 255, 255));
  SetTextColor(hdc, RGB(0, 0, 0));
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_LISTBOX;
  dis.CtlID = 2061;
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = ODS_SELECTED;
  dis.hDC = hdc;
  dis.rcItem = RECT{0, 0, 300, 108};
  _UIOptionDataStruct oOption{0, false, false, ap.get()};
  dis.itemData = reinterpret_cast<ULONG_PTR>(&oOption);
  ASSERT_TRUE(roPanel.ListDrawItem(dis));
  DeleteDC(hdc);
  // The process id in the name keeps test processes that run at the same time from writing to one
  // file.
  const std::string kstrPng = ::testing::TempDir() + "discovery-item-" + std::to_string(GetCurrentProcessId()) + ".png";
  ASSERT_TRUE(sp->WritePng(kstrPng.c_str()));
  std::shared_ptr<GdiSurface> spRead = GdiSurface::ReadPng(kstrPng.c_str());
  ASSERT_TRUE(spRead);
  EXPECT_EQ(300, spRead->Width());
  EXPECT_EQ(108, spRead->Height());
  // A selected item is filled with the highlight colour, the separator line
  // is not drawn (no focus: the bottom row is the line).
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), spRead->GetPixel(299, 50));
  std::remove(kstrPng.c_str());
}

// Runs the moves against real list and tooltip windows. The tips expected are those the panel's
// own generators return, so this test covers which tip is chosen, not its wording.
TEST_F(DiscoveryItemDrawTest, TheMouseOverPictureTonerOrTraysChoosesTheTip) {
  std::unique_ptr<DeviceListElement> ap = KnownElement(0);
  DeviceDiscoveryUIMolecule& roPanel = *m_apoPanel;
  roPanel.m_iLineHeight = 13;
  roPanel.m_iTopMargin = 6;
  roPanel.m_iIconSize = 16;
  roPanel.m_iSmallItemHeight = 51;
  roPanel.m_iLargeItemHeight = 108;
  roPanel.m_oDiscoveryViewData.bShowMore = true;
  roPanel.m_iCurrentContext = CONTEXT_DISCOVERY;
  // The list is a child of the panel's parent window and carries the same control id, 2061, as the
  // draw structure below.
  HWND hwndList = CreateWindowExW(0, u"LISTBOX", u"", WS_CHILD | WS_VISIBLE, 0, 0, 400, 280, roPanel.m_hWndParent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(2061)), nullptr, nullptr);
  ASSERT_NE(nullptr, hwndList);
  _UIOptionDataStruct oOption{0, true, false, ap.get()};
  _UIOptionDataStruct oEmpty{0, true, false, nullptr};
  SendMessageW(hwndList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u""));
  SendMessageW(hwndList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u""));
  // The list keeps only the addresses of the options, so both must outlive the moves.
  SendMessageW(hwndList, LB_SETITEMDATA, 0, reinterpret_cast<LPARAM>(&oOption));
  SendMessageW(hwndList, LB_SETITEMDATA, 1, reinterpret_cast<LPARAM>(&oEmpty));
  roPanel.m_apoToolTips = std::make_unique<UIToolTips>(roPanel.m_hWndParent);
  roPanel.m_apoToolTips->AddToolAndTipMessage(hwndList, CXString(u"-"));
  // Drawing the first row places its icons.
  HDC hdc = CreateCompatibleDC(nullptr);
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_LISTBOX;
  dis.CtlID = 2061;
  dis.itemAction = ODA_DRAWENTIRE;
  dis.hDC = hdc;
  dis.rcItem = RECT{0, 0, 400, 108};
  dis.itemData = reinterpret_cast<ULONG_PTR>(&oOption);
  ASSERT_TRUE(roPanel.ListDrawItem(dis));
  DeleteDC(hdc);
  const RECT krcTrays = ap->m_rcTrayIcons;
  const std::u16string kstrFull(roPanel.GenerateFullTooltip(ap.get()).GetLpcwstr());
  const std::u16string kstrToner(roPanel.GenerateTonerTooltip(ap.get()).GetLpcwstr());
  const std::u16string kstrTrays(roPanel.GenerateTrayTooltip(ap.get()).GetLpcwstr());
  ASSERT_FALSE(kstrTrays.empty());
  // krstrTip is a reference, yet the empty strings in the table stay valid: brace initialisation
  // of an aggregate extends such temporaries to the life of the array.
  const struct {
    int x, y;
    const std::u16string& krstrTip;
    int iItem, iKind;
  } kaMoves[] = {
      {10, 10, kstrFull, 0, 1},
      {60, 55, kstrToner, 0, 2},
      {static_cast<int>(krcTrays.left) + 3, 55, kstrTrays, 0, 3},
      {300, 10, std::u16string(), -1, 0},
      {60, 55, kstrToner, 0, 2},
      // The second row has no printer: its picture has an empty tip.
      {10, 118, std::u16string(), 1, 1},
      {300, 118, std::u16string(), -1, 0},
      // Below the rows.
      {60, 250, std::u16string(), -1, 0},
  };
  plat::DialogRobot oRobot;
  for (const auto& c : kaMoves) {
    roPanel.ProcessListBoxMouseMove(c.x, c.y);
    EXPECT_EQ(c.krstrTip, oRobot.ToolText(roPanel.m_apoToolTips->getWindow(), hwndList)) << c.x << "," << c.y;
    EXPECT_EQ(c.iItem, roPanel.m_iLastTooltipItem) << c.x << "," << c.y;
    EXPECT_EQ(c.iKind, roPanel.m_iLastTooltipKind) << c.x << "," << c.y;
  }
  // The tooltips go before the list window they are attached to.
  roPanel.m_apoToolTips.reset();
  DestroyWindow(hwndList);
}

TEST_F(DiscoveryItemDrawTest, AColourModelsTonerTipHasFourLines) {
  std::unique_ptr<DeviceListElement> ap = KnownElement(0);
  const CXString kcs = m_apoPanel->GenerateTonerTooltip(ap.get());
  const std::u16string kstr(kcs.GetLpcwstr());
  // Three line breaks part four lines, so the unknown yellow level keeps its line.
  EXPECT_EQ(3, std::count(kstr.begin(), kstr.end(), u'\n')) << std::string(kstr.begin(), kstr.end());
  EXPECT_EQ(0u, kstr.find(u"Cyan: 40%"));
  EXPECT_NE(std::u16string::npos, kstr.find(u"Magenta: 50%"));
}

}  // namespace
