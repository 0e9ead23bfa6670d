/*
 * Maps small positive numbers to file handles under one lock, for callers that keep a file as an
 * int; _lclose removes the entry and closes the handle.
 */
#include "PlatformLegacyFiles.h"

#include <map>
#include <mutex>

#include "PlatformHandles.h"

namespace {

std::mutex g_oLegacyFilesLock;
std::map<HFILE, HANDLE> g_mLegacyFiles;
HFILE g_hLegacyNext = 1;

}  // namespace

HFILE _lclose(HFILE hFile) {
  HANDLE h = INVALID_HANDLE_VALUE;
  {
    std::lock_guard<std::mutex> oLock(g_oLegacyFilesLock);
    auto it = g_mLegacyFiles.find(hFile);
    if (it == g_mLegacyFiles.end()) return HFILE_ERROR;
    h = it->second;
    g_mLegacyFiles.erase(it);
  }
  // Closed outside the lock. The entry is already gone, so a second _lclose of the number fails
  // without reaching the handle.
  return CloseHandle(h) ? 0 : HFILE_ERROR;
}

namespace plat {

HFILE HFileOfHandle(HANDLE hFile) {
  if (hFile == nullptr || hFile == INVALID_HANDLE_VALUE) return HFILE_ERROR;
  std::lock_guard<std::mutex> oLock(g_oLegacyFilesLock);
  // Passes over numbers still in use. A closed number is not reused at once: with 1 opened and
  // closed, the next file gets 2.
  while (g_mLegacyFiles.count(g_hLegacyNext) != 0 || g_hLegacyNext <= 0)
    g_hLegacyNext = g_hLegacyNext <= 0 ? 1 : g_hLegacyNext + 1;
  const HFILE kh = g_hLegacyNext++;
  g_mLegacyFiles[kh] = hFile;
  return kh;
}

HANDLE HandleOfHFile(HFILE hFile) {
  std::lock_guard<std::mutex> oLock(g_oLegacyFilesLock);
  auto it = g_mLegacyFiles.find(hFile);
  return it != g_mLegacyFiles.end() ? it->second : INVALID_HANDLE_VALUE;
}

}  // namespace plat
