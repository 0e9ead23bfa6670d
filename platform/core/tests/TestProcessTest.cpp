// The tests' helper that runs the running test again in a fresh process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "TestProcess.h"

namespace {

// The variable's value as it was, set again when the scope ends.
class SetForScope {
 public:
  SetForScope(const char* pszName, const char* pszValue) : m_strName(pszName) {
    if (const char* pszOld = std::getenv(pszName)) m_oldValue = pszOld;
    setenv(pszName, pszValue, 1);
  }
  ~SetForScope() {
    if (m_oldValue)
      setenv(m_strName.c_str(), m_oldValue->c_str(), 1);
    else
      unsetenv(m_strName.c_str());
  }
  SetForScope(const SetForScope&) = delete;
  SetForScope& operator=(const SetForScope&) = delete;

 private:
  std::string m_strName;
  std::optional<std::string> m_oldValue;
};

// The fresh process runs the test whichever of gtest's shards the parent
// runs in: the test is the only one its filter leaves, the first shard's,
// and a child of another shard ran nothing and ended with 0 for any body.
TEST(RunThisTestAnew, TheFreshProcessRunsTheTestInEveryShard) {
  constexpr const char* kszChild = "ORDAN_RUN_THIS_TEST_ANEW_CHILD";
  if (std::getenv(kszChild) != nullptr) _exit(7);
  for (const char* pszShard : {"0", "2"}) {
    SCOPED_TRACE(std::string("shard ") + pszShard + " of 3");
    const SetForScope koTotal("GTEST_TOTAL_SHARDS", "3"), koIndex("GTEST_SHARD_INDEX", pszShard);
    const int kiStatus = ordantest::RunThisTestAnew(kszChild);
    ASSERT_TRUE(kiStatus != -1 && WIFEXITED(kiStatus));
    EXPECT_EQ(WEXITSTATUS(kiStatus), 7) << "0: the fresh process ran no test";
  }
}

}  // namespace
