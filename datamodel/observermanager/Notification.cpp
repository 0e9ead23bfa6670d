/*
 * Leaves the wording of a priority to FeatureChangeObserverManager, as NotificationBundle does.
 */
#include "Notification.h"

#include "FeatureChangeObserverManager.h"

CXString Notification::GetDebugDisplayStringForPriority(unsigned int uiPriority) const {
  return FeatureChangeObserverManager::GetDebugDisplayStringForPriority(uiPriority);
}
