#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "FreshPlatformRoot.h"
#include "PeerProgram.h"
#include "TestProcess.h"

extern char** environ;

namespace {

// The program itself, started as its starters start it.
class MondeskProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("mondesk", u"monitoruser", false));
    m_strProgram = ordantest::TestProgramFolder() + "/mondesk.exe";
  }
  void TearDown() override { m_oRoot.Leave(); }
  int Run(const std::vector<std::string>& krvArguments) {
    std::vector<char*> vArgv{const_cast<char*>(m_strProgram.c_str())};
    for (const auto& krstr : krvArguments) vArgv.push_back(const_cast<char*>(krstr.c_str()));
    vArgv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, m_strProgram.c_str(), nullptr, nullptr, vArgv.data(), environ) != 0) return -2;
    int iStatus = 0;
    waitpid(pid, &iStatus, 0);
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
  }
  ordantest::FreshPlatformRoot m_oRoot;
  std::string m_strProgram;
};

// A blank line shows its message (on standard error, headless) and ends;
// an unknown printer ends without a window. Either is a start that failed.
// The program's pause before it opens the printer (five seconds) is cut
// short: what follows the pause is what these cases check.
class MondeskFailedStartTest : public MondeskProgramTest,
                               public ::testing::WithParamInterface<std::vector<std::string>> {
 protected:
  void SetUp() override {
    MondeskProgramTest::SetUp();
    setenv("ORDAN_TEST_MONDESK_START_DELAY_MS", "1", 1);
  }
  void TearDown() override {
    unsetenv("ORDAN_TEST_MONDESK_START_DELAY_MS");
    MondeskProgramTest::TearDown();
  }
};

TEST_P(MondeskFailedStartTest, ABlankLineOrAPrinterTheSpoolerDoesNotKnowEndsTheProgramWithOne) {
  const std::vector<std::string>& krv = GetParam();
  EXPECT_EQ(Run(krv), 1) << (krv.empty() ? std::string("(none)") : krv[0]);
}

INSTANTIATE_TEST_SUITE_P(Lines, MondeskFailedStartTest,
                         ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{" "},
                                           std::vector<std::string>{"No Such Printer", "/c", "", "10.0.0.9"}));

}  // namespace
