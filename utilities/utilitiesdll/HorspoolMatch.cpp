#include "HorspoolMatch.h"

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
  const BYTE bLast = pbPattern[m - 1];
  for (long long pos = iStart; n - pos >= m;) {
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
