#pragma once
// Base of every object the XML calls hand out: a reference count as COM keeps
// it (AddRef/Release, atomic, the object deleted at 0). XmlRef holds one.
// One is made for every node a caller asks about: they live in the block
// cache.
#include <atomic>

#include "PlatformTypes.h"
#include "PlatxmlExport.h"
#include "XmlBlockCache.h"

class PLATXML_API XmlObject : public XmlBlockCache {
 public:
  XmlObject() = default;
  XmlObject(const XmlObject&) = delete;
  XmlObject& operator=(const XmlObject&) = delete;

  ULONG AddRef();
  ULONG Release();

 protected:
  virtual ~XmlObject();

 private:
  std::atomic<ULONG> m_refs{1};
};

// A counted reference, as the platform's smart pointers hold one.
template <class T>
class XmlRef {
 public:
  XmlRef() = default;
  XmlRef(std::nullptr_t) {}
  // Takes over the reference that `p` carries (a new object starts at 1).
  static XmlRef Attach(T* p) {
    XmlRef r;
    r.m_p = p;
    return r;
  }
  explicit XmlRef(T* p) : m_p(p) {
    if (m_p) m_p->AddRef();
  }
  XmlRef(const XmlRef& o) : m_p(o.m_p) {
    if (m_p) m_p->AddRef();
  }
  XmlRef(XmlRef&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
  template <class U>
  XmlRef(const XmlRef<U>& o) : m_p(o.get()) {
    if (m_p) m_p->AddRef();
  }
  ~XmlRef() { reset(); }
  XmlRef& operator=(const XmlRef& o) {
    XmlRef tmp(o);
    swap(tmp);
    return *this;
  }
  XmlRef& operator=(XmlRef&& o) noexcept {
    if (this != &o) {
      reset();
      m_p = o.m_p;
      o.m_p = nullptr;
    }
    return *this;
  }
  void reset() {
    if (m_p) {
      T* p = m_p;
      m_p = nullptr;
      p->Release();
    }
  }
  void swap(XmlRef& o) noexcept {
    T* t = m_p;
    m_p = o.m_p;
    o.m_p = t;
  }
  T* get() const { return m_p; }
  T* operator->() const { return m_p; }
  T& operator*() const { return *m_p; }
  explicit operator bool() const { return m_p != nullptr; }
  // Hands the reference to the caller (as an out-parameter of a COM call).
  T* Detach() {
    T* p = m_p;
    m_p = nullptr;
    return p;
  }

 private:
  T* m_p = nullptr;
};
