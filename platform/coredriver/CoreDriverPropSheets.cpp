/*
 * Fills the property sheet block for a UI plug-in and answers calls made through its function
 * pointer. That callback receives no object, so a process-wide pointer, set on construction, leads
 * it to the latest group.
 */
#include "CoreDriverPropSheets.h"

#include <atomic>

namespace {
std::atomic<CoreDriverPropSheetGroup*> g_pActiveGroup{nullptr};
}  // namespace

CoreDriverPropSheetGroup::CoreDriverPropSheetGroup(ULONG_PTR uGroupHandle, WORD wReason, HANDLE hPrinter,
                                                   DEVMODEW* pPublicDM, DWORD dwFlags) {
  m_oParam.cbSize = sizeof(m_oParam);
  m_oParam.hPrinter = hPrinter;
  m_oParam.pPublicDM = pPublicDM;
  m_oParam.dwFlags = dwFlags;
  m_oInfo.cbSize = sizeof(m_oInfo);
  m_oInfo.Version = PROPSHEETUI_INFO_VERSION;
  m_oInfo.Reason = wReason;
  m_oInfo.hComPropSheet = reinterpret_cast<HANDLE>(uGroupHandle);
  m_oInfo.pfnComPropSheet = &CoreDriverPropSheetGroup::ComPropSheet;
  // Points into this object, so the plug-in block is valid only while the group lives.
  m_oInfo.lParamInit = reinterpret_cast<LPARAM>(&m_oParam);
  m_oInfo.Result = 0xDEAD;  // the plug-in writes it on every accepted call
  g_pActiveGroup.store(this);
}

CoreDriverPropSheetGroup::~CoreDriverPropSheetGroup() {
  CoreDriverPropSheetGroup* pSelf = this;
  // Clears the pointer only if it still names this group: with A built, then B, destroying A
  // leaves B active.
  g_pActiveGroup.compare_exchange_strong(pSelf, nullptr);
}

LONG_PTR CoreDriverPropSheetGroup::ComPropSheet(HANDLE hComPropSheet, UINT uFunction, LPARAM lParam1,
                                                LPARAM lParam2) {
  CoreDriverPropSheetGroup* pGroup = g_pActiveGroup.load();
  if (pGroup == nullptr) return 0;
  // Recorded before forwarding, so the call is listed whatever the sheet answers.
  pGroup->m_vecCalls.push_back(Call{hComPropSheet, uFunction, lParam1, lParam2});
  if (uFunction == CPSFUNC_ADD_PROPSHEETPAGEW || uFunction == CPSFUNC_ADD_PCOMPROPSHEETUIW ||
      uFunction == CPSFUNC_SET_HSTARTPAGE)
    return pGroup->m_apoSheet->Call(uFunction, lParam1, lParam2);
  return 1;
}
