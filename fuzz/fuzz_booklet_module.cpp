// Any bytes as a finished PostScript spool file through the booklet module,
// with the layout picked by the first byte (booklet, Fennick N-up, N-up,
// reverse, duplex, driver collation, binder handling). Beyond "no crash":
// the input is never changed, a result is a page count or one of the
// module's codes, and a run that found pages leaves an output file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "BookletJobData.h"
#include "BookletTestJobs.h"
#include "FuzzSupport.h"
#include "PlatformPath.h"

namespace {

constexpr const char16_t* kszBookletInput = u"C:\\FuzzBooklet\\job.spl";
constexpr const char16_t* kszBookletOutput = u"C:\\FuzzBooklet\\out.ps";

struct BookletFuzzState {
  BookletFuzzState() {
    root = fuzzsupport::MakePlatformRoot("booklet-module", false);
    input = plat::ToHostPath(kszBookletInput);
    output = plat::ToHostPath(kszBookletOutput);
    std::filesystem::create_directories(std::filesystem::path(input).parent_path());
    hModule = booklettest::BookletTestProcsetModule(u"C:\\FuzzBooklet\\inkpath.res");
    if (hModule == nullptr) __builtin_trap();
  }
  std::string root, input, output;
  HMODULE hModule = nullptr;
};

BookletFuzzState& BookletState() {
  static BookletFuzzState* s_po = new BookletFuzzState;
  return *s_po;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  BookletFuzzState& s = BookletState();
  const uint8_t kbMode = data[0];
  const std::string strInput(reinterpret_cast<const char*>(data + 1), size - 1);
  std::ofstream(s.input, std::ios::binary | std::ios::trunc) << strInput;
  std::error_code ignored;
  std::filesystem::remove(s.output, ignored);

  BookletJobData d;
  d.hModule = s.hModule;
  d.pszInputPath = kszBookletInput;
  d.pszOutputPath = kszBookletOutput;
  d.iDuplex = 1 + (kbMode & 3) % 3;
  d.fBooklet = (kbMode & 0x04) != 0;
  d.fFennickNup = (kbMode & 0x08) != 0 && !d.fBooklet;
  d.fNup = (kbMode & 0x10) != 0 && !d.fBooklet;
  d.fReverse = (kbMode & 0x20) != 0;
  d.fDriverCollation = (kbMode & 0x40) != 0;
  d.iCopies = d.fDriverCollation ? 2 : 1;
  d.fBinderHandling = (kbMode & 0x80) != 0;
  d.fMirroredOrder = (kbMode & 0x01) != 0;
  d.iSheetOrder = (kbMode & 0x02) != 0 ? 2 : 1;
  d.iFennickNupLayout = (kbMode & 0x20) != 0 ? 4 : 2;
  d.iFennickNupThreshold = 3;
  d.iCreep = 25;
  d.iGutter = 10;
  d.fDocumentSize = 1;

  const LONG lResult = ProcessBookletSpoolFile(&d);
  if (lResult < -1002) __builtin_trap();
  if (lResult > 0 && !std::filesystem::exists(s.output)) __builtin_trap();
  if (lResult > static_cast<LONG>(strInput.size())) __builtin_trap();
  if (booklettest::BookletTestRead(s.input) != strInput) __builtin_trap();
  return 0;
}
