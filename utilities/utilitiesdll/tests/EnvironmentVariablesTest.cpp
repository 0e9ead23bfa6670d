#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

#include "CXString.h"
#include "EnvironmentVariableCache.h"
#include "Hash32.h"
#include "Identity.h"
#include "OrdanUtilities.h"
#include "PlatformHandles.h"
#include "PlatformProcess.h"
#include "TestText.h"

namespace {

using ordantest::Str;

using ordantest::Narrow;

std::u16string Resolve(const char16_t* psz) { return Str(OrdanUtilities::ResolveEnvironmentVariables(CXString(psz))); }

// Each test starts from a fresh cache and the variables it sets, and leaves
// neither behind.
class EnvironmentVariablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnvironmentVariableCache::Reset();
    Set(u"ORDANV_A", u"alpha");
    Set(u"ORDANV_B", u"beta");
    Set(u"ORDANV_P", u"pval");
    Set(u"ORDANV_EQ", u"x=y");
  }
  void TearDown() override {
    for (const auto& name : m_vNames) SetEnvironmentVariableW(name.c_str(), nullptr);
    EnvironmentVariableCache::Reset();
  }
  void Set(const std::u16string& name, const char16_t* pszValue) {
    ASSERT_TRUE(SetEnvironmentVariableW(name.c_str(), pszValue));
    m_vNames.push_back(name);
  }

  std::vector<std::u16string> m_vNames;
};

}  // namespace

TEST_F(EnvironmentVariablesTest, ReplacesKnownReferences) {
  struct Case {
    const char16_t* pszText;
    const char16_t* pszExpected;
  };
  const Case cases[] = {
      {u"%ORDANV_A%\\system32", u"alpha\\system32"},
      {u"%ordanv_a%", u"alpha"},
      {u"%ORDANV_A%-%ORDANV_B%", u"alpha-beta"},
      {u"x%ORDANV_A%y%ORDANV_B%z", u"xalphaybetaz"},
      {u"%ORDANV_A%%ORDANV_B%", u"alphabeta"},
      {u"%NOSUCH%x", u"%NOSUCH%x"},
      {u"%NOSUCH%ORDANV_P%", u"%NOSUCHpval"},
      {u"%ORDANV_EQ%", u"x"},  // a value keeps its part before "="
      {u"abc%", u"abc%"},
      {u"%", u"%"},
      {u"%%", u"%%"},
      {u"a", u"a"},
      {u"", u""},
      {u"no references", u"no references"},
      {u"100% %ORDANV_A%", u"100% alpha"},
      {u"%ORDANV_A", u"%ORDANV_A"},
      {u"%windir%\\system32", u"C:\\Windows\\system32"},  // a usual name the platform supplies
  };
  for (const auto& c : cases) EXPECT_EQ(Resolve(c.pszText), c.pszExpected) << Narrow(c.pszText);
}

TEST_F(EnvironmentVariablesTest, VariablesAreReadOncePerProcess) {
  EXPECT_EQ(Resolve(u"%ORDANV_A%"), u"alpha");
  Set(u"ORDANV_A", u"changed");
  Set(u"ORDANV_LATE", u"late");
  EXPECT_EQ(Resolve(u"%ORDANV_A%"), u"alpha");
  EXPECT_EQ(Resolve(u"%ORDANV_LATE%"), u"%ORDANV_LATE%");
  EnvironmentVariableCache::Reset();
  EXPECT_EQ(Resolve(u"%ORDANV_A%/%ORDANV_LATE%"), u"changed/late");
}

// Two names whose 32-bit hashes collide still have entries of their own.
TEST_F(EnvironmentVariablesTest, NamesWithTheSameHashKeepTheirOwnValues) {
  // Random names of eight letters; a birthday collision comes after about
  // 80,000 of them.
  std::unordered_map<DWORD, std::u16string> mapSeen;
  std::u16string sFirst, sSecond;
  unsigned long long ullState = 0x9E3779B97F4A7C15ULL;
  for (int i = 0; i < 3000000 && sSecond.empty(); ++i) {
    std::u16string sName = u"ORDANH";
    for (int k = 0; k < 8; ++k) {
      ullState = ullState * 6364136223846793005ULL + 1442695040888963407ULL;
      sName += static_cast<char16_t>(u'A' + (ullState >> 33) % 26);
    }
    const DWORD dwHash = Hash32::GetHash32(CXString((u"%" + sName + u"%").c_str()));
    const auto inserted = mapSeen.emplace(dwHash, sName);
    if (!inserted.second && inserted.first->second != sName) {
      sFirst = inserted.first->second;
      sSecond = sName;
    }
  }
  ASSERT_FALSE(sSecond.empty());
  ASSERT_EQ(Hash32::GetHash32(CXString((u"%" + sFirst + u"%").c_str())),
            Hash32::GetHash32(CXString((u"%" + sSecond + u"%").c_str())));
  Set(sFirst, u"first");
  Set(sSecond, u"second");
  EXPECT_EQ(Resolve((u"%" + sFirst + u"%").c_str()), u"first");
  EXPECT_EQ(Resolve((u"%" + sSecond + u"%").c_str()), u"second");
}

// A spooler acting for a client resolves with its own variables: a path it
// will read or write must not follow another user's environment.
TEST_F(EnvironmentVariablesTest, SpoolerUsesItsOwnEnvironment) {
  const plat::ProcessKind eKind = plat::GetProcessKind();
  const plat::Identity oProcess = plat::Identity::Process();
  WCHAR szSaved[2048];
  const DWORD cchSaved = GetEnvironmentVariableW(u"USERPROFILE", szSaved, 2048);
  const bool fHadProfile = cchSaved > 0 && cchSaved < 2048;
  SetEnvironmentVariableW(u"USERPROFILE", nullptr);
  plat::SetProcessKind(plat::ProcessKind::Spooler);
  plat::Identity::SetProcess(plat::Identity::LocalSystem());
  {
    plat::Identity::ThreadScope oClient(plat::Identity::Account(u"mallory", false));
    EXPECT_EQ(Resolve(u"%USERPROFILE%\\drop"), u"C:\\Windows\\System32\\config\\systemprofile\\drop");
    EXPECT_EQ(Resolve(u"%ORDANV_A%"), u"alpha");
  }
  plat::Identity::SetProcess(oProcess);
  plat::SetProcessKind(eKind);
  if (fHadProfile) SetEnvironmentVariableW(u"USERPROFILE", szSaved);
}
