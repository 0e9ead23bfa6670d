// Compiles a dialog template of the platform's text form into the binary
// extended form (DLGTEMPLATEEX) that a module carries as a dialog resource.
//
//   dlgres <template.dlg> <output>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "DialogInternals.h"
#include "ProgramArgs.h"

namespace {

// Turns one text template into one binary resource in a single pass: read the whole file, parse it
// into a DialogTemplate, serialise that and write the bytes. The output file is opened only after
// the parse has succeeded, so a bad template leaves an existing output untouched.
const progargs::ProgramUsage kUsage{"dlgres", "compiles a dialog template of the window system's text form into its binary form (a build step)",
                                       "TEMPLATE.dlg OUTPUT", nullptr,
                                       "build/bin/dlgres trackwell/resources/Popup570.dlg Popup570.res"};

}  // namespace

int main(int argc, char** argv) {
  progargs::EndInOneLineWhenExhausted("dlgres");
  // A negative result means that no standard argument ended the run; zero or above is the exit
  // code.
  if (const int kiExit = progargs::HandleStandardArguments(kUsage, argc, argv); kiExit >= 0) return kiExit;
  if (const std::string kstrOption = progargs::UnknownOption(argc, argv, ""); !kstrOption.empty())
    return progargs::WrongUsage(kUsage, "unknown option " + kstrOption);
  if (argc != 3) return progargs::WrongUsage(kUsage, "a template and an output file");
  std::ifstream is(argv[1], std::ios::binary);
  // The extra parentheses around the first iterator keep this from being read as a function
  // declaration.
  const std::vector<uint8_t> vText((std::istreambuf_iterator<char>(is)), std::istreambuf_iterator<char>());
  uidialogs::DialogTemplate t;
  if (!is.eof() && !is.good()) return 1;
  if (!uidialogs::ParseDialogTemplate(vText.data(), vText.size(), t)) {
    std::fprintf(stderr, "dlgres: %s is no dialog template\n", argv[1]);
    return 1;
  }
  const std::vector<uint8_t> v = uidialogs::WriteDialogTemplateEx(t);
  std::ofstream os(argv[2], std::ios::binary);
  os.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
  // A failed open shows here too, since it sets the stream's fail state and the write then does
  // nothing.
  return os ? 0 : 1;
}
