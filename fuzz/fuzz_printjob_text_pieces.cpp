// printjob's text printed as it is read, against the same text printed a
// whole page at a time. The input: a piece-size byte and a text of long runs
// (RunsText: lines longer than the text reader holds at once). Read in
// pieces of that size, it prints what it prints whole, byte for byte but for
// the job's number and time stamps. Each input prints a long text twice: a
// target apart from fuzz_printjob_input, whose inputs are quick.
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTextPrinter.h"
#include "Gdi.h"
#include "GdiPrinting.h"
#include "PlainTextDocument.h"
#include "Spooler.h"

namespace {

// The job's bytes but for its number and time stamps, and its pages.
std::pair<int, std::string> PrintedJob(const std::function<int(HDC)>& kfnPrint) {
  const HDC khdc = CreateDCW(nullptr, fuzzsupport::kszTextPrinter, nullptr, nullptr);
  CHECK(khdc != nullptr);
  DOCINFOW oDoc{sizeof(DOCINFOW), u"Fuzz", nullptr, nullptr, 0};
  const int kiJob = StartDocW(khdc, &oDoc);
  CHECK(kiJob > 0);
  const int kcPages = kfnPrint(khdc);
  CHECK(EndDoc(khdc) > 0);
  CHECK(DeleteDC(khdc));
  std::vector<BYTE> vJob;
  CHECK(plat::ReadJobData(DWORD(kiJob), &vJob));
  std::istringstream in(std::string(vJob.begin(), vJob.end()));
  std::string strKept;
  for (std::string strLine; std::getline(in, strLine);)
    if (strLine.find("Date") == std::string::npos && strLine.find("JOB") == std::string::npos) strKept += strLine + "\n";
  return {kcPages, strKept};
}

}  // namespace

// fontconfig keeps blocks of its configuration unreachable for the life of
// the process (its own loss, not this code's): LeakSanitizer leaves them out.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// The printer, and fontconfig's and the faces' caches, made before the first
// input: what lives for the process is not one input's leak.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::TextPrinter();
  PrintedJob([](HDC hdc) { return PrintPlainText(hdc, {PlainTextPage{{u"warm"}}}); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 4096) return 0;
  fuzzsupport::TextPrinter();
  // Each row of a long line is measured: a text of at most 128 Ki units
  // keeps an input's two prints short.
  const size_t kcchPiece = data[0] < 0x80 ? size_t(data[0]) + 1 : size_t(data[0] - 0x7F) << 10;
  const std::u16string kstrText = fuzzsupport::RunsText(data + 1, size - 1, size_t(1) << 17);
  const auto kWhole = PrintedJob([&](HDC hdc) { return PrintPlainText(hdc, SplitPlainText(kstrText)); });
  const auto kRead = PrintedJob([&](HDC hdc) {
    size_t iNext = 0;
    PlainTextPageReader oReader([&](std::u16string& rstr) {
      if (iNext >= kstrText.size()) return false;
      rstr = kstrText.substr(iNext, kcchPiece);
      iNext += kcchPiece;
      return true;
    });
    return PrintPlainText(hdc, oReader);
  });
  CHECK(kWhole.first >= 1);
  CHECK(kWhole.first == kRead.first);
  CHECK(kWhole.second == kRead.second);
  return 0;
}
