#pragma once
// The signed-in user's small settings in the registry, below the product
// key "Software\Ordan\<product>\" (optionally "V5.0\") of a hive, or below the
// user's own key of the low-integrity key of the machine.
#include <functional>
#include <vector>

#include "CXString.h"
#include "HKeyRegistry.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class ByteBuffer;

class TOOLBASE_API User {
 public:
  User(_HKEYREGISTRY_ eHive, const CXString& krcsBaseKeyName);
  // Both hives by context (OrdanUtilities::GetRegistryHiveByContext).
  explicit User(const CXString& krcsBaseKeyName = CXString(u"PrinterDriver"));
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
  // A Boolean as a 1-byte REG_BINARY value (0 or 1).
  void StoreUserDataBooleanInRegistry(const CXString& krcsKeyName, const CXString& krcsValueName, bool fUnused,
                                      bool fValue, bool fUseVersionedRegPath);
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
  // The sub-key or value names of the key; rvNames is emptied first and stays
  // empty when the key cannot be opened. A registry failure throws
  // ExceptionUserFailure.
  void EnumUserKeyNames(const CXString& krcsKeyName, std::vector<CXString>& rvNames, bool fUseVersionedRegPath);
  void EnumUserValueNames(const CXString& krcsKeyName, std::vector<CXString>& rvNames, bool fUseVersionedRegPath);

  // --- Machine-wide values (hive 12, HKEY_LOCAL_MACHINE), whatever the
  // object's hive; in the spooler always as the spooler's own account.
  void StoreDataStringInHklmRegistry(const CXString& krcsKeyName, const CXString& krcsValueName, bool fUnused,
                                     const CXString& krcsValue, bool fUseVersionedRegPath);
  void StoreDataLongInHklmRegistry(const CXString& krcsKeyName, const CXString& krcsValueName, bool fUnused,
                                   LONG lValue, bool fUseVersionedRegPath);
  CXString GetDataStringFromHklmRegistry(const CXString& krcsKeyName, const CXString& krcsValueName,
                                         const CXString& krcsDefault, bool fUseVersionedRegPath);
  LONG GetDataLongFromHklmRegistry(const CXString& krcsKeyName, const CXString& krcsValueName, LONG lDefault,
                                   bool fUseVersionedRegPath);

  // --- The signed-in user and the machine.
  // The logon time of the current user's logon session, from the platform's
  // logon-session data. Kept for the process once known; fQueryAgain asks
  // the platform again (and keeps the new answer). Processes are serialised
  // by the named mutex "GetCurrentUserLogonTime". False, with *pftLogonTime
  // unchanged, when it cannot be obtained; only an interactive logon session
  // of the workstation's user counts.
  static bool GetCurrentUserLogonTime(FILETIME* pftLogonTime, bool fQueryAgain);
  // The same; a zero time when it cannot be obtained.
  static FILETIME GetCurrentUserLogonTime(bool fQueryAgain);
  // The user's temporary folder, ending with a backslash; empty (after a
  // reported check) when the platform cannot say.
  static CXString GetTempFolderPath();
  // The workstation's logged-on user and logon domain; false, the argument
  // unchanged, when the platform cannot say.
  static bool GetCurrentUserName(CXString& rcsName);
  static bool GetCurrentUsersDomain(CXString& rcsDomain);
  // The user's name; empty when it cannot be had.
  static CXString GetUserNameW();
  // The DNS domain of the user's canonical name (before its first "/") and
  // the user principal name; false, the argument unchanged, when the
  // platform has none (a computer outside a domain).
  static bool GetFullyQualifyDomainName(CXString& rcsDomain);
  static bool GetUserPrincipalName(CXString& rcsUpn);
  // The profile folder of the process's user; throws ExceptionUserFailure.
  CXString getUserProfileDirectory();
  // The computer's name (GetComputerNameW); empty when the platform cannot say.
  static CXString GetFullComputerName();
  // Whether the thread's effective token (its impersonation token, else the
  // process's) is a member of BUILTIN\Administrators or BUILTIN\Guests.
  static bool IsThreadRunningAsAdmin();
  static bool IsThreadRunningAsGuest();
  // Whether the process's user is an administrator, counting the elevated
  // (linked) token of a filtered administrator. Throws ExceptionUserFailure
  // when a platform query fails unexpectedly.
  static bool IsUserAdmin();
  // A new empty file in the temporary folder, named by the platform from
  // "RVK"; empty (after a reported check) when it cannot be made.
  CXString GetTempFileNameW();

  // --- Folders.
  // The shell folder of a CSIDL (CSIDL_APPDATA 0x1A, CSIDL_PERSONAL 5,
  // CSIDL_LOCAL_APPDATA 0x1C, CSIDL_COMMON_APPDATA 0x23); the Windows folder
  // when the shell gives none.
  CXString GetPersonalFolderPath(int iCsidl);
  CXString GetUserApplicationDirectory();
  CXString GetPersonalFolder();

  // --- Low-integrity folders and the caches' locations. The current
  // low-integrity folder is "<common application data>\Ordan\PrinterDriver
  // \V5.0\Low2" (the previous one "...\Low"); every user has a folder and a
  // key below them named by the user's key name.
  static CXString GetCurrentUsersLowIntegrityFolderPath(bool fUnused, bool fAppendSlash);
  // Always ends in a backslash.
  static CXString GetSpoolersLowIntegrityFolderPath(bool fUnused);
  // The user's key for a printer in hive 12; the name is read from the
  // handle when pszPrinterName is null or empty.
  static void GetCurrentUsersRegKeyNameForPrinter(HANDLE hPrinter, LPCWSTR pszPrinterName, _HKEYREGISTRY_& reHive,
                                                  CXString& rcsKeyName);
  static void GetCurrentUsersRegKeyForPtPcCache(HANDLE hPrinter, LPCWSTR pszPrinterName, _HKEYREGISTRY_& reHive,
                                                CXString& rcsKeyName);
  static void GetCurrentUsersRegKeyForDevmodeMergeCache(HANDLE hPrinter, LPCWSTR pszPrinterName,
                                                        _HKEYREGISTRY_& reHive, CXString& rcsKeyName);
  static LPCWSTR GetPtPcCacheRegKeyName() { return u"PtPcCache"; }
  static LPCWSTR GetPtPcCacheEntriesRegSubKeyName() { return u"Entries"; }
  static LPCWSTR GetDevmode1stLevelCacheEntriesRegSubKeyName() { return u"1stLevel"; }
  static LPCWSTR GetDevmodeMergeCacheEntriesRegKeyName() { return u"MergedDms"; }
  static LPCWSTR GetDevmodeMergeCacheEntriesRegSubKeyName() { return u"2ndLevel"; }
  // The printer's cache folder below pszBaseFolder (or the user's
  // low-integrity folder); made when fCreate. rlError is set to 0.
  static CXString GetCurrentUsersFolderPathForPtPcCache(HANDLE hPrinter, CXString& rcsPrinterName, bool fCreate,
                                                        LONG& rlError, LPCWSTR pszBaseFolder);
  // "l2c_%x.cache" of the hash of the lower-cased key.
  static CXString GetCurrentUsersDevmodeMergeCacheFileName(CXString& rcsKey);
  // The cache folder, the lower-cased key as a folder when it is one folder
  // name (else no folder for it), "MergedDms", and the file name; the folder
  // is made when fCreate.
  static CXString GetCurrentUsersDevmodeMergeCacheFileNameAndPath(CXString& rcsKey, LPCWSTR pszUserName,
                                                                  LPCWSTR pszFolderName, LPCWSTR pszUnused,
                                                                  bool fCreate);
  // Removes the current and the previous low-integrity folder trees.
  static void DeleteExistingLowIntegrityFolderAtInstall();
  // Creates the machine-wide low-integrity key and labels it low: Users may
  // list it and add their own key, whose creator gets full control; Network
  // Service may change it. True when every change succeeded.
  static bool CreateBaseLowIntegrityRegSubkeyAndSetAccessControl();
  // The same for a low-integrity folder, and Everyone may execute nothing in it.
  static bool SetBaseLowIntegrityFolderPathAccessControl(CXString& rcsPath);
  // Denies Everyone execute on the versioned driver folder and every folder
  // below it; the result of the last folder, false with none.
  static bool RemoveExecutePermissionOnExistingLowIntegrityFolderV5AtInstall();

  // The current low-integrity folder area (Low2) and the older one (Low)
  // below the common application data's Ordan\PrinterDriver\V5.0.
  static CXString GetBaseLowIntegrityFolderPathCreatedAtInstall(bool fAppendSlash);
  static CXString GetBaseLowIntegrityFolderPathCreatedAtInstallOld(bool fAppendSlash);
  static CXString GetBaseLowIntegrityFolderPathToCleanUpCreatedAtInstall(bool fCurrent, bool fAppendSlash);
 private:
  // The logon session (authentication id) of the token the thread acts
  // with: its own token, else the process's. False when no token opens or
  // its statistics cannot be read.
  static bool GetCurrentLoginSessionID(struct _LUID* pId);
  static void GetBaseLowIntegrityRegKeyNameCreatedAtInstall(_HKEYREGISTRY_& reHive, CXString& rcsKeyName);
  // In the spooler, with the machine hive: drop the client's identity.
  void ApplyImpersonationRule(class RevertToPrinterSelfWrapper& roScope, _HKEYREGISTRY_ eHive) const;
  // Opens (creating) the key for writing in the hive under the impersonation
  // rule and hands it to the writer; a registry failure is logged.
  void StoreUserValue(LPCWSTR pszCaller, const CXString& krcsKeyName, bool fUseVersionedRegPath,
                      const std::function<void(class RegistryKey&)>& krfnStore);
  void StoreValue(LPCWSTR pszCaller, _HKEYREGISTRY_ eHive, const CXString& krcsKeyName, bool fUseVersionedRegPath,
                  const std::function<void(class RegistryKey&)>& krfnStore);
  // Opens the key for reading in the hive under the impersonation rule and
  // hands it to the reader; false when the key cannot be opened or read.
  bool ReadUserKey(LPCWSTR pszCaller, const CXString& krcsKeyName, bool fUseVersionedRegPath,
                   const std::function<void(class RegistryKey&)>& krfnRead) const;
  bool ReadKey(LPCWSTR pszCaller, _HKEYREGISTRY_ eHive, const CXString& krcsKeyName, bool fUseVersionedRegPath,
               const std::function<void(class RegistryKey&)>& krfnRead) const;
  // The sub-key (fSubKeys) or value names of a key; a registry failure
  // throws ExceptionUserFailure naming the caller.
  void EnumUserNames(LPCWSTR pszCaller, const CXString& krcsKeyName, std::vector<CXString>& rvNames,
                     bool fUseVersionedRegPath, bool fSubKeys);
  // The machine-wide members' precondition checks.
  void CheckHklmUse(bool fStore) const;

  _HKEYREGISTRY_ m_hKey;
  _HKEYREGISTRY_ m_hKeyDefault;
  CXString m_csBaseKeyName;
  bool m_fUseLowIntegrityAccessibleRegistryKey;
};
