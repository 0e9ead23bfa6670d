/*
 * Keeps one temporary file behind a plain record, and dwCurrentPos in the record follows the
 * system's file pointer through each write, read and seek. The record is set up by tempFile_init
 * before use, and tempFile_open gives it a file. Writes go straight to the handle, while reads and
 * seeks first flush what waits in the store buffer. tempFile_closeAndDelete empties, closes and
 * deletes the file and sets the record up again, ready for another open. Failures come back as
 * values, and no routine throws.
 */
#include "TEMPFILE.h"

#include <cstring>

#include "CXString.h"
#include "LastError.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"

#define ORDAN_FILE_CATEGORIES DebugMessageCategories::cjpeg

namespace {

// As a DWORD this is 0xFFFFFFFF, so a caller must compare before it uses the answer as a byte
// count. WriteBlock in CJPEG.cpp asks for exactly its own count, which catches this value and a
// short write alike.
constexpr DWORD kdwFailure = static_cast<DWORD>(-1);
constexpr int kiWriteAttempts = 3;

// Looks at the handle and not at bOpen, because reset and close act on the handle while read,
// write and seek are gated by the flag.
bool HasFile(const _T_TEMPFILE* lpTempFile) { return lpTempFile->hFile != INVALID_HANDLE_VALUE; }

// Back to the position the record believes in, after a failed write.
void RestorePosition(_T_TEMPFILE* lpTempFile) {
  // A failed write may have moved the system's pointer, and a retry from there would leave a gap
  // or put bytes in the wrong place.
  const DWORD dwPosition = SetFilePointer(lpTempFile->hFile, static_cast<LONG>(lpTempFile->dwCurrentPos), nullptr,
                                          FILE_BEGIN);
  X_ASSERT(dwPosition == lpTempFile->dwCurrentPos);
}

}  // namespace

// Overwrites the fields without looking at them, so it works on raw memory, but a handle still
// held would be lost: close first. The answer is 1 even for null.
int tempFile_init(_T_TEMPFILE* lpTempFile, void* lpOwner) {
  X_ASSERT(lpTempFile);
  if (lpTempFile == nullptr) return 1;
  lpTempFile->lpOwner = lpOwner;
  lpTempFile->hFile = INVALID_HANDLE_VALUE;
  std::memset(lpTempFile->szFileName, 0, sizeof(lpTempFile->szFileName));
  lpTempFile->dwWritten = 0;
  lpTempFile->dwCurrentPos = 0;
  lpTempFile->wStoreBuffer = 0;
  lpTempFile->bOpen = 0;
  return 1;
}

bool tempFile_open(_T_TEMPFILE* lpTempFile) {
  X_ASSERT(lpTempFile);
  if (lpTempFile == nullptr) return false;
  if (HasFile(lpTempFile) || lpTempFile->szFileName[0] != 0) {
    tempFile_reset(lpTempFile);
    return true;
  }
  OperatingSystem oOs;
  const CXString kcsName = oOs.GetTempFileNameW(u"JPG", 0);
  if (kcsName.IsEmpty()) return true;
  // At most 259 characters are copied, so the terminator fits in the 260-element array: a name of
  // 300 is cut to 259.
  const int kcchName = kcsName.GetLength() < TEMPFILE_NAME_CHARS - 1 ? kcsName.GetLength() : TEMPFILE_NAME_CHARS - 1;
  std::memcpy(lpTempFile->szFileName, kcsName.GetLpcwstr(), static_cast<size_t>(kcchName) * sizeof(WCHAR));
  lpTempFile->szFileName[kcchName] = 0;
  // A descriptor in the attributes makes the file private to its owner; a
  // name that exists (a planted file or link) is refused, never reused.
  lpTempFile->hFile = OperatingSystem::CreateNewPrivateFile(
      lpTempFile->szFileName, GENERIC_READ | GENERIC_WRITE, 0,
      FILE_FLAG_RANDOM_ACCESS | FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN);
  // The name is wiped after a failed create, so that a later tempFile_closeAndDelete does not
  // delete a file this record never made.
  if (!HasFile(lpTempFile)) {
    std::memset(lpTempFile->szFileName, 0, sizeof(lpTempFile->szFileName));
    return false;
  }
  lpTempFile->dwWritten = 0;
  lpTempFile->dwCurrentPos = 0;
  lpTempFile->wStoreBuffer = 0;
  lpTempFile->bOpen = 1;
  return true;
}

int tempFile_reset(_T_TEMPFILE* lpTempFile) {
  X_ASSERT(lpTempFile);
  if (lpTempFile == nullptr) return 1;
  X_ASSERT(((HANDLE)(LONG_PTR)-1) != lpTempFile->hFile);
  if (HasFile(lpTempFile)) {
    // SetEndOfFile cuts at the current pointer, so the move to 0 must come first.
    SetFilePointer(lpTempFile->hFile, 0, nullptr, FILE_BEGIN);
    SetEndOfFile(lpTempFile->hFile);
  }
  lpTempFile->dwWritten = 0;
  lpTempFile->dwCurrentPos = 0;
  lpTempFile->wStoreBuffer = 0;
  lpTempFile->bOpen = 1;
  return 1;
}

bool tempFile_close(_T_TEMPFILE* lpTempFile) {
  X_ASSERT(lpTempFile);
  if (lpTempFile == nullptr) return false;
  if (!HasFile(lpTempFile)) {
    lpTempFile->bOpen = 0;
    return true;
  }
  tempFile_reset(lpTempFile);
  const BOOL kfClosed = CloseHandle(lpTempFile->hFile);
  // Cleared after tempFile_reset, which has just set the flag to 1. The name stays in the record,
  // since tempFile_closeAndDelete still needs it.
  lpTempFile->bOpen = 0;
  if (!kfClosed) return false;
  lpTempFile->hFile = INVALID_HANDLE_VALUE;
  return true;
}

void tempFile_closeAndDelete(_T_TEMPFILE* lpTempFile) {
  X_ASSERT(lpTempFile);
  if (lpTempFile == nullptr) return;
  tempFile_close(lpTempFile);
  if (lpTempFile->szFileName[0] != 0) DeleteFileW(lpTempFile->szFileName);
  // A second call then finds neither handle nor name, so the CJPEG destructor may follow an
  // explicit delete.
  tempFile_init(lpTempFile, lpTempFile->lpOwner);
}

int tempFile_flush(_T_TEMPFILE* lpTempFile) {
  X_ASSERT(lpTempFile);
  if (lpTempFile == nullptr || lpTempFile->bOpen == 0) return -1;
  X_ASSERT(((HANDLE)(LONG_PTR)-1) != lpTempFile->hFile);
  if (lpTempFile->wStoreBuffer == 0) return 0;
  for (int iAttempt = 0; iAttempt < kiWriteAttempts; ++iAttempt) {
    DWORD dwWrittenSize = 0;
    if (WriteFile(lpTempFile->hFile, lpTempFile->abStoreBuffer, lpTempFile->wStoreBuffer, &dwWrittenSize, nullptr)) {
      X_ASSERT(dwWrittenSize == lpTempFile->wStoreBuffer);
      lpTempFile->dwCurrentPos += dwWrittenSize;
      if (lpTempFile->dwCurrentPos > lpTempFile->dwWritten) lpTempFile->dwWritten = lpTempFile->dwCurrentPos;
      // The count is cleared on success alone: after a failed attempt the same bytes are sent
      // again from the restored position.
      lpTempFile->wStoreBuffer = 0;
      return 0;
    }
    RestorePosition(lpTempFile);
  }
  return -1;
}

DWORD tempFile_read(_T_TEMPFILE* lpTempFile, BYTE* lpbReadData, DWORD dwSize) {
  X_ASSERT(lpTempFile);
  if (lpTempFile == nullptr || lpTempFile->bOpen == 0) return kdwFailure;
  X_ASSERT(((HANDLE)(LONG_PTR)-1) != lpTempFile->hFile);
  X_ASSERT((0 == dwSize) || (0 != lpbReadData));
  // Waiting bytes must reach the file first, because they also move the position from which the
  // read starts.
  if (tempFile_flush(lpTempFile) != 0) return kdwFailure;
  if (dwSize == 0) return 0;
  if (lpbReadData == nullptr) return kdwFailure;
  X_ASSERT((lpTempFile->dwCurrentPos + dwSize) <= lpTempFile->dwWritten);
  DWORD dwRead = 0;
  if (!ReadFile(lpTempFile->hFile, lpbReadData, dwSize, &dwRead, nullptr)) return kdwFailure;
  lpTempFile->dwCurrentPos += dwRead;
  return dwRead;
}

// Answers 1 or -1, never 0, so the result must be compared and not used as a truth value.
int tempFile_status(_T_TEMPFILE* lpTempFile) {
  X_ASSERT(lpTempFile);
  if (lpTempFile == nullptr || !HasFile(lpTempFile) || lpTempFile->bOpen == 0) return -1;
  return 1;
}

int tempFile_seekSet(_T_TEMPFILE* lpTempFile, LONG lPos) {
  X_ASSERT(lpTempFile);
  if (lpTempFile == nullptr || lpTempFile->bOpen == 0) return -1;
  X_ASSERT(((HANDLE)(LONG_PTR)-1) != lpTempFile->hFile);
  if (tempFile_flush(lpTempFile) != 0) return -1;
  X_ASSERT((0 <= lPos) && (lPos <= (LONG)lpTempFile->dwWritten));
  if (lPos < 0) return -1;
  // INVALID_SET_FILE_POINTER can also be a valid low half of a position, so the last error
  // decides, and a stale one would look like a failed seek.
  SetLastError(NO_ERROR);
  const DWORD kdwPosition = SetFilePointer(lpTempFile->hFile, lPos, nullptr, FILE_BEGIN);
  if (kdwPosition == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) return -1;
  lpTempFile->dwCurrentPos = kdwPosition;
  return static_cast<int>(kdwPosition);
}

DWORD tempFile_write(_T_TEMPFILE* lpTempFile, const BYTE* lpbWriteData, DWORD dwSize) {
  X_ASSERT(lpTempFile);
  if (lpTempFile == nullptr || lpTempFile->bOpen == 0) return kdwFailure;
  X_ASSERT(((HANDLE)(LONG_PTR)-1) != lpTempFile->hFile);
  X_ASSERT((0 == dwSize) || (0 != lpbWriteData));
  if (dwSize == 0) return 0;
  if (lpbWriteData == nullptr) return kdwFailure;
  DWORD dwTotal = 0;
  // Each retry sends the rest alone: if 1000 of 4096 bytes went out before a failure, the next
  // attempt writes 3096 from offset 1000.
  for (int iAttempt = 0; iAttempt < kiWriteAttempts && dwTotal < dwSize; ++iAttempt) {
    DWORD dwWrittenSize = 0;
    const BOOL kfWritten =
        WriteFile(lpTempFile->hFile, lpbWriteData + dwTotal, dwSize - dwTotal, &dwWrittenSize, nullptr);
    dwTotal += dwWrittenSize;
    lpTempFile->dwCurrentPos += dwWrittenSize;
    // The length grows only past its old end: 200 bytes written at 1000 in a file of 5000 leave
    // dwWritten at 5000.
    if (lpTempFile->dwCurrentPos > lpTempFile->dwWritten) lpTempFile->dwWritten = lpTempFile->dwCurrentPos;
    if (kfWritten) break;  // a short successful write is not repeated
    RestorePosition(lpTempFile);
  }
  return dwTotal;
}

#undef ORDAN_FILE_CATEGORIES
