#include "CoreDriverOemFiles.h"

#include <algorithm>

#include "LastError.h"
#include "PlatformFiles.h"
#include "PlatformProfile.h"
#include "ThreadOwned.h"

namespace {

// The data file's name with ".ini"; empty for a data file without a type.
std::u16string PluginFileOf(LPCWSTR pszDataFile) {
  std::u16string strIni = pszDataFile != nullptr ? pszDataFile : u"";
  const size_t kDot = strIni.rfind(u'.');
  if (kDot == std::u16string::npos || strIni.find(u'\\', kDot) != std::u16string::npos) return {};
  return strIni.substr(0, kDot) + u".ini";
}

std::u16string FoldedCase(std::u16string str) {
  for (char16_t& rch : str)
    if (rch >= u'A' && rch <= u'Z') rch = char16_t(rch - u'A' + u'a');
  return str;
}

}  // namespace

const DRIVER_INFO_3W* CoreDriverInfo3(HANDLE hPrinter, std::vector<uint64_t>& rvBuffer) {
  // Most drivers' answers fit the first room: one call, a second only for a
  // longer one.
  rvBuffer.assign(256, 0);
  for (int iTry = 0; iTry < 2; ++iTry) {
    DWORD cbNeeded = 0;
    if (GetPrinterDriverW(hPrinter, nullptr, 3, reinterpret_cast<LPBYTE>(rvBuffer.data()),
                          DWORD(rvBuffer.size() * sizeof(uint64_t)), &cbNeeded))
      return reinterpret_cast<const DRIVER_INFO_3W*>(rvBuffer.data());
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || cbNeeded <= rvBuffer.size() * sizeof(uint64_t))
      return nullptr;
    rvBuffer.assign((cbNeeded + sizeof(uint64_t) - 1) / sizeof(uint64_t), 0);
  }
  return nullptr;
}

std::u16string CoreDriverListedPluginFile(LPCWSTR pszDataFile, LPCWSTR pszDependentFiles) {
  const std::u16string kstrIni = PluginFileOf(pszDataFile);
  if (kstrIni.empty() || pszDependentFiles == nullptr) return {};
  const std::u16string kstrPath = FoldedCase(kstrIni), kstrName = kstrPath.substr(kstrPath.rfind(u'\\') + 1);
  for (LPCWSTR p = pszDependentFiles; *p != 0; p += std::char_traits<char16_t>::length(p) + 1) {
    const std::u16string kstrListed = FoldedCase(p);
    if (kstrListed == kstrPath || kstrListed == kstrName) return kstrIni;
  }
  return {};
}

void CoreDriverOemFiles(LPCWSTR pszDataFile, const LPCWSTR* ppszKeys, size_t cKeys, std::u16string* pstrPaths) {
  for (size_t i = 0; i < cKeys; ++i) pstrPaths[i].clear();
  const std::u16string kstrIni = PluginFileOf(pszDataFile);
  if (kstrIni.empty()) return;
  plat::GetPrivateProfileStringsW(u"OEMFiles", ppszKeys, cKeys, pstrPaths, kstrIni.c_str());
  const size_t kSlash = kstrIni.rfind(u'\\');
  for (size_t i = 0; i < cKeys; ++i) {
    std::u16string& rstr = pstrPaths[i];
    // The room of a path, and a value's text up to a NUL, as a key's read
    // into a buffer of MAX_PATH answers it.
    rstr.resize(std::min<size_t>({rstr.size(), MAX_PATH - 1, rstr.find(u'\0')}));
    if (rstr.empty() || rstr.find(u'\\') != std::u16string::npos) continue;
    rstr.insert(0, kSlash == std::u16string::npos ? std::u16string() : kstrIni.substr(0, kSlash + 1));
  }
}

std::u16string CoreDriverOemFile(LPCWSTR pszDataFile, LPCWSTR pszKey) {
  std::u16string str;
  CoreDriverOemFiles(pszDataFile, &pszKey, 1, &str);
  return str;
}

namespace {
// The plug-in file this thread last could not load, when it was damaged or
// missing.
thread_local plat::ThreadOwned<std::u16string> t_strDamagedPluginFile, t_strMissingPluginFile;
}  // namespace

DWORD CoreDriverDamagedPluginError(LPCWSTR pszPath) {
  const DWORD kdwError = GetLastError();
  const std::u16string kstrPath = pszPath != nullptr ? pszPath : u"";
  const bool kfDamaged = kdwError == ERROR_BAD_FORMAT || kdwError == ERROR_PROC_NOT_FOUND;
  // Only the file itself, not one it needs.
  const bool kfMissing =
      !kfDamaged && !kstrPath.empty() && GetFileAttributesW(kstrPath.c_str()) == INVALID_FILE_ATTRIBUTES;
  *t_strDamagedPluginFile = kfDamaged ? kstrPath : u"";
  *t_strMissingPluginFile = kfMissing ? kstrPath : u"";
  SetLastError(kdwError);
  return kfDamaged ? kdwError : 0;
}

std::u16string CoreDriverDamagedPluginFile() { return *t_strDamagedPluginFile; }

std::u16string CoreDriverMissingPluginFile() { return *t_strMissingPluginFile; }
