#pragma once
// The data source of the print-with job type: it offers "print-with" among
// the job types only while the printer has a hard disk and the driver is
// connected, and on the user interface's request turns the jobs stored on
// the device into the values of "kvnd-saved-job-key". The data-model manager
// makes it, empty, on first use. The lists are replaced only by a
// well-formed version-0.1 stored-jobs answer; any other answer, or none,
// leaves them (and the offered jobs) as they were. The passcode is kept
// encrypted in the model and decrypted only for the request.
#include <list>

#include "ByteBuffer.h"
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
  bool IsPrintWithOffered() const { return m_bPrintWithOffered; }

  // The most jobs one answer may bring (each becomes a run-time value).
  static constexpr size_t kcMaxStoredJobs = 1000;
  // Reads a stored-jobs answer: false for one that is not a stored-jobs
  // document or does not parse (the lists stay); true otherwise, with the
  // lists replaced when its version is "0.1".
  bool ReadStoredJobsAnswer(const ByteBuffer& krbufAnswer);

 private:
  // Fetches "storedJobs.xml" with the credentials and reads the answer.
  bool DownloadStoredJobs(CXString sAddress, CXString sUserName, CXString sPassword);
  void OfferPrintWithForConnection();
  void OfferStoredJobs();

  std::list<_StoredJob> m_lSharedJobs;
  std::list<_StoredJob> m_lPersonalJobs;
  ICapabilitiesIntegrator* m_pCapabilitiesIntegrator = nullptr;
  FeatureServices* m_pFeatureServices = nullptr;
  bool m_bPrintWithOffered = false;
};
