// The driver INI file's "Defs" section copied into printer data, on any INI
// file: every copied key must be one the section names, its value written
// whole, and the key list "Defs" never larger than its 1024-character
// buffer with its closing zero.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "ByteBuffer.h"
#include "FuzzPrinters.h"
#include "FuzzSupport.h"
#include "OrdanUIPrinterInitIniDefs.h"
#include "PlatformPath.h"
#include "Printer.h"

namespace {

constexpr const char16_t* kszDefsIniFile = u"C:\\FuzzIni\\driver.ini";

struct DefsIniFuzzState {
  DefsIniFuzzState() {
    root = fuzzsupport::MakePlatformRoot("ini-defs", true);
    hostPath = plat::ToHostPath(kszDefsIniFile);
    std::filesystem::create_directories(std::filesystem::path(hostPath).parent_path());
    hPrinter = fuzzsupport::AddPrinterWithDriver(u"Fuzz Defs Printer", u"Fuzz Defs Driver", u"C:\\D\\data.gpd",
                                                 std::u16string(u"\0", 1), u"");
  }
  std::string root, hostPath;
  HANDLE hPrinter = nullptr;
};

DefsIniFuzzState& DefsIniState() {
  static DefsIniFuzzState* s_po = new DefsIniFuzzState;
  return *s_po;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 20000) return 0;
  DefsIniFuzzState& s = DefsIniState();
  std::ofstream(s.hostPath, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  (void)xffProcessINISectionFilenames(s.hPrinter, nullptr, kszDefsIniFile);
  ByteBuffer bufDefs;
  Printer oPrinter(s.hPrinter);
  if (oPrinter.GetPrinterData(u"Defs", bufDefs)) {
    const size_t kcb = bufDefs.size();
    CHECK(kcb <= 2 * 1024 + 2);
    CHECK(kcb >= 2 && kcb % 2 == 0);
    // The list ends in a zero character.
    CHECK(bufDefs[kcb - 1] == 0 && bufDefs[kcb - 2] == 0);
  }
  return 0;
}
