#include "HorspoolMatch.h"

#include <cstring>

HorspoolMatch::HorspoolMatch(const char* pszPattern, int iLength)
    : m_iPatternLength(pszPattern != nullptr && iLength > 0 ? iLength : 0) {
  if (m_iPatternLength > 0)
    m_bufPattern.setWithLpbyte(reinterpret_cast<const BYTE*>(pszPattern),
                               static_cast<DWORD>(m_iPatternLength));
  BuildBadCharacterShift();
}

void HorspoolMatch::BuildBadCharacterShift() {
  const int m = m_iPatternLength;
  for (int& iShift : m_aiBadCharacterShift) iShift = m;
  const BYTE* pb = m_bufPattern.getLpbyte();
  // The rightmost occurrence before the last byte wins; the last byte stays out.
  for (int i = 0; i + 1 < m; ++i) m_aiBadCharacterShift[pb[i]] = m - 1 - i;
}

int HorspoolMatch::Search(const ByteBuffer& krBuffer, int iStart) const {
  return Search(krBuffer.getLpbyte(), krBuffer.getDword(), iStart);
}

int HorspoolMatch::Search(const BYTE* pbData, DWORD dwLength, int iStart) const {
  const long long m = m_iPatternLength;
  const long long n = dwLength;
  if (pbData == nullptr || n == 0 || m == 0 || iStart < 0 || iStart > n || m > n || n - iStart < m) return -1;
  const BYTE* pbPattern = m_bufPattern.getLpbyte();
  const BYTE bFirst = pbPattern[0];
  const BYTE bLast = pbPattern[m - 1];
  for (long long pos = iStart; n - pos >= m;) {
    // No match starts before the next copy of the pattern's first byte:
    // the markers searched for are rare in page descriptions, and memchr
    // passes over such data many times faster than the shifts do.
    if (pbData[pos] != bFirst) {
      const void* kpvNext = std::memchr(pbData + pos, bFirst, static_cast<size_t>(n - pos - m + 1));
      if (kpvNext == nullptr) return -1;
      pos = static_cast<const BYTE*>(kpvNext) - pbData;
    }
    const BYTE bWindowLast = pbData[pos + m - 1];
    if (bWindowLast == bLast) {
      long long k = m - 2;
      while (k >= 0 && pbData[pos + k] == pbPattern[k]) --k;
      // Offsets above INT_MAX cannot be returned; such data is not searched.
      if (k < 0) return pos <= 0x7FFFFFFF ? static_cast<int>(pos) : -1;
    }
    pos += m_aiBadCharacterShift[bWindowLast];
  }
  return -1;
}
