/*
 * Scans a DSC PostScript file for page positions and sizes, then writes a new file with the pages
 * in slot order and set-up code added around them. The scan fills vPagePositions and vPageSizes,
 * which the re-spool relies on, so it must run first and find a page. The re-spool copies the
 * header, seeks to each source page through the table and ends with the trailer. Its copier,
 * xWritePdlUntilNextDSC, passes plain bytes through and hands back lines starting with "%" for the
 * caller to write, change or drop. State shared between the steps lives in BookletJobData;
 * negative results travel up through BOOKLET_CHECK.
 */
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "BookletInputFile.h"
#include "BookletJobData.h"
#include "OrdanDebugMsg.h"
#include "PlatformHandles.h"
#include "PlatformResources.h"

namespace {

constexpr uint32_t kBookletCapacityStep = 100;
// A longer line arrives in pieces, each counted as a line. The scan and the skipping of separator
// lines must therefore read with the same size, or dwSeparatorLines would no longer match.
constexpr int kBookletScanLine = 1024;
constexpr char kBookletSeparatorMarker[] = "%!PS-Adobe-3.0 ODQ Separator File End Job Begin\r\n";
constexpr char kBookletProcsetMarker[] = "%%ODQ JQXDBMIncluded";

// The line after its leading white space and Ctrl-D characters.
const char* BookletSkipLead(const char* p) {
  while (*p == ' ' || *p == '\t' || *p == '\x04') ++p;
  return p;
}

// A line shorter than the pattern fails at its NUL, so nothing behind it is read.
bool BookletStartsWithNoCase(const char* pszText, const char* pszLine) {
  const char* p = BookletSkipLead(pszLine);
  for (; *pszText; ++pszText, ++p) {
    if (std::tolower(static_cast<unsigned char>(*pszText)) != std::tolower(static_cast<unsigned char>(*p))) return false;
  }
  return true;
}

constexpr size_t kBookletOutputBlock = 64 * 1024;

// Empties vOutput even when the write fails, so a failed block is not tried again. Callers need
// only test for a negative result; 9999 merely stands for nothing to write.
LONG BookletFlush(BookletJobData* d) {
  if (d->vOutput.empty()) return 9999;
  DWORD dwWritten = 0;
  const DWORD kdwSize = static_cast<DWORD>(d->vOutput.size());
  const BOOL fOk = WriteFile(d->hOutput, d->vOutput.data(), kdwSize, &dwWritten, nullptr);
  d->vOutput.clear();
  if (!fOk) return -2;
  if (dwWritten != kdwSize) return -1;
  return static_cast<LONG>(kdwSize);
}

// Collects output and flushes first when the new piece would pass 64 KiB: with 65000 bytes
// waiting, 1000 more send out the 65000 and stay behind themselves. A single larger piece still
// goes in whole. Success means buffered, not written, so an error may surface in a later call or
// in the last flush.
LONG BookletWrite(BookletJobData* d, const char* p, size_t cb) {
  if (cb == 0 || d->fDiscard) return 9999;
  if (d->vOutput.size() + cb > kBookletOutputBlock) {
    LONG l = BookletFlush(d);
    if (l < 0) return l;
  }
  d->vOutput.insert(d->vOutput.end(), p, p + cb);
  d->ullBytesWritten += cb;
  return static_cast<LONG>(cb > 0x7fffffff ? 0x7fffffff : cb);
}

LONG BookletWriteText(BookletJobData* d, const char* psz) { return BookletWrite(d, psz, strlen(psz)); }

// Text beyond 511 bytes is cut. A "%%" comment needs "%%%%" in the format here, while
// BookletWriteText takes its string literally.
template <typename... Args>
LONG BookletWriteFormat(BookletJobData* d, const char* pszFormat, Args... args) {
  char ach[512];
  int n = snprintf(ach, sizeof ach, pszFormat, args...);
  if (n < 0) return -2;
  return BookletWrite(d, ach, static_cast<size_t>(n) < sizeof ach ? static_cast<size_t>(n) : sizeof ach - 1);
}

LONG BookletWriteDscLine(BookletJobData* d) { return BookletWrite(d, d->szDscLine, d->dwDscLineLength); }

// Both tables have one entry more than the capacity. With capacity 100, positions 0 to 99 are
// pages and the entry after the last page is the trailer's; size 0 is the document's and 1 to 100
// are the pages'. Running out of memory throws, which ProcessBookletSpoolFile catches.
bool BookletGrowTables(BookletJobData* d) {
  d->dwCapacity += kBookletCapacityStep;
  d->vPagePositions.resize(d->dwCapacity + 1, 0);
  d->vPageSizes.resize(d->dwCapacity + 1, 0);
  return true;
}

void BookletClearTables(BookletJobData* d) {
  std::fill(d->vPagePositions.begin(), d->vPagePositions.end(), 0);
  std::fill(d->vPageSizes.begin(), d->vPageSizes.end(), 0);
  d->dwPageCount = 0;
  d->dwEmbeddedDepth = 0;
  d->fBinderJob = false;
}

// Returns from the calling function, so whatever must be undone there has to be undone before the
// check. The loop form keeps it one statement after an if.
#define BOOKLET_CHECK(expr)    \
  do {                         \
    LONG lResult_ = (expr);    \
    if (lResult_ < 0) return lResult_; \
  } while (0)

}  // namespace

bool xStartsWith(const char* pszText, const char* pszLine) {
  const char* p = BookletSkipLead(pszLine);
  return strncmp(p, pszText, strlen(pszText)) == 0;
}

// Returns the last whole-number /PageSize found before the end comment, or 0 when there is none.
// [612 792] is packed as 612 << 16 | 792, that is 0x02640318. A /PageSize inside the *XInputSlot
// feature is passed over. End of input before the end comment gives -401, which the callers turn
// into codes of their own.
LONG xScanSectionForPageSize(BookletInputFile& rInput, char* pLine, const char* pszEndComment) {
  LONG lSize = 0;
  bool fInInputSlot = false;
  for (;;) {
    int n = rInput.ReadLine(pLine, kBookletScanLine);
    if (n <= 0) return -401;
    if (xStartsWith(pszEndComment, pLine)) return lSize;
    if (fInInputSlot) {
      if (xStartsWith("%%EndFeature", pLine)) fInInputSlot = false;
      continue;
    }
    if (xStartsWith("%%BeginFeature: *XInputSlot", pLine)) {
      fInInputSlot = true;
      continue;
    }
    const char* pKey = strstr(pLine, "/PageSize");
    if (pKey == nullptr) continue;
    const char* pBracket = strchr(pKey, '[');
    if (pBracket == nullptr) continue;
    char* pEnd = nullptr;
    unsigned long w = strtoul(pBracket + 1, &pEnd, 10);
    if (pEnd == pBracket + 1) continue;
    const char* pNext = pEnd;
    // The second number must follow the first directly: in [595.2 841] the first call stops at the
    // point, this one finds no digit, and the line is ignored.
    unsigned long h = strtoul(pNext, &pEnd, 10);
    if (pEnd == pNext) continue;
    if (strchr(pEnd, ']') == nullptr) continue;
    if ((w & 0xffff) != 0 && (h & 0xffff) != 0) lSize = static_cast<LONG>(((w & 0xffff) << 16) | (h & 0xffff));
  }
}

// Walks the file with a state: 0 waits for "%!", 1 for the prolog, 2 is in the prolog, 3 is
// between sections, 4 has seen a %%Page: line and waits for its page set-up, 5 is inside an
// embedded document. States 2 and 3 share the code after the switch. State 4 acts on
// %%BeginPageSetup alone, so a %%Page: line met before it is not counted and stays part of the
// current page.
LONG xScanFileForPages(BookletJobData* d) {
  BookletInputFile oInput;
  if (!oInput.Open(d->pszInputPath)) return -102;
  char achLine[kBookletScanLine];
  int iState = 0;
  bool fSeparatorSeen = false, fTrailerSeen = false, fFirstEmbeddedLine = false;
  uint32_t dwLine = 0;
  for (;;) {
    int n = oInput.ReadLine(achLine, sizeof achLine);
    if (n < 0) return -103;
    if (n == 0) break;
    ++dwLine;
    if (!fSeparatorSeen && strncmp(achLine, kBookletSeparatorMarker, sizeof kBookletSeparatorMarker - 1) == 0) {
      fSeparatorSeen = true;
      d->dwSeparatorLines = dwLine;
      X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"*W: xScanFileForPages():  Sep File Found: %u lines.", dwLine);
      BookletClearTables(d);
      fTrailerSeen = false;
      iState = 0;
      continue;
    }
    const char* p = BookletSkipLead(achLine);
    if (iState != 0 && *p != '%') continue;
    switch (iState) {
      case 0:
        // Searched for anywhere in the line, so that text ahead of it on the same line does not
        // hide it.
        if (strstr(achLine, "%!") != nullptr) iState = 1;
        continue;
      case 1:
        if (xStartsWith("%%BeginProlog", achLine)) iState = 2;
        continue;
      case 4:
        if (xStartsWith("%%BeginPageSetup", achLine)) {
          LONG lSize = xScanSectionForPageSize(oInput, achLine, "%%EndPageSetup");
          if (lSize < 0) return -110;
          // dwPageCount already includes this page, so it is the page's own index, entry 0 being
          // the document's. With no size found the entry keeps what it inherited from the page
          // before.
          if (lSize != 0) d->vPageSizes[d->dwPageCount] = static_cast<uint32_t>(lSize);
          iState = 3;
        }
        continue;
      case 5:
        if (fFirstEmbeddedLine && d->fBinderHandling) {
          fFirstEmbeddedLine = false;
          if (!BookletStartsWithNoCase("%!PS-Adobe-", achLine)) continue;
          // A full document embedded in the first page makes that page a mere wrapper: its entry
          // is dropped and counting restarts with the sub-document's pages. Going to state 3
          // instead of staying in 5 is what lets those pages be counted.
          if (!d->fBinderJob && d->dwPageCount == 1) {
            d->fBinderJob = true;
            X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"*W: PS Alt Book:  MS-Binder sub-doc found.");
            d->vPagePositions[0] = 0;
            d->vPageSizes[1] = 0;
            d->dwPageCount = 0;
            d->dwEmbeddedDepth = 0;
            iState = 3;
            continue;
          }
          for (;;) {
            int m = oInput.ReadLine(achLine, sizeof achLine);
            if (m < 0) return -103;
            if (m == 0) return -109;
            if (xStartsWith("%%EndSetup", achLine)) break;
            if (xStartsWith("%%BeginSetup", achLine)) {
              LONG lSize = xScanSectionForPageSize(oInput, achLine, "%%EndSetup");
              if (lSize < 0) return -109;
              if (lSize != 0 && d->dwPageCount + 1 <= d->dwCapacity) d->vPageSizes[d->dwPageCount + 1] = static_cast<uint32_t>(lSize);
              break;
            }
          }
          iState = 3;
          continue;
        }
        fFirstEmbeddedLine = false;
        if (xStartsWith("%%BeginDocument", achLine)) {
          ++d->dwEmbeddedDepth;
        } else if (xStartsWith("%%EndDocument", achLine)) {
          if (d->dwEmbeddedDepth > 0) --d->dwEmbeddedDepth;
          if (d->dwEmbeddedDepth == 0) iState = 3;
        }
        continue;
      default:
        break;
    }
    // States 2 and 3.
    if (iState == 2 && xStartsWith(kBookletProcsetMarker, achLine)) return -104;
    if (iState == 2 && xStartsWith("%%BeginSetup", achLine)) {
      LONG lSize = xScanSectionForPageSize(oInput, achLine, "%%EndSetup");
      if (lSize < 0) return -105;
      if (lSize != 0) d->vPageSizes[0] = static_cast<uint32_t>(lSize);
      iState = 3;
      continue;
    }
    if (BookletStartsWithNoCase("%%Page:", achLine)) {
      // Grown before the store because the entry after the new page is written too: page 101 at
      // capacity 100 raises the capacity to 200.
      if (d->dwPageCount + 1 > d->dwCapacity && !BookletGrowTables(d)) return -105;
      int64_t llPos = oInput.Tell();
      if (llPos < 0) return -107;
      // The position is that of the byte after the %%Page: line, as the re-spool writes a new line
      // in its place. BookletIsCountedPage compares against this same point.
      d->vPagePositions[d->dwPageCount] = llPos;
      ++d->dwPageCount;
      d->vPagePositions[d->dwPageCount] = 0;
      if (d->dwPageCount >= 2) d->vPageSizes[d->dwPageCount] = d->vPageSizes[d->dwPageCount - 1];
      iState = 4;
    } else if (xStartsWith("%%Trailer", achLine)) {
      // A second %%Trailer sets the entry to 0, which the re-spool takes as no trailer.
      if (!fTrailerSeen) {
        int64_t llPos = oInput.Tell();
        if (llPos < 0) return -108;
        d->vPagePositions[d->dwPageCount] = llPos;
        fTrailerSeen = true;
      } else {
        d->vPagePositions[d->dwPageCount] = 0;
      }
    } else if (xStartsWith("%%BeginDocument", achLine)) {
      d->dwEmbeddedDepth = 1;
      X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"*W: PS Alt Book: Embedded PS/EPS doc found.");
      fFirstEmbeddedLine = true;
      iState = 5;
    }
  }
  return static_cast<LONG>(d->dwPageCount);
}

// Gives the 1-based source page for slot k of n, where n is a multiple of the slots per sheet. The
// result may be 0 or beyond the page count; the caller makes such slots blank. For an 8-page
// booklet the slots take pages 8 1 2 7 6 3 4 5 by default, 1 8 7 2 3 6 5 4 when mirrored, and 4 5
// 6 3 2 7 8 1 for inside-out order.
uint32_t xGetSourcePageForSlot(const BookletJobData* d, uint32_t n, uint32_t k) {
  const int64_t c = d->dwPagesPerSide;
  const int64_t N = n, K = k;
  int64_t p = K % c;
  if (p == 0) p = c;
  int64_t r = K;
  // Reverses the sheets but keeps the order within each: four slots at two per sheet become 3 4 1
  // 2, eight at four per sheet 5 6 7 8 1 2 3 4.
  if (d->fReverse) {
    if (c == 1) {
      r = N - K + 1;
    } else if (c == 2) {
      r = p == 1 ? N - K : N - K + 2;
    } else {
      static const int64_t kOffsets[4] = {-2, 0, 2, 4};
      r = N - K + kOffsets[p - 1];
    }
  }
  if (!d->fBooklet || c != 4) return static_cast<uint32_t>(r);
  int64_t s;
  if (d->iSheetOrder == 2) {
    switch (p) {
      case 1: s = (N - r + 1) / 2; break;
      case 2: s = (N + r) / 2; break;
      case 3: s = (N + r + 1) / 2; break;
      default: s = (N - r + 2) / 2; break;
    }
  } else if (d->fMirroredOrder) {
    switch (p) {
      case 1: s = (r + 1) / 2; break;
      case 2: s = N - (r - 1) / 2; break;
      case 3: s = N - (r - 1) / 2; break;
      default: s = (r + 1) / 2; break;
    }
  } else {
    switch (p) {
      case 1: s = N - (r - 1) / 2; break;
      case 2: s = r / 2; break;
      case 3: s = (r + 1) / 2; break;
      default: s = N - (r - 2) / 2; break;
    }
  }
  return s < 1 ? 0 : static_cast<uint32_t>(s);
}

// Copies input to the output until it holds a complete line starting with "%", which it leaves
// unwritten in szDscLine. It returns 1 both for a line and at the end of input, so callers must
// test fEndOfInput before using the line. fFirstCall must be true after an open or a seek, because
// the block still holds bytes from the old position.
LONG xWritePdlUntilNextDSC(BookletJobData* d, BookletInputFile& rInput, bool fFirstCall) {
  if (fFirstCall) {
    d->ullBytesSkipped += d->dwBlockFill - d->dwBlockUsed;
    d->dwBlockUsed = d->dwBlockFill = 0;
    d->fAtLineStart = true;
    d->fEndOfInput = false;
  }
  d->dwDscLineLength = 0;
  bool fCollecting = false;
  for (;;) {
    if (d->dwBlockUsed == d->dwBlockFill) {
      int r = rInput.Read(d->vBlock.data(), static_cast<uint32_t>(d->vBlock.size()));
      if (r < 0) return -501;
      if (r == 0) {
        // The line is handed back first; the next call reads 0 again and then reports the end.
        if (fCollecting) {  // a last DSC line without its line end
          d->szDscLine[d->dwDscLineLength] = '\0';
          d->ullBytesHandedBack += d->dwDscLineLength;
          return 1;
        }
        d->fEndOfInput = true;
        if (d->ullBytesRead != d->ullBytesCopied + d->ullBytesHandedBack + d->ullBytesSkipped) {
          X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"*W: PsBook ERROR: %u bytes lost.",
                      static_cast<uint32_t>(d->ullBytesRead - d->ullBytesCopied - d->ullBytesHandedBack - d->ullBytesSkipped));
        }
        return 1;
      }
      d->ullBytesRead += static_cast<uint64_t>(r);
      d->dwBlockUsed = 0;
      d->dwBlockFill = static_cast<uint32_t>(r);
    }
    char* pBlock = d->vBlock.data();
    if (!fCollecting) {
      // Plain PDL up to the next "%" at a line start goes out unchanged.
      // "%" is rarer than line ends: look for it and check the byte before.
      uint32_t i = d->dwBlockUsed;
      bool fAtStart = d->fAtLineStart;
      for (;;) {
        const void* pPercent = memchr(pBlock + i, '%', d->dwBlockFill - i);
        if (pPercent == nullptr) {
          if (d->dwBlockFill > d->dwBlockUsed) {
            // Kept across blocks, since the next block's first byte may be a "%" whose line end
            // was the last byte of this one.
            const char chLast = pBlock[d->dwBlockFill - 1];
            fAtStart = chLast == '\r' || chLast == '\n';
          }
          i = d->dwBlockFill;
          break;
        }
        const uint32_t j = static_cast<uint32_t>(static_cast<const char*>(pPercent) - pBlock);
        // At the first unused byte the one before it may belong to an earlier block, so the
        // remembered flag answers instead.
        const bool fLineStart = j == d->dwBlockUsed ? d->fAtLineStart : (pBlock[j - 1] == '\r' || pBlock[j - 1] == '\n');
        if (fLineStart) {
          i = j;
          fAtStart = true;
          break;
        }
        i = j + 1;
        if (i == d->dwBlockFill) {
          fAtStart = false;
          break;
        }
      }
      if (i > d->dwBlockUsed) {
        d->ullBytesCopied += i - d->dwBlockUsed;
        BOOKLET_CHECK(BookletWrite(d, pBlock + d->dwBlockUsed, i - d->dwBlockUsed));
        d->dwBlockUsed = i;
      }
      d->fAtLineStart = fAtStart;
      if (i == d->dwBlockFill) continue;
      fCollecting = true;
    }
    // Collecting a DSC line.
    while (d->dwBlockUsed < d->dwBlockFill) {
      char ch = pBlock[d->dwBlockUsed];
      // A CR may end the line alone or be half of CR LF, so the decision waits for the next byte,
      // even across a block refill. If that byte is not LF it stays unread for the next call.
      if (d->dwDscLineLength > 0 && d->szDscLine[d->dwDscLineLength - 1] == '\r' && ch != '\n') {
        d->szDscLine[d->dwDscLineLength] = '\0';
        d->fAtLineStart = true;
        d->ullBytesHandedBack += d->dwDscLineLength;
        return 1;
      }
      // A NUL or a 256th byte ends the collecting. The current byte is not consumed, and clearing
      // fAtLineStart keeps a later "%" on this line from being taken as a DSC line.
      if (ch == '\0' || d->dwDscLineLength >= sizeof d->szDscLine - 1) {
        // Not a DSC line: out as it is.
        d->ullBytesCopied += d->dwDscLineLength;
        BOOKLET_CHECK(BookletWrite(d, d->szDscLine, d->dwDscLineLength));
        d->dwDscLineLength = 0;
        d->fAtLineStart = false;
        fCollecting = false;
        break;
      }
      d->szDscLine[d->dwDscLineLength++] = ch;
      ++d->dwBlockUsed;
      if (ch == '\n') {
        d->szDscLine[d->dwDscLineLength] = '\0';
        d->fAtLineStart = true;
        d->ullBytesHandedBack += d->dwDscLineLength;
        return 1;
      }
    }
    d->szDscLine[d->dwDscLineLength] = '\0';
  }
}

namespace {

// Whether the DSC line just handed back by the copier starts a page of the
// position table.
bool BookletIsCountedPage(const BookletJobData* d, const BookletInputFile& krInput) {
  // The file has been read to the end of the block, so the unused bytes are taken off: Tell() 8192
  // with 1000 of 4096 used gives 5096.
  const int64_t llAfterLine = krInput.Tell() - static_cast<int64_t>(d->dwBlockFill - d->dwBlockUsed);
  const auto itBegin = d->vPagePositions.begin();
  // The search needs ascending positions, which the forward scan provides. The trailer's entry is
  // left out, as it may be 0.
  return std::binary_search(itBegin, itBegin + d->dwPageCount, llAfterLine);
}

}  // namespace

// Writes slot k, counted from 1, with source page lSourcePage or a blank for a negative value; 0
// must not be passed. The result is 1 after a blank or when the next counted page is reached, and
// 2 at the trailer or the end of input.
LONG xWriteBookletPage(BookletJobData* d, BookletInputFile& rInput, char* pWork, uint32_t dwPageCount,
                       LONG lSourcePage, uint32_t k) {
  static_cast<void>(pWork);
  const bool fBlank = lSourcePage < 0;
  if (fBlank && d->fFennickNup) return 1;
  if (!fBlank && !rInput.Seek(d->vPagePositions[static_cast<uint32_t>(lSourcePage) - 1])) return -301;
  const uint32_t s = fBlank ? 0u : static_cast<uint32_t>(lSourcePage);

  // Creep: the outer sheets are shifted less than the inner ones.
  const int64_t llSheets = (static_cast<int64_t>(dwPageCount) + 3) / 4;
  const int64_t llSheet = (static_cast<int64_t>(k) + 3) / 4;
  // With 10 pages there are 3 sheets. For iCreep 20 and outside-in order this gives 4, 2 and 0
  // points, the largest is 4, and so the shifts are 0, 1 and 2.
  const int64_t llThisCreep = d->iSheetOrder == 2 ? d->iCreep * (llSheet - 1) / 10 : d->iCreep * (llSheets - llSheet) / 10;
  const int64_t llLargestCreep = d->iCreep * (llSheets - 1) / 10;
  const int64_t llShift = (llLargestCreep - llThisCreep) / 2;
  const int64_t llCover = d->iSheetOrder == 2 ? llSheets : 1;
  // Sheets count from 1, so 0 matches none: a single sheet is only a cover.
  const int64_t llFirstBody = llSheets >= 2 ? (d->iSheetOrder == 2 ? 1 : 2) : 0;
  const bool fFourUp = d->dwPagesPerSide == 4;

  if (fFourUp && !d->fFennickNup) {
    // Two slots share one output page, so only odd slots open one: slots 1, 3 and 5 give pages 1,
    // 2 and 3. A blank slot has label 0.
    if (k % 2 == 1) BOOKLET_CHECK(BookletWriteFormat(d, "%%%%Page: %u %u\n", s, k / 2 + 1));
    const unsigned uPagelet = 2 - (k % 2);
    BOOKLET_CHECK(BookletWriteFormat(d, "%%%%ODQPagelet: %u of 2\n", uPagelet));
    BOOKLET_CHECK(BookletWriteFormat(d, "globaldict begin /pagenum %u def end\n", uPagelet));
    if (k == 1) {
      // The copies the module writes out are each made once by the device.
      const int32_t kiDeviceCopies = d->fDriverCollation && d->iCopies > 1 ? 1 : d->iCopies;
      BOOKLET_CHECK(BookletWriteFormat(d, "%d %d %d %d %d %d %d %d %d %d %s %s %d JQXDBMi\n\n", kiDeviceCopies, d->iCollate,
                                       d->iOutputDuplex, d->iSheetWidth, d->iSheetHeight, d->iCustomSize, d->iMarginX,
                                       d->iMarginY, static_cast<int>(llLargestCreep + d->iGutter), d->iOutlineStyle,
                                       d->fRotateSheet ? "true" : "false", d->fRotatePagelet ? "true" : "false",
                                       d->fNup ? -d->iPageletsPerPage : d->iPageletsPerPage));
    }
    // Slots 1, 5, 9 and so on begin a new sheet. The PostScript written here acts only if the job
    // defined the key in userdict.
    if (k % 4 == 1) {
      const char* pszKind = nullptr;
      const char* pszKey = nullptr;
      if (llSheet == llCover) {
        pszKind = "cover";
        pszKey = "BookletCoverMediaSelOverrides";
      } else if (llSheet == llFirstBody) {
        pszKind = "body";
        pszKey = "BookletBodyMediaSelOverrides";
      }
      if (pszKind != nullptr) {
        BOOKLET_CHECK(BookletWriteFormat(d,
                                         "%% Optional booklet %s media\r\nuserdict /%s known\r\n{\r\n\tfeaturebegin{\r\n"
                                         "        userdict /%s get JQXDBMrlspgd\r\n\t}featurecleanup\r\n}if \r\n",
                                         pszKind, pszKey, pszKey));
      }
    }
    if (fBlank) {
      BOOKLET_CHECK(BookletWriteText(d, "%%BeginPageSetup\n"));
      BOOKLET_CHECK(BookletWriteFormat(d, "%%%%ODQPageletSetup\n%s %u JQXDBMps\n\n", d->fBlankPagelet ? "true" : "false",
                                       static_cast<unsigned>(llShift)));
      BOOKLET_CHECK(BookletWriteText(d, "%%EndPageSetup\n\n"));
      BOOKLET_CHECK(BookletWriteText(d, "showpage\n\n"));
      return 1;
    }
  } else {
    BOOKLET_CHECK(BookletWriteFormat(d, "%%%%Page: %u %u\r\n", s, s));
    if (fBlank) {
      BOOKLET_CHECK(BookletWriteText(d, "%%BeginPageSetup\n"));
      BOOKLET_CHECK(BookletWriteText(d, "%%EndPageSetup\n\n"));
      BOOKLET_CHECK(BookletWriteText(d, "showpage\n\n"));
      return 1;
    }
  }

  // The page body, DSC line by DSC line.
  bool fFirstCall = true, fSetupSeen = false;
  uint32_t dwDepth = 0;
  for (;;) {
    BOOKLET_CHECK(xWritePdlUntilNextDSC(d, rInput, fFirstCall));
    fFirstCall = false;
    if (d->fEndOfInput) return 2;
    const char* pszLine = d->szDscLine;
    // Counts embedded documents, whose own %%Page: and %%Trailer lines must not end the slot.
    if (xStartsWith("%%BeginDocument", pszLine)) {
      ++dwDepth;
    } else if (xStartsWith("%%EndDocument", pszLine)) {
      if (dwDepth > 0) --dwDepth;
    } else if (dwDepth == 0) {
      // Only a page the scan counted ends the slot: one it did not count
      // belongs to this page and is written with it.
      if (BookletStartsWithNoCase("%%Page:", pszLine) && BookletIsCountedPage(d, rInput)) return 1;
      // The line is dropped here because the file's last page may be written early;
      // BookletRespoolBody writes the trailer once after all slots.
      if (xStartsWith("%%Trailer", pszLine) || xStartsWith("%%EOF", pszLine)) return 2;
    }
    BOOKLET_CHECK(BookletWriteDscLine(d));
    if (!fSetupSeen && xStartsWith("%%BeginPageSetup", pszLine)) {
      fSetupSeen = true;
      uint32_t dwSize = d->vPageSizes[s] != 0 ? d->vPageSizes[s] : d->vPageSizes[0];
      // Four-slot sheets set the size for each page. A reversed job sets it only on a change from
      // the last size written, as its pages no longer follow the order in which sizes were set.
      if ((fFourUp || d->fReverse) && d->vPageSizes[0] != 0 && dwSize != 0) {
        if (fFourUp) {
          BOOKLET_CHECK(BookletWriteFormat(d, "%%%%ODQPageletSetup\n<< /PageSize [%u %u] >> setpagedevice\n", dwSize >> 16,
                                           dwSize & 0xffff));
        } else if (dwSize != d->dwCurrentPageSize) {
          d->dwCurrentPageSize = dwSize;
          BOOKLET_CHECK(BookletWriteFormat(d, "%%%%ODQPageSize\n<< /PageSize [%u %u] >> setpagedevice\n", dwSize >> 16,
                                           dwSize & 0xffff));
        }
      }
      if (fFourUp) BOOKLET_CHECK(BookletWriteFormat(d, "true %u JQXDBMps\n\n", static_cast<unsigned>(llShift)));
    }
  }
}

namespace {

// The booklet procset of the module's resources; -207 when it is missing.
LONG BookletWriteProcset(BookletJobData* d) {
  HRSRC hRes = FindResourceW(d->hModule, MAKEINTRESOURCEW(d->dwProcsetId), u"PSPROC");
  if (hRes == nullptr) return -207;
  HGLOBAL hData = LoadResource(d->hModule, hRes);
  const char* p = hData != nullptr ? static_cast<const char*>(LockResource(hData)) : nullptr;
  DWORD cb = SizeofResource(d->hModule, hRes);
  if (p == nullptr || cb == 0) return -207;
  LONG l = BookletWrite(d, p, cb);
  // A failed write is reported as -207 as well.
  return l < 0 ? -207 : l;
}

// Swaps portrait and landscape in the header when a two-up job is undone. "1 0 0 1" becomes "0 1
// -1 0", for instance; a matrix not listed goes out unchanged. rfDone is set either way, so only
// the first orientation comment is treated.
LONG BookletRewriteOrientation(BookletJobData* d, bool& rfDone) {
  const char* pszLine = d->szDscLine;
  if (xStartsWith("%%OID_ATT_CONTENT_ORIENTATION", pszLine)) {
    rfDone = true;
    return BookletWriteText(d, strstr(pszLine, "PORTRAIT") != nullptr
                                   ? "%%OID_ATT_CONTENT_ORIENTATION OID_VAL_CONTENT_ORIENTATION_LANDSCAPE;\r\n"
                                   : "%%OID_ATT_CONTENT_ORIENTATION OID_VAL_CONTENT_ORIENTATION_PORTRAIT;\r\n");
  }
  if (xStartsWith("%%ViewingOrientation:", pszLine)) {
    rfDone = true;
    int a = 0, b = 0, c = 0, e = 0;
    const char* p = strchr(pszLine, ':') + 1;
    if (sscanf(p, "%d %d %d %d", &a, &b, &c, &e) == 4) {
      if (a == 1 && b == 0 && c == 0 && e == 1) return BookletWriteText(d, "%%ViewingOrientation: 0 1 -1 0\r\n");
      if (a == -1 && b == 0 && c == 0 && e == -1) return BookletWriteText(d, "%%ViewingOrientation: 0 -1 1 0\r\n");
      if (a == 0 && b == -1 && c == 1 && e == 0) return BookletWriteText(d, "%%ViewingOrientation: 1 0 0 1\r\n");
    }
  }
  return BookletWriteDscLine(d);
}

LONG BookletRespoolPages(BookletJobData* d, BookletInputFile& rInput, char* pWork) {
  const uint32_t c = d->dwPagesPerSide;
  // Rounds up to whole sheets: 10 pages at 4 per sheet give 12 slots, two of them blank.
  const uint32_t n = (d->dwPageCount + c - 1) / c * c;
  // Each run writes the whole set again, which makes the copies collated.
  const int iRuns = d->fDriverCollation && d->iCopies > 1 ? d->iCopies : 1;
  const bool fUndo = d->fFennickNup && d->dwPageCount < static_cast<uint32_t>(d->iFennickNupThreshold);
  for (int iRun = 0; iRun < iRuns; ++iRun) {
    for (uint32_t k = 1; k <= n; ++k) {
      uint32_t s = xGetSourcePageForSlot(d, n, k);
      LONG lSource = s >= 1 && s <= d->dwPageCount ? static_cast<LONG>(s) : -1;
      // Goes out just ahead of source page 1, whichever slot holds it: in a default 8-page booklet
      // that is slot 2. The undo text redefines the N-up procedures so that they only discard
      // their operands.
      if (lSource == 1) {
        if (fUndo) {
          BOOKLET_CHECK(BookletWriteText(d,
                                         "%OdqFennickNup\r\n/definenup{pop pop pop pop pop pop}def\r\n/startnup{pop pop}def\r\n"
                                         "/finalpage{}def\r\n/ordan$FennickNupUndone true def\r\n"));
          X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                      u"FENNICK N-Up: Undoing Nup for %u page job because < %u page threshold.", d->dwPageCount,
                      static_cast<uint32_t>(d->iFennickNupThreshold));
        } else {
          BOOKLET_CHECK(BookletWriteText(d, "%OdqFennickNup\r\n/ordan$FennickNupUndone false def\r\n"));
          X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                      u"FENNICK N-Up: Nup not undone but just marking it for Print ID Snipper");
        }
      }
      BOOKLET_CHECK(xWriteBookletPage(d, rInput, pWork, d->dwPageCount, lSource, k));
    }
  }
  return 1;
}

LONG BookletRespoolBody(BookletJobData* d, BookletInputFile& rInput) {
  if (!rInput.Open(d->pszInputPath)) return -204;
  if (d->dwSeparatorLines > 0) {
    char achLine[kBookletScanLine];
    for (uint32_t i = 0; i < d->dwSeparatorLines; ++i) {
      if (rInput.ReadLine(achLine, sizeof achLine) <= 0) return -205;
    }
  }
  const bool fFennickUndo = d->fFennickNup && d->iFennickNupLayout == 2 &&
                            d->dwPageCount < static_cast<uint32_t>(d->iFennickNupThreshold);
  // Mode 1 looks for %%BeginProlog to insert the procset, mode 0 for the orientation comment to
  // swap, and mode 2 copies up to the first %%Page: line. Modes 1 and 0 both pass into 2.
  int iMode = d->dwPagesPerSide == 4 ? 1 : (fFennickUndo ? 0 : 2);
  bool fFirstCall = true;
  bool fPagesDone = false;
  char achWork[1024];
  while (!fPagesDone) {
    BOOKLET_CHECK(xWritePdlUntilNextDSC(d, rInput, fFirstCall));
    fFirstCall = false;
    if (d->fEndOfInput) return 1;
    const char* pszLine = d->szDscLine;
    if (iMode == 1) {
      BOOKLET_CHECK(BookletWriteDscLine(d));
      if (!xStartsWith("%%BeginProlog", pszLine)) continue;
      BOOKLET_CHECK(BookletWriteProcset(d));
      BOOKLET_CHECK(BookletWriteText(d, "\n"));
      iMode = 2;
      if (d->fBinderJob) {
        // The binder's own prolog gives way to the sub-document's.
        d->fDiscard = true;
        for (;;) {
          LONG l = xWritePdlUntilNextDSC(d, rInput, false);
          if (l < 0) {
            d->fDiscard = false;
            return l;
          }
          if (d->fEndOfInput) {
            d->fDiscard = false;
            return -206;
          }
          if (xStartsWith("%%BeginProlog", d->szDscLine)) break;
        }
        d->fDiscard = false;
        BOOKLET_CHECK(BookletWriteDscLine(d));
      }
      continue;
    }
    if (iMode == 0) {
      bool fDone = false;
      BOOKLET_CHECK(BookletRewriteOrientation(d, fDone));
      if (fDone) iMode = 2;
      continue;
    }
    if (BookletStartsWithNoCase("%%Page:", pszLine)) {
      // The %%Page: line itself is not written, since each slot writes its own.
      BOOKLET_CHECK(BookletRespoolPages(d, rInput, achWork));
      fPagesDone = true;
      break;
    }
    BOOKLET_CHECK(BookletWriteDscLine(d));
  }
  // The trailer and whatever follows it.
  int64_t llTrailer = d->vPagePositions[d->dwPageCount];
  if (llTrailer == 0) {
    if (!rInput.SeekToEnd()) return -210;
    return 1;
  }
  if (!rInput.Seek(llTrailer)) return -209;
  // The stored position lies behind the original %%Trailer line, so that line is written anew.
  BOOKLET_CHECK(BookletWriteText(d, "%%Trailer\n"));
  fFirstCall = true;
  for (;;) {
    BOOKLET_CHECK(xWritePdlUntilNextDSC(d, rInput, fFirstCall));
    fFirstCall = false;
    if (d->fEndOfInput) break;
    BOOKLET_CHECK(BookletWriteDscLine(d));
  }
  return 1;
}

}  // namespace

// Settles the sheet layout, then opens the output, runs the body and closes both files. Despite
// its name dwPagesPerSide counts the slots of a whole sheet: 4 for a booklet, 1 for plain simplex,
// 2 for plain duplex. For a booklet iOutputDuplex keeps the caller's value.
LONG xProcessAndRespoolFile(BookletJobData* d) {
  d->dwCurrentPageSize = d->vPageSizes[0];
  if (d->fDocumentSize && d->vPageSizes[0] != 0) {
    d->iSheetWidth = static_cast<int32_t>(d->vPageSizes[0] >> 16);
    d->iSheetHeight = static_cast<int32_t>(d->vPageSizes[0] & 0xffff);
  }
  if (d->fBooklet) {
    d->dwPagesPerSide = 4;
  } else if (d->fNup) {
    d->dwPagesPerSide = d->dwPageCount < 3 ? 2 : 4;
    if (d->iDuplex == 1) {
      d->iOutputDuplex = 3;
    } else if (d->dwPagesPerSide == 4) {
      d->iOutputDuplex = d->iDuplex == 2 ? 3 : 2;
    } else {
      d->iOutputDuplex = d->iDuplex;
    }
  } else {
    d->dwPagesPerSide = d->iDuplex == 1 ? 1 : 2;
    d->iOutputDuplex = d->iDuplex;
  }
  // Writing a new spooler job is not offered by this build's spooler: file output only.
  if (d->hPrinter != nullptr) return -202;
  HANDLE h = CreateFileW(d->pszOutputPath, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) return -202;
  d->hOutput = h;
  d->vOutput.clear();
  d->vOutput.reserve(kBookletOutputBlock);
  BookletInputFile oInput;
  LONG lResult = BookletRespoolBody(d, oInput);
  // The tail still in vOutput reaches the file only here. After an error it is dropped, and the
  // partial file is left for the caller to remove.
  if (lResult >= 0) lResult = BookletFlush(d);
  d->vOutput.clear();
  oInput.Close();
  CloseHandle(d->hOutput);
  d->hOutput = nullptr;
  return lResult < 0 ? lResult : static_cast<LONG>(d->dwPageCount);
}

// Resets the working fields, so one record can serve several runs. The right-hand fold and the
// document size are applied to the caller's fields in place, so these must be filled again before
// another run.
LONG ProcessBookletSpoolFile(BookletJobData* d) {
  if (d == nullptr) return -1002;
  d->dwCapacity = 0;
  d->dwPagesPerSide = 1;
  d->hOutput = nullptr;
  d->dwPageCount = 0;
  d->dwSeparatorLines = 0;
  d->dwEmbeddedDepth = 0;
  d->fBinderJob = false;
  d->ullBytesRead = d->ullBytesHandedBack = d->ullBytesWritten = 0;
  d->ullBytesCopied = d->ullBytesSkipped = 0;
  if (d->fBooklet && d->fNup) return -1001;
  LONG lResult;
  try {
    d->vBlock.assign(4096, 0);
    d->vPagePositions.clear();
    d->vPageSizes.clear();
    // Needed before the scan, which stores the document's size, and a trailer ahead of any page,
    // in entry 0 without checking the capacity.
    BookletGrowTables(d);
  } catch (const std::bad_alloc&) {
    return -1002;
  }
  if (d->fRightHandFold) {
    d->fRotateSheet = !d->fRotateSheet;
    d->fRotatePagelet = !d->fRotatePagelet;
  }
  try {
    lResult = xScanFileForPages(d);
    // With 0 pages the re-spool is skipped and no output file is created.
    if (lResult > 0) lResult = xProcessAndRespoolFile(d);
  } catch (const std::bad_alloc&) {
    lResult = -101;
  }
  d->vBlock.clear();
  d->vPagePositions.clear();
  d->vPageSizes.clear();
  d->vBlock.shrink_to_fit();
  return lResult;
}
