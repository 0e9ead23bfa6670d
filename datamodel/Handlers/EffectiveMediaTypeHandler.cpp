/*
 * Widens the media types a collection supports by those its other members imply, and carries the
 * type's values and default over to the effective copy. Support changes lead to the widening,
 * value changes in the capabilities to the copying of values, and changes in the default settings
 * to the copying of the default. Values added by the first step belong to the set that the second
 * one copies. Paths inside the effective collection are never a source for copying. The integrator
 * interfaces must be handed in before the first notification, as the methods use them directly.
 */
#include "EffectiveMediaTypeHandler.h"

#include <algorithm>
#include <vector>

#include "DataModelObserverInterfaces.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "MediaNameCapabilitiesHandler.h"
#include "MediaSyncVocabulary.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SharedFeatureIdIndexedSets.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace DM = DataModelIds;
namespace SV = MediaSyncVocabulary;

namespace {

// The effective media type of the place of a collection's media type
// (the media type without its "media-col/media-type").
SettingIdentifier EffectiveMediaTypeOfPlace(const SettingIdentifier& kroMediaType) {
  // P/media-col/media-type becomes P/effective/media-col/media-type. The path must end in these
  // two parts, since exactly two are cut off whatever they are.
  return SettingIdentifier(kroMediaType.GetContextCopy().GetContextCopy(), DM::FEAT_EFFECTIVE_COL,
                           DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE);
}

}  // namespace

EffectiveMediaTypeHandler::EffectiveMediaTypeHandler() = default;

EffectiveMediaTypeHandler::~EffectiveMediaTypeHandler() = default;

void EffectiveMediaTypeHandler::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  const FeatureChangeId koSupported(DM::FEAT_CHANGE_SUPPORTED_CHANGED);
  const FeatureChangeId koValue(DM::FEAT_CHANGE_VALUE_CHANGED);
  const SettingsInstanceId koCapabilities(DM::SETTINGS_CAPABILITIES);
  // Support is observed for both the collection and the type, because the derivation needs both
  // and either may be announced last.
  roObserverInterfaces.RegisterObserver(*this, koCapabilities,
                                        SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA_COL), koSupported,
                                        DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
  roObserverInterfaces.RegisterObserver(*this, koCapabilities,
                                        SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA_TYPE), koSupported,
                                        DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
  // The value registrations name the collection as well as the type, so the paths they bring have
  // the two trailing parts that EffectiveMediaTypeOfPlace cuts off.
  roObserverInterfaces.RegisterObserver(
      *this, SettingsInstanceId(DM::SETTINGS_DEFAULT),
      SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE), koValue,
      DM::OBSERVER_PRIORITY_VALUES_SUPPORTED_SYNC);
  roObserverInterfaces.RegisterObserver(
      *this, koCapabilities, SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE),
      koValue, DM::OBSERVER_PRIORITY_VALUES_SUPPORTED_SYNC);
}

void EffectiveMediaTypeHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
}

void EffectiveMediaTypeHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

bool EffectiveMediaTypeHandler::IsChangedFeatureUsable(const SettingIdentifier* kpoChangedFeature) {
  X_VERIFY(kpoChangedFeature);
  return kpoChangedFeature != nullptr;
}

void EffectiveMediaTypeHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  FeatureChangeNotification::ForEachInBundle(
      kroNotification, [this](const FeatureChangeNotification& kroChange) {
        const SettingIdentifier& kroSetting = kroChange.GetSettingIdWithContext();
        const DM::FeatureChangeEnum eChange = kroChange.GetFeatureChangeId().GetFeatureChangeEnum();
        // The same change id has two meanings here: in the capabilities a changed value is a
        // changed set of supported values, in the default settings it is a new default.
        switch (kroChange.GetSettingsInstanceId().GetSettingsEnum()) {
          case DM::SETTINGS_CAPABILITIES:
            if (eChange == DM::FEAT_CHANGE_SUPPORTED_CHANGED) {
              DeriveMediaTypesForPlace(kroSetting);
            } else if (eChange == DM::FEAT_CHANGE_VALUE_CHANGED) {
              // The effective type is not copied on, or a copy would be made inside the copy.
              // Instead the one value is withdrawn there, while the collection's own media type
              // keeps it.
              if (SV::PathHas(kroSetting, DM::FEAT_EFFECTIVE_COL))
                m_pCapabilitiesIntegrator->RemoveOptionsCapability(kroSetting,
                                                                   {ValueId(DM::VAL_MEDIA_TYPE_STATIONERY2)});
              else
                CopySupportedValuesToEffectiveMediaType(kroSetting);
            }
            break;
          case DM::SETTINGS_DEFAULT:
            // The default written by the copying lies inside the effective collection; without the
            // path test its own change would be copied one level deeper.
            if (IsChangedFeatureUsable(&kroSetting) && !SV::PathHas(kroSetting, DM::FEAT_EFFECTIVE_COL))
              CopyDefaultToEffectiveMediaType(kroSetting);
            break;
          default:
            break;
        }
        return true;
      });
}

void EffectiveMediaTypeHandler::DeriveMediaTypesForPlace(const SettingIdentifier& kroChanged) {
  // The changed path may be the collection or its type; both are reduced to the same place, so the
  // same derivation runs for either.
  const SettingIdentifier koPlace = MediaNameCapabilitiesHandler::GetMediaColContext(kroChanged);
  if (SV::PathHas(koPlace, DM::FEAT_EFFECTIVE_COL) ||
      SV::PathHas(koPlace, DM::FEAT_APPLICATION_COL))
    return;
  const SettingIdentifier koMediaCol(koPlace, DM::FEAT_MEDIA_COL);
  const OdqSharedPtr<SharedFeatureIdIndexedSets> kshpoSupported =
      m_pCapabilitiesIntegrator->GetSupportedFeatures(koMediaCol, true);
  // Without a supported media type there is nothing to add values to, whatever else the collection
  // offers.
  if (!kshpoSupported->IsFeatureIdInAnySet(FeatureId(DM::FEAT_MEDIA_TYPE))) return;
  const SettingIdentifier koMediaType(koMediaCol, DM::FEAT_MEDIA_TYPE);
  // Ordered stock needs both: a media type that takes user-defined values and a collection that
  // has an order count.
  if (m_pCapabilitiesIntegrator->AreUserDefinedValuesSupported(koMediaType, true) &&
      kshpoSupported->IsFeatureIdInAnySet(FeatureId(DM::FEAT_MEDIA_ORDER_COUNT)))
    AddOrderedStock(koMediaType);
  if (kshpoSupported->IsFeatureIdInAnySet(FeatureId(DM::FEAT_MEDIA_PRE_PRINTED)))
    AddPrePrintedStationery(koMediaCol, koMediaType);
  // Support for the recycled member is enough here; its values are not looked at, unlike those of
  // the pre-printed member.
  if (kshpoSupported->IsFeatureIdInAnySet(FeatureId(DM::FEAT_MEDIA_RECYCLED)))
    m_pCapabilitiesIntegrator->AddOptionsCapability(koMediaType, {ValueId(DM::VAL_MEDIA_TYPE_STATIONERY_RECYCLED)},
                                                    true);
}

void EffectiveMediaTypeHandler::MergeSupportedValuesBack(const SettingIdentifier& kroMediaType) {
  std::vector<ValueId> vValues;
  m_pCapabilitiesIntegrator->GetSupportedValues(kroMediaType, vValues);
  // The list declared is exactly the list just read, so no new value enters by this step; an empty
  // set is passed on as an empty list.
  m_pCapabilitiesIntegrator->AddOptionsCapability(kroMediaType, vValues, true);
}

void EffectiveMediaTypeHandler::AddOrderedStock(const SettingIdentifier& kroMediaType) {
  MergeSupportedValuesBack(kroMediaType);
  // The paper catalog is looked up by its bare identifier, not below the media collection, so one
  // answer holds for all places. Where it is supported, ordered stock is not added, but the values
  // have been merged back all the same.
  if (!m_pCapabilitiesIntegrator->IsSupported(SettingIdentifier(DM::FEAT_PRIV_UI_PAPER_CATALOG), true,
                                              true))
    m_pCapabilitiesIntegrator->AddOptionsCapability(kroMediaType, {ValueId(DM::VAL_MEDIA_TYPE_ORDERED_STOCK)},
                                                    true);
}

void EffectiveMediaTypeHandler::AddPrePrintedStationery(const SettingIdentifier& kroMediaCol,
                                                        const SettingIdentifier& kroMediaType) {
  std::vector<ValueId> vPrePrinted;
  m_pCapabilitiesIntegrator->GetSupportedValues(SettingIdentifier(kroMediaCol, DM::FEAT_MEDIA_PRE_PRINTED),
                                                vPrePrinted);
  MergeSupportedValuesBack(kroMediaType);
  // The two values are tested independently: a collection offering both gains both stationery
  // types, one offering only the letterhead gains just that type, and one offering neither gains
  // none.
  const auto Offers = [&vPrePrinted](DM::tagValueEnum e) {
    return std::find(vPrePrinted.begin(), vPrePrinted.end(), ValueId(e)) != vPrePrinted.end();
  };
  if (Offers(DM::VAL_MEDIA_PRE_PRINTED_PRE_PRINTED))
    m_pCapabilitiesIntegrator->AddOptionsCapability(kroMediaType,
                                                    {ValueId(DM::VAL_MEDIA_TYPE_STATIONERY_PRE_PRINTED)}, true);
  if (Offers(DM::VAL_MEDIA_PRE_PRINTED_LETTER_HEAD))
    m_pCapabilitiesIntegrator->AddOptionsCapability(kroMediaType,
                                                    {ValueId(DM::VAL_MEDIA_TYPE_STATIONERY_LETTERHEAD)}, true);
}

void EffectiveMediaTypeHandler::CopySupportedValuesToEffectiveMediaType(
    const SettingIdentifier& kroMediaType) {
  // The option capabilities are copied as they stand, with no filter here; the value withdrawn
  // from the effective type goes in ProcessNotification, when that type's own change arrives.
  m_pCapabilitiesIntegrator->CopyOptionCapabilities(kroMediaType, EffectiveMediaTypeOfPlace(kroMediaType));
}

void EffectiveMediaTypeHandler::CopyDefaultToEffectiveMediaType(const SettingIdentifier& kroMediaType) {
  const ListOfFeaturesRef oDefaults = m_pSourceDataIntegratorInterfaces->GetDefaultSettings();
  // Starts as unspecified so that there is a defined value to write even if the lookup finds no
  // default.
  ValueId oDefault(DM::VAL_UNSPECIFIED);
  const bool kfFound =
      oDefaults.GetOptionFeatureFromContext(kroMediaType).GetDefaultValue(oDefault, DM::E_UNSUPPORTED_OK);
  // The lookup's result is passed along with the value: a default that was found is written with
  // true, otherwise the content of oDefault goes in with false. The effective default is thus
  // written in both cases and does not keep an older value.
  oDefaults.GetOptionFeatureFromContext(EffectiveMediaTypeOfPlace(kroMediaType))
      .SetValue(oDefault, kfFound, false);
}
