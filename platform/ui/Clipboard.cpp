#include "Clipboard.h"

#include <map>
#include <mutex>

#include "LastError.h"
#include "PlatformGlobalMemory.h"
#include "PlatformThreads.h"

namespace {

struct ClipboardState {
  std::mutex mutex;
  DWORD dwOpenThread = 0;  // 0: closed
  HWND hwndOpenedFor = nullptr;
  HWND hwndOwner = nullptr;
  std::map<UINT, HGLOBAL> mapData;
};

ClipboardState& State() {
  static auto* s_poState = new ClipboardState;  // used until the very end of the process
  return *s_poState;
}

bool IsOpenByCaller(const ClipboardState& roState) {
  return roState.dwOpenThread != 0 && roState.dwOpenThread == GetCurrentThreadId();
}

}  // namespace

BOOL OpenClipboard(HWND hWndNewOwner) {
  ClipboardState& roState = State();
  std::lock_guard<std::mutex> lock(roState.mutex);
  if (roState.dwOpenThread != 0 && roState.dwOpenThread != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  roState.dwOpenThread = GetCurrentThreadId();
  roState.hwndOpenedFor = hWndNewOwner;
  return TRUE;
}

BOOL EmptyClipboard() {
  ClipboardState& roState = State();
  std::lock_guard<std::mutex> lock(roState.mutex);
  if (!IsOpenByCaller(roState)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  for (auto& entry : roState.mapData) GlobalFree(entry.second);
  roState.mapData.clear();
  roState.hwndOwner = roState.hwndOpenedFor;
  return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem) {
  ClipboardState& roState = State();
  std::lock_guard<std::mutex> lock(roState.mutex);
  if (!IsOpenByCaller(roState)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  SetLastError(0);
  if (hMem == nullptr || (GlobalSize(hMem) == 0 && GetLastError() == ERROR_INVALID_HANDLE)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  auto it = roState.mapData.find(uFormat);
  if (it != roState.mapData.end()) {
    if (it->second != hMem) GlobalFree(it->second);
    it->second = hMem;
  } else {
    roState.mapData.emplace(uFormat, hMem);
  }
  return hMem;
}

HANDLE GetClipboardData(UINT uFormat) {
  ClipboardState& roState = State();
  std::lock_guard<std::mutex> lock(roState.mutex);
  if (!IsOpenByCaller(roState)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  auto it = roState.mapData.find(uFormat);
  return it == roState.mapData.end() ? nullptr : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  ClipboardState& roState = State();
  std::lock_guard<std::mutex> lock(roState.mutex);
  return roState.mapData.count(format) != 0 ? TRUE : FALSE;
}

HWND GetClipboardOwner() {
  ClipboardState& roState = State();
  std::lock_guard<std::mutex> lock(roState.mutex);
  return roState.hwndOwner;
}

BOOL CloseClipboard() {
  ClipboardState& roState = State();
  std::lock_guard<std::mutex> lock(roState.mutex);
  if (!IsOpenByCaller(roState)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  roState.dwOpenThread = 0;
  roState.hwndOpenedFor = nullptr;
  return TRUE;
}
