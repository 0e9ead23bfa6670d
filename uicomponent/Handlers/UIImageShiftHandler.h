#pragma once
// Made by the UI data source for each current-settings update: follows the
// image-shift settings of the current settings while it lives. This portion
// registers and withdraws its observations; what it does with them comes
// with the job option handlers.
#include "IObserver.h"
#include "PanelkitExport.h"

class FeatureServices;

class PANELKIT_API UIImageShiftHandler : public IObserver {
 public:
  explicit UIImageShiftHandler(FeatureServices& roFeatureServices);
  // The model outlives no data source, so the destructor leaves it alone;
  // a handler replaced while the model lives withdraws first.
  ~UIImageShiftHandler() override;
  void unregisterObservations();
  UIImageShiftHandler(const UIImageShiftHandler&) = delete;
  UIImageShiftHandler& operator=(const UIImageShiftHandler&) = delete;

  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  int getNotificationCount() const { return m_iNotifications; }

 private:
  FeatureServices* m_pFeatureServices;
  int m_iNotifications = 0;
};
