// The PDL-encryption writer of the PostScript plug-in: the PJL header leaves
// readable through its language line, the page description encrypted up to
// the exit sequence (judged by "openssl enc -d -aes-256-cbc"), the rest
// unchanged; and a secure-print job written through the plug-in into the
// spooler's job, decrypted and rendered by Ghostscript.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesValueId.h"
#include "DataModelIds.h"
#include "OrdanUtilities.h"
#include "PDLEncryption.h"
#include "PeerProgram.h"
#include "PersistentAttributes.h"
#include "PjlPostScriptJob.h"
#include "PlatformFiles.h"
#include "Identity.h"
#include "PlatformHandles.h"
#include "PrintOemPS.h"
#include "Printer.h"
#include "PrivatePartDevmode.h"
#include "RecordedReports.h"
#include "RenPs.h"
#include "Spooler.h"
#include "User.h"
#include "WorkflowTestSupport.h"
#include "XDevmode.h"
#include "XMutex.h"
#include "XOemPdevPs.h"

namespace pdlencryptionwritertest {

// The 9-byte exit sequence. It opens the header and also ends the page description, so a search
// for the end has to start behind the header.
constexpr char kszUel[] = "\x1B%-12345X";
// 67 bytes long. The line feed that ends the language line is the last byte that stays readable
// before the encrypted part.
constexpr char kszHeader[] = "\x1B%-12345X@PJL JOB NAME = \"Secure\"\n@PJL ENTER LANGUAGE = POSTSCRIPT\n";
// Holds the exit sequence twice, around the EOJ line. The first one ends the encryption, and
// everything from there on must come out unchanged.
constexpr char kszTrailer[] = "\x1B%-12345X@PJL EOJ\n\x1B%-12345X";

// A two-page PostScript job Ghostscript renders.
std::string TwoPagePostScript() {
  // The doubled percent signs are literal PostScript comments, not printf escapes. The text
  // contains no exit sequence, so the first one after the header belongs to the trailer.
  std::string str = "%!PS-Adobe-3.0\n%%Pages: 2\n%%EndComments\n";
  for (int i = 1; i <= 2; ++i) {
    str += "%%Page: " + std::to_string(i) + " " + std::to_string(i) + "\n";
    str += "/Helvetica findfont 24 scalefont setfont 72 720 moveto (Page " + std::to_string(i) +
           ") show 0 0 moveto 595 842 lineto stroke showpage\n";
  }
  return str + "%%EOF\n";
}

std::string ReadFileBytes(const std::filesystem::path& krPath) {
  // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string.
  std::ifstream oIn(krPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(oIn), std::istreambuf_iterator<char>());
}

// "openssl enc -d -aes-256-cbc" of the bytes with the password; false when
// openssl refuses them.
bool OpensslDecrypt(const std::string& krstrCipher, const std::string& krstrPassword,
                    const std::filesystem::path& krDir, std::string& rstrClear) {
  std::filesystem::create_directories(krDir);
  const std::filesystem::path kIn = krDir / "cipher.bin";
  const std::filesystem::path kOut = krDir / "clear.ps";
  {
    // The inner block closes the stream, which flushes the bytes to disk before openssl reads the
    // file.
    std::ofstream oOut(kIn, std::ios::binary);
    oOut << krstrCipher;
  }
  std::string strOut;
  // The digest is named because the key is derived from the password with it, and a different one
  // would give a different key. The salt comes from the start of the input.
  const int kiStatus =
      ordantest::RunProgram("/usr/bin/openssl",
                            {"enc", "-d", "-aes-256-cbc", "-md", "sha256", "-pass", "pass:" + krstrPassword,
                             "-in", kIn.string(), "-out", kOut.string()},
                            &strOut);
  // The caller's string is left untouched when openssl fails.
  if (kiStatus != 0) return false;
  rstrClear = ReadFileBytes(kOut);
  return true;
}

// Drives a PDLEncryption directly, without the plug-in around it. Most tests write to a plain file
// and read it back; the printer serves the tests of the writers' mutex.
class PDLEncryptionWriterTest : public workflowtest::WorkflowBindingTest {
 protected:
  void SetUp() override {
    WorkflowBindingTest::SetUp();
    m_hPrinter = AddPrinterWithFiles({u"C:\\D\\core.dll"});
    ASSERT_NE(nullptr, m_hPrinter);
    m_csFile = User::GetTempFolderPath() + CXString(u"pdl-writer.bin");
    m_hFile = CreateFileW(m_csFile.GetLpcwstr(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, m_hFile);
    // A stream that is to be encrypted needs both the switch and a password; single tests take one
    // of them away again.
    m_oState.SetEnabled(true);
    m_oState.SetPassword(CXString(u"{job-passphrase}"));
  }
  void TearDown() override {
    if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
    WorkflowBindingTest::TearDown();
  }
  // One write to the file. The last argument is true for the file handle, while the tests that
  // write to a printer pass false.
  HRESULT Write(const std::string& krstr, DWORD* pcbWritten = nullptr) {
    DWORD dw = 0xFFFF;
    const HRESULT khr =
        m_oState.HandleWritePrinter(m_hFile, krstr.data(), static_cast<DWORD>(krstr.size()), &dw, true);
    if (pcbWritten != nullptr) *pcbWritten = dw;
    return khr;
  }
  // Everything written to the file so far.
  std::string Written() const {
    std::string str;
    // A second handle with a file pointer of its own, so that reading does not move the place
    // where m_hFile writes next. It shares writing because m_hFile is still open.
    HANDLE h = CreateFileW(m_csFile.GetLpcwstr(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return str;
    char ach[4096];
    DWORD dwRead = 0;
    while (ReadFile(h, ach, sizeof(ach), &dwRead, nullptr) && dwRead > 0) str.append(ach, dwRead);
    CloseHandle(h);
    return str;
  }
  // The writers' mutex of the printer and the calling account.
  static CXString WritersMutexName(const CXString& krcsPrinter) {
    // Built from the same text and printer name as the writer's own. With another name the holder
    // would lock a mutex that no writer waits for.
    return OrdanUtilities::GetUniqueMutexName(krcsPrinter, CXString(u"PDLEncryption_HandleWritePrinter"));
  }
  std::filesystem::path Scratch(const char* kpszName) const {
    return std::filesystem::path(m_oRoot.Root()) / kpszName;
  }

  HANDLE m_hPrinter = nullptr;
  CXString m_csFile;
  HANDLE m_hFile = INVALID_HANDLE_VALUE;
  // Keeps its place in the stream between writes: the held bytes and whether the job is in its
  // header, in the encrypted part or past the exit sequence.
  PDLEncryption m_oState;
};

// Every split of the job into two writes, among them a language marker and
// an exit sequence cut in the middle: the header readable, the first byte
// after its line the first encrypted one, the trailer clear; openssl gets
// the PostScript back.
TEST_F(PDLEncryptionWriterTest, AnySplitLeavesTheHeaderAndTrailerReadableAndThePostScriptEncrypted) {
  if (!ordantest::ProgramExists("/usr/bin/openssl")) ORDAN_PEER_MISSING("openssl");
  const std::string kstrPs = TwoPagePostScript();
  const std::string kstrJob = kszHeader + kstrPs + kszTrailer;
  const std::string kstrHeader(kszHeader);
  const size_t kposMarker = kstrHeader.find("@PJL ENTER LANGUAGE");
  const size_t kposExit = kstrHeader.size() + kstrPs.size();
  // With the 67-byte header the first cuts fall at 1, 41 (inside the language marker, which starts
  // at 34), 66 (before its line feed), 67 and 70. The others fall just before the exit sequence,
  // four bytes into it, and two bytes before the end of the job.
  const size_t kaSplits[] = {1,
                             kposMarker + 7,
                             kstrHeader.size() - 1,
                             kstrHeader.size(),
                             kstrHeader.size() + 3,
                             kposExit - 1,
                             kposExit + 4,
                             kstrJob.size() - 2};
  for (const size_t kposSplit : kaSplits) {
    SCOPED_TRACE(kposSplit);
    // Empties the file so that Written() shows this split alone. SetFilePointer returns the new
    // position, hence the comparison with 0.
    ASSERT_TRUE(SetFilePointer(m_hFile, 0, nullptr, FILE_BEGIN) == 0 && SetEndOfFile(m_hFile));
    // The split before ended past its exit sequence, where bytes pass unchanged. Without the reset
    // this job would go out in clear.
    m_oState.ResetForNextJob();
    DWORD dwWritten = 0;
    EXPECT_EQ(S_OK, Write(kstrJob.substr(0, kposSplit), &dwWritten));
    EXPECT_EQ(kposSplit, dwWritten) << "held bytes count as written";
    EXPECT_EQ(S_OK, Write(kstrJob.substr(kposSplit), &dwWritten));
    const std::string kstrOut = Written();
    ASSERT_EQ(0u, kstrOut.find(kstrHeader));
    // "Salted__" is the mark that openssl enc puts before the salt, so its place shows where the
    // encrypted part begins.
    EXPECT_EQ(0u, kstrOut.compare(kstrHeader.size(), 8, "Salted__"))
        << "the first byte after the line is encrypted";
    // The search starts behind the header, which itself begins with the exit sequence.
    const size_t kposTrailer = kstrOut.find(kszUel, kstrHeader.size());
    ASSERT_NE(std::string::npos, kposTrailer);
    EXPECT_EQ(kszTrailer, kstrOut.substr(kposTrailer));
    std::string strClear;
    ASSERT_TRUE(OpensslDecrypt(kstrOut.substr(kstrHeader.size(), kposTrailer - kstrHeader.size()),
                               "{job-passphrase}", Scratch("openssl"), strClear));
    EXPECT_EQ(kstrPs, strClear);
  }
}

TEST_F(PDLEncryptionWriterTest, AfterTheExitSequenceLaterBytesPassUnchangedAndTheNextJobStartsInItsHeader) {
  ASSERT_EQ(S_OK, Write(kszHeader + std::string("%!PS\nshowpage\n") + kszTrailer));
  // The sizes taken here and further down cut off the earlier output, so each check sees just the
  // bytes of the latest write.
  const size_t kcbFirst = Written().size();
  EXPECT_EQ(S_OK, Write("@PJL INFO after\n"));
  EXPECT_EQ("@PJL INFO after\n", Written().substr(kcbFirst)) << "nothing held after the exit sequence";
  ASSERT_NE(nullptr, m_oState.m_spHeldBytes.get());
  // Past the exit sequence there is nothing left to look for, so no tail has to be kept back in
  // case a marker was cut in two.
  EXPECT_TRUE(m_oState.m_spHeldBytes->empty());
  m_oState.ResetForNextJob();
  const size_t kcbBefore = Written().size();
  EXPECT_EQ(S_OK, Write(kszHeader + std::string("%!PS\n")));
  const std::string kstrSecond = Written().substr(kcbBefore);
  EXPECT_EQ(0u, kstrSecond.find(kszHeader));
  EXPECT_EQ(0u, kstrSecond.compare(std::string(kszHeader).size(), 8, "Salted__"));
}

TEST_F(PDLEncryptionWriterTest, ASideJobOrAStreamNotEnabledPassesByteForByte) {
  const std::string kstrJob = kszHeader + TwoPagePostScript() + kszTrailer;
  // The two ways to pass unchanged: a side job although encryption is on, and encryption switched
  // off.
  struct {
    bool fEnabled;
    bool fSideJob;
  } const kaCases[] = {{true, true}, {false, false}};
  for (const auto& k : kaCases) {
    ASSERT_TRUE(SetFilePointer(m_hFile, 0, nullptr, FILE_BEGIN) == 0 && SetEndOfFile(m_hFile));
    m_oState.ResetForNextJob();
    m_oState.SetEnabled(k.fEnabled);
    m_oState.m_fSideJob = k.fSideJob;
    // Pieces of 17 bytes do not line up with the parts of the job: the fourth covers bytes 51 to
    // 67 and so holds the end of the header and the first byte of the PostScript.
    for (size_t pos = 0; pos < kstrJob.size(); pos += 17) EXPECT_EQ(S_OK, Write(kstrJob.substr(pos, 17)));
    EXPECT_EQ(kstrJob, Written());
  }
}

TEST_F(PDLEncryptionWriterTest, AHeaderWithoutItsLanguageLineFailsTheJobNothingSentInClear) {
  const std::string kstrPjl = "\x1B%-12345X@PJL SET COPIES=1\n";
  std::string strHeader;
  while (strHeader.size() <= PDLEncryption::kcbMaxHeader) strHeader += kstrPjl;
  // Still within the limit, so the bytes are held and the write succeeds. The rest goes past
  // kcbMaxHeader without a language line, and the job fails there.
  EXPECT_EQ(S_OK, Write(strHeader.substr(0, 60000)));
  recordedreports::ClearReports();
  EXPECT_EQ(E_FAIL, Write(strHeader.substr(60000)));
  EXPECT_EQ(1u, recordedreports::CountReports(u"no PJL language line"));
  EXPECT_TRUE(m_oState.m_spHeldBytes->empty()) << "nothing held for ever";
  // The failure lasts: even a complete header does not bring the job back, since the start of its
  // stream is already lost.
  EXPECT_EQ(E_FAIL, Write(kszHeader + std::string("%!PS\n"))) << "the rest of the job fails too";
  EXPECT_EQ("", Written());
  // A zero-byte write succeeds without a write.
  DWORD dw = 7;
  // Holds even in the failed state. The count starts at 7, so the 0 has to come from the call.
  EXPECT_EQ(S_OK, m_oState.HandleWritePrinter(m_hFile, nullptr, 0, &dw, true));
  EXPECT_EQ(0u, dw);
}

TEST_F(PDLEncryptionWriterTest, WithoutAPasswordAStreamThatNeedsOneFails) {
  // Replaces the password from SetUp while encryption stays enabled.
  m_oState.SetPassword(CXString());
  DWORD dw = 9;
  EXPECT_EQ(E_FAIL, Write(kszHeader + std::string("%!PS secret\n"), &dw));
  // The helper passes in 0xFFFF, so 0 means the writer set the count itself: bytes it refuses are
  // not reported as written.
  EXPECT_EQ(0u, dw);
  EXPECT_EQ("", Written());
}

TEST_F(PDLEncryptionWriterTest, AMutexHeldElsewhereFailsTheWriteAfterTenSeconds) {
  const CXString csName = Printer(m_hPrinter).GetPrinterName();
  const CXString kcsMutex = WritersMutexName(csName);
  // oHeld tells the test that the other thread has the mutex, and oDone tells that thread when it
  // may leave.
  std::promise<void> oHeld;
  std::promise<void> oDone;
  std::shared_future<void> oDoneFuture = oDone.get_future().share();
  // The holder has to be another thread, because a Windows mutex lets the thread that owns it in
  // again and the write would not have to wait.
  std::thread oHolder([&] {
    XMutex oMutex(kcsMutex);
    if (oMutex.WaitWithRetry(100, 10)) oHeld.set_value();
    oDoneFuture.wait();
  });
  oHeld.get_future().wait();
  recordedreports::ClearReports();
  char ach[] = "%!PS\n";
  DWORD dw = 3;
  // Every try of the ten seconds runs and fails, each try's wait running out at once.
  plat::SetWaitsTimeOutAtOnceForTesting(true);
  EXPECT_EQ(E_FAIL, m_oState.HandleWritePrinter(m_hPrinter, ach, 5, &dw, false));
  // Put back at once so that later waits run for their normal time.
  plat::SetWaitsTimeOutAtOnceForTesting(false);
  EXPECT_EQ(0u, dw);
  EXPECT_EQ(1u, recordedreports::CountReports(u"failed to release it's mutex after 10 seconds"));
  // Comes before the join: the holder waits for this signal and would otherwise not end.
  oDone.set_value();
  oHolder.join();
}

// A job of the printer and user stopped (a user's Ctrl-Z) or killed while
// it holds the writers' mutex: the account's next job writes every block,
// and so does another account's, whose mutex is its own.
TEST_F(PDLEncryptionWriterTest, AJobStoppedOrKilledHoldingTheMutexStopsNoOtherJob) {
  const CXString csName = Printer(m_hPrinter).GetPrinterName();
  const CXString kcsMutex = WritersMutexName(csName);
  // A stopped holder is alive and still owns the mutex, while a killed one has left it behind
  // without releasing it. The next jobs have to get past both.
  for (const bool kfStopped : {true, false}) {
    SCOPED_TRACE(kfStopped ? "the holder is stopped" : "the holder was killed");
    // The child reports through the pipe whether it got the mutex, and the parent waits in read
    // until then.
    int aiHeld[2] = {-1, -1};
    ASSERT_EQ(pipe(aiHeld), 0);
    const pid_t kHolder = fork();
    ASSERT_GE(kHolder, 0);
    if (kHolder == 0) {
      // The other job's process: it takes the mutex for a write and stops there.
      XMutex oMutex(kcsMutex);
      const char kc = oMutex.WaitWithRetry(100, 10) ? '1' : '0';
      const ssize_t kcb = write(aiHeld[1], &kc, 1);
      (void)kcb;
      // The loop stops the child again if something continues it. It does not leave this block, so
      // the mutex object is not destroyed and the child does not run on into the test.
      for (;;) raise(SIGSTOP);
    }
    // With the parent's write end closed, read returns 0 if the child dies before it reports,
    // instead of blocking.
    close(aiHeld[1]);
    char c = 0;
    const bool kfHeld = read(aiHeld[0], &c, 1) == 1 && c == '1';
    close(aiHeld[0]);
    int iStatus = 0;
    if (kfStopped) {
      // WUNTRACED makes waitpid return once the child has stopped; without it the call would wait
      // for an exit that does not come.
      waitpid(kHolder, &iStatus, WUNTRACED);
    } else {
      // SIGKILL also ends a stopped process, and no destructor runs, so the mutex is not released
      // in the normal way.
      kill(kHolder, SIGKILL);
      waitpid(kHolder, &iStatus, 0);
    }
    EXPECT_TRUE(kfHeld);
    // Each try's wait runs out at once: a job that sat out its tries would fail.
    plat::SetWaitsTimeOutAtOnceForTesting(true);
    for (const bool kfOtherAccount : {false, true}) {
      SCOPED_TRACE(kfOtherAccount ? "another account's job" : "the account's next job");
      // Kept so that the account can be put back at the end of each round; otherwise the next
      // holder and the next job would run as the second user.
      const plat::Identity koBefore = plat::Identity::Process();
      if (kfOtherAccount) plat::Identity::SetProcess(plat::Identity::Account(u"second user", false));
      HANDLE hJob = nullptr;
      std::u16string strPrinter(csName.GetLpcwstr()), strDoc = u"Next job";
      DOC_INFO_1W oDoc{strDoc.data(), nullptr, nullptr};
      // The printer is opened and the document started under the identity chosen above, so the
      // whole job belongs to that account.
      if (OpenPrinterW(strPrinter.data(), &hJob, nullptr) && StartDocPrinterW(hJob, 1, reinterpret_cast<LPBYTE>(&oDoc)) != 0) {
        // An encrypted job's writes, which take the mutex.
        PDLEncryption oJob;
        oJob.SetEnabled(true);
        oJob.SetPassword(CXString(u"{job-passphrase}"));
        // Header, PostScript and trailer go out as three writes, so the mutex has to be won again
        // after the first success.
        for (const std::string& krstrWrite : {std::string(kszHeader), TwoPagePostScript(), std::string(kszTrailer)}) {
          DWORD dw = 0;
          EXPECT_EQ(S_OK, oJob.HandleWritePrinter(hJob, krstrWrite.data(), DWORD(krstrWrite.size()), &dw, false))
              << krstrWrite.substr(0, 12);
          EXPECT_EQ(DWORD(krstrWrite.size()), dw);
        }
        EndDocPrinter(hJob);
      } else {
        ADD_FAILURE() << "the job could not start: " << GetLastError();
      }
      // Also closes the handle when the printer opened but the document did not start.
      if (hJob != nullptr) ClosePrinter(hJob);
      plat::Identity::SetProcess(koBefore);
    }
    plat::SetWaitsTimeOutAtOnceForTesting(false);
    if (kfStopped) {
      // The stopped holder is ended only now, after both jobs: it had to own the mutex while they
      // wrote.
      kill(kHolder, SIGKILL);
      waitpid(kHolder, &iStatus, 0);
    }
  }
}

// ---- a secure-print job through the plug-in's write entry ----

class PDLEncryptionPluginJobTest : public workflowtest::WorkflowBindingTest {
 protected:
  void SetUp() override {
    WorkflowBindingTest::SetUp();
    m_hPrinter = AddPrinterWithFiles({u"C:\\D\\core.dll"});
    ASSERT_NE(nullptr, m_hPrinter);
    std::u16string strName = u"Secure job";
    DOC_INFO_1W oDoc{strName.data(), nullptr, nullptr};
    m_dwJobId = StartDocPrinterW(m_hPrinter, 1, reinterpret_cast<LPBYTE>(&oDoc));
    ASSERT_NE(0u, m_dwJobId);
    m_poRenPs = new RenPs();
    AttributeBytesIndexedList oList;
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE),
                            AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_JOB_TYPE_SECURE_PRINT)));
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_PDL_ENCRYPTION_ENABLED), AttributeBytesBooleanValue(true));
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_PASSWORD_OVERRIDE), AttributeBytesStringValue(CXString(u"246813")));
    // Stored before the first write, which is where the plug-in decides about encryption for the
    // pdev.
    XDevmode(m_oDm.Get())
        .SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oList);
    m_oDevobj.hPrinter = m_hPrinter;
    m_oDevobj.pdevOEM = &m_oPdev;
    m_oDevobj.pPublicDM = m_oDm.Get();
  }
  void TearDown() override {
    m_poRenPs->Release();
    EndDocPrinter(m_hPrinter);
    WorkflowBindingTest::TearDown();
  }
  std::string Spooled() const {
    std::vector<BYTE> v;
    EXPECT_TRUE(plat::ReadJobData(m_dwJobId, &v));
    return std::string(v.begin(), v.end());
  }

  HANDLE m_hPrinter = nullptr;
  DWORD m_dwJobId = 0;
  RenPs* m_poRenPs = nullptr;
  // A member because m_oDevobj points into it for as long as the test writes. It needs the private
  // part, where the attribute list is stored.
  CoreDriverDevmode m_oDm = ticketprinter::DevmodeWithPrivatePart();
  XOemPdevPs m_oPdev;
  DEVOBJ m_oDevobj{};
};

TEST_F(PDLEncryptionPluginJobTest, TheMiddleOfASecurePrintJobDecryptsWithOpensslAndRenders) {
  if (!ordantest::ProgramExists("/usr/bin/openssl")) ORDAN_PEER_MISSING("openssl");
  if (!ordantest::ProgramExists(pjlpostscriptjob::kGhostscript)) ORDAN_PEER_MISSING("Ghostscript");
  const std::string kstrPs = TwoPagePostScript();
  const std::string kstrJob = kszHeader + kstrPs + kszTrailer;
  // Packets of the core driver's varying sizes.
  size_t pos = 0;
  // The sizes run 5, 16, 49, 51, 57 and so on. The remainder plus 1 keeps them between 1 and 97,
  // so no packet is empty and the loop moves on.
  for (size_t cb = 5; pos < kstrJob.size(); cb = cb * 3 % 97 + 1) {
    const std::string kstrPacket = kstrJob.substr(pos, cb);
    DWORD dwWritten = 0;
    ASSERT_EQ(S_OK, m_poRenPs->WritePrinter(&m_oDevobj, const_cast<char*>(kstrPacket.data()),
                                            static_cast<DWORD>(kstrPacket.size()), &dwWritten));
    EXPECT_EQ(kstrPacket.size(), dwWritten);
    // Advances by the packet's real size, as substr cuts the last one short.
    pos += kstrPacket.size();
  }
  EXPECT_TRUE(m_oPdev.m_fDocumentEncryptionEnabled);
  const std::string kstrSpooled = Spooled();
  EXPECT_EQ(std::string::npos, kstrSpooled.find("showpage")) << "no PostScript in clear";
  const pjlpostscriptjob::Job koJob = pjlpostscriptjob::SplitJob(kstrSpooled);
  ASSERT_TRUE(koJob.fFramed);
  // The JOB line, the language line and the EOJ line: the readable parts on both sides of the
  // encrypted one.
  ASSERT_EQ(3u, koJob.vPjlLines.size());
  EXPECT_EQ("@PJL ENTER LANGUAGE = POSTSCRIPT", koJob.vPjlLines[1]);
  EXPECT_EQ("@PJL EOJ", koJob.vPjlLines[2]);
  std::string strClear;
  const std::filesystem::path kDir = std::filesystem::path(m_oRoot.Root()) / "secure-job";
  // The passcode that SetUp stored as the override doubles as the openssl password.
  ASSERT_TRUE(OpensslDecrypt(koJob.strPostScript, "246813", kDir, strClear));
  EXPECT_EQ(kstrPs, strClear);
  // One result for each page, so the decrypted text is also a job that Ghostscript can print.
  EXPECT_EQ(2u, pjlpostscriptjob::Render(strClear, kDir / "gs").size());
}

// The core driver replaces the PDEV for a new DEVMODE in the middle of the
// job: the stream goes on encrypted from where it stood.
TEST_F(PDLEncryptionPluginJobTest, APdevResetInTheMiddleOfTheStreamKeepsItEncrypted) {
  if (!ordantest::ProgramExists("/usr/bin/openssl")) ORDAN_PEER_MISSING("openssl");
  const std::string kstrPs = TwoPagePostScript();
  const std::string kstrJob = kszHeader + kstrPs + kszTrailer;
  // Cut inside the header, inside the PostScript and inside the exit sequence.
  for (const size_t kposReset : {size_t{20}, std::string(kszHeader).size() + 50, kstrJob.size() - 20}) {
    SCOPED_TRACE(kposReset);
    // The three rounds share one spooler job, so each looks only at what it added itself.
    const size_t kcbBefore = Spooled().size();
    XOemPdevPs oFirst;
    XOemPdevPs oSecond;
    DEVOBJ oFirstDevobj = m_oDevobj;
    oFirstDevobj.pdevOEM = &oFirst;
    DEVOBJ oSecondDevobj = m_oDevobj;
    oSecondDevobj.pdevOEM = &oSecond;
    DWORD dw = 0;
    std::string strPart = kstrJob.substr(0, kposReset);
    ASSERT_EQ(S_OK, m_poRenPs->WritePrinter(&oFirstDevobj, strPart.data(), static_cast<DWORD>(strPart.size()),
                                            &dw));
    // Moves the stream's state from the first pdev to the second. At 20 the 67-byte header is
    // still incomplete and its bytes are held; 20 before the end, 7 of the 9 bytes of the exit
    // sequence have been seen. Without the held bytes the output would have a gap.
    ASSERT_EQ(S_OK, m_poRenPs->ResetPDEV(&oFirstDevobj, &oSecondDevobj));
    strPart = kstrJob.substr(kposReset);
    ASSERT_EQ(S_OK, m_poRenPs->WritePrinter(&oSecondDevobj, strPart.data(),
                                            static_cast<DWORD>(strPart.size()), &dw));
    const pjlpostscriptjob::Job koJob = pjlpostscriptjob::SplitJob(Spooled().substr(kcbBefore));
    ASSERT_TRUE(koJob.fFramed);
    std::string strClear;
    // Decrypting as one piece shows that the second pdev went on with the same cipher stream. A
    // fresh start would put a second salt in the middle and spoil the text.
    ASSERT_TRUE(OpensslDecrypt(koJob.strPostScript, "246813", std::filesystem::path(m_oRoot.Root()) / "reset",
                               strClear));
    EXPECT_EQ(kstrPs, strClear);
  }
}

}  // namespace pdlencryptionwritertest
