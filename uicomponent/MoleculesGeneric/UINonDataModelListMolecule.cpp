#include "UINonDataModelListMolecule.h"

#include "DataModelFeatureServices.h"
#include "EventId.h"
#include "EventWithFeatureNotification.h"
#include "InfoButton.h"
#include "IntegerFeatureRef.h"
#include "OrdanDebugMsg.h"
#include "SetOfSettingIds.h"
#include "UIControlIdGenerator.h"
#include "UIListBoxControl.h"
#include "UIOptionDataStruct.h"
#include "UIPickOneControlData.h"
#include "UIServices.h"
#include "UITextControl.h"
#include "UiDialogs.h"
#include "UiListNotifications.h"

namespace {
namespace DM = DataModelIds;
constexpr int kiListSourceChanged = 21014;
constexpr unsigned int kuiEventPriority = 26023;  // OBSERVER_PRIORITY_EVENT_DEFAULT
}  // namespace

UINonDataModelListMolecule::UINonDataModelListMolecule(const _UIMoleculeInitStruct& krInit) : UIMolecule(krInit) {
  UINonDataModelListMolecule::doConstruction();
}

UINonDataModelListMolecule::~UINonDataModelListMolecule() {
  delete m_pInfoButton;
  m_pInfoButton = nullptr;
  delete m_pLabel;
  delete m_pListBoxControl;
  for (_UIOptionDataStruct* p : m_itemData) delete p;
}

void UINonDataModelListMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UINonDataModelListMolecule dump");
  if (m_pLabel != nullptr) X_DEBUG_MSG(DebugMessageCategories::guidll, u"Name =       %s", static_cast<LPCWSTR>(m_pLabel->getText()));
  UIMolecule::dump();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Controls");
  if (m_pLabel != nullptr) m_pLabel->dump();
  if (m_pListBoxControl != nullptr) m_pListBoxControl->dump();
}

void UINonDataModelListMolecule::doConstruction() {
  int iListHeight = 0;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    if (krap->getKind() == 12) {
      m_pLabelControlData = krap.get();
      m_bHasLabel = true;
    } else if (krap->getKind() == 2) {
      m_pListControlData = krap.get();
      iListHeight = static_cast<const UIListControlData*>(krap.get())->kind().iHeight;
    } else if (krap->getKind() == 24) {
      m_pNonDataModelListControlData = static_cast<const UINonDataModelListControlData*>(krap.get());
    }
  }
  X_ASSERT((m_pNonDataModelListControlData != 0), u"(m_pNonDataModelListControlData != 0)");
  m_size = SIZE{-1, iListHeight + (m_bHasLabel ? 9 : 0)};
}

SettingIdentifier UINonDataModelListMolecule::countFeature() {
  return m_pNonDataModelListControlData != nullptr
             ? makeSettingIdentifierFromReference(getContext(), m_pNonDataModelListControlData->kind().countFeature)
             : SettingIdentifier(DM::FEAT_ANY);
}

SettingIdentifier UINonDataModelListMolecule::sourceFeature() {
  return m_pNonDataModelListControlData != nullptr
             ? makeSettingIdentifierFromReference(getContext(), m_pNonDataModelListControlData->kind().sourceFeature)
             : SettingIdentifier(DM::FEAT_ANY);
}

void UINonDataModelListMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips*) {
  m_hWndParent = hwndParent;
  const int kiBase = m_pControlIdGenerator->getBaseControlId(countFeature().GetLeafFeatureEnum(), 28, -1, -1);
  for (const auto& krap : m_pMoleculeData->getControls()) {
    switch (krap->getKind()) {
      case 2: {
        const int kiHeight = static_cast<const UIListControlData*>(krap.get())->kind().iHeight;
        m_listControlId = kiBase;
        m_pListBoxControl = new UIListBoxControl(hwndParent, kiBase, *m_pServices, hFont,
                                                 POINT{m_location.x, m_location.y + (m_bHasLabel ? 9 : 0)},
                                                 SIZE{m_width, kiHeight}, false, LBS_MULTIPLESEL, true);
        break;
      }
      case 12: {
        const auto& krText = static_cast<const UITextControlData&>(*krap);
        auto* po = new UITextControl(hwndParent, kiBase + 1, *m_pServices, hFont, hBoldFont, m_location,
                                     SIZE{m_width, 8}, true, 0);
        po->boldText(krText.kind().bBold != 0);
        m_pLabel = po;
        SetDlgItemTextW(hwndParent, kiBase + 1, UIDecodeTextField(krText.kind().text));
        break;
      }
      case 24:
        break;
      default:
        X_ASSERT((false), u"(false)");
        break;
    }
  }
}

void UINonDataModelListMolecule::setLocation(POINT pt) {
  const POINT kDelta{pt.x - m_location.x, pt.y - m_location.y};
  m_location = pt;
  if (m_pLabel != nullptr) m_pLabel->move(kDelta);
  if (m_pListBoxControl != nullptr) m_pListBoxControl->move(kDelta, false);
  if (m_pInfoButton != nullptr) m_pInfoButton->move(kDelta, false);
}

bool UINonDataModelListMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message == WM_COMMAND && m_pListBoxControl != nullptr && LOWORD(krMessage.wParam) == m_listControlId) {
    if (HIWORD(krMessage.wParam) == LBN_SELCHANGE) {
      updateSelectionCount();
      return true;
    }
    if (HIWORD(krMessage.wParam) == LBN_DBLCLK) {
      handleDoubleClick();
      return true;
    }
  }
  return handleControlMessage(krMessage, m_pListBoxControl);
}

void UINonDataModelListMolecule::updateSelectionCount() {
  if (m_pListBoxControl == nullptr || m_pFeatureServices == nullptr) return;
  const SettingIdentifier koCount = countFeature();
  if (koCount.GetLeafFeatureEnum() == DM::FEAT_ANY) return;
  const LRESULT klCount = SendMessageW(m_pListBoxControl->getHwnd(), LB_GETSELCOUNT, 0, 0);
  m_pFeatureServices->GetIntegerFeature(koCount).SetValue(klCount < 0 ? 0 : static_cast<int>(klCount));
}

bool UINonDataModelListMolecule::validateData() {
  if (m_pNonDataModelListControlData != nullptr && m_pNonDataModelListControlData->kind().bEmptySelectionAllowed != 0)
    return true;
  return m_pListBoxControl != nullptr && SendMessageW(m_pListBoxControl->getHwnd(), LB_GETSELCOUNT, 0, 0) > 0;
}

void UINonDataModelListMolecule::activate() {
  if (m_pFeatureServices != nullptr)
    m_pFeatureServices->RegisterObserver(*this, EventId(static_cast<DM::EventEnum>(kiListSourceChanged)), kuiEventPriority);
  populateList(true);
}

void UINonDataModelListMolecule::deactivate() {
  if (m_pFeatureServices != nullptr)
    m_pFeatureServices->UnregisterObserver(*this, EventId(static_cast<DM::EventEnum>(kiListSourceChanged)),
                                           kuiEventPriority);
}

int UINonDataModelListMolecule::needsToExist() { return 1; }

void UINonDataModelListMolecule::setShow(bool fShow) {
  m_bShown = fShow;
  if (m_pLabel != nullptr) m_pLabel->setShow(fShow);
  if (m_pListBoxControl != nullptr) m_pListBoxControl->setShow(fShow);
}

void UINonDataModelListMolecule::collectReachableTargets(SetOfSettingIds& roFeatures) {
  const SettingIdentifier koCount = countFeature();
  if (koCount.GetLeafFeatureEnum() != DM::FEAT_ANY) roFeatures.InsertSetting(koCount);
}

void UINonDataModelListMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kp = dynamic_cast<const EventWithFeatureNotification*>(&kroNotification);
  if (kp == nullptr || kp->GetEventId().GetEventEnum() != kiListSourceChanged) return;
  if (kp->GetFeatureEnum() == sourceFeature().GetLeafFeatureEnum()) refreshList();
}

void UINonDataModelListMolecule::refreshList() {}
void UINonDataModelListMolecule::handleDoubleClick() {}
