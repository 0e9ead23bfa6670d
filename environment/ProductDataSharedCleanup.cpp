// The shared low-integrity key, the low-rights storage key and the
// low-integrity folder areas: machine-wide places where low-rights driver
// code keeps per-user, per-printer data.
//
// Their user and printer names are written by user code, so a name that is
// "." or ".." or holds a separator is never used in a path, links are never
// entered, and every folder deleted lies below its area. The caller's list
// of installed printers is only read.
#include <exception>
#include <memory>
#include <vector>

#include "DriverLoadedContext.h"
#include "ExceptionClasses.h"
#include "InstalledPrinterKeyList.h"
#include "LowRightsStorage.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanPortMonitor.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "Printer.h"
#include "ProductData.h"
#include "ProductDataCleanupSupport.h"
#include "RegistryKey.h"
#include "RevertToPrinterSelfWrapper.h"
#include "Spooler.h"
#include "User.h"
#include "XFolder.h"

using namespace productdatacleanup;

namespace {

const WCHAR kszSharedLowKey[] = u"Software\\Ordan\\PrinterDriver\\V5.0\\Low";
const WCHAR kszLowRightsStorage[] = u"LowRightsStorage";
const WCHAR kszPrivateConfiguration[] = u"PrivateConfiguration";

bool IsPrinterDeletionEvent(int iEvent) { return iEvent == 2 || iEvent == 4 || iEvent == 6 || iEvent == 10; }

// A name from a user-writable place that may be one component of a path.
bool IsSafeName(const CXString& krcsName) {
  return !krcsName.IsEmpty() && krcsName.Compare(u".") != 0 && krcsName.Compare(u"..") != 0 &&
         krcsName.Find(u'\\') < 0 && krcsName.Find(u'/') < 0 && krcsName.Find(u':') < 0;
}

std::vector<CXString> SubkeysOf(RegistryKey& roParent, const CXString& krcsPath) {
  std::vector<CXString> vecNames;
  std::unique_ptr<RegistryKey> pKey = OpenKey(roParent, krcsPath, kdwRead);
  if (pKey) pKey->EnumKeyNames(vecNames);
  return vecNames;
}

// The plain subfolders of a folder; links are left out.
std::vector<CXString> PlainSubfolders(const CXString& krcsFolder) {
  std::vector<CXString> vecAll;
  std::vector<CXString> vecPlain;
  XFolder::EnumChildFolders(krcsFolder, vecAll, true);
  for (const CXString& krcsPath : vecAll) {
    if (!IsLink(krcsPath)) vecPlain.push_back(krcsPath);
  }
  return vecPlain;
}

CXString LastComponent(const CXString& krcsPath) { return krcsPath.Mid(krcsPath.ReverseFind(u'\\') + 1); }

CXString ParentWithSlash(const CXString& krcsPath) { return krcsPath.Left(krcsPath.ReverseFind(u'\\') + 1); }

bool LiesBelow(const CXString& krcsPath, const CXString& krcsArea) {
  CXString csArea = krcsArea;
  OperatingSystem::MakeSurePathEndsWithBackslash(csArea);
  return krcsPath.GetLength() > csArea.GetLength() && krcsPath.FindNoCase(csArea) == 0;
}

// Deletes <area>\<user>\<key> when both names are single components and
// nothing on the way is a link.
void DeletePrinterFolder(const CXString& krcsArea, const CXString& krcsUser, const CXString& krcsKeyName) {
  if (!IsSafeName(krcsUser) || !IsSafeName(krcsKeyName)) return;
  const CXString csUserFolder = krcsArea + u"\\" + krcsUser;
  const CXString csFolder = csUserFolder + u"\\" + krcsKeyName;
  if (IsLink(krcsArea) || IsLink(csUserFolder) || IsLink(csFolder)) return;
  if (GetFileAttributesW(csFolder) == INVALID_FILE_ATTRIBUTES) return;
  OperatingSystem::DeleteDirectoryRecursively(csFolder, true);
}

// Whether the machine-wide key of the printer exists; a connection's key
// name is looked for from its last backtick on.
bool MachinePrinterKeyExists(const CXString& krcsName) {
  RevertToPrinterSelfWrapper oSelf;
  oSelf.RemoveImpersonationTokenOnlyIfInSpooler();
  CXString csName = krcsName;
  const int iBacktick = csName.ReverseFind(u'`');
  if (iBacktick >= 0) csName = csName.Mid(iBacktick);
  RegistryKey oDriverKey(HKeyRegistry::Hkey_Local_Machine_Printer_Driver_V5);
  return OpenKey(oDriverKey, csName, kdwRead) != nullptr;
}

// Walks the user folders of the areas: each printer folder the rule does
// not keep is deleted (only below an area), and a user folder left with
// nothing is removed. The rule gets the folder's name and whether its
// parent lies under the current area.
template <class KeepRule>
void CleanUserFolders(const std::vector<CXString>& krvecAreas, const CXString& krcsCurrent, const CXString& krcsOld,
                      KeepRule fnKeep) {
  std::vector<CXString> vecUserFolders;
  for (const CXString& krcsArea : krvecAreas) {
    if (IsLink(krcsArea)) continue;
    for (const CXString& krcsFolder : PlainSubfolders(krcsArea)) vecUserFolders.push_back(krcsFolder);
  }
  for (const CXString& krcsUserFolder : vecUserFolders) {
    bool fAnyStayed = false;
    for (const CXString& krcsPath : PlainSubfolders(krcsUserFolder)) {
      const CXString csName = LastComponent(krcsPath);
      const bool fUnderCurrent = ParentWithSlash(krcsPath).FindNoCase(krcsCurrent) == 0;
      if (fnKeep(csName, fUnderCurrent) || !(LiesBelow(krcsPath, krcsCurrent) || LiesBelow(krcsPath, krcsOld))) {
        fAnyStayed = true;
        continue;
      }
      X_DEBUG_MSG(DebugMessageCategories::utils,
                  u"ProductData::DeleteOrphanedPerPrinterCacheFilesInSharedLowIntegrityKey): Deleting Marrow printer "
                  u"folder: %s",
                  krcsPath);
      OperatingSystem::DeleteDirectoryRecursively(krcsPath, true);
    }
    if (!fAnyStayed) RemoveDirectoryW(krcsUserFolder);
  }
}

bool IsPrivateConfiguration(const CXString& krcsName) { return krcsName.CompareNoCase(kszPrivateConfiguration) == 0; }

// Deletes the key below Low\<user> for every user and then runs the folder
// step for that user; true when any key went.
template <class FolderStep>
bool DeleteKeyForEveryUser(const CXString& krcsKeyName, FolderStep fnFolders) {
  bool fResult = false;
  RegistryKey oMachine(HKeyRegistry::Hkey_Local_Machine);
  for (const CXString& krcsUser : SubkeysOf(oMachine, CXString(kszSharedLowKey))) {
    if (!IsSafeName(krcsUser)) continue;
    std::unique_ptr<RegistryKey> pUser = OpenKey(oMachine, CXString(kszSharedLowKey) + u"\\" + krcsUser, kdwReadWrite);
    if (pUser && pUser->DeleteKeyAndSubkeys(krcsKeyName) == 0) fResult = true;
    fnFolders(krcsUser);
  }
  return fResult;
}

void ReportOnePrinterException(const CXString& krcsKeyName, const OrdanException& kroException) {
  X_DEBUG_MSG(DebugMessageCategories::utils,
              u"+++OrdanException thrown during call to "
              u"ProductData::GarbageCollectSharedLowIntegrityKeyRegKeysAndFilesForOnePrinter(%s):%s",
              krcsKeyName, OrdanException::GetExceptionDescription(kroException));
}

}  // namespace

bool ProductData::DeleteOrphanedPerPrinterRegKeysInSharedLowIntegrityKey(InstalledPrinterKeyList& rlstPrinters,
                                                                         bool fDropLowRightsPrinters) {
  try {
    RegistryKey oMachine(HKeyRegistry::Hkey_Local_Machine);
    if (!OpenKey(oMachine, CXString(kszSharedLowKey), kdwRead)) {
      X_DEBUG_MSG(DebugMessageCategories::utils,
                  u"ProductData::DeleteOrphanedPerPrinterRegKeysInSharedLowIntegrityKey(): No per-user reg subkeys "
                  u"found. Nothing to do.");
      return true;
    }
    for (const CXString& krcsUser : SubkeysOf(oMachine, CXString(kszSharedLowKey))) {
      if (!IsSafeName(krcsUser)) continue;
      const CXString csUserKey = CXString(kszSharedLowKey) + u"\\" + krcsUser;
      bool fAnyStayed = false;
      for (const CXString& krcsKey : SubkeysOf(oMachine, csUserKey)) {
        try {
          const auto* pEntry = rlstPrinters.Find(krcsKey);
          const bool fStays = pEntry != nullptr && (!fDropLowRightsPrinters || !pEntry->second);
          if (fStays || !IsSafeName(krcsKey)) {
            fAnyStayed = true;
            continue;
          }
          X_DEBUG_MSG(DebugMessageCategories::utils,
                      u"ProductData::DeleteOrphanedPerPrinterRegKeysInSharedLowIntegrityKey(): Deleting Marrow printer "
                      u"reg key: %s for %s",
                      krcsKey, krcsUser);
          std::unique_ptr<RegistryKey> pWritable = OpenKey(oMachine, csUserKey, kdwWrite);
          if (pWritable) pWritable->DeleteKeyAndSubkeys(krcsKey);
        } catch (const ExceptionRegistryRequest& e) {
          X_ASSERT(false, u"%s", OrdanException::GetExceptionDescription(e));
        }
      }
      // A user key still holding printers fails to go, harmlessly.
      if (!fAnyStayed) {
        std::unique_ptr<RegistryKey> pShared = OpenKey(oMachine, CXString(kszSharedLowKey), kdwWrite);
        if (pShared) pShared->DeleteKey(krcsUser);
      }
    }
    return true;
  } catch (const std::exception& e) {
    ReportUnexpected(&e, __LINE__, u"ProductData::DeleteOrphanedPerPrinterRegKeysInSharedLowIntegrityKey");
  } catch (...) {
    ReportUnexpected(nullptr, __LINE__, u"ProductData::DeleteOrphanedPerPrinterRegKeysInSharedLowIntegrityKey");
  }
  return false;
}

bool ProductData::DeleteOrphanedPerPrinterCacheFilesInSharedLowIntegrityKey(const CXString& krcsKeyName,
                                                                            int iPrinterEvent,
                                                                            InstalledPrinterKeyList& rlstPrinters) {
  try {
    const CXString csCurrent = User::GetBaseLowIntegrityFolderPathCreatedAtInstall(false);
    const CXString csOld = User::GetBaseLowIntegrityFolderPathCreatedAtInstallOld(false);
    CleanUserFolders({csCurrent, csOld}, csCurrent, csOld, [&](const CXString& krcsName, bool fUnderCurrent) {
      const auto* pEntry = rlstPrinters.Find(krcsName);
      if (pEntry != nullptr && pEntry->second && fUnderCurrent && MachinePrinterKeyExists(krcsName)) return true;
      return fUnderCurrent && IsPrivateConfiguration(krcsName);
    });
    if (IsPrinterDeletionEvent(iPrinterEvent)) {
      int iLowRights = 0;
      for (const auto& kroEntry : rlstPrinters) {
        if (kroEntry.second && (krcsKeyName.IsEmpty() || kroEntry.first.CompareNoCase(krcsKeyName) != 0)) ++iLowRights;
      }
      if (iLowRights == 0 && !IsLink(csCurrent)) OperatingSystem::DeleteDirectoryRecursively(csCurrent, true);
      if (PlainSubfolders(csOld).empty()) RemoveDirectoryW(csOld);
    }
    return true;
  } catch (const std::exception& e) {
    ReportUnexpected(&e, __LINE__, u"ProductData::DeleteOrphanedPerPrinterCacheFilesInSharedLowIntegrityKey");
  } catch (...) {
    ReportUnexpected(nullptr, __LINE__, u"ProductData::DeleteOrphanedPerPrinterCacheFilesInSharedLowIntegrityKey");
  }
  return false;
}

bool ProductData::DeleteOrphanedPerPrinterCacheFilesInSharedLowIntegrityKeyInUpgrade(
    CXString csPrinterName, const CXString& krcsKeyName, InstalledPrinterKeyList& rlstPrinters, bool fLowRights) {
  try {
    const bool fRemote = Printer().IsRemotePrinterConnection(csPrinterName.GetLpcwstr());
    const CXString csCurrent = User::GetBaseLowIntegrityFolderPathCreatedAtInstall(false);
    const CXString csOld = User::GetBaseLowIntegrityFolderPathCreatedAtInstallOld(false);
    std::vector<CXString> vecAreas;
    if (fLowRights) vecAreas.push_back(csCurrent);
    vecAreas.push_back(csOld);
    CleanUserFolders(vecAreas, csCurrent, csOld, [&](const CXString& krcsName, bool fUnderCurrent) {
      const auto* pEntry = rlstPrinters.Find(krcsName);
      bool fCandidate = pEntry != nullptr;
      if (fLowRights) {
        fCandidate = fCandidate && krcsName.CompareNoCase(krcsKeyName) != 0 && pEntry->second && fUnderCurrent;
      }
      if (fCandidate && (fRemote || MachinePrinterKeyExists(krcsName))) return true;
      return fLowRights && fUnderCurrent && IsPrivateConfiguration(krcsName);
    });
    return true;
  } catch (const std::exception& e) {
    ReportUnexpected(&e, __LINE__,
                     u"ProductData::DeleteOrphanedPerPrinterCacheFilesInSharedLowIntegrityKeyInUpgrade");
  } catch (...) {
    ReportUnexpected(nullptr, __LINE__,
                     u"ProductData::DeleteOrphanedPerPrinterCacheFilesInSharedLowIntegrityKeyInUpgrade");
  }
  return false;
}

bool ProductData::GarbageCollectSharedLowIntegrityKeyRegKeysAndFilesForOnePrinter(const CXString& krcsKeyName) {
  if (krcsKeyName.IsEmpty() || !IsSafeName(krcsKeyName)) return false;
  bool fResult = false;
  try {
    RevertToPrinterSelfWrapper oSelf;
    oSelf.RemoveImpersonationTokenOnlyIfInSpooler();
    const CXString csCurrent = User::GetBaseLowIntegrityFolderPathCreatedAtInstall(false);
    fResult = DeleteKeyForEveryUser(
        krcsKeyName, [&](const CXString& krcsUser) { DeletePrinterFolder(csCurrent, krcsUser, krcsKeyName); });
  } catch (const OrdanException& e) {
    ReportOnePrinterException(krcsKeyName, e);
  }
  return fResult;
}

bool ProductData::GarbageCollectSharedLowIntegrityKeyRegKeysAndFilesForOnePrinterUpgrade(
    const CXString& krcsPrinterName, const CXString& krcsKeyName) {
  if (krcsKeyName.IsEmpty() || !IsSafeName(krcsKeyName)) return false;
  bool fResult = false;
  try {
    const bool fLowRights = LowRightsStorage::IsLowRightsDriver(krcsPrinterName, true);
    const bool fRemote = Printer().IsRemotePrinterConnection(krcsPrinterName.GetLpcwstr());
    RevertToPrinterSelfWrapper oSelf;
    oSelf.RemoveImpersonationTokenOnlyIfInSpooler();
    const CXString csOld = User::GetBaseLowIntegrityFolderPathCreatedAtInstallOld(false);
    const CXString csArea = fLowRights ? User::GetBaseLowIntegrityFolderPathCreatedAtInstall(false) : csOld;
    fResult = DeleteKeyForEveryUser(krcsKeyName, [&](const CXString& krcsUser) {
      const CXString csFolder = csArea + u"\\" + krcsUser + u"\\" + krcsKeyName;
      if (fRemote && GetFileAttributesW(csFolder) == INVALID_FILE_ATTRIBUTES) {
        DeletePrinterFolder(csOld, krcsUser, krcsKeyName);
      }
      DeletePrinterFolder(csArea, krcsUser, krcsKeyName);
    });
  } catch (const OrdanException& e) {
    ReportOnePrinterException(krcsKeyName, e);
  }
  return fResult;
}

bool ProductData::GarbageCollectSharedLowRightsStorageRegForOnePrinter(const CXString& krcsKeyName) {
  if (krcsKeyName.IsEmpty() || !IsSafeName(krcsKeyName)) return false;
  bool fResult = false;
  try {
    RevertToPrinterSelfWrapper oSelf;
    oSelf.RemoveImpersonationTokenOnlyIfInSpooler();
    RegistryKey oStorage(HKeyRegistry::Hkey_Local_Machine_Low_Rights_Storage);
    for (const CXString& krcsUser : SubkeysOf(oStorage, CXString())) {
      if (!IsSafeName(krcsUser)) continue;
      std::unique_ptr<RegistryKey> pUser = OpenKey(oStorage, krcsUser, kdwReadWrite);
      if (pUser && pUser->DeleteKeyAndSubkeys(krcsKeyName) == 0) fResult = true;
    }
  } catch (const OrdanException& e) {
    X_DEBUG_MSG(DebugMessageCategories::utils,
                u"+++OrdanException thrown during call to "
                u"ProductData::GarbageCollectSharedLowRightsStorageRegForOnePrinter(%s):%s",
                krcsKeyName, OrdanException::GetExceptionDescription(e));
  }
  return fResult;
}

bool ProductData::GarbageCollectSharedLowRightsStorageRegAndDeletePortMonitor(int iDriverEvent,
                                                                              OrdanPortMonitor& roPortMonitor) {
  if (iDriverEvent != 1 && iDriverEvent != 2) return false;
  // Without the whole list a driver that still needs the port monitor
  // could lose it.
  std::vector<BYTE> vecDrivers;
  DWORD cDrivers = 0;
  if (!EnumeratePrintDrivers(6, u"all", vecDrivers, cDrivers)) return false;
  const DRIVER_INFO_6W* paInfo = reinterpret_cast<const DRIVER_INFO_6W*>(vecDrivers.data());
  for (DWORD i = 0; i < cDrivers; ++i) {
    if (paInfo[i].pszMfgName == nullptr || CXString(paInfo[i].pszMfgName).CompareNoCase(u"Ordan") != 0) continue;
    for (LPCWSTR p = paInfo[i].pDependentFiles; p != nullptr && *p != 0; p += CXString(p).GetLength() + 1) {
      CXString csFile(p);
      csFile.MakeLower();
      if (csFile.Find(u"portkeep") >= 0) return false;
    }
  }
  bool fResult = false;
  try {
    RevertToPrinterSelfWrapper oSelf;
    oSelf.RemoveImpersonationTokenOnlyIfInSpooler();
    RegistryKey oDriverKey(HKeyRegistry::Hkey_Local_Machine_Printer_Driver_V5, false, true);
    std::unique_ptr<RegistryKey> pKey = OpenKey(oDriverKey, CXString(), kdwReadWrite);
    if (pKey) fResult = pKey->DeleteKeyAndSubkeys(CXString(kszLowRightsStorage)) == 0;
    if (roPortMonitor.IsOrdanPortMonitorInstalled(false)) roPortMonitor.DeleteOurMonitor(false);
  } catch (const OrdanException& e) {
    X_DEBUG_MSG(DebugMessageCategories::utils,
                u"+++OrdanException thrown during call to "
                u"ProductData::GarbageCollectSharedLowRightsStorageRegAndDeletePortMonitor():%s",
                OrdanException::GetExceptionDescription(e));
  }
  return fResult;
}
