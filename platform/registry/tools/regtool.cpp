// regtool: imports and exports registry files.
//
//   regtool import FILE.reg        writes the keys and values of the file
//   regtool export KEY [FILE.reg]  writes KEY and all below it (to stdout without FILE)
//
// KEY starts with its root: HKEY_LOCAL_MACHINE\SOFTWARE\Ordan (or HKLM\..., HKCU\..., HKU\...).
// The registry is the one below $ORDAN_PLATFORM_ROOT. Writing below
// HKEY_LOCAL_MACHINE needs an administrator (see plat::Identity).
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RegFile.h"
#include "Registry.h"
#include "ProgramArgs.h"

namespace {

const progargs::ProgramUsage kUsage{"regtool", "imports and exports registry files of the platform root's registry",
                                       "import FILE.reg\n       regtool export KEY [FILE.reg]", "  KEY starts with its root: HKEY_LOCAL_MACHINE\\SOFTWARE\\Ordan (or HKLM, HKCU, HKU)\n  the registry is the one below $ORDAN_PLATFORM_ROOT",
                                       "ORDAN_PLATFORM_ROOT=build/samplemodel/root build/bin/regtool export HKLM\\SOFTWARE\\Ordan"};

// A registry file is a few keys of text: a larger one is not one.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

// The file's bytes, or false with why it cannot be read, in words: a folder
// or a device given for the file is refused before it is read (reading a
// folder throws from the stream).
bool ReadRegFile(const char* path, std::string& bytes, std::string& why) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) {
    why = "no such file";
    return false;
  }
  if (std::filesystem::is_directory(status)) {
    why = "a folder, not a registry file";
    return false;
  }
  if (!std::filesystem::is_regular_file(status)) {
    why = "not a plain file";
    return false;
  }
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > kMaxFileBytes) {
    why = ec ? "its size cannot be read" : "larger than a registry file (64 MiB at most)";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  bytes.resize(size_t(size));
  if (!in || !in.read(bytes.data(), std::streamsize(bytes.size())) || in.gcount() != std::streamsize(size)) {
    why = std::string("cannot be read (") + std::strerror(errno) + ")";
    return false;
  }
  return true;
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
    if (!ReadRegFile(argv[2], bytes, why)) {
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
    if (!platreg::RegFile::FromUtf8(argv[2], &path)) {
      std::fprintf(stderr, "regtool: the key name is not UTF-8\n");
      return 1;
    }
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
