#pragma once
// A printer reached through a spooler handle. The object either owns its
// handle (it opened it, or took it with ownership, and closes it) or borrows
// one that someone else closes. Printer data reaches the spooler only through
// the mandatory wrappers of this class.
#include <map>
#include <memory>
#include <vector>

#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class AttributeBytesIndexedList;
class ByteBuffer;
class CriticalResource;
class LowRightsStorage;
struct _PRINTER_DEFAULTSW;
struct _PRINTER_INFO_2W;
typedef _PRINTER_INFO_2W PRINTER_INFO_2W;

class TOOLBASE_API Printer {
 public:
  // Holds no handle (INVALID_HANDLE_VALUE).
  Printer();
  // Borrows hPrinter: the object never closes it.
  explicit Printer(HANDLE hPrinter);
  // Opens the printer by name, with PRINTER_ALL_ACCESS when fAllAccess is
  // true and the spooler's default access otherwise, and owns the handle. A
  // failed open is reported and leaves the object with a null handle; callers
  // test IsValidHandle().
  Printer(LPCWSTR kszPrinterName, bool fAllAccess);
  virtual ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Handles. The Create forms throw ExceptionPrinterFailure when the open
  // fails and leave the object as it was; on success the object owns the new
  // handle (a handle it owned before is closed after the new one is open).
  HANDLE CreateGreatestAccessHandleAllowed(LPCWSTR kszPrinterName);
  HANDLE CreateHandle(LPCWSTR kszPrinterName, _PRINTER_DEFAULTSW* pDefaults);
  HANDLE CreateHandle(LPCWSTR kszPrinterName);
  HANDLE CreateAllAccessHandle(LPCWSTR kszPrinterName);
  // Opens a handle of its own on the printer that hPrinter refers to.
  HANDLE CreateHandle(HANDLE hPrinter, _PRINTER_DEFAULTSW* pDefaults);
  HANDLE CreateAllAccessHandle(HANDLE hPrinter);
  // As CreateHandle by name, but INVALID_HANDLE_VALUE instead of a throw.
  HANDLE TryToCreateHandle(LPCWSTR kszPrinterName, _PRINTER_DEFAULTSW* pDefaults);

  // The object's handle; with fReleaseOwnership the caller closes it from
  // now on. INVALID_HANDLE_VALUE when the object holds no valid handle.
  HANDLE GetPrinterHandle(bool fReleaseOwnership);
  // Replaces the object's handle; an owned handle is closed first.
  void SetPrinterHandle(HANDLE hPrinter, bool fTakeOwnership);
  // Closes the handle when owned; true when the object owned one.
  bool ClosePrinterHandleIfOwned();
  bool IsValidHandle() const;
  // Neither null nor INVALID_HANDLE_VALUE.
  static bool IsValidHandle(HANDLE hPrinter);

  // Information. The structure (with its texts) stays in the object until
  // the next query through it; null on failure.
  void* GetPrinterInfo(HANDLE hPrinter, DWORD dwLevel);
  void* GetPrinterInfo(LPCWSTR kszPrinterName, DWORD dwLevel);
  void* GetPrinterInfo(DWORD dwLevel);
  void* GetPrinterInfoPtr();
  DWORD GetPrinterInfoLevel() const { return m_dwPrinterInfoLevel; }
  DWORD GetPrinterInfoSize() const { return DWORD(m_oPrinterInfoBuffer.size()); }
  // Writes a PRINTER_INFO structure; false on failure (access denied, no
  // token and a pending request are not reported). For an IPP printer a
  // failure is tried once more as the logged-in user of the caller's session.
  bool SetPrinterInfo(HANDLE hPrinter, DWORD dwLevel, BYTE* pPrinterInfo, DWORD dwCommand);
  bool SetPrinterInfo(LPCWSTR kszPrinterName, DWORD dwLevel, BYTE* pPrinterInfo, DWORD dwCommand);
  bool SetPrinterInfo(DWORD dwLevel, BYTE* pPrinterInfo, DWORD dwCommand);
  CXString GetServerName(HANDLE hPrinter);
  CXString GetServerName();

  // Names and connection kind.
  bool GetPrinterName(HANDLE hPrinter, CXString& rcsName);
  bool GetPrinterName(CXString& rcsName);
  // The printer's name as the spooler knows it; empty when it cannot be read.
  CXString GetPrinterName();
  bool GetPrintDriverName(HANDLE hPrinter, CXString& rcsName);
  bool GetPrintDriverName(CXString& rcsName);
  bool GetShareName(HANDLE hPrinter, CXString& rcsName);
  bool GetShareName(CXString& rcsName);
  // True when the name contains "\\CSR|": a queue the platform made for a
  // printer found on the network, named by a GUID and hidden from the user.
  static bool IsHiddenGuidPrinter(LPCWSTR pszPrinterName);
  // True for a client connection to a printer that another machine shares:
  // its PRINTER_INFO_4 names a server.
  bool IsRemotePrinterConnection(HANDLE hPrinter);
  bool IsRemotePrinterConnection(LPCWSTR kszPrinterName);
  bool IsRemotePrinterConnection();
  bool IsIppPrinter();
  // The printer's area of the driver below the machine hive (relative path).
  static CXString GetRegPathForMirroredPrinterData(HANDLE hPrinter);
  // "Mirroring" = 1 in that area.
  static bool IsPrinterDataMirrored(CXString csRegPath);

  // Model identity from the printer's driver data ("xProdUID", "xModelId",
  // "xModelVersion"); empty (or 1 for the version) when missing or invalid.
  CXString GetPrinterProductUniqueIdFromIniFile();
  CXString GetPrinterModelIdFromIniFile();
  DWORD GetPrinterModelVersion();
  // True when the product unique id is the Roamline driver's code.
  bool IsOrdanRoamlineDriver();
  // The product unique id of the Roamline driver.
  static const WCHAR kszRoamlineProductUniqueId[];

  // The printer's name as one registry key name and file-name component;
  // the result is that of the name's read.
  bool GetPrinterNameInStandardFormForUseAsRegKey(CXString& rcsName);
  // Opens the printer that hPrinter names again by name with all access (what
  // writing its data takes); on success the object owns and uses the new handle. False for an
  // invalid handle or when the open fails (the object's handle unchanged).
  bool TestWritePermissionToPrinterDataFolder(HANDLE hPrinter);
  bool TestWritePermissionToPrinterDataFolder();
  // Whether the handle's printer uses a driver of this system: one of the
  // driver's dependent files is this library. Otherwise sDetails describes
  // the handle (untouched for an invalid handle). With prcsDriverName, the
  // driver name the same read gave (empty when it gave none), so that a
  // caller keying on it need not ask the spooler again.
  static bool TestPrinterHandle(HANDLE hPrinter, CXString& sDetails, CXString* prcsDriverName = nullptr);

  // Raw copies of the printer's default DEVMODE (level 8) and the calling
  // user's (level 9, else the printer's): public and private part. A DEVMODE
  // whose sizes do not fit the bytes the spooler returned counts as zero
  // length. Throw ExceptionPrinterFailure; never empty.
  static ByteBuffer GetRawSystemDefaultDevmode(HANDLE hPrinter);
  static ByteBuffer GetRawUserDefaultDevmode(HANDLE hPrinter);

  // The printer's print processor (names compare case-insensitively).
  bool GetPrintProcessorName(HANDLE hPrinter, CXString& rcsName);
  bool GetPrintProcessorName(LPCWSTR kszPrinterName, CXString& rcsName);
  bool GetPrintProcessorName(CXString& rcsName);
  bool IsUsingOrdanMarrowPrintProcessor(HANDLE hPrinter);
  bool IsUsingWinPrintPrintProcessor(HANDLE hPrinter);
  bool IsUsingMs_XpsPrintProcessor(HANDLE hPrinter);
  // Whether the machine lists the processor; with a handle, whether the
  // printer uses it.
  bool IsPrintProcessorInstalled(LPCWSTR kszPrintProcessorName);
  bool IsPrintProcessorInstalled(LPCWSTR kszPrintProcessorName, HANDLE hPrinter);
  // Selects a processor; false (nothing written) for another machine's
  // printer. A refused write is tried once more with all access.
  bool SetPrintProcessorName(HANDLE hPrinter, LPCWSTR kszPrintProcessorName);
  bool SetPrintProcessorName(LPCWSTR kszPrinterName, LPCWSTR kszPrintProcessorName);
  bool SetPrintProcessorName(LPCWSTR kszPrintProcessorName);

  // Has the spooler publish the printer to the directory again (level 5
  // written back, level 7 updated when published). Only the spooler and
  // administrators may; true also when the printer is not published.
  bool RepublishInformation(HANDLE hPrinter);
  bool RepublishInformation(LPCWSTR kszPrinterName);
  bool RepublishInformation();
  // One bins query, so that the driver fills its caches (name from the
  // handle when none is given).
  static void EnsureThatDeviceCapabilitiesAndInfoNuggetCachesAreReady(HANDLE hPrinter, LPCWSTR kszPrinterName);
  // Marks the print ticket provider's caches of the printer stale.
  bool InvalidateAllPrintTicketProviderCaches();

  // Enumeration into a buffer holding exactly the spooler's answer (the
  // structures, then their texts). One size query and one fill: a set of
  // printers that changes in between gives a failure, never a partial list.
  static bool EnumeratePrinters(DWORD dwFlags, DWORD dwLevel, ByteBuffer& rbufPrinters, DWORD* pdwNumPrinters);
  static int EnumeratePrintersForIPP(DWORD dwFlags, LPWSTR pszName, DWORD dwLevel, ByteBuffer& rbufPrinters);
  static int EnumLocalPrinters(ByteBuffer& rbufPrinters);
  static int EnumLocalAndNetworkPrinters(ByteBuffer& rbufPrinters);
  bool IsPrintDriverInstalledMultipleTimes(CXString csDriverName);

  // What adding a printer did.
  enum PrinterStatusFlagEnum : int {
    PSF_NOT_ADDED = 0,
    PSF_DRIVER_INSTALLED_NO_QUEUE = 1,
    PSF_PRINTER_ADDED = 2,
  };
  // Adds a local printer under a name no local printer (or share) uses yet
  // ("P", "P-2", "P-3", ...; the name argument receives it); the object then
  // owns a handle on it.
  PrinterStatusFlagEnum AddLocalPrinter(CXString& rcsPrinterName, CXString csDriverName, CXString csPortName,
                                        bool fSetAsDefault, bool fShare);
  // Adds a USB printer on the port of an installed printer of the model, or
  // through the platform's Plug and Play installation.
  PrinterStatusFlagEnum AddUSBPrinter(CXString csPrinterName, CXString csPartialDriverName, CXString csInfPath,
                                      CXString csDriverName, CXString csHardwareId, bool fSetAsDefault, bool fShare);
  // Shares the object's printer under a share name no shared printer uses;
  // rcsText receives the printer's name.
  bool SharePrinter(CXString& rcsText);
  bool SharePrinter(CXString csPrinterName, CXString& rcsText);
  // Stops sharing the object's printer (the argument is not used); a printer
  // that is not shared is left alone and answers true.
  bool UnSharePrinter(HANDLE hPrinter);
  bool UnSharePrinter();
  bool IsPrinterShared(HANDLE hPrinter);
  bool IsPrinterShared();
  bool IsMSSeparatorPageSelected();
  // The printer's paper bins and their names (24 characters each); 0 when
  // they cannot be read or change between the queries.
  DWORD GetSupportedTrays(CXString csPrinterName, std::vector<WORD>& rvBins, ByteBuffer& rbufNames);

  // The device's network address (IP address or host name). The device
  // settings decide first (bidirectional communication off: false; manual:
  // the remembered address); then the port. A trailing ":port" is never
  // part of the answer.
  bool GetCurrentPrinterIPOrHost(HANDLE hPrinter, CXString& sIPOrHost, AttributeBytesIndexedList* pDeviceSettings);
  bool GetCurrentPrinterIPOrHost(CXString& sIPOrHost, AttributeBytesIndexedList* pDeviceSettings);
  // From the port's monitor, the port's URL, iPrint data or the monitors'
  // registry data; sPortDescription receives the port's monitor (or
  // description) when the port is listed locally.
  bool GetPrinterIPOrHostFromPort(HANDLE hPrinter, HINSTANCE hModule, CXString& sIPOrHost,
                                  CXString& sPortDescription);
  bool GetPrinterIPOrHostFromPort(HANDLE hPrinter, CXString& sIPOrHost, CXString& sPortDescription);
  // The host part of an address with a trailing ":port" (inside the
  // brackets for IPv6) removed; brackets of an IPv6 literal dropped.
  static CXString StripPortFromAddress(const CXString& krcsAddress);
  // The dotted-digit address in a print server's port name ("X_10_1_2_3",
  // "10_1_2_3", "10.1.2.3_1", "10.1.2.3"); empty for host names.
  static CXString GetAddressFromPortName(const CXString& krcsPortName);

  // Port and process-wide port cache. A printer whose name cannot be read is
  // asked every time and never cached.
  bool GetPrinterPort(HANDLE hPrinter, CXString& rcsPort);
  bool GetPrinterPort(CXString& rcsPort);
  bool UpdatePortCacheAsPortChanged(HANDLE hPrinter);
  bool UpdatePortCacheAsPortChanged();
  // The local port list's description of the printer's port; empty when the
  // port is not listed (or is a list of ports).
  void GetPortInfo(HANDLE hPrinter, CXString& rcsDescription);

  // The printer-data value last read through this object.
  BYTE* GetPrinterDataPtr();
  DWORD GetPrinterDataSize() const { return DWORD(m_oPrinterDataBuffer.size()); }
  DWORD GetPrinterDataType() const { return m_dwPrinterDataType; }
  // The value after its 4-byte CRC-32 tag when the tag matches the bytes
  // behind it; a mismatch empties the data buffer. Null (and size 0) for a
  // value shorter than the tag.
  BYTE* GetCrc32PrinterDataPtr();
  DWORD GetCrc32PrinterDataSize() const;
  // A "PrinterDriverData" value stored behind a CRC-32 tag of its bytes: the
  // read answers the bytes after the tag when it matches, null otherwise. A
  // size of 0xFFFFFFFC or more leaves no room for the tag: refused, nothing
  // written.
  void* GetCrc32PrinterData(HANDLE hPrinter, LPCWSTR kszPrinterFeatureName);
  void* GetCrc32PrinterData(LPCWSTR kszPrinterName, LPCWSTR kszPrinterFeatureName);
  void* GetCrc32PrinterData(LPCWSTR kszPrinterFeatureName);
  bool SetCrc32PrinterData(HANDLE hPrinter, LPCWSTR kszPrinterFeatureName, DWORD dwType, void* pPrinterData,
                           DWORD dwSize);
  bool SetCrc32PrinterData(LPCWSTR kszPrinterName, LPCWSTR kszPrinterFeatureName, DWORD dwType, void* pPrinterData,
                           DWORD dwSize);
  bool SetCrc32PrinterData(LPCWSTR kszPrinterFeatureName, DWORD dwType, void* pPrinterData, DWORD dwSize);

  // Reads a value into the object's data buffer (bytes and type) and
  // returns its first byte; null when it is missing, empty or cannot be read.
  void* Marrow_cannot_use_GetPrinterDataEx_use_GetPrinterDataExMandatoryWrapper_in_Printer_class_instead(
      HANDLE hPrinter, LPCWSTR kszKeyName, LPCWSTR kszValueName);
  void* GetPrinterDataEx(LPCWSTR kszPrinterName, LPCWSTR kszKeyName, LPCWSTR kszValueName);
  void* GetPrinterDataEx(LPCWSTR kszKeyName, LPCWSTR kszValueName);
  // The same under "PrinterDriverData".
  void* GetPrinterData(HANDLE hPrinter, LPCWSTR kszValueName);
  void* GetPrinterData(LPCWSTR kszPrinterName, LPCWSTR kszValueName);
  void* GetPrinterData(LPCWSTR kszValueName);
  bool GetPrinterData(LPCWSTR kszValueName, ByteBuffer& rbufData);
  // The value as text (a value that cannot be read gives ""); the data
  // buffer holds the value and two zero bytes after it.
  CXString GetPrinterDataString(LPCWSTR kszKeyName, LPCWSTR kszValueName);

  // Writes a value; the data buffer holds the bytes written, whatever the
  // result. A null data pointer with a non-zero size is reported and writes
  // nothing. The by-name and own-handle forms report a write to the data of
  // a Point and Print connection (the server owns them) and write all the same.
  bool SetPrinterDataEx(HANDLE hPrinter, LPCWSTR kszKeyName, LPCWSTR kszValueName, DWORD dwType, void* pPrinterData,
                        DWORD cbData);
  bool SetPrinterDataEx(LPCWSTR kszPrinterName, LPCWSTR kszKeyName, LPCWSTR kszValueName, DWORD dwType,
                        void* pPrinterData, DWORD cbData);
  bool SetPrinterDataEx(LPCWSTR kszKeyName, LPCWSTR kszValueName, DWORD dwType, void* pPrinterData, DWORD cbData);
  bool SetPrinterData(HANDLE hPrinter, LPCWSTR kszValueName, DWORD dwType, void* pPrinterData, DWORD cbData);
  bool SetPrinterData(LPCWSTR kszPrinterName, LPCWSTR kszValueName, DWORD dwType, void* pPrinterData,
                      DWORD cbData);
  bool SetPrinterData(LPCWSTR kszValueName, DWORD dwType, void* pPrinterData, DWORD cbData);
  // Writes four zero bytes with the caller's type.
  bool ZeroOutPrinterData(HANDLE hPrinter, LPCWSTR kszKeyName, LPCWSTR kszValueName, DWORD dwType);

  // The value names and the sub-key names of a key, in the spooler's order;
  // empty when the key is missing.
  void EnumPrinterDataEx(HANDLE hPrinter, CXString csKeyName, std::vector<CXString>& rvNames);
  void EnumPrinterDataEx(CXString csKeyName, std::vector<CXString>& rvNames);
  void EnumPrinterKeyW(HANDLE hPrinter, CXString csKeyName, std::vector<CXString>& rvSubkeys);

  // Deletes a value; deleting from a Point and Print connection is reported
  // and done all the same.
  bool DeletePrinterDataEx(HANDLE hPrinter, LPCWSTR kszKeyName, LPCWSTR kszValName);
  bool DeletePrinterData(HANDLE hPrinter, LPCWSTR kszValueName);
  bool DeletePrinterData(LPCWSTR kszPrinterName, LPCWSTR kszValueName);
  bool DeletePrinterData(LPCWSTR kszValueName);

  // Writes a REG_SZ value under "PrinterDriverData"; the object's data
  // buffer is left alone.
  bool SetPrinterDataString(HANDLE hPrinter, LPCWSTR kszValueName, const CXString& krcsValue);
  bool SetPrinterDataString(LPCWSTR kszValueName, const CXString& krcsValue);

  // The named value of the printer's "PrinterDriverData"; false, with the
  // buffer unchanged, when it cannot be read.
  static bool Marrow_cannot_use_GetPrinterData_use_GetPrinterDataMandatoryWrapper_in_Printer_class_instead(
      HANDLE hPrinter, const CXString& krcsValueName, ByteBuffer& rbufData);
  // The data of a value of the printer's key krcsKeyName; null when it cannot be read.
  static std::unique_ptr<ByteBuffer>
  Marrow_cannot_use_GetPrinterDataEx_use_GetPrinterDataExMandatoryWrapper_in_Printer_class_instead(
      HANDLE hPrinter, const CXString& krcsKeyName, const CXString& krcsValueName);

  // The only callers of the spooler's printer-data functions. Results are
  // platform error codes (0 for success). For a mirrored printer, writes and
  // deletes also go to the registry copy, and reads and enumerations the
  // spooler cannot answer are answered from it. An unchanged value is not
  // written again.
  static DWORD GetPrinterDataExMandatoryWrapper(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName,
                                                DWORD* pType, BYTE* pData, DWORD nSize, DWORD* pcbNeeded);
  static DWORD SetPrinterDataExMandatoryWrapper(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName,
                                                DWORD Type, BYTE* pData, DWORD cbData);
  static DWORD EnumPrinterDataExMandatoryWrapper(HANDLE hPrinter, LPCWSTR pKeyName, BYTE* pEnumValues,
                                                 DWORD cbEnumValues, DWORD* pcbEnumValues, DWORD* pnEnumValues);
  static DWORD DeletePrinterDataExMandatoryWrapper(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName);
  // Switches the registry copy of a printer's data; true when it is on after the call.
  static bool SetFlagToEnablePrinterDriverDataMirroring(HANDLE hPrinter, bool fEnable);

  // Per-thread flags: while one is set, the thread is in a phase that must
  // not write the driver's printer data. (The setter's spelling is the
  // exported name.)
  static void SetflagToRestrictPrinterDriverDataOnRendering(bool fRestrict);
  static bool GetflagToRestrictPrinterDriverDataOnRendering();
  static void SetflagToRestrictPrinterDriverDatFromDeviceCapabilities(bool fRestrict);
  static bool GetflagToRestrictPrinterDriverDataFromDeviceCapabilities();

  // Device-settings cache in the printer's low-rights storage. The cache is
  // trusted only while it is newer than the last recorded write of the
  // printer data and that data still has the recorded change hash.
  // fCacheSettings true stores the bytes as the cache; false records a write
  // of the printer data (the bytes are not used).
  bool SetCachedDeviceSettingsInRegistry(bool fCacheSettings, ByteBuffer bufSettings);
  // False, with the buffer untouched for a remote connection and emptied
  // otherwise, when there is no valid cache.
  bool GetCachedDeviceSettingsFromRegistry(ByteBuffer& rbufSettings);
  // Removes the cache (with fIncludeDefaultUser also the default user's
  // copy) and the printer's "DeviceSettings" area of the driver; nothing on a
  // remote connection. Always false: callers ignore it.
  bool ClearDeviceSettingsCacheIfExists(bool fIncludeDefaultUser);
  // ELF hash XOR CRC-32 of "OdqDeviceSettings" (never 0 for a present
  // value); 0 when the value is missing or empty.
  DWORD GetHashOfPrinterDriverDataODQDeviceSettings();
  static LONG64 GetCurrentTimeInSeconds();
  // The printer's low-rights storage, created on first use and owned by the
  // object; null when the printer's name cannot be read.
  LowRightsStorage* GetLowRightsStoragePtr();

  // Printer names compare code unit by code unit (case-sensitive).
  struct TOOLBASE_API NameLess {
    bool operator()(const CXString& krcsLeft, const CXString& krcsRight) const;
  };
  // Process-wide port cache: printer name -> port name.
  static CriticalResource m_scPortCachesResource;
  static std::map<CXString, CXString, NameLess> m_PortCaches;

 protected:
  // Reads a value into roBuffer (sized by the caller), growing it and trying
  // again up to five times while the value grows; the buffer ends at the
  // size the spooler reported last. The platform result of the last try.
  DWORD CallGetPrinterDataExWithRetries(HANDLE hPrinter, LPCWSTR kszKeyName, LPCWSTR kszValueName,
                                        DWORD* pdwType, std::vector<BYTE>& roBuffer);

 private:
  bool GetIPOrHostNameFromTcpMon(HANDLE hPrinter, CXString& sIPOrHost, PRINTER_INFO_2W* pPrinterInfo2);
  bool GetIPOrHostNameFromTcpMon(LPCWSTR kszPrinterName, CXString& sIPOrHost);
  bool GetIPOrHostNameFromTcpMon(CXString& sIPOrHost);
  CXString GetPrinterIPOrHostNameForIPPPrintOnServer(CXString csPrinterName);
  bool GetMonitorsSubKeyPath(HKEY hRoot, HINSTANCE hModule, CXString& rcsPath);
  void ClearPrinterData();
  void ClearPrinterInfo();
  // A level a print server does not offer, made from its level 2.
  void* GetPrinterInfo2AndConvertToPrinterInfo5(HANDLE hPrinter);
  void* GetPrinterInfo2AndConvertToPrinterInfo9(HANDLE hPrinter);
  void* ConvertFromPrinterInfo2(HANDLE hPrinter, DWORD dwLevel, LPCWSTR pszMethod);
  // What follows a size query that failed without a size.
  void* GetPrinterInfoAfterSizeFailure(HANDLE hPrinter, DWORD dwLevel, DWORD dwError);
  // True when a failed call may be tried once more as the logged-in user.
  bool MayRetryImpersonated(bool fInRetry);

  HANDLE m_hPrinter;
  bool m_fOwnsPrinterHandle;
  DWORD m_dwPrinterInfoLevel;
  std::vector<BYTE> m_oPrinterInfoBuffer;
  bool m_fInImpersonatedGetPrinterInfoRetry = false;
  bool m_fInImpersonatedSetPrinterInfoRetry = false;
  DWORD m_dwPrinterDataType;
  std::vector<BYTE> m_oPrinterDataBuffer;
  std::unique_ptr<LowRightsStorage> m_pLowRightsStorage;
};
