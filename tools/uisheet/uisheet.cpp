// uisheet: opens the sheets of the sample printer with no device (its model
// the code-declared DevicelessSamplePrinter) headless, as an application's
// "Printing Preferences" and "Properties" open them (DocumentPropertiesW
// with DM_IN_PROMPT on a document's DEVMODE, the printer's with two-sided,
// landscape and 3 copies; PrinterPropertiesW), saves each page and off-tab as a
// PNG picture, writes a job name and landscape through one page's container
// (which enables Apply) and ends with OK, or with Cancel when asked. With
// --refused-ok the job name is too long for the DEVMODE's private part: OK is
// refused (the sheet stays open with its message) and the sheet is then
// cancelled.
//
//   uisheet <output folder> [--cancel | --refused-ok | --office | --secure-print | --rtl] [--german]
//
// With --office the sheets are the main job's office printer's, learned from
// its device as samplemodel --office learns it (the device answers at its
// address through ORDAN_DEVLINK_LOOPBACK_PEERS): the ones scripts/run.sh
// saves.
//
// With --secure-print (the office printer's device answering as for
// --office) a secure print is chosen on the office printer's sheet as a
// user chooses it and jobs are printed from the DEVMODE it hands back, the
// print-time prompt answered: the pictures of the sheet's secure-print
// dialog and of the prompt, and secure-print.tsv (see RunSecurePrint).
//
// With --rtl the user's language is Hebrew (the right-to-left test
// library beside the printer's languages): the sheets open mirrored. With
// --german (beside any one of the others but --rtl) it is German, one of the
// printer's own languages.
// The folder gets a platform root of its own ("root"), the pictures and
// "sheets.tsv", one line per picture: its file, what it shows and the
// rectangles (left, top, right, bottom in its pixels) of the molecules'
// windows on it; after a page's line, when the page has a container, a
// "molecules" line: its title and each top-level molecule's class with its
// needsToExist answer; after a tree-view page's line a "tree" line: its
// title and each item's text, indented two blanks a level; then a line each for Apply before and after the write,
// for the sheets' answers, and for the job name and orientation the returned
// DEVMODE carries (its private settings' value, then dmOrientation), its
// collation (dmCollate, -1 when DM_COLLATE is not set) and its dmCopies,
// dmDuplex and dmOrientation; with
// --refused-ok a "refused-ok" line: whether the sheet stayed open after OK,
// the number of message boxes shown meanwhile and each one's text and
// caption. A run in which a sheet could not be shown (short of memory, say)
// or a picture not written says why in one line, exits 1 and leaves the
// pictures and sheets.tsv of the run before as they were.
// The last line of standard output is the folder.
#include <cxxabi.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <typeinfo>
#include <utility>
#include <vector>

#include "CodePages.h"
#include "AttributeBytesFeatureId.h"
#include "DataModelIds.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesNameSpacesId.h"
#include "CXString.h"
#include "ChildWindows.h"
#include "ControlKinds.h"
#include "CoreDriverDevmode.h"
#include "CoreDriverGdi.h"
#include "DialogRobot.h"
#include "Gdi.h"
#include "GdiPaths.h"
#include "GdiSurface.h"
#include "Identity.h"
#include "MessageBoxPresenter.h"
#include "OrdanSourcePaths.h"
#include "PersistentAttributes.h"
#include "PlatformFiles.h"
#include "PlatformPath.h"
#include "PlatformResources.h"
#include "PlatformRoot.h"
#include "PlatformThreadCreation.h"
#include "PortMonitorBroker.h"
#include "PrintDriver.h"
#include "Registry.h"
#include "PropertySheets.h"
#include "SamplePrinterConfiguration.h"
#include "UiTreeView.h"
#include "DevicelessSamplePrinter.h"
#include "SampleProductData.h"
#include "SampleMainPrinter.h"
#include "OfficePrinter.h"
#include "SettingIdentifier.h"
#include "Spooler.h"
#include "SpoolerMonitors.h"
#include "UIMessageManager.h"
#include "UIMolecule.h"
#include "UITab.h"
#include "UITabManager.h"
#include "UiTabItems.h"
#include "UiDesktop.h"
#include "UiMouseCapture.h"
#include "UiPainting.h"
#include "UiRangeControls.h"
#include "XDevmode.h"
#include "ProgramArgs.h"
#include "RootGeneration.h"

namespace fs = std::filesystem;

namespace {

constexpr char16_t kszPrinter[] = u"Ordan Sample 5000 Plus Sheets";
constexpr char16_t kszDriver[] = u"Ordan S5K Sheets";
constexpr WORD kcbPsCorePart = 724;
// dmDuplex of two-sided printing flipped on the long edge.
constexpr SHORT kshTwoSidedLongEdge = 2;

fs::path ProgramFolder() {
  std::error_code ec;
  const fs::path kSelf = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path() : kSelf.parent_path();
}

int Fail(const char* pszWhat) {
  std::fprintf(stderr, "uisheet: %s%s\n", pszWhat, progargs::FullDiskNote(plat::PlatformRoot::Get()).c_str());
  return 1;
}

// Set once an allocation of this process was refused. The sheets take such
// a refusal for their own failure and keep no word of it; the run says that
// memory ran out. The handler then refuses as the default one does.
std::atomic<bool> g_fMemoryRefused{false};
void NoteRefusedMemory() {
  g_fMemoryRefused.store(true);
  throw std::bad_alloc();
}
constexpr char kszNoMemory[] = "there is not enough memory to go on";

// A text of the record, whole in UTF-8.
std::string Utf8(const std::u16string& krstr) { return plat::Utf8Of(krstr); }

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
    for (const std::string& krName : {std::string(pszModule), std::string(pszModule) + ".rsrc"})
      if (!plat::CopyModuleIntoPlace((ProgramFolder() / krName).string(), (kTarget / krName).string())) return false;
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
  // The sheets load the UI plug-in the driver's plug-in file names.
  if (!sampleproduct::WritePluginFile(strData, nullptr)) return false;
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
// The page's tree-view control, null when it has none.
HWND TreeViewOf(HWND hPage) {
  HWND hTree = nullptr;
  EnumChildWindows(
      hPage,
      [](HWND h, LPARAM l) -> BOOL {
        WCHAR szClass[32] = {};
        GetClassNameW(h, szClass, 32);
        if (std::u16string(szClass) != WC_TREEVIEWW) return TRUE;
        *reinterpret_cast<HWND*>(l) = h;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&hTree));
  return hTree;
}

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

using sheetcontrols::ClassOf;
using sheetcontrols::KindOf;

// A tab strip's items as the picture shows them, one "tabs" line: the
// picture, the selected item's index, then the rectangle of each on the
// picture (whose screen rectangle is given) and its text.
void WriteTabs(std::ofstream& rout, const std::string& krstrFile, HWND hTab, const RECT& krcPicture) {
  rout << "tabs\t" << krstrFile << "\t" << SendMessageW(hTab, TCM_GETCURSEL, 0, 0);
  const std::vector<std::u16string> kvTabs = plat::DialogRobot::TabItems(hTab);
  for (size_t i = 0; i < kvTabs.size(); ++i) {
    RECT rcItem{};
    SendMessageW(hTab, TCM_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&rcItem));
    // Through the screen, which a right-to-left control mirrors.
    POINT apt[2] = {{rcItem.left, rcItem.top}, {rcItem.right, rcItem.bottom}};
    MapWindowPoints(hTab, nullptr, apt, 2);
    const RECT krcShown{std::min(apt[0].x, apt[1].x) - krcPicture.left, apt[0].y - krcPicture.top,
                        std::max(apt[0].x, apt[1].x) - krcPicture.left, apt[1].y - krcPicture.top};
    rout << "\t" << RectText(krcShown) << "=" << Utf8(kvTabs[i]);
  }
  rout << "\n";
}

// The page's visible controls as the reader reads them, one "control" line
// each: the picture, the kind, the rectangle on the picture (a combo box's
// selection field, its list closed), the check state, whether a click at its
// centre reaches it (1) and the text shown (a combo box's: its selection;
// a tree view's: its items, one "item" line each, indented by depth).
void WriteControls(std::ofstream& rout, const std::string& krstrFile, HWND hPage, plat::DialogRobot& rRobot) {
  RECT rcPage{};
  GetWindowRect(hPage, &rcPage);
  for (HWND h : ordantest::ChildWindows(hPage)) {
    bool fShown = true;
    for (HWND hUp = h; hUp != nullptr && hUp != hPage; hUp = GetParent(hUp)) fShown = fShown && IsWindowVisible(hUp);
    const std::string kstrKind = KindOf(h);
    // A child dialog (a tab molecule's page) is a window, no control.
    if (!fShown || kstrKind.empty() || kstrKind == "#32770" || kstrKind == "tooltips_class32") continue;
    RECT rc{};
    GetWindowRect(h, &rc);
    if (kstrKind == "ComboBox") rc.bottom = std::min<LONG>(rc.bottom, rc.top + LONG(SendMessageW(h, CB_GETITEMHEIGHT, WPARAM(-1), 0)) + 6);
    const HWND khParent = GetParent(h);
    std::string strText = Utf8(rRobot.ShownText(khParent, GetDlgCtrlID(h)));
    if (kstrKind == "ComboBox") {
      const int kiSel = rRobot.Selection(khParent, GetDlgCtrlID(h));
      const std::vector<std::u16string> kvItems = rRobot.Items(khParent, GetDlgCtrlID(h));
      strText = kiSel >= 0 && size_t(kiSel) < kvItems.size() ? Utf8(kvItems[size_t(kiSel)]) : std::string();
    }
    for (char& c : strText)
      if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    // What a click at the control's centre reaches: the control (or a part
    // of it, a combo box's edit).
    const HWND khHit = WindowFromPoint(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    HWND hUp = khHit;
    while (hUp != nullptr && hUp != h) hUp = GetParent(hUp);
    const bool kfHit = hUp == h;
    rout << "control\t" << krstrFile << "\t" << kstrKind << "\t"
         << RectText(RECT{rc.left - rcPage.left, rc.top - rcPage.top, rc.right - rcPage.left, rc.bottom - rcPage.top})
         << "\t" << (SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0) << "\t" << (kfHit ? 1 : 0) << "\t"
         << strText << "\n";
    if (kstrKind == "SysTreeView32")
      for (const std::u16string& kr : plat::DialogRobot::TreeItems(h)) rout << "item\t" << krstrFile << "\t" << Utf8(kr) << "\n";
    if (kstrKind == "SysTabControl32") WriteTabs(rout, krstrFile, h, rcPage);
  }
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
  // The pictures are drawn in krDrawn and named, where a write fails, by
  // their place in krFolder, where they go once the run is whole.
  SheetRecorder(const fs::path& krDrawn, const fs::path& krFolder, std::ofstream& rout, End eEnd)
      : m_folder(krDrawn), m_said(krFolder), m_out(rout), m_eEnd(eEnd) {}
  // What is left of the pictures in krDrawn goes with it, by name: short
  // of memory, a walk of the folder may not start.
  ~SheetRecorder() {
    for (const std::string& krstr : m_setWritten) std::remove((m_folder / krstr).c_str());
    std::error_code ec;
    if (::rmdir(m_folder.c_str()) != 0) fs::remove_all(m_folder, ec);
  }
  SheetRecorder(const SheetRecorder&) = delete;
  SheetRecorder& operator=(const SheetRecorder&) = delete;

  // The first picture that could not be written, with why; empty when all were.
  const std::string& Unwritten() const { return m_strUnwritten; }
  // Whether that write failed for want of memory.
  bool UnwrittenForMemory() const { return m_fUnwrittenForMemory; }
  // The pictures this run wrote, by file name.
  const std::set<std::string>& WrittenPictures() const { return m_setWritten; }

  void Record(HWND hFrame, const char* pszSheet) {
    const std::vector<HWND> kvPages = plat::PropertySheetPages(hFrame);
    for (size_t i = 0; i < kvPages.size(); ++i) {
      SendMessageW(hFrame, PSM_SETCURSEL, static_cast<WPARAM>(i), 0);
      const HWND khPage = plat::PropertySheetPages(hFrame)[i];
      const std::string kstrName = std::string(pszSheet) + "-page-" + std::to_string(i) + ".png";
      Written(m_robot.SaveAsPng(khPage, (m_folder / kstrName).string()), kstrName);
      RECT rcPage{};
      GetWindowRect(khPage, &rcPage);
      const std::string kstrTitle = Utf8(plat::PropertySheetPageTitle(hFrame, int(i)));
      Line(kstrName, "page " + kstrTitle, ChildRects(khPage, rcPage, {}));
      WriteControls(m_out, kstrName, khPage, m_robot);
      if (UITab* poTab = ShownTab(hFrame)) {
        m_out << "molecules\t" << kstrTitle;
        for (const std::unique_ptr<UIMolecule>& krp : poTab->getMolecules())
          if (krp) m_out << "\t" << ClassName(*krp) << ":" << krp->needsToExist();
        m_out << "\n";
      }
      if (const HWND khTree = TreeViewOf(khPage)) {
        m_out << "tree\t" << kstrTitle;
        for (const std::u16string& krstr : plat::DialogRobot::TreeItems(khTree)) m_out << "\t" << Utf8(krstr);
        m_out << "\n";
      }
    }
    // The off-tabs lie on the frame: above the tab control, and below it
    // left of the buttons.
    const std::string kstrFrame = std::string(pszSheet) + "-frame.png";
    Written(m_robot.SaveAsPng(hFrame, (m_folder / kstrFrame).string()), kstrFrame);
    std::shared_ptr<GdiSurface> spFrame = GdiSurface::ReadPng((m_folder / kstrFrame).c_str());
    // A frame that cannot be read back (short of memory) would leave its
    // picture without the page shown and the off-tabs undrawn.
    if (!spFrame) Written(false, kstrFrame);
    RECT rcFrame{}, rcTab{}, rcOk{};
    GetWindowRect(hFrame, &rcFrame);
    // The frame's picture shows the page shown in it, as a user sees the
    // sheet (the frame's own snapshot holds its controls only).
    if (!kvPages.empty() && spFrame) {
      const HWND khShown = plat::PropertySheetPages(hFrame).back();
      const std::string kstrShown = std::string(pszSheet) + "-page-" + std::to_string(kvPages.size() - 1) + ".png";
      RECT rcShown{};
      GetWindowRect(khShown, &rcShown);
      if (std::shared_ptr<GdiSurface> spShown = GdiSurface::ReadPng((m_folder / kstrShown).c_str())) {
        GdiSurface::Draw(*spFrame, rcShown.left - rcFrame.left, rcShown.top - rcFrame.top, spShown->Width(),
                         spShown->Height(), *spShown, 0, 0, spShown->Width(), spShown->Height(), false, 0);
        Written(spFrame->WritePng((m_folder / kstrFrame).c_str()), kstrFrame);
      } else {
        Written(false, kstrShown);
      }
    }
    const HWND khTab = GetDlgItem(hFrame, IDC_PROPSHEET_TABCONTROL);
    GetWindowRect(khTab, &rcTab);
    WriteTabs(m_out, kstrFrame, khTab, rcFrame);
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
      const bool kfSaved = SaveCrop(*spFrame, rcFrame, krcArea, m_folder / kstrName);
      if (kfSaved) Line(kstrName, std::string("offtab ") + kpszWhere, kv);
      if (krcArea.right > krcArea.left && krcArea.bottom > krcArea.top) Written(kfSaved, kstrName);
    }
    // A write through the container of the first page enables Apply (the
    // last may be an advanced page, which has no container).
    SendMessageW(hFrame, PSM_SETCURSEL, 0, 0);
    m_out << "apply-before\t" << (m_robot.IsEnabled(hFrame, IDC_PROPSHEET_APPLYNOW) ? 1 : 0) << "\n";
    // Too long a name for the DEVMODE's private part gets OK refused.
    const std::u16string kstrJobName = m_eEnd == End::RefusedOk ? std::u16string(40000, u'x') : u"uisheet";
    if (UITab* poTab = ShownTab(hFrame))
      poTab->updateStringValue(SettingIdentifier(DataModelIds::FEAT_JOB_NAME), CXString(kstrJobName.c_str()),
                               true);
    // A private orientation setting, and the page's orientation, which the
    // core driver keeps in the public part: landscape.
    if (UITab* poTab = ShownTab(hFrame)) {
      poTab->updateOptionValueByKeyword(SettingIdentifier(DataModelIds::FEAT_ORIENTATION),
                                        CXString(u"orientation-landscape"));
      poTab->updateOptionValueByKeyword(SettingIdentifier(DataModelIds::FEAT_MS_ORIENTATION),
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

  // A picture not written leaves no file of its name; the first is kept to be said.
  void Written(bool fWritten, const std::string& krstrFile) {
    if (fWritten) m_setWritten.insert(krstrFile);
    if (fWritten || !m_strUnwritten.empty()) return;
    const int kiError = errno;
    m_fUnwrittenForMemory = kiError == ENOMEM;
    m_strUnwritten = (m_said / krstrFile).string() + ": cannot be written (" + std::strerror(kiError) + ")";
  }

  fs::path m_folder, m_said;
  std::ofstream& m_out;
  End m_eEnd;
  plat::DialogRobot m_robot;
  std::string m_strUnwritten;
  bool m_fUnwrittenForMemory = false;
  std::set<std::string> m_setWritten;
};

// The job name and the orientation value (0 when absent) of the DEVMODE's
// private settings.
std::pair<std::u16string, LONG> DevmodeSettings(DEVMODEW* pDm) {
  XDevmode oXDevmode;
  if (!oXDevmode.Initialize(pDm) || !oXDevmode.InitializeMapOnFirstUse()) return {};
  const AttributeBytesIndexedList& kroList =
      oXDevmode.GetAttributeBytesIndexedListRef(PersistentAttributes::GetDataModelDocPropNameSpaceId());
  bool fFound = false;
  const CXString kcs = kroList.GetStringValue(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_NAME), &fFound);
  bool fOrientation = false;
  const LONG klOrientation =
      kroList.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_ORIENTATION), &fOrientation);
  return {fFound ? std::u16string(kcs.GetLpcwstr()) : std::u16string(), fOrientation ? klOrientation : 0};
}

// The Hebrew text library the tests of right-to-left layouts use, beside
// the sample printer's languages, and Hebrew as the user's language: the
// sheets open mirrored.
bool InstallHebrew(const fs::path& krRoot) {
  const fs::path kSource = ProgramFolder() / "testlanguages" / "Language Data" / "V5.0" / "he";
  // Beside the languages the set-up unpacked.
  fs::path kTarget;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(krRoot, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->path().filename() == "en-us" && it->path().parent_path().parent_path().filename() == "Language Data")
      kTarget = it->path().parent_path() / "he";
  if (kTarget.empty()) return false;
  fs::create_directories(kTarget, ec);
  fs::copy(kSource, kTarget, fs::copy_options::overwrite_existing | fs::copy_options::recursive, ec);
  if (ec || !fs::exists(kTarget / "textpack.dll")) return false;
  constexpr LANGID kHebrew = 0x040D;
  plat::SetUILanguagesForTesting(kHebrew, kHebrew);
  return true;
}

// The sample printer installed and configured by the administrator and by
// the user who opens the sheets (in Hebrew when fRightToLeft); 0, or the
// program's failure status.
int InstallSamplePrinter(const CXString& kcsFolder, const plat::Identity& koUser, const fs::path& kRoot,
                         bool fRightToLeft, HANDLE& hPrinter) {
  if (!InstallPluginModules(kcsFolder)) return Fail("the plug-in modules cannot be installed in the driver folder");
  hPrinter = AddDriver(kcsFolder) ? AddPrinter() : nullptr;
  // The languages as the driver's set-up unpacks them: the sheets' messages
  // load their texts from there.
  if (hPrinter == nullptr || !sampleproduct::InstallPackage(hPrinter, fs::path(ORDAN_SAMPLE_PRODUCT_DATA)) ||
      !sampleproduct::InstallLanguages(hPrinter, ProgramFolder())) {
    if (hPrinter != nullptr) ClosePrinter(hPrinter);
    return Fail("the sample printer cannot be installed");
  }
  if (fRightToLeft && !InstallHebrew(kRoot)) {
    ClosePrinter(hPrinter);
    return Fail("the right-to-left language cannot be installed");
  }
  {
    DevicelessDocumentPrinter oDocumentPrinter;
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
    DevicelessDocumentPrinter oDocumentPrinter;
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
  if (const char* kpszWhy = officeprinter::OfficeDeviceMissing()) {
    Fail(kpszWhy);
    return nullptr;
  }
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

// A run's own platform root, made anew, with the spooler's port monitor
// broker installed for as long as the run lasts and the process acting as
// the sample's administrator, who installs the printer; m_oUser is the user
// the tool started as, for whom the printer is then opened.
struct AdminRoot {
  std::optional<plat::Identity> m_oUser;
  CXString m_csDriverFolder;
  bool m_fBroker = false;
  // Held for writing while the run installs and learns its printer, then
  // for reading while it shows the sheets: another program's learning of
  // the root waits, and the sheets show one whole learning.
  progargs::RootGeneration m_oGeneration;
  fs::path m_oRoot;

  // The printer is learned: the sheets read it from now on. False (said) when
  // the reading hold is not had.
  bool Read() {
    m_oGeneration.LetGo();
    return progargs::HoldRootForReading(m_oGeneration, m_oRoot.string(), "uisheet");
  }

  // 0 when the root and the driver folder are there, else Fail's code.
  int Start(const fs::path& krRoot) {
    if (std::string strWhy; !progargs::MakeOwnFolderAnew(krRoot.string(), ".uisheet", strWhy))
      return Fail(strWhy.c_str());
    else if (!strWhy.empty())
      std::fprintf(stderr, "uisheet: %s\n", strWhy.c_str());
    plat::PlatformRoot::Set(krRoot.string());
    m_oRoot = krRoot;
    if (std::string strWhy; !m_oGeneration.HoldForWriting(krRoot.string(), strWhy)) return Fail(strWhy.c_str());
    m_oUser.emplace(plat::Identity::Current());
    plat::Identity::SetProcess(plat::Identity::Account(u"sample-admin", true));
    plat::PortMonitorBroker::Install();
    m_fBroker = true;
    m_csDriverFolder = PrinterDriverFolder();
    if (m_csDriverFolder.IsEmpty()) return Fail("the spooler names no driver folder");
    return 0;
  }
  ~AdminRoot() {
    if (m_fBroker) plat::SetXcvMonitorHandler(plat::PortMonitorBroker::MonitorName(), nullptr);
  }
};

// The sheet's failure as said: its name, and the error its call answered
// where that says more than the sheet's end (a sheet not shown is not one
// the user cancelled).
std::string NotShown(const char* pszSheet, DWORD dwError) {
  std::string str = std::string("the ") + pszSheet + " sheet cannot be shown";
  if (dwError != 0 && dwError != ERROR_CANCELLED) str += " (error " + std::to_string(dwError) + ")";
  return str;
}

// Both sheets shown (their pictures drawn in krDrawn) and recorded in
// sheets.tsv, then put in place in krFolder; 0, or Fail's code with the
// older pictures and list left as they were.
int ShowSheets(const fs::path& krFolder, const fs::path& krDrawn, HANDLE hPrinter, std::u16string& rstrName,
               SheetRecorder::End eEnd) {
  std::error_code ec;
  const fs::path kList = krFolder / "sheets.tsv",
                 kListPart = krFolder / ("sheets.tsv.part-" + std::to_string(getpid()) + "-0");
  progargs::AddInterruptionPart(kListPart.c_str());
  std::ofstream out(kListPart, std::ios::binary | std::ios::trunc);
  SheetRecorder oRecorder(krDrawn, krFolder, out, eEnd);
  // The driver's boxes wait for the run's end: a run that failed for want of
  // memory says so once, in its own line, its box of memory unshown; any
  // other run shows them as it ends.
  plat::KeptMessageBoxes oBoxes;
  const char* pszSheet = "document";
  oRecorder.Robot().OnDialogShown([&](HWND hFrame, UINT) { oRecorder.Record(hFrame, pszSheet); });
  const LONG klSize = DocumentPropertiesW(nullptr, hPrinter, rstrName.data(), nullptr, nullptr, 0);
  std::vector<BYTE> vDevmode(size_t(std::max<LONG>(klSize, 0)));
  auto* pDm = reinterpret_cast<DEVMODEW*>(vDevmode.data());
  // The sheet opens as an application's Preferences button opens it: on the
  // document's DEVMODE, the printer's with the application's two-sided,
  // landscape and 3 copies.
  const bool kfApplicationDevmode =
      klSize > 0 && DocumentPropertiesW(nullptr, hPrinter, rstrName.data(), pDm, nullptr, DM_OUT_BUFFER) == IDOK;
  if (kfApplicationDevmode) {
    pDm->dmDuplex = kshTwoSidedLongEdge;
    pDm->dmOrientation = DMORIENT_LANDSCAPE;
    pDm->dmCopies = 3;
    pDm->dmFields |= DM_DUPLEX | DM_ORIENTATION | DM_COPIES;
  }
  const LONG klDocument = kfApplicationDevmode
                              ? DocumentPropertiesW(nullptr, hPrinter, rstrName.data(), pDm, pDm,
                                                    DM_IN_PROMPT | DM_IN_BUFFER | DM_OUT_BUFFER)
                              : -1;
  const DWORD kdwDocumentError = klDocument < 0 ? GetLastError() : 0;
  out << "document-answer\t" << klDocument << "\t" << kdwDocumentError << "\n";
  // What the caller got back: the job name written on the page, read from
  // the DEVMODE's private settings ("-" when it did not arrive).
  const std::pair<std::u16string, LONG> kSettings = klDocument > 0 ? DevmodeSettings(pDm) : std::pair<std::u16string, LONG>{};
  const std::string kstrJobName = Utf8(kSettings.first);
  out << "document-job-name\t" << (kstrJobName.empty() ? "-" : kstrJobName) << "\n";
  out << "document-orientation\t" << kSettings.second << "\t" << (klDocument > 0 ? pDm->dmOrientation : 0) << "\n";
  // The collation the job prints with: the DEVMODE's.
  out << "document-collate\t" << (klDocument > 0 && (pDm->dmFields & DM_COLLATE) != 0 ? pDm->dmCollate : -1) << "\n";
  // The application's choices as the returned DEVMODE's public fields carry them.
  out << "document-devmode\t" << (klDocument > 0 ? pDm->dmCopies : 0) << "\t" << (klDocument > 0 ? pDm->dmDuplex : 0)
      << "\t" << (klDocument > 0 ? pDm->dmOrientation : 0) << "\n";
  pszSheet = "printer";
  // A run whose first sheet failed has failed: the second is not opened.
  const BOOL kfPrinter = klDocument > 0 && PrinterPropertiesW(nullptr, hPrinter);
  const DWORD kdwPrinterError = klDocument > 0 && !kfPrinter ? GetLastError() : 0;
  out << "printer-answer\t" << (kfPrinter ? 1 : 0) << "\t" << kdwPrinterError << "\n";
  out.close();
  ClosePrinter(hPrinter);
  // A sheet that could not be shown (its code ran out of memory, which it
  // keeps no word of), or a picture or the sheets' list that a full disk
  // cut short, is said, and the run fails and keeps the older files.
  const bool kfWhole = klDocument > 0 && kfPrinter && oRecorder.Unwritten().empty() && out;
  const auto kForMemory = [](DWORD dwError) { return dwError == ERROR_NOT_ENOUGH_MEMORY || dwError == ERROR_OUTOFMEMORY; };
  std::string strWhy;
  if (g_fMemoryRefused.load() || (!oRecorder.Unwritten().empty() && oRecorder.UnwrittenForMemory()) ||
      kForMemory(kdwDocumentError) || kForMemory(kdwPrinterError))
    strWhy = kszNoMemory;
  else if (!oRecorder.Unwritten().empty())
    strWhy = oRecorder.Unwritten();
  else if (klDocument <= 0)
    strWhy = NotShown("Printing Preferences", kdwDocumentError);
  else if (!kfPrinter)
    strWhy = NotShown("printer properties", kdwPrinterError);
  // The pictures first, then the list that names them.
  for (const std::string& krstr : kfWhole ? oRecorder.WrittenPictures() : std::set<std::string>())
    if (strWhy.empty() && ::rename((krDrawn / krstr).c_str(), (krFolder / krstr).c_str()) != 0)
      strWhy = (krFolder / krstr).string() + ": cannot be written (" + std::strerror(errno) + ")";
  if (kfWhole && strWhy.empty() && ::rename(kListPart.c_str(), kList.c_str()) != 0)
    strWhy = kList.string() + ": cannot be written (" + std::strerror(errno) + ")";
  if (strWhy.empty() && !kfWhole) strWhy = kList.string() + ": cannot be written";
  progargs::RemoveInterruptionPart(kListPart.c_str());
  if (strWhy != kszNoMemory) oBoxes.Show();
  if (!strWhy.empty()) {
    fs::remove(kListPart, ec);
    return Fail(strWhy.c_str());
  }
  // The older pictures this run did not draw again go once the new are all there.
  for (const auto& krEntry : fs::directory_iterator(krFolder, ec))
    if (krEntry.path().extension() == ".png" && oRecorder.WrittenPictures().count(krEntry.path().filename().string()) == 0)
      fs::remove(krEntry.path(), ec);
  std::printf("Printing Preferences: %s\n", klDocument == 1 ? "OK" : "Cancel");
  std::printf("Printer properties: shown\n");
  std::printf("%s\n", fs::absolute(krFolder).string().c_str());
  return 0;
}

int Run(const fs::path& krFolder, SheetRecorder::End eEnd, bool fOffice, bool fRightToLeft, bool fGerman) {
  const fs::path kRoot = krFolder / "root";
  std::error_code ec;
  AdminRoot oRoot;
  if (const int kiFailed = oRoot.Start(kRoot)) return kiFailed;
  const plat::Identity& koUser = *oRoot.m_oUser;
  const CXString& kcsFolder = oRoot.m_csDriverFolder;
  std::u16string strName = fOffice ? officeprinter::kszPrinter : kszPrinter;
  HANDLE hPrinter = nullptr;
  if (fOffice) {
    hPrinter = InstallLearnedOfficePrinter(kcsFolder, krFolder, koUser);
    if (hPrinter == nullptr) return 1;
  } else if (const int kiFailed = InstallSamplePrinter(kcsFolder, koUser, kRoot, fRightToLeft, hPrinter)) {
    return kiFailed;
  }
  if (!oRoot.Read()) return 1;
  if (fGerman) {
    // The user's language, as a German desktop sets it: the sheets load the
    // German library the printer's languages hold.
    constexpr LANGID kGerman = 0x0407;
    plat::SetUILanguagesForTesting(kGerman, kGerman);
  }

  // Each result replaces the older whole, the list as it ends: a run that
  // stops on the way leaves the older files or the new ones, never none.
  // Its part is named as every part is, so that one a killed run left goes
  // with the next run's sweep, and an interruption removes this run's.
  progargs::RemoveLeftParts((krFolder / "sheets.tsv").string());
  // The pictures are drawn in the user's temporary folder of the run's own
  // root (which the next run makes anew: what a run cut short left there
  // goes with it) and take their names only once both sheets were shown
  // and the list is whole: a run whose sheets failed leaves the older ones.
  char16_t szTemp[MAX_PATH] = {};
  const DWORD kcchTemp = GetTempPathW(DWORD(std::size(szTemp)), szTemp);
  const fs::path kDrawn = fs::path(plat::ToHostPath(szTemp)) / "uisheet-pictures";
  if (kcchTemp == 0 || kcchTemp >= std::size(szTemp) || !fs::create_directories(kDrawn, ec))
    return Fail((kDrawn.string() + ": cannot be made (" + (ec ? ec.message() : std::string("no temporary folder")) + ")").c_str());
  // An exhaustion that ends the program (its one line said by the
  // terminate handler) takes the drawn pictures with it: caught here, it
  // unwinds the sheets' recorder, which removes them.
  try {
    return ShowSheets(krFolder, kDrawn, hPrinter, strName, eEnd);
  } catch (...) {
    throw;
  }
}

// --secure-print: the office printer's "Printing Preferences" with secure
// print chosen as a user chooses it (the Layout page's job type, then the
// sheet's OK, which asks for the passcode in its secure-print dialog: 2580
// typed twice and that dialog's OK), the DEVMODE handed back saved as
// secure-print-devmode.bin, and jobs printed from it in this process: one by
// that user, whose passcode the sheets kept, then two by another user, who
// has never printed on the printer, so that the print-time prompt asks:
// cancelled, then answered with 258 (refused) and 2580. secure-print-dialog.png and
// secure-print-prompt.png are the two dialogs with 2580 typed, before their
// OK; secure-print.tsv says what happened ("dialog", "sheet", "prompt" and
// "job" lines: a dialog's caption, the rule the prompt says, each typing
// taken or refused with the words shown) and each job's file is the
// port's, copied as secure-print-job-N.prn.
int RunSecurePrint(const fs::path& krFolder) {
  const fs::path kRoot = krFolder / "root", kPort = krFolder / "port.prn";
  AdminRoot oRoot;
  if (const int kiFailed = oRoot.Start(kRoot)) return kiFailed;
  const plat::Identity& koUser = *oRoot.m_oUser;
  const CXString& kcsFolder = oRoot.m_csDriverFolder;
  HANDLE hPrinter = InstallLearnedOfficePrinter(kcsFolder, krFolder, koUser);
  if (hPrinter == nullptr || !oRoot.Read()) return 1;
  std::u16string strName = officeprinter::kszPrinter;
  std::string strList;
  std::vector<std::string> vWritten;
  // What the next dialog is answered with: the passcode and its
  // confirmation typed, then OK, until one is taken; an empty list cancels.
  std::vector<std::u16string> vAnswers;
  plat::DialogRobot robot;
  HWND hFrame = nullptr;
  const auto kfnButton = [](HWND hDlg, const std::u16string& krstrText) {
    for (HWND h = GetWindow(hDlg, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
      char16_t sz[64] = {};
      GetWindowTextW(h, sz, 64);
      if (krstrText == sz) return GetDlgCtrlID(h);
    }
    return 0;
  };
  robot.OnDialogShown([&](HWND hDlg, UINT uTemplate) {
    if (hFrame == nullptr) {
      hFrame = hDlg;
      const std::vector<HWND> kvPages = plat::PropertySheetPages(hDlg);
      for (size_t i = 0; i < kvPages.size(); ++i) {
        if (plat::PropertySheetPageTitle(hDlg, int(i)) != u"Layout") continue;
        SendMessageW(hDlg, PSM_SETCURSEL, static_cast<WPARAM>(i), 0);
        const HWND khPage = plat::PropertySheetPages(hDlg)[i];
        const int kiList = 10 * DataModelIds::FEAT_JOB_TYPE;
        const std::vector<std::u16string> kvTypes = robot.Items(khPage, kiList);
        const auto kit = std::find(kvTypes.begin(), kvTypes.end(), u"Secure print");
        if (kit != kvTypes.end()) robot.Pick(khPage, kiList, int(kit - kvTypes.begin()));
        strList += "job-type\t" + Utf8(kit != kvTypes.end() ? *kit : u"-") + "\n";
      }
      robot.Click(hDlg, IDOK);
      const bool kfClosed = !IsWindowVisible(hDlg);
      strList += std::string("sheet\t") + (kfClosed ? "closed" : "open") + "\n";
      if (!kfClosed) robot.Click(hDlg, IDCANCEL);
      return;
    }
    // The sheets' secure-print dialog or the print-time prompt: the
    // passcode typed twice, the focus moved on after each.
    const bool kfPrompt = uTemplate == 104;
    const int kiFirst = kfPrompt ? 1019 : 10 * DataModelIds::FEAT_PRIV_UI_SECURE_PRINT_PASSCODE;
    const int kiSecond = kfPrompt ? 1021 : 10 * DataModelIds::FEAT_JOB_PASSWORD;
    const int kiOk = kfPrompt ? IDOK : kfnButton(hDlg, u"OK"), kiCancel = kfPrompt ? IDCANCEL : kfnButton(hDlg, u"Cancel");
    std::vector<std::u16string> vBoxes;
    plat::MessageBoxPresenter fnPrevious = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
      vBoxes.push_back(kr.strText);
      return plat::DefaultMessageBoxAnswer(kr.uType);
    });
    const auto kfnLine = [&](const std::string& krstrWhat) {
      // The prompt's rule, as it says it beside the passcode.
      strList += std::string(kfPrompt ? "prompt" : "dialog") + "\t" + Utf8(robot.Text(hDlg)) + "\t" +
                 (kfPrompt ? Utf8(robot.Text(hDlg, 1025)) : std::string("-")) + "\t" + krstrWhat;
      for (const std::u16string& krstr : vBoxes) strList += "\t" + Utf8(krstr);
      strList += "\n";
      vBoxes.clear();
    };
    for (const std::u16string& krstrAnswer : vAnswers) {
      for (int id : {kiFirst, kiSecond}) {
        plat::MoveFocus(GetDlgItem(hDlg, id));
        robot.SetSelection(hDlg, id, 0, -1);
        robot.Type(hDlg, id, krstrAnswer);
      }
      plat::MoveFocus(hDlg);
      if (krstrAnswer == u"2580") {
        const char* kpszPicture = kfPrompt ? "secure-print-prompt.png" : "secure-print-dialog.png";
        if (robot.SaveAsPng(hDlg, (krFolder / kpszPicture).string())) vWritten.push_back(kpszPicture);
      }
      robot.Click(hDlg, kiOk);
      const bool kfTaken = !IsWindowVisible(hDlg);
      kfnLine(Utf8(krstrAnswer) + (kfTaken ? " taken" : " refused"));
      if (kfTaken) break;
    }
    if (IsWindowVisible(hDlg)) {
      robot.Click(hDlg, kiCancel);
      kfnLine("cancelled");
    }
    plat::SetMessageBoxPresenter(fnPrevious);
  });
  vAnswers = {u"2580"};
  const LONG klSize = DocumentPropertiesW(nullptr, hPrinter, strName.data(), nullptr, nullptr, 0);
  std::vector<BYTE> vDevmode(size_t(std::max<LONG>(klSize, 0)));
  auto* pDm = reinterpret_cast<DEVMODEW*>(vDevmode.data());
  const LONG klAnswer =
      klSize > 0 ? DocumentPropertiesW(nullptr, hPrinter, strName.data(), pDm, nullptr, DM_IN_PROMPT | DM_OUT_BUFFER) : -1;
  strList += "document-answer\t" + std::to_string(klAnswer) + "\n";
  std::string strWhy;
  if (klAnswer == IDOK &&
      !progargs::WriteWholeFile((krFolder / "secure-print-devmode.bin").string(),
                                std::string(reinterpret_cast<const char*>(vDevmode.data()), vDevmode.size()), strWhy))
    return Fail(strWhy.c_str());
  // The jobs from the DEVMODE, as an application prints them: the sheets'
  // user's, then another user's, cancelled, then answered.
  const struct {
    const char16_t* pszAccount;
    std::vector<std::u16string> vAnswers;
  } kaJobs[] = {{nullptr, {}}, {u"jonas", {}}, {u"jonas", {u"258", u"2580"}}};
  CoreDriverGdi::Install();
  for (size_t i = 0; klAnswer == IDOK && i < std::size(kaJobs); ++i) {
    // The other user prints on the printer for the first time: no model
    // state of theirs, no passcode.
    if (kaJobs[i].pszAccount != nullptr && plat::Identity::Current().UserName() != kaJobs[i].pszAccount)
      plat::Identity::SetProcess(plat::Identity::Account(kaJobs[i].pszAccount, false));
    vAnswers = kaJobs[i].vAnswers;
    std::error_code ec;
    fs::remove(kPort, ec);
    const HDC khdc = CreateDCW(nullptr, strName.c_str(), nullptr, pDm);
    DOCINFOW oDoc{sizeof(DOCINFOW), u"Secure print", nullptr, nullptr, 0};
    const int kiJob = khdc != nullptr ? StartDocW(khdc, &oDoc) : -1;
    bool fPrinted = kiJob > 0 && StartPage(khdc) > 0;
    fPrinted = fPrinted && TextOutW(khdc, 300, 300, u"Secure print", 12) && EndPage(khdc) > 0;
    fPrinted = fPrinted && EndDoc(khdc) > 0;
    if (kiJob > 0 && !fPrinted) AbortDoc(khdc);
    if (khdc != nullptr) DeleteDC(khdc);
    const std::string kstrFile = "secure-print-job-" + std::to_string(i + 1) + ".prn";
    const bool kfDelivered = fs::exists(kPort, ec) && fs::file_size(kPort, ec) > 0;
    if (kfDelivered) fs::copy_file(kPort, krFolder / kstrFile, fs::copy_options::overwrite_existing, ec);
    strList += "job\t" + std::to_string(i + 1) + "\t" + Utf8(kaJobs[i].pszAccount != nullptr ? kaJobs[i].pszAccount : u"-") +
               "\t" + (fPrinted ? "printed" : "not printed") + "\t" + (kfDelivered ? kstrFile : "-") + "\n";
  }
  CoreDriverGdi::Uninstall();
  ClosePrinter(hPrinter);
  if (!progargs::WriteWholeFile((krFolder / "secure-print.tsv").string(), strList, strWhy)) return Fail(strWhy.c_str());
  for (const std::string& krstr : vWritten) std::printf("%s\n", (krFolder / krstr).string().c_str());
  std::printf("%s\n", fs::absolute(krFolder).string().c_str());
  return klAnswer == IDOK ? 0 : 1;
}

const progargs::ProgramUsage kUsage{"uisheet", "opens the sample printer's property sheets headless and saves every page as a PNG",
                                       "OUTPUT FOLDER [--cancel | --refused-ok | --office | --secure-print | --rtl] [--german]",
                                       "  --cancel      ends the sheets with Cancel instead of OK\n  --refused-ok  presses OK on a page that refuses it first\n"
                                       "  --office      the office printer's sheets, learned from its simulated device (build/bin/officedevice)\n"
                                       "  --secure-print  the office printer's secure print chosen on its sheet, its passcode dialog,\n"
                                       "                a job printed from the DEVMODE and its print-time prompt, each answered\n"
                                       "  --rtl         opens the sheets right to left, as a Hebrew user sees\n"
                                       "                them (their words stay English)\n"
                                       "  --german      opens the sheets in German",
                                       "build/bin/uisheet build/uisheet"};

int Main(int argc, char** argv) {
  std::set_new_handler(NoteRefusedMemory);
  progargs::EndOnInterruption("uisheet");
  plat::SetPartFileNotice(progargs::AddInterruptionPart, progargs::RemoveInterruptionPart);
  if (const int kiExit = progargs::HandleStandardArguments(kUsage, argc, argv); kiExit >= 0) return kiExit;
  if (const std::string kstrOption = progargs::UnknownOption(argc, argv, "--cancel --refused-ok --office --secure-print --rtl --german");
      !kstrOption.empty())
    return progargs::WrongUsage(kUsage, "unknown option " + kstrOption);
  // The folder, then at most one of the others and --german, in any order.
  std::string strEnd;
  bool fGerman = false, fTwice = false;
  for (int i = 2; i < argc; ++i) {
    const std::string kstr = argv[i];
    if (kstr == "--german") {
      fTwice = fTwice || fGerman;
      fGerman = true;
    } else {
      fTwice = fTwice || !strEnd.empty();
      strEnd = kstr;
    }
  }
  if (argc < 2 || argc > 4 || fTwice || (fGerman && strEnd == "--rtl") || progargs::IsOption(argv[1]))
    return progargs::WrongUsage(kUsage, "an output folder, then at most one of --cancel, --refused-ok, --office and --rtl, and --german (not with --rtl)");
  if (strEnd == "--secure-print" && fGerman) return progargs::WrongUsage(kUsage, "--secure-print opens the sheets in English");
  if (strEnd == "--secure-print")
    if (const char* kpszWhy = officeprinter::OfficeDeviceMissing()) return Fail(kpszWhy);
  std::string strWhy;
  if (!progargs::MakeOutputFolder(argv[1], strWhy)) return Fail(strWhy.c_str());
  if (strEnd == "--secure-print") return RunSecurePrint(fs::path(argv[1]));
  return Run(fs::path(argv[1]), strEnd == "--cancel"       ? SheetRecorder::End::Cancel
                                : strEnd == "--refused-ok" ? SheetRecorder::End::RefusedOk
                                                           : SheetRecorder::End::Ok,
             strEnd == "--office", strEnd == "--rtl", fGerman);
}

}  // namespace

// Ctrl-C while the libraries still load says so as well.
PROGARGS_INTERRUPTED_FROM_THE_START("uisheet");

// The process ends as an application's does, through ExitProcess: the UI
// plug-in's thread, still releasing its workflow module after the sheets,
// must not unload it under the exit's destructors.
int main(int argc, char** argv) {
  progargs::EndInOneLineWhenExhausted("uisheet");
  ExitProcess(static_cast<UINT>(Main(argc, argv)));
}
