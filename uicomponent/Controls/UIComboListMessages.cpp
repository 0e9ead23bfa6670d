#include "UIComboListMessages.h"

#include "Gdi.h"
#include "GdiFonts.h"
#include "UiPaint.h"

#include "IComboListControl.h"
#include "OrdanDebugMsg.h"
#include "UIOptionDataStruct.h"
#include "UiDialogs.h"

namespace uicombolist {

namespace {
// Entries are read into room of this size; a longer one is never read.
constexpr int kcchOptionText = 259;
constexpr LRESULT klError = -1;  // CB_ERR and LB_ERR alike
}  // namespace

const UIComboListMessages kComboBox = {CB_GETCURSEL,   CB_GETCOUNT,     CB_GETLBTEXTLEN,
                                       CB_GETLBTEXT,   CB_GETITEMDATA,  CB_SETCURSEL,
                                       CB_SETITEMDATA, CB_RESETCONTENT, CB_ADDSTRING};
const UIComboListMessages kListBox = {LB_GETCURSEL,   LB_GETCOUNT,     LB_GETTEXTLEN,
                                      LB_GETTEXT,     LB_GETITEMDATA,  LB_SETCURSEL,
                                      LB_SETITEMDATA, LB_RESETCONTENT, LB_ADDSTRING};

int CurrentSelection(HWND hwnd, const UIComboListMessages& krm, bool fRaw) {
  const int ki = hwnd != nullptr ? static_cast<int>(SendMessageW(hwnd, krm.uGetCurSel, 0, 0)) : -1;
  return fRaw ? ki : (ki < 0 ? 0 : ki);
}

int Count(HWND hwnd, const UIComboListMessages& krm) {
  const int ki = hwnd != nullptr ? static_cast<int>(SendMessageW(hwnd, krm.uGetCount, 0, 0)) : 0;
  return ki < 0 ? 0 : ki;
}

CXString OptionText(HWND hwnd, const UIComboListMessages& krm, int iIndex) {
  if (hwnd == nullptr) return CXString();
  // The length first: an entry too long for the buffer is never read.
  const LRESULT klLength = SendMessageW(hwnd, krm.uGetTextLen, static_cast<WPARAM>(iIndex), 0);
  if (klLength < 0 || klLength >= kcchOptionText) return CXString();
  WCHAR sz[kcchOptionText + 1] = {};
  SendMessageW(hwnd, krm.uGetText, static_cast<WPARAM>(iIndex), reinterpret_cast<LPARAM>(sz));
  return CXString(sz);
}

void* OptionData(HWND hwnd, const UIComboListMessages& krm, int iIndex) {
  if (hwnd == nullptr) return nullptr;
  const LRESULT kl = SendMessageW(hwnd, krm.uGetItemData, static_cast<WPARAM>(iIndex), 0);
  return kl == klError ? nullptr : reinterpret_cast<void*>(kl);
}

int OptionIndexByData(IComboListControl& roList, int32_t iData, const char16_t* kpszOwner) {
  for (int i = 0; i < roList.getCount(); ++i) {
    const auto* kpo = static_cast<const _UIOptionDataStruct*>(roList.getOptionData(i));
    if (kpo != nullptr && kpo->valueEnum == iData) return i;
  }
  X_DEBUG_MSG(DebugMessageCategories::guidll,
              u"%s::getOptionIndexByData: Requested data %ld not associated with any option; returning -1",
              kpszOwner, static_cast<long>(iData));
  return -1;
}

bool OptionDisabled(IComboListControl& roList, int iIndex) {
  const auto* kpo = static_cast<const _UIOptionDataStruct*>(roList.getOptionData(iIndex));
  return kpo != nullptr && !kpo->enabled;
}

void SetCurrentSelection(HWND hwnd, const UIComboListMessages& krm, int iIndex) {
  if (hwnd != nullptr) SendMessageW(hwnd, krm.uSetCurSel, static_cast<WPARAM>(iIndex), 0);
}

void SetOptionData(HWND hwnd, const UIComboListMessages& krm, int iIndex, void* pData) {
  if (hwnd != nullptr)
    SendMessageW(hwnd, krm.uSetItemData, static_cast<WPARAM>(iIndex), reinterpret_cast<LPARAM>(pData));
}

void Clear(HWND hwnd, const UIComboListMessages& krm) {
  if (hwnd != nullptr) SendMessageW(hwnd, krm.uResetContent, 0, 0);
}

int Add(HWND hwnd, const UIComboListMessages& krm, const CXString& krcsText) {
  if (hwnd == nullptr) return 0;
  const LRESULT kl = SendMessageW(hwnd, krm.uAddString, 0, reinterpret_cast<LPARAM>(krcsText.GetLpcwstr()));
  return kl < 0 ? 0 : static_cast<int>(kl);
}

int FontHeight(HWND hwnd, HFONT hFont) {
  HDC hdc = GetDC(hwnd);
  if (hdc == nullptr) return 0;
  HGDIOBJ hOld = hFont != nullptr ? SelectObject(hdc, hFont) : nullptr;
  TEXTMETRICW tm{};
  const int kiHeight = GetTextMetricsW(hdc, &tm) ? static_cast<int>(tm.tmHeight) : 0;
  if (hOld != nullptr) SelectObject(hdc, hOld);
  ReleaseDC(hwnd, hdc);
  return kiHeight;
}

LONG_PTR Subclass(HWND hwnd, void* pControl, WNDPROC pfnProcedure) {
  if (hwnd == nullptr) return 0;
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pControl));
  return SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnProcedure));
}

void Unsubclass(HWND hwnd, LONG_PTR pfnPrevious) {
  if (hwnd == nullptr) return;
  if (pfnPrevious != 0) SetWindowLongPtrW(hwnd, GWLP_WNDPROC, pfnPrevious);
  SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  DestroyWindow(hwnd);
}

}  // namespace uicombolist
