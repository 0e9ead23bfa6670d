// Every program of the suite, run as a new user would try it: --help prints
// the usage on standard output with 0, --version the suite's version, a
// wrong argument the usage on standard error with 2, and none of them makes
// a file named after an option.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <atomic>
#include <exception>
#include <new>
#include <set>
#include <stdexcept>
#include <thread>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "NetLinks.h"
#include "OwnerHold.h"
#include "PeerProgram.h"
#include "ProgramArgs.h"
#include "SanitizedBuild.h"
#include "TestDisks.h"
#include "TestLibraries.h"
#include "TestProcess.h"

namespace fs = std::filesystem;

namespace {

using Outcome = ordantest::ProgramOutcome;

class ProgramArgsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string strTemplate = (fs::temp_directory_path() / "progargs-XXXXXX").string();
    ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
    m_Folder = strTemplate;
    fs::create_directories(m_Folder / "cwd");
    fs::create_directories(m_Folder / "root");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(m_Folder, ec);
  }
  // The program from the build's program folder, in an empty working folder
  // of its own, under an empty platform root, no library path.
  Outcome Run(const std::string& krProgram, const std::vector<std::string>& krvArgs) {
    const fs::path kProgram = ordantest::ThisProgram().parent_path() / krProgram;
    const EnvironmentVariable koRoot("ORDAN_PLATFORM_ROOT", (m_Folder / "root").string());
    const EnvironmentVariable koLibraries("LD_LIBRARY_PATH", nullptr);
    return ordantest::RunProgramApart(kProgram.string(), krvArgs, m_Folder.string(), (m_Folder / "cwd").string());
  }
  // Sets (or, with null, removes) a variable for its life, then puts back what was there.
  class EnvironmentVariable {
   public:
    EnvironmentVariable(const char* pszName, const std::string& krstrValue) : m_pszName(pszName) {
      Save();
      setenv(pszName, krstrValue.c_str(), 1);
    }
    EnvironmentVariable(const char* pszName, std::nullptr_t) : m_pszName(pszName) {
      Save();
      unsetenv(pszName);
    }
    ~EnvironmentVariable() {
      if (m_fHad) setenv(m_pszName, m_strOld.c_str(), 1);
      else unsetenv(m_pszName);
    }

   private:
    void Save() {
      const char* kpsz = std::getenv(m_pszName);
      m_fHad = kpsz != nullptr;
      if (m_fHad) m_strOld = kpsz;
    }
    const char* m_pszName;
    bool m_fHad = false;
    std::string m_strOld;
  };
  fs::path m_Folder;
};

std::vector<std::string> Programs() {
  std::vector<std::string> v;
  std::istringstream in(ORDAN_PROGRAM_FILES);
  for (std::string str; std::getline(in, str, ',');) v.push_back(str);
  return v;
}

}  // namespace

TEST_F(ProgramArgsTest, EveryProgramAnswersHelpVersionAndWrongArguments) {
  const std::vector<std::string> kvPrograms = Programs();
  ASSERT_GE(kvPrograms.size(), 12u);
  const bool kfRootQuestionMark = fs::exists("/?");
  for (const std::string& krProgram : kvPrograms) {
    SCOPED_TRACE(krProgram);
    for (const char* kpszHelp : {"--help", "/?"}) {
      const Outcome koHelp = Run(krProgram, {kpszHelp});
      EXPECT_EQ(koHelp.iStatus, 0) << koHelp.strErr;
      EXPECT_EQ(koHelp.strOut.rfind(krProgram + ": ", 0), 0u) << koHelp.strOut;
      EXPECT_NE(koHelp.strOut.find("\nusage: " + krProgram + " "), std::string::npos) << koHelp.strOut;
      EXPECT_NE(koHelp.strOut.find("\nexample:\n  "), std::string::npos);
      EXPECT_EQ(koHelp.strErr, "");
    }
    const Outcome koVersion = Run(krProgram, {"--version"});
    EXPECT_EQ(koVersion.iStatus, 0);
    EXPECT_EQ(koVersion.strOut.rfind(krProgram + " (Ordan driver suite) " ORDAN_FILE_VERSION "\n", 0), 0u)
        << koVersion.strOut;
    const Outcome koWrong = Run(krProgram, {"--no-such-option"});
    EXPECT_EQ(koWrong.iStatus, 2);
    EXPECT_EQ(koWrong.strOut, "");
    EXPECT_NE(koWrong.strErr.find(krProgram + ": "), std::string::npos) << koWrong.strErr;
    EXPECT_NE(koWrong.strErr.find("\nusage: " + krProgram + " "), std::string::npos) << koWrong.strErr;
    // Nothing was made in the working folder or the root for any of them.
    EXPECT_TRUE(fs::is_empty(m_Folder / "cwd"));
  }
  EXPECT_EQ(fs::exists("/?"), kfRootQuestionMark);
}

// The windowed programs say why they cannot start, and end with an error.
TEST_F(ProgramArgsTest, TheWindowProgramsNameTheUnknownPrinterAndFail) {
  const Outcome koFax = Run("faxdesk.exe", {"-f", "book.pb", "-n", "Unknown"});
  EXPECT_EQ(koFax.iStatus, 1);
  EXPECT_EQ(koFax.strErr, "faxdesk.exe: the printer \"Unknown\" is not known (printjob --list names the printers)\n");
  const Outcome koFaxAlone = Run("faxdesk.exe", {});
  EXPECT_EQ(koFaxAlone.iStatus, 1);
  EXPECT_NE(koFaxAlone.strErr.find("headless"), std::string::npos) << koFaxAlone.strErr;
  const Outcome koMonitor = Run("mondesk.exe", {"Missing Printer", "/s"});
  EXPECT_EQ(koMonitor.iStatus, 1);
  EXPECT_EQ(koMonitor.strErr, "mondesk.exe: the printer \"Missing Printer\" is not known\n");
  const Outcome koBlank = Run("mondesk.exe", {});
  EXPECT_EQ(koBlank.iStatus, 1);
  EXPECT_NE(koBlank.strErr, "");
  EXPECT_EQ(koBlank.strErr, "mondesk.exe: no printer is named: mondesk.exe \"PRINTER\" (printjob --list names the printers)\n");
}

// A file or folder a program cannot use, or an empty name, is said on one
// line with what it is about, and the program fails before its work.
TEST_F(ProgramArgsTest, AWrongFileFolderOrNameIsSaidWithWhatItIsAboutAndFails) {
  const std::string kstrFile = (m_Folder / "a-file").string(), kstrFolder = (m_Folder / "a-folder").string(),
                    kstrMissing = (m_Folder / "missing").string(), kstrRoot = (m_Folder / "root").string(),
                    kstrNoRoot = (m_Folder / "no-root").string();
  std::ofstream(kstrFile) << "x";
  fs::create_directories(kstrFolder);
  // A name far longer than a line is quoted by its start and its length.
  const std::string kstrLong(3000, 'N'), kstrLongQuoted = "\"" + std::string(60, 'N') + "...\" (3000 characters)";
  struct Case {
    const char* pszProgram;
    std::vector<std::string> vArgs;
    int iStatus;
    std::string strFirstLine;
  } const kaCases[] = {
      {"mondesk.exe", {"", "/s"}, 1, "mondesk.exe: the printer's name is empty (printjob --list names the printers)"},
      {"mondesk.exe", {""}, 1, "mondesk.exe: the printer's name is empty (printjob --list names the printers)"},
      // Another page switch would open the status page unasked.
      {"mondesk.exe", {"P", "/x"}, 2, "mondesk.exe: unknown page switch /x (/s, /t, /a, /c or /r)"},
      {"mondesk.exe", {"P", "k", "d", "p", "w", "x"}, 2,
       "mondesk.exe: too many arguments: the printer, then at most a job key, document, port and window"},
      {"samplemodel", {kstrFile}, 1,
       "samplemodel: " + kstrFile + ": is a file, not a folder"},
      {"samplemodel", {"--office", "--office"}, 2, "samplemodel: one output folder at most, after --office"},
      {"uisheet", {kstrFile + "/pictures"}, 1,
       "uisheet: " + kstrFile + "/pictures: its folder " + kstrFile + " is a file, not a folder"},
      {"uisheet", {""}, 1, "uisheet: the output folder's name is empty"},
      {"mondesk.exe", {kstrLong, "/s"}, 1, "mondesk.exe: the printer " + kstrLongQuoted + " is not known"},
      {"faxdesk.exe", {"-n", kstrLong}, 1,
       "faxdesk.exe: the printer " + kstrLongQuoted + " is not known (printjob --list names the printers)"},
      // The relay would wait as a master for the others' events, then drop it.
      {"pulsesvc.exe", {"garbage"}, 2,
       "pulsesvc.exe: 'garbage' is no usage event: its first word is KIND|NAME:TYPE, as the driver passes it"},
      // The German sheets go with any ending but the Hebrew ones.
      {"uisheet", {kstrFolder + "/sheets", "--german", "--rtl"}, 2,
       "uisheet: an output folder, then at most one of --cancel, --refused-ok, --office and --rtl, and --german "
       "(not with --rtl)"},
      {"activitygif", {kstrMissing + "/spin.gif"}, 1,
       "activitygif: " + kstrMissing + "/spin.gif: its folder " + kstrMissing + " does not exist"},
      {"faxdeskpics", {kstrFile + "/buttons"}, 1,
       "faxdeskpics: " + kstrFile + "/buttons: its folder " + kstrFile + " is a file, not a folder"},
      // The driver starts it with N or R; anything else deleted the folder unasked.
      {"SelfDelete", {"C:\\Old", "Q", kstrRoot}, 2, "SelfDelete: the mode is N or R, not 'Q'"},
      {"SelfDelete", {"C:\\Old", "N", kstrRoot}, 1,
       "SelfDelete: C:\\Old (" + kstrRoot + "/drive_c/Old): no such folder, nothing deleted"},
      // A long root is quoted in part, as every long argument is.
      {"SelfDelete", {"C:\\Old", "N", kstrNoRoot}, 1,
       "SelfDelete: " + progargs::Quoted(kstrNoRoot, '"') + ": the platform root is no folder"},
      {"portkeepd", {"--frobnicate"}, 2, "portkeepd: unknown option --frobnicate"},
      {"portkeepd", {"--root", kstrRoot, "--parent", "abc"}, 2, "portkeepd: --parent takes a process id, not 'abc'"},
      {"portkeepd", {"--root", kstrNoRoot}, 1, "portkeepd: " + kstrNoRoot + ": the platform root is no folder"},
      {"officedevice", {kstrFolder}, 1, "officedevice: " + kstrFolder + ": is a folder, not a file"},
      // Before the device starts: it took the name for a new file in the working folder.
      {"officedevice", {""}, 1, "officedevice: the file's name is empty"},
      {"officedevice", {kstrMissing + "/peers"}, 1,
       "officedevice: " + kstrMissing + "/peers: its folder " + kstrMissing + " does not exist"},
      // A file where the folder should be is no missing folder.
      {"officedevice", {kstrFile + "/peers"}, 1,
       "officedevice: " + kstrFile + "/peers: its folder " + kstrFile + " is a file, not a folder"},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(std::string(k.pszProgram) + " " + k.vArgs[0].substr(0, 80));
    const Outcome koRun = Run(k.pszProgram, k.vArgs);
    EXPECT_EQ(koRun.iStatus, k.iStatus);
    EXPECT_EQ(koRun.strOut, "");
    EXPECT_EQ(koRun.strErr.substr(0, koRun.strErr.find('\n')), k.strFirstLine) << koRun.strErr;
    EXPECT_TRUE(fs::is_empty(m_Folder / "cwd"));
    EXPECT_TRUE(fs::is_empty(kstrFolder));
  }
}

// The simulated device's peers file on a full device: the device says so
// and ends, and the device node stays what it is (not replaced by a file).
TEST_F(ProgramArgsTest, APeersFileOnAFullDeviceIsSaidAndTheDeviceStays) {
  const std::string kstrDevice = (m_Folder / "full").string();
  if (mknod(kstrDevice.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) GTEST_SKIP() << "no device can be made here";
  const Outcome koRun = Run("officedevice", {kstrDevice});
  EXPECT_EQ(koRun.iStatus, 1);
  EXPECT_EQ(koRun.strErr, "officedevice: " + kstrDevice + ": cannot be written (No space left on device)\n");
  EXPECT_TRUE(fs::is_character_file(kstrDevice));
  EXPECT_FALSE(fs::exists(kstrDevice + ".part"));
}

namespace {

// What a pipe holds until its last writer closes it; the read end is
// closed then.
std::string ReadToItsEnd(int fd) {
  std::string str;
  char ach[512];
  for (ssize_t n; (n = read(fd, ach, sizeof ach)) > 0;) str.append(ach, size_t(n));
  close(fd);
  return str;
}

}  // namespace

// A failed step on a folder whose disk is full says so; on one with room,
// nothing is added. The full file system is a child's own.
TEST(ProgramArgsUnitTest, AFullDiskIsNotedForItsFolderOnly) {
  std::string strFolder = (std::filesystem::temp_directory_path() / "progargs-disk-XXXXXX").string();
  ASSERT_NE(nullptr, mkdtemp(strFolder.data()));
  EXPECT_EQ("", progargs::FullDiskNote(strFolder));
  EXPECT_EQ("", progargs::FullDiskNote(strFolder + "/missing"));
  int pipefd[2];
  ASSERT_EQ(0, pipe(pipefd));
  const pid_t kChild = fork();
  if (kChild == 0) {
    close(pipefd[0]);
    ordantest::TestDisk oFull = ordantest::TestDisk::Small(strFolder, 64 * 1024);
    if (!oFull.Made()) _exit(10);
    std::ofstream(strFolder + "/filler", std::ios::binary) << std::string(64 * 1024, 'f');
    const std::string kstrNote = progargs::FullDiskNote(strFolder);
    oFull.Remove();
    _exit(write(pipefd[1], kstrNote.data(), kstrNote.size()) == ssize_t(kstrNote.size()) ? 0 : 2);
  }
  close(pipefd[1]);
  const std::string strNote = ReadToItsEnd(pipefd[0]);
  int iStatus = 0;
  ASSERT_EQ(kChild, waitpid(kChild, &iStatus, 0));
  std::filesystem::remove_all(strFolder);
  ASSERT_TRUE(WIFEXITED(iStatus));
  ASSERT_NE(10, WEXITSTATUS(iStatus)) << "no small disk could be made";
  EXPECT_EQ(" (the disk of " + strFolder + " is full: No space left on device)", strNote);
}

TEST(ProgramArgsUnitTest, OptionsAreTheDashWordsAndTheHelpQuestion) {
  for (const char* kpsz : {"-x", "--help", "-", "/?", "file", "-5", "a-b", ""}) {
    SCOPED_TRACE(kpsz);
    const std::string kstr = kpsz;
    EXPECT_EQ(progargs::IsOption(kstr), kstr == "-x" || kstr == "--help" || kstr == "/?" || kstr == "-5");
  }
  char szProgram[] = "p", szKnown[] = "--cancel", szOther[] = "--other", szEnd[] = "--", szAfter[] = "--late";
  char* aArgv[] = {szProgram, szKnown, szOther, szEnd, szAfter};
  EXPECT_EQ(progargs::UnknownOption(5, aArgv, "--cancel"), "--other");
  EXPECT_EQ(progargs::UnknownOption(2, aArgv, "--cancel"), "");
  char* aArgvEnd[] = {szProgram, szEnd, szAfter};
  EXPECT_EQ(progargs::UnknownOption(3, aArgvEnd, ""), "");
}

// A long text is quoted by its first characters (not bytes) and its length,
// a control character as its code.
TEST(ProgramArgsUnitTest, ALongTextIsQuotedByItsStartAndLength) {
  const std::string kstr60(60, 'a'), kstrUmlauts = [] {
    std::string str;
    for (int i = 0; i < 61; ++i) str += "\xC3\xBC";
    return str;
  }();
  struct Case {
    std::string strText;
    std::string strQuoted;
  } const kaCases[] = {
      {"", "\"\""},
      {"Office", "\"Office\""},
      {kstr60, "\"" + kstr60 + "\""},
      {kstr60 + "b", "\"" + kstr60 + "...\" (61 characters)"},
      {kstrUmlauts, "\"" + kstrUmlauts.substr(0, 120) + "...\" (61 characters)"},
      // A control character neither ends the line nor reaches the terminal.
      {"a\nb\x1B[2J\x7F\t", "\"a\\x0Ab\\x1B[2J\\x7F\\x09\""},
  };
  for (const Case& k : kaCases) EXPECT_EQ(progargs::Quoted(k.strText, '"'), k.strQuoted) << k.strText.size();
}

// The part that a file is written to first is a new file of its own: a link
// or a file already bearing a part's name beside it is neither written
// through nor removed, and no part stays behind.
TEST(ProgramArgsUnitTest, AFileIsWrittenThroughAPartOfItsOwn) {
  std::string strTemplate = (fs::temp_directory_path() / "progargs-part-XXXXXX").string();
  ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
  const std::string kstrFile = strTemplate + "/saved.bin";
  const std::string kstrElsewhere = strTemplate + "/elsewhere";
  std::ofstream(kstrElsewhere) << "kept";
  std::vector<std::string> vLaid = {kstrFile + ".part"};
  for (int i = 0; i < 3; ++i) vLaid.push_back(kstrFile + ".part-" + std::to_string(getpid()) + "-" + std::to_string(i));
  for (const std::string& krstr : vLaid) fs::create_symlink(kstrElsewhere, krstr);
  std::string strWhy;
  EXPECT_TRUE(progargs::WriteWholeFile(kstrFile, "new", strWhy)) << strWhy;
  const auto kText = [](const std::string& krstr) {
    std::ifstream in(krstr);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(kText(kstrFile), "new");
  EXPECT_EQ(kText(kstrElsewhere), "kept");
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(kstrFile)));
  EXPECT_EQ(std::distance(fs::directory_iterator(strTemplate), fs::directory_iterator()),
            static_cast<std::ptrdiff_t>(vLaid.size() + 2));
  for (const std::string& krstr : vLaid) EXPECT_TRUE(fs::is_symlink(krstr)) << krstr;
  std::error_code ec;
  fs::remove_all(strTemplate, ec);
}

// A file of any name its folder takes is written, a name of the longest
// length too, and in every script: its part's name is never the one too
// long. A name longer than the folder takes is said, and nothing is made.
TEST(ProgramArgsUnitTest, AFileOfAnyNameItsFolderTakesIsWritten) {
  std::string strTemplate = (fs::temp_directory_path() / "progargs-names-XXXXXX").string();
  ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
  const std::string kstrFolder = strTemplate + "/";
  const std::string kaNames[] = {
      std::string(255, 'a'),
      std::string(250, 'b'),
      // 84 three-byte characters and a dot: 253 bytes.
      [] { std::string str; for (int i = 0; i < 84; ++i) str += "\xE9\x9B\xBB"; return str + "."; }(),
      "Gr\xC3\xB6\xC3\x9F" "e.reg", "\xF0\x9F\x93\x9E.reg", "with space .reg", "CON", "nul", "trailing.",
      "not-utf8-\xE9.reg",
  };
  for (const std::string& krName : kaNames) {
    SCOPED_TRACE(krName.substr(0, 20) + " " + std::to_string(krName.size()));
    std::string strWhy;
    EXPECT_TRUE(progargs::WriteWholeFile(kstrFolder + krName, "new", strWhy)) << strWhy;
    std::ifstream in(kstrFolder + krName);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
  }
  std::string strWhy;
  EXPECT_FALSE(progargs::WriteWholeFile(kstrFolder + std::string(256, 'c'), "new", strWhy));
  EXPECT_EQ(strWhy, kstrFolder + std::string(256, 'c') + ": cannot be written (File name too long)");
  EXPECT_EQ(std::distance(fs::directory_iterator(strTemplate), fs::directory_iterator()),
            static_cast<std::ptrdiff_t>(std::size(kaNames)));
  std::error_code ec;
  fs::remove_all(strTemplate, ec);
}

// An output folder is the folder its name reaches, made where it is
// missing: through a link (one that leads nowhere names the folder to
// make), in any script its system takes. A file in the way is said as one.
TEST(ProgramArgsUnitTest, AnOutputFolderIsMadeWhereItsNameLeads) {
  std::string strTemplate = (fs::temp_directory_path() / "progargs-folders-XXXXXX").string();
  ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
  const std::string kstrRoot = strTemplate;
  fs::create_directories(kstrRoot + "/real/deep");
  std::ofstream(kstrRoot + "/a-file") << "x";
  fs::create_symlink("real/deep", kstrRoot + "/link");
  fs::create_symlink("real/new/pictures", kstrRoot + "/dangling");
  fs::create_symlink("a-file", kstrRoot + "/file-link");
  struct Case {
    std::string strFolder;  // below the root
    std::string strMade;    // the folder then there, or empty when refused
    std::string strWhy;     // after the name as given
  } const kaCases[] = {
      {"link", "real/deep", ""},
      {"link/../made", "real/made", ""},
      {"dangling", "real/new/pictures", ""},
      {"./real/./sub/..", "real", ""},
      {"with space ", "with space ", ""},
      {"Gr\xC3\xB6\xC3\x9F" "e \xE9\x9B\xBB \xF0\x9F\x93\x9E", "Gr\xC3\xB6\xC3\x9F" "e \xE9\x9B\xBB \xF0\x9F\x93\x9E", ""},
      {"not-utf8-\xE9", "not-utf8-\xE9", ""},
      {"CON", "CON", ""},
      {"trailing.", "trailing.", ""},
      {std::string(255, 'f'), std::string(255, 'f'), ""},
      {std::string(256, 'f'), "", ": the output folder cannot be made (File name too long)"},
      {"a-file", "", ": is a file, not a folder"},
      {"file-link", "", ": is a file, not a folder"},
      {"a-file/pictures", "", ": its folder " + kstrRoot + "/a-file is a file, not a folder"},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.strFolder.substr(0, 40));
    const std::string kstrGiven = kstrRoot + "/" + k.strFolder;
    std::string strWhy;
    EXPECT_EQ(k.strMade.empty(), !progargs::MakeOutputFolder(kstrGiven, strWhy));
    if (k.strMade.empty()) {
      EXPECT_EQ(strWhy, kstrGiven + k.strWhy);
    } else {
      EXPECT_TRUE(fs::is_directory(kstrRoot + "/" + k.strMade));
    }
  }
  EXPECT_TRUE(fs::is_symlink(kstrRoot + "/dangling"));
  EXPECT_TRUE(fs::is_regular_file(kstrRoot + "/a-file"));
  std::error_code ec;
  fs::remove_all(strTemplate, ec);
}

// A file that cannot be written whole (the disk fills: here the file size
// limit) keeps what it held, leaves no part behind, and the reason is said.
TEST(ProgramArgsUnitTest, AFileThatCannotBeWrittenWholeKeepsWhatItHeld) {
  std::string strTemplate = (fs::temp_directory_path() / "progargs-write-XXXXXX").string();
  ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
  const std::string kstrFile = strTemplate + "/saved.bin";
  std::ofstream(kstrFile) << "old";
  fs::permissions(kstrFile, fs::perms::owner_read | fs::perms::owner_write);
  std::string strWhy;
  EXPECT_TRUE(progargs::WriteWholeFile(kstrFile, "new", strWhy)) << strWhy;
  EXPECT_EQ(fs::status(kstrFile).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  {
    std::ifstream in(kstrFile);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
  }
  rlimit oOld{};
  ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &oOld));
  const auto kpfnOld = signal(SIGXFSZ, SIG_IGN);
  rlimit oSmall = oOld;
  oSmall.rlim_cur = 1000;
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &oSmall));
  const bool kfWritten = progargs::WriteWholeFile(kstrFile, std::string(5000, 'x'), strWhy);
  setrlimit(RLIMIT_FSIZE, &oOld);
  signal(SIGXFSZ, kpfnOld);
  EXPECT_FALSE(kfWritten);
  EXPECT_EQ(strWhy, kstrFile + ": cannot be written (File too large)");
  std::ifstream in(kstrFile);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
  EXPECT_FALSE(fs::exists(kstrFile + ".part"));
  EXPECT_EQ(std::distance(fs::directory_iterator(strTemplate), fs::directory_iterator()), 1);
  // A device is written through, never replaced by a file.
  EXPECT_FALSE(progargs::WriteWholeFile("/dev/full", "x", strWhy));
  EXPECT_EQ(strWhy, "/dev/full: cannot be written (No space left on device)");
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  std::error_code ec;
  fs::remove_all(strTemplate, ec);
}

// SIGINT and SIGTERM end a program as a terminal program ends: its part
// files go (one no longer written stays), its children are sent SIGTERM, its
// own step runs, one line says it was interrupted, and it ends by the signal.
TEST(ProgramArgsUnitTest, AnInterruptedProgramRemovesItsPartsEndsItsChildrenAndSaysSo) {
  std::string strTemplate = (fs::temp_directory_path() / "progargs-interrupt-XXXXXX").string();
  ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
  const std::string kstrPart = strTemplate + "/job.prn.part-1-0", kstrKept = strTemplate + "/kept.prn";
  const std::string kstrThen = strTemplate + "/then";
  for (const int kiSignal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(kiSignal);
    std::ofstream(kstrPart) << "part";
    std::ofstream(kstrKept) << "kept";
    int afdErr[2], afdChild[2];
    ASSERT_EQ(0, pipe(afdErr));
    ASSERT_EQ(0, pipe(afdChild));
    const pid_t kProgram = fork();
    if (kProgram == 0) {
      // A group of its own, which a test past its bound ends whole.
      setpgid(0, 0);
      close(afdErr[0]);
      close(afdChild[0]);
      dup2(afdErr[1], STDERR_FILENO);
      static std::string s_strThen;
      s_strThen = kstrThen;
      progargs::EndOnInterruption("progtest", [] { std::ofstream(s_strThen) << "then"; });
      // The child holds the pipe's write end until it ends. It stands for
      // a program started anew, whose signals take their defaults: the
      // handler forked with it would run late or never where the runtime
      // defers a handler to a thread the fork did not copy (ThreadSanitizer).
      const pid_t kChild = fork();
      if (kChild == 0) {
        signal(SIGTERM, SIG_DFL);
        signal(SIGINT, SIG_IGN);
        for (;;) pause();
      }
      close(afdChild[1]);
      progargs::AddInterruptionChild(kChild);
      progargs::AddInterruptionPart(kstrPart.c_str());
      progargs::AddInterruptionPart(kstrKept.c_str());
      progargs::RemoveInterruptionPart(kstrKept.c_str());
      raise(kiSignal);
      _exit(0);
    }
    ASSERT_NE(kProgram, -1);
    close(afdErr[1]);
    close(afdChild[1]);
    // Each wait is bounded: a program or child that does not end fails the
    // test, and its group is ended, where the test would wait for good.
    const auto kEndsWithin = [kProgram](int fd) {
      pollfd o{fd, POLLIN, 0};
      if (poll(&o, 1, 20000) == 1) return true;
      kill(-kProgram, SIGKILL);
      return false;
    };
    std::string strErr;
    char ach[256];
    for (ssize_t n; kEndsWithin(afdErr[0]) && (n = read(afdErr[0], ach, sizeof ach)) > 0;) strErr.append(ach, size_t(n));
    close(afdErr[0]);
    int iStatus = 0;
    ASSERT_EQ(kProgram, waitpid(kProgram, &iStatus, 0));
    EXPECT_TRUE(WIFSIGNALED(iStatus) && WTERMSIG(iStatus) == kiSignal) << iStatus;
    EXPECT_EQ("progtest: interrupted\n", strErr);
    // The pipe ends once the child ended too.
    EXPECT_TRUE(kEndsWithin(afdChild[0])) << "the program's child did not end";
    EXPECT_EQ(0, read(afdChild[0], ach, sizeof ach));
    close(afdChild[0]);
    EXPECT_FALSE(fs::exists(kstrPart));
    EXPECT_TRUE(fs::exists(kstrKept));
    EXPECT_TRUE(fs::remove(kstrThen)) << "the program's own step ran";
  }
  std::error_code ec;
  fs::remove_all(strTemplate, ec);
}

// Ctrl-C or SIGTERM while a program's libraries still set themselves up,
// before its main, says that it was interrupted in one line too, and ends
// the program by the signal.
TEST_F(ProgramArgsTest, AProgramInterruptedWhileItStillLoadsSaysSo) {
  const std::string kstrModule =
      ordantest::TestLibrary("libprogargs_signal_while_loading.so").string();
  ASSERT_TRUE(fs::exists(kstrModule)) << kstrModule;
  const char* kpszPreload = std::getenv("LD_PRELOAD");
  const EnvironmentVariable koPreload(
      "LD_PRELOAD", kpszPreload != nullptr && *kpszPreload != '\0' ? kstrModule + ":" + kpszPreload : kstrModule);
  for (const char* pszProgram : {"regtool", "faxdeskdemo", "printjob", "uisheet", "samplemodel"})
    for (const int kiSignal : {SIGINT, SIGTERM}) {
      SCOPED_TRACE(std::string(pszProgram) + " " + std::to_string(kiSignal));
      const EnvironmentVariable koSignal("ORDAN_TEST_SIGNAL_WHILE_LOADING", std::to_string(kiSignal));
      const fs::path kProgram = ordantest::ThisProgram().parent_path() / pszProgram;
      const EnvironmentVariable koRoot("ORDAN_PLATFORM_ROOT", (m_Folder / "root").string());
      int afdErr[2];
      ASSERT_EQ(0, pipe(afdErr));
      posix_spawn_file_actions_t oActions;
      posix_spawn_file_actions_init(&oActions);
      posix_spawn_file_actions_adddup2(&oActions, afdErr[1], STDERR_FILENO);
      posix_spawn_file_actions_addclose(&oActions, afdErr[0]);
      posix_spawn_file_actions_addclose(&oActions, afdErr[1]);
      int iFailure = 0;
      const pid_t kPid = ordantest::SpawnProgram(kProgram.string(), {(m_Folder / "out").string()}, &oActions,
                                                 (m_Folder / "cwd").string(), &iFailure);
      close(afdErr[1]);
      ASSERT_GT(kPid, 0);
      const std::string kstrErr = ReadToItsEnd(afdErr[0]);
      int iStatus = 0;
      ASSERT_EQ(kPid, waitpid(kPid, &iStatus, 0));
      EXPECT_TRUE(WIFSIGNALED(iStatus) && WTERMSIG(iStatus) == kiSignal) << iStatus;
      EXPECT_EQ(std::string(pszProgram) + ": interrupted\n", kstrErr);
    }
  EXPECT_FALSE(fs::exists(m_Folder / "out"));
}

// The address space this process has mapped, in bytes.
rlim_t MappedBytes() {
  std::ifstream in("/proc/self/statm");
  size_t cPages = 0;
  in >> cPages;
  return rlim_t(cPages) * rlim_t(sysconf(_SC_PAGESIZE));
}

// A limit on this process's address space a little above what it has.
void LimitAddressSpace(rlim_t cbMore) {
  const rlim_t kcb = MappedBytes() + cbMore;
  const struct rlimit koLimit {kcb, kcb};
  setrlimit(RLIMIT_AS, &koLimit);
}

// What the system would not give (memory, a thread) ends a program in one
// line with status 1, thrown in its main thread or in another (in many at
// once: one line), or met by a library loaded at its first call, and its
// part files go; any other uncaught exception still ends it by the runtime.
TEST(ProgramArgsUnitTest, AProgramTheSystemRanShortOfEndsInOneLine) {
  std::string strTemplate = (fs::temp_directory_path() / "progargs-exhausted-XXXXXX").string();
  ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
  static std::string s_strPart;
  s_strPart = strTemplate + "/job.prn.part-1-0";
  const std::string kstrMemory = "progtest: there is not enough memory to go on\n";
  const struct {
    const char* pszCase;
    void (*pfnRun)();
    bool fOneLine;
    const char* pszLine;
  } kaCases[] = {
      {"memory, in the main thread",
       [] {
         // A sanitizer's heap, refused by the system, ends the process
         // itself instead of throwing: there the throw stands for it.
         if constexpr (ordantest::kfSanitizedBuild) throw std::bad_alloc();
         LimitAddressSpace(rlim_t(64) << 20);
         std::vector<char> v(size_t(1) << 30, 'x');
         std::printf("%c", v.back());
       },
       true, kstrMemory.c_str()},
      {"memory, in another thread", [] { std::thread([] { throw std::bad_alloc(); }).join(); }, true,
       kstrMemory.c_str()},
      {"a thread with no room for its stack: memory",
       [] {
         LimitAddressSpace(rlim_t(1) << 20);
         std::thread([] {}).join();
       },
       true, kstrMemory.c_str()},
      // Refused with room for one stack left by the time it is said (what
      // the start took was given back): the address space is all but full.
      {"a thread refused where a stack's room is all that is left: memory",
       [] {
         size_t cbStack = size_t(8) << 20;
         pthread_attr_t oAttributes;
         if (pthread_getattr_default_np(&oAttributes) == 0) {
           pthread_attr_getstacksize(&oAttributes, &cbStack);
           pthread_attr_destroy(&oAttributes);
         }
         LimitAddressSpace(rlim_t(cbStack + cbStack / 2));
         throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
       },
       true, kstrMemory.c_str()},
      {"a thread refused far from any limit: the thread",
       [] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); }, true,
       "progtest: the system would not start another thread (Resource temporarily unavailable)\n"},
      {"memory while the program ends after saying its failure: that line alone",
       [] {
         progargs::Failure("progtest", "the job failed");
         throw std::bad_alloc();
       },
       true, "progtest: the job failed\n"},
      {"memory, in many threads at once: the first says it",
       [] {
         std::atomic<bool> fGo{false};
         std::vector<std::thread> vThreads;
         for (int i = 0; i < 16; ++i)
           vThreads.emplace_back([&fGo] {
             while (!fGo.load()) std::this_thread::yield();
             throw std::bad_alloc();
           });
         fGo = true;
         for (std::thread& rThread : vThreads) rThread.join();
       },
       true, kstrMemory.c_str()},
      {"memory, for a library loaded at its first call",
       [] {
         if (dlopen(NETLINKS_SNMP_SONAME, RTLD_LAZY | RTLD_NOLOAD) != nullptr) _exit(3);  // nothing to load
         if constexpr (ordantest::kfSanitizedBuild) throw std::bad_alloc();  // as in the main thread
         LimitAddressSpace(rlim_t(64) << 10);
         netlinks::Symbol(NETLINKS_SNMP_SONAME, "snmp_pdu_create");
       },
       true, kstrMemory.c_str()},
      // The runtime found no memory to throw: it ends the program without
      // an exception.
      {"no exception, the address space all but full: memory",
       [] {
         LimitAddressSpace(rlim_t(1) << 20);
         std::terminate();
       },
       true, kstrMemory.c_str()},
      {"anything else", [] { throw std::runtime_error("not the system's"); }, false, ""},
      {"no exception, far from any limit", [] { std::terminate(); }, false, ""},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszCase);
    std::ofstream(s_strPart) << "part";
    int afdErr[2];
    ASSERT_EQ(0, pipe(afdErr));
    static void (*s_pfnRun)() = nullptr;
    s_pfnRun = k.pfnRun;
    const pid_t kProgram = fork();
    if (kProgram == 0) {
      close(afdErr[0]);
      dup2(afdErr[1], STDERR_FILENO);
      progargs::EndInOneLineWhenExhausted("progtest");
      progargs::AddInterruptionPart(s_strPart.c_str());
      // Out of the run as out of main: the test's own catch is not reached.
      []() noexcept { s_pfnRun(); }();
      _exit(0);
    }
    ASSERT_NE(kProgram, -1);
    close(afdErr[1]);
    const std::string strErr = ReadToItsEnd(afdErr[0]);
    int iStatus = 0;
    ASSERT_EQ(kProgram, waitpid(kProgram, &iStatus, 0));
    if (k.fOneLine) {
      EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 1) << iStatus;
      EXPECT_EQ(k.pszLine, strErr);
      EXPECT_FALSE(fs::exists(s_strPart));
    } else {
      EXPECT_TRUE(WIFSIGNALED(iStatus) && WTERMSIG(iStatus) == SIGABRT) << iStatus;
      EXPECT_EQ(std::string::npos, strErr.find("progtest:")) << strErr;
    }
  }
  std::error_code ec;
  fs::remove_all(strTemplate, ec);
}

// A write removes the parts of its file that writers killed on the way
// left (of processes that ended), and no other: a living process's, another
// file's, a name of another form.
TEST(ProgramArgsUnitTest, AWriteRemovesThePartsThatKilledWritersLeft) {
  std::string strTemplate = (fs::temp_directory_path() / "progargs-left-XXXXXX").string();
  ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
  const pid_t kEnded = fork();
  if (kEnded == 0) _exit(0);
  ASSERT_NE(kEnded, -1);
  ASSERT_EQ(kEnded, waitpid(kEnded, nullptr, 0));
  const std::string kstrFile = strTemplate + "/export.reg", kstrDead = std::to_string(kEnded);
  const std::string kstrLeft = kstrFile + ".part-" + kstrDead + "-0";
  const std::vector<std::string> kvStay = {kstrFile + ".part-" + std::to_string(getppid()) + "-0",
                                           strTemplate + "/other.reg.part-" + kstrDead + "-0",
                                           kstrFile + ".part-" + kstrDead + "-x", kstrFile + ".part"};
  std::ofstream(kstrLeft) << "left";
  for (const std::string& krstr : kvStay) std::ofstream(krstr) << "stays";
  std::string strWhy;
  EXPECT_TRUE(progargs::WriteWholeFile(kstrFile, "new", strWhy)) << strWhy;
  EXPECT_FALSE(fs::exists(kstrLeft));
  for (const std::string& krstr : kvStay) EXPECT_TRUE(fs::exists(krstr)) << krstr;
  std::error_code ec;
  fs::remove_all(strTemplate, ec);
}

namespace {

// A SQLite store in WAL mode whose log holds changes its file does not yet
// (the file holding the rest): its
// writer killed once the rows are in. False when sqlite3 cannot make it.
bool MakeStoreWithLog(const std::string& krstrDb) {
  int afdIn[2], afdOut[2];
  if (pipe(afdIn) != 0 || pipe(afdOut) != 0) return false;
  const pid_t kPid = fork();
  if (kPid == 0) {
    dup2(afdIn[0], STDIN_FILENO);
    dup2(afdOut[1], STDOUT_FILENO);
    close(afdIn[1]);
    close(afdOut[0]);
    execl("/usr/bin/sqlite3", "sqlite3", krstrDb.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(afdIn[0]);
  close(afdOut[1]);
  const std::string kstrSql =
      "PRAGMA journal_mode=WAL;\nPRAGMA wal_autocheckpoint=0;\nCREATE TABLE t(a);\n"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<2000) INSERT INTO t SELECT "
      "randomblob(100) FROM n;\nPRAGMA wal_checkpoint(TRUNCATE);\nUPDATE t SET a=randomblob(90) WHERE rowid%7=0;\n"
      "CREATE TABLE u(b);\nINSERT INTO u SELECT a FROM t WHERE rowid<500;\nSELECT 'ready';\n";
  bool fReady = write(afdIn[1], kstrSql.data(), kstrSql.size()) == ssize_t(kstrSql.size());
  std::string strOut;
  char ach[256];
  for (ssize_t n; fReady && strOut.find("ready") == std::string::npos && (n = read(afdOut[0], ach, sizeof ach)) > 0;)
    strOut.append(ach, size_t(n));
  kill(kPid, SIGKILL);
  waitpid(kPid, nullptr, 0);
  close(afdIn[1]);
  close(afdOut[0]);
  return strOut.find("ready") != std::string::npos && fs::exists(krstrDb + "-wal");
}

std::string IntegrityOf(const std::string& krstrDb) {
  const std::string kstrCommand = "/usr/bin/sqlite3 '" + krstrDb + "' 'PRAGMA integrity_check' 2>&1";
  std::string strOut;
  if (std::FILE* pPipe = popen(kstrCommand.c_str(), "r")) {
    char ach[256];
    for (size_t n; (n = std::fread(ach, 1, sizeof ach, pPipe)) > 0;) strOut.append(ach, n);
    pclose(pPipe);
  }
  return strOut;
}

}  // namespace

// A process that holds what it names (a part it writes, a folder it set
// aside) while a sweep runs, whose id in the name has ended as this process
// sees it: a writer of another PID namespace over the same folder.
class HeldElsewhere {
 public:
  explicit HeldElsewhere(const std::vector<std::string>& krvPaths) {
    int afd[2], afdHeld[2];
    if (pipe(afd) != 0) return;
    if (pipe(afdHeld) != 0) {
      close(afd[0]);
      close(afd[1]);
      return;
    }
    m_pid = fork();
    if (m_pid == 0) {
      close(afd[1]);
      close(afdHeld[0]);
      for (const std::string& krstr : krvPaths)
        if (progargs::HoldForOwner(krstr.c_str()) < 0) _exit(1);
      [[maybe_unused]] const ssize_t kcbHeld = write(afdHeld[1], "1", 1);
      char c = 0;
      [[maybe_unused]] const ssize_t kcb = read(afd[0], &c, 1);
      _exit(0);
    }
    close(afd[0]);
    close(afdHeld[1]);
    m_fd = afd[1];
    // Held once the process says so, however long it took to start; it
    // says nothing when it could not take them.
    char c = 0;
    m_fHeld = m_pid > 0 && read(afdHeld[0], &c, 1) == 1;
    close(afdHeld[0]);
  }
  ~HeldElsewhere() {
    if (m_fd >= 0) close(m_fd);
    if (m_pid > 0) waitpid(m_pid, nullptr, 0);
  }
  bool Held() const { return m_fHeld; }

 private:
  pid_t m_pid = -1;
  int m_fd = -1;
  bool m_fHeld = false;
};

// The id of a process that has ended.
pid_t EndedProcessId() {
  const pid_t kPid = fork();
  if (kPid == 0) _exit(0);
  waitpid(kPid, nullptr, 0);
  return kPid;
}

TEST(ProgramArgsUnitTest, WhatALiveWriterHoldsStaysThoughItsIdEndedHere) {
  std::string strTemplate = (fs::temp_directory_path() / "progargs-held-XXXXXX").string();
  ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
  const std::string kstrEnded = std::to_string(EndedProcessId());
  const std::string kstrFile = strTemplate + "/export.reg", kstrPart = kstrFile + ".part-" + kstrEnded + "-0";
  const std::string kstrRoot = strTemplate + "/root", kstrAside = kstrRoot + ".old-" + kstrEnded;
  std::ofstream(kstrPart) << "written";
  fs::create_directories(kstrAside);
  std::ofstream(kstrAside + "/.mark") << "";
  std::ofstream(kstrAside + "/file") << "being removed";
  {
    const HeldElsewhere koHeld({kstrPart, kstrAside + "/.mark"});
    ASSERT_TRUE(koHeld.Held());
    std::string strWhy;
    EXPECT_TRUE(progargs::WriteWholeFile(kstrFile, "new", strWhy)) << strWhy;
    EXPECT_TRUE(progargs::MakeOwnFolderAnew(kstrRoot, ".mark", strWhy)) << strWhy;
    progargs::ReleaseOwnFolder(kstrRoot, ".mark");
    EXPECT_TRUE(fs::exists(kstrPart)) << "a live writer's part was removed";
    EXPECT_TRUE(fs::exists(kstrAside + "/file")) << "a folder a live run removes was swept under it";
  }
  // Its writer gone, the next sweep takes what it left.
  std::string strWhy;
  EXPECT_TRUE(progargs::WriteWholeFile(kstrFile, "newer", strWhy)) << strWhy;
  EXPECT_TRUE(progargs::MakeOwnFolderAnew(kstrRoot, ".mark", strWhy)) << strWhy;
  progargs::ReleaseOwnFolder(kstrRoot, ".mark");
  EXPECT_FALSE(fs::exists(kstrPart));
  EXPECT_FALSE(fs::exists(kstrAside));
  std::error_code ec;
  fs::remove_all(strTemplate, ec);
}

// A second run on a folder another run holds says so and leaves it whole;
// once the first has ended the folder is the second's.
TEST(ProgramArgsUnitTest, AFolderIsOneRunsAtATime) {
  std::string strTemplate = (fs::temp_directory_path() / "progargs-one-run-XXXXXX").string();
  ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
  const std::string kstrRoot = strTemplate + "/root";
  int afdGo[2], afdMade[2];
  ASSERT_EQ(0, pipe(afdGo));
  ASSERT_EQ(0, pipe(afdMade));
  const pid_t kFirst = fork();
  if (kFirst == 0) {
    close(afdGo[1]);
    close(afdMade[0]);
    std::string strWhy;
    const bool kfMade = progargs::MakeOwnFolderAnew(kstrRoot, ".mark", strWhy);
    if (kfMade) std::ofstream(kstrRoot + "/first") << "first";
    [[maybe_unused]] const ssize_t kcbMade = write(afdMade[1], kfMade ? "1" : "0", 1);
    char c = 0;
    [[maybe_unused]] const ssize_t kcb = read(afdGo[0], &c, 1);
    _exit(0);
  }
  ASSERT_NE(kFirst, -1);
  close(afdGo[0]);
  close(afdMade[1]);
  char cMade = 0;
  ASSERT_EQ(1, read(afdMade[0], &cMade, 1));
  ASSERT_EQ('1', cMade);
  std::string strWhy;
  EXPECT_FALSE(progargs::MakeOwnFolderAnew(kstrRoot, ".mark", strWhy));
  EXPECT_EQ("the platform root is in use by another run", strWhy);
  EXPECT_TRUE(fs::exists(kstrRoot + "/first")) << "the first run's folder was made anew under it";
  close(afdGo[1]);
  close(afdMade[0]);
  ASSERT_EQ(kFirst, waitpid(kFirst, nullptr, 0));
  EXPECT_TRUE(progargs::MakeOwnFolderAnew(kstrRoot, ".mark", strWhy)) << strWhy;
  EXPECT_FALSE(fs::exists(kstrRoot + "/first"));
  progargs::ReleaseOwnFolder(kstrRoot, ".mark");
  std::error_code ec;
  fs::remove_all(strTemplate, ec);
}

// A file's text, empty when it cannot be read.
std::string ReadText(const std::string& krstrPath) {
  std::ifstream in(krstrPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A folder's mark that another account replaced (a folder laid in its
// place, or a link) is said, and the folder made anew with a file mark:
// the next run is not refused for good. What a link led to stays.
TEST(ProgramArgsUnitTest, AMarkThatIsNotAFileIsSaidAndTheFolderMadeAnew) {
  std::string strTemplate = (fs::temp_directory_path() / "progargs-mark-XXXXXX").string();
  ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
  const std::string kstrRoot = strTemplate + "/root", kstrMark = kstrRoot + "/.mark";
  const std::string kstrElsewhere = strTemplate + "/elsewhere";
  fs::create_directories(kstrElsewhere);
  std::ofstream(kstrElsewhere + "/keep") << "kept";
  for (const char* pszLaid : {"folder", "link"}) {
    SCOPED_TRACE(pszLaid);
    std::string strWhy;
    ASSERT_TRUE(progargs::MakeOwnFolderAnew(kstrRoot, ".mark", strWhy)) << strWhy;
    EXPECT_EQ("", strWhy);
    std::ofstream(kstrRoot + "/state") << "the run's";
    progargs::ReleaseOwnFolder(kstrRoot, ".mark");
    fs::remove(kstrMark);
    if (std::string(pszLaid) == "folder") {
      fs::create_directories(kstrMark + "/inside");
    } else {
      fs::create_directory_symlink(kstrElsewhere, kstrMark);
    }
    EXPECT_TRUE(progargs::MakeOwnFolderAnew(kstrRoot, ".mark", strWhy)) << strWhy;
    EXPECT_EQ("the platform root's mark \".mark\" was not a file; the root is made anew", strWhy);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(kstrMark)));
    EXPECT_FALSE(fs::exists(kstrRoot + "/state"));
    EXPECT_EQ(ReadText(kstrElsewhere + "/keep"), "kept");
    // Nothing set aside stays beside it.
    std::vector<std::string> vBeside;
    for (const auto& kr : fs::directory_iterator(strTemplate)) vBeside.push_back(kr.path().filename().string());
    std::sort(vBeside.begin(), vBeside.end());
    EXPECT_EQ(vBeside, (std::vector<std::string>{"elsewhere", "root"}));
    progargs::ReleaseOwnFolder(kstrRoot, ".mark");
  }
  std::error_code ec;
  fs::remove_all(strTemplate, ec);
}

// The folder made beside the name takes a name made at random, never one
// there: a link laid at the name a run would have taken ("root.new-PID")
// leads the run nowhere (the folder it leads to keeps what it holds), and
// the folder made is the user's alone (0700).
TEST(ProgramArgsUnitTest, TheFolderMadeBesideIsNeverOneLaidThere) {
  std::string strTemplate = (fs::temp_directory_path() / "progargs-beside-XXXXXX").string();
  ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
  const std::string kstrRoot = strTemplate + "/root", kstrVictim = strTemplate + "/documents";
  fs::create_directories(kstrVictim);
  std::ofstream(kstrVictim + "/letter") << "dear";
  fs::create_directory_symlink(kstrVictim, kstrRoot + ".new-" + std::to_string(getpid()));
  std::string strWhy;
  for (int iRun = 0; iRun < 2; ++iRun) {
    SCOPED_TRACE(iRun);
    ASSERT_TRUE(progargs::MakeOwnFolderAnew(kstrRoot, ".mark", strWhy)) << strWhy;
    progargs::ReleaseOwnFolder(kstrRoot, ".mark");
    EXPECT_EQ(ReadText(kstrVictim + "/letter"), "dear");
    EXPECT_FALSE(fs::exists(kstrVictim + "/.mark"));
    struct stat st {};
    ASSERT_EQ(0, lstat(kstrRoot.c_str(), &st));
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(0u, st.st_mode & 077);
  }
  std::error_code ec;
  fs::remove_all(strTemplate, ec);
}

// A folder that cannot be made says why, as the system says it.
TEST(ProgramArgsUnitTest, AFolderThatCannotBeMadeSaysWhy) {
  std::string strTemplate = (fs::temp_directory_path() / "progargs-unmade-XXXXXX").string();
  ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
  fs::create_directories(strTemplate + "/read-only");
  fs::permissions(strTemplate + "/read-only", fs::perms::owner_read | fs::perms::owner_exec);
  struct Case {
    std::string strFolder;  // below the temporary folder
    std::string strWhy;
  } kaCases[] = {
      {std::string(256, 'f'), "the platform " + std::string(256, 'f') + " cannot be made (File name too long)"},
      {"read-only/root", "the platform root cannot be made (Permission denied)"},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(k.strWhy);
    // An administrator writes where the folder's mode says none may.
    if (geteuid() == 0 && k.strFolder.rfind("read-only/", 0) == 0) continue;
    std::string strWhy;
    EXPECT_FALSE(progargs::MakeOwnFolderAnew(strTemplate + "/" + k.strFolder, ".mark", strWhy));
    EXPECT_EQ(k.strWhy, strWhy);
  }
  fs::permissions(strTemplate + "/read-only", fs::perms::owner_all);
  std::error_code ec;
  fs::remove_all(strTemplate, ec);
}

// A program killed while it makes its folder anew (at each step: the new
// folder beside, its mark, the change of names, each removal) leaves the
// folder its own, marked (and one beside it), and every store left in it
// whole as its next reader opens it (a log without its file is no store);
// its next run clears it. A folder without the mark is another's, left alone.
TEST(ProgramArgsUnitTest, AFolderMadeAnewStaysTheProgramsAndItsStoresWholeWhenAKillStopsIt) {
  if (access("/usr/bin/sqlite3", X_OK) != 0) GTEST_SKIP() << "sqlite3 judges the stores";
  std::string strTemplate = (fs::temp_directory_path() / "progargs-fresh-XXXXXX").string();
  ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
  const std::string kstrRoot = strTemplate + "/root";
  std::string strWhy;
  fs::create_directories(kstrRoot);
  EXPECT_FALSE(progargs::MakeOwnFolderAnew(kstrRoot, ".mark", strWhy));
  EXPECT_EQ("the output folder holds a \"root\" of another", strWhy);
  fs::remove_all(kstrRoot);
  ASSERT_TRUE(progargs::MakeOwnFolderAnew(kstrRoot, ".mark", strWhy)) << strWhy;
  for (int iKill = 0;; ++iKill) {
    SCOPED_TRACE(iKill);
    fs::create_directories(kstrRoot + "/registry");
    fs::create_directories(kstrRoot + "/drive_c/Windows");
    std::ofstream(kstrRoot + "/drive_c/Windows/win.ini") << "[x]";
    ASSERT_TRUE(MakeStoreWithLog(kstrRoot + "/registry/machine.db"));
    static int s_iKill = 0, s_iStep = 0;
    s_iKill = iKill;
    s_iStep = 0;
    // The run that made it has ended.
    progargs::ReleaseOwnFolder(kstrRoot, ".mark");
    const pid_t kPid = fork();
    if (kPid == 0) {
      progargs::SetStepHookForTesting([](const char*) {
        if (s_iStep++ == s_iKill) raise(SIGKILL);
      });
      std::string strChildWhy;
      _exit(progargs::MakeOwnFolderAnew(kstrRoot, ".mark", strChildWhy) ? 0 : 1);
    }
    ASSERT_NE(kPid, -1);
    int iStatus = 0;
    ASSERT_EQ(kPid, waitpid(kPid, &iStatus, 0));
    EXPECT_TRUE(fs::exists(kstrRoot + "/.mark"));
    // A store as its next reader opens it: its file with whatever log is left.
    std::set<std::string> setStores;
    for (const auto& krEntry : fs::recursive_directory_iterator(strTemplate)) {
      const std::string kstr = krEntry.path().string();
      const size_t kiDb = kstr.rfind(".db");
      if (kiDb != std::string::npos && (kiDb + 3 == kstr.size() || kstr[kiDb + 3] == '-'))
        setStores.insert(kstr.substr(0, kiDb + 3));
    }
    for (const std::string& krstrStore : setStores) EXPECT_EQ("ok\n", IntegrityOf(krstrStore)) << krstrStore;
    EXPECT_TRUE(progargs::MakeOwnFolderAnew(kstrRoot, ".mark", strWhy)) << strWhy;
    EXPECT_EQ(1, std::distance(fs::directory_iterator(kstrRoot), fs::directory_iterator()));
    EXPECT_EQ(1, std::distance(fs::directory_iterator(strTemplate), fs::directory_iterator())) << "a folder set aside stays";
    if (WIFEXITED(iStatus)) break;  // every step was passed
  }
  std::error_code ec;
  fs::remove_all(strTemplate, ec);
}

// A folder made anew while programs still at work in it add files (a job
// printing on a root being made anew): the folder is made, its mark in it,
// whatever they add on the way.
TEST(ProgramArgsUnitTest, AFolderIsMadeAnewWhileOthersAddToIt) {
  std::string strTemplate = (fs::temp_directory_path() / "progargs-busy-XXXXXX").string();
  ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
  static std::string s_strRoot;
  s_strRoot = strTemplate + "/root";
  std::string strWhy;
  ASSERT_TRUE(progargs::MakeOwnFolderAnew(s_strRoot, ".mark", strWhy)) << strWhy;
  static int s_iAdd = 0, s_iStep = 0;
  for (s_iAdd = 0; s_iAdd < 8; ++s_iAdd) {
    SCOPED_TRACE(s_iAdd);
    for (const char* pszFolder : {"/registry/users", "/drive_c/Windows/System32/spool/PRINTERS", "/kernel"}) {
      fs::create_directories(s_strRoot + pszFolder);
      std::ofstream(s_strRoot + pszFolder + "/file") << "x";
    }
    s_iStep = 0;
    progargs::SetStepHookForTesting([](const char*) {
      if (s_iStep++ != s_iAdd) return;
      for (const char* pszFolder : {"/registry/users", "/drive_c/Windows/System32/spool/PRINTERS"}) {
        std::error_code ec;
        fs::create_directories(s_strRoot + pszFolder, ec);
        std::ofstream(s_strRoot + pszFolder + "/late") << "late";
      }
    });
    EXPECT_TRUE(progargs::MakeOwnFolderAnew(s_strRoot, ".mark", strWhy)) << strWhy;
    progargs::SetStepHookForTesting(nullptr);
    EXPECT_TRUE(fs::exists(s_strRoot + "/.mark"));
    EXPECT_EQ(1, std::distance(fs::directory_iterator(strTemplate), fs::directory_iterator()));
  }
  std::error_code ec;
  fs::remove_all(strTemplate, ec);
}
