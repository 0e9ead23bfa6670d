#include "PlainTextDocument.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Gdi.h"
#include "GdiDeviceCaps.h"
#include "GdiFonts.h"
#include "GdiPaths.h"
#include "GdiPrinting.h"

namespace {

constexpr int kiPointSize = 10;

// No row of any page holds more: a text of one long line is measured a row
// at a time.
constexpr size_t kcchMostRow = 4096;

// cchColumn: the line's units before this part of it; rstr is cleared first.
void ExpandTabsInto(const std::u16string& krLine, size_t cchColumn, std::u16string& rstr) {
  rstr.clear();
  for (char16_t ch : krLine) {
    if (ch == u'\t') rstr.append(8 - (cchColumn + rstr.size()) % 8, u' ');
    else rstr.push_back(ch);
  }
}
std::u16string ExpandTabs(const std::u16string& krLine, size_t cchColumn) {
  std::u16string str;
  ExpandTabsInto(krLine, cchColumn, str);
  return str;
}

// How many of the line's characters from iFrom fit in the width (at least
// one, and never half of a surrogate pair): a line wider than the page goes
// on on the next row instead of past the page's edge.
size_t FittingCharacters(HDC hdc, const std::u16string& krLine, size_t iFrom, int iWidth) {
  auto Fits = [&](size_t cch) {
    SIZE size{};
    return GetTextExtentPoint32W(hdc, krLine.data() + iFrom, int(cch), &size) && size.cx <= iWidth;
  };
  const size_t kcchLeft = std::min(krLine.size() - iFrom, kcchMostRow);
  size_t cchFits = kcchLeft;
  if (!Fits(kcchLeft)) {
    size_t cchTooMany = kcchLeft;
    cchFits = 1;
    while (cchTooMany - cchFits > 1) {
      const size_t kcch = cchFits + (cchTooMany - cchFits) / 2;
      (Fits(kcch) ? cchFits : cchTooMany) = kcch;
    }
  }
  // A line that goes on breaks after the row's last blank, when a word
  // comes before it and the edge would cut the next one; blanks at the edge
  // end the row (they show nothing past it), so no row starts with one.
  const size_t kiNext = iFrom + cchFits;
  if (kiNext < krLine.size() && krLine[kiNext] == u' ') {
    const size_t kiWord = krLine.find_first_not_of(u' ', kiNext);
    return (kiWord == std::u16string::npos ? krLine.size() : kiWord) - iFrom;
  }
  if (kiNext < krLine.size()) {
    // The row's blanks only: searched back to the line's start, a long line
    // of no blank took the whole line's length for each of its rows.
    const std::u16string_view kRow(krLine.data() + iFrom, cchFits);
    const size_t kiBlank = kRow.find_last_of(u' ');
    if (kiBlank != std::u16string_view::npos && kRow.find_first_not_of(u' ') < kiBlank) return kiBlank + 1;
  }
  const char16_t kchLast = krLine[iFrom + cchFits - 1];
  if (kchLast >= 0xD800 && kchLast <= 0xDBFF && iFrom + cchFits < krLine.size()) {
    if (cchFits > 1) --cchFits;
    else ++cchFits;
  }
  return cchFits;
}

// The characters of the job's font found to have a glyph: a row of only
// those is not asked again (a text's rows are mostly of the same few dozen).
// Halves of surrogate pairs are never kept: their rows are always asked.
// A byte a unit from calloc: memory the system gives fresh is zero without
// a write, so only the pages of the units a text asks are touched (cleared
// first, the table touched sixteen).
struct PrintableCharacters {
  struct Free {
    void operator()(unsigned char* p) const { std::free(p); }
  };
  std::unique_ptr<unsigned char, Free> pKnown{static_cast<unsigned char*>(std::calloc(0x10000, 1))};
  PrintableCharacters() {
    if (pKnown == nullptr) throw std::bad_alloc();
  }
  bool AllKnown(const char16_t* kpch, size_t cch) const {
    const unsigned char* const kpKnown = pKnown.get();
    return std::all_of(kpch, kpch + cch, [kpKnown](char16_t ch) { return kpKnown[ch] != 0; });
  }
  void Keep(const char16_t* kpch, size_t cch, const std::vector<WORD>& krvGlyphs) {
    for (size_t i = 0; i < cch; ++i)
      if (krvGlyphs[i] != 0xFFFF && (kpch[i] < 0xD800 || kpch[i] > 0xDFFF)) pKnown.get()[kpch[i]] = 1;
  }
};

// Counts the row's characters the printer's font does not hold (a surrogate
// pair is one character), the first of them kept. The glyphs' buffer is the
// caller's, kept from row to row, and so are the characters known printable.
void CountUnprintable(HDC hdc, const char16_t* kpch, size_t cch, PlainTextUnprintable& rUnprintable,
                      std::vector<WORD>& vGlyphs, PrintableCharacters& rPrintable) {
  if (rPrintable.AllKnown(kpch, cch)) return;
  if (vGlyphs.size() < cch) vGlyphs.resize(cch);
  if (cch == 0 || GetGlyphIndicesW(hdc, kpch, int(cch), vGlyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
    return;
  rPrintable.Keep(kpch, cch, vGlyphs);
  // Most rows hold no such character: they are looked through once.
  const auto kitEnd = vGlyphs.begin() + std::ptrdiff_t(cch);
  if (std::find(vGlyphs.begin(), kitEnd, WORD(0xFFFF)) == kitEnd) return;
  for (size_t i = 0; i < cch; ++i) {
    char32_t ch = kpch[i];
    const bool kfPair = ch >= 0xD800 && ch <= 0xDBFF && i + 1 < cch && kpch[i + 1] >= 0xDC00 && kpch[i + 1] <= 0xDFFF;
    if (kfPair) ch = 0x10000 + ((ch - 0xD800) << 10) + (kpch[i + 1] - 0xDC00);
    if (vGlyphs[i] == 0xFFFF) {
      if (rUnprintable.cCharacters++ == 0) rUnprintable.chFirst = ch;
    }
    if (kfPair) ++i;
  }
}

// The characters before the first LF, CR or FF; sets the flag on a tab.
size_t RunToLineEnd(const char16_t* const kpch, const size_t kcch, bool& rfTab) {
  size_t i = 0;
  while (i < kcch) {
#if defined(__SSE2__)
    // Eight at a time while none is 13 or less.
    const __m128i kLast = _mm_set1_epi16(u'\r');
    for (; i + 8 <= kcch; i += 8) {
      const __m128i kUnits = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kpch + i));
      if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(kUnits, kLast), _mm_setzero_si128())) != 0) break;
    }
    if (i == kcch) break;
#endif
    const char16_t kch = kpch[i];
    if (kch <= u'\r') {
      if (kch == u'\n' || kch == u'\r' || kch == u'\f') break;
      if (kch == u'\t') rfTab = true;
    }
    ++i;
  }
  return i;
}

}  // namespace

bool PlainTextPageReader::NextPage(PlainTextPage& rPage) {
  // The last page's lines are kept for this page's: a line is read into a
  // buffer that has held one before, not a new one each line.
  for (std::u16string& rstr : rPage.vLines) {
    rstr.clear();
    m_vSpareLines.push_back(std::move(rstr));
  }
  rPage.vLines.clear();
  rPage.fGoesOn = false;
  rPage.fLastLineGoesOn = false;
  if (m_fEnded) return false;
  auto TakeSpare = [&](std::u16string& rstr) {
    if (m_vSpareLines.empty()) return;
    rstr.swap(m_vSpareLines.back());
    m_vSpareLines.pop_back();
  };
  auto EndLine = [&]() {
    if (m_fLineHasTab) {
      rPage.vLines.emplace_back();
      TakeSpare(rPage.vLines.back());
      ExpandTabsInto(m_strLine, m_cchColumn, rPage.vLines.back());
    } else {
      rPage.vLines.push_back(std::move(m_strLine));
      TakeSpare(m_strLine);
    }
    m_strLine.clear();
    m_cchColumn = 0;
    m_cchCutAt = 0;
    m_fLineOpen = false;
    m_fLineHasTab = false;
  };
  while (true) {
    if (m_iNext == m_strPiece.size()) {
      m_iNext = 0;
      if (!m_fnNextPiece(m_strPiece)) {
        m_strPiece.clear();
        if (m_fLineOpen) EndLine();
        m_fEnded = true;
        return true;
      }
      continue;
    }
    // The characters up to the next line or page end join the line at once
    // (tab, LF, FF and CR are 9, 10, 12 and 13: most characters are past them).
    const size_t kcchRun = RunToLineEnd(m_strPiece.data() + m_iNext, m_strPiece.size() - m_iNext, m_fLineHasTab);
    if (kcchRun > 0) {
      m_strLine.append(m_strPiece, m_iNext, kcchRun);
      m_iNext += kcchRun;
      m_fLineOpen = true;
      m_fCrEnded = false;
      // A line that grew by a part's worth is handed on as it stands; the
      // printer gives back what it could not show yet.
      if (m_cLinesMost > 0 && m_strLine.size() >= std::max(m_cchCutAt, kcchLinePart)) {
        if (m_fLineHasTab) m_strLine = ExpandTabs(m_strLine, m_cchColumn);
        m_fLineHasTab = false;
        m_cchCutAt = m_strLine.size() + kcchLinePart;
        rPage.vLines.push_back(m_strLine);
        rPage.fGoesOn = true;
        rPage.fLastLineGoesOn = true;
        return true;
      }
      continue;
    }
    const char16_t kch = m_strPiece[m_iNext++];
    const bool kfAfterCr = m_fCrEnded;
    m_fCrEnded = false;
    if (kch == u'\n' && kfAfterCr) continue;
    if (kch == u'\f') {
      if (m_fLineOpen) EndLine();
      return true;
    }
    if (kch == u'\n' || kch == u'\r') {
      EndLine();
      m_fCrEnded = kch == u'\r';
      if (m_cLinesMost > 0 && rPage.vLines.size() >= m_cLinesMost) {
        rPage.fGoesOn = true;
        return true;
      }
    } else {
      m_strLine.push_back(kch);
      m_fLineOpen = true;
    }
  }
}

void PlainTextPageReader::KeepFrom(size_t cchShown) {
  cchShown = std::min(cchShown, m_strLine.size());
  m_strLine.erase(0, cchShown);
  m_cchColumn += cchShown;
  m_cchCutAt = m_strLine.size() + kcchLinePart;
}

std::vector<PlainTextPage> SplitPlainText(const std::u16string& krstrText) {
  bool fGiven = false;
  PlainTextPageReader oReader([&](std::u16string& rstr) {
    if (fGiven) return false;
    rstr = krstrText;
    fGiven = true;
    return true;
  });
  std::vector<PlainTextPage> vPages;
  for (PlainTextPage oPage; oReader.NextPage(oPage);) vPages.push_back(std::move(oPage));
  return vPages;
}

namespace {

// The pages from a source that gives each in turn, or in parts (null after
// the last); the source is told how many rows a page holds and, after a part
// whose last line goes on, how much of that line was shown.
using PageSource = std::function<const PlainTextPage*(size_t cRowsOfPage, size_t cchShownOfLastLine)>;
int PrintPages(HDC hdc, const PageSource& kfnNextPage, PlainTextUnprintable* pUnprintable) {
  LOGFONTW lf{};
  lf.lfHeight = -(kiPointSize * GetDeviceCaps(hdc, LOGPIXELSY) + 36) / 72;
  lf.lfWeight = FW_NORMAL;
  lf.lfPitchAndFamily = 1 | (3 << 4);  // FIXED_PITCH | FF_MODERN
  const char16_t kszFace[] = u"Courier New";
  std::copy(std::begin(kszFace), std::end(kszFace), lf.lfFaceName);
  const HFONT khfont = CreateFontIndirectW(&lf);
  const HGDIOBJ khOld = SelectObject(hdc, khfont);
  TEXTMETRICW tm{};
  int cPrinted = 0;
  bool fOk = khfont != nullptr && GetTextMetricsW(hdc, &tm) && tm.tmHeight > 0;
  const int kiPageHeight = GetDeviceCaps(hdc, VERTRES), kiPageWidth = GetDeviceCaps(hdc, HORZRES);
  const size_t kcRowsOfPage = fOk ? size_t(std::max(1, kiPageHeight / tm.tmHeight)) : 1;
  std::vector<WORD> vGlyphs;
  PrintableCharacters oPrintable;
  // A part that goes on is followed on the same sheet, from the row it left.
  bool fGoesOn = false;
  int y = 0;
  size_t cchShown = 0;
  for (const PlainTextPage* kpPage = fOk ? kfnNextPage(kcRowsOfPage, 0) : nullptr; kpPage != nullptr;
       kpPage = fOk ? kfnNextPage(kcRowsOfPage, cchShown) : nullptr) {
    const PlainTextPage& krPage = *kpPage;
    if (!fGoesOn) {
      fOk = StartPage(hdc) > 0;
      y = 0;
    }
    for (const std::u16string& krLine : krPage.vLines) {
      // Of a line that goes on, only the rows its whole would show the same:
      // a row's end looks up to a row's length ahead, and past blanks to the
      // next word.
      const bool kfLineGoesOn = krPage.fLastLineGoesOn && &krLine == &krPage.vLines.back();
      const size_t kiLastWord = kfLineGoesOn ? krLine.find_last_not_of(u' ') : 0;
      size_t i = 0;
      do {
        if (!fOk) break;
        if (kfLineGoesOn && (kiLastWord == std::u16string::npos || kiLastWord < i + kcchMostRow)) break;
        // A full page goes on on the next.
        if (y + tm.tmHeight > kiPageHeight && y > 0) {
          fOk = EndPage(hdc) > 0 && StartPage(hdc) > 0;
          ++cPrinted;
          y = 0;
        }
        const size_t kcchRow = krLine.empty() ? 0 : FittingCharacters(hdc, krLine, i, kiPageWidth);
        if (kcchRow > 0 && pUnprintable != nullptr)
          CountUnprintable(hdc, krLine.data() + i, kcchRow, *pUnprintable, vGlyphs, oPrintable);
        if (kcchRow > 0) fOk = fOk && TextOutW(hdc, 0, y, krLine.data() + i, int(kcchRow));
        i += kcchRow;
        y += tm.tmHeight;
      } while (i < krLine.size());
      cchShown = i;
    }
    fGoesOn = krPage.fGoesOn;
    if (!fGoesOn) {
      fOk = fOk && EndPage(hdc) > 0;
      if (fOk) ++cPrinted;
    }
  }
  // A source that ended inside a page: the page it started ends.
  if (fGoesOn) {
    fOk = fOk && EndPage(hdc) > 0;
    if (fOk) ++cPrinted;
  }
  SelectObject(hdc, khOld);
  DeleteObject(khfont);
  return fOk ? cPrinted : -1;
}

}  // namespace

int PrintPlainText(HDC hdc, PlainTextPageReader& rReader, PlainTextUnprintable* pUnprintable) {
  PlainTextPage oPage;
  return PrintPages(
      hdc,
      [&](size_t cRowsOfPage, size_t cchShownOfLastLine) {
        if (oPage.fLastLineGoesOn) rReader.KeepFrom(cchShownOfLastLine);
        rReader.SetLinesMost(cRowsOfPage);
        return rReader.NextPage(oPage) ? &oPage : nullptr;
      },
      pUnprintable);
}

int PrintPlainText(HDC hdc, const std::vector<PlainTextPage>& krvPages, PlainTextUnprintable* pUnprintable) {
  size_t iPage = 0;
  return PrintPages(
      hdc, [&](size_t, size_t) { return iPage < krvPages.size() ? &krvPages[iPage++] : nullptr; }, pUnprintable);
}
