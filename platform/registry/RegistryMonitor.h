#pragma once
// The registry stand-in's activity monitor: what a registry-activity monitor
// shows on the platform. A watcher set here is told of every value query
// (RegQueryValueExW), whatever its result, so that queries made only to be
// seen - of values that do not exist - are visible too. One watcher per
// process; it is called on the querying thread, outside the registry's locks.
#include <string>
#include <vector>

#include "PlatformTypes.h"
#include "PlatregExport.h"

namespace platreg {

struct RegistryQueryRecord {
  std::u16string hive;       // "HKLM", or the user hive's name (a SID or ".DEFAULT")
  std::u16string keyPath;    // below the hive's root, as the keys were named on the way
  std::u16string valueName;  // empty for the default value
  LONG status;               // the call's result code
};

typedef void (*RegistryQueryWatcher)(void* context, const RegistryQueryRecord& record);

// Sets the watcher (null removes it).
PLATREG_API void SetRegistryQueryWatcher(RegistryQueryWatcher watcher, void* context);

// The monitor shows value writes (RegSetValueExW) too, with what was written
// and the result; a write refused by the handle's access is not among them.
struct RegistryWriteRecord {
  std::u16string hive;
  std::u16string keyPath;
  std::u16string valueName;
  DWORD type;
  std::vector<BYTE> data;
  LONG status;
};

typedef void (*RegistryWriteWatcher)(void* context, const RegistryWriteRecord& record);

// Sets the write watcher (null removes it); one per process, like the
// query watcher, called on the writing thread outside the registry's locks.
PLATREG_API void SetRegistryWriteWatcher(RegistryWriteWatcher watcher, void* context);

}  // namespace platreg
