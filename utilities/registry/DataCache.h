#pragma once
// Named byte values that components compute once and want to find again:
// device configuration results, capabilities, the parsed XML configuration.
// A cache bound to a printer keeps its values in the printer's low-rights
// storage; one bound to a hive keeps them in the user's registry data.
//
// Every value is sealed into a record: the payload (perhaps compressed), the
// writing time (FILETIME, 8 bytes LE) and a check value (4 bytes LE): the
// CRC-32 of the payload started from a value made of the owner's seed and the
// cache's name. A record that fails its check, or is too short to hold the
// trailer, is absent. The cache hands out the time; it does not judge age.
//
// The cache protects nothing: a secret (a passcode) must be given to it
// already encrypted (DataEncrypter::EncryptString), never in the clear.
#include <memory>

#include "ByteBuffer.h"
#include "CXString.h"
#include "HKeyRegistry.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"
#include "User.h"

class LowRightsStorage;

class TOOLBASE_API DataCache {
 public:
  // Largest payload a record may decompress to.
  static constexpr DWORD kdwMaxUncompressedSize = 16u * 1024u * 1024u;

  DataCache();
  DataCache(HANDLE hPrinter, bool fPrinterPorts, DWORD dwSeed, bool fCompress);
  DataCache(HANDLE hPrinter, const CXString& krcsName, bool fPrinterPorts, DWORD dwSeed, bool fCompress);
  DataCache(HANDLE hPrinter, _HKEYREGISTRY_ eHive, bool fPrinterPorts, DWORD dwSeed, bool fCompress);
  DataCache(HANDLE hPrinter, _HKEYREGISTRY_ eHive, const CXString& krcsName, bool fPrinterPorts, DWORD dwSeed,
            bool fCompress);
  DataCache(_HKEYREGISTRY_ eHive, const CXString& krcsName, DWORD dwSeed, bool fCompress);
  virtual ~DataCache();
  DataCache(const DataCache&) = delete;
  DataCache& operator=(const DataCache&) = delete;
  virtual void Dump() const {}

  bool IsReadOnly() const { return m_fReadOnly; }
  DWORD GetCurrentCRC() const { return m_dwCurrentCRC; }
  DWORD GenerateNewCRC(HANDLE hPrinter, DWORD dwSeed);

  // The value (empty when absent); *pftTime receives the record's time.
  void GetCachedBytesValue(LPCWSTR pszValueName, ByteBuffer& rbufOut, FILETIME* pftTime, bool fSpoolerKey);
  // The default when absent. A payload shorter than the type throws
  // ExceptionNotEnoughBytesForDesiredDataType.
  bool GetCachedBoolValue(LPCWSTR pszValueName, bool fDefault, FILETIME* pftTime);
  LONG GetCachedLongValue(LPCWSTR pszValueName, LONG lDefault, FILETIME* pftTime);
  LONG64 GetCachedLong64Value(LPCWSTR pszValueName, LONG64 llDefault, FILETIME* pftTime);
  CXString GetCachedStringValue(LPCWSTR pszValueName, const CXString& krcsDefault, FILETIME* pftTime);

  // True when written. Empty data, a null name or a read-only cache: false.
  bool SetCachedValue(LPCWSTR pszValueName, const ByteBuffer& krbufData, bool fSpoolerKey);
  bool SetCachedValue(LPCWSTR pszValueName, bool fValue, bool fSpoolerKey);
  bool SetCachedValue(LPCWSTR pszValueName, LONG lValue, bool fSpoolerKey);
  bool SetCachedValue(LPCWSTR pszValueName, LONG64 llValue, bool fSpoolerKey);
  bool SetCachedValue(LPCWSTR pszValueName, const CXString& krcsValue, bool fSpoolerKey);

  void DeleteCache(LPCWSTR pszValueName, bool fDeleteKey);
  bool DoesCacheExist(LPCWSTR pszValueName, bool fSpoolerKey);
  void SetRegKeyFromPrinterName(HANDLE hPrinter);
  void SetHKEY(_HKEYREGISTRY_ eHive);

  // The check value of the cache: CRC-32 without the initial inversion,
  // started from dwStart; over no bytes it is dwStart itself.
  static DWORD ComputeCheckValue(const BYTE* pbData, DWORD dwLength, DWORD dwStart);

 private:
  CXString GetDataCacheFileName(LPCWSTR pszValueName);
  void DataCacheInit(HANDLE hPrinter, const CXString& krcsName, bool fPrinterPorts, DWORD dwSeed);
  // Replaces a compressed payload by its data; false when it claims more
  // than the cap (the record is then absent).
  static bool UncompressPayload(ByteBuffer& rbufPayload);

  DWORD m_dwCurrentCRC;
  CXString m_csCacheName;
  User m_oUser;
  CXString m_csPrinterKeyName;
  bool m_fCompress;
  [[maybe_unused]] HANDLE m_hPrinter;
  std::unique_ptr<LowRightsStorage> m_pLowRightsStorage;
  bool m_fReadOnly;
  bool m_fAssociatedWithPrinter;
  bool m_fRegistryReadOnly;
};
