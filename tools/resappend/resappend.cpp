// Build-time tool: adds custom resources to a binary's resource data file
// (the "<binary>.rsrc" that verstamp writes), one line per resource.
//
//   resappend <data file> [<type> <name> <file>]... [S <id> <text>]...
//
// `type` and `name` are "#<number>" or a name of printable characters
// without tabs; the type S adds a string of the string table instead; a resource the file already holds is an error of the
// platform's reader, so run it once after each verstamp.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include "ProgramArgs.h"

namespace {

bool IsName(const std::string& s) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (c <= 0x20 || c > 0x7E) return false;
  return true;
}

std::string Base64(const std::string& krBytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < krBytes.size(); i += 3) {
    const unsigned v = unsigned((unsigned char)krBytes[i]) << 16 | unsigned((unsigned char)krBytes[i + 1]) << 8 |
                       (unsigned char)krBytes[i + 2];
    out += kDigits[v >> 18 & 63];
    out += kDigits[v >> 12 & 63];
    out += kDigits[v >> 6 & 63];
    out += kDigits[v & 63];
  }
  if (i < krBytes.size()) {
    unsigned v = unsigned((unsigned char)krBytes[i]) << 16;
    if (i + 1 < krBytes.size()) v |= unsigned((unsigned char)krBytes[i + 1]) << 8;
    out += kDigits[v >> 18 & 63];
    out += kDigits[v >> 12 & 63];
    out += i + 1 < krBytes.size() ? kDigits[v >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

}  // namespace

namespace {

const progargs::ProgramUsage kUsage{"resappend", "adds resources to a binary's resource data file (a build step)",
                                       "DATA-FILE [TYPE NAME FILE]... [S ID TEXT]...", nullptr,
                                       "build/bin/resappend build/bin/mondesk.exe.rsrc 23 573 StatusPage573.htm"};

}  // namespace

int main(int argc, char** argv) {
  progargs::EndInOneLineWhenExhausted("resappend");
  if (const int kiExit = progargs::HandleStandardArguments(kUsage, argc, argv); kiExit >= 0) return kiExit;
  if (const std::string kstrOption = progargs::UnknownOption(argc, argv, ""); !kstrOption.empty())
    return progargs::WrongUsage(kUsage, "unknown option " + kstrOption);
  if (argc < 2 || (argc - 2) % 3 != 0) return progargs::WrongUsage(kUsage, "a data file and whole triples");
  std::string strLines;
  for (int i = 2; i + 2 < argc; i += 3) {
    if (!IsName(argv[i]) || !IsName(argv[i + 1])) {
      std::fprintf(stderr, "resappend: %s %s is no resource name\n", argv[i], argv[i + 1]);
      return 1;
    }
    if (std::string(argv[i]) == "S") {
      std::string strText;
      for (const char* p = argv[i + 2]; *p != 0; ++p) strText += *p == '\\' ? std::string("\\\\") : std::string(1, *p);
      strLines += std::string("S\t") + argv[i + 1] + "\t" + strText + "\n";
      continue;
    }
    std::ifstream in(argv[i + 2], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "resappend: cannot read %s\n", argv[i + 2]);
      return 1;
    }
    const std::string strBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    strLines += std::string("R\t") + argv[i] + "\t" + argv[i + 1] + "\t" + Base64(strBytes) + "\n";
  }
  std::ifstream existing(argv[1], std::ios::binary);
  if (!existing) {
    std::fprintf(stderr, "resappend: %s does not exist\n", argv[1]);
    return 1;
  }
  std::string strText((std::istreambuf_iterator<char>(existing)), std::istreambuf_iterator<char>());
  existing.close();
  if (!strText.empty() && strText.back() != '\n') strText += '\n';
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << strText << strLines;
  return out ? 0 : 1;
}
