#pragma once
// The driver components' way to report a usage event: the event and its
// properties go on the command line of the telemetry relay program, which
// the driver's installation puts beside the printer's driver files.
#include <map>

#include "CXString.h"
#include "PlatformTypes.h"
#include "TextResourceLoader.h"
#include "ToolbaseExport.h"

class TOOLBASE_API TelemetryUtil4Driver {
 public:
  using TextProperties = std::map<CXString, CXString, CXStringCodeUnitLess>;
  using NumberProperties = std::map<CXString, double, CXStringCodeUnitLess>;

  // Starts the relay program (the driver's telemetry-relay file of the
  // printer; without a printer "pulsesvc.exe" beside toolbase) with the
  // event, printer name, "key|value;" properties (with "APP_PID" and, for
  // print events, the calling application added where absent) and
  // "key|%f;" measurements, each quoted by the platform's rule. In the
  // spooler the relay runs as the logged-on user. False when the program is
  // not installed or building the line failed; a recorder, when set, takes
  // the call instead.
  static bool LaunchTelemetryHelperExe(HANDLE hPrinter, const CXString& krcsEvent,
                                       const TextProperties& krmapText, const NumberProperties& krmapNumbers);

  // The seam for the tests: every later call is handed to the recorder
  // (program path and command line) and nothing is started; null ends it.
  using LaunchRecorder = void (*)(const CXString& krcsProgram, const CXString& krcsCommandLine);
  static void SetLaunchRecorderForTesting(LaunchRecorder pfnRecorder);
};
