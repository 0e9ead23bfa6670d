// The document sheet as an application's Preferences button opens it:
// DocumentPropertiesW with DM_IN_PROMPT | DM_IN_BUFFER | DM_OUT_BUFFER on the
// document's DEVMODE (two-sided, landscape, 3 copies), on the printers of the
// main job's root (samplemodel's run, learned from the simulated office
// device). The robot reads what the pages show and drives them through the
// window library's messages; the DEVMODE handed back is read, and printjob
// prints a job from it, whose ticket and PostScript are read.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesNameSpacesId.h"
#include "ChildWindows.h"
#include "DataModelIds.h"
#include "DialogRobot.h"
#include "Devmode.h"
#include "PeerProgram.h"
#include "PersistentAttributes.h"
#include "NarrowText.h"
#include "PjlPostScriptJob.h"
#include "ProgramsOfRoot.h"
#include "PlatformRoot.h"
#include "PropertySheets.h"
#include "SheetRobot.h"
#include "SimulatedOfficeDevice.h"
#include "SnmpdPeer.h"
#include "SourceTree.h"
#include "TakenPlatformRoot.h"
#include "Spooler.h"
#include "SpoolerMonitors.h"
#include "UiDesktop.h"
#include "UiMouseCapture.h"
#include "UiPainting.h"
#include "UiRangeControls.h"
#include "UiTabItems.h"
#include "UiWindows.h"
#include "XDevmode.h"

namespace fs = std::filesystem;
namespace DM = DataModelIds;

namespace sheetondevmodetest {

// dmDuplex of two-sided printing flipped on the long edge.
constexpr SHORT kshLongEdge = 2;
// The main job's three printers: the office printer's of the PostScript
// core driver and of the XPS print path, whose jobs carry a job ticket, and
// the universal PostScript driver's, whose basic set-up carries none.
struct Printer {
  const char16_t* pszName;
  bool fTicket;
};
constexpr Printer kaPrinters[] = {
    {u"Ordan Office C5540 MFP", true}, {u"Ordan Office C5540 MFP XPS", true}, {u"Ordan Universal PostScript", false}};

fs::path ProgramFolder() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

using ordantest::Narrow;

std::string ReadAll(const fs::path& krPath) {
  std::ifstream in(krPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the pages show of the document's choices.
struct Shown {
  std::string strSides;        // Paper/Output's two-sided list, its selection
  std::string strOrientation;  // Layout's orientation button that is checked
  std::string strCopies;       // Layout's copies edit
  std::string strTreeCopies;   // the Advanced tree's "Copies" item
  bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& rout, const Shown& kro) {
  return rout << "{" << kro.strSides << " | " << kro.strOrientation << " | " << kro.strCopies << " | "
              << kro.strTreeCopies << "}";
}

// What the DEVMODE carries of them: its public fields and its private
// part's settings.
struct Carried {
  int iCopies = 0, iDuplex = 0, iOrientation = 0;
  LONG lPrivateCopies = 0;  // 0: none
  LONG lPrivateSides = 0;
  bool operator==(const Carried&) const = default;
};

std::ostream& operator<<(std::ostream& rout, const Carried& kro) {
  return rout << "{dmCopies " << kro.iCopies << ", dmDuplex " << kro.iDuplex << ", dmOrientation "
              << kro.iOrientation << ", private copies " << kro.lPrivateCopies << ", private sides "
              << kro.lPrivateSides << "}";
}

Carried CarriedBy(std::vector<BYTE> vDevmode) {
  auto* pDm = reinterpret_cast<DEVMODEW*>(vDevmode.data());
  Carried o{pDm->dmCopies, pDm->dmDuplex, pDm->dmOrientation};
  XDevmode oXDevmode;
  if (!oXDevmode.Initialize(pDm) || !oXDevmode.InitializeMapOnFirstUse()) return o;
  const AttributeBytesIndexedList& kroList =
      oXDevmode.GetAttributeBytesIndexedListRef(PersistentAttributes::GetDataModelDocPropNameSpaceId());
  bool fFound = false;
  const LONG klCopies = kroList.GetIntegerValue(AttributeBytesFeatureId(DM::FEAT_COPIES), &fFound);
  o.lPrivateCopies = fFound ? klCopies : 0;
  const LONG klSides = kroList.GetOptionValue(AttributeBytesFeatureId(DM::FEAT_SIDES), &fFound);
  o.lPrivateSides = fFound ? klSides : 0;
  return o;
}

using ordantest::ShowSheetPage;
using ordantest::WindowText;
using ordantest::WindowClass;
using ordantest::FindShownControl;

// Layout's copies edit: the buddy of its up-down control.
HWND CopiesEdit(HWND hFrame) {
  const HWND khUpDown = FindShownControl(ShowSheetPage(hFrame, u"Layout"), u"msctls_updown32");
  return khUpDown != nullptr ? reinterpret_cast<HWND>(SendMessageW(khUpDown, UDM_GETBUDDY, 0, 0)) : nullptr;
}

// The Advanced page's tree items, and the index of the first one that
// starts with the text (-1 for none).
std::vector<std::u16string> TreeItems(HWND hFrame, HWND* phPage = nullptr) {
  const HWND khPage = ShowSheetPage(hFrame, u"Advanced");
  if (phPage != nullptr) *phPage = khPage;
  const HWND khTree = FindShownControl(khPage, u"SysTreeView32");
  return khTree != nullptr ? plat::DialogRobot::TreeItems(khTree) : std::vector<std::u16string>();
}

int TreeIndex(const std::vector<std::u16string>& krvItems, const std::u16string& krstrStart) {
  for (size_t i = 0; i < krvItems.size(); ++i) {
    const size_t kFirst = krvItems[i].find_first_not_of(u' ');
    if (kFirst != std::u16string::npos && krvItems[i].compare(kFirst, krstrStart.size(), krstrStart) == 0) return int(i);
  }
  return -1;
}

Shown ReadShown(HWND hFrame, plat::DialogRobot& rRobot) {
  Shown o;
  const HWND khSides = FindShownControl(ShowSheetPage(hFrame, u"Paper/Output"), u"ComboBox", [&](HWND h) {
    for (const std::u16string& kr : rRobot.Items(GetParent(h), GetDlgCtrlID(h)))
      if (kr.find(u"Two-Sided") != std::u16string::npos) return true;
    return false;
  });
  if (khSides != nullptr) {
    const int kiSel = rRobot.Selection(GetParent(khSides), GetDlgCtrlID(khSides));
    const std::vector<std::u16string> kvItems = rRobot.Items(GetParent(khSides), GetDlgCtrlID(khSides));
    if (kiSel >= 0 && size_t(kiSel) < kvItems.size()) o.strSides = Narrow(kvItems[size_t(kiSel)]);
  }
  const HWND khChecked = FindShownControl(ShowSheetPage(hFrame, u"Layout"), u"Button", [](HWND h) {
    const std::u16string kstr = WindowText(h);
    return (kstr == u"Portrait" || kstr == u"Landscape" || kstr == u"Rotated landscape") &&
           SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED;
  });
  if (khChecked != nullptr) o.strOrientation = Narrow(WindowText(khChecked));
  if (const HWND khEdit = CopiesEdit(hFrame)) o.strCopies = Narrow(WindowText(khEdit));
  const std::vector<std::u16string> kvTree = TreeItems(hFrame);
  const int kiCopies = TreeIndex(kvTree, u"Copies: ");
  if (kiCopies >= 0) o.strTreeCopies = Narrow(kvTree[size_t(kiCopies)].substr(kvTree[size_t(kiCopies)].find(u':') + 2));
  return o;
}

class DocumentSheetOnDevmodeTest : public testing::Test {
 protected:
  // The main job's root, made once by samplemodel against the device.
  static void SetUpTestSuite() {
    if (!ordantest::SnmpdPeer::Installed()) return;
    std::string strTemplate = (fs::temp_directory_path() / "sheetdevmode-XXXXXX").string();
    if (mkdtemp(strTemplate.data()) == nullptr) return;
    s_pFolder = new fs::path(strTemplate);
    s_pDevice = new sampleproduct::SimulatedOfficeDevice;
    if (!s_pDevice->StartForPrograms()) return;
    fs::create_directories(*s_pFolder / "scratch");
    s_pMain = new ordantest::ProgramOutcome(ordantest::RunProgramApart(
        (ProgramFolder() / "samplemodel").string(), {(*s_pFolder / "main").string()}, (*s_pFolder / "scratch").string(),
        s_pFolder->string()));
    if (s_pMain->iStatus != 0) return;
    // This process is the application: its platform is the root's (for the
    // suite's programs too, through the variable), until the suite ends.
    s_oRoot.Take((*s_pFolder / "main" / "root").string());
  }
  static void TearDownTestSuite() {
    StopProgramsOfTheRoot();
    // The programs of the tests after this suite must not find the root again.
    s_oRoot.GiveBack();
    unsetenv("ORDAN_DEVLINK_LOOPBACK_PEERS");
    delete s_pDevice;
    s_pDevice = nullptr;
    std::error_code ec;
    if (s_pFolder != nullptr) fs::remove_all(*s_pFolder, ec);
    delete s_pFolder;
    s_pFolder = nullptr;
    delete s_pMain;
    s_pMain = nullptr;
  }
  void SetUp() override {
    if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd (snmpd)");
    ASSERT_NE(s_pMain, nullptr) << "the simulated office device did not start";
    ASSERT_EQ(s_pMain->iStatus, 0) << s_pMain->strErr;
  }
  // The programs a job started from the root (its status monitor) go with the suite.
  static void StopProgramsOfTheRoot() {
    if (s_pFolder != nullptr) ordantest::EndProgramsOfRoot(*s_pFolder / "main" / "root");
  }

  // The printer's DEVMODE as an application keeps it for its document: the
  // printer's, with two-sided, landscape and 3 copies set in its public fields.
  static std::vector<BYTE> ApplicationDevmode(const std::u16string& krstrPrinter) {
    std::u16string strName = krstrPrinter;
    HANDLE hPrinter = nullptr;
    if (!OpenPrinterW(strName.data(), &hPrinter, nullptr)) return {};
    const LONG klSize = DocumentPropertiesW(nullptr, hPrinter, strName.data(), nullptr, nullptr, 0);
    std::vector<BYTE> v(size_t(std::max<LONG>(klSize, 0)));
    auto* pDm = reinterpret_cast<DEVMODEW*>(v.data());
    if (klSize <= 0 || DocumentPropertiesW(nullptr, hPrinter, strName.data(), pDm, nullptr, DM_OUT_BUFFER) != IDOK) v.clear();
    ClosePrinter(hPrinter);
    if (v.empty()) return v;
    pDm->dmDuplex = kshLongEdge;
    pDm->dmOrientation = DMORIENT_LANDSCAPE;
    pDm->dmCopies = 3;
    pDm->dmFields |= DM_DUPLEX | DM_ORIENTATION | DM_COPIES;
    return v;
  }

  // The document sheet opened on the DEVMODE, which takes what it hands
  // back; fnDrive runs on the frame once it is shown and ends it (OK or
  // Cancel). The answer of DocumentPropertiesW.
  static LONG OpenSheet(const std::u16string& krstrPrinter, std::vector<BYTE>& rvDevmode,
                        const std::function<void(HWND, plat::DialogRobot&)>& krfnDrive) {
    std::u16string strName = krstrPrinter;
    HANDLE hPrinter = nullptr;
    if (!OpenPrinterW(strName.data(), &hPrinter, nullptr)) return -1;
    plat::DialogRobot oRobot;
    bool fShown = false;
    oRobot.OnDialogShown([&](HWND hFrame, UINT) {
      if (fShown) return;  // a message box of the sheet's
      fShown = true;
      krfnDrive(hFrame, oRobot);
      if (IsWindow(hFrame)) oRobot.Click(hFrame, IDCANCEL);
    });
    std::vector<BYTE> vOut(rvDevmode.size());
    auto* pIn = reinterpret_cast<DEVMODEW*>(rvDevmode.data());
    auto* pOut = reinterpret_cast<DEVMODEW*>(vOut.data());
    const LONG klAnswer = DocumentPropertiesW(nullptr, hPrinter, strName.data(), pOut, pIn,
                                              DM_IN_PROMPT | DM_IN_BUFFER | DM_OUT_BUFFER);
    oRobot.OnDialogShown(nullptr);
    ClosePrinter(hPrinter);
    if (klAnswer > 0) rvDevmode = std::move(vOut);
    return klAnswer;
  }

  // Types the text over the copies edit's and moves the focus away (to
  // the page's job name edit), as a user does.
  static void TypeCopies(HWND hFrame, plat::DialogRobot& rRobot, const std::u16string& krstrText) {
    const HWND khEdit = CopiesEdit(hFrame);
    ASSERT_NE(khEdit, nullptr) << "Layout's copies edit";
    const HWND khParent = GetParent(khEdit);
    const HWND khOther = FindShownControl(khParent, u"Edit", [&](HWND h) { return h != khEdit; });
    ASSERT_NE(khOther, nullptr) << "another edit of the page";
    plat::MoveFocus(khEdit);
    ASSERT_TRUE(rRobot.SetSelection(khParent, GetDlgCtrlID(khEdit), 0, -1));
    ASSERT_TRUE(rRobot.Type(khParent, GetDlgCtrlID(khEdit), krstrText));
    plat::MoveFocus(khOther);  // the edit left hears it
  }

  // printjob's job of the sample text from the DEVMODE: its PJL lines and PostScript.
  static pjlpostscriptjob::Job PrintFrom(const std::u16string& krstrPrinter, const std::vector<BYTE>& krvDevmode,
                                         std::string& rstrErrors) {
    const fs::path kDevmode = *s_pFolder / "devmode.bin", kJob = *s_pFolder / "job.prn";
    std::ofstream(kDevmode, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(krvDevmode.data()), std::streamsize(krvDevmode.size()));
    std::error_code ec;
    fs::remove(kJob, ec);
    // The root is this process's (its variable), and so the job's.
    const ordantest::ProgramOutcome koRun = ordantest::RunProgramApart(
        (ProgramFolder() / "printjob").string(),
        {"--devmode", kDevmode.string(), "--output", kJob.string(), Narrow(krstrPrinter),
         ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"},
        (*s_pFolder / "scratch").string(), s_pFolder->string());
    rstrErrors = koRun.strErr;
    return koRun.iStatus == 0 ? pjlpostscriptjob::SplitJob(ReadAll(kJob)) : pjlpostscriptjob::Job{};
  }

  // printjob's job from the DEVMODE makes that many copies, two-sided and
  // landscape: its ticket (where the printer's jobs carry one) and its
  // PostScript say so, and Ghostscript's first page is wider than high.
  static void ExpectJobPrints(const Printer& krPrinter, const std::vector<BYTE>& krvDevmode, int iCopies) {
    SCOPED_TRACE("the job printed from the DEVMODE");
    std::string strErrors;
    const pjlpostscriptjob::Job koJob = PrintFrom(krPrinter.pszName, krvDevmode, strErrors);
    ASSERT_FALSE(koJob.strPostScript.empty()) << strErrors;
    const std::string kstrCopies = std::to_string(iCopies);
    if (krPrinter.fTicket) {
      std::string strTicket;
      for (const std::string& krLine : koJob.vPjlLines)
        if (krLine.rfind("@PJL VTKQ ", 0) == 0) strTicket += krLine.substr(10) + "\n";
      EXPECT_NE(strTicket.find("<copies syntax=\"integer\">" + kstrCopies + "</copies>"), std::string::npos)
          << strTicket;
      EXPECT_NE(strTicket.find("<sides syntax=\"keyword\">two-sided-long-edge</sides>"), std::string::npos)
          << strTicket;
    }
    const std::string& krstrPs = koJob.strPostScript;
    EXPECT_NE(krstrPs.find("/Duplex true /Tumble false"), std::string::npos);
    EXPECT_NE(krstrPs.find("%%BeginNonPPDFeature: NumCopies " + kstrCopies + "\n" + kstrCopies + " "),
              std::string::npos);
    int iWidth = 0, iHeight = 0;
    ASSERT_TRUE(RenderFirstPage(krstrPs, iWidth, iHeight)) << "Ghostscript rendered no page";
    EXPECT_GT(iWidth, iHeight) << "a landscape page";
  }

  // The job's first page as Ghostscript renders it (the device's procedures
  // first when the job calls them): its size in pixels.
  static bool RenderFirstPage(const std::string& krstrPostScript, int& riWidth, int& riHeight) {
    size_t cTop = 0, cBottom = 0;
    return RenderFirstPage(krstrPostScript, riWidth, riHeight, cTop, cBottom);
  }
  // The same, with the dark pixels of its upper and lower halves: a page
  // printed from the top down inks its upper half more, one turned over its
  // lower half.
  static bool RenderFirstPage(const std::string& krstrPostScript, int& riWidth, int& riHeight, size_t& rcTop,
                              size_t& rcBottom) {
    std::string strPs = krstrPostScript;
    if (strPs.find("/RRCustomProcs") != std::string::npos)
      strPs = ReadAll(ordantest::SourceDir() + "/tools/samplemodel/data/DeviceProcset.ps") + strPs;
    const fs::path kPs = *s_pFolder / "job.ps", kPage = *s_pFolder / "page.ppm";
    std::ofstream(kPs, std::ios::binary | std::ios::trunc) << strPs;
    std::error_code ec;
    fs::remove(kPage, ec);
    const ordantest::ProgramOutcome koGs = ordantest::RunProgramApart(
        pjlpostscriptjob::kGhostscript,
        {"-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-sDEVICE=ppmraw", "-r20", "-dFirstPage=1", "-dLastPage=1",
         "-sOutputFile=" + kPage.string(), kPs.string()},
        (*s_pFolder / "scratch").string(), s_pFolder->string());
    std::ifstream in(kPage, std::ios::binary);
    // "P6", its width, height and largest value, comment lines between.
    std::vector<std::string> vTokens;
    for (std::string strLine; vTokens.size() < 4 && std::getline(in, strLine);) {
      if (strLine.rfind('#', 0) == 0) continue;
      std::istringstream fields(strLine);
      for (std::string str; fields >> str;) vTokens.push_back(str);
    }
    if (koGs.iStatus != 0 || vTokens.size() < 4 || vTokens[0] != "P6") return false;
    riWidth = std::atoi(vTokens[1].c_str());
    riHeight = std::atoi(vTokens[2].c_str());
    const std::string kstrPixels(std::istreambuf_iterator<char>(in), {});
    rcTop = rcBottom = 0;
    // The first copy's pixels: a job of copies renders each.
    const size_t kcb =
        std::min(kstrPixels.size(), size_t(std::max(riWidth, 0)) * size_t(std::max(riHeight, 0)) * 3);
    for (size_t i = 0; i + 2 < kcb; i += 3) {
      const int kiLight = uint8_t(kstrPixels[i]) + uint8_t(kstrPixels[i + 1]) + uint8_t(kstrPixels[i + 2]);
      if (kiLight < 3 * 128) ++(int(i / 3 / size_t(riWidth)) < riHeight / 2 ? rcTop : rcBottom);
    }
    return true;
  }

  static fs::path* s_pFolder;
  static sampleproduct::SimulatedOfficeDevice* s_pDevice;
  static ordantest::ProgramOutcome* s_pMain;
  static inline ordantest::TakenPlatformRoot s_oRoot;
};

fs::path* DocumentSheetOnDevmodeTest::s_pFolder = nullptr;
sampleproduct::SimulatedOfficeDevice* DocumentSheetOnDevmodeTest::s_pDevice = nullptr;
ordantest::ProgramOutcome* DocumentSheetOnDevmodeTest::s_pMain = nullptr;

// The pages show the application's two-sided, landscape and 3 copies; OK
// without a change hands them back, and so does a sheet opened again on
// what OK returned; Cancel hands back the DEVMODE as it came. The job
// printed from what OK returned is the application's.
TEST_F(DocumentSheetOnDevmodeTest, TheSheetShowsTheDevmodeItIsOpenedOnAndHandsItBackUnchanged) {
  const Shown koExpected{"Two-Sided, Flip on Long Edge", "Landscape", "3", "3"};
  const Carried koCarried{3, kshLongEdge, DMORIENT_LANDSCAPE, 3, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE};
  for (const Printer& krPrinter : kaPrinters) {
    const char16_t* kpszPrinter = krPrinter.pszName;
    SCOPED_TRACE(Narrow(kpszPrinter));
    std::vector<BYTE> vDevmode = ApplicationDevmode(kpszPrinter);
    ASSERT_FALSE(vDevmode.empty());
    struct Case {
      const char* pszWhat;
      int iEnd;
    } const kCases[] = {{"OK on the application's DEVMODE", IDOK},
                        {"OK on the DEVMODE the sheet's OK returned", IDOK},
                        {"Cancel", IDCANCEL}};
    for (const Case& k : kCases) {
      SCOPED_TRACE(k.pszWhat);
      const std::vector<BYTE> kvBefore = vDevmode;
      Shown oShown;
      const LONG klAnswer = OpenSheet(kpszPrinter, vDevmode, [&](HWND hFrame, plat::DialogRobot& rRobot) {
        oShown = ReadShown(hFrame, rRobot);
        rRobot.Click(hFrame, k.iEnd);
      });
      EXPECT_EQ(klAnswer, k.iEnd);
      EXPECT_EQ(oShown, koExpected);
      const Carried koBack = CarriedBy(vDevmode);
      EXPECT_EQ(koBack.iCopies, 3);
      EXPECT_EQ(koBack.iDuplex, kshLongEdge);
      EXPECT_EQ(koBack.iOrientation, DMORIENT_LANDSCAPE);
      if (k.iEnd == IDOK) EXPECT_EQ(koBack, koCarried);
      if (k.iEnd == IDCANCEL) EXPECT_EQ(koBack, CarriedBy(kvBefore)) << "Cancel changes nothing";
      if (&k == &kCases[0]) ExpectJobPrints(krPrinter, vDevmode, 3);
    }
  }
}

// Every copies pick reaches dmCopies and the private part: typed in
// Layout's edit (a letter typed after the digits is not taken), or the
// Advanced tree's quick choice; the other choices stay the application's.
// The job printed from the DEVMODE makes those copies, two-sided and
// landscape.
TEST_F(DocumentSheetOnDevmodeTest, EveryCopiesPickReachesTheDevmodeAndTheJob) {
  struct Case {
    const char* pszWhat;
    std::u16string strTyped;  // empty: the tree's quick choice
    int iCopies;
  } const kCases[] = {{"7 typed", u"7", 7}, {"999 typed", u"999", 999}, {"12x typed", u"12x", 12},
                      {"the tree's quick choice of 5", u"", 5}};
  for (const Printer& krPrinter : kaPrinters) {
    const char16_t* kpszPrinter = krPrinter.pszName;
    SCOPED_TRACE(Narrow(kpszPrinter));
    for (const Case& k : kCases) {
      SCOPED_TRACE(k.pszWhat);
      std::vector<BYTE> vDevmode = ApplicationDevmode(kpszPrinter);
      ASSERT_FALSE(vDevmode.empty());
      Shown oShown;
      const LONG klAnswer = OpenSheet(kpszPrinter, vDevmode, [&](HWND hFrame, plat::DialogRobot& rRobot) {
        if (!k.strTyped.empty()) {
          TypeCopies(hFrame, rRobot, k.strTyped);
        } else {
          HWND hPage = nullptr;
          const std::vector<std::u16string> kvItems = TreeItems(hFrame, &hPage);
          const int kiQuick = TreeIndex(kvItems, u"Copies (quick choice)");
          ASSERT_GE(kiQuick, 0) << "the tree's quick choice of copies";
          // Its second entry: 5.
          EXPECT_TRUE(rRobot.TreeChoose(hPage, kiQuick, 1));
        }
        oShown = ReadShown(hFrame, rRobot);
        rRobot.Click(hFrame, IDOK);
      });
      EXPECT_EQ(klAnswer, IDOK);
      const std::string kstrCopies = std::to_string(k.iCopies);
      EXPECT_EQ(oShown, (Shown{"Two-Sided, Flip on Long Edge", "Landscape", kstrCopies, kstrCopies}));
      EXPECT_EQ(CarriedBy(vDevmode),
                (Carried{k.iCopies, kshLongEdge, DMORIENT_LANDSCAPE, k.iCopies, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE}));
      if (k.iCopies == 7) ExpectJobPrints(krPrinter, vDevmode, 7);
    }
  }
}

// The Layout page's edits: the copies (its up-down's buddy), the job name
// (the other one a user types in) and the "This job" summary (read-only).
HWND LayoutEdit(HWND hPage, const char* pszWhich) {
  const HWND khUpDown = FindShownControl(hPage, u"msctls_updown32");
  const HWND khCopies = khUpDown != nullptr ? reinterpret_cast<HWND>(SendMessageW(khUpDown, UDM_GETBUDDY, 0, 0)) : nullptr;
  if (std::string(pszWhich) == "copies") return khCopies;
  const bool kfSummary = std::string(pszWhich) == "summary";
  return FindShownControl(hPage, u"Edit", [&](HWND h) {
    return h != khCopies && ((GetWindowLongPtrW(h, GWL_STYLE) & ES_READONLY) != 0) == kfSummary;
  });
}

// Types the text over the edit's and moves the focus on, as a user does:
// the edit left hears that it lost the focus.
void TypeAndLeave(plat::DialogRobot& rRobot, HWND hEdit, HWND hNext, const std::u16string& krstrText) {
  ASSERT_NE(hEdit, nullptr);
  plat::MoveFocus(hEdit);
  ASSERT_TRUE(rRobot.SetSelection(GetParent(hEdit), GetDlgCtrlID(hEdit), 0, -1));
  ASSERT_TRUE(rRobot.Type(GetParent(hEdit), GetDlgCtrlID(hEdit), krstrText));
  plat::MoveFocus(hNext);
}

// Whether the sheet's Apply is enabled: a change waits to be applied.
bool ApplyEnabled(HWND hFrame) { return IsWindowEnabled(GetDlgItem(hFrame, IDC_PROPSHEET_APPLYNOW)) != FALSE; }

// Clicks the Layout page's sub-tab of that index (0 Job, 1 Color) as a user does.
void ShowLayoutTab(HWND hPage, int iTab) {
  const HWND khTab = FindShownControl(hPage, u"SysTabControl32");
  ASSERT_NE(khTab, nullptr) << "Layout's Job and Color tabs";
  if (SendMessageW(khTab, TCM_GETCURSEL, 0, 0) == iTab) return;
  RECT rc{};
  SendMessageW(khTab, TCM_GETITEMRECT, WPARAM(iTab), reinterpret_cast<LPARAM>(&rc));
  POINT pt{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  MapWindowPoints(khTab, nullptr, &pt, 1);
  plat::ClickScreenPointForTesting(pt);
  ASSERT_EQ(SendMessageW(khTab, TCM_GETCURSEL, 0, 0), iTab);
}

// Picks the entry after the selected one (the first after the last) of the
// list of the shown sub-tab, and answers the entry picked.
std::u16string PickOtherEntry(plat::DialogRobot& rRobot, HWND hPage) {
  const HWND khList = FindShownControl(hPage, u"ComboBox");
  if (khList == nullptr) return u"(no list)";
  const HWND khParent = GetParent(khList);
  const int kiId = GetDlgCtrlID(khList);
  const std::vector<std::u16string> kvItems = rRobot.Items(khParent, kiId);
  if (kvItems.size() < 2) return u"(one entry)";
  // A list greyed as a whole (the universal printer's job types) is no pick a user makes.
  if (!IsWindowEnabled(khList)) return u"(greyed)";
  const int kiNext = (rRobot.Selection(khParent, kiId) + 1) % int(kvItems.size());
  EXPECT_TRUE(rRobot.Pick(khParent, kiId, kiNext));
  return kvItems[size_t(kiNext)];
}

// Every change of every control of the Layout page enables Apply at once
// and the "This job" summary shows the copies and the job name as they now
// are: on a fresh sheet, and after an Apply, which leaves the sheet open on
// the page. The copies typed after an Apply reach the DEVMODE that OK
// hands back, and the job made from it.
TEST_F(DocumentSheetOnDevmodeTest, EveryLayoutChangeEnablesApplyAndTheSummaryFollowsAlsoAfterApply) {
  enum class Act { TypeCopies, UpArrow, DownArrow, Portrait, Rotated, Collate, TypeJobName, JobTabList, ColorTabList };
  struct Case {
    const char* pszWhat;
    Act eAct;
    const char* pszCopies;  // the copies the summary and the edit show after (3: the application's)
  } const kCases[] = {{"12 typed in Copies", Act::TypeCopies, "12"},
                      {"Copies' up arrow", Act::UpArrow, "4"},
                      {"Copies' down arrow", Act::DownArrow, "2"},
                      {"Portrait", Act::Portrait, "3"},
                      {"Rotated landscape", Act::Rotated, "3"},
                      {"Collate copies", Act::Collate, "3"},
                      {"a job name typed", Act::TypeJobName, "3"},
                      {"the Job tab's list", Act::JobTabList, "3"},
                      {"the Color tab's list", Act::ColorTabList, "3"}};
  for (const Printer& krPrinter : kaPrinters) {
    SCOPED_TRACE(Narrow(krPrinter.pszName));
    for (const bool kfAfterApply : {false, true}) {
      SCOPED_TRACE(kfAfterApply ? "after an Apply" : "on a fresh sheet");
      for (const Case& k : kCases) {
        SCOPED_TRACE(k.pszWhat);
        std::vector<BYTE> vDevmode = ApplicationDevmode(krPrinter.pszName);
        ASSERT_FALSE(vDevmode.empty());
        const LONG klAnswer = OpenSheet(krPrinter.pszName, vDevmode, [&](HWND hFrame, plat::DialogRobot& rRobot) {
          const HWND khPage = ShowSheetPage(hFrame, u"Layout");
          const HWND khCopies = LayoutEdit(khPage, "copies"), khJobName = LayoutEdit(khPage, "jobname"),
                     khSummary = LayoutEdit(khPage, "summary");
          ASSERT_TRUE(khCopies != nullptr && khJobName != nullptr && khSummary != nullptr) << "Layout's edits";
          if (kfAfterApply) {
            // A job name first, applied: the sheet stays open on the page.
            TypeAndLeave(rRobot, khJobName, khCopies, u"First");
            ASSERT_TRUE(ApplyEnabled(hFrame));
            rRobot.Click(hFrame, IDC_PROPSHEET_APPLYNOW);
            ASSERT_FALSE(ApplyEnabled(hFrame)) << "Apply took the change";
          }
          ASSERT_FALSE(ApplyEnabled(hFrame));
          const std::u16string kstrJobName = kfAfterApply ? u"First" : u"";
          std::u16string strNewJobName = kstrJobName;
          bool fDone = true;
          const auto kfnClick = [&](const std::u16string& krstrText) {
            const HWND kh = FindShownControl(khPage, u"Button", [&](HWND h) { return WindowText(h) == krstrText; });
            // A choice the printer does not offer is greyed: no user makes it.
            fDone = kh != nullptr && IsWindowEnabled(kh) && rRobot.Click(khPage, GetDlgCtrlID(kh));
          };
          switch (k.eAct) {
            case Act::TypeCopies: TypeAndLeave(rRobot, khCopies, khJobName, u"12"); break;
            case Act::UpArrow: plat::ClickUpDownArrow(FindShownControl(khPage, u"msctls_updown32"), true); break;
            case Act::DownArrow: plat::ClickUpDownArrow(FindShownControl(khPage, u"msctls_updown32"), false); break;
            case Act::Portrait: kfnClick(u"Portrait"); break;
            case Act::Rotated: kfnClick(u"Rotated landscape"); break;
            case Act::Collate: kfnClick(u"Collate copies"); break;
            case Act::TypeJobName:
              strNewJobName = u"Quarterly report";
              TypeAndLeave(rRobot, khJobName, khCopies, strNewJobName);
              break;
            case Act::JobTabList:
            case Act::ColorTabList: {
              ShowLayoutTab(khPage, k.eAct == Act::JobTabList ? 0 : 1);
              const std::u16string kstrPicked = PickOtherEntry(rRobot, khPage);
              SCOPED_TRACE("picked " + Narrow(kstrPicked));
              if (kstrPicked == u"(greyed)") {
                fDone = false;
                break;
              }
              ASSERT_NE(kstrPicked[0], u'(') << Narrow(kstrPicked);
              break;
            }
          }
          if (!fDone) {
            rRobot.Click(hFrame, IDCANCEL);
            return;
          }
          EXPECT_TRUE(ApplyEnabled(hFrame)) << "the change enables Apply at once";
          EXPECT_EQ(Narrow(WindowText(khCopies)), k.pszCopies);
          const std::string kstrSummary = Narrow(WindowText(khSummary));
          EXPECT_NE(kstrSummary.find(std::string("Copies: ") + k.pszCopies), std::string::npos) << kstrSummary;
          if (!strNewJobName.empty())
            EXPECT_NE(kstrSummary.find(Narrow(strNewJobName)), std::string::npos) << kstrSummary;
          // A job type that asks for more at OK (a secure print's PIN) is
          // not finished here: Cancel, the application's copies back.
          rRobot.Click(hFrame, k.eAct == Act::JobTabList ? IDCANCEL : IDOK);
        });
        if (klAnswer == IDCANCEL) {
          EXPECT_EQ(CarriedBy(vDevmode), CarriedBy(ApplicationDevmode(krPrinter.pszName))) << "Cancel changes nothing";
          continue;
        }
        EXPECT_EQ(klAnswer, IDOK);
        const Carried koBack = CarriedBy(vDevmode);
        EXPECT_EQ(koBack.iCopies, std::atoi(k.pszCopies));
        EXPECT_EQ(koBack.lPrivateCopies, std::atoi(k.pszCopies));
        if (kfAfterApply && k.eAct == Act::TypeCopies) ExpectJobPrints(krPrinter, vDevmode, 12);
      }
    }
  }
}

// The copies typed and then a click on a button of the page, as a user
// does: the click takes the focus from the edit, which commits the count
// then, so the page's "This job" summary shows it at once; OK hands back
// the count and the button's choice.
TEST_F(DocumentSheetOnDevmodeTest, CopiesTypedThenAButtonClickedAreTakenAtTheClick) {
  struct Case {
    const char16_t* pszButton;
    int iOrientation;
  } const kCases[] = {{u"Portrait", DMORIENT_PORTRAIT}, {u"Collate copies", DMORIENT_LANDSCAPE}};
  for (const Printer& krPrinter : kaPrinters) {
    SCOPED_TRACE(Narrow(krPrinter.pszName));
    for (const Case& k : kCases) {
      SCOPED_TRACE(Narrow(k.pszButton));
      std::vector<BYTE> vDevmode = ApplicationDevmode(krPrinter.pszName);
      ASSERT_FALSE(vDevmode.empty());
      bool fClicked = false;
      const LONG klAnswer = OpenSheet(krPrinter.pszName, vDevmode, [&](HWND hFrame, plat::DialogRobot& rRobot) {
        const HWND khPage = ShowSheetPage(hFrame, u"Layout");
        const HWND khCopies = LayoutEdit(khPage, "copies"), khSummary = LayoutEdit(khPage, "summary");
        ASSERT_TRUE(khCopies != nullptr && khSummary != nullptr) << "Layout's edits";
        plat::MoveFocus(khCopies);
        ASSERT_TRUE(rRobot.SetSelection(khPage, GetDlgCtrlID(khCopies), 0, -1));
        ASSERT_TRUE(rRobot.Type(khPage, GetDlgCtrlID(khCopies), u"12"));
        const HWND khButton = FindShownControl(khPage, u"Button", [&](HWND h) { return WindowText(h) == k.pszButton; });
        ASSERT_NE(khButton, nullptr);
        fClicked = IsWindowEnabled(khButton) && rRobot.Click(khPage, GetDlgCtrlID(khButton));
        if (!fClicked) {  // a choice the printer does not offer is greyed
          rRobot.Click(hFrame, IDCANCEL);
          return;
        }
        EXPECT_EQ(GetFocus(), khButton);
        const std::string kstrSummary = Narrow(WindowText(khSummary));
        EXPECT_NE(kstrSummary.find("Copies: 12"), std::string::npos) << kstrSummary;
        rRobot.Click(hFrame, IDOK);
      });
      if (!fClicked) continue;
      EXPECT_EQ(klAnswer, IDOK);
      const Carried koBack = CarriedBy(vDevmode);
      EXPECT_EQ(koBack.iCopies, 12);
      EXPECT_EQ(koBack.lPrivateCopies, 12);
      EXPECT_EQ(koBack.iOrientation, k.iOrientation);
    }
  }
}

// The copies typed, applied, typed again and applied: each Apply takes the
// count it sees and greys, Cancel then hands back the last applied; a count
// typed after the last Apply and cancelled is not taken.
TEST_F(DocumentSheetOnDevmodeTest, EachApplyTakesTheCopiesTypedAndCancelKeepsTheLastApplied) {
  struct Case {
    const char* pszWhat;
    std::vector<std::u16string> vApplied;  // typed, each then applied
    std::u16string strTypedLast;           // typed after the last Apply (empty: none)
    int iEnd;
    int iCopies;
  } const kCases[] = {{"12 applied, OK", {u"12"}, u"", IDOK, 12},
                      {"12 applied, Cancel", {u"12"}, u"", IDCANCEL, 12},
                      {"12 applied, 5 typed, Cancel", {u"12"}, u"5", IDCANCEL, 12},
                      {"12 applied, 5 typed, OK", {u"12"}, u"5", IDOK, 5},
                      {"12 then 5 applied, Cancel", {u"12", u"5"}, u"", IDCANCEL, 5}};
  for (const Printer& krPrinter : kaPrinters) {
    SCOPED_TRACE(Narrow(krPrinter.pszName));
    for (const Case& k : kCases) {
      SCOPED_TRACE(k.pszWhat);
      std::vector<BYTE> vDevmode = ApplicationDevmode(krPrinter.pszName);
      ASSERT_FALSE(vDevmode.empty());
      const LONG klAnswer = OpenSheet(krPrinter.pszName, vDevmode, [&](HWND hFrame, plat::DialogRobot& rRobot) {
        const HWND khPage = ShowSheetPage(hFrame, u"Layout");
        const HWND khCopies = LayoutEdit(khPage, "copies"), khJobName = LayoutEdit(khPage, "jobname"),
                   khSummary = LayoutEdit(khPage, "summary");
        ASSERT_TRUE(khCopies != nullptr && khJobName != nullptr && khSummary != nullptr) << "Layout's edits";
        std::vector<std::u16string> vTyped = k.vApplied;
        if (!k.strTypedLast.empty()) vTyped.push_back(k.strTypedLast);
        for (size_t i = 0; i < vTyped.size(); ++i) {
          SCOPED_TRACE("typed " + Narrow(vTyped[i]));
          TypeAndLeave(rRobot, khCopies, khJobName, vTyped[i]);
          EXPECT_TRUE(ApplyEnabled(hFrame));
          EXPECT_NE(Narrow(WindowText(khSummary)).find("Copies: " + Narrow(vTyped[i])), std::string::npos)
              << Narrow(WindowText(khSummary));
          if (i >= k.vApplied.size()) continue;
          rRobot.Click(hFrame, IDC_PROPSHEET_APPLYNOW);
          EXPECT_FALSE(ApplyEnabled(hFrame)) << "Apply took the change";
        }
        rRobot.Click(hFrame, k.iEnd);
      });
      EXPECT_EQ(klAnswer, IDOK) << "an applied sheet answers OK, also at Cancel";
      EXPECT_EQ(CarriedBy(vDevmode), (Carried{k.iCopies, kshLongEdge, DMORIENT_LANDSCAPE, k.iCopies,
                                              DM::VAL_SIDES_TWO_SIDED_LONG_EDGE}));
    }
  }
}

// The Advanced tree's copies after an Apply, which leaves the sheet open on
// the tree: its up-down box and its quick choices still set the count once
// and both items show it (a count no quick choice offers selects none), as
// before the Apply; OK hands the last count back.
TEST_F(DocumentSheetOnDevmodeTest, TheTreesCopiesItemsFollowEachOtherAfterAnApply) {
  struct Step {
    const char* pszWhat;
    bool fQuick;     // the quick choices, else the up-down box
    LONG_PTR lPick;  // the quick choice's entry or the up-down's count
    const char* pszSpin;
    const char* pszQuick;  // "" for none selected
  } const kSteps[] = {{"quick choice 5, then Apply", true, 1, "5", "5"},
                      {"up-down to 7", false, 7, "7", ""},
                      {"quick choice 10", true, 2, "10", "10"},
                      {"up-down to 50, a quick choice's count", false, 50, "50", "50"}};
  for (const Printer& krPrinter : kaPrinters) {
    SCOPED_TRACE(Narrow(krPrinter.pszName));
    std::vector<BYTE> vDevmode = ApplicationDevmode(krPrinter.pszName);
    ASSERT_FALSE(vDevmode.empty());
    const LONG klAnswer = OpenSheet(krPrinter.pszName, vDevmode, [&](HWND hFrame, plat::DialogRobot& rRobot) {
      HWND hPage = nullptr;
      const std::vector<std::u16string> kvItems = TreeItems(hFrame, &hPage);
      const int kiSpin = TreeIndex(kvItems, u"Copies: "), kiQuick = TreeIndex(kvItems, u"Copies (quick choice)");
      ASSERT_TRUE(kiSpin >= 0 && kiQuick >= 0) << "the tree's copies items";
      for (const Step& k : kSteps) {
        SCOPED_TRACE(k.pszWhat);
        EXPECT_TRUE(rRobot.TreeChoose(hPage, k.fQuick ? kiQuick : kiSpin, k.lPick));
        EXPECT_TRUE(ApplyEnabled(hFrame)) << "the change enables Apply";
        const std::vector<std::u16string> kvNow = TreeItems(hFrame);
        EXPECT_EQ(Narrow(kvNow.at(size_t(kiSpin))), std::string("  Copies: ") + k.pszSpin);
        EXPECT_EQ(Narrow(kvNow.at(size_t(kiQuick))),
                  std::string("  Copies (quick choice)") + (*k.pszQuick != 0 ? std::string(": ") + k.pszQuick : ""));
        if (&k == &kSteps[0]) rRobot.Click(hFrame, IDC_PROPSHEET_APPLYNOW);
      }
      rRobot.Click(hFrame, IDOK);
    });
    EXPECT_EQ(klAnswer, IDOK);
    EXPECT_EQ(CarriedBy(vDevmode), (Carried{50, kshLongEdge, DMORIENT_LANDSCAPE, 50, DM::VAL_SIDES_TWO_SIDED_LONG_EDGE}));
  }
}

// "Rotated landscape" picked on the Layout page reaches the DEVMODE: the job
// printed from it turns its landscape pages over (Ghostscript inks the
// lower half of its first page, where the application's landscape inks the
// upper), and the sheet opened again on it shows the pick. The printers of
// the PostScript core driver offer it; the XPS print path's Layout page does
// not.
TEST_F(DocumentSheetOnDevmodeTest, RotatedLandscapeTurnsThePagesAndIsShownAgain) {
  for (const Printer& krPrinter : {kaPrinters[0], kaPrinters[2]}) {
    const char16_t* kpszPrinter = krPrinter.pszName;
    SCOPED_TRACE(Narrow(kpszPrinter));
    std::vector<BYTE> vDevmode = ApplicationDevmode(kpszPrinter);
    ASSERT_FALSE(vDevmode.empty());
    const std::vector<BYTE> kvApplication = vDevmode;
    const LONG klAnswer = OpenSheet(kpszPrinter, vDevmode, [&](HWND hFrame, plat::DialogRobot& rRobot) {
      const HWND khRotated = FindShownControl(ShowSheetPage(hFrame, u"Layout"), u"Button",
                                         [](HWND h) { return WindowText(h) == u"Rotated landscape"; });
      ASSERT_NE(khRotated, nullptr) << "Layout's Rotated landscape";
      EXPECT_TRUE(rRobot.Click(GetParent(khRotated), GetDlgCtrlID(khRotated)));
      EXPECT_EQ(ReadShown(hFrame, rRobot).strOrientation, "Rotated landscape");
      rRobot.Click(hFrame, IDOK);
    });
    ASSERT_EQ(klAnswer, IDOK);
    EXPECT_EQ(CarriedBy(vDevmode).iOrientation, DMORIENT_LANDSCAPE);
    Shown oAgain;
    std::vector<BYTE> vAgain = vDevmode;
    OpenSheet(kpszPrinter, vAgain, [&](HWND hFrame, plat::DialogRobot& rRobot) {
      oAgain = ReadShown(hFrame, rRobot);
      rRobot.Click(hFrame, IDCANCEL);
    });
    EXPECT_EQ(oAgain.strOrientation, "Rotated landscape") << "opened again on the DEVMODE it handed back";
    struct Page {
      int iWidth = 0, iHeight = 0;
      size_t cTop = 0, cBottom = 0;
    } aPages[2];
    for (int i = 0; i < 2; ++i) {
      std::string strErrors;
      const pjlpostscriptjob::Job koJob =
          PrintFrom(kpszPrinter, i == 0 ? kvApplication : vDevmode, strErrors);
      ASSERT_FALSE(koJob.strPostScript.empty()) << strErrors;
      Page& r = aPages[i];
      ASSERT_TRUE(RenderFirstPage(koJob.strPostScript, r.iWidth, r.iHeight, r.cTop, r.cBottom))
          << "Ghostscript rendered no page";
      EXPECT_GT(r.iWidth, r.iHeight) << "a landscape page";
    }
    EXPECT_GT(aPages[0].cTop, aPages[0].cBottom) << "the application's landscape page";
    EXPECT_GT(aPages[1].cBottom, aPages[1].cTop) << "the rotated landscape page, turned over";
  }
}

// The Finishing page's combo box that offers the entry, and that entry's index.
HWND FinishingList(HWND hFrame, plat::DialogRobot& rRobot, const std::u16string& krstrEntry, int& riEntry) {
  return FindShownControl(ShowSheetPage(hFrame, u"Finishing"), u"ComboBox", [&](HWND h) {
    const std::vector<std::u16string> kv = rRobot.Items(GetParent(h), GetDlgCtrlID(h));
    const auto kit = std::find(kv.begin(), kv.end(), krstrEntry);
    riEntry = int(kit - kv.begin());
    return kit != kv.end();
  });
}

// A staple or a punch picked on the Finishing page, with a position, is
// shown when the sheet is opened again on the DEVMODE its OK handed back,
// and OK there hands the same finishing back: the job printed from either
// carries it in its ticket.
TEST_F(DocumentSheetOnDevmodeTest, FinishingPickedIsShownAgainOnTheDevmodeHandedBack) {
  struct Case {
    const char* pszWhat;
    std::u16string strEntry, strPosition;  // no position: the one the pick shows
    const char* pszFinishings;             // the ticket's "finishings" values
  } const kCases[] = {{"one staple, bottom left", u"One staple", u"Bottom left", "21"},
                      {"one staple, top right", u"One staple", u"Top right", "22"},
                      {"two staples", u"Two staples", u"", "28"},
                      {"2 holes", u"2 holes", u"", "90 93"}};
  // The printers whose finisher staples and punches: the office printer's.
  for (const Printer& krPrinter : {kaPrinters[0], kaPrinters[1]}) {
    const char16_t* kpszPrinter = krPrinter.pszName;
    SCOPED_TRACE(Narrow(kpszPrinter));
    for (const Case& k : kCases) {
      SCOPED_TRACE(k.pszWhat);
      std::vector<BYTE> vDevmode = ApplicationDevmode(kpszPrinter);
      ASSERT_FALSE(vDevmode.empty());
      // What the page shows: the entry of the list that has it, and the
      // position button checked.
      const auto kfnShown = [&](HWND hFrame, plat::DialogRobot& rRobot) {
        int iEntry = -1;
        const HWND khList = FinishingList(hFrame, rRobot, k.strEntry, iEntry);
        std::string str = khList == nullptr ? "no list" : "";
        if (khList != nullptr) {
          const int kiSel = rRobot.Selection(GetParent(khList), GetDlgCtrlID(khList));
          const std::vector<std::u16string> kv = rRobot.Items(GetParent(khList), GetDlgCtrlID(khList));
          str = kiSel >= 0 && size_t(kiSel) < kv.size() ? Narrow(kv[size_t(kiSel)]) : "?";
        }
        const HWND khChecked = FindShownControl(ShowSheetPage(hFrame, u"Finishing"), u"Button", [](HWND h) {
          const LONG klKind = GetWindowLongW(h, GWL_STYLE) & 0xF;
          return (klKind == BS_RADIOBUTTON || klKind == BS_AUTORADIOBUTTON) &&
                 SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED;
        });
        return str + " | " + (khChecked != nullptr ? Narrow(WindowText(khChecked)) : "none");
      };
      std::string strPicked;
      LONG klAnswer = OpenSheet(kpszPrinter, vDevmode, [&](HWND hFrame, plat::DialogRobot& rRobot) {
        int iEntry = -1;
        const HWND khList = FinishingList(hFrame, rRobot, k.strEntry, iEntry);
        ASSERT_NE(khList, nullptr) << "the Finishing page's list of " << Narrow(k.strEntry);
        EXPECT_TRUE(rRobot.Pick(GetParent(khList), GetDlgCtrlID(khList), iEntry));
        if (!k.strPosition.empty()) {
          const HWND khPosition = FindShownControl(ShowSheetPage(hFrame, u"Finishing"), u"Button",
                                              [&](HWND h) { return WindowText(h) == k.strPosition; });
          ASSERT_NE(khPosition, nullptr) << Narrow(k.strPosition);
          EXPECT_TRUE(rRobot.Click(GetParent(khPosition), GetDlgCtrlID(khPosition)));
        }
        strPicked = kfnShown(hFrame, rRobot);
        rRobot.Click(hFrame, IDOK);
      });
      ASSERT_EQ(klAnswer, IDOK);
      EXPECT_EQ(strPicked.substr(0, strPicked.find(" | ")), Narrow(k.strEntry));
      if (!k.strPosition.empty()) EXPECT_EQ(strPicked, Narrow(k.strEntry + u" | " + k.strPosition));
      const std::vector<BYTE> kvPicked = vDevmode;
      std::string strAgain;
      klAnswer = OpenSheet(kpszPrinter, vDevmode, [&](HWND hFrame, plat::DialogRobot& rRobot) {
        strAgain = kfnShown(hFrame, rRobot);
        rRobot.Click(hFrame, IDOK);
      });
      EXPECT_EQ(klAnswer, IDOK);
      EXPECT_EQ(strAgain, strPicked) << "opened again on the DEVMODE it handed back";
      for (const std::vector<BYTE>* kpv : {&kvPicked, static_cast<const std::vector<BYTE>*>(&vDevmode)}) {
        std::string strErrors;
        const pjlpostscriptjob::Job koJob = PrintFrom(kpszPrinter, *kpv, strErrors);
        std::string strValues;
        bool fIn = false;
        for (const std::string& krLine : koJob.vPjlLines) {
          if (krLine.find("<finishings ") != std::string::npos) fIn = true;
          if (krLine.find("</finishings>") != std::string::npos) fIn = false;
          const size_t kAt = krLine.find("<value syntax=\"enum\">");
          if (fIn && kAt != std::string::npos)
            strValues +=
                (strValues.empty() ? "" : " ") + std::to_string(std::atoi(krLine.c_str() + kAt + 21));
        }
        EXPECT_EQ(strValues, k.pszFinishings)
            << (kpv == &kvPicked ? "the first OK's job" : "the second OK's job") << strErrors;
      }
    }
  }
}

}  // namespace sheetondevmodetest
