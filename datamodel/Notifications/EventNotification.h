#pragma once
// An event raised to its observers at once, with an optional parameter the
// raiser owns. The parameter is never compared: two notifications of one
// event are equal whatever their parameters.
#include "EventObserverSubject.h"
#include "HubmodelExport.h"
#include "Notification.h"

class HUBMODEL_API EventNotification : public Notification {
 public:
  explicit EventNotification(const EventId& kroEventId, void* pvParam = nullptr) : m_oSubject(kroEventId), m_pvParam(pvParam) {}
  EventNotification(const EventNotification&) = default;
  // The parameter stays.
  EventNotification& operator=(const EventNotification& kroOther) {
    m_oSubject = kroOther.m_oSubject;
    return *this;
  }
  ~EventNotification() override;

  bool HasWildcards() const override { return m_oSubject.HasWildcards(); }
  bool IsEqual(const INotification& kroOther) const override;
  bool LessThan(const INotification& kroOther) const override;
  std::unique_ptr<INotification> Clone() const override;
  const IObserverSubject& GetObserverSubject() const override { return m_oSubject; }
  bool IsEqualWithWildcards(const INotification& kroOther) const override;
  bool IsEqualWithWildcardsOnlyOnRight(const INotification& kroOther) const override;
  bool IsEqualWithLimitedWildcardsOnlyOnTheRight(const Notification& kroOther) const override {
    return IsEqualWithWildcardsOnlyOnRight(kroOther);
  }

  const EventId& GetEventId() const { return m_oSubject.GetEventId(); }
  void* GetParam() const { return m_pvParam; }

 private:
  EventObserverSubject m_oSubject;
  void* m_pvParam;
};
