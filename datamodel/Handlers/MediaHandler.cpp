#include "MediaHandler.h"

#include "ApplicationFeatureServicesBase.h"
#include "DataModelFeatureServices.h"
#include "Dimension.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

constexpr DM::tagFeatureEnum kMediaEffectiveCol = static_cast<DM::tagFeatureEnum>(477);  // kvnd-effective-col
constexpr DM::tagFeatureEnum kApplicationCol = static_cast<DM::tagFeatureEnum>(478);   // kvnd-application-col
constexpr DM::tagFeatureEnum kHonorOutputSize = static_cast<DM::tagFeatureEnum>(751);  // kvnd-honor-output-size
constexpr DM::tagValueEnum kHonorLastOutputSizeFalse = static_cast<DM::tagValueEnum>(9686);

}  // namespace

MediaHandler::MediaHandler(ProductStringLoader& roProductStringLoader,
                           DataModelFeatureServices& roDataModelFeatureServices,
                           FeatureChangeObserverManager& roFeatureChangeObserverManager,
                           ApplicationFeatureServicesBase* pApplicationFeatureServicesBase)
    : m_pDataModelFeatureServices(&roDataModelFeatureServices),
      m_pFeatureChangeObserverManager(&roFeatureChangeObserverManager),
      m_pApplicationFeatureServicesBase(pApplicationFeatureServicesBase),
      m_pProductStringLoader(&roProductStringLoader) {
  if (m_pApplicationFeatureServicesBase != nullptr) {
    m_pApplicationFeatureServicesBase->SetDatamodelServices(nullptr, nullptr, nullptr, m_pDataModelFeatureServices);
  }
}

MediaHandler::~MediaHandler() = default;

void MediaHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  m_pDataModelObserverInterfaces = &roObserverInterfaces;
  // The start-up registrations come with the media handlers.
}

void MediaHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
  // The paper capabilities and the regional defaults come with the media handlers.
}

void MediaHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces&) {
  // The "media-col" registrations come with the media handlers.
}

void MediaHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
  // Rebinding the application services and the media-type dependencies come with the media handlers.
}

void MediaHandler::UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces&) {}

bool MediaHandler::ExportSettings(AttributeBytesNameSpacesId&, AttributeBytesRawList&) { return false; }

void MediaHandler::Dump() const {}

void MediaHandler::ProcessNotification(const INotification&, unsigned int) {
  // Keeping "media-col" consistent comes with the media handlers; nothing registers yet.
}

void MediaHandler::ResetOutputSizeToMatchApplicationSize() {
  X_VERIFY(0 != m_pFeatureServices);
  if (m_pFeatureServices == nullptr) return;
  DataModelFeatureServices* poFeatureServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (poFeatureServices == nullptr) return;
  OptionFeatureRef oApplicationSize = poFeatureServices->GetOptionFeature(
      SettingIdentifier(kApplicationCol, DM::FEAT_MEDIA_COL, DM::FEAT_KVND_MEDIA_SIZE_OPTION));
  const ValueId koApplicationSize = oApplicationSize.GetValue();
  oApplicationSize.SetValue(koApplicationSize, true, false);
  poFeatureServices
      ->GetOptionFeature(
          SettingIdentifier(kMediaEffectiveCol, DM::FEAT_MEDIA_COL, DM::FEAT_KVND_MEDIA_SIZE_OPTION))
      .SetValue(koApplicationSize, true, false);
  poFeatureServices->GetOptionFeature(SettingIdentifier(kHonorOutputSize))
      .SetValue(ValueId(kHonorLastOutputSizeFalse), true, false);
}

// Page sizes, forms and trays: the application feature services own the
// dictionaries, forms and trays and answer for them.

bool MediaHandler::AnyExist(const Dimension& kroWidth, const Dimension& kroLength) const {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return false;
  return m_pApplicationFeatureServicesBase->AnyExist(kroWidth, kroLength);
}

bool MediaHandler::Exists(const ValueId& kroPageSize) const {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return false;
  return m_pApplicationFeatureServicesBase->Exists(kroPageSize);
}

std::vector<PageSize> MediaHandler::GetPageSizes(const Dimension& kroWidth, const Dimension& kroLength,
                                                 bool fOnlySupported, bool fCreateWhenNone) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return {};
  return m_pApplicationFeatureServicesBase->GetPageSizes(kroWidth, kroLength, fOnlySupported, fCreateWhenNone);
}

std::vector<PageSize> MediaHandler::GetPageSizes(DataModelIds::PageSizeTypeEnum eType) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return {};
  return m_pApplicationFeatureServicesBase->GetPageSizes(eType);
}

std::vector<PageSize> MediaHandler::GetPageSizes(int iMsPaperId, bool fNoFormsLookup) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return {};
  return m_pApplicationFeatureServicesBase->GetPageSizes(iMsPaperId, fNoFormsLookup);
}

std::vector<PageSize> MediaHandler::GetPageSizes(CXString csName) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return {};
  return m_pApplicationFeatureServicesBase->GetPageSizes(csName);
}

PageSize MediaHandler::GetPageSize(const ValueId& kroPageSize) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return PageSize();
  return m_pApplicationFeatureServicesBase->GetPageSize(kroPageSize);
}

PageSize MediaHandler::GetBestMatchPageSize(const Dimension& kroWidth, const Dimension& kroLength, ValueId oMediaType,
                                            bool fByUnits, std::vector<PageSize>* pvCandidates) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return PageSize();
  return m_pApplicationFeatureServicesBase->GetBestMatchPageSize(kroWidth, kroLength, oMediaType, fByUnits,
                                                                 pvCandidates);
}

PageSize MediaHandler::AddNewMsForm(const Dimension& kroWidth, const Dimension& kroLength, const ValueId& kroUnits,
                                    bool fMsCustom, int iMsPaperId, const CXString& krcsFormName) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return PageSize();
  return m_pApplicationFeatureServicesBase->AddNewMsForm(kroWidth, kroLength, kroUnits, fMsCustom, iMsPaperId,
                                                         krcsFormName);
}

void MediaHandler::GetDefaultMargins(Dimension& ro1, Dimension& ro2, Dimension& ro3, Dimension& ro4) const {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return;
  m_pApplicationFeatureServicesBase->GetDefaultMargins(ro1, ro2, ro3, ro4);
}

void MediaHandler::SetDefaultMargins(const Dimension& kro1, const Dimension& kro2, const Dimension& kro3,
                                     const Dimension& kro4) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return;
  m_pApplicationFeatureServicesBase->SetDefaultMargins(kro1, kro2, kro3, kro4);
}

void MediaHandler::ClearCaches() {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return;
  m_pApplicationFeatureServicesBase->ClearCaches();
}

void MediaHandler::ClearPageSizeData() {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return;
  m_pApplicationFeatureServicesBase->ClearPageSizeData();
}

void MediaHandler::ClearResolutionMapping() {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return;
  m_pApplicationFeatureServicesBase->ClearResolutionMapping();
}

void MediaHandler::ClearTrayMappings() {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return;
  m_pApplicationFeatureServicesBase->ClearTrayMappings(false);
}

CXString MediaHandler::GetTrayName(const ValueId& kroTray, bool fIgnoreMapping) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return CXString();
  return m_pApplicationFeatureServicesBase->GetTrayName(kroTray, fIgnoreMapping);
}

CXString MediaHandler::GetTrayName(unsigned int uiMsTrayId) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return CXString();
  return m_pApplicationFeatureServicesBase->GetTrayName(uiMsTrayId);
}

bool MediaHandler::IsTraySupported(const ValueId& kroTray) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return false;
  return m_pApplicationFeatureServicesBase->IsTraySupported(kroTray);
}

bool MediaHandler::IsTraySupported(unsigned int uiMsTrayId) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return false;
  return m_pApplicationFeatureServicesBase->IsTraySupported(uiMsTrayId);
}

unsigned int MediaHandler::GetMsTrayId(const ValueId& kroTray, bool fIgnoreMapping) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return 0;
  return m_pApplicationFeatureServicesBase->GetMsTrayId(kroTray, fIgnoreMapping);
}

ValueId MediaHandler::GetTrayValueId(unsigned int uiMsTrayId) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return ValueId(DataModelIds::VAL_UNSPECIFIED);
  return m_pApplicationFeatureServicesBase->GetTrayValueId(uiMsTrayId);
}

void MediaHandler::SetMsTrayId(const ValueId& kroTray, unsigned int uiMsTrayId, CXString csName) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return;
  m_pApplicationFeatureServicesBase->SetMsTrayId(kroTray, uiMsTrayId, csName);
}

DataModelIds::tagValueEnum MediaHandler::GetTrayMediaType(const ValueId& kroTray) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return DataModelIds::VAL_UNSPECIFIED;
  return m_pApplicationFeatureServicesBase->GetTrayMediaType(kroTray);
}

bool MediaHandler::IsTrayMediaType(const ValueId& kroTray) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return false;
  return m_pApplicationFeatureServicesBase->IsTrayMediaType(kroTray);
}

bool MediaHandler::IsTrayMappingEnabled() {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return false;
  return m_pApplicationFeatureServicesBase->IsTrayMappingEnabled();
}

CXString MediaHandler::GetMappingDriverEmulation() {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return CXString();
  return m_pApplicationFeatureServicesBase->GetMappingDriverEmulation();
}

CXString MediaHandler::GetMappingEntriesDebug(unsigned int uiMsTrayId) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return CXString(u"No mapping debug entries");
  return m_pApplicationFeatureServicesBase->GetMappingEntriesDebug(uiMsTrayId);
}

void MediaHandler::GetMappedTrays(std::vector<_tag_InputBinRec>& rvMappedTrays) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return;
  m_pApplicationFeatureServicesBase->GetMappedTrays(rvMappedTrays);
}

bool MediaHandler::PersistMappedTrayInformation(const CXString& krcsDriverEmulation) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return false;
  return m_pApplicationFeatureServicesBase->PersistMappedTrayInformation(krcsDriverEmulation);
}

bool MediaHandler::PersistMappedTrayInformation(const CXString& krcsDriverEmulation,
                                                std::vector<_tag_InputBinRec>& rvMappedTrays) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return false;
  return m_pApplicationFeatureServicesBase->PersistMappedTrayInformation(krcsDriverEmulation, rvMappedTrays);
}

DataModelIds::tagValueEnum MediaHandler::GetTrayEnum(unsigned int uiMsTrayId) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return DataModelIds::VAL_UNSPECIFIED;
  return m_pApplicationFeatureServicesBase->GetTrayEnum(uiMsTrayId);
}
