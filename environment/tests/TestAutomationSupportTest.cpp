#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../utilities/registry/tests/RegistryKeyTestSupport.h"
#include "Registry.h"
#include "Spooler.h"
#include "SpoolerFaultSeam.h"
#include "TestPrinter.h"
#include "TestAutomationSupport.h"
#include "TestWindowClass.h"
#include "UiWindows.h"

namespace {

using regkeytest::ReadRaw;
using regkeytest::Utf16Bytes;
using regkeytest::WriteRaw;

constexpr char16_t kszBase[] = u"Software\\Ordan\\PrinterDriver\\V5.0\\UserPreferenceVerticalFeature";
constexpr char16_t kszPerformance[] =
    u"Software\\Ordan\\PrinterDriver\\V5.0\\UserPreferenceVerticalFeature\\PerformanceData";
constexpr char16_t kszBuildTypes[] = u"Software\\Ordan\\PrinterDriver\\V5.0\\UserPreferenceVerticalFeature\\BuildTypes";
HINSTANCE const khAutomationInstance = reinterpret_cast<HINSTANCE>(0x5400);

std::u16string Text(const char16_t* pszKey, const char16_t* pszValue) {
  DWORD dwType = 0;
  std::vector<BYTE> v;
  if (!ReadRaw(HKEY_LOCAL_MACHINE, pszKey, pszValue, &dwType, &v)) return u"<none>";
  std::u16string str(v.size() / 2, u'\0');
  std::memcpy(str.data(), v.data(), str.size() * 2);
  return str.substr(0, str.find(u'\0'));
}

bool Exists(const char16_t* pszKey, const char16_t* pszValue) {
  std::vector<BYTE> v;
  return ReadRaw(HKEY_LOCAL_MACHINE, pszKey, pszValue, nullptr, &v);
}

void SetSwitch(DWORD dwOn) {
  WriteRaw(HKEY_LOCAL_MACHINE, kszBase, u"Automation", REG_DWORD,
           std::vector<BYTE>{BYTE(dwOn), BYTE(dwOn >> 8), BYTE(dwOn >> 16), BYTE(dwOn >> 24)});
}

class TestAutomationSupportTest : public regkeytest::RegistryKeyTest {
 protected:
  void SetUp() override {
    RegistryKeyTest::SetUp();
    ordantest::RegisterDefaultWindowClass(u"AutomationTest", khAutomationInstance);
    m_hPrinter = ordantest::AddTestPrinter(u"Automated");
  }
  void TearDown() override {
    // The flag set here would otherwise make every later test, and the
    // library's unload, record closing times.
    TestAutomationSupport::ClearFlagForTesting();
    ClosePrinter(m_hPrinter);
    UnregisterClassW(u"AutomationTest", khAutomationInstance);
    RegistryKeyTest::TearDown();
  }
  HWND Window(const char16_t* pszCaption) {
    return CreateWindowExW(0, u"AutomationTest", pszCaption, 0, 0, 0, 10, 10, nullptr, nullptr, khAutomationInstance, nullptr);
  }
  HANDLE m_hPrinter = nullptr;
};

// One sequence: the process's flag, once set, stays set.
TEST_F(TestAutomationSupportTest, RecordsOnlyWhileTheSwitchIsOnExceptTheClosingTime) {
  TestAutomationSupport oSupport;
  HWND hwnd = Window(u"Printing Preferences");
  HWND hwndBlank = Window(u"");
  ASSERT_FALSE(TestAutomationSupport::IsTestAutomationEnabledWhenClosingUi());

  // Off: nothing is written and every operation answers false.
  for (DWORD dwSwitch : {0u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(dwSwitch);
    if (dwSwitch == 0) SetSwitch(0);
    EXPECT_FALSE(TestAutomationSupport::IsTestAutomationEnabledWhenInitializingDriver());
    EXPECT_FALSE(oSupport.RecordPrinterBuildTypeIfAutomationEnabledDuringInitialization(m_hPrinter));
    EXPECT_FALSE(oSupport.RecordPerformanceDataWhenDriverUiOpenedIfAutomationEnabled(hwnd));
    EXPECT_FALSE(TestAutomationSupport::RecordTickCountForClosedDriverUiIfAutomationEnabled());
    EXPECT_FALSE(Exists(kszBuildTypes, u"Automated"));
    EXPECT_FALSE(Exists(kszPerformance, u"DriverUIOpenedTickCount"));
    EXPECT_FALSE(Exists(kszPerformance, u"DriverUIClosedTickCount"));
  }

  // Off, the printer's name is not asked for.
  SetSwitch(0);
  const DWORD kdwNameReads = SpoolerSeamCallCount("GetPrinterW");
  EXPECT_FALSE(oSupport.RecordPrinterBuildTypeIfAutomationEnabledDuringInitialization(m_hPrinter));
  EXPECT_EQ(kdwNameReads, SpoolerSeamCallCount("GetPrinterW"));
  EXPECT_FALSE(TestAutomationSupport::IsTestAutomationEnabledWhenClosingUi());

  // No handle: false without reading the switch, so the flag stays clear.
  SetSwitch(1);
  EXPECT_FALSE(oSupport.RecordPrinterBuildTypeIfAutomationEnabledDuringInitialization(static_cast<HANDLE>(nullptr)));
  EXPECT_FALSE(TestAutomationSupport::IsTestAutomationEnabledWhenClosingUi());

  EXPECT_TRUE(oSupport.RecordPrinterBuildTypeIfAutomationEnabledDuringInitialization(m_hPrinter));
  EXPECT_EQ(u"FREE", Text(kszBuildTypes, u"Automated"));
  EXPECT_TRUE(oSupport.RecordPerformanceDataWhenDriverUiOpenedIfAutomationEnabled(hwnd));
  EXPECT_EQ(u"Printing Preferences", Text(kszPerformance, u"DriverUIWindowCaption"));
  EXPECT_NE(u"<none>", Text(kszPerformance, u"DriverUIOwningProcess"));
  EXPECT_TRUE(Exists(kszPerformance, u"DriverUIOpenedTickCount"));
  EXPECT_TRUE(oSupport.RecordPerformanceDataWhenDriverUiOpenedIfAutomationEnabled(hwndBlank));
  EXPECT_EQ(u"null", Text(kszPerformance, u"DriverUIWindowCaption"));

  // The switch gone: the flag stays, so only the closing time is recorded.
  SetSwitch(0);
  EXPECT_FALSE(oSupport.RecordPrinterBuildTypeIfAutomationEnabledDuringInitialization(CXString(u"Other")));
  EXPECT_FALSE(Exists(kszBuildTypes, u"Other"));
  EXPECT_TRUE(TestAutomationSupport::RecordTickCountForClosedDriverUiIfAutomationEnabled());
  EXPECT_TRUE(Exists(kszPerformance, u"DriverUIClosedTickCount"));
  DestroyWindow(hwnd);
  DestroyWindow(hwndBlank);
}

}  // namespace
