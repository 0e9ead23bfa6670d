// The end of a redirected job with the printer's workflow bound: copies the
// driver collates leave through the workflow's collation pass, a walk-up
// secure print is re-encrypted in place for the workflow and not sent, a
// file the workflow declines is deleted; and the spool paths the write path
// follows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "AttributeBytesBooleanValue.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesValueId.h"
#include "DataModelIds.h"
#include "PeerProgram.h"
#include "PersistentAttributes.h"
#include "PjlPostScriptJob.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PrintOemPS.h"
#include "PrivatePartDevmode.h"
#include "RecordedReports.h"
#include "RenBase.h"
#include "RenPs.h"
#include "Spooler.h"
#include "User.h"
#include "WorkflowBase.h"
#include "WorkflowTestSupport.h"
#include "XDevmode.h"
#include "XOemPdevPs.h"

namespace oemrenderredirectedjobtest {

// The PDEV items by which a test redirects a job by hand: 5 is the flag and 6 the path of the file
// that takes the data.
constexpr LONG kItemRedirect = 5;
constexpr LONG kItemSpoolPath = 6;

// Three pages of three widths, so that the rendered order shows.
std::string ThreePageJob() {
  std::string str = "%!PS-Adobe-3.0\n%%Pages: 3\n%%EndComments\n%%BeginSetup\n%%EndSetup\n";
  for (int i = 1; i <= 3; ++i) {
    str += "%%Page: " + std::to_string(i) + " " + std::to_string(i) + "\n";
    // Page i is 100 * (i + 1) wide, so the three pages measure 200, 300 and 400 points.
    str += "<< /PageSize [" + std::to_string(100 * (i + 1)) +
           " 200] >> setpagedevice 0 0 moveto 50 50 lineto "
           "stroke showpage\n";
  }
  return str + "%%Trailer\n%%EOF\n";
}

class OemRenderRedirectedJobTest : public workflowtest::WorkflowBindingTest {
 protected:
  void SetUp() override {
    WorkflowBindingTest::SetUp();
    m_hPrinter = AddPrinterWithFiles({u"C:\\D\\core.dll", u"C:\\D\\FLOWPLUG.DLL", ThisCodeLibraryFile()});
    ASSERT_NE(nullptr, m_hPrinter);
    m_hFlowplug = LoadLibraryExW(workflowtest::kFlowplugPath, nullptr, 0);
    ASSERT_NE(nullptr, m_hFlowplug);
    std::u16string strName = u"Redirected job";
    DOC_INFO_1W oDoc{strName.data(), nullptr, nullptr};
    // A real job is opened in the spooler. Its id is what Spooled reads by, so a test can tell
    // data that was sent from data that stayed in the file.
    m_dwJobId = StartDocPrinterW(m_hPrinter, 1, reinterpret_cast<LPBYTE>(&oDoc));
    ASSERT_NE(0u, m_dwJobId);
    m_poRenPs = new RenPs();
    m_oPdev.m_ullOptions = 0x200;
    m_oDevobj.hPrinter = m_hPrinter;
    m_oDevobj.pdevOEM = &m_oPdev;
  }
  void TearDown() override {
    // The plug-in object goes while its printer handle still has the job open; the library's
    // switches are put back before FreeLibrary, because they are reached through its exports.
    m_poRenPs->Release();
    EndDocPrinter(m_hPrinter);
    SetType(3);
    Keep(false);
    if (m_hFlowplug != nullptr) FreeLibrary(m_hFlowplug);
    WorkflowBindingTest::TearDown();
  }
  void SetType(DWORD dwType) {
    auto pfn = workflowtest::TestExport<void (*)(DWORD)>(m_hFlowplug, "TestWorkflowSetWorkflowType");
    ASSERT_NE(nullptr, pfn);
    pfn(dwType);
  }
  void Keep(bool fKeep) {
    auto pfn = workflowtest::TestExport<void (*)(int)>(m_hFlowplug, "TestWorkflowKeepRedirectedJobs");
    ASSERT_NE(nullptr, pfn);
    pfn(fKeep ? 1 : 0);
  }
  // A new file of the user's temporary folder as the job's spool file.
  CXString Redirect() {
    User oUser(u"PrinterDriver");
    const CXString kcsPath = oUser.GetTempFileNameW();
    m_oPdev.SetLongItem(kItemRedirect, 1);
    m_oPdev.SetStringItem(kItemSpoolPath, kcsPath);
    return kcsPath;
  }
  // Sends one packet down the write path. The const_cast is needed because the method takes a
  // non-const buffer.
  HRESULT Write(const std::string& krstr, bool fEndOfJob = false, DWORD* pcbWritten = nullptr) {
    DWORD dw = 0;
    const HRESULT khr = m_poRenPs->HandleWritePrinterForPs(&m_oDevobj, const_cast<char*>(krstr.data()),
                                                           static_cast<DWORD>(krstr.size()), &dw, fEndOfJob);
    if (pcbWritten != nullptr) *pcbWritten = dw;
    return khr;
  }
  HRESULT EndJob(DWORD* pcbWritten = nullptr) {
    // The end of the job needs item 9 as well as the end-of-job argument. The last packet is a
    // lone CTRL-D, as a PostScript job closes.
    m_oPdev.SetLongItem(9, 1);
    return Write(std::string(1, '\x04'), true, pcbWritten);
  }
  // Returns the data the spooler holds for the job so far; an empty string means that nothing was
  // sent yet.
  std::string Spooled() const {
    std::vector<BYTE> v;
    EXPECT_TRUE(plat::ReadJobData(m_dwJobId, &v));
    return std::string(v.begin(), v.end());
  }
  static bool Exists(const CXString& krcsPath) {
    return GetFileAttributesW(krcsPath.GetLpcwstr()) != INVALID_FILE_ATTRIBUTES;
  }
  // A file that can't be opened gives an empty string, the same as an empty file.
  static std::string Contents(const CXString& krcsPath) {
    std::string str;
    HANDLE h = CreateFileW(krcsPath.GetLpcwstr(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return str;
    char ach[4096];
    DWORD dwRead = 0;
    while (ReadFile(h, ach, sizeof(ach), &dwRead, nullptr) && dwRead > 0) str.append(ach, dwRead);
    CloseHandle(h);
    return str;
  }

  HANDLE m_hPrinter = nullptr;
  HMODULE m_hFlowplug = nullptr;
  DWORD m_dwJobId = 0;
  RenPs* m_poRenPs = nullptr;
  XOemPdevPs m_oPdev;
  DEVOBJ m_oDevobj{};
};

TEST_F(OemRenderRedirectedJobTest, DriverCollatedCopiesRenderAsWholeSetsInOrder) {
  // The rendered page order is the point of this test, so the rendering program is looked for
  // before any work is done.
  if (!ordantest::ProgramExists(pjlpostscriptjob::kGhostscript)) ORDAN_PEER_MISSING("Ghostscript");
  const CXString kcsFile = Redirect();
  // Collation is switched on by hand, with two copies. This is what makes the workflow take the
  // file and not decline it.
  m_oPdev.m_oDriverCollation.fDriverCollationActive = true;
  m_oPdev.m_oDriverCollation.lCopies = 2;
  const std::string kstrJob = ThreePageJob();
  // Pieces of 40 bytes cut through lines and structure comments, so the result must not depend on
  // where a packet ends.
  for (size_t pos = 0; pos < kstrJob.size(); pos += 40) ASSERT_EQ(S_OK, Write(kstrJob.substr(pos, 40)));
  // While the job is redirected its data must stay in the file.
  EXPECT_EQ("", Spooled());
  DWORD dwWritten = 0;
  EXPECT_EQ(S_OK, EndJob(&dwWritten));
  EXPECT_EQ(1u, dwWritten) << "the dropped CTRL-D counts as written";
  const std::string kstrSpooled = Spooled();
  // Each set is preceded by a collation mark, so two copies leave two of them.
  size_t cMarks = 0;
  for (size_t pos = kstrSpooled.find("%Soft Collation"); pos != std::string::npos;
       pos = kstrSpooled.find("%Soft Collation", pos + 1))
    ++cMarks;
  EXPECT_EQ(2u, cMarks);
  EXPECT_EQ(1u, kstrSpooled.rfind("%%Trailer") == kstrSpooled.find("%%Trailer") ? 1u : 0u)
      << "the trailer once";
  EXPECT_FALSE(Exists(kcsFile)) << "the workflow deletes the file it took";
  const auto kvPages = pjlpostscriptjob::Render(kstrSpooled, std::filesystem::path(m_oRoot.Root()) / "gs");
  ASSERT_EQ(6u, kvPages.size());
  // Whole sets give 200, 300, 400 twice. Copies made page by page would give 200, 200, 300, 300,
  // 400, 400 with the same count of six.
  const unsigned kauWidths[] = {200, 300, 400, 200, 300, 400};
  for (size_t i = 0; i < kvPages.size(); ++i)
    EXPECT_EQ(kauWidths[i], pjlpostscriptjob::ReadPngSize(kvPages[i]).uWidth) << i;
}

TEST_F(OemRenderRedirectedJobTest, AFileTheWorkflowDeclinesIsSentThenDeleted) {
  const CXString kcsFile = Redirect();
  EXPECT_EQ(S_OK, Write("%!PS\nshowpage\n"));
  // Starts at 7, so that the 0 expected below must have been stored by the call.
  DWORD dwWritten = 7;
  EXPECT_EQ(S_OK, EndJob(&dwWritten));
  EXPECT_EQ(0u, dwWritten) << "sent here: the packet without its CTRL-D";
  // The file's data reaches the spooler unchanged and without the CTRL-D of the last packet.
  EXPECT_EQ("%!PS\nshowpage\n", Spooled());
  EXPECT_FALSE(Exists(kcsFile));
}

TEST_F(OemRenderRedirectedJobTest, AWalkupSecurePrintIsReencryptedInPlaceForTheWorkflowAndNotSent) {
  SetType(2);
  // Makes the workflow library leave the file in place, so that its contents can still be read
  // after the end of the job.
  Keep(true);
  // The device object keeps a pointer into this buffer, so it has to live through the writes
  // below.
  CoreDriverDevmode oDm = ticketprinter::DevmodeWithPrivatePart();
  AttributeBytesIndexedList oList;
  oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_TYPE),
                          AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_JOB_TYPE_SECURE_PRINT)));
  oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_PDL_ENCRYPTION_ENABLED), AttributeBytesBooleanValue(true));
  oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_JOB_PASSWORD_OVERRIDE), AttributeBytesStringValue(CXString(u"1357")));
  XDevmode(oDm.Get()).SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(),
                                                   oList);
  m_oDevobj.pPublicDM = oDm.Get();
  const CXString kcsFile = Redirect();
  const std::string kstrHeader = "\x1B%-12345X@PJL ENTER LANGUAGE = POSTSCRIPT\n";
  const std::string kstrTrailer = "\x1B%-12345X@PJL EOJ\n\x1B%-12345X";
  EXPECT_EQ(S_OK, Write(kstrHeader + "%!PS\nshowpage\n" + kstrTrailer));
  // The 14 is the length of the PostScript between the PJL lines: 5 bytes for the first line and 9
  // for the second. Encryption must wait for the end of the job.
  EXPECT_EQ("%!PS\nshowpage\n", Contents(kcsFile).substr(kstrHeader.size(), 14)) << "spooled in clear first";
  EXPECT_EQ(S_OK, EndJob());
  EXPECT_EQ("", Spooled()) << "the walk-up workflow holds it";
  const std::string kstrFile = Contents(kcsFile);
  EXPECT_EQ(0u, kstrFile.find(kstrHeader));
  // The 8 bytes with which OpenSSL's salted format begins. They stand directly behind the PJL
  // header, which must stay readable for the printer, as must the trailer.
  EXPECT_EQ(0u, kstrFile.compare(kstrHeader.size(), 8, "Salted__"));
  EXPECT_EQ(std::string::npos, kstrFile.find("showpage"));
  EXPECT_EQ(kstrTrailer, kstrFile.substr(kstrFile.size() - kstrTrailer.size()));
  // Nobody else deletes the file while the library is told to keep it.
  DeleteFileW(kcsFile.GetLpcwstr());
}

// Item 6 may come by escape from any process holding the device context.
TEST_F(OemRenderRedirectedJobTest, ASpoolPathOutsideTheDriversFoldersFailsTheJobAndIsLeftAlone) {
  // A different folder, a path that starts in the temporary folder and climbs out, and one in a
  // folder below it: a comparison of the path's beginning alone would let the last two through.
  const CXString kaPaths[] = {CXString(u"C:\\elsewhere.prn"),
                              User::GetTempFolderPath() + CXString(u"..\\outside.prn"),
                              User::GetTempFolderPath() + CXString(u"sub\\inner.prn")};
  for (const CXString& krcsPath : kaPaths) {
    SCOPED_TRACE(std::string(krcsPath.GetAsMultiByte(0).data()));
    HANDLE h = CreateFileW(krcsPath.GetLpcwstr(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    // The file may not be creatable, for example where the subfolder doesn't exist. The refusal is
    // then still checked, and the check of the contents is skipped.
    if (h != INVALID_HANDLE_VALUE) {
      DWORD dw = 0;
      WriteFile(h, "keep", 4, &dw, nullptr);
      CloseHandle(h);
    }
    EXPECT_FALSE(RenBase::IsAcceptedSpoolPath(krcsPath));
    XOemPdevPs oPdev;
    oPdev.SetLongItem(kItemRedirect, 1);
    oPdev.SetStringItem(kItemSpoolPath, krcsPath);
    RenPs* poRenPs = new RenPs();
    DEVOBJ oDevobj = m_oDevobj;
    oDevobj.pdevOEM = &oPdev;
    char ach[] = "%!PS\n";
    DWORD dwWritten = 0;
    recordedreports::ClearReports();
    EXPECT_EQ(E_FAIL, poRenPs->HandleWritePrinter(&oDevobj, ach, 5, &dwWritten, false));
    EXPECT_EQ(1u, recordedreports::CountReports(u"outside the driver's spool folders"));
    // The end of the job must fail too: it is the step that would otherwise send, rename or delete
    // the file.
    oPdev.SetLongItem(9, 1);
    char achEnd[] = "\x04";
    EXPECT_EQ(E_FAIL, poRenPs->HandleWritePrinter(&oDevobj, achEnd, 1, &dwWritten, true));
    poRenPs->Release();
    if (h != INVALID_HANDLE_VALUE) {
      EXPECT_EQ("keep", Contents(krcsPath)) << "nothing opened, deleted or renamed";
    }
    DeleteFileW(krcsPath.GetLpcwstr());
  }
  EXPECT_EQ("", Spooled());
  // The null device lies in none of the driver's folders and is accepted by name, here in lower
  // case and in the next test in capitals.
  EXPECT_TRUE(RenBase::IsAcceptedSpoolPath(CXString(u"nul")));
}

TEST_F(OemRenderRedirectedJobTest, ANulSpoolPathTakesTheJobAndSendsNothing) {
  m_oPdev.SetLongItem(kItemRedirect, 1);
  m_oPdev.SetStringItem(kItemSpoolPath, CXString(u"NUL"));
  DWORD dwWritten = 0;
  EXPECT_EQ(S_OK, Write("%!PS\n", false, &dwWritten));
  // The 5 bytes are reported as written although they go nowhere; a short count would look like a
  // failed write to the caller.
  EXPECT_EQ(5u, dwWritten);
  EXPECT_EQ(S_OK, EndJob(&dwWritten));
  EXPECT_EQ("", Spooled());
}

// The workflow's own answer, on a workflow of no services of its own.
class BareWorkflow : public WorkflowBase {
 public:
  // These overrides answer with nothing, so ProcessRedirectedJob, which is not overridden, runs as
  // WorkflowBase defines it.
  void SetPrinterHandle(HANDLE) override {}
  DWORD GetWorkFlowType() override { return 3; }
  ProductData* GetProductDataObj() override { return nullptr; }
  ProductStringLoader* GetProductStringLoader() override { return nullptr; }
  bool UpdatePublicAndPrivateDevmodeWithDataModelData() override { return false; }
  bool CacheDeviceSettingWithDatamodelData(const ByteBuffer&) override { return false; }
  bool UpdateRegistryWithDataModelData(bool, bool) override { return false; }
};

TEST_F(OemRenderRedirectedJobTest, TheWorkflowTakesOnlyDriverCollatedFilesAndSendsPclUnchanged) {
  std::string strPcl;
  // The loop yields 22,890 bytes of differing commands, so a block lost, repeated or out of order
  // would show in the comparison.
  for (int i = 0; i < 3000; ++i) strPcl += "\x1B*p" + std::to_string(i) + "X";
  struct {
    bool fCollation;
    ULONGLONG ullPdl;
    HRESULT hr;
    // Both conditions must hold: without collation 0x40 is declined, with it 0x40 and 0x80 are
    // taken, and 0x400 is declined in spite of collation.
    bool fSent;
  } const kaCases[] = {{false, 0x40, E_NOTIMPL, false},
                       {true, 0x40, S_OK, true},
                       {true, 0x80, S_OK, true},
                       {true, 0x400, E_NOTIMPL, false}};
  BareWorkflow oWorkflow;
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.ullPdl);
    User oUser(u"PrinterDriver");
    const CXString kcsFile = oUser.GetTempFileNameW();
    HANDLE h = CreateFileW(kcsFile.GetLpcwstr(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD dw = 0;
    WriteFile(h, strPcl.data(), static_cast<DWORD>(strPcl.size()), &dw, nullptr);
    CloseHandle(h);
    XOemPdevPs oPdev;
    oPdev.m_fDriverCollation = k.fCollation;
    oPdev.m_ullOptions = k.ullPdl;
    // The cases write to one and the same spooler job, so each looks just at what was added since
    // this point.
    const size_t kcbBefore = Spooled().size();
    EXPECT_EQ(k.hr, oWorkflow.ProcessRedirectedJob(m_hPrinter, &oPdev, nullptr, kcsFile));
    // The call uses up the collation flag whether it takes the file or declines it, so it can't
    // act on a later job of the PDEV.
    EXPECT_FALSE(oPdev.m_fDriverCollation);
    EXPECT_EQ(k.fSent ? strPcl : std::string(), Spooled().substr(kcbBefore));
    // A declined file is left for the caller to deal with, while a file that was taken is deleted
    // by the workflow.
    EXPECT_EQ(k.hr == E_NOTIMPL, Exists(kcsFile));
    DeleteFileW(kcsFile.GetLpcwstr());
  }
}

}  // namespace oemrenderredirectedjobtest
