#include "PrintDriver.h"

#include <cstring>

#include "DebugMessageCategories.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "OwnedCriticalResource.h"
#include "Registry.h"
#include "Spooler.h"
#include "UtilitiesStaticOrder.h"

ORDAN_STATIC_ORDER(ORDAN_ORDER_PRINT_DRIVER) StaticLibCriticalResource PrintDriver::m_StaticLibCriticalResource;
ORDAN_STATIC_ORDER(ORDAN_ORDER_PRINT_DRIVER)
PrintDriver::CapabilityCacheType PrintDriver::m_CapabilityCaches(&PrintDriver::m_StaticLibCriticalResource,
                                                                 CXString(u"PrinterDriverCapabilityCache"));

namespace {

// The local machine's printer-driver directory root, kept for the process
// once it was read; guarded by PrintDriver::m_StaticLibCriticalResource.
ORDAN_STATIC_ORDER(ORDAN_ORDER_PRINT_DRIVER) CXString gcsLocalPrinterDriverDirectoryRoot;

constexpr char16_t kDriverDataKey[] = u"PrinterDriverData";
constexpr DWORD kNoLevel = 0xFFFFFFFF;

bool IsBlank(const CXString& krcs) {
  for (int i = 0; i < krcs.GetLength(); ++i)
    if (krcs.GetLpcwstr()[i] != u' ') return false;
  return true;
}

// The language package of an installation, by its "xResDll" code. The
// installers have written two spellings of the same four codes.
LPCWSTR TextCabFor(const CXString& krcsResDll) {
  static const struct {
    LPCWSTR pszCode;
    LPCWSTR pszAlternate;
    LPCWSTR pszCab;
  } kCabs[] = {
      {u"FX", u"VL", u"ftextpack.cab"},
      {u"D", u"K", u"dtextpack.cab"},
      {u"S", u"R", u"stextpack.cab"},
      {u"X", u"O", u"textpack.cab"},
  };
  for (const auto& cab : kCabs)
    if (krcsResDll.CompareNoCase(cab.pszCode) == 0 || krcsResDll.CompareNoCase(cab.pszAlternate) == 0)
      return cab.pszCab;
  return nullptr;
}

}  // namespace

PrintDriver::PrintDriver() : m_dwDriverInfoLevel(kNoLevel) {}

PrintDriver::~PrintDriver() = default;

void* PrintDriver::GetDriverInfoPtr() { return m_oDriverInfoBuffer.empty() ? nullptr : m_oDriverInfoBuffer.data(); }

void* PrintDriver::GetDriverInfo(HANDLE hPrinter, DWORD dwLevel) {
  if (!Printer::IsValidHandle(hPrinter))
    X_THROW(ExceptionPrintDriverFailure, u"PrinterDriver::GetDriverInfo(HANDLE, DWORD): Printer handle is invalid!");
  if (!m_oDriverInfoBuffer.empty()) {
    m_dwDriverInfoLevel = kNoLevel;
    m_oDriverInfoBuffer.clear();
  }
  DWORD cbNeeded = 0;
  if (!GetPrinterDriverW(hPrinter, nullptr, dwLevel, nullptr, 0, &cbNeeded) && cbNeeded == 0) {
    const CXString csError = OrdanUtilities::FormatLastErrorDisplayString(GetLastError(), true);
    X_THROW(ExceptionPrintDriverFailure,
            u"PrintDriver::GetDriverInfo(HANDLE, DWORD): Unable to get size of PRINTER_INFO_%d do to Windows error %s",
            int(dwLevel), csError.GetLpcwstr());
  }
  m_oDriverInfoBuffer.assign(cbNeeded, 0);
  if (!GetPrinterDriverW(hPrinter, nullptr, dwLevel, m_oDriverInfoBuffer.empty() ? nullptr : m_oDriverInfoBuffer.data(),
                         cbNeeded, &cbNeeded)) {
    // Damaged driver information is not patched up: none of the levels read
    // here has the fields that would be repaired, so it is a failure too.
    const CXString csError = OrdanUtilities::FormatLastErrorDisplayString(GetLastError(), true);
    m_oDriverInfoBuffer.clear();
    X_THROW(ExceptionPrintDriverFailure,
            u"PrintDriver::GetDriverInfo(HANDLE, DWORD): Unable to get size of PRINTER_INFO_%d do to Windows error %s",
            int(dwLevel), csError.GetLpcwstr());
  }
  m_dwDriverInfoLevel = dwLevel;
  return GetDriverInfoPtr();
}

void* PrintDriver::GetDriverInfo(LPCWSTR kszPrinterName, DWORD dwLevel) {
  Printer oPrinter;
  oPrinter.CreateHandle(kszPrinterName, nullptr);
  return GetDriverInfo(oPrinter.GetPrinterHandle(false), dwLevel);
}

CXString PrintDriver::GetDriverName(HANDLE hPrinter) {
  try {
    const auto* pDriverInfo = static_cast<const DRIVER_INFO_1W*>(GetDriverInfo(hPrinter, 1));
    if (pDriverInfo == nullptr) return CXString();
    if (pDriverInfo->pName == nullptr) {
      X_ASSERT(pDriverInfo->pName, u"PrintDriver::GetDriverName(): DRIVER_INFO_1's pName is unexpectedly NULL.");
      return CXString();
    }
    return CXString(pDriverInfo->pName);
  } catch (const ExceptionPrintDriverFailure&) {
    X_ASSERT(false, u"GetDriverInfo failed in PrinterDriver::GetDriverName with last error of %d", int(GetLastError()));
    return CXString();
  }
}

CXString PrintDriver::GetDriverName(LPCWSTR kszPrinterName) {
  Printer oPrinter;
  oPrinter.CreateHandle(kszPrinterName, nullptr);
  return GetDriverName(oPrinter.GetPrinterHandle(false));
}

CXString PrintDriver::GetDriverPathFromHandle(HANDLE hPrinter) {
  const auto* pInfo = static_cast<const DRIVER_INFO_3W*>(GetDriverInfo(hPrinter, 3));
  CXString csPath;
  if (pInfo != nullptr && pInfo->pDriverPath != nullptr) csPath = pInfo->pDriverPath;
  const int iSlash = csPath.ReverseFind(u'\\');
  if (iSlash < 0)
    X_THROW(ExceptionPrintDriverFailure, u"PrintDriver::GetDriverPathFromHandle: Unable to retrieve the driver path");
  return csPath.Left(iSlash);
}

CXString PrintDriver::GetDriverPathFromName(LPCWSTR kszPrinterName) {
  Printer oPrinter;
  oPrinter.CreateHandle(kszPrinterName, nullptr);
  return GetDriverPathFromHandle(oPrinter.GetPrinterHandle(false));
}

CXString PrintDriver::GetPrinterDriverDirectoryRoot(CXString csServerName) {
  OwnedCriticalResource oLock(m_StaticLibCriticalResource);
  const bool fLocal = IsBlank(csServerName);
  if (fLocal && !IsBlank(gcsLocalPrinterDriverDirectoryRoot)) return gcsLocalPrinterDriverDirectoryRoot;
  LPWSTR pszServer = fLocal ? nullptr : const_cast<LPWSTR>(csServerName.GetLpcwstr());
  DWORD cbNeeded = 0;
  GetPrinterDriverDirectoryW(pszServer, nullptr, 1, nullptr, 0, &cbNeeded);
  std::vector<WCHAR> directory(cbNeeded / 2 + 1, 0);
  const BOOL bRC = GetPrinterDriverDirectoryW(pszServer, nullptr, 1, reinterpret_cast<LPBYTE>(directory.data()),
                                              DWORD((directory.size() - 1) * sizeof(WCHAR)), &cbNeeded);
  X_ASSERT(bRC);
  CXString csRoot;
  if (bRC) csRoot = directory.data();
  csRoot += u"\\3";
  // Only a directory actually read is kept: a passing failure must not stick
  // for the rest of the process.
  if (fLocal && bRC) gcsLocalPrinterDriverDirectoryRoot = csRoot;
  return csRoot;
}

CXString PrintDriver::GetOrdanDriverDataFilePath(CXString csServerName) {
  return GetPrinterDriverDirectoryRoot(csServerName) + u"\\Ordan";
}

CXString PrintDriver::GetOrdanDriverDataFilePathFromHandle(HANDLE) { return GetOrdanDriverDataFilePath(CXString()); }

CXString PrintDriver::GetDriverFiles(HANDLE hPrinter, DWORD eFileType, CXString) {
  try {
    const CXString csDriverDirectory = GetDriverPathFromHandle(hPrinter);
    CXString csResult;
    switch (eFileType) {
      case FT_TEXT_CAB: {
        Printer oPrinter;
        oPrinter.SetPrinterHandle(hPrinter, false);
        oPrinter.Marrow_cannot_use_GetPrinterDataEx_use_GetPrinterDataExMandatoryWrapper_in_Printer_class_instead(
            hPrinter, kDriverDataKey, u"xResDll");
        // Terminated here: the value may be stored without its NUL, or with
        // an odd byte count.
        std::vector<WCHAR> oResDll(oPrinter.GetPrinterDataSize() / sizeof(WCHAR) + 1, 0);
        if (oPrinter.GetPrinterDataPtr() != nullptr)
          std::memcpy(oResDll.data(), oPrinter.GetPrinterDataPtr(), (oResDll.size() - 1) * sizeof(WCHAR));
        const CXString csResDll(oResDll.data());
        const LPCWSTR pszCab = TextCabFor(csResDll);
        if (pszCab != nullptr) {
          csResult.Format(u"%s\\%s", csDriverDirectory.GetLpcwstr(), pszCab);
        } else {
          X_DEBUG_MSG(DebugMessageCategories::utils,
                      u"PrintDriver::GetDriverFiles(): xResDll in PrinterDriver Data was '%s'.  Must be either 'X', "
                      u"'FX' or 'D'.  Note:  This is expected *once* at the beginning of PRINTER_EVENT_INITIALIZE "
                      u"and the driver will recover automatically.",
                      csResDll.GetLpcwstr());
        }
        break;
      }
      default:
        break;
    }
    return csResult;
  } catch (const ExceptionPrinterFailure& e) {
    X_THROW(ExceptionPrintDriverFailure, u"PrintDriver::GetDriverFiles(): the query of the driver files failed: %s",
            e.GetExceptionMesage().GetLpcwstr());
  }
}

CXString PrintDriver::GetDriverFiles(LPCWSTR kszPrinterName, DWORD eFileType, CXString) {
  Printer oPrinter;
  oPrinter.CreateHandle(kszPrinterName, nullptr);
  return GetDriverFiles(oPrinter.GetPrinterHandle(false), eFileType, CXString());
}

std::vector<CXString> PrintDriver::GetDeviceFeatureValueStringsEx(HANDLE hPrinter, LPCWSTR kszKeyName,
                                                                  LPCWSTR kszValueName) {
  std::vector<CXString> values;
  try {
    Printer oReader;
    oReader.Marrow_cannot_use_GetPrinterDataEx_use_GetPrinterDataExMandatoryWrapper_in_Printer_class_instead(
        hPrinter, kszKeyName, kszValueName);
    if (oReader.GetPrinterDataType() != REG_MULTI_SZ || oReader.GetPrinterDataPtr() == nullptr) return values;
    // Walk whole characters only, and never past the data read: a value
    // without its terminators ends where its bytes end.
    const size_t cch = oReader.GetPrinterDataSize() / sizeof(WCHAR);
    std::vector<WCHAR> text(cch);
    if (cch != 0) std::memcpy(text.data(), oReader.GetPrinterDataPtr(), cch * sizeof(WCHAR));
    size_t i = 0;
    while (i < cch && text[i] != 0) {
      size_t end = i;
      while (end < cch && text[end] != 0) ++end;
      values.emplace_back(CXString(text.data() + i, int(end - i)));
      i = end + 1;
    }
  } catch (const ExceptionPrintDriverFailure& e) {
    X_THROW(ExceptionPrintDriverFailure, u"PrintDriver::GetDeviceFeatureValueStringsEx: failed because %s",
            e.GetExceptionMesage().GetLpcwstr());
  }
  return values;
}

std::vector<CXString> PrintDriver::GetDeviceFeatureValueStringsEx(LPCWSTR kszPrinterName, LPCWSTR kszKeyName,
                                                                  LPCWSTR kszValueName) {
  Printer oPrinter;
  oPrinter.CreateHandle(kszPrinterName, nullptr);
  return GetDeviceFeatureValueStringsEx(oPrinter.GetPrinterHandle(false), kszKeyName, kszValueName);
}
