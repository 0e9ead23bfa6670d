#pragma once
// An event as a subject: what observers of events register for. EVENT_ANY
// is its only wildcard.
#include "EventId.h"
#include "HubmodelExport.h"
#include "IObserverSubject.h"

class HUBMODEL_API EventObserverSubject : public IObserverSubject {
 public:
  explicit EventObserverSubject(const EventId& kroEventId = EventId())
      : IObserverSubject(IOSET_EVENT, kroEventId.IsWildcard()), m_oEventId(kroEventId) {}
  EventObserverSubject(const EventObserverSubject&) = default;
  EventObserverSubject& operator=(const EventObserverSubject& kroOther) {
    IObserverSubject::operator=(kroOther);
    m_oEventId = kroOther.m_oEventId;
    return *this;
  }

  DWORD GetHashValue() const override { return static_cast<DWORD>(m_oEventId.GetEventEnum()); }
  bool IsEqual(const IObserverSubject& kroOther) const override;
  bool IsEqualWithWildcards(const IObserverSubject& kroOther) const override;
  bool IsEqualWithWildcardsOnlyOnRight(const IObserverSubject& kroOther) const override;
  // Events by number; another kind by object address.
  bool LessThan(const IObserverSubject& kroOther) const override;
  std::unique_ptr<IObserverSubject> Clone() const override;
  CXString GetDumpDisplayString(bool) const override { return m_oEventId.GetDumpDisplayString(); }
  DWORD GetSubjectEnum() const override { return static_cast<DWORD>(m_oEventId.GetEventEnum()); }

  const EventId& GetEventId() const { return m_oEventId; }

 private:
  EventId m_oEventId;
};
