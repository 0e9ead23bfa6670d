#pragma once
// The base of every object that receives notifications of the data model.
// Managers never hold an observer itself: they hold the ObserverRef that
// GetObserverRef hands out. Destroying the observer marks every reference it
// ever handed out dead, so a reference that outlives it never calls it.
#include <atomic>
#include <set>

#include "CXString.h"
#include "OdqSharedPtr.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class INotification;
class ObserverRef;

class TOOLBASE_API IObserver {
 public:
  typedef OdqSharedPtr<ObserverRef, SharedPtrCompare<ObserverRef>> ObserverRefPtr;

  IObserver();
  virtual ~IObserver();

  virtual DWORD GetObserverId() const;
  virtual void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) = 0;
  // "IObserver " followed by the object's run-time class name.
  virtual CXString GetObserverClassNameHeirarchy() const;
  virtual CXString GetDumpDisplayString(bool fVerbose);
  virtual void Dump(bool fVerbose) const;

  // A new reference at that priority. The observer keeps one count of every
  // reference it hands out, also of references made only as look-up keys, so
  // that each is marked dead with the observer.
  ObserverRefPtr GetObserverRef(unsigned int uiPriority);

  // The id the next observer receives; taken and advanced in one atomic step.
  static std::atomic<DWORD> s_uiLastObserverId;

 protected:
  // A copy gets an id and references of its own; assignment changes neither.
  IObserver(const IObserver& kroOther);
  IObserver& operator=(const IObserver& kroOther);

 private:
  // Every reference handed out; equal references (same priority) all stay.
  std::multiset<ObserverRefPtr> m_setObserverRefs;
  DWORD m_uiObserverId;
};
