// A platform root's generation as a learning and a job hold it, each in a
// process of its own: a job waits while a learning holds the root and
// reads it once the learning lets go or ends, and a root made anew while a
// job waited is read in its new folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ProgramArgs.h"
#include "RootGeneration.h"

namespace fs = std::filesystem;

namespace {

class RootGenerationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string strTemplate = (fs::temp_directory_path() / "generation-XXXXXX").string();
    ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
    m_oFolder = strTemplate;
    m_oRoot = m_oFolder / "root";
    fs::create_directory(m_oRoot);
  }
  void TearDown() override {
    std::error_code ec;
    if (!m_oFolder.empty()) fs::remove_all(m_oFolder, ec);
  }

  // A child holding the root for writing until it reads a byte on its pipe
  // (or, without one, until it is killed); its id once it holds it.
  pid_t StartWriter(const fs::path& krRoot, int& rfdLetGo) {
    int afdHeld[2], afdLetGo[2];
    if (pipe(afdHeld) != 0 || pipe(afdLetGo) != 0) return -1;
    const pid_t kPid = fork();
    if (kPid == 0) {
      close(afdHeld[0]);
      close(afdLetGo[1]);
      progargs::RootGeneration oWriting;
      std::string strWhy;
      const char kc = oWriting.HoldForWriting(krRoot.string(), strWhy) ? 'h' : 'f';
      if (write(afdHeld[1], &kc, 1) != 1) _exit(2);
      char c = 0;
      const bool kfRead = read(afdLetGo[0], &c, 1) == 1;
      _exit(kfRead ? 0 : 1);
    }
    close(afdHeld[1]);
    close(afdLetGo[0]);
    char c = 0;
    const bool kfHeld = kPid > 0 && read(afdHeld[0], &c, 1) == 1 && c == 'h';
    close(afdHeld[0]);
    rfdLetGo = afdLetGo[1];
    return kfHeld ? kPid : -1;
  }

  fs::path m_oFolder, m_oRoot;
};

}  // namespace

TEST_F(RootGenerationTest, AJobWaitsWhileALearningHoldsTheRootAndReadsItOnceTheLearningLetsGoOrEnds) {
  for (const bool kfKilled : {false, true}) {
    SCOPED_TRACE(kfKilled ? "the learning killed" : "the learning lets go");
    int fdLetGo = -1;
    const pid_t kWriter = StartWriter(m_oRoot, fdLetGo);
    ASSERT_GT(kWriter, 0);
    progargs::RootGeneration oReading;
    std::string strWhy;
    EXPECT_FALSE(oReading.HoldForReading(m_oRoot.string(), 0, strWhy));
    EXPECT_NE(strWhy.find("are being learned anew by another program"), std::string::npos) << strWhy;
    EXPECT_FALSE(oReading.IsHeld());
    if (kfKilled) kill(kWriter, SIGKILL);
    else EXPECT_EQ(write(fdLetGo, "x", 1), 1);
    int iStatus = 0;
    ASSERT_EQ(waitpid(kWriter, &iStatus, 0), kWriter);
    close(fdLetGo);
    strWhy.clear();
    EXPECT_TRUE(oReading.HoldForReading(m_oRoot.string(), 30, strWhy)) << strWhy;
    EXPECT_TRUE(oReading.IsHeld());
    // Jobs read side by side.
    progargs::RootGeneration oSecond;
    EXPECT_TRUE(oSecond.HoldForReading(m_oRoot.string(), 0, strWhy)) << strWhy;
  }
}

TEST_F(RootGenerationTest, AJobThatWaitedWhileTheRootWasMadeAnewReadsTheNewFolder) {
  int fdOld = -1, fdNew = -1;
  const pid_t kOldWriter = StartWriter(m_oRoot, fdOld);
  ASSERT_GT(kOldWriter, 0);
  // The job starts while the old root is held.
  int afdResult[2];
  ASSERT_EQ(pipe(afdResult), 0);
  const pid_t kReader = fork();
  if (kReader == 0) {
    close(afdResult[0]);
    progargs::RootGeneration oReading;
    std::string strWhy;
    const bool kfHeld = oReading.HoldForReading(m_oRoot.string(), 60, strWhy);
    struct stat oHeld {};
    const bool kfNew = kfHeld && stat((m_oRoot / "made-anew").c_str(), &oHeld) == 0;
    const char kc = kfNew ? 'n' : kfHeld ? 'o' : 'f';
    _exit(write(afdResult[1], &kc, 1) == 1 ? 0 : 1);
  }
  close(afdResult[1]);
  // The new folder is held before it takes the name, as samplemodel makes
  // a root anew; the old one goes.
  const fs::path kMade = m_oFolder / "root.new";
  fs::create_directory(kMade);
  const pid_t kNewWriter = StartWriter(kMade, fdNew);
  ASSERT_GT(kNewWriter, 0);
  ASSERT_EQ(renameat2(AT_FDCWD, kMade.c_str(), AT_FDCWD, m_oRoot.c_str(), RENAME_EXCHANGE), 0);
  fs::remove_all(kMade);
  EXPECT_EQ(write(fdOld, "x", 1), 1);
  int iStatus = 0;
  ASSERT_EQ(waitpid(kOldWriter, &iStatus, 0), kOldWriter);
  // The new root whole, then let go: the job reads it.
  std::ofstream(m_oRoot / "made-anew").put('x');
  EXPECT_EQ(write(fdNew, "x", 1), 1);
  ASSERT_EQ(waitpid(kNewWriter, &iStatus, 0), kNewWriter);
  char c = 0;
  EXPECT_EQ(read(afdResult[0], &c, 1), 1);
  EXPECT_EQ(c, 'n') << "o: the job read the old root, f: it gave up";
  ASSERT_EQ(waitpid(kReader, &iStatus, 0), kReader);
  close(afdResult[0]);
  close(fdOld);
  close(fdNew);
}

TEST_F(RootGenerationTest, ARootThatIsNotThereIsHeldByNoOne) {
  progargs::RootGeneration oReading;
  std::string strWhy;
  EXPECT_TRUE(oReading.HoldForReading((m_oFolder / "none").string(), 0, strWhy)) << strWhy;
  EXPECT_FALSE(oReading.IsHeld());
  EXPECT_FALSE(fs::exists(m_oFolder / "none"));
  progargs::RootGeneration oWriting;
  EXPECT_FALSE(oWriting.HoldForWriting((m_oFolder / "none").string(), strWhy));
  EXPECT_NE(strWhy.find("cannot be opened"), std::string::npos) << strWhy;
}

// A learning that waits for a stopped reader says so once and lets the
// readers that come meanwhile read the root as it is; once the stopped one
// goes on and ends, the learning holds the root.
TEST_F(RootGenerationTest, ALearningWaitingForAStoppedJobLetsNewJobsReadAndSaysSo) {
  int afdHeld[2];
  ASSERT_EQ(pipe(afdHeld), 0);
  const pid_t kStopped = fork();
  if (kStopped == 0) {
    close(afdHeld[0]);
    progargs::RootGeneration oReading;
    std::string strWhy;
    const char kc = oReading.HoldForReading(m_oRoot.string(), 30, strWhy) ? 'h' : 'f';
    if (write(afdHeld[1], &kc, 1) != 1) _exit(2);
    raise(SIGSTOP);
    _exit(0);
  }
  close(afdHeld[1]);
  char c = 0;
  ASSERT_EQ(read(afdHeld[0], &c, 1), 1);
  ASSERT_EQ(c, 'h');
  close(afdHeld[0]);
  int iStatus = 0;
  ASSERT_EQ(waitpid(kStopped, &iStatus, WUNTRACED), kStopped);
  ASSERT_TRUE(WIFSTOPPED(iStatus));
  // The learning, in a process of its own, says when it waits.
  int afdSaid[2];
  ASSERT_EQ(pipe(afdSaid), 0);
  const pid_t kWriter = fork();
  if (kWriter == 0) {
    close(afdSaid[0]);
    static int s_fdSaid = -1;
    s_fdSaid = afdSaid[1];
    progargs::RootGeneration oWriting;
    std::string strWhy;
    const bool kfHeld = oWriting.HoldForWriting(m_oRoot.string(), strWhy, 120, [](const std::string& krstrLine) {
      if (write(s_fdSaid, krstrLine.data(), krstrLine.size()) != ssize_t(krstrLine.size()) || write(s_fdSaid, "\n", 1) != 1)
        _exit(3);
    });
    _exit(kfHeld ? 0 : 1);
  }
  close(afdSaid[1]);
  std::string strSaid;
  while (strSaid.find('\n') == std::string::npos && read(afdSaid[0], &c, 1) == 1) strSaid += c;
  EXPECT_NE(strSaid.find("is stopped (process " + std::to_string(kStopped) + ")"), std::string::npos) << strSaid;
  // A new job reads while the learning waits.
  {
    progargs::RootGeneration oReading;
    std::string strWhy;
    EXPECT_TRUE(oReading.HoldForReading(m_oRoot.string(), 30, strWhy)) << strWhy;
  }
  kill(kStopped, SIGCONT);
  ASSERT_EQ(waitpid(kStopped, &iStatus, 0), kStopped);
  ASSERT_EQ(waitpid(kWriter, &iStatus, 0), kWriter);
  EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0);
  close(afdSaid[0]);
}

// A learning in place that dies on the way (here at once, as a kill ends it)
// leaves the root's last whole learning beside it, which the next job's hold
// puts back before it reads: the job reads the root as it was.
TEST_F(RootGenerationTest, ALearningInPlaceThatDiesLeavesTheLastWholeOneToTheNextJob) {
  std::ofstream(m_oRoot / "printer") << "whole";
  const pid_t kLearning = fork();
  if (kLearning == 0) {
    progargs::RootGeneration oWriting;
    progargs::RootKept oKept;
    std::string strWhy;
    if (!oWriting.HoldForWriting(m_oRoot.string(), strWhy) || !oKept.Keep(m_oRoot.string(), strWhy)) _exit(1);
    std::ofstream(m_oRoot / "printer", std::ios::trunc) << "half";
    _exit(0);  // no end of its own: as a kill
  }
  int iStatus = 0;
  ASSERT_EQ(waitpid(kLearning, &iStatus, 0), kLearning);
  ASSERT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0);
  {
    progargs::RootGeneration oReading;
    std::string strWhy;
    ASSERT_TRUE(oReading.HoldForReading(m_oRoot.string(), 30, strWhy)) << strWhy;
    std::ifstream in(m_oRoot / "printer");
    std::string str;
    in >> str;
    EXPECT_EQ(str, "whole");
  }
  // Nothing stays beside the root.
  for (const fs::directory_entry& kr : fs::directory_iterator(m_oFolder))
    EXPECT_EQ(kr.path().filename(), "root") << kr.path();
  // A learning that fails puts the last whole one back itself; one that
  // ends whole keeps what it learned.
  for (const bool kfWhole : {false, true}) {
    progargs::RootGeneration oWriting;
    progargs::RootKept oKept;
    std::string strWhy;
    ASSERT_TRUE(oWriting.HoldForWriting(m_oRoot.string(), strWhy)) << strWhy;
    ASSERT_TRUE(oKept.Keep(m_oRoot.string(), strWhy)) << strWhy;
    std::ofstream(m_oRoot / "printer", std::ios::trunc) << "learned";
    if (kfWhole) oKept.Whole();
    else oKept.PutBack();
    std::ifstream in(m_oRoot / "printer");
    std::string str;
    in >> str;
    EXPECT_EQ(str, kfWhole ? "learned" : "whole");
  }
}

// A file of the root that changes while the root is kept (a process without
// a hold of it folding a store's log into the store) is not kept as it was
// before the change beside the others as they are after it: the copy is made
// again, and what is put back is the root as it stood.
TEST_F(RootGenerationTest, AFileThatChangesWhileTheRootIsKeptIsKeptAsItIsAfter) {
  std::ofstream(m_oRoot / "store") << "first";
  std::ofstream(m_oRoot / "store-log") << "first";
  static std::string s_strFirst, s_strRoot;
  static int s_cSteps = 0;
  s_strRoot = m_oRoot.string() + "/";
  s_strFirst.clear();
  s_cSteps = 0;
  progargs::SetStepHookForTesting([](const char* pszPath) {
    if (std::string(pszPath).rfind(s_strRoot, 0) != 0) return;
    if (++s_cSteps == 1) s_strFirst = pszPath;
    if (s_cSteps == 2) std::ofstream(s_strFirst, std::ios::trunc) << "changed on the way";
  });
  progargs::RootGeneration oWriting;
  progargs::RootKept oKept;
  std::string strWhy;
  ASSERT_TRUE(oWriting.HoldForWriting(m_oRoot.string(), strWhy)) << strWhy;
  const bool kfKept = oKept.Keep(m_oRoot.string(), strWhy);
  progargs::SetStepHookForTesting(nullptr);
  ASSERT_TRUE(kfKept) << strWhy;
  ASSERT_FALSE(s_strFirst.empty());
  for (const char* psz : {"store", "store-log"}) std::ofstream(m_oRoot / psz, std::ios::trunc) << "half";
  oKept.PutBack();
  std::ifstream in(s_strFirst);
  const std::string kstrKept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kstrKept, "changed on the way") << s_strFirst;
}
