#include "XpsPdevAdjustmentInterface.h"

#include "LastError.h"
#include "PrintOemUI.h"

XpsPdevAdjustmentInterface::XpsPdevAdjustmentInterface() : m_cRef(1) {}

HRESULT XpsPdevAdjustmentInterface::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IPrintOemUIMXDC)) {
    *ppv = static_cast<IUnknown*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG XpsPdevAdjustmentInterface::AddRef() { return static_cast<ULONG>(++m_cRef); }

ULONG XpsPdevAdjustmentInterface::Release() {
  const LONG c = --m_cRef;
  if (c == 0) delete this;
  return static_cast<ULONG>(c);
}
