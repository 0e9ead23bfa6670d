/*
 * Declares what the data model supports for paper sizes, sets the region's paper as default, and
 * reacts to changed media settings. The start-up steps build on each other: IntegrateSourceData
 * keeps the capabilities, RegisterForCurrentSettingsChanges watches the media members, and
 * UpdateCurrentSettings keeps the current settings and withdraws the watches that the offered
 * media types make needless. ProcessNotification then gathers a bundle's changes into a set and
 * works through it, handing the attributes tied to the media type to SynchronizeMediaType.
 * Questions about page sizes, forms and trays are passed on to the application feature services,
 * with a neutral answer when there are none.
 */
#include "MediaHandler.h"

#include <algorithm>
#include <initializer_list>

#include "ApplicationFeatureServicesBase.h"
#include "CapabilitiesManager.h"
#include "ConfiguredProductCodes.h"
#include "DataModelFeatureServices.h"
#include "DataModelVocabulary.h"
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

namespace {

// The settings whose value changes the handler watches in every collection,
// in the order of registration; the members the printer's media types make
// needless are withdrawn again once the current settings exist.
SettingIdentifier AnyMediaColMember(DM::tagFeatureEnum eMember) {
  // Used for registering and for withdrawing, so that both name exactly the same path.
  return SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA_COL, eMember);
}

// The dimensions have entries of their own because they lie one level below media-size, where a
// three-part member path does not reach. Entries for the weight, hole count, tooth and front
// coating may be withdrawn later, so their paths must stay as AnyMediaColMember builds them.
std::vector<SettingIdentifier> MediaHandlerValueRegistrations() {
  return {SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA_COL),
          SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA),
          AnyMediaColMember(DM::FEAT_MEDIA_KEY),
          SettingIdentifier(DM::FEAT_ANY, DM::FEAT_USE_MEDIA_BY_NAME),
          SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA_OR_MEDIA_KEY_NAME),
          SettingIdentifier(DM::FEAT_ANY, DM::FEAT_FIT_FORCE_TO_PAGE),
          AnyMediaColMember(DM::FEAT_MEDIA_SIZE),
          SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_X_DIMENSION),
          SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_Y_DIMENSION),
          AnyMediaColMember(DM::FEAT_MEDIA_SIZE_OPTION),
          AnyMediaColMember(DM::FEAT_MEDIA_COLOR),
          AnyMediaColMember(DM::FEAT_MEDIA_TYPE),
          AnyMediaColMember(DM::FEAT_MEDIA_ORDER_COUNT),
          AnyMediaColMember(DM::FEAT_MEDIA_HOLE_COUNT),
          AnyMediaColMember(DM::FEAT_MEDIA_WEIGHT_METRIC),
          AnyMediaColMember(DM::FEAT_MEDIA_PRE_PRINTED),
          AnyMediaColMember(DM::FEAT_MEDIA_RECYCLED),
          AnyMediaColMember(DM::FEAT_MEDIA_TOOTH),
          AnyMediaColMember(DM::FEAT_MEDIA_SIDES_COATED),
          AnyMediaColMember(DM::FEAT_MEDIA_COATING),
          AnyMediaColMember(DM::FEAT_MEDIA_FRONT_COATING),
          AnyMediaColMember(DM::FEAT_MEDIA_BACK_COATING)};
}

// Media types that tell, when the printer offers one, that an attribute follows the media type.
constexpr DM::tagValueEnum kaWeightMediaTypes[] = {DM::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT,
                                                   DM::VAL_MEDIA_TYPE_STATIONERY_HEAVYWEIGHT,
                                                   DM::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT_RELOADED,
                                                   DM::VAL_MEDIA_TYPE_CARDSTOCK,
                                                   DM::VAL_MEDIA_TYPE_CARDSTOCK_RELOADED,
                                                   DM::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT,
                                                   DM::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_RELOADED,
                                                   DM::VAL_MEDIA_TYPE_LABELS_HEAVYWEIGHT,
                                                   DM::VAL_MEDIA_TYPE_LABELS_EXTRA_HEAVYWEIGHT,
                                                   DM::VAL_MEDIA_TYPE_CARDSTOCK_GLOSSY,
                                                   DM::VAL_MEDIA_TYPE_CARDSTOCK_GLOSSY_RELOADED,
                                                   DM::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_GLOSSY,
                                                   DM::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_GLOSSY_RELOADED};
// The same six types as in OffersGlossyCardstock of the coating handler. If the two lists
// differed, one handler could keep watching the front coating while the other had withdrawn.
constexpr DM::tagValueEnum kaCoatingMediaTypes[] = {DM::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT_GLOSSY,
                                                    DM::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT_GLOSSY_RELOADED,
                                                    DM::VAL_MEDIA_TYPE_CARDSTOCK_GLOSSY,
                                                    DM::VAL_MEDIA_TYPE_CARDSTOCK_GLOSSY_RELOADED,
                                                    DM::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_GLOSSY,
                                                    DM::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_GLOSSY_RELOADED};

// The array length is deduced, so a type added to a table needs no other change. A capability
// without values answers false.
template <size_t N>
bool OffersAnyOf(const OptionCapability& kroMediaTypes, const DM::tagValueEnum (&kaTypes)[N]) {
  // The count is an int and the index unsigned; the loop never runs below zero, so the cast keeps
  // the number.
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

// Keeps the addresses of what it is given, so the loader, the services and the observer manager
// must outlive the handler. The application feature services alone may be null.
MediaHandler::MediaHandler(ProductStringLoader& roProductStringLoader,
                           DataModelFeatureServices& roDataModelFeatureServices,
                           FeatureChangeObserverManager& roFeatureChangeObserverManager,
                           ApplicationFeatureServicesBase* pApplicationFeatureServicesBase)
    : m_pDataModelFeatureServices(&roDataModelFeatureServices),
      m_pFeatureChangeObserverManager(&roFeatureChangeObserverManager),
      m_pApplicationFeatureServicesBase(pApplicationFeatureServicesBase),
      m_pProductStringLoader(&roProductStringLoader) {
  // The first of two calls: only the data-model services exist yet, and the other three places
  // stay null until UpdateCurrentSettings fills them.
  if (m_pApplicationFeatureServicesBase != nullptr) {
    m_pApplicationFeatureServicesBase->SetDatamodelServices(nullptr, nullptr, nullptr,
                                                            m_pDataModelFeatureServices);
  }
}

MediaHandler::~MediaHandler() = default;

// Watches the capabilities rather than the current settings, apart from three installable options
// at the end. Capability changes in a bundle are dropped again by ProcessNotification, which takes
// only current settings into its set.
void MediaHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  m_pDataModelObserverInterfaces = &roObserverInterfaces;
  IObserver& roObserver = *this;
  const SettingsInstanceId koCapabilities(DM::SETTINGS_CAPABILITIES);
  const FeatureChangeId koSupportedChanged(DM::FEAT_CHANGE_SUPPORTED_CHANGED);
  const unsigned int kuiFeaturesSync = DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC;
  // One registration per feature, each for any context directly above it.
  for (const DM::tagFeatureEnum eFeature :
       {DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA, DM::FEAT_MEDIA_SIZE_OPTION, DM::FEAT_MEDIA_TYPE})
    roObserverInterfaces.RegisterObserver(roObserver, koCapabilities,
                                          SettingIdentifier(DM::FEAT_ANY, eFeature), koSupportedChanged,
                                          kuiFeaturesSync);
  // The change concerns the list of a whole context, so the path names no feature.
  roObserverInterfaces.RegisterObserver(roObserver, koCapabilities, SettingIdentifier(DM::FEAT_ANY),
                                        FeatureChangeId(DM::FEAT_CHANGE_USER_DEFINABLE_FEATURES_CHANGED),
                                        kuiFeaturesSync);
  roObserverInterfaces.RegisterObserver(
      roObserver, koCapabilities,
      SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION),
      FeatureChangeId(DM::FEAT_CHANGE_REQUIRED_CHANGED), kuiFeaturesSync);
  // The only registration here for the values of an option, and the only one with the
  // values-supported priority; the others use the features-supported one.
  roObserverInterfaces.RegisterObserver(
      roObserver, koCapabilities, SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE),
      FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_VALUES_SUPPORTED_SYNC);
  // These name no kind of change, and they sit in the current settings although they use the
  // priority of the capability registrations.
  for (const DM::tagFeatureEnum eOption :
       {DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL, DM::FEAT_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL,
        DM::FEAT_INSTALLABLE_PRINT_ENGINE_ACTUAL})
    roObserverInterfaces.RegisterObserver(roObserver, SettingsInstanceId(DM::SETTINGS_CURRENT),
                                          SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, eOption),
                                          kuiFeaturesSync);
}

// The pointers are kept before the first early return, so later steps find the capabilities even
// when no page size dictionary is available. In that case none of the capabilities and defaults
// below are added.
void MediaHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
  X_ASSERT(m_pApplicationFeatureServicesBase);
  // The assertion alone may let the program run on, so the null case is still handled.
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
  vSizes.emplace_back(DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES);

  ICapabilitiesIntegrator& roCapabilities = *m_pCapabilitiesIntegrator;
  // Both collections hold a media-col of their own, beside the job's; each needs its own entries
  // below.
  const SettingIdentifier koApplicationMediaCol(DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL);
  const SettingIdentifier koEffectiveMediaCol(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL);
  roCapabilities.AddOptionsCapability(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION),
                                      vSizes, true);
  roCapabilities.ChangeAssociatedDisplayString(ValueId(DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES),
                                               TextResourceLoader::LoadStringW(2976));
  // The empty identifier stands for the job level, so these become features of the job itself.
  roCapabilities.AddListOfFeaturesSupportedCapability(
      SettingIdentifier(),
      MediaFeatureList({DM::FEAT_MEDIA_SIZE_CUSTOM_WIDTH, DM::FEAT_MEDIA_SIZE_CUSTOM_LENGTH,
                        DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS, DM::FEAT_MEDIA_SIZE_CUSTOM_NAME,
                        DM::FEAT_APPLICATION_COL, DM::FEAT_LAST_UI_APP_MEDIA_SIZE_OPTION,
                        DM::FEAT_HONOR_OUTPUT_SIZE, DM::FEAT_MEDIA_COL, DM::FEAT_ANCHOR_POINT}),
      true);
  roCapabilities.AddListOfFeaturesSupportedCapability(
      SettingIdentifier(DM::FEAT_MEDIA_COL), MediaFeatureList({DM::FEAT_MEDIA_SIZE_UNITS}), true);
  // A supported list speaks for one level only. This call, the next and the one after cover the
  // path from application-col through media-col and media-size to the dimensions; with a level
  // missing, the features below it would not be declared.
  roCapabilities.AddListOfFeaturesSupportedCapability(
      koApplicationMediaCol,
      MediaFeatureList(
          {DM::FEAT_MEDIA_SIZE, DM::FEAT_MEDIA_SIZE_OPTION, DM::FEAT_MEDIA_SIZE_UNITS}),
      false);
  roCapabilities.AddListOfFeaturesSupportedCapability(
      SettingIdentifier(DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE),
      MediaFeatureList({DM::FEAT_X_DIMENSION, DM::FEAT_Y_DIMENSION}), false);
  roCapabilities.AddListOfFeaturesSupportedCapability(SettingIdentifier(DM::FEAT_APPLICATION_COL),
                                                      MediaFeatureList({DM::FEAT_MEDIA_COL}), false);
  // The application may ask for a size that no list holds, so its size option is declared open to
  // user-defined values.
  roCapabilities.AddListOfFeaturesSupportingUserDefinedValuesCapability(
      koApplicationMediaCol, MediaFeatureList({DM::FEAT_MEDIA_SIZE_OPTION}), false);
  roCapabilities.AddListOfFeaturesRequiredCapability(
      koApplicationMediaCol,
      MediaFeatureList({DM::FEAT_MEDIA_SIZE_OPTION, DM::FEAT_MEDIA_SIZE_UNITS}), false);
  roCapabilities.AddListOfFeaturesRequiredCapability(
      koEffectiveMediaCol,
      MediaFeatureList({DM::FEAT_MEDIA_SIZE_OPTION, DM::FEAT_MEDIA_SIZE_UNITS}), true);
  // On the top-level media-col, not the top level, although the anchor is a top-level feature.
  roCapabilities.AddRequiredFeatureCapability(SettingIdentifier(DM::FEAT_MEDIA_COL),
                                              FeatureId(DM::FEAT_ANCHOR_POINT), true);
  // The value names come from the image shift units, but the same inches and millimetres serve the
  // custom size and the media collection.
  const std::vector<ValueId> kvUnits{ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES),
                                     ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS)};
  roCapabilities.AddOptionsCapability(SettingIdentifier(DM::FEAT_MEDIA_SIZE_CUSTOM_UNITS), kvUnits,
                                      true);
  roCapabilities.AddOptionsCapability(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_UNITS),
                                      kvUnits, true);
  // All nine positions of a three by three grid: corners, edge middles and centre. The default set
  // below is the centre.
  roCapabilities.AddOptionsCapability(
      SettingIdentifier(DM::FEAT_ANCHOR_POINT),
      {ValueId(DM::VAL_ANCHOR_POINT_TOP_LEFT), ValueId(DM::VAL_ANCHOR_POINT_BOTTOM_LEFT),
       ValueId(DM::VAL_ANCHOR_POINT_TOP_RIGHT), ValueId(DM::VAL_ANCHOR_POINT_BOTTOM_RIGHT),
       ValueId(DM::VAL_ANCHOR_POINT_CENTER), ValueId(DM::VAL_ANCHOR_POINT_TOP),
       ValueId(DM::VAL_ANCHOR_POINT_LEFT), ValueId(DM::VAL_ANCHOR_POINT_RIGHT),
       ValueId(DM::VAL_ANCHOR_POINT_BOTTOM)},
      true);
  roCapabilities.AddOptionsCapability(
      SettingIdentifier(DM::FEAT_HONOR_OUTPUT_SIZE),
      {ValueId(DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE), ValueId(DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_FALSE)}, true);
  roCapabilities.AddIntegerRangeCapability(SettingIdentifier(DM::FEAT_MEDIA_SIZE_CUSTOM_NAME), 1, 31);
  // Width and length share these bounds: 1 to 1000 inches, which is 25.4 to 25400 mm.
  const Dimension koOneInch(1.0, Dimension::UNITS_INCHES);
  const Dimension koThousandInches(1000.0, Dimension::UNITS_INCHES);
  roCapabilities.AddDimensionRangeCapability(SettingIdentifier(DM::FEAT_MEDIA_SIZE_CUSTOM_WIDTH),
                                             koOneInch, koThousandInches);
  roCapabilities.AddDimensionRangeCapability(SettingIdentifier(DM::FEAT_MEDIA_SIZE_CUSTOM_LENGTH),
                                             koOneInch, koThousandInches);

  // The region's paper as the default of every size the handler keeps.
  const PageSizeDictionaryEntry& kroPaper = pPageSizeDictionary->GetPageSizeEntryRef(
      ValueId(OperatingSystem().UseEnglishPaperSizes() ? DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER : DM::VAL_MEDIA_SIZE_OPTION_ISO_A4));
  // Defaults are written after the capabilities they rely on. The last output size is not honoured
  // unless something later switches it on.
  const ListOfFeaturesRef oDefaults = roIntegratorInterfaces.GetDefaultSettings();
  oDefaults.GetOptionFeature(FeatureId(DM::FEAT_HONOR_OUTPUT_SIZE))
      .SetValue(ValueId(DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_FALSE), true, false);
  oDefaults.GetOptionFeature(FeatureId(DM::FEAT_ANCHOR_POINT))
      .SetValue(ValueId(DM::VAL_ANCHOR_POINT_CENTER), true, false);
  // Size option, width and length come from the same dictionary entry and must be set together, so
  // that name and dimensions agree: for A4 the option is ISO A4 with 210 by 297 mm.
  for (const DM::tagFeatureEnum eCollection : {DM::FEAT_EFFECTIVE_COL, DM::FEAT_APPLICATION_COL}) {
    oDefaults
        .GetOptionFeatureFromContext(
            SettingIdentifier(eCollection, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION))
        .SetValue(kroPaper.GetValueId(), true, false);
    oDefaults
        .GetDimensionFeatureFromContext(
            SettingIdentifier(eCollection, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_X_DIMENSION))
        .SetValue(kroPaper.GetWidth());
    oDefaults
        .GetDimensionFeatureFromContext(
            SettingIdentifier(eCollection, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_Y_DIMENSION))
        .SetValue(kroPaper.GetLength());
  }
  // The job's own media-col gets the same paper, but by way of the supplemental defaults instead
  // of the defaults used above.
  const ListOfFeaturesRef oSupplemental = roIntegratorInterfaces.GetSupplementalDefaultSettings();
  oSupplemental
      .GetOptionFeatureFromContext(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION))
      .SetValue(kroPaper.GetValueId(), true, false);
  oSupplemental
      .GetDimensionFeatureFromContext(
          SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_X_DIMENSION))
      .SetValue(kroPaper.GetWidth());
  oSupplemental
      .GetDimensionFeatureFromContext(
          SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_Y_DIMENSION))
      .SetValue(kroPaper.GetLength());
}

// Runs before UpdateCurrentSettings, which takes some of these registrations back. The list is
// registered in its own order with one shared kind of change and one priority.
void MediaHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  IObserver& roObserver = *this;
  // The withdrawals repeat this instance, kind of change and priority; a change to one of them has
  // to be made in both places.
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  const FeatureChangeId koValueChanged(DM::FEAT_CHANGE_VALUE_CHANGED);
  const unsigned int kuiPriority = DM::OBSERVER_PRIORITY_FEATURE_SYNC;
  for (const SettingIdentifier& kroSetting : MediaHandlerValueRegistrations())
    roObserverInterfaces.RegisterObserver(roObserver, koCurrent, kroSetting, koValueChanged, kuiPriority);
  // The inserter serves the start-up alone (withdrawn at its end); the units only at the top level.
  roObserverInterfaces.RegisterObserver(
      roObserver, koCurrent,
      SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, DM::FEAT_INSTALLABLE_INSERTER_UNIT_ACTUAL),
      kuiPriority);
  // The path starts at media-col without the any-context part that the list entries have, so the
  // units of other collections do not notify.
  roObserverInterfaces.RegisterObserver(roObserver, koCurrent,
                                        SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_UNITS),
                                        koValueChanged, kuiPriority);
}

// Fits the handler to the printer once its current settings exist: the services are passed on
// first, then the offered media types decide which attributes are tied to the type and which
// registrations go.
void MediaHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
  if (m_pApplicationFeatureServicesBase != nullptr) {
    // The second call, now with all four services. The cast gives null when the integrator is
    // absent or not a CapabilitiesManager, so the receiver may get a null there.
    m_pApplicationFeatureServicesBase->SetDatamodelServices(
        m_pFeatureServices, dynamic_cast<CapabilitiesManager*>(m_pCapabilitiesIntegrator),
        m_pSourceDataIntegratorInterfaces, m_pDataModelFeatureServices);
  }
  // Null when the services are of another class. The list of contexts then stays empty, and the
  // block below, which uses the pointer untested, is skipped.
  DataModelFeatureServices* poCurrent = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  std::vector<SettingIdentifier> vContexts;
  if (poCurrent != nullptr) poCurrent->GetAllContextsForFeature(FeatureId(DM::FEAT_MEDIA_TYPE), vContexts);
  // Only the first context is examined, and its media types speak for every collection. With no
  // context at all, no flag is raised and no registration withdrawn.
  if (!vContexts.empty()) {
    // The media types the printer offers, whatever their state, decide
    // which attributes follow the media type; a registration for an
    // attribute that does not is withdrawn.
    const OdqUniquePtr<const OptionCapability> apoMediaTypes =
        poCurrent->GetOptionFeature(SettingIdentifier(vContexts.front(), DM::FEAT_MEDIA_TYPE))
            .GetOptionCapabilities();
    // Takes the service by reference and is used only within this call.
    const auto Withdraw = [this, &roFeatureServices](DM::tagFeatureEnum eMember) {
      roFeatureServices.UnregisterObserver(
          *this, SettingsInstanceId(DM::SETTINGS_CURRENT), AnyMediaColMember(eMember),
          FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
    };
    // Each test has two outcomes: the flag is raised and the registration kept, or the
    // registration is withdrawn and the flag left as it is. A printer with plain cardstock but no
    // rough stationery keeps the weight and loses the tooth.
    if (OffersAnyOf(*apoMediaTypes, kaWeightMediaTypes))
      m_bWeightDependsOnMediaType = true;
    else
      Withdraw(DM::FEAT_MEDIA_WEIGHT_METRIC);
    // A single media type decides here, so the capability is asked directly instead of searching a
    // table.
    if (apoMediaTypes->ValueIsSupported(ValueId(DM::VAL_MEDIA_TYPE_STATIONERY_PRE_PUNCHED)))
      m_bHoleCountDependsOnMediaType = true;
    else
      Withdraw(DM::FEAT_MEDIA_HOLE_COUNT);
    // Pre-printed and recycled follow the media type on every printer, so they have no test and
    // keep their registrations.
    m_bPrePrintedDependsOnMediaType = true;
    m_bRecycledDependsOnMediaType = true;
    if (apoMediaTypes->ValueIsSupported(ValueId(DM::VAL_MEDIA_TYPE_STATIONERY_ROUGH_SURFACE)))
      m_bToothDependsOnMediaType = true;
    else
      Withdraw(DM::FEAT_MEDIA_TOOTH);
    // Only the front coating is withdrawn. Sides coated, coating and back coating stay registered,
    // though ProcessNotification merely removes them from its set.
    if (OffersAnyOf(*apoMediaTypes, kaCoatingMediaTypes))
      m_bCoatingDependsOnMediaType = true;
    else
      Withdraw(DM::FEAT_MEDIA_FRONT_COATING);
  }
  // The observers of the output size see its value once the start-up releases notifications.
  m_pFeatureChangeObserverManager->AddNotification(SettingsInstanceId(DM::SETTINGS_CURRENT),
                                                   SettingIdentifier(DM::FEAT_HONOR_OUTPUT_SIZE),
                                                   FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED));
}

// Undoes the registration that was made without a kind of change, so none is named here either.
// The value registrations are not touched.
void MediaHandler::UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  roObserverInterfaces.UnregisterObserver(
      *this, SettingsInstanceId(DM::SETTINGS_CURRENT),
      SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL, DM::FEAT_INSTALLABLE_INSERTER_UNIT_ACTUAL),
      DM::OBSERVER_PRIORITY_FEATURE_SYNC);
}

// Answers false and leaves both arguments as they were: the handler has no settings of its own to
// export.
bool MediaHandler::ExportSettings(AttributeBytesNameSpacesId&, AttributeBytesRawList&) { return false; }

void MediaHandler::Dump() const {}

// Null until UpdateCurrentSettings has supplied the services, and also when they are of another
// class; callers have to test the answer.
DataModelFeatureServices* MediaHandler::GetCurrentSettings() const {
  return dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
}

// A bundle is first reduced to a set of changed settings, then the set is drained. Collecting
// before acting means a setting that occurs twice in the bundle is handled once, and a handler
// step can see what else changed with it.
void MediaHandler::ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) {
  if (const NotificationBundle* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification)) {
    // Leaves at once, so neither the set nor the length limit is touched at this priority.
    if (uiPriority == DM::OBSERVER_PRIORITY_REQUIRED_FEATURE_ENFORCEMENT) return;
    // Delayed bundles are only checked for the class of their notifications; nothing is written.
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
    // The iterator advances through GetNext, which is why the loop has no step of its own.
    for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
      const FeatureChangeNotification* poNotification =
          dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
      X_VERIFY(poNotification);
      // A notification of another class is reported and skipped, and the rest of the bundle still
      // counts.
      if (poNotification == nullptr) continue;
      // The capability changes registered in RegisterForIntegrateSourceDataChanges drop out here.
      if (poNotification->GetSettingsInstanceId().GetSettingsEnum() != DM::SETTINGS_CURRENT) continue;
      const SettingIdentifier& kroSetting = poNotification->GetSettingIdWithContext();
      if (kroSetting.Contains(FeatureId(DM::FEAT_MEDIA_COL_DATABASE))) continue;
      const DM::tagFeatureEnum eLeaf = kroSetting.GetLeafFeatureEnum();
      // The dimensions and the collection itself pass as well. A changed weight or tooth below the
      // effective collection does not, so it never reaches SynchronizeMediaType.
      if (kroSetting.Contains(FeatureId(DM::FEAT_EFFECTIVE_COL)) && eLeaf != DM::FEAT_MEDIA_SIZE &&
          eLeaf != DM::FEAT_MEDIA_SIZE_OPTION && eLeaf != DM::FEAT_X_DIMENSION &&
          eLeaf != DM::FEAT_Y_DIMENSION && eLeaf != DM::FEAT_MEDIA_TYPE && eLeaf != DM::FEAT_MEDIA_COL)
        continue;
      // A dimension has no case of its own in the drain, so its parent goes in beside it: a change
      // of X/media-col/media-size/y-dimension also enters X/media-col/media-size.
      if (eLeaf == DM::FEAT_X_DIMENSION || eLeaf == DM::FEAT_Y_DIMENSION) {
        const OdqUniquePtr<SettingIdentifier> poFeature = kroSetting.GetSettingParent();
        X_VERIFY(poFeature);
        if (poFeature) oChanged.setIds.insert(*poFeature);
        // The first reported length of a current setting triggers the limit; later ones find the
        // flag set.
        if (eLeaf == DM::FEAT_Y_DIMENSION && !m_bLengthLimitDone) ApplyLengthLimitOnce();
      }
      oChanged.setIds.insert(kroSetting);
    }
    // Works from the front of the set until it is empty. Each pass erases at least the setting it
    // took, so entries that no case handles cannot hold up the loop.
    while (!oChanged.setIds.empty()) {
      // A copy, since the pass erases the element while the value is still needed.
      const SettingIdentifier oFirst = *oChanged.setIds.begin();
      switch (static_cast<int32_t>(oFirst.GetLeafFeatureEnum())) {
        case DM::FEAT_MEDIA_SIZE:
        case DM::FEAT_MEDIA_SIZE_OPTION: {
          // A page size alone changes nothing here: both members go at once.
          SettingIdentifier oSibling(oFirst);
          // One identifier is reused: it first names media-size, then the size option next to it.
          // Erasing a member that did not change has no effect.
          oChanged.setIds.erase(oSibling.SetFeatureId(DM::FEAT_MEDIA_SIZE));
          oChanged.setIds.erase(oSibling.SetFeatureId(DM::FEAT_MEDIA_SIZE_OPTION));
          break;
        }
        // These attributes and the media type depend on each other, so the whole set is passed
        // along with the setting taken from it.
        case DM::FEAT_MEDIA_TYPE:
        case DM::FEAT_MEDIA_ORDER_COUNT:
        case DM::FEAT_MEDIA_HOLE_COUNT:
        case DM::FEAT_MEDIA_WEIGHT_METRIC:
        case DM::FEAT_MEDIA_FRONT_COATING:
        case DM::FEAT_MEDIA_TOOTH:
        case DM::FEAT_MEDIA_PRE_PRINTED:
        case DM::FEAT_MEDIA_RECYCLED:
          SynchronizeMediaType(oChanged, oFirst);
          break;
        // Collection, name, coating and dimension entries end here and are just removed. The other
        // coating settings are the business of MediaCoatingChangedSettingsHandler.
        default:
          break;
      }
      oChanged.setIds.erase(oFirst);
    }
  } else if (dynamic_cast<const EventNotification*>(&kroNotification) == nullptr) {
    // An event (with or without a setting) is taken and ignored; nothing else is expected.
    const INotification* poNotification = nullptr;
    // The pointer is always null, so this raises the report for a notification that is neither a
    // bundle nor an event.
    X_VERIFY(poNotification);
  }
  // Cleared after the drain and not before it, so the flag keeps its value for the whole bundle
  // but does not carry over into the next one. Notifications outside a bundle clear it too.
  if (uiPriority == DM::OBSERVER_PRIORITY_FEATURE_SYNC && m_pFeatureServices != nullptr)
    m_bMediaTypeFollowsAttributes = false;
}

// Adds a shorter greatest paper length for listed products that print with PCL XL. The flag is set
// before the conditions are tested, so the test happens a single time even if it fails, and a
// length change caused by the new range cannot start it again. A driver language chosen later is
// therefore not considered.
void MediaHandler::ApplyLengthLimitOnce() {
  m_bLengthLimitDone = true;
  CXString csProductCode;
  m_pDataModelFeatureServices->GetStringFeature(SettingIdentifier(DM::FEAT_PRINTER_PRODUCT_UID))
      .GetValue(csProductCode, DM::E_UNSUPPORTED_OK);
  // The language is read at the moment of the first length change, not at start-up.
  const ValueId koPdl =
      m_pDataModelFeatureServices->GetOptionFeature(SettingIdentifier(DM::FEAT_DRIVER_PDL)).GetValue();
  // All three must hold: PCL XL, a capabilities integrator, and a product on the configured list.
  if (koPdl.GetValueEnum() != DM::VAL_DRIVER_PDL_PCLXL || m_pCapabilitiesIntegrator == nullptr ||
      !ConfiguredProductCodes::IsListed(ConfiguredProductCodes::PCLXL_MEDIA_LENGTH_LIMIT, csProductCode))
    return;
  const SettingIdentifier koLength(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_Y_DIMENSION);
  Dimension oLeast, oGreatest;
  // Without a known range there is no least length to keep, and no limit is added.
  if (!m_pCapabilitiesIntegrator->GetDimensionRange(koLength, oLeast, oGreatest, false)) return;
  // The least length is passed back as it was read, and the greatest becomes 483 mm, about 19
  // inches. A range of 100 to 1200 mm is thus added anew as 100 to 483 mm.
  m_pCapabilitiesIntegrator->AddDimensionRangeCapability(koLength, oLeast,
                                                         Dimension(483.0, Dimension::UNITS_MMS));
}

// Makes the effective size option equal to the application's and stops the last output size from
// being honoured. Only the size options are written here, not the dimensions beside them.
void MediaHandler::ResetOutputSizeToMatchApplicationSize() {
  X_VERIFY(0 != m_pFeatureServices);
  if (m_pFeatureServices == nullptr) return;
  DataModelFeatureServices* poFeatureServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (poFeatureServices == nullptr) return;
  OptionFeatureRef oApplicationSize = poFeatureServices->GetOptionFeature(
      SettingIdentifier(DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION));
  // Read once before the first write, so both size options receive the same value whatever the
  // writes set off.
  const ValueId koApplicationSize = oApplicationSize.GetValue();
  oApplicationSize.SetValue(koApplicationSize, true, false);
  poFeatureServices
      ->GetOptionFeature(
          SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION))
      .SetValue(koApplicationSize, true, false);
  // Comes last, when the effective size already matches the application's, so observers of this
  // setting find the new size in place.
  poFeatureServices->GetOptionFeature(SettingIdentifier(DM::FEAT_HONOR_OUTPUT_SIZE))
      .SetValue(ValueId(DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_FALSE), true, false);
}

// Page sizes, forms and trays: the application feature services own the
// dictionaries, forms and trays and answer for them.

bool MediaHandler::AnyExist(const Dimension& kroWidth, const Dimension& kroLength) const {
  // The pattern of all the calls below: a missing service is asserted, and the null test then
  // gives a neutral answer where the assertion does not stop the program. That answer looks like
  // an ordinary negative one, so callers cannot tell the two apart.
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
  // Without services the list is empty even when fCreateWhenNone is set; nothing is created in
  // that case.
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

// The name is matched by the services; the overloads differ only in what they search by.
std::vector<PageSize> MediaHandler::GetPageSizes(CXString csName) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return {};
  return m_pApplicationFeatureServicesBase->GetPageSizes(csName);
}

// A default-constructed PageSize is the neutral answer here and in the two calls that follow.
PageSize MediaHandler::GetPageSize(const ValueId& kroPageSize) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return PageSize();
  return m_pApplicationFeatureServicesBase->GetPageSize(kroPageSize);
}

PageSize MediaHandler::GetBestMatchPageSize(const Dimension& kroWidth, const Dimension& kroLength,
                                            ValueId oMediaType, bool fByUnits,
                                            std::vector<PageSize>* pvCandidates) {
  // The candidates are filled by the services alone, so without them the caller's vector keeps its
  // former content.
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return PageSize();
  return m_pApplicationFeatureServicesBase->GetBestMatchPageSize(kroWidth, kroLength, oMediaType, fByUnits,
                                                                 pvCandidates);
}

PageSize MediaHandler::AddNewMsForm(const Dimension& kroWidth, const Dimension& kroLength,
                                    const ValueId& kroUnits, bool fMsCustom, int iMsPaperId,
                                    const CXString& krcsFormName) {
  // Without services no form is made, and the default PageSize is the only sign of it.
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return PageSize();
  return m_pApplicationFeatureServicesBase->AddNewMsForm(kroWidth, kroLength, kroUnits, fMsCustom, iMsPaperId,
                                                         krcsFormName);
}

// The four values are outputs and stay as the caller left them when there are no services, so they
// should hold something sensible beforehand.
void MediaHandler::GetDefaultMargins(Dimension& ro1, Dimension& ro2, Dimension& ro3, Dimension& ro4) const {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return;
  m_pApplicationFeatureServicesBase->GetDefaultMargins(ro1, ro2, ro3, ro4);
}

// Takes the margins in the same order in which GetDefaultMargins gives them, so values read there
// can be passed straight back.
void MediaHandler::SetDefaultMargins(const Dimension& kro1, const Dimension& kro2, const Dimension& kro3,
                                     const Dimension& kro4) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return;
  m_pApplicationFeatureServicesBase->SetDefaultMargins(kro1, kro2, kro3, kro4);
}

// This call and the three after it each clear a different store through a request of its own; one
// does not stand for the others here.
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

// The flag of the service call is fixed to false; callers of the handler have no way to choose the
// other form.
void MediaHandler::ClearTrayMappings() {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return;
  m_pApplicationFeatureServicesBase->ClearTrayMappings(false);
}

// Trays can be named by data-model value or by number. Only the value form lets the caller set the
// mapping aside; both give an empty text without services.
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

// Without services the answer is 0, so a 0 is no proof that a tray was found.
unsigned int MediaHandler::GetMsTrayId(const ValueId& kroTray, bool fIgnoreMapping) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return 0;
  return m_pApplicationFeatureServicesBase->GetMsTrayId(kroTray, fIgnoreMapping);
}

// The way back from a number to a value. VAL_UNSPECIFIED is wrapped in a ValueId here, while
// GetTrayEnum gives the bare enumerator.
ValueId MediaHandler::GetTrayValueId(unsigned int uiMsTrayId) {
  X_ASSERT(m_pApplicationFeatureServicesBase);
  if (m_pApplicationFeatureServicesBase == nullptr) return ValueId(DataModelIds::VAL_UNSPECIFIED);
  return m_pApplicationFeatureServicesBase->GetTrayValueId(uiMsTrayId);
}

// Returns nothing, so apart from the assertion a caller does not learn that the number was not
// stored.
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

// A missing service reads the same as a mapping that is switched off.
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
  // The one call whose neutral answer is a readable text, as the result is meant for debugging
  // output.
  if (m_pApplicationFeatureServicesBase == nullptr) return CXString(u"No mapping debug entries");
  return m_pApplicationFeatureServicesBase->GetMappingEntriesDebug(uiMsTrayId);
}

// The vector is not cleared here, so entries already in it remain when there are no services.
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

// Passes on the caller's trays, whereas the form above names only the emulation. The vector is a
// non-const reference, so the caller should not count on it being unchanged afterwards.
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
