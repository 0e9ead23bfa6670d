// printjob's fonts: the faces a job measures its text with are the root's
// own, whatever the machine's font cache, the account's home or the memory
// the process is given. The built program runs as a user runs it, under a
// memory limit and as other accounts of the identity model.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "CoreDriverGdiPrinter.h"
#include "SanitizedBuild.h"
#include "ScratchFolder.h"
#include "TestProcess.h"

namespace printjobfonts {

namespace fs = std::filesystem;

const std::string g_strPrintJob = (ordantest::ThisProgram().parent_path() / "printjob").string();

std::string ReadFile(const fs::path& krPath) {
  std::ifstream in(krPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The files below a folder, by their path from it.
std::vector<std::string> FilesBelow(const fs::path& krFolder) {
  std::vector<std::string> v;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(krFolder, ec), end; !ec && it != end; it.increment(ec))
    if (!it->is_directory()) v.push_back(fs::relative(it->path(), krFolder).string());
  std::sort(v.begin(), v.end());
  return v;
}

// A run of the program: how it ended and what it said.
struct JobEnd {
  int iStatus = -1;   // the exit status, -1 when it did not exit
  int iSignal = 0;    // the signal that ended it
  std::string strErr;
};

// A job started through the shell, under a memory limit (0: none), with the
// environment's variables changed as krmapSet says ("" unsets one).
class Job {
 public:
  Job(const std::vector<std::string>& krvCommand, unsigned uMiB, const std::map<std::string, std::string>& krmapSet,
      const fs::path& krErrFile)
      : m_errFile(krErrFile) {
    std::vector<std::string> vEnvironment;
    for (char** ppsz = environ; *ppsz != nullptr; ++ppsz) {
      const std::string kstr(*ppsz);
      if (krmapSet.count(kstr.substr(0, kstr.find('='))) == 0) vEnvironment.push_back(kstr);
    }
    for (const auto& [krstrName, krstrValue] : krmapSet)
      if (!krstrValue.empty()) vEnvironment.push_back(krstrName + "=" + krstrValue);
    std::vector<std::string> vArgs{"/bin/sh", "-c",
                                   uMiB == 0 ? std::string("exec \"$@\"")
                                             : "ulimit -v " + std::to_string(uMiB * 1024) + " && exec \"$@\"",
                                   "sh"};
    vArgs.insert(vArgs.end(), krvCommand.begin(), krvCommand.end());
    std::vector<char*> vArgv, vEnvp;
    for (std::string& rstr : vArgs) vArgv.push_back(rstr.data());
    vArgv.push_back(nullptr);
    for (std::string& rstr : vEnvironment) vEnvp.push_back(rstr.data());
    vEnvp.push_back(nullptr);
    posix_spawn_file_actions_t oActions;
    posix_spawn_file_actions_init(&oActions);
    posix_spawn_file_actions_addopen(&oActions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&oActions, STDERR_FILENO, m_errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (posix_spawn(&m_pid, "/bin/sh", &oActions, nullptr, vArgv.data(), vEnvp.data()) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&oActions);
  }
  JobEnd Wait() {
    JobEnd o;
    int iStatus = 0;
    if (m_pid > 0 && waitpid(m_pid, &iStatus, 0) == m_pid) {
      if (WIFEXITED(iStatus)) o.iStatus = WEXITSTATUS(iStatus);
      if (WIFSIGNALED(iStatus)) o.iSignal = WTERMSIG(iStatus);
    }
    o.strErr = ReadFile(m_errFile);
    fs::remove(m_errFile);
    return o;
  }

 private:
  fs::path m_errFile;
  pid_t m_pid = -1;
};

// The lines of a text but the empty ones, and those of the port broker a job
// starts (it may say its own).
std::vector<std::string> SaidLines(const std::string& krstrText) {
  std::vector<std::string> v;
  std::istringstream in(krstrText);
  for (std::string str; std::getline(in, str);)
    if (!str.empty() && str.rfind("portkeepd: ", 0) != 0) v.push_back(str);
  return v;
}

// A job's PostScript without what differs from one run to the next.
std::string Drawing(const std::string& krstrJob) {
  std::string strKept;
  std::istringstream in(krstrJob);
  for (std::string strLine; std::getline(in, strLine);)
    if (strLine.find("Date") == std::string::npos && strLine.find("JOB") == std::string::npos) strKept += strLine + "\n";
  return strKept;
}

class PrintJobFontsTest : public coredrivergdi::PrinterFixture {
 protected:
  void SetUp() override {
    PrinterFixture::SetUp();
    AddPrinter(nullptr);
    ClosePrinter(m_hPrinter);
    m_hPrinter = nullptr;
    m_scratch = fs::path(m_strRoot) / "temp" / "fonts-scratch";
    m_laid = m_scratch / "machine-cache";
    fs::create_directories(m_laid);
    // As root, every job runs in a mount namespace of its own with an empty
    // folder laid over the machine's font cache: a job that wrote the cache
    // writes it there, and the machine's stays as it is.
    m_fLaid = geteuid() == 0 && std::system("/usr/bin/unshare --mount --propagation private /bin/true") == 0;
    // Lines longer than a row: where each breaks follows the face's widths.
    m_text = m_scratch / "text.txt";
    std::ofstream out(m_text, std::ios::binary);
    for (int i = 0; i < 6; ++i)
      out << "A line of the report that is wider than the page, number " << i
          << ", with words of every width: mmmm iiii WWWW llll, and more words to fill it well past its end\n";
  }
  // The job's command, its output in the scratch folder under the name.
  std::vector<std::string> Command(const std::string& krstrOutput) const {
    std::vector<std::string> v;
    if (m_fLaid)
      v = {"/usr/bin/unshare", "--mount", "--propagation", "private", "/bin/sh", "-c",
           "mount --bind \"$0\" /var/cache/fontconfig && exec \"$@\"", m_laid.string()};
    for (const std::string& krstr : {g_strPrintJob, std::string("--output"), (m_scratch / krstrOutput).string(),
                                     std::string("Test PS"), m_text.string()})
      v.push_back(krstr);
    return v;
  }
  std::string Output(const std::string& krstrOutput) const { return ReadFile(m_scratch / krstrOutput); }
  // The environment of another account of the identity model, its home the one given.
  std::map<std::string, std::string> Account(const std::string& krstrName, const fs::path& krHome) const {
    return {{"ORDAN_PLATFORM_ROOT", m_strRoot}, {"ORDAN_ACCOUNT", krstrName}, {"ORDAN_ADMINISTRATOR", "0"},
            {"HOME", krHome.string()},           {"XDG_CACHE_HOME", ""},       {"XDG_CONFIG_HOME", ""},
            {"FONTCONFIG_FILE", ""},             {"FONTCONFIG_PATH", ""},      {"LD_LIBRARY_PATH", ""}};
  }
  fs::path MemoFile() const { return fs::path(m_strRoot) / "gdi" / "font-matches"; }
  fs::path m_scratch, m_text, m_laid;
  bool m_fLaid = false;
};

// A whole job: what the printer's PostScript ends with.
bool IsWhole(const std::string& krstrJob) {
  return krstrJob.find("%!PS") != std::string::npos && krstrJob.find("%%EOF") != std::string::npos;
}

}  // namespace printjobfonts

using printjobfonts::PrintJobFontsTest;
namespace fs = std::filesystem;
using namespace printjobfonts;

// As root, with the machine's font cache emptied (an empty folder laid over
// it in a mount namespace of the job's own, where fontconfig would write a
// cache anew) and the fonts not yet matched under the root, jobs under
// memory limits and without write nothing there, nor in the home's cache:
// each prints whole or says memory in one line.
TEST_F(PrintJobFontsTest, AJobShortOfMemoryAsRootWritesNoFontCacheOfTheMachineNorOfTheHome) {
  if (!m_fLaid) GTEST_SKIP() << "laying a folder over the machine's font cache takes root and a mount namespace";
  if (ordantest::kfSanitizedBuild) GTEST_SKIP() << "a sanitizer's heap needs more address space than the limits leave";
  const fs::path kHome = m_scratch / "home";
  fs::create_directories(kHome);
  // The machine's own account, as the run's is.
  std::map<std::string, std::string> mapRoot = Account("", kHome);
  mapRoot.erase("ORDAN_ADMINISTRATOR");
  unsigned cWhole = 0, cSaid = 0;
  for (const unsigned kuMiB : {0u, 104u, 112u, 120u, 128u, 136u}) {
    SCOPED_TRACE(std::to_string(kuMiB) + " MiB");
    fs::remove(MemoFile());
    fs::remove(m_scratch / "root.prn");
    const JobEnd koRun = Job(Command("root.prn"), kuMiB, mapRoot, m_scratch / "run.err").Wait();
    EXPECT_EQ(0, koRun.iSignal) << koRun.strErr;
    if (koRun.iStatus == 0) {
      ++cWhole;
      EXPECT_TRUE(IsWhole(Output("root.prn")));
    } else {
      ++cSaid;
      const std::vector<std::string> kvLines = SaidLines(koRun.strErr);
      ASSERT_EQ(1u, kvLines.size()) << koRun.strErr;
      EXPECT_EQ(0u, kvLines[0].rfind("printjob: ", 0)) << kvLines[0];
      EXPECT_NE(std::string::npos, kvLines[0].find("not enough memory")) << kvLines[0];
    }
    EXPECT_EQ(std::vector<std::string>{}, FilesBelow(m_laid)) << "the machine's font cache was written";
    EXPECT_EQ(std::vector<std::string>{}, FilesBelow(kHome)) << "the home's font cache was written";
  }
  EXPECT_GT(cWhole, 0u);
}

// A second account's jobs, under every limit from 40 to 240 MiB, with the
// fonts matched by the first account's job and with no match kept: each
// prints whole, as the job without a limit does, or says memory in one line,
// never ends by a signal. What the limited jobs keep draws the next job as
// the first.
TEST_F(PrintJobFontsTest, ASecondAccountsJobUnderAnyMemoryLimitEndsWholeOrInOneLine) {
  if (ordantest::kfSanitizedBuild) GTEST_SKIP() << "a sanitizer's heap needs more address space than the limits leave";
  const fs::path kAlicesHome = m_scratch / "alice", kBobsHome = m_scratch / "bob";
  fs::create_directories(kAlicesHome);
  fs::create_directories(kBobsHome);
  const JobEnd koFirst = Job(Command("first.prn"), 0, Account("alice", kAlicesHome), m_scratch / "first.err").Wait();
  ASSERT_EQ(0, koFirst.iStatus) << koFirst.strErr;
  const std::string kstrDrawing = Drawing(Output("first.prn"));
  ASSERT_TRUE(IsWhole(Output("first.prn")));
  ASSERT_TRUE(fs::exists(MemoFile()));
  const std::string kstrMemo = ReadFile(MemoFile());
  // The matches hold for the second account, its home another: its job
  // keeps them as they are.
  const fs::file_time_type kMemoTime = fs::last_write_time(MemoFile());
  const JobEnd koSecond = Job(Command("second.prn"), 0, Account("bob", kBobsHome), m_scratch / "second.err").Wait();
  ASSERT_EQ(0, koSecond.iStatus) << koSecond.strErr;
  EXPECT_EQ(kstrDrawing, Drawing(Output("second.prn")));
  EXPECT_TRUE(kMemoTime == fs::last_write_time(MemoFile()) && kstrMemo == ReadFile(MemoFile()))
      << "the second account's job matched the fonts again";
  unsigned cSaid = 0;
  for (const bool kfMemo : {true, false}) {
    std::vector<unsigned> vLimits;
    for (unsigned uMiB = 40; uMiB <= 240; uMiB += 8) vLimits.push_back(uMiB);
    // Four at a time.
    for (size_t iFirst = 0; iFirst < vLimits.size(); iFirst += 4) {
      std::vector<std::pair<unsigned, Job>> vJobs;
      if (kfMemo) std::ofstream(MemoFile(), std::ios::binary) << kstrMemo;
      else fs::remove(MemoFile());
      for (size_t i = iFirst; i < std::min(vLimits.size(), iFirst + 4); ++i) {
        const std::string kstrName = "bob-" + std::to_string(vLimits[i]);
        vJobs.emplace_back(vLimits[i], Job(Command(kstrName + ".prn"), vLimits[i], Account("bob", kBobsHome),
                                          m_scratch / (kstrName + ".err")));
      }
      for (auto& [kuMiB, rJob] : vJobs) {
        SCOPED_TRACE(std::to_string(kuMiB) + " MiB" + (kfMemo ? ", the matches kept" : ", no match kept"));
        const JobEnd koRun = rJob.Wait();
        const std::string kstrOutput = "bob-" + std::to_string(kuMiB) + ".prn";
        EXPECT_EQ(0, koRun.iSignal) << koRun.strErr;
        if (koRun.iStatus == 0) {
          EXPECT_EQ(kstrDrawing, Drawing(Output(kstrOutput)));
        } else {
          ++cSaid;
          const std::vector<std::string> kvLines = SaidLines(koRun.strErr);
          ASSERT_EQ(1u, kvLines.size()) << koRun.strErr;
          // The program loader that could not map the program's libraries
          // never ran it (its line names the program).
          if (koRun.iStatus != 127 || kvLines[0].rfind(g_strPrintJob + ": error while loading shared libraries", 0) != 0) {
            EXPECT_EQ(0u, kvLines[0].rfind("printjob: ", 0)) << kvLines[0];
          }
        }
        fs::remove(m_scratch / kstrOutput);
      }
    }
  }
  EXPECT_GT(cSaid, 0u) << "no limit of the range made the job run out";
  EXPECT_EQ(std::vector<std::string>{}, FilesBelow(m_laid)) << "the machine's font cache was written";
  EXPECT_EQ(std::vector<std::string>{}, FilesBelow(kAlicesHome)) << "alice's font cache was written";
  EXPECT_EQ(std::vector<std::string>{}, FilesBelow(kBobsHome)) << "bob's font cache was written";
  fs::create_directories(m_scratch / "carol");
  const JobEnd koLast = Job(Command("last.prn"), 0, Account("carol", m_scratch / "carol"), m_scratch / "last.err").Wait();
  ASSERT_EQ(0, koLast.iStatus) << koLast.strErr;
  EXPECT_EQ(kstrDrawing, Drawing(Output("last.prn")));
}

// A plain user's fontconfig configuration, in the home every account of the
// machine shares, maps the face a job measures its text with to another:
// another account's job draws as it did without it.
TEST_F(PrintJobFontsTest, APlainUsersFontconfigConfigurationChangesNoOtherAccountsDrawing) {
  const fs::path kHome = m_scratch / "shared-home";
  fs::create_directories(kHome);
  const JobEnd koBefore = Job(Command("before.prn"), 0, Account("alice", kHome), m_scratch / "before.err").Wait();
  ASSERT_EQ(0, koBefore.iStatus) << koBefore.strErr;
  const std::string kstrDrawing = Drawing(Output("before.prn"));
  // Mallory's configuration, as fontconfig reads a user's.
  fs::create_directories(kHome / ".config" / "fontconfig");
  std::ofstream(kHome / ".config" / "fontconfig" / "fonts.conf")
      << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
         "<match target=\"pattern\"><test name=\"family\"><string>Liberation Mono</string></test>"
         "<edit name=\"family\" mode=\"assign\" binding=\"strong\"><string>DejaVu Serif</string></edit></match>\n"
         "</fontconfig>\n";
  fs::remove(MemoFile());
  const JobEnd koAfter = Job(Command("after.prn"), 0, Account("alice", kHome), m_scratch / "after.err").Wait();
  ASSERT_EQ(0, koAfter.iStatus) << koAfter.strErr;
  EXPECT_EQ(kstrDrawing, Drawing(Output("after.prn")));
  EXPECT_EQ(std::vector<std::string>{}, FilesBelow(m_laid)) << "the machine's font cache was written";
}
