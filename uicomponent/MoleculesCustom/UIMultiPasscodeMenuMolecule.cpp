#include "UIMultiPasscodeMenuMolecule.h"

#include "BooleanFeatureRef.h"
#include "ByteBuffer.h"
#include "BytesFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PasscodeManager.h"
#include "SetOfSettingIds.h"
#include "StringFeatureRef.h"
#include "TransactionRef.h"
#include "UIButtonControl.h"
#include "UIControlIdGenerator.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIDescriptors.h"
#include "UIEventIds.h"
#include "UIEventProcessor.h"
#include "UIMenuControlData.h"
#include "UIMenuItemData.h"
#include "UIPasscodeHelper.h"
#include "UIPopupMenuItem.h"
#include "UiMenus.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace multipasscode {

namespace DM = DataModelIds;

constexpr int kAddAction = 16, kDeleteAction = 17, kEditAction = 21;

bool Supported(DataModelFeatureServices* p, const SettingIdentifier& kro) {
  return p != nullptr && p->IsFeatureSupported(kro, true);
}
int32_t Option(DataModelFeatureServices* p, const SettingIdentifier& kro) {
  ValueId o;
  if (!Supported(p, kro) || !p->GetOptionFeature(kro).GetValue(o, DM::E_UNSUPPORTED_OK)) return 0;
  return static_cast<int32_t>(o.GetValueEnum());
}
CXString Display(DataModelFeatureServices* p) {
  CXString cs;
  const SettingIdentifier ko(DM::FEAT_PRIV_UI_SELECTED_PASSCODE_DISPLAY);
  if (Supported(p, ko)) p->GetStringFeature(ko).GetValue(cs, DM::E_UNSUPPORTED_OK);
  return cs;
}
CXString AsText(const ByteBuffer& krbuf) {
  return CXString(reinterpret_cast<const char*>(krbuf.data()), static_cast<int>(krbuf.size()));
}

// A stored passcode's entry: value and action parameter its index in the
// store. Its command id is drawn from the menu's counter: ids made from
// action items' numbers would be one id for every stored passcode.
class PasscodeEntry final : public UIPopupMenuActionItem {
 public:
  PasscodeEntry(HMENU hMenu, const SettingIdentifier& kroFeature, const CXString& krcsText, HFONT hFont, UINT uState,
                UIControlIdGenerator* pIds, int iMenu, DataModelFeatureServices* pServices,
                UIDataDrivenStringGenerator* pStrings, const ListOfFeaturesRef& kroPath, int iIndex)
      : UIPopupMenuActionItem(hMenu, nullptr, hFont, uState, pIds, iMenu, pServices, pStrings, kroPath, -1),
        m_oData(1, iIndex, krcsText, kroFeature, UIMultiPasscodeMenu::kSelectPasscodeAction, iIndex, 0, true) {
    m_pData = &m_oData;
    if (m_pIdGenerator != nullptr) m_iId = m_pIdGenerator->getMenuItemId(m_iMenu);
  }
  CXString getDisplayString() override { return m_oData.getDisplayText(); }

 private:
  UIDynamicMenuItemData m_oData;
};

}  // namespace multipasscode

// ---- the menu ----

UIMultiPasscodeMenu::UIMultiPasscodeMenu(HWND hwndOwner, std::vector<const UIMenuSectionData*> vpSections,
                                         HFONT hItemFont, HFONT hHeaderFont, POINT ptAnchor,
                                         UIControlIdGenerator* pIdGenerator, DataModelFeatureServices* pFeatureServices,
                                         UIDataDrivenStringGenerator* pStringGenerator, ListOfFeaturesRef oPath)
    : UIPopupMenu(hwndOwner, std::move(vpSections), hItemFont, hHeaderFont, ptAnchor, pIdGenerator, pFeatureServices,
                  pStringGenerator, std::move(oPath), 0) {}

UIMultiPasscodeMenu::~UIMultiPasscodeMenu() = default;

void UIMultiPasscodeMenu::buildHelper() {
  m_apoHelper = std::make_unique<UIPasscodeHelper>(m_pEventProcessor, m_pFeatureServices, m_oPasscodeFeature, m_hwndOwner);
}

void UIMultiPasscodeMenu::addMenuSections() {
  if (m_apoHelper) {
    PasscodeManager& roStore = m_apoHelper->getPasscodeManager();
    std::vector<PasscodeManager::PasscodeData> vEntries;
    roStore.GetPasscodeList(vEntries);
    const int kiSelected = roStore.GetDatabaseIndex();
    for (const PasscodeManager::PasscodeData& kr : vEntries) {
      const bool kfValid = m_apoHelper->obeysPasscodeRules(kr.bufPasscode);
      UINT uState = kfValid ? 0u : UIPopupMenuItem::kStateGrayed;
      if (kfValid && kr.iIndex == kiSelected) uState |= UIPopupMenuItem::kStateChecked;
      auto* p = new multipasscode::PasscodeEntry(
          m_hMenu, m_oPasscodeFeature,
          UIDataDrivenStringGenerator::generateMultiPasscodeString(kr.csName, multipasscode::AsText(kr.bufPasscode)),
          m_hItemFont, uState, m_pIdGenerator, m_iMenuNumber, m_pFeatureServices, m_pStringGenerator, m_oPath,
          kr.iIndex);
      appendMenuItem(p);
      if (appendItem(p, m_hMenu)) addMenuId(p->getId(), true);
    }
  }
  AppendMenuW(m_hMenu, MF_SEPARATOR, 0, nullptr);
  for (const UIMenuSectionData* kpSection : m_vpSections) {
    if (kpSection == nullptr) continue;
    for (const auto& krap : kpSection->getItems()) {
      if (krap->getKind() != 1) continue;
      const UINT kuState =
          isFeatureEnabled(krap->getActionFeatureSetting(m_oPath)) ? 0u : UIPopupMenuItem::kStateGrayed;
      auto* p = new UIPopupMenuActionItem(m_hMenu, krap.get(), m_hItemFont, kuState, m_pIdGenerator, m_iMenuNumber,
                                          m_pFeatureServices, m_pStringGenerator, m_oPath);
      appendMenuItem(p);
      if (appendItem(p, m_hMenu)) addMenuId(p->getId(), true);
    }
  }
}

// ---- the molecule ----

UIMultiPasscodeMenuMolecule::UIMultiPasscodeMenuMolecule(const _UIMoleculeInitStruct& krInit)
    : UIMenuMolecule(krInit) {}

UIMultiPasscodeMenuMolecule::~UIMultiPasscodeMenuMolecule() = default;

void UIMultiPasscodeMenuMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) {
  m_hWndParent = hwndParent;
  m_hFont = hFont;
  m_hBoldFont = hBoldFont;
  m_pToolTips = pToolTips;
  if (m_pMoleculeData != nullptr)
    for (const auto& krap : m_pMoleculeData->getControls()) {
      if (krap->getKind() == 11)
        createPopupMenu(krap.get(), hwndParent, hFont, hBoldFont);
      else
        X_ASSERT((false), u"Unknown control type in UIMenuMolecule");
    }
  if (m_oPasscodeFeature.GetLeafFeatureEnum() != DataModelIds::FEAT_ANY)
    m_bReadOnly = isReadOnlyFeature(m_oPasscodeFeature, false);
}

void UIMultiPasscodeMenuMolecule::setButtonValue() {
  if (m_pButton != nullptr) m_pButton->setButtonDisplayName(multipasscode::Display(m_pFeatureServices));
}

POINT UIMultiPasscodeMenuMolecule::menuLocation() const {
  POINT pt = m_location;
  if (m_pMenuControlData != nullptr && m_pMenuControlData->kind().bOffset != 0) pt.y += 13;
  if (m_fHasLabel) pt.y += 9;
  return pt;
}

void UIMultiPasscodeMenuMolecule::createPopupMenu(const UIControlData*, HWND hwndParent, HFONT hFont, HFONT hBoldFont) {
  if (m_pMenuControlData == nullptr) return;
  m_oPasscodeFeature = getMenuFeatureId();
  delete m_pPopupMenu;
  auto* pMenu = new UIMultiPasscodeMenu(hwndParent, m_pMenuControlData->getSections(), hFont, hBoldFont, menuLocation(),
                                        m_pItemIdGenerator, m_pFeatureServices, m_pStringGenerator, getContext());
  pMenu->setPasscodeFeature(m_oPasscodeFeature);
  pMenu->setEventProcessor(m_pEventProcessor);
  pMenu->buildHelper();
  m_pPopupMenu = pMenu;
  m_pMultiPasscodeMenu = pMenu;
  pMenu->getHelper()->refreshSelectedPasscodeDisplay();
}

void UIMultiPasscodeMenuMolecule::processAction(const UIMenuItemBaseData* kpItem, HWND hwndOwner) {
  using namespace multipasscode;
  if (kpItem == nullptr) return;
  UIPasscodeHelper* pHelper = m_pMultiPasscodeMenu != nullptr ? m_pMultiPasscodeMenu->getHelper() : nullptr;
  if (pHelper == nullptr) {
    UIMenuMolecule::processAction(kpItem, hwndOwner);
    return;
  }
  switch (kpItem->getActionCode()) {
    case kAddAction:
      pHelper->handleAddRequest();
      break;
    case kDeleteAction: {
      PasscodeManager& roStore = pHelper->getPasscodeManager();
      roStore.DeletePasscode(roStore.GetDatabaseIndex());
      OdqUniquePtr<TransactionRef> apoTransaction = m_pFeatureServices->GetOpenTransactionRef();
      if (Supported(m_pFeatureServices, m_oPasscodeFeature))
        m_pFeatureServices->GetBytesFeature(m_oPasscodeFeature).SetValue(ByteBuffer());
      if (Supported(m_pFeatureServices, SettingIdentifier(DM::FEAT_PRIV_UI_SELECTED_PASSCODE_DISPLAY)))
        m_pFeatureServices
            ->GetStringFeature(SettingIdentifier(DM::FEAT_PRIV_UI_SELECTED_PASSCODE_DISPLAY))
            .SetValue(CXString());
      if (apoTransaction) apoTransaction->Close(true);
      break;
    }
    case kEditAction:
      pHelper->handleEditRequest();
      break;
    case UIMultiPasscodeMenu::kSelectPasscodeAction:
      pHelper->processPasscodeSelection(kpItem->getActionParameter());
      break;
    default:
      UIMenuMolecule::processAction(kpItem, hwndOwner);
      break;
  }
  if (m_pEventProcessor != nullptr) m_pEventProcessor->notifyDataModel(DataModelIds::EVENT_DRIVER_UI_VALIDATE, nullptr);
}

bool UIMultiPasscodeMenuMolecule::validateData() {
  using namespace multipasscode;
  DataModelFeatureServices* p = m_pFeatureServices;
  const bool kfShown = !Display(p).IsEmpty();
  if (Option(p, SettingIdentifier(DM::FEAT_JOB_TYPE)) == DM::VAL_JOB_TYPE_SAVE) {
    bool fSecure = false;
    const SettingIdentifier ko(DM::FEAT_SECURE_SAVED_JOB);
    if (!Supported(p, ko) || !p->GetBooleanFeature(ko).GetValue(fSecure, DM::E_UNSUPPORTED_OK) || !fSecure) return true;
    return kfShown;
  }
  if (static_cast<int32_t>(m_oPasscodeFeature.GetLeafFeatureEnum()) == DM::FEAT_SAVE_PASSWORD) {
    const SettingIdentifier koContext(DM::FEAT_JOB_SAVE_DISPOSITION, DM::FEAT_SAVE_INFO,
                                      DM::FEAT_SAVE_CONTEXT);
    if (Supported(p, koContext) && Option(p, koContext) == DM::VAL_SAVE_CONTEXT_PUBLIC) return true;
  }
  return kfShown;
}

void UIMultiPasscodeMenuMolecule::collectReachableTargets(SetOfSettingIds& ro) {
  UIMenuMolecule::collectReachableTargets(ro);
  if (m_oPasscodeFeature.GetLeafFeatureEnum() != DataModelIds::FEAT_ANY) ro.InsertSetting(m_oPasscodeFeature);
}
