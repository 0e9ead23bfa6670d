#pragma once
// A data source of the user interface, handed to the model by the UI
// manager: keeps the hold-until time of a delayed job (and of a fax, with
// its send-now or send-at choice) and its interface form - an hour and a
// minute as text and a half of the day - in step both ways, on the user's
// 12-hour or 24-hour clock. An hour outside 0-23, a minute outside 0-59 or a
// text that is no number counts as missing: the hold time becomes
// unspecified, never a time a day later. A support change that arrives
// before IntegrateSourceData is not acted on.
#include "DataSource.h"
#include "IObserver.h"
#include "PanelkitExport.h"

class DateTimeFeatureRef;
class OptionFeatureRef;
class StringFeatureRef;

class PANELKIT_API UIDelayHandler : public DataSource, public IObserver {
 public:
  UIDelayHandler();
  ~UIDelayHandler() override;
  UIDelayHandler(const UIDelayHandler&) = delete;
  UIDelayHandler& operator=(const UIDelayHandler&) = delete;

  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  bool ExportSettings(AttributeBytesNameSpacesId& roNameSpacesId, AttributeBytesRawList& roRawList) override;
  void Dump() const override {}
  using IObserver::Dump;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // The time to the hour, minute and half of the day; true when it had a value.
  bool setDriverPrivateTimeValues(const DateTimeFeatureRef& kroTime, StringFeatureRef& roHour, StringFeatureRef& roMinute,
                                  OptionFeatureRef& roAmPm);
  void setQtysValueFromDriverPrivateTimeValues(const StringFeatureRef& kroHour, const StringFeatureRef& kroMinute,
                                               const OptionFeatureRef& kroAmPm, DateTimeFeatureRef& roTime);
  bool areJobDelayFeaturesEstablished() const { return m_fJobDelayFeaturesEstablished; }
  bool areFaxDelayFeaturesEstablished() const { return m_fFaxDelayFeaturesEstablished; }

 private:
  void establishJob();
  void establishFax();
  void faxTimeToPrivate();
  void faxPrivateToTime();

  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  bool m_fJobDelayFeaturesEstablished = false;
  bool m_fFaxDelayFeaturesEstablished = false;
};
