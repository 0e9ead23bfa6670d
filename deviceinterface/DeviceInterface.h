#pragma once
// One printer's link to the device: identifies the device behind the port,
// checks that it is one of the driver's models, brings the packs up to date,
// creates the device-status object and starts every download object with
// the policy its bidi mode asks for. Destroying it returns only after every
// download thread has ended (each download object stops its threads in its
// own destructor, in the reverse order of the members below). As a data
// source it brings the product's and the device's data into the model and
// keeps dependent settings in step; on the model's events it fetches the
// paper catalog and stock library files and stores the LAN fax values.
// Everything but the download threads runs on the model's thread.
#include <memory>
#include <vector>

#include "AutoConfig.h"
#include "AutoConfigQlnk.h"
#include "BasicDeviceDetection.h"
#include "CXString.h"
#include "ContextBasedRestrictions.h"
#include "CriticalResource.h"
#include "DataModelIds.h"
#include "DataSource.h"
#include "DeviceCapabilitiesQlnk.h"
#include "HubmodelExport.h"
#include "IObserver.h"
#include "JobStatus.h"
#include "K52ColorPin.h"
#include "K52CustomType.h"
#include "TarvosVCDs.h"

class DeviceStatus;
class IConstraintsIntegratorMkII;
class ListOfFeaturesRef;
class ICapabilitiesIntegrator;
class ProductData;
class SettingIdentifier;
class SourceDataIntegratorInterfaces;

class HUBMODEL_API DeviceInterface : public IObserver, public DataSource {
 public:
  enum _BidiFlag : int { BIDI_DISABLED = 0, BIDI_ENABLED = 1, BIDI_ENABLED_ONCE = 2 };
  static constexpr ULONGLONG kullDriverPdlMask = 0x807C0;
  static constexpr int kiDefaultRefreshInterval = 3000;
  // Whom the device is asked for: an application, or the job-status monitor,
  // which declares the driver's language and asks for every application's
  // restrictions.
  enum Requester : int { FOR_APPLICATION = 0, FOR_JOB_STATUS_MONITOR = 1 };

  // The product data stays the caller's and must outlive the object; the
  // byte buffer and the flag after the communities have no effect. The
  // device's identification waits at most dwDetectionWait ms for its answer.
  DeviceInterface(CXString& rcsPrinterName, CXString& rcsPort, HANDLE hPrinter, _BidiFlag eBidiFlag,
                  ULONGLONG ullDeviceStatusFlags, ProductData* pProductData, ByteBuffer* pbufUnused,
                  CXString sReadCommunityName, CXString sWriteCommunityName, bool fUnused,
                  Requester eRequester = FOR_APPLICATION, DWORD dwDetectionWait = INFINITE);
  ~DeviceInterface() override;
  DeviceInterface(const DeviceInterface&) = delete;
  DeviceInterface& operator=(const DeviceInterface&) = delete;

  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  using IObserver::Dump;
  void Dump() const override {}
  void IntegrateSourceData(SourceDataIntegratorInterfaces& roIntegratorInterfaces) override;
  void UpdateCurrentSettings(FeatureServices& roFeatureServices) override;
  void ProvideAdditionalDataSourceObjects(std::vector<DataSource*>& rvpoAdditionalSources) override;
  void RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  void UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& roObserverInterfaces) override;
  bool ExportSettings(AttributeBytesNameSpacesId&, AttributeBytesRawList&) override { return false; }

  const CXString& GetName();
  const CXString& GetPort();
  const CXString& GetModelName();
  bool IsValid();
  // Whether one of its downloads (the identification included) ran out of
  // memory: what it did not learn is for want of memory, not the device's.
  bool RanOutOfMemory();
  // Stores the status interval (also as the status object's refresh rate)
  // and the job object's refresh rate; the previous status interval.
  int SetRefreshInterval(int iStatusIntervalMs, int iJobStatusIntervalMs);
  // The job services answer false or -1 for a device that is not one of
  // the driver's models, without asking it anything.
  bool DoesPrinterTrackJobs();
  // The job object's TerminateJob, then an immediate job refresh.
  int DeleteActivePrintJob(int iJob);
  bool FindCompletedTarvosJob(JobStatus::_CompletedJob& roJob);
  void UpdateDataModelWithAutoConfigInfo();
  // The models it joins next start from the printer's learned state, made
  // from a model this product's capabilities document was imported into:
  // the state holds it, so it is not imported again (unless this interface
  // installed device packs, which may have brought a new one).
  void SetJoinsLearnedState(bool fJoinsLearnedState) { m_fJoinsLearnedState = fJoinsLearnedState; }
  void ForcedRefreshDeviceStatus();
  DeviceStatus* GetDeviceStatus() const { return m_pDeviceStatus.get(); }

  // The device's directory-server record and LAN fax memory into the
  // printer's low-rights storage (section "Fax"); nothing is written while
  // the status object has no valid record.
  void UpdateZEVOzeRegistryInfo();
  // The data service's media catalog as a small capabilities document at
  // the path. An answer of another kind (or none) answers false and leaves
  // the file alone; an attribute answer without a catalog deletes the file,
  // writes none and answers true.
  bool GetPaperCatalogFromDevice(CXString& rcsTargetPath);
  // Runs the stock-library fetcher (at most 45 s) and moves the file it
  // wrote to the path. The path is deleted first in every case; an address
  // that is no IP address or host name starts nothing and answers false.
  bool GetStockLibraryDataFromDevice(CXString& rcsTargetPath);

  enum _PaperCatalogAnswer : int { PCA_NOT_AN_ANSWER = 0, PCA_NO_CATALOG = 1, PCA_CATALOG = 2 };
  // The cut of an answer, in place: with PCA_CATALOG the buffer holds the
  // file's bytes (the catalog element verbatim inside the document frame),
  // else it is left as it was. A closing tag only before the opening one is
  // no catalog.
  static _PaperCatalogAnswer BuildPaperCatalogFile(ByteBuffer& rbufAnswer);
  // The fetcher's command line, every argument quoted by the platform's
  // rule; empty when the address is neither an IP address (brackets
  // allowed) nor a host name of letters, digits, "-" and ".".
  static CXString BuildStockFetchCommandLine(const CXString& krcsProgram, const CXString& krcsAddress,
                                             const CXString& krcsOutputPath);
  // Tests run their own fetcher from another folder and wait less for it
  // (an empty folder and 0: the library's folder and 45 s again).
  static void SetStockFetchForTesting(const CXString& krcsProgramFolder, DWORD dwWaitMs);

  // Copies one stand-alone installable option, value and specified state,
  // into its entry of installable-options-actual-col in the same settings.
  void ProcessInstallableOptionsUpgradeInParticularSettings(ListOfFeaturesRef& roSettings,
                                                            DataModelIds::tagFeatureEnum eFeature);
  int GetDeviceModelCheckState() const { return m_iDeviceModelCheckState; }

  CXString m_sPort;
  CXString m_sReadCommunityName;
  _BidiFlag m_eBidiFlag;
  ULONGLONG m_ullDeviceStatusFlags;
  HANDLE m_hPrinter;
  ULONGLONG m_ullDriverPdlFlags;
  CXString m_sPrinterName;
  CXString m_sDetectedModelName;
  int m_iRefreshInterval;
  int m_iDeviceModelCheckState;
  FeatureServices* m_pFeatureServices;
  DataModelObserverInterfaces* m_poDataModelObserverInterfaces;
  SourceDataIntegratorInterfaces* m_pSourceDataIntegratorInterfaces;
  ICapabilitiesIntegrator* m_poCapabilitiesIntegrator;
  std::unique_ptr<DeviceStatus> m_pDeviceStatus;
  AutoConfig m_oAutoConfig;
  AutoConfigQlnk m_oAutoConfigQlnk;
  DeviceCapabilitiesQlnk m_oDeviceCapabilitiesQlnk;
  K52CustomType m_oK52CustomType;
  K52ColorPin m_oK52ColorPin;
  TarvosVCDs m_oTarvosVCDs;
  JobStatus m_oJobStatus;
  DevCapInterface m_oDevCapInterface;
  BasicDeviceDetection m_oBasicDeviceDetection;
  ProductData* m_pProductData;
  DWORD m_dwCreationTickCount;
  CriticalResource m_oCriticalResource;
  bool m_bContextBasedRestrictionsInitialized;
  ContextBasedRestrictions m_oContextBasedRestrictions;
  bool m_fForJobStatusMonitor;

 private:
  bool m_fJoinsLearnedState = false;
  bool m_fPacksInstalled = false;
  friend class DeviceInterfaceTestAccess;
  // The colour features in line with a black-and-white colour mode.
  void InitializeDriverColorFeatures();
  // The rules of one changed setting of the defaults and of the current
  // settings (by the last feature of its path).
  void ProcessDefaultsChange(const SettingIdentifier& kroSetting, DataModelIds::tagFeatureEnum eLeaf);
  void ProcessCurrentSettingsChange(DataModelIds::tagFeatureEnum eLeaf);
  // The built-in rules for every device, and those of the universal driver.
  void AddCommonConstraints(IConstraintsIntegratorMkII& roIntegrator);
  void AddUniversalConstraints(IConstraintsIntegratorMkII& roIntegrator);
  // The Pellor tray rules and the Glinter rules (universal driver only);
  // the Glinter call also makes the saved-settings value of text 4022.
  void AddCommonPellorConstraints(IConstraintsIntegratorMkII& roIntegrator);
  void AddPellorConstraints(SourceDataIntegratorInterfaces& roIntegratorInterfaces,
                            IConstraintsIntegratorMkII& roIntegrator);
  void AddGlinterConstraints1(SourceDataIntegratorInterfaces& roIntegratorInterfaces);
  void AddGlinterConstraints(IConstraintsIntegratorMkII& roIntegrator);
  // The driver's own features for the product in use: which exist, their
  // values and defaults; then the driver language the job-status monitor
  // needs for a kvnd-darevi device whose capabilities name none.
  void IntegrateProductCapabilities(SourceDataIntegratorInterfaces& roInterfaces);
  void IntegrateDriverLanguageForMonitor(SourceDataIntegratorInterfaces& roInterfaces);
  // The administrator overrides, the fallback model, the pre-launch
  // generation and the colour rules, with the constraints integrator.
  void IntegrateSourceDataCommon(SourceDataIntegratorInterfaces& roInterfaces);
  // The active default of color-supported.
  bool IsColorDevice(SourceDataIntegratorInterfaces& roInterfaces);
  // The per-family routines of a model build.
  void IntegrateSourceDataGlinter(SourceDataIntegratorInterfaces& roInterfaces);
  void IntegrateSourceDataPellor(SourceDataIntegratorInterfaces& roInterfaces);
  void IntegrateSourceDataProduction(SourceDataIntegratorInterfaces& roInterfaces);
  void IntegrateSourceDataFennickController(SourceDataIntegratorInterfaces& roInterfaces);
  void IntegrateSourceDataDiscovery(SourceDataIntegratorInterfaces& roInterfaces);
  void IntegrateSourceDataUniversal(SourceDataIntegratorInterfaces& roInterfaces);
  void IdentifyDevice(bool fInstallationInProgress);
  void StartDownloads(bool fInstallationInProgress);
};
