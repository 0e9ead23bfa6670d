#include "EffectiveColRequiredFeatureCapabilitiesHandler.h"

#include "ApplicationFeatureServicesBase.h"
#include "DataModelObserverInterfaces.h"
#include "DimensionFeatureRef.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureIdList.h"
#include "HandlerFeatureNumbers.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "MediaSyncVocabulary.h"
#include "OperatingSystem.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "PageSizeDictionary.h"
#include "PageSizeDictionaryEntry.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"

namespace DM = DataModelIds;
namespace MV = MediaHandlerVocabulary;
namespace HFN = HandlerFeatureNumbers;

namespace {

SettingIdentifier EffectiveMediaColOf(const SettingIdentifier& kroHolder) {
  return SettingIdentifier(kroHolder, MV::kEffectiveCol, MV::kMediaCol);
}

// Where the defaults hold a setting (a list item's setting without its index).
SettingIdentifier DefaultsIdentifier(const ListOfFeaturesRef& kroDefaults, const SettingIdentifier& kroSetting) {
  const OdqUniquePtr<SettingIdentifier> kapoForDefaults = kroDefaults.GetAppropriateFeatureForDefaults(kroSetting);
  return kapoForDefaults ? *kapoForDefaults : kroSetting;
}

// The three defaults of a page size below a media collection.
void WriteDefaultPageSize(const ListOfFeaturesRef& kroDefaults, const SettingIdentifier& kroSizeOption,
                          const PageSizeDictionaryEntry& kroEntry) {
  kroDefaults.GetOptionFeatureFromContext(kroSizeOption).SetValue(kroEntry.GetValueId(), true, false);
  const SettingIdentifier koMediaSize = MediaSyncVocabulary::Sibling(kroSizeOption, MV::kMediaSize);
  kroDefaults.GetDimensionFeatureFromContext(SettingIdentifier(koMediaSize, MV::kXDimension))
      .SetValue(kroEntry.GetWidth());
  kroDefaults.GetDimensionFeatureFromContext(SettingIdentifier(koMediaSize, MV::kYDimension))
      .SetValue(kroEntry.GetLength());
}

}  // namespace

EffectiveColRequiredFeatureCapabilitiesHandler::EffectiveColRequiredFeatureCapabilitiesHandler(
    ApplicationFeatureServicesBase* pApplicationFeatureServices)
    : m_pApplicationFeatureServicesBase(pApplicationFeatureServices) {}

EffectiveColRequiredFeatureCapabilitiesHandler::~EffectiveColRequiredFeatureCapabilitiesHandler() = default;

void EffectiveColRequiredFeatureCapabilitiesHandler::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  for (DM::tagFeatureEnum eMember : {MV::kMediaSizeOption, MV::kMediaType}) {
    roObserverInterfaces.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES),
                                          SettingIdentifier(DM::FEAT_ANY, MV::kMediaCol, eMember),
                                          FeatureChangeId(DM::FEAT_CHANGE_REQUIRED_CHANGED),
                                          DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
  }
}

void EffectiveColRequiredFeatureCapabilitiesHandler::IntegrateSourceData(
    SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
}

void EffectiveColRequiredFeatureCapabilitiesHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void EffectiveColRequiredFeatureCapabilitiesHandler::ProcessNotification(const INotification& kroNotification,
                                                                         unsigned int) {
  if (m_pCapabilitiesIntegrator == nullptr) return;
  FeatureChangeNotification::ForEachInBundle(kroNotification, [this](const FeatureChangeNotification& kroChange) {
    const SettingIdentifier& kroSetting = kroChange.GetSettingIdWithContext();
    if (MediaSyncVocabulary::PathHas(kroSetting, MV::kEffectiveCol)) return true;
    if (kroSetting.GetLeafFeatureEnum() == MV::kMediaSizeOption)
      SetDefaultValuesForRequiredMediaSizeFeatures(kroSetting);
    else if (kroSetting.GetLeafFeatureEnum() == MV::kMediaType)
      AddRequiredMediaTypeFeature(kroSetting);
    return true;
  });
}

void EffectiveColRequiredFeatureCapabilitiesHandler::SetDefaultValuesForRequiredMediaSizeFeatures(
    const SettingIdentifier& kroSizeOption) {
  if (m_pCapabilitiesIntegrator == nullptr || m_pSourceDataIntegratorInterfaces == nullptr ||
      !m_pCapabilitiesIntegrator->IsRequired(kroSizeOption, true))
    return;
  const SettingIdentifier koHolder = kroSizeOption.GetContextCopy().GetContextCopy();
  const bool fWrapCover = koHolder.GetLeafFeatureEnum() == MV::kWrapCoverCol;
  DM::tagValueEnum ePageSize;
  if (OperatingSystem().UseEnglishPaperSizes())
    ePageSize = fWrapCover ? HFN::kLedger : MV::kNaLetter;
  else
    ePageSize = fWrapCover ? HFN::kIsoA3 : MV::kIsoA4;

  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return;
  PageSizeDictionary* pPageSizeDictionary = m_pApplicationFeatureServicesBase->GetPageSizeDictionary(true);
  X_ASSERT(pPageSizeDictionary);
  if (pPageSizeDictionary == nullptr) return;
  const PageSizeDictionaryEntry koEntry = pPageSizeDictionary->GetPageSizeEntryRef(ValueId(ePageSize));

  const ListOfFeaturesRef oDefaults = m_pSourceDataIntegratorInterfaces->GetSupplementalDefaultSettings();
  WriteDefaultPageSize(oDefaults, DefaultsIdentifier(oDefaults, kroSizeOption), koEntry);
  WriteDefaultPageSize(
      oDefaults, SettingIdentifier(EffectiveMediaColOf(DefaultsIdentifier(oDefaults, koHolder)), MV::kMediaSizeOption),
      koEntry);

  m_pCapabilitiesIntegrator->AddListOfFeaturesRequiredCapability(
      EffectiveMediaColOf(koHolder), FeatureIdList({MV::kMediaSizeOption, MV::kMediaSize}), true);
}

void EffectiveColRequiredFeatureCapabilitiesHandler::AddRequiredMediaTypeFeature(const SettingIdentifier& kroMediaType) {
  if (!m_pCapabilitiesIntegrator->IsRequired(kroMediaType, true)) return;
  m_pCapabilitiesIntegrator->AddListOfFeaturesRequiredCapability(
      EffectiveMediaColOf(kroMediaType.GetContextCopy().GetContextCopy()), FeatureIdList({MV::kMediaType}), true);
}
