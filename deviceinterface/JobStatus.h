#pragma once
// A printer's active and completed print jobs, downloaded in the background
// and written into the list setting "job-object-attributes" of the model's
// current settings, where the job-status monitor and the user interface read
// them. Data-service products answer one get-jobs request, kept whole and
// imported; Tarvos devices from platform 3.7 answer two pages of their web
// server; the SNMP families walk the maker's job table. Nothing is cached:
// job data always come from a download. A cycle whose lists equal the last
// ones leaves the model alone.
//
// Threads: the download thread fills new lists and swaps them in (and
// replaces the kept answer) under m_oCriticalResource; the model thread
// writes them; TerminateJob and
// FindTarvosCompletedJob run on the monitor's thread and hold the lock only
// for their look-ups. A job number given to TerminateJob is resolved against
// the active jobs the model last took, never against a list a later download
// swapped in; a number outside them sends nothing.
#include <list>
#include <vector>

#include "ByteBuffer.h"
#include "CXString.h"
#include "DataModelIds.h"
#include "DataSource.h"
#include "ThreadedBidi.h"

class SourceDataIntegratorInterfaces;
struct SimpleOID;

class HUBMODEL_API JobStatus : public ThreadedBidi, public DataSource {
 public:
  // A job the device still holds.
  struct HUBMODEL_API _ActiveJob {
    _ActiveJob();
    CXString ClientJobId;
    CXString JobName;
    CXString JobOwner;
    // A value of "job-state-reasons" (web pages) or of "job-state" (SNMP).
    DataModelIds::tagValueEnum JobStateReason;
    int Copies;
    // "%Y-%m-%dT%H:%M:%S" in local time, or empty.
    CXString JobSubmitTime;
    // The device's key of the job, with which it is cancelled.
    CXString DeviceJobId;
  };
  // A finished job.
  struct HUBMODEL_API _CompletedJob {
    _CompletedJob();
    CXString ClientJobId;
    CXString JobName;
    CXString JobOwner;
    DataModelIds::tagValueEnum JobStateReason;
    CXString JobCompleteTime;
  };

  // The SNMP read and write communities; either may be empty.
  JobStatus(CXString sReadCommunityName, CXString sWriteCommunityName);
  ~JobStatus() override;

  // Whether the printer keeps a job list the driver can read. The member
  // form is false without a printer.
  static bool DoesPrinterTrackJobs(ProductData& roProductData);
  bool DoesPrinterTrackJobs();

  // Cancels an active job: for data-service products the device's job-id,
  // for the SNMP families the job's position among the active jobs the model
  // last took. 0 on success or when nothing was sent; -1 refused (or the job
  // table unreadable); -100 the request or the set failed; otherwise the
  // device's read-back.
  int TerminateJob(int iJob);
  // The caller fills ClientJobId; on true the record describes the finished
  // job (matched ignoring case).
  bool FindTarvosCompletedJob(_CompletedJob& roJob);

  // "job-state-reasons" values into the "job-state" written into the model;
  // "job-state" values pass unchanged, any other value is unspecified.
  static DataModelIds::tagValueEnum GetQlnkJobStatus(const DataModelIds::tagValueEnum& kreReason);
  // The "job-state" a listed job is written with: an unknown reason is the
  // nearest known state, pending while the device lists the job as active,
  // completed once it lists it as finished.
  static DataModelIds::tagValueEnum ListedJobState(const DataModelIds::tagValueEnum& kreReason, bool fCompleted);
  // The maker's SNMP job state (with the state bits of a completed job) as a
  // "job-state" value; unspecified for states outside the table.
  static DataModelIds::tagValueEnum ConvertSnmpJobState(int iDeviceState, bool fCompleted, int iStateBits);
  // An SNMP DateAndTime answer (one octet per unit, iLength of them) as
  // "%Y-%m-%dT%H:%M:%S"; empty for fewer than seven octets or a date the
  // formatter refuses.
  static CXString ConvertSnmpDateAndTime(const SimpleOID& kroAnswer);
  // Reads one of the device's two job pages into the list of its kind; false
  // when the page lacks its marker ("<activeJobs>" or "<completedJobs>").
  // Throws (a family exception) for a page that is not well-formed XML.
  static bool ReadTarvosJobPage(const ByteBuffer& krbufPage, bool fActive, std::list<_ActiveJob>& rlActive,
                                std::list<_CompletedJob>& rlCompleted);

  // The download framework's part.
  bool ProceedWithBidi() override;
  HANDLE RunDownloadThread() override;
  bool UpdateDataModelWithBidiInfo() override;
  bool UpdateDataModelWithCachedBidiInfo() override;
  bool ProvideCacheDataBytes(ByteBuffer& rbufBytes) override;
  bool UnpackCachedDataBytes(ByteBuffer& rbufBytes) override;

  // The data source's part.
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  using ThreadedBidi::Dump;
  void Dump() const override {}

 protected:
  static DWORD RunJobStatusDownload(LPVOID pvJobStatus);
  // One download cycle (download thread).
  void DownloadJobs();
  // The data-service route: keeps a get-jobs answer that differs (beyond
  // its creation time) from the last.
  bool GetQlnkJobStatus();
  // The device routes: fill the empty lists; false drops the cycle.
  bool GetTarvosJobStatus(std::list<_ActiveJob>& rlActive, std::list<_CompletedJob>& rlCompleted);
  bool GetPellorJobStatus(std::list<_ActiveJob>& rlActive, std::list<_CompletedJob>& rlCompleted);
  bool GetFennickJobStatus(std::list<_ActiveJob>& rlActive, std::list<_CompletedJob>& rlCompleted);
  int TerminateJob_Qlnk(const CXString& krcsPrinterUri, const CXString& krcsJobId);
  int TerminateJob_SNMP(const CXString& krcsDeviceJobKey);
  // The controller family as the product data give it.
  DataModelIds::tagValueEnum ControllerFamily();
  bool IsQlnkProduct();

  CXString m_sNaturalLanguage;
  CXString m_sReadCommunityName;
  CXString m_sWriteCommunityName;
  CXString m_sPrinterUri;
  std::list<_ActiveJob> m_lActiveJobs;
  std::list<_CompletedJob> m_lCompletedJobs;
  bool m_bJobDataChanged;
  ByteBuffer m_oQlnkJobsAnswer;
  DataModelObserverInterfaces* m_pSourceObserverInterfaces;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces;
  // The device keys of the active jobs the model last took, in their
  // "job-id" order (under m_oCriticalResource).
  std::vector<CXString> m_vsModelActiveJobKeys;
  // The wait between a cancel command and its read-back.
  DWORD m_dwCancelSettleMs;

 private:
  bool DoesK52DeviceSupportJobAccounting();
  void WriteDeviceJobs();
};
