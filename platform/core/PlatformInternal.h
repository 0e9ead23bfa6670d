#pragma once
// Helpers the platform's own files share; not part of what it exports.
#include <string>

#include "PlatformTypes.h"

namespace plat::internal {

std::string Utf8(const std::u16string& s);
std::u16string Utf16(const std::string& s);
// The Windows error a failed POSIX call stands for.
DWORD ErrorFromErrno(int e);
// The platform's buffer protocol for returned text: the length without the
// terminator when it fits, else the size needed with it.
DWORD CopyOut(const std::u16string& s, DWORD nBufferLength, LPWSTR lpBuffer);

}  // namespace plat::internal
