#include "AccountIDSourceManager.h"

#include <memory>
#include <string>

#include "AccountIDSourceText.h"
#include "ByteBuffer.h"
#include "ConfigurationRepository.h"
#include "ConfigurationSourceFile.h"
#include "HKeyRegistry.h"
#include "LowRightsStorage.h"
#include "OrdanTiming.h"
#include "OrdanUtilities.h"
#include "PlatformTime.h"
#include "Printer.h"
#include "SimpleFile.h"
#include "TextResourceLoader.h"
#include "User.h"
#include "UtilitiesStaticOrder.h"

namespace {

// Names this manager keeps its state under.
ORDAN_STATIC_ORDER(ORDAN_ORDER_ACCOUNT_ID_NAMES) const CXString kcsConfiguration(u"Configuration");
ORDAN_STATIC_ORDER(ORDAN_ORDER_ACCOUNT_ID_NAMES)
const CXString kcsCacheExpirationInMinutes(u"CacheExpirationInMinutes");
ORDAN_STATIC_ORDER(ORDAN_ORDER_ACCOUNT_ID_NAMES)
const CXString kcsPrivateConfiguration(u"PrivateConfiguration");
ORDAN_STATIC_ORDER(ORDAN_ORDER_ACCOUNT_ID_NAMES)
const CXString kcsTimeStampLow(u"AccountIDSourceTimeStampLow");
ORDAN_STATIC_ORDER(ORDAN_ORDER_ACCOUNT_ID_NAMES)
const CXString kcsTimeStampHigh(u"AccountIDSourceTimeStampHigh");
ORDAN_STATIC_ORDER(ORDAN_ORDER_ACCOUNT_ID_NAMES)
const CXString kcsFileSizeHigh(u"AccountIDSourceFileSizeHigh");
ORDAN_STATIC_ORDER(ORDAN_ORDER_ACCOUNT_ID_NAMES)
const CXString kcsFileSizeLow(u"AccountIDSourceFileSizeLow");
ORDAN_STATIC_ORDER(ORDAN_ORDER_ACCOUNT_ID_NAMES) const CXString kcsSource(u"AccountIDSource");
ORDAN_STATIC_ORDER(ORDAN_ORDER_ACCOUNT_ID_NAMES) const CXString kcsSourceFile(u"AccountIDSourceFile");
ORDAN_STATIC_ORDER(ORDAN_ORDER_ACCOUNT_ID_NAMES)
const CXString kcsLastUpdateCheckTime(u"AccountIDSourceLastUpdateCheckTime");
ORDAN_STATIC_ORDER(ORDAN_ORDER_ACCOUNT_ID_NAMES) const CXString kcsPrinterDriver(u"PrinterDriver");
ORDAN_STATIC_ORDER(ORDAN_ORDER_ACCOUNT_ID_NAMES) const CXString kcsPrinterDriverData(u"PrinterDriverData");
ORDAN_STATIC_ORDER(ORDAN_ORDER_ACCOUNT_ID_NAMES) const CXString kcsCitrixPrinterData(u"CitrixPrinterData");
ORDAN_STATIC_ORDER(ORDAN_ORDER_ACCOUNT_ID_NAMES) const CXString kcsCreatedHow(u"CreatedHow");

const WCHAR kszCacheExtension[] = u".xcache";
constexpr UINT kAllowedCharactersTextId = 2590;
constexpr LONG kDefaultTimeoutMinutes = 1440;

// A client connection, or a queue that a terminal server made for a client's
// printer ("CitrixPrinterData"\"CreatedHow"): the path comes with the printer.
bool PathComesWithThePrinter(Printer& roPrinter, bool& rfRemote) {
  rfRemote = false;
  if (!roPrinter.IsValidHandle()) return false;
  rfRemote = roPrinter.IsRemotePrinterConnection();
  if (rfRemote) return true;
  return Printer::
             Marrow_cannot_use_GetPrinterDataEx_use_GetPrinterDataExMandatoryWrapper_in_Printer_class_instead(
                 roPrinter.GetPrinterHandle(false), kcsCitrixPrinterData, kcsCreatedHow) != nullptr;
}

CXString AllowedCharacters() { return TextResourceLoader::LoadStringW(kAllowedCharactersTextId); }

}  // namespace

AccountIDSourceManager::AccountIDSourceManager(const CXString& krcsPrinterName)
    : m_fReserved(false),
      m_lCacheTimeoutMinutes(kDefaultTimeoutMinutes),
      m_llReserved(0),
      m_fAccountIDsChanged(false),
      m_csPrinterName(krcsPrinterName),
      m_pLowRightsStorage(nullptr) {}

AccountIDSourceManager::AccountIDSourceManager(AccountIDSourceManager& roOther)
    : m_fReserved(roOther.m_fReserved),
      m_lCacheTimeoutMinutes(roOther.m_lCacheTimeoutMinutes),
      m_llReserved(roOther.m_llReserved),
      m_vReserved(roOther.m_vReserved),
      m_fAccountIDsChanged(roOther.m_fAccountIDsChanged),
      m_csPrinterName(roOther.m_csPrinterName),
      m_vAccountIDs(roOther.m_vAccountIDs),
      m_pLowRightsStorage(roOther.m_pLowRightsStorage) {
  roOther.m_pLowRightsStorage = nullptr;
}

AccountIDSourceManager& AccountIDSourceManager::operator=(AccountIDSourceManager& roOther) {
  if (this == &roOther) return *this;
  m_fReserved = roOther.m_fReserved;
  m_lCacheTimeoutMinutes = roOther.m_lCacheTimeoutMinutes;
  m_llReserved = roOther.m_llReserved;
  m_vReserved = roOther.m_vReserved;
  m_fAccountIDsChanged = roOther.m_fAccountIDsChanged;
  m_csPrinterName = roOther.m_csPrinterName;
  m_vAccountIDs = roOther.m_vAccountIDs;
  if (m_pLowRightsStorage != roOther.m_pLowRightsStorage) delete m_pLowRightsStorage;
  m_pLowRightsStorage = roOther.m_pLowRightsStorage;
  roOther.m_pLowRightsStorage = nullptr;
  return *this;
}

AccountIDSourceManager::~AccountIDSourceManager() { delete m_pLowRightsStorage; }

bool AccountIDSourceManager::HasAccountID() const { return !m_vAccountIDs.empty(); }
bool AccountIDSourceManager::HasAccountIDChanged() const { return m_fAccountIDsChanged; }
CXString AccountIDSourceManager::GetPrinterName() { return m_csPrinterName; }
void AccountIDSourceManager::SetCacheExpirationTimeoutFromRegistry(LONG lMinutes) {
  m_lCacheTimeoutMinutes = lMinutes;
}

bool AccountIDSourceManager::Validate(CXString csId) {
  return AccountIDSourceText::IsValidWith(csId, AllowedCharacters());
}

std::vector<CXString> AccountIDSourceManager::GetAccountIDs(const CXString& krcsPath) {
  { XTIMING_BASIC(); }
  m_vAccountIDs.clear();
  LowRightsStorage* pStorage = GetLowRightsStoragePtr();
  CXString csStored;
  bool fRead = false;
  if (GetAccountIDFileName(csStored, true) && csStored.CompareNoCase(krcsPath) != 0) {
    SaveAccountIDFileName(pStorage, krcsPath, false);
    fRead = true;  // a new file is always read
  } else {
    LONG lTimeout = 0;
    fRead = IsTimeToCheckForNewConfigurationFile(pStorage, lTimeout);
    if (!fRead) m_vAccountIDs = ReadVectorFromCacheOrRegistry();
  }
  if (fRead) {
    if (pStorage != nullptr) {
      try {
        pStorage->SetLong64Value(kcsSource, kcsLastUpdateCheckTime,
                                 ConfigurationRepository::GetCurrentTimeInSeconds());
      } catch (...) {
      }
    }
    FILETIME ftWrite;
    LARGE_INTEGER liSize;
    if (SimpleFile(krcsPath, SimpleFile::CEM_AS_STORED).FileExists() &&
        ConfigurationSourceFile::GetLastWriteTimeAndSize(krcsPath, ftWrite, liSize) && liSize.QuadPart != 0) {
      FILETIME ftStored = {0, 0};
      LARGE_INTEGER liStored;
      liStored.QuadPart = 0;
      if (pStorage != nullptr) {
        ftStored.dwLowDateTime = static_cast<DWORD>(pStorage->GetLongValue(kcsSource, kcsTimeStampLow, 0));
        ftStored.dwHighDateTime = static_cast<DWORD>(pStorage->GetLongValue(kcsSource, kcsTimeStampHigh, 0));
        liStored.QuadPart = static_cast<LONGLONG>(
            (static_cast<ULONGLONG>(static_cast<DWORD>(pStorage->GetLongValue(kcsSource, kcsFileSizeHigh, 0)))
             << 32) |
            static_cast<DWORD>(pStorage->GetLongValue(kcsSource, kcsFileSizeLow, 0)));
      }
      if (CompareFileTime(&ftWrite, &ftStored) != 0 || liStored.QuadPart != liSize.QuadPart) {
        if (pStorage != nullptr) {
          pStorage->SetLongValue(kcsSource, kcsTimeStampLow, static_cast<LONG>(ftWrite.dwLowDateTime));
          pStorage->SetLongValue(kcsSource, kcsTimeStampHigh, static_cast<LONG>(ftWrite.dwHighDateTime));
          pStorage->SetLongValue(kcsSource, kcsFileSizeLow, static_cast<LONG>(liSize.u.LowPart));
          pStorage->SetLongValue(kcsSource, kcsFileSizeHigh, liSize.u.HighPart);
        }
        ByteBuffer bufFile;
        SimpleFile(krcsPath, SimpleFile::CEM_AS_STORED).ReadTheFile(bufFile, 0);
        m_vAccountIDs = AccountIDSourceText::BuildList(bufFile.getAsStringValue(), AllowedCharacters());
        if (pStorage != nullptr) WriteVectorToCache(pStorage);
      } else {
        m_vAccountIDs = ReadVectorFromCacheOrRegistry();
      }
    }
  }
  if (m_vAccountIDs.empty()) HandleNoCustomAccountIDFile(GetLowRightsStoragePtr(), true);
  return m_vAccountIDs;
}

LONG AccountIDSourceManager::GetConfigurationTimeoutFromRegistry() {
  User oUser(Hkey_Local_Machine, kcsPrinterDriver);
  return oUser.GetUserDataLongFromRegistry(kcsConfiguration, kcsCacheExpirationInMinutes,
                                           kDefaultTimeoutMinutes, true);
}

bool AccountIDSourceManager::IsTimeToCheckForNewConfigurationFile(LowRightsStorage* pStorage,
                                                                  LONG& rlTimeout) {
  if (pStorage == nullptr) return true;
  if (OrdanUtilities::DidLogonTimeChange(pStorage, kcsSource, true)) {
    rlTimeout = 0;
    return true;
  }
  const LONGLONG llLast = pStorage->GetLong64Value(kcsSource, kcsLastUpdateCheckTime, 0);
  if (llLast == 0) {
    rlTimeout = 0;
    return true;
  }
  bool fRemote = false;
  if (!m_csPrinterName.IsEmpty()) {
    try {
      Printer oPrinter(m_csPrinterName.GetLpcwstr(), false);
      fRemote = oPrinter.IsValidHandle() && oPrinter.IsRemotePrinterConnection();
    } catch (...) {
    }
  }
  // Client queues use the timeout their caller set.
  rlTimeout = fRemote ? m_lCacheTimeoutMinutes : GetConfigurationTimeoutFromRegistry();
  // Minutes times 60 in 32 bits, as stored settings expect; the wrap is defined.
  const LONG lSeconds = static_cast<LONG>(static_cast<DWORD>(rlTimeout) * 60u);
  return ConfigurationRepository::GetCurrentTimeInSeconds() >= llLast + lSeconds;
}

bool AccountIDSourceManager::GetAccountIDFileName(CXString& rcsPath, bool fStorageOnly) {
  rcsPath.Empty();
  if (!fStorageOnly && !m_csPrinterName.IsEmpty()) {
    try {
      Printer oPrinter(m_csPrinterName.GetLpcwstr(), false);
      bool fRemote = false;
      if (PathComesWithThePrinter(oPrinter, fRemote)) {
        std::unique_ptr<ByteBuffer> apoData = Printer::
            Marrow_cannot_use_GetPrinterDataEx_use_GetPrinterDataExMandatoryWrapper_in_Printer_class_instead(
                oPrinter.GetPrinterHandle(false), kcsPrinterDriverData, kcsSourceFile);
        if (apoData) rcsPath = apoData->getAsStringValue();
        if (!rcsPath.IsBlank()) return true;
      }
    } catch (...) {
    }
  }
  LowRightsStorage* pStorage = GetLowRightsStoragePtr();
  if (pStorage == nullptr) return false;
  try {
    rcsPath = pStorage->GetStringValue(kcsSource, kcsSourceFile, rcsPath);
    return true;
  } catch (...) {
    return false;
  }
}

bool AccountIDSourceManager::SaveAccountIDFileName(LowRightsStorage* pStorage, const CXString& krcsPath,
                                                   bool fSkipStorage) {
  bool fResult = false;
  try {
    if (!fSkipStorage && pStorage != nullptr)
      fResult = pStorage->SetStringValue(kcsSource, kcsSourceFile, krcsPath);
    if (m_csPrinterName.IsEmpty()) return fResult;
    // An administrator publishes the path of a local queue for its clients.
    Printer oPrinter(m_csPrinterName.GetLpcwstr(), false);
    bool fRemote = false;
    if (!oPrinter.IsValidHandle() || PathComesWithThePrinter(oPrinter, fRemote)) return fResult;
    if (!User::IsThreadRunningAsAdmin() ||
        Printer::GetflagToRestrictPrinterDriverDataFromDeviceCapabilities() ||
        Printer::GetflagToRestrictPrinterDriverDataOnRendering())
      return fResult;
    Printer oAllAccess(m_csPrinterName.GetLpcwstr(), true);
    if (oAllAccess.IsValidHandle())
      fResult = oAllAccess.SetPrinterDataString(oAllAccess.GetPrinterHandle(false), kcsSourceFile, krcsPath);
  } catch (...) {
  }
  return fResult;
}

void AccountIDSourceManager::HandleNoCustomAccountIDFile(LowRightsStorage* pStorage, bool fForgetFile) {
  if (pStorage == nullptr) return;
  try {
    if (fForgetFile) {
      SaveAccountIDFileName(pStorage, CXString(), true);
      pStorage->DeleteLowRightsData(kcsSource, nullptr, kszCacheExtension);
    }
    pStorage->DeleteValue(kcsSource, kcsTimeStampLow);
    pStorage->DeleteValue(kcsSource, kcsTimeStampHigh);
    pStorage->DeleteValue(kcsSource, kcsFileSizeLow);
    pStorage->DeleteValue(kcsSource, kcsFileSizeHigh);
    pStorage->DeleteValue(kcsSource, kcsSourceFile);
  } catch (...) {
  }
}

void AccountIDSourceManager::HandleNoCustomAccountIDFile(bool) {
  HandleNoCustomAccountIDFile(GetLowRightsStoragePtr(), true);
}

void AccountIDSourceManager::WriteVectorToCache(LowRightsStorage* pStorage) {
  if (pStorage == nullptr || m_vAccountIDs.empty()) return;
  try {
    ByteBuffer buf = AccountIDSourceText::BuildCacheBytes(m_vAccountIDs);
    pStorage->SetEncryptedLowRightsDataValues(kcsSource, buf, nullptr, kszCacheExtension);
  } catch (...) {
  }
}

std::vector<CXString> AccountIDSourceManager::ReadVectorFromCacheOrRegistry() {
  m_vAccountIDs.clear();
  if (LowRightsStorage* pStorage = GetLowRightsStoragePtr()) {
    try {
      m_vAccountIDs = AccountIDSourceText::ReadCacheBytes(
          pStorage->GetEncryptedLowRightsDataValues(kcsSource, ByteBuffer(), 0, nullptr, kszCacheExtension));
    } catch (...) {
      m_vAccountIDs.clear();
    }
  }
  return m_vAccountIDs;
}

LowRightsStorage* AccountIDSourceManager::GetLowRightsStoragePtr() {
  if (m_pLowRightsStorage == nullptr && !m_csPrinterName.IsEmpty()) {
    try {
      m_pLowRightsStorage =
          new LowRightsStorage(m_csPrinterName, nullptr, kcsPrivateConfiguration, nullptr, Hkey_None);
    } catch (...) {
      m_pLowRightsStorage = nullptr;
    }
  }
  return m_pLowRightsStorage;
}
