#include "UIOptionButtonMolecule.h"

#include "DataModelFeatureServices.h"
#include "FeatureChangeId.h"
#include "FeatureChangeNotification.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "SettingsInstanceId.h"
#include "UIButtonControl.h"
#include "UIButtonControlData.h"
#include "UIDescriptors.h"
#include "ValueId.h"

namespace {
constexpr unsigned int kuiOptionButtonPriority = 26018;
}  // namespace

UIOptionButtonMolecule::UIOptionButtonMolecule(const _UIMoleculeInitStruct& krInit) : UIButtonBaseMolecule(krInit) {
  UIOptionButtonMolecule::doConstruction();
}

UIOptionButtonMolecule::~UIOptionButtonMolecule() {
  delete m_pButton;
  m_pButton = nullptr;
  m_pButtonControl = nullptr;
}

void UIOptionButtonMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIOptionButtonMolecule dump");
  if (m_pOptionButtonControlData != nullptr) {
    const UIOptionButtonRecord& kr = m_pOptionButtonControlData->kind();
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Action =       %d", static_cast<int>(kr.iAction));
    if (kr.iAction == 27 || kr.iAction == 29)
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Param =        %d", static_cast<int>(kr.parameter));
  }
  UIButtonBaseMolecule::dump();
}

void UIOptionButtonMolecule::doConstruction() {
  int iLabelHeight = 8;
  m_pOptionButtonControlData = static_cast<const UIOptionButtonControlData*>(readButtonDefinition(17, iLabelHeight));
  if (m_pOptionButtonControlData == nullptr) {
    X_ASSERT(m_pOptionButtonControlData, u"An option-button molecule without its button");
    return;
  }
  const UIOptionButtonRecord& kr = m_pOptionButtonControlData->kind();
  if (m_featureId.GetLeafFeatureEnum() == DataModelIds::FEAT_ANY) setControlIdSeeds(kr.iAction, kr.parameter, true);
  m_size = SIZE{kr.iWidth, m_hasLabel != 0 ? iLabelHeight + 14 : 13};
}

void UIOptionButtonMolecule::createButtonControl(HWND hwndParent, HFONT hFont, const UIControlData& krDefinition,
                                                 int iId) {
  const UIOptionButtonRecord& kr = static_cast<const UIOptionButtonControlData&>(krDefinition).kind();
  POINT pt = m_location;
  if (m_hasLabel != 0 && m_labelPlacement == 0) pt.y += 9;
  const SIZE kSize{kr.iWidth == -1 ? m_width : kr.iWidth, 13};
  m_pButton = new UIButtonControl(hwndParent, iId, *m_pServices, hFont, pt, kSize, false, isDefaultButton());
  m_pButtonControl = m_pButton;
  setDisplayString();
}

void UIOptionButtonMolecule::setDisplayString() {
  if (m_pButton == nullptr || m_pOptionButtonControlData == nullptr || m_pFeatureServices == nullptr ||
      m_featureId.GetLeafFeatureEnum() == DataModelIds::FEAT_ANY)
    return;
  ValueId oValue(DataModelIds::VAL_UNSPECIFIED);
  m_pFeatureServices->GetOptionFeature(m_featureId).GetValue(oValue, DataModelIds::E_UNSUPPORTED_OK);
  const UIOptionButtonRecord& kr = m_pOptionButtonControlData->kind();
  for (int i = 0; i < kr.iOptionCount; ++i) {
    if (kr.pOptions[i].iValue != oValue.GetValueEnum()) continue;
    m_pButton->setButtonDisplayName(UIDecodeTextField(kr.pOptions[i].text));
    return;
  }
  X_ASSERT((false), u"No display string defined for value %d on feature %d!", static_cast<int>(oValue.GetValueEnum()),
           static_cast<int>(m_featureId.GetLeafFeatureEnum()));
}

void UIOptionButtonMolecule::activate() {
  if (m_pFeatureServices != nullptr)
    m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), m_featureId,
                                         FeatureChangeId(DataModelIds::FEAT_CHANGE_VALUE_CHANGED), kuiOptionButtonPriority);
  UIButtonBaseMolecule::activate();
}

void UIOptionButtonMolecule::deactivate() {
  if (m_pFeatureServices != nullptr)
    m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), m_featureId,
                                           FeatureChangeId(DataModelIds::FEAT_CHANGE_VALUE_CHANGED),
                                           kuiOptionButtonPriority);
  UIButtonBaseMolecule::deactivate();
}

void UIOptionButtonMolecule::ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) {
  if (const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification)) {
    for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
      const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
      if (kp != nullptr && kp->GetSettingsInstanceId().GetSettingsEnum() == DataModelIds::SETTINGS_CURRENT &&
          kp->GetFeatureChangeId().GetFeatureChangeEnum() == DataModelIds::FEAT_CHANGE_VALUE_CHANGED) {
        setDisplayString();
        return;
      }
    }
  }
  UIButtonBaseMolecule::ProcessNotification(kroNotification, uiPriority);
}

int UIOptionButtonMolecule::getParam() {
  return m_pOptionButtonControlData != nullptr ? static_cast<int>(m_pOptionButtonControlData->kind().parameter) : 0;
}

CXString UIOptionButtonMolecule::getParamString() {
  return m_pOptionButtonControlData != nullptr ? UIDecodeTextField(m_pOptionButtonControlData->kind().parameter)
                                               : CXString();
}

ButtonAction UIOptionButtonMolecule::getAction() {
  return static_cast<ButtonAction>(m_pOptionButtonControlData != nullptr ? m_pOptionButtonControlData->kind().iAction : 0);
}

SettingIdentifier UIOptionButtonMolecule::getParamFeatureId() {
  if (m_pOptionButtonControlData == nullptr) return SettingIdentifier(DataModelIds::FEAT_ANY);
  return m_pOptionButtonControlData->getSettingIdentifier(getContext());
}

DataModelIds::EventEnum UIOptionButtonMolecule::getEventId() { return static_cast<DataModelIds::EventEnum>(getParam()); }

bool UIOptionButtonMolecule::isDefaultButton() { return false; }
