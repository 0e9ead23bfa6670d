#include "OrdanPrintDriverApiHandler.h"

#include "LastError.h"
#include "OrdanUiClassFactory.h"

OrdanPrintDriverApiHandler::OrdanPrintDriverApiHandler() : m_cRef(1) {}

HRESULT OrdanPrintDriverApiHandler::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IOrdanDriverSettingsHelper)) {
    *ppv = static_cast<IUnknown*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG OrdanPrintDriverApiHandler::AddRef() { return static_cast<ULONG>(++m_cRef); }

ULONG OrdanPrintDriverApiHandler::Release() {
  const LONG c = --m_cRef;
  if (c == 0) delete this;
  return static_cast<ULONG>(c);
}
