// Context-help requests are recorded as the help viewer would receive them.
#include <gtest/gtest.h>

#include "UiHelp.h"

namespace {

TEST(UiHelpTest, RequestsAreRecordedByCommand) {
  // Taking the requests also empties the record, so nothing left by an earlier test can shift the
  // indexes checked below.
  plat::TakeContextHelpRequests();
  HWND hwnd = reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x1234));
  // Ids and contexts alternate, and a zero id ends the list: 1001 and 1005 both map to context 2,
  // while the pair 7, 7 stands after the terminator and must not turn up in the record.
  const DWORD kadwPairs[] = {1001, 2, 1005, 2, 0, 0, 7, 7};
  EXPECT_TRUE(WinHelpW(hwnd, u"C:\\Help\\driver.hlp", HELP_CONTEXTPOPUP, 2));
  EXPECT_TRUE(WinHelpW(hwnd, u"C:\\Help\\driver.hlp", HELP_WM_HELP, reinterpret_cast<ULONG_PTR>(kadwPairs)));
  EXPECT_TRUE(WinHelpW(hwnd, u"C:\\Help\\driver.hlp", HELP_CONTEXTMENU, 0));
  const std::vector<plat::ContextHelpRequest> v = plat::TakeContextHelpRequests();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].hwnd, hwnd);
  EXPECT_EQ(v[0].strHelpFile, u"C:\\Help\\driver.hlp");
  EXPECT_EQ(v[0].uCommand, UINT(HELP_CONTEXTPOPUP));
  EXPECT_EQ(v[0].dwContext, 2u);
  EXPECT_EQ(v[1].uCommand, UINT(HELP_WM_HELP));
  EXPECT_EQ(v[1].vIdsAndContexts, (std::vector<DWORD>{1001, 2, 1005, 2}));  // up to the zero id
  EXPECT_TRUE(v[2].vIdsAndContexts.empty());
  EXPECT_TRUE(plat::TakeContextHelpRequests().empty());
}

TEST(UiHelpTest, NoHelpFileIsAFailureAndNotRecorded) {
  plat::TakeContextHelpRequests();
  EXPECT_FALSE(WinHelpW(nullptr, nullptr, HELP_CONTEXTPOPUP, 2));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  // An empty path is refused just like a null one, and the take below shows that neither call left
  // a request behind.
  EXPECT_FALSE(WinHelpW(nullptr, u"", HELP_CONTEXTPOPUP, 2));
  EXPECT_TRUE(plat::TakeContextHelpRequests().empty());
}

}  // namespace
