/*
 * Puts a radio button in front of a child pick-one molecule and keeps the two in step with the
 * data model. The constructor finds the child among m_vMolecules, initialize creates the button,
 * and activate registers for changes of the child's feature. From then on childHoldsValue decides
 * both whether the button is checked and, inverted, the child's m_bForcedDisabled, which must be
 * set before the child's updateState so that it is taken into account. A click on the button is
 * turned into a selection message for the child, and the child does the writing.
 */
#include "UIPickOneRadioMolecule.h"

#include "CapabilitiesNode.h"
#include "DataModelFeatureServices.h"
#include "FeatureChangeNotification.h"
#include "FeatureRef.h"
#include "InterpretedState.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OrdanDebugMsg.h"
#include "UIControlIdGenerator.h"
#include "UIPickOneMolecule.h"
#include "UIRadioButtonControl.h"
#include "UIServices.h"
#include "UiDialogs.h"
#include "UiListNotifications.h"

namespace {
namespace DM = DataModelIds;
// Registering and unregistering pass this same number, with the same feature and instance, so that
// the two calls name the same registration.
constexpr unsigned int kuiPickOneRadioPriority = 26018;
}  // namespace

UIPickOneRadioMolecule::UIPickOneRadioMolecule(const _UIMoleculeInitStruct& krInit)
    : UICompositeMolecule(krInit), m_featureId(DM::FEAT_ANY) {
  UIPickOneRadioMolecule::doConstruction();
}

UIPickOneRadioMolecule::~UIPickOneRadioMolecule() { delete m_pRadioControl; }

void UIPickOneRadioMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIPickOneRadioMolecule dump");
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Molecules");
  if (m_pPickOneMolecule != nullptr) m_pPickOneMolecule->dump();
  UIMolecule::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Controls");
  if (m_pRadioControl != nullptr) m_pRadioControl->dump();
}

bool UIPickOneRadioMolecule::hasImage() { return false; }

void UIPickOneRadioMolecule::doConstruction() {
  m_size.cy += 10;
  for (const auto& krap : m_vMolecules) {
    // If there are several pick-one molecules, the last one found is kept. It is borrowed from
    // m_vMolecules, so the destructor deletes only the radio control.
    auto* p = dynamic_cast<UIPickOneMolecule*>(krap.get());
    if (p == nullptr) continue;
    m_pPickOneMolecule = p;
    m_size.cy += p->getSize().cy + p->getMoleculeData()->record().iSpaceAbove + p->getMoleculeData()->record().iSpaceBelow;
  }
  // The stacked size counted the child already: the row and the child alone.
  if (m_pPickOneMolecule != nullptr)
    m_size.cy = 10 + m_pPickOneMolecule->getSize().cy + m_pPickOneMolecule->getMoleculeData()->record().iSpaceAbove +
                m_pPickOneMolecule->getMoleculeData()->record().iSpaceBelow;
}

void UIPickOneRadioMolecule::setLocation(POINT pt) {
  const POINT kDelta{pt.x - m_location.x, pt.y - m_location.y};
  m_location = pt;
  if (m_pRadioControl != nullptr) m_pRadioControl->move(kDelta, false);
  for (const auto& krap : m_vMolecules) {
    // Children move by the same offset as the molecule, which keeps their place relative to it.
    // Moving from (10, 20) to (15, 50) gives an offset of (5, 30), so a child at (20, 32) lands at
    // (25, 62).
    const POINT kOld = krap->getLocation();
    krap->setLocation(POINT{kOld.x + kDelta.x, kOld.y + kDelta.y});
  }
}

void UIPickOneRadioMolecule::setLocationAndWidth(POINT pt, int iWidth) {
  m_location = pt;
  m_width = iWidth;
  if (m_pPickOneMolecule == nullptr) return;
  // The child sits below the button's row of 10 units and is indented by iSpacing, which also
  // comes off its width so that the right edge stays put. With pt.x 20, iWidth 100 and iSpacing 10
  // it starts at 30 and is 90 wide, ending at 120 like the molecule.
  const UIMoleculeRecord& kr = m_pPickOneMolecule->getMoleculeData()->record();
  m_pPickOneMolecule->setLocationAndWidth(POINT{pt.x + kr.iSpacing, pt.y + 10 + kr.iSpaceAbove}, iWidth - kr.iSpacing);
}

void UIPickOneRadioMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  const int kiId = m_pControlIdGenerator->getBaseControlId(m_featureId.GetLeafFeatureEnum(), 7, -1, -1);
  for (const auto& krap : m_pMoleculeData->getControls()) {
    if (krap->getKind() != 3) {
      X_ASSERT((false), u"Unknown control type in UIPickOneRadioMolecule");
      continue;
    }
    m_pRadioControlData = static_cast<const UIRadioControlData*>(krap.get());
    m_featureId = makeSettingIdentifierFromReference(getContext(), krap->getFeature());
    m_pRadioControl = new UIRadioButtonControl(hwndParent, kiId, *UIMolecule::m_pServices, hFont,
                                               POINT{m_location.x + 3, m_location.y}, SIZE{m_width, 10}, false,
                                               DM::VAL_UNSPECIFIED, 0);
    const UIOptionDataList& krOptions = m_pRadioControlData->getOptionData();
    if (!krOptions.empty()) m_pRadioControl->setCaption(UIDecodeTextField(krOptions.front()->getText()));
  }
  UICompositeMolecule::initialize(hwndParent, hFont, hBoldFont, pToolTips);
}

bool UIPickOneRadioMolecule::childHoldsValue() {
  // The child may offer only some of the feature's values, so the current value is looked up among
  // the child's own options. No match means that the value belongs to another alternative or to
  // none.
  const int kiValue = m_pPickOneMolecule->getCurrentValueEnum();
  for (const UIOptionData* kp : m_pPickOneMolecule->getOptionDataList())
    if (kp->getValueEnum() == kiValue) return true;
  return false;
}

void UIPickOneRadioMolecule::updateRadioState() {
  if (m_pRadioControl == nullptr || m_featureId.GetLeafFeatureEnum() == DM::FEAT_ANY ||
      UIMolecule::m_pFeatureServices == nullptr)
    return;
  OdqUniquePtr<FeatureRef> apoFeature = UIMolecule::m_pFeatureServices->GetFeature(m_featureId);
  OdqUniquePtr<CapabilitiesNode> apoCaps = apoFeature ? apoFeature->GetCapabilities() : nullptr;
  if (!apoCaps) return;
  // The button follows the state of its own feature and not m_bForcedDisabled, because it has to
  // stay clickable while the child is held disabled: the click is what releases the child.
  m_pRadioControl->setEnable(!apoCaps->GetInterpretedState().IsDisabled());
  m_pRadioControl->setShow(!apoCaps->GetInterpretedState().IsHidden());
}

void UIPickOneRadioMolecule::activate() {
  UICompositeMolecule::activate();
  if (m_pPickOneMolecule != nullptr && UIMolecule::m_pFeatureServices != nullptr) {
    UIMolecule::m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY),
                                                     m_pPickOneMolecule->getFeatureId(), kuiPickOneRadioPriority);
    if (childHoldsValue()) {
      if (m_pRadioControl != nullptr) m_pRadioControl->setChecked(true);
      m_pPickOneMolecule->m_bForcedDisabled = false;
    } else {
      // The value lies outside the child, so its first entry is preselected; a later click on the
      // button then has a choice to pass on.
      m_pPickOneMolecule->setSelectedIndex(0);
      if (m_pRadioControl != nullptr) m_pRadioControl->setChecked(false);
      m_pPickOneMolecule->m_bForcedDisabled = true;
    }
    m_pPickOneMolecule->updateState();
  }
  updateRadioState();
}

void UIPickOneRadioMolecule::deactivate() {
  UICompositeMolecule::deactivate();
  if (m_pPickOneMolecule != nullptr && UIMolecule::m_pFeatureServices != nullptr)
    UIMolecule::m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY),
                                                       m_pPickOneMolecule->getFeatureId(), kuiPickOneRadioPriority);
}

int UIPickOneRadioMolecule::needsToExist() {
  return m_pPickOneMolecule != nullptr ? m_pPickOneMolecule->needsToExist() : 0;
}

void UIPickOneRadioMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpBundle == nullptr || m_pPickOneMolecule == nullptr) return;
  for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kp == nullptr) continue;
    const DM::SettingsEnum keInstance = kp->GetSettingsInstanceId().GetSettingsEnum();
    if (keInstance != DM::SETTINGS_CURRENT && keInstance != DM::SETTINGS_CAPABILITIES) continue;
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing a value change notification");
    const bool kfHolds = childHoldsValue();
    if (m_pRadioControl != nullptr) m_pRadioControl->setChecked(kfHolds);
    m_pPickOneMolecule->m_bForcedDisabled = !kfHolds;
    m_pPickOneMolecule->updateState();
    updateRadioState();
  }
}

bool UIPickOneRadioMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message == WM_COMMAND && m_pRadioControl != nullptr &&
      LOWORD(krMessage.wParam) == m_pRadioControl->getId() && HIWORD(krMessage.wParam) == BN_CLICKED) {
    m_pRadioControl->setChecked(true);
    if (m_pPickOneMolecule != nullptr) {
      // The hold is lifted and the state updated before the child is asked to act, so that its
      // controls are no longer held when it handles the message.
      m_pPickOneMolecule->m_bForcedDisabled = false;
      m_pPickOneMolecule->updateState();
      _UIWindowsMessage oCopy = krMessage;
      const int kiSelected = m_pPickOneMolecule->getSelectedControlId(krMessage.hwnd);
      // The copy looks as if the user had clicked the child's selected control: that control's id
      // in the low word, the child's own change code in the high word. For a radio child with
      // button 3002 checked that is 3002 and BN_CLICKED, and the child writes that button's value.
      oCopy.wParam = MAKEWPARAM(static_cast<WORD>(kiSelected), static_cast<WORD>(m_pPickOneMolecule->getSelectionChangeCode()));
      m_pPickOneMolecule->handleMessage(oCopy);
    }
    return true;
  }
  if (m_pPickOneMolecule != nullptr && m_pPickOneMolecule->handleMessage(krMessage)) return true;
  return UICompositeMolecule::handleMessage(krMessage);
}
