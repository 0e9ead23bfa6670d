#pragma once
// The data source through which one model learns the platform DEVMODE of a
// job or printer: at start-up it declares the platform features (FEAT_MS_)
// as supported and required, gives them values, defaults and the booklet
// constraint, and reads the DEVMODE into the current settings; afterwards
// the mapper's write-backs put the model back into the DEVMODE. DEVMODE
// access goes through one strategy, owned here: the core driver's helper
// when one is given, else the fixed positions. It watches the copies
// capability until the current settings are registered, then the current
// input tray until its first change. One model, one thread.
#include <memory>

#include "DataSource.h"
#include "IObserver.h"
#include "MsDevmodeValueMapper.h"

class DataModelObserverInterfaces;
class FeatureServices;
class IPrintCoreHelper;
class INotification;

class MsFeatureManager : public MsDevmodeValueMapper, public DataSource, public IObserver {
 public:
  // Callers' contexts of the strategies.
  enum : LONG { CONTEXT_PAGE_MEDIA_SIZE_HANDLER = 4, CONTEXT_PROVIDER_AND_WORKFLOW = 5 };

  // The XDevmode and the helper are not owned and must outlive the manager;
  // without services given, the manager makes its own over the XDevmode and
  // the printer, and deletes them with itself. Whatever throws frees what
  // was made.
  static std::unique_ptr<MsFeatureManager> CreateMsFeatureManagerFromDevmode(
      HANDLE hPrinter, XDevmode& roDevmode, LONG lContext, IPrintCoreHelper* pCoreHelper,
      ApplicationFeatureServicesBase* pApplicationFeatureServices);
  // The UI plug-in's build (dlgplug only): contexts 0, 1 and 2 are reported
  // and creation goes on; with a helper and context 3 the helper answers
  // for its own current DEVMODE; without a helper the reverse-engineering
  // strategy reports an untested private part only when the flag is set.
  static std::unique_ptr<MsFeatureManager> CreateMsFeatureManagerFromDevmode(
      HANDLE hPrinter, XDevmode& roDevmode, LONG lContext, IPrintCoreHelper* pCoreHelper,
      ApplicationFeatureServicesBase* pApplicationFeatureServices, bool fAssertOnUntestedBaseDriverVersion);
  // The same, its context reports naming the entry point that was called
  // (that function's __PRETTY_FUNCTION__): the factory or the export.
  static std::unique_ptr<MsFeatureManager> CreateMsFeatureManagerFromDevmodeReportingAs(
      HANDLE hPrinter, XDevmode& roDevmode, LONG lContext, IPrintCoreHelper* pCoreHelper,
      ApplicationFeatureServicesBase* pApplicationFeatureServices, bool fAssertOnUntestedBaseDriverVersion,
      const char* pszEntryPoint);

  // The job's settings as the parts of a printed job read them: a manager
  // over the job's DEVMODE that answers from its item 1
  // (AnswerFromJobSettings). Null when none can be made (reported): the
  // caller goes on with the public fields.
  static std::unique_ptr<MsFeatureManager> CreateJobSettingsView(HANDLE hPrinter, XDevmode& roJob,
                                                                 IPrintCoreHelper* pCoreHelper = nullptr);

  // The UI plug-in's build: a manager over the strategy given (taken);
  // without services it makes its own over the XDevmode and the printer and
  // owns them.
  static std::unique_ptr<MsFeatureManager> CreateMsFeatureManagerOverStrategy(
      std::unique_ptr<MsDevmodeBase> apoStrategy, HANDLE hPrinter, XDevmode& roDevmode,
      ApplicationFeatureServicesBase* pApplicationFeatureServices);

  // Takes the strategy.
  MsFeatureManager(std::unique_ptr<MsDevmodeBase> apoStrategy, XDevmode& roDevmode,
                   ApplicationFeatureServicesBase* pApplicationFeatureServices);
  // The owned services go first, then the owned strategy (member order).
  ~MsFeatureManager() override;

  // Slot 15: the DEVMODE into the current settings (mode 1: orientation,
  // scale and resolution only, and the paper).
  virtual void SetCurrentMsPublicAndPrivateDmSettingsInDataModel(DataModelFeatureServices& roFeatureServices,
                                                                 int iMode);

  // ---- data-source face ----
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  // Keeps the services for the input-tray observation.
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  bool ExportSettings(AttributeBytesNameSpacesId& roNameSpacesId, AttributeBytesRawList& roRawList) override;
  void Dump() const override;
  using MsDevmodeValueMapper::Dump;

  // ---- observer face ----
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  using IObserver::Dump;

  // The caller's services or the manager's own.
  ApplicationFeatureServicesBase* GetApplicationFeatureServicesInUse() const { return GetApplicationFeatureServices(); }
  bool OwnsApplicationFeatureServices() const { return m_apoOwnedApplicationFeatureServices != nullptr; }
  SourceDataIntegratorInterfaces* GetSourceDataIntegratorInterfacesPtr() const {
    return m_pSourceDataIntegratorInterfaces;
  }

 private:
  std::unique_ptr<MsDevmodeBase> m_apoStrategy;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces = nullptr;
  FeatureServices* m_pObserverServices = nullptr;
  std::unique_ptr<ApplicationFeatureServicesBase> m_apoOwnedApplicationFeatureServices;
  // The current input tray is watched (until its first change).
  bool m_fInputTrayObserved = false;
};
