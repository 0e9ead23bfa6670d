// Product folders of removed drivers and adaptive-learning files of removed
// printers. Nothing is deleted on a partial view of the installed drivers:
// a family driver whose folder cannot be named keeps the driver data folder.
#include <vector>

#include "DriverLoadedContext.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "PlatformFiles.h"
#include "PlainFileAttributes.h"
#include "PlatformHandles.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "ProductData.h"
#include "RevertToPrinterSelfWrapper.h"
#include "SimpleFile.h"
#include "Spooler.h"
#include "User.h"
#include "XFolder.h"
#include "XProcess.h"

namespace {

// The model library's name cut to six characters, and the previous
// generation's library.
const WCHAR kszModelLibraryKey[] = u"hubmod";
const WCHAR kszOldModelLibrary[] = u"oldcore";
constexpr int kiCsidlAppData = 26;

enum class FamilyFolder { NotFamily, Unnamed, Named };

// The first dependent file that names the model library of either
// generation, lower-cased, without its folder.
CXString FamilyLibrary(const DRIVER_INFO_3W* pInfo) {
  for (LPCWSTR p = pInfo->pDependentFiles; p != nullptr && *p != 0; p += CXString(p).GetLength() + 1) {
    CXString csFile(p);
    if (csFile.Find(kszModelLibraryKey) < 0 && csFile.Find(kszOldModelLibrary) < 0) continue;
    csFile = csFile.Mid(csFile.ReverseFind(u'\\') + 1);
    csFile.MakeLower();
    return csFile;
  }
  return CXString();
}

FamilyFolder ProductFolderOf(const DRIVER_INFO_3W* pInfo, CXString& rcsFolder) {
  const CXString csLibrary = FamilyLibrary(pInfo);
  if (csLibrary.IsEmpty()) return FamilyFolder::NotFamily;
  CXString csData(pInfo->pDataFile);
  csData = csData.Mid(csData.ReverseFind(u'\\') + 1);
  csData.MakeLower();
  if (csData.Left(1).Compare(u"x") != 0) {
    X_UNREACHABLE(u"DataFile name, %s, should always begin with 'x' for a Marrow driver.", csData);
    return FamilyFolder::Unnamed;
  }
  const int iDotOffset = csData.Find(u'.');
  if (!(iDotOffset > 5)) {
    X_ASSERT(iDotOffset > 5,
             u"Expected at least 6 chars before the dot in %s.  Is this from a Ordan driver?  If not, you can ignore "
             u"this message.",
             csData);
    return FamilyFolder::Unnamed;
  }
  const int n = iDotOffset == 8 ? 7 : 8;
  int iCount = csData.GetLength() - 1 - n;
  if (iCount < 0) iCount = 0;
  rcsFolder = csLibrary.Find(kszModelLibraryKey) >= 0 ? CXString(u"jqx") : CXString(u"jqk");
  rcsFolder += csData.Mid(1, iCount);
  if (iDotOffset > iCount + 2) rcsFolder += csData.Mid(iCount + 2, iDotOffset - (iCount + 2));
  return FamilyFolder::Named;
}

// Whether a level-6 list holds a driver of the family.
bool AnyFamilyDriver(const std::vector<BYTE>& krvecBuffer, DWORD cDrivers) {
  const DRIVER_INFO_6W* paInfo = reinterpret_cast<const DRIVER_INFO_6W*>(krvecBuffer.data());
  for (DWORD i = 0; i < cDrivers; ++i) {
    if (!FamilyLibrary(reinterpret_cast<const DRIVER_INFO_3W*>(&paInfo[i])).IsEmpty()) return true;
  }
  return false;
}

CXString AdaptiveLearningFolder() {
  if (DriverLoadedContext().IsSpoolerContext()) {
    CXString csFolder;
    RevertToPrinterSelfWrapper oSelf;
    oSelf.RemoveImpersonationToken();
    XProcess oProcess;
    const HANDLE hToken = oProcess.GetTokenForLoggedInUser();
    PWSTR pszFolder = nullptr;
    if (hToken != nullptr && SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, hToken, &pszFolder) == S_OK &&
        pszFolder != nullptr) {
      csFolder = CXString::FormatString(u"%s\\Ordan", pszFolder);
    }
    CoTaskMemFree(pszFolder);
    return csFolder;
  }
  User oUser(OrdanUtilities::GetRegistryHiveByContext(), CXString(u"PrinterDriver"));
  return CXString::FormatString(u"%s\\Ordan", oUser.GetPersonalFolderPath(kiCsidlAppData).GetLpcwstr());
}

}  // namespace

bool ProductData::EnumerateProductDataFoldersUsedByInstalledDrivers(std::vector<CXString>& rvecFolders) {
  bool fUnknown = false;
  return EnumerateProductDataFoldersUsedByInstalledDrivers(rvecFolders, fUnknown);
}

bool ProductData::EnumerateProductDataFoldersUsedByInstalledDrivers(std::vector<CXString>& rvecFolders,
                                                                    bool& rfUnknownDriver) {
  rvecFolders.clear();
  rfUnknownDriver = false;
  DWORD cDrivers = 0;
  std::vector<BYTE> vecBuffer;
  if (!EnumeratePrintDrivers(3, nullptr, vecBuffer, cDrivers)) return false;
  const DRIVER_INFO_3W* paInfo = reinterpret_cast<const DRIVER_INFO_3W*>(vecBuffer.data());
  for (DWORD i = 0; i < cDrivers; ++i) {
    CXString csFolder;
    const FamilyFolder eFolder = ProductFolderOf(&paInfo[i], csFolder);
    if (eFolder == FamilyFolder::Named) rvecFolders.push_back(csFolder);
    if (eFolder == FamilyFolder::Unnamed) rfUnknownDriver = true;
  }
  return true;
}

bool ProductData::DeleteOrphanedProductDataFolders() { return DeleteOrphanedProductDataFolders(CXString()); }

bool ProductData::DeleteOrphanedProductDataFolders(const CXString& krcsEventDriverName) {
  std::vector<CXString> vecUsed;
  bool fUnknownDriver = false;
  if (!EnumerateProductDataFoldersUsedByInstalledDrivers(vecUsed, fUnknownDriver)) {
    X_ASSERT(0, u"Cannot delete orphaned product data folders because enumeration of print drivers failed!");
    return false;
  }
  // The event's driver may already be gone from the list: its folder stays.
  CXString csEventFolder;
  if (!krcsEventDriverName.IsEmpty()) {
    DWORD cDrivers = 0;
    std::vector<BYTE> vecBuffer;
    EnumeratePrintDrivers(3, nullptr, vecBuffer, cDrivers);
    const DRIVER_INFO_3W* paInfo = reinterpret_cast<const DRIVER_INFO_3W*>(vecBuffer.data());
    for (DWORD i = 0; i < cDrivers; ++i) {
      if (krcsEventDriverName.CompareNoCase(paInfo[i].pName) == 0) ProductFolderOf(&paInfo[i], csEventFolder);
    }
  }
  const CXString csDriverData = PrintDriver::GetOrdanDriverDataFilePath(CXString());
  const CXString csPublic =
      CXString::FormatString(u"%s\\%s\\%s\\", csDriverData.GetLpcwstr(), u"Product Data", u"Public\\DCPs");
  WIN32_FIND_DATAW oFind;
  const HANDLE hFind = FindFirstFileW(CXString::FormatString(u"%s%s*", csPublic.GetLpcwstr(), u"jq"), &oFind);
  if (hFind == INVALID_HANDLE_VALUE) return false;
  do {
    const CXString csName(oFind.cFileName);
    if (!IsPlainFolder(oFind.dwFileAttributes) || csName.Left(2).Compare(u"jq") != 0) continue;
    bool fUsed = !csEventFolder.IsEmpty() && csEventFolder.CompareNoCase(csName) == 0;
    for (const CXString& krcsUsed : vecUsed) fUsed = fUsed || krcsUsed.CompareNoCase(csName) == 0;
    if (fUsed) continue;
    X_DEBUG_MSG(DebugMessageCategories::utils,
                u"ProductData::DeleteOrphanedProductDataFolders(): Deleting obsolete Product Data for: %s", csName);
    OperatingSystem::DeleteDirectoryUsingShell(csPublic + csName);
  } while (FindNextFileW(hFind, &oFind));
  FindClose(hFind);

  // The whole folder goes only when every environment's list is read and
  // shows no driver of the family.
  std::vector<BYTE> vecAll;
  DWORD cAll = 0;
  if (vecUsed.empty() && !fUnknownDriver && csEventFolder.IsEmpty() && EnumeratePrintDrivers(6, u"all", vecAll, cAll) &&
      !AnyFamilyDriver(vecAll, cAll)) {
    RemoveDirectoryW(csPublic.Left(csPublic.GetLength() - 1));
    X_DEBUG_MSG(DebugMessageCategories::utils,
                u"ProductData::DeleteOrphanedProductDataFolders(): Deleting Ordan folder for: %s", csDriverData);
    OperatingSystem::DeleteDirectoryUsingShell(csDriverData);
    RemoveDirectoryW(csDriverData);
  }
  return true;
}

bool ProductData::EnumeratePrintDrivers(DWORD dwLevel, LPCWSTR pszEnvironment, std::vector<BYTE>& rvecBuffer,
                                        DWORD& rcDrivers) {
  rvecBuffer.clear();
  rcDrivers = 0;
  CXString csEnvironment(pszEnvironment);
  LPWSTR pszEnv = pszEnvironment != nullptr ? const_cast<LPWSTR>(csEnvironment.GetLpcwstr()) : nullptr;
  DWORD cbNeeded = 0;
  if (EnumPrinterDriversW(nullptr, pszEnv, dwLevel, nullptr, 0, &cbNeeded, &rcDrivers)) return true;
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return false;
  rvecBuffer.resize(cbNeeded);
  if (EnumPrinterDriversW(nullptr, pszEnv, dwLevel, rvecBuffer.data(), cbNeeded, &cbNeeded, &rcDrivers)) return true;
  rvecBuffer.clear();
  rcDrivers = 0;
  return false;
}

bool ProductData::EnumeratePrinters(DWORD dwFlags, DWORD dwLevel, std::vector<BYTE>& rvecBuffer, DWORD& rcPrinters) {
  rvecBuffer.clear();
  rcPrinters = 0;
  DWORD cbNeeded = 0;
  if (EnumPrintersW(dwFlags, nullptr, dwLevel, nullptr, 0, &cbNeeded, &rcPrinters)) return true;
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return false;
  rvecBuffer.resize(cbNeeded);
  if (EnumPrintersW(dwFlags, nullptr, dwLevel, rvecBuffer.data(), cbNeeded, &cbNeeded, &rcPrinters)) return true;
  rvecBuffer.clear();
  rcPrinters = 0;
  return false;
}

bool ProductData::EnumerateInstalledQueueNames(std::vector<CXString>& rvecQueues, const CXString& krcsExcludedQueue) {
  rvecQueues.clear();
  std::vector<BYTE> vecBuffer;
  DWORD cPrinters = 0;
  if (!EnumeratePrinters(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS | PRINTER_ENUM_NETWORK, 2, vecBuffer,
                         cPrinters)) {
    return false;
  }
  const PRINTER_INFO_2W* paInfo = reinterpret_cast<const PRINTER_INFO_2W*>(vecBuffer.data());
  for (DWORD i = 0; i < cPrinters && !vecBuffer.empty(); ++i) {
    if (paInfo[i].pDriverName == nullptr || CXString(paInfo[i].pDriverName).Find(u"Ordan") < 0) continue;
    CXString csName(paInfo[i].pPrinterName);
    if (csName.IsEmpty()) csName = paInfo[i].pShareName;
    if (csName.IsEmpty() || csName.Compare(krcsExcludedQueue) == 0) continue;
    rvecQueues.push_back(csName);
  }
  return true;
}

bool ProductData::DeleteOrphanedAdaptiveLearningDataFiles(const CXString& krcsExcludedQueue) {
  std::vector<CXString> vecQueues;
  if (!EnumerateInstalledQueueNames(vecQueues, krcsExcludedQueue)) return true;
  const CXString csFolder = AdaptiveLearningFolder();
  std::vector<CXString> vecFiles;
  if (csFolder.IsEmpty() || !XFolder::EnumChildFiles(csFolder, vecFiles, true)) return true;
  std::vector<CXString> vecCandidates;
  for (const CXString& krcsFile : vecFiles) {
    if (krcsFile.FindNoCase(u"ALDrvTemp") >= 0) vecCandidates.push_back(krcsFile);
  }
  for (const CXString& krcsQueue : vecQueues) {
    Printer oPrinter;
    const HANDLE hPrinter = oPrinter.CreateHandle(krcsQueue, static_cast<_PRINTER_DEFAULTSW*>(nullptr));
    if (hPrinter == nullptr) continue;  // a queue that cannot be opened protects nothing
    const CXString csProductId = oPrinter.GetPrinterDataString(u"PrinterDriverData", u"xCurrentProdUID");
    std::vector<CXString> vecLeft;
    // A queue without a product id might use any file: all stay.
    if (!csProductId.IsEmpty()) {
      for (const CXString& krcsFile : vecCandidates) {
        if (krcsFile.FindNoCase(csProductId) < 0) vecLeft.push_back(krcsFile);
      }
    }
    vecCandidates.swap(vecLeft);
    oPrinter.ClosePrinterHandleIfOwned();
  }
  for (const CXString& krcsFile : vecCandidates) {
    if (SimpleFile(krcsFile, SimpleFile::CEM_AS_STORED).FileExists()) {
      SimpleFile::DeleteTheFile(krcsFile, SimpleFile::FAA_LEAVE_ATTRIBUTES);
    }
  }
  return true;
}
