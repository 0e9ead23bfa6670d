#pragma once
// Made by the UI data source for each current-settings update: keeps the
// four image shifts of every context (side 1 and side 2, across and down) in
// step with the image-shift option that says how side 2 follows side 1
// (mirrored or in tandem, per axis), falls back to independent shifts when
// sides change, and derives the option from a whole set of shifts arriving
// at once (an import). Registered from construction to destruction: the
// IObserver base marks its registrations dead when it is deleted, so a
// replaced handler is never called again.
#include "IObserver.h"
#include "PanelkitExport.h"

class FeatureServices;
class NotificationBundle;
class SettingIdentifier;

class PANELKIT_API UIImageShiftHandler : public IObserver {
 public:
  explicit UIImageShiftHandler(FeatureServices& roFeatureServices);
  ~UIImageShiftHandler() override;
  // Withdraws the registrations while the model lives (a replaced handler).
  void unregisterObservations();
  UIImageShiftHandler(const UIImageShiftHandler&) = delete;
  UIImageShiftHandler& operator=(const UIImageShiftHandler&) = delete;

  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  int getNotificationCount() const { return m_iNotifications; }

 private:
  void applyImageShiftChange(const SettingIdentifier& kroSetting);
  void copyImageShiftValues(int iOption, const SettingIdentifier& kroContext);
  void deriveImageShiftOptions(const NotificationBundle& kroBundle);

  FeatureServices* m_pFeatureServices;
  int m_iNotifications = 0;
};
