#include "PlatformProfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "CodePages.h"
#include "LastError.h"
#include "PlatformSecurity.h"
#include "PlatformPath.h"
#include "PlatformFiles.h"
#include "PlatformShell.h"
#include "PlatformInternal.h"

namespace {

std::mutex g_profileLock;

template <class C>
using Str = std::basic_string<C>;

template <class C>
struct Profile {
  std::vector<Str<C>> vLines;
  bool fUtf16 = false;
};

std::string ProfileHostPathOf(const std::u16string& krstrName) {
  std::u16string strPath = krstrName;
  if (strPath.find(u'\\') == std::u16string::npos && strPath.find(u':') == std::u16string::npos) {
    WCHAR awc[MAX_PATH];
    const UINT cch = GetWindowsDirectoryW(awc, MAX_PATH);
    strPath = std::u16string(awc, cch) + u"\\" + strPath;
  }
  return plat::ResolveHostPath(strPath.c_str());
}

std::u16string AnsiToWide(const std::string& krstr) {
  if (krstr.empty()) return {};
  const int cch = MultiByteToWideChar(CP_ACP, 0, krstr.data(), static_cast<int>(krstr.size()), nullptr, 0);
  std::u16string str(static_cast<size_t>(std::max(cch, 0)), u'\0');
  MultiByteToWideChar(CP_ACP, 0, krstr.data(), static_cast<int>(krstr.size()), str.data(), cch);
  return str;
}

std::string WideToAnsi(const std::u16string& krstr) {
  if (krstr.empty()) return {};
  const int cb =
      WideCharToMultiByte(CP_ACP, 0, krstr.data(), static_cast<int>(krstr.size()), nullptr, 0, nullptr, nullptr);
  std::string str(static_cast<size_t>(std::max(cb, 0)), '\0');
  WideCharToMultiByte(CP_ACP, 0, krstr.data(), static_cast<int>(krstr.size()), str.data(), cb, nullptr, nullptr);
  return str;
}

template <class C>
std::vector<Str<C>> SplitLines(const Str<C>& krstr) {
  std::vector<Str<C>> v;
  size_t i = 0;
  while (i < krstr.size()) {
    size_t j = i;
    while (j < krstr.size() && krstr[j] != C('\r') && krstr[j] != C('\n')) ++j;
    v.push_back(krstr.substr(i, j - i));
    if (j < krstr.size() && krstr[j] == C('\r')) ++j;
    if (j < krstr.size() && krstr[j] == C('\n')) ++j;
    i = j;
  }
  return v;
}

// The profile read last of each kind, with the stamp of the file it was
// read from (g_profileLock held): a driver reads its profile key by key. It
// answers while the file opened and judged anew is that file unchanged, as
// its stamp (device, inode, size, times) tells; a file changed within a
// time step of its read is not kept.
template <class C>
struct KeptProfile {
  bool fKept = false;
  std::string strHost;
  plat::FileStamp stamp;
  Profile<C> profile;
};

template <class C>
KeptProfile<C>& Kept() {
  static KeptProfile<C> s_kept;
  return s_kept;
}

void ForgetKeptProfiles() {
  Kept<char>().fKept = false;
  Kept<char16_t>().fKept = false;
}

template <class C>
Profile<C> Parse(const std::string& krstrBytes);

template <>
Profile<char> Parse<char>(const std::string& krstrBytes) {
  return Profile<char>{SplitLines<char>(krstrBytes), false};
}

template <>
Profile<char16_t> Parse<char16_t>(const std::string& krstrBytes) {
  Profile<char16_t> profile;
  if (krstrBytes.size() >= 2 && static_cast<BYTE>(krstrBytes[0]) == 0xFF && static_cast<BYTE>(krstrBytes[1]) == 0xFE) {
    std::u16string str;
    for (size_t i = 2; i + 1 < krstrBytes.size(); i += 2)
      str.push_back(
          static_cast<char16_t>(static_cast<BYTE>(krstrBytes[i]) | static_cast<BYTE>(krstrBytes[i + 1]) << 8));
    profile.vLines = SplitLines<char16_t>(str);
    profile.fUtf16 = true;
  } else {
    profile.vLines = SplitLines<char16_t>(AnsiToWide(krstrBytes));
  }
  return profile;
}

// The file's profile, from the file judged (none for a missing file or one
// that is no file, none either for a file the caller may not read, as the
// platform's open refuses); its bytes in one read.
template <class C>
Profile<C> Load(const std::string& krstrHost) {
  const DWORD dwBefore = GetLastError();
  const int fd =
      plat::PlatformSecurity::OpenChecked(krstrHost, GENERIC_READ, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0);
  if (fd < 0) {
    if (GetLastError() != ERROR_ACCESS_DENIED) SetLastError(dwBefore);  // a missing file is no failure here
    return Profile<C>{};
  }
  struct stat st;
  std::string str;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    KeptProfile<C>& rKept = Kept<C>();
    const plat::FileStamp kStamp(st);
    if (rKept.fKept && rKept.stamp == kStamp && rKept.strHost == krstrHost) {
      close(fd);
      return rKept.profile;
    }
    char buffer[65536];
    for (;;) {
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      str.append(buffer, size_t(n));
    }
    close(fd);
    Profile<C> profile = Parse<C>(str);
    rKept.fKept = false;
    if (!plat::FileTimeTooRecent(st.st_mtim) && !plat::FileTimeTooRecent(st.st_ctim)) {
      rKept.strHost = krstrHost;
      rKept.stamp = kStamp;
      rKept.profile = profile;
      rKept.fKept = true;
    }
    return profile;
  }
  close(fd);
  return Parse<C>(str);
}

// Written as the file stand-in writes: only a file the caller may write, or
// add to its folder, written through what was judged; a new one takes what
// its folder passes on.
bool SaveBytes(const std::string& krstrHost, const std::string& krstrBytes) {
  ForgetKeptProfiles();
  // Judged before any folder is made for it, so a refused write makes none.
  if (krstrHost.empty() || !plat::PlatformSecurity::CheckFileOpen(krstrHost, GENERIC_WRITE, true)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  const size_t cchFolder = krstrHost.find_last_of('/');
  if (const DWORD dwError = cchFolder == std::string::npos
                                ? 0
                                : plat::internal::MakeMissingFolders(krstrHost.substr(0, cchFolder))) {
    SetLastError(dwError);
    return false;
  }
  const int fd = plat::PlatformSecurity::OpenChecked(krstrHost, GENERIC_WRITE,
                                                     O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY, 0666);
  if (fd < 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  bool fOk = true;
  for (size_t done = 0; fOk && done < krstrBytes.size();) {
    const ssize_t n = write(fd, krstrBytes.data() + done, krstrBytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    fOk = n > 0;
    if (n > 0) done += size_t(n);
  }
  if (close(fd) != 0) fOk = false;
  if (!fOk) {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }
  return true;
}

template <class C>
Str<C> Join(const Profile<C>& krProfile) {
  Str<C> str;
  for (const Str<C>& krstrLine : krProfile.vLines) {
    str += krstrLine;
    str += C('\r');
    str += C('\n');
  }
  return str;
}

bool Save(const std::string& krstrHost, const Profile<char>& krProfile) {
  return SaveBytes(krstrHost, Join(krProfile));
}

bool Save(const std::string& krstrHost, const Profile<char16_t>& krProfile) {
  const std::u16string str = Join(krProfile);
  if (!krProfile.fUtf16) return SaveBytes(krstrHost, WideToAnsi(str));
  std::string strBytes = "\xFF\xFE";
  for (char16_t c : str) {
    strBytes.push_back(static_cast<char>(c & 0xFF));
    strBytes.push_back(static_cast<char>(c >> 8));
  }
  return SaveBytes(krstrHost, strBytes);
}

template <class C>
Str<C> Trim(const Str<C>& krstr) {
  size_t i = 0, j = krstr.size();
  while (i < j && (krstr[i] == C(' ') || krstr[i] == C('\t'))) ++i;
  while (j > i && (krstr[j - 1] == C(' ') || krstr[j - 1] == C('\t'))) --j;
  return krstr.substr(i, j - i);
}

template <class C>
bool SameName(const Str<C>& a, const Str<C>& b) {
  if (a.size() != b.size()) return false;
  auto fold = [](C c) { return c >= C('A') && c <= C('Z') ? C(c + ('a' - 'A')) : c; };
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

// The section name of a header line, or false.
template <class C>
bool HeaderName(const Str<C>& krstrLine, Str<C>& rstrName) {
  const Str<C> str = Trim(krstrLine);
  if (str.empty() || str[0] != C('[')) return false;
  const size_t iClose = str.find(C(']'));
  rstrName = Trim(str.substr(1, iClose == Str<C>::npos ? Str<C>::npos : iClose - 1));
  return true;
}

template <class C>
long FindSection(const Profile<C>& krProfile, const Str<C>& krstrSection) {
  Str<C> strName;
  for (size_t i = 0; i < krProfile.vLines.size(); ++i)
    if (HeaderName(krProfile.vLines[i], strName) && SameName(strName, Trim(krstrSection))) return static_cast<long>(i);
  return -1;
}

template <class C>
size_t SectionEnd(const Profile<C>& krProfile, size_t iHeader) {
  Str<C> strName;
  size_t i = iHeader + 1;
  while (i < krProfile.vLines.size() && !HeaderName(krProfile.vLines[i], strName)) ++i;
  return i;
}

template <class C>
bool KeyLine(const Str<C>& krstrLine, Str<C>& rstrKey, Str<C>& rstrValue) {
  const size_t iEquals = krstrLine.find(C('='));
  if (iEquals == Str<C>::npos) return false;
  const Str<C> strTrimmed = Trim(krstrLine);
  if (!strTrimmed.empty() && strTrimmed[0] == C(';')) return false;
  rstrKey = Trim(krstrLine.substr(0, iEquals));
  rstrValue = Trim(krstrLine.substr(iEquals + 1));
  return true;
}

template <class C>
long FindKey(const Profile<C>& krProfile, long iHeader, const Str<C>& krstrKey) {
  if (iHeader < 0) return -1;
  Str<C> strKey, strValue;
  const size_t iEnd = SectionEnd(krProfile, static_cast<size_t>(iHeader));
  for (size_t i = static_cast<size_t>(iHeader) + 1; i < iEnd; ++i)
    if (KeyLine(krProfile.vLines[i], strKey, strValue) && SameName(strKey, Trim(krstrKey))) return static_cast<long>(i);
  return -1;
}

template <class C>
Str<C> Unquote(const Str<C>& krstr) {
  if (krstr.size() >= 2 && (krstr[0] == C('"') || krstr[0] == C('\'')) && krstr.back() == krstr[0])
    return krstr.substr(1, krstr.size() - 2);
  return krstr;
}

// A NUL-separated list into the buffer, cut as the platform cuts it.
template <class C>
DWORD CopyList(const std::vector<Str<C>>& krvItems, C* pBuffer, DWORD nSize) {
  if (pBuffer == nullptr || nSize == 0) return 0;
  if (nSize == 1) {
    pBuffer[0] = C(0);
    return 0;
  }
  Str<C> str;
  for (const Str<C>& krstr : krvItems) {
    str += krstr;
    str += C(0);
  }
  if (str.size() + 1 <= nSize) {
    std::copy(str.begin(), str.end(), pBuffer);
    pBuffer[str.size()] = C(0);
    return static_cast<DWORD>(str.size() == 0 ? 0 : str.size());
  }
  std::copy(str.begin(), str.begin() + (nSize - 2), pBuffer);
  pBuffer[nSize - 2] = C(0);
  pBuffer[nSize - 1] = C(0);
  return nSize - 2;
}

template <class C>
std::vector<Str<C>> SectionNames(const Profile<C>& krProfile) {
  std::vector<Str<C>> v;
  Str<C> strName;
  for (const Str<C>& krstrLine : krProfile.vLines)
    if (HeaderName(krstrLine, strName)) v.push_back(strName);
  return v;
}

template <class C>
bool WriteValue(Profile<C>& rProfile, const Str<C>& krstrSection, const C* pszKey, const C* pszValue) {
  long iHeader = FindSection(rProfile, krstrSection);
  if (pszKey == nullptr) {
    if (iHeader < 0) return false;
    const size_t iEnd = SectionEnd(rProfile, static_cast<size_t>(iHeader));
    rProfile.vLines.erase(rProfile.vLines.begin() + iHeader, rProfile.vLines.begin() + static_cast<long>(iEnd));
    return true;
  }
  const long iKey = FindKey(rProfile, iHeader, Str<C>(pszKey));
  if (pszValue == nullptr) {
    if (iKey < 0) return false;
    rProfile.vLines.erase(rProfile.vLines.begin() + iKey);
    return true;
  }
  Str<C> strLine = Trim(Str<C>(pszKey));
  strLine += C('=');
  strLine += Str<C>(pszValue);
  if (iKey >= 0) {
    rProfile.vLines[static_cast<size_t>(iKey)] = strLine;
  } else if (iHeader >= 0) {
    size_t iAt = SectionEnd(rProfile, static_cast<size_t>(iHeader));
    while (iAt > static_cast<size_t>(iHeader) + 1 && Trim(rProfile.vLines[iAt - 1]).empty()) --iAt;
    rProfile.vLines.insert(rProfile.vLines.begin() + static_cast<long>(iAt), strLine);
  } else {
    Str<C> strHeader(1, C('['));
    strHeader += Trim(krstrSection);
    strHeader += C(']');
    rProfile.vLines.push_back(strHeader);
    rProfile.vLines.push_back(strLine);
  }
  return true;
}

bool StructToHex(const BYTE* pb, UINT cb, std::u16string& rstr) {
  static const char16_t kHex[] = u"0123456789ABCDEF";
  BYTE bSum = 0;
  for (UINT i = 0; i < cb; ++i) {
    rstr += kHex[pb[i] >> 4];
    rstr += kHex[pb[i] & 15];
    bSum = static_cast<BYTE>(bSum + pb[i]);
  }
  rstr += kHex[bSum >> 4];
  rstr += kHex[bSum & 15];
  return true;
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// The key's value in the section at iHeader, as the key reader answers it;
// false with ERROR_FILE_NOT_FOUND for a missing key.
bool KeyValue(const Profile<char16_t>& krProfile, long iHeader, LPCWSTR pszKey, std::u16string& rstrValue) {
  const long iKey = FindKey(krProfile, iHeader, std::u16string(pszKey));
  if (iKey < 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  std::u16string strKey;
  KeyLine(krProfile.vLines[static_cast<size_t>(iKey)], strKey, rstrValue);
  rstrValue = Unquote(rstrValue);
  return true;
}

}  // namespace

DWORD GetPrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpDefault, LPWSTR lpReturnedString,
                               DWORD nSize, LPCWSTR lpFileName) {
  if (lpReturnedString == nullptr || nSize == 0 || lpFileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard<std::mutex> lock(g_profileLock);
  const Profile<char16_t> profile = Load<char16_t>(ProfileHostPathOf(lpFileName));
  if (lpAppName == nullptr) return CopyList(SectionNames(profile), lpReturnedString, nSize);
  const long iHeader = FindSection(profile, std::u16string(lpAppName));
  if (lpKeyName == nullptr) {
    std::vector<std::u16string> vKeys;
    if (iHeader >= 0) {
      std::u16string strKey, strValue;
      const size_t iEnd = SectionEnd(profile, static_cast<size_t>(iHeader));
      for (size_t i = static_cast<size_t>(iHeader) + 1; i < iEnd; ++i)
        if (KeyLine(profile.vLines[i], strKey, strValue)) vKeys.push_back(strKey);
    }
    return CopyList(vKeys, lpReturnedString, nSize);
  }
  std::u16string strValue;
  if (!KeyValue(profile, iHeader, lpKeyName, strValue))
    strValue = Trim(std::u16string(lpDefault != nullptr ? lpDefault : u""));
  const size_t cch = std::min<size_t>(strValue.size(), nSize - 1);
  std::copy(strValue.begin(), strValue.begin() + static_cast<long>(cch), lpReturnedString);
  lpReturnedString[cch] = u'\0';
  return static_cast<DWORD>(cch);
}

BOOL plat::GetPrivateProfileStringsW(LPCWSTR lpAppName, const LPCWSTR* ppszKeys, size_t cKeys,
                                     std::u16string* pValues, LPCWSTR lpFileName) {
  if (lpAppName == nullptr || (cKeys != 0 && (ppszKeys == nullptr || pValues == nullptr)) || lpFileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  for (size_t i = 0; i < cKeys; ++i)
    if (ppszKeys[i] == nullptr) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
  std::lock_guard<std::mutex> lock(g_profileLock);
  const Profile<char16_t> profile = Load<char16_t>(ProfileHostPathOf(lpFileName));
  const long iHeader = FindSection(profile, std::u16string(lpAppName));
  for (size_t i = 0; i < cKeys; ++i)
    if (!KeyValue(profile, iHeader, ppszKeys[i], pValues[i])) pValues[i].clear();
  return TRUE;
}

UINT GetPrivateProfileIntW(LPCWSTR lpAppName, LPCWSTR lpKeyName, INT nDefault, LPCWSTR lpFileName) {
  if (lpAppName == nullptr || lpKeyName == nullptr || lpFileName == nullptr) return static_cast<UINT>(nDefault);
  WCHAR awc[64];
  const DWORD cch = GetPrivateProfileStringW(lpAppName, lpKeyName, u"\x01", awc, 64, lpFileName);
  if (cch == 1 && awc[0] == u'\x01') return static_cast<UINT>(nDefault);
  return plat::ProfileIntFromText(awc, cch);
}

UINT plat::ProfileIntFromText(const WCHAR* pszText, size_t cchText) {
  // The integer reader sees at most 63 units of the value.
  const size_t cch = pszText == nullptr ? 0 : std::min<size_t>(cchText, 63);
  size_t i = 0;
  bool fNegative = false;
  if (i < cch && (pszText[i] == u'-' || pszText[i] == u'+')) fNegative = pszText[i++] == u'-';
  ULONGLONG ull = 0;
  if (i + 1 < cch && pszText[i] == u'0' && (pszText[i + 1] == u'x' || pszText[i + 1] == u'X')) {
    for (i += 2; i < cch && HexDigit(pszText[i]) >= 0; ++i)
      ull = (ull * 16 + static_cast<ULONGLONG>(HexDigit(pszText[i]))) & 0xFFFFFFFFu;
  } else {
    for (; i < cch && pszText[i] >= u'0' && pszText[i] <= u'9'; ++i) ull = (ull * 10 + (pszText[i] - u'0')) & 0xFFFFFFFFu;
  }
  const UINT u = static_cast<UINT>(ull);
  return fNegative ? 0u - u : u;
}

BOOL WritePrivateProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpString, LPCWSTR lpFileName) {
  if (lpAppName == nullptr || lpFileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(g_profileLock);
  const std::string strHost = ProfileHostPathOf(lpFileName);
  Profile<char16_t> profile = Load<char16_t>(strHost);
  if (!WriteValue(profile, std::u16string(lpAppName), lpKeyName, lpString)) return TRUE;
  return Save(strHost, profile) ? TRUE : FALSE;
}

BOOL GetPrivateProfileStructW(LPCWSTR lpszSection, LPCWSTR lpszKey, LPVOID lpStruct, UINT uSizeStruct,
                              LPCWSTR szFile) {
  if (lpszSection == nullptr || lpszKey == nullptr || lpStruct == nullptr || szFile == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const DWORD cchWanted = 2 * (uSizeStruct + 1);
  std::u16string str(cchWanted + 2, u'\0');
  const DWORD cch = GetPrivateProfileStringW(lpszSection, lpszKey, u"", str.data(), cchWanted + 2, szFile);
  if (cch != cchWanted) {
    SetLastError(ERROR_BAD_LENGTH);
    return FALSE;
  }
  return plat::ProfileStructFromText(str.data(), cch, lpStruct, uSizeStruct);
}

BOOL plat::ProfileStructFromText(const WCHAR* pszText, size_t cchText, LPVOID lpStruct, UINT uSizeStruct) {
  if (pszText == nullptr || lpStruct == nullptr || cchText != 2 * (size_t{uSizeStruct} + 1)) {
    SetLastError(ERROR_BAD_LENGTH);
    return FALSE;
  }
  std::vector<BYTE> v(size_t{uSizeStruct} + 1);
  for (size_t i = 0; i <= uSizeStruct; ++i) {
    const int hi = HexDigit(pszText[2 * i]), lo = HexDigit(pszText[2 * i + 1]);
    if (hi < 0 || lo < 0) {
      SetLastError(ERROR_INVALID_DATA);
      return FALSE;
    }
    v[i] = static_cast<BYTE>(hi << 4 | lo);
  }
  BYTE bSum = 0;
  for (UINT i = 0; i < uSizeStruct; ++i) bSum = static_cast<BYTE>(bSum + v[i]);
  if (bSum != v[uSizeStruct]) {
    SetLastError(ERROR_INVALID_DATA);
    return FALSE;
  }
  std::memcpy(lpStruct, v.data(), uSizeStruct);
  return TRUE;
}

BOOL WritePrivateProfileStructW(LPCWSTR lpszSection, LPCWSTR lpszKey, LPVOID lpStruct, UINT uSizeStruct,
                                LPCWSTR szFile) {
  if (lpStruct == nullptr) return WritePrivateProfileStringW(lpszSection, lpszKey, nullptr, szFile);
  std::u16string str;
  StructToHex(static_cast<const BYTE*>(lpStruct), uSizeStruct, str);
  return WritePrivateProfileStringW(lpszSection, lpszKey, str.c_str(), szFile);
}

DWORD GetPrivateProfileSectionW(LPCWSTR lpAppName, LPWSTR lpReturnedString, DWORD nSize, LPCWSTR lpFileName) {
  if (lpAppName == nullptr || lpReturnedString == nullptr || lpFileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard<std::mutex> lock(g_profileLock);
  const Profile<char16_t> profile = Load<char16_t>(ProfileHostPathOf(lpFileName));
  std::vector<std::u16string> vEntries;
  const long iHeader = FindSection(profile, std::u16string(lpAppName));
  if (iHeader >= 0) {
    const size_t iEnd = SectionEnd(profile, static_cast<size_t>(iHeader));
    for (size_t i = static_cast<size_t>(iHeader) + 1; i < iEnd; ++i) {
      const std::u16string str = Trim(profile.vLines[i]);
      if (!str.empty() && str[0] != u';') vEntries.push_back(str);
    }
  }
  return CopyList(vEntries, lpReturnedString, nSize);
}

DWORD GetPrivateProfileSectionA(LPCSTR lpAppName, LPSTR lpReturnedString, DWORD nSize, LPCSTR lpFileName) {
  if (lpAppName == nullptr || lpReturnedString == nullptr || lpFileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard<std::mutex> lock(g_profileLock);
  const Profile<char> profile = Load<char>(ProfileHostPathOf(AnsiToWide(lpFileName)));
  std::vector<std::string> vEntries;
  const long iHeader = FindSection(profile, std::string(lpAppName));
  if (iHeader >= 0) {
    const size_t iEnd = SectionEnd(profile, static_cast<size_t>(iHeader));
    for (size_t i = static_cast<size_t>(iHeader) + 1; i < iEnd; ++i) {
      const std::string str = Trim(profile.vLines[i]);
      if (!str.empty() && str[0] != ';') vEntries.push_back(str);
    }
  }
  return CopyList(vEntries, lpReturnedString, nSize);
}

DWORD GetPrivateProfileSectionNamesA(LPSTR lpszReturnBuffer, DWORD nSize, LPCSTR lpFileName) {
  if (lpszReturnBuffer == nullptr || lpFileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard<std::mutex> lock(g_profileLock);
  return CopyList(SectionNames(Load<char>(ProfileHostPathOf(AnsiToWide(lpFileName)))), lpszReturnBuffer, nSize);
}

BOOL WritePrivateProfileSectionA(LPCSTR lpAppName, LPCSTR lpString, LPCSTR lpFileName) {
  if (lpAppName == nullptr || lpFileName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(g_profileLock);
  const std::string strHost = ProfileHostPathOf(AnsiToWide(lpFileName));
  Profile<char> profile = Load<char>(strHost);
  const std::string strSection(lpAppName);
  long iHeader = FindSection(profile, strSection);
  if (lpString == nullptr) {
    if (iHeader < 0) return TRUE;
    WriteValue<char>(profile, strSection, nullptr, nullptr);
    return Save(strHost, profile) ? TRUE : FALSE;
  }
  std::vector<std::string> vEntries;
  for (const char* p = lpString; *p != '\0'; p += std::strlen(p) + 1) vEntries.emplace_back(p);
  if (iHeader < 0) {
    profile.vLines.push_back("[" + Trim(strSection) + "]");
    profile.vLines.insert(profile.vLines.end(), vEntries.begin(), vEntries.end());
  } else {
    const size_t iEnd = SectionEnd(profile, static_cast<size_t>(iHeader));
    profile.vLines.erase(profile.vLines.begin() + iHeader + 1, profile.vLines.begin() + static_cast<long>(iEnd));
    profile.vLines.insert(profile.vLines.begin() + iHeader + 1, vEntries.begin(), vEntries.end());
  }
  return Save(strHost, profile) ? TRUE : FALSE;
}
