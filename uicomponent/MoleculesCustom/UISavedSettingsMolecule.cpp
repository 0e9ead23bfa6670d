/*
 * Keeps a button caption in step with the saved setting in use and passes a chosen setting on as a
 * load event. Notifications set two members, the modified flag and the list feature last used, and
 * each change runs through updateSavedSettingString, which has the caption built and published to
 * the model, then reads it back for the button and the label. Because the caption travels through
 * the model, setButtonValue can show it without building it again. Observers are registered in
 * activate and removed in deactivate, so between the two calls the caption follows the model. A
 * small menu class trims default entries, and a radio button class decides its existence and state
 * from capabilities.
 */
#include "UISavedSettingsMolecule.h"

#include <iterator>

#include "BooleanFeatureRef.h"
#include "CapabilitiesNode.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "EventId.h"
#include "EventNotification.h"
#include "EventWithFeatureNotification.h"
#include "FeatureChangeNotification.h"
#include "FeatureRef.h"
#include "IDataUpdater.h"
#include "ITextControl.h"
#include "InterpretedState.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "SetOfSettingIds.h"
#include "SettingsInstanceId.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "TransactionRef.h"
#include "UIButtonControl.h"
#include "UIControlIdGenerator.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIEventIds.h"
#include "UIMenuControlData.h"
#include "UIOptionCapabilityCache.h"
#include "UIRadioButtonControl.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace savedsettings {

namespace DM = DataModelIds;

constexpr int kAppDefaultsText = 2486;
constexpr DM::EventEnum kSavedSettingsLoaded = static_cast<DM::EventEnum>(21020);
constexpr unsigned int kEventPriority = 26023, kFeaturePriority = 26018;

// The leaf is pushed after the context's own path, so Under(context, FEAT_PRIV_UI_NEW_NAME) names
// that feature inside this molecule's context. Identifiers built straight from a feature enum, as
// for FEAT_USER_SETTINGS, carry no context.
SettingIdentifier Under(const ListOfFeaturesRef& kro, int i) {
  SettingIdentifier o(kro.GetFeatureIdWithContextRef());
  o.PushFeature(static_cast<DM::tagFeatureEnum>(i));
  return o;
}

// The null test comes first, so the helpers below can be handed a missing service and fall back to
// their defaults.
bool Supported(DataModelFeatureServices* p, const SettingIdentifier& kro) {
  return p != nullptr && p->IsFeatureSupported(kro, true);
}

// VAL_UNSPECIFIED stands for a missing service, an unsupported feature and a failed read alike;
// callers cannot tell these apart.
int Option(DataModelFeatureServices* p, const SettingIdentifier& kro) {
  ValueId o(DM::VAL_UNSPECIFIED);
  if (!Supported(p, kro) || !p->GetOptionFeature(kro).GetValue(o, DM::E_UNSUPPORTED_OK))
    return DM::VAL_UNSPECIFIED;
  return static_cast<int>(o.GetValueEnum());
}

// False also covers an unsupported or unreadable feature, not just a stored false.
bool Boolean(DataModelFeatureServices* p, const SettingIdentifier& kro) {
  bool f = false;
  return Supported(p, kro) && p->GetBooleanFeature(kro).GetValue(f, DM::E_UNSUPPORTED_OK) && f;
}

// Writing to an unsupported feature is silently skipped, which is why setUserSettings keeps its
// own copy of the flag.
void SetBoolean(DataModelFeatureServices* p, const SettingIdentifier& kro, bool f) {
  if (Supported(p, kro)) p->GetBooleanFeature(kro).SetValue(f);
}

// observe walks this one table both to register and to unregister, so an event added here is
// paired automatically; it still needs a branch in ProcessNotification to have an effect.
const DM::EventEnum kaEvents[] = {DM::EVENT_USER_CHANGED_DATA_MODEL, kSavedSettingsLoaded, DM::EVENT_DRIVER_UI_ADD,
                                  DM::EVENT_DRIVER_UI_MODIFY, DM::EVENT_DRIVER_UI_INITIALIZE};

}  // namespace savedsettings

// ---- the menu ----

void UISavedSettingsMenu::customizeOptions(UIOptionEntryList& rl, bool fAddCapabilityValues) {
  // Without added capability values the list is left untouched.
  if (!fAddCapabilityValues) return;
  for (int iValue : {DM::VAL_SAVED_SETTINGS_DRIVER_DEFAULTS, DM::VAL_SAVED_SETTINGS_ADMIN_SETTINGS,
                     DM::VAL_SAVED_SETTINGS_USER_SETTINGS, DM::VAL_SAVED_SETTINGS_APPLICATION_DEFAULTS}) {
    // The last entry of the value goes.
    for (auto it = rl.end(); it != rl.begin();) {
      // The walk starts at end(), which must not be dereferenced, so the step back comes before
      // the first look. With entries A, B, A and A as the value to remove, the second A is found
      // first and the first A stays.
      --it;
      if (*it == nullptr || (*it)->valueEnum != iValue) continue;
      // The menu's own entries are its data's; the initializer's are new'd.
      if ((*it)->reserved == nullptr) delete *it;
      // Erasing invalidates the iterator, so the loop is left at once; at most one entry per value
      // goes in each call. The reserved field is read and the entry deleted before this, while the
      // iterator still points at it.
      rl.erase(it);
      break;
    }
  }
}

// ---- the molecule ----

UISavedSettingsMolecule::UISavedSettingsMolecule(const _UIMoleculeInitStruct& krInit) : UIMenuMolecule(krInit) {}

UISavedSettingsMolecule::~UISavedSettingsMolecule() = default;

// Registration and removal share one body so that event, feature and priority are the same in both
// directions.
void UISavedSettingsMolecule::observe(bool fRegister) {
  using namespace savedsettings;
  if (m_pFeatureServices == nullptr) return;
  for (DM::EventEnum e : kaEvents) {
    if (fRegister)
      m_pFeatureServices->RegisterObserver(*this, EventId(e), kEventPriority);
    else
      m_pFeatureServices->UnregisterObserver(*this, EventId(e), kEventPriority);
  }
  // Both lists are watched without a context and in the current settings instance; their value
  // changes are picked out of the bundles in ProcessNotification.
  for (int i : {DM::FEAT_SAVED_SETTINGS, DM::FEAT_SHARED_SAVED_SETTINGS}) {
    if (fRegister)
      m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT),
                                           SettingIdentifier(static_cast<DM::tagFeatureEnum>(i)),
                                           kFeaturePriority);
    else
      m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT),
                                             SettingIdentifier(static_cast<DM::tagFeatureEnum>(i)),
                                             kFeaturePriority);
  }
}

// The caption is refreshed last because updateSavedSettingString does nothing until the popup menu
// exists.
void UISavedSettingsMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  m_hWndParent = hwndParent;
  m_hFont = hFont;
  m_hBoldFont = hBoldFont;
  m_pToolTips = pToolTips;
  // Without an id generator the base is 0, so the button below gets id 3.
  const int kiBase = m_pControlIdGenerator != nullptr
                         ? m_pControlIdGenerator->getBaseControlId(DM::FEAT_SAVED_SETTINGS, 35, -1, -1)
                         : 0;
  if (m_pMoleculeData != nullptr) {
    // Buttons are made in a pass of their own, ahead of the menus, so the order of the controls in
    // the definition does not matter to createPopupMenu, which places the menu below the button.
    for (const auto& krap : m_pMoleculeData->getControls()) {
      if (krap->getKind() == 14) createMenuButton(krap.get(), kiBase + 3, hwndParent, hFont, pToolTips);
    }
    for (const auto& krap : m_pMoleculeData->getControls()) {
      if (krap->getKind() == 11) createPopupMenu(krap.get(), hwndParent, hFont, hBoldFont);
    }
  }
  // FEAT_ANY is treated as no feature: the read-only state is then left as it was and the menu is
  // not initialized here.
  if (m_menuFeatureId.GetLeafFeatureEnum() != DataModelIds::FEAT_ANY) {
    m_bReadOnly = isReadOnlyFeature(m_menuFeatureId, true);
    if (m_pPopupMenu != nullptr) m_pPopupMenu->initialize();
  }
  // The state feature can add read-only but cannot lift it, since it is asked only when the menu
  // feature left the molecule writable.
  if (!m_bReadOnly && m_stateFeatureId.GetLeafFeatureEnum() != DataModelIds::FEAT_ANY)
    m_bReadOnly = isReadOnlyFeature(m_stateFeatureId, false);
  updateSavedSettingString(m_iCurrentListFeature);
}

// Shows the string last published by buildSavedSettingString; nothing is computed here, and an
// unsupported string leaves the button's text alone.
void UISavedSettingsMolecule::setButtonValue() {
  using namespace savedsettings;
  if (m_pButton == nullptr || m_pFeatureServices == nullptr) return;
  const SettingIdentifier koString = Under(getContext(), DM::FEAT_PRIV_UI_SAVED_SETTING_STRING);
  if (!Supported(m_pFeatureServices, koString)) return;
  CXString cs;
  m_pFeatureServices->GetStringFeature(koString).GetValue(cs, DM::E_UNSUPPORTED_OK);
  m_pButton->setButtonDisplayName(cs);
}

// No notification arrives while the molecule is unregistered, so the menu and the caption are
// brought up to date here rather than trusted to be current.
void UISavedSettingsMolecule::activate() {
  observe(true);
  UIMenuMolecule::activate();
  if (m_pPopupMenu != nullptr) m_pPopupMenu->initialize();
  updateSavedSettingString(m_iCurrentListFeature);
}

void UISavedSettingsMolecule::deactivate() {
  observe(false);
  UIMenuMolecule::deactivate();
}

// Adds the two context strings this class fills itself: the caption, and the new name set on
// EVENT_DRIVER_UI_INITIALIZE.
void UISavedSettingsMolecule::collectReachableTargets(SetOfSettingIds& ro) {
  UIMenuMolecule::collectReachableTargets(ro);
  const ListOfFeaturesRef koContext = getContext();
  ro.InsertSetting(savedsettings::Under(koContext, DM::FEAT_PRIV_UI_SAVED_SETTING_STRING));
  ro.InsertSetting(savedsettings::Under(koContext, DM::FEAT_PRIV_UI_NEW_NAME));
}

// The model's flag and the member are set together. Where the model lacks the feature the member
// alone carries the state, and buildSavedSettingString accepts either one.
void UISavedSettingsMolecule::setUserSettings(bool fChanged) {
  savedsettings::SetBoolean(m_pFeatureServices, SettingIdentifier(DM::FEAT_USER_SETTINGS), fChanged);
  m_fModified = fChanged;
}

// The base stores the value before the load event is sent. Features other than the two lists end
// there, with no load and no change to the modified flag.
void UISavedSettingsMolecule::setFeatureValue(SettingIdentifier oFeature, int iValue) {
  using namespace savedsettings;
  UIMenuMolecule::setFeatureValue(oFeature, iValue);
  const int kiLeaf = static_cast<int>(oFeature.GetLeafFeatureEnum());
  if (kiLeaf != DM::FEAT_SAVED_SETTINGS && kiLeaf != DM::FEAT_SHARED_SAVED_SETTINGS) return;
  if (m_pFeatureServices != nullptr) {
    auto eValue = static_cast<DM::tagValueEnum>(iValue);
    m_pFeatureServices->ProcessEvent(EventWithFeatureNotification(EventId(DM::EVENT_DRIVER_UI_LOAD), oFeature, &eValue));
  }
  // Cleared after the event, so that a user-change notification delivered during the load does not
  // leave the mark behind.
  setUserSettings(false);
}

// The menu opens below whatever is present: from y 100, a button 20 high and a label give 100 + 20
// + 9 = 129.
void UISavedSettingsMolecule::createPopupMenu(const UIControlData*, HWND hwndParent, HFONT hFont, HFONT hBoldFont) {
  if (m_pMenuControlData == nullptr) return;
  POINT pt = m_location;
  if (m_fHasButton) pt.y += m_buttonHeight;
  if (m_fHasLabel) pt.y += 9;
  // The molecule replaces its menu through a raw pointer, so a pointer to the old menu kept
  // elsewhere is invalid after this call.
  delete m_pPopupMenu;
  m_pPopupMenu = new UISavedSettingsMenu(hwndParent, m_pMenuControlData->getSections(), hFont, hBoldFont, pt,
                                         m_pItemIdGenerator, m_pFeatureServices, m_pStringGenerator, getContext(), 0);
}

// Same sections and context as the real menu, but with no parent window, no fonts and the origin
// as its place. The caller owns the result, which is null when there is no menu data.
std::unique_ptr<UIPopupMenu> UISavedSettingsMolecule::createTemporaryMenu() {
  if (m_pMenuControlData == nullptr) return nullptr;
  return std::make_unique<UISavedSettingsMenu>(nullptr, m_pMenuControlData->getSections(), nullptr, nullptr, POINT{0, 0},
                                               m_pItemIdGenerator, m_pFeatureServices, m_pStringGenerator, getContext(), 0);
}

// Builds the caption in three steps: the name of the list's value, the modified mark, then token
// replacement, and publishes it through the data updater.
void UISavedSettingsMolecule::buildSavedSettingString(int iFeature) {
  using namespace savedsettings;
  const ListOfFeaturesRef koContext = getContext();
  const SettingIdentifier koList = Under(koContext, iFeature);
  const int kiValue = Option(m_pFeatureServices, koList);
  CXString cs;
  // Values below VAL_FIRST_DYNAMIC_ENUM_VALUE are fixed ones, named by a text resource or by the
  // menu; those from it upwards carry their own display string.
  if (kiValue < DM::VAL_FIRST_DYNAMIC_ENUM_VALUE) {
    if (kiValue == DM::VAL_SAVED_SETTINGS_APPLICATION_DEFAULTS) {
      cs = TextResourceLoader::LoadStringW(kAppDefaultsText);
      if (m_pStringGenerator != nullptr) cs = m_pStringGenerator->replaceTokens(u'%', cs);
    } else if (m_pPopupMenu != nullptr) {
      m_pPopupMenu->getItemText(koList, kiValue, cs);
    }
  } else {
    cs = ValueId(static_cast<DM::tagValueEnum>(kiValue)).GetDisplayString();
  }
  const SettingIdentifier koUserSettings(DM::FEAT_USER_SETTINGS);
  // Either flag is enough for the mark, so a setting called Draft becomes "Draft *". The model's
  // flag is then raised as well, so building the caption also writes to the model; m_fModified
  // itself is left alone.
  if (m_fModified || Boolean(m_pFeatureServices, koUserSettings)) {
    cs += u" *";
    SetBoolean(m_pFeatureServices, koUserSettings, true);
  }
  if (m_pStringGenerator != nullptr) cs = m_pStringGenerator->replaceTokens(u'%', cs);
  if (m_pDataUpdater != nullptr)
    m_pDataUpdater->updateStringValue(Under(koContext, DM::FEAT_PRIV_UI_SAVED_SETTING_STRING), cs,
                                      false);
}

// The caption takes a round trip: it is written through the data updater and read back through the
// feature services, so the button and label show what the model holds. Without a menu nothing is
// built, and without the string feature both keep their text.
void UISavedSettingsMolecule::updateSavedSettingString(int iFeature) {
  using namespace savedsettings;
  if (m_pPopupMenu == nullptr) return;
  buildSavedSettingString(iFeature);
  const SettingIdentifier koString = Under(getContext(), DM::FEAT_PRIV_UI_SAVED_SETTING_STRING);
  if (!Supported(m_pFeatureServices, koString)) return;
  CXString cs;
  m_pFeatureServices->GetStringFeature(koString).GetValue(cs, DM::E_UNSUPPORTED_OK);
  if (m_pButton != nullptr) m_pButton->setButtonDisplayName(cs);
  if (m_pLabel != nullptr) m_pLabel->setText(cs);
}

// The three casts are tried one after another, not as alternatives, and the base class gets the
// notification in the end whichever matched.
void UISavedSettingsMolecule::ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) {
  using namespace savedsettings;
  if (m_pFeatureServices == nullptr) return;
  // Opened before any of the writes below, so that they share one transaction; it is closed before
  // the base class is called.
  OdqUniquePtr<TransactionRef> apoTransaction = m_pFeatureServices->GetOpenTransactionRef();
  const ListOfFeaturesRef koContext = getContext();
  if (const auto* kp = dynamic_cast<const EventNotification*>(&kroNotification)) {
    const DM::EventEnum keEvent = kp->GetEventId().GetEventEnum();
    if (keEvent == DM::EVENT_USER_CHANGED_DATA_MODEL) {
      setUserSettings(true);
      updateSavedSettingString(m_iCurrentListFeature);
    } else if (keEvent == kSavedSettingsLoaded) {
      setUserSettings(false);
      updateSavedSettingString(m_iCurrentListFeature);
    }
  }
  if (const auto* kp = dynamic_cast<const EventWithFeatureNotification*>(&kroNotification)) {
    const int kiFeature = static_cast<int>(kp->GetFeatureIdWithContext().GetLeafFeatureEnum());
    const DM::EventEnum keEvent = kp->GetEventId().GetEventEnum();
    if (kiFeature == DM::FEAT_SAVED_SETTINGS || kiFeature == DM::FEAT_SHARED_SAVED_SETTINGS) {
      if (keEvent == DM::EVENT_DRIVER_UI_ADD || keEvent == DM::EVENT_DRIVER_UI_MODIFY) {
        setUserSettings(false);
        // Any value but VAL_PRIV_UI_SELECT_SHARE_PRESET_ON, including an unsupported feature's
        // VAL_UNSPECIFIED, selects the user's own list.
        m_iCurrentListFeature =
            Option(m_pFeatureServices, SettingIdentifier(DM::FEAT_PRIV_UI_SELECT_SHARE_PRESET)) ==
                    DM::VAL_PRIV_UI_SELECT_SHARE_PRESET_ON
                ? DM::FEAT_SHARED_SAVED_SETTINGS
                : DM::FEAT_SAVED_SETTINGS;
        updateSavedSettingString(m_iCurrentListFeature);
      } else if (keEvent == DM::EVENT_DRIVER_UI_INITIALIZE) {
        // The new name starts from the menu's text for the current value, not from the published
        // caption, so it does not pick up the " *" that buildSavedSettingString appends.
        const SettingIdentifier koList = Under(koContext, m_iCurrentListFeature);
        const int kiValue = Option(m_pFeatureServices, koList);
        CXString cs;
        if (m_pPopupMenu != nullptr) m_pPopupMenu->getItemText(koList, kiValue, cs);
        const SettingIdentifier koName = Under(koContext, DM::FEAT_PRIV_UI_NEW_NAME);
        if (Supported(m_pFeatureServices, koName)) m_pFeatureServices->GetStringFeature(koName).SetValue(cs);
        SetBoolean(m_pFeatureServices, Under(koContext, DM::FEAT_PRIV_UI_SHARED_SAVED_SETTING),
                   m_iCurrentListFeature == DM::FEAT_SHARED_SAVED_SETTINGS);
      }
    }
  }
  if (const auto* kp = dynamic_cast<const NotificationBundle*>(&kroNotification)) {
    for (NotificationBundleIterator it = kp->GetIterator(); it.MoreNotifications();) {
      // GetNext advances the iterator, so it has to run on every pass, before the continue
      // statements can skip the rest.
      const auto* kpChange = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
      if (kpChange == nullptr || kpChange->GetSettingsInstanceId().GetSettingsEnum() != DM::SETTINGS_CURRENT ||
          kpChange->GetFeatureChangeId().GetFeatureChangeEnum() != DM::FEAT_CHANGE_VALUE_CHANGED)
        continue;
      const int kiLeaf = static_cast<int>(kpChange->GetSettingIdWithContext().GetLeafFeatureEnum());
      // A list whose value became unspecified must not become the current one. If a bundle reports
      // a value for one list and an unspecified value for the other, the first is kept; if both
      // have values, the later one wins.
      if (Option(m_pFeatureServices, SettingIdentifier(static_cast<DM::tagFeatureEnum>(kiLeaf))) ==
          DM::VAL_UNSPECIFIED)
        continue;
      m_iCurrentListFeature = kiLeaf;
      updateSavedSettingString(kiLeaf);
    }
  }
  if (apoTransaction) apoTransaction->Close(true);
  UIMenuMolecule::ProcessNotification(kroNotification, uiPriority);
}

// ---- the saved-job radio buttons ----

UISavedJobRadioButtonMolecule::UISavedJobRadioButtonMolecule(const _UIMoleculeInitStruct& krInit)
    : UIRadioButtonMolecule(krInit) {
  m_fValidateOnChange = 1;
}

UISavedJobRadioButtonMolecule::~UISavedJobRadioButtonMolecule() = default;

// With a feature helper, the button exists only if the private value is among the option's values;
// missing capabilities count as not offering it. Without a helper the base class decides alone.
int UISavedJobRadioButtonMolecule::needsToExist() {
  if (m_pOptionFeatureHelper != nullptr) {
    const OptionCapability* kp = m_pOptionFeatureHelper->getOptionCapability();
    bool fPrivate = false;
    for (int i = 0; kp != nullptr && i < kp->GetNumberOfValues() && !fPrivate; ++i)
      fPrivate = static_cast<int>(
                     kp->GetOptionWithState(static_cast<unsigned int>(i)).GetValueId().GetValueEnum()) ==
                 DM::VAL_SAVE_CONTEXT_PRIVATE;
    if (!fPrivate) return 0;
  }
  return UIRadioButtonMolecule::needsToExist();
}

// Returns whether the buttons were enabled, and false without touching them when there is no
// feature or no service.
bool UISavedJobRadioButtonMolecule::updateState() {
  if (m_featureId.GetLeafFeatureEnum() == DataModelIds::FEAT_ANY || m_pFeatureServices == nullptr) return false;
  OdqUniquePtr<FeatureRef> apoFeature = m_pFeatureServices->GetFeature(m_featureId);
  OdqUniquePtr<CapabilitiesNode> apoCaps = apoFeature ? apoFeature->GetCapabilities() : nullptr;
  // A feature without capabilities still gets a state object, so the tests below need no null
  // check.
  const InterpretedState koState = apoCaps ? apoCaps->GetInterpretedState() : InterpretedState(false, CXString(), CXString());
  // Read-only, a disabled state and a forced disable each suffice to grey the controls.
  const bool kfEnabled = !m_bReadOnly && !koState.IsDisabled() && !m_bForcedDisabled;
  enableControls(kfEnabled);
  for (UIRadioButtonControl* p : m_vRadioButtons)
    if (optionIsRestricted(p->getValue())) updateInfoButton(m_featureId, koState, p);
  return kfEnabled;
}
