// Compiles a dialog template of the platform's text form into the binary
// extended form (DLGTEMPLATEEX) that a module carries as a dialog resource.
//
//   dlgres <template.dlg> <output>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "DialogInternals.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: dlgres <template.dlg> <output>\n");
    return 2;
  }
  std::ifstream is(argv[1], std::ios::binary);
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
  return os ? 0 : 1;
}
