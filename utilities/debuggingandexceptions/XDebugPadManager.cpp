#include "XDebugPadManager.h"

#include "CXString.h"
#include "DebugOutput.h"

XDebugPadManager::XDebugPadManager() : m_lInitialized(0), m_lConnected(0) {}

XDebugPadManager::~XDebugPadManager() = default;

int XDebugPadManager::AppendDebugMsg(const CXString& krcsLine) {
  const LPCWSTR pszLine = krcsLine.GetLpcwstr();
  const int cchLine = krcsLine.GetLength();
  if (cchLine <= kMaxPieceLength) return AppendLine(pszLine, cchLine);
  int iResult = 0;
  for (int iOffset = 0; iOffset < cchLine; iOffset += kMaxPieceLength) {
    const int cchPiece = cchLine - iOffset < kMaxPieceLength ? cchLine - iOffset : kMaxPieceLength;
    iResult = AppendLine(pszLine + iOffset, cchPiece);
  }
  return iResult;
}

int XDebugPadManager::AppendLine(LPCWSTR pszPiece, int cchPiece) {
  // The debugger output is always there to take the lines.
  if (__atomic_load_n(&m_lInitialized, __ATOMIC_ACQUIRE) == 0) {
    __atomic_store_n(&m_lConnected, 1, __ATOMIC_RELAXED);
    __atomic_store_n(&m_lInitialized, 1, __ATOMIC_RELEASE);
  }
  WCHAR szPiece[kMaxPieceLength + 1];
  if (cchPiece < 0) cchPiece = 0;
  if (cchPiece > kMaxPieceLength) cchPiece = kMaxPieceLength;
  for (int i = 0; i < cchPiece; ++i) szPiece[i] = pszPiece[i];
  szPiece[cchPiece] = 0;
  OutputDebugStringW(szPiece);
  return __atomic_load_n(&m_lConnected, __ATOMIC_RELAXED);
}
