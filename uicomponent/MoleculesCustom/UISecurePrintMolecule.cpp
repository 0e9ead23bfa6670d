/*
 * Runs a passcode entry with a confirmation, whose target features depend on the job type.
 * doConstruction picks an entry feature, a passcode feature and an optional enabling feature, and
 * the remaining methods work on those three. The entry's length decides whether the confirmation
 * may be used, and that decision is kept in a member, in a model flag and in the edit's enabled
 * state. validateData finally requires the entry and the passcode to be equal and within the
 * rules, unless the enabling feature says that no passcode is needed.
 */
#include "UISecurePrintMolecule.h"

#include <vector>

#include "BooleanFeatureRef.h"
#include "ByteBuffer.h"
#include "BytesFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "DebugMessageCategories.h"
#include "FeatureId.h"
#include "IDataUpdater.h"
#include "OdqSharedPtr.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OptionWithState.h"
#include "OrdanDebugMsg.h"
#include "PasscodeUtility.h"
#include "SetOfSettingIds.h"
#include "TransactionRef.h"
#include "UIAccountingMoleculeSupport.h"
#include "UIDescriptors.h"
#include "UIEditControl.h"
#include "UIEditMolecule.h"
#include "UIPasscodeHelper.h"
#include "UITextMolecule.h"
#include "UiDialogs.h"
#include "UiWindows.h"
#include "ValueId.h"
#include "OrdanAssert.h"

namespace DM = DataModelIds;

namespace secureprint {

namespace DM = DataModelIds;
// The confirmation starts 25 below the entry in a molecule 46 high, which leaves 46 - 25 = 21 for
// it.
constexpr int kConfirmationOffset = 25, kMoleculeHeight = 46, kTypedLimit = 31;

// The path is built from the outside in: context, save disposition, save info, then the leaf. The
// order of the pushes is part of the identifier.
SettingIdentifier SaveInfo(ListOfFeaturesRef oContext, int32_t iLeaf) {
  SettingIdentifier o = makeSettingIdentifier(oContext, DM::FEAT_JOB_SAVE_DISPOSITION);
  o.PushFeature(FeatureId(DM::FEAT_SAVE_INFO));
  o.PushFeature(FeatureId(static_cast<DM::tagFeatureEnum>(iLeaf)));
  return o;
}
using accountingsupport::Option;
using accountingsupport::Supported;
// Compares value ids and ignores each option's state, so a value that is listed but restricted
// still counts as offered. Unsupported features and missing capabilities give false.
bool Offers(DataModelFeatureServices* p, const SettingIdentifier& kro, int32_t iValue) {
  if (!Supported(p, kro)) return false;
  const OdqUniquePtr<const OptionCapability> kapo = p->GetOptionFeature(kro).GetOptionCapabilities();
  for (unsigned int i = 0; kapo && i < static_cast<unsigned int>(kapo->GetNumberOfValues()); ++i)
    if (static_cast<int32_t>(kapo->GetOptionWithState(i).GetValueId().GetValueEnum()) == iValue) return true;
  return false;
}

}  // namespace secureprint

namespace sp = secureprint;

UISecurePrintMolecule::UISecurePrintMolecule(const _UIMoleculeInitStruct& krInit) : UICompositeMolecule(krInit) {
  // During construction a virtual call cannot reach a derived override, and the qualified name
  // makes that plain.
  UISecurePrintMolecule::doConstruction();
}

UISecurePrintMolecule::~UISecurePrintMolecule() = default;

// The order matters: the job type selects the features, and the passcode feature's leaf then
// selects the length limits.
void UISecurePrintMolecule::doConstruction() {
  const ListOfFeaturesRef koContext = getContext();
  m_iJobType =
      sp::Option(UIMolecule::m_pFeatureServices, makeSettingIdentifier(koContext, DM::FEAT_JOB_TYPE));
  if (m_iJobType == DM::VAL_JOB_TYPE_SECURE_PRINT) {
    m_oEntryFeature = makeSettingIdentifier(koContext, DM::FEAT_PRIV_UI_SECURE_PRINT_PASSCODE);
    m_oPasscodeFeature = makeSettingIdentifier(koContext, DM::FEAT_JOB_PASSWORD);
    // FEAT_ANY means there is no condition, so validateData checks the passcode every time for
    // secure print.
    m_oEnablingFeature = SettingIdentifier(sp::DM::FEAT_ANY);
  } else {
    m_oEntryFeature = makeSettingIdentifier(koContext, DM::FEAT_PRIV_UI_SAVE_PASSCODE);
    m_oPasscodeFeature = sp::SaveInfo(koContext, DM::FEAT_SAVE_PASSWORD);
    // A save job depends on a boolean feature, the other types on the save context being private;
    // validateData tells the two apart by this leaf.
    m_oEnablingFeature = m_iJobType == DM::VAL_JOB_TYPE_SAVE
                             ? makeSettingIdentifier(koContext, DM::FEAT_SECURE_SAVED_JOB)
                             : sp::SaveInfo(koContext, DM::FEAT_SAVE_CONTEXT);
  }
  PasscodeUtility oRules(UIMolecule::m_pFeatureServices, nullptr, nullptr);
  bool fFound = false;
  const auto keFeature = m_oPasscodeFeature.GetLeafFeatureEnum();
  m_iMinimumLength = oRules.GetMinimumPasscodeLength(keFeature, fFound);
  m_iMaximumLength = oRules.GetMaximumPasscodeLength(keFeature, fFound);
  // Roles go by position among the children: the first edit is the entry and the second the
  // confirmation, and likewise for the labels. Further ones are ignored, so reordering the
  // definition swaps the roles.
  for (const auto& krap : getChildren()) {
    if (auto* pEdit = dynamic_cast<UIEditMolecule*>(krap.get())) {
      if (m_pEntryEdit == nullptr)
        m_pEntryEdit = pEdit;
      else if (m_pConfirmationEdit == nullptr)
        m_pConfirmationEdit = pEdit;
    } else if (auto* pText = dynamic_cast<UITextMolecule*>(krap.get())) {
      if (m_pFirstLabel == nullptr)
        m_pFirstLabel = pText;
      else if (m_pSecondLabel == nullptr)
        m_pSecondLabel = pText;
    }
  }
  if (m_pEntryEdit != nullptr || m_pConfirmationEdit != nullptr) UIMolecule::m_size = SIZE{0, sp::kMoleculeHeight};
}

// Saved print jobs need a private storage context on offer, and a save job needs the secure-job
// feature; any other type, secure print included, always gets the molecule.
int UISecurePrintMolecule::needsToExist() {
  switch (m_iJobType) {
    case DM::VAL_JOB_TYPE_PERSONAL_SAVED_PRINT:
    case DM::VAL_JOB_TYPE_SAVED_PRINT: {
      const SettingIdentifier koContext = sp::SaveInfo(getContext(), DM::FEAT_SAVE_CONTEXT);
      return sp::Offers(UIMolecule::m_pFeatureServices, koContext, DM::VAL_SAVE_CONTEXT_PRIVATE) ? 1 : 0;
    }
    case DM::VAL_JOB_TYPE_SAVE:
      return sp::Supported(UIMolecule::m_pFeatureServices,
                           makeSettingIdentifier(getContext(), DM::FEAT_SECURE_SAVED_JOB))
                 ? 1
                 : 0;
    default:
      return 1;
  }
}

// The children are placed by setLocationAndWidth alone.
void UISecurePrintMolecule::setLocation(POINT) {}

// Location and width are recorded for every job type, but the edits are placed only for the four
// types tested here. With y at 100 the entry goes to 100 and the confirmation to 125.
void UISecurePrintMolecule::setLocationAndWidth(POINT ptLocation, int iWidth) {
  UIMolecule::m_location = ptLocation;
  UIMolecule::m_width = iWidth;
  if (m_iJobType != DM::VAL_JOB_TYPE_SECURE_PRINT && m_iJobType != DM::VAL_JOB_TYPE_SAVE && m_iJobType != DM::VAL_JOB_TYPE_SAVED_PRINT &&
      m_iJobType != DM::VAL_JOB_TYPE_PERSONAL_SAVED_PRINT)
    return;
  if (m_pEntryEdit != nullptr) m_pEntryEdit->setLocationAndWidth(ptLocation, iWidth);
  if (m_pConfirmationEdit != nullptr)
    m_pConfirmationEdit->setLocationAndWidth(POINT{ptLocation.x, ptLocation.y + sp::kConfirmationOffset}, iWidth);
}

// An unsupported feature yields an empty buffer, which callers treat like a passcode that was
// never set.
ByteBuffer UISecurePrintMolecule::bytesOf(const SettingIdentifier& kro) const {
  ByteBuffer buf;
  if (sp::Supported(UIMolecule::m_pFeatureServices, kro)) UIMolecule::m_pFeatureServices->GetBytesFeature(kro).GetValue(buf, sp::DM::E_UNSUPPORTED_OK);
  return buf;
}

SettingIdentifier UISecurePrintMolecule::confirmationFlag() const {
  // The cast lets const methods call getContext() on this object.
  return makeSettingIdentifier(const_cast<UISecurePrintMolecule*>(this)->getContext(),
                               DM::FEAT_PRIV_UI_OK_TO_ENABLE_CONFIRM_PASSCODE);
}

// The member is set first and holds the decision even where the model has no such flag. The window
// is updated last, after the transaction is closed, because the model change may itself enable the
// edit.
void UISecurePrintMolecule::setConfirmationAllowed(bool fAllowed) {
  m_fConfirmationAllowed = fAllowed;
  const SettingIdentifier koFlag = confirmationFlag();
  if (sp::Supported(UIMolecule::m_pFeatureServices, koFlag)) {
    OdqUniquePtr<TransactionRef> apoTransaction = UIMolecule::m_pFeatureServices->GetOpenTransactionRef();
    UIMolecule::m_pFeatureServices->GetBooleanFeature(koFlag).SetValue(fAllowed);
    if (apoTransaction) apoTransaction->Close(true);
  }
  showConfirmationAllowed();
}

// The flag is the model's, for rules that read it; no rule need grey the
// confirmation, so its edit is greyed here, after anything that enables it
// from the model (its activation, a change of the passcode it shows).
void UISecurePrintMolecule::showConfirmationAllowed() {
  // Before the edit has a window there is nothing to grey. The first call from initialize can
  // arrive that early, and activate applies the state later.
  if (m_pConfirmationEdit == nullptr || m_pConfirmationEdit->getEditControl() == nullptr ||
      m_pConfirmationEdit->getEditControl()->getHwnd() == nullptr)
    return;
  // IsWindowEnabled returns a BOOL, in which any nonzero value is true, so it is turned into a
  // bool before the comparison. setEnable is called only when the state differs.
  if ((IsWindowEnabled(m_pConfirmationEdit->getEditControl()->getHwnd()) != FALSE) != m_fConfirmationAllowed)
    m_pConfirmationEdit->getEditControl()->setEnable(m_fConfirmationAllowed);
}

void UISecurePrintMolecule::activate() {
  UICompositeMolecule::activate();
  showConfirmationAllowed();
}

void UISecurePrintMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  // A stored passcode that obeys the rules is copied to the entry feature before the children are
  // initialized. The two features then agree, so validateData can succeed without the user typing
  // it again.
  const ByteBuffer kbufPasscode = bytesOf(m_oPasscodeFeature);
  const bool kfObeys = !kbufPasscode.empty() &&
                       UIPasscodeHelper::obeysPasscodeRules(UIMolecule::m_pFeatureServices, m_oPasscodeFeature.GetLeafFeatureEnum(),
                                                            kbufPasscode);
  if (kfObeys && sp::Supported(UIMolecule::m_pFeatureServices, m_oEntryFeature)) {
    OdqUniquePtr<TransactionRef> apoTransaction = UIMolecule::m_pFeatureServices->GetOpenTransactionRef();
    UIMolecule::m_pFeatureServices->GetBytesFeature(m_oEntryFeature).SetValue(kbufPasscode);
    if (apoTransaction) apoTransaction->Close(true);
  }
  setConfirmationAllowed(kfObeys);
  UICompositeMolecule::initialize(hwndParent, hFont, hBoldFont, pToolTips);
  // Both edits are capped at the maximum length once their controls exist, which is after the base
  // class's initialize.
  for (UIEditMolecule* p : {m_pEntryEdit, m_pConfirmationEdit})
    if (p != nullptr && p->getEditControl() != nullptr)
      SendMessageW(p->getEditControl()->getHwnd(), EM_LIMITTEXT, static_cast<WPARAM>(m_iMaximumLength), 0);
}

bool UISecurePrintMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  // EN_UPDATE is sent after the edit's text has changed, so the length read below already includes
  // the latest keystroke.
  if (krMessage.message == WM_COMMAND && HIWORD(krMessage.wParam) == EN_UPDATE && m_pEntryEdit != nullptr &&
      m_pEntryEdit->getEditControl() != nullptr && LOWORD(krMessage.wParam) == m_pEntryEdit->getEditControl()->getId()) {
    // The buffer holds 31 characters and the terminator; a longer text is cut and counts as 31.
    WCHAR wsz[sp::kTypedLimit + 1] = {};
    const int kiLength = GetWindowTextW(m_pEntryEdit->getEditControl()->getHwnd(), wsz, sp::kTypedLimit + 1);
    // Below the minimum the stored passcode is emptied, so an earlier confirmed one does not
    // outlive the entry it matched. With a minimum of 4, "123" clears it and greys the
    // confirmation, and "1234" allows the confirmation again.
    if (kiLength < m_iMinimumLength && sp::Supported(UIMolecule::m_pFeatureServices, m_oPasscodeFeature)) {
      OdqUniquePtr<TransactionRef> apoTransaction = UIMolecule::m_pFeatureServices->GetOpenTransactionRef();
      UIMolecule::m_pFeatureServices->GetBytesFeature(m_oPasscodeFeature).SetValue(ByteBuffer());
      if (apoTransaction) apoTransaction->Close(true);
    }
    setConfirmationAllowed(kiLength >= m_iMinimumLength);
  }
  // The children handle the message after the decision is made, and may enable the confirmation as
  // they follow the model, so the state is applied once more afterwards.
  const bool kfHandled = UICompositeMolecule::handleMessage(krMessage);
  showConfirmationAllowed();
  return kfHandled;
}

// True means that the data may be accepted, either because no passcode is required or because the
// entry and the passcode agree.
bool UISecurePrintMolecule::validateData() {
  const int32_t kiEnabling = static_cast<int32_t>(m_oEnablingFeature.GetLeafFeatureEnum());
  if (kiEnabling == DM::FEAT_SAVE_CONTEXT) {
    if (sp::Option(UIMolecule::m_pFeatureServices, m_oEnablingFeature) != DM::VAL_SAVE_CONTEXT_PRIVATE) return true;
  } else if (kiEnabling == DM::FEAT_SECURE_SAVED_JOB) {
    bool fSecure = false;
    // An unsupported, unreadable or false flag all mean that the job is not secured, so no
    // passcode is demanded.
    if (!sp::Supported(UIMolecule::m_pFeatureServices, m_oEnablingFeature) ||
        !UIMolecule::m_pFeatureServices->GetBooleanFeature(m_oEnablingFeature).GetValue(fSecure, sp::DM::E_UNSUPPORTED_OK) || !fSecure)
      return true;
  }
  const ByteBuffer kbufPasscode = bytesOf(m_oPasscodeFeature);
  // Two empty buffers compare equal, so the rules check must follow to judge the passcode itself.
  // An entry of 1234 against a passcode of 1243 fails at the comparison and the rules are not
  // consulted.
  return bytesOf(m_oEntryFeature) == kbufPasscode &&
         UIPasscodeHelper::obeysPasscodeRules(UIMolecule::m_pFeatureServices, m_oPasscodeFeature.GetLeafFeatureEnum(), kbufPasscode);
}

// Lists the three features this class writes itself, in addition to the children's. The enabling
// feature is only read here and is left out.
void UISecurePrintMolecule::collectReachableTargets(SetOfSettingIds& roFeatures) {
  UICompositeMolecule::collectReachableTargets(roFeatures);
  roFeatures.InsertSetting(confirmationFlag());
  roFeatures.InsertSetting(m_oEntryFeature);
  roFeatures.InsertSetting(m_oPasscodeFeature);
}

// The molecule observes nothing itself: its children follow the model.
void UISecurePrintMolecule::ProcessNotification(const INotification&, unsigned int) {}

void UISecurePrintMolecule::dump() const {
  // The vector borrows the children's pointers for the length of the call; ownership stays with
  // getChildren().
  std::vector<const UIMessageHandler*> vChildren;
  for (const auto& krap : getChildren()) vChildren.push_back(krap.get());
  dumpFrame("UISecurePrintMolecule", __FILE__, ORDAN_FILE_CATEGORIES, &vChildren, {});
}
