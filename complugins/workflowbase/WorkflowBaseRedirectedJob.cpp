// The workflow's turn at a redirected job's spool file: the copies the
// rendering plug-in collates itself. A PostScript file is split at its DSC
// page and trailer comments; the set-up leaves once, the pages once per copy,
// the trailer once.
#include <string>

#include "CXString.h"
#include "OrdanDebugMsg.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "Spooler.h"
#include "WorkflowBase.h"
#include "XOemPdev.h"

namespace {

// Bits tested against the PDEV's option word; the PostScript bit is tested first and wins when
// several are set.
constexpr ULONGLONG kullPdlPostScript = 0x200;
constexpr ULONGLONG kullPdlPcl6 = 0x40;
constexpr ULONGLONG kullPdlPcl5 = 0x80;
constexpr DWORD kcbRedirectedChunk = 4096;
constexpr char kszSoftCollation[] = "%Soft Collation\n";

// Appends the file to the string chunk by chunk. On false the string may hold only the part read
// before the error, so its content counts only on true.
bool ReadWholeFile(const CXString& krcsPath, std::string& rstr) {
  HANDLE hFile = CreateFileW(krcsPath.GetLpcwstr(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) return false;
  char ach[kcbRedirectedChunk];
  DWORD dwRead = 0;
  bool fOk = true;
  for (;;) {
    if (!ReadFile(hFile, ach, sizeof(ach), &dwRead, nullptr)) {
      fOk = false;
      break;
    }
    // A successful read of zero bytes is the end of the file, not an error.
    if (dwRead == 0) break;
    rstr.append(ach, dwRead);
  }
  CloseHandle(hFile);
  return fOk;
}

// Sends the bytes in parts of at most 4096: 10000 bytes leave as 4096, 4096 and 1808. A part
// accepted only partly counts as failure, and zero bytes succeed without a call.
bool WriteAll(HANDLE hPrinter, const char* kpch, size_t cb) {
  while (cb > 0) {
    const DWORD kcbPart = cb > kcbRedirectedChunk ? kcbRedirectedChunk : static_cast<DWORD>(cb);
    DWORD dwWritten = 0;
    if (!::WritePrinter(hPrinter, const_cast<char*>(kpch), kcbPart, &dwWritten) || dwWritten != kcbPart)
      return false;
    kpch += kcbPart;
    cb -= kcbPart;
  }
  return true;
}

// The offset of the first line that starts with the comment, npos without.
size_t FindLineStart(const std::string& krstr, const char* kpszComment, size_t posFrom) {
  for (size_t pos = krstr.find(kpszComment, posFrom); pos != std::string::npos;
       pos = krstr.find(kpszComment, pos + 1)) {
    // A match inside a line is passed over, and the search resumes one character later. Either
    // line ending counts, so files with bare carriage returns work too.
    if (pos == 0 || krstr[pos - 1] == '\n' || krstr[pos - 1] == '\r') return pos;
  }
  return std::string::npos;
}

}  // namespace

HRESULT WorkflowBase::ProcessRedirectedJob(HANDLE hPrinter, XOemPdev* poPdev, ProductData* /*poProductData*/,
                                           const CXString& krcsSpoolFile) {
  if (poPdev == nullptr || !poPdev->m_fDriverCollation) return E_NOTIMPL;
  if ((poPdev->m_ullOptions & kullPdlPostScript) != 0) {
    std::string strJob;
    bool fOk = ReadWholeFile(krcsSpoolFile, strJob);
    if (fOk) {
      // Without page comments the whole job is one page section.
      size_t posPages = FindLineStart(strJob, "%%Page:", 0);
      // The colon in the pattern keeps a "%%Pages:" line from being taken for the first page.
      if (posPages == std::string::npos) posPages = 0;
      size_t posTrailer = FindLineStart(strJob, "%%Trailer", posPages);
      if (posTrailer == std::string::npos) {
        // The job's closing PJL stays after the last copy.
        posTrailer = strJob.find("\x1B%-12345X", posPages);
        // With no end marker the page section runs to the end of the file, and the trailer write
        // below sends nothing.
        if (posTrailer == std::string::npos) posTrailer = strJob.size();
      }
      // A count of zero or less still prints once. With 3 the output is set-up, three times marker
      // line and pages, then trailer.
      const LONG klCopies = poPdev->m_lCollationCopies > 0 ? poPdev->m_lCollationCopies : 1;
      fOk = WriteAll(hPrinter, strJob.data(), posPages);
      for (LONG l = 0; fOk && l < klCopies; ++l) {
        // The size less one leaves out the terminating zero, so 16 characters go out ahead of each
        // copy.
        fOk = WriteAll(hPrinter, kszSoftCollation, sizeof(kszSoftCollation) - 1) &&
              WriteAll(hPrinter, strJob.data() + posPages, posTrailer - posPages);
      }
      if (fOk) fOk = WriteAll(hPrinter, strJob.data() + posTrailer, strJob.size() - posTrailer);
    }
    if (!fOk)
      X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                  u"WorkflowBase::ProcessRedirectedJob: the collated copies could not all be written");
    // ReadWholeFile has closed its handle by now; an open one, shared for reading only, would make
    // the deletion fail.
    DeleteFileW(krcsSpoolFile.GetLpcwstr());
    return S_OK;
  }
  // Cleared before the language test, so even the E_NOTIMPL below leaves it off and a later call
  // with this PDEV returns at the first check.
  poPdev->m_fDriverCollation = false;
  // In this case the spool file is neither sent nor deleted.
  if ((poPdev->m_ullOptions & (kullPdlPcl6 | kullPdlPcl5)) == 0) return E_NOTIMPL;
  HANDLE hFile = CreateFileW(krcsSpoolFile.GetLpcwstr(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (hFile != INVALID_HANDLE_VALUE) {
    char ach[kcbRedirectedChunk];
    DWORD dwRead = 0;
    while (ReadFile(hFile, ach, sizeof(ach), &dwRead, nullptr) && dwRead > 0) {
      if (!WriteAll(hPrinter, ach, dwRead)) break;
    }
    CloseHandle(hFile);
  }
  DeleteFileW(krcsSpoolFile.GetLpcwstr());
  return S_OK;
}
