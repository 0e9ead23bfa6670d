#pragma once
// A thread's own object that the C library never hears of. A thread_local
// with a destructor is recorded with the C library on the thread's first use,
// and the C library ends the process when it finds no memory for that
// record ("failed to register TLS destructor"): no caller can answer a
// shortage there. ThreadOwned keeps the object in the thread's storage as a
// thread_local would, is itself trivially destructible, and destroys the
// object when the thread ends (or when the process ends on the thread that
// loaded the platform) through a list of the platform's own that needs no
// memory of its own.
#include <new>
#include <utility>

#include "PlatformExport.h"

namespace plat {

struct ThreadExitEntry {
  ThreadExitEntry* pNext = nullptr;
  void (*pfnEnd)(void*) = nullptr;
  void* pvOwner = nullptr;
};

// Runs krEntry.pfnEnd(krEntry.pvOwner) when the calling thread ends, the
// entries of a thread in the reverse order of their linking. The entry lives
// in the thread's storage.
PLATCORE_API void RunAtThreadExit(ThreadExitEntry& rEntry);

template <class T>
class ThreadOwned {
 public:
  constexpr ThreadOwned() = default;
  ThreadOwned(const ThreadOwned&) = delete;
  ThreadOwned& operator=(const ThreadOwned&) = delete;

  // The object, made from `args` on the thread's first call.
  template <class... Args>
  T& Get(Args&&... args) {
    if (m_entry.pvOwner == nullptr) {
      ::new (static_cast<void*>(m_ab)) T(std::forward<Args>(args)...);
      m_entry.pfnEnd = &End;
      m_entry.pvOwner = this;
      RunAtThreadExit(m_entry);
    }
    return *Object();
  }
  T& operator*() { return Get(); }
  T* operator->() { return &Get(); }

 private:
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
