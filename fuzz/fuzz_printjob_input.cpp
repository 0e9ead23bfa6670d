// printjob's outside input and the core driver's text: the first byte
// chooses. 0 - the rest is a text file: decoded, split into pages whose lines
// hold no line end or form feed, and its first lines printed through a
// printer device context of the core driver alone; the PostScript strings of
// each line's rows (a line wider than the page is wrapped), read back, spell
// the line (its Latin-1 in the re-encoded font's first copy, any other
// character in a further copy). 1 - the rest is an application's DEVMODE (its
// announced sizes backed by zeros) for a device context that prints an empty
// page. 2 - the rest is a command line, its arguments split at zero bytes.
// (A long text printed as it is read is fuzz_printjob_text_pieces's.)
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Devmode.h"
#include "FuzzSupport.h"
#include "FuzzTextPrinter.h"
#include "Gdi.h"
#include "GdiPrinting.h"
#include "PlainTextDocument.h"
#include "PlatformPath.h"
#include "PrintJobCommandLine.h"
#include "Spooler.h"

namespace {

// A shown code: the copy of the re-encoded font it is shown in (0 holds ASCII
// and Latin-1 at their own codes) and its code there.
struct ShownCode {
  int iCopy;
  unsigned char uCode;
};

// What each "moveto" line of the job shows, unescaped: the runs of codes its
// "(...) show" strings give, each in the copy its "findfont" names.
std::vector<std::vector<ShownCode>> ShownLines(const std::string& krstrJob) {
  std::vector<std::vector<ShownCode>> v;
  for (size_t pos = 0; (pos = krstrJob.find(" moveto (", pos)) != std::string::npos;) {
    const size_t kFont = krstrJob.rfind("-Ord", pos);
    CHECK(kFont != std::string::npos);
    int iCopy = std::atoi(krstrJob.c_str() + kFont + 4);
    pos += 9;
    std::vector<ShownCode> vLine;
    for (;;) {
      while (pos < krstrJob.size() && krstrJob[pos] != ')') {
        char ch = krstrJob[pos++];
        if (ch == '\\') {
          CHECK(pos < krstrJob.size());
          if (krstrJob[pos] >= '0' && krstrJob[pos] <= '7') {
            CHECK(pos + 3 <= krstrJob.size());
            ch = char(std::stoi(krstrJob.substr(pos, 3), nullptr, 8));
            pos += 3;
          } else {
            ch = krstrJob[pos++];
          }
        }
        vLine.push_back({iCopy, static_cast<unsigned char>(ch)});
      }
      CHECK(krstrJob.compare(pos, 6, ") show") == 0);
      pos += 6;
      CHECK(pos < krstrJob.size());
      if (krstrJob[pos] == '\n') break;
      // The next run: " /<font>-Ord<copy> findfont <size> scalefont setfont (".
      CHECK(krstrJob.compare(pos, 2, " /") == 0);
      const size_t kNext = krstrJob.find("-Ord", pos);
      const size_t kOpen = krstrJob.find(" setfont (", pos);
      CHECK(kNext != std::string::npos && kOpen != std::string::npos && kNext < kOpen);
      iCopy = std::atoi(krstrJob.c_str() + kNext + 4);
      pos = kOpen + 10;
    }
    v.push_back(std::move(vLine));
  }
  return v;
}

// Whether the shown rows, in order, spell the lines: a line wider than the
// page is wrapped into rows, anywhere, and the blanks where it was cut may be
// left out. Every line has a row; rows do not say where a line starts, so
// each reading that still fits is followed (a set of line and position).
bool RowsSpellLines(const std::vector<std::string>& krvRows, const std::vector<std::string>& krvLines) {
  if (krvLines.empty()) return krvRows.empty();
  // (line, position, whether the line has a row yet)
  std::set<std::tuple<size_t, size_t, bool>> setStates = {{0, 0, false}};
  const auto kfnRestIsBlank = [&](size_t iLine, size_t iPos) {
    return krvLines[iLine].find_first_not_of(' ', iPos) == std::string::npos;
  };
  for (const std::string& krRow : krvRows) {
    std::set<std::tuple<size_t, size_t, bool>> setNext;
    const auto kfnMatch = [&](size_t iLine, size_t iPos) {
      const std::string& krLine = krvLines[iLine];
      for (size_t i = iPos; i <= krLine.size(); ++i) {
        if (krLine.compare(i, krRow.size(), krRow) == 0) setNext.insert({iLine, i + krRow.size(), true});
        if (i == krLine.size() || krLine[i] != ' ') break;
      }
    };
    for (const auto& [iLine, iPos, fStarted] : setStates) {
      kfnMatch(iLine, iPos);
      if (fStarted && iLine + 1 < krvLines.size() && kfnRestIsBlank(iLine, iPos)) kfnMatch(iLine + 1, 0);
    }
    if (setNext.empty()) return false;
    setStates = std::move(setNext);
  }
  for (const auto& [iLine, iPos, fStarted] : setStates)
    if (iLine + 1 == krvLines.size() && fStarted && kfnRestIsBlank(iLine, iPos)) return true;
  return false;
}

int PrintLines(const std::vector<std::u16string>& krvLines, const void* pdm) {
  HDC hdc = CreateDCW(nullptr, fuzzsupport::kszTextPrinter, nullptr, pdm);
  CHECK(hdc != nullptr);
  DOCINFOW oDoc{sizeof(DOCINFOW), u"Fuzz", nullptr, nullptr, 0};
  const int kiJob = StartDocW(hdc, &oDoc);
  CHECK(kiJob > 0);
  CHECK(PrintPlainText(hdc, {PlainTextPage{krvLines}}) >= 1);
  CHECK(EndDoc(hdc) > 0);
  CHECK(DeleteDC(hdc));
  return kiJob;
}

}  // namespace

// fontconfig keeps blocks of its configuration unreachable for the life of
// the process (its own loss, not this code's): LeakSanitizer leaves them out.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// The printer, and fontconfig's and the faces' caches, made before the first
// input: what lives for the process is not one input's leak.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzsupport::TextPrinter();
  PrintLines({u"warm"}, nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 4096) return 0;
  const std::string kstrRest(reinterpret_cast<const char*>(data + 1), size - 1);
  fuzzsupport::TextPrinter();
  if (data[0] == 0) {
    std::u16string strText;
    if (!PrintJobUtf16(kstrRest, strText)) return 0;
    const std::vector<PlainTextPage> kvPages = SplitPlainText(strText);
    CHECK(!kvPages.empty());
    for (const PlainTextPage& krPage : kvPages)
      for (const std::u16string& krLine : krPage.vLines)
        CHECK(krLine.find_first_of(u"\r\n\f\t") == std::u16string::npos);
    std::vector<std::u16string> vLines;
    for (const std::u16string& krLine : kvPages.front().vLines)
      if (!krLine.empty() && vLines.size() < 20) vLines.push_back(krLine);
    const int kiJob = PrintLines(vLines, nullptr);
    std::vector<BYTE> vJob;
    CHECK(plat::ReadJobData(DWORD(kiJob), &vJob));
    // A row as text: a code of the first copy as itself, one of a further
    // copy as kchOther; a line likewise, its control characters as blanks and
    // a surrogate pair as one character.
    constexpr char kchOther = '\x01';
    std::vector<std::string> vRows;
    for (const std::vector<ShownCode>& krvRow : ShownLines(std::string(vJob.begin(), vJob.end()))) {
      std::string& rstr = vRows.emplace_back();
      for (const ShownCode& kr : krvRow) rstr.push_back(kr.iCopy == 0 ? char(kr.uCode) : kchOther);
    }
    std::vector<std::string> vExpected;
    for (const std::u16string& krLine : vLines) {
      std::string& rstr = vExpected.emplace_back();
      for (size_t j = 0; j < krLine.size(); ++j) {
        const char16_t ch = krLine[j];
        if (ch > 0xFF) {
          rstr.push_back(kchOther);
          if (ch >= 0xD800 && ch < 0xDC00 && j + 1 < krLine.size() && krLine[j + 1] >= 0xDC00 && krLine[j + 1] < 0xE000)
            ++j;
        } else {
          rstr.push_back(ch < 0x20 || (ch >= 0x7F && ch < 0xA0) ? ' ' : char(ch));
        }
      }
    }
    CHECK(RowsSpellLines(vRows, vExpected));
  } else if (data[0] == 1) {
    std::vector<BYTE> vDevmode(kstrRest.begin(), kstrRest.end());
    if (vDevmode.size() < sizeof(DEVMODEW)) vDevmode.resize(sizeof(DEVMODEW), 0);
    DEVMODEW oHead{};
    std::memcpy(&oHead, vDevmode.data(), sizeof oHead);
    const size_t kcbAnnounced = size_t(oHead.dmSize) + oHead.dmDriverExtra;
    if (vDevmode.size() < kcbAnnounced) vDevmode.resize(kcbAnnounced, 0);
    PrintLines({}, vDevmode.data());
  } else if (data[0] == 2) {
    std::vector<std::string> vArgs(1);
    for (char ch : kstrRest) {
      if (ch == 0) vArgs.emplace_back();
      else vArgs.back().push_back(ch);
    }
    PrintJobRequest oRequest;
    std::string strWhy;
    if (ParsePrintJobCommandLine(vArgs, oRequest, strWhy)) {
      CHECK(!oRequest.strPrinter.empty() && !oRequest.strDocument.empty());
    } else {
      CHECK(!strWhy.empty());
    }
  }
  return 0;
}
