#include "MediaHandler.h"

#include <algorithm>
#include <initializer_list>

#include "ApplicationFeatureServicesBase.h"
#include "CapabilitiesManager.h"
#include "ConfiguredProductCodes.h"
#include "DataModelFeatureServices.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "EventNotification.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureChangeObserverManager.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "MediaHandlerChangedSettings.h"
#include "MediaHandlerVocabulary.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OperatingSystem.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "PageSizeDictionary.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "ValueId.h"

namespace DM = DataModelIds;
namespace MV = MediaHandlerVocabulary;

namespace {

// The settings whose value changes the handler watches in every collection,
// in the order of registration; the members the printer's media types make
// needless are withdrawn again once the current settings exist.
SettingIdentifier AnyMediaColMember(DM::tagFeatureEnum eMember) {
  return SettingIdentifier(DM::FEAT_ANY, MV::kMediaCol, eMember);
}

std::vector<SettingIdentifier> MediaHandlerValueRegistrations() {
  return {SettingIdentifier(DM::FEAT_ANY, MV::kMediaCol),
          SettingIdentifier(DM::FEAT_ANY, MV::kMedia),
          AnyMediaColMember(MV::kMediaKey),
          SettingIdentifier(DM::FEAT_ANY, MV::kUseMediaByName),
          SettingIdentifier(DM::FEAT_ANY, MV::kMediaOrMediaKeyName),
          SettingIdentifier(DM::FEAT_ANY, MV::kFitForceToPage),
          AnyMediaColMember(MV::kMediaSize),
          SettingIdentifier(DM::FEAT_ANY, MV::kMediaCol, MV::kMediaSize, MV::kXDimension),
          SettingIdentifier(DM::FEAT_ANY, MV::kMediaCol, MV::kMediaSize, MV::kYDimension),
          AnyMediaColMember(MV::kMediaSizeOption),
          AnyMediaColMember(MV::kMediaColor),
          AnyMediaColMember(MV::kMediaType),
          AnyMediaColMember(MV::kMediaOrderCount),
          AnyMediaColMember(MV::kMediaHoleCount),
          AnyMediaColMember(MV::kMediaWeightMetric),
          AnyMediaColMember(MV::kMediaPrePrinted),
          AnyMediaColMember(MV::kMediaRecycled),
          AnyMediaColMember(MV::kMediaTooth),
          AnyMediaColMember(MV::kMediaSidesCoated),
          AnyMediaColMember(MV::kMediaCoating),
          AnyMediaColMember(MV::kMediaFrontCoating),
          AnyMediaColMember(MV::kMediaBackCoating)};
}

// Media types that tell, when the printer offers one, that an attribute follows the media type.
constexpr DM::tagValueEnum kaWeightMediaTypes[] = {MV::kCardstockLightweight,
                                                   MV::kStationeryHeavyweight,
                                                   MV::kCardstockLightweightReloaded,
                                                   MV::kCardstock,
                                                   MV::kCardstockReloaded,
                                                   MV::kCardstockHeavyweight,
                                                   MV::kCardstockHeavyweightReloaded,
                                                   MV::kLabelsHeavyweight,
                                                   MV::kLabelsExtraHeavyweight,
                                                   MV::kCardstockGlossy,
                                                   MV::kCardstockGlossyReloaded,
                                                   MV::kCardstockHeavyweightGlossy,
                                                   MV::kCardstockHeavyweightGlossyReloaded};
constexpr DM::tagValueEnum kaCoatingMediaTypes[] = {MV::kCardstockLightweightGlossy,
                                                    MV::kCardstockLightweightGlossyReloaded,
                                                    MV::kCardstockGlossy,
                                                    MV::kCardstockGlossyReloaded,
                                                    MV::kCardstockHeavyweightGlossy,
                                                    MV::kCardstockHeavyweightGlossyReloaded};

template <size_t N>
bool OffersAnyOf(const OptionCapability& kroMediaTypes, const DM::tagValueEnum (&kaTypes)[N]) {
  for (int i = 0; i < kroMediaTypes.GetNumberOfValues(); ++i) {
    const DM::tagValueEnum eOffered =
        kroMediaTypes.GetOptionWithState(static_cast<unsigned int>(i)).GetValueId().GetValueEnum();
    if (std::find(std::begin(kaTypes), std::end(kaTypes), eOffered) != std::end(kaTypes)) return true;
  }
  return false;
}

FeatureIdList MediaFeatureList(std::initializer_list<DM::tagFeatureEnum> kaFeatures) {
  return FeatureIdList(kaFeatures);
}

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
    m_pApplicationFeatureServicesBase->SetDatamodelServices(nullptr, nullptr, nullptr,
                                                            m_pDataModelFeatureServices);
  }
}

MediaHandler::~MediaHandler() = default;

void MediaHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  m_pDataModelObserverInterfaces = &roObserverInterfaces;
  IObserver& roObserver = *this;
  const SettingsInstanceId koCapabilities(DM::SETTINGS_CAPABILITIES);
  const FeatureChangeId koSupportedChanged(DM::FEAT_CHANGE_SUPPORTED_CHANGED);
  const unsigned int kuiFeaturesSync = DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC;
  for (const DM::tagFeatureEnum eFeature : {MV::kMediaCol, MV::kMedia, MV::kMediaSizeOption, MV::kMediaType})
    roObserverInterfaces.RegisterObserver(roObserver, koCapabilities,
                                          SettingIdentifier(DM::FEAT_ANY, eFeature), koSupportedChanged,
                                          kuiFeaturesSync);
  roObserverInterfaces.RegisterObserver(roObserver, koCapabilities, SettingIdentifier(DM::FEAT_ANY),
                                        FeatureChangeId(DM::FEAT_CHANGE_USER_DEFINABLE_FEATURES_CHANGED),
                                        kuiFeaturesSync);
  roObserverInterfaces.RegisterObserver(roObserver, koCapabilities,
                                        SettingIdentifier(DM::FEAT_ANY, MV::kMediaCol, MV::kMediaSizeOption),
                                        FeatureChangeId(DM::FEAT_CHANGE_REQUIRED_CHANGED), kuiFeaturesSync);
  roObserverInterfaces.RegisterObserver(
      roObserver, koCapabilities, SettingIdentifier(DM::FEAT_ANY, MV::kMediaCol, MV::kMediaType),
      FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_VALUES_SUPPORTED_SYNC);
  for (const DM::tagFeatureEnum eOption :
       {MV::kOutputDeliveryUnitActual, MV::kProductivityPackActual, MV::kPrintEngineActual})
    roObserverInterfaces.RegisterObserver(roObserver, SettingsInstanceId(DM::SETTINGS_CURRENT),
                                          SettingIdentifier(MV::kInstallableOptionsActualCol, eOption),
                                          kuiFeaturesSync);
}

void MediaHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return;
  PageSizeDictionary* pPageSizeDictionary = m_pApplicationFeatureServicesBase->GetPageSizeDictionary(true);
  X_ASSERT(pPageSizeDictionary);
  if (pPageSizeDictionary == nullptr) return;

  // The user's saved sizes (those flagged for deletion too: the model may
  // still hold one) and the size of a job of several sizes.
  std::vector<ValueId> vSizes;
  for (const PageSizeDictionaryEntry* kpEntry :
       pPageSizeDictionary->GetPageSizeEntryRefs(DM::PAGE_SIZE_TYPE_ODQ_CUSTOM))
    vSizes.push_back(kpEntry->GetValueId());
  vSizes.emplace_back(MV::kMixedSizes);

  ICapabilitiesIntegrator& roCapabilities = *m_pCapabilitiesIntegrator;
  const SettingIdentifier koApplicationMediaCol(MV::kApplicationCol, MV::kMediaCol);
  const SettingIdentifier koEffectiveMediaCol(MV::kEffectiveCol, MV::kMediaCol);
  roCapabilities.AddOptionsCapability(SettingIdentifier(MV::kMediaCol, MV::kMediaSizeOption), vSizes, true);
  roCapabilities.ChangeAssociatedDisplayString(ValueId(MV::kMixedSizes),
                                               TextResourceLoader::LoadStringW(2976));
  roCapabilities.AddListOfFeaturesSupportedCapability(
      SettingIdentifier(),
      MediaFeatureList({MV::kMediaSizeCustomWidth, MV::kMediaSizeCustomLength, MV::kMediaSizeCustomUnits,
                        MV::kMediaSizeCustomName, MV::kApplicationCol, MV::kLastUiAppMediaSizeOption,
                        MV::kHonorOutputSize, MV::kMediaCol, MV::kAnchorPoint}),
      true);
  roCapabilities.AddListOfFeaturesSupportedCapability(SettingIdentifier(MV::kMediaCol),
                                                      MediaFeatureList({MV::kMediaSizeUnits}), true);
  roCapabilities.AddListOfFeaturesSupportedCapability(
      koApplicationMediaCol, MediaFeatureList({MV::kMediaSize, MV::kMediaSizeOption, MV::kMediaSizeUnits}),
      false);
  roCapabilities.AddListOfFeaturesSupportedCapability(
      SettingIdentifier(MV::kApplicationCol, MV::kMediaCol, MV::kMediaSize),
      MediaFeatureList({MV::kXDimension, MV::kYDimension}), false);
  roCapabilities.AddListOfFeaturesSupportedCapability(SettingIdentifier(MV::kApplicationCol),
                                                      MediaFeatureList({MV::kMediaCol}), false);
  roCapabilities.AddListOfFeaturesSupportingUserDefinedValuesCapability(
      koApplicationMediaCol, MediaFeatureList({MV::kMediaSizeOption}), false);
  roCapabilities.AddListOfFeaturesRequiredCapability(
      koApplicationMediaCol, MediaFeatureList({MV::kMediaSizeOption, MV::kMediaSizeUnits}), false);
  roCapabilities.AddListOfFeaturesRequiredCapability(
      koEffectiveMediaCol, MediaFeatureList({MV::kMediaSizeOption, MV::kMediaSizeUnits}), true);
  // On the top-level media-col, not the top level, although the anchor is a top-level feature.
  roCapabilities.AddRequiredFeatureCapability(SettingIdentifier(MV::kMediaCol), FeatureId(MV::kAnchorPoint),
                                              true);
  const std::vector<ValueId> kvUnits{ValueId(MV::kUnitsInches), ValueId(MV::kUnitsMillimeters)};
  roCapabilities.AddOptionsCapability(SettingIdentifier(MV::kMediaSizeCustomUnits), kvUnits, true);
  roCapabilities.AddOptionsCapability(SettingIdentifier(MV::kMediaCol, MV::kMediaSizeUnits), kvUnits, true);
  roCapabilities.AddOptionsCapability(
      SettingIdentifier(MV::kAnchorPoint),
      {ValueId(MV::kAnchorTopLeft), ValueId(MV::kAnchorBottomLeft), ValueId(MV::kAnchorTopRight),
       ValueId(MV::kAnchorBottomRight), ValueId(MV::kAnchorCenter), ValueId(MV::kAnchorTop),
       ValueId(MV::kAnchorLeft), ValueId(MV::kAnchorRight), ValueId(MV::kAnchorBottom)},
      true);
  roCapabilities.AddOptionsCapability(
      SettingIdentifier(MV::kHonorOutputSize),
      {ValueId(MV::kHonorLastOutputSizeTrue), ValueId(MV::kHonorLastOutputSizeFalse)}, true);
  roCapabilities.AddIntegerRangeCapability(SettingIdentifier(MV::kMediaSizeCustomName), 1, 31);
  const Dimension koOneInch(1.0, Dimension::UNITS_INCHES);
  const Dimension koThousandInches(1000.0, Dimension::UNITS_INCHES);
  roCapabilities.AddDimensionRangeCapability(SettingIdentifier(MV::kMediaSizeCustomWidth), koOneInch,
                                             koThousandInches);
  roCapabilities.AddDimensionRangeCapability(SettingIdentifier(MV::kMediaSizeCustomLength), koOneInch,
                                             koThousandInches);

  // The region's paper as the default of every size the handler keeps.
  const PageSizeDictionaryEntry& kroPaper = pPageSizeDictionary->GetPageSizeEntryRef(
      ValueId(OperatingSystem().UseEnglishPaperSizes() ? MV::kNaLetter : MV::kIsoA4));
  const ListOfFeaturesRef oDefaults = roIntegratorInterfaces.GetDefaultSettings();
  oDefaults.GetOptionFeature(FeatureId(MV::kHonorOutputSize))
      .SetValue(ValueId(MV::kHonorLastOutputSizeFalse), true, false);
  oDefaults.GetOptionFeature(FeatureId(MV::kAnchorPoint)).SetValue(ValueId(MV::kAnchorCenter), true, false);
  for (const DM::tagFeatureEnum eCollection : {MV::kEffectiveCol, MV::kApplicationCol}) {
    oDefaults.GetOptionFeatureFromContext(SettingIdentifier(eCollection, MV::kMediaCol, MV::kMediaSizeOption))
        .SetValue(kroPaper.GetValueId(), true, false);
    oDefaults
        .GetDimensionFeatureFromContext(
            SettingIdentifier(eCollection, MV::kMediaCol, MV::kMediaSize, MV::kXDimension))
        .SetValue(kroPaper.GetWidth());
    oDefaults
        .GetDimensionFeatureFromContext(
            SettingIdentifier(eCollection, MV::kMediaCol, MV::kMediaSize, MV::kYDimension))
        .SetValue(kroPaper.GetLength());
  }
  const ListOfFeaturesRef oSupplemental = roIntegratorInterfaces.GetSupplementalDefaultSettings();
  oSupplemental.GetOptionFeatureFromContext(SettingIdentifier(MV::kMediaCol, MV::kMediaSizeOption))
      .SetValue(kroPaper.GetValueId(), true, false);
  oSupplemental
      .GetDimensionFeatureFromContext(SettingIdentifier(MV::kMediaCol, MV::kMediaSize, MV::kXDimension))
      .SetValue(kroPaper.GetWidth());
  oSupplemental
      .GetDimensionFeatureFromContext(SettingIdentifier(MV::kMediaCol, MV::kMediaSize, MV::kYDimension))
      .SetValue(kroPaper.GetLength());
}

void MediaHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  IObserver& roObserver = *this;
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  const FeatureChangeId koValueChanged(DM::FEAT_CHANGE_VALUE_CHANGED);
  const unsigned int kuiPriority = DM::OBSERVER_PRIORITY_FEATURE_SYNC;
  for (const SettingIdentifier& kroSetting : MediaHandlerValueRegistrations())
    roObserverInterfaces.RegisterObserver(roObserver, koCurrent, kroSetting, koValueChanged, kuiPriority);
  // The inserter serves the start-up alone (withdrawn at its end); the units only at the top level.
  roObserverInterfaces.RegisterObserver(
      roObserver, koCurrent, SettingIdentifier(MV::kInstallableOptionsActualCol, MV::kInserterUnitActual),
      kuiPriority);
  roObserverInterfaces.RegisterObserver(roObserver, koCurrent,
                                        SettingIdentifier(MV::kMediaCol, MV::kMediaSizeUnits), koValueChanged,
                                        kuiPriority);
}

void MediaHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
  if (m_pApplicationFeatureServicesBase != nullptr) {
    m_pApplicationFeatureServicesBase->SetDatamodelServices(
        m_pFeatureServices, dynamic_cast<CapabilitiesManager*>(m_pCapabilitiesIntegrator),
        m_pSourceDataIntegratorInterfaces, m_pDataModelFeatureServices);
  }
  DataModelFeatureServices* poCurrent = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  std::vector<SettingIdentifier> vContexts;
  if (poCurrent != nullptr) poCurrent->GetAllContextsForFeature(FeatureId(MV::kMediaType), vContexts);
  if (!vContexts.empty()) {
    // The media types the printer offers, whatever their state, decide
    // which attributes follow the media type; a registration for an
    // attribute that does not is withdrawn.
    const OdqUniquePtr<const OptionCapability> apoMediaTypes =
        poCurrent->GetOptionFeature(SettingIdentifier(vContexts.front(), MV::kMediaType))
            .GetOptionCapabilities();
    const auto Withdraw = [this, &roFeatureServices](DM::tagFeatureEnum eMember) {
      roFeatureServices.UnregisterObserver(
          *this, SettingsInstanceId(DM::SETTINGS_CURRENT), AnyMediaColMember(eMember),
          FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
    };
    if (OffersAnyOf(*apoMediaTypes, kaWeightMediaTypes))
      m_bWeightDependsOnMediaType = true;
    else
      Withdraw(MV::kMediaWeightMetric);
    if (apoMediaTypes->ValueIsSupported(ValueId(MV::kStationeryPrePunched)))
      m_bHoleCountDependsOnMediaType = true;
    else
      Withdraw(MV::kMediaHoleCount);
    m_bPrePrintedDependsOnMediaType = true;
    m_bRecycledDependsOnMediaType = true;
    if (apoMediaTypes->ValueIsSupported(ValueId(MV::kStationeryRoughSurface)))
      m_bToothDependsOnMediaType = true;
    else
      Withdraw(MV::kMediaTooth);
    if (OffersAnyOf(*apoMediaTypes, kaCoatingMediaTypes))
      m_bCoatingDependsOnMediaType = true;
    else
      Withdraw(MV::kMediaFrontCoating);
  }
  // The observers of the output size see its value once the start-up releases notifications.
  m_pFeatureChangeObserverManager->AddNotification(SettingsInstanceId(DM::SETTINGS_CURRENT),
                                                   SettingIdentifier(MV::kHonorOutputSize),
                                                   FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED));
}

void MediaHandler::UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  roObserverInterfaces.UnregisterObserver(
      *this, SettingsInstanceId(DM::SETTINGS_CURRENT),
      SettingIdentifier(MV::kInstallableOptionsActualCol, MV::kInserterUnitActual),
      DM::OBSERVER_PRIORITY_FEATURE_SYNC);
}

bool MediaHandler::ExportSettings(AttributeBytesNameSpacesId&, AttributeBytesRawList&) { return false; }

void MediaHandler::Dump() const {}

DataModelFeatureServices* MediaHandler::GetCurrentSettings() const {
  return dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
}

void MediaHandler::ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) {
  if (const NotificationBundle* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification)) {
    if (uiPriority == DM::OBSERVER_PRIORITY_REQUIRED_FEATURE_ENFORCEMENT) return;
    if (uiPriority == DM::OBSERVER_PRIORITY_DELAYED) {
      for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
        const FeatureChangeNotification* poNotification =
            dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        X_VERIFY(poNotification);
      }
      return;
    }
    // The changed current settings of the bundle; the effective collection
    // counts only for its size and media type, the media database never.
    ChangedSettings oChanged;
    for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
      const FeatureChangeNotification* poNotification =
          dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
      X_VERIFY(poNotification);
      if (poNotification == nullptr) continue;
      if (poNotification->GetSettingsInstanceId().GetSettingsEnum() != DM::SETTINGS_CURRENT) continue;
      const SettingIdentifier& kroSetting = poNotification->GetSettingIdWithContext();
      if (kroSetting.Contains(FeatureId(MV::kMediaColDatabase))) continue;
      const DM::tagFeatureEnum eLeaf = kroSetting.GetLeafFeatureEnum();
      if (kroSetting.Contains(FeatureId(MV::kEffectiveCol)) && eLeaf != MV::kMediaSize &&
          eLeaf != MV::kMediaSizeOption && eLeaf != MV::kXDimension && eLeaf != MV::kYDimension &&
          eLeaf != MV::kMediaType && eLeaf != MV::kMediaCol)
        continue;
      if (eLeaf == MV::kXDimension || eLeaf == MV::kYDimension) {
        const OdqUniquePtr<SettingIdentifier> poFeature = kroSetting.GetSettingParent();
        X_VERIFY(poFeature);
        if (poFeature) oChanged.setIds.insert(*poFeature);
        if (eLeaf == MV::kYDimension && !m_bLengthLimitDone) ApplyLengthLimitOnce();
      }
      oChanged.setIds.insert(kroSetting);
    }
    while (!oChanged.setIds.empty()) {
      const SettingIdentifier oFirst = *oChanged.setIds.begin();
      switch (static_cast<int32_t>(oFirst.GetLeafFeatureEnum())) {
        case MV::kMediaSize:
        case MV::kMediaSizeOption: {
          // A page size alone changes nothing here: both members go at once.
          SettingIdentifier oSibling(oFirst);
          oChanged.setIds.erase(oSibling.SetFeatureId(MV::kMediaSize));
          oChanged.setIds.erase(oSibling.SetFeatureId(MV::kMediaSizeOption));
          break;
        }
        case MV::kMediaType:
        case MV::kMediaOrderCount:
        case MV::kMediaHoleCount:
        case MV::kMediaWeightMetric:
        case MV::kMediaFrontCoating:
        case MV::kMediaTooth:
        case MV::kMediaPrePrinted:
        case MV::kMediaRecycled:
          SynchronizeMediaType(oChanged, oFirst);
          break;
        default:
          break;
      }
      oChanged.setIds.erase(oFirst);
    }
  } else if (dynamic_cast<const EventNotification*>(&kroNotification) == nullptr) {
    // An event (with or without a setting) is taken and ignored; nothing else is expected.
    const INotification* poNotification = nullptr;
    X_VERIFY(poNotification);
  }
  if (uiPriority == DM::OBSERVER_PRIORITY_FEATURE_SYNC && m_pFeatureServices != nullptr)
    m_bMediaTypeFollowsAttributes = false;
}

void MediaHandler::ApplyLengthLimitOnce() {
  m_bLengthLimitDone = true;
  CXString csProductCode;
  m_pDataModelFeatureServices->GetStringFeature(SettingIdentifier(MV::kPrinterProductUid))
      .GetValue(csProductCode, DM::E_UNSUPPORTED_OK);
  const ValueId koPdl =
      m_pDataModelFeatureServices->GetOptionFeature(SettingIdentifier(MV::kDriverPdl)).GetValue();
  if (koPdl.GetValueEnum() != MV::kPdlPclXl || m_pCapabilitiesIntegrator == nullptr ||
      !ConfiguredProductCodes::IsListed(ConfiguredProductCodes::PCLXL_MEDIA_LENGTH_LIMIT, csProductCode))
    return;
  const SettingIdentifier koLength(MV::kMediaCol, MV::kMediaSize, MV::kYDimension);
  Dimension oLeast, oGreatest;
  if (!m_pCapabilitiesIntegrator->GetDimensionRange(koLength, oLeast, oGreatest, false)) return;
  m_pCapabilitiesIntegrator->AddDimensionRangeCapability(koLength, oLeast,
                                                         Dimension(483.0, Dimension::UNITS_MMS));
}

void MediaHandler::ResetOutputSizeToMatchApplicationSize() {
  X_VERIFY(0 != m_pFeatureServices);
  if (m_pFeatureServices == nullptr) return;
  DataModelFeatureServices* poFeatureServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (poFeatureServices == nullptr) return;
  OptionFeatureRef oApplicationSize = poFeatureServices->GetOptionFeature(
      SettingIdentifier(MV::kApplicationCol, DM::FEAT_MEDIA_COL, DM::FEAT_KVND_MEDIA_SIZE_OPTION));
  const ValueId koApplicationSize = oApplicationSize.GetValue();
  oApplicationSize.SetValue(koApplicationSize, true, false);
  poFeatureServices
      ->GetOptionFeature(
          SettingIdentifier(MV::kEffectiveCol, DM::FEAT_MEDIA_COL, DM::FEAT_KVND_MEDIA_SIZE_OPTION))
      .SetValue(koApplicationSize, true, false);
  poFeatureServices->GetOptionFeature(SettingIdentifier(MV::kHonorOutputSize))
      .SetValue(ValueId(MV::kHonorLastOutputSizeFalse), true, false);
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
  return m_pApplicationFeatureServicesBase->GetPageSizes(kroWidth, kroLength, fOnlySupported,
                                                         fCreateWhenNone);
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

PageSize MediaHandler::GetBestMatchPageSize(const Dimension& kroWidth, const Dimension& kroLength,
                                            ValueId oMediaType, bool fByUnits,
                                            std::vector<PageSize>* pvCandidates) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return PageSize();
  return m_pApplicationFeatureServicesBase->GetBestMatchPageSize(kroWidth, kroLength, oMediaType, fByUnits,
                                                                 pvCandidates);
}

PageSize MediaHandler::AddNewMsForm(const Dimension& kroWidth, const Dimension& kroLength,
                                    const ValueId& kroUnits, bool fMsCustom, int iMsPaperId,
                                    const CXString& krcsFormName) {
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
