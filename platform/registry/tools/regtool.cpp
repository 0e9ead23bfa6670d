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
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "RegFile.h"
#include "Registry.h"
#include "PlatformFiles.h"
#include "PlatformRoot.h"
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

// The registry's own store: its folders, and the hives and logs in them.
// An export written over one would lose the registry it was read from.
bool IsTheRegistrysStore(const std::string& krstrFile) {
  std::error_code ec;
  const std::filesystem::path kFile(krstrFile);
  const std::string kstrStore = plat::PlatformRoot::Get() + "/registry";
  for (const std::filesystem::path& krFolder : {std::filesystem::path(kstrStore), std::filesystem::path(kstrStore) / "users"}) {
    if (std::filesystem::equivalent(kFile.parent_path(), krFolder, ec)) return true;
    for (const auto& krEntry : std::filesystem::directory_iterator(krFolder, ec))
      if (std::filesystem::equivalent(kFile, krEntry.path(), ec)) return true;
  }
  return false;
}

// The file a name of the user's reaches as the platform's calls reach it:
// its links followed as the shell follows them, a name in another case taken
// where the exact one is missing. False with rstrWhy naming it as given.
bool ReachedFile(const std::string& krstrGiven, std::string& rstrFile, std::string& rstrNames, std::string& rstrWhy) {
  std::error_code ec;
  rstrFile = plat::ReachedHostFile(krstrGiven, ec);
  if (ec) {
    rstrWhy = "cannot be named (" + ec.message() + ")";
    return false;
  }
  // Said with the name as given when it reaches another file than it spells.
  rstrNames = rstrFile == std::filesystem::absolute(krstrGiven, ec).string() ? std::string() : "names " + rstrFile + ": ";
  return true;
}

// The file the export goes to, checked before the registry is read.
bool ExportFile(const std::string& krstrGiven, std::string& rstrFile, std::string& rstrWhy) {
  std::string strNames;
  if (!ReachedFile(krstrGiven, rstrFile, strNames, rstrWhy)) return false;
  if (IsTheRegistrysStore(rstrFile)) {
    rstrWhy = strNames + "is the registry's own store, which the export would overwrite";
    return false;
  }
  // "FILE: why", the reached name as its start.
  if (!progargs::CanWriteFile(rstrFile, rstrWhy)) {
    rstrWhy = strNames + rstrWhy.substr(rstrFile.size() + 2);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  progargs::EndInOneLineWhenExhausted("regtool");
  progargs::EndOnInterruption("regtool");
  plat::SetPartFileNotice(progargs::AddInterruptionPart, progargs::RemoveInterruptionPart);
  if (const int kiExit = progargs::HandleStandardArguments(kUsage, argc, argv); kiExit >= 0) return kiExit;
  if (const std::string kstrOption = progargs::UnknownOption(argc, argv, ""); !kstrOption.empty())
    return progargs::WrongUsage(kUsage, "unknown option " + kstrOption);
  if (argc < 2) return progargs::WrongUsage(kUsage, "a command, import or export");
  std::string command = argv[1];
  // An empty name would reach the working folder itself.
  if ((command == "import" && argc == 3 && argv[2][0] == '\0') || (command == "export" && argc == 4 && argv[3][0] == '\0'))
    return progargs::WrongUsage(kUsage, "the file's name is empty");
  if (command == "import" && argc == 3) {
    std::string bytes, why, file, names;
    if (!ReachedFile(argv[2], file, names, why) || !ReadImport(file.c_str(), bytes, why)) {
      std::fprintf(stderr, "regtool: %s: %s%s\n", argv[2], names.c_str(), why.c_str());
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
    std::string text, error, file;
    if (argc == 4 && !ExportFile(argv[3], file, error)) {
      std::fprintf(stderr, "regtool: %s: %s\n", argv[3], error.c_str());
      return 2;
    }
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
    if (std::string why; !progargs::WriteWholeFile(file, text, why)) {
      std::fprintf(stderr, "regtool: %s%s\n", argv[3], why.substr(file.size()).c_str());
      return 2;
    }
    return 0;
  }
  return progargs::WrongUsage(kUsage, "import takes a file; export takes a key and an optional file");
}
