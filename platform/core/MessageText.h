#pragma once
// System message texts (FormatMessageW) and the local heap that hands them
// out. The message-table and insert rules are the platform's; the argument
// list is typed (see WideFormat.h) instead of a va_list.
#include "PlatformTypes.h"

namespace plat {
struct FormatArgList;
}

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_STRING 0x00000400
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FF

#define LANG_NEUTRAL 0x00
#define LANG_ENGLISH 0x09
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_SYS_DEFAULT 0x02
#define SUBLANG_ENGLISH_US 0x01
#define MAKELANGID(p, s) ((static_cast<WORD>(s) << 10) | static_cast<WORD>(p))
#define PRIMARYLANGID(lgid) (static_cast<WORD>(lgid) & 0x3ff)
#define SUBLANGID(lgid) (static_cast<WORD>(lgid) >> 10)

// Formats a message from the system table (FORMAT_MESSAGE_FROM_SYSTEM) or
// from lpSource (FORMAT_MESSAGE_FROM_STRING). Inserts %1..%99 take their
// arguments from `Arguments` (default type !s!, a wide string); a
// FORMAT_MESSAGE_ARGUMENT_ARRAY flag is accepted and means the same. With
// FORMAT_MESSAGE_ALLOCATE_BUFFER, lpBuffer is really an LPWSTR* that receives
// a LocalAlloc block (free it with LocalFree) and nSize is a minimum size.
// A system text is in the language dwLanguageId names, whatever its
// sub-language (English and German have texts); a neutral id (0,
// LANG_USER_DEFAULT) takes the user's UI language, SUBLANG_SYS_DEFAULT the
// system's, each falling back to English.
// Returns the characters stored without the terminator, or 0 with the last
// error set (ERROR_MR_MID_NOT_FOUND, ERROR_INSUFFICIENT_BUFFER,
// ERROR_INVALID_PARAMETER, ERROR_RESOURCE_TYPE_NOT_FOUND, and
// ERROR_MUI_FILE_NOT_FOUND for a language without system texts).
PLATCORE_API DWORD FormatMessageW(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId,
                                  LPWSTR lpBuffer, DWORD nSize, const plat::FormatArgList* Arguments);

namespace plat {
// The codes the system table has texts for, in order: false past the last.
PLATCORE_API bool SystemMessageCodeAt(size_t index, DWORD* code);
}  // namespace plat

#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_ZEROINIT 0x0040
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

// Local heap blocks. Handles are plain pointers here, also for LMEM_MOVEABLE.
// Only live blocks are taken for blocks: LocalFree and LocalSize answer any
// other address as invalid (ERROR_INVALID_HANDLE) without reading it.
PLATCORE_API HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes);
// Returns null on success, the block itself (ERROR_INVALID_HANDLE) otherwise.
PLATCORE_API HLOCAL LocalFree(HLOCAL hMem);
PLATCORE_API LPVOID LocalLock(HLOCAL hMem);
PLATCORE_API BOOL LocalUnlock(HLOCAL hMem);
PLATCORE_API SIZE_T LocalSize(HLOCAL hMem);
