// Every file call acts on the object it judged: a plain user who swaps her
// own folder with a link into a protected one, over and over while the call
// runs, never gets the call to change or read what lies behind the link.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>

#include "Identity.h"
#include "LastError.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformProcessLaunch.h"
#include "PlatformProfile.h"
#include "PlatformResources.h"
#include "PlatformSecurity.h"
#include "ShellOperation.h"
#include "SwappingLinks.h"
#include "TempPlatformRootTest.h"

namespace {

using plat::Identity;

// Tries of each call against the swapping folder.
constexpr int kTries = 20000;

std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// C:\Windows\System32 as an administrator makes it (a plain user changes
// nothing there), C:\Secret with a file only administrators read, and
// C:\Temp, open to all, where the user's folder C:\Temp\way trades names
// with a link into System32 (or C:\Secret) while the call runs.
class PlatformFileRaceTest : public TempPlatformRootTest {
 protected:
  void SetUp() override {
    TempPlatformRootTest::SetUp();
    {
      Identity::ThreadScope asAdministrator(kAdministrator);
      for (const char16_t* folder : {u"C:\\Windows", u"C:\\Windows\\System32", u"C:\\Windows\\System32\\kept",
                                     u"C:\\Temp", u"C:\\Secret"})
        ASSERT_TRUE(CreateDirectoryW(folder, nullptr)) << GetLastError();
      HANDLE h =
          CreateFileW(u"C:\\Windows\\System32\\kept.dll", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
      ASSERT_NE(h, INVALID_HANDLE_VALUE);
      CloseHandle(h);
    }
    m_system = m_c / "Windows" / "System32";
    Write(m_system / "kept.dll", kKept);
    plat::ObjectSecurity adminsOnly;
    adminsOnly.dacl = {{0, 0x3, 0x1F01FF, u"S-1-5-32-544"}};
    ASSERT_TRUE(
        plat::PlatformSecurity::Write(plat::PlatformSecurity::FileObjectName(u"C:\\Secret"), adminsOnly));
    Write(m_c / "Secret" / "kept.dll", kSecret);
    m_way = m_c / "Temp" / "way";
    std::filesystem::create_directories(m_way / "kept");
    Write(m_way / "kept.dll", "");  // empty: a copy over it needs no flush
    Write(m_c / "Temp" / "mine.txt", "");
  }

  // The user's folder and a link to `into` trade names while `call` runs
  // kTries times as the user; `after` puts back in her folder what a try
  // used up. The call still does its work in her folder when it finds it.
  void Race(
      const std::filesystem::path& into, const std::function<bool()>& call,
      const std::function<void()>& after = [] {}, int cTries = kTries) {
    const ordantest::SwappingLinks swapping(m_way, m_c / "Temp" / "other", into);
    m_folder = swapping.Folder();
    Identity::ThreadScope asUser(kUser);
    const Look before = LookOfSystem();
    int done = 0;
    for (int i = 0; i < cTries && !HasFailure(); ++i) {
      if (call()) ++done;
      after();
      if (LookOfSystem() != before) ExpectSystemIntact();
    }
    EXPECT_GT(done, 0);
  }

  // In the user's folder, whatever its name is at the moment.
  void PutBack(const char* name, const char* text) const {
    const int fd = openat(m_folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return;
    EXPECT_EQ(write(fd, text, strlen(text)), ssize_t(strlen(text)));
    close(fd);
  }
  void Remove(const char* name) const {
    if (unlinkat(m_folder, name, 0) != 0) unlinkat(m_folder, name, AT_REMOVEDIR);
  }
  void PutBackFolder(const char* name) const { mkdirat(m_folder, name, 0755); }
  void Writable(const char* name) const { fchmodat(m_folder, name, 0644, 0); }

  // What a change in System32 changes: the folder's entries and the file's
  // bytes, times and mode.
  using Look = std::tuple<ino_t, off_t, long, long, mode_t, long, long, nlink_t>;
  Look LookOfSystem() const {
    struct stat folder {
    }, file{};
    stat(m_system.c_str(), &folder);
    stat((m_system / "kept.dll").c_str(), &file);
    return {file.st_ino,  file.st_size,           file.st_mtim.tv_nsec,   file.st_ctim.tv_nsec,
            file.st_mode, folder.st_mtim.tv_nsec, folder.st_ctim.tv_nsec, folder.st_nlink};
  }

  void ExpectSystemIntact() const {
    EXPECT_EQ(Contents(m_system / "kept.dll"), kKept);
    EXPECT_TRUE(std::filesystem::is_directory(m_system / "kept"));
    for (const char* planted : {"new.dll", "planted", "planted.ini", "planted.dll"})
      EXPECT_FALSE(std::filesystem::exists(m_system / planted)) << planted;
    struct stat st;
    ASSERT_EQ(stat((m_system / "kept.dll").c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IWUSR, 0u);
  }

  static constexpr const char* kKept = "the system's";
  static constexpr const char* kSecret = "the administrators'";
  const Identity kAdministrator = Identity::Account(u"race-admin", true);
  const Identity kUser = Identity::Account(u"race-user", false);
  std::filesystem::path m_system, m_way;
  int m_folder = -1;
};

TEST_F(PlatformFileRaceTest, DeleteFileDeletesOnlyWhatItJudged) {
  Race(
      m_system, [] { return DeleteFileW(u"C:\\Temp\\way\\kept.dll") != FALSE; },
      [this] { PutBack("kept.dll", ""); });
}

TEST_F(PlatformFileRaceTest, CopyFileWritesOnlyWhatItJudged) {
  Race(m_system, [] { return CopyFileW(u"C:\\Temp\\mine.txt", u"C:\\Temp\\way\\kept.dll", FALSE) != FALSE; });
}

TEST_F(PlatformFileRaceTest, CopyFileReadsOnlyWhatItJudged) {
  Race(
      m_c / "Secret",
      [] { return CopyFileW(u"C:\\Temp\\way\\kept.dll", u"C:\\Temp\\copy.txt", FALSE) != FALSE; },
      [this] { EXPECT_NE(Contents(m_c / "Temp" / "copy.txt"), kSecret); });
}

TEST_F(PlatformFileRaceTest, MoveFileMovesOnlyIntoWhatItJudged) {
  Race(
      m_system,
      [] {
        return MoveFileExW(u"C:\\Temp\\mine.txt", u"C:\\Temp\\way\\new.dll", MOVEFILE_REPLACE_EXISTING) !=
               FALSE;
      },
      [this] {
        Remove("new.dll");
        if (!std::filesystem::exists(m_c / "Temp" / "mine.txt")) Write(m_c / "Temp" / "mine.txt", "");
      });
}

TEST_F(PlatformFileRaceTest, MoveFileMovesOnlyOutOfWhatItJudged) {
  Race(
      m_system,
      [] {
        return MoveFileExW(u"C:\\Temp\\way\\kept.dll", u"C:\\Temp\\taken.dll", MOVEFILE_REPLACE_EXISTING) !=
               FALSE;
      },
      [this] { PutBack("kept.dll", ""); });
}

TEST_F(PlatformFileRaceTest, CreateDirectoryMakesOnlyWhatItJudged) {
  Race(
      m_system, [] { return CreateDirectoryW(u"C:\\Temp\\way\\planted", nullptr) != FALSE; },
      [this] { Remove("planted"); });
}

TEST_F(PlatformFileRaceTest, RemoveDirectoryRemovesOnlyWhatItJudged) {
  Race(
      m_system, [] { return RemoveDirectoryW(u"C:\\Temp\\way\\kept") != FALSE; },
      [this] { PutBackFolder("kept"); });
}

TEST_F(PlatformFileRaceTest, SetFileAttributesChangesOnlyWhatItJudged) {
  Race(
      m_system,
      [] { return SetFileAttributesW(u"C:\\Temp\\way\\kept.dll", FILE_ATTRIBUTE_READONLY) != FALSE; },
      [this] { Writable("kept.dll"); });
}

TEST_F(PlatformFileRaceTest, AProfileWriteWritesOnlyWhatItJudged) {
  Race(
      m_system,
      [] { return WritePrivateProfileStringW(u"s", u"k", u"v", u"C:\\Temp\\way\\planted.ini") != FALSE; },
      [this] { Remove("planted.ini"); });
}

TEST_F(PlatformFileRaceTest, AShellCopyWritesOnlyWhatItJudged) {
  Race(
      m_system,
      [] { return ShellOperation(FO_COPY, u"C:\\Temp\\mine.txt", u"C:\\Temp\\way\\planted.dll") == 0; },
      [this] { Remove("planted.dll"); });
}

TEST_F(PlatformFileRaceTest, AShellDeleteDeletesOnlyWhatItJudged) {
  Race(
      m_system, [] { return ShellOperation(FO_DELETE, u"C:\\Temp\\way\\kept.dll", u"") == 0; },
      [this] { PutBack("kept.dll", ""); });
}

TEST_F(PlatformFileRaceTest, ALibraryLoadedAsDataReadsOnlyWhatItJudged) {
  const auto Library = [](const char* text) {
    return std::string("ORDAN-RESOURCES\t1\nS\t5\t") + text + "\n";
  };
  Write(m_way / "kept.dll", Library("hers"));
  Write(m_c / "Secret" / "kept.dll", Library("secret"));
  Race(m_c / "Secret", [] {
    const HMODULE h = plat::LoadLibraryAsData(u"C:\\Temp\\way\\kept.dll");
    if (h == nullptr) return false;
    WCHAR text[16] = {};
    LoadStringW(h, 5, text, 16);
    FreeLibrary(h);
    EXPECT_EQ(std::u16string(text), u"hers");
    return true;
  });
}

// A program started is the one judged: never the program behind the link
// in C:\\Secret, which the user may not run (it ends with 1, hers with 0).
// A start costs a process: fewer tries.
TEST_F(PlatformFileRaceTest, AProgramStartedIsOnlyWhatItJudged) {
  const auto kCopyProgram = [](const char* pszFrom, const std::filesystem::path& krTo) {
    std::filesystem::copy_file(pszFrom, krTo, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::permissions(krTo, std::filesystem::perms::owner_all | std::filesystem::perms::group_exec |
                                           std::filesystem::perms::others_exec);
  };
  kCopyProgram("/bin/true", m_way / "run.exe");
  kCopyProgram("/bin/false", m_c / "Secret" / "run.exe");
  Race(
      m_c / "Secret",
      [] {
        STARTUPINFOW si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        std::u16string strCommand = u"run.exe";
        if (!CreateProcessW(u"C:\\Temp\\way\\run.exe", strCommand.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            nullptr, &si, &pi))
          return false;
        WaitForSingleObject(pi.hProcess, INFINITE);
        DWORD dwExit = 99;
        GetExitCodeProcess(pi.hProcess, &dwExit);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        EXPECT_EQ(dwExit, 0u) << "the program behind the link ran";
        return true;
      },
      [] {}, 2000);
}

TEST_F(PlatformFileRaceTest, AFolderSearchListsOnlyWhatItJudged) {
  Write(m_c / "Secret" / "secret.txt", kSecret);
  Race(m_c / "Secret", [] {
    WIN32_FIND_DATAW data{};
    const HANDLE h = FindFirstFileW(u"C:\\Temp\\way\\*", &data);
    if (h == INVALID_HANDLE_VALUE) return false;
    do EXPECT_NE(std::u16string(data.cFileName), u"secret.txt");
    while (FindNextFileW(h, &data));
    FindClose(h);
    return true;
  });
}

// On a kernel without openat2 the way to the judged folder is walked a
// step at a time, no link followed on it either.
TEST_F(PlatformFileRaceTest, WithoutOpenat2TheWalkOfTheWayFollowsNoLinkEither) {
  struct WithoutOpenat2 {
    WithoutOpenat2() { plat::PlatformSecurity::SetWithoutOpenat2ForTesting(true); }
    ~WithoutOpenat2() { plat::PlatformSecurity::SetWithoutOpenat2ForTesting(false); }
  } without;
  Race(
      m_system, [] { return DeleteFileW(u"C:\\Temp\\way\\kept.dll") != FALSE; },
      [this] { PutBack("kept.dll", ""); });
  Race(
      m_c / "Secret",
      [] { return CopyFileW(u"C:\\Temp\\way\\kept.dll", u"C:\\Temp\\copy.txt", FALSE) != FALSE; },
      [this] { EXPECT_NE(Contents(m_c / "Temp" / "copy.txt"), kSecret); });
}

}  // namespace
