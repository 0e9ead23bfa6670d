#pragma once
// Made by the UI data source for each current-settings update: keeps the
// text entries of the saved-job name, the background-form name and the
// saved-job location in step with the job features inside their
// collections. An entry showing the placeholder for the document name (text
// 1031) or for no location (text 1946) leaves its job feature unspecified.
// Until registerForUiFeatures the job features are copied into the entries;
// after it the entries drive the job features only.
#include "IObserver.h"
#include "PanelkitExport.h"

class FeatureServices;
class SettingIdentifier;

class PANELKIT_API UIMultiUnspecifiedHandler : public IObserver {
 public:
  // Registers for the job features and the use-job-name event.
  explicit UIMultiUnspecifiedHandler(FeatureServices& roFeatureServices);
  // The model outlives no data source, so the destructor leaves it alone;
  // a handler replaced while the model lives withdraws first.
  ~UIMultiUnspecifiedHandler() override;
  void unregisterObservations();
  UIMultiUnspecifiedHandler(const UIMultiUnspecifiedHandler&) = delete;
  UIMultiUnspecifiedHandler& operator=(const UIMultiUnspecifiedHandler&) = delete;

  // The entries, at the synchronising priority; once.
  void registerForUiFeatures();
  bool isRegistered() const { return m_fRegistered; }
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  int getNotificationCount() const { return m_iNotifications; }

 private:
  void copyUiToJob(const SettingIdentifier& kroSetting);
  void copyJobToUi(const SettingIdentifier& kroSetting);
  void useJobName(const SettingIdentifier& kroSetting);

  FeatureServices* m_pFeatureServices;
  bool m_fRegistered = false;
  int m_iNotifications = 0;
};
