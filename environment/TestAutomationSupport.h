#pragma once
// Lets an automated test harness measure the driver: with the machine-wide
// switch "Automation" on, the driver records in the registry when its user
// interface closes. With the switch off every operation does nothing.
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

 private:
  static bool IsEnabledWhenInitializingDriver();
  static bool IsEnabledWhenClosingUi();

  static bool m_sfIsTestAutomationEnabled;
  static StaticLibCriticalResource m_soTestAutomationCriticalResource;
};
