#pragma once
// Walks a bundle's notifications in order. It owns nothing and is valid
// while the bundle lives unchanged; reading past the end throws
// ExceptionIteratorOutOfBounds.
#include "HubmodelExport.h"
#include "NotificationBundle.h"

class HUBMODEL_API NotificationBundleIterator {
 public:
  explicit NotificationBundleIterator(const NotificationBundle::NotificationSet& kroSet)
      : m_pSet(&kroSet), m_itPosition(kroSet.begin()) {}
  NotificationBundleIterator(const NotificationBundleIterator&) = default;
  NotificationBundleIterator& operator=(const NotificationBundleIterator&) = default;
  virtual ~NotificationBundleIterator() = default;
  virtual void Dump() const {}

  bool MoreNotifications() const { return m_itPosition != m_pSet->end(); }
  const Notification& GetNext();

 private:
  const NotificationBundle::NotificationSet* m_pSet;
  NotificationBundle::NotificationSet::const_iterator m_itPosition;
};
