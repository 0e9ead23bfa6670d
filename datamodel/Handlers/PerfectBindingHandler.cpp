#include "PerfectBindingHandler.h"

#include <vector>

#include "ApplicationFeatureServicesBase.h"
#include "DataModelFeatureServices.h"
#include "DataModelObserverInterfaces.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "FeatureIdList.h"
#include "ICapabilitiesIntegrator.h"
#include "ListOfFeaturesRef.h"
#include "OperatingSystem.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "PageSize.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {

// The finished size (FC), its width (TW) and height (TH), the trim control
// (TC) and the user-interface trim size (TS).
SettingIdentifier FinishedSize() {
  return SettingIdentifier(DM::FEAT_FINISHINGS_COL, DM::FEAT_PERFECT_BINDING,
                           DM::FEAT_PERFECT_BIND_FINISHED_SIZE_COL);
}
SettingIdentifier TrimWidth() { return SettingIdentifier(FinishedSize(), DM::FEAT_PERFECT_BIND_TRIM_WIDTH); }
SettingIdentifier TrimHeight() {
  return SettingIdentifier(FinishedSize(), DM::FEAT_PERFECT_BIND_TRIM_HEIGHT);
}
SettingIdentifier TrimControl() {
  return SettingIdentifier(DM::FEAT_FINISHINGS_COL, DM::FEAT_PERFECT_BINDING,
                           DM::FEAT_PERFECT_BIND_TRIM_CONTROL);
}
SettingIdentifier UiTrimSize() {
  return SettingIdentifier(DM::FEAT_PB_TRIM_SIZE_COL, DM::FEAT_PB_TRIM_SIZE_CUSTOM);
}

void RegisterPerfectBindingValueChange(DataModelObserverInterfaces& roInterfaces, IObserver& roObserver,
                                       const SettingIdentifier& kroSetting) {
  roInterfaces.RegisterObserver(roObserver, SettingsInstanceId(DM::SETTINGS_CURRENT), kroSetting,
                                FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED), DM::OBSERVER_PRIORITY_FEATURE_SYNC);
}

}  // namespace

PerfectBindingHandler::PerfectBindingHandler(ApplicationFeatureServicesBase* pApplicationFeatureServicesBase)
    : m_pApplicationFeatureServicesBase(pApplicationFeatureServicesBase) {}

PerfectBindingHandler::~PerfectBindingHandler() = default;

// Neither registration is removed.
void PerfectBindingHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  m_poDataModelObserverInterfaces = &roObserverInterfaces;
  roObserverInterfaces.RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), FinishedSize(),
                                        FeatureChangeId(DM::FEAT_CHANGE_SUPPORTED_CHANGED),
                                        DM::OBSERVER_PRIORITY_FEATURE_SYNC);
}

void PerfectBindingHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
  m_pCapabilitiesIntegrator = &roIntegratorInterfaces.GetCapabilitiesIntegrator();
}

void PerfectBindingHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) {
  RegisterPerfectBindingValueChange(roObserverInterfaces, *this, UiTrimSize());
  RegisterPerfectBindingValueChange(roObserverInterfaces, *this, TrimControl());
  RegisterPerfectBindingValueChange(roObserverInterfaces, *this, FinishedSize());
  // The store reports a change of a member of the finished size under the
  // member alone: the width and height are watched on their own.
  RegisterPerfectBindingValueChange(roObserverInterfaces, *this, TrimWidth());
  RegisterPerfectBindingValueChange(roObserverInterfaces, *this, TrimHeight());
  RegisterPerfectBindingValueChange(roObserverInterfaces, *this,
                                    SettingIdentifier(DM::FEAT_UI_PB_TRIM_WIDTH_CUSTOM));
  RegisterPerfectBindingValueChange(roObserverInterfaces, *this,
                                    SettingIdentifier(DM::FEAT_UI_PB_TRIM_HEIGHT_CUSTOM));
}

void PerfectBindingHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void PerfectBindingHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  FeatureChangeNotification::ForEachInBundle(kroNotification, [this](const FeatureChangeNotification& kroChange) {
    const DM::SettingsEnum eInstance = kroChange.GetSettingsInstanceId().GetSettingsEnum();
    if (eInstance == DM::SETTINGS_CAPABILITIES &&
        kroChange.GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_SUPPORTED_CHANGED) {
      X_ASSERT(0 != m_pSourceDataIntegratorInterfaces);
      if (m_pSourceDataIntegratorInterfaces != nullptr &&
          m_pSourceDataIntegratorInterfaces->GetCapabilitiesIntegrator().IsSupported(FinishedSize(), true, true))
        AddPerfectTrimSizeUIFeatureSupport();
    } else if (eInstance == DM::SETTINGS_CURRENT && m_pFeatureServices != nullptr) {
      const SettingIdentifier& kroSetting = kroChange.GetSettingIdWithContext();
      const DM::tagFeatureEnum eLast = kroSetting.IsFeatJob() ? DM::FEAT_JOB : kroSetting.GetLeafFeatureEnum();
      if (eLast == DM::FEAT_UI_PB_TRIM_WIDTH_CUSTOM || eLast == DM::FEAT_UI_PB_TRIM_HEIGHT_CUSTOM ||
          eLast == DM::FEAT_PB_TRIM_SIZE_CUSTOM || eLast == DM::FEAT_PERFECT_BIND_TRIM_CONTROL)
        UpdateTrimSIzeQTSYFeatures();
      if ((eLast == DM::FEAT_PERFECT_BIND_FINISHED_SIZE_COL || eLast == DM::FEAT_PERFECT_BIND_TRIM_WIDTH ||
           eLast == DM::FEAT_PERFECT_BIND_TRIM_HEIGHT) &&
          eLast != DM::FEAT_PERFECT_BIND_FINISHED_SIZE_COL_CONTEXT &&
          dynamic_cast<DataModelFeatureServices&>(*m_pFeatureServices)
                  .GetOptionFeature(TrimControl())
                  .GetValue() == ValueId(DM::VAL_UNSPECIFIED))
        UpdateTrimSizeUIFeatures();
    }
    return true;
  });
}

void PerfectBindingHandler::AddPerfectTrimSizeUIFeatureSupport() {
  ICapabilitiesIntegrator& roCapabilities = *m_pCapabilitiesIntegrator;
  const SettingIdentifier koRoot;
  FeatureIdList oUiFeatures;
  for (DM::tagFeatureEnum eFeature :
       {DM::FEAT_PB_TRIM_SIZE_COL, DM::FEAT_UI_PB_TRIM_WIDTH_CUSTOM,
        DM::FEAT_UI_PB_TRIM_HEIGHT_CUSTOM, DM::FEAT_TRIM_SIZE_CUSTOM_UNITS})
    oUiFeatures.AddFeature(FeatureId(eFeature));
  roCapabilities.AddListOfFeaturesSupportedCapability(koRoot, oUiFeatures, true);
  roCapabilities.AddOptionsCapability(
      SettingIdentifier(DM::FEAT_TRIM_SIZE_CUSTOM_UNITS),
      {ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES), ValueId(DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS)}, false);

  std::vector<ValueId> vSizes;
  roCapabilities.GetSupportedValues(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION),
                                    vSizes);
  vSizes.emplace_back(DM::VAL_MEDIA_SIZE_OPTION_PB_TRIM_CUSTOM);
  roCapabilities.AddSupportedFeatureCapability(koRoot, FeatureId(DM::FEAT_PB_TRIM_SIZE_CUSTOM), true);
  roCapabilities.AddOptionsCapability(SettingIdentifier(DM::FEAT_PB_TRIM_SIZE_CUSTOM), vSizes, true);
  roCapabilities.AddSupportedFeatureCapability(SettingIdentifier(DM::FEAT_PB_TRIM_SIZE_COL),
                                               FeatureId(DM::FEAT_PB_TRIM_SIZE_CUSTOM), true);

  Dimension oLeast, oGreatest;
  roCapabilities.GetDimensionRange(TrimWidth(), oLeast, oGreatest, false);
  roCapabilities.AddDimensionRangeCapability(SettingIdentifier(DM::FEAT_UI_PB_TRIM_WIDTH_CUSTOM), oLeast,
                                             oGreatest);
  const Dimension koWidthMaximum = oGreatest;
  roCapabilities.GetDimensionRange(TrimHeight(), oLeast, oGreatest, false);
  roCapabilities.AddDimensionRangeCapability(SettingIdentifier(DM::FEAT_UI_PB_TRIM_HEIGHT_CUSTOM),
                                             oLeast, oGreatest);

  const ListOfFeaturesRef oDefaults = m_pSourceDataIntegratorInterfaces->GetDefaultSettings();
  oDefaults.GetDimensionFeature(FeatureId(DM::FEAT_UI_PB_TRIM_WIDTH_CUSTOM)).SetValue(koWidthMaximum);
  oDefaults.GetDimensionFeature(FeatureId(DM::FEAT_UI_PB_TRIM_HEIGHT_CUSTOM))
      .SetValue(Dimension(2794.0, Dimension::UNITS_TENTHS_OF_MMS));
  OperatingSystem oOperatingSystem;
  m_pSourceDataIntegratorInterfaces->GetSupplementalDefaultSettings()
      .GetOptionFeature(FeatureId(DM::FEAT_TRIM_SIZE_CUSTOM_UNITS))
      .SetValue(ValueId(oOperatingSystem.UseEnglishPaperSizes() ? DM::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES
                                                                : DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS),
                true, false);
}

void PerfectBindingHandler::UpdateTrimSIzeQTSYFeatures() {
  DataModelFeatureServices& roServices = dynamic_cast<DataModelFeatureServices&>(*m_pFeatureServices);
  const OptionFeatureRef oUiTrimSize = roServices.GetOptionFeature(UiTrimSize());
  if (!oUiTrimSize.IsSpecified()) return;
  const ValueId koTrimControl = roServices.GetOptionFeature(TrimControl()).GetValue();
  DimensionFeatureRef oTrimWidth = roServices.GetDimensionFeature(TrimWidth());
  DimensionFeatureRef oTrimHeight = roServices.GetDimensionFeature(TrimHeight());
  ValueId oChoice;
  if (oUiTrimSize.GetValue(oChoice, DM::E_ASSERT_IF_UNSUPPORTED) && koTrimControl != ValueId(DM::VAL_UNSPECIFIED)) {
    if (oChoice == ValueId(DM::VAL_MEDIA_SIZE_OPTION_PB_TRIM_CUSTOM)) {
      Dimension oWidth, oHeight;
      roServices.GetDimensionFeature(SettingIdentifier(DM::FEAT_UI_PB_TRIM_WIDTH_CUSTOM))
          .GetValue(oWidth, DM::E_UNSUPPORTED_OK);
      roServices.GetDimensionFeature(SettingIdentifier(DM::FEAT_UI_PB_TRIM_HEIGHT_CUSTOM))
          .GetValue(oHeight, DM::E_UNSUPPORTED_OK);
      oTrimWidth.SetValue(oWidth);
      oTrimHeight.SetValue(oHeight);
    } else if (m_pApplicationFeatureServicesBase == nullptr) {
      X_UNREACHABLE(u"The perfect-binding trim size %s needs the application feature services for its page size; "
                    u"the trim width and height stay as they are.",
                    oChoice.GetDumpDisplayString(false).GetLpcwstr());
    } else {
      const PageSize koPageSize = m_pApplicationFeatureServicesBase->GetPageSize(oChoice);
      oTrimWidth.SetValue(koPageSize.GetWidth());
      if (koTrimControl != ValueId(DM::VAL_PERFECT_BIND_TRIM_CONTROL_FACE)) oTrimHeight.SetValue(koPageSize.GetLength());
    }
  }
  if (koTrimControl == ValueId(DM::VAL_PERFECT_BIND_TRIM_CONTROL_FACE)) oTrimHeight.SetIsSpecified(false, false);
  if (koTrimControl == ValueId(DM::VAL_PERFECT_BIND_TRIM_CONTROL_NONE) || koTrimControl == ValueId(DM::VAL_UNSPECIFIED)) {
    oTrimHeight.SetIsSpecified(false, false);
    oTrimWidth.SetIsSpecified(false, false);
  }
}

void PerfectBindingHandler::UpdateTrimSizeUIFeatures() {
  DataModelFeatureServices& roServices = dynamic_cast<DataModelFeatureServices&>(*m_pFeatureServices);
  const DimensionFeatureRef oTrimWidth = roServices.GetDimensionFeature(TrimWidth());
  if (!oTrimWidth.IsSpecified()) return;
  Dimension oWidth, oHeight;
  oTrimWidth.GetValue(oWidth, DM::E_UNSUPPORTED_OK);
  const DimensionFeatureRef oTrimHeight = roServices.GetDimensionFeature(TrimHeight());
  if (oTrimHeight.IsSpecified()) oTrimHeight.GetValue(oHeight, DM::E_UNSUPPORTED_OK);
  if (m_pApplicationFeatureServicesBase == nullptr) {
    X_UNREACHABLE(u"The perfect-binding trim size needs the application feature services to name its page size; "
                  u"the trim size choice stays as it is.");
    return;
  }
  const ApplicationFeatureServicesBase::PageSizeVector kvSizes =
      m_pApplicationFeatureServicesBase->GetPageSizes(oWidth, oHeight, true, false);
  if (kvSizes.empty()) return;
  OptionFeatureRef oUiTrimSize = roServices.GetOptionFeature(UiTrimSize());
  bool fNamed = false;
  for (const PageSize& kroSize : kvSizes) {
    if (kroSize.GetValueId() != ValueId(DM::VAL_MEDIA_SIZE_OPTION_NA_LETTER) &&
        kroSize.GetValueId() != ValueId(DM::VAL_MEDIA_SIZE_OPTION_ISO_A4))
      continue;
    oUiTrimSize.SetValue(kroSize.GetValueId(), true, false);
    fNamed = true;
  }
  if (fNamed) return;
  oUiTrimSize.SetValue(ValueId(DM::VAL_MEDIA_SIZE_OPTION_PB_TRIM_CUSTOM), true, false);
  roServices.GetDimensionFeature(SettingIdentifier(DM::FEAT_UI_PB_TRIM_WIDTH_CUSTOM)).SetValue(oWidth);
  if (roServices.GetOptionFeature(TrimControl()).GetValue() == ValueId(DM::VAL_PERFECT_BIND_TRIM_CONTROL_FULL_BLEED))
    roServices.GetDimensionFeature(SettingIdentifier(DM::FEAT_UI_PB_TRIM_HEIGHT_CUSTOM))
        .SetValue(oHeight);
}
