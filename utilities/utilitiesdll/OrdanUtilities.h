#pragma once
// Free helper functions used throughout the driver code. Grouped by topic;
// each group keeps its declarations together.
//
// Variable arguments: the `...` forms are one-line templates that pack their
// arguments into typed plat::FormatArg values and call the out-of-line form
// taking a plat::FormatArgList. A list passed by reference is consumed (reset
// to empty) by the call.
#include <initializer_list>
#include <typeinfo>
#include <vector>

#include "CXString.h"
#include "HKeyRegistry.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"
#include "WideFormat.h"

class ByteBuffer;
class LowRightsStorage;
struct _devicemodeW;
typedef struct _devicemodeW DEVMODEW;
struct tagSIZE;
typedef struct tagSIZE SIZE;
struct HDC__;
typedef HDC__* HDC;
struct HBITMAP__;
typedef HBITMAP__* HBITMAP;
namespace ProcmonDiagnosticCounterIds {
enum _ProcmonDiagnosticCounterEnum : int32_t;
}
class ProductData;
namespace DataModelIds {
enum tagValueEnum : int32_t;
}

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

// The class name of a type as the source spells it ("DataModelManager",
// "std::vector<int>"); the compiler's encoded name when it cannot be read.
TOOLBASE_API CXString GetReadableTypeName(const std::type_info& kroType);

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
// Drawing
// ---------------------------------------------------------------------------

// Draws the bitmap where the placeholder window lies over the parent's client
// area, through `hdcTarget` (a device context of that client area): at the
// bitmap's own size, or stretched to the placeholder's with `iStretch`.
// Pixels of colour `crTransparent` are left out. Reports nothing; draws
// nothing when a window's placement or the bitmap cannot be read.
TOOLBASE_API void DrawTransparentBmp(HDC hdcTarget, HWND hwndParent, HBITMAP hBitmap, HWND hwndPlaceholder,
                                     DWORD crTransparent, int iStretch);
// The same through the parent's own device context.
TOOLBASE_API void DrawTransparentBmp(HWND hwndParent, HBITMAP hBitmap, HWND hwndPlaceholder, DWORD crTransparent,
                                     int iStretch);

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

// ---------------------------------------------------------------------------
// Base64, clipboard and environment variables
// ---------------------------------------------------------------------------

// Encoder flags; other bits are ignored.
constexpr DWORD BASE64_FLAG_NOPAD = 1;   // no "=" padding
constexpr DWORD BASE64_FLAG_NOCRLF = 2;  // no CR LF between lines of 76 characters

// An upper bound of the characters Base64Encode writes for `nCbSrcLen` bytes.
// Throws ExceptionInvalidArgument for a negative count or one whose four-fold
// exceeds INT_MAX.
TOOLBASE_API int Base64EncodeGetRequiredLength(int nCbSrcLen, DWORD dwFlags);
// Bytes always enough for `nSrcLen` characters (the count itself).
TOOLBASE_API int Base64DecodeGetRequiredLength(int nSrcLen);
// Writes no terminator. *pnDestLen: in the room in characters (at least the
// required length), out the characters written. 1 on success, 0 otherwise.
TOOLBASE_API int Base64Encode(const BYTE* pbSrcData, int nCbSrcLen, LPWSTR szDest, int* pnDestLen,
                              DWORD dwFlags);
// Skips every character outside the alphabet (breaks, padding, blanks); a 0
// character where a group starts ends the text. *pnDestLen: in the room in
// bytes, out the bytes the text decodes to. With a null destination it only
// measures and returns 0; too little room writes what fitted, is reported and
// returns 0. Never reads beyond `nSrcLen` characters or writes beyond the room.
TOOLBASE_API int Base64Decode(LPCWSTR szSrc, int nSrcLen, BYTE* pbDest, int* pnDestLen);

// Places the text on the clipboard as CF_UNICODETEXT (and offers it as
// CF_OEMTEXT and CF_TEXT). 1 when the clipboard was opened and the text placed.
TOOLBASE_API int PutStringOnClipboard(LPCWSTR pszText, HWND hwndOwner);

// The text with every %NAME% of a known environment variable replaced by its
// value (names without regard to case). The variables are the process's own,
// read once per process on first use; unknown references stay as they are.
TOOLBASE_API CXString ResolveEnvironmentVariables(const CXString& krcsText);

// ---------------------------------------------------------------------------
// Display names of platform codes (for debug messages; constant texts that
// the caller must not free)
// ---------------------------------------------------------------------------

// "DC_PAPERS", "ODQ_DC_OPTIONS", ...; "Unknown capability" otherwise.
TOOLBASE_API LPCWSTR DeviceCapabilitiesString(DWORD dwCapability);
// "DOCUMENTEVENT_STARTPAGE", ...; "Unknown Document Event" otherwise.
TOOLBASE_API LPCWSTR DocumentEventString(int iEvent);
// "DOCUMENTEVENT_XPS_CANCELJOB", ...; "Unknown XPS Document Event" otherwise.
TOOLBASE_API LPCWSTR XpsDocumentEventString(int iEvent);
// The names of the set dmFields bits joined by "|", a line break after every
// eighth; "Undefined" for a null DEVMODE.
TOOLBASE_API CXString DevmodeDmFieldString(const DEVMODEW* pDevmode);
// "major.minor.build.revision" of a packed 64-bit file version.
TOOLBASE_API CXString GetDisplayableFileVersion(ULONGLONG ullVersion);
// These have no table: the empty text for every argument.
TOOLBASE_API LPCWSTR QHTRegistryFunctionString(USHORT usFunction);
TOOLBASE_API LPCWSTR DevmodeModeString(DWORD dwMode);
TOOLBASE_API LPCWSTR HkeyString(_HKEYREGISTRY_ eHive);

// ---------------------------------------------------------------------------
// Printer names, ports and registry locations
// ---------------------------------------------------------------------------

// The hive of per-user data: the current user's (9) in applications and on
// spooler threads that impersonate a client, the machine's (12) otherwise.
TOOLBASE_API _HKEYREGISTRY_ GetRegistryHiveByContext();
// The registry key name of a printer: cut at the first comma, backslashes to
// "`", "/" to ",", the characters a key or file name cannot hold to "&..&"
// codes, a trailing blank or dot coded. A hidden GUID printer is named by its
// published UNC name (domain dropped), read through `hPrinter`.
TOOLBASE_API CXString ConvertPrinterNameToRegistryKey(const CXString& krcsPrinterName, void* hPrinter);
// Copies the print server's configuration file, published as compressed
// printer data of the connection, into the printer's low-rights store; when
// the server has none and no local file exists either, removes the copy.
// The handle stays open and the caller's.
TOOLBASE_API void SetPreConfigDataForClientQueue(void* hPrinter);
// The registry key name made file-name compatible.
TOOLBASE_API CXString ConvertPrinterNameToFilenameCompatible(const CXString& krcsPrinterName, void* hPrinter);
// A port name for keys and files: cut at the first comma; a long IPP URL
// becomes "IPP_<hash>". The flag has no effect.
TOOLBASE_API CXString GetPrinterPortNameCompatibleWithRegistryAndFiles(const CXString& krcsPortName,
                                                                       bool fUnused);
TOOLBASE_API CXString GetPrinterPortsKey();       // "PrinterPorts"
TOOLBASE_API CXString GetZevOzeKey();             // "Fax"
TOOLBASE_API CXString GetZevOzePreferencesKey();  // "FaxPreferences"
// Dots per inch of a resolution value of the data model (5020-5029); 600 x
// 600 for any other value.
TOOLBASE_API SIZE ConvertResolutionToDPI(int iResolutionValue);

// ---------------------------------------------------------------------------
// Single registry values, well-known key names
//
// The key path lies below the hive's root (for the maker's areas, below the
// area's path). With fDirectAccess the registry is used directly, never the
// port monitor. Readers give their default (strings: the empty string when
// the key is missing) and never throw for a missing key or value or a failed
// registry request; writers throw what the registry layer throws.
// ---------------------------------------------------------------------------

TOOLBASE_API bool GetEnabledState(_HKEYREGISTRY_ eHive, const CXString& krcsKeyPath,
                                  const CXString& krcsValueName, bool fDefault, bool fDirectAccess);
// Several switches of one key, each read as GetEnabledState reads it, with
// one open of the key for all.
struct EnabledSwitch {
  const CXString& krcsValueName;
  bool fDefault;
  bool& rfState;
};
TOOLBASE_API void GetEnabledStates(_HKEYREGISTRY_ eHive, const CXString& krcsKeyPath,
                                   std::initializer_list<EnabledSwitch> switches, bool fDirectAccess);
TOOLBASE_API void SetEnabledState(_HKEYREGISTRY_ eHive, const CXString& krcsKeyPath,
                                  const CXString& krcsValueName, bool fValue, bool fDirectAccess);
TOOLBASE_API UINT Get32BitValueFromRegistry(_HKEYREGISTRY_ eHive, const CXString& krcsKeyPath,
                                            const CXString& krcsValueName, UINT uDefault, bool fDirectAccess);
TOOLBASE_API void Write32BitValueIntoRegistry(_HKEYREGISTRY_ eHive, const CXString& krcsKeyPath,
                                              const CXString& krcsValueName, UINT uValue, bool fDirectAccess);
TOOLBASE_API LONGLONG Get64BitValueFromRegistry(_HKEYREGISTRY_ eHive, const CXString& krcsKeyPath,
                                                const CXString& krcsValueName, LONGLONG llDefault,
                                                bool fDirectAccess);
TOOLBASE_API void Write64BitValueIntoRegistry(_HKEYREGISTRY_ eHive, const CXString& krcsKeyPath,
                                              const CXString& krcsValueName, LONGLONG llValue,
                                              bool fDirectAccess);
TOOLBASE_API CXString GetStringValueFromRegistry(_HKEYREGISTRY_ eHive, const CXString& krcsKeyPath,
                                                 const CXString& krcsValueName, const CXString& krcsDefault,
                                                 bool fDirectAccess);
TOOLBASE_API void WriteStringValueIntoRegistry(_HKEYREGISTRY_ eHive, const CXString& krcsKeyPath,
                                               const CXString& krcsValueName, const CXString& krcsValue,
                                               bool fDirectAccess);
// The key with all its sub-keys; false when it could not be deleted.
TOOLBASE_API bool DeleteRegistryKey(_HKEYREGISTRY_ eHive, const CXString& krcsKeyPath, bool fDirectAccess);
TOOLBASE_API bool DeleteRegistryValue(_HKEYREGISTRY_ eHive, const CXString& krcsKeyPath,
                                      const CXString& krcsValueName, bool fDirectAccess);

// base + "\" + part; a part beginning with "." (an extension) is appended
// directly. Null counts as empty.
TOOLBASE_API CXString MakeStoragePath(LPCWSTR pszBase, LPCWSTR pszPart);
// "<thread owner's key name>_<first>_<second>": one name per user.
TOOLBASE_API CXString GetUniqueMutexName(const CXString& krcsFirst, const CXString& krcsSecond);
// True when the user's logon time differs from the one recorded under the
// area ("LastLogonLow"/"LastLogonHigh"), which it then records; only in
// applications. fQueryAgain asks the platform instead of the time kept for
// the process.
TOOLBASE_API bool DidLogonTimeChange(LowRightsStorage* pLowRightsStorage, const CXString& krcsArea,
                                     bool fQueryAgain);

TOOLBASE_API CXString GetLastChosenLanguageKey();    // "LastChosenLanguage"
TOOLBASE_API CXString GetAdminKey();                 // "Admin"
TOOLBASE_API CXString GetBWSyncKey();                // "BWSync"
TOOLBASE_API CXString GetColorAccessGroupNameKey();  // "ColorAccessGroupName"
TOOLBASE_API CXString GetLastChosenTabKey();         // "LastChosenTab"

// ---------------------------------------------------------------------------
// Diagnostic counters, occurrence intervals, verbose feature list, small
// printer queries
// ---------------------------------------------------------------------------

// Front functions of the process's diagnostic counter object
// (ProcmonDiagnosticCounter.h); the handle forms take the printer's name
// from the spooler.
TOOLBASE_API DWORD IncrementProcmonDiagnosticCounter(
    const CXString& krcsPrinterName, ProcmonDiagnosticCounterIds::_ProcmonDiagnosticCounterEnum eCounter,
    DWORD dwLimit);
TOOLBASE_API DWORD IncrementProcmonDiagnosticCounter(
    void* hPrinter, ProcmonDiagnosticCounterIds::_ProcmonDiagnosticCounterEnum eCounter, DWORD dwLimit);
TOOLBASE_API DWORD IncrementDeviceCapabilitiesProcmonDiagnosticCounter(
    const CXString& krcsPrinterName, ProcmonDiagnosticCounterIds::_ProcmonDiagnosticCounterEnum eCounter,
    USHORT usCapability, DWORD dwLimit);
TOOLBASE_API DWORD IncrementDeviceCapabilitiesProcmonDiagnosticCounter(
    void* hPrinter, ProcmonDiagnosticCounterIds::_ProcmonDiagnosticCounterEnum eCounter, USHORT usCapability,
    DWORD dwLimit);
TOOLBASE_API DWORD IncrementDeviceCapabilitiesDatamodelProcmonDiagnosticCounter(void* hPrinter,
                                                                                USHORT usCapability,
                                                                                DWORD dwLimit);
TOOLBASE_API bool ProcmonDiagnosticMessage(
    void* hPrinter, ProcmonDiagnosticCounterIds::_ProcmonDiagnosticCounterEnum eCounter, CXString& rcsMessage,
    bool fReset, DWORD dwLimit);
TOOLBASE_API bool ProcmonDiagnosticEnabled();
TOOLBASE_API bool ProcmonDiagnosticMessagesEnabled();

// Throttling by name: true when the named event never happened in this
// process or happened at least `dwSeconds` ago (or the clock went back that
// far). Callers run the work, then record it with SetLastOccurrenceTimeToNow.
// Names are compared exactly (case counts).
TOOLBASE_API bool OccurrenceIntervalInSecondsHasExpired(const CXString& krcsEventName, DWORD dwSeconds);
TOOLBASE_API void SetLastOccurrenceTimeToNow(const CXString& krcsEventName);

// The verbose feature list of constraint debugging: the file named by
// "FeatureListFile" of the debug configuration key; empty when missing.
TOOLBASE_API CXString GetVerboseLogFeaturelist();
// True when the text contains (case ignored) one of the list's lines.
TOOLBASE_API bool FindFeatureInConstarintVerboseFeaturelist(const CXString& krcsFeatureList,
                                                            const CXString& krcsText);

// The "Protocol" of a Standard TCP/IP port; 0 when the port has none.
TOOLBASE_API int GetTcpProtocol(CXString csPortName);

// With bit 6 (0x40) set in the fields and a product given, writes the resolution of the print-quality value (600 dpi unless the
// product asks for 300 or 1200) into dmPrintQuality and dmYResolution; the
// printer handle is not used and dmFields is left as it is.
TOOLBASE_API void MergeMsResolutionForPrintQualityLevel(DEVMODEW* pDevmode, ProductData* pProductData,
                                                        void* hPrinter, DataModelIds::tagValueEnum eQuality,
                                                        ULONGLONG ullFields);

}  // namespace OrdanUtilities
