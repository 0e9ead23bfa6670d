#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "Clipboard.h"
#include "OrdanUtilities.h"
#include "PlatformGlobalMemory.h"

namespace {

// The clipboard's block of the format as bytes, read while it is open.
std::string ReadFormat(UINT uFormat) {
  std::string sBytes;
  if (!OpenClipboard(nullptr)) return "<not opened>";
  HANDLE hData = GetClipboardData(uFormat);
  if (hData != nullptr) {
    const char* p = static_cast<const char*>(GlobalLock(hData));
    sBytes.assign(p, GlobalSize(hData));
    GlobalUnlock(hData);
  }
  CloseClipboard();
  return sBytes;
}

}  // namespace

TEST(ClipboardTest, TextGoesOnTheClipboardInThreeFormats) {
  const char16_t kszText[] = u"caf\u00e9 42";
  EXPECT_EQ(OrdanUtilities::PutStringOnClipboard(kszText, nullptr), 1);
  const std::string sUnicode = ReadFormat(CF_UNICODETEXT);
  ASSERT_EQ(sUnicode.size(), sizeof(kszText));
  EXPECT_EQ(std::memcmp(sUnicode.data(), kszText, sizeof(kszText)), 0);
  // The narrow blocks hold the text and its 0 byte (and may be larger).
  EXPECT_STREQ(ReadFormat(CF_TEXT).c_str(), "caf\xE9 42");
  EXPECT_EQ(std::strlen(ReadFormat(CF_OEMTEXT).c_str()), 7u);
  // A second text replaces the first in every format.
  EXPECT_EQ(OrdanUtilities::PutStringOnClipboard(u"x", nullptr), 1);
  EXPECT_STREQ(ReadFormat(CF_TEXT).c_str(), "x");
  EXPECT_EQ(OrdanUtilities::PutStringOnClipboard(u"", nullptr), 1);
  EXPECT_EQ(ReadFormat(CF_UNICODETEXT), std::string(2, '\0'));
}

TEST(ClipboardTest, FailsWhileAnotherThreadHoldsTheClipboard) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  int iResult = -1;
  std::thread([&] { iResult = OrdanUtilities::PutStringOnClipboard(u"blocked", nullptr); }).join();
  EXPECT_EQ(iResult, 0);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_EQ(OrdanUtilities::PutStringOnClipboard(nullptr, nullptr), 0);
}
