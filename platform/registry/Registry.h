#pragma once
// The registry calls of the platform, kept in one SQLite database per hive
// below the platform root: the machine hive (HKEY_LOCAL_MACHINE) and one hive
// per user (HKEY_CURRENT_USER for the process's account, HKEY_USERS\<SID> for
// every account, ".DEFAULT" for the local system account). Several processes
// may use the hives at once.
//
// Names of keys and values compare without regard to case and keep the case
// they were created with. Data are stored as the bytes given, whatever the type.
// Writes to the machine hive need an administrator identity (plat::Identity).
#include "LastError.h"
#include "PlatformTypes.h"
#include "PlatregExport.h"

typedef LONG LSTATUS;
typedef DWORD ACCESS_MASK;
typedef ACCESS_MASK REGSAM;
struct _SECURITY_ATTRIBUTES;
typedef _SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;

// Result codes of the registry calls (most come with LastError.h).
#ifndef ERROR_SUCCESS
#define ERROR_SUCCESS 0
#endif
#ifndef ERROR_FILE_NOT_FOUND
#define ERROR_FILE_NOT_FOUND 2
#endif
#ifndef ERROR_ACCESS_DENIED
#define ERROR_ACCESS_DENIED 5
#endif
#ifndef ERROR_INVALID_HANDLE
#define ERROR_INVALID_HANDLE 6
#endif
#ifndef ERROR_NOT_ENOUGH_MEMORY
#define ERROR_NOT_ENOUGH_MEMORY 8
#endif
#ifndef ERROR_BAD_NETPATH
#define ERROR_BAD_NETPATH 53
#endif
#ifndef ERROR_INVALID_PARAMETER
#define ERROR_INVALID_PARAMETER 87
#endif
#ifndef ERROR_DISK_FULL
#define ERROR_DISK_FULL 112
#endif
#ifndef ERROR_INSUFFICIENT_BUFFER
#define ERROR_INSUFFICIENT_BUFFER 122
#endif
#ifndef ERROR_BAD_PATHNAME
#define ERROR_BAD_PATHNAME 161
#endif
#ifndef ERROR_BUSY
#define ERROR_BUSY 170
#endif
#ifndef ERROR_MORE_DATA
#define ERROR_MORE_DATA 234
#endif
#ifndef ERROR_NO_MORE_ITEMS
#define ERROR_NO_MORE_ITEMS 259
#endif
#ifndef ERROR_BADDB
#define ERROR_BADDB 1009
#endif
#ifndef ERROR_CANTWRITE
#define ERROR_CANTWRITE 1013
#endif
#ifndef ERROR_REGISTRY_IO_FAILED
#define ERROR_REGISTRY_IO_FAILED 1016
#endif
#ifndef ERROR_KEY_DELETED
#define ERROR_KEY_DELETED 1018
#endif
#ifndef ERROR_CHILD_MUST_BE_VOLATILE
#define ERROR_CHILD_MUST_BE_VOLATILE 1021
#endif

// Predefined keys: the values of the platform, sign-extended to 64 bits.
#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)(LONG_PTR)(LONG)0x80000000)
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)(LONG_PTR)(LONG)0x80000001)
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)(LONG_PTR)(LONG)0x80000002)
#define HKEY_USERS ((HKEY)(ULONG_PTR)(LONG_PTR)(LONG)0x80000003)
#define HKEY_PERFORMANCE_DATA ((HKEY)(ULONG_PTR)(LONG_PTR)(LONG)0x80000004)
#define HKEY_CURRENT_CONFIG ((HKEY)(ULONG_PTR)(LONG_PTR)(LONG)0x80000005)
#define HKEY_DYN_DATA ((HKEY)(ULONG_PTR)(LONG_PTR)(LONG)0x80000006)
#define HKEY_CURRENT_USER_LOCAL_SETTINGS ((HKEY)(ULONG_PTR)(LONG_PTR)(LONG)0x80000007)
#define HKEY_PERFORMANCE_TEXT ((HKEY)(ULONG_PTR)(LONG_PTR)(LONG)0x80000050)
#define HKEY_PERFORMANCE_NLSTEXT ((HKEY)(ULONG_PTR)(LONG_PTR)(LONG)0x80000060)

// Value types.
#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_DWORD_LITTLE_ENDIAN 4
#define REG_DWORD_BIG_ENDIAN 5
#define REG_LINK 6
#define REG_MULTI_SZ 7
#define REG_RESOURCE_LIST 8
#define REG_FULL_RESOURCE_DESCRIPTOR 9
#define REG_RESOURCE_REQUIREMENTS_LIST 10
#define REG_QWORD 11
#define REG_QWORD_LITTLE_ENDIAN 11

// Access rights.
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define KEY_WOW64_64KEY 0x0100
#define KEY_WOW64_32KEY 0x0200
#define KEY_WOW64_RES 0x0300
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_EXECUTE 0x20019
#define KEY_ALL_ACCESS 0xF003F

// Options of RegCreateKeyExW and RegOpenKeyExW, and the creation disposition.
#define REG_OPTION_RESERVED 0x00000000
#define REG_OPTION_NON_VOLATILE 0x00000000
#define REG_OPTION_VOLATILE 0x00000001
#define REG_OPTION_CREATE_LINK 0x00000002
#define REG_OPTION_BACKUP_RESTORE 0x00000004
#define REG_OPTION_OPEN_LINK 0x00000008
#define REG_CREATED_NEW_KEY 0x00000001
#define REG_OPENED_EXISTING_KEY 0x00000002

// One request of RegQueryMultipleValuesW: 32 bytes, as on the platform.
typedef struct value_entW {
  LPWSTR ve_valuename;  // null or empty: the key's default value
  DWORD ve_valuelen;
  DWORD_PTR ve_valueptr;
  DWORD ve_type;
} VALENTW, *PVALENTW;
static_assert(sizeof(VALENTW) == 32, "VALENTW layout");

PLATREG_API LSTATUS RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD ulOptions, REGSAM samDesired,
                                  PHKEY phkResult);
PLATREG_API LSTATUS RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD Reserved, LPWSTR lpClass,
                                    DWORD dwOptions, REGSAM samDesired,
                                    const LPSECURITY_ATTRIBUTES lpSecurityAttributes, PHKEY phkResult,
                                    LPDWORD lpdwDisposition);
PLATREG_API LSTATUS RegCloseKey(HKEY hKey);
PLATREG_API LSTATUS RegFlushKey(HKEY hKey);

// Size-then-data: with lpData null, *lpcbData receives the size in bytes
// (for REG_SZ the terminator as stored counts); with a buffer too small the
// answer is ERROR_MORE_DATA and *lpcbData the size needed.
PLATREG_API LSTATUS RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                                     LPBYTE lpData, LPDWORD lpcbData);
PLATREG_API LSTATUS RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD Reserved, DWORD dwType,
                                   const BYTE* lpData, DWORD cbData);
PLATREG_API LSTATUS RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName);

// Removes a key without sub-keys (a key with sub-keys: ERROR_ACCESS_DENIED).
// The descriptors of the keys that go are removed with them.
PLATREG_API LSTATUS RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey);
PLATREG_API LSTATUS RegDeleteKeyExW(HKEY hKey, LPCWSTR lpSubKey, REGSAM samDesired, DWORD Reserved);
// Removes the sub-key and all below it; with no sub-key name, the key's own
// values and sub-keys.
PLATREG_API LSTATUS RegDeleteTreeW(HKEY hKey, LPCWSTR lpSubKey);

// Sub-keys come in the order of their upper-cased names, values in the order
// they were first written.
PLATREG_API LSTATUS RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName,
                                  LPDWORD lpReserved, LPWSTR lpClass, LPDWORD lpcchClass,
                                  PFILETIME lpftLastWriteTime);
PLATREG_API LSTATUS RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName,
                                  LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData);
PLATREG_API LSTATUS RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcchClass, LPDWORD lpReserved,
                                     LPDWORD lpcSubKeys, LPDWORD lpcbMaxSubKeyLen, LPDWORD lpcbMaxClassLen,
                                     LPDWORD lpcValues, LPDWORD lpcbMaxValueNameLen,
                                     LPDWORD lpcbMaxValueLen, LPDWORD lpcbSecurityDescriptor,
                                     PFILETIME lpftLastWriteTime);

// All or nothing: a missing value fails the whole call with
// ERROR_FILE_NOT_FOUND and a buffer too small with ERROR_MORE_DATA and the
// size needed in *ldwTotsize; the entries are filled only on success. Each
// value's data starts on an 8-byte boundary of the buffer.
PLATREG_API LSTATUS RegQueryMultipleValuesW(HKEY hKey, PVALENTW val_list, DWORD num_vals,
                                            LPWSTR lpValueBuf, LPDWORD ldwTotsize);

// The hive of the account the calling thread acts as (HKEY_CURRENT_USER is
// the process's account).
PLATREG_API LSTATUS RegOpenCurrentUser(REGSAM samDesired, PHKEY phkResult);
// Only this machine is reachable: a null or empty name, "localhost" or the host name.
PLATREG_API LSTATUS RegConnectRegistryW(LPCWSTR lpMachineName, HKEY hKey, PHKEY phkResult);
// Copies the values and sub-keys of the source key into the destination key.
PLATREG_API LSTATUS SHCopyKeyW(HKEY hkeySrc, LPCWSTR pszSrcSubKey, HKEY hkeyDest, DWORD fReserved);

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
namespace plat {
// The name the descriptor of an open key (or a predefined key) is kept
// under (PlatformSecurity.h); false for a handle that is not a key.
PLATREG_API bool KeySecurityObjectName(HKEY hKey, std::u16string& rName);
// The host file of the hive a predefined key stands for: the machine's for
// HKEY_LOCAL_MACHINE, the process's user's for HKEY_CURRENT_USER; empty for
// any other. For saying which store a failure was in.
PLATREG_API std::string HiveFileOf(HKEY hRoot);
// A value for RegistrySetValues.
struct RegistryValueToSet {
  LPCWSTR name;
  DWORD type;
  const BYTE* data;
  DWORD size;
};
// Sets the values of a key as RegSetValueExW sets one, all in one commit:
// another process sees them all or none; the first failure ends it with
// none set.
PLATREG_API LSTATUS RegistrySetValues(HKEY hKey, const RegistryValueToSet* pValues, size_t cValues);
// The state of the registry as this process reads it, as an opaque text: two
// equal texts mean that no change reached the registry, from any process,
// between the two calls, so an answer read in between still holds. False
// when that cannot be told; nothing may then be kept against it.
PLATREG_API bool RegistryStateStamp(std::string& rStamp);

// What a recording saw of the registry: while it holds, no key it read has
// changed, from any process, nor any descriptor but files' (so an access
// check of the same identity answers as it did), nor a file's either when
// the recording counted them. A write to keys it did not read leaves it
// holding.
class PLATREG_API RegistryReadStamp {
 public:
  // False for a stamp never sealed. One that holds counts as read by every
  // recording running: an answer kept against it is what they read.
  bool Holds() const;

 private:
  friend class RegistryReadRecording;
  struct Sealed;
  std::shared_ptr<const Sealed> m_sealed;
};

// Records every key the process reads (on any thread) from its making to
// Seal.
class PLATREG_API RegistryReadRecording {
 public:
  // fFileDescriptors: a change of a file's descriptor moves the stamp too.
  explicit RegistryReadRecording(bool fFileDescriptors = false);
  ~RegistryReadRecording();
  RegistryReadRecording(const RegistryReadRecording&) = delete;
  RegistryReadRecording& operator=(const RegistryReadRecording&) = delete;
  // Ends the recording; false when what was read cannot be told apart from
  // a later change (a change during the reads among them): nothing may then
  // be kept against it.
  bool Seal(RegistryReadStamp& rStamp);

 private:
  struct Running;
  std::unique_ptr<Running> m_running;
};

// Values kept with what their reads saw of the registry (a RegistryReadStamp
// sealed around the reads): a value is recalled only while no key read for
// it, nor any key's rights, has changed. A value whose reads depend on who
// asks is kept by who asked. Past kcMost keys it starts again from none (0:
// no bound, for keys of a known few).
template <class TKey, class TValue, size_t kcMost = 0>
class RegistryStateCache {
 public:
  // Calls use(value) while the cache is locked; false when no value of the
  // key is kept against reads that still hold.
  template <class F>
  bool Recall(const TKey& krKey, F&& use) {
    std::lock_guard<std::mutex> lock(m_lock);
    const auto it = m_entries.find(krKey);
    if (it == m_entries.end() || !it->second.first.Holds()) return false;
    use(it->second.second);
    return true;
  }
  void Keep(const TKey& krKey, RegistryReadStamp stamp, TValue value) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (kcMost != 0 && m_entries.size() >= kcMost && m_entries.find(krKey) == m_entries.end()) m_entries.clear();
    m_entries[krKey] = {std::move(stamp), std::move(value)};
  }

 private:
  std::mutex m_lock;
  std::map<TKey, std::pair<RegistryReadStamp, TValue>> m_entries;
};
}  // namespace plat
