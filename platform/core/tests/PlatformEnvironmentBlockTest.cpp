#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlatformEnvironmentBlock.h"
#include "PlatformHandles.h"

namespace {

std::vector<std::u16string> Entries() {
  std::vector<std::u16string> vEntries;
  LPWSTR pszBlock = GetEnvironmentStringsW();
  EXPECT_NE(pszBlock, nullptr);
  for (LPCWSTR p = pszBlock; p != nullptr && *p != 0;) {
    vEntries.emplace_back(p);
    p += vEntries.back().size() + 1;
  }
  EXPECT_TRUE(FreeEnvironmentStringsW(pszBlock));
  return vEntries;
}

bool Has(const std::vector<std::u16string>& v, const std::u16string& s) {
  for (const auto& e : v)
    if (e == s) return true;
  return false;
}

}  // namespace

TEST(PlatformEnvironmentBlockTest, HoldsTheProcessVariablesAndTheUsualNames) {
  ASSERT_TRUE(SetEnvironmentVariableW(u"ORDAN_BLOCK_TEST", u"v\u00e9=1"));
  std::vector<std::u16string> vEntries = Entries();
  EXPECT_TRUE(Has(vEntries, u"ORDAN_BLOCK_TEST=v\u00e9=1"));
  // Supplied by the platform when the real environment lacks them.
  WCHAR szWindir[260];
  const DWORD cch = GetEnvironmentVariableW(u"windir", szWindir, 260);
  ASSERT_GT(cch, 0u);
  bool fWindir = false;
  for (const auto& e : vEntries) fWindir = fWindir || (e.size() > 7 && (e.compare(0, 7, u"windir=") == 0 || e.compare(0, 7, u"WINDIR=") == 0));
  EXPECT_TRUE(fWindir);
  ASSERT_TRUE(SetEnvironmentVariableW(u"ORDAN_BLOCK_TEST", nullptr));
  EXPECT_FALSE(Has(Entries(), u"ORDAN_BLOCK_TEST=v\u00e9=1"));
  WCHAR szForeign[2] = {0, 0};
  EXPECT_FALSE(FreeEnvironmentStringsW(szForeign));
  EXPECT_FALSE(FreeEnvironmentStringsW(nullptr));
}
