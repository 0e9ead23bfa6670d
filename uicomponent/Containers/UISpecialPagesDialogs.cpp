/*
 * Turns typed page ranges into the job's exception pages, from a single dialog or from a property
 * sheet. Both routes validate first, let the base class take the values, read the range string
 * back from the model and pass it to applyExceptionRanges. That function parses the whole text
 * before it touches the exceptions. The sheet hears one apply per page, so it remembers when the
 * ranges have been taken.
 */
#include "UISpecialPagesDialogs.h"

#include <exception>

#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "OrdanException.h"
#include "PageRange.h"
#include "SelectedSpecialPageItems.h"
#include "SettingIdentifier.h"
#include "SpecialPagesServices.h"
#include "StringFeatureRef.h"
#include "UiDialogs.h"
#include "PropertySheets.h"

namespace {
constexpr int kSdPropertySheetOk = 21118;
}  // namespace

// Reads "3-5, 9" as the ranges 3 to 5 and 9 to 9. Page 0, a descending range such as "5-3" and
// text without any number all give false. After a failure the vector may still hold the ranges
// read before the bad one, so use it only on true.
bool UISpecialPagesDialogs::parsePageRanges(const CXString& krcsText, std::vector<PageRange>& rvRanges) {
  rvRanges.clear();
  const char16_t* p = krcsText.GetLpcwstr();
  const auto fnNumber = [&p](uint32_t& rui) {
    if (*p < u'0' || *p > u'9') return false;
    uint64_t ull = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p) {
      ull = ull * 10 + static_cast<uint64_t>(*p - u'0');
      // Checked after each digit, so the 64-bit value cannot overflow however long the number is;
      // 4294967296 is the first value refused.
      if (ull > 0xFFFFFFFFu) return false;
    }
    rui = static_cast<uint32_t>(ull);
    return true;
  };
  for (;;) {
    while (*p == u' ' || *p == u',') ++p;
    if (*p == 0) break;
    uint32_t uiFrom = 0, uiTo = 0;
    if (!fnNumber(uiFrom)) return false;
    // A number without a dash is a range of one page.
    uiTo = uiFrom;
    while (*p == u' ') ++p;
    if (*p == u'-') {
      ++p;
      while (*p == u' ') ++p;
      if (!fnNumber(uiTo)) return false;
    }
    if (uiFrom == 0 || uiTo < uiFrom) return false;
    rvRanges.emplace_back(uiFrom, uiTo);
    // Catches text stuck to a number, such as the x in "9x".
    if (*p != 0 && *p != u' ' && *p != u',') return false;
  }
  return !rvRanges.empty();
}

bool UISpecialPagesDialogs::applyExceptionRanges(DataModelFeatureServices* pFeatureServices,
                                                 const UISpecialPagesDialogParameter* kpParameter, const CXString& krcsText,
                                                 HWND hwndOwner) {
  std::vector<PageRange> vRanges;
  if (pFeatureServices == nullptr || kpParameter == nullptr || !parsePageRanges(krcsText, vRanges)) return false;
  SpecialPagesServices& roServices = pFeatureServices->GetSpecialPagesServices();
  try {
    // An edit without a selection is treated as an addition.
    if (kpParameter->fEdit && kpParameter->pSelection != nullptr) {
      pFeatureServices->ProcessEvent(kSdPropertySheetOk);
      roServices.EditAndCreateExceptions(*kpParameter->pSelection, vRanges, kuiMaxExceptionRanges);
    } else {
      roServices.AddExceptions(vRanges, kuiMaxExceptionRanges);
    }
  } catch (const std::exception& e) {
    OrdanException::DisplayExceptionMessage(false, false, &e, CXString(__FILE__), __LINE__,
                                            CXString(u"UIExceptionsDialog::onOk"), nullptr, hwndOwner, CXString(), CXString());
    return false;
  }
  return true;
}

UIInsertsDialog::~UIInsertsDialog() = default;

UIExceptionsDialog::~UIExceptionsDialog() = default;

bool UIExceptionsDialog::onOk() {
  if (m_apoValidator && !m_apoValidator->validate()) return false;
  // The base takes the OK before the range string is read from the model below.
  if (!UIPopupDialog::onOk()) return false;
  // The dialog's ranges go to the job's exceptions; a dialog without the
  // record is another's use of the class and changes nothing more.
  const auto* kpParameter = static_cast<const UISpecialPagesDialogParameter*>(getCustomData());
  if (kpParameter == nullptr || m_pFeatureServices == nullptr) return true;
  CXString csRanges;
  m_pFeatureServices
      ->GetStringFeature(SettingIdentifier(DataModelIds::FEAT_PRIV_UI_EXCEPTIONS_RANGE_STRING))
      .GetValue(csRanges, DataModelIds::E_UNSUPPORTED_OK);
  return UISpecialPagesDialogs::applyExceptionRanges(m_pFeatureServices, kpParameter, csRanges, nullptr);
}

UIExceptionsPropertySheet::~UIExceptionsPropertySheet() = default;

bool UIExceptionsPropertySheet::handleMessage(const _UIWindowsMessage& krMessage) {
  return UIPopupTabManager::handleMessage(krMessage);
}

bool UIExceptionsPropertySheet::handlePrimaryMessage(const _UIWindowsMessage& krMessage) {
  const bool kfApply = krMessage.message == WM_NOTIFY && krMessage.lParam != 0 &&
                       static_cast<int>(reinterpret_cast<const NMHDR*>(krMessage.lParam)->code) == PSN_APPLY;
  // Typed ranges are validated before any tab sees the apply. PSNRET_INVALID tells Windows to keep
  // the sheet open. Once the ranges are taken, later pages skip this check.
  if (kfApply && !m_fRangesApplied && m_apoValidator && !m_apoValidator->validate()) {
    SetWindowLongPtrW(krMessage.hwnd, DWLP_MSGRESULT, PSNRET_INVALID);
    krMessage.result = TRUE;
    return true;
  }
  const bool kfHandled = UIPopupTabManager::handlePrimaryMessage(krMessage);
  // Goes on only if the page itself accepted the apply, as told by the result its tab wrote.
  if (!kfApply || !kfHandled || m_fRangesApplied || GetWindowLongPtrW(krMessage.hwnd, DWLP_MSGRESULT) != PSNRET_NOERROR)
    return kfHandled;
  // The pages took their values; the ranges they hold go to the exceptions.
  const auto* kpParameter =
      m_apoValidator ? static_cast<const UISpecialPagesDialogParameter*>(m_apoValidator->getCustomData()) : nullptr;
  if (kpParameter == nullptr || m_pSheetFeatureServices == nullptr) return kfHandled;
  CXString csRanges;
  m_pSheetFeatureServices
      ->GetStringFeature(SettingIdentifier(DataModelIds::FEAT_PRIV_UI_EXCEPTIONS_RANGE_STRING))
      .GetValue(csRanges, DataModelIds::E_UNSUPPORTED_OK);
  // With two pages, the first accepted apply adds the ranges and sets the flag, and the second
  // leaves above without adding them again. On failure the page's accepted result is overwritten
  // with a refusal and the flag stays false, so the next OK tries again.
  if (UISpecialPagesDialogs::applyExceptionRanges(m_pSheetFeatureServices, kpParameter, csRanges, krMessage.hwnd))
    m_fRangesApplied = true;
  else
    SetWindowLongPtrW(krMessage.hwnd, DWLP_MSGRESULT, PSNRET_INVALID);
  return kfHandled;
}
