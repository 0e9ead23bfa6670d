#include "RegistryMonitor.h"

#include <mutex>

#include "RegistryMonitorInternal.h"

namespace platreg {

namespace {
std::mutex g_watcherLock;
RegistryQueryWatcher g_watcher = nullptr;
void* g_context = nullptr;
}  // namespace

void SetRegistryQueryWatcher(RegistryQueryWatcher watcher, void* context) {
  std::lock_guard<std::mutex> lock(g_watcherLock);
  g_watcher = watcher;
  g_context = context;
}

bool IsRegistryQueryWatched() {
  std::lock_guard<std::mutex> lock(g_watcherLock);
  return g_watcher != nullptr;
}

void NotifyRegistryQuery(const RegistryQueryRecord& record) {
  RegistryQueryWatcher watcher;
  void* context;
  {
    std::lock_guard<std::mutex> lock(g_watcherLock);
    watcher = g_watcher;
    context = g_context;
  }
  if (watcher != nullptr) watcher(context, record);
}

}  // namespace platreg
