#include "IObserver.h"

#include <typeinfo>

#include "ObserverRef.h"
#include "OrdanUtilities.h"

std::atomic<DWORD> IObserver::s_uiLastObserverId{0};

IObserver::IObserver() : m_uiObserverId(s_uiLastObserverId.fetch_add(1)) {}

IObserver::IObserver(const IObserver&) : m_uiObserverId(s_uiLastObserverId.fetch_add(1)) {}

IObserver& IObserver::operator=(const IObserver&) { return *this; }

IObserver::~IObserver() {
  for (const ObserverRefPtr& rshpoRef : m_setObserverRefs) rshpoRef->ObserverBeingDestroyed();
}

DWORD IObserver::GetObserverId() const { return m_uiObserverId; }

CXString IObserver::GetObserverClassNameHeirarchy() const {
  return OrdanUtilities::formatString(u"IObserver %s",
                                      static_cast<LPCWSTR>(OrdanUtilities::GetReadableTypeName(typeid(*this))));
}

CXString IObserver::GetDumpDisplayString(bool) { return GetObserverClassNameHeirarchy(); }

void IObserver::Dump(bool) const {}

IObserver::ObserverRefPtr IObserver::GetObserverRef(unsigned int uiPriority) {
  ObserverRefPtr shpoRef(new ObserverRef(this, uiPriority));
  // The id is part of the set's order, so it is in place before the insert.
  shpoRef->m_uiObserverId = GetObserverId();
  m_setObserverRefs.insert(shpoRef);
  return shpoRef;
}
