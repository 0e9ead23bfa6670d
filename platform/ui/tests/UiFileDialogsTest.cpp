// The common file dialogs: what the robot's choices give back in the request,
// and what an explorer-style hook hears and may change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChildWindows.h"
#include "DialogWords.h"
#include "DialogRobot.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "FreshPlatformRoot.h"
#include "MessageBoxPresenter.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "UiFileDialogs.h"
#include "UiPainting.h"
#include "UiWindows.h"

namespace {

// Drives the open and save file dialogs through a robot and checks what the request, the error
// code and the message boxes say afterwards. Each dialog test fills a request, registers a
// callback with the robot, and only then calls the dialog function, which does not return until
// the callback's clicks have ended the dialog. Facts gathered in the callback therefore land in
// locals of the test and are compared after the call. Tests that expect message boxes swap in
// their own presenter and put the previous one back at the end. The hook test shares its log
// through a global pointer, and the last test runs without the fixture.
class UiFileDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("uifiledlg", u"alice", false));
    ASSERT_TRUE(CreateDirectoryW(u"C:\\Dialogs", nullptr));
    // CREATE_NEW fails if the file is already there, so this relies on each test starting from an
    // empty root. The file serves both the open case and the replace prompts.
    HANDLE h = CreateFileW(u"C:\\Dialogs\\there.mdl", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The file was opened with share mode 0, so the handle has to be closed before a dialog looks
    // at the file.
    CloseHandle(h);
  }
  void TearDown() override { m_oRoot.Leave(); }

  // The request points into the fixture's two buffers, so a second call wipes what an earlier
  // request returned. Read one result before asking for the next request.
  OPENFILENAMEW Request(DWORD nMaxFile) {
    OPENFILENAMEW o{};
    o.lStructSize = sizeof(o);
    // Label and pattern alternate, each ended by a null; the literal's own terminator supplies the
    // second null that closes the list. Filter indexes count from 1, so *.fam is index 2.
    o.lpstrFilter = u"Models (.mdl)\0*.mdl\0Families (.fam)\0*.fam\0";
    // The zero fill means no name is proposed. The buffer is larger than either limit the tests
    // pass (261 and 20), so a small nMaxFile tests the stated limit and not the real allocation.
    m_vFile.assign(300, u'\0');
    o.lpstrFile = m_vFile.data();
    o.nMaxFile = nMaxFile;
    m_vTitle.assign(64, u'\0');
    o.lpstrFileTitle = m_vTitle.data();
    o.nMaxFileTitle = 64;
    o.lpstrInitialDir = u"C:\\Dialogs";
    // The extension is given with its dot, yet "printer" must come back as "printer.mdl" with a
    // single dot.
    o.lpstrDefExt = u".mdl";
    o.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    return o;
  }

  ordantest::FreshPlatformRoot m_oRoot;
  std::vector<WCHAR> m_vFile;
  std::vector<WCHAR> m_vTitle;
};

TEST_F(UiFileDialogsTest, TheChosenNameComesBackAsAPathWithItsParts) {
  struct Case {
    // Null stands for pressing Cancel instead of typing a name.
    const char16_t* pwzTyped;
    bool fSave;
    DWORD dwExtraFlags;
    DWORD nMaxFile;
    BOOL fExpected;
    const char16_t* pwzPath;  // or the error expected
    DWORD dwError;
  } const kaCases[] = {
      {u"printer", true, 0, 261, TRUE, u"C:\\Dialogs\\printer.mdl", 0},
      {u"printer.fam", true, 0, 261, TRUE, u"C:\\Dialogs\\printer.fam", 0},
      {u"C:\\Dialogs\\there.mdl", false, OFN_FILEMUSTEXIST, 261, TRUE, u"C:\\Dialogs\\there.mdl", 0},
      {u"a-name-that-cannot-fit", true, 0, 20, FALSE, nullptr, FNERR_BUFFERTOOSMALL},
      {nullptr, true, 0, 261, FALSE, nullptr, 0},  // Cancel
  };
  plat::DialogRobot robot;
  for (const Case& c : kaCases) {
    SCOPED_TRACE(c.pwzTyped != nullptr ? std::string(c.pwzTyped, c.pwzTyped + std::char_traits<char16_t>::length(c.pwzTyped)) : "cancel");
    OPENFILENAMEW o = Request(c.nMaxFile);
    o.Flags |= c.dwExtraFlags;
    UINT uShown = 0;
    // Register before the dialog call: the callback runs inside it, which is also why capturing
    // these locals by reference works.
    robot.OnDialogShown([&](HWND hDlg, UINT uId) {
      uShown = uId;
      if (c.pwzTyped == nullptr) {
        robot.Click(hDlg, IDCANCEL);
        return;
      }
      robot.Type(hDlg, IDC_FILEDLG_NAME, c.pwzTyped);
      robot.Click(hDlg, IDOK);
    });
    const BOOL f = c.fSave ? GetSaveFileNameW(&o) : GetOpenFileNameW(&o);
    EXPECT_EQ(uShown, UINT(NEWFILEOPENORD));
    EXPECT_EQ(f, c.fExpected);
    // Cancel and a real failure both return FALSE; only this code tells them apart, 0 for Cancel.
    // It describes the latest dialog call, so it is read before another one is made.
    EXPECT_EQ(CommDlgExtendedError(), c.dwError);
    if (c.pwzPath == nullptr) continue;
    const std::u16string strPath(o.lpstrFile);
    EXPECT_EQ(strPath, c.pwzPath);
    // For C:\Dialogs\printer.mdl the name starts at offset 11 and the extension, without its dot,
    // at 19 of 22 characters.
    EXPECT_EQ(strPath.substr(o.nFileOffset), std::u16string(o.lpstrFileTitle));
    EXPECT_EQ(strPath.substr(o.nFileExtension), strPath.substr(strPath.size() - 3));
  }
  // The path that could not fit says how much room it needs.
  OPENFILENAMEW o = Request(20);
  robot.OnDialogShown([&](HWND hDlg, UINT) {
    robot.Type(hDlg, IDC_FILEDLG_NAME, u"a-name-that-cannot-fit");
    robot.Click(hDlg, IDOK);
  });
  EXPECT_FALSE(GetSaveFileNameW(&o));
  // The folder with its backslash takes 11 characters, the name 22 and ".mdl" 4; with the
  // terminator that makes 38, returned in the first character of the buffer.
  EXPECT_EQ(o.lpstrFile[0], WCHAR(std::u16string(u"C:\\Dialogs\\a-name-that-cannot-fit.mdl").size() + 1));
}

TEST_F(UiFileDialogsTest, AMissingFileOrFolderKeepsTheDialogOpen) {
  plat::DialogRobot robot;
  struct Case {
    const char16_t* pwzTyped;
    bool fSave;
    DWORD dwFlags;
  } const kaCases[] = {
      {u"missing.mdl", false, OFN_FILEMUSTEXIST},
      {u"C:\\Nowhere\\x.mdl", true, OFN_PATHMUSTEXIST},
      {u"there", true, OFN_OVERWRITEPROMPT},  // the user answers No
  };
  int iBoxes = 0;
  // IDNO declines the replace prompt and merely dismisses the two error boxes. The lambda refers
  // to iBoxes, so the previous presenter must be back before this test returns.
  plat::MessageBoxPresenter fnPrevious = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest&) {
    ++iBoxes;
    return IDNO;
  });
  for (const Case& c : kaCases) {
    OPENFILENAMEW o = Request(261);
    o.Flags |= c.dwFlags;
    bool fStillOpen = false;
    robot.OnDialogShown([&](HWND hDlg, UINT) {
      robot.Type(hDlg, IDC_FILEDLG_NAME, c.pwzTyped);
      robot.Click(hDlg, IDOK);
      // Must be read between the two clicks: after OK has been refused and before Cancel closes
      // the dialog.
      fStillOpen = IsWindowVisible(hDlg) != FALSE;
      robot.Click(hDlg, IDCANCEL);
    });
    EXPECT_FALSE(c.fSave ? GetSaveFileNameW(&o) : GetOpenFileNameW(&o));
    EXPECT_TRUE(fStillOpen);
  }
  EXPECT_EQ(iBoxes, 3);
  plat::SetMessageBoxPresenter(fnPrevious);
}

// Each label of the open and the save dialog shows its whole text in the
// pictures' font: "Files of type:" and "Save as type:" keep their colons.
TEST_F(UiFileDialogsTest, EveryLabelShowsItsWholeText) {
  plat::DialogRobot robot;
  const HFONT hPictureFont = uitest::CreatePictureFont();
  for (const bool kfSave : {false, true}) {
    SCOPED_TRACE(kfSave ? "save" : "open");
    OPENFILENAMEW o = Request(261);
    std::vector<std::string> vClipped;
    int cLabels = 0;
    robot.OnDialogShown([&](HWND hDlg, UINT) {
      for (HWND h : ordantest::ChildWindowsOfClass(hDlg, u"Static")) {
        const std::u16string kstr = robot.ShownText(hDlg, GetDlgCtrlID(h));
        // Labels without text are left out of the count checked below.
        if (kstr.empty()) continue;
        ++cLabels;
        HDC hdc = GetDC(h);
        const HGDIOBJ khOld = SelectObject(hdc, hPictureFont);
        SIZE size{};
        GetTextExtentPoint32W(hdc, kstr.c_str(), static_cast<int>(kstr.size()), &size);
        // The old font goes back before the DC is released, as a font still selected into a DC
        // must not be deleted.
        SelectObject(hdc, khOld);
        ReleaseDC(h, hdc);
        RECT rc{};
        GetClientRect(h, &rc);
        // Text exactly as wide as its control still counts as whole.
        if (size.cx > rc.right - rc.left) vClipped.emplace_back(kstr.begin(), kstr.end());
      }
      robot.Click(hDlg, IDCANCEL);
    });
    EXPECT_FALSE(kfSave ? GetSaveFileNameW(&o) : GetOpenFileNameW(&o));
    // Without this count, a search that found no labels would leave vClipped empty and pass.
    EXPECT_EQ(cLabels, 3);
    EXPECT_EQ(vClipped, std::vector<std::string>{});
  }
  DeleteObject(hPictureFont);
}

// The open and save dialogs and the boxes they raise speak the user's UI
// language as the system words them, each word whole in its control; a
// language with no words of its own gets the English ones.
TEST_F(UiFileDialogsTest, TheDialogsAndTheirBoxesFollowTheUserInterfaceLanguage) {
  using Texts = std::vector<std::u16string>;  // the caption, then each label and button in order
  struct Case {
    LANGID wLanguage;
    Texts vOpen;
    Texts vSave;
    Texts vBoxes;  // text, caption: the missing file, the missing folder, the replace prompt
  };
  const Texts kvOpenEnglish = {u"Open", u"Look &in:", u"File &name:", u"Files of &type:", u"&Open", u"Cancel"};
  const Texts kvSaveEnglish = {u"Save As", u"Save &in:", u"File &name:", u"Save as &type:", u"&Save", u"Cancel"};
  const Texts kvBoxesEnglish = {u"C:\\Dialogs\\missing.mdl\nFile not found.", u"Error",
                                u"C:\\Nowhere\nThe folder does not exist.", u"Error",
                                u"C:\\Dialogs\\there.mdl already exists.\nDo you want to replace it?", u"Error"};
  const Texts kvOpenGerman = {u"\u00D6ffnen", u"Suchen &in:", u"Datei&name:", u"Datei&typ:", u"\u00D6&ffnen",
                              u"Abbrechen"};
  const Texts kvSaveGerman = {u"Speichern unter", u"Speichern &in:", u"Datei&name:", u"Datei&typ:", u"&Speichern",
                              u"Abbrechen"};
  const Texts kvBoxesGerman = {u"C:\\Dialogs\\missing.mdl\nDie Datei wurde nicht gefunden.", u"Fehler",
                               u"C:\\Nowhere\nDer Ordner ist nicht vorhanden.", u"Fehler",
                               u"C:\\Dialogs\\there.mdl ist bereits vorhanden.\nM\u00F6chten Sie sie ersetzen?",
                               u"Fehler"};
  // The low ten bits of a LANGID name the primary language: 0x0407 and 0x0C07 both give 0x07,
  // German, so the Austrian variant expects the same words. French, 0x040C, shows the fallback to
  // English.
  const Case kaCases[] = {{0x0409, kvOpenEnglish, kvSaveEnglish, kvBoxesEnglish},
                          {0x0407, kvOpenGerman, kvSaveGerman, kvBoxesGerman},
                          {0x0C07, kvOpenGerman, kvSaveGerman, kvBoxesGerman},
                          {0x040C, kvOpenEnglish, kvSaveEnglish, kvBoxesEnglish}};
  const uitest::UiLanguageReset kReset;
  Texts vBoxes;
  plat::MessageBoxPresenter fnPrevious = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
    vBoxes.push_back(kr.strText);
    vBoxes.push_back(kr.strCaption);
    return IDNO;
  });
  plat::DialogRobot robot;
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.wLanguage);
    plat::SetUILanguagesForTesting(k.wLanguage, k.wLanguage);
    // Cleared per language, not per dialog: the open pass adds one box and the save pass two,
    // giving the six strings of vBoxes in order.
    vBoxes.clear();
    for (const bool kfSave : {false, true}) {
      SCOPED_TRACE(kfSave ? "save" : "open");
      OPENFILENAMEW o = Request(261);
      o.Flags |= kfSave ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST;
      Texts vShown;
      std::vector<std::string> vClipped;
      robot.OnDialogShown([&](HWND hDlg, UINT) {
        vShown = uitest::DialogWords(hDlg);
        vClipped = uitest::ClippedTexts(hDlg);
        robot.SaveAsPng(hDlg, "filedialog-" + std::to_string(k.wLanguage) +
                                  (kfSave ? "-save.png" : "-open.png"));
        for (const char16_t* pwz : kfSave ? std::vector<const char16_t*>{u"C:\\Nowhere\\x.mdl", u"there"}
                                          : std::vector<const char16_t*>{u"missing.mdl"}) {
          // Selects the whole field so that the next name replaces the refused one.
          robot.SetSelection(hDlg, IDC_FILEDLG_NAME, 0, -1);
          robot.Type(hDlg, IDC_FILEDLG_NAME, pwz);
          robot.Click(hDlg, IDOK);
        }
        robot.Click(hDlg, IDCANCEL);
      });
      EXPECT_FALSE(kfSave ? GetSaveFileNameW(&o) : GetOpenFileNameW(&o));
      EXPECT_EQ(vShown, kfSave ? k.vSave : k.vOpen);
      EXPECT_EQ(vClipped, std::vector<std::string>{});
    }
    EXPECT_EQ(vBoxes, k.vBoxes);
  }
  plat::SetMessageBoxPresenter(fnPrevious);
}

struct HookLog {
  std::vector<UINT> vCodes;
  std::vector<DWORD> vFilterIndexes;
  LPARAM lInitParam = 0;
  bool fPropertyKeptUntilDestroy = false;
};
// A hook is a plain function pointer and can capture nothing, so it finds its log here. TestHook
// does not check for null: set this before showing a dialog with the hook.
HookLog* g_pHookLog = nullptr;

UINT_PTR TestHook(HWND hwnd, UINT uMsg, WPARAM, LPARAM lParam) {
  if (uMsg == WM_INITDIALOG) {
    g_pHookLog->lInitParam = reinterpret_cast<LPOPENFILENAMEW>(lParam)->lCustData;
    // The value only has to be nonzero, since GetPropW returns null for a missing property.
    SetPropW(hwnd, u"TestHookProperty", reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(7)));
  } else if (uMsg == WM_NOTIFY) {
    const OFNOTIFYW* p = reinterpret_cast<const OFNOTIFYW*>(lParam);
    g_pHookLog->vCodes.push_back(p->hdr.code);
    g_pHookLog->vFilterIndexes.push_back(p->lpOFN->nFilterIndex);
    if (p->hdr.code == CDN_TYPECHANGE) {
      // An explorer-style hook gets a child window of the dialog, so the controls and CDM_
      // messages belong to its parent.
      HWND hDlg = GetParent(hwnd);
      SendMessageW(hDlg, CDM_SETCONTROLTEXT, IDC_FILEDLG_NAME, reinterpret_cast<LPARAM>(u"family.fam"));
      EnableWindow(GetDlgItem(hDlg, IDC_FILEDLG_NAME), FALSE);
    }
  } else if (uMsg == WM_NCDESTROY) {
    g_pHookLog->fPropertyKeptUntilDestroy = GetPropW(hwnd, u"TestHookProperty") != nullptr;
    RemovePropW(hwnd, u"TestHookProperty");
  }
  // Zero leaves each message to the default handling; for CDN_FILEOK it accepts the name.
  return 0;
}

TEST_F(UiFileDialogsTest, TheHookHearsInitialisationAndTypeChangesAndMayLockTheName) {
  HookLog oLog;
  g_pHookLog = &oLog;
  plat::DialogRobot robot;
  OPENFILENAMEW o = Request(261);
  o.Flags |= OFN_ENABLEHOOK;
  o.lpfnHook = TestHook;
  o.lCustData = 0x5150;
  // Starts true so that the check fails if the callback never runs.
  bool fTypedWhileLocked = true;
  robot.OnDialogShown([&](HWND hDlg, UINT) {
    // The list counts from 0, so entry 1 is filter index 2. The hook renames and locks the field
    // during this pick, before the typing below is tried.
    robot.Pick(hDlg, IDC_FILEDLG_TYPES, 1);
    fTypedWhileLocked = robot.Type(hDlg, IDC_FILEDLG_NAME, u"other");
    robot.Click(hDlg, IDOK);
  });
  EXPECT_TRUE(GetSaveFileNameW(&o));
  EXPECT_FALSE(fTypedWhileLocked);
  // The hook's name has an extension of its own, so ".mdl" is not added.
  EXPECT_EQ(std::u16string(o.lpstrFile), u"C:\\Dialogs\\family.fam");
  EXPECT_EQ(o.nFilterIndex, 2u);
  EXPECT_EQ(oLog.lInitParam, 0x5150);
  EXPECT_EQ(oLog.vCodes, (std::vector<UINT>{CDN_INITDONE, CDN_TYPECHANGE, CDN_FILEOK}));
  // The request left nFilterIndex at 0, yet the hook must already see 1 when initialisation is
  // done.
  EXPECT_EQ(oLog.vFilterIndexes, (std::vector<DWORD>{1, 2, 2}));
  EXPECT_TRUE(oLog.fPropertyKeptUntilDestroy);
  g_pHookLog = nullptr;
}

TEST(UiFileDialogsNoDesktopTest, WithoutAnInteractiveDesktopTheDialogFails) {
  OPENFILENAMEW o{};
  o.lStructSize = sizeof(o);
  EXPECT_FALSE(GetOpenFileNameW(&o));
  EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_INITIALIZATION));
  // Only the size changes, and the error changes with it: the structure size is judged before the
  // lack of a desktop.
  o.lStructSize = 76;
  EXPECT_FALSE(GetOpenFileNameW(&o));
  EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));
}

}  // namespace
