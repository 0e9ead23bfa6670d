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

class TOOLBASE_API PrintDriver {
 public:
  // The kinds of driver file GetDriverFiles answers (the ones used so far).
  enum FileType : DWORD {
    FT_TEXT_CAB = 28,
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
  void* GetDriverInfo(HANDLE hPrinter, DWORD dwLevel);
  void* GetDriverInfo(LPCWSTR kszPrinterName, DWORD dwLevel);
  void* GetDriverInfoPtr();
  DWORD GetDriverInfoSize() const { return DWORD(m_oDriverInfoBuffer.size()); }
  DWORD GetDriverInfoLevel() const { return m_dwDriverInfoLevel; }
  // Empty when it cannot be read.
  CXString GetDriverName(HANDLE hPrinter);
  CXString GetDriverName(LPCWSTR kszPrinterName);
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

  // The driver file of a kind; empty for kinds without an answer. For
  // FT_TEXT_CAB: the language package named by the printer's "xResDll".
  CXString GetDriverFiles(HANDLE hPrinter, DWORD eFileType, CXString csProductUniqueId);
  CXString GetDriverFiles(LPCWSTR kszPrinterName, DWORD eFileType, CXString csProductUniqueId);

  // The strings of a REG_MULTI_SZ printer-data value, in order, up to the
  // first empty one; empty when the value is missing or of another type.
  std::vector<CXString> GetDeviceFeatureValueStringsEx(HANDLE hPrinter, LPCWSTR kszKeyName,
                                                       LPCWSTR kszValueName);
  std::vector<CXString> GetDeviceFeatureValueStringsEx(LPCWSTR kszPrinterName, LPCWSTR kszKeyName,
                                                       LPCWSTR kszValueName);

  // Guards the kept printer-driver directory and the capability cache.
  static StaticLibCriticalResource m_StaticLibCriticalResource;
  // Driver name -> capability word, for the life of the process.
  static CapabilityCacheType m_CapabilityCaches;

 private:
  DWORD m_dwDriverInfoLevel;
  std::vector<BYTE> m_oDriverInfoBuffer;
};
