#include "Lumora9340DefaultGlinterModelHandler.h"

#include "DataModelObserverInterfaces.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "ListOfFeaturesRef.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "ProductData.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "SourceDataIntegratorInterfaces.h"

namespace DM = DataModelIds;

namespace {

const SettingIdentifier& GlinterModule() {
  static const SettingIdentifier koSetting(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                           DM::FEAT_INSTALLABLE_GLINTER_MODULE_ACTUAL);
  return koSetting;
}

// The one registration; removed once it has acted, so that it acts once per model.
void Registration(bool fRegister, DataModelObserverInterfaces& roInterfaces, IObserver& roObserver) {
  const SettingsInstanceId koDefaults(DM::SETTINGS_DEFAULT);
  const FeatureChangeId koValueChanged(DM::FEAT_CHANGE_VALUE_CHANGED);
  if (fRegister) {
    roInterfaces.RegisterObserver(roObserver, koDefaults, GlinterModule(), koValueChanged,
                                  DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  } else {
    roInterfaces.UnregisterObserver(roObserver, koDefaults, GlinterModule(), koValueChanged,
                                    DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  }
}

}  // namespace

Lumora9340DefaultGlinterModelHandler::Lumora9340DefaultGlinterModelHandler(ProductData* pProductData)
    : m_pProductData(pProductData) {}

Lumora9340DefaultGlinterModelHandler::~Lumora9340DefaultGlinterModelHandler() = default;

void Lumora9340DefaultGlinterModelHandler::RegisterForIntegrateSourceDataChanges(
    DataModelObserverInterfaces& roObserverInterfaces) {
  m_poDataModelObserverInterfaces = &roObserverInterfaces;
  if (m_pProductData == nullptr) return;
  const CXString csModel = m_pProductData->GetModelName();
  const CXString csFamily(u"Lumora 9340");
  const bool fLumora9340 =
      csModel.GetLength() > 6 && csModel.Mid(6).Left(csFamily.GetLength()).Compare(csFamily.GetLpcwstr()) == 0;
  if (fLumora9340 || csModel.compare(u"VANTREL C480 series") == 0) Registration(true, roObserverInterfaces, *this);
}

void Lumora9340DefaultGlinterModelHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) {
  m_pSourceDataIntegratorInterfaces = &roIntegratorInterfaces;
}

void Lumora9340DefaultGlinterModelHandler::UpdateCurrentSettings(FeatureServices& roFeatureServices) {
  m_pFeatureServices = &roFeatureServices;
}

void Lumora9340DefaultGlinterModelHandler::ProcessNotification(const INotification& kroNotification, unsigned int) {
  FeatureChangeNotification::ForEachInBundle(kroNotification, [this](const FeatureChangeNotification& kroChange) {
    const SettingIdentifier& kroSetting = kroChange.GetSettingIdWithContext();
    if (kroChange.GetSettingsInstanceId().GetSettingsEnum() != DM::SETTINGS_DEFAULT ||
        kroSetting.IsFeatJob() ||
        kroSetting.GetLeafFeatureEnum() != DM::FEAT_INSTALLABLE_GLINTER_MODULE_ACTUAL) {
      return true;
    }
    X_VERIFY(0 != m_pSourceDataIntegratorInterfaces);
    if (m_pSourceDataIntegratorInterfaces != nullptr)
      SetDefaultGlinterModule(m_pSourceDataIntegratorInterfaces->GetDefaultSettings());
    X_VERIFY(0 != m_poDataModelObserverInterfaces);
    if (m_poDataModelObserverInterfaces != nullptr) Registration(false, *m_poDataModelObserverInterfaces, *this);
    return true;
  });
}

void Lumora9340DefaultGlinterModelHandler::SetDefaultGlinterModule(const ListOfFeaturesRef& kroDefaults) {
  if (m_pProductData == nullptr) return;
  const CXString csModel = m_pProductData->GetModelName();
  DM::tagValueEnum eModule = DM::VAL_UNSPECIFIED;
  bool fHighCapacityTrays = false;
  if (csModel.compare(u"Ordan Lumora 9340X") == 0) {
    eModule = DM::VAL_INSTALLABLE_GLINTER_MODULE_ACTUAL_X;
  } else if (csModel.compare(u"Ordan Lumora 9340XF") == 0) {
    eModule = DM::VAL_INSTALLABLE_GLINTER_MODULE_ACTUAL_XF;
    fHighCapacityTrays = true;
  } else if (csModel.compare(u"VANTREL C480 series") == 0) {
    eModule = DM::VAL_INSTALLABLE_GLINTER_MODULE_ACTUAL_C480_SERIES;
    fHighCapacityTrays = true;
  } else {
    return;
  }
  kroDefaults.GetOptionFeatureFromContext(GlinterModule()).SetValue(ValueId(eModule), true, false);
  if (fHighCapacityTrays) {
    kroDefaults
        .GetOptionFeatureFromContext(SettingIdentifier(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                                       DM::FEAT_INSTALLABLE_INPUT_PAPER_TRAYS_ACTUAL))
        .SetValue(ValueId(DM::VAL_INSTALLABLE_INPUT_PAPER_TRAYS_ACTUAL_5_TRAYS_HIGH_CAPACITY), true, false);
  }
}
