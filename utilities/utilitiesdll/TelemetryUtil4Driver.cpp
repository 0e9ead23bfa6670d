#include "TelemetryUtil4Driver.h"

#include <atomic>
#include <exception>
#include <string>

#include "Application.h"
#include "DriverLoadedContext.h"
#include "OperatingSystem.h"
#include "OrdanDebugMsg.h"
#include "PlatformCommandLineQuote.h"
#include "PlatformFiles.h"
#include "PlatformProcess.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "RevertToPrinterSelfWrapper.h"
#include "XProcess.h"

namespace {

std::atomic<TelemetryUtil4Driver::LaunchRecorder> g_pfnTelemetryLaunchRecorder{nullptr};

constexpr char16_t kszRelayProgram[] = u"pulsesvc.exe";

// One argument by the platform's command-line rule, so the relay gets back
// exactly the text.
CXString Quoted(const CXString& krcs) {
  const std::u16string kstr(krcs.GetLpcwstr(), static_cast<size_t>(krcs.GetLength()));
  return CXString(plat::QuoteCommandLineArgument(kstr).c_str());
}

CXString TelemetryRundll32Version() {
  OperatingSystem oOs;
  ULONGLONG ullVersion = 0;
  if (!oOs.GetFileVersion(CXString(u"rundll32.exe"), ullVersion)) return CXString();
  return CXString::FormatString(u"%ld.%ld.%ld.%ld", static_cast<long>((ullVersion >> 48) & 0xFFFF),
                                static_cast<long>((ullVersion >> 32) & 0xFFFF),
                                static_cast<long>((ullVersion >> 16) & 0xFFFF), static_cast<long>(ullVersion & 0xFFFF));
}

// The folder of toolbase itself, where the driver's files are installed.
CXString TelemetryToolbaseFolder() {
  const HMODULE hToolbase =
      plat::GetModuleOfAddress(reinterpret_cast<const void*>(&TelemetryUtil4Driver::LaunchTelemetryHelperExe));
  return hToolbase != nullptr ? OperatingSystem().GetModulePath(hToolbase) : CXString();
}

}  // namespace

void TelemetryUtil4Driver::SetLaunchRecorderForTesting(LaunchRecorder pfnRecorder) {
  g_pfnTelemetryLaunchRecorder = pfnRecorder;
}

bool TelemetryUtil4Driver::LaunchTelemetryHelperExe(HANDLE hPrinter, const CXString& krcsEvent,
                                                    const TextProperties& krmapText,
                                                    const NumberProperties& krmapNumbers) {
  try {
    TextProperties mapText = krmapText;
    mapText.emplace(CXString(u"APP_PID"), Application::GetAppSesssionIdForTelemetry());
    if (krcsEvent.Find(u"Print") >= 0 && mapText.find(CXString(u"CallingApplication")) == mapText.end()) {
      const Application koApp;
      CXString csApp = koApp.GetCallingApplicationFilename();
      CXString csVersion;
      if (csApp.Find(u"printui.dll") >= 0) {
        csApp = u"rundll32.exe";
        csVersion = TelemetryRundll32Version();
      } else {
        csVersion = koApp.GetCallingApplicationOrDllVersionString();
      }
      mapText[CXString(u"CallingApplication")] = csApp;
      mapText.emplace(CXString(u"CallingAppVersion"), csVersion);
    }
    CXString csText;
    for (const auto& [krcsKey, krcsValue] : mapText)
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
      // Never the current folder, which anyone may have filled.
      csProgram = CXString::FormatString(u"%s\\%s", TelemetryToolbaseFolder(), CXString(kszRelayProgram));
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
    const DriverLoadedContext koContext;
    XProcess oProcess;
    if (!koContext.IsSpoolerContext()) {
      oProcess.SpawnProcess(kcsCommandLine, 0, nullptr);
      return true;
    }
    // In the spooler the relay runs as the user logged on, not as the client
    // being served nor as the spooler, when someone is logged on.
    RevertToPrinterSelfWrapper oRevert;
    oRevert.RemoveImpersonationToken();
    const HANDLE hToken = oProcess.GetTokenForLoggedInUser();
    if (hToken == INVALID_HANDLE_VALUE)
      oProcess.SpawnProcess(kcsCommandLine, 0, nullptr);
    else
      oProcess.SpawnProcessAsUser(hToken, kcsCommandLine, 0, nullptr);
    oRevert.RestoreImpersonationToken();
    return true;
  } catch (const std::exception& e) {
    X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                u"TelemetryUtil4Driver::LaunchTelemetryHelperExe: exception");
    (void)e;
  }
  return false;
}
