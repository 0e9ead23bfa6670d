// pulsesvc: the telemetry relay. Started once per event with the event on
// its command line; always ends with 0 (2 for a first word that is an
// option it does not know or no event).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "PlatformHandles.h"
#include "PlatformProcessLaunch.h"
#include "ProgramArgs.h"
#include "RelayDebug.h"
#include "TelemetryMaster.h"
#include "XSharedMemory.h"

int wWinMain(HINSTANCE, HINSTANCE, LPWSTR pszCommandLine, int) {
  const std::u16string kstrCommandLine = pszCommandLine != nullptr ? pszCommandLine : u"";
  if (kstrCommandLine.empty()) return 0;
  RELAY_DEBUG_MSG(u"wWinMain", u"START : TelemetryHelper::WinMain");
  {
    Master oMaster;
    const auto kStart = std::chrono::steady_clock::now();
    if (!oMaster.IsProcessStateRunning()) {
      // The first relay stays for the others' events: started by a user at
      // a terminal, it would look hung (the driver's starts say nothing).
      if (isatty(STDERR_FILENO))
        std::fprintf(stderr,
                     "pulsesvc.exe: relaying the event, then waiting up to %u s for the driver's further events "
                     "before it ends (Ctrl-C ends it)\n",
                     unsigned((XSharedMemory::WaitMilliseconds() + 999) / 1000));
      oMaster.ProcessMessageFromNewInstance(kstrCommandLine);
      RELAY_DEBUG_MSG(u"wWinMain", u"TimeTaken to TelemetryHelper::WinMain::ProcessMessageFromNewInstance : %ld",
                      static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                            std::chrono::steady_clock::now() - kStart)
                                            .count()));
    } else {
      oMaster.SendMessageToExistingInstance(kstrCommandLine);
      RELAY_DEBUG_MSG(u"wWinMain", u"TimeTaken to TelemetryHelper::WinMain::SendMessageToExistingInstance : %ld",
                      static_cast<long>(std::chrono::duration_cast<std::chrono::microseconds>(
                                            std::chrono::steady_clock::now() - kStart)
                                            .count()));
    }
    if (g_hInstanceMutex != nullptr) {
      CloseHandle(g_hInstanceMutex);
      g_hInstanceMutex = nullptr;
    }
    RELAY_DEBUG_MSG(u"wWinMain", u"END : TelemetryHelper::WinMain");
  }
  return 0;
}

namespace {

const progargs::ProgramUsage kUsage{
    "pulsesvc.exe", "the telemetry relay: takes one usage event from the driver and relays it, one process a master",
    "EVENT [PRINTER [TEXTS [NUMBERS]]]",
    "  EVENT    the event, KIND|NAME:TYPE, as the driver passes it\n"
    "  PRINTER  the printer it is about\n"
    "  TEXTS    its text properties, KEY|VALUE; each\n"
    "  NUMBERS  its number properties, KEY|NUMBER; each",
    "pulsesvc.exe \"Print|PrintEventType:Default\" \"Ordan Office C5540 MFP\" \"CallingApplication|printjob;\" "
    "\"NumberPages|3;\""};

}  // namespace

int main(int argc, char** argv) {
  progargs::EndInOneLineWhenExhausted("pulsesvc.exe");
  // Only the first word can ask for help: the event's text may read like anything.
  if (argc > 1) {
    if (const int kiExit = progargs::HandleStandardArguments(kUsage, 2, argv); kiExit >= 0) return kiExit;
    if (argv[1][0] == '-' && argv[1][1] == '-')
      return progargs::WrongUsage(kUsage, std::string("unknown option ") + argv[1]);
  }
  // The platform's command line without the program's own path, as the
  // entry is given it.
  const std::u16string kstrLine = GetCommandLineW();
  size_t i = 0;
  if (!kstrLine.empty() && kstrLine[0] == u'"') {
    i = kstrLine.find(u'"', 1);
    i = i == std::u16string::npos ? kstrLine.size() : i + 1;
  } else {
    while (i < kstrLine.size() && kstrLine[i] != u' ' && kstrLine[i] != u'\t') ++i;
  }
  while (i < kstrLine.size() && (kstrLine[i] == u' ' || kstrLine[i] == u'\t')) ++i;
  std::u16string strArguments = kstrLine.substr(i);
  // A line that is no event is said before the process takes the master's
  // place (which waits for other events before it ends).
  if (argc > 1 && !strArguments.empty() && !Master::IsEvent(strArguments))
    return progargs::WrongUsage(kUsage, progargs::Quoted(argv[1], '\'') +
                                            " is no usage event: its first word is KIND|NAME:TYPE, as the driver passes it");
  // A faster clock for the tests that start the program.
  if (const char* psz = std::getenv("ORDAN_TEST_PULSESVC_WAIT_MS"); psz != nullptr && std::atoi(psz) > 0) {
    XSharedMemory::SetWaitForTesting(static_cast<DWORD>(std::atoi(psz)));
    Master::SetWorkerWaitForTesting(std::atoi(psz));
  }
  wWinMain(nullptr, nullptr, strArguments.data(), 0);
  return 0;
}
