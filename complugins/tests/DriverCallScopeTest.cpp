#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapabilityWordPrinter.h"
#include "DriverCallScope.h"
#include "FreshPlatformRoot.h"
#include "PrintDriver.h"
#include "Spooler.h"

namespace {

constexpr ULONGLONG kPdlAndBase = DRVCAP_PDL_MASK | DRVCAP_BASE_DRIVER_MASK;

class DriverCallScopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("drivercallscope", u"Administrator", true));
    PrintDriver::m_CapabilityCaches.ClearCache();
    m_hPs = msdevmodetest::AddPrinterWithCapabilities(msdevmodetest::kPsColor);
    m_hPcl = msdevmodetest::AddPrinterWithCapabilities(msdevmodetest::kPclXlColor);
    ASSERT_NE(m_hPs, nullptr);
    ASSERT_NE(m_hPcl, nullptr);
    // Each driver's word is learned (and kept by driver name) before the switch.
    ASSERT_EQ(PrintDriver().GetCapabilities(m_hPs) & kPdlAndBase, msdevmodetest::kPsColor & kPdlAndBase);
    ASSERT_EQ(PrintDriver().GetCapabilities(m_hPcl) & kPdlAndBase, msdevmodetest::kPclXlColor & kPdlAndBase);
  }
  void TearDown() override {
    if (m_hPs != nullptr) ClosePrinter(m_hPs);
    if (m_hPcl != nullptr) ClosePrinter(m_hPcl);
    PrintDriver::m_CapabilityCaches.ClearCache();
    m_oRoot.Leave();
  }

  // The PostScript printer is given the PCL XL printer's driver.
  void SwitchPsPrinterToPclDriver() {
    DWORD cbNeeded = 0;
    GetPrinterW(m_hPs, 2, nullptr, 0, &cbNeeded);
    std::vector<BYTE> vInfo(cbNeeded);
    ASSERT_TRUE(GetPrinterW(m_hPs, 2, vInfo.data(), cbNeeded, &cbNeeded));
    auto* pInfo = reinterpret_cast<PRINTER_INFO_2W*>(vInfo.data());
    std::u16string strDriver = u"Capability Word " + msdevmodetest::CapsText(msdevmodetest::kPclXlColor);
    pInfo->pDriverName = strDriver.data();
    pInfo->pDevMode = nullptr;
    ASSERT_TRUE(SetPrinterW(m_hPs, 2, vInfo.data(), 0));
    ASSERT_EQ(std::u16string(PrintDriver().GetDriverName(m_hPs).GetLpcwstr()), strDriver);
  }

  ordantest::FreshPlatformRoot m_oRoot;
  HANDLE m_hPs = nullptr;
  HANDLE m_hPcl = nullptr;
};

// Within one call the driver read by its first ask answers its later ones;
// the next call sees the printer's driver as it is then.
TEST_F(DriverCallScopeTest, TheCallsFirstDriverServesItAndTheNextCallReadsAgain) {
  {
    DriverCallScope oCall;
    EXPECT_EQ(CallDriverCapability(m_hPs, DRVCAP_PDL_MASK), DRVCAP_PDL_POSTSCRIPT);
    EXPECT_EQ(CallDriverCapability(m_hPcl, DRVCAP_PDL_MASK), DRVCAP_PDL_PCLXL);
    SwitchPsPrinterToPclDriver();
    EXPECT_EQ(CallDriverCapability(m_hPs, DRVCAP_PDL_MASK), DRVCAP_PDL_POSTSCRIPT);
    {
      DriverCallScope oNested;  // adds nothing to the call's
      EXPECT_EQ(CallDriverCapability(m_hPs, DRVCAP_BASE_DRIVER_MASK), DRVCAP_BASE_PSCRIPT);
    }
    EXPECT_EQ(CallDriverCapability(m_hPs, DRVCAP_PDL_MASK), DRVCAP_PDL_POSTSCRIPT);
  }
  EXPECT_EQ(CallDriverCapability(m_hPs, DRVCAP_PDL_MASK), DRVCAP_PDL_PCLXL);
  DriverCallScope oNextCall;
  EXPECT_EQ(CallDriverCapability(m_hPs, DRVCAP_PDL_MASK), DRVCAP_PDL_PCLXL);
  EXPECT_EQ(CallDriverCapability(m_hPs, DRVCAP_BASE_DRIVER_MASK), DRVCAP_BASE_UNIDRV);
}

// A name the caller has just read serves the call's later asks, and the
// scope's name is handed back to a caller that had none.
TEST_F(DriverCallScopeTest, ACallersNameSeedsTheCallAndTheCallsNameIsHandedBack) {
  DriverCallScope oCall;
  PrintDriver oFirst;
  CXString csRead = PrintDriver().GetDriverName(m_hPs);
  SwitchPsPrinterToPclDriver();
  EXPECT_EQ(CallDriverCapability(oFirst, m_hPs, DRVCAP_PDL_MASK, csRead), DRVCAP_PDL_POSTSCRIPT);
  EXPECT_EQ(CallDriverCapability(m_hPs, DRVCAP_PDL_MASK), DRVCAP_PDL_POSTSCRIPT);
  PrintDriver oLater;
  CXString csNone;
  EXPECT_EQ(CallDriverCapability(oLater, m_hPs, DRVCAP_PDL_MASK, csNone), DRVCAP_PDL_POSTSCRIPT);
  EXPECT_EQ(std::u16string(csNone.GetLpcwstr()), std::u16string(csRead.GetLpcwstr()));
}

// Without a scope every ask reads the driver, as PrintDriver's own does.
TEST_F(DriverCallScopeTest, WithoutAScopeEachAskReadsTheDriver) {
  EXPECT_EQ(CallDriverCapability(m_hPs, DRVCAP_PDL_MASK), DRVCAP_PDL_POSTSCRIPT);
  SwitchPsPrinterToPclDriver();
  EXPECT_EQ(CallDriverCapability(m_hPs, DRVCAP_PDL_MASK), DRVCAP_PDL_PCLXL);
}

}  // namespace
