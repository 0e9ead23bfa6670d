#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "CXString.h"
#include "Identity.h"
#include "MiscRoutines.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"
#include "PlatformPendingRenames.h"
#include "PlatformRoot.h"
#include "PlatformFiles.h"
#include "PlatformProcessLaunch.h"
#include "PlatformTokens.h"
#include "PlatformProcess.h"
#include "MessageBoxPresenter.h"
#include "UiDialogs.h"
#include "UiSystemRestart.h"
#include "UiWindows.h"
#include "ScratchFolder.h"
#include "WaitForWork.h"

namespace {

namespace fs = std::filesystem;

class MiscRoutinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string strDirTemplate = ordantest::TempTemplate("misc-routines-XXXXXX");
    char* dir = strDirTemplate.data();
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_root = dir;
    plat::PlatformRoot::Set(m_root);
    fs::create_directories(plat::ToHostPath(u"C:\\Src"));
    fs::create_directories(plat::ToHostPath(u"C:\\Dst"));
    plat::Identity::SetThread(plat::Identity::Account(u"admin", true));
  }
  void TearDown() override {
    plat::Identity::RevertThread();
    std::error_code ec;
    fs::remove_all(m_root, ec);
  }
  // A file with a last-write time some seconds from now.
  static void Write(const char16_t* path, const char* text, int iSeconds) {
    const std::string host = plat::ToHostPath(path);
    std::ofstream(host) << text;
    fs::last_write_time(host, fs::file_time_type::clock::now() + std::chrono::seconds(iSeconds));
  }
  static std::string Read(const char16_t* path) {
    std::ifstream in(plat::ToHostPath(path));
    std::string s;
    std::getline(in, s);
    return s;
  }
  std::string m_root;
};

TEST_F(MiscRoutinesTest, FilesAreCopiedUnderTheirRule) {
  struct Case {
    const char* pszWhat;
    std::function<void()> prepare;
    const char16_t* pszSource;
    const char16_t* pszDestination;
    MiscRoutines::OverwriteFilesEnum eRule;
    bool fFolder;
    MiscRoutines::CopyFileStatus eStatus;
    const char* pszAfter;  // the destination's text afterwards
  };
  const Case kCases[] = {
      {"blank source", [] {}, u"  ", u"C:\\Dst\\a.dll", MiscRoutines::ReplaceIfNewer, false, MiscRoutines::SourceMissing,
       ""},
      {"blank destination", [] { Write(u"C:\\Src\\a.dll", "new", 0); }, u"C:\\Src\\a.dll", u"",
       MiscRoutines::ReplaceIfNewer, false, MiscRoutines::DestinationMissing, ""},
      {"missing source", [] {}, u"C:\\Src\\none.dll", u"C:\\Dst\\a.dll", MiscRoutines::ReplaceIfNewer, false,
       MiscRoutines::SourceMissing, ""},
      {"no destination yet", [] { Write(u"C:\\Src\\a.dll", "new", 0); }, u"C:\\Src\\a.dll", u"C:\\Dst\\a.dll",
       MiscRoutines::ReplaceIfNewer, false, MiscRoutines::ReplacedNewer, "new"},
      {"older destination", [] { Write(u"C:\\Dst\\a.dll", "old", -100); }, u"C:\\Src\\a.dll", u"C:\\Dst\\a.dll",
       MiscRoutines::ReplaceIfNewer, false, MiscRoutines::ReplacedNewer, "new"},
      {"newer destination", [] { Write(u"C:\\Dst\\a.dll", "mine", 100); }, u"C:\\Src\\a.dll", u"C:\\Dst\\a.dll",
       MiscRoutines::ReplaceIfNewer, false, MiscRoutines::NothingCopied, "mine"},
      {"always", [] {}, u"C:\\Src\\a.dll", u"C:\\Dst\\a.dll", MiscRoutines::ReplaceAlways, false,
       MiscRoutines::ReplacedAlways, "new"},
      {"a folder", [] {}, u"C:\\Src", u"C:\\Dst", MiscRoutines::ReplaceAlways, true, MiscRoutines::NothingCopied,
       "new"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.pszWhat);
    c.prepare();
    EXPECT_EQ(MiscRoutines().XCopyFile(CXString(c.pszSource), CXString(c.pszDestination), c.eRule, false, c.fFolder,
                                       true),
              c.eStatus);
    EXPECT_EQ(Read(u"C:\\Dst\\a.dll"), c.pszAfter);
  }
}

TEST_F(MiscRoutinesTest, AFailedCopyMovesTheOldFileAsideUntilTheRestart) {
  Write(u"C:\\Src\\b.dll", "new", 0);
  Write(u"C:\\Dst\\b.dll", "old", -100);
  CXString csSource(u"C:\\Src\\b.dll"), csDestination(u"C:\\Dst\\b.dll");
  EXPECT_EQ(MiscRoutines().CopyOnReboot(csSource, csDestination, MiscRoutines::ReplaceNewerFailed, true),
            MiscRoutines::ReplacedAtRestart);
  EXPECT_EQ(Read(u"C:\\Dst\\b.dll"), "new");
  EXPECT_EQ(Read(u"C:\\Dst\\b.dll.old"), "old");
  const auto pending = plat::PendingFileRenameOperations();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].first, u"C:\\Dst\\b.dll.old");
  // A second replacement while the first is pending changes nothing.
  Write(u"C:\\Src\\b.dll", "newer", 0);
  EXPECT_EQ(MiscRoutines().CopyOnReboot(csSource, csDestination, MiscRoutines::ReplaceNewerFailed, true),
            MiscRoutines::ReplacedAtRestart);
  EXPECT_EQ(Read(u"C:\\Dst\\b.dll"), "new");
  EXPECT_EQ(plat::PendingFileRenameOperations().size(), 1u);
  CXString csMissing(u"C:\\Src\\none.dll");
  EXPECT_EQ(MiscRoutines().CopyOnReboot(csMissing, csDestination, MiscRoutines::ReplaceNewerFailed, true),
            MiscRoutines::SourceMissing);
}

TEST_F(MiscRoutinesTest, PrivilegesChangeOnlyWhenHeldAndNotYetSo) {
  const plat::Identity oProcess = plat::Identity::Process();
  plat::Identity::SetProcess(plat::Identity::Account(u"admin", true));
  MiscRoutines oRoutines;
  EXPECT_TRUE(oRoutines.SetTokenPrivs(u"SeLoadDriverPrivilege", 1));
  EXPECT_FALSE(oRoutines.SetTokenPrivs(u"SeLoadDriverPrivilege", 1));  // not needed
  EXPECT_TRUE(oRoutines.SetTokenPrivs(u"SeLoadDriverPrivilege", 0));
  EXPECT_FALSE(oRoutines.SetTokenPrivs(u"SeTcbPrivilege", 1));  // not held by an administrator
  EXPECT_FALSE(oRoutines.SetTokenPrivs(u"SeNoSuchPrivilege", 1));
  plat::Identity::SetProcess(oProcess);
}

TEST_F(MiscRoutinesTest, VersionTextsReadAsFourFields) {
  struct Case {
    const char16_t* pszText;
    bool fOk;
    uint64_t ullVersion;
  };
  const Case kCases[] = {
      {u"5.979.3.0", true, 0x000503D300030000ull}, {u"1.2", true, 0x0001000200000000ull},
      {u"1..3", true, 0x0001000000030000ull},       {u" 7", true, 0x0007000000000000ull},
      {u"1.2.3.4.5", false, 0},                     {u"", false, 0},
      {u"   ", false, 0},
  };
  MiscRoutines oRoutines;
  for (const Case& c : kCases) {
    SCOPED_TRACE(CXString(c.pszText).GetLength());
    uint64_t ull = 99;
    EXPECT_EQ(oRoutines.GetULLVersionFromStringVersion(CXString(c.pszText), ull), c.fOk);
    EXPECT_EQ(ull, c.ullVersion);
  }
  struct Order {
    const char16_t* pszFirst;
    const char16_t* pszSecond;
    MiscRoutines::VersionEnum eAnswer;
  };
  const Order kOrders[] = {{u"10.0", u"9.0", MiscRoutines::FirstIsNewer},
                           {u"9.1", u"9.1.0.0", MiscRoutines::VersionsEqual},
                           {u"1.2.3.4", u"1.2.3.5", MiscRoutines::FirstIsOlder},
                           {u"  ", u"1.0", MiscRoutines::VersionInvalid},
                           {u"1.0", u"1.2.3.4.5", MiscRoutines::VersionInvalid}};
  for (const Order& o : kOrders)
    EXPECT_EQ(oRoutines.CompareFileVersionStrings(CXString(o.pszFirst), CXString(o.pszSecond)), o.eAnswer);
}

TEST_F(MiscRoutinesTest, SourcesWithoutVersionsCopyByTheirTimes) {
  struct Case {
    int iSourceSeconds;  // the source's time against the destination's
    MiscRoutines::OverwriteFilesEnum eRule;
    MiscRoutines::CopyFileStatus eStatus;
  };
  const Case kCases[] = {{-100, MiscRoutines::ReplaceIfNewer, MiscRoutines::NothingCopied},
                         {-100, MiscRoutines::ReplaceIfNewerOrSame, MiscRoutines::NothingCopied},
                         {0, MiscRoutines::ReplaceIfNewer, MiscRoutines::NothingCopied},
                         {0, MiscRoutines::ReplaceIfNewerOrSame, MiscRoutines::ReplacedNewerOrSame},
                         {100, MiscRoutines::ReplaceIfNewer, MiscRoutines::ReplacedNewer},
                         {100, MiscRoutines::ReplaceIfNewerOrSame, MiscRoutines::ReplacedNewerOrSame}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.iSourceSeconds);
    Write(u"C:\\Dst\\t.txt", "dst", 0);
    fs::last_write_time(plat::ToHostPath(u"C:\\Dst\\t.txt"), fs::file_time_type(std::chrono::seconds(1000000)));
    Write(u"C:\\Src\\t.txt", "src", 0);
    fs::last_write_time(plat::ToHostPath(u"C:\\Src\\t.txt"),
                        fs::file_time_type(std::chrono::seconds(1000000 + c.iSourceSeconds)));
    EXPECT_EQ(MiscRoutines().XCopyFile(CXString(u"C:\\Src\\t.txt"), CXString(u"C:\\Dst\\t.txt"), c.eRule, false,
                                       false, false),
              c.eStatus);
  }
}

TEST_F(MiscRoutinesTest, AFailedCopyAfterTheMovePutsTheOldFileBack) {
  Write(u"C:\\Dst\\c.dll", "old", 0);
  // A source that is a folder cannot be copied as a file.
  CXString csSource(u"C:\\Src"), csDestination(u"C:\\Dst\\c.dll");
  EXPECT_EQ(MiscRoutines().CopyOnReboot(csSource, csDestination, MiscRoutines::ReplaceNewerFailed, false),
            MiscRoutines::ReplaceNewerFailed);
  EXPECT_EQ(Read(u"C:\\Dst\\c.dll"), "old");
  EXPECT_FALSE(fs::exists(plat::ToHostPath(u"C:\\Dst\\c.dll.old")));
  EXPECT_TRUE(plat::PendingFileRenameOperations().empty());
}

TEST_F(MiscRoutinesTest, PathsOf260CharactersOrMoreAreRefused) {
  const CXString csLong(CXString(u"C:\\Src\\") + CXString(std::u16string(260, u'a').c_str()));
  MiscRoutines oRoutines;
  Write(u"C:\\Src\\a.txt", "a", 0);
  EXPECT_EQ(oRoutines.XCopyFile(CXString(u"C:\\Src\\a.txt"), csLong, MiscRoutines::ReplaceAlways, false, false, false),
            MiscRoutines::NothingCopied);
  EXPECT_FALSE(oRoutines.DeleteDir(csLong, true, false, false));
  EXPECT_FALSE(oRoutines.DoesThisFileOrFolderExist(csLong));
  EXPECT_FALSE(oRoutines.LaunchBinary(csLong, CXString(), MiscRoutines::NoWait, nullptr, nullptr, 0));
}

TEST_F(MiscRoutinesTest, DeletingAFolderRemovesLinksAsLinks) {
  fs::create_directories(plat::ToHostPath(u"C:\\Keep\\inner"));
  Write(u"C:\\Keep\\precious.txt", "keep", 0);
  fs::create_directories(plat::ToHostPath(u"C:\\Gone\\sub"));
  Write(u"C:\\Gone\\a.txt", "a", 0);
  Write(u"C:\\Gone\\sub\\b.txt", "b", 0);
  fs::create_directory_symlink(plat::ToHostPath(u"C:\\Keep"), plat::ToHostPath(u"C:\\Gone\\link"));
  fs::create_directory_symlink(plat::ToHostPath(u"C:\\Keep"), plat::ToHostPath(u"C:\\Link"));
  MiscRoutines oRoutines;
  // Trailing separators name the same folder.
  EXPECT_TRUE(oRoutines.DeleteDir(CXString(u"C:\\Gone\\\\"), true, false, false));
  EXPECT_FALSE(fs::exists(plat::ToHostPath(u"C:\\Gone")));
  EXPECT_TRUE(oRoutines.DeleteDir(CXString(u"C:\\Link"), true, false, false));
  EXPECT_FALSE(fs::exists(fs::symlink_status(plat::ToHostPath(u"C:\\Link"))));
  EXPECT_EQ(Read(u"C:\\Keep\\precious.txt"), "keep");
  EXPECT_TRUE(fs::is_directory(plat::ToHostPath(u"C:\\Keep\\inner")));
  // Kept folder, not recursive: files go, subfolders stay.
  EXPECT_TRUE(oRoutines.DeleteDir(CXString(u"C:\\Keep"), false, false, true));
  EXPECT_FALSE(fs::exists(plat::ToHostPath(u"C:\\Keep\\precious.txt")));
  EXPECT_TRUE(fs::is_directory(plat::ToHostPath(u"C:\\Keep\\inner")));
  EXPECT_FALSE(oRoutines.DeleteDir(CXString(u"C:\\Nowhere"), true, false, false));
}

TEST_F(MiscRoutinesTest, FolderCopiesUseFullPathsAndKeepTheCurrentDirectory) {
  fs::create_directories(plat::ToHostPath(u"C:\\Elsewhere"));
  ASSERT_TRUE(SetCurrentDirectoryW(u"C:\\Elsewhere"));
  Write(u"C:\\Src\\one.txt", "1", 0);
  Write(u"C:\\Src\\two.dat", "2", 0);
  Write(u"C:\\Dst\\stale.txt", "s", 0);
  MiscRoutines oRoutines;
  EXPECT_TRUE(oRoutines.XCopyFileDir(CXString(u"C:\\Src\\"), CXString(u"C:\\Dst\\New"), CXString(u"*.txt"), true,
                                     false, MiscRoutines::ReplaceAlways, false));
  EXPECT_EQ(Read(u"C:\\Dst\\New\\one.txt"), "1");
  EXPECT_FALSE(fs::exists(plat::ToHostPath(u"C:\\Dst\\New\\two.dat")));
  EXPECT_TRUE(oRoutines.XCopyFileDir(CXString(u"C:\\Src"), CXString(u"C:\\Dst"), CXString(u"*.*"), false, true,
                                     MiscRoutines::CopyPlain, false));
  EXPECT_FALSE(fs::exists(plat::ToHostPath(u"C:\\Dst\\stale.txt")));
  EXPECT_EQ(Read(u"C:\\Dst\\two.dat"), "2");
  EXPECT_TRUE(fs::is_directory(plat::ToHostPath(u"C:\\Dst\\New")));
  EXPECT_FALSE(oRoutines.XCopyFileDir(CXString(u"."), CXString(u"C:\\Dst"), CXString(u"*.*"), false, false,
                                      MiscRoutines::CopyPlain, false));
  EXPECT_FALSE(oRoutines.XCopyFileDir(CXString(u"C:\\Src"), CXString(u"C:\\Missing"), CXString(u"*.*"), false,
                                      false, MiscRoutines::CopyPlain, false));
  WCHAR szCurrent[MAX_PATH] = {0};
  GetCurrentDirectoryW(MAX_PATH, szCurrent);
  EXPECT_EQ(CXString(szCurrent).Compare(u"C:\\Elsewhere"), 0);
}

TEST_F(MiscRoutinesTest, ProgramsStartByTheirPathAndOnlyOwnOnesAreEnded) {
  fs::copy_file("/bin/sleep", plat::ToHostPath(u"C:\\faxnap.exe"));
  MiscRoutines oRoutines;
  // No search: a program needs its path.
  EXPECT_FALSE(oRoutines.LaunchBinary(CXString(u" "), CXString(u"faxnap.exe 30"), MiscRoutines::NoWait, nullptr,
                                      nullptr, 1));
  EXPECT_EQ(oRoutines.OdqKillProcess(CXString(u"nosuchprogram.exe"), 0, true, true), 0);
  HANDLE hProcess = nullptr;
  ASSERT_TRUE(oRoutines.LaunchBinary(CXString(u"C:\\faxnap.exe"), CXString(u"C:\\faxnap.exe 30"),
                                     MiscRoutines::WaitInputIdle, &hProcess, nullptr, 1));
  ASSERT_NE(hProcess, nullptr);
  DWORD dwId = 0;
  EXPECT_TRUE(oRoutines.OdqFindProcess(CXString(u"FAXNAP.EXE"), dwId));
  EXPECT_EQ(dwId, GetProcessId(hProcess));
  // Another user's process of that name is not ended.
  HANDLE hToken = plat::CreateTokenForIdentity(plat::Identity::Account(u"someoneelse", false), 1);
  std::u16string strLine = u"C:\\faxnap.exe 30";
  STARTUPINFOW oStartup{};
  oStartup.cb = sizeof(oStartup);
  PROCESS_INFORMATION oOther{};
  ASSERT_TRUE(CreateProcessAsUserW(hToken, nullptr, strLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &oStartup, &oOther));
  CloseHandle(hToken);
  EXPECT_EQ(oRoutines.OdqKillProcess(CXString(u"faxnap.exe"), 0, true, true), 2);
  EXPECT_EQ(WaitForSingleObject(hProcess, ordantest::kuWorkBoundMs), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(WaitForSingleObject(oOther.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(oRoutines.OdqKillProcess(CXString(u"faxnap.exe"), 0, true, true), 0);
  TerminateProcess(oOther.hProcess, 0);
  WaitForSingleObject(oOther.hProcess, ordantest::kuWorkBoundMs);
  CloseHandle(oOther.hProcess);
  if (oOther.hThread != nullptr) CloseHandle(oOther.hThread);
  CloseHandle(hProcess);
}

TEST_F(MiscRoutinesTest, SpecialFoldersAreKnownByTheirIds) {
  MiscRoutines oRoutines;
  CXString csPath(u"unchanged");
  EXPECT_FALSE(oRoutines.GetCSIDLPath(csPath, 0x7777));
  EXPECT_EQ(csPath.Compare(u"unchanged"), 0);
  EXPECT_TRUE(oRoutines.GetCSIDLPath(csPath, 0x1A));
  EXPECT_FALSE(csPath.IsEmpty());
}

TEST_F(MiscRoutinesTest, ATextTooWideForItsControlEndsInAnEllipsisWithTheFullTextAsTip) {
  HWND hOwner = CreateWindowExW(0, u"Static", u"owner", 0, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  HWND hControl = CreateWindowExW(0, u"Static", u"", WS_CHILD, 0, 0, 60, 20, hOwner, nullptr, nullptr, nullptr);
  ASSERT_NE(hControl, nullptr);
  struct Case {
    const char16_t* pszText;
    bool fStrip;
    bool fShortened;
    const char16_t* pszTip;
  };
  const Case kCases[] = {{u"ok", true, false, u""},
                         {u"Save && &Print the whole long document", true, true, u"Save & Print the whole long document"},
                         {u"Save && &Print the whole long document", false, true, u"Save && &Print the whole long document"}};
  MiscRoutines oRoutines;
  for (const Case& c : kCases) {
    SCOPED_TRACE(CXString(c.pszText).GetLength());
    CXString csText(c.pszText), csTip;
    TOOLINFOW oTool{};
    EXPECT_EQ(oRoutines.FormatStringToFitControlSize(hOwner, hControl, csText, csTip, true, true, &oTool, c.fStrip),
              c.fShortened);
    EXPECT_EQ(csTip.Compare(c.pszTip), 0);
    WCHAR szShown[128] = {0};
    GetWindowTextW(hControl, szShown, 128);
    EXPECT_EQ(csText.Compare(szShown), 0);
    if (!c.fShortened) continue;
    EXPECT_EQ(csText.Right(3).Compare(u"..."), 0);
    EXPECT_EQ(oTool.cbSize, 64u);
    EXPECT_EQ(oTool.uFlags, 0x13u);
    EXPECT_EQ(oTool.hwnd, hOwner);
    EXPECT_EQ(oTool.uId, reinterpret_cast<UINT_PTR>(hControl));
    EXPECT_EQ(oTool.lpszText, csTip.GetLpcwstr());
  }
  DestroyWindow(hOwner);
}

}  // namespace

namespace {

// A Windows image: "MZ", the "PE" header at 0x40 and the optional header's
// subsystem version and subsystem.
std::string WindowsImage(unsigned char ucSubsystem) {
  std::string s(0x40 + 24 + 96, '\0');
  s[0] = 'M';
  s[1] = 'Z';
  s[0x3C] = 0x40;
  s.replace(0x40, 4, std::string("PE\0\0", 4));
  s[0x40 + 24 + 48] = 6;  // 6.0
  s[0x40 + 24 + 68] = static_cast<char>(ucSubsystem);
  return s;
}

}  // namespace

TEST_F(MiscRoutinesTest, ExecutableFilesAreKnownByTheShellsType) {
  struct Case {
    const char16_t* pszPath;
    std::string strBytes;  // empty: not written
    bool fExe;
    DWORD dwType;
  };
  const Case kaCases[] = {
      {u"C:\\Src\\gui.exe", WindowsImage(2), true, 0x06004550},
      {u"C:\\Src\\console.EXE", WindowsImage(3), true, 0x4550},
      {u"C:\\Src\\dos.exe", std::string("MZ") + std::string(100, 'x'), true, 0x5A4D},
      {u"C:\\Src\\tool.exe", std::string("\x7F" "ELF") + std::string(60, '\0'), true, 0x4550},
      {u"C:\\Src\\run.bat", "@echo off", true, 0x5A4D},
      {u"C:\\Src\\text.exe", "just text", false, 0},
      {u"C:\\Src\\image.txt", WindowsImage(2), false, 0},
      {u"C:\\Src\\gone.exe", "", false, 0},
  };
  MiscRoutines oRoutines;
  for (const Case& k : kaCases) {
    SCOPED_TRACE(plat::ToHostPath(k.pszPath));
    if (!k.strBytes.empty()) std::ofstream(plat::ToHostPath(k.pszPath), std::ios::binary) << k.strBytes;
    EXPECT_EQ(oRoutines.IsFileValidExe(CXString(k.pszPath)), k.fExe);
    SHFILEINFOW oInfo{};
    EXPECT_EQ(SHGetFileInfoW(k.pszPath, 0, &oInfo, sizeof(oInfo), SHGFI_EXETYPE), k.dwType);
  }
  fs::create_directories(plat::ToHostPath(u"C:\\Src\\folder.bat"));
  EXPECT_FALSE(oRoutines.IsFileValidExe(CXString(u"C:\\Src\\folder.bat")));
}

TEST_F(MiscRoutinesTest, TheRestartQuestionRestartsOnlyOnYes) {
  struct Case {
    int iAnswer;
    size_t cRestarts;
  };
  plat::TakeRecordedRestarts();
  for (const Case& k : {Case{IDYES, 1}, Case{IDNO, 0}}) {
    plat::MessageBoxRequest oSeen{};
    plat::MessageBoxPresenter fnOld = plat::SetMessageBoxPresenter([&](const plat::MessageBoxRequest& kr) {
      oSeen = kr;
      return k.iAnswer;
    });
    MiscRoutines().OdqRebootDlg(CXString(u"Restart now?"), CXString(u"Setup"));
    plat::SetMessageBoxPresenter(fnOld);
    EXPECT_EQ(oSeen.strText, u"Restart now?");
    EXPECT_EQ(oSeen.strCaption, u"Setup");
    EXPECT_EQ(oSeen.hwndOwner, nullptr);
    EXPECT_EQ(oSeen.uType & 0xFu, MB_YESNO);
    const std::vector<plat::RecordedRestart> kv = plat::TakeRecordedRestarts();
    ASSERT_EQ(kv.size(), k.cRestarts);
    if (k.cRestarts == 1) {
      EXPECT_EQ(kv[0].uFlags, EWX_REBOOT);
      EXPECT_EQ(kv[0].dwReason, 0u);
    }
  }
}
