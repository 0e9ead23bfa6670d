// The spooler hands the printer events of a queue of the maker's driver to
// the core UI driver, which loads dlgplug from the driver's files and lets
// its PrinterEvent or UpgradePrinter run: an added queue is initialised, a
// deleted one hears of it before it goes, a driver added again under its
// name upgrades its queues. A local queue's events run only in the spooler's
// process; a driver the core driver does not serve hears nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CoreDriverDocumentProperties.h"
#include "FreshPlatformRoot.h"
#include "PlatformComputerName.h"
#include "PlatformProcess.h"
#include "PrintDriver.h"
#include "Registry.h"
#include "Spooler.h"
#include "TestPrinter.h"
#include "TestProcess.h"
#include "UiPluginTestSetup.h"

namespace {

class OrdanUiSpoolerPrinterEventsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("uiprnevents", u"app-user", true));
    uiplugintest::CopyPluginTo(m_oRoot.Root() + "/drive_c/drivers/ordan");
    // No manager thread keeps the module past the calls.
    ASSERT_TRUE(uiplugintest::DisableOwnerThread());
    SpoolerTakeDeliveredPrinterEvents();
  }
  void TearDown() override {
    plat::SetProcessKind(plat::ProcessKind::Application);
    SpoolerTakeDeliveredPrinterEvents();
    m_oRoot.Leave();
  }
  static bool AddDriver(const std::u16string& krstrDriver, const std::u16string& krstrConfig) {
    const std::u16string kstrFiles = u"C:\\drivers\\ordan\\unidrv.dll" + std::u16string(1, u'\0') +
                                     u"C:\\drivers\\ordan\\DLGPLUG.DLL" + std::u16string(2, u'\0');
    return ordantest::AddTestPrinterDriver(krstrDriver, u"C:\\drivers\\ordan\\unidrv.dll", kstrFiles,
                                           u"C:\\drivers\\ordan\\" + krstrConfig,
                                           std::u16string(u"C:\\drivers\\ordan\\") + uiplugintest::kszDriverDataFile) !=
           FALSE;
  }

  ordantest::FreshPlatformRoot m_oRoot;
};

}  // namespace

TEST_F(OrdanUiSpoolerPrinterEventsTest, AddDeleteAndUpgradeReachThePluginInTheSpooler) {
  const struct {
    const char* pszCase;
    plat::ProcessKind eKind;
    const char16_t* pszConfig;
    bool fDelivered;
  } kaCases[] = {
      {"spooler, core UI driver", plat::ProcessKind::Spooler, u"unidrvui.dll", true},
      {"spooler, PostScript core UI driver", plat::ProcessKind::Spooler, u"PS5UI.DLL", true},
      {"application: the spooler runs elsewhere", plat::ProcessKind::Application, u"unidrvui.dll", false},
      {"spooler, a driver the core driver does not serve", plat::ProcessKind::Spooler, u"otherui.dll", false},
  };
  int iCase = 0;
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    const std::u16string kstrPrinter = u"Events " + std::u16string(1, char16_t(u'A' + iCase));
    const std::u16string kstrDriver = u"Driver " + std::u16string(1, char16_t(u'A' + iCase++));
    ASSERT_TRUE(AddDriver(kstrDriver, kroCase.pszConfig));
    plat::SetProcessKind(kroCase.eKind);
    const HANDLE kh = ordantest::AddTestPrinter(kstrPrinter.c_str(), u"LPT1:", kstrDriver.c_str());
    ASSERT_NE(kh, nullptr);
    const auto Expected = [&](const std::u16string& krWhat) {
      return kroCase.fDelivered ? std::vector<std::u16string>{krWhat} : std::vector<std::u16string>{};
    };
    EXPECT_EQ(SpoolerTakeDeliveredPrinterEvents(), Expected(u"3:" + kstrPrinter));
    if (kroCase.fDelivered) {
      // The initialisation ran in the plug-in: the queue's installation moved on.
      EXPECT_GT(PrintDriver().GetInstallationStateFromHandle(kh), 1);
    }
    ASSERT_TRUE(AddDriver(kstrDriver, kroCase.pszConfig));
    EXPECT_EQ(SpoolerTakeDeliveredPrinterEvents(), Expected(u"upgrade:" + kstrPrinter));
    EXPECT_TRUE(DeletePrinter(kh));
    EXPECT_EQ(SpoolerTakeDeliveredPrinterEvents(), Expected(u"4:" + kstrPrinter));
    ClosePrinter(kh);
    plat::SetProcessKind(plat::ProcessKind::Application);
  }
}

TEST_F(OrdanUiSpoolerPrinterEventsTest, TheCoreDriverAnswersForTheNamedPrintersDriverOnly) {
  ASSERT_TRUE(AddDriver(u"Served", u"unidrvui.dll"));
  const HANDLE kh = ordantest::AddTestPrinter(u"Served Queue", u"LPT1:", u"Served");
  ASSERT_NE(kh, nullptr);
  BOOL fServed = TRUE;
  EXPECT_FALSE(CoreDriverPrinterEvent(u"No Such Queue", 3, 0, 0, &fServed));
  EXPECT_FALSE(fServed);
  EXPECT_FALSE(CoreDriverUpgradePrinter(3, nullptr, &fServed));
  EXPECT_FALSE(fServed);
  std::u16string strName = u"Served Queue", strOld = u"C:\\drivers\\old";
  DRIVER_UPGRADE_INFO_1W oInfo{strName.data(), strOld.data()};
  EXPECT_FALSE(CoreDriverUpgradePrinter(3, reinterpret_cast<LPBYTE>(&oInfo), &fServed)) << "levels 1 and 2 only";
  EXPECT_TRUE(CoreDriverUpgradePrinter(1, reinterpret_cast<LPBYTE>(&oInfo), &fServed));
  EXPECT_TRUE(fServed);
  ClosePrinter(kh);
}

// A connection to a queue of this machine's spooler carries the queue's
// driver, so the connecting process's plug-in hears of its adding and its
// deleting; a connection to another server's queue reaches no plug-in.
TEST_F(OrdanUiSpoolerPrinterEventsTest, ConnectionsToThisMachinesQueuesReachThePlugin) {
  ASSERT_TRUE(AddDriver(u"Served", u"unidrvui.dll"));
  plat::SetProcessKind(plat::ProcessKind::Spooler);
  const HANDLE kh = ordantest::AddTestPrinter(u"Shared Queue", u"LPT1:", u"Served");
  ASSERT_NE(kh, nullptr);
  plat::SetProcessKind(plat::ProcessKind::Application);
  SpoolerTakeDeliveredPrinterEvents();
  char16_t szMachine[64] = {};
  DWORD dwSize = 64;
  ASSERT_TRUE(GetComputerNameW(szMachine, &dwSize));
  const struct {
    const char* pszCase;
    std::u16string strConnection;
    bool fDelivered;
  } kaCases[] = {
      {"this machine's queue", u"\\\\" + std::u16string(szMachine) + u"\\Shared Queue", true},
      {"another server's queue", u"\\\\print-1\\Shared Queue", false},
  };
  for (const auto& kroCase : kaCases) {
    SCOPED_TRACE(kroCase.pszCase);
    std::u16string strName = kroCase.strConnection;
    const auto Expected = [&](const char16_t* pszEvent) {
      return kroCase.fDelivered ? std::vector<std::u16string>{pszEvent + strName} : std::vector<std::u16string>{};
    };
    ASSERT_TRUE(AddPrinterConnectionW(strName.data()));
    EXPECT_EQ(SpoolerTakeDeliveredPrinterEvents(), Expected(u"1:"));
    // Asked again directly: the plug-in's PrinterEvent itself answers.
    BOOL fServed = !kroCase.fDelivered;
    EXPECT_EQ(CoreDriverPrinterEvent(strName.c_str(), 1, 0, 0, &fServed), BOOL(kroCase.fDelivered));
    EXPECT_EQ(fServed, BOOL(kroCase.fDelivered));
    ASSERT_TRUE(DeletePrinterConnectionW(strName.data()));
    EXPECT_EQ(SpoolerTakeDeliveredPrinterEvents(), Expected(u"2:"));
  }
  ClosePrinter(kh);
}
