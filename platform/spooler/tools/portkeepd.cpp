// The maker's port monitor as its own process beside the spooler stand-in:
//   portkeepd --root <platform root> --parent <pid of the starting spooler> [--ahead]
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "PlatformRoot.h"
#include "PlatformSecurity.h"
#include "PortMonitorBrokerServer.h"
#include "ProgramArgs.h"

namespace {

const progargs::ProgramUsage kUsage{
    "portkeepd", "the maker's port monitor beside the spooler stand-in; the spooler starts it, a user never does",
    "--root PLATFORM-ROOT [--parent PID] [--ahead] [--linger SECONDS]",
    "  --root PLATFORM-ROOT  the platform root it serves\n  --parent PID          the spooler's process; it ends with it\n"
    "  --ahead               started before any request: a start that fails is not said (the request that\n"
    "                        needs it starts one that says why)\n"
    "  --linger SECONDS      once the spooler has ended, it serves the root's next jobs until none has come\n"
    "                        for SECONDS (1 to 60)",
    "build/bin/portkeepd --root build/samplemodel/root"};

extern "C" char** environ;

// The folder its starter started it from, let go: the broker holds
// nothing of its starter's.
void LetGoOfTheImage() {
  struct stat stImage, stSelf;
  if (fstatat(plat::PortMonitorBrokerServer::kfdImage, "portkeepd", &stImage, AT_SYMLINK_NOFOLLOW) == 0 &&
      stat("/proc/self/exe", &stSelf) == 0 && stImage.st_dev == stSelf.st_dev && stImage.st_ino == stSelf.st_ino)
    close(plat::PortMonitorBrokerServer::kfdImage);
}

// Why the broker does not serve as it runs (empty: it serves). It serves
// every account as the local system account, so it runs only as shipped:
// no variable of the loader's in its environment but a library to preload,
// and no library mapped (a preloaded one among them) that a plain user may
// change, as the file calls of its root judge it.
std::string WhyNotAsShipped() {
  for (char** pp = environ; pp != nullptr && *pp != nullptr; ++pp)
    if (std::strncmp(*pp, "LD_", 3) == 0 && std::strncmp(*pp, "LD_PRELOAD=", 11) != 0) {
      const char* kpszEnd = std::strchr(*pp, '=');
      return "its environment names " + (kpszEnd != nullptr ? std::string(*pp, size_t(kpszEnd - *pp)) : std::string(*pp));
    }
  // The loaded objects named by path (not the program itself, nor the
  // kernel's own), judged together: the check follows every link of a name.
  std::vector<std::string> vLoaded;
  dl_iterate_phdr(
      [](dl_phdr_info* pInfo, size_t, void* pv) {
        const char* kpszName = pInfo->dlpi_name;
        if (kpszName != nullptr && kpszName[0] == '/') static_cast<std::vector<std::string>*>(pv)->push_back(kpszName);
        return 0;
      },
      &vLoaded);
  if (const size_t kiStray = plat::PlatformSecurity::FirstAPlainUserMayChange(vLoaded); kiStray < vLoaded.size())
    return "it has a library loaded that a plain user may change: " + vLoaded[kiStray];
  return std::string();
}

}  // namespace

int main(int argc, char** argv) {
  LetGoOfTheImage();
  progargs::EndInOneLineWhenExhausted("portkeepd");
  if (const int kiExit = progargs::HandleStandardArguments(kUsage, argc, argv); kiExit >= 0) return kiExit;
  std::string root;
  int parent = 0;
  bool ahead = false;
  int linger = 0;
  for (int i = 1; i < argc; i += 2) {
    if (std::strcmp(argv[i], "--ahead") == 0) {
      ahead = true;
      --i;
      continue;
    }
    const bool isRoot = std::strcmp(argv[i], "--root") == 0, isParent = std::strcmp(argv[i], "--parent") == 0,
               isLinger = std::strcmp(argv[i], "--linger") == 0;
    // The option is named before its value is looked for: an unknown one
    // is not "one that takes a value".
    if (!isRoot && !isParent && !isLinger)
      return progargs::WrongUsage(kUsage, progargs::IsOption(argv[i]) ? "unknown option " + std::string(argv[i])
                                                                      : "unknown argument " + progargs::Quoted(argv[i], '\''));
    if (i + 1 >= argc || progargs::IsOption(argv[i + 1]))
      return progargs::WrongUsage(kUsage, std::string(argv[i]) + (isRoot     ? " takes the platform root's folder"
                                                                   : isLinger ? " takes a number of seconds"
                                                                              : " takes a process id"));
    if (isRoot) {
      root = argv[i + 1];
      continue;
    }
    char* end = nullptr;
    const long value = std::strtol(argv[i + 1], &end, 10);
    if (isLinger) {
      if (end == argv[i + 1] || *end != '\0' || value < 1 || value > 60)
        return progargs::WrongUsage(kUsage, "--linger takes 1 to 60 seconds, not " + progargs::Quoted(argv[i + 1], '\''));
      linger = int(value);
      continue;
    }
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
  if (const std::string kstrWhy = WhyNotAsShipped(); !kstrWhy.empty()) {
    progargs::Failure("portkeepd", "the port monitor does not serve: " + kstrWhy);
    return plat::PortMonitorBrokerServer::kExitCannotStart;
  }
  return plat::PortMonitorBrokerServer::Run(parent, !ahead, linger);
}
