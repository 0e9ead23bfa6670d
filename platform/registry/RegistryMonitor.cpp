/*
 * Keeps one query watcher and one write watcher for the process, each a function with its context,
 * and hands records to them. A setter swaps the pair under the shared mutex and updates a flag
 * that is read without it. A notifier copies the pair under the mutex and calls the copy once it
 * is released.
 */
#include "RegistryMonitor.h"

#include <atomic>
#include <mutex>

#include "RegistryMonitorInternal.h"

namespace platreg {

namespace {
std::mutex g_watcherLock;
RegistryQueryWatcher g_watcher = nullptr;
void* g_context = nullptr;
RegistryWriteWatcher g_writeWatcher = nullptr;
void* g_writeContext = nullptr;
// Asked on every query and write: no lock for the common answer "none".
std::atomic<bool> g_fQueryWatched{false};
std::atomic<bool> g_fWriteWatched{false};
}  // namespace

void SetRegistryQueryWatcher(RegistryQueryWatcher watcher, void* context) {
  std::lock_guard<std::mutex> lock(g_watcherLock);
  g_watcher = watcher;
  g_context = context;
  g_fQueryWatched = watcher != nullptr;
}

void SetRegistryWriteWatcher(RegistryWriteWatcher watcher, void* context) {
  std::lock_guard<std::mutex> lock(g_watcherLock);
  g_writeWatcher = watcher;
  g_writeContext = context;
  g_fWriteWatched = watcher != nullptr;
}

// Relaxed is enough: the flag is only a hint, and the notifier tests the pointer again under the
// mutex.
bool IsRegistryQueryWatched() { return g_fQueryWatched.load(std::memory_order_relaxed); }

bool IsRegistryWriteWatched() { return g_fWriteWatched.load(std::memory_order_relaxed); }

void NotifyRegistryQuery(const RegistryQueryRecord& record) {
  RegistryQueryWatcher watcher;
  void* context;
  {
    std::lock_guard<std::mutex> lock(g_watcherLock);
    watcher = g_watcher;
    context = g_context;
  }
  // With the mutex released, a watcher may itself call the setters without deadlock.
  if (watcher != nullptr) watcher(context, record);
}

void NotifyRegistryWrite(const RegistryWriteRecord& record) {
  RegistryWriteWatcher watcher;
  void* context;
  {
    std::lock_guard<std::mutex> lock(g_watcherLock);
    watcher = g_writeWatcher;
    context = g_writeContext;
  }
  if (watcher != nullptr) watcher(context, record);
}

}  // namespace platreg
