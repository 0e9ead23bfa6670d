/*
 * Builds the status tab over a data model filled by hand and checks its result at three stages:
 * the table of placeholder values, the HTML file written from it, and the page as a browser shows
 * it. The fixture's setters put alerts, colorants and trays into the features that StatusSource
 * declares; a StatusDlg turns them into placeholder values, and RefreshTab writes the file and
 * sends the hosted browser to it, by default one that only records addresses. A test picks the
 * product with MakeProduct and makes its page afterwards, since the page receives the product at
 * construction. The device tests add a loopback HTTP server and an SNMP agent for the support
 * links. Checks that need Chromium or snmpd go through ORDAN_PEER_MISSING where the program is not
 * installed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "ConfiguredProductCodes.h"
#include "DataModelFeatureServices.h"
#include "DataModelManager.h"
#include "DataSource.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FreshPlatformRoot.h"
#include "GdiSurface.h"
#include "ICapabilitiesIntegrator.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "PeerProgram.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "PrintDriver.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "PropertySheets.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "Spooler.h"
#include "StatusDlg.h"
#include "StatusPageWebControl.h"
#include "WebBrowser.h"
#include "WebPageContent.h"
#include "StringFeatureRef.h"
#include "TestPrinter.h"
#include "TestProcess.h"
#include "TextResourceLoader.h"
#include "Utf8Units.h"
#include "TrackerDlg.h"
#include "UITraySorter.h"
#include "UiDialogs.h"
#include "UiModeless.h"
#include "Registry.h"
#include "UiProgress.h"
#include "UiShell.h"
#include "UiTabItems.h"
#include "UiWindows.h"
#include "ValueId.h"
#include "listener.h"
#include "XmllintJudge.h"
#include "DevlinkPeers.h"
#include "DialogRobot.h"
#include "LoopbackHttpServer.h"
#include "SnmpdPeer.h"
#include "User.h"

namespace {

FeatureId SkF(const char16_t* psz) { return FeatureId(CXString(psz)); }
// Builds the path from the outermost collection inwards: {"input-trays-col", "tray-name"} is the
// name inside a tray's entry. A path without any step stands for the root.
SettingIdentifier SkPath(std::initializer_list<const char16_t*> il) {
  SettingIdentifier o;
  for (const char16_t* psz : il) o.PushFeature(SkF(psz));
  return o;
}
// Pairs each keyword with its feature, because a ValueId needs both; the setters of the fixture
// build their values the same way.
std::vector<ValueId> SkValues(const char16_t* pszFeature, std::initializer_list<const char16_t*> il) {
  std::vector<ValueId> v;
  for (const char16_t* psz : il) v.emplace_back(SkF(pszFeature), CXString(psz));
  return v;
}
CXString SkText(UINT u) { return TextResourceLoader::LoadStringW(u); }
// Turns a text into a narrow string, for failure messages and for comparison with the DOM, which
// arrives as bytes.
std::string Narrow(const CXString& krcs) { return ordantest::Utf8Units(krcs.GetLpcwstr()); }

// A device with location, connection, alerts, colorants and trays.
class StatusSource : public DataSource {
 public:
  // Declares the tree from the top down: the root's features, the members of each collection, then
  // the options and ranges of the leaves. A keyword newly used by a test belongs in these lists as
  // well, since they are the capabilities the model is filled from.
  void IntegrateSourceData(SourceDataIntegratorInterfaces& ro) override {
    ICapabilitiesIntegrator& roCaps = ro.GetCapabilitiesIntegrator();
    FeatureIdList oTop;
    for (const char16_t* psz : {u"alert-status-col", u"colorant-housing-col", u"input-trays-col", u"kvnd-device-connection",
                                u"printer-location", u"web-link-system", u"web-link-support", u"web-link-support-branding"})
      oTop.AddFeature(SkF(psz));
    roCaps.AddListOfFeaturesSupportedCapability(SettingIdentifier(), oTop, true);
    auto members = [&](const SettingIdentifier& kro, std::initializer_list<const char16_t*> il) {
      FeatureIdList o;
      for (const char16_t* psz : il) o.AddFeature(SkF(psz));
      roCaps.AddListOfFeaturesSupportedCapability(kro, o, true);
    };
    members(SkPath({u"alert-status-col"}), {u"alert-severity-level", u"alert-text-brief", u"alert-text-detailed", u"alert-uri"});
    members(SkPath({u"colorant-housing-col"}), {u"colorant", u"colorant-level"});
    members(SkPath({u"input-trays-col"}), {u"tray-name", u"tray-level", u"tray-status", u"kvnd-effective-col"});
    members(SkPath({u"input-trays-col", u"kvnd-effective-col"}), {u"media-col"});
    members(SkPath({u"input-trays-col", u"kvnd-effective-col", u"media-col"}), {u"media-type", u"kvnd-media-size-option"});
    roCaps.AddOptionsCapability(SkPath({u"alert-status-col", u"alert-severity-level"}),
                                SkValues(u"alert-severity-level", {u"info", u"warning", u"critical"}), true);
    roCaps.AddOptionsCapability(SkPath({u"colorant-housing-col", u"colorant"}),
                                SkValues(u"colorant", {u"cyan", u"magenta", u"yellow", u"black", u"black1", u"black2", u"white"}), true);
    // The range reaches below zero because the tests set a level of -1, which the page words as an
    // unknown level.
    roCaps.AddIntegerRangeCapability(SkPath({u"colorant-housing-col", u"colorant-level"}), -5, 101);
    roCaps.AddOptionsCapability(SkPath({u"input-trays-col", u"tray-name"}),
                                SkValues(u"tray-name", {u"tray-1", u"tray-2", u"tray-3", u"tray-4", u"tray-5", u"tray-6", u"tray-7",
                                                        u"tray-8", u"tray-9", u"manual", u"bypass-tray", u"high-capacity-feeder"}),
                                true);
    // As with the colorants, -1 has to fit: a tray that is ready but reports it is shown as full.
    roCaps.AddIntegerRangeCapability(SkPath({u"input-trays-col", u"tray-level"}), -5, 101);
    roCaps.AddOptionsCapability(SkPath({u"input-trays-col", u"tray-status"}),
                                SkValues(u"tray-status", {u"ready", u"empty", u"open", u"not-ready", u"jammed"}), true);
    roCaps.AddOptionsCapability(SkPath({u"web-link-support-branding"}),
                                SkValues(u"web-link-support-branding", {u"glinter-smart", u"smart-tallorin"}), true);
    roCaps.AddOptionsCapability(SkPath({u"kvnd-device-connection"}),
                                SkValues(u"kvnd-device-connection",
                                         {u"device-connection-disconnected", u"device-connection-connected-with-data"}),
                                true);
  }
  // Empty, because the tests write the current values into the model themselves after it has been
  // filled.
  void UpdateCurrentSettings(FeatureServices&) override {}
};

// A null member is left unset in the model, which is not the same as an empty text. The struct
// owns nothing: the characters must live until SetAlerts has copied them into the model.
struct Alert {
  const char16_t* pszSeverity;  // null: none
  const char16_t* pszBrief;
  const char16_t* pszDetailed;
};
// The level is a percentage, or -1 where the device gives no measure; the status then decides what
// the page shows.
struct Tray {
  const char16_t* pszName;
  int iLevel;
  const char16_t* pszStatus;
};

// The recorder of the hosted browser.
struct BrowserRecord {
  // Addresses in the order of navigation. Tests clear the list before the step they measure, so
  // its size tells how often the page was built or loaded.
  std::vector<std::u16string> vAddresses;
  bool fShown = false;
  int cStarts = 0;
};
// Shows nothing and only notes what it is asked to do. The record belongs to the fixture, so it
// can still be read when the browser object is gone.
class RecordingBrowser final : public StatusPageBrowser {
 public:
  explicit RecordingBrowser(BrowserRecord& r) : m_r(r) {}
  int StartBrowser(HWND, RECT*) override { return ++m_r.cStarts, 0; }
  void Navigate2Site(const CXString& krcs, bool) override { m_r.vAddresses.emplace_back(krcs.GetLpcwstr()); }
  void ResizeWebControl(RECT*) override {}
  void ShowWindow() override { m_r.fShown = true; }
  void HideWindow() override { m_r.fShown = false; }

 private:
  BrowserRecord& m_r;
};

// Headless Chromium runs the page's script; the DOM it leaves, or empty
// without Chromium. The program's one browser serves all pages.
std::string ChromiumDom(const CXString& krcsPage) {
  if (!ordantest::ProgramExists("/usr/bin/chromium")) return std::string();
  // The page's path is a Windows path while Chromium runs on the host, so it is translated before
  // it becomes a file address.
  return plat::webpage::HeadlessDom("file://" + plat::ToHostPath(krcsPage.GetLpcwstr()));
}
bool ChromiumInstalled() { return ordantest::ProgramExists("/usr/bin/chromium"); }
// Moves on by one character after each hit, so overlapping hits count too. Callers include the
// closing quote where it matters: class="alert" must not count class="alertTitle", whereas
// class="supply without the quote finds toners and trays together.
size_t Occurrences(const std::string& krstr, const std::string& krstrPart) {
  size_t c = 0;
  for (size_t i = krstr.find(krstrPart); i != std::string::npos; i = krstr.find(krstrPart, i + 1)) ++c;
  return c;
}
// The link addresses of a DOM, in order.
std::vector<std::string> Hrefs(const std::string& krstrDom) {
  std::vector<std::string> v;
  for (size_t i = krstrDom.find(" href=\""); i != std::string::npos; i = krstrDom.find(" href=\"", i + 1)) {
    // Seven is the length of the searched text, from the blank to the opening quote. The value
    // ends at the next quote, which works because a serialised DOM puts attributes in double
    // quotes and escapes the quotes inside them.
    const size_t kiStart = i + 7;
    v.push_back(krstrDom.substr(kiStart, krstrDom.find('"', kiStart) - kiStart));
  }
  return v;
}
class StatusDlgTest : public ::testing::Test {
 protected:
  // The order matters: the printer has to exist before MakeProduct writes to it, the model must be
  // filled before Connected can set a feature in it, and the tracker's dialog must exist before a
  // page can use its tab control as parent.
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("statusdlg", u"statususer", true));
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
    m_hPrinter = ordantest::AddTestPrinter(u"Status Printer", u"LPT1:");
    ASSERT_NE(m_hPrinter, nullptr);
    MakeProduct(u"", u"");
    m_apoModel = std::make_unique<DataModelManager>(DataModelIds::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), m_oLoader,
                                                    nullptr, false, false);
    // The model is given a plain pointer to the source, which is a member declared before the
    // model and so is destroyed after it.
    std::vector<DataSource*> v{&m_oSource};
    m_apoModel->PopulateFromSourceData(v, false);
    Connected(true);
    m_oTracker.m_strPrinterName = CXString(u"Office Printer");
    CreateDialogParamW(reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(nullptr)), MAKEINTRESOURCEW(519), nullptr,
                       &TrackerDlg::StaticDlgHandler, reinterpret_cast<LPARAM>(&m_oTracker));
    // CreateDialogParamW returns only after the dialog procedure has handled the dialog's
    // initialisation, so the tab control is known by now if the template was found.
    ASSERT_NE(m_oTracker.m_hTabCtrl, nullptr);
    TCITEMW oItem{};
    oItem.mask = TCIF_TEXT;
    // Both items are inserted at index 9, past the end, so each lands after the one before. The
    // tests rely on the status tab being 0 and the jobs tab 1.
    for (const char16_t* psz : {u"Status", u"Jobs"}) {
      oItem.pszText = const_cast<LPWSTR>(psz);
      SendMessageW(m_oTracker.m_hTabCtrl, TCM_INSERTITEMW, 9, reinterpret_cast<LPARAM>(&oItem));
    }
    // The lambda holds this fixture's address, so TearDown has to remove the maker before the
    // fixture is gone.
    StatusDlg::SetBrowserMaker([this] { return std::make_unique<RecordingBrowser>(m_oBrowser); });
    plat::TakeShellExecutions();
  }
  void TearDown() override {
    StatusDlg::SetBrowserMaker(nullptr);
    // Pages kept by the tracker are dropped before their parent window, and before the model and
    // product they were given pointers to.
    m_oTracker.m_tabsByIndex.clear();
    if (m_oTracker.m_hWnd != nullptr) DestroyWindow(m_oTracker.m_hWnd);
    m_apoModel.reset();
    m_apoProduct.reset();
    // The mappings are static and would outlive the test, so what MakeProduct entered is removed
    // here.
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    if (m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
    TextResourceLoader::ForgetThreadsForTesting();
    m_oRoot.Leave();
  }
  // The product: its id (the family folder), and map data after it
  // ("CONTROLLERFAMILY=H;COLORCAPABLE=Color;Qlnk_SUPPORT=1;").
  void MakeProduct(const std::u16string& krstrProductId, const std::u16string& krstrMapData) {
    const std::u16string kstrId = krstrProductId;
    // The size is in bytes and includes the terminating zero: an id of four characters takes (4 +
    // 1) * 2 = 10.
    SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xProdUID", REG_SZ,
                      reinterpret_cast<LPBYTE>(const_cast<char16_t*>(kstrId.c_str())), DWORD((kstrId.size() + 1) * 2));
    ProductData::m_productMappings.clear();
    ProductData::m_oProductMappings.clear();
    // Keyed by the name of the printer added in SetUp. The product id becomes the family folder,
    // TST when none is given, and the caller's map data follows it after a semicolon.
    ProductData::m_oProductMappings[CXString(u"Status Printer")].emplace_back(
        CXString(u"Ordan Status Test"), CXString((u"FAMPATH=" + (kstrId.empty() ? std::u16string(u"TST") : kstrId) + u";" + krstrMapData).c_str()));
    // Replaces the product and destroys the old one. A page made earlier was given a pointer to
    // the old product, so the tests make a new page after each call.
    m_apoProduct = std::make_unique<ProductData>(m_hPrinter, CXString(u"Ordan Status Test"), ProductData::MT_MODEL_NAME_ONLY,
                                                 CXString());
  }
  DataModelFeatureServices& Fs() { return static_cast<DataModelFeatureServices&>(m_apoModel->GetFeatureServices()); }
  // Sets the connection value the page consults. While it says disconnected, UpdateSupplies keeps
  // what its last pass found.
  void Connected(bool f) {
    Fs().GetOptionFeature(SkPath({u"kvnd-device-connection"}))
        .SetValue(ValueId(SkF(u"kvnd-device-connection"),
                          CXString(f ? u"device-connection-connected-with-data" : u"device-connection-disconnected")),
                  true, false);
  }
  // Replaces the whole list. Item 0 is deleted until none is left, because the remaining items
  // move up. The new items keep the order given, which is the order the device reports them in
  // before the page sorts them. An alert with null severity gets none and counts as unspecified.
  void SetAlerts(const std::vector<Alert>& krv) {
    ListOfValuesRef o = Fs().GetListOfValues(SkPath({u"alert-status-col"}));
    while (o.GetNumItems() > 0) o.DeleteItem(0u);
    for (const Alert& k : krv) {
      ListOfFeaturesRef oItem = o.CreateListOfFeatures();
      if (k.pszSeverity != nullptr)
        oItem.GetOptionFeature(SkF(u"alert-severity-level"))
            .SetValue(ValueId(SkF(u"alert-severity-level"), CXString(k.pszSeverity)), true, false);
      if (k.pszBrief != nullptr) oItem.GetStringFeature(SkF(u"alert-text-brief")).SetValue(CXString(k.pszBrief));
      if (k.pszDetailed != nullptr) oItem.GetStringFeature(SkF(u"alert-text-detailed")).SetValue(CXString(k.pszDetailed));
    }
  }
  // One warning, "Toner low", with the device's address for it.
  void SetLinkedAlert(const char16_t* pszUri) {
    ListOfValuesRef o = Fs().GetListOfValues(SkPath({u"alert-status-col"}));
    while (o.GetNumItems() > 0) o.DeleteItem(0u);
    ListOfFeaturesRef oItem = o.CreateListOfFeatures();
    oItem.GetOptionFeature(SkF(u"alert-severity-level")).SetValue(ValueId(SkF(u"alert-severity-level"), CXString(u"warning")), true, false);
    oItem.GetStringFeature(SkF(u"alert-text-brief")).SetValue(CXString(u"Toner low"));
    oItem.GetStringFeature(SkF(u"alert-uri")).SetValue(CXString(pszUri));
  }
  // Replaces the list as SetAlerts does. The order of the pairs is the device's order, which the
  // toner rows on the page need not follow.
  void SetColorants(const std::vector<std::pair<const char16_t*, int>>& krv) {
    ListOfValuesRef o = Fs().GetListOfValues(SkPath({u"colorant-housing-col"}));
    while (o.GetNumItems() > 0) o.DeleteItem(0u);
    for (const auto& k : krv) {
      ListOfFeaturesRef oItem = o.CreateListOfFeatures();
      oItem.GetOptionFeature(SkF(u"colorant")).SetValue(ValueId(SkF(u"colorant"), CXString(k.first)), true, false);
      oItem.GetIntegerFeature(SkF(u"colorant-level")).SetValue(k.second);
    }
  }
  // Replaces the list as SetAlerts does. Trays go in with name, level and status only; media size
  // and type stay unset.
  void SetTrays(const std::vector<Tray>& krv) {
    ListOfValuesRef o = Fs().GetListOfValues(SkPath({u"input-trays-col"}));
    while (o.GetNumItems() > 0) o.DeleteItem(0u);
    for (const Tray& k : krv) {
      ListOfFeaturesRef oItem = o.CreateListOfFeatures();
      oItem.GetOptionFeature(SkF(u"tray-name")).SetValue(ValueId(SkF(u"tray-name"), CXString(k.pszName)), true, false);
      oItem.GetIntegerFeature(SkF(u"tray-level")).SetValue(k.iLevel);
      oItem.GetOptionFeature(SkF(u"tray-status")).SetValue(ValueId(SkF(u"tray-status"), CXString(k.pszStatus)), true, false);
    }
  }
  // Makes the page for the product and model of the moment. It gets plain pointers to both, so
  // neither may be replaced or destroyed while the page is still used. Construction alone already
  // sets the header's labels and the troubleshooting values and makes the support buttons, so
  // tests can read those without a refresh.
  std::unique_ptr<StatusDlg> Page(const char16_t* pszAddress = u"192.0.2.10", const char16_t* pszPrinter = u"Office Printer") {
    return std::make_unique<StatusDlg>(m_oTracker.m_hTabCtrl, m_apoModel.get(), &m_oLoader, m_apoProduct.get(), false,
                                       CXString(pszPrinter), CXString(pszAddress));
  }
  // Returns the value as the table holds it, already escaped for a script string: a backslash
  // comes back doubled. The text "(not set)" tells a key that was never set from one set to an
  // empty value.
  static CXString Value(const StatusDlg& kro, const char16_t* pszKey) {
    for (const auto& kr : kro.m_pageVariables)
      if (kr.first.Compare(pszKey) == 0) return kr.second;
    return CXString(u"(not set)");
  }
  // Reads in binary, so the byte order mark and the line ends arrive as written. A missing file
  // gives an empty string and not an error, and a test then fails on the text it looks for.
  static std::string PageFile(const StatusDlg& kro) {
    std::ifstream oIn(plat::ToHostPath(kro.PagePath().GetLpcwstr()), std::ios::binary);
    std::stringstream ss;
    ss << oIn.rdbuf();
    return ss.str();
  }

  ordantest::FreshPlatformRoot m_oRoot;
  // Open from SetUp to TearDown. It stays null if adding the printer failed, and TearDown checks
  // for that since it runs after a failed SetUp too.
  HANDLE m_hPrinter = nullptr;
  std::unique_ptr<ProductData> m_apoProduct;
  // Must stay above the loader, whose initialiser takes it: members are initialised in the order
  // of their declaration.
  ProductData m_oLoaderProduct;
  ProductStringLoader m_oLoader{m_oLoaderProduct};
  StatusSource m_oSource;
  // Made in SetUp and reset in TearDown, after the tracker has let go of its pages.
  std::unique_ptr<DataModelManager> m_apoModel;
  TrackerDlg m_oTracker;
  BrowserRecord m_oBrowser;
};

// Device texts pass two borders: the script string in the file and the element the script fills.
// The location contains </script> and a line break, the printer's name a quote and a backslash.
// All must come out in the DOM unchanged as text, without ending the script or the string early.
TEST_F(StatusDlgTest, DeviceTextsReachTheBrowsersDomAsTextAndThePageParses) {
  auto apo = Page(u"[fe80:0:0:0:0:0:0:1]", u"a\"b\\c");
  Fs().GetStringFeature(SkPath({u"printer-location"})).SetValue(CXString(u"Floor 2\nRoom </script> 7"));
  SetAlerts({{u"warning", u"Toner low", u"Replace the \"black\" cartridge"}});
  SetColorants({{u"black", 60}});
  SetTrays({{u"tray-1", 50, u"ready"}});
  apo->RefreshTab();
  ASSERT_EQ(m_oBrowser.vAddresses.size(), 1u);
  EXPECT_EQ(m_oBrowser.vAddresses[0], static_cast<LPCWSTR>(apo->PagePath()));
  EXPECT_NE(std::u16string(apo->PagePath().GetLpcwstr()).find(u"abcHTMSt.htm"), std::u16string::npos);
  const std::string kstrFile = PageFile(*apo);
  ASSERT_GE(kstrFile.size(), 3u);
  // The file has to start with the UTF-8 byte order mark; the tests that read the template itself
  // skip the same three bytes.
  EXPECT_EQ(kstrFile.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(kstrFile.find("<<ODQ_DEVICENAME>>"), std::string::npos);
  // The page's own pictures are the program's; the supplies' panelkit's beside it.
  const std::u16string kstrBar = Value(*apo, u"<<ODQ_MACHINESTATUSBAR_GIF_RESOURCE>>").GetLpcwstr();
  EXPECT_EQ(kstrBar.rfind(u"res://", 0), 0u);
  EXPECT_NE(kstrBar.find(u"mondesk_tests/GIFS/IDG_MACHINE_STATUSBAR_GIF"), std::u16string::npos) << Narrow(CXString(kstrBar.c_str()));
  EXPECT_NE(std::u16string(Value(*apo, u"<<ODQ_DEVICEMIMIC>>").GetLpcwstr()).find(u"mondesk_tests/GIFS/MIMIC.gif"), std::u16string::npos);
  EXPECT_NE(std::u16string(apo->m_strImageBase.GetLpcwstr()).find(u"\\panelkit.dll"), std::u16string::npos);
  EXPECT_EQ(ordantest::RunProgram("/usr/bin/xmllint", {"--html", "--noout", plat::ToHostPath(apo->PagePath().GetLpcwstr())},
                                  nullptr),
            0);
  if (!ChromiumInstalled()) ORDAN_PEER_MISSING("chromium");
  const std::string kstrDom = ChromiumDom(apo->PagePath());
  // Looked at first: without this mark the script did not run to its end, and the checks below
  // would fail for that reason alone. The message shows the start of the DOM to help tell which it
  // was.
  EXPECT_NE(kstrDom.find("data-ready=\"true\""), std::string::npos) << kstrDom.substr(0, 400);
  EXPECT_NE(kstrDom.find("id=\"deviceName\">a\"b\\c<"), std::string::npos);
  EXPECT_NE(kstrDom.find("id=\"deviceLocation\">Floor 2\nRoom &lt;/script&gt; 7<"), std::string::npos);
  EXPECT_NE(kstrDom.find("id=\"deviceAddress\">[fe80:0:0:0:0:0:0:1]<"), std::string::npos);
  EXPECT_NE(kstrDom.find("Replace the \"black\" cartridge"), std::string::npos);
  EXPECT_EQ(Occurrences(kstrDom, "class=\"supply toner\""), 1u);
  EXPECT_EQ(Occurrences(kstrDom, "class=\"supply tray\""), 1u);
  EXPECT_EQ(Occurrences(kstrDom, "class=\"alert\""), 1u);
  // The status bar's picture keeps its address whole: the backslashes of
  // its Windows path are escaped in the CSS string, not read as escapes.
  const size_t kiBar = kstrDom.find("id=\"statusBar\"");
  ASSERT_NE(kiBar, std::string::npos);
  // Cuts out the rest of the bar's opening tag, so that the address is searched in its own style
  // and not elsewhere in the page.
  const std::string kstrBarTag = kstrDom.substr(kiBar, kstrDom.find('>', kiBar) - kiBar);
  // The table holds the script-escaped address, each backslash doubled, as a
  // CSS string also writes a backslash.
  EXPECT_NE(kstrBarTag.find("url(&quot;" + Narrow(Value(*apo, u"<<ODQ_MACHINESTATUSBAR_GIF_RESOURCE>>")) + "&quot;)"),
            std::string::npos)
      << kstrBarTag;
  // The page as the browser draws it, its "res://" pictures loaded as the
  // program's browser loads them, kept beside the tests.
  std::string strBytes;
  ASSERT_TRUE(plat::webpage::Fetch(apo->PagePath().GetLpcwstr(), strBytes));
  const plat::webpage::ShownPage koShown = plat::webpage::ShowAsBrowser(apo->PagePath().GetLpcwstr(), strBytes, 640, 420);
  ASSERT_NE(koShown.spPicture, nullptr);
  EXPECT_TRUE(koShown.spPicture->WritePng("TrackwellStatusPage.png"));
  // The device's picture loaded: its body fills the cell, not a broken
  // picture's thin frame.
  int cBody = 0;
  // Counts the pixels in the upper left 125 by 80 whose darkest channel is below 215, which leaves
  // out white and pale grey. A frame one pixel wide round that whole area would have about 410
  // pixels, so more than 1000 need a real picture.
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 125; ++x) {
      const COLORREF kcr = koShown.spPicture->GetPixel(x, y);
      if (std::min({GetRValue(kcr), GetGValue(kcr), GetBValue(kcr)}) < 215) ++cBody;
    }
  EXPECT_GT(cBody, 1000);
}

// The header's labels and the supplies' headings are the library's texts;
// the address is labelled for its kind.
TEST_F(StatusDlgTest, TheHeaderLabelsItsLinesAndHeadsTheSupplies) {
  // A bracketed IPv6 address is labelled like a dotted one, with 4278; a host name gets 1101. The
  // page is only constructed here, never refreshed.
  const struct {
    const char16_t* pszAddress;
    UINT uAddressLabel;
  } kCases[] = {{u"192.0.2.10", 4278}, {u"[fe80::1]", 4278}, {u"printer.example.com", 1101}};
  for (const auto& k : kCases) {
    auto apo = Page(k.pszAddress);
    SCOPED_TRACE(Narrow(CXString(k.pszAddress)));
    const std::pair<const char16_t*, UINT> kaLabels[] = {
        {u"<<ODQ_HEADERDEVICENAME>>", 166}, {u"<<ODQ_HEADERDEVICEIPORDNS>>", k.uAddressLabel}, {u"<<ODQ_HEADERDEVICELOCATION>>", 1079},
        {u"<<ODQ_HEADERTONERINK>>", 4952}, {u"<<ODQ_HEADERPAPERSUPPLY>>", 3633}};
    for (const auto& kr : kaLabels) {
      // Without this check a text missing from the library would be blank on both sides and the
      // comparison below would pass.
      EXPECT_FALSE(SkText(kr.second).IsBlank()) << kr.second;
      EXPECT_EQ(std::u16string(Value(*apo, kr.first).GetLpcwstr()), std::u16string(SkText(kr.second).GetLpcwstr()))
          << Narrow(CXString(kr.first));
    }
  }
}

// Two informational alerts without detail are both skipped, so SetAlertVariables returns false and
// the template goes out with its placeholders still in place. The script then finds a placeholder
// where it expects a number and must treat it as no rows, and still finish.
TEST_F(StatusDlgTest, APageWhoseCountsWereNeverReplacedShowsNothingAndRunsItsScript) {
  auto apo = Page();
  SetAlerts({{u"info", u"One", nullptr}, {u"info", u"Two", nullptr}});
  apo->RefreshTab();  // every alert skipped: the template as it is
  const std::string kstrFile = PageFile(*apo);
  EXPECT_NE(kstrFile.find("var tonerCount = \"<<ODQ_TONERCOUNT>>\";"), std::string::npos);
  if (!ChromiumInstalled()) ORDAN_PEER_MISSING("chromium");
  const std::string kstrDom = ChromiumDom(apo->PagePath());
  EXPECT_NE(kstrDom.find("data-ready=\"true\""), std::string::npos);
  EXPECT_EQ(Occurrences(kstrDom, "class=\"supply"), 0u);
  EXPECT_EQ(Occurrences(kstrDom, "class=\"alert\""), 0u);
}

TEST_F(StatusDlgTest, AValueHoldingItsOwnKeyIsInsertedOnceAndFewerAlertsLeaveOldValuesHidden) {
  auto apo = Page(u"192.0.2.10", u"<<ODQ_DEVICENAME>> and <<ODQ_DEVICEIPORDNS>>");
  SetAlerts({{u"critical", u"Jam", u"Open door A"}, {u"warning", u"Low", u"Tray 2"}, {u"warning", u"Cover", u"Open"}});
  apo->RefreshTab();
  EXPECT_EQ(std::u16string(Value(*apo, u"<<ODQ_ALERTCOUNT>>").GetLpcwstr()), u"3");
  SetAlerts({{u"warning", u"Low", u"Tray 2"}});
  apo->RefreshTab();
  EXPECT_EQ(std::u16string(Value(*apo, u"<<ODQ_ALERTCOUNT>>").GetLpcwstr()), u"1");
  EXPECT_EQ(std::u16string(Value(*apo, u"<<ODQ_ALERT3TITLE>>").GetLpcwstr()), u"Cover");  // kept, not shown
  const std::string kstrFile = PageFile(*apo);
  EXPECT_NE(kstrFile.find("var deviceName = \"\\u003C\\u003CODQ_DEVICENAME>> and \\u003C\\u003CODQ_DEVICEIPORDNS>>\";"),
            std::string::npos);
  if (!ChromiumInstalled()) ORDAN_PEER_MISSING("chromium");
  const std::string kstrDom = ChromiumDom(apo->PagePath());
  EXPECT_NE(kstrDom.find("id=\"deviceName\">&lt;&lt;ODQ_DEVICENAME&gt;&gt; and &lt;&lt;ODQ_DEVICEIPORDNS&gt;&gt;<"),
            std::string::npos);
  EXPECT_EQ(Occurrences(kstrDom, "class=\"alert\""), 1u);
  EXPECT_EQ(kstrDom.find(">Cover<"), std::string::npos);
}

// The flag is set on the finished page and read at each refresh, so one page can change its
// template from one refresh to the next.
TEST_F(StatusDlgTest, TheRightToLeftLanguageTakesTemplate5110) {
  auto apo = Page();
  apo->m_bRightToLeft = true;
  apo->RefreshTab();
  EXPECT_NE(PageFile(*apo).find("<html dir=\"rtl\">"), std::string::npos);
  apo->m_bRightToLeft = false;
  apo->RefreshTab();
  EXPECT_NE(PageFile(*apo).find("<html dir=\"ltr\">"), std::string::npos);
}

// A Hebrew text library made by the language tool as the product's are: the
// tracker and the status page take their right-to-left forms, and the
// page's texts come from the library.
TEST_F(StatusDlgTest, AHebrewTextLibraryLaysThePageAndTheTrackerOutRightToLeft) {
  const std::string kstrLibrary = ordantest::TestProgramFolder() + "/testlanguages/Language Data/V5.0/he/textpack.dll";
  ASSERT_TRUE(std::filesystem::exists(kstrLibrary));
  ASSERT_TRUE(TextResourceLoader::Initialize(CXString(plat::ToWindowsPath(kstrLibrary).c_str()), true));
  ASSERT_EQ(std::u16string(u"he"), std::u16string(TextResourceLoader::GetCurrentLanguage().GetLpcwstr()));
  ASSERT_TRUE(TextResourceLoader::IsRightToLeftLanguage());
  // Needs a tracker made now: the fixture's own was constructed before this library was loaded.
  EXPECT_TRUE(TrackerDlg().m_bRightToLeft);
  auto apo = Page();
  apo->RefreshTab();
  EXPECT_TRUE(apo->m_bRightToLeft);
  const std::string kstrFile = PageFile(*apo);
  EXPECT_NE(kstrFile.find("<html dir=\"rtl\">"), std::string::npos);
  // No alert: the ready text of the library.
  EXPECT_EQ(std::u16string(u"המדפסת מוכנה."), std::u16string(Value(*apo, u"<<ODQ_ALERT1TITLE>>").GetLpcwstr()));
  EXPECT_EQ(ordantest::RunProgram("/usr/bin/xmllint", {"--html", "--noout", plat::ToHostPath(apo->PagePath().GetLpcwstr())},
                                  nullptr),
            0);
  if (!ChromiumInstalled()) ORDAN_PEER_MISSING("chromium");
  const std::string kstrDom = ChromiumDom(apo->PagePath());
  EXPECT_NE(kstrDom.find("<html dir=\"rtl\""), std::string::npos) << kstrDom.substr(0, 200);
  EXPECT_NE(kstrDom.find("data-ready=\"true\""), std::string::npos);
  EXPECT_NE(kstrDom.find("המדפסת מוכנה."), std::string::npos);
}

// Without the data service the tab shows a page of the device, and the family letter chooses its
// path: H, P and W have one each, A takes the bare address. X1X0 is an exception by product id and
// gives an empty address although its family is H. Qlnk_SUPPORT, or family D, makes the tab show
// the written file instead.
TEST_F(StatusDlgTest, FamiliesWithoutTheDataServiceShowTheDevicesOwnPageByProduct) {
  struct Case {
    const char16_t* pszProduct;
    const char16_t* pszMap;
    const char16_t* pszAddress;  // null: the written page
  };
  const Case kCases[] = {
      {u"D1W0", u"CONTROLLERFAMILY=H;", u"http://192.0.2.10/status/alerts.dhtml"},
      {u"D2W0", u"CONTROLLERFAMILY=P;", u"http://192.0.2.10/status/general.php"},
      {u"D3W0", u"CONTROLLERFAMILY=W;", u"http://192.0.2.10/status/statusAlerts.dhtml"},
      {u"D4W0", u"CONTROLLERFAMILY=A;", u"http://192.0.2.10"},
      {u"X1X0", u"CONTROLLERFAMILY=H;", u""},
      {u"D1W0", u"CONTROLLERFAMILY=H;Qlnk_SUPPORT=1;", nullptr},
      {u"D1W0", u"CONTROLLERFAMILY=D;", nullptr},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(std::string(Narrow(CXString(k.pszProduct))) + " " + Narrow(CXString(k.pszMap)));
    MakeProduct(k.pszProduct, k.pszMap);
    // The record is shared by all cases, so it is emptied before each; the size checked below then
    // counts this case's page only.
    m_oBrowser.vAddresses.clear();
    auto apo = Page();
    apo->ShowTab();
    ASSERT_EQ(m_oBrowser.vAddresses.size(), 1u);
    EXPECT_EQ(m_oBrowser.vAddresses[0], k.pszAddress != nullptr ? std::u16string(k.pszAddress)
                                                                 : std::u16string(apo->PagePath().GetLpcwstr()));
    // Coming back to the tab builds nothing.
    apo->HideTab();
    apo->ShowTab();
    EXPECT_EQ(m_oBrowser.vAddresses.size(), 1u);
    EXPECT_TRUE(m_oBrowser.fShown);
  }
}

// Sends the key message straight to the page. With the jobs tab current the page ignores it and
// the focus step stays 0. With the status tab current, each press moves on by one: tab control,
// support button, system link, and round to the tab control again.
TEST_F(StatusDlgTest, TabMovesTheFocusOverTheButtonsOnlyWhileTheStatusTabIsCurrent) {
  MakeProduct(u"P1X0", u"CONTROLLERFAMILY=W;");  // both support buttons
  auto apo = Page();
  ASSERT_NE(apo->m_hSupportButton, nullptr);
  ASSERT_NE(apo->m_hSystemLinkButton, nullptr);
  HWND hTab = m_oTracker.m_hTabCtrl;
  SendMessageW(hTab, TCM_SETCURSEL, 1, 0);
  apo->HandleTabMessage(WM_APP_TRACKER_KEY, 9, reinterpret_cast<LPARAM>(hTab));
  EXPECT_EQ(apo->m_focusStep, 0);
  SendMessageW(hTab, TCM_SETCURSEL, 0, 0);
  // The first press puts the focus on the tab control itself, since the step count starts at 0;
  // the fourth proves that the round closes.
  const HWND kahExpected[] = {hTab, apo->m_hSupportButton, apo->m_hSystemLinkButton, hTab};
  for (HWND h : kahExpected) {
    apo->HandleTabMessage(WM_APP_TRACKER_KEY, 9, reinterpret_cast<LPARAM>(hTab));
    EXPECT_EQ(GetFocus(), h);
  }
  // Family 11322 has no support button: tab control, system link, tab control.
  MakeProduct(u"P1X0", u"CONTROLLERFAMILY=D;");
  auto apoDarevi = Page();
  EXPECT_EQ(apoDarevi->m_hSupportButton, nullptr);
  // A missing button is passed over, so the round is one step shorter.
  for (HWND h : {hTab, apoDarevi->m_hSystemLinkButton, hTab}) {
    apoDarevi->HandleTabMessage(WM_APP_TRACKER_KEY, 9, reinterpret_cast<LPARAM>(hTab));
    EXPECT_EQ(GetFocus(), h);
  }
}

// Two black housings become one row with the mean in whole numbers: (60 + 41) / 2 = 50. The
// picture goes by steps, so 80% shows the 75 one and 30% the 25 one; 10% counts as low, 0 as
// empty, 100 reads "Full" and -1 is unknown. Colours are listed cyan before black before white,
// whatever order the device gives, and a colour product that reports only black gets only that
// row.
TEST_F(StatusDlgTest, TonersTakeTheirSlotLevelImageAndText) {
  struct Case {
    const char* pszName;
    const char16_t* pszMap;
    std::vector<std::pair<const char16_t*, int>> vColorants;
    std::vector<std::u16string> vExpected;  // toner n: name | image | level text
  };
  const Case kCases[] = {
      {"monochrome black", u"", {{u"black", 80}}, {u"Black|Black75.GIF|80%"}},
      {"split black", u"", {{u"black1", 60}, {u"black2", 41}}, {u"Black|Black50.GIF|50%"}},
      {"low and empty", u"COLORCAPABLE=Color;", {{u"cyan", 10}, {u"magenta", 0}, {u"yellow", 100}, {u"black", -1}},
       {u"Cyan|CyanLow.GIF|10% (low)", u"Magenta|MagentaEmpty.GIF|Empty", u"Yellow|Yellow100.GIF|Full",
        u"Black|BlackUnknown.GIF|Level unknown"}},
      {"colour device reporting black only", u"COLORCAPABLE=Color;", {{u"black", 80}}, {u"Black|Black75.GIF|80%"}},
      {"colour rows whatever the device's order", u"COLORCAPABLE=Color;", {{u"white", 25}, {u"black", 50}, {u"cyan", 30}},
       {u"Cyan|Cyan25.GIF|30%", u"Black|Black50.GIF|50%", u"White|White25.GIF|25%"}},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    MakeProduct(u"T1X0", k.pszMap);
    auto apo = Page();
    SetColorants(k.vColorants);
    SetTrays({});
    // UpdateSupplies reads colorants and trays from the model, and SetSupplyVariables writes what
    // it found into the table. The order matters, because the second does not show anything the
    // first has not collected.
    apo->UpdateSupplies();
    apo->SetSupplyVariables();
    EXPECT_EQ(std::u16string(Value(*apo, u"<<ODQ_TONERCOUNT>>").GetLpcwstr()),
              std::u16string(CXString::FormatString(u"%d", static_cast<int>(k.vExpected.size())).GetLpcwstr()));
    for (size_t i = 0; i < k.vExpected.size(); ++i) {
      const CXString kcsPrefix = CXString::FormatString(u"<<ODQ_TONER%d", static_cast<int>(i + 1));
      std::u16string strImage = static_cast<LPCWSTR>(Value(*apo, (kcsPrefix + u"IMG>>").GetLpcwstr()));
      // Only the file name counts here; the folder before it is panelkit's. Where there is no
      // slash, rfind gives npos, and npos + 1 is 0, so the whole text stays.
      strImage = strImage.substr(strImage.rfind(u'/') + 1);
      const std::u16string kstrGot = std::u16string(Value(*apo, (kcsPrefix + u"NAME>>").GetLpcwstr()).GetLpcwstr()) + u"|" +
                                     strImage + u"|" + Value(*apo, (kcsPrefix + u"LVL>>").GetLpcwstr()).GetLpcwstr();
      EXPECT_EQ(kstrGot, k.vExpected[i]);
    }
  }
}

// A level of -1 is not read as empty: a tray that is ready is taken as full, worded 4408 for
// family H and 2519 otherwise. The status goes before the level, so a tray reported empty or open
// takes the empty picture, even with 80% in it. A measured 40% keeps its number as text but shows
// the 25 picture. The manual tray uses the pictures of row 10.
TEST_F(StatusDlgTest, TraysShowTheirLevelTextImageAndHowManyFit) {
  struct Case {
    const char* pszName;
    const char16_t* pszMap;
    std::vector<Tray> vTrays;
    int cShown;
    UINT uFirstText;  // 0: "%d%%"
    const char16_t* pszFirstImage;
  };
  const Case kCases[] = {
      {"assumed full", u"", {{u"tray-1", -1, u"ready"}}, 1, 2519, u"/GIFS/Tray1_100.GIF"},
      {"assumed full on 8434", u"CONTROLLERFAMILY=H;", {{u"tray-1", -1, u"ready"}}, 1, 4408, u"/GIFS/Tray1_100.GIF"},
      {"reported empty", u"", {{u"tray-2", -1, u"empty"}}, 1, 3717, u"/GIFS/Tray2_Empty.GIF"},
      {"open", u"", {{u"tray-3", 80, u"open"}}, 1, 3906, u"/GIFS/Tray3_Empty.GIF"},
      {"measured", u"", {{u"tray-4", 40, u"ready"}}, 1, 0, u"/GIFS/Tray4_25.GIF"},
      {"manual and bypass", u"", {{u"manual", 100, u"ready"}}, 1, 1605, u"/GIFS/Tray10_100.GIF"},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    MakeProduct(u"T1X0", k.pszMap);
    auto apo = Page();
    SetColorants({});
    SetTrays(k.vTrays);
    apo->UpdateSupplies();
    apo->SetSupplyVariables();
    EXPECT_EQ(apo->m_supplyCount, k.cShown);
    EXPECT_EQ(std::u16string(Value(*apo, u"<<ODQ_PAPERTRAY1LVL>>").GetLpcwstr()),
              k.uFirstText != 0 ? std::u16string(SkText(k.uFirstText).GetLpcwstr()) : std::u16string(u"40%"));
    EXPECT_EQ(std::u16string(Value(*apo, u"<<ODQ_PAPERTRAY1IMG>>").GetLpcwstr()),
              std::u16string(statuspage::EscapeForScriptString(apo->m_strImageBase + k.pszFirstImage).GetLpcwstr()));
  }
}

// Colour products show at most 7 trays and the others at most 10, while the total keeps what the
// device reported. The third case, 7 trays on a product without colour, lies below its limit and
// shows all of them.
TEST_F(StatusDlgTest, AColourDeviceShowsSevenOfNineTraysAndAMonochromeOneTenOfTwelve) {
  const char16_t* const kapsz[] = {u"tray-1", u"tray-2", u"tray-3", u"tray-4", u"tray-5", u"tray-6",
                                   u"tray-7", u"tray-8", u"tray-9", u"bypass-tray", u"manual", u"high-capacity-feeder"};
  for (const auto& [pszMap, cTrays, cShown] :
       {std::tuple{u"COLORCAPABLE=Color;", 9, 7}, std::tuple{u"", 12, 10}, std::tuple{u"", 7, 7}}) {
    MakeProduct(u"T1X0", pszMap);
    auto apo = Page();
    SetColorants({});
    std::vector<Tray> v;
    for (int i = 0; i < cTrays; ++i) v.push_back({kapsz[i], 50, u"ready"});
    SetTrays(v);
    apo->UpdateSupplies();
    apo->SetSupplyVariables();
    EXPECT_EQ(apo->m_trayTotal, cTrays);
    EXPECT_EQ(apo->m_trayShown, cShown);
    EXPECT_EQ(std::u16string(Value(*apo, u"<<ODQ_PAPERTRAYCOUNT>>").GetLpcwstr()), std::u16string(CXString::FormatString(u"%d", cShown).GetLpcwstr()));
  }
}

// Every tray the page lists shows the name a user reads, never its keyword.
TEST_F(StatusDlgTest, EveryTrayShowsItsDisplayName) {
  MakeProduct(u"T1X0", u"");
  auto apo = Page();
  SetColorants({});
  SetTrays({{u"tray-1", 50, u"ready"}, {u"tray-2", 50, u"ready"}, {u"tray-3", 50, u"ready"}, {u"tray-4", 50, u"ready"},
            {u"tray-5", 50, u"ready"}, {u"tray-6", 50, u"ready"}, {u"tray-7", 50, u"ready"}, {u"tray-8", 50, u"ready"},
            {u"tray-9", 50, u"ready"}, {u"manual", 50, u"ready"}});
  apo->UpdateSupplies();
  apo->SetSupplyVariables();
  // Ends the test early if fewer are shown, since the rows read below would then hold "(not set)".
  ASSERT_EQ(apo->m_trayShown, 10);
  const char16_t* const kapszNames[] = {u"Tray 1", u"Tray 2", u"Tray 3", u"Tray 4", u"Tray 5",
                                        u"Tray 6", u"Tray 7", u"Tray 8", u"Tray 9"};
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(std::u16string(Value(*apo, CXString::FormatString(u"<<ODQ_PAPERTRAY%dNAME>>", i + 1).GetLpcwstr()).GetLpcwstr()),
              kapszNames[i]);
  // The wording itself is left open; it only has to be there and differ from the keyword in the
  // model.
  const std::u16string kstrManual = Value(*apo, u"<<ODQ_PAPERTRAY10NAME>>").GetLpcwstr();
  EXPECT_FALSE(kstrManual.empty());
  EXPECT_NE(kstrManual, u"manual");
}

// The high capacity feeder has no row of pictures of its own. Sorted behind tray 3, it goes on
// using that tray's row, so both show Tray3_50 although the device listed the feeder first.
TEST_F(StatusDlgTest, AnUnlistedTrayNameTakesTheImageRowOfTheTrayBeforeIt) {
  SetColorants({});
  SetTrays({{u"high-capacity-feeder", 50, u"ready"}, {u"tray-3", 50, u"ready"}});
  auto apo = Page();
  apo->UpdateSupplies();
  apo->SetSupplyVariables();
  ASSERT_EQ(apo->m_supplyCount, 2);
  // Display order puts the numbered tray first; the unlisted one follows it.
  EXPECT_NE(std::u16string(apo->m_supplies[0].image.GetLpcwstr()).find(u"Tray3_50"), std::u16string::npos);
  EXPECT_NE(std::u16string(apo->m_supplies[1].image.GetLpcwstr()).find(u"Tray3_50"), std::u16string::npos);
  // Disconnected: the last pass stays.
  Connected(false);
  // The model now has no trays at all, yet the count stays 2: while disconnected, UpdateSupplies
  // leaves its earlier result alone.
  SetTrays({});
  apo->UpdateSupplies();
  EXPECT_EQ(apo->m_supplyCount, 2);
}

// The alerts are ordered unspecified, critical, warning, and those of equal severity keep the
// device's order, so C stays before C2. A detail that equals the title apart from case is dropped,
// and without a brief text the detail becomes the title. A single informational alert without
// detail gets text 4026 as its description; two of them are both skipped and the pass returns
// false.
TEST_F(StatusDlgTest, TheAlertPassOrdersFillsAndCutsTheAlerts) {
  struct Case {
    const char* pszName;
    const char16_t* pszMap;
    std::vector<Alert> vAlerts;
    bool fResult;
    std::vector<std::u16string> vShown;  // title | description | image file
  };
  std::vector<std::u16string> vTitles;
  // Makes the titles WA to WL. The alerts below keep pointers into these strings, so the vector
  // must not change once they are made.
  for (int i = 0; i < 12; ++i) vTitles.push_back(u"W" + std::u16string(1, char16_t(u'A' + i)));
  std::vector<Alert> vTwelve;
  for (const std::u16string& krstr : vTitles) vTwelve.push_back({u"warning", krstr.c_str(), u"d"});
  const std::u16string kstr4026 = SkText(4026).GetLpcwstr();
  const Case kCases[] = {
      {"none", u"", {}, true, {kstr4026 + u"||READY.gif"}},
      {"one informational without detail", u"", {{u"info", u"Sleeping", nullptr}}, true, {u"Sleeping|" + kstr4026 + u"|"}},
      {"two informational without detail", u"", {{u"info", u"A", nullptr}, {u"info", u"B", nullptr}}, false, {}},
      {"unspecified before critical", u"",
       {{u"warning", u"W", u"w1"}, {u"critical", u"C", u"c1"}, {nullptr, u"U", u"u1"}, {u"critical", u"C2", u"second"}},
       true, {u"U|u1|READY.gif", u"C|c1|ERROR.gif", u"C2|second|ERROR.gif", u"W|w1|WARN.gif"}},
      {"equal ignoring case", u"", {{u"warning", u"Paper Jam", u"PAPER JAM"}}, true, {u"Paper Jam||WARN.gif"}},
      {"no brief", u"", {{u"critical", nullptr, u"Door open"}}, true, {u"Door open||ERROR.gif"}},
      {"informational on 11322", u"CONTROLLERFAMILY=D;", {{u"info", u"Sleeping", u"Sleeping"}}, true, {u"Sleeping||READY.gif"}},
      {"informational with text on 11322", u"CONTROLLERFAMILY=D;", {{u"info", u"Sleeping", u"zzz"}}, true, {u"Sleeping|zzz|"}},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    MakeProduct(u"T1X0", k.pszMap);
    auto apo = Page();
    SetAlerts(k.vAlerts);
    EXPECT_EQ(apo->SetAlertVariables(), k.fResult);
    // With false there is nothing to compare: RefreshTab then writes the template with its
    // placeholders, as the test of the unreplaced counts shows.
    if (!k.fResult) continue;
    EXPECT_EQ(std::u16string(Value(*apo, u"<<ODQ_ALERTCOUNT>>").GetLpcwstr()),
              std::u16string(CXString::FormatString(u"%d", static_cast<int>(k.vShown.size())).GetLpcwstr()));
    for (size_t i = 0; i < k.vShown.size(); ++i) {
      const CXString kcsPrefix = CXString::FormatString(u"<<ODQ_ALERT%d", static_cast<int>(i + 1));
      std::u16string strImage = static_cast<LPCWSTR>(Value(*apo, (kcsPrefix + u"IMG>>").GetLpcwstr()));
      // An empty value means no picture and stays empty, so the expected text ends in a bare bar,
      // as for an informational alert with its own description.
      if (!strImage.empty()) strImage = strImage.substr(strImage.rfind(u'/') + 1);
      EXPECT_EQ(std::u16string(Value(*apo, (kcsPrefix + u"TITLE>>").GetLpcwstr()).GetLpcwstr()) + u"|" +
                    Value(*apo, (kcsPrefix + u"DESCRIPTION>>").GetLpcwstr()).GetLpcwstr() + u"|" + strImage,
                k.vShown[i]);
    }
  }
  auto apo = Page();
  // All twelve alerts are kept in m_alerts but only ten reach the table. WJ is the tenth title,
  // and the eleventh key was never set because this page is new and holds nothing from earlier
  // passes.
  SetAlerts(vTwelve);
  EXPECT_TRUE(apo->SetAlertVariables());
  EXPECT_EQ(std::u16string(Value(*apo, u"<<ODQ_ALERTCOUNT>>").GetLpcwstr()), u"10");
  EXPECT_EQ(apo->m_alerts.size(), 12u);
  EXPECT_EQ(std::u16string(Value(*apo, u"<<ODQ_ALERT10TITLE>>").GetLpcwstr()), u"WJ");
  EXPECT_EQ(std::u16string(Value(*apo, u"<<ODQ_ALERT11TITLE>>").GetLpcwstr()), u"(not set)");
}

// The device of the support links: its HTTP server, and its SNMP agent on
// the UDP port of the same number.
class StatusDlgDeviceTest : public StatusDlgTest {
 protected:
  // The base comes first, because it enters the root in which the support site is then stored.
  // That setting is the start of each fallback address the tests expect.
  void SetUp() override {
    StatusDlgTest::SetUp();
    User oUser(CXString(u"PrinterDriver"));
    oUser.StoreUserDataStringInRegistry(CXString(u"Trackwell"), CXString(u"SupportSite"), false,
                                        CXString(u"https://support.example"), false);
    // Both addresses lead to the one loopback server, which tells requests apart by path. The
    // first is the device itself, the second the host named in its support link.
    DevlinkPeers::MapAddressToLoopbackPort(u"192.0.2.10", m_oDevice.Port());
    DevlinkPeers::MapAddressToLoopbackPort(u"192.0.2.20", m_oDevice.Port());
    MakeProduct(u"P1X0", u"CONTROLLERFAMILY=W;");  // both support buttons
  }
  void TearDown() override {
    // The mappings and the agent go before the base, which then takes down the printer and the
    // root.
    DevlinkPeers::ClearMappings();
    m_apoAgent.reset();
    StatusDlgTest::TearDown();
  }
  // Returns false when snmpd is not installed and also when it does not start; the callers treat
  // both as a missing peer. The agent takes the same port number as the HTTP server, over UDP,
  // because an address is mapped to one number for both.
  bool StartAgent(const std::string& krstrMib) {
    if (!ordantest::SnmpdPeer::Installed()) return false;
    m_apoAgent = std::make_unique<ordantest::SnmpdPeer>();
    return m_apoAgent->Start(krstrMib, m_oDevice.Port());
  }
  // An empty link leaves the element out altogether, which is the device that offers no support
  // link.
  static std::string Elements(const std::string& krstrLink, const std::string& krstrModel) {
    return "<GetPrinterElementsResponse><e>" +
           (krstrLink.empty() ? std::string() : "<web-link-support>" + krstrLink + "</web-link-support>") +
           "<printer-make-and-model>" + krstrModel + "</printer-make-and-model></e></GetPrinterElementsResponse>";
  }
  // Taking the records empties them. A call whose result is dropped discards earlier openings, and
  // a second call shows whether anything was opened since the first.
  static std::vector<std::u16string> Opened() {
    std::vector<std::u16string> v;
    for (const plat::ShellExecution& kr : plat::TakeShellExecutions()) v.push_back(kr.strFile);
    return v;
  }
  ordantest::LoopbackHttpServer m_oDevice;
  // Null unless a test starts it; most of the device tests do without SNMP.
  std::unique_ptr<ordantest::SnmpdPeer> m_apoAgent;
};

// The button first asks the device for its attributes. If the reply names a link, a dialog waits
// while that link is fetched, and the body it returns is opened with the language added. If that
// body is no web address, or there is no link, a fallback is built from the model: "Ordan Deskline
// Pro 4550 XL" is cut to its first three words. A failed request uses the driver's name instead,
// while a reply of another form opens nothing.
TEST_F(StatusDlgDeviceTest, TheSupportButtonFollowsTheDevicesRedirectOrFallsBack) {
  struct Case {
    const char* pszName;
    std::string strAnswer;  // of get-printer-attributes; empty: no answer (404)
    std::string strRedirect;
    const char16_t* pszOpened;  // null: nothing
    bool fDialog;
  };
  const std::string kstrLink = "http://192.0.2.20/redirect";
  const Case kCases[] = {
      {"redirect", Elements(kstrLink, "Ordan Deskline 4550ABC"), "http://support.example/page?id=7",
       u"http://support.example/page?id=7&loc=en-us", true},
      {"redirect not a web address", Elements(kstrLink, "Ordan Deskline 4550ABC"), "file:///etc/passwd",
       u"https://support.example/go/ma/go.asp?Model=Ordan%20Deskline%204550ABC&loc=en-us", true},
      {"no link", Elements("", "Ordan Deskline Pro 4550 XL"), "",
       u"https://support.example/go/ma/go.asp?Model=Ordan%20Deskline%20Pro&loc=en-us", false},
      {"no answer", "", "", u"https://support.example/go/ma/go.asp?Model=Ordan%20Status%20Test&loc=en-us", false},
      {"another answer", "<html>busy</html>", "", nullptr, false},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    ordantest::LoopbackHttpServer::Answer oAnswer;
    oAnswer.iStatus = k.strAnswer.empty() ? 404 : 200;
    oAnswer.strBody = k.strAnswer;
    m_oDevice.SetAnswer("/get-printer-attributes", oAnswer);
    m_oDevice.SetBody("/redirect", k.strRedirect);
    Opened();
    UINT uShown = 0;
    {
      // Robot and page both end with this block, before the checks, so the id noted in uShown is
      // final when it is read.
      plat::DialogRobot oRobot;
      oRobot.OnDialogShown([&uShown](HWND, UINT uTemplate) { uShown = uTemplate; });
      auto apo = Page();
      apo->HandleTabMessage(WM_COMMAND, 5106, 0);
      // The button must be usable again once the press has been dealt with, whatever the outcome.
      EXPECT_TRUE(IsWindowEnabled(apo->m_hSupportButton));
    }
    EXPECT_EQ(uShown, k.fDialog ? 5111u : 0u);
    // Read after the page has gone: its end waits for the worker, so no further address can arrive
    // afterwards.
    const std::vector<std::u16string> kv = Opened();
    if (k.pszOpened == nullptr) {
      EXPECT_TRUE(kv.empty());
    } else {
      ASSERT_EQ(kv.size(), 1u);
      EXPECT_EQ(kv[0], k.pszOpened);
    }
  }
  const std::vector<ordantest::LoopbackHttpServer::Request> kvRequests = m_oDevice.Requests();
  // The first request kept is the one from the first case. The slash of the document format must
  // arrive escaped as %2F.
  ASSERT_FALSE(kvRequests.empty());
  EXPECT_NE(kvRequests[0].strQuery.find("requested-attributes=web-link-support"), std::string::npos);
  EXPECT_NE(kvRequests[0].strQuery.find("document-format=application%2Foctet-stream"), std::string::npos);
}

// The redirect takes 800 milliseconds, so Cancel is always the earlier event. Cancelling opens the
// fallback at once, before the press returns. The worker's answer comes later and must open
// nothing, which can only be judged after the block has ended and the page has waited for it.
TEST_F(StatusDlgDeviceTest, CancelOpensTheFallbackOnceAndTheLateWorkerNothing) {
  m_oDevice.SetBody("/get-printer-attributes", Elements("http://192.0.2.20/redirect", "Ordan Deskline 4550ABC"));
  ordantest::LoopbackHttpServer::Answer oLate;
  oLate.strBody = "http://support.example/late";
  oLate.iDelayMs = 800;
  m_oDevice.SetAnswer("/redirect", oLate);
  Opened();
  {
    plat::DialogRobot oRobot;
    oRobot.OnDialogShown([&oRobot](HWND hDlg, UINT) { oRobot.Click(hDlg, IDCANCEL); });
    auto apo = Page();
    apo->SupportButtonPressed();
    const std::vector<std::u16string> kvAtCancel = Opened();
    ASSERT_EQ(kvAtCancel.size(), 1u);
    EXPECT_EQ(kvAtCancel[0], u"https://support.example/go/ma/go.asp?Model=Ordan%20Deskline%204550ABC&loc=en-us");
  }  // the page waits for its worker
  EXPECT_TRUE(Opened().empty());
}

// The dialog's template follows the interface language: 5111 as a rule, 5114 for the right-to-left
// ones. Caption, button and bar are the same in both, so only the template id differs between the
// turns.
TEST_F(StatusDlgDeviceTest, TheProgressDialogIsMirroredForRightToLeftLanguagesAndShowsItsTextsAndBar) {
  m_oDevice.SetBody("/get-printer-attributes", Elements("http://192.0.2.20/redirect", "Ordan Deskline 4550ABC"));
  m_oDevice.SetBody("/redirect", "http://support.example/page");
  for (const auto& [wLanguage, uTemplate] : {std::pair<LANGID, UINT>{0x0409, 5111}, std::pair<LANGID, UINT>{0x040D, 5114},
                                             std::pair<LANGID, UINT>{0x0401, 5114}}) {
    plat::SetUILanguagesForTesting(wLanguage, 0x0409);
    UINT uShown = 0;
    std::u16string strCaption, strCancel;
    bool fBar = false;
    {
      plat::DialogRobot oRobot;
      // The texts are read in here because the dialog exists only while SupportButtonPressed is
      // running.
      oRobot.OnDialogShown([&](HWND hDlg, UINT u) {
        uShown = u;
        strCaption = oRobot.Text(hDlg);
        strCancel = oRobot.Text(hDlg, IDCANCEL);
        fBar = GetDlgItem(hDlg, 5112) != nullptr;
      });
      auto apo = Page();
      apo->SupportButtonPressed();
    }
    EXPECT_EQ(uShown, uTemplate) << wLanguage;
    EXPECT_EQ(strCaption, std::u16string(SkText(4609).GetLpcwstr()));
    EXPECT_EQ(strCancel, std::u16string(SkText(2433).GetLpcwstr()));
    EXPECT_TRUE(fBar);
  }
  // TearDown does not put the languages back, so the test does it before it ends.
  plat::SetUILanguagesForTesting(0, 0);
  Opened();
}

// The bar runs to 100 and the tick after that gives up, so 101 timer messages sent in a row reach
// the end without waiting for the interval of 1200. The redirect's delay of 1500 milliseconds
// keeps the worker busy meanwhile, so the fallback must come from the ticks alone.
TEST_F(StatusDlgDeviceTest, TheProgressDialogGivesUpOnThe101stTickAndOpensTheFallback) {
  m_oDevice.SetBody("/get-printer-attributes", Elements("http://192.0.2.20/redirect", "Ordan Deskline 4550ABC"));
  ordantest::LoopbackHttpServer::Answer oSlow;
  oSlow.strBody = "http://support.example/late";
  oSlow.iDelayMs = 1500;
  m_oDevice.SetAnswer("/redirect", oSlow);
  Opened();
  int cTicks = 0;
  {
    plat::DialogRobot oRobot;
    std::unique_ptr<StatusDlg> apo = Page();
    oRobot.OnDialogShown([](HWND hDlg, UINT) {
      for (int i = 0; i < 101; ++i) SendMessageW(hDlg, WM_TIMER, 7, 0);
    });
    apo->SupportButtonPressed();
    cTicks = apo->m_progressTicks;
    EXPECT_EQ(apo->m_progressMax, 100);
    EXPECT_EQ(apo->m_progressInterval, 1200);
    const std::vector<std::u16string> kv = Opened();
    ASSERT_EQ(kv.size(), 1u);
    EXPECT_EQ(kv[0], u"https://support.example/go/ma/go.asp?Model=Ordan%20Deskline%204550ABC&loc=en-us");
  }
  // At least, not exactly: the dialog's own timer may add a tick to those sent here.
  EXPECT_GE(cTicks, 101);
  EXPECT_TRUE(Opened().empty());  // the late worker opens nothing
}

// Makes two workers overlap. The first is cancelled while its answer is still 1500 milliseconds
// away, and the second press waits 2500 for its own, so the first one finishes while the second
// dialog is open. It must neither open its address nor close that dialog. Two openings remain: the
// fallback of the Cancel, then the second press's address.
TEST_F(StatusDlgDeviceTest, AnEarlierPresssLateWorkerNeitherOpensNorEndsTheNextPress) {
  m_oDevice.SetBody("/get-printer-attributes", Elements("http://192.0.2.20/redirect", "Ordan Deskline 4550ABC"));
  ordantest::LoopbackHttpServer::Answer oSlow;
  oSlow.strBody = "http://support.example/first";
  oSlow.iDelayMs = 1500;
  m_oDevice.SetAnswer("/redirect", oSlow);
  Opened();
  std::vector<std::u16string> vOpened;
  {
    auto apo = Page();
    {
      plat::DialogRobot oRobot;
      oRobot.OnDialogShown([&oRobot](HWND hDlg, UINT) { oRobot.Click(hDlg, IDCANCEL); });
      apo->SupportButtonPressed();
    }
    ordantest::LoopbackHttpServer::Answer oSecond;
    oSecond.strBody = "http://support.example/second";
    oSecond.iDelayMs = 2500;  // still asking when the first worker ends
    m_oDevice.SetAnswer("/redirect", oSecond);
    {
      plat::DialogRobot oRobot;  // the dialog stays until its own worker is done
      apo->SupportButtonPressed();
    }
    vOpened = Opened();
  }
  ASSERT_EQ(vOpened.size(), 2u);
  EXPECT_EQ(vOpened[0], u"https://support.example/go/ma/go.asp?Model=Ordan%20Deskline%204550ABC&loc=en-us");
  EXPECT_EQ(vOpened[1], u"http://support.example/second&loc=en-us");
  EXPECT_TRUE(Opened().empty());
}

// The serial number comes from the agent and the tag from the device's redirect page. The tag is
// used only if that page names the same serial number: with SerNum=OTHER the address keeps SN12345
// but loses CT-77. The model has lost its maker and the letters after the digits, so "Ordan
// Deskline 4550ABC" becomes "Deskline 4550".
TEST_F(StatusDlgDeviceTest, TheTroubleshootingAddressCarriesSerialNumberCollectionTagModelAndLanguage) {
  if (!StartAgent(".1.3.6.1.2.1.43.5.1.1.17.1 string SN12345\n")) ORDAN_PEER_MISSING("snmpd");
  m_oDevice.SetBody("/get-printer-attributes", Elements("", "Ordan Deskline 4550ABC"));
  struct Case {
    const char* pszName;
    std::string strRedirectPage;
    const char16_t* pszExpected;
  };
  const Case kCases[] = {
      {"tag with its serial number", "SerNum=SN12345&CollTag=CT-77&x=1",
       u"https://support.example/go/ma/go.asp?SerNum=SN12345&CollTag=CT-77&Model=Deskline%204550&loc=en-us"},
      {"serial number missing from the page", "SerNum=OTHER&CollTag=CT-77",
       u"https://support.example/go/ma/go.asp?SerNum=SN12345&Model=Deskline%204550&loc=en-us"},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    m_oDevice.SetBody("/ordanRedirectURL.dhtml", k.strRedirectPage);
    auto apo = Page();
    EXPECT_EQ(std::u16string(apo->GetSupportURL().GetLpcwstr()), k.pszExpected);
  }
}

// A serial number is a text: a device that answers a number there gives
// the address no serial number (nor the tag that goes with one).
TEST_F(StatusDlgDeviceTest, ASerialNumberAnsweredAsANumberIsNotTaken) {
  if (!StartAgent(".1.3.6.1.2.1.43.5.1.1.17.1 integer 12345\n")) ORDAN_PEER_MISSING("snmpd");
  m_oDevice.SetBody("/get-printer-attributes", Elements("", "Ordan Deskline 4550ABC"));
  // The page names the very digits the agent answers, so the type of the answer is the only reason
  // left for leaving number and tag out.
  m_oDevice.SetBody("/ordanRedirectURL.dhtml", "SerNum=12345&CollTag=CT-77");
  auto apo = Page();
  EXPECT_EQ(std::u16string(apo->GetSupportURL().GetLpcwstr()),
            u"https://support.example/go/ma/go.asp?Model=Deskline%204550&loc=en-us");
}

// The scheme is compared without regard to case, so HTTPS in capitals opens. File addresses,
// Windows paths and an empty link open nothing. The second half turns to the page file: writing it
// must replace a link found at its place and not follow it.
TEST_F(StatusDlgDeviceTest, DeviceLinksOpenOnlyAsWebAddressesAndThePageIsNeverWrittenThroughALink) {
  for (const auto& [pszLink, fOpens] : {std::pair{u"http://192.0.2.10/", true}, std::pair{u"HTTPS://192.0.2.10/x", true},
                                        std::pair{u"file:///etc/passwd", false}, std::pair{u"C:\\Windows\\x.exe", false},
                                        std::pair{u"", false}}) {
    Fs().GetStringFeature(SkPath({u"web-link-system"})).SetValue(CXString(pszLink));
    Opened();
    auto apo = Page();
    apo->HandleTabMessage(WM_COMMAND, 5107, 0);
    EXPECT_EQ(Opened().size(), fOpens ? 1u : 0u) << Narrow(CXString(pszLink));
  }
  // A link planted at the page's place is replaced, its target (read-only)
  // untouched.
  MakeProduct(u"T1X0", u"");
  auto apo = Page();
  const std::filesystem::path koPage = plat::ToHostPath(apo->PagePath().GetLpcwstr());
  const std::filesystem::path koTarget = koPage.parent_path() / "precious.txt";
  std::filesystem::create_directories(koPage.parent_path());
  std::ofstream(koTarget) << "keep";
  std::filesystem::permissions(koTarget, std::filesystem::perms::owner_read);
  // The path must still be free at this point, as create_symlink throws when the name exists; the
  // page is written only by the refresh below.
  std::filesystem::create_symlink(koTarget, koPage);
  apo->RefreshTab();
  EXPECT_FALSE(std::filesystem::is_symlink(koPage));
  EXPECT_TRUE(std::filesystem::is_regular_file(koPage));
  // Mode and content are both checked, since writing through the link could change one and leave
  // the other.
  EXPECT_EQ(std::filesystem::status(koTarget).permissions(), std::filesystem::perms::owner_read);
  std::ifstream oIn(koTarget);
  std::string str;
  oIn >> str;
  EXPECT_EQ(str, "keep");
}

// A support link alone does not bring up the button: the branding has to be set, and it also picks
// the wording, 2397 or 615. Family F never shows it here, nor does family H, even with
// Qlnk_SUPPORT. The table holds the words "true" and "false", because the page's script reads
// texts.
TEST_F(StatusDlgTest, TheInPageTroubleshootingButtonFollowsTheBrandingAndTheFamily) {
  struct Case {
    const char* pszName;
    const char16_t* pszMap;
    const char16_t* pszBranding;  // null: not set
    const char16_t* pszButton;
    UINT uText;  // 0: "false"
    const char16_t* pszUrl;
    bool fImages;
  };
  const Case kCases[] = {
      {"glinter-smart", u"", u"glinter-smart", u"true", 2397, u"http://device/help", true},
      {"smart-tallorin", u"", u"smart-tallorin", u"true", 615, u"http://device/help", true},
      {"no branding", u"", nullptr, u"false", 0, u"", false},
      {"family 8433", u"CONTROLLERFAMILY=F;", u"glinter-smart", u"false", 0, u"", false},
      {"family 8434 takes no link", u"CONTROLLERFAMILY=H;Qlnk_SUPPORT=1;", u"glinter-smart", u"false", 0, u"", false},
  };
  // Set once for all cases, so that only the branding and the family decide what happens.
  Fs().GetStringFeature(SkPath({u"web-link-support"})).SetValue(CXString(u"http://device/help"));
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    MakeProduct(u"T1X0", k.pszMap);
    OptionFeatureRef oBranding = Fs().GetOptionFeature(SkPath({u"web-link-support-branding"}));
    // The model is shared by the cases, so a case without branding must write the unspecified
    // value; otherwise it would inherit the branding of the case before.
    if (k.pszBranding != nullptr)
      oBranding.SetValue(ValueId(SkF(u"web-link-support-branding"), CXString(k.pszBranding)), true, false);
    else
      oBranding.SetValue(ValueId(DataModelIds::VAL_UNSPECIFIED), true, false);
    auto apo = Page();
    EXPECT_EQ(std::u16string(Value(*apo, u"<<ODQ_TROUBLESHOOTINGBTN>>").GetLpcwstr()), k.pszButton);
    EXPECT_EQ(std::u16string(Value(*apo, u"<<ODQ_TROUBLESHOOTINGBTNTEXT>>").GetLpcwstr()),
              k.uText != 0 ? std::u16string(SkText(k.uText).GetLpcwstr()) : std::u16string(u"false"));
    EXPECT_EQ(std::u16string(Value(*apo, u"<<ODQ_TROUBLESHOOTINGBTNURL>>").GetLpcwstr()), k.pszUrl);
    EXPECT_EQ(apo->m_bTroubleshootingImages, k.fImages);
    apo->RefreshTab();
    // The picture's name appears in the table only for cases that use the button's images.
    const std::u16string kstrReleased = Value(*apo, u"<<ODQ_TROUBLESHOOTINGBTN_RELEASED_GIF_RESOURCE>>").GetLpcwstr();
    EXPECT_EQ(kstrReleased.find(u"IDG_TROUBLESHOOTINGBTN_RELEASED_BMP") != std::u16string::npos, k.fImages);
  }
}

TEST_F(StatusDlgTest, AnAlertLinksItsHelpFileOnlyWhenItExistsOrTheDevicesAddressWithTheDataService) {
  auto setAlert = [this](const char16_t* pszUri) { SetLinkedAlert(pszUri); };
  // Without the data service: the product's help folder, language and topic.
  MakeProduct(u"T1X0", u"QLOOK=StatusHelp;");
  auto apo = Page();
  ASSERT_FALSE(apo->m_strHelpFolder.IsEmpty());
  setAlert(u"tonerlow");
  ASSERT_TRUE(apo->SetAlertVariables());
  // An empty value, not a missing one: the key has been set to nothing, so an earlier link cannot
  // remain in the table.
  EXPECT_EQ(std::u16string(Value(*apo, u"<<ODQ_ALERT1URL>>").GetLpcwstr()), u"");
  EXPECT_EQ(std::u16string(Value(*apo, u"<<ODQ_ALERT1URLTEXT>>").GetLpcwstr()), u"");
  const CXString kcsHelp = apo->m_strHelpFolder + u"\\" + TextResourceLoader::GetCurrentLanguage() + u"\\tonerlow.htm";
  const std::filesystem::path koHelp = plat::ToHostPath(kcsHelp.GetLpcwstr());
  std::filesystem::create_directories(koHelp.parent_path());
  std::ofstream(koHelp) << "<html></html>";
  // The same page is asked again after the file was made: existence is looked up on each pass, not
  // remembered from construction.
  ASSERT_TRUE(apo->SetAlertVariables());
  EXPECT_EQ(std::u16string(Value(*apo, u"<<ODQ_ALERT1URL>>").GetLpcwstr()),
            std::u16string(statuspage::EscapeForScriptString(kcsHelp).GetLpcwstr()));
  EXPECT_EQ(std::u16string(Value(*apo, u"<<ODQ_ALERT1URLTEXT>>").GetLpcwstr()), std::u16string(SkText(1301).GetLpcwstr()));
  // A device's topic is a name: none reaches another folder's help file.
  const std::filesystem::path koOther = koHelp.parent_path().parent_path() / "other.htm";
  // The file lies one folder above the language folder, so "..\other" would really lead to it. A
  // refusal therefore cannot be put down to a missing file.
  std::ofstream(koOther) << "<html></html>";
  for (const char16_t* pszTopic : {u"..\\other", u"../other", u"x\\..\\..\\other", u"/tmp/other", u"C:other", u".."}) {
    setAlert(pszTopic);
    ASSERT_TRUE(apo->SetAlertVariables());
    EXPECT_EQ(std::u16string(Value(*apo, u"<<ODQ_ALERT1URL>>").GetLpcwstr()), u"") << Narrow(CXString(pszTopic));
    EXPECT_EQ(std::u16string(Value(*apo, u"<<ODQ_ALERT1URLTEXT>>").GetLpcwstr()), u"");
  }
  // With the data service the device's address is the link when it is a
  // web address; otherwise the alert shows without one.
  MakeProduct(u"T1X0", u"Qlnk_SUPPORT=1;");
  auto apoQlnk = Page();
  for (const auto& [pszUri, fLink] :
       {std::pair{u"http://192.0.2.10/help/tonerlow", true}, std::pair{u"HTTPS://192.0.2.10/help", true},
        std::pair{u"javascript:alert(1)", false}, std::pair{u" JavaScript:alert(1)", false}, std::pair{u"file:///etc/passwd", false},
        std::pair{u"data:text/html,<script>alert(1)</script>", false}, std::pair{u"..\\..\\x.htm", false}}) {
    setAlert(pszUri);
    ASSERT_TRUE(apoQlnk->SetAlertVariables());
    // Compared without escaping, as nothing in these two web addresses is changed by it; the help
    // path above has backslashes and needs it.
    EXPECT_EQ(std::u16string(Value(*apoQlnk, u"<<ODQ_ALERT1URL>>").GetLpcwstr()), fLink ? std::u16string(pszUri) : u"")
        << Narrow(CXString(pszUri));
    EXPECT_EQ(Value(*apoQlnk, u"<<ODQ_ALERT1URLTEXT>>").IsEmpty(), !fLink);
  }
}

// A device with the data service naming script and file addresses: the page
// the browser builds holds only its web link, and the troubleshooting button
// takes no script address; the page's own script refuses such links too.
TEST_F(StatusDlgTest, ThePageLinksNoScriptOrFileAddressADeviceNames) {
  MakeProduct(u"T1X0", u"Qlnk_SUPPORT=1;");
  Fs().GetStringFeature(SkPath({u"web-link-support"})).SetValue(CXString(u"javascript:alert(document.cookie)"));
  Fs().GetOptionFeature(SkPath({u"web-link-support-branding"}))
      .SetValue(ValueId(SkF(u"web-link-support-branding"), CXString(u"glinter-smart")), true, false);
  ListOfValuesRef o = Fs().GetListOfValues(SkPath({u"alert-status-col"}));
  while (o.GetNumItems() > 0) o.DeleteItem(0u);
  for (const char16_t* pszUri : {u"javascript:alert(1)", u"file:///etc/passwd", u"http://192.0.2.10/help/jam"}) {
    ListOfFeaturesRef oItem = o.CreateListOfFeatures();
    oItem.GetOptionFeature(SkF(u"alert-severity-level")).SetValue(ValueId(SkF(u"alert-severity-level"), CXString(u"warning")), true, false);
    oItem.GetStringFeature(SkF(u"alert-text-brief")).SetValue(CXString(u"Paper jam"));
    oItem.GetStringFeature(SkF(u"alert-uri")).SetValue(CXString(pszUri));
  }
  auto apo = Page();
  // The button itself stays, because the branding asks for it; only its address is emptied.
  EXPECT_EQ(std::u16string(Value(*apo, u"<<ODQ_TROUBLESHOOTINGBTN>>").GetLpcwstr()), u"true");
  EXPECT_EQ(std::u16string(Value(*apo, u"<<ODQ_TROUBLESHOOTINGBTNURL>>").GetLpcwstr()), u"");
  apo->RefreshTab();
  if (!ChromiumInstalled()) ORDAN_PEER_MISSING("chromium");
  std::string strDom = ChromiumDom(apo->PagePath());
  ASSERT_NE(strDom.find("data-ready=\"true\""), std::string::npos) << strDom.substr(0, 400);
  EXPECT_EQ(Occurrences(strDom, "class=\"alert\""), 3u);
  // The whole list is compared, so the one web address must be the only link in the page. All
  // three alerts still show.
  EXPECT_EQ(Hrefs(strDom), std::vector<std::string>{"http://192.0.2.10/help/jam"});
  // The script's own check: links planted in the page's values.
  ASSERT_TRUE(apo->SetAlertVariables());
  // Browsers ignore a blank in front of an address and the case of its scheme, so both planted
  // forms would work as links if the script compared only the plain lower case start.
  apo->SetJSVariable(CXString(u"<<ODQ_ALERT1URL>>"), CXString(u" javascript:alert(1)"));
  apo->SetJSVariable(CXString(u"<<ODQ_ALERT2URL>>"), CXString(u"FILE:///etc/passwd"));
  // Writes the table as it stands. RefreshTab would run the alert pass again and overwrite the two
  // planted addresses.
  ASSERT_TRUE(apo->CreateHTMLStatusPage());
  strDom = ChromiumDom(apo->PagePath());
  ASSERT_NE(strDom.find("data-ready=\"true\""), std::string::npos);
  EXPECT_EQ(Occurrences(strDom, "class=\"alert\""), 3u);
  EXPECT_EQ(Hrefs(strDom), std::vector<std::string>{"http://192.0.2.10/help/jam"});
  // Without the data service the product's help file stays a link.
  MakeProduct(u"T1X0", u"QLOOK=StatusHelp;");
  auto apoHelp = Page();
  const CXString kcsHelp = apoHelp->m_strHelpFolder + u"\\" + TextResourceLoader::GetCurrentLanguage() + u"\\jam.htm";
  std::filesystem::create_directories(std::filesystem::path(plat::ToHostPath(kcsHelp.GetLpcwstr())).parent_path());
  std::ofstream(plat::ToHostPath(kcsHelp.GetLpcwstr())) << "<html></html>";
  // Item 2 is the third alert. Its web address is replaced by a plain topic; the other two hold no
  // usable topic, so a single link to the help file is expected.
  o.GetListOfFeatures(2u).GetStringFeature(SkF(u"alert-uri")).SetValue(CXString(u"jam"));
  apoHelp->RefreshTab();
  EXPECT_EQ(Hrefs(ChromiumDom(apoHelp->PagePath())), std::vector<std::string>{Narrow(kcsHelp)});
}

// A device's address becomes a link only as a web address (with the data
// service) or as a plain topic of the help folder (without); the troubleshooting
// button opens only a web address; the page's script refuses other schemes too.
TEST_F(StatusDlgTest, OnlyWebAddressesAndPlainHelpTopicsFromTheDeviceBecomeLinks) {
  auto setAlert = [this](const char16_t* pszUri) { SetLinkedAlert(pszUri); };
  struct Case {
    const char16_t* pszUri;
    bool fLinked;
  };
  MakeProduct(u"T1X0", u"Qlnk_SUPPORT=1;");
  const Case kWeb[] = {{u"javascript:alert(document.cookie)", false}, {u" javascript:alert(1)", false},
                       {u"file:///etc/passwd", false},                {u"data:text/html,<b>x</b>", false},
                       {u"C:\\Windows\\win.ini", false},               {u"HTTPS://192.0.2.10/help", true},
                       {u"http://192.0.2.10/help", true}};
  for (const Case& k : kWeb) {
    SCOPED_TRACE(Narrow(CXString(k.pszUri)));
    auto apo = Page();
    setAlert(k.pszUri);
    ASSERT_TRUE(apo->SetAlertVariables());
    EXPECT_EQ(Value(*apo, u"<<ODQ_ALERT1URL>>").IsEmpty(), !k.fLinked);
    EXPECT_EQ(Value(*apo, u"<<ODQ_ALERT1URLTEXT>>").IsEmpty(), !k.fLinked);
    // Refusing the address must not cost the alert: its title stays in the table.
    EXPECT_EQ(std::u16string(Value(*apo, u"<<ODQ_ALERT1TITLE>>").GetLpcwstr()), u"Toner low");  // the alert still shows
  }
  // Without the data service a topic names one page of the help folder.
  MakeProduct(u"T1X0", u"QLOOK=StatusHelp;");
  {
    auto apo = Page();
    const CXString kcsFolder = apo->m_strHelpFolder + u"\\" + TextResourceLoader::GetCurrentLanguage();
    // A page of the language folder, and one beside it that only a path reaches.
    for (const CXString& kcs : {kcsFolder + u"\\tonerlow.htm", apo->m_strHelpFolder + u"\\secret.htm",
                                kcsFolder + u"\\sub\\secret.htm"}) {
      const std::filesystem::path ko = plat::ToHostPath(kcs.GetLpcwstr());
      std::filesystem::create_directories(ko.parent_path());
      std::ofstream(ko) << "<html></html>";
    }
    // The first four refused topics lead to files that exist, "sub/../tonerlow" even to the
    // permitted page itself. So a topic is refused for its separators or its colon, not because
    // nothing is found.
    const Case kTopics[] = {{u"tonerlow", true},     {u"..\\secret", false},      {u"sub\\secret", false},
                            {u"sub/secret", false},  {u"sub/../tonerlow", false}, {u"C:tonerlow", false}};
    for (const Case& k : kTopics) {
      SCOPED_TRACE(Narrow(CXString(k.pszUri)));
      setAlert(k.pszUri);
      ASSERT_TRUE(apo->SetAlertVariables());
      EXPECT_EQ(Value(*apo, u"<<ODQ_ALERT1URL>>").IsEmpty(), !k.fLinked);
    }
  }
  // The troubleshooting button: only a web address of the device.
  for (const auto& [pszLink, pszUrl] : {std::pair{u"javascript:alert(1)", u""}, std::pair{u"file:///C:/x.htm", u""},
                                        std::pair{u"https://device/help", u"https://device/help"}}) {
    MakeProduct(u"T1X0", u"");
    // The link is set in the model before the page is made, since the button's address is worked
    // out at construction.
    Fs().GetStringFeature(SkPath({u"web-link-support"})).SetValue(CXString(pszLink));
    Fs().GetOptionFeature(SkPath({u"web-link-support-branding"}))
        .SetValue(ValueId(SkF(u"web-link-support-branding"), CXString(u"glinter-smart")), true, false);
    auto apo = Page();
    EXPECT_EQ(std::u16string(Value(*apo, u"<<ODQ_TROUBLESHOOTINGBTNURL>>").GetLpcwstr()), pszUrl);
  }
  // The page in Chromium for a hostile device: no script or file link.
  MakeProduct(u"T1X0", u"Qlnk_SUPPORT=1;");
  Fs().GetStringFeature(SkPath({u"web-link-support"})).SetValue(CXString(u"javascript:alert(2)"));
  auto apo = Page();
  setAlert(u"javascript:alert(1)");
  apo->RefreshTab();
  if (!ChromiumInstalled()) ORDAN_PEER_MISSING("chromium");
  // The device now names script addresses for the alert and for the support link. The alert's
  // title must appear while neither scheme turns up in an href.
  const std::string kstrDom = ChromiumDom(apo->PagePath());
  EXPECT_NE(kstrDom.find("data-ready=\"true\""), std::string::npos);
  EXPECT_NE(kstrDom.find(">Toner low<"), std::string::npos);
  EXPECT_EQ(kstrDom.find("href=\"javascript:"), std::string::npos);
  EXPECT_EQ(kstrDom.find("href=\"file:"), std::string::npos);
}

// Follows the page through the tracker's own window: the page is made while the dialog is created,
// built when its tab is selected, and rebuilt on WM_APP_STATUS_CHANGED as long as the tracker
// counts as visible. The recorded addresses count the builds: one after selecting, two after the
// first change, still two when hidden.
TEST_F(StatusDlgTest, TheTrackerWindowMakesTheStatusPageAndRebuildsItOnEachStatusChangeWhileShown) {
  StatusDlg::Register();
  TrackerDlg oTracker;
  oTracker.m_strPrinterName = CXString(u"Office Printer");
  oTracker.m_strDeviceAddress = CXString(u"192.0.2.10");
  oTracker.m_pDataModelManager = m_apoModel.get();
  CreateDialogParamW(reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(nullptr)), MAKEINTRESOURCEW(519), nullptr,
                     &TrackerDlg::StaticDlgHandler, reinterpret_cast<LPARAM>(&oTracker));
  // The page already exists, so the maker can go. It is kept outside the tracker object and would
  // otherwise make pages for the trackers of later tests.
  TrackerDlg::SetPageMaker(1, nullptr);
  ASSERT_NE(oTracker.m_hWnd, nullptr);
  // Null when no page of kind 1 was made and also when it is of another type, so the assertion
  // below covers both.
  auto* pPage = dynamic_cast<StatusDlg*>(oTracker.m_tabsByKind.count(1) != 0 ? oTracker.m_tabsByKind.at(1).get() : nullptr);
  ASSERT_NE(pPage, nullptr);
  EXPECT_EQ(pPage->GetTabTitle().Compare(SkText(1263).GetLpcwstr()), 0);
  EXPECT_EQ(pPage->GetHelpTopic().Compare(u"db_status_device"), 0);
  m_oBrowser.vAddresses.clear();
  oTracker.m_bVisible = true;
  SendMessageW(oTracker.m_hTabCtrl, TCM_SETCURSEL, 0, 0);
  oTracker.SelectTab(0);
  ASSERT_EQ(m_oBrowser.vAddresses.size(), 1u);
  SetAlerts({{u"critical", u"Jam", u"Open door A"}});
  // Sent, not posted, so the rebuild has happened when the call returns.
  SendMessageW(oTracker.m_hWnd, WM_APP_STATUS_CHANGED, 0, 0);
  EXPECT_EQ(m_oBrowser.vAddresses.size(), 2u);
  EXPECT_NE(PageFile(*pPage).find("var alert1Title = \"Jam\";"), std::string::npos);
  // Hidden, a status change builds nothing.
  oTracker.m_bVisible = false;
  SendMessageW(oTracker.m_hWnd, WM_APP_STATUS_CHANGED, 0, 0);
  EXPECT_EQ(m_oBrowser.vAddresses.size(), 2u);
  // Both maps share ownership of the pages, so both have to be emptied for a page to end. That
  // must happen while its parent window and the model still exist.
  oTracker.m_tabsByIndex.clear();
  oTracker.m_tabsByKind.clear();
  DestroyWindow(oTracker.m_hWnd);
  oTracker.m_pDataModelManager = nullptr;  // the test's
}

// The template alone, its placeholders set as a table: how the page lists a
// tray without size and colour and an alert with a link but no description.
TEST(StatusPageTemplateTest, TraysWithoutSizeOrColourAndLinkedAlertsWithoutDescription) {
  if (!ChromiumInstalled()) ORDAN_PEER_MISSING("chromium");
  HMODULE hModule = reinterpret_cast<HMODULE>(plat::GetModuleOfAddress(nullptr));
  HRSRC hInfo = FindResourceW(hModule, MAKEINTRESOURCEW(573), MAKEINTRESOURCEW(23));
  ASSERT_NE(hInfo, nullptr);
  // Resource data carries no terminating zero, so the length has to come from SizeofResource.
  const std::string kstrTemplate(static_cast<const char*>(LockResource(LoadResource(hModule, hInfo))), SizeofResource(hModule, hInfo));
  std::u16string strText;
  for (unsigned char c : kstrTemplate.substr(3)) strText += static_cast<char16_t>(c);  // ASCII after the mark
  statuspage::PageVariables v;
  const std::pair<const char16_t*, const char16_t*> kaValues[] = {
      {u"<<ODQ_PAPERTRAYCOUNT>>", u"2"},       {u"<<ODQ_PAPERTRAY1NAME>>", u"Tray 1"}, {u"<<ODQ_PAPERTRAY1LVL>>", u"50%"},
      {u"<<ODQ_PAPERTRAY1SIZE>>", u""},        {u"<<ODQ_PAPERTRAY1COLOR>>", u""},      {u"<<ODQ_PAPERTRAY1TYPE>>", u"Plain"},
      {u"<<ODQ_PAPERTRAY2NAME>>", u"Tray 2"}, {u"<<ODQ_PAPERTRAY2LVL>>", u"Full"},    {u"<<ODQ_PAPERTRAY2SIZE>>", u"A4"},
      {u"<<ODQ_PAPERTRAY2COLOR>>", u"White"}, {u"<<ODQ_PAPERTRAY2TYPE>>", u"Bond"},   {u"<<ODQ_ALERTCOUNT>>", u"4"},
      {u"<<ODQ_ALERT1TITLE>>", u"Linked"},     {u"<<ODQ_ALERT1DESCRIPTION>>", u""},    {u"<<ODQ_ALERT1URL>>", u"http://192.0.2.10/h"},
      {u"<<ODQ_ALERT1URLTEXT>>", u"Help"},     {u"<<ODQ_ALERT1IMG>>", u""},            {u"<<ODQ_ALERT2TITLE>>", u"Both"},
      {u"<<ODQ_ALERT2DESCRIPTION>>", u"Text"}, {u"<<ODQ_ALERT2URL>>", u"http://192.0.2.10/i"},
      {u"<<ODQ_ALERT2URLTEXT>>", u"More"},     {u"<<ODQ_ALERT2IMG>>", u""},            {u"<<ODQ_TONERCOUNT>>", u"0"},
      // Addresses the monitor never passes on: the script itself refuses them.
      {u"<<ODQ_ALERT3TITLE>>", u"Script"},     {u"<<ODQ_ALERT3DESCRIPTION>>", u""},    {u"<<ODQ_ALERT3URL>>", u"javascript:alert(3)"},
      {u"<<ODQ_ALERT3URLTEXT>>", u"Run"},      {u"<<ODQ_ALERT3IMG>>", u""},            {u"<<ODQ_ALERT4TITLE>>", u"File"},
      {u"<<ODQ_ALERT4DESCRIPTION>>", u""},     {u"<<ODQ_ALERT4URL>>", u"file:///etc/passwd"},
      {u"<<ODQ_ALERT4URLTEXT>>", u"Open"},     {u"<<ODQ_ALERT4IMG>>", u""}};
  // Fills a table of the same type the status page uses, with its escaping, but without a page, a
  // model or a product behind it.
  for (const auto& kr : kaValues) statuspage::SetJSVariable(v, CXString(kr.first), CXString(kr.second));
  // The mark cut off above is put back in front, so the file begins like the one the monitor
  // writes.
  const std::u16string kstrPage = u"\uFEFF" + statuspage::ReplacePlaceholders(strText, v);
  // A name of this process's own: test runs of other trees share the folder.
  const std::filesystem::path koFile =
      std::filesystem::temp_directory_path() / ("trackwell-template-test-" + std::to_string(::getpid()) + ".htm");
  {
    std::ofstream oOut(koFile, std::ios::binary);
    oOut << Narrow(CXString(kstrPage.c_str()));
  }
  std::string strDom = plat::webpage::HeadlessDom("file://" + koFile.string());
  // HeadlessDom has returned the finished DOM, so the file is no longer needed; removing it before
  // the checks leaves nothing behind if one fails.
  std::filesystem::remove(koFile);
  // Empty parts vanish together with their commas: size and colour are empty for tray 1, which
  // leaves "50%, Plain". Tray 2 has all of them and shows the full order.
  EXPECT_NE(strDom.find("data-line=\"Tray 1: 50%, Plain\""), std::string::npos) << strDom.substr(0, 300);
  EXPECT_NE(strDom.find("data-line=\"Tray 2: Full, A4, White, Bond\""), std::string::npos);
  EXPECT_NE(strDom.find("<span class=\"alertTitle\">Linked</span><a class=\"alertLink\" href=\"http://192.0.2.10/h\" target=\"_blank\">Help</a>"),
            std::string::npos);
  EXPECT_NE(strDom.find("<span class=\"alertDescription\">Text</span><br><a class=\"alertLink\""), std::string::npos);
  EXPECT_EQ(Occurrences(strDom, "class=\"alertIcon\""), 0u);  // no image, no icon
  EXPECT_NE(strDom.find("<span class=\"alertTitle\">Script</span>"), std::string::npos);
  EXPECT_NE(strDom.find("<span class=\"alertTitle\">File</span>"), std::string::npos);
  EXPECT_EQ(strDom.find("href=\"javascript:"), std::string::npos);
  EXPECT_EQ(strDom.find("href=\"file:"), std::string::npos);
  // Four alerts carry an address and a link text, but only the two web addresses become links; the
  // titles of the other two still appear.
  EXPECT_EQ(Occurrences(strDom, "class=\"alertLink\""), 2u);
}

// The header's edges are the status area's below it, left to right and
// right to left, at any width, and its columns fill it.
TEST(StatusPageTemplateTest, TheHeaderLinesUpWithTheStatusArea) {
  if (!ChromiumInstalled()) ORDAN_PEER_MISSING("chromium");
  HMODULE hModule = reinterpret_cast<HMODULE>(plat::GetModuleOfAddress(nullptr));
  // The colour in which both boxes draw their edges; the search below compares it exactly, so a
  // change of the template's colour has to be made here too.
  constexpr COLORREF kcrEdge = RGB(0xB8, 0xC4, 0xD4);
  for (UINT uId : {573u, 5110u})
    for (int cx : {497, 640}) {
      SCOPED_TRACE(testing::Message() << "page " << uId << " at " << cx << " pixels");
      HRSRC hInfo = FindResourceW(hModule, MAKEINTRESOURCEW(uId), MAKEINTRESOURCEW(23));
      ASSERT_NE(hInfo, nullptr);
      const std::string kstrPage(static_cast<const char*>(LockResource(LoadResource(hModule, hInfo))),
                                 SizeofResource(hModule, hInfo));
      // The template is shown with its placeholders unreplaced, since the position of the edges
      // does not depend on device data.
      const plat::webpage::ShownPage koShown = plat::webpage::ShowAsBrowser(u"C:\\status.htm", kstrPage, cx, 430);
      ASSERT_NE(koShown.spPicture, nullptr);
      // The outermost edge pixels of a row in the header (y 50) and of one in the status area (y 200).
      const auto kfnEdges = [&](int y) {
        // Keeps the first and the last edge pixel of the row. Without any it stays at -1 and -1,
        // which fails the comparison with 20 below.
        std::pair<int, int> o{-1, -1};
        for (int x = 0; x < cx; ++x)
          if (koShown.spPicture->GetPixel(x, y) == kcrEdge) {
            if (o.first < 0) o.first = x;
            o.second = x;
          }
        return o;
      };
      const std::pair<int, int> koHeader = kfnEdges(50), koStatus = kfnEdges(200);
      // The status area leaves 20 pixels free on each side: at a width of 497 its edges are at 20
      // and 476, at 640 at 20 and 619.
      EXPECT_EQ(koStatus, std::make_pair(20, cx - 21));
      EXPECT_EQ(koHeader, koStatus);
      // The last column's edge is the header's own: no second line beside it.
      for (int d = 1; d <= 3; ++d) {
        EXPECT_NE(koShown.spPicture->GetPixel(koHeader.first + d, 50), kcrEdge) << d;
        EXPECT_NE(koShown.spPicture->GetPixel(koHeader.second - d, 50), kcrEdge) << d;
      }
    }
}

// A tray's line below the header wraps where it is wider than its list: cut
// at the edge, the picture lost its media type. The wrapped line pushes the
// status bar down by a line, for the left-to-right and the mirrored page.
TEST(StatusPageTemplateTest, ALongTrayLineWrapsInsteadOfBeingCut) {
  if (!ChromiumInstalled()) ORDAN_PEER_MISSING("chromium");
  HMODULE hModule = reinterpret_cast<HMODULE>(plat::GetModuleOfAddress(nullptr));
  // The status bar's fill colour, searched for exactly; the bar is the first thing below the lists
  // that shows how far they reach.
  constexpr COLORREF kcrBar = RGB(0x3A, 0x5A, 0x8C);
  constexpr int kcx = 497, kcy = 430;
  for (UINT uId : {573u, 5110u}) {
    SCOPED_TRACE(testing::Message() << "page " << uId);
    HRSRC hInfo = FindResourceW(hModule, MAKEINTRESOURCEW(uId), MAKEINTRESOURCEW(23));
    ASSERT_NE(hInfo, nullptr);
    const std::string kstrTemplate(static_cast<const char*>(LockResource(LoadResource(hModule, hInfo))),
                                   SizeofResource(hModule, hInfo));
    std::u16string strText;
    for (unsigned char c : kstrTemplate.substr(3)) strText += static_cast<char16_t>(c);  // ASCII after the mark
    // The status bar's top row at the page's middle, for a tray of this media type.
    const auto kfnBarTop = [&](const char16_t* pszType) {
      statuspage::PageVariables v;
      const std::pair<const char16_t*, const char16_t*> kaValues[] = {
          {u"<<ODQ_PAPERTRAYCOUNT>>", u"1"},        {u"<<ODQ_PAPERTRAY1NAME>>", u"Tray 1 (Bypass)"},
          {u"<<ODQ_PAPERTRAY1LVL>>", u"Paper present"}, {u"<<ODQ_PAPERTRAY1SIZE>>", u"210 x 297 mm"},
          {u"<<ODQ_PAPERTRAY1COLOR>>", u""},        {u"<<ODQ_PAPERTRAY1TYPE>>", pszType},
          {u"<<ODQ_TONERCOUNT>>", u"0"},            {u"<<ODQ_ALERTCOUNT>>", u"0"}};
      for (const auto& kr : kaValues) statuspage::SetJSVariable(v, CXString(kr.first), CXString(kr.second));
      const std::string kstrPage = Narrow(CXString((u"\uFEFF" + statuspage::ReplacePlaceholders(strText, v)).c_str()));
      const plat::webpage::ShownPage koShown = plat::webpage::ShowAsBrowser(u"C:\\status.htm", kstrPage, kcx, kcy);
      // -1 stands for a picture that was not made and, further down, for a bar that was not found.
      // The assertions below reject it for either text.
      if (koShown.spPicture == nullptr) return -1;
      for (int y = 0; y < kcy; ++y)
        if (koShown.spPicture->GetPixel(kcx / 2, y) == kcrBar) return y;
      return -1;
    };
    const int kyShort = kfnBarTop(u"Plain");
    const int kyLong = kfnBarTop(u"Plain Paper of the heavyweight recycled kind, for the annual report's covers");
    ASSERT_GT(kyShort, 0);
    // Had the long line been cut, both bars would start on the same row. At least 13 pixels more
    // means that another line of text was laid out.
    EXPECT_GE(kyLong, kyShort + 13);
  }
}

TEST(StatusDlgPicturesTest, TheMonitorCarriesThePagesOwnPicturesAsGifs) {
  HMODULE hModule = reinterpret_cast<HMODULE>(plat::GetModuleOfAddress(nullptr));
  for (const char16_t* psz : {u"IDG_MACHINE_STATUSBAR_GIF", u"IDG_TROUBLESHOOTINGBTN_PRESSED_BMP",
                              u"IDG_TROUBLESHOOTINGBTN_RELEASED_BMP", u"MIMIC.GIF"}) {
    HRSRC hInfo = FindResourceW(hModule, psz, u"GIFS");
    ASSERT_NE(hInfo, nullptr) << Narrow(CXString(psz));
    // The size is checked before the six bytes are read. Two of the names end in _BMP, yet their
    // data must begin as a GIF too.
    const auto* kpb = static_cast<const char*>(LockResource(LoadResource(hModule, hInfo)));
    ASSERT_GE(SizeofResource(hModule, hInfo), 6u);
    EXPECT_EQ(std::string(kpb, 6), "GIF89a");
  }
  for (UINT uId : {573u, 5110u}) EXPECT_NE(FindResourceW(hModule, MAKEINTRESOURCEW(uId), MAKEINTRESOURCEW(23)), nullptr);
  // The supply and alert pictures are panelkit's, by the names the page uses.
  HMODULE hPanelkit = reinterpret_cast<HMODULE>(
      plat::GetModuleOfAddress(reinterpret_cast<const void*>(&UITraySorter::getSortPosition)));
  for (const char16_t* psz : {u"READY.gif", u"WARN.gif", u"ERROR.gif", u"CyanEmpty.GIF", u"White100.GIF", u"BlackUnknown.GIF",
                              u"Tray1_Empty.GIF", u"Tray10_Unknown.GIF"}) {
    HRSRC hInfo = FindResourceW(hPanelkit, psz, u"GIFS");
    ASSERT_NE(hInfo, nullptr) << Narrow(CXString(psz));
    EXPECT_EQ(std::string(static_cast<const char*>(LockResource(LoadResource(hPanelkit, hInfo))), 6), "GIF89a");
  }
}

// The reply must be well-formed and have GetPrinterElementsResponse as its root; otherwise link
// and fallback both stay empty. Within it the elements may be nested or directly below the root.
// An empty response still gives a fallback, only without a model, and three words of the model are
// used at most.
TEST(StatusDlgSupportTest, TheSupportLinkReplyGivesLinkModelAndFallback) {
  struct Case {
    const char* pszBody;
    const char16_t* pszLink;
    const char16_t* pszFallback;
  };
  const Case kCases[] = {
      {"<GetPrinterElementsResponse><e><web-link-support>http://device/support</web-link-support>"
       "<printer-make-and-model>Ordan Deskline 4550ABC</printer-make-and-model></e></GetPrinterElementsResponse>",
       u"http://device/support", u"https://support.example/go/ma/go.asp?Model=Ordan%20Deskline%204550ABC&loc=en-US"},
      {"<GetPrinterElementsResponse><printer-make-and-model>Ordan Deskline Pro 4550 XL</printer-make-and-model>"
       "</GetPrinterElementsResponse>",
       u"", u"https://support.example/go/ma/go.asp?Model=Ordan%20Deskline%20Pro&loc=en-US"},
      {"<GetPrinterElementsResponse/>", u"", u"https://support.example/go/ma/go.asp?loc=en-US"},
      {"<Other><web-link-support>x</web-link-support></Other>", u"", u""},
      {"<GetPrinterElementsResponse><unclosed>", u"", u""},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszBody);
    CXString csLink, csFallback;
    StatusDlg::ParseSupportLink(k.pszBody, CXString(u"https://support.example"), CXString(u"en-US"), csLink, csFallback);
    EXPECT_EQ(std::u16string(csLink.GetLpcwstr()), k.pszLink);
    EXPECT_EQ(std::u16string(csFallback.GetLpcwstr()), k.pszFallback);
  }
  // Without a support site setting nothing is offered.
  CXString csLink, csFallback;
  // Uses the first case again, the one with link and model, so the missing support site is the
  // only difference.
  StatusDlg::ParseSupportLink(kCases[0].pszBody, CXString(), CXString(u"en-US"), csLink, csFallback);
  EXPECT_TRUE(csFallback.IsEmpty());
}

// The maker's name is dropped from the front, even when it comes twice. In a word with digits only
// the digits stay, so 4550ABC becomes 4550 and X9Z becomes 9. Words without digits are kept, and a
// model of a single word stays whole.
TEST(StatusDlgSupportTest, TheModelOfTheDevicesElementsDropsMakerAndSuffixLetters) {
  struct Case {
    const char* pszModel;
    const char16_t* pszExpected;
  };
  const Case kCases[] = {{"Ordan Deskline 4550ABC", u"Deskline 4550"},
                         {"Ordan Deskline Pro 4550", u"Deskline Pro 4550"},
                         {"Deskline", u"Deskline"},
                         {"Ordan Ordan Deskline X9Z", u"Deskline 9"}};
  for (const Case& k : kCases) {
    const std::string kstrBody = std::string("<GetPrinterElementsResponse><printer-make-and-model>") + k.pszModel +
                                 "</printer-make-and-model></GetPrinterElementsResponse>";
    EXPECT_EQ(std::u16string(StatusDlg::GetModelFromPrinterElements(kstrBody).GetLpcwstr()), k.pszExpected) << k.pszModel;
  }
  // The element is there, but not inside the expected response, so no model is taken.
  EXPECT_TRUE(StatusDlg::GetModelFromPrinterElements("<printer-make-and-model>A B</printer-make-and-model>").IsEmpty());
}

// The host begins after the two slashes and keeps its case and port; the path loses its leading
// slash and keeps the query. Without a scheme there is no host and the whole text is the path.
TEST(StatusDlgSupportTest, AnAddressSplitsIntoHostAndPathWhateverTheSchemesCase) {
  struct Case {
    const char16_t* pszAddress;
    const char16_t* pszHost;
    const char16_t* pszPath;
  };
  const Case kCases[] = {{u"HTTP://Host/a/b", u"Host", u"a/b"},
                         {u"http://host/a/b", u"host", u"a/b"},
                         {u"https://host:8443/x?y=1", u"host:8443", u"x?y=1"},
                         {u"host", u"", u"host"}};
  for (const Case& k : kCases) {
    CXString csHost, csPath;
    StatusDlg::SplitURL(CXString(k.pszAddress), csHost, csPath);
    EXPECT_EQ(std::u16string(csHost.GetLpcwstr()), k.pszHost);
    EXPECT_EQ(std::u16string(csPath.GetLpcwstr()), k.pszPath);
  }
}

// The program's browser shows the page as a browser does: its script runs,
// so the tab shows the device's lines, supplies and alerts, pictures too.
TEST_F(StatusDlgTest, TheStatusTabShowsThePageItsScriptBuilds) {
  if (!ChromiumInstalled()) ORDAN_PEER_MISSING("chromium");
  // Takes the place of the recording browser from SetUp. It has to come before Page, because the
  // browser is made together with the page.
  UseHostedWebBrowser();
  SendMessageW(m_oTracker.m_hTabCtrl, TCM_SETCURSEL, 0, 0);
  Fs().GetStringFeature(SkPath({u"printer-location"})).SetValue(CXString(u"Second floor, copy room"));
  SetAlerts({{u"warning", u"Toner low", u"Replace the black cartridge soon."}});
  SetColorants({{u"black", 20}, {u"cyan", 60}});
  SetTrays({{u"tray-1", 50, u"ready"}, {u"tray-2", 100, u"ready"}});
  // The tab control's children before the page exists. The browser's window has no name to look
  // for, so it is found as the new child that is neither of the two buttons.
  std::vector<HWND> vBefore;
  for (HWND h = GetWindow(m_oTracker.m_hTabCtrl, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) vBefore.push_back(h);
  std::shared_ptr<StatusDlg> apo = Page();
  // The tracker must know the page under the index of its tab, so that a change of the window's
  // size reaches it.
  m_oTracker.m_tabsByIndex[0] = apo;
  ShowWindow(m_oTracker.m_hWnd, SW_SHOW);
  apo->ShowTab();
  HWND hBrowser = nullptr;
  for (HWND h = GetWindow(m_oTracker.m_hTabCtrl, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT))
    if (std::find(vBefore.begin(), vBefore.end(), h) == vBefore.end() && h != apo->m_hSupportButton &&
        h != apo->m_hSystemLinkButton)
      hBrowser = h;
  ASSERT_NE(nullptr, hBrowser);
  // Widened by the user, the tracker's tab control and the page follow the window.
  SetWindowPos(m_oTracker.m_hWnd, nullptr, 0, 0, 700, 480, SWP_NOZORDER | SWP_NOMOVE);
  RECT rcTracker{}, rcTab{}, rcBrowser{};
  GetClientRect(m_oTracker.m_hWnd, &rcTracker);
  GetClientRect(m_oTracker.m_hTabCtrl, &rcTab);
  GetClientRect(hBrowser, &rcBrowser);
  // The tab control reaches two pixels beyond the tracker's client area on the right, and the
  // browser fills the tab control to the same edge.
  EXPECT_EQ(rcTab.right, rcTracker.right + 2);
  EXPECT_EQ(rcBrowser.right, rcTab.right);
  const std::u16string kstrShown = plat::webbrowser::ShownPageText(hBrowser);
  // The header's lines are labelled, the supplies' columns headed, and each
  // toner's and tray's level is there to read, not only in a pop-up.
  for (const char16_t* psz : {u"Office Printer", u"192.0.2.10", u"Second floor, copy room", u"Device status", u"Toner low",
                              u"Replace the black cartridge soon.", u"Device Name: Office Printer", u"IP Address: 192.0.2.10",
                              u"Location: Second floor, copy room", u"Toner", u"Paper trays", u"Cyan: 60%",
                              u"Tray 1: 50%", u"Tray 2: Full"})
    EXPECT_NE(kstrShown.find(psz), std::u16string::npos) << Narrow(CXString(psz)) << " in " << Narrow(CXString(kstrShown.c_str()));
  // Drawn by the browser: the toner and tray pictures are coloured, not the white of a text-only page.
  EXPECT_TRUE(plat::SaveWindowTreePng(m_oTracker.m_hWnd, "TrackwellStatusTab.png"));  // kept beside the tests
  const std::shared_ptr<GdiSurface> kspShot = GdiSurface::ReadPng("TrackwellStatusTab.png");
  ASSERT_NE(kspShot, nullptr);
  int cColoured = 0;
  for (int y = 0; y < kspShot->Height(); ++y)
    for (int x = 0; x < kspShot->Width(); ++x) {
      const COLORREF kcr = kspShot->GetPixel(x, y);
      const int kiR = GetRValue(kcr), kiG = GetGValue(kcr), kiB = GetBValue(kcr);
      // Greys and white have nearly equal channels, so a spread of more than 60 between the
      // largest and the smallest marks real colour.
      if (std::max({kiR, kiG, kiB}) - std::min({kiR, kiG, kiB}) > 60) ++cColoured;
    }
  EXPECT_GT(cColoured, 500);  // the status bar, toner and tray pictures
  // Laid out at the widened size: the top edge of the blue band over the
  // device's status runs on to the window's right part.
  POINT aptEdges[2] = {{30, 0}, {rcBrowser.right - 30, 0}};
  // The points lie at the browser's top, 30 pixels in from its left and right edges. The shot is
  // of the whole tracker window, so they are converted to its coordinates first.
  MapWindowPoints(hBrowser, m_oTracker.m_hWnd, aptEdges, 2);
  int yBand = -1;
  for (int y = aptEdges[0].y; y < kspShot->Height() && yBand < 0; ++y) {
    const COLORREF kcr = kspShot->GetPixel(aptEdges[0].x, y);
    // Blue must exceed red by more than 40 and red must be below 128, which skips pale
    // backgrounds. The loop ends at the first such row, the band's top edge.
    if (GetBValue(kcr) > GetRValue(kcr) + 40 && GetRValue(kcr) < 0x80) yBand = y;
  }
  ASSERT_GE(yBand, 0);
  // The same row must have the same colour near the right edge; a page still laid out for the old
  // width would show its background there.
  EXPECT_EQ(kspShot->GetPixel(aptEdges[1].x, yBand), kspShot->GetPixel(aptEdges[0].x, yBand));
  apo->HideTab();
}

TEST_F(StatusDlgTest, ProgramsBrowserShowsTheWrittenPageOnTheStatusTab) {
  UseHostedWebBrowser();
  plat::webbrowser::ClearNavigationLog();
  // Taken as a starting value, so the checks count only this test's browser whatever is alive
  // already.
  const int kcLive = plat::webbrowser::LiveBrowsers();
  std::vector<HWND> vBefore;
  for (HWND h = GetWindow(m_oTracker.m_hTabCtrl, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) vBefore.push_back(h);
  {
    auto apo = Page();
    // The browser exists from the page's construction, before the tab is shown for the first time.
    EXPECT_EQ(kcLive + 1, plat::webbrowser::LiveBrowsers());
    apo->ShowTab();
    const std::vector<std::u16string> kvLog = plat::webbrowser::NavigationLog();
    ASSERT_EQ(1u, kvLog.size());
    EXPECT_EQ(std::u16string(apo->PagePath().GetLpcwstr()), kvLog[0]);
    EXPECT_NE(PageFile(*apo).find("Office Printer"), std::string::npos);
    // The browser's window is the tab control's, below the tab headers, and
    // shown with its tab only.
    HWND hBrowser = nullptr;
    for (HWND h = GetWindow(m_oTracker.m_hTabCtrl, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT))
      if (std::find(vBefore.begin(), vBefore.end(), h) == vBefore.end() && h != apo->m_hSupportButton &&
          h != apo->m_hSystemLinkButton)
        hBrowser = h;
    ASSERT_NE(nullptr, hBrowser);
    // Its own visibility (the tracker window itself is not shown here).
    auto shown = [](HWND h) { return (static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)) & WS_VISIBLE) != 0; };
    EXPECT_TRUE(shown(hBrowser));
    WCHAR szShown[520] = {};
    GetWindowTextW(hBrowser, szShown, 520);
    // The browser's window text is the address it shows, so it must equal the one in the
    // navigation log.
    EXPECT_EQ(std::u16string(apo->PagePath().GetLpcwstr()), std::u16string(szShown));
    RECT rcTab{}, rcBrowser{};
    GetWindowRect(m_oTracker.m_hTabCtrl, &rcTab);
    GetWindowRect(hBrowser, &rcBrowser);
    EXPECT_GT(rcBrowser.top, rcTab.top);
    EXPECT_GT(rcBrowser.right - rcBrowser.left, 0);
    apo->HideTab();
    // Hiding the tab hides the browser but keeps it; its end comes with the page, when the block
    // closes.
    EXPECT_FALSE(shown(hBrowser));
  }
  // The page has been destroyed by now, and its browser with it, so the count is back at its
  // starting value.
  EXPECT_EQ(kcLive, plat::webbrowser::LiveBrowsers());
}

}  // namespace
