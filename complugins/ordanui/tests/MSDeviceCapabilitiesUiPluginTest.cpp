// The UI plug-in's face of the device capabilities: its query form, the
// single values by handle, the multi-string lists, the bin numbers and the
// directory values it publishes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "DeviceCapabilitiesTestPrinters.h"
#include "DeviceCapabilityRecordValues.h"
#include "DeviceCapabilityRecords.h"
#include "MSDeviceCapabilities.h"
#include "PlatformProcess.h"
#include "Printer.h"
#include "RecordedReports.h"
#include "Registry.h"

namespace {

using namespace DevCapsRecords;
using devcapstest::QueryBins;
using devcapstest::QueryPapers;
using devcapstest::QueryPutName;

class UiDeviceCapabilitiesTest : public devcapstest::DevcapsPrinterTest {
 protected:
  HRESULT Query(MSDeviceCapabilities& roCaps, WORD wCapability, DWORD dwOld, DWORD& rdwResult,
                LPCWSTR pszDevice = u"Devcaps Printer", void* pOutput = nullptr) {
    return roCaps.DeviceCapabilitiesHandler(m_hPrinter, pszDevice, wCapability, pOutput, nullptr, nullptr, dwOld,
                                            &rdwResult);
  }
  // The names of a list of fixed slots.
  static std::vector<std::u16string> Slots(const ByteBuffer& kroBuffer, DWORD cchSlot) {
    std::vector<std::u16string> vNames;
    const auto* kpsz = reinterpret_cast<const char16_t*>(kroBuffer.data());
    const size_t kcch = kroBuffer.size() / 2;
    EXPECT_EQ(kcch % cchSlot, 0u);
    size_t cchAt = 0;
    for (size_t i = 0; i < kcch / cchSlot; ++i) {
      vNames.emplace_back(kpsz + cchAt);
      cchAt += vNames.back().size() + 1;
    }
    return vNames;
  }
  std::u16string DsDriverString(LPCWSTR pszValue, DWORD& rdwType) {
    BYTE abData[4096] = {};
    DWORD cbNeeded = 0;
    rdwType = 0;
    if (Printer::GetPrinterDataExMandatoryWrapper(m_hPrinter, u"DsDriver", pszValue, &rdwType, abData,
                                                  sizeof(abData), &cbNeeded) != 0) {
      return u"<missing>";
    }
    return std::u16string(reinterpret_cast<const char16_t*>(abData), cbNeeded / 2);
  }
};

TEST_F(UiDeviceCapabilitiesTest, AnswersWithoutCachedDataFollowTheCapability) {
  struct Case {
    const char* pszName;
    WORD wCapability;
    DWORD dwOld;
    HRESULT hrExpected;
    DWORD dwExpected;
  };
  const Case kaCases[] = {
      {"fields add the answered bits", DC_FIELDS, 0x3, S_OK, 0x0201990Fu},
      {"collate is always 1", DC_COLLATE, 0, S_OK, 1},
      {"staple keeps the core driver's value", DC_STAPLE, 7, S_OK, 7},
      {"media ready keeps the core driver's value", DC_MEDIAREADY, 9, S_OK, 9},
      {"media ready multi-string fails", ODQ_DC_MEDIAREADY_MULTI_SZ, 9, E_FAIL, 9},
      {"bins fail", DC_BINS, 4, E_FAIL, 4},
      {"papers fail", DC_PAPERS, 4, E_FAIL, 4},
      {"device values fail", DC_DUPLEX, 4, E_FAIL, 4},
      {"a capability of no cache fails", 17, 4, E_FAIL, 4},
  };
  for (const Case& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszName);
    auto apoCaps = Bound();
    DWORD dwResult = 0;
    EXPECT_EQ(Query(*apoCaps, kroCase.wCapability, kroCase.dwOld, dwResult), kroCase.hrExpected);
    EXPECT_EQ(dwResult, kroCase.dwExpected);
  }
}

TEST_F(UiDeviceCapabilitiesTest, StoredDataAnswersAndANullDeviceNameIsShown) {
  auto apoCaps = Bound();
  ByteBuffer oStaple(kcbStaple, 0);
  WriteDword(oStaple.getLpbyte(), kcbStaple, kofsListCount, 3);
  Store(*apoCaps, kszStaple, oStaple);
  Store(*apoCaps, kszBinCaps, QueryBins(2, 2));
  ByteBuffer oFiles(kcbListHeader + kcbDependentFileRecord, 0);
  WriteDword(oFiles.getLpbyte(), oFiles.getDword(), kofsListCount, 1);
  QueryPutName(oFiles, kcbListHeader, std::u16string(64, u'f'));
  Store(*apoCaps, kszDependentFilesCaps, oFiles);

  DWORD dwResult = 0;
  EXPECT_EQ(Query(*apoCaps, DC_STAPLE, 0, dwResult, nullptr), S_OK);
  EXPECT_EQ(dwResult, 3u);
  EXPECT_EQ(Query(*apoCaps, DC_BINS, 0xFFFFFFFFu, dwResult), HRESULT(0x4DC01));
  EXPECT_EQ(dwResult, 2u);
  // A name filling its whole slot comes back as its first 63 units.
  std::vector<WCHAR> vFile(64, u'#');
  EXPECT_EQ(Query(*apoCaps, DC_FILEDEPENDENCIES, 0, dwResult, u"Devcaps Printer", vFile.data()), S_OK);
  EXPECT_EQ(dwResult, 1u);
  EXPECT_EQ(std::u16string(vFile.data()), std::u16string(63, u'f'));
  EXPECT_GE(recordedreports::CountReports(u"DC_STAPLE, <NULL Device Name>"), 1u);
}

TEST_F(UiDeviceCapabilitiesTest, SingleValuesByHandleUseTheObjectsOwnPrinter) {
  auto apoCaps = Bound();
  DWORD dwResult = 5;
  EXPECT_EQ(apoCaps->GetCachedDeviceCapabilities(m_hPrinter, nullptr, DC_COLLATE, nullptr, nullptr, nullptr, 5,
                                                 &dwResult),
            S_OK);
  EXPECT_EQ(dwResult, 1u);
  EXPECT_EQ(apoCaps->GetCachedDeviceCapabilities(m_hPrinter, nullptr, DC_BINS, nullptr, nullptr, nullptr, 5,
                                                 &dwResult),
            E_FAIL);
  EXPECT_GE(recordedreports::CountReports(u"DC_BINS, Devcaps Printer"), 1u);
}

TEST_F(UiDeviceCapabilitiesTest, BinNumbersAreExactlyTheStoredBins) {
  struct Case {
    const char* pszName;
    DWORD dwRecords;
    DWORD dwStoredCount;
    size_t cBefore;
  };
  const Case kaCases[] = {
      {"three bins into an empty list", 3, 3, 0},
      {"three bins into a list of ten", 3, 3, 10},
      {"a header claiming more than the bytes hold", 3, 1000, 10},
      {"a header claiming fewer", 3, 2, 0},
  };
  for (const Case& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszName);
    recordedreports::ClearReports();
    auto apoCaps = Bound();
    apoCaps->SetForceWrite(true);
    Store(*apoCaps, kszBinCaps, QueryBins(kroCase.dwRecords, kroCase.dwStoredCount));
    std::vector<WORD> vBins(kroCase.cBefore, 0xBEEF);
    EXPECT_TRUE(SUCCEEDED(apoCaps->GetInputBinIdCachedDeviceCapabilitiesVector(m_hPrinter, vBins)));
    std::vector<WORD> vExpected;
    for (WORD w = 1; w <= std::min(kroCase.dwRecords, kroCase.dwStoredCount); ++w) vExpected.push_back(w);
    EXPECT_EQ(vBins, vExpected);
    EXPECT_EQ(recordedreports::CountReports(u"claims 1000 bins but holds 3"), kroCase.dwStoredCount == 1000 ? 1u : 0u);
  }
  // Without bin data the list stays as it was.
  auto apoCaps = Bound();
  apoCaps->DeleteCaches();
  std::vector<WORD> vBins{4, 5};
  EXPECT_EQ(apoCaps->GetInputBinIdCachedDeviceCapabilitiesVector(m_hPrinter, vBins), E_FAIL);
  EXPECT_EQ(vBins, (std::vector<WORD>{4, 5}));
}

TEST_F(UiDeviceCapabilitiesTest, ListsHoldOneSlotPerEntryWithNamesCutToTheSlot) {
  auto apoCaps = Bound();
  ByteBuffer oBins = QueryBins(2, 2);
  QueryPutName(oBins, kcbListHeader + kofsBinRecName, std::u16string(23, u'b'));
  Store(*apoCaps, kszBinCaps, oBins);
  Store(*apoCaps, kszPaperCaps, QueryPapers(3, 3));
  ByteBuffer oReady(kcbListHeader + 2 * kcbMediaReadyRecord, 0);
  WriteDword(oReady.getLpbyte(), oReady.getDword(), kofsListCount, 2);
  QueryPutName(oReady, kcbListHeader, u"Letter");
  QueryPutName(oReady, kcbListHeader + kcchListName * 2, u"Plain");
  QueryPutName(oReady, kcbListHeader + kcbMediaReadyRecord, u"A4");
  Store(*apoCaps, kszMediaReady, oReady);

  ByteBuffer oBuffer;
  EXPECT_TRUE(SUCCEEDED(apoCaps->GetInputBinNamesMultiSZCachedDeviceCapabilitiesByteBuffer(m_hPrinter, oBuffer)));
  EXPECT_EQ(oBuffer.size(), 2u * 25 * 2);
  EXPECT_EQ(Slots(oBuffer, 25), (std::vector<std::u16string>{std::u16string(23, u'b'), u"Bin"}));
  EXPECT_TRUE(SUCCEEDED(apoCaps->GetPaperNamesMultiSZCachedDeviceCapabilitiesByteBuffer(m_hPrinter, oBuffer)));
  EXPECT_EQ(oBuffer.size(), 3u * 65 * 2);
  EXPECT_EQ(Slots(oBuffer, 65), (std::vector<std::u16string>{u"P0", u"P1", u"P2"}));
  EXPECT_TRUE(SUCCEEDED(apoCaps->GetMediaReadyMultiSZCachedDeviceCapabilitiesByteBuffer(m_hPrinter, oBuffer)));
  EXPECT_EQ(Slots(oBuffer, 65), (std::vector<std::u16string>{u"Letter, Plain", u"A4"}));

  apoCaps->DeleteCaches();
  oBuffer.assign(8, 1);
  EXPECT_EQ(apoCaps->GetMediaReadyMultiSZCachedDeviceCapabilitiesByteBuffer(m_hPrinter, oBuffer), E_FAIL);
  EXPECT_TRUE(oBuffer.empty());
}

TEST_F(UiDeviceCapabilitiesTest, PublishingWritesTheDirectoryValues) {
  auto apoCaps = Bound();
  Store(*apoCaps, kszBinCaps, QueryBins(2, 2));
  ByteBuffer oReady(kcbListHeader + kcbMediaReadyRecord, 0);
  WriteDword(oReady.getLpbyte(), oReady.getDword(), kofsListCount, 1);
  QueryPutName(oReady, kcbListHeader, u"Letter");
  Store(*apoCaps, kszMediaReady, oReady);
  ByteBuffer oStaple(kcbStaple, 0);
  WriteDword(oStaple.getLpbyte(), kcbStaple, kofsListCount, 0x102);
  Store(*apoCaps, kszStaple, oStaple);

  apoCaps->PublishCapabilities();
  DWORD dwType = 0;
  EXPECT_EQ(DsDriverString(u"printBinNames", dwType), std::u16string(u"Bin\0Bin\0", 8) + std::u16string(42, u'\0'));
  EXPECT_EQ(dwType, DWORD(REG_MULTI_SZ));
  EXPECT_EQ(DsDriverString(u"printMediaReady", dwType).substr(0, 7), std::u16string(u"Letter\0", 7));
  BYTE abStaple[4] = {};
  DWORD cbNeeded = 0;
  ASSERT_EQ(Printer::GetPrinterDataExMandatoryWrapper(m_hPrinter, u"DsDriver", u"printStaplingSupported", &dwType,
                                                      abStaple, sizeof(abStaple), &cbNeeded),
            0u);
  EXPECT_EQ(cbNeeded, 1u);
  EXPECT_EQ(abStaple[0], 0x02);
  // No device values were cached: those are skipped.
  EXPECT_EQ(DsDriverString(u"printRate", dwType), u"<missing>");
  EXPECT_GE(recordedreports::CountReports(u"GetCachedDeviceCapabilities(DC_PRINTRATE) failed"), 1u);
}

}  // namespace
