/*
 * Hands out a bundle's notifications one per call, testing for the end before it reads.
 */
#include "NotificationBundleIterator.h"

#include "ExceptionClasses.h"
#include "OrdanAssert.h"

const Notification& NotificationBundleIterator::GetNext() {
  if (!MoreNotifications())
    X_THROW(ExceptionIteratorOutOfBounds,
            u"Caller attempted to retrieve a Notification from a NotificationBundle when the "
            u"NotificationBundleIterator was beyond the end. See NotificationBundleIterator in the Marrow online "
            u"documentation for correct usage.");
  // The reference is to the notification, not to the position, so stepping on leaves it valid.
  const Notification& kro = **m_itPosition;
  ++m_itPosition;
  return kro;
}
