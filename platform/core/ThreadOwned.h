#pragma once
// A thread's own object that the C library never hears of. A thread_local
// with a destructor is recorded with the C library on the thread's first use,
// and the C library ends the process when it finds no memory for that
// record ("failed to register TLS destructor"): no caller can answer a
// shortage there. ThreadOwned keeps the object in the thread's storage as a
// thread_local would, is itself trivially destructible, and destroys the
// object when the thread ends (or when the process ends on the thread that
// loaded the platform) through a list of the platform's own that needs no
// memory of its own. As the C library does for its record, the module of the
// object is kept loaded until then.
#include <new>
#include <utility>

#include "PlatformExport.h"

namespace plat {

struct ThreadExitEntry {
  ThreadExitEntry* pNext = nullptr;
  void (*pfnEnd)(void*) = nullptr;
  void* pvOwner = nullptr;
  void* pvModule = nullptr;  // the reference that keeps pfnEnd's module loaded
};

// Runs rEntry.pfnEnd(rEntry.pvOwner) when the calling thread ends, the
// entries of a thread in the reverse order of their linking, and keeps the
// module of pfnEnd loaded until then. The entry lives in the thread's storage.
PLATCORE_API void RunAtThreadExit(ThreadExitEntry& rEntry);

// Hidden: each module has its own End, so the module kept loaded is the one
// whose thread storage holds the object.
template <class T>
class __attribute__((visibility("hidden"))) ThreadOwned {
 public:
  constexpr ThreadOwned() = default;
  ThreadOwned(const ThreadOwned&) = delete;
  ThreadOwned& operator=(const ThreadOwned&) = delete;

  // The object, made from `args` on the thread's first call (later calls
  // only pass them by reference).
  template <class... Args>
  T& Get(Args&&... args) {
    if (__builtin_expect(m_entry.pvOwner == nullptr, 0)) Make(std::forward<Args>(args)...);
    return *Object();
  }
  T& operator*() { return Get(); }
  T* operator->() { return &Get(); }

 private:
  template <class... Args>
  __attribute__((noinline)) void Make(Args&&... args) {
    ::new (static_cast<void*>(m_ab)) T(std::forward<Args>(args)...);
    m_entry.pfnEnd = &End;
    m_entry.pvOwner = this;
    RunAtThreadExit(m_entry);
  }
  T* Object() { return std::launder(reinterpret_cast<T*>(m_ab)); }
  static void End(void* pv) {
    auto* pSelf = static_cast<ThreadOwned*>(pv);
    pSelf->m_entry.pvOwner = nullptr;
    pSelf->Object()->~T();
  }

  ThreadExitEntry m_entry{};
  alignas(T) unsigned char m_ab[sizeof(T)]{};
};

}  // namespace plat
