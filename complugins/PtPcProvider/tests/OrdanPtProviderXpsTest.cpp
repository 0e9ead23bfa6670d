// The job ticket of XPS jobs: the LAN fax data file rebuilt from the client
// job data (made new under a GUID name, private to the spooler, never a name
// made of the job id), the XPS rendering object, and the exports for XPS
// filters on a bound provider.
#include <gtest/gtest.h>

#include <thread>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesNameSpaces.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesStringValue.h"
#include "AttributeBytesValueId.h"
#include "ByteBuffer.h"
#include "CoreDriverDevmode.h"
#include "DataModelIds.h"
#include "Devmode.h"
#include "FiltkitTestSupport.h"
#include "PersistentAttributes.h"
#include "PrintTicketXmlDocument.h"
#include "CabCompressedBuffer.h"
#include "ClientJobDataVerticalFeature.h"
#include "NarrowText.h"
#include "OrdanPtProviderTestSupport.h"
#include "OrdanPtProviderXps.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"
#include "RecordedReports.h"
#include "RenJtkfForXps.h"
#include "XOemPdevXps.h"
#include "ZevOzeVerticalFeature.h"

namespace DM = DataModelIds;

namespace ordanptproviderxpstest {

using recordedreports::CountReports;

// The exact bytes a rebuilt fax file must hold: 82 of them, carriage returns included. Tests
// compare the whole text, so a change here also changes the size that StoreLanFaxData puts into
// the compressed state.
const char kszFaxFile[] =
    "[General]\r\nVersion=5\r\n[Recipients]\r\nCount=1\r\nName1=A. Recipient\r\nNumber1=5551234\r\n";

// Makes unique_ptr give its reference back through Release instead of delete, so the provider's
// own reference count decides when the object goes away.
struct XpsTestRelease {
  void operator()(OrdanPtProvider* p) const {
    if (p != nullptr) p->Release();
  }
};

// Gives each test a fresh printer and a fresh, still unbound provider. Tests of
// GetOrdanJtkfJobTicket bind it themselves first; the LAN fax tests call it without a bind.
class OrdanPtProviderXpsTest : public ptprovidertest::OrdanPtProviderTest {
 protected:
  void SetUp() override {
    OrdanPtProviderTest::SetUp();
    m_hPrinter = AddProviderPrinter(u"xps");
    // A fatal failure here makes gtest skip the test body but still run TearDown, where resetting
    // the still empty provider pointer does nothing.
    ASSERT_NE(m_hPrinter, nullptr);
    m_apoProvider.reset(new OrdanPtProvider());
  }
  void TearDown() override {
    // The provider has to go before the base fixture is torn down. Left to the member's
    // destructor, it would be released only after TearDown, when the base environment is already
    // gone.
    m_apoProvider.reset();
    OrdanPtProviderTest::TearDown();
  }
  // Opens a spooler document and returns its job id. StartDocPrinterW answers 0 on failure; that
  // is only an EXPECT, because a method returning a value cannot use ASSERT, so the test would go
  // on with job 0.
  DWORD StartJob() {
    // DOC_INFO_1W takes pointers to writable text, hence the local strings instead of literals.
    // The null output file sends the job to the printer's port.
    std::u16string strDocument = u"Fax job", strType = u"RAW";
    DOC_INFO_1W oDoc{strDocument.data(), nullptr, strType.data()};
    const DWORD dwJob = StartDocPrinterW(m_hPrinter, 1, reinterpret_cast<LPBYTE>(&oDoc));
    EXPECT_NE(0u, dwJob);
    return dwJob;
  }
  // Client job data parameter 44 as the print-time prompts store it: the
  // compressed state of the file, Base64, optionally with its stated
  // original size changed.
  void StoreLanFaxData(DWORD dwJob, const std::string& krText, int iSizeChange) {
    // size() leaves out the terminating zero, so the state holds only the file's own bytes.
    const ByteBuffer kbufFile(reinterpret_cast<const BYTE*>(krText.data()), DWORD(krText.size()));
    ByteBuffer bufState = CabCompressedBuffer::CreateWithUncompressedData(kbufFile, 7)->GetCompressedBufferState();
    if (iSizeChange != 0) {
      // The original size: big-endian, the four bytes before the footer's signature.
      const size_t kuiAt = bufState.size() - 5;
      // The size takes the bytes from size() - 8 to size() - 5, so this one is its lowest. For
      // kszFaxFile a change of 1 turns the stated 82 into 83 while the compressed data stays
      // intact. Nothing is carried into the higher bytes, so a change must not push the low byte
      // past 255.
      bufState[kuiAt] = BYTE(bufState[kuiAt] + iSizeChange);
    }
    // Written under the printer and job id that the tests hand to ClientJobDataVerticalFeature.
    // They call this helper before making that object, so the parameter is in place when the job
    // data is read.
    ClientJobDataReaderWriter oWriter(m_hPrinter, dwJob);
    oWriter.AddToParameterList(44, CXString::Base64EncodeBinaryData(bufState, 0));
    oWriter.CommitAdditions();
  }
  // Maps the Windows path to the host's and reads in binary mode, so that line ends survive for
  // the comparison. A file that cannot be opened gives an empty string, which a comparison with
  // kszFaxFile also catches.
  static std::string HostText(const CXString& krcsPath) {
    std::ifstream in(plat::ToHostPath(krcsPath.GetLpcwstr()), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static bool HostExists(const CXString& krcsPath) {
    return std::filesystem::exists(plat::ToHostPath(krcsPath.GetLpcwstr()));
  }

  HANDLE m_hPrinter = nullptr;
  std::unique_ptr<OrdanPtProvider, XpsTestRelease> m_apoProvider;
};

// Parameter 44 was not stored, so there is nothing to rebuild. That counts as success, and the
// feature keeps the file name it had from Initialize.
TEST_F(OrdanPtProviderXpsTest, WithoutLanFaxDataNoFileIsMade) {
  const DWORD kdwJob = StartJob();
  auto apoLanFax = std::make_unique<ZevOzeVerticalFeature>();
  apoLanFax->Initialize(m_hPrinter);
  // Read before the move below, which leaves apoLanFax empty.
  const CXString kcsPerUserFile = apoLanFax->GetLanFaxDataFileName();
  XOemPdevXps oJobData(std::move(apoLanFax));
  ClientJobDataVerticalFeature oClientJobData(m_hPrinter, kdwJob);
  EXPECT_TRUE(m_apoProvider->GetZevOzeDataFileFromClientJobData(kdwJob, oClientJobData, oJobData));
  EXPECT_EQ(ordantest::Narrow(oJobData.GetZevOzeVerticalFeature()->GetLanFaxDataFileName().GetLpcwstr()),
            ordantest::Narrow(kcsPerUserFile.GetLpcwstr()));
}

// Follows the stored data through the rebuild: the name's shape, the content, the access rights
// and the feature's flags, then a second run that must not reuse the name.
TEST_F(OrdanPtProviderXpsTest, LanFaxDataBecomesANewPrivateFileUnderAGuidName) {
  const DWORD kdwJob = StartJob();
  StoreLanFaxData(kdwJob, kszFaxFile, 0);
  auto apoLanFax = std::make_unique<ZevOzeVerticalFeature>();
  apoLanFax->Initialize(m_hPrinter);
  // Both flags start as true so that the checks further down prove that the call itself cleared
  // them.
  apoLanFax->m_fPersistRecipients = true;
  apoLanFax->m_fPersistCoverSheetNotes = true;
  XOemPdevXps oJobData(std::move(apoLanFax));
  ClientJobDataVerticalFeature oClientJobData(m_hPrinter, kdwJob);
  ASSERT_TRUE(m_apoProvider->GetZevOzeDataFileFromClientJobData(kdwJob, oClientJobData, oJobData));

  const ZevOzeVerticalFeature& kroLanFax = *oJobData.GetZevOzeVerticalFeature();
  const std::string kstrName = ordantest::Narrow(kroLanFax.GetLanFaxDataFileName().GetLpcwstr());
  SCOPED_TRACE(kstrName);
  // "...\TFD{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}.tmp", never the job id's name.
  const size_t kuiSlash = kstrName.rfind('\\');
  ASSERT_NE(kuiSlash, std::string::npos);
  const std::string kstrLeaf = kstrName.substr(kuiSlash + 1);
  // A GUID in text form has 32 hexadecimal digits and 4 hyphens, 36 characters. With the 9 of
  // "TFD{}.tmp" the leaf is 45 long.
  EXPECT_EQ(kstrLeaf.size(), std::string("TFD{}.tmp").size() + 36);
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test.
  EXPECT_EQ(kstrLeaf.rfind("TFD{", 0), 0u);
  EXPECT_EQ(kstrLeaf.substr(kstrLeaf.size() - 5), "}.tmp");
  EXPECT_EQ(HostText(kroLanFax.GetLanFaxDataFileName()), kszFaxFile);
  struct stat st {};
  ASSERT_EQ(stat(plat::ToHostPath(kroLanFax.GetLanFaxDataFileName().GetLpcwstr()).c_str(), &st), 0);
  // The mask drops the file type bits. 0600 leaves reading and writing to the owner alone, which
  // matters because the file holds the fax recipients' names and numbers.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(kroLanFax.m_fPersistRecipients);
  EXPECT_FALSE(kroLanFax.m_fPersistCoverSheetNotes);

  // A second job gets a file of its own.
  XOemPdevXps oSecond(std::make_unique<ZevOzeVerticalFeature>());
  // The job id and the stored data are the same as before, so a name derived from either would
  // come out equal. Only a name made new on each call passes the last check.
  ClientJobDataVerticalFeature oSecondData(m_hPrinter, kdwJob);
  ASSERT_TRUE(m_apoProvider->GetZevOzeDataFileFromClientJobData(kdwJob, oSecondData, oSecond));
  EXPECT_NE(ordantest::Narrow(oSecond.GetZevOzeVerticalFeature()->GetLanFaxDataFileName().GetLpcwstr()), kstrName);
}

// The data unpacks to 82 bytes while the state claims 83. The call must return false and leave no
// file behind, yet the feature has already taken the new name, so a caller cannot read a set name
// as proof that the file exists.
TEST_F(OrdanPtProviderXpsTest, AWrongOriginalSizeWritesNoFileButTheFeatureGetsTheName) {
  const DWORD kdwJob = StartJob();
  StoreLanFaxData(kdwJob, kszFaxFile, 1);
  XOemPdevXps oJobData(std::make_unique<ZevOzeVerticalFeature>());
  ClientJobDataVerticalFeature oClientJobData(m_hPrinter, kdwJob);
  // Reports pile up across calls, so they are cleared right before the call under test and the
  // count below belongs to it alone.
  recordedreports::ClearReports();
  EXPECT_FALSE(m_apoProvider->GetZevOzeDataFileFromClientJobData(kdwJob, oClientJobData, oJobData));
  const CXString kcsName = oJobData.GetZevOzeVerticalFeature()->GetLanFaxDataFileName();
  // Checked before the file test, since an empty name would make the absence of a file say
  // nothing.
  EXPECT_FALSE(kcsName.IsEmpty());
  EXPECT_FALSE(HostExists(kcsName));
  EXPECT_EQ(CountReports(u"bbFileContents.size() == uiUncompressedSize"), 1u);
}

// With no UI plug-in to be found the data model cannot be built. The answer is then S_FALSE, a
// success code, so callers have to look for S_OK or an empty buffer and not just use SUCCEEDED.
TEST_F(OrdanPtProviderXpsTest, WithoutAModelTheJobGetsNoTicketAndTheBufferIsEmpty) {
  BindResult oBind = Bind(m_apoProvider.get(), m_hPrinter);
  ASSERT_EQ(oBind.hr, S_OK);
  TakeNamespaces(oBind);
  // The UI plug-in is looked for where there is none.
  RenBase::SetOrdanUiFolderForTesting(CXString(u"C:\\nodlgplug\\"));
  const DWORD kdwJob = StartJob();
  CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
  XDevmode oDevmode;
  oDevmode.Initialize(oDm.Get());
  // Starts with four bytes in it, so that an empty buffer afterwards shows that the call cleared
  // it.
  ByteBuffer bufTicket(DWORD(4), BYTE('x'));
  recordedreports::ClearReports();
  EXPECT_EQ(m_apoProvider->GetOrdanJtkfJobTicket(kdwJob, oDevmode, bufTicket), S_FALSE);
  EXPECT_TRUE(bufTicket.empty());
  // The folder is set through a static function and would outlast this test, so it is set again
  // here. The checks in between are EXPECTs because a failing ASSERT would return before this
  // line.
  RenBase::SetOrdanUiFolderForTesting(CXString());
  EXPECT_EQ(CountReports(u"Failed to instantiate a full DataModel to merge and convert Devmode at rendering time."), 1u);
  // No LAN fax data: no file of the job's in the temporary folder.
  WCHAR szTemp[MAX_PATH] = {};
  ASSERT_GT(GetTempPathW(MAX_PATH, szTemp), 0u);
  const std::filesystem::path kTemp(plat::ToHostPath(szTemp));
  // directory_iterator throws when the folder does not exist, and a missing folder holds no file
  // of the job anyway.
  if (std::filesystem::exists(kTemp)) {
    for (const auto& krEntry : std::filesystem::directory_iterator(kTemp))
      EXPECT_NE(krEntry.path().filename().string().rfind("TFD", 0), 0u) << krEntry.path();
  }
}

// Redirection is answered with E_NOTIMPL and a report instead of being silently ignored, while the
// feature services remain available on the same object.
TEST_F(OrdanPtProviderXpsTest, TheXpsRenderingObjectHasNoRedirection) {
  RenJtkfForXps oRenderer(nullptr);
  recordedreports::ClearReports();
  EXPECT_EQ(oRenderer.ProcessVerticalFeaturesRequiringJobRedirection(), E_NOTIMPL);
  EXPECT_EQ(CountReports(u"This method has no meaning for XPS and should never be called."), 1u);
  // The services are made once per object.
  ApplicationFeatureServices* pFirst = oRenderer.GetApplicationFeatureServices(m_hPrinter, nullptr);
  EXPECT_NE(pFirst, nullptr);
  // The same pointer shows that the second call hands out the stored services and does not build
  // new ones.
  EXPECT_EQ(oRenderer.GetApplicationFeatureServices(m_hPrinter, nullptr), pFirst);
}

// Without a workflow plug-in there is no string loader: reported, and the
// services are still made. Asked for on another thread, the object takes that
// thread as its creator, reports it and keeps its services.
TEST_F(OrdanPtProviderXpsTest, TheXpsRenderingObjectsServicesReportAMissingLoaderAndAnotherThread) {
  // The false asks for a printer without a workflow plug-in, in contrast to the fixture's own
  // printer.
  const HANDLE hNoWorkflow = AddProviderPrinter(u"xps", false);
  RenJtkfForXps oRenderer(nullptr);
  recordedreports::ClearReports();
  ApplicationFeatureServices* pFirst = oRenderer.GetApplicationFeatureServices(hNoWorkflow, nullptr);
  EXPECT_NE(pFirst, nullptr);
  // The missing loader may be reported more than once, so only a lower bound is checked. The
  // thread report must still be absent, because creator and caller are the same thread so far.
  EXPECT_GE(CountReports(u"poProductStringLoader != 0"), 1u);
  EXPECT_EQ(CountReports(u"created by another thread"), 0u);
  ApplicationFeatureServices* pOther = nullptr;
  // The join has to come before pOther is read: it ends the thread's use of the captured locals
  // and makes its write visible here.
  std::thread([&] { pOther = oRenderer.GetApplicationFeatureServices(hNoWorkflow, nullptr); }).join();
  EXPECT_EQ(pOther, pFirst);
  EXPECT_EQ(CountReports(u"This instance of RenJtkfForXps was created by another thread.  This should never occur."),
            1u);
}

// The export answers S_OK even when it has no media type to give, so a caller has to judge by the
// value and not by the HRESULT.
TEST_F(OrdanPtProviderXpsTest, MediaTypeWithoutAWorkflowPluginIsNotWritten) {
  const HANDLE hNoWorkflow = AddProviderPrinter(u"xps", false);
  CoreDriverDevmode oDefault = ptprovidertest::DevmodeWithPrivatePart();
  PRINTER_INFO_9W oInfo9{oDefault.Get()};
  // Level 9 sets the per-user default DEVMODE, so this printer has one and differs from an
  // ordinary printer by its absent plug-in.
  ASSERT_TRUE(SetPrinterW(hNoWorkflow, 9, reinterpret_cast<LPBYTE>(&oInfo9), 0));
  DataModelIds::tagValueEnum eMediaType = DataModelIds::VAL_UNSPECIFIED;
  EXPECT_EQ(GetMediaTypeFromXpsFilter(hNoWorkflow, nullptr, nullptr, &eMediaType), S_OK);
  EXPECT_EQ(eMediaType, DataModelIds::VAL_UNSPECIFIED);
}

TEST_F(OrdanPtProviderXpsTest, ATicketWithoutSnapshotGivesItsCopiesAndCollation) {
  // Only recognised content changes the DEVMODE, which starts with 7 copies and collation 5. An
  // absent feature or an empty copies value leaves the field alone without a report. A collation
  // option that is private ("vq:Collated") or unknown ("psk:Sorted") also leaves it alone, but is
  // reported once.
  const struct {
    const char* pszCase;
    std::string strBody;
    short sCopies;
    short sCollate;
    size_t uiReports;
  } kaCases[] = {
      {"three collated",
       "<psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value xsi:type=\"xsd:integer\">3</psf:Value>"
       "</psf:ParameterInit><psf:Feature name=\"psk:DocumentCollate\"><psf:Option name=\"psk:Collated\"/></psf:Feature>",
       3, 1, 0},
      {"empty copies, uncollated",
       "<psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value xsi:type=\"xsd:string\"></psf:Value>"
       "</psf:ParameterInit><psf:Feature name=\"psk:DocumentCollate\"><psf:Option name=\"psk:Uncollated\"/>"
       "</psf:Feature>",
       7, 0, 0},
      {"nothing", "", 7, 5, 0},
      {"private collation", "<psf:Feature name=\"psk:DocumentCollate\"><psf:Option name=\"vq:Collated\"/></psf:Feature>",
       7, 5, 1},
      {"unknown collation",
       "<psf:Feature name=\"psk:DocumentCollate\"><psf:Option name=\"psk:Sorted\"/></psf:Feature>", 7, 5, 1},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszCase);
    XmlRef<IXMLDOMDocument2> dom = filtkittest::Load(filtkittest::Ticket(c.strBody, "vq"));
    PrintTicketXmlDocument oTicket(dom.get());
    CoreDriverDevmode oDm(CoreDriverKind::Gpd, 572, WORD(XDevmode::kdwOemDevmodeSize));
    oDm.Get()->dmCopies = 7;
    // 5 is neither DMCOLLATE_FALSE (0) nor DMCOLLATE_TRUE (1), so a collation that was not written
    // can be told from both results.
    oDm.Get()->dmCollate = 5;
    recordedreports::ClearReports();
    XpsImportCopiesAndCollation(oTicket, oDm.Get());
    EXPECT_EQ(oDm.Get()->dmCopies, c.sCopies);
    EXPECT_EQ(oDm.Get()->dmCollate, c.sCollate);
    EXPECT_EQ(CountReports(u"DocumentCollat"), c.uiReports);
  }
}

// A job DEVMODE whose item 1 holds a media collection and a text of the
// given length, which makes the persisted state as long as needed.
struct XpsJobDevmode {
  explicit XpsJobDevmode(size_t uiPadding) : oDm(ptprovidertest::DevmodeWithPrivatePart()) {
    AttributeBytesRawList oMedia;
    // The media type sits inside the media collection, which in turn is one entry of the settings.
    // The test has to go through the same two levels to read it back.
    oMedia.AddAttributeBytes(
        AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_TYPE), AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_MEDIA_TYPE_STATIONERY), true)));
    AttributeBytesIndexedList oSettings;
    oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), AttributeBytesListValue(BYTE(0), oMedia));
    // Text that hardly compresses: a generator's ideographs.
    std::u16string strPadding;
    // A fixed seed gives the same text on each run, so the compressed size and the side of the
    // limit it falls on can be reproduced.
    uint32_t uiSeed = 12345;
    for (size_t i = 0; i < uiPadding; ++i) {
      uiSeed = uiSeed * 1103515245u + 12345u;
      // Yields 0x4E00 to 0x9C1F: never zero, which would cut the text short at c_str() below, and
      // never a surrogate, which would need a partner.
      strPadding.push_back(char16_t(0x4E00 + (uiSeed >> 12) % 20000));
    }
    oSettings.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_PRIV_UI_SELECT_RESTORE_FACTORY_DEFAULTS),
                                AttributeBytesStringValue(CXString(strPadding.c_str()), true));
    // The writer works on the buffer inside oDm, so the settings outlive it and are found again by
    // an XDevmode made from the same DEVMODE.
    XDevmode oWriter(oDm.Get());
    oWriter.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oSettings);
  }
  CoreDriverDevmode oDm;
};

// XpsApplyMediaType must either store the whole change or leave the item as it was. The test works
// out the resulting size itself and expects the matching outcome for a small, a middling and a
// large state.
TEST_F(OrdanPtProviderXpsTest, TheMediaTypeIsStoredOnlyWhileTheStateFits) {
  for (size_t uiPadding : {size_t(10), size_t(200), size_t(2780)}) {
    SCOPED_TRACE(uiPadding);
    XpsJobDevmode oJob(uiPadding);
    XDevmode oDevmode;
    ASSERT_TRUE(oDevmode.Initialize(oJob.oDm.Get()));
    // Taken as copies, because FindItem hands out a pointer and the item behind it may change
    // during the call.
    const ByteBuffer kbufBefore = *oDevmode.FindItem(1);
    XpsApplyMediaType(oDevmode, DM::VAL_MEDIA_TYPE_ENVELOPE);
    const ByteBuffer kbufAfter = *oDevmode.FindItem(1);
    // What the state would have been with the change.
    PersistentAttributes oState(kbufBefore, true, nullptr);
    // Puts the settings oDevmode holds after the call into the state from before it, so the
    // expected size does not depend on whether the item was written.
    AttributeBytesNameSpaces oNameSpaces = oState.GetAttributeBytesNameSpaces();
    AttributeBytesRawList oRaw;
    oRaw.ImportFromIndexedList(oDevmode.GetAttributeBytesIndexedListRef());
    oNameSpaces.SetNameSpaceAttributes(PersistentAttributes::GetDataModelDocPropNameSpaceId(), std::move(oRaw));
    oState.SetAttributeBytesNameSpaces(oNameSpaces);
    // The limit is inclusive: a state of exactly 5400 bytes still has to be stored.
    const bool kfFits = oState.GetPersistentAttributesState().size() <= 5400;
    EXPECT_EQ(kbufAfter != kbufBefore, kfFits);
    // Read back from the DEVMODE's private part.
    XDevmode oReader(oJob.oDm.Get());
    AttributeBytesIndexedList oMedia;
    ASSERT_TRUE(oReader.GetAttributeBytesIndexedListRef().GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oMedia));
    // With the change stored, the media type is envelope (6806) and the tray automatic (7165).
    // Otherwise the stationery (6800) set by XpsJobDevmode remains, and the tray, which was never
    // set, reads as unspecified (5001).
    EXPECT_EQ(oMedia.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_TYPE)), kfFits ? 6806 : 6800);
    EXPECT_EQ(oMedia.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_INPUT_TRAY)), kfFits ? 7165 : 5001);
    // A collection, as the translators read one: a list of attributes
    // (kind 1). A list of values (kind 0) left the media out of the job
    // ticket, and the job's name with it.
    if (kfFits) {
      const AttributeBytesValue& kroValue =
          oReader.GetAttributeBytesIndexedListRef()
              .GetAttributeBytesRef(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL))
              .GetAttributeBytesValue();
      // Fatal, because the cast in the next line is valid only for a list value.
      ASSERT_TRUE(kroValue.IsList());
      EXPECT_EQ(static_cast<const AttributeBytesListValue&>(kroValue).GetKindOfList(), 1);
    }
    // Pins one case to each side of the limit. Without this and the check for 10, the loop could
    // pass with all paddings fitting or none. The outcome for 200 is left open.
    if (uiPadding == 2780) {
      EXPECT_FALSE(kfFits) << "the case of a state grown past its room";
    }
    if (uiPadding == 10) {
      EXPECT_TRUE(kfFits);
    }
  }
}

// A failure of the family on the way (here the driver's information cannot
// be read while the model is built) is answered E_FAIL with an empty buffer:
// nothing is thrown through the filter's plain export.
TEST_F(OrdanPtProviderXpsTest, AFailureOfTheModelBuildIsAnsweredNotThrown) {
  BindResult oBind = Bind(m_apoProvider.get(), m_hPrinter);
  ASSERT_EQ(oBind.hr, S_OK);
  TakeNamespaces(oBind);
  const DWORD kdwJob = StartJob();
  CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
  XDevmode oDevmode;
  oDevmode.Initialize(oDm.Get());
  ByteBuffer bufTicket(DWORD(4), BYTE('x'));
  recordedreports::ClearReports();
  // Armed only after the bind and the start of the job, which need the driver's information
  // themselves or must at least succeed undisturbed.
  SpoolerSeamFailGetPrinterDriverRead(3, ERROR_ACCESS_DENIED, 1000);
  HRESULT hr = S_OK;
  // hr starts as S_OK, so the E_FAIL below can only come from the call's return value.
  EXPECT_NO_THROW(hr = m_apoProvider->GetOrdanJtkfJobTicket(kdwJob, oDevmode, bufTicket));
  // Lifted before the checks, so that the last call of the test meets a working spooler again and
  // shows that the failure left nothing behind in the provider.
  SpoolerSeamReset();
  EXPECT_EQ(hr, E_FAIL);
  EXPECT_TRUE(bufTicket.empty());
  EXPECT_EQ(CountReports(u"The job ticket of an XPS job could not be made: "), 1u);
  EXPECT_GE(CountReports(u"Unable to get size of PRINTER_INFO_3"), 1u);
  // The provider stays usable: the next job of the same printer is answered.
  EXPECT_EQ(m_apoProvider->GetOrdanJtkfJobTicket(kdwJob, oDevmode, bufTicket), S_FALSE);
}


// The media-type answer of an XPS job: envelope paper, a specific tray's
// loaded media type, and the printer's cached default, asked for only as far
// as the answer gets.
struct XpsRecordingSources : XpsMediaTypeSources {
  DataModelIds::tagValueEnum GetTrayMediaType(DataModelIds::tagValueEnum eTray) override {
    strAsked += "tray " + std::to_string(int(eTray)) + ";";
    return eLoaded;
  }
  bool IsTarvosController() override {
    strAsked += "family;";
    return fTarvos;
  }
  DataModelIds::tagValueEnum GetCachedDefaultMediaType() override {
    strAsked += "default;";
    return eDefault;
  }
  DataModelIds::tagValueEnum eLoaded = DataModelIds::VAL_UNSPECIFIED;
  bool fTarvos = false;
  DataModelIds::tagValueEnum eDefault = DataModelIds::VAL_UNSPECIFIED;
  std::string strAsked;
};

TEST_F(OrdanPtProviderXpsTest, TheMediaTypeComesFromTheEnvelopeTheTrayOrTheCachedDefault) {
  using DataModelIds::tagValueEnum;
  // kCaller is what the result holds before the call, so finding 1 afterwards means that nothing
  // was written and the caller's value stands.
  constexpr int kUnspecified = 5001, kAutomatic = 7165, kTray2 = 7170, kEnvelope = 6806, kUseReady = 6884,
                kPlain = 6800, kHeavy = 6810, kCaller = 1;
  // An automatic or unspecified tray asks no source: envelope paper gives 6806, other paper writes
  // nothing. For a specific tray a known loaded type wins, even over envelope paper. If it is
  // unknown, the tarvos family stops there; otherwise the cached default is fetched. It is not
  // written when the job already has it, uses what is loaded or has no media type. Envelope paper
  // with plain 6800 on both sides does get it, and default 11342 is written as 5001.
  const struct {
    const char* pszCase;
    int iWorking;
    bool fEnvelope;
    int iTray;
    int iLoaded;
    bool fTarvos;
    int iDefault;
    int iExpected;
    const char* pszAsked;
  } kaCases[] = {
      {"envelope paper, automatic tray", kPlain, true, kAutomatic, kHeavy, false, kPlain, kEnvelope, ""},
      {"envelope paper, no tray", kUnspecified, true, kUnspecified, 0, false, 0, kEnvelope, ""},
      {"envelope paper, a tray whose media is known", kPlain, true, kTray2, kHeavy, false, kPlain, kHeavy,
       "tray 7170;"},
      {"plain paper, automatic tray", kPlain, false, kAutomatic, kHeavy, false, kPlain, kCaller, ""},
      {"a tray whose media is known", kPlain, false, kTray2, kHeavy, false, kPlain, kHeavy, "tray 7170;"},
      {"unknown tray media, cached default", kHeavy, false, kTray2, kUnspecified, false, kPlain, kPlain,
       "tray 7170;family;default;"},
      {"unknown tray media on the tarvos family", kHeavy, false, kTray2, kUnspecified, true, kPlain, kCaller,
       "tray 7170;family;"},
      {"the job asks for the default already", kPlain, false, kTray2, kUnspecified, false, kPlain, kCaller,
       "tray 7170;family;default;"},
      {"the job uses what is loaded", kUseReady, false, kTray2, kUnspecified, false, kPlain, kCaller,
       "tray 7170;family;default;"},
      {"no effective media type", kUnspecified, false, kTray2, kUnspecified, false, kPlain, kCaller,
       "tray 7170;family;default;"},
      {"envelope paper, cached default", kPlain, true, kTray2, kUnspecified, false, kPlain, kPlain,
       "tray 7170;family;default;"},
      {"a run-time default counts as unknown", kHeavy, false, kTray2, kUnspecified, false, 11342, kUnspecified,
       "tray 7170;family;default;"},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszCase);
    XpsRecordingSources oSources;
    // A 0 in the table is shorthand for unspecified (5001), used in the row that never gets as far
    // as asking.
    oSources.eLoaded = tagValueEnum(c.iLoaded == 0 ? kUnspecified : c.iLoaded);
    oSources.fTarvos = c.fTarvos;
    oSources.eDefault = tagValueEnum(c.iDefault == 0 ? kUnspecified : c.iDefault);
    tagValueEnum eResult = tagValueEnum(kCaller);
    XpsDecideMediaType(tagValueEnum(c.iWorking), c.fEnvelope, tagValueEnum(c.iTray), oSources, &eResult);
    EXPECT_EQ(int(eResult), c.iExpected);
    // The exact text is compared, so a needless or reordered question fails the test even when the
    // result is right.
    EXPECT_EQ(oSources.strAsked, c.pszAsked);
  }
}

}  // namespace ordanptproviderxpstest
