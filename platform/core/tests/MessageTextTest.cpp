#include "MessageText.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "DebugOutput.h"
#include "LastError.h"
#include "WideFormat.h"

namespace {

std::u16string SystemText(DWORD code, DWORD extraFlags = 0) {
  LPWSTR text = nullptr;
  const DWORD chars = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                         FORMAT_MESSAGE_IGNORE_INSERTS | extraFlags,
                                     nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                     reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  std::u16string result = chars != 0 && text != nullptr ? std::u16string(text, chars) : std::u16string();
  if (text != nullptr) {
    EXPECT_EQ(LocalFree(text), nullptr);
  }
  return result;
}

TEST(MessageText, SystemTextsOfTheCodesTheSystemMeets) {
  struct Case {
    DWORD code;
    const char16_t* text;
  } cases[] = {
      {0, u"The operation completed successfully.\r\n"},
      {2, u"The system cannot find the file specified.\r\n"},
      {3, u"The system cannot find the path specified.\r\n"},
      {5, u"Access is denied.\r\n"},
      {6, u"The handle is invalid.\r\n"},
      {8, u"Not enough memory resources are available to process this command.\r\n"},
      {87, u"The parameter is incorrect.\r\n"},
      {122, u"The data area passed to a system call is too small.\r\n"},
      {183, u"Cannot create a file when that file already exists.\r\n"},
      {234, u"More data is available.\r\n"},
      {259, u"No more data is available.\r\n"},
      {1008, u"An attempt was made to reference a token that does not exist.\r\n"},
      {1168, u"Element not found.\r\n"},
      {1813, u"The specified resource type cannot be found in the image file.\r\n"},
      {1814, u"The specified resource name cannot be found in the image file.\r\n"},
      {0x80004005, u"Unspecified error\r\n"},
      {0x80004001, u"Not implemented\r\n"},
      {0x80070005, u"Access is denied.\r\n"},
      {0x80070057, u"The parameter is incorrect.\r\n"},
      {0x8007000E, u"Not enough memory resources are available to complete this operation.\r\n"},
      {193, u"%1 is not a valid Win32 application.\r\n"},  // inserts kept as they are
  };
  for (const Case& c : cases) EXPECT_EQ(SystemText(c.code), c.text) << c.code;
}

TEST(MessageText, UnknownCodesFailWithMessageNotFound) {
  SetLastError(0);
  EXPECT_EQ(SystemText(0x12345678), u"");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MR_MID_NOT_FOUND));
}

TEST(MessageText, CallerBufferMustHoldTextAndTerminator) {
  WCHAR buffer[20];
  EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 5, 0, buffer, 20, nullptr), 19u);
  EXPECT_EQ(std::u16string(buffer), u"Access is denied.\r\n");
  SetLastError(0);
  EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 5, 0, buffer, 19, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(MessageText, MaximumWidthJoinsTheTextsLines) {
  EXPECT_EQ(SystemText(5, FORMAT_MESSAGE_MAX_WIDTH_MASK), u"Access is denied. ");
}

TEST(MessageText, FormatsFromAStringWithInsertsAndEscapes) {
  struct Case {
    const char16_t* format;
    std::vector<plat::FormatArg> args;
    const char16_t* expected;
  } cases[] = {
      {u"%1 and %2", {u"a", u"b"}, u"a and b"},
      {u"%2-%1-%2", {u"x", u"y"}, u"y-x-y"},
      {u"%1!d! items, %2!04x!", {3, 255}, u"3 items, 00ff"},
      {u"100%% sure%n%tdone%0 ignored", {}, u"100% sure\r\n\tdone"},
      {u"a%.b%!c% d", {}, u"a.b!c d"},
      {u"%1!s! %2!S!", {u"w", "n"}, u"w n"},
  };
  for (const Case& c : cases) {
    const plat::FormatArgList args{c.args.data(), c.args.size()};
    LPWSTR text = nullptr;
    const DWORD chars = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_STRING, c.format, 0, 0,
                                       reinterpret_cast<LPWSTR>(&text), 0, &args);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text, chars), c.expected);
    LocalFree(text);
  }
}

TEST(MessageText, InsertsThatDoNotFitTheirArgumentsFail) {
  const plat::FormatArg args[] = {plat::FormatArg(42)};
  const plat::FormatArgList list{args, 1};
  WCHAR buffer[64];
  for (const char16_t* format : {u"%1", u"%2", u"%1!s!", u"%1!d"}) {
    SetLastError(0);
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_STRING, format, 0, 0, buffer, 64, &list), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_STRING, u"%1", 0, 0, buffer, 64, nullptr), 0u);
  EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_IGNORE_INSERTS, u"%1!d! %2", 0, 0, buffer,
                           64, nullptr),
            8u);
  EXPECT_EQ(std::u16string(buffer), u"%1!d! %2");
}

TEST(LastError, IsKeptPerThread) {
  SetLastError(ERROR_ACCESS_DENIED);
  DWORD other = 1;
  std::thread([&] {
    other = GetLastError();
    SetLastError(ERROR_NOT_FOUND);
  }).join();
  EXPECT_EQ(other, 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), E_ACCESSDENIED);
  EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_SUCCESS), S_OK);
}

TEST(DebugOutput, ReachesTheHookAndKeepsTheLastError) {
  std::u16string seen;
  plat::SetDebugOutputHook([](const char16_t* text, void* context) { *static_cast<std::u16string*>(context) += text; },
                           &seen);
  SetLastError(ERROR_MORE_DATA);
  OutputDebugStringW(u"wide ");
  OutputDebugStringA("narrow \xe9");
  plat::SetDebugOutputHook(nullptr, nullptr);
  OutputDebugStringW(u"unseen");
  EXPECT_EQ(seen, u"wide narrow \u00e9");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
  EXPECT_FALSE(IsDebuggerPresent());
  DebugBreak();
}

TEST(MessageText, OnlyLiveLocalBlocksHaveASize) {
  HLOCAL hBlock = LocalAlloc(LPTR, 24);
  ASSERT_NE(nullptr, hBlock);
  HLOCAL hEmpty = LocalAlloc(LMEM_FIXED, 0);
  ASSERT_NE(nullptr, hEmpty);
  int iOnTheStack = 0;
  HLOCAL hFreed = LocalAlloc(LPTR, 8);
  ASSERT_EQ(nullptr, LocalFree(hFreed));
  struct Case {
    const char* name;
    HLOCAL h;
    SIZE_T cb;
  } cases[] = {
      {"a live block", hBlock, 24},
      {"inside a live block", static_cast<char*>(hBlock) + 8, 0},
      {"an empty block", hEmpty, 0},
      {"a freed block", hFreed, 0},
      {"no block", &iOnTheStack, 0},
      // Never read: an address that is not mapped at all.
      {"an unmapped address", reinterpret_cast<HLOCAL>(0x10), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetLastError(NO_ERROR);
    EXPECT_EQ(c.cb, LocalSize(c.h));
    if (c.h != hBlock && c.h != hEmpty) {
      EXPECT_EQ(DWORD{ERROR_INVALID_HANDLE}, GetLastError());
      EXPECT_EQ(c.h, LocalFree(c.h));
    }
  }
  EXPECT_EQ(nullptr, LocalFree(hBlock));
  EXPECT_EQ(nullptr, LocalFree(hEmpty));
}

}  // namespace
