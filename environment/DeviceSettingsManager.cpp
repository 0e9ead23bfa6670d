#include "DeviceSettingsManager.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <exception>

#include "AttributeBytes.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesListIterator.h"
#include "AttributeBytesListValue.h"
#include "AttributeBytesNameSpaces.h"
#include "AttributeBytesRawList.h"
#include "ByteBuffer.h"
#include "Crc32.h"
#include "DataModelVocabulary.h"
#include "DebugMessageCategories.h"
#include "DriverLoadedContext.h"
#include "DriverVersion.h"
#include "Identity.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "OrdanTiming.h"
#include "PersistentAttributes.h"
#include "PlatformProcess.h"
#include "Printer.h"
#include "PrinterSupport.h"
#include "Registry.h"

namespace {

using printersupport::kDriverDataKey;
constexpr char16_t kDeviceSettingsValue[] = u"OdqDeviceSettings";
constexpr char16_t kDeviceSettingsCrcValue[] = u"OdqDeviceSettingsCrc";
constexpr DWORD kRegBinary = 3;
// The installed options the device answered at the printer's last learning,
// in the form of "OdqDeviceSettings": what the settings hold otherwise is
// an administrator's choice.
constexpr char16_t kLearnedOptionsValue[] = u"OdqLearnedInstalledOptions";

// The device-settings list of a stored state. The bytes come from storage
// that other processes write, so they are decoded whole here; a state that
// does not decode gives false and leaves the output alone.
bool DecodeSettings(const ByteBuffer& krbufState, AttributeBytesRawList& roRawList) {
  try {
    // Made from the state itself: an empty one made first would be thrown away.
    DriverVersion oVersion;
    const PersistentAttributes oAttributes(krbufState, false, &oVersion);
    AttributeBytesRawList oList;
    oAttributes.GetAttributeBytesListForNameSpace(PersistentAttributes::GetDataModelDocPropNameSpaceId(), oList);
    roRawList = oList;
    return true;
  } catch (const OrdanException& e) {
    X_DEBUG_MSG(DebugMessageCategories::utils | DebugMessageCategories::errors,
                u"DeviceSettingsManager: stored device settings cannot be read: %s",
                e.GetExceptionMesage().GetLpcwstr());
  } catch (const std::exception&) {
    X_DEBUG_MSG(DebugMessageCategories::utils | DebugMessageCategories::errors,
                u"DeviceSettingsManager: stored device settings cannot be read.");
  }
  return false;
}

// The persistent-attributes state of a settings list, as "OdqDeviceSettings" holds it.
ByteBuffer StateOf(const AttributeBytesRawList& kroRawList) {
  AttributeBytesNameSpaces oNameSpaces;
  oNameSpaces.SetNameSpaceAttributes(PersistentAttributes::GetDataModelDocPropNameSpaceId(), kroRawList);
  return PersistentAttributes(oNameSpaces).GetPersistentAttributesState();
}

const AttributeBytesFeatureId& InstalledOptionsId() {
  static const AttributeBytesFeatureId s_oId(DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL);
  return s_oId;
}

// The installed-options record of a settings list, null when it has none
// or it holds no list.
const AttributeBytesListValue* InstalledOptionsOf(const AttributeBytesIndexedList& kroSettings) {
  const AttributeBytes* kpoRecord = kroSettings.GetAttributeBytesPtr(InstalledOptionsId());
  return kpoRecord != nullptr
             ? dynamic_cast<const AttributeBytesListValue*>(&kpoRecord->GetAttributeBytesValue())
             : nullptr;
}

// The learned settings with the installed options the device answers as at
// the last learning (kpoBefore) taken from the stored settings; the
// device's stapling follows the finisher it went with.
AttributeBytesRawList KeepTheChoicesTheDeviceLeft(const AttributeBytesRawList& kroLearned,
                                                  const AttributeBytesListValue& kroBefore,
                                                  const AttributeBytesIndexedList& kroStored) {
  AttributeBytesIndexedList oLearned;
  oLearned.ImportFromRawList(kroLearned);
  const AttributeBytesListValue* kpoNow = InstalledOptionsOf(oLearned);
  const AttributeBytesListValue* kpoStored = InstalledOptionsOf(kroStored);
  if (kpoNow == nullptr || kpoStored == nullptr) return kroLearned;
  AttributeBytesIndexedList oBefore, oStored;
  oBefore.ImportFromRawList(kroBefore.GetRawList());
  oStored.ImportFromRawList(kpoStored->GetRawList());
  const AttributeBytesRawList& kroNow = kpoNow->GetRawList();
  AttributeBytesRawList oKept;
  bool fChanged = false, fFinisherKept = false;
  for (std::unique_ptr<AttributeBytesListIterator> apo = kroNow.GetIterator(); kroNow.IsValid(*apo);) {
    const AttributeBytes koNow = kroNow.GetNextAttributeBytes(*apo);
    const AttributeBytes* kpoBefore = oBefore.GetAttributeBytesPtr(koNow.GetAttributeBytesId());
    const AttributeBytes* kpoChosen = oStored.GetAttributeBytesPtr(koNow.GetAttributeBytesId());
    if (kpoBefore != nullptr && *kpoBefore == koNow && kpoChosen != nullptr && !(*kpoChosen == koNow)) {
      oKept.AddAttributeBytes(*kpoChosen);
      fChanged = true;
      const AttributeBytesId& kroId = koNow.GetAttributeBytesId();
      fFinisherKept = fFinisherKept || (kroId.GetAttributeBytesIdType() == AttributeBytesId::ABIDE_FEATURE &&
                                        static_cast<const AttributeBytesFeatureId&>(kroId).GetFeatureId() ==
                                            DataModelIds::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL);
    } else {
      oKept.AddAttributeBytes(koNow);
    }
  }
  if (!fChanged) return kroLearned;
  const AttributeBytes koOptions(InstalledOptionsId(),
                                 AttributeBytesListValue(kpoNow->GetKindOfList(), oKept));
  oLearned.DeleteAttributesBytes(InstalledOptionsId());
  oLearned.AddAttributeBytes(koOptions);
  if (fFinisherKept) {
    const AttributeBytesFeatureId koStaple(DataModelIds::FEAT_DEVICE_STAPLE);
    oLearned.DeleteAttributesBytes(koStaple);
    if (const AttributeBytes* kpoStaple = kroStored.GetAttributeBytesPtr(koStaple))
      oLearned.AddAttributeBytes(*kpoStaple);
  }
  AttributeBytesRawList oWritten;
  oWritten.ImportFromIndexedList(oLearned);
  return oWritten;
}

// The cache lies in storage that processes of lower rights can write: the
// spooler reads the settings from the printer only.
bool MayUseCache() { return !DriverLoadedContext().IsSpoolerContext(); }

// The settings bytes last read for a printer, by whom and how, kept against
// what their read saw of the registry and its descriptors: every generator,
// colour check and text-library look-up of a job reads them anew, and they
// change only with the keys read, and whether they may be read with its
// rights. The spooler's writes of the job's own key leave them holding.
struct RememberedSettings {
  plat::RegistryReadStamp oStamp;
  bool fFound = false;  // false: the printer had none that decode
  ByteBuffer bufData;
  DWORD dwCrc = 0;  // of bufData, which it is kept with
  AttributeBytesRawList oDecoded;  // bufData decoded: a job's readers would decode the same bytes again
  // oDecoded indexed, once a reader asked for it (null until then): every
  // settings manager of a job indexed the same records again. Its copies
  // share the records, which no list changes in place.
  std::shared_ptr<const AttributeBytesIndexedList> spIndexed;
};
std::mutex g_rememberedLock;
std::map<std::u16string, RememberedSettings>& RememberedSettingsByReader() {
  static auto* s_pMap = new std::map<std::u16string, RememberedSettings>();  // outlives every static user
  return *s_pMap;
}

// Who reads which printer's settings how; empty when nothing may be kept.
std::u16string ReaderOf(Printer& roPrinter, bool fMayUseCache) {
  std::u16string strReader;
  CXString csName;
  const HANDLE khPrinter = roPrinter.GetPrinterHandle(false);
  if (!Printer::IsValidHandle(khPrinter) || !roPrinter.GetPrinterName(khPrinter, csName) || csName.IsEmpty())
    return strReader;
  strReader = csName.GetLpcwstr();
  strReader += u'\0';
  strReader += plat::Identity::Current().AccessText();
  strReader += char16_t(u'0' + int(plat::GetProcessKind()));
  strReader += fMayUseCache ? u'c' : u'd';
  // The rendering restriction holds back writes of printer data, never a
  // read: the model built for rendering reads what the events around it read.
  return strReader;
}

// kfDecoded: the decoded list is copied too; a reader of the bytes alone
// does not pay for it.
bool Recall(const std::u16string& krstrReader, RememberedSettings& roRemembered, bool kfDecoded) {
  if (krstrReader.empty()) return false;
  {
    std::lock_guard<std::mutex> oLock(g_rememberedLock);
    const auto it = RememberedSettingsByReader().find(krstrReader);
    if (it == RememberedSettingsByReader().end()) return false;
    roRemembered.oStamp = it->second.oStamp;
    roRemembered.fFound = it->second.fFound;
    roRemembered.bufData = it->second.bufData;
    roRemembered.dwCrc = it->second.dwCrc;
    if (kfDecoded) roRemembered.oDecoded = it->second.oDecoded;
  }
  return roRemembered.oStamp.Holds();
}

// The settings remembered with their indexed form, while they hold; false
// also when they were never indexed.
bool RecallIndexed(const std::u16string& krstrReader, RememberedSettings& roRemembered) {
  if (krstrReader.empty()) return false;
  {
    std::lock_guard<std::mutex> oLock(g_rememberedLock);
    const auto it = RememberedSettingsByReader().find(krstrReader);
    if (it == RememberedSettingsByReader().end() || (it->second.fFound && !it->second.spIndexed)) return false;
    roRemembered.oStamp = it->second.oStamp;
    roRemembered.fFound = it->second.fFound;
    roRemembered.bufData = it->second.bufData;
    roRemembered.dwCrc = it->second.dwCrc;
    roRemembered.spIndexed = it->second.spIndexed;
  }
  return roRemembered.oStamp.Holds();
}

// Keeps the indexed form of the remembered settings it was made of (the
// same records); settings remembered since are left alone.
void KeepIndexed(const std::u16string& krstrReader, const AttributeBytesRawList& kroDecoded,
                 const AttributeBytesIndexedList& kroIndexed) {
  if (krstrReader.empty()) return;
  auto spIndexed = std::make_shared<const AttributeBytesIndexedList>(kroIndexed);
  std::lock_guard<std::mutex> oLock(g_rememberedLock);
  const auto it = RememberedSettingsByReader().find(krstrReader);
  if (it != RememberedSettingsByReader().end() && it->second.fFound && !it->second.spIndexed &&
      it->second.oDecoded == kroDecoded)
    it->second.spIndexed = std::move(spIndexed);
}

}  // namespace

DeviceSettingsManager::DeviceSettingsManager(Printer& roPrinter)
    : m_oPrinter(roPrinter), m_fDeviceSettingsCrcValid(false), m_dwDeviceSettingsCrc(0) {}

DeviceSettingsManager::DeviceSettingsManager(const DeviceSettingsManager& kroOther)
    : AttributeBytesReader(kroOther),
      m_oPrinter(kroOther.m_oPrinter),
      m_apoDeviceSettings(kroOther.m_apoDeviceSettings
                              ? std::make_unique<AttributeBytesIndexedList>(*kroOther.m_apoDeviceSettings)
                              : nullptr),
      m_fDeviceSettingsCrcValid(kroOther.m_fDeviceSettingsCrcValid),
      m_dwDeviceSettingsCrc(kroOther.m_dwDeviceSettingsCrc) {}

DeviceSettingsManager::~DeviceSettingsManager() = default;

AttributeBytesIndexedList& DeviceSettingsManager::GetAttributeBytesIndexedListRef() {
  XTIMING();
  return IndexedSettings();
}

AttributeBytesIndexedList& DeviceSettingsManager::IndexedSettings() {
  if (!m_apoDeviceSettings) {
    auto apoList = std::make_unique<AttributeBytesIndexedList>();
    // As GetDeviceSettingsRawListForDataModel reads them, then indexed.
    const std::u16string kstrReader = ReaderOf(m_oPrinter, MayUseCache());
    RememberedSettings oRemembered;
    if (RecallIndexed(kstrReader, oRemembered)) {
      if (oRemembered.fFound) *apoList = *oRemembered.spIndexed;
      SetCrc(oRemembered.fFound, oRemembered.dwCrc);
    } else {
      AttributeBytesRawList oRawList;
      if (GetDeviceSettingsRawListForDataModel(oRawList)) {
        apoList->ImportFromRawList(oRawList);
        KeepIndexed(kstrReader, oRawList, *apoList);
      }
    }
    m_apoDeviceSettings = std::move(apoList);
  }
  return *m_apoDeviceSettings;
}

const AttributeBytesIndexedList& DeviceSettingsManager::GetAttributeBytesIndexedListRef() const {
  return const_cast<DeviceSettingsManager*>(this)->GetAttributeBytesIndexedListRef();
}

void DeviceSettingsManager::SetCrc(const ByteBuffer* pkbufData) const {
  SetCrc(pkbufData != nullptr, pkbufData != nullptr ? Crc32::GetCrc(pkbufData->getLpbyte(), pkbufData->getDword()) : 0);
}

void DeviceSettingsManager::SetCrc(bool fValid, DWORD dwCrc) const {
  m_fDeviceSettingsCrcValid = fValid;
  m_dwDeviceSettingsCrc = fValid ? dwCrc : 0;
}

bool DeviceSettingsManager::ReadPrinterDataSettings(ByteBuffer& rbufData) const {
  rbufData.clear();
  return Printer::Marrow_cannot_use_GetPrinterData_use_GetPrinterDataMandatoryWrapper_in_Printer_class_instead(
             m_oPrinter.GetPrinterHandle(false), CXString(kDeviceSettingsValue), rbufData) &&
         !rbufData.empty();
}

std::u16string DeviceSettingsManager::ReaderKey() const { return ReaderOf(m_oPrinter, MayUseCache()); }

bool DeviceSettingsManager::GetDeviceSettingsRawListForDataModel(AttributeBytesRawList& roRawList) const {
  const bool kfMayUseCache = MayUseCache();
  const std::u16string strReader = ReaderOf(m_oPrinter, kfMayUseCache);
  RememberedSettings oRemembered;
  if (Recall(strReader, oRemembered, true)) {
    if (!oRemembered.fFound) {
      SetCrc(nullptr);
      return false;
    }
    roRawList = std::move(oRemembered.oDecoded);
    SetCrc(true, oRemembered.dwCrc);
    return true;
  }
  ByteBuffer bufData;
  plat::RegistryReadRecording oRecording;
  const bool kfRead =
      (kfMayUseCache && m_oPrinter.GetCachedDeviceSettingsFromRegistry(bufData) && DecodeSettings(bufData, roRawList)) ||
      (ReadPrinterDataSettings(bufData) && DecodeSettings(bufData, roRawList));
  SetCrc(kfRead ? &bufData : nullptr);
  plat::RegistryReadStamp oStamp;
  if (!strReader.empty() && oRecording.Seal(oStamp)) {
    std::lock_guard<std::mutex> oLock(g_rememberedLock);
    auto& roMap = RememberedSettingsByReader();
    if (roMap.size() >= 64 && roMap.find(strReader) == roMap.end()) roMap.clear();
    roMap[strReader] = kfRead ? RememberedSettings{std::move(oStamp), true, bufData, m_dwDeviceSettingsCrc, roRawList, nullptr}
                              : RememberedSettings{std::move(oStamp), false, ByteBuffer(), 0, AttributeBytesRawList(), nullptr};
  }
  return kfRead;
}

bool DeviceSettingsManager::GetDeviceSettingsDataFromStorage(ByteBuffer& rbufData, DWORD& rdwCrc,
                                                             bool fSkipCache) const {
  const bool kfMayUseCache = !fSkipCache && MayUseCache();
  // Settings remembered as found are the bytes this read would give: the
  // same precedence, and they decode.
  const std::u16string strReader = ReaderOf(m_oPrinter, kfMayUseCache);
  RememberedSettings oRemembered;
  AttributeBytesRawList oDecoded;
  bool fFound = Recall(strReader, oRemembered, false) && oRemembered.fFound;
  const bool kfRecalled = fFound;
  if (fFound)
    rbufData = std::move(oRemembered.bufData);
  else
    fFound = (kfMayUseCache && m_oPrinter.GetCachedDeviceSettingsFromRegistry(rbufData) &&
              DecodeSettings(rbufData, oDecoded)) ||
             ReadPrinterDataSettings(rbufData);
  if (!fFound) {
    rbufData.clear();
    SetCrc(nullptr);
    return false;
  }
  if (kfRecalled) SetCrc(true, oRemembered.dwCrc); else SetCrc(&rbufData);
  rdwCrc = m_dwDeviceSettingsCrc;
  return true;
}

bool DeviceSettingsManager::GetDeviceSettingsCrcOnly(DWORD& rdwCrc) const {
  ByteBuffer bufData;
  if (!Printer::Marrow_cannot_use_GetPrinterData_use_GetPrinterDataMandatoryWrapper_in_Printer_class_instead(
          m_oPrinter.GetPrinterHandle(false), CXString(kDeviceSettingsCrcValue), bufData))
    return false;
  // A value too short for a CRC is not one.
  if (bufData.size() < 4) return false;
  const BYTE* pCursor = bufData.getLpbyte();
  DWORD dwRemaining = bufData.getDword();
  rdwCrc = static_cast<DWORD>(ByteBuffer::WalkBufferToGetLong(pCursor, dwRemaining));
  return true;
}

void DeviceSettingsManager::SaveUpdatedAttributeBytesIndexedList() {
  X_VERIFY(0 != m_apoDeviceSettings.get());
  if (!m_apoDeviceSettings) return;
  AttributeBytesRawList oRawList;
  oRawList.ImportFromIndexedList(*m_apoDeviceSettings);
  SaveDeviceSettingsRawList(oRawList);
}

bool DeviceSettingsManager::SaveUpdatedDeviceSettingsFromDataModel(const AttributeBytesRawList& kroRawList) {
  m_apoDeviceSettings.reset();
  return SaveDeviceSettingsRawList(kroRawList);
}

void DeviceSettingsManager::CacheUpdatedDeviceSettingsFromDataModel(ByteBuffer& rbufSettings) {
  m_oPrinter.SetCachedDeviceSettingsInRegistry(true, rbufSettings);
}

bool DeviceSettingsManager::ClearDeviceSettingsCacheIfExists() {
  return m_oPrinter.ClearDeviceSettingsCacheIfExists(false);
}

bool DeviceSettingsManager::SaveLearnedDeviceSettings(const AttributeBytesRawList& kroLearned) {
  m_apoDeviceSettings.reset();
  // Both from the printer's data, never a cache that lower rights write.
  ByteBuffer bufStored, bufBefore;
  const bool kfStored = ReadPrinterDataSettings(bufStored);
  AttributeBytesRawList oStoredList, oBeforeList;
  AttributeBytesIndexedList oStored, oBefore;
  if (kfStored && DecodeSettings(bufStored, oStoredList)) oStored.ImportFromRawList(oStoredList);
  if (Printer::Marrow_cannot_use_GetPrinterData_use_GetPrinterDataMandatoryWrapper_in_Printer_class_instead(
          m_oPrinter.GetPrinterHandle(false), CXString(kLearnedOptionsValue), bufBefore) &&
      !bufBefore.empty() && DecodeSettings(bufBefore, oBeforeList))
    oBefore.ImportFromRawList(oBeforeList);
  AttributeBytesIndexedList oLearned;
  oLearned.ImportFromRawList(kroLearned);
  const AttributeBytesListValue* kpoBefore = InstalledOptionsOf(oBefore);
  const AttributeBytesRawList koWritten =
      kpoBefore != nullptr ? KeepTheChoicesTheDeviceLeft(kroLearned, *kpoBefore, oStored) : kroLearned;
  if (!SaveDeviceSettingsRawList(koWritten)) return false;
  // The device's own answers, for the next learning to tell its change.
  AttributeBytesRawList oAnswers;
  if (const AttributeBytes* kpoAnswers = oLearned.GetAttributeBytesPtr(InstalledOptionsId()))
    oAnswers.AddAttributeBytes(*kpoAnswers);
  if (WritePrinterData(kLearnedOptionsValue, StateOf(oAnswers))) return true;
  // A learning half written is none: the settings go back to what they were.
  const DWORD kdwError = GetLastError();
  if (kfStored)
    WriteDeviceSettingsDataToStorage(bufStored);
  else
    Printer::DeletePrinterDataExMandatoryWrapper(m_oPrinter.GetPrinterHandle(false), kDriverDataKey,
                                                 kDeviceSettingsValue);
  SetLastError(kdwError);
  return false;
}

bool DeviceSettingsManager::SaveDeviceSettingsRawList(const AttributeBytesRawList& kroRawList) {
  return WriteDeviceSettingsDataToStorage(StateOf(kroRawList));
}

bool DeviceSettingsManager::WritePrinterData(const char16_t* pszValue, const ByteBuffer& krbufData) const {
  ByteBuffer bufData = krbufData;
  const DWORD kdwResult =
      Printer::SetPrinterDataExMandatoryWrapper(m_oPrinter.GetPrinterHandle(false), kDriverDataKey, pszValue,
                                                kRegBinary, bufData.getLpbyte(), bufData.getDword());
  if (kdwResult != 0) SetLastError(kdwResult);
  return kdwResult == 0;
}

bool DeviceSettingsManager::WriteDeviceSettingsDataToStorage(const ByteBuffer& krbufData) const {
  const bool kfWritten = WritePrinterData(kDeviceSettingsValue, krbufData);
  const DWORD kdwError = GetLastError();
  // Recorded also after a failed write, so that an older cache is not used.
  m_oPrinter.SetCachedDeviceSettingsInRegistry(false, ByteBuffer());
  if (!kfWritten) SetLastError(kdwError);
  return kfWritten;
}
