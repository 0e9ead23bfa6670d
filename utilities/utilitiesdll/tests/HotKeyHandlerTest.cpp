#include <gtest/gtest.h>

#include "HotKeyHandler.h"
#include "UiDesktop.h"
#include "UiDialogs.h"
#include "UiHotKeys.h"
#include "UiWindows.h"

namespace {

TEST(HotKeyHandlerTest, TheHotKeyIsTenRecordedKeyEventsAndBringsTheWindowToTheFront) {
  const WORD wId = HotKeyHandler::GetForegroundWindowHotKey();
  ASSERT_NE(wId, 0);
  WCHAR szName[64] = {0};
  ASSERT_GT(GlobalGetAtomNameW(wId, szName, 64), 0u);
  EXPECT_EQ(std::u16string(szName), u"ODQ SET FOREGROUND HOTKEY ATOM");
  HWND hWnd = CreateWindowExW(0, u"Static", u"prompt", WS_VISIBLE, 0, 0, 100, 50, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hWnd, nullptr);
  plat::TakeSynthesisedInput();
  EXPECT_EQ(HotKeyHandler::RegisterSetForegroundWindowHotKey(hWnd), wId);
  EXPECT_TRUE(plat::IsHotKeyRegistered(hWnd, wId));
  const std::vector<INPUT> vInput = plat::TakeSynthesisedInput();
  const WORD kawKeys[5] = {VK_MENU, VK_CONTROL, VK_LSHIFT, VK_LWIN, VK_DOWN};
  ASSERT_EQ(vInput.size(), 10u);
  for (size_t i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(vInput[i].type, INPUT_KEYBOARD);
    EXPECT_EQ(vInput[i].ki.wVk, kawKeys[i % 5]);
    EXPECT_EQ(vInput[i].ki.dwFlags, i < 5 ? 0u : KEYEVENTF_KEYUP);
  }
  // The pressed key arrives as the window's WM_HOTKEY with that id.
  MSG msg{};
  ASSERT_TRUE(PeekMessageW(&msg, hWnd, WM_HOTKEY, WM_HOTKEY, PM_REMOVE));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>(wId));
  HotKeyHandler::HandleSetForegroundHotKey(hWnd, static_cast<WORD>(msg.wParam));
  EXPECT_FALSE(plat::IsHotKeyRegistered(hWnd, wId));
  EXPECT_EQ(GetForegroundWindow(), hWnd);
  DestroyWindow(hWnd);
}

TEST(HotKeyHandlerTest, AtomsCountTheirAdditionsAndAKeyHasOneOwner) {
  const ATOM a = GlobalAddAtomW(u"fax hot key test");
  EXPECT_EQ(GlobalAddAtomW(u"FAX HOT KEY TEST"), a);
  EXPECT_EQ(GlobalDeleteAtom(a), 0);
  EXPECT_EQ(GlobalFindAtomW(u"fax hot key test"), a);
  EXPECT_EQ(GlobalDeleteAtom(a), 0);
  EXPECT_EQ(GlobalFindAtomW(u"fax hot key test"), 0);
  EXPECT_EQ(GlobalAddAtomW(u""), 0);
  HWND h1 = CreateWindowExW(0, u"Static", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HWND h2 = CreateWindowExW(0, u"Static", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(RegisterHotKey(h1, 1, MOD_CONTROL, 'K'));
  EXPECT_FALSE(RegisterHotKey(h2, 2, MOD_CONTROL, 'K'));
  EXPECT_TRUE(UnregisterHotKey(h1, 1));
  EXPECT_FALSE(UnregisterHotKey(h1, 1));
  DestroyWindow(h1);
  DestroyWindow(h2);
}

}  // namespace
