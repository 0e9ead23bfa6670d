#pragma once
// The booklet module: re-writes a finished DSC PostScript spool file as a
// booklet (two pagelets per sheet side, the booklet procset in the prolog)
// or keeps its order and marks or undoes the Fennick N-up. The caller fills
// the first block of BookletJobData; the run fills the working fields.
//
// Results: the page count (0 when no page was found) or a negative code:
// -101..-110 scan, -201..-210 respool, -301 page seek, -401 size scan, -501
// copier read, -1/-2 short or failed write, -1001 booklet and N-up both set,
// -1002 no memory. A job already holding the procset marker gives -104.
// Output goes to a new file (CREATE_ALWAYS); the run never touches the input.
#include <cstdint>
#include <vector>

#include "PlatformTypes.h"

struct BookletJobData {
  // Filled by the caller.
  HANDLE hPrinter = nullptr;  // a spooler job is not written by this build: file output only
  HMODULE hModule = nullptr;  // holds PSPROC resource dwProcsetId
  DWORD dwProcsetId = 106;
  LPCWSTR pszInputPath = nullptr;
  LPCWSTR pszOutputPath = nullptr;
  LPCWSTR pszDocumentName = nullptr;
  int32_t iDuplex = 1;  // 1 simplex, 2 long edge, 3 short edge
  int32_t fBooklet = 0;
  int32_t fFennickNup = 0;
  int32_t fNup = 0;
  int32_t fReverse = 0;
  int32_t iCopies = 1;
  int32_t iCollate = 0;
  int32_t fDocumentSize = 0;
  int32_t iSheetWidth = 612;
  int32_t iSheetHeight = 792;
  int32_t iCustomSize = -1;
  int32_t iMarginX = 0;
  int32_t iMarginY = 0;
  int32_t iGutter = 0;
  int32_t iCreep = 0;  // tenths of a point per sheet
  int32_t fRightHandFold = 0;
  int32_t iOutlineStyle = 0;
  int32_t fBlankPagelet = 0;
  int32_t fRotateSheet = 0;
  int32_t fRotatePagelet = 0;
  int32_t iPageletsPerPage = 2;
  int32_t iSheetOrder = 1;  // 1 outside-in, 2 inside-out
  int32_t fBinderHandling = 0;
  int32_t iOutputDuplex = 0;
  int32_t iFennickNupLayout = 1;
  int32_t iFennickNupThreshold = 0;
  int32_t fDriverCollation = 0;
  int32_t fMirroredOrder = 0;

  // Working fields of one run.
  std::vector<int64_t> vPagePositions;  // one per page, then the trailer's (0: none)
  std::vector<uint32_t> vPageSizes;     // width << 16 | height; entry 0 also the document's
  uint32_t dwCapacity = 0;
  uint32_t dwPageCount = 0;
  uint32_t dwPagesPerSide = 1;
  uint32_t dwCurrentPageSize = 0;
  bool fDiscard = false;  // the copier drops instead of writing
  uint32_t dwSeparatorLines = 0;
  uint32_t dwEmbeddedDepth = 0;
  bool fBinderJob = false;
  HANDLE hOutput = nullptr;
  std::vector<char> vOutput;  // written out in large blocks: one system call per 64 KiB, not per line
  std::vector<char> vBlock;   // the copier's 4096-byte input block
  char szDscLine[256] = {};
  uint32_t dwDscLineLength = 0;
  bool fEndOfInput = false;
  uint64_t ullBytesRead = 0, ullBytesHandedBack = 0, ullBytesWritten = 0;
  uint64_t ullBytesCopied = 0, ullBytesSkipped = 0;  // passed through; left in the block by a seek
  // Copier position inside vBlock.
  uint32_t dwBlockUsed = 0, dwBlockFill = 0;
  bool fAtLineStart = true;
};

class BookletInputFile;

// The run: validates, allocates, scans, re-spools; the first negative result
// or the page count.
LONG ProcessBookletSpoolFile(BookletJobData* pData);
LONG xScanFileForPages(BookletJobData* pData);
LONG xProcessAndRespoolFile(BookletJobData* pData);
LONG xWriteBookletPage(BookletJobData* pData, BookletInputFile& rInput, char* pWork, uint32_t dwPageCount,
                       LONG lSourcePage, uint32_t dwSlot);
uint32_t xGetSourcePageForSlot(const BookletJobData* pData, uint32_t n, uint32_t k);
LONG xWritePdlUntilNextDSC(BookletJobData* pData, BookletInputFile& rInput, bool fFirstCall);
LONG xScanSectionForPageSize(BookletInputFile& rInput, char* pLine, const char* pszEndComment);
bool xStartsWith(const char* pszText, const char* pszLine);
