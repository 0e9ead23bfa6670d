#pragma once
// The application that loaded the driver.
#include "CXString.h"
#include "ToolbaseExport.h"

class TOOLBASE_API Application {
 public:
  // The calling application's file name: the part of its path after the
  // last backslash and before the last full stop (the whole remaining name
  // when it has none).
  static CXString GetCallingApplicationFilenameWithoutExtension();

  // The application's session id for telemetry; empty until set.
  static void SetAppSesssionIdForTelemetry(const CXString& krcsAppID);
  static CXString GetAppSesssionIdForTelemetry();

 private:
  static CXString m_csAppID;
};
