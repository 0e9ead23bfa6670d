/*
 * Runs the paper size button from opening its menu to settling the user's choice, and watches the
 * edits of the paper size setup group. A choice passes through the generic menu handling inside an
 * open transaction; the effective size that results is then tested, and the outcome decides
 * whether the transaction is kept. Remove events are observed only between activation and
 * deactivation and are answered with a second event for the same feature. The setup part compares
 * the automatic scale from before an edit is handled with the scale found afterwards.
 */
#include "UIPaperSizeMenuMolecule.h"

#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "EventId.h"
#include "EventWithFeatureNotification.h"
#include "IntegerFeatureRef.h"
#include "MediaHandler.h"
#include "OptionFeatureRef.h"
#include "SetOfSettingIds.h"
#include "TransactionRef.h"
#include "UIDescriptors.h"
#include "UIEventProcessor.h"
#include "UIMenuControlData.h"
#include "UIMenuItemData.h"
#include "UIPaperMoleculeSupport.h"
#include "UIPaperSizeMenu.h"
#include "UiDialogs.h"
#include "UiRangeControls.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace {
constexpr int kPsmmRangeDialog = 232, kPsmmDeleteEvent = 21033;
}  // namespace

UIPaperSizeMenuMolecule::UIPaperSizeMenuMolecule(const _UIMoleculeInitStruct& krInit) : UIMenuMolecule(krInit) {}

UIPaperSizeMenuMolecule::~UIPaperSizeMenuMolecule() = default;

// Both offsets can apply together: a molecule at y = 100 with both flags set opens its menu at 100
// + 13 + 9 = 122.
POINT UIPaperSizeMenuMolecule::menuLocation() const {
  POINT pt = m_location;
  if (m_pMenuControlData != nullptr) {
    if (m_pMenuControlData->kind().bOffset != 0) pt.y += 13;
    if (m_pMenuControlData->kind().bSecondPlacement != 0) pt.y += 9;
  }
  return pt;
}

void UIPaperSizeMenuMolecule::createPopupMenu(const UIControlData*, HWND hwndParent, HFONT hFont, HFONT hBoldFont) {
  if (m_pMenuControlData == nullptr) return;
  // The previous menu is freed before its pointer is replaced, so nothing may hold on to it across
  // a reopening; on the first call the pointer may be null, which delete accepts.
  delete m_pPopupMenu;
  m_pPopupMenu = new UIPaperSizeMenu(hwndParent, m_pMenuControlData->getSections(), hFont, hBoldFont, menuLocation(),
                                     m_pItemIdGenerator, m_pFeatureServices, m_pStringGenerator, getContext(), 0,
                                     m_pMenuControlData->kind().iHideMixedSizes);
}

// Takes the same sections, context and mixed-size flag as the displayed menu, so both lay out the
// same entries; only the owner window, fonts and position are left empty. The caller owns the
// result, which is null without control data.
std::unique_ptr<UIPopupMenu> UIPaperSizeMenuMolecule::createTemporaryMenu() {
  if (m_pMenuControlData == nullptr) return nullptr;
  return std::make_unique<UIPaperSizeMenu>(nullptr, m_pMenuControlData->getSections(), nullptr, nullptr, POINT{0, 0},
                                           m_pItemIdGenerator, m_pFeatureServices, m_pStringGenerator, getContext(), 0,
                                           m_pMenuControlData->kind().iHideMixedSizes);
}

void UIPaperSizeMenuMolecule::activate() {
  UIMenuMolecule::activate();
  if (m_pFeatureServices != nullptr)
    m_pFeatureServices->RegisterObserver(*this, EventId(DM::EVENT_DRIVER_UI_REMOVE), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
}

void UIPaperSizeMenuMolecule::deactivate() {
  UIMenuMolecule::deactivate();
  // Must name the same event and priority as the registration in activate.
  if (m_pFeatureServices != nullptr)
    m_pFeatureServices->UnregisterObserver(*this, EventId(DM::EVENT_DRIVER_UI_REMOVE), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
}

void UIPaperSizeMenuMolecule::collectReachableTargets(SetOfSettingIds& ro) {
  UIMenuMolecule::collectReachableTargets(ro);
  ro.InsertSetting(UIPaperMolecules::inContext(getContext(), {DM::FEAT_PRIV_UI_IS_CUSTOM_EFFECTIVE_SIZE}));
  ro.InsertSetting(UIPaperMolecules::inContext(getContext(), {DM::FEAT_PRIV_UI_IS_CUSTOM_APP_SZIE}));
}

void UIPaperSizeMenuMolecule::processUserSelection(HWND hwndOwner, const UIMenuItemBaseData* kpItem) {
  if (m_pFeatureServices == nullptr || kpItem == nullptr) {
    UIMenuMolecule::processUserSelection(hwndOwner, kpItem);
    return;
  }
  const SettingIdentifier koChosen = kpItem->getFeatureSetting(getContext());
  // An item whose setting ends in FEAT_ANY, or in an unsupported feature, has no option to
  // remember, so there is nothing to write back for it after a refusal.
  const bool kfOption = koChosen.GetLeafFeatureEnum() != DM::FEAT_ANY && m_pFeatureServices->IsFeatureSupported(koChosen, true);
  ValueId oBefore(DM::VAL_UNSPECIFIED);
  const bool kfHadValue = kfOption && m_pFeatureServices->GetOptionFeature(koChosen).GetValue(oBefore, DM::E_UNSUPPORTED_OK);
  // Opened before the generic handling, and after the old value was read, so that closing it can
  // still decide about the changes the choice makes.
  OdqUniquePtr<TransactionRef> apoTransaction = m_pFeatureServices->GetOpenTransactionRef();
  UIMenuMolecule::processUserSelection(hwndOwner, kpItem);
  // Read after the choice was applied: the range test uses the size now in effect, not the value
  // of the menu entry.
  const int kiSize = UIPaperMolecules::optionValue(m_pFeatureServices, UIPaperMolecules::inContext(getContext(), {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION}));
  bool fKeep = true;
  MediaHandler* pMedia = UIPaperMolecules::mediaHandler(m_pFeatureServices);
  // Entries below 5000 are kept without a test, as is every choice when there is no media handler
  // or event processor. Otherwise an out-of-range size opens the dialog, and its answer becomes
  // fKeep.
  if (kpItem->getValue() >= 5000 && pMedia != nullptr &&
      !pMedia->IsMediaSizeInRange(ValueId(static_cast<DM::tagValueEnum>(kiSize))) && m_pEventProcessor != nullptr)
    fKeep = m_pEventProcessor->displayDialog(kPsmmRangeDialog, getContext(), hwndOwner);
  if (apoTransaction) apoTransaction->Close(fKeep);
  // A refusal leaves the previous size, also where the generic choice closed
  // transactions of its own.
  if (!fKeep && kfOption && UIPaperMolecules::optionValue(m_pFeatureServices, koChosen) != static_cast<int>(oBefore.GetValueEnum())) {
    // An option that had no readable value before goes back to VAL_UNSPECIFIED instead of to a
    // remembered one.
    if (kfHadValue)
      m_pFeatureServices->GetOptionFeature(koChosen).SetValue(oBefore, true, false);
    else
      m_pFeatureServices->GetOptionFeature(koChosen).SetValue(ValueId(DM::VAL_UNSPECIFIED), true, false);
  }
}

void UIPaperSizeMenuMolecule::ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) {
  const auto* kp = dynamic_cast<const EventWithFeatureNotification*>(&kroNotification);
  // The event has to match twice, by its target molecule and by its feature, so other paper size
  // menus that observe the same event ignore it.
  if (kp != nullptr && kp->GetEventId().GetEventEnum() == DM::EVENT_DRIVER_UI_REMOVE && kp->GetParam() == static_cast<UIMolecule*>(this) &&
      m_pMenuControlData != nullptr && m_pFeatureServices != nullptr &&
      kp->GetFeatureIdWithContext() == getMenuFeatureId()) {
    OdqUniquePtr<TransactionRef> apoTransaction = m_pFeatureServices->GetOpenTransactionRef();
    m_pFeatureServices->ProcessEvent(EventWithFeatureNotification(EventId(static_cast<DM::EventEnum>(kPsmmDeleteEvent)),
                                                                  kp->GetFeatureIdWithContext(), nullptr));
    if (apoTransaction) apoTransaction->Close(true);
  }
  // The base class gets every notification, including a remove event already answered above.
  UIMenuMolecule::ProcessNotification(kroNotification, uiPriority);
}

UIPaperSizeSetupMolecule::UIPaperSizeSetupMolecule(const _UIMoleculeInitStruct& krInit) : UICompositeMolecule(krInit) {}

UIPaperSizeSetupMolecule::~UIPaperSizeSetupMolecule() = default;

bool UIPaperSizeSetupMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message != WM_COMMAND || HIWORD(krMessage.wParam) != EN_KILLFOCUS)
    return UICompositeMolecule::handleMessage(krMessage);
  DataModelFeatureServices* p = UIMolecule::m_pFeatureServices;
  const ListOfFeaturesRef koContext = UIMolecule::getContext();
  const SettingIdentifier koMode = UIPaperMolecules::inContext(koContext, {DM::FEAT_FIT_FORCE_TO_PAGE});
  if (UIPaperMolecules::optionValue(p, koMode) != DM::VAL_FIT_FORCE_TO_PAGE_AUTO_SCALE)
    return UICompositeMolecule::handleMessage(krMessage);
  MediaHandler* pMedia = UIPaperMolecules::mediaHandler(p);
  // Taken before the base class handles the lost focus, since that handling may store the edited
  // values the calculation could depend on. Without a media handler 100 is assumed.
  const int kiAuto = pMedia != nullptr ? pMedia->CalculateAutoScale() : 100;
  const bool kfHandled = UICompositeMolecule::handleMessage(krMessage);
  int iScale = 0;
  if (p != nullptr)
    p->GetIntegerFeature(UIPaperMolecules::inContext(koContext, {DM::FEAT_SCALING_FIT_TO}))
        .GetValue(iScale, DM::E_UNSUPPORTED_OK);
  // With an automatic scale of 94, an edit that leaves 94 stays automatic, while one that leaves
  // 80 switches the mode to manual.
  if (kiAuto != iScale && p != nullptr)
    p->GetOptionFeature(koMode).SetValue(ValueId(DM::VAL_FIT_FORCE_TO_PAGE_MANUAL_SCALE), true, false);
  return kfHandled;
}
