#include "UIPrintWithSourceListMolecule.h"

#include <set>

#include "DataModelFeatureServices.h"
#include "DebugMessageCategories.h"
#include "FeatureId.h"
#include "EventWithFeatureNotification.h"
#include "FeatureChangeNotification.h"
#include "IDataUpdater.h"
#include "IntegerFeatureRef.h"
#include "ListOfValuesRef.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "OdqSharedPtr.h"
#include "OptionCapability.h"
#include "OptionFeatureRef.h"
#include "OptionWithState.h"
#include "OrdanDebugMsg.h"
#include "SettingsInstanceId.h"
#include "TextResourceLoader.h"
#include "UIAccountingMoleculeSupport.h"
#include "UIControl.h"
#include "UiCursors.h"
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
#include "OrdanAssert.h"

namespace DM = DataModelIds;

namespace printwithsource {
namespace DM = DataModelIds;
constexpr DM::EventEnum kRefreshList = static_cast<DM::EventEnum>(21014);
constexpr DM::EventEnum kAddSelection = static_cast<DM::EventEnum>(21056);
constexpr DM::EventEnum kPasswordChange = static_cast<DM::EventEnum>(21116);
constexpr DM::EventEnum kUpdatePrintWithJobs = static_cast<DM::EventEnum>(21114);
constexpr unsigned int kEventPriority = DM::OBSERVER_PRIORITY_EVENT_DEFAULT;
constexpr unsigned int kFeaturePriority = DM::OBSERVER_PRIORITY_FEATURE_DEFAULT;
constexpr int32_t kaObservedFeatures[] = {DM::FEAT_PRINT_WITH_JOBS, DM::FEAT_PRINT_WITH_SHOW_MRU,
                                          DM::FEAT_PRIV_PRINT_WITH_FILTER};

// Name ignoring case, then kind: one line per name and kind.
struct ByNameThenKind {
  bool operator()(const PrintWithEntry& kra, const PrintWithEntry& krb) const {
    const int kiCompare = kra.csDisplay.CompareNoCase(krb.csDisplay.GetLpcwstr());
    if (kiCompare != 0) return kiCompare < 0;
    return kra.llKind < krb.llKind;
  }
};

}  // namespace printwithsource

namespace pws = printwithsource;

UIPrintWithSourceListMolecule::UIPrintWithSourceListMolecule(const _UIMoleculeInitStruct& krInit)
    : UINonDataModelListMolecule(krInit) {
  m_ahBitmaps[0] = LoadBitmapW(UIMoleculePicture::module(), MAKEINTRESOURCEW(235));
  m_ahBitmaps[1] = LoadBitmapW(UIMoleculePicture::module(), MAKEINTRESOURCEW(236));
}

UIPrintWithSourceListMolecule::~UIPrintWithSourceListMolecule() {
  for (HBITMAP h : m_ahBitmaps)
    if (h != nullptr) DeleteObject(h);
}

HBITMAP UIPrintWithSourceListMolecule::getItemBitmap(const tagDRAWITEMSTRUCT* kpItem) {
  const auto* kp = kpItem != nullptr ? reinterpret_cast<const PrintWithEntry*>(kpItem->itemData) : nullptr;
  if (kp == nullptr || (kp->llKind != 1 && kp->llKind != 2)) return nullptr;
  return m_ahBitmaps[kp->llKind - 1];
}

SIZE UIPrintWithSourceListMolecule::getItemBitmapSize(const tagDRAWITEMSTRUCT*) { return SIZE{14, 14}; }

bool UIPrintWithSourceListMolecule::matchesFilter(const CXString& krcsDisplay, const CXString& krcsFilter) {
  if (krcsFilter.IsEmpty() || krcsFilter.Compare(TextResourceLoader::LoadStringW(312).GetLpcwstr()) == 0) return true;
  return krcsDisplay.FindNoCase(krcsFilter.GetLpcwstr()) >= 0;
}

std::vector<PrintWithEntry> UIPrintWithSourceListMolecule::collectEntries(const std::vector<PrintWithEntry>& krvShared,
                                                                          const std::vector<PrintWithEntry>& krvPersonal,
                                                                          const CXString& krcsFilter, int32_t iWhich) {
  std::set<PrintWithEntry, pws::ByNameThenKind> setEntries;
  // The hint is looked up once, not once per job.
  const bool kfAll =
      krcsFilter.IsEmpty() || krcsFilter.Compare(TextResourceLoader::LoadStringW(312).GetLpcwstr()) == 0;
  const auto Matches = [&](const PrintWithEntry& kro) {
    return kfAll || kro.csDisplay.FindNoCase(krcsFilter.GetLpcwstr()) >= 0;
  };
  if (iWhich != DM::VAL_PRINT_WITH_JOBS_PERSONAL)
    for (const PrintWithEntry& kro : krvShared)
      if (Matches(kro)) setEntries.insert(kro);
  if (iWhich != DM::VAL_PRINT_WITH_JOBS_SHARED)
    for (const PrintWithEntry& kro : krvPersonal)
      if (Matches(kro)) setEntries.insert(kro);
  return std::vector<PrintWithEntry>(setEntries.begin(), setEntries.end());
}

std::vector<PrintWithEntry> UIPrintWithSourceListMolecule::storedJobs(int32_t iList, int64_t llKind) {
  std::vector<PrintWithEntry> v;
  SettingIdentifier oJobs = makeSettingIdentifier(getContext(), iList);
  oJobs.PushFeature(FeatureId(DM::FEAT_SAVED_JOB_KEY));
  if (!accountingsupport::Supported(m_pFeatureServices, oJobs)) return v;
  const OdqUniquePtr<const OptionCapability> kapo = m_pFeatureServices->GetOptionFeature(oJobs).GetOptionCapabilities();
  for (int i = 0; kapo && i < kapo->GetNumberOfValues(); ++i) {
    const ValueId koValue = kapo->GetOptionWithState(static_cast<unsigned int>(i)).GetValueId();
    PrintWithEntry o;
    o.iValue = static_cast<int32_t>(koValue.GetValueEnum());
    o.llKind = llKind;
    o.csDisplay = koValue.GetDisplayString();
    v.push_back(std::move(o));
  }
  return v;
}

HWND UIPrintWithSourceListMolecule::listWindow() const {
  return m_pListBoxControl != nullptr ? static_cast<UIControl*>(m_pListBoxControl)->getHwnd() : nullptr;
}

void UIPrintWithSourceListMolecule::populateList(bool fOnActivation) { fillList(fOnActivation); }

void UIPrintWithSourceListMolecule::fillList(bool fQueryDevice) {
  const HWND khList = listWindow();
  if (khList != nullptr) SendMessageW(khList, LB_RESETCONTENT, 0, 0);
  m_vapoEntries.clear();
  const ListOfFeaturesRef koContext = getContext();
  m_text = accountingsupport::String(m_pFeatureServices,
                                     makeSettingIdentifier(koContext, DM::FEAT_PRIV_PRINT_WITH_FILTER));
  if (fQueryDevice && m_pEventProcessor != nullptr) {
    // The device interface brings the device's stored jobs in meanwhile.
    const HCURSOR khPrevious = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    m_pEventProcessor->notifyDataModel(pws::kUpdatePrintWithJobs, nullptr);
    SetCursor(khPrevious);
  }
  const int32_t kiWhich = accountingsupport::Option(
      m_pFeatureServices, makeSettingIdentifier(koContext, DM::FEAT_PRINT_WITH_JOBS));
  for (PrintWithEntry& ro :
       collectEntries(storedJobs(DM::FEAT_SHARED_SAVED_JOBS, 2),
                      storedJobs(DM::FEAT_PERSONAL_SAVED_JOBS, 1), m_text, kiWhich)) {
    m_vapoEntries.push_back(std::make_unique<PrintWithEntry>(std::move(ro)));
    if (khList == nullptr) continue;
    const LRESULT klLine = SendMessageW(khList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_vapoEntries.back()->csDisplay.GetLpcwstr()));
    if (klLine >= 0)
      SendMessageW(khList, LB_SETITEMDATA, static_cast<WPARAM>(klLine), reinterpret_cast<LPARAM>(m_vapoEntries.back().get()));
  }
  updateSelectionCount();
}

void UIPrintWithSourceListMolecule::refreshFilter() {
  m_text = accountingsupport::String(
      m_pFeatureServices, makeSettingIdentifier(getContext(), DM::FEAT_PRIV_PRINT_WITH_FILTER));
  fillList(false);
}

void UIPrintWithSourceListMolecule::addSelection() {
  const HWND khList = listWindow();
  if (khList == nullptr || m_pFeatureServices == nullptr) return;
  const SettingIdentifier koPrintWith =
      makeSettingIdentifier(getContext(), DM::FEAT_JOB_PRINT_WITH_SAVED_JOBS);
  const int kiItems = accountingsupport::Supported(m_pFeatureServices, koPrintWith)
                          ? static_cast<int>(m_pFeatureServices->GetListOfValues(koPrintWith).GetNumItems())
                          : 0;
  const int kcLines = static_cast<int>(SendMessageW(khList, LB_GETCOUNT, 0, 0));
  std::vector<PrintWithEntry> vSelected;
  for (int i = 0; i < kcLines; ++i)
    if (SendMessageW(khList, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0)
      if (auto* p = reinterpret_cast<PrintWithEntry*>(SendMessageW(khList, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)))
        vSelected.push_back(*p);
  if (kiItems - 1 + static_cast<int>(vSelected.size()) > kiMostPrintWithJobs) {
    const CXString kcsMessage = CXString::FormatString(TextResourceLoader::LoadStringW(122).GetLpcwstr(), kiMostPrintWithJobs);
    MessageBoxW(m_hWndParent, kcsMessage.GetLpcwstr(), TextResourceLoader::LoadStringW(2716).GetLpcwstr(),
                MB_OK | MB_ICONEXCLAMATION | (TextResourceLoader::IsRightToLeftLanguage() ? MB_RTLREADING : 0u));
    return;
  }
  m_pFeatureServices->ProcessEvent(EventWithFeatureNotification(EventId(static_cast<pws::DM::EventEnum>(21007)), koPrintWith,
                                                                &vSelected, pws::DM::SETTINGS_CURRENT));
  const LONG_PTR klStyle = GetWindowLongPtrW(khList, GWL_STYLE);
  if ((klStyle & LBS_MULTIPLESEL) != 0)
    SendMessageW(khList, LB_SETSEL, FALSE, -1);
  else
    SendMessageW(khList, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  updateSelectionCount();
}

void UIPrintWithSourceListMolecule::activate() {
  if (m_pFeatureServices == nullptr) return;
  m_pFeatureServices->RegisterObserver(*this, EventId(pws::kRefreshList), pws::kEventPriority);
  fillList(true);
  m_pFeatureServices->RegisterObserver(*this, EventId(pws::kAddSelection), pws::kEventPriority);
  m_pFeatureServices->RegisterObserver(*this, EventId(pws::kPasswordChange), pws::kEventPriority);
  for (int32_t i : pws::kaObservedFeatures)
    m_pFeatureServices->RegisterObserver(*this, SettingsInstanceId(pws::DM::SETTINGS_CURRENT),
                                         makeSettingIdentifier(getContext(), i), pws::kFeaturePriority);
}

void UIPrintWithSourceListMolecule::deactivate() {
  if (m_pFeatureServices == nullptr) return;
  for (pws::DM::EventEnum e : {pws::kRefreshList, pws::kAddSelection, pws::kPasswordChange})
    m_pFeatureServices->UnregisterObserver(*this, EventId(e), pws::kEventPriority);
  for (int32_t i : pws::kaObservedFeatures)
    m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(pws::DM::SETTINGS_CURRENT),
                                           makeSettingIdentifier(getContext(), i), pws::kFeaturePriority);
}

void UIPrintWithSourceListMolecule::ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) {
  if (const auto* kp = dynamic_cast<const EventWithFeatureNotification*>(&kroNotification)) {
    const auto keEvent = kp->GetEventId().GetEventEnum();
    if (keEvent == pws::kRefreshList && kp->GetFeatureEnum() == countFeature().GetLeafFeatureEnum()) refreshFilter();
    if (static_cast<int32_t>(kp->GetFeatureEnum()) == DM::FEAT_JOB_PRINT_WITH_SAVED_JOBS) {
      if (keEvent == pws::kAddSelection) addSelection();
      if (keEvent == pws::kPasswordChange) fillList(true);
    }
    (void)uiPriority;
    return;
  }
  if (accountingsupport::ChangesCurrentValueOf(kroNotification, DM::FEAT_PRINT_WITH_JOBS)) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing change to include personal jobs checkbox");
    fillList(false);
    if (m_pDataUpdater != nullptr) m_pDataUpdater->updateIntegerValue(countFeature(), 0);
  }
  if (accountingsupport::ChangesCurrentValueOf(kroNotification, DM::FEAT_PRINT_WITH_SHOW_MRU)) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing change to show MRU checkbox");
    fillList(false);
  }
  if (accountingsupport::ChangesCurrentValueOf(kroNotification, DM::FEAT_PRIV_PRINT_WITH_FILTER)) {
    X_DEBUG_MSG(DebugMessageCategories::guidll, u"Processing change to filter");
    fillList(false);
  }
}

bool UIPrintWithSourceListMolecule::handleMessage(const _UIWindowsMessage& krMessage) {
  const HWND khList = listWindow();
  if (krMessage.message == WM_COMMAND && khList != nullptr && reinterpret_cast<HWND>(krMessage.lParam) == khList) {
    if (HIWORD(krMessage.wParam) == LBN_SELCHANGE) {
      updateSelectionCount();
      return true;
    }
    if (HIWORD(krMessage.wParam) == LBN_DBLCLK) {
      addSelection();
      return true;
    }
  }
  return UINonDataModelListMolecule::handleMessage(krMessage);
}

void UIPrintWithSourceListMolecule::dump() const {
  dumpFrame("UIPrintWithSourceListMolecule", __FILE__, ORDAN_FILE_CATEGORIES, nullptr, {});
}
