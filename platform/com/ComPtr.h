#pragma once
// The platform's counted interface pointer: holds one reference on any
// object with AddRef and Release (COM interfaces and the XML objects alike).
#include <cstddef>
#include <memory>

#include "LastError.h"

template <class T>
class CComPtr {
 public:
  CComPtr() = default;
  CComPtr(std::nullptr_t) {}
  CComPtr(T* lp) : p(lp) {  // NOLINT: converts as the platform's does
    if (p != nullptr) p->AddRef();
  }
  CComPtr(const CComPtr& lp) : CComPtr(lp.p) {}
  CComPtr(CComPtr&& lp) noexcept : p(lp.p) { lp.p = nullptr; }
  ~CComPtr() { Release(); }

  CComPtr& operator=(T* lp) {
    if (lp != p) {
      if (lp != nullptr) lp->AddRef();
      T* pOld = p;
      p = lp;
      if (pOld != nullptr) pOld->Release();
    }
    return *this;
  }
  CComPtr& operator=(const CComPtr& lp) { return *this = lp.p; }
  CComPtr& operator=(CComPtr&& lp) noexcept {
    if (this != std::addressof(lp)) {
      T* pOld = p;
      p = lp.p;
      lp.p = nullptr;
      if (pOld != nullptr) pOld->Release();
    }
    return *this;
  }

  operator T*() const { return p; }
  T* operator->() const { return p; }
  T& operator*() const { return *p; }
  // The address of the held pointer for an out-parameter; it must be null.
  T** operator&() { return &p; }
  bool operator!() const { return p == nullptr; }

  // Releases the reference and empties the pointer.
  void Release() {
    T* pOld = p;
    if (pOld != nullptr) {
      p = nullptr;
      pOld->Release();
    }
  }
  // Takes over a reference without adding one.
  // The reference held before is released, even when it is the same object.
  void Attach(T* p2) {
    T* pOld = p;
    p = p2;
    if (pOld != nullptr) pOld->Release();
  }
  T* Detach() {
    T* pt = p;
    p = nullptr;
    return pt;
  }
  // Hands out another reference (E_POINTER for a null target).
  HRESULT CopyTo(T** ppT) const {
    if (ppT == nullptr) return E_POINTER;
    *ppT = p;
    if (p != nullptr) p->AddRef();
    return S_OK;
  }

  T* p = nullptr;
};
