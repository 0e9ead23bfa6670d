#include "LowRightsStorage.h"

#include "DataEncrypter.h"
#include "DebugMessageCategories.h"
#include "DriverLoadedContext.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanPortMonitor.h"
#include "OrdanUtilities.h"
#include "Printer.h"
#include "RegistryKey.h"
#include "ResourceAccessControl.h"
#include "RevertToPrinterSelfWrapper.h"
#include "Spooler.h"
#include "UtilitiesStaticOrder.h"
#include "XMutex.h"

ORDAN_STATIC_ORDER(ORDAN_ORDER_LOW_RIGHTS_STATUS_VARIABLES)
GlobalStatusVariable<LowRightsStorage::_StatusCheckEnum> LowRightsStorage::m_eRegistryStatusCheck(
    LowRightsStorage::SCE_UNKNOWN);
ORDAN_STATIC_ORDER(ORDAN_ORDER_LOW_RIGHTS_STATUS_VARIABLES)
GlobalStatusVariable<LowRightsStorage::_StatusCheckEnum> LowRightsStorage::m_eDiskStatusCheck(
    LowRightsStorage::SCE_UNKNOWN);
ORDAN_STATIC_ORDER(ORDAN_ORDER_LOW_RIGHTS_STATUS_VARIABLES) GlobalStatusVariable<bool> LowRightsStorage::m_fPhase1Competed;

namespace {

constexpr DWORD kdwLockWait = 100;
constexpr DWORD kdwLockTries = 10000;

bool IsValidPrinterHandle(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }

bool IsEmpty(LPCWSTR psz) { return psz == nullptr || *psz == 0; }

CXString AsString(LPCWSTR psz) { return psz != nullptr ? CXString(psz) : CXString(); }

// The installation state the driver records in the printer data
// "xInstallCompleted": 1 not installed (or unknown), 2 phase 1 started,
// 4 phase 1 done, 8, 16 and 32 for the later phases.
WORD GetInstallationStateFromHandle(HANDLE hPrinter) {
  ByteBuffer buf;
  if (!Printer::Marrow_cannot_use_GetPrinterData_use_GetPrinterDataMandatoryWrapper_in_Printer_class_instead(
          hPrinter, CXString(u"xInstallCompleted"), buf))
    return 1;
  CXString csState = buf.getAsStringValue();
  csState.MakeLower();
  if (csState.IsEmpty() || csState.Find(u"no") != -1) return 1;
  if (csState.Find(u"phase1started") != -1) return 2;
  if (csState.Find(u"phase1done") != -1) return 4;
  if (csState.Find(u"phase2adone") != -1) return 8;
  if (csState.Find(u"phase2bdone") != -1) return 16;
  if (csState.Find(u"phase2cdone") != -1 || csState.Find(u"yes") != -1) return 32;
  return 1;
}

}  // namespace

// The catch frame of every guarded step.
#define LRS_CATCH_FRAME(method)                                                                              \
  catch (const OrdanException& e) {                                                                          \
    X_UNREACHABLE(u"OrdanException thrown during call to LowRightsStorage::%s: %s", method,                   \
                  e.GetExceptionMesage());                                                                   \
  }                                                                                                          \
  catch (...) {                                                                                              \
    X_UNREACHABLE(u"A non-Ordan Exception occurred during call to LowRightsStorage::%s", method);             \
  }

// The check of a blob's name: reported, and the call goes on with the
// key's unnamed value.
#define LRS_CHECK_DATA_NAME(name)                                                              \
  do {                                                                                         \
    if (!((name) != nullptr && *(name) != 0))                                                  \
      ORDAN_CHECK_FAIL_(Assert, "(pszDataName != 0 && *pszDataName != L'\\0')", true);       \
  } while (0)

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

LowRightsStorage::LowRightsStorage(HANDLE hPrinter, LPCWSTR pszPrinterName, LPCWSTR pszAreaName,
                                   LPCWSTR pszStorageKeyName, LPCWSTR pszExtension, _HKEYREGISTRY_ hKeyToUse)
    : m_eHive(HKeyRegistry::Hkey_Local_Machine_Low_Rights_Storage_User), m_fInSpoolerContext(false) {
  InitializeObject(hPrinter, true, pszPrinterName, pszAreaName, nullptr, pszStorageKeyName, pszExtension, hKeyToUse);
}

LowRightsStorage::LowRightsStorage(HANDLE hPrinter, bool fPrinterFolder, LPCWSTR pszPrinterName,
                                   LPCWSTR pszAreaName, LPCWSTR pszStorageKeyName, LPCWSTR pszExtension,
                                   _HKEYREGISTRY_ hKeyToUse)
    : m_eHive(HKeyRegistry::Hkey_Local_Machine_Low_Rights_Storage_User), m_fInSpoolerContext(false) {
  InitializeObject(hPrinter, fPrinterFolder, pszPrinterName, pszAreaName, nullptr, pszStorageKeyName, pszExtension,
                   hKeyToUse);
}

LowRightsStorage::LowRightsStorage(HANDLE hPrinter, LPCWSTR pszPrinterName, LPCWSTR pszAreaName,
                                   LPCWSTR pszDataName, LPCWSTR pszStorageKeyName, LPCWSTR pszExtension,
                                   _HKEYREGISTRY_ hKeyToUse)
    : m_eHive(HKeyRegistry::Hkey_Local_Machine_Low_Rights_Storage_User), m_fInSpoolerContext(false) {
  InitializeObject(hPrinter, true, pszPrinterName, pszAreaName, pszDataName, pszStorageKeyName, pszExtension,
                   hKeyToUse);
}

LowRightsStorage::LowRightsStorage(HANDLE hPrinter, LPCWSTR pszAreaName, LPCWSTR pszStorageKeyName,
                                   LPCWSTR pszExtension, _HKEYREGISTRY_ hKeyToUse)
    : m_eHive(HKeyRegistry::Hkey_Local_Machine_Low_Rights_Storage_User), m_fInSpoolerContext(false) {
  InitializeObject(hPrinter, false, nullptr, pszAreaName, nullptr, pszStorageKeyName, pszExtension, hKeyToUse);
}

LowRightsStorage::LowRightsStorage(LPCWSTR pszPrinterName, LPCWSTR pszAreaName, LPCWSTR pszStorageKeyName,
                                   LPCWSTR pszExtension, _HKEYREGISTRY_ hKeyToUse)
    : m_eHive(HKeyRegistry::Hkey_Local_Machine_Low_Rights_Storage_User), m_fInSpoolerContext(false) {
  InitializeObject(INVALID_HANDLE_VALUE, false, pszPrinterName, pszAreaName, nullptr, pszStorageKeyName,
                   pszExtension, hKeyToUse);
}

LowRightsStorage::LowRightsStorage(LowRightsStorage& roOther) : m_eHive(roOther.m_eHive), m_fInSpoolerContext(false) {
  TransferFrom(roOther);
}

LowRightsStorage& LowRightsStorage::operator=(LowRightsStorage& roOther) {
  if (this != &roOther) TransferFrom(roOther);
  return *this;
}

void LowRightsStorage::TransferFrom(LowRightsStorage& roOther) {
  m_csPrinterNameForRegAndFile = roOther.m_csPrinterNameForRegAndFile;
  m_csStorageFolder = roOther.m_csStorageFolder;
  m_eHive = roOther.m_eHive;
  m_csRegistryKeyPath = roOther.m_csRegistryKeyPath;
  m_csRegistryKeyName = roOther.m_csRegistryKeyName;
  m_fInSpoolerContext = roOther.m_fInSpoolerContext;
  m_pPortMonitor = std::move(roOther.m_pPortMonitor);
}

LowRightsStorage::~LowRightsStorage() {
  try {
    if (IsRegistryReadOnly()) {
      std::vector<CXString> vNames;
      bool fDelete = !EnumKeyNames(vNames);
      if (!fDelete) {
        fDelete = true;
        for (const CXString& krcsName : vNames) {
          if (GetCountOfSubKeys(krcsName.GetLpcwstr()) != 0) {
            fDelete = false;
            break;
          }
        }
      }
      if (fDelete) DeleteLowRightsStorage();
      if (IsRegistryReadOnly()) m_eDiskStatusCheck.Set(SCE_READ_ONLY);
    }
  }
  LRS_CATCH_FRAME(u"~LowRightsStorage")
}

void LowRightsStorage::InitializeObject(HANDLE hPrinter, bool fPrinterFolder, LPCWSTR pszPrinterName,
                                        LPCWSTR pszAreaName, LPCWSTR pszDataName, LPCWSTR pszStorageKeyName,
                                        LPCWSTR pszExtension, _HKEYREGISTRY_ hKeyToUse) {
  // The printer opened here by name is closed when this step ends.
  Printer oLocalPrinter;
  try {
    if (hKeyToUse > HKeyRegistry::Hkey_Last)
      X_ASSERT((HKeyRegistry::Hkey_First <= hKeyToUse && hKeyToUse <= HKeyRegistry::Hkey_Last),
               u"Invalid HKeyRegistry (%d)", static_cast<int>(hKeyToUse));

    CXString csPrinterName = AsString(pszPrinterName);
    HANDLE hHandle = IsValidPrinterHandle(hPrinter) ? hPrinter : INVALID_HANDLE_VALUE;
    if (csPrinterName.IsEmpty() && IsValidPrinterHandle(hHandle)) {
      Printer oWrapper;
      oWrapper.SetPrinterHandle(hHandle, false);
      csPrinterName = oWrapper.GetPrinterName();
    } else if (!csPrinterName.IsEmpty() && !IsValidPrinterHandle(hHandle)) {
      HANDLE hOpened = nullptr;
      if (OpenPrinterW(const_cast<LPWSTR>(csPrinterName.GetLpcwstr()), &hOpened, nullptr) &&
          IsValidPrinterHandle(hOpened)) {
        oLocalPrinter.SetPrinterHandle(hOpened, true);
        hHandle = hOpened;
      }
    }

    m_eHive = (hKeyToUse == HKeyRegistry::Hkey_Local_Machine || hKeyToUse == HKeyRegistry::Hkey_None)
                  ? HKeyRegistry::Hkey_Local_Machine_Low_Rights_Storage_User
                  : hKeyToUse;
    m_fInSpoolerContext = DriverLoadedContext().IsSpoolerContext();

    RevertToPrinterSelfWrapper oScope;
    if (m_fInSpoolerContext && OrdanPortMonitor::GetRegHkeyFromContext(m_eHive, m_fInSpoolerContext) == HKEY_LOCAL_MACHINE)
      oScope.RemoveImpersonationToken();

    m_csPrinterNameForRegAndFile = OrdanUtilities::ConvertPrinterNameToFilenameCompatible(
        csPrinterName, IsValidPrinterHandle(hHandle) ? hHandle : nullptr);

    // The folder of the file form (never used for data in this build).
    CXString csFolder;
    if (fPrinterFolder) csFolder = MakeStoragePath(csFolder.GetLpcwstr(), m_csPrinterNameForRegAndFile.GetLpcwstr());
    csFolder = MakeStoragePath(csFolder.GetLpcwstr(), pszAreaName);
    m_csStorageFolder = MakeStoragePath(csFolder.GetLpcwstr(), pszStorageKeyName);

    if (!m_fInSpoolerContext && m_eHive < HKeyRegistry::Hkey_Classes_Root) {
      if (IsPhase1Complete(hHandle)) {
        m_pPortMonitor = std::make_unique<OrdanPortMonitor>(false);
        if (!m_pPortMonitor->IsOrdanPortMonitorFunctional(true)) m_pPortMonitor.reset();
      }
    } else {
      IsPhase1Complete(hHandle);
    }

    // Every route (also the direct one of an application before the first
    // installation phase) keeps its data below the storage's own key, never
    // in the user's shared area itself.
    {
      CXString csPath = fPrinterFolder ? csPrinterName : CXString();
      csPath = MakeStoragePath(csPath.GetLpcwstr(), pszAreaName);
      m_csRegistryKeyPath = MakeStoragePath(csPath.GetLpcwstr(), pszStorageKeyName);
      m_csRegistryKeyName = !IsEmpty(pszStorageKeyName)
                                ? CXString(pszStorageKeyName)
                                : OrdanUtilities::ConvertPrinterNameToRegistryKey(
                                      csPrinterName, IsValidPrinterHandle(hHandle) ? hHandle : nullptr);
    }

    if (m_eDiskStatusCheck.Get() == SCE_UNKNOWN && IsRegistryReadOnly()) m_eDiskStatusCheck.Set(SCE_READ_ONLY);
  }
  LRS_CATCH_FRAME(u"InitializeObject")
  (void)pszDataName;
  (void)pszExtension;
}

// ---------------------------------------------------------------------------
// Locations and status
// ---------------------------------------------------------------------------

CXString LowRightsStorage::GetStoragePath(LPCWSTR pszName) const {
  CXString csPath = m_csStorageFolder;
  if (!IsEmpty(pszName)) {
    csPath += u'\\';
    csPath += pszName;
  }
  return csPath;
}

CXString LowRightsStorage::MakeStoragePath(LPCWSTR pszBase, LPCWSTR pszPart) {
  return OrdanUtilities::MakeStoragePath(pszBase, pszPart);
}

CXString LowRightsStorage::MakeStoragePathForRegistry(const CXString& krcsBase, LPCWSTR pszKeyName) const {
  if (!IsEmpty(pszKeyName) && m_csRegistryKeyName.CompareNoCase(pszKeyName) != 0)
    return MakeStoragePath(krcsBase.GetLpcwstr(), pszKeyName);
  return krcsBase;
}

bool LowRightsStorage::IsPhase1Complete(HANDLE hPrinter) {
  if (!m_fPhase1Competed.IsInitialized() && IsValidPrinterHandle(hPrinter))
    m_fPhase1Competed.Set(GetInstallationStateFromHandle(hPrinter) > 3);
  return m_fPhase1Competed.Get();
}

bool LowRightsStorage::IsRegistryReadOnly() {
  try {
    if (m_eRegistryStatusCheck.Get() == SCE_UNKNOWN) {
      if (!IsPhase1Complete(nullptr) || m_fInSpoolerContext)
        m_eRegistryStatusCheck.Set(SCE_WRITABLE);
      else if (!m_pPortMonitor)
        m_eRegistryStatusCheck.Set(SCE_READ_ONLY);
      else
        m_eRegistryStatusCheck.Set(m_pPortMonitor->IsOrdanPortMonitorFunctional(true) ? SCE_WRITABLE : SCE_READ_ONLY);
    }
    return m_eRegistryStatusCheck.Get() != SCE_WRITABLE;
  }
  LRS_CATCH_FRAME(u"IsRegistryReadOnly")
  m_eRegistryStatusCheck.Set(SCE_READ_ONLY);
  return true;
}

bool LowRightsStorage::IsReadOnly() {
  if (!m_pPortMonitor && !m_fInSpoolerContext) {
    m_eDiskStatusCheck.Set(SCE_READ_ONLY);
    return true;
  }
  return IsRegistryReadOnly();
}

bool LowRightsStorage::IsDiskReadOnly() {
  m_eDiskStatusCheck.Set(SCE_READ_ONLY);
  return true;
}

CXString LowRightsStorage::MakeLockName(LPCWSTR pszTag) const {
  CXString csName;
  csName.Format(u"%s_%s_%s", ResourceAccessControl::CreateRegKeyNameBasedOnThreadOwner(false),
                m_csPrinterNameForRegAndFile, pszTag);
  return csName;
}

bool LowRightsStorage::OpenForReading(LPCWSTR pszKeyName, RegistryKey& roKey) const {
  RegistryKey oParent(m_eHive, false, true);
  return RegistryKey::OpenRegistryKey(roKey, oParent, MakeStoragePathForRegistry(m_csRegistryKeyPath, pszKeyName),
                                      KEY_READ);
}

// ---------------------------------------------------------------------------
// Data blobs
// ---------------------------------------------------------------------------

ByteBuffer LowRightsStorage::ReadBlob(LPCWSTR pszMethod, LPCWSTR pszDataName, const ByteBuffer& krbufDefault,
                                      LPCWSTR pszKeyName, bool fEncrypted) {
  ByteBuffer bufResult;
  try {
    if (IsRegistryReadOnly()) {
      IsDiskReadOnly();
      bufResult = krbufDefault;
    } else {
      RegistryKey oKey(m_eHive, false, true);
      if (!OpenForReading(pszKeyName, oKey)) {
        bufResult = krbufDefault;
      } else if (!fEncrypted) {
        bufResult = oKey.GetBytesValue(AsString(pszDataName), krbufDefault);
      } else {
        const ByteBuffer bufStored = oKey.GetBytesValue(AsString(pszDataName), ByteBuffer());
        bufResult = bufStored.empty() ? krbufDefault : DataEncrypter::ObfuscateData(bufStored);
      }
    }
  }
  LRS_CATCH_FRAME(pszMethod)
  X_DEBUG_MSG(DebugMessageCategories::utils, u"returning %ld bytes", static_cast<int>(bufResult.size()));
  return bufResult;
}

ByteBuffer LowRightsStorage::GetLowRightsDataValues(LPCWSTR pszDataName, const ByteBuffer& krbufDefault,
                                                    bool fFileOption, DWORD dwFileOption, LPCWSTR pszKeyName,
                                                    LPCWSTR pszExtension) {
  LRS_CHECK_DATA_NAME(pszDataName);
  return ReadBlob(u"GetLowRightsDataValues", pszDataName, krbufDefault, pszKeyName, false);
}

ByteBuffer LowRightsStorage::GetEncryptedLowRightsDataValues(LPCWSTR pszDataName, const ByteBuffer& krbufDefault,
                                                             DWORD dwFileOption, LPCWSTR pszKeyName,
                                                             LPCWSTR pszExtension) {
  LRS_CHECK_DATA_NAME(pszDataName);
  return ReadBlob(u"GetEncryptedLowRightsDataValues", pszDataName, krbufDefault, pszKeyName, true);
}

bool LowRightsStorage::DoesLowRightsDataExist(LPCWSTR pszKeyName, LPCWSTR pszDataName) {
  LRS_CHECK_DATA_NAME(pszDataName);
  XMutex oLock(MakeLockName(u"LowRightsStorage_DoesLowRightsDataExist"));
  if (!oLock.WaitWithRetry(kdwLockWait, kdwLockTries)) return false;
  if (IsRegistryReadOnly()) {
    IsDiskReadOnly();
    return false;
  }
  RegistryKey oKey(m_eHive, false, true);
  if (!OpenForReading(pszKeyName, oKey)) return false;
  return oKey.DoesValueExist(AsString(pszDataName));
}

bool LowRightsStorage::WriteBlob(LPCWSTR pszMethod, LPCWSTR pszDataName, const ByteBuffer& krbufData,
                                 LPCWSTR pszKeyName) {
  try {
    if (IsRegistryReadOnly()) {
      IsDiskReadOnly();
      return false;
    }
    const CXString csPath = MakeStoragePathForRegistry(m_csRegistryKeyPath, pszKeyName);
    if (m_pPortMonitor) {
      // The monitor creates the key in the spooler's process and writes there.
      HKEY hKey = nullptr;
      if (m_pPortMonitor->CreateKey(m_eHive, KEY_WRITE, CXString(), csPath, hKey) != 0) return false;
      const bool fWritten = m_pPortMonitor->SetBytesValue(hKey, AsString(pszDataName), krbufData);
      m_pPortMonitor->CloseKey(hKey);
      return fWritten;
    }
    RevertToPrinterSelfWrapper oScope;
    if (m_fInSpoolerContext) oScope.RemoveImpersonationToken();
    RegistryKey oParent(m_eHive, false, true);
    RegistryKey oKey = RegistryKey::CreateRegistryKey(oParent, csPath, KEY_WRITE, false);
    oKey.SetBytesValue(AsString(pszDataName), krbufData);
    return true;
  }
  LRS_CATCH_FRAME(pszMethod)
  return false;
}

bool LowRightsStorage::SetLowRightsDataValues(LPCWSTR pszDataName, const ByteBuffer& krbufData, bool fFileOption,
                                              LPCWSTR pszKeyName, LPCWSTR pszExtension) {
  LRS_CHECK_DATA_NAME(pszDataName);
  return WriteBlob(u"SetLowRightsDataValues", pszDataName, krbufData, pszKeyName);
}

bool LowRightsStorage::SetEncryptedLowRightsDataValues(LPCWSTR pszDataName, ByteBuffer& rbufData,
                                                       LPCWSTR pszKeyName, LPCWSTR pszExtension) {
  LRS_CHECK_DATA_NAME(pszDataName);
  return WriteBlob(u"SetEncryptedLowRightsDataValues", pszDataName, DataEncrypter::ObfuscateData(rbufData),
                   pszKeyName);
}

// ---------------------------------------------------------------------------
// Removal and listing
// ---------------------------------------------------------------------------

bool LowRightsStorage::DeleteLowRightsData(LPCWSTR pszDataName, LPCWSTR pszKeyName, LPCWSTR pszExtension) {
  if (IsRegistryReadOnly()) {
    IsDiskReadOnly();
    return false;
  }
  const CXString csPath = MakeStoragePathForRegistry(m_csRegistryKeyPath, pszKeyName);
  if (m_pPortMonitor) return m_pPortMonitor->DeleteValue(m_eHive, csPath.GetLpcwstr(), AsString(pszDataName)) == 0;
  RevertToPrinterSelfWrapper oScope;
  if (m_fInSpoolerContext) oScope.RemoveImpersonationToken();
  RegistryKey oParent(m_eHive, false, true);
  RegistryKey oKey = RegistryKey::CreateRegistryKey(oParent, csPath, KEY_WRITE, false);
  return oKey.DeleteValue(AsString(pszDataName)) == 0;
}

bool LowRightsStorage::DeleteLowRightsStorage() {
  m_eDiskStatusCheck.Set(SCE_READ_ONLY);
  return true;
}

bool LowRightsStorage::EnumKeyNames(std::vector<CXString>& rvNames) {
  try {
    if (IsRegistryReadOnly()) {
      IsDiskReadOnly();
      return false;
    }
    if (m_pPortMonitor) return EnumKeyNames(nullptr, rvNames);
    RevertToPrinterSelfWrapper oScope;
    if (m_fInSpoolerContext) oScope.RemoveImpersonationToken();
    RegistryKey oParent(m_eHive, false, true);
    RegistryKey oKey = RegistryKey::CreateRegistryKey(oParent, CXString(), KEY_READ, false);
    oKey.EnumKeyNamesAndValueNames(rvNames, true);
    return !rvNames.empty();
  }
  LRS_CATCH_FRAME(u"EnumKeyNames")
  return false;
}

bool LowRightsStorage::EnumKeyNames(LPCWSTR pszKeyName, std::vector<CXString>& rvNames) {
  rvNames.clear();
  try {
    if (IsRegistryReadOnly()) {
      IsDiskReadOnly();
      return false;
    }
    RegistryKey oKey(m_eHive, false, true);
    if (OpenForReading(pszKeyName, oKey)) oKey.EnumKeyNamesAndValueNames(rvNames, true);
    return !rvNames.empty();
  }
  LRS_CATCH_FRAME(u"EnumKeyNames")
  return false;
}

int LowRightsStorage::GetCountOfSubKeys(LPCWSTR pszKeyName) {
  try {
    if (IsRegistryReadOnly()) {
      IsDiskReadOnly();
      return 0;
    }
    RegistryKey oKey(m_eHive, false, true);
    return OpenForReading(pszKeyName, oKey) ? oKey.GetCountOfSubKeys() : 0;
  }
  LRS_CATCH_FRAME(u"GetCountOfSubKeys")
  return 0;
}

// ---------------------------------------------------------------------------
// Typed values
// ---------------------------------------------------------------------------

template <class FnRead>
void LowRightsStorage::ReadValue(LPCWSTR pszMethod, LPCWSTR pszSection, FnRead fnRead) {
  try {
    if (IsRegistryReadOnly()) {
      IsDiskReadOnly();
      return;
    }
    RegistryKey oKey(m_eHive, false, true);
    if (OpenForReading(pszSection, oKey)) fnRead(oKey);
  }
  LRS_CATCH_FRAME(pszMethod)
}

template <class FnMonitor, class FnDirect>
bool LowRightsStorage::WriteValue(LPCWSTR pszMethod, LPCWSTR pszSection, FnMonitor fnThroughMonitor,
                                  FnDirect fnDirect) {
  try {
    if (IsRegistryReadOnly()) {
      IsDiskReadOnly();
      return false;
    }
    const CXString csPath = MakeStoragePathForRegistry(m_csRegistryKeyPath, pszSection);
    if (m_pPortMonitor) {
      HKEY hKey = nullptr;
      if (m_pPortMonitor->CreateKey(m_eHive, KEY_WRITE, CXString(), csPath, hKey) != 0) return false;
      const bool fWritten = fnThroughMonitor(*m_pPortMonitor, hKey);
      m_pPortMonitor->CloseKey(hKey);
      return fWritten;
    }
    RevertToPrinterSelfWrapper oScope;
    if (m_fInSpoolerContext) oScope.RemoveImpersonationToken();
    RegistryKey oParent(m_eHive, false, true);
    RegistryKey oKey = RegistryKey::CreateRegistryKey(oParent, csPath, KEY_WRITE, false);
    fnDirect(oKey);
    return true;
  }
  LRS_CATCH_FRAME(pszMethod)
  return false;
}

LONG LowRightsStorage::GetLongValue(LPCWSTR pszSection, LPCWSTR pszValueName, LONG lDefault) {
  LONG lResult = lDefault;
  ReadValue(u"GetLongValue", pszSection,
            [&](RegistryKey& roKey) { lResult = roKey.GetLongValue(AsString(pszValueName), lDefault); });
  return lResult;
}

bool LowRightsStorage::SetLongValue(LPCWSTR pszSection, LPCWSTR pszValueName, LONG lValue) {
  const CXString csName = AsString(pszValueName);
  return WriteValue(
      u"SetLongValue", pszSection,
      [&](OrdanPortMonitor& roMonitor, HKEY hKey) { return roMonitor.SetLongValue(hKey, csName, lValue); },
      [&](RegistryKey& roKey) { roKey.SetLongValue(csName, lValue); });
}

LONGLONG LowRightsStorage::GetLong64Value(LPCWSTR pszSection, LPCWSTR pszValueName, LONGLONG llDefault) {
  LONGLONG llResult = llDefault;
  ReadValue(u"GetLong64Value", pszSection,
            [&](RegistryKey& roKey) { llResult = roKey.GetLong64Value(AsString(pszValueName), llDefault); });
  return llResult;
}

bool LowRightsStorage::SetLong64Value(LPCWSTR pszSection, LPCWSTR pszValueName, LONGLONG llValue) {
  const CXString csName = AsString(pszValueName);
  return WriteValue(
      u"SetLong64Value", pszSection,
      [&](OrdanPortMonitor& roMonitor, HKEY hKey) { return roMonitor.SetLong64Value(hKey, csName, llValue); },
      [&](RegistryKey& roKey) { roKey.SetLong64Value(csName, llValue); });
}

bool LowRightsStorage::GetBooleanValue(LPCWSTR pszSection, LPCWSTR pszValueName, bool fDefault) {
  bool fResult = fDefault;
  ReadValue(u"GetBooleanValue", pszSection,
            [&](RegistryKey& roKey) { fResult = roKey.GetBooleanValue(AsString(pszValueName), fDefault); });
  return fResult;
}

bool LowRightsStorage::SetBooleanValue(LPCWSTR pszSection, LPCWSTR pszValueName, bool fValue) {
  const CXString csName = AsString(pszValueName);
  return WriteValue(
      u"SetBooleanValue", pszSection,
      [&](OrdanPortMonitor& roMonitor, HKEY hKey) { return roMonitor.SetBooleanValue(hKey, csName, fValue); },
      [&](RegistryKey& roKey) { roKey.SetBooleanValue(csName, fValue); });
}

CXString LowRightsStorage::GetStringValue(LPCWSTR pszSection, LPCWSTR pszValueName, const CXString& krcsDefault) {
  CXString csResult = krcsDefault;
  ReadValue(u"GetStringValue", pszSection,
            [&](RegistryKey& roKey) { csResult = roKey.GetStringValue(AsString(pszValueName), krcsDefault); });
  return csResult;
}

bool LowRightsStorage::SetStringValue(LPCWSTR pszSection, LPCWSTR pszValueName, const CXString& krcsValue) {
  const CXString csName = AsString(pszValueName);
  return WriteValue(
      u"SetStringValue", pszSection,
      [&](OrdanPortMonitor& roMonitor, HKEY hKey) { return roMonitor.SetStringValue(hKey, csName, krcsValue); },
      [&](RegistryKey& roKey) { roKey.SetStringValue(csName, krcsValue); });
}

bool LowRightsStorage::DeleteValue(LPCWSTR pszSection, LPCWSTR pszValueName) {
  try {
    if (IsRegistryReadOnly()) {
      IsDiskReadOnly();
      return false;
    }
    const CXString csPath = MakeStoragePathForRegistry(m_csRegistryKeyPath, pszSection);
    if (m_pPortMonitor) return m_pPortMonitor->DeleteValue(m_eHive, csPath.GetLpcwstr(), AsString(pszValueName)) == 0;
    RevertToPrinterSelfWrapper oScope;
    if (m_fInSpoolerContext) oScope.RemoveImpersonationToken();
    RegistryKey oParent(m_eHive, false, true);
    RegistryKey oKey(m_eHive, false, true);
    // A key that is not there holds no value to delete: it is not created for this.
    if (!RegistryKey::OpenRegistryKey(oKey, oParent, csPath, KEY_READ | KEY_WRITE)) return false;
    return oKey.DeleteValue(AsString(pszValueName)) == 0;
  }
  LRS_CATCH_FRAME(u"DeleteValue")
  return false;
}
