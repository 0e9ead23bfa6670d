#include "UIZEVOzeRecipientsMolecule.h"

#include <algorithm>

#include "FeatureChangeNotification.h"
#include "IntegerFeatureRef.h"
#include "ListOfValuesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OptionFeatureRef.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "SettingsInstanceId.h"
#include "StringFeatureRef.h"
#include "UIControlIdGenerator.h"
#include "UIDescriptors.h"
#include "UIListMoleculeSupport.h"
#include "UIListViewControl.h"
#include "UITableDataUtility.h"
#include "UiListView.h"
#include "UiModeless.h"
#include "UiPaint.h"
#include "UiWindows.h"
#include "ValueId.h"
#include "DataModelFeatureServices.h"

namespace DM = DataModelIds;

namespace {
enum : int {
  kRmWildcard = 1,
  kRmPrinterName = 255,
  kRmFaxOut = 332,
  kRmWidthsJob = 335,
  kRmDuplicatePrompt = 351,
  kRmRemovePrompt = 352,
  kRmRecipients = 377,
  kRmName = 379,
  kRmNumber = 380,
  kRmOrganization = 381,
  kRmVoice = 382,
  kRmEmail = 383,
  kRmMailbox = 384,
  kRmItemCount = 2101,
  kRmSelectionCount = 2102,
  kRmItemCount2 = 2103,
  kRmSelectionCount2 = 2104,
  kRmPhonebookPath = 2301,
  kRmRecipientId = 2316,
  kRmEmailCol = 2418,
  kRmListKind = 19,
};

SettingIdentifier RmAt(std::initializer_list<int> il) {
  SettingIdentifier o;
  for (int i : il) o.PushFeature(static_cast<DM::tagFeatureEnum>(i));
  return o;
}

CXString RmString(const ListOfFeaturesRef& kro, int iFeature) {
  CXString cs;
  kro.GetStringFeatureFromContext(RmAt({iFeature})).GetValue(cs, DM::E_UNSUPPORTED_OK);
  return cs;
}

int RmInteger(const ListOfFeaturesRef& kro, int iFeature) {
  int i = 0;
  kro.GetIntegerFeatureFromContext(RmAt({iFeature})).GetValue(i, DM::E_UNSUPPORTED_OK);
  return i;
}

// The text cut to its field, which keeps room for the terminating zero.
template <size_t N>
void RmCopy(WCHAR (&rsz)[N], const CXString& krcs) {
  const int kiLength = std::min(krcs.GetLength(), static_cast<int>(N) - 1);
  const LPCWSTR kpsz = krcs.GetLpcwstr();
  for (int i = 0; i < kiLength; ++i) rsz[i] = kpsz[i];
  rsz[kiLength] = 0;
}

// A stored width: its leading digits, 0 when it has none.
int RmWidth(const CXString& krcs) {
  int i = 0;
  for (const char16_t* p = krcs.GetLpcwstr(); *p >= u'0' && *p <= u'9' && i < 100000; ++p) i = i * 10 + (*p - u'0');
  return i;
}

}  // namespace

UIZEVOzeRecipientsMolecule::UIZEVOzeRecipientsMolecule(const _UIMoleculeInitStruct& krInit, int iKind)
    : UIMolecule(krInit), m_iKind(iKind) {
  UIZEVOzeRecipientsMolecule::doConstruction();
}

UIZEVOzeRecipientsMolecule::~UIZEVOzeRecipientsMolecule() = default;

void UIZEVOzeRecipientsMolecule::doConstruction() {
  m_iListHeight = (m_iKind == kiKindJobShort || m_iKind == kiKindEmail) ? 57 : 183;
  m_size = SIZE{0, m_iListHeight};
  for (SettingIdentifier& ro : m_aoColumns) ro = RmAt({kRmWildcard});
  m_vRecipients.assign(200, OdqSharedPtr<FAX_RECIPIENT>());
}

void UIZEVOzeRecipientsMolecule::dump() const {
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"UIZEVOzeRecipientsMolecule dump");
  dumpFrame("UIZEVOzeRecipientsMolecule", __FILE__, DebugMessageCategories::guidll, nullptr,
            {static_cast<const UIMessageHandler*>(m_apoList.get())});
}

void UIZEVOzeRecipientsMolecule::setLocation(POINT ptLocation) {
  UIListMoleculeSupport::setPosition(m_location, m_apoList.get(), ptLocation);
}

void UIZEVOzeRecipientsMolecule::addEditedSettings(SetOfSettingIds& roSet) {
  UIListMoleculeSupport::addEditedSettings(roSet, m_fMailboxColumn);
}

int UIZEVOzeRecipientsMolecule::needsToExist() { return 1; }

SettingIdentifier UIZEVOzeRecipientsMolecule::collection() const {
  return m_iKind == kiKindEmail ? RmAt({kRmEmailCol}) : RmAt({kRmFaxOut, kRmRecipients});
}

CXString UIZEVOzeRecipientsMolecule::columnValueName() const {
  if (m_iKind == kiKindJobShort || m_iKind == kiKindEmail) return CXString::FormatString(u"FeatureInZevOze%d", kRmName);
  return CXString::FormatString(u"Feature%d", m_iKind == kiKindGroup ? kRmNumber : kRmWidthsJob);
}

CXString UIZEVOzeRecipientsMolecule::printerKey() const {
  return OrdanUtilities::ConvertPrinterNameToRegistryKey(m_csPrinterName, nullptr);
}

void UIZEVOzeRecipientsMolecule::initialize(HWND hwndParent, HFONT hFont, HFONT, UIToolTips* pToolTips) {
  m_hwndParent = hwndParent;
  if (m_pFeatureServices != nullptr && m_pFeatureServices->IsFeatureSupported(RmAt({kRmPrinterName}), true))
    m_csPrinterName = m_pFeatureServices->GetOptionFeature(RmAt({kRmPrinterName})).GetValue().GetDisplayString();
  if (m_pControlIdGenerator != nullptr)
    m_iControlId = m_iKind == kiKindEmail ? m_pControlIdGenerator->getBaseControlId(kRmEmailCol, kiKindEmail, -1, -1)
                                          : m_pControlIdGenerator->getBaseControlId(kRmRecipients, kiKindJob, -1, -1);
  if (m_pMoleculeData == nullptr || m_pServices == nullptr || m_pFeatureServices == nullptr) return;
  for (const auto& krap : m_pMoleculeData->getControls()) {
    if (krap->getKind() != kRmListKind) {
      reportUnknownControl(u"UIZEVOzeRecipientsMolecule");
      continue;
    }
    m_pListData = krap.get();
    CXString csValueName = columnValueName();
    const std::vector<CXString> kvWidths = UITableDataUtility::LoadColumnData(csValueName, printerKey());
    m_apoList = std::make_unique<UIListViewControl>(hwndParent, m_iControlId, *m_pServices, hFont,
                                                    POINT{m_location.x, m_location.y + 9},
                                                    SIZE{m_width, m_iListHeight}, true, pToolTips, 0,
                                                    m_iKind == kiKindJob);
    const auto* kpList = static_cast<const UIListViewRecord*>(krap->record().pKindRecord);
    const int kiRecords = kpList != nullptr ? kpList->iColumnCount : 0;
    // Widths saved for another set of columns would fit none of them.
    const bool kfSaved = static_cast<int>(kvWidths.size()) == kiRecords;
    int iColumn = 0;
    for (int32_t i = 0; i < kiRecords && iColumn < kiColumns; ++i) {
      const UIListColumnRecord& krColumn = kpList->pColumns[i];
      const SettingIdentifier koFeature =
          makeSettingIdentifierFromReference(m_pFeatureServices->GetFeatures(), krColumn.feature);
      if (m_pFeatureServices->IsFeatureSupported(koFeature, true)) {
        const int kiWidth = kfSaved ? RmWidth(kvWidths[static_cast<size_t>(iColumn)]) : -1;
        m_apoList->insertColumn(iColumn, kiWidth, UIDecodeTextField(krColumn.title),
                                static_cast<unsigned int>(std::max(krColumn.iWidth, 0)));
        m_aoColumns[iColumn] = koFeature;
        ++iColumn;
      } else if (static_cast<int>(koFeature.GetLeafFeatureEnum()) == kRmMailbox) {
        m_fMailboxColumn = false;
      }
    }
  }
}

void UIZEVOzeRecipientsMolecule::commitData() {
  if (m_iKind == kiKindEmail || !m_apoList) return;
  CXString csValueName = columnValueName();
  UITableDataUtility::SaveColumnData(csValueName, m_apoList.get(), printerKey());
}

void UIZEVOzeRecipientsMolecule::observe(bool fRegister) {
  if (m_pFeatureServices == nullptr || m_iKind == kiKindGroup) return;
  const SettingsInstanceId koCurrent(DM::SETTINGS_CURRENT);
  std::vector<SettingIdentifier> v;
  if (m_iKind == kiKindJob) v.push_back(RmAt({kRmPhonebookPath}));
  v.push_back(m_iKind == kiKindEmail ? RmAt({kRmEmailCol, kRmWildcard}) : RmAt({kRmFaxOut, kRmRecipients, kRmWildcard}));
  v.push_back(RmAt({kRmDuplicatePrompt}));
  v.push_back(RmAt({kRmRemovePrompt}));
  for (const SettingIdentifier& ko : v) {
    if (fRegister)
      m_pFeatureServices->RegisterObserver(*this, koCurrent, ko, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
    else
      m_pFeatureServices->UnregisterObserver(*this, koCurrent, ko, DM::OBSERVER_PRIORITY_FEATURE_DEFAULT);
  }
}

void UIZEVOzeRecipientsMolecule::activate() {
  LoadRecipientsFromSettings();
  RefreshRecipientList();
  UpdateRecipientCounts();
  observe(true);
}

void UIZEVOzeRecipientsMolecule::deactivate() { observe(false); }

void UIZEVOzeRecipientsMolecule::ProcessNotification(const INotification& kroNotification, unsigned int) {
  const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification);
  if (kpBundle == nullptr) return;
  bool fReload = false;
  for (NotificationBundleIterator it = kpBundle->GetIterator(); it.MoreNotifications();) {
    const auto* kp = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
    if (kp == nullptr || kp->GetSettingsInstanceId().GetSettingsEnum() != DM::SETTINGS_CURRENT) continue;
    const int kiLeaf = static_cast<int>(kp->GetSettingIdWithContext().GetLeafFeatureEnum());
    if (kiLeaf != kRmPhonebookPath && kiLeaf != kRmDuplicatePrompt && kiLeaf != kRmRemovePrompt) fReload = true;
  }
  if (!fReload) return;
  LoadRecipientsFromSettings();
  X_DEBUG_MSG(DebugMessageCategories::guidll, u"Zevoze Recipient Collection");
  if (m_apoList) RefreshRecipientList();
}

void UIZEVOzeRecipientsMolecule::LoadRecipientsFromSettings() {
  // The group dialog's rows are the ones handed to it, never the job's.
  if (m_iKind == kiKindGroup || m_pFeatureServices == nullptr) return;
  m_vRecipients.clear();
  if (!m_pFeatureServices->IsFeatureSupported(collection(), true)) return;
  const ListOfValuesRef koList = m_pFeatureServices->GetListOfValues(collection());
  if (!koList.IsSpecified()) return;
  const unsigned int kuiCount = koList.GetNumItems();
  for (unsigned int ui = 0; ui < kuiCount; ++ui) {
    const ListOfFeaturesRef koItem = koList.GetListOfFeatures(ui);
    auto apo = OdqSharedPtr<FAX_RECIPIENT>(new FAX_RECIPIENT{});
    apo->sId = static_cast<int16_t>(RmInteger(koItem, kRmRecipientId));
    RmCopy(apo->szName, RmString(koItem, kRmName));
    RmCopy(apo->szFaxNumber, RmString(koItem, kRmNumber));
    RmCopy(apo->szOrganization, RmString(koItem, kRmOrganization));
    RmCopy(apo->szVoiceNumber, RmString(koItem, kRmVoice));
    RmCopy(apo->szEmail, RmString(koItem, kRmEmail));
    if (m_fMailboxColumn) apo->dwMailbox = static_cast<uint32_t>(std::max(RmInteger(koItem, kRmMailbox), 0));
    m_vRecipients.push_back(apo);
  }
}

void UIZEVOzeRecipientsMolecule::RefreshRecipientList() {
  if (!m_apoList) return;
  m_fRefreshing = true;
  const HWND khwnd = m_apoList->ListViewBase::getWindow();
  SendMessageW(khwnd, WM_SETREDRAW, FALSE, 0);
  m_apoList->deleteAllData();
  LONGLONG llRow = 0;
  for (const OdqSharedPtr<FAX_RECIPIENT>& krapo : m_vRecipients) {
    if (!krapo) continue;
    const int kiRow = m_apoList->insertRowLparam(llRow++, 0);
    UIListMoleculeSupport::fillRecipientRow(*m_apoList, kiRow, *krapo, m_aoColumns, kiColumns);
  }
  m_fRefreshing = false;
  SendMessageW(khwnd, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(khwnd, nullptr, TRUE);
  UpdateRecipientCounts();
}

void UIZEVOzeRecipientsMolecule::UpdateRecipientCounts() {
  if (!m_apoList || m_fRefreshing || m_pFeatureServices == nullptr || m_iKind == kiKindGroup) return;
  const bool kfFirstSet = m_iKind == kiKindJob;
  const std::pair<int, int> kaCounts[] = {
      {kfFirstSet ? kRmItemCount : kRmItemCount2, m_apoList->getItemCount()},
      {kfFirstSet ? kRmSelectionCount : kRmSelectionCount2, m_apoList->getSelectedItemCount()}};
  const ListOfFeaturesRef koContext = getContext();
  for (const auto& [kiFeature, kiCount] : kaCounts) {
    IntegerFeatureRef oCount = koContext.GetIntegerFeatureFromContext(RmAt({kiFeature}));
    int iNow = 0;
    if (!oCount.GetValue(iNow, DM::E_UNSUPPORTED_OK) || iNow != kiCount) oCount.SetValue(kiCount);
  }
}

bool UIZEVOzeRecipientsMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  if (krMessage.message != WM_NOTIFY || krMessage.lParam == 0 || !m_apoList) return false;
  const auto* kpHeader = reinterpret_cast<const NMHDR*>(krMessage.lParam);
  if (kpHeader->hwndFrom != m_apoList->ListViewBase::getWindow()) return false;
  if (kpHeader->code == LVN_COLUMNCLICK && m_iKind == kiKindJob) {
    const int kiColumn = reinterpret_cast<const NMLISTVIEW*>(krMessage.lParam)->iSubItem;
    if (kiColumn >= 0 && kiColumn < kiColumns) {
      m_apoList->SortListView(kiColumn, m_afDescending[kiColumn]);
      m_afDescending[kiColumn] = !m_afDescending[kiColumn];
    }
  }
  if (static_cast<int>(kpHeader->idFrom) == m_iControlId && kpHeader->code == LVN_ITEMCHANGED) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"List View selection changed");
    UpdateRecipientCounts();
  }
  return false;
}
