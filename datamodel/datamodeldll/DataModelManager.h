#pragma once
// One model of one printer: its capabilities, default and current settings,
// constraint engine and every service over them. A client constructs it,
// hands its data sources to PopulateFromSourceData once, then works through
// GetFeatureServices; the data sources must outlive the manager, since most
// stay registered as its observers. Services are made on first use by their
// accessor and the same object is returned afterwards; the destructor takes
// them down in reverse order, before the built-in members, and the observer
// managers last. Everything runs on the thread that constructed the manager.
#include <functional>
#include <memory>
#include <vector>

#include "CXString.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "HubmodelExport.h"
#include "IDefaultSettings.h"
#include "IObserver.h"
#include "OdqUniquePtr.h"
#include "SettingsValidator.h"
#include "SourceDataIntegratorInterfaces.h"

class ApplicationFeatureServicesBase;
class AttributeBytesList;
class AttributeBytesNameSpaces;
class AttributeBytesRawList;
class AttributeFilterCreator;
class CbrDataSource;
class CbrServices;
class ConstraintEngineMkII;
class DFAFinisherProfileHandler;
class DataSource;
class ExecutionContextBase;
enum ExecutionContextIdType : LONG;
class EventObserverManager;
class FeatureChangeObserverManager;
class HandlerController;
class ImageOverlayHandler;
class JobTypeHandler;
class JtkfCapabilitiesHandler;
class Lumora9340DefaultGlinterModelHandler;
class MediaWeightHandler;
class NamedPaperServices;
class PerfectBindingHandler;
class PersistentAttributes;
class PrintJtkfDataSource;
class PrintWith;
class ProductStringLoader;
class RegistryKey;
class RequiredFeatureHandler;
class ResolutionHandler;
class SpecialPagesDataSource;
class SupportedFeatureNotificationManager;
class TranslatorUpgradeServices;
class UpgradeImportedDataHandler;
class XmlConstraintServices;
class ZevOzePasscodeHandler;

class HUBMODEL_API DataModelManager : public SourceDataIntegratorInterfaces,
                                      public DataModelFeatureServices,
                                      public IObserver {
 public:
  // Builds an empty model; the loader and the application services (which
  // may be null) are kept, not owned. DM_MODE_DOC_AND_DEVICE is reported
  // and accepted.
  DataModelManager(DataModelIds::DataModelModeEnum eDataModelMode, const CXString& kcsDataFilesRootPath,
                   ProductStringLoader& roProductStringLoader,
                   ApplicationFeatureServicesBase* pApplicationFeatureServicesBase, bool fReadOnly,
                   bool fNoConstraints);
  // The application services are unbound first (null services, zero).
  ~DataModelManager() override;
  DataModelManager(const DataModelManager&) = delete;
  DataModelManager& operator=(const DataModelManager&) = delete;

  // A model filled from a state block, with both flags false; should the
  // population throw, the manager is deleted and the exception goes on.
  static OdqUniquePtr<DataModelManager> CreateReadOnlyDataModelFromStateData(
      const ByteBuffer& kroStateData, DataModelIds::DataModelModeEnum eDataModelMode,
      const CXString& kcsDataFilesRootPath, ProductStringLoader& roProductStringLoader,
      ApplicationFeatureServicesBase* pApplicationFeatureServicesBase,
      AttributeTranslator::SourceOfTranslatorDataEnum eSource,
      DataModelIds::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
      DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
      DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures);

  // Start-up from data sources: the list gets the built-in sources (when
  // asked), the context tracker, the upgrade-data handler and whatever the
  // sources provide, breadth first, and ends holding every source in calling
  // order. Nothing is caught: after an exception the model is to be deleted.
  void PopulateFromSourceData(std::vector<DataSource*>& rvpoDataSources, bool fIncludeBuiltInDataSources);

  FeatureServices& GetFeatureServices();

  // SourceDataIntegratorInterfaces (the import slots are declared with the
  // state and document members at the end).
  ICapabilitiesIntegrator& GetCapabilitiesIntegrator() override;
  IConstraintsIntegratorMkII& GetConstraintsIntegrator() override;
  ListOfFeaturesRef GetDefaultSettings() override;
  ListOfFeaturesRef GetSupplementalDefaultSettings() override;
  IDefaultSettings& GetAdvancedDefaultSettingsInterface() override;
  // Before it is made the application services drop their caches and their
  // binding to the model.
  MediaHandler& GetMediaHandler() override;
  MediaSizeRangeConditionHandler& GetMediaSizeRangeConditionHandler() override;
  MediaSizeTypeConditionHandler& GetMediaSizeTypeConditionHandler() override;
  TrayMediaTypeHandler& GetTrayMediaTypeHandler() override;
  UpgradeServices& GetUpgradeServices() override;
  // SETTINGS_CURRENT is reported, and served all the same.
  OdqUniquePtr<SpecialPagesServices> GetTemporarySpecialPagesServicesForDefaultSettings(
      const SettingsInstanceId& kroSettingsInstanceId) override;
  // Dump, of every base, does nothing.
  void Dump() const override;
  using IObserver::Dump;

 protected:
  virtual MediaSizeRangeConditionHandler& GetMediaSizeRangeConditionHandlerRef();
  virtual MediaSizeTypeConditionHandler& GetMediaSizeTypeConditionHandlerRef();

 public:
  // Feature services the manager supplies.
  // SETTINGS_CBRS and SETTINGS_TEMP are reported; without an installed
  // debugger (nothing installs one) nothing is registered.
  void RegisterFeatureChangeDebugger(const SettingsInstanceId& kroSettingsInstanceId,
                                     const SettingIdentifier& kroSettingIdWithContext) override;
  void UnregisterFeatureChangeDebugger(const SettingsInstanceId& kroSettingsInstanceId,
                                       const SettingIdentifier& kroSettingIdWithContext) override;
  void DumpFeaturesObserverManager() const override;
  void DumpEventsObserverManager() const override;

 protected:
  MediaHandler& GetMediaHandlerRef() override;

 public:
  SpecialPagesServices& GetSpecialPagesServices() override;
  virtual NamedPaperServices& GetNamedPaperServices();
  // Makes the constraint engine too when there is none yet.
  virtual CbrServices& GetCbrServices();
  // The source of the features the restrictions build on, one of the
  // built-in sources: a model from a stored state that takes a device's
  // restrictions takes it too.
  DataSource& GetCbrDataSource();
  // The built-in source that keeps the job's resolution and its option in
  // step: a model from a stored state that takes changes takes it too.
  DataSource& GetResolutionHandler();
  virtual const UpgradeServices& GetUpgradeServicesRef() const;
  UpgradeServices& GetUpgradeServicesRef() override;
  virtual void DumpCurrentSettings() const;
  virtual void DumpDefaultSettings() const;
  virtual void DumpCapabilitiesManager() const;
  virtual void DumpConstraintEngine() const;
  virtual void DumpSpecialPagesServices() const;
  virtual void DumpNamedPaperServices() const;
  virtual void DumpCbrServices() const;
  virtual void DumpFeatureContextTracker() const;
  virtual void DumpTransactionManager() const;

 private:
  // Drops the cached previous values the constraint engine's host keeps.
  void ClearPrevious() override;

 public:
  // The option value of the first pair stands for the value of the second
  // in the engine's user-interface states (the engine is made if needed).
  virtual void AddOptionConstrAlias(const SettingIdentifier& kroSettingIdWithContext, const ValueId& kroValue,
                                    const SettingIdentifier& kroAliasSettingIdWithContext,
                                    const ValueId& kroAliasValue);
  virtual DataModelIds::DataModelModeEnum GetDataModelMode();
  // Null while the model has no constraint engine.
  IStateInfoManager* GetStateInfoManagerPtr() const override;

 protected:
  CapabilitiesManager& GetCapabilitiesRef() override;
  virtual const CapabilitiesManager& GetCapabilitiesRef() const;
  virtual const DefaultSettings& GetDefaultSettingsRef() const;
  DefaultSettings& GetDefaultSettingsRef() override;
  Settings& GetCurrentSettingsRef() override;

 private:
  StatusFeatureManager& GetStatusFeatureManager() override;

 protected:
  virtual SupportedFeatureNotificationManager& GetSupportedFeatureNotificationManager();

 public:
  const TranslatorUpgradeServices& GetTranslatorUpgradeServicesRef() const override;
  TranslatorUpgradeServices& GetTranslatorUpgradeServicesRef() override;
  virtual void DumpRequiredFeatureHandler() const;
  virtual void DumpPrintWith() const;

 protected:
  virtual RequiredFeatureHandler& GetRequiredFeatureHandler();
  EventObserverManager& GetEventObserverManagerRef() override;
  FeatureChangeObserverManager* GetFeatureChangeObserverManagerRef() override;
  // Nothing with the no-constraints flag; otherwise one validation inside a
  // mass set.
  void ExecuteCapabilitiesValidationOnSettings(Settings& roSettings, SettingsValidator::SettingsValidatorModeEnum eMode,
                                               FeatureServices::EnforceRequiredFeaturesEnum eEnforcement) override;
  FeaturePolicies& GetFeaturePoliciesRef() override;
  TransactionManager& GetTransactionManagerRef() override;
  const TransactionManager& GetTransactionManagerRef() const override;
  FeatureContextTracker& GetFeatureContextTrackerRef() override;
  CXString GetDataFilesRootPath() const override;

 public:
  // The filter a translator of the model works with (the manager's factory).
  OdqUniquePtr<AttributeFilter> CreateAttributeFilter(
      DataModelIds::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
      DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
      DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures) override;

  // IObserver: EVENT_DRIVER_DEFAULT_ALL puts the driver-default features of
  // the current settings back to the active defaults; anything else is
  // ignored.
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

 protected:
  virtual XmlConstraintServices& GetXmlConstraintServices();

 private:
  CapabilitiesManager& GetCapabilitiesManager();
  const CapabilitiesManager& GetCapabilitiesManager() const;
  DefaultSettings& GetPrivateDefaultSettings();
  PrintWith& GetPrintWith();
  AttributeFilterCreator& GetAttributeFilterCreator();
  HandlerController& GetHandlerControllerWithHandlers();
  // An execution context of the manager's, pushed for the rest of a scope.
  static std::unique_ptr<ExecutionContextBase> MakeContext(ExecutionContextIdType eContext,
                                                           const char16_t* kpszMethod, int iLine,
                                                           const CXString& kcsMessage = CXString());

  // Start-up from state data: imports the block under a notification hold,
  // marks the model populated and releases the hold once.
  void PopulateFromStateData(const ByteBuffer& kroStateData,
                             AttributeTranslator::SourceOfTranslatorDataEnum eSource,
                             AttributeTranslator::ImportListOfValuesActionEnum eAction,
                             DataModelIds::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
                             DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                             DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures);
  // The per-source steps: each calls one operation of every source in list
  // order, inside a context naming the source, its place and the count.
  void AllowDataSourcesToProvideAdditionalDataSourceObjects(std::vector<DataSource*>& rvpoDataSources);
  void AllowDataSourcesToRegisterForIntegrateSourceDataChanges(std::vector<DataSource*>& rvpoDataSources);
  void AllowDataSourcesToSaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling(
      std::vector<DataSource*>& rvpoDataSources);
  void IntegrateSourceDataFromDataSources(std::vector<DataSource*>& rvpoDataSources);
  void AllowDataSourcesToUnregisterForIntegrateSourceDataChanges(std::vector<DataSource*>& rvpoDataSources);
  void AllowDataSourcesToRegisterForUpdateCurrentSettingsChanges(std::vector<DataSource*>& rvpoDataSources);
  void AllowDataSourcesToSaveFeatureServicesReferenceForUpgradeHandling(
      std::vector<DataSource*>& rvpoDataSources);
  void UpdateCurrentSettingsByDataSources(std::vector<DataSource*>& rvpoDataSources);
  void AllowDataSourcesToUnregisterForUpdateCurrentSettingsChanges(std::vector<DataSource*>& rvpoDataSources);
  // Calls one operation of every source in list order (the count taken
  // once), each call inside a context naming the source's class, its place
  // and the count.
  void ForEachDataSource(std::vector<DataSource*>& rvpoDataSources, ExecutionContextIdType eContext,
                         const char16_t* kpszMethod, int iLine, const char16_t* kpszMessage,
                         const std::function<void(DataSource&)>& kfnCall);
  // Nothing without a constraint engine.
  void InitializeConstraintEngine();
  // The default settings and the capabilities learn that the model is
  // populated.
  void MarkModelPopulated();
  // EVENT_DRIVER_DEFAULT_ALL: the driver-default features of the active
  // defaults into the current settings, validated, inside a mass set.
  void ProcessDriverDefaultAll();
  // The current settings against the capabilities (validator mode 1).
  friend class DataModelManagerTestAccess;

  // Built in (made by the constructor, in this order).
  OdqUniquePtr<FeatureChangeObserverManager> m_apoFeatureChangeObserverManager;
  OdqUniquePtr<EventObserverManager> m_apoEventObserverManager;
  OdqUniquePtr<TranslatorUpgradeServices> m_apoUpgradeServices;
  OdqUniquePtr<TransactionManager> m_apoTransactionManager;  // on first use
  OdqUniquePtr<FeatureContextTracker> m_apoFeatureContextTracker;
  OdqUniquePtr<MediaHandler> m_apoMediaHandler;  // on first use
  OdqUniquePtr<MediaWeightHandler> m_apoMediaWeightHandler;
  OdqUniquePtr<Lumora9340DefaultGlinterModelHandler> m_apoLumora9340DefaultGlinterModelHandler;
  OdqUniquePtr<ZevOzePasscodeHandler> m_apoZevOzePasscodeHandler;
  OdqUniquePtr<HandlerController> m_apoHandlerController;
  OdqUniquePtr<SpecialPagesDataSource> m_apoSpecialPagesDataSource;
  OdqUniquePtr<PrintJtkfDataSource> m_apoPrintJtkfDataSource;
  OdqUniquePtr<CbrDataSource> m_apoCbrDataSource;
  OdqUniquePtr<ResolutionHandler> m_apoResolutionHandler;
  OdqUniquePtr<ImageOverlayHandler> m_apoImageOverlayHandler;
  OdqUniquePtr<UpgradeImportedDataHandler> m_apoUpgradeImportedDataHandler;
  OdqUniquePtr<JobTypeHandler> m_apoJobTypeHandler;
  OdqUniquePtr<DFAFinisherProfileHandler> m_apoDFAFinisherProfileHandler;
  OdqUniquePtr<PerfectBindingHandler> m_apoPerfectBindingHandler;
  OdqUniquePtr<JtkfCapabilitiesHandler> m_apoJtkfCapabilitiesHandler;
  // Made on first use.
  OdqUniquePtr<PrintWith> m_apoPrintWith;
  OdqUniquePtr<SpecialPagesServices> m_apoSpecialPagesServices;
  OdqUniquePtr<NamedPaperServices> m_apoNamedPaperServices;
  OdqUniquePtr<RequiredFeatureHandler> m_apoRequiredFeatureHandler;
  OdqUniquePtr<SupportedFeatureNotificationManager> m_apoSupportedFeatureNotificationManager;
  OdqUniquePtr<CbrServices> m_apoCbrServices;
  OdqUniquePtr<XmlConstraintServices> m_apoXmlConstraintServices;
  OdqUniquePtr<CapabilitiesManager> m_apoCapabilitiesManager;
  OdqUniquePtr<StatusFeatureManager> m_apoStatusFeatureManager;
  // Owns its host through a shared pointer.
  OdqUniquePtr<ConstraintEngineMkII> m_apoConstraintEngine;
  OdqUniquePtr<DefaultSettings> m_apoDefaultSettings;
  OdqUniquePtr<Settings> m_apoCurrentSettings;
  // The factory of the model's attribute filters.
  OdqUniquePtr<AttributeFilterCreator> m_apoAttributeFilterCreator;

  DataModelIds::DataModelModeEnum m_eDataModelMode;
  bool m_fReadOnly;
  CXString m_csDataFilesRootPath;
  ProductStringLoader& m_roProductStringLoader;
  ApplicationFeatureServicesBase* m_pApplicationFeatureServicesBase;
  bool m_fNoConstraints;
  // Start-up has passed the point where the constraint engine is
  // initialised, and whether an engine was initialised there: constraints
  // added later never run.
  bool m_fConstraintStartPassed = false;
  bool m_fConstraintEngineInitialized = false;
  // Which defaults GetDefaultSettings gives: the standard ones until the end
  // of integration, the active ones after.
  IDefaultSettings::DefaultSettingsEnum m_eActiveDefaultSettings;
  OdqUniquePtr<IObserver> m_apoFeatureChangeDebugger;

 public:
  // State export and import, capabilities documents, Kmsf replies
  //
  // A printer's reply, inside one transaction; with fValidate the current
  // settings are validated twice (before and after the engine's turn).
  // Whatever the import throws is reported, never passed on; a failed import
  // puts the capabilities and the current settings back as they were.
  // Observers are notified in every case.
  void ImportKmsfDocument(const ByteBuffer& kroDocument, bool fValidate,
                          const std::vector<CXString>& krvcsRequestedAttributes, const ValueId& kroOperation,
                          AttributeTranslator::SourceOfTranslatorDataEnum eSource,
                          AttributeTranslator::ImportListOfValuesActionEnum eAction) override;
  // Not for EDVCF_KMSF (reported, made all the same): the standard defaults,
  // no names, the wildcard operation, completed capabilities on import.
  OdqUniquePtr<DvcfTranslator> GetDvcfTranslator(DvcfTranslator::DvcfContentsOfInterestEnum eContents) override;
  void ImportCBRs(const ByteBuffer& kroCbrXml) override;
  // The constraint services' result is not passed on.
  void ImportXmlConstraints(const CXString& kcsFilePath) override;
  void ImportXmlConstraints(const ByteBuffer& kroXml) override;
  // Over the capabilities (contexts and features inclusive) and the active
  // defaults; the caller owns the translator.
  OdqUniquePtr<AttributeBytesListTranslator> GetAttributeBytesListTranslatorForCapabilities(
      DataModelIds::FeaturesParticipatingInFormatEnum eParticipatingFeatures) override;
  OdqUniquePtr<AttributeBytesListTranslator> GetAttributeBytesListTranslatorForActiveDefaults(
      DataModelIds::FeaturesParticipatingInFormatEnum eParticipatingFeatures) override;

  // Capabilities documents as files (legible) and registry values (raw).
  void ExportDvcfFile(const CXString& krcsPath, DvcfTranslator::DvcfContentsOfInterestEnum eContents,
                      IDefaultSettings::DefaultSettingsEnum eDefaultSettings);
  void ImportDvcfFile(const CXString& krcsPath, DvcfTranslator::DvcfContentsOfInterestEnum eContents,
                      AttributeTranslator::ImportListOfValuesActionEnum eAction,
                      IDefaultSettings::DefaultSettingsEnum eDefaultSettings,
                      DvcfTranslator::DvcfFullyPopulateOnImportEnum ePolicy);
  // An empty document is reported and not written.
  void ExportDvcfXmlToRegistryKey(RegistryKey& roKey, const CXString& krcsValueName,
                                  DvcfTranslator::DvcfContentsOfInterestEnum eContents,
                                  IDefaultSettings::DefaultSettingsEnum eDefaultSettings);
  // A missing or empty value leaves nothing to parse: the translator's
  // parse exception goes to the caller and no setting changes.
  void ImportDvcfXmlFromRegistryKey(const RegistryKey& kroKey, const CXString& krcsValueName,
                                    DvcfTranslator::DvcfContentsOfInterestEnum eContents,
                                    AttributeTranslator::ImportListOfValuesActionEnum eAction,
                                    IDefaultSettings::DefaultSettingsEnum eDefaultSettings,
                                    DvcfTranslator::DvcfFullyPopulateOnImportEnum ePolicy);

  // The whole state: name spaces 23004 (capabilities), 23002 (current
  // settings), 1-4 (the four defaults, by kind) and 0 (the kind active),
  // each imported only when present; a block without the signature is
  // refused before anything changes. The capabilities are always read as
  // current-version data. The filter triple applies to every instance.
  void ExportDataModelState(ByteBuffer& roStateData,
                            DataModelIds::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
                            DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                            DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures);
  void ImportDataModelState(const ByteBuffer& kroStateData, AttributeTranslator::SourceOfTranslatorDataEnum eSource,
                            AttributeTranslator::ImportListOfValuesActionEnum eAction,
                            DataModelIds::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
                            DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                            DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures);
  void ExportDataModelState(RegistryKey& roKey, const CXString& krcsValueName,
                            DataModelIds::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
                            DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                            DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures);
  // Outside data; a missing or empty value is reported and imports nothing.
  void ImportDataModelState(const RegistryKey& kroKey, const CXString& krcsValueName,
                            AttributeTranslator::ImportListOfValuesActionEnum eAction,
                            DataModelIds::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
                            DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                            DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures);
  PersistentAttributes ExportDataModelPersistentAttributes(
      DataModelIds::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
      DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
      DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures);
  void ImportDataModelPersistentAttributes(
      const PersistentAttributes& kroAttributes, AttributeTranslator::SourceOfTranslatorDataEnum eSource,
      AttributeTranslator::ImportListOfValuesActionEnum eAction,
      DataModelIds::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
      DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
      DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures);
  void ExportDataModelNameSpaces(AttributeBytesNameSpaces& roNameSpaces,
                                 DataModelIds::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
                                 DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                                 DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures);
  // A name space that is missing is reported and the others are imported;
  // an active kind the defaults refuse (7, -1) leaves them as they are.
  void ImportDataModelNameSpaces(const AttributeBytesNameSpaces& kroNameSpaces,
                                 AttributeTranslator::SourceOfTranslatorDataEnum eSource,
                                 AttributeTranslator::ImportListOfValuesActionEnum eAction,
                                 DataModelIds::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
                                 DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                                 DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures);

  // One settings instance on its own.
  AttributeBytesRawList ExportCapabilitiesState(
      DataModelIds::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
      DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
      DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures);
  AttributeBytesRawList ExportCurrentSettingsState(
      DataModelIds::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
      DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
      DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures);
  AttributeBytesRawList ExportDefaultsState(
      IDefaultSettings::DefaultSettingsEnum eDefaultSettings,
      DataModelIds::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
      DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
      DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures);
  void ImportCapabilitiesState(const AttributeBytesList& kroList,
                               AttributeTranslator::ImportListOfValuesActionEnum eAction,
                               DataModelIds::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
                               DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                               DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures);
  void ImportCurrentSettingsState(const AttributeBytesList& kroList,
                                  AttributeTranslator::SourceOfTranslatorDataEnum eSource,
                                  AttributeTranslator::ImportListOfValuesActionEnum eAction,
                                  DataModelIds::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
                                  DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                                  DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures);
  void ImportDefaultsState(const AttributeBytesList& kroList,
                           AttributeTranslator::SourceOfTranslatorDataEnum eSource,
                           AttributeTranslator::ImportListOfValuesActionEnum eAction,
                           IDefaultSettings::DefaultSettingsEnum eDefaultSettings,
                           DataModelIds::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
                           DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                           DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures);
  // The instance the two enumerations name (the kind of defaults counts
  // only for SETTINGS_DEFAULT); SETTINGS_CBRS, SETTINGS_TEMP, any other
  // instance and a kind outside 0-4 throw ExceptionIndexOutOfBounds.
  AttributeBytesRawList ExportAttributeBytesRawList(
      DataModelIds::SettingsEnum eSettings, IDefaultSettings::DefaultSettingsEnum eDefaultSettings,
      DataModelIds::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
      DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
      DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures);
  void ImportAttributeBytesList(const AttributeBytesList& kroList,
                                AttributeTranslator::SourceOfTranslatorDataEnum eSource,
                                AttributeTranslator::ImportListOfValuesActionEnum eAction,
                                DataModelIds::SettingsEnum eSettings,
                                IDefaultSettings::DefaultSettingsEnum eDefaultSettings,
                                DataModelIds::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
                                DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                                DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures);
  OdqUniquePtr<AttributeBytesListTranslator> CreateAttributeBytesListTranslator(
      DataModelIds::SettingsEnum eSettings, IDefaultSettings::DefaultSettingsEnum eDefaultSettings,
      DataModelIds::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
      DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
      DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures);
  OdqUniquePtr<AttributeBytesListTranslator> CreateAttributeBytesListTranslator(
      Settings& roSettings, DataModelIds::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
      DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
      DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures);
  // An empty state is reported and not written.
  void ExportAttributeBytesRawListToRegistryKey(RegistryKey& roKey, const CXString& krcsValueName,
                                                AttributeBytesListTranslator& roTranslator);
  // A missing value imports an empty list with the caller's action.
  void ImportAttributeBytesRawListFromRegistryKey(const RegistryKey& kroKey, const CXString& krcsValueName,
                                                  AttributeBytesListTranslator& roTranslator,
                                                  AttributeTranslator::ImportListOfValuesActionEnum eAction);

 private:
  OdqUniquePtr<DvcfTranslator> CreateDvcfTranslator(DvcfTranslator::DvcfContentsOfInterestEnum eContents,
                                                    const std::vector<CXString>& krvcsRequestedAttributes,
                                                    const ValueId& kroOperation,
                                                    IDefaultSettings::DefaultSettingsEnum eDefaultSettings,
                                                    DvcfTranslator::DvcfFullyPopulateOnImportEnum ePolicy);
  // A block as a binary registry value: an empty one is reported with the
  // caller's text and not stored.
  static void WriteRegistryBlock(RegistryKey& roKey, const CXString& krcsValueName, const ByteBuffer& krbufBlock,
                                 const char16_t* kpszEmptyReport);
  // The value's bytes: an existing but empty value is reported with the
  // caller's text; a missing one gives an empty block without a report.
  static ByteBuffer ReadRegistryBlock(const RegistryKey& kroKey, const CXString& krcsValueName,
                                      const char16_t* kpszEmptyReport);
};
