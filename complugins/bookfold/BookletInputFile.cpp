/*
 * Reads a file through one buffer, by line or by block. The reader stands at m_llBufferStart +
 * m_dwUsed, while the system's file pointer stands at m_llBufferStart + m_dwFill. Fill and the
 * seeks keep the two in step, and need a successful Open first.
 */
#include "BookletInputFile.h"

#include <cstring>

#include "PlatformHandles.h"

BookletInputFile::~BookletInputFile() { Close(); }

bool BookletInputFile::Open(LPCWSTR pszPath) {
  Close();
  HANDLE h = CreateFileW(pszPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  m_hFile = h;
  m_llBufferStart = 0;
  m_dwUsed = m_dwFill = 0;
  return true;
}

void BookletInputFile::Close() {
  if (m_hFile != nullptr) CloseHandle(m_hFile);
  m_hFile = nullptr;
}

int BookletInputFile::Fill() {
  // Uses the old fill before it is cleared: after 100 bytes from offset 0, the next block starts
  // at 100.
  m_llBufferStart += m_dwFill;
  m_dwUsed = m_dwFill = 0;
  DWORD dwRead = 0;
  if (!ReadFile(m_hFile, m_achBuffer, sizeof m_achBuffer, &dwRead, nullptr)) return -1;
  m_dwFill = dwRead;
  return static_cast<int>(dwRead);
}

// Keeps the line feed and returns the length, or -1 on a read error. A longer line comes in
// pieces: with cchMax 5, "abcdef\n" gives "abcd", then "ef\n". cchMax must be at least 1 for the
// terminator.
int BookletInputFile::ReadLine(char* pLine, int cchMax) {
  int n = 0;
  while (n < cchMax - 1) {
    if (m_dwUsed == m_dwFill) {
      int r = Fill();
      if (r < 0) return -1;
      if (r == 0) break;
    }
    uint32_t dwAvail = m_dwFill - m_dwUsed;
    uint32_t dwRoom = static_cast<uint32_t>(cchMax - 1 - n);
    uint32_t dwTake = dwAvail < dwRoom ? dwAvail : dwRoom;
    const char* pStart = m_achBuffer + m_dwUsed;
    const void* pLf = memchr(pStart, '\n', dwTake);
    if (pLf != nullptr) dwTake = static_cast<uint32_t>(static_cast<const char*>(pLf) - pStart) + 1;
    memcpy(pLine + n, pStart, dwTake);
    m_dwUsed += dwTake;
    n += static_cast<int>(dwTake);
    if (pLf != nullptr) break;
  }
  pLine[n] = '\0';
  return n;
}

// Hands out what is buffered before refilling, so it may return fewer than cb bytes before the end
// of the file.
int BookletInputFile::Read(char* pDest, uint32_t cb) {
  if (m_dwUsed < m_dwFill) {
    uint32_t dwTake = m_dwFill - m_dwUsed;
    if (dwTake > cb) dwTake = cb;
    memcpy(pDest, m_achBuffer + m_dwUsed, dwTake);
    m_dwUsed += dwTake;
    return static_cast<int>(dwTake);
  }
  int r = Fill();
  if (r <= 0) return r;
  return Read(pDest, cb);
}

bool BookletInputFile::Seek(int64_t llPosition) {
  // The end counts as inside: with start 1000 and fill 200, position 1200 leaves nothing unread
  // and the next Fill continues from there.
  if (llPosition >= m_llBufferStart && llPosition <= m_llBufferStart + m_dwFill) {
    m_dwUsed = static_cast<uint32_t>(llPosition - m_llBufferStart);
    return true;
  }
  LARGE_INTEGER li;
  li.QuadPart = llPosition;
  if (!SetFilePointerEx(m_hFile, li, nullptr, FILE_BEGIN)) return false;
  m_llBufferStart = llPosition;
  m_dwUsed = m_dwFill = 0;
  return true;
}

bool BookletInputFile::SeekToEnd() {
  LARGE_INTEGER li;
  li.QuadPart = 0;
  LARGE_INTEGER liNew;
  if (!SetFilePointerEx(m_hFile, li, &liNew, FILE_END)) return false;
  m_llBufferStart = liNew.QuadPart;
  m_dwUsed = m_dwFill = 0;
  return true;
}
