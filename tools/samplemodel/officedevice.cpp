// officedevice PEERS-FILE: the main job's office printer on loopback until a
// SIGTERM, SIGINT or SIGHUP. Once the device answers, the file holds the
// value of ORDAN_DEVLINK_LOOPBACK_PEERS that sends the device's address to
// it ("192.0.2.50=<port>"); on the signal the agent stops, its folder goes
// and the file is removed, so that the next run starts as this one did.
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "SimulatedOfficeDevice.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: officedevice PEERS-FILE\n");
    return 2;
  }
  // The signals are taken here, not by default handlers, so that the
  // agent's stop runs.
  sigset_t oSignals;
  sigemptyset(&oSignals);
  for (int iSignal : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&oSignals, iSignal);
  pthread_sigmask(SIG_BLOCK, &oSignals, nullptr);
  const std::filesystem::path kFile(argv[1]);
  sampleproduct::SimulatedOfficeDevice oDevice;
  if (!oDevice.Start()) {
    std::fprintf(stderr, "officedevice: the device does not start (snmpd missing?)\n");
    return 1;
  }
  {
    const std::filesystem::path kPart = kFile.string() + ".part";
    std::ofstream(kPart) << oDevice.PeersEntry() << "\n";
    std::error_code ec;
    std::filesystem::rename(kPart, kFile, ec);
    if (ec) {
      std::fprintf(stderr, "officedevice: %s cannot be written\n", kFile.c_str());
      return 1;
    }
  }
  int iSignal = 0;
  sigwait(&oSignals, &iSignal);
  oDevice.Stop();
  std::error_code ec;
  std::filesystem::remove(kFile, ec);
  return 0;
}
