// A completed job reaching its port: the document's output file on any port,
// a port that is a path, a port that is neither; a paused job
// held until it is resumed; an aborted document leaving no job behind.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "PeerProgram.h"
#include "ProgramArgs.h"
#include "PlatformPath.h"
#include "PlatformRoot.h"
#include "PlatformSecurity.h"
#include "ProcessAdministrator.h"
#include "ScratchFolder.h"
#include "Spooler.h"
#include "SpoolerFaultSeam.h"
#include "SpoolerPorts.h"
#include "TestDisks.h"
#include "WaitForWork.h"

namespace {

class SpoolerPortOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string strDirTemplate = ordantest::TempTemplate("spooler-port-test-XXXXXX");
    char* dir = strDirTemplate.data();
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_root = dir;
    plat::PlatformRoot::Set(m_root);
    std::filesystem::create_directories(plat::ToHostPath(u"C:\\out"));
  }
  void TearDown() override {
    if (m_hPrinter != nullptr) ClosePrinter(m_hPrinter);
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }
  void AddPrinter(const std::u16string& krPort, DWORD dwAttributes = 0) {
    PRINTER_INFO_2W info{};
    std::u16string n = u"Port printer", port = krPort, driver = u"Ordan Driver";
    info.Attributes = dwAttributes;
    info.pPrinterName = n.data();
    info.pPortName = port.data();
    info.pDriverName = driver.data();
    m_hPrinter = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    ASSERT_NE(m_hPrinter, nullptr);
  }
  DWORD Start(const char16_t* pszOutput) {
    std::u16string doc = u"Report";
    std::u16string output = pszOutput != nullptr ? pszOutput : u"";
    DOC_INFO_1W oDoc{doc.data(), pszOutput != nullptr ? output.data() : nullptr, nullptr};
    return StartDocPrinterW(m_hPrinter, 1, reinterpret_cast<LPBYTE>(&oDoc));
  }
  void Write(const std::string& krData) {
    DWORD dw = 0;
    ASSERT_TRUE(StartPagePrinter(m_hPrinter));
    ASSERT_TRUE(WritePrinter(m_hPrinter, const_cast<char*>(krData.data()), DWORD(krData.size()), &dw));
    ASSERT_TRUE(EndPagePrinter(m_hPrinter));
  }
  // A job of the owner to the file, paused before its data: held once written.
  DWORD HeldJob(const plat::Identity& krOwner, const char16_t* pszOutput, const std::string& krData) {
    plat::Identity::ThreadScope asOwner(krOwner);
    const DWORD kdwJob = Start(pszOutput);
    EXPECT_NE(0u, kdwJob);
    EXPECT_TRUE(SetJobW(m_hPrinter, kdwJob, 0, nullptr, JOB_CONTROL_PAUSE));
    Write(krData);
    EXPECT_TRUE(EndDocPrinter(m_hPrinter));
    return kdwJob;
  }
  // The printer opened for use by who the thread is now, a job started to the
  // file and the data written: the job's end is the caller's.
  static HANDLE JobWritten(const std::u16string& krOutput, const std::string& krData) {
    HANDLE h = nullptr;
    PRINTER_DEFAULTSW use{nullptr, nullptr, PRINTER_ACCESS_USE};
    if (!OpenPrinterW(const_cast<LPWSTR>(u"Port printer"), &h, &use)) {
      ADD_FAILURE() << "OpenPrinterW: " << GetLastError();
      return nullptr;
    }
    std::u16string doc = u"Report", output = krOutput;
    DOC_INFO_1W oDoc{doc.data(), output.data(), nullptr};
    DWORD dw = 0;
    EXPECT_NE(0u, StartDocPrinterW(h, 1, reinterpret_cast<LPBYTE>(&oDoc)));
    EXPECT_TRUE(WritePrinter(h, const_cast<char*>(krData.data()), DWORD(krData.size()), &dw));
    return h;
  }
  static std::string ReadHost(const std::u16string& krWindows) {
    std::ifstream in(plat::ToHostPath(krWindows.c_str()), std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("<none>");
  }
  DWORD Status(DWORD dwJob) {
    BYTE ab[1024] = {};
    DWORD cb = 0;
    if (!GetJobW(m_hPrinter, dwJob, 1, ab, sizeof ab, &cb)) return 0xFFFFFFFFu;
    return reinterpret_cast<JOB_INFO_1W*>(ab)->Status;
  }
  // Adding printers and drivers is an administrator's work.
  ordantest::ProcessAdministrator m_administrator;
  std::string m_root;
  HANDLE m_hPrinter = nullptr;
};

}  // namespace

TEST_F(SpoolerPortOutputTest, ACompletedJobGoesToItsOutputFileOnAnyPortElseToAPathPort) {
  struct Case {
    const char16_t* pszPort;
    const char16_t* pszOutput;
    const char16_t* pszExpected;  // null: no file written
  };
  const Case kaCases[] = {
      {u"FILE:", u"C:\\out\\doc.prn", u"C:\\out\\doc.prn"},
      {u"file:", u"C:\\out\\lower.prn", u"C:\\out\\lower.prn"},
      {u"C:\\out\\port.prn", nullptr, u"C:\\out\\port.prn"},
      {u"C:\\out\\port2.prn", u"C:\\out\\named.prn", u"C:\\out\\named.prn"},
      {u"FILE:", nullptr, nullptr},
      {u"LPT1:", u"C:\\out\\lpt.prn", u"C:\\out\\lpt.prn"},
      {u"LPT1:", nullptr, nullptr},
      {u"\\\\server\\queue", u"C:\\out\\unc.prn", u"C:\\out\\unc.prn"},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(std::string(k.pszPort, k.pszPort + std::char_traits<char16_t>::length(k.pszPort)));
    // Kept once printed, so that its status can be read.
    AddPrinter(k.pszPort, PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS);
    const DWORD kdwJob = Start(k.pszOutput);
    ASSERT_NE(0u, kdwJob);
    Write("%!PS\nshowpage\n");
    EXPECT_TRUE(EndDocPrinter(m_hPrinter));
    std::u16string strOutput;
    EXPECT_EQ(k.pszExpected != nullptr, bool(plat::GetJobPortOutput(m_hPrinter, kdwJob, &strOutput)));
    if (k.pszExpected != nullptr) {
      EXPECT_TRUE(strOutput == k.pszExpected);
      EXPECT_EQ("%!PS\nshowpage\n", ReadHost(k.pszExpected));
      EXPECT_EQ(JOB_STATUS_PRINTED, Status(kdwJob));
    }
    if (k.pszOutput != nullptr && (k.pszExpected == nullptr || std::u16string(k.pszOutput) != k.pszExpected)) {
      EXPECT_EQ("<none>", ReadHost(k.pszOutput));
    }
    if (std::u16string(k.pszPort).rfind(u"C:\\", 0) == 0 && std::u16string(k.pszPort) != k.pszExpected) {
      EXPECT_EQ("<none>", ReadHost(k.pszPort)) << "the document's output file, not the port's";
    }
    DeletePrinter(m_hPrinter);
    ClosePrinter(m_hPrinter);
    m_hPrinter = nullptr;
  }
}

TEST_F(SpoolerPortOutputTest, APausedJobReachesThePortOnlyWhenResumed) {
  AddPrinter(u"FILE:", PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS);
  const DWORD kdwJob = Start(u"C:\\out\\held.prn");
  ASSERT_NE(0u, kdwJob);
  ASSERT_TRUE(SetJobW(m_hPrinter, kdwJob, 0, nullptr, JOB_CONTROL_PAUSE));
  EXPECT_EQ(JOB_STATUS_PAUSED, Status(kdwJob));
  Write("held bytes");
  EXPECT_TRUE(EndDocPrinter(m_hPrinter));
  std::u16string strOutput;
  EXPECT_FALSE(plat::GetJobPortOutput(m_hPrinter, kdwJob, &strOutput));
  EXPECT_EQ("<none>", ReadHost(u"C:\\out\\held.prn"));
  ASSERT_TRUE(SetJobW(m_hPrinter, kdwJob, 0, nullptr, JOB_CONTROL_RESUME));
  EXPECT_EQ("held bytes", ReadHost(u"C:\\out\\held.prn"));
  EXPECT_TRUE(plat::GetJobPortOutput(m_hPrinter, kdwJob, &strOutput));
  EXPECT_EQ(JOB_STATUS_PRINTED, Status(kdwJob));
  // A second resume sends nothing again.
  std::filesystem::remove(plat::ToHostPath(u"C:\\out\\held.prn"));
  ASSERT_TRUE(SetJobW(m_hPrinter, kdwJob, 0, nullptr, JOB_CONTROL_RESUME));
  EXPECT_EQ("<none>", ReadHost(u"C:\\out\\held.prn"));
}

TEST_F(SpoolerPortOutputTest, ResumingAJobStillBeingWrittenSendsNothingYet) {
  AddPrinter(u"FILE:");
  const DWORD kdwJob = Start(u"C:\\out\\open.prn");
  ASSERT_TRUE(SetJobW(m_hPrinter, kdwJob, 0, nullptr, JOB_CONTROL_PAUSE));
  Write("part");
  ASSERT_TRUE(SetJobW(m_hPrinter, kdwJob, 0, nullptr, JOB_CONTROL_RESUME));
  EXPECT_EQ("<none>", ReadHost(u"C:\\out\\open.prn"));
  EXPECT_TRUE(EndDocPrinter(m_hPrinter));
  EXPECT_EQ("part", ReadHost(u"C:\\out\\open.prn"));
}

TEST_F(SpoolerPortOutputTest, AnAbortedDocumentLeavesNoJob) {
  AddPrinter(u"FILE:");
  const DWORD kdwJob = Start(u"C:\\out\\aborted.prn");
  ASSERT_NE(0u, kdwJob);
  Write("never printed");
  EXPECT_TRUE(AbortPrinter(m_hPrinter));
  std::vector<BYTE> vData;
  EXPECT_FALSE(plat::ReadJobData(kdwJob, &vData));
  DWORD cb = 0;
  EXPECT_FALSE(GetJobW(m_hPrinter, kdwJob, 1, nullptr, 0, &cb));
  EXPECT_EQ("<none>", ReadHost(u"C:\\out\\aborted.prn"));
  // The handle has no document any more.
  EXPECT_FALSE(EndDocPrinter(m_hPrinter));
  EXPECT_EQ(DWORD(ERROR_SPL_NO_STARTDOC), GetLastError());
  EXPECT_FALSE(AbortPrinter(m_hPrinter));
}

TEST_F(SpoolerPortOutputTest, APortFileThatCannotBeWrittenFailsTheEnd) {
  AddPrinter(u"C:\\missing\\folder\\port.prn");
  const DWORD kdwJob = Start(nullptr);
  Write("x");
  EXPECT_FALSE(EndDocPrinter(m_hPrinter));
  std::u16string strOutput;
  EXPECT_FALSE(plat::GetJobPortOutput(m_hPrinter, kdwJob, &strOutput));
  std::vector<BYTE> vData;
  EXPECT_TRUE(plat::ReadJobData(kdwJob, &vData));
  EXPECT_EQ(1u, vData.size());
}

// A device the job goes to (print to file) that refuses its bytes fails the
// end with its reason, and stays: only a file of the job is removed.
TEST_F(SpoolerPortOutputTest, ADeviceThatRefusesTheJobFailsTheEndAndStays) {
  const std::string kstrDevice = plat::ToHostPath(u"C:\\out\\full");
  // The system's device that is always full; making one needs the right to.
  if (mknod(kstrDevice.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) GTEST_SKIP() << "no device can be made here";
  AddPrinter(u"LPT1:");
  const DWORD kdwJob = Start(u"C:\\out\\full");
  ASSERT_NE(0u, kdwJob);
  Write(std::string(70000, 'x'));
  EXPECT_FALSE(EndDocPrinter(m_hPrinter));
  EXPECT_EQ(DWORD(ERROR_DISK_FULL), GetLastError());
  struct stat st {};
  ASSERT_EQ(0, lstat(kstrDevice.c_str(), &st));
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// A held job whose file is a device or a pipe is written only by its owner's
// own delivery: another account resuming it (an administrator) is refused
// at once, where it waited for as long as no reader came; the null device
// and files are written whoever resumes. The owner's own resume writes the
// pipe for its reader.
TEST_F(SpoolerPortOutputTest, AHeldJobToADeviceOrAPipeIsWrittenOnlyByItsOwnersDelivery) {
  AddPrinter(u"FILE:", PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS);
  const std::string kstrPipe = plat::ToHostPath(u"C:\\out\\job.pipe");
  ASSERT_EQ(mkfifo(kstrPipe.c_str(), 0666), 0);
  const plat::Identity kOwner = plat::Identity::Account(u"spl-owner", false);
  const plat::Identity kAdministrator = plat::Identity::Account(u"spl-admin", true);
  // Resumes as the account; a resume that waits on the pipe is let go by a reader.
  const auto kResume = [&](const plat::Identity& krWho, DWORD dwJob, std::string* pstrRead) {
    std::atomic<bool> fDone{false};
    DWORD dwError = 0;
    std::thread oResume([&] {
      plat::Identity::ThreadScope scope(krWho);
      SetLastError(0);
      if (!SetJobW(m_hPrinter, dwJob, 0, nullptr, JOB_CONTROL_RESUME)) dwError = GetLastError();
      fDone = true;
    });
    // A refused resume ends at once; one that waits for a reader is seen
    // at the bound.
    if (pstrRead == nullptr) ordantest::WaitForWork([&] { return fDone.load(); });
    const bool kfWaited = !fDone;
    if (!fDone) {
      const int kfd = open(kstrPipe.c_str(), O_RDONLY | O_CLOEXEC);
      char ach[4096];
      for (ssize_t n; kfd >= 0 && (n = read(kfd, ach, sizeof ach)) > 0;)
        if (pstrRead != nullptr) pstrRead->append(ach, size_t(n));
      if (kfd >= 0) close(kfd);
    }
    oResume.join();
    EXPECT_FALSE(kfWaited && pstrRead == nullptr) << "the resume waited for a reader of the pipe";
    return dwError;
  };
  const struct {
    const char* pszCase;
    const char16_t* pszOutput;
    DWORD dwError;  // of another account's resume
  } kaCases[] = {{"a pipe", u"C:\\out\\job.pipe", ERROR_ACCESS_DENIED},
                 {"a terminal", u"Z:\\dev\\ptmx", ERROR_ACCESS_DENIED},
                 {"the null device", u"Z:\\dev\\null", 0},
                 {"a file", u"C:\\out\\held.prn", 0}};
  for (const auto& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszCase);
    const DWORD kdwJob = HeldJob(kOwner, krCase.pszOutput, "held bytes");
    EXPECT_EQ(kResume(kAdministrator, kdwJob, nullptr), krCase.dwError);
    std::u16string strOutput;
    EXPECT_EQ(bool(plat::GetJobPortOutput(m_hPrinter, kdwJob, &strOutput)), krCase.dwError == 0);
  }
  EXPECT_EQ("held bytes", ReadHost(u"C:\\out\\held.prn"));
  // The owner's own resume writes the pipe it asked for.
  const DWORD kdwJob = HeldJob(kOwner, u"C:\\out\\job.pipe", "held bytes");
  std::string strRead;
  EXPECT_EQ(kResume(kOwner, kdwJob, &strRead), 0u);
  EXPECT_EQ(strRead, "held bytes");
}

namespace {

// Administrators and the local system account full control, Users read and
// execute, inherited by what is below.
plat::ObjectSecurity ReadOnlyForUsers() {
  plat::ObjectSecurity security;
  security.dacl = {{0, 0x3, 0x1F01FF, u"S-1-5-32-544"}, {0, 0x3, 0x1F01FF, u"S-1-5-18"},
                   {0, 0x3, 0x1200A9, u"S-1-5-32-545"}};
  return security;
}

}  // namespace

// The job's file is written with its owner's rights, never the spooler's: a
// plain user who may not write it is refused at the document's start and no
// byte reaches it; an administrator prints there.
TEST_F(SpoolerPortOutputTest, TheJobsFileIsWrittenAsItsOwner) {
  std::filesystem::create_directories(plat::ToHostPath(u"C:\\locked"));
  std::ofstream(plat::ToHostPath(u"C:\\locked\\existing.prn")) << "old";
  ASSERT_TRUE(plat::PlatformSecurity::Write(plat::PlatformSecurity::FileObjectName(u"C:\\locked"), ReadOnlyForUsers()));
  struct Case {
    const char16_t* pszPort;
    const char16_t* pszOutput;
    const char16_t* pszTarget;
  };
  const Case kaCases[] = {
      {u"FILE:", u"C:\\locked\\new.prn", u"C:\\locked\\new.prn"},
      {u"FILE:", u"C:\\locked\\existing.prn", u"C:\\locked\\existing.prn"},
      {u"C:\\locked\\port.prn", nullptr, u"C:\\locked\\port.prn"},
  };
  const plat::Identity kUser = plat::Identity::Account(u"job-user", false);
  const plat::Identity kAdministrator = plat::Identity::Account(u"job-admin", true);
  for (const Case& k : kaCases) {
    SCOPED_TRACE(std::string(k.pszTarget, k.pszTarget + std::char_traits<char16_t>::length(k.pszTarget)));
    AddPrinter(k.pszPort);
    const std::string kBefore = ReadHost(k.pszTarget);
    {
      plat::Identity::ThreadScope asUser(kUser);
      HANDLE h = nullptr;
      PRINTER_DEFAULTSW use{nullptr, nullptr, PRINTER_ACCESS_USE};
      ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"Port printer"), &h, &use));
      std::u16string doc = u"Report", output = k.pszOutput != nullptr ? k.pszOutput : u"";
      DOC_INFO_1W oDoc{doc.data(), k.pszOutput != nullptr ? output.data() : nullptr, nullptr};
      EXPECT_EQ(0u, StartDocPrinterW(h, 1, reinterpret_cast<LPBYTE>(&oDoc)));
      EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), GetLastError());
      ClosePrinter(h);
    }
    EXPECT_EQ(kBefore, ReadHost(k.pszTarget));
    {
      plat::Identity::ThreadScope asAdministrator(kAdministrator);
      const DWORD kdwJob = Start(k.pszOutput);
      ASSERT_NE(0u, kdwJob);
      Write("admin");
      EXPECT_TRUE(EndDocPrinter(m_hPrinter));
    }
    EXPECT_EQ("admin", ReadHost(k.pszTarget));
    DeletePrinter(m_hPrinter);
    ClosePrinter(m_hPrinter);
    m_hPrinter = nullptr;
  }
}

// A file its owner may write in a folder where she may not add one is
// written in its place: no part can be made beside it. The file keeps its
// own descriptor, and nothing else is left in the folder.
TEST_F(SpoolerPortOutputTest, AFileItsOwnerMayWriteInAFolderSheMayNotAddToIsWrittenInItsPlace) {
  AddPrinter(u"FILE:");
  std::filesystem::create_directories(plat::ToHostPath(u"C:\\shut"));
  std::ofstream(plat::ToHostPath(u"C:\\shut\\hers.prn")) << "old";
  ASSERT_TRUE(plat::PlatformSecurity::Write(plat::PlatformSecurity::FileObjectName(u"C:\\shut"), ReadOnlyForUsers()));
  const plat::Identity kUser = plat::Identity::Account(u"job-user", false);
  plat::ObjectSecurity oHers;
  oHers.dacl = {{0, 0, 0x1F01FF, u"S-1-5-32-544"}, {0, 0, 0x1F01FF, kUser.Sid()}};
  const std::u16string kstrHers = plat::PlatformSecurity::FileObjectName(u"C:\\shut\\hers.prn");
  ASSERT_TRUE(plat::PlatformSecurity::Write(kstrHers, oHers));
  {
    plat::Identity::ThreadScope asUser(kUser);
    const HANDLE h = JobWritten(u"C:\\shut\\hers.prn", "hers");
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(EndDocPrinter(h)) << GetLastError();
    ClosePrinter(h);
  }
  EXPECT_EQ("hers", ReadHost(u"C:\\shut\\hers.prn"));
  std::vector<std::string> vNames;
  for (const auto& krEntry : std::filesystem::directory_iterator(plat::ToHostPath(u"C:\\shut")))
    vNames.push_back(krEntry.path().filename().string());
  EXPECT_EQ(std::vector<std::string>{"hers.prn"}, vNames);
  plat::ObjectSecurity oKept;
  ASSERT_TRUE(plat::PlatformSecurity::Read(kstrHers, oKept));
  ASSERT_EQ(oHers.dacl.size(), oKept.dacl.size());
  EXPECT_EQ(kUser.Sid(), oKept.dacl[1].sid);
}

// Rights taken away while the job was written count at its end: the spooler
// writes as the owner, not with what the start found.
TEST_F(SpoolerPortOutputTest, AJobsOwnerWhoLostTheRightToItsFileGetsNothingWritten) {
  AddPrinter(u"FILE:");
  std::filesystem::create_directories(plat::ToHostPath(u"C:\\later"));
  const plat::Identity kUser = plat::Identity::Account(u"job-user", false);
  plat::Identity::ThreadScope asUser(kUser);
  const HANDLE h = JobWritten(u"C:\\later\\job.prn", "x");
  ASSERT_NE(h, nullptr);
  ASSERT_TRUE(plat::PlatformSecurity::Write(plat::PlatformSecurity::FileObjectName(u"C:\\later"), ReadOnlyForUsers()));
  EXPECT_FALSE(EndDocPrinter(h));
  EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), GetLastError());
  EXPECT_EQ("<none>", ReadHost(u"C:\\later\\job.prn"));
  ClosePrinter(h);
}

// Applications print at once from processes of their own: every document
// gets a job of its own (two that took one id would share its spool file, and
// the second document could not start).
TEST_F(SpoolerPortOutputTest, DocumentsStartedByProcessesAtOnceGetAJobEach) {
  AddPrinter(u"NUL:");
  ClosePrinter(m_hPrinter);
  m_hPrinter = nullptr;
  constexpr int kcProcesses = 6, kcDocuments = 40;
  std::vector<pid_t> vChildren;
  std::vector<int> vReads;
  for (int i = 0; i < kcProcesses; ++i) {
    int afd[2];
    ASSERT_EQ(pipe(afd), 0);
    const pid_t kChild = fork();
    ASSERT_NE(kChild, -1);
    if (kChild == 0) {
      close(afd[0]);
      HANDLE h = nullptr;
      if (!OpenPrinterW(const_cast<LPWSTR>(u"Port printer"), &h, nullptr)) _exit(2);
      for (int iDoc = 0; iDoc < kcDocuments; ++iDoc) {
        std::u16string doc = u"Report";
        DOC_INFO_1W oDoc{doc.data(), nullptr, nullptr};
        const DWORD kdwJob = StartDocPrinterW(h, 1, reinterpret_cast<LPBYTE>(&oDoc));
        if (kdwJob == 0 || !EndDocPrinter(h) || write(afd[1], &kdwJob, sizeof kdwJob) != sizeof kdwJob) _exit(1);
      }
      _exit(0);
    }
    close(afd[1]);
    vChildren.push_back(kChild);
    vReads.push_back(afd[0]);
  }
  std::set<DWORD> setJobs;
  size_t cJobs = 0;
  for (int fd : vReads) {
    for (DWORD dw = 0; read(fd, &dw, sizeof dw) == ssize_t(sizeof dw); ++cJobs) setJobs.insert(dw);
    close(fd);
  }
  for (pid_t kChild : vChildren) {
    int iStatus = 0;
    ASSERT_EQ(waitpid(kChild, &iStatus, 0), kChild);
    EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0) << "a document could not start or end";
  }
  EXPECT_EQ(cJobs, size_t(kcProcesses * kcDocuments));
  EXPECT_EQ(setJobs.size(), cJobs) << "documents shared a job";
}

// A held job's spool file carries what its owner printed (a PIN, an account
// code): by its name it opens to its owner, administrators and the spooler,
// as ReadJobData does, and to no other user.
TEST_F(SpoolerPortOutputTest, AJobsSpoolFileOpensToItsOwnerAdministratorsAndTheSpoolerOnly) {
  AddPrinter(u"FILE:");
  const plat::Identity kOwner = plat::Identity::Account(u"spl-owner", false);
  const plat::Identity kOther = plat::Identity::Account(u"spl-other", false);
  const DWORD dwJob = HeldJob(kOwner, u"C:\\out\\held.prn", "@PJL SET HOLDKEY=\"1234\"\n");
  ASSERT_NE(0u, dwJob);
  const std::string digits = std::to_string(dwJob);
  const std::u16string file = u"C:\\Windows\\System32\\spool\\PRINTERS\\" +
                              std::u16string(5 - std::min<size_t>(5, digits.size()), u'0') +
                              std::u16string(digits.begin(), digits.end()) + u".SPL";
  ASSERT_TRUE(std::filesystem::exists(plat::ToHostPath(file.c_str())));
  const auto openAs = [&](const plat::Identity& who) {
    plat::Identity::ThreadScope scope(who);
    SetLastError(0);
    HANDLE h = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return GetLastError();
    CloseHandle(h);
    return DWORD(0);
  };
  EXPECT_EQ(openAs(kOther), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_EQ(openAs(kOwner), 0u);
  EXPECT_EQ(openAs(plat::Identity::Account(u"spl-admin", true)), 0u);
  EXPECT_EQ(openAs(plat::Identity::LocalSystem()), 0u);
  {
    // Nor does the folder let another user list or add what is not hers.
    plat::Identity::ThreadScope asOther(kOther);
    HANDLE h = CreateFileW(u"C:\\Windows\\System32\\spool\\PRINTERS\\99999.SPL", GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           0, nullptr);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  std::vector<BYTE> vData;
  {
    plat::Identity::ThreadScope asOther(kOther);
    EXPECT_FALSE(plat::ReadJobData(dwJob, &vData));
  }
}

// A job delivered into a port's file carries what its owner printed (the
// text, a PIN): the file opens to its owner, administrators and the system,
// to no other user, in a port folder made as such and in a folder made past
// the stand-ins (no descriptor of its own); another user who renames it
// reads it no better. The next job on the port, another user's, replaces
// it and is hers alone in turn.
TEST_F(SpoolerPortOutputTest, AJobsPortFileOpensToItsOwnerAdministratorsAndTheSystemOnly) {
  const plat::Identity kAlice = plat::Identity::Account(u"alice", false);
  const plat::Identity kMallory = plat::Identity::Account(u"mallory", false);
  const plat::Identity kAdministrator = plat::Identity::Account(u"port-admin", true);
  ASSERT_TRUE(plat::MakePortFolder(u"C:\\Ports"));
  const auto openAs = [](const plat::Identity& krWho, const std::u16string& krFile, std::string* pstrRead = nullptr) {
    plat::Identity::ThreadScope scope(krWho);
    HANDLE h = CreateFileW(krFile.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return GetLastError();
    char ach[256];
    DWORD cb = 0;
    if (pstrRead != nullptr && ReadFile(h, ach, sizeof ach, &cb, nullptr)) pstrRead->assign(ach, cb);
    CloseHandle(h);
    return DWORD(0);
  };
  const auto printAs = [](const plat::Identity& krWho, const std::string& krData) {
    plat::Identity::ThreadScope scope(krWho);
    HANDLE h = nullptr;
    PRINTER_DEFAULTSW use{nullptr, nullptr, PRINTER_ACCESS_USE};
    if (!OpenPrinterW(const_cast<LPWSTR>(u"Port printer"), &h, &use)) return false;
    std::u16string doc = u"Report";
    DOC_INFO_1W oDoc{doc.data(), nullptr, nullptr};
    DWORD dw = 0;
    const bool kfPrinted = StartDocPrinterW(h, 1, reinterpret_cast<LPBYTE>(&oDoc)) != 0 &&
                           WritePrinter(h, const_cast<char*>(krData.data()), DWORD(krData.size()), &dw) &&
                           EndDocPrinter(h);
    ClosePrinter(h);
    return kfPrinted;
  };
  const std::string kstrAlices = "@PJL SET HOLDKEY=\"1234\"\n<job-password>4711</job-password>\nsalaries\n";
  for (const char16_t* pszFolder : {u"C:\\Ports", u"C:\\out"}) {
    const std::u16string kstrFolder(pszFolder), kstrPort = kstrFolder + u"\\office.prn";
    SCOPED_TRACE(std::string(kstrPort.begin(), kstrPort.end()));
    AddPrinter(kstrPort);
    ASSERT_TRUE(printAs(kAlice, kstrAlices));
    std::string strRead;
    EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), openAs(kMallory, kstrPort, &strRead));
    EXPECT_EQ("", strRead) << "another user read the job";
    for (const plat::Identity& krReader : {kAlice, kAdministrator, plat::Identity::LocalSystem()}) {
      strRead.clear();
      EXPECT_EQ(0u, openAs(krReader, kstrPort, &strRead));
      EXPECT_EQ(kstrAlices, strRead);
    }
    // Moved by her, it is still alice's.
    const std::u16string kstrMoved = kstrFolder + u"\\mine.prn";
    strRead.clear();
    {
      plat::Identity::ThreadScope asMallory(kMallory);
      if (MoveFileW(kstrPort.c_str(), kstrMoved.c_str())) {
        EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), openAs(kMallory, kstrMoved, &strRead));
        MoveFileW(kstrMoved.c_str(), kstrPort.c_str());
      }
    }
    EXPECT_EQ("", strRead) << "another user read the job she moved";
    // Her own job on the printer replaces alice's, and is hers.
    ASSERT_TRUE(printAs(kMallory, "mallory's\n"));
    EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), openAs(kAlice, kstrPort));
    strRead.clear();
    EXPECT_EQ(0u, openAs(kMallory, kstrPort, &strRead));
    EXPECT_EQ("mallory's\n", strRead);
    DeletePrinter(m_hPrinter);
    ClosePrinter(m_hPrinter);
    m_hPrinter = nullptr;
  }
  // The port folder is listed and added to by Users; what the system and
  // administrators hold there, they do not replace.
  {
    plat::Identity::ThreadScope asMallory(kMallory);
    const std::u16string kstrSystems = u"C:\\Ports\\system.prn";
    {
      plat::Identity::ThreadScope asSystem(plat::Identity::LocalSystem());
      HANDLE h = CreateFileW(kstrSystems.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
      ASSERT_NE(h, INVALID_HANDLE_VALUE);
      CloseHandle(h);
    }
    EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), openAs(kMallory, kstrSystems));
  }
}

// A port folder a plain user made first is not hers to keep: made again as
// the port folder, it is refused to her in words, and an administrator
// gives it the port folder's descriptor, after which she neither renames it
// away and back nor reads another account's job in it.
TEST_F(SpoolerPortOutputTest, AFolderAPlainUserMadeFirstBecomesThePortFolderOnlyWithItsDescriptor) {
  const plat::Identity kMallory = plat::Identity::Account(u"mallory", false);
  const plat::Identity kAdministrator = plat::Identity::Account(u"port-admin", true);
  const auto errorAs = [](const plat::Identity& krWho, const std::function<bool()>& krCall) {
    plat::Identity::ThreadScope scope(krWho);
    SetLastError(0);
    return krCall() ? DWORD(0) : GetLastError();
  };
  ASSERT_EQ(0u, errorAs(kMallory, [] { return CreateDirectoryW(u"C:\\Ports", nullptr) != FALSE; }));
  EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), errorAs(kMallory, [] { return plat::MakePortFolder(u"C:\\Ports") != FALSE; }));
  EXPECT_EQ(0u, errorAs(kAdministrator, [] { return plat::MakePortFolder(u"C:\\Ports") != FALSE; }));
  // Given again as it stands, by anybody.
  EXPECT_EQ(0u, errorAs(kMallory, [] { return plat::MakePortFolder(u"C:\\Ports") != FALSE; }));
  EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED),
            errorAs(kMallory, [] { return MoveFileExW(u"C:\\Ports", u"C:\\Aside", 0) != FALSE; }));
  EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), errorAs(kMallory, [] { return RemoveDirectoryW(u"C:\\Ports") != FALSE; }));
  {
    plat::Identity::ThreadScope asAlice(plat::Identity::Account(u"alice", false));
    HANDLE h = CreateFileW(u"C:\\Ports\\office.prn", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
  }
  EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), errorAs(kMallory, [] {
              HANDLE h = CreateFileW(u"C:\\Ports\\office.prn", GENERIC_READ, 7, nullptr, OPEN_EXISTING, 0, nullptr);
              if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
              return h != INVALID_HANDLE_VALUE;
            }));
  // A link laid at the name is no folder.
  std::filesystem::create_directory_symlink(plat::ToHostPath(u"C:\\Ports"), plat::ToHostPath(u"C:\\Linked"));
  EXPECT_EQ(DWORD(ERROR_ALREADY_EXISTS), errorAs(kAdministrator, [] { return plat::MakePortFolder(u"C:\\Linked") != FALSE; }));
}

// The job's record in the queue names its document and owner: it opens to
// them as its spool file does, and to no other user.
TEST_F(SpoolerPortOutputTest, AJobsRecordOpensToItsOwnerAdministratorsAndTheSpoolerOnly) {
  AddPrinter(u"FILE:");
  const plat::Identity kOwner = plat::Identity::Account(u"spl-owner", false);
  const DWORD dwJob = HeldJob(kOwner, u"C:\\out\\held.prn", "@PJL SET HOLDKEY=\"1234\"\n");
  ASSERT_NE(0u, dwJob);
  const std::string kDigits = std::to_string(dwJob);
  const std::u16string kKey = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Port printer\\Jobs\\" +
                              std::u16string(kDigits.begin(), kDigits.end());
  const struct {
    const char* pszWho;
    plat::Identity oWho;
    LONG lExpected;
  } kaCases[] = {{"another user", plat::Identity::Account(u"spl-other", false), ERROR_ACCESS_DENIED},
                 {"its owner", kOwner, ERROR_SUCCESS},
                 {"an administrator", plat::Identity::Account(u"spl-admin", true), ERROR_SUCCESS},
                 {"the spooler", plat::Identity::LocalSystem(), ERROR_SUCCESS}};
  for (const auto& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszWho);
    plat::Identity::ThreadScope scope(krCase.oWho);
    HKEY hKey = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey.c_str(), 0, KEY_READ, &hKey), krCase.lExpected);
    if (hKey != nullptr) RegCloseKey(hKey);
  }
  // The record and its descriptor go with the job.
  ASSERT_TRUE(SetJobW(m_hPrinter, dwJob, 0, nullptr, JOB_CONTROL_DELETE));
  plat::ObjectSecurity oLeft;
  plat::PlatformSecurity::Read(plat::PlatformSecurity::KeyObjectName(u"MACHINE", kKey), oLeft);
  for (const plat::AccessEntry& krEntry : oLeft.dacl) EXPECT_NE(krEntry.sid, kOwner.Sid());
}

namespace {

// A child process that runs fnChild with the write end of a pipe and ends
// after it (unless it ended itself); the read end into rfdRead. -1 when
// none could start.
pid_t ForkWithPipe(int& rfdRead, const std::function<void(int)>& kfnChild) {
  int afd[2];
  if (pipe(afd) != 0) return -1;
  const pid_t kChild = fork();
  if (kChild == 0) {
    close(afd[0]);
    kfnChild(afd[1]);
    _exit(0);
  }
  close(afd[1]);
  if (kChild < 0) close(afd[0]);
  rfdRead = afd[0];
  return kChild;
}

// A child that starts a job (kfnStart answers its id, 0 when it failed),
// tells its id and goes on (kfnThen), to be ended by a signal on the way;
// the job's id once it was, 0 otherwise.
DWORD JobOfKilledChild(const std::function<DWORD()>& kfnStart, const std::function<void()>& kfnThen) {
  int fdRead = -1;
  const pid_t kChild = ForkWithPipe(fdRead, [&](int fdWrite) {
    const DWORD kdwJob = kfnStart();
    if (kdwJob == 0 || write(fdWrite, &kdwJob, sizeof kdwJob) != sizeof kdwJob) _exit(2);
    kfnThen();
  });
  if (kChild == -1) return 0;
  DWORD dwJob = 0;
  if (read(fdRead, &dwJob, sizeof dwJob) != ssize_t(sizeof dwJob)) dwJob = 0;
  close(fdRead);
  int iStatus = 0;
  return waitpid(kChild, &iStatus, 0) == kChild && WIFSIGNALED(iStatus) ? dwJob : 0;
}

// The names in a folder, sorted.
std::vector<std::string> NamesIn(const std::string& krFolder) {
  std::vector<std::string> v;
  std::error_code ec;
  for (const auto& krEntry : std::filesystem::directory_iterator(krFolder, ec))
    v.push_back(krEntry.path().filename().string());
  std::sort(v.begin(), v.end());
  return v;
}

}  // namespace

// A job killed once its part is whole but before it replaces the older file
// leaves that file's bytes as they were, and the job is not recorded as
// completed; the part it wrote holds the whole job.
TEST_F(SpoolerPortOutputTest, AJobKilledBeforeItReplacesTheOlderFileLeavesThatFileAsItWas) {
  for (const char16_t* kpszPort : {u"FILE:", u"C:\\out\\port.prn"}) {
    const bool kfPort = kpszPort[0] == u'C';
    const std::u16string kTarget = kfPort ? kpszPort : u"C:\\out\\old.prn";
    SCOPED_TRACE(kfPort ? "port file" : "output file");
    std::ofstream(plat::ToHostPath(kTarget.c_str()), std::ios::binary) << "older job\n%%EOF\n";
    AddPrinter(kpszPort);
    int fdRead = -1;
    const pid_t kChild = ForkWithPipe(fdRead, [&](int fdWrite) {
      static int s_fd = -1;
      s_fd = fdWrite;
      SpoolerSeamBeforeJobRename(
          [](void*, LPCWSTR pszPart) {
            const std::string kPart = plat::ToHostPath(pszPart);
            if (write(s_fd, kPart.c_str(), kPart.size()) < 0) _exit(3);
            raise(SIGKILL);
          },
          nullptr);
      const DWORD kdwJob = Start(kfPort ? nullptr : kTarget.c_str());
      if (kdwJob == 0 || write(fdWrite, &kdwJob, sizeof kdwJob) != sizeof kdwJob) _exit(2);
      DWORD dw = 0;
      const std::string kJob(300000, 'n');
      if (!WritePrinter(m_hPrinter, const_cast<char*>(kJob.data()), DWORD(kJob.size()), &dw)) _exit(2);
      EndDocPrinter(m_hPrinter);
    });
    ASSERT_NE(kChild, -1);
    DWORD dwJob = 0;
    ASSERT_EQ(read(fdRead, &dwJob, sizeof dwJob), ssize_t(sizeof dwJob));
    std::string strPart;
    char ach[4096];
    for (ssize_t n; (n = read(fdRead, ach, sizeof ach)) > 0;) strPart.append(ach, size_t(n));
    close(fdRead);
    int iStatus = 0;
    ASSERT_EQ(waitpid(kChild, &iStatus, 0), kChild);
    ASSERT_TRUE(WIFSIGNALED(iStatus) && WTERMSIG(iStatus) == SIGKILL) << "the job was not stopped before the rename";
    EXPECT_EQ("older job\n%%EOF\n", ReadHost(kTarget));
    EXPECT_EQ(std::filesystem::file_size(strPart), 300000u) << "the part held the whole job";
    EXPECT_NE(JOB_STATUS_PRINTED, Status(dwJob) & JOB_STATUS_PRINTED);
    DeletePrinter(m_hPrinter);
    ClosePrinter(m_hPrinter);
    m_hPrinter = nullptr;
  }
}

// A job delivered whole while the machine's store can take no more (its disk
// full as the file is renamed into place) still answers where it went: its
// entry could not take the file's name.
TEST_F(SpoolerPortOutputTest, AJobDeliveredAsTheStoreFillsStillAnswersItsFile) {
  AddPrinter(u"C:\\out\\port.prn");
  int fdRead = -1;
  const pid_t kChild = ForkWithPipe(fdRead, [&](int fdWrite) {
    close(fdWrite);
    SpoolerSeamBeforeJobRename(
        [](void*, LPCWSTR) {
          // From here no file grows: the store's next writes fail.
          signal(SIGXFSZ, SIG_IGN);
          const rlimit kNone{0, 0};
          if (setrlimit(RLIMIT_FSIZE, &kNone) != 0) _exit(3);
        },
        nullptr);
    const DWORD kdwJob = Start(nullptr);
    DWORD dw = 0;
    char achJob[] = "job";
    if (kdwJob == 0 || !WritePrinter(m_hPrinter, achJob, 3, &dw)) _exit(2);
    if (!EndDocPrinter(m_hPrinter)) _exit(4);
    std::u16string strOutput;
    if (!plat::GetJobPortOutput(m_hPrinter, kdwJob, &strOutput) || strOutput != u"C:\\out\\port.prn") _exit(5);
    _exit(0);
  });
  ASSERT_NE(kChild, -1);
  close(fdRead);
  int iStatus = 0;
  ASSERT_EQ(waitpid(kChild, &iStatus, 0), kChild);
  ASSERT_TRUE(WIFEXITED(iStatus));
  EXPECT_EQ(0, WEXITSTATUS(iStatus)) << "2: no job, 3: no limit, 4: not delivered, 5: its file not answered";
  EXPECT_EQ("job", ReadHost(u"C:\\out\\port.prn"));
}

// A job deleted while the machine's store can take no more (its disk full)
// loses its spool file all the same: the file's space is what lets the
// store remove the job's entry on a full disk.
TEST_F(SpoolerPortOutputTest, AJobDeletedAsTheStoreFillsLosesItsSpoolFile) {
  AddPrinter(u"FILE:");
  const DWORD kdwJob = Start(u"C:\\out\\held.prn");
  ASSERT_NE(0u, kdwJob);
  ASSERT_TRUE(SetJobW(m_hPrinter, kdwJob, 0, nullptr, JOB_CONTROL_PAUSE));
  Write(std::string(20000, 'h'));
  ASSERT_TRUE(EndDocPrinter(m_hPrinter));
  std::vector<BYTE> vData;
  ASSERT_TRUE(plat::ReadJobData(kdwJob, &vData));
  const pid_t kChild = fork();
  if (kChild == 0) {
    // No file grows: the store's writes fail.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit kNone{0, 0};
    if (setrlimit(RLIMIT_FSIZE, &kNone) != 0) _exit(3);
    SetJobW(m_hPrinter, kdwJob, 0, nullptr, JOB_CONTROL_DELETE);
    _exit(0);
  }
  int iStatus = 0;
  ASSERT_EQ(waitpid(kChild, &iStatus, 0), kChild);
  ASSERT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 0);
  EXPECT_FALSE(plat::ReadJobData(kdwJob, &vData));
  EXPECT_EQ(std::vector<std::string>{}, NamesIn(plat::ToHostPath(u"C:\\Windows\\System32\\spool\\PRINTERS")));
}

// A job into a folder whose file system cannot hold it fails with the disk's
// reason and leaves the older file's bytes and the folder as they were.
TEST_F(SpoolerPortOutputTest, AJobThatDoesNotFitOnItsDiskLeavesTheOlderFileAsItWas) {
  const std::string kFull = plat::ToHostPath(u"C:\\full");
  const ordantest::TestDisk koFull = ordantest::TestDisk::Small(kFull, 256 * 1024);
  ASSERT_TRUE(koFull.Made()) << koFull.Why();
  const std::string kOlder = "older job, still wanted\n";
  for (const char16_t* kpszPort : {u"FILE:", u"C:\\full\\port.prn"}) {
    const bool kfPort = kpszPort[0] == u'C';
    const std::u16string kTarget = kfPort ? kpszPort : u"C:\\full\\old.prn";
    SCOPED_TRACE(kfPort ? "port file" : "output file");
    std::ofstream(plat::ToHostPath(kTarget.c_str()), std::ios::binary) << kOlder;
    const std::vector<std::string> kvBefore = NamesIn(kFull);
    AddPrinter(kpszPort);
    const DWORD kdwJob = Start(kfPort ? nullptr : kTarget.c_str());
    ASSERT_NE(0u, kdwJob);
    Write(std::string(1 << 20, 'n'));
    EXPECT_FALSE(EndDocPrinter(m_hPrinter));
    EXPECT_EQ(DWORD(ERROR_DISK_FULL), GetLastError());
    EXPECT_EQ(kOlder, ReadHost(kTarget));
    EXPECT_EQ(kvBefore, NamesIn(kFull)) << "no part stays behind";
    EXPECT_NE(JOB_STATUS_PRINTED, Status(kdwJob) & JOB_STATUS_PRINTED);
    DeletePrinter(m_hPrinter);
    ClosePrinter(m_hPrinter);
    m_hPrinter = nullptr;
  }
}

namespace {

// The spool files and the descriptors that name one, below a root.
struct SpoolTraces {
  std::vector<std::string> vFiles;
  size_t cDescriptors = 0;
};

SpoolTraces SpoolTracesOf(const std::string& krRoot) {
  SpoolTraces o;
  o.vFiles = NamesIn(krRoot + "/drive_c/Windows/System32/spool/PRINTERS");
  std::error_code ec;
  for (const auto& krEntry : std::filesystem::directory_iterator(krRoot + "/security", ec)) {
    std::ifstream in(krEntry.path());
    std::string strLine;
    std::getline(in, strLine);
    std::transform(strLine.begin(), strLine.end(), strLine.begin(), [](char c) { return char(std::tolower(c)); });
    if (strLine.find("spool/printers/") != std::string::npos && strLine.find(".spl") != std::string::npos)
      ++o.cDescriptors;
  }
  return o;
}

}  // namespace

// A job whose spool file's disk cannot hold it fails its end with the disk's
// reason and leaves the queue: its part of a file goes, and no entry stays
// that could never print whole.
TEST_F(SpoolerPortOutputTest, AJobItsSpoolFolderCannotHoldLeavesTheQueue) {
  const std::string kSpool = plat::ToHostPath(u"C:\\Windows\\System32\\spool\\PRINTERS");
  const ordantest::TestDisk koSpool = ordantest::TestDisk::Small(kSpool, 64 * 1024);
  ASSERT_TRUE(koSpool.Made()) << koSpool.Why();
  AddPrinter(u"C:\\out\\port.prn");
  const DWORD kdwJob = Start(nullptr);
  ASSERT_NE(0u, kdwJob);
  Write(std::string(200000, 's'));
  EXPECT_FALSE(EndDocPrinter(m_hPrinter));
  EXPECT_EQ(DWORD(ERROR_DISK_FULL), GetLastError());
  EXPECT_EQ(0xFFFFFFFFu, Status(kdwJob)) << "the job stayed in the queue";
  EXPECT_EQ(std::vector<std::string>{}, NamesIn(kSpool));
  EXPECT_EQ("<none>", ReadHost(u"C:\\out\\port.prn"));
}

// A job delivered into its file leaves the queue: its spool file, key and
// descriptor go, and the application still hears where it went. A printer
// that keeps printed jobs keeps it, printed. A job of a port that writes no
// file stays, as before.
TEST_F(SpoolerPortOutputTest, ADeliveredJobLeavesTheQueueUnlessThePrinterKeepsPrintedJobs) {
  struct Case {
    const char16_t* pszPort;
    DWORD dwAttributes;
    bool fStays;
  };
  const Case kaCases[] = {
      {u"C:\\out\\port.prn", 0, false},
      {u"C:\\out\\port.prn", PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS, true},
      {u"LPT1:", 0, true},
  };
  for (const Case& k : kaCases) {
    SCOPED_TRACE(std::to_string(k.dwAttributes) + (k.pszPort[0] == u'L' ? " LPT1:" : " file"));
    AddPrinter(k.pszPort, k.dwAttributes);
    const DWORD kdwJob = Start(nullptr);
    ASSERT_NE(0u, kdwJob);
    Write("%!PS\nshowpage\n");
    ASSERT_TRUE(EndDocPrinter(m_hPrinter));
    const SpoolTraces koTraces = SpoolTracesOf(m_root);
    EXPECT_EQ(k.fStays ? 1u : 0u, koTraces.vFiles.size());
    EXPECT_EQ(k.fStays ? 1u : 0u, koTraces.cDescriptors);
    DWORD cb = 0;
    EXPECT_EQ(k.fStays, GetJobW(m_hPrinter, kdwJob, 1, nullptr, 0, &cb) || GetLastError() == ERROR_INSUFFICIENT_BUFFER);
    std::vector<BYTE> vData;
    EXPECT_EQ(k.fStays, bool(plat::ReadJobData(kdwJob, &vData)));
    std::u16string strOutput;
    const bool kfFile = k.pszPort[0] == u'C';
    EXPECT_EQ(kfFile, bool(plat::GetJobPortOutput(m_hPrinter, kdwJob, &strOutput)));
    if (kfFile) {
      EXPECT_TRUE(strOutput == k.pszPort);
      EXPECT_EQ("%!PS\nshowpage\n", ReadHost(k.pszPort));
    }
    if (k.fStays && kfFile) {
      EXPECT_EQ(JOB_STATUS_PRINTED, Status(kdwJob));
    }
    DeletePrinter(m_hPrinter);
    ClosePrinter(m_hPrinter);
    m_hPrinter = nullptr;
  }
}

// A job whose writer died before it was complete (killed while it was
// written, or killed as it was delivered, leaving a part beside its file)
// is removed when the spooler next starts a job of the printer: its spool
// file, part, key and descriptor go. A job whose writer lives stays.
TEST_F(SpoolerPortOutputTest, AJobWhoseWriterDiedIsRemovedAtTheNextStart) {
  AddPrinter(u"C:\\out\\port.prn");
  std::ofstream(plat::ToHostPath(u"C:\\out\\port.prn")) << "older";
  // Each child starts a job and is killed: 0 while the job is written, 1 as it is delivered.
  std::vector<DWORD> vKilled;
  for (int iWhere = 0; iWhere < 2; ++iWhere) {
    const DWORD kdwJob = JobOfKilledChild(
        [&] {
          SpoolerSeamBeforeJobRename([](void*, LPCWSTR) { raise(SIGKILL); }, nullptr);
          const DWORD kdwStarted = Start(nullptr);
          DWORD dw = 0;
          return kdwStarted != 0 && WritePrinter(m_hPrinter, const_cast<char*>("new job"), 7, &dw) ? kdwStarted : 0;
        },
        [&] {
          if (iWhere == 0) raise(SIGKILL);
          EndDocPrinter(m_hPrinter);
        });
    ASSERT_NE(0u, kdwJob) << iWhere;
    vKilled.push_back(kdwJob);
  }
  // This process's own job, still being written, is no abandoned one.
  const DWORD kdwOpen = Start(nullptr);
  ASSERT_NE(0u, kdwOpen);
  EXPECT_EQ(1u, SpoolTracesOf(m_root).vFiles.size());
  EXPECT_EQ(1u, SpoolTracesOf(m_root).cDescriptors);
  EXPECT_EQ((std::vector<std::string>{"port.prn"}), NamesIn(plat::ToHostPath(u"C:\\out"))) << "a part stays";
  for (DWORD dwKilled : vKilled) {
    std::vector<BYTE> vData;
    EXPECT_FALSE(plat::ReadJobData(dwKilled, &vData)) << dwKilled;
    DWORD cb = 0;
    EXPECT_FALSE(GetJobW(m_hPrinter, dwKilled, 1, nullptr, 0, &cb));
    EXPECT_EQ(DWORD(ERROR_INVALID_PARAMETER), GetLastError());
  }
  EXPECT_EQ("older", ReadHost(u"C:\\out\\port.prn"));
  Write("mine");
  EXPECT_TRUE(EndDocPrinter(m_hPrinter));
  EXPECT_EQ("mine", ReadHost(u"C:\\out\\port.prn"));
}

// A job killed after its file took its place, at each of the steps that
// take it out of the queue, leaves nothing in the queue once the next job
// starts: no spool file, key or descriptor of it; nor does what a kill
// left there before (a job marked complete and delivered whose writer is
// gone, a spool file no job names). The file holds the killed job.
TEST_F(SpoolerPortOutputTest, AJobKilledAsItLeavesTheQueueLeavesNothingOnceTheNextStarts) {
  struct Case {
    const char* pszStep;
    bool fMarkedDelivered;  // its key then marked as an earlier order left it
  };
  const Case kaCases[] = {{"renamed", false}, {"spool file removed", false}, {"renamed", true}};
  AddPrinter(u"C:\\out\\port.prn");
  const std::string kSpool = plat::ToHostPath(u"C:\\Windows\\System32\\spool\\PRINTERS");
  for (const Case& k : kaCases) {
    SCOPED_TRACE(std::string(k.pszStep) + (k.fMarkedDelivered ? ", marked delivered" : ""));
    static const char* s_pszStep = nullptr;
    s_pszStep = k.pszStep;
    const DWORD dwJob = JobOfKilledChild(
        [&] {
          SpoolerSeamAfterJobStep(
              [](void*, const char* pszStep) {
                if (std::strcmp(pszStep, s_pszStep) == 0) raise(SIGKILL);
              },
              nullptr);
          const DWORD kdwStarted = Start(nullptr);
          DWORD dw = 0;
          return kdwStarted != 0 && WritePrinter(m_hPrinter, const_cast<char*>("killed job"), 10, &dw) ? kdwStarted
                                                                                                     : 0;
        },
        [&] { EndDocPrinter(m_hPrinter); });
    ASSERT_NE(0u, dwJob);
    int iStatus = 0;
    EXPECT_EQ("killed job", ReadHost(u"C:\\out\\port.prn"));
    if (k.fMarkedDelivered) {
      const std::string kstrJob = std::to_string(dwJob);
      const std::u16string kKey = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Port printer\\Jobs\\" +
                                  std::u16string(kstrJob.begin(), kstrJob.end());
      HKEY hKey = nullptr;
      ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey.c_str(), 0, KEY_WRITE, &hKey));
      const DWORD kdwOne = 1;
      const std::u16string kPort = u"C:\\out\\port.prn";
      RegSetValueExW(hKey, u"Completed", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&kdwOne), sizeof kdwOne);
      RegSetValueExW(hKey, u"PortOutput", 0, REG_SZ, reinterpret_cast<const BYTE*>(kPort.c_str()),
                     DWORD((kPort.size() + 1) * sizeof(char16_t)));
      RegCloseKey(hKey);
      // And a spool file whose job's key went before it.
      std::ofstream(kSpool + "/09999.SPL") << "unnamed";
    }
    // A fresh process's sweep: the kill's process was another.
    int fdCount = -1;
    const pid_t kNext = ForkWithPipe(fdCount, [&](int fdWrite) {
      const DWORD kdwOpen = Start(nullptr);
      const SpoolTraces koTraces = SpoolTracesOf(m_root);
      DWORD cb = 0;
      const DWORD aCounts[] = {kdwOpen != 0, DWORD(koTraces.vFiles.size()), DWORD(koTraces.cDescriptors),
                               DWORD(GetJobW(m_hPrinter, dwJob, 1, nullptr, 0, &cb) ||
                                     GetLastError() == ERROR_INSUFFICIENT_BUFFER)};
      if (write(fdWrite, aCounts, sizeof aCounts) != sizeof aCounts) _exit(2);
      AbortPrinter(m_hPrinter);
    });
    ASSERT_NE(kNext, -1);
    DWORD aCounts[4] = {};
    EXPECT_EQ(read(fdCount, aCounts, sizeof aCounts), ssize_t(sizeof aCounts));
    close(fdCount);
    ASSERT_EQ(waitpid(kNext, &iStatus, 0), kNext);
    EXPECT_EQ(1u, aCounts[0]) << "the next job starts";
    EXPECT_EQ(1u, aCounts[1]) << "spool files besides the next job's";
    EXPECT_EQ(1u, aCounts[2]) << "spool files' descriptors besides the next job's";
    EXPECT_EQ(0u, aCounts[3]) << "the killed job stays in the queue";
    EXPECT_EQ(std::vector<std::string>{}, NamesIn(kSpool));
  }
}

// The descriptors kept of the printer's job keys (their objects' names, as
// the descriptors' files begin with them).
std::vector<std::string> JobKeyDescriptors(const std::string& krRoot) {
  std::vector<std::string> v;
  std::error_code ec;
  for (const auto& krEntry : std::filesystem::directory_iterator(krRoot + "/security", ec)) {
    std::ifstream in(krEntry.path());
    std::string strLine;
    std::getline(in, strLine);
    std::transform(strLine.begin(), strLine.end(), strLine.begin(), [](char c) { return char(std::tolower(c)); });
    if (strLine.find("port printer\\jobs\\") != std::string::npos) v.push_back(strLine);
  }
  return v;
}

// A job whose maker was killed after it made the job's key but before it
// wrote the key's values leaves a key of no job: the next job's start
// removes it and its descriptor, and the queue shows no such job.
TEST_F(SpoolerPortOutputTest, AJobKeyItsMakerLeftWithoutValuesGoesAtTheNextStart) {
  AddPrinter(u"C:\\out\\port.prn");
  const std::u16string kJobs = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Port printer\\Jobs";
  int fdRead = -1;
  const pid_t kChild = ForkWithPipe(fdRead, [&](int) {
    SpoolerSeamAfterJobStep(
        [](void*, const char* pszStep) {
          if (std::strcmp(pszStep, "key made") == 0) raise(SIGKILL);
        },
        nullptr);
    Start(nullptr);
  });
  ASSERT_NE(kChild, -1);
  close(fdRead);
  int iStatus = 0;
  ASSERT_EQ(waitpid(kChild, &iStatus, 0), kChild);
  ASSERT_TRUE(WIFSIGNALED(iStatus) && WTERMSIG(iStatus) == SIGKILL) << "the maker was not stopped at its key";
  // What the kill left: one key, of no values, and its descriptor.
  HKEY hJobs = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, kJobs.c_str(), 0, KEY_READ, &hJobs));
  char16_t szJob[32] = {};
  DWORD cchJob = DWORD(std::size(szJob));
  ASSERT_EQ(ERROR_SUCCESS, RegEnumKeyExW(hJobs, 0, szJob, &cchJob, nullptr, nullptr, nullptr, nullptr));
  RegCloseKey(hJobs);
  const std::u16string kKilled = kJobs + u"\\" + szJob;
  const DWORD kdwKilled = DWORD(std::stoul(std::string(szJob, szJob + cchJob)));
  HKEY hKilled = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKilled.c_str(), 0, KEY_READ, &hKilled));
  DWORD cValues = 1;
  EXPECT_EQ(ERROR_SUCCESS, RegQueryInfoKeyW(hKilled, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &cValues,
                                            nullptr, nullptr, nullptr, nullptr));
  RegCloseKey(hKilled);
  EXPECT_EQ(0u, cValues);
  EXPECT_EQ(1u, JobKeyDescriptors(m_root).size());
  // The next job starts (the maker's hold on the jobs being made went with
  // it) and is the only one the queue keeps.
  const DWORD kdwNext = Start(nullptr);
  ASSERT_NE(0u, kdwNext);
  EXPECT_NE(kdwKilled, kdwNext);
  DWORD cb = 0;
  EXPECT_FALSE(GetJobW(m_hPrinter, kdwKilled, 1, nullptr, 0, &cb));
  EXPECT_EQ(DWORD(ERROR_INVALID_PARAMETER), GetLastError());
  EXPECT_EQ(DWORD(ERROR_FILE_NOT_FOUND), DWORD(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKilled.c_str(), 0, KEY_READ, &hKilled)));
  EXPECT_EQ(1u, JobKeyDescriptors(m_root).size()) << "the next job's alone";
  Write("next");
  EXPECT_TRUE(EndDocPrinter(m_hPrinter));
  EXPECT_EQ("next", ReadHost(u"C:\\out\\port.prn"));
}

// A job's maker stopped (a user's Ctrl-Z) while it makes its job, after it
// read the next id or made its key: the next job starts without waiting for
// it and takes an id of its own; the stopped job's key is not swept as a
// killed maker's; and the stopped job, once it goes on, ends whole under
// another id than the other's, which is still being written.
TEST_F(SpoolerPortOutputTest, AJobStoppedWhileItIsMadeKeepsNoOtherJobWaitingOrItsId) {
  AddPrinter(u"C:\\out\\port.prn");
  for (const char* pszStep : {"id read", "key made"}) {
    SCOPED_TRACE(pszStep);
    static const char* s_pszStep = nullptr;
    s_pszStep = pszStep;
    int fdRead = -1;
    const pid_t kChild = ForkWithPipe(fdRead, [&](int fdWrite) {
      SpoolerSeamAfterJobStep(
          [](void*, const char* pszAt) {
            if (std::strcmp(pszAt, s_pszStep) == 0) {
              SpoolerSeamAfterJobStep(nullptr, nullptr);
              raise(SIGSTOP);
            }
          },
          nullptr);
      const DWORD kdwJob = Start(nullptr);
      DWORD dw = 0;
      const bool kfWritten = kdwJob != 0 && WritePrinter(m_hPrinter, const_cast<char*>("stopped"), 7, &dw) &&
                             EndDocPrinter(m_hPrinter);
      const DWORD kdwTold = kfWritten ? kdwJob : 0;
      if (write(fdWrite, &kdwTold, sizeof kdwTold) != sizeof kdwTold) _exit(2);
    });
    ASSERT_NE(kChild, -1);
    int iStatus = 0;
    ASSERT_EQ(waitpid(kChild, &iStatus, WUNTRACED), kChild);
    ASSERT_TRUE(WIFSTOPPED(iStatus)) << "the maker was not stopped at its step";
    // The next job, with the test's own bound.
    auto oNext = std::async(std::launch::async, [&] { return Start(nullptr); });
    const bool kfStarted = oNext.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    kill(kChild, SIGCONT);
    if (!kfStarted) {
      waitpid(kChild, &iStatus, 0);
      close(fdRead);
      oNext.wait();
      FAIL() << "the next job waited for the stopped one";
    }
    const DWORD kdwNext = oNext.get();
    ASSERT_NE(0u, kdwNext);
    // The stopped job goes on while the next one is still written.
    DWORD dwStopped = 0;
    EXPECT_EQ(read(fdRead, &dwStopped, sizeof dwStopped), ssize_t(sizeof dwStopped));
    close(fdRead);
    ASSERT_EQ(waitpid(kChild, &iStatus, 0), kChild);
    Write("next");
    EXPECT_TRUE(EndDocPrinter(m_hPrinter));
    EXPECT_NE(0u, dwStopped) << "the stopped job did not end whole once it went on";
    EXPECT_NE(dwStopped, kdwNext);
  }
}

// A program interrupted (SIGINT, SIGTERM) as its job's part is written beside
// the file says so in one line and ends by the signal; the part goes with
// it and the older file stays as it was.
TEST_F(SpoolerPortOutputTest, AnInterruptedJobLeavesNoPartBesideItsFile) {
  AddPrinter(u"C:\\out\\port.prn");
  std::ofstream(plat::ToHostPath(u"C:\\out\\port.prn")) << "older";
  for (const int kiSignal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(kiSignal);
    static int s_iSignal = 0;
    s_iSignal = kiSignal;
    int fdErr = -1;
    const pid_t kChild = ForkWithPipe(fdErr, [&](int fdWrite) {
      dup2(fdWrite, STDERR_FILENO);
      progargs::EndOnInterruption("spooltest");
      plat::SetPartFileNotice(progargs::AddInterruptionPart, progargs::RemoveInterruptionPart);
      SpoolerSeamBeforeJobRename([](void*, LPCWSTR) { raise(s_iSignal); }, nullptr);
      if (Start(nullptr) == 0) _exit(2);
      Write("new job");
      EndDocPrinter(m_hPrinter);
    });
    ASSERT_NE(kChild, -1);
    int iStatus = 0;
    ASSERT_EQ(waitpid(kChild, &iStatus, 0), kChild);
    std::string strErr;
    char ach[256];
    for (ssize_t n; (n = read(fdErr, ach, sizeof ach)) > 0;) strErr.append(ach, size_t(n));
    close(fdErr);
    EXPECT_TRUE(WIFSIGNALED(iStatus) && WTERMSIG(iStatus) == kiSignal) << iStatus;
    EXPECT_EQ("spooltest: interrupted\n", strErr);
    EXPECT_EQ((std::vector<std::string>{"port.prn"}), NamesIn(plat::ToHostPath(u"C:\\out")));
    EXPECT_EQ("older", ReadHost(u"C:\\out\\port.prn"));
  }
}

// A job whose spool file is removed under it (its root made anew as it
// prints) fails its next write, or its end, with what happened: its file
// waiting to be printed was deleted, never a full disk.
TEST_F(SpoolerPortOutputTest, AJobWhoseSpoolFileWentUnderItSaysSo) {
  AddPrinter(u"C:\\out\\port.prn");
  const std::string kSpool = plat::ToHostPath(u"C:\\Windows\\System32\\spool\\PRINTERS");
  for (const bool kfWrittenFirst : {false, true}) {
    SCOPED_TRACE(kfWrittenFirst ? "at its end" : "at its first write");
    ASSERT_NE(0u, Start(nullptr));
    DWORD dw = 0;
    if (kfWrittenFirst) {
      ASSERT_TRUE(WritePrinter(m_hPrinter, const_cast<char*>("data"), 4, &dw));
    }
    for (const std::string& krName : NamesIn(kSpool)) std::filesystem::remove(kSpool + "/" + krName);
    if (!kfWrittenFirst) {
      EXPECT_FALSE(WritePrinter(m_hPrinter, const_cast<char*>("data"), 4, &dw));
      EXPECT_EQ(DWORD(ERROR_PRINT_CANCELLED), GetLastError());
      AbortPrinter(m_hPrinter);
      continue;
    }
    EXPECT_FALSE(EndDocPrinter(m_hPrinter));
    EXPECT_EQ(DWORD(ERROR_PRINT_CANCELLED), GetLastError());
  }
  EXPECT_EQ("<none>", ReadHost(u"C:\\out\\port.prn"));
}

// A job deleted from the queue while its document is written answers
// cancelled at the document's next page call (its first page's start, the
// end of the page under way or of the next one), at its first write, and at
// its end, wherever the deletion fell, and prints nothing. A write that only
// joins the held ones does not ask: a page's thousands cost no look-up.
TEST_F(SpoolerPortOutputTest, AJobDeletedWhileItIsWrittenAnswersCancelledAtItsNextCall) {
  AddPrinter(u"C:\\out\\port.prn");
  enum class Next { StartPage, Write, EndPage };
  const struct {
    const char* pszWhen;
    int cStepsBefore;  // of StartPage, a write, EndPage, StartPage
    int cAcceptedAfter;  // the steps after the deletion that go on, before the one that answers
    Next eNext;
  } kaCases[] = {{"right after the start", 0, 0, Next::StartPage},
                 {"after a page's start", 1, 0, Next::Write},
                 {"after a write in a page", 2, 0, Next::EndPage},
                 {"after a page's end", 3, 2, Next::EndPage},
                 {"in the second page", 4, 1, Next::EndPage}};
  for (const auto& krCase : kaCases) {
    SCOPED_TRACE(krCase.pszWhen);
    const DWORD kdwJob = Start(nullptr);
    ASSERT_NE(0u, kdwJob);
    DWORD dw = 0;
    char szData[] = "page data";
    const std::function<BOOL()> kafnSteps[] = {
        [&] { return StartPagePrinter(m_hPrinter); },
        [&] { return WritePrinter(m_hPrinter, szData, DWORD(sizeof szData - 1), &dw); },
        [&] { return EndPagePrinter(m_hPrinter); }};
    for (int i = 0; i < krCase.cStepsBefore; ++i) ASSERT_TRUE(kafnSteps[i % 3]());
    ASSERT_TRUE(SetJobW(m_hPrinter, kdwJob, 0, nullptr, JOB_CONTROL_DELETE));
    for (int i = krCase.cStepsBefore; i < krCase.cStepsBefore + krCase.cAcceptedAfter; ++i)
      EXPECT_TRUE(kafnSteps[i % 3]()) << "step " << i;
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(kafnSteps[int(krCase.eNext)]());
    EXPECT_EQ(DWORD(ERROR_PRINT_CANCELLED), GetLastError());
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(EndDocPrinter(m_hPrinter));
    EXPECT_EQ(DWORD(ERROR_PRINT_CANCELLED), GetLastError());
    EXPECT_EQ("<none>", ReadHost(u"C:\\out\\port.prn"));
  }
}

// A job of many pages asks its spool file's status a few times, not once a
// page (a 2,000-page job asked it thousands of times), and still finds at
// the next page's end a file removed under it or replaced by another.
TEST_F(SpoolerPortOutputTest, AJobAsksItsSpoolFilesStatusOnlyWhenItMayHaveGone) {
  AddPrinter(u"C:\\out\\port.prn");
  const std::string kSpool = plat::ToHostPath(u"C:\\Windows\\System32\\spool\\PRINTERS");
  constexpr int kcPages = 50;
  const auto Page = [&](int i) {
    const std::string kstrData = "page " + std::to_string(i) + "\n";
    DWORD dw = 0;
    return StartPagePrinter(m_hPrinter) &&
           WritePrinter(m_hPrinter, const_cast<char*>(kstrData.data()), DWORD(kstrData.size()), &dw) &&
           EndPagePrinter(m_hPrinter);
  };
  SpoolerSeamReset();
  ASSERT_NE(0u, Start(nullptr));
  for (int i = 0; i < kcPages; ++i) ASSERT_TRUE(Page(i)) << "page " << i;
  EXPECT_LE(SpoolerSeamCallCount("the spool file's status"), 3u);
  ASSERT_TRUE(EndDocPrinter(m_hPrinter));
  const std::string kstrPrinted = ReadHost(u"C:\\out\\port.prn");
  EXPECT_EQ(kcPages, std::count(kstrPrinted.begin(), kstrPrinted.end(), '\n'));
  for (const bool kfReplaced : {false, true}) {
    SCOPED_TRACE(kfReplaced ? "replaced by another file" : "removed");
    ASSERT_NE(0u, Start(nullptr));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Page(i)) << "page " << i;
    ASSERT_TRUE(StartPagePrinter(m_hPrinter));
    for (const std::string& krName : NamesIn(kSpool)) {
      const std::string kPath = kSpool + "/" + krName;
      if (!kfReplaced) {
        std::filesystem::remove(kPath);
        continue;
      }
      std::ofstream(kPath + ".other") << "another";
      std::filesystem::rename(kPath + ".other", kPath);
    }
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(EndPagePrinter(m_hPrinter));
    EXPECT_EQ(DWORD(ERROR_PRINT_CANCELLED), GetLastError());
    AbortPrinter(m_hPrinter);
  }
}
