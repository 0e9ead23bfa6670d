#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ByteBuffer.h"
#include "DeviceCapabilitiesTestDouble.h"
#include "DeviceCapabilityRecords.h"
#include "FreshPlatformRoot.h"
#include "MSDeviceCapabilities.h"
#include "MsCachedDeviceCapabilities.h"
#include "PlatformProcess.h"
#include "RecordedReports.h"

// The paper, resolution and bin-pair readers are still the test double's
// here (DeviceCapabilitiesTestDouble.h); the bin readers are the real ones.
namespace {

using namespace DevCapsRecords;
using devcapstest::PendingReaders;

const HANDLE khCachedCapsPrinter = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(0x7150));

class MsCachedDeviceCapabilitiesTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(m_oRoot.Enter("cachedcaps", u"cachedcaps-user", false));
    plat::SetProcessKind(plat::ProcessKind::Application);
    devcapstest::ResetDouble();
  }
  void TearDown() override { m_oRoot.Leave(); }
  void StoreBins(DWORD dwCount) {
    ByteBuffer oBins(kcbListHeader + kcbBinRecord * dwCount, 0);
    WriteDword(oBins.getLpbyte(), oBins.getDword(), kofsListCount, dwCount);
    for (DWORD i = 0; i < dwCount; ++i) {
      WriteWord(oBins.getLpbyte(), oBins.getDword(), kcbListHeader + i * kcbBinRecord, WORD(260 + i));
    }
    MSDeviceCapabilities oCaps;
    oCaps.Initialize(khCachedCapsPrinter, 2, false);
    ASSERT_TRUE(oCaps.SetCache(kszBinCaps, &oBins));
  }

  ordantest::FreshPlatformRoot m_oRoot;
};

TEST_F(MsCachedDeviceCapabilitiesTest, NeverComputedCachesGiveEmptyVectorsWithoutACheck) {
  MsCachedDeviceCapabilities oCached;
  EXPECT_TRUE(oCached.GetCachedPaperInfo(khCachedCapsPrinter).empty());
  EXPECT_TRUE(oCached.GetCachedResolutionInfo(khCachedCapsPrinter).empty());
  EXPECT_TRUE(oCached.GetCachedBinNames(khCachedCapsPrinter).empty());
  EXPECT_TRUE(oCached.GetCachedBinData(khCachedCapsPrinter).empty());
  EXPECT_TRUE(oCached.GetCachedBinEnumPairs(khCachedCapsPrinter).empty());
  EXPECT_EQ(recordedreports::CountReports(u"size() > 0"), 0u);
}

TEST_F(MsCachedDeviceCapabilitiesTest, AnEmptyCacheIsReportedUnderItsOwnCheck) {
  StoreBins(0);
  PendingReaders().hrPaper = S_OK;
  PendingReaders().hrResolutions = S_OK;
  PendingReaders().hrBinPairs = S_OK;
  MsCachedDeviceCapabilities oCached;
  const struct {
    const char* pszCase;
    bool (*pfnRead)(MsCachedDeviceCapabilities&);
    const char16_t* pszCondition;
    const char16_t* pszMessage;  // null: the check carries none
  } kaCases[] = {
      {"paper", [](MsCachedDeviceCapabilities& ro) { return ro.GetCachedPaperInfo(khCachedCapsPrinter).empty(); },
       u"vFormsInfoRec.size() > 0", u"contained no data for ODQ_DC_PAPER_DATABASE."},
      {"resolutions", [](MsCachedDeviceCapabilities& ro) { return ro.GetCachedResolutionInfo(khCachedCapsPrinter).empty(); },
       u"vResolutionData.size() > 0", u"contained no data for ODQ_DC_ENUMRESOLUTIONS."},
      {"bin names", [](MsCachedDeviceCapabilities& ro) { return ro.GetCachedBinNames(khCachedCapsPrinter).empty(); },
       u"vData.size() > 0", u"contained no data for DC_BINNAMES."},
      {"bin pairs", [](MsCachedDeviceCapabilities& ro) { return ro.GetCachedBinEnumPairs(khCachedCapsPrinter).empty(); },
       u"vData.size() > 0", u"contained no data for BinEnumPairs."},
      {"bin data", [](MsCachedDeviceCapabilities& ro) { return ro.GetCachedBinData(khCachedCapsPrinter).empty(); },
       u"vData.size() > 0", nullptr},
  };
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    const size_t nBefore = recordedreports::CountReports(kroCase.pszCondition);
    EXPECT_TRUE(kroCase.pfnRead(oCached));
    EXPECT_EQ(recordedreports::CountReports(kroCase.pszCondition), nBefore + 1);
    if (kroCase.pszMessage != nullptr) {
      EXPECT_EQ(recordedreports::CountReports(kroCase.pszMessage), 1u);
    }
  }
}

TEST_F(MsCachedDeviceCapabilitiesTest, StoredRecordsComeBackWhateverTheReadersAnswer) {
  StoreBins(3);
  MsCachedDeviceCapabilities oCached;
  const std::vector<_tag_InputBinRec> kvBins = oCached.GetCachedBinData(khCachedCapsPrinter);
  ASSERT_EQ(kvBins.size(), 3u);
  EXPECT_EQ(kvBins[2].wBinId, 262);
  EXPECT_EQ(oCached.GetCachedBinNames(khCachedCapsPrinter).size(), 3u);
  // Another failure than a missing cache: the vector as the reader left it.
  PendingReaders().hrPaper = E_NOTIMPL;
  PendingReaders().vPaper.resize(2);
  EXPECT_EQ(oCached.GetCachedPaperInfo(khCachedCapsPrinter).size(), 2u);
  EXPECT_EQ(recordedreports::CountReports(u"size() > 0"), 0u);
}

TEST_F(MsCachedDeviceCapabilitiesTest, OneObjectServesSeveralPrintersInTurn) {
  StoreBins(2);
  auto apoCaps = std::make_unique<MSDeviceCapabilities>();
  MSDeviceCapabilities* pCaps = apoCaps.get();
  MsCachedDeviceCapabilities oCached(std::move(apoCaps), nullptr);
  EXPECT_EQ(oCached.GetDeviceCapabilities(), pCaps);
  EXPECT_EQ(oCached.GetCachedBinData(khCachedCapsPrinter).size(), 2u);
  EXPECT_TRUE(oCached.GetCachedBinData(INVALID_HANDLE_VALUE).empty());
  EXPECT_EQ(oCached.GetCachedBinData(khCachedCapsPrinter).size(), 2u);
}

}  // namespace
