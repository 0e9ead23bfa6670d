#include "PrintDriver.h"

#include "FileNameDecoration.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <string>

#include "CurrentBuildDriverVersion.h"
#include "DebugMessageCategories.h"
#include "ExceptionClasses.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "OrdanUtilities.h"
#include "OwnedCriticalResource.h"
#include "PlatformHandles.h"
#include "PlatformShell.h"
#include "PlatformVersion.h"
#include "PrinterSupport.h"
#include "ProductData.h"
#include "Registry.h"
#include "Spooler.h"
#include "TextResourceLoader.h"
#include "UtilitiesStaticOrder.h"

ORDAN_STATIC_ORDER(ORDAN_ORDER_PRINT_DRIVER) StaticLibCriticalResource PrintDriver::m_StaticLibCriticalResource;
ORDAN_STATIC_ORDER(ORDAN_ORDER_PRINT_DRIVER)
PrintDriver::CapabilityCacheType PrintDriver::m_CapabilityCaches(&PrintDriver::m_StaticLibCriticalResource,
                                                                 CXString(u"PrinterDriverCapabilityCache"));

namespace {

// The local machine's printer-driver directory root, kept for the process
// once it was read; guarded by PrintDriver::m_StaticLibCriticalResource.
ORDAN_STATIC_ORDER(ORDAN_ORDER_PRINT_DRIVER) CXString gcsLocalPrinterDriverDirectoryRoot;

using printersupport::kDriverDataKey;
using printersupport::kNoLevel;

// Runs a by-handle form on a handle opened by name for the call; a printer
// that cannot be opened throws ExceptionPrinterFailure to the caller.
template <class Call>
auto OnNamedPrinter(LPCWSTR kszPrinterName, Call call) {
  Printer oPrinter;
  oPrinter.CreateHandle(kszPrinterName, nullptr);
  return call(oPrinter.GetPrinterHandle(false));
}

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

PrintDriver::PrintDriver() : m_ullCapabilities(0), m_dwDriverInfoLevel(kNoLevel) {}

PrintDriver::~PrintDriver() = default;

void* PrintDriver::GetDriverInfoPtr() { return m_oDriverInfoBuffer.empty() ? nullptr : m_oDriverInfoBuffer.data(); }

void* PrintDriver::GetDriverInfo(HANDLE hPrinter, DWORD dwLevel) {
  if (!Printer::IsValidHandle(hPrinter))
    X_THROW(ExceptionPrintDriverFailure, u"PrinterDriver::GetDriverInfo(HANDLE, DWORD): Printer handle is invalid!");
  if (!m_oDriverInfoBuffer.empty()) {
    m_dwDriverInfoLevel = kNoLevel;
    m_oDriverInfoBuffer.clear();
  }
  // One call in the common case: the information is read into room that
  // usually suffices, and only a larger one is asked for again (the handle
  // checks of the drivers' entry points ask for it on nearly every call).
  constexpr DWORD kcbFirstRead = 2048;
  DWORD cbNeeded = 0;
  m_oDriverInfoBuffer.assign(kcbFirstRead, 0);
  BOOL fRead = GetPrinterDriverW(hPrinter, nullptr, dwLevel, m_oDriverInfoBuffer.data(), kcbFirstRead, &cbNeeded);
  DWORD dwError = fRead ? DWORD(ERROR_SUCCESS) : GetLastError();
  if (!fRead && cbNeeded > kcbFirstRead) {
    m_oDriverInfoBuffer.assign(cbNeeded, 0);
    fRead = GetPrinterDriverW(hPrinter, nullptr, dwLevel, m_oDriverInfoBuffer.data(), cbNeeded, &cbNeeded);
    dwError = fRead ? DWORD(ERROR_SUCCESS) : GetLastError();
  } else if (!fRead && cbNeeded == 0) {
    const CXString csError = OrdanUtilities::FormatLastErrorDisplayString(dwError, true);
    m_oDriverInfoBuffer.clear();
    X_THROW(ExceptionPrintDriverFailure,
            u"PrintDriver::GetDriverInfo(HANDLE, DWORD): Unable to get size of PRINTER_INFO_%d do to Windows error %s",
            int(dwLevel), csError.GetLpcwstr());
  }
  // The information's own size: its texts lie inside it, and damaged
  // information is judged within it alone.
  if (cbNeeded != 0 && cbNeeded < m_oDriverInfoBuffer.size()) m_oDriverInfoBuffer.resize(cbNeeded);
  if (!fRead) {
    if (dwError != ERROR_INVALID_DATA || !PatchInvalidDriverInfo(dwLevel)) {
      const CXString csError = OrdanUtilities::FormatLastErrorDisplayString(dwError, true);
      m_oDriverInfoBuffer.clear();
      X_THROW(ExceptionPrintDriverFailure,
              u"PrintDriver::GetDriverInfo(HANDLE, DWORD): Unable to get size of PRINTER_INFO_%d do to Windows error %s",
              int(dwLevel), csError.GetLpcwstr());
    }
  }
  m_dwDriverInfoLevel = dwLevel;
  return GetDriverInfoPtr();
}

namespace {

// The offset and length of the text a pointer field of the buffer points
// to, when the text with its terminator lies in the buffer behind the
// structure (cbStructure bytes); false otherwise.
bool TextBehindStructure(const std::vector<BYTE>& krBuffer, size_t cbStructure, size_t cbFieldOffset,
                         size_t& rcbText, long& rcchText) {
  if (cbFieldOffset + sizeof(void*) > krBuffer.size()) return false;
  const BYTE* pField = nullptr;
  std::memcpy(&pField, krBuffer.data() + cbFieldOffset, sizeof(pField));
  const BYTE* pBegin = krBuffer.data();
  const BYTE* pEnd = pBegin + krBuffer.size();
  if (pField == nullptr || pField < pBegin + cbStructure || pField >= pEnd || (pField - pBegin) % 2 != 0)
    return false;
  for (const BYTE* p = pField; p + 1 < pEnd; p += 2) {
    if (p[0] == 0 && p[1] == 0) {
      rcbText = size_t(pField - pBegin);
      rcchText = long((p - pField) / 2);
      return true;
    }
  }
  return false;
}

}  // namespace

bool PrintDriver::PatchInvalidDriverInfo(DWORD dwLevel) {
  // Only levels 6 and 8 carry a provider, at the same place.
  if (dwLevel != 6 && dwLevel != 8) return false;
  if (m_oDriverInfoBuffer.size() < sizeof(DRIVER_INFO_6W)) return false;
  const size_t kcbName = offsetof(DRIVER_INFO_6W, pName);
  const size_t kcbDependent = offsetof(DRIVER_INFO_6W, pDependentFiles);
  const size_t kcbProvider = offsetof(DRIVER_INFO_6W, pszProvider);
  // Both texts lie behind the structure (the patch must not write into its
  // fields) and apart from each other, and neither is empty.
  size_t cbName = 0, cbDependent = 0;
  long cchName = 0, cchDependent = 0;
  if (!TextBehindStructure(m_oDriverInfoBuffer, sizeof(DRIVER_INFO_6W), kcbName, cbName, cchName) ||
      !TextBehindStructure(m_oDriverInfoBuffer, sizeof(DRIVER_INFO_6W), kcbDependent, cbDependent, cchDependent))
    return false;
  if (cchName < 1 || cchDependent < 1) return false;
  const size_t cbNameEnd = cbName + 2 * size_t(cchName + 1);
  const size_t cbDependentEnd = cbDependent + 2 * size_t(cchDependent + 1);
  if (cbName < cbDependentEnd && cbDependent < cbNameEnd) return false;
  BYTE* pBuffer = m_oDriverInfoBuffer.data();
  void* pNull = nullptr;
  std::memcpy(pBuffer + kcbProvider, &pNull, sizeof(pNull));
  BYTE* pName = nullptr;
  std::memcpy(&pName, pBuffer + kcbName, sizeof(pName));
  for (long i = 0; i < std::min(cchName, 2L); ++i) {
    pName[2 * i] = '?';
    pName[2 * i + 1] = 0;
  }
  BYTE* pDependent = nullptr;
  std::memcpy(&pDependent, pBuffer + kcbDependent, sizeof(pDependent));
  pDependent[2 * (cchDependent - 1)] = 0;
  pDependent[2 * (cchDependent - 1) + 1] = 0;
  return true;
}

void* PrintDriver::GetDriverInfo(LPCWSTR kszPrinterName, DWORD dwLevel) {
  return OnNamedPrinter(kszPrinterName, [&](HANDLE h) { return GetDriverInfo(h, dwLevel); });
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
  return OnNamedPrinter(kszPrinterName, [&](HANDLE h) { return GetDriverName(h); });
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
  return OnNamedPrinter(kszPrinterName, [&](HANDLE h) { return GetDriverPathFromHandle(h); });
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

namespace {

// The dependent files of DRIVER_INFO_3, up to the empty name that ends them.
std::vector<CXString> DependentFilesOf(const DRIVER_INFO_3W* pInfo) {
  std::vector<CXString> vFiles;
  if (pInfo == nullptr || pInfo->pDependentFiles == nullptr) return vFiles;
  for (LPCWSTR p = pInfo->pDependentFiles; *p != 0; p += std::char_traits<char16_t>::length(p) + 1)
    vFiles.emplace_back(p);
  return vFiles;
}

// The first dependent file, lower-cased, that holds one of the texts.
CXString FirstDependentFileWith(const DRIVER_INFO_3W* pInfo, std::initializer_list<LPCWSTR> texts) {
  for (CXString csFile : DependentFilesOf(pInfo)) {
    csFile.MakeLower();
    for (LPCWSTR pszText : texts)
      if (csFile.Find(pszText) >= 0) return csFile;
  }
  return CXString();
}

CXString BareName(const CXString& krcsPath) { return krcsPath.Mid(krcsPath.ReverseFind(u'\\') + 1); }

}  // namespace

CXString PrintDriver::GetDriverFiles(HANDLE hPrinter, DWORD eFileType, CXString csProductUniqueId) {
  try {
    const CXString csDriverDirectory = GetDriverPathFromHandle(hPrinter);
    auto InDirectory = [&](LPCWSTR pszFile) {
      return CXString::FormatString(u"%s\\%s", csDriverDirectory.GetLpcwstr(), pszFile);
    };
    auto Decorated = [&](const CXString& krcsMiddle) {
      return CXString::FormatString(u"%s\\%s%s%s.cab", csDriverDirectory.GetLpcwstr(), kszFileNameDecorationPrefix,
                                    krcsMiddle.GetLpcwstr(), kszFileNameDecorationSuffix);
    };
    switch (eFileType) {
      case FT_DATA_FILE: {
        const auto* pInfo = static_cast<const DRIVER_INFO_3W*>(GetDriverInfo(hPrinter, 3));
        return pInfo != nullptr && pInfo->pDataFile != nullptr ? CXString(pInfo->pDataFile) : CXString();
      }
      case FT_PCL_RENDERER:
      case FT_PCL_RENDERER_ALT:
        return InDirectory(u"pclrender.dll");
      case FT_PS_RENDERER:
        return InDirectory(u"inkpath.dll");
      case FT_UI_PLUGIN:
        return InDirectory(u"dlgplug.dll");
      case FT_DATA_MODEL_LIBRARY:
        return InDirectory(u"hubmodel.dll");
      case FT_UI_LIBRARY:
        return InDirectory(u"panelkit.dll");
      case FT_WORKFLOW_PLUGIN:
        return FirstDependentFileWith(static_cast<const DRIVER_INFO_3W*>(GetDriverInfo(hPrinter, 3)),
                                      {u"flowtrad.dll", u"flowwide.dll", u"flowplug.dll"});
      case FT_WORKFLOW_TRADITIONAL:
        return InDirectory(u"flowtrad.dll");
      case FT_WORKFLOW_WIDE:
        return InDirectory(u"flowwide.dll");
      case FT_NETWORK_LIBRARY:
        return InDirectory(u"devlink.dll");
      case FT_SPOOLPACK:
        return InDirectory(u"spoolpack.exe");
      case FT_JOB_STATUS_MONITOR:
        return InDirectory(u"mondesk.exe");
      case FT_TELEMETRY_RELAY:
        return InDirectory(u"pulsesvc.exe");
      case FT_PROCPACK:
        return InDirectory(u"procpack.dll");
      case FT_PRINTSHIM:
        return InDirectory(u"printshim.dll");
      case FT_FAX_PHONE_BOOK_PROGRAM:
        return InDirectory(u"faxdesk.exe");
      case FT_PHONE_BOOK_LIBRARY:
        return InDirectory(u"dialbook.dll");
      case FT_INI_FILE:
        return FirstDependentFileWith(static_cast<const DRIVER_INFO_3W*>(GetDriverInfo(hPrinter, 3)), {u".ini"});
      case FT_CFG_FILE:
        return FirstDependentFileWith(static_cast<const DRIVER_INFO_3W*>(GetDriverInfo(hPrinter, 3)), {u".cfg"});
      case FT_DATA_FILE_CACHE: {
        const auto* pInfo = static_cast<const DRIVER_INFO_3W*>(GetDriverInfo(hPrinter, 3));
        CXString csFile(pInfo != nullptr ? pInfo->pDataFile : nullptr);
        csFile.MakeLower();
        if (csFile.Find(u".gpd") >= 0) {
          csFile.Replace(u".gpd", u".bud");
        } else if (csFile.Find(u".ppd") >= 0) {
          csFile.Replace(u".ppd", u".bpd");
        } else if (csFile.Find(u".p3p") >= 0) {
          csFile.Replace(u".p3p", u".bpd");
        }
        return csFile;
      }
      case FT_PRODUCT_LIBRARY:
      case FT_PRODUCT_DATA_CAB: {
        const CXString csId =
            csProductUniqueId.IsEmpty() ? GetProductUniqueIdUsedInTheDriverFilenames(hPrinter) : csProductUniqueId;
        if (eFileType == FT_PRODUCT_DATA_CAB) return Decorated(csId);
        return CXString::FormatString(u"%s\\%s_%s.dll", csDriverDirectory.GetLpcwstr(), u"jqx", csId.GetLpcwstr());
      }
      case FT_TEXT_CAB: {
        Printer oPrinter;
        oPrinter.SetPrinterHandle(hPrinter, false);
        oPrinter.GetPrinterDataEx(hPrinter, kDriverDataKey, u"xResDll");
        // Terminated here: the value may be stored without its NUL, or with
        // an odd byte count.
        std::vector<WCHAR> oResDll(oPrinter.GetPrinterDataSize() / sizeof(WCHAR) + 1, 0);
        if (oPrinter.GetPrinterDataPtr() != nullptr)
          std::memcpy(oResDll.data(), oPrinter.GetPrinterDataPtr(), (oResDll.size() - 1) * sizeof(WCHAR));
        const CXString csResDll(oResDll.data());
        const LPCWSTR pszCab = TextCabFor(csResDll);
        if (pszCab != nullptr) return InDirectory(pszCab);
        X_DEBUG_MSG(DebugMessageCategories::utils,
                    u"PrintDriver::GetDriverFiles(): xResDll in PrinterDriver Data was '%s'.  Must be either 'X', "
                    u"'FX' or 'D'.  Note:  This is expected *once* at the beginning of PRINTER_EVENT_INITIALIZE "
                    u"and the driver will recover automatically.",
                    csResDll.GetLpcwstr());
        return CXString();
      }
      case FT_DTD_CAB:
        return Decorated(CXString(u"DTD"));
      case FT_JAR_CAB:
        return Decorated(CXString(u"JAR"));
      case FT_IPP_CLASS_PATH:
        return CXString::FormatString(u".;%s;%s;%s;%s;%s com.ordan.IppUtil.Client", u"jartwo.jar", u"jarone.jar",
                                      u"jarfive.jar", u"jarfour.jar", u"jarthree.jar");
      case FT_CONFIG_FILE: {
        const auto* pDriverInfo2 = static_cast<const DRIVER_INFO_2W*>(GetDriverInfo(hPrinter, 2));
        if (pDriverInfo2 == nullptr || pDriverInfo2->pConfigFile == nullptr) {
          X_ASSERT(pDriverInfo2 && pDriverInfo2->pConfigFile);
          return CXString();
        }
        return CXString(pDriverInfo2->pConfigFile);
      }
      default:
        return CXString();
    }
  } catch (const ExceptionPrinterFailure& e) {
    X_THROW(ExceptionPrintDriverFailure, u"PrintDriver::GetDriverFiles(): the query of the driver files failed: %s",
            e.GetExceptionMesage().GetLpcwstr());
  }
}

CXString PrintDriver::GetDriverFiles(LPCWSTR kszPrinterName, DWORD eFileType, CXString) {
  return OnNamedPrinter(kszPrinterName, [&](HANDLE h) { return GetDriverFiles(h, eFileType, CXString()); });
}

CXString PrintDriver::GetProductUniqueIdUsedInTheDriverFilenames(HANDLE hPrinter) {
  const auto* pInfo = static_cast<const DRIVER_INFO_3W*>(GetDriverInfo(hPrinter, 3));
  const CXString csName = BareName(CXString(pInfo != nullptr ? pInfo->pDataFile : nullptr));
  CXString csProductUniqueId;
  const int iFirstDot = csName.Find(u'.');
  if (iFirstDot == -1) {
    X_ASSERT(iFirstDot != -1);
  } else if (iFirstDot - 5 > 0) {
    csProductUniqueId = csName.Mid(1, iFirstDot - 5);
  }
  X_ASSERT(!csProductUniqueId.IsEmpty(),
           u"Failed getting product unique ID from names of dependent files in DRIVER_INFO_3");
  return csProductUniqueId;
}

bool PrintDriver::GetProductDataCabFileNameAndFileTime(HANDLE hPrinter, CXString& rcsFileName, FILETIME* lpFtOut) {
  if (hPrinter == nullptr || lpFtOut == nullptr) {
    X_ASSERT(hPrinter && lpFtOut);
    return false;
  }
  lpFtOut->dwLowDateTime = 0;
  lpFtOut->dwHighDateTime = 0;
  const CXString csCab = GetDriverFiles(hPrinter, FT_PRODUCT_DATA_CAB, CXString());
  rcsFileName = BareName(csCab);
  const HANDLE hFile = CreateFileW(csCab.GetLpcwstr(), FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
  FILETIME ftWrite{0, 0};
  const bool fRead = hFile != INVALID_HANDLE_VALUE && GetFileTime(hFile, nullptr, nullptr, &ftWrite);
  const DWORD dwError = GetLastError();
  if (hFile != INVALID_HANDLE_VALUE) CloseHandle(hFile);
  if (!fRead) {
    const CXString csError = OrdanUtilities::FormatLastErrorDisplayString(dwError, true);
    X_ASSERT(0, u"Failed getting file time for Product Data CAB file, %s.  File is probably missing or in use. "
                u"Returning 0. Error: %s",
             csCab.GetLpcwstr(), csError.GetLpcwstr());
    return false;
  }
  // A time whose low half is 0 must not read as "no time" to callers that test the low half.
  if (ftWrite.dwHighDateTime != 0 && ftWrite.dwLowDateTime == 0) ftWrite.dwLowDateTime = 1;
  *lpFtOut = ftWrite;
  return true;
}

std::vector<CXString> PrintDriver::GetDriverDependentFiles(HANDLE hPrinter) {
  std::vector<CXString> vFiles;
  try {
    const auto* pDriverInfo3 = static_cast<const DRIVER_INFO_3W*>(GetDriverInfo(hPrinter, 3));
    if (pDriverInfo3 == nullptr || pDriverInfo3->pDependentFiles == nullptr) {
      X_ASSERT(pDriverInfo3->pDependentFiles);
      return vFiles;
    }
    for (const CXString& krcsFile : DependentFilesOf(pDriverInfo3)) {
      CXString csName = BareName(krcsFile);
      csName.MakeLower();
      vFiles.push_back(csName);
    }
  } catch (const ExceptionPrintDriverFailure& e) {
    X_THROW(ExceptionPrintDriverFailure, u"PrintDriver::GetDriverDependentFiles: failed because %s",
            e.GetExceptionMesage().GetLpcwstr());
  }
  return vFiles;
}

std::vector<CXString> PrintDriver::GetDriverDependentFiles(LPCWSTR kszPrinterName) {
  return OnNamedPrinter(kszPrinterName, [&](HANDLE h) { return GetDriverDependentFiles(h); });
}

ULONGLONG PrintDriver::GetDriverLanguage(HANDLE hPrinter) {
  constexpr ULONGLONG kullLanguageKnown = 0x800000000000ull;
  if ((m_ullCapabilities & kullLanguageKnown) != 0) return m_ullCapabilities >> 48;
  try {
    const CXString csLibrary = TextResourceLoader::GenerateTextDllFilePath(hPrinter);
    OperatingSystem oOs;
    const ULONGLONG ullLanguage = oOs.GetFileLanguage(csLibrary) & 0xFFFF;
    m_ullCapabilities |= (ullLanguage << 48) | kullLanguageKnown;
    return ullLanguage;
  } catch (const ExceptionOperatingSystemFailure& e) {
    X_ASSERT(false, u"PrintDriver::GetDriverLanguage(): failed because %s", e.GetExceptionMesage().GetLpcwstr());
    return 0;
  }
}

ULONGLONG PrintDriver::GetDriverLanguage(LPCWSTR kszPrinterName) {
  return OnNamedPrinter(kszPrinterName, [&](HANDLE h) { return GetDriverLanguage(h); });
}

CXString PrintDriver::GetDriverLanguageString(HANDLE hPrinter) {
  const LCID lcid = LCID(GetDriverLanguage(hPrinter));
  const int cch = GetLocaleInfoW(lcid, 0x1001 /* LOCALE_SENGLANGUAGE */, nullptr, 0);
  if (cch > 0) {
    std::vector<WCHAR> oName(size_t(cch) + 1, 0);
    if (GetLocaleInfoW(lcid, 0x1001, oName.data(), cch) > 0 && oName[0] != 0) return CXString(oName.data());
  }
  return CXString(u"Unknown");
}

CXString PrintDriver::GetDriverLanguageString(LPCWSTR kszPrinterName) {
  return OnNamedPrinter(kszPrinterName, [&](HANDLE h) { return GetDriverLanguageString(h); });
}

bool PrintDriver::HasProductCabBeenExtracted(HANDLE hPrinter) {
  try {
    return ProductData::HasProductCabBeenExtracted(hPrinter);
  } catch (const std::exception& e) {
    OrdanException::DisplayExceptionMessage(false, false, &e, OrdanThrowSite::GetSiteFileName(__FILE__),
                                            __LINE__, CXString(u"PrintDriver::HasProductCabBeenExtracted"),
                                            nullptr, nullptr, CXString(), CXString());
  } catch (...) {
    OrdanException::DisplayExceptionMessage(false, false, nullptr, OrdanThrowSite::GetSiteFileName(__FILE__),
                                            __LINE__, CXString(u"PrintDriver::HasProductCabBeenExtracted"),
                                            nullptr, nullptr, CXString(), CXString());
  }
  X_ASSERT(0, u"PrintDriver::HasProductCabBeenExtracted() caught an exception and will return %u.", 0u);
  return false;
}

CXString PrintDriver::GetDisplayableDriverVersion() { return CXString(gkszCurrentBuildDriverVersionText); }

CXString PrintDriver::GetDisplayableDriverVersion(HANDLE hPrinter) {
  if (!Printer::IsValidHandle(hPrinter))
    X_THROW(ExceptionPrintDriverFailure, u"PrintDriver::GetDisplayableDriverVersion(): Invalid printer handle");
  try {
    const CXString csPlugin = GetDriverFiles(hPrinter, FT_UI_PLUGIN, CXString());
    OperatingSystem oOs;
    return oOs.GetDisplayableFileVersion(csPlugin);
  } catch (const ExceptionOperatingSystemFailure& e) {
    X_THROW(ExceptionPrintDriverFailure, u"PrintDriver::GetDisplayableDriverVersion(): failed because %s",
            e.GetExceptionMesage().GetLpcwstr());
  }
}

CXString PrintDriver::GetDisplayableDriverVersion(LPCWSTR kszPrinterName) {
  return OnNamedPrinter(kszPrinterName, [&](HANDLE h) { return GetDisplayableDriverVersion(h); });
}

// ---------------------------------------------------------------------------
// Device feature values.

namespace {

// Reads a value into a printer object that owns no handle (its data, size
// and type tell what was read) and takes the answer from it. A failure of the
// printer object becomes the driver's, with the method's message.
template <class Take>
auto ReadFeatureValue(HANDLE hPrinter, LPCWSTR kszKeyName, LPCWSTR kszValueName, LPCWSTR pszFailure, Take take) {
  try {
    Printer oReader;
    oReader.GetPrinterDataEx(hPrinter, kszKeyName, kszValueName);
    return take(oReader);
  } catch (const ExceptionPrinterFailure& e) {
    X_THROW(ExceptionPrintDriverFailure, pszFailure, kszValueName != nullptr ? kszValueName : u"NULL",
            e.GetExceptionMesage().GetLpcwstr());
  }
}

}  // namespace

CXString PrintDriver::GetDeviceFeatureValueStringEx(HANDLE hPrinter, LPCWSTR kszKeyName, LPCWSTR kszValueName) {
  return ReadFeatureValue(
      hPrinter, kszKeyName, kszValueName,
      u"PrintDriver::GetDeviceFeatureValueStringEx: failed to return a value for %s because %s", [](Printer& roReader) {
        if (roReader.GetPrinterDataType() != REG_SZ || roReader.GetPrinterDataPtr() == nullptr) return CXString();
        // Up to the first NUL, within the bytes read.
        const size_t cch = roReader.GetPrinterDataSize() / sizeof(WCHAR);
        std::u16string text(cch, u'\0');
        std::memcpy(text.data(), roReader.GetPrinterDataPtr(), cch * sizeof(WCHAR));
        return CXString(text.c_str());
      });
}

CXString PrintDriver::GetDeviceFeatureValueStringEx(LPCWSTR kszKeyName, LPCWSTR kszPrinterName,
                                                    LPCWSTR kszValueName) {
  return OnNamedPrinter(kszPrinterName, [&](HANDLE h) { return GetDeviceFeatureValueStringEx(h, kszKeyName, kszValueName); });
}

CXString PrintDriver::GetDeviceFeatureValueString(HANDLE hPrinter, LPCWSTR kszValueName) {
  return GetDeviceFeatureValueStringEx(hPrinter, kDriverDataKey, kszValueName);
}

CXString PrintDriver::GetDeviceFeatureValueString(LPCWSTR kszPrinterName, LPCWSTR kszValueName) {
  HANDLE hPrinter = nullptr;
  Printer oPrinter;
  try {
    hPrinter = oPrinter.CreateHandle(kszPrinterName, nullptr);
  } catch (const ExceptionPrinterFailure& e) {
    X_DEBUG_MSG(DebugMessageCategories::utils | DebugMessageCategories::errors,
                u"PrintDriver::GetDeviceFeatureValueString(LPCTSTR, LPCTSTR) failed with error %s",
                e.GetExceptionMesage().GetLpcwstr());
    return CXString();
  }
  return GetDeviceFeatureValueString(hPrinter, kszValueName);
}

std::vector<CXString> PrintDriver::GetDeviceFeatureValueStringsEx(HANDLE hPrinter, LPCWSTR kszKeyName,
                                                                  LPCWSTR kszValueName) {
  std::vector<CXString> values;
  try {
    Printer oReader;
    oReader.GetPrinterDataEx(hPrinter, kszKeyName, kszValueName);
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
  return OnNamedPrinter(kszPrinterName, [&](HANDLE h) { return GetDeviceFeatureValueStringsEx(h, kszKeyName, kszValueName); });
}

std::vector<CXString> PrintDriver::GetDeviceFeatureValueStrings(HANDLE hPrinter, LPCWSTR kszValueName) {
  return GetDeviceFeatureValueStringsEx(hPrinter, kDriverDataKey, kszValueName);
}

std::vector<CXString> PrintDriver::GetDeviceFeatureValueStrings(LPCWSTR kszPrinterName, LPCWSTR kszValueName) {
  return GetDeviceFeatureValueStringsEx(kszPrinterName, kDriverDataKey, kszValueName);
}

DWORD PrintDriver::GetDeviceFeatureValueDWORDEx(HANDLE hPrinter, LPCWSTR kszKeyName, LPCWSTR kszValueName) {
  return ReadFeatureValue(
      hPrinter, kszKeyName, kszValueName,
      u"PrintDriver::GetDeviceFeatureValueDWORDEx: failed to return a value for %s because %s", [](Printer& roReader) {
        if (roReader.GetPrinterDataType() != REG_DWORD || roReader.GetPrinterDataSize() < 4) return DWORD(0);
        const BYTE* p = roReader.GetPrinterDataPtr();
        return DWORD(p[0]) | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
      });
}

DWORD PrintDriver::GetDeviceFeatureValueDWORDEx(LPCWSTR kszPrinterName, LPCWSTR kszKeyName, LPCWSTR kszValueName) {
  return OnNamedPrinter(kszPrinterName, [&](HANDLE h) { return GetDeviceFeatureValueDWORDEx(h, kszKeyName, kszValueName); });
}

DWORD PrintDriver::GetDeviceFeatureValueDWORD(HANDLE hPrinter, LPCWSTR kszValueName) {
  return GetDeviceFeatureValueDWORDEx(hPrinter, kDriverDataKey, kszValueName);
}

DWORD PrintDriver::GetDeviceFeatureValueDWORD(LPCWSTR kszPrinterName, LPCWSTR kszValueName) {
  return GetDeviceFeatureValueDWORDEx(kszPrinterName, kDriverDataKey, kszValueName);
}

bool PrintDriver::GetDeviceFeatureValueBOOLEx(HANDLE hPrinter, LPCWSTR kszKeyName, LPCWSTR kszValueName) {
  return GetDeviceFeatureValueDWORDEx(hPrinter, kszKeyName, kszValueName) == 0;
}

bool PrintDriver::GetDeviceFeatureValueBOOLEx(LPCWSTR kszPrinterName, LPCWSTR kszKeyName, LPCWSTR kszValueName) {
  return GetDeviceFeatureValueDWORDEx(kszPrinterName, kszKeyName, kszValueName) == 0;
}

bool PrintDriver::GetDeviceFeatureValueBOOL(HANDLE hPrinter, LPCWSTR kszValueName) {
  return GetDeviceFeatureValueDWORD(hPrinter, kszValueName) == 0;
}

bool PrintDriver::GetDeviceFeatureValueBOOL(LPCWSTR kszPrinterName, LPCWSTR kszValueName) {
  return GetDeviceFeatureValueDWORD(kszPrinterName, kszValueName) == 0;
}
