#pragma once
// The monitor's one observer of its printer's model: device updates and
// changes of the status, job and connection features become messages
// posted to the tracker window (wParam and lParam 0), at most one of each
// kind per bundle, so that all reaction runs on the window's own thread.
#include "IObserver.h"
#include "UiTypes.h"

class DataModelFeatureServices;

#define WM_APP_DEVICE_UPDATED (WM_APP + 0x202)
#define WM_APP_STATUS_CHANGED (WM_APP + 0x203)
#define WM_APP_JOBS_CHANGED (WM_APP + 0x204)
#define WM_APP_CONNECTION_WAIT (WM_APP + 0x205)
#define WM_APP_CONNECTION_CHANGED (WM_APP + 0x206)

class Listener : public IObserver {
 public:
  // Registers at once for the update event and the watched features.
  Listener(HWND hwnd, DataModelFeatureServices* pFeatureServices);
  ~Listener() override;
  // Never lets an exception out.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

 private:
  HWND m_hwnd;
  DataModelFeatureServices* m_pFeatureServices;
};
