#pragma once
// The live instances of one class of a module's exported objects. An instance
// enters when it is constructed and leaves when its last reference goes. When
// the module is unloaded (the tracker's static destruction) the janitor calls
// Release once on every instance still registered, in address order, so that
// objects a host forgot do not outlive the code that implements them; from
// then on registration calls do nothing. Registering an instance twice, or
// removing one that is not registered, is reported and otherwise ignored.
#include <cstddef>
#include <set>

#include "PlatformTypes.h"
#include "StaticLibCriticalResource.h"

// The register itself, for any class; ObjectTrackerAndJanitor adds the typed
// release of the janitor.
class ObjectTrackerAndJanitorBase {
 public:
  // The plug-in name is used in reports, cut to 63 characters.
  explicit ObjectTrackerAndJanitorBase(LPCWSTR pszPlugInName);
  ~ObjectTrackerAndJanitorBase();
  ObjectTrackerAndJanitorBase(const ObjectTrackerAndJanitorBase&) = delete;
  ObjectTrackerAndJanitorBase& operator=(const ObjectTrackerAndJanitorBase&) = delete;

  size_t GetTrackedCount() const;
  bool IsTracked(const void* pvObject) const;
  LPCWSTR GetPlugInName() const { return m_szPlugInName; }

 protected:
  void StartTracking(const void* pvObject);
  void StopTracking(const void* pvObject);
  // Sets janitor done and hands over the registered instances; the register
  // is empty afterwards.
  std::set<const void*> TakeOverForJanitor() noexcept;

 private:
  std::set<const void*> m_setTObjectPtrs;  // ordered by address
  WCHAR m_szPlugInName[64];
  bool m_fJanitorDone;  // guarded by the lock
  mutable StaticLibCriticalResource m_oLock;
};

// How the janitor disposes of an instance a host left: one Release of a
// reference-counted object; a class the module deletes itself (a PDEV)
// specialises this.
template <class T>
struct ObjectJanitorDisposal {
  static void Dispose(T* pObject) { pObject->Release(); }
};

template <class T>
class ObjectTrackerAndJanitor : public ObjectTrackerAndJanitorBase {
 public:
  explicit ObjectTrackerAndJanitor(LPCWSTR pszPlugInName) : ObjectTrackerAndJanitorBase(pszPlugInName) {}
  // The janitor. Destructors that run during its loop leave the register
  // alone, as janitor done is set first.
  ~ObjectTrackerAndJanitor() {
    for (const void* pvObject : TakeOverForJanitor()) ObjectJanitorDisposal<T>::Dispose(static_cast<T*>(const_cast<void*>(pvObject)));
  }

  // Called by T's constructor.
  void StartTrackingThisObject(T* pObject) { StartTracking(pObject); }
  // Called when T's reference count drops to zero, before it is deleted.
  void StopTrackingThisObject(T* pObject) { StopTracking(pObject); }
};
