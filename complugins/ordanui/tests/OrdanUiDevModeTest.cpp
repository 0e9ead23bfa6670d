// The UI plug-in's DevMode call: bad blocks are answered S_OK untouched, the
// private part is sized, defaulted and converted, and merges in an
// application go through the printer's DEVMODE cache: marked DEVMODEs pass
// it by, an expired window clears it, a repeated merge of one application
// hits it byte for byte, another application's merge does not, and a
// DEVMODE that only hashes alike is merged afresh.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesRawList.h"
#include "AttributeBytesNameSpacesId.h"
#include "AttributeBytesOptionValue.h"
#include "AttributeBytesValueId.h"
#include "CoreDriverDevmode.h"
#include "Hash32.h"
#include "HKeyRegistry.h"
#include "PersistentAttributes.h"
#include "RegistryKey.h"
#include "SavedSettingsMgr.h"
#include "DevmodeInMemoryCache.h"
#include "FreshPlatformRoot.h"
#include "FreshProcessStatuses.h"
#include "LowRightsStorage.h"
#include "MSDeviceCapabilities.h"
#include "LastError.h"
#include "MsFeatureManager.h"
#include "OperatingSystem.h"
#include "OrdanPtProviderTestSupport.h"
#include "OrdanException.h"
#include "OrdanUI.h"
#include "OrdanUiClassFactory.h"
#include "OrdanUtilities.h"
#include "PlatformProcess.h"
#include "ProcmonDiagnosticCounter.h"
#include "PlatformTime.h"
#include "ProductData.h"
#include "RecordedReports.h"
#include "Spooler.h"
#include "TestPrinter.h"
#include "WorkflowDll.h"
#include "XDevmode.h"
#include "XMLConfigFileManager.h"
#include "XDevmodeBytes.h"

namespace {

// Drives the UI object's DevMode call against a test printer, with a registry root of its own and
// a clock moved by hand, so cache expiry depends on the seconds a test adds. The fixture's Merge
// helper pairs an application's DEVMODE with an output copy and returns the output, from which
// other helpers read numbered items, while reports and counters tell which path was taken. Later
// tests seed the registry first and check what a merge applies or writes back. The executable
// path, storage status and workflow handles are process-wide, so the teardown resets them.
constexpr int64_t kllFileTimePerSecond = 10000000;

// Puts different DEVMODEs under one cache key, so that a comparison of their bytes is the one
// thing left to tell them apart.
DWORD OneHashForEveryDevmode(DEVMODEW*) { return 0xC0111DE; }

// Holds one printer and one UI object per test. The helpers work on m_hPrinter, so a test that
// needs another printer swaps the handle in and must put the first one back for the teardown to
// close.
class OrdanUiDevModeTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    // The root comes first because the printer and its registry data are created inside it. The
    // name "merger" is the user that merges write as item 4.
    ASSERT_TRUE(m_oRoot.Enter("oui-devmode", u"merger", true));
    ordantest::ForgetLowRightsStatuses();
    // 1000 * 10,000,000 * 100 is 10^12 units of 100 ns, or 100,000 seconds. The first merge of a
    // test at this time finds its cache window expired.
    m_oClock.SetSystemFileTime(1000 * kllFileTimePerSecond * 100);
    // The cache is looked up by printer name, so a name made from the test's own keeps entries of
    // another test out of the entry count.
    m_strPrinter = u"DevMode " + TestName();
    m_hPrinter = ordantest::AddTestPrinter(m_strPrinter.c_str());
    ASSERT_NE(m_hPrinter, nullptr);
    SetInstallState(u"yes");
    plat::SetExecutablePathForTesting(u"C:\\Apps\\writer.exe");
    m_poUi = new OrdanUI();
    // The object is made with new and not by the class factory, so its tracking is started by
    // hand. It begins with the one reference that the teardown releases.
    GetOrdanUiTracker().StartTrackingThisObject(m_poUi);
  }
  void TearDown() override {
    // A result of 0 also shows that no merge of the test kept a reference to the object.
    EXPECT_EQ(m_poUi->Release(), 0u);
    // Takes back the constant hash that one test installs; left in place, it would make DEVMODEs
    // of later tests collide.
    DevmodeInMemoryCache::SetDevmodeHashForTesting(nullptr);
    plat::SetExecutablePathForTesting(nullptr);
    ClosePrinter(m_hPrinter);
    // The merge binds the printer's workflow: no library handle of this
    // root may outlive it.
    for (DWORD dwType = 1; dwType <= 3; ++dwType) SetCachedWorkflowDllHandle(dwType, nullptr);
    // The binding decided this application's storage answer: the next
    // test's process decides its own.
    ordantest::ForgetLowRightsStatuses();
    // One test turns the process into the spooler, whose storage rights differ from an
    // application's, so the kind is put back here.
    plat::SetProcessKind(plat::ProcessKind::Application);
    m_oRoot.Leave();
  }
  static std::u16string TestName() {
    const std::string kstr = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    return std::u16string(kstr.begin(), kstr.end());
  }
  // Writes the text as UTF-16 with the low byte first and adds a two-byte terminator: "yes"
  // becomes 79 00 65 00 73 00 00 00, eight bytes. It goes to whatever printer m_hPrinter holds, so
  // a test that swaps the handle must call it again.
  void SetInstallState(const std::u16string& krstrState) {
    std::vector<BYTE> data;
    for (char16_t c : krstrState) {
      data.push_back(BYTE(c & 0xFF));
      data.push_back(BYTE(c >> 8));
    }
    data.insert(data.end(), {0, 0});
    ASSERT_EQ(SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xInstallCompleted", REG_SZ, data.data(),
                                DWORD(data.size())),
              DWORD(ERROR_SUCCESS));
  }
  void AdvanceSeconds(int iSeconds) {
    m_oClock.SetSystemFileTime(m_oClock.SystemFileTime() + iSeconds * kllFileTimePerSecond);
  }
  // One merge of the application's DEVMODE into a fresh output copy of it,
  // as the core driver makes it; the output is kept.
  CoreDriverDevmode Merge(CoreDriverDevmode oIn) {
    // The output starts as a full copy, so a field that the call leaves alone keeps the
    // application's value. The input was passed by value, which keeps the caller's own DEVMODE out
    // of reach.
    CoreDriverDevmode oOut = oIn;
    OEMDMPARAM oParam{};
    oParam.cbSize = sizeof(oParam);
    oParam.hPrinter = m_hPrinter;
    oParam.pPublicDMIn = oIn.Get();
    oParam.pPublicDMOut = oOut.Get();
    // Each private part lies inside its own DEVMODE buffer, so the pointer must be taken from the
    // same copy that goes into the public pointer beside it.
    oParam.pOEMDMIn = XDevmode::GetOemDevmodeFromDevmode(oIn.Get());
    oParam.pOEMDMOut = XDevmode::GetOemDevmodeFromDevmode(oOut.Get());
    EXPECT_EQ(m_poUi->DevMode(OEMDM_MERGE, &oParam), S_OK);
    EXPECT_EQ(m_poUi->m_oWorkflowWrapper.m_iLockCount.load(), 0) << "the lock went with the call";
    return oOut;
  }
  static std::u16string Item(CoreDriverDevmode& roDm, WORD wItem) {
    XDevmode oXDm;
    oXDm.Initialize(roDm.Get());
    CXString cs;
    if (!oXDm.GetStringItem(wItem, cs)) return u"<none>";
    return recordedreports::Str(cs);
  }
  static bool SameBytes(const CoreDriverDevmode& kroA, const CoreDriverDevmode& kroB) {
    // Sizes are compared first, so memcmp cannot run past the end of the shorter buffer.
    return kroA.Size() == kroB.Size() && std::memcmp(kroA.Get(), kroB.Get(), kroA.Size()) == 0;
  }
  // The printer's count of a diagnostic counter (reading it counts one).
  DWORD Counter(ProcmonDiagnosticCounter::_ProcmonDiagnosticCounterEnum eCounter) {
    // Returns the value from before its own increment. With the counter at 7, a reading returns 7
    // and leaves 8; one event makes it 9, which the next reading returns. Two readings therefore
    // differ by the number of events plus one.
    return OrdanUtilities::IncrementProcmonDiagnosticCounter(CXString(m_strPrinter.c_str()), eCounter, 1000) - 1;
  }
  size_t Hits() const { return recordedreports::CountReports(u"Devmode in-mem Cache HIT"); }
  // The count is -1 while the printer has no cache, which differs from a cache without entries.
  LONG CacheEntries() { return DevmodeInMemoryCache::GetInstance()->GetEntryCount(CXString(m_strPrinter.c_str())); }

  ordantest::FreshPlatformRoot m_oRoot;
  plat::FakeClock m_oClock;
  // Declared after the clock it refers to, so it is built later and destroyed earlier than that
  // clock.
  plat::ScopedClockForTesting m_oClockScope{m_oClock};
  std::u16string m_strPrinter;
  HANDLE m_hPrinter = nullptr;
  OrdanUI* m_poUi = nullptr;
};

TEST_F(OrdanUiDevModeTest, BadBlocksAreAnsweredSOkAndChangeNothing) {
  EXPECT_EQ(m_poUi->DevMode(OEMDM_MERGE, nullptr), S_OK);
  EXPECT_EQ(recordedreports::CountReports(u"pOemDMParam is unexpectedly NULL."), 1u);
  for (HANDLE hPrinter : {HANDLE(nullptr), INVALID_HANDLE_VALUE}) {
    CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
    const CoreDriverDevmode koBefore = oDm;
    OEMDMPARAM oParam{};
    oParam.hPrinter = hPrinter;
    oParam.pPublicDMIn = oDm.Get();
    oParam.pPublicDMOut = oDm.Get();
    for (DWORD dwMode : {DWORD(OEMDM_SIZE), DWORD(OEMDM_DEFAULT), DWORD(OEMDM_MERGE)})
      EXPECT_EQ(m_poUi->DevMode(dwMode, &oParam), S_OK);
    EXPECT_TRUE(SameBytes(oDm, koBefore));
    // OEMDM_SIZE would fill this field for a valid printer, so the zero shows that the handle is
    // checked before the mode is acted on.
    EXPECT_EQ(oParam.cbBufSize, 0u);
  }
  // Two bad handles times three modes make six reports. The null parameter block has a report of
  // its own, counted above.
  EXPECT_EQ(recordedreports::CountReports(u"which is invalid. Look back through the call stack"), 6u);
}

TEST_F(OrdanUiDevModeTest, ThePrivatePartIsSizedDefaultedAndConverted) {
  OEMDMPARAM oParam{};
  oParam.hPrinter = m_hPrinter;
  EXPECT_EQ(m_poUi->DevMode(OEMDM_SIZE, &oParam), S_OK);
  EXPECT_EQ(oParam.cbBufSize, XDevmode::kdwOemDevmodeSize);

  CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
  // This points into the private part of oDm itself, so the default call below fills the public
  // fields through pPublicDMIn and the private bytes through pOEMDMOut of one and the same
  // DEVMODE.
  BYTE* pbPart = reinterpret_cast<BYTE*>(XDevmode::GetOemDevmodeFromDevmode(oDm.Get()));
  pbPart[100] = 0x77;
  // Both bits are set beforehand so that the default call has something to clear. Width and form
  // name are still filled in, but afterwards paper size is the one of the three that is flagged as
  // valid.
  oDm.Get()->dmFields |= DM_PAPERWIDTH | DM_FORMNAME;
  oParam.pPublicDMIn = oDm.Get();
  oParam.pOEMDMOut = pbPart;
  EXPECT_EQ(m_poUi->DevMode(OEMDM_DEFAULT, &oParam), S_OK);
  EXPECT_EQ(pbPart[100], 0) << "cleared";
  EXPECT_EQ(oDm.Get()->dmICMMethod, 4u);
  // The expected paper follows the system's region: Letter is size 1 and 2159 tenths of a
  // millimetre wide, A4 is size 9 and 2100 wide.
  const bool kfLetter = OperatingSystem().UseEnglishPaperSizes();
  EXPECT_EQ(oDm.Get()->dmPaperSize, kfLetter ? 1 : 9);
  EXPECT_EQ(oDm.Get()->dmPaperWidth, kfLetter ? 2159 : 2100);
  EXPECT_EQ(std::u16string(oDm.Get()->dmFormName), kfLetter ? u"Letter" : u"A4");
  EXPECT_EQ(oDm.Get()->dmFields & (DM_PAPERWIDTH | DM_FORMNAME | DM_PAPERSIZE), DWORD(DM_PAPERSIZE));

  // A conversion copies a part of this driver; a foreign one leaves a cleared part.
  CoreDriverDevmode oIn = ptprovidertest::DevmodeWithPrivatePart();
  BYTE* pbIn = reinterpret_cast<BYTE*>(XDevmode::GetOemDevmodeFromDevmode(oIn.Get()));
  pbIn[300] = 0x55;
  oParam.pOEMDMIn = pbIn;
  EXPECT_EQ(m_poUi->DevMode(OEMDM_CONVERT, &oParam), S_OK);
  EXPECT_EQ(pbPart[300], 0x55);
  // The signature sits in bytes 4 to 7, and XOR with 0xFF is certain to change its first byte. The
  // part then counts as foreign: byte 300 is not copied and goes back to 0, while the output still
  // gets this driver's signature.
  pbIn[4] ^= 0xFF;
  EXPECT_EQ(m_poUi->DevMode(OEMDM_CONVERT, &oParam), S_OK);
  EXPECT_EQ(pbPart[300], 0);
  EXPECT_EQ(std::memcmp(pbPart + 4, reinterpret_cast<const BYTE*>(&XDevmode::kdwOemDevmodeSignature), 4), 0);

  // A mode nobody knows fails inside and is answered S_OK all the same.
  SetLastError(0);
  EXPECT_EQ(XDevmode::handleOEMDevMode(9, &oParam), E_FAIL);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  // The reports are emptied so that the single one expected next comes from DevMode. It turns the
  // E_FAIL of the handler, 0x80004005, into a report and answers S_OK.
  recordedreports::ClearReports();
  EXPECT_EQ(m_poUi->DevMode(9, &oParam), S_OK);
  EXPECT_EQ(recordedreports::CountReports(u"Devmode() would return error: 0x80004005."), 1u);
}

TEST_F(OrdanUiDevModeTest, AMergeBeforeInstallationPhaseOneMergesNothing) {
  SetInstallState(u"Phase1Started");
  CoreDriverDevmode oApp = ptprovidertest::DevmodeWithPrivatePart();
  oApp.Get()->dmDisplayFrequency = 4321;
  CoreDriverDevmode oOut = Merge(oApp);
  EXPECT_EQ(recordedreports::CountReports(u"Phase 1 of the driver install has not completed."), 1u);
  EXPECT_EQ(oOut.Get()->dmDisplayFrequency, 4321u) << "the marker is passed on first";
  EXPECT_EQ(Item(oOut, 2), u"<none>");
  // The merge stops before it reaches the cache, so none has been made for this printer.
  EXPECT_EQ(CacheEntries(), -1);
}

TEST_F(OrdanUiDevModeTest, MarkedDevmodesNeitherUseNorFillTheCache) {
  for (bool fInformationContext : {true, false}) {
    SCOPED_TRACE(fInformationContext ? "4321" : "0xBAADF00D");
    CoreDriverDevmode oApp = ptprovidertest::DevmodeWithPrivatePart();
    if (fInformationContext)
      oApp.Get()->dmDisplayFrequency = 4321;
    else
      oApp.Get()->dmMediaType = 0xBAADF00D;
    CoreDriverDevmode oOut = oApp;
    // The output must differ from the marks before the call. The Merge helper would not do here:
    // its output copy would already hold 4321, and nothing would show that the call had passed it
    // on.
    oOut.Get()->dmDisplayFrequency = 60;
    oOut.Get()->dmMediaType = 0;
    OEMDMPARAM oParam{};
    oParam.hPrinter = m_hPrinter;
    oParam.pPublicDMIn = oApp.Get();
    oParam.pPublicDMOut = oOut.Get();
    oParam.pOEMDMIn = XDevmode::GetOemDevmodeFromDevmode(oApp.Get());
    oParam.pOEMDMOut = XDevmode::GetOemDevmodeFromDevmode(oOut.Get());
    using PDC = ProcmonDiagnosticCounter;
    // Each counter is read once before and once after the call. They are separate counters, so the
    // increment made by reading one does not disturb the others.
    const DWORD kadwBefore[] = {Counter(PDC::PDC_DMMrgNorm), Counter(PDC::PDC_DMMrgDevCap), Counter(PDC::PDC_DMMrgIC),
                                Counter(PDC::PDC_DMC1H), Counter(PDC::PDC_DMC1M)};
    EXPECT_EQ(m_poUi->DevMode(OEMDM_MERGE, &oParam), S_OK);
    // 9 for the information context's mark, 10 for the capability query's.
    const DWORD kadwAfter[] = {Counter(PDC::PDC_DMMrgNorm), Counter(PDC::PDC_DMMrgDevCap), Counter(PDC::PDC_DMMrgIC),
                               Counter(PDC::PDC_DMC1H), Counter(PDC::PDC_DMC1M)};
    // The 4321 mark raises the second counter and 0xBAADF00D the third. Both raise the last one,
    // and neither raises the first or the fourth.
    const DWORD kadwExpected[] = {0, fInformationContext ? 1u : 0u, fInformationContext ? 0u : 1u, 0, 1};
    // The subtracted 1 is the increment left behind by the first reading. An untouched counter
    // read as 7 and then as 8 gives 0.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(kadwAfter[i] - kadwBefore[i] - 1, kadwExpected[i]) << i;
    // The mark 4321 is carried into the output, while a DEVMODE marked through its media type
    // leaves the output's own 60 in place.
    EXPECT_EQ(oOut.Get()->dmDisplayFrequency, fInformationContext ? 4321u : 60u);
    EXPECT_EQ(CacheEntries(), -1) << "no cache made";
    EXPECT_EQ(Item(oOut, 2), u"<none>") << "not merged through the model";
  }
}

TEST_F(OrdanUiDevModeTest, ThreeMergesExpireRememberAndHitByteForByte) {
  CoreDriverDevmode oApp = ptprovidertest::DevmodeWithPrivatePart();
  oApp.Get()->dmPaperWidth = 2970;  // A4 lying on its side
  oApp.Get()->dmPaperLength = 2100;

  CoreDriverDevmode oFirst = Merge(oApp);
  EXPECT_EQ(recordedreports::CountReports(u"++++Devmode 1st Level In-Memory Cache CLEARED!"), 1u) << "expired";
  EXPECT_EQ(Item(oFirst, 2), u"writer.exe");
  EXPECT_EQ(Item(oFirst, 4), u"merger");
  EXPECT_EQ(oFirst.Get()->dmPaperWidth, 2100) << "put upright";
  EXPECT_EQ(oFirst.Get()->dmPaperLength, 2970);
  EXPECT_EQ(CacheEntries(), 1) << "the merged DEVMODE under its own hash";

  AdvanceSeconds(1);
  // The same input misses again, because the first merge filed its result under the hash of the
  // merged DEVMODE and not under that of the input. This second merge adds the input's hash, so
  // the third can hit.
  CoreDriverDevmode oSecond = Merge(oApp);
  EXPECT_EQ(Hits(), 0u);
  EXPECT_EQ(recordedreports::CountReports(u"CLEARED!"), 1u) << "within the window";
  EXPECT_EQ(CacheEntries(), 2) << "remembered under the pre-merge hash too";

  // A third merge hits: the second result comes back byte for byte, even
  // though a new merge would now write another user.
  plat::Identity::SetProcess(plat::Identity::Account(u"someone-else", true));
  // This is three seconds after the first merge but two after the second, and nothing is cleared.
  // The window therefore runs from the latest merge, not from the one that opened it.
  AdvanceSeconds(2);
  const DWORD kdwHitsBefore = Counter(ProcmonDiagnosticCounter::PDC_DMC1H);
  const DWORD kdwNormalBefore = Counter(ProcmonDiagnosticCounter::PDC_DMMrgNorm);
  CoreDriverDevmode oThird = Merge(oApp);
  // The difference of 2 is one hit plus the first reading's own increment.
  EXPECT_EQ(Counter(ProcmonDiagnosticCounter::PDC_DMC1H) - kdwHitsBefore, 2u) << "one hit counted";
  // A merge answered from the cache still counts as a normal application merge.
  EXPECT_EQ(Counter(ProcmonDiagnosticCounter::PDC_DMMrgNorm) - kdwNormalBefore, 2u) << "one application merge";
  EXPECT_EQ(Hits(), 1u);
  EXPECT_TRUE(SameBytes(oThird, oSecond));
  // The process now runs as someone-else, so the old user name shows that the result was taken
  // from the cache and not built again.
  EXPECT_EQ(Item(oThird, 4), u"merger");

  // The same merge from another application merges again.
  plat::SetExecutablePathForTesting(u"C:\\Apps\\painter.exe");
  // The DEVMODE and the clock are unchanged and the executable alone differs, yet there is no hit,
  // and both the application and the user are written anew.
  CoreDriverDevmode oOther = Merge(oApp);
  EXPECT_EQ(Hits(), 1u);
  EXPECT_EQ(Item(oOther, 2), u"painter.exe");
  EXPECT_EQ(Item(oOther, 4), u"someone-else");

  // Three seconds without a merge: the window expired again.
  AdvanceSeconds(3);
  // Three seconds after the last merge is enough to expire the window, where two were not. This
  // makes the second clearing of the test, after the one at its first merge.
  Merge(oApp);
  EXPECT_EQ(recordedreports::CountReports(u"CLEARED!"), 2u);
  EXPECT_EQ(Hits(), 1u);
}

TEST_F(OrdanUiDevModeTest, ADevmodeThatOnlyHashesAlikeIsMergedAfresh) {
  DevmodeInMemoryCache::SetDevmodeHashForTesting(&OneHashForEveryDevmode);
  CoreDriverDevmode oApp = ptprovidertest::DevmodeWithPrivatePart();
  Merge(oApp);
  Merge(oApp);
  const CoreDriverDevmode koRemembered = Merge(oApp);
  ASSERT_EQ(Hits(), 1u) << "the same DEVMODE hits";

  CoreDriverDevmode oColliding = oApp;
  // One changed field is enough: the hash stays the same while the bytes differ.
  oColliding.Get()->dmCopies = 7;
  // With another user in place, item 4 tells a fresh merge from a cached result.
  plat::Identity::SetProcess(plat::Identity::Account(u"colliding-user", true));
  CoreDriverDevmode oOut = Merge(oColliding);
  EXPECT_EQ(Hits(), 1u) << "one hash, other bytes: no hit";
  EXPECT_EQ(oOut.Get()->dmCopies, 7) << "not the cached DEVMODE of one copy";
  EXPECT_EQ(Item(oOut, 4), u"colliding-user") << "merged afresh";
  EXPECT_FALSE(SameBytes(oOut, koRemembered));
}

TEST_F(OrdanUiDevModeTest, TheStorageAnswerOfTheMergesBindingHoldsForThisProcessOnly) {
  Merge(ptprovidertest::DevmodeWithPrivatePart());
  // An application after the first installation phase, without the port
  // monitor, may not write the low-rights registry: decided for the process.
  ASSERT_EQ(LowRightsStorage::m_eRegistryStatusCheck.Get(), LowRightsStorage::SCE_READ_ONLY);
  const ByteBuffer kbufValue(CXString(u"kept"));
  {
    MSDeviceCapabilities oCaps;
    oCaps.Initialize(m_hPrinter, 2, false);
    // The read-only answer was stored during the merge and is reused here, so the write is
    // refused.
    EXPECT_FALSE(oCaps.SetCache(u"MediaColorList", &kbufValue)) << "still this application";
  }
  // The spooler is another process: its storage decides afresh and writes.
  ordantest::ForgetLowRightsStatuses();
  plat::SetProcessKind(plat::ProcessKind::Spooler);
  MSDeviceCapabilities oCaps;
  oCaps.Initialize(m_hPrinter, 2, false);
  // The same printer, name and value that were refused above are now accepted; what changed is the
  // process kind and the forgotten status.
  EXPECT_TRUE(oCaps.SetCache(u"MediaColorList", &kbufValue));
  EXPECT_EQ(LowRightsStorage::m_eRegistryStatusCheck.Get(), LowRightsStorage::SCE_WRITABLE);
}

TEST_F(OrdanUiDevModeTest, StandardPapersLyingOnTheirSideArePutUpright) {
  // Sizes are in tenths of a millimetre. A Letter sheet given as 2794 by 2159 comes out as 2159 by
  // 2794, and the third row is upright already and must pass unchanged, which is why two swap
  // reports are expected for three rows.
  const struct {
    SHORT sPaper;
    SHORT sWidth, sLength;
    SHORT sWidthOut, sLengthOut;
  } kaCases[] = {{1, 2794, 2159, 2159, 2794}, {9, 2970, 2100, 2100, 2970}, {1, 2159, 2794, 2159, 2794}};
  for (const auto& k : kaCases) {
    CoreDriverDevmode oApp = ptprovidertest::DevmodeWithPrivatePart();
    oApp.Get()->dmFields |= DM_PAPERSIZE;
    oApp.Get()->dmPaperSize = k.sPaper;
    oApp.Get()->dmPaperWidth = k.sWidth;
    oApp.Get()->dmPaperLength = k.sLength;
    AdvanceSeconds(5);  // every case merges afresh
    CoreDriverDevmode oOut = Merge(oApp);
    EXPECT_EQ(oOut.Get()->dmPaperWidth, k.sWidthOut) << k.sPaper << " " << k.sWidth;
    EXPECT_EQ(oOut.Get()->dmPaperLength, k.sLengthOut) << k.sPaper << " " << k.sWidth;
  }
  EXPECT_EQ(recordedreports::CountReports(u"Width was > Length.  Swapped to fix."), 2u);
}

TEST_F(OrdanUiDevModeTest, TheShellsDevmodesGoToTheCallerOthersKeepTheirApplication) {
  // The shell names are matched by case: "explorer.exe" gives way to the calling writer.exe, while
  // "Explorer.exe" is kept like the name of an ordinary application.
  const struct {
    const char16_t* pszStored;
    const char16_t* pszExpected;
  } kaCases[] = {{u"explorer.exe", u"writer.exe"}, {u"printui.exe", u"writer.exe"}, {u"mmc.exe", u"writer.exe"},
                 {u"Explorer.exe", u"Explorer.exe"}, {u"painter.exe", u"painter.exe"}};
  for (const auto& k : kaCases) {
    CoreDriverDevmode oApp = ptprovidertest::DevmodeWithPrivatePart();
    XDevmode oXDm;
    oXDm.Initialize(oApp.Get());
    oXDm.StoreItem(2, ByteBuffer(CXString(k.pszStored)));
    // Writes the changed items back into the private part inside oApp. Without this step the new
    // name would stay in oXDm and the merge would not see it.
    oXDm.GenerateBinary(oXDm.GetPOemDm());
    AdvanceSeconds(5);
    CoreDriverDevmode oOut = Merge(oApp);
    EXPECT_EQ(Item(oOut, 2), k.pszExpected) << recordedreports::Narrow(k.pszStored);
  }
}

TEST_F(OrdanUiDevModeTest, DriverCollatedCopiesTurnTheAdvancedPrintingFeatureOn) {
  // A PCL XL driver of a product that collates in the driver.
  const HANDLE khOwnPrinter = m_hPrinter;
  std::u16string strDriver = u"Collating Driver", strPath = u"C:\\D\\core.dll";
  DRIVER_INFO_3W oDriver{};
  oDriver.cVersion = 3;
  oDriver.pName = strDriver.data();
  oDriver.pDriverPath = strPath.data();
  // The driver has to be installed before AddPrinterW can name it for the printer.
  ASSERT_TRUE(AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&oDriver)));
  std::u16string strName = u"DevMode Collation", strPort = u"LPT1:";
  PRINTER_INFO_2W oInfo{};
  oInfo.pPrinterName = strName.data();
  oInfo.pDriverName = strDriver.data();
  oInfo.pPortName = strPort.data();
  m_hPrinter = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&oInfo));
  ASSERT_NE(m_hPrinter, nullptr);
  std::u16string strPdl = u"pclxl";
  // The length is in bytes and includes the terminator: "pclxl" gives (5 + 1) * 2 = 12.
  ASSERT_EQ(SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xPDL", REG_SZ, reinterpret_cast<LPBYTE>(strPdl.data()),
                              DWORD((strPdl.size() + 1) * 2)),
            DWORD(ERROR_SUCCESS));
  SetInstallState(u"yes");
  // The product mappings are static, so what an earlier lookup left there is removed before this
  // test puts in its own entry.
  ProductData::m_productMappings.clear();
  ProductData::m_oProductMappings.clear();
  std::u16string strProductId = u"QXX1";
  ASSERT_EQ(SetPrinterDataExW(m_hPrinter, u"PrinterDriverData", u"xProdUID", REG_SZ,
                              reinterpret_cast<LPBYTE>(strProductId.data()),
                              DWORD((strProductId.size() + 1) * 2)),
            DWORD(ERROR_SUCCESS));
  // The entry is filed under the printer's name and pairs its driver with the setting that says
  // the driver collates.
  ProductData::m_oProductMappings[CXString(strName.c_str())].emplace_back(CXString(strDriver.c_str()),
                                                                          CXString(u"DRIVERCOLLATION=yes;"));
  // Both conditions must hold for 5151: more than one copy and collation on. One collated copy, or
  // three uncollated ones, stays at 5150.
  const struct {
    SHORT sCopies, sCollate;
    LONG lExpected;
  } kaCases[] = {{3, 1, 5151}, {1, 1, 5150}, {3, 0, 5150}};
  for (const auto& k : kaCases) {
    CoreDriverDevmode oApp = ptprovidertest::DevmodeWithPrivatePart();
    {
      XDevmode oAppXDm;
      oAppXDm.Initialize(oApp.Get());
      // Each row starts from an explicit 5150, so a 5151 in the output can come from nothing but
      // the merge.
      MsFeatureManager::CreateMsFeatureManagerFromDevmode(m_hPrinter, oAppXDm,
                                                          MsFeatureManager::CONTEXT_PROVIDER_AND_WORKFLOW, nullptr,
                                                          nullptr)
          ->SetMsOptionFeatureValue(DataModelIds::FEAT_MS_ADV_PRINTING_FEATURES, 5150);  // ms-off
    }
    oApp.Get()->dmCopies = k.sCopies;
    oApp.Get()->dmCollate = k.sCollate;
    AdvanceSeconds(5);
    CoreDriverDevmode oOut = Merge(oApp);
    XDevmode oXDm;
    oXDm.Initialize(oOut.Get());
    auto apoManager = MsFeatureManager::CreateMsFeatureManagerFromDevmode(
        m_hPrinter, oXDm, MsFeatureManager::CONTEXT_PROVIDER_AND_WORKFLOW, nullptr, nullptr);
    const LONG klValue = apoManager->GetMsOptionFeatureCurrentValue(DataModelIds::FEAT_MS_ADV_PRINTING_FEATURES);
    EXPECT_EQ(klValue, k.lExpected) << k.sCopies << " " << k.sCollate;
  }
  // Clears the static product data again and hands the fixture its own printer back, which the
  // teardown will close.
  ProductData::m_productMappings.clear();
  ProductData::m_oProductMappings.clear();
  ProductData::m_sTransientPath.Empty();
  ClosePrinter(m_hPrinter);
  m_hPrinter = khOwnPrinter;
}

}  // namespace

namespace {

// The per-user stores of the merge are kept under the product's identifier,
// found as the merge finds it.
CXString MergeProductIdOf(HANDLE hPrinter) {
  ProductData oProduct(hPrinter, CXString(u"Ordan Driver"), ProductData::MT_MODEL_NAME, CXString());
  CXString csId;
  // The product's own identifier is taken if the product is validated and the identifier is not
  // empty; otherwise the printer's is used. A test that seeded the key of another identifier would
  // write where the merge does not look.
  if (oProduct.IsValidated() && oProduct.GetInfo(ProductData::PD_PRODUCT_UNIQUE_ID, csId) && !csId.IsEmpty())
    return csId;
  return oProduct.GetPrinterProductUniqueId();
}

// Opens the product's key, creating it if needed, and gives the caller ownership. The key holds an
// application's settings under its file name and their hash under the same name with "_hash"
// added.
std::unique_ptr<RegistryKey> AppDefaultsKey(const CXString& krcsProductId) {
  RegistryKey oRoot(Hkey_Current_User_Printer_Driver_V5);
  LONG lStatus = 0;
  return RegistryKey::CreateRegistryKey(oRoot, CXString(u"ApplicationDefaults\\") + krcsProductId,
                                        KEY_READ | KEY_WRITE, lStatus, false);
}

// Valid settings bytes: a state of item 1 holding one document setting.
ByteBuffer SettingsBytes(LONG lColorMode) {
  // A scratch DEVMODE does the encoding, so the bytes have the driver's own form. The tests rely
  // on equal colour modes giving equal bytes, since they compare and hash the results of separate
  // calls.
  CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
  XDevmode oXDm;
  oXDm.Initialize(oDm.Get());
  AttributeBytesIndexedList oList;
  oList.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MS_COLOR_MODE),
                          AttributeBytesOptionValue(AttributeBytesValueId(lColorMode)));
  oXDm.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oList);
  // Returned as a copy, because the item found belongs to the local oXDm.
  return *oXDm.FindItem(1);
}

DWORD DwordItem(CoreDriverDevmode& roDm, WORD wItem) {
  XDevmode oXDm;
  oXDm.Initialize(roDm.Get());
  const ByteBuffer* kpoItem = oXDm.FindItem(wItem);
  // A missing item, or one that is not four bytes long, reads as 0xDEADBEEF, so it cannot pass for
  // a stored zero.
  if (kpoItem == nullptr || kpoItem->size() != 4) return 0xDEADBEEF;
  DWORD dw = 0;
  std::memcpy(&dw, kpoItem->data(), 4);
  return dw;
}

TEST_F(OrdanUiDevModeTest, TheApplicationsSavedDefaultsAreAppliedOnceTheirHashChanged) {
  const CXString kcsProductId = MergeProductIdOf(m_hPrinter);
  const ByteBuffer kbufDefaults = SettingsBytes(DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE);
  const DWORD kdwHash = Hash32::GetHash32(kbufDefaults);
  struct Case {
    const char16_t* pszApplication;
    bool fApplied;
  };
  // Both applications have saved defaults. Those of dllhost.exe are not applied and leave no item
  // 12, yet its stored hash is refreshed like the other one.
  for (const Case& k : {Case{u"writer.exe", true}, Case{u"dllhost.exe", false}}) {
    SCOPED_TRACE(recordedreports::Narrow(k.pszApplication));
    plat::SetExecutablePathForTesting((std::u16string(u"C:\\Apps\\") + k.pszApplication).c_str());
    {
      std::unique_ptr<RegistryKey> apoKey = AppDefaultsKey(kcsProductId);
      ASSERT_NE(apoKey, nullptr);
      apoKey->SetBytesValue(CXString(k.pszApplication), kbufDefaults);
      // A stale hash on purpose: 12345 must not turn up in item 12, which has to carry the hash
      // worked out from the bytes.
      apoKey->SetLongValue(CXString(k.pszApplication) + u"_hash", 12345);
    }
    AdvanceSeconds(5);
    CoreDriverDevmode oOut = Merge(ptprovidertest::DevmodeWithPrivatePart());
    // Item 26 is set for both applications, so it does not tell whether defaults were applied;
    // item 12 does.
    EXPECT_EQ(DwordItem(oOut, 26), DWORD(Application::APP_DEFAULTS_CONTEXT));
    XDevmode oXDm;
    oXDm.Initialize(oOut.Get());
    if (k.fApplied) {
      EXPECT_EQ(DwordItem(oOut, 12), kdwHash) << "the fresh hash of the bytes, not the persisted one";
      EXPECT_EQ(DwordItem(oOut, 24), 0u);
      ASSERT_NE(oXDm.FindItem(1), nullptr);
      EXPECT_TRUE(*oXDm.FindItem(1) == kbufDefaults);
    } else {
      EXPECT_EQ(oXDm.FindItem(12), nullptr);
    }
    // The expired window refreshed the persisted hash to the bytes' own.
    EXPECT_EQ(DWORD(AppDefaultsKey(kcsProductId)->GetLongValue(CXString(k.pszApplication) + u"_hash", 0)),
              kdwHash);
    if (!k.fApplied) continue;
    // A merge within the window of a DEVMODE the user changed since keeps
    // the change: the defaults are not laid over it again.
    XDevmode oChanged;
    oChanged.Initialize(oOut.Get());
    // Colour replaces the greyscale that the defaults laid down, while item 12 keeps the hash
    // recorded by the first merge. The next merge must leave this choice standing.
    oChanged.StoreItem(1, SettingsBytes(DataModelIds::VAL_MS_COLOR_MODE_COLOR));
    oChanged.GenerateBinary(oChanged.GetPOemDm());
    AdvanceSeconds(1);
    CoreDriverDevmode oAgain = Merge(oOut);
    XDevmode oAgainXDm;
    oAgainXDm.Initialize(oAgain.Get());
    ASSERT_NE(oAgainXDm.FindItem(1), nullptr);
    EXPECT_TRUE(*oAgainXDm.FindItem(1) == SettingsBytes(DataModelIds::VAL_MS_COLOR_MODE_COLOR));
    EXPECT_EQ(DwordItem(oAgain, 12), kdwHash);
  }
}

TEST_F(OrdanUiDevModeTest, ThePersistedApplicationDefaultsHashReadsZeroMissingOrTheValue) {
  const CXString kcsProductId = MergeProductIdOf(m_hPrinter);
  {
    std::unique_ptr<RegistryKey> apoKey = AppDefaultsKey(kcsProductId);
    apoKey->SetBytesValue(CXString(u"both.exe"), SettingsBytes(DataModelIds::VAL_MS_COLOR_MODE_COLOR));
    apoKey->SetLongValue(CXString(u"both.exe_hash"), 77);
    apoKey->SetBytesValue(CXString(u"nohash.exe"), SettingsBytes(DataModelIds::VAL_MS_COLOR_MODE_COLOR));
    apoKey->SetLongValue(CXString(u"hashonly.exe_hash"), 88);
  }
  // Settings with a hash read as the hash, and settings without one as 0xFFFFFFFF. Without
  // settings the answer is 0 even if a hash is present, as the 88 of hashonly.exe shows.
  const struct {
    const char16_t* pszApplication;
    DWORD dwExpected;
  } kaCases[] = {{u"both.exe", 77}, {u"nohash.exe", 0xFFFFFFFF}, {u"hashonly.exe", 0}, {u"none.exe", 0}, {u"", 0}};
  for (const auto& k : kaCases) {
    EXPECT_EQ(SavedSettingsMgr::ReadAppSavedSettingsPersistedHash(CXString(k.pszApplication), kcsProductId),
              k.dwExpected)
        << recordedreports::Narrow(k.pszApplication);
  }
  ByteBuffer bufRead;
  // With no saved settings there is nothing to hash: the result is 0 and the buffer stays empty.
  EXPECT_EQ(SavedSettingsMgr::RefreshAppSavedSettingsPersistedHash(CXString(u"none.exe"), kcsProductId, bufRead), 0u);
  EXPECT_TRUE(bufRead.empty());
  EXPECT_EQ(
      SavedSettingsMgr::RefreshAppSavedSettingsPersistedHash(CXString(u"both.exe"), kcsProductId, bufRead),
      Hash32::GetHash32(SettingsBytes(DataModelIds::VAL_MS_COLOR_MODE_COLOR)));
  EXPECT_EQ(SavedSettingsMgr::ReadAppSavedSettingsPersistedHash(CXString(u"both.exe"), kcsProductId),
            Hash32::GetHash32(SettingsBytes(DataModelIds::VAL_MS_COLOR_MODE_COLOR)))
      << "the stale 77 went, the fresh hash stands";
}

}  // namespace

namespace {

// A printer of an installed driver: the merge's feature manager needs one.
HANDLE AddPrinterOfInstalledDriver(const char16_t* pszPrinter, const char16_t* pszDriver) {
  std::u16string strDriver = pszDriver, strPath = u"C:\\D\\core.dll";
  DRIVER_INFO_3W oDriver{};
  oDriver.cVersion = 3;
  oDriver.pName = strDriver.data();
  oDriver.pDriverPath = strPath.data();
  // A null handle stands for a failure here as well as in AddPrinterW, and the callers assert on
  // it. The driver goes in first because the printer refers to it by name.
  if (!AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&oDriver))) return nullptr;
  std::u16string strName = pszPrinter, strPort = u"LPT1:";
  PRINTER_INFO_2W oInfo{};
  oInfo.pPrinterName = strName.data();
  oInfo.pDriverName = strDriver.data();
  oInfo.pPortName = strPort.data();
  return AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&oInfo));
}

// Each expired merge stores the administrator's tracking switch as one
// binary byte, over whatever the user's key held; one already stored so is
// left as it is.
TEST_F(OrdanUiDevModeTest, TheTrackingSwitchIsStoredAsOneByteWhateverTheKeyHeld) {
  const HANDLE khOwnPrinter = m_hPrinter;
  m_hPrinter = AddPrinterOfInstalledDriver(u"DevMode Tracking", u"Tracking Driver");
  ASSERT_NE(m_hPrinter, nullptr);
  SetInstallState(u"yes");
  CoreDriverDevmode oApp = ptprovidertest::DevmodeWithPrivatePart();
  // This first merge writes the switch, and the test reads the byte back as its expected value
  // instead of assuming whether tracking is on or off.
  Merge(oApp);
  RegistryKey oRoot(Hkey_Current_User_Printer_Driver_V5);
  LONG lStatus = 0;
  // The key of the printer's product (the learning key itself for a driver
  // of no known product).
  std::unique_ptr<RegistryKey> apoLearning;
  ASSERT_TRUE(RegistryKey::OpenRegistryKey(apoLearning, oRoot, CXString(u"AdaptiveLearning"), KEY_READ, lStatus));
  std::vector<CXString> vProducts;
  apoLearning->EnumKeyNames(vProducts);
  // At most one product subkey may exist, or the test could not tell which one the merge writes
  // to. With none, the path built below is the learning key itself.
  ASSERT_LE(vProducts.size(), 1u);
  std::unique_ptr<RegistryKey> apoProduct;
  ASSERT_TRUE(RegistryKey::OpenRegistryKey(apoProduct, oRoot,
                                           CXString(u"AdaptiveLearning") +
                                               (vProducts.empty() ? CXString() : CXString(u"\\") + vProducts[0]),
                                           KEY_READ | KEY_WRITE, lStatus));
  const CXString kcsSwitch(u"XMLDisableTrackUserData");
  ByteBuffer bufSwitch;
  DWORD dwType = 0;
  ASSERT_TRUE(apoProduct->GetValue(kcsSwitch, bufSwitch, &dwType));
  ASSERT_EQ(dwType, DWORD(REG_BINARY));
  ASSERT_EQ(bufSwitch.size(), 1u);
  const BYTE kbSwitch = bufSwitch.data()[0];
  struct Held {
    const char* pszWhat;
    DWORD dwType;  // 0: no value
    ByteBuffer buf;
  };
  // The rows cover the right byte, the opposite byte (XOR with 1 turns 0 into 1 and 1 into 0), the
  // right value under the wrong registry type, and no value. All four must end as the same single
  // binary byte.
  const Held kaHeld[] = {
      {"the same switch", REG_BINARY, ByteBuffer::createFromByteValue(kbSwitch)},
      {"the other switch", REG_BINARY, ByteBuffer::createFromByteValue(kbSwitch ^ 1)},
      {"the same switch as a number", REG_DWORD, ByteBuffer::createFromLongValue(kbSwitch)},
      {"no switch", 0, ByteBuffer()},
  };
  for (const Held& krHeld : kaHeld) {
    SCOPED_TRACE(krHeld.pszWhat);
    if (krHeld.dwType == 0)
      apoProduct->DeleteValue(kcsSwitch);
    else
      apoProduct->SetValue(kcsSwitch, krHeld.dwType, krHeld.buf);
    // Three seconds expire the window, and it is the expired merge that stores the switch.
    AdvanceSeconds(3);
    Merge(oApp);
    ASSERT_TRUE(apoProduct->GetValue(kcsSwitch, bufSwitch, &dwType));
    EXPECT_EQ(dwType, DWORD(REG_BINARY));
    EXPECT_TRUE(bufSwitch == ByteBuffer::createFromByteValue(kbSwitch));
  }
  ClosePrinter(m_hPrinter);
  m_hPrinter = khOwnPrinter;
}

TEST_F(OrdanUiDevModeTest, ANewPreConfigurationHashIsRecordedOnceAndTheDocumentKeepsItsSettings) {
  const HANDLE khOwnPrinter = m_hPrinter;
  m_hPrinter = AddPrinterOfInstalledDriver(u"DevMode Preconfigured", u"Preconfigured Driver");
  ASSERT_NE(m_hPrinter, nullptr);
  SetInstallState(u"yes");
  XMLConfigFileManager oConfiguration(CXString(u"DevMode Preconfigured"));
  ASSERT_TRUE(oConfiguration.SetHashValueToRegistery(0x1234ABCD));
  ASSERT_EQ(XMLConfigFileManager::GetHashValueFromRegistery(), 0x1234ABCDu);
  CoreDriverDevmode oApp = ptprovidertest::DevmodeWithPrivatePart();
  {
    XDevmode oXDm;
    oXDm.Initialize(oApp.Get());
    oXDm.StoreItem(1, SettingsBytes(DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE));
    oXDm.GenerateBinary(oXDm.GetPOemDm());
  }
  // The first pass runs with an expired window and the second one second later, inside it. The
  // second also takes the first one's output, which already carries the hash in item 24.
  for (int iSeconds : {5, 1}) {
    SCOPED_TRACE(iSeconds);
    AdvanceSeconds(iSeconds);
    CoreDriverDevmode oOut = Merge(oApp);
    // Shows that the merge got as far as making its feature manager, so the unchanged settings
    // below are not the result of an early exit.
    ASSERT_NE(m_poUi->m_oWorkflowWrapper.PeekMsFeatureManager(), nullptr);
    EXPECT_EQ(DwordItem(oOut, 24), 0x1234ABCDu);
    XDevmode oXDm;
    oXDm.Initialize(oOut.Get());
    ASSERT_NE(oXDm.FindItem(1), nullptr);
    EXPECT_TRUE(*oXDm.FindItem(1) == SettingsBytes(DataModelIds::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE))
        << "nothing configured: the settings stay";
    oApp = oOut;
  }
  // The hash is read without naming a printer, so it is deleted here and not left to go with this
  // test's printer.
  oConfiguration.DeleteHashValueFromRegistery();
  ClosePrinter(m_hPrinter);
  m_hPrinter = khOwnPrinter;
}

// An application's DEVMODE whose private part carries these items under a
// valid CRC.
CoreDriverDevmode DevmodeWithItems(const std::vector<xdevmodebytes::Item>& krvItems) {
  CoreDriverDevmode oDm = ptprovidertest::DevmodeWithPrivatePart();
  const std::vector<uint8_t> kvPart = xdevmodebytes::Part(krvItems);
  // Overwrites the start of the private part with bytes built outside the driver's own writer, so
  // an item can be malformed while the checksum still holds. The built part must not be longer
  // than the private part it is copied into.
  std::memcpy(XDevmode::GetOemDevmodeFromDevmode(oDm.Get())->m_abBytes, kvPart.data(), kvPart.size());
  return oDm;
}

// Whether item 1 of the DEVMODE reads whole as the ticket provider reads it.
bool ItemOneReads(CoreDriverDevmode& roDm) {
  XDevmode oXDm;
  oXDm.Initialize(roDm.Get());
  const ByteBuffer* kpbufItem = oXDm.FindItem(1);
  // A missing item 1 counts as readable: there is nothing in it to fail on.
  if (kpbufItem == nullptr) return true;
  try {
    const PersistentAttributes koState(*kpbufItem, true, nullptr);
    AttributeBytesRawList oRaw;
    koState.GetAttributeBytesListForNameSpace(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oRaw);
    AttributeBytesIndexedList oList;
    oList.ImportFromRawList(oRaw);
    AttributeBytesIndexedList oMediaCol;
    // The nested media collection is read as well, because one of the damaged cases hides its
    // fault there, beneath an outer list with a sound colour record.
    oList.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL), oMediaCol);
    return true;
  } catch (const OrdanException&) {
    return false;
  }
}

// The merge hands on no item 1 nobody can read: one cut short or holding a
// damaged nested record under a valid CRC ends as a DEVMODE without item 1
// does, and a ticket provider reads what it hands on.
TEST_F(OrdanUiDevModeTest, AnUnreadableItemOneIsMergedAsAMissingOne) {
  const ByteBuffer kbufValid = SettingsBytes(DataModelIds::VAL_MS_COLOR_MODE_COLOR);
  ByteBuffer bufNested;
  bufNested.appendLongValue(0x4C524241);  // "ABRL"
  bufNested.push_back(0x7F);              // an identifier kind no writer makes
  bufNested.appendLongValue(1);
  AttributeBytesRawList oNested;
  oNested.ImportAttributeBytesRawListState(bufNested);
  AttributeBytesIndexedList oDamaged;
  // A sound colour record goes in beside the damaged collection, so the item holds one good entry
  // and one bad one.
  oDamaged.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MS_COLOR_MODE),
                             AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_MS_COLOR_MODE_COLOR)));
  oDamaged.SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_MEDIA_COL),
                             AttributeBytesListValue(BYTE(0), std::move(oNested)));
  CoreDriverDevmode oScratch = ptprovidertest::DevmodeWithPrivatePart();
  XDevmode oWriter;
  oWriter.Initialize(oScratch.Get());
  ASSERT_TRUE(oWriter.SetAttributeBytesIndexedList(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oDamaged));
  const ByteBuffer kbufNestedDamaged = *oWriter.FindItem(1);
  const std::vector<uint8_t> kvValid(kbufValid.data(), kbufValid.data() + kbufValid.size());
  // Half of a valid state: it begins correctly and ends too early.
  const std::vector<uint8_t> kvCut(kvValid.begin(), kvValid.begin() + std::ptrdiff_t(kvValid.size() / 2));
  const std::vector<uint8_t> kvNested(kbufNestedDamaged.data(), kbufNestedDamaged.data() + kbufNestedDamaged.size());
  // The letter w and a terminator in UTF-16. The reference and the damaged inputs both carry it,
  // so they differ in item 1 alone.
  const xdevmodebytes::Item koApplication{2, {'w', 0, 0, 0}};

  CoreDriverDevmode oMissing = Merge(DevmodeWithItems({koApplication}));
  XDevmode oMissingXDm;
  oMissingXDm.Initialize(oMissing.Get());
  // Points into oMissingXDm, which therefore has to outlive the loops below. It is null if a merge
  // without item 1 also ends without one.
  const ByteBuffer* kpbufMissing = oMissingXDm.FindItem(1);
  const struct {
    const char* pszCase;
    std::vector<uint8_t> vItem;
  } kaCases[] = {{"item 1 cut short", kvCut}, {"a damaged nested record", kvNested}};
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    CoreDriverDevmode oIn = DevmodeWithItems({{1, kroCase.vItem}, koApplication});
    // Makes sure that the input really is unreadable, or the checks after the merge would prove
    // nothing.
    ASSERT_FALSE(ItemOneReads(oIn));
    for (int iMerge = 0; iMerge < 3; ++iMerge) {
      SCOPED_TRACE(iMerge);
      // Five seconds expire the window each time, so no result comes from the cache.
      AdvanceSeconds(5);
      CoreDriverDevmode oOut = Merge(oIn);
      EXPECT_TRUE(ItemOneReads(oOut));
      XDevmode oXDm;
      oXDm.Initialize(oOut.Get());
      const ByteBuffer* kpbufOut = oXDm.FindItem(1);
      // First the presence of item 1 must match the reference, then its bytes, if both have one.
      EXPECT_EQ(kpbufOut != nullptr, kpbufMissing != nullptr);
      if (kpbufOut != nullptr && kpbufMissing != nullptr) EXPECT_TRUE(*kpbufOut == *kpbufMissing);
      // The output becomes the next input, as when an application hands back the DEVMODE it was
      // given, so the result must also hold through repeated merges.
      oIn = oOut;
    }
  }
}

}  // namespace
