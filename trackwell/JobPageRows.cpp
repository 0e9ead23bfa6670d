#include "JobPageRows.h"

#include <algorithm>
#include <string>
#include <vector>

#include "DataModelIds.h"
#include "DataModelManager.h"
#include "DateTimeFeatureRef.h"
#include "FeatureId.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "MenuHelper.h"
#include "MiscRoutines.h"
#include "OptionFeatureRef.h"
#include "ProductData.h"
#include "PropertySheets.h"
#include "SettingIdentifier.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UiListView.h"
#include "UiMenus.h"
#include "UiTabItems.h"
#include "UiDesktop.h"
#include "UiPainting.h"
#include "UiWindows.h"
#include "User.h"
#include "ValueId.h"

namespace jobpages {

namespace {
FeatureId Member(const char16_t* psz) { return FeatureId(CXString(psz)); }
constexpr const char16_t* kpszTrackerKey = u"Trackwell";
constexpr const char16_t* kpszOnlyMyJobs = u"OnlyMyJobs";
}  // namespace

std::vector<JobRecord> ReadJobRecords(DataModelManager& roModel) {
  namespace DM = DataModelIds;
  std::vector<JobRecord> v;
  ListOfValuesRef oJobs = roModel.GetListOfValues(SettingIdentifier(Member(u"job-object-attributes")));
  for (unsigned int i = 0; i < oJobs.GetNumItems(); ++i) {
    ListOfFeaturesRef oItem = oJobs.GetListOfFeatures(i);
    JobRecord o;
    oItem.GetStringFeature(Member(u"job-name")).GetValue(o.csName, DM::E_UNSUPPORTED_OK);
    oItem.GetStringFeature(Member(u"job-originating-user-name")).GetValue(o.csOwner, DM::E_UNSUPPORTED_OK);
    ValueId oState(DM::VAL_UNSPECIFIED);
    if (oItem.GetOptionFeature(Member(u"job-state")).GetValue(oState, DM::E_UNSUPPORTED_OK)) o.csState = oState.GetValueName();
    ListOfValuesRef oReasons = oItem.GetListOfValues(Member(u"job-state-reasons"));
    for (unsigned int k = 0; k < oReasons.GetNumItems(); ++k) {
      ValueId oReason(DM::VAL_UNSPECIFIED);
      if (oReasons.GetOptionFeature(k).GetValue(oReason, DM::E_UNSUPPORTED_OK)) o.vReasons.push_back(oReason.GetValueName());
    }
    // An unsupported member reads as not there.
    if (!oItem.GetIntegerFeature(Member(u"job-copies")).GetValue(o.iCopies, DM::E_UNSUPPORTED_OK)) o.iCopies = 0;
    if (!oItem.GetIntegerFeature(Member(u"job-id")).GetValue(o.iJobId, DM::E_UNSUPPORTED_OK)) o.iJobId = 0;
    o.fCreated = oItem.GetDateTimeFeature(Member(u"date-time-at-creation")).GetValue(o.oCreated, DM::E_UNSUPPORTED_OK);
    o.fCompleted = oItem.GetDateTimeFeature(Member(u"date-time-at-completed")).GetValue(o.oCompleted, DM::E_UNSUPPORTED_OK);
    v.push_back(std::move(o));
  }
  return v;
}

bool HasReason(const std::vector<CXString>& krvReasons, const char16_t* pszReason) {
  for (const CXString& krcs : krvReasons)
    if (krcs.Compare(pszReason) == 0) return true;
  return false;
}

bool IsFinalState(const CXString& krcsState) {
  return krcsState.Compare(u"7") == 0 || krcsState.Compare(u"8") == 0 || krcsState.Compare(u"9") == 0;
}

UINT ActiveStateText(const CXString& krcsState, const std::vector<CXString>& krvReasons) {
  if (krcsState.Compare(u"3") == 0) return 4749;
  if (krcsState.Compare(u"4") == 0) {
    if (HasReason(krvReasons, u"job-password-wait")) return 4750;
    if (HasReason(krvReasons, u"job-held-on-create")) return 4124;
    return 4751;
  }
  if (krcsState.Compare(u"5") == 0) return HasReason(krvReasons, u"job-printing") ? 3025 : 1478;
  if (krcsState.Compare(u"6") == 0) {
    if (HasReason(krvReasons, u"job-held-on-create") || HasReason(krvReasons, u"job-suspended-by-user") ||
        HasReason(krvReasons, u"job-suspended-by-system"))
      return 4124;
    if (HasReason(krvReasons, u"job-queued-for-marker")) return 4752;
    return 4751;
  }
  return 2218;
}

UINT CompletedOutcomeText(const CXString& krcsState, const std::vector<CXString>& krvReasons) {
  if (!IsFinalState(krcsState)) return 0;
  const bool kfCanceled = HasReason(krvReasons, u"job-canceled-by-operator") ||
                          HasReason(krvReasons, u"job-canceled-at-device") || HasReason(krvReasons, u"job-canceled-by-user");
  if (kfCanceled || krcsState.Compare(u"9") != 0) return 2156;
  return HasReason(krvReasons, u"job-completed-with-errors") ? 4754 : 2740;
}

CXString DecimalText(int i) {
  const std::string kstr = std::to_string(i);
  return CXString(std::u16string(kstr.begin(), kstr.end()).c_str());
}

CXString FormatJobTime(const UtcTime& kroTime, bool fDataService) { return kroTime.FormatForUser(fDataService); }

bool HasDataService(ProductData* pProductData) {
  return pProductData != nullptr && !pProductData->GetInfo(CXString(u"Qlnk_SUPPORT")).IsBlank();
}

void ListArea(HWND hTabCtrl, RECT& rrcClient, LONG& rlTop, LONG& rlBottom) {
  rrcClient = RECT{};
  GetClientRect(hTabCtrl, &rrcClient);
  RECT rcHeader{};
  SendMessageW(hTabCtrl, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rcHeader));
  rlTop = rcHeader.bottom + 3;
  rlBottom = rrcClient.bottom - 3;
}

HWND CreateJobList(HWND hTabCtrl, int iId, bool fMultipleSelection, const Column* pColumns, int cColumns) {
  plat::EnsureListViewClass();
  RECT rc{};
  LONG lTop = 0, lBottom = 0;
  ListArea(hTabCtrl, rc, lTop, lBottom);
  const LONG kcx = rc.right - rc.left;
  DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_NOSORTHEADER;
  if (fMultipleSelection) dwStyle |= LVS_SHOWSELALWAYS;
  HWND hList = CreateWindowExW(0, WC_LISTVIEWW, u"", dwStyle, rc.left, lTop, kcx, lBottom - lTop, hTabCtrl,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(iId)), nullptr, nullptr);
  if (hList == nullptr) return nullptr;
  SendMessageW(hList, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT,
               LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  // Each column its share of the list, but at least as wide as its title
  // with the header's margins: a language with a longer title takes the
  // room from the first column, the document's name, which reads cut too.
  std::vector<CXString> vTitles;
  std::vector<int> vWidths;
  for (int i = 0; i < cColumns; ++i) {
    vTitles.push_back(TextResourceLoader::LoadStringW(pColumns[i].uText));
    vWidths.push_back(static_cast<int>(kcx * pColumns[i].iPercent / 100));
  }
  // The header draws a title 4 pixels in and keeps 6 clear at its right.
  constexpr int kcxTitleMargins = 10;
  const auto kfnTitleWidth = [&](size_t i) {
    return static_cast<int>(
               SendMessageW(hList, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(vTitles[i].GetLpcwstr()))) +
           kcxTitleMargins;
  };
  int cxFirstTitle = -1;
  for (int i = 1; i < cColumns; ++i) {
    const int kcxTitle = kfnTitleWidth(size_t(i));
    if (kcxTitle <= vWidths[size_t(i)]) continue;
    if (cxFirstTitle < 0) cxFirstTitle = kfnTitleWidth(0);
    const int kcxMore = std::min(kcxTitle - vWidths[size_t(i)], std::max(0, vWidths[0] - cxFirstTitle));
    vWidths[size_t(i)] += kcxMore;
    vWidths[0] -= kcxMore;
  }
  for (int i = 0; i < cColumns; ++i) {
    const CXString& csTitle = vTitles[size_t(i)];
    LVCOLUMNW oColumn{};
    oColumn.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    oColumn.fmt = LVCFMT_LEFT;
    oColumn.cx = vWidths[size_t(i)];
    oColumn.pszText = const_cast<LPWSTR>(csTitle.GetLpcwstr());
    oColumn.iSubItem = i;
    SendMessageW(hList, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&oColumn));
  }
  SetWindowLongPtrW(hList, GWL_STYLE, GetWindowLongPtrW(hList, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_BORDER));
  return hList;
}

void AppendRow(HWND hList, const std::vector<CXString>& krvColumns) {
  if (hList == nullptr || krvColumns.empty()) return;
  LVITEMW oItem{};
  oItem.mask = LVIF_TEXT;
  oItem.iItem = static_cast<int>(SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0));
  oItem.pszText = const_cast<LPWSTR>(krvColumns[0].GetLpcwstr());
  const int kiRow = static_cast<int>(SendMessageW(hList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&oItem)));
  if (kiRow < 0) return;
  for (size_t i = 1; i < krvColumns.size(); ++i) {
    LVITEMW oText{};
    oText.iSubItem = static_cast<int>(i);
    oText.pszText = const_cast<LPWSTR>(krvColumns[i].GetLpcwstr());
    SendMessageW(hList, LVM_SETITEMTEXTW, static_cast<WPARAM>(kiRow), reinterpret_cast<LPARAM>(&oText));
  }
}

CXString RowText(HWND hList, int iRow, int iColumn, int cchMax) {
  std::vector<WCHAR> v(static_cast<size_t>(cchMax) + 1, 0);
  LVITEMW oItem{};
  oItem.iSubItem = iColumn;
  oItem.pszText = v.data();
  oItem.cchTextMax = cchMax + 1;
  SendMessageW(hList, LVM_GETITEMTEXTW, static_cast<WPARAM>(iRow), reinterpret_cast<LPARAM>(&oItem));
  return CXString(v.data());
}

bool OnlyMyJobs(User& roUser) {
  return roUser.GetUserDataBooleanFromRegistry(CXString(kpszTrackerKey), CXString(kpszOnlyMyJobs), false, true);
}

void StoreOnlyMyJobs(User& roUser, bool fValue) {
  roUser.StoreUserDataBooleanInRegistry(CXString(kpszTrackerKey), CXString(kpszOnlyMyJobs), false, fValue, true);
}

bool AddOnlyMyJobsItems(User& roUser, HMENU hMenu, bool fCurrent) {
  if (!fCurrent) return false;
  const bool kfOnlyMine = OnlyMyJobs(roUser);
  MenuHelper::InsertMenuItemW(hMenu, TextResourceLoader::LoadStringW(831), 0, 4000, kfOnlyMine ? MFS_CHECKED : MFS_ENABLED);
  MenuHelper::InsertMenuItemW(hMenu, TextResourceLoader::LoadStringW(2093), 1, 4001, kfOnlyMine ? MFS_ENABLED : MFS_CHECKED);
  return true;
}

HWND FitButtonLabel(HWND hTabCtrl, HWND hButton, CXString csLabel) {
  if (hButton == nullptr) return nullptr;
  CXString csTip;
  TOOLINFOW oTool{};
  MiscRoutines oRoutines;
  if (!oRoutines.FormatStringToFitControlSize(hTabCtrl, hButton, csLabel, csTip, true, true, &oTool, false)) return nullptr;
  HWND hTip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                              CW_USEDEFAULT, 10, 10, hTabCtrl, nullptr, nullptr, nullptr);
  if (hTip == nullptr) return nullptr;
  SendMessageW(hTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&oTool));
  SendMessageW(hTip, WM_USER + 24, 0, 200);  // TTM_SETMAXTIPWIDTH
  return hTip;
}

}  // namespace jobpages
