/*
 * Keeps one apartment record per thread, which the calls below read and change without locking.
 */
#include "ComInit.h"

namespace {

struct Apartment {
  ULONG count = 0;
  bool multithreaded = false;
  HRESULT failNext = S_OK;
};

thread_local Apartment t_apartment;

}  // namespace

HRESULT CoInitializeEx(LPVOID pvReserved, DWORD dwCoInit) {
  Apartment& a = t_apartment;
  if (pvReserved != nullptr) return E_INVALIDARG;
  // A planned failure is used up by one call, ahead of the flag check; a success code plans
  // nothing.
  if (FAILED(a.failNext)) {
    const HRESULT hr = a.failNext;
    a.failNext = S_OK;
    return hr;
  }
  if ((dwCoInit & ~static_cast<DWORD>(COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE |
                                      COINIT_SPEED_OVER_MEMORY)) != 0)
    return E_INVALIDARG;
  // COINIT_MULTITHREADED is 0, so the model shows in the absence of the other bit: 0x6 means
  // single-threaded, 0x4 multithreaded.
  const bool mta = (dwCoInit & COINIT_APARTMENTTHREADED) == 0;
  if (a.count > 0) {
    if (a.multithreaded != mta) return RPC_E_CHANGED_MODE;
    ++a.count;
    return S_FALSE;
  }
  a.count = 1;
  a.multithreaded = mta;
  return S_OK;
}

HRESULT CoInitialize(LPVOID pvReserved) { return CoInitializeEx(pvReserved, COINIT_APARTMENTTHREADED); }

void CoUninitialize() {
  Apartment& a = t_apartment;
  // A surplus call stays at 0; the unsigned count would otherwise wrap.
  if (a.count > 0) --a.count;
  if (a.count == 0) a.multithreaded = false;
}

namespace platxml {

ULONG ComInitCount() { return t_apartment.count; }
bool ComIsMultithreaded() { return t_apartment.count > 0 && t_apartment.multithreaded; }
void ComFailNextInitialize(HRESULT hr) { t_apartment.failNext = hr; }

}  // namespace platxml
