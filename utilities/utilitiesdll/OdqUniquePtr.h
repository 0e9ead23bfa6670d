#pragma once
// The system's owning pointer. With AlwaysOwned the holder owns whatever it
// holds; with MayBeUnowned it also carries a flag and deletes only an object
// it owns (a look-up can wrap the caller's own object without a copy).
// Holders are moved, never copied: the source is left holding null.
#include <cstddef>
#include <utility>

struct AlwaysOwned {};
struct MayBeUnowned {};

// Orders two holders by their pointees' operator<; a holder of nothing
// comes before every holder of an object.
template <class T>
struct UniquePtrCompare {
  bool operator()(const T* kpA, const T* kpB) const {
    if (kpA == nullptr || kpB == nullptr) return kpA == nullptr && kpB != nullptr;
    return *kpA < *kpB;
  }
  template <class P>
  requires requires(const P& krHolder) { krHolder.get(); }
  bool operator()(const P& krA, const P& krB) const { return (*this)(krA.get(), krB.get()); }
};

template <class T, class Ownership>
class OdqUniquePtrStorage;

template <class T>
class OdqUniquePtrStorage<T, AlwaysOwned> {
 protected:
  OdqUniquePtrStorage(T* pObject, bool) : m_pObject(pObject) {}
  bool Owns() const { return true; }
  void SetOwns(bool) {}
  T* m_pObject;
};

template <class T>
class OdqUniquePtrStorage<T, MayBeUnowned> {
 protected:
  OdqUniquePtrStorage(T* pObject, bool fOwns) : m_fOwnsObject(fOwns ? 1 : 0), m_pObject(pObject) {}
  bool Owns() const { return m_fOwnsObject != 0; }
  void SetOwns(bool fOwns) { m_fOwnsObject = fOwns ? 1 : 0; }
  int m_fOwnsObject;  // in a word of its own
  T* m_pObject;
};

template <class T, class Ownership = AlwaysOwned, class Compare = UniquePtrCompare<T>>
class OdqUniquePtr : private OdqUniquePtrStorage<T, Ownership> {
  typedef OdqUniquePtrStorage<T, Ownership> Storage;

 public:
  typedef T element_type;

  OdqUniquePtr() : Storage(nullptr, true) {}
  OdqUniquePtr(std::nullptr_t) : Storage(nullptr, true) {}
  // The flag counts only for MayBeUnowned holders.
  explicit OdqUniquePtr(T* pObject, bool fOwnsObject = true) : Storage(pObject, fOwnsObject) {}
  OdqUniquePtr(OdqUniquePtr&& rOther) noexcept : Storage(rOther.m_pObject, rOther.Owns()) {
    rOther.m_pObject = nullptr;
  }
  OdqUniquePtr& operator=(OdqUniquePtr&& rOther) noexcept {
    if (this != &rOther) {
      T* pObject = rOther.m_pObject;
      const bool fOwns = rOther.Owns();
      rOther.m_pObject = nullptr;
      DeleteHeld();
      this->m_pObject = pObject;
      this->SetOwns(fOwns);
    }
    return *this;
  }
  OdqUniquePtr(const OdqUniquePtr&) = delete;
  OdqUniquePtr& operator=(const OdqUniquePtr&) = delete;

  ~OdqUniquePtr() { DeleteHeld(); }

  // Deletes what it held (unless that is the new object) and holds the new one.
  void reset(T* pObject = nullptr, bool fOwnsObject = true) {
    if (pObject != this->m_pObject) DeleteHeld();
    this->m_pObject = pObject;
    this->SetOwns(fOwnsObject);
  }
  // Gives the object up without deleting it.
  T* release() {
    T* pObject = this->m_pObject;
    this->m_pObject = nullptr;
    return pObject;
  }

  T* get() const { return this->m_pObject; }
  T* operator->() const { return this->m_pObject; }
  T& operator*() const { return *this->m_pObject; }
  explicit operator bool() const { return this->m_pObject != nullptr; }
  bool IsOwned() const { return this->Owns(); }

  bool operator<(const OdqUniquePtr& krOther) const { return Compare()(get(), krOther.get()); }

 private:
  void DeleteHeld() {
    if (this->m_pObject != nullptr && this->Owns()) delete this->m_pObject;
  }
};
