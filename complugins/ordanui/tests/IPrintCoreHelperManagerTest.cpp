// Obtaining the core driver's helper in an application: never in the
// spooler, a reported failure without the driver's provider, and the rule
// by which the job-data items give the helper's address.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "ByteBuffer.h"
#include "CapabilityWordPrinter.h"
#include "CoreDriverDevmode.h"
#include "FreshPlatformRoot.h"
#include "IPrintCoreHelperManager.h"
#include "PlatformProcess.h"
#include "PlatformResources.h"
#include "PrintCoreHelper.h"
#include "PrintTicketProvider.h"
#include "CodeModules.h"
#include "Spooler.h"
#include "TestPrinter.h"
#include "TestProcess.h"
#include "UiPluginTestSetup.h"
#include "PlatformThreads.h"
#include "RecordedReports.h"
#include "Registry.h"
#include "VirtualizedPDevJobDataMgr.h"

namespace {

using recordedreports::CountReports;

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
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(IPrintCoreHelperManager::ReadHelperFromJobData(m_hPrinter)),
              kroCase.fHelper ? ULONG_PTR(kullAddress) : 0u);
  }
}

// The driver's core UI module installed under its configuration-file name,
// with the UI plug-in (and the provider library it loads) beside it.
TEST_F(IPrintCoreHelperManagerTest, TheCoreUiModulesBindGivesTheHelperOnceAndItIsKeptForLaterCalls) {
  const std::string kstrDriverFolder = m_oRoot.Root() + "/drive_c/D";
  std::filesystem::create_directories(kstrDriverFolder);
  const std::string kstrBuilt = ordantest::TestProgramFolder();
  for (const auto& [kpszFrom, kpszTo] :
       {std::pair<const char*, const char*>{"coreui.dll", "unidrvui.dll"}, {"dlgplug.dll", "dlgplug.dll"},
        {"dlgplug.dll.rsrc", "dlgplug.dll.rsrc"}, {"ticketsvc.dll", "ticketsvc.dll"},
        {"coreui.dll.rsrc", "unidrvui.dll.rsrc"}, {"ticketsvc.dll.rsrc", "ticketsvc.dll.rsrc"}})
    std::filesystem::copy_file(kstrBuilt + "/" + kpszFrom, kstrDriverFolder + "/" + kpszTo,
                               std::filesystem::copy_options::overwrite_existing);
  uiplugintest::WritePluginFile(kstrDriverFolder);
  ASSERT_TRUE(ordantest::AddTestPrinterDriver(u"Core UI Driver", u"C:\\D\\unidrv.dll",
                                              std::u16string(u"C:\\D\\unidrv.dll\0C:\\D\\dlgplug.dll\0\0", 34),
                                              u"C:\\D\\unidrvui.dll",
                                              std::u16string(u"C:\\D\\") + uiplugintest::kszDriverDataFile));
  // No owner thread of the plug-in keeps it past its last object.
  ASSERT_TRUE(uiplugintest::DisableOwnerThread());
  const HANDLE khPrinter = ordantest::AddTestPrinter(u"Core UI Printer", u"LPT1:", u"Core UI Driver");
  ASSERT_NE(khPrinter, nullptr);
  plat::SetProcessKind(plat::ProcessKind::Application);
  {
    IPrintCoreHelperManager oManager;
    IPrintCoreHelper* pHelper = oManager.GetIPrintCoreHelperPtr(khPrinter);
    ASSERT_NE(pHelper, nullptr);
    EXPECT_EQ(CountReports(kszHelperManagerFailure), 0u);
    // The helper answers as one.
    void* pv = nullptr;
    ASSERT_EQ(pHelper->QueryInterface(IID_IPrintCoreHelper, &pv), S_OK);
    static_cast<IUnknown*>(pv)->Release();
    // The loaded module names the core driver's property-sheet items.
    WCHAR szName[64] = {};
    EXPECT_GT(LoadStringW(reinterpret_cast<HINSTANCE>(GetModuleHandleW(u"C:\\D\\unidrvui.dll")), 419, szName, 64), 0);
    EXPECT_EQ(std::u16string(szName), u"Enable &Advanced Printing Features");
    // Kept: a second call binds nothing again.
    EXPECT_EQ(oManager.GetIPrintCoreHelperPtr(khPrinter), pHelper);
  }
  VirtualizedPDevJobDataMgr(khPrinter, khPrinter, 0, 1024).ReleaseVirtualPDevPropertyBag();
  ClosePrinter(khPrinter);
  // The manager gave back the provider and freed the core UI module, and
  // with them the plug-in went.
  EXPECT_EQ(GetModuleHandleW(u"C:\\D\\unidrvui.dll"), nullptr);
  EXPECT_EQ(GetModuleHandleW(u"C:\\D\\dlgplug.dll"), nullptr);
  EXPECT_EQ(GetModuleHandleW(u"C:\\D\\ticketsvc.dll"), nullptr);
}

}  // namespace

namespace {

// The helper an application gets offers the features of the printer's core
// driver (the GPD list for unidrvui, the PostScript one for ps5ui) and reads
// a DEVMODE's public fields through them.
TEST_F(IPrintCoreHelperManagerTest, TheApplicationsHelperOffersTheCoreDriversFeatures) {
  const auto Wide = [](const std::string& krstr) { return std::u16string(krstr.begin(), krstr.end()); };
  struct Case {
    const char* pszConfig;
    CoreDriverKind eKind;
    const char* pszOrientation;
    const char* pszLandscape;
  } const kCases[] = {{"unidrvui.dll", CoreDriverKind::Gpd, "Orientation", "LANDSCAPE_CC90"},
                      {"ps5ui.dll", CoreDriverKind::PostScript, "%Orientation", "Landscape"}};
  ASSERT_TRUE(uiplugintest::DisableOwnerThread());
  plat::SetProcessKind(plat::ProcessKind::Application);
  int i = 0;
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszConfig);
    const std::string kstrFolder = "D" + std::to_string(i);
    const std::string kstrDriverFolder = m_oRoot.Root() + "/drive_c/" + kstrFolder;
    std::filesystem::create_directories(kstrDriverFolder);
    const std::string kstrBuilt = ordantest::TestProgramFolder();
    const std::string kstrConfigRsrc = std::string(k.pszConfig) + ".rsrc";
    for (const auto& [kpszFrom, kpszTo] :
         {std::pair<const char*, const char*>{"coreui.dll", k.pszConfig}, {"dlgplug.dll", "dlgplug.dll"},
          {"dlgplug.dll.rsrc", "dlgplug.dll.rsrc"}, {"ticketsvc.dll", "ticketsvc.dll"},
          {"coreui.dll.rsrc", kstrConfigRsrc.c_str()}, {"ticketsvc.dll.rsrc", "ticketsvc.dll.rsrc"}})
      std::filesystem::copy_file(kstrBuilt + "/" + kpszFrom, kstrDriverFolder + "/" + kpszTo,
                                 std::filesystem::copy_options::overwrite_existing);
    const std::u16string kstrDir = u"C:\\" + Wide(kstrFolder) + u"\\";
    const std::u16string kstrDriver = u"Core Driver " + Wide(std::to_string(i));
    const std::u16string kstrFiles =
        kstrDir + u"unidrv.dll" + std::u16string(1, u'\0') + kstrDir + u"dlgplug.dll" + std::u16string(2, u'\0');
    uiplugintest::WritePluginFile(kstrDriverFolder);
    ASSERT_TRUE(ordantest::AddTestPrinterDriver(kstrDriver, kstrDir + u"unidrv.dll", kstrFiles,
                                                kstrDir + Wide(k.pszConfig), kstrDir + uiplugintest::kszDriverDataFile));
    const std::u16string kstrPrinter = u"Core Printer " + Wide(std::to_string(i++));
    const HANDLE khPrinter = ordantest::AddTestPrinter(kstrPrinter.c_str(), u"LPT1:", kstrDriver.c_str());
    ASSERT_NE(khPrinter, nullptr);
    {
      IPrintCoreHelperManager oManager;
      IPrintCoreHelper* pHelper = oManager.GetIPrintCoreHelperPtr(khPrinter);
      ASSERT_NE(pHelper, nullptr);
      CoreDriverDevmode oDm(k.eKind, 724);
      oDm.Get()->dmOrientation = DMORIENT_LANDSCAPE;
      oDm.Get()->dmFields |= DM_ORIENTATION;
      PCSTR pszOption = nullptr;
      ASSERT_EQ(pHelper->GetOption(oDm.Get(), DWORD(oDm.Size()), k.pszOrientation, &pszOption), S_OK);
      EXPECT_STREQ(pszOption, k.pszLandscape);
      ASSERT_EQ(pHelper->GetOption(oDm.Get(), DWORD(oDm.Size()), "%PagePerSheet", &pszOption), S_OK);
      EXPECT_STREQ(pszOption, "1");
      EXPECT_EQ(pHelper->GetOption(oDm.Get(), DWORD(oDm.Size()), "NoSuchFeature", &pszOption), E_FAIL);
    }
    VirtualizedPDevJobDataMgr(khPrinter, khPrinter, 0, 1024).ReleaseVirtualPDevPropertyBag();
    ClosePrinter(khPrinter);
  }
}

}  // namespace
