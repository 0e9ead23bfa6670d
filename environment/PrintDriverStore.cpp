// The driver store: installed drivers listed, the previous generation
// recognised, and driver packages installed through the platform.
#include "ByteBuffer.h"
#include "DebugMessageCategories.h"
#include "ExceptionClasses.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PlatformFiles.h"
#include "PlatformResources.h"
#include "PlatformVersion.h"
#include "PrintDriver.h"
#include "PrintUI.h"
#include "PrinterSupport.h"
#include "Spooler.h"

namespace {


// A command-line argument that would break out of its quotation marks, or
// make the path end in an escaped quotation mark.
bool IsUnsafeArgument(const CXString& krcsArgument) {
  const int cch = krcsArgument.GetLength();
  const LPCWSTR psz = krcsArgument.GetLpcwstr();
  for (int i = 0; i < cch; ++i)
    if (psz[i] == u'"' || psz[i] < 0x20 || psz[i] == 0x7F) return true;
  return cch > 0 && psz[cch - 1] == u'\\';
}

bool IsExistingAbsoluteFile(const CXString& krcsPath) {
  const LPCWSTR psz = krcsPath.GetLpcwstr();
  const bool fAbsolute = krcsPath.GetLength() >= 3 &&
                         ((psz[1] == u':' && psz[2] == u'\\') || (psz[0] == u'\\' && psz[1] == u'\\'));
  if (!fAbsolute) return false;
  const DWORD dwAttributes = GetFileAttributesW(psz);
  return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

bool PrintDriver::EnumeratePrinterDrivers(DWORD dwLevel, ByteBuffer& rbufDrivers, DWORD* pdwNumDrivers,
                                          LPWSTR pszEnvironment) {
  if (pdwNumDrivers == nullptr) {
    X_ASSERT(pdwNumDrivers);
    return false;
  }
  *pdwNumDrivers = 0;
  rbufDrivers.clear();
  DWORD cbNeeded = 0;
  BOOL bRC = EnumPrinterDriversW(nullptr, pszEnvironment, dwLevel, nullptr, 0, &cbNeeded, pdwNumDrivers);
  if (bRC) return true;
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
    X_ASSERT_AS(bRC || GetLastError() == 122L, "bRC || GetLastError()==122L");
  } else {
    *pdwNumDrivers = 0;
    rbufDrivers.resize(cbNeeded);
    bRC = EnumPrinterDriversW(nullptr, pszEnvironment, dwLevel, rbufDrivers.getLpbyte(), cbNeeded, &cbNeeded,
                              pdwNumDrivers);
    if (bRC) return true;
    X_ASSERT(bRC);
  }
  rbufDrivers.clear();
  *pdwNumDrivers = 0;
  return false;
}

bool PrintDriver::IsPreResetDriverInstalled() {
  ByteBuffer bufDrivers;
  DWORD dwCount = 0;
  if (!EnumeratePrinterDrivers(3, bufDrivers, &dwCount, nullptr)) return false;
  const auto* pDrivers = reinterpret_cast<const DRIVER_INFO_3W*>(bufDrivers.getLpbyte());
  for (DWORD i = 0; i < dwCount && size_t(i + 1) * sizeof(DRIVER_INFO_3W) <= bufDrivers.size(); ++i) {
    for (LPCWSTR p = pDrivers[i].pDependentFiles; p != nullptr && *p != 0; p += CXString(p).GetLength() + 1)
      if (CXString(p).Find(u"oldcore") != -1) return true;
  }
  return false;
}

bool PrintDriver::AddPrintDriver(CXString csInfFile, CXString csDriverName, CXString csInfFolder) {
  for (const CXString* pcs : {&csInfFile, &csDriverName, &csInfFolder}) {
    if (IsUnsafeArgument(*pcs)) {
      X_ASSERT(false, u"PrintDriver::AddPrintDriver(): refusing an argument that cannot be quoted: %s",
               pcs->GetLpcwstr());
      return false;
    }
  }
  const CXString csInfPath = csInfFolder + u"\\" + csInfFile;
  if (!IsExistingAbsoluteFile(csInfPath)) {
    X_ASSERT(false, u"PrintDriver::AddPrintDriver(): %s is not an existing INF file.", csInfPath.GetLpcwstr());
    return false;
  }
  const CXString csLibrary = OperatingSystem::GetSystemDirectoryW() + u"\\printui.dll";
  const HMODULE hPrintUI = LoadLibraryW(csLibrary.GetLpcwstr());
  if (hPrintUI == nullptr) {
    X_ASSERT(hPrintUI, u"Unable to load the PrintUI DLL, installation CANNOT proceed!");
    return false;
  }
  const auto pPrintUIEntryW = reinterpret_cast<PFN_PRINTUIENTRYW>(
      reinterpret_cast<void (*)()>(GetProcAddress(hPrintUI, "PrintUIEntryW")));
  if (pPrintUIEntryW == nullptr) {
    X_ASSERT(pPrintUIEntryW, u"Unable to load the PrintUIEntryW method, installation CANNOT proceed!");
    return false;
  }
  CXString csCommandLine;
  switch (OperatingSystem::GetCurrentOS()) {
    case OperatingSystem::OS_WIN2000:
      csCommandLine.Format(u"/ia /m \"%s\" /h \"%s\" /v \"%s\" /f \"%s\\%s\"", csDriverName.GetLpcwstr(), u"Intel",
                           u"Windows 2000", csInfFolder.GetLpcwstr(), csInfFile.GetLpcwstr());
      break;
    case OperatingSystem::OS_WINXP32:
    case OperatingSystem::OS_WINSERVER2003_32:
    case OperatingSystem::OS_VISTA32:
    case OperatingSystem::OS_WIN7_32:
    case OperatingSystem::OS_WINSERVER2008_32:
    case OperatingSystem::OS_WINSERVER2008_R2_32:
    case OperatingSystem::OS_WIN8_32:
    case OperatingSystem::OS_WINSERVER2012_32:
    case OperatingSystem::OS_WIN8_1_32:
    case OperatingSystem::OS_WIN10_32:
    case OperatingSystem::OS_WINSERVER2012_R2_32:
    case OperatingSystem::OS_WINSERVER2016_32:
      csCommandLine.Format(u"/ia /K /m \"%s\" /h \"%s\" /v \"%i\" /f \"%s\\%s\"", csDriverName.GetLpcwstr(),
                           u"Windows NT x86", 3, csInfFolder.GetLpcwstr(), csInfFile.GetLpcwstr());
      break;
    case OperatingSystem::OS_WINXP64:
    case OperatingSystem::OS_WINSERVER2003_64:
    case OperatingSystem::OS_VISTA64:
    case OperatingSystem::OS_WIN7_64:
    case OperatingSystem::OS_WINSERVER2008_64:
    case OperatingSystem::OS_WINSERVER2008_R2_64:
    case OperatingSystem::OS_WIN8_64:
    case OperatingSystem::OS_WINSERVER2012_64:
    case OperatingSystem::OS_WIN8_1_64:
    case OperatingSystem::OS_WIN10_64:
    case OperatingSystem::OS_WINSERVER2012_R2_64:
    case OperatingSystem::OS_WINSERVER2016_64:
      csCommandLine.Format(u"/ia /m \"%s\" /h \"x64\" /f \"%s\\%s\"", csDriverName.GetLpcwstr(),
                           csInfFolder.GetLpcwstr(), csInfFile.GetLpcwstr());
      break;
    default:
      X_ASSERT(false, u"Unhandled Operating System, don't know how to install the driver!");
      return false;
  }
  const DWORD dwResult = pPrintUIEntryW(nullptr, nullptr, csCommandLine.GetLpcwstr(), 5);
  X_DEBUG_MSG(DebugMessageCategories::utils, u"Driver installation for %s was %ssuccessful",
              csDriverName.GetLpcwstr(), dwResult != 0 ? u"not " : u"");
  return dwResult == 0;
}

void PrintDriver::BackupDriverStore(LPCWSTR) {
  X_THROW(ExceptionPrintDriverFailure, u"PrintDriver::BackupDriverStore(LPCTSTR): Not Implemented!");
}

void PrintDriver::BackupDriverStore(HANDLE) {
  X_THROW(ExceptionPrintDriverFailure, u"PrintDriver::BackupDriverStore(HANDLE): Not Implemented!");
}

void PrintDriver::RestoreDriverStore(LPCWSTR) {
  X_THROW(ExceptionPrintDriverFailure, u"PrintDriver::RestoreDriverStore(LPCTSTR): Not Implemented!");
}

void PrintDriver::RestoreDriverStore(HANDLE) {
  X_THROW(ExceptionPrintDriverFailure, u"PrintDriver::RestoreDriverStore(HANDLE): Not Implemented!");
}
