#include <gtest/gtest.h>
#include <dlfcn.h>
#include <stdlib.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <atomic>
#include <cinttypes>
#include <string>
#include <thread>

#include "CodeModules.h"
#include "Identity.h"
#include "PlatformHandles.h"
#include "LastError.h"
#include "PlatformBuiltInLibraries.h"
#include "PlatformPath.h"
#include "PlatformRoot.h"
#include "PlatformSecurity.h"
#include "PlatformSystemInfo.h"
#include "PlatformThreadCreation.h"
#include "PlatformVersion.h"
#include "ScratchFolder.h"
#include "ThreadWaits.h"
#include "WaitForWork.h"

namespace {

// The sample module is built into a folder beside the test program.
std::string SampleModuleHostPath() {
  char buffer[PATH_MAX] = {};
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (n <= 0) return std::string();
  return std::filesystem::path(std::string(buffer, static_cast<size_t>(n))).parent_path().string() +
         "/platcom-modules/samplecode.dll";
}

bool HostLoaded(const std::string& host) {
  void* p = dlopen(host.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (p == nullptr) return false;
  dlclose(p);
  return true;
}

std::u16string ModuleFileName(HMODULE h) {
  WCHAR name[1024] = {};
  const DWORD n = GetModuleFileNameW(h, name, 1024);
  return std::u16string(name, n);
}

FARPROC SampleLookup(const char* pszName) {
  static int s_marker;
  return std::string(pszName) == "SampleBuiltIn" ? reinterpret_cast<FARPROC>(&s_marker) : nullptr;
}

class CodeModulesTest : public testing::Test {
 protected:
  void SetUp() override {
    m_host = SampleModuleHostPath();
    ASSERT_TRUE(std::filesystem::exists(m_host)) << m_host;
    m_path = plat::ToWindowsPath(m_host);
    std::string strDirTemplate = ordantest::TempTemplate("codemodules-XXXXXX");
    char* dir = strDirTemplate.data();
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_root = dir;
    m_previousRoot = plat::PlatformRoot::Get();
    plat::PlatformRoot::Set(m_root);
  }
  void TearDown() override {
    plat::PlatformRoot::Set(m_previousRoot);
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
  }
  std::string m_host;
  std::u16string m_path;
  std::string m_root, m_previousRoot;
};

}  // namespace

// Once modules are kept, the last FreeLibrary forgets the module but its code
// stays mapped, and a later load finds it again. The switch lasts for the
// process: the case runs in a child of its own.
TEST_F(CodeModulesTest, KeptModulesStayMappedAfterTheirLastFree) {
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    plat::KeepCodeModulesLoaded();
    const HMODULE h = LoadLibraryExW(m_path.c_str(), nullptr, 0);
    int iFailed = h == nullptr ? 1 : 0;
    if (iFailed == 0 && !FreeLibrary(h)) iFailed = 2;
    if (iFailed == 0 && !HostLoaded(m_host)) iFailed = 3;
    if (iFailed == 0 && GetModuleHandleA("samplecode.dll") != nullptr) iFailed = 4;
    if (iFailed == 0 && LoadLibraryExW(m_path.c_str(), nullptr, 0) != h) iFailed = 5;
    if (iFailed == 0 && !FreeLibrary(h)) iFailed = 6;
    _exit(iFailed);
  }
  ASSERT_GT(pid, 0);
  int iStatus = 0;
  ASSERT_EQ(waitpid(pid, &iStatus, 0), pid);
  ASSERT_TRUE(WIFEXITED(iStatus));
  EXPECT_EQ(WEXITSTATUS(iStatus), 0);
  EXPECT_FALSE(HostLoaded(m_host)) << "this process unloads as before";
}

TEST_F(CodeModulesTest, LoadsByPathCountsReferencesAndUnloadsWithTheLast) {
  ASSERT_FALSE(HostLoaded(m_host));
  const HMODULE h = LoadLibraryExW(m_path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(HostLoaded(m_host));
  EXPECT_EQ(h, plat::GetModuleOfAddress(reinterpret_cast<const void*>(GetProcAddress(h, "SampleCodeModuleAnswer"))));

  // The same file again, named in another case and in the ANSI form: one
  // module, one more reference each.
  std::u16string upper = m_path;
  for (char16_t& c : upper)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  std::string ansi(m_path.begin(), m_path.end());
  EXPECT_EQ(LoadLibraryExW(upper.c_str(), nullptr, 0), h);
  EXPECT_EQ(LoadLibraryExA(ansi.c_str(), nullptr, 0), h);
  EXPECT_EQ(ModuleFileName(h), m_path) << "the path of the first load";

  // Found by path and by file name, without a reference.
  EXPECT_EQ(GetModuleHandleA(ansi.c_str()), h);
  EXPECT_EQ(GetModuleHandleA("SAMPLECODE.DLL"), h);
  EXPECT_EQ(GetModuleHandleW(u"samplecode.dll"), h);

  using Answer = int (*)();
  const auto pfnAnswer =
      reinterpret_cast<Answer>(reinterpret_cast<void (*)()>(GetProcAddress(h, "SampleCodeModuleAnswer")));
  ASSERT_NE(pfnAnswer, nullptr);
  EXPECT_EQ(pfnAnswer(), 42);
  SetLastError(0);
  EXPECT_EQ(GetProcAddress(h, "NoSuchExport"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));

  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_TRUE(HostLoaded(m_host)) << "one reference left";
  EXPECT_EQ(ModuleFileName(h), m_path);
  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_FALSE(HostLoaded(m_host)) << "the last reference unloads";
  EXPECT_EQ(GetModuleHandleA("samplecode.dll"), nullptr);
  SetLastError(0);
  EXPECT_FALSE(FreeLibrary(h));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// An installed copy whose origin was rebuilt is a copy of the older build:
// loading a module of its folder makes it the origin's copy again, with the
// origin's resources. A copy of the same build, a copy with no origin, a
// damaged copy and one whose origin is gone load as they are. A record is
// its first line, or the whole of it without a line's end.
TEST_F(CodeModulesTest, AnInstalledCopyOfAnotherBuildThanItsOriginIsRefreshedBeforeItLoads) {
  namespace fs = std::filesystem;
  const std::string kstrRebuilt = fs::path(m_host).parent_path().string() + "/rebuilt/samplecode.dll";
  ASSERT_TRUE(fs::exists(kstrRebuilt)) << kstrRebuilt;
  const std::string kstrDamaged(4096, 'Z');
  enum Origin { kSameBuild, kRebuilt, kRebuiltUnended, kNone, kGone };
  const struct {
    const char* pszCase;
    Origin eOrigin;
    bool fDamagedCopy;
    int iAnswer;  // 0: the load fails as the copy's
  } kaCases[] = {
      {"same build", kSameBuild, false, 42}, {"rebuilt origin", kRebuilt, false, 43},
      {"no origin", kNone, false, 42},       {"origin gone", kGone, false, 42},
      {"damaged copy", kRebuilt, true, 0},   {"record without its line's end", kRebuiltUnended, false, 43},
  };
  int iCase = 0;
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszCase);
    const std::string kstrStore = m_root + "/drive_c/store" + std::to_string(iCase),
                      kstrDriver = m_root + "/drive_c/driver" + std::to_string(iCase);
    ++iCase;
    fs::create_directories(kstrStore);
    fs::create_directories(kstrDriver);
    const std::string kstrOrigin = kstrStore + "/samplecode.dll", kstrCopy = kstrDriver + "/samplecode.dll";
    fs::copy_file(m_host, kstrOrigin);
    std::ofstream(kstrOrigin + ".rsrc") << "resources of the first build";
    fs::copy_file(kstrOrigin, kstrCopy);
    fs::copy_file(kstrOrigin + ".rsrc", kstrCopy + ".rsrc");
    if (c.fDamagedCopy) std::ofstream(kstrCopy, std::ios::binary | std::ios::trunc) << "\x7F" "ELF" << kstrDamaged;
    if (c.eOrigin != kNone) {
      ASSERT_TRUE(plat::RecordModuleOrigin(kstrCopy, kstrOrigin));
    }
    if (c.eOrigin == kRebuiltUnended)
      std::ofstream(kstrCopy + ".origin", std::ios::binary | std::ios::trunc)
          << fs::absolute(kstrOrigin).string();
    // The build goes on.
    if (c.eOrigin == kRebuilt || c.eOrigin == kRebuiltUnended) {
      fs::copy_file(kstrRebuilt, kstrOrigin, fs::copy_options::overwrite_existing);
      std::ofstream(kstrOrigin + ".rsrc", std::ios::trunc) << "resources of the second build";
    }
    if (c.eOrigin == kGone) fs::remove_all(kstrStore);
    const std::u16string kstrPath = plat::ToWindowsPath(kstrCopy);
    const HMODULE h = LoadLibraryExW(kstrPath.c_str(), nullptr, 0);
    std::ifstream in(kstrCopy + ".rsrc");
    const std::string kstrResources((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (c.iAnswer == 0) {
      EXPECT_EQ(h, nullptr);
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_FORMAT));
      EXPECT_EQ(kstrResources, "resources of the first build");
      continue;
    }
    ASSERT_NE(h, nullptr);
    using Answer = int (*)();
    const auto pfnAnswer =
        reinterpret_cast<Answer>(reinterpret_cast<void (*)()>(GetProcAddress(h, "SampleCodeModuleAnswer")));
    ASSERT_NE(pfnAnswer, nullptr);
    EXPECT_EQ(pfnAnswer(), c.iAnswer);
    EXPECT_EQ(kstrResources, c.iAnswer == 43 ? "resources of the second build" : "resources of the first build");
    EXPECT_TRUE(FreeLibrary(h));
    EXPECT_FALSE(HostLoaded(kstrCopy));
    // Nothing is left beside the copy but the record.
    size_t cFiles = 0;
    for (const fs::directory_entry& krEntry : fs::directory_iterator(kstrDriver)) {
      (void)krEntry;
      ++cFiles;
    }
    EXPECT_EQ(cFiles, c.eOrigin == kNone ? 2u : 3u);
  }
}

TEST_F(CodeModulesTest, NamesThatAreNotFullPathsLoadNothing) {
  const std::u16string folder = m_path.substr(0, m_path.rfind(u'\\'));
  const struct {
    const char16_t* name;
    DWORD error;
  } cases[] = {
      {u"samplecode.dll", ERROR_MOD_NOT_FOUND},
      {u"platcom-modules\\samplecode.dll", ERROR_MOD_NOT_FOUND},
      {u".\\samplecode.dll", ERROR_MOD_NOT_FOUND},
      {u"\\samplecode.dll", ERROR_MOD_NOT_FOUND},
      {u"C:\\missing\\samplecode.dll", ERROR_MOD_NOT_FOUND},
      {u"", ERROR_MOD_NOT_FOUND},
  };
  // Even from the module's own folder as the current one: no search.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::path(m_host).parent_path());
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    SetLastError(0);
    EXPECT_EQ(LoadLibraryExW(c.name, nullptr, 0), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
  std::filesystem::current_path(previous);
  EXPECT_FALSE(HostLoaded(m_host));
  SetLastError(0);
  EXPECT_EQ(LoadLibraryExW(m_path.c_str(), reinterpret_cast<HANDLE>(1), 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(HostLoaded(m_host));
}

TEST_F(CodeModulesTest, DataAndBuiltInLibrariesKeepTheirWays) {
  std::filesystem::create_directories(m_root + "/drive_c/lib");
  std::ofstream(m_root + "/drive_c/lib/text.dll") << "ORDAN-RESOURCES\t1\nS\t7\tseven\n";
  for (DWORD dwFlags : {0u, LOAD_LIBRARY_AS_DATAFILE, LOAD_LIBRARY_AS_IMAGE_RESOURCE}) {
    SCOPED_TRACE(testing::Message() << "flags " << dwFlags);
    const HMODULE h = LoadLibraryExW(u"C:\\Lib\\TEXT.dll", nullptr, dwFlags);
    ASSERT_NE(h, nullptr);
    WCHAR text[16] = {};
    EXPECT_EQ(LoadStringW(h, 7, text, 16), 5);
    EXPECT_EQ(std::u16string(text), u"seven");
    EXPECT_TRUE(FreeLibrary(h));
  }
  // The module of code as data: not a table of resources.
  SetLastError(0);
  EXPECT_EQ(LoadLibraryExW(m_path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_FORMAT));
  EXPECT_FALSE(HostLoaded(m_host));

  plat::RegisterBuiltInLibrary(u"samplebuiltin.dll", &SampleLookup);
  WCHAR system[MAX_PATH] = {};
  ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
  const std::u16string builtIn = std::u16string(system) + u"\\samplebuiltin.dll";
  const HMODULE hBuiltIn = LoadLibraryExW(builtIn.c_str(), nullptr, 0);
  ASSERT_NE(hBuiltIn, nullptr);
  EXPECT_NE(GetProcAddress(hBuiltIn, "SampleBuiltIn"), nullptr);
  EXPECT_TRUE(FreeLibrary(hBuiltIn));
}

// A module of code loads only for a caller with the rights to read and run
// its file; one the process has loaded already is shared, as the platform's
// loader shares it.
TEST_F(CodeModulesTest, AModuleLoadsOnlyWithTheRightsToReadAndRunIt) {
  ASSERT_FALSE(HostLoaded(m_host));
  const plat::Identity kAlice = plat::Identity::Account(u"cm-alice", false);
  const plat::Identity kBob = plat::Identity::Account(u"cm-bob", false);
  plat::ObjectSecurity security;
  security.dacl = {{1, 0, FILE_EXECUTE, kAlice.Sid()}, {0, 0, 0x1F01FF, u"S-1-1-0"}};
  ASSERT_TRUE(plat::PlatformSecurity::Write(plat::PlatformSecurity::HostFileObjectName(m_host), security));
  {
    plat::Identity::ThreadScope asAlice(kAlice);
    SetLastError(0);
    EXPECT_EQ(LoadLibraryExW(m_path.c_str(), nullptr, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(HostLoaded(m_host));
  }
  HMODULE h = nullptr;
  {
    plat::Identity::ThreadScope asBob(kBob);
    h = LoadLibraryExW(m_path.c_str(), nullptr, 0);
    ASSERT_NE(h, nullptr);
  }
  {
    plat::Identity::ThreadScope asAlice(kAlice);
    const HMODULE hShared = LoadLibraryExW(m_path.c_str(), nullptr, 0);
    EXPECT_EQ(hShared, h);
    if (hShared != nullptr) {
      EXPECT_TRUE(FreeLibrary(hShared));
    }
  }
  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_FALSE(HostLoaded(m_host));
}

// A library loaded with a data flag is only read: the right to run it is not asked.
TEST_F(CodeModulesTest, ALibraryLoadedAsDataNeedsOnlyTheRightToReadIt) {
  const std::string host = m_root + "/drive_c/texts.dll";
  std::filesystem::create_directories(m_root + "/drive_c");
  std::ofstream(host) << "ORDAN-RESOURCES\t1\nS\t5\tfive\n";
  const std::u16string path = plat::ToWindowsPath(host);
  const plat::Identity kAlice = plat::Identity::Account(u"cm-alice", false);
  plat::ObjectSecurity security;
  security.dacl = {{1, 0, FILE_EXECUTE, kAlice.Sid()}, {0, 0, 0x1F01FF, u"S-1-1-0"}};
  ASSERT_TRUE(plat::PlatformSecurity::Write(plat::PlatformSecurity::HostFileObjectName(host), security));
  plat::Identity::ThreadScope asAlice(kAlice);
  for (const DWORD dwFlags : {LOAD_LIBRARY_AS_DATAFILE, LOAD_LIBRARY_AS_IMAGE_RESOURCE, LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE}) {
    const HMODULE h = LoadLibraryExW(path.c_str(), nullptr, dwFlags);
    EXPECT_NE(h, nullptr) << dwFlags;
    if (h != nullptr) {
      EXPECT_TRUE(FreeLibrary(h));
    }
  }
  SetLastError(0);
  EXPECT_EQ(LoadLibraryExW(path.c_str(), nullptr, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(CodeModulesTest, ModuleHandleExCountsAReferenceUnlessAskedNotTo) {
  const HMODULE h = LoadLibraryExW(m_path.c_str(), nullptr, 0);
  ASSERT_NE(h, nullptr);
  const std::string ansi(m_path.begin(), m_path.end());
  struct Case {
    const char* pszWhat;
    DWORD dwFlags;
    LPCSTR pszName;
    BOOL fResult;
    DWORD dwError;
    int iReferencesGained;
  };
  const Case kCases[] = {
      {"by file name, counted", 0, "samplecode.dll", TRUE, 0, 1},
      {"by path, counted", 0, ansi.c_str(), TRUE, 0, 1},
      {"unchanged count", GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, "SampleCode.DLL", TRUE, 0, 0},
      {"from an address inside it", GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
       reinterpret_cast<LPCSTR>(GetProcAddress(h, "SampleCodeModuleAnswer")), TRUE, 0, 1},
      {"not loaded", 0, "othercode.dll", FALSE, static_cast<DWORD>(ERROR_MOD_NOT_FOUND), 0},
      {"contradicting flags", GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
       "samplecode.dll", FALSE, static_cast<DWORD>(ERROR_INVALID_PARAMETER), 0},
      {"unknown flag", 0x100, "samplecode.dll", FALSE, static_cast<DWORD>(ERROR_INVALID_PARAMETER), 0},
  };
  int iGained = 0;
  for (const Case& krCase : kCases) {
    SCOPED_TRACE(krCase.pszWhat);
    HMODULE hFound = reinterpret_cast<HMODULE>(1);
    SetLastError(0);
    EXPECT_EQ(GetModuleHandleExA(krCase.dwFlags, krCase.pszName, &hFound), krCase.fResult);
    EXPECT_EQ(hFound, krCase.fResult ? h : nullptr);
    if (!krCase.fResult) {
      EXPECT_EQ(GetLastError(), krCase.dwError);
    }
    iGained += krCase.iReferencesGained;
  }
  SetLastError(0);
  EXPECT_FALSE(GetModuleHandleExA(0, "samplecode.dll", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // Every counted reference, and the load's, must be dropped to unload.
  for (int i = 0; i < iGained; ++i) {
    EXPECT_TRUE(FreeLibrary(h));
    EXPECT_TRUE(HostLoaded(m_host)) << i;
  }
  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_FALSE(HostLoaded(m_host));
}

TEST_F(CodeModulesTest, ThreadOfAModuleReleasesItsLastReferenceAndEnds) {
  const HMODULE h = LoadLibraryExW(m_path.c_str(), nullptr, 0);
  ASSERT_NE(h, nullptr);
  using Start = HANDLE (*)(HANDLE, int*);
  const auto pfnStart = reinterpret_cast<Start>(
      reinterpret_cast<void (*)()>(GetProcAddress(h, "SampleCodeModuleStartSelfReleasingThread")));
  ASSERT_NE(pfnStart, nullptr);
  const HANDLE hGo = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  int iFramesUnwound = 0;
  const HANDLE hThread = pfnStart(hGo, &iFramesUnwound);
  ASSERT_NE(hThread, nullptr);
  DWORD dwCode = 0;
  EXPECT_TRUE(GetExitCodeThread(hThread, &dwCode));
  EXPECT_EQ(dwCode, STILL_ACTIVE);
  EXPECT_NE(GetThreadId(hThread), 0u);

  // The thread's reference keeps the module after ours is gone; its release
  // unloads the module after the thread's frames were unwound.
  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_TRUE(HostLoaded(m_host));
  EXPECT_EQ(WaitForSingleObject(hThread, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  SetEvent(hGo);
  EXPECT_EQ(WaitForSingleObject(hThread, ordantest::kuWorkBoundMs), WAIT_OBJECT_0);
  EXPECT_TRUE(GetExitCodeThread(hThread, &dwCode));
  EXPECT_EQ(dwCode, 7u);
  EXPECT_EQ(iFramesUnwound, 1);
  EXPECT_FALSE(HostLoaded(m_host));
  CloseHandle(hThread);
  CloseHandle(hGo);
}

// The loader runs a module's constructors under its own lock. A function
// looked up on one thread while a load on another runs a constructor that
// looks up a function too: both look-ups answer, and both loads end. Run in
// a child, whose end is waited for up to the tests' bound: the two would
// otherwise wait for each other for ever.
std::atomic<HMODULE> g_hLookedInto{nullptr};
std::atomic<pid_t> g_tidLooking{0};
std::atomic<bool> g_fConstructorRuns{false};
std::atomic<int> g_iConstructorAnswer{0};

void LookUpWhileLoaded() {
  g_fConstructorRuns = true;
  // Until the other thread's look-up waits for the loader.
  ordantest::WaitForWork([] { return ordantest::ThreadWaits(g_tidLooking.load()); });
  using Answer = int (*)();
  if (const auto pfn = reinterpret_cast<Answer>(
          reinterpret_cast<void (*)()>(GetProcAddress(g_hLookedInto.load(), "SampleCodeModuleAnswer"))))
    g_iConstructorAnswer = pfn();
}

TEST_F(CodeModulesTest, AFunctionLookedUpWhileAConstructorLooksUpOneIsFound) {
  const std::u16string kstrCallback =
      plat::ToWindowsPath(std::filesystem::path(m_host).parent_path().string() + "/loadercallback.dll");
  fflush(nullptr);
  const pid_t kChild = fork();
  if (kChild == 0) {
    char szCallback[32] = {};
    std::snprintf(szCallback, sizeof szCallback, "%" PRIxPTR, reinterpret_cast<uintptr_t>(&LookUpWhileLoaded));
    setenv("ORDAN_TEST_LOADER_CALLBACK", szCallback, 1);
    g_hLookedInto = LoadLibraryExW(m_path.c_str(), nullptr, 0);
    if (g_hLookedInto.load() == nullptr) _exit(10);
    HMODULE hCallback = nullptr;
    std::thread oLoading([&] { hCallback = LoadLibraryExW(kstrCallback.c_str(), nullptr, 0); });
    if (!ordantest::WaitForWork([] { return g_fConstructorRuns.load(); })) _exit(11);
    FARPROC pfnFound = nullptr;
    std::thread oLooking([&] {
      g_tidLooking = ordantest::ThisThreadId();
      pfnFound = GetProcAddress(g_hLookedInto.load(), "SampleCodeModuleAnswer");
    });
    oLoading.join();
    oLooking.join();
    if (hCallback == nullptr) _exit(12);
    if (pfnFound == nullptr || g_iConstructorAnswer.load() != 42) _exit(13);
    _exit(0);
  }
  ASSERT_GT(kChild, 0);
  int iStatus = 0;
  const bool kfEnded = ordantest::WaitForWork([&] { return waitpid(kChild, &iStatus, WNOHANG) == kChild; });
  if (!kfEnded) {
    kill(kChild, SIGKILL);
    waitpid(kChild, &iStatus, 0);
  }
  ASSERT_TRUE(kfEnded) << "the look-ups waited for each other";
  ASSERT_TRUE(WIFEXITED(iStatus));
  EXPECT_EQ(WEXITSTATUS(iStatus), 0) << "10: no module, 11: no constructor ran, 12: no load, 13: a look-up failed";
}

// A module copied into place over one a process has mapped (a job loading
// the driver's plug-ins as the printer is installed anew) leaves that
// mapping whole: its pages read the older copy, none faults past a shorter
// file. The new copy is in place with the older one's mode, and nothing of
// the copy stays beside it.
TEST_F(CodeModulesTest, AModuleCopiedIntoPlaceLeavesAMappingOfTheOlderOneWhole) {
  const std::string kstrTarget = m_root + "/plugin.dll", kstrSource = m_root + "/built.dll";
  const size_t kcbOlder = 3 * 4096;
  std::ofstream(kstrTarget, std::ios::binary) << std::string(kcbOlder, 'A');
  std::filesystem::permissions(kstrTarget, std::filesystem::perms(0750));
  std::ofstream(kstrSource, std::ios::binary) << std::string(4096, 'B');
  const int kfd = open(kstrTarget.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(kfd, 0);
  void* pv = mmap(nullptr, kcbOlder, PROT_READ, MAP_PRIVATE, kfd, 0);
  close(kfd);
  ASSERT_NE(pv, MAP_FAILED);
  ASSERT_TRUE(plat::CopyModuleIntoPlace(kstrSource, kstrTarget));
  // Read in a child: a mapping past a shorter file's end ends it by SIGBUS.
  const pid_t kChild = fork();
  if (kChild == 0) {
    const char* const kpc = static_cast<const char*>(pv);
    for (size_t i = 0; i < kcbOlder; i += 512)
      if (kpc[i] != 'A') _exit(1);
    _exit(0);
  }
  ASSERT_NE(kChild, -1);
  int iStatus = 0;
  ASSERT_EQ(kChild, waitpid(kChild, &iStatus, 0));
  EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0) << iStatus;
  munmap(pv, kcbOlder);
  std::ifstream in(kstrTarget, std::ios::binary);
  EXPECT_EQ(std::string(4096, 'B'), std::string(std::istreambuf_iterator<char>(in), {}));
  EXPECT_EQ(std::filesystem::perms(0750),
            std::filesystem::status(kstrTarget).permissions() & std::filesystem::perms::all);
  EXPECT_EQ(2, std::distance(std::filesystem::directory_iterator(m_root), std::filesystem::directory_iterator()))
      << "the module and its source only";
}

// A module loaded from a file is shared while that file stays as it was; a
// file laid in its place since (another file, not a module) is read as what
// it is now, as for a module loaded from it never.
TEST_F(CodeModulesTest, ALoadedModulesFileReplacedSinceIsReadAgain) {
  std::filesystem::create_directories(m_root + "/drive_c");
  const std::string kstrCopy = m_root + "/drive_c/placed.dll";
  std::filesystem::copy_file(m_host, kstrCopy);
  const std::u16string kPath = plat::ToWindowsPath(kstrCopy);
  const HMODULE h = LoadLibraryExW(kPath.c_str(), nullptr, 0);
  ASSERT_NE(h, nullptr) << GetLastError();
  EXPECT_EQ(LoadLibraryExW(kPath.c_str(), nullptr, 0), h) << "the same file: the loaded module";
  EXPECT_TRUE(FreeLibrary(h));
  const std::string kstrOther = m_root + "/drive_c/other.bin";
  std::ofstream(kstrOther, std::ios::binary) << std::string(8192, 'x');
  ASSERT_EQ(rename(kstrOther.c_str(), kstrCopy.c_str()), 0);
  SetLastError(0);
  const HMODULE hAgain = LoadLibraryExW(kPath.c_str(), nullptr, 0);
  EXPECT_NE(hAgain, h) << "not a module now";
  if (hAgain != nullptr && hAgain != h) {
    EXPECT_TRUE(FreeLibrary(hAgain));
  }
  if (hAgain == h) {
    EXPECT_TRUE(FreeLibrary(h));
  }
  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_FALSE(HostLoaded(kstrCopy));
}
