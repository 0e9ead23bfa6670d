// The PostScript plug-in's write path: blocks go on to the printer's spooler
// job, or into the job's spool file while the job is redirected, which at the
// end of the job is finished and sent on; and the walk-up workflow's
// redirection at the first page.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesValueId.h"
#include "DataModelIds.h"
#include "LastError.h"
#include "OperatingSystem.h"
#include "PDLEncryption.h"
#include "PersistentAttributes.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PrintOemPS.h"
#include "PrivatePartDevmode.h"
#include "RecordedReports.h"
#include "RenPs.h"
#include "RenPsDdiHooks.h"
#include "Spooler.h"
#include "User.h"
#include "WorkflowTestSupport.h"
#include "XDevmode.h"
#include "XOemPdevPs.h"

namespace oemrenderredirectiontest {

// Keys of the items the tests put in the XOemPdevPs or look for there. The accessor has to match
// the kind: 3, 6 and 101 are strings, 4, 5 and 10 are longs. Items 9 and 30 appear further down as
// plain numbers.
constexpr LONG kItemPrintToFile = 3;
constexpr LONG kItemDiscard = 4;
constexpr LONG kItemRedirect = 5;
constexpr LONG kItemSpoolPath = 6;
// An output of the write path, not an input: no test here sets it. It reads 1 once a redirected
// file was finished at the end of the job, and stays absent for a job that was not redirected, was
// discarded, or whose file could not be opened.
constexpr LONG kItemPostProcessing = 10;
constexpr LONG kItemPort = 101;

// gtest builds a new fixture object for each test, so m_oPdev starts without items and without an
// encryption decision every time. The tests steer the hook through the items they set on m_oPdev
// and judge it by the spooled bytes, the spool file and the recorded reports.
class OemRenderRedirectionTest : public workflowtest::WorkflowBindingTest {
 protected:
  void SetUp() override {
    WorkflowBindingTest::SetUp();
    // A printer without a workflow library: nothing takes a finished file.
    m_hPrinter = AddPrinterWithFiles({u"C:\\D\\core.dll"});
    ASSERT_NE(nullptr, m_hPrinter);
    // A named, writable string, because DOC_INFO_1W holds non-const pointers and the text has to
    // outlive the StartDocPrinterW call.
    std::u16string name = u"Redirected job";
    DOC_INFO_1W oDoc{name.data(), nullptr, nullptr};
    m_dwJobId = StartDocPrinterW(m_hPrinter, 1, reinterpret_cast<LPBYTE>(&oDoc));
    ASSERT_NE(0u, m_dwJobId);
    ASSERT_TRUE(StartPagePrinter(m_hPrinter));
    // Given back with Release in TearDown rather than deleted, as the object is reference counted.
    m_poRenPs = new RenPs();
    m_oDevobj.hPrinter = m_hPrinter;
    // The DEVOBJ points at the fixture's own pdev, so an item set on m_oPdev in the middle of a
    // test is seen by the next write.
    m_oDevobj.pdevOEM = &m_oPdev;
  }
  void TearDown() override {
    m_poRenPs->Release();
    EndDocPrinter(m_hPrinter);
    WorkflowBindingTest::TearDown();
  }
  // Sends one block through the hook. The count starts at 0xFFFF, so a count the hook leaves
  // untouched shows up as 65535 instead of passing for a correct 0.
  HRESULT Write(const std::string& krstr, DWORD* pcbWritten = nullptr, bool fEndOfJob = false) {
    DWORD dwWritten = 0xFFFF;
    const HRESULT khr = m_poRenPs->HandleWritePrinterForPs(
        &m_oDevobj, const_cast<char*>(krstr.data()), static_cast<DWORD>(krstr.size()), &dwWritten, fEndOfJob);
    if (pcbWritten != nullptr) *pcbWritten = dwWritten;
    return khr;
  }
  // The end of a redirected document: item 9, then CTRL-D through the hook.
  HRESULT EndJob(DWORD* pcbWritten, const std::string& krstrLast = std::string(1, '\x04')) {
    // Set before the block goes out, so that the pdev already carries it when the hook runs with
    // the end-of-job flag.
    m_oPdev.SetLongItem(9, 1);
    return Write(krstrLast, pcbWritten, true);
  }
  // Reads back what the job has received since StartDocPrinterW, not just the last block. A failed
  // read is recorded with EXPECT_TRUE because ASSERT_TRUE cannot be used in a function that
  // returns a value; the result is then empty.
  std::string Spooled() const {
    std::vector<BYTE> v;
    EXPECT_TRUE(plat::ReadJobData(m_dwJobId, &v));
    return std::string(v.begin(), v.end());
  }
  static bool Exists(const CXString& krcsPath) {
    return GetFileAttributesW(krcsPath.GetLpcwstr()) != INVALID_FILE_ATTRIBUTES;
  }
  // A name in the user's temporary folder, one of the folders spool paths
  // may name.
  static CXString InTemp(const char16_t* pszName) { return User::GetTempFolderPath() + CXString(pszName); }
  // CREATE_NEW fails on a file that is already there, so each test picks its own name. The handle
  // is closed at once: it shares nothing, and an open handle would keep the write path from
  // opening the file.
  static CXString MakeFile(const CXString& krcsPath) {
    HANDLE h = CreateFileW(krcsPath.GetLpcwstr(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(INVALID_HANDLE_VALUE, h);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    return krcsPath;
  }
  // A file that is missing or cannot be opened reads as an empty string, so a comparison with ""
  // alone does not prove that the file exists.
  static std::string Contents(const CXString& krcsPath) {
    std::string str;
    HANDLE h = CreateFileW(krcsPath.GetLpcwstr(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return str;
    char ach[512];
    DWORD dwRead = 0;
    while (ReadFile(h, ach, sizeof(ach), &dwRead, nullptr) && dwRead > 0) str.append(ach, dwRead);
    CloseHandle(h);
    return str;
  }

  HANDLE m_hPrinter = nullptr;
  DWORD m_dwJobId = 0;
  RenPs* m_poRenPs = nullptr;
  XOemPdevPs m_oPdev;
  // Zero-initialised, so pPublicDM is null unless a test sets it: most tests run without a DEVMODE
  // and hence without encryption settings to read.
  DEVOBJ m_oDevobj{};
};

TEST_F(OemRenderRedirectionTest, AJobNeverRedirectedGoesStraightToThePrinter) {
  DWORD dwWritten = 0;
  EXPECT_EQ(S_OK, Write("%!PS-Adobe-3.0\n", &dwWritten));
  EXPECT_EQ(15u, dwWritten);
  EXPECT_TRUE(m_poRenPs->IsFirstWriteDone());
  // The last argument marks the end of the job. Without redirection the block is still written
  // whole, 9 bytes after the first 15, and the first-write state is cleared afterwards.
  EXPECT_EQ(S_OK, Write("showpage\n", &dwWritten, true));
  EXPECT_EQ(9u, dwWritten);
  EXPECT_EQ("%!PS-Adobe-3.0\nshowpage\n", Spooled());
  // The end of the job makes the next block a first block again.
  EXPECT_FALSE(m_poRenPs->IsFirstWriteDone());
  ByteBuffer oItem;
  EXPECT_FALSE(m_oPdev.GetItem(kItemPostProcessing, oItem));
}

TEST_F(OemRenderRedirectionTest, ArgumentsWithoutAPdev) {
  DWORD dwWritten = 0;
  // No bytes to write succeeds even with a null pdevobj; one byte with the same null pointer,
  // below, fails and is reported.
  EXPECT_EQ(S_OK, m_poRenPs->HandleWritePrinter(nullptr, nullptr, 0, &dwWritten, false));
  recordedreports::ClearReports();
  char ach[] = "x";
  EXPECT_EQ(E_FAIL, m_poRenPs->HandleWritePrinter(nullptr, ach, 1, &dwWritten, false));
  EXPECT_EQ(1u, recordedreports::CountReports(u"The base driver should never pass a NULL pdevobj"));
  EXPECT_EQ("", Spooled());
}

// The main redirected path with its numbers: 5 and 9 bytes go to the file, the one-byte end packet
// is dropped and counted as 0, and the same 14 bytes then reach the spooler's job.
TEST_F(OemRenderRedirectionTest, ARedirectedJobIsSpooledToItsFileThenSentWithoutTheFinalCtrlD) {
  const CXString kcsFile = MakeFile(InTemp(u"walkup-job.prn"));
  m_oPdev.SetLongItem(kItemRedirect, 1);
  m_oPdev.SetStringItem(kItemSpoolPath, kcsFile);
  DWORD dwWritten = 0;
  EXPECT_EQ(S_OK, Write("%!PS\n", &dwWritten));
  EXPECT_EQ(5u, dwWritten);
  EXPECT_EQ(S_OK, Write("showpage\n", &dwWritten));
  EXPECT_EQ("%!PS\nshowpage\n", Contents(kcsFile));
  EXPECT_EQ("", Spooled()) << "nothing leaves before the end of the job";
  // Cleared here so that the counts below cover the end of the job alone.
  recordedreports::ClearReports();
  EXPECT_EQ(S_OK, EndJob(&dwWritten));
  // Sent on here: the count is the packet's without the dropped CTRL-D.
  EXPECT_EQ(0u, dwWritten);
  EXPECT_EQ("%!PS\nshowpage\n", Spooled());
  // Starts at 0, so the 1 checked below can come only from the stored item.
  LONG lBegun = 0;
  EXPECT_TRUE(m_oPdev.GetLongItem(kItemPostProcessing, lBegun));
  EXPECT_EQ(1, lBegun);
  EXPECT_EQ(0u, recordedreports::CountReports(u"should be a CTRL-D"));
  // The plug-in had its turn at the finished file before it left.
  EXPECT_EQ(
      1u, recordedreports::CountReports(
              u"Unable to get a workflow object in RenPs::ProcessVerticalFeaturesRequiringJobRedirection()"));
  // No workflow takes the file: it is removed.
  EXPECT_FALSE(Exists(kcsFile));
}

TEST_F(OemRenderRedirectionTest, WithoutItemSixANewTemporaryFileIsMadeAndNamed) {
  m_oPdev.SetLongItem(kItemRedirect, 1);
  EXPECT_EQ(S_OK, Write("%!PS\n"));
  CXString csPath;
  // The hook writes the name it made back into item 6, where the later blocks of the job find the
  // same file.
  ASSERT_TRUE(m_oPdev.GetStringItem(kItemSpoolPath, csPath));
  EXPECT_TRUE(Exists(csPath));
  EXPECT_EQ("%!PS\n", Contents(csPath));
  DWORD dwWritten = 0;
  EXPECT_EQ(S_OK, EndJob(&dwWritten));
  EXPECT_EQ("%!PS\n", Spooled());
  EXPECT_FALSE(Exists(csPath));
}

// The end packet is dropped when it is a CTRL-D, not merely because it is the last: these 6 bytes
// are reported, counted and sent on after the first 5.
TEST_F(OemRenderRedirectionTest, AnEndOfJobPacketWithoutCtrlDIsReportedAndWrittenWhole) {
  const CXString kcsFile = MakeFile(InTemp(u"walkup-last.prn"));
  m_oPdev.SetLongItem(kItemRedirect, 1);
  m_oPdev.SetStringItem(kItemSpoolPath, kcsFile);
  EXPECT_EQ(S_OK, Write("%!PS\n"));
  recordedreports::ClearReports();
  DWORD dwWritten = 0;
  EXPECT_EQ(S_OK, EndJob(&dwWritten, "%%EOF\n"));
  EXPECT_EQ(1u, recordedreports::CountReports(u"should be a CTRL-D"));
  EXPECT_EQ(6u, dwWritten);
  EXPECT_EQ("%!PS\n%%EOF\n", Spooled());
}

TEST_F(OemRenderRedirectionTest, ADiscardedJobFailsEveryWriteAndKeepsItsFileUnprocessed) {
  const CXString kcsFile = MakeFile(InTemp(u"walkup-discard.prn"));
  m_oPdev.SetLongItem(kItemRedirect, 1);
  m_oPdev.SetStringItem(kItemSpoolPath, kcsFile);
  EXPECT_EQ(S_OK, Write("%!PS\n"));
  // Set after one good write, so the test tells the two apart: the 5 bytes written earlier stay in
  // the file, while the later blocks fail and are not added to it.
  m_oPdev.SetLongItem(kItemDiscard, 1);
  EXPECT_EQ(E_FAIL, Write("more\n"));
  DWORD dwWritten = 0;
  EXPECT_EQ(E_FAIL, EndJob(&dwWritten));
  EXPECT_EQ("%!PS\n", Contents(kcsFile));
  EXPECT_EQ("", Spooled());
  ByteBuffer oItem;
  EXPECT_FALSE(m_oPdev.GetItem(kItemPostProcessing, oItem));
}

TEST_F(OemRenderRedirectionTest, ASpoolPathThatDoesNotExistIsNeverCreatedAndEveryWriteFails) {
  // Item 6 may come from another process by escape: a name not made by the
  // driver is not followed into a new file.
  const CXString kcsFile = InTemp(u"planted-name.prn");
  m_oPdev.SetLongItem(kItemRedirect, 1);
  m_oPdev.SetStringItem(kItemSpoolPath, kcsFile);
  EXPECT_EQ(E_FAIL, Write("%!PS\n"));
  // A second block shows that the first failure does not make the write path fall back to the
  // printer or create the file on the next try.
  EXPECT_EQ(E_FAIL, Write("showpage\n"));
  DWORD dwWritten = 0;
  EXPECT_EQ(E_FAIL, EndJob(&dwWritten));
  EXPECT_FALSE(Exists(kcsFile));
  EXPECT_EQ("", Spooled());
  ByteBuffer oItem;
  EXPECT_FALSE(m_oPdev.GetItem(kItemPostProcessing, oItem)) << "no post-processing of a file never opened";
}

TEST_F(OemRenderRedirectionTest, AWalkupJobWithAPrintToFileNameIsSentOn) {
  const CXString kcsFile = MakeFile(InTemp(u"walkup-ptf.prn"));
  m_oPdev.SetLongItem(kItemRedirect, 1);
  m_oPdev.SetStringItem(kItemSpoolPath, kcsFile);
  // With redirection set as well, a print-to-file name does not keep the job from the printer: the
  // finished spool file is still sent on.
  m_oPdev.SetStringItem(kItemPrintToFile, CXString(u"C:\\out.prn"));
  EXPECT_EQ(S_OK, Write("%!PS\n"));
  DWORD dwWritten = 0;
  EXPECT_EQ(S_OK, EndJob(&dwWritten));
  EXPECT_EQ("%!PS\n", Spooled());
}

TEST_F(OemRenderRedirectionTest, AStreamToBeEncryptedNeverLeavesInClear) {
  // Encryption is enabled without a password. The stream can then be neither encrypted nor sent as
  // it is, so the write has to fail with a count of 0.
  m_oPdev.PDLEncryption_InitializeState()->SetEnabled(true);
  DWORD dwWritten = 7;
  EXPECT_EQ(E_FAIL, Write("%!PS secret\n", &dwWritten));
  EXPECT_EQ(0u, dwWritten);
  EXPECT_EQ("", Spooled());
}

// One row of the table below: the first five fields are what the job carries, the last three what
// the pdev and the reports must show after one write.
struct EncryptionSettingsCase {
  LONG lJobType;
  bool fPdlEncryption;
  const char16_t* pszOverride;
  const char16_t* pszItem30;
  const char16_t* pszBackup;
  bool fEnabled;
  const char16_t* pszPassword;
  size_t cFallbackTraces;
};

TEST_F(OemRenderRedirectionTest, TheJobsEncryptionSettingsAreReadOncePerPdev) {
  // The passcode is the first non-empty one of override, item 30 and backup. The third row has
  // neither of the first two, takes 9999 and leaves the one trace. In the fourth row encryption is
  // off, so the override 1234 is not taken over.
  const EncryptionSettingsCase kaCases[] = {
      {7891, true, u"1234", u"5678", u"9999", true, u"1234", 0},
      {7891, true, u"", u"5678", u"9999", true, u"5678", 0},
      {7891, true, u"", u"", u"9999", true, u"9999", 1},
      {7891, false, u"1234", u"", u"", false, u"", 0},
      // Another job type leaves the state alone, whatever the switch says.
      {5001, true, u"1234", u"", u"", false, u"", 0},
  };
  int iCase = 0;
  for (const auto& kro : kaCases) {
    SCOPED_TRACE(iCase++);
    CoreDriverDevmode oDm = ticketprinter::DevmodeWithPrivatePart();
    AttributeBytesIndexedList oList;
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE),
                            AttributeBytesOptionValue(AttributeBytesValueId(kro.lJobType)));
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_PDL_ENCRYPTION_ENABLED), AttributeBytesBooleanValue(kro.fPdlEncryption));
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_PASSWORD_OVERRIDE),
                            AttributeBytesStringValue(CXString(kro.pszOverride)));
    oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_PASSWORD_BACKUP), AttributeBytesStringValue(CXString(kro.pszBackup)));
    // The settings travel in the DEVMODE's private part and have to be stored before the write,
    // which is when they are read.
    XDevmode(oDm.Get()).SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(),
                                                     oList);
    // A new pdev for each row, since the decision is kept on the pdev: with a shared one the later
    // rows would still see the answer of the first.
    XOemPdevPs oPdev;
    oPdev.SetStringItem(30, CXString(kro.pszItem30));
    DEVOBJ oDevobj = m_oDevobj;
    oDevobj.pdevOEM = &oPdev;
    oDevobj.pPublicDM = oDm.Get();
    recordedreports::ClearReports();
    char ach[] = "%!PS\n";
    DWORD dwWritten = 0;
    // The rows write to the same spooler job, so growth is compared instead of the whole content:
    // 0 bytes for a row with encryption, 5 for one without.
    const size_t kcbBefore = Spooled().size();
    const HRESULT khr = m_poRenPs->HandleWritePrinter(&oDevobj, ach, 5, &dwWritten, false);
    EXPECT_TRUE(oPdev.m_fDocumentEncryptionDecided);
    EXPECT_EQ(kro.fEnabled, oPdev.m_fDocumentEncryptionEnabled);
    EXPECT_EQ(kro.fEnabled, oPdev.PDLEncryption_InitializeState()->m_fEnabled);
    EXPECT_EQ(recordedreports::Str(CXString(kro.pszPassword)), recordedreports::Str(oPdev.m_sJobPassword));
    EXPECT_EQ(kro.cFallbackTraces,
              recordedreports::CountReports(u"Secure Print passcode not found in ClientJob Data."));
    // A stream to be encrypted does not leave in clear: held for its header.
    EXPECT_EQ(S_OK, khr);
    // Held bytes count as written, so the caller does not send them again.
    EXPECT_EQ(5u, dwWritten);
    EXPECT_EQ(kcbBefore + (kro.fEnabled ? 0u : 5u), Spooled().size());
  }
}

TEST_F(OemRenderRedirectionTest, SettingsTheJobTicketSetUpAlreadyAreLeftAlone) {
  CoreDriverDevmode oDm = ticketprinter::DevmodeWithPrivatePart();
  AttributeBytesIndexedList oList;
  oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE),
                          AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_JOB_TYPE_SECURE_PRINT)));
  oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_PDL_ENCRYPTION_ENABLED), AttributeBytesBooleanValue(true));
  XDevmode(oDm.Get()).SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(),
                                                   oList);
  // Marks the decision as made while the enabled flag is still false. The DEVMODE asks for
  // encryption, yet the write must not read it again, and the 5 bytes leave in clear.
  m_oPdev.m_fDocumentEncryptionDecided = true;
  m_oDevobj.pPublicDM = oDm.Get();
  EXPECT_EQ(S_OK, Write("%!PS\n"));
  EXPECT_FALSE(m_oPdev.m_fDocumentEncryptionEnabled);
  EXPECT_EQ("%!PS\n", Spooled());
}

// ---- the walk-up workflow's first page ----

struct WalkupPortCase {
  const char16_t* pszPort;
  bool fMakePortFile;
  bool fRedirected;
};

TEST_F(OemRenderRedirectionTest, TheWalkupPortDecidesTheRedirection) {
  // The job is redirected unless its port can be opened as a file. The nul device and the port
  // file made beforehand open; an empty name, LPT1:, a missing file and a name that is no file do
  // not.
  const WalkupPortCase kaCases[] = {
      {u"", false, true},
      {u"LPT1:", false, true},
      {u"nul", false, false},
      {u"C:\\port-file.prn", true, false},
      {u"C:\\missing-port.prn", false, true},
      {u"Ordan Roamline Port 1", false, true},
  };
  int iCase = 0;
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(iCase++);
    XOemPdevPs oPdev;
    // Made before the call below, because that is when the port is tried.
    if (kroCase.fMakePortFile) MakeFile(kroCase.pszPort);
    oPdev.SetStringItem(kItemPort, CXString(kroCase.pszPort));
    RenPsRedirectWalkupJob(oPdev);
    ByteBuffer oItem;
    EXPECT_EQ(kroCase.fRedirected, oPdev.GetItem(kItemRedirect, oItem));
    CXString csPath;
    // Items 5 and 6 are set together or not at all: a redirection without a path, or a path
    // without a redirection, fails the row.
    EXPECT_EQ(kroCase.fRedirected, oPdev.GetStringItem(kItemSpoolPath, csPath));
    if (kroCase.fRedirected) {
      // The file is there before the first block, as it must be: the write path does not create a
      // file that item 6 names.
      EXPECT_TRUE(Exists(csPath));
    }
    // The port test only opens: it never makes the port's file.
    if (!kroCase.fMakePortFile && kroCase.pszPort[0] == u'C') {
      // Reached only by the missing-port row; the other row with a C: path had its file made on
      // purpose.
      EXPECT_FALSE(Exists(CXString(kroCase.pszPort)));
    }
  }
}

TEST_F(OemRenderRedirectionTest, WalkupSpoolFilesAreNewOwnerOnlyAndNotGuessable) {
  const CXString kcsFirst = RenPsCreateWalkupSpoolFile();
  const CXString kcsSecond = RenPsCreateWalkupSpoolFile();
  ASSERT_FALSE(kcsFirst.IsEmpty());
  ASSERT_FALSE(kcsSecond.IsEmpty());
  // CompareNoCase gives 0 for names equal apart from case, which would be the same file on
  // Windows.
  EXPECT_NE(0, kcsFirst.CompareNoCase(kcsSecond.GetLpcwstr()));
  // Find gives the position of the folder in the path, or -1 when it is not there.
  EXPECT_GE(kcsFirst.Find(u"Ordan\\TempSpoolDir\\"), 0);
  EXPECT_EQ("", Contents(kcsFirst));
  // The host file's mode: its owner alone reads and writes it.
  const std::string kstrHost = plat::ResolveHostPath(kcsFirst.GetLpcwstr());
  struct stat oStat {};
  ASSERT_EQ(0, stat(kstrHost.c_str(), &oStat));
  // The mask strips the file type bits from st_mode and leaves the permission bits, which must be
  // exactly 0600.
  EXPECT_EQ(0600u, oStat.st_mode & 0777u);
}

TEST_F(OemRenderRedirectionTest, AWalkupRedirectedJobReachesItsFileAndIsSentOn) {
  m_oPdev.SetStringItem(kItemPort, CXString(u"LPT1:"));
  // Has to run before the first block: it sets the redirection and makes the file, which this
  // test, unlike the earlier ones, does not do by hand.
  RenPsRedirectWalkupJob(m_oPdev);
  CXString csPath;
  ASSERT_TRUE(m_oPdev.GetStringItem(kItemSpoolPath, csPath));
  EXPECT_EQ(S_OK, Write("%!PS\n"));
  EXPECT_EQ("%!PS\n", Contents(csPath));
  DWORD dwWritten = 0;
  // No workflow is bound: the job is not held for one and leaves here.
  EXPECT_EQ(S_OK, EndJob(&dwWritten));
  EXPECT_EQ("%!PS\n", Spooled());
}

}  // namespace oemrenderredirectiontest
