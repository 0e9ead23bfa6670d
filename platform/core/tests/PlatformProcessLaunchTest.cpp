/*
 * Checks the Windows process, module, command line and token calls against real Linux processes,
 * with /proc, dladdr and shell scripts as the yardstick. Launch tests place programs on the C:
 * drive of a temporary root, start them with CreateProcessW and then follow them through handles,
 * exit codes and snapshots. Module tests compare handles and names with what the dynamic loader
 * reports, and one of them starts this program again to do so. Token tests change the process
 * identity or build tokens for chosen accounts. Process-wide overrides are taken back before a
 * test ends, as later tests share the process.
 */
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <link.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Identity.h"
#include "LastError.h"
#include "NarrowText.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "PlatformProcessLaunch.h"
#include "PlatformRoot.h"
#include "PlatformThreads.h"
#include "PlatformTokens.h"
#include "TempPlatformRootTest.h"
#include "WaitForWork.h"

namespace {

namespace fs = std::filesystem;

using ordantest::Narrow;

// Gives each test small scripts named like Windows programs, told apart by their exit codes.
// Program.exe is a decoy: an unquoted "C:\Program Files\x\y.exe" split at its first blank would
// run it and give 9 where 3 is due.
class PlatformProcessLaunchTest : public TempPlatformRootTest {
 protected:
  void SetUp() override {
    TempPlatformRootTest::SetUp();
    fs::create_directories(m_c / "Program Files" / "x");
    fs::create_directories(m_c / "work");
    Script(m_c / "seven.exe", "exit 7");
    Script(m_c / "Program.exe", "exit 9");
    Script(m_c / "Program Files" / "x" / "y.exe", "exit 3");
    Script(m_c / "where.exe", "pwd > where.txt; echo \"$FOO\" > foo.txt; echo \"$#:$1:$2\" > args.txt");
  }
  static void Script(const fs::path& path, const std::string& body) {
    // The temporary stream closes the file within this statement. Linux refuses to execute a file
    // that is still open for writing.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, fs::perms::owner_all);
  }
  // Returns the exit code, or 1000 plus the error when the start fails. An exit status lies
  // between 0 and 255, so the two cannot be confused: ERROR_FILE_NOT_FOUND, which is 2, gives
  // 1002.
  static DWORD RunAndWait(const std::u16string& line, LPVOID env = nullptr, LPCWSTR folder = nullptr, DWORD flags = 0) {
    // CreateProcessW takes a command line it may write to, hence the copy.
    std::u16string buffer = line;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, buffer.data(), nullptr, nullptr, FALSE, flags, env, folder, &si, &pi)) return 1000 + GetLastError();
    EXPECT_EQ(0u, WaitForInputIdle(pi.hProcess, 100));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pi.hProcess, 20000));
    // The thread's handle gets no time to wait: once the process has ended, its first thread must
    // already count as ended.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pi.hThread, 0));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
  }
};

TEST(PlatformCommandLineTest, TheExecutableNeverStopsAtABlankBeforeItsExe) {
  // An unquoted program name runs on to an ".exe" with a blank or the end behind it, so the one
  // inside "my.exe.d" does not end it, and without any ".exe" it stops at the first blank. In
  // arguments a backslash before a quote makes the quote literal, and four backslashes before a
  // quote become two while the quote opens a quoted part.
  struct Case {
    const char16_t* pszLine;
    const char* pszProgram;
    std::vector<std::string> args;
  } kCases[] = {
      {u"C:\\Program Files\\x\\y.exe /p doc.txt", "C:\\Program Files\\x\\y.exe", {"/p", "doc.txt"}},
      {u"\"C:\\Program Files\\x\\y.exe\" \"a b\" c", "C:\\Program Files\\x\\y.exe", {"a b", "c"}},
      {u"  C:\\tools\\run --x", "C:\\tools\\run", {"--x"}},
      {u"C:\\a.EXE \"q\\\"uote\" back\\\\\\\\\"x y\"", "C:\\a.EXE", {"q\"uote", "back\\\\x y"}},
      {u"C:\\my.exe.d\\b.exe", "C:\\my.exe.d\\b.exe", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Narrow(c.pszLine));
    std::u16string program;
    std::vector<std::u16string> args;
    ASSERT_TRUE(plat::SplitCommandLine(c.pszLine, program, args));
    EXPECT_EQ(c.pszProgram, Narrow(program));
    std::vector<std::string> narrow;
    for (const auto& a : args) narrow.push_back(Narrow(a));
    EXPECT_EQ(c.args, narrow);
  }
  std::u16string program;
  std::vector<std::u16string> args;
  // A line of nothing but blanks names no program, which is a failure and not an empty name.
  EXPECT_FALSE(plat::SplitCommandLine(u"   ", program, args));
}

TEST_F(PlatformProcessLaunchTest, ProgramsRunWithoutAShellAndGiveTheirExitCodes) {
  EXPECT_EQ(7u, RunAndWait(u"C:\\seven.exe"));
  EXPECT_EQ(3u, RunAndWait(u"C:\\Program Files\\x\\y.exe /p"));
  EXPECT_EQ(3u, RunAndWait(u"\"C:\\Program Files\\x\\y.exe\""));
  EXPECT_EQ(1000u + ERROR_FILE_NOT_FOUND, RunAndWait(u"C:\\missing.exe"));
  // A command line is never handed to a shell.
  EXPECT_EQ(1000u + ERROR_FILE_NOT_FOUND, RunAndWait(u"C:\\seven.exe;C:\\Program.exe"));
}

TEST_F(PlatformProcessLaunchTest, FolderEnvironmentAndArgumentsReachTheProgram) {
  // The block is a run of strings that each end in a null, with one more null to end the block.
  // The nulls are added one at a time because a single literal would be cut at its first.
  std::u16string env = std::u16string(u"FOO=bar baz") + u'\0' + u"PATH=/usr/bin:/bin" + u'\0' + u'\0';
  EXPECT_EQ(0u, RunAndWait(u"C:\\where.exe \"one two\" three", env.data(), u"C:\\work", CREATE_UNICODE_ENVIRONMENT));
  // The script writes to relative names, so finding its files in "work" already shows that it ran
  // in the folder given.
  auto Read = [&](const char* name) {
    std::ifstream in(m_c / "work" / name);
    std::string s;
    std::getline(in, s);
    return s;
  };
  // The folder is resolved on this side because the script may print it with symbolic links
  // followed.
  EXPECT_EQ(fs::canonical(m_c / "work").string(), Read("where.txt"));
  EXPECT_EQ("bar baz", Read("foo.txt"));
  // The count is 2, not 3: the quoted "one two" arrives as one argument.
  EXPECT_EQ("2:one two:three", Read("args.txt"));
}

// A child is given none of its starter's handles: its standard streams are
// the null device, so a reader of the starter's output (a script's
// "$(printjob ... 2>&1)") sees it end while the child still runs.
TEST_F(PlatformProcessLaunchTest, AChildHoldsNoneOfItsStartersStandardStreams) {
  // The targets are written before the ready file, so whoever sees the ready file can read all
  // three lines. $$ is the script's own process even inside $( ), where readlink runs in another
  // one. exec keeps the process id, so ending the process later ends the sleep itself.
  Script(m_c / "streams.exe",
         "a=$(readlink /proc/$$/fd/0); b=$(readlink /proc/$$/fd/1); c=$(readlink /proc/$$/fd/2)\n"
         "printf '%s\\n%s\\n%s\\n' \"$a\" \"$b\" \"$c\" > \"$0.txt\"; echo ready > \"$0.ready\"; exec sleep 60");
  int aiPipe[2];
  ASSERT_EQ(pipe(aiPipe), 0);
  // The starter's output and errors go to the pipe while it starts the child.
  const int kfdOut = dup(1), kfdErr = dup(2);
  // Text still buffered for the old streams would otherwise come out in the pipe and be taken for
  // output of the child.
  fflush(stdout);
  fflush(stderr);
  dup2(aiPipe[1], 1);
  dup2(aiPipe[1], 2);
  std::u16string line = u"C:\\streams.exe";
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi{};
  // The result is only stored here and checked after the streams are back, as a failure message
  // printed now would vanish into the pipe.
  const BOOL kfStarted = CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
  dup2(kfdOut, 1);
  dup2(kfdErr, 2);
  close(kfdOut);
  close(kfdErr);
  // This is the starter's last write end. With it open the pipe could not reach its end, whatever
  // the child holds.
  close(aiPipe[1]);
  ASSERT_TRUE(kfStarted);
  // The child says it is up; then the pipe's reader must see the end.
  const fs::path kReady = m_c / "streams.exe.ready";
  EXPECT_TRUE(ordantest::WaitForWork([&] { return fs::exists(kReady); }));
  // Without this the test would prove little, because the pipe also ends when a child that holds
  // it exits.
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(pi.hProcess, 0)) << "the child still runs";
  pollfd oPoll{aiPipe[0], POLLIN, 0};
  char ch = 0;
  // poll also returns 1 when the last writer is gone, and read then gives 0. A stray byte of
  // output would give 1 and fail the check; 20 seconds without either counts as the child holding
  // the pipe.
  const bool kfEnded = poll(&oPoll, 1, 20000) == 1 && read(aiPipe[0], &ch, 1) == 0;
  EXPECT_TRUE(kfEnded) << "the child holds the starter's output";
  close(aiPipe[0]);
  std::ifstream in(m_c / "streams.exe.txt");
  std::vector<std::string> vTargets;
  for (std::string s; std::getline(in, s);) vTargets.push_back(s);
  EXPECT_EQ(vTargets, (std::vector<std::string>{"/dev/null", "/dev/null", "/dev/null"}));
  // The sleep would otherwise go on for up to a minute in a root that is about to be removed.
  TerminateProcess(pi.hProcess, 1);
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pi.hProcess, 20000));
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

TEST_F(PlatformProcessLaunchTest, ProcessesAreNamedListedAndOpened) {
  // A copied binary runs as an image of its own under the new name, whereas a script runs in the
  // image of its interpreter.
  fs::copy_file("/bin/sleep", m_c / "client.exe");
  std::u16string line = u"C:\\client.exe 30";
  STARTUPINFOW si{};
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  EXPECT_EQ(static_cast<DWORD>(WAIT_TIMEOUT), WaitForSingleObject(pi.hProcess, 0));
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(STILL_ACTIVE, code);

  HANDLE hOpened = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pi.dwProcessId);
  ASSERT_NE(nullptr, hOpened);
  WCHAR name[MAX_PATH] = {};
  // The buffer starts out zeroed and one unit is kept back, so the name ends in a null whatever
  // the call writes.
  ASSERT_GT(GetModuleFileNameExW(hOpened, nullptr, name, MAX_PATH - 1), 0u);
  EXPECT_EQ("C:\\client.exe", Narrow(name));
  DWORD cch = MAX_PATH;
  ASSERT_TRUE(QueryFullProcessImageNameW(hOpened, 0, name, &cch));
  EXPECT_EQ("C:\\client.exe", Narrow(name));

  bool fFoundChild = false, fFoundSelf = false;
  HANDLE hSnap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  ASSERT_NE(INVALID_HANDLE_VALUE, hSnap);
  // The size must be filled in before the first call, which uses it to tell which structure it was
  // given.
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL ok = Process32FirstW(hSnap, &entry); ok; ok = Process32NextW(hSnap, &entry)) {
    if (entry.th32ProcessID == pi.dwProcessId) {
      fFoundChild = true;
      // The launcher must appear as the direct parent, with no helper process left in between.
      EXPECT_EQ(GetCurrentProcessId(), entry.th32ParentProcessID);
      EXPECT_EQ("client.exe", Narrow(entry.szExeFile));
    }
    if (entry.th32ProcessID == GetCurrentProcessId()) {
      fFoundSelf = true;
      EXPECT_EQ(static_cast<DWORD>(getppid()), entry.th32ParentProcessID);
    }
  }
  CloseHandle(hSnap);
  EXPECT_TRUE(fFoundChild);
  EXPECT_TRUE(fFoundSelf);

  ASSERT_TRUE(TerminateProcess(pi.hProcess, 42));
  // The wait goes through the handle from OpenProcess and the exit code through the one from
  // CreateProcessW: both have to follow the same process.
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(hOpened, 20000));
  EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(42u, code);
  CloseHandle(hOpened);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  // Process id 0 cannot be opened, and a null handle makes the wait fail rather than time out.
  EXPECT_EQ(nullptr, OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, 0));
  EXPECT_EQ(WAIT_FAILED, WaitForInputIdle(nullptr, 10));
}

// A root is a machine of its own: a process started under another root is
// not listed (nor found by name, nor ended) here, one under this root is,
// however its root is written.
TEST_F(PlatformProcessLaunchTest, ASnapshotListsOnlyTheProcessesOfThisRoot) {
  fs::copy_file("/bin/sleep", m_c / "napper.exe");
  // The process id in the name keeps two runs at the same time from sharing the folder.
  const fs::path kOther = fs::temp_directory_path() / ("ordan-other-root-" + std::to_string(getpid()));
  fs::create_directories(kOther);
  const std::string kOwn = plat::PlatformRoot::Get();
  // The last two cases spell this test's own root with an extra "/" or "/.", so comparing the
  // texts alone would wrongly hide those processes.
  struct Case {
    std::string strRoot;
    bool fListed;
  } const kaCases[] = {{kOther.string(), false}, {kOwn, true}, {kOwn + "/", true}, {kOwn + "/.", true}};
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.strRoot);
    const std::u16string kstrRoot(krCase.strRoot.begin(), krCase.strRoot.end());  // ASCII paths
    // Only the child gets this root; the test's own stays as it is. So the program is still found
    // under this root, and the snapshot is taken from here in every case.
    std::u16string env = u"ORDAN_PLATFORM_ROOT=" + kstrRoot + u'\0' + u"PATH=/usr/bin:/bin" + u'\0' + u'\0';
    std::u16string line = u"C:\\napper.exe 30";
    STARTUPINFOW si{};
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT, env.data(),
                               nullptr, &si, &pi));
    bool fListed = false;
    HANDLE hSnap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    ASSERT_NE(INVALID_HANDLE_VALUE, hSnap);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL ok = Process32FirstW(hSnap, &entry); ok; ok = Process32NextW(hSnap, &entry))
      fListed = fListed || entry.th32ProcessID == pi.dwProcessId;
    CloseHandle(hSnap);
    EXPECT_EQ(krCase.fListed, fListed);
    // Each sleeper is ended and waited for before the next case, so it does not outlive its turn
    // in the loop.
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 20000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  fs::remove_all(kOther);
}

// A process that has ended is not listed, also while its parent has not
// yet reaped it.
TEST_F(PlatformProcessLaunchTest, AnEndedProcessNotYetReapedIsNotListed) {
  const pid_t kChild = fork();
  ASSERT_NE(kChild, -1);
  // _exit leaves at once, without running the exit handlers or flushing the buffers that the child
  // inherited from the test program.
  if (kChild == 0) _exit(0);
  // In this file the state letter follows the name in brackets, so ") Z " marks a process that has
  // ended but is not reaped. Waiting for that text makes sure the snapshot meets exactly this
  // state.
  const std::string kStat = "/proc/" + std::to_string(kChild) + "/stat";
  ASSERT_TRUE(ordantest::WaitForWork([&] {
    std::ifstream in(kStat);
    std::string strLine;
    std::getline(in, strLine);
    return strLine.find(") Z ") != std::string::npos;
  })) << "the child did not end";
  bool fListed = false;
  HANDLE hSnap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  ASSERT_NE(INVALID_HANDLE_VALUE, hSnap);
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL ok = Process32FirstW(hSnap, &entry); ok; ok = Process32NextW(hSnap, &entry))
    fListed = fListed || entry.th32ProcessID == static_cast<DWORD>(kChild);
  CloseHandle(hSnap);
  EXPECT_FALSE(fListed);
  int iStatus = 0;
  // Reaping must come after the snapshot: it removes the entry from /proc, and the test would then
  // pass without testing anything.
  waitpid(kChild, &iStatus, 0);
}

// Processes that end while the list is read are left out; they neither
// fail the snapshot nor throw (the read of their stat file then fails).
TEST_F(PlatformProcessLaunchTest, ASnapshotTakenWhileProcessesComeAndGoListsTheLiving) {
  // The shell starts one short-lived process after another, so entries keep vanishing between the
  // listing of /proc and the reading of a file in it.
  Script(m_c / "churn.exe", "while :; do /bin/true; done");
  std::u16string line = u"C:\\churn.exe";
  STARTUPINFOW si{};
  PROCESS_INFORMATION pi{};
  ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  // One snapshot may miss the moment when a process vanishes; 200 in a row make meeting it likely.
  // The looping shell itself lives throughout and has to be in every one.
  for (int i = 0; i < 200; ++i) {
    HANDLE hSnap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    ASSERT_NE(INVALID_HANDLE_VALUE, hSnap);
    bool fFoundChurn = false;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL ok = Process32FirstW(hSnap, &entry); ok; ok = Process32NextW(hSnap, &entry)) {
      fFoundChurn = fFoundChurn || entry.th32ProcessID == pi.dwProcessId;
    }
    CloseHandle(hSnap);
    EXPECT_TRUE(fFoundChurn);
  }
  ASSERT_TRUE(TerminateProcess(pi.hProcess, 1));
  EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(pi.hProcess, 20000));
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
}

TEST_F(PlatformProcessLaunchTest, TheCommandLineNamesTheExecutableFirst) {
  std::u16string program;
  std::vector<std::u16string> args;
  // The real command line is split by the same function as the samples, and its first part must be
  // the path that GetModuleFileNameW reports.
  ASSERT_TRUE(plat::SplitCommandLine(GetCommandLineW(), program, args));
  WCHAR name[MAX_PATH];
  GetModuleFileNameW(nullptr, name, MAX_PATH);
  EXPECT_EQ(Narrow(name), Narrow(program));
  plat::SetCommandLineForTesting(u"\"c:\\x\\app.exe\" /p doc");
  EXPECT_EQ("\"c:\\x\\app.exe\" /p doc", Narrow(GetCommandLineW()));
  plat::SetCommandLineForTesting(nullptr);
}

TEST(PlatformProcessTest, TheExecutablesPathCanBeGivenForTests) {
  WCHAR real[MAX_PATH];
  ASSERT_NE(0u, GetModuleFileNameW(nullptr, real, MAX_PATH));
  plat::SetExecutablePathForTesting(u"C:\\Windows\\System32\\inetsrv\\w3wp.exe");
  WCHAR name[MAX_PATH];
  // The length leaves the terminator out: the path has 36 characters.
  EXPECT_EQ(36u, GetModuleFileNameW(nullptr, name, MAX_PATH));
  EXPECT_EQ("C:\\Windows\\System32\\inetsrv\\w3wp.exe", Narrow(name));
  // Too small a buffer is cut as for the real path.
  EXPECT_EQ(8u, GetModuleFileNameW(nullptr, name, 8));
  EXPECT_EQ(DWORD(ERROR_INSUFFICIENT_BUFFER), GetLastError());
  EXPECT_EQ("C:\\Wind", Narrow(name));
  // Null ends the override, and the comparison with the path read at the start proves that the
  // real one is back.
  plat::SetExecutablePathForTesting(nullptr);
  ASSERT_NE(0u, GetModuleFileNameW(nullptr, name, MAX_PATH));
  EXPECT_EQ(Narrow(real), Narrow(name));
}

// The program's own module as its static data is built, before main.
int g_iOwnModuleProbe;
// Set by a call, so it is worked out during dynamic initialization, when main has not yet run. The
// test below compares it with the answer given later.
const HMODULE g_hOwnModuleAtStart = plat::GetModuleOfAddress(&g_iOwnModuleProbe);

// The program's own module, found by an address in it, is the one
// GetModuleHandleW(NULL) gives and is named by the program's real path, as
// GetModuleFileNameW(NULL) names it: also when the program was started by a
// relative path or a bare name on PATH and has changed folder since, and when
// asked while its static data is built.
TEST(PlatformProcessTest, TheProgramsOwnModuleIsNamedByItsRealPathHoweverItWasStarted) {
  // The program's name is taken afresh on each use, and both module handles, the one found now and
  // the one from start-up, must lead to it.
  const auto ExpectOwnModuleNamedAsTheProgram = [](const char* kpszHow) {
    WCHAR awchProgram[4096];
    ASSERT_NE(0u, GetModuleFileNameW(nullptr, awchProgram, 4096)) << kpszHow;
    const HMODULE khProgram = GetModuleHandleW(nullptr);
    EXPECT_NE(nullptr, khProgram) << kpszHow;
    for (const HMODULE kh : {plat::GetModuleOfAddress(&g_iOwnModuleProbe), g_hOwnModuleAtStart}) {
      EXPECT_EQ(khProgram, kh) << kpszHow;
      WCHAR awch[4096];
      ASSERT_NE(0u, GetModuleFileNameW(kh, awch, 4096)) << kpszHow;
      EXPECT_EQ(Narrow(awchProgram), Narrow(awch)) << kpszHow;
    }
  };
  // This branch is for the copies started further down. It returns before the fork, so a copy does
  // not start copies of its own.
  if (const char* kpszHow = getenv("ORDAN_TEST_STARTED_AS")) {
    // The started copy: away from the folder it was started in.
    ASSERT_EQ(0, chdir("/"));
    ExpectOwnModuleNamedAsTheProgram(kpszHow);
    return;
  }
  ExpectOwnModuleNamedAsTheProgram("by its full path");
  char buf[PATH_MAX];
  // readlink adds no terminator, so the string is built from the count it returns.
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  ASSERT_GT(n, 0);
  const fs::path kProgram(std::string(buf, static_cast<size_t>(n)));
  // Limits each copy to this one test, so its exit status speaks for this test alone.
  const std::string kstrFilter =
      "--gtest_filter=PlatformProcessTest.TheProgramsOwnModuleIsNamedByItsRealPathHoweverItWasStarted";
  struct Start {
    const char* pszHow;
    std::string strArgv0;
  };
  // With "./" the name is resolved against the current folder; without a slash execvp searches
  // PATH for it, which is set below to the program's folder.
  for (const Start& krStart : {Start{"by a relative path", "./" + kProgram.filename().string()},
                               Start{"by its bare name on PATH", kProgram.filename().string()}}) {
    const pid_t kChild = fork();
    ASSERT_NE(-1, kChild);
    if (kChild == 0) {
      // 126 marks a failed change of folder and 127 a failed exec, so the status printed on
      // failure tells them apart.
      if (chdir(kProgram.parent_path().c_str()) != 0) _exit(126);
      setenv("ORDAN_TEST_STARTED_AS", krStart.pszHow, 1);
      setenv("PATH", kProgram.parent_path().c_str(), 1);
      char* apszArgv[] = {const_cast<char*>(krStart.strArgv0.c_str()), const_cast<char*>(kstrFilter.c_str()),
                          const_cast<char*>("--gtest_brief=1"), nullptr};
      execvp(apszArgv[0], apszArgv);
      _exit(127);
    }
    int iStatus = 0;
    ASSERT_EQ(kChild, waitpid(kChild, &iStatus, 0));
    // A test program exits with 0 when its tests pass, so the status carries the verdict of the
    // checks made inside the copy.
    EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0) << krStart.pszHow << ": status " << iStatus;
  }
}

// Every loaded object (the program, its libraries, the loader) is found by
// any address inside its segments, with the base and the file dladdr gives.
TEST(PlatformProcessTest, ModulesAreFoundByAnyAddressInThem) {
  struct Sample {
    const void* pvAddress;
    std::string strObject;
  };
  std::vector<Sample> vSamples;
  // The callback is a plain C function pointer, so the lambda can capture nothing and gets the
  // vector through the void pointer.
  dl_iterate_phdr(
      [](dl_phdr_info* pInfo, size_t, void* pv) {
        auto& rv = *static_cast<std::vector<Sample>*>(pv);
        for (int i = 0; i < pInfo->dlpi_phnum; ++i) {
          const ElfW(Phdr)& krSegment = pInfo->dlpi_phdr[i];
          // Just the loadable segments occupy memory of the object; an empty one has no last byte
          // to sample.
          if (krSegment.p_type != PT_LOAD || krSegment.p_memsz == 0) continue;
          const auto* kpb = reinterpret_cast<const unsigned char*>(pInfo->dlpi_addr + krSegment.p_vaddr);
          // First, middle and last byte: a segment of 0x1000 bytes gives the offsets 0, 0x800 and
          // 0xFFF. The ends are where a wrong bound would show.
          for (size_t offset : {size_t(0), size_t(krSegment.p_memsz / 2), size_t(krSegment.p_memsz - 1)})
            rv.push_back({kpb + offset, pInfo->dlpi_name});
        }
        // Any other value would stop the walk at this object.
        return 0;
      },
      &vSamples);
  // Every segment adds three samples, so more than 12 means at least five segments. It guards
  // against a walk that found next to nothing.
  ASSERT_GT(vSamples.size(), 12u);
  for (const Sample& krSample : vSamples) {
    Dl_info info{};
    ASSERT_NE(0, dladdr(krSample.pvAddress, &info)) << krSample.strObject;
    const HMODULE kh = plat::GetModuleOfAddress(krSample.pvAddress);
    EXPECT_EQ(static_cast<void*>(kh), info.dli_fbase) << krSample.strObject << " at " << krSample.pvAddress;
    WCHAR awch[4096];
    ASSERT_NE(0u, GetModuleFileNameW(kh, awch, 4096)) << krSample.strObject;
    char buf[PATH_MAX];
    // The loader may know a file by a link or a relative name, while the module is named by its
    // real path. Where no real path can be had, the loader's own name is the measure.
    const char* kpszReal = realpath(info.dli_fname, buf);
    EXPECT_EQ(Narrow(awch), Narrow(plat::ToWindowsPath(kpszReal != nullptr ? kpszReal : info.dli_fname)))
        << krSample.strObject;
  }
  // Memory of no object: no module, and no name for an address that is no module's base.
  const std::vector<int> kvHeap(16);
  EXPECT_EQ(nullptr, plat::GetModuleOfAddress(kvHeap.data()));
  EXPECT_EQ(nullptr, plat::GetModuleOfAddress(nullptr));
  WCHAR awch[MAX_PATH];
  // One byte past the base lies inside the module but is not its handle. An address within a
  // module finds it through GetModuleOfAddress, yet GetModuleFileNameW takes nothing but the base.
  const auto* kpbInside = reinterpret_cast<const unsigned char*>(plat::GetModuleOfAddress(vSamples.front().pvAddress)) + 1;
  EXPECT_EQ(0u, GetModuleFileNameW(reinterpret_cast<HMODULE>(const_cast<unsigned char*>(kpbInside)), awch, MAX_PATH));
  EXPECT_EQ(DWORD(ERROR_MOD_NOT_FOUND), GetLastError());
}

// A loaded library by its file name, with or without a folder, or by its
// platform name; a name no loaded object has finds none.
TEST(PlatformProcessTest, ALoadedLibraryIsFoundByItsNameAndAnAbsentOneIsNot) {
  Dl_info info{};
  // The address of a platform function leads to the library that holds it, which gives the
  // expected handle without asking GetModuleHandleW itself.
  ASSERT_NE(0, dladdr(reinterpret_cast<void*>(&GetModuleHandleW), &info));
  const HMODULE khPlatcore = static_cast<HMODULE>(info.dli_fbase);
  const struct {
    const WCHAR* pszName;
    HMODULE hExpected;
  } kaCases[] = {
      {u"libplatcore.so", khPlatcore},
      {u"platcore.dll", khPlatcore},
      {u"C:\\elsewhere\\libplatcore.so", khPlatcore},
      {u"nosuchmodule.dll", nullptr},
      {u"libnosuchmodule.so", nullptr},
  };
  for (const auto& krCase : kaCases) {
    // Cleared before each lookup, so an error left by an earlier case cannot pass for this one's.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(krCase.hExpected, GetModuleHandleW(krCase.pszName)) << Narrow(krCase.pszName);
    if (krCase.hExpected == nullptr) {
      EXPECT_EQ(DWORD(ERROR_MOD_NOT_FOUND), GetLastError()) << Narrow(krCase.pszName);
    }
  }
}

TEST(PlatformTokensTest, TheProcessTokenNamesTheProcessAccount) {
  HANDLE hToken = nullptr;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &hToken));
  DWORD cb = 0;
  EXPECT_FALSE(GetTokenInformation(hToken, TokenUser, nullptr, 0, &cb));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
  std::vector<BYTE> buffer(cb);
  ASSERT_TRUE(GetTokenInformation(hToken, TokenUser, buffer.data(), cb, &cb));
  // The SID lies inside the buffer, so the buffer has to live until the last lookup that uses it.
  PSID pSid = reinterpret_cast<PTOKEN_USER>(buffer.data())->User.Sid;
  DWORD cchName = 0, cchDomain = 0;
  SID_NAME_USE eUse;
  // With no buffers the call fails but fills in both sizes, terminators included. After the second
  // call the counts leave the terminator out, which is why the name is cut to cchName before it is
  // compared.
  EXPECT_FALSE(LookupAccountSidW(nullptr, pSid, nullptr, &cchName, nullptr, &cchDomain, &eUse));
  EXPECT_EQ(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER), GetLastError());
  ASSERT_GT(cchName, 0u);
  ASSERT_GT(cchDomain, 0u);
  std::u16string name(cchName, u'\0'), domain(cchDomain, u'\0');
  ASSERT_TRUE(LookupAccountSidW(nullptr, pSid, name.data(), &cchName, domain.data(), &cchDomain, &eUse));
  name.resize(cchName);
  EXPECT_EQ(plat::Identity::Process().UserName(), name);

  // Query access alone may not adjust privileges.
  LUID luid;
  ASSERT_TRUE(LookupPrivilegeValueW(nullptr, SE_TCB_NAME, &luid));
  // A count of 1 followed by a single privilege to enable. The handle was opened with TOKEN_QUERY
  // alone, so the change is refused whatever the account holds.
  TOKEN_PRIVILEGES tp{1, {{luid, SE_PRIVILEGE_ENABLED}}};
  EXPECT_FALSE(AdjustTokenPrivileges(hToken, FALSE, &tp, 0, nullptr, nullptr));
  EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), GetLastError());
  CloseHandle(hToken);
  EXPECT_FALSE(LookupPrivilegeValueW(nullptr, u"SeNoSuchPrivilege", &luid));
}

// What one process identity enabled does not carry over to the next, nor to
// the same account set again: each starts as a fresh process would.
TEST(PlatformTokensTest, TheProcessTokensPrivilegesBelongToTheIdentitySet) {
  // Kept to be set again at the end, since the process identity is shared by the tests that
  // follow.
  const plat::Identity oProcess = plat::Identity::Process();
  LUID luid;
  ASSERT_TRUE(LookupPrivilegeValueW(nullptr, u"SeLoadDriverPrivilege", &luid));
  // Opens the process token anew on each call, so it sees the token of the identity set at that
  // moment. A privilege the token does not list counts as not enabled.
  const auto enabled = [&] {
    HANDLE hToken = nullptr;
    EXPECT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &hToken));
    DWORD cb = 0;
    GetTokenInformation(hToken, TokenPrivileges, nullptr, 0, &cb);
    std::vector<BYTE> buffer(cb);
    EXPECT_TRUE(GetTokenInformation(hToken, TokenPrivileges, buffer.data(), cb, &cb));
    CloseHandle(hToken);
    DWORD cPrivileges = 0;
    std::memcpy(&cPrivileges, buffer.data(), sizeof(cPrivileges));
    bool fEnabled = false;
    for (DWORD i = 0; i < cPrivileges; ++i) {
      LUID_AND_ATTRIBUTES entry;
      // The entries follow the count directly, 12 bytes apiece, at offsets 4, 16, 28 and so on.
      // Copying them out avoids reading a structure through a pointer into a byte buffer.
      std::memcpy(&entry, buffer.data() + sizeof(DWORD) + i * sizeof(entry), sizeof(entry));
      if (entry.Luid.LowPart == luid.LowPart) fEnabled = (entry.Attributes & SE_PRIVILEGE_ENABLED) != 0;
    }
    return fEnabled;
  };
  // The first case sets the same account again, the second a different one. Both must drop what
  // was enabled.
  for (const plat::Identity& krNext : {plat::Identity::LocalSystem(), plat::Identity::Account(u"token-admin", true)}) {
    SCOPED_TRACE(Narrow(krNext.UserName()));
    plat::Identity::SetProcess(plat::Identity::LocalSystem());
    HANDLE hToken = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &hToken));
    TOKEN_PRIVILEGES tp{1, {{luid, SE_PRIVILEGE_ENABLED}}};
    ASSERT_TRUE(AdjustTokenPrivileges(hToken, FALSE, &tp, 0, nullptr, nullptr));
    CloseHandle(hToken);
    // Shows that the privilege really was on; without this the check after the switch could pass
    // for a token that never had it.
    EXPECT_TRUE(enabled());
    plat::Identity::SetProcess(krNext);
    EXPECT_FALSE(enabled());
  }
  plat::Identity::SetProcess(oProcess);
}

TEST(PlatformTokensTest, PrivilegesAreHeldByAccountKind) {
  struct Case {
    plat::Identity identity;
    bool fHoldsTcb;
  } kCases[] = {{plat::Identity::LocalSystem(), true},
                {plat::Identity::Account(u"token-admin", true), false},
                {plat::Identity::Account(u"token-user", false), false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(Narrow(c.identity.UserName()));
    HANDLE hToken = plat::CreateTokenForIdentity(c.identity, 1);
    LUID luid;
    ASSERT_TRUE(LookupPrivilegeValueW(nullptr, SE_TCB_NAME, &luid));
    TOKEN_PRIVILEGES tp{1, {{luid, SE_PRIVILEGE_ENABLED}}};
    TOKEN_PRIVILEGES previous{};
    DWORD cb = 0;
    ASSERT_TRUE(AdjustTokenPrivileges(hToken, FALSE, &tp, sizeof(previous), &previous, &cb));
    // The call succeeds even when the token lacks the privilege, so the last error alone tells:
    // ERROR_SUCCESS if it was held, ERROR_NOT_ALL_ASSIGNED if not.
    EXPECT_EQ(c.fHoldsTcb ? static_cast<DWORD>(ERROR_SUCCESS) : static_cast<DWORD>(ERROR_NOT_ALL_ASSIGNED), GetLastError());

    HANDLE hDuplicate = nullptr;
    ASSERT_TRUE(DuplicateTokenEx(hToken, MAXIMUM_ALLOWED, nullptr, SecurityImpersonation, TokenImpersonation, &hDuplicate));
    // The session starts as 9, so the 1 checked below must come from the call. It is the session
    // the original token was made with, which the duplicate has to keep.
    DWORD dwType = 0, dwSession = 9;
    ASSERT_TRUE(GetTokenInformation(hDuplicate, TokenType, &dwType, sizeof(dwType), &cb));
    EXPECT_EQ(static_cast<DWORD>(TokenImpersonation), dwType);
    ASSERT_TRUE(GetTokenInformation(hDuplicate, TokenSessionId, &dwSession, sizeof(dwSession), &cb));
    EXPECT_EQ(1u, dwSession);

    LPVOID pEnv = nullptr;
    ASSERT_TRUE(CreateEnvironmentBlock(&pEnv, hDuplicate, FALSE));
    bool fUserName = false;
    // Walks the block string by string: length plus one steps over each terminator, and an empty
    // string ends it. In "A=1", "B=2" and the closing null the pointer moves 4 units twice and
    // then stops.
    for (auto* p = static_cast<const char16_t*>(pEnv); *p; p += std::char_traits<char16_t>::length(p) + 1)
      fUserName = fUserName || std::u16string(p) == u"USERNAME=" + c.identity.UserName();
    EXPECT_TRUE(fUserName);
    DestroyEnvironmentBlock(pEnv);
    CloseHandle(hDuplicate);
    CloseHandle(hToken);
  }
}

}  // namespace
