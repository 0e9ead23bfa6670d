// Per-printer driver keys, print-ticket caches and old private
// configuration that removed printers leave behind. The list of installed
// printers is taken as the caller sees it, before any change of identity.
#include <exception>
#include <memory>
#include <vector>

#include "DriverLoadedContext.h"
#include "ExceptionClasses.h"
#include "Hash32.h"
#include "InstalledPrinterKeyList.h"
#include "LowRightsStorage.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanUtilities.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "ProductData.h"
#include "ProductDataCleanupSupport.h"
#include "Registry.h"
#include "RegistryKey.h"
#include "RevertToPrinterSelfWrapper.h"
#include "Spooler.h"
#include "User.h"
#include "XFolder.h"
#include "XMutex.h"

using namespace productdatacleanup;

namespace {

const WCHAR kszDriverKey[] = u"Software\\Ordan\\PrinterDriver\\V5.0";
const WCHAR kszTsInstallKey[] = u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Terminal Server\\Install";
const WCHAR kszPtPcCacheMutex[] = u"Ordan_PrintDriver_V5.0_PtPcCache";

LPCWSTR LabelOf(ProductData::CleanupTarget eTarget) {
  switch (eTarget) {
    case ProductData::CLEANUP_HKU_DEFAULT:
      return u"HKCU\\.default";
    case ProductData::CLEANUP_HKCU:
      return u"HKCU";
    case ProductData::CLEANUP_HKLM:
      return u"HKLM";
    default:
      return u"HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Terminal Server\\Install";
  }
}

// The root of a target's per-printer keys; null when it does not open.
// Targets other than the current user's are worked on as the spooler.
std::unique_ptr<RegistryKey> OpenTargetRoot(ProductData::CleanupTarget eTarget, RevertToPrinterSelfWrapper& roSelf) {
  if (eTarget != ProductData::CLEANUP_HKCU) roSelf.RemoveImpersonationToken();
  try {
    switch (eTarget) {
      case ProductData::CLEANUP_HKU_DEFAULT: {
        RegistryKey oUsers(HKeyRegistry::Hkey_Users);
        return OpenKey(oUsers, CXString(u".default"), KEY_ALL_ACCESS);
      }
      case ProductData::CLEANUP_HKCU:
        return std::unique_ptr<RegistryKey>(new RegistryKey(HKeyRegistry::Hkey_Current_User));
      case ProductData::CLEANUP_HKLM:
        return std::unique_ptr<RegistryKey>(new RegistryKey(HKeyRegistry::Hkey_Local_Machine));
      case ProductData::CLEANUP_HKLM_TS_INSTALL: {
        RegistryKey oMachine(HKeyRegistry::Hkey_Local_Machine);
        return OpenKey(oMachine, CXString(kszTsInstallKey), KEY_ALL_ACCESS);
      }
    }
  } catch (const ExceptionRegistryRequest& e) {
    X_ASSERT(false, u"%s", OrdanException::GetExceptionDescription(e));
  }
  return nullptr;
}

// The hash folder name of a printer's cache.
CXString CacheFolderName(const CXString& krcsKeyName) {
  CXString csKey = krcsKeyName;
  csKey.Replace(u'\\', u'/');
  return CXString::FormatString(u"%x", static_cast<unsigned int>(Hash32::GetHash32(csKey)));
}

}  // namespace

void ProductData::AddEnumeratedPrinter(InstalledPrinterKeyList& rlstPrinters, CXString& rcsPrinterName) {
  const CXString csKeyName = OrdanUtilities::ConvertPrinterNameToRegistryKey(rcsPrinterName, nullptr);
  if (rlstPrinters.Contains(csKeyName)) return;
  rlstPrinters.emplace_back(csKeyName, LowRightsStorage::IsLowRightsDriver(rcsPrinterName, false));
}

bool ProductData::EnumeratePerPrinterRegKeysForInstalledPrinters(InstalledPrinterKeyList& rlstPrinters) {
  rlstPrinters.clear();
  const bool fVista = OperatingSystem::IsOsVersionGreaterThanOrEqual(6, 0);
  std::vector<BYTE> vecBuffer;
  DWORD cPrinters = 0;
  if (!EnumeratePrinters(fVista ? PRINTER_ENUM_LOCAL : PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, 4, vecBuffer,
                         cPrinters)) {
    return false;
  }
  const PRINTER_INFO_4W* paLocal = reinterpret_cast<const PRINTER_INFO_4W*>(vecBuffer.data());
  for (DWORD i = 0; i < cPrinters; ++i) {
    CXString csName(paLocal[i].pPrinterName);
    AddEnumeratedPrinter(rlstPrinters, csName);
  }
  if (!fVista) return true;
  // The stand-in's connections are the machine's: every user's are listed.
  if (!EnumeratePrinters(PRINTER_ENUM_CONNECTIONS, 2, vecBuffer, cPrinters)) {
    rlstPrinters.clear();
    return false;
  }
  const PRINTER_INFO_2W* paConnections = reinterpret_cast<const PRINTER_INFO_2W*>(vecBuffer.data());
  for (DWORD i = 0; i < cPrinters; ++i) {
    CXString csName(paConnections[i].pPrinterName);
    AddEnumeratedPrinter(rlstPrinters, csName);
    CXString csAlias = OrdanUtilities::ConvertPrinterNameToRegistryKey(
        CXString::FormatString(u"%s\\%s", paConnections[i].pServerName, paConnections[i].pShareName), nullptr);
    AddEnumeratedPrinter(rlstPrinters, csAlias);
  }
  return true;
}

bool ProductData::DeleteOrphanedPerPrinterRegKeysExceptSharedLowIntegrityKey(CleanupTarget eTarget) {
  try {
    // Taken as the caller: the connections are the caller's.
    InstalledPrinterKeyList lstPrinters;
    const bool fEnumerated = EnumeratePerPrinterRegKeysForInstalledPrinters(lstPrinters);
    RevertToPrinterSelfWrapper oSelf;
    std::unique_ptr<RegistryKey> pRoot = OpenTargetRoot(eTarget, oSelf);
    if (!pRoot) return false;
    if (!fEnumerated) {
      X_ASSERT(false, u"Cannot delete orphaned reg entries because enumeration of print drivers failed!");
      return false;
    }
    std::unique_ptr<RegistryKey> pDriverKey = OpenKey(*pRoot, CXString(kszDriverKey), kdwRead);
    if (!pDriverKey) {
      X_DEBUG_MSG(DebugMessageCategories::utils,
                  u"ProductData::DeleteOrphanedPerPrinterRegKeysExceptSharedLowIntegrityKey(): No per-printer reg "
                  u"entries found in %s. Nothing to do.",
                  LabelOf(eTarget));
      return true;
    }
    std::vector<CXString> vecNames;
    pDriverKey->EnumKeyNames(vecNames);
    for (const CXString& krcsName : vecNames) {
      try {
        if (krcsName.Left(6).CompareNoCase(u"//CSR|") == 0 || lstPrinters.Contains(krcsName)) continue;
        bool fOurs = false;
        for (const CXString& krcsMarker : {CXString(u"PrinterPorts"), OrdanUtilities::GetZevOzePreferencesKey(),
                                           CXString(User::GetDevmodeMergeCacheEntriesRegKeyName())}) {
          if (!fOurs) fOurs = OpenKey(*pDriverKey, krcsName + u"\\" + krcsMarker, kdwRead) != nullptr;
        }
        if (!fOurs) continue;
        X_DEBUG_MSG(DebugMessageCategories::utils,
                    u"ProductData::DeleteOrphanedPerPrinterRegKeysExceptSharedLowIntegrityKey(): Deleting Marrow "
                    u"printer reg key: %s from %s",
                    krcsName, LabelOf(eTarget));
        std::unique_ptr<RegistryKey> pWritable = OpenKey(*pRoot, CXString(kszDriverKey), kdwWrite);
        if (pWritable) pWritable->DeleteKeyAndSubkeys(krcsName);
      } catch (const ExceptionRegistryRequest& e) {
        X_ASSERT(false, u"%s", OrdanException::GetExceptionDescription(e));
      }
    }
    return true;
  } catch (const std::exception& e) {
    ReportUnexpected(&e, __LINE__, u"ProductData::DeleteOrphanedPerPrinterRegKeysExceptSharedLowIntegrityKey");
  } catch (...) {
    ReportUnexpected(nullptr, __LINE__, u"ProductData::DeleteOrphanedPerPrinterRegKeysExceptSharedLowIntegrityKey");
  }
  return false;
}

bool ProductData::DeleteOrphanedPerPrinterPtPcCacheFilesFromTempFolder(CleanupTarget eTarget) {
  if (eTarget == CLEANUP_HKLM_TS_INSTALL) return false;
  try {
    InstalledPrinterKeyList lstPrinters;
    const bool fEnumerated = EnumeratePerPrinterRegKeysForInstalledPrinters(lstPrinters);
    // The caller's own temporary folder: a folder named in the registry
    // ("TPath") could point the spooler's deletions anywhere.
    const CXString csTemp = OperatingSystem::GetTempPathW();
    RevertToPrinterSelfWrapper oSelf;
    std::unique_ptr<RegistryKey> pRoot = OpenTargetRoot(eTarget, oSelf);
    if (!pRoot) return false;
    if (!fEnumerated) {
      X_ASSERT(false, u"Cannot delete orphaned temp folders because enumeration of print drivers failed!");
      return false;
    }
    std::vector<CXString> vecExpected;
    for (const auto& kroEntry : lstPrinters) vecExpected.push_back(CacheFolderName(kroEntry.first));
    if (!OpenKey(*pRoot, CXString(kszDriverKey), kdwRead)) {
      X_DEBUG_MSG(DebugMessageCategories::utils,
                  u"ProductData::DeleteOrphanedPerPrinterTempfolders(): No per-printer reg entries found in %s. "
                  u"Nothing to do.",
                  LabelOf(eTarget));
      return true;
    }
    // The cache folder of no printer: the root of every printer's cache.
    CXString csRoot = csTemp;
    OperatingSystem::MakeSurePathEndsWithBackslash(csRoot);
    csRoot += User::GetPtPcCacheRegKeyName();
    if (IsLink(csRoot)) {
      X_ASSERT(false, u"The print ticket cache folder %s is a link; nothing below it is deleted.", csRoot);
      return true;
    }
    XMutex oMutex{CXString(kszPtPcCacheMutex)};
    if (!oMutex.WaitWithRetry(100, 100)) return true;
    WIN32_FIND_DATAW oFind;
    const HANDLE hFind = FindFirstFileW(csRoot + u"\\*.*", &oFind);
    if (hFind == INVALID_HANDLE_VALUE) return true;
    do {
      const CXString csName(oFind.cFileName);
      if ((oFind.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || csName.Left(1).Compare(u".") == 0) continue;
      bool fInstalled = false;
      for (const CXString& krcsExpected : vecExpected) fInstalled = fInstalled || krcsExpected.CompareNoCase(csName) == 0;
      if (fInstalled) continue;
      X_DEBUG_MSG(DebugMessageCategories::utils,
                  u"ProductData::DeleteOrphanedPerPrinterRegKeysExceptSharedLowIntegrityKey(): Deleting cach temp "
                  u"folder: %s",
                  csName);
      const CXString csPath = csRoot + u"\\" + csName;
      const LONG fRet = OperatingSystem::DeleteDirectoryRecursively(csPath, true);
      X_ASSERT(fRet,
               u"ProductData::DeleteOrphanedPerPrinterPtPcCacheFilesFromTempFolder(): Failed to delete %s: "
               u"%s.\n\nNew assertion added 27-APR-10.",
               csPath, OrdanUtilities::FormatLastErrorDisplayString(GetLastError(), true));
    } while (FindNextFileW(hFind, &oFind));
    FindClose(hFind);
    return true;
  } catch (const std::exception& e) {
    ReportUnexpected(&e, __LINE__, u"ProductData::DeleteOrphanedPerPrinterPtPcCacheFilesFromTempFolder");
  } catch (...) {
    ReportUnexpected(nullptr, __LINE__, u"ProductData::DeleteOrphanedPerPrinterPtPcCacheFilesFromTempFolder");
  }
  return false;
}

bool ProductData::DeleteOldPrivateConfigurationData(InstalledPrinterKeyList& /*rlstPrinters*/, bool fCurrentArea) {
  const CXString csArea = User::GetBaseLowIntegrityFolderPathToCleanUpCreatedAtInstall(fCurrentArea, false);
  std::vector<CXString> vecFolders;
  XFolder::EnumChildFolders(csArea, vecFolders, true);
  for (const CXString& krcsFolder : vecFolders) {
    if (IsLink(krcsFolder)) continue;
    std::vector<CXString> vecChildren;
    XFolder::EnumChildFolders(krcsFolder, vecChildren, true);
    bool fOnlyPrivate = true;
    for (const CXString& krcsChild : vecChildren) {
      fOnlyPrivate = fOnlyPrivate && krcsChild.FindNoCase(m_kcsPrivateConfigurationName) >= 0;
    }
    if (fOnlyPrivate) OperatingSystem::DeleteDirectoryRecursively(krcsFolder, true);
  }
  if (fCurrentArea) return true;
  vecFolders.clear();
  XFolder::EnumChildFolders(csArea, vecFolders, true);
  if (vecFolders.empty()) RemoveDirectoryW(csArea);

  RegistryKey oMachine(HKeyRegistry::Hkey_Local_Machine);
  std::unique_ptr<RegistryKey> pLow = OpenKey(oMachine, CXString(kszDriverKey) + u"\\Low", kdwRead);
  if (!pLow) {
    X_DEBUG_MSG(DebugMessageCategories::utils,
                u"ProductData::DeleteOldPrivateConfigurationData(): No Low reg keys found. Nothing to do.");
    return true;
  }
  if (pLow->AnySubKeysExist()) return true;
  pLow.reset();
  RevertToPrinterSelfWrapper oSelf;
  if (DriverLoadedContext().IsSpoolerContext()) oSelf.RemoveImpersonationToken();
  std::unique_ptr<RegistryKey> pDriverKey = OpenKey(oMachine, CXString(kszDriverKey), kdwWrite);
  if (pDriverKey) pDriverKey->DeleteKey(CXString(u"Low"));
  DeletePrinterPrivateConfigurationRegKeys();
  return true;
}

bool ProductData::DeletePrinterPrivateConfigurationRegKeys() {
  try {
    RegistryKey oUsers(HKeyRegistry::Hkey_Users);
    std::vector<CXString> vecUsers;
    std::unique_ptr<RegistryKey> pUsers = OpenKey(oUsers, CXString(), kdwRead);
    if (pUsers) pUsers->EnumKeyNames(vecUsers);
    for (const CXString& krcsUser : vecUsers) {
      const CXString csDriverKey = krcsUser + u"\\" + kszDriverKey;
      std::unique_ptr<RegistryKey> pDriverKey = OpenKey(oUsers, csDriverKey, kdwReadWrite);
      if (!pDriverKey) continue;
      std::vector<CXString> vecNames;
      pDriverKey->EnumKeyNames(vecNames);
      for (const CXString& krcsName : vecNames) {
        if (krcsName.CompareNoCase(m_kcsPrivateConfigurationName) != 0 &&
            krcsName.CompareNoCase(m_kcsXmlConfigurationName) != 0) {
          continue;
        }
        std::unique_ptr<RegistryKey> pConfiguration = OpenKey(*pDriverKey, krcsName, kdwReadWrite);
        if (!pConfiguration || pConfiguration->AnySubKeysExist()) continue;
        pConfiguration.reset();
        std::unique_ptr<RegistryKey> pWritable = OpenKey(oUsers, csDriverKey, kdwWrite);
        if (pWritable) pWritable->DeleteKey(krcsName);
      }
    }
  } catch (const ExceptionRegistryRequest& e) {
    X_ASSERT(false, u"%s", OrdanException::GetExceptionDescription(e));
    return false;
  } catch (const std::exception& e) {
    ReportUnexpected(&e, __LINE__, u"ProductData::DeletePrinterPrivateConfigurationRegKeys");
  }
  return true;
}
