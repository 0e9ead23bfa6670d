#pragma once
// A Boyer-Moore-Horspool searcher for one fixed byte pattern, built once and
// searched many times (PJL and PostScript markers in output streams).
#include "ByteBuffer.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API HorspoolMatch {
 public:
  // Copies `iLength` bytes of the pattern. An empty pattern (length 0 or
  // less, or a null pointer) finds nothing.
  HorspoolMatch(const char* pszPattern, int iLength);

  // The offset of the first match at or after `iStart`, counted from the
  // start of the data; -1 when there is none or the arguments leave no room.
  int Search(const ByteBuffer& krBuffer, int iStart) const;
  int Search(const BYTE* pbData, DWORD dwLength, int iStart) const;

  int PatternLength() const { return m_iPatternLength; }

 private:
  void BuildBadCharacterShift();

  ByteBuffer m_bufPattern;
  int m_iPatternLength;
  int m_aiBadCharacterShift[256];
};
