// The maker's port monitor as its own process beside the spooler stand-in:
//   portkeepd --root <platform root> --parent <pid of the starting spooler>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "PlatformRoot.h"
#include "PortMonitorBrokerServer.h"

int main(int argc, char** argv) {
  std::string root;
  int parent = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--root") == 0) root = argv[i + 1];
    else if (std::strcmp(argv[i], "--parent") == 0) parent = std::atoi(argv[i + 1]);
    else return 2;
  }
  if (root.empty()) return 2;
  // Ends with the spooler that started it (the server watches its parent;
  // a death signal would follow the starting thread, not the process).
  if (parent != 0 && getppid() != parent) return 0;
  plat::PlatformRoot::Set(root);
  return plat::PortMonitorBrokerServer::Run(parent);
}
