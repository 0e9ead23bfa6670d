/*
 * Shows a printer's state on a tracker tab by filling an HTML template and opening the written
 * file in an embedded browser. A refresh reads the alerts first, then the toners and trays, turns
 * both into placeholder values in m_pageVariables, writes the page into the working folder and
 * only then navigates to it. Toners and trays share the m_supplies array, toners first, and the
 * kind of an entry tells the two apart. Some controller families without the data service skip the
 * build, and the browser is sent to the device's own web page. The tab also places the support
 * buttons, passes keyboard focus between them and stops its worker threads when destroyed.
 */
#include "StatusDlg.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "ByteBuffer.h"
#include "CIPAddress.h"
#include "CodePages.h"
#include "ConfiguredProductCodes.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "DataModelManager.h"
#include "FeatureId.h"
#include "HelpTopic.h"
#include "IntegerFeatureRef.h"
#include "JobPageRows.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "MediaHandler.h"
#include "MiscRoutines.h"
#include "OperatingSystem.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"
#include "PageSize.h"
#include "PlatformHandles.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "PropertySheets.h"
#include "SettingIdentifier.h"
#include "SimpleFile.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "TrackerDlg.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIPrinterMimic.h"
#include "UITraySorter.h"
#include "UiDesktop.h"
#include "UiDialogs.h"
#include "UiIcons.h"
#include "UiPainting.h"
#include "UiShell.h"
#include "UiTabItems.h"
#include "UiWindows.h"
#include "ValueId.h"

#ifndef SWP_SHOWWINDOW
#define SWP_SHOWWINDOW 0x0040u
#endif

namespace {

namespace SdDM = DataModelIds;

// These ids come back in the low word of wParam with WM_COMMAND, where HandleTabMessage tells the
// two buttons apart.
constexpr int kiSupportButton = 5106, kiSystemLinkButton = 5107;
constexpr const char16_t* kpszPageFile = u"HTMSt.htm";

// The maker lives in a function-local static, so it exists from the first call on, whatever the
// order of start-up code. It is empty until SetBrowserMaker fills it, and CreateTabWindows tests
// for that.
StatusDlg::BrowserMaker& BrowserMakerSlot() {
  static StatusDlg::BrowserMaker s_fn;
  return s_fn;
}

// Builds a feature path in the order of the list, so the order of the arguments matters: the
// trays' collection, then the media collection, then the colour names the colour inside a tray's
// media.
SettingIdentifier SdTop(std::initializer_list<SdDM::tagFeatureEnum> il) {
  SettingIdentifier o;
  for (SdDM::tagFeatureEnum e : il) o.PushFeature(FeatureId(e));
  return o;
}
CXString SdText(UINT u) { return TextResourceLoader::LoadStringW(u); }
CXString SdNumber(int i) { return CXString::FormatString(u"%d", i); }

// An option that is unspecified and one that cannot be read both come back as VAL_UNSPECIFIED, so
// callers have a single value to test. SdString does the same with an empty string.
int SdOption(const OptionFeatureRef& kro) {
  ValueId o(SdDM::VAL_UNSPECIFIED);
  if (!kro.IsSpecified() || !kro.GetValue(o, SdDM::E_UNSUPPORTED_OK)) return SdDM::VAL_UNSPECIFIED;
  return static_cast<int>(o.GetValueEnum());
}

CXString SdString(const StringFeatureRef& kro) {
  CXString cs;
  if (!kro.IsSpecified() || !kro.GetValue(cs, SdDM::E_UNSUPPORTED_OK)) return CXString();
  return cs;
}

// The colorant table: value, name text, colour word, image word.
struct ColorantRow {
  int value;
  UINT text;
  const char16_t* word;
};
// The row number is also the kind of a toner in m_supplies (0 to 4) and the order in which toners
// are shown. Moving a row therefore changes the page, and the sort in UpdateSupplies relies on
// black being row 3 and white row 4.
constexpr ColorantRow kaColorants[] = {{SdDM::VAL_COLORANT_CYAN, 2430, u"Cyan"},
                                       {SdDM::VAL_COLORANT_MAGENTA, 1658, u"Magenta"},
                                       {SdDM::VAL_COLORANT_YELLOW, 2771, u"Yellow"},
                                       {SdDM::VAL_COLORANT_BLACK, 3856, u"Black"},
                                       {SdDM::VAL_COLORANT_WHITE, 663, u"White"}};
// These words are parts of picture file names and have to stay in the order of the Column
// enumeration, because the image column functions return an index into them.
constexpr const char16_t* kapszColumns[] = {u"Empty", u"Low", u"25", u"50", u"75", u"100", u"Unknown"};
enum Column { kEmpty = 0, kLow, k25, k50, k75, k100, kUnknown };

// Built once for the program.
const CXString (&TonerImages())[5][7] {
  static CXString s_a[5][7];
  // The initialiser of a static local runs once, on the first call, and a second thread arriving
  // meanwhile waits for it. The returned reference is therefore to a filled table.
  static const bool s_fFilled = [] {
    // Row 0 with column 1 gives /GIFS/CyanLow.GIF. The address of the module that holds the
    // picture is put in front later, in SetSupplyVariables.
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 7; ++c)
        s_a[r][c] = CXString::FormatString(u"/GIFS/%s%s.GIF", kaColorants[r].word, kapszColumns[c]);
    return true;
  }();
  (void)s_fFilled;
  return s_a;
}

// The constructor copies this table into m_colorNames, where UpdateSupplies looks up a media
// colour. VAL_UNSPECIFIED has its own row, so a tray that reports no colour still gets a text from
// here.
constexpr StatusDlg::ColorName kaColorNames[26] = {
    {SdDM::VAL_UNSPECIFIED, 1260},  {SdDM::VAL_MEDIA_COLOR_SYSTEM_DEFAULT, 3282},
    {SdDM::VAL_MEDIA_COLOR_NO_COLOR, 3108},     {SdDM::VAL_MEDIA_COLOR_WHITE, 663},
    {SdDM::VAL_MEDIA_COLOR_PINK, 2066},         {SdDM::VAL_MEDIA_COLOR_YELLOW, 2771},
    {SdDM::VAL_MEDIA_COLOR_BLUE, 752},     {SdDM::VAL_MEDIA_COLOR_GREEN, 3538},
    {SdDM::VAL_MEDIA_COLOR_BUFF, 814},          {SdDM::VAL_MEDIA_COLOR_GOLDENROD, 2652},
    {SdDM::VAL_MEDIA_COLOR_RED, 2334},     {SdDM::VAL_MEDIA_COLOR_GRAY, 3780},
    {SdDM::VAL_MEDIA_COLOR_IVORY, 2262},        {SdDM::VAL_MEDIA_COLOR_ORANGE, 1148},
    {SdDM::VAL_MEDIA_COLOR_OTHER, 3805},   {SdDM::VAL_MEDIA_COLOR_UNKNOWN, 3316},
    {SdDM::VAL_MEDIA_COLOR_CUSTOM1, 3746}, {SdDM::VAL_MEDIA_COLOR_CUSTOM2, 4342},
    {SdDM::VAL_MEDIA_COLOR_CUSTOM3, 935},  {SdDM::VAL_MEDIA_COLOR_CUSTOM4, 3646},
    {SdDM::VAL_MEDIA_COLOR_CUSTOM5, 1695}, {SdDM::VAL_MEDIA_COLOR_CUSTOM6, 2158},
    {SdDM::VAL_MEDIA_COLOR_CUSTOM7, 3041}, {SdDM::VAL_MEDIA_COLOR_CUSTOM8, 3874},
    {SdDM::VAL_MEDIA_COLOR_CUSTOM9, 2157}, {SdDM::VAL_MEDIA_COLOR_CUSTOM10, 624}};

bool InList(ConfiguredProductCodes::ListEnum eList, const CXString& krcsProduct) {
  return ConfiguredProductCodes::IsListed(eList, krcsProduct);
}

// The image row of a tray by its paper path and name; -1 keeps the row of
// the tray before it.
int TrayImageRow(int iName, int iPaperPath, const CXString& krcsProduct) {
  // The paper path is tested before the name, so a tray named as tray 2 whose path is the bypass
  // gets row 9 and not row 1. Rows count from 0 and file names from 1, so row 9 means the Tray10
  // pictures.
  if (iPaperPath == SdDM::VAL_TRAY_PAPER_PATH_BYPASS_TRAY) return 9;
  switch (iName) {
    case SdDM::VAL_MEDIA_BYPASS_TRAY:
    case SdDM::VAL_MEDIA_POST_FUSER_INSERTER:
    case SdDM::VAL_MEDIA_MANUAL:
    case SdDM::VAL_MEDIA_WRAP_COVER_INSERTER:
    case SdDM::VAL_MEDIA_TRAY_A1_1:
    case SdDM::VAL_MEDIA_TRAY_A1_2:
    case SdDM::VAL_MEDIA_TRAY_T1:
    case SdDM::VAL_MEDIA_TRAY_T2:
      return 9;
    case SdDM::VAL_MEDIA_TRAY_1:
      // Tray 1 normally has row 0, but products on this list show it with the same pictures as the
      // bypass tray.
      return InList(ConfiguredProductCodes::MONITOR_STATUS_TRAY_1_BYPASS_PICTURE, krcsProduct) ? 9 : 0;
    case SdDM::VAL_MEDIA_TRAY_9:
      return 8;
    default:
      break;
  }
  if (iName >= SdDM::VAL_MEDIA_TRAY1_INSERT_A && iName <= SdDM::VAL_MEDIA_TRAY4_INSERT_B) return 9;
  // The subtraction needs the values from tray 1 to tray 8 to be consecutive. Tray 4 then gives
  // row 3, whose pictures are named Tray4.
  if (iName >= SdDM::VAL_MEDIA_TRAY_2 && iName <= SdDM::VAL_MEDIA_TRAY_8) return iName - SdDM::VAL_MEDIA_TRAY_1;
  if ((iName >= SdDM::VAL_MEDIA_TRAY1_FEED1 && iName <= SdDM::VAL_MEDIA_TRAY4_FEED2) ||
      (iName >= SdDM::VAL_MEDIA_TRAY1_FEED3 && iName <= SdDM::VAL_MEDIA_TRAY4_FEED3) ||
      (iName >= SdDM::VAL_MEDIA_TRAY1_FEED4 && iName <= SdDM::VAL_MEDIA_TRAY4_FEED6))
    return 8;
  return -1;
}

}  // namespace


// --- Construction and the tab frame.

StatusDlg::StatusDlg(HWND hTabCtrl, DataModelManager* pFeatureServices, ProductStringLoader* pProductStringLoader,
                     ProductData* pProductData, bool, CXString strPrinterName, CXString strDeviceAddress)
    : TabBase(hTabCtrl, pProductData, strPrinterName),
      m_pFeatureServices(pFeatureServices),
      m_strDeviceAddress(std::move(strDeviceAddress)),
      m_pProductStringLoader(pProductStringLoader) {
  // A manual-reset event that starts unsignalled. Once the destructor sets it, it stays set, so it
  // releases every worker and not just the first one that waits.
  m_hAbortEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  for (int i = 0; i < 26; ++i) m_colorNames[i] = kaColorNames[i];
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 7; ++c) {
      static const char16_t* const kapszTray[] = {u"Empty", u"Low", u"25", u"50", u"75", u"100", u"Unknown"};
      // The words must follow the same column order as the Column enumeration. Row 0 with column 2
      // gives /GIFS/Tray1_25.GIF.
      m_trayImages[r][c] = CXString::FormatString(u"/GIFS/Tray%d_%s.GIF", r + 1, kapszTray[c]);
    }
  // Reads the device address, the feature services and the product data, which the initialiser
  // list has already stored.
  InitializeJSVariables();
  m_currentAlert = m_alerts.begin();
  OperatingSystem oOs;
  m_strImageBase = CXString::FormatString(
      u"res://%s\\%s", oOs.GetModulePath(reinterpret_cast<HMODULE>(plat::GetModuleOfAddress(nullptr))).GetLpcwstr(),
      u"panelkit.dll");
  // These four families use the device's own web page, but only when the product data is there and
  // its Qlnk_SUPPORT entry is blank. The flag makes BuildStatusPage do nothing and
  // NavigateToStatusPage build an http address.
  const int kiFamily = Family();
  if ((kiFamily == SdDM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR || kiFamily == SdDM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE ||
       kiFamily == SdDM::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK || kiFamily == SdDM::VAL_PRINTER_CONTROLLER_FAMILY_A1) &&
      m_pProductData != nullptr && m_pProductData->GetInfo(CXString(u"Qlnk_SUPPORT")).IsBlank())
    m_bUseDeviceWebPage = true;
  CreateTabWindows();
  m_strTitle = SdText(1263);
}

StatusDlg::~StatusDlg() {
  // A worker still asking the device is stopped and waited for (its
  // transfers end as soon as the event is set).
  if (m_hAbortEvent != nullptr) SetEvent(m_hAbortEvent);
  // Joining a thread that is not joinable throws, and an exception leaving a destructor ends the
  // program, hence the test.
  for (Worker& r : m_vWorkers)
    if (r.thread.joinable()) r.thread.join();
  // These are the tooltip windows that MakeButton got back from FitButtonLabel and kept for this
  // moment.
  for (HWND h : m_vTooltips) DestroyWindow(h);
  // The handle is closed only after the joins, because a worker that is still running may be using
  // it.
  if (m_hAbortEvent != nullptr) CloseHandle(m_hAbortEvent);
}

// The slot is read when CreateTabWindows runs, which the constructor does. The maker has to be set
// before a tab is built, otherwise that tab has no browser and the calls to it are skipped.
void StatusDlg::SetBrowserMaker(BrowserMaker fnMaker) { BrowserMakerSlot() = std::move(fnMaker); }

// Only hands over a maker; the page itself is created when the maker is called. The page gets
// pointers into the tracker, such as the address of m_productData, so the tracker has to outlive
// it.
void StatusDlg::Register() {
  TrackerDlg::SetPageMaker(TRACKER_TAB_STATUS, [](TrackerDlg& rTracker, const CXString& krcsAddress) {
    return std::make_shared<StatusDlg>(rTracker.m_hTabCtrl, rTracker.m_pDataModelManager, rTracker.m_pProductStringLoader,
                                       &rTracker.m_productData, rTracker.m_bHasQueuelookPath, rTracker.m_strPrinterName,
                                       krcsAddress);
  });
}

// Without product data the family is VAL_UNSPECIFIED, and callers can compare it with the known
// families without a null test of their own.
int StatusDlg::Family() const {
  return m_pProductData != nullptr ? static_cast<int>(m_pProductData->GetControllerFamily(true))
                                   : SdDM::VAL_UNSPECIFIED;
}

CXString StatusDlg::ProductId() const {
  return m_pProductData != nullptr ? m_pProductData->GetPrinterProductUniqueId() : CXString();
}

CXString StatusDlg::MonitorProgramPath() const {
  // The program's own module (its resources hold the page and pictures).
  OperatingSystem oOs;
  return oOs.GetNameOfModule(reinterpret_cast<HMODULE>(plat::GetModuleOfAddress(nullptr)), true);
}

// Folder and file name are joined with nothing between them, so m_strWorkingFolder has to carry
// its own trailing separator. The same path serves for writing the page, for navigating and for
// recognising the browser window in ShowTab.
CXString StatusDlg::PagePath() const { return m_strWorkingFolder + kpszPageFile; }

// Makes one button as a child of the tab control. If the window cannot be created the handle stays
// null, which the resizing, hiding and focus code test for. The position given here is
// provisional, as ResizeControls places the button.
void StatusDlg::MakeButton(HWND& rhButton, int iControlId, UINT uText, int iIcon) {
  // For a child window the menu argument carries the control id, which is why the number is cast
  // to HMENU.
  rhButton = CreateWindowExW(0, u"BUTTON", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 12, 0, 200, 25, m_hTabCtrl,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(iControlId)), nullptr, nullptr);
  if (rhButton == nullptr) return;
  // A new button starts with the system font, so the tab control's font is passed on to match the
  // rest of the window.
  SendMessageW(rhButton, WM_SETFONT, static_cast<WPARAM>(SendMessageW(m_hTabCtrl, WM_GETFONT, 0, 0)), 0);
  HICON hIcon = LoadIconW(reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(nullptr)), MAKEINTRESOURCEW(iIcon));
  if (hIcon != nullptr) SendMessageW(rhButton, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(hIcon));
  // A null result means there is no tooltip to keep. Any other handle belongs to this object from
  // here on and is destroyed in the destructor.
  if (HWND hTip = jobpages::FitButtonLabel(m_hTabCtrl, rhButton, SdText(uText))) m_vTooltips.push_back(hTip);
  EnableWindow(rhButton, TRUE);
}

// Sets up what later steps rely on: the text direction that picks the template, the buttons, the
// hidden browser and the help folder for alert links. The layout comes last, when the windows it
// places exist.
void StatusDlg::CreateTabWindows() {
  m_bRightToLeft = TextResourceLoader::IsRightToLeftLanguage();
  const int kiFamily = Family();
  const CXString kcsProduct = ProductId();
  const bool kfOwnFamily = kiFamily == SdDM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE || kiFamily == SdDM::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK ||
                           kiFamily == SdDM::VAL_PRINTER_CONTROLLER_FAMILY_A1 || kiFamily == SdDM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI;
  if (m_pFeatureServices != nullptr) {
    // The value is read only to report a branding that this tab does not know. An unspecified
    // branding and the four own families pass without a report, and nothing else in this method
    // depends on the value.
    const int kiBranding =
        SdOption(m_pFeatureServices->GetOptionFeature(SdTop({SdDM::FEAT_WEB_LINK_SUPPORT_BRANDING})));
    if (kiBranding != SdDM::VAL_WEB_LINK_SUPPORT_BRANDING_GLINTER_SMART && kiBranding != SdDM::VAL_WEB_LINK_SUPPORT_BRANDING_SMART_TALLORIN && !kfOwnFamily &&
        kiBranding != SdDM::VAL_UNSPECIFIED)
      X_ASSERT(0, u"Unsupported Branding for Support menu in Trackwell");
  }
  // A Sorvane product gets the buttons unless it is on the excluded list, and the other three
  // families get them without a list. The last test stands alone, so a product on the support list
  // gets them whatever its family, even if it is also excluded.
  const bool kfButtons = (kiFamily == SdDM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE &&
                          !InList(ConfiguredProductCodes::MONITOR_STATUS_BUTTONS_EXCLUDED, kcsProduct)) ||
                         kiFamily == SdDM::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK || kiFamily == SdDM::VAL_PRINTER_CONTROLLER_FAMILY_A1 ||
                         kiFamily == SdDM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI ||
                         InList(ConfiguredProductCodes::MONITOR_STATUS_SUPPORT_BUTTONS, kcsProduct);
  if (kfButtons && m_hTabCtrl != nullptr) {
    // The Darevi family gets only the system link button. The focus order in HandleTabMessage
    // copes with the missing one.
    if (kiFamily != SdDM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI) MakeButton(m_hSupportButton, kiSupportButton, 4611, 588);
    MakeButton(m_hSystemLinkButton, kiSystemLinkButton, 4612, 589);
  }
  // A browser that already exists is kept, so running this method again does not start a second
  // one.
  if (!m_webControl && BrowserMakerSlot()) m_webControl = BrowserMakerSlot()();
  if (m_webControl) {
    // The browser starts with an empty rectangle and hidden. ResizeControls gives it its size and
    // ShowTab makes it visible.
    RECT rc{};
    m_webControl->StartBrowser(m_hTabCtrl, &rc);
    m_webControl->HideWindow();
  }
  // SetAlertVariables builds the paths of help pages from this folder, so it has to be known
  // before the first refresh.
  if (m_pProductData != nullptr) m_pProductData->GetPath(ProductData::PD_QLOOK, m_strHelpFolder);
  ResizeTab();
}

void StatusDlg::InitializeJSVariables() {
  // The header's labels and the supplies' headings: a page with them empty
  // leaves a user guessing what its lines and pictures are. The address is
  // named for what it is, a number or a host's name.
  const bool kfNumericAddress = CIPAddress(m_strDeviceAddress.GetLpcwstr()).GetIPVer() != CIPAddress::IPV_HARDWARE;
  SetJSVariable(CXString(u"<<ODQ_HEADERDEVICENAME>>"), SdText(166));
  SetJSVariable(CXString(u"<<ODQ_HEADERDEVICEIPORDNS>>"), SdText(kfNumericAddress ? 4278 : 1101));
  SetJSVariable(CXString(u"<<ODQ_HEADERDEVICELOCATION>>"), SdText(1079));
  SetJSVariable(CXString(u"<<ODQ_HEADERTONERINK>>"), SdText(4952));
  SetJSVariable(CXString(u"<<ODQ_HEADERPAPERSUPPLY>>"), SdText(3633));
  SetJSVariable(CXString(u"<<ODQ_HEADERTONERPOPUPTONERLEVEL>>"), SdText(2868));
  SetJSVariable(CXString(u"<<ODQ_HEADERPAPERTRAYPOPUPTRAYSTATUS>>"), SdText(3633));
  SetJSVariable(CXString(u"<<ODQ_HEADERMACHINESTATUS>>"), SdText(2054));
  // These stay blank until a build fills them: name, address and location in BuildStatusPage, the
  // two pictures in CreateHTMLStatusPage.
  for (const char16_t* psz : {u"<<ODQ_DEVICENAME>>", u"<<ODQ_DEVICEIPORDNS>>", u"<<ODQ_DEVICELOCATION>>", u"<<ODQ_DEVICEMIMIC>>",
                              u"<<ODQ_MACHINESTATUSBAR_GIF_RESOURCE>>"})
    SetJSVariable(CXString(psz), CXString());
  // Flags are stored as the words true and false, because every value is pasted into the page as
  // text.
  SetJSVariable(CXString(u"<<ODQ_TROUBLESHOOTINGBTN>>"), CXString(u"false"));
  SetJSVariable(CXString(u"<<ODQ_TROUBLESHOOTINGBTNTEXT>>"), CXString(u"false"));
  SetJSVariable(CXString(u"<<ODQ_TROUBLESHOOTINGBTNURL>>"), CXString());
  const int kiFamily = Family();
  const bool kfOwnFamily = kiFamily == SdDM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE || kiFamily == SdDM::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK ||
                           kiFamily == SdDM::VAL_PRINTER_CONTROLLER_FAMILY_A1 || kiFamily == SdDM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI;
  const bool kfLinkSupported =
      m_pFeatureServices != nullptr &&
      m_pFeatureServices->IsFeatureSupported(SdTop({SdDM::FEAT_WEB_LINK_SUPPORT}), true);
  // The Fennick family is left out even when it supports the link feature, while the four own
  // families come in without the feature.
  if ((kfLinkSupported && kiFamily != SdDM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK) || kfOwnFamily) {
    CXString csLink;
    // For the own families the branding stays unspecified, so neither branch below applies. They
    // get only the two blank picture values, and the troubleshooting button stays switched off.
    int iBranding = SdDM::VAL_UNSPECIFIED;
    if (!kfOwnFamily && m_pFeatureServices != nullptr) {
      csLink = SdString(m_pFeatureServices->GetStringFeature(SdTop({SdDM::FEAT_WEB_LINK_SUPPORT})));
      if (!TrackerDlg::OpensAsWebLink(csLink)) csLink = CXString();  // the device's link opens only as a web address
      iBranding =
          SdOption(m_pFeatureServices->GetOptionFeature(SdTop({SdDM::FEAT_WEB_LINK_SUPPORT_BRANDING})));
    }
    const bool kfTroubleshooting = m_pProductData != nullptr && m_pProductData->IsTrackwellTroubleshootingSupported();
    if (iBranding == SdDM::VAL_WEB_LINK_SUPPORT_BRANDING_GLINTER_SMART || iBranding == SdDM::VAL_WEB_LINK_SUPPORT_BRANDING_SMART_TALLORIN) {
      // Remembered for CreateHTMLStatusPage, which sets the pressed and released pictures of the
      // button only when this flag is on.
      m_bTroubleshootingImages = true;
      SetJSVariable(CXString(u"<<ODQ_TROUBLESHOOTINGBTN>>"), CXString(u"true"));
      SetJSVariable(CXString(u"<<ODQ_TROUBLESHOOTINGBTNTEXT>>"),
                    SdText(iBranding == SdDM::VAL_WEB_LINK_SUPPORT_BRANDING_GLINTER_SMART && !kfTroubleshooting ? 2397 : 615));
      // With troubleshooting support the button opens the address from GetSupportURL, otherwise
      // the device's own link, which is blank if it was not a web address. The label follows the
      // same test: text 2397 appears only for the Glinter branding without troubleshooting.
      SetJSVariable(CXString(u"<<ODQ_TROUBLESHOOTINGBTNURL>>"), kfTroubleshooting ? GetSupportURL() : csLink);
    } else if (kiFamily != SdDM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE && iBranding != SdDM::VAL_UNSPECIFIED) {
      X_ASSERT(0, u"Unsupported Branding for Support menu in Trackwell");
    }
    SetJSVariable(CXString(u"<<ODQ_TROUBLESHOOTINGBTN_PRESSED_GIF_RESOURCE>>"), CXString());
    SetJSVariable(CXString(u"<<ODQ_TROUBLESHOOTINGBTN_RELEASED_GIF_RESOURCE>>"), CXString());
  }
  // The counts start at zero, and SetAlertVariables and SetSupplyVariables replace them when they
  // have something to show.
  SetJSVariable(CXString(u"<<ODQ_TONERCOUNT>>"), CXString(u"0"));
  SetJSVariable(CXString(u"<<ODQ_PAPERTRAYCOUNT>>"), CXString(u"0"));
  SetJSVariable(CXString(u"<<ODQ_ALERTCOUNT>>"), CXString(u"0"));
}

void StatusDlg::SetJSVariable(CXString strKey, CXString strValue) {
  statuspage::SetJSVariable(m_pageVariables, std::move(strKey), std::move(strValue));
}

// The file has to be written before the browser is sent to it, otherwise the browser would show
// the page of the previous refresh or none at all.
void StatusDlg::RefreshTab() {
  BuildStatusPage();
  ResizeControls();
  NavigateToStatusPage();
}

// Fills the header values and lets the alerts decide which page is written. SetAlertVariables
// returns false without feature services, or when no alert is left to show, and then the template
// goes out with its placeholders untouched.
void StatusDlg::BuildStatusPage() {
  if (m_bUseDeviceWebPage || m_hTabCtrl == nullptr) return;
  SetJSVariable(CXString(u"<<ODQ_DEVICENAME>>"), m_strPrinterName);
  SetJSVariable(CXString(u"<<ODQ_DEVICEIPORDNS>>"), m_strDeviceAddress);
  SetJSVariable(CXString(u"<<ODQ_DEVICELOCATION>>"),
                m_pFeatureServices != nullptr
                    ? SdString(m_pFeatureServices->GetStringFeature(SdTop({SdDM::FEAT_PRINTER_LOCATION})))
                    : CXString());
  if (SetAlertVariables())
    CreateHTMLStatusPage();
  else
    CreateHTMLNoStatusFound();
}

namespace {
// The template's bytes, exactly the resource's size; empty when missing.
std::string TemplateBytes(bool fRightToLeft) {
  HMODULE hModule = reinterpret_cast<HMODULE>(plat::GetModuleOfAddress(nullptr));
  // The right-to-left template has its own resource, 5110, and 573 serves all other languages.
  HRSRC hInfo = FindResourceW(hModule, MAKEINTRESOURCEW(fRightToLeft ? 5110 : 573), MAKEINTRESOURCEW(23));
  if (hInfo == nullptr) return std::string();
  HGLOBAL hData = LoadResource(hModule, hInfo);
  // The pointer leads into memory that belongs to the loaded module. It needs no release, and the
  // bytes are copied into the string before returning.
  const void* kpv = hData != nullptr ? LockResource(hData) : nullptr;
  const DWORD kcb = SizeofResource(hModule, hInfo);
  if (kpv == nullptr || kcb == 0) return std::string();
  return std::string(static_cast<const char*>(kpv), kcb);
}

// The page's folder exists afterwards.
bool MakePageFolder(const CXString& krcsPagePath) {
  // The result of creating the folder is not looked at; the test at the end decides. A folder that
  // was already there therefore counts as success.
  CXString csFolder = OrdanUtilities::getPathFromFileName(krcsPagePath);
  OperatingSystem::RemoveTrailingBackslashIfPresent(csFolder);
  OperatingSystem::CreateDirectoryW(csFolder);
  OperatingSystem oOs;
  return oOs.FileExists(csFolder);
}
}  // namespace

// Gathers the supplies, completes the placeholder values, replaces them in the template and writes
// the file. It returns false when the template is missing or blank, when the folder cannot be made
// or when writing throws. The first three of these leave the file on disk as it was.
bool StatusDlg::CreateHTMLStatusPage() {
  const std::string kstrTemplate = TemplateBytes(m_bRightToLeft);
  if (kstrTemplate.empty()) return false;
  const ByteBuffer kbufText = OrdanUtilities::UTF8_Decode(kstrTemplate.data(), static_cast<DWORD>(kstrTemplate.size()));
  // The decoded buffer holds UTF-16 as bytes, two for each unit, so 6 bytes make 3 units. Copying
  // with memcpy avoids reading the byte buffer through a pointer of another type.
  std::u16string strText(kbufText.size() / 2, u'\0');
  if (!strText.empty()) std::memcpy(strText.data(), kbufText.data(), strText.size() * 2);
  if (CXString(strText.c_str()).IsBlank()) return false;
  // Refreshes m_supplies, which SetSupplyVariables turns into placeholder values further down, so
  // the two calls must keep this order.
  UpdateSupplies();
  const CXString kcsProgram = MonitorProgramPath();
  SetJSVariable(CXString(u"<<ODQ_DEVICEMIMIC>>"), GetDeviceMimicImage());
  SetJSVariable(CXString(u"<<ODQ_MACHINESTATUSBAR_GIF_RESOURCE>>"), u"res://" + kcsProgram + u"/GIFS/IDG_MACHINE_STATUSBAR_GIF");
  if (m_bTroubleshootingImages) {
    SetJSVariable(CXString(u"<<ODQ_TROUBLESHOOTINGBTN_PRESSED_GIF_RESOURCE>>"),
                  u"res://" + kcsProgram + u"/GIFS/IDG_TROUBLESHOOTINGBTN_PRESSED_BMP");
    SetJSVariable(CXString(u"<<ODQ_TROUBLESHOOTINGBTN_RELEASED_GIF_RESOURCE>>"),
                  u"res://" + kcsProgram + u"/GIFS/IDG_TROUBLESHOOTINGBTN_RELEASED_BMP");
  }
  SetSupplyVariables();
  const CXString kcsPage = PagePath();
  if (!MakePageFolder(kcsPage)) return false;
  // Replacement comes after the last SetJSVariable call, because a value set later would not reach
  // this page.
  strText = statuspage::ReplacePlaceholders(std::move(strText), m_pageVariables);
  try {
    const ByteBuffer kbufOut = OrdanUtilities::UTF8_Encode(reinterpret_cast<LPCWSTR>(strText.c_str()), static_cast<DWORD>(strText.size()));
    SimpleFile oFile(kcsPage, SimpleFile::CEM_AS_STORED);
    oFile.WriteTheFile(kbufOut, SimpleFile::FAA_LEAVE_ATTRIBUTES);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void StatusDlg::CreateHTMLNoStatusFound() {
  // The template's bytes as they are, no placeholder replaced.
  const std::string kstrTemplate = TemplateBytes(m_bRightToLeft);
  ByteBuffer buf;
  buf.assign(kstrTemplate.begin(), kstrTemplate.end());
  const CXString kcsPage = PagePath();
  // The first failure is taken to mean that the folder is missing: it is made and the write tried
  // once more. A second failure is only reported, and the method returns normally.
  for (int iTry = 0; iTry < 2; ++iTry) {
    try {
      SimpleFile oFile(kcsPage, SimpleFile::CEM_AS_STORED);
      oFile.WriteTheFile(buf, SimpleFile::FAA_LEAVE_ATTRIBUTES);
      return;
    } catch (const std::exception&) {
      if (iTry == 0) MakePageFolder(kcsPage);
    }
  }
  X_ASSERT(0, u"Unable to create status HTML file, FileIOError");
}

CXString StatusDlg::GetDeviceMimicImage() {
  CXString csFolder, csImage;
  if (m_pProductData != nullptr) {
    m_pProductData->GetPath(ProductData::PD_PMM, csFolder);
    const int kiSlash = csFolder.ReverseFind(u'\\');
    if (kiSlash >= 0) csFolder = csFolder.Left(kiSlash + 1);
    if (m_pFeatureServices != nullptr) {
      // An exception while choosing the picture costs only the picture. The image name becomes
      // empty and the built-in MIMIC.gif is used, as it is when the folder is empty.
      try {
        auto& roServices = static_cast<DataModelFeatureServices&>(m_pFeatureServices->GetFeatureServices());
        UIPrinterMimic oMimic(*m_pProductData, &roServices);
        csImage = oMimic.getImage(roServices);
      } catch (const std::exception&) {
        csImage = CXString();
      }
    }
  }
  if (!csFolder.IsEmpty() && !csImage.IsEmpty()) return csFolder + csImage;
  return u"res://" + MonitorProgramPath() + u"/GIFS/MIMIC.gif";
}

void StatusDlg::NavigateToStatusPage() {
  // Tells ShowTab that a page has been requested, so showing the tab again does not rebuild it.
  m_bPageShown = true;
  CXString csAddress;
  if (m_bUseDeviceWebPage) {
    const CXString kcsProduct = ProductId();
    const char16_t* pszPath = nullptr;
    // The lists are tried in this order and the first that holds the product wins. A null path
    // means no list matched and leaves the address empty, while the empty path of the root list
    // gives the bare device address.
    if (InList(ConfiguredProductCodes::MONITOR_DEVICE_PAGE_ALERTS, kcsProduct))
      pszPath = u"/status/alerts.dhtml";
    else if (InList(ConfiguredProductCodes::MONITOR_DEVICE_PAGE_GENERAL, kcsProduct))
      pszPath = u"/status/general.php";
    else if (InList(ConfiguredProductCodes::MONITOR_DEVICE_PAGE_STATUS_ALERTS, kcsProduct))
      pszPath = u"/status/statusAlerts.dhtml";
    else if (InList(ConfiguredProductCodes::MONITOR_DEVICE_PAGE_ROOT, kcsProduct))
      pszPath = u"";
    if (pszPath != nullptr) csAddress = u"http://" + m_strDeviceAddress + pszPath;
  } else {
    csAddress = PagePath();
  }
  if (m_webControl) m_webControl->Navigate2Site(csAddress, false);
}

// Gives the browser the area below the tab strip and lays the buttons over its lower right corner.
void StatusDlg::ResizeControls() {
  if (m_hTabCtrl == nullptr) return;
  RECT rc{};
  GetClientRect(m_hTabCtrl, &rc);
  RECT rcItem{};
  // The bottom edge of the first tab marks where the strip ends. The page area begins 3 pixels
  // below it.
  SendMessageW(m_hTabCtrl, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rcItem));
  rc.top = rcItem.bottom + 3;
  rc.bottom -= 3;
  if (m_webControl) m_webControl->ResizeWebControl(&rc);
  // With a right edge at 600 this button covers 250 to 400 and the next one 410 to 560, so there
  // are 10 pixels between them and 40 to the edge. SWP_SHOWWINDOW also brings back a button that
  // HideTab has hidden.
  if (m_hSupportButton != nullptr)
    SetWindowPos(m_hSupportButton, HWND_TOP, rc.right - 350, rc.bottom - 50, 150, 25, SWP_SHOWWINDOW);
  if (m_hSystemLinkButton != nullptr)
    SetWindowPos(m_hSystemLinkButton, HWND_TOP, rc.right - 190, rc.bottom - 50, 150, 25, SWP_SHOWWINDOW);
}

// The page is built only when the tab is first shown. Later calls show the existing page again,
// and new data arrives through RefreshTab.
void StatusDlg::ShowTab() {
  ResizeTab();
  if (!m_bPageShown) RefreshTab();
  if (m_webControl) m_webControl->ShowWindow();
  // A test that starts the monitor as its own process sees the shown tab
  // through the file it names here: for each child of the tab control that
  // shows the page, 1 or 0 for that window shown on the screen (itself and
  // every parent visible), a tab and the address, in UTF-8.
  if (const char* kpszFile = std::getenv("ORDAN_TRACKWELL_STATUS_SHOWN")) {
    if (kpszFile[0] == 0) return;
    std::string strText;
    const CXString kcsPage = PagePath();
    for (HWND h = GetWindow(m_hTabCtrl, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
      WCHAR szShown[520] = {};
      GetWindowTextW(h, szShown, 520);
      if (kcsPage.Compare(szShown) != 0) continue;
      // With a length of -1 the size includes the terminating null, so a path of 10 ASCII
      // characters gives 11 and the string is made 10 long. The second call writes that null onto
      // the string's own terminator. A failed conversion gives 0 and an empty string.
      const int kcb = WideCharToMultiByte(CP_UTF8, 0, szShown, -1, nullptr, 0, nullptr, nullptr);
      std::string strAddress(static_cast<size_t>(kcb > 1 ? kcb - 1 : 0), '\0');
      if (kcb > 1) WideCharToMultiByte(CP_UTF8, 0, szShown, -1, strAddress.data(), kcb, nullptr, nullptr);
      strText += std::string(IsWindowVisible(h) ? "1" : "0") + "\t" + strAddress + "\n";
    }
    // The file is truncated each time, so it describes only the latest call of ShowTab.
    std::ofstream(kpszFile, std::ios::binary | std::ios::trunc) << strText;
  }
}

void StatusDlg::HideTab() {
  if (m_webControl) m_webControl->HideWindow();
  // The buttons are windows of their own beside the browser, so hiding the browser leaves them
  // visible unless they are hidden here.
  for (HWND h : {m_hSupportButton, m_hSystemLinkButton})
    if (h != nullptr) ShowWindow(h, SW_HIDE);
}

int StatusDlg::HandleTabMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == WM_COMMAND) {
    if (LOWORD(wParam) == kiSupportButton) SupportButtonPressed();
    else if (LOWORD(wParam) == kiSystemLinkButton) SystemLinkPressed();
    return 0;
  }
  if (uMsg == WM_APP_TRACKER_KEY && wParam == 9) {
    HWND hTab = reinterpret_cast<HWND>(lParam);
    // Acts only while the first tab is selected, so the focus does not move to buttons that belong
    // to a page that is not shown.
    if (hTab == nullptr || SendMessageW(hTab, TCM_GETCURSEL, 0, 0) != 0) return 0;
    auto focus = [](HWND h) {
      SetForegroundWindow(h);
      SetFocus(h);
    };
    // m_focusStep names the next stop: 0 the tab control, 1 the support button, 2 the system link
    // button. With both buttons the order is 0, 1, 2 and back to 0. With only the link button it
    // is 0, 2, 0, and with none it stays at 0.
    if (m_focusStep == 0) {
      focus(hTab);
      m_focusStep = m_hSupportButton != nullptr ? 1 : (m_hSystemLinkButton != nullptr ? 2 : 0);
    } else if (m_focusStep == 1) {
      if (m_hSupportButton != nullptr) {
        focus(m_hSupportButton);
        m_focusStep = m_hSystemLinkButton != nullptr ? 2 : 0;
      } else {
        m_focusStep = 0;
      }
    } else {
      if (m_hSystemLinkButton != nullptr) focus(m_hSystemLinkButton);
      m_focusStep = 0;
    }
  }
  return 0;
}

// --- Toners and trays.

int StatusDlg::TrayImageColumn(int iLevel) {
  // A level is a percentage or a special value. UpdateSupplies sets 101 for a tray that is open or
  // not ready, and it is drawn as empty. Of the negative values, -3 is drawn full and -5 low,
  // while others such as -1 get the Unknown picture.
  if (iLevel == 0 || iLevel == 101) return kEmpty;
  if (iLevel >= 1 && iLevel <= 24) return kLow;
  if (iLevel >= 25 && iLevel <= 49) return k25;
  if (iLevel >= 50 && iLevel <= 74) return k50;
  if (iLevel >= 75 && iLevel <= 98) return k75;
  // The steps round down, so 74 is still drawn as 50, but 99 already counts as full.
  if (iLevel == 99 || iLevel == 100 || iLevel == -3) return k100;
  if (iLevel == -5) return kLow;
  return kUnknown;
}

// Uses the same steps as the tray version, except that 101 and -5 have no meaning for a toner and
// give the Unknown picture.
int StatusDlg::TonerImageColumn(int iLevel) {
  if (iLevel == 0) return kEmpty;
  if (iLevel >= 1 && iLevel <= 24) return kLow;
  if (iLevel >= 25 && iLevel <= 49) return k25;
  if (iLevel >= 50 && iLevel <= 74) return k50;
  if (iLevel >= 75 && iLevel <= 98) return k75;
  if (iLevel == 99 || iLevel == 100 || iLevel == -3) return k100;
  return kUnknown;
}

CXString StatusDlg::TonerLevelText(int iLevel) const {
  if (iLevel == 100) return SdText(1605);
  if (iLevel == 0) return SdText(3717);
  // Text 2407 is itself the format string, so every translation of it has to keep exactly one
  // integer placeholder. From 25 on the plain percentage is shown, including 99, although its
  // picture is the full one.
  if (iLevel >= 1 && iLevel <= 24) return CXString::FormatString(SdText(2407).GetLpcwstr(), iLevel);
  if (iLevel >= 25 && iLevel <= 99) return CXString::FormatString(u"%d%%", iLevel);
  if (iLevel == -3) return SdText(2519);
  return SdText(3316);
}

// Unlike toners, trays show the plain percentage from 1 to 99 with no special text for low levels.
// fAssumed marks a level of 100 that was concluded from a ready status and not measured, and it
// gets a more careful text than a reported 100.
CXString StatusDlg::TrayLevelText(int iLevel, bool fAssumed) const {
  const int kiFamily = Family();
  if (iLevel == 100) {
    if (!fAssumed) return SdText(1605);
    return SdText(kiFamily == SdDM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE ? 4408 : 2519);
  }
  if (iLevel == 0) return SdText(3717);
  if (iLevel == 101) return SdText(3906);
  if (iLevel >= 1 && iLevel <= 99) return CXString::FormatString(u"%d%%", iLevel);
  if (iLevel == -3) return SdText(2519);
  if (iLevel == -5) return SdText(3260);
  // The device gave no level and the tray status did not help either. Darevi products get text
  // 4943 unless they are on the list, Sorvane products get the text they also use for an assumed
  // level, and the rest fall through to 3316.
  if (iLevel == -1) {
    if (kiFamily == SdDM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI &&
        !InList(ConfiguredProductCodes::MONITOR_STATUS_UNKNOWN_LEVEL_TEXT, ProductId()))
      return SdText(4943);
    if (kiFamily == SdDM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE) return SdText(4408);
  }
  return SdText(3316);
}

// Adds one toner to m_supplies, or nothing when the array is full or the colorant has no row in
// the table. The level is stored as given; the picture is chosen here and the text later.
void StatusDlg::AddColorant(int iColorant, int iLevel) {
  if (m_supplyCount >= 20) return;
  const CXString kcsProduct = ProductId();
  const bool kfWhiteForBlack = InList(ConfiguredProductCodes::MONITOR_STATUS_WHITE_FOR_BLACK, kcsProduct);
  // On the listed products a black toner is looked up as white, so its picture, name and colour
  // word all become those of white.
  const int kiLooked =
      kfWhiteForBlack && iColorant == SdDM::VAL_COLORANT_BLACK ? SdDM::VAL_COLORANT_WHITE : iColorant;
  int iRow = -1;
  for (int r = 0; r < 5; ++r)
    if (kaColorants[r].value == kiLooked) iRow = r;
  if (iRow < 0) return;
  // A monochrome device's toner is slot 0. A colour device's toners take
  // the next slots and are put in colour-row order after the pass, so the
  // count and the filled slots agree whatever the device reports.
  const bool kfColour = m_pProductData != nullptr && m_pProductData->IsColorCapable();
  SupplyEntry& r = m_supplies[kfColour ? m_supplyCount : 0];
  // The slot may still hold an entry from the last refresh, so it is reset before the new values
  // go in.
  r = SupplyEntry();
  r.image = TonerImages()[iRow][TonerImageColumn(iLevel)];
  r.level = iLevel;
  r.kind = iRow;
  // On a monochrome device each call writes slot 0 again but only the first raises the count. Two
  // reported toners leave one entry, holding the second.
  if (kfColour || m_supplyCount == 0) ++m_supplyCount;
}

// Rebuilds m_supplies from the device data, toners first and trays behind them. Without feature
// services, or while the device is not connected with data, it returns before the count is reset,
// so the supplies of the last good pass stay on the page.
void StatusDlg::UpdateSupplies() {
  if (m_pFeatureServices == nullptr) return;
  if (SdOption(m_pFeatureServices->GetOptionFeature(SdTop({SdDM::FEAT_DEVICE_CONNECTION}))) !=
      SdDM::VAL_DEVICE_CONNECTION_CONNECTED_WITH_DATA)
    return;
  m_supplyCount = 0;
  auto& roServices = static_cast<DataModelFeatureServices&>(m_pFeatureServices->GetFeatureServices());
  UITraySorter oSorter(roServices);
  const ListOfValuesRef koColorants =
      m_pFeatureServices->GetListOfValues(SdTop({SdDM::FEAT_COLORANT_HOUSING_COL}));
  m_colorantCount = static_cast<int>(koColorants.GetNumItems());
  int iLevel = 0, iSplitSum = 0;
  bool fSplit = false;
  for (int i = 0; i < m_colorantCount; ++i) {
    const ListOfFeaturesRef koItem = koColorants.GetListOfFeatures(static_cast<unsigned int>(i));
    const int kiColorant = SdOption(koItem.GetOptionFeature(FeatureId(SdDM::FEAT_COLORANT)));
    const IntegerFeatureRef koLevel = koItem.GetIntegerFeature(FeatureId(SdDM::FEAT_COLORANT_LEVEL));
    if (koLevel.IsSpecified()) koLevel.GetValue(iLevel, SdDM::E_UNSUPPORTED_OK);
    if (kiColorant == SdDM::VAL_COLORANT_BLACK || kiColorant == SdDM::VAL_COLORANT_CYAN ||
        kiColorant == SdDM::VAL_COLORANT_MAGENTA || kiColorant == SdDM::VAL_COLORANT_YELLOW ||
        kiColorant == SdDM::VAL_COLORANT_WHITE) {
      AddColorant(kiColorant, iLevel);
    } else if (kiColorant == SdDM::VAL_COLORANT_BLACK1 || kiColorant == SdDM::VAL_COLORANT_BLACK2) {
      // Black reported in two parts is gathered here and added once after the loop as the average.
      // Levels of 60 and 31 add up to 91 and show as black at 45, because the division drops the
      // remainder.
      iSplitSum += iLevel;
      fSplit = true;
    }
  }
  if (fSplit) AddColorant(SdDM::VAL_COLORANT_BLACK, iSplitSum / 2);
  {
    // Colour-row order; the product that shows its black as the white
    // toner keeps it at black's place.
    const bool kfWhiteForBlack = InList(ConfiguredProductCodes::MONITOR_STATUS_WHITE_FOR_BLACK, ProductId());
    // Only toners are in the array at this point, so the sort has to run before the trays are
    // appended. Being stable, it keeps two toners of the same colour in the order in which the
    // device reported them.
    std::stable_sort(m_supplies, m_supplies + m_supplyCount, [kfWhiteForBlack](const SupplyEntry& krA, const SupplyEntry& krB) {
      auto slot = [kfWhiteForBlack](int iKind) { return kfWhiteForBlack && iKind == 4 ? 3 : iKind; };
      return slot(krA.kind) < slot(krB.kind);
    });
  }
  UIDataDrivenStringGenerator oStrings(&roServices, m_pProductStringLoader, m_pProductData);
  const ListOfValuesRef koTrays = m_pFeatureServices->GetListOfValues(SdTop({SdDM::FEAT_INPUT_TRAYS_COL}));
  m_trayTotal = m_trayShown = static_cast<int>(koTrays.GetNumItems());
  const CXString kcsProduct = ProductId();
  if (Family() == SdDM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI &&
      !InList(ConfiguredProductCodes::MONITOR_STATUS_KEEPS_MANUAL_TRAY, kcsProduct)) {
    for (unsigned int i = 0; i < koTrays.GetNumItems(); ++i)
      if (SdOption(koTrays.GetListOfFeatures(i).GetOptionFeature(FeatureId(SdDM::FEAT_TRAY_NAME))) ==
          SdDM::VAL_MEDIA_MANUAL) {
        // Only the counts go down. No tray is taken out of the list, and the loop below simply
        // stops one tray earlier.
        --m_trayTotal;
        --m_trayShown;
        break;
      }
  }
  const std::list<int32_t> klOrder = oSorter.getSortedTrayList(true);
  // Limits how many trays the page shows: 7 on a colour device, 10 otherwise. With 9 trays a
  // colour device shows 7 and a monochrome one all 9; with 12 trays they show 7 and 10. Missing
  // product data counts as monochrome.
  if (m_trayTotal > 7) {
    if (m_pProductData != nullptr && m_pProductData->IsColorCapable())
      m_trayShown = 7;
    else if (m_trayTotal > 10)
      m_trayShown = 10;
  }
  const bool kfColourSupported =
      m_pFeatureServices->IsFeatureSupported(
          SdTop({SdDM::FEAT_INPUT_TRAYS_COL, SdDM::FEAT_MEDIA_COL, SdDM::FEAT_MEDIA_COLOR}), true) ||
      m_pFeatureServices->IsFeatureSupported(SdTop({SdDM::FEAT_INPUT_TRAYS_COL, SdDM::FEAT_EFFECTIVE_COL,
                                                    SdDM::FEAT_MEDIA_COL, SdDM::FEAT_MEDIA_COLOR}),
                                             true);
  // iRow is kept from one tray to the next on purpose: a tray without a picture row of its own
  // takes that of the tray before it, and the first tray falls back to row 0.
  int iRow = 0, iAdded = 0;
  for (int32_t k : klOrder) {
    if (iAdded >= m_trayShown) break;
    // The sorted list holds positions in koTrays, not the trays themselves.
    const ListOfFeaturesRef koTray = koTrays.GetListOfFeatures(static_cast<unsigned int>(k));
    int iTrayLevel = 0;
    const IntegerFeatureRef koLevel = koTray.GetIntegerFeature(FeatureId(SdDM::FEAT_TRAY_LEVEL));
    if (koLevel.IsSpecified()) koLevel.GetValue(iTrayLevel, SdDM::E_UNSUPPORTED_OK);
    const int kiStatus = SdOption(koTray.GetOptionFeature(FeatureId(SdDM::FEAT_TRAY_STATUS)));
    // An open or not ready tray gets 101 even if the device reports a level, because its paper
    // cannot be used at the moment.
    if (kiStatus == SdDM::VAL_TRAY_STATUS_NOT_READY || kiStatus == SdDM::VAL_TRAY_STATUS_OPEN) iTrayLevel = 101;
    const bool kfBlocked = kiStatus == SdDM::VAL_TRAY_STATUS_DISABLED || kiStatus == SdDM::VAL_TRAY_STATUS_JAMMED ||
                           kiStatus == SdDM::VAL_TRAY_STATUS_MISSING || kiStatus == SdDM::VAL_TRAY_STATUS_NOT_READY ||
                           kiStatus == SdDM::VAL_TRAY_STATUS_OPEN || kiStatus == SdDM::VAL_TRAY_STATUS_STOCK_MISMATCH;
    bool fAssumed = false;
    // A missing level is concluded from the status where possible: ready counts as 100 and is
    // marked as assumed, empty as 0. With any other status the level stays -1 and is shown as
    // unknown.
    if (iTrayLevel == -1) {
      if (kiStatus == SdDM::VAL_TRAY_STATUS_READY) {
        iTrayLevel = 100;
        fAssumed = true;
      } else if (kiStatus == SdDM::VAL_TRAY_STATUS_EMPTY) {
        iTrayLevel = 0;
      }
    }
    const int kiName = SdOption(koTray.GetOptionFeature(FeatureId(SdDM::FEAT_TRAY_NAME)));
    const int kiRow = TrayImageRow(
        kiName, SdOption(koTray.GetOptionFeature(FeatureId(SdDM::FEAT_TRAY_PAPER_PATH))), kcsProduct);
    if (kiRow >= 0) iRow = kiRow;
    if (m_supplyCount >= 20) break;
    SupplyEntry& r = m_supplies[m_supplyCount];
    r = SupplyEntry();
    r.name = oStrings.GetInputTrayDisplayString(kiName, false);
    // Row 1 with a level of 60 falls into the 50 column and gives /GIFS/Tray2_50.GIF.
    r.image = m_trayImages[iRow][TrayImageColumn(iTrayLevel)];
    r.level = iTrayLevel;
    r.levelAssumed = fAssumed;
    // Kinds 0 to 4 are the rows of the colorant table, and 5 marks a tray. SetSupplyVariables
    // branches on this.
    r.kind = 5;
    const ListOfFeaturesRef koMedia = koTray.GetListOfFeatures(FeatureId(SdDM::FEAT_EFFECTIVE_COL))
                                          .GetListOfFeatures(FeatureId(SdDM::FEAT_MEDIA_COL));
    const int kiSize = SdOption(koMedia.GetOptionFeature(FeatureId(SdDM::FEAT_MEDIA_SIZE_OPTION)));
    if ((kiSize == SdDM::VAL_UNSPECIFIED && kfBlocked) || kiStatus == SdDM::VAL_TRAY_STATUS_STOCK_MISMATCH) {
      r.contents = r.size = SdText(3202);
      // The picture was already chosen from the real level above, so this changes only the level
      // text.
      r.level = 101;
    } else {
      // A size that the media handler cannot supply throws. The value's own display text is used
      // then, and the tray still appears.
      try {
        r.size = m_pFeatureServices->GetMediaHandler().GetPageSize(ValueId(static_cast<SdDM::tagValueEnum>(kiSize))).GetDisplayString();
      } catch (const std::exception&) {
        r.size = ValueId(static_cast<SdDM::tagValueEnum>(kiSize)).GetDisplayString();
      }
      r.contents = r.size;
    }
    if (kfColourSupported) {
      const int kiColour = SdOption(koTray.GetListOfFeatures(FeatureId(SdDM::FEAT_MEDIA_COL))
                                        .GetOptionFeature(FeatureId(SdDM::FEAT_MEDIA_COLOR)));
      CXString csColour;
      bool fFound = false;
      for (const ColorName& kr : m_colorNames)
        if (kr.value == kiColour) {
          csColour = SdText(kr.text);
          fFound = true;
          break;
        }
      // A colour outside the table, for example one defined on the device, is shown by the value's
      // own display text.
      if (!fFound) csColour = ValueId(static_cast<SdDM::tagValueEnum>(kiColour)).GetDisplayString();
      r.color = csColour;
      r.contents += u", " + csColour;
    }
    const int kiType = SdOption(koMedia.GetOptionFeature(FeatureId(SdDM::FEAT_MEDIA_TYPE)));
    // The contents line is built up as size, colour and type separated by commas, or as size and
    // type when the device does not support media colours.
    r.contents += u", ";
    // Values below VAL_FIRST_DYNAMIC_ENUM_VALUE are fixed ones that the product's string loader
    // can name. Dynamic values, and all values when there is no loader, supply their own text.
    if (kiType == SdDM::VAL_UNSPECIFIED)
      r.type = SdText(3202);
    else if (kiType < SdDM::VAL_FIRST_DYNAMIC_ENUM_VALUE && m_pProductStringLoader != nullptr)
      r.type = m_pProductStringLoader->GetStringForValue(static_cast<SdDM::tagValueEnum>(kiType));
    else
      r.type = ValueId(static_cast<SdDM::tagValueEnum>(kiType)).GetDisplayString();
    r.contents += r.type;
    ++m_supplyCount;
    ++iAdded;
  }
}

// Turns m_supplies into numbered placeholder values. Trays and toners are counted separately from
// 1, so the first tray is number 1 however many toners stand before it in the array.
void StatusDlg::SetSupplyVariables() {
  int iTray = 0, iToner = 0;
  for (int i = 0; i < m_supplyCount && i < 20; ++i) {
    const SupplyEntry& kr = m_supplies[i];
    CXString csPrefix;
    if (kr.kind == 5) {
      // The prefix leaves the placeholder open and each call closes it: the second tray's prefix
      // plus NAME>> gives <<ODQ_PAPERTRAY2NAME>>.
      csPrefix = CXString::FormatString(u"<<ODQ_PAPERTRAY%d", ++iTray);
      SetJSVariable(csPrefix + u"NAME>>", kr.name);
      SetJSVariable(csPrefix + u"TYPE>>", kr.type);
      SetJSVariable(csPrefix + u"SIZE>>", kr.size);
      SetJSVariable(csPrefix + u"COLOR>>", kr.color);
      SetJSVariable(csPrefix + u"CONTENTS>>", kr.contents.IsEmpty() ? CXString(u" ") : kr.contents);
      SetJSVariable(csPrefix + u"LVL>>", TrayLevelText(kr.level, kr.levelAssumed));
    } else if (kr.kind >= 0 && kr.kind < 5) {
      csPrefix = CXString::FormatString(u"<<ODQ_TONER%d", ++iToner);
      SetJSVariable(csPrefix + u"NAME>>", SdText(kaColorants[kr.kind].text));
      SetJSVariable(csPrefix + u"COLOR>>", CXString(kaColorants[kr.kind].word));
      SetJSVariable(csPrefix + u"LVL>>", TonerLevelText(kr.level));
    } else {
      continue;
    }
    SetJSVariable(csPrefix + u"IMG>>", m_strImageBase + kr.image);
  }
  // Values from an earlier, longer list are not removed from m_pageVariables. The two counts say
  // how many of the numbered entries belong to this build.
  SetJSVariable(CXString(u"<<ODQ_TONERCOUNT>>"), SdNumber(iToner));
  SetJSVariable(CXString(u"<<ODQ_PAPERTRAYCOUNT>>"), SdNumber(iTray));
}

// --- Alerts.

CXString StatusDlg::GetAlertImage(int iSeverity) const {
  // An information alert has no picture. Any value other than the three tested here, an
  // unspecified severity included, gets the ready picture.
  if (iSeverity == SdDM::VAL_ALERT_SEVERITY_LEVEL_CRITICAL) return m_strImageBase + u"/GIFS/ERROR.gif";
  if (iSeverity == SdDM::VAL_ALERT_SEVERITY_LEVEL_WARNING) return m_strImageBase + u"/GIFS/WARN.gif";
  if (iSeverity == SdDM::VAL_ALERT_SEVERITY_LEVEL_INFO) return CXString();
  return m_strImageBase + u"/GIFS/READY.gif";
}

// Reads the device's alerts into m_alerts, sorted by severity, and copies the first ten into
// placeholder values. The result tells BuildStatusPage whether there is anything to show.
bool StatusDlg::SetAlertVariables() {
  m_alerts.clear();
  if (m_pFeatureServices == nullptr) return false;
  const ListOfValuesRef koAlerts = m_pFeatureServices->GetListOfValues(SdTop({SdDM::FEAT_ALERT_STATUS_COL}));
  const unsigned int kcAlerts = koAlerts.GetNumItems();
  // No alerts at all is good news and not a failure: a single entry with text 4026 and the ready
  // picture is shown, and the result is true.
  if (kcAlerts == 0) {
    SetJSVariable(CXString(u"<<ODQ_ALERTCOUNT>>"), CXString(u"1"));
    SetJSVariable(CXString(u"<<ODQ_ALERT1TITLE>>"), SdText(4026));
    SetJSVariable(CXString(u"<<ODQ_ALERT1DESCRIPTION>>"), CXString());
    SetJSVariable(CXString(u"<<ODQ_ALERT1IMG>>"), m_strImageBase + u"/GIFS/READY.gif");
    SetJSVariable(CXString(u"<<ODQ_ALERT1URL>>"), CXString());
    SetJSVariable(CXString(u"<<ODQ_ALERT1URLTEXT>>"), CXString());
    return true;
  }
  // Decides how an alert's URI is read in the loop: as a web address when the entry is filled,
  // otherwise as the name of a help page on disk.
  const bool kfQlnk = m_pProductData != nullptr && !m_pProductData->GetInfo(CXString(u"Qlnk_SUPPORT")).IsBlank();
  for (unsigned int i = 0; i < kcAlerts; ++i) {
    const ListOfFeaturesRef koItem = koAlerts.GetListOfFeatures(i);
    AlertEntry o;
    o.title = SdString(koItem.GetStringFeature(FeatureId(SdDM::FEAT_ALERT_TEXT_BRIEF)));
    o.description = SdString(koItem.GetStringFeature(FeatureId(SdDM::FEAT_ALERT_TEXT_DETAILED)));
    const StringFeatureRef koUri = koItem.GetStringFeature(FeatureId(SdDM::FEAT_ALERT_URI));
    if (koUri.IsSpecified()) {
      const CXString kcsUri = SdString(koUri);
      // The device names a page of the help folder, or with the data service
      // a web address; anything else shows the alert without a link.
      if (!kfQlnk) {
        if (IsPlainHelpTopic(kcsUri)) {
          // The parts join as help folder, language folder and topic, for example Help\EN\Jam.htm.
          // A page that is not installed for the current language loses its link again on the next
          // step.
          o.link = CXString::FormatString(u"%s\\%s\\%s.htm", m_strHelpFolder.GetLpcwstr(),
                                          TextResourceLoader::GetCurrentLanguage().GetLpcwstr(), kcsUri.GetLpcwstr());
          if (!SimpleFile::DoesFileExist(o.link)) o.link = CXString();
        }
      } else if (TrackerDlg::OpensAsWebLink(kcsUri)) {
        o.link = kcsUri;
      }
      if (!o.link.IsBlank()) o.linkText = SdText(1301);
    }
    o.severity = SdOption(koItem.GetOptionFeature(FeatureId(SdDM::FEAT_ALERT_SEVERITY_LEVEL)));
    // An information alert without details is left out when the device reports two or more alerts.
    // The test uses the reported number, not the number kept, so two such alerts are both dropped
    // and the method returns false. It has to run before the default description is filled in.
    if (o.severity == SdDM::VAL_ALERT_SEVERITY_LEVEL_INFO && kcAlerts >= 2 && o.description.IsEmpty()) continue;
    if (o.description.IsEmpty())
      o.description = SdText(o.severity == SdDM::VAL_ALERT_SEVERITY_LEVEL_CRITICAL  ? 2126
                             : o.severity == SdDM::VAL_ALERT_SEVERITY_LEVEL_WARNING ? 3965
                             : o.severity == SdDM::VAL_ALERT_SEVERITY_LEVEL_INFO    ? 4026
                                                               : 3846);
    // Every alert ends up with a title. An alert with neither text first gets the default
    // description for its severity, which then moves up to become the title and leaves the
    // description empty.
    if (o.title.IsEmpty()) {
      o.title = o.description;
      o.description = CXString();
    }
    if (o.title.CompareNoCase(o.description.GetLpcwstr()) == 0) o.description = CXString();
    // Inserts behind all entries with the same or a smaller severity value, so values 3, 1, 3 end
    // as 1, 3, 3 and equal alerts keep the device's order. The limit of ten below therefore cuts
    // off the largest values.
    auto it = m_alerts.begin();
    while (it != m_alerts.end() && it->severity <= o.severity) ++it;
    m_alerts.insert(it, std::move(o));
  }
  int n = 0;
  const bool kfDarevi = Family() == SdDM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI;
  for (const AlertEntry& kr : m_alerts) {
    if (n >= 10) break;
    const CXString kcsPrefix = CXString::FormatString(u"<<ODQ_ALERT%d", ++n);
    SetJSVariable(kcsPrefix + u"TITLE>>", kr.title);
    SetJSVariable(kcsPrefix + u"DESCRIPTION>>", kr.description);
    SetJSVariable(kcsPrefix + u"URL>>", kr.link);
    SetJSVariable(kcsPrefix + u"URLTEXT>>", kr.linkText);
    // On the Darevi family an information alert with only a title gets the ready picture, where
    // GetAlertImage would give none.
    SetJSVariable(kcsPrefix + u"IMG>>", kr.severity == SdDM::VAL_ALERT_SEVERITY_LEVEL_INFO && kfDarevi && kr.description.IsEmpty()
                                            ? m_strImageBase + u"/GIFS/READY.gif"
                                            : GetAlertImage(kr.severity));
  }
  if (n == 0) return false;
  SetJSVariable(CXString(u"<<ODQ_ALERTCOUNT>>"), SdNumber(n));
  m_currentAlert = m_alerts.begin();
  return true;
}
