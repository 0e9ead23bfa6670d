/*
 * Checks the debug output functions, the mapping of GDI+ statuses to HRESULTs, the object that
 * starts and stops GDI+, and the debug sleep. The fixture hooks the platform's debug output, so
 * each text sent lands in g_vSent, which tests clear between sends. The sleep is replaced by a
 * recorder in the same way, so nothing really waits. Hooks and forced statuses outlast a test
 * unless they are reset, so each is put back at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DebugOutput.h"
#include "FilterUtilitiesDll.h"
#include "FreshPlatformRoot.h"
#include "LastError.h"
#include "Registry.h"

namespace {

std::vector<std::u16string> g_vSent;

// A null text is stored as an empty string, so the send itself still counts.
void Record(const char16_t* text, void*) { g_vSent.emplace_back(text != nullptr ? text : u""); }

class FilterUtilitiesDllTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_vSent.clear();
    plat::SetDebugOutputHook(&Record, nullptr);
  }
  void TearDown() override { plat::SetDebugOutputHook(nullptr, nullptr); }
};

// The argument array closes with an empty entry that the count of 1 leaves out.
BOOL Narrow(DWORD n, LPCSTR format, const char16_t* text) {
  const plat::FormatArg args[] = {plat::FormatArg(text), plat::FormatArg()};
  return RealDebugMessage(n, format, plat::FormatArgList{args, 1});
}

BOOL Wide(DWORD n, LPCWSTR format, const char16_t* text) {
  const plat::FormatArg args[] = {plat::FormatArg(text), plat::FormatArg()};
  return RealDebugMessageW(n, format, plat::FormatArgList{args, 1});
}

TEST_F(FilterUtilitiesDllTest, DebugMessagesAreCutToTheirSize) {
  // Five characters fit a size of 5 and give TRUE; a sixth is cut off and gives FALSE. Size 0 and
  // a null format send nothing at all, while the two huge sizes still send one empty text.
  struct Case {
    DWORD n;
    bool nullFormat;
    const char16_t* text;
    BOOL result;
    const char16_t* sent;  // null: nothing sent
  } cases[] = {
      {5, false, u"abcde", TRUE, u"abcde"},  {5, false, u"abcdef", FALSE, u"abcde"},
      {0, false, u"abc", FALSE, nullptr},    {5, true, u"abc", FALSE, nullptr},
      {2147483647u, false, u"abc", FALSE, u""}, {4000000000u, false, u"abc", FALSE, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    // Both variants take UTF-16 text for %s and must agree on the result and on what is sent.
    for (bool wide : {false, true}) {
      g_vSent.clear();
      const BOOL result = wide ? Wide(c.n, c.nullFormat ? nullptr : u"%s", c.text)
                               : Narrow(c.n, c.nullFormat ? nullptr : "%s", c.text);
      EXPECT_EQ(c.result, result);
      if (c.sent == nullptr) {
        EXPECT_TRUE(g_vSent.empty());
      } else {
        ASSERT_EQ(1u, g_vSent.size());
        EXPECT_EQ(std::u16string(c.sent), g_vSent[0]);
      }
    }
  }
}

TEST_F(FilterUtilitiesDllTest, DbgPrintSendsAtMost32768Characters) {
  // 40000 characters exceed the limit, so the first 32768 are sent and the result is FALSE, as for
  // any cut message.
  const std::u16string text(40000, u'x');
  EXPECT_EQ(FALSE, DbgPrint("%s", text.c_str()));
  ASSERT_EQ(1u, g_vSent.size());
  EXPECT_EQ(32768u, g_vSent[0].size());
  g_vSent.clear();
  EXPECT_EQ(TRUE, DbgPrint("%d items", 3));
  ASSERT_EQ(1u, g_vSent.size());
  EXPECT_EQ(u"3 items", g_vSent[0]);
  EXPECT_EQ(FALSE, DbgPrint(nullptr));
}

TEST_F(FilterUtilitiesDllTest, GdiStatusesBecomeHresults) {
  // Only status 7 is shown with differing last errors: 0 gives S_OK, a plain code such as 2
  // becomes 0x80070002, and a value that already is an HRESULT passes unchanged. Status 10 gives
  // 0x80070002 even with a last error of 0.
  struct Case {
    int status;
    DWORD lastError;
    HRESULT hr;
  } cases[] = {
      {0, 0, S_OK},
      {1, 0, E_FAIL},
      {2, 0, E_INVALIDARG},
      {3, 0, E_OUTOFMEMORY},
      {4, 0, E_PENDING},
      {5, 0, E_OUTOFMEMORY},
      {6, 0, E_NOTIMPL},
      {7, 0, S_OK},
      {7, ERROR_FILE_NOT_FOUND, static_cast<HRESULT>(0x80070002)},
      {7, 0x80004005u, static_cast<HRESULT>(0x80004005)},
      {8, 0, E_FAIL},
      {10, 0, static_cast<HRESULT>(0x80070002)},
      {11, 0, E_FAIL},
      {12, 0, E_ACCESSDENIED},
      {13, 0, E_FAIL},
      {18, 0, E_FAIL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    SetLastError(c.lastError);
    EXPECT_EQ(c.hr, GetGDIStatusErrorAsHResult(static_cast<Gdiplus::Status>(c.status)));
  }
}

TEST_F(FilterUtilitiesDllTest, GdiPlusIsStartedAndShutDownByTheObject) {
  // Counts are compared with this starting value, so tokens already live in the process do not
  // matter.
  const unsigned before = plat::GdiplusLiveTokenCount();
  {
    GDIPlus gdiplus;
    EXPECT_EQ(Gdiplus::Ok, gdiplus.GetGDIPlusStartStatus());
    EXPECT_EQ(before + 1, plat::GdiplusLiveTokenCount());
  }
  EXPECT_EQ(before, plat::GdiplusLiveTokenCount());
  plat::SetGdiplusStartupStatusForTesting(Gdiplus::OutOfMemory);
  {
    GDIPlus gdiplus;
    EXPECT_EQ(Gdiplus::OutOfMemory, gdiplus.GetGDIPlusStartStatus());
    // A failed start must not leave a live token behind.
    EXPECT_EQ(before, plat::GdiplusLiveTokenCount());
  }
  plat::SetGdiplusStartupStatusForTesting(Gdiplus::Ok);
}

std::vector<DWORD> g_vSlept;

TEST_F(FilterUtilitiesDllTest, DebugSleepWaitsUnlessTheValueSaysNo) {
  ordantest::FreshPlatformRoot root;
  ASSERT_TRUE(root.Enter("filtkit-sleep", u"user", true));
  filtkit::SetDebugSleepForTesting([](DWORD ms) { g_vSlept.push_back(ms); });
  // The order of rows matters: the first needs the key to be absent, and the later ones create it
  // and leave it there. Only a stored 0 prevents the sleep; no key and a value of 1 both give one
  // sleep of 30000 ms.
  struct Case {
    int value;  // -1: no key
    size_t sleeps;
  } cases[] = {{-1, 1}, {0, 0}, {1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    if (c.value >= 0) {
      HKEY hKey = nullptr;
      ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Ordan\\MarrowDebugConfig", 0, nullptr,
                                               0, KEY_WRITE, nullptr, &hKey, nullptr));
      const DWORD dw = static_cast<DWORD>(c.value);
      RegSetValueExW(hKey, u"SleepForDebugging", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dw), sizeof dw);
      RegCloseKey(hKey);
    }
    g_vSlept.clear();
    DebugSleep();
    ASSERT_EQ(c.sleeps, g_vSlept.size());
    if (c.sleeps == 1) {
      EXPECT_EQ(30000u, g_vSlept[0]);
    }
  }
  filtkit::SetDebugSleepForTesting(nullptr);
  root.Leave();
}

}  // namespace
