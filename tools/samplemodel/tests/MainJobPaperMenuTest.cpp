// The document sheets of the main job's three printers as a person uses
// their paper menu: an application's "Printing Preferences"
// (DocumentPropertiesW with DM_IN_PROMPT) opened in this process on a copy
// of the main job's root, on the DEVMODE of a Letter document, the
// Paper/Output page's "Change..." button clicked, every submenu opened, an
// entry picked, the dialog it opens answered by its own buttons, the sheet
// ended with OK. What the page shows, the DEVMODE handed back and the job
// printjob prints from it (--devmode) are judged; every message box the
// sheets show is counted.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ChildWindows.h"
#include "DialogRobot.h"
#include "LastError.h"
#include "MainJobFiles.h"
#include "MessageBoxPresenter.h"
#include "NarrowText.h"
#include "PeerProgram.h"
#include "PlatformRoot.h"
#include "PropertySheets.h"
#include "SheetRobot.h"
#include "SimulatedOfficeDevice.h"
#include "SnmpdPeer.h"
#include "SourceTree.h"
#include "TakenPlatformRoot.h"
#include "Spooler.h"
#include "SpoolerMonitors.h"
#include "UiMenus.h"
#include "UiPopupMenus.h"
#include "UiWindows.h"

namespace fs = std::filesystem;

namespace mainjobpapermenutest {

using mainjobfiles::ReadAll;

// The platform's paper numbers (dmPaperSize).
constexpr short kPaperLetter = 1, kPaperLegal = 5, kPaperA3 = 8, kPaperA4 = 9, kPaperA5 = 11;

// The main job's root holds three printers of the office product.
const char16_t* const kapszPrinters[] = {u"Ordan Office C5540 MFP", u"Ordan Office C5540 MFP XPS",
                                         u"Ordan Universal PostScript"};

using ordantest::Narrow;

// An entry of the open paper menu: the texts from the top menu down to it,
// its command id (popup entries have none) and its flags.
struct MenuEntry {
  std::vector<std::u16string> vPath;
  UINT uId = 0;
  UINT uFlags = 0;
  bool fPopup = false;
};

std::u16string EntryText(HMENU hMenu, int iPos, const plat::ShownMenuEntry& kr) {
  if ((kr.uFlags & MF_OWNERDRAW) == 0) return kr.strText;
  // An owner-drawn entry's item data begins with the accessibility record.
  const auto* kp = reinterpret_cast<const MSAAMENUINFO*>(plat::GetMenuItemDataForTesting(hMenu, iPos));
  if (kp == nullptr || kp->dwMSAASignature != MSAA_MENU_SIG || kp->pszWText == nullptr) return u"?";
  return std::u16string(kp->pszWText, kp->cchWText);
}

// Every entry of the open menu, each submenu opened (hovered) as a person
// opens it: its entries are measured and drawn then.
void WalkOpenMenu(HMENU hMenu, std::vector<std::u16string> vPath, std::vector<MenuEntry>& rv) {
  const std::vector<plat::ShownMenuEntry> kvShown = plat::ShownMenuEntries(hMenu);
  for (size_t i = 0; i < kvShown.size(); ++i) {
    const plat::ShownMenuEntry& kr = kvShown[i];
    if ((kr.uFlags & MF_SEPARATOR) != 0) continue;
    MenuEntry o;
    o.vPath = vPath;
    o.vPath.push_back(EntryText(hMenu, int(i), kr));
    o.uFlags = kr.uFlags;
    o.fPopup = kr.hSubMenu != nullptr;
    o.uId = o.fPopup ? 0 : kr.uId;
    rv.push_back(o);
    if (o.fPopup && vPath.size() < 4 && plat::HoverMenuEntry(hMenu, int(i)))
      WalkOpenMenu(kr.hSubMenu, o.vPath, rv);
  }
}

std::string PathText(const std::vector<std::u16string>& krv) {
  std::string str;
  for (const std::u16string& kr : krv) str += (str.empty() ? "" : " > ") + Narrow(kr);
  return str;
}

const MenuEntry* FindEntry(const std::vector<MenuEntry>& krv, const std::vector<std::u16string>& krvPath) {
  for (const MenuEntry& kr : krv)
    if (kr.vPath == krvPath) return &kr;
  return nullptr;
}

// The id of the dialog's visible control of that caption; 0 when none is.
int ControlCaptioned(HWND hDlg, plat::DialogRobot& roRobot, const std::u16string& krstr) {
  for (HWND h : ordantest::ChildWindows(hDlg))
    if (GetParent(h) == hDlg && IsWindowVisible(h) && roRobot.ShownText(hDlg, GetDlgCtrlID(h)) == krstr)
      return GetDlgCtrlID(h);
  return 0;
}

class MainJobPaperMenuTest : public ::testing::Test {
 protected:
  // The main job's root, made once: the device answers on loopback, the
  // program learns the printers from it; this process takes the root as
  // an application on it does.
  static void SetUpTestSuite() {
    if (!ordantest::SnmpdPeer::Installed()) return;
    std::string strTemplate = (fs::temp_directory_path() / "papermenu-XXXXXX").string();
    if (mkdtemp(strTemplate.data()) == nullptr) return;
    s_pFolder = new fs::path(strTemplate);
    s_pDevice = new sampleproduct::SimulatedOfficeDevice;
    if (!s_pDevice->StartForPrograms()) return;
    const ordantest::ProgramOutcome koMain =
        ordantest::RunProgramApart((mainjobfiles::ProgramFolder() / "samplemodel").string(),
                                   {s_pFolder->string()}, s_pFolder->string(), s_pFolder->string());
    s_pstrMainErrors = new std::string(koMain.strErr);
    if (koMain.iStatus != 0) return;
    // The variable as it was, restored after: the suite's other tests run
    // their programs on roots they name.
    s_oRoot.Take((*s_pFolder / "root").string());
    // The core driver whose UI half loads the sheets' plug-in, as the
    // spooler's side loads it on an application's first call.
    s_fReady = dlopen("libplatcoredriver.so", RTLD_NOW) != nullptr;
  }
  static void TearDownTestSuite() {
    s_oRoot.GiveBack();
    unsetenv("ORDAN_DEVLINK_LOOPBACK_PEERS");
    delete s_pDevice;
    s_pDevice = nullptr;
    std::error_code ec;
    if (s_pFolder != nullptr) fs::remove_all(*s_pFolder, ec);
    delete s_pFolder;
    delete s_pstrMainErrors;
    s_pFolder = nullptr;
    s_pstrMainErrors = nullptr;
    s_fReady = false;
  }
  void SetUp() override {
    if (!ordantest::SnmpdPeer::Installed()) ORDAN_PEER_MISSING("snmpd (snmpd)");
    ASSERT_TRUE(s_fReady) << (s_pstrMainErrors != nullptr ? *s_pstrMainErrors
                                                          : "the simulated device did not start");
  }

  // What one opening of the sheet did.
  struct Run {
    LONG lAnswer = 0;
    std::vector<BYTE> vDevmode;
    std::vector<std::u16string> vBoxes;    // the message boxes' texts
    std::vector<std::u16string> vDialogs;  // the captions of the dialogs the page opened
    bool fDialogsAnswered = true;          // each by its own button
  };
  // The printer's document sheet, the Paper/Output page given to fnPage;
  // the dialogs the page opens answered by their button of that caption;
  // the sheet ended with OK (or Cancel).
  static Run OpenSheet(const std::u16string& krstrPrinter,
                       const std::function<void(HWND hPage, plat::DialogRobot&)>& krfnPage, bool fOk = true,
                       const std::u16string& krstrDialogButton = u"OK") {
    Run o;
    std::u16string strPrinter = krstrPrinter;
    HANDLE hPrinter = nullptr;
    if (!OpenPrinterW(strPrinter.data(), &hPrinter, nullptr)) {
      ADD_FAILURE() << Narrow(krstrPrinter) << " cannot be opened: " << GetLastError();
      return o;
    }
    const plat::MessageBoxPresenter kfnOld =
        plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
          o.vBoxes.push_back(kr.strText);
          return plat::DefaultMessageBoxAnswer(kr.uType);
        });
    plat::DialogRobot oRobot;
    HWND hSheet = nullptr;
    oRobot.OnDialogShown([&](HWND hDlg, UINT) {
      if (hSheet != nullptr) {
        o.vDialogs.push_back(oRobot.Text(hDlg));
        const int kiButton = ControlCaptioned(hDlg, oRobot, krstrDialogButton);
        if (kiButton != 0 && oRobot.Click(hDlg, kiButton) && !IsWindowVisible(hDlg)) return;
        o.fDialogsAnswered = false;
        SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return;
      }
      hSheet = hDlg;
      const auto khPage = reinterpret_cast<HWND>(SendMessageW(hDlg, PSM_GETCURRENTPAGEHWND, 0, 0));
      krfnPage(khPage, oRobot);
      oRobot.Click(hDlg, fOk ? IDOK : IDCANCEL);
    });
    // The sheet shows the DEVMODE it is opened on: an application's of a
    // Letter document, the printer's default (A4) with the application's
    // paper in its public fields, so that every size picked is a change.
    const LONG klSize = DocumentPropertiesW(nullptr, hPrinter, strPrinter.data(), nullptr, nullptr, 0);
    std::vector<BYTE> vDocument(size_t(std::max<LONG>(klSize, 0)), 0);
    auto* pDocument = reinterpret_cast<DEVMODEW*>(vDocument.data());
    if (klSize > 0 && DocumentPropertiesW(nullptr, hPrinter, strPrinter.data(), pDocument, nullptr,
                                          DM_OUT_BUFFER) == IDOK) {
      pDocument->dmPaperSize = kPaperLetter;
      pDocument->dmFields =
          (pDocument->dmFields | DM_PAPERSIZE) & ~DWORD(DM_FORMNAME | DM_PAPERLENGTH | DM_PAPERWIDTH);
    } else {
      ADD_FAILURE() << Narrow(krstrPrinter) << " has no default DEVMODE";
    }
    o.vDevmode.assign(vDocument.size(), 0);
    o.lAnswer = klSize > 0 ? DocumentPropertiesW(nullptr, hPrinter, strPrinter.data(),
                                                 reinterpret_cast<DEVMODEW*>(o.vDevmode.data()), pDocument,
                                                 DM_IN_PROMPT | DM_IN_BUFFER | DM_OUT_BUFFER)
                           : -1;
    oRobot.OnDialogShown(nullptr);
    plat::SetMessageBoxPresenter(kfnOld);
    ClosePrinter(hPrinter);
    return o;
  }

  // The page's "Change..." button beside "Paper:"; 0 when the page has none.
  static int ChangeButton(HWND hPage, plat::DialogRobot& roRobot) {
    return ControlCaptioned(hPage, roRobot, u"Change...");
  }
  // The paper menu opened and walked, then dismissed.
  static std::vector<MenuEntry> PaperMenu(HWND hPage, plat::DialogRobot& roRobot) {
    std::vector<MenuEntry> v;
    roRobot.DismissMenu([&v](HMENU hMenu) { WalkOpenMenu(hMenu, {}, v); });
    const int kiButton = ChangeButton(hPage, roRobot);
    EXPECT_NE(kiButton, 0) << "no Change... button on the page";
    if (kiButton != 0) roRobot.Click(hPage, kiButton);
    return v;
  }
  // The entry of that path picked in the menu the button opens; false when
  // the menu has no such entry.
  static bool Pick(HWND hPage, plat::DialogRobot& roRobot, const std::vector<std::u16string>& krvPath) {
    const std::vector<MenuEntry> kv = PaperMenu(hPage, roRobot);
    const MenuEntry* kp = FindEntry(kv, krvPath);
    if (kp == nullptr || kp->fPopup) return false;
    roRobot.PickMenuItem(kp->uId);
    roRobot.Click(hPage, ChangeButton(hPage, roRobot));
    return true;
  }
  static std::u16string Summary(HWND hPage, plat::DialogRobot& roRobot) {
    for (HWND h : ordantest::ChildWindows(hPage)) {
      if (ordantest::WindowClass(h) == u"Edit" && GetParent(h) == hPage)
        return roRobot.ShownText(hPage, GetDlgCtrlID(h));
    }
    return std::u16string();
  }

  static fs::path Folder() { return *s_pFolder; }
  // printjob on the root (the process's, which the program inherits): the
  // sample text printed into the file, with the given choices.
  static ordantest::ProgramOutcome PrintJob(const std::u16string& krstrPrinter,
                                            std::vector<std::string> vArgs, const fs::path& krJob) {
    std::error_code ec;
    fs::remove(krJob, ec);
    vArgs.insert(vArgs.end(), {"--output", krJob.string(), Narrow(krstrPrinter),
                               ordantest::SourceDir() + "/tools/samplemodel/data/sample.txt"});
    return ordantest::RunProgramApart((mainjobfiles::ProgramFolder() / "printjob").string(), vArgs,
                                      Folder().string(), Folder().string());
  }

  static inline fs::path* s_pFolder = nullptr;
  static inline sampleproduct::SimulatedOfficeDevice* s_pDevice = nullptr;
  static inline ordantest::TakenPlatformRoot s_oRoot;
  static inline std::string* s_pstrMainErrors = nullptr;
  static inline bool s_fReady = false;
};

// Opening the paper menu and each of its submenus measures and draws every
// entry without an error box, and no two entries share a command id: a
// shared one would make a pick of the one do what the other does.
TEST_F(MainJobPaperMenuTest, EveryEntryOpensWithoutAnErrorAndHasACommandOfItsOwn) {
  for (const char16_t* kpszPrinter : kapszPrinters) {
    SCOPED_TRACE(Narrow(kpszPrinter));
    std::vector<MenuEntry> vEntries;
    const Run koRun = OpenSheet(
        kpszPrinter, [&](HWND hPage, plat::DialogRobot& roRobot) { vEntries = PaperMenu(hPage, roRobot); },
        false);
    EXPECT_EQ(koRun.lAnswer, IDCANCEL);
    EXPECT_TRUE(koRun.vBoxes.empty())
        << koRun.vBoxes.size()
        << " boxes, the first: " << Narrow(koRun.vBoxes.empty() ? u"" : koRun.vBoxes.front());
    ASSERT_NE(FindEntry(vEntries, {u"Paper Size", u"Change Document Size", u"210 x 297 mm"}), nullptr);
    ASSERT_NE(FindEntry(vEntries, {u"Paper Size", u"Change Document Size", u"Delete"}), nullptr);
    std::set<UINT> setIds;
    for (const MenuEntry& kr : vEntries) {
      if (kr.fPopup) continue;
      EXPECT_TRUE(setIds.insert(kr.uId).second)
          << PathText(kr.vPath) << ": id " << kr.uId << " is another's too";
    }
  }
}

// The DEVMODE a job of that choice saves (printjob --save-devmode): what
// the sheets hand back for the same paper.
DEVMODEW SavedDevmode(const std::vector<BYTE>& krv) {
  DEVMODEW o{};
  if (krv.size() >= sizeof(o)) std::copy_n(krv.begin(), sizeof(o), reinterpret_cast<BYTE*>(&o));
  return o;
}

std::string After(const std::string& krstr, const std::string& krOpen, const std::string& krClose) {
  const size_t kStart = krstr.find(krOpen);
  if (kStart == std::string::npos) return std::string();
  const size_t kEnd = krstr.find(krClose, kStart + krOpen.size());
  return krstr.substr(kStart + krOpen.size(),
                      kEnd == std::string::npos ? std::string::npos : kEnd - kStart - krOpen.size());
}

// Each document size picked in the paper menu opens the dialog that says
// the document is scaled to it: its OK keeps the size, which the DEVMODE the
// sheet hands back carries as printjob's own DEVMODE of that paper does and
// the job prints; its Cancel takes the pick back. Both are the dialog's
// buttons, clicked.
TEST_F(MainJobPaperMenuTest, APickedDocumentSizeIsKeptByItsDialogsOkAndPrinted) {
  const struct {
    const char16_t* pszButton;
    short sPaper;
    const char* pszMedia;
    const char* pszPageSize;
    const char16_t* pszSize;
  } kaCases[] = {{u"OK", kPaperA4, "iso-a4", "595 842", u"210 x 297 mm"},
                 {u"Cancel", kPaperLetter, "na-letter", "612 792", u"210 x 297 mm"},
                 {u"OK", kPaperLegal, "na-legal", "612 1008", u"8.5 x 14 in"},
                 {u"OK", kPaperA3, "iso-a3", "842 1191", u"297 x 420 mm"},
                 {u"OK", kPaperA5, "iso-a5", "420 595", u"148 x 210 mm"}};
  for (const char16_t* kpszPrinter : kapszPrinters) {
    for (const auto& k : kaCases) {
      SCOPED_TRACE(Narrow(kpszPrinter) + ", " + Narrow(k.pszSize) + ", the dialog's " + Narrow(k.pszButton));
      bool fPicked = false;
      const Run koRun = OpenSheet(
          kpszPrinter,
          [&](HWND hPage, plat::DialogRobot& roRobot) {
            fPicked = Pick(hPage, roRobot, {u"Paper Size", u"Change Document Size", k.pszSize});
          },
          true, k.pszButton);
      ASSERT_TRUE(fPicked);
      EXPECT_EQ(koRun.lAnswer, IDOK);
      EXPECT_TRUE(koRun.vBoxes.empty()) << Narrow(koRun.vBoxes.empty() ? u"" : koRun.vBoxes.front());
      EXPECT_EQ(koRun.vDialogs, std::vector<std::u16string>{u"Change Document Size"});
      EXPECT_TRUE(koRun.fDialogsAnswered) << "the dialog has no " << Narrow(k.pszButton) << " button";
      ASSERT_GE(koRun.vDevmode.size(), sizeof(DEVMODEW));
      const fs::path kPeerDevmode = Folder() / "peer-devmode.bin", kPeerJob = Folder() / "peer.prn";
      const ordantest::ProgramOutcome koPeer = PrintJob(
          kpszPrinter,
          {"-o", std::string("media-size-name=") + k.pszMedia, "--save-devmode", kPeerDevmode.string()},
          kPeerJob);
      ASSERT_EQ(koPeer.iStatus, 0) << koPeer.strErr;
      const std::string kstrPeer = ReadAll(kPeerDevmode);
      const DEVMODEW koPeerDm = SavedDevmode(std::vector<BYTE>(kstrPeer.begin(), kstrPeer.end()));
      const DEVMODEW koDm = SavedDevmode(koRun.vDevmode);
      EXPECT_EQ(koDm.dmPaperSize, k.sPaper);
      EXPECT_EQ(koDm.dmPaperSize, koPeerDm.dmPaperSize);
      EXPECT_EQ(koDm.dmPaperWidth, koPeerDm.dmPaperWidth);
      EXPECT_EQ(koDm.dmPaperLength, koPeerDm.dmPaperLength);
      EXPECT_EQ(std::u16string(koDm.dmFormName), std::u16string(koPeerDm.dmFormName));
      // The whole DEVMODE, its private part with it, prints the paper.
      const fs::path kDevmode = Folder() / "sheet-devmode.bin", kJob = Folder() / "sheet.prn";
      std::ofstream(kDevmode, std::ios::binary)
          .write(reinterpret_cast<const char*>(koRun.vDevmode.data()),
                 std::streamsize(koRun.vDevmode.size()));
      const ordantest::ProgramOutcome koJob = PrintJob(kpszPrinter, {"--devmode", kDevmode.string()}, kJob);
      ASSERT_EQ(koJob.iStatus, 0) << koJob.strErr;
      EXPECT_EQ(After(ReadAll(kJob), "featurebegin{<< /PageSize [", "]"), k.pszPageSize);
      // The private part alone, the public paper fields named absent: the
      // same paper.
      std::vector<BYTE> vPrivateOnly = koRun.vDevmode;
      auto* pPrivateOnly = reinterpret_cast<DEVMODEW*>(vPrivateOnly.data());
      pPrivateOnly->dmFields &= ~DWORD(DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_FORMNAME);
      std::ofstream(kDevmode, std::ios::binary | std::ios::trunc)
          .write(reinterpret_cast<const char*>(vPrivateOnly.data()), std::streamsize(vPrivateOnly.size()));
      const ordantest::ProgramOutcome koPrivate =
          PrintJob(kpszPrinter, {"--devmode", kDevmode.string()}, kJob);
      ASSERT_EQ(koPrivate.iStatus, 0) << koPrivate.strErr;
      EXPECT_EQ(After(ReadAll(kJob), "featurebegin{<< /PageSize [", "]"), k.pszPageSize)
          << "the private part";
    }
  }
}

// What a job says of its paper: the ticket's tray and type, the
// PostScript's page size, tray and type requests.
std::vector<std::string> PaperParts(const std::string& krstrJob) {
  return {"ticket tray " + After(krstrJob, "<input-tray syntax=\"keyword\">", "<"),
          "ticket type " + After(krstrJob, "<media-type syntax=\"keyword\">", "<"),
          "page size " + After(krstrJob, "featurebegin{<< /PageSize [", "]"),
          "input slot " + After(krstrJob, "%%BeginFeature: *InputSlot ", "\n"),
          "media type " + After(krstrJob, "featurebegin{<< /MediaType (", ")")};
}

// A document size picked, then a paper type or a tray: the summary beside
// "Paper:" shows each pick as it is made, and the job printed from the
// DEVMODE the sheet hands back says of its paper what printjob's job of the
// same choices says.
TEST_F(MainJobPaperMenuTest, ThePaperSummaryAndTheJobShowTheSizeTypeAndTrayPicked) {
  const struct {
    const char* pszName;
    std::vector<std::u16string> vPick;
    const char16_t* pszShown;  // in the summary once picked
    std::vector<std::string> vChoices;
  } kaCases[] = {
      {"a paper type",
       {u"Paper Type", u"Heavyweight"},
       u"Heavyweight",
       {"-o", "media-col/media-type=stationery-heavyweight"}},
      {"a tray", {u"Paper Source", u"Tray 2"}, u"Tray 2", {"-o", "media-col/input-tray=tray-2"}},
  };
  for (const char16_t* kpszPrinter : kapszPrinters) {
    for (const auto& k : kaCases) {
      SCOPED_TRACE(Narrow(kpszPrinter) + ", A4 and " + k.pszName);
      std::u16string strBefore, strSized, strPicked;
      bool fSized = false, fPicked = false;
      const Run koRun = OpenSheet(kpszPrinter, [&](HWND hPage, plat::DialogRobot& roRobot) {
        strBefore = Summary(hPage, roRobot);
        fSized = Pick(hPage, roRobot, {u"Paper Size", u"Change Document Size", u"210 x 297 mm"});
        strSized = Summary(hPage, roRobot);
        fPicked = Pick(hPage, roRobot, k.vPick);
        strPicked = Summary(hPage, roRobot);
      });
      ASSERT_TRUE(fSized && fPicked);
      EXPECT_EQ(koRun.lAnswer, IDOK);
      EXPECT_TRUE(koRun.vBoxes.empty()) << Narrow(koRun.vBoxes.empty() ? u"" : koRun.vBoxes.front());
      EXPECT_NE(strBefore.find(u"8.5 x 11"), std::u16string::npos) << Narrow(strBefore);
      EXPECT_NE(strSized.find(u"210 x 297 mm"), std::u16string::npos) << Narrow(strSized);
      EXPECT_EQ(strSized.find(u"8.5 x 11"), std::u16string::npos) << Narrow(strSized);
      EXPECT_NE(strPicked.find(u"210 x 297 mm"), std::u16string::npos) << Narrow(strPicked);
      EXPECT_NE(strPicked.find(k.pszShown), std::u16string::npos) << Narrow(strPicked);
      const fs::path kDevmode = Folder() / "sheet-devmode.bin", kJob = Folder() / "sheet.prn",
                     kPeerJob = Folder() / "peer.prn";
      std::ofstream(kDevmode, std::ios::binary)
          .write(reinterpret_cast<const char*>(koRun.vDevmode.data()),
                 std::streamsize(koRun.vDevmode.size()));
      const ordantest::ProgramOutcome koJob = PrintJob(kpszPrinter, {"--devmode", kDevmode.string()}, kJob);
      ASSERT_EQ(koJob.iStatus, 0) << koJob.strErr;
      std::vector<std::string> vPeerChoices{"-o", "media-size-name=iso-a4"};
      vPeerChoices.insert(vPeerChoices.end(), k.vChoices.begin(), k.vChoices.end());
      const ordantest::ProgramOutcome koPeer = PrintJob(kpszPrinter, vPeerChoices, kPeerJob);
      ASSERT_EQ(koPeer.iStatus, 0) << koPeer.strErr;
      EXPECT_EQ(PaperParts(ReadAll(kJob)), PaperParts(ReadAll(kPeerJob)));
      EXPECT_EQ(After(ReadAll(kJob), "featurebegin{<< /PageSize [", "]"), "595 842");
    }
  }
}

// What the universal printer's basic set-up asks for no media class of
// (recycled paper) its paper type menu does not offer, while the other
// types stay there to pick; the office printers offer recycled paper, and
// a pick of it shows in the summary.
TEST_F(MainJobPaperMenuTest, ThePaperTypeMenuOffersNoTypeThePrintersSetUpCannotAskFor) {
  for (const char16_t* kpszPrinter : kapszPrinters) {
    SCOPED_TRACE(Narrow(kpszPrinter));
    const bool kfUniversal = std::u16string(kpszPrinter) == u"Ordan Universal PostScript";
    std::vector<MenuEntry> vEntries;
    std::u16string strRecycled, strPlain;
    bool fRecycled = false, fPlain = false;
    const Run koRun = OpenSheet(kpszPrinter, [&](HWND hPage, plat::DialogRobot& roRobot) {
      vEntries = PaperMenu(hPage, roRobot);
      if (!kfUniversal) {
        fRecycled = Pick(hPage, roRobot, {u"Paper Type", u"Recycled Paper"});
        strRecycled = Summary(hPage, roRobot);
      }
      fPlain = Pick(hPage, roRobot, {u"Paper Type", u"Plain Paper"});
      strPlain = Summary(hPage, roRobot);
    });
    EXPECT_EQ(koRun.lAnswer, IDOK);
    EXPECT_TRUE(koRun.vBoxes.empty()) << Narrow(koRun.vBoxes.empty() ? u"" : koRun.vBoxes.front());
    const MenuEntry* kpType = FindEntry(vEntries, {u"Paper Type"});
    ASSERT_NE(kpType, nullptr);
    EXPECT_EQ(kpType->uFlags & MF_GRAYED, 0u) << "the submenu of the types it carries is not grey";
    const MenuEntry* kpRecycled = FindEntry(vEntries, {u"Paper Type", u"Recycled Paper"});
    if (kfUniversal) {
      EXPECT_TRUE(kpRecycled == nullptr || (kpRecycled->uFlags & MF_GRAYED) != 0) << "recycled paper is offered";
    } else {
      ASSERT_NE(kpRecycled, nullptr);
      EXPECT_EQ(kpRecycled->uFlags & MF_GRAYED, 0u);
      EXPECT_TRUE(fRecycled);
      EXPECT_NE(strRecycled.find(u"Recycled Paper"), std::u16string::npos) << Narrow(strRecycled);
    }
    for (const char16_t* kpszType : {u"Plain Paper", u"Transparency", u"Heavyweight", u"Envelope"}) {
      SCOPED_TRACE(Narrow(kpszType));
      const MenuEntry* kp = FindEntry(vEntries, {u"Paper Type", kpszType});
      ASSERT_NE(kp, nullptr);
      EXPECT_EQ(kp->uFlags & MF_GRAYED, 0u);
    }
    EXPECT_TRUE(fPlain);
    EXPECT_NE(strPlain.find(u"Plain"), std::u16string::npos) << Narrow(strPlain);
  }
}

// Every document size, paper type and tray the menu offers, picked one
// after another on one sheet: the summary beside "Paper:" shows each as it
// is picked (a printer-default type by its name, a printer-default tray by
// naming no tray), and no pick shows an error box.
TEST_F(MainJobPaperMenuTest, EverySizeTypeAndTrayPickedShowsInTheSummary) {
  for (const char16_t* kpszPrinter : kapszPrinters) {
    SCOPED_TRACE(Narrow(kpszPrinter));
    size_t cSizes = 0, cTypes = 0, cTrays = 0;
    const Run koRun = OpenSheet(kpszPrinter, [&](HWND hPage, plat::DialogRobot& roRobot) {
      for (const MenuEntry& k : PaperMenu(hPage, roRobot)) {
        // The actions open dialogs of their own; a grey entry is not for picking.
        if (k.fPopup || (k.uFlags & MF_GRAYED) != 0 || k.vPath.back().find(u"...") != std::u16string::npos ||
            k.vPath.back() == u"Delete")
          continue;
        SCOPED_TRACE(PathText(k.vPath));
        ASSERT_TRUE(Pick(hPage, roRobot, k.vPath));
        const std::u16string kstrSummary = Summary(hPage, roRobot);
        const std::u16string& krstrPicked = k.vPath.back();
        if (k.vPath.front() == u"Paper Source" && krstrPicked == u"Printer Default") {
          EXPECT_EQ(kstrSummary.find(u"Tray"), std::u16string::npos) << Narrow(kstrSummary);
        } else if (k.vPath.front() == u"Paper Type" && krstrPicked == u"Printer Default") {
          EXPECT_NE(kstrSummary.find(u"Type: Printer Default"), std::u16string::npos) << Narrow(kstrSummary);
        } else {
          EXPECT_NE(kstrSummary.find(krstrPicked), std::u16string::npos) << Narrow(kstrSummary);
        }
        ++(k.vPath.front() == u"Paper Size" ? cSizes : k.vPath.front() == u"Paper Type" ? cTypes : cTrays);
      }
    });
    EXPECT_EQ(koRun.lAnswer, IDOK);
    EXPECT_TRUE(koRun.vBoxes.empty()) << Narrow(koRun.vBoxes.empty() ? u"" : koRun.vBoxes.front());
    EXPECT_TRUE(koRun.fDialogsAnswered);
    EXPECT_EQ(cSizes, 6u) << "Letter, Legal, A4, A3, A5 and Mixed Sizes";
    // The universal printer's set-up asks for no recycled paper: not offered.
    EXPECT_EQ(cTypes, std::u16string(kpszPrinter) == u"Ordan Universal PostScript" ? 6u : 7u);
    EXPECT_EQ(cTrays, 6u);
  }
}

}  // namespace mainjobpapermenutest
