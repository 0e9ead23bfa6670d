// Preloaded (LD_PRELOAD) into a program a test runs: as the program's
// libraries set themselves up, before its main, the process is sent the
// signal ORDAN_TEST_SIGNAL_WHILE_LOADING names (a number), as a Ctrl-C that
// comes while a program still loads.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

__attribute__((constructor)) void SignalWhileLoading() {
  const char* kpszSignal = getenv("ORDAN_TEST_SIGNAL_WHILE_LOADING");
  if (kpszSignal == nullptr) return;
  const int kiSignal = atoi(kpszSignal);
  if (kiSignal > 0) kill(getpid(), kiSignal);
}

}  // namespace
