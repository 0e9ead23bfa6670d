#pragma once
// Holds back the model's feature-change notifications while one constraint
// runs: BeginMassSet at construction, EndMassSet at ReleaseNotifications.
// Destroyed without a release (an exception left the run), it reports the
// fault and still ends the postponement, so notifications are never left
// blocked.
#include "HubmodelExport.h"

class IConstraintEngineMkIIHost;

class HUBMODEL_API NotificationPostponer {
 public:
  explicit NotificationPostponer(IConstraintEngineMkIIHost& roHost);
  ~NotificationPostponer();
  NotificationPostponer(const NotificationPostponer&) = delete;
  NotificationPostponer& operator=(const NotificationPostponer&) = delete;

  void ReleaseNotifications();

 private:
  IConstraintEngineMkIIHost* m_poHost;
  bool m_fNotificationsBlocked;
};
