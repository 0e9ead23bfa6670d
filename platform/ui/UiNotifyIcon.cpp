/*
 * Stands in for the shell with one process-wide record of icons, registered messages, flashes and
 * sounds, all behind one mutex. The platform calls write to it; the plat functions read it, empty
 * it or play the user's part. Messages to windows are sent with the mutex released, because their
 * handlers may call back into these functions.
 */
#include "UiNotifyIcon.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include "UiWindows.h"
#include "WindowManager.h"

namespace {

struct ShellState {
  std::mutex lock;
  std::vector<plat::NotifyIconRecord> icons;
  std::map<std::u16string, UINT> messages;
  UINT uNextMessage = 0xC000;
  std::vector<plat::FlashRecord> flashes;
  std::vector<plat::SoundRecord> sounds;
};

// Allocated once and never deleted, so it stays usable while other statics are destroyed at exit.
ShellState& Shell() {
  static ShellState* p = new ShellState();
  return *p;
}

// Only a to z are raised, so names that differ in the case of other letters get different ids.
std::u16string ShellMessageKey(LPCWSTR psz) {
  std::u16string str(psz);
  for (char16_t& c : str)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return str;
}

}  // namespace

BOOL Shell_NotifyIconW(DWORD dwMessage, PNOTIFYICONDATAW lpData) {
  // The size must reach past szTip, the last field read here; shorter forms of the structure that
  // end there are accepted.
  if (lpData == nullptr || lpData->cbSize < offsetof(NOTIFYICONDATAW, dwState)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ShellState& s = Shell();
  std::lock_guard<std::mutex> g(s.lock);
  auto it = std::find_if(s.icons.begin(), s.icons.end(), [&](const plat::NotifyIconRecord& kr) {
    return kr.hwnd == lpData->hWnd && kr.uId == lpData->uID;
  });
  // Changes only the fields whose flag is set: NIM_MODIFY with NIF_TIP alone keeps the icon and
  // the callback message.
  auto fill = [&](plat::NotifyIconRecord& r) {
    if ((lpData->uFlags & NIF_MESSAGE) != 0) r.uCallbackMessage = lpData->uCallbackMessage;
    if ((lpData->uFlags & NIF_ICON) != 0) r.hIcon = lpData->hIcon;
    if ((lpData->uFlags & NIF_TIP) != 0) {
      const WCHAR* p = lpData->szTip;
      // A tip without a NUL keeps all 128 units, as the search stops at the array's end.
      r.strTip.assign(p, std::find(p, p + 128, u'\0'));
    }
  };
  switch (dwMessage) {
    case NIM_ADD: {
      if (it != s.icons.end() || !IsWindow(lpData->hWnd)) return FALSE;
      plat::NotifyIconRecord r{lpData->hWnd, lpData->uID, 0, nullptr, {}};
      fill(r);
      s.icons.push_back(r);
      return TRUE;
    }
    case NIM_MODIFY:
      if (it == s.icons.end()) return FALSE;
      fill(*it);
      return TRUE;
    case NIM_DELETE:
      if (it == s.icons.end()) return FALSE;
      s.icons.erase(it);
      return TRUE;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
}

UINT RegisterWindowMessageW(LPCWSTR lpString) {
  if (lpString == nullptr || *lpString == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  ShellState& s = Shell();
  std::lock_guard<std::mutex> g(s.lock);
  // emplace leaves an existing entry alone, so a number is used up only by a new name: the first
  // name gets 0xC000, the second 0xC001, and the first asked again still 0xC000.
  auto [it, fNew] = s.messages.emplace(ShellMessageKey(lpString), s.uNextMessage);
  if (fNew) ++s.uNextMessage;
  return it->second;
}

BOOL FlashWindowEx(PFLASHWINFO pfwi) {
  if (pfwi == nullptr || pfwi->cbSize != sizeof(FLASHWINFO) || !IsWindow(pfwi->hwnd)) return FALSE;
  ShellState& s = Shell();
  std::lock_guard<std::mutex> g(s.lock);
  s.flashes.push_back(plat::FlashRecord{pfwi->hwnd, pfwi->dwFlags, pfwi->uCount, pfwi->dwTimeout});
  return FALSE;  // the window was not active
}

BOOL PlaySoundW(LPCWSTR pszSound, HMODULE, DWORD fdwSound) {
  std::u16string str;
  if (pszSound != nullptr) {
    if (IS_INTRESOURCE(pszSound)) {
      // A resource id is recorded in decimal, so id 5 becomes "#5".
      const std::string d = std::to_string(reinterpret_cast<ULONG_PTR>(pszSound));
      str = u"#" + std::u16string(d.begin(), d.end());
    } else {
      str = pszSound;
    }
  }
  ShellState& s = Shell();
  std::lock_guard<std::mutex> g(s.lock);
  s.sounds.push_back(plat::SoundRecord{str, fdwSound});
  return TRUE;
}

std::vector<plat::NotifyIconRecord> plat::NotifyIcons() {
  ShellState& s = Shell();
  std::lock_guard<std::mutex> g(s.lock);
  std::vector<NotifyIconRecord> v;
  // Destroying a window does not remove its icons from the record; they are only left out of the
  // answer.
  for (const NotifyIconRecord& kr : s.icons)
    if (IsWindow(kr.hwnd)) v.push_back(kr);
  return v;
}

bool plat::ClickNotifyIcon(HWND hwnd, UINT uId, UINT uMouseMessage) {
  UINT uCallback = 0;
  {
    ShellState& s = Shell();
    std::lock_guard<std::mutex> g(s.lock);
    auto it = std::find_if(s.icons.begin(), s.icons.end(),
                           [&](const NotifyIconRecord& kr) { return kr.hwnd == hwnd && kr.uId == uId; });
    // An icon added without NIF_MESSAGE has callback 0 and counts as not clickable.
    if (it == s.icons.end() || it->uCallbackMessage == 0) return false;
    uCallback = it->uCallbackMessage;
  }
  SendMessageW(hwnd, uCallback, uId, uMouseMessage);
  return true;
}

void plat::RestartShellForTesting() {
  {
    // The icons go before the message is sent, since a window that answers with NIM_ADD would be
    // refused while its old icon was still listed. The block also frees the mutex that
    // RegisterWindowMessageW takes next.
    ShellState& s = Shell();
    std::lock_guard<std::mutex> g(s.lock);
    s.icons.clear();
  }
  const UINT kuMessage = RegisterWindowMessageW(u"TaskbarCreated");
  std::vector<HWND> v = WindowManager::Get().TopLevelWindows();
  for (HWND h : v) SendMessageW(h, kuMessage, 0, 0);
}

std::vector<plat::FlashRecord> plat::TakeFlashes() {
  ShellState& s = Shell();
  std::lock_guard<std::mutex> g(s.lock);
  // Hands over the records and leaves the list empty, so the next call returns only later flashes.
  return std::exchange(s.flashes, {});
}

std::vector<plat::SoundRecord> plat::TakeSounds() {
  ShellState& s = Shell();
  std::lock_guard<std::mutex> g(s.lock);
  return std::exchange(s.sounds, {});
}
