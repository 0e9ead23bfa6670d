// The registry beside the loader: a module's constructor runs under the
// loader's lock, and a thread's first look-up needs that lock too.
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "PlatformHandles.h"
#include "RegistryTestSupport.h"
#include "ThreadWaits.h"
#include "WaitForWork.h"

namespace {

class RegistryModuleLoad : public regtest::TempRootTest {};

}  // namespace

// A thread's first look-up in a hive while a module's constructor waits to
// read that hive: both end. The case runs in a child of its own, which a
// deadlock ends by its alarm.
TEST_F(RegistryModuleLoad, AFirstLookUpBesideAConstructorReadingTheHiveEnds) {
  HKEY hKey = regtest::CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\HiveReadingModule");
  ASSERT_NE(hKey, nullptr);
  regtest::SetValue(hKey, u"Value", REG_DWORD, regtest::DwordBytes(1));
  RegCloseKey(hKey);
  const std::string kModule = regtest::ProgramFolder() + "/platreg-modules/hivereading.so";
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(20);
    const HANDLE khConstructing = CreateEventW(nullptr, TRUE, FALSE, u"HiveReadingModuleConstructing");
    const HANDLE khRead = CreateEventW(nullptr, TRUE, FALSE, u"HiveReadingModuleRead");
    std::atomic<bool> fAsked{false}, fLookUp{false}, fLookedUp{false}, fLookUpEnded{false};
    std::atomic<pid_t> tidLooker{0};
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\HiveReadingModule", 0, KEY_READ, &h) != ERROR_SUCCESS) _exit(4);
    // Made before the module loads, the thread asks the key once for a name
    // too long to be held: its look-up of a value after is its first.
    std::thread looker([&] {
      auto Read = [h](const std::u16string& krstrName) {
        VALENTW oValue{};
        oValue.ve_valuename = const_cast<LPWSTR>(krstrName.c_str());
        BYTE ab[64];
        DWORD cb = sizeof ab;
        return RegQueryMultipleValuesW(h, &oValue, 1, reinterpret_cast<LPWSTR>(ab), &cb);
      };
      Read(std::u16string(16384, u'n'));
      tidLooker = ordantest::ThisThreadId();
      fAsked = true;
      while (!fLookUp) std::this_thread::yield();
      fLookedUp = Read(u"Value") == ERROR_SUCCESS;
      fLookUpEnded = true;
    });
    while (!fAsked) std::this_thread::yield();
    void* pvModule = nullptr;
    std::thread loader([&] { pvModule = dlopen(kModule.c_str(), RTLD_NOW | RTLD_LOCAL); });
    if (WaitForSingleObject(khConstructing, 10000) != WAIT_OBJECT_0) _exit(2);
    fLookUp = true;
    // Until the look-up stands at the loader's lock (or went past it).
    if (!ordantest::WaitForWork([&] { return ordantest::ThreadWaits(tidLooker) || fLookUpEnded.load(); })) _exit(6);
    SetEvent(khRead);
    looker.join();
    loader.join();
    _exit(pvModule == nullptr ? 3 : !fLookedUp ? 5 : 0);
  }
  ASSERT_GT(pid, 0);
  int iStatus = 0;
  ASSERT_EQ(waitpid(pid, &iStatus, 0), pid);
  ASSERT_TRUE(WIFEXITED(iStatus)) << "the child hung (signal " << (WIFSIGNALED(iStatus) ? WTERMSIG(iStatus) : 0) << ")";
  EXPECT_EQ(WEXITSTATUS(iStatus), 0);
}
