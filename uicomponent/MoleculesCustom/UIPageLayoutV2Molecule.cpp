/*
 * Builds a column of radio buttons, pictures and option buttons from the molecule's control data
 * and keeps it in step with the settings model in both directions. Clicks arrive in handleMessage,
 * which sets the check marks by hand and writes the choice through the data updater. Model changes
 * come back through ProcessNotification, which recomputes marks, enabling and one picture from
 * current values, so no separate selection is stored. Observers live from activate to deactivate,
 * and initialize has to create the controls before activate can refresh them. The finisher's
 * support decides throughout which of the two booklet variants is in force.
 */
#include "UIPageLayoutV2Molecule.h"

#include "BooleanFeatureRef.h"
#include "CapabilitiesNode.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "FeatureRef.h"
#include "IDataUpdater.h"
#include "InterpretedState.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PlatformResources.h"
#include "PlatformProcess.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "TextResourceLoader.h"
#include "UIButtonControl.h"
#include "UIButtonControlData.h"
#include "UIControlIdGenerator.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIEventProcessor.h"
#include "UIImageControl.h"
#include "UIImageRequester.h"
#include "UIPickOneControlData.h"
#include "UIRadioButtonControl.h"
#include "UIServices.h"
#include "UiDialogs.h"
#include "UiWindows.h"
#include "ValueId.h"

namespace {

namespace PlDM = DataModelIds;

constexpr int kiPageLayoutKind = 34;

// The function's own address identifies the module that contains this code, so the GIF resources
// are looked up there and not in the executable of the process.
HINSTANCE PlPanelkitModule() {
  return reinterpret_cast<HINSTANCE>(plat::GetModuleOfAddress(reinterpret_cast<const void*>(&PlPanelkitModule)));
}

}  // namespace

UIPageLayoutV2Molecule::UIPageLayoutV2Molecule(const _UIMoleculeInitStruct& krInit) : UIMolecule(krInit) {
  doConstruction();
}

// The molecule owns all its controls. Those that initialize did not create are still null, which
// delete accepts.
UIPageLayoutV2Molecule::~UIPageLayoutV2Molecule() {
  for (UIRadioButtonControl* p : m_apLayout) delete p;
  delete m_pBooklet;
  delete m_pBookletCreation;
  delete m_pBookletOptions;
  delete m_pBookletCreationOptions;
  for (UIImageControl* p : m_apPictures) delete p;
}

// Gives the feature's identifier within the context this molecule was created for. Features read
// with a bare SettingIdentifier instead, as in jobBoolean and finisherBooklet, are addressed
// without that context.
SettingIdentifier UIPageLayoutV2Molecule::inContext(int iFeature) const {
  SettingIdentifier o = m_context.GetFeatureIdWithContextRef();
  o.PushFeature(FeatureId(static_cast<PlDM::tagFeatureEnum>(iFeature)));
  return o;
}

bool UIPageLayoutV2Molecule::supported(const SettingIdentifier& kro) {
  return m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(kro, true);
}

// Yields false without feature services, and also for an unsupported feature when
// fOnlyWhenSupported is set. With that flag off the value is read without asking for support
// first.
bool UIPageLayoutV2Molecule::jobBoolean(PlDM::tagFeatureEnum eFeature, bool fOnlyWhenSupported) {
  if (m_pFeatureServices == nullptr ||
      (fOnlyWhenSupported && !supported(SettingIdentifier(eFeature))))
    return false;
  bool f = false;
  m_pFeatureServices->GetBooleanFeature(SettingIdentifier(eFeature))
      .GetValue(f, PlDM::E_UNSUPPORTED_OK);
  return f;
}

// Missing services, a missing feature or missing capabilities all count as not disabled, so a
// control is greyed only on an explicit disabled state.
bool UIPageLayoutV2Molecule::isDisabled(int iFeature) {
  if (m_pFeatureServices == nullptr) return false;
  const OdqUniquePtr<FeatureRef> kapo = m_pFeatureServices->GetFeature(inContext(iFeature));
  const OdqUniquePtr<CapabilitiesNode> kapoCaps = kapo ? kapo->GetCapabilities() : nullptr;
  return kapoCaps && kapoCaps->GetInterpretedState().IsDisabled();
}

// Chooses between the members of each booklet pair: true means m_pBookletCreation with its button
// and picture 7, false means m_pBooklet with its button and picture 6. It is also false without
// feature services, so code behind it may use m_pFeatureServices without another null test.
bool UIPageLayoutV2Molecule::finisherBooklet() {
  return supported(SettingIdentifier(PlDM::FEAT_UI_FINSHING_BOOKLET));
}

// Space is claimed under the same condition that needsToExist tests; otherwise m_size keeps the
// value it already had.
void UIPageLayoutV2Molecule::doConstruction() {
  if (supported(inContext(PlDM::FEAT_PAGE_LAYOUT))) m_size = SIZE{0, 160};
}

int UIPageLayoutV2Molecule::needsToExist() {
  return supported(inContext(PlDM::FEAT_PAGE_LAYOUT)) ? 1 : 0;
}

// The role of a control follows from its position among those of its kind, so the order of the
// control data matters. Radios 0 to 5 are the layouts, 6 the booklet and 7 the booklet creation.
// Identifiers are laid out as base + 0 to 7 for radios, + 8 to 15 for pictures and + 16 and 17 for
// buttons; handleMessage relies on the radios being contiguous and the buttons lying outside their
// range.
void UIPageLayoutV2Molecule::initialize(HWND hwndParent, HFONT hFont, HFONT, UIToolTips* pToolTips) {
  m_hwndParent = hwndParent;
  m_pToolTips = pToolTips;
  const int kiBase =
      m_pControlIdGenerator != nullptr
          ? m_pControlIdGenerator->getBaseControlId(PlDM::FEAT_PAGE_LAYOUT, kiPageLayoutKind, 0, 0)
          : 1000;
  POINT pt = m_location;
  int n = 0, iButtons = 0;
  UIRadioButtonControl* apRadios[8] = {};
  for (const auto& krap : m_pMoleculeData->getControls()) {
    if (krap->getKind() == 3) {
      if (n >= 8) continue;
      // The first radio stands 5 units below the top and the next six 22 units apart, so radio 6
      // is at 5 + 6 * 22 = 137. Radio 7 leaves pt.y alone and shares that place, because activate
      // hides one of the two.
      if (n == 0) pt.y = m_location.y + 5;
      else if (n <= 6) pt.y += 22;
      // Relies on the six layout values being consecutive in the data model: n = 3 gives
      // VAL_PAGE_LAYOUT_1_UP + 3, the fourth layout. updateCheckStates, selectBookletCreation and
      // handleMessage use the same arithmetic.
      const int kiValue = n < kiLayouts ? PlDM::VAL_PAGE_LAYOUT_1_UP + n : 1;
      auto* p = new UIRadioButtonControl(m_hwndParent, kiBase + n, *m_pServices, hFont, POINT{pt.x + 3, pt.y},
                                         SIZE{m_width, 10}, true, kiValue, n == 0 ? 0x30000 : 0);
      const auto* kpData = dynamic_cast<const UIOptionListControlData*>(krap.get());
      if (kpData != nullptr && !kpData->getOptionData().empty() && m_pStringGenerator != nullptr)
        p->setCaption(m_pStringGenerator->generateString(m_context, *kpData->getOptionData().front()));
      apRadios[n] = p;
      if (n < kiLayouts) m_apLayout[n] = p;
      else if (n == 6) m_pBooklet = p;
      else m_pBookletCreation = p;
      ++n;
    } else if (krap->getKind() == 14) {
      if (iButtons >= 2) continue;
      const auto* kpData = dynamic_cast<const UIButtonControlData*>(krap.get());
      // The button is placed 13 units below the last radio created so far, so it has to follow the
      // booklet radios in the control data to stand under them.
      auto* p = new UIButtonControl(m_hwndParent, kiBase + 16 + iButtons, *m_pServices, hFont, POINT{pt.x + 3, pt.y + 13},
                                    SIZE{iButtons == 0 ? 88 : 59, 13}, true, false);
      if (kpData != nullptr && p->getHwnd() != nullptr)
        SetWindowTextW(p->getHwnd(), UIDecodeTextField(kpData->kind().name).GetLpcwstr());
      (iButtons == 0 ? m_pBookletOptions : m_pBookletCreationOptions) = p;
      ++iButtons;
    } else {
      reportUnknownControl(u"UIPageLayoutV2Molecule");
    }
  }
  const bool kfRightToLeft = TextResourceLoader::IsRightToLeftLanguage();
  UIImageRequester oRequester;
  // Pictures are made after the radios because each takes its position from the radio with the
  // same index, 19 units to its left. A radio that was not created leaves its picture null.
  for (int i = 0; i < 8; ++i) {
    if (apRadios[i] == nullptr) continue;
    const POINT kptRadio = apRadios[i]->getLocationInDialogUnits();
    m_apPictures[i] = new UIImageControl(m_hwndParent, kiBase + 8 + i, *m_pServices, hFont, POINT{kptRadio.x - 19, kptRadio.y},
                                         SIZE{16, 15}, true, false, kfRightToLeft);
    const int kiFeature = i == 7 ? PlDM::FEAT_UI_FINSHING_BOOKLET : PlDM::FEAT_PAGE_LAYOUT;
    const int kiValue = i < kiLayouts ? PlDM::VAL_PAGE_LAYOUT_1_UP + i : PlDM::VAL_UNSPECIFIED;
    const LONGLONG kllImage = oRequester.getOptionImage(m_pFeatureServices, m_pProductData, kiFeature, kiValue, true);
    // An image number of 0 means there is nothing to load, and the picture control stays without
    // an image.
    if (kllImage != 0)
      m_apPictures[i]->setImage(PlPanelkitModule(), IMAGE_TYPE_GIF, MAKEINTRESOURCEW(static_cast<WORD>(kllImage)));
  }
}

// Kept apart from the other registrations so that selectBooklet can suspend just this one. Both
// branches must name the same instance, identifier and priority for the removal to match the
// registration.
void UIPageLayoutV2Molecule::observeLayout(bool fRegister) {
  const SettingsInstanceId koAny(PlDM::SETTINGS_ANY);
  if (fRegister)
    m_pFeatureServices->RegisterObserver(*this, koAny, inContext(PlDM::FEAT_PAGE_LAYOUT),
                                         PlDM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  else
    m_pFeatureServices->UnregisterObserver(*this, koAny, inContext(PlDM::FEAT_PAGE_LAYOUT),
                                           PlDM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

// Layout, booklet and booklet creation are observed on any settings instance, since
// ProcessNotification handles both current values and capabilities. The finishing booklet is
// observed on the current settings only, as just its value matters there.
void UIPageLayoutV2Molecule::activate() {
  if (m_pFeatureServices == nullptr) return;
  const SettingsInstanceId koAny(PlDM::SETTINGS_ANY), koCurrent(PlDM::SETTINGS_CURRENT);
  m_pFeatureServices->RegisterObserver(*this, koAny, inContext(PlDM::FEAT_BOOKLET),
                                       PlDM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  observeLayout(true);
  m_pFeatureServices->RegisterObserver(*this, koAny, inContext(PlDM::FEAT_UI_FINSHING_BOOKLET_CREATION),
                                       PlDM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  m_pFeatureServices->RegisterObserver(*this, koCurrent, inContext(PlDM::FEAT_UI_FINSHING_BOOKLET),
                                       PlDM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  // Changes made before the registrations above were not reported, so everything is computed once
  // from the model.
  updateCheckStates();
  updateEnableStates();
  updateBookletCreationImage();
  const bool kfFinisher = finisherBooklet();
  // Of each booklet pair the variant not in force is hidden: with a finisher booklet that is radio
  // 6, the first button and picture 6, otherwise radio 7, the second button and picture 7.
  showControl(kfFinisher ? m_pBooklet : m_pBookletCreation, false);
  showControl(kfFinisher ? static_cast<UIControl*>(m_pBookletOptions) : m_pBookletCreationOptions, false);
  showControl(m_apPictures[kfFinisher ? 6 : 7], false);
}

// Takes back the four registrations of activate with identical arguments; a registration added
// there needs its counterpart here.
void UIPageLayoutV2Molecule::deactivate() {
  if (m_pFeatureServices == nullptr) return;
  const SettingsInstanceId koAny(PlDM::SETTINGS_ANY), koCurrent(PlDM::SETTINGS_CURRENT);
  m_pFeatureServices->UnregisterObserver(*this, koAny, inContext(PlDM::FEAT_BOOKLET),
                                         PlDM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  observeLayout(false);
  m_pFeatureServices->UnregisterObserver(*this, koAny,
                                         inContext(PlDM::FEAT_UI_FINSHING_BOOKLET_CREATION),
                                         PlDM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  m_pFeatureServices->UnregisterObserver(*this, koCurrent, inContext(PlDM::FEAT_UI_FINSHING_BOOKLET),
                                         PlDM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

void UIPageLayoutV2Molecule::showControl(UIControl* p, bool fShow) {
  if (p != nullptr) p->setShow(fShow);
}

void UIPageLayoutV2Molecule::setShow(bool fShow) {
  m_bShown = fShow;
  for (UIRadioButtonControl* p : m_apLayout) showControl(p, fShow);
  showControl(m_pBooklet, fShow);
  showControl(m_pBookletCreation, fShow);
  showControl(m_pBookletOptions, fShow);
  showControl(m_pBookletCreationOptions, fShow);
  for (UIImageControl* p : m_apPictures) showControl(p, fShow);
}

// Controls are shifted by the difference, not placed anew, so their mutual distances survive:
// going from (10, 20) to (15, 50) moves each one by (5, 30). m_location is updated last because
// the offset is measured from its old value.
void UIPageLayoutV2Molecule::setLocation(POINT ptLocation) {
  const POINT kptOffset{ptLocation.x - m_location.x, ptLocation.y - m_location.y};
  auto move = [&kptOffset](UIControl* p) {
    if (p != nullptr) p->move(kptOffset, false);
  };
  for (UIRadioButtonControl* p : m_apLayout) move(p);
  move(m_pBooklet);
  move(m_pBookletCreation);
  move(m_pBookletOptions);
  move(m_pBookletCreationOptions);
  for (UIImageControl* p : m_apPictures) move(p);
  m_location = ptLocation;
}

void UIPageLayoutV2Molecule::updateCheckStates() {
  if (m_pFeatureServices == nullptr) return;
  bool fBooklet = false;
  // The "|| true" lets support alone decide: the read is made for its effect on fBooklet, and its
  // result is ignored. The layout below, in contrast, counts as readable only if its read
  // succeeds.
  const bool kfBookletReadable = supported(inContext(PlDM::FEAT_BOOKLET)) &&
                                 (m_pFeatureServices->GetBooleanFeature(inContext(PlDM::FEAT_BOOKLET))
                                      .GetValue(fBooklet, PlDM::E_UNSUPPORTED_OK) ||
                                  true);
  ValueId oLayout;
  const bool kfLayoutReadable = supported(inContext(PlDM::FEAT_PAGE_LAYOUT)) &&
                                m_pFeatureServices->GetOptionFeature(inContext(PlDM::FEAT_PAGE_LAYOUT))
                                    .GetValue(oLayout, PlDM::E_UNSUPPORTED_OK);
  bool fBookletOn = kfBookletReadable && fBooklet;
  if (kfBookletReadable) {
    // With a finisher booklet the finishing option decides whether the booklet is on, and the
    // value of FEAT_BOOKLET read above is overridden. An option other than VAL_UNSPECIFIED also
    // moves the keyboard focus to the radio.
    if (finisherBooklet()) {
      const bool kfNone = m_pFeatureServices->GetOptionFeature(inContext(PlDM::FEAT_UI_FINSHING_BOOKLET))
                              .GetValue()
                              .GetValueEnum() == PlDM::VAL_UNSPECIFIED;
      if (m_pBookletCreation != nullptr) {
        m_pBookletCreation->setChecked(!kfNone);
        if (!kfNone && m_pBookletCreation->getHwnd() != nullptr) SetFocus(m_pBookletCreation->getHwnd());
      }
      fBookletOn = !kfNone;
    } else {
      if (m_pBooklet != nullptr) m_pBooklet->setChecked(fBooklet);
      fBookletOn = fBooklet;
    }
  }
  // An active booklet clears all six layouts, whatever layout value the model holds. With the
  // booklet off, VAL_PAGE_LAYOUT_1_UP + 2 checks only m_apLayout[2], and a value outside the six
  // checks none.
  for (int n = 0; n < kiLayouts; ++n)
    if (m_apLayout[n] != nullptr)
      m_apLayout[n]->setChecked(!fBookletOn && kfLayoutReadable &&
                                oLayout.GetValueEnum() == PlDM::VAL_PAGE_LAYOUT_1_UP + n);
}

// Three causes with different reach: a disabled page layout state greys all layout and booklet
// radios, inserts or exceptions grey the booklets and every layout but the first, and the
// one-sided duplex flag greys the booklets alone. The option buttons follow a state feature of
// their own.
void UIPageLayoutV2Molecule::updateEnableStates() {
  if (m_pFeatureServices == nullptr) return;
  const bool kfL = isDisabled(PlDM::FEAT_PRIV_UI_PAGE_LAYOUT_STATE),
             kfK = isDisabled(PlDM::FEAT_BOOKLET);
  const bool kfInserts = jobBoolean(PlDM::FEAT_ONE_OR_MORE_INSERTS, true) ||
                         jobBoolean(PlDM::FEAT_ONE_OR_MORE_EXCEPTIONS, true);
  const bool kfX = jobBoolean(PlDM::FEAT_PRIV_UI_DUPLEX_ONE_SIDED_AND_DISABLED, false) || kfInserts;
  for (UIRadioButtonControl* p : {m_pBooklet, m_pBookletCreation})
    if (p != nullptr) p->setEnable(!kfX && !kfK && !kfL);
  const bool kfO = isDisabled(PlDM::FEAT_PRIV_UI_BOOKLET_OPTIONS);
  if (m_pBookletOptions != nullptr) m_pBookletOptions->setEnable(!kfO);
  // The creation options also need a finishing booklet to be chosen already. Without a finisher
  // booklet this button is hidden by activate and its enabling is left untouched.
  if (finisherBooklet() && m_pBookletCreationOptions != nullptr)
    m_pBookletCreationOptions->setEnable(
        !kfO && m_pFeatureServices->GetOptionFeature(inContext(PlDM::FEAT_UI_FINSHING_BOOKLET))
                        .GetValue()
                        .GetValueEnum() != PlDM::VAL_UNSPECIFIED);
  for (int n = 0; n < kiLayouts; ++n)
    if (m_apLayout[n] != nullptr) m_apLayout[n]->setEnable(!kfL && (n == 0 || !kfInserts));
}

// Picture 7 follows the chosen finishing option, unlike the others, which keep the image
// initialize gave them. If the option has no image, the previous one stays.
void UIPageLayoutV2Molecule::updateBookletCreationImage() {
  if (!finisherBooklet() || m_apPictures[7] == nullptr) return;
  const int kiValue =
      static_cast<int>(m_pFeatureServices->GetOptionFeature(inContext(PlDM::FEAT_UI_FINSHING_BOOKLET))
                           .GetValue()
                           .GetValueEnum());
  const LONGLONG kllImage = UIImageRequester().getOptionImage(
      m_pFeatureServices, m_pProductData, PlDM::FEAT_UI_FINSHING_BOOKLET, kiValue, true);
  if (kllImage != 0) m_apPictures[7]->setImage(PlPanelkitModule(), IMAGE_TYPE_GIF, MAKEINTRESOURCEW(static_cast<WORD>(kllImage)));
}

void UIPageLayoutV2Molecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* pNotificationBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  X_ASSERT(( pNotificationBundle != 0 ));
  if (pNotificationBundle == nullptr) return;
  // One bundle can carry several changes, and each is handled in turn; entries that are not
  // feature changes are skipped.
  for (NotificationBundleIterator it = pNotificationBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kp == nullptr) continue;
    const PlDM::SettingsEnum keInstance = kp->GetSettingsInstanceId().GetSettingsEnum();
    // A changed finishing booklet value refreshes only picture 7, while any other current value
    // can affect both marks and enabling. Capability changes touch enabling alone, and other
    // settings instances are ignored.
    if (keInstance == PlDM::SETTINGS_CURRENT) {
      X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing a value change notification");
      if (kp->GetSettingIdWithContext().GetLeafFeatureEnum() == PlDM::FEAT_UI_FINSHING_BOOKLET) {
        updateBookletCreationImage();
      } else {
        updateCheckStates();
        updateEnableStates();
      }
    } else if (keInstance == PlDM::SETTINGS_CAPABILITIES &&
               kp->GetFeatureChangeId().GetFeatureChangeEnum() == PlDM::FEAT_CHANGE_STATE_CHANGED) {
      updateEnableStates();
    }
  }
}

// Called before a layout is written, since a layout and a booklet exclude each other. A chosen
// finishing booklet is reset together with the finishing settings tied to it: "none" becomes true
// and simple finishing, where supported, becomes unspecified. FEAT_BOOKLET is switched off in
// either case.
void UIPageLayoutV2Molecule::clearBookletSettings() {
  if (finisherBooklet() &&
      m_pFeatureServices->GetOptionFeature(inContext(PlDM::FEAT_UI_FINSHING_BOOKLET))
              .GetValue()
              .GetValueEnum() != PlDM::VAL_UNSPECIFIED) {
    if (m_pDataUpdater != nullptr)
      m_pDataUpdater->updateOptionValue(inContext(PlDM::FEAT_UI_FINSHING_BOOKLET),
                                        PlDM::VAL_UNSPECIFIED);
    m_pFeatureServices->GetBooleanFeature(SettingIdentifier(PlDM::FEAT_UI_FINSHING_NONE)).SetValue(true);
    if (supported(SettingIdentifier(PlDM::FEAT_UI_FINSHING_SIMPLE)))
      m_pFeatureServices->GetOptionFeature(SettingIdentifier(PlDM::FEAT_UI_FINSHING_SIMPLE))
          .SetValue(ValueId(PlDM::VAL_UNSPECIFIED), true, false);
  }
  if (m_pDataUpdater != nullptr)
    m_pDataUpdater->updateBooleanValue(inContext(PlDM::FEAT_BOOKLET), false);
}

void UIPageLayoutV2Molecule::selectBooklet() {
  // The layout observer is suspended so that clearing the layout here, or changing it while the
  // dialog is open, does not come back through that registration and recompute the marks halfway.
  observeLayout(false);
  if (m_pDataUpdater != nullptr) {
    m_pDataUpdater->updateOptionValue(inContext(PlDM::FEAT_PAGE_LAYOUT), PlDM::VAL_UNSPECIFIED);
    m_pDataUpdater->updateBooleanValue(inContext(PlDM::FEAT_BOOKLET), true);
  }
  if (m_pEventProcessor != nullptr) m_pEventProcessor->displayDialog(kiBookletDialog, getContext(), m_hwndParent);
  // The dialog's result is not looked at: the booklet is written as on once more, so it ends up
  // selected however the dialog was closed. The options button takes this same path and therefore
  // selects the booklet too.
  if (m_pDataUpdater != nullptr) m_pDataUpdater->updateBooleanValue(inContext(PlDM::FEAT_BOOKLET), true);
  if (m_pBooklet != nullptr) {
    m_pBooklet->setChecked(true);
    if (m_pBooklet->getHwnd() != nullptr) SetFocus(m_pBooklet->getHwnd());
  }
  observeLayout(true);
}

// Here the dialog comes first, and the page layout is cleared only if it returns true. A missing
// event processor counts as a refusal.
void UIPageLayoutV2Molecule::selectBookletCreation() {
  const bool kfOk = m_pEventProcessor != nullptr &&
                    m_pEventProcessor->displayDialog(kiBookletCreationDialog, getContext(), m_hwndParent);
  if (kfOk) {
    if (m_pBookletCreation != nullptr) m_pBookletCreation->setChecked(true);
    if (m_pDataUpdater != nullptr)
      m_pDataUpdater->updateOptionValue(inContext(PlDM::FEAT_PAGE_LAYOUT), PlDM::VAL_UNSPECIFIED);
    return;
  }
  // After a refusal the mark returns to the layout still in the model, because a click on the
  // radio has already cleared the layout marks in handleMessage. VAL_PAGE_LAYOUT_1_UP + 1 gives n
  // = 1 and checks the second radio. A value outside the six changes nothing, so a booklet
  // creation already in force keeps its mark.
  const int kiLayout = static_cast<int>(
      m_pFeatureServices->GetOptionFeature(inContext(PlDM::FEAT_PAGE_LAYOUT)).GetValue().GetValueEnum());
  const int n = kiLayout - PlDM::VAL_PAGE_LAYOUT_1_UP;
  if (n >= 0 && n < kiLayouts && m_apLayout[n] != nullptr) {
    if (m_pBookletCreation != nullptr) m_pBookletCreation->setChecked(false);
    m_apLayout[n]->setChecked(true);
    if (m_apLayout[n]->getHwnd() != nullptr) SetFocus(m_apLayout[n]->getHwnd());
  }
}

bool UIPageLayoutV2Molecule::handleMessage(const _UIWindowsMessage& krMessage) {
  // The first layout radio anchors the identifier range below, so no click is handled until it
  // exists.
  if (krMessage.message != WM_COMMAND || HIWORD(krMessage.wParam) != BN_CLICKED || m_apLayout[0] == nullptr) return false;
  const int kiId = static_cast<int>(LOWORD(krMessage.wParam));
  const bool kfEnforced = jobBoolean(PlDM::FEAT_PRIV_UI_PAGE_LAYOUT_ENFORCED_SETTING, true);
  const int kiFirst = m_apLayout[0]->getId();
  // Without a creation radio the range still spans eight identifiers. With base 1000 the radios
  // are 1000 to 1007 and the buttons 1016 and 1017, so button clicks are recognised in the branch
  // for identifiers outside the range.
  const int kiLast = m_pBookletCreation != nullptr ? m_pBookletCreation->getId() : kiFirst + 7;
  if (kiId < kiFirst || kiId > kiLast) {
    if (m_pBookletCreationOptions != nullptr && kiId == m_pBookletCreationOptions->getId()) {
      selectBookletCreation();
      return true;
    }
    if (m_pBookletOptions != nullptr && kiId == m_pBookletOptions->getId()) {
      selectBooklet();
      return true;
    }
    return false;
  }
  // An enforced page layout setting skips this block, so a click on a layout radio then writes no
  // layout to the model.
  if (!kfEnforced) {
    for (int n = 0; n < kiLayouts; ++n) {
      UIRadioButtonControl* p = m_apLayout[n];
      if (p == nullptr) continue;
      if (kiId != p->getId()) {
        p->setChecked(false);
      } else if (!p->isChecked()) {
        p->setChecked(true);
        clearBookletSettings();
        if (m_pDataUpdater != nullptr) {
          m_pDataUpdater->updateOptionValue(inContext(PlDM::FEAT_PAGE_LAYOUT),
                                            static_cast<PlDM::tagValueEnum>(PlDM::VAL_PAGE_LAYOUT_1_UP + n));
          // Every layout except the first also sets the booklet layout selection to the value
          // imposed by the driver.
          if (n >= 1)
            m_pDataUpdater->updateOptionValue(
                inContext(PlDM::FEAT_PRIV_UI_SELECT_BOOKLET_LAYOUT),
                static_cast<PlDM::tagValueEnum>(PlDM::VAL_PRIV_UI_SELECT_BOOKLET_LAYOUT_IMPOSED_BY_DRIVER));
        }
      }
    }
  }
  if (m_pBooklet != nullptr) {
    // Only a booklet radio not yet checked opens the dialog; the options button is the way to
    // reopen it.
    if (kiId != m_pBooklet->getId()) m_pBooklet->setChecked(false);
    else if (!m_pBooklet->isChecked()) selectBooklet();
  }
  if (m_pBookletCreation != nullptr) {
    if (kiId == m_pBookletCreation->getId()) {
      bool fOpen = false;
      // A true FEAT_PRIV_BOOKLET_CREATION_OPEN keeps this click from starting the dialog. The flag
      // stays false where the feature is unsupported.
      if (supported(inContext(PlDM::FEAT_PRIV_BOOKLET_CREATION_OPEN)))
        m_pFeatureServices->GetBooleanFeature(inContext(PlDM::FEAT_PRIV_BOOKLET_CREATION_OPEN))
            .GetValue(fOpen, PlDM::E_UNSUPPORTED_OK);
      if (!m_pBookletCreation->isChecked() && !fOpen) selectBookletCreation();
    } else {
      m_pBookletCreation->setChecked(false);
    }
  }
  // A click within the radio range counts as handled even if it changed nothing, for instance on a
  // radio already checked.
  return true;
}

void UIPageLayoutV2Molecule::dump() const {
  // The list is gathered in the order layouts, booklet controls, pictures, and holds null for each
  // control that was not created.
  std::vector<const UIMessageHandler*> v(std::begin(m_apLayout), std::end(m_apLayout));
  v.insert(v.end(), {m_pBooklet, m_pBookletCreation, m_pBookletOptions, m_pBookletCreationOptions});
  v.insert(v.end(), std::begin(m_apPictures), std::end(m_apPictures));
  dumpFrame("UIPageLayoutV2Molecule", __FILE__, ORDAN_FILE_CATEGORIES, nullptr, v);
}
