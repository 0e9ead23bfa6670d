#pragma once
// The data source of the print-with job type: it offers "print-with" among
// the job types only while the printer has a hard disk and the driver is
// connected, and on the user interface's request turns the jobs stored on
// the device into the values of "kvnd-saved-job-key". The data-model manager
// makes it, empty, on first use. This portion declares the stored-job
// features while the model integrates and holds the stored-job lists; the
// registrations, offering "print-with" and the download come with the
// device interface work.
#include <list>

#include "CXString.h"
#include "DataSource.h"
#include "HubmodelExport.h"
#include "IObserver.h"

class ICapabilitiesIntegrator;

class HUBMODEL_API PrintWith : public IObserver, public DataSource {
 public:
  // One job stored on the device, as its stored-jobs page lists it.
  struct _StoredJob {
    CXString sName;
    CXString sId;
  };

  PrintWith();
  ~PrintWith() override;
  PrintWith(const PrintWith&) = delete;
  PrintWith& operator=(const PrintWith&) = delete;

  // IObserver
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  // DataSource
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;

  const std::list<_StoredJob>& GetSharedJobs() const { return m_lSharedJobs; }
  const std::list<_StoredJob>& GetPersonalJobs() const { return m_lPersonalJobs; }

 private:
  std::list<_StoredJob> m_lSharedJobs;
  std::list<_StoredJob> m_lPersonalJobs;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  [[maybe_unused]] bool m_bPrintWithOffered = false;
};
