#include "PortMonitorBroker.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "LastError.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"
#include "PlatformSecurity.h"
#include "PlatformSystemInfo.h"
#include "PortMonitorBrokerClient.h"
#include "PortMonitorBrokerServer.h"
#include "Spooler.h"
#include "Registry.h"
#include "SpoolerMonitors.h"

namespace plat {

namespace {

constexpr DWORD kSignature = 0xD15EA5EDu;
constexpr DWORD kHeader = 48;
constexpr DWORD kAbsent = 0xFFFFFFFFu;
constexpr size_t kMaxKeyComponent = 255;
constexpr size_t kMaxValueName = 16383;
constexpr DWORD kMaxData = 1024 * 1024;
constexpr char16_t kLowRights[] = u"Software\\Ordan\\PrinterDriver\\V5.0\\LowRightsStorage";

struct Request {
  WORD hive = 0;
  uint64_t handle = 0;
  WORD function = 0;
  DWORD access = 0;
  std::u16string subKey, valueName, sid;
  bool hasSid = false;
  std::vector<BYTE> data;
};

DWORD Dword(const BYTE* p) { return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24; }
WORD Word(const BYTE* p) { return WORD(p[0] | p[1] << 8); }

bool EqualNoCase(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x -= 32;
    if (y >= u'a' && y <= u'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

bool ComponentsFit(const std::u16string& path) {
  size_t start = 0;
  while (true) {
    const size_t end = path.find(u'\\', start);
    const size_t length = (end == std::u16string::npos ? path.size() : end) - start;
    if (length > kMaxKeyComponent) return false;
    if (end == std::u16string::npos) return true;
    start = end + 1;
  }
}

// Reads the string body at an offset: inside the bodies, terminated there.
bool ReadString(const BYTE* p, DWORD cb, DWORD offset, size_t maxLength, std::u16string& text,
                std::vector<std::pair<uint64_t, uint64_t>>& ranges) {
  text.clear();
  if (offset == kAbsent) return true;
  const DWORD bodiesEnd = cb - 2;  // the closing zero word is nobody's body
  if (offset < kHeader || offset >= bodiesEnd) return false;
  for (uint64_t at = offset; at + 2 <= bodiesEnd; at += 2) {
    const WORD w = Word(p + at);
    if (w == 0) {
      if (text.empty() || text.size() > maxLength) return false;
      ranges.emplace_back(offset, at + 2);
      return true;
    }
    text.push_back(char16_t(w));
    if (text.size() > maxLength) return false;
  }
  return false;
}

DWORD Parse(const BYTE* p, DWORD cb, Request& r) {
  if (p == nullptr || cb < kHeader + 2 || Dword(p) != kSignature) return ERROR_INVALID_PARAMETER;
  if (Word(p + cb - 2) != 0) return ERROR_INVALID_PARAMETER;
  r.hive = Word(p + 4);
  r.handle = uint64_t(Dword(p + 8)) | uint64_t(Dword(p + 12)) << 32;
  r.function = Word(p + 16);
  r.access = Dword(p + 20);
  std::vector<std::pair<uint64_t, uint64_t>> ranges;
  if (!ReadString(p, cb, Dword(p + 24), kMaxKeyComponent * 64, r.subKey, ranges) || !ComponentsFit(r.subKey) ||
      !ReadString(p, cb, Dword(p + 28), kMaxValueName, r.valueName, ranges) ||
      !ReadString(p, cb, Dword(p + 32), kMaxKeyComponent, r.sid, ranges))
    return ERROR_INVALID_PARAMETER;
  r.hasSid = Dword(p + 32) != kAbsent;
  const DWORD dataLength = Dword(p + 36);
  const DWORD dataOffset = Dword(p + 40);
  if (dataOffset == kAbsent) {
    if (dataLength != 0) return ERROR_INVALID_PARAMETER;
  } else {
    if (dataLength == 0 || dataLength > kMaxData || dataOffset < kHeader ||
        uint64_t(dataOffset) + dataLength > uint64_t(cb) - 2)
      return ERROR_INVALID_PARAMETER;
    r.data.assign(p + dataOffset, p + dataOffset + dataLength);
    ranges.emplace_back(dataOffset, uint64_t(dataOffset) + dataLength);
  }
  std::sort(ranges.begin(), ranges.end());
  for (size_t i = 1; i < ranges.size(); ++i)
    if (ranges[i].first < ranges[i - 1].second) return ERROR_INVALID_PARAMETER;
  return ERROR_SUCCESS;
}

// ---- Callers and their keys ----------------------------------------------

struct HeldKey {
  HKEY key;
  bool writable;
};

std::mutex g_lock;
std::map<std::u16string, std::map<uint64_t, HeldKey>>* g_keys = new std::map<std::u16string, std::map<uint64_t, HeldKey>>;

uint64_t NewId() {
  static std::random_device* device = new std::random_device;
  uint64_t id = 0;
  while (id == 0 || id == ~uint64_t(0)) id = (uint64_t((*device)()) << 32) | (*device)();
  return id;
}

bool IsSpoolerAccount(const Identity& caller) { return caller.IsLocalSystem(); }
bool IsPrivileged(const Identity& caller) { return caller.IsLocalSystem() || caller.IsAdministrator(); }

bool IsCallersKeyName(const Identity& caller, const std::u16string& name) {
  if (IsSpoolerAccount(caller)) return name == u".DEFAULT" || name == u"S-1-5-XX" || EqualNoCase(name, caller.Sid());
  return EqualNoCase(name, caller.Sid());
}

bool IsWrite(WORD function) {
  return function == 1 || (function >= 14 && function <= 23) || (function >= 28 && function <= 30);
}

struct Place {
  HKEY root = nullptr;
  std::u16string path;
  bool writable = false;
};

// Every user may read the default user's low-rights data, as users may read
// the default profile: it is what their own area is seeded from.
bool IsReadableSeed(const Request& r) { return r.hive == 2 && r.hasSid && r.sid == u".DEFAULT"; }

// The hive's root and base path for this caller, or the refusal. A copy's
// source (fReadOnlySource) may also name the default user's seed.
DWORD Resolve(const Request& r, const Identity& caller, Place& place, bool fReadOnlySource = false) {
  if (r.hasSid && !IsCallersKeyName(caller, r.sid) && !(fReadOnlySource && IsReadableSeed(r)))
    return ERROR_ACCESS_DENIED;
  const bool needsSid = r.hive == 2 || (r.hive >= 6 && r.hive <= 9);
  if (needsSid && !r.hasSid) return ERROR_INVALID_PARAMETER;
  static const char16_t* const kBases[] = {nullptr,
                                           kLowRights,
                                           kLowRights,
                                           u"Software\\Ordan",
                                           u"Software\\Ordan\\PrinterDriver",
                                           u"Software\\Ordan\\PrinterDriver\\V5.0",
                                           u"Software\\Ordan",
                                           u"Software\\Ordan\\PrinterDriver",
                                           u"Software\\Ordan\\PrinterDriver\\V5.0",
                                           u""};
  if (r.hive < 1 || r.hive > 9) return ERROR_INVALID_PARAMETER;
  place.writable = true;
  if (r.hive <= 5) {
    place.root = HKEY_LOCAL_MACHINE;
    place.path = kBases[r.hive];
    if (r.hive == 2) place.path += u"\\" + r.sid;
    if (r.hive == 1 && !IsSpoolerAccount(caller)) {
      // Only the caller's own part of the machine-wide low-rights data.
      const std::u16string& own = caller.Sid();
      const std::u16string head = r.subKey.substr(0, own.size());
      if (!EqualNoCase(head, own) || (r.subKey.size() > own.size() && r.subKey[own.size()] != u'\\'))
        return ERROR_ACCESS_DENIED;
    }
    if (r.hive >= 3) place.writable = IsPrivileged(caller);
  } else {
    place.root = HKEY_USERS;
    place.path = r.sid;
    if (kBases[r.hive][0] != 0) place.path += std::u16string(u"\\") + kBases[r.hive];
  }
  if (IsWrite(r.function) && !place.writable) return ERROR_ACCESS_DENIED;
  return ERROR_SUCCESS;
}

DWORD Reply(const std::vector<BYTE>& bytes, BYTE* out, DWORD cbOut, DWORD* needed) {
  *needed = DWORD(bytes.size());
  if (bytes.size() > cbOut) return ERROR_MORE_DATA;
  std::copy(bytes.begin(), bytes.end(), out);
  return ERROR_SUCCESS;
}

std::vector<BYTE> Le(uint64_t v, size_t n) {
  std::vector<BYTE> b(n);
  for (size_t i = 0; i < n; ++i) b[i] = BYTE(v >> (8 * i));
  return b;
}

// Closes a key when it goes out of scope, unless it is a held one.
struct KeyScope {
  HKEY key = nullptr;
  bool owned = false;
  ~KeyScope() {
    if (owned && key != nullptr) RegCloseKey(key);
  }
};

// The subkey or value names of a key, each with its terminator, then an empty name.
std::vector<BYTE> Names(HKEY key, bool subKeys) {
  std::vector<BYTE> bytes;
  for (DWORD i = 0;; ++i) {
    WCHAR name[kMaxValueName + 1];
    DWORD cch = kMaxValueName + 1;
    const LSTATUS status = subKeys ? RegEnumKeyExW(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr)
                                   : RegEnumValueW(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr);
    if (status != ERROR_SUCCESS) break;
    for (DWORD c = 0; c <= cch; ++c) bytes.push_back(BYTE(name[c])), bytes.push_back(BYTE(name[c] >> 8));
  }
  bytes.push_back(0), bytes.push_back(0);
  return bytes;
}

// A key's tree as read before a copy writes anything: its values and its
// subkeys' trees.
struct KeyTree {
  struct Value {
    std::u16string name;
    DWORD type = 0;
    std::vector<BYTE> bytes;
  };
  struct SubKey;
  std::vector<Value> values;
  std::vector<SubKey> subKeys;
};

struct KeyTree::SubKey {
  std::u16string name;
  KeyTree tree;
};

// The most keys and value bytes one copy takes: a request that would take
// more is refused whole.
constexpr size_t kMaxCopyKeys = 2048;
constexpr size_t kcbMaxCopyValues = 16u << 20;
constexpr DWORD kErrorNotEnoughQuota = 1816;

// Reads the tree below `from`; rKeys and rcbValues count what was read so far.
LSTATUS ReadTree(HKEY from, KeyTree& rTree, int depth, size_t& rKeys, size_t& rcbValues) {
  if (depth > 64) return ERROR_INVALID_PARAMETER;
  if (++rKeys > kMaxCopyKeys) return LSTATUS(kErrorNotEnoughQuota);
  for (DWORD i = 0;; ++i) {
    WCHAR name[kMaxValueName + 1];
    DWORD cch = kMaxValueName + 1, type = 0, cb = 0;
    LSTATUS status = RegEnumValueW(from, i, name, &cch, nullptr, &type, nullptr, &cb);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status != ERROR_SUCCESS) return status;
    rcbValues += cb + 2 * cch;
    if (rcbValues > kcbMaxCopyValues) return LSTATUS(kErrorNotEnoughQuota);
    KeyTree::Value value{std::u16string(name, cch), type, std::vector<BYTE>(cb)};
    status = RegQueryValueExW(from, cch ? name : nullptr, nullptr, &value.type, value.bytes.data(), &cb);
    if (status != ERROR_SUCCESS) return status;
    value.bytes.resize(cb);
    rTree.values.push_back(std::move(value));
  }
  for (DWORD i = 0;; ++i) {
    WCHAR name[kMaxKeyComponent + 1];
    DWORD cch = kMaxKeyComponent + 1;
    LSTATUS status = RegEnumKeyExW(from, i, name, &cch, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status != ERROR_SUCCESS) return status;
    KeyScope child;
    status = RegOpenKeyExW(from, name, 0, KEY_READ, &child.key);
    if (status != ERROR_SUCCESS) return status;
    child.owned = true;
    rTree.subKeys.push_back({std::u16string(name, cch), KeyTree()});
    status = ReadTree(child.key, rTree.subKeys.back().tree, depth + 1, rKeys, rcbValues);
    if (status != ERROR_SUCCESS) return status;
  }
  return ERROR_SUCCESS;
}

// What a copy changed, to put back when it fails part-way: the keys it made
// (each below `to`, in the order made) and each value it set with what the
// value was before.
struct CopyJournal {
  struct SetValue {
    std::u16string key, name;
    bool existed = false;
    DWORD type = 0;
    std::vector<BYTE> bytes;
  };
  std::vector<std::u16string> madeKeys;
  std::vector<SetValue> setValues;
};

// Writes the tree into `to` (the key at `path` below the copy's target).
LSTATUS WriteTree(HKEY to, const std::u16string& path, const KeyTree& tree, CopyJournal& rJournal) {
  for (const KeyTree::Value& value : tree.values) {
    const LPCWSTR name = value.name.empty() ? nullptr : value.name.c_str();
    CopyJournal::SetValue before;
    before.key = path;
    before.name = value.name;
    DWORD cb = 0;
    if (RegQueryValueExW(to, name, nullptr, &before.type, nullptr, &cb) == ERROR_SUCCESS) {
      before.bytes.resize(cb);
      before.existed = RegQueryValueExW(to, name, nullptr, &before.type, before.bytes.data(), &cb) == ERROR_SUCCESS;
      before.bytes.resize(cb);
    }
    // A value that is there as the copy would write it is left alone: a
    // user's first-use copy is asked again by each of its jobs, and a copy
    // that changes nothing then takes no write lock for the others to queue on.
    if (before.existed && before.type == value.type && before.bytes == value.bytes) continue;
    const LSTATUS status = RegSetValueExW(to, name, 0, value.type, value.bytes.data(), DWORD(value.bytes.size()));
    if (status != ERROR_SUCCESS) return status;
    rJournal.setValues.push_back(std::move(before));
  }
  for (const KeyTree::SubKey& subKey : tree.subKeys) {
    const std::u16string& name = subKey.name;
    KeyScope copy;
    DWORD disposition = REG_OPENED_EXISTING_KEY;
    // A key that is there is opened, not made again (which writes).
    LSTATUS status = RegOpenKeyExW(to, name.c_str(), 0, KEY_READ | KEY_WRITE, &copy.key);
    if (status == ERROR_FILE_NOT_FOUND)
      status = RegCreateKeyExW(to, name.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &copy.key, &disposition);
    if (status != ERROR_SUCCESS) return status;
    copy.owned = true;
    const std::u16string below = path.empty() ? name : path + u"\\" + name;
    if (disposition == REG_CREATED_NEW_KEY) rJournal.madeKeys.push_back(below);
    status = WriteTree(copy.key, below, subKey.tree, rJournal);
    if (status != ERROR_SUCCESS) return status;
  }
  return ERROR_SUCCESS;
}

// Puts back what the journal holds, last change first.
void Undo(HKEY to, const CopyJournal& journal) {
  for (auto it = journal.setValues.rbegin(); it != journal.setValues.rend(); ++it) {
    KeyScope key;
    if (RegOpenKeyExW(to, it->key.empty() ? nullptr : it->key.c_str(), 0, KEY_READ | KEY_WRITE, &key.key) !=
        ERROR_SUCCESS)
      continue;
    key.owned = true;
    const LPCWSTR name = it->name.empty() ? nullptr : it->name.c_str();
    if (it->existed)
      RegSetValueExW(key.key, name, 0, it->type, it->bytes.data(), DWORD(it->bytes.size()));
    else
      RegDeleteValueW(key.key, name);
  }
  for (auto it = journal.madeKeys.rbegin(); it != journal.madeKeys.rend(); ++it) RegDeleteTreeW(to, it->c_str());
}

// Whether the key `inner` lies below `outer` (not the key itself).
bool KeyBelow(HKEY inner, HKEY outer) {
  std::u16string innerName, outerName;
  if (!KeySecurityObjectName(inner, innerName) || !KeySecurityObjectName(outer, outerName)) return false;
  return innerName.size() > outerName.size() + 1 && innerName[outerName.size()] == u'\\' &&
         EqualNoCase(innerName.substr(0, outerName.size()), outerName);
}

// Copies the values and subkeys of one key into another: the whole source
// is read first (at most kMaxCopyKeys keys), then written; a write that
// fails puts back what the copy changed. A copy into the source's own
// subtree would meet itself: it is refused.
LSTATUS CopyTree(HKEY from, HKEY to) {
  if (KeyBelow(to, from)) return ERROR_INVALID_PARAMETER;
  KeyTree tree;
  size_t keys = 0, cbValues = 0;
  LSTATUS status = ReadTree(from, tree, 0, keys, cbValues);
  if (status != ERROR_SUCCESS) return status;
  CopyJournal journal;
  status = WriteTree(to, std::u16string(), tree, journal);
  if (status != ERROR_SUCCESS) Undo(to, journal);
  return status;
}

// RegQueryMultipleValuesW for a VALENT block (signature DEADB0DE, count,
// array size and offset, names after the array). The reply: 8 bytes, the
// reply's base address, a rebased flag (0), 7 bytes, the value data, then
// the block with each entry's length, data address and type. The count is
// the data's size on success, and on 234 what the caller must add to the
// block's size.
// The names of a VALENT block, in entry order; 87 for a block that does not
// hold its own entries and names.
DWORD ParseMultipleValues(const std::vector<BYTE>& b, std::vector<std::u16string>& names) {
  names.clear();
  if (b.size() < 24 || Dword(&b[0]) != 0xDEADB0DEu) return ERROR_INVALID_PARAMETER;
  const uint64_t n = Dword(&b[8]), array = Dword(&b[16]);
  if (n == 0 || Dword(&b[12]) != 32 * n || array < 24 || array + 32 * n > b.size()) return ERROR_INVALID_PARAMETER;
  const auto nameOffset = [&](uint64_t i) {
    const BYTE* entry = &b[array + 32 * i];
    return uint64_t(Dword(entry)) | uint64_t(Dword(entry + 4)) << 32;
  };
  for (uint64_t i = 0; i < n; ++i) {
    const uint64_t nameAt = nameOffset(i);
    std::u16string name;
    if (nameAt < array + 32 * n || nameAt > b.size()) return ERROR_INVALID_PARAMETER;
    // An empty name takes no bytes: it shares its offset with the next name,
    // or lies at the block's end.
    bool terminated = nameAt == b.size() || (i + 1 < n && nameOffset(i + 1) == nameAt);
    for (uint64_t at = nameAt; !terminated && at + 2 <= b.size(); at += 2) {
      const WORD w = Word(&b[at]);
      if (w == 0) terminated = true;
      else if (name.size() < kMaxValueName) name.push_back(char16_t(w));
      else return ERROR_INVALID_PARAMETER;
    }
    if (!terminated) return ERROR_INVALID_PARAMETER;
    names.push_back(std::move(name));
  }
  return ERROR_SUCCESS;
}

DWORD MultipleValues(const Request& r, HKEY key, BYTE* out, DWORD cbOut, DWORD* needed) {
  const std::vector<BYTE>& b = r.data;
  std::vector<std::u16string> names;
  if (const DWORD status = ParseMultipleValues(b, names)) return status;
  const uint64_t n = names.size(), array = Dword(&b[16]);
  std::vector<BYTE> data;
  std::vector<std::pair<DWORD, DWORD>> found;  // offset in data, type
  std::vector<BYTE> block(b.begin(), b.begin() + array + 32 * n);
  for (uint64_t i = 0; i < n; ++i) {
    const std::u16string& name = names[i];
    DWORD type = 0, cb = 0;
    const LPCWSTR valueName = name.empty() ? nullptr : name.c_str();
    LSTATUS status = RegQueryValueExW(key, valueName, nullptr, &type, nullptr, &cb);
    if (status != ERROR_SUCCESS) return DWORD(status);
    const size_t at = data.size();
    data.resize(at + cb);
    status = RegQueryValueExW(key, valueName, nullptr, &type, data.data() + at, &cb);
    if (status != ERROR_SUCCESS) return DWORD(status);
    if (data.size() > kMaxData) return ERROR_INVALID_PARAMETER;
    found.emplace_back(DWORD(at), type);
    BYTE* mine = &block[array + 32 * i];
    for (int k = 0; k < 4; ++k) mine[8 + k] = BYTE(cb >> (8 * k)), mine[24 + k] = BYTE(type >> (8 * k));
  }
  const uint64_t total = 24 + data.size() + block.size();
  if (total > cbOut) {
    *needed = DWORD(total > b.size() ? total - b.size() : 0);
    return ERROR_MORE_DATA;
  }
  const uint64_t base = reinterpret_cast<uintptr_t>(out);
  for (uint64_t i = 0; i < n; ++i) {
    const uint64_t address = base + 24 + found[i].first;
    for (int k = 0; k < 8; ++k) block[array + 32 * i + 16 + k] = BYTE(address >> (8 * k));
  }
  std::vector<BYTE> reply(24, 0);
  for (int k = 0; k < 8; ++k) reply[8 + k] = BYTE(base >> (8 * k));
  reply.insert(reply.end(), data.begin(), data.end());
  reply.insert(reply.end(), block.begin(), block.end());
  std::copy(reply.begin(), reply.end(), out);
  *needed = DWORD(data.size());
  return ERROR_SUCCESS;
}

DWORD ParseMultipleValues(const std::vector<BYTE>& b, std::vector<std::u16string>& names);

// What a request carries besides its strings, checked before any key is
// opened or created: a refusal changes nothing.
DWORD CheckData(const Request& r, const Identity& caller) {
  const auto terminatedText = [&r](size_t maxUnits) {
    return r.data.size() >= 4 && r.data.size() % 2 == 0 && r.data.size() <= 2 * (maxUnits + 1) &&
           Word(&r.data[r.data.size() - 2]) == 0;
  };
  switch (r.function) {
    case 14:
    case 15:
    case 16:
      return r.data.size() == (r.function == 14 ? 1u : r.function == 15 ? 4u : 8u) ? ERROR_SUCCESS
                                                                                   : ERROR_INVALID_PARAMETER;
    case 17:
      return r.data.size() >= 2 && r.data.size() % 2 == 0 && Word(&r.data[r.data.size() - 2]) == 0
                 ? ERROR_SUCCESS
                 : ERROR_INVALID_PARAMETER;
    case 20: {
      if (!terminatedText(kMaxValueName)) return ERROR_INVALID_PARAMETER;
      for (size_t i = 0; i + 2 < r.data.size(); i += 2)
        if (Word(&r.data[i]) == 0) return ERROR_INVALID_PARAMETER;
      return ERROR_SUCCESS;
    }
    case 23: {
      Request source;
      if (Parse(r.data.data(), DWORD(r.data.size()), source) != ERROR_SUCCESS || source.function != 0 ||
          source.hive == 0)
        return ERROR_INVALID_PARAMETER;
      Place from;
      return Resolve(source, caller, from, true);
    }
    case 27: {
      std::vector<std::u16string> names;
      return ParseMultipleValues(r.data, names);
    }
    case 29:
    case 30: {
      const size_t n = r.function == 29 ? 4 : 8;
      if (r.data.size() != n) return ERROR_INVALID_PARAMETER;
      for (BYTE b : r.data)
        if (b != 0) return ERROR_SUCCESS;
      return ERROR_INVALID_PARAMETER;  // modulo 0
    }
    default:
      return ERROR_SUCCESS;
  }
}

DWORD Perform(const Request& r, const Identity& caller, const std::u16string& channel, BYTE* out, DWORD cbOut,
              DWORD* needed) {
  if (const DWORD refusal = CheckData(r, caller)) return refusal;
  // The key the request starts from: a held handle or the hive's base.
  KeyScope base;
  bool writable = false;
  // A caller is an identity on one channel: its keys are its own there.
  const std::u16string owner = channel + u"|" + caller.Sid();
  if (r.hive == 0) {
    if (r.hasSid && !IsCallersKeyName(caller, r.sid)) return ERROR_ACCESS_DENIED;
    std::lock_guard<std::mutex> guard(g_lock);
    auto& mine = (*g_keys)[owner];
    auto it = mine.find(r.handle);
    if (it == mine.end()) {
      for (const auto& other : *g_keys)
        if (other.first != owner && other.second.count(r.handle) != 0) return ERROR_ACCESS_DENIED;
      return ERROR_INVALID_PARAMETER;
    }
    base.key = it->second.key;
    writable = it->second.writable;
    if (r.function == 3) {
      RegCloseKey(it->second.key);
      mine.erase(it);
      return ERROR_SUCCESS;
    }
    if (IsWrite(r.function) && !writable) return ERROR_ACCESS_DENIED;
  } else {
    Place place;
    if (const DWORD refusal = Resolve(r, caller, place)) return refusal;
    writable = place.writable;
    // A user's own hive is opened as that user (it is loaded for its owner);
    // the machine's keys with the spooler's rights.
    std::optional<Identity::ThreadScope> asCaller;
    if (place.root == HKEY_USERS && !IsSpoolerAccount(caller)) asCaller.emplace(caller);
    const LSTATUS status =
        IsWrite(r.function) || r.function == 2
            ? RegCreateKeyExW(place.root, place.path.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                              &base.key, nullptr)
            : RegOpenKeyExW(place.root, place.path.c_str(), 0, KEY_READ, &base.key);
    if (status != ERROR_SUCCESS) return DWORD(status);
    base.owned = true;
  }

  // The create, open, delete and access-test codes name the subkey themselves.
  const bool onSubKey = !r.subKey.empty() && r.function != 1 && r.function != 2 && r.function != 21 &&
                        r.function != 22 && r.function != 25;
  KeyScope target;
  target.key = base.key;
  bool targetMade = false;
  if (onSubKey) {
    DWORD disposition = 0;
    const LSTATUS status = IsWrite(r.function)
                               ? RegCreateKeyExW(base.key, r.subKey.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE,
                                                 nullptr, &target.key, &disposition)
                               : RegOpenKeyExW(base.key, r.subKey.c_str(), 0, KEY_READ, &target.key);
    if (status != ERROR_SUCCESS) return DWORD(status);
    target.owned = true;
    targetMade = disposition == REG_CREATED_NEW_KEY;
  }
  const LPCWSTR value = r.valueName.empty() ? nullptr : r.valueName.c_str();
  const auto readValue = [&](std::vector<BYTE>& bytes) -> DWORD {
    DWORD cb = 0;
    LSTATUS status = RegQueryValueExW(target.key, value, nullptr, nullptr, nullptr, &cb);
    if (status != ERROR_SUCCESS) return DWORD(status);
    bytes.resize(cb);
    status = RegQueryValueExW(target.key, value, nullptr, nullptr, bytes.data(), &cb);
    bytes.resize(cb);
    return DWORD(status);
  };
  const auto readFixed = [&](size_t n) -> DWORD {
    std::vector<BYTE> bytes;
    if (const DWORD status = readValue(bytes)) return status;
    if (bytes.size() != n) return ERROR_INVALID_DATA;
    return Reply(bytes, out, cbOut, needed);
  };
  const auto write = [&](DWORD type, size_t n) -> DWORD {
    if (n != 0 && r.data.size() != n) return ERROR_INVALID_PARAMETER;
    return DWORD(RegSetValueExW(target.key, value, 0, type, r.data.data(), DWORD(r.data.size())));
  };
  switch (r.function) {
    case 1:
    case 2: {
      HKEY opened = nullptr;
      const REGSAM sam = writable ? KEY_READ | KEY_WRITE : KEY_READ;
      const LSTATUS status =
          r.function == 1 ? RegCreateKeyExW(base.key, r.subKey.c_str(), 0, nullptr, 0, sam, nullptr, &opened, nullptr)
                          : RegOpenKeyExW(base.key, r.subKey.c_str(), 0, sam, &opened);
      if (status != ERROR_SUCCESS) return DWORD(status);
      std::lock_guard<std::mutex> guard(g_lock);
      const uint64_t id = NewId();
      (*g_keys)[owner][id] = HeldKey{opened, writable};
      return Reply(Le(id, 8), out, cbOut, needed);
    }
    case 4:
      return readFixed(1);
    case 5:
      return readFixed(4);
    case 6:
      return readFixed(8);
    case 7:
    case 8: {
      std::vector<BYTE> bytes;
      if (const DWORD status = readValue(bytes)) return status;
      return Reply(bytes, out, cbOut, needed);
    }
    case 11:
    case 13: {
      DWORD subKeys = 0, values = 0;
      const LSTATUS status = RegQueryInfoKeyW(target.key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr,
                                              &values, nullptr, nullptr, nullptr, nullptr);
      if (status != ERROR_SUCCESS) return DWORD(status);
      return Reply(Le(r.function == 11 ? subKeys : values, 4), out, cbOut, needed);
    }
    case 14:
      return write(REG_BINARY, 1);
    case 15:
      return write(REG_DWORD, 4);
    case 16:
      return write(REG_QWORD, 8);
    case 17:
      if (r.data.size() % 2 != 0 || r.data.size() < 2 || r.data[r.data.size() - 1] != 0 ||
          r.data[r.data.size() - 2] != 0)
        return ERROR_INVALID_PARAMETER;
      return write(REG_SZ, 0);
    case 18:
      return write(REG_BINARY, 0);
    case 19: {
      const LSTATUS status = RegDeleteValueW(target.key, value);
      if (status != ERROR_SUCCESS) return DWORD(status);
      return Reply({1}, out, cbOut, needed);
    }
    case 21: {
      if (r.subKey.empty()) return ERROR_INVALID_PARAMETER;
      const LSTATUS status = RegDeleteKeyW(base.key, r.subKey.c_str());
      if (status != ERROR_SUCCESS) return DWORD(status);
      return Reply({1}, out, cbOut, needed);
    }
    case 24: {
      const LSTATUS status = RegQueryValueExW(target.key, value, nullptr, nullptr, nullptr, nullptr);
      if (status != ERROR_SUCCESS) return DWORD(status);
      return Reply({1}, out, cbOut, needed);
    }
    case 10:
    case 26:
      return Reply(Names(target.key, r.function == 10), out, cbOut, needed);
    case 20: {
      // The new name is the data block, with its terminator (checked).
      std::u16string newName;
      for (size_t i = 0; i + 2 < r.data.size(); i += 2) newName.push_back(char16_t(Word(&r.data[i])));
      DWORD type = 0, cb = 0;
      LSTATUS status = RegQueryValueExW(target.key, value, nullptr, &type, nullptr, &cb);
      if (status != ERROR_SUCCESS) return DWORD(status);
      std::vector<BYTE> bytes(cb);
      status = RegQueryValueExW(target.key, value, nullptr, &type, bytes.data(), &cb);
      if (status == ERROR_SUCCESS) status = RegSetValueExW(target.key, newName.c_str(), 0, type, bytes.data(), cb);
      if (status == ERROR_SUCCESS && !EqualNoCase(newName, r.valueName)) status = RegDeleteValueW(target.key, value);
      if (status != ERROR_SUCCESS) return DWORD(status);
      return Reply({1}, out, cbOut, needed);
    }
    case 22: {
      if (r.subKey.empty()) return ERROR_INVALID_PARAMETER;
      const LSTATUS status = RegDeleteTreeW(base.key, r.subKey.c_str());
      if (status != ERROR_SUCCESS) return DWORD(status);
      return Reply({1}, out, cbOut, needed);
    }
    case 23: {
      // The source is a record of its own, checked as one.
      Request source;
      Parse(r.data.data(), DWORD(r.data.size()), source);
      Place from;
      if (const DWORD refusal = Resolve(source, caller, from, true)) return refusal;
      std::optional<Identity::ThreadScope> asCaller;
      if (from.root == HKEY_USERS && !IsSpoolerAccount(caller)) asCaller.emplace(caller);
      std::u16string path = from.path;
      if (!source.subKey.empty()) path += (path.empty() ? u"" : u"\\") + source.subKey;
      KeyScope sourceKey;
      LSTATUS status = RegOpenKeyExW(from.root, path.c_str(), 0, KEY_READ, &sourceKey.key);
      if (status != ERROR_SUCCESS) return DWORD(status);
      sourceKey.owned = true;
      asCaller.reset();
      status = CopyTree(sourceKey.key, target.key);
      if (status != ERROR_SUCCESS) {
        // A target the request made goes with the copy that failed.
        if (targetMade) {
          RegCloseKey(target.key);
          target.owned = false;
          RegDeleteTreeW(base.key, r.subKey.c_str());
        }
        return DWORD(status);
      }
      return Reply({1}, out, cbOut, needed);
    }
    case 25: {
      const std::u16string& name = r.subKey.empty() ? r.valueName : r.subKey;
      const bool wantsWrite = (r.access & (KEY_WRITE & ~READ_CONTROL)) != 0;
      if (wantsWrite && !writable) return ERROR_ACCESS_DENIED;
      KeyScope probe;
      const LSTATUS status =
          RegOpenKeyExW(base.key, name.empty() ? nullptr : name.c_str(), 0, wantsWrite ? KEY_READ | KEY_WRITE : KEY_READ,
                        &probe.key);
      if (status != ERROR_SUCCESS) return DWORD(status);
      probe.owned = true;
      return Reply({1}, out, cbOut, needed);
    }
    case 27:
      return MultipleValues(r, target.key, out, cbOut, needed);
    case 28: {
      std::vector<BYTE> bytes;
      if (const DWORD status = readValue(bytes)) return status;
      if (bytes.size() != 1) return ERROR_INVALID_DATA;
      if (cbOut < 1) return Reply(bytes, out, cbOut, needed);
      RegDeleteValueW(target.key, value);
      return Reply(bytes, out, cbOut, needed);
    }
    case 29:
    case 30: {
      // The value before the call is the answer; a missing value counts from 0.
      const size_t n = r.function == 29 ? 4 : 8;
      int64_t modulus = 0, current = 0;
      for (size_t i = 0; i < n; ++i) modulus |= int64_t(r.data[i]) << (8 * i);
      if (n == 4) modulus = int32_t(modulus);
      std::vector<BYTE> bytes;
      const DWORD status = readValue(bytes);
      if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return status;
      if (status == ERROR_SUCCESS) {
        if (bytes.size() != n) return ERROR_INVALID_DATA;
        for (size_t i = 0; i < n; ++i) current |= int64_t(bytes[i]) << (8 * i);
        if (n == 4) current = int32_t(current);
      }
      if (cbOut < n) return Reply(Le(uint64_t(current), n), out, cbOut, needed);
      int64_t next = 0;
      if (n == 4) next = int32_t((current + 1) % modulus);
      else if (modulus != -1) next = int64_t(uint64_t(current) + 1) % modulus;
      const std::vector<BYTE> stored = Le(uint64_t(next), n);
      const LSTATUS written = RegSetValueExW(target.key, value, 0, n == 4 ? REG_DWORD : REG_QWORD, stored.data(), DWORD(n));
      if (written != ERROR_SUCCESS) return DWORD(written);
      return Reply(Le(uint64_t(current), n), out, cbOut, needed);
    }
    default:
      return ERROR_INVALID_FUNCTION;
  }
}

// A path of the upgrade record: a terminated UTF-16 text inside the record.
bool UpgradePath(const BYTE* p, DWORD cb, DWORD offset, std::u16string& path) {
  path.clear();
  if (offset < 12 || offset >= cb || offset % 2 != 0) return false;
  for (uint64_t at = offset; at + 2 <= cb; at += 2) {
    const WORD w = Word(p + at);
    if (w == 0) return !path.empty();
    if (path.size() >= MAX_PATH) return false;
    path.push_back(char16_t(w));
  }
  return false;
}

std::u16string SystemLibrary() {
  WCHAR system[MAX_PATH] = {};
  const UINT cch = GetSystemDirectoryW(system, MAX_PATH);
  return cch == 0 || cch >= MAX_PATH ? std::u16string() : std::u16string(system, cch) + u"\\portkeep.dll";
}

std::u16string DriverLibrary() {
  WCHAR folder[MAX_PATH] = {};
  DWORD cbNeeded = 0;
  if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(folder), sizeof(folder) - 2,
                                  &cbNeeded))
    return std::u16string();
  return std::u16string(folder) + u"\\3\\portkeep.dll";
}

// Whether an account that is no administrator may change the file or put
// another in its place: its library would run as the local system account.
// A file that no descriptor reaches counts as open to anyone.
bool PlainUserMayChange(const std::string& host) {
  const Identity plain = Identity::Account(u"plain user", false);
  constexpr DWORD kChangesFile = 0x2 | 0x4 | 0x10000 | 0x40000 | 0x80000;  // data, delete, access list, owner
  constexpr DWORD kChangesEntries = 0x2 | 0x40;                            // add file, delete child
  DWORD granted = 0, folder = 0;
  bool described = false, folderDescribed = false;
  PlatformSecurity::CheckAccess(PlatformSecurity::ResolvedFileObjectName(host), false, plain, 0, &granted,
                                &described);
  const size_t cut = host.find_last_of('/');
  const std::string parent = cut == std::string::npos ? host : host.substr(0, cut);
  PlatformSecurity::CheckAccess(PlatformSecurity::ResolvedFileObjectName(parent), true, plain, 0, &folder,
                                &folderDescribed);
  return !described || !folderDescribed || (granted & kChangesFile) != 0 || (folder & kChangesEntries) != 0;
}

// Writes the bytes of `fd` over `destination`, through a part beside it:
// a copy that fails leaves the old library whole.
DWORD ReplaceFrom(int fd, const std::u16string& destination) {
  const std::u16string part = destination + u".upgrade";
  HANDLE out = CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return GetLastError();
  BYTE buffer[64 * 1024];
  DWORD status = ERROR_SUCCESS;
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) status = ERROR_GEN_FAILURE;
    if (got <= 0) break;
    DWORD written = 0;
    if (!WriteFile(out, buffer, DWORD(got), &written, nullptr) || written != DWORD(got)) {
      status = GetLastError() != ERROR_SUCCESS ? GetLastError() : DWORD(ERROR_DISK_FULL);
      break;
    }
  }
  CloseHandle(out);
  if (status == ERROR_SUCCESS && !MoveFileExW(part.c_str(), destination.c_str(), MOVEFILE_REPLACE_EXISTING))
    status = GetLastError();
  if (status != ERROR_SUCCESS) DeleteFileW(part.c_str());
  return status;
}

// "upgrade": magic 8D06F00D, the offsets of the source and the destination.
// The broker replaces only its own library, and only with the library of
// the installed driver (a regular file, no link).
DWORD Upgrade(const BYTE* p, DWORD cb) {
  if (p == nullptr || cb < 16 || Dword(p) != 0x8D06F00Du) return ERROR_INVALID_PARAMETER;
  std::u16string source, destination;
  if (!UpgradePath(p, cb, Dword(p + 4), source) || !UpgradePath(p, cb, Dword(p + 8), destination))
    return ERROR_INVALID_PARAMETER;
  const std::u16string own = SystemLibrary(), installed = DriverLibrary();
  if (own.empty() || installed.empty() || !EqualNoCase(destination, own) || !EqualNoCase(source, installed))
    return ERROR_ACCESS_DENIED;
  // The library copied is the one judged: opened through no link, then
  // judged by where it lies, then read from that descriptor.
  const std::string host = ToHostPath(source.c_str());
  std::string resolved;
  if (host.empty() || !PlatformSecurity::ResolveObject(host, false, resolved)) return ERROR_ACCESS_DENIED;
  const int fd = PlatformSecurity::OpenResolved(resolved, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0);
  if (fd < 0) return errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED;
  struct stat st;
  DWORD status = ERROR_SUCCESS;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || PlainUserMayChange(resolved))
    status = ERROR_ACCESS_DENIED;
  else
    status = ReplaceFrom(fd, own);
  close(fd);
  return status;
}

// Closes the keys of the owners named exactly (fExact) or starting with `owner`.
void ForgetKeys(const std::u16string& owner, bool fExact) {
  std::lock_guard<std::mutex> guard(g_lock);
  for (auto it = g_keys->begin(); it != g_keys->end();) {
    if (fExact ? it->first != owner : it->first.rfind(owner, 0) != 0) {
      ++it;
      continue;
    }
    for (auto& held : it->second) RegCloseKey(held.second.key);
    it = g_keys->erase(it);
  }
}

}  // namespace

const char16_t* PortMonitorBroker::MonitorName() { return u"Ordan Virtualization Port"; }

namespace {
std::mutex g_installedLock;
std::weak_ptr<PortMonitorBrokerClient> g_installed;  // the client of the last Install()

// At the process's exit the installed client's broker ends before the
// process does: the spooler's handlers are never taken down, and the broker
// would otherwise close the store after the program that used it has ended.
// One told to linger serves on (LetBrokersOutliveTheProcess).
void EndInstalled() {
  std::shared_ptr<PortMonitorBrokerClient> client;
  {
    std::lock_guard<std::mutex> guard(g_installedLock);
    client = g_installed.lock();
  }
  if (client) client->End();
}

}  // namespace

void PortMonitorBroker::Install() {
  // The handler owns the client: replacing or removing it ends the broker it started.
  auto client = std::make_shared<PortMonitorBrokerClient>();
  static std::once_flag s_atExit;
  std::call_once(s_atExit, [] { std::atexit(EndInstalled); });
  {
    std::lock_guard<std::mutex> guard(g_installedLock);
    g_installed = client;
  }
  SetXcvMonitorHandler(MonitorName(), [client](const std::u16string& command, const BYTE* pInput, DWORD cbInput,
                                               BYTE* pOutput, DWORD cbOutput, DWORD* pcbNeeded,
                                               const Identity& caller) {
    return client->Exchange(command, pInput, cbInput, pOutput, cbOutput, pcbNeeded, caller);
  });
}

void PortMonitorBroker::StartAhead() {
  std::shared_ptr<PortMonitorBrokerClient> client;
  {
    std::lock_guard<std::mutex> guard(g_installedLock);
    client = g_installed.lock();
  }
  if (client) client->StartAhead();
}

void PortMonitorBroker::LetBrokersOutliveTheProcess() {
  PortMonitorBrokerClient::LetBrokersOutliveTheProcess(PortMonitorBrokerServer::kLingerSeconds);
}

DWORD PortMonitorBroker::Answer(const std::u16string& command, const BYTE* pInput, DWORD cbInput, BYTE* pOutput,
                                DWORD cbOutput, DWORD* pcbNeeded, const Identity& caller) {
  return AnswerOnChannel(command, pInput, cbInput, pOutput, cbOutput, pcbNeeded, caller, std::u16string());
}

DWORD PortMonitorBroker::AnswerOnChannel(const std::u16string& command, const BYTE* pInput, DWORD cbInput,
                                         BYTE* pOutput, DWORD cbOutput, DWORD* pcbNeeded, const Identity& caller,
                                         const std::u16string& channel) {
  *pcbNeeded = 0;
  // The broker works with the spooler's rights; the caller's were checked.
  Identity::ThreadScope asSpooler(Identity::LocalSystem());
  if (command == u"isready") return ERROR_SUCCESS;
  if (command == u"xregistry") {
    Request request;
    if (const DWORD status = Parse(pInput, cbInput, request)) return status;
    return Perform(request, caller, channel, pOutput, cbOutput, pcbNeeded);
  }
  if (command == u"XRemoveLRS") {
    if (!IsPrivileged(caller)) return ERROR_ACCESS_DENIED;
    const LSTATUS status = RegDeleteTreeW(HKEY_LOCAL_MACHINE, kLowRights);
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return DWORD(status);
    return Reply({1}, pOutput, cbOutput, pcbNeeded);
  }
  if (command == u"XRemoveSID") {
    if (pInput == nullptr || cbInput < 4 || cbInput % 2 != 0 || cbInput > 2 * (kMaxKeyComponent + 1) ||
        Word(pInput + cbInput - 2) != 0)
      return ERROR_INVALID_PARAMETER;
    std::u16string name;
    for (DWORD i = 0; i + 2 < cbInput; i += 2) name.push_back(char16_t(Word(pInput + i)));
    if (name.find(u'\0') != std::u16string::npos || name.find(u'\\') != std::u16string::npos)
      return ERROR_INVALID_PARAMETER;
    if (!IsCallersKeyName(caller, name) && !IsPrivileged(caller)) return ERROR_ACCESS_DENIED;
    const std::u16string path = std::u16string(kLowRights) + u"\\" + name;
    const LSTATUS status = RegDeleteTreeW(HKEY_LOCAL_MACHINE, path.c_str());
    if (status == ERROR_SUCCESS) RegDeleteKeyW(HKEY_LOCAL_MACHINE, path.c_str());
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return DWORD(status);
    return Reply({1}, pOutput, cbOutput, pcbNeeded);
  }
  if (command == u"upgrade") {
    if (!IsPrivileged(caller)) return ERROR_ACCESS_DENIED;
    return Upgrade(pInput, cbInput);
  }
  return ERROR_INVALID_FUNCTION;
}

void PortMonitorBroker::SetUpAhead() {
  Identity::ThreadScope asSpooler(Identity::LocalSystem());
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kLowRights, 0, KEY_READ, &key) == ERROR_SUCCESS) RegCloseKey(key);
}

void PortMonitorBroker::ForgetCaller(const Identity& caller) { ForgetKeys(u"|" + caller.Sid(), true); }

void PortMonitorBroker::ForgetChannel(const std::u16string& channel) { ForgetKeys(channel + u"|", false); }

bool PortMonitorBroker::ChannelHoldsKeys(const std::u16string& channel) {
  const std::u16string prefix = channel + u"|";
  std::lock_guard<std::mutex> guard(g_lock);
  for (auto it = g_keys->lower_bound(prefix); it != g_keys->end() && it->first.rfind(prefix, 0) == 0; ++it)
    if (!it->second.empty()) return true;
  return false;
}

}  // namespace plat
