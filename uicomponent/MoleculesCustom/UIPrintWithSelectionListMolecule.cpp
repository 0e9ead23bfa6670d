#include "UIPrintWithSelectionListMolecule.h"

#include <exception>

#include "BooleanFeatureRef.h"
#include "BytesFeatureRef.h"
#include "DataEncrypter.h"
#include "DataModelFeatureServices.h"
#include "EventWithFeatureNotification.h"
#include "FeatureId.h"
#include "IDataUpdater.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "OdqSharedPtr.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OptionWithState.h"
#include "OrdanAssert.h"
#include "TextResourceLoader.h"
#include "TransactionRef.h"
#include "UIAccountingMoleculeSupport.h"
#include "UIControl.h"
#include "UIDescriptors.h"
#include "UIEventIds.h"
#include "UIEventProcessor.h"
#include "UIListBoxControl.h"
#include "UIMoleculePicture.h"
#include "Gdi.h"
#include "GdiBitmapResources.h"
#include "UiPaint.h"
#include "UiDialogs.h"
#include "UiListNotifications.h"
#include "UiWindows.h"
#include "ValueId.h"

namespace DM = DataModelIds;

namespace printwithselection {
namespace DM = DataModelIds;
constexpr DM::EventEnum kRefreshList = static_cast<DM::EventEnum>(21014);
constexpr DM::EventEnum kAdd = static_cast<DM::EventEnum>(21007);
constexpr DM::EventEnum kRemove = DM::EVENT_DRIVER_UI_REMOVE;
constexpr DM::EventEnum kMoveUpEvent = static_cast<DM::EventEnum>(21054);
constexpr DM::EventEnum kMoveDownEvent = static_cast<DM::EventEnum>(21055);
constexpr unsigned int kEventPriority = DM::OBSERVER_PRIORITY_EVENT_DEFAULT;
constexpr DM::EventEnum kaEvents[] = {kRefreshList, kMoveUpEvent, kMoveDownEvent, kRemove, kAdd};

SettingIdentifier Under(const SettingIdentifier& kro, int32_t iLeaf) {
  SettingIdentifier o = kro;
  o.PushFeature(FeatureId(static_cast<DM::tagFeatureEnum>(iLeaf)));
  return o;
}

bool Offers(DataModelFeatureServices* p, const SettingIdentifier& kro, int32_t iValue) {
  if (!accountingsupport::Supported(p, kro)) return false;
  const OdqUniquePtr<const OptionCapability> kapo = p->GetOptionFeature(kro).GetOptionCapabilities();
  for (int i = 0; kapo && i < kapo->GetNumberOfValues(); ++i)
    if (static_cast<int32_t>(kapo->GetOptionWithState(static_cast<unsigned int>(i)).GetValueId().GetValueEnum()) == iValue)
      return true;
  return false;
}

// The value's keyword; empty for a number the dictionary does not know.
CXString KeywordOf(int32_t iValue) {
  try {
    return ValueId(static_cast<DM::tagValueEnum>(iValue)).GetValueName();
  } catch (const std::exception&) {
    return CXString();
  }
}

PrintWithEntry* LineEntry(HWND hList, int iLine) {
  return reinterpret_cast<PrintWithEntry*>(SendMessageW(hList, LB_GETITEMDATA, static_cast<WPARAM>(iLine), 0));
}

void InsertLine(HWND hList, int iAt, PrintWithEntry* p) {
  const LRESULT klNew = SendMessageW(hList, LB_INSERTSTRING, static_cast<WPARAM>(iAt),
                                     reinterpret_cast<LPARAM>(p != nullptr ? p->csDisplay.GetLpcwstr() : u""));
  SendMessageW(hList, LB_SETITEMDATA, static_cast<WPARAM>(klNew), reinterpret_cast<LPARAM>(p));
}

}  // namespace printwithselection

namespace pwl = printwithselection;

UIPrintWithSelectionListMolecule::UIPrintWithSelectionListMolecule(const _UIMoleculeInitStruct& krInit)
    : UINonDataModelListMolecule(krInit) {
  const WORD kawBitmaps[] = {235, 236, 249, 250};
  for (int i = 0; i < 4; ++i) m_ahBitmaps[i] = LoadBitmapW(UIMoleculePicture::module(), MAKEINTRESOURCEW(kawBitmaps[i]));
}

UIPrintWithSelectionListMolecule::~UIPrintWithSelectionListMolecule() {
  for (HBITMAP h : m_ahBitmaps)
    if (h != nullptr) DeleteObject(h);
}

HBITMAP UIPrintWithSelectionListMolecule::getItemBitmap(const tagDRAWITEMSTRUCT* kpItem) {
  const auto* kp = kpItem != nullptr ? reinterpret_cast<const PrintWithEntry*>(kpItem->itemData) : nullptr;
  if (kp == nullptr) return nullptr;
  return m_ahBitmaps[kp->llKind >= 1 && kp->llKind <= 3 ? kp->llKind - 1 : 3];
}

SIZE UIPrintWithSelectionListMolecule::getItemBitmapSize(const tagDRAWITEMSTRUCT*) { return SIZE{14, 14}; }

HWND UIPrintWithSelectionListMolecule::listWindow() const {
  return m_pListBoxControl != nullptr ? static_cast<UIControl*>(m_pListBoxControl)->getHwnd() : nullptr;
}

std::vector<int> UIPrintWithSelectionListMolecule::selectedLines() const {
  std::vector<int> v;
  const HWND khList = listWindow();
  if (khList == nullptr) return v;
  const int kc = static_cast<int>(SendMessageW(khList, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < kc; ++i)
    if (SendMessageW(khList, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) v.push_back(i);
  return v;
}

void UIPrintWithSelectionListMolecule::addLine(const PrintWithEntry& kro, int iAt) {
  const HWND khList = listWindow();
  if (khList == nullptr) return;
  m_vapoEntries.push_back(std::make_unique<PrintWithEntry>(kro));
  PrintWithEntry* p = m_vapoEntries.back().get();
  p->iFlag = 1;
  if (p->llKind == 0) p->csDisplay = TextResourceLoader::LoadStringW(1330);
  const LRESULT klLine = SendMessageW(khList, iAt < 0 ? LB_ADDSTRING : LB_INSERTSTRING, static_cast<WPARAM>(iAt),
                                      reinterpret_cast<LPARAM>(p->csDisplay.GetLpcwstr()));
  if (klLine >= 0) SendMessageW(khList, LB_SETITEMDATA, static_cast<WPARAM>(klLine), reinterpret_cast<LPARAM>(p));
}

void UIPrintWithSelectionListMolecule::clearSelection() {
  const HWND khList = listWindow();
  if (khList != nullptr) SendMessageW(khList, LB_SETSEL, FALSE, -1);
}

void UIPrintWithSelectionListMolecule::populateList(bool) { fillList(); }

void UIPrintWithSelectionListMolecule::fillList() {
  const HWND khList = listWindow();
  if (khList != nullptr) SendMessageW(khList, LB_RESETCONTENT, 0, 0);
  m_vapoEntries.clear();
  const ListOfFeaturesRef koContext = getContext();
  const SettingIdentifier koPrintWith = makeSettingIdentifier(koContext, DM::FEAT_JOB_PRINT_WITH_SAVED_JOBS);
  std::vector<PrintWithEntry> vEntries;
  if (accountingsupport::Supported(m_pFeatureServices, koPrintWith)) {
    const ListOfValuesRef koItems = m_pFeatureServices->GetListOfValues(koPrintWith);
    SettingIdentifier oPersonal = pwl::Under(
        makeSettingIdentifier(koContext, DM::FEAT_PERSONAL_SAVED_JOBS), DM::FEAT_SAVED_JOB_KEY);
    SettingIdentifier oShared = pwl::Under(makeSettingIdentifier(koContext, DM::FEAT_SHARED_SAVED_JOBS),
                                           DM::FEAT_SAVED_JOB_KEY);
    for (unsigned int i = 0; i < koItems.GetNumItems(); ++i) {
      const ListOfFeaturesRef koItem = koItems.GetListOfFeatures(i);
      int iId = 0;
      koItem.GetIntegerFeature(FeatureId(DM::FEAT_SAVE_JOB_ID)).GetValue(iId, pwl::DM::E_UNSUPPORTED_OK);
      const CXString kcsKeyword = CXString::FormatString(u"%d", iId);
      ValueId oValue;
      if (!ValueId::FindValueId(FeatureId(DM::FEAT_SAVED_JOB_KEY), kcsKeyword, oValue))
        oValue = ValueId::CreateNewValue(FeatureId(DM::FEAT_SAVED_JOB_KEY), kcsKeyword, kcsKeyword,
                                         pwl::DM::VAL_UNSPECIFIED);
      ValueId oContextValue;
      koItem.GetOptionFeature(FeatureId(DM::FEAT_PRINT_WITH_CONTEXT))
          .GetValue(oContextValue, pwl::DM::E_UNSUPPORTED_OK);
      const int32_t kiValue = static_cast<int32_t>(oValue.GetValueEnum());
      PrintWithEntry o;
      o.iValue = kiValue;
      o.csDisplay = oValue.GetDisplayString();
      switch (static_cast<int32_t>(oContextValue.GetValueEnum())) {
        case DM::VAL_PRINT_WITH_CONTEXT_SUPPLIED_PDL:
          o.llKind = 3;
          break;
        case DM::VAL_PRINT_WITH_CONTEXT_PUBLIC:
          o.llKind = pwl::Offers(m_pFeatureServices, oShared, kiValue) ? 2 : 0;
          break;
        case DM::VAL_PRINT_WITH_CONTEXT_PRIVATE:
          o.llKind = pwl::Offers(m_pFeatureServices, oPersonal, kiValue) ? 1 : 0;
          break;
        default:
          o.llKind = 0;
      }
      vEntries.push_back(std::move(o));
    }
  }
  for (const PrintWithEntry& kro : vEntries) addLine(kro, -1);
  clearSelection();
  updateMoveAndCount();
  accountingsupport::NotifyValidation(m_pEventProcessor);
}

void UIPrintWithSelectionListMolecule::addEntries(const std::vector<PrintWithEntry>& krvEntries) {
  for (const PrintWithEntry& kro : krvEntries) addLine(kro, -1);
  clearSelection();
  updateMoveAndCount();
  writeModel();
  accountingsupport::NotifyValidation(m_pEventProcessor);
}

void UIPrintWithSelectionListMolecule::removeSelection() {
  const HWND khList = listWindow();
  if (khList == nullptr) return;
  const std::vector<int> kv = selectedLines();
  for (auto it = kv.rbegin(); it != kv.rend(); ++it) SendMessageW(khList, LB_DELETESTRING, static_cast<WPARAM>(*it), 0);
  updateMoveAndCount();
  writeModel();
  accountingsupport::NotifyValidation(m_pEventProcessor);
}

void UIPrintWithSelectionListMolecule::updateMoveAndCount() {
  const HWND khList = listWindow();
  const std::vector<int> kv = selectedLines();
  const int kn = static_cast<int>(kv.size());
  const int kcLines = khList != nullptr ? static_cast<int>(SendMessageW(khList, LB_GETCOUNT, 0, 0)) : 0;
  const bool kfContiguous = kn == 1 || (kn > 0 && kv.back() - kv.front() + 1 == kn);
  const bool kfUp = kfContiguous && kn > 0 && kv.front() > 0;
  const bool kfDown = kfContiguous && kn > 0 && kv.back() < kcLines - 1;
  int iCount = kn;
  const CXString kcsNone = TextResourceLoader::LoadStringW(3467);
  for (int i : kv) {
    const auto* p = reinterpret_cast<const PrintWithEntry*>(SendMessageW(khList, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
    if (p == nullptr) continue;
    if (pwl::KeywordOf(p->iValue).Compare(kcsNone.GetLpcwstr()) == 0) iCount = 0;
  }
  if (m_pDataUpdater == nullptr) return;
  const ListOfFeaturesRef koContext = getContext();
  m_pDataUpdater->updateBooleanValue(makeSettingIdentifier(koContext, DM::FEAT_PRIV_PRINT_WITH_MOVE_UP),
                                     kfUp);
  m_pDataUpdater->updateBooleanValue(
      makeSettingIdentifier(koContext, DM::FEAT_PRIV_PRINT_WITH_MOVE_DOWN), kfDown);
  m_pDataUpdater->updateIntegerValue(countFeature(), iCount);
}

std::vector<int> UIPrintWithSelectionListMolecule::movableBlock(bool fUp) const {
  const HWND khList = listWindow();
  if (khList == nullptr) return {};
  std::vector<int> v = selectedLines();
  const int kcLines = static_cast<int>(SendMessageW(khList, LB_GETCOUNT, 0, 0));
  if (v.empty() || static_cast<int>(v.size()) == kcLines) return {};
  const bool bItemsAreContiguous = v.back() - v.front() + 1 == static_cast<int>(v.size());
  X_ASSERT((bItemsAreContiguous));
  bool bEdgeItemSelected = false;
  if (fUp) {
    const bool bTopItemSelected = v.front() == 0;
    X_ASSERT((!bTopItemSelected));
    bEdgeItemSelected = bTopItemSelected;
  } else {
    const bool bBottomItemSelected = v.back() == kcLines - 1;
    X_ASSERT((!bBottomItemSelected));
    bEdgeItemSelected = bBottomItemSelected;
  }
  if (!bItemsAreContiguous || bEdgeItemSelected) return {};
  return v;
}

void UIPrintWithSelectionListMolecule::handleMoveUpRequest() {
  const std::vector<int> kv = movableBlock(true);
  if (kv.empty()) return;
  const HWND khList = listWindow();
  // The line above the block goes below it: the block moves up, selected.
  const int kiAbove = kv.front() - 1;
  pwl::InsertLine(khList, kv.back() + 1, pwl::LineEntry(khList, kiAbove));
  SendMessageW(khList, LB_DELETESTRING, static_cast<WPARAM>(kiAbove), 0);
  updateMoveAndCount();
  writeModel();
}

void UIPrintWithSelectionListMolecule::handleMoveDownRequest() {
  const std::vector<int> kv = movableBlock(false);
  if (kv.empty()) return;
  const HWND khList = listWindow();
  // The line below the block goes above it.
  const int kiBelow = kv.back() + 1;
  PrintWithEntry* p = pwl::LineEntry(khList, kiBelow);
  SendMessageW(khList, LB_DELETESTRING, static_cast<WPARAM>(kiBelow), 0);
  pwl::InsertLine(khList, kv.front(), p);
  updateMoveAndCount();
  writeModel();
}

void UIPrintWithSelectionListMolecule::writeModel() {
  const HWND khList = listWindow();
  if (khList == nullptr || m_pFeatureServices == nullptr) return;
  const ListOfFeaturesRef koContext = getContext();
  const SettingIdentifier koPrintWith = makeSettingIdentifier(koContext, DM::FEAT_JOB_PRINT_WITH_SAVED_JOBS);
  if (!accountingsupport::Supported(m_pFeatureServices, koPrintWith)) return;
  ByteBuffer bufPasscode;
  const SettingIdentifier koPasscode =
      makeSettingIdentifier(koContext, DM::FEAT_PRIV_PRINT_WITH_PASSCODE);
  if (accountingsupport::Supported(m_pFeatureServices, koPasscode))
    m_pFeatureServices->GetBytesFeature(koPasscode).GetValue(bufPasscode, pwl::DM::E_UNSUPPORTED_OK);
  const bool kfScramble = accountingsupport::Supported(
      m_pFeatureServices, pwl::Under(koPrintWith, DM::FEAT_SAVE_PASSWORD_ENCRYPTION));
  OdqUniquePtr<TransactionRef> apoTransaction = m_pFeatureServices->GetOpenTransactionRef();
  ListOfValuesRef oItems = m_pFeatureServices->GetListOfValues(koPrintWith);
  oItems.DeleteAllItems();
  const int kcLines = static_cast<int>(SendMessageW(khList, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < kcLines; ++i) {
    const auto* p = reinterpret_cast<const PrintWithEntry*>(SendMessageW(khList, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
    if (p == nullptr) continue;
    const ListOfFeaturesRef koItem = oItems.CreateListOfFeatures();
    const CXString kcsKeyword = pwl::KeywordOf(p->iValue);
    int iId = 0;
    for (const WCHAR* pc = kcsKeyword.GetLpcwstr(); *pc >= u'0' && *pc <= u'9'; ++pc) iId = iId * 10 + (*pc - u'0');
    if (iId != 0) koItem.GetIntegerFeature(FeatureId(DM::FEAT_SAVE_JOB_ID)).SetValue(iId);
    OptionFeatureRef oContext = koItem.GetOptionFeature(FeatureId(DM::FEAT_PRINT_WITH_CONTEXT));
    switch (p->llKind) {
      case 1: {
        // The passcode is sent scrambled only where the device names the method.
        if (kfScramble) {
          const CXString kcsPlain(reinterpret_cast<const char*>(bufPasscode.data()), static_cast<int>(bufPasscode.size()));
          koItem.GetBytesFeature(FeatureId(DM::FEAT_SAVE_PASSWORD))
              .SetValue(DataEncrypter::EncryptStringWithOrdanSimple1(kcsPlain));
          koItem.GetOptionFeature(FeatureId(DM::FEAT_SAVE_PASSWORD_ENCRYPTION))
              .SetValue(ValueId(DM::VAL_JOB_ORIGINATING_USER_PASSWORD_ENCRYPTION_ORDAN_SIMPLE_1), true, false);
        } else {
          koItem.GetBytesFeature(FeatureId(DM::FEAT_SAVE_PASSWORD)).SetValue(bufPasscode);
        }
        oContext.SetValue(ValueId(DM::VAL_PRINT_WITH_CONTEXT_PRIVATE), true, false);
        break;
      }
      case 2:
        oContext.SetValue(ValueId(DM::VAL_PRINT_WITH_CONTEXT_PUBLIC), true, false);
        break;
      case 3:
        oContext.SetValue(ValueId(DM::VAL_PRINT_WITH_CONTEXT_SUPPLIED_PDL), true, false);
        break;
      default:
        oContext.SetValue(ValueId(pwl::DM::VAL_UNSPECIFIED), true, false);
    }
  }
  if (apoTransaction) apoTransaction->Close(true);
}

bool UIPrintWithSelectionListMolecule::validateData() {
  const HWND khList = listWindow();
  return khList == nullptr || SendMessageW(khList, LB_GETCOUNT, 0, 0) > 0;
}

void UIPrintWithSelectionListMolecule::activate() {
  if (m_pFeatureServices == nullptr) return;
  m_pFeatureServices->RegisterObserver(*this, EventId(pwl::kRefreshList), pwl::kEventPriority);
  fillList();
  for (pwl::DM::EventEnum e : pwl::kaEvents)
    if (e != pwl::kRefreshList) m_pFeatureServices->RegisterObserver(*this, EventId(e), pwl::kEventPriority);
}

void UIPrintWithSelectionListMolecule::deactivate() {
  if (m_pFeatureServices == nullptr) return;
  for (pwl::DM::EventEnum e : pwl::kaEvents) m_pFeatureServices->UnregisterObserver(*this, EventId(e), pwl::kEventPriority);
}

void UIPrintWithSelectionListMolecule::ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) {
  UINonDataModelListMolecule::ProcessNotification(kroNotification, uiPriority);
  const auto* kp = dynamic_cast<const EventWithFeatureNotification*>(&kroNotification);
  if (kp == nullptr || static_cast<int32_t>(kp->GetFeatureEnum()) != DM::FEAT_JOB_PRINT_WITH_SAVED_JOBS)
    return;
  const auto keEvent = kp->GetEventId().GetEventEnum();
  if (keEvent == pwl::kAdd && kp->GetParam() != nullptr)
    addEntries(*static_cast<const std::vector<PrintWithEntry>*>(kp->GetParam()));
  else if (keEvent == pwl::kRemove)
    removeSelection();
  else if (keEvent == pwl::kMoveUpEvent)
    handleMoveUpRequest();
  else if (keEvent == pwl::kMoveDownEvent)
    handleMoveDownRequest();
}

bool UIPrintWithSelectionListMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  const HWND khList = listWindow();
  if (krMessage.message == WM_COMMAND && khList != nullptr && reinterpret_cast<HWND>(krMessage.lParam) == khList &&
      HIWORD(krMessage.wParam) == LBN_SELCHANGE) {
    updateMoveAndCount();
    return true;
  }
  return UINonDataModelListMolecule::handleMessage(krMessage);
}

void UIPrintWithSelectionListMolecule::dump() const {
  dumpFrame("UIPrintWithSelectionListMolecule", __FILE__, ORDAN_FILE_CATEGORIES, nullptr, {});
}
