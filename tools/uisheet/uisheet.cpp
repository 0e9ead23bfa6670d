// uisheet: opens the sample printer's sheets headless, as an application's
// "Printing Preferences" and "Properties" open them (DocumentPropertiesW
// with DM_IN_PROMPT, PrinterPropertiesW), saves each page and off-tab as a
// PNG picture, writes a job name and landscape through one page's container
// (which enables Apply) and ends with OK, or with Cancel when asked. With
// --refused-ok the job name is too long for the DEVMODE's private part: OK is
// refused (the sheet stays open with its message) and the sheet is then
// cancelled.
//
//   uisheet <output folder> [--cancel | --refused-ok | --office]
//
// With --office the sheets are the main job's office printer's, learned from
// its device as samplemodel --office learns it (the device answers at its
// address through ORDAN_DEVLINK_LOOPBACK_PEERS).
//
// The folder gets a platform root of its own ("root"), the pictures and
// "sheets.tsv", one line per picture: its file, what it shows and the
// rectangles (left, top, right, bottom in its pixels) of the molecules'
// windows on it; after a page's line, when the page has a container, a
// "molecules" line: its title and each top-level molecule's class with its
// needsToExist answer; then a line each for Apply before and after the write,
// for the sheets' answers, and for the job name and orientation the returned
// DEVMODE carries (its private settings' value, then dmOrientation); with
// --refused-ok a "refused-ok" line: whether the sheet stayed open after OK,
// the number of message boxes shown meanwhile and each one's text and
// caption.
// The last line of standard output is the folder.
#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <typeinfo>
#include <utility>
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesNameSpacesId.h"
#include "CXString.h"
#include "CoreDriverDevmode.h"
#include "DialogRobot.h"
#include "GdiSurface.h"
#include "Identity.h"
#include "MessageBoxPresenter.h"
#include "PersistentAttributes.h"
#include "PlatformPath.h"
#include "PlatformRoot.h"
#include "PlatformThreadCreation.h"
#include "PortMonitorBroker.h"
#include "PrintDriver.h"
#include "Registry.h"
#include "PropertySheets.h"
#include "SamplePrinterConfiguration.h"
#include "SamplePrinterDevice.h"
#include "SampleProductData.h"
#include "SampleMainPrinter.h"
#include "OfficePrinter.h"
#include "DevlinkPeers.h"
#include "SettingIdentifier.h"
#include "Spooler.h"
#include "SpoolerMonitors.h"
#include "UIMessageManager.h"
#include "UIMolecule.h"
#include "UITab.h"
#include "UITabManager.h"
#include "UiDesktop.h"
#include "XDevmode.h"
#include "ProgramArgs.h"

namespace fs = std::filesystem;

namespace {

constexpr char16_t kszPrinter[] = u"Ordan Sample 5000 Plus Sheets";
constexpr char16_t kszDriver[] = u"Ordan S5K Sheets";
constexpr WORD kcbPsCorePart = 724;
constexpr int32_t kiJobNameFeature = 78;  // job-name, a string the document printer supports
// kvnd-orientation: which orientations a subsequent rotation turns, a
// private setting only; the page's orientation is kvnd-ms-orientation, the
// DEVMODE's dmOrientation.
constexpr int32_t kiOrientationFeature = 948;
constexpr int32_t kiMsOrientationFeature = 3;

fs::path ProgramFolder() {
  std::error_code ec;
  const fs::path kSelf = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path() : kSelf.parent_path();
}

int Fail(const char* pszWhat) {
  std::fprintf(stderr, "uisheet: %s\n", pszWhat);
  return 1;
}

std::string Utf8(const std::u16string& krstr) {
  std::string str;
  for (char16_t c : krstr) str.push_back(c < 0x80 ? char(c) : '?');
  return str;
}

CXString PrinterDriverFolder() {
  char16_t szFolder[MAX_PATH] = {};
  DWORD cbNeeded = 0;
  if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(szFolder), sizeof(szFolder),
                                  &cbNeeded))
    return CXString();
  return CXString(szFolder);
}

// The UI plug-in, the workflow plug-in and the user-interface library it
// links, with their resources, where the driver's installation puts them.
bool InstallPluginModules(const CXString& krcsFolder) {
  const fs::path kTarget(plat::ToHostPath(krcsFolder.GetLpcwstr()));
  std::error_code ec;
  fs::create_directories(kTarget, ec);
  for (const char* pszModule : {"dlgplug.dll", "flowplug.dll", "libpanelkit.so"})
    for (const std::string& krName : {std::string(pszModule), std::string(pszModule) + ".rsrc"}) {
      fs::copy_file(ProgramFolder() / krName, kTarget / krName, fs::copy_options::overwrite_existing, ec);
      if (ec) return false;
    }
  return true;
}

// A driver over the PostScript core driver whose UI plug-in is dlgplug.
bool AddDriver(const CXString& krcsFolder) {
  const std::u16string kstrFolder = krcsFolder.GetLpcwstr();
  std::u16string strDriver = kszDriver, strPath = kstrFolder + u"\\pscript5.dll",
                 strData = kstrFolder + u"\\x" + sampleproduct::kszProductId + u"Q06Z.ppd",
                 strConfig = kstrFolder + u"\\ps5ui.dll", strMaker = u"Ordan", strFiles;
  for (const char16_t* pszFile : {u"libtoolbase.so", u"libhubmodel.so", u"dlgplug.dll", u"flowplug.dll",
                                  u"libpanelkit.so", u"textpack.cab"}) {
    strFiles += kstrFolder + u"\\" + pszFile;
    strFiles.push_back(u'\0');
  }
  strFiles.push_back(u'\0');
  DRIVER_INFO_6W oDriver{};
  oDriver.cVersion = 3;
  oDriver.pName = strDriver.data();
  oDriver.pDriverPath = strPath.data();
  oDriver.pDataFile = strData.data();
  oDriver.pConfigFile = strConfig.data();
  oDriver.pDependentFiles = strFiles.data();
  oDriver.pszMfgName = strMaker.data();
  return AddPrinterDriverW(nullptr, 6, reinterpret_cast<LPBYTE>(&oDriver));
}

HANDLE AddPrinter() {
  std::u16string strName = kszPrinter, strDriver = kszDriver, strPort = u"LPT1:";
  CoreDriverDevmode oDefault(CoreDriverKind::PostScript, kcbPsCorePart, WORD(XDevmode::kdwOemDevmodeSize));
  oDefault.Get()->dmPaperWidth = 2100;
  oDefault.Get()->dmPaperLength = 2970;
  XDevmode::ClearOemDevmode(reinterpret_cast<OEMDEV*>(oDefault.CorePart() + kcbPsCorePart));
  PRINTER_INFO_2W oPrinter{};
  oPrinter.pPrinterName = strName.data();
  oPrinter.pDriverName = strDriver.data();
  oPrinter.pPortName = strPort.data();
  oPrinter.pDevMode = oDefault.Get();
  HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&oPrinter));
  if (h == nullptr) return nullptr;
  const DWORD kdwWorkflow = 3;  // the universal workflow
  if (!sampleproduct::SetIdentity(h, u"postscript") ||
      SetPrinterDataExW(h, u"PrinterDriverData", u"XWorkflowDLL", REG_DWORD,
                        reinterpret_cast<LPBYTE>(const_cast<DWORD*>(&kdwWorkflow)), sizeof(kdwWorkflow)) != 0) {
    ClosePrinter(h);
    return nullptr;
  }
  PrintDriver::SetInstallationState(h, INSTALLSTATE_COMPLETED);
  return h;
}

std::string ClassName(const UIMolecule& kro) {
  int iStatus = 0;
  std::unique_ptr<char, void (*)(void*)> ap(abi::__cxa_demangle(typeid(kro).name(), nullptr, nullptr, &iStatus),
                                             std::free);
  return iStatus == 0 && ap ? std::string(ap.get()) : std::string(typeid(kro).name());
}

std::string RectText(const RECT& krc) {
  return std::to_string(krc.left) + "," + std::to_string(krc.top) + "," + std::to_string(krc.right) + "," +
         std::to_string(krc.bottom);
}

// The visible windows under the parent that start inside the area (both in screen
// pixels), as rectangles relative to the area; the windows skipped and
// what lies under them are left out.
std::vector<RECT> ChildRects(HWND hParent, const RECT& krcArea, const std::vector<HWND>& krvSkip) {
  struct Search {
    HWND hParent;
    const RECT* pArea;
    const std::vector<HWND>* pvSkip;
    std::vector<RECT> v;
  } o{hParent, &krcArea, &krvSkip, {}};
  EnumChildWindows(
      hParent,
      [](HWND h, LPARAM l) -> BOOL {
        auto* p = reinterpret_cast<Search*>(l);
        for (HWND hUp = h; hUp != nullptr && hUp != p->hParent; hUp = GetParent(hUp))
          if (!IsWindowVisible(hUp) || std::find(p->pvSkip->begin(), p->pvSkip->end(), hUp) != p->pvSkip->end())
            return TRUE;
        RECT rc{};
        GetWindowRect(h, &rc);
        const RECT& krc = *p->pArea;
        // A window that starts in the area is kept, cut to it.
        if (rc.left < krc.left || rc.top < krc.top || rc.left >= krc.right || rc.top >= krc.bottom ||
            rc.right <= rc.left || rc.bottom <= rc.top)
          return TRUE;
        p->v.push_back(RECT{rc.left - krc.left, rc.top - krc.top, std::min(rc.right, krc.right) - krc.left,
                            std::min(rc.bottom, krc.bottom) - krc.top});
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&o));
  return o.v;
}

// The part of a picture of the frame that shows the area.
bool SaveCrop(const GdiSurface& kroFrame, const RECT& krcFrame, const RECT& krcArea, const fs::path& krPath) {
  const int kcx = krcArea.right - krcArea.left, kcy = krcArea.bottom - krcArea.top;
  if (kcx <= 0 || kcy <= 0) return false;
  std::shared_ptr<GdiSurface> sp = GdiSurface::Create(kcx, kcy, false);
  if (!sp) return false;
  GdiSurface::Draw(*sp, 0, 0, kcx, kcy, kroFrame, krcArea.left - krcFrame.left, krcArea.top - krcFrame.top, kcx, kcy,
                   false, 0);
  return sp->WritePng(krPath.c_str());
}

class SheetRecorder {
 public:
  enum class End { Ok, Cancel, RefusedOk };
  SheetRecorder(const fs::path& krFolder, std::ofstream& rout, End eEnd)
      : m_folder(krFolder), m_out(rout), m_eEnd(eEnd) {}

  void Record(HWND hFrame, const char* pszSheet) {
    const std::vector<HWND> kvPages = plat::PropertySheetPages(hFrame);
    for (size_t i = 0; i < kvPages.size(); ++i) {
      SendMessageW(hFrame, PSM_SETCURSEL, static_cast<WPARAM>(i), 0);
      const HWND khPage = plat::PropertySheetPages(hFrame)[i];
      const std::string kstrName = std::string(pszSheet) + "-page-" + std::to_string(i) + ".png";
      m_robot.SaveAsPng(khPage, (m_folder / kstrName).string());
      RECT rcPage{};
      GetWindowRect(khPage, &rcPage);
      const std::string kstrTitle = Utf8(plat::PropertySheetPageTitle(hFrame, int(i)));
      Line(kstrName, "page " + kstrTitle, ChildRects(khPage, rcPage, {}));
      if (UITab* poTab = ShownTab(hFrame)) {
        m_out << "molecules\t" << kstrTitle;
        for (const std::unique_ptr<UIMolecule>& krp : poTab->getMolecules())
          if (krp) m_out << "\t" << ClassName(*krp) << ":" << krp->needsToExist();
        m_out << "\n";
      }
    }
    // The off-tabs lie on the frame: above the tab control, and below it
    // left of the buttons.
    const std::string kstrFrame = std::string(pszSheet) + "-frame.png";
    m_robot.SaveAsPng(hFrame, (m_folder / kstrFrame).string());
    std::shared_ptr<GdiSurface> spFrame = GdiSurface::ReadPng((m_folder / kstrFrame).c_str());
    RECT rcFrame{}, rcTab{}, rcOk{};
    GetWindowRect(hFrame, &rcFrame);
    const HWND khTab = GetDlgItem(hFrame, IDC_PROPSHEET_TABCONTROL);
    GetWindowRect(khTab, &rcTab);
    GetWindowRect(GetDlgItem(hFrame, IDOK), &rcOk);
    std::vector<HWND> vSkip{khTab};
    for (int id : {IDOK, IDCANCEL, IDC_PROPSHEET_APPLYNOW}) vSkip.push_back(GetDlgItem(hFrame, id));
    for (HWND h : kvPages) vSkip.push_back(h);
    const RECT krcTop{rcFrame.left, rcFrame.top, rcFrame.right, rcTab.top};
    const RECT krcBottom{rcFrame.left, rcTab.bottom, rcOk.left, rcFrame.bottom};
    for (const auto& [kpszWhere, krcArea] : {std::pair<const char*, RECT>{"top", krcTop}, {"bottom", krcBottom}}) {
      const std::vector<RECT> kv = ChildRects(hFrame, krcArea, vSkip);
      if (kv.empty() || !spFrame) continue;
      const std::string kstrName = std::string(pszSheet) + "-offtab-" + kpszWhere + ".png";
      if (SaveCrop(*spFrame, rcFrame, krcArea, m_folder / kstrName))
        Line(kstrName, std::string("offtab ") + kpszWhere, kv);
    }
    // A write through the container of the first page enables Apply (the
    // last may be an advanced page, which has no container).
    SendMessageW(hFrame, PSM_SETCURSEL, 0, 0);
    m_out << "apply-before\t" << (m_robot.IsEnabled(hFrame, IDC_PROPSHEET_APPLYNOW) ? 1 : 0) << "\n";
    // Too long a name for the DEVMODE's private part gets OK refused.
    const std::u16string kstrJobName = m_eEnd == End::RefusedOk ? std::u16string(40000, u'x') : u"uisheet";
    if (UITab* poTab = ShownTab(hFrame))
      poTab->updateStringValue(SettingIdentifier(static_cast<DataModelIds::tagFeatureEnum>(kiJobNameFeature)),
                               CXString(kstrJobName.c_str()), true);
    // A private orientation setting, and the page's orientation, which the
    // core driver keeps in the public part: landscape.
    if (UITab* poTab = ShownTab(hFrame)) {
      poTab->updateOptionValueByKeyword(
          SettingIdentifier(static_cast<DataModelIds::tagFeatureEnum>(kiOrientationFeature)),
          CXString(u"orientation-landscape"));
      poTab->updateOptionValueByKeyword(
          SettingIdentifier(static_cast<DataModelIds::tagFeatureEnum>(kiMsOrientationFeature)),
          CXString(u"ms-landscape"));
    }
    m_out << "apply-after\t" << (m_robot.IsEnabled(hFrame, IDC_PROPSHEET_APPLYNOW) ? 1 : 0) << "\n";
    if (m_eEnd == End::RefusedOk && std::string(pszSheet) == "document") {
      std::vector<std::pair<std::u16string, std::u16string>> vBoxes;
      plat::MessageBoxPresenter fnPrevious = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
        vBoxes.emplace_back(kr.strText, kr.strCaption);
        return plat::DefaultMessageBoxAnswer(kr.uType);
      });
      m_robot.Click(hFrame, IDOK);
      plat::SetMessageBoxPresenter(fnPrevious);
      // The count first: a box without a text still counts.
      m_out << "refused-ok\t" << (IsWindow(hFrame) && IsWindowVisible(hFrame) ? 1 : 0) << "\t" << vBoxes.size();
      for (const auto& [krstrText, krstrCaption] : vBoxes)
        m_out << "\t" << Utf8(krstrText) << "\t" << Utf8(krstrCaption);
      m_out << "\n";
      if (IsWindow(hFrame)) m_robot.Click(hFrame, IDCANCEL);
      return;
    }
    m_robot.Click(hFrame, m_eEnd == End::Cancel ? IDCANCEL : IDOK);
  }

  plat::DialogRobot& Robot() { return m_robot; }

 private:
  // The tab of the page shown, through the page's message manager (the
  // sheet's panelkit is this program's).
  static UITab* ShownTab(HWND hFrame) {
    const auto khPage = reinterpret_cast<HWND>(SendMessageW(hFrame, PSM_GETCURRENTPAGEHWND, 0, 0));
    auto* poManager = reinterpret_cast<UIMessageManager*>(GetWindowLongPtrW(khPage, GWLP_USERDATA));
    if (poManager == nullptr) return nullptr;
    for (UIMessageHandler* po : poManager->primaryHandlers())
      if (auto* poTabs = dynamic_cast<UITabManager*>(po))
        for (const std::unique_ptr<UITab>& krp : poTabs->getTabs())
          if (krp && krp->getWindow() == khPage) return krp.get();
    return nullptr;
  }

  void Line(const std::string& krstrFile, const std::string& krstrWhat, const std::vector<RECT>& krv) {
    m_out << krstrFile << "\t" << krstrWhat;
    for (const RECT& krc : krv) m_out << "\t" << RectText(krc);
    m_out << "\n";
  }

  fs::path m_folder;
  std::ofstream& m_out;
  End m_eEnd;
  plat::DialogRobot m_robot;
};

// The job name and the orientation value (0 when absent) of the DEVMODE's
// private settings.
std::pair<std::u16string, LONG> DevmodeSettings(DEVMODEW* pDm) {
  XDevmode oXDevmode;
  if (!oXDevmode.Initialize(pDm) || !oXDevmode.InitializeMapOnFirstUse()) return {};
  const AttributeBytesIndexedList& kroList =
      oXDevmode.GetAttributeBytesIndexedListRef(PersistentAttributes::GetDataModelDocPropNameSpaceId());
  bool fFound = false;
  const CXString kcs = kroList.GetStringValue(AttributeBytesFeatureId(kiJobNameFeature), &fFound);
  bool fOrientation = false;
  const LONG klOrientation = kroList.GetOptionValue(AttributeBytesFeatureId(kiOrientationFeature), &fOrientation);
  return {fFound ? std::u16string(kcs.GetLpcwstr()) : std::u16string(), fOrientation ? klOrientation : 0};
}

// The sample printer installed and configured by the administrator and by
// the user who opens the sheets; 0, or the program's failure status.
int InstallSamplePrinter(const CXString& kcsFolder, const plat::Identity& koUser, HANDLE& hPrinter) {
  if (!InstallPluginModules(kcsFolder)) return Fail("the plug-in modules cannot be installed in the driver folder");
  hPrinter = AddDriver(kcsFolder) ? AddPrinter() : nullptr;
  // The languages as the driver's set-up unpacks them: the sheets' messages
  // load their texts from there.
  if (hPrinter == nullptr || !sampleproduct::InstallPackage(hPrinter, fs::path(ORDAN_SAMPLE_PRODUCT_DATA)) ||
      !sampleproduct::InstallLanguages(hPrinter, ProgramFolder())) {
    if (hPrinter != nullptr) ClosePrinter(hPrinter);
    return Fail("the sample printer cannot be installed");
  }
  {
    SampleDocumentPrinterDevice oDocumentPrinter;
    if (!sampleproduct::ConfigurePrinterModel(hPrinter, &oDocumentPrinter)) {
      ClosePrinter(hPrinter);
      return Fail("the sample printer cannot be configured");
    }
  }
  plat::Identity::SetProcess(koUser);
  {
    // The model state the administrator stored is theirs: the user who
    // opens the sheets stores one too, or the sheets' model would know no
    // copies or job name.
    SampleDocumentPrinterDevice oDocumentPrinter;
    if (!sampleproduct::ConfigurePrinterModel(hPrinter, &oDocumentPrinter, false)) {
      ClosePrinter(hPrinter);
      return Fail("the sample printer's model cannot be stored for the user");
    }
  }
  return 0;
}

// The office printer installed with every plug-in and learned from its
// device by the user who opens the sheets; null when a step fails.
HANDLE InstallLearnedOfficePrinter(const CXString& krcsFolder, const fs::path& krFolder,
                                   const plat::Identity& kroUser) {
  if (!sampleproduct::InstallPluginModules(krcsFolder.GetLpcwstr(), ProgramFolder())) {
    Fail("the plug-in modules cannot be installed in the driver folder");
    return nullptr;
  }
  DevlinkPeers::LoadMappingsFromEnvironment();
  std::string strWhy;
  HANDLE hPrinter =
      officeprinter::InstallOfficePrinter(krcsFolder.GetLpcwstr(), ProgramFolder(), krFolder / "port.prn", strWhy);
  plat::Identity::SetProcess(kroUser);
  officeprinter::LearnedOptions oLearned;
  if (hPrinter != nullptr && !officeprinter::LearnOfficePrinter(hPrinter, fs::path(), oLearned, strWhy)) {
    ClosePrinter(hPrinter);
    hPrinter = nullptr;
  }
  if (hPrinter == nullptr) Fail(strWhy.c_str());
  return hPrinter;
}

int Run(const fs::path& krFolder, SheetRecorder::End eEnd, bool fOffice) {
  const fs::path kRoot = krFolder / "root";
  const fs::path kMark = kRoot / ".uisheet";
  std::error_code ec;
  if (fs::exists(kRoot, ec) && !fs::exists(kMark, ec)) return Fail("the output folder holds a \"root\" of another");
  fs::remove_all(kRoot, ec);
  fs::create_directories(kRoot, ec);
  if (ec || !std::ofstream(kMark).good()) return Fail("the platform root cannot be made");
  for (const auto& krEntry : fs::directory_iterator(krFolder, ec))
    if (krEntry.path().extension() == ".png") fs::remove(krEntry.path(), ec);
  plat::PlatformRoot::Set(kRoot.string());
  const plat::Identity koUser = plat::Identity::Current();
  plat::Identity::SetProcess(plat::Identity::Account(u"sample-admin", true));
  plat::PortMonitorBroker::Install();
  struct BrokerRemoval {
    ~BrokerRemoval() { plat::SetXcvMonitorHandler(plat::PortMonitorBroker::MonitorName(), nullptr); }
  } oBrokerRemoval;

  const CXString kcsFolder = PrinterDriverFolder();
  if (kcsFolder.IsEmpty()) return Fail("the spooler names no driver folder");
  std::u16string strName = fOffice ? officeprinter::kszPrinter : kszPrinter;
  HANDLE hPrinter = nullptr;
  if (fOffice) {
    hPrinter = InstallLearnedOfficePrinter(kcsFolder, krFolder, koUser);
    if (hPrinter == nullptr) return 1;
  } else if (const int kiFailed = InstallSamplePrinter(kcsFolder, koUser, hPrinter)) {
    return kiFailed;
  }


  std::ofstream out(krFolder / "sheets.tsv", std::ios::binary | std::ios::trunc);
  SheetRecorder oRecorder(krFolder, out, eEnd);
  const char* pszSheet = "document";
  oRecorder.Robot().OnDialogShown([&](HWND hFrame, UINT) { oRecorder.Record(hFrame, pszSheet); });
  const LONG klSize = DocumentPropertiesW(nullptr, hPrinter, strName.data(), nullptr, nullptr, 0);
  std::vector<BYTE> vDevmode(size_t(std::max<LONG>(klSize, 0)));
  auto* pDm = reinterpret_cast<DEVMODEW*>(vDevmode.data());
  const LONG klDocument =
      klSize > 0 ? DocumentPropertiesW(nullptr, hPrinter, strName.data(), pDm, nullptr, DM_IN_PROMPT | DM_OUT_BUFFER)
                 : -1;
  const DWORD kdwDocumentError = klDocument < 0 ? GetLastError() : 0;
  out << "document-answer\t" << klDocument << "\t" << kdwDocumentError << "\n";
  // What the caller got back: the job name written on the page, read from
  // the DEVMODE's private settings ("-" when it did not arrive).
  const std::pair<std::u16string, LONG> kSettings = klDocument > 0 ? DevmodeSettings(pDm) : std::pair<std::u16string, LONG>{};
  const std::string kstrJobName = Utf8(kSettings.first);
  out << "document-job-name\t" << (kstrJobName.empty() ? "-" : kstrJobName) << "\n";
  out << "document-orientation\t" << kSettings.second << "\t" << (klDocument > 0 ? pDm->dmOrientation : 0) << "\n";
  pszSheet = "printer";
  const BOOL kfPrinter = PrinterPropertiesW(nullptr, hPrinter);
  const DWORD kdwPrinterError = kfPrinter ? 0 : GetLastError();
  out << "printer-answer\t" << (kfPrinter ? 1 : 0) << "\t" << kdwPrinterError << "\n";
  out.close();
  ClosePrinter(hPrinter);
  std::printf("Printing Preferences: %s\n", klDocument == 1 ? "OK" : klDocument == 2 ? "Cancel" : "not shown");
  std::printf("Printer properties: %s\n", kfPrinter ? "shown" : "not shown");
  std::printf("%s\n", fs::absolute(krFolder).string().c_str());
  return klDocument > 0 ? 0 : 1;
}

const progargs::ProgramUsage kUsage{"uisheet", "opens the sample printer's property sheets headless and saves every page as a PNG",
                                       "OUTPUT FOLDER [--cancel | --refused-ok | --office]", "  --cancel      ends the sheets with Cancel instead of OK\n  --refused-ok  presses OK on a page that refuses it first\n  --office      the office printer's sheets, learned from its simulated device (build/bin/officedevice)",
                                       "build/bin/uisheet build/uisheet"};

int Main(int argc, char** argv) {
  const std::string kstrEnd = argc == 3 ? argv[2] : "";
  if (const int kiExit = progargs::HandleStandardArguments(kUsage, argc, argv); kiExit >= 0) return kiExit;
  if (const std::string kstrOption = progargs::UnknownOption(argc, argv, "--cancel --refused-ok --office");
      !kstrOption.empty())
    return progargs::WrongUsage(kUsage, "unknown option " + kstrOption);
  if (argc < 2 || argc > 3 ||
      (argc == 3 && kstrEnd != "--cancel" && kstrEnd != "--refused-ok" && kstrEnd != "--office") ||
      progargs::IsOption(argv[1]))
    return progargs::WrongUsage(kUsage, "an output folder and at most one of --cancel, --refused-ok, --office");
  std::error_code ec;
  fs::create_directories(argv[1], ec);
  if (ec) return Fail("the output folder cannot be made");
  return Run(fs::path(argv[1]), kstrEnd == "--cancel"       ? SheetRecorder::End::Cancel
                                : kstrEnd == "--refused-ok" ? SheetRecorder::End::RefusedOk
                                                            : SheetRecorder::End::Ok,
             kstrEnd == "--office");
}

}  // namespace

// The process ends as an application's does, through ExitProcess: the UI
// plug-in's thread, still releasing its workflow module after the sheets,
// must not unload it under the exit's destructors.
int main(int argc, char** argv) { ExitProcess(static_cast<UINT>(Main(argc, argv))); }
