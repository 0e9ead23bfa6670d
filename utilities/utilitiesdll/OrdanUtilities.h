#pragma once
// Free helper functions used throughout the driver code. Grouped by topic;
// each group keeps its declarations together.
//
// Variable arguments: the `...` forms are one-line templates that pack their
// arguments into typed plat::FormatArg values and call the out-of-line form
// taking a plat::FormatArgList. A list passed by reference is consumed (reset
// to empty) by the call.
#include <vector>

#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"
#include "WideFormat.h"

class ByteBuffer;

namespace OrdanUtilities {

// ---------------------------------------------------------------------------
// Formatting
// ---------------------------------------------------------------------------

// printf-style formatting into a CXString (the platform's wide dialect). Lets
// exceptions from formatting or allocation pass.
TOOLBASE_API CXString formatString(LPCWSTR pszFormat, plat::FormatArgList& args);
TOOLBASE_API CXString formatString(const char* pszFormat, plat::FormatArgList& args);

// As formatString, but never throws: any failure gives the empty string.
TOOLBASE_API CXString SafeFormatString(LPCWSTR pszFormat, plat::FormatArgList& args);
TOOLBASE_API CXString SafeFormatString(const char* pszFormat, plat::FormatArgList& args);

// The format text itself; "!" for a null format.
TOOLBASE_API CXString GetFormatStringSpecificationFromVariableArgList(LPCWSTR pszFormat);
TOOLBASE_API CXString GetFormatStringSpecificationFromVariableArgList(const char* pszFormat);

// clang-format off
template <class... A>
inline CXString formatString(LPCWSTR f, const A&... a) { const plat::FormatArg v[sizeof...(A) + 1] = {plat::FormatArg(a)..., plat::FormatArg()}; plat::FormatArgList l{v, sizeof...(A)}; return formatString(f, l); }
template <class... A>
inline CXString formatString(const char* f, const A&... a) { const plat::FormatArg v[sizeof...(A) + 1] = {plat::FormatArg(a)..., plat::FormatArg()}; plat::FormatArgList l{v, sizeof...(A)}; return formatString(f, l); }
template <class... A>
inline CXString SafeFormatString(LPCWSTR f, const A&... a) { const plat::FormatArg v[sizeof...(A) + 1] = {plat::FormatArg(a)..., plat::FormatArg()}; plat::FormatArgList l{v, sizeof...(A)}; return SafeFormatString(f, l); }
template <class... A>
inline CXString SafeFormatString(const char* f, const A&... a) { const plat::FormatArg v[sizeof...(A) + 1] = {plat::FormatArg(a)..., plat::FormatArg()}; plat::FormatArgList l{v, sizeof...(A)}; return SafeFormatString(f, l); }
template <class... A>
inline CXString GetFormatStringSpecificationFromVariableArgList(LPCWSTR f, const A&...) { return GetFormatStringSpecificationFromVariableArgList(f); }
template <class... A>
inline CXString GetFormatStringSpecificationFromVariableArgList(const char* f, const A&...) { return GetFormatStringSpecificationFromVariableArgList(f); }
// clang-format on

// Display text of a platform error code: "GetLastError() = 5/0x5: <text>"
// with the prefix, "5/0x5: <text>" without; "Unknown value" when the platform
// has no text (the thread's last error is then left at the code).
TOOLBASE_API CXString FormatLastErrorDisplayString(DWORD dwErrorCode, bool fIncludePrefix);

// ---------------------------------------------------------------------------
// Searching and replacing
// ---------------------------------------------------------------------------

// strstr that never reads at or beyond `nMaxLength` bytes of `pszText`.
TOOLBASE_API char* SafeStrStrA(const char* pszText, const char* pszFind, size_t nMaxLength);

// Replaces every occurrence, including ones the replacement creates, so the
// result never contains `krcsStringToFind`. An empty search text or a
// substitute containing it is refused (reported) and gives the source.
TOOLBASE_API CXString replaceSubString(const CXString& krcsSource, const CXString& krcsStringToFind,
                                       const CXString& krcsStringToSubstitute);

// Appends `pInput` (dwInputLength bytes) to `roOutput` with every occurrence
// of `pszFind` before the input's first 0 byte replaced; returns the count.
TOOLBASE_API UINT ReplaceAllOccurrencesOfAnsiStringAndAppendToByteBuffer(const char* pInput,
                                                                         DWORD dwInputLength,
                                                                         const char* pszFind,
                                                                         const char* pszReplacement,
                                                                         ByteBuffer& roOutput);

// ---------------------------------------------------------------------------
// Parsing
// ---------------------------------------------------------------------------

enum NegativeNumAllowedEnum { NEGATIVE_NUM_NOT_ALLOWED = 1, NEGATIVE_NUM_ALLOWED = 2 };

// Writable pointer to the string's own characters (unshares it first).
TOOLBASE_API LPWSTR getCharPtr(const CXString& krcsString);

// Splits at `wcSeparator` and appends the non-empty pieces (optionally
// trimmed) to `rvPieces`, in reverse text order unless `fTextOrder`; with
// `fTextOrder` the whole vector, earlier entries included, is reversed.
TOOLBASE_API void parseCharacterSeparatedStrings(std::vector<CXString>& rvPieces, const CXString& krcsText,
                                                 WCHAR wcSeparator, bool fTextOrder, bool fTrim);

// Readers over a counted buffer: advance `rpPosition` and lower `riLeft`.
TOOLBASE_API bool WalkBufferToGetNextCharacter(const WCHAR*& rpPosition, int& riLeft, WCHAR& rwcCharacter);
TOOLBASE_API bool WalkBufferToParseWholeDecimalNumber(const WCHAR*& rpPosition, int& riLeft,
                                                      NegativeNumAllowedEnum eNegativeAllowed, int& riValue);

// ---------------------------------------------------------------------------
// Modules and process context
// ---------------------------------------------------------------------------

// The module's full file name (the executable for a null module); empty when
// the platform cannot say. The forms without a module name toolbase itself.
TOOLBASE_API CXString getModuleName(HINSTANCE hModule);
TOOLBASE_API CXString getModuleName();
// The folder of the module's file with its trailing backslash; empty when the
// name holds no backslash.
TOOLBASE_API CXString getModulePath(HINSTANCE hModule);
TOOLBASE_API CXString getModulePath();

// True when the process may have no desktop a user can see (a service in
// session 0, or a window station that is not visible).
TOOLBASE_API bool MayBeANonInteractiveProcess();

// Shows a diagnostic message box where a user can answer it: in the active
// terminal session (the spooler's own desktop is invisible), else as a plain
// message box. Returns the chosen button (IDOK...), 0 when none could be shown.
TOOLBASE_API int NoHangDebugMessageBox(HWND hwndOwner, LPCWSTR pszText, LPCWSTR pszCaption, UINT uType);

// ---------------------------------------------------------------------------
// Text encodings
// ---------------------------------------------------------------------------

// A count of 0xFFFFFFFF means "zero-terminated": the terminator is converted
// too and ends the buffer. Malformed input is replaced, never refused; a
// failure gives an empty buffer (reported as a debug message).
TOOLBASE_API ByteBuffer UTF8_Encode(LPCWSTR pszText, DWORD dwCount);
// The result holds UTF-16 little-endian code units.
TOOLBASE_API ByteBuffer UTF8_Decode(const char* pszText, DWORD dwCount);

// Between UTF-16 and the ANSI code page, terminator included. Returns the
// units written (or needed, with a null destination and size 0); 0 on
// failure, a destination too small among them. A written destination always
// ends in a terminator.
TOOLBASE_API int WideCharStrToMultiByteStr(LPCWSTR pszText, char* pszDestination, size_t cbDestination);
TOOLBASE_API int MultiByteStrToWideCharStr(const char* pszText, LPWSTR pszDestination, size_t cchDestination);

// ---------------------------------------------------------------------------
// Files and paths (backslash is the only separator; nothing here touches the
// file system but the directory searches)
// ---------------------------------------------------------------------------

// The part after the last backslash; the whole path when there is none.
TOOLBASE_API CXString getFileNameFromFullPath(const CXString& krcsPath);
// The part up to and including the last backslash; empty when there is none.
TOOLBASE_API CXString getPathFromFileName(const CXString& krcsPath);
// The part before the last dot (anywhere in the text); the whole name without one.
TOOLBASE_API CXString GetNameWithoutExtension(const CXString& krcsName);
// The part from the last dot on, dot included; empty without one.
TOOLBASE_API CXString GetExtensionFromFileName(const CXString& krcsName);
// GetNameWithoutExtension of the name with every blank (U+0020) removed.
TOOLBASE_API CXString GetNameWithoutExtensionOrSpaces(const CXString& krcsName);

// Appends the files (respectively directories) matching `krcsPattern` in
// `krcsDirectory` and, depth first, in its subdirectories: each directory's
// own matches first. Bare names, or full paths with `fFullPaths`. A relative
// directory is taken from the current one, which is never changed. Links are
// never followed. False when the directory cannot be searched; "." and ".."
// give true and add nothing. The vector is not cleared first.
TOOLBASE_API bool FindFilesInSubdirectories(const CXString& krcsDirectory, const CXString& krcsPattern,
                                            bool fFullPaths, std::vector<CXString>& rvFound);
TOOLBASE_API bool FindDirsInSubdirectories(const CXString& krcsDirectory, const CXString& krcsPattern,
                                           bool fFullPaths, std::vector<CXString>& rvFound);

// ---------------------------------------------------------------------------
// Text validation, URI encoding and file-name compatibility
// ---------------------------------------------------------------------------

// A simplified RFC 822 address: atoms or quoted strings, "@", a domain of at
// least two labels. `pszText` must not be null.
TOOLBASE_API bool IsEmailAddressValid(LPCWSTR pszText);
TOOLBASE_API bool IsEmailAddressValid(const CXString& krcsText);

// Percent-encodes the text's UTF-8 bytes, keeping 0-9 a-z A-Z ~ - . = _ as
// they are. Empty when the text cannot be converted.
TOOLBASE_API CXString EncodeURI(CXString& rcsText);

// Rewrites a printer or port name in place so it can be a file name and a
// registry key name: no separators, no control characters, no device names,
// and never "." or "..".
TOOLBASE_API void MakeStringCompatibleWithFilenameCompatible(CXString& rcsName);

}  // namespace OrdanUtilities
