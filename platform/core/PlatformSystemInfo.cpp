/*
 * Serves the system directory's path from a constant, without consulting the host.
 */
#include "PlatformSystemInfo.h"

namespace {
constexpr char16_t kSystemDirectory[] = u"C:\\Windows\\System32";
constexpr UINT kcchSystemDirectory = sizeof(kSystemDirectory) / sizeof(kSystemDirectory[0]) - 1;
}  // namespace

UINT GetSystemDirectoryW(LPWSTR lpBuffer, UINT uSize) {
  // The path has 19 characters: size 19 writes nothing and returns 20, size 20 fits the terminator
  // and returns 19.
  if (lpBuffer == nullptr || uSize <= kcchSystemDirectory) return kcchSystemDirectory + 1;
  for (UINT i = 0; i <= kcchSystemDirectory; ++i) lpBuffer[i] = kSystemDirectory[i];
  return kcchSystemDirectory;
}
