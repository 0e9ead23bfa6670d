// The maker's port monitor as its own process beside the spooler stand-in:
//   portkeepd --root <platform root> --parent <pid of the starting spooler>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "PlatformRoot.h"
#include "PortMonitorBrokerServer.h"
#include "ProgramArgs.h"

namespace {

const progargs::ProgramUsage kUsage{
    "portkeepd", "the maker's port monitor beside the spooler stand-in; the spooler starts it, a user never does",
    "--root PLATFORM-ROOT [--parent PID]",
    "  --root PLATFORM-ROOT  the platform root it serves\n  --parent PID          the spooler's process; it ends with it",
    "build/bin/portkeepd --root build/samplemodel/root"};

}  // namespace

int main(int argc, char** argv) {
  if (const int kiExit = progargs::HandleStandardArguments(kUsage, argc, argv); kiExit >= 0) return kiExit;
  std::string root;
  int parent = 0;
  for (int i = 1; i < argc; i += 2) {
    if (i + 1 >= argc) return progargs::WrongUsage(kUsage, std::string(argv[i]) + " takes a value");
    if (std::strcmp(argv[i], "--root") == 0) root = argv[i + 1];
    else if (std::strcmp(argv[i], "--parent") == 0) parent = std::atoi(argv[i + 1]);
    else return progargs::WrongUsage(kUsage, std::string("unknown argument ") + argv[i]);
  }
  if (root.empty()) return progargs::WrongUsage(kUsage, "--root names the platform root");
  // Ends with the spooler that started it (the server watches its parent;
  // a death signal would follow the starting thread, not the process).
  if (parent != 0 && getppid() != parent) return 0;
  plat::PlatformRoot::Set(root);
  return plat::PortMonitorBrokerServer::Run(parent);
}
