/*
 * Finds, reads, builds and writes version blocks. Reading goes through LoadBlock, which resolves
 * the path, checks the caller's rights on the file and takes resource #16/#1 from the ".rsrc" file
 * beside it; the size and data queries both end there, and a shared, locked map remembers files
 * that have no such neighbour. VerQueryValueW then walks the node tree inside the caller's copy of
 * the block. Building runs the other way: AppendNode encodes the tree from the leaves up, and the
 * result is written as a one-row base64 text file that ResourceTable can parse.
 */
#include "PlatformVersionInfo.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>

#include "Identity.h"
#include "LastError.h"
#include "PlatformFiles.h"
#include "PlatformInternal.h"
#include "PlatformRoot.h"
#include "PlatformSecurity.h"
#include "ResourceTable.h"

namespace {

// Rounds up to the next multiple of four: 30 gives 32, and 32 stays 32.
size_t Align4(size_t n) { return (n + 3) & ~static_cast<size_t>(3); }

void PutWord(std::vector<uint8_t>& out, size_t at, WORD w) {
  out[at] = static_cast<uint8_t>(w & 0xFF);
  out[at + 1] = static_cast<uint8_t>(w >> 8);
}

// Reads byte by byte, low byte first, so p needs no alignment and the result does not depend on
// the host's byte order.
WORD GetWord(const uint8_t* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

// Appends one node with its value and children (already encoded).
void AppendNode(std::vector<uint8_t>& out, const std::u16string& key, WORD type, const std::vector<uint8_t>& value,
                WORD valueLength, const std::vector<uint8_t>& children) {
  // The padding goes in before the node is started, so it counts towards neither this node's
  // length nor that of the sibling before. ReadNode's callers must round up again to reach the
  // next sibling.
  out.resize(Align4(out.size()));
  const size_t start = out.size();
  // Room for the three header words; they are filled in at the end, when the total length is
  // known.
  out.resize(start + 6);
  for (char16_t c : key + u'\0') {
    out.push_back(static_cast<uint8_t>(c & 0xFF));
    out.push_back(static_cast<uint8_t>(c >> 8));
  }
  // Offsets are aligned within `out`, not within the finished block. This holds up because each
  // finished vector of children is itself inserted at a multiple of four.
  out.resize(Align4(out.size()));
  out.insert(out.end(), value.begin(), value.end());
  if (!children.empty()) {
    out.resize(Align4(out.size()));
    out.insert(out.end(), children.begin(), children.end());
  }
  PutWord(out, start, static_cast<WORD>(out.size() - start));
  PutWord(out, start + 2, valueLength);
  PutWord(out, start + 4, type);
}

// The terminator is part of the value, which is why the length passed along with it is the text's
// size plus one.
std::vector<uint8_t> Utf16Bytes(const std::u16string& s) {
  std::vector<uint8_t> v;
  for (char16_t c : s + u'\0') {
    v.push_back(static_cast<uint8_t>(c & 0xFF));
    v.push_back(static_cast<uint8_t>(c >> 8));
  }
  return v;
}

std::vector<uint8_t> Dwords(std::initializer_list<DWORD> values) {
  std::vector<uint8_t> v;
  for (DWORD d : values)
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(d >> (8 * i)));
  return v;
}

// Folds ASCII letters only; any other character must match exactly. This lets "040904b0" find the
// table keyed "040904B0".
bool EqualNoCase(const char16_t* a, size_t n, const std::u16string& b) {
  if (n != b.size()) return false;
  for (size_t i = 0; i < n; ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x + 32);
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y + 32);
    if (x != y) return false;
  }
  return true;
}

// One node of a block: its bounds and where its key, value and children lie.
struct Node {
  const uint8_t* start;
  size_t length;
  // Without the terminator.
  size_t keyChars;
  const uint8_t* value;
  // Counted in bytes whatever the node's type; the header's own count is in characters for type 1.
  size_t valueBytes;
  // Equal to `end` when the node has no children, so a loop over them ends at once.
  const uint8_t* children;
  const uint8_t* end;
};

// Reads the node at p without going past limit; false when the header, the length or the key's
// terminator does not fit. A length below 6 is refused too, so a walk over siblings moves forward
// with each node read. The pointers in n lead into the buffer, which must outlive it.
bool ReadNode(const uint8_t* p, const uint8_t* limit, Node& n) {
  if (limit - p < 6) return false;
  n.start = p;
  n.length = GetWord(p);
  if (n.length < 6 || static_cast<size_t>(limit - p) < n.length) return false;
  n.end = p + n.length;
  const auto* key = p + 6;
  size_t chars = 0;
  while (key + 2 * chars + 1 < n.end && GetWord(key + 2 * chars) != 0) ++chars;
  if (key + 2 * chars + 1 >= n.end) return false;
  n.keyChars = chars;
  // For the key "Translation": 6 header bytes and 12 units of 2 bytes make 30, so the value starts
  // at 32.
  const size_t valueAt = Align4(6 + 2 * (chars + 1));
  const WORD valueLength = GetWord(p + 2);
  n.valueBytes = GetWord(p + 4) == 1 ? static_cast<size_t>(valueLength) * 2 : valueLength;
  // A node may end right after its key, before the padding. That is accepted only when it declares
  // no value; otherwise the value would run past the node.
  if (valueAt + n.valueBytes > n.length) {
    n.value = n.children = n.end;
    n.valueBytes = 0;
    return valueLength == 0;
  }
  n.value = p + valueAt;
  const size_t childAt = Align4(valueAt + n.valueBytes);
  n.children = childAt < n.length ? p + childAt : n.end;
  return true;
}

std::u16string KeyOf(const Node& n) {
  std::u16string s;
  for (size_t i = 0; i < n.keyChars; ++i) s += static_cast<char16_t>(GetWord(n.start + 6 + 2 * i));
  return s;
}

// With pLstat, also what the path names as it was resolved (st_mode 0 when
// no entry takes the name in any case).
std::string HostPathOfResource(LPCWSTR file, struct stat* pLstat = nullptr) {
  // Set before the early return, so that an empty name also reads as naming nothing.
  if (pLstat != nullptr) pLstat->st_mode = 0;
  if (!file || !*file) return {};
  std::u16string path(file);
  path += u".rsrc";
  return pLstat != nullptr ? plat::ResolveHostPath(path.c_str(), *pLstat) : plat::ResolveHostPath(path.c_str());
}

// Files found to have no file beside them (most programs have none), by the
// path as asked. Valid while the file resolves to the same host path, the
// account and the platform root are the same and its folder's times are
// those taken before the look-up, which had settled: an entry made, renamed
// or removed in the folder since moves them, and nothing else there could
// take the name.
struct NoSideFile {
  std::string strHost;
  std::u16string strAccount;
  uint64_t uRoot = 0;
  // The folder's stamp from before the look-up; a later stamp could hide an entry made in between.
  plat::FileStamp folder;
};
struct NoSideFiles {
  std::mutex lock;
  std::map<std::u16string, NoSideFile> byAsked;
};
NoSideFiles& KnownWithoutSideFile() {
  static NoSideFiles* p = new NoSideFiles();  // outlives every static user
  return *p;
}

// The version block of a file; false with the last error set.
bool LoadBlock(LPCWSTR file, std::vector<uint8_t>& block) {
  if (!file || !*file) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // What the path names as it was resolved: one resolve for the test of
  // its being there and the check of the read.
  struct stat named;
  const std::string host = plat::ResolveHostPath(file, named);
  // A path can resolve to a name that no entry has, so a non-empty host path alone does not show
  // that the file exists.
  if (host.empty() || named.st_mode == 0) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
  }
  // The block is the file's: read with the caller's rights on the file.
  if (!plat::PlatformSecurity::CheckFileOpen(host, GENERIC_READ, false)) return false;
  // So is the file beside it that holds it.
  std::vector<uint8_t> bytes;
  // The file's folder as it is before the look-up for the file beside.
  const size_t kiSlash = host.rfind('/');
  // A file directly under the root has its only slash at 0, where substr would give an empty
  // folder name.
  const std::string kstrFolder = kiSlash == 0 || kiSlash == std::string::npos ? "/" : host.substr(0, kiSlash);
  struct stat folder;
  const bool kfFolder = lstat(kstrFolder.c_str(), &folder) == 0 && S_ISDIR(folder.st_mode);
  const std::u16string kstrAsked(file);
  const std::u16string kstrAccount = plat::Identity::Current().Sid();
  const uint64_t kuRoot = plat::PlatformRoot::Generation();
  NoSideFiles& rKnown = KnownWithoutSideFile();
  bool fKnownWithout = false;
  if (kfFolder) {
    std::lock_guard<std::mutex> guard(rKnown.lock);
    const auto kit = rKnown.byAsked.find(kstrAsked);
    // Every condition must hold, since the same asked path can lead elsewhere after a change of
    // root, account or folder. On a match `bytes` stays empty and the call ends below as having no
    // version resource.
    fKnownWithout = kit != rKnown.byAsked.end() && kit->second.strHost == host &&
                    kit->second.strAccount == kstrAccount && kit->second.uRoot == kuRoot &&
                    kit->second.folder == plat::FileStamp(folder);
  }
  if (!fKnownWithout) {
    // A name the resolve found nothing under, in any case, no read would find.
    struct stat side;
    const std::string kstrSide = HostPathOfResource(file, &side);
    // An empty path means that the name did not resolve at all; that is treated as no data but not
    // remembered as a known absence.
    const bool kfNone = !kstrSide.empty() && side.st_mode == 0;
    // A neighbour that cannot be read counts as having no resource, so the caller gets
    // ERROR_RESOURCE_TYPE_NOT_FOUND for it.
    if (!kfNone && (kstrSide.empty() || !plat::internal::ReadCheckedDataFile(kstrSide, bytes))) bytes.clear();
    std::lock_guard<std::mutex> guard(rKnown.lock);
    // A folder changed only just now could change again without its times showing it, so the
    // absence is remembered only once both times have settled.
    if (kfNone && kfFolder && !plat::FileTimeTooRecent(folder.st_mtim) && !plat::FileTimeTooRecent(folder.st_ctim)) {
      // Bounds the map by dropping everything at 64 entries; the cost is only a repeated look-up.
      if (rKnown.byAsked.size() >= 64) rKnown.byAsked.clear();
      rKnown.byAsked[kstrAsked] = NoSideFile{host, kstrAccount, kuRoot, plat::FileStamp(folder)};
    } else {
      rKnown.byAsked.erase(kstrAsked);
    }
  }
  plat::ResourceTable table;
  const std::vector<uint8_t>* found = nullptr;
  if (!bytes.empty() && bytes.size() <= plat::ResourceTable::kMaxFileBytes && table.Parse(bytes.data(), bytes.size()))
    found = table.FindResource(u"#16", u"#1");
  if (!found || found->empty()) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return false;
  }
  // Copied because `found` points into the table, which goes away on return.
  block = *found;
  return true;
}

const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Three bytes become four digits, with '=' for the missing ones at the end: the single byte 0x4D
// gives 19 and 16, that is "TQ==".
std::string Base64(const std::vector<uint8_t>& v) {
  std::string s;
  for (size_t i = 0; i < v.size(); i += 3) {
    const uint32_t n = (v[i] << 16) | (i + 1 < v.size() ? v[i + 1] << 8 : 0) | (i + 2 < v.size() ? v[i + 2] : 0);
    s += kBase64[(n >> 18) & 63];
    s += kBase64[(n >> 12) & 63];
    s += i + 1 < v.size() ? kBase64[(n >> 6) & 63] : '=';
    s += i + 2 < v.size() ? kBase64[n & 63] : '=';
  }
  return s;
}

bool WriteResourceDataFile(const std::string& strDataFile, const std::vector<uint8_t>& vBlock) {
  std::ofstream out(strDataFile, std::ios::binary | std::ios::trunc);
  // The first line must equal the signature ResourceTable expects, and the row's type and name
  // must be those LoadBlock asks for.
  out << "ORDAN-RESOURCES\t1\nR\t#16\t#1\t" << Base64(vBlock) << "\n";
  // Closing flushes the stream, so a failed last write still shows in the state returned below.
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

DWORD GetFileVersionInfoSizeW(LPCWSTR lptstrFilename, LPDWORD lpdwHandle) {
  if (lpdwHandle) *lpdwHandle = 0;
  std::vector<uint8_t> block;
  if (!LoadBlock(lptstrFilename, block)) return 0;
  return static_cast<DWORD>(block.size());
}

BOOL GetFileVersionInfoW(LPCWSTR lptstrFilename, DWORD, DWORD dwLen, LPVOID lpData) {
  std::vector<uint8_t> block;
  if (!lpData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!LoadBlock(lptstrFilename, block)) return FALSE;
  // A short buffer still receives the first dwLen bytes before the call fails.
  std::memcpy(lpData, block.data(), std::min<size_t>(dwLen, block.size()));
  if (dwLen < block.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  return TRUE;
}

// Descends from the root one path part at a time. The result points into pBlock and is not a copy,
// so the block must outlive it.
BOOL VerQueryValueW(LPCVOID pBlock, LPCWSTR lpSubBlock, LPVOID* lplpBuffer, PUINT puLen) {
  if (!pBlock || !lpSubBlock || !lplpBuffer) return FALSE;
  const auto* base = static_cast<const uint8_t*>(pBlock);
  Node node;
  if (!ReadNode(base, base + GetWord(base), node)) return FALSE;
  const char16_t* p = lpSubBlock;
  // Runs of backslashes count as one and a trailing one is ignored; "\" alone leaves the root
  // selected, whose value is the fixed info.
  while (*p) {
    while (*p == u'\\') ++p;
    if (!*p) break;
    const char16_t* q = p;
    while (*q && *q != u'\\') ++q;
    const std::u16string part(p, q);
    p = q;
    bool found = false;
    for (const uint8_t* c = node.children; c + 6 <= node.end;) {
      Node child;
      if (!ReadNode(c, node.end, child)) break;
      if (EqualNoCase(reinterpret_cast<const char16_t*>(KeyOf(child).c_str()), child.keyChars, part)) {
        node = child;
        found = true;
        break;
      }
      // Siblings are aligned relative to the parent's start, so the block itself may lie at any
      // address.
      c = node.start + Align4(static_cast<size_t>(child.end - node.start));
    }
    if (!found) return FALSE;
  }
  // A node that exists but holds no value, such as "\StringFileInfo", fails like a missing one.
  if (node.valueBytes == 0) return FALSE;
  *lplpBuffer = const_cast<uint8_t*>(node.value);
  if (puLen) *puLen = static_cast<UINT>(GetWord(node.start + 4) == 1 ? node.valueBytes / 2 : node.valueBytes);
  return TRUE;
}

namespace plat {

std::vector<uint8_t> BuildVersionInfoBlock(ULONG64 ullFileVersion, WORD wLanguage, WORD wCodePage,
                                           const std::vector<std::pair<std::u16string, std::u16string>>& vStrings) {
  return BuildVersionInfoBlock(ullFileVersion, std::vector<VersionTranslation>{{wLanguage, wCodePage, vStrings}});
}

std::vector<uint8_t> BuildVersionInfoBlock(ULONG64 ullFileVersion, const std::vector<VersionTranslation>& vTranslations) {
  const DWORD ms = static_cast<DWORD>(ullFileVersion >> 32);
  const DWORD ls = static_cast<DWORD>(ullFileVersion & 0xFFFFFFFFu);
  // In the field order of VS_FIXEDFILEINFO, 13 values for its 52 bytes. The ms, ls pair appears
  // twice because the product version is given the file version.
  const std::vector<uint8_t> fixed = Dwords({VS_FFI_SIGNATURE, 0x00010000u, ms, ls, ms, ls, 0x3F, 0, 0x40004, 1, 0, 0, 0});

  std::vector<uint8_t> tables;
  std::vector<DWORD> vPairs;
  for (const VersionTranslation& t : vTranslations) {
    std::vector<uint8_t> strings;
    for (const auto& [name, text] : t.vStrings)
      AppendNode(strings, name, 1, Utf16Bytes(text), static_cast<WORD>(text.size() + 1), {});
    // Two words of four hex digits each, and the terminator.
    char table[9];
    std::snprintf(table, sizeof(table), "%04X%04X", t.wLanguage, t.wCodePage);
    AppendNode(tables, std::u16string(table, table + 8), 1, {}, 0, strings);
    // The language goes in the low word and so comes first in the bytes: 0x0409 with 0x04B0 gives
    // 0x04B00409, stored as 09 04 B0 04.
    vPairs.push_back(static_cast<DWORD>(t.wLanguage) | (static_cast<DWORD>(t.wCodePage) << 16));
  }
  std::vector<uint8_t> children;
  AppendNode(children, u"StringFileInfo", 1, {}, 0, tables);
  std::vector<uint8_t> var;
  std::vector<uint8_t> translation;
  for (DWORD dw : vPairs) {
    const std::vector<uint8_t> v = Dwords({dw});
    translation.insert(translation.end(), v.begin(), v.end());
  }
  AppendNode(var, u"Translation", 0, translation, static_cast<WORD>(translation.size()), {});
  AppendNode(children, u"VarFileInfo", 1, {}, 0, var);

  std::vector<uint8_t> block;
  AppendNode(block, u"VS_VERSION_INFO", 0, fixed, static_cast<WORD>(fixed.size()), children);
  return block;
}

// Shifts each part in from the right: "10.0.19045.1" gives 0x000A00004A650001. The output is
// written only on success.
bool ParseFileVersionText(const std::string& strText, ULONG64& rullVersion) {
  ULONG64 ull = 0;
  size_t at = 0;
  for (int i = 0; i < 4; ++i) {
    size_t end = strText.find('.', at);
    // The first three parts must be followed by a dot and the fourth must not, so "1.2.3" and
    // "1.2.3.4.5" both fail here.
    if ((i < 3) != (end != std::string::npos)) return false;
    if (end == std::string::npos) end = strText.size();
    const std::string part = strText.substr(at, end - at);
    // The digit test comes first because strtoul would accept signs and blanks; five digits still
    // allow 65536 to 99999, which the next test refuses.
    if (part.empty() || part.size() > 5 || part.find_first_not_of("0123456789") != std::string::npos) return false;
    const unsigned long ulPart = std::strtoul(part.c_str(), nullptr, 10);
    if (ulPart > 0xFFFF) return false;
    ull = (ull << 16) | ulPart;
    at = end + 1;
  }
  rullVersion = ull;
  return true;
}

bool WriteVersionResource(const char16_t* pszFilePath, const std::vector<uint8_t>& vBlock) {
  const std::string host = HostPathOfResource(pszFilePath);
  return !host.empty() && WriteResourceDataFile(host, vBlock);
}

bool WriteVersionResourceForHostFile(const std::string& strHostPath, const std::vector<uint8_t>& vBlock) {
  // Appends the suffix to the host path as given, with no resolving of the name.
  return !strHostPath.empty() && WriteResourceDataFile(strHostPath + ".rsrc", vBlock);
}

}  // namespace plat
