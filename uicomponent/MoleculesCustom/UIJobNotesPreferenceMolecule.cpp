/*
 * Keeps the list's option setting in step with a text setting and a flag setting. A change of the
 * text or the flag selects the matching list entry, while another change in the current settings
 * writes the list's entry back to both. Activation starts with the direction from the settings to
 * the list, so a stored note decides the first selection. Updating the list compares before it
 * writes, which lets the exchange come to rest.
 */
#include "UIJobNotesPreferenceMolecule.h"

#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "FeatureChangeNotification.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "SetOfSettingIds.h"
#include "SettingsInstanceId.h"
#include "StringFeatureRef.h"
#include "UIDescriptors.h"
#include "ValueId.h"

namespace jobnotes {
namespace DM = DataModelIds;
constexpr unsigned int kFeaturePriority = 26018;
}  // namespace jobnotes

UIJobNotesPreferenceMolecule::UIJobNotesPreferenceMolecule(const _UIMoleculeInitStruct& krInit)
    : UIEditableListMolecule(krInit) {
  if (m_pMoleculeData != nullptr)
    for (const auto& krap : m_pMoleculeData->getControls()) {
      // Only this kind carries the record cast to below. A zero reference leaves its member at
      // FEAT_ANY, and with several such records the last nonzero reference wins.
      if (krap->getKind() != 23) continue;
      const auto* kp = static_cast<const UIJobNotesSettingsRecord*>(krap->record().pKindRecord);
      if (kp == nullptr) continue;
      const ListOfFeaturesRef koContext = getContext();
      if (kp->text != 0) m_fwcDM = makeSettingIdentifierFromReference(koContext, kp->text);
      if (kp->flag != 0) m_fwcUnspecifiedFlag = makeSettingIdentifierFromReference(koContext, kp->flag);
    }
  using DataModelIds::FEAT_ANY;
  X_ASSERT((m_fwcDM.GetLeafFeatureEnum() != FEAT_ANY));
  X_ASSERT((m_fwcUnspecifiedFlag.GetLeafFeatureEnum() != FEAT_ANY));
}

UIJobNotesPreferenceMolecule::~UIJobNotesPreferenceMolecule() = default;

// One loop serves both directions, so that registering and unregistering cover the same settings
// with the same priority. A setting left at FEAT_ANY is skipped.
void UIJobNotesPreferenceMolecule::observe(bool fRegister) {
  if (m_pFeatureServices == nullptr) return;
  for (const SettingIdentifier* kp : {&m_fwcDM, &m_fwcUnspecifiedFlag, &m_featureId}) {
    if (kp->GetLeafFeatureEnum() == DataModelIds::FEAT_ANY) continue;
    if (fRegister)
      m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), *kp,
                                           jobnotes::kFeaturePriority);
    else
      m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT), *kp,
                                             jobnotes::kFeaturePriority);
  }
}

void UIJobNotesPreferenceMolecule::activate() {
  observe(true);
  // The option gets its value before the base class activates, so the base already finds the
  // stored note selected.
  updateListFromModel();
  UIEditableListMolecule::activate();
}

void UIJobNotesPreferenceMolecule::deactivate() {
  observe(false);
  UIEditableListMolecule::deactivate();
}

void UIJobNotesPreferenceMolecule::collectReachableTargets(SetOfSettingIds& ro) {
  UIEditableListMolecule::collectReachableTargets(ro);
  for (const SettingIdentifier* kp : {&m_fwcDM, &m_fwcUnspecifiedFlag})
    if (kp->GetLeafFeatureEnum() != DataModelIds::FEAT_ANY) ro.InsertSetting(*kp);
}

// The flag outranks the text: when it is true the text is not even read. With the flag false and
// the text empty, the list keeps its entry.
void UIJobNotesPreferenceMolecule::updateListFromModel() {
  using namespace jobnotes;
  DataModelFeatureServices* p = m_pFeatureServices;
  if (p == nullptr || !p->IsFeatureSupported(m_featureId, true)) return;
  bool fFlag = false;
  if (p->IsFeatureSupported(m_fwcUnspecifiedFlag, true))
    p->GetBooleanFeature(m_fwcUnspecifiedFlag).GetValue(fFlag, DM::E_UNSUPPORTED_OK);
  OptionFeatureRef oList = p->GetOptionFeature(m_featureId);
  if (fFlag) {
    ValueId oNow(DM::VAL_UNSPECIFIED);
    // Writing a value already set could raise another notification and start the exchange again,
    // so an equal value ends here.
    if (oList.GetValue(oNow, DM::E_UNSUPPORTED_OK) && oNow.GetValueEnum() == DM::VAL_UNSPECIFIED) return;
    oList.SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
    return;
  }
  CXString cs;
  if (p->IsFeatureSupported(m_fwcDM, true)) p->GetStringFeature(m_fwcDM).GetValue(cs, DM::E_UNSUPPORTED_OK);
  if (cs.IsEmpty()) return;
  ValueId oNow(DM::VAL_UNSPECIFIED);
  // The unspecified entry is ruled out before the texts are compared, so a note that reads just
  // like that entry's display text is still written.
  if (oList.GetValue(oNow, DM::E_UNSUPPORTED_OK) && oNow.GetValueEnum() != DM::VAL_UNSPECIFIED &&
      oNow.GetDisplayString().Compare(cs) == 0)
    return;
  oList.SetValue(cs, true);
}

// Derives both settings from the chosen entry: the unspecified one gives flag true and an empty
// text, an entry shown as Draft gives flag false and the text Draft. The value starts as
// unspecified, so if the read leaves it untouched it counts as no note.
void UIJobNotesPreferenceMolecule::updateModelFromList() {
  using namespace jobnotes;
  DataModelFeatureServices* p = m_pFeatureServices;
  if (p == nullptr || !p->IsFeatureSupported(m_featureId, true)) return;
  ValueId oValue(DM::VAL_UNSPECIFIED);
  p->GetOptionFeature(m_featureId).GetValue(oValue, DM::E_UNSUPPORTED_OK);
  const bool kfNone = oValue.GetValueEnum() == DM::VAL_UNSPECIFIED;
  if (p->IsFeatureSupported(m_fwcUnspecifiedFlag, true)) p->GetBooleanFeature(m_fwcUnspecifiedFlag).SetValue(kfNone);
  if (p->IsFeatureSupported(m_fwcDM, true))
    p->GetStringFeature(m_fwcDM).SetValue(kfNone ? CXString() : oValue.GetDisplayString());
}

void UIJobNotesPreferenceMolecule::ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) {
  bool fListChanged = false, fModelChanged = false;
  if (const auto* kp = dynamic_cast<const NotificationBundle*>(&kroNotification)) {
    for (NotificationBundleIterator it = kp->GetIterator(); it.MoreNotifications();) {
      const auto* kpChange = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
      if (kpChange == nullptr || kpChange->GetSettingsInstanceId().GetSettingsEnum() != DataModelIds::SETTINGS_CURRENT)
        continue;
      const auto keLeaf = kpChange->GetSettingIdWithContext().GetLeafFeatureEnum();
      // Only the leaf is compared, not the context. Whatever is neither text nor flag counts as a
      // list change, the list's own option included.
      if (keLeaf == m_fwcDM.GetLeafFeatureEnum() || keLeaf == m_fwcUnspecifiedFlag.GetLeafFeatureEnum())
        fModelChanged = true;
      else
        fListChanged = true;
    }
  }
  // Text and flag go into the list before the base class handles the notification, and the list is
  // written back only after it. When one bundle holds both kinds of change, the write-back thus
  // uses the entry that the new text or flag selected.
  if (fModelChanged) updateListFromModel();
  UIEditableListMolecule::ProcessNotification(kroNotification, uiPriority);
  if (fListChanged) updateModelFromList();
}
