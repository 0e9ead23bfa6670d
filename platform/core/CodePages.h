#pragma once
// Code-page conversions with the platform's signatures and error protocol:
// an input length of -1 means "up to the terminator, which is converted too";
// an output capacity of 0 asks for the size needed; failures return 0 with
// ERROR_INSUFFICIENT_BUFFER, ERROR_NO_UNICODE_TRANSLATION,
// ERROR_INVALID_PARAMETER or ERROR_INVALID_FLAGS as the last error.
//
// CP_ACP is the ANSI code page, windows-1252 unless plat::SetAnsiCodePage
// says otherwise. Numbered code pages are those ICU knows (windows-NNNN,
// ibm-NNN, ISO-8859-N, ...). Characters a code page cannot represent become
// its best-fit character where ICU has one, else the default character '?'.
// MB_COMPOSITE and WC_COMPOSITECHECK are accepted but do not recompose.
#include <string>
#include <string_view>

#include "PlatformTypes.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_SYMBOL 42
#define CP_UTF7 65000
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_COMPOSITE 0x00000002
#define MB_USEGLYPHCHARS 0x00000004
#define MB_ERR_INVALID_CHARS 0x00000008

#define WC_DISCARDNS 0x00000010
#define WC_SEPCHARS 0x00000020
#define WC_DEFAULTCHAR 0x00000040
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_COMPOSITECHECK 0x00000200
#define WC_NO_BEST_FIT_CHARS 0x00000400

// Returns the UTF-16 units written or needed (a terminator included when the
// input length is -1), 0 on failure.
PLATCORE_API int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCCH lpMultiByteStr, int cbMultiByte,
                                     LPWSTR lpWideCharStr, int cchWideChar);

// Returns the bytes written or needed, 0 on failure. lpDefaultChar replaces
// unrepresentable characters ('?' when null); *lpUsedDefaultChar tells
// whether that happened. Both must be null for CP_UTF8 and CP_UTF7.
PLATCORE_API int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWCH lpWideCharStr, int cchWideChar,
                                     LPSTR lpMultiByteStr, int cbMultiByte, LPCCH lpDefaultChar,
                                     LPBOOL lpUsedDefaultChar);

PLATCORE_API UINT GetACP();
PLATCORE_API UINT GetOEMCP();
PLATCORE_API BOOL IsValidCodePage(UINT CodePage);

namespace plat {

// Makes `codePage` the ANSI (respectively OEM) code page of the process.
// Returns false, changing nothing, when the code page is unknown.
PLATCORE_API bool SetAnsiCodePage(UINT codePage);
PLATCORE_API bool SetOemCodePage(UINT codePage);

// The UTF-8 bytes of one character (at most U+10FFFF) after rstr.
PLATCORE_API void AppendUtf8(char32_t c, std::string& rstr);
// UTF-16 text as UTF-8: a surrogate pair is one character, a lone surrogate
// (which has no UTF-8 form) U+FFFD.
PLATCORE_API std::string Utf8Of(std::u16string_view text);
// UTF-8 text as UTF-16, as MultiByteToWideChar reads CP_UTF8.
PLATCORE_API std::u16string Utf16Of(std::string_view text);

}  // namespace plat
