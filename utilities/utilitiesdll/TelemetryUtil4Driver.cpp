#include "TelemetryUtil4Driver.h"

#include <atomic>
#include <exception>

#include "OrdanDebugMsg.h"
#include "PlatformFiles.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "XProcess.h"

namespace {

std::atomic<TelemetryUtil4Driver::LaunchRecorder> g_pfnTelemetryLaunchRecorder{nullptr};

constexpr char16_t kszRelayProgram[] = u"pulsesvc.exe";

CXString Quoted(const CXString& krcs) { return CXString(u"\"") + krcs + CXString(u"\""); }

}  // namespace

void TelemetryUtil4Driver::SetLaunchRecorderForTesting(LaunchRecorder pfnRecorder) {
  g_pfnTelemetryLaunchRecorder = pfnRecorder;
}

bool TelemetryUtil4Driver::LaunchTelemetryHelperExe(HANDLE hPrinter, const CXString& krcsEvent,
                                                    const TextProperties& krmapText,
                                                    const NumberProperties& krmapNumbers) {
  try {
    CXString csText;
    for (const auto& [krcsKey, krcsValue] : krmapText)
      csText += krcsKey + CXString(u"|") + krcsValue + CXString(u";");
    CXString csNumbers;
    for (const auto& [krcsKey, kdValue] : krmapNumbers)
      csNumbers += krcsKey + CXString::FormatString(u"|%f;", kdValue);
    CXString csProgram;
    CXString csPrinterName;
    if (hPrinter != nullptr && hPrinter != INVALID_HANDLE_VALUE) {
      Printer oPrinter;
      oPrinter.SetPrinterHandle(hPrinter, false);
      oPrinter.GetPrinterName(csPrinterName);
      PrintDriver oDriver;
      csProgram = oDriver.GetDriverFiles(hPrinter, PrintDriver::FT_TELEMETRY_RELAY, CXString());
    } else {
      WCHAR szFolder[260] = {};
      const DWORD kcch = GetCurrentDirectoryW(260, szFolder);
      csProgram = CXString::FormatString(u"%s\\%s", kcch < 260 ? CXString(szFolder) : CXString(),
                                         CXString(kszRelayProgram));
    }
    const CXString kcsCommandLine = Quoted(csProgram) + CXString(u" ") + Quoted(krcsEvent) + CXString(u" ") +
                                    Quoted(csPrinterName) + CXString(u" ") + Quoted(csText) + CXString(u" ") +
                                    Quoted(csNumbers);
    if (const LaunchRecorder kpfn = g_pfnTelemetryLaunchRecorder.load(); kpfn != nullptr) {
      kpfn(csProgram, kcsCommandLine);
      return true;
    }
    // Only an installed relay is started.
    if (csProgram.IsEmpty() || GetFileAttributesW(csProgram.GetLpcwstr()) == INVALID_FILE_ATTRIBUTES)
      return false;
    XProcess oProcess;
    return oProcess.SpawnProcess(kcsCommandLine, 0, nullptr) != 0;
  } catch (const std::exception& e) {
    X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                u"TelemetryUtil4Driver::LaunchTelemetryHelperExe: exception");
    (void)e;
  }
  return false;
}
