// Base64 of bytes as UTF-16 text: the standard alphabet, "=" padding and
// lines of 76 characters joined by CR LF unless the flags say otherwise.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils
#include <climits>

#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"

namespace {

constexpr WCHAR kszAlphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kiGroupsPerLine = 19;  // 76 characters

// The value of an alphabet character; -1 for anything else.
int DecodeCharacter(WCHAR wc) {
  if (wc >= u'A' && wc <= u'Z') return wc - u'A';
  if (wc >= u'a' && wc <= u'z') return wc - u'a' + 26;
  if (wc >= u'0' && wc <= u'9') return wc - u'0' + 52;
  if (wc == u'+') return 62;
  if (wc == u'/') return 63;
  return -1;
}

}  // namespace

namespace OrdanUtilities {

int Base64EncodeGetRequiredLength(int nCbSrcLen, DWORD dwFlags) {
  const LONG64 i64Src = static_cast<LONG64>(nCbSrcLen) * 4;
  if (i64Src > INT_MAX) X_THROW(ExceptionInvalidArgument, u"nCbSrcLen exceeded INT_MAX/4");
  // A negative count would size a buffer below zero and make the encoder
  // index before its source.
  if (nCbSrcLen < 0) X_THROW(ExceptionInvalidArgument, u"nCbSrcLen is negative (%d)", nCbSrcLen);
  int nRet = static_cast<int>(i64Src / 3);
  if ((dwFlags & BASE64_FLAG_NOPAD) == 0) nRet += nCbSrcLen % 3;
  const int nCrLfs = nRet / 76;
  const int nOnLastLine = nRet % 76;
  if (nOnLastLine != 0 && nOnLastLine % 4 != 0) nRet += 4 - (nOnLastLine % 4);
  if ((dwFlags & BASE64_FLAG_NOCRLF) == 0) nRet += 2 * nCrLfs + 2;
  return nRet;
}

int Base64DecodeGetRequiredLength(int nSrcLen) { return nSrcLen; }

int Base64Encode(const BYTE* pbSrcData, int nCbSrcLen, LPWSTR szDest, int* pnDestLen, DWORD dwFlags) {
  if (pbSrcData == nullptr || szDest == nullptr || pnDestLen == nullptr) return 0;
  if (nCbSrcLen < 0) {
    X_ASSERT(nCbSrcLen >= 0);
    return 0;
  }
  if (*pnDestLen < Base64EncodeGetRequiredLength(nCbSrcLen, dwFlags)) {
    X_ASSERT(*pnDestLen >= Base64EncodeGetRequiredLength(nCbSrcLen, dwFlags));
    return 0;
  }
  const bool fLineBreaks = (dwFlags & BASE64_FLAG_NOCRLF) == 0;
  int nWritten = 0;
  const int nFullGroups = nCbSrcLen / 3;
  const int nLines = nFullGroups / kiGroupsPerLine;
  const BYTE* pbIn = pbSrcData;
  for (int iLine = 0; iLine <= nLines; ++iLine) {
    const int nGroups = iLine < nLines ? kiGroupsPerLine : nFullGroups % kiGroupsPerLine;
    for (int iGroup = 0; iGroup < nGroups; ++iGroup) {
      const DWORD dwGroup = (static_cast<DWORD>(pbIn[0]) << 16) | (static_cast<DWORD>(pbIn[1]) << 8) | pbIn[2];
      pbIn += 3;
      szDest[nWritten++] = kszAlphabet[(dwGroup >> 18) & 0x3F];
      szDest[nWritten++] = kszAlphabet[(dwGroup >> 12) & 0x3F];
      szDest[nWritten++] = kszAlphabet[(dwGroup >> 6) & 0x3F];
      szDest[nWritten++] = kszAlphabet[dwGroup & 0x3F];
    }
    if (fLineBreaks) {
      szDest[nWritten++] = u'\r';
      szDest[nWritten++] = u'\n';
    }
  }
  // The break after the last line is taken back; a text whose full groups
  // fill whole lines keeps the one after its last full line.
  if (nWritten != 0 && fLineBreaks) nWritten -= 2;
  const int nRemainder = nCbSrcLen % 3;
  if (nRemainder != 0) {
    BYTE abLast[3] = {0, 0, 0};
    for (int i = 0; i < nRemainder; ++i) abLast[i] = pbIn[i];
    const DWORD dwGroup = (static_cast<DWORD>(abLast[0]) << 16) | (static_cast<DWORD>(abLast[1]) << 8) | abLast[2];
    for (int i = 0; i <= nRemainder; ++i) szDest[nWritten++] = kszAlphabet[(dwGroup >> (18 - 6 * i)) & 0x3F];
    if ((dwFlags & BASE64_FLAG_NOPAD) == 0)
      for (int i = nRemainder; i < 3; ++i) szDest[nWritten++] = u'=';
  }
  *pnDestLen = nWritten;
  return 1;
}

int Base64Decode(LPCWSTR szSrc, int nSrcLen, BYTE* pbDest, int* pnDestLen) {
  if (szSrc == nullptr) {
    X_ASSERT(szSrc);
    if (pnDestLen == nullptr) X_ASSERT(pnDestLen);
    return 0;
  }
  if (pnDestLen == nullptr) {
    X_ASSERT(pnDestLen);
    return 0;
  }
  // A negative count names no text; reading "before the end" would have no end.
  if (nSrcLen < 0) {
    X_ASSERT(nSrcLen >= 0);
    return 0;
  }
  bool bOverflow = pbDest == nullptr;
  const int nRoom = *pnDestLen;
  LONG64 i64Written = 0;
  LPCWSTR pszPosition = szSrc;
  LPCWSTR const pszEnd = szSrc + nSrcLen;
  while (pszPosition < pszEnd && *pszPosition != 0) {
    DWORD dwAccumulator = 0;
    int nTaken = 0;
    while (nTaken < 4 && pszPosition < pszEnd) {
      const int iValue = DecodeCharacter(*pszPosition++);
      if (iValue < 0) continue;  // breaks, blanks, padding and strays
      dwAccumulator = (dwAccumulator << 6) | static_cast<DWORD>(iValue);
      ++nTaken;
    }
    const int nBits = nTaken * 6;
    const int nBytes = nBits / 8;
    if (!bOverflow && i64Written + nBytes > nRoom) bOverflow = true;
    dwAccumulator <<= 24 - nBits;
    if (!bOverflow) {
      for (int i = 0; i < nBytes; ++i)
        pbDest[i64Written + i] = static_cast<BYTE>((dwAccumulator >> (16 - 8 * i)) & 0xFF);
    }
    i64Written += nBytes;
  }
  *pnDestLen = static_cast<int>(i64Written);
  if (bOverflow) {
    if (pbDest != nullptr) X_ASSERT(!bOverflow);
    return 0;
  }
  return 1;
}

}  // namespace OrdanUtilities

#undef ORDAN_FILE_CATEGORIES
