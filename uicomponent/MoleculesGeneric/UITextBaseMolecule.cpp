/*
 * Carries the parts of a text molecule that don't depend on the control's type: layout, control
 * id, feature observation and visibility. A derived class binds m_featureId during construction
 * and sets m_pTextControl in createTextControl, which initialize calls. While active, a bound
 * molecule observes its feature, and notifications are turned into calls of the derived updateText
 * and updateState. With the wildcard feature nothing is observed or refreshed.
 */
#include "UITextBaseMolecule.h"

#include "CapabilitiesNode.h"
#include "DataModelFeatureServices.h"
#include "FeatureChangeNotification.h"
#include "FeatureRef.h"
#include "ITextControl.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "SettingsInstanceId.h"
#include "UIControl.h"
#include "UIControlIdGenerator.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIDescriptors.h"
#include "UIMessageHandler.h"
#include "UiDialogs.h"

namespace {
constexpr unsigned int kFeaturePriority = 26018;  // OBSERVER_PRIORITY_FEATURE_DEFAULT
}  // namespace

UITextBaseMolecule::UITextBaseMolecule(const _UIMoleculeInitStruct& krInit)
    : UIMolecule(krInit), m_featureId(DataModelIds::FEAT_ANY) {}

UITextBaseMolecule::~UITextBaseMolecule() = default;

bool UITextBaseMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message == WM_COMMAND) return handleControlMessage(krMessage, nullptr);
  return false;
}

void UITextBaseMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UITextBaseMolecule dump");
  UIMolecule::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Controls");
  if (m_pTextControl != nullptr) m_pTextControl->dump();
}

void UITextBaseMolecule::setLocation(POINT ptLocation) {
  // The control is moved by a difference, so this must be computed before m_location changes: from
  // {10, 20} to {10, 35} gives {0, 15}.
  const POINT ptOffset{ptLocation.x - m_location.x, ptLocation.y - m_location.y};
  m_location = ptLocation;
  if (m_pTextControl != nullptr) m_pTextControl->move(ptOffset);
}

CXString UITextBaseMolecule::definitionText(UITextField text, int32_t iRequest) {
  CXString cs = UIDecodeTextField(text);
  // Request 0, or having no string generator, returns the decoded text as it is; otherwise that
  // text is passed to the generator together with the context and feature.
  if (iRequest != 0 && m_pStringGenerator != nullptr)
    cs = m_pStringGenerator->generateString(getContext(), cs, iRequest, m_featureId.GetLeafFeatureEnum());
  return cs;
}

void UITextBaseMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  const auto& krControls = m_pMoleculeData->getControls();
  X_ASSERT_AS(
      (krControls.size() == 1), "(rControlData.size() == 1)",
      u"Encountered a text molecule with more than one control.  Talk to Brannt if you see this message.");
  // More than one control only raises the assert above and the first is used; with none, no text
  // control is created and m_pTextControl stays null.
  if (krControls.empty()) return;
  const UIControlData& krDefinition = *krControls.front();
  int iType = 0;
  UITextField text = 0;
  if (krDefinition.getKind() == 12) {
    iType = 16;
    text = static_cast<const UITextControlData&>(krDefinition).kind().text;
  } else if (krDefinition.getKind() == 13) {
    iType = 17;
    text = static_cast<const UIHyperlinkTextControlData&>(krDefinition).kind().text;
  } else {
    X_ASSERT((false), u"Unknown control type in UITextBaseMolecule");
  }
  if (iType != 0) {
    // A text field holds either a small number or a pointer to a literal. A value that fits in 16
    // bits, such as 1200, becomes the seed itself; a larger one, such as 0x401000, gives -1, so no
    // address gets into the control id.
    const int32_t iSeed = (text >> 16) == 0 ? static_cast<int32_t>(text) : -1;
    const int iId = m_pControlIdGenerator->getBaseControlId(m_featureId.GetLeafFeatureEnum(), iType, iSeed, -1);
    createTextControl(hwndParent, hFont, hBoldFont, krDefinition, iId, pToolTips);
  }
  if (m_featureId.GetLeafFeatureEnum() != DataModelIds::FEAT_ANY && m_pFeatureServices != nullptr) {
    OdqUniquePtr<FeatureRef> apoFeature = m_pFeatureServices->GetFeature(m_featureId);
    OdqUniquePtr<CapabilitiesNode> apoCaps = apoFeature ? apoFeature->GetCapabilities() : nullptr;
    // A missing feature or missing capabilities count as writable. A state-only feature is not
    // treated as read-only even if its capabilities say so.
    m_bReadOnly = apoCaps && apoCaps->IsReadOnly() && !apoCaps->IsStateOnlyFeature();
  }
}

void UITextBaseMolecule::activate() {
  if (m_featureId.GetLeafFeatureEnum() == DataModelIds::FEAT_ANY || m_pFeatureServices == nullptr) return;
  // Registering comes before the refresh, so a change arriving in between is still notified. The
  // refresh itself picks up changes made while the molecule was inactive.
  m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), m_featureId,
                                       kFeaturePriority);
  updateText();
  updateState();
}

void UITextBaseMolecule::deactivate() {
  if (m_featureId.GetLeafFeatureEnum() == DataModelIds::FEAT_ANY || m_pFeatureServices == nullptr) return;
  // The arguments must match those of the registration in activate for the same observer entry to
  // be removed.
  m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_ANY), m_featureId,
                                         kFeaturePriority);
}

int UITextBaseMolecule::needsToExist() {
  // An unbound text answers 2, not 1, and so does a supported one whose record has bExistence 2.
  // An unsupported feature gives 0 whatever bExistence says.
  if (m_featureId.GetLeafFeatureEnum() == DataModelIds::FEAT_ANY) return 2;
  if (m_pFeatureServices == nullptr || !m_pFeatureServices->IsFeatureSupported(m_featureId, true)) return 0;
  return m_pMoleculeData->record().bExistence == 2 ? 2 : 1;
}

void UITextBaseMolecule::setShow(bool fShow) {
  // The flag is stored even without a control, as when a derived class hides itself during
  // construction.
  m_bShown = fShow;
  if (m_pTextControl != nullptr) m_pTextControl->setShow(fShow);
}

void UITextBaseMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* pBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (pBundle == nullptr) return;
  for (NotificationBundleIterator it = pBundle->GetIterator(); it.MoreNotifications();) {
    // GetNext also advances the iterator, so it is called exactly once per pass, before any
    // continue.
    const auto* pChange = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (pChange == nullptr) continue;
    const DataModelIds::SettingsEnum eInstance = pChange->GetSettingsInstanceId().GetSettingsEnum();
    // A change of the current settings refreshes the text; a capabilities change refreshes the
    // state only if it is a state change. Other instances are ignored.
    if (eInstance == DataModelIds::SETTINGS_CURRENT) {
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing a value change notification");
      updateText();
    } else if (eInstance == DataModelIds::SETTINGS_CAPABILITIES &&
               pChange->GetFeatureChangeId().GetFeatureChangeEnum() == DataModelIds::FEAT_CHANGE_STATE_CHANGED) {
      updateState();
    }
  }
}
