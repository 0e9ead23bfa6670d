#pragma once
// The signed-in user's small settings in the registry, below the product
// key "Software\Ordan\<product>\" (optionally "V5.0\") of a hive, or below the
// user's own key of the low-integrity key of the machine.
#include <functional>

#include "CXString.h"
#include "HKeyRegistry.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class ByteBuffer;

class TOOLBASE_API User {
 public:
  User(_HKEYREGISTRY_ eHive, const CXString& krcsBaseKeyName);
  // Both hives by context (OrdanUtilities::GetRegistryHiveByContext).
  explicit User(const CXString& krcsBaseKeyName);
  virtual ~User();

  _HKEYREGISTRY_ GetHKEY() const { return m_hKey; }
  void SetHKEY(_HKEYREGISTRY_ eHive);
  // On: the user's low-integrity key (in the machine hive) replaces the base path.
  void SetUseLowIntegrityAccessibleRegistryKey(bool fUse);

  // "Software\Ordan\PrinterDriver\" (and "V5.0\" when versioned).
  static CXString GetUserBasePathFromRegistry(bool fUseVersionedRegPath);
  // "Software\Ordan\<product>\" (and "V5.0\" when versioned).
  CXString GetCurrentUserBasePath(bool fUseVersionedRegPath) const;
  // The low-integrity key, the calling user's key name and a backslash.
  static CXString GetCurrentUsersLowIntegrityRegKeyName();
  // The low-integrity key, "S-1-5-XX" and a backslash.
  static CXString GetSpoolersLowIntegrityRegKeyName();
  // The base path followed directly by the key name.
  CXString BuildRegistryPath(const CXString& krcsKeyName, bool fUseVersionedRegPath,
                             bool fUseSpoolersLowIntegrityKey) const;

  // --- Byte values below the base path (krcsKeyName appended). In the
  // spooler, an object of the machine hive works as the spooler's own
  // account for the call. Registry failures are caught and logged: a store
  // then leaves the registry as it was, a read gives a copy of the default,
  // the existence test false.
  void StoreUserDataBytesInRegistry(const CXString& krcsKeyName, const CXString& krcsValueName, bool fUnused,
                                    const ByteBuffer& krbufValue, bool fUseVersionedRegPath);
  // A 32-bit value or a text, the sub-key made when missing.
  void StoreUserDataLongInRegistry(const CXString& krcsKeyName, const CXString& krcsValueName, bool fUnused,
                                   LONG lValue, bool fUseVersionedRegPath);
  void StoreUserDataStringInRegistry(const CXString& krcsKeyName, const CXString& krcsValueName, bool fUnused,
                                     const CXString& krcsValue, bool fUseVersionedRegPath);
  // A text under HKEY_LOCAL_MACHINE (in the spooler, as the spooler's own
  // account). An object made on another hive, or a low-integrity flag, is
  // reported; the text still goes to the machine hive. Failures are only logged.
  void StoreDataStringInHklmRegistry(const CXString& krcsKeyName, const CXString& krcsValueName,
                                     bool fUseLowIntegrityKey, const CXString& krcsValue, bool fUseVersionedRegPath);
  ByteBuffer GetUserDataBytesFromRegistry(const CXString& krcsKeyName, const CXString& krcsValueName,
                                          const ByteBuffer& krbufDefault, bool fUseVersionedRegPath,
                                          bool fUseSpoolersLowIntegrityKey);
  bool DoesUserDataExistInRegistry(const CXString& krcsKeyName, const CXString& krcsValueName,
                                   bool fUseVersionedRegPath, bool fUseSpoolersLowIntegrityKey);
  void DeleteUserDataInRegistry(const CXString& krcsKeyName, const CXString& krcsValueName,
                                bool fUseVersionedRegPath);
  // Deletes the key below the base path when it has no sub-keys.
  void DeleteUserKeyInRegistry(const CXString& krcsKeyName, bool fUseVersionedRegPath);

  // --- Typed values below the base path (krcsKeyName appended), read with
  // KEY_READ in the object's hive under the same spooler rule; a missing
  // key or value, or a registry failure, gives the default.
  CXString GetUserDataStringFromRegistry(const CXString& krcsKeyName, const CXString& krcsValueName,
                                         const CXString& krcsDefault, bool fUseVersionedRegPath);
  LONG GetUserDataLongFromRegistry(const CXString& krcsKeyName, const CXString& krcsValueName, LONG lDefault,
                                   bool fUseVersionedRegPath);
  bool GetUserDataBooleanFromRegistry(const CXString& krcsKeyName, const CXString& krcsValueName, bool fDefault,
                                      bool fUseVersionedRegPath);

  // --- The signed-in user and the machine.
  // The logon time of the current user's logon session, from the platform's
  // logon-session data. Kept for the process once known; fQueryAgain asks
  // the platform again (and keeps the new answer). Processes are serialised
  // by the named mutex "GetCurrentUserLogonTime". False, with *pftLogonTime
  // unchanged, when it cannot be obtained.
  static bool GetCurrentUserLogonTime(FILETIME* pftLogonTime, bool fQueryAgain);
  // The same; a zero time when it cannot be obtained.
  static FILETIME GetCurrentUserLogonTime(bool fQueryAgain);
  // The user's temporary folder, ending with a backslash; empty (after a
  // reported check) when the platform cannot say.
  static CXString GetTempFolderPath();
  // The fully qualified computer name; empty when the platform cannot say.
  static CXString GetFullComputerName();
  // The identity the calling thread acts as is an administrator.
  static bool IsThreadRunningAsAdmin();

 private:
  // In the spooler, with the machine hive: drop the client's identity.
  void ApplyImpersonationRule(class RevertToPrinterSelfWrapper& roScope) const;
  // Opens (creating) the user's key for writing under the impersonation rule
  // and hands it to the writer; a registry failure is logged.
  void StoreUserValue(LPCWSTR pszCaller, const CXString& krcsKeyName, bool fUseVersionedRegPath,
                      const std::function<void(class RegistryKey&)>& krfnStore);
  // Opens the user's key for reading under the impersonation rule and hands
  // it to the reader; false when the key cannot be opened or read.
  bool ReadUserKey(LPCWSTR pszCaller, const CXString& krcsKeyName, bool fUseVersionedRegPath,
                   const std::function<void(class RegistryKey&)>& krfnRead) const;

  _HKEYREGISTRY_ m_hKey;
  _HKEYREGISTRY_ m_hKeyDefault;
  CXString m_csBaseKeyName;
  bool m_fUseLowIntegrityAccessibleRegistryKey;
};
