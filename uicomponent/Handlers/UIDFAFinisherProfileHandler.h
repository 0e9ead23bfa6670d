#pragma once
// A data source of the user interface, handed to the model by the UI
// manager: the user's named finishing profiles of a DFA finisher. It adds
// the chosen profile (kvnd-priv-ui-finishing-custom, offered only with
// finishing templates) and the name being edited (kvnd-priv-ui-profile-name)
// to the job, runs the add, edit and remove actions through profile dialog
// 284, and copies the names between the profile choice's options and the
// installed-profiles list (kvnd-installable-finishing-profiles) both ways.
// A name that gets no value (run-time numbers spent, keyword taken, or more
// new names in one copy than the cap) adds no option and is reported.
#include <cstdint>

#include "DataSource.h"
#include "IObserver.h"
#include "PanelkitExport.h"
#include "PlatformTypes.h"

class CXString;
class DataModelObserverInterfaces;
class ICapabilitiesIntegrator;
class ProductData;
class UIEventProcessor;
class ValueId;

class PANELKIT_API UIDFAFinisherProfileHandler : public DataSource, public IObserver {
 public:
  // New profile values one copy from the installed list may make.
  static constexpr uint32_t kuiMaxNewProfilesPerCopy = 1000;

  UIDFAFinisherProfileHandler();
  ~UIDFAFinisherProfileHandler() override;
  UIDFAFinisherProfileHandler(const UIDFAFinisherProfileHandler&) = delete;
  UIDFAFinisherProfileHandler& operator=(const UIDFAFinisherProfileHandler&) = delete;

  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void Dump() const override {}
  using IObserver::Dump;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void setEventProcessor(UIEventProcessor* pEventProcessor) { m_pEventProcessor = pEventProcessor; }
  UIEventProcessor* getEventProcessor() const { return m_pEventProcessor; }

 private:
  void processEvent(int32_t iEvent, HWND hwndParent);
  bool showProfileDialog(HWND hwndParent);
  void applyProfileName();
  void removeCurrentProfile();
  void writeProfilesToInstalledList();
  void rebuildProfilesFromInstalledList();
  // The value of the feature named by the keyword, made when new; false,
  // after a report, when the dictionary refuses it or the cap is reached.
  bool findOrCreateValue(DataModelIds::tagFeatureEnum eFeature, const CXString& krcsName, ValueId& roValue, uint32_t* puiNewValues);
  ICapabilitiesIntegrator* capabilities();

  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  DataModelObserverInterfaces* m_poDataModelObserverInterfaces = nullptr;
  UIEventProcessor* m_pEventProcessor = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
};
