#pragma once
// The reference through which observer managers hold an observer. It carries
// the priority of the registration and the observer's id, orders itself by
// them, forwards notifications, and outlives the observer: when the observer
// is destroyed every reference it handed out is marked dead, and a dead
// reference delivers nothing.
//
// Only IObserver::GetObserverRef makes references, always under a shared
// pointer. An observer, its references and the managers that hold them are
// used by one thread at a time.
#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class INotification;
class IObserver;

class TOOLBASE_API ObserverRef final {
  friend class IObserver;

 public:
  ~ObserverRef();
  ObserverRef(const ObserverRef&) = delete;
  ObserverRef& operator=(const ObserverRef&) = delete;

  // Delivers to the observer with this reference's own priority (the
  // argument is not consulted); a dead reference only writes a debug message.
  virtual void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority);
  virtual CXString GetDumpDisplayString(bool fVerbose);
  virtual void Dump(bool fVerbose) const;

  unsigned int GetObserverPriority() const { return m_uiPriority; }
  DWORD GetObserverId() const { return m_uiObserverId; }
  bool DoesObserverExist() const { return m_fObserverExists; }

  // The reference then deletes its observer when it is itself destroyed
  // while the observer exists.
  void TakeOwnership() { m_fOwnsObserver = true; }
  void ObserverBeingDestroyed() {
    m_fObserverExists = false;
    m_poObserver = nullptr;
  }

  // By priority, then by observer id.
  bool operator==(const ObserverRef& kroOther) const {
    return m_uiPriority == kroOther.m_uiPriority && m_uiObserverId == kroOther.m_uiObserverId;
  }
  bool operator<(const ObserverRef& kroOther) const {
    if (m_uiPriority != kroOther.m_uiPriority) return m_uiPriority < kroOther.m_uiPriority;
    return m_uiObserverId < kroOther.m_uiObserverId;
  }

 private:
  ObserverRef(IObserver* poObserver, unsigned int uiPriority);

  IObserver* m_poObserver;
  bool m_fOwnsObserver;
  DWORD m_uiObserverId;
  bool m_fObserverExists;
  unsigned int m_uiPriority;
  CXString m_csObserverClassName;
};
