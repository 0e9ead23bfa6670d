// A module whose constructor reads the registry, for the tests of the
// registry's locks beside the loader's: while a test waits for it, it says
// it is being constructed and reads only once the test lets it.
#include "PlatformHandles.h"
#include "Registry.h"

namespace {

const bool kfConstructed = [] {
  const HANDLE khConstructing = OpenEventW(EVENT_ALL_ACCESS, FALSE, u"HiveReadingModuleConstructing");
  const HANDLE khRead = OpenEventW(EVENT_ALL_ACCESS, FALSE, u"HiveReadingModuleRead");
  if (khConstructing != nullptr && khRead != nullptr) {
    SetEvent(khConstructing);
    WaitForSingleObject(khRead, 10000);
    HKEY hKey = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\HiveReadingModule", 0, KEY_READ, &hKey) == ERROR_SUCCESS) {
      DWORD cb = 0;
      RegQueryValueExW(hKey, u"Value", nullptr, nullptr, nullptr, &cb);
      RegCloseKey(hKey);
    }
  }
  for (const HANDLE kh : {khConstructing, khRead})
    if (kh != nullptr) CloseHandle(kh);
  return true;
}();

}  // namespace
