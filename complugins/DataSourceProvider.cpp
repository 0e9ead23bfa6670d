#include "DataSourceProvider.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "AttributeBytes.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesListIterator.h"
#include "AttributeBytesRawList.h"
#include "AutoConfig.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "Crc32.h"
#include "DataCache.h"
#include "DataModelIds.h"
#include "DeviceSettingsManager.h"
#include "DriverVersion.h"
#include "LearningLock.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "PersistentAttributes.h"
#include "Printer.h"

namespace {

constexpr LPCWSTR kszInfoNuggets = u"XDataModelInfoNuggets";
constexpr LPCWSTR kszState = u"XDataModelState";
constexpr LPCWSTR kszInstallableOptionsState = u"XInstallableOptionsState";
constexpr LPCWSTR kszAutoConfig = u"XAutoConfig";

// The CRC of a text's UTF-16 code units, little-endian, no terminator.
DWORD TextCrc(const CXString& krcsText, const DWORD* kpdwStart) {
  std::vector<BYTE> vBytes;
  vBytes.reserve(size_t(krcsText.GetLength()) * 2);
  for (int i = 0; i < krcsText.GetLength(); ++i) {
    const char16_t ch = krcsText.GetAt(i);
    vBytes.push_back(BYTE(ch));
    vBytes.push_back(BYTE(ch >> 8));
  }
  const DWORD cb = DWORD(vBytes.size());
  return kpdwStart == nullptr ? Crc32::GetCrc(vBytes.data(), cb) : Crc32::GetCrc(vBytes.data(), cb, *kpdwStart);
}

// The CRC of the stored device settings that a model state belongs to: all
// but the installed options and the stapling they give the device, which
// every model takes from the stored settings themselves
// (StoredInstalledOptions), so that a change of them outdates no account's
// state. Settings that do not decode count whole.
DWORD DecodedConfigurationCrc(const ByteBuffer& krbufSettings, DWORD dwWholeCrc) {
  try {
    // Made from the state itself: an empty one made first would be thrown away.
    DriverVersion oVersion;
    const PersistentAttributes oAttributes(krbufSettings, false, &oVersion);
    AttributeBytesRawList oList;
    oAttributes.GetAttributeBytesListForNameSpace(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oList);
    // In the order of their identifiers: a store that rewrote the same
    // settings in another order changed nothing.
    AttributeBytesIndexedList oOthers;
    bool fInstalled = false;
    for (std::unique_ptr<AttributeBytesListIterator> apo = oList.GetIterator(); oList.IsValid(*apo);) {
      const AttributeBytes koRecord = oList.GetNextAttributeBytes(*apo);
      const AttributeBytesId& kroId = koRecord.GetAttributeBytesId();
      const LONG klFeature = kroId.GetAttributeBytesIdType() == AttributeBytesId::ABIDE_FEATURE
                                 ? static_cast<const AttributeBytesFeatureId&>(kroId).GetFeatureId()
                                 : 0;
      if (klFeature == DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL ||
          klFeature == DataModelIds::FEAT_DEVICE_STAPLE) {
        fInstalled = true;
        continue;
      }
      oOthers.AddAttributeBytes(koRecord);
    }
    if (!fInstalled) return dwWholeCrc;
    AttributeBytesRawList oInOrder;
    oInOrder.ImportFromIndexedList(oOthers);
    const ByteBuffer kbufOthers = std::move(oInOrder).GetAttributeBytesRawListState();
    return Crc32::GetCrc(kbufOthers.getLpbyte(), kbufOthers.getDword());
  } catch (const std::exception&) {
    return dwWholeCrc;
  }
}

// The last settings judged and their CRC. Valid while the bytes and the
// whole CRC are the same: the CRC is made of nothing else. Each provider of a
// job judges the same stored settings.
struct JudgedSettings {
  std::mutex oLock;
  std::vector<BYTE> vbSettings;
  DWORD dwWholeCrc = 0;
  DWORD dwCrc = 0;
  bool fKept = false;
};

// The module's own, gone with it: a plug-in module is unloaded, and what it
// kept on the heap would be lost at each unload.
JudgedSettings& TheJudgedSettings() {
  static JudgedSettings s_oJudged;
  return s_oJudged;
}

DWORD ConfigurationCrc(const ByteBuffer& krbufSettings, DWORD dwWholeCrc) {
  JudgedSettings& roJudged = TheJudgedSettings();
  const BYTE* kpbSettings = krbufSettings.getLpbyte();
  const size_t kcbSettings = krbufSettings.getDword();
  {
    std::lock_guard<std::mutex> oLock(roJudged.oLock);
    if (roJudged.fKept && roJudged.dwWholeCrc == dwWholeCrc && roJudged.vbSettings.size() == kcbSettings &&
        (kcbSettings == 0 || std::memcmp(roJudged.vbSettings.data(), kpbSettings, kcbSettings) == 0))
      return roJudged.dwCrc;
  }
  const DWORD kdwCrc = DecodedConfigurationCrc(krbufSettings, dwWholeCrc);
  try {
    std::lock_guard<std::mutex> oLock(roJudged.oLock);
    roJudged.fKept = false;
    roJudged.vbSettings.assign(kpbSettings, kpbSettings + kcbSettings);
    roJudged.dwWholeCrc = dwWholeCrc;
    roJudged.dwCrc = kdwCrc;
    roJudged.fKept = true;
  } catch (const std::exception&) {
    // Nothing kept: the next judgement decodes again.
  }
  return kdwCrc;
}

}  // namespace

DataSourceProvider::DataSourceProvider() = default;

DataSourceProvider::~DataSourceProvider() = default;

DataSourceProvider::HeldStateValidity::HeldStateValidity(DataSourceProvider& roProvider)
    : m_roProvider(roProvider), m_fOutermost(!roProvider.m_fHoldStateValidity) {
  m_roProvider.m_fHoldStateValidity = true;
}

DataSourceProvider::HeldStateValidity::~HeldStateValidity() {
  if (!m_fOutermost) return;
  m_roProvider.m_fHoldStateValidity = false;
  Forget();
}

void DataSourceProvider::InitializeDataCache(HANDLE hPrinter) {
  if (m_apoDataCache) return;
  Printer oPrinter(hPrinter);
  CXString csPort;
  oPrinter.GetPrinterPort(hPrinter, csPort);
  const CXString csModel = oPrinter.GetPrinterDataString(u"PrinterDriverData", u"xHylCurrentModel");
  // Port and model enter the cache's seed: values written for another port
  // or model read as absent.
  const DWORD dwPortCrc = TextCrc(csPort, nullptr);
  const DWORD dwSeed = TextCrc(csModel, &dwPortCrc);
  m_apoDataCache = std::make_unique<DataCache>(
      hPrinter, OrdanUtilities::GetPrinterPortNameCompatibleWithRegistryAndFiles(csPort, false), true, dwSeed, true);
}

bool DataSourceProvider::ComputeInstallableOptionsState(HANDLE hPrinter, bool fForce, LONG& rlState) {
  Printer oPrinter(hPrinter);
  DeviceSettingsManager oDeviceSettings(oPrinter);
  ByteBuffer bufData;
  DWORD dwDeviceSettingsCrc = 0;
  if (!oDeviceSettings.GetDeviceSettingsDataFromStorage(bufData, dwDeviceSettingsCrc, fForce) || bufData.empty())
    return false;
  dwDeviceSettingsCrc = ConfigurationCrc(bufData, dwDeviceSettingsCrc);
  m_apoDataCache->GetCachedBytesValue(kszAutoConfig, bufData, nullptr, false);
  // The auto-configuration seals its record with a seed of its own and
  // files it under the device's address: read here it is always absent.
  // Its own reading makes the device's first answer (or a changed one)
  // outdate a state built without it.
  if (bufData.empty()) bufData = AutoConfig::GetCachedDeviceData(hPrinter);
  rlState = LONG(Crc32::GetCrc(bufData.getLpbyte(), bufData.getDword(), dwDeviceSettingsCrc));
  return true;
}

void DataSourceProvider::SetBlob(HANDLE hPrinter, LPCWSTR pszValueName, const ByteBuffer& krbufBlob, bool fForce) {
  m_oHeldStateValidity.reset();
  InitializeDataCache(hPrinter);
  if (!m_apoDataCache) return;
  if (!m_apoDataCache->SetCachedValue(pszValueName, krbufBlob, false)) {
    // An older value must not pass for the new one: the state recorded
    // next would vouch for it.
    X_DEBUG_MSG(DebugMessageCategories::registry, u"The data cache did not store %s; its older value is dropped.",
                pszValueName);
    m_apoDataCache->DeleteCache(pszValueName, false);
    return;
  }
  LONG lState = 0;
  if (ComputeInstallableOptionsState(hPrinter, fForce, lState))
    m_apoDataCache->SetCachedValue(kszInstallableOptionsState, lState, false);
}

LONG DataSourceProvider::IsValidBlob(HANDLE hPrinter, LPCWSTR pszValueName, bool fForce, bool fReport) {
  InitializeDataCache(hPrinter);
  if (!m_apoDataCache) return -1;
  ByteBuffer bufBlob;
  m_apoDataCache->GetCachedBytesValue(pszValueName, bufBlob, nullptr, false);
  if (bufBlob.empty()) {
    if (fReport)
      X_DEBUG_MSG(DebugMessageCategories::registry,
                  u"IsValidDataModelInfoNuggetsCache: XModelInfoNuggets cache not found.");
    return -1;
  }
  const LONG lStored = m_apoDataCache->GetCachedLongValue(kszInstallableOptionsState, -1, nullptr);
  if (lStored == -1) return -1;
  LONG lCurrent = 0;
  if (!ComputeInstallableOptionsState(hPrinter, fForce, lCurrent)) return -1;
  if (lStored == lCurrent) return 1;
  if (fReport)
    X_DEBUG_MSG(DebugMessageCategories::registry,
                u"IsValidDataModelInfoNuggetsCache: XInstallableOptionsState CRC Mismatch. Old=%d, New=%d", lStored,
                lCurrent);
  return 0;
}

void DataSourceProvider::DeleteBlob(HANDLE hPrinter, LPCWSTR pszValueName) {
  m_oHeldStateValidity.reset();
  InitializeDataCache(hPrinter);
  if (!m_apoDataCache) return;
  m_apoDataCache->DeleteCache(pszValueName, false);
  m_apoDataCache->DeleteCache(kszInstallableOptionsState, false);
}

void DataSourceProvider::GetBlob(HANDLE hPrinter, LPCWSTR pszValueName, ByteBuffer& rbufBlob) {
  rbufBlob.clear();
  InitializeDataCache(hPrinter);
  if (!m_apoDataCache) return;
  m_apoDataCache->GetCachedBytesValue(pszValueName, rbufBlob, nullptr, false);
}

void DataSourceProvider::SetDataModelInfoNuggetsCache(HANDLE hPrinter, const ByteBuffer& krbufInfoNuggets) {
  SetBlob(hPrinter, kszInfoNuggets, krbufInfoNuggets, true);
}

LONG DataSourceProvider::IsValidDataModelInfoNuggetsCache(HANDLE hPrinter) {
  return IsValidBlob(hPrinter, kszInfoNuggets, true, true);
}

void DataSourceProvider::DeleteDataModelInfoNuggetsCache(HANDLE hPrinter) { DeleteBlob(hPrinter, kszInfoNuggets); }

void DataSourceProvider::GetDataModelInfoNuggetsCache(HANDLE hPrinter, ByteBuffer& rbufInfoNuggets) {
  GetBlob(hPrinter, kszInfoNuggets, rbufInfoNuggets);
}

void DataSourceProvider::SetDataModelStateCache(HANDLE hPrinter, const ByteBuffer& krbufState) {
  SetBlob(hPrinter, kszState, krbufState, false);
}

LONG DataSourceProvider::IsValidDataModelStateCache(HANDLE hPrinter) {
  if (m_oHeldStateValidity && m_oHeldStateValidity->first == hPrinter) return m_oHeldStateValidity->second;
  const LONG klValid = IsValidBlob(hPrinter, kszState, false, false);
  if (m_fHoldStateValidity) m_oHeldStateValidity.emplace(hPrinter, klValid);
  return klValid;
}

void DataSourceProvider::DeleteDataModelStateCache(HANDLE hPrinter) { DeleteBlob(hPrinter, kszState); }

void DataSourceProvider::GetDataModelStateCache(HANDLE hPrinter, ByteBuffer& rbufState) {
  GetBlob(hPrinter, kszState, rbufState);
}

bool DataSourceProvider::StateStoredByAnotherProcess(HANDLE hPrinter, LearningLock& roLearning) {
  Printer oPrinter(hPrinter);
  CXString csName, csPort;
  oPrinter.GetPrinterName(hPrinter, csName);
  oPrinter.GetPrinterPort(hPrinter, csPort);
  if (!roLearning.Take({csName, csPort, CXString(kszState)})) return false;
  // Asked again: a held answer is of before the wait.
  m_oHeldStateValidity.reset();
  if (IsValidDataModelStateCache(hPrinter) != 1) return false;
  roLearning.Release();
  return true;
}

void DataSourceProvider::ReleaseDataCache() {
  m_apoDataCache.reset();
  m_oHeldStateValidity.reset();
}
