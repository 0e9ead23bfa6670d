// The account's lock on learning a thing, between the processes of the
// account: a forked child stands in for another job.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "CXString.h"
#include "LearningLock.h"
#include "PlatformRoot.h"
#include "ScratchFolder.h"

namespace {

class LearningLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_strSavedRoot = plat::PlatformRoot::Get();
    std::string strNameTemplate = ordantest::TempTemplate("learning-lock-XXXXXX");
    char* sz = strNameTemplate.data();
    ASSERT_NE(mkdtemp(sz), nullptr);
    m_strRoot = sz;
    plat::PlatformRoot::Set(m_strRoot);
  }
  void TearDown() override {
    plat::PlatformRoot::Set(m_strSavedRoot);
    std::error_code ec;
    std::filesystem::remove_all(m_strRoot, ec);
  }

  // A child that takes the lock of the printer's value, says so on its
  // pipe, and lets go once the parent writes to it (or when killed). Its
  // process id and the parent's end of the pipe.
  static pid_t ChildHolding(int& rfdToChild) {
    int afdUp[2], afdDown[2];
    if (pipe(afdUp) != 0 || pipe(afdDown) != 0) return -1;
    const pid_t kPid = fork();
    if (kPid == 0) {
      close(afdUp[0]);
      close(afdDown[1]);
      LearningLock oLock;
      const char kch = oLock.Take({CXString(u"Printer"), CXString(u"port"), CXString(u"Value")}) ? 'y' : 'n';
      [[maybe_unused]] ssize_t kcb = write(afdUp[1], &kch, 1);
      char ch = 0;
      kcb = read(afdDown[0], &ch, 1);
      oLock.Release();
      _exit(0);
    }
    close(afdUp[1]);
    close(afdDown[0]);
    char ch = 0;
    const bool kfHeld = read(afdUp[0], &ch, 1) == 1 && ch == 'y';
    close(afdUp[0]);
    rfdToChild = afdDown[1];
    if (!kfHeld) {
      close(afdDown[1]);
      waitpid(kPid, nullptr, 0);
      return -1;
    }
    return kPid;
  }

  std::string m_strSavedRoot, m_strRoot;
};

// Another job of the account waits for the holder a bounded while, or
// until it is asked to stop, and has the lock once the holder lets go of it
// or dies without letting go.
TEST_F(LearningLockTest, AnotherProcessWaitsBoundedAndTakesItOnceTheHolderLetsGoOrDies) {
  for (const bool kfKilled : {false, true}) {
    SCOPED_TRACE(kfKilled ? "the holder is killed" : "the holder lets go");
    int fdToChild = -1;
    const pid_t kPid = ChildHolding(fdToChild);
    ASSERT_GT(kPid, 0) << "the child did not take the lock";
    const std::initializer_list<CXString> kilNames = {CXString(u"Printer"), CXString(u"port"), CXString(u"Value")};
    LearningLock oLock;
    EXPECT_FALSE(oLock.Take(kilNames, 50));
    EXPECT_FALSE(oLock.Take(kilNames, LearningLock::kiWaitMs, [] { return true; }));
    EXPECT_FALSE(oLock.IsHeld());
    // Another value of the same printer is not held.
    LearningLock oOther;
    EXPECT_TRUE(oOther.Take({CXString(u"Printer"), CXString(u"port"), CXString(u"Other")}, 0));
    if (kfKilled) {
      kill(kPid, SIGKILL);
    } else {
      [[maybe_unused]] const ssize_t kcb = write(fdToChild, "x", 1);
    }
    int iStatus = 0;
    ASSERT_EQ(waitpid(kPid, &iStatus, 0), kPid);
    close(fdToChild);
    EXPECT_TRUE(oLock.Take(kilNames));
    EXPECT_TRUE(oLock.IsHeld());
  }
}

// Within a process the record lock would be had again by anyone: a second
// object of the same thing is refused at once (it goes on as before, not
// waiting for what its own process may have to do), and has it once the
// first lets go.
TEST_F(LearningLockTest, AnotherObjectOfTheProcessIsRefusedTheThingItsProcessHolds) {
  const std::initializer_list<CXString> kilNames = {CXString(u"Printer"), CXString(u"port"), CXString(u"Value")};
  LearningLock oFirst, oSecond;
  ASSERT_TRUE(oFirst.Take(kilNames));
  EXPECT_FALSE(oFirst.Take(kilNames)) << "an object holds one thing at a time";
  EXPECT_FALSE(oSecond.Take(kilNames));
  oFirst.Release();
  oFirst.Release();
  EXPECT_TRUE(oSecond.Take(kilNames));
  // The writer of what was learned lets go for the object that took it:
  // another process has it at once, and the object's own letting go is
  // then nothing.
  LearningLock::LetGo(kilNames);
  EXPECT_FALSE(oSecond.IsHeld());
  int fdToChild = -1;
  const pid_t kPid = ChildHolding(fdToChild);
  EXPECT_GT(kPid, 0) << "another process did not take the lock let go of";
  if (kPid > 0) {
    [[maybe_unused]] const ssize_t kcb = write(fdToChild, "x", 1);
    waitpid(kPid, nullptr, 0);
    close(fdToChild);
  }
  LearningLock::LetGo(kilNames);
  oSecond.Release();
  EXPECT_TRUE(oFirst.Take(kilNames));
}

}  // namespace
