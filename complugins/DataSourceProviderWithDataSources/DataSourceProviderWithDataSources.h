#pragma once
// The provider that owns the shared plug-in data sources of one printer:
// the device capabilities, the platform feature manager, the layout
// manager, the saved settings and the vertical features, and the printer's
// application feature services. A workflow asks it for the sources of a new
// model (always in the same order, by kind); the plug-in code asks it for
// each object. Every object is made on first need and lives as long as the
// provider (the application feature services until recreated, the user
// preferences and the saved settings until the next create call), so that
// successive requests reuse them; the application feature services are
// re-pointed at the current DEVMODE and printer instead of being rebuilt.
// Failed checks report and go on. One thread at a time.
#include <exception>
#include <memory>

#include "DataSourceProvider.h"
#include "PlatformTypes.h"
#include "PlatformHandles.h"

class AdvSecurePrintVerticalFeature;
class ApplicationFeatureServices;
class AttributeBytesReader;
class CACVerticalFeature;
class CXString;
class DriverJobFeatures;
class FinishingVerticalFeature;
class JobAccountingVerticalFeature;
class LDAPPrintVerticalFeature;
class LayoutFeatureManager;
class MSDeviceCapabilities;
class MsFeatureManager;
class WorkflowObjectWithReusableDataModel;
class PrintWarningVerticalFeature;
class ProductConstraintFile;
class SavedSettingsMgr;
class StoredInstalledOptions;
class UserPreferenceVerticalFeature;
class WatermarkVerticalFeature;
class WorkflowDeviceInterface;
class WorkflowObject;
class XDevmode;
class ZevOzeVerticalFeature;
struct _devicemodeW;
typedef struct _devicemodeW DEVMODEW;

class DataSourceProviderWithDataSources : public DataSourceProvider {
 public:
  DataSourceProviderWithDataSources();
  // Deletes the members, last first.
  ~DataSourceProviderWithDataSources() override;

  // Device capabilities (4), the platform feature manager (1) when set,
  // layout (2), job accounting (3), secure print (10), user preferences (5)
  // when made (a failed check when not), LDAP print (11), finishing (9),
  // saved settings (7) when made, watermark (0) and LAN fax (6); the
  // smart-card and print-warning features never. Missing objects of the
  // always-listed kinds are made.
  void ProvideDataSources(DataSourceVector& rvDataSources) override;

  // Made empty on first call.
  virtual AttributeBytesReader* GetXDevmode();
  // The XDevmode's public DEVMODE (null, after its own check, when none).
  virtual DEVMODEW* GetPublicDevmode();
  // Null after a failed check when none was set.
  virtual MsFeatureManager* GetMsFeatureManager();
  virtual MsFeatureManager* PeekMsFeatureManager();
  // Made on first call, then the same object.
  virtual MSDeviceCapabilities* GetMSDeviceCapabilities();
  virtual LayoutFeatureManager* GetLayoutFeatureManager();
  virtual JobAccountingVerticalFeature* GetJobAccountingVerticalFeature();
  virtual AdvSecurePrintVerticalFeature* GetAdvSecurePrintVerticalFeature();
  virtual LDAPPrintVerticalFeature* GetLDAPPrintVerticalFeature();
  virtual CACVerticalFeature* GetCACVerticalFeature();
  virtual FinishingVerticalFeature* GetFinishingVerticalFeature();
  virtual PrintWarningVerticalFeature* GetPrintWarningVerticalFeature();
  // Deletes the current object, then GetApplicationFeatureServices.
  virtual ApplicationFeatureServices* RecreateApplicationFeatureServices(WorkflowObject* pWorkflowObject,
                                                                         HANDLE hPrinter, DEVMODEW* pDevmode,
                                                                         MSDeviceCapabilities* pDeviceCapabilities);
  // Product data and string loader come from the workflow object when it is
  // bound. An existing object is kept: differing arguments are reported, and
  // the object is re-pointed at them and its caches reset; the device
  // capabilities are used only when the object is made.
  virtual ApplicationFeatureServices* GetApplicationFeatureServices(WorkflowObject* pWorkflowObject, HANDLE hPrinter,
                                                                    DEVMODEW* pDevmode,
                                                                    MSDeviceCapabilities* pDeviceCapabilities);
  virtual ApplicationFeatureServices* PeekApplicationFeatureServices();
  // Replaces (deletes) an earlier object.
  virtual UserPreferenceVerticalFeature* CreateUserPreferenceVerticalFeature(LONG lValue);
  virtual UserPreferenceVerticalFeature* GetUserPreferenceVerticalFeature();
  // Replaces (deletes) an earlier object; the constructor's exceptions pass.
  virtual SavedSettingsMgr* CreateSavedSettingsMgr(const CXString& krcsApplicationName, HANDLE hPrinter,
                                                   LONG lWorkflowType, bool fFlag);
  virtual SavedSettingsMgr* GetSavedSettingsMgr();
  virtual WatermarkVerticalFeature* GetWatermarkVerticalFeature();
  // The watermark feature, made when there is none: the print path needs it
  // before (or without) a model build that would make it as a data source.
  WatermarkVerticalFeature* CreateWatermarkVerticalFeatureIfNone();
  virtual ZevOzeVerticalFeature* GetZevOzeVerticalFeature();
  // The LAN fax feature, made when there is none yet.
  ZevOzeVerticalFeature* CreateZevOzeVerticalFeatureIfNone();

  // ---- the UI plug-in's build (defined in dlgplug only) ----
  // Prepares every data source of a complete model (saved settings, device
  // capabilities, services, the generic ones) for roWorkflow, whose feature
  // manager exists already, and has its workflow instantiate the model and
  // write the DEVMODE. lCoreHelperKind: 1 the driver UI helper only, 2 the
  // core helper. With fBypass the saved settings apply neither application
  // nor XML defaults again. False when an OrdanException was caught (shown
  // and logged); others pass. True also when no workflow could be bound.
  // With pepCaught the caught exception is also kept there, for a caller
  // whose own contract passes exceptions on.
  bool PrepDataSourcesInstantiateDataModelAndUpdateDevmode(WorkflowObjectWithReusableDataModel& roWorkflow,
                                                           HANDLE hPrinter, LONG lCoreHelperKind,
                                                           ApplicationFeatureServices* pServices, bool fBypass,
                                                           std::exception_ptr* pepCaught = nullptr);
  void PrepDataSourcesAndInstantiateDataModel(WorkflowObjectWithReusableDataModel& roWorkflow, HANDLE hPrinter,
                                              LONG lCoreHelperKind, ApplicationFeatureServices* pServices,
                                              bool fConfiguredSettings, bool fBypass);

  // The printer's device interface (WorkflowDeviceInterface.h), made on
  // first call for the printer: null, and asked again next time, when the
  // printer names no device of the driver's models. Its identification
  // waits at most dwDetectionWait ms for the device's answer; a learned
  // printer's asks the device only for what is not known (Create's fLearned),
  // and with fAsksNothing nothing at all.
  DataSource* CreateDeviceDataSource(HANDLE hPrinter, DWORD dwDetectionWait = INFINITE, bool fLearned = false,
                                     bool fAsksNothing = false);
  // The device of a model over the user's own settings (a job's, the
  // document sheets'): a learned printer's device is asked only for what is
  // not known of the user from its last answer (a device found silent is not
  // asked again), within a short wait for its answer to the identification;
  // a printer not yet learned waits it out, as learning needs the device.
  DataSource* CreateDeviceDataSourceForUsersSettings(HANDLE hPrinter, bool fLearned);
  // The device's interface goes (a model built after starts without it).
  void ForgetDeviceDataSource();
  DataSource* PeekDeviceDataSource() override;
  // Made on first call, pointed at the printer each time.
  DataSource* GetStoredInstalledOptionsSource(HANDLE hPrinter) override;
  DataSource* GetProductConstraintsSource(HANDLE hPrinter) override;

  // The platform feature manager is made by whoever has the DEVMODE and the
  // core driver's helper; the provider owns it from here on.
  void SetMsFeatureManager(std::unique_ptr<MsFeatureManager> apMsFeatureManager);

 protected:
  // Owned, null until made; declared in the order the destructor undoes.
  std::unique_ptr<WorkflowDeviceInterface> m_apDeviceInterface;
  std::unique_ptr<WatermarkVerticalFeature> m_apWatermarkVerticalFeature;
  std::unique_ptr<ZevOzeVerticalFeature> m_apZevOzeVerticalFeature;
  std::unique_ptr<MsFeatureManager> m_apMsFeatureManager;
  std::unique_ptr<XDevmode> m_apXDevmode;
  std::unique_ptr<ApplicationFeatureServices> m_apApplicationFeatureServices;
  std::unique_ptr<MSDeviceCapabilities> m_apMSDeviceCapabilities;
  std::unique_ptr<LayoutFeatureManager> m_apLayoutFeatureManager;
  std::unique_ptr<SavedSettingsMgr> m_apSavedSettingsMgr;
  std::unique_ptr<UserPreferenceVerticalFeature> m_apUserPreferenceVerticalFeature;
  std::unique_ptr<JobAccountingVerticalFeature> m_apJobAccountingVerticalFeature;
  std::unique_ptr<AdvSecurePrintVerticalFeature> m_apAdvSecurePrintVerticalFeature;
  std::unique_ptr<FinishingVerticalFeature> m_apFinishingVerticalFeature;
  std::unique_ptr<PrintWarningVerticalFeature> m_apPrintWarningVerticalFeature;
  std::unique_ptr<CACVerticalFeature> m_apCACVerticalFeature;
  std::unique_ptr<LDAPPrintVerticalFeature> m_apLDAPPrintVerticalFeature;
  std::unique_ptr<DriverJobFeatures> m_apDriverJobFeatures;
  std::unique_ptr<StoredInstalledOptions> m_apStoredInstalledOptions;
  std::unique_ptr<ProductConstraintFile> m_apProductConstraintFile;
};
