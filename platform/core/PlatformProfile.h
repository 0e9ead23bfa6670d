#pragma once
// The private-profile (INI) functions. A file named without a folder lies in
// the Windows folder. Section and key names compare without regard to case
// and lose their outer blanks; values lose theirs too, and one pair of
// enclosing quotes on reading. Written lines end with CR LF; a missing file
// or folder is made on writing. The 8-bit functions pass bytes through as
// they are; the wide ones keep a file in the ANSI code page unless it starts
// with a UTF-16 byte-order mark. Within the process calls on files are
// serialised; other processes are not excluded.
#include <string>

#include "PlatformTypes.h"

// The value, cut to nSize - 1 characters; without section the section
// names, without key the key names (each ended by a NUL, the list by a
// second; a list that does not fit is cut and answers nSize - 2). A missing
// key gives the default (an absent one counts as empty).
PLATCORE_API DWORD GetPrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpDefault,
                                            LPWSTR lpReturnedString, DWORD nSize, LPCWSTR lpFileName);
// The decimal (or "0x" hexadecimal) number at the start of the value; the
// default when the key is missing.
PLATCORE_API UINT GetPrivateProfileIntW(LPCWSTR lpAppName, LPCWSTR lpKeyName, INT nDefault, LPCWSTR lpFileName);
// Without key the section is deleted, without value the key.
PLATCORE_API BOOL WritePrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpString,
                                             LPCWSTR lpFileName);
// Bytes stored as upper-case hexadecimal followed by their checksum (the sum
// of the bytes, one byte). The read fails unless the size and the checksum
// agree.
PLATCORE_API BOOL GetPrivateProfileStructW(LPCWSTR lpszSection, LPCWSTR lpszKey, LPVOID lpStruct, UINT uSizeStruct,
                                           LPCWSTR szFile);
PLATCORE_API BOOL WritePrivateProfileStructW(LPCWSTR lpszSection, LPCWSTR lpszKey, LPVOID lpStruct,
                                             UINT uSizeStruct, LPCWSTR szFile);
namespace plat {
// The values of several keys of one section from one read of the file (one
// judging of the caller's rights for them all): pValues[i] is what
// GetPrivateProfileStringW answers for ppszKeys[i] with an empty default
// and room enough. A missing key leaves ERROR_FILE_NOT_FOUND as there;
// FALSE only for a missing argument.
PLATCORE_API BOOL GetPrivateProfileStringsW(LPCWSTR lpAppName, const LPCWSTR* ppszKeys, size_t cKeys,
                                            std::u16string* pValues, LPCWSTR lpFileName);
// Readers that take a whole section at once decode its values as the key
// readers do. The bytes of a structure value text: FALSE, and the structure
// untouched, unless the cchText units are exactly uSizeStruct bytes and their
// checksum.
PLATCORE_API BOOL ProfileStructFromText(const WCHAR* pszText, size_t cchText, LPVOID lpStruct, UINT uSizeStruct);
// The number of a value text as the integer reader reads it.
PLATCORE_API UINT ProfileIntFromText(const WCHAR* pszText, size_t cchText);
}  // namespace plat
// The section's "key=value" lines, each ended by a NUL, the list by a
// second; the count excludes the last NUL (nSize - 2 when cut). The file
// name of the 8-bit functions is in the ANSI code page.
PLATCORE_API DWORD GetPrivateProfileSectionW(LPCWSTR lpAppName, LPWSTR lpReturnedString, DWORD nSize,
                                             LPCWSTR lpFileName);
PLATCORE_API DWORD GetPrivateProfileSectionA(LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize,
                                             LPCSTR lpFileName);
PLATCORE_API DWORD GetPrivateProfileSectionNamesA(LPSTR lpszReturnBuffer, DWORD nSize, LPCSTR lpFileName);
// Replaces the section's lines by the entries (a double-NUL list); no
// entries delete the section.
PLATCORE_API BOOL WritePrivateProfileSectionA(LPCSTR lpAppName, LPCSTR lpString, LPCSTR lpFileName);
