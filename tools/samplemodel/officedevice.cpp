// officedevice [--finisher simple|advanced] PEERS-FILE: the main job's office
// printer on loopback (or the office printer of that finisher kind) until a
// SIGTERM, SIGINT or SIGHUP, or until the process that started it ends. Once
// the device answers, the file holds the value of ORDAN_DEVLINK_LOOPBACK_PEERS
// that sends the device's address to it ("192.0.2.50=<port>"); on the signal
// the agent stops, its folder goes and the file is removed, so that the next
// run starts as this one did.
#include <errno.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "ProgramArgs.h"
#include "SimulatedOfficeDevice.h"

namespace {

// The signals reach the main thread through a pipe, so that the agent's stop
// runs. They stay unblocked: a blocked mask would pass to snmpd, which
// could then not be stopped.
int g_afdSignal[2] = {-1, -1};

void OnSignal(int) {
  const int kiErrno = errno;
  const char kch = 's';
  [[maybe_unused]] const ssize_t kcb = write(g_afdSignal[1], &kch, 1);
  errno = kiErrno;
}

const progargs::ProgramUsage kUsage{
    "officedevice",
    "the main job's office printer simulated on loopback (snmpd and a web server) until SIGTERM, SIGINT or "
    "SIGHUP, or until the process that started it ends",
    "[--finisher simple|advanced] PEERS-FILE",
    "  --finisher  the office printer with a simple or an advanced finisher instead (its own address)\n"
    "  PEERS-FILE  written once the device answers: the value of ORDAN_DEVLINK_LOOPBACK_PEERS that names "
    "it;\n"
    "              removed when the device stops",
    "build/bin/officedevice build/samplemodel-device.peers &"};

}  // namespace

int main(int argc, char** argv) {
  progargs::EndInOneLineWhenExhausted("officedevice");
  if (const int kiExit = progargs::HandleStandardArguments(kUsage, argc, argv); kiExit >= 0) return kiExit;
  if (const std::string kstrOption = progargs::UnknownOption(argc, argv, "--finisher"); !kstrOption.empty())
    return progargs::WrongUsage(kUsage, "unknown option " + kstrOption);
  const sampleproduct::SimulatedDeviceFixture* kpoFixture = &sampleproduct::kOfficeDevice;
  if (argc > 1 && std::strcmp(argv[1], "--finisher") == 0) {
    if (argc > 2 && std::strcmp(argv[2], "simple") == 0)
      kpoFixture = &sampleproduct::kSimpleFinisherDevice;
    else if (argc > 2 && std::strcmp(argv[2], "advanced") == 0)
      kpoFixture = &sampleproduct::kAdvancedFinisherDevice;
    else
      return progargs::WrongUsage(kUsage, "--finisher takes simple or advanced");
    argv += 2;
    argc -= 2;
  }
  if (argc != 2) return progargs::WrongUsage(kUsage, "one peers file");
  if (pipe(g_afdSignal) != 0) return 1;
  struct sigaction oAction {};
  oAction.sa_handler = OnSignal;
  sigemptyset(&oAction.sa_mask);
  for (int iSignal : {SIGTERM, SIGINT, SIGHUP}) sigaction(iSignal, &oAction, nullptr);
  // A starter killed outright (run.sh by SIGKILL: none of its traps runs)
  // would leave the device serving, its agent and folder with it: its end
  // is this one's SIGTERM. A starter gone before the word was given is the
  // same.
  const pid_t kStarter = getppid();
  if (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() != kStarter) OnSignal(SIGTERM);
  const std::filesystem::path kFile(argv[1]);
  // A file that cannot be written is said before the device starts.
  if (std::string strWhy; !progargs::CanWriteFile(kFile.string(), strWhy))
    return progargs::Failure("officedevice", strWhy);
  sampleproduct::SimulatedOfficeDevice oDevice(*kpoFixture);
  if (!oDevice.Start()) {
    return progargs::Failure("officedevice", "the device does not start (is snmpd installed? scripts/setup-deps.sh installs it)");
  }
  if (std::string strWhy; !progargs::WriteWholeFile(kFile.string(), oDevice.PeersEntry() + "\n", strWhy)) {
    oDevice.Stop();
    return progargs::Failure("officedevice", strWhy);
  }
  char ch = 0;
  while (read(g_afdSignal[0], &ch, 1) < 0 && errno == EINTR) {
  }
  oDevice.Stop();
  std::error_code ec;
  std::filesystem::remove(kFile, ec);
  return 0;
}
