#pragma once
// The system's shared pointer. Its count lives in a 16-byte count block taken
// from the calling thread's count-block pool (no lock, no heap call), and the
// block carries an ownership flag, so that the same template also lends
// objects it must not delete. A block released on another thread than the one
// that made it goes to the releasing thread's pool. `Make` builds the object
// and its count block in one heap block instead, as std::make_shared does: one
// allocation where the other form pays for the object's and the block's.
//
// Counts are atomic: holders of one object may live on several threads.
// While the process has a single thread they are changed without the atomic
// instructions, as the standard library's shared pointer does.
#include <sys/single_threaded.h>

#include <atomic>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "FixedBlockSizeMemoryPool.h"
#include "PlatformTypes.h"
#include "UtilitiesDllPerThreadStorage.h"

// The count block.
struct SharedPtrInfoStruct {
  void* m_pObject;
  std::atomic<DWORD> m_uiReferenceCount;
  bool m_fOwnsObject;
  bool m_fObjectInBlock;  // made by Make: the object follows this block in one heap block
};
static_assert(sizeof(SharedPtrInfoStruct) == 16, "the count-block pools are built for 16-byte blocks");

namespace OdqSharedPtrCount {

inline void Add(std::atomic<DWORD>& rCount) {
  if (__libc_single_threaded)
    rCount.store(rCount.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  else
    rCount.fetch_add(1, std::memory_order_relaxed);
}

// The count left after this holder's release. A holder that finds itself
// the only one needs no atomic instruction: no other holder exists that
// could copy it meanwhile.
inline DWORD Subtract(std::atomic<DWORD>& rCount) {
  if (rCount.load(std::memory_order_acquire) == 1) return 0;
  if (__libc_single_threaded) {
    const DWORD dwLeft = rCount.load(std::memory_order_relaxed) - 1;
    rCount.store(dwLeft, std::memory_order_relaxed);
    return dwLeft;
  }
  return rCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
}

}  // namespace OdqSharedPtrCount

// The calling thread's count-block pool: the thread's object of the utilities
// library starts with it. Read from the thread-local copy of the slot without
// a call; made on the thread's first use.
inline FixedBlockSizeMemoryPool& GetCallingThreadSharedPtrPool() {
  if (void* pvObject = GetUtilitiesDllSlotCopy()) [[likely]]
    return *static_cast<FixedBlockSizeMemoryPool*>(pvObject);
  return UtilitiesDllPerThreadStorage::GetSharedPtrMemoryPool();
}

// Orders two holders by their pointees' operator<; a holder of nothing
// comes before every holder of an object.
template <class T>
struct SharedPtrCompare {
  bool operator()(const T* kpA, const T* kpB) const {
    if (kpA == nullptr || kpB == nullptr) return kpA == nullptr && kpB != nullptr;
    return *kpA < *kpB;
  }
  template <class P>
  requires requires(const P& krHolder) { krHolder.get(); }
  bool operator()(const P& krA, const P& krB) const { return (*this)(krA.get(), krB.get()); }
};

// Selects the overloads that hand out a share under a derived type without
// checking the object's kind (callers know it).
enum SharedPtrStaticCastEnum { SHARED_PTR_STATIC_CAST };

template <class T, class Compare = SharedPtrCompare<T>>
class OdqSharedPtr {
 public:
  typedef T element_type;

  // A share of the other holder's object seen as T, unchecked: the object
  // must be a T whose address is that of its U part (single inheritance).
  template <class U, class C>
  static OdqSharedPtr StaticCastFrom(const OdqSharedPtr<U, C>& krOther) {
    return OdqSharedPtr(SharesBlock{}, krOther.m_pInfo);
  }

  // A holder of nothing; it takes a count block all the same.
  OdqSharedPtr() : OdqSharedPtr(static_cast<T*>(nullptr)) {}
  OdqSharedPtr(std::nullptr_t) : OdqSharedPtr(static_cast<T*>(nullptr)) {}
  // Owns the object unless told otherwise (a lender keeps it alive itself).
  explicit OdqSharedPtr(T* pObject, bool fOwnsObject = true) : m_pInfo(nullptr) {
    void* pvBlock = GetCallingThreadSharedPtrPool().AllocateFromPool(sizeof(SharedPtrInfoStruct));
    if (pvBlock == nullptr) return;
    m_pInfo = new (pvBlock) SharedPtrInfoStruct{const_cast<void*>(static_cast<const void*>(pObject)), {1}, fOwnsObject, false};
  }

  // A new U (T or a class derived from T with a virtual destructor) and its
  // count block in one allocation.
  template <class U = T, class... Args>
  static OdqSharedPtr Make(Args&&... args) {
    static_assert(std::is_same_v<U, T> || (std::is_base_of_v<T, U> && std::has_virtual_destructor_v<T>),
                  "the object is destroyed as a T");
    // The object follows the 16-byte count block, aligned as the heap aligns.
    static_assert(alignof(U) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__ && sizeof(SharedPtrInfoStruct) % alignof(U) == 0);
    void* pvBlock = ::operator new(sizeof(SharedPtrInfoStruct) + sizeof(U));
    U* pObject;
    try {
      pObject = new (static_cast<char*>(pvBlock) + sizeof(SharedPtrInfoStruct)) U(std::forward<Args>(args)...);
    } catch (...) {
      ::operator delete(pvBlock);
      throw;
    }
    OdqSharedPtr shpo(NoBlock{});
    shpo.m_pInfo = new (pvBlock) SharedPtrInfoStruct{const_cast<void*>(static_cast<const void*>(static_cast<T*>(pObject))), {1}, true, true};
    return shpo;
  }

  OdqSharedPtr(const OdqSharedPtr& krOther) : m_pInfo(krOther.m_pInfo) {
    if (m_pInfo != nullptr) OdqSharedPtrCount::Add(m_pInfo->m_uiReferenceCount);
  }
  OdqSharedPtr(OdqSharedPtr&& rOther) noexcept : m_pInfo(rOther.m_pInfo) { rOther.m_pInfo = nullptr; }

  OdqSharedPtr& operator=(const OdqSharedPtr& krOther) {
    // The other holder may live inside the object this one releases.
    SharedPtrInfoStruct* pInfo = krOther.m_pInfo;
    if (pInfo != nullptr) OdqSharedPtrCount::Add(pInfo->m_uiReferenceCount);
    Release();
    m_pInfo = pInfo;
    return *this;
  }
  OdqSharedPtr& operator=(OdqSharedPtr&& rOther) noexcept {
    if (this != &rOther) {
      SharedPtrInfoStruct* pInfo = rOther.m_pInfo;
      rOther.m_pInfo = nullptr;
      Release();
      m_pInfo = pInfo;
    }
    return *this;
  }

  ~OdqSharedPtr() { Release(); }

  T* get() const { return m_pInfo != nullptr ? static_cast<T*>(m_pInfo->m_pObject) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // Holders sharing this one's block, this one included; 0 without a block.
  DWORD use_count() const {
    return m_pInfo != nullptr ? m_pInfo->m_uiReferenceCount.load(std::memory_order_relaxed) : 0;
  }

  bool operator<(const OdqSharedPtr& krOther) const { return Compare()(get(), krOther.get()); }
  bool operator>(const OdqSharedPtr& krOther) const { return krOther < *this; }
  bool operator<=(const OdqSharedPtr& krOther) const { return !(krOther < *this); }
  bool operator>=(const OdqSharedPtr& krOther) const { return !(*this < krOther); }
  // Equivalent under the ordering policy.
  bool operator==(const OdqSharedPtr& krOther) const { return !(*this < krOther) && !(krOther < *this); }
  bool operator!=(const OdqSharedPtr& krOther) const { return !(*this == krOther); }

 private:
  struct NoBlock {};
  explicit OdqSharedPtr(NoBlock) : m_pInfo(nullptr) {}
  template <class, class>
  friend class OdqSharedPtr;
  struct SharesBlock {};
  OdqSharedPtr(SharesBlock, SharedPtrInfoStruct* pInfo) : m_pInfo(pInfo) {
    if (m_pInfo != nullptr) OdqSharedPtrCount::Add(m_pInfo->m_uiReferenceCount);
  }

  void Release() {
    SharedPtrInfoStruct* pInfo = m_pInfo;
    if (pInfo == nullptr) return;
    m_pInfo = nullptr;
    if (OdqSharedPtrCount::Subtract(pInfo->m_uiReferenceCount) != 0) return;
    if (pInfo->m_fObjectInBlock) {
      static_cast<T*>(pInfo->m_pObject)->~T();
      pInfo->~SharedPtrInfoStruct();
      ::operator delete(pInfo);
      return;
    }
    if (pInfo->m_fOwnsObject && pInfo->m_pObject != nullptr) delete static_cast<T*>(pInfo->m_pObject);
    pInfo->~SharedPtrInfoStruct();
    GetCallingThreadSharedPtrPool().ReturnToPool(pInfo, sizeof(SharedPtrInfoStruct));
  }

  SharedPtrInfoStruct* m_pInfo;
};
