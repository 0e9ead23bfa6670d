// printjob's text reader, which hands a page on in parts and a line longer
// than it holds at once in parts too. The input: a mode byte, a piece-size
// byte, four bound bytes and four shown bytes, then the text, a unit a byte
// (0xF8-0xFE: a unit of kachUnits; 0xFF n u: the unit u, (n + 1) * 1024
// times, so that a small input makes lines past the reader's part).
// Mode even: the reader, its bound of lines taken from the bound bytes in
// turn, told of each part's last line that goes on that the shown bytes'
// share of it was shown; its parts, joined, are the pages the whole text
// makes, no part holds more lines than its bound, and a line goes on only
// in a bounded part. Mode odd: the text printed as it is read prints what
// it prints a whole page at a time, byte for byte.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTextPrinter.h"
#include "Gdi.h"
#include "GdiPrinting.h"
#include "PlainTextDocument.h"
#include "Spooler.h"

namespace {

constexpr char16_t kachUnits[] = {0x20AC, 0x4E2D, 0xD83D, 0xDE00, 0xFEFF, 0x0100, 0xFFFF};
constexpr size_t kcbHead = 10;
// A printed text's lines are measured a row at a time: less of it keeps
// each input's print short.
constexpr size_t kcchMostRead = size_t(1) << 20, kcchMostPrinted = size_t(1) << 18;

char16_t UnitOf(uint8_t b) { return b < 0xF8 ? char16_t(b) : kachUnits[b - 0xF8]; }

std::u16string TextOf(const uint8_t* p, size_t n, size_t cchMost) {
  std::u16string str;
  for (size_t i = 0; i < n && str.size() < cchMost; ++i) {
    if (p[i] != 0xFF) {
      str.push_back(UnitOf(p[i]));
    } else if (i + 2 < n) {
      str.append(std::min((size_t(p[i + 1]) + 1) * 1024, cchMost - str.size()), UnitOf(p[i + 2]));
      i += 2;
    }
  }
  return str;
}

PlainTextPageReader::PieceSource Pieces(const std::u16string& krstrText, size_t cchPiece) {
  return [&krstrText, cchPiece, iNext = size_t(0)](std::u16string& rstr) mutable {
    if (iNext >= krstrText.size()) return false;
    rstr = krstrText.substr(iNext, cchPiece);
    iNext += cchPiece;
    return true;
  };
}

void CheckPartsMakeThePages(const std::u16string& krstrText, size_t cchPiece, const uint8_t* kpBounds,
                            const uint8_t* kpShown) {
  const std::vector<PlainTextPage> kvWhole = SplitPlainText(krstrText);
  PlainTextPageReader oReader(Pieces(krstrText, cchPiece));
  std::vector<std::vector<std::u16string>> vJoined;
  std::vector<std::u16string> vPage;
  // Of a line that goes on, what was shown of it so far.
  std::u16string strShown;
  bool fLineGoesOn = false, fPageGoesOn = false;
  for (size_t iPart = 0;; ++iPart) {
    CHECK(iPart <= 2 * krstrText.size() + 2);
    const size_t kcBound = kpBounds[iPart % 4] % 8;
    oReader.SetLinesMost(kcBound);
    PlainTextPage oPart;
    if (!oReader.NextPage(oPart)) break;
    if (kcBound > 0) CHECK(oPart.vLines.size() <= kcBound);
    for (const std::u16string& krLine : oPart.vLines) CHECK(krLine.find_first_of(u"\r\n\f\t") == std::u16string::npos);
    // The line that went on goes on in this part's first line.
    if (fLineGoesOn) {
      CHECK(!oPart.vLines.empty());
      oPart.vLines.front().insert(0, strShown);
    }
    const size_t kcchShownBefore = fLineGoesOn && oPart.vLines.size() == 1 ? strShown.size() : 0;
    fLineGoesOn = oPart.fLastLineGoesOn;
    if (fLineGoesOn) {
      CHECK(oPart.fGoesOn && kcBound > 0);
      const std::u16string kstrLast = std::move(oPart.vLines.back());
      oPart.vLines.pop_back();
      const size_t kcchHanded = kstrLast.size() - kcchShownBefore;
      CHECK(kcchHanded >= PlainTextPageReader::kcchLinePart);
      const size_t kcchShown = kcchHanded * kpShown[iPart % 4] / 255;
      strShown = kstrLast.substr(0, kcchShownBefore + kcchShown);
      oReader.KeepFrom(kcchShown);
    }
    vPage.insert(vPage.end(), oPart.vLines.begin(), oPart.vLines.end());
    fPageGoesOn = oPart.fGoesOn;
    if (!fPageGoesOn) vJoined.push_back(std::move(vPage)), vPage.clear();
  }
  CHECK(!fPageGoesOn && !fLineGoesOn);
  CHECK(vJoined.size() == kvWhole.size());
  for (size_t i = 0; i < kvWhole.size(); ++i) CHECK(vJoined[i] == kvWhole[i].vLines);
}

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
// the process (its own loss, not this code's).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kcbHead) return 0;
  const bool kfPrinted = (data[0] & 1) != 0;
  const size_t kcchPiece = data[1] < 0x80 ? size_t(data[1]) + 1 : size_t(data[1] - 0x7F) << 10;
  const std::u16string kstrText = TextOf(data + kcbHead, size - kcbHead, kfPrinted ? kcchMostPrinted : kcchMostRead);
  if (!kfPrinted) {
    CheckPartsMakeThePages(kstrText, kcchPiece, data + 2, data + 6);
    return 0;
  }
  fuzzsupport::TextPrinter();
  const auto kWhole = PrintedJob([&](HDC hdc) { return PrintPlainText(hdc, SplitPlainText(kstrText)); });
  const auto kRead = PrintedJob([&](HDC hdc) {
    PlainTextPageReader oReader(Pieces(kstrText, kcchPiece));
    return PrintPlainText(hdc, oReader);
  });
  CHECK(kWhole.first >= 1);
  CHECK(kWhole.first == kRead.first);
  CHECK(kWhole.second == kRead.second);
  return 0;
}
