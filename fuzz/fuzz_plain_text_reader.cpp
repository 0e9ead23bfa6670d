// printjob's text reader, which hands a page on in parts and a line longer
// than it holds at once in parts too. The input: a piece-size byte, four
// bound bytes and four shown bytes, then the text (RunsText, so that a small
// input makes lines past the reader's part). The reader, its bound of lines
// taken from the bound bytes in turn, is told of each part's last line that
// goes on that the shown bytes' share of it was shown; its parts, joined,
// are the pages the whole text makes, no part holds more lines than its
// bound, and a line goes on only in a bounded part. (fuzz_printjob_text_pieces
// prints such a text as it is read.)
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "PlainTextDocument.h"

namespace {

constexpr size_t kcbHead = 9;
// Four parts of a line and more; a longer text only costs the input time.
constexpr size_t kcchMost = size_t(1) << 18;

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kcbHead) return 0;
  const std::u16string kstrText = fuzzsupport::RunsText(data + kcbHead, size - kcbHead, kcchMost);
  // At most 4096 pieces: a piece ends anywhere still, and a long text in
  // pieces of a few units took the input's time in calls for them.
  const size_t kcchPiece = std::max(data[0] < 0x80 ? size_t(data[0]) + 1 : size_t(data[0] - 0x7F) << 10,
                                    kstrText.size() / 4096 + 1);
  CheckPartsMakeThePages(kstrText, kcchPiece, data + 1, data + 5);
  return 0;
}
