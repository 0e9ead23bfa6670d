// The maker's port monitor as its own process beside the spooler stand-in:
//   portkeepd --root <platform root> --parent <pid of the starting spooler>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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
  progargs::EndInOneLineWhenExhausted("portkeepd");
  if (const int kiExit = progargs::HandleStandardArguments(kUsage, argc, argv); kiExit >= 0) return kiExit;
  std::string root;
  int parent = 0;
  for (int i = 1; i < argc; i += 2) {
    const bool isRoot = std::strcmp(argv[i], "--root") == 0, isParent = std::strcmp(argv[i], "--parent") == 0;
    // The option is named before its value is looked for: an unknown one
    // is not "one that takes a value".
    if (!isRoot && !isParent)
      return progargs::WrongUsage(kUsage, progargs::IsOption(argv[i]) ? "unknown option " + std::string(argv[i])
                                                                      : "unknown argument " + progargs::Quoted(argv[i], '\''));
    if (i + 1 >= argc || progargs::IsOption(argv[i + 1]))
      return progargs::WrongUsage(kUsage, std::string(argv[i]) + (isRoot ? " takes the platform root's folder" : " takes a process id"));
    if (isRoot) {
      root = argv[i + 1];
      continue;
    }
    char* end = nullptr;
    const long value = std::strtol(argv[i + 1], &end, 10);
    if (end == argv[i + 1] || *end != '\0' || value <= 0 || value > INT32_MAX)
      return progargs::WrongUsage(kUsage, "--parent takes a process id, not " + progargs::Quoted(argv[i + 1], '\''));
    parent = int(value);
  }
  if (root.empty()) return progargs::WrongUsage(kUsage, "--root names the platform root");
  if (std::error_code ec; !std::filesystem::is_directory(root, ec))
    return progargs::Failure("portkeepd", root + ": the platform root is no folder");
  // Ends with the spooler that started it (the server watches its parent;
  // a death signal would follow the starting thread, not the process).
  if (parent != 0 && getppid() != parent) return 0;
  plat::PlatformRoot::Set(root);
  return plat::PortMonitorBrokerServer::Run(parent);
}
