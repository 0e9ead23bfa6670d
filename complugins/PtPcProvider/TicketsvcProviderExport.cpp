// The creation function through which the UI plug-in's class factory hands
// out this module's print ticket provider.
#include <new>

#include "LastError.h"
#include "OrdanPtProvider.h"
#include "PrintTicketProvider.h"
#include "TicketsvcExport.h"

extern "C" TICKETSVC_API HRESULT OrdanPtProviderCreateInstance(REFIID riid, void** ppv);

// A new provider answers riid or is gone again: its one reference goes with
// the query's. No exception leaves the module.
HRESULT OrdanPtProviderCreateInstance(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  try {
    auto* poProvider = new OrdanPtProvider();
    const HRESULT hr = poProvider->QueryInterface(riid, ppv);
    poProvider->Release();
    return hr;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}
