// regtool: imports and exports registry files.
//
//   regtool import FILE.reg        writes the keys and values of the file
//   regtool export KEY [FILE.reg]  writes KEY and all below it (to stdout without FILE)
//
// KEY starts with its root: HKEY_LOCAL_MACHINE\SOFTWARE\Ordan (or HKLM\..., HKCU\..., HKU\...).
// The registry is the one below $ORDAN_PLATFORM_ROOT. Writing below
// HKEY_LOCAL_MACHINE needs an administrator (see plat::Identity).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "RegFile.h"
#include "Registry.h"
#include "ProgramArgs.h"

namespace {

const progargs::ProgramUsage kUsage{"regtool", "imports and exports registry files of the platform root's registry",
                                       "import FILE.reg\n       regtool export KEY [FILE.reg]", "  KEY starts with its root: HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan (or HKLM, HKCU, HKU)\n  the registry is the one below $ORDAN_PLATFORM_ROOT",
                                       "ORDAN_PLATFORM_ROOT=build/samplemodel/root build/bin/regtool export HKLM\\SOFTWARE\\Ordan"};

// The most a registry file to import may hold.
constexpr size_t kcbMostImport = size_t(64) << 20;

// The whole of a registry file to import: a regular file of at most
// kcbMostImport bytes. A pipe or a device may never end (or block the open
// itself) and a folder holds no keys: each is refused with why.
bool ReadImport(const char* pszPath, std::string& rBytes, std::string& rWhy) {
  const int fd = open(pszPath, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    rWhy = errno == ENOENT ? std::string("no such file") : std::string("cannot be read (") + std::strerror(errno) + ")";
    return false;
  }
  struct stat st {};
  bool ok = fstat(fd, &st) == 0;
  if (!ok) {
    rWhy = std::string("cannot be read (") + std::strerror(errno) + ")";
  } else if (S_ISDIR(st.st_mode)) {
    rWhy = "a folder, not a registry file";
    ok = false;
  } else if (!S_ISREG(st.st_mode)) {
    rWhy = "a pipe or a device, not a file; regtool imports a registry file saved whole";
    ok = false;
  }
  rBytes.clear();
  char buffer[65536];
  while (ok) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      rWhy = std::string("cannot be read (") + std::strerror(errno) + ")";
      ok = false;
    } else if (n == 0) {
      break;
    } else if (rBytes.size() + size_t(n) > kcbMostImport) {
      rWhy = "larger than a registry file (" + std::to_string(kcbMostImport >> 20) + " MiB at most)";
      ok = false;
    } else {
      rBytes.append(buffer, size_t(n));
    }
  }
  close(fd);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int kiExit = progargs::HandleStandardArguments(kUsage, argc, argv); kiExit >= 0) return kiExit;
  if (const std::string kstrOption = progargs::UnknownOption(argc, argv, ""); !kstrOption.empty())
    return progargs::WrongUsage(kUsage, "unknown option " + kstrOption);
  if (argc < 2) return progargs::WrongUsage(kUsage, "a command, import or export");
  std::string command = argv[1];
  if (command == "import" && argc == 3) {
    std::string bytes, why;
    if (!ReadImport(argv[2], bytes, why)) {
      std::fprintf(stderr, "regtool: %s: %s\n", argv[2], why.c_str());
      return 2;
    }
    std::vector<platreg::RegFile::Section> sections;
    std::string error;
    if (!platreg::RegFile::Parse(bytes.data(), bytes.size(), &sections, &error)) {
      std::fprintf(stderr, "regtool: %s: %s\n", argv[2], error.c_str());
      return 2;
    }
    LONG status = platreg::RegFile::Apply(sections, &error);
    if (status != ERROR_SUCCESS) {
      std::fprintf(stderr, "regtool: %s: %s\n", argv[2], error.c_str());
      return 3;
    }
    return 0;
  }
  if (command == "export" && (argc == 3 || argc == 4)) {
    std::string text, error;
    std::u16string path;
    if (!platreg::RegFile::FromUtf8(argv[2], &path))
      return progargs::WrongUsage(kUsage, "the key name is not UTF-8");
    LONG status = platreg::RegFile::Export(path, &text, &error);
    if (status != ERROR_SUCCESS) {
      std::fprintf(stderr, "regtool: %s\n", error.c_str());
      return 3;
    }
    if (argc == 3) {
      std::fwrite(text.data(), 1, text.size(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 2;
    }
    // A file that cannot be written keeps what it held.
    if (std::string why; !progargs::WriteWholeFile(argv[3], text, why)) {
      std::fprintf(stderr, "regtool: %s\n", why.c_str());
      return 2;
    }
    return 0;
  }
  return progargs::WrongUsage(kUsage, "import takes a file; export takes a key and an optional file");
}
