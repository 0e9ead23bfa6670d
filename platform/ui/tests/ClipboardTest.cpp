/*
 * Checks that one thread at a time can open the clipboard, that the clipboard takes over the
 * blocks placed on it, and that the global memory calls reject handles they do not hold. A
 * GlobalSize of 0 serves as the sign that a block was freed.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Clipboard.h"
#include "LastError.h"
#include "PlatformGlobalMemory.h"

TEST(ClipboardStandInTest, OneThreadAtATimeAndDataOwnedByTheClipboard) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  HGLOBAL hMem = GlobalAlloc(GHND, 4);
  ASSERT_NE(hMem, nullptr);
  static_cast<char*>(GlobalLock(hMem))[0] = 'a';
  GlobalUnlock(hMem);
  EXPECT_EQ(SetClipboardData(CF_TEXT, hMem), hMem);
  EXPECT_EQ(GetClipboardData(CF_TEXT), hMem);
  EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  BOOL fOtherOpened = TRUE;
  DWORD dwOtherError = 0;
  // The error is read on the same thread, since each thread has its own last error. The join comes
  // before the results are checked.
  std::thread([&] {
    fOtherOpened = OpenClipboard(nullptr);
    dwOtherError = GetLastError();
  }).join();
  EXPECT_FALSE(fOtherOpened);
  EXPECT_EQ(dwOtherError, static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // Placing the format again frees the block it held; emptying frees the rest.
  HGLOBAL hSecond = GlobalAlloc(GMEM_MOVEABLE, 2);
  EXPECT_EQ(SetClipboardData(CF_TEXT, hSecond), hSecond);
  EXPECT_EQ(GlobalSize(hMem), 0u);
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_EQ(GlobalSize(hSecond), 0u);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_TRUE(CloseClipboard());
  // Closed: nothing can be placed, and the block stays the caller's.
  HGLOBAL hThird = GlobalAlloc(GMEM_MOVEABLE, 2);
  EXPECT_EQ(SetClipboardData(CF_TEXT, hThird), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLIPBOARD_NOT_OPEN));
  // GlobalFree returns null on success, which shows the refused block was still the caller's to
  // free.
  EXPECT_EQ(GlobalFree(hThird), nullptr);
  EXPECT_FALSE(CloseClipboard());
}

TEST(ClipboardStandInTest, GlobalMemoryRefusesForeignHandles) {
  int iLocal = 0;
  EXPECT_EQ(GlobalLock(&iLocal), nullptr);
  // On failure GlobalFree returns the handle it was given.
  EXPECT_EQ(GlobalFree(&iLocal), static_cast<HGLOBAL>(&iLocal));
  HGLOBAL hFixed = GlobalAlloc(GPTR, 8);
  ASSERT_NE(hFixed, nullptr);
  EXPECT_EQ(GlobalLock(hFixed), hFixed);  // a fixed block's handle is its address
  EXPECT_EQ(static_cast<BYTE*>(hFixed)[7], 0);
  EXPECT_FALSE(GlobalUnlock(hFixed));
  // FALSE with error 0 means no lock is left, not that the call failed.
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_FALSE(GlobalUnlock(hFixed));
  EXPECT_EQ(GlobalFree(hFixed), nullptr);
  EXPECT_EQ(GlobalFree(hFixed), hFixed);
}
