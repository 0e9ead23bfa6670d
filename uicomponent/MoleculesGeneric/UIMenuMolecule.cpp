/*
 * Runs a popup menu that is opened by a button or by a launch event and can show the value of an
 * option feature on its button. Construction reads the control definitions for the size and for up
 * to three features: the menu feature supplies the button's value, the launch feature identifies
 * the event that opens the menu, and the state feature helps decide whether the controls are
 * enabled. After initialize has built the menu, activate registers observers and brings the
 * controls up to date, and deactivate removes the same observers. Clicks and launch events meet in
 * processMenu, which shows the menu and passes on the selection. handleMessage also draws and
 * measures the menu's owner-drawn entries.
 */
#include "UIMenuMolecule.h"
#include "UIMoleculePicture.h"

#include <algorithm>

#include "CapabilitiesNode.h"
#include "DataModelFeatureServices.h"
#include "DialogConversion.h"
#include "EventId.h"
#include "EventWithFeatureNotification.h"
#include "FeatureChangeNotification.h"
#include "FeatureRef.h"
#include "Gdi.h"
#include "GdiFonts.h"
#include "ITextControl.h"
#include "InterpretedState.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "SettingsInstanceId.h"
#include "UIBitmapButtonControl.h"
#include "UIBitmapButtonControlData.h"
#include "UIButtonControl.h"
#include "UIButtonControlData.h"
#include "UIControlIdGenerator.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIDescriptors.h"
#include "UIImageControl.h"
#include "UIImageControlData.h"
#include "PlatformProcess.h"
#include "UIImageRequester.h"
#include "UIMenuControlData.h"
#include "UIPopupMenu.h"
#include "UIPopupMenuItem.h"
#include "UIServices.h"
#include "UIToolTips.h"
#include "TextResourceLoader.h"
#include "UiDialogs.h"
#include "UiMenus.h"
#include "UiWindows.h"
#include "ValueId.h"
#include "PlatformResources.h"

namespace menumolecule {

namespace DM = DataModelIds;

// Used when asking the id generator for a base id; the menu's own control definition is recognised
// by kind 11 instead.
constexpr int kMenuKind = 23;
constexpr int kLaunchMenuEvent = 21026;
constexpr unsigned int kFeaturePriority = 26018, kEventPriority = 26023;

// FEAT_ANY stands for a feature that is not configured. The code tests this before it registers,
// reads or checks one of the three features.
bool IsAny(const SettingIdentifier& kro) { return kro.GetLeafFeatureEnum() == DM::FEAT_ANY; }

// A zero reference means the definition names no feature, so it becomes FEAT_ANY without being
// resolved against the context.
SettingIdentifier FromReference(const ListOfFeaturesRef& kroContext, UIFeatureReference ref) {
  if (ref == 0) return SettingIdentifier(DM::FEAT_ANY);
  return makeSettingIdentifierFromReference(kroContext, ref);
}

void AddTool(UIToolTips* pToolTips, HWND hwnd, int iTip) {
  if (pToolTips == nullptr || hwnd == nullptr || iTip == 0) return;
  pToolTips->AddToolAndTipMessage(hwnd, TextResourceLoader::GetInstance(), static_cast<INT_PTR>(iTip));
}

HINSTANCE PanelkitModule() {
  return reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&PanelkitModule)));
}

// In a right-to-left language the entry is drawn with the owner laid out
// right to left; the owner's own extended style comes back afterwards.
void DrawEntry(UIPopupMenuItem& roItem, HWND hwndOwner, const DRAWITEMSTRUCT* kpItem) {
  // The style is read once and written back whole after drawing. With no owner window nothing is
  // mirrored, and an owner that is already laid out right to left keeps its style, so neither
  // write takes place.
  const LONG klExStyle = hwndOwner != nullptr ? GetWindowLongW(hwndOwner, GWL_EXSTYLE) : 0;
  const bool kfMirror = hwndOwner != nullptr && TextResourceLoader::IsRightToLeftLanguage() &&
                        (static_cast<DWORD>(klExStyle) & WS_EX_LAYOUTRTL) == 0;
  if (kfMirror) SetWindowLongW(hwndOwner, GWL_EXSTYLE, static_cast<LONG>(static_cast<DWORD>(klExStyle) | WS_EX_LAYOUTRTL));
  roItem.drawItem(hwndOwner, kpItem);
  if (kfMirror) SetWindowLongW(hwndOwner, GWL_EXSTYLE, klExStyle);
}

}  // namespace menumolecule

UIMenuMolecule::UIMenuMolecule(const _UIMoleculeInitStruct& krInit)
    : UIMolecule(krInit),
      m_pItemIdGenerator(krInit.pControlIdGenerator),
      m_menuFeatureId(DataModelIds::FEAT_ANY),
      m_launchFeatureId(DataModelIds::FEAT_ANY),
      m_stateFeatureId(DataModelIds::FEAT_ANY) {
  // Qualified because a virtual call in a constructor does not reach a further derived override
  // anyway.
  UIMenuMolecule::doConstruction();
}

// Owns the popup menu and the controls, any of which may still be null. The menu's control data
// belongs to the molecule definition and must not be deleted here.
UIMenuMolecule::~UIMenuMolecule() {
  delete m_pPopupMenu;
  delete m_pLabel;
  delete m_pImageControl;
  delete m_pButton;
  delete m_pBitmapButton;
}

// Works out the size and the feature ids before any window exists. Without a molecule definition
// it returns early and leaves the size and the feature ids as they were.
void UIMenuMolecule::doConstruction() {
  m_fHasLabel = false;
  if (m_pMoleculeData == nullptr) return;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    switch (krap->getKind()) {
      case 12:
        m_fHasLabel = true;
        break;
      case 14:
        m_fHasButton = true;
        m_buttonHeight = 13;
        break;
      case 15:
        if (const auto* kp = dynamic_cast<const UIBitmapButtonControlData*>(krap.get())) {
          m_fHasButton = true;
          // A bitmap button is 4 higher than its bitmap, so a bitmap of 16 gives a button of 20; a
          // text button is fixed at 13.
          m_buttonHeight = kp->kind().iBitmapHeight + 4;
        }
        break;
      case 18: {
        m_fHasImage = true;
        const auto* kp = dynamic_cast<const UIImageControlData*>(krap.get());
        // A picture definition without kind data counts as height 0 and so has no influence on the
        // size.
        m_iPictureHeight = kp != nullptr && kp->hasKind() ? kp->kind().iHeight : 0;
        break;
      }
      case 11:
        if (const auto* kp = dynamic_cast<const UIMenuControlData*>(krap.get())) {
          // Must be stored before getContext is called on the next line, because getContext takes
          // the context path from this pointer and asserts that it is set.
          m_pMenuControlData = kp;
          const ListOfFeaturesRef koContext = getContext();
          m_menuFeatureId = menumolecule::FromReference(koContext, kp->getMenuFeature());
          m_launchFeatureId = menumolecule::FromReference(koContext, kp->getLaunchFeature());
          m_stateFeatureId = menumolecule::FromReference(koContext, kp->getFeature());
        }
        break;
      default:
        break;
    }
  }
  // Label and button are stacked, so their heights add up, while a picture stands beside them and
  // matters only if it is taller. A button of 13 and a label of 9 make 22; with a picture of 32
  // the molecule is 32 high.
  const int kiHeight = (m_fHasButton ? m_buttonHeight : 0) + (m_fHasLabel ? 9 : 0);
  m_size = SIZE{0, std::max(kiHeight, m_iPictureHeight)};
}

// A menu definition can bring its own context path, which is followed from the root of the model.
// If the definition, the services or the path is missing, the molecule's general context is used.
ListOfFeaturesRef UIMenuMolecule::getContext() {
  const UIMenuControlData* kpMenu = m_pMenuControlData;
  X_ASSERT(m_pMenuControlData);
  if (kpMenu == nullptr || m_pFeatureServices == nullptr) return UIMolecule::getContext();
  if (kpMenu->getContextCount() <= 0) return UIMolecule::getContext();
  ListOfFeaturesRef oRoot = m_pFeatureServices->GetFeatures();
  SettingIdentifier o(oRoot.GetFeatureIdWithContextRef());
  for (int i = 0; i < kpMenu->getContextCount(); ++i) {
    const int kiFeature = kpMenu->getContextPath()[i];
    const auto keFeature = static_cast<DataModelIds::tagFeatureEnum>(kiFeature);
    // These collections are pushed with an explicit index of 0, so the path leads into their first
    // element; the other features are pushed without an index.
    if (kiFeature == DM::FEAT_SAVE_INFO || kiFeature == DM::FEAT_FORMS_COL ||
        kiFeature == DM::FEAT_BLACK_ENHANCEMENT_COL || kiFeature == DM::FEAT_EDGE_ENHANCEMENT_COL)
      o.PushFeature(keFeature, 0u);
    else
      o.PushFeature(keFeature);
  }
  return m_pFeatureServices->GetListOfFeatures(o);
}

// Keeps three cases apart: 2 when no menu feature is configured and there is nothing to check, 1
// when the feature is supported, and 0 when it is not.
int UIMenuMolecule::needsToExist() {
  if (menumolecule::IsAny(m_menuFeatureId)) return 2;
  return m_pFeatureServices->IsFeatureSupported(m_menuFeatureId, true) ? 1 : 0;
}

void UIMenuMolecule::setLocation(POINT ptLocation) {
  // Taken before the base class receives the new position, since the controls are moved by a
  // distance and the old m_location is needed for it. Going from (10, 20) to (15, 50) moves them
  // by (5, 30).
  const POINT kptOffset{ptLocation.x - m_location.x, ptLocation.y - m_location.y};
  UIMolecule::setLocation(ptLocation);
  if (auto* p = dynamic_cast<UIControl*>(m_pLabel)) p->move(kptOffset, false);
  if (m_pImageControl != nullptr) m_pImageControl->move(kptOffset, false);
  if (m_pButton != nullptr) m_pButton->move(kptOffset, false);
  if (m_pBitmapButton != nullptr) m_pBitmapButton->move(kptOffset, false);
}

// An unsupported feature, or one without capabilities, counts as not read-only. fOption selects
// the access path: the menu feature is read as an option feature, the state feature as a general
// one.
bool UIMenuMolecule::isReadOnlyFeature(const SettingIdentifier& kroFeature, bool fOption) {
  if (!m_pFeatureServices->IsFeatureSupported(kroFeature, true)) return false;
  OdqUniquePtr<CapabilitiesNode> apoCaps;
  if (fOption) {
    apoCaps = m_pFeatureServices->GetOptionFeature(kroFeature).GetCapabilities();
  } else if (OdqUniquePtr<FeatureRef> apo = m_pFeatureServices->GetFeature(kroFeature)) {
    apoCaps = apo->GetCapabilities();
  }
  // A feature that carries only a state is exempt, so its read-only mark does not disable the menu
  // for good.
  return apoCaps && apoCaps->IsReadOnly() && !apoCaps->IsStateOnlyFeature();
}

// Answers false when the feature is unsupported or cannot be fetched, so a missing feature never
// disables the controls.
bool UIMenuMolecule::isFeatureDisabled(const SettingIdentifier& kroFeature) {
  if (!m_pFeatureServices->IsFeatureSupported(kroFeature, true)) return false;
  OdqUniquePtr<FeatureRef> apo = m_pFeatureServices->GetFeature(kroFeature);
  if (!apo) return false;
  OdqUniquePtr<CapabilitiesNode> apoCaps = apo->GetCapabilities();
  return apoCaps && apoCaps->GetInterpretedState().IsDisabled();
}

// Creates the menu first, then settles m_bReadOnly, and last fills the menu and sets the button
// text. The read-only result is found here once; updateEnableState relies on it later and does not
// ask again.
void UIMenuMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  m_hWndParent = hwndParent;
  m_hFont = hFont;
  m_hBoldFont = hBoldFont;
  m_pToolTips = pToolTips;
  if (m_pControlIdGenerator != nullptr)
    m_pControlIdGenerator->getBaseControlId(static_cast<int32_t>(m_stateFeatureId.GetLeafFeatureEnum()),
                                            menumolecule::kMenuKind, -1, -1);
  if (m_pMoleculeData != nullptr) {
    for (const auto& krap : m_pMoleculeData->getControls()) {
      if (krap->getKind() == 11) {
        createPopupMenu(krap.get(), hwndParent, hFont, hBoldFont);
      } else {
        X_ASSERT((false), u"Unknown control type in UIMenuMolecule");
      }
    }
  }
  if (!menumolecule::IsAny(m_menuFeatureId)) m_bReadOnly = isReadOnlyFeature(m_menuFeatureId, true);
  // The state feature is consulted only if the menu feature did not already make the molecule
  // read-only; one read-only feature is enough.
  if (!m_bReadOnly && !menumolecule::IsAny(m_stateFeatureId)) m_bReadOnly = isReadOnlyFeature(m_stateFeatureId, false);
  // Without a menu feature there is no value to show, so filling the menu is left to processMenu.
  if (!menumolecule::IsAny(m_menuFeatureId) && m_pPopupMenu != nullptr) {
    m_pPopupMenu->initialize();
    setButtonValue();
  }
}

// Replaces an existing menu, so a second call does not leak the first.
void UIMenuMolecule::createPopupMenu(const UIControlData*, HWND hwndParent, HFONT hFont, HFONT hBoldFont) {
  if (m_pMenuControlData == nullptr) return;
  // The menu opens below the button and the label. With the molecule at y = 100, a button of 13
  // and a label of 9, it is placed at y = 122.
  POINT pt = m_location;
  if (m_fHasButton) pt.y += m_buttonHeight;
  if (m_fHasLabel) pt.y += 9;
  delete m_pPopupMenu;
  m_pPopupMenu = new UIPopupMenu(hwndParent, m_pMenuControlData->getSections(), hFont, hBoldFont, pt,
                                 m_pItemIdGenerator, m_pFeatureServices, m_pStringGenerator, getContext(), 0);
}

void UIMenuMolecule::createMenuButton(const UIControlData* kpButtonData, int iControlId, HWND hwndParent, HFONT hFont,
                                      UIToolTips* pToolTips) {
  const auto* kpButton = dynamic_cast<const UIButtonControlData*>(kpButtonData);
  if (kpButton == nullptr || m_pServices == nullptr) return;
  const POINT kpt{m_location.x, m_location.y + (m_fHasLabel ? 9 : 0)};
  // A defined width of -1 means the button takes the full width of the molecule.
  const int kiWidth = kpButton->kind().iWidth == -1 ? m_width : kpButton->kind().iWidth;
  delete m_pButton;
  m_pButton = new UIButtonControl(hwndParent, iControlId, *m_pServices, hFont, kpt, SIZE{kiWidth, 13}, false, false);
  m_pButton->setButtonDisplayName(UIDecodeTextField(kpButton->kind().name));
  menumolecule::AddTool(pToolTips, m_pButton->getHwnd(), 0);
}

// Definitions that are not pictures are filtered out before the old control is deleted, so such a
// call leaves an existing picture in place.
void UIMenuMolecule::createImageControl(const UIControlData* kpImageData, int iControlId, HWND hwndParent, HFONT hFont,
                                        UIToolTips* pToolTips) {
  m_pImageControlData = kpImageData;
  if (UIMoleculePicture::imageData(kpImageData) == nullptr || m_pServices == nullptr) return;
  delete m_pImageControl;
  m_pImageControl = UIMoleculePicture::create(kpImageData, iControlId, hwndParent, *m_pServices, hFont, m_location,
                                              false, false, pToolTips);
}

// Registers an observer for each configured feature and refreshes the controls in the same pass,
// because changes made while the molecule was inactive were not reported to it.
void UIMenuMolecule::activate() {
  using namespace menumolecule;
  if (!IsAny(m_menuFeatureId)) {
    // SETTINGS_ANY covers both the current value and the capabilities of the menu feature, so one
    // registration delivers both kinds of change; ProcessNotification tells them apart.
    m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY), m_menuFeatureId,
                                         kFeaturePriority);
    setButtonValue();
  }
  updateBitmapButtonImage();
  if (!IsAny(m_stateFeatureId))
    m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), m_stateFeatureId,
                                         kFeaturePriority);
  updateEnableState();
  if (!IsAny(m_launchFeatureId))
    m_pFeatureServices->RegisterObserver(*this, EventId(static_cast<DM::EventEnum>(kLaunchMenuEvent)), kEventPriority);
}

// Mirrors the registrations of activate. The settings instance, feature and priority have to stay
// identical there and here, or an observer would remain registered.
void UIMenuMolecule::deactivate() {
  using namespace menumolecule;
  if (!IsAny(m_menuFeatureId))
    m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_ANY), m_menuFeatureId,
                                           kFeaturePriority);
  if (!IsAny(m_stateFeatureId))
    m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), m_stateFeatureId,
                                           kFeaturePriority);
  if (!IsAny(m_launchFeatureId))
    m_pFeatureServices->UnregisterObserver(*this, EventId(static_cast<DM::EventEnum>(kLaunchMenuEvent)),
                                           kEventPriority);
}

void UIMenuMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  using namespace menumolecule;
  if (const auto* kpEvent = dynamic_cast<const EventWithFeatureNotification*>(&kroNotification)) {
    // The event is shared by all menus, so the full feature id with its context must match. The
    // event's parameter carries the window that owns the resulting action.
    if (kpEvent->GetEventId().GetEventEnum() == static_cast<DM::EventEnum>(kLaunchMenuEvent) &&
        kpEvent->GetFeatureIdWithContext() == m_launchFeatureId)
      processMenu(static_cast<HWND>(kpEvent->GetParam()));
    return;
  }
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpBundle == nullptr) return;
  // The loop only collects flags, and the refresh follows once afterwards. A bundle with three
  // value changes and one state change updates the button once and the enabled state once.
  bool fValue = false, fState = false;
  const int kiFeature = static_cast<int>(m_menuFeatureId.GetLeafFeatureEnum());
  for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kp == nullptr) continue;
    const DM::SettingsEnum keSettings = kp->GetSettingsInstanceId().GetSettingsEnum();
    if (keSettings == DM::SETTINGS_CURRENT) {
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing a value change notification on feature %d", kiFeature);
      fValue = true;
    } else if (keSettings == DM::SETTINGS_CAPABILITIES) {
      if (kp->GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_STATE_CHANGED) {
        X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing a feature state change notification on feature %d",
                    kiFeature);
        fState = true;
      } else if (kp->GetFeatureChangeId().GetFeatureChangeEnum() == DM::FEAT_CHANGE_VALUE_CHANGED) {
        // A changed list of values needs no refresh at this point, since processMenu initializes
        // the menu again before it is displayed.
        X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing a list change notification on feature %d", kiFeature);
      }
    }
  }
  if (fValue) {
    setButtonValue();
    updateBitmapButtonImage();
  }
  if (fState) updateEnableState();
}

// Common end of a button click and a launch event. The menu is initialized anew before each
// display, so it starts from the model's present state. A null result from displayMenu means there
// is no selection to process.
void UIMenuMolecule::processMenu(HWND hwndOwner) {
  X_ASSERT((m_pPopupMenu != 0));
  if (m_pPopupMenu == nullptr || m_pServices == nullptr) return;
  m_pPopupMenu->initialize();
  m_pPopupMenu->dump();
  if (const UIMenuItemBaseData* kp = m_pPopupMenu->displayMenu(*m_pServices)) processUserSelection(hwndOwner, kp);
}

void UIMenuMolecule::setButtonValue() {
  if (m_pMenuControlData == nullptr || menumolecule::IsAny(m_menuFeatureId)) return;
  // Stays unspecified if the feature is unsupported, and the text lookup below then runs with that
  // value.
  ValueId oValue(DataModelIds::VAL_UNSPECIFIED);
  if (m_pFeatureServices->IsFeatureSupported(m_menuFeatureId, true))
    m_pFeatureServices->GetOptionFeature(m_menuFeatureId).GetValue(oValue, DataModelIds::E_UNSUPPORTED_OK);
  const int kiValue = oValue.GetValueEnum();
  CXString cs;
  // The menu itself supplies the text for the value, so button and entry read the same. Tokens
  // marked with % are replaced before display if a string generator exists.
  if (m_pButton != nullptr && m_pPopupMenu != nullptr && m_pPopupMenu->getItemText(m_menuFeatureId, kiValue, cs)) {
    m_pButton->setButtonDisplayName(m_pStringGenerator != nullptr ? m_pStringGenerator->replaceTokens(u'%', cs) : cs);
    return;
  }
  // Reached when the menu has no entry for the value, but also when there is no text button, as
  // with a bitmap button. The old button text stays in either case.
  X_DEBUG_MSG(DebugMessageCategories::guidll,
              u"Warning: Menu initialization unable to find data for Feature = %d and Value = %d",
              static_cast<int>(m_menuFeatureId.GetLeafFeatureEnum()), kiValue);
}

void UIMenuMolecule::updateBitmapButtonImage() {
  if (m_pBitmapButton == nullptr) return;
  X_ASSERT((m_pBitmapButtonControlData));
  const auto* kp = dynamic_cast<const UIBitmapButtonControlData*>(m_pBitmapButtonControlData);
  if (kp == nullptr) return;
  LONGLONG llFirst = 0, llSecond = 0;
  // The bitmaps are replaced only if a pair was obtained; otherwise the button keeps the ones it
  // has.
  if (UIImageRequester().getButtonImagePair(m_pFeatureServices, getContext(), kp, llFirst, llSecond))
    m_pBitmapButton->setBitmaps(static_cast<ULONG_PTR>(llFirst), static_cast<ULONG_PTR>(llSecond));
}

void UIMenuMolecule::updateEnableState() {
  using namespace menumolecule;
  // With neither feature configured nothing governs the state, so the controls are left as they
  // are.
  if (IsAny(m_menuFeatureId) && IsAny(m_stateFeatureId)) return;
  // All conditions must hold: not read-only, menu feature not disabled, state feature not
  // disabled. The first one that fails settles the result and spares the later queries.
  bool fEnabled = !m_bReadOnly;
  if (fEnabled && !IsAny(m_menuFeatureId)) fEnabled = !isFeatureDisabled(m_menuFeatureId);
  if (fEnabled && !IsAny(m_stateFeatureId)) fEnabled = !isFeatureDisabled(m_stateFeatureId);
  if (auto* p = dynamic_cast<UIControl*>(m_pLabel)) p->setEnable(fEnabled);
  if (m_pImageControl != nullptr) {
    m_pImageControl->setEnable(fEnabled);
    // Forces a repaint with the background erased, so the picture appears in its new state.
    InvalidateRect(m_pImageControl->getHwnd(), nullptr, TRUE);
  }
  if (m_pButton != nullptr)
    m_pButton->setEnable(fEnabled);
  else if (m_pBitmapButton != nullptr)
    m_pBitmapButton->setEnable(fEnabled);
}

void UIMenuMolecule::collectReachableTargets(SetOfSettingIds& roFeatures) {
  std::set<int> siDialogs, siSheets;
  // The caller wants just the features here; the dialogs and sheets found on the way are dropped
  // with the local sets.
  collectReachableTargets(roFeatures, siDialogs, siSheets);
}

void UIMenuMolecule::collectReachableTargets(SetOfSettingIds& roFeatures, std::set<int>& rsiDialogs,
                                             std::set<int>& rsiSheets) {
  // An existing menu is asked directly. Before initialize has run there is none, so a temporary
  // one is built from the definition, asked the same question and destroyed at the end of the
  // statement.
  if (m_pPopupMenu != nullptr) {
    m_pPopupMenu->collectObservedSettings(roFeatures, rsiDialogs, rsiSheets);
    return;
  }
  if (m_pMenuControlData == nullptr) return;
  if (std::unique_ptr<UIPopupMenu> apoMenu = createTemporaryMenu())
    apoMenu->collectObservedSettings(roFeatures, rsiDialogs, rsiSheets);
}

// Has no parent window, fonts or position, so it serves for inspecting the entries and not for
// display. The caller owns it, and m_pPopupMenu is not touched.
std::unique_ptr<UIPopupMenu> UIMenuMolecule::createTemporaryMenu() {
  if (m_pMenuControlData == nullptr) return nullptr;
  return std::make_unique<UIPopupMenu>(nullptr, m_pMenuControlData->getSections(), nullptr, nullptr, POINT{0, 0},
                                       m_pItemIdGenerator, m_pFeatureServices, m_pStringGenerator, getContext(), 0);
}

// Sorts messages into menu drawing, menu measuring, button clicks and menu selection; the rest
// goes to handleControlMessage together with the bitmap button.
bool UIMenuMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  switch (krMessage.message) {
    case WM_DRAWITEM: {
      // Windows sends a zero wParam when a menu entry is to be drawn and the control's id
      // otherwise, so a nonzero value belongs to a control such as the bitmap button.
      if (krMessage.wParam != 0) return handleControlMessage(krMessage, m_pBitmapButton);
      const auto* kpItem = reinterpret_cast<const DRAWITEMSTRUCT*>(krMessage.lParam);
      const auto* kpRecord =
          kpItem != nullptr ? reinterpret_cast<const UIPopupMenuOwnerDrawData*>(kpItem->itemData) : nullptr;
      // The signature tells records of this menu code from the item data of other owner-drawn
      // menus. The entry to draw comes from the record, so it need not be looked up by id.
      if (kpRecord != nullptr && kpRecord->dwSignature == UIPopupMenuItem::kOwnerDrawSignature &&
          kpRecord->pItem != nullptr)
        menumolecule::DrawEntry(*kpRecord->pItem, krMessage.hwnd, kpItem);
      krMessage.result = TRUE;
      return true;
    }
    case WM_MEASUREITEM: {
      if (krMessage.wParam != 0 || m_pPopupMenu == nullptr) return false;
      auto* pMeasure = reinterpret_cast<MEASUREITEMSTRUCT*>(krMessage.lParam);
      const auto* kpRecord =
          pMeasure != nullptr ? reinterpret_cast<const UIPopupMenuOwnerDrawData*>(pMeasure->itemData) : nullptr;
      if (kpRecord == nullptr || kpRecord->dwSignature != UIPopupMenuItem::kOwnerDrawSignature ||
          kpRecord->pItem == nullptr)
        return false;
      // -1 means the minimum width has not been worked out yet. It is computed at the first
      // measured entry and kept from then on.
      if (m_minItemWidth == -1) {
        int cx = 0;
        if (m_pButton != nullptr)
          cx = m_pButton->getDimensionInPixels().cx;
        else if (m_pBitmapButton != nullptr)
          cx = m_pBitmapButton->getDimensionInPixels().cx;
        else if (m_pServices != nullptr && m_pServices->getDialogConversion() != nullptr)
          cx = m_pServices->getDialogConversion()->dialogUnitsToPixels(SIZE{m_width - 10, 0}).cx;
        // Makes the menu about as wide as its button, less the room for two check marks and a
        // fixed 19 pixels. A button of 150 pixels and check marks of 15 give 150 - 30 - 19 = 101.
        m_minItemWidth = cx - 2 * GetSystemMetrics(SM_CXMENUCHECK) - 19;
      }
      UIPopupMenuItem* pEntry = kpRecord->pItem;
      const bool kfSubMenu = dynamic_cast<UIPopupMenuSubMenuItem*>(pEntry) != nullptr;
      // The entry's own id: a popup entry's platform id is not its command.
      const int kiId = pEntry->getId();
      // Returning false passes an entry that is not in this menu on to other handlers. Submenu
      // entries are accepted without the id test.
      if (!m_pPopupMenu->hasItemId(kiId) && !kfSubMenu) return false;
      int iMeasured = 0;
      for (const auto& krap : m_pPopupMenu->getItems()) {
        if (UIPopupMenuItem* p = krap->findItem(kiId)) {
          iMeasured = p->measureWidth(krMessage.hwnd);
          break;
        }
      }
      const std::vector<int>& krvIds = m_pPopupMenu->getMenuIds();
      const bool kfTopLevel = std::find(krvIds.begin(), krvIds.end(), kiId) != krvIds.end();
      // The minimum applies to submenu entries and the top level; entries deeper down keep their
      // measured width. With a minimum of 101, a text of 80 becomes 101 at the top level and stays
      // 80 in a submenu.
      const int kiWidth = (kfSubMenu || kfTopLevel) ? std::max(m_minItemWidth, iMeasured) : iMeasured;
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Menu item %s (ID = %d) -- width is %d; itemWidth set to %d",
                  pEntry->getText().GetLpcwstr(), kiId, iMeasured, kiWidth);
      // The minimum can be negative for a narrow button, and without the clamp the conversion to
      // UINT would turn that into a huge width.
      pMeasure->itemWidth = static_cast<UINT>(std::max(kiWidth, 0));
      if (HDC hdc = GetDC(krMessage.hwnd)) {
        // Heights are measured with the bold font if there is one. The previous font is remembered
        // because it has to be selected again before the device context is released.
        HGDIOBJ hOld = m_hBoldFont != nullptr ? SelectObject(hdc, m_hBoldFont) : nullptr;
        SIZE size{};
        // A header's height is set outright from one letter plus 1 pixel. For other entries the
        // incoming height is a lower limit: with 18 given, a text of 16 leaves 18 and a text of 20
        // raises it to 20.
        if (kiId == UIPopupMenuItem::kHeaderId) {
          GetTextExtentPoint32W(hdc, u"O", 1, &size);
          pMeasure->itemHeight = static_cast<UINT>(size.cy + 1);
        } else {
          const CXString& krcs = pEntry->getText();
          GetTextExtentPoint32W(hdc, krcs.GetLpcwstr(), static_cast<int>(krcs.GetLength()), &size);
          if (size.cy > static_cast<LONG>(pMeasure->itemHeight)) pMeasure->itemHeight = static_cast<UINT>(size.cy);
        }
        if (hOld != nullptr) SelectObject(hdc, hOld);
        ReleaseDC(krMessage.hwnd, hdc);
      }
      m_lastItemHeight = static_cast<int>(pMeasure->itemHeight);
      krMessage.result = TRUE;
      return true;
    }
    case WM_COMMAND: {
      const int kiId = LOWORD(krMessage.wParam);
      // The low word of wParam is the control id and the high word the notification code. A click
      // on either of this molecule's buttons opens the menu; other codes and ids take the general
      // route.
      const bool kfOurs = (m_pButton != nullptr && kiId == m_pButton->getId()) ||
                          (m_pBitmapButton != nullptr && kiId == m_pBitmapButton->getId());
      if (!kfOurs) return handleControlMessage(krMessage, m_pBitmapButton);
      if (HIWORD(krMessage.wParam) == BN_CLICKED) {
        processMenu(krMessage.hwnd);
        return true;
      }
      return handleControlMessage(krMessage, m_pBitmapButton);
    }
    case 0x011F:  // WM_MENUSELECT
      return handleMenuSelect(krMessage);
    default:
      return handleControlMessage(krMessage, m_pBitmapButton);
  }
}

// Writes the base class data first and then those controls that exist, so it can be called before
// initialize.
void UIMenuMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIMenuMolecule dump");
  UIMolecule::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Controls");
  if (m_pPopupMenu != nullptr) m_pPopupMenu->dump();
  if (m_pButton != nullptr) m_pButton->dump();
  if (m_pBitmapButton != nullptr) m_pBitmapButton->dump();
}
