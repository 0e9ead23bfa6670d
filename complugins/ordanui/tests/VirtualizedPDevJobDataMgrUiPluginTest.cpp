// The UI plug-in's job-data manager: the route taken from the printer's
// PDL, 32-bit reads and string stores on either route.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "CXString.h"
#include "CapabilityWordPrinter.h"
#include "FreshPlatformRoot.h"
#include "Gdi.h"
#include "JobDataEscape.h"
#include "RecordedReports.h"
#include "VirtualizedPDevJobDataMgr.h"

namespace {

using recordedreports::CountReports;

constexpr char16_t kszJobDataSizeMismatch[] = u"GetPDevItemViaVirtualizedPDev(): Value size mismatch-should be a LONG.";

class JobDataUiPluginTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(m_oRoot.Enter("jobdata-ui", u"tester", true));
    m_hdc = CreateDCW(u"WINSPOOL", u"Job data printer", nullptr, nullptr);
    ASSERT_NE(nullptr, m_hdc);
    // The rendering side holds item 40 with 1234, answers 0 for item 99 and
    // that it holds no item 98.
    ASSERT_TRUE(plat::SetPrinterEscapeHandler(m_hdc, [this](int iEscape, int cjIn, const char* pIn, int cjOut,
                                                            char* pOut) {
      vEscapes.push_back({iEscape, std::string(pIn, size_t(cjIn))});
      if (iEscape != int(ODQ_ESC_RETRIEVE_DATA)) return 1;
      DWORD dwItem = 0;
      std::memcpy(&dwItem, pIn, 4);
      if (dwItem == 99) return 0;
      if (dwItem == 98) return int(E_FAIL);
      std::memset(pOut, 0, size_t(cjOut));
      if (dwItem == 40) {
        const LONG kl = 1234;
        std::memcpy(pOut, &kl, 4);
      }
      return 1;
    }));
  }
  void TearDown() override {
    DeleteDC(m_hdc);
    for (const auto& kr : m_vPrinters) ClosePrinter(kr.second);
    m_oRoot.Leave();
  }
  // One printer per capability word and test.
  HANDLE Printer(ULONGLONG ullCaps) {
    for (const auto& kr : m_vPrinters)
      if (kr.first == ullCaps) return kr.second;
    HANDLE h = msdevmodetest::AddPrinterWithCapabilities(ullCaps);
    EXPECT_NE(h, nullptr);
    m_vPrinters.emplace_back(ullCaps, h);
    return h;
  }
  struct Escape {
    int iEscape;
    std::string strInput;
  };
  std::vector<Escape> vEscapes;
  ordantest::FreshPlatformRoot m_oRoot;
  HDC m_hdc = nullptr;
  std::vector<std::pair<ULONGLONG, HANDLE>> m_vPrinters;
};

TEST_F(JobDataUiPluginTest, PostScriptKeepsTheEscapeRoute) {
  VirtualizedPDevJobDataMgr oMgr(m_hdc, Printer(msdevmodetest::kPsColor));
  EXPECT_TRUE(oMgr.IsUsingEscape());
  const struct {
    DWORD dwItem;
    bool fResult;
    LONG lValue;
  } kaCases[] = {{40, true, 1234}, {41, true, 0}, {98, true, 0}, {99, false, 0}};
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.dwItem);
    LONG lValue = -1;
    EXPECT_EQ(oMgr.GetPDevItemViaVirtualizedPDev(kroCase.dwItem, lValue), kroCase.fResult);
    EXPECT_EQ(lValue, kroCase.lValue);
  }
  vEscapes.clear();
  oMgr.StorePDevItemViaVirtualizedPDev(DWORD(51), CXString(u"ab"));
  ASSERT_EQ(vEscapes.size(), 1u);
  EXPECT_EQ(vEscapes[0].iEscape, int(ODQ_ESC_PERSIST_DATA));
  EXPECT_EQ(vEscapes[0].strInput, std::string("\x33\0\0\0\x06\0\0\0a\0b\0\0\0\0\0\0", 17));
}

TEST_F(JobDataUiPluginTest, XpsAndPdfUseTheBagWithStringsOfTwiceTheirLengthAndTwo) {
  for (ULONGLONG ullCaps : {msdevmodetest::kXpsPsUiColor, ULONGLONG(DRVCAP_BASE_UNIDRV | DRVCAP_PDL_PDF | DRVCAP_COLOR)}) {
    SCOPED_TRACE(ullCaps);
    for (HANDLE hKey : {static_cast<HANDLE>(m_hdc), INVALID_HANDLE_VALUE}) {
      const HANDLE khPrinter = Printer(ullCaps);
      VirtualizedPDevJobDataMgr oMgr(hKey, khPrinter);
      EXPECT_FALSE(oMgr.IsUsingEscape());
      vEscapes.clear();
      oMgr.StorePDevItemViaVirtualizedPDev(DWORD(52), CXString(u"longer"));
      const VirtualPDevPropertyBagEntry* kpEntry = oMgr.GetVirtualPDevPropertyBagEntry(52);
      ASSERT_NE(kpEntry, nullptr);
      EXPECT_EQ(kpEntry->vbValue.size(), 14u);
      oMgr.StorePDevItemViaVirtualizedPDev(DWORD(52), CXString(u"ab"));
      EXPECT_EQ(kpEntry->vbValue, (VirtualPDevItemValue{'a', 0, 'b', 0, 0, 0}));
      oMgr.StorePDevItemViaVirtualizedPDev(DWORD(52), CXString(u"abcd"));
      EXPECT_EQ(kpEntry->vbValue.size(), 10u);
      EXPECT_TRUE(vEscapes.empty());
      // The printer handle's bag when the device context is INVALID_HANDLE_VALUE.
      VirtualizedPDevJobDataMgr oOther(hKey == INVALID_HANDLE_VALUE ? static_cast<HANDLE>(m_hdc) : INVALID_HANDLE_VALUE,
                                       khPrinter);
      EXPECT_EQ(oOther.GetVirtualPDevPropertyBagEntry(52), nullptr);

      recordedreports::ClearReports();
      LONG lValue = -1;
      EXPECT_TRUE(oMgr.GetPDevItemViaVirtualizedPDev(52, lValue));
      EXPECT_EQ(lValue, 0);
      EXPECT_EQ(CountReports(kszJobDataSizeMismatch), 1u);
      oMgr.StorePDevItemViaVirtualizedPDev(LONG(53), LONG(77));
      EXPECT_TRUE(oMgr.GetPDevItemViaVirtualizedPDev(53, lValue));
      EXPECT_EQ(lValue, 77);
      EXPECT_TRUE(oMgr.GetPDevItemViaVirtualizedPDev(54, lValue));
      EXPECT_EQ(lValue, 0);
      EXPECT_EQ(CountReports(kszJobDataSizeMismatch), 1u);
      oOther.ReleaseVirtualPDevPropertyBag();
      oMgr.ReleaseVirtualPDevPropertyBag();
    }
  }
}

TEST_F(JobDataUiPluginTest, ANullDeviceContextTakesTheEscapeRoute) {
  VirtualizedPDevJobDataMgr oMgr(nullptr, Printer(msdevmodetest::kXpsPsUiColor));
  EXPECT_TRUE(oMgr.IsUsingEscape());
  LONG lValue = -1;
  EXPECT_FALSE(oMgr.GetPDevItemViaVirtualizedPDev(40, lValue));
  EXPECT_EQ(lValue, 0);
}

}  // namespace
