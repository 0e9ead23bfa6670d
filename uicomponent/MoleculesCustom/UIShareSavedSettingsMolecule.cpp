#include "UIShareSavedSettingsMolecule.h"

#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "EventId.h"
#include "EventNotification.h"
#include "EventWithFeatureNotification.h"
#include "IntegerFeatureRef.h"
#include "InterpretedState.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OptionWithState.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "TextResourceLoader.h"
#include "UIControlIdGenerator.h"
#include "UIDescriptors.h"
#include "UIEventIds.h"
#include "UIListViewControl.h"
#include "UiDialogs.h"
#include "UiListView.h"
#include "UiModeless.h"
#include "UiPaint.h"
#include "UiWindows.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace sharesaved {

namespace DM = DataModelIds;

constexpr int kPersonalText = 4080, kSharedText = 1077, kReplaceText = 547, kReplaceEnd = 1193, kTitle = 998;
constexpr unsigned int kEventPriority = 26023;
// Names are read back from the list at full length: a move names the whole setting.
constexpr int kMaxName = 4096;

CXString Text(int i) { return TextResourceLoader::LoadStringW(static_cast<ULONGLONG>(i)); }

OdqUniquePtr<const OptionCapability> Capability(DataModelFeatureServices* p, int iFeature) {
  const SettingIdentifier ko(static_cast<DM::tagFeatureEnum>(iFeature));
  if (p == nullptr || !p->IsFeatureSupported(ko, true)) return nullptr;
  return p->GetOptionFeature(ko).GetOptionCapabilities();
}

}  // namespace sharesaved

UIShareSavedSettingsMolecule::UIShareSavedSettingsMolecule(const _UIMoleculeInitStruct& krInit) : UIMolecule(krInit) {
  UIShareSavedSettingsMolecule::doConstruction();
}

UIShareSavedSettingsMolecule::~UIShareSavedSettingsMolecule() = default;

void UIShareSavedSettingsMolecule::doConstruction() { m_size = SIZE{0, 110}; }

void UIShareSavedSettingsMolecule::dump() const {
  dumpFrame("UIShareSavedSettingsMolecule", __FILE__, ORDAN_FILE_CATEGORIES, nullptr, {});
  if (m_apoList) m_apoList->dump();
}

void UIShareSavedSettingsMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT, UIToolTips* pToolTips) {
  m_hwndDialog = hwndParent;
  const int kiBase = m_pControlIdGenerator != nullptr ? m_pControlIdGenerator->getBaseControlId(220, 78, -1, -1) : 2200;
  if (m_pMoleculeData == nullptr) return;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    if (krap->getKind() != 19 || m_pServices == nullptr) {
      reportUnknownControl(u"UIShareSavedSettingsMolecule");
      continue;
    }
    m_pListData = krap.get();
    m_apoList = std::make_unique<UIListViewControl>(hwndParent, kiBase, *m_pServices, hFont,
                                                    POINT{m_location.x, m_location.y + 9}, SIZE{m_width, m_iListHeight},
                                                    true, pToolTips, 0, true);
    if (const auto* kpList = dynamic_cast<const UIListViewControlData*>(krap.get())) {
      int i = 0;
      for (const auto& krapColumn : kpList->getColumns())
        m_apoList->insertColumn(i++, -1, krapColumn->getTitle(),
                                static_cast<unsigned int>(krapColumn->getWidth() > 0 ? krapColumn->getWidth() : 0));
    }
    m_apoList->setEnableTooltips(true);
  }
}

void UIShareSavedSettingsMolecule::activate() {
  fillList();
  if (m_pFeatureServices == nullptr) return;
  for (DataModelIds::EventEnum e : {DataModelIds::EVENT_DRIVER_UI_SHARE_SAVED_SETTING, DataModelIds::EVENT_DRIVER_UI_UNSHARE_SAVED_SETTING})
    m_pFeatureServices->RegisterObserver(*this, EventId(e), sharesaved::kEventPriority);
}

void UIShareSavedSettingsMolecule::deactivate() {
  if (m_pFeatureServices == nullptr) return;
  for (DataModelIds::EventEnum e : {DataModelIds::EVENT_DRIVER_UI_SHARE_SAVED_SETTING, DataModelIds::EVENT_DRIVER_UI_UNSHARE_SAVED_SETTING})
    m_pFeatureServices->UnregisterObserver(*this, EventId(e), sharesaved::kEventPriority);
}

void UIShareSavedSettingsMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kp = dynamic_cast<const EventNotification*>(&kroNotification);
  if (kp == nullptr) return;
  if (kp->GetEventId().GetEventEnum() == DataModelIds::EVENT_DRIVER_UI_SHARE_SAVED_SETTING)
    moveSelected(true);
  else if (kp->GetEventId().GetEventEnum() == DataModelIds::EVENT_DRIVER_UI_UNSHARE_SAVED_SETTING)
    moveSelected(false);
}

void UIShareSavedSettingsMolecule::fillList() {
  using namespace sharesaved;
  if (!m_apoList) return;
  const HWND khList = m_apoList->getWindow();
  SendMessageW(khList, WM_SETREDRAW, FALSE, 0);
  m_apoList->deleteAllData();
  auto addRow = [this](const CXString& krcsName, int iStatusText) {
    const int kiRow = m_apoList->insertRow(0);
    m_apoList->changeRowData(kiRow, 0, krcsName);
    m_apoList->changeRowData(kiRow, 1, Text(iStatusText));
  };
  if (const OdqUniquePtr<const OptionCapability> kapo =
          Capability(m_pFeatureServices, DM::FEAT_SAVED_SETTINGS))
    for (int i = 0; i < kapo->GetNumberOfValues(); ++i) {
      const OptionWithState& kro = kapo->GetOptionWithState(static_cast<unsigned int>(i));
      if (static_cast<int>(kro.GetValueId().GetValueEnum()) == DM::VAL_SAVED_SETTINGS_DRIVER_DEFAULTS ||
          kro.GetInterpretedState().IsDisabled())
        continue;
      addRow(kro.GetValueId().GetDisplayString(), kPersonalText);
    }
  if (const OdqUniquePtr<const OptionCapability> kapo =
          Capability(m_pFeatureServices, DM::FEAT_SHARED_SAVED_SETTINGS))
    for (int i = 0; i < kapo->GetNumberOfValues(); ++i)
      addRow(kapo->GetOptionWithState(static_cast<unsigned int>(i)).GetValueId().GetDisplayString(), kSharedText);
  if (m_apoList->getItemCount() > 0) m_apoList->selectItem(0);
  SendMessageW(khList, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(khList, nullptr, TRUE);
}

bool UIShareSavedSettingsMolecule::isSharedRow(int iRow) {
  CXString cs;
  m_apoList->getRowData(iRow, 1, cs, 260);
  return cs.Compare(sharesaved::Text(sharesaved::kSharedText)) == 0;
}

bool UIShareSavedSettingsMolecule::confirmReplacement(const CXString& krcsName) {
  using namespace sharesaved;
  const CXString kcsText = Text(kReplaceText) + krcsName + Text(kReplaceEnd);
  const UINT kuFlags = MB_YESNO | MB_ICONEXCLAMATION | (TextResourceLoader::IsRightToLeftLanguage() ? MB_RTLREADING : 0u);
  return MessageBoxW(m_hwndDialog, kcsText.GetLpcwstr(), Text(kTitle).GetLpcwstr(), kuFlags) != IDNO;
}

void UIShareSavedSettingsMolecule::moveSelected(bool fShare) {
  using namespace sharesaved;
  if (!m_apoList) return;
  X_DEBUG_MSG(DebugMessageCategories::guidll,
              fShare ? u"User hit the Share Saved Settings button" : u"User hit the Unshare Saved Settings button");
  // The names of the other kind, for the question before a replacement.
  std::vector<CXString> vOthers;
  if (const OdqUniquePtr<const OptionCapability> kapo = Capability(
          m_pFeatureServices, fShare ? DM::FEAT_SHARED_SAVED_SETTINGS : DM::FEAT_SAVED_SETTINGS))
    for (int i = 0; i < kapo->GetNumberOfValues(); ++i)
      vOthers.push_back(kapo->GetOptionWithState(static_cast<unsigned int>(i)).GetValueId().GetDisplayString());
  std::vector<CXString> vNames;
  for (int iRow = m_apoList->getSelection(0); iRow >= 0; iRow = m_apoList->getSelection(iRow + 1)) {
    if (isSharedRow(iRow) == fShare) continue;
    CXString cs;
    m_apoList->getRowData(iRow, 0, cs, kMaxName);
    vNames.push_back(cs);
  }
  for (const CXString& krcsName : vNames) {
    bool fExists = false;
    for (const CXString& krcsOther : vOthers)
      if (krcsOther.CompareNoCase(krcsName) == 0) fExists = true;
    if (fExists && !confirmReplacement(krcsName)) continue;
    if (m_pFeatureServices != nullptr) {
      const DataModelIds::EventEnum keEvent = fShare ? DataModelIds::EVENT_SHARE_SAVED_SETTING : DataModelIds::EVENT_UNSHARE_SAVED_SETTING;
      m_pFeatureServices->ProcessEvent(EventWithFeatureNotification(
          EventId(keEvent), SettingIdentifier(DM::FEAT_PRIV_UI_SAVED_SETTINGS_STATUS),
          const_cast<WCHAR*>(krcsName.GetLpcwstr())));
    }
  }
  fillList();
  updateStatus();
}

void UIShareSavedSettingsMolecule::updateStatus() {
  using namespace sharesaved;
  if (!m_apoList || m_pFeatureServices == nullptr) return;
  const ListOfFeaturesRef koContext = getContext();
  auto setInteger = [this, &koContext](int iFeature, int iValue) {
    SettingIdentifier o(koContext.GetFeatureIdWithContextRef());
    o.PushFeature(static_cast<DM::tagFeatureEnum>(iFeature));
    if (!m_pFeatureServices->IsFeatureSupported(o, true)) return;
    int iNow = -1;
    m_pFeatureServices->GetIntegerFeature(o).GetValue(iNow, DM::E_UNSUPPORTED_OK);
    if (iNow != iValue) m_pFeatureServices->GetIntegerFeature(o).SetValue(iValue);
  };
  setInteger(DM::FEAT_PRIV_UI_SAVED_SETTINGS_COUNT, m_apoList->getItemCount());
  const int kiSelected = m_apoList->getSelectedItemCount();
  setInteger(DM::FEAT_PRIV_UI_SAVED_SETTINGS_SELECTION_COUNT, kiSelected);
  if (kiSelected <= 0) return;
  bool fPersonal = false;
  for (int iRow = m_apoList->getSelection(0); iRow >= 0 && !fPersonal; iRow = m_apoList->getSelection(iRow + 1))
    fPersonal = !isSharedRow(iRow);
  SettingIdentifier o(koContext.GetFeatureIdWithContextRef());
  o.PushFeature(DM::FEAT_PRIV_UI_SAVED_SETTINGS_STATUS);
  if (m_pFeatureServices->IsFeatureSupported(o, true))
    m_pFeatureServices->GetOptionFeature(o).SetValue(
        ValueId(static_cast<DM::tagValueEnum>(fPersonal ? DM::VAL_PRIV_UI_SAVED_SETTINGS_STATUS_UNSHARED
                                                        : DM::VAL_PRIV_UI_SAVED_SETTINGS_STATUS_SHARED)),
        true, false);
}

bool UIShareSavedSettingsMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message != WM_NOTIFY || krMessage.lParam == 0 || !m_apoList) return false;
  const auto* kpHeader = reinterpret_cast<const NMHDR*>(krMessage.lParam);
  if (kpHeader->hwndFrom != m_apoList->getWindow() && static_cast<int>(kpHeader->idFrom) != m_apoList->getId()) return false;
  if (kpHeader->code == LVN_COLUMNCLICK) {
    const int kiColumn = reinterpret_cast<const NMLISTVIEW*>(krMessage.lParam)->iSubItem;
    m_fSorted = true;
    m_iSortColumn = kiColumn;
    if (kiColumn >= 0 && kiColumn < 8) {
      m_apoList->SortListView(kiColumn, m_afDescending[kiColumn]);
      m_afDescending[kiColumn] = !m_afDescending[kiColumn];
    }
  } else if (kpHeader->code == LVN_ITEMCHANGED && static_cast<int>(kpHeader->idFrom) == m_apoList->getId()) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"List View selection changed");
    updateStatus();
  }
  return false;
}
