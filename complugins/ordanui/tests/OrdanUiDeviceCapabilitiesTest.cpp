// Device-capability queries of the UI plug-in object before installation
// and for the plug-in's own indexes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CXString.h"
#include "CommonConfigurationDataManager.h"
#include "FreshPlatformRoot.h"
#include "LowRightsStorage.h"
#include "OrdanUI.h"
#include "OrdanUiClassFactory.h"
#include "OrdanUtilities.h"
#include "PlatformTime.h"
#include "PrintDriver.h"
#include "RecordedReports.h"
#include "Registry.h"
#include "Spooler.h"
#include "TestPrinter.h"

namespace {

class OrdanUiDeviceCapabilitiesTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(m_oRoot.Enter("oui-devcaps", u"capabilities", true));
    m_hPrinter = ordantest::AddTestPrinter(u"DevCaps printer");
    ASSERT_NE(m_hPrinter, nullptr);
    SetInstallState(u"Phase1Started");
    m_poUi = new OrdanUI();
    GetOrdanUiTracker().StartTrackingThisObject(m_poUi);
  }
  void TearDown() override {
    EXPECT_EQ(m_poUi->Release(), 0u);
    ClosePrinter(m_hPrinter);
    m_oRoot.Leave();
  }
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
  HRESULT Query(WORD wCapability, void* pOutput, DWORD dwOld, DWORD& rdwResult) {
    return m_poUi->DeviceCapabilities(nullptr, m_hPrinter, nullptr, wCapability, pOutput, nullptr, nullptr, dwOld,
                                      &rdwResult);
  }

  ordantest::FreshPlatformRoot m_oRoot;
  HANDLE m_hPrinter = nullptr;
  OrdanUI* m_poUi = nullptr;
};

TEST_F(OrdanUiDeviceCapabilitiesTest, CountQueriesInPhaseOneGetUpperBoundsAndDataQueriesAreLeftToTheCoreDriver) {
  struct Case {
    WORD wCapability;
    HRESULT hrCount;
    DWORD dwCount;
  };
  const Case kaCases[] = {
      {2, S_OK, 374},    {3, S_OK, 374},    {16, S_OK, 374},  {6, S_OK, 64},  {12, S_OK, 64}, {29, S_OK, 64},
      {34, S_OK, 64},    {35, S_OK, 64},    {7, E_NOTIMPL, 9}, {18, E_NOTIMPL, 9}, {0xFFF5, E_NOTIMPL, 9},
  };
  for (const Case& krCase : kaCases) {
    SCOPED_TRACE(krCase.wCapability);
    DWORD dwResult = 0;
    EXPECT_EQ(Query(krCase.wCapability, nullptr, 9, dwResult), krCase.hrCount);
    EXPECT_EQ(dwResult, krCase.dwCount);
    WCHAR aBuffer[64 * 64] = {};
    EXPECT_EQ(Query(krCase.wCapability, aBuffer, 9, dwResult), E_NOTIMPL);
  }
  EXPECT_EQ(m_poUi->m_mapDeviceCapabilitiesCounts.at(2), 374u);
  EXPECT_EQ(m_poUi->m_mapDeviceCapabilitiesCounts.count(7), 0u);
  EXPECT_EQ(m_poUi->m_oWorkflowWrapper.m_iLockCount.load(), 0) << "the lock went with the call";
}

TEST_F(OrdanUiDeviceCapabilitiesTest, ADataQueryWithOldValueAllOnesGetsTheRecordedCount) {
  DWORD dwResult = 0;
  ASSERT_EQ(Query(2, nullptr, 0, dwResult), S_OK);
  EXPECT_EQ(m_poUi->GetOldValueForCapabilitiesHandler(2, true, 0xFFFFFFFF), 374u);
  EXPECT_EQ(m_poUi->GetOldValueForCapabilitiesHandler(6, true, 0xFFFFFFFF), 0xFFFFFFFFu) << "nothing recorded";
  EXPECT_EQ(m_poUi->GetOldValueForCapabilitiesHandler(2, false, 0xFFFFFFFF), 0xFFFFFFFFu) << "a count query";
  EXPECT_EQ(m_poUi->GetOldValueForCapabilitiesHandler(2, true, 17), 17u);
}

TEST_F(OrdanUiDeviceCapabilitiesTest, ThePrivateIndexesAnswerAlsoBeforeInstallation) {
  DWORD dwResult = 0;
  EXPECT_EQ(Query(0xFFEE, nullptr, 0, dwResult), S_OK);
  EXPECT_EQ(dwResult, 16u) << "ODQ_DC_IMAGEABLE_AREA without a buffer";
  EXPECT_EQ(Query(0xFFEC, nullptr, 0, dwResult), S_OK);
  EXPECT_EQ(dwResult, 2u) << "ODQ_DC_PRIVATE_LEVEL";
  ASSERT_EQ(Query(0xFFEB, nullptr, 0, dwResult), S_OK);
  const DWORD kdwChars = dwResult;
  ASSERT_GE(kdwChars, 1u);
  std::vector<WCHAR> vPath(kdwChars + 1, WCHAR(0x7777));
  ASSERT_EQ(Query(0xFFEB, vPath.data(), kdwChars, dwResult), S_OK);
  EXPECT_EQ(vPath[kdwChars - 1], WCHAR(0)) << "the path ends in its terminating zero";
  EXPECT_EQ(vPath[kdwChars], WCHAR(0x7777)) << "nothing past it";
  EXPECT_EQ(m_poUi->m_mapDeviceCapabilitiesCounts.at(0xFFEE), 16u);
}

TEST_F(OrdanUiDeviceCapabilitiesTest, AShortDevmodeIsNotModified) {
  std::vector<BYTE> vDevmode(sizeof(DEVMODEW), 0x41);
  auto* pDm = reinterpret_cast<DEVMODEW*>(vDevmode.data());
  pDm->dmSize = 219;
  const std::vector<BYTE> kvBefore = vDevmode;
  DWORD dwResult = 0;
  EXPECT_EQ(m_poUi->DeviceCapabilities(nullptr, m_hPrinter, nullptr, 0xFFEC, nullptr, pDm, nullptr, 0, &dwResult),
            S_OK);
  EXPECT_EQ(vDevmode, kvBefore);
}

TEST_F(OrdanUiDeviceCapabilitiesTest, ARebuildDuringAPhaseOneElsewhereWaits31SecondsAndReportsOnce) {
  // DC_FIELDS goes to the caches also before installation; a changed custom
  // media source (the printer's private configuration flag) forces the
  // rebuild, which waits on the phase 1.
  plat::FakeClock oClock;
  plat::ScopedClockForTesting oClockScope(oClock);
  oClock.SetWaitsPassAtOnce(true);
  const CXString kcsName(u"DevCaps printer");
  {
    LowRightsStorage oStorage(kcsName.GetLpcwstr(),
                              OrdanUtilities::ConvertPrinterNameToFilenameCompatible(kcsName, m_hPrinter).GetLpcwstr(),
                              u"PrivateConfiguration", nullptr, Hkey_None);
    ASSERT_TRUE(oStorage.SetBooleanValue(u"PrivateConfiguration", u"CustomMediaTypeSourceChanged", true));
  }
  ASSERT_TRUE(CommonConfigurationDataManager().GetCustomMediaTypeSourceAvailableFlag(kcsName));
  // The phase runs in a live process (this one), which holds its mark.
  PrintDriver::SetInstallationState(m_hPrinter, INSTALLSTATE_PHASE1_STARTED);
  recordedreports::ClearReports();
  DWORD dwResult = 0;
  Query(1, nullptr, 9, dwResult);
  EXPECT_EQ(oClock.GetPassedWaits(), std::vector<DWORD>(31, 1000));
  EXPECT_EQ(recordedreports::CountReports(u"iCount <= 30"), 1u);
  EXPECT_EQ(recordedreports::CountReports(u"OrdanUI::SetupForDeviceCapabilitiesCollection: While waiting for "
                                          u"installation to complete, 30 seconds elapsed and the installation "
                                          u"flag was not set. There was a failure during an event."),
            1u);

  // Once installed the rebuild does not wait.
  SetInstallState(u"yes");
  oClock.ClearPassedWaits();
  Query(1, nullptr, 9, dwResult);
  EXPECT_TRUE(oClock.GetPassedWaits().empty());
}

}  // namespace
