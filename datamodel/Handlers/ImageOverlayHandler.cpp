#include "ImageOverlayHandler.h"

#include <vector>

#include "DataModelFeatureServices.h"
#include "DataModelObserverInterfaces.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"

namespace DM = DataModelIds;

namespace {

const SettingIdentifier& DefaultsDatabase() {
  static const SettingIdentifier koSetting(DM::FEAT_ANY, DM::FEAT_IMAGE_OVERLAY_DATABASE);
  return koSetting;
}

void RegisterValueChanges(DataModelObserverInterfaces& roInterfaces, IObserver& roObserver, DM::SettingsEnum eInstance,
                          const SettingIdentifier& kroSetting, bool fRegister) {
  const SettingsInstanceId koInstance(eInstance);
  const FeatureChangeId koChange(DM::FEAT_CHANGE_VALUE_CHANGED);
  if (fRegister)
    roInterfaces.RegisterObserver(roObserver, koInstance, kroSetting, koChange, DM::OBSERVER_PRIORITY_FEATURE_SYNC);
  else
    roInterfaces.UnregisterObserver(roObserver, koInstance, kroSetting, koChange, DM::OBSERVER_PRIORITY_FEATURE_SYNC);
}

// The context a tray or effective media type belongs to: the parent path
// without its "media-col" and, before that, its "kvnd-effective-col".
SettingIdentifier ContextOfTrayOrMediaType(const SettingIdentifier& kroParent) {
  SettingIdentifier oContext(kroParent);
  if (!oContext.IsFeatJob() && oContext.GetLeafFeatureEnum() == DM::FEAT_MEDIA_COL)
    oContext = oContext.GetContextCopy();
  if (!oContext.IsFeatJob() && oContext.GetLeafFeatureEnum() == DM::FEAT_EFFECTIVE_COL)
    oContext = oContext.GetContextCopy();
  return oContext;
}

}  // namespace

ImageOverlayHandler::ImageOverlayHandler() = default;

ImageOverlayHandler::~ImageOverlayHandler() = default;

void ImageOverlayHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  RegisterValueChanges(roObserverInterfaces, *this, DM::SETTINGS_DEFAULT, DefaultsDatabase(), true);
}

void ImageOverlayHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
}

// The database of the defaults is read once, while they are integrated.
void ImageOverlayHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  RegisterValueChanges(roObserverInterfaces, *this, DM::SETTINGS_DEFAULT, DefaultsDatabase(), false);
  const SettingIdentifier kaCurrent[] = {
      SettingIdentifier(DM::FEAT_ANY, DM::FEAT_IMAGE_OVERLAY, DM::FEAT_OVERLAY_SAVE_NAME),
      SettingIdentifier(DM::FEAT_ANY, DM::FEAT_UI_IMAGE_OVERLAY_NAME),
      SettingIdentifier(DM::FEAT_ANY, DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY),
      SettingIdentifier(DM::FEAT_ANY, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE),
  };
  for (const SettingIdentifier& kroSetting : kaCurrent)
    RegisterValueChanges(roObserverInterfaces, *this, DM::SETTINGS_CURRENT, kroSetting, true);
}

void ImageOverlayHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void ImageOverlayHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  FeatureChangeNotification::ForEachInBundle(kroNotification, [this](const FeatureChangeNotification& kroChange) {
    const SettingIdentifier& kroSetting = kroChange.GetSettingIdWithContext();
    const DM::tagFeatureEnum eLast = kroSetting.IsFeatJob() ? DM::FEAT_JOB : kroSetting.GetLeafFeatureEnum();
    switch (kroChange.GetSettingsInstanceId().GetSettingsEnum()) {
      case DM::SETTINGS_DEFAULT:
        if (eLast == DM::FEAT_IMAGE_OVERLAY_DATABASE) UpdateOverlayNameCapabilityFromDatabase();
        break;
      case DM::SETTINGS_CURRENT: {
        DataModelFeatureServices* poFeatureServices = dynamic_cast<DataModelFeatureServices*>(m_pFeatureServices);
        if (poFeatureServices == nullptr) break;
        if (eLast == DM::FEAT_UI_IMAGE_OVERLAY_NAME) {
          ProcessOverlayNameChange(kroSetting.GetContextCopy());
        } else if (eLast == DM::FEAT_OVERLAY_SAVE_NAME) {
          ProcessOverlaySaveNameChange(kroSetting.GetContextCopy());
        } else if (poFeatureServices->IsFeatureSupported(SettingIdentifier(DM::FEAT_IMAGE_OVERLAY), true)) {
          ProcessTrayOrMediaTypeChange(kroSetting.GetContextCopy());
        }
        break;
      }
      default:
        break;
    }
    return true;
  });
}

void ImageOverlayHandler::UpdateOverlayNameCapabilityFromDatabase() {
  if (m_fOverlayNamesOffered || m_pSourceDataIntegratorInterfaces == nullptr) return;
  m_fOverlayNamesOffered = true;
  const ListOfValuesRef oDatabase = m_pSourceDataIntegratorInterfaces->GetDefaultSettings().GetListOfValues(
      FeatureId(DM::FEAT_IMAGE_OVERLAY_DATABASE));
  std::vector<ValueId> vNames;
  for (unsigned int i = 0; i < oDatabase.GetNumItems(); ++i) {
    vNames.push_back(oDatabase.GetListOfFeatures(i)
                         .GetOptionFeatureFromContext(
                             SettingIdentifier(DM::FEAT_IMAGE_OVERLAY, DM::FEAT_OVERLAY_SAVE_NAME))
                         .GetDefaultValue());
  }
  m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().AddOptionsCapability(
      SettingIdentifier(DM::FEAT_UI_IMAGE_OVERLAY_NAME), vNames, true);
}

void ImageOverlayHandler::ProcessOverlayNameChange(const SettingIdentifier& kroContext) {
  DataModelFeatureServices& roServices = dynamic_cast<DataModelFeatureServices&>(*m_pFeatureServices);
  const ValueId koName =
      roServices.GetOptionFeature(SettingIdentifier(kroContext, DM::FEAT_UI_IMAGE_OVERLAY_NAME))
          .GetValue();
  if (koName.GetValueEnum() == DM::VAL_UNSPECIFIED) return;
  ApplyOverlayFromDatabase(kroContext, koName);
  roServices.GetOptionFeature(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY))
      .SetValue(ValueId(DM::VAL_MEDIA_AUTOMATIC), true, false);
  roServices
      .GetOptionFeature(
          SettingIdentifier(DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE))
      .SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
}

void ImageOverlayHandler::ApplyOverlayFromDatabase(const SettingIdentifier& kroContext, const ValueId& kroName) {
  DataModelFeatureServices& roServices = dynamic_cast<DataModelFeatureServices&>(*m_pFeatureServices);
  const SettingIdentifier koOverlay(kroContext, DM::FEAT_IMAGE_OVERLAY);
  ListOfFeaturesRef oOverlay = roServices.GetListOfFeatures(koOverlay);
  oOverlay.SetIsSpecified(true, false);
  oOverlay.GetOptionFeature(FeatureId(DM::FEAT_OVERLAY_SAVE_NAME)).SetValue(kroName, true, false);
  oOverlay.GetOptionFeature(FeatureId(DM::FEAT_OVERLAY_MERGE_METHOD))
      .SetValue(ValueId(DM::VAL_OVERLAY_MERGE_METHOD_BLEND), true, false);
  const ListOfValuesRef oDatabase =
      roServices.GetListOfValues(SettingIdentifier(DM::FEAT_IMAGE_OVERLAY_DATABASE));
  for (unsigned int i = 0; i < oDatabase.GetNumItems(); ++i) {
    const ListOfFeaturesRef oEntry = oDatabase.GetListOfFeatures(i);
    if (oEntry
            .GetOptionFeatureFromContext(
                SettingIdentifier(DM::FEAT_IMAGE_OVERLAY, DM::FEAT_OVERLAY_SAVE_NAME))
            .GetValue() == kroName) {
      oOverlay.GetOptionFeature(FeatureId(DM::FEAT_OVERLAY_SAVE_TYPE))
          .SetValue(oEntry
                        .GetOptionFeatureFromContext(
                            SettingIdentifier(DM::FEAT_IMAGE_OVERLAY, DM::FEAT_OVERLAY_SAVE_TYPE))
                        .GetValue(),
                    true, false);
      return;
    }
  }
}

// Equal values write nothing, which ends the exchange with ProcessOverlayNameChange.
void ImageOverlayHandler::ProcessOverlaySaveNameChange(const SettingIdentifier& kroOverlay) {
  DataModelFeatureServices& roServices = dynamic_cast<DataModelFeatureServices&>(*m_pFeatureServices);
  const ValueId koSaveName =
      roServices.GetOptionFeature(SettingIdentifier(kroOverlay, DM::FEAT_OVERLAY_SAVE_NAME)).GetValue();
  OptionFeatureRef oUiName = roServices.GetOptionFeature(
      SettingIdentifier(kroOverlay.GetContextCopy(), DM::FEAT_UI_IMAGE_OVERLAY_NAME));
  if (oUiName.GetValue() == koSaveName) return;
  oUiName.SetValue(koSaveName, true, false);
}

// The tray and effective media type of the changed context decide; the
// overlay of that context is dropped unless they are the ones a picked
// overlay writes ("automatic", unspecified).
void ImageOverlayHandler::ProcessTrayOrMediaTypeChange(const SettingIdentifier& kroParent) {
  DataModelFeatureServices& roServices = dynamic_cast<DataModelFeatureServices&>(*m_pFeatureServices);
  const SettingIdentifier koContext = ContextOfTrayOrMediaType(kroParent);
  const ValueId koTray =
      roServices.GetOptionFeature(SettingIdentifier(koContext, DM::FEAT_MEDIA_COL, DM::FEAT_INPUT_TRAY))
          .GetValue();
  const ValueId koMediaType =
      roServices
          .GetOptionFeature(SettingIdentifier(koContext, DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL,
                                              DM::FEAT_MEDIA_TYPE))
          .GetValue();
  if (koTray.GetValueEnum() == DM::VAL_MEDIA_AUTOMATIC && koMediaType.GetValueEnum() == DM::VAL_UNSPECIFIED)
    return;
  roServices.GetOptionFeature(SettingIdentifier(koContext, DM::FEAT_UI_IMAGE_OVERLAY_NAME))
      .SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
  roServices.GetListOfFeatures(SettingIdentifier(koContext, DM::FEAT_IMAGE_OVERLAY))
      .SetIsSpecified(false, false);
}
