#include "PlatformEnvironmentBlock.h"

#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#include "CodePages.h"
#include "LastError.h"
#include "PlatformHandles.h"
#include "WideString.h"

extern char** environ;

namespace {

const char16_t* const kUsualNames[] = {
    u"TEMP",         u"TMP",          u"APPDATA", u"LOCALAPPDATA", u"ProgramData",
    u"ALLUSERSPROFILE", u"USERPROFILE", u"USERNAME", u"PUBLIC",     u"windir",
    u"SystemRoot",   u"SystemDrive",  u"ProgramFiles", u"ProgramFiles(x86)", u"CommonProgramFiles"};

std::u16string Utf16(const char* psz, int cb) {
  if (cb == 0) return std::u16string();
  const int cch = ::MultiByteToWideChar(CP_UTF8, 0, psz, cb, nullptr, 0);
  if (cch <= 0) return std::u16string();
  std::u16string text(static_cast<size_t>(cch), u'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, psz, cb, text.data(), cch);
  return text;
}

std::u16string Folded(std::u16string text) {
  for (auto& c : text) c = plat::FoldCase(c);
  return text;
}

// The blocks handed out, so that a foreign pointer is refused, not freed.
std::mutex gmutexBlocks;
std::unordered_set<LPWSTR>* gpsetBlocks = nullptr;

}  // namespace

LPWSTR GetEnvironmentStringsW() {
  std::u16string block;
  std::unordered_set<std::u16string> setNames;
  for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
    const char* pszEntry = *e;
    const char* pszEqual = std::strchr(pszEntry, '=');
    const std::u16string entry = Utf16(pszEntry, static_cast<int>(std::strlen(pszEntry)));
    if (entry.empty()) continue;
    block += entry;
    block += u'\0';
    if (pszEqual != nullptr && pszEqual != pszEntry)
      setNames.insert(Folded(Utf16(pszEntry, static_cast<int>(pszEqual - pszEntry))));
  }
  for (const char16_t* pszName : kUsualNames) {
    if (setNames.count(Folded(pszName)) != 0) continue;
    WCHAR szValue[1024];
    const DWORD cch = ::GetEnvironmentVariableW(pszName, szValue, 1024);
    if (cch == 0 || cch >= 1024) continue;
    block += pszName;
    block += u'=';
    block.append(szValue, cch);
    block += u'\0';
  }
  block += u'\0';
  auto* pszBlock = new (std::nothrow) WCHAR[block.size() + 1];
  if (pszBlock == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::memcpy(pszBlock, block.data(), block.size() * sizeof(WCHAR));
  pszBlock[block.size()] = 0;
  std::lock_guard<std::mutex> lock(gmutexBlocks);
  if (gpsetBlocks == nullptr) gpsetBlocks = new std::unordered_set<LPWSTR>;
  gpsetBlocks->insert(pszBlock);
  return pszBlock;
}

BOOL FreeEnvironmentStringsW(LPWSTR penv) {
  {
    std::lock_guard<std::mutex> lock(gmutexBlocks);
    if (penv == nullptr || gpsetBlocks == nullptr || gpsetBlocks->erase(penv) == 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
  }
  delete[] penv;
  return TRUE;
}
