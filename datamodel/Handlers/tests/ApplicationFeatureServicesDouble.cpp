/*
 * Answers the application's feature service calls from memory, so that handlers can be tested
 * without a real driver behind them. The service calls write their name and arguments to a log and
 * then reply from the trays, the bin mapping and two page size dictionaries, or with a fixed
 * value. Overloads call one another, so one call from a test can leave several log lines in nested
 * order. The dictionaries are built on first use and dropped by the reset calls, whereas the
 * data-model pointers arrive through SetDatamodelServices and are not owned.
 */
#include "ApplicationFeatureServicesDouble.h"

#include <algorithm>

#include "CapabilitiesManager.h"
#include "DataModelFeatureServices.h"
#include "NarrowText.h"
#include "OperatingSystem.h"
#include "OptionFeatureRef.h"
#include "PageSizeDictionary.h"
#include "SettingIdentifier.h"
#include "TestText.h"

namespace portiontests {

namespace DM = DataModelIds;

namespace {

std::string Flag(bool f) { return f ? "true" : "false"; }

// Tells which dictionary a size looked up by value belongs to; see GetPageSize.
bool IsLetterOrA4(const ValueId& kroValue) {
  return kroValue.GetValueEnum() == DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER || kroValue.GetValueEnum() == DM::VAL_MEDIA_SIZE_OPTION_ISO_A4;
}

// Built once per thread on first use, so the returned reference stays valid for as long as that
// thread runs. It names the requested size option, not the one in the effective collection.
const SettingIdentifier& DoubleMediaSizeOption() {
  static thread_local const SettingIdentifier koSetting(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION);
  return koSetting;
}

}  // namespace

// The loader is only stored here. It is handed on whenever a dictionary is built, also after a
// reset, so it has to live as long as this object is in use.
ApplicationFeatureServicesDouble::ApplicationFeatureServicesDouble(ProductStringLoader* poLoader)
    : m_poLoader(poLoader) {}

ApplicationFeatureServicesDouble::~ApplicationFeatureServicesDouble() = default;

// Lengths are logged as whole thousandths of a millimetre, so a width of 215.9 mm appears as
// 215900 and expected log lines must be written in that unit.
std::string ApplicationFeatureServicesDouble::Text(const Dimension& kro) {
  return std::to_string(kro.GetValue(Dimension::UNITS_THOUSANDTHS_OF_MMS).GetIntValue(0.499999));
}

std::string ApplicationFeatureServicesDouble::Text(const ValueId& kro) { return std::to_string(kro.GetValueEnum()); }

// The quotes keep an empty string visible in the log, as ''.
std::string ApplicationFeatureServicesDouble::Text(const CXString& kro) { return "'" + ordantest::Narrow(kro) + "'"; }

// Test setup, so nothing is logged. A second call for the same bin replaces the earlier tray.
void ApplicationFeatureServicesDouble::AddTray(unsigned int uiBin, DM::tagValueEnum eTray, const CXString& krcsName,
                                               DM::tagValueEnum eMediaType) {
  m_mTrays[uiBin] = Tray{ValueId(eTray), krcsName, eMediaType};
}

void ApplicationFeatureServicesDouble::AddMappingEntry(WORD wBin, DM::tagValueEnum eTray, const char16_t* pszName) {
  _tag_InputBinRec oEntry{};
  oEntry.wBinId = wBin;
  oEntry.eTrayValue = eTray;
  // Copies at most 23 characters and stops early at the terminator; the record starts zeroed, so
  // the rest of the name stays zero. A name of 30 characters keeps its first 23.
  for (size_t i = 0; i < 23 && pszName[i] != 0; ++i) oEntry.szBinName[i] = pszName[i];
  // Duplicates are kept, and the lookups scan from the front, so the entry added first wins for a
  // bin or tray.
  m_vMapping.push_back(oEntry);
}

// Builds the dictionary on first use. ResetCaches, ReloadPageSizes and ClearPageSizeData destroy
// it, after which references and pointers obtained earlier are dangling and the next call builds a
// new one.
PageSizeDictionary& ApplicationFeatureServicesDouble::Full() {
  if (!m_apoFull) m_apoFull = std::make_unique<PageSizeDictionary>(m_poLoader, true);
  return *m_apoFull;
}

PageSizeDictionary& ApplicationFeatureServicesDouble::LetterA4() {
  if (!m_apoLetterA4) m_apoLetterA4 = std::make_unique<PageSizeDictionary>(m_poLoader, false);
  return *m_apoLetterA4;
}

// The pointers are kept as given, null included, and replace those of an earlier call. No tray
// handler exists here, so the result is null.
TrayHandler* ApplicationFeatureServicesDouble::SetDatamodelServices(FeatureServices* pFeatureServices,
                                                                    CapabilitiesManager* pCapabilities,
                                                                    SourceDataIntegratorInterfaces* pIntegrator,
                                                                    DataModelFeatureServices* pDataModelFeatureServices) {
  Log("SetDatamodelServices(" + Flag(pFeatureServices != nullptr) + ", " + Flag(pCapabilities != nullptr) + ", " +
      Flag(pIntegrator != nullptr) + ", " + Flag(pDataModelFeatureServices != nullptr) + ")");
  m_pFeatureServices = pFeatureServices;
  m_pCapabilitiesManager = pCapabilities;
  m_pSourceDataIntegratorInterfaces = pIntegrator;
  m_pDataModelFeatureServices = pDataModelFeatureServices;
  return nullptr;
}

// The flag reaches the log only; the same dictionary is returned for either value.
PageSizeDictionary* ApplicationFeatureServicesDouble::GetPageSizeDictionary(bool fWithDisplayStrings) {
  Log("GetPageSizeDictionary(" + Flag(fWithDisplayStrings) + ")");
  return &Full();
}

PageSizeDictionary* ApplicationFeatureServicesDouble::GetLetterA4PageSizeDictionary(bool fWithDisplayStrings) {
  Log("GetLetterA4PageSizeDictionary(" + Flag(fWithDisplayStrings) + ")");
  return &LetterA4();
}

TrayHandler* ApplicationFeatureServicesDouble::GetTrayHandler(bool fRecreate) {
  Log("GetTrayHandler(" + Flag(fRecreate) + ")");
  return nullptr;
}

bool ApplicationFeatureServicesDouble::AnyExist(const Dimension& kroWidth, const Dimension& kroLength) {
  Log("AnyExist(" + Text(kroWidth) + ", " + Text(kroLength) + ")");
  return LetterA4().AnyExist(kroWidth, kroLength) || Full().AnyExist(kroWidth, kroLength);
}

bool ApplicationFeatureServicesDouble::Exists(const ValueId& kroPageSize) {
  Log("Exists(" + Text(kroPageSize) + ")");
  // When the Letter/A4 dictionary knows the size, its entry alone decides: one flagged for
  // deletion there counts as missing, and the full dictionary is not asked.
  PageSizeDictionary& roDictionary = LetterA4().Exists(kroPageSize) ? LetterA4() : Full();
  return roDictionary.Exists(kroPageSize) && !roDictionary.GetPageSizeEntryRef(kroPageSize).IsFlaggedForDeletion();
}

void ApplicationFeatureServicesDouble::GetPageSizes(PageSizeDictionary* pDictionary, const CXString& krcsName,
                                                    PageSizeVector& rvPageSizes) {
  Log("GetPageSizes(dictionary, " + Text(krcsName) + ")");
  // Clearing comes before the argument check, so a null dictionary or an empty name leaves an
  // empty result and not the caller's old entries.
  rvPageSizes.clear();
  if (pDictionary == nullptr || krcsName.IsEmpty()) return;
  for (const PageSizeDictionaryEntry* kpEntry : pDictionary->GetPageSizeEntryRefs(krcsName))
    if (!kpEntry->IsFlaggedForDeletion()) rvPageSizes.emplace_back(*pDictionary, *kpEntry);
}

// Works like the search by name, with paper id 0 treated as no id. The forms flag is only logged.
void ApplicationFeatureServicesDouble::GetPageSizes(PageSizeDictionary* pDictionary, int iMsPaperId,
                                                    bool fNoFormsLookup, PageSizeVector& rvPageSizes) {
  Log("GetPageSizes(dictionary, " + std::to_string(iMsPaperId) + ", " + Flag(fNoFormsLookup) + ")");
  rvPageSizes.clear();
  if (pDictionary == nullptr || iMsPaperId == 0) return;
  for (const PageSizeDictionaryEntry* kpEntry : pDictionary->GetPageSizeEntryRefs(iMsPaperId))
    if (!kpEntry->IsFlaggedForDeletion()) rvPageSizes.emplace_back(*pDictionary, *kpEntry);
}

// Appends to the caller's vector, unlike the searches by name and by paper id, which clear it
// first. A null dictionary adds nothing, even when creation is requested.
void ApplicationFeatureServicesDouble::GetPageSizes(PageSizeDictionary* pDictionary, const Dimension& kroWidth,
                                                    const Dimension& kroLength, bool fOnlySupported,
                                                    bool fCreateWhenNone, PageSizeVector& rvPageSizes) {
  Log("GetPageSizes(dictionary, " + Text(kroWidth) + ", " + Text(kroLength) + ", " + Flag(fOnlySupported) + ", " +
      Flag(fCreateWhenNone) + ")");
  if (pDictionary == nullptr) return;
  const size_t cBefore = rvPageSizes.size();
  std::vector<ValueId> vSupported;
  CapabilitiesManager* pCapabilities = GetCapabilitiesManager();
  // Read once before the loop. Without a capabilities manager there is no list to compare with,
  // and the filter is dropped instead of rejecting every size.
  if (fOnlySupported && pCapabilities != nullptr) pCapabilities->GetSupportedValues(DoubleMediaSizeOption(), vSupported);
  for (const PageSizeDictionaryEntry* kpEntry : pDictionary->GetPageSizeEntryRefs(kroWidth, kroLength)) {
    if (kpEntry->IsFlaggedForDeletion()) continue;
    if (fOnlySupported && pCapabilities != nullptr &&
        std::find(vSupported.begin(), vSupported.end(), kpEntry->GetValueId()) == vSupported.end())
      continue;
    rvPageSizes.emplace_back(*pDictionary, *kpEntry);
  }
  // Compares with the count on entry because the vector may already hold results: with 2 on entry
  // and still 2 now, nothing matched and a transient size becomes the third. Flagged or
  // unsupported entries do not count as matches. The new size is placed in the full dictionary,
  // whichever one was searched.
  if (rvPageSizes.size() == cBefore && fCreateWhenNone)
    rvPageSizes.push_back(AddCustomPageSize(kroWidth, kroLength, CXString(), 0, DM::PAGE_SIZE_TYPE_TRANSIENT, true));
}

ApplicationFeatureServicesBase::PageSizeVector ApplicationFeatureServicesDouble::GetPageSizes(const CXString& krcsName) {
  Log("GetPageSizes(" + Text(krcsName) + ")");
  PageSizeVector v;
  GetPageSizes(&LetterA4(), krcsName, v);
  // The full dictionary is asked only when the Letter/A4 one has no usable entry, so results from
  // the two are never mixed.
  if (v.empty()) GetPageSizes(&Full(), krcsName, v);
  return v;
}

ApplicationFeatureServicesBase::PageSizeVector ApplicationFeatureServicesDouble::GetPageSizes(int iMsPaperId,
                                                                                            bool fNoFormsLookup) {
  Log("GetPageSizes(" + std::to_string(iMsPaperId) + ", " + Flag(fNoFormsLookup) + ")");
  PageSizeVector v;
  // Ids 1 and 9 are looked up in the Letter/A4 dictionary alone, with no second try in the full
  // one, and the forms flag is passed as true whatever the caller gave.
  if (iMsPaperId == 1 || iMsPaperId == 9)
    GetPageSizes(&LetterA4(), iMsPaperId, true, v);
  else
    GetPageSizes(&Full(), iMsPaperId, fNoFormsLookup, v);
  return v;
}

// Appends without clearing, so that GetPageSizes can gather several types in one vector.
void ApplicationFeatureServicesDouble::AppendOfType(DM::PageSizeTypeEnum eType, PageSizeVector& rvPageSizes) {
  PageSizeDictionary& roDictionary = Full();
  for (const PageSizeDictionaryEntry* kpEntry : roDictionary.GetPageSizeEntryRefs(eType))
    if (!kpEntry->IsFlaggedForDeletion()) rvPageSizes.emplace_back(roDictionary, *kpEntry);
}

// The group types expand to concrete ones and any other type stands for itself. Results follow the
// order of the list: PAGE_SIZE_TYPE_ANY_ODQ_NAMED yields the standard sizes first and then the
// envelopes. Only the full dictionary is searched.
ApplicationFeatureServicesBase::PageSizeVector ApplicationFeatureServicesDouble::GetPageSizes(
    DM::PageSizeTypeEnum eType) {
  Log("GetPageSizes(" + std::to_string(eType) + ")");
  std::vector<DM::PageSizeTypeEnum> vTypes;
  switch (eType) {
    case DM::PAGE_SIZE_TYPE_ANY_CUSTOM:
      vTypes = {DM::PAGE_SIZE_TYPE_ODQ_CUSTOM, DM::PAGE_SIZE_TYPE_MS_CUSTOM, DM::PAGE_SIZE_TYPE_TRANSIENT,
                DM::PAGE_SIZE_TYPE_MS_DEVICE_CAPABILITIES};
      break;
    case DM::PAGE_SIZE_TYPE_ANY_ODQ_NAMED:
      vTypes = {DM::PAGE_SIZE_TYPE_ODQ_STANDARD, DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE};
      break;
    case DM::PAGE_SIZE_TYPE_ANY_ODQ_OR_MS_NAMED:
      vTypes = {DM::PAGE_SIZE_TYPE_ODQ_STANDARD, DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE, DM::PAGE_SIZE_TYPE_MS_STANDARD};
      break;
    case DM::PAGE_SIZE_TYPE_ANY_STANDARD_SIZE:
      vTypes = {DM::PAGE_SIZE_TYPE_ODQ_STANDARD, DM::PAGE_SIZE_TYPE_MS_STANDARD};
      break;
    default:
      vTypes = {eType};
  }
  PageSizeVector v;
  for (DM::PageSizeTypeEnum e : vTypes) AppendOfType(e, v);
  return v;
}

ApplicationFeatureServicesBase::PageSizeVector ApplicationFeatureServicesDouble::GetPageSizes(
    const Dimension& kroWidth, const Dimension& kroLength, bool fOnlySupported, bool fCreateWhenNone) {
  Log("GetPageSizes(" + Text(kroWidth) + ", " + Text(kroLength) + ", " + Flag(fOnlySupported) + ", " +
      Flag(fCreateWhenNone) + ")");
  PageSizeVector v;
  // Searched without the supported filter and without creation, so a match here is returned even
  // if the capabilities do not list it. Only the second search applies the caller's two flags.
  GetPageSizes(&LetterA4(), kroWidth, kroLength, false, false, v);
  if (v.empty()) GetPageSizes(&Full(), kroWidth, kroLength, fOnlySupported, fCreateWhenNone, v);
  return v;
}

PageSize ApplicationFeatureServicesDouble::GetPageSize(PageSizeDictionary* pDictionary, const ValueId& kroPageSize) {
  Log("GetPageSize(dictionary, " + Text(kroPageSize) + ")");
  if (pDictionary == nullptr) return PageSize();
  const PageSizeDictionaryEntry& kroEntry = pDictionary->GetPageSizeEntryRef(kroPageSize);
  // An entry in normal use is returned as it stands; only a flagged one goes on to be replaced.
  if (!kroEntry.IsFlaggedForDeletion()) return PageSize(*pDictionary, kroEntry);
  // A size asked for by value after it was flagged comes back as a transient one.
  PageSizeDictionaryEntry oReplacement(kroEntry);
  oReplacement.SetFlagForDeletion(false);
  oReplacement.SetType(DM::PAGE_SIZE_TYPE_TRANSIENT);
  return PageSize(*pDictionary, pDictionary->ReplaceEntry(kroEntry, oReplacement));
}

PageSize ApplicationFeatureServicesDouble::GetPageSize(const ValueId& kroPageSize) {
  Log("GetPageSize(" + Text(kroPageSize) + ")");
  // The value alone selects the dictionary, and the other one is not tried.
  return GetPageSize(IsLetterOrA4(kroPageSize) ? &LetterA4() : &Full(), kroPageSize);
}

// Narrows the candidates in a fixed order: a sole candidate, then the default units when asked
// for, then an envelope for envelope media, then the effective size in force, and last a
// preference by type. Moving a step changes which size wins when several fit.
PageSize ApplicationFeatureServicesDouble::GetBestMatchPageSize(const Dimension& kroWidth, const Dimension& kroLength,
                                                                ValueId oMediaType, bool fByUnits,
                                                                PageSizeVector* pvCandidates) {
  Log("GetBestMatchPageSize(" + Text(kroWidth) + ", " + Text(kroLength) + ", " + Text(oMediaType) + ", " +
      Flag(fByUnits) + ", " + (pvCandidates == nullptr ? "null" : std::to_string(pvCandidates->size())) + ")");
  PageSizeVector vFound;
  // An empty list from the caller is treated like a null one. This search creates a size when none
  // fits, so vFound cannot be empty after it, and the next line depends on that when the pointer
  // is null.
  if (pvCandidates == nullptr || pvCandidates->empty()) vFound = GetPageSizes(kroWidth, kroLength, true, true);
  const PageSizeVector& krvCandidates = vFound.empty() ? *pvCandidates : vFound;
  if (krvCandidates.empty()) return PageSize();
  if (krvCandidates.size() == 1) return krvCandidates.front();
  // Null when no services were set or when they are of another type; the steps by units and by
  // effective size are then skipped.
  auto* pCurrent = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (fByUnits && pCurrent != nullptr) {
    // Uses the default of the units setting, not its current value. Millimetres give A4 and
    // anything else gives Letter, whether or not that size is among the candidates.
    const ValueId oUnits =
        pCurrent->GetOptionFeature(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_UNITS))
            .GetDefaultValue();
    return GetPageSize(ValueId(oUnits.GetValueEnum() == DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS
                                   ? DM::VAL_MEDIA_SIZE_OPTION_ISO_A4
                                   : DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER));
  }
  if (oMediaType.GetValueEnum() == DM::VAL_MEDIA_TYPE_ENVELOPE) {  // envelope
    // If no candidate is an envelope the search simply continues with the rules below.
    for (const PageSize& kro : krvCandidates)
      if (kro.GetType() == DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE) return kro;
  }
  if (pCurrent != nullptr) {
    const ValueId oEffective =
        pCurrent
            ->GetOptionFeature(SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                                 DM::FEAT_MEDIA_SIZE_OPTION))
            .GetValue();
    for (const PageSize& kro : krvCandidates)
      if (kro.GetValueId() == oEffective) return kro;
  }
  // The first candidate is the fallback when all are envelopes or private. Otherwise each
  // acceptable size replaces the one before until a standard size ends the loop: envelope, MS
  // standard, MS custom gives MS custom, while an ODQ standard placed anywhere in the list would
  // be chosen.
  const PageSize* kpBest = &krvCandidates.front();
  for (const PageSize& kro : krvCandidates) {
    if (kro.GetType() == DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE || kro.GetType() == DM::PAGE_SIZE_TYPE_PRIVATE) continue;
    kpBest = &kro;
    if (kro.GetType() == DM::PAGE_SIZE_TYPE_ODQ_STANDARD) break;
  }
  return *kpBest;
}

// The mapping takes precedence over the trays unless the caller ignores it, and 0 means that
// neither knows the tray.
unsigned int ApplicationFeatureServicesDouble::GetMsTrayId(const ValueId& kroTray, bool fIgnoreMapping) {
  Log("GetMsTrayId(" + Text(kroTray) + ", " + Flag(fIgnoreMapping) + ")");
  if (!fIgnoreMapping)
    for (const _tag_InputBinRec& kr : m_vMapping)
      if (kr.eTrayValue == kroTray.GetValueEnum()) return kr.wBinId;
  for (const auto& kr : m_mTrays)
    if (kr.second.oValue == kroTray) return kr.first;
  return 0;
}

ValueId ApplicationFeatureServicesDouble::GetTrayValueId(unsigned int uiMsTrayId) {
  Log("GetTrayValueId(" + std::to_string(uiMsTrayId) + ")");
  const ValueId koAutomatic(DM::VAL_MEDIA_AUTOMATIC);
  // Answered before the mapping is read, so a mapping entry for bin 15 has no effect here. An
  // unknown bin also comes back as automatic, which means callers cannot tell the two apart by
  // this result.
  if (uiMsTrayId == 15) return koAutomatic;
  for (const _tag_InputBinRec& kr : m_vMapping)
    if (kr.wBinId == uiMsTrayId) return ValueId(kr.eTrayValue);
  const auto it = m_mTrays.find(uiMsTrayId);
  return it != m_mTrays.end() ? it->second.oValue : koAutomatic;
}

// Reads the trays only; a tray known just from the mapping gives the unspecified value.
DM::tagValueEnum ApplicationFeatureServicesDouble::GetTrayMediaType(const ValueId& kroTray) {
  Log("GetTrayMediaType(" + Text(kroTray) + ")");
  for (const auto& kr : m_mTrays)
    if (kr.second.oValue == kroTray) return kr.second.eMediaType;
  return DM::VAL_UNSPECIFIED;
}

// Follows the same order as GetTrayValueId, but has no special case for bin 15 and reports an
// unknown bin as unspecified instead of automatic.
DM::tagValueEnum ApplicationFeatureServicesDouble::GetTrayEnum(unsigned int uiMsTrayId) {
  Log("GetTrayEnum(" + std::to_string(uiMsTrayId) + ")");
  for (const _tag_InputBinRec& kr : m_vMapping)
    if (kr.wBinId == uiMsTrayId) return kr.eTrayValue;
  const auto it = m_mTrays.find(uiMsTrayId);
  return it != m_mTrays.end() ? it->second.oValue.GetValueEnum() : DM::VAL_UNSPECIFIED;
}

CXString ApplicationFeatureServicesDouble::GetTrayName(unsigned int uiMsTrayId) {
  Log("GetTrayName(" + std::to_string(uiMsTrayId) + ")");
  const auto it = m_mTrays.find(uiMsTrayId);
  return it != m_mTrays.end() ? it->second.csName : CXString();
}

// Names come from the trays whatever the flag says, and an unknown tray has an empty name.
CXString ApplicationFeatureServicesDouble::GetTrayName(const ValueId& kroTray, bool fIgnoreMapping) {
  Log("GetTrayName(" + Text(kroTray) + ", " + Flag(fIgnoreMapping) + ")");
  for (const auto& kr : m_mTrays)
    if (kr.second.oValue == kroTray) return kr.second.csName;
  return CXString();
}

void ApplicationFeatureServicesDouble::GetDefaultMargins(Dimension& ro1, Dimension& ro2, Dimension& ro3,
                                                         Dimension& ro4) {
  Log("GetDefaultMargins()");
  Full().GetDefaultMargins(ro1, ro2, ro3, ro4);
}

// The margins live in the full dictionary, so they are lost when that dictionary is dropped and
// rebuilt.
void ApplicationFeatureServicesDouble::SetDefaultMargins(const Dimension& kro1, const Dimension& kro2,
                                                         const Dimension& kro3, const Dimension& kro4) {
  Log("SetDefaultMargins(" + Text(kro1) + ", " + Text(kro2) + ", " + Text(kro3) + ", " + Text(kro4) + ")");
  Full().SetDefaultMargins(kro1, kro2, kro3, kro4);
}

Resolution ApplicationFeatureServicesDouble::GetDefaultResolution() {
  Log("GetDefaultResolution()");
  return Resolution(600, 600, 3);
}

ValueId ApplicationFeatureServicesDouble::GetDefaultUnits() {
  Log("GetDefaultUnits()");
  // The unspecified value marks units not yet determined. The operating system is asked at most
  // until a value is stored, and ResetCaches does not clear it.
  if (m_oDefaultUnits.GetValueEnum() == DM::VAL_UNSPECIFIED)
    m_oDefaultUnits =
        ValueId(OperatingSystem().UseEnglishPaperSizes() ? DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES : DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS);
  return m_oDefaultUnits;
}

// Fails for every capability and leaves the caller's buffer and count untouched.
HRESULT ApplicationFeatureServicesDouble::DeviceCapabilities(WORD wCapability, LPWSTR, DWORD*) {
  Log("DeviceCapabilities(" + std::to_string(wCapability) + ")");
  return E_FAIL;
}

AttributeBytesReader* ApplicationFeatureServicesDouble::GetDevmodeReader(bool fRefresh) {
  Log("GetDevmodeReader(" + Flag(fRefresh) + ")");
  return nullptr;
}

bool ApplicationFeatureServicesDouble::IsTrayMediaType(const ValueId& kroTray) {
  Log("IsTrayMediaType(" + Text(kroTray) + ")");
  // Adds a GetTrayMediaType line to the log as well. An unknown tray and a tray without a media
  // type both give false.
  return GetTrayMediaType(kroTray) != DM::VAL_UNSPECIFIED;
}

bool ApplicationFeatureServicesDouble::IsTrayMappingEnabled() {
  Log("IsTrayMappingEnabled()");
  return !m_vMapping.empty();
}

void ApplicationFeatureServicesDouble::GetMappedTrays(InputBinVector& rvMappedTrays) {
  Log("GetMappedTrays()");
  rvMappedTrays = m_vMapping;
}

bool ApplicationFeatureServicesDouble::PersistMappedTrayInformation(const CXString& krcsDriverEmulation,
                                                                    InputBinVector& rvMappedTrays) {
  Log("PersistMappedTrayInformation(" + Text(krcsDriverEmulation) + ", " + std::to_string(rvMappedTrays.size()) + ")");
  // The whole mapping is replaced by a copy held in memory, so passing an empty vector switches
  // mapping off for IsTrayMappingEnabled.
  m_vMapping = rvMappedTrays;
  m_csDriverEmulation = krcsDriverEmulation;
  return true;
}

// Changes the emulation name alone and keeps the mapping as it is.
bool ApplicationFeatureServicesDouble::PersistMappedTrayInformation(const CXString& krcsDriverEmulation) {
  Log("PersistMappedTrayInformation(" + Text(krcsDriverEmulation) + ")");
  m_csDriverEmulation = krcsDriverEmulation;
  return true;
}

// Adds the form to the full dictionary only; unlike AddCustomPageSize, it does not extend the
// capabilities.
PageSize ApplicationFeatureServicesDouble::AddNewMsForm(const Dimension& kroWidth, const Dimension& kroLength,
                                                        const ValueId& kroUnits, bool fMsCustom, int iMsPaperId,
                                                        const CXString& krcsFormName) {
  Log("AddNewMsForm(" + Text(kroWidth) + ", " + Text(kroLength) + ", " + Text(kroUnits) + ", " + Flag(fMsCustom) +
      ", " + std::to_string(iMsPaperId) + ", " + Text(krcsFormName) + ")");
  PageSizeDictionary& roDictionary = Full();
  const PageSizeDictionaryEntry& kroEntry =
      roDictionary.AddNewEntry(kroWidth, kroLength, kroUnits,
                               fMsCustom ? DM::PAGE_SIZE_TYPE_MS_CUSTOM : DM::PAGE_SIZE_TYPE_MS_STANDARD, CXString(),
                               iMsPaperId, krcsFormName);
  return PageSize(roDictionary, kroEntry);
}

void ApplicationFeatureServicesDouble::SetMsTrayId(const ValueId& kroTray, unsigned int uiMsTrayId) {
  Log("SetMsTrayId(" + Text(kroTray) + ", " + std::to_string(uiMsTrayId) + ")");
  // Replaces the whole record of that bin, so a media type given earlier through AddTray is reset
  // to unspecified. The other two overloads do the same.
  m_mTrays[uiMsTrayId] = Tray{kroTray, kroTray.GetDisplayString(), DM::VAL_UNSPECIFIED};
}

void ApplicationFeatureServicesDouble::SetMsTrayId(const ValueId& kroTray, unsigned int uiMsTrayId,
                                                   const CXString& krcsName) {
  Log("SetMsTrayId(" + Text(kroTray) + ", " + std::to_string(uiMsTrayId) + ", " + Text(krcsName) + ")");
  m_mTrays[uiMsTrayId] = Tray{kroTray, krcsName, DM::VAL_UNSPECIFIED};
}

void ApplicationFeatureServicesDouble::SetMsTrayId(DM::tagValueEnum eTray, unsigned int uiMsTrayId,
                                                   const CXString& krcsName) {
  // The word enum in the text lets a test tell this overload from the one taking a ValueId.
  Log("SetMsTrayId(enum " + std::to_string(eTray) + ", " + std::to_string(uiMsTrayId) + ", " + Text(krcsName) + ")");
  m_mTrays[uiMsTrayId] = Tray{ValueId(eTray), krcsName, DM::VAL_UNSPECIFIED};
}

PageSize ApplicationFeatureServicesDouble::AddCustomPageSize(const Dimension& kroWidth, const Dimension& kroLength,
                                                             const CXString& krcsName, int iMsPaperId,
                                                             DM::PageSizeTypeEnum eType, bool fAddToCapabilities) {
  Log("AddCustomPageSize(" + Text(kroWidth) + ", " + Text(kroLength) + ", " + Text(krcsName) + ", " +
      std::to_string(iMsPaperId) + ", " + std::to_string(eType) + ", " + Flag(fAddToCapabilities) + ")");
  const ValueId oUnits = GetDefaultUnits();
  // The name has to be settled before the id, because an id below 1 is derived from it. A size
  // created by the dimension search arrives with an empty name and id 0, so it gets both here.
  const CXString csName = krcsName.IsEmpty()
                              ? PageSizeDictionaryEntry::GetPageSizeStringFromDimensions(kroWidth, kroLength, oUnits, false)
                              : krcsName;
  const int iId = iMsPaperId < 1 ? PageSizeDictionary::GetCustomSizeMsId(csName) : iMsPaperId;
  PageSizeDictionary& roDictionary = Full();
  const PageSizeDictionaryEntry& kroEntry =
      roDictionary.AddNewEntry(kroWidth, kroLength, oUnits, eType, csName, iId, CXString());
  CapabilitiesManager* pCapabilities = GetCapabilitiesManager();
  // Extends the same setting that the supported-only search reads; without this, that search would
  // filter the new size out again wherever a capabilities manager is present.
  if (fAddToCapabilities && pCapabilities != nullptr)
    pCapabilities->AddOptionsCapability(DoubleMediaSizeOption(), {kroEntry.GetValueId()}, true);
  return PageSize(roDictionary, kroEntry);
}

void ApplicationFeatureServicesDouble::UpdateTraysWithMediaTypes() { Log("UpdateTraysWithMediaTypes()"); }

bool ApplicationFeatureServicesDouble::SetDeviceCapabilitiesReadOnly(bool fReadOnly) {
  Log("SetDeviceCapabilitiesReadOnly(" + Flag(fReadOnly) + ")");
  // The swap stores the new value and leaves the old one in the parameter, which is returned so
  // that a caller can restore it: with false stored, passing true returns false.
  std::swap(m_fReadOnly, fReadOnly);
  return fReadOnly;
}

void ApplicationFeatureServicesDouble::SetReloadFormsDatabase(bool fReload) {
  Log("SetReloadFormsDatabase(" + Flag(fReload) + ")");
}

void ApplicationFeatureServicesDouble::ResetDeviceCapabilities() { Log("ResetDeviceCapabilities()"); }

bool ApplicationFeatureServicesDouble::SetDeviceCapabilitiesForceWrite(bool fForceWrite) {
  Log("SetDeviceCapabilitiesForceWrite(" + Flag(fForceWrite) + ")");
  // Returns the former value in the same way as SetDeviceCapabilitiesReadOnly.
  std::swap(m_fForceWrite, fForceWrite);
  return fForceWrite;
}

void ApplicationFeatureServicesDouble::SetDeviceCapabilitiesProductData(const ProductData&) {
  Log("SetDeviceCapabilitiesProductData()");
}

void ApplicationFeatureServicesDouble::SetFormsChanged(bool fChanged) { Log("SetFormsChanged(" + Flag(fChanged) + ")"); }

// Forgets the dictionaries and the data-model pointers, so SetDatamodelServices has to be called
// again before those are available. Trays, mapping and default units survive.
void ApplicationFeatureServicesDouble::ResetCaches() {
  Log("ResetCaches()");
  m_apoFull.reset();
  m_apoLetterA4.reset();
  m_pFeatureServices = nullptr;
  m_pCapabilitiesManager = nullptr;
  m_pSourceDataIntegratorInterfaces = nullptr;
  m_pDataModelFeatureServices = nullptr;
}

// Drops the dictionaries but keeps the data-model pointers. Custom sizes added so far go with the
// full dictionary.
void ApplicationFeatureServicesDouble::ReloadPageSizes() {
  Log("ReloadPageSizes()");
  m_apoFull.reset();
  m_apoLetterA4.reset();
}

void ApplicationFeatureServicesDouble::PopulatePageSizeDictonaryFromCache(bool fForce, bool fWithDisplayStrings) {
  Log("PopulatePageSizeDictonaryFromCache(" + Flag(fForce) + ", " + Flag(fWithDisplayStrings) + ")");
}

void ApplicationFeatureServicesDouble::PopulateResolutionsFromCache() { Log("PopulateResolutionsFromCache()"); }

bool ApplicationFeatureServicesDouble::IsResolutionSupported(Resolution oResolution) {
  Log("IsResolutionSupported(" + std::to_string(oResolution.GetCrossFeedValue()) + "x" +
      std::to_string(oResolution.GetFeedValue()) + ")");
  return false;
}

bool ApplicationFeatureServicesDouble::IsTraySupported(unsigned int uiMsTrayId) {
  Log("IsTraySupported(" + std::to_string(uiMsTrayId) + ")");
  // Bin 15 counts as supported even with no trays set up; any other bin must be a tray or appear
  // in the mapping.
  if (uiMsTrayId == 15 || m_mTrays.count(uiMsTrayId) != 0) return true;
  return std::any_of(m_vMapping.begin(), m_vMapping.end(),
                     [uiMsTrayId](const _tag_InputBinRec& kr) { return kr.wBinId == uiMsTrayId; });
}

bool ApplicationFeatureServicesDouble::IsTraySupported(const ValueId& kroTray) {
  Log("IsTraySupported(" + Text(kroTray) + ")");
  if (kroTray.GetValueEnum() == DM::VAL_MEDIA_AUTOMATIC) return true;  // automatic
  for (const auto& kr : m_mTrays)
    if (kr.second.oValue == kroTray) return true;
  return std::any_of(m_vMapping.begin(), m_vMapping.end(),
                     [&kroTray](const _tag_InputBinRec& kr) { return kr.eTrayValue == kroTray.GetValueEnum(); });
}

bool ApplicationFeatureServicesDouble::HasPageSizeOfType(const PageSizeVector& krvPageSizes,
                                                         DM::PageSizeTypeEnum eType) {
  Log("HasPageSizeOfType(" + std::to_string(krvPageSizes.size()) + ", " + std::to_string(eType) + ")");
  for (const PageSize& kro : krvPageSizes) {
    // The first size of the requested type settles the answer and later ones are not examined.
    // When that size is the B5 envelope named below, the answer is false.
    if (kro.GetType() != eType) continue;
    return !(eType == DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE &&
             kro.GetValueId().GetValueEnum() == DM::VAL_MEDIA_SIZE_OPTION_ISO_B5_ENVELOPE_B5);  // iso-b5-envelope-b5
  }
  return false;
}

bool ApplicationFeatureServicesDouble::HasCustomPageSize(const PageSizeVector& krvPageSizes, int iMsPaperId) {
  Log("HasCustomPageSize(" + std::to_string(krvPageSizes.size()) + ", " + std::to_string(iMsPaperId) + ")");
  // Ids from 10000 up count as custom without looking at the sizes, and so does an empty list.
  if (iMsPaperId >= 10000 || krvPageSizes.empty()) return true;
  for (const PageSize& kro : krvPageSizes) {
    const DM::PageSizeTypeEnum e = kro.GetType();
    // These are the same types that GetPageSizes gathers for PAGE_SIZE_TYPE_ANY_CUSTOM; keep the
    // two lists in step.
    if (e == DM::PAGE_SIZE_TYPE_ODQ_CUSTOM || e == DM::PAGE_SIZE_TYPE_MS_CUSTOM || e == DM::PAGE_SIZE_TYPE_TRANSIENT ||
        e == DM::PAGE_SIZE_TYPE_MS_DEVICE_CAPABILITIES)
      return true;
  }
  return false;
}

bool ApplicationFeatureServicesDouble::IsCustomMsId(int iMsPaperId) {
  Log("IsCustomMsId(" + std::to_string(iMsPaperId) + ")");
  // Ids above 9999 return at once, without the log lines of the nested calls. A lower id is looked
  // up first, and because an empty list counts as custom, an id that matches no size gives true.
  return iMsPaperId > 9999 || HasCustomPageSize(GetPageSizes(iMsPaperId, false), iMsPaperId);
}

void ApplicationFeatureServicesDouble::ClearCaches() { Log("ClearCaches()"); }

void ApplicationFeatureServicesDouble::ClearPageSizeData() {
  Log("ClearPageSizeData()");
  m_apoFull.reset();
  m_apoLetterA4.reset();
}

void ApplicationFeatureServicesDouble::ClearResolutionMapping() { Log("ClearResolutionMapping()"); }

void ApplicationFeatureServicesDouble::ClearTrayMappings(bool fRecreate) {
  Log("ClearTrayMappings(" + Flag(fRecreate) + ")");
  // Only the trays are emptied; m_vMapping keeps its entries and the lookups through it still
  // answer.
  m_mTrays.clear();
}

CXString ApplicationFeatureServicesDouble::GetMappingDriverEmulation() {
  Log("GetMappingDriverEmulation()");
  // The stored name is shown only while a mapping exists, so a name persisted without entries
  // reads as empty.
  return m_vMapping.empty() ? CXString() : m_csDriverEmulation;
}

CXString ApplicationFeatureServicesDouble::GetMappingEntriesDebug(unsigned int uiMsTrayId) {
  Log("GetMappingEntriesDebug(" + std::to_string(uiMsTrayId) + ")");
  for (const _tag_InputBinRec& kr : m_vMapping)
    if (kr.wBinId == uiMsTrayId)
      return CXString::FormatString(u"\"%s\" (%d) is mapped to \"%s\"", kr.szBinName, static_cast<int>(uiMsTrayId),
                                    ValueId(kr.eTrayValue).GetValueName().GetLpcwstr());
  return CXString::FormatString(u"Unmapped (%d)", static_cast<int>(uiMsTrayId));
}

void ApplicationFeatureServicesDouble::DoNothing() { Log("DoNothing()"); }

bool ApplicationFeatureServicesDouble::GetResolutionFlag(Resolution oResolution) {
  Log("GetResolutionFlag(" + std::to_string(oResolution.GetCrossFeedValue()) + "x" +
      std::to_string(oResolution.GetFeedValue()) + ")");
  return false;
}

}  // namespace portiontests
