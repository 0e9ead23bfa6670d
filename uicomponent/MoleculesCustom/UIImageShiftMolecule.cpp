/*
 * Drives four dimension spins from one options setting. Construction finds the spins among the
 * child molecules and builds the setting's path in the molecule's context. Activation registers
 * for that setting, activates the children and sets the spins' read-only flags; a later change of
 * the option in the current settings sets them again. The spin pointers are borrowed from
 * m_vMolecules and hold good only while those children live.
 */
#include "UIImageShiftMolecule.h"

#include "DataModelFeatureServices.h"
#include "FeatureChangeNotification.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OrdanDebugMsg.h"
#include "SettingsInstanceId.h"
#include "UIDimensionSpinMolecule.h"
#include "UIPaperMoleculeSupport.h"

namespace DM = DataModelIds;

UIImageShiftMolecule::UIImageShiftMolecule(const _UIMoleculeInitStruct& krInit) : UICompositeMolecule(krInit) {
  // Virtual dispatch in a constructor stops at this class, and the qualified name makes that
  // plain.
  UIImageShiftMolecule::doConstruction();
}

UIImageShiftMolecule::~UIImageShiftMolecule() = default;

void UIImageShiftMolecule::doConstruction() {
  int iSpinCount = 0;
  for (const auto& krap : m_vMolecules) {
    auto* p = dynamic_cast<UIDimensionSpinMolecule*>(krap.get());
    if (p == nullptr) continue;
    // A fifth spin is counted but not stored, so the array is not overrun and the assert below
    // still sees the wrong number.
    if (iSpinCount < 4) m_apSpins[iSpinCount] = p;
    ++iSpinCount;
  }
  X_ASSERT((iSpinCount == 4), u"(iSpinCount == 4)");
  m_optionsFeatureId = UIPaperMolecules::inContext(getContext(), {DM::FEAT_IMAGE_SHIFT_OPTIONS});
}

bool UIImageShiftMolecule::hasAllSpins() const {
  for (UIDimensionSpinMolecule* p : m_apSpins)
    if (p == nullptr) return false;
  return true;
}

void UIImageShiftMolecule::activate() {
  if (UIMolecule::m_pFeatureServices != nullptr)
    UIMolecule::m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT), m_optionsFeatureId,
                                                     DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  for (const auto& krap : m_vMolecules) krap->activate();
  updateSpinStates();
}

void UIImageShiftMolecule::deactivate() {
  if (UIMolecule::m_pFeatureServices != nullptr)
    UIMolecule::m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DM::SETTINGS_CURRENT),
                                                       m_optionsFeatureId, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  for (const auto& krap : m_vMolecules) krap->deactivate();
}

void UIImageShiftMolecule::ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) {
  if (const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification)) {
    for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
      const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
      if (kp != nullptr && kp->GetSettingsInstanceId().GetSettingsEnum() == DM::SETTINGS_CURRENT &&
          kp->GetSettingIdWithContext().GetLeafFeatureEnum() == DM::FEAT_IMAGE_SHIFT_OPTIONS)
        updateSpinStates();
    }
  }
  UIMolecule::ProcessNotification(kroNotification, uiPriority);
}

void UIImageShiftMolecule::updateSpinStates() {
  // Without all four spins the table has nothing to act on.
  if (!hasAllSpins()) return;
  DataModelFeatureServices* p = UIMolecule::m_pFeatureServices;
  const int kiOptions = UIPaperMolecules::optionValue(p, m_optionsFeatureId);
  int iSides = UIPaperMolecules::optionValue(p, UIPaperMolecules::inContext(getContext(), {DM::FEAT_SIDES}));
  // An unspecified value in the molecule's own context falls back to the setting at the top level.
  if (iSides == DM::VAL_UNSPECIFIED)
    iSides = UIPaperMolecules::optionValue(p, UIPaperMolecules::fromTop({DM::FEAT_SIDES}));
  const bool kfOneSided = iSides == DM::VAL_SIDES_ONE_SIDED;
  bool fFront = true, fBackX = false, fBackY = false;  // editable
  switch (kiOptions) {
    case DM::VAL_IMAGE_SHIFT_OPTIONS_INDEPENDENT:
      // Any value but one-sided opens the back spins, an unspecified one included.
      fBackX = fBackY = !kfOneSided;
      break;
    // Only one axis follows the front here: MIRROR_X gives {true, true, false, true} below, so
    // back x is locked and back y stays editable.
    case DM::VAL_IMAGE_SHIFT_OPTIONS_MIRROR_X:
    case DM::VAL_IMAGE_SHIFT_OPTIONS_TANDEM_X:
      fBackY = true;
      break;
    case DM::VAL_IMAGE_SHIFT_OPTIONS_MIRROR_Y:
    case DM::VAL_IMAGE_SHIFT_OPTIONS_TANDEM_Y:
      fBackX = true;
      break;
    case DM::VAL_IMAGE_SHIFT_OPTIONS_MIRROR_BOTH:
    case DM::VAL_IMAGE_SHIFT_OPTIONS_MIRROR_X_TANDEM_Y:
    case DM::VAL_IMAGE_SHIFT_OPTIONS_MIRROR_Y_TANDEM_X:
    case DM::VAL_IMAGE_SHIFT_OPTIONS_TANDEM_BOTH:
      break;
    // An option not listed locks all four spins, as both back flags are still false.
    default:
      fFront = false;
      break;
  }
  const bool kafEditable[4] = {fFront, fFront, fBackX, fBackY};
  // Both x spins are updated before both y spins. The index is the child order, so kafEditable
  // must keep that order too.
  for (int i : {0, 2, 1, 3}) {
    m_apSpins[i]->setReadOnly(!kafEditable[i]);
    m_apSpins[i]->updateFromDataModel();
  }
}
