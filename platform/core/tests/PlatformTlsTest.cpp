#include <gtest/gtest.h>
#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Identity.h"
#include "LastError.h"
#include "PlatformCodeModuleHooks.h"
#include "PlatformProcess.h"
#include "PlatformTls.h"
#include "SanitizedBuild.h"
#include "TestProcess.h"
#include "ThreadOwned.h"

namespace {

// A thread's own objects are made once from the first call's arguments and
// end with the thread, the last made first; one first used while another
// ends still ends.
struct Noted {
  std::vector<std::string>* pLog;
  std::string strName;
  std::function<void()> fnAtEnd;
  Noted(std::vector<std::string>* p, std::string s, std::function<void()> fn = {})
      : pLog(p), strName(std::move(s)), fnAtEnd(std::move(fn)) {}
  ~Noted() {
    if (fnAtEnd) fnAtEnd();
    pLog->push_back(strName);
  }
};
thread_local plat::ThreadOwned<Noted> t_oFirst, t_oSecond, t_oLate;

TEST(PlatformTlsTest, ThreadOwnedObjectsEndWithTheirThread) {
  for (int iRound = 0; iRound < 2; ++iRound) {
    SCOPED_TRACE(iRound);
    std::vector<std::string> vLog;
    std::thread([&vLog] {
      EXPECT_EQ("first", t_oFirst.Get(&vLog, "first").strName);
      t_oSecond.Get(&vLog, "second", [&vLog] { t_oLate.Get(&vLog, "late"); });
      EXPECT_EQ("first", t_oFirst.Get(&vLog, "again").strName);
      EXPECT_EQ(&t_oFirst.Get(&vLog, "again"), &t_oFirst.Get(&vLog, "first"));
      EXPECT_TRUE(vLog.empty());
    }).join();
    EXPECT_EQ((std::vector<std::string>{"second", "late", "first"}), vLog);
  }
}

bool ModuleLoaded(const std::string& krstrPath) {
  void* pv = dlopen(krstrPath.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  if (pv != nullptr) dlclose(pv);
  return pv != nullptr;
}

// A thread that used a module's object and then let the module go keeps the
// module until the object has ended with the thread, as the C library keeps
// it for a thread_local's destructor; then the module goes.
TEST(PlatformTlsTest, AThreadOwnedObjectKeepsItsModuleUntilItsThreadEnds) {
  char szExe[PATH_MAX] = {};
  const ssize_t kcch = readlink("/proc/self/exe", szExe, sizeof szExe - 1);
  ASSERT_GT(kcch, 0);
  const std::string kstrModule =
      std::filesystem::path(std::string(szExe, static_cast<size_t>(kcch))).parent_path().string() +
      "/platcore-modules/threadowned.so";
  int iEnded = 0;
  bool fKeptAfterClose = false;
  std::thread([&] {
    void* pvModule = dlopen(kstrModule.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, pvModule) << dlerror();
    auto pfnUse = reinterpret_cast<void (*)(int*)>(dlsym(pvModule, "ThreadOwnedModuleUse"));
    ASSERT_NE(nullptr, pfnUse);
    pfnUse(&iEnded);
    dlclose(pvModule);
    fKeptAfterClose = ModuleLoaded(kstrModule);
  }).join();
  EXPECT_TRUE(fKeptAfterClose);
  EXPECT_EQ(1, iEnded);
  EXPECT_FALSE(ModuleLoaded(kstrModule));
}

// A module loaded past the platform (by the loader itself, here a system
// library) is found by its name once it is loaded, and no more once it is
// gone, however often the name was asked before.
TEST(PlatformTlsTest, AModuleLoadedPastThePlatformIsFoundByItsNameWhileItIsLoaded) {
  constexpr char kszModule[] = "libanl.so.1";
  if (ModuleLoaded(kszModule)) GTEST_SKIP() << kszModule << " is loaded here already";
  for (int iRound = 0; iRound < 2; ++iRound) {
    SCOPED_TRACE(iRound);
    EXPECT_EQ(GetModuleHandleW(u"libanl.so.1"), nullptr);
    EXPECT_EQ(GetModuleHandleW(u"libanl.so.1"), nullptr);
    void* pvModule = dlopen(kszModule, RTLD_NOW | RTLD_LOCAL);
    if (pvModule == nullptr) GTEST_SKIP() << "no " << kszModule << ": " << dlerror();
    const HMODULE kh = GetModuleHandleW(u"libanl.so.1");
    EXPECT_NE(kh, nullptr);
    EXPECT_EQ(kh, plat::BaseOfOpenedObject(pvModule));
    EXPECT_EQ(GetModuleHandleW(u"C:\\Elsewhere\\libanl.so.1"), kh) << "by its file name alone";
    dlclose(pvModule);
    if (ModuleLoaded(kszModule)) GTEST_SKIP() << kszModule << " stays loaded once closed";
    EXPECT_EQ(GetModuleHandleW(u"libanl.so.1"), nullptr);
  }
}

// A thread whose first look at its identity comes when the process has no
// memory left goes on: the C library ended the process when it found no
// memory to record a thread_local's destructor. Seen in a fresh process of
// this program, which reports by its exit status.
TEST(PlatformTlsTest, AThreadFirstAsksItsIdentityWhenMemoryHasRunOut) {
  if (ordantest::kfSanitizedBuild) GTEST_SKIP() << "a sanitizer's heap needs more address space than the limits leave";
  constexpr const char* kszChild = "ORDAN_THREAD_IDENTITY_WITHOUT_MEMORY";
  if (std::getenv(kszChild) != nullptr) {
    std::vector<void*> vTaken;
    vTaken.reserve(size_t(1) << 20);
    int afd[2];
    if (pipe(afd) != 0) _exit(10);
    int iActing = -1;
    // Made before memory runs out; the thread takes none of the heap before.
    std::thread oThread([&] {
      char c = 0;
      if (read(afd[0], &c, 1) == 1) iActing = plat::Identity::IsThreadActingAsOther() ? 1 : 0;
    });
    struct rlimit oNow {RLIM_INFINITY, RLIM_INFINITY};
    getrlimit(RLIMIT_AS, &oNow);
    const struct rlimit koBefore = oNow;
    oNow.rlim_cur = 0;  // no mapping more: the heap ends where it is
    setrlimit(RLIMIT_AS, &oNow);
    for (size_t cb = size_t(1) << 20; cb >= 16;) {
      void* pv = vTaken.size() < vTaken.capacity() ? std::malloc(cb) : nullptr;
      if (pv != nullptr)
        vTaken.push_back(pv);
      else
        cb /= 2;
    }
    const char kc = 1;
    if (write(afd[1], &kc, 1) != 1) _exit(11);
    oThread.join();
    for (void* pv : vTaken) std::free(pv);
    setrlimit(RLIMIT_AS, &koBefore);
    _exit(iActing == 0 ? 0 : 12);
  }
  const int kiStatus = ordantest::RunThisTestAnew(kszChild);
  ASSERT_NE(kiStatus, -1);
  ASSERT_TRUE(WIFEXITED(kiStatus)) << "ended by signal " << WTERMSIG(kiStatus);
  EXPECT_EQ(WEXITSTATUS(kiStatus), 0) << "10: no pipe, 11: no word to the thread, 12: the thread did not answer";
}

TEST(PlatformTlsTest, EachThreadHasItsOwnValueStartingNull) {
  const DWORD dwIndex = TlsAlloc();
  ASSERT_NE(dwIndex, TLS_OUT_OF_INDEXES);
  int iMain = 0;
  EXPECT_EQ(TlsGetValue(dwIndex), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_TRUE(TlsSetValue(dwIndex, &iMain));

  std::thread other([dwIndex] {
    int iOther = 0;
    EXPECT_EQ(TlsGetValue(dwIndex), nullptr);
    EXPECT_TRUE(TlsSetValue(dwIndex, &iOther));
    EXPECT_EQ(TlsGetValue(dwIndex), &iOther);
  });
  other.join();
  EXPECT_EQ(TlsGetValue(dwIndex), &iMain);
  EXPECT_TRUE(TlsFree(dwIndex));
}

TEST(PlatformTlsTest, FreedSlotReadsNullEverywhereWhenAllocatedAgain) {
  const DWORD dwIndex = TlsAlloc();
  ASSERT_NE(dwIndex, TLS_OUT_OF_INDEXES);
  int iValue = 0;
  ASSERT_TRUE(TlsSetValue(dwIndex, &iValue));
  ASSERT_TRUE(TlsFree(dwIndex));

  SetLastError(ERROR_SUCCESS);
  EXPECT_EQ(TlsGetValue(dwIndex), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(TlsSetValue(dwIndex, &iValue));
  EXPECT_FALSE(TlsFree(dwIndex));

  // The lowest free index comes back, without the old value.
  EXPECT_EQ(TlsAlloc(), dwIndex);
  EXPECT_EQ(TlsGetValue(dwIndex), nullptr);
  EXPECT_TRUE(TlsFree(dwIndex));

  EXPECT_EQ(TlsGetValue(TLS_SLOT_COUNT), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(PlatformTlsTest, IndexesRunOutAndComeBack) {
  std::vector<DWORD> vIndexes;
  for (;;) {
    const DWORD dwIndex = TlsAlloc();
    if (dwIndex == TLS_OUT_OF_INDEXES) break;
    vIndexes.push_back(dwIndex);
    ASSERT_LE(vIndexes.size(), static_cast<size_t>(TLS_SLOT_COUNT));
  }
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
  ASSERT_FALSE(vIndexes.empty());
  for (DWORD dwIndex : vIndexes) EXPECT_TRUE(TlsFree(dwIndex));
  const DWORD dwIndex = TlsAlloc();
  EXPECT_NE(dwIndex, TLS_OUT_OF_INDEXES);
  TlsFree(dwIndex);
}

}  // namespace
