// The C library's own function of a name, for a preloaded library that
// stands in front of it.
#pragma once

#include <dlfcn.h>

#include <atomic>

namespace ordantest {

// The next function of the name after this object, kept in a slot of the
// caller's. A plain atomic, never a guarded static: a sanitizer's runtime
// calls some of these (mkdir for its log_path) as it starts, before it can
// take a static's guard, and hung there.
template <typename F>
F NextFunction(std::atomic<void*>& rSlot, const char* pszName) {
  void* pv = rSlot.load(std::memory_order_acquire);
  if (pv == nullptr) {
    pv = dlsym(RTLD_NEXT, pszName);
    rSlot.store(pv, std::memory_order_release);
  }
  return reinterpret_cast<F>(pv);
}

}  // namespace ordantest
