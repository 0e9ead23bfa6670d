// Reads and edits INI files as raw UTF-8 bytes, and wraps the platform's own private-profile
// calls. A custom call loads the file, finds a key as a byte offset, copies or edits the bytes in
// place and unloads again. Loading maps the file or, for reads inside a ReadBatch, borrows an
// in-memory copy kept per thread. A file loaded for writing is mapped larger than its content, so
// the unload that sets its final length is part of every edit. The platform wrappers at the end do
// not use the loaded view at all.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils
#include "UTF8Ini.h"

#include <sys/stat.h>

#include <cstring>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CodePages.h"
#include "LastError.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PlatformFileMapping.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformProfile.h"
#include "WideFormat.h"
#include "ThreadOwned.h"

namespace {

// Doubles as an error result: cast to LONG it is -1, which the wide readers tell from a real
// length by testing the sign.
constexpr DWORD kdwNotFound = 0xFFFFFFFFu;
// One MiB. A file of 2,000 bytes is mapped for writing with 1,050,576 bytes, and an edit that
// would pass that total is refused.
constexpr DWORD kcbRoom = 0x100000;            // what edits may add while loaded
// 16,777,216 bytes. Even with the room for edits added, sizes stay well inside a LONG, which holds
// the lengths and offsets.
constexpr DWORD kcbLargestFile = 16u << 20;    // larger files are not loaded
// Counted in UTF-8 bytes, not characters. A longer name is never found by the key look-up and is
// refused for writing.
constexpr size_t kcbLargestSectionName = 257;
// Longer lines are skipped by the key look-up, be they headers or keys; the last line of the
// content has its own, lower limit.
constexpr LONG kcbLongestInnerLine = 1023;
constexpr LONG kcbLongestLastLine = 260;

bool IsBreak(BYTE b) { return b == '\r' || b == '\n'; }

// Where a section's key lines begin: just after the first matching header
// line, which the look-up reaches the same way whatever key it seeks (none:
// the section has no header a key could follow).
struct SectionEntry {
  // False is an answer too: the section was searched for and not entered, so a cached entry can
  // spare a second scan.
  bool fFound = false;
  LONG lAfterHeader = 0;
  DWORD dwHeaderOffset = kdwNotFound;
};

// The offset of the first line break in [lFrom, lLimit), or lLimit: the
// library's search, a line at a time, not a test per byte.
LONG NextBreak(const BYTE* p, LONG lFrom, LONG lLimit) {
  // In "ab\r\ncd" the '\n' is at 3, the '\r' is then sought only in the 3 bytes before it and
  // found at 2, which is the result. Limiting the second search this way keeps it from running
  // through the whole file for each line when no '\r' is used. lFrom must not exceed lLimit.
  const size_t kcb = static_cast<size_t>(lLimit - lFrom);
  const auto* kpNewLine = static_cast<const BYTE*>(std::memchr(p + lFrom, '\n', kcb));
  const size_t kcbToNewLine = kpNewLine != nullptr ? static_cast<size_t>(kpNewLine - (p + lFrom)) : kcb;
  const auto* kpReturn = static_cast<const BYTE*>(std::memchr(p + lFrom, '\r', kcbToNewLine));
  return lFrom + static_cast<LONG>(kpReturn != nullptr ? static_cast<size_t>(kpReturn - (p + lFrom)) : kcbToNewLine);
}

// Folds only A to Z; bytes of multi-byte UTF-8 characters pass unchanged, so accented letters in
// keys must match exactly.
BYTE LowerAscii(BYTE b) { return b >= 'A' && b <= 'Z' ? static_cast<BYTE>(b + ('a' - 'A')) : b; }

// A key line [pLine, pLine + cbLine) that matches the key: its first bytes
// are the key, only spaces follow up to the first '='. The value's offset in
// the line, or -1.
LONG MatchKeyLine(const BYTE* pLine, LONG cbLine, const char* pszKey, size_t cchKey, bool fExact) {
  // The first '=' ends the name. For the key "Size" the line "Size  = 10" has it at 6 and the
  // result is 7, so the value keeps its leading space. A key that itself contains '=' can never
  // match.
  const void* pEquals = std::memchr(pLine, '=', static_cast<size_t>(cbLine));
  if (pEquals == nullptr) return -1;
  const LONG cbName = static_cast<LONG>(static_cast<const BYTE*>(pEquals) - pLine);
  // Also keeps the comparison below inside the name part of the line.
  if (static_cast<size_t>(cbName) < cchKey) return -1;
  for (size_t i = 0; i < cchKey; ++i) {
    const BYTE a = pLine[i], b = static_cast<BYTE>(pszKey[i]);
    if (fExact ? a != b : LowerAscii(a) != LowerAscii(b)) return -1;
  }
  // Rejects longer names that merely begin with the key, such as "SizeX=1" for "Size". Spaces
  // before the name are not skipped, so an indented line does not match.
  for (LONG i = static_cast<LONG>(cchKey); i < cbName; ++i)
    if (pLine[i] != ' ') return -1;
  return cbName + 1;
}

// The brackets must be the first and last bytes, so a space after ']' makes the line an ordinary
// one. "[]" does count as a header, with an empty name.
bool IsHeaderLine(const BYTE* pLine, LONG cbLine) { return cbLine >= 2 && pLine[0] == '[' && pLine[cbLine - 1] == ']'; }

bool IsThisHeader(const BYTE* pLine, LONG cbLine, const char* pszSection, size_t cchSection) {
  // Section names are compared byte for byte, with no folding of case.
  return static_cast<size_t>(cbLine) == cchSection + 2 && IsHeaderLine(pLine, cbLine) &&
         std::memcmp(pLine + 1, pszSection, cchSection) == 0;
}

// Calls fn(offset, length) for each line of the bytes from dwStart on, until
// it answers false.
template <class Fn>
void ForEachLine(const BYTE* p, LONG lLength, DWORD dwStart, Fn fn) {
  // Runs of breaks are skipped as a whole, so fn never sees an empty line and "\r\n" needs no
  // special case. A last line without a break is passed on too. A dwStart in the middle of a line
  // yields the rest of that line first.
  LONG i = static_cast<LONG>(dwStart);
  while (i < lLength) {
    while (i < lLength && IsBreak(p[i])) ++i;
    if (i >= lLength) return;
    const LONG lStart = i;
    i = NextBreak(p, i, lLength);
    if (!fn(lStart, i - lStart)) return;
  }
}

std::string ToUtf8(LPCWSTR psz) {
  if (psz == nullptr) return {};
  // Section and key names are mostly ASCII, whose UTF-8 is the same units.
  std::string strAscii;
  // The first unit outside ASCII abandons the partial result, and the whole text is converted from
  // its start below.
  for (LPCWSTR p = psz;; ++p) {
    if (*p == 0) return strAscii;
    if (*p >= 0x80) break;
    strAscii.push_back(static_cast<char>(*p));
  }
  const int cb = WideCharToMultiByte(CP_UTF8, 0, psz, -1, nullptr, 0, nullptr, nullptr);
  // The wide front ends catch this and answer with their failure value.
  if (cb <= 0) throw std::runtime_error("the text cannot be converted to UTF-8");
  std::string str(static_cast<size_t>(cb), '\0');
  WideCharToMultiByte(CP_UTF8, 0, psz, -1, str.data(), cb, nullptr, nullptr);
  // The -1 length makes the conversion count the terminator: "é" gives 3 bytes, of which 2 are
  // kept.
  str.resize(static_cast<size_t>(cb) - 1);
  return str;
}

// UTF-8 text up to its NUL into the buffer: at most dwSize - 1 units and a NUL.
void PlaceUtf16(const char* pszUtf8, LPWSTR pszBuffer, DWORD dwSize) {
  // ASCII widens unit for unit.
  size_t cchAscii = 0;
  while (pszUtf8[cchAscii] != 0 && static_cast<unsigned char>(pszUtf8[cchAscii]) < 0x80) ++cchAscii;
  if (pszUtf8[cchAscii] == 0) {
    // dwSize must be at least 1, or dwSize - 1 would wrap round; the callers turn away an empty
    // buffer beforehand.
    const size_t cchCopy = std::min<size_t>(cchAscii, dwSize - 1);
    for (size_t i = 0; i < cchCopy; ++i) pszBuffer[i] = static_cast<char16_t>(pszUtf8[i]);
    pszBuffer[cchCopy] = u'\0';
    return;
  }
  const int cch = MultiByteToWideChar(CP_UTF8, 0, pszUtf8, -1, nullptr, 0);
  if (cch <= 0) throw std::runtime_error("the text is not UTF-8");
  std::u16string str(static_cast<size_t>(cch), u'\0');
  MultiByteToWideChar(CP_UTF8, 0, pszUtf8, -1, str.data(), cch);
  // The cut counts UTF-16 units: a text of 5 units in a buffer of 4 leaves 3 units and the NUL.
  const size_t cchCopy = std::min<size_t>(static_cast<size_t>(cch) - 1, dwSize - 1);
  std::memcpy(pszBuffer, str.data(), cchCopy * sizeof(WCHAR));
  pszBuffer[cchCopy] = u'\0';
}

// Leading white space, an optional sign, then digits; kept inside 32 bits.
LONG ParseDecimal(const WCHAR* psz, size_t cchMax) {
  // Reading stops at the first unit that is not a digit: "12px" gives 12, and a text with no
  // digits gives 0.
  size_t i = 0;
  while (i < cchMax && (psz[i] == u' ' || (psz[i] >= u'\t' && psz[i] <= u'\r'))) ++i;
  bool fNegative = false;
  if (i < cchMax && (psz[i] == u'+' || psz[i] == u'-')) fNegative = psz[i++] == u'-';
  LONGLONG ll = 0;
  for (; i < cchMax && psz[i] >= u'0' && psz[i] <= u'9'; ++i) {
    ll = ll * 10 + (psz[i] - u'0');
    // Clamped after each digit, so the 64-bit value cannot overflow however long the number is.
    // The clamp is one above INT32_MAX because that is the magnitude of INT32_MIN: "-2147483648"
    // survives, while "2147483648" becomes 2147483647.
    if (ll > 0x80000000LL) ll = 0x80000000LL;
  }
  if (fNegative) return ll >= 0x80000000LL ? INT32_MIN : static_cast<LONG>(-ll);
  return ll > INT32_MAX ? INT32_MAX : static_cast<LONG>(ll);
}

}  // namespace

// A file as one open of a read batch read it, and the state of its entry
// just before: an entry that differs now is another file, or changed.
struct UTF8Ini::SharedLoad {
  // The name is compared as the caller wrote it; the host path beside it is what the state of the
  // file is asked for.
  CXString csFileName;
  std::string strHostPath;
  plat::FileStamp oStamp;
  std::vector<BYTE> vecContent;
  // Answers worked out over vecContent, which no one edits once it is read:
  // they hold for as long as this load stands for the file (a changed file
  // is a new load with none).
  mutable std::mutex mtxAnswers;
  // The transparent comparison lets FindKey look up a string_view without building a string.
  // Sections that were not found are stored as well.
  mutable std::map<std::string, SectionEntry, std::less<>> mapSections;
  // Without a value the list has not been worked out yet; a file without sections still has one, a
  // single NUL.
  mutable std::optional<std::string> optSections;
};

namespace {

// Nested batches on one thread share this state, and at most one file is kept at a time.
struct ReadBatchState {
  int iDepth = 0;
  std::shared_ptr<const UTF8Ini::SharedLoad> spLoad;
};
// Because the state belongs to the thread, a ReadBatch must be destroyed on the thread that
// created it, or the two depths go wrong.
thread_local plat::ThreadOwned<ReadBatchState> t_batch;

}  // namespace

// While the depth is above zero, loads for reading on this thread go through LoadShared instead of
// a mapping.
UTF8Ini::ReadBatch::ReadBatch() { ++t_batch->iDepth; }

UTF8Ini::ReadBatch::~ReadBatch() {
  // Only the outermost batch lets the copy go. An object still using it holds its own reference,
  // so its bytes stay valid.
  if (--t_batch->iDepth == 0) t_batch->spLoad.reset();
}

UTF8Ini::UTF8Ini()
    : m_hFile(INVALID_HANDLE_VALUE),
      m_hMapping(INVALID_HANDLE_VALUE),
      m_pView(nullptr),
      m_pContent(nullptr),
      m_lContentLength(0),
      m_lLoadedSize(0),
      m_fLoadedForWrite(false),
      m_dwRoom(0) {}

UTF8Ini::~UTF8Ini() = default;

void UTF8Ini::closeHandleIfValid(HANDLE& rh) {
  // Both forms of "no handle" occur: a failed mapping gives null, a failed file open gives
  // INVALID_HANDLE_VALUE. The reset below makes a second call harmless.
  if (rh != nullptr && rh != INVALID_HANDLE_VALUE) CloseHandle(rh);
  rh = INVALID_HANDLE_VALUE;
}

// ---- Key lookup -------------------------------------------------------------

namespace {

// The key look-up from lFrom on, inside the section or not yet; records in
// *pEntry where it entered the section (or that it never did).
DWORD ScanForKey(const BYTE* pContent, LONG lLength, const char* pszSection, size_t cchSection, const char* pszKey,
                 size_t cchKey, LONG lFrom, bool fInside, DWORD& rdwHeaderOffset, SectionEntry* pEntry) {
  // The scans stop one byte short of the end; that byte belongs to the last line.
  const LONG lLimit = lLength - 1;
  // With fInside set, lFrom must lie behind the section's header, as SectionEntry records it;
  // otherwise the scan starts at 0 and looks for the header first.
  LONG i = lFrom;
  while (i < lLimit) {
    while (i < lLimit && IsBreak(pContent[i])) ++i;
    if (i >= lLimit) break;
    const LONG lStart = i;
    i = NextBreak(pContent, i, lLimit);
    // Tells an inner line from the last one. "a=1\r\n" has its '\r' at 3, below the limit of 4,
    // and is an inner line. "a=1\n" has its only break at 3, which is the limit itself, so it is
    // handled as the last line, with the shorter length limit and exact case.
    if (i < lLimit) {
      const LONG cbLine = i - lStart;
      if (cbLine < 2 || cbLine > kcbLongestInnerLine) continue;
      const BYTE* pLine = pContent + lStart;
      if (IsHeaderLine(pLine, cbLine)) {
        if (IsThisHeader(pLine, cbLine, pszSection, cchSection)) {
          // A second header of the same name directly following the section's lines does not end
          // it; the first header's offset is kept.
          if (!fInside) {
            fInside = true;
            rdwHeaderOffset = static_cast<DWORD>(lStart);
            if (pEntry != nullptr) *pEntry = SectionEntry{true, i, rdwHeaderOffset};
          }
        } else if (fInside) {
          // Another section's header ends the search, so keys under a later repeat of the wanted
          // header are not found.
          return kdwNotFound;
        }
        continue;
      }
      if (!fInside) continue;
      const LONG lValue = MatchKeyLine(pLine, cbLine, pszKey, cchKey, false);
      // The offset counts from the start of the content and points at the first byte of the value.
      // With duplicate keys the first one wins.
      if (lValue >= 0) return static_cast<DWORD>(lStart + lValue);
      continue;
    }
    // The last line takes the final byte, then loses its trailing breaks.
    LONG lEnd = lLength;
    while (lEnd > lStart && IsBreak(pContent[lEnd - 1])) --lEnd;
    const LONG cbLine = lEnd - lStart;
    if (cbLine < 2 || cbLine > kcbLongestLastLine) break;
    const BYTE* pLine = pContent + lStart;
    // When the last line is the wanted header, its offset is reported so that a writer can add a
    // key after it, but *pEntry stays "not found", since no key can follow.
    if (IsHeaderLine(pLine, cbLine)) {
      if (!fInside && IsThisHeader(pLine, cbLine, pszSection, cchSection))
        rdwHeaderOffset = static_cast<DWORD>(lStart);
      break;
    }
    if (fInside) {
      // The key must match here with its exact case, unlike on the inner lines.
      const LONG lValue = MatchKeyLine(pLine, cbLine, pszKey, cchKey, true);
      if (lValue >= 0) return static_cast<DWORD>(lStart + lValue);
    }
    break;
  }
  return kdwNotFound;
}

}  // namespace

DWORD UTF8Ini::GetWatermarkIniKeyA(const BYTE* pContent, LONG lLength, LPCSTR pszSection, LPCSTR pszKey,
                                   DWORD* pdwHeaderOffset) {
  // The header offset is handed out even when the key is missing, which is how WriteLoaded tells a
  // missing key from a missing section.
  DWORD dwHeaderOffset = kdwNotFound;
  DWORD dwResult = kdwNotFound;
  if (pContent != nullptr && pszSection != nullptr && pszKey != nullptr && lLength - 1 > 0) {
    const size_t cchSection = std::strlen(pszSection);
    if (cchSection <= kcbLargestSectionName)
      dwResult = ScanForKey(pContent, lLength, pszSection, cchSection, pszKey, std::strlen(pszKey), 0, false,
                            dwHeaderOffset, nullptr);
  }
  if (pdwHeaderOffset != nullptr) *pdwHeaderOffset = dwHeaderOffset;
  return dwResult;
}

DWORD UTF8Ini::FindKey(LPCSTR pszSection, LPCSTR pszKey) const {
  // Answers are remembered only for shared loads. A mapped view can be edited, which would move
  // the offsets.
  if (m_spShared == nullptr || pszSection == nullptr || pszKey == nullptr || m_lContentLength - 1 <= 0)
    return GetWatermarkIniKeyA(m_pContent, m_lContentLength, pszSection, pszKey, nullptr);
  const size_t cchSection = std::strlen(pszSection);
  if (cchSection > kcbLargestSectionName) return kdwNotFound;
  const size_t cchKey = std::strlen(pszKey);
  std::optional<SectionEntry> optEntry;
  {
    // The lock covers only the look-up, not the scan. Two threads may scan for the same section at
    // once, but over unchanging bytes they reach the same entry.
    const std::lock_guard<std::mutex> kGuard(m_spShared->mtxAnswers);
    const auto kit = m_spShared->mapSections.find(std::string_view(pszSection, cchSection));
    if (kit != m_spShared->mapSections.end()) optEntry = kit->second;
  }
  DWORD dwHeaderOffset = kdwNotFound;
  if (optEntry) {
    // The section is known to be absent, so no key of it needs a scan.
    if (!optEntry->fFound) return kdwNotFound;
    dwHeaderOffset = optEntry->dwHeaderOffset;
    // Skips everything before the section; a second key from the same section costs only the lines
    // after its header.
    return ScanForKey(m_pContent, m_lContentLength, pszSection, cchSection, pszKey, cchKey, optEntry->lAfterHeader,
                      true, dwHeaderOffset, nullptr);
  }
  // A key is found only inside the section, and a scan that never entered
  // it went through the whole content: either way the entry is known.
  SectionEntry oEntry;
  const DWORD kdwResult = ScanForKey(m_pContent, m_lContentLength, pszSection, cchSection, pszKey, cchKey, 0, false,
                                     dwHeaderOffset, &oEntry);
  const std::lock_guard<std::mutex> kGuard(m_spShared->mtxAnswers);
  // If another thread stored the entry first, emplace leaves that one in place.
  m_spShared->mapSections.emplace(std::string(pszSection, cchSection), oEntry);
  return kdwResult;
}

// ---- Lists -------------------------------------------------------------------

DWORD UTF8Ini::GetWatermarkIniSectionsA(LPSTR pszBuffer, DWORD dwSize) {
  const auto List = [this] {
    std::string strList;
    if (IsLoaded()) {
      ForEachLine(m_pContent, m_lContentLength, 0, [&](LONG lStart, LONG cbLine) {
        const BYTE* pLine = m_pContent + lStart;
        // The name must have at least one byte: an empty one would look like the end of the list.
        if (IsHeaderLine(pLine, cbLine) && cbLine > 2) {
          strList.append(reinterpret_cast<const char*>(pLine) + 1, static_cast<size_t>(cbLine - 2));
          strList.push_back('\0');
        }
        return true;
      });
    }
    // The list ends with an extra NUL: sections "A" and "BC" give 2 + 3 + 1 = 6 bytes, and that is
    // also the returned count.
    strList.push_back('\0');
    return strList;
  };
  std::string strList;
  if (m_spShared != nullptr) {
    // Held while the list is built, so that it is built once per load; later calls copy it.
    const std::lock_guard<std::mutex> kGuard(m_spShared->mtxAnswers);
    if (!m_spShared->optSections) m_spShared->optSections = List();
    strList = *m_spShared->optSections;
  } else {
    strList = List();
  }
  // A buffer that is too small gets nothing, not a shortened list.
  if (pszBuffer == nullptr || strList.size() > dwSize) return 0;
  std::memcpy(pszBuffer, strList.data(), strList.size());
  return static_cast<DWORD>(strList.size());
}

DWORD UTF8Ini::GetWatermarkIniKeysA(LPCSTR pszSection, LPSTR pszBuffer, DWORD dwSize) {
  if (!IsLoaded() || pszSection == nullptr || m_lContentLength < 2) return kdwNotFound;
  const char* p = reinterpret_cast<const char*>(m_pContent);
  const size_t cb = static_cast<size_t>(m_lContentLength);
  const size_t cchSection = std::strlen(pszSection);
  // Any '[' ... ']' pair names a section here, wherever it stands.
  size_t iOpen = std::string::npos;
  // A '[' in the very last byte is not considered, so the search for ']' below never gets a
  // negative length.
  for (size_t i = 0; i + 1 < cb;) {
    const void* pOpen = std::memchr(p + i, '[', cb - 1 - i);
    if (pOpen == nullptr) break;
    const size_t iBracket = static_cast<size_t>(static_cast<const char*>(pOpen) - p);
    const void* pClose = std::memchr(p + iBracket + 1, ']', cb - 1 - iBracket - 1);
    if (pClose == nullptr) break;
    const size_t iClose = static_cast<size_t>(static_cast<const char*>(pClose) - p);
    // Length and bytes must both agree, so "[AB]" is not taken for "A"; the search goes on behind
    // the closing bracket.
    if (iClose - iBracket - 1 == cchSection && std::memcmp(p + iBracket + 1, pszSection, cchSection) == 0) {
      iOpen = iBracket;
      break;
    }
    i = iClose + 1;
  }
  if (iOpen == std::string::npos) return kdwNotFound;
  const void* pNext = std::memchr(p + iOpen + 1, '[', cb - iOpen - 1);
  size_t iEnd = pNext != nullptr ? static_cast<size_t>(static_cast<const char*>(pNext) - p) : cb;
  // Steps back over the "\r\n" before the next '['. In "[A]\r\nx=1\r\n[B]" that bracket is at 10,
  // so the keys are read up to 8. The test keeps the end from falling before the start when the
  // two brackets are adjacent.
  iEnd = iEnd >= iOpen + 2 ? iEnd - 2 : iOpen;
  std::string strList;
  size_t i = iOpen;
  while (i < iEnd && !IsBreak(static_cast<BYTE>(p[i]))) ++i;  // the header line
  while (i < iEnd) {
    while (i < iEnd && IsBreak(static_cast<BYTE>(p[i]))) ++i;
    const size_t iName = i;
    while (i < iEnd && p[i] != '=' && !IsBreak(static_cast<BYTE>(p[i]))) ++i;
    // A line without '=' names no key.
    if (i < iEnd && p[i] == '=' && i > iName) {
      // The name is taken as it stands up to '=', including any spaces before it. A line that
      // starts with '=' has an empty name and was left out above.
      strList.append(p + iName, i - iName);
      strList.push_back('\0');
    }
    while (i < iEnd && !IsBreak(static_cast<BYTE>(p[i]))) ++i;
  }
  strList.push_back('\0');
  if (pszBuffer == nullptr || strList.size() > dwSize) return 0;
  std::memcpy(pszBuffer, strList.data(), strList.size());
  return static_cast<DWORD>(strList.size());
}

// ---- Edits --------------------------------------------------------------------

bool UTF8Ini::ReplaceContent(DWORD dwOffset, DWORD cbRemove, const char* pchInsert, DWORD cbInsert) {
  // Worked out in 64 bits so that a large insert cannot wrap round and pass the check below. The
  // caller must keep dwOffset + cbRemove within the content.
  const ULONGLONG cbNew = ULONGLONG(static_cast<DWORD>(m_lContentLength)) - cbRemove + cbInsert;
  // This refusal is also what keeps views loaded for reading, shared ones included, from being
  // changed.
  if (!m_fLoadedForWrite || cbNew > m_dwRoom) return false;
  BYTE* pAt = m_pContent + dwOffset;
  // The tail moves before the insert is copied, or the new text would overwrite it; the ranges may
  // overlap, hence memmove. Replacing 3 bytes at offset 2 of 10 with 4 moves the 5 tail bytes from
  // 5 to 6, and the length becomes 11.
  std::memmove(pAt + cbInsert, pAt + cbRemove, static_cast<size_t>(m_lContentLength) - dwOffset - cbRemove);
  if (cbInsert != 0) std::memcpy(pAt, pchInsert, cbInsert);
  // The unload later uses this length as the end of the file.
  m_lContentLength = static_cast<LONG>(cbNew);
  return true;
}

DWORD UTF8Ini::EndOfSection(DWORD dwHeaderOffset) const {
  DWORD dwEnd = static_cast<DWORD>(m_lContentLength);
  bool fFirst = true;
  ForEachLine(m_pContent, m_lContentLength, dwHeaderOffset, [&](LONG lStart, LONG cbLine) {
    // The first line passed is the section's own header, which must not be taken for the end.
    if (fFirst) {
      fFirst = false;
      return true;
    }
    if (!IsHeaderLine(m_pContent + lStart, cbLine)) return true;
    // Any next header ends the section, even one with the same name; without one the section runs
    // to the end of the content.
    dwEnd = static_cast<DWORD>(lStart);
    return false;
  });
  return dwEnd;
}

bool UTF8Ini::EndsWithLineBreak() const {
  // Empty content counts as ended, so the first section written to a new file is not preceded by
  // an empty line.
  return m_lContentLength == 0 || IsBreak(m_pContent[m_lContentLength - 1]);
}

DWORD UTF8Ini::DeleteWaterMarkIniSectionA(LPCSTR pszSection) {
  if (!IsLoaded() || pszSection == nullptr) return kdwNotFound;
  const size_t cchSection = std::strlen(pszSection);
  LONG lHeader = -1;
  ForEachLine(m_pContent, m_lContentLength, 0, [&](LONG lStart, LONG cbLine) {
    if (!IsThisHeader(m_pContent + lStart, cbLine, pszSection, cchSection)) return true;
    lHeader = lStart;
    return false;
  });
  if (lHeader < 0) return kdwNotFound;
  // Takes the header and everything up to the next header. Only the first section of that name
  // goes; a later repeat stays.
  const DWORD dwEnd = EndOfSection(static_cast<DWORD>(lHeader));
  ReplaceContent(static_cast<DWORD>(lHeader), dwEnd - static_cast<DWORD>(lHeader), nullptr, 0);
  return 0;
}

DWORD UTF8Ini::DeleteWatermarkIniKeyA(LPCSTR pszSection, LPCSTR pszKey) {
  if (!IsLoaded()) return kdwNotFound;
  const DWORD dwValue = GetWatermarkIniKeyA(m_pContent, m_lContentLength, pszSection, pszKey, nullptr);
  if (dwValue == kdwNotFound) return kdwNotFound;
  // The look-up gives the value's position, so the line's start is found by walking back to the
  // previous break.
  DWORD dwStart = dwValue;
  while (dwStart > 0 && !IsBreak(m_pContent[dwStart - 1])) --dwStart;
  DWORD dwEnd = dwValue;
  const DWORD dwLength = static_cast<DWORD>(m_lContentLength);
  while (dwEnd < dwLength && !IsBreak(m_pContent[dwEnd])) ++dwEnd;
  while (dwEnd < dwLength && IsBreak(m_pContent[dwEnd])) ++dwEnd;
  // The removed range covers all breaks after the line, so empty lines directly below the key
  // disappear with it.
  ReplaceContent(dwStart, dwEnd - dwStart, nullptr, 0);
  return 0;
}

DWORD UTF8Ini::WriteLoaded(LPCSTR pszSection, LPCSTR pszKey, LPCSTR pszValue) {
  // A null key deletes the section whatever the value is. The answer is 1 even if there was
  // nothing to delete, since the wanted state is reached either way.
  if (pszKey == nullptr) {
    DeleteWaterMarkIniSectionA(pszSection);
    return 1;
  }
  if (pszValue == nullptr) {
    DeleteWatermarkIniKeyA(pszSection, pszKey);
    return 1;
  }
  DWORD dwHeader = kdwNotFound;
  // The two offsets choose the case: no header adds section and key at the end, a header without a
  // value adds the key to the section, and a value is replaced.
  const DWORD dwValue = GetWatermarkIniKeyA(m_pContent, m_lContentLength, pszSection, pszKey, &dwHeader);
  const DWORD dwLength = static_cast<DWORD>(m_lContentLength);
  // A text added at the end never joins a last line without its break.
  const std::string strBreak = EndsWithLineBreak() ? "" : "\r\n";
  std::string strText;
  DWORD dwAt = 0, cbRemove = 0;
  if (dwHeader == kdwNotFound) {
    strText = strBreak + "[" + pszSection + "]\r\n" + pszKey + "=" + pszValue + "\r\n";
    dwAt = dwLength;
  } else if (dwValue == kdwNotFound) {
    // The new key goes directly before the next header, behind any empty lines there. For
    // "[A]\r\nx=1" the section ends with the content at 8, so a break comes first and the result
    // is "[A]\r\nx=1\r\ny=2\r\n".
    dwAt = EndOfSection(dwHeader);
    strText = (dwAt == dwLength ? strBreak : std::string()) + pszKey + "=" + pszValue + "\r\n";
  } else {
    DWORD dwEnd = dwValue;
    while (dwEnd < dwLength && !IsBreak(m_pContent[dwEnd])) ++dwEnd;
    while (dwEnd < dwLength && IsBreak(m_pContent[dwEnd])) ++dwEnd;
    // The removed range includes every break after the old value, so one is written back; without
    // it the next line would join the value.
    strText = std::string(pszValue) + "\r\n";
    dwAt = dwValue;
    cbRemove = dwEnd - dwValue;
  }
  return ReplaceContent(dwAt, cbRemove, strText.data(), static_cast<DWORD>(strText.size())) ? 1 : 0;
}

// ---- Byte-level read and write ------------------------------------------------

DWORD UTF8Ini::CustomGetPrivateProfileStringA(LPCSTR pszSection, LPCSTR pszKey, LPCSTR pszDefault, LPSTR pszBuffer,
                                              DWORD dwSize, LPCWSTR pszFileName) {
  if (pszBuffer == nullptr || dwSize == 0) return 0;
  if (LoadWatermarkIniFileForRead(pszFileName) == 0) {
    UnloadWatermarkIniFile();
    // A file that cannot be loaded gives 0 and leaves the default uncopied; the default is used
    // only when the file loads but has no such key.
    return 0;
  }
  DWORD dwResult = 0;
  if (pszSection == nullptr) {
    dwResult = GetWatermarkIniSectionsA(pszBuffer, dwSize);
  } else if (pszKey == nullptr) {
    dwResult = GetWatermarkIniKeysA(pszSection, pszBuffer, dwSize);
  } else {
    const DWORD dwValue = FindKey(pszSection, pszKey);
    if (dwValue != kdwNotFound) {
      // The value runs to the end of the line, with any spaces before or after it.
      DWORD dwEnd = dwValue;
      while (dwEnd < static_cast<DWORD>(m_lContentLength) && !IsBreak(m_pContent[dwEnd])) ++dwEnd;
      // A value that is too long is cut to fit, in bytes, with one kept for the NUL.
      const DWORD cbCopy = std::min(dwEnd - dwValue, dwSize - 1);
      std::memcpy(pszBuffer, m_pContent + dwValue, cbCopy);
      pszBuffer[cbCopy] = '\0';
      dwResult = cbCopy;
    } else if (pszDefault != nullptr && std::strlen(pszDefault) < dwSize) {
      // The default, unlike a value, is copied only if it fits whole with its NUL; otherwise the
      // result is kdwNotFound.
      const size_t cbDefault = std::strlen(pszDefault);
      std::memcpy(pszBuffer, pszDefault, cbDefault + 1);
      dwResult = static_cast<DWORD>(cbDefault);
    } else {
      dwResult = kdwNotFound;
    }
  }
  UnloadWatermarkIniFile();
  return dwResult;
}

DWORD UTF8Ini::CustomWritePrivateProfileStringA(LPCSTR pszSection, LPCSTR pszKey, LPCSTR pszValue,
                                                LPCWSTR pszFileName) {
  if (pszSection == nullptr || std::strlen(pszSection) > kcbLargestSectionName) return 0;
  if (LoadWatermarkIniFile(pszFileName) == 0) {
    UnloadWatermarkIniFile();
    return 0;
  }
  const DWORD dwResult = WriteLoaded(pszSection, pszKey, pszValue);
  // Needed even when the edit was refused: it takes the extra mapped room off the file again.
  UnloadWatermarkIniFile();
  return dwResult;
}

// ---- Wide front ends ------------------------------------------------------------

LONG UTF8Ini::CustomGetPrivateProfileString(LPCWSTR pszSection, LPCWSTR pszKey, LPCWSTR pszDefault,
                                            LPWSTR pszBuffer, DWORD dwSize, LPCWSTR pszFileName) {
  if (pszSection == nullptr || pszKey == nullptr || pszBuffer == nullptr || dwSize == 0 || pszFileName == nullptr)
    return 0;
  pszBuffer[0] = u'\0';
  try {
    const std::string strSection = ToUtf8(pszSection), strKey = ToUtf8(pszKey);
    const std::string strDefault = ToUtf8(pszDefault != nullptr ? pszDefault : u"");
    // A UTF-16 unit needs at most 3 bytes in UTF-8, so a value that fits the caller's buffer is
    // not cut at the byte stage.
    std::vector<char> vBytes(size_t{dwSize} * 4, '\0');
    const LONG lResult = static_cast<LONG>(CustomGetPrivateProfileStringA(
        strSection.c_str(), strKey.c_str(), strDefault.c_str(), vBytes.data(), static_cast<DWORD>(vBytes.size()),
        pszFileName));
    if (lResult > 0) PlaceUtf16(vBytes.data(), pszBuffer, dwSize);
    // The result counts UTF-8 bytes, not the units placed: a value of "é" answers 2 with one unit
    // in the buffer.
    return lResult;
  } catch (const std::exception& e) {
    X_ASSERT(false, u"Exception thrown during call to UTF8Ini::CustomGetPrivateProfileStringA:%S", e.what());
    // The exception may have come while a file was loaded; unloading closes it and keeps the
    // object usable.
    UnloadWatermarkIniFile();
    pszBuffer[0] = u'\0';
    return 0;
  }
}

UINT UTF8Ini::CustomGetPrivateProfileInt(LPCWSTR pszSection, LPCWSTR pszKey, INT nDefault, LPCWSTR pszFileName) {
  if (pszSection == nullptr || pszKey == nullptr || pszFileName == nullptr) return static_cast<UINT>(nDefault);
  try {
    const std::string strSection = ToUtf8(pszSection), strKey = ToUtf8(pszKey);
    const std::string strDefault = std::to_string(nDefault);
    char achValue[260] = {};
    const LONG lResult = static_cast<LONG>(CustomGetPrivateProfileStringA(
        strSection.c_str(), strKey.c_str(), strDefault.c_str(), achValue, sizeof achValue, pszFileName));
    // Covers a file that did not load, a key that was not found and an empty value alike.
    if (lResult <= 0) return static_cast<UINT>(nDefault);
    WCHAR awcValue[131] = {};
    PlaceUtf16(achValue, awcValue, 131);
    // Text that is present but not a number gives 0, not the default. A negative value comes back
    // as its unsigned pattern: "-5" gives 4294967291.
    return static_cast<UINT>(ParseDecimal(awcValue, 130));
  } catch (const std::exception& e) {
    X_ASSERT(false, u"Exception thrown during call to UTF8Ini::CustomGetPrivateProfileStringA:%S", e.what());
    UnloadWatermarkIniFile();
    return static_cast<UINT>(nDefault);
  }
}

bool UTF8Ini::CustomWritePrivateProfileString(LPCWSTR pszSection, LPCWSTR pszKey, LPCWSTR pszValue,
                                              LPCWSTR pszFileName) {
  if (pszSection == nullptr || pszFileName == nullptr) return false;
  try {
    const std::string strSection = ToUtf8(pszSection), strKey = ToUtf8(pszKey), strValue = ToUtf8(pszValue);
    // ToUtf8 turns null into an empty string, so null is passed on separately: a null value
    // deletes the key, while an empty one writes "key=".
    return CustomWritePrivateProfileStringA(strSection.c_str(), pszKey != nullptr ? strKey.c_str() : nullptr,
                                            pszValue != nullptr ? strValue.c_str() : nullptr, pszFileName) == 1;
  } catch (const std::exception& e) {
    X_ASSERT(false, u"Exception thrown during call to UTF8Ini::CustomWritePrivateProfileStringA:%S", e.what());
    UnloadWatermarkIniFile();
    return false;
  }
}

// ---- Loading --------------------------------------------------------------------

void UTF8Ini::ReleaseView() {
  // A shared load's bytes belong to a vector, not to a mapping, and must not be unmapped. The test
  // therefore has to come before the reset below.
  if (m_pView != nullptr && m_spShared == nullptr) UnmapViewOfFile(m_pView);
  m_spShared.reset();
  m_pView = m_pContent = nullptr;
}

void UTF8Ini::FailLoad() {
  ReleaseView();
  closeHandleIfValid(m_hMapping);
  closeHandleIfValid(m_hFile);
  m_lLoadedSize = 0;
  m_lContentLength = 0;
  m_dwRoom = 0;
  m_fLoadedForWrite = false;
  m_csLoadedFileName = CXString();
}

DWORD UTF8Ini::LoadWatermarkIniFile(LPCWSTR pszFileName) {
  if (pszFileName == nullptr || *pszFileName == u'\0') return 0;
  // An object already loaded for writing under the same name keeps its view and any edits in it.
  if (IsLoaded() && m_fLoadedForWrite && m_csLoadedFileName.Compare(pszFileName) == 0) return 1;
  // A view loaded for reading is never reused for writing.
  if (IsLoaded()) UnloadWatermarkIniFile();
  // Drops this thread's batch copy, so that later reads in the batch see the edited file and not
  // the bytes from before.
  t_batch->spLoad.reset();
  m_hFile = CreateFileW(pszFileName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
  // The second attempt creates a missing file, so a write to a new file name starts from empty
  // content.
  if (m_hFile == INVALID_HANDLE_VALUE)
    m_hFile = CreateFileW(pszFileName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
  LARGE_INTEGER liSize{};
  // An empty file is accepted here, unlike for reading, because the first section has to be
  // written into it.
  if (m_hFile == INVALID_HANDLE_VALUE || !GetFileSizeEx(m_hFile, &liSize) || liSize.QuadPart < 0 ||
      liSize.QuadPart > kcbLargestFile) {
    FailLoad();
    return 0;
  }
  return MapLoaded(pszFileName, static_cast<DWORD>(liSize.QuadPart), true);
}

DWORD UTF8Ini::LoadWatermarkIniFileForRead(LPCWSTR pszFileName) {
  if (pszFileName == nullptr || *pszFileName == u'\0') return 0;
  // A view loaded for writing serves reads as well, so the name alone decides.
  if (IsLoaded() && m_csLoadedFileName.Compare(pszFileName) == 0) return 1;
  if (IsLoaded()) UnloadWatermarkIniFile();
  if (t_batch->iDepth > 0) return LoadShared(pszFileName);
  m_hFile = CreateFileW(pszFileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                        nullptr);
  LARGE_INTEGER liSize{};
  // An empty file counts as a failed load: it holds no key, and a file of length zero cannot be
  // mapped at its own size.
  if (m_hFile == INVALID_HANDLE_VALUE || !GetFileSizeEx(m_hFile, &liSize) || liSize.QuadPart <= 0 ||
      liSize.QuadPart > kcbLargestFile) {
    FailLoad();
    return 0;
  }
  return MapLoaded(pszFileName, static_cast<DWORD>(liSize.QuadPart), false);
}

DWORD UTF8Ini::LoadShared(LPCWSTR pszFileName) {
  std::shared_ptr<const SharedLoad> spLoad = t_batch->spLoad;
  struct stat oNow {};
  // The kept copy is used again only if the name is the same text and the file's state still
  // equals the stamp; one stat call then replaces opening and reading the file.
  if (spLoad == nullptr || spLoad->csFileName.Compare(pszFileName) != 0 ||
      ::stat(spLoad->strHostPath.c_str(), &oNow) != 0 || !(plat::FileStamp(oNow) == spLoad->oStamp)) {
    t_batch->spLoad.reset();
    auto spNew = std::make_shared<SharedLoad>();
    spNew->csFileName = CXString(pszFileName);
    spNew->strHostPath = plat::ResolveHostPath(pszFileName);
    // The entry's state is taken before the read: a change after it shows
    // at the next look.
    struct stat oBefore {};
    const bool kfStated = !spNew->strHostPath.empty() && ::stat(spNew->strHostPath.c_str(), &oBefore) == 0;
    spNew->oStamp = plat::FileStamp(oBefore);
    HANDLE hFile = CreateFileW(pszFileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    LARGE_INTEGER liSize{};
    bool fRead = hFile != INVALID_HANDLE_VALUE && GetFileSizeEx(hFile, &liSize) && liSize.QuadPart > 0 &&
                 liSize.QuadPart <= kcbLargestFile;
    if (fRead) {
      spNew->vecContent.resize(static_cast<size_t>(liSize.QuadPart));
      DWORD cbDone = 0;
      // ReadFile may deliver less than asked for. A read of no bytes means the file became shorter
      // than its reported size, and the load fails instead of keeping a partly filled copy.
      while (fRead && cbDone < spNew->vecContent.size()) {
        DWORD cbGot = 0;
        fRead = ReadFile(hFile, spNew->vecContent.data() + cbDone,
                         static_cast<DWORD>(spNew->vecContent.size()) - cbDone, &cbGot, nullptr) &&
                cbGot > 0;
        cbDone += cbGot;
      }
    }
    closeHandleIfValid(hFile);
    if (!fRead) {
      FailLoad();
      return 0;
    }
    spLoad = std::move(spNew);
    // A file without a known state, or one changed too recently, still serves this load but is not
    // kept, since a further change might leave the stamp the same.
    if (kfStated && !plat::FileTimeTooRecent(spLoad->oStamp.modified) && !plat::FileTimeTooRecent(spLoad->oStamp.changed))
      t_batch->spLoad = spLoad;
  }
  // This reference keeps the vector, and so the pointers below, valid until ReleaseView, even if
  // the batch drops its own.
  m_spShared = spLoad;
  // The const is cast away only to fit the member's type; with m_fLoadedForWrite false,
  // ReplaceContent refuses to change the bytes.
  m_pView = m_pContent = const_cast<BYTE*>(spLoad->vecContent.data());
  m_lContentLength = m_lLoadedSize = static_cast<LONG>(spLoad->vecContent.size());
  m_dwRoom = static_cast<DWORD>(spLoad->vecContent.size());
  m_fLoadedForWrite = false;
  // The load's own name: the same text (compared exactly above), shared.
  m_csLoadedFileName = spLoad->csFileName;
  return 1;
}

DWORD UTF8Ini::MapLoaded(LPCWSTR pszFileName, DWORD cbFile, bool fWrite) {
  // A view for writing has room for the content to grow into.
  const DWORD cbView = fWrite ? cbFile + kcbRoom : cbFile;
  // A writable mapping larger than the file makes the file itself grow, so between load and unload
  // its size on disk includes the extra room.
  m_hMapping = CreateFileMappingW(m_hFile, nullptr, fWrite ? PAGE_READWRITE : PAGE_READONLY, 0, cbView, nullptr);
  if (m_hMapping != nullptr)
    m_pView = static_cast<BYTE*>(MapViewOfFile(m_hMapping, fWrite ? FILE_MAP_WRITE : FILE_MAP_READ, 0, 0, cbView));
  if (m_hMapping == nullptr || m_pView == nullptr) {
    if (m_hMapping == nullptr) m_hMapping = INVALID_HANDLE_VALUE;
    if (fWrite) {
      // The mapping may have grown the file: give it its size back.
      LARGE_INTEGER liAt{};
      liAt.QuadPart = cbFile;
      if (SetFilePointerEx(m_hFile, liAt, nullptr, FILE_BEGIN)) SetEndOfFile(m_hFile);
    }
    FailLoad();
    return 0;
  }
  m_pContent = m_pView;
  m_lContentLength = m_lLoadedSize = static_cast<LONG>(cbFile);
  // For writing this is the limit of the grown content, not of a single edit.
  m_dwRoom = cbView;
  m_fLoadedForWrite = fWrite;
  m_csLoadedFileName = CXString(pszFileName);
  return 1;
}

DWORD UTF8Ini::UnloadWatermarkIniFile() {
  // The view and the mapping go first, because the system refuses to shorten a file while it is
  // still mapped.
  ReleaseView();
  closeHandleIfValid(m_hMapping);
  if (m_fLoadedForWrite && m_hFile != INVALID_HANDLE_VALUE) {
    LARGE_INTEGER liEnd{};
    // The content length after the edits: a file of 2,000 bytes that gained 20 ends at 2,020, and
    // the rest of the room is cut off.
    liEnd.QuadPart = m_lContentLength;
    if (SetFilePointerEx(m_hFile, liEnd, nullptr, FILE_BEGIN)) SetEndOfFile(m_hFile);
  }
  closeHandleIfValid(m_hFile);
  m_fLoadedForWrite = false;
  m_dwRoom = 0;
  m_csLoadedFileName = CXString();
  return 1;
}

// ---- Private-profile wrappers ------------------------------------------------------

namespace {

// UTF-8 with the terminator; false when the text does not convert.
bool Utf8Strict(LPCWSTR psz, std::string& rstr) {
  // The flag makes an unpaired surrogate fail, where ToUtf8 has it replaced. The terminator stays
  // inside the string, and WritePrivateProfileSectionW relies on that to separate its entries.
  const int cb = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, psz, -1, nullptr, 0, nullptr, nullptr);
  if (cb <= 0) return false;
  rstr.assign(static_cast<size_t>(cb), '\0');
  return WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, psz, -1, rstr.data(), cb, nullptr, nullptr) == cb;
}

std::string Ansi(LPCWSTR psz) {
  const int cb = WideCharToMultiByte(CP_ACP, 0, psz, -1, nullptr, 0, nullptr, nullptr);
  // On failure the string holds one NUL, so c_str() is an empty name and not a null pointer.
  if (cb <= 0) return std::string(1, '\0');
  std::string str(static_cast<size_t>(cb), '\0');
  WideCharToMultiByte(CP_ACP, 0, psz, -1, str.data(), cb, nullptr, nullptr);
  return str;
}

// The UTF-8 entry list (dwCount bytes) as UTF-16 into at most cchLeft units.
void CopyEntries(const std::vector<char>& krvList, DWORD dwCount, LPWSTR pszBuffer, DWORD cchLeft) {
  DWORD dwAt = 0;
  LPWSTR pszOut = pszBuffer;
  // The caller must hold back at least one unit from cchLeft, which the closing NUL uses. The list
  // "a=1", "b=2" counts 8 bytes with the NULs and becomes 8 units plus that one.
  while (dwAt < dwCount && cchLeft > 0) {
    const char* pszEntry = krvList.data() + dwAt;
    // The entry's own NUL is converted with it and so separates the entries in the output.
    const size_t cbEntry = std::strlen(pszEntry) + 1;
    const int cch = MultiByteToWideChar(CP_UTF8, 0, pszEntry, static_cast<int>(cbEntry), nullptr, 0);
    std::u16string str(static_cast<size_t>(std::max(cch, 0)), u'\0');
    MultiByteToWideChar(CP_UTF8, 0, pszEntry, static_cast<int>(cbEntry), str.data(), cch);
    const DWORD cchCopy = std::min<DWORD>(static_cast<DWORD>(str.size()), cchLeft);
    std::memcpy(pszOut, str.data(), cchCopy * sizeof(WCHAR));
    pszOut += cchCopy;
    cchLeft -= cchCopy;
    dwAt += static_cast<DWORD>(cbEntry);
  }
  // The reserved last unit closes the list.
  *pszOut = u'\0';
}

}  // namespace

UINT UTF8Ini::GetPrivateProfileIntW(LPCWSTR pszSection, LPCWSTR pszKey, INT nDefault, LPCWSTR pszFileName) {
  if (pszSection == nullptr || pszKey == nullptr || pszFileName == nullptr) return static_cast<UINT>(nDefault);
  std::string strSection, strKey;
  // The conversions serve only as a check: names that are not valid UTF-16 give the default, while
  // the call below takes the original text.
  if (!Utf8Strict(pszSection, strSection) || !Utf8Strict(pszKey, strKey)) return static_cast<UINT>(nDefault);
  return ::GetPrivateProfileIntW(pszSection, pszKey, nDefault, pszFileName);
}

LONG UTF8Ini::GetPrivateProfileStringW(LPCWSTR pszSection, LPCWSTR pszKey, LPCWSTR pszDefault, LPWSTR pszBuffer,
                                       DWORD dwSize, LPCWSTR pszFileName) {
  if (pszSection == nullptr || pszKey == nullptr || pszBuffer == nullptr || dwSize == 0 || pszFileName == nullptr)
    return 0;
  pszBuffer[0] = u'\0';
  return static_cast<LONG>(::GetPrivateProfileStringW(pszSection, pszKey, pszDefault != nullptr ? pszDefault : u"",
                                                      pszBuffer, dwSize, pszFileName));
}

bool UTF8Ini::GetPrivateProfileStructW(LPCWSTR pszSection, LPCWSTR pszKey, LPVOID pStruct, UINT uSize,
                                       LPCWSTR pszFileName) {
  if (pszSection == nullptr || pszKey == nullptr || pStruct == nullptr || uSize == 0 || pszFileName == nullptr)
    return false;
  // Clears at most the first two bytes; behind them the caller's memory stays as it was if the
  // read fails.
  std::memset(pStruct, 0, uSize == 1 ? 1 : 2);
  return ::GetPrivateProfileStructW(pszSection, pszKey, pStruct, uSize, pszFileName) == 1;
}

bool UTF8Ini::WritePrivateProfileInt(LPCWSTR pszSection, LPCWSTR pszKey, INT nValue, LPCWSTR pszFileName) {
  if (pszSection == nullptr || pszFileName == nullptr) return false;
  WCHAR awcValue[16];
  // The longest value, "-2147483648", takes 11 units and the NUL, so 16 are enough.
  StringCchPrintfW(awcValue, 16, u"%d", nValue);
  return ::WritePrivateProfileStringW(pszSection, pszKey, awcValue, pszFileName) == 1;
}

bool UTF8Ini::WritePrivateProfileStringW(LPCWSTR pszSection, LPCWSTR pszKey, LPCWSTR pszValue, LPCWSTR pszFileName) {
  if (pszSection == nullptr || pszFileName == nullptr) return false;
  // Null keys and values are passed on, and the platform reads them as requests to delete: a null
  // key removes the section, a null value the key.
  return ::WritePrivateProfileStringW(pszSection, pszKey, pszValue, pszFileName) == 1;
}

bool UTF8Ini::WritePrivateProfileStructW(LPCWSTR pszSection, LPCWSTR pszKey, LPVOID pStruct, UINT uSize,
                                         LPCWSTR pszFileName) {
  if (pszSection == nullptr || pszKey == nullptr || pStruct == nullptr || uSize == 0 || pszFileName == nullptr)
    return false;
  return ::WritePrivateProfileStructW(pszSection, pszKey, pStruct, uSize, pszFileName) == 1;
}

DWORD UTF8Ini::GetPrivateProfileSectionW(LPCWSTR pszSection, LPWSTR pszBuffer, DWORD dwSize, LPCWSTR pszFileName) {
  if (pszSection == nullptr || pszBuffer == nullptr || dwSize == 0 || pszFileName == nullptr) return 0;
  pszBuffer[0] = u'\0';
  std::string strSection;
  if (!Utf8Strict(pszSection, strSection)) return 0;
  // The call is told of only half of this zeroed buffer, so the entry list is followed by NULs and
  // the strlen in CopyEntries finds an end.
  std::vector<char> vList(size_t{dwSize} * 2, '\0');
  const DWORD dwCount = ::GetPrivateProfileSectionA(strSection.c_str(), vList.data(), dwSize, Ansi(pszFileName).c_str());
  // With a size of 1 there is room only for the NUL already placed above.
  if (dwCount == 0 || vList[0] == '\0' || dwSize == 1) return dwCount;
  CopyEntries(vList, dwCount, pszBuffer, dwSize - 1);
  // The count is that of the byte list, so with text outside ASCII it is larger than the number of
  // units copied.
  return dwCount;
}

DWORD UTF8Ini::GetPrivateProfileSectionNamesW(LPWSTR pszBuffer, DWORD dwSize, LPCWSTR pszFileName) {
  if (pszBuffer == nullptr || dwSize == 0 || pszFileName == nullptr) return 0;
  pszBuffer[0] = u'\0';
  std::vector<char> vList(size_t{dwSize} * 2, '\0');
  const DWORD dwCount = ::GetPrivateProfileSectionNamesA(vList.data(), dwSize, Ansi(pszFileName).c_str());
  // Two units are held back below, so a size of 2 would leave nothing to copy and a size of 1
  // would wrap round.
  if (dwCount == 0 || vList[0] == '\0' || dwSize < 3) return dwCount;
  CopyEntries(vList, dwCount, pszBuffer, dwSize - 2);
  return dwCount;
}

bool UTF8Ini::WritePrivateProfileSectionW(LPCWSTR pszSection, LPCWSTR pszEntries, LPCWSTR pszFileName) {
  if (pszSection == nullptr || pszFileName == nullptr) return false;
  std::string strSection;
  if (!Utf8Strict(pszSection, strSection)) return false;
  std::string strEntries;
  if (pszEntries != nullptr) {
    // Steps from entry to entry over each NUL; an empty entry ends the list, so pszEntries must
    // end with two NULs.
    for (LPCWSTR psz = pszEntries; *psz != u'\0'; psz += std::char_traits<char16_t>::length(psz) + 1) {
      std::string strEntry;
      // Nothing has been written yet, so one entry that does not convert leaves the file as it
      // was.
      if (!Utf8Strict(psz, strEntry)) return false;
      strEntries += strEntry;  // with its NUL
    }
    // Closes the list: "a=1" and "b=2" give 4 + 4 + 1 = 9 bytes. An empty list is still a list,
    // distinct from the null passed below.
    strEntries.push_back('\0');
  }
  return ::WritePrivateProfileSectionA(strSection.c_str(), pszEntries != nullptr ? strEntries.c_str() : nullptr,
                                       Ansi(pszFileName).c_str()) == 1;
}

#undef ORDAN_FILE_CATEGORIES
