/*
 * Puts a button on the panel whose face is a pair of pictures, one for enabled and one for
 * disabled. Construction finds the control definition of kind 15 and keeps a pointer to it; size,
 * action and parameter are then read from that record, with fixed fallbacks when there is none.
 * The window control comes later, when the base class's initialize calls createButtonControl. From
 * activate until deactivate the molecule observes the features that decide the pictures, and each
 * change it is told of in the current settings makes it ask for the pair again.
 */
#include "UIBitmapButtonMolecule.h"

#include "DataModelFeatureServices.h"
#include "FeatureChangeNotification.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OrdanDebugMsg.h"
#include "SettingsInstanceId.h"
#include "TextResourceLoader.h"
#include "UIBitmapButtonControl.h"
#include "UIBitmapButtonControlData.h"
#include "UIDescriptors.h"
#include "UIImageRequester.h"
#include "UiWindows.h"

namespace {
// Registering and unregistering pass this same value, so both calls describe the same
// subscription.
constexpr unsigned int kuiBitmapButtonPriority = 26018;
// Compared with the record's parameter in needsToExist.
constexpr int kiSaveTheseSettingsDialog = 325;
}  // namespace

UIBitmapButtonMolecule::UIBitmapButtonMolecule(const _UIMoleculeInitStruct& krInit) : UIButtonBaseMolecule(krInit) {
  // Virtual dispatch inside a constructor stops at this class, so an override of doConstruction in
  // a derived class does not run here. The qualified name makes that plain.
  UIBitmapButtonMolecule::doConstruction();
}

// The control belongs to this class. The base class's m_pButtonControl points at the same object,
// so it is cleared as well, before the base destructor runs.
UIBitmapButtonMolecule::~UIBitmapButtonMolecule() {
  delete m_pBitmapButton;
  m_pBitmapButton = nullptr;
  m_pButtonControl = nullptr;
}

void UIBitmapButtonMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIBitmapButtonMolecule dump");
  if (m_pBitmapButtonControlData != nullptr) {
    const UIBitmapButtonRecord& kr = m_pBitmapButtonControlData->kind();
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Action =       %d", static_cast<int>(kr.iAction));
    // For these two actions the base click handler takes the parameter as the number of the dialog
    // to open.
    if (kr.iAction == 27 || kr.iAction == 29)
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Param =        %d", static_cast<int>(kr.parameter));
  }
  UIButtonBaseMolecule::dump();
}

void UIBitmapButtonMolecule::doConstruction() {
  int iLabelHeight = 8;
  // The cast relies on kind 15 being bitmap button data. The result is null when the molecule has
  // no such control.
  m_pBitmapButtonControlData = static_cast<const UIBitmapButtonControlData*>(readButtonDefinition(15, iLabelHeight));
  m_size = SIZE{0, 0};
  if (m_pBitmapButtonControlData != nullptr) {
    const UIBitmapButtonRecord& kr = m_pBitmapButtonControlData->kind();
    m_labelWidth = kr.iLabelWidth;
    // Four extra units go on each side length, as in getButtonHeight and createButtonControl; the
    // three must agree. A bitmap of 20 by 16 gives 24 by 20.
    m_size = SIZE{kr.iBitmapWidth + 4, kr.iBitmapHeight + 4};
    // Without a feature to tell buttons apart, the action and its parameter feed the control id
    // instead.
    if (m_featureId.GetLeafFeatureEnum() == DataModelIds::FEAT_ANY) setControlIdSeeds(kr.iAction, kr.parameter, false);
  }
  // The label adds its height and a gap of one: a height of 20 with a label of 8 becomes 29.
  if (m_hasLabel != 0) m_size.cy += iLabelHeight + 1;
}

// The fallback of 13 is the base class's own button height.
int UIBitmapButtonMolecule::getButtonHeight() {
  return m_pBitmapButtonControlData != nullptr ? m_pBitmapButtonControlData->kind().iBitmapHeight + 4 : 13;
}

// The base class's initialize treats -2 as "measure the text" and -1 as "use the molecule's
// width"; other values are taken as the width itself.
int UIBitmapButtonMolecule::getLabelWidth() { return m_labelWidth; }

void UIBitmapButtonMolecule::createButtonControl(HWND hwndParent, HFONT hFont, const UIControlData& krDefinition,
                                                 int iId) {
  const UIBitmapButtonRecord& kr = static_cast<const UIBitmapButtonControlData&>(krDefinition).kind();
  POINT pt = m_location;
  // A label with placement 0 sits at the molecule's own location, so the button starts below it: 8
  // for the label and 1 for the gap.
  if (m_hasLabel != 0 && m_labelPlacement == 0) pt.y += 9;
  m_pBitmapButton = new UIBitmapButtonControl(hwndParent, iId, *m_pServices, hFont, kr.enabledBitmap, kr.disabledBitmap,
                                              pt, SIZE{kr.iBitmapWidth + 4, kr.iBitmapHeight + 4}, true);
  // The tip is the button's name: its window text, which its tooltip shows.
  if (kr.toolTipText != 0 && m_pBitmapButton->getHwnd() != nullptr) {
    const CXString kcsTip = UIDecodeTextField(kr.toolTipText);
    // An empty tip leaves the window text as the control made it.
    if (!kcsTip.IsEmpty()) SetWindowTextW(m_pBitmapButton->getHwnd(), kcsTip.GetLpcwstr());
  }
  // The base class moves, shows, enables and matches clicks through this pointer, so it must be
  // set before returning.
  m_pButtonControl = m_pBitmapButton;
}

// Returns 0 when the button is not wanted. This test comes before the base class's, so it wins
// even over a record that forces existence. A feature that is unsupported or cannot be read counts
// as true and keeps the button.
int UIBitmapButtonMolecule::needsToExist() {
  if (m_pBitmapButtonControlData != nullptr &&
      m_pBitmapButtonControlData->kind().parameter == kiSaveTheseSettingsDialog &&
      !readBooleanFeature(m_pFeatureServices, DataModelIds::FEAT_DEVICE_CONFIGURE_SAVED_SETTINGS, true))
    return 0;
  return UIButtonBaseMolecule::needsToExist();
}

// Subscribes to or leaves each feature listed in the record. Both directions walk the same list
// with the same arguments. With no control there are no pictures to refresh, so nothing is
// registered.
void UIBitmapButtonMolecule::registerImageFeatures(bool fRegister) {
  if (m_pBitmapButton == nullptr || m_pBitmapButtonControlData == nullptr || m_pFeatureServices == nullptr) return;
  const UIBitmapButtonRecord& kr = m_pBitmapButtonControlData->kind();
  for (int i = 0; i < kr.iImageFeatureCount; ++i) {
    const SettingIdentifier koFeature =
        makeSettingIdentifierFromReference(getContext(), static_cast<UIFeatureReference>(kr.pImageFeatures[i].iValue));
    if (fRegister)
      m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), koFeature,
                                           kuiBitmapButtonPriority);
    else
      m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), koFeature,
                                             kuiBitmapButtonPriority);
  }
}

void UIBitmapButtonMolecule::activate() {
  UIButtonBaseMolecule::activate();
  registerImageFeatures(true);
  // Notifications tell only of later changes, so the pictures for the present settings are chosen
  // once here.
  updateBitmapButtonImage();
}

void UIBitmapButtonMolecule::deactivate() {
  UIButtonBaseMolecule::deactivate();
  registerImageFeatures(false);
}

// Leaves the bitmaps as they are when the requester reports no pair.
void UIBitmapButtonMolecule::updateBitmapButtonImage() {
  if (m_pBitmapButton == nullptr || m_pBitmapButtonControlData == nullptr) return;
  LONGLONG llEnabled = 0, llDisabled = 0;
  if (UIImageRequester().getButtonImagePair(m_pFeatureServices, getContext(), m_pBitmapButtonControlData, llEnabled,
                                            llDisabled))
    m_pBitmapButton->setBitmaps(static_cast<ULONG_PTR>(llEnabled), static_cast<ULONG_PTR>(llDisabled));
}

// The base class deals with capability changes, which drive enabling and visibility; the loop here
// deals with the current settings, which drive the pictures.
void UIBitmapButtonMolecule::ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) {
  UIButtonBaseMolecule::ProcessNotification(kroNotification, uiPriority);
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpBundle == nullptr) return;
  for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kp != nullptr && kp->GetSettingsInstanceId().GetSettingsEnum() == DataModelIds::SETTINGS_CURRENT)
      updateBitmapButtonImage();
  }
}

int UIBitmapButtonMolecule::getParam() {
  return m_pBitmapButtonControlData != nullptr ? static_cast<int>(m_pBitmapButtonControlData->kind().parameter) : 0;
}

// Reads the same parameter field as getParam, but as a text reference, for actions whose parameter
// is a string such as a browser address.
CXString UIBitmapButtonMolecule::getParamString() {
  return m_pBitmapButtonControlData != nullptr ? UIDecodeTextField(m_pBitmapButtonControlData->kind().parameter)
                                               : CXString();
}

// Without a definition the action is 0, which the base click handler treats as unknown.
ButtonAction UIBitmapButtonMolecule::getAction() {
  return static_cast<ButtonAction>(m_pBitmapButtonControlData != nullptr ? m_pBitmapButtonControlData->kind().iAction : 0);
}

SettingIdentifier UIBitmapButtonMolecule::getParamFeatureId() {
  if (m_pBitmapButtonControlData == nullptr) return SettingIdentifier(DataModelIds::FEAT_ANY);
  return m_pBitmapButtonControlData->getSettingIdentifier(getContext());
}

// Actions that raise an event carry the event number in the parameter.
DataModelIds::EventEnum UIBitmapButtonMolecule::getEventId() { return static_cast<DataModelIds::EventEnum>(getParam()); }
