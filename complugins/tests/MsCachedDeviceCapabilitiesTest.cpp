/*
 * Stores printer capability records through MSDeviceCapabilities and reads them back through
 * MsCachedDeviceCapabilities, checking the vectors returned and the checks reported on the way.
 * The fixture's Store helpers write bins, papers or resolutions for the fixture's printer handle,
 * and a test must call them before it reads. The tests tell three states of a record apart: never
 * stored, stored with no entries, and stored with entries. A "size() > 0" report is expected in
 * the second state alone, so the report counts matter as much as the vector sizes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ByteBuffer.h"
#include "DeviceCapabilitiesTestDouble.h"
#include "DeviceCapabilitiesTestPrinters.h"
#include "DeviceCapabilityRecordValues.h"
#include "DeviceCapabilityRecords.h"
#include "MSDeviceCapabilities.h"
#include "MsCachedDeviceCapabilities.h"
#include "PlatformProcess.h"
#include "RecordedReports.h"

// The readers are the real ones; the tests store the records they read.
namespace {

using namespace DevCapsRecords;

class MsCachedDeviceCapabilitiesTest : public devcapstest::DevcapsPrinterTest {
 protected:
  // The writer is a local that is gone before the test reads, so a reader finds the record through
  // what SetCache left behind for the printer. A failed ASSERT leaves this helper, not the calling
  // test, which runs on with the failure recorded.
  void StoreRecord(LPCWSTR pszName, const ByteBuffer& kroRecord) {
    MSDeviceCapabilities oCaps;
    oCaps.Initialize(m_hPrinter, 2, false);
    ASSERT_TRUE(oCaps.SetCache(pszName, &kroRecord));
  }
  void StoreBins(DWORD dwCount) { StoreRecord(kszBinCaps, devcapstest::QueryBins(dwCount, dwCount)); }
  void StorePapers(DWORD dwCount) { StoreRecord(kszPaperCaps, devcapstest::QueryPapers(dwCount, dwCount)); }
  // Resolutions of 300, 600, .. dpi.
  void StoreResolutions(DWORD dwCount) {
    // StoreResolutions(2) yields {0, 300} and {0, 600}. A count of 0 still stores a record, one
    // without entries, which differs from storing nothing.
    std::vector<devcapstest::QueryResolution> v;
    for (DWORD i = 0; i < dwCount; ++i) v.push_back({0, LONG(300 * (i + 1))});
    StoreRecord(kszResolutions, devcapstest::QueryResolutions(v, false));
  }
};

TEST_F(MsCachedDeviceCapabilitiesTest, NeverComputedCachesGiveEmptyVectorsWithoutACheck) {
  MsCachedDeviceCapabilities oCached;
  EXPECT_TRUE(oCached.GetCachedPaperInfo(m_hPrinter).empty());
  EXPECT_TRUE(oCached.GetCachedResolutionInfo(m_hPrinter).empty());
  EXPECT_TRUE(oCached.GetCachedBinNames(m_hPrinter).empty());
  EXPECT_TRUE(oCached.GetCachedBinData(m_hPrinter).empty());
  EXPECT_TRUE(oCached.GetCachedBinEnumPairs(m_hPrinter).empty());
  // This text is the common tail of the conditions listed in the next test, so one count covers
  // the five reads above. Without it an unstored cache would look the same as an empty one.
  EXPECT_EQ(recordedreports::CountReports(u"size() > 0"), 0u);
}

TEST_F(MsCachedDeviceCapabilitiesTest, AnEmptyCacheIsReportedUnderItsOwnCheck) {
  StoreBins(0);
  StorePapers(0);
  StoreResolutions(0);
  MsCachedDeviceCapabilities oCached;
  // Lambdas without captures convert to plain function pointers, which lets readers with different
  // return types share one table by reducing their result to empty().
  const struct {
    const char* pszCase;
    bool (*pfnRead)(MsCachedDeviceCapabilities&, HANDLE);
    const char16_t* pszCondition;
    const char16_t* pszMessage;  // null: the check carries none
    const char16_t* pszContext;
  } kaCases[] = {
      {"paper", [](MsCachedDeviceCapabilities& ro, HANDLE h) { return ro.GetCachedPaperInfo(h).empty(); },
       u"vFormsInfoRec.size() > 0", u"contained no data for ODQ_DC_PAPER_DATABASE.",
       u"MsCachedDeviceCapabilities::GetCachedPaperInfo"},
      {"resolutions", [](MsCachedDeviceCapabilities& ro, HANDLE h) { return ro.GetCachedResolutionInfo(h).empty(); },
       u"vResolutionData.size() > 0", u"contained no data for ODQ_DC_ENUMRESOLUTIONS.",
       u"MsCachedDeviceCapabilities::GetCachedResolutionInfo"},
      {"bin names", [](MsCachedDeviceCapabilities& ro, HANDLE h) { return ro.GetCachedBinNames(h).empty(); },
       u"vData.size() > 0", u"contained no data for DC_BINNAMES.", u"MsCachedDeviceCapabilities::GetCachedBinNames"},
      {"bin pairs", [](MsCachedDeviceCapabilities& ro, HANDLE h) { return ro.GetCachedBinEnumPairs(h).empty(); },
       u"vData.size() > 0", u"contained no data for BinEnumPairs.",
       u"MsCachedDeviceCapabilities::GetCachedBinEnumPairs"},
      {"bin data", [](MsCachedDeviceCapabilities& ro, HANDLE h) { return ro.GetCachedBinData(h).empty(); },
       u"vData.size() > 0", nullptr, u"MsCachedDeviceCapabilities::GetCachedBinData"},
  };
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    // Three of the bin cases share the condition "vData.size() > 0", so its count grows from row
    // to row; comparing with the count just before the read isolates this row's report.
    const size_t nBefore = recordedreports::CountReports(kroCase.pszCondition);
    const size_t nContextBefore = recordedreports::CountReports(kroCase.pszContext);
    EXPECT_TRUE(kroCase.pfnRead(oCached, m_hPrinter));
    EXPECT_EQ(recordedreports::CountReports(kroCase.pszCondition), nBefore + 1);
    // Reported under the operation, not under a shared helper.
    EXPECT_GT(recordedreports::CountReports(kroCase.pszContext), nContextBefore);
    if (kroCase.pszMessage != nullptr) {
      // An absolute count works here because no two rows share a message.
      EXPECT_EQ(recordedreports::CountReports(kroCase.pszMessage), 1u);
    }
  }
}

TEST_F(MsCachedDeviceCapabilitiesTest, StoredRecordsComeBackWhateverTheReadersAnswer) {
  StoreBins(3);
  StorePapers(2);
  StoreResolutions(2);
  MsCachedDeviceCapabilities oCached;
  const std::vector<_tag_InputBinRec> kvBins = oCached.GetCachedBinData(m_hPrinter);
  ASSERT_EQ(kvBins.size(), 3u);
  // Bin ids count from 1, so the entry at index 2 carries id 3.
  EXPECT_EQ(kvBins[2].wBinId, 3);
  EXPECT_EQ(oCached.GetCachedBinNames(m_hPrinter).size(), 3u);
  const std::vector<_tag_BinEnumPair> kvPairs = oCached.GetCachedBinEnumPairs(m_hPrinter);
  ASSERT_EQ(kvPairs.size(), 3u);
  EXPECT_EQ(kvPairs[1].wBinId, 2);
  EXPECT_EQ(kvPairs[1].eTrayValue, 7001u);
  const std::vector<_tag_FormsInfoRec> kvPapers = oCached.GetCachedPaperInfo(m_hPrinter);
  ASSERT_EQ(kvPapers.size(), 2u);
  EXPECT_EQ(kvPapers[1].MsId, 2);
  EXPECT_EQ(kvPapers[1].Size.cx, 2159);
  const std::vector<_tag_ResolutionRec> kvResolutions = oCached.GetCachedResolutionInfo(m_hPrinter);
  ASSERT_EQ(kvResolutions.size(), 2u);
  EXPECT_EQ(kvResolutions[1].lXResolution, 600);
  // A reader that fails on stored records: the vector as it left it (here
  // empty), and no check for an empty cache.
  EXPECT_TRUE(oCached.GetCachedPaperInfo(INVALID_HANDLE_VALUE).empty());
  EXPECT_TRUE(oCached.GetCachedResolutionInfo(INVALID_HANDLE_VALUE).empty());
  EXPECT_TRUE(oCached.GetCachedBinEnumPairs(INVALID_HANDLE_VALUE).empty());
  // Covers the successful reads as well as the three failing ones: neither kind may be taken for
  // an empty cache.
  EXPECT_EQ(recordedreports::CountReports(u"size() > 0"), 0u);
}

TEST_F(MsCachedDeviceCapabilitiesTest, OneObjectServesSeveralPrintersInTurn) {
  StoreBins(2);
  auto apoCaps = std::make_unique<MSDeviceCapabilities>();
  // Taken before the move, since apoCaps is null afterwards; the pointer then proves that the
  // object uses the capabilities it was handed.
  MSDeviceCapabilities* pCaps = apoCaps.get();
  MsCachedDeviceCapabilities oCached(std::move(apoCaps), nullptr);
  EXPECT_EQ(oCached.GetDeviceCapabilities(), pCaps);
  EXPECT_EQ(oCached.GetCachedBinData(m_hPrinter).size(), 2u);
  // A failing handle between two good reads shows that neither result sticks: the bins of the
  // first read don't leak into this one, and the last read gives 2 again, not 0 or 4.
  EXPECT_TRUE(oCached.GetCachedBinData(INVALID_HANDLE_VALUE).empty());
  EXPECT_EQ(oCached.GetCachedBinData(m_hPrinter).size(), 2u);
}

}  // namespace
