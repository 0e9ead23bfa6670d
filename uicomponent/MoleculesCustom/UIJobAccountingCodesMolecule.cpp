/*
 * Chooses the accounting variant that fits the device and gives the variants their common
 * plumbing. ReadOffered condenses the device's settings into a few flags, which the dialog id and
 * the factory both test in the same order. An instance then registers for the accounting system
 * and the settings in kaObserved, and a value change in the current settings ends in the variant's
 * updateControls. The static helpers accept a null child, so a variant can pass on a child it did
 * not find.
 */
#include "UIJobAccountingCodesMolecule.h"

#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "FeatureChangeNotification.h"
#include "FeatureId.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OdqSharedPtr.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OptionWithState.h"
#include "OrdanAssert.h"
#include "SetOfSettingIds.h"
#include "SettingIdentifier.h"
#include "SettingsInstanceId.h"
#include "StringFeatureRef.h"
#include "UIAccountingMoleculeSupport.h"
#include "UIDescriptors.h"
#include "UIEditControl.h"
#include "UIEditMolecule.h"
#include "UIFnJobAccountingCodesMolecule.h"
#include "UIPellorJobAccountingCodesMolecule.h"
#include "UIZidJobAccountingCodesMolecule.h"
#include "UiPaint.h"
#include "UiPainting.h"
#include "UiDialogs.h"
#include "UiWindows.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace jobaccounting {
namespace DM = DataModelIds;
// The families that take the standard dialog whatever the device offers.
constexpr int32_t kaStandardFamilies[] = {DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR, DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, DM::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK,
                                          DM::VAL_PRINTER_CONTROLLER_FAMILY_A1, DM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI};
// 606 beside the list's ten: a typed billing ID makes its passcode usable,
// as a typed user ID (244) does its own.
constexpr int32_t kaObserved[] = {240, 246, 242, 1002, 1003, 1004, 1005, 243, 244, 245, 606};
// Registering and unregistering share this priority, so that the two calls match.
constexpr unsigned int kPriority = DM::OBSERVER_PRIORITY_FEATURE_DEFAULT;

// What the device offers. The flags stay false and the family 0 when there are no feature services
// or the accounting system is not supported.
struct Offered {
  bool fSupported = false, fStandard = false, fNetwork = false, fOther = false;
  int32_t iFamily = 0;
};

Offered ReadOffered(DataModelFeatureServices* p) {
  Offered o;
  if (p == nullptr) return o;
  SettingIdentifier oSystem{FeatureId(DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL)};
  oSystem.PushFeature(FeatureId(DM::FEAT_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION));
  if (!p->IsFeatureSupported(oSystem, true)) return o;
  o.fSupported = true;
  const OdqUniquePtr<const OptionCapability> kapo = p->GetOptionFeature(oSystem).GetOptionCapabilities();
  // Null capabilities end the loop at once and leave the three flags false, so the controller
  // family alone can still decide.
  for (int i = 0; kapo && i < kapo->GetNumberOfValues(); ++i) {
    const int32_t iValue =
        static_cast<int32_t>(kapo->GetOptionWithState(static_cast<unsigned int>(i)).GetValueId().GetValueEnum());
    o.fStandard = o.fStandard || iValue == DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_STANDARD;
    o.fNetwork = o.fNetwork || iValue == DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NETWORK;
    // This range test relies on the values between the two named ends belonging to the same group;
    // a new value placed between them would count as fOther without any change here.
    o.fOther = o.fOther || (iValue >= DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_ACCOUNTING_FENNICK_USER_ONLY && iValue <= DM::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_BILLING);
  }
  const SettingIdentifier oFamily{FeatureId(DM::FEAT_PRINTER_CONTROLLER_FAMILY)};
  ValueId oValue;
  // A family that is unsupported or cannot be read stays 0.
  if (p->IsFeatureSupported(oFamily, true) && p->GetOptionFeature(oFamily).GetValue(oValue, DM::E_UNSUPPORTED_OK))
    o.iFamily = static_cast<int32_t>(oValue.GetValueEnum());
  return o;
}

bool StandardFamily(int32_t iFamily) {
  for (int32_t i : kaStandardFamilies)
    if (i == iFamily) return true;
  return false;
}

// Both choosers end here when accounting is supported but no flag or family matches; the constant
// false makes the check fail whenever it is reached.
void ReportUnknownSystems() {
  X_ASSERT((false), u"Device supports accounting, but doesn't support any accounting types that the "
                    u"UIJobAccountingCodesMolecule recognizes.  Returning NULL.");
}

}  // namespace jobaccounting

namespace acs = accountingsupport;

UIJobAccountingCodesMolecule::UIJobAccountingCodesMolecule(const _UIMoleculeInitStruct& krInit)
    : UICompositeMolecule(krInit) {}

UIJobAccountingCodesMolecule::~UIJobAccountingCodesMolecule() = default;

// The order of the tests is the order of preference: fOther beats standard, and standard beats
// network. A device offering network and billing gets 160; one offering only network but of a
// listed family gets 158. createDerivedClassFromCapabilities repeats this order, and the two must
// change together, or the molecule no longer fits the dialog.
int32_t UIJobAccountingCodesMolecule::calculateDialogIdFromCapabilities(DataModelFeatureServices* pFeatureServices) {
  const jobaccounting::Offered ko = jobaccounting::ReadOffered(pFeatureServices);
  if (!ko.fSupported) return 0;
  if (ko.fOther) return 160;
  if (ko.fStandard || jobaccounting::StandardFamily(ko.iFamily)) return 158;
  if (ko.fNetwork) return 159;
  jobaccounting::ReportUnknownSystems();
  return 0;
}

// Hands back a bare object made with new, so ownership passes to the caller, who must also expect
// null.
UIMolecule* UIJobAccountingCodesMolecule::createDerivedClassFromCapabilities(const _UIMoleculeInitStruct& krInit) {
  const jobaccounting::Offered ko = jobaccounting::ReadOffered(krInit.pFeatureServices);
  if (!ko.fSupported) return nullptr;
  if (ko.fOther) {
    auto* p = new UIFnJobAccountingCodesMolecule(krInit);
    // The codes are read through the new molecule, since that needs an instance, but enforced by a
    // static call before the caller receives the object.
    UIFnJobAccountingCodesMolecule::enforceConfiguredCodes(p->readConfiguredAccountingCodes());
    return p;
  }
  if (ko.fStandard || jobaccounting::StandardFamily(ko.iFamily)) return new UIPellorJobAccountingCodesMolecule(krInit);
  if (ko.fNetwork) return new UIZidJobAccountingCodesMolecule(krInit);
  jobaccounting::ReportUnknownSystems();
  return nullptr;
}

int32_t UIJobAccountingCodesMolecule::accountingSystem() {
  return acs::Option(UIMolecule::m_pFeatureServices, acs::SystemSetting(getContext()));
}

int32_t UIJobAccountingCodesMolecule::optionValue(int32_t iFeature) {
  return acs::Option(UIMolecule::m_pFeatureServices, acs::At(getContext(), iFeature));
}

CXString UIJobAccountingCodesMolecule::stringValue(int32_t iFeature) {
  return acs::String(UIMolecule::m_pFeatureServices, acs::At(getContext(), iFeature));
}

int32_t UIJobAccountingCodesMolecule::controllerFamily() {
  // Read from the top level: the molecule's context plays no part in the family.
  return acs::Option(UIMolecule::m_pFeatureServices,
                     SettingIdentifier(DM::FEAT_PRINTER_CONTROLLER_FAMILY));
}

bool UIJobAccountingCodesMolecule::hasAccountIdFile() {
  return !stringValue(DM::FEAT_XMLCONFIG_JOB_ACCOUNTID_FILE).IsEmpty();
}

void UIJobAccountingCodesMolecule::initChild(UIMolecule* p, HWND hwndParent, HFONT hFont, HFONT hBoldFont,
                                             UIToolTips* pToolTips) {
  if (p == nullptr) return;
  // The theme flag is set first, so that it is already in place when the child initializes.
  p->setThemeEnabled(false);
  p->initialize(hwndParent, hFont, hBoldFont, pToolTips);
}

void UIJobAccountingCodesMolecule::show(UIMolecule* p, bool fShow) {
  if (p != nullptr) p->setShow(fShow);
}

void UIJobAccountingCodesMolecule::place(UIMolecule* p, POINT pt, int iWidth) {
  if (p != nullptr) p->setLocationAndWidth(pt, iWidth);
}

// A character of 0 ends the masking and shows the typed text again. Without a window the call does
// nothing and is not remembered, so it has to come after the edit control is created.
void UIJobAccountingCodesMolecule::mask(UIEditMolecule* p, bool fMasked) {
  if (p == nullptr || p->getEditControl() == nullptr || p->getEditControl()->getHwnd() == nullptr) return;
  SendMessageW(p->getEditControl()->getHwnd(), EM_SETPASSWORDCHAR, fMasked ? u'*' : 0, 0);
  InvalidateRect(p->getEditControl()->getHwnd(), nullptr, TRUE);
}

// Bounds what the user can type but does not shorten text already in the control. As with mask,
// the window must exist first.
void UIJobAccountingCodesMolecule::limit(UIEditMolecule* p, int iLimit) {
  if (p == nullptr || p->getEditControl() == nullptr || p->getEditControl()->getHwnd() == nullptr) return;
  SendMessageW(p->getEditControl()->getHwnd(), EM_LIMITTEXT, static_cast<WPARAM>(iLimit), 0);
}

void UIJobAccountingCodesMolecule::notifyValidation() { acs::NotifyValidation(UIMolecule::m_pEventProcessor); }

void UIJobAccountingCodesMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  initializeChildren(hwndParent, hFont, hBoldFont, pToolTips);
}

// Activate and deactivate both build their list here, so each registration has its matching
// removal as long as the context stays the same. A setting added to kaObserved is covered by both.
std::vector<SettingIdentifier> UIJobAccountingCodesMolecule::observedSettings() {
  const ListOfFeaturesRef koContext = getContext();
  std::vector<SettingIdentifier> v{acs::SystemSetting(koContext)};
  for (int32_t i : jobaccounting::kaObserved) v.push_back(acs::At(koContext, i));
  return v;
}

void UIJobAccountingCodesMolecule::activate() {
  for (const auto& krap : getChildren()) krap->activate();
  if (UIMolecule::m_pFeatureServices != nullptr)
    for (const SettingIdentifier& kro : observedSettings())
      UIMolecule::m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(jobaccounting::DM::SETTINGS_CURRENT), kro,
                                                       jobaccounting::kPriority);
  // Comes last, so that the controls also take in changes made while no observer was registered.
  updateControls();
}

void UIJobAccountingCodesMolecule::deactivate() {
  for (const auto& krap : getChildren()) krap->deactivate();
  if (UIMolecule::m_pFeatureServices != nullptr)
    for (const SettingIdentifier& kro : observedSettings())
      UIMolecule::m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(jobaccounting::DM::SETTINGS_CURRENT), kro,
                                                         jobaccounting::kPriority);
}

// Depends on whether the system setting is supported in this context, not on its current value.
int UIJobAccountingCodesMolecule::needsToExist() {
  return acs::Supported(UIMolecule::m_pFeatureServices, acs::SystemSetting(getContext())) ? 1 : 0;
}

// Gathers the whole bundle into one flag, so ten changed settings lead to one updateControls. The
// changed setting itself is not looked at: any value change in the current settings counts. A
// notification that is no bundle fails the check and is dropped.
void UIJobAccountingCodesMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* pNotificationBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  X_ASSERT((pNotificationBundle != 0));
  if (pNotificationBundle == nullptr) return;
  bool fChanged = false;
  for (NotificationBundleIterator it = pNotificationBundle->GetIterator(); it.MoreNotifications();) {
    const auto* pNotification = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    X_ASSERT((pNotification));
    if (pNotification == nullptr) continue;
    if (pNotification->GetSettingsInstanceId().GetSettingsEnum() == jobaccounting::DM::SETTINGS_CURRENT &&
        pNotification->GetFeatureChangeId().GetFeatureChangeEnum() == jobaccounting::DM::FEAT_CHANGE_VALUE_CHANGED)
      fChanged = true;
  }
  if (fChanged) updateControls();
}

void UIJobAccountingCodesMolecule::collectReachableTargets(SetOfSettingIds& roFeatures) {
  UICompositeMolecule::collectReachableTargets(roFeatures);
  roFeatures.InsertSetting(acs::At(getContext(), DM::FEAT_DEV_ACCOUNTING_PROMPT_OPTION));
}

// Shifts the children by the distance moved, which keeps their layout. The offset must be taken
// before m_location is overwritten. Moving from (10, 20) to (15, 50) takes a child at (12, 25) to
// (17, 55).
void UIJobAccountingCodesMolecule::setLocation(POINT ptLocation) {
  const POINT kptOffset{ptLocation.x - UIMolecule::m_location.x, ptLocation.y - UIMolecule::m_location.y};
  UIMolecule::m_location = ptLocation;
  for (const auto& krap : getChildren()) {
    const POINT kpt = krap->getLocation();
    krap->setLocation(POINT{kpt.x + kptOffset.x, kpt.y + kptOffset.y});
  }
}

void UIJobAccountingCodesMolecule::dump() const {
  std::vector<const UIMessageHandler*> vChildren;
  for (const auto& krap : getChildren()) vChildren.push_back(krap.get());
  dumpFrame("UIJobAccountingCodesMolecule", __FILE__, ORDAN_FILE_CATEGORIES, &vChildren, {});
}
