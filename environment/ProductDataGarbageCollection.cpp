// The entry points of the clean-ups on printer and driver events: each part
// of a collection is guarded against running twice at once in the process.
#include <memory>

#include "InstalledPrinterKeyList.h"
#include "LowRightsStorage.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "Printer.h"
#include "ProductData.h"
#include "RegistryKey.h"
#include "RevertToPrinterSelfWrapper.h"
#include "User.h"

std::atomic<bool> ProductData::m_bOrphanCollectionPart1Active{false};
std::atomic<bool> ProductData::m_bOrphanCollectionPart2Active{false};
std::atomic<bool> ProductData::m_bUpgradeCollectionPart1Active{false};
std::atomic<bool> ProductData::m_bUpgradeCollectionPart2Active{false};

namespace {

const WCHAR kszEnumerationFailed[] = u"Cannot delete orphaned reg entries because enumeration of print drivers failed!";

// Holds a part's flag for the part's duration; Owned is false when another
// run of the part holds it.
class PartFlag {
 public:
  explicit PartFlag(std::atomic<bool>& rfFlag) : m_rfFlag(rfFlag), m_fOwned(!rfFlag.exchange(true)) {}
  ~PartFlag() {
    if (m_fOwned) m_rfFlag = false;
  }
  PartFlag(const PartFlag&) = delete;
  PartFlag& operator=(const PartFlag&) = delete;
  bool Owned() const { return m_fOwned; }

 private:
  std::atomic<bool>& m_rfFlag;
  bool m_fOwned;
};

void ReportPartException(int iPart, const OrdanException& kroException) {
  X_DEBUG_MSG(DebugMessageCategories::utils,
              u"+++OrdanException thrown in part %d of ProductData::GarbageCollectOrphanedPerPrinterRegKeysAndTempFiles:%s",
              iPart, OrdanException::GetExceptionDescription(kroException));
}

}  // namespace

bool ProductData::GarbageCollectOrphanedPerPrinterRegKeysAndTempFiles(const CXString& krcsKeyName, int iPrinterEvent) {
  if (krcsKeyName.IsEmpty()) return true;
  // The folder and shared-key clean-ups of either part, on a list of its own.
  auto CleanSharedStorage = [&]() {
    InstalledPrinterKeyList lstPrinters;
    if (!EnumeratePerPrinterRegKeysForInstalledPrinters(lstPrinters)) {
      X_ASSERT(false, kszEnumerationFailed);
      return;
    }
    DeleteOrphanedPerPrinterCacheFilesInSharedLowIntegrityKey(krcsKeyName, iPrinterEvent, lstPrinters);
    DeleteOrphanedPerPrinterRegKeysInSharedLowIntegrityKey(lstPrinters, true);
  };
  {
    PartFlag oPart(m_bOrphanCollectionPart1Active);
    if (!oPart.Owned()) return true;
    try {
      if (iPrinterEvent == 3 || iPrinterEvent == 4 || iPrinterEvent == 6 || iPrinterEvent == kiUpgradePrinterCallback) {
        CleanSharedStorage();
        for (CleanupTarget eTarget : {CLEANUP_HKU_DEFAULT, CLEANUP_HKLM, CLEANUP_HKLM_TS_INSTALL}) {
          DeleteOrphanedPerPrinterRegKeysExceptSharedLowIntegrityKey(eTarget);
        }
        if (!RegistryKey::IsHkcuRegistryHiveHkuDotDefault()) {
          DeleteOrphanedPerPrinterRegKeysExceptSharedLowIntegrityKey(CLEANUP_HKCU);
        }
      }
    } catch (const OrdanException& e) {
      ReportPartException(1, e);
    }
  }
  PartFlag oPart(m_bOrphanCollectionPart2Active);
  if (!oPart.Owned()) return true;
  try {
    if (iPrinterEvent == 1 || iPrinterEvent == 2 || iPrinterEvent == 9 || iPrinterEvent == 10) {
      CleanSharedStorage();
      DeleteOrphanedPerPrinterRegKeysExceptSharedLowIntegrityKey(CLEANUP_HKCU);
      if (User::IsThreadRunningAsAdmin()) {
        DeleteOrphanedPerPrinterRegKeysExceptSharedLowIntegrityKey(CLEANUP_HKU_DEFAULT);
        DeleteOrphanedPerPrinterRegKeysExceptSharedLowIntegrityKey(CLEANUP_HKLM);
      }
    }
  } catch (const OrdanException& e) {
    ReportPartException(2, e);
  }
  return true;
}

bool ProductData::GarbageCollectOrphanedPerPrinterRegKeysAndTempFiles(const CXString& krcsPrinterName,
                                                                      const CXString& krcsKeyName) {
  if (krcsKeyName.IsEmpty()) return true;
  const bool fLowRights = LowRightsStorage::IsLowRightsDriver(krcsPrinterName, true);
  int iPart = 1;
  for (std::atomic<bool>* pFlag : {&m_bUpgradeCollectionPart1Active, &m_bUpgradeCollectionPart2Active}) {
    PartFlag oPart(*pFlag);
    if (!oPart.Owned()) return true;
    try {
      InstalledPrinterKeyList lstPrinters;
      if (!EnumeratePerPrinterRegKeysForInstalledPrinters(lstPrinters)) {
        X_ASSERT(false, kszEnumerationFailed);
      } else {
        DeleteOrphanedPerPrinterCacheFilesInSharedLowIntegrityKeyInUpgrade(krcsPrinterName, krcsKeyName, lstPrinters,
                                                                           fLowRights);
        DeleteOrphanedPerPrinterRegKeysInSharedLowIntegrityKey(lstPrinters, fLowRights);
        DeleteOldPrivateConfigurationData(lstPrinters, fLowRights);
      }
    } catch (const OrdanException& e) {
      ReportPartException(iPart, e);
    }
    ++iPart;
  }
  return true;
}

bool ProductData::CleanUPLowRightsData(const CXString& krcsPrinterName, const CXString& krcsKeyName) {
  GarbageCollectSharedLowIntegrityKeyRegKeysAndFilesForOnePrinterUpgrade(krcsPrinterName, krcsKeyName);
  // A key name is one component: it must not reach beside the printer keys.
  const bool fSingleName = !krcsKeyName.IsEmpty() && krcsKeyName.Find(u'\\') < 0 && krcsKeyName.Find(u'/') < 0 &&
                           krcsKeyName.Compare(u".") != 0 && krcsKeyName.Compare(u"..") != 0;
  if (fSingleName && !Printer().IsRemotePrinterConnection(krcsPrinterName.GetLpcwstr())) {
    RevertToPrinterSelfWrapper oSelf;
    oSelf.RemoveImpersonationTokenOnlyIfInSpooler();
    RegistryKey oDriverKey(HKeyRegistry::Hkey_Local_Machine_Printer_Driver_V5);
    LONG lStatus = 0;
    std::unique_ptr<RegistryKey> pKey = RegistryKey::CreateRegistryKey(oDriverKey, CXString(), 0x20006, lStatus, false);
    if (pKey) pKey->DeleteKeyAndSubkeys(krcsKeyName);
  }
  GarbageCollectOrphanedPerPrinterRegKeysAndTempFiles(krcsPrinterName, krcsKeyName);
  return true;
}

bool ProductData::GarbageCollectOrphanedPerPrinterRegKeysAndFilesForCitrix() {
  const bool fUser = DeleteOrphanedPerPrinterRegKeysExceptSharedLowIntegrityKey(CLEANUP_HKCU);
  InstalledPrinterKeyList lstPrinters;
  if (!EnumeratePerPrinterRegKeysForInstalledPrinters(lstPrinters)) {
    X_ASSERT(false, kszEnumerationFailed);
    return fUser;
  }
  const bool fFolders = DeleteOrphanedPerPrinterCacheFilesInSharedLowIntegrityKey(CXString(), 6, lstPrinters);
  const bool fShared = DeleteOrphanedPerPrinterRegKeysInSharedLowIntegrityKey(lstPrinters, true);
  return fUser && fFolders && fShared;
}
