#pragma once
// The COM object base of the filter classes: one interface I with its
// reference count (interlocked, 1 after construction), the interface
// identifier QueryInterface answers besides IUnknown, and a class identifier
// kept for the owner. The methods of I stay abstract here.
#include <atomic>

#include "ComBase.h"
#include "LastError.h"

template <class I>
class CUnknown : public I {
 public:
  explicit CUnknown(REFIID riid) : m_cRef(1), m_iid(riid), m_clsid() {}
  CUnknown(REFCLSID rclsid, REFIID riid) : m_cRef(1), m_iid(riid), m_clsid(rclsid) {}
  CUnknown(const CUnknown& kro) : I(), m_cRef(kro.m_cRef.load()), m_iid(kro.m_iid), m_clsid(kro.m_clsid) {}
  CUnknown& operator=(const CUnknown& kro) {
    m_cRef.store(kro.m_cRef.load());
    m_iid = kro.m_iid;
    m_clsid = kro.m_clsid;
    return *this;
  }
  virtual ~CUnknown() = default;

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    if (IsEqualGUID(riid, IID_IUnknown)) {
      *ppv = static_cast<IUnknown*>(static_cast<I*>(this));
    } else if (IsEqualGUID(riid, m_iid)) {
      *ppv = static_cast<I*>(this);
    } else {
      *ppv = nullptr;
      return E_NOINTERFACE;
    }
    this->AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return static_cast<ULONG>(++m_cRef); }
  ULONG Release() override {
    const LONG cRef = --m_cRef;
    if (cRef == 0) delete this;
    return static_cast<ULONG>(cRef);
  }

  void GetIID(IID* piid) const { *piid = m_iid; }
  void SetIID(REFIID riid) { m_iid = riid; }
  void GetCLSID(CLSID* pclsid) const { *pclsid = m_clsid; }
  void SetCLSID(REFCLSID rclsid) { m_clsid = rclsid; }

 private:
  std::atomic<LONG> m_cRef;
  IID m_iid;
  CLSID m_clsid;
};
