// The registry calls, on the hives of RegistryHive.
#include "Registry.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "Identity.h"
#include "PlatformRoot.h"
#include "PlatformSecurity.h"
#include "RegistryHive.h"
#include "RegistryMonitorInternal.h"
#include "RegistryName.h"
#include "ThreadOwned.h"

using platreg::RegistryHive;
using platreg::RegistryName;

namespace {

// Where a handle's enumerations stand; used under the hive's lock.
struct EnumCursors {
  RegistryHive::EnumCursor values;
  RegistryHive::EnumCursor subKeys;
};

// What a handle stands for: a key of a hive with the rights granted when it
// was opened, or the list of user hives (HKEY_USERS itself).
struct OpenKey {
  std::shared_ptr<RegistryHive> hive;
  int64_t key = 0;
  DWORD granted = 0;
  bool usersRoot = false;
  std::u16string path;  // below the hive's root, for the activity monitor
  std::shared_ptr<EnumCursors> cursors;
};

std::mutex g_handlesLock;
std::unordered_map<uintptr_t, OpenKey> g_handles;
uintptr_t g_nextHandle = 0x1000;
// The predefined handles' cursors, per hive they stood for.
std::map<std::pair<uintptr_t, const RegistryHive*>, std::shared_ptr<EnumCursors>> g_predefinedCursors;

constexpr DWORD kKeyRights = 0x3F | STANDARD_RIGHTS_REQUIRED;

bool IsPredefined(HKEY h) {
  uintptr_t v = reinterpret_cast<uintptr_t>(h);
  return v >= reinterpret_cast<uintptr_t>(HKEY_CLASSES_ROOT) &&
         v <= reinterpret_cast<uintptr_t>(HKEY_PERFORMANCE_NLSTEXT);
}

HKEY AddHandle(const OpenKey& key) {
  std::lock_guard<std::mutex> lock(g_handlesLock);
  uintptr_t value = g_nextHandle;
  g_nextHandle += 4;
  OpenKey& added = g_handles[value];
  added = key;
  added.cursors = std::make_shared<EnumCursors>();
  return reinterpret_cast<HKEY>(value);
}

DWORD MapGeneric(REGSAM sam) {
  DWORD rights = sam & kKeyRights;
  if (sam & GENERIC_READ) rights |= KEY_READ;
  if (sam & GENERIC_WRITE) rights |= KEY_WRITE;
  if (sam & GENERIC_EXECUTE) rights |= KEY_EXECUTE;
  if (sam & GENERIC_ALL) rights |= KEY_ALL_ACCESS;
  return rights;
}

// The rights a new handle on `hive` gets for the request `sam`, judged
// against the identity the calling thread acts as.
LONG Grant(const RegistryHive* hive, REGSAM sam, DWORD* granted) {
  DWORD maximum = hive != nullptr ? hive->MaximumAccess(plat::Identity::Current()) : DWORD(KEY_READ);
  DWORD wanted = MapGeneric(sam);
  if (maximum == 0 || (wanted & ~maximum) != 0) return ERROR_ACCESS_DENIED;
  if (sam & MAXIMUM_ALLOWED) wanted |= maximum;
  *granted = wanted;
  return ERROR_SUCCESS;
}

// Makes `path` below the root of `hive` exist (no access check: the keys the
// predefined handles stand for belong to the system).
LONG EnsurePath(RegistryHive& hive, const char16_t* path, int64_t* key) {
  std::vector<RegistryName> parts;
  LONG status = RegistryName::SplitPath(path, &parts);
  if (status != ERROR_SUCCESS) return status;
  {
    RegistryHive::Transaction tx(hive, false);
    status = tx.Walk(RegistryHive::kRootKey, parts, key);
    if (status != ERROR_FILE_NOT_FOUND) return status;
  }
  RegistryHive::Transaction tx(hive, true);
  int64_t at = RegistryHive::kRootKey;
  for (const RegistryName& part : parts) {
    status = tx.FindChild(at, part, &at);
    if (status == ERROR_FILE_NOT_FOUND) status = tx.AddChild(at, part, false, &at);
    if (status != ERROR_SUCCESS) return status;
  }
  status = tx.Commit();
  if (status == ERROR_SUCCESS) *key = at;
  return status;
}

LONG ResolvePredefined(HKEY h, OpenKey* out) {
  LONG status = ERROR_INVALID_HANDLE;
  const char16_t* below = nullptr;
  if (h == HKEY_LOCAL_MACHINE) {
    status = RegistryHive::Machine(&out->hive);
  } else if (h == HKEY_CLASSES_ROOT) {
    status = RegistryHive::Machine(&out->hive);
    below = u"SOFTWARE\\Classes";
  } else if (h == HKEY_CURRENT_CONFIG) {
    status = RegistryHive::Machine(&out->hive);
    below = u"SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current";
  } else if (h == HKEY_CURRENT_USER || h == HKEY_CURRENT_USER_LOCAL_SETTINGS) {
    status = RegistryHive::User(plat::Identity::Process().HiveName(), true, &out->hive);
    if (h == HKEY_CURRENT_USER_LOCAL_SETTINGS) below = u"Software\\Classes\\Local Settings";
  } else if (h == HKEY_USERS) {
    out->hive.reset();
    out->key = 0;
    out->usersRoot = true;
    out->granted = KEY_READ;
    return ERROR_SUCCESS;
  }
  if (status != ERROR_SUCCESS) return status;
  out->key = RegistryHive::kRootKey;
  out->path = below != nullptr ? below : u"";
  if (below != nullptr) {
    status = EnsurePath(*out->hive, below, &out->key);
    if (status != ERROR_SUCCESS) return status;
  }
  // A predefined handle has whatever the caller may have at the moment of the call.
  out->granted = out->hive->MaximumAccess(plat::Identity::Current());
  out->usersRoot = false;
  return ERROR_SUCCESS;
}

// fWhole: the handle's path and cursors too, which a value's read does not use.
LONG Resolve(HKEY h, OpenKey* out, bool fWhole = true) {
  if (h == nullptr) return ERROR_INVALID_HANDLE;
  if (IsPredefined(h)) {
    LONG status = ResolvePredefined(h, out);
    if (status != ERROR_SUCCESS || out->hive == nullptr) return status;
    std::lock_guard<std::mutex> lock(g_handlesLock);
    std::shared_ptr<EnumCursors>& cursors =
        g_predefinedCursors[std::make_pair(reinterpret_cast<uintptr_t>(h), out->hive.get())];
    if (cursors == nullptr) cursors = std::make_shared<EnumCursors>();
    out->cursors = cursors;
    return ERROR_SUCCESS;
  }
  std::lock_guard<std::mutex> lock(g_handlesLock);
  auto it = g_handles.find(reinterpret_cast<uintptr_t>(h));
  if (it == g_handles.end()) return ERROR_INVALID_HANDLE;
  if (fWhole) {
    *out = it->second;
    return ERROR_SUCCESS;
  }
  out->hive = it->second.hive;
  out->key = it->second.key;
  out->granted = it->second.granted;
  out->usersRoot = it->second.usersRoot;
  return ERROR_SUCCESS;
}

// The descriptor name of a key of a hive.
std::u16string SecurityName(const RegistryHive& hive, const std::u16string& path) {
  std::u16string name = hive.GetKind() == RegistryHive::Kind::Machine ? u"key:MACHINE" : u"key:USERS\\" + hive.Name();
  if (!path.empty()) name += u"\\" + path;
  return name;
}

// The rights a handle on a key gets: a descriptor that applies to the key
// decides, else the hive's own rule; the label applies to both.
LONG GrantOnKey(const OpenKey& key, REGSAM sam, DWORD* granted) {
  const DWORD wanted = MapGeneric(sam);
  DWORD allowed = 0;
  bool described = false;
  if (!plat::PlatformSecurity::CheckAccess(SecurityName(*key.hive, key.path), true, plat::Identity::Current(), wanted,
                                           &allowed, &described))
    return ERROR_ACCESS_DENIED;
  if (described) {
    *granted = wanted | ((sam & MAXIMUM_ALLOWED) ? allowed : 0);
    return ERROR_SUCCESS;
  }
  const LONG status = Grant(key.hive.get(), sam, granted);
  *granted &= allowed;
  return status;
}

// What GrantOnKey answered for an opened key, kept while the descriptors of
// the root's keys stay as they were (a change of any moves the store's stamp
// beside files', and a key made again is another row): valid for the same
// key row of the same hive (its path is the row's, whatever its case), who
// asks as an access check sees it, and the request.
class KeptGrants {
 public:
  LONG Grant(const OpenKey& key, REGSAM sam, DWORD* granted) {
    thread_local plat::ThreadOwned<std::string> t_stamp;
    std::string& stamp = *t_stamp;
    if (!plat::PlatformSecurity::StoreStateStampBesideFiles(stamp)) return GrantOnKey(key, sam, granted);
    // The stamp names the root: hives of another root are never looked at.
    Which which{key.hive.get(), key.key, sam, plat::Identity::Current().AccessText()};
    {
      std::lock_guard<std::mutex> lock(m_lock);
      if (stamp == m_stamp) {
        const auto it = m_answers.find(which);
        if (it != m_answers.end()) {
          *granted = it->second.second;
          return it->second.first;
        }
      }
    }
    const LONG status = GrantOnKey(key, sam, granted);
    std::lock_guard<std::mutex> lock(m_lock);
    // The stamp was taken before the check: a change during it leaves one
    // that no later check matches.
    if (stamp != m_stamp || m_answers.size() >= kcMost) {
      m_answers.clear();
      m_stamp = stamp;
    }
    m_answers[std::move(which)] = {status, status == ERROR_SUCCESS ? *granted : 0};
    return status;
  }

 private:
  using Which = std::tuple<const RegistryHive*, int64_t, REGSAM, std::u16string>;
  static constexpr size_t kcMost = 1024;
  std::mutex m_lock;
  std::string m_stamp;
  std::map<Which, std::pair<LONG, DWORD>> m_answers;
};

// The rights a handle on the key opened (or made) gets.
LONG GrantOnOpenedKey(const OpenKey& key, REGSAM sam, DWORD* granted) {
  static KeptGrants* s_kept = new KeptGrants();  // used until the process ends
  return s_kept->Grant(key, sam, granted);
}

LONG Require(const OpenKey& key, DWORD rights) {
  return (key.granted & rights) == rights ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// Making a sub-key of the key at `parentPath` (below the hive of `base`):
// the descriptor that applies there decides, else the rights of the handle.
LONG MayCreateBelow(const OpenKey& base, const std::u16string& parentPath, const plat::Identity& who) {
  bool described = false;
  if (!plat::PlatformSecurity::CheckAccess(SecurityName(*base.hive, parentPath), true, who, KEY_CREATE_SUB_KEY,
                                           nullptr, &described))
    return ERROR_ACCESS_DENIED;
  return described ? ERROR_SUCCESS : Require(base, KEY_CREATE_SUB_KEY);
}

bool MayCreateHive(const std::u16string& name) {
  return RegistryName::EqualNoCase(name, u".DEFAULT") ||
         RegistryName::EqualNoCase(name, plat::Identity::Current().HiveName()) ||
         RegistryName::EqualNoCase(name, plat::Identity::Process().HiveName());
}

// Below HKEY_USERS the first part of a path names the hive: `base` becomes
// that hive's root, with the rights the caller has there, and the part is used up.
LONG EnterUserHive(OpenKey* base, std::vector<RegistryName>* parts) {
  if (!base->usersRoot || parts->empty()) return ERROR_SUCCESS;
  const std::u16string& name = parts->front().Text();
  LONG status = RegistryHive::User(name, MayCreateHive(name), &base->hive);
  if (status != ERROR_SUCCESS) return status;
  base->key = RegistryHive::kRootKey;
  base->usersRoot = false;
  base->granted = base->hive->MaximumAccess(plat::Identity::Current());
  base->path.clear();
  parts->erase(parts->begin());
  return ERROR_SUCCESS;
}

size_t BoundedLength(const char16_t* text, size_t limit) {
  size_t n = 0;
  while (n <= limit && text[n] != 0) ++n;
  return n;
}

// Value names: null is the default value. A name longer than the platform
// allows cannot exist: `tooLong` tells.
RegistryName ValueName(LPCWSTR name, bool* tooLong) {
  *tooLong = false;
  if (name == nullptr) return RegistryName();
  size_t n = BoundedLength(name, RegistryName::kMaxValueName);
  if (n > RegistryName::kMaxValueName) {
    *tooLong = true;
    return RegistryName();
  }
  return RegistryName(std::u16string(name, n));
}

// Opens (and with `create` makes) the key `path` below `handle`.
LONG OpenOrCreate(HKEY handle, LPCWSTR path, REGSAM sam, bool create, bool isVolatile, PHKEY result,
                  LPDWORD disposition) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  OpenKey base;
  LONG status = Resolve(handle, &base);
  if (status != ERROR_SUCCESS) return status;
  // Below a hive the path is checked and folded whole: a walk the hive keeps
  // needs no parts.
  std::u16string pathText;
  std::string foldedPath;
  status = RegistryName::FoldPath(path, &pathText, &foldedPath);
  if (status != ERROR_SUCCESS) return status;
  std::vector<RegistryName> parts;
  bool split = false;
  if (base.usersRoot) {
    status = RegistryName::SplitPath(path, &parts);
    if (status != ERROR_SUCCESS) return status;
    split = true;
    status = EnterUserHive(&base, &parts);
    if (status != ERROR_SUCCESS) return status;
  }

  OpenKey opened = base;
  if (split) {
    for (const RegistryName& part : parts) {
      if (!opened.path.empty()) opened.path += u'\\';
      opened.path += part.Text();
    }
  } else if (!pathText.empty()) {
    if (!opened.path.empty()) opened.path += u'\\';
    opened.path += pathText;
  }
  const auto splitParts = [&]() -> LONG {
    if (split) return ERROR_SUCCESS;
    split = true;
    return RegistryName::SplitPath(path, &parts);
  };
  if (base.usersRoot) {
    // HKEY_USERS itself: it lists the hives and holds nothing else.
    status = Grant(nullptr, sam, &opened.granted);
    if (status != ERROR_SUCCESS) return status;
    *result = AddHandle(opened);
    if (disposition != nullptr) *disposition = REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
  }
  {
    RegistryHive::Transaction tx(*base.hive, false);
    if (split) {
      status = tx.Walk(base.key, parts, &opened.key);
    } else if (!tx.KeptWalk(base.key, foldedPath, &status, &opened.key)) {
      status = tx.WalkFolded(base.key, foldedPath, &opened.key);
      tx.KeepWalk(base.key, foldedPath, status, opened.key);
      // A key is mostly opened for its values: read in the transaction the
      // walk began in the file, the first look-up of one needs none of its own.
      if (status == ERROR_SUCCESS && tx.InFile()) tx.KeepWholeKey(opened.key);
    }
  }
  DWORD how = REG_OPENED_EXISTING_KEY;
  if (status == ERROR_FILE_NOT_FOUND && create) {
    const plat::Identity who = plat::Identity::Current();
    // Where no descriptor reaches, the hive's rule decides before anything is made.
    DWORD allowed = 0;
    bool described = false;
    plat::PlatformSecurity::CheckAccess(SecurityName(*base.hive, opened.path), true, who, 0, &allowed, &described);
    if (!described) {
      status = Grant(base.hive.get(), sam, &opened.granted);
      if (status != ERROR_SUCCESS) return status;
      opened.granted &= allowed;
      if ((opened.granted & MapGeneric(sam)) != MapGeneric(sam)) return ERROR_ACCESS_DENIED;
    }
    status = splitParts();
    if (status != ERROR_SUCCESS) return status;
    std::vector<std::u16string> made;
    {
      RegistryHive::Transaction tx(*base.hive, true);
      status = tx.CheckKey(base.key);
      int64_t at = base.key;
      std::u16string atPath = base.path;
      for (size_t i = 0; status == ERROR_SUCCESS && i < parts.size(); ++i) {
        const std::u16string parentPath = atPath;
        if (!atPath.empty()) atPath += u'\\';
        atPath += parts[i].Text();
        status = tx.FindChild(at, parts[i], &at);
        if (status != ERROR_FILE_NOT_FOUND) continue;
        // The first new key needs the right to make sub-keys of its parent.
        status = made.empty() ? MayCreateBelow(base, parentPath, who) : ERROR_SUCCESS;
        if (status == ERROR_SUCCESS) status = tx.AddChild(at, parts[i], isVolatile, &at);
        made.push_back(atPath);
        how = REG_CREATED_NEW_KEY;
      }
      if (status == ERROR_SUCCESS) status = tx.Commit();
      if (status != ERROR_SUCCESS) return status;
      opened.key = at;
    }
    for (const std::u16string& madePath : made)
      plat::PlatformSecurity::InheritToNewObject(SecurityName(*base.hive, madePath), true, who);
    if (described) {
      status = GrantOnOpenedKey(opened, sam, &opened.granted);
      if (status != ERROR_SUCCESS) return status;
    }
  } else {
    if (status != ERROR_SUCCESS) return status;
    status = GrantOnOpenedKey(opened, sam, &opened.granted);
    if (status != ERROR_SUCCESS) return status;
  }
  *result = AddHandle(opened);
  if (disposition != nullptr) *disposition = how;
  return ERROR_SUCCESS;
}

void CopyName(const std::u16string& name, LPWSTR out) {
  std::memcpy(out, name.data(), name.size() * sizeof(char16_t));
  out[name.size()] = 0;
}

void SetFileTime(int64_t value, PFILETIME out) {
  if (out == nullptr) return;
  out->dwLowDateTime = DWORD(uint64_t(value) & 0xFFFFFFFFu);
  out->dwHighDateTime = DWORD(uint64_t(value) >> 32);
}

// Class names are not kept: every key's class is empty.
LONG EmptyClass(LPWSTR lpClass, LPDWORD lpcchClass) {
  if (lpClass != nullptr) {
    if (lpcchClass == nullptr) return ERROR_INVALID_PARAMETER;
    if (*lpcchClass == 0) return ERROR_MORE_DATA;
    lpClass[0] = 0;
  }
  if (lpcchClass != nullptr) *lpcchClass = 0;
  return ERROR_SUCCESS;
}

// A key tree read for copying.
struct TreeNode {
  std::u16string name;
  std::vector<std::pair<RegistryName, std::pair<DWORD, std::string>>> values;
  std::vector<TreeNode> children;
};

LONG ReadTree(RegistryHive::Transaction& tx, int64_t key, TreeNode* node) {
  RegistryHive::EnumCursor cursor;
  for (DWORD i = 0;; ++i) {
    RegistryHive::ValueView v;
    LONG status = tx.NthValue(key, i, &v, &cursor);
    if (status == ERROR_NO_MORE_ITEMS) break;
    if (status != ERROR_SUCCESS) return status;
    node->values.emplace_back(RegistryName(v.name),
                              std::make_pair(v.type, std::string(reinterpret_cast<const char*>(v.data), v.size)));
  }
  std::vector<std::pair<std::u16string, int64_t>> children;
  LONG status = tx.Children(key, &children);
  if (status != ERROR_SUCCESS) return status;
  for (auto& child : children) {
    node->children.emplace_back();
    node->children.back().name = child.first;
    status = ReadTree(tx, child.second, &node->children.back());
    if (status != ERROR_SUCCESS) return status;
  }
  return ERROR_SUCCESS;
}

// Where a copy writes: the destination's handle, the path of the key being
// written below its hive, whether the copy made that key (its maker writes
// it) or it is the handle's own (the handle's rights hold), and the keys
// the copy made, parents first.
struct CopyTarget {
  const OpenKey& base;
  std::u16string path;
  bool made;
  bool handles;
  std::vector<std::u16string>* madePaths;
};

// The identity the calling thread acts as needs `rights` on the key at
// `path` of the handle's hive (its descriptor, else the hive's rule).
LONG KeyGrants(const OpenKey& base, const std::u16string& path, DWORD rights) {
  OpenKey at = base;
  at.path = path;
  DWORD granted = 0;
  return GrantOnKey(at, rights, &granted) == ERROR_SUCCESS ? LONG(ERROR_SUCCESS) : LONG(ERROR_ACCESS_DENIED);
}

LONG WriteTree(RegistryHive::Transaction& tx, int64_t key, const TreeNode& node, const CopyTarget& target) {
  for (const auto& value : node.values) {
    const std::string& data = value.second.second;
    LONG status = tx.SetValue(key, value.first, value.second.first, reinterpret_cast<const BYTE*>(data.data()),
                              DWORD(data.size()));
    if (status != ERROR_SUCCESS) return status;
  }
  bool isVolatile = false;
  int depth = 0;
  if (!node.children.empty()) {
    LONG status = tx.KeyFlags(key, &isVolatile, &depth);
    if (status != ERROR_SUCCESS) return status;
  }
  for (const TreeNode& child : node.children) {
    RegistryName name(child.name);
    CopyTarget below{target.base, target.path.empty() ? child.name : target.path + u'\\' + child.name, false, false,
                     target.madePaths};
    int64_t at = 0;
    LONG status = tx.FindChild(key, name, &at);
    if (status == ERROR_FILE_NOT_FOUND) {
      // A new key below one that was there takes the right to make sub-keys there.
      status = target.made || target.handles ? LONG(ERROR_SUCCESS)
                                             : KeyGrants(target.base, target.path, KEY_CREATE_SUB_KEY);
      if (status == ERROR_SUCCESS) status = tx.AddChild(key, name, isVolatile, &at);
      below.made = true;
      if (status == ERROR_SUCCESS) target.madePaths->push_back(below.path);
    } else if (status == ERROR_SUCCESS && !child.values.empty()) {
      // A key that was there keeps its own rights.
      status = KeyGrants(target.base, below.path, KEY_SET_VALUE);
    }
    if (status == ERROR_SUCCESS) status = WriteTree(tx, at, child, below);
    if (status != ERROR_SUCCESS) return status;
  }
  return ERROR_SUCCESS;
}

bool IsThisMachine(LPCWSTR name) {
  if (name == nullptr) return true;
  while (*name == u'\\') ++name;
  if (*name == 0) return true;
  std::u16string wanted(name, BoundedLength(name, 256));
  char host[256] = {0};
  gethostname(host, sizeof(host) - 1);
  std::u16string self(host, host + std::strlen(host));
  for (const char16_t* local : {u"localhost", u".", u"127.0.0.1"})
    if (RegistryName::EqualNoCase(wanted, local)) return true;
  return !self.empty() && RegistryName::EqualNoCase(wanted, self);
}

}  // namespace

LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult) {
  return OpenOrCreate(hKey, lpSubKey, samDesired, false, false, phkResult, nullptr);
}

LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass, DWORD dwOptions,
                        REGSAM samDesired, const LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                        LPDWORD lpdwDisposition) {
  if (lpSubKey == nullptr) return ERROR_INVALID_PARAMETER;
  // Links are not kept; every other option is accepted.
  if (dwOptions & ~DWORD(REG_OPTION_VOLATILE | REG_OPTION_BACKUP_RESTORE | REG_OPTION_OPEN_LINK))
    return ERROR_INVALID_PARAMETER;
  return OpenOrCreate(hKey, lpSubKey, samDesired, true, (dwOptions & REG_OPTION_VOLATILE) != 0, phkResult,
                      lpdwDisposition);
}

LSTATUS RegCloseKey(HKEY hKey) {
  if (hKey == nullptr) return ERROR_INVALID_HANDLE;
  if (IsPredefined(hKey)) return ERROR_SUCCESS;
  std::lock_guard<std::mutex> lock(g_handlesLock);
  return g_handles.erase(reinterpret_cast<uintptr_t>(hKey)) != 0 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegFlushKey(HKEY hKey) {
  // Every call commits its own transaction: there is nothing left to write.
  OpenKey key;
  return Resolve(hKey, &key);
}

namespace {

LSTATUS QueryValue(const OpenKey& key, LPCWSTR lpValueName, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);

}  // namespace

LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                         LPDWORD lpcbData) {
  if (lpReserved != nullptr || (lpData != nullptr && lpcbData == nullptr)) return ERROR_INVALID_PARAMETER;
  OpenKey key;
  const bool fWatched = platreg::IsRegistryQueryWatched();
  LONG status = Resolve(hKey, &key, fWatched);
  if (status != ERROR_SUCCESS) return status;
  status = QueryValue(key, lpValueName, lpType, lpData, lpcbData);
  if (fWatched) {
    platreg::RegistryQueryRecord record;
    if (key.hive) record.hive = key.hive->GetKind() == RegistryHive::Kind::Machine ? u"HKLM" : key.hive->Name();
    record.keyPath = key.path;
    if (lpValueName != nullptr) record.valueName.assign(lpValueName, BoundedLength(lpValueName, 32767));
    record.status = status;
    platreg::NotifyRegistryQuery(record);
  }
  return status;
}

namespace {

LSTATUS QueryValue(const OpenKey& key, LPCWSTR lpValueName, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  LONG status = ERROR_SUCCESS;
  if (key.usersRoot) return ERROR_FILE_NOT_FOUND;
  status = Require(key, KEY_QUERY_VALUE);
  if (status != ERROR_SUCCESS) return status;
  // The name's fold in this thread's buffer: a query keeps no name.
  thread_local plat::ThreadOwned<std::string> t_fold;
  const size_t n = lpValueName != nullptr ? BoundedLength(lpValueName, RegistryName::kMaxValueName) : 0;
  const bool tooLong = n > RegistryName::kMaxValueName;
  RegistryName::FoldInto(lpValueName, tooLong ? 0 : n, &t_fold.Get());
  RegistryHive::Transaction tx(*key.hive, false);
  status = tx.CheckKey(key.key);
  if (status != ERROR_SUCCESS) return status;
  if (tooLong) return ERROR_FILE_NOT_FOUND;
  RegistryHive::ValueView value;
  status = tx.GetValueByFold(key.key, *t_fold, &value);
  if (status != ERROR_SUCCESS) return status;
  if (lpType != nullptr) *lpType = value.type;
  if (lpcbData != nullptr) {
    if (lpData != nullptr && *lpcbData < value.size) {
      *lpcbData = value.size;
      return ERROR_MORE_DATA;
    }
    if (lpData != nullptr && value.size != 0) std::memcpy(lpData, value.data, value.size);
    *lpcbData = value.size;
  }
  return ERROR_SUCCESS;
}

}  // namespace

LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                       DWORD cbData) {
  const plat::RegistryValueToSet kValue{lpValueName, dwType, lpData, cbData};
  return plat::RegistrySetValues(hKey, &kValue, 1);
}

LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName) {
  OpenKey key;
  LONG status = Resolve(hKey, &key);
  if (status != ERROR_SUCCESS) return status;
  if (key.usersRoot) return ERROR_ACCESS_DENIED;
  status = Require(key, KEY_SET_VALUE);
  if (status != ERROR_SUCCESS) return status;
  bool tooLong = false;
  RegistryName name = ValueName(lpValueName, &tooLong);
  RegistryHive::Transaction tx(*key.hive, true);
  status = tx.CheckKey(key.key);
  if (status != ERROR_SUCCESS) return status;
  if (tooLong) return ERROR_FILE_NOT_FOUND;
  status = tx.DeleteValue(key.key, name);
  if (status == ERROR_SUCCESS) status = tx.Commit();
  return status;
}

namespace {

// Whether the calling identity holds `rights` on the key `target` (at
// `path`) when `itself`, and on every key below it when `below`, each judged
// as an open of that key: ERROR_ACCESS_DENIED when a key refuses them.
// *pKeys (may be null) receives the paths of the keys judged.
LONG EachKeyGrants(RegistryHive::Transaction& tx, const OpenKey& base, int64_t target, const std::u16string& path,
                   bool itself, bool below, DWORD rights, std::vector<std::u16string>* pKeys = nullptr) {
  std::vector<std::u16string> keys;
  if (below) {
    const LONG status = tx.Descendants(target, &keys);
    if (status != ERROR_SUCCESS) return status;
    for (std::u16string& key : keys) key = path.empty() ? key : path + u'\\' + key;
  }
  if (itself) keys.insert(keys.begin(), path);
  for (const std::u16string& key : keys)
    if (KeyGrants(base, key, rights) != ERROR_SUCCESS) return ERROR_ACCESS_DENIED;
  if (pKeys != nullptr) *pKeys = std::move(keys);
  return ERROR_SUCCESS;
}

// Deletes the key `lpSubKey` below `hKey`: only a key without sub-keys unless `tree`.
LONG DeleteKey(HKEY hKey, LPCWSTR lpSubKey, bool tree) {
  OpenKey key;
  LONG status = Resolve(hKey, &key);
  if (status != ERROR_SUCCESS) return status;
  std::vector<RegistryName> parts;
  status = RegistryName::SplitPath(lpSubKey, &parts);
  if (status != ERROR_SUCCESS) return status;
  if (key.usersRoot) {
    // A hive itself is not deleted.
    if (parts.size() <= 1) return ERROR_ACCESS_DENIED;
    status = EnterUserHive(&key, &parts);
    if (status != ERROR_SUCCESS) return status;
  }
  RegistryHive::Transaction tx(*key.hive, true);
  int64_t target = 0;
  status = tx.Walk(key.key, parts, &target);
  if (status != ERROR_SUCCESS) return status;
  std::u16string path = key.path;
  for (const RegistryName& part : parts) {
    if (!path.empty()) path += u'\\';
    path += part.Text();
  }
  // Each key that goes needs DELETE for who calls now, judged on the key
  // itself as the platform judges it: checked for all before any goes.
  std::vector<std::u16string> going;
  status = EachKeyGrants(tx, key, target, path, !parts.empty(), tree || parts.empty(), DELETE, &going);
  if (status != ERROR_SUCCESS) return status;
  if (parts.empty()) {
    // No sub-key: the key's own values and sub-keys go, the key stays.
    status = Require(key, KEY_SET_VALUE);
    if (status == ERROR_SUCCESS) status = tx.ClearKey(target);
  } else {
    DWORD children = 0;
    if (!tree) {
      status = tx.ChildCount(target, &children);
      if (status == ERROR_SUCCESS && children != 0) status = ERROR_ACCESS_DENIED;
    }
    if (status == ERROR_SUCCESS) status = tx.DeleteTree(target);
  }
  if (status == ERROR_SUCCESS) status = tx.Commit();
  if (status != ERROR_SUCCESS) return status;
  // The descriptors of the keys that went go with them. Each went with every
  // key below it, and a key made again at its name is another row with a
  // descriptor of its own: no check of a key that stands reads them.
  for (const std::u16string& gone : going)
    plat::PlatformSecurity::ObjectGoneWithAllBelow(SecurityName(*key.hive, gone));
  return status;
}

}  // namespace

LSTATUS RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey) {
  if (lpSubKey == nullptr || lpSubKey[0] == 0) return ERROR_INVALID_PARAMETER;
  return DeleteKey(hKey, lpSubKey, false);
}

LSTATUS RegDeleteKeyExW(HKEY hKey, LPCWSTR lpSubKey, REGSAM samDesired, DWORD Reserved) {
  return RegDeleteKeyW(hKey, lpSubKey);
}

LSTATUS RegDeleteTreeW(HKEY hKey, LPCWSTR lpSubKey) {
  if (lpSubKey == nullptr || lpSubKey[0] == 0) {
    OpenKey key;
    LONG status = Resolve(hKey, &key);
    if (status != ERROR_SUCCESS) return status;
    if (key.usersRoot) return ERROR_ACCESS_DENIED;
  }
  return DeleteKey(hKey, lpSubKey, true);
}

LSTATUS RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved,
                      LPWSTR lpClass, LPDWORD lpcchClass, PFILETIME lpftLastWriteTime) {
  if (lpReserved != nullptr || lpName == nullptr || lpcchName == nullptr) return ERROR_INVALID_PARAMETER;
  if (lpClass != nullptr && lpcchClass == nullptr) return ERROR_INVALID_PARAMETER;
  OpenKey key;
  LONG status = Resolve(hKey, &key);
  if (status != ERROR_SUCCESS) return status;
  status = Require(key, KEY_ENUMERATE_SUB_KEYS);
  if (status != ERROR_SUCCESS) return status;
  std::u16string name;
  int64_t written = 0;
  if (key.usersRoot) {
    std::vector<std::u16string> hives = RegistryHive::UserHiveNames();
    if (dwIndex >= hives.size()) return ERROR_NO_MORE_ITEMS;
    name = hives[dwIndex];
  } else {
    RegistryHive::Transaction tx(*key.hive, false);
    status = tx.CheckKey(key.key);
    if (status == ERROR_SUCCESS)
      status = tx.NthChild(key.key, dwIndex, &name, &written, key.cursors ? &key.cursors->subKeys : nullptr);
    if (status != ERROR_SUCCESS) return status;
  }
  if (name.size() >= *lpcchName) return ERROR_MORE_DATA;
  CopyName(name, lpName);
  *lpcchName = DWORD(name.size());
  SetFileTime(written, lpftLastWriteTime);
  return EmptyClass(lpClass, lpcchClass);
}

LSTATUS RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                      LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
  if (lpReserved != nullptr || lpValueName == nullptr || lpcchValueName == nullptr) return ERROR_INVALID_PARAMETER;
  if (lpData != nullptr && lpcbData == nullptr) return ERROR_INVALID_PARAMETER;
  OpenKey key;
  LONG status = Resolve(hKey, &key);
  if (status != ERROR_SUCCESS) return status;
  if (key.usersRoot) return ERROR_NO_MORE_ITEMS;
  status = Require(key, KEY_QUERY_VALUE);
  if (status != ERROR_SUCCESS) return status;
  RegistryHive::Transaction tx(*key.hive, false);
  status = tx.CheckKey(key.key);
  RegistryHive::ValueView value;
  if (status == ERROR_SUCCESS) status = tx.NthValue(key.key, dwIndex, &value, key.cursors ? &key.cursors->values : nullptr);
  if (status != ERROR_SUCCESS) return status;
  if (value.name.size() >= *lpcchValueName) return ERROR_MORE_DATA;
  CopyName(value.name, lpValueName);
  *lpcchValueName = DWORD(value.name.size());
  if (lpType != nullptr) *lpType = value.type;
  if (lpcbData != nullptr) {
    if (lpData != nullptr && *lpcbData < value.size) {
      *lpcbData = value.size;
      return ERROR_MORE_DATA;
    }
    if (lpData != nullptr && value.size != 0) std::memcpy(lpData, value.data, value.size);
    *lpcbData = value.size;
  }
  return ERROR_SUCCESS;
}

LSTATUS RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved, LPDWORD lpcSubKeys,
                         LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen, LPDWORD lpcValues,
                         LPDWORD lpcbMaxValueNameLen, LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                         PFILETIME lpftLastWriteTime) {
  if (lpReserved != nullptr) return ERROR_INVALID_PARAMETER;
  if (lpClass != nullptr && lpcchClass == nullptr) return ERROR_INVALID_PARAMETER;
  OpenKey key;
  LONG status = Resolve(hKey, &key);
  if (status != ERROR_SUCCESS) return status;
  status = Require(key, KEY_QUERY_VALUE);
  if (status != ERROR_SUCCESS) return status;
  RegistryHive::KeyInfo info;
  if (key.usersRoot) {
    std::vector<std::u16string> hives = RegistryHive::UserHiveNames();
    info.subKeys = DWORD(hives.size());
    for (const auto& name : hives) info.maxSubKeyName = std::max(info.maxSubKeyName, DWORD(name.size()));
  } else {
    RegistryHive::Transaction tx(*key.hive, false);
    status = tx.Info(key.key, &info);
    if (status != ERROR_SUCCESS) return status;
  }
  status = EmptyClass(lpClass, lpcchClass);
  if (status != ERROR_SUCCESS) return status;
  if (lpcSubKeys != nullptr) *lpcSubKeys = info.subKeys;
  if (lpcbMaxSubKeyLen != nullptr) *lpcbMaxSubKeyLen = info.maxSubKeyName;
  if (lpcbMaxClassLen != nullptr) *lpcbMaxClassLen = 0;
  if (lpcValues != nullptr) *lpcValues = info.values;
  if (lpcbMaxValueNameLen != nullptr) *lpcbMaxValueNameLen = info.maxValueName;
  if (lpcbMaxValueLen != nullptr) *lpcbMaxValueLen = info.maxValueData;
  if (lpcbSecurityDescriptor != nullptr) *lpcbSecurityDescriptor = 0;
  SetFileTime(info.written, lpftLastWriteTime);
  return ERROR_SUCCESS;
}

LSTATUS RegQueryMultipleValuesW(HKEY hKey, PVALENTW val_list, DWORD num_vals, LPWSTR lpValueBuf,
                                LPDWORD ldwTotsize) {
  if (ldwTotsize == nullptr || (num_vals != 0 && val_list == nullptr)) return ERROR_INVALID_PARAMETER;
  OpenKey key;
  LONG status = Resolve(hKey, &key);
  if (status != ERROR_SUCCESS) return status;
  if (key.usersRoot) return num_vals == 0 ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  status = Require(key, KEY_QUERY_VALUE);
  if (status != ERROR_SUCCESS) return status;

  // All values are read in one transaction, so they are of one moment.
  std::vector<std::pair<DWORD, std::string>> values;
  values.reserve(num_vals);
  {
    RegistryHive::Transaction tx(*key.hive, false);
    status = tx.CheckKey(key.key);
    if (status != ERROR_SUCCESS) return status;
    // Each name's fold in this thread's buffer, as a single query folds it.
    thread_local plat::ThreadOwned<std::string> t_fold;
    for (DWORD i = 0; i < num_vals; ++i) {
      const LPCWSTR name = val_list[i].ve_valuename;
      const size_t n = name != nullptr ? BoundedLength(name, RegistryName::kMaxValueName) : 0;
      if (n > RegistryName::kMaxValueName) return ERROR_FILE_NOT_FOUND;
      RegistryName::FoldInto(name, n, &t_fold.Get());
      RegistryHive::ValueView value;
      status = tx.GetValueByFold(key.key, *t_fold, &value);
      if (status != ERROR_SUCCESS) return status;
      values.emplace_back(value.type, std::string(reinterpret_cast<const char*>(value.data), value.size));
    }
  }
  uint64_t total = 0;
  std::vector<uint64_t> offsets;
  offsets.reserve(values.size());
  for (const auto& value : values) {
    total = (total + 7) & ~uint64_t(7);
    offsets.push_back(total);
    total += value.second.size();
  }
  if (total > 0xFFFFFFFFu) return ERROR_NOT_ENOUGH_MEMORY;
  if (total > *ldwTotsize || (lpValueBuf == nullptr && total != 0)) {
    *ldwTotsize = DWORD(total);
    return ERROR_MORE_DATA;
  }
  BYTE* buffer = reinterpret_cast<BYTE*>(lpValueBuf);
  for (size_t i = 0; i < values.size(); ++i) {
    const std::string& data = values[i].second;
    if (!data.empty()) std::memcpy(buffer + offsets[i], data.data(), data.size());
    val_list[i].ve_valuelen = DWORD(data.size());
    val_list[i].ve_valueptr = buffer != nullptr ? reinterpret_cast<DWORD_PTR>(buffer + offsets[i]) : 0;
    val_list[i].ve_type = values[i].first;
  }
  *ldwTotsize = DWORD(total);
  return ERROR_SUCCESS;
}

LSTATUS RegOpenCurrentUser(REGSAM samDesired, PHKEY phkResult) {
  if (phkResult == nullptr) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  OpenKey key;
  LONG status = RegistryHive::User(plat::Identity::Current().HiveName(), true, &key.hive);
  if (status != ERROR_SUCCESS) return status;
  key.key = RegistryHive::kRootKey;
  status = GrantOnKey(key, samDesired, &key.granted);
  if (status != ERROR_SUCCESS) return status;
  *phkResult = AddHandle(key);
  return ERROR_SUCCESS;
}

LSTATUS RegConnectRegistryW(LPCWSTR lpMachineName, HKEY hKey, PHKEY phkResult) {
  if (phkResult == nullptr) return ERROR_INVALID_PARAMETER;
  *phkResult = nullptr;
  if (!IsThisMachine(lpMachineName)) return ERROR_BAD_NETPATH;
  if (hKey != HKEY_LOCAL_MACHINE && hKey != HKEY_USERS) return ERROR_INVALID_HANDLE;
  return RegOpenKeyExW(hKey, nullptr, 0, MAXIMUM_ALLOWED, phkResult);
}

LSTATUS SHCopyKeyW(HKEY hkeySrc, LPCWSTR pszSrcSubKey, HKEY hkeyDest, DWORD fReserved) {
  HKEY source = nullptr;
  LONG status = RegOpenKeyExW(hkeySrc, pszSrcSubKey, 0, KEY_READ, &source);
  if (status != ERROR_SUCCESS) return status;
  OpenKey from;
  status = Resolve(source, &from);
  RegCloseKey(source);
  if (status != ERROR_SUCCESS) return status;
  if (from.usersRoot) return ERROR_ACCESS_DENIED;
  TreeNode tree;
  {
    RegistryHive::Transaction tx(*from.hive, false);
    status = tx.CheckKey(from.key);
    // Each key copied is read as the caller may read it.
    if (status == ERROR_SUCCESS) status = EachKeyGrants(tx, from, from.key, from.path, false, true, KEY_READ);
    if (status == ERROR_SUCCESS) status = ReadTree(tx, from.key, &tree);
    if (status != ERROR_SUCCESS) return status;
  }
  OpenKey to;
  status = Resolve(hkeyDest, &to);
  if (status != ERROR_SUCCESS) return status;
  if (to.usersRoot) return ERROR_ACCESS_DENIED;
  status = Require(to, tree.children.empty() ? DWORD(KEY_SET_VALUE) : DWORD(KEY_SET_VALUE | KEY_CREATE_SUB_KEY));
  if (status != ERROR_SUCCESS) return status;
  std::vector<std::u16string> made;
  {
    RegistryHive::Transaction tx(*to.hive, true);
    status = tx.CheckKey(to.key);
    if (status == ERROR_SUCCESS) status = WriteTree(tx, to.key, tree, CopyTarget{to, to.path, false, true, &made});
    if (status == ERROR_SUCCESS) status = tx.Commit();
  }
  if (status != ERROR_SUCCESS) return status;
  const plat::Identity who = plat::Identity::Current();
  for (const std::u16string& path : made)
    plat::PlatformSecurity::InheritToNewObject(SecurityName(*to.hive, path), true, who);
  return status;
}

namespace plat {

bool RegistryStateStamp(std::string& rStamp) { return platreg::RegistryHive::StateOfAll(&rStamp); }

namespace {
bool DescriptorsStamp(bool fFiles, std::string& rStamp) {
  return fFiles ? PlatformSecurity::StoreStateStamp(rStamp) : PlatformSecurity::StoreStateStampBesideFiles(rStamp);
}
}  // namespace

struct RegistryReadStamp::Sealed {
  uint64_t rootGeneration = 0;
  bool fileDescriptors = false;
  std::string descriptors;
  mutable std::mutex lock;  // over the hives' headers, renewed by Holds
  mutable std::vector<RegistryHive::ReadNotes> hives;
  std::vector<std::string> missingHives;  // hive files found missing: one made moves the stamp
};

struct RegistryReadRecording::Running {
  RegistryHive::ReadRecording recording;
  uint64_t rootGeneration = 0;
  bool fileDescriptors = false;
  std::string descriptors;
  bool stamped = false;
  bool stopped = false;
  void Stop() {
    if (!stopped) RegistryHive::StopRecording(&recording);
    stopped = true;
  }
};

bool RegistryReadStamp::Holds() const {
  if (!m_sealed) return false;
  // Asked several times a page: the buffers are the thread's, or on the
  // stack for the few hives a stamp has.
  thread_local plat::ThreadOwned<std::string> t_descriptors;
  // The descriptors' stamp opens with the root's generation as it is now,
  // and a sealed one with rootGeneration (Seal refuses a root changed since
  // the recording began): equal stamps are the same root in use.
  if (!DescriptorsStamp(m_sealed->fileDescriptors, *t_descriptors) || *t_descriptors != m_sealed->descriptors)
    return false;
  for (const std::string& path : m_sealed->missingHives)
    if (RegistryHive::HiveFileExists(path)) return false;
  std::lock_guard<std::mutex> lock(m_sealed->lock);
  const size_t kcHives = m_sealed->hives.size();
  std::array<std::array<unsigned char, 48>, 4> few;
  std::vector<std::array<unsigned char, 48>> many(kcHives > few.size() ? kcHives : 0);
  std::array<unsigned char, 48>* const now = kcHives > few.size() ? many.data() : few.data();
  for (size_t i = 0; i < kcHives; ++i) {
    // A hive let go of belongs to a root left behind.
    const std::shared_ptr<RegistryHive> hive = m_sealed->hives[i].hive.lock();
    if (hive == nullptr || !hive->StillHolds(m_sealed->hives[i], now[i].data())) return false;
  }
  // What held at the header of now holds there: a key's last write only
  // grows, and a key gone stays gone. The next check of the same state then
  // reads no file.
  for (size_t i = 0; i < kcHives; ++i) {
    std::memcpy(m_sealed->hives[i].header, now[i].data(), now[i].size());
    RegistryHive::NoteAgain(m_sealed->hives[i], now[i].data());
  }
  for (const std::string& path : m_sealed->missingHives) RegistryHive::NoteMissingHive(path);
  return true;
}

RegistryReadRecording::RegistryReadRecording(bool fFileDescriptors) : m_running(std::make_unique<Running>()) {
  // The descriptors' state is taken before the reads: a change during them
  // leaves a state that no later one matches.
  m_running->rootGeneration = PlatformRoot::Generation();
  m_running->fileDescriptors = fFileDescriptors;
  m_running->stamped = DescriptorsStamp(fFileDescriptors, m_running->descriptors);
  RegistryHive::StartRecording(&m_running->recording);
}

RegistryReadRecording::~RegistryReadRecording() { m_running->Stop(); }

bool RegistryReadRecording::Seal(RegistryReadStamp& rStamp) {
  m_running->Stop();
  rStamp.m_sealed.reset();
  if (!m_running->stamped || m_running->recording.unsure ||
      m_running->rootGeneration != PlatformRoot::Generation())
    return false;
  auto sealed = std::make_shared<RegistryReadStamp::Sealed>();
  sealed->rootGeneration = m_running->rootGeneration;
  sealed->fileDescriptors = m_running->fileDescriptors;
  sealed->descriptors = std::move(m_running->descriptors);
  sealed->hives = std::move(m_running->recording.hives);
  sealed->missingHives = std::move(m_running->recording.missingHives);
  std::sort(sealed->missingHives.begin(), sealed->missingHives.end());
  sealed->missingHives.erase(std::unique(sealed->missingHives.begin(), sealed->missingHives.end()),
                             sealed->missingHives.end());
  for (RegistryHive::ReadNotes& notes : sealed->hives) {
    const std::shared_ptr<RegistryHive> hive = notes.hive.lock();
    if (hive == nullptr || !hive->Seal(&notes)) return false;
  }
  rStamp.m_sealed = std::move(sealed);
  return true;
}

LSTATUS RegistrySetValues(HKEY hKey, const RegistryValueToSet* pValues, size_t cValues) {
  for (size_t i = 0; i < cValues; ++i)
    if (pValues[i].data == nullptr && pValues[i].size != 0) return ERROR_INVALID_PARAMETER;
  OpenKey key;
  LONG status = Resolve(hKey, &key);
  if (status != ERROR_SUCCESS) return status;
  if (key.usersRoot) return ERROR_ACCESS_DENIED;
  status = Require(key, KEY_SET_VALUE);
  if (status != ERROR_SUCCESS) return status;
  std::vector<RegistryName> names;
  names.reserve(cValues);
  for (size_t i = 0; i < cValues; ++i) {
    bool tooLong = false;
    names.push_back(ValueName(pValues[i].name, &tooLong));
    if (tooLong) return ERROR_INVALID_PARAMETER;
  }
  {
    RegistryHive::Transaction tx(*key.hive, true);
    status = tx.CheckKey(key.key);
    for (size_t i = 0; status == ERROR_SUCCESS && i < cValues; ++i)
      status = tx.SetValue(key.key, names[i], pValues[i].type, pValues[i].data, pValues[i].size);
    if (status == ERROR_SUCCESS) status = tx.Commit();
  }
  if (platreg::IsRegistryWriteWatched()) {
    for (size_t i = 0; i < cValues; ++i) {
      const RegistryValueToSet& krValue = pValues[i];
      platreg::RegistryWriteRecord record;
      if (key.hive) record.hive = key.hive->GetKind() == RegistryHive::Kind::Machine ? u"HKLM" : key.hive->Name();
      record.keyPath = key.path;
      if (krValue.name != nullptr) record.valueName.assign(krValue.name, BoundedLength(krValue.name, 32767));
      record.type = krValue.type;
      if (krValue.data != nullptr) record.data.assign(krValue.data, krValue.data + krValue.size);
      record.status = status;
      platreg::NotifyRegistryWrite(record);
    }
  }
  return status;
}

std::string HiveFileOf(HKEY hRoot) {
  if (hRoot == HKEY_LOCAL_MACHINE) return RegistryHive::FileOf(RegistryHive::Kind::Machine, std::u16string());
  if (hRoot == HKEY_CURRENT_USER)
    return RegistryHive::FileOf(RegistryHive::Kind::User, plat::Identity::Process().HiveName());
  return std::string();
}

bool KeySecurityObjectName(HKEY hKey, std::u16string& rName) {
  OpenKey key;
  if (Resolve(hKey, &key) != ERROR_SUCCESS || key.hive == nullptr) return false;
  rName = SecurityName(*key.hive, key.path);
  return true;
}

}  // namespace plat
