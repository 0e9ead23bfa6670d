#pragma once
// The installed driver of a printer: its files, its directories and the
// process-wide cache of driver capabilities. The object holds no printer
// handle; every operation takes the handle or the printer name from its
// caller.
#include <map>
#include <utility>
#include <vector>

#include "CXString.h"
#include "PlatformTypes.h"
#include "Printer.h"
#include "StaticLibCriticalResource.h"
#include "ThreadSafeGenericCache.h"
#include "ToolbaseExport.h"

class ByteBuffer;
struct _FILETIME;

// The driver capability word: base driver, core version, page-description
// language, colour, inbox and print-processor bits. Bit 47 marks the driver's
// text language as known, bits 48-63 hold it.
constexpr ULONGLONG DRVCAP_BASE_UNIDRV = 0x1;
constexpr ULONGLONG DRVCAP_BASE_PSCRIPT = 0x2;
constexpr ULONGLONG DRVCAP_BASE_XPS_PSCRIPT_UI = 0x4;
constexpr ULONGLONG DRVCAP_BASE_XPS_UNIDRV_UI = 0x8;
constexpr ULONGLONG DRVCAP_CORE_BUILD1296 = 0x10;
constexpr ULONGLONG DRVCAP_CORE_BUILD5252 = 0x20;
constexpr ULONGLONG DRVCAP_PDL_PCLXL = 0x40;
constexpr ULONGLONG DRVCAP_PDL_HPGL2 = 0x80;
constexpr ULONGLONG DRVCAP_PDL_RASTER = 0x100;
constexpr ULONGLONG DRVCAP_PDL_POSTSCRIPT = 0x200;
constexpr ULONGLONG DRVCAP_PDL_XPS = 0x400;
constexpr ULONGLONG DRVCAP_COLOR = 0x800;
constexpr ULONGLONG DRVCAP_MONOCHROME = 0x1000;
constexpr ULONGLONG DRVCAP_NOT_INBOX = 0x2000;
constexpr ULONGLONG DRVCAP_INBOX = 0x4000;
constexpr ULONGLONG DRVCAP_NO_PRINT_PROCESSOR = 0x8000;
constexpr ULONGLONG DRVCAP_PRINT_PROCESSOR = 0x10000;
constexpr ULONGLONG DRVCAP_PDL_PDF = 0x80000;
constexpr ULONGLONG DRVCAP_BASE_DRIVER_MASK = 0xF;
constexpr ULONGLONG DRVCAP_PDL_MASK = 0x807C0;
constexpr ULONGLONG DRVCAP_COLOR_MODE_MASK = 0x1800;
constexpr ULONGLONG DRVCAP_INBOX_MODE_MASK = 0x6000;
constexpr ULONGLONG DRVCAP_PRINT_PROCESSOR_MASK = 0x18000;

// Installation states of a driver on a printer; they grow with progress.
constexpr unsigned short INSTALLSTATE_NONE = 1;
constexpr unsigned short INSTALLSTATE_PHASE1_STARTED = 2;
constexpr unsigned short INSTALLSTATE_PHASE1_DONE = 4;
constexpr unsigned short INSTALLSTATE_PHASE2A_DONE = 8;
constexpr unsigned short INSTALLSTATE_PHASE2B_DONE = 16;
constexpr unsigned short INSTALLSTATE_COMPLETED = 32;

class TOOLBASE_API PrintDriver {
 public:
  // The kinds of driver file GetDriverFiles answers; 4, 11, 13, 21, 22 and
  // values above 32 have no file.
  enum FileType : DWORD {
    FT_DATA_FILE = 0,
    FT_PCL_RENDERER = 1,
    FT_PS_RENDERER = 2,
    FT_PCL_RENDERER_ALT = 3,
    FT_UI_PLUGIN = 5,
    FT_DATA_MODEL_LIBRARY = 6,
    FT_UI_LIBRARY = 7,
    FT_WORKFLOW_PLUGIN = 8,
    FT_WORKFLOW_TRADITIONAL = 9,
    FT_WORKFLOW_WIDE = 10,
    FT_NETWORK_LIBRARY = 12,
    FT_SPOOLPACK = 14,
    FT_JOB_STATUS_MONITOR = 15,
    FT_TELEMETRY_RELAY = 16,
    FT_PROCPACK = 17,
    FT_PRINTSHIM = 18,
    FT_FAX_PHONE_BOOK_PROGRAM = 19,
    FT_PHONE_BOOK_LIBRARY = 20,
    FT_INI_FILE = 23,
    FT_CFG_FILE = 24,
    FT_DATA_FILE_CACHE = 25,
    FT_PRODUCT_LIBRARY = 26,
    FT_PRODUCT_DATA_CAB = 27,
    FT_TEXT_CAB = 28,
    FT_DTD_CAB = 29,
    FT_JAR_CAB = 30,
    FT_IPP_CLASS_PATH = 31,
    FT_CONFIG_FILE = 32,
  };

  typedef ThreadSafeGenericCache<CXString, ULONGLONG,
                                 std::map<CXString, std::pair<ULONGLONG, CacheEntryStatsType>, Printer::NameLess>>
      CapabilityCacheType;

  PrintDriver();
  virtual ~PrintDriver();
  PrintDriver(const PrintDriver&) = delete;
  PrintDriver& operator=(const PrintDriver&) = delete;

  // The DRIVER_INFO_n of the printer's driver, kept in the object until the
  // next request; throws ExceptionPrintDriverFailure when it cannot be read.
  // Damaged information (ERROR_INVALID_DATA) of levels 6 and 8 is taken with
  // its provider cleared, "??" over the name's first characters and the
  // first dependent file's last character cut, when the buffer holds the
  // whole structure and those texts, apart, behind it; otherwise it is a
  // failure.
  void* GetDriverInfo(HANDLE hPrinter, DWORD dwLevel);
  void* GetDriverInfo(LPCWSTR kszPrinterName, DWORD dwLevel);
  void* GetDriverInfoPtr();
  DWORD GetDriverInfoSize() const { return DWORD(m_oDriverInfoBuffer.size()); }
  DWORD GetDriverInfoLevel() const { return m_dwDriverInfoLevel; }
  // Empty when it cannot be read.
  CXString GetDriverName(HANDLE hPrinter);
  CXString GetDriverName(LPCWSTR kszPrinterName);
  // The language of the driver's text library, kept in the capability word
  // once known; 0 (asked again next time) when the library has no version.
  ULONGLONG GetDriverLanguage(HANDLE hPrinter);
  ULONGLONG GetDriverLanguage(LPCWSTR kszPrinterName);
  // The English name of that language; "Unknown" when the platform has none.
  CXString GetDriverLanguageString(HANDLE hPrinter);
  CXString GetDriverLanguageString(LPCWSTR kszPrinterName);
  // The folder of the driver's files, without a trailing backslash; throws
  // ExceptionPrintDriverFailure when the driver path has no folder.
  CXString GetDriverPathFromHandle(HANDLE hPrinter);
  CXString GetDriverPathFromName(LPCWSTR kszPrinterName);

  // The machine's printer-driver directory followed by "\3"; an empty or
  // blank server name means the local machine, whose answer is kept for the
  // process.
  static CXString GetPrinterDriverDirectoryRoot(CXString csServerName);
  // The root above followed by "\Ordan".
  static CXString GetOrdanDriverDataFilePath(CXString csServerName);
  static CXString GetOrdanDriverDataFilePathFromHandle(HANDLE hPrinter);

  // The driver file of a kind; empty for kinds without an answer. An empty
  // product unique id is cut from the data file's name; the by-name form
  // always cuts it.
  CXString GetDriverFiles(HANDLE hPrinter, DWORD eFileType, CXString csProductUniqueId);
  CXString GetDriverFiles(LPCWSTR kszPrinterName, DWORD eFileType, CXString csProductUniqueId);
  // The product data CAB's bare name and last-write time (a time whose low
  // half is 0 and high half is not gets low half 1); false, time 0, when the
  // file cannot be read.
  bool GetProductDataCabFileNameAndFileTime(HANDLE hPrinter, CXString& rcsFileName, _FILETIME* lpFtOut);
  // The dependent files' bare names, lower-cased, in order.
  std::vector<CXString> GetDriverDependentFiles(HANDLE hPrinter);
  std::vector<CXString> GetDriverDependentFiles(LPCWSTR kszPrinterName);
  // Never throws: a failure is reported and answers false.
  bool HasProductCabBeenExtracted(HANDLE hPrinter);
  // The build's own version text.
  static CXString GetDisplayableDriverVersion();
  // The file version of the installed UI plug-in; "??.??.??.??" without one.
  CXString GetDisplayableDriverVersion(HANDLE hPrinter);
  CXString GetDisplayableDriverVersion(LPCWSTR kszPrinterName);

  // Device feature values: one printer-data value of the expected type
  // ("" / empty list / 0 / true when missing or of another type). The forms
  // without Ex read "PrinterDriverData". The by-name text form takes the key
  // first.
  static CXString GetDeviceFeatureValueStringEx(HANDLE hPrinter, LPCWSTR kszKeyName, LPCWSTR kszValueName);
  static CXString GetDeviceFeatureValueStringEx(LPCWSTR kszKeyName, LPCWSTR kszPrinterName, LPCWSTR kszValueName);
  static CXString GetDeviceFeatureValueString(HANDLE hPrinter, LPCWSTR kszValueName);
  static CXString GetDeviceFeatureValueString(LPCWSTR kszPrinterName, LPCWSTR kszValueName);
  std::vector<CXString> GetDeviceFeatureValueStrings(HANDLE hPrinter, LPCWSTR kszValueName);
  std::vector<CXString> GetDeviceFeatureValueStrings(LPCWSTR kszPrinterName, LPCWSTR kszValueName);
  DWORD GetDeviceFeatureValueDWORDEx(HANDLE hPrinter, LPCWSTR kszKeyName, LPCWSTR kszValueName);
  DWORD GetDeviceFeatureValueDWORDEx(LPCWSTR kszPrinterName, LPCWSTR kszKeyName, LPCWSTR kszValueName);
  DWORD GetDeviceFeatureValueDWORD(HANDLE hPrinter, LPCWSTR kszValueName);
  DWORD GetDeviceFeatureValueDWORD(LPCWSTR kszPrinterName, LPCWSTR kszValueName);
  // True exactly when the number form gives 0.
  bool GetDeviceFeatureValueBOOLEx(HANDLE hPrinter, LPCWSTR kszKeyName, LPCWSTR kszValueName);
  bool GetDeviceFeatureValueBOOLEx(LPCWSTR kszPrinterName, LPCWSTR kszKeyName, LPCWSTR kszValueName);
  bool GetDeviceFeatureValueBOOL(HANDLE hPrinter, LPCWSTR kszValueName);
  bool GetDeviceFeatureValueBOOL(LPCWSTR kszPrinterName, LPCWSTR kszValueName);

  // The strings of a REG_MULTI_SZ printer-data value, in order, up to the
  // first empty one; empty when the value is missing or of another type.
  std::vector<CXString> GetDeviceFeatureValueStringsEx(HANDLE hPrinter, LPCWSTR kszKeyName,
                                                       LPCWSTR kszValueName);
  std::vector<CXString> GetDeviceFeatureValueStringsEx(LPCWSTR kszPrinterName, LPCWSTR kszKeyName,
                                                       LPCWSTR kszValueName);

  // Capabilities. The request's bits of the capability word: from the
  // object, else from the process-wide cache by driver name, else detected
  // (a colour request is never cached by itself). Throws
  // ExceptionPrintDriverFailure for an invalid handle.
  ULONGLONG GetDriverCapability(HANDLE hPrinter, ULONGLONG ullRequest);
  // The same, keyed by the driver name the caller has just read for the
  // handle; an empty one is read and handed back, for the requests of the
  // same moment to use.
  ULONGLONG GetDriverCapability(HANDLE hPrinter, ULONGLONG ullRequest, CXString& rcsDriverName);
  // Asks the four requests and returns the whole word.
  ULONGLONG GetCapabilities(HANDLE hPrinter);
  bool IsWcsSupported(HANDLE hPrinter);
  // The base driver from "xBaseDriverCaps", else from the driver's files.
  ULONGLONG GetBaseDriverTypeFromDriverInfo2(HANDLE hPrinter);
  ULONGLONG GetPrintProcessorInstalledFromName(LPCWSTR kszPrinterName);
  ULONGLONG GetPrintProcessorInstalledFromHandle(HANDLE hPrinter);
  // Records the state ("No" after a report for a value that is no state).
  // Phase one started is held by the process that records it until it
  // records the next state.
  static void SetInstallationState(HANDLE hPrinter, unsigned short usState);
  // Whether a live process runs the printer's first installation phase:
  // false for a "Phase1Started" that a process which ended left behind.
  static bool InstallationUnderWay(HANDLE hPrinter);
  unsigned short GetInstallationStateFromHandle(HANDLE hPrinter);
  ULONGLONG GetCapabilityWord() const { return m_ullCapabilities; }

  // Driver store. The installed drivers of an environment (null: this
  // machine's, "all": every one) exactly as the spooler lists them; false,
  // with an empty buffer and count 0, on failure (a null count pointer
  // leaves the buffer alone).
  static bool EnumeratePrinterDrivers(DWORD dwLevel, ByteBuffer& rbufDrivers, DWORD* pdwNumDrivers,
                                      LPWSTR pszEnvironment);
  // True when a dependent file of an installed driver contains "oldcore".
  static bool IsPreResetDriverInstalled();
  // Installs a driver package through the platform's printer installation
  // ("printui.dll"); true when it reports success. Arguments holding a
  // quotation mark, a control character or a trailing backslash, and INF
  // paths that are not an existing absolute file, are refused without a call.
  static bool AddPrintDriver(CXString csInfFile, CXString csDriverName, CXString csInfFolder);
  // Not implemented: each throws ExceptionPrintDriverFailure.
  void BackupDriverStore(LPCWSTR pszLocation);
  void BackupDriverStore(HANDLE hPrinter);
  void RestoreDriverStore(LPCWSTR pszLocation);
  void RestoreDriverStore(HANDLE hPrinter);

  // Guards the kept printer-driver directory and the capability cache.
  static StaticLibCriticalResource m_StaticLibCriticalResource;
  // Driver name -> capability word, for the life of the process.
  static CapabilityCacheType m_CapabilityCaches;

 protected:
  CXString GetProductUniqueIdUsedInTheDriverFilenames(HANDLE hPrinter);

 private:
  ULONGLONG GetPDLTypeFromHandle(HANDLE hPrinter);
  ULONGLONG GetColorModeFromHandle(HANDLE hPrinter);
  ULONGLONG GetInboxModeFromHandle(HANDLE hPrinter);
  ULONGLONG DetectCapability(HANDLE hPrinter, ULONGLONG ullRequest);
  // Repairs damaged level-6 or level-8 information in place; false when it
  // cannot be repaired soundly.
  bool PatchInvalidDriverInfo(DWORD dwLevel);

  ULONGLONG m_ullCapabilities;
  DWORD m_dwDriverInfoLevel;
  std::vector<BYTE> m_oDriverInfoBuffer;
};
