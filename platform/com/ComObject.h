#pragma once
// The reference counting and interface query of a COM object that answers
// for IUnknown and one interface of its own (any when the IID is all zero:
// objects handed out only through their parent's calls).
#include <atomic>

#include "ComBase.h"
#include "LastError.h"

template <class Interface>
class ComObject : public Interface {
 public:
  explicit ComObject(const IID& krIid) : m_iid(krIid) {}
  ULONG AddRef() override { return ++m_cRef; }
  ULONG Release() override {
    const ULONG c = --m_cRef;
    if (c == 0) delete this;
    return c;
  }
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualGUID(riid, IID_IUnknown) && !IsEqualGUID(riid, m_iid)) return E_NOINTERFACE;
    AddRef();
    *ppv = static_cast<Interface*>(this);
    return S_OK;
  }

 protected:
  virtual ~ComObject() = default;

 private:
  const IID m_iid;
  std::atomic<ULONG> m_cRef{1};
};
