// List-view column widths stored per user and printer, and read back as
// tokens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../testsupport/FreshPlatformRoot.h"
#include "../../../testsupport/RecordedReports.h"
#include "ListViewBase.h"
#include "TestWindowClass.h"
#include "UITableDataUtility.h"
#include "User.h"
#include "UiWindows.h"

namespace tabledatatest {

// Order and empty tokens are kept, so the result can be compared element by element with a list of
// plain strings.
std::vector<std::u16string> Texts(const std::vector<CXString>& kv) {
  std::vector<std::u16string> v;
  for (const CXString& kr : kv) v.push_back(ordantest::Str(kr));
  return v;
}

class UITableDataUtilityTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    recordedreports::RecordingTest::SetUp();
    // A failed ASSERT here returns from SetUp at once: the test body is skipped, but TearDown
    // still runs, with m_hwnd left null.
    ASSERT_TRUE(m_oRoot.Enter("panelkit-table-data", u"tester", false));
    ordantest::RegisterDefaultWindowClass(u"TableDataTestPage", nullptr);
    m_hwnd = CreateWindowExW(0, u"TableDataTestPage", u"", WS_POPUP, 0, 0, 600, 300, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    // The window goes before the platform root it was created under, the reverse of the order in
    // SetUp.
    DestroyWindow(m_hwnd);
    m_oRoot.Leave();
  }
  ordantest::FreshPlatformRoot m_oRoot;
  HWND m_hwnd = nullptr;
};

}  // namespace tabledatatest

using namespace tabledatatest;

// The cases share one name and key, so a save also has to replace what the case before it left.
// The third case, without a list view, must turn the stored "0" into an empty string rather than
// leave it standing.
TEST_F(UITableDataUtilityTest, WidthsAreStoredAsOneLineAndReadBackAsTokens) {
  const struct {
    std::vector<int> viWidths;  // empty: no list view
    bool fList;
    const char16_t* pszStored;
    std::vector<std::u16string> vLoaded;
  } kaCases[] = {
      {{120, 80, 200}, true, u"120 80 200", {u"120", u"80", u"200"}},
      {{0}, true, u"0", {u"0"}},
      {{}, false, u"", {}},
      {{}, true, u"", {}},
  };
  CXString csName(u"Feature1002");
  const CXString kcsKey(u"Office One");
  for (const auto& k : kaCases) {
    SCOPED_TRACE(ordantest::Narrow(std::u16string(k.pszStored)));
    // A new list for each case keeps the columns of the previous one out of the saved line.
    ListViewBase oList(m_hwnd, 700, nullptr, POINT{0, 0}, SIZE{500, 200}, true, 0, false);
    for (size_t i = 0; i < k.viWidths.size(); ++i)
      oList.insertColumn(static_cast<int>(i), k.viWidths[i], CXString(u"c"), 0);
    UITableDataUtility::SaveColumnData(csName, k.fList ? &oList : nullptr, kcsKey);
    User oUser(CXString(u"PrinterDriver"));
    EXPECT_EQ(ordantest::Str(oUser.GetUserDataStringFromRegistry(kcsKey, csName, CXString(u"<none>"), true)), k.pszStored);
    EXPECT_EQ(Texts(UITableDataUtility::LoadColumnData(csName, kcsKey)), k.vLoaded);
  }
  // Spaces the save never writes still split: two in a row give an empty token.
  User oUser(CXString(u"PrinterDriver"));
  // The value is written directly, past SaveColumnData, because no set of widths yields two spaces
  // in a row.
  oUser.StoreUserDataStringInRegistry(kcsKey, csName, false, CXString(u"100  50"), true);
  EXPECT_EQ(Texts(UITableDataUtility::LoadColumnData(csName, kcsKey)), (std::vector<std::u16string>{u"100", u"", u"50"}));
  // A name that was never saved under this key gives an empty list, the same answer as a stored
  // empty string.
  CXString csOther(u"FeatureInZevOze7");
  EXPECT_TRUE(UITableDataUtility::LoadColumnData(csOther, kcsKey).empty());
}

TEST_F(UITableDataUtilityTest, ARegistryFailureStoresNothingAndIsReported) {
  CXString csName(u"Feature1002");
  ListViewBase oList(m_hwnd, 700, nullptr, POINT{0, 0}, SIZE{500, 200}, true, 0, false);
  oList.insertColumn(0, 90, CXString(u"c"), 0);
  // A key name beyond the registry's limit.
  const CXString kcsKey(std::u16string(300, u'k').c_str());
  // Earlier reports are dropped so that the count of 1 below belongs to this save alone.
  recordedreports::ClearReports();
  // The per-user store contains the registry's failure and reports it; the
  // save returns normally either way.
  EXPECT_NO_THROW(UITableDataUtility::SaveColumnData(csName, &oList, kcsKey));
  EXPECT_EQ(recordedreports::CountReports(u"User::StoreUserDataStringInRegistry"), 1u);
  User oUser(CXString(u"PrinterDriver"));
  // Reading with the same overlong key falls back to the default, which shows that nothing was
  // stored.
  EXPECT_EQ(ordantest::Str(oUser.GetUserDataStringFromRegistry(kcsKey, csName, CXString(u"<none>"), true)), u"<none>");
}
