#include "MessageText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "DebugOutput.h"
#include "LastError.h"
#include "PlatformResources.h"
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

std::u16string SystemTextIn(DWORD code, DWORD language, DWORD* error = nullptr) {
  LPWSTR text = nullptr;
  SetLastError(0);
  const DWORD chars = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                         FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, code, language, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  if (error != nullptr) *error = chars == 0 ? GetLastError() : 0;
  std::u16string result = chars != 0 && text != nullptr ? std::u16string(text, chars) : std::u16string();
  if (text != nullptr) LocalFree(text);
  return result;
}

// Pins the user's and the system's UI languages for one test.
class MessageTextLanguage : public ::testing::Test {
 protected:
  void TearDown() override { plat::SetUILanguagesForTesting(0, 0); }
  static void Use(LANGID user, LANGID system) { plat::SetUILanguagesForTesting(user, system); }
};

TEST_F(MessageTextLanguage, SystemTextsReadInTheLanguageAsked) {
  Use(0x0409, 0x0409);
  struct Case {
    DWORD code;
    const char16_t* english;
    const char16_t* german;
  } cases[] = {
      {0, u"The operation completed successfully.\r\n", u"Der Vorgang wurde erfolgreich beendet.\r\n"},
      {2, u"The system cannot find the file specified.\r\n",
       u"Das System kann die angegebene Datei nicht finden.\r\n"},
      {3, u"The system cannot find the path specified.\r\n", u"Das System kann den angegebenen Pfad nicht finden.\r\n"},
      {5, u"Access is denied.\r\n", u"Zugriff verweigert\r\n"},
      {32, u"The process cannot access the file because it is being used by another process.\r\n",
       u"Der Prozess kann nicht auf die Datei zugreifen, da sie von einem anderen Prozess verwendet wird.\r\n"},
      {39, u"The disk is full.\r\n", u"Der Datentr\u00E4ger ist voll.\r\n"},
      {87, u"The parameter is incorrect.\r\n", u"Falscher Parameter.\r\n"},
      {112, u"There is not enough space on the disk.\r\n",
       u"Auf dem Datentr\u00E4ger ist nicht gen\u00FCgend Speicherplatz vorhanden.\r\n"},
      {193, u"%1 is not a valid Win32 application.\r\n", u"%1 ist keine zul\u00E4ssige Win32-Anwendung.\r\n"},
      {1223, u"The operation was canceled by the user.\r\n", u"Der Vorgang wurde vom Benutzer abgebrochen.\r\n"},
      {1801, u"The printer name is invalid.\r\n", u"Der Druckername ist ung\u00FCltig.\r\n"},
      {0x80004005, u"Unspecified error\r\n", u"Unbekannter Fehler\r\n"},
      {0x80070005, u"Access is denied.\r\n", u"Zugriff verweigert\r\n"},  // a Win32 HRESULT by its number
      {0x80070070, u"There is not enough space on the disk.\r\n",
       u"Auf dem Datentr\u00E4ger ist nicht gen\u00FCgend Speicherplatz vorhanden.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(SystemTextIn(c.code, 0x0409), c.english);
    EXPECT_EQ(SystemTextIn(c.code, 0x0809), c.english);  // any English
    EXPECT_EQ(SystemTextIn(c.code, 0x0407), c.german);
    EXPECT_EQ(SystemTextIn(c.code, 0x0C07), c.german);  // Austrian German reads German
  }
}

TEST_F(MessageTextLanguage, ANeutralLanguageTakesTheUsersThenEnglish) {
  const DWORD kUserDefault = MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT);
  const DWORD kSystemDefault = MAKELANGID(LANG_NEUTRAL, SUBLANG_SYS_DEFAULT);
  const std::u16string english = u"There is not enough space on the disk.\r\n";
  const std::u16string german = u"Auf dem Datentr\u00E4ger ist nicht gen\u00FCgend Speicherplatz vorhanden.\r\n";
  struct Case {
    LANGID user;
    LANGID system;
    DWORD language;
    const std::u16string& expected;
  } cases[] = {
      {0x0407, 0x0409, 0, german},          {0x0407, 0x0409, kUserDefault, german},
      {0x0C07, 0x0409, 0, german},          {0x0409, 0x0407, 0, english},
      {0x0409, 0x0407, kSystemDefault, german}, {0x0407, 0x0409, kSystemDefault, english},
      {0x040C, 0x040C, 0, english},         {0x040C, 0x040C, kUserDefault, english},  // no French texts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.user << " " << c.system << " " << c.language);
    Use(c.user, c.system);
    DWORD error = 1;
    EXPECT_EQ(SystemTextIn(112, c.language, &error), c.expected);
    EXPECT_EQ(error, 0u);
  }
  Use(0x0407, 0x0407);
  DWORD error = 0;
  EXPECT_EQ(SystemTextIn(0x12345678, 0, &error), u"");
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_MR_MID_NOT_FOUND));
}

TEST_F(MessageTextLanguage, ALanguageWithoutSystemTextsIsRefused) {
  Use(0x0407, 0x0407);
  for (DWORD language : {0x040Cu, 0x0411u, 0x0C0Au}) {
    SCOPED_TRACE(language);
    DWORD error = 0;
    EXPECT_EQ(SystemTextIn(5, language, &error), u"");
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_MUI_FILE_NOT_FOUND));
    WCHAR buffer[8] = {u'x', 0};
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 5, language, buffer, 8, nullptr), 0u);
    EXPECT_EQ(buffer[0], u'x');  // nothing written
  }
  DWORD error = 0;
  EXPECT_EQ(SystemTextIn(0x12345678, 0x0407, &error), u"");
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_MR_MID_NOT_FOUND));
}

// Every English system text has a German one: its own words, with the same
// inserts and the same line end.
TEST_F(MessageTextLanguage, EveryEnglishTextHasAGermanOne) {
  auto inserts = [](const std::u16string& text) {
    std::vector<std::u16string> found;
    for (size_t i = text.find(u'%'); i != std::u16string::npos; i = text.find(u'%', i + 2))
      found.push_back(text.substr(i, 2));
    std::sort(found.begin(), found.end());
    return found;
  };
  size_t count = 0;
  DWORD code = 0;
  for (size_t i = 0; plat::SystemMessageCodeAt(i, &code); ++i, ++count) {
    SCOPED_TRACE(::testing::Message() << "code " << code);
    const std::u16string english = SystemTextIn(code, 0x0409);
    const std::u16string german = SystemTextIn(code, 0x0407);
    ASSERT_FALSE(english.empty());
    ASSERT_FALSE(german.empty());
    EXPECT_NE(german, english);
    EXPECT_EQ(inserts(german), inserts(english));
    EXPECT_EQ(german.size() >= 2 ? german.substr(german.size() - 2) : german, u"\r\n");
    for (char16_t c : german) EXPECT_TRUE(c >= 0x20 || c == u'\r' || c == u'\n') << int(c);
  }
  EXPECT_GE(count, 134u);  // the walk saw the whole table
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

// Callers skip building a debug text on this answer: it must follow the hook
// both ways, or a listener installed later would miss texts.
TEST(DebugOutput, IsHeardExactlyWhileSomeoneTakesTheText) {
  const char* echo = std::getenv("ORDAN_DEBUG_OUTPUT");
  const bool echoed = echo != nullptr && std::string(echo) == "1";
  EXPECT_EQ(plat::IsDebugOutputHeard(), echoed);
  std::u16string seen;
  plat::SetDebugOutputHook([](const char16_t* text, void* context) { *static_cast<std::u16string*>(context) += text; },
                           &seen);
  EXPECT_TRUE(plat::IsDebugOutputHeard());
  OutputDebugStringW(u"heard");
  plat::SetDebugOutputHook(nullptr, nullptr);
  EXPECT_EQ(plat::IsDebugOutputHeard(), echoed);
  plat::SetDebugOutputHook([](const char16_t* text, void* context) { *static_cast<std::u16string*>(context) += text; },
                           &seen);
  OutputDebugStringW(u" again");
  plat::SetDebugOutputHook(nullptr, nullptr);
  EXPECT_EQ(seen, u"heard again");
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
