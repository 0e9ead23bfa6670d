#pragma once
// Buffered reading of the booklet module's input, in the manner of the C
// runtime's stream functions (line reads, block reads, seek and tell) over
// the platform's file handles. Opened for reading only, shared read.
#include <cstdint>

#include "PlatformTypes.h"

class BookletInputFile {
 public:
  BookletInputFile() = default;
  ~BookletInputFile();
  BookletInputFile(const BookletInputFile&) = delete;
  BookletInputFile& operator=(const BookletInputFile&) = delete;

  bool Open(LPCWSTR pszPath);
  void Close();
  bool IsOpen() const { return m_hFile != nullptr; }
  // Like fgets: at most cchMax - 1 bytes, through the first LF, NUL added;
  // the bytes read (0 at the end of input), -1 on a read error.
  int ReadLine(char* pLine, int cchMax);
  // Up to cb bytes; the count (0 at the end), -1 on a read error.
  int Read(char* pDest, uint32_t cb);
  bool Seek(int64_t llPosition);
  bool SeekToEnd();
  int64_t Tell() const { return m_llBufferStart + m_dwUsed; }

 private:
  int Fill();

  HANDLE m_hFile = nullptr;
  int64_t m_llBufferStart = 0;
  uint32_t m_dwUsed = 0;
  uint32_t m_dwFill = 0;
  char m_achBuffer[4096];
};
