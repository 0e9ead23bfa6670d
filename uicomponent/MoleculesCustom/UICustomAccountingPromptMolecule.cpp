/*
 * Compares three yes/no features of the model with the values they had at activation, and reports
 * data as valid once one of them differs. activate takes the snapshot in m_afCaptured, a change of
 * an observed feature signals that validation is due, and validateData makes the comparison
 * against the live values.
 */
#include "UICustomAccountingPromptMolecule.h"

#include "DataModelFeatureServices.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "UIAccountingMoleculeSupport.h"
#include "OrdanAssert.h"

namespace customprompt {
// The position in this list is also the index into m_afCaptured, so list, array and the loops'
// bound of 3 must change together.
constexpr int32_t kaFeatures[] = {DataModelIds::FEAT_DEVICE_ACCOUNTING_CUSTOM_PROMPT_FOR_COLOR,
                                  DataModelIds::FEAT_DEVICE_ACCOUNTING_CUSTOM_PROMPT_FOR_FAX,
                                  DataModelIds::FEAT_DEVICE_ACCOUNTING_CUSTOM_PROMPT_FOR_COLOR_AND_FAX};
}  // namespace customprompt

namespace acs = accountingsupport;

UICustomAccountingPromptMolecule::UICustomAccountingPromptMolecule(const _UIMoleculeInitStruct& krInit)
    : UIMolecule(krInit) {}

UICustomAccountingPromptMolecule::~UICustomAccountingPromptMolecule() = default;

void UICustomAccountingPromptMolecule::initialize(HWND, HFONT, HFONT, UIToolTips*) {}
void UICustomAccountingPromptMolecule::doConstruction() {}
void UICustomAccountingPromptMolecule::commitData() {}

void UICustomAccountingPromptMolecule::activate() {
  const ListOfFeaturesRef koContext = getContext();
  for (size_t i = 0; i < 3; ++i) {
    const SettingIdentifier koFeature = acs::At(koContext, customprompt::kaFeatures[i]);
    if (m_pFeatureServices != nullptr)
      m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), koFeature,
                                           DataModelIds::OBSERVER_PRIORITY_FEATURE_DEFAULT);
    // An unsupported feature keeps its old entry, which does no harm because validateData skips
    // such features too.
    if (acs::Supported(m_pFeatureServices, koFeature)) m_afCaptured[i] = acs::Boolean(m_pFeatureServices, koFeature);
  }
  // Sent after the snapshot is complete, so that a validation it sets off compares with the new
  // values.
  acs::NotifyValidation(m_pEventProcessor);
}

void UICustomAccountingPromptMolecule::deactivate() {
  if (m_pFeatureServices == nullptr) return;
  const ListOfFeaturesRef koContext = getContext();
  for (int32_t i : customprompt::kaFeatures)
    m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), acs::At(koContext, i),
                                           DataModelIds::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

void UICustomAccountingPromptMolecule::ProcessNotification(const INotification&, unsigned int) {
  // The content does not matter, as validateData reads all three features again.
  acs::NotifyValidation(m_pEventProcessor);
}

bool UICustomAccountingPromptMolecule::validateData() {
  const ListOfFeaturesRef koContext = getContext();
  for (size_t i = 0; i < 3; ++i) {
    const SettingIdentifier koFeature = acs::At(koContext, customprompt::kaFeatures[i]);
    // If true was captured, switching to false makes the data valid, and switching back to true
    // makes it invalid again.
    if (acs::Supported(m_pFeatureServices, koFeature) && acs::Boolean(m_pFeatureServices, koFeature) != m_afCaptured[i])
      return true;
  }
  return false;
}

void UICustomAccountingPromptMolecule::dump() const {
  dumpFrame("UICustomAccountingPromptMolecule", __FILE__, ORDAN_FILE_CATEGORIES, nullptr, {});
}
