#include "UiThreadHooks.h"

#include <map>
#include <mutex>
#include <vector>

#include "PlatformThreads.h"

namespace {

struct ThreadHook {
  HHOOK hHook;
  HOOKPROC pfnProc;
};

struct HookTable {
  std::mutex mutex;
  std::map<DWORD, std::vector<ThreadHook>> chains;  // newest first
  uintptr_t uNext = 0x7100;
};

HookTable& Hooks() {
  static HookTable* s_pTable = new HookTable;
  return *s_pTable;
}

}  // namespace

HHOOK SetWindowsHookExW(int idHook, HOOKPROC lpfn, HINSTANCE, DWORD dwThreadId) {
  if (idHook != WH_KEYBOARD || lpfn == nullptr || dwThreadId != GetCurrentThreadId()) return nullptr;
  std::lock_guard<std::mutex> lock(Hooks().mutex);
  HHOOK hHook = reinterpret_cast<HHOOK>(Hooks().uNext++);
  auto& rChain = Hooks().chains[dwThreadId];
  rChain.insert(rChain.begin(), ThreadHook{hHook, lpfn});
  return hHook;
}

BOOL UnhookWindowsHookEx(HHOOK hhk) {
  std::lock_guard<std::mutex> lock(Hooks().mutex);
  for (auto& rEntry : Hooks().chains)
    for (auto it = rEntry.second.begin(); it != rEntry.second.end(); ++it)
      if (it->hHook == hhk) {
        rEntry.second.erase(it);
        return TRUE;
      }
  return FALSE;
}

LRESULT CallNextHookEx(HHOOK hhk, int nCode, WPARAM wParam, LPARAM lParam) {
  HOOKPROC pfnNext = nullptr;
  {
    std::lock_guard<std::mutex> lock(Hooks().mutex);
    auto& rChain = Hooks().chains[GetCurrentThreadId()];
    for (size_t i = 0; i < rChain.size(); ++i)
      if (rChain[i].hHook == hhk) {
        if (i + 1 < rChain.size()) pfnNext = rChain[i + 1].pfnProc;
        break;
      }
  }
  return pfnNext != nullptr ? pfnNext(nCode, wParam, lParam) : 0;
}

namespace plat {

LRESULT DeliverKeyToThreadHooks(int nCode, WPARAM wVirtualKey, LPARAM lKeyData) {
  HOOKPROC pfnFirst = nullptr;
  {
    std::lock_guard<std::mutex> lock(Hooks().mutex);
    auto& rChain = Hooks().chains[GetCurrentThreadId()];
    if (!rChain.empty()) pfnFirst = rChain.front().pfnProc;
  }
  return pfnFirst != nullptr ? pfnFirst(nCode, wVirtualKey, lKeyData) : 0;
}

}  // namespace plat
