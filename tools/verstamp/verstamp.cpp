// Build-time tool: attaches the version block to one of our binaries.
//
//   verstamp <binary> <major.minor.build.revision> <internal name> <description>
//            [--resource <type> <name> <file>]...
//
// Writes "<binary>.rsrc", the data file from which the platform's version
// queries read the binary's version resource: the file and product version,
// and under English (0x0409) with the Unicode code page (0x04B0) the texts
// FileDescription, FileVersion, InternalName, OriginalFilename, ProductName
// and ProductVersion.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "PlatformVersionInfo.h"
#include "ProgramArgs.h"

namespace {

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

bool IsPrintableAscii(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

std::string Base64Text(const std::string& krBytes) {
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < krBytes.size(); i += 3) {
    const size_t n = krBytes.size() - i < 3 ? krBytes.size() - i : 3;
    uint32_t v = 0;
    for (size_t k = 0; k < 3; ++k) v = (v << 8) | (k < n ? static_cast<unsigned char>(krBytes[i + k]) : 0u);
    for (size_t k = 0; k < 4; ++k) out += k <= n ? kAlphabet[(v >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

bool IsResourceName(const std::string& s) { return !s.empty() && IsPrintableAscii(s) && s.find('\t') == std::string::npos; }

}  // namespace

namespace {

const progargs::ProgramUsage kUsage{"verstamp", "attaches the version block and resources to one of the suite's binaries (a build step)",
                                       "BINARY MAJOR.MINOR.BUILD.REVISION INTERNAL-NAME DESCRIPTION [--resource TYPE NAME FILE]...", nullptr,
                                       "build/bin/verstamp build/bin/faxdesk.exe 5979.300.0.0 faxdesk \"Ordan fax phone book\""};

}  // namespace

int main(int argc, char** argv) {
  progargs::EndInOneLineWhenExhausted("verstamp");
  if (const int kiExit = progargs::HandleStandardArguments(kUsage, argc, argv); kiExit >= 0) return kiExit;
  if (const std::string kstrOption = progargs::UnknownOption(argc, argv, "--resource"); !kstrOption.empty())
    return progargs::WrongUsage(kUsage, "unknown option " + kstrOption);
  if (argc < 5 || (argc - 5) % 4 != 0) return progargs::WrongUsage(kUsage, "four arguments and whole --resource triples");
  std::string strResources;
  for (int i = 5; i < argc; i += 4) {
    if (std::string(argv[i]) != "--resource" || !IsResourceName(argv[i + 1]) || !IsResourceName(argv[i + 2])) {
      std::fprintf(stderr, "verstamp: a resource is --resource <type> <name> <file>\n");
      return 2;
    }
    std::ifstream in(argv[i + 3], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "verstamp: cannot read %s\n", argv[i + 3]);
      return 1;
    }
    const std::string strBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    strResources += std::string("R\t") + argv[i + 1] + "\t" + argv[i + 2] + "\t" + Base64Text(strBytes) + "\n";
  }
  const std::filesystem::path binary = std::filesystem::absolute(argv[1]);
  ULONG64 ullVersion = 0;
  if (!plat::ParseFileVersionText(argv[2], ullVersion)) {
    std::fprintf(stderr, "verstamp: %s is not a version of four parts from 0 to 65535\n", argv[2]);
    return 2;
  }
  if (!IsPrintableAscii(argv[3]) || !IsPrintableAscii(argv[4])) {
    std::fprintf(stderr, "verstamp: names and descriptions are printable ASCII\n");
    return 2;
  }
  if (!std::filesystem::is_regular_file(binary)) {
    std::fprintf(stderr, "verstamp: %s is not a file\n", binary.c_str());
    return 1;
  }
  const std::u16string strVersion = Wide(argv[2]);
  const std::vector<std::pair<std::u16string, std::u16string>> vStrings = {
      {u"FileDescription", Wide(argv[4])},
      {u"FileVersion", strVersion},
      {u"InternalName", Wide(argv[3])},
      {u"OriginalFilename", Wide(binary.filename().string())},
      {u"ProductName", u"Ordan"},
      {u"ProductVersion", strVersion},
  };
  if (!plat::WriteVersionResourceForHostFile(binary.string(),
                                            plat::BuildVersionInfoBlock(ullVersion, 0x0409, 0x04B0, vStrings))) {
    std::fprintf(stderr, "verstamp: cannot write %s.rsrc\n", binary.c_str());
    return 1;
  }
  if (!strResources.empty()) {
    std::ofstream out(binary.string() + ".rsrc", std::ios::binary | std::ios::app);
    out << strResources;
    out.close();
    if (!out) {
      std::fprintf(stderr, "verstamp: cannot write %s.rsrc\n", binary.c_str());
      return 1;
    }
  }
  return 0;
}
