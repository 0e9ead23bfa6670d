#include "FitToNewSizeCapabilitiesHandler.h"

#include "Condition.h"
#include "ConditionOptions.h"
#include "ConstrainableFeature.h"
#include "ConstraintMkIIDefinition.h"
#include "ConstraintMkIIOptions.h"
#include "DataModelFeatureServices.h"
#include "DataModelObserverInterfaces.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "IConstraintsIntegratorMkII.h"
#include "ListOfFeaturesRef.h"
#include "MediaSizeOptionSettings.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValSet.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

bool IsFittingValue(DM::tagValueEnum eValue) {
  return eValue != DM::VAL_UNSPECIFIED && eValue != DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES;
}

}  // namespace

FitToNewSizeCapabilitiesHandler::FitToNewSizeCapabilitiesHandler() = default;

FitToNewSizeCapabilitiesHandler::~FitToNewSizeCapabilitiesHandler() = default;

// Registered whether or not the feature will be offered.
void FitToNewSizeCapabilitiesHandler::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  roObserverInterfaces.RegisterObserver(
      *this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), MediaSizeOptionSettings::JobMediaSizeOption(),
      FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED), DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

void FitToNewSizeCapabilitiesHandler::IntegrateSourceData(
    SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_poSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();

  for (DM::tagFeatureEnum eNeeded :
       {DM::FEAT_PAGE_LAYOUT, DM::FEAT_BOOKLET, DM::FEAT_PAGE_LAYOUT_OUTLINES})
    if (!m_pCapabilitiesIntegrator->IsSupported(SettingIdentifier(eNeeded), true, true)) return;

  m_fFitToNewSizeSupported = true;
  m_pCapabilitiesIntegrator->AddListOfFeaturesSupportedCapability(
      SettingIdentifier(), FeatureIdList(DM::FEAT_FIT_TO_NEW_SIZE), true);
  roIntegratorInterfaces.GetDefaultSettings()
      .GetOptionFeature(FeatureId(DM::FEAT_FIT_TO_NEW_SIZE))
      .SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
  AddConstraints(roIntegratorInterfaces);
}

void FitToNewSizeCapabilitiesHandler::AddConstraints(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  IConstraintsIntegratorMkII& roConstraints = roIntegratorInterfaces.GetConstraintsIntegrator();
  const ConstrainableFeature koFitToNewSize(DM::FEAT_FIT_TO_NEW_SIZE);
  const ValSet koNotFitting(DM::VAL_UNSPECIFIED, DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES);
  const Condition koFitting(koFitToNewSize, DM::NOT_EQUAL_TO, koNotFitting);
  const Condition koNotFittingCondition(koFitToNewSize, DM::EQUAL_TO, koNotFitting);
  const ConstraintMkIIOptions koDisableNothing(DM::DBE_DISABLE_NOTHING);
  const ConstraintMkIIOptions koPreferNothingDisabled =
      ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_PREFERENCE) | koDisableNothing;
  const Condition koCenter(ConstrainableFeature(DM::FEAT_ANCHOR_POINT), DM::EQUAL_TO,
                           DM::VAL_ANCHOR_POINT_CENTER);

  const ConstraintMkIIDefinition kaDefinitions[] = {
      {Condition(ConstrainableFeature(DM::FEAT_JOB_TYPE), DM::EQUAL_TO, DM::VAL_JOB_TYPE_FAX),
       Condition(koFitToNewSize, DM::EQUAL_TO, DM::VAL_UNSPECIFIED),
       ConstraintMkIIOptions(DM::DBE_DISABLE_CONTROLS)},
      {koFitting, koCenter, koDisableNothing},
      {koFitting,
       Condition(ConstrainableFeature(DM::FEAT_FIT_FORCE_TO_PAGE), DM::EQUAL_TO, DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE),
       koDisableNothing},
      {koFitting,
       Condition(ConstrainableFeature(DM::FEAT_HONOR_OUTPUT_SIZE), DM::EQUAL_TO,
                 DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_TRUE),
       koDisableNothing},
      {koNotFittingCondition, koCenter, koPreferNothingDisabled},
      {koNotFittingCondition,
       Condition(ConstrainableFeature(DM::FEAT_FIT_FORCE_TO_PAGE), DM::EQUAL_TO, DM::VAL_FIT_FORCE_TO_PAGE_NO_SCALE),
       koPreferNothingDisabled},
      {koNotFittingCondition,
       Condition(ConstrainableFeature(DM::FEAT_HONOR_OUTPUT_SIZE), DM::EQUAL_TO,
                 DM::VAL_HONOR_OUTPUT_SIZE_LAST_OUTPUT_SIZE_FALSE),
       koPreferNothingDisabled},
      // Only the effective size is ever set to agree.
      {koNotFittingCondition,
       Condition(ConstrainableFeature(MediaSizeOptionSettings::EffectiveMediaSizeOption()), DM::EQUAL_TO,
                 ConstrainableFeature(MediaSizeOptionSettings::ApplicationMediaSizeOption()),
                 ConditionOptions(ConditionOptions::FEATURE_RELATION_ONLY_SET_LEFT_FEATURE)),
       ConstraintMkIIOptions(DM::CT_INTERATTRIBUTE_PREFERENCE)},
  };
  for (const ConstraintMkIIDefinition& kroDefinition : kaDefinitions)
    roConstraints.AddConstraintMkIIDefinition(
        OdqSharedPtr<ConstraintMkIIDefinition>(new ConstraintMkIIDefinition(kroDefinition)));
}

void FitToNewSizeCapabilitiesHandler::RegisterForCurrentSettingsChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  if (!m_fFitToNewSizeSupported) return;
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  const FeatureChangeId koValueChanged(DM::FEAT_CHANGE_VALUE_CHANGED);
  roObserverInterfaces.RegisterObserver(*this, koCurrent, SettingIdentifier(DM::FEAT_FIT_TO_NEW_SIZE),
                                        koValueChanged, DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
  roObserverInterfaces.RegisterObserver(*this, koCurrent, MediaSizeOptionSettings::EffectiveMediaSizeOption(),
                                        koValueChanged, DM::OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

void FitToNewSizeCapabilitiesHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void FitToNewSizeCapabilitiesHandler::ProcessNotification(const INotification& kroNotification,
                                                          unsigned int) {
  const NotificationBundle* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpoBundle == nullptr) return;
  for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
    const FeatureChangeNotification* pNotification =
        dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    X_ASSERT((pNotification));
    if (pNotification == nullptr) continue;
    const DM::SettingsEnum keInstance = pNotification->GetSettingsInstanceId().GetSettingsEnum();
    const DM::FeatureChangeEnum keChange = pNotification->GetFeatureChangeId().GetFeatureChangeEnum();
    if (keInstance == DM::SETTINGS_CAPABILITIES && keChange == DM::FEAT_CHANGE_SUPPORTED_CHANGED) {
      X_VERIFY(0 != m_poSourceDataIntegratorInterfaces);
      if (m_poSourceDataIntegratorInterfaces == nullptr || !m_fFitToNewSizeSupported) continue;
      // From here on the sizes offered for fitting are the job's.
      m_pCapabilitiesIntegrator->BeginFeatureClone(SettingIdentifier(DM::FEAT_FIT_TO_NEW_SIZE),
                                                   pNotification->GetSettingIdWithContext());
    } else if (keInstance == DM::SETTINGS_CURRENT && keChange == DM::FEAT_CHANGE_VALUE_CHANGED) {
      X_VERIFY(0 != m_poSourceDataIntegratorInterfaces);
      if (m_poSourceDataIntegratorInterfaces == nullptr) continue;
      ProcessCurrentValueChange(pNotification->GetSettingIdWithContext());
    }
  }
}

void FitToNewSizeCapabilitiesHandler::ProcessCurrentValueChange(const SettingIdentifier& kroSetting) {
  DataModelFeatureServices* poFeatureServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
  if (poFeatureServices == nullptr) return;
  const ValueId koValue = poFeatureServices->GetOptionFeature(kroSetting).GetValue();
  const DM::tagFeatureEnum keLeaf = kroSetting.GetLeafFeatureEnum();
  if (keLeaf == DM::FEAT_FIT_TO_NEW_SIZE) {
    // The printed page size becomes the target size.
    if (!IsFittingValue(koValue.GetValueEnum())) return;
    OptionFeatureRef oEffective =
        poFeatureServices->GetOptionFeature(MediaSizeOptionSettings::EffectiveMediaSizeOption());
    if (oEffective.GetValue() != koValue) oEffective.SetValue(koValue, true, false);
  } else if (keLeaf == DM::FEAT_MEDIA_SIZE_OPTION) {
    OptionFeatureRef oFitToNewSize =
        poFeatureServices->GetOptionFeature(SettingIdentifier(DM::FEAT_FIT_TO_NEW_SIZE));
    const ValueId koFit = oFitToNewSize.GetValue();
    if (koFit.GetValueEnum() == DM::VAL_UNSPECIFIED) return;
    if (koValue.GetValueEnum() == DM::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES)
      oFitToNewSize.SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
    else if (koFit != koValue)
      oFitToNewSize.SetValue(koValue, true, false);
  }
}
