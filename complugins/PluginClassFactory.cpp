#include "PluginClassFactory.h"

#include "LastError.h"
#include "OrdanAssert.h"
#include "OrdanException.h"

PluginClassFactory::PluginClassFactory(std::atomic<LONG>& rlServerLocks)
    : m_cRef(1), m_rlServerLocks(rlServerLocks) {}

HRESULT PluginClassFactory::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IClassFactory)) {
    *ppv = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

ULONG PluginClassFactory::AddRef() { return static_cast<ULONG>(++m_cRef); }

ULONG PluginClassFactory::Release() {
  if (m_cRef.load() == 0) ORDAN_CHECK_FAIL_(Assert, "0 != m_cRef", true);
  const LONG c = --m_cRef;
  if (c == 0) delete this;
  return static_cast<ULONG>(c);
}

HRESULT PluginClassFactory::LockServer(BOOL fLock) {
  if (fLock)
    ++m_rlServerLocks;
  else
    --m_rlServerLocks;
  return S_OK;
}

HRESULT PluginClassFactory::CreationFailure(void (*pfnShow)(const std::exception*, int), int iLine) {
  try {
    throw;
  } catch (const std::exception& e) {
    if (OrdanException::IsWantOfMemory(&e)) return E_OUTOFMEMORY;
    pfnShow(&e, iLine);
  } catch (...) {
    pfnShow(nullptr, iLine);
  }
  return E_FAIL;
}
