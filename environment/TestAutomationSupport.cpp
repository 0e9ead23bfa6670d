// Records driver events in the registry when a machine-wide switch is on. Opening a window and
// initialising a printer read the switch afresh, and a positive read also sets a flag for the
// whole process. Closing looks only at that flag, so a closing time is stored only after an
// earlier call in the same process found the switch on. One static lock covers the flag and the
// writes. The recording methods hold it while they call the gate methods, which take it again, so
// the lock must let the same thread enter twice.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils
#include "TestAutomationSupport.h"

#include <algorithm>
#include <string>

#include "Application.h"
#include "CXString.h"
#include "HKeyRegistry.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "OwnedCriticalResource.h"
#include "PlatformTime.h"
#include "Printer.h"
#include "UiWindows.h"
#include "UtilitiesStaticOrder.h"

namespace {

// Below the driver's machine-wide, versioned data key.
constexpr char16_t kszSwitchKey[] = u"UserPreferenceVerticalFeature";
constexpr char16_t kszSwitchValue[] = u"Automation";
constexpr char16_t kszPerformanceDataKey[] = u"UserPreferenceVerticalFeature\\PerformanceData";
constexpr char16_t kszClosedTickCountValue[] = u"DriverUIClosedTickCount";
constexpr char16_t kszOpenedTickCountValue[] = u"DriverUIOpenedTickCount";
constexpr char16_t kszOwningProcessValue[] = u"DriverUIOwningProcess";
constexpr char16_t kszWindowCaptionValue[] = u"DriverUIWindowCaption";
constexpr char16_t kszBuildTypesKey[] = u"UserPreferenceVerticalFeature\\BuildTypes";
constexpr char16_t kszBuildType[] = u"FREE";
constexpr char16_t kszNull[] = u"null";

// The switch as stored now, read afresh each time.
bool SwitchIsOn() {
  // Any non-zero value counts as on.
  return OrdanUtilities::Get32BitValueFromRegistry(Hkey_Local_Machine_Printer_Driver_V5, CXString(kszSwitchKey),
                                                   CXString(kszSwitchValue), 0, true) != 0;
}

}  // namespace

// Set only after a positive read of the switch and cleared only by ClearFlagForTesting; turning
// the switch off does not clear it.
bool TestAutomationSupport::m_sfIsTestAutomationEnabled = false;
ORDAN_STATIC_ORDER(ORDAN_ORDER_TEST_AUTOMATION)
StaticLibCriticalResource TestAutomationSupport::m_soTestAutomationCriticalResource;

bool TestAutomationSupport::IsTestAutomationEnabledWhenInitializingDriver() {
  return IsEnabledWhenInitializingDriver();
}

bool TestAutomationSupport::IsTestAutomationEnabledWhenClosingUi() { return IsEnabledWhenClosingUi(); }

bool TestAutomationSupport::IsEnabledWhenInitializingDriver() {
  OwnedCriticalResource oLock(m_soTestAutomationCriticalResource);
  const bool fOn = SwitchIsOn();
  // The answer and the flag can differ. If the switch is on at the first call and off at the
  // second, the second answers false, yet the flag stays true and a later close is still recorded.
  if (fOn) m_sfIsTestAutomationEnabled = true;
  return fOn;
}

void TestAutomationSupport::ClearFlagForTesting() {
  OwnedCriticalResource oLock(m_soTestAutomationCriticalResource);
  m_sfIsTestAutomationEnabled = false;
}

bool TestAutomationSupport::IsEnabledWhenClosingUi() {
  OwnedCriticalResource oLock(m_soTestAutomationCriticalResource);
  return m_sfIsTestAutomationEnabled;
}

bool TestAutomationSupport::RecordTickCountForClosedDriverUiIfAutomationEnabled() {
  // Taken before the lock, so that waiting for another thread does not shift the recorded time.
  const DWORD dwTickCount = GetTickCount();
  OwnedCriticalResource oLock(m_soTestAutomationCriticalResource);
  if (!IsEnabledWhenClosingUi()) return false;
  X_DEBUG_MSG(DebugMessageCategories::utils, u"Recording Driver UI Closed at: %ld", static_cast<LONG>(dwTickCount));
  OrdanUtilities::Write32BitValueIntoRegistry(Hkey_Local_Machine_Printer_Driver_V5, CXString(kszPerformanceDataKey),
                                              CXString(kszClosedTickCountValue), dwTickCount, true);
  return true;
}

bool TestAutomationSupport::RecordPrinterBuildTypeIfAutomationEnabledDuringInitialization(HANDLE hPrinter) {
  if (hPrinter == nullptr) return false;
  // The printer's name is read only when there is something to record; the
  // record below reads the switch again, as it always does.
  if (!SwitchIsOn()) return false;
  Printer oPrinter(hPrinter);
  CXString csName;
  // The name becomes the value name of the record, so an empty one is treated as a failed read.
  if (!oPrinter.GetPrinterName(hPrinter, csName) || csName.IsEmpty()) return false;
  // The switch may have been turned off since the check above; the overload then answers false and
  // writes nothing.
  return RecordPrinterBuildTypeIfAutomationEnabledDuringInitialization(csName);
}

bool TestAutomationSupport::RecordPrinterBuildTypeIfAutomationEnabledDuringInitialization(
    const CXString& krcsPrinterName) {
  OwnedCriticalResource oLock(m_soTestAutomationCriticalResource);
  if (!IsEnabledWhenInitializingDriver()) return false;
  X_DEBUG_MSG(DebugMessageCategories::utils, u"Recording printer build type: %s for %s", kszBuildType,
              krcsPrinterName.GetLpcwstr());
  // The printer's name is the value name, so each printer has its own entry and initialising it
  // again rewrites that entry.
  OrdanUtilities::WriteStringValueIntoRegistry(Hkey_Local_Machine_Printer_Driver_V5, CXString(kszBuildTypesKey),
                                               krcsPrinterName, CXString(kszBuildType), true);
  return true;
}

bool TestAutomationSupport::RecordPerformanceDataWhenDriverUiOpenedIfAutomationEnabled(HWND hwnd) {
  // Taken first, so that finding the owner and the caption does not delay the recorded time.
  const DWORD dwTickCount = GetTickCount();
  CXString csOwner = Application().GetCallingApplicationFilenameWithoutExtension();
  if (csOwner.IsEmpty()) csOwner = CXString(kszNull);
  CXString csCaption;
  if (hwnd != nullptr) {
    // The caption is read before the lock is taken, because reading the text of a window in the
    // same process sends that window a message and may have to wait for its thread.
    const int cch = GetWindowTextLengthW(hwnd);
    if (cch > 0) {
      // The reported length leaves out the terminator: a caption of 4 units needs a buffer of 5.
      std::u16string str(static_cast<size_t>(cch) + 1, u'\0');
      const int cchRead = GetWindowTextW(hwnd, str.data(), cch + 1);
      // The count actually read is used, since the length asked for earlier is only an upper bound
      // and the caption may have changed in between.
      csCaption = CXString(str.c_str(), std::max(cchRead, 0));
    }
  }
  if (csCaption.IsEmpty()) csCaption = CXString(kszNull);
  // Held across all the writes below, so that two threads opening windows do not mix their time,
  // owner and caption.
  OwnedCriticalResource oLock(m_soTestAutomationCriticalResource);
  if (!IsEnabledWhenInitializingDriver()) return false;
  X_DEBUG_MSG(DebugMessageCategories::utils, u"Recording Driver UI Open at: %ld", static_cast<LONG>(dwTickCount));
  OrdanUtilities::Write32BitValueIntoRegistry(Hkey_Local_Machine_Printer_Driver_V5, CXString(kszPerformanceDataKey),
                                              CXString(kszOpenedTickCountValue), dwTickCount, true);
  X_DEBUG_MSG(DebugMessageCategories::utils, u"Recording Driver UI Owner: %s", csOwner.GetLpcwstr());
  OrdanUtilities::WriteStringValueIntoRegistry(Hkey_Local_Machine_Printer_Driver_V5, CXString(kszPerformanceDataKey),
                                               CXString(kszOwningProcessValue), csOwner, true);
  X_DEBUG_MSG(DebugMessageCategories::utils, u"Recording Driver UI Caption: %s", csCaption.GetLpcwstr());
  OrdanUtilities::WriteStringValueIntoRegistry(Hkey_Local_Machine_Printer_Driver_V5, CXString(kszPerformanceDataKey),
                                               CXString(kszWindowCaptionValue), csCaption, true);
  return true;
}

#undef ORDAN_FILE_CATEGORIES
