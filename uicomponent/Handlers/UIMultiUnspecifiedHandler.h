#pragma once
// Made by the UI data source for each current-settings update: follows the
// save names of the current settings while it lives. This portion registers
// for them (registerForUiFeatures) and withdraws what it registered; what it
// does with the changes comes with the job option handlers.
#include "IObserver.h"
#include "PanelkitExport.h"

class FeatureServices;

class PANELKIT_API UIMultiUnspecifiedHandler : public IObserver {
 public:
  explicit UIMultiUnspecifiedHandler(FeatureServices& roFeatureServices);
  // The model outlives no data source, so the destructor leaves it alone;
  // a handler replaced while the model lives withdraws first.
  ~UIMultiUnspecifiedHandler() override;
  void unregisterObservations();
  UIMultiUnspecifiedHandler(const UIMultiUnspecifiedHandler&) = delete;
  UIMultiUnspecifiedHandler& operator=(const UIMultiUnspecifiedHandler&) = delete;

  // The save names, at the synchronising priority; once.
  void registerForUiFeatures();
  bool isRegistered() const { return m_fRegistered; }
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  int getNotificationCount() const { return m_iNotifications; }

 private:
  FeatureServices* m_pFeatureServices;
  bool m_fRegistered = false;
  int m_iNotifications = 0;
};
