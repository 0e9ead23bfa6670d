#pragma once
// The registry key of every component. A key is a root, made from a hive, or
// a child created or opened below another key. Behind one interface a key
// takes one of three routes, chosen once per root at its first creation or
// opening: the platform's registry calls on a handle it owns; the hive of the
// user the thread acts as (RegOpenCurrentUser) when an impersonating thread
// asks for the current user; or the maker's port monitor for writes to the
// machine-wide areas from a process that may not write them.
//
// Values are stored as: Booleans one byte of REG_BINARY, 32-bit numbers
// REG_DWORD, 64-bit numbers REG_QWORD, texts REG_SZ with one terminating
// zero. Typed getters return their default for a missing or unreadable value.
//
// Copy construction and assignment transfer: the handles and the port-monitor
// object move from the source, which remains a valid key that owns nothing.
// A key object is used by one thread at a time.
#include <memory>
#include <vector>

#include "CXString.h"
#include "DriverLoadedContext.h"
#include "HKeyRegistry.h"
#include "PlatformTypes.h"
#include "Registry.h"
#include "ToolbaseExport.h"

class ByteBuffer;
class OrdanPortMonitor;

class TOOLBASE_API RegistryKey {
 public:
  // A root key of the hive; no handle until its first creation or opening.
  explicit RegistryKey(_HKEYREGISTRY_ eHKeyRegistry, bool fCloseKey = false, bool fBypassPortMonitor = false);
  // A root key with a handle. Only Hkey_Open_Handle keeps the handle; any
  // other hive replaces it with the hive's root at first use.
  RegistryKey(_HKEYREGISTRY_ eHKeyRegistry, HKEY hKey, bool fCloseKey, bool fBypassPortMonitor);
  // A resolved child, as creation and opening make them.
  RegistryKey(_HKEYREGISTRY_ eHKeyRegistry, HKEY hKey, HKEY hRegKeyCurrentUserLoaded,
              const CXString& krcsKeyName, DWORD dwAccess, bool fUsePortMonitor, bool fCloseKey,
              bool fBypassPortMonitor);
  // Transferring copy and assignment (the source loses its handles).
  RegistryKey(RegistryKey& roOther);
  RegistryKey(RegistryKey&& roOther);
  RegistryKey& operator=(RegistryKey& roOther);
  RegistryKey& operator=(RegistryKey&& roOther);
  virtual ~RegistryKey();

  // --- Creation and opening. Names are relative to the parent and, for the
  // roots of the maker's areas (hives 1 to 8), to the area's path.

  // Creates the key or opens it when it exists; null with the result code in
  // rlStatus on failure.
  static std::unique_ptr<RegistryKey> CreateRegistryKey(RegistryKey& roParent, const CXString& krcsKeyName,
                                                        DWORD dwAccess, LONG& rlStatus, bool fVolatile);
  // As above; on failure rcsErrorText says "RegCreateKeyEx(<name>) failed! <error>".
  static std::unique_ptr<RegistryKey> CreateRegistryKey(RegistryKey& roParent, const CXString& krcsKeyName,
                                                        DWORD dwAccess, CXString& rcsErrorText,
                                                        bool fVolatile);
  // As above; throws ExceptionRegistryRequest on failure.
  static RegistryKey CreateRegistryKey(RegistryKey& roParent, const CXString& krcsKeyName, DWORD dwAccess,
                                       bool fVolatile);
  // The direct route of creation.
  static std::unique_ptr<RegistryKey> CreateRegistryKeyHelper(RegistryKey& roParent,
                                                              const CXString& krcsKeyName, DWORD dwAccess,
                                                              LONG& rlStatus, bool fVolatile);

  // Opens an existing key: true and the child, or false, a null child and
  // the result code in rlStatus. fUnused changes nothing.
  static bool OpenRegistryKey(std::unique_ptr<RegistryKey>& rapoChild, RegistryKey& roParent,
                              const CXString& krcsKeyName, DWORD dwAccess, LONG& rlStatus,
                              bool fUnused = false);
  // Opens an existing key into roResult (transferring assignment); roResult
  // is left untouched on failure.
  static bool OpenRegistryKey(RegistryKey& roResult, RegistryKey& roParent, const CXString& krcsKeyName,
                              DWORD dwAccess);

  // --- State.
  // The hive: Hkey_Open_Handle after the route switched to the impersonated
  // user's hive and for direct children, Hkey_Port_Monitor_Key for children
  // made through the port monitor.
  _HKEYREGISTRY_ GetHKeyRegistry() const { return m_eHKeyRegistry; }
  bool IsKeyValid() const;

  // --- Values. These act on the handle the key has; they never resolve a
  // root's route, so they are meant for children and Hkey_Open_Handle keys.

  // The raw data of the value (and its type). False, with the buffer empty,
  // when the value is missing, access is denied or the handle is bad; other
  // failures throw ExceptionRegistryRequest.
  bool GetValue(const CXString& krcsValueName, ByteBuffer& rbufData, DWORD* pdwType = nullptr) const;
  // True for every answer but "not found" (a value that cannot be read exists).
  bool DoesValueExist(const CXString& krcsValueName) const;
  bool GetBooleanValue(const CXString& krcsValueName, bool fDefault) const;
  LONG GetLongValue(const CXString& krcsValueName, LONG lDefault) const;
  LONGLONG GetLong64Value(const CXString& krcsValueName, LONGLONG llDefault) const;
  // Reads the Boolean and deletes the value.
  bool GetClearBooleanValue(const CXString& krcsValueName, bool fDefault) const;
  // Returns the stored number (or the default) and stores (number + 1) mod lBound.
  LONG GetIncLongValue(const CXString& krcsValueName, LONG lDefault, LONG lBound) const;
  LONGLONG GetIncLong64Value(const CXString& krcsValueName, LONGLONG llDefault, LONGLONG llBound) const;
  CXString GetStringValue(const CXString& krcsValueName, const CXString& krcsDefault) const;
  ByteBuffer GetBytesValue(const CXString& krcsValueName, const ByteBuffer& krbufDefault) const;

  // Reads all the entries' values in one request into rbufValues; each
  // entry's data pointer then points into the buffer. False without a message
  // when a value is missing; other failures are written to the debug output
  // and answer false, or throw ExceptionRegistryRequest with fThrow outside
  // the spooler.
  bool QueryMultipleValues(std::vector<value_entW>& rvEntries, ByteBuffer& rbufValues, bool fThrow);

  // Typed writers; a failed write throws ExceptionRegistryRequest.
  void SetBooleanValue(const CXString& krcsValueName, bool fValue);
  void SetLongValue(const CXString& krcsValueName, LONG lValue);
  void SetLong64Value(const CXString& krcsValueName, LONGLONG llValue);
  void SetStringValue(const CXString& krcsValueName, const CXString& krcsValue);
  void SetBytesValue(const CXString& krcsValueName, const ByteBuffer& krbufValue);
  // The raw write underneath them, always direct.
  void SetValue(const CXString& krcsValueName, DWORD dwType, const ByteBuffer& krbufData);

  // --- Listing and counting.
  int GetCountOfSubKeys() const;
  int GetCountOfValues() const;
  bool AnySubKeysExist() const;
  bool EnumKeyNames(std::vector<CXString>& rvNames) const;
  bool EnumValueNames(std::vector<CXString>& rvNames) const;
  // fSubKeys: the sub-key names, else the value names (the unnamed default
  // value is not listed). False, with the vector empty, when the listing fails.
  bool EnumKeyNamesAndValueNames(std::vector<CXString>& rvNames, bool fSubKeys) const;

  // --- Deleting, renaming, copying.
  LONG DeleteValue(const CXString& krcsValueName);
  bool RenameValue(const CXString& krcsOldName, const CXString& krcsNewName);
  // Removes a sub-key without sub-keys of its own.
  LONG DeleteKey(const CXString& krcsSubKey);
  // Removes a sub-key with everything below it.
  LONG DeleteKeyAndSubkeys(const CXString& krcsSubKey);
  // Copies the key tree krcsSourceSubKey of the source hive's root into this key.
  LONG CopyKeyAndSubkeysFrom(_HKEYREGISTRY_ eSourceHive, const CXString& krcsSourceSubKey);
  LONG CopyKeyAndSubkeysFrom(_HKEYREGISTRY_ eSourceHive, const CXString& krcsSourceSubKey,
                             const CXString& krcsSourceSid);

  // --- Checks on the current user's hive.
  // True when this thread may write the current user's hive.
  static bool DoesThreadHavePermissiontoWriteToHkcu();
  // True when the current user's hive is the default user hive (HKEY_USERS\.DEFAULT).
  static bool IsHkcuRegistryHiveHkuDotDefault();

 protected:
  friend class RegistryAccessControl;  // hands the key's handle to the security calls
  HKEY GetRegHkey() const { return m_hKey; }
  static CXString GetSID(const RegistryKey& kroKey);

 private:
  static OrdanPortMonitor& GetPortMonitor(const RegistryKey& kroKey);
  HKEY GetHRegKeyCurrentUserLoaded() const { return m_hRegKeyCurrentUserLoaded; }
  void ClearHRegKeyCurrentUserLoaded() { m_hRegKeyCurrentUserLoaded = nullptr; }
  void InitializeRegistryKey(DWORD dwAccess);
  void TransferFrom(RegistryKey& roOther);
  void Release();
  static bool OpenRegistryKeyHelper(std::unique_ptr<RegistryKey>& rapoChild, RegistryKey& roParent,
                                    const CXString& krcsKeyName, DWORD dwAccess, LONG& rlStatus,
                                    bool fUnused);
  static std::unique_ptr<RegistryKey> MakePortMonitorChild(HKEY hKey, const CXString& krcsKeyName,
                                                           DWORD dwAccess);
  CXString GetPathBelow(const CXString& krcsKeyName) const;

  _HKEYREGISTRY_ m_eHKeyRegistry;
  HKEY m_hKey;
  CXString m_csSID;
  bool m_fCloseKey;
  bool m_fUsePortMonitor;
  bool m_fSpoolerContext;
  bool m_fBypassPortMonitor;
  bool m_fInitialized;
  DriverLoadedContext m_oDriverLoadedContext;
  CXString m_csKeyName;
  DWORD m_dwAccess;
  HKEY m_hRegKeyCurrentUserLoaded;
  mutable std::unique_ptr<OrdanPortMonitor> m_apoPortMonitor;
  // The hive whose path prefix names below this key take. It stays the hive
  // the root was made for when the route switches to the impersonated
  // user's hive, so that the maker's current-user areas keep their paths.
  _HKEYREGISTRY_ m_ePathHive;
};
