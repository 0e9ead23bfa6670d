/*
 * Carries a requirement on a media collection's size option or media type over to the effective
 * copy beside it. ProcessNotification sorts the changes by the last feature of the path: the size
 * option also gets a default page size, the media type only the requirement. Both ways drop the
 * last two parts of the path to find the holder of the collection, then go down from it into the
 * effective branch. The capabilities integrator must have been handed in before, and the page
 * sizes come from the services given to the constructor.
 */
#include "EffectiveColRequiredFeatureCapabilitiesHandler.h"

#include "ApplicationFeatureServicesBase.h"
#include "DataModelObserverInterfaces.h"
#include "DataModelVocabulary.h"
#include "DimensionFeatureRef.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureIdList.h"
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

namespace {

// For a holder H this is H/effective/media-col. The holder is the place above the media
// collection, not the collection itself.
SettingIdentifier EffectiveMediaColOf(const SettingIdentifier& kroHolder) {
  return SettingIdentifier(kroHolder, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL);
}

// Where the defaults hold a setting (a list item's setting without its index).
SettingIdentifier DefaultsIdentifier(const ListOfFeaturesRef& kroDefaults, const SettingIdentifier& kroSetting) {
  const OdqUniquePtr<SettingIdentifier> kapoForDefaults = kroDefaults.GetAppropriateFeatureForDefaults(kroSetting);
  // The identifier is returned by value, as the one behind the owning pointer is gone when the
  // function returns. Without a special form for the defaults the setting is used as it stands.
  return kapoForDefaults ? *kapoForDefaults : kroSetting;
}

// The three defaults of a page size below a media collection.
void WriteDefaultPageSize(const ListOfFeaturesRef& kroDefaults, const SettingIdentifier& kroSizeOption,
                          const PageSizeDictionaryEntry& kroEntry) {
  // Option, width and length come from the same entry and are written together, so the named size
  // and its measures agree.
  kroDefaults.GetOptionFeatureFromContext(kroSizeOption).SetValue(kroEntry.GetValueId(), true, false);
  // The size lies beside the option, not below it: from M/option the dimensions are reached as
  // M/media-size/x and M/media-size/y.
  const SettingIdentifier koMediaSize = MediaSyncVocabulary::Sibling(kroSizeOption, DM::FEAT_MEDIA_SIZE);
  kroDefaults.GetDimensionFeatureFromContext(SettingIdentifier(koMediaSize, DM::FEAT_X_DIMENSION))
      .SetValue(kroEntry.GetWidth());
  kroDefaults.GetDimensionFeatureFromContext(SettingIdentifier(koMediaSize, DM::FEAT_Y_DIMENSION))
      .SetValue(kroEntry.GetLength());
}

}  // namespace

EffectiveColRequiredFeatureCapabilitiesHandler::EffectiveColRequiredFeatureCapabilitiesHandler(
    ApplicationFeatureServicesBase* pApplicationFeatureServices)
    : m_pApplicationFeatureServicesBase(pApplicationFeatureServices) {}

EffectiveColRequiredFeatureCapabilitiesHandler::~EffectiveColRequiredFeatureCapabilitiesHandler() = default;

void EffectiveColRequiredFeatureCapabilitiesHandler::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  for (DM::tagFeatureEnum eMember : {DM::FEAT_MEDIA_SIZE_OPTION, DM::FEAT_MEDIA_TYPE}) {
    // The pattern asks for the member directly below a media collection, which the later cutting
    // of exactly two path parts relies on.
    roObserverInterfaces.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES),
                                          SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA_COL, eMember),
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
  // This test also covers AddRequiredMediaTypeFeature, which uses the integrator without a test of
  // its own.
  if (m_pCapabilitiesIntegrator == nullptr) return;
  FeatureChangeNotification::ForEachInBundle(kroNotification, [this](const FeatureChangeNotification& kroChange) {
    const SettingIdentifier& kroSetting = kroChange.GetSettingIdWithContext();
    // The requirements declared below end in effective/media-col and so match the registered
    // pattern too; leaving them out keeps the handler from answering its own work.
    if (MediaSyncVocabulary::PathHas(kroSetting, DM::FEAT_EFFECTIVE_COL)) return true;
    if (kroSetting.GetLeafFeatureEnum() == DM::FEAT_MEDIA_SIZE_OPTION)
      SetDefaultValuesForRequiredMediaSizeFeatures(kroSetting);
    else if (kroSetting.GetLeafFeatureEnum() == DM::FEAT_MEDIA_TYPE)
      AddRequiredMediaTypeFeature(kroSetting);
    return true;
  });
}

void EffectiveColRequiredFeatureCapabilitiesHandler::SetDefaultValuesForRequiredMediaSizeFeatures(
    const SettingIdentifier& kroSizeOption) {
  // A change of the requirement can also be its end, so the present state is asked for. The
  // pointers are tested again because this method can be called directly.
  if (m_pCapabilitiesIntegrator == nullptr || m_pSourceDataIntegratorInterfaces == nullptr ||
      !m_pCapabilitiesIntegrator->IsRequired(kroSizeOption, true))
    return;
  // The first step goes from H/media-col/option to H/media-col, the second to H.
  const SettingIdentifier koHolder = kroSizeOption.GetContextCopy().GetContextCopy();
  // A wrap cover gets the sheet of twice the area: A3 is two A4 sheets side by side, Ledger two
  // Letter sheets.
  const bool fWrapCover = koHolder.GetLeafFeatureEnum() == DM::FEAT_WRAP_COVER_COL;
  DM::tagValueEnum ePageSize;
  if (OperatingSystem().UseEnglishPaperSizes())
    ePageSize = fWrapCover ? DM::VAL_MEDIA_SIZE_OPTION_LEDGER : DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER;
  else
    ePageSize = fWrapCover ? DM::VAL_MEDIA_SIZE_OPTION_ISO_A3 : DM::VAL_MEDIA_SIZE_OPTION_ISO_A4;

  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return;
  PageSizeDictionary* pPageSizeDictionary = m_pApplicationFeatureServicesBase->GetPageSizeDictionary(true);
  X_ASSERT(pPageSizeDictionary);
  if (pPageSizeDictionary == nullptr) return;
  const PageSizeDictionaryEntry koEntry = pPageSizeDictionary->GetPageSizeEntryRef(ValueId(ePageSize));

  // Each test that can turn the method back lies above this point, so an early return leaves no
  // default half written.
  const ListOfFeaturesRef oDefaults = m_pSourceDataIntegratorInterfaces->GetSupplementalDefaultSettings();
  WriteDefaultPageSize(oDefaults, DefaultsIdentifier(oDefaults, kroSizeOption), koEntry);
  // The holder is brought into its defaults form before the effective part is appended. For a list
  // item the index is dropped there, while the requirement below keeps the holder as it was
  // notified.
  WriteDefaultPageSize(oDefaults,
                       SettingIdentifier(EffectiveMediaColOf(DefaultsIdentifier(oDefaults, koHolder)),
                                         DM::FEAT_MEDIA_SIZE_OPTION),
                       koEntry);

  m_pCapabilitiesIntegrator->AddListOfFeaturesRequiredCapability(
      EffectiveMediaColOf(koHolder), FeatureIdList({DM::FEAT_MEDIA_SIZE_OPTION, DM::FEAT_MEDIA_SIZE}),
      true);
}

void EffectiveColRequiredFeatureCapabilitiesHandler::AddRequiredMediaTypeFeature(const SettingIdentifier& kroMediaType) {
  // When the type is no longer required nothing is done, and a requirement declared earlier on the
  // effective type stays. Unlike the size, the type gets no default.
  if (!m_pCapabilitiesIntegrator->IsRequired(kroMediaType, true)) return;
  m_pCapabilitiesIntegrator->AddListOfFeaturesRequiredCapability(
      EffectiveMediaColOf(kroMediaType.GetContextCopy().GetContextCopy()),
      FeatureIdList({DM::FEAT_MEDIA_TYPE}), true);
}
