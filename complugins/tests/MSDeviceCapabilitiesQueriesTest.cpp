// The capability answers: the handlers that turn loaded records into the
// platform's output, the dispatcher over them, and the readers that reuse the
// handlers.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ByteBuffer.h"
#include "DeviceCapabilitiesTestDouble.h"
#include "DeviceCapabilitiesTestPrinters.h"
#include "DeviceCapabilityRecordValues.h"
#include "DeviceCapabilityRecords.h"
#include "MSDeviceCapabilities.h"
#include "PlatformProcess.h"
#include "RecordedReports.h"

namespace {

using namespace DevCapsRecords;

constexpr DWORD kdwQueryNoCount = 0xFFFFFFFFu;
constexpr WORD kwQuerySentinel = 0xBEEF;

// Opens the handlers to the tests.
class QueryHandlerProbe : public MSDeviceCapabilities {
 public:
  using MSDeviceCapabilities::CommonInputBinDeviceCapabilitiesHandler;
  using MSDeviceCapabilities::CommonMediaTypeDeviceCapabilitiesHandler;
  using MSDeviceCapabilities::CommonOdqAppResolutionDeviceCapabilitiesHandler;
  using MSDeviceCapabilities::DevCapsDeviceCapabilitiesHandler;
  using MSDeviceCapabilities::MediaReadyDeviceCapabilitiesHandler;
  using MSDeviceCapabilities::PaperDeviceCapabilitiesHandler;
  using MSDeviceCapabilities::ResolutionEnumsDeviceCapabilitiesHandler;
};

using devcapstest::QueryBins;
using devcapstest::QueryPapers;
using devcapstest::QueryPutName;
using devcapstest::QueryResolution;
using devcapstest::QueryResolutions;

class DeviceCapabilityAnswersTest : public devcapstest::DevcapsPrinterTest {
 protected:
  // A probe bound in the spooler or an application, caller mode 2 unless
  // given, to the fixture's printer or the one given.
  std::unique_ptr<QueryHandlerProbe> Probe(bool fSpooler, DWORD dwCallerMode = 2, HANDLE hPrinter = nullptr) {
    plat::SetProcessKind(fSpooler ? plat::ProcessKind::Spooler : plat::ProcessKind::Application);
    khQueryPrinter = hPrinter != nullptr ? hPrinter : m_hPrinter;
    auto apoProbe = std::make_unique<QueryHandlerProbe>();
    apoProbe->Initialize(khQueryPrinter, dwCallerMode, false);
    EXPECT_EQ(apoProbe->IsSpoolerContext(), fSpooler);
    return apoProbe;
  }
  HRESULT Query(MSDeviceCapabilities& roCaps, WORD wCapability, void* pOutput, DWORD dwOld, DWORD& rdwResult) {
    return roCaps.DeviceCapabilitiesHandler(nullptr, khQueryPrinter, u"Devcaps Printer", wCapability, pOutput,
                                            nullptr, nullptr, dwOld, &rdwResult);
  }

  HANDLE khQueryPrinter = nullptr;  // the printer of the last probe
};

TEST_F(DeviceCapabilityAnswersTest, ListCountsFollowTheSpoolerRuleAndWriteOnlyWholeRecords) {
  struct Case {
    const char* pszName;
    bool fSpooler;
    WORD wCapability;
    DWORD dwRecords;
    DWORD dwStoredCount;
    bool fOutput;
    DWORD dwCallerCount;
    DWORD dwExpectedResult;
    DWORD dwExpectedWritten;
  };
  const Case kaCases[] = {
      {"spooler count query answers the floor", true, DC_PAPERS, 40, 40, false, kdwQueryNoCount, 374, 0},
      {"spooler count query answers a larger caller count", true, DC_PAPERS, 40, 40, false, 500, 500, 0},
      {"spooler with output answers the records", true, DC_PAPERS, 40, 40, true, 500, 40, 40},
      {"a paper count past the bytes holds the whole records", true, DC_PAPERS, 3, 1000, true, kdwQueryNoCount, 3, 3},
      {"outside, bins cut to the caller count", false, DC_BINS, 5, 5, true, 3, 3, 3},
      {"outside, a count query answers the records", false, DC_BINS, 5, 5, false, 3, 5, 0},
      {"outside, a bin count past the bytes", false, DC_BINS, 2, 0x7FFFFFFF, true, kdwQueryNoCount, 2, 2},
      {"spooler bins floor", true, DC_BINS, 5, 5, false, kdwQueryNoCount, 64, 0},
  };
  for (const Case& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszName);
    auto apoProbe = Probe(kroCase.fSpooler);
    const bool fPapers = kroCase.wCapability == DC_PAPERS;
    const ByteBuffer kbufCache = fPapers ? QueryPapers(kroCase.dwRecords, kroCase.dwStoredCount)
                                         : QueryBins(kroCase.dwRecords, kroCase.dwStoredCount);
    std::vector<WORD> vwOut(kroCase.dwRecords + 4, kwQuerySentinel);
    DWORD dwResult = 0;
    void* pOutput = kroCase.fOutput ? vwOut.data() : nullptr;
    const HRESULT hr = fPapers ? apoProbe->PaperDeviceCapabilitiesHandler(&kbufCache, kroCase.wCapability, pOutput,
                                                                          kroCase.dwCallerCount, &dwResult)
                               : apoProbe->CommonInputBinDeviceCapabilitiesHandler(
                                     &kbufCache, kroCase.wCapability, pOutput, kroCase.dwCallerCount, &dwResult);
    EXPECT_EQ(hr, HRESULT(0x4DC01));
    EXPECT_EQ(dwResult, kroCase.dwExpectedResult);
    for (DWORD i = 0; i < vwOut.size(); ++i) {
      EXPECT_EQ(vwOut[i], i < kroCase.dwExpectedWritten ? WORD(i + 1) : kwQuerySentinel) << "slot " << i;
    }
  }
}

TEST_F(DeviceCapabilityAnswersTest, MissingOrEmptyCachesFail) {
  auto apoProbe = Probe(false);
  const ByteBuffer kbufEmpty;
  for (const ByteBuffer* kpobb : {static_cast<const ByteBuffer*>(nullptr), &kbufEmpty}) {
    DWORD dwResult = 77;
    EXPECT_EQ(apoProbe->PaperDeviceCapabilitiesHandler(kpobb, DC_PAPERS, nullptr, kdwQueryNoCount, &dwResult), E_FAIL);
    EXPECT_EQ(apoProbe->CommonInputBinDeviceCapabilitiesHandler(kpobb, DC_BINS, nullptr, kdwQueryNoCount, &dwResult),
              E_FAIL);
    EXPECT_EQ(apoProbe->CommonOdqAppResolutionDeviceCapabilitiesHandler(kpobb, DC_ENUMRESOLUTIONS, nullptr,
                                                                        kdwQueryNoCount, &dwResult),
              E_FAIL);
    EXPECT_EQ(dwResult, 77u);
  }
  // The device values answer 0 for a cache without bytes, E_FAIL without one.
  DWORD dwResult = 0;
  EXPECT_EQ(apoProbe->DevCapsDeviceCapabilitiesHandler(nullptr, DC_COPIES, 5, &dwResult), E_FAIL);
  EXPECT_EQ(apoProbe->DevCapsDeviceCapabilitiesHandler(&kbufEmpty, DC_COPIES, 5, &dwResult), 0);
  EXPECT_EQ(dwResult, 5u);
}

TEST_F(DeviceCapabilityAnswersTest, BinsPastTheirLimitAreAnsweredWithAWarning) {
  for (DWORD dwBins : {64u, 65u}) {
    SCOPED_TRACE(dwBins);
    recordedreports::ClearReports();
    auto apoProbe = Probe(false);
    const ByteBuffer kbufBins = QueryBins(dwBins, dwBins);
    DWORD dwResult = 0;
    apoProbe->CommonInputBinDeviceCapabilitiesHandler(&kbufBins, DC_BINS, nullptr, kdwQueryNoCount, &dwResult);
    EXPECT_EQ(dwResult, dwBins);
    EXPECT_EQ(recordedreports::CountReports(u"larger than MAX_Dvcf_INPUT_BINS(64)"), dwBins > 64 ? 1u : 0u);
  }
}

TEST_F(DeviceCapabilityAnswersTest, ResolutionListsAlwaysHoldTheDefault) {
  struct Case {
    const char* pszName;
    std::vector<QueryResolution> vList;
    bool f200;
    DWORD dwCallerCount;
    DWORD dwExpectedResult;
    std::vector<LONG> vExpectedDpi;
  };
  const Case kaCases[] = {
      {"the default replaces the first pair", {{1, 600}, {1, 1200}, {0, 300}}, false, 2, 2, {300, 1200}},
      {"room for all", {{1, 600}, {1, 1200}, {0, 300}}, false, kdwQueryNoCount, 3, {600, 1200, 300}},
      {"200 x 200 is never listed", {{0, 300}, {1, 600}, {2, 200}}, true, kdwQueryNoCount, 2, {300, 600}},
      {"a caller count of one", {{0, 300}, {1, 600}, {2, 200}}, true, 1, 1, {300}},
  };
  for (const Case& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszName);
    auto apoProbe = Probe(false);
    const ByteBuffer kbufResolutions = QueryResolutions(kroCase.vList, kroCase.f200);
    std::vector<LONG> vlOut(2 * (kroCase.vList.size() + 2), -1);
    DWORD dwResult = 0;
    apoProbe->CommonOdqAppResolutionDeviceCapabilitiesHandler(&kbufResolutions, DC_ENUMRESOLUTIONS, vlOut.data(),
                                                              kroCase.dwCallerCount, &dwResult);
    EXPECT_EQ(dwResult, kroCase.dwExpectedResult);
    for (size_t i = 0; i < kroCase.vExpectedDpi.size(); ++i) {
      EXPECT_EQ(vlOut[2 * i], kroCase.vExpectedDpi[i]) << "pair " << i;
      EXPECT_EQ(vlOut[2 * i + 1], kroCase.vExpectedDpi[i]) << "pair " << i;
    }
    EXPECT_EQ(vlOut[2 * kroCase.vExpectedDpi.size()], -1);
  }
}

TEST_F(DeviceCapabilityAnswersTest, NamesFillTheirSlotAtMostLessOneAndAreTerminated) {
  auto apoProbe = Probe(false);
  ByteBuffer oPapers = QueryPapers(2, 2);
  ByteBuffer oBins = QueryBins(2, 2);
  // Full fields without a terminator.
  QueryPutName(oPapers, kcbPaperHeader + kofsPaperRecName, std::u16string(kcchPaperName, u'x'));
  QueryPutName(oBins, kcbListHeader + kofsBinRecName, std::u16string(kcchBinName, u'y'));
  std::vector<WCHAR> vPaperNames(2 * kcchPaperName, u'#');
  std::vector<WCHAR> vBinNames(2 * kcchBinName, u'#');
  DWORD dwResult = 0;
  apoProbe->PaperDeviceCapabilitiesHandler(&oPapers, DC_PAPERNAMES, vPaperNames.data(), kdwQueryNoCount, &dwResult);
  apoProbe->CommonInputBinDeviceCapabilitiesHandler(&oBins, DC_BINNAMES, vBinNames.data(), kdwQueryNoCount, &dwResult);
  EXPECT_EQ(std::u16string(vPaperNames.data()), std::u16string(kcchPaperName - 1, u'x'));
  EXPECT_EQ(std::u16string(vPaperNames.data() + kcchPaperName), u"P1");
  EXPECT_EQ(std::u16string(vBinNames.data()), std::u16string(kcchBinName - 1, u'y'));
  EXPECT_EQ(std::u16string(vBinNames.data() + kcchBinName), u"Bin");

  // A packed list: each name, its NUL, the next right after.
  std::vector<WCHAR> vPacked(2 * kcchBinName + 1, u'#');
  apoProbe->CommonInputBinDeviceCapabilitiesHandler(&oBins, ODQ_DC_BINNAMES_MULTI_SZ, vPacked.data(), kdwQueryNoCount,
                                                    &dwResult);
  EXPECT_EQ(std::u16string(vPacked.data(), kcchBinName + 4),
            std::u16string(kcchBinName - 1, u'y') + std::u16string(1, 0) + u"Bin" + std::u16string(1, 0));
  EXPECT_EQ(vPacked[kcchBinName + 4], u'#');
}

TEST_F(DeviceCapabilityAnswersTest, DeviceValuesAnswerOnlyWhatTheirBitVouchesFor) {
  ByteBuffer oCaps(kcbDevCaps, 0);
  WriteDword(oCaps.getLpbyte(), kcbDevCaps, kofsDevCapsValidity,
             DEVCAPS_VALID_COLOR | DEVCAPS_VALID_COPIES | DEVCAPS_VALID_PRINTRATEUNIT | DEVCAPS_TRAY_MAPPING_STATUS);
  WriteDword(oCaps.getLpbyte(), kcbDevCaps, kofsDevCapsColor, 1);
  WriteDword(oCaps.getLpbyte(), kcbDevCaps, kofsDevCapsCopies, 9999);
  WriteDword(oCaps.getLpbyte(), kcbDevCaps, kofsDevCapsDuplex, 1);
  WriteDword(oCaps.getLpbyte(), kcbDevCaps, kofsDevCapsPrintRateUnit, 7702);
  struct Case {
    WORD wCapability;
    DWORD dwIncoming;
    DWORD dwExpected;
  };
  const Case kaCases[] = {
      {DC_COLORDEVICE, 0, 0},  {DC_COLORDEVICE, 1, 1},       {DC_COPIES, 1, 9999},
      {DC_DUPLEX, 42, 42},     {DC_PRINTRATEUNIT, 0, 3},     {ODQ_DC_BINS_MAPPING_STATUS, 9, 1},
      {ODQ_DC_COLORDEVICE, 0, 1}, {ODQ_DC_DEVICECOLLATE, 5, 5},
  };
  auto apoProbe = Probe(false);
  for (const Case& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.wCapability);
    DWORD dwResult = 0;
    EXPECT_EQ(apoProbe->DevCapsDeviceCapabilitiesHandler(&oCaps, kroCase.wCapability, kroCase.dwIncoming, &dwResult),
              0);
    EXPECT_EQ(dwResult, kroCase.dwExpected);
  }
}

TEST_F(DeviceCapabilityAnswersTest, AnEmptyMediaReadyListAnswersTheCallersCount) {
  auto apoProbe = Probe(false);
  ByteBuffer oReady(kcbListHeader, 0);
  std::vector<WCHAR> vOut(kcchListName, u'#');
  DWORD dwResult = 0;
  EXPECT_EQ(apoProbe->MediaReadyDeviceCapabilitiesHandler(&oReady, DC_MEDIAREADY, vOut.data(), 7, &dwResult), 0);
  EXPECT_EQ(dwResult, 7u);
  EXPECT_EQ(vOut[0], u'#');

  ByteBuffer oOne(kcbListHeader + kcbMediaReadyRecord, 0);
  WriteDword(oOne.getLpbyte(), oOne.getDword(), kofsListCount, 1);
  QueryPutName(oOne, kcbListHeader, std::u16string(60, u'a'));
  QueryPutName(oOne, kcbListHeader + kcchListName * 2, u"Plain");
  apoProbe->MediaReadyDeviceCapabilitiesHandler(&oOne, DC_MEDIAREADY, vOut.data(), kdwQueryNoCount, &dwResult);
  EXPECT_EQ(dwResult, 1u);
  EXPECT_EQ(std::u16string(vOut.data()), std::u16string(60, u'a') + u", P");
}


TEST_F(DeviceCapabilityAnswersTest, ReadersHandOutWhatTheMatchingQueryWouldWrite) {
  auto apoProbe = Probe(false);
  ByteBuffer oResolutions = QueryResolutions({{0, 300}, {1, 600}}, false);
  QueryPutName(oResolutions, kcbResolutionHeader + kofsResolutionRecName, std::u16string(kcchResolutionName, u'r'));
  oResolutions.getLpbyte()[kcbResolutionHeader + kcbResolutionRecord + kofsResolutionRecFlag] = 1;
  ASSERT_TRUE(apoProbe->SetCache(kszPaperCaps, &static_cast<const ByteBuffer&>(QueryPapers(3, 1000))));
  ASSERT_TRUE(apoProbe->SetCache(kszBinCaps, &static_cast<const ByteBuffer&>(QueryBins(2, 9))));
  ASSERT_TRUE(apoProbe->SetCache(kszResolutions, &oResolutions));

  std::vector<_tag_FormsInfoRec> vPapers;
  EXPECT_GE(apoProbe->GetPaperDatabaseCachedDeviceCapabilitiesVector(khQueryPrinter, vPapers), 0);
  ASSERT_EQ(vPapers.size(), 3u);
  EXPECT_EQ(vPapers[2].MsId, 3);
  EXPECT_EQ(vPapers[2].Size.cx, 2159);
  EXPECT_EQ(vPapers[2].eType, DataModelIds::PAGE_SIZE_TYPE_ODQ_STANDARD);
  EXPECT_EQ(std::u16string(vPapers[2].szFormName), u"P2");

  std::vector<_tag_BinEnumPair> vPairs;
  EXPECT_GE(apoProbe->GetInputBinEnumPairsCachedDeviceCapabilitiesVector(khQueryPrinter, vPairs), 0);
  ASSERT_EQ(vPairs.size(), 2u);
  EXPECT_EQ(vPairs[1].wBinId, 2);
  EXPECT_EQ(vPairs[1].eTrayValue, 7001u);

  std::vector<_tag_ResolutionRec> vResolutions;
  EXPECT_EQ(apoProbe->GetResolutionEnumsCachedDeviceCapabilitiesVector(khQueryPrinter, vResolutions), 0);
  ASSERT_EQ(vResolutions.size(), 2u);
  EXPECT_EQ(vResolutions[0].dwKind, 0u);
  EXPECT_EQ(vResolutions[0].lXResolution, 300);
  EXPECT_EQ(std::u16string(vResolutions[0].szName), std::u16string(kcchResolutionName - 1, u'r'));
  EXPECT_EQ(vResolutions[1].bPlatformResolution, 1);
}

TEST_F(DeviceCapabilityAnswersTest, ReadersTellANeverComputedCacheFromAnEmptyOne) {
  auto apoProbe = Probe(false);
  std::vector<_tag_FormsInfoRec> vPapers;
  std::vector<_tag_BinEnumPair> vPairs;
  std::vector<_tag_ResolutionRec> vResolutions;
  EXPECT_EQ(apoProbe->GetPaperDatabaseCachedDeviceCapabilitiesVector(khQueryPrinter, vPapers), E_FAIL);
  EXPECT_EQ(apoProbe->GetInputBinEnumPairsCachedDeviceCapabilitiesVector(khQueryPrinter, vPairs), E_FAIL);
  EXPECT_EQ(apoProbe->GetResolutionEnumsCachedDeviceCapabilitiesVector(khQueryPrinter, vResolutions), E_FAIL);
  EXPECT_TRUE(vPapers.empty() && vPairs.empty() && vResolutions.empty());

  // Stored but holding no records: a success with nothing in it.
  ASSERT_TRUE(apoProbe->SetCache(kszPaperCaps, &static_cast<const ByteBuffer&>(QueryPapers(0, 0))));
  ASSERT_TRUE(apoProbe->SetCache(kszBinCaps, &static_cast<const ByteBuffer&>(QueryBins(0, 0))));
  ASSERT_TRUE(apoProbe->SetCache(kszResolutions, &static_cast<const ByteBuffer&>(QueryResolutions({}, false))));
  EXPECT_GE(apoProbe->GetPaperDatabaseCachedDeviceCapabilitiesVector(khQueryPrinter, vPapers), 0);
  EXPECT_GE(apoProbe->GetInputBinEnumPairsCachedDeviceCapabilitiesVector(khQueryPrinter, vPairs), 0);
  EXPECT_GE(apoProbe->GetResolutionEnumsCachedDeviceCapabilitiesVector(khQueryPrinter, vResolutions), 0);
  EXPECT_TRUE(vPapers.empty() && vPairs.empty() && vResolutions.empty());
}


TEST_F(DeviceCapabilityAnswersTest, SimpleIndexesAreAnsweredEvenBeforeTheDriverIsReady) {
  struct Case {
    const char* pszName;
    WORD wCapability;
    bool fSpooler;
    bool fComplete;
    HRESULT hrExpected;
    DWORD dwExpected;
  };
  constexpr DWORD kdwOld = 1;
  const Case kaCases[] = {
      {"fields", DC_FIELDS, false, true, S_OK, kdwOld | 0x0201990Eu},
      {"fields, driver not ready", DC_FIELDS, false, false, S_OK, kdwOld | 0x0201990Eu},
      {"fields in the spooler, driver not ready", DC_FIELDS, true, false, S_OK, kdwOld | 0x0201990Eu},
      {"collate", DC_COLLATE, false, true, S_OK, 1},
      {"collate, driver not ready", DC_COLLATE, true, false, S_OK, 1},
      {"papers, driver not ready", DC_PAPERS, false, false, E_NOTIMPL, kdwOld},
      {"n-up", 33, false, true, E_NOTIMPL, kdwOld},
      {"orientation", 17, true, true, E_NOTIMPL, kdwOld},
      {"options", ODQ_DC_OPTIONS, false, true, E_NOTIMPL, kdwOld},
      {"forms database", ODQ_DC_FORMSDATABASE, false, true, E_NOTIMPL, kdwOld},
      {"staple never computed", DC_STAPLE, false, true, E_NOTIMPL, kdwOld},
      {"staple never computed, spooler", DC_STAPLE, true, true, E_FAIL, kdwOld},
      {"dependent files never computed, spooler", DC_FILEDEPENDENCIES, true, true, E_FAIL, kdwOld},
      {"papers never computed, spooler", DC_PAPERS, true, true, E_FAIL, kdwOld},
  };
  // A driver not yet fully installed leaves the binding incomplete.
  const HANDLE khUnready =
      devcapstest::AddDevcapsPrinter(u"Unready Printer", u"LPT2:", u"Model A", INSTALLSTATE_NONE);
  ASSERT_NE(khUnready, nullptr);
  for (const Case& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszName);
    devcapstest::ResetDouble();
    auto apoCaps = Probe(kroCase.fSpooler, 2, kroCase.fComplete ? m_hPrinter : khUnready);
    DWORD dwResult = 0;
    EXPECT_EQ(Query(*apoCaps, kroCase.wCapability, nullptr, kdwOld, dwResult), kroCase.hrExpected);
    EXPECT_EQ(dwResult, kroCase.dwExpected);
  }
}

TEST_F(DeviceCapabilityAnswersTest, StoredRecordsAnswerTheirIndexesAndStayLoaded) {
  auto apoCaps = Probe(false);
  ByteBuffer oFiles(kcbListHeader + 2 * kcbDependentFileRecord, 0);
  WriteDword(oFiles.getLpbyte(), oFiles.getDword(), kofsListCount, 2);
  QueryPutName(oFiles, kcbListHeader, u"a.dll");
  QueryPutName(oFiles, kcbListHeader + kcbDependentFileRecord, u"b.ini");
  ByteBuffer oStaple(kcbStaple, 0);
  WriteDword(oStaple.getLpbyte(), kcbStaple, kofsStapleCapability, 1);
  ASSERT_TRUE(apoCaps->SetCache(kszPaperCaps, &static_cast<const ByteBuffer&>(QueryPapers(40, 40))));
  ASSERT_TRUE(apoCaps->SetCache(kszBinCaps, &static_cast<const ByteBuffer&>(QueryBins(5, 5))));
  ASSERT_TRUE(apoCaps->SetCache(kszDependentFilesCaps, &oFiles));
  ASSERT_TRUE(apoCaps->SetCache(kszStaple, &oStaple));

  DWORD dwResult = 0;
  EXPECT_EQ(Query(*apoCaps, DC_PAPERS, nullptr, kdwQueryNoCount, dwResult), HRESULT(0x4DC01));
  EXPECT_EQ(dwResult, 40u);
  std::vector<WORD> vwBins(6, kwQuerySentinel);
  EXPECT_EQ(Query(*apoCaps, DC_BINS, vwBins.data(), 3, dwResult), HRESULT(0x4DC01));
  EXPECT_EQ(dwResult, 3u);
  EXPECT_EQ(vwBins, (std::vector<WORD>{1, 2, 3, kwQuerySentinel, kwQuerySentinel, kwQuerySentinel}));
  EXPECT_EQ(Query(*apoCaps, DC_FILEDEPENDENCIES, nullptr, 0, dwResult), S_OK);
  EXPECT_EQ(dwResult, 2u);
  std::vector<WCHAR> vFiles(2 * 64, u'#');
  EXPECT_EQ(Query(*apoCaps, DC_FILEDEPENDENCIES, vFiles.data(), 0, dwResult), S_OK);
  EXPECT_EQ(std::u16string(vFiles.data() + 64), u"b.ini");
  EXPECT_EQ(Query(*apoCaps, DC_STAPLE, nullptr, 0, dwResult), S_OK);
  EXPECT_EQ(dwResult, 1u);

  // Loaded once: a record replaced in the store afterwards is not reread.
  apoCaps->SetForceWrite(true);
  ASSERT_TRUE(apoCaps->SetCache(kszPaperCaps, &static_cast<const ByteBuffer&>(QueryPapers(2, 2))));
  EXPECT_EQ(Query(*apoCaps, DC_PAPERS, nullptr, kdwQueryNoCount, dwResult), HRESULT(0x4DC01));
  EXPECT_EQ(dwResult, 40u);
}

TEST_F(DeviceCapabilityAnswersTest, AQueryByHandleShowsAnInvalidHandleAndFails) {
  auto apoCaps = Probe(false);
  DWORD dwResult = 9;
  EXPECT_EQ(apoCaps->GetCachedDeviceCapabilities(nullptr, INVALID_HANDLE_VALUE, nullptr, DC_COLLATE, nullptr, nullptr,
                                                 nullptr, 9, &dwResult),
            E_FAIL);
  EXPECT_EQ(dwResult, 9u);
  EXPECT_GE(recordedreports::CountReports(u"Printer handle is invalid"), 1u);

  EXPECT_EQ(apoCaps->GetCachedDeviceCapabilities(nullptr, khQueryPrinter, nullptr, DC_COLLATE, nullptr, nullptr,
                                                 nullptr, 9, &dwResult),
            S_OK);
  EXPECT_EQ(dwResult, 1u);
}

}  // namespace
