/*
 * Brackets a constraint run between the host's BeginMassSet and EndMassSet, with one flag
 * recording whether the closing call is still owed.
 */
#include "NotificationPostponer.h"

#include "IConstraintEngineMkIIHost.h"
#include "OrdanAssert.h"

NotificationPostponer::NotificationPostponer(IConstraintEngineMkIIHost& roHost)
    : m_poHost(&roHost), m_fNotificationsBlocked(true) {
  m_poHost->BeginMassSet();
}

void NotificationPostponer::ReleaseNotifications() {
  // The flag is cleared only after EndMassSet returns, so if that call throws, the destructor
  // still finds the bracket open and tries to close it.
  m_poHost->EndMassSet();
  m_fNotificationsBlocked = false;
}

NotificationPostponer::~NotificationPostponer() {
  X_ASSERT(!m_fNotificationsBlocked,
           u"A NotificationPostponer has been destroyed without an explicit call to ReleaseNotifications().\n\nThis "
           u"is likely caused by an exception being thrown while processing a constraint.\nAn outcome of this is that "
           u"feature change notifications will not be reenabled and the driver is likely in a bad state.\n\nLook for "
           u"following messages to identify the exception.");
  // Ending the bracket here keeps one failed run from blocking every later
  // notification.
  if (!m_fNotificationsBlocked) return;
  m_fNotificationsBlocked = false;
  // An exception escaping this destructor would terminate the program.
  try {
    m_poHost->EndMassSet();
  } catch (...) {
  }
}
