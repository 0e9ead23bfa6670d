/*
 * Keeps a chain of keyboard and message-filter hooks for each thread in one process-wide table,
 * and runs them when a key or a dialog character is delivered. Delivery calls the calling thread's
 * newest hook of the wanted kind; that hook reaches older ones by passing its own handle to
 * CallNextHookEx. The table's mutex covers lookups and edits but not the hook procedures, so a
 * procedure may itself install, remove or chain hooks without deadlock.
 */
#include "UiThreadHooks.h"

#include <map>
#include <mutex>
#include <vector>

#include "DialogRobot.h"
#include "PlatformThreads.h"
#include "UiWindows.h"

namespace {

struct ThreadHook {
  HHOOK hHook;
  HOOKPROC pfnProc;
  int idHook;
};

struct HookTable {
  std::mutex mutex;
  std::map<DWORD, std::vector<ThreadHook>> chains;  // newest first
  uintptr_t uNext = 0x7100;
};

// Allocated once and not deleted, so the table still exists while static objects are destroyed at
// exit.
HookTable& Hooks() {
  static HookTable* s_pTable = new HookTable;
  return *s_pTable;
}

}  // namespace

HHOOK SetWindowsHookExW(int idHook, HOOKPROC lpfn, HINSTANCE, DWORD dwThreadId) {
  if ((idHook != WH_KEYBOARD && idHook != WH_MSGFILTER) || lpfn == nullptr || dwThreadId != GetCurrentThreadId())
    return nullptr;
  std::lock_guard<std::mutex> lock(Hooks().mutex);
  HHOOK hHook = reinterpret_cast<HHOOK>(Hooks().uNext++);
  auto& rChain = Hooks().chains[dwThreadId];
  rChain.insert(rChain.begin(), ThreadHook{hHook, lpfn, idHook});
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
        // A chain mixes both kinds, so entries of the other kind are skipped: in keyboard, filter,
        // keyboard, the hook after the first is the third.
        for (size_t j = i + 1; j < rChain.size() && pfnNext == nullptr; ++j)
          if (rChain[j].idHook == rChain[i].idHook) pfnNext = rChain[j].pfnProc;
        break;
      }
  }
  return pfnNext != nullptr ? pfnNext(nCode, wParam, lParam) : 0;
}

namespace {

HOOKPROC FirstHook(int idHook) {
  std::lock_guard<std::mutex> lock(Hooks().mutex);
  for (const ThreadHook& kr : Hooks().chains[GetCurrentThreadId()])
    if (kr.idHook == idHook) return kr.pfnProc;
  return nullptr;
}

}  // namespace

BOOL CallMsgFilterW(LPMSG lpMsg, int nCode) {
  HOOKPROC pfnFirst = lpMsg != nullptr ? FirstHook(WH_MSGFILTER) : nullptr;
  return pfnFirst != nullptr && pfnFirst(nCode, 0, reinterpret_cast<LPARAM>(lpMsg)) != 0 ? TRUE : FALSE;
}

namespace plat {

LRESULT DeliverKeyToThreadHooks(int nCode, WPARAM wVirtualKey, LPARAM lKeyData) {
  HOOKPROC pfnFirst = FirstHook(WH_KEYBOARD);
  return pfnFirst != nullptr ? pfnFirst(nCode, wVirtualKey, lKeyData) : 0;
}

bool DialogRobot::TypeChar(HWND hwnd, char16_t ch) {
  MSG oMsg{};
  oMsg.hwnd = hwnd;
  oMsg.message = WM_CHAR;
  oMsg.wParam = ch;
  // A nonzero filter result means the character was taken, so the window gets no WM_CHAR.
  if (CallMsgFilterW(&oMsg, MSGF_DIALOGBOX)) return true;
  SendMessageW(hwnd, WM_CHAR, ch, 0);
  return false;
}

}  // namespace plat
