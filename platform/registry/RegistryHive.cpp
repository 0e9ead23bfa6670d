#include "RegistryHive.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_set>

#include "Identity.h"
#include "PlatformRoot.h"
#include "PlatformThreads.h"
#include "Registry.h"
#include "ThreadOwned.h"

namespace platreg {

namespace {

constexpr int kBusyTimeoutMs = 20000;

// Volatile keys live until the machine starts again; they carry the boot they
// were made in, and a hive opened in a later boot drops them.
const std::string& BootId() {
  static const std::string id = [] {
    // Read plainly: a stream costs more than the whole read, once a process.
    std::string line;
    const int fd = open("/proc/sys/kernel/random/boot_id", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      char buffer[128];
      const ssize_t n = read(fd, buffer, sizeof buffer);
      close(fd);
      if (n > 0) line.assign(buffer, size_t(n));
    }
    line.resize(std::min(line.size(), line.find('\n')));
    if (line.empty()) line = "unknown";
    return line;
  }();
  return id;
}

int64_t NowFileTime() {
  using namespace std::chrono;
  int64_t units = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
  return units + 116444736000000000LL;
}

LONG MapSqlite(int rc) {
  switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return ERROR_SUCCESS;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return ERROR_BUSY;
    case SQLITE_FULL:
      return ERROR_DISK_FULL;
    case SQLITE_NOMEM:
    case SQLITE_TOOBIG:
      return ERROR_NOT_ENOUGH_MEMORY;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return ERROR_BADDB;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return ERROR_CANTWRITE;
    default:
      return ERROR_REGISTRY_IO_FAILED;
  }
}

// The same, told apart by the system's own error where SQLite's is only
// "cannot open" or "input/output": a full disk or a read-only file system
// is said as such.
LONG MapSqlite(sqlite3* db, int rc) {
  const LONG status = MapSqlite(rc);
  if (db == nullptr || (status != ERROR_REGISTRY_IO_FAILED && status != ERROR_SUCCESS)) return status;
  switch (sqlite3_system_errno(db)) {
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case EROFS:
      return ERROR_WRITE_PROTECT;
    case EACCES:
    case EPERM:
      return ERROR_CANTWRITE;
    default:
      return status;
  }
}

// A store SQLite only cannot open, whose file or folder refuses writes (a
// read-only disk, an immutable file or folder: its log cannot be made), is
// said as a store that cannot be written, as one whose file is read-only.
LONG RefusedWrites(LONG status, const std::string& path) {
  if (status != ERROR_REGISTRY_IO_FAILED) return status;
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
  for (const std::string* p : {&path, &folder}) {
    if (access(p->c_str(), W_OK) == 0 || errno == ENOENT) continue;
    if (errno == EROFS) return ERROR_WRITE_PROTECT;
    if (errno == EACCES || errno == EPERM) return ERROR_CANTWRITE;
  }
  return status;
}

// Zero-length data must still bind as a blob, not as NULL.
int BindBytes(sqlite3_stmt* st, int index, const void* data, size_t size) {
  static const char kEmpty[1] = {0};
  return sqlite3_bind_blob64(st, index, size ? data : kEmpty, size, SQLITE_STATIC);
}

std::u16string ColumnName(sqlite3_stmt* st, int column) {
  return RegistryName::FromStored(sqlite3_column_blob(st, column), size_t(sqlite3_column_bytes(st, column)));
}

// A sub-key row as the registry writes it: never the root, a name of whole
// units, 1 to kMaxKeyName of them, none NUL or a backslash. A damaged hive can
// hold others; served as names they would open the parent again (an empty
// name opens the key itself) and send every walk of the tree round for ever.
bool IsSubKeyRow(sqlite3_stmt* st, int nameColumn, int64_t id, const std::u16string& name) {
  if (id == RegistryHive::kRootKey || sqlite3_column_bytes(st, nameColumn) % 2 != 0) return false;
  if (name.empty() || name.size() > RegistryName::kMaxKeyName) return false;
  return name.find_first_of(std::u16string(u"\\\0", 2)) == std::u16string::npos;
}

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS keys("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " parent INTEGER,"
    " name BLOB NOT NULL,"
    " fold BLOB NOT NULL,"
    " volatile INTEGER NOT NULL DEFAULT 0,"
    " boot TEXT NOT NULL DEFAULT '',"
    " depth INTEGER NOT NULL DEFAULT 0,"
    " written INTEGER NOT NULL DEFAULT 0);"
    "CREATE UNIQUE INDEX IF NOT EXISTS keys_by_parent ON keys(parent, fold);"
    "CREATE TABLE IF NOT EXISTS vals("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " key INTEGER NOT NULL,"
    " name BLOB NOT NULL,"
    " fold BLOB NOT NULL,"
    " type INTEGER NOT NULL,"
    " data BLOB NOT NULL);"
    "CREATE UNIQUE INDEX IF NOT EXISTS vals_by_key ON vals(key, fold);"
    "CREATE INDEX IF NOT EXISTS vals_in_order ON vals(key, id);"
    "PRAGMA user_version=1;";

// The sub-key rows of one key in name order: each step of a walk down the
// parent links reads the rows of one key it reached with it (a statement
// that walks the whole tree at once costs some four times as much to
// prepare as this one, for the one delete of a tree a job makes).
constexpr const char* kChildRows = "SELECT name, id FROM keys WHERE parent=?1 ORDER BY fold";

// The statements of the steps of an enumeration (Transaction::StepStatement):
// counting from the first row, or from a bound on. The second lists every
// row from the bound on in order (a step takes the first), so it also
// sizes a key's sub-keys and values from the lowest bound.
constexpr const char* kSubKeySteps[2] = {
    "SELECT name, written, fold, id FROM keys WHERE parent=?1 ORDER BY fold LIMIT 1 OFFSET ?2",
    "SELECT name, written, fold, id FROM keys WHERE parent=?1 AND fold>=?2 ORDER BY fold",
};
constexpr const char* kValueSteps[2] = {
    "SELECT name, type, data, id FROM vals WHERE key=?1 ORDER BY id LIMIT 1 OFFSET ?2",
    "SELECT name, type, data, id FROM vals WHERE key=?1 AND id>=?2 ORDER BY id",
};
// The lowest bounds: every value but NULL (a fold never is) sorts at or
// above minus infinity, and a row id is a whole number.
constexpr double kBelowEveryFold = -std::numeric_limits<double>::infinity();
constexpr int64_t kBelowEveryId = std::numeric_limits<int64_t>::min();

// A key's row by its id: one statement for each look-up of a row (its last
// write, its flags, its parent, whether the root is there), prepared once
// for a connection instead of one for each.
constexpr const char* kKeyRow = "SELECT written, volatile, depth, parent FROM keys WHERE id=?1";

// Bounds of what a hive keeps of its look-ups; past them it starts again.
constexpr size_t kCacheMaxEntries = 16384;
constexpr size_t kCacheMaxBytes = size_t(8) << 20;
// A hive whose rows of keys are read all at once has no more keys than this;
// they are, once as many look-ups of single keys went to the file.
constexpr int64_t kWholeTreeMaxKeys = 2048;
constexpr unsigned kRowsReadBeforeWholeTree = 2;
// A key read whole for its look-ups has no more values and bytes than these.
constexpr size_t kWholeKeyMaxValues = 256;
constexpr size_t kWholeKeyMaxBytes = size_t(256) << 10;

// A look-up's key: the 8 bytes of a row id, then a folded name.
// Lays the key out in `key`, in place of what it held.
void LayOutCacheKey(std::string& key, int64_t id, const void* fold, size_t size) {
  key.resize(sizeof(id) + size);
  std::memcpy(&key[0], &id, sizeof(id));
  if (size != 0) std::memcpy(&key[sizeof(id)], fold, size);
}
std::string CacheKey(int64_t id, const void* fold, size_t size) {
  std::string key;
  LayOutCacheKey(key, id, fold, size);
  return key;
}
std::string CacheKey(int64_t id, const std::string& fold) { return CacheKey(id, fold.data(), fold.size()); }

std::mutex g_hivesLock;
uint64_t g_hivesGeneration = ~0ull;
std::map<std::string, std::shared_ptr<RegistryHive>> g_hives;
// The machine hive of the root of g_machineGeneration (under g_hivesLock).
std::shared_ptr<platreg::RegistryHive> g_machine;
uint64_t g_machineGeneration = ~0ull;
// The user hive last asked for by the name g_userAsked, of the root of
// g_userGeneration (under g_hivesLock).
std::shared_ptr<platreg::RegistryHive> g_user;
std::u16string g_userAsked;
uint64_t g_userGeneration = ~0ull;

// A new platform root: hives of the old one stay alive only through open
// handles (caller holds g_hivesLock).
void ForgetHives(uint64_t generation) {
  g_hives.clear();
  g_machine.reset();
  g_user.reset();
  g_hivesGeneration = generation;
}

// The recordings of reads running in the process; a reading transaction
// notes what it reads in each while there is one.
std::mutex g_recordingsLock;
std::vector<RegistryHive::ReadRecording*> g_recordings;
std::atomic<size_t> g_recordingCount{0};

// Notes a key read in `hive` under `header` (null: not from the shared index)
// in every running recording; caller holds g_recordingsLock.
void NoteLocked(const std::shared_ptr<RegistryHive>& hive, int64_t key, const unsigned char* header) {
  for (RegistryHive::ReadRecording* recording : g_recordings) {
    auto it = std::find_if(recording->hives.begin(), recording->hives.end(),
                           [&](const RegistryHive::ReadNotes& notes) { return notes.place == hive.get(); });
    if (it == recording->hives.end()) {
      it = recording->hives.emplace(recording->hives.end());
      it->hive = hive;
      it->place = hive.get();
      if (header != nullptr) std::memcpy(it->header, header, sizeof(it->header));
      it->fine = header != nullptr;
    } else if (header == nullptr || std::memcmp(it->header, header, sizeof(it->header)) != 0) {
      it->fine = false;
    }
    if (key == 0)
      it->whole = true;
    else
      it->keys.push_back(key);
  }
}

// What a read learns of the hive files themselves (which exist) no key
// tells: no running recording can tell its change.
void NoteHiveFiles() {
  if (g_recordingCount.load(std::memory_order_acquire) == 0) return;
  std::lock_guard<std::mutex> lock(g_recordingsLock);
  for (RegistryHive::ReadRecording* recording : g_recordings) recording->unsure = true;
}

std::string HiveFileName(const std::u16string& name) {
  std::string out;
  for (char16_t c : name) out.push_back(char(RegistryName::Upper(c)));
  return out + ".db";
}

}  // namespace

bool RegistryHive::IsValidUserHiveName(const std::u16string& name) {
  if (name.empty() || name.size() > 184) return false;
  for (char16_t c : name) {
    bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
              c == u'_' || c == u'.';
    if (!ok) return false;
  }
  return true;
}

std::string RegistryHive::FileOf(Kind kind, const std::u16string& name) {
  return plat::PlatformRoot::Get() + (kind == Kind::Machine ? "/registry/machine.db" : "/registry/users/" + HiveFileName(name));
}

LONG RegistryHive::Machine(std::shared_ptr<RegistryHive>* hive) {
  // Asked for by nearly every call: the hive of the current root is kept
  // apart, without a path to build and look up.
  const uint64_t generation = plat::PlatformRoot::Generation();
  PutBackEndedImportsAtOpen(generation);
  {
    std::lock_guard<std::mutex> lock(g_hivesLock);
    if (g_machine != nullptr && g_machineGeneration == generation && g_hivesGeneration == generation) {
      *hive = g_machine;
      return ERROR_SUCCESS;
    }
  }
  const LONG status = Get(Kind::Machine, std::u16string(), "registry", "machine.db", true, hive);
  std::lock_guard<std::mutex> lock(g_hivesLock);
  if (status == ERROR_SUCCESS && g_hivesGeneration == generation) {
    g_machine = *hive;
    g_machineGeneration = generation;
  } else {
    g_machine.reset();
  }
  return status;
}

LONG RegistryHive::User(const std::u16string& name, bool create, std::shared_ptr<RegistryHive>* hive) {
  // The process's own hive is asked for by nearly every call of its user's
  // keys: the last one asked for is kept apart, as the machine's is.
  const uint64_t generation = plat::PlatformRoot::Generation();
  PutBackEndedImportsAtOpen(generation);
  {
    std::lock_guard<std::mutex> lock(g_hivesLock);
    if (g_user != nullptr && g_userGeneration == generation && g_hivesGeneration == generation && g_userAsked == name) {
      *hive = g_user;
      return ERROR_SUCCESS;
    }
  }
  if (!IsValidUserHiveName(name)) return ERROR_FILE_NOT_FOUND;
  // Hive files are named in capitals: one file per name whatever its case.
  std::u16string canonical;
  for (char16_t c : name) canonical.push_back(RegistryName::Upper(c));
  const LONG status = Get(Kind::User, canonical, "registry/users", HiveFileName(name), create, hive);
  std::lock_guard<std::mutex> lock(g_hivesLock);
  if (status == ERROR_SUCCESS && g_hivesGeneration == generation) {
    g_user = *hive;
    g_userAsked = name;
    g_userGeneration = generation;
  }
  return status;
}

std::vector<std::u16string> RegistryHive::UserHiveNames() {
  NoteHiveFiles();
  std::vector<std::u16string> names{u".DEFAULT"};
  std::string folder = plat::PlatformRoot::Folder("registry/users");
  if (DIR* dir = folder.empty() ? nullptr : opendir(folder.c_str())) {
    while (struct dirent* entry = readdir(dir)) {
      std::string file = entry->d_name;
      if (file.size() <= 3 || file.compare(file.size() - 3, 3, ".db") != 0) continue;
      std::u16string name(file.begin(), file.end() - 3);
      if (IsValidUserHiveName(name) && !RegistryName::EqualNoCase(name, u".DEFAULT")) names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
    return RegistryName(a).Fold() < RegistryName(b).Fold();
  });
  return names;
}

LONG RegistryHive::Get(Kind kind, const std::u16string& name, const std::string& folder, const std::string& file,
                       bool create, std::shared_ptr<RegistryHive>* hive) {
  // The hives of one platform root, by their place below it.
  std::string place = folder + "/" + file;
  std::lock_guard<std::mutex> lock(g_hivesLock);
  // A new platform root: hives of the old one stay alive only through open handles.
  uint64_t generation = plat::PlatformRoot::Generation();
  if (generation != g_hivesGeneration) ForgetHives(generation);
  auto it = g_hives.find(place);
  if (it != g_hives.end()) {
    *hive = it->second;
    return ERROR_SUCCESS;
  }
  std::string path = plat::PlatformRoot::Get() + "/" + place;
  // The root moved on between the two looks: these hives belong to the new one.
  if (plat::PlatformRoot::Generation() != generation) ForgetHives(plat::PlatformRoot::Generation());
  struct stat st;
  if (!create && stat(path.c_str(), &st) != 0) {
    NoteMissingHive(path);
    return ERROR_FILE_NOT_FOUND;
  }
  if (plat::PlatformRoot::Folder(folder).empty()) return ERROR_REGISTRY_IO_FAILED;
  std::shared_ptr<RegistryHive> made(new RegistryHive(kind, name, path));
  {
    std::lock_guard<FairLock> hiveLock(made->m_lock);
    LONG status = made->Connect();
    if (status != ERROR_SUCCESS) return status;
  }
  g_hives[place] = made;
  *hive = std::move(made);
  return ERROR_SUCCESS;
}

// Answers of one state of the hive, the one whose index header is `header`.
struct RegistryHive::ReadCache {
  struct Value {
    bool found = false;
    DWORD type = 0;
    std::string data;
  };
  bool valid = false;
  unsigned char header[48] = {};
  // What is known of a key's row: whether it is there and, when read, its
  // last write (-1 for a key gone), as recordings check it. One map for
  // both: a key's row read whole is one entry.
  struct KeyRow {
    int64_t written;
    bool there;
    bool writtenKnown;
  };
  std::unordered_map<int64_t, KeyRow> keys;
  std::unordered_map<std::string, int64_t> children;    // parent + fold: child, 0 for none
  std::unordered_map<std::string, Value> values;        // key + fold
  // Keys whose values are all among `values`: a name not there is missing.
  std::unordered_set<int64_t> wholeKeys;
  // start + folded path: the walk's outcome and the key it found
  std::unordered_map<std::string, std::pair<LONG, int64_t>> walks;
  // Every key's row is among `keys` and `children`: a key or name not there
  // is not in the hive. Or the hive has too many for that.
  bool wholeTree = false;
  bool treeTooBig = false;
  // The rows the last read of the whole tree found: room for the next.
  size_t treeRows = 0;
  // The entries of the last whole tree, set apart at another connection's
  // commit: never answers, only what the next read of the tree fills anew
  // with its rows instead of making each entry again.
  std::unordered_map<int64_t, KeyRow> spareKeys;
  std::unordered_map<std::string, int64_t> spareChildren;
  unsigned rowsRead = 0;  // look-ups of single keys' rows in the file
  size_t bytes = 0;
  // The values of keys read whole in states before other connections'
  // commits, by key, with the key's last write then. Every change of a key's
  // values moves its last write, and row ids are never used again: they hold
  // again for a key whose last write is read as it was (TakeEarlier).
  struct Earlier {
    int64_t written = 0;
    std::vector<std::unordered_map<std::string, Value>::node_type> values;
  };
  std::unordered_map<int64_t, Earlier> earlier;
  size_t earlierBytes = 0;

  // Another connection committed: the values of the keys read whole are set
  // apart (those set apart before and not read since stay), the rest goes.
  void SetApart() {
    std::unordered_map<int64_t, Earlier> now;
    for (int64_t id : wholeKeys) {
      const auto row = keys.find(id);
      if (row != keys.end() && row->second.writtenKnown && row->second.there)
        now[id].written = row->second.written;
    }
    size_t nowBytes = 0;
    for (auto it = values.begin(); !now.empty() && it != values.end();) {
      int64_t id = 0;
      std::memcpy(&id, it->first.data(), sizeof(id));
      const auto kept = now.find(id);
      if (kept == now.end()) {
        ++it;
        continue;
      }
      nowBytes += it->first.size() + it->second.data.size();
      kept->second.values.push_back(values.extract(it++));
    }
    std::unordered_map<int64_t, Earlier> before;
    before.swap(earlier);
    const size_t beforeBytes = earlierBytes;
    std::unordered_map<int64_t, KeyRow> treeKeys;
    std::unordered_map<std::string, int64_t> treeChildren;
    if (wholeTree) {
      treeKeys.swap(keys);
      treeChildren.swap(children);
    } else {
      treeKeys.swap(spareKeys);
      treeChildren.swap(spareChildren);
    }
    Clear();
    spareKeys.swap(treeKeys);
    spareChildren.swap(treeChildren);
    if (beforeBytes + nowBytes <= kCacheMaxBytes) {
      earlier = std::move(before);
      earlierBytes = beforeBytes;
    }
    for (auto& [id, entry] : now) earlier[id] = std::move(entry);
    earlierBytes += nowBytes;
  }

  void Clear() {
    earlier.clear();
    earlierBytes = 0;
    valid = false;
    wholeTree = false;
    treeTooBig = false;
    rowsRead = 0;
    keys.clear();
    children.clear();
    values.clear();
    wholeKeys.clear();
    walks.clear();
    bytes = 0;
    spareKeys.clear();
    spareChildren.clear();
  }
  bool Full() const {
    return keys.size() + children.size() + values.size() + walks.size() + wholeKeys.size() >
               kCacheMaxEntries ||
           bytes > kCacheMaxBytes;
  }
};

RegistryHive::RegistryHive(Kind kind, std::u16string name, std::string path)
    : m_kind(kind),
      m_name(std::move(name)),
      m_path(std::move(path)),
      m_db(nullptr),
      m_pid(0),
      m_cache(std::make_unique<ReadCache>()) {}

RegistryHive::~RegistryHive() { Disconnect(); }

void RegistryHive::Disconnect() {
  if (m_db == nullptr) return;
  if (m_pid == int(GetCurrentProcessId())) {
    for (auto& entry : m_statements) sqlite3_finalize(entry.second);
    sqlite3_close_v2(m_db);
  }
  // A connection inherited through fork is left alone: closing it here could
  // disturb the parent's locks.
  m_statements.clear();
  m_db = nullptr;
  m_sharedIndex = nullptr;
  m_cache->Clear();
}

namespace {

// The statements that begin a transaction that reads and end one, kept for
// the connection (Transaction::Prepare) from the first look at its hive on.
constexpr const char* kBegin = "BEGIN";
constexpr const char* kRollback = "ROLLBACK";

// Whether the hive holds the schema whole, its root key and no volatile key
// of an earlier boot: then the set-up of Connect would change nothing. The
// statements it prepared for its look (kBegin, kRollback, and the look-up
// of a key's row, kKeyRow, that told the root is there) are handed to `kept`
// when the hive is set up, and finalized when not.
bool IsSetUp(sqlite3* db, std::unordered_map<const char*, sqlite3_stmt*>* kept) {
  kept->clear();
  const auto Keep = [&](const char* sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
      sqlite3_finalize(st);
      return static_cast<sqlite3_stmt*>(nullptr);
    }
    (*kept)[sql] = st;
    return st;
  };
  const auto Drop = [&] {
    for (auto& entry : *kept) sqlite3_finalize(entry.second);
    kept->clear();
    return false;
  };
  sqlite3_stmt* const begin = Keep(kBegin);
  sqlite3_stmt* const rollback = Keep(kRollback);
  if (begin == nullptr || rollback == nullptr) return Drop();
  const int begun = sqlite3_step(begin);
  sqlite3_reset(begin);
  if (begun != SQLITE_DONE) return Drop();
  // Only read: its end changes nothing.
  const auto Finish = [&](bool fSetUp) {
    sqlite3_step(rollback);
    sqlite3_reset(rollback);
    return fSetUp ? true : Drop();
  };
  sqlite3_stmt* st = nullptr;
  bool fSetUp = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int64(st, 0) == 1;
  sqlite3_finalize(st);
  if (!fSetUp) return Finish(false);
  // The schema's objects, told apart in memory: a list of names to match in
  // the statement costs the library more than the rows it reads.
  static const char* const kaObjects[] = {"keys", "keys_by_parent", "vals", "vals_by_key", "vals_in_order"};
  st = nullptr;
  int iObjects = 0;
  int rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master", -1, &st, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    const unsigned char* name = sqlite3_column_text(st, 0);
    for (const char* object : kaObjects)
      if (name != nullptr && std::strcmp(reinterpret_cast<const char*>(name), object) == 0) ++iObjects;
    rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE || iObjects != int(std::size(kaObjects))) return Finish(false);
  // The root: a row of id 1 without a parent.
  sqlite3_stmt* const keyRow = Keep(kKeyRow);
  if (keyRow == nullptr) return Finish(false);
  fSetUp = sqlite3_bind_int64(keyRow, 1, RegistryHive::kRootKey) == SQLITE_OK && sqlite3_step(keyRow) == SQLITE_ROW &&
           sqlite3_column_type(keyRow, 3) == SQLITE_NULL;
  sqlite3_reset(keyRow);
  sqlite3_clear_bindings(keyRow);
  if (!fSetUp) return Finish(false);
  st = nullptr;
  // No row: none of an earlier boot (a plain limit prepares for less than a test of existence).
  fSetUp = sqlite3_prepare_v2(db, "SELECT 1 FROM keys WHERE volatile=1 AND boot<>?1 LIMIT 1", -1, &st, nullptr) ==
               SQLITE_OK &&
           sqlite3_bind_text(st, 1, BootId().c_str(), -1, SQLITE_STATIC) == SQLITE_OK && sqlite3_step(st) == SQLITE_DONE;
  sqlite3_finalize(st);
  return Finish(fSetUp);
}

// The library's memory comes from the program's operator new, as the
// process's other small blocks do (a program with a heap front of its own
// serves the library's thousands of small blocks from it), each block led
// by its size, as the library's own functions over malloc lead it.
constexpr int kcbSizeHead = 8;

void* LibraryAllocate(int cb) {
  if (cb <= 0) return nullptr;
  auto* pb = static_cast<unsigned char*>(::operator new(size_t(cb) + kcbSizeHead, std::nothrow));
  if (pb == nullptr) return nullptr;
  const sqlite3_int64 kcb = cb;
  std::memcpy(pb, &kcb, sizeof kcb);
  return pb + kcbSizeHead;
}

int LibrarySize(void* pv) {
  if (pv == nullptr) return 0;
  sqlite3_int64 cb = 0;
  std::memcpy(&cb, static_cast<unsigned char*>(pv) - kcbSizeHead, sizeof cb);
  return int(cb);
}

void LibraryFree(void* pv) {
  if (pv != nullptr) ::operator delete(static_cast<unsigned char*>(pv) - kcbSizeHead);
}

void* LibraryReallocate(void* pv, int cb) {
  if (pv == nullptr) return LibraryAllocate(cb);
  void* const kpvNew = LibraryAllocate(cb);
  if (kpvNew == nullptr) return nullptr;  // the library keeps the old block
  std::memcpy(kpvNew, pv, size_t(std::min(cb, LibrarySize(pv))));
  LibraryFree(pv);
  return kpvNew;
}

int LibraryRoundUp(int cb) { return (cb + 7) & ~7; }
int LibraryInit(void*) { return SQLITE_OK; }
void LibraryShutdown(void*) {}

// Before the library's first use in the process: a page cache lays out a
// first block of pages whole when it is made, twenty by default, also for
// each of a statement's passing tables (a walk of a key's sub-keys makes
// several), which hold a page or two: memory touched for nothing, freed and
// touched anew by the next. A block of four serves those; a hive's own
// cache takes the rest as they come. No one reads the library's counts of
// its memory, which it would keep under a lock at each allocation. A
// process that used the library before keeps its settings.
void ConfigureLibraryOnce() {
  static std::once_flag s_once;
  std::call_once(s_once, [] {
    static const sqlite3_mem_methods s_kMemory = {LibraryAllocate, LibraryFree,    LibraryReallocate, LibrarySize,
                                                  LibraryRoundUp,  LibraryInit,    LibraryShutdown,   nullptr};
    sqlite3_config(SQLITE_CONFIG_MALLOC, &s_kMemory);
    sqlite3_config(SQLITE_CONFIG_PAGECACHE, static_cast<void*>(nullptr), 0, 4);
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  });
}

// A store is made whole under a name of its own and linked into place, so
// that a store's file is never seen empty: one of no bytes lost what it
// held (cut short on its disk) and is not taken for a new one.
LONG MakeStoreFile(const std::string& path) {
  static std::atomic<unsigned> s_made{0};
  const std::string made = path + ".new-" + std::to_string(getpid()) + "-" + std::to_string(++s_made);
  ConfigureLibraryOnce();
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(made.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  // Switching to the log writes the file's first page.
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  LONG status = rc == SQLITE_OK ? ERROR_SUCCESS : RefusedWrites(MapSqlite(db, rc), path);
  if (sqlite3_close_v2(db) != SQLITE_OK && status == ERROR_SUCCESS) status = ERROR_REGISTRY_IO_FAILED;
  // Another process that made it first made it whole too.
  if (status == ERROR_SUCCESS && link(made.c_str(), path.c_str()) != 0 && errno != EEXIST) {
    // A file system without hard links takes the name only while it is free.
    struct stat st;
    if (stat(path.c_str(), &st) != 0 && rename(made.c_str(), path.c_str()) != 0)
      status = errno == ENOSPC || errno == EDQUOT ? ERROR_DISK_FULL : RefusedWrites(ERROR_REGISTRY_IO_FAILED, path);
  }
  unlink(made.c_str());
  return status;
}

}  // namespace

LONG RegistryHive::Connect() {
  const int pid = int(GetCurrentProcessId());
  if (m_db != nullptr && m_pid == pid) return ERROR_SUCCESS;
  Disconnect();
  struct stat onDisk;
  if (stat(m_path.c_str(), &onDisk) == 0) {
    if (S_ISREG(onDisk.st_mode) && onDisk.st_size == 0) return ERROR_BADDB;
  } else if (errno == ENOENT) {
    if (const LONG status = MakeStoreFile(m_path); status != ERROR_SUCCESS) return status;
  }
  ConfigureLibraryOnce();
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(m_path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    LONG status = RefusedWrites(MapSqlite(db, rc), m_path);
    sqlite3_close_v2(db);
    return status == ERROR_SUCCESS ? ERROR_REGISTRY_IO_FAILED : status;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // Switching to WAL needs a moment without other writers; the busy handler
  // does not cover it, so wait here.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  bool wal = false;
  const auto TakeMode = [](void* out, int columns, char** values, char**) {
    *static_cast<bool*>(out) = columns == 1 && values[0] != nullptr && sqlite3_stricmp(values[0], "wal") == 0;
    return 0;
  };
  for (;;) {
    rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", TakeMode, &wal, nullptr);
    if ((rc & 0xFF) != SQLITE_BUSY && (rc & 0xFF) != SQLITE_LOCKED) break;
    if (std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  // Each process's first connection rebuilds the log's index from the whole
  // log, reading every page in it: a short log keeps that to a few pages
  // (a job of the sample's printer writes about a hundred).
  // (The call the pragma makes, without a statement to prepare.)
  if (rc == SQLITE_OK) rc = sqlite3_wal_autocheckpoint(db, 128);
  // The log and its index stay when the last connection closes, the log cut
  // to nothing once the store took it (the size limit makes the cut, so no
  // page of it is ever read into another store of the name): a program's
  // hive made them anew and removed them again, the file system's dearest
  // calls of a short job.
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA journal_size_limit=1048576", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    int iPersist = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &iPersist);
  }
  // A hive set up already is only read: the set-up below would take the
  // write lock (waiting on any writer of another process) and commit a
  // header of its own, and a new log's first commit waits for the disk.
  std::unordered_map<const char*, sqlite3_stmt*> kept;
  const bool fSetUp = rc == SQLITE_OK && IsSetUp(db, &kept);
  if (rc == SQLITE_OK && !fSetUp) rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK && !fSetUp) {
    rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    if (rc == SQLITE_OK)
      rc = sqlite3_prepare_v2(db,
                              "INSERT OR IGNORE INTO keys(id,parent,name,fold,volatile,boot,depth,written)"
                              " VALUES(1,NULL,x'',x'',0,'',0,?1)",
                              -1, &st, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_bind_int64(st, 1, NowFileTime());
      rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    }
    sqlite3_finalize(st);
    const char* stale[] = {
        "DELETE FROM vals WHERE key IN (SELECT id FROM keys WHERE volatile=1 AND boot<>?1)",
        "DELETE FROM keys WHERE volatile=1 AND boot<>?1",
    };
    for (const char* sql : stale) {
      if (rc != SQLITE_OK) break;
      st = nullptr;
      rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
      if (rc == SQLITE_OK) {
        sqlite3_bind_text(st, 1, BootId().c_str(), -1, SQLITE_STATIC);
        rc = sqlite3_step(st) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
      }
      sqlite3_finalize(st);
    }
    if (rc == SQLITE_OK)
      rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    else
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) {
    LONG status = RefusedWrites(MapSqlite(db, rc), m_path);
    for (auto& entry : kept) sqlite3_finalize(entry.second);
    sqlite3_close_v2(db);
    return status == ERROR_SUCCESS ? ERROR_REGISTRY_IO_FAILED : status;
  }
  static std::atomic<uint64_t> s_connections{0};
  m_db = db;
  m_statements.insert(kept.begin(), kept.end());
  m_pid = pid;
  m_connection = ++s_connections;
  m_cache->Clear();
  // The connection's own mapping of the shared index (its first region holds
  // the header); the connection keeps it mapped until it closes.
  sqlite3_file* file = nullptr;
  if (wal && sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file != nullptr &&
      file->pMethods != nullptr && file->pMethods->iVersion >= 2 && file->pMethods->xShmMap != nullptr) {
    void volatile* region = nullptr;
    if (file->pMethods->xShmMap(file, 0, 32768, 0, &region) == SQLITE_OK && region != nullptr)
      m_sharedIndex = static_cast<const volatile unsigned char*>(region);
  }
  return ERROR_SUCCESS;
}

bool RegistryHive::StateOfAll(std::string* state) {
  std::vector<std::pair<std::string, std::shared_ptr<RegistryHive>>> hives;
  uint64_t generation = 0;
  {
    std::lock_guard<std::mutex> lock(g_hivesLock);
    generation = g_hivesGeneration;
    hives.assign(g_hives.begin(), g_hives.end());
  }
  state->assign(reinterpret_cast<const char*>(&generation), sizeof(generation));
  const int pid = int(GetCurrentProcessId());
  for (auto& entry : hives) {
    RegistryHive& hive = *entry.second;
    std::lock_guard<FairLock> lock(hive.m_lock);
    unsigned char header[48];
    if (hive.m_db == nullptr || hive.m_pid != pid || !hive.SharedHeader(header)) return false;
    *state += entry.first;
    state->push_back('\0');
    state->append(reinterpret_cast<const char*>(&hive.m_connection), sizeof(hive.m_connection));
    state->append(reinterpret_cast<const char*>(header), sizeof(header));
  }
  return true;
}

bool RegistryHive::SharedHeader(unsigned char header[48]) {
  if (m_sharedIndex == nullptr) return false;
  // A commit writes the second copy, then the first: read them the other way
  // round, and a header being written shows as two copies that differ.
  const unsigned char* index = const_cast<const unsigned char*>(m_sharedIndex);
  unsigned char second[48];
  std::atomic_thread_fence(std::memory_order_seq_cst);
  std::memcpy(header, index, 48);
  std::atomic_thread_fence(std::memory_order_seq_cst);
  std::memcpy(second, index + 48, 48);
  // Byte 12 tells an index that its connections have built.
  return header[12] != 0 && std::memcmp(header, second, sizeof(second)) == 0;
}

bool RegistryHive::CacheIsFresh() {
  unsigned char header[48];
  if (!SharedHeader(header)) {
    m_cache->Clear();
    return false;
  }
  if (m_cache->valid && !m_cache->Full() && std::memcmp(header, m_cache->header, sizeof(header)) == 0) return true;
  // Another connection committed: the values of keys read whole are set
  // apart, for the keys it did not touch.
  if (m_cache->valid && !m_cache->Full())
    m_cache->SetApart();
  else
    m_cache->Clear();
  std::memcpy(m_cache->header, header, sizeof(header));
  m_cache->valid = true;
  return true;
}

DWORD RegistryHive::MaximumAccess(const plat::Identity& who) const {
  if (who.IsAdministrator()) return KEY_ALL_ACCESS;
  if (m_kind == Kind::Machine || RegistryName::EqualNoCase(m_name, u".DEFAULT")) return KEY_READ;
  // Another account's hive is closed to an ordinary account.
  return RegistryName::EqualNoCase(who.HiveName(), m_name) ? DWORD(KEY_ALL_ACCESS) : 0;
}

// ---------------------------------------------------------------------------
// Transaction

namespace {

// The buffer a look-up key is built in, the thread's own. A thread's first
// use registers its destructor under the loader's lock: that is done before
// the hive's lock is taken, for a module's constructor may hold the
// loader's lock and wait for the hive's.
std::string& ThreadCacheKey() {
  thread_local plat::ThreadOwned<std::string> t_cacheKey;
  return *t_cacheKey;
}

// CacheKey built in the thread's buffer, for a look-up: most hit, and only a
// miss keeps a key of its own. Valid until the thread's next look-up.
const std::string& LookupKey(int64_t id, const void* fold, size_t size) {
  std::string& key = ThreadCacheKey();
  LayOutCacheKey(key, id, fold, size);
  return key;
}

}  // namespace

RegistryHive::Transaction::Transaction(RegistryHive& hive, bool write)
    : m_hive(hive), m_lock(hive.m_lock, std::defer_lock), m_status(ERROR_SUCCESS), m_open(false), m_write(write) {
  ThreadCacheKey();
  m_lock.lock();
  m_status = m_hive.Connect();
  if (m_status != ERROR_SUCCESS) return;
  if (!write) {
    m_cached = m_hive.CacheIsFresh();
    if (m_cached && g_recordingCount.load(std::memory_order_acquire) != 0) {
      std::memcpy(m_seen, m_hive.m_cache->header, sizeof(m_seen));
      m_seenValid = true;
    }
    return;
  }
  sqlite3_stmt* st = Prepare("BEGIN IMMEDIATE");
  if (st == nullptr) return;
  int rc = sqlite3_step(st);
  sqlite3_reset(st);
  if (rc != SQLITE_DONE) {
    Fail(rc);
    return;
  }
  m_open = true;
  // No other writer can commit until this one ends: the header now is the
  // state this transaction changes.
  m_keepsCache = m_hive.CacheIsFresh();
}

RegistryHive::Transaction::~Transaction() {
  if (m_open) {
    if (sqlite3_stmt* st = Prepare(kRollback)) {
      sqlite3_step(st);
      sqlite3_reset(st);
    }
  }
  if (m_committed && m_status == ERROR_SUCCESS && KeepCacheAfterCommit()) return;
  if (m_committed || m_status != ERROR_SUCCESS) {
    m_hive.m_cache->Clear();
  } else if (m_cached && m_open) {
    // What this transaction added was read from the file as it was when the
    // file was opened for it: it holds only if no commit came in between.
    unsigned char header[48];
    if (!m_hive.SharedHeader(header) || std::memcmp(header, m_hive.m_cache->header, sizeof(header)) != 0)
      m_hive.m_cache->Clear();
  }
}

bool RegistryHive::Transaction::KeepCacheAfterCommit() {
  // Every change touches a key: one that was neither a value's write, a key
  // made nor a delete is not told here.
  if (!m_keepsCache || m_touched.size() != m_valuesWritten.size() + m_keysMade.size() + m_deleteTouches)
    return false;
  // The index counts each change of its header: one more than the state the
  // transaction began on is this commit alone, no other process's after it.
  unsigned char now[48];
  uint32_t before = 0, after = 0;
  std::memcpy(&before, m_hive.m_cache->header + 8, sizeof before);
  if (!m_hive.SharedHeader(now)) return false;
  std::memcpy(&after, now + 8, sizeof after);
  if (after != before + 1) return false;
  ReadCache& cache = *m_hive.m_cache;
  // A value written is kept as written, in the order of the writes: no other
  // commit came between (the count above), so it is what the hive holds, and
  // a key read whole stays whole.
  for (ValueWritten& written : m_valuesWritten) {
    std::string cacheKey = CacheKey(written.key, written.fold);
    cache.bytes += cacheKey.size() + written.data.size();
    ReadCache::Value& kept = cache.values[std::move(cacheKey)];
    kept.found = written.there;
    kept.type = written.there ? written.type : 0;
    kept.data = std::move(written.data);
  }
  // A key made is found from now on, and a walk that failed may pass it.
  for (const Made& made : m_keysMade) {
    cache.children[CacheKey(made.parent, made.fold)] = made.key;
    cache.keys[made.key] = {made.written, true, true};
  }
  if (!m_keysMade.empty())
    for (auto it = cache.walks.begin(); it != cache.walks.end();)
      it = it->second.first != ERROR_SUCCESS ? cache.walks.erase(it) : std::next(it);
  if (!m_keysGone.empty() || !m_valuesCleared.empty()) {
    // A key gone takes its values and the names below it; a walk to it no
    // longer ends there (a walk ends on a key below every key it passed, so
    // a walk to a key that stays passed none that went), and a name that
    // led to it leads nowhere. A name missing stays missing.
    const std::unordered_set<int64_t> gone(m_keysGone.begin(), m_keysGone.end());
    std::unordered_set<int64_t> emptied(gone);
    emptied.insert(m_valuesCleared.begin(), m_valuesCleared.end());
    const auto KeyOf = [](const std::string& cacheKey) {
      int64_t id = 0;
      std::memcpy(&id, cacheKey.data(), sizeof(id));
      return id;
    };
    for (int64_t id : gone) cache.keys[id] = {-1, false, true};
    for (int64_t id : emptied) cache.wholeKeys.erase(id);
    for (auto it = cache.values.begin(); it != cache.values.end();)
      it = emptied.count(KeyOf(it->first)) != 0 ? cache.values.erase(it) : std::next(it);
    for (auto it = cache.children.begin(); it != cache.children.end();) {
      if (gone.count(KeyOf(it->first)) != 0) {
        it = cache.children.erase(it);
        continue;
      }
      if (gone.count(it->second) != 0) it->second = 0;
      ++it;
    }
    for (auto it = cache.walks.begin(); it != cache.walks.end();)
      it = it->second.first == ERROR_SUCCESS && gone.count(it->second.second) != 0 ? cache.walks.erase(it)
                                                                                   : std::next(it);
  }
  // The last writes as this commit left them (the last of a key's touches).
  for (const Touched& touched : m_touched) {
    if (touched.written < 0) {
      // Not told: nor is whether it is there.
      cache.keys.erase(touched.key);
      cache.wholeTree = false;
    } else {
      cache.keys[touched.key] = {touched.written, true, true};
    }
  }
  std::memcpy(cache.header, now, sizeof now);
  return true;
}

sqlite3_stmt* RegistryHive::Transaction::Query(const char* sql) {
  if (!m_open && !m_write && m_status == ERROR_SUCCESS) {
    sqlite3_stmt* st = Prepare(kBegin);
    if (st == nullptr) return nullptr;
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) {
      Fail(rc);
      return nullptr;
    }
    m_open = true;
  }
  if (!m_open) {
    if (m_status == ERROR_SUCCESS) m_status = ERROR_REGISTRY_IO_FAILED;
    return nullptr;
  }
  return Prepare(sql);
}

LONG RegistryHive::Transaction::Fail(int rc) {
  LONG status = MapSqlite(m_hive.m_db, rc);
  if (status == ERROR_SUCCESS) status = ERROR_REGISTRY_IO_FAILED;
  if (m_status == ERROR_SUCCESS) m_status = status;
  return m_status;
}

sqlite3_stmt* RegistryHive::Transaction::Prepare(const char* sql) {
  auto it = m_hive.m_statements.find(sql);
  if (it != m_hive.m_statements.end()) return it->second;
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v3(m_hive.m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(st);
    Fail(rc);
    return nullptr;
  }
  m_hive.m_statements[sql] = st;
  return st;
}

LONG RegistryHive::Transaction::Commit() {
  if (m_status != ERROR_SUCCESS) return m_status;
  if (!m_open) return ERROR_REGISTRY_IO_FAILED;
  sqlite3_stmt* st = Prepare("COMMIT");
  if (st == nullptr) return m_status;
  int rc = sqlite3_step(st);
  sqlite3_reset(st);
  if (rc != SQLITE_DONE) return Fail(rc);
  m_open = false;
  m_committed = true;
  return ERROR_SUCCESS;
}

namespace {
// Resets a statement and clears its bindings when a call is done with it.
struct Step {
  sqlite3_stmt* st;
  explicit Step(sqlite3_stmt* s) : st(s) {}
  ~Step() {
    if (st != nullptr) {
      sqlite3_reset(st);
      sqlite3_clear_bindings(st);
    }
  }
};
}  // namespace

LONG RegistryHive::Transaction::CheckKey(int64_t key) {
  Note(key, false);
  if (m_status != ERROR_SUCCESS) return m_status;
  if (m_cached) {
    auto it = m_hive.m_cache->keys.find(key);
    if (it != m_hive.m_cache->keys.end()) return it->second.there ? ERROR_SUCCESS : ERROR_KEY_DELETED;
    if (KeepWholeTree() != ERROR_SUCCESS) return m_status;
    if (m_hive.m_cache->wholeTree) {
      it = m_hive.m_cache->keys.find(key);
      return it != m_hive.m_cache->keys.end() && it->second.there ? ERROR_SUCCESS : ERROR_KEY_DELETED;
    }
  }
  // The key's last write comes with its row: a recording's seal asks for it
  // next, and needs no transaction of its own then.
  sqlite3_stmt* st = Query(kKeyRow);
  if (st == nullptr) return m_status;
  Step guard(st);
  sqlite3_bind_int64(st, 1, key);
  int rc = sqlite3_step(st);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return Fail(rc);
  if (m_cached) KeepKeyRow(key, rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1);
  return rc == SQLITE_ROW ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

LONG RegistryHive::Transaction::FindChild(int64_t parent, const RegistryName& name, int64_t* child) {
  return FindChildByFold(parent, name.Fold().data(), name.Fold().size(), child);
}

LONG RegistryHive::Transaction::FindChildByFold(int64_t parent, const char* fold, size_t size, int64_t* child) {
  if (m_status != ERROR_SUCCESS) return m_status;
  if (m_cached) {
    const std::string& cacheKey = LookupKey(parent, fold, size);
    auto it = m_hive.m_cache->children.find(cacheKey);
    if (it != m_hive.m_cache->children.end()) {
      // A child found holds while it exists; none found, until the parent's
      // sub-keys change.
      if (it->second == 0) {
        Note(parent);
        return ERROR_FILE_NOT_FOUND;
      }
      *child = it->second;
      Note(*child, false);
      return ERROR_SUCCESS;
    }
    if (KeepWholeTree() != ERROR_SUCCESS) return m_status;
    if (m_hive.m_cache->wholeTree) {
      it = m_hive.m_cache->children.find(cacheKey);
      if (it == m_hive.m_cache->children.end() || it->second == 0) {
        Note(parent);
        return ERROR_FILE_NOT_FOUND;
      }
      *child = it->second;
      Note(*child, false);
      return ERROR_SUCCESS;
    }
  }
  sqlite3_stmt* st = Query("SELECT id FROM keys WHERE parent=?1 AND fold=?2");
  if (st == nullptr) return m_status;
  Step guard(st);
  sqlite3_bind_int64(st, 1, parent);
  BindBytes(st, 2, fold, size);
  int rc = sqlite3_step(st);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return Fail(rc);
  const int64_t found = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
  if (m_cached) {
    m_hive.m_cache->bytes += sizeof(parent) + size;
    m_hive.m_cache->children.emplace(CacheKey(parent, fold, size), found);
  }
  if (rc == SQLITE_DONE) {
    Note(parent);
    // What a recording notes of a missing name is the parent's last write:
    // read now, in this transaction, its seal needs none of its own.
    int64_t written = 0;
    if (m_cached && Written(parent, &written) != ERROR_SUCCESS) return m_status;
    return ERROR_FILE_NOT_FOUND;
  }
  *child = found;
  if (m_cached) {
    // There; its last write stays as it was read, if it was.
    auto kept = m_hive.m_cache->keys.emplace(found, ReadCache::KeyRow{0, true, false});
    kept.first->second.there = true;
  }
  Note(found, false);
  return ERROR_SUCCESS;
}

LONG RegistryHive::Transaction::Walk(int64_t key, const std::vector<RegistryName>& parts, int64_t* found) {
  LONG status = CheckKey(key);
  for (size_t i = 0; status == ERROR_SUCCESS && i < parts.size(); ++i) status = FindChild(key, parts[i], &key);
  if (status == ERROR_SUCCESS) *found = key;
  return status;
}

LONG RegistryHive::Transaction::WalkFolded(int64_t key, const std::string& foldedPath, int64_t* found) {
  LONG status = CheckKey(key);
  // The names are the runs of units between folded backslashes.
  const char* fold = foldedPath.data();
  const size_t size = foldedPath.size();
  for (size_t at = 0; status == ERROR_SUCCESS && at < size;) {
    size_t end = at;
    while (end + 1 < size && !(fold[end] == 0 && fold[end + 1] == '\\')) end += 2;
    status = FindChildByFold(key, fold + at, end - at, &key);
    at = end + 2;
  }
  if (status == ERROR_SUCCESS) *found = key;
  return status;
}

bool RegistryHive::Transaction::KeptWalk(int64_t key, const std::string& foldedPath, LONG* status,
                                         int64_t* found) {
  if (m_status != ERROR_SUCCESS || !m_cached) return false;
  auto it = m_hive.m_cache->walks.find(LookupKey(key, foldedPath.data(), foldedPath.size()));
  if (it == m_hive.m_cache->walks.end()) return false;
  // A kept failure does not tell which key lacked the next name: a recording
  // walks again and notes each key on the way. A kept success depends on
  // its end alone: a key on the way that goes takes the end with it.
  if (it->second.first != ERROR_SUCCESS && g_recordingCount.load(std::memory_order_acquire) != 0) return false;
  *status = it->second.first;
  if (*status == ERROR_SUCCESS) {
    *found = it->second.second;
    Note(*found, false);
  }
  return true;
}

void RegistryHive::Transaction::KeepWalk(int64_t key, const std::string& foldedPath, LONG status, int64_t found) {
  // Only what the hive's state alone decides is kept.
  if (m_status != ERROR_SUCCESS || !m_cached) return;
  if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND && status != ERROR_KEY_DELETED) return;
  std::string cacheKey = CacheKey(key, foldedPath);
  m_hive.m_cache->bytes += cacheKey.size();
  m_hive.m_cache->walks[std::move(cacheKey)] = {status, status == ERROR_SUCCESS ? found : 0};
}

LONG RegistryHive::Transaction::KeyFlags(int64_t key, bool* isVolatile, int* depth) {
  Note(key, false);
  if (m_status != ERROR_SUCCESS) return m_status;
  sqlite3_stmt* st = Query(kKeyRow);
  if (st == nullptr) return m_status;
  Step guard(st);
  sqlite3_bind_int64(st, 1, key);
  int rc = sqlite3_step(st);
  if (rc == SQLITE_DONE) return ERROR_KEY_DELETED;
  if (rc != SQLITE_ROW) return Fail(rc);
  *isVolatile = sqlite3_column_int(st, 1) != 0;
  *depth = sqlite3_column_int(st, 2);
  return ERROR_SUCCESS;
}

LONG RegistryHive::Transaction::Touch(int64_t key) {
  if (m_status != ERROR_SUCCESS) return m_status;
  m_touched.push_back({key, -2});
  // Never the same time twice: a reader that kept a key's last write tells
  // every change of the key by it.
  sqlite3_stmt* st = Query("UPDATE keys SET written=max(?2,written+1) WHERE id=?1");
  if (st == nullptr) return m_status;
  {
    Step guard(st);
    sqlite3_bind_int64(st, 1, key);
    sqlite3_bind_int64(st, 2, NowFileTime());
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) return Fail(rc);
  }
  // Read back by the look-up of a key's row, in the same transaction: a
  // RETURNING clause makes each update keep a journal of its own.
  st = Query(kKeyRow);
  if (st == nullptr) return m_status;
  Step guard(st);
  sqlite3_bind_int64(st, 1, key);
  const int rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) m_touched.back().written = sqlite3_column_int64(st, 0);
  return rc == SQLITE_ROW || rc == SQLITE_DONE ? ERROR_SUCCESS : Fail(rc);
}

LONG RegistryHive::Transaction::AddChild(int64_t parent, const RegistryName& name, bool isVolatile,
                                         int64_t* child) {
  bool parentVolatile = false;
  int depth = 0;
  LONG status = KeyFlags(parent, &parentVolatile, &depth);
  if (status != ERROR_SUCCESS) return status;
  if (parentVolatile && !isVolatile) return ERROR_CHILD_MUST_BE_VOLATILE;
  if (depth >= kMaxDepth) return ERROR_INVALID_PARAMETER;
  int64_t written = 0;
  sqlite3_stmt* st = Query(
      "INSERT INTO keys(parent,name,fold,volatile,boot,depth,written) VALUES(?1,?2,?3,?4,?5,?6,?7)");
  if (st == nullptr) return m_status;
  {
    Step guard(st);
    std::string stored = name.Stored();
    sqlite3_bind_int64(st, 1, parent);
    BindBytes(st, 2, stored.data(), stored.size());
    BindBytes(st, 3, name.Fold().data(), name.Fold().size());
    sqlite3_bind_int(st, 4, isVolatile ? 1 : 0);
    sqlite3_bind_text(st, 5, isVolatile ? BootId().c_str() : "", -1, SQLITE_STATIC);
    sqlite3_bind_int(st, 6, depth + 1);
    written = NowFileTime();
    sqlite3_bind_int64(st, 7, written);
    int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) return Fail(rc);
  }
  *child = sqlite3_last_insert_rowid(m_hive.m_db);
  m_keysMade.push_back({parent, name.Fold(), *child, written});
  return Touch(parent);
}

LONG RegistryHive::Transaction::ChildCount(int64_t parent, DWORD* count) {
  Note(parent);
  if (m_status != ERROR_SUCCESS) return m_status;
  sqlite3_stmt* st = Query("SELECT count(*) FROM keys WHERE parent=?1");
  if (st == nullptr) return m_status;
  Step guard(st);
  sqlite3_bind_int64(st, 1, parent);
  int rc = sqlite3_step(st);
  if (rc != SQLITE_ROW) return Fail(rc);
  *count = DWORD(sqlite3_column_int64(st, 0));
  return ERROR_SUCCESS;
}

LONG RegistryHive::Transaction::Stamp(uint64_t stamp[3]) {
  if (m_status != ERROR_SUCCESS) return m_status;
  sqlite3_stmt* st = Query("PRAGMA data_version");
  if (st == nullptr) return m_status;
  Step guard(st);
  int rc = sqlite3_step(st);
  if (rc != SQLITE_ROW) return Fail(rc);
  stamp[0] = m_hive.m_connection;
  stamp[1] = uint64_t(sqlite3_column_int64(st, 0));
  stamp[2] = uint64_t(sqlite3_total_changes64(m_hive.m_db));
  return ERROR_SUCCESS;
}

sqlite3_stmt* RegistryHive::Transaction::StepStatement(const char* const (&sql)[2], int64_t key, DWORD index,
                                                      const EnumCursor* cursor, uint64_t stamp[3], StepFrom* from) {
  *from = index == 0 ? StepFrom::First : StepFrom::Counting;
  if (cursor != nullptr && Stamp(stamp) != ERROR_SUCCESS) return nullptr;
  const bool follow = cursor != nullptr && cursor->valid && cursor->key == key &&
                      (index == cursor->index || (cursor->index != 0xFFFFFFFFu && index == cursor->index + 1)) &&
                      std::equal(stamp, stamp + 3, cursor->stamp);
  if (follow) *from = index == cursor->index ? StepFrom::CursorRow : StepFrom::AfterCursor;
  return Query(sql[*from == StepFrom::Counting ? 0 : 1]);
}

void RegistryHive::Transaction::Remember(EnumCursor* cursor, int64_t key, DWORD index, const uint64_t stamp[3]) {
  cursor->key = key;
  cursor->index = index;
  std::copy(stamp, stamp + 3, cursor->stamp);
  cursor->valid = true;
}

LONG RegistryHive::Transaction::NthChild(int64_t parent, DWORD index, std::u16string* name, int64_t* written,
                                         EnumCursor* cursor) {
  Note(parent);
  if (m_status != ERROR_SUCCESS) return m_status;
  uint64_t stamp[3] = {0, 0, 0};
  StepFrom from = StepFrom::Counting;
  sqlite3_stmt* st = StepStatement(kSubKeySteps, parent, index, cursor, stamp, &from);
  if (st == nullptr) return m_status;
  Step guard(st);
  sqlite3_bind_int64(st, 1, parent);
  if (from == StepFrom::Counting) {
    sqlite3_bind_int64(st, 2, index);
  } else if (from == StepFrom::First) {
    sqlite3_bind_double(st, 2, kBelowEveryFold);
  } else if (from == StepFrom::CursorRow) {
    BindBytes(st, 2, cursor->lastFold.data(), cursor->lastFold.size());
  } else {
    // The least blob above the cursor's: its bytes and one zero byte.
    std::string after = cursor->lastFold;
    after.push_back('\0');
    sqlite3_bind_blob64(st, 2, after.data(), after.size(), SQLITE_TRANSIENT);
  }
  int rc = sqlite3_step(st);
  if (rc == SQLITE_DONE) return ERROR_NO_MORE_ITEMS;
  if (rc != SQLITE_ROW) return Fail(rc);
  *name = ColumnName(st, 0);
  if (!IsSubKeyRow(st, 0, sqlite3_column_int64(st, 3), *name)) return Fail(SQLITE_CORRUPT);
  *written = sqlite3_column_int64(st, 1);
  if (cursor != nullptr) {
    const void* fold = sqlite3_column_blob(st, 2);
    cursor->lastFold.assign(fold ? static_cast<const char*>(fold) : "", size_t(sqlite3_column_bytes(st, 2)));
    Remember(cursor, parent, index, stamp);
  }
  return ERROR_SUCCESS;
}

LONG RegistryHive::Transaction::Children(int64_t parent,
                                         std::vector<std::pair<std::u16string, int64_t>>* children) {
  Note(parent);
  children->clear();
  if (m_status != ERROR_SUCCESS) return m_status;
  sqlite3_stmt* st = Query(kChildRows);
  if (st == nullptr) return m_status;
  Step guard(st);
  sqlite3_bind_int64(st, 1, parent);
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    children->emplace_back(ColumnName(st, 0), sqlite3_column_int64(st, 1));
    if (!IsSubKeyRow(st, 0, children->back().second, children->back().first)) return Fail(SQLITE_CORRUPT);
  }
  return rc == SQLITE_DONE ? ERROR_SUCCESS : Fail(rc);
}

LONG RegistryHive::Transaction::Info(int64_t key, KeyInfo* info) {
  Note(key);
  *info = KeyInfo();
  if (m_status != ERROR_SUCCESS) return m_status;
  sqlite3_stmt* st = Query(kKeyRow);
  if (st == nullptr) return m_status;
  {
    Step guard(st);
    sqlite3_bind_int64(st, 1, key);
    int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return Fail(rc);
    if (m_cached) KeepKeyRow(key, rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1);
    if (rc == SQLITE_DONE) return ERROR_KEY_DELETED;
    info->written = sqlite3_column_int64(st, 0);
  }
  // Lengths in bytes, whatever the storage class a row holds, as a blob of
  // it would have them (a text's in the file's encoding, a number's as text):
  // the rows counted from the lowest bound of the enumerations' statements.
  int64_t longestName = 0, longestData = 0;
  st = Query(kSubKeySteps[1]);
  if (st == nullptr) return m_status;
  {
    Step guard(st);
    sqlite3_bind_int64(st, 1, key);
    sqlite3_bind_double(st, 2, kBelowEveryFold);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      ++info->subKeys;
      longestName = std::max<int64_t>(longestName, sqlite3_column_bytes(st, 0));
    }
    if (rc != SQLITE_DONE) return Fail(rc);
    info->maxSubKeyName = DWORD(longestName / 2);
  }
  st = Query(kValueSteps[1]);
  if (st == nullptr) return m_status;
  Step guard(st);
  sqlite3_bind_int64(st, 1, key);
  sqlite3_bind_int64(st, 2, kBelowEveryId);
  longestName = 0;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    ++info->values;
    longestName = std::max<int64_t>(longestName, sqlite3_column_bytes(st, 0));
    longestData = std::max<int64_t>(longestData, sqlite3_column_bytes(st, 2));
  }
  if (rc != SQLITE_DONE) return Fail(rc);
  info->maxValueName = DWORD(longestName / 2);
  info->maxValueData = DWORD(longestData);
  return ERROR_SUCCESS;
}

void RegistryHive::Transaction::TakeValueRow(sqlite3_stmt* st, ValueView* value) {
  value->name = ColumnName(st, 0);
  TakeValueTypeAndData(st, 1, value);
}

void RegistryHive::Transaction::TakeValueTypeAndData(sqlite3_stmt* st, int column, ValueView* value) {
  value->type = DWORD(sqlite3_column_int64(st, column));
  const void* data = sqlite3_column_blob(st, column + 1);
  m_valueBytes.assign(data ? static_cast<const char*>(data) : "", size_t(sqlite3_column_bytes(st, column + 1)));
  value->data = reinterpret_cast<const BYTE*>(m_valueBytes.data());
  value->size = DWORD(m_valueBytes.size());
}

LONG RegistryHive::Transaction::KeepWholeKey(int64_t key) {
  if (m_status != ERROR_SUCCESS || !m_cached) return m_status;
  ReadCache& cache = *m_hive.m_cache;
  if (cache.wholeKeys.count(key) != 0) return ERROR_SUCCESS;
  if (!cache.earlier.empty() && TakeEarlier(key)) return m_status;
  // One pass over the rows: a key found too large on the way is not kept.
  // Each row goes straight into what is kept: its name is not needed, its
  // fold is the look-up's.
  sqlite3_stmt* st = Query("SELECT type, data, fold FROM vals WHERE key=?1");
  if (st == nullptr) return m_status;
  Step guard(st);
  sqlite3_bind_int64(st, 1, key);
  std::vector<std::pair<std::string, ReadCache::Value>> read;
  size_t bytes = 0;
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const void* data = sqlite3_column_blob(st, 1);
    const size_t size = size_t(sqlite3_column_bytes(st, 1));
    bytes += size;
    if (read.size() >= kWholeKeyMaxValues || bytes > kWholeKeyMaxBytes) return ERROR_SUCCESS;
    const void* fold = sqlite3_column_blob(st, 2);
    auto& entry = read.emplace_back(CacheKey(key, fold, size_t(sqlite3_column_bytes(st, 2))), ReadCache::Value());
    entry.second.found = true;
    entry.second.type = DWORD(sqlite3_column_int64(st, 0));
    if (size != 0) entry.second.data.assign(static_cast<const char*>(data), size);
  }
  if (rc != SQLITE_DONE) return Fail(rc);
  // The key's last write, in the same transaction: what a recording notes of
  // these values, its seal then reads no file.
  int64_t written = 0;
  if (Written(key, &written) != ERROR_SUCCESS) return m_status;
  for (auto& entry : read) {
    cache.bytes += entry.first.size() + entry.second.data.size();
    cache.values.insert_or_assign(std::move(entry.first), std::move(entry.second));
  }
  cache.wholeKeys.insert(key);
  return ERROR_SUCCESS;
}

LONG RegistryHive::Transaction::GetValue(int64_t key, const RegistryName& name, ValueView* value) {
  Note(key);
  return GetValueByFold(key, name.Fold(), value);
}

LONG RegistryHive::Transaction::GetValueByFold(int64_t key, const std::string& fold, ValueView* value) {
  Note(key);
  if (m_status != ERROR_SUCCESS) return m_status;
  const std::string& cacheKey = m_cached ? LookupKey(key, fold.data(), fold.size()) : ThreadCacheKey();
  if (m_cached) {
    auto it = m_hive.m_cache->values.find(cacheKey);
    if (it != m_hive.m_cache->values.end()) {
      const ReadCache::Value& kept = it->second;
      if (!kept.found) return ERROR_FILE_NOT_FOUND;
      value->type = kept.type;
      value->data = reinterpret_cast<const BYTE*>(kept.data.data());
      value->size = DWORD(kept.data.size());
      return ERROR_SUCCESS;
    }
  }
  if (m_cached) {
    // A key seen whole answers for every name; else read it whole once
    // (a small one), as a hive in memory would hold it.
    ReadCache& cache = *m_hive.m_cache;
    if (cache.wholeKeys.count(key) != 0) return ERROR_FILE_NOT_FOUND;
    const LONG status = KeepWholeKey(key);
    if (status != ERROR_SUCCESS) return status;
    if (cache.wholeKeys.count(key) != 0) {
      auto it = cache.values.find(cacheKey);
      if (it == cache.values.end() || !it->second.found) return ERROR_FILE_NOT_FOUND;
      const ReadCache::Value& kept = it->second;
      value->type = kept.type;
      value->data = reinterpret_cast<const BYTE*>(kept.data.data());
      value->size = DWORD(kept.data.size());
      return ERROR_SUCCESS;
    }
  }
  sqlite3_stmt* st = Query("SELECT type, data FROM vals WHERE key=?1 AND fold=?2");
  if (st == nullptr) return m_status;
  Step guard(st);
  sqlite3_bind_int64(st, 1, key);
  BindBytes(st, 2, fold.data(), fold.size());
  int rc = sqlite3_step(st);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return Fail(rc);
  if (rc == SQLITE_ROW) TakeValueTypeAndData(st, 0, value);
  if (m_cached) {
    ReadCache::Value kept;
    kept.found = rc == SQLITE_ROW;
    if (kept.found) {
      kept.type = value->type;
      kept.data = m_valueBytes;
    }
    m_hive.m_cache->bytes += cacheKey.size() + kept.data.size();
    m_hive.m_cache->values.emplace(std::string(cacheKey), std::move(kept));
  }
  return rc == SQLITE_ROW ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LONG RegistryHive::Transaction::NthValue(int64_t key, DWORD index, ValueView* value, EnumCursor* cursor) {
  Note(key);
  if (m_status != ERROR_SUCCESS) return m_status;
  uint64_t stamp[3] = {0, 0, 0};
  StepFrom from = StepFrom::Counting;
  sqlite3_stmt* st = StepStatement(kValueSteps, key, index, cursor, stamp, &from);
  if (st == nullptr) return m_status;
  // No row id lies above the greatest.
  if (from == StepFrom::AfterCursor && cursor->lastId == std::numeric_limits<int64_t>::max())
    return ERROR_NO_MORE_ITEMS;
  Step guard(st);
  sqlite3_bind_int64(st, 1, key);
  // Row ids are whole numbers: the row after the cursor's is at or above its id and one.
  sqlite3_bind_int64(st, 2,
                     from == StepFrom::Counting      ? int64_t(index)
                     : from == StepFrom::First       ? kBelowEveryId
                     : from == StepFrom::CursorRow   ? cursor->lastId
                                                     : cursor->lastId + 1);
  int rc = sqlite3_step(st);
  if (rc == SQLITE_DONE) return ERROR_NO_MORE_ITEMS;
  if (rc != SQLITE_ROW) return Fail(rc);
  TakeValueRow(st, value);
  if (cursor != nullptr) {
    cursor->lastId = sqlite3_column_int64(st, 3);
    Remember(cursor, key, index, stamp);
  }
  return ERROR_SUCCESS;
}

LONG RegistryHive::Transaction::SetValue(int64_t key, const RegistryName& name, DWORD type, const BYTE* data,
                                         DWORD size) {
  if (m_status != ERROR_SUCCESS) return m_status;
  // An existing value keeps the case of its name.
  sqlite3_stmt* st = Query(
      "INSERT INTO vals(key,name,fold,type,data) VALUES(?1,?2,?3,?4,?5)"
      " ON CONFLICT(key,fold) DO UPDATE SET type=excluded.type, data=excluded.data");
  if (st == nullptr) return m_status;
  {
    Step guard(st);
    std::string stored = name.Stored();
    sqlite3_bind_int64(st, 1, key);
    BindBytes(st, 2, stored.data(), stored.size());
    BindBytes(st, 3, name.Fold().data(), name.Fold().size());
    sqlite3_bind_int64(st, 4, type);
    BindBytes(st, 5, data, size);
    int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) return Fail(rc);
  }
  // The bytes are kept only when the answers will be.
  m_valuesWritten.push_back(
      {key, name.Fold(), true, type,
       m_keepsCache && size != 0 ? std::string(reinterpret_cast<const char*>(data), size) : std::string()});
  return Touch(key);
}

LONG RegistryHive::Transaction::DeleteValue(int64_t key, const RegistryName& name) {
  if (m_status != ERROR_SUCCESS) return m_status;
  sqlite3_stmt* st = Query("DELETE FROM vals WHERE key=?1 AND fold=?2");
  if (st == nullptr) return m_status;
  {
    Step guard(st);
    sqlite3_bind_int64(st, 1, key);
    BindBytes(st, 2, name.Fold().data(), name.Fold().size());
    int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) return Fail(rc);
  }
  if (sqlite3_changes(m_hive.m_db) == 0) return ERROR_FILE_NOT_FOUND;
  m_valuesWritten.push_back({key, name.Fold(), false, 0, std::string()});
  return Touch(key);
}

LONG RegistryHive::Transaction::RowsBelow(int64_t key, bool names, std::vector<BelowRow>* rows) {
  rows->clear();
  // Each row once, parents first, the root never: the start comes again only
  // when a loop of damaged rows leads back to it, and a loop ends there.
  std::unordered_set<int64_t> met;
  sqlite3_stmt* st = Query(kChildRows);
  if (st == nullptr) return m_status;
  int64_t parent = key;
  for (size_t next = 0;; parent = (*rows)[next++].id) {
    {
      Step guard(st);
      sqlite3_bind_int64(st, 1, parent);
      int rc;
      while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const int64_t id = sqlite3_column_int64(st, 1);
        if (id == kRootKey || !met.insert(id).second) continue;
        BelowRow row{id, parent, std::u16string(), false};
        if (names) {
          row.name = ColumnName(st, 0);
          row.subKeyRow = IsSubKeyRow(st, 0, id, row.name);
        }
        rows->push_back(std::move(row));
      }
      if (rc != SQLITE_DONE) return Fail(rc);
    }
    // The start reached again has its rows met already.
    while (next < rows->size() && (*rows)[next].id == key) ++next;
    if (next == rows->size()) return ERROR_SUCCESS;
  }
}

LONG RegistryHive::Transaction::KeysBelow(int64_t key, std::vector<int64_t>* all, std::vector<int64_t>* reached) {
  reached->clear();
  all->assign(1, key);
  std::vector<BelowRow> rows;
  if (RowsBelow(key, false, &rows) != ERROR_SUCCESS) return m_status;
  for (const BelowRow& row : rows) {
    reached->push_back(row.id);
    if (row.id != key) all->push_back(row.id);
  }
  return ERROR_SUCCESS;
}

LONG RegistryHive::Transaction::DeleteRows(const std::vector<int64_t>& valuesOf, const std::vector<int64_t>& keys) {
  sqlite3_stmt* st = Query("DELETE FROM vals WHERE key=?1");
  for (size_t i = 0; st != nullptr && i < valuesOf.size(); ++i) {
    Step guard(st);
    sqlite3_bind_int64(st, 1, valuesOf[i]);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) return Fail(rc);
  }
  if (st != nullptr) st = Query("DELETE FROM keys WHERE id=?1");
  for (size_t i = 0; st != nullptr && i < keys.size(); ++i) {
    Step guard(st);
    sqlite3_bind_int64(st, 1, keys[i]);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) return Fail(rc);
    if (sqlite3_changes(m_hive.m_db) != 0) m_keysGone.push_back(keys[i]);
  }
  return st == nullptr ? m_status : ERROR_SUCCESS;
}

LONG RegistryHive::Transaction::DeleteTree(int64_t key) {
  if (m_status != ERROR_SUCCESS) return m_status;
  int64_t parent = 0;
  sqlite3_stmt* st = Query(kKeyRow);
  if (st == nullptr) return m_status;
  {
    Step guard(st);
    sqlite3_bind_int64(st, 1, key);
    int rc = sqlite3_step(st);
    if (rc == SQLITE_DONE) return ERROR_KEY_DELETED;
    if (rc != SQLITE_ROW) return Fail(rc);
    parent = sqlite3_column_int64(st, 3);
  }
  // The key and every key the walk reaches, their values first.
  std::vector<int64_t> all, reached;
  if (KeysBelow(key, &all, &reached) != ERROR_SUCCESS || DeleteRows(all, all) != ERROR_SUCCESS) return m_status;
  if (parent == 0) return ERROR_SUCCESS;
  ++m_deleteTouches;
  return Touch(parent);
}

LONG RegistryHive::Transaction::Descendants(int64_t key, std::vector<std::u16string>* paths) {
  Note(0);
  paths->clear();
  if (m_status != ERROR_SUCCESS) return m_status;
  // The walk of DeleteTree, parents before their children (each row comes
  // once, after the row that reached it).
  std::vector<BelowRow> rows;
  if (RowsBelow(key, true, &rows) != ERROR_SUCCESS) return m_status;
  std::unordered_map<int64_t, size_t> named;  // id: index in paths
  for (BelowRow& row : rows) {
    if (row.id == key || !row.subKeyRow || named.count(row.id) != 0) continue;
    if (row.parent == key) {
      named[row.id] = paths->size();
      paths->push_back(std::move(row.name));
    } else if (auto above = named.find(row.parent); above != named.end()) {
      std::u16string path = (*paths)[above->second] + u"\\" + row.name;
      named[row.id] = paths->size();
      paths->push_back(std::move(path));
    }
  }
  return ERROR_SUCCESS;
}

LONG RegistryHive::Transaction::ClearKey(int64_t key) {
  if (m_status != ERROR_SUCCESS) return m_status;
  // The values of the key and of every key the walk reaches, then those
  // keys: the key itself only when a loop of damaged rows reached it.
  std::vector<int64_t> all, reached;
  m_valuesCleared.push_back(key);
  if (KeysBelow(key, &all, &reached) != ERROR_SUCCESS || DeleteRows(all, reached) != ERROR_SUCCESS) return m_status;
  ++m_deleteTouches;
  return Touch(key);
}

// ---------------------------------------------------------------------------
// Recordings of reads

void RegistryHive::Transaction::Note(int64_t key, bool content) {
  // A write needs no note: its commit moves the header a recording checks.
  if (m_write || g_recordingCount.load(std::memory_order_acquire) == 0) return;
  std::lock_guard<std::mutex> lock(g_recordingsLock);
  NoteLocked(m_hive.shared_from_this(), content ? key : -key, m_seenValid ? m_seen : nullptr);
}

LONG RegistryHive::Transaction::Written(int64_t key, int64_t* written) {
  if (m_status != ERROR_SUCCESS) return m_status;
  // Every stamp that read the key asks again after each commit.
  if (m_cached) {
    auto it = m_hive.m_cache->keys.find(key);
    if (it != m_hive.m_cache->keys.end() && it->second.writtenKnown) {
      *written = it->second.written;
      return ERROR_SUCCESS;
    }
    if (KeepWholeTree() != ERROR_SUCCESS) return m_status;
    it = m_hive.m_cache->keys.find(key);
    if (m_hive.m_cache->wholeTree && (it == m_hive.m_cache->keys.end() || it->second.writtenKnown)) {
      // Row ids are never used again: a key gone stays gone.
      *written = it != m_hive.m_cache->keys.end() ? it->second.written : -1;
      return ERROR_SUCCESS;
    }
  }
  sqlite3_stmt* st = Query(kKeyRow);
  if (st == nullptr) return m_status;
  Step guard(st);
  sqlite3_bind_int64(st, 1, key);
  const int rc = sqlite3_step(st);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return Fail(rc);
  // Row ids are never used again: a key gone stays gone.
  *written = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
  if (m_cached) KeepKeyRow(key, *written);
  return ERROR_SUCCESS;
}

LONG RegistryHive::Transaction::KeepWholeTree() {
  ReadCache& cache = *m_hive.m_cache;
  if (m_status != ERROR_SUCCESS || !m_cached || cache.wholeTree || cache.treeTooBig) return m_status;
  // A state of the hive read for a few keys only reads them.
  if (++cache.rowsRead <= kRowsReadBeforeWholeTree) return ERROR_SUCCESS;
  // Each row as the look-ups by parent and name, by id and of last writes
  // would find it, in maps of their own until the rows are known to be few
  // (one statement, which stops at the first row past the bound), sized as
  // the hive's last read of its tree found them.
  sqlite3_stmt* st = Query("SELECT id, parent, fold, written FROM keys");
  if (st == nullptr) return m_status;
  Step guard(st);
  std::unordered_map<int64_t, ReadCache::KeyRow> keys;
  std::unordered_map<std::string, int64_t> children;
  keys.reserve(cache.treeRows);
  children.reserve(cache.treeRows);
  size_t bytes = 0;
  // The look-up key of each row is laid out here: the thread's own buffer
  // holds the look-up that asked for the tree.
  std::string probe;
  // An entry set apart by another connection's commit serves the row again.
  const auto Take = [](auto& spares, auto& into, const auto& key, const auto& answer) {
    if (auto spare = spares.extract(key)) {
      spare.mapped() = answer;
      if (auto made = into.insert(std::move(spare)); !made.inserted) made.position->second = answer;
    } else {
      into[key] = answer;
    }
  };
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (keys.size() >= size_t(kWholeTreeMaxKeys)) {
      cache.treeTooBig = true;
      return ERROR_SUCCESS;
    }
    const int64_t id = sqlite3_column_int64(st, 0);
    Take(cache.spareKeys, keys, id, ReadCache::KeyRow{sqlite3_column_int64(st, 3), true, true});
    // A parent of NULL reads as 0: only then is its class asked.
    const int64_t parent = sqlite3_column_int64(st, 1);
    if (parent == 0 && sqlite3_column_type(st, 1) == SQLITE_NULL) continue;
    const void* fold = sqlite3_column_blob(st, 2);
    LayOutCacheKey(probe, parent, fold, size_t(sqlite3_column_bytes(st, 2)));
    bytes += probe.size();
    Take(cache.spareChildren, children, probe, id);
  }
  if (rc != SQLITE_DONE) return Fail(rc);
  // What the state's look-ups kept stays where the rows tell nothing of it.
  keys.merge(cache.keys);
  children.merge(cache.children);
  cache.keys.swap(keys);
  cache.children.swap(children);
  cache.bytes += bytes;
  cache.treeRows = cache.keys.size();
  cache.spareKeys.clear();
  cache.spareChildren.clear();
  cache.wholeTree = true;
  return ERROR_SUCCESS;
}

bool RegistryHive::Transaction::TakeEarlier(int64_t key) {
  ReadCache& cache = *m_hive.m_cache;
  const auto it = cache.earlier.find(key);
  if (it == cache.earlier.end()) return false;
  ReadCache::Earlier earlier = std::move(it->second);
  cache.earlier.erase(it);
  int64_t written = 0;
  if (Written(key, &written) != ERROR_SUCCESS || written != earlier.written) return false;
  for (auto& node : earlier.values) {
    cache.bytes += node.key().size() + node.mapped().data.size();
    cache.values.insert(std::move(node));
  }
  cache.wholeKeys.insert(key);
  return true;
}

void RegistryHive::Transaction::KeepKeyRow(int64_t key, int64_t written) {
  m_hive.m_cache->keys[key] = {written, written != -1, true};
}

LONG RegistryHive::Transaction::Noted(int64_t note, int64_t* state) {
  // Whether a key is there is often known from its look-up in the same state.
  if (note < 0 && m_cached && m_status == ERROR_SUCCESS) {
    const auto it = m_hive.m_cache->keys.find(-note);
    if (it != m_hive.m_cache->keys.end() || m_hive.m_cache->wholeTree) {
      *state = it != m_hive.m_cache->keys.end() && it->second.there ? 0 : -1;
      return ERROR_SUCCESS;
    }
  }
  const LONG status = Written(note < 0 ? -note : note, state);
  // A key noted for its being there: only its going counts.
  if (status == ERROR_SUCCESS && note < 0 && *state != -1) *state = 0;
  return status;
}

void RegistryHive::StartRecording(ReadRecording* recording) {
  std::lock_guard<std::mutex> lock(g_recordingsLock);
  g_recordings.push_back(recording);
  g_recordingCount.store(g_recordings.size(), std::memory_order_release);
}

void RegistryHive::StopRecording(ReadRecording* recording) {
  std::lock_guard<std::mutex> lock(g_recordingsLock);
  g_recordings.erase(std::remove(g_recordings.begin(), g_recordings.end(), recording), g_recordings.end());
  g_recordingCount.store(g_recordings.size(), std::memory_order_release);
}

void RegistryHive::NoteAgain(const ReadNotes& notes, const unsigned char header[48]) {
  if (g_recordingCount.load(std::memory_order_acquire) == 0) return;
  std::lock_guard<std::mutex> lock(g_recordingsLock);
  const std::shared_ptr<RegistryHive> hive = notes.hive.lock();
  if (hive == nullptr) return;
  if (notes.whole) NoteLocked(hive, 0, header);
  for (int64_t key : notes.keys) NoteLocked(hive, key, header);
}

void RegistryHive::NoteMissingHive(const std::string& path) {
  if (g_recordingCount.load(std::memory_order_acquire) == 0) return;
  std::lock_guard<std::mutex> lock(g_recordingsLock);
  for (ReadRecording* recording : g_recordings) recording->missingHives.push_back(path);
}

bool RegistryHive::HiveFileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

bool RegistryHive::Seal(ReadNotes* notes) {
  if (!notes->fine) return false;
  std::sort(notes->keys.begin(), notes->keys.end());
  notes->keys.erase(std::unique(notes->keys.begin(), notes->keys.end()), notes->keys.end());
  notes->written.assign(notes->keys.size(), 0);
  Transaction tx(*this, false);
  // The last writes are read as the reads saw the file: no commit since,
  // before the file was opened for them nor while they were read.
  if (tx.Status() != ERROR_SUCCESS || !tx.m_cached ||
      std::memcmp(m_cache->header, notes->header, sizeof(notes->header)) != 0)
    return false;
  for (size_t i = 0; i < notes->keys.size(); ++i)
    if (tx.Noted(notes->keys[i], &notes->written[i]) != ERROR_SUCCESS) return false;
  unsigned char after[48];
  return SharedHeader(after) && std::memcmp(after, notes->header, sizeof(after)) == 0;
}

bool RegistryHive::StillHolds(const ReadNotes& notes, unsigned char now[48]) {
  {
    // The usual case: no commit since the reads, from any process.
    std::lock_guard<FairLock> lock(m_lock);
    if (m_db != nullptr && m_pid == int(GetCurrentProcessId()) && SharedHeader(now) &&
        std::memcmp(now, notes.header, sizeof(notes.header)) == 0)
      return true;
  }
  Transaction tx(*this, false);
  if (tx.Status() != ERROR_SUCCESS || !tx.m_cached) return false;
  std::memcpy(now, m_cache->header, 48);
  if (std::memcmp(now, notes.header, sizeof(notes.header)) == 0) return true;
  if (notes.whole) return false;
  for (size_t i = 0; i < notes.keys.size(); ++i) {
    int64_t written = 0;
    if (tx.Noted(notes.keys[i], &written) != ERROR_SUCCESS || written != notes.written[i]) return false;
  }
  return true;
}

}  // namespace platreg
