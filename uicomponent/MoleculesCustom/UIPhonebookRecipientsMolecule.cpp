#include "UIPhonebookRecipientsMolecule.h"

#include <algorithm>
#include <exception>

#include "FeatureChangeNotification.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanDebugMsg.h"
#include "OrdanException.h"
#include "SettingsInstanceId.h"
#include "StringFeatureRef.h"
#include "UIControlIdGenerator.h"
#include "UIDescriptors.h"
#include "UIListMoleculeSupport.h"
#include "UIListViewControl.h"
#include "UiListView.h"
#include "UiWindows.h"
#include "ValueId.h"
#include "DataModelFeatureServices.h"
#include "UiPaint.h"

namespace DM = DataModelIds;

namespace {
enum : int {
  kPrWildcard = 1,
  kPrRecipients = 377,
  kPrMailbox = 384,
  kPrItemCount = 2114,
  kPrSelectionCount = 2115,
  kPrGroupSelection = 2217,
  kPrPersonalPath = 2301,
  kPrSharedPath = 2302,
  kPrSource = 2303,
  kPrDefaultSource = 2304,
  kPrEmailCol = 2418,
  kPrPersonalBook = 10429,
  kPrSharedBook = 10430,
  kPrPersonalGroup = 10443,
  kPrSharedGroup = 10445,
  kPrEditKind = 9,
  kPrListKind = 19,
};

SettingIdentifier PrAt(std::initializer_list<int> il) {
  SettingIdentifier o;
  for (int i : il) o.PushFeature(static_cast<DM::tagFeatureEnum>(i));
  return o;
}

}  // namespace

UIPhonebookRecipientsMolecule::UIPhonebookRecipientsMolecule(const _UIMoleculeInitStruct& krInit, int iKind)
    : UIMolecule(krInit), m_iKind(iKind) {
  UIPhonebookRecipientsMolecule::doConstruction();
}

UIPhonebookRecipientsMolecule::~UIPhonebookRecipientsMolecule() {
  m_oPersonal.ClosePhonebook();
  m_oShared.ClosePhonebook();
}

void UIPhonebookRecipientsMolecule::doConstruction() {
  m_size = SIZE{0, 57};
  m_vEntries.clear();
  m_vEntries.reserve(200);
  for (SettingIdentifier& ro : m_aoColumns) ro = PrAt({kPrWildcard});
}

void UIPhonebookRecipientsMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIPhonebookRecipientsMolecule dump");
  dumpFrame("UIPhonebookRecipientsMolecule", __FILE__, DebugMessageCategories::guidll, nullptr,
            {static_cast<const UIMessageHandler*>(m_apoList.get())});
}

void UIPhonebookRecipientsMolecule::setLocation(POINT ptLocation) {
  UIListMoleculeSupport::setPosition(m_location, m_apoList.get(), ptLocation);
}

int UIPhonebookRecipientsMolecule::needsToExist() { return 1; }

void UIPhonebookRecipientsMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT, UIToolTips* pToolTips) {
  m_hwndParent = hwndParent;
  UIListMoleculeSupport::initializePhonebooks(m_pFeatureServices, m_oPersonal, m_oShared, m_csPrinterName,
                                              u"UIPhonebookRecipientsMolecule::initialize", hwndParent);
  m_vEntries.clear();
  if (m_pControlIdGenerator != nullptr)
    m_iControlId = m_iKind == kiKindEmail ? m_pControlIdGenerator->getBaseControlId(kPrEmailCol, kiKindEmail, -1, -1)
                                          : m_pControlIdGenerator->getBaseControlId(kPrRecipients, kiKindFax, -1, -1);
  if (m_pMoleculeData == nullptr || m_pServices == nullptr || m_pFeatureServices == nullptr) return;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    // The filter box is the dialog's own edit for now: the list is shown whole.
    if (krap->getKind() == kPrEditKind) continue;
    if (krap->getKind() != kPrListKind) {
      reportUnknownControl(u"UIPhonebookRecipientsMolecule");
      continue;
    }
    m_pListData = krap.get();
    m_apoList = std::make_unique<UIListViewControl>(hwndParent, m_iControlId, *m_pServices, hFont,
                                                    POINT{m_location.x, m_location.y - 9}, SIZE{m_width, 57}, true,
                                                    pToolTips, 0, false);
    const auto* kpList = static_cast<const UIListViewRecord*>(krap->record().pKindRecord);
    int iColumn = 0;
    for (int32_t i = 0; kpList != nullptr && i < kpList->iColumnCount && iColumn < kiColumns; ++i) {
      const UIListColumnRecord& krColumn = kpList->pColumns[i];
      const SettingIdentifier koFeature =
          makeSettingIdentifierFromReference(m_pFeatureServices->GetFeatures(), krColumn.feature);
      if (m_pFeatureServices->IsFeatureSupported(koFeature, true)) {
        m_apoList->insertColumn(iColumn, -1, UIDecodeTextField(krColumn.title),
                                static_cast<unsigned int>(std::max(krColumn.iWidth, 0)));
        m_aoColumns[iColumn] = koFeature;
        ++iColumn;
      } else if (static_cast<int>(koFeature.GetLeafFeatureEnum()) == kPrMailbox) {
        m_fMailboxColumn = false;
      }
    }
    m_apoList->setEnableTooltips(true);
  }
}

void UIPhonebookRecipientsMolecule::observe(bool fRegister) {
  if (m_pFeatureServices == nullptr) return;
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  if (fRegister)
    m_pFeatureServices->RegisterObserver(*this, koCurrent, PrAt({kPrSource}), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  else
    m_pFeatureServices->UnregisterObserver(*this, koCurrent, PrAt({kPrSource}), DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
}

void UIPhonebookRecipientsMolecule::activate() {
  if (m_pFeatureServices == nullptr) return;
  ValueId oDefault;
  if (m_pFeatureServices->IsFeatureSupported(PrAt({kPrDefaultSource}), true) &&
      m_pFeatureServices->GetOptionFeature(PrAt({kPrDefaultSource})).GetValue(oDefault, DM::E_UNSUPPORTED_OK)) {
    static constexpr std::pair<int, int> kaChoices[] = {{10431, 10428}, {10432, 10429}, {10433, 10430}, {10643, 10644}};
    for (const auto& [kiDefault, kiChoice] : kaChoices)
      if (static_cast<int>(oDefault.GetValueEnum()) == kiDefault)
        m_pFeatureServices->GetOptionFeature(PrAt({kPrSource}))
            .SetValue(ValueId(static_cast<DM::tagValueEnum>(kiChoice)), true, false);
  }
  UpdatePhonebookView();
  UpdateRecipientCounts();
  observe(true);
}

void UIPhonebookRecipientsMolecule::deactivate() { observe(false); }

void UIPhonebookRecipientsMolecule::UpdatePhonebookView() {
  ValueId oSource;
  if (m_pFeatureServices != nullptr)
    m_pFeatureServices->GetOptionFeature(PrAt({kPrSource})).GetValue(oSource, DM::E_UNSUPPORTED_OK);
  m_iSource = static_cast<int>(oSource.GetValueEnum());
  if (m_iSource == kPrPersonalBook) {
    LoadPhonebook(m_oPersonal, kPrPersonalPath);
    m_fFilterVisible = true;
  } else if (m_iSource == kPrSharedBook) {
    LoadPhonebook(m_oShared, kPrSharedPath);
    m_fFilterVisible = true;
  } else {
    // The directory and the device's address book list nothing here yet.
    m_vEntries.clear();
    m_fFilterVisible = false;
  }
  if (m_apoList) RefreshPhonebookList();
}

bool UIPhonebookRecipientsMolecule::LoadPhonebook(PhonebookDB& roBook, int iPathFeature) {
  return UIListMoleculeSupport::loadPhonebook(m_pFeatureServices, PrAt({iPathFeature}), roBook, m_csFilter, m_vEntries,
                                              u"UIPhonebookRecipientsMolecule::LoadPhonebook", m_hwndParent);
}

void UIPhonebookRecipientsMolecule::RefreshPhonebookList() {
  if (!m_apoList) return;
  const HWND khwnd = m_apoList->ListViewBase::getWindow();
  SendMessageW(khwnd, WM_SETREDRAW, FALSE, 0);
  m_apoList->deleteAllData();
  for (size_t n = 0; n < m_vEntries.size(); ++n) {
    const OdqSharedPtr<FAX_RECIPIENT>& krapo = m_vEntries[n];
    if (!krapo || krapo->szName[0] == 0) continue;
    const int kiRow = m_apoList->insertRowLparam(static_cast<LONGLONG>(n), 0);
    UIListMoleculeSupport::fillRecipientRow(*m_apoList, kiRow, *krapo, m_aoColumns, kiColumns);
  }
  SendMessageW(khwnd, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(khwnd, nullptr, TRUE);
  UpdateRecipientCounts();
}

void UIPhonebookRecipientsMolecule::UpdateRecipientCounts() {
  if (!m_apoList || m_pFeatureServices == nullptr) return;
  const ListOfFeaturesRef koContext = getContext();
  const auto write = [&koContext](int iFeature, int iCount, bool fAlways) {
    IntegerFeatureRef oCount = koContext.GetIntegerFeatureFromContext(PrAt({iFeature}));
    int iNow = 0;
    if (fAlways || !oCount.GetValue(iNow, DM::E_UNSUPPORTED_OK) || iNow != iCount) oCount.SetValue(iCount);
  };
  const int kiSelected = m_apoList->getSelectedItemCount();
  bool fGroup = false;
  if (kiSelected == 1) {
    const LONGLONG kll = m_apoList->getItemParamSelection(0);
    if (kll >= 0 && static_cast<size_t>(kll) < m_vEntries.size() && m_vEntries[static_cast<size_t>(kll)]) {
      const int kiKind = m_vEntries[static_cast<size_t>(kll)]->iKind;
      fGroup = kiKind == kPrPersonalGroup || kiKind == kPrSharedGroup;
    }
  }
  write(kPrItemCount, m_apoList->getItemCount(), false);
  write(kPrGroupSelection, fGroup ? 1 : 0, true);
  write(kPrSelectionCount, kiSelected, false);
}

bool UIPhonebookRecipientsMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message != WM_NOTIFY || krMessage.lParam == 0 || !m_apoList) return false;
  const auto* kpHeader = reinterpret_cast<const NMHDR*>(krMessage.lParam);
  if (kpHeader->hwndFrom != m_apoList->ListViewBase::getWindow()) return false;
  if (static_cast<int>(kpHeader->idFrom) == m_iControlId && kpHeader->code == LVN_ITEMCHANGED) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"List View selection changed");
    UpdateRecipientCounts();
  }
  return false;
}

void UIPhonebookRecipientsMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpBundle == nullptr) return;
  for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kp != nullptr && kp->GetSettingsInstanceId().GetSettingsEnum() == DM::SETTINGS_CURRENT &&
        static_cast<int>(kp->GetSettingIdWithContext().GetLeafFeatureEnum()) == kPrSource) {
      m_csFilter.Empty();
      UpdatePhonebookView();
      return;
    }
  }
}
