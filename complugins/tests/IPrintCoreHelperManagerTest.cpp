// Obtaining the core driver's helper in an application: never in the
// spooler, a reported failure without the driver's provider, and the rule
// by which the job-data items give the helper's address.
#include <gtest/gtest.h>

#include <memory>

#include "ByteBuffer.h"
#include "CapabilityWordPrinter.h"
#include "FreshPlatformRoot.h"
#include "IPrintCoreHelperManager.h"
#include "PlatformProcess.h"
#include "PlatformThreads.h"
#include "RecordedReports.h"
#include "VirtualizedPDevJobDataMgr.h"

namespace {

using recordedreports::CountReports;

// Asks for the core driver's helper as the spooler and as an application, and checks both the
// pointer and the number of failure reports. The process kind is switched through the platform
// layer and set back to an application in TearDown. The last test skips the provider: StoreItems
// writes an address and a process id into the printer's job data, and ReadHelperFromJobData has to
// accept or refuse the pair.
constexpr char16_t kszHelperManagerFailure[] = u"Failed getting IPrintCoreHelper from the PrintTicket Provider.";

class IPrintCoreHelperManagerTest : public recordedreports::RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    ASSERT_TRUE(m_oRoot.Enter("corehelper", u"tester", true));
    m_hPrinter = msdevmodetest::AddPrinterWithCapabilities(msdevmodetest::kXpsPsUiColor);
    ASSERT_NE(m_hPrinter, nullptr);
  }
  void TearDown() override {
    // The property bag that StoreItems fills is keyed by the printer handle, so it is released
    // while that handle is still open.
    VirtualizedPDevJobDataMgr(m_hPrinter, m_hPrinter, 0, 1024).ReleaseVirtualPDevPropertyBag();
    ClosePrinter(m_hPrinter);
    plat::SetProcessKind(plat::ProcessKind::Application);
    m_oRoot.Leave();
  }
  void StoreItems(const ByteBuffer& krbufAddress, LONG lProcess) {
    VirtualizedPDevJobDataMgr oJobData(m_hPrinter, m_hPrinter, 0, 1024);
    oJobData.StorePDevItemViaVirtualizedPDev(40, krbufAddress);
    oJobData.StorePDevItemViaVirtualizedPDev(41, lProcess);
  }
  ordantest::FreshPlatformRoot m_oRoot;
  HANDLE m_hPrinter = nullptr;
};

TEST_F(IPrintCoreHelperManagerTest, TheSpoolerGetsNoneAndLoadsNothing) {
  plat::SetProcessKind(plat::ProcessKind::Spooler);
  IPrintCoreHelperManager oManager;
  EXPECT_EQ(oManager.GetIPrintCoreHelperPtr(m_hPrinter), nullptr);
  // No report shows that the spooler is turned away before an attempt is made, not after a failed
  // one.
  EXPECT_EQ(CountReports(kszHelperManagerFailure), 0u);
}

TEST_F(IPrintCoreHelperManagerTest, AnApplicationWithoutTheDriversProviderGetsNoneAndAReport) {
  plat::SetProcessKind(plat::ProcessKind::Application);
  IPrintCoreHelperManager oManager;
  for (int i = 0; i < 2; ++i) EXPECT_EQ(oManager.GetIPrintCoreHelperPtr(m_hPrinter), nullptr);
  // A failed attempt is made again.
  EXPECT_EQ(CountReports(kszHelperManagerFailure), 2u);
}

TEST_F(IPrintCoreHelperManagerTest, OnlyAnEightByteAddressOfThisProcessIsTheHelper) {
  const ULONGLONG kullAddress = 0x0000123456789ABCull;
  const ByteBuffer kbufAddress = ByteBuffer::createFromLong64Value(LONG64(kullAddress));
  const LONG klThisProcess = LONG(GetCurrentProcessId());
  // Each case spoils at most one of the two conditions, the address length or the process id.
  const struct {
    const char* pszName;
    ByteBuffer bufAddress;
    LONG lProcess;
    bool fHelper;
  } kaCases[] = {
      {"eight bytes of this process", kbufAddress, klThisProcess, true},
      {"four bytes", ByteBuffer::createFromLongValue(0x1234), klThisProcess, false},
      {"sixteen bytes", ByteBuffer(DWORD(16), BYTE(1)), klThisProcess, false},
      {"another process", kbufAddress, klThisProcess + 1, false},
  };
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszName);
    StoreItems(kroCase.bufAddress, kroCase.lProcess);
    // The address is made up, so it is compared as a number and must not be dereferenced.
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(IPrintCoreHelperManager::ReadHelperFromJobData(m_hPrinter)),
              kroCase.fHelper ? ULONG_PTR(kullAddress) : 0u);
  }
}

}  // namespace
