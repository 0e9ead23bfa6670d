#include "UiHotKeys.h"

#include <map>
#include <mutex>
#include <set>
#include <string>

#include "LastError.h"
#include "UiDialogs.h"
#include "UiWindows.h"

#ifndef ERROR_HOTKEY_ALREADY_REGISTERED
#define ERROR_HOTKEY_ALREADY_REGISTERED 1409L
#endif

namespace {

struct AtomEntry {
  std::u16string strName;
  int iCount = 0;
};

struct HotKey {
  HWND hWnd;
  int id;
  UINT uModifiers;
  UINT uVk;
};

struct HotKeyState {
  std::mutex mutex;
  std::map<ATOM, AtomEntry> atoms;
  std::vector<HotKey> hotKeys;
  std::vector<INPUT> input;
  std::set<WORD> keysDown;
};

HotKeyState& HotKeyTable() {
  static HotKeyState* s_pState = new HotKeyState;
  return *s_pState;
}

std::u16string AtomFolded(LPCWSTR psz) {
  std::u16string s;
  for (; *psz != 0; ++psz) s.push_back(*psz >= u'a' && *psz <= u'z' ? char16_t(*psz - 32) : *psz);
  return s;
}

ATOM FindAtomLocked(HotKeyState& rState, const std::u16string& krName) {
  for (const auto& entry : rState.atoms)
    if (AtomFolded(entry.second.strName.c_str()) == krName) return entry.first;
  return 0;
}

UINT HotKeyModifiersHeld(const std::set<WORD>& krDown) {
  auto held = [&](std::initializer_list<WORD> keys) {
    for (WORD k : keys)
      if (krDown.count(k) != 0) return true;
    return false;
  };
  UINT u = 0;
  if (held({VK_MENU, VK_LMENU, VK_RMENU})) u |= MOD_ALT;
  if (held({VK_CONTROL, VK_LCONTROL, VK_RCONTROL})) u |= MOD_CONTROL;
  if (held({VK_SHIFT, VK_LSHIFT, VK_RSHIFT})) u |= MOD_SHIFT;
  if (held({VK_LWIN, VK_RWIN})) u |= MOD_WIN;
  return u;
}

}  // namespace

ATOM GlobalAddAtomW(LPCWSTR lpString) {
  if (lpString == nullptr || *lpString == 0 || std::char_traits<char16_t>::length(lpString) > 255) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  HotKeyState& rState = HotKeyTable();
  std::lock_guard<std::mutex> lock(rState.mutex);
  ATOM atom = FindAtomLocked(rState, AtomFolded(lpString));
  if (atom == 0) {
    for (atom = 0xC000; rState.atoms.count(atom) != 0; ++atom) {
      if (atom == 0xFFFF) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
      }
    }
    rState.atoms[atom].strName = lpString;
  }
  ++rState.atoms[atom].iCount;
  return atom;
}

ATOM GlobalFindAtomW(LPCWSTR lpString) {
  if (lpString == nullptr || *lpString == 0) return 0;
  HotKeyState& rState = HotKeyTable();
  std::lock_guard<std::mutex> lock(rState.mutex);
  const ATOM atom = FindAtomLocked(rState, AtomFolded(lpString));
  if (atom == 0) SetLastError(ERROR_FILE_NOT_FOUND);
  return atom;
}

ATOM GlobalDeleteAtom(ATOM nAtom) {
  HotKeyState& rState = HotKeyTable();
  std::lock_guard<std::mutex> lock(rState.mutex);
  auto it = rState.atoms.find(nAtom);
  if (it == rState.atoms.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nAtom;
  }
  if (--it->second.iCount == 0) rState.atoms.erase(it);
  return 0;
}

UINT GlobalGetAtomNameW(ATOM nAtom, LPWSTR lpBuffer, int nSize) {
  HotKeyState& rState = HotKeyTable();
  std::lock_guard<std::mutex> lock(rState.mutex);
  auto it = rState.atoms.find(nAtom);
  if (it == rState.atoms.end() || lpBuffer == nullptr || nSize <= 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  const std::u16string& krName = it->second.strName;
  const size_t n = std::min<size_t>(krName.size(), size_t(nSize - 1));
  krName.copy(lpBuffer, n);
  lpBuffer[n] = 0;
  return static_cast<UINT>(n);
}

BOOL RegisterHotKey(HWND hWnd, int id, UINT fsModifiers, UINT vk) {
  if (hWnd != nullptr && !IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  HotKeyState& rState = HotKeyTable();
  std::lock_guard<std::mutex> lock(rState.mutex);
  const UINT uModifiers = fsModifiers & (MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN);
  for (const HotKey& k : rState.hotKeys)
    if ((k.uModifiers == uModifiers && k.uVk == vk) || (k.hWnd == hWnd && k.id == id)) {
      SetLastError(ERROR_HOTKEY_ALREADY_REGISTERED);
      return FALSE;
    }
  rState.hotKeys.push_back(HotKey{hWnd, id, uModifiers, vk});
  return TRUE;
}

BOOL UnregisterHotKey(HWND hWnd, int id) {
  HotKeyState& rState = HotKeyTable();
  std::lock_guard<std::mutex> lock(rState.mutex);
  for (auto it = rState.hotKeys.begin(); it != rState.hotKeys.end(); ++it)
    if (it->hWnd == hWnd && it->id == id) {
      rState.hotKeys.erase(it);
      return TRUE;
    }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

UINT SendInput(UINT cInputs, LPINPUT pInputs, int cbSize) {
  if (pInputs == nullptr || cbSize != static_cast<int>(sizeof(INPUT))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::vector<HotKey> vFired;
  {
    HotKeyState& rState = HotKeyTable();
    std::lock_guard<std::mutex> lock(rState.mutex);
    for (UINT i = 0; i < cInputs; ++i) {
      const INPUT& krInput = pInputs[i];
      rState.input.push_back(krInput);
      if (krInput.type != INPUT_KEYBOARD) continue;
      const WORD wVk = krInput.ki.wVk;
      if ((krInput.ki.dwFlags & KEYEVENTF_KEYUP) != 0) {
        rState.keysDown.erase(wVk);
        continue;
      }
      const UINT uHeld = HotKeyModifiersHeld(rState.keysDown);
      rState.keysDown.insert(wVk);
      for (const HotKey& k : rState.hotKeys)
        if (k.uVk == wVk && k.uModifiers == uHeld) vFired.push_back(k);
    }
  }
  // Posted outside the lock: the window's queue has its own.
  for (const HotKey& k : vFired)
    PostMessageW(k.hWnd, WM_HOTKEY, static_cast<WPARAM>(k.id),
                 static_cast<LPARAM>((static_cast<DWORD>(k.uVk) << 16) | k.uModifiers));
  return cInputs;
}

namespace plat {

std::vector<INPUT> TakeSynthesisedInput() {
  HotKeyState& rState = HotKeyTable();
  std::lock_guard<std::mutex> lock(rState.mutex);
  std::vector<INPUT> v;
  v.swap(rState.input);
  return v;
}

bool IsHotKeyRegistered(HWND hWnd, int id) {
  HotKeyState& rState = HotKeyTable();
  std::lock_guard<std::mutex> lock(rState.mutex);
  for (const HotKey& k : rState.hotKeys)
    if (k.hWnd == hWnd && k.id == id) return true;
  return false;
}

}  // namespace plat
