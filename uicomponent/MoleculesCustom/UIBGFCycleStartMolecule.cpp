#include "UIBGFCycleStartMolecule.h"

#include <vector>

#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "FeatureChangeNotification.h"
#include "IntegerFeatureRef.h"
#include "ListOfValuesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OdqSharedPtr.h"
#include "SettingsInstanceId.h"
#include "TransactionRef.h"
#include "UIAccountingMoleculeSupport.h"
#include "UIDescriptors.h"
#include "OrdanAssert.h"

namespace DM = DataModelIds;

namespace cyclestart {
namespace DM = DataModelIds;
SettingIdentifier CycleStart() {
  return SettingIdentifier(DM::FEAT_FORMS_COL, 0u, DM::FEAT_FORM_CYCLE_START);
}
}  // namespace cyclestart

namespace cys = cyclestart;

UIBGFCycleStartMolecule::UIBGFCycleStartMolecule(const _UIMoleculeInitStruct& krInit) : UICompositeMolecule(krInit) {}

UIBGFCycleStartMolecule::~UIBGFCycleStartMolecule() = default;

void UIBGFCycleStartMolecule::commit() {}

int UIBGFCycleStartMolecule::needsToExist() {
  return accountingsupport::Supported(UIMolecule::m_pFeatureServices, SettingIdentifier(DM::FEAT_FORM_SAVE))
             ? 1
             : 0;
}

bool UIBGFCycleStartMolecule::formsSpecified() {
  DataModelFeatureServices* p = UIMolecule::m_pFeatureServices;
  const SettingIdentifier koForms(DM::FEAT_FORMS_COL);
  if (!accountingsupport::Supported(p, koForms)) return false;
  const ListOfValuesRef koItems = p->GetListOfValues(koForms);
  return koItems.GetNumItems() > 0 && koItems.IsSpecified();
}

int UIBGFCycleStartMolecule::cycleStart() {
  int i = 0;
  UIMolecule::m_pFeatureServices->GetIntegerFeature(cys::CycleStart()).GetValue(i, cys::DM::E_UNSUPPORTED_OK);
  return i;
}

int UIBGFCycleStartMolecule::shownStart() {
  int i = 0;
  UIMolecule::m_pFeatureServices->GetIntegerFeature(SettingIdentifier(DM::FEAT_PRIV_UI_FORM_CYCLE_START))
      .GetValue(i, cys::DM::E_UNSUPPORTED_OK);
  return i;
}

void UIBGFCycleStartMolecule::setCycleStart(int iValue) {
  if (cycleStart() == iValue) return;
  OdqUniquePtr<TransactionRef> apoTransaction = UIMolecule::m_pFeatureServices->GetOpenTransactionRef();
  UIMolecule::m_pFeatureServices->GetIntegerFeature(cys::CycleStart()).SetValue(iValue);
  if (apoTransaction) apoTransaction->Close(true);
}

void UIBGFCycleStartMolecule::setShownStart(int iValue) {
  const SettingIdentifier koShown(DM::FEAT_PRIV_UI_FORM_CYCLE_START);
  if (!accountingsupport::Supported(UIMolecule::m_pFeatureServices, koShown) || shownStart() == iValue) return;
  OdqUniquePtr<TransactionRef> apoTransaction = UIMolecule::m_pFeatureServices->GetOpenTransactionRef();
  UIMolecule::m_pFeatureServices->GetIntegerFeature(koShown).SetValue(iValue);
  if (apoTransaction) apoTransaction->Close(true);
}

void UIBGFCycleStartMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  m_hwndParent = hwndParent;
  if (formsSpecified() && applyFixedCycleStart() == DM::VAL_APPLY_FORM_PAGES_ONCE_THEN_REPEAT)
    setShownStart(cycleStart());
  UICompositeMolecule::initialize(hwndParent, hFont, hBoldFont, pToolTips);
}

std::vector<SettingIdentifier> UIBGFCycleStartMolecule::observed() {
  return {SettingIdentifier(DM::FEAT_APPLY_FORM_PAGES), cys::CycleStart(),
          makeSettingIdentifier(getContext(), DM::FEAT_PRIV_UI_FORM_CYCLE_START)};
}

void UIBGFCycleStartMolecule::activate() {
  UICompositeMolecule::activate();
  if (UIMolecule::m_pFeatureServices != nullptr)
    for (const SettingIdentifier& kro : observed())
      UIMolecule::m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(cys::DM::SETTINGS_CURRENT), kro,
                                                       cys::DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

void UIBGFCycleStartMolecule::deactivate() {
  UICompositeMolecule::deactivate();
  if (UIMolecule::m_pFeatureServices != nullptr)
    for (const SettingIdentifier& kro : observed())
      UIMolecule::m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(cys::DM::SETTINGS_CURRENT), kro,
                                                         cys::DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

void UIBGFCycleStartMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpBundle == nullptr) return;
  std::vector<int32_t> vLeaves;
  for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kp != nullptr && kp->GetSettingsInstanceId().GetSettingsEnum() == cys::DM::SETTINGS_CURRENT)
      vLeaves.push_back(static_cast<int32_t>(kp->GetSettingIdWithContext().GetLeafFeatureEnum()));
  }
  for (int32_t i : vLeaves) synchronizeCycleStart(i);
}

void UIBGFCycleStartMolecule::synchronizeCycleStart(int32_t iChangedLeaf) {
  if (UIMolecule::m_pFeatureServices == nullptr || !formsSpecified()) return;
  if (applyFixedCycleStart() != DM::VAL_APPLY_FORM_PAGES_ONCE_THEN_REPEAT) return;
  if (iChangedLeaf == DM::FEAT_APPLY_FORM_PAGES || iChangedLeaf == DM::FEAT_FORM_CYCLE_START) {
    if (cycleStart() < 2) setCycleStart(2);
    setShownStart(cycleStart());
  } else if (iChangedLeaf == DM::FEAT_PRIV_UI_FORM_CYCLE_START) {
    setCycleStart(shownStart());
  }
}

int32_t UIBGFCycleStartMolecule::applyFixedCycleStart() {
  const int32_t kiOption = accountingsupport::Option(UIMolecule::m_pFeatureServices,
                                                     SettingIdentifier(DM::FEAT_APPLY_FORM_PAGES));
  if (kiOption == DM::VAL_APPLY_FORM_PAGES_THROUGOUT_JOB)
    setCycleStart(1);
  else if (kiOption == DM::VAL_APPLY_FORM_PAGES_ONCE)
    setCycleStart(0);
  return kiOption;
}

void UIBGFCycleStartMolecule::dump() const {
  std::vector<const UIMessageHandler*> vChildren;
  for (const auto& krap : getChildren()) vChildren.push_back(krap.get());
  dumpFrame("UIBGFCycleStartMolecule", __FILE__, ORDAN_FILE_CATEGORIES, &vChildren, {});
}
