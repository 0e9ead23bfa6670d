/*
 * Takes one notification icon through add, modify, click and delete, then checks registered
 * message names, window flashing and sounds. Clicks come back as messages to a message-only
 * window, whose procedure stores them in g_vCallbacks. Icons, flashes and sounds are read back
 * from the platform's own records. The icon steps build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestWindowClass.h"
#include "UiNotifyIcon.h"
#include "UiWindows.h"

namespace {

std::vector<std::pair<WPARAM, LPARAM>> g_vCallbacks;

LRESULT IconOwnerProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  // This number must match the uCallbackMessage given with the icon; wParam brings the icon's id
  // and lParam the mouse message.
  if (uMsg == WM_USER + 4) g_vCallbacks.emplace_back(wParam, lParam);
  return DefWindowProcW(hwnd, uMsg, wParam, lParam);
}

TEST(UiNotifyIconTest, IconsAreAddedModifiedClickedAndDeletedOncePerWindowAndId) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = &IconOwnerProc;
  wc.lpszClassName = u"OrdanIconOwner";
  RegisterClassExW(&wc);
  HWND hwnd = CreateWindowExW(0, u"OrdanIconOwner", u"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  NOTIFYICONDATAW nid{};
  nid.cbSize = sizeof(nid);
  nid.hWnd = hwnd;
  nid.uID = 501;
  nid.uFlags = NIF_MESSAGE | NIF_TIP;
  nid.uCallbackMessage = WM_USER + 4;
  // Fills all but the last of the 128 characters, which stays 0 from nid{} and ends the string.
  for (int i = 0; i < 127; ++i) nid.szTip[i] = u'a' + static_cast<char16_t>(i % 26);
  EXPECT_TRUE(Shell_NotifyIconW(NIM_ADD, &nid));
  EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &nid));
  std::vector<plat::NotifyIconRecord> v = plat::NotifyIcons();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].strTip.size(), 127u);
  // Only the tip is flagged, so the callback message from the add stays in force for the click
  // below.
  nid.uFlags = NIF_TIP;
  nid.szTip[0] = u'T';
  nid.szTip[1] = 0;
  EXPECT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &nid));
  EXPECT_EQ(plat::NotifyIcons()[0].strTip, u"T");
  g_vCallbacks.clear();
  EXPECT_TRUE(plat::ClickNotifyIcon(hwnd, 501, WM_RBUTTONUP));
  // No icon 502 exists, so this click must add nothing to the single callback counted next.
  EXPECT_FALSE(plat::ClickNotifyIcon(hwnd, 502, WM_RBUTTONUP));
  ASSERT_EQ(g_vCallbacks.size(), 1u);
  EXPECT_EQ(g_vCallbacks[0].first, 501u);
  EXPECT_EQ(g_vCallbacks[0].second, WM_RBUTTONUP);
  EXPECT_TRUE(Shell_NotifyIconW(NIM_DELETE, &nid));
  EXPECT_FALSE(Shell_NotifyIconW(NIM_DELETE, &nid));
  EXPECT_TRUE(plat::NotifyIcons().empty());
  // Registered message names are compared without regard to case.
  EXPECT_EQ(RegisterWindowMessageW(u"TaskbarCreated"), RegisterWindowMessageW(u"taskbarcreated"));
  EXPECT_NE(RegisterWindowMessageW(u"TaskbarCreated"), RegisterWindowMessageW(u"Other"));
  FLASHWINFO fi{sizeof(FLASHWINFO), hwnd, FLASHW_ALL, 5, 250};
  // Empties the record first, so that only the flash below is counted.
  plat::TakeFlashes();
  FlashWindowEx(&fi);
  const std::vector<plat::FlashRecord> vFlashes = plat::TakeFlashes();
  ASSERT_EQ(vFlashes.size(), 1u);
  EXPECT_EQ(vFlashes[0].uCount, 5u);
  PlaySoundW(u"SystemNotification", nullptr, SND_ALIAS | SND_ASYNC);
  const std::vector<plat::SoundRecord> vSounds = plat::TakeSounds();
  ASSERT_EQ(vSounds.size(), 1u);
  EXPECT_EQ(vSounds[0].strSound, u"SystemNotification");
  DestroyWindow(hwnd);
}

}  // namespace
