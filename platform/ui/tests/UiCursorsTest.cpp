/*
 * Checks which cursors can be loaded and that the current cursor belongs to a thread. Loading runs
 * through a table of good and bad requests; the thread test follows a chain of SetCursor calls,
 * each handing back the cursor it replaced.
 */
#include <gtest/gtest.h>

#include <thread>

#include "LastError.h"
#include "UiCursors.h"

TEST(UiCursorsTest, TheSystemsCursorsLoadByIdAndNothingElseDoes) {
  const struct {
    const char* pszCase;
    HINSTANCE hInstance;
    LPCWSTR pszName;
    bool fLoads;
  } kaCases[] = {
      {"arrow", nullptr, IDC_ARROW, true},
      {"wait", nullptr, IDC_WAIT, true},
      {"starting", nullptr, IDC_APPSTARTING, true},
      {"unknown id", nullptr, MAKEINTRESOURCEW(1), false},
      {"a name", nullptr, u"WAIT", false},
      {"a module's", reinterpret_cast<HINSTANCE>(0x5200), IDC_WAIT, false},
      {"no name", nullptr, nullptr, false},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    // Keeps an error left by an earlier case from passing for this one's.
    SetLastError(0);
    const HCURSOR kh = LoadCursorW(kr.hInstance, kr.pszName);
    EXPECT_EQ(kh != nullptr, kr.fLoads);
    if (kr.fLoads)
      EXPECT_EQ(kh, LoadCursorW(kr.hInstance, kr.pszName));
    else
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  }
  EXPECT_NE(LoadCursorW(nullptr, IDC_ARROW), LoadCursorW(nullptr, IDC_WAIT));
}

TEST(UiCursorsTest, EachThreadKeepsItsOwnCurrentCursorFromNoneOn) {
  // A fresh thread starts with no cursor, whatever the test runner's own thread has set.
  std::thread([] {
    const HCURSOR khArrow = LoadCursorW(nullptr, IDC_ARROW);
    const HCURSOR khWait = LoadCursorW(nullptr, IDC_WAIT);
    EXPECT_EQ(GetCursor(), nullptr);
    EXPECT_EQ(SetCursor(khArrow), nullptr);
    EXPECT_EQ(SetCursor(khWait), khArrow);
    EXPECT_EQ(GetCursor(), khWait);
    // Another thread sees none of it.
    std::thread([] { EXPECT_EQ(GetCursor(), nullptr); }).join();
    // A handle that is no cursor is refused and changes nothing.
    SetLastError(0);
    // Null means refusal here and not "no cursor before", since khWait is current; the last error
    // tells the two apart.
    EXPECT_EQ(SetCursor(reinterpret_cast<HCURSOR>(0x1234)), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_CURSOR_HANDLE));
    EXPECT_EQ(GetCursor(), khWait);
    // Null is a valid argument and takes the cursor away.
    EXPECT_EQ(SetCursor(nullptr), khWait);
    EXPECT_EQ(GetCursor(), nullptr);
  }).join();
}
