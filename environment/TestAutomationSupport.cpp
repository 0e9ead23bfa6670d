#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils
#include "TestAutomationSupport.h"

#include "CXString.h"
#include "HKeyRegistry.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "OwnedCriticalResource.h"
#include "PlatformTime.h"
#include "UtilitiesStaticOrder.h"

namespace {

// Below the driver's machine-wide, versioned data key.
constexpr char16_t kszSwitchKey[] = u"UserPreferenceVerticalFeature";
constexpr char16_t kszSwitchValue[] = u"Automation";
constexpr char16_t kszPerformanceDataKey[] = u"UserPreferenceVerticalFeature\\PerformanceData";
constexpr char16_t kszClosedTickCountValue[] = u"DriverUIClosedTickCount";

}  // namespace

bool TestAutomationSupport::m_sfIsTestAutomationEnabled = false;
ORDAN_STATIC_ORDER(ORDAN_ORDER_TEST_AUTOMATION)
StaticLibCriticalResource TestAutomationSupport::m_soTestAutomationCriticalResource;

bool TestAutomationSupport::IsTestAutomationEnabledWhenInitializingDriver() {
  return IsEnabledWhenInitializingDriver();
}

bool TestAutomationSupport::IsTestAutomationEnabledWhenClosingUi() { return IsEnabledWhenClosingUi(); }

bool TestAutomationSupport::IsEnabledWhenInitializingDriver() {
  OwnedCriticalResource oLock(m_soTestAutomationCriticalResource);
  const bool fOn = OrdanUtilities::Get32BitValueFromRegistry(Hkey_Local_Machine_Printer_Driver_V5,
                                                             CXString(kszSwitchKey), CXString(kszSwitchValue),
                                                             0, true) != 0;
  if (fOn) m_sfIsTestAutomationEnabled = true;
  return fOn;
}

bool TestAutomationSupport::IsEnabledWhenClosingUi() {
  OwnedCriticalResource oLock(m_soTestAutomationCriticalResource);
  return m_sfIsTestAutomationEnabled;
}

bool TestAutomationSupport::RecordTickCountForClosedDriverUiIfAutomationEnabled() {
  const DWORD dwTickCount = GetTickCount();
  OwnedCriticalResource oLock(m_soTestAutomationCriticalResource);
  if (!IsEnabledWhenClosingUi()) return false;
  X_DEBUG_MSG(DebugMessageCategories::utils, u"Recording Driver UI Closed at: %ld", static_cast<LONG>(dwTickCount));
  OrdanUtilities::Write32BitValueIntoRegistry(Hkey_Local_Machine_Printer_Driver_V5, CXString(kszPerformanceDataKey),
                                              CXString(kszClosedTickCountValue), dwTickCount, true);
  return true;
}
