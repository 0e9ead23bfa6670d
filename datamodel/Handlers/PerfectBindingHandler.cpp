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

constexpr DM::tagFeatureEnum kPbMediaSizeOption = DM::FEAT_KVND_MEDIA_SIZE_OPTION;
constexpr DM::tagFeatureEnum kPbFinishingsCol = DM::FEAT_FINISHINGS_COL;
constexpr DM::tagFeatureEnum kPerfectBinding = DM::FEAT_PERFECT_BINDING;
constexpr DM::tagFeatureEnum kTrimControl = DM::FEAT_PERFECT_BIND_TRIM_CONTROL;
constexpr DM::tagFeatureEnum kFinishedSizeCol = DM::FEAT_PERFECT_BIND_FINISHED_SIZE_COL;
constexpr DM::tagFeatureEnum kFinishedSizeColContext = DM::FEAT_PERFECT_BIND_FINISHED_SIZE_COL_CONTEXT;
constexpr DM::tagFeatureEnum kTrimWidth = DM::FEAT_PERFECT_BIND_TRIM_WIDTH;
constexpr DM::tagFeatureEnum kTrimHeight = DM::FEAT_PERFECT_BIND_TRIM_HEIGHT;
constexpr DM::tagFeatureEnum kTrimSizeCol = DM::FEAT_KVND_PB_TRIM_SIZE_COL;
constexpr DM::tagFeatureEnum kUiTrimWidthCustom = DM::FEAT_KVND_UI_PB_TRIM_WIDTH_CUSTOM;
constexpr DM::tagFeatureEnum kUiTrimHeightCustom = DM::FEAT_KVND_UI_PB_TRIM_HEIGHT_CUSTOM;
constexpr DM::tagFeatureEnum kTrimSizeCustom = DM::FEAT_KVND_PB_TRIM_SIZE_CUSTOM;
constexpr DM::tagFeatureEnum kTrimSizeCustomUnits = DM::FEAT_KVND_TRIM_SIZE_CUSTOM_UNITS;
constexpr DM::tagValueEnum kNaLetter = DM::VAL_NA_LETTER_6430;
constexpr DM::tagValueEnum kIsoA4 = DM::VAL_ISO_A4_6436;
constexpr DM::tagValueEnum kUnitsMillimeters = DM::VAL_DRV_UNITS_MILLIMETERS;
constexpr DM::tagValueEnum kUnitsInches = DM::VAL_DRV_UNITS_INCHES;
constexpr DM::tagValueEnum kTrimNone = DM::VAL_NONE_10315;
constexpr DM::tagValueEnum kTrimFace = DM::VAL_FACE;
constexpr DM::tagValueEnum kTrimFullBleed = DM::VAL_FULL_BLEED;
constexpr DM::tagValueEnum kPbTrimCustom = DM::VAL_PB_TRIM_CUSTOM;

// The finished size (FC), its width (TW) and height (TH), the trim control
// (TC) and the user-interface trim size (TS).
SettingIdentifier FinishedSize() { return SettingIdentifier(kPbFinishingsCol, kPerfectBinding, kFinishedSizeCol); }
SettingIdentifier TrimWidth() { return SettingIdentifier(FinishedSize(), kTrimWidth); }
SettingIdentifier TrimHeight() { return SettingIdentifier(FinishedSize(), kTrimHeight); }
SettingIdentifier TrimControl() { return SettingIdentifier(kPbFinishingsCol, kPerfectBinding, kTrimControl); }
SettingIdentifier UiTrimSize() { return SettingIdentifier(kTrimSizeCol, kTrimSizeCustom); }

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
  RegisterPerfectBindingValueChange(roObserverInterfaces, *this, SettingIdentifier(kUiTrimWidthCustom));
  RegisterPerfectBindingValueChange(roObserverInterfaces, *this, SettingIdentifier(kUiTrimHeightCustom));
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
      const DM::tagFeatureEnum eLast = kroSetting.IsFeatJob() ? DM::FEAT_KVND_JOB : kroSetting.GetLeafFeatureEnum();
      if (eLast == kUiTrimWidthCustom || eLast == kUiTrimHeightCustom || eLast == kTrimSizeCustom ||
          eLast == kTrimControl)
        UpdateTrimSIzeQTSYFeatures();
      if ((eLast == kFinishedSizeCol || eLast == kTrimWidth || eLast == kTrimHeight) &&
          eLast != kFinishedSizeColContext &&
          dynamic_cast<DataModelFeatureServices&>(*m_pFeatureServices).GetOptionFeature(TrimControl()).GetValue() ==
              ValueId(DM::VAL_UNSPECIFIED))
        UpdateTrimSizeUIFeatures();
    }
    return true;
  });
}

void PerfectBindingHandler::AddPerfectTrimSizeUIFeatureSupport() {
  ICapabilitiesIntegrator& roCapabilities = *m_pCapabilitiesIntegrator;
  const SettingIdentifier koRoot;
  FeatureIdList oUiFeatures;
  for (DM::tagFeatureEnum eFeature : {kTrimSizeCol, kUiTrimWidthCustom, kUiTrimHeightCustom, kTrimSizeCustomUnits})
    oUiFeatures.AddFeature(FeatureId(eFeature));
  roCapabilities.AddListOfFeaturesSupportedCapability(koRoot, oUiFeatures, true);
  roCapabilities.AddOptionsCapability(SettingIdentifier(kTrimSizeCustomUnits),
                                      {ValueId(kUnitsInches), ValueId(kUnitsMillimeters)}, false);

  std::vector<ValueId> vSizes;
  roCapabilities.GetSupportedValues(SettingIdentifier(DM::FEAT_MEDIA_COL, kPbMediaSizeOption), vSizes);
  vSizes.emplace_back(kPbTrimCustom);
  roCapabilities.AddSupportedFeatureCapability(koRoot, FeatureId(kTrimSizeCustom), true);
  roCapabilities.AddOptionsCapability(SettingIdentifier(kTrimSizeCustom), vSizes, true);
  roCapabilities.AddSupportedFeatureCapability(SettingIdentifier(kTrimSizeCol), FeatureId(kTrimSizeCustom), true);

  Dimension oLeast, oGreatest;
  roCapabilities.GetDimensionRange(TrimWidth(), oLeast, oGreatest, false);
  roCapabilities.AddDimensionRangeCapability(SettingIdentifier(kUiTrimWidthCustom), oLeast, oGreatest);
  const Dimension koWidthMaximum = oGreatest;
  roCapabilities.GetDimensionRange(TrimHeight(), oLeast, oGreatest, false);
  roCapabilities.AddDimensionRangeCapability(SettingIdentifier(kUiTrimHeightCustom), oLeast, oGreatest);

  const ListOfFeaturesRef oDefaults = m_pSourceDataIntegratorInterfaces->GetDefaultSettings();
  oDefaults.GetDimensionFeature(FeatureId(kUiTrimWidthCustom)).SetValue(koWidthMaximum);
  oDefaults.GetDimensionFeature(FeatureId(kUiTrimHeightCustom))
      .SetValue(Dimension(2794.0, Dimension::UNITS_TENTHS_OF_MMS));
  OperatingSystem oOperatingSystem;
  m_pSourceDataIntegratorInterfaces->GetSupplementalDefaultSettings()
      .GetOptionFeature(FeatureId(kTrimSizeCustomUnits))
      .SetValue(ValueId(oOperatingSystem.UseEnglishPaperSizes() ? kUnitsInches : kUnitsMillimeters), true, false);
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
    if (oChoice == ValueId(kPbTrimCustom)) {
      Dimension oWidth, oHeight;
      roServices.GetDimensionFeature(SettingIdentifier(kUiTrimWidthCustom)).GetValue(oWidth, DM::E_UNSUPPORTED_OK);
      roServices.GetDimensionFeature(SettingIdentifier(kUiTrimHeightCustom)).GetValue(oHeight, DM::E_UNSUPPORTED_OK);
      oTrimWidth.SetValue(oWidth);
      oTrimHeight.SetValue(oHeight);
    } else if (m_pApplicationFeatureServicesBase == nullptr) {
      X_UNREACHABLE(u"The perfect-binding trim size %s needs the application feature services for its page size; "
                    u"the trim width and height stay as they are.",
                    oChoice.GetDumpDisplayString(false).GetLpcwstr());
    } else {
      const PageSize koPageSize = m_pApplicationFeatureServicesBase->GetPageSize(oChoice);
      oTrimWidth.SetValue(koPageSize.GetWidth());
      if (koTrimControl != ValueId(kTrimFace)) oTrimHeight.SetValue(koPageSize.GetLength());
    }
  }
  if (koTrimControl == ValueId(kTrimFace)) oTrimHeight.SetIsSpecified(false, false);
  if (koTrimControl == ValueId(kTrimNone) || koTrimControl == ValueId(DM::VAL_UNSPECIFIED)) {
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
    if (kroSize.GetValueId() != ValueId(kNaLetter) && kroSize.GetValueId() != ValueId(kIsoA4)) continue;
    oUiTrimSize.SetValue(kroSize.GetValueId(), true, false);
    fNamed = true;
  }
  if (fNamed) return;
  oUiTrimSize.SetValue(ValueId(kPbTrimCustom), true, false);
  roServices.GetDimensionFeature(SettingIdentifier(kUiTrimWidthCustom)).SetValue(oWidth);
  if (roServices.GetOptionFeature(TrimControl()).GetValue() == ValueId(kTrimFullBleed))
    roServices.GetDimensionFeature(SettingIdentifier(kUiTrimHeightCustom)).SetValue(oHeight);
}
