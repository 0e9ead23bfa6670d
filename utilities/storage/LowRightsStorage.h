#pragma once
// Small per-printer, per-user data that every process hosting the driver can
// read: kept in the registry below one of the maker's areas (in practice the
// per-user low-rights area of the machine). Reads open the key directly.
// Changes are made directly inside the spooler (as the spooler's account),
// directly in applications until the driver's installation has completed its
// first phase, and through the maker's port monitor after that; without a
// working port monitor the storage is read-only: reads give their defaults
// and writes report failure. The file form of the data is never used.
#include <memory>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "GlobalStatusVariable.h"
#include "HKeyRegistry.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class OrdanPortMonitor;
class Printer;
class RegistryKey;

class TOOLBASE_API LowRightsStorage {
 public:
  enum _StatusCheckEnum : int { SCE_UNKNOWN = 0, SCE_READ_ONLY = 1, SCE_WRITABLE = 2 };

  LowRightsStorage(HANDLE hPrinter, LPCWSTR pszPrinterName, LPCWSTR pszAreaName, LPCWSTR pszStorageKeyName,
                   LPCWSTR pszExtension, _HKEYREGISTRY_ hKeyToUse);
  LowRightsStorage(HANDLE hPrinter, bool fPrinterFolder, LPCWSTR pszPrinterName, LPCWSTR pszAreaName,
                   LPCWSTR pszStorageKeyName, LPCWSTR pszExtension, _HKEYREGISTRY_ hKeyToUse);
  LowRightsStorage(HANDLE hPrinter, LPCWSTR pszPrinterName, LPCWSTR pszAreaName, LPCWSTR pszDataName,
                   LPCWSTR pszStorageKeyName, LPCWSTR pszExtension, _HKEYREGISTRY_ hKeyToUse);
  LowRightsStorage(HANDLE hPrinter, LPCWSTR pszAreaName, LPCWSTR pszStorageKeyName, LPCWSTR pszExtension,
                   _HKEYREGISTRY_ hKeyToUse);
  LowRightsStorage(LPCWSTR pszPrinterName, LPCWSTR pszAreaName, LPCWSTR pszStorageKeyName,
                   LPCWSTR pszExtension, _HKEYREGISTRY_ hKeyToUse);
  // Copies move the port monitor: the source then takes the direct route.
  LowRightsStorage(LowRightsStorage& roOther);
  LowRightsStorage& operator=(LowRightsStorage& roOther);
  virtual ~LowRightsStorage();
  virtual void Dump() const {}

  // --- Locations and status.
  CXString GetStoragePath(LPCWSTR pszName) const;
  static CXString MakeStoragePath(LPCWSTR pszBase, LPCWSTR pszPart);
  // Whether the printer's driver keeps per-user data here: its printer data
  // holds a non-empty "XLRSVersion". False when the printer does not open.
  static bool IsLowRightsDriver(const CXString& krcsPrinterName, bool fUnused);
  bool IsRegistryReadOnly();
  bool IsReadOnly();
  bool IsDiskReadOnly();
  bool IsFileExtensionOK() { return IsRegistryReadOnly(); }
  bool DataObfuscateRequired() { return IsRegistryReadOnly(); }
  bool IsQHTInUse() { return !IsRegistryReadOnly(); }
  CXString GetPrinterNameForRegAndFile() const { return m_csPrinterNameForRegAndFile; }

  // --- Data blobs: one REG_BINARY value each, below the storage key (or
  // the sub-key pszKeyName). The file-form arguments have no effect.
  ByteBuffer GetLowRightsDataValues(LPCWSTR pszDataName, const ByteBuffer& krbufDefault, bool fFileOption,
                                    DWORD dwFileOption, LPCWSTR pszKeyName, LPCWSTR pszExtension);
  // Stored obfuscated (readable by any account that can read the value, so
  // never a place for secrets); an empty stored value gives the default.
  ByteBuffer GetEncryptedLowRightsDataValues(LPCWSTR pszDataName, const ByteBuffer& krbufDefault,
                                             DWORD dwFileOption, LPCWSTR pszKeyName, LPCWSTR pszExtension);
  // Key name first. Exceptions of the registry layer reach the caller. An
  // answer is given again, by any storage of the process, without the mutex
  // and the registry while the registry and the descriptors are as they were
  // then (any commit or descriptor change, by any process, sends the next
  // probe to the registry), for the same hive, key, value, account and kind
  // of process.
  bool DoesLowRightsDataExist(LPCWSTR pszKeyName, LPCWSTR pszDataName);
  bool SetLowRightsDataValues(LPCWSTR pszDataName, const ByteBuffer& krbufData, bool fFileOption,
                              LPCWSTR pszKeyName, LPCWSTR pszExtension);
  bool SetEncryptedLowRightsDataValues(LPCWSTR pszDataName, ByteBuffer& rbufData, LPCWSTR pszKeyName,
                                       LPCWSTR pszExtension);
  // The disk form, which is always read-only: reads give the default (an
  // empty buffer when their mutex is not had), writes false; each records
  // the disk as read-only and touches neither registry nor disk.
  ByteBuffer GetLowRightsDataValuesFromFile(LPCWSTR pszDataName, DWORD dwId1, DWORD dwId2, DWORD dwId3,
                                            const ByteBuffer& krbufDefault, LPCWSTR pszKeyName,
                                            LPCWSTR pszExtension);
  bool SetLowRightsDataValuesToFile(LPCWSTR pszDataName, DWORD dwId1, DWORD dwId2, DWORD dwId3,
                                    const ByteBuffer& krbufData, LPCWSTR pszKeyName, LPCWSTR pszExtension);

  // --- Typed values below the storage key, or its sub-key pszSection (the
  // storage key's own name or null: the storage key itself). Booleans are
  // one byte of REG_BINARY, numbers REG_DWORD and REG_QWORD, texts REG_SZ.
  // Every operation holds a named mutex of its own (per thread owner,
  // printer and operation; the reads of one kind share theirs) and gives up
  // after about ten seconds. A missing value, a key that does not open, a
  // read-only registry or a registry failure reads as the default; the
  // string and byte reads give an empty result when the mutex is not had or
  // a failure is caught. Setters and DeleteValue answer false for a
  // read-only registry or a failure.
  LONG GetLongValue(LPCWSTR pszSection, LPCWSTR pszValueName, LONG lDefault);
  bool SetLongValue(LPCWSTR pszSection, LPCWSTR pszValueName, LONG lValue);
  LONGLONG GetLong64Value(LPCWSTR pszSection, LPCWSTR pszValueName, LONGLONG llDefault);
  bool SetLong64Value(LPCWSTR pszSection, LPCWSTR pszValueName, LONGLONG llValue);
  bool GetBooleanValue(LPCWSTR pszSection, LPCWSTR pszValueName, bool fDefault);
  bool SetBooleanValue(LPCWSTR pszSection, LPCWSTR pszValueName, bool fValue);
  CXString GetStringValue(LPCWSTR pszSection, LPCWSTR pszValueName, const CXString& krcsDefault);
  bool SetStringValue(LPCWSTR pszSection, LPCWSTR pszValueName, const CXString& krcsValue);
  ByteBuffer GetBytesValue(LPCWSTR pszSection, LPCWSTR pszValueName, const ByteBuffer& krbufDefault);
  bool SetBytesValue(LPCWSTR pszSection, LPCWSTR pszValueName, const ByteBuffer& krbufValue);
  // The stored Boolean (or the default); the value is removed.
  bool GetClearBooleanValue(LPCWSTR pszSection, LPCWSTR pszValueName, bool fDefault);
  // The stored counter (or the default); (counter + 1) modulo lWrap is
  // stored. A wrap value below 1 is reported, and nothing is stored.
  LONG GetIncLongValue(LPCWSTR pszSection, LPCWSTR pszValueName, LONG lDefault, LONG lWrap);
  LONGLONG GetIncLong64Value(LPCWSTR pszSection, LPCWSTR pszValueName, LONGLONG llDefault, LONGLONG llWrap);
  // Through the port monitor: true when the value is gone (also when it was
  // never there). Directly: true when it existed and was removed; a missing
  // key is not created for this.
  bool DeleteValue(LPCWSTR pszSection, LPCWSTR pszValueName);

  // --- Removal and listing.
  // Removes the value pszDataName; true when the registry removed it.
  bool DeleteLowRightsData(LPCWSTR pszDataName, LPCWSTR pszKeyName, LPCWSTR pszExtension);
  // The file form only (the all form of DeleteLowRightsData, under its
  // mutex, answers false): each records the disk as read-only.
  bool DeleteLowRightsData();
  bool DeleteLowRightsStorage();
  bool DeleteLowRightsStorageFolder(bool fPrinterFolder, bool fAllUsers);
  // The sub-key pszKeyName of the storage key (null, empty or the storage
  // key's own name: through the port monitor, the storage key itself). True
  // when it is gone, also when it was never there (port-monitor route).
  bool DeleteKey(LPCWSTR pszKeyName);
  bool DeleteKeyAndSubkeys(LPCWSTR pszKeyName);
  // The sub-key names of the storage key (through the port monitor's view)
  // or of the area's base key (direct route).
  bool EnumKeyNames(std::vector<CXString>& rvNames);
  // The sub-key names of the key; true when there are any.
  bool EnumKeyNames(LPCWSTR pszKeyName, std::vector<CXString>& rvNames);
  int GetCountOfSubKeys(LPCWSTR pszKeyName);
  // The value names of the key; true when there are any.
  bool EnumSubKeyNames(LPCWSTR pszKeyName, std::vector<CXString>& rvNames);
  // The value names of the key (named as for DeleteValue), read directly;
  // true when the key opened for reading, false when what it holds is not
  // known (no key, a key this account cannot read, a read-only registry).
  bool ReadValueNames(LPCWSTR pszSection, std::vector<CXString>& rvNames);
  // The sub-keys of the area's base key.
  int GetCountOfKeys();

  // --- A printer's storage as a whole.
  // Seeds the calling user's copy of the printer's data from the spooler's
  // own (".DEFAULT"), through the port monitor, or, without a working
  // monitor, by copying the spooler's "PrinterPorts" folder once. False
  // before the first installation phase is complete, for the spooler's own
  // account and when the copy fails.
  static bool CopyLowRightsStoragePrinterDataFromSystemUser(HANDLE hPrinter);
  // Removes the printer's keys from the older per-owner "Low" areas of the
  // machine (the caller's and the spooler's); true when it ran.
  static bool CleanUpLowAreaFromHKLM(HANDLE hPrinter);
  // Marks the printer as driven by a low-rights-storage driver ("XLRSVersion").
  static void SetLowRightsDriverFlag(HANDLE hPrinter);
  static void SetLowRightsDriverFlag(Printer& roPrinter);
  // True when the printer carries any non-empty mark; any failure is false.
  static bool IsLowRightsDriver(CXString& rcsPrinterName, bool fReportFailures);

  // Process-wide statuses.
  static GlobalStatusVariable<_StatusCheckEnum> m_eRegistryStatusCheck;
  static GlobalStatusVariable<_StatusCheckEnum> m_eDiskStatusCheck;
  static GlobalStatusVariable<bool> m_fPhase1Competed;

 private:
  void InitializeObject(HANDLE hPrinter, bool fPrinterFolder, LPCWSTR pszPrinterName, LPCWSTR pszAreaName,
                        LPCWSTR pszDataName, LPCWSTR pszStorageKeyName, LPCWSTR pszExtension,
                        _HKEYREGISTRY_ hKeyToUse);
  CXString MakeStoragePathForRegistry(const CXString& krcsBase, LPCWSTR pszKeyName) const;
  bool IsPhase1Complete(HANDLE hPrinter);
  CXString MakeLockName(LPCWSTR pszTag) const;
  static CXString MakeLockName(const CXString& krcsPrinterNameForRegAndFile, LPCWSTR pszTag);
  static bool CopyPrinterKeyFromSpooler(const CXString& krcsPrinterKey, bool fInSpoolerContext);
  // Whether the calling user's copy of the printer's key already holds every
  // value of the spooler's (read as the user; false when either is missing).
  static bool UsersCopyHoldsTheSeed(const CXString& krcsPrinterKey, bool fInSpoolerContext);
  static bool CopyPrinterPortsFolderFromSpooler(const CXString& krcsPrinterKey);
  bool DeleteLowRightsStorageSpecifiedFolder(const CXString& krcsFolder, bool fAllUsers);
  bool RemoveKey(LPCWSTR pszMethod, LPCWSTR pszKeyName, bool fTree);
  // The sub-key names (or the value names) of the target key, by the read route.
  bool ListNames(LPCWSTR pszMethod, LPCWSTR pszKeyName, std::vector<CXString>& rvNames, bool fSubKeys,
                 bool* pfOpened = nullptr);
  // Opens the target key by the read route into roKey; false when it does not open.
  bool OpenForReading(LPCWSTR pszKeyName, RegistryKey& roKey) const;
  // The same key for reads of its values, shared by the reader's reads while
  // its opening would answer the same; null when it does not open.
  std::shared_ptr<RegistryKey> OpenForReadingValues(LPCWSTR pszKeyName) const;
  // What a read of the target key answers is kept by: the hive, the key,
  // what of it was asked (cKind and pszName), the reader's account and kind
  // of process.
  std::u16string ReadAnswerKey(char16_t cKind, LPCWSTR pszKeyName, LPCWSTR pszName) const;
  ByteBuffer GetLowRightsDataValuesFromFile(LPCWSTR pszDataName, const ByteBuffer& krbufDefault,
                                            bool fFileOption, DWORD dwFileOption, LPCWSTR pszKeyName,
                                            LPCWSTR pszExtension);
  ByteBuffer GetEncryptedLowRightsDataValuesFromFile(LPCWSTR pszDataName, const ByteBuffer& krbufDefault,
                                                     DWORD dwFileOption, LPCWSTR pszKeyName, LPCWSTR pszExtension);
  bool SetLowRightsDataValuesToFile(LPCWSTR pszDataName, const ByteBuffer& krbufData, bool fFileOption,
                                    LPCWSTR pszKeyName, LPCWSTR pszExtension);
  bool SetEncryptedLowRightsDataValuesToFile(LPCWSTR pszDataName, ByteBuffer& rbufData, LPCWSTR pszKeyName,
                                             LPCWSTR pszExtension);
  // The disk-form read under the mutex of pszMethod.
  ByteBuffer ReadFromDisk(LPCWSTR pszMethod, const ByteBuffer& krbufDefault);
  bool WriteBlob(LPCWSTR pszMethod, LPCWSTR pszDataName, const ByteBuffer& krbufData, LPCWSTR pszKeyName);
  ByteBuffer ReadBlob(LPCWSTR pszMethod, LPCWSTR pszDataName, const ByteBuffer& krbufDefault,
                      LPCWSTR pszKeyName, bool fEncrypted);
  void TransferFrom(LowRightsStorage& roOther);
  // The typed-value routes, each under the named mutex of pszLockWord. The
  // read opens the key and runs fnRead; it answers how far it came. The
  // change goes through the port monitor's request or the key created for it.
  // (Defined and used in the source file only.)
  enum class ReadOutcome { NoLock, Failed, Default, Read };
  template <class FnRead>
  ReadOutcome ReadValue(LPCWSTR pszMethod, LPCWSTR pszLockWord, LPCWSTR pszSection, FnRead fnRead);
  template <class FnMonitor, class FnDirect>
  bool WriteValue(LPCWSTR pszMethod, LPCWSTR pszLockWord, LPCWSTR pszSection, FnMonitor fnThroughMonitor,
                  FnDirect fnDirect);
  template <class T, class FnMonitor, class FnDirect>
  T ChangeOnRead(LPCWSTR pszMethod, LPCWSTR pszLockWord, LPCWSTR pszSection, T tDefault,
                 FnMonitor fnThroughMonitor, FnDirect fnDirect);

  CXString m_csPrinterNameForRegAndFile;
  CXString m_csStorageFolder;
  _HKEYREGISTRY_ m_eHive;
  CXString m_csRegistryKeyPath;
  CXString m_csRegistryKeyName;
  bool m_fInSpoolerContext;
  std::unique_ptr<OrdanPortMonitor> m_pPortMonitor;
};
