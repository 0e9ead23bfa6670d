#pragma once
// A plain-text file as printjob prints it: a form feed starts a new page,
// each line (ended by LF, CR LF or CR) is one TextOutW in a fixed-pitch
// font of 10 points, one text height below the last, from the top left of
// the printable area; a line wider than the area goes on on the next row,
// a page that is full on a new page; a line that goes on breaks after its
// row's last blank when the row has one. Tabs advance to the next multiple
// of eight columns.
#include <functional>
#include <string>
#include <vector>

#include "GdiTypes.h"

struct PlainTextPage {
  std::vector<std::u16string> vLines;
  // The page goes on in the next part: the reader cut it at its bound of
  // lines, not at a form feed or the text's end.
  bool fGoesOn = false;
  // Its last line goes on in the next part too (a line longer than a
  // bounded reader holds at once; its tabs already expanded).
  bool fLastLineGoesOn = false;
};

// The pages of a text that comes in pieces (a piece may end anywhere, also
// between CR and LF), one page at a time: only the page being read is held.
// With a bound of lines, a page is handed on in parts of at most that many
// lines, and a line longer than kcchLinePart in parts too, so neither a text
// without form feeds nor one without line ends is held whole.
class PlainTextPageReader {
 public:
  // The next piece of the text into its argument, in place of the last
  // piece it holds (its room kept); false at the text's end.
  using PieceSource = std::function<bool(std::u16string&)>;
  explicit PlainTextPageReader(PieceSource fnNextPiece) : m_fnNextPiece(std::move(fnNextPiece)) {}
  static constexpr size_t kcchLinePart = size_t(1) << 16;
  // The most lines a part holds from the next part on (0: a page whole,
  // and every line whole).
  void SetLinesMost(size_t cLinesMost) { m_cLinesMost = cLinesMost; }
  // Of a part's last line that goes on, the units from this one on were not
  // shown: the next part's first line starts with them.
  void KeepFrom(size_t cchShown);
  // The next page, or part of one (a text has at least one page); false
  // after the last.
  bool NextPage(PlainTextPage& rPage);

 private:
  PieceSource m_fnNextPiece;
  size_t m_cLinesMost = 0;
  std::u16string m_strPiece;
  size_t m_iNext = 0;
  std::u16string m_strLine;
  std::vector<std::u16string> m_vSpareLines;  // cleared, their room kept
  size_t m_cchColumn = 0;    // the line's units handed on before m_strLine
  size_t m_cchCutAt = 0;     // m_strLine's length at which the line is handed on
  bool m_fLineOpen = false;
  bool m_fLineHasTab = false;
  bool m_fCrEnded = false;  // the last line ended by CR: an LF right after it belongs to it
  bool m_fEnded = false;
};

// The pages the text's form feeds make (at least one).
std::vector<PlainTextPage> SplitPlainText(const std::u16string& krstrText);

// The characters printed that the printer's font does not hold (each
// printed as the device's replacement mark).
struct PlainTextUnprintable {
  size_t cCharacters = 0;
  char32_t chFirst = 0;
};

// Draws the pages between StartPage and EndPage on the context (a document
// must be started); the count of pages printed, or -1 when a call fails.
// The characters the context's font does not hold are counted when asked.
// The reader is bounded to the rows a page holds at the font: a part of a
// page follows the one before it on the same sheet.
int PrintPlainText(HDC hdc, PlainTextPageReader& rReader, PlainTextUnprintable* pUnprintable = nullptr);
int PrintPlainText(HDC hdc, const std::vector<PlainTextPage>& krvPages, PlainTextUnprintable* pUnprintable = nullptr);
