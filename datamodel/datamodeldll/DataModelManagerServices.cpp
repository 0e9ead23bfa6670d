// The data-model manager's services, each made on first use and kept, and
// its reaction to the events it observes.
#include "ApplicationFeatureServicesBase.h"
#include "AttributeFilter.h"
#include "AttributeFilterCreator.h"
#include "BasicExecutionContext.h"
#include "CapabilitiesManager.h"
#include "CbrDataSource.h"
#include "CbrServices.h"
#include "ConstraintEngineMkII.h"
#include "ConstraintEngineMkIIHost.h"
#include "DataModelManager.h"
#include "DefaultSettings.h"
#include "EventId.h"
#include "EventNotification.h"
#include "EventObserverManager.h"
#include "ExecutionContextLifetime.h"
#include "FeatureChangeId.h"
#include "FeatureChangeObserverManager.h"
#include "FeatureContextTracker.h"
#include "HandlerController.h"
#include "ListOfFeaturesRef.h"
#include "MediaHandler.h"
#include "NamedPaperServices.h"
#include "OrdanAssert.h"
#include "PrintWith.h"
#include "RequiredFeatureHandler.h"
#include "ResolutionHandler.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "SettingsContext.h"
#include "SettingsImporter.h"
#include "SettingsInstanceId.h"
#include "SettingsValidationAttributeFilter.h"
#include "SettingsValidator.h"
#include "SpecialPagesServices.h"
#include "StateInfoManagerMkII.h"
#include "StatusFeatureManager.h"
#include "SupportedFeatureNotificationManager.h"
#include "TransactionManager.h"
#include "Transactor.h"
#include "TranslatorUpgradeServices.h"
#include "XmlConstraintServices.h"

namespace DM = DataModelIds;

// Builds most of the manager's services on first request and keeps each in an owning pointer, so
// later calls return the same object. A getter that needs another service calls that service's
// getter, and creation spreads along the dependencies. The observer managers, upgrade services,
// handler controller and a few data sources are used without being created here, so they must
// exist beforehand. The later methods act on settings: validation runs inside a mass set, and the
// driver-default event reloads the current settings from the active defaults, validates, announces
// completion and validates again.
CapabilitiesManager& DataModelManager::GetCapabilitiesManager() {
  if (!m_apoCapabilitiesManager)
    m_apoCapabilitiesManager.reset(new CapabilitiesManager(*this, m_eDataModelMode, m_fReadOnly,
                                                           m_apoFeatureChangeObserverManager.get(),
                                                           m_apoEventObserverManager.get()));
  return *m_apoCapabilitiesManager;
}

// Casting const away lets a const caller trigger the first creation too. This holds only while the
// manager object itself is not declared const.
const CapabilitiesManager& DataModelManager::GetCapabilitiesManager() const {
  return const_cast<DataModelManager*>(this)->GetCapabilitiesManager();
}

// One CapabilitiesManager object stands behind all of these accessors, as integrator, as feature
// policies and as itself, so a change made through one is seen through the others.
ICapabilitiesIntegrator& DataModelManager::GetCapabilitiesIntegrator() { return GetCapabilitiesManager(); }
CapabilitiesManager& DataModelManager::GetCapabilitiesRef() { return GetCapabilitiesManager(); }
const CapabilitiesManager& DataModelManager::GetCapabilitiesRef() const { return GetCapabilitiesManager(); }
FeaturePolicies& DataModelManager::GetFeaturePoliciesRef() { return GetCapabilitiesManager(); }

DefaultSettings& DataModelManager::GetPrivateDefaultSettings() {
  // The member is still null while the constructor runs. A constructor that asked for this same
  // service again would start building a second one, so dependencies must not lead back here.
  if (!m_apoDefaultSettings)
    m_apoDefaultSettings.reset(new DefaultSettings(
        *this, GetFeaturePoliciesRef(), *m_apoFeatureChangeObserverManager, *m_apoEventObserverManager));
  return *m_apoDefaultSettings;
}

DefaultSettings& DataModelManager::GetDefaultSettingsRef() { return GetPrivateDefaultSettings(); }
const DefaultSettings& DataModelManager::GetDefaultSettingsRef() const {
  return const_cast<DataModelManager*>(this)->GetPrivateDefaultSettings();
}
IDefaultSettings& DataModelManager::GetAdvancedDefaultSettingsInterface() {
  return GetPrivateDefaultSettings();
}

// The active type is read at each call, so the result follows a change of
// m_eActiveDefaultSettings. The supplemental getter below has a fixed type instead.
ListOfFeaturesRef DataModelManager::GetDefaultSettings() {
  return GetPrivateDefaultSettings().GetDefaultSettingsOfType(m_eActiveDefaultSettings);
}

ListOfFeaturesRef DataModelManager::GetSupplementalDefaultSettings() {
  return GetPrivateDefaultSettings().GetDefaultSettingsOfType(
      IDefaultSettings::DEFAULT_SETTINGS_SUPPLEMENTAL);
}

Settings& DataModelManager::GetCurrentSettingsRef() {
  // The settings start without the root transactor. GetTransactionManagerRef attaches it when it
  // is first called, which is why that getter depends on this one and not the reverse.
  if (!m_apoCurrentSettings)
    m_apoCurrentSettings.reset(new Settings(
        SettingsContext(SettingsInstanceId(DM::SETTINGS_CURRENT), *m_apoFeatureChangeObserverManager,
                        *m_apoEventObserverManager, m_apoUpgradeServices.get(), false, false, this, nullptr,
                        this, &GetFeaturePoliciesRef(), true, DM::IOECONTEXT_EXCLUSIVE,
                        IDefaultSettings::DEFAULT_SETTINGS_ACTIVE)));
  return *m_apoCurrentSettings;
}

IConstraintsIntegratorMkII& DataModelManager::GetConstraintsIntegrator() {
  if (!m_apoConstraintEngine) {
    // The host is shared: the engine gets it here, and GetStateInfoManagerPtr later takes it from
    // the engine for the state manager, so both work on one host.
    const OdqSharedPtr<IConstraintEngineMkIIHost> kshpoHost(
        new ConstraintEngineMkIIHost(*this, *m_apoFeatureChangeObserverManager));
    m_apoConstraintEngine.reset(new ConstraintEngineMkII(kshpoHost));
  }
  return *m_apoConstraintEngine;
}

IStateInfoManager* DataModelManager::GetStateInfoManagerPtr() const {
  // Asking for state does not create an engine. Callers must expect null, or call
  // GetConstraintsIntegrator first as AddOptionConstrAlias does.
  if (!m_apoConstraintEngine) return nullptr;
  // The state manager is handed to the engine and not kept in the manager, so its presence is
  // asked of the engine each time.
  if (m_apoConstraintEngine->GetStateInfoManager() == nullptr)
    m_apoConstraintEngine->SetStateInfoManager(
        OdqSharedPtr<IStateInfoManager>(new StateInfoManagerMkII(m_apoConstraintEngine->GetMkIIHost())));
  return m_apoConstraintEngine->GetStateInfoManager();
}

MediaHandler& DataModelManager::GetMediaHandler() {
  if (!m_apoMediaHandler) {
    // Nothing an earlier model left in the application's caches may be used.
    if (m_pApplicationFeatureServicesBase != nullptr) m_pApplicationFeatureServicesBase->ResetCaches();
    // The application service goes into the handler, so its caches are reset just before this and
    // only on creation. Later calls leave them alone.
    m_apoMediaHandler.reset(new MediaHandler(m_roProductStringLoader, *this,
                                             *m_apoFeatureChangeObserverManager,
                                             m_pApplicationFeatureServicesBase));
  }
  return *m_apoMediaHandler;
}

MediaHandler& DataModelManager::GetMediaHandlerRef() { return GetMediaHandler(); }

// The tray handler alone is tested as the sign that the controller has made its handlers; the
// size-range and size-type handlers are taken to exist along with it.
HandlerController& DataModelManager::GetHandlerControllerWithHandlers() {
  // The controller makes its condition handlers when it hands them out as
  // data sources; asked before that (or in a model without the built-in
  // sources) it makes them now rather than answer nothing.
  if (m_apoHandlerController->GetTrayMediaTypeHandler() == nullptr) {
    // The call is wanted for its side effect. The list of pointers is dropped without deleting
    // anything, and the handlers are then read from the controller.
    std::vector<DataSource*> vpoHandlers;
    m_apoHandlerController->ProvideAdditionalDataSourceObjects(vpoHandlers);
  }
  return *m_apoHandlerController;
}

// The pointer is dereferenced without a test, as in the two getters below, so they must go through
// GetHandlerControllerWithHandlers and not straight to m_apoHandlerController.
MediaSizeRangeConditionHandler& DataModelManager::GetMediaSizeRangeConditionHandler() {
  return *GetHandlerControllerWithHandlers().GetMediaSizeRangeConditionHandler();
}

MediaSizeTypeConditionHandler& DataModelManager::GetMediaSizeTypeConditionHandler() {
  return *GetHandlerControllerWithHandlers().GetMediaSizeTypeConditionHandler();
}

TrayMediaTypeHandler& DataModelManager::GetTrayMediaTypeHandler() {
  return *GetHandlerControllerWithHandlers().GetTrayMediaTypeHandler();
}

MediaSizeRangeConditionHandler& DataModelManager::GetMediaSizeRangeConditionHandlerRef() {
  return GetMediaSizeRangeConditionHandler();
}

MediaSizeTypeConditionHandler& DataModelManager::GetMediaSizeTypeConditionHandlerRef() {
  return GetMediaSizeTypeConditionHandler();
}

SpecialPagesServices& DataModelManager::GetSpecialPagesServices() {
  if (!m_apoSpecialPagesServices)
    m_apoSpecialPagesServices.reset(new SpecialPagesServices(GetFeatureRefComponents()));
  return *m_apoSpecialPagesServices;
}

// The caller owns the returned object, whereas GetSpecialPagesServices hands out a reference to
// the one the manager keeps.
OdqUniquePtr<SpecialPagesServices> DataModelManager::GetTemporarySpecialPagesServicesForDefaultSettings(
    const SettingsInstanceId& kroSettingsInstanceId) {
  X_ASSERT((DataModelIds::SETTINGS_CURRENT != kroSettingsInstanceId.GetSettingsEnum()),
           u"Not expecting caller to request SpecialPagesServices for this kind of Settings object: %s",
           kroSettingsInstanceId.GetEnumDebugDisplayString().GetLpcwstr());
  return GetTemporarySpecialPagesServicesForSpecificSettings(kroSettingsInstanceId);
}

NamedPaperServices& DataModelManager::GetNamedPaperServices() {
  if (!m_apoNamedPaperServices) {
    // release() gives up the project's pointer type and the std::unique_ptr takes over in the same
    // expression, so ownership is not left hanging between the two.
    std::unique_ptr<DvcfTranslator> apoPrinterStocks(
        GetDvcfTranslator(DvcfTranslator::EDVCF_PRINTER_STOCKS).release());
    std::unique_ptr<DvcfTranslator> apoUserStocks(
        GetDvcfTranslator(DvcfTranslator::EDVCF_USER_STOCKS).release());
    // Both translators are moved in, so the named-paper service owns them from here on and the
    // locals are empty.
    m_apoNamedPaperServices.reset(new NamedPaperServices(
        GetFeatureRefComponents(), std::move(apoPrinterStocks), std::move(apoUserStocks)));
  }
  return *m_apoNamedPaperServices;
}

// Nothing is created on demand here or in GetResolutionHandler; both members must be set before
// these are called.
DataSource& DataModelManager::GetCbrDataSource() { return *m_apoCbrDataSource; }

DataSource& DataModelManager::GetResolutionHandler() { return *m_apoResolutionHandler; }

CbrServices& DataModelManager::GetCbrServices() {
  // Asking for this service also creates the constraint engine, since its constructor takes the
  // integrator. The manager itself is passed three times, in different roles.
  if (!m_apoCbrServices)
    m_apoCbrServices.reset(new CbrServices(*m_apoCbrDataSource, *this, GetConstraintsIntegrator(),
                                           *m_apoEventObserverManager, *this, GetFeaturePoliciesRef(), *this,
                                           *m_apoUpgradeServices, m_roProductStringLoader));
  return *m_apoCbrServices;
}

SupportedFeatureNotificationManager& DataModelManager::GetSupportedFeatureNotificationManager() {
  if (!m_apoSupportedFeatureNotificationManager)
    m_apoSupportedFeatureNotificationManager.reset(new SupportedFeatureNotificationManager(*this));
  return *m_apoSupportedFeatureNotificationManager;
}

XmlConstraintServices& DataModelManager::GetXmlConstraintServices() {
  // The getters used as arguments create the engine and the condition handlers if they are not
  // there yet, so this service cannot be built without them.
  if (!m_apoXmlConstraintServices)
    m_apoXmlConstraintServices.reset(
        new XmlConstraintServices(GetConstraintsIntegrator(), GetMediaSizeRangeConditionHandler(),
                                  GetMediaSizeTypeConditionHandler(), GetTrayMediaTypeHandler()));
  return *m_apoXmlConstraintServices;
}

TransactionManager& DataModelManager::GetTransactionManagerRef() {
  if (!m_apoTransactionManager) {
    // The manager is set up in a local first, so m_apoTransactionManager does not show one that
    // still lacks its root transactor.
    OdqUniquePtr<TransactionManager> apoTransactionManager(new TransactionManager(this));
    // Every change of the current settings is recorded through the root
    // transactor.
    const SettingIdentifier koRoot;
    // The transactor is given a plain pointer to the manager. Moving the unique pointer later does
    // not move the object, so that pointer stays valid.
    const OdqSharedPtr<Transactor> kshpoRoot(
        new Transactor(apoTransactionManager.get(), &GetFeaturePoliciesRef(), &koRoot));
    apoTransactionManager->SetRootTransactor(kshpoRoot);
    // Stored before the current settings are touched: should that step ask for the transaction
    // manager, it finds this one and does not start over.
    m_apoTransactionManager = std::move(apoTransactionManager);
    // The root attribute receives a plain pointer, so it is the share passed to SetRootTransactor
    // that must keep the transactor alive after this block.
    GetCurrentSettingsRef().GetRootAttribute().ProcessParentTransactorChange(kshpoRoot.get());
  }
  return *m_apoTransactionManager;
}

const TransactionManager& DataModelManager::GetTransactionManagerRef() const {
  return const_cast<DataModelManager*>(this)->GetTransactionManagerRef();
}

RequiredFeatureHandler& DataModelManager::GetRequiredFeatureHandler() {
  // Creating the handler also creates the capabilities and the current settings if they do not
  // exist, because it is bound to both.
  if (!m_apoRequiredFeatureHandler)
    m_apoRequiredFeatureHandler.reset(
        new RequiredFeatureHandler(*this, GetCapabilitiesManager(), GetCurrentSettingsRef()));
  return *m_apoRequiredFeatureHandler;
}

StatusFeatureManager& DataModelManager::GetStatusFeatureManager() {
  if (!m_apoStatusFeatureManager) {
    // The same object fills the first two constructor arguments and also supplies the capabilities
    // settings as the third.
    CapabilitiesManager& roCapabilities = GetCapabilitiesManager();
    m_apoStatusFeatureManager.reset(
        new StatusFeatureManager(roCapabilities, roCapabilities, roCapabilities.GetCapabilitiesSettings(),
                                 GetPrivateDefaultSettings(), GetCurrentSettingsRef()));
  }
  return *m_apoStatusFeatureManager;
}

PrintWith& DataModelManager::GetPrintWith() {
  if (!m_apoPrintWith) m_apoPrintWith.reset(new PrintWith());
  return *m_apoPrintWith;
}

AttributeFilterCreator& DataModelManager::GetAttributeFilterCreator() {
  if (!m_apoAttributeFilterCreator)
    m_apoAttributeFilterCreator.reset(new AttributeFilterCreator(GetFeaturePoliciesRef(), m_eDataModelMode));
  return *m_apoAttributeFilterCreator;
}

// Each call makes a filter that the caller owns; only the creator behind it is kept.
OdqUniquePtr<AttributeFilter> DataModelManager::CreateAttributeFilter(
    DM::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
    DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
    DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures) {
  return GetAttributeFilterCreator().CreateAttributeFilter(eParticipatingFeatures, eIncludeOrExcludeContexts,
                                                           eIncludeOrExcludeFeatures);
}

// One object serves both as the general upgrade services and as the translator's, so all of these
// accessors lead to the same state.
UpgradeServices& DataModelManager::GetUpgradeServices() { return *m_apoUpgradeServices; }
UpgradeServices& DataModelManager::GetUpgradeServicesRef() { return *m_apoUpgradeServices; }
const UpgradeServices& DataModelManager::GetUpgradeServicesRef() const { return *m_apoUpgradeServices; }
TranslatorUpgradeServices& DataModelManager::GetTranslatorUpgradeServicesRef() {
  return *m_apoUpgradeServices;
}
const TranslatorUpgradeServices& DataModelManager::GetTranslatorUpgradeServicesRef() const {
  return *m_apoUpgradeServices;
}
EventObserverManager& DataModelManager::GetEventObserverManagerRef() { return *m_apoEventObserverManager; }
// Despite its name this returns a pointer, which is null if the member is not set, while the
// neighbouring accessors dereference theirs.
FeatureChangeObserverManager* DataModelManager::GetFeatureChangeObserverManagerRef() {
  return m_apoFeatureChangeObserverManager.get();
}
FeatureContextTracker& DataModelManager::GetFeatureContextTrackerRef() { return *m_apoFeatureContextTracker; }

void DataModelManager::AddOptionConstrAlias(const SettingIdentifier& kroSettingIdWithContext,
                                            const ValueId& kroValue,
                                            const SettingIdentifier& kroAliasSettingIdWithContext,
                                            const ValueId& kroAliasValue) {
  // Called for its effect: it makes sure an engine exists, without which the next line would
  // dereference null.
  GetConstraintsIntegrator();
  GetStateInfoManagerPtr()->AddOptionConstrAlias(kroSettingIdWithContext, kroValue,
                                                 kroAliasSettingIdWithContext, kroAliasValue);
}

void DataModelManager::ClearPrevious() {
  // With no engine there are no cached previous values, so none is created just to be cleared.
  if (m_apoConstraintEngine) m_apoConstraintEngine->GetMkIIHost()->ClearAllCachedPreviousValues();
}

namespace {

// SETTINGS_CBRS and SETTINGS_TEMP are not open to outside observers.
void CheckDebuggerInstance(const SettingsInstanceId& kroSettingsInstanceId) {
  // Only these two instances are refused; every other value passes both checks.
  X_ASSERT((DataModelIds::SETTINGS_CBRS != kroSettingsInstanceId.GetSettingsEnum()),
           u"SETTINGS_CBRS is not currently available for observation by external callers.");
  X_ASSERT((DataModelIds::SETTINGS_TEMP != kroSettingsInstanceId.GetSettingsEnum()),
           u"SETTINGS_TEMP is not currently available for observation by external callers.");
}

// The instances whose upgrades a debugger of the instance watches.
std::vector<DM::SettingsEnum> UpgradeInstancesFor(const SettingsInstanceId& kroSettingsInstanceId) {
  // SETTINGS_ANY is spread over the two instances handled here, so one request gives two upgrade
  // registrations. SETTINGS_CURRENT gives one, for itself.
  switch (kroSettingsInstanceId.GetSettingsEnum()) {
    case DM::SETTINGS_CURRENT:
    case DM::SETTINGS_DEFAULT:
      return {kroSettingsInstanceId.GetSettingsEnum()};
    case DM::SETTINGS_ANY:
      return {DM::SETTINGS_CURRENT, DM::SETTINGS_DEFAULT};
    // For the remaining instances the list is empty: their feature changes are observed, but no
    // upgrades.
    default:
      return {};
  }
}

}  // namespace

void DataModelManager::RegisterFeatureChangeDebugger(const SettingsInstanceId& kroSettingsInstanceId,
                                                     const SettingIdentifier& kroSettingIdWithContext) {
  // The instance is checked before the debugger is looked for, so a wrong request is reported even
  // in a model that has no debugger.
  CheckDebuggerInstance(kroSettingsInstanceId);
  if (!m_apoFeatureChangeDebugger) return;
  RegisterObserver(*m_apoFeatureChangeDebugger, kroSettingsInstanceId, kroSettingIdWithContext,
                   DM::OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION);
  // Upgrades are announced by a separate service, so the debugger has to register there as well,
  // once for each instance in the list.
  for (DM::SettingsEnum eInstance : UpgradeInstancesFor(kroSettingsInstanceId))
    m_apoUpgradeServices->RegisterUpgradeObserver(*m_apoFeatureChangeDebugger, SettingsInstanceId(eInstance),
                                                  kroSettingIdWithContext,
                                                  DM::OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION);
}

void DataModelManager::UnregisterFeatureChangeDebugger(const SettingsInstanceId& kroSettingsInstanceId,
                                                       const SettingIdentifier& kroSettingIdWithContext) {
  CheckDebuggerInstance(kroSettingsInstanceId);
  if (!m_apoFeatureChangeDebugger) return;
  // This has to mirror RegisterFeatureChangeDebugger, with the same instance, setting and
  // priority, and the same upgrade list below; a change to one method must be made in the other.
  UnregisterObserver(*m_apoFeatureChangeDebugger, kroSettingsInstanceId, kroSettingIdWithContext,
                     DM::OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION);
  for (DM::SettingsEnum eInstance : UpgradeInstancesFor(kroSettingsInstanceId))
    m_apoUpgradeServices->UnregisterUpgradeObserver(*m_apoFeatureChangeDebugger,
                                                    SettingsInstanceId(eInstance), kroSettingIdWithContext,
                                                    DM::OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION);
}

void DataModelManager::ExecuteCapabilitiesValidationOnSettings(
    Settings& roSettings, SettingsValidator::SettingsValidatorModeEnum eMode,
    FeatureServices::EnforceRequiredFeaturesEnum eEnforcement) {
  // Leaving before BeginMassSet keeps the begin and end calls paired. With constraints off, the
  // settings are not validated at all.
  if (m_fNoConstraints) return;
  // Changes made by the validator are gathered into one mass set, so that their notifications go
  // out together at EndMassSet.
  BeginMassSet();
  OdqUniquePtr<AttributeFilter> apoFilter(new SettingsValidationAttributeFilter(
      GetFeaturePoliciesRef(), DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE));
  OdqUniquePtr<SettingsValidator> apoValidator(
      new SettingsValidator(GetCapabilitiesManager(), apoFilter, roSettings));
  apoValidator->ValidateSettings(eMode, eEnforcement);
  {
    // The inner block limits this context to EndMassSet, so work set off by the notifications is
    // recorded under sending them and not under validating.
    ExecutionContextLifetime oContext(
        MakeContext(ECIE_SEND_NOTIFICATIONS_AFTER_CAPABILITIES_VALIDATION,
                    u"DataModelManager::ExecuteCapabilitiesValidationOnSettings", __LINE__));
    EndMassSet();
  }
}

void DataModelManager::ProcessNotification(const INotification& kroNotification, unsigned int) {
  // A notification of another kind gives null here and is ignored. The null test stands first in
  // the next condition so that the event is not read through a null pointer.
  const EventNotification* kpoEvent = dynamic_cast<const EventNotification*>(&kroNotification);
  if (kpoEvent == nullptr || kpoEvent->GetEventId().GetEventEnum() != DM::EVENT_DRIVER_DEFAULT_ALL) return;
  ProcessDriverDefaultAll();
}

void DataModelManager::ProcessDriverDefaultAll() {
  ExecutionContextLifetime oContext(
      MakeContext(ECIE_EVENT_DRIVER_DEFAULT_ALL, u"DataModelManager::ProcessNotification", __LINE__));
  // The import, the first validation and the completion event all fall inside this mass set, so
  // observers are not told of settings that are only partly reset.
  BeginMassSet();
  {
    ExecutionContextLifetime oImport(
        MakeContext(ECIE_IMPORT_ACTIVE_DEFAULT_SETTINGS, u"DataModelManager::ProcessNotification", __LINE__));
    // The filter limits the reset to the driver-default features. The current settings are the
    // target and the active defaults the source; settings outside the filter are not imported.
    SettingsImporter(CreateAttributeFilter(DM::FPE_DRIVER_DEFAULTS_FEATURES, DM::IOECONTEXT_EXCLUSIVE,
                                           DM::IOEFE_INCLUSIVE),
                     GetCurrentSettingsRef())
        .ImportSettings(GetPrivateDefaultSettings().GetSettings(IDefaultSettings::DEFAULT_SETTINGS_ACTIVE));
  }
  // Required features are enforced at once in this pass, while the changes are still held back.
  // The later pass defers that enforcement.
  ExecuteCapabilitiesValidationOnCurrentSettings(FeatureServices::ERF_IMMEDIATE_ENFORCEMENT_OF_REQUIRED_FEATURES);
  // The cached previous values describe the settings before the reset, so they are dropped before
  // the completion event and the notifications can lead to their use.
  ClearPrevious();
  // Listeners to the completion event run before the mass set ends, so whatever they change goes
  // out with the same notifications.
  ProcessEvent(EventNotification(EventId(DM::EVENT_DRIVER_DEFAULT_ALL_COMPLETED)));
  {
    ExecutionContextLifetime oSend(MakeContext(ECIE_SEND_NOTIFICATIONS_AFTER_DEFAULT_ALL_EVENT,
                                               u"DataModelManager::ProcessNotification", __LINE__));
    // Has its own context, so the reactions to these notifications can be told apart from the
    // import itself.
    EndMassSet();
  }
  {
    ExecutionContextLifetime oValidate(
        MakeContext(ECIE_CURRENT_SETTINGS_CAPABILITIES_VALIDATION_AFTER_CONSTRAINT_ENGINE,
                    u"DataModelManager::ProcessNotification", __LINE__));
    // Observers have now reacted and may have changed settings again, so the result is validated
    // once more after the mass set has ended.
    ExecuteCapabilitiesValidationOnCurrentSettings(FeatureServices::ERF_DEFERRED_ENFORCEMENT_OF_REQUIRED_FEATURES);
  }
  // Comes last so that the output size is matched against settings that have already been reset
  // and validated. If no media handler exists yet, this call creates it, which also resets the
  // application's caches.
  GetMediaHandler().ResetOutputSizeToMatchApplicationSize();
}

