// What the UI plug-in's build adds to the job-data manager: the constructor
// that takes the route from the driver's PDL, the 32-bit read and the
// string store. Compiled into dlgplug only.
#include <cstring>

#include "ByteBuffer.h"
#include "CXString.h"
#include "DriverCallScope.h"
#include "Gdi.h"
#include "JobDataEscape.h"
#include "OrdanAssert.h"
#include "OwnedCriticalResource.h"
#include "PrintDriver.h"
#include "StaticLibCriticalResource.h"
#include "VirtualizedPDevJobDataMgr.h"

namespace {

constexpr ULONGLONG kullJobDataPdlMask = 0x807C0;

HANDLE JobDataKey(HANDLE hDc, HANDLE hPrinter) { return hDc == INVALID_HANDLE_VALUE ? hPrinter : hDc; }

ULONGLONG JobDataPdlBits(HANDLE hDc, HANDLE hPrinter) {
  if (JobDataKey(hDc, hPrinter) == nullptr) return 0;
  return CallDriverCapability(hPrinter, kullJobDataPdlMask);
}

}  // namespace

VirtualizedPDevJobDataMgr::VirtualizedPDevJobDataMgr(HANDLE hDc, HANDLE hPrinter)
    : VirtualizedPDevJobDataMgr(JobDataKey(hDc, hPrinter), hPrinter, 0, JobDataPdlBits(hDc, hPrinter)) {}

bool VirtualizedPDevJobDataMgr::GetPDevItemViaVirtualizedPDev(DWORD dwItemId, LONG& rlValue) {
  if (m_fUseEscape) {
    rlValue = 0;
    const int kiResult = ExtEscape(static_cast<HDC>(m_hDcOrPdevUniqueId), int(ODQ_ESC_RETRIEVE_DATA),
                                   int(sizeof(dwItemId)), reinterpret_cast<LPCSTR>(&dwItemId), int(sizeof(rlValue)),
                                   reinterpret_cast<LPSTR>(&rlValue));
    if (kiResult > 0) return true;
    rlValue = 0;
    // The rendering PDEV answers E_FAIL to this well-formed request when it
    // holds no such item: an absent item reads as 0, as the bag's does.
    // Any other answer (no PDEV, the platform's error) is no reading.
    return kiResult == int(E_FAIL);
  }
  OwnedCriticalResource oLock(JobDataLock());
  rlValue = 0;
  const VirtualPDevPropertyBagEntry* kpEntry = GetVirtualPDevPropertyBagEntry(LONG(dwItemId));
  if (kpEntry != nullptr) {
    if (kpEntry->vbValue.size() == sizeof(LONG)) {
      std::memcpy(&rlValue, kpEntry->vbValue.data(), sizeof(LONG));
    } else {
      X_ASSERT(0, u"GetPDevItemViaVirtualizedPDev(): Value size mismatch-should be a LONG.");
    }
  }
  return true;
}

void VirtualizedPDevJobDataMgr::StorePDevItemViaVirtualizedPDev(DWORD dwItemId, const CXString& krcsValue) {
  const size_t kcbValue = size_t(krcsValue.GetLength()) * sizeof(WCHAR) + sizeof(WCHAR);
  if (m_fUseEscape) {
    ByteBuffer oBytes(reinterpret_cast<const BYTE*>(krcsValue.GetLpcwstr()), DWORD(kcbValue - sizeof(WCHAR)));
    oBytes.appendNullChar();
    SendJobDataEscape(static_cast<HDC>(m_hDcOrPdevUniqueId), LONG(dwItemId), oBytes);
    return;
  }
  OwnedCriticalResource oLock(JobDataLock());
  VirtualPDevPropertyBagEntry* pEntry = GetOrCreateVirtualPDevPropertyBagEntry(LONG(dwItemId));
  if (pEntry == nullptr) {
    X_ASSERT(pEntry, u"GetOrCreateVirtualPDevPropertyBagEntry() unexpectedly returned NULL.");
    return;
  }
  pEntry->vbValue.resize(kcbValue, 0);
  std::memcpy(pEntry->vbValue.data(), krcsValue.GetLpcwstr(), kcbValue - sizeof(WCHAR));
  pEntry->vbValue[kcbValue - 2] = 0;
  pEntry->vbValue[kcbValue - 1] = 0;
}
