// The scoped cursor over the window system's per-thread cursor: each test
// runs on a thread of its own, which starts without a cursor.
#include <gtest/gtest.h>

#include "MouseCursor.h"
#include "RecordedReports.h"
#include "UiCursors.h"

using recordedreports::CountReports;
using recordedreports::OnNewThread;

namespace {

constexpr char16_t kNoCursorMessage[] =
    u"No cursor exists right now. This class is NOT changing the cursor in that case.";

}  // namespace

class MouseCursorTest : public recordedreports::RecordingTest {};

TEST_F(MouseCursorTest, ShowsTheCursorWhileItLivesAndPutsBackTheOneItFound) {
  OnNewThread([] {
    const HCURSOR khArrow = LoadCursorW(nullptr, IDC_ARROW);
    const HCURSOR khWait = LoadCursorW(nullptr, IDC_WAIT);
    const HCURSOR khCross = LoadCursorW(nullptr, IDC_CROSS);
    SetCursor(khArrow);
    {
      const MouseCursor koWait(IDC_WAIT, nullptr);
      EXPECT_EQ(GetCursor(), khWait);
      {
        const MouseCursor koCross(IDC_CROSS, nullptr);
        EXPECT_EQ(GetCursor(), khCross);
      }
      EXPECT_EQ(GetCursor(), khWait);
    }
    EXPECT_EQ(GetCursor(), khArrow);
  });
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(MouseCursorTest, WithoutACursorShownNothingChangesAndOneMessageSaysSo) {
  OnNewThread([] {
    {
      const MouseCursor koWait(IDC_WAIT, nullptr);
      EXPECT_EQ(GetCursor(), nullptr);
    }
    EXPECT_EQ(GetCursor(), nullptr);
  });
  EXPECT_EQ(CountReports(kNoCursorMessage), 1u);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(MouseCursorTest, ACursorThatDoesNotLoadIsReportedAndTheCursorStays) {
  const struct {
    const char* pszCase;
    LPCWSTR pszName;
    HINSTANCE hInstance;
  } kaCases[] = {
      {"unknown id", MAKEINTRESOURCEW(7), nullptr},
      {"a module's cursor", IDC_WAIT, reinterpret_cast<HINSTANCE>(0x5300)},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    recordedreports::ClearReports();
    OnNewThread([&] {
      const HCURSOR khArrow = LoadCursorW(nullptr, IDC_ARROW);
      SetCursor(khArrow);
      {
        const MouseCursor ko(kr.pszName, kr.hInstance);
        EXPECT_EQ(GetCursor(), khArrow);
        // Whatever happens meanwhile, the cursor found is shown again.
        SetCursor(LoadCursorW(nullptr, IDC_IBEAM));
      }
      EXPECT_EQ(GetCursor(), khArrow);
    });
    EXPECT_EQ(CountReports(u"(0 != hNewCursor)"), 1u);
    EXPECT_EQ(CountReports(u"Failed to load a new cursor for lpszCursorName=0x"), 1u);
    EXPECT_EQ(CountReports(u"(0 != m_hOriginalCursor)"), 0u);
  }
}
