/*
 * Delivers debugger text to an installable hook and, when the environment asks for it, to standard
 * error as UTF-8. The ANSI entry point widens its text and passes it to the wide one, so both
 * share one delivery path. Each returns early when nobody listens, and otherwise restores the last
 * error after delivery.
 */
#include "DebugOutput.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "CodePages.h"
#include "LastError.h"

namespace {

std::mutex gHookMutex;
// Set with its context under the lock; read alone so a text nobody takes
// costs one load.
std::atomic<plat::DebugOutputHook> gHook{nullptr};
void* gHookContext = nullptr;

bool EchoToStandardError() {
  // Read once, at first use; changing the variable later has no effect.
  static const bool echo = [] {
    const char* value = std::getenv("ORDAN_DEBUG_OUTPUT");
    return value != nullptr && std::strcmp(value, "1") == 0;
  }();
  return echo;
}

}  // namespace

void OutputDebugStringW(LPCWSTR lpOutputString) {
  if (lpOutputString == nullptr || !plat::IsDebugOutputHeard()) return;
  const DWORD savedError = GetLastError();
  plat::DebugOutputHook hook = nullptr;
  void* context = nullptr;
  {
    // Hook and context are copied as a matching pair. The call comes after the lock is released,
    // so a hook may install another hook without deadlock.
    std::lock_guard<std::mutex> lock(gHookMutex);
    hook = gHook.load(std::memory_order_relaxed);
    context = gHookContext;
  }
  if (hook != nullptr) hook(lpOutputString, context);
  if (EchoToStandardError()) {
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, lpOutputString, -1, nullptr, 0, nullptr, nullptr);
    if (bytes > 0) {
      std::string utf8(static_cast<size_t>(bytes), '\0');
      WideCharToMultiByte(CP_UTF8, 0, lpOutputString, -1, utf8.data(), bytes, nullptr, nullptr);
      std::fputs(utf8.c_str(), stderr);
    }
  }
  SetLastError(savedError);
}

void OutputDebugStringA(LPCSTR lpOutputString) {
  if (lpOutputString == nullptr || !plat::IsDebugOutputHeard()) return;
  const DWORD savedError = GetLastError();
  // The count includes the terminator, so wide already ends in a zero.
  const int units = MultiByteToWideChar(CP_ACP, 0, lpOutputString, -1, nullptr, 0);
  if (units > 0) {
    std::u16string wide(static_cast<size_t>(units), u'\0');
    MultiByteToWideChar(CP_ACP, 0, lpOutputString, -1, wide.data(), units);
    OutputDebugStringW(wide.c_str());
  }
  SetLastError(savedError);
}

BOOL IsDebuggerPresent() { return FALSE; }

void DebugBreak() {}

namespace plat {

void SetDebugOutputHook(DebugOutputHook hook, void* context) {
  std::lock_guard<std::mutex> lock(gHookMutex);
  gHookContext = context;
  gHook.store(hook, std::memory_order_release);
}

bool IsDebugOutputHeard() { return gHook.load(std::memory_order_acquire) != nullptr || EchoToStandardError(); }

}  // namespace plat
