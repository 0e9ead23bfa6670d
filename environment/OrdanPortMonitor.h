#pragma once
// Access to the maker's port monitor, which performs registry requests in the
// print spooler's security context for processes that may not write there
// themselves, and the table that turns a hive into its root key and path.
//
// The monitor is reached over the spooler's transceive channel (XcvDataW,
// command "xregistry"): one request record per operation, answered with a
// status and the operation's output bytes. While no channel is open
// (m_gohXCV), nothing is sent and a request fails with status 6
// (ERROR_INVALID_HANDLE).
//
// Request record, little-endian: signature D15EA5ED, hive (16 bits, 0 for a
// key handle), 0 (16), key handle (64), function (16), 0 (16), access (32),
// offsets of subkey, value name and user SID (32 each, FFFFFFFF when absent),
// data length and offset (32 each), 0 (32); then from byte 48 the present
// strings (UTF-16LE with terminator), the data and one zero word.
#include <vector>

#include "CXString.h"
#include "GlobalSmartPtr.h"
#include "GlobalStatusVariable.h"
#include "HKeyRegistry.h"
#include "OrdanPortMonitorHandler.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class ByteBuffer;
struct value_entW;

class TOOLBASE_API OrdanPortMonitor {
 public:
  // Availability results of the monitor and results of its file copies.
  enum _OrdanPortMonitorStatus : int {
    PortMonitor_NoStatus = 0,
    PortMonitor_NotReachable = 1,
    PortMonitor_Reachable = 2,
    PortMonitor_NotReady = 3,
    PortMonitor_Functional = 4,
    PortMonitor_CopiedRestartPending = 5,
    PortMonitor_CopyBusy = 6,
    PortMonitor_Copied = 7,
    PortMonitor_NotCopied = 8
  };

  // Process-wide state, built when the library loads in this order and
  // destroyed in the reverse order; the channel is closed then.
  static GlobalStatusVariable<bool> m_goOrdanPortMonitorInstallationAllowed;
  static GlobalStatusVariable<bool> m_goOrdanPortMonitorDisabled;
  static OrdanPortMonitorHandler m_gohXCV;
  static GlobalStatusVariable<_OrdanPortMonitorStatus> m_goOrdanPortMonitorStatus;
  static GlobalStatusVariable<bool> goVirtualizedRegistry;
  static GlobalStatusVariable<GlobalSmartPtr> m_sPortMonitorName;

  // The operations the monitor performs (the record's function code).
  enum _QHTRegistryFunction : WORD {
    QHT_SourceDescription = 0,
    QHT_CreateKey = 1,
    QHT_OpenKey = 2,
    QHT_CloseKey = 3,
    QHT_GetBooleanValue = 4,
    QHT_GetLongValue = 5,
    QHT_GetLong64Value = 6,
    QHT_GetStringValue = 7,
    QHT_GetBytesValue = 8,
    QHT_EnumKeyNames = 10,
    QHT_GetCountOfSubKeys = 11,
    QHT_GetCountOfValues = 13,
    QHT_SetBooleanValue = 14,
    QHT_SetLongValue = 15,
    QHT_SetLong64Value = 16,
    QHT_SetStringValue = 17,
    QHT_SetBytesValue = 18,
    QHT_DeleteValue = 19,
    QHT_RenameValue = 20,
    QHT_DeleteKey = 21,
    QHT_DeleteKeyAndSubkeys = 22,
    QHT_CopyKeyAndSubkeysFrom = 23,
    QHT_DoesValueExist = 24,
    QHT_TestAccess = 25,
    QHT_EnumValueNames = 26,
    QHT_QueryMultipleValues = 27,
    QHT_GetClearBooleanValue = 28,
    QHT_GetIncLongValue = 29,
    QHT_GetIncLong64Value = 30
  };
  static constexpr DWORD kdwQHTSignature = 0xD15EA5EDu;
  static constexpr DWORD kdwQHTHeaderSize = 48;
  static constexpr DWORD kdwQHTAbsent = 0xFFFFFFFFu;

  explicit OrdanPortMonitor(bool bSpoolerContext);
  OrdanPortMonitor(const OrdanPortMonitor& other);
  OrdanPortMonitor& operator=(const OrdanPortMonitor& other);
  ~OrdanPortMonitor();

  // The status of the last exchange with the monitor (0 = success).
  DWORD GetStatus() const { return m_dwLastStatus; }

  // True when the monitor can serve registry requests; with fAsk the monitor
  // is asked ("isready") whether it is ready. Only an exchange that succeeded
  // with status 0 makes it functional. An ask the channel could not deliver
  // (1722, the broker out of reach) is made again by the next call, up to
  // three in all; any other answer, or the third of those, marks it not
  // ready for the process, and later opens are refused.
  bool IsOrdanPortMonitorFunctional(bool fAsk);
  // Whether the last ask found the monitor out of reach and a later call
  // asks again: "not functional" is no answer for the process yet.
  static bool IsAskingAgain();
  // The name the monitor is registered under: string 4777 of the system
  // language's text library in the driver folder, else "Ordan Virtualization
  // Port". Computed once per process; the first published name stays.
  static LPCWSTR GetPortMonitorName();
  // True when the spooler lists a monitor of that name (case ignored).
  bool IsOrdanPortMonitorInstalled(bool fScrubber);

  // Installation. The loader and the monitor library move from the driver
  // folder into the system folder when the driver's copy is newer; the
  // monitor is added with the loader and brought up to date through its
  // "upgrade" request. Each step runs under its named mutex (waits bounded
  // at ten seconds). Without administrator rights outside the spooler
  // nothing is installed.
  bool InstallAndUpgrade(bool fUpgrade);
  // True when the monitor can be reached afterwards.
  bool AddOurMonitor();
  // True when the monitor took its new library and answers "isready".
  bool UpgradeOrdanPortMonitor();
  // Removes the monitor and both files; a monitor in use (3008) stays
  // registered and its files are deleted at the next restart.
  bool DeleteOurMonitor(bool fScrubber);
  // Closes the kept channel.
  static void CleanUp();
  // Whether this process's registry writes are virtualised: a value written
  // directly below the user's versioned key does not reach the monitor's
  // view. Checked once, while a channel is open; without one and without an
  // earlier answer, ExceptionAccessPriorToInitialization.
  static bool IsRegistryVirtualized();
  static bool IsPortMonitorDisabled() { return false; }
  static bool IsPortMonitorInstallationAllowed() { return true; }

  // The root key of a hive; fUsersColumn selects HKEY_USERS for the
  // current-user hives (6 to 9). Null for a hive outside the table.
  static HKEY GetRegHkeyFromContext(_HKEYREGISTRY_ eHive, bool fUsersColumn);
  // Whether the hive's requests can travel to the monitor: the codes 0 to 9.
  static bool IsQHTRegistryRequired(_HKEYREGISTRY_ eHive) { return eHive < HKeyRegistry::Hkey_Classes_Root; }
  // The full path of krcsSubKey below the hive's root: the hive's prefix in
  // front unless the sub-key already begins with it (case ignored). Hive 2
  // always carries the SID; hives 6 to 8 carry it when fWithSid is set.
  static CXString GetKeyPathFromHkey(_HKEYREGISTRY_ eHive, const CXString& krcsSid,
                                     const CXString& krcsSubKey, bool fWithSid);
  // krcsCachedSid when it is not empty, else the key name of the user who
  // owns the calling thread (with fSpoolerContext, the local system account
  // is ".DEFAULT" and the other service accounts "S-1-5-XX").
  static CXString GetUserSID(const CXString& krcsCachedSid, bool fSpoolerContext);

  // One exchange: the record built from the arguments, the reply into the
  // caller's storage; *pdwReply receives the bytes produced or asked for.
  // True when XcvDataW succeeded and the status is 0.
  bool CallOrdanPortMonitor(_HKEYREGISTRY_ eHive, HKEY hKey, _QHTRegistryFunction eFunction, DWORD dwAccess,
                            LPCWSTR pszSubKey, LPCWSTR pszValueName, LPCWSTR pszSid, const BYTE* pbInput,
                            DWORD cbInput, BYTE* pbOutput, DWORD cbOutput, DWORD* pdwReply = nullptr) const;
  // The grow-and-repeat exchange: starts with 256 bytes (or the buffer's
  // size), repeats once with the size asked for after status 234, counts
  // status 259 as success; the buffer ends at the reply's size.
  bool CallOrdanPortMonitor(_HKEYREGISTRY_ eHive, HKEY hKey, _QHTRegistryFunction eFunction, DWORD dwAccess,
                            LPCWSTR pszSubKey, LPCWSTR pszValueName, LPCWSTR pszSid, const BYTE* pbInput,
                            DWORD cbInput, ByteBuffer& rbufOutput, DWORD* pdwReply = nullptr) const;

  // True for the hive codes whose records carry the user's key name: 2, and
  // 6 to 9 unless fNoSid is set.
  static bool IsSIDRequired(_HKEYREGISTRY_ eHive, bool fNoSid);
  // The user's key name for the hive, computed once and kept; null when the
  // hive's records carry none.
  LPCWSTR GetUserSIDIfNeeded(_HKEYREGISTRY_ eHive, bool fNoSid) const;
  static void GetUserSIDIfNeeded(const CXString& krcsCachedSid, _HKEYREGISTRY_ eHive, bool fNoSid,
                                 CXString& rcsResult, bool fSpoolerContext);

  // Registry requests. The handle forms address a key the monitor opened or
  // created (hive 0); the hive forms a hive of 1 to 9 and a key name below
  // its base path, with the user's key name where the hive needs it.
  // Fixed-size reads leave the variable unchanged unless the reply has
  // exactly the value's size; failed string, byte and name reads leave the
  // output empty (name lists keep what they held).
  DWORD CreateKey(_HKEYREGISTRY_ eHive, DWORD dwAccess, const CXString& krcsSid, const CXString& krcsKeyName,
                  HKEY& rhKey);
  DWORD CreateKey(HKEY hParent, DWORD dwAccess, const CXString& krcsSid, const CXString& krcsKeyName,
                  HKEY& rhKey);
  DWORD OpenKey(_HKEYREGISTRY_ eHive, DWORD dwAccess, const CXString& krcsSid, const CXString& krcsKeyName,
                HKEY& rhKey);
  DWORD OpenKey(HKEY hParent, DWORD dwAccess, const CXString& krcsSid, const CXString& krcsKeyName,
                HKEY& rhKey);
  DWORD CloseKey(HKEY hKey);

  DWORD TestAccess(HKEY hKey, DWORD dwAccess, const CXString& krcsName);
  DWORD TestAccess(_HKEYREGISTRY_ eHive, DWORD dwAccess, const CXString& krcsSid, const CXString& krcsSubKey);
  DWORD DoesValueExist(HKEY hKey, const CXString& krcsValueName);
  DWORD DoesValueExist(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey, const CXString& krcsValueName);
  bool GetBooleanValue(HKEY hKey, const CXString& krcsValueName, bool& rfValue);
  bool GetBooleanValue(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey, const CXString& krcsValueName, bool& rfValue);
  bool GetLongValue(HKEY hKey, const CXString& krcsValueName, LONG& rlValue);
  bool GetLongValue(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey, const CXString& krcsValueName, LONG& rlValue);
  bool GetLong64Value(HKEY hKey, const CXString& krcsValueName, LONGLONG& rllValue);
  bool GetLong64Value(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey, const CXString& krcsValueName,
                      LONGLONG& rllValue);
  bool GetStringValue(HKEY hKey, const CXString& krcsValueName, CXString& rcsValue);
  bool GetStringValue(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey, const CXString& krcsValueName,
                      CXString& rcsValue);
  bool GetBytesValue(HKEY hKey, const CXString& krcsValueName, ByteBuffer& rbufValue);
  bool GetBytesValue(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey, const CXString& krcsValueName,
                     ByteBuffer& rbufValue);
  // The stored Boolean; the value is deleted afterwards.
  bool GetClearBooleanValue(HKEY hKey, const CXString& krcsValueName, bool& rfValue);
  bool GetClearBooleanValue(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey, const CXString& krcsValueName,
                            bool& rfValue);
  // The value stored before the call; the stored value becomes (value + 1)
  // modulo the bound.
  bool GetIncLongValue(HKEY hKey, const CXString& krcsValueName, LONG& rlValue, LONG lBound);
  bool GetIncLongValue(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey, const CXString& krcsValueName, LONG& rlValue,
                       LONG lBound);
  bool GetIncLong64Value(HKEY hKey, const CXString& krcsValueName, LONGLONG& rllValue, LONGLONG llBound);
  bool GetIncLong64Value(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey, const CXString& krcsValueName,
                         LONGLONG& rllValue, LONGLONG llBound);
  bool SetBooleanValue(HKEY hKey, const CXString& krcsValueName, bool fValue);
  bool SetBooleanValue(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey, const CXString& krcsValueName, bool fValue);
  bool SetLongValue(HKEY hKey, const CXString& krcsValueName, LONG lValue);
  bool SetLongValue(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey, const CXString& krcsValueName, LONG lValue);
  bool SetLong64Value(HKEY hKey, const CXString& krcsValueName, LONGLONG llValue);
  bool SetLong64Value(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey, const CXString& krcsValueName, LONGLONG llValue);
  bool SetStringValue(HKEY hKey, const CXString& krcsValueName, const CXString& krcsValue);
  bool SetStringValue(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey, const CXString& krcsValueName,
                      const CXString& krcsValue);
  bool SetBytesValue(HKEY hKey, const CXString& krcsValueName, const ByteBuffer& krbufValue);
  bool SetBytesValue(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey, const CXString& krcsValueName,
                     const ByteBuffer& krbufValue);
  // RegQueryMultipleValuesW through the monitor: on success each entry's data
  // pointer points into rbufValues; on failure the buffer is empty and the
  // entries stay as they were.
  DWORD QueryMultipleValues(HKEY hKey, std::vector<value_entW>& rvEntries, ByteBuffer& rbufValues);
  int GetCountOfSubKeys(HKEY hKey);
  int GetCountOfSubKeys(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey);
  int GetCountOfValues(HKEY hKey);
  int GetCountOfValues(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey);
  DWORD EnumKeyNames(HKEY hKey, std::vector<CXString>& rvNames);
  DWORD EnumKeyNames(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey, std::vector<CXString>& rvNames);
  DWORD EnumValueNames(HKEY hKey, std::vector<CXString>& rvNames);
  DWORD EnumValueNames(_HKEYREGISTRY_ eHive, LPCWSTR pszSubKey, std::vector<CXString>& rvNames);
  DWORD DeleteValue(HKEY hKey, const CXString& krcsValueName, bool* pfResult = nullptr);
  DWORD DeleteValue(_HKEYREGISTRY_ eHive, LPCWSTR pszKeyName, const CXString& krcsValueName,
                    bool* pfResult = nullptr);
  DWORD DeleteKey(HKEY hKey, const CXString& krcsSubKey, bool* pfResult = nullptr);
  DWORD DeleteKey(_HKEYREGISTRY_ eHive, const CXString& krcsKeyName, bool* pfResult = nullptr);
  LONG DeleteKeyAndSubkeys(HKEY hKey, const CXString& krcsSubKey, bool* pfResult = nullptr);
  LONG DeleteKeyAndSubkeys(_HKEYREGISTRY_ eHive, const CXString& krcsKeyName, bool* pfResult = nullptr);
  bool RenameValue(HKEY hKey, const CXString& krcsOldName, const CXString& krcsNewName,
                   bool* pfResult = nullptr);
  bool RenameValue(_HKEYREGISTRY_ eHive, LPCWSTR pszKeyName, const CXString& krcsOldName,
                   const CXString& krcsNewName, bool* pfResult = nullptr);
  bool CopyKeyAndSubkeysFrom(_HKEYREGISTRY_ eSourceHive, HKEY hDestination, const CXString& krcsSourceSubKey,
                             LPCWSTR pszDestinationSid, LPCWSTR pszSourceSid, bool* pfResult = nullptr);

  // Asks the monitor to drop the low-rights data of one user (the caller's
  // own when the name is null or empty) or of everybody.
  bool RemoveLRSDataForUser(LPCWSTR pszSid);
  bool RemoveLRSData();

 private:
  friend class OrdanPortMonitorTestAccess;
  static CXString MakePath(LPCWSTR pszFirst, LPCWSTR pszSecond);
  // Opens the channel (",XcvMonitor <name>") and keeps it; none while the
  // monitor is known not to be ready.
  static HANDLE OpenOrdanPortMonitor();
  HANDLE GetOrdanPortMonitorHandle() const;
  // The record of one request into rbufRecord (empty when it cannot be built).
  void FillInQHTRegistryObject(_HKEYREGISTRY_ eHive, HKEY hKey, _QHTRegistryFunction eFunction, DWORD dwAccess,
                               LPCWSTR pszSubKey, LPCWSTR pszValueName, LPCWSTR pszSid, const BYTE* pbData,
                               DWORD cbData, ByteBuffer& rbufRecord) const;
  // The exchange with the monitor: false, with the status 6, while no
  // transceive handle is open.
  bool XcvDataPort(const ByteBuffer& krbufRecord, BYTE* pbReply, DWORD cbReply, DWORD* pdwReply) const;
  static void CheckForVirtualizedRegistry();
  // Overwrites the published name with the one of the text library in the
  // current folder (a removal tool's), cut to the published block.
  static void GetPortMonitorNameForScrubber(LPCWSTR pszPublished);
  // The VALENT block of the entries (their names packed after them); false
  // when there are none.
  static bool MakeVALENTArraySpoolerCompatible(const std::vector<value_entW>& krvEntries, ByteBuffer& rbufBlock);
  // Takes length, type and rebased data pointer of every entry of the
  // reply's block. False, with the entries unchanged, when the block lies
  // outside the reply or holds more entries than the caller's.
  static bool UpdateVALENTArrayFromSpooler(std::vector<value_entW>& rvEntries, ByteBuffer& rbufReply,
                                           DWORD dwReply);
  _OrdanPortMonitorStatus CopyOrReplaceLoader();
  _OrdanPortMonitorStatus CopyOrReplaceMonitor();
  _OrdanPortMonitorStatus CommonCopyOrReplace(const CXString& krcsSource, const CXString& krcsDestination);
  // Deletes a file of the system folder, else schedules its deletion.
  void deletePortMonitorDll(const CXString& krcsFileName);
  void deleteDllAfterSystemRestart(const CXString& krcsFileName);
  // The "upgrade" record: magic 8D06F00D, the offsets of the source and the
  // destination (UTF-16LE, terminated).
  static void BuildUpgradeRequest(const CXString& krcsSource, const CXString& krcsDestination, ByteBuffer& rbuf);
  // An exchange of a removal command with a one-byte answer.
  bool RemoveCommand(LPCWSTR pszCommand, LPCWSTR pszInput);

  mutable DWORD m_dwLastStatus;
  mutable CXString m_sUserSid;
  bool m_bSpoolerContext;
};
