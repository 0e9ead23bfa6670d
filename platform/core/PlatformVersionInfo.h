#pragma once
// Version resources of files. A file's version resource is the resource
// #16/#1 of the data file beside it, named after the file with ".rsrc"
// appended (the form of ResourceTable.h); the block inside is the platform's
// VS_VERSIONINFO tree: a node is wLength, wValueLength, wType, a
// zero-terminated key, its value and its children, each part starting on a
// four-byte boundary.
#include <string>
#include <utility>
#include <vector>

#include "PlatformTypes.h"

#define VS_FFI_SIGNATURE 0xFEEF04BDu

typedef struct tagVS_FIXEDFILEINFO {
  DWORD dwSignature;
  DWORD dwStrucVersion;
  DWORD dwFileVersionMS;
  DWORD dwFileVersionLS;
  DWORD dwProductVersionMS;
  DWORD dwProductVersionLS;
  DWORD dwFileFlagsMask;
  DWORD dwFileFlags;
  DWORD dwFileOS;
  DWORD dwFileType;
  DWORD dwFileSubtype;
  DWORD dwFileDateMS;
  DWORD dwFileDateLS;
} VS_FIXEDFILEINFO;
static_assert(sizeof(VS_FIXEDFILEINFO) == 52, "VS_FIXEDFILEINFO layout");

// The block's size in bytes; 0 with ERROR_RESOURCE_TYPE_NOT_FOUND when the
// file has no version resource (ERROR_FILE_NOT_FOUND when the file is missing).
PLATCORE_API DWORD GetFileVersionInfoSizeW(LPCWSTR lptstrFilename, LPDWORD lpdwHandle);
PLATCORE_API BOOL GetFileVersionInfoW(LPCWSTR lptstrFilename, DWORD dwHandle, DWORD dwLen, LPVOID lpData);
// "\" gives the VS_FIXEDFILEINFO, "\VarFileInfo\Translation" the language
// and code-page pairs, "\StringFileInfo\<lang><cp>\<name>" a text (its
// length then counts characters). False when the block has no such value.
PLATCORE_API BOOL VerQueryValueW(LPCVOID pBlock, LPCWSTR lpSubBlock, LPVOID* lplpBuffer, PUINT puLen);

namespace plat {

// A version block: the file and product version (four 16-bit parts, most
// significant first), one translation and the texts of its string table.
PLATCORE_API std::vector<uint8_t> BuildVersionInfoBlock(
    ULONG64 ullFileVersion, WORD wLanguage, WORD wCodePage,
    const std::vector<std::pair<std::u16string, std::u16string>>& vStrings);
// The same with several translations, each with its own string table; the
// translation array lists them in the order given.
struct VersionTranslation {
  WORD wLanguage;
  WORD wCodePage;
  std::vector<std::pair<std::u16string, std::u16string>> vStrings;
};
PLATCORE_API std::vector<uint8_t> BuildVersionInfoBlock(ULONG64 ullFileVersion,
                                                        const std::vector<VersionTranslation>& vTranslations);
// "5.0.12.3" as 0x0005000000000C0003: four dot-separated parts of 0-65535,
// nothing else; false otherwise.
PLATCORE_API bool ParseFileVersionText(const std::string& strText, ULONG64& rullVersion);
// Writes the data file that gives the file at the Windows path this block.
PLATCORE_API bool WriteVersionResource(const char16_t* pszFilePath, const std::vector<uint8_t>& vBlock);
// The same for a file named by its host path (the build attaches the blocks
// of its binaries this way).
PLATCORE_API bool WriteVersionResourceForHostFile(const std::string& strHostPath, const std::vector<uint8_t>& vBlock);

}  // namespace plat
