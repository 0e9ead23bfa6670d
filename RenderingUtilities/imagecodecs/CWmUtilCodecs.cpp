// The byte-form encoders and decoders of CWmUtil: run-length, delta row,
// ASCII85, LZW, hexadecimal, and the byte-pattern search.
#include <algorithm>
#include <cstring>

#include "CWmUtil.h"
#include "CXString.h"
#include "LZWEncoder.h"
#include "PlatformHandles.h"

namespace {

constexpr int kiRleMaxRun = 128;
constexpr int kiDeltaMaxStretch = 8;
constexpr int kiAscii85GroupsPerLine = 20;

bool IsAscii85Skipped(BYTE c) { return c == 0 || c == '\b' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// The five base-85 digits of a group, most significant first.
void Ascii85Digits(ULONG ulValue, char* pszDigits) {
  for (int i = 4; i >= 0; --i) {
    pszDigits[i] = static_cast<char>(ulValue % 85 + 33);
    ulValue /= 85;
  }
}

ULONG GroupValue(const BYTE* pData, int iCount) {
  ULONG ulValue = 0;
  for (int i = 0; i < 4; ++i) ulValue = (ulValue << 8) | (i < iCount ? pData[i] : 0);
  return ulValue;
}

int FindInBytes(const BYTE* pData, int iLen, const BYTE* pPattern, int iPatLen, int iStart, bool fBackward,
                bool fWildcard) {
  if (pData == nullptr || pPattern == nullptr || iStart < 0 || iStart > iLen || iPatLen <= 0 || iLen < iPatLen)
    return -1;
  auto matches = [&](BYTE bData, BYTE bPattern) { return bData == bPattern || (fWildcard && bPattern == 0); };
  if (!fBackward) {
    // Every start is a candidate, so that overlapping ones are found.
    for (int iBegin = iStart; iBegin + iPatLen <= iLen; ++iBegin) {
      int k = 0;
      while (k < iPatLen && matches(pData[iBegin + k], pPattern[k])) ++k;
      if (k == iPatLen) return iBegin;
    }
    return -1;
  }
  // The first candidate ends at start, within the data.
  for (int iEnd = std::min(iStart, iLen - 1); iEnd - iPatLen + 1 >= 0; --iEnd) {
    int k = 0;
    while (k < iPatLen && matches(pData[iEnd - k], pPattern[iPatLen - 1 - k])) ++k;
    if (k == iPatLen) return iEnd - iPatLen + 1;
  }
  return -1;
}

// One method-3 command list applied to a row; false when it stopped at the
// row's end with input left, or the input ran out inside an offset.
bool ApplyDeltaCommands(const BYTE* pIn, int iInLen, BYTE* pRow, int iRowLen) {
  int iIn = 0;
  long lPosition = 0;  // end of the previous replacement
  while (iIn < iInLen) {
    const BYTE kbCommand = pIn[iIn++];
    const int kiCount = (kbCommand >> 5) + 1;
    long lOffset = kbCommand & 31;
    if (lOffset == 31) {
      for (;;) {
        if (iIn >= iInLen) return true;
        const BYTE kbMore = pIn[iIn++];
        lOffset += kbMore;
        if (kbMore < 255) break;
      }
    }
    const long lStart = lPosition + lOffset;
    if (lStart >= iRowLen) return false;
    const int kiAvailable = std::min(kiCount, iInLen - iIn);
    const int kiCopied = static_cast<int>(std::min<long>(kiAvailable, iRowLen - lStart));
    std::memcpy(pRow + lStart, pIn + iIn, static_cast<size_t>(kiCopied));
    iIn += kiAvailable;
    lPosition = lStart + kiCount;
  }
  return true;
}

}  // namespace

// ---- Run-length --------------------------------------------------------------

int CWmUtil::PostscriptRLE(BYTE* pOut, BYTE* pIn, int iInLen, ULONG ulOutCapacity) {
  if (pOut == nullptr || pIn == nullptr || iInLen <= 0) return 0;
  ULONG ulWritten = 0;
  int iLiteralStart = 0;
  auto flushLiterals = [&](int iEnd) {
    while (iLiteralStart < iEnd) {
      const int kiRun = std::min(kiRleMaxRun, iEnd - iLiteralStart);
      if (ulWritten + kiRun + 1 > ulOutCapacity) return false;
      pOut[ulWritten++] = static_cast<BYTE>(kiRun - 1);
      std::memcpy(pOut + ulWritten, pIn + iLiteralStart, static_cast<size_t>(kiRun));
      ulWritten += static_cast<ULONG>(kiRun);
      iLiteralStart += kiRun;
    }
    return true;
  };
  int iPos = 0;
  while (iPos < iInLen) {
    int iRun = 1;
    while (iPos + iRun < iInLen && pIn[iPos + iRun] == pIn[iPos]) ++iRun;
    if (iRun < 3) {
      iPos += iRun;  // joins the pending literal bytes
      continue;
    }
    if (!flushLiterals(iPos)) return -iInLen;
    while (iRun >= 3) {
      const int kiPiece = std::min(kiRleMaxRun, iRun);
      if (ulWritten + 2 > ulOutCapacity) return -iInLen;
      pOut[ulWritten++] = static_cast<BYTE>(257 - kiPiece);
      pOut[ulWritten++] = pIn[iPos];
      iPos += kiPiece;
      iRun -= kiPiece;
    }
    // One or two equal bytes left over start the next literal run.
    iLiteralStart = iPos;
  }
  if (!flushLiterals(iInLen)) return -iInLen;
  return static_cast<int>(ulWritten);
}

// ---- Delta row ---------------------------------------------------------------

LONG CWmUtil::DeltaRowEncoder(BYTE* pOut, BYTE* pRow, BYTE* pSeed, LONG lLen, ULONG ulOutCapacity, int) {
  if (pOut == nullptr || pRow == nullptr || pSeed == nullptr || lLen <= 0) return 0;
  ULONG ulWritten = 0;
  LONG lPos = 0;
  LONG lLast = 0;
  for (;;) {
    while (lPos < lLen && pRow[lPos] == pSeed[lPos]) ++lPos;
    if (lPos >= lLen) break;
    const LONG klStart = lPos;
    int iCount = 0;
    while (lPos < lLen && iCount < kiDeltaMaxStretch && pRow[lPos] != pSeed[lPos]) {
      ++lPos;
      ++iCount;
    }
    const LONG klOffset = klStart - lLast;
    // Command byte and the offset's extra bytes.
    const ULONG kulExtra = klOffset < 31 ? 0 : static_cast<ULONG>((klOffset - 31) / 255 + 1);
    if (ulWritten + 1 + kulExtra + static_cast<ULONG>(iCount) > ulOutCapacity) return -lLen;
    if (klOffset < 31) {
      pOut[ulWritten++] = static_cast<BYTE>(((iCount - 1) << 5) | klOffset);
    } else {
      pOut[ulWritten++] = static_cast<BYTE>(((iCount - 1) << 5) | 31);
      for (LONG lRest = klOffset - 31; lRest >= 0; lRest -= 255)
        pOut[ulWritten++] = static_cast<BYTE>(std::min<LONG>(lRest, 255));
    }
    std::memcpy(pOut + ulWritten, pRow + klStart, static_cast<size_t>(iCount));
    ulWritten += static_cast<ULONG>(iCount);
    lLast = lPos;
  }
  return static_cast<LONG>(ulWritten);
}

// ---- ASCII85 -------------------------------------------------------------------

void CWmUtil::DoHex85(ByteBuffer& rOut, ULONG ulValue, int iCount) {
  if (iCount == 4 && ulValue == 0) {
    rOut.push_back('z');
    return;
  }
  char szDigits[5];
  Ascii85Digits(ulValue, szDigits);
  for (int i = 0; i <= iCount && i < 5; ++i) rOut.push_back(static_cast<BYTE>(szDigits[i]));
}

void CWmUtil::DoHex85(void* pFile, ULONG ulValue, int iCount) {
  ByteBuffer oGroup;
  DoHex85(oGroup, ulValue, iCount);
  oGroup.push_back(0);
  WriteToTempFile(pFile, CXString(reinterpret_cast<const char*>(oGroup.data())));
}

void CWmUtil::ASCII85Encode(void* pFile, BYTE* pData, int iLen, BYTE bTag) {
  if (pData == nullptr || iLen <= 0) return;
  CXString csTag;
  csTag.Format(u"%c", static_cast<WCHAR>(bTag));
  WriteToTempFile(pFile, csTag);
  ByteBuffer oText;
  ASCII85Encode(oText, pData, iLen, true);
  oText.resize(oText.size() - 2);  // no line break in the file form
  oText.push_back(0);
  WriteToTempFile(pFile, CXString(reinterpret_cast<const char*>(oText.data())));
}

void CWmUtil::ASCII85Encode(ByteBuffer& rOut, BYTE* pData, int iLen, bool fFinal) {
  if (pData != nullptr && iLen > 0) {
    const int kiFull = iLen / 4;
    for (int i = 0; i < kiFull; ++i) DoHex85(rOut, GroupValue(pData + 4 * i, 4), 4);
    if (iLen % 4 != 0) DoHex85(rOut, GroupValue(pData + 4 * kiFull, iLen % 4), iLen % 4);
  }
  const char* pszEnd = fFinal ? "~>\r\n" : "\r\n";
  rOut.insert(rOut.end(), pszEnd, pszEnd + std::strlen(pszEnd));
}

void CWmUtil::ASCII85EncodeBlock(ByteBuffer& rOut, BYTE* pData, int iLen) {
  if (pData == nullptr || iLen <= 0) return;
  const int kiFull = iLen / 4;
  for (int i = 0; i < kiFull; ++i) {
    DoHex85(rOut, GroupValue(pData + 4 * i, 4), 4);
    if ((kiFull - i - 1) % kiAscii85GroupsPerLine == 0) {
      rOut.push_back('\r');
      rOut.push_back('\n');
    }
  }
  if (iLen % 4 != 0) DoHex85(rOut, GroupValue(pData + 4 * kiFull, iLen % 4), iLen % 4);
  rOut.push_back('~');
  rOut.push_back('>');
}

void CWmUtil::WriteToTempFile(void* pFile, CXString csText) {
  if (csText.IsEmpty() || pFile == nullptr) return;
  ByteBuffer oBytes;
  oBytes.appendAscii(csText);
  DWORD dwWritten = 0;
  WriteFile(static_cast<HANDLE>(pFile), oBytes.data(), static_cast<DWORD>(oBytes.size()), &dwWritten, nullptr);
}

void CWmUtil::DecodeBlock() { DecodeBlock(4); }

void CWmUtil::DecodeBlock(int n) {
  const DWORD kdwValue = m_dwAscii85Accumulator;
  for (int i = 0; i < 4 && i < n; ++i) m_abAscii85Block[i] = static_cast<BYTE>(kdwValue >> (24 - 8 * i));
}

bool CWmUtil::ASCII85Decode(BYTE* pData, int iLen, ByteBuffer& rOut) {
  static constexpr DWORD kadwPowers[5] = {85u * 85 * 85 * 85, 85u * 85 * 85, 85u * 85, 85u, 1u};
  m_dwAscii85Accumulator = 0;
  if (pData == nullptr || iLen <= 0) return !rOut.empty();
  int iPosition = 0;
  for (int i = 0; i < iLen; ++i) {
    const BYTE c = pData[i];
    if (IsAscii85Skipped(c)) continue;
    if (c == 'z' && iPosition == 0) {
      rOut.insert(rOut.end(), 4, 0);
      continue;
    }
    if (c < '!' || c > 'u') {
      rOut.clear();
      m_dwAscii85Accumulator = 0;
      return false;
    }
    m_dwAscii85Accumulator += static_cast<DWORD>(c - 33) * kadwPowers[iPosition];
    if (++iPosition == 5) {
      DecodeBlock();
      rOut.insert(rOut.end(), m_abAscii85Block, m_abAscii85Block + 4);
      m_dwAscii85Accumulator = 0;
      iPosition = 0;
    }
  }
  if (iPosition == 1) {
    rOut.clear();
    m_dwAscii85Accumulator = 0;
    return false;
  }
  if (iPosition > 1) {
    m_dwAscii85Accumulator += kadwPowers[iPosition - 1];
    DecodeBlock(iPosition - 1);
    rOut.insert(rOut.end(), m_abAscii85Block, m_abAscii85Block + (iPosition - 1));
    m_dwAscii85Accumulator = 0;
  }
  return !rOut.empty();
}

bool CWmUtil::ASCII85Decode(CXString csText, ByteBuffer& rOut) {
  ByteBuffer oBytes;
  oBytes.appendAscii(csText);
  return ASCII85Decode(oBytes.getLpbyte(), static_cast<int>(oBytes.size()), rOut);
}

// ---- Search ----------------------------------------------------------------------

int CWmUtil::FindSubBuffer(const BYTE* pData, int iLen, const BYTE* pPattern, int iPatLen, int iStart,
                           bool fBackward) {
  return FindInBytes(pData, iLen, pPattern, iPatLen, iStart, fBackward, false);
}

int CWmUtil::FindSubBuffer(const ByteBuffer& krData, const ByteBuffer& krPattern, int iStart, bool fBackward) {
  return FindInBytes(krData.data(), static_cast<int>(krData.size()), krPattern.data(),
                     static_cast<int>(krPattern.size()), iStart, fBackward, false);
}

int CWmUtil::FindSubBufferWithWildCard(const BYTE* pData, int iLen, const BYTE* pPattern, int iPatLen, int iStart,
                                       bool fBackward) {
  return FindInBytes(pData, iLen, pPattern, iPatLen, iStart, fBackward, true);
}

int CWmUtil::FindSubBufferWithWildCard(const ByteBuffer& krData, const ByteBuffer& krPattern, int iStart,
                                       bool fBackward) {
  return FindInBytes(krData.data(), static_cast<int>(krData.size()), krPattern.data(),
                     static_cast<int>(krPattern.size()), iStart, fBackward, true);
}

// ---- LZW -------------------------------------------------------------------------

int CWmUtil::PostscriptLZW(BYTE* pData, ULONG ulLen, ByteBuffer& rOut) {
  rOut.clear();
  LZWEncoder oEncoder(rOut);
  return static_cast<int>(oEncoder.lzw_compress(pData, ulLen));
}

int CWmUtil::PostscriptLZW(BYTE* pOut, BYTE* pData, ULONG ulLen, ULONG ulCapacity) {
  ByteBuffer oStream;
  LZWEncoder oEncoder(oStream);
  const ULONG kulSize = oEncoder.lzw_compress(pData, ulLen);
  // A failed encoder's leftovers are no stream: nothing is copied or claimed.
  if (kulSize == LZWEncoder::kulFailure || kulSize > ulCapacity || pOut == nullptr) return -1;
  std::memcpy(pOut, oStream.data(), kulSize);
  return static_cast<int>(kulSize);
}

// ---- Hexadecimal -------------------------------------------------------------------

bool CWmUtil::ConvertSingleHexCharToValue(char c, BYTE& rbValue) {
  if (c >= '0' && c <= '9') {
    rbValue = static_cast<BYTE>(c - '0');
  } else if (c >= 'a' && c <= 'f') {
    rbValue = static_cast<BYTE>(c - 'a' + 10);
  } else if (c >= 'A' && c <= 'F') {
    rbValue = static_cast<BYTE>(c - 'A' + 10);
  } else {
    rbValue = 0;
    return false;
  }
  return true;
}

UINT CWmUtil::ReadHexString(const BYTE* pData, UINT uCount, UINT uMaxBytes, ByteBuffer& rOut) {
  rOut.clear();
  if (pData == nullptr || uCount == 0 || uMaxBytes == 0) return 0;
  UINT uIndex = 0;
  UINT uProduced = 0;
  auto nextDigit = [&](BYTE& rbValue) {
    while (uIndex < uCount) {
      if (ConvertSingleHexCharToValue(static_cast<char>(pData[uIndex++]), rbValue)) return true;
    }
    return false;
  };
  while (uProduced < uMaxBytes && uIndex < uCount) {
    BYTE bHigh = 0;
    BYTE bLow = 0;
    if (!nextDigit(bHigh) || !nextDigit(bLow)) {
      rOut.clear();
      return 0;
    }
    rOut.push_back(static_cast<BYTE>(bHigh * 16 + bLow));
    ++uProduced;
  }
  return uIndex;
}

// ---- Run-length decoding ---------------------------------------------------------------

bool CWmUtil::RunLengthDecode(ByteBuffer& rIn, ByteBuffer& rOut, ULONG* pulConsumed) {
  return RunLengthDecode(rIn.getLpbyte(), static_cast<UINT>(rIn.size()), 0, rOut, pulConsumed);
}

bool CWmUtil::RunLengthDecode(const BYTE* pIn, UINT uLen, ByteBuffer& rOut, ULONG* pulConsumed) {
  return RunLengthDecode(pIn, uLen, 0, rOut, pulConsumed);
}

bool CWmUtil::RunLengthDecode(const BYTE* pIn, UINT uLen, UINT uMaxOut, ByteBuffer& rOut, ULONG* pulConsumed) {
  rOut.clear();
  if (pulConsumed != nullptr) *pulConsumed = 0;
  if (pIn == nullptr) return false;
  UINT uIndex = 0;
  while (uIndex < uLen) {
    const BYTE kbLength = pIn[uIndex++];
    if (kbLength == 128) continue;
    if (kbLength < 128) {
      const UINT kuCount = kbLength + 1u;
      if (uLen - uIndex < kuCount) {
        rOut.clear();
        uIndex = uLen;
        break;
      }
      rOut.insert(rOut.end(), pIn + uIndex, pIn + uIndex + kuCount);
      uIndex += kuCount;
    } else {
      if (uIndex >= uLen) break;
      rOut.insert(rOut.end(), static_cast<size_t>(257 - kbLength), pIn[uIndex++]);
    }
    if (uMaxOut != 0 && rOut.size() >= uMaxOut) break;
  }
  if (pulConsumed != nullptr) *pulConsumed = uIndex;
  return !rOut.empty();
}

// ---- Delta-row decoding ------------------------------------------------------------------

bool CWmUtil::DecodeDeltaRow(const BYTE* pIn, int iInLen, BYTE* pRow, int iRowLen) {
  if (pIn == nullptr || pRow == nullptr || iInLen < 1 || iRowLen < 1) return false;
  return ApplyDeltaCommands(pIn, iInLen, pRow, iRowLen);
}

bool CWmUtil::DecodeDeltaRow(ByteBuffer& rIn, ByteBuffer& rRow, int iRowLen) {
  if (rIn.empty() || iRowLen <= 0 || rRow.size() < static_cast<size_t>(iRowLen)) return false;
  return DecodeDeltaRow(rIn.data(), static_cast<int>(rIn.size()), rRow.data(), iRowLen);
}

void CWmUtil::InitializeDecodeDeltaRowXL() { m_oDeltaRowSeed.clear(); }

bool CWmUtil::DecodeDeltaRowXL(const BYTE* pIn, int iInLen, BYTE* pRows, int iRowsLen, int iRowLen) {
  if (pIn == nullptr || pRows == nullptr || iInLen <= 0 || iRowLen <= 0 || iRowsLen < iRowLen) return false;
  if (m_oDeltaRowSeed.size() != static_cast<size_t>(iRowLen)) m_oDeltaRowSeed.resize(static_cast<size_t>(iRowLen));
  const int kiRows = iRowsLen / iRowLen;
  int iIn = 0;
  int iRow = 0;
  bool fFailed = false;
  while (iRow < kiRows && iIn + 2 <= iInLen) {
    BYTE* pRow = pRows + static_cast<size_t>(iRow) * iRowLen;
    std::memcpy(pRow, m_oDeltaRowSeed.data(), static_cast<size_t>(iRowLen));
    const int kiCount = pIn[iIn] | (pIn[iIn + 1] << 8);
    if (kiCount > iInLen - iIn - 2) break;
    iIn += 2;
    ++iRow;
    if (kiCount == 0) continue;
    if (!ApplyDeltaCommands(pIn + iIn, kiCount, pRow, iRowLen)) {
      fFailed = true;
      break;
    }
    iIn += kiCount;
    std::memcpy(m_oDeltaRowSeed.data(), pRow, static_cast<size_t>(iRowLen));
  }
  return !fFailed && iIn == iInLen && iRow == kiRows;
}

bool CWmUtil::DecodeDeltaRowXL(ByteBuffer& rIn, ByteBuffer& rRows, int iRowLen) {
  if (rIn.empty() || rRows.empty()) return false;
  return DecodeDeltaRowXL(rIn.data(), static_cast<int>(rIn.size()), rRows.data(), static_cast<int>(rRows.size()),
                          iRowLen);
}
