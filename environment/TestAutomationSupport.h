#pragma once
// Lets an automated test harness measure the driver: with the machine-wide
// switch "Automation" on, the driver records in the registry the build type
// of each printer it initialises and when its user interface opens (with the
// window's caption and the owning program) and closes. With the switch off
// every operation does nothing but answer false.
#include "CXString.h"
#include "PlatformTypes.h"
#include "StaticLibCriticalResource.h"
#include "ToolbaseExport.h"

class TOOLBASE_API TestAutomationSupport {
 public:
  // Reads the switch; once found on, the process's flag stays set.
  static bool IsTestAutomationEnabledWhenInitializingDriver();
  // The process's flag, without reading the registry.
  static bool IsTestAutomationEnabledWhenClosingUi();
  // Takes the tick count; with the flag set, stores it as the time the
  // driver's user interface closed. Answers the flag.
  static bool RecordTickCountForClosedDriverUiIfAutomationEnabled();

  // No handle, or a printer whose name cannot be read: false without
  // reading the switch. Otherwise the name's record.
  bool RecordPrinterBuildTypeIfAutomationEnabledDuringInitialization(HANDLE hPrinter);
  // Reads the switch; when on, stores "FREE" under the printer's name.
  bool RecordPrinterBuildTypeIfAutomationEnabledDuringInitialization(const CXString& krcsPrinterName);
  // Takes the tick count, the calling program and the window's caption
  // ("null" for none) first; reads the switch and, when on, stores them.
  bool RecordPerformanceDataWhenDriverUiOpenedIfAutomationEnabled(HWND hwnd);

  // Tests: clears the process's flag, as a fresh process has it.
  static void ClearFlagForTesting();

 private:
  static bool IsEnabledWhenInitializingDriver();
  static bool IsEnabledWhenClosingUi();

  static bool m_sfIsTestAutomationEnabled;
  static StaticLibCriticalResource m_soTestAutomationCriticalResource;
};
