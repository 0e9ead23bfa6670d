#pragma once
// Resource libraries and the resources of modules.
//
// A resource library (the text libraries of the languages) is a data file
// in the form of ResourceTable.h; LoadLibraryW reads it as data and never
// runs anything. Only a full path is accepted (a drive-letter or UNC path in
// Windows form): a bare name is refused instead of being searched for.
// Loading the same file again gives the same handle and counts a reference;
// FreeLibrary drops one. FreeLibrary also frees the modules of code that the
// COM stand-in loads by path (CodeModules.h there).
//
// Other modules (the executable for a null handle, or a shared library of
// the process) carry their resources in a data file beside them, named after
// the module's file with ".rsrc" appended; a module without one has no
// resources.
#include "PlatformTypes.h"

struct HRSRC__;
typedef HRSRC__* HRSRC;
typedef WORD LANGID;

#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)

// Loading takes the caller's rights to read and execute the file
// (FILE_READ_DATA | FILE_EXECUTE), else ERROR_ACCESS_DENIED.
PLATCORE_API HMODULE LoadLibraryW(LPCWSTR lpLibFileName);
PLATCORE_API BOOL FreeLibrary(HMODULE hLibModule);
namespace plat {
// What LoadLibraryExW loads with a data flag: the same library, read as
// data only, so the right to read the file is enough.
PLATCORE_API HMODULE LoadLibraryAsData(LPCWSTR lpLibFileName);
}  // namespace plat

// Copies string uID into the buffer, cut to cchBufferMax - 1 units and
// terminated; the units copied. 0 when the module has no such string (the
// buffer then holds an empty text). With cchBufferMax 0 the buffer receives
// a read-only pointer to the text and the text's length is returned.
PLATCORE_API int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax);

PLATCORE_API HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType);
PLATCORE_API HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
PLATCORE_API DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);
PLATCORE_API void* LockResource(HGLOBAL hResData);
PLATCORE_API BOOL FreeResource(HGLOBAL hResData);

// The user's and the system's UI language, from the locale of the process
// environment (LC_ALL, LC_MESSAGES, LANG); English (United States) when it
// names none the platform knows.
PLATCORE_API LANGID GetUserDefaultUILanguage();
PLATCORE_API LANGID GetSystemDefaultUILanguage();

namespace plat {
// Tests choose the languages; 0 returns to the environment's.
PLATCORE_API void SetUILanguagesForTesting(LANGID userLanguage, LANGID systemLanguage);
}  // namespace plat
