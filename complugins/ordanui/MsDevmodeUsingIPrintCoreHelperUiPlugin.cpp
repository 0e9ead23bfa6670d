// What the UI plug-in's build adds to the core-helper strategy: the test
// whether the core driver's helper can read a DEVMODE. Compiled into dlgplug
// only.
#include <cstring>
#include <vector>

#include "MsDevmodeUsingIPrintCoreHelper.h"
#include "OrdanAssert.h"

HRESULT MsDevmodeUsingIPrintCoreHelper::CanIPrintCoreHelperReadDevmode(IPrintCoreHelper* pCoreHelper,
                                                                       const DEVMODEW* kpDm) {
  constexpr DWORD kcbPublicDevmode = 220;
  if (pCoreHelper == nullptr) return E_POINTER;
  const DWORD kcbTotal = kpDm != nullptr && kpDm->dmSize != 0 ? DWORD(kpDm->dmSize) + kpDm->dmDriverExtra : 0;
  if (kcbTotal < kcbPublicDevmode) return E_FAIL;
  // The helper works on a copy: a DEVMODE it cannot read stays untouched.
  std::vector<BYTE> vCopy(kcbTotal);
  std::memcpy(vCopy.data(), kpDm, kcbTotal);
  PCSTR pszOption = nullptr;
  const HRESULT hr =
      pCoreHelper->GetOption(reinterpret_cast<const DEVMODEW*>(vCopy.data()), kcbTotal, "BogusKeywordXYZ", &pszOption);
  if (hr == E_FAIL) return S_OK;
  if (hr != E_INVALIDARG) {
    X_ASSERT(hr==((HRESULT)0x80070057L), u"Unexpected result when testing IPrintCoreHelper: %u", DWORD(hr));
  }
  return E_FAIL;
}
