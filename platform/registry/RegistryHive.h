#pragma once
// One hive: one SQLite database file. Keys form a tree of rows; the root key
// has id 1. Every registry call runs in one short transaction of its hive, so
// several processes may share the file (WAL mode and a busy timeout).
// Look-ups of keys and values are kept in memory between transactions while
// the header of the file's shared write-ahead index is as it was when they
// were read: a commit of any connection, in any process, changes it, so a
// read that finds it unchanged needs neither the file nor its locks.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "PlatformTypes.h"
#include "RegistryName.h"

struct sqlite3;
struct sqlite3_stmt;

namespace plat {
class Identity;
}

namespace platreg {

// A lock taken in the order it was asked for: a thread that writes in a
// loop would otherwise take a plain mutex again before a waiting reader is
// woken, and keep it for as long as it loops.
class FairLock {
 public:
  void lock() {
    std::unique_lock<std::mutex> guard(m_mutex);
    const uint64_t ticket = m_next++;
    m_turn.wait(guard, [&] { return m_serving == ticket; });
  }
  void unlock() {
    {
      std::lock_guard<std::mutex> guard(m_mutex);
      ++m_serving;
    }
    m_turn.notify_all();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_turn;
  uint64_t m_next = 0, m_serving = 0;
};

// What an import that ended part-way (its importer killed) changed is put
// back before a process's first call reaches a hive of the root: an import
// is whole or not there for every reader. Once per root (its generation)
// in a process. (With the registry files.)
void PutBackEndedImportsAtOpen(uint64_t generation);

class RegistryHive : public std::enable_shared_from_this<RegistryHive> {
 public:
  enum class Kind { Machine, User };

  static constexpr int64_t kRootKey = 1;
  // Deepest key below a hive's root, as on the platform.
  static constexpr int kMaxDepth = 512;

  // The machine hive, or the hive of a user below HKEY_USERS (its name is the
  // account's SID or ".DEFAULT"). With `create` false a user hive that has no
  // file yet is not made: ERROR_FILE_NOT_FOUND.
  static LONG Machine(std::shared_ptr<RegistryHive>* hive);
  static LONG User(const std::u16string& name, bool create, std::shared_ptr<RegistryHive>* hive);
  // The names of the user hives that exist, ".DEFAULT" always among them.
  static std::vector<std::u16string> UserHiveNames();
  // The state of every hive of this process as one text: equal texts mean no
  // commit reached any of them, from any process, in between. False when a
  // hive cannot tell (no shared index, a connection of another process).
  static bool StateOfAll(std::string* state);
  // The host file that holds the machine hive or a user's (by its name).
  static std::string FileOf(Kind kind, const std::u16string& name);
  // A user hive name must be a plain file name: letters, digits, '-', '_' and '.'.
  static bool IsValidUserHiveName(const std::u16string& name);

  ~RegistryHive();
  RegistryHive(const RegistryHive&) = delete;
  RegistryHive& operator=(const RegistryHive&) = delete;

  Kind GetKind() const { return m_kind; }
  const std::u16string& Name() const { return m_name; }
  // The rights `who` may be granted on keys of this hive: every right, only
  // the reading ones, or none.
  DWORD MaximumAccess(const plat::Identity& who) const;

  struct KeyInfo {
    DWORD subKeys = 0;
    DWORD maxSubKeyName = 0;  // in UTF-16 units
    DWORD values = 0;
    DWORD maxValueName = 0;   // in UTF-16 units
    DWORD maxValueData = 0;   // in bytes
    int64_t written = 0;      // FILETIME
  };

  // A value as read: the bytes stay valid until the next call on the transaction.
  struct ValueView {
    std::u16string name;
    DWORD type = 0;
    const BYTE* data = nullptr;
    DWORD size = 0;
  };

  // Where one handle's enumeration of one key stood after its last step, so
  // that the next index is read as the row after it instead of by counting
  // from the first. It holds only while the hive is as it was then: any
  // change, by any connection, sends the next step back to counting. Read
  // and written inside a transaction, under the hive's lock.
  struct EnumCursor {
    int64_t key = 0;
    DWORD index = 0;
    bool valid = false;
    int64_t lastId = 0;          // values: the row id at `index`
    std::string lastFold;        // sub-keys: the folded name at `index`
    uint64_t stamp[3] = {0, 0, 0};
  };

  struct ReadCache;

  // What a recording of reads keeps of one hive: the keys whose rows decided
  // what was read (their values, their sub-keys' names), each key's last
  // write, and the header of the shared index the reads were made under.
  struct ReadNotes {
    // Not kept alive by the notes: a stamp kept until the process ends must
    // not keep the hive's connection open past its end (the last connection
    // to close is the one that empties the log into the store).
    std::weak_ptr<RegistryHive> hive;
    const RegistryHive* place = nullptr;  // the same hive, to tell notes apart
    unsigned char header[48] = {};
    bool fine = true;    // every read was under that header, from the file's index
    bool whole = false;  // a read of more than single keys: only the same header holds
    std::vector<int64_t> keys;     // a negative id: the key was read only for being there
    std::vector<int64_t> written;  // of each of `keys` (sorted), -1 for a key gone
  };
  // A set of notes per hive, filled by every reading transaction of the
  // process while it records.
  struct ReadRecording {
    std::vector<ReadNotes> hives;
    std::vector<std::string> missingHives;  // the files of hives found missing
    bool unsure = false;  // a read of what no key holds (which hive files exist)
  };
  static void StartRecording(ReadRecording* recording);
  static void StopRecording(ReadRecording* recording);
  // Adds notes to every running recording (those of an answer kept against
  // them, which its new reader depends on as if it had read them).
  static void NoteAgain(const ReadNotes& notes, const unsigned char header[48]);
  // A hive file found missing, for every running recording.
  static void NoteMissingHive(const std::string& path);
  static bool HiveFileExists(const std::string& path);
  // Takes the last writes of the noted keys as the reads saw them; false
  // when a commit came since the reads, or they could not be told.
  bool Seal(ReadNotes* notes);
  // Whether every noted key is as it was sealed; `now` gets the header the
  // answer was read under.
  bool StillHolds(const ReadNotes& notes, unsigned char now[48]);

  // One transaction, holding the hive's lock in this process. Every call
  // answers a platform result code; a failed statement makes the rest fail.
  // A reading one begins in the file only when an answer is not kept.
  class Transaction {
   public:
    Transaction(RegistryHive& hive, bool write);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    LONG Status() const { return m_status; }
    LONG Commit();

    // ERROR_SUCCESS when the key exists, ERROR_KEY_DELETED when it does not.
    LONG CheckKey(int64_t key);
    LONG FindChild(int64_t parent, const RegistryName& name, int64_t* child);
    LONG FindChildByFold(int64_t parent, const char* fold, size_t size, int64_t* child);
    // Follows `parts` down from `key`; ERROR_FILE_NOT_FOUND when one is missing.
    LONG Walk(int64_t key, const std::vector<RegistryName>& parts, int64_t* found);
    // The same walk by the path as RegistryName::FoldPath folds it.
    LONG WalkFolded(int64_t key, const std::string& foldedPath, int64_t* found);
    // A whole walk as kept for the hive as it is now, by the start and the
    // path folded as one name (RegistryName::FoldPath): false when not kept.
    bool KeptWalk(int64_t key, const std::string& foldedPath, LONG* status, int64_t* found);
    // Keeps the outcome of Walk for KeptWalk (only while answers may be kept).
    void KeepWalk(int64_t key, const std::string& foldedPath, LONG status, int64_t found);
    LONG KeyFlags(int64_t key, bool* isVolatile, int* depth);
    LONG AddChild(int64_t parent, const RegistryName& name, bool isVolatile, int64_t* child);
    LONG ChildCount(int64_t parent, DWORD* count);
    // The sub-key at `index` in name order; with a cursor the step from the
    // cursor's index to the next costs no more than the first.
    LONG NthChild(int64_t parent, DWORD index, std::u16string* name, int64_t* written,
                  EnumCursor* cursor = nullptr);
    LONG Children(int64_t parent, std::vector<std::pair<std::u16string, int64_t>>* children);
    LONG Info(int64_t key, KeyInfo* info);

    // The value's type and data; its name is left as the caller gave it
    // (the caller knows it).
    LONG GetValue(int64_t key, const RegistryName& name, ValueView* value);
    // The same by the name's fold (RegistryName::Fold).
    LONG GetValueByFold(int64_t key, const std::string& fold, ValueView* value);
    // Keeps every value of a small key, which then answers every look-up of
    // a value name from memory (only while answers may be kept). What it
    // reads is not noted for recordings: a look-up of a value notes its key.
    LONG KeepWholeKey(int64_t key);
    // Whether this transaction began in the file (a reading one begins there
    // only when an answer was not kept).
    bool InFile() const { return m_open; }
    // The value at `index` in the order of writing; cursor as for NthChild.
    LONG NthValue(int64_t key, DWORD index, ValueView* value, EnumCursor* cursor = nullptr);
    LONG SetValue(int64_t key, const RegistryName& name, DWORD type, const BYTE* data, DWORD size);
    LONG DeleteValue(int64_t key, const RegistryName& name);

    // The paths (below `key`, "\\" between names) of every key below it,
    // parents first; a damaged row, and what lies below it, has no path and
    // is left out.
    LONG Descendants(int64_t key, std::vector<std::u16string>* paths);
    // The key, its values and everything below it.
    LONG DeleteTree(int64_t key);
    // The key's values and everything below it; the key stays.
    LONG ClearKey(int64_t key);

   private:
    friend class RegistryHive;
    sqlite3_stmt* Prepare(const char* sql);
    // A statement that reads or writes the hive: a reading transaction
    // begins in the file first.
    sqlite3_stmt* Query(const char* sql);
    LONG Fail(int rc);
    LONG Touch(int64_t key);
    // The key and the keys below it (`all`, the key first), and the keys the
    // walk down from it reached (`reached`: the key itself only through a
    // loop of damaged rows).
    LONG KeysBelow(int64_t key, std::vector<int64_t>* all, std::vector<int64_t>* reached);
    // A row the walk down from a key met: the key itself only through a
    // loop of damaged rows. With names, each row's name and whether it is a
    // sub-key row as the registry writes them.
    struct BelowRow {
      int64_t id;
      int64_t parent;
      std::u16string name;
      bool subKeyRow;
    };
    // The rows below `key` down the parent links, parents first.
    LONG RowsBelow(int64_t key, bool names, std::vector<BelowRow>* rows);
    // Deletes the values of the keys `valuesOf`, then the keys `keys`, and
    // takes those that were there as gone.
    LONG DeleteRows(const std::vector<int64_t>& valuesOf, const std::vector<int64_t>& keys);
    // After the commit: the kept answers brought to the hive as it is now;
    // false when they must go.
    bool KeepCacheAfterCommit();
    // What tells this hive's state apart: the connection, the changes of
    // other connections, the changes of this one.
    LONG Stamp(uint64_t stamp[3]);
    // Where one enumeration step starts: counting rows from the first, the
    // first row itself, or, when the cursor stands on the key at the index or
    // just before it in the hive as it is now, the cursor's row again or the
    // row after it.
    enum class StepFrom { Counting, First, CursorRow, AfterCursor };
    // The statement of one enumeration step: sql[0] counts from the first
    // row, sql[1] takes the first row at or past a bound (every step that
    // starts elsewhere: a walk from index 0 needs no other statement). Null
    // when the transaction failed.
    sqlite3_stmt* StepStatement(const char* const (&sql)[2], int64_t key, DWORD index, const EnumCursor* cursor,
                                uint64_t stamp[3], StepFrom* from);
    static void Remember(EnumCursor* cursor, int64_t key, DWORD index, const uint64_t stamp[3]);
    // Notes a key read for the running recordings (0: the hive as a whole);
    // content false: only whether it exists was read.
    void Note(int64_t key, bool content = true);
    // The key's last write, -1 for a key that is gone.
    LONG Written(int64_t key, int64_t* written);
    // Keeps what a read of the key's row told (only while answers may be kept).
    void KeepKeyRow(int64_t key, int64_t written);
    // Reads the rows of every key of a small hive at once, once a state of
    // it had a few look-ups of single keys (only while answers may be kept):
    // each look-up of a key is then answered from memory.
    LONG KeepWholeTree();
    // The values of the key set apart at another connection's commit, kept
    // again when the key's last write is as it was then: false when not.
    bool TakeEarlier(int64_t key);
    // What a note tells of its key now: its last write, 0 for one noted for
    // being there, -1 for a key gone.
    LONG Noted(int64_t note, int64_t* state);

    RegistryHive& m_hive;
    std::unique_lock<FairLock> m_lock;
    LONG m_status;
    bool m_open;
    const bool m_write;
    bool m_cached = false;     // answers kept for the hive as it is now may be used and added
    bool m_committed = false;
    // A writing one that began on the state the kept answers are of: after
    // its commit they still hold but for the values it wrote, the names of
    // the keys it made and what went with the keys it deleted or cleared.
    bool m_keepsCache = false;
    // The keys a delete took (their values with them), and the keys whose
    // values alone a delete took; each delete touched one key.
    std::vector<int64_t> m_keysGone;
    std::vector<int64_t> m_valuesCleared;
    size_t m_deleteTouches = 0;
    struct Touched {
      int64_t key;
      int64_t written;  // as the write left it, -2 when not told
    };
    std::vector<Touched> m_touched;
    // Each value this transaction wrote or deleted, in order: after the
    // commit it is what the hive holds under the key and fold.
    struct ValueWritten {
      int64_t key;
      std::string fold;
      bool there;  // false: deleted
      DWORD type;
      std::string data;
    };
    std::vector<ValueWritten> m_valuesWritten;
    struct Made {
      int64_t parent;
      std::string fold;
      int64_t key;
      int64_t written;
    };
    std::vector<Made> m_keysMade;
    // Takes the name, type and data columns of a value row; the data stays
    // valid until the next value is read.
    void TakeValueRow(sqlite3_stmt* st, ValueView* value);
    // The same of the type and data columns alone, the type's at `column`.
    void TakeValueTypeAndData(sqlite3_stmt* st, int column, ValueView* value);
    std::string m_valueBytes;  // keeps the data of the last value read
    // The index's header this reading transaction started under, when
    // recordings run and the hive has one.
    bool m_seenValid = false;
    unsigned char m_seen[48];
  };

 private:
  RegistryHive(Kind kind, std::u16string name, std::string path);
  // The hive in the file `file` of the folder `folder` below the platform root.
  static LONG Get(Kind kind, const std::u16string& name, const std::string& folder, const std::string& file,
                  bool create, std::shared_ptr<RegistryHive>* hive);
  LONG Connect();  // caller holds m_lock
  void Disconnect();
  // The first header of the shared write-ahead index, when both copies agree
  // (no commit is publishing one); false when the hive has none mapped.
  bool SharedHeader(unsigned char header[48]);
  // Whether the kept answers hold for the hive as it is now; drops them when
  // not (those of keys read whole are set apart, for TakeEarlier).
  bool CacheIsFresh();

  const Kind m_kind;
  const std::u16string m_name;
  const std::string m_path;
  FairLock m_lock;
  sqlite3* m_db;
  int m_pid;  // the process that opened m_db; a forked child opens its own
  uint64_t m_connection = 0;  // unique in the process for each connection made
  std::unordered_map<const char*, sqlite3_stmt*> m_statements;
  const volatile unsigned char* m_sharedIndex = nullptr;  // SQLite's own mapping of the index, read only
  std::unique_ptr<ReadCache> m_cache;
};

}  // namespace platreg
