/*
 * Keeps a summary edit field in step with the model. The field is blanked when the colour
 * correction takes a value other than the custom one, and refreshed when the state of the header
 * feature changes. Observation lasts from activate to deactivate, and ProcessNotification hands to
 * the base class those notifications in which it found nothing of its own.
 */
#include "UIColorAdjustmentsSummaryMolecule.h"

#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "SettingsInstanceId.h"
#include "UIEditControl.h"
#include "UIEntryMoleculeSupport.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {
SettingIdentifier AsCorrection() { return SettingIdentifier(DM::FEAT_DISPLAY_COLOR_CORRECTION); }
}  // namespace

UIColorAdjustmentsSummaryMolecule::UIColorAdjustmentsSummaryMolecule(const _UIMoleculeInitStruct& krInit)
    : UISummaryMolecule(krInit) {}

UIColorAdjustmentsSummaryMolecule::~UIColorAdjustmentsSummaryMolecule() = default;

void UIColorAdjustmentsSummaryMolecule::clearText() {
  if (m_pEditControl) UIEntryMoleculeSupport::setWindowText(m_pEditControl->getHwnd(), CXString());
}

void UIColorAdjustmentsSummaryMolecule::activate() {
  // Watches all settings instances, because ProcessNotification tells them apart itself.
  // deactivate has to repeat the same arguments to take this registration back.
  if (m_pFeatureServices != nullptr)
    m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY), AsCorrection(),
                                         DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  UISummaryMolecule::activate();
  // Without a header feature there are no facts to read, so the text stays as the base activation
  // left it.
  if (m_headerFeatureId.GetLeafFeatureEnum() == DM::FEAT_ANY) return;
  if (m_bReadOnly || UIEntryMoleculeSupport::readFacts(m_pFeatureServices, m_headerFeatureId).fDisabled) clearText();
}

void UIColorAdjustmentsSummaryMolecule::deactivate() {
  if (m_pFeatureServices != nullptr)
    m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY), AsCorrection(),
                                           DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  UISummaryMolecule::deactivate();
}

void UIColorAdjustmentsSummaryMolecule::ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) {
  bool fHandled = false;
  if (const auto* kpoBundle = dynamic_cast<const NotificationBundle*>(&kroNotification); kpoBundle != nullptr) {
    for (NotificationBundleIterator it = kpoBundle->GetIterator(); it.MoreNotifications();) {
      const auto* kpo = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
      if (kpo == nullptr) continue;
      const DM::SettingsEnum keInstance = kpo->GetSettingsInstanceId().GetSettingsEnum();
      const DM::FeatureChangeEnum keChange = kpo->GetFeatureChangeId().GetFeatureChangeEnum();
      const int kiLeaf = static_cast<int>(kpo->GetSettingIdWithContext().GetLeafFeatureEnum());
      // The value is read from the model, not from the notification. A change to the custom
      // correction leaves the text alone and does not count as handled here.
      if (keInstance == DM::SETTINGS_CURRENT && keChange == DM::FEAT_CHANGE_VALUE_CHANGED &&
          kiLeaf == DM::FEAT_DISPLAY_COLOR_CORRECTION && m_pFeatureServices != nullptr &&
          static_cast<int>(m_pFeatureServices->GetOptionFeature(AsCorrection()).GetValue().GetValueEnum()) !=
              DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION) {
        clearText();
        fHandled = true;
      } else if (keInstance == DM::SETTINGS_CAPABILITIES && keChange == DM::FEAT_CHANGE_STATE_CHANGED &&
                 kiLeaf == static_cast<int>(m_headerFeatureId.GetLeafFeatureEnum())) {
        updateState();
        fHandled = true;
      }
    }
  }
  // One handled entry keeps the whole bundle from the base class, including entries that matched
  // neither branch.
  if (!fHandled) UISummaryMolecule::ProcessNotification(kroNotification, uiPriority);
}
