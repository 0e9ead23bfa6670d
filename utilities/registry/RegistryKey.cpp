// Every line of the registry key carries the registry category.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::registry

#include "RegistryKey.h"

#include <algorithm>
#include <climits>

#include "ByteBuffer.h"
#include "DebugMessageCategories.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanPortMonitor.h"
#include "OrdanUtilities.h"
#include "ThreadTokenManager.h"
#include "User.h"

namespace {

constexpr DWORD kWriteBits = KEY_WRITE;  // 0x20006: READ_CONTROL counts too
const HKEY kAllOnesKey = reinterpret_cast<HKEY>(~static_cast<ULONG_PTR>(0));
// A value that keeps growing between the size query and the data query is
// read again this many times before the read gives up.
constexpr int kMaxReadAttempts = 8;
// The room a first read of several values takes before it is told their size.
constexpr DWORD kcbFirstMultipleRead = 4096;

CXString ErrorText(DWORD dwError) { return OrdanUtilities::FormatLastErrorDisplayString(dwError, true); }

// Neither handle names an open key.
bool IsHKeyInvalidValid(HKEY hKey) { return hKey == nullptr || hKey == kAllOnesKey; }

// The file name of the running program, for the messages of failed creations.
CXString CallingApplicationFilename() {
  const CXString csPath = OrdanUtilities::getModuleName(nullptr);
  return csPath.Mid(csPath.ReverseFind(u'\\') + 1);
}

// Room for the data of the first query: most values fit, and the size
// query that a larger one needs costs as much as a read.
constexpr DWORD kcbFirstRead = 512;

// The read of one value: at once into room that usually suffices, else by
// its size and then its data. A value that grew between the two queries is
// read again; one that vanished or was locked meanwhile gives the second
// query's failure. The buffer holds exactly the data on success.
LONG ReadValueData(HKEY hKey, LPCWSTR pszValueName, DWORD* pdwType, ByteBuffer& rbufData,
                   bool* pfSizeQueried) {
  rbufData.clear();
  *pfSizeQueried = false;
  BYTE abFirst[kcbFirstRead];
  DWORD cbData = kcbFirstRead;
  LONG lStatus = RegQueryValueExW(hKey, pszValueName, nullptr, pdwType, abFirst, &cbData);
  if (lStatus == ERROR_SUCCESS) {
    *pfSizeQueried = true;
    rbufData.assign(abFirst, abFirst + (cbData < kcbFirstRead ? cbData : kcbFirstRead));
    return ERROR_SUCCESS;
  }
  if (lStatus != ERROR_MORE_DATA) return lStatus;
  *pfSizeQueried = true;
  for (int iAttempt = 0; iAttempt < kMaxReadAttempts; ++iAttempt) {
    if (cbData == 0) {
      rbufData.clear();
      return ERROR_SUCCESS;
    }
    X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"RegQueryValueEx() reserving %ld bytes for the data",
                static_cast<LONG>(cbData));
    rbufData.assign(cbData, 0);
    X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                u"Allocated %ld bytes for data. Calling RegQueryValueEx(%s) again", static_cast<LONG>(cbData),
                pszValueName);
    DWORD cbRead = cbData;
    lStatus = RegQueryValueExW(hKey, pszValueName, nullptr, pdwType, rbufData.data(), &cbRead);
    if (lStatus == ERROR_SUCCESS) {
      rbufData.resize(cbRead < cbData ? cbRead : cbData);
      return ERROR_SUCCESS;
    }
    if (lStatus != ERROR_MORE_DATA) break;
    cbData = cbRead > cbData ? cbRead : cbData + 1;
  }
  rbufData.clear();
  return lStatus;
}

// (v + 1) mod n without overflow; n is never 0 here.
LONG NextBelow(LONG lValue, LONG lBound) {
  return static_cast<LONG>((static_cast<LONGLONG>(lValue) + 1) % static_cast<LONGLONG>(lBound));
}

LONGLONG NextBelow(LONGLONG llValue, LONGLONG llBound) {
  if (llBound == -1) return 0;
  const LONGLONG llNext = static_cast<LONGLONG>(static_cast<ULONGLONG>(llValue) + 1);
  return llNext % llBound;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction, transfer and destruction

RegistryKey::RegistryKey(_HKEYREGISTRY_ eHKeyRegistry, bool fCloseKey, bool fBypassPortMonitor)
    : m_eHKeyRegistry(eHKeyRegistry),
      m_hKey(nullptr),
      m_fCloseKey(fCloseKey),
      m_fUsePortMonitor(false),
      m_fSpoolerContext(false),
      m_fBypassPortMonitor(fBypassPortMonitor),
      m_fInitialized(false),
      m_dwAccess(0),
      m_hRegKeyCurrentUserLoaded(nullptr),
      m_ePathHive(eHKeyRegistry) {
  m_fSpoolerContext = m_oDriverLoadedContext.IsSpoolerContext();
}

RegistryKey::RegistryKey(_HKEYREGISTRY_ hKey, HKEY hRegKey, bool fCloseKey, bool fBypassPortMonitor)
    : m_eHKeyRegistry(hKey),
      m_hKey(hRegKey),
      m_fCloseKey(fCloseKey),
      m_fUsePortMonitor(false),
      m_fSpoolerContext(false),
      m_fBypassPortMonitor(fBypassPortMonitor),
      m_fInitialized(hKey == HKeyRegistry::Hkey_Open_Handle),
      m_dwAccess(0),
      m_hRegKeyCurrentUserLoaded(nullptr),
      m_ePathHive(hKey) {
  X_ASSERT(hKey != HKeyRegistry::Hkey_Port_Monitor_Key,
           u"HKeyRegistry::Hkey_Port_Monitor_Key is not allowed on this call because we haven't properly "
           u"initialized the RegistryKey object yet!");
  m_fSpoolerContext = m_oDriverLoadedContext.IsSpoolerContext();
}

RegistryKey::RegistryKey(_HKEYREGISTRY_ eHKeyRegistry, HKEY hKey, HKEY hRegKeyCurrentUserLoaded,
                         const CXString& krcsKeyName, DWORD dwAccess, bool fUsePortMonitor, bool fCloseKey,
                         bool fBypassPortMonitor)
    : m_eHKeyRegistry(eHKeyRegistry),
      m_hKey(hKey),
      m_fCloseKey(fCloseKey),
      m_fUsePortMonitor(fUsePortMonitor),
      m_fSpoolerContext(false),
      m_fBypassPortMonitor(fBypassPortMonitor),
      m_fInitialized(true),
      m_csKeyName(krcsKeyName),
      m_dwAccess(dwAccess),
      m_hRegKeyCurrentUserLoaded(hRegKeyCurrentUserLoaded),
      m_ePathHive(eHKeyRegistry) {
  m_fSpoolerContext = m_oDriverLoadedContext.IsSpoolerContext();
  if (fUsePortMonitor) m_apoPortMonitor = std::make_unique<OrdanPortMonitor>(m_fSpoolerContext);
}

RegistryKey::RegistryKey(RegistryKey& roOther)
    : m_eHKeyRegistry(roOther.m_eHKeyRegistry),
      m_hKey(nullptr),
      m_fCloseKey(false),
      m_fUsePortMonitor(false),
      m_fSpoolerContext(false),
      m_fBypassPortMonitor(false),
      m_fInitialized(false),
      m_dwAccess(0),
      m_hRegKeyCurrentUserLoaded(nullptr),
      m_ePathHive(roOther.m_ePathHive) {
  TransferFrom(roOther);
}

RegistryKey::RegistryKey(RegistryKey&& roOther) : RegistryKey(static_cast<RegistryKey&>(roOther)) {}

RegistryKey& RegistryKey::operator=(RegistryKey& roOther) {
  if (this == &roOther) return *this;
  // A key assigned over gives up what it owned first, so no handle is lost.
  Release();
  TransferFrom(roOther);
  return *this;
}

RegistryKey& RegistryKey::operator=(RegistryKey&& roOther) {
  return *this = static_cast<RegistryKey&>(roOther);
}

void RegistryKey::TransferFrom(RegistryKey& roOther) {
  m_eHKeyRegistry = roOther.m_eHKeyRegistry;
  m_hKey = roOther.m_hKey;
  m_csSID = roOther.m_csSID;
  m_fCloseKey = roOther.m_fCloseKey;
  m_fUsePortMonitor = roOther.m_fUsePortMonitor;
  m_fSpoolerContext = roOther.m_fSpoolerContext;
  m_fBypassPortMonitor = roOther.m_fBypassPortMonitor;
  m_fInitialized = roOther.m_fInitialized;
  m_csKeyName = roOther.m_csKeyName;
  m_dwAccess = roOther.m_dwAccess;
  m_hRegKeyCurrentUserLoaded = roOther.m_hRegKeyCurrentUserLoaded;
  m_apoPortMonitor = std::move(roOther.m_apoPortMonitor);
  m_ePathHive = roOther.m_ePathHive;
  roOther.m_hKey = nullptr;
  roOther.m_hRegKeyCurrentUserLoaded = nullptr;
  roOther.m_fCloseKey = false;
}

RegistryKey::~RegistryKey() { Release(); }

void RegistryKey::Release() {
  // The key's own handle may be the impersonated user's hive; that one is
  // closed once, below.
  if (m_fCloseKey && IsKeyValid() && m_hKey != m_hRegKeyCurrentUserLoaded) {
    const LONG lResult =
        m_fUsePortMonitor ? static_cast<LONG>(GetPortMonitor(*this).CloseKey(m_hKey)) : RegCloseKey(m_hKey);
    X_ASSERT((0L == lResult), u"RegCloseKey() failed with lResult=%ld. %s", lResult,
             ErrorText(static_cast<DWORD>(lResult)).GetLpcwstr());
  }
  if (m_hRegKeyCurrentUserLoaded != nullptr) {
    const LONG lResult = RegCloseKey(m_hRegKeyCurrentUserLoaded);
    X_ASSERT((0L == lResult), u"RegCloseKey(m_hRegKeyCurrentUserLoaded) failed with lResult=%ld. %s", lResult,
             ErrorText(static_cast<DWORD>(lResult)).GetLpcwstr());
  }
  m_hKey = nullptr;
  m_hRegKeyCurrentUserLoaded = nullptr;
  m_fCloseKey = false;
  m_apoPortMonitor.reset();
}

// ---------------------------------------------------------------------------
// State

bool RegistryKey::IsKeyValid() const { return !IsHKeyInvalidValid(m_hKey); }

CXString RegistryKey::GetSID(const RegistryKey& kroKey) { return kroKey.m_csSID; }

OrdanPortMonitor& RegistryKey::GetPortMonitor(const RegistryKey& kroKey) {
  if (!kroKey.m_apoPortMonitor)
    kroKey.m_apoPortMonitor = std::make_unique<OrdanPortMonitor>(kroKey.m_fSpoolerContext);
  return *kroKey.m_apoPortMonitor;
}

CXString RegistryKey::GetPathBelow(const CXString& krcsKeyName) const {
  return OrdanPortMonitor::GetKeyPathFromHkey(m_ePathHive, m_csSID, krcsKeyName, false);
}

void RegistryKey::InitializeRegistryKey(DWORD dwAccess) {
  if (m_fInitialized) return;
  m_fInitialized = true;
  const DWORD dwWritePart = dwAccess & kWriteBits;
  const _HKEYREGISTRY_ eHive = m_eHKeyRegistry;
  const bool fMonitorHive = OrdanPortMonitor::IsQHTRegistryRequired(eHive);
  const bool fPerUserHive =
      eHive == HKeyRegistry::Hkey_Local_Machine_Low_Rights_Storage_User ||
      (eHive >= HKeyRegistry::Hkey_Current_User_Ordan && eHive <= HKeyRegistry::Hkey_Current_User);

  // Writes to the machine-wide areas go through the port monitor when it works.
  if (fMonitorHive && !m_fSpoolerContext && !m_fBypassPortMonitor && dwWritePart != 0 &&
      OrdanPortMonitor::GetRegHkeyFromContext(eHive, true) == HKEY_LOCAL_MACHINE)
    m_fUsePortMonitor = GetPortMonitor(*this).IsOrdanPortMonitorFunctional(true);

  const bool fThroughMonitor = m_fUsePortMonitor && !m_fBypassPortMonitor;
  if (eHive != HKeyRegistry::Hkey_Open_Handle)
    m_hKey = OrdanPortMonitor::GetRegHkeyFromContext(eHive, fThroughMonitor);

  if (eHive == HKeyRegistry::Hkey_Local_Machine_Low_Rights_Storage_User || (fPerUserHive && fThroughMonitor))
    m_csSID = OrdanPortMonitor::GetUserSID(CXString(), true);
  else
    m_csSID.Empty();

  // A thread acting for a client reaches that client's own hive.
  if (!m_fUsePortMonitor && m_hKey == HKEY_CURRENT_USER && ThreadTokenManager::IsThisThreadImpersonating()) {
    if (m_oDriverLoadedContext.GetContextType() == DriverLoadedContext::APPLICATION || m_fSpoolerContext ||
        m_fBypassPortMonitor || dwWritePart == 0) {
      HKEY hLoaded = nullptr;
      const LONG lStatus = RegOpenCurrentUser(MAXIMUM_ALLOWED, &hLoaded);
      if (lStatus == 0L) {
        m_hRegKeyCurrentUserLoaded = hLoaded;
        m_hKey = hLoaded;
        m_eHKeyRegistry = HKeyRegistry::Hkey_Open_Handle;
      } else {
        X_ASSERT(lStatus == 0L,
                 u"RegOpenCurrentUser(MAXIMUM_ALLOWED...) failed...falling back to HKEY_CURRENT_USER. %s",
                 ErrorText(static_cast<DWORD>(lStatus)).GetLpcwstr());
      }
    } else {
      m_fUsePortMonitor = GetPortMonitor(*this).IsOrdanPortMonitorFunctional(true);
      if (m_fUsePortMonitor) {
        if (fPerUserHive)
          m_csSID = OrdanPortMonitor::GetUserSID(CXString(), true);
        else
          m_csSID.Empty();
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Creation and opening

std::unique_ptr<RegistryKey> RegistryKey::MakePortMonitorChild(HKEY hKey, const CXString& krcsKeyName,
                                                               DWORD dwAccess) {
  return std::make_unique<RegistryKey>(HKeyRegistry::Hkey_Port_Monitor_Key, hKey, nullptr, krcsKeyName,
                                       dwAccess, true, true, false);
}

std::unique_ptr<RegistryKey> RegistryKey::CreateRegistryKey(RegistryKey& roParent,
                                                            const CXString& krcsKeyName, DWORD dwAccess,
                                                            LONG& rlStatus, bool fVolatile) {
  X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"Calling RegCreateKeyEx(%s) to get a handle to the key.",
              krcsKeyName.GetLpcwstr());
  rlStatus = ERROR_INVALID_HANDLE;
  roParent.InitializeRegistryKey(dwAccess);
  if (!roParent.m_fUsePortMonitor)
    return CreateRegistryKeyHelper(roParent, krcsKeyName, dwAccess, rlStatus, fVolatile);

  OrdanPortMonitor& roMonitor = GetPortMonitor(roParent);
  HKEY hChild = nullptr;
  const DWORD dwStatus =
      roParent.m_eHKeyRegistry != HKeyRegistry::Hkey_Port_Monitor_Key
          ? roMonitor.CreateKey(roParent.m_eHKeyRegistry, dwAccess, roParent.m_csSID, krcsKeyName, hChild)
          : roMonitor.CreateKey(roParent.m_hKey, dwAccess, roParent.m_csSID, krcsKeyName, hChild);
  rlStatus = static_cast<LONG>(dwStatus);
  if (dwStatus != 0) {
    X_DEBUG_MSG(DebugMessageCategories(), u"Returning a NULL RegistryKey auto_ptr: %s",
                OrdanUtilities::SafeFormatString(u"RegCreateKeyEx(%s) failed! %s", krcsKeyName.GetLpcwstr(),
                                                 ErrorText(dwStatus).GetLpcwstr())
                    .GetLpcwstr());
    return nullptr;
  }
  return MakePortMonitorChild(hChild, krcsKeyName, dwAccess);
}

std::unique_ptr<RegistryKey> RegistryKey::CreateRegistryKeyHelper(RegistryKey& roParent,
                                                                  const CXString& krcsKeyName, DWORD dwAccess,
                                                                  LONG& rlStatus, bool fVolatile) {
  const CXString csPath = roParent.GetPathBelow(krcsKeyName);
  HKEY hChild = nullptr;
  DWORD dwDisposition = 0;
  rlStatus = RegCreateKeyExW(roParent.m_hKey, csPath, 0, nullptr,
                             fVolatile ? REG_OPTION_VOLATILE : REG_OPTION_NON_VOLATILE, dwAccess, nullptr,
                             &hChild, &dwDisposition);
  if (rlStatus != ERROR_SUCCESS) {
    X_DEBUG_MSG(DebugMessageCategories(), u"Returning a NULL RegistryKey auto_ptr: %s",
                OrdanUtilities::SafeFormatString(u"RegCreateKeyEx(%s) failed! %s", krcsKeyName.GetLpcwstr(),
                                                 ErrorText(static_cast<DWORD>(rlStatus)).GetLpcwstr())
                    .GetLpcwstr());
    return nullptr;
  }
  // The impersonated user's hive stays with the parent, whose handle it is;
  // the child's handle does not depend on it.
  return std::make_unique<RegistryKey>(HKeyRegistry::Hkey_Open_Handle, hChild, nullptr, krcsKeyName, dwAccess,
                                       false, true, true);
}

std::unique_ptr<RegistryKey> RegistryKey::CreateRegistryKey(RegistryKey& roParent,
                                                            const CXString& krcsKeyName, DWORD dwAccess,
                                                            CXString& rcsErrorText, bool fVolatile) {
  rcsErrorText.Empty();
  LONG lStatus = ERROR_INVALID_HANDLE;
  std::unique_ptr<RegistryKey> apoChild =
      CreateRegistryKey(roParent, krcsKeyName, dwAccess, lStatus, fVolatile);
  if (lStatus != ERROR_SUCCESS) {
    rcsErrorText =
        OrdanUtilities::SafeFormatString(u"RegCreateKeyEx(%s) failed! %s", krcsKeyName.GetLpcwstr(),
                                         ErrorText(static_cast<DWORD>(lStatus)).GetLpcwstr());
  }
  return apoChild;
}

RegistryKey RegistryKey::CreateRegistryKey(RegistryKey& roParent, const CXString& krcsKeyName, DWORD dwAccess,
                                           bool fVolatile) {
  CXString csErrorText;
  std::unique_ptr<RegistryKey> apoChild =
      CreateRegistryKey(roParent, krcsKeyName, dwAccess, csErrorText, fVolatile);
  if (!apoChild) {
    const CXString csApplication = CallingApplicationFilename();
    X_THROW(ExceptionRegistryRequest, u"Application=%s. %s", csApplication.GetLpcwstr(),
            csErrorText.GetLpcwstr());
  }
  RegistryKey oKey(*apoChild);
  return oKey;
}

bool RegistryKey::OpenRegistryKey(std::unique_ptr<RegistryKey>& rapoChild, RegistryKey& roParent,
                                  const CXString& krcsKeyName, DWORD dwAccess, LONG& rlStatus, bool fUnused) {
  X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"Calling RegOpenKeyEx('%s')", krcsKeyName.GetLpcwstr());
  rlStatus = ERROR_INVALID_HANDLE;
  roParent.InitializeRegistryKey(dwAccess);
  if (!roParent.m_fUsePortMonitor)
    return OpenRegistryKeyHelper(rapoChild, roParent, krcsKeyName, dwAccess, rlStatus, fUnused);

  OrdanPortMonitor& roMonitor = GetPortMonitor(roParent);
  HKEY hChild = nullptr;
  const DWORD dwStatus =
      roParent.m_eHKeyRegistry != HKeyRegistry::Hkey_Port_Monitor_Key
          ? roMonitor.OpenKey(roParent.m_eHKeyRegistry, dwAccess, roParent.m_csSID, krcsKeyName, hChild)
          : roMonitor.OpenKey(roParent.m_hKey, dwAccess, roParent.m_csSID, krcsKeyName, hChild);
  rlStatus = static_cast<LONG>(dwStatus);
  if (dwStatus != 0) {
    if (dwStatus == ERROR_FILE_NOT_FOUND)
      X_DEBUG_MSG(DebugMessageCategories(), u"Failed to open registry key. Code is %ld (0x%lx) %s", rlStatus,
                  dwStatus, ErrorText(dwStatus).GetLpcwstr());
    rapoChild.reset();
    return false;
  }
  rapoChild = MakePortMonitorChild(hChild, krcsKeyName, dwAccess);
  return true;
}

bool RegistryKey::OpenRegistryKeyHelper(std::unique_ptr<RegistryKey>& rapoChild, RegistryKey& roParent,
                                        const CXString& krcsKeyName, DWORD dwAccess, LONG& rlStatus, bool) {
  const CXString csPath = roParent.GetPathBelow(krcsKeyName);
  HKEY hChild = nullptr;
  rlStatus = RegOpenKeyExW(roParent.m_hKey, csPath, 0, dwAccess, &hChild);
  if (rlStatus != ERROR_SUCCESS) {
    if (rlStatus == ERROR_FILE_NOT_FOUND)
      X_DEBUG_MSG(DebugMessageCategories(), u"Failed to open registry key. Code is %ld (0x%lx) %s", rlStatus,
                  static_cast<DWORD>(rlStatus), ErrorText(static_cast<DWORD>(rlStatus)).GetLpcwstr());
    rapoChild.reset();
    return false;
  }
  rapoChild = std::make_unique<RegistryKey>(HKeyRegistry::Hkey_Open_Handle, hChild, nullptr, csPath, dwAccess,
                                            false, true, true);
  return true;
}

bool RegistryKey::OpenRegistryKey(RegistryKey& roResult, RegistryKey& roParent, const CXString& krcsKeyName,
                                  DWORD dwAccess) {
  std::unique_ptr<RegistryKey> apoChild;
  LONG lStatus = ERROR_INVALID_HANDLE;
  if (!OpenRegistryKey(apoChild, roParent, krcsKeyName, dwAccess, lStatus, false)) return false;
  roResult = *apoChild;
  return true;
}

// ---------------------------------------------------------------------------
// Reading values

bool RegistryKey::GetValue(const CXString& krcsValueName, ByteBuffer& rbufData, DWORD* pdwType) const {
  rbufData.clear();
  X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"Calling RegQueryValueEx(%s) to get size of data.",
              krcsValueName.GetLpcwstr());
  DWORD dwType = 0;
  bool fSizeQueried = false;
  const LONG lStatus =
      ReadValueData(m_hKey, krcsValueName, pdwType != nullptr ? pdwType : &dwType, rbufData, &fSizeQueried);
  if (lStatus == ERROR_SUCCESS) {
    if (rbufData.empty())
      X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                  u"No value name exists. Returned data buffer will be empty.");
    return true;
  }
  // The value vanished, was locked or the handle went bad: a quiet miss,
  // after either query.
  switch (lStatus) {
    case ERROR_FILE_NOT_FOUND:
      X_DEBUG_MSG(DebugMessageCategories::tracemsg,
                  u"No value name exists. Returned data buffer will be empty.");
      return false;
    case ERROR_ACCESS_DENIED:
      X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"Access is denied. Returned data buffer will be empty.");
      return false;
    case ERROR_INVALID_HANDLE:
      X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"Invalid Handle. Returned data buffer will be empty.");
      return false;
    default:
      break;
  }
  X_THROW(ExceptionRegistryRequest, u"RegQueryValueEx(%s) failed unexpectedly! %s",
          krcsValueName.GetLpcwstr(), ErrorText(static_cast<DWORD>(lStatus)).GetLpcwstr());
}

namespace {

// Reads a value directly from the registry and takes the field `walk` reads
// from its first bytes; `rValue` stays as it is when the value cannot be read.
template <class T, class Walk>
void ReadDirectValue(const RegistryKey& kroKey, const CXString& krcsValueName, Walk walk, T& rValue) {
  ByteBuffer oData;
  if (!kroKey.GetValue(krcsValueName, oData)) return;
  const BYTE* pCursor = oData.data();
  DWORD dwRemaining = static_cast<DWORD>(oData.size());
  rValue = walk(pCursor, dwRemaining);
}

}  // namespace

bool RegistryKey::DoesValueExist(const CXString& krcsValueName) const {
  X_DEBUG_MSG(DebugMessageCategories::tracemsg,
              u"Calling RegQueryValueEx(%s) to try to get size of data (as a test for existence)",
              krcsValueName.GetLpcwstr());
  DWORD dwStatus;
  if (m_fUsePortMonitor) {
    dwStatus = GetPortMonitor(*this).DoesValueExist(m_hKey, krcsValueName);
  } else {
    DWORD dwType = 0;
    DWORD cbData = 0;
    dwStatus =
        static_cast<DWORD>(RegQueryValueExW(m_hKey, krcsValueName, nullptr, &dwType, nullptr, &cbData));
  }
  return dwStatus != ERROR_FILE_NOT_FOUND;
}

bool RegistryKey::GetBooleanValue(const CXString& krcsValueName, bool fDefault) const {
  bool fValue = fDefault;
  if (m_fUsePortMonitor) {
    if (!GetPortMonitor(*this).GetBooleanValue(m_hKey, krcsValueName, fValue)) fValue = fDefault;
  } else {
    ReadDirectValue(*this, krcsValueName,
                    [](const BYTE*& p, DWORD& n) { return ByteBuffer::WalkBufferToGetByte(p, n) != 0; }, fValue);
  }
  X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"returning '%s'", fValue ? u"True" : u"False");
  return fValue;
}

LONG RegistryKey::GetLongValue(const CXString& krcsValueName, LONG lDefault) const {
  LONG lValue = lDefault;
  if (m_fUsePortMonitor) {
    if (!GetPortMonitor(*this).GetLongValue(m_hKey, krcsValueName, lValue)) lValue = lDefault;
  } else {
    ReadDirectValue(*this, krcsValueName, ByteBuffer::WalkBufferToGetLong, lValue);
  }
  X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"returning '%ld", lValue);
  return lValue;
}

LONGLONG RegistryKey::GetLong64Value(const CXString& krcsValueName, LONGLONG llDefault) const {
  LONGLONG llValue = llDefault;
  if (m_fUsePortMonitor) {
    if (!GetPortMonitor(*this).GetLong64Value(m_hKey, krcsValueName, llValue)) llValue = llDefault;
  } else {
    ReadDirectValue(*this, krcsValueName, ByteBuffer::WalkBufferToGetLong64, llValue);
  }
  X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"returning '%Id", llValue);
  return llValue;
}

bool RegistryKey::GetClearBooleanValue(const CXString& krcsValueName, bool fDefault) const {
  if (m_fUsePortMonitor) {
    bool fValue = fDefault;
    if (!GetPortMonitor(*this).GetClearBooleanValue(m_hKey, krcsValueName, fValue)) fValue = fDefault;
    X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"returning '%s'", fValue ? u"True" : u"False");
    return fValue;
  }
  const bool fValue = GetBooleanValue(krcsValueName, fDefault);
  RegDeleteValueW(m_hKey, krcsValueName);
  return fValue;
}

LONG RegistryKey::GetIncLongValue(const CXString& krcsValueName, LONG lDefault, LONG lBound) const {
  if (lBound == 0)
    X_THROW(ExceptionInvalidArgument, u"GetIncLongValue(%s): a bound of 0 is not allowed",
            krcsValueName.GetLpcwstr());
  LONG lValue = lDefault;
  if (m_fUsePortMonitor) {
    if (!GetPortMonitor(*this).GetIncLongValue(m_hKey, krcsValueName, lValue, lBound)) lValue = lDefault;
  } else {
    ReadDirectValue(*this, krcsValueName, ByteBuffer::WalkBufferToGetLong, lValue);
    const_cast<RegistryKey*>(this)->SetLongValue(krcsValueName, NextBelow(lValue, lBound));
  }
  X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"returning '%ld", lValue);
  return lValue;
}

LONGLONG RegistryKey::GetIncLong64Value(const CXString& krcsValueName, LONGLONG llDefault,
                                        LONGLONG llBound) const {
  if (llBound == 0)
    X_THROW(ExceptionInvalidArgument, u"GetIncLong64Value(%s): a bound of 0 is not allowed",
            krcsValueName.GetLpcwstr());
  LONGLONG llValue = llDefault;
  if (m_fUsePortMonitor) {
    if (!GetPortMonitor(*this).GetIncLong64Value(m_hKey, krcsValueName, llValue, llBound))
      llValue = llDefault;
  } else {
    ReadDirectValue(*this, krcsValueName, ByteBuffer::WalkBufferToGetLong64, llValue);
    const_cast<RegistryKey*>(this)->SetLong64Value(krcsValueName, NextBelow(llValue, llBound));
  }
  X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"returning '%Id", llValue);
  return llValue;
}

CXString RegistryKey::GetStringValue(const CXString& krcsValueName, const CXString& krcsDefault) const {
  CXString csValue = krcsDefault;
  if (m_fUsePortMonitor) {
    if (!GetPortMonitor(*this).GetStringValue(m_hKey, krcsValueName, csValue)) csValue = krcsDefault;
  } else {
    ByteBuffer oData;
    if (GetValue(krcsValueName, oData)) {
      // UTF-16 code units, embedded NULs kept; exactly one final NUL dropped.
      size_t cUnits = oData.size() / 2;
      if (cUnits > 0 && oData[2 * cUnits - 2] == 0 && oData[2 * cUnits - 1] == 0) --cUnits;
      if (cUnits > static_cast<size_t>(INT_MAX - 1)) cUnits = static_cast<size_t>(INT_MAX - 1);
      csValue.Empty();
      if (cUnits > 0) {
        LPWSTR pszBuffer = csValue.GetBuffer(static_cast<int>(cUnits));
        for (size_t i = 0; i < cUnits; ++i)
          pszBuffer[i] = static_cast<WCHAR>(oData[2 * i] | (static_cast<WCHAR>(oData[2 * i + 1]) << 8));
        csValue.ReleaseBuffer(static_cast<int>(cUnits));
      }
    }
  }
  X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"returning '%s'", csValue.GetLpcwstr());
  return csValue;
}

ByteBuffer RegistryKey::GetBytesValue(const CXString& krcsValueName, const ByteBuffer& krbufDefault) const {
  ByteBuffer oValue;
  if (m_fUsePortMonitor) {
    if (!GetPortMonitor(*this).GetBytesValue(m_hKey, krcsValueName, oValue)) oValue = krbufDefault;
  } else if (!GetValue(krcsValueName, oValue)) {
    oValue = krbufDefault;
  }
  X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"returning %ld bytes", static_cast<LONG>(oValue.size()));
  return oValue;
}

bool RegistryKey::QueryMultipleValues(std::vector<value_entW>& rvEntries, ByteBuffer& rbufValues,
                                      bool fThrow) {
  DWORD dwStatus;
  if (m_fUsePortMonitor) {
    dwStatus = GetPortMonitor(*this).QueryMultipleValues(m_hKey, rvEntries, rbufValues);
  } else {
    const DWORD dwCount = static_cast<DWORD>(rvEntries.size());
    const bool fWasEmpty = rbufValues.empty();
    // A first read into room most lists fit: the values come in one call,
    // and the buffer is cut to their size. Else it is sized as asked.
    if (fWasEmpty) rbufValues.assign(kcbFirstMultipleRead, 0);
    DWORD dwTotal = static_cast<DWORD>(rbufValues.size());
    dwStatus = static_cast<DWORD>(RegQueryMultipleValuesW(m_hKey, rvEntries.data(), dwCount,
                                                          reinterpret_cast<LPWSTR>(rbufValues.data()), &dwTotal));
    if (fWasEmpty && dwStatus == ERROR_SUCCESS) {
      rbufValues.resize(dwTotal != 0 ? dwTotal : 1);  // no move: the entries point into it
    } else if (fWasEmpty && dwStatus != ERROR_MORE_DATA) {
      rbufValues.assign(1, 0);
    }
    // Values that grew between the size request and the read are read again.
    for (int iAttempt = 0; dwStatus == ERROR_MORE_DATA && iAttempt < kMaxReadAttempts; ++iAttempt) {
      X_DEBUG_MSG(DebugMessageCategories(),
                  u"RegQueryMultipleValues() requires a buffer size of %lu. Resizing and trying again",
                  dwTotal);
      if (dwTotal == 0) dwTotal = 1;
      rbufValues.assign(dwTotal, 0);
      dwStatus = static_cast<DWORD>(RegQueryMultipleValuesW(
          m_hKey, rvEntries.data(), dwCount, reinterpret_cast<LPWSTR>(rbufValues.data()), &dwTotal));
    }
  }
  if (dwStatus == ERROR_SUCCESS) return true;
  if (dwStatus == ERROR_FILE_NOT_FOUND) return false;
  const CXString csError = ErrorText(dwStatus);
  if (!fThrow || m_fSpoolerContext) {
    X_DEBUG_MSG(DebugMessageCategories(),
                u"Call to RegQueryMultipleValues() failed! Buffer size for the %u entries was %ld bytes. %s",
                static_cast<unsigned>(rvEntries.size()), static_cast<LONG>(rbufValues.size()),
                csError.GetLpcwstr());
    return false;
  }
  X_THROW(ExceptionRegistryRequest,
          u"Call to RegQueryMultipleValues() failed! Buffer size for the %u entries was %ld bytes. %s",
          static_cast<unsigned>(rvEntries.size()), static_cast<LONG>(rbufValues.size()),
          csError.GetLpcwstr());
}

// ---------------------------------------------------------------------------
// Writing values

void RegistryKey::SetBooleanValue(const CXString& krcsValueName, bool fValue) {
  if (m_fUsePortMonitor) {
    GetPortMonitor(*this).SetBooleanValue(m_hKey, krcsValueName, fValue);
    return;
  }
  SetValue(krcsValueName, REG_BINARY, ByteBuffer::createFromByteValue(fValue ? 1 : 0));
}

void RegistryKey::SetLongValue(const CXString& krcsValueName, LONG lValue) {
  if (m_fUsePortMonitor) {
    GetPortMonitor(*this).SetLongValue(m_hKey, krcsValueName, lValue);
    return;
  }
  SetValue(krcsValueName, REG_DWORD, ByteBuffer::createFromLongValue(lValue));
}

void RegistryKey::SetLong64Value(const CXString& krcsValueName, LONGLONG llValue) {
  if (m_fUsePortMonitor) {
    GetPortMonitor(*this).SetLong64Value(m_hKey, krcsValueName, llValue);
    return;
  }
  SetValue(krcsValueName, REG_QWORD, ByteBuffer::createFromLong64Value(llValue));
}

void RegistryKey::SetStringValue(const CXString& krcsValueName, const CXString& krcsValue) {
  if (m_fUsePortMonitor) {
    GetPortMonitor(*this).SetStringValue(m_hKey, krcsValueName, krcsValue);
    return;
  }
  ByteBuffer oData;
  oData.append(krcsValue);
  oData.appendNullChar();
  SetValue(krcsValueName, REG_SZ, oData);
}

void RegistryKey::SetBytesValue(const CXString& krcsValueName, const ByteBuffer& krbufValue) {
  if (m_fUsePortMonitor) {
    GetPortMonitor(*this).SetBytesValue(m_hKey, krcsValueName, krbufValue);
    return;
  }
  SetValue(krcsValueName, REG_BINARY, krbufValue);
}

void RegistryKey::SetValue(const CXString& krcsValueName, DWORD dwType, const ByteBuffer& krbufData) {
  X_DEBUG_MSG(DebugMessageCategories::tracemsg, u"Calling RegSetValueEx(%s) to set the value.",
              krcsValueName.GetLpcwstr());
  const LONG lStatus =
      RegSetValueExW(m_hKey, krcsValueName, 0, dwType, krbufData.empty() ? nullptr : krbufData.data(),
                     static_cast<DWORD>(krbufData.size()));
  if (lStatus != ERROR_SUCCESS) {
    X_THROW(ExceptionRegistryRequest, u"RegSetValueEx(%s) failed unexpectedly! %s",
            krcsValueName.GetLpcwstr(), ErrorText(static_cast<DWORD>(lStatus)).GetLpcwstr());
  }
}

// ---------------------------------------------------------------------------
// Listing and counting

int RegistryKey::GetCountOfSubKeys() const {
  if (!IsKeyValid()) return 0;
  DWORD dwCount = 0;
  DWORD dwStatus;
  if (m_fUsePortMonitor) {
    OrdanPortMonitor& roMonitor = GetPortMonitor(*this);
    dwCount = static_cast<DWORD>(roMonitor.GetCountOfSubKeys(m_hKey));
    dwStatus = roMonitor.GetStatus();
  } else {
    dwStatus = static_cast<DWORD>(RegQueryInfoKeyW(m_hKey, nullptr, nullptr, nullptr, &dwCount, nullptr,
                                                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
  }
  X_ASSERT(dwStatus == (DWORD)0L,
           u"Error calling GetCountOfSubKeys(). Does the hKey have the required permissions (e.g. KEY_WRITE "
           u"does not "
           u"include queries.): %s",
           ErrorText(dwStatus).GetLpcwstr());
  if (dwStatus != 0) return 0;
  return dwCount > static_cast<DWORD>(INT_MAX) ? INT_MAX : static_cast<int>(dwCount);
}

int RegistryKey::GetCountOfValues() const {
  if (!IsKeyValid()) return 0;
  DWORD dwCount = 0;
  DWORD dwStatus;
  if (m_fUsePortMonitor) {
    OrdanPortMonitor& roMonitor = GetPortMonitor(*this);
    dwCount = static_cast<DWORD>(roMonitor.GetCountOfValues(m_hKey));
    dwStatus = roMonitor.GetStatus();
  } else {
    dwStatus = static_cast<DWORD>(RegQueryInfoKeyW(m_hKey, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                   nullptr, &dwCount, nullptr, nullptr, nullptr, nullptr));
  }
  X_ASSERT(dwStatus == (DWORD)0L,
           u"Error calling GetCountOfValues(). Does the hKey have the required permissions (e.g. KEY_WRITE "
           u"does not "
           u"include queries.): %s",
           ErrorText(dwStatus).GetLpcwstr());
  if (dwStatus != 0) return 0;
  return dwCount > static_cast<DWORD>(INT_MAX) ? INT_MAX : static_cast<int>(dwCount);
}

bool RegistryKey::AnySubKeysExist() const {
  if (!IsKeyValid()) return false;
  bool fAnswer;
  DWORD dwStatus;
  if (m_fUsePortMonitor) {
    OrdanPortMonitor& roMonitor = GetPortMonitor(*this);
    fAnswer = roMonitor.GetCountOfSubKeys(m_hKey) != 0;
    dwStatus = roMonitor.GetStatus();
  } else {
    WCHAR szName[260] = {};
    DWORD cchName = 260;
    dwStatus =
        static_cast<DWORD>(RegEnumKeyExW(m_hKey, 0, szName, &cchName, nullptr, nullptr, nullptr, nullptr));
    // A first sub-key whose name does not fit still exists.
    fAnswer = dwStatus == ERROR_SUCCESS || dwStatus == ERROR_MORE_DATA;
    if (dwStatus == ERROR_MORE_DATA) return true;
  }
  X_ASSERT(dwStatus == 0L || dwStatus == 259L, u"Error enumerating reg subkeys to count them: %s",
           ErrorText(dwStatus).GetLpcwstr());
  return fAnswer;
}

bool RegistryKey::EnumKeyNames(std::vector<CXString>& rvNames) const {
  return EnumKeyNamesAndValueNames(rvNames, true);
}

bool RegistryKey::EnumValueNames(std::vector<CXString>& rvNames) const {
  return EnumKeyNamesAndValueNames(rvNames, false);
}

bool RegistryKey::EnumKeyNamesAndValueNames(std::vector<CXString>& rvNames, bool fSubKeys) const {
  rvNames.clear();
  if (!IsKeyValid()) return false;
  DWORD dwStatus;
  if (m_fUsePortMonitor) {
    OrdanPortMonitor& roMonitor = GetPortMonitor(*this);
    dwStatus = fSubKeys ? roMonitor.EnumKeyNames(m_hKey, rvNames) : roMonitor.EnumValueNames(m_hKey, rvNames);
    // The monitor delivers a whole list with the status 0 or 259.
    if (dwStatus == 0 || dwStatus == 259) return !rvNames.empty();
    X_ASSERT(
        dwStatus == 0L || dwStatus == 259L,
        u"Error calling RegQueryInfoKey(). Does the hKey have the required permissions (e.g. KEY_WRITE does "
        u"not include queries.): %s",
        ErrorText(dwStatus).GetLpcwstr());
    rvNames.clear();
    return false;
  }

  // Listed without asking the key's counts and longest names first (that
  // query costs as much as the listing): a name longer than the room grows
  // it and is asked again.
  constexpr DWORD kcchFirstRoom = 256;
  constexpr DWORD kcchLargestRoom = 32768;
  std::vector<WCHAR> vName(kcchFirstRoom, 0);
  bool fAnyNamed = false;
  for (DWORD dwIndex = 0;;) {
    DWORD cchName = static_cast<DWORD>(vName.size());
    dwStatus = fSubKeys ? static_cast<DWORD>(RegEnumKeyExW(m_hKey, dwIndex, vName.data(), &cchName, nullptr,
                                                           nullptr, nullptr, nullptr))
                        : static_cast<DWORD>(RegEnumValueW(m_hKey, dwIndex, vName.data(), &cchName, nullptr,
                                                           nullptr, nullptr, nullptr));
    if (dwStatus == ERROR_MORE_DATA && vName.size() < kcchLargestRoom) {
      vName.assign(std::min<size_t>(vName.size() * 8, kcchLargestRoom), 0);
      continue;
    }
    if (dwStatus != 0) break;
    if (cchName > vName.size() - 1) cchName = static_cast<DWORD>(vName.size() - 1);
    rvNames.emplace_back(vName.data(), static_cast<int>(cchName));
    fAnyNamed = fAnyNamed || cchName != 0;
    ++dwIndex;
  }
  // Only unnamed entries (the default value): nothing is listed.
  if (dwStatus == 259 && !fAnyNamed) {
    rvNames.clear();
    return false;
  }
  if (dwStatus == 259) return true;
  X_ASSERT(dwStatus == (DWORD)259L, u"Error enumerating reg keys or values: %s",
           ErrorText(dwStatus).GetLpcwstr());
  rvNames.clear();
  return false;
}

// ---------------------------------------------------------------------------
// Deleting, renaming, copying

LONG RegistryKey::DeleteValue(const CXString& krcsValueName) {
  if (m_fUsePortMonitor) {
    OrdanPortMonitor& roMonitor = GetPortMonitor(*this);
    return static_cast<LONG>(IsKeyValid() ? roMonitor.DeleteValue(m_hKey, krcsValueName)
                                          : roMonitor.DeleteValue(m_eHKeyRegistry, nullptr, krcsValueName));
  }
  return RegDeleteValueW(m_hKey, krcsValueName);
}

LONG RegistryKey::DeleteKey(const CXString& krcsSubKey) {
  if (m_fUsePortMonitor) {
    OrdanPortMonitor& roMonitor = GetPortMonitor(*this);
    return static_cast<LONG>(IsKeyValid() ? roMonitor.DeleteKey(m_hKey, krcsSubKey)
                                          : roMonitor.DeleteKey(m_eHKeyRegistry, krcsSubKey));
  }
  return RegDeleteKeyW(m_hKey, krcsSubKey);
}

LONG RegistryKey::DeleteKeyAndSubkeys(const CXString& krcsSubKey) {
  if (m_fUsePortMonitor) {
    OrdanPortMonitor& roMonitor = GetPortMonitor(*this);
    return static_cast<LONG>(IsKeyValid() ? roMonitor.DeleteKeyAndSubkeys(m_hKey, krcsSubKey)
                                          : roMonitor.DeleteKeyAndSubkeys(m_eHKeyRegistry, krcsSubKey));
  }
  return RegDeleteTreeW(m_hKey, krcsSubKey);
}

bool RegistryKey::RenameValue(const CXString& krcsOldName, const CXString& krcsNewName) {
  if (m_fUsePortMonitor) {
    OrdanPortMonitor& roMonitor = GetPortMonitor(*this);
    return IsKeyValid() ? roMonitor.RenameValue(m_hKey, krcsOldName, krcsNewName)
                        : roMonitor.RenameValue(m_eHKeyRegistry, nullptr, krcsOldName, krcsNewName);
  }
  DWORD dwType = 0;
  ByteBuffer oData;
  bool fSizeQueried = false;
  if (ReadValueData(m_hKey, krcsOldName, &dwType, oData, &fSizeQueried) != ERROR_SUCCESS) return false;
  const BYTE* pData = oData.empty() ? nullptr : oData.data();
  const DWORD cbData = static_cast<DWORD>(oData.size());

  // A new name that differs only in case must replace the old value, whose
  // name would otherwise be kept.
  const bool fSameName = krcsOldName.CompareNoCase(krcsNewName) == 0;
  bool fOldDeleted = false;
  if (fSameName) fOldDeleted = RegDeleteValueW(m_hKey, krcsOldName) == ERROR_SUCCESS;

  if (RegSetValueExW(m_hKey, krcsNewName, 0, dwType, pData, cbData) == ERROR_SUCCESS)
    return fOldDeleted || RegDeleteValueW(m_hKey, krcsOldName) == ERROR_SUCCESS;
  // The write failed: put back what was deleted, and report the failure.
  if (fOldDeleted) RegSetValueExW(m_hKey, krcsOldName, 0, dwType, pData, cbData);
  return false;
}

LONG RegistryKey::CopyKeyAndSubkeysFrom(_HKEYREGISTRY_ eSourceHive, const CXString& krcsSourceSubKey) {
  if (m_fUsePortMonitor) {
    OrdanPortMonitor& roMonitor = GetPortMonitor(*this);
    roMonitor.CopyKeyAndSubkeysFrom(eSourceHive, m_hKey, krcsSourceSubKey, nullptr, nullptr);
    return static_cast<LONG>(roMonitor.GetStatus());
  }
  return SHCopyKeyW(OrdanPortMonitor::GetRegHkeyFromContext(eSourceHive, false), krcsSourceSubKey, m_hKey, 0);
}

LONG RegistryKey::CopyKeyAndSubkeysFrom(_HKEYREGISTRY_ eSourceHive, const CXString& krcsSourceSubKey,
                                        const CXString& krcsSourceSid) {
  if (m_fUsePortMonitor) {
    OrdanPortMonitor& roMonitor = GetPortMonitor(*this);
    roMonitor.CopyKeyAndSubkeysFrom(eSourceHive, m_hKey, krcsSourceSubKey, m_csSID, krcsSourceSid);
    return static_cast<LONG>(roMonitor.GetStatus());
  }
  return SHCopyKeyW(OrdanPortMonitor::GetRegHkeyFromContext(eSourceHive, false), krcsSourceSubKey, m_hKey, 0);
}

// ---------------------------------------------------------------------------
// Checks on the current user's hive

bool RegistryKey::DoesThreadHavePermissiontoWriteToHkcu() {
  if (DriverLoadedContext().IsSpoolerContext()) return true;
  if (OrdanPortMonitor(false).IsOrdanPortMonitorFunctional(true)) return true;
  try {
    RegistryKey oRoot(HKeyRegistry::Hkey_Current_User, false, true);
    LONG lStatus = ERROR_INVALID_HANDLE;
    return CreateRegistryKey(oRoot, CXString(u"Software"), KEY_WRITE, lStatus, false) != nullptr;
  } catch (const ExceptionRegistryRequest&) {
    return false;
  }
}

bool RegistryKey::IsHkcuRegistryHiveHkuDotDefault() {
  try {
    // The path of the user's versioned area does not depend on the hive the
    // User object names.
    const User oUser(HKeyRegistry::Hkey_Current_User, CXString(u"PrinterDriver"));
    const CXString csPath = oUser.BuildRegistryPath(CXString(), true, false);
    RegistryKey oRoot(HKeyRegistry::Hkey_Current_User, false, false);
    const RegistryKey oKey = CreateRegistryKey(oRoot, csPath, KEY_READ, false);
    return oKey.GetStringValue(CXString(u"Hive"), CXString()).Compare(u".default") == 0;
  } catch (const ExceptionRegistryRequest&) {
    return false;
  }
}

#undef ORDAN_FILE_CATEGORIES
