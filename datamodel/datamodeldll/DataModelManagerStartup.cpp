// Start-up of a model: from its data sources, phase by phase, or from a
// saved state block.
#include <cxxabi.h>
#include <cstdlib>
#include <string>
#include <typeinfo>

#include "BasicExecutionContext.h"
#include "CapabilitiesManager.h"
#include "CbrDataSource.h"
#include "ConstraintEngineMkII.h"
#include "DFAFinisherProfileHandler.h"
#include "DataModelManager.h"
#include "DataSource.h"
#include "DefaultSettings.h"
#include "EventId.h"
#include "EventNotification.h"
#include "ExecutionContextLifetime.h"
#include "ExecutionContextMessage.h"
#include "FeatureChangeId.h"
#include "FeatureChangeObserverManager.h"
#include "FeatureContextTracker.h"
#include "FeatureId.h"
#include "HandlerController.h"
#include "IConstraintEngineMkIIHost.h"
#include "ImageOverlayHandler.h"
#include "JobTypeHandler.h"
#include "JtkfCapabilitiesHandler.h"
#include "Lumora9340DefaultGlinterModelHandler.h"
#include "MediaHandler.h"
#include "MediaWeightHandler.h"
#include "OrdanUtilities.h"
#include "PerfectBindingHandler.h"
#include "PrintJtkfDataSource.h"
#include "PrintWith.h"
#include "ProductStringLoader.h"
#include "RequiredFeatureHandler.h"
#include "ResolutionHandler.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "SettingsInstanceId.h"
#include "SpecialPagesDataSource.h"
#include "StatusFeatureManager.h"
#include "SupportedFeatureNotificationManager.h"
#include "UpgradeImportedDataHandler.h"
#include "ZevOzePasscodeHandler.h"

namespace DM = DataModelIds;

// The data source phases each run over the whole list before the next one begins, so a source can
// rely on what the others did in an earlier phase. Defaults are integrated first, the active
// defaults are then copied to the current settings, the sources adjust that copy, and validation
// and the closing events follow. The caller's vector is extended in place and keeps the added
// entries, so passing the same vector again would add them a second time.
void DataModelManager::PopulateFromSourceData(std::vector<DataSource*>& rvpoDataSources,
                                              bool fIncludeBuiltInDataSources) {
  ExecutionContextLifetime oContext(MakeContext(
      ECIE_DM_POPULATE_FROM_SOURCE_DATA, u"DataModelManager::PopulateFromSourceData", __LINE__,
      CXString::FormatString(u"Init DataModel for: %s %s %s",
                             FeatureId::GetDebugDisplayStringForMode(m_eDataModelMode).GetLpcwstr(),
                             m_fReadOnly ? u"<read-only>" : u"<read/write>",
                             m_fNoConstraints ? u"<NO constraints/notifications>" : u"")));
  // Held for the life of the model: it delivers no feature changes at all.
  if (m_fNoConstraints) m_apoFeatureChangeObserverManager->DisableObserverNotification();

  // List order is call order in the later phases: the caller's sources, then the built-in ones,
  // then the tracker and the upgrade handler, then whatever those provide. With 2 sources from the
  // caller, the 15 built-in ones take places 3 to 17, the tracker is 18, the upgrade handler 19,
  // and the first provided source 20.
  if (fIncludeBuiltInDataSources) {
    // The entries are plain pointers; the handlers stay owned by their holders and must outlive
    // the use of the list. None may be null, because the phases dereference them without a check.
    DataSource* const kapoBuiltIn[] = {
        m_apoJobTypeHandler.get(),
        m_apoLumora9340DefaultGlinterModelHandler.get(),
        m_apoZevOzePasscodeHandler.get(),
        m_apoDFAFinisherProfileHandler.get(),
        m_apoPerfectBindingHandler.get(),
        &GetPrintWith(),
        &GetMediaHandler(),
        m_apoMediaWeightHandler.get(),
        m_apoSpecialPagesDataSource.get(),
        m_apoPrintJtkfDataSource.get(),
        m_apoCbrDataSource.get(),
        m_apoResolutionHandler.get(),
        m_apoImageOverlayHandler.get(),
        m_apoHandlerController.get(),
        m_apoJtkfCapabilitiesHandler.get(),
    };
    rvpoDataSources.insert(rvpoDataSources.end(), std::begin(kapoBuiltIn), std::end(kapoBuiltIn));
  }
  // These two take part even when the built-in sources are left out, so both objects must exist in
  // either case.
  rvpoDataSources.push_back(m_apoFeatureContextTracker.get());
  rvpoDataSources.push_back(m_apoUpgradeImportedDataHandler.get());
  // The list has to be complete before the first registration. A source added later would miss the
  // register step yet still be asked to unregister.
  AllowDataSourcesToProvideAdditionalDataSourceObjects(rvpoDataSources);

  {
    // The braces bound the lifetime of the context objects, so each reported step is closed where
    // its block ends and the steps nest as the blocks do.
    ExecutionContextLifetime oIntegration(MakeContext(ECIE_DM_INTEGRATE_SOURCE_DATA_BLOCK,
                                                      u"DataModelManager::PopulateFromSourceData", __LINE__));
    AllowDataSourcesToRegisterForIntegrateSourceDataChanges(rvpoDataSources);
    AllowDataSourcesToSaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling(rvpoDataSources);
    // The mass set spans the integration by all sources and ends in its own reported step below,
    // once the default settings are monitored. It must be paired with EndMassSet on this path.
    BeginMassSet();
    IntegrateSourceDataFromDataSources(rvpoDataSources);
    {
      ExecutionContextLifetime oReporting(
          MakeContext(ECIE_ENABLE_SUPPORTED_FEATURE_NOTIFICATIONS_FOR_DEFAULT_SETTINGS,
                      u"DataModelManager::PopulateFromSourceData", __LINE__));
      // Monitoring of the defaults starts after the sources have filled them but before the mass
      // set ends, so it is already in place when the notifications of that step go out.
      GetSupportedFeatureNotificationManager().MonitorInstance(SettingsInstanceId(DM::SETTINGS_DEFAULT));
    }
    {
      ExecutionContextLifetime oSend(MakeContext(ECIE_SEND_NOTIFICATIONS_AFTER_INTEGRATE_SOURCE_DATA,
                                                 u"DataModelManager::PopulateFromSourceData", __LINE__));
      EndMassSet();
    }
    MarkModelPopulated();
    // From here GetDefaultSettings gives the active defaults.
    m_eActiveDefaultSettings = IDefaultSettings::DEFAULT_SETTINGS_ACTIVE;
    // Unregistering waits until the mass set has ended and the model is marked as populated, so
    // the sources are still registered during both steps.
    AllowDataSourcesToUnregisterForIntegrateSourceDataChanges(rvpoDataSources);
  }

  GetSpecialPagesServices();
  // The special pages source is used here whether or not it was put in the list, so it must exist
  // even when the built-in sources are not included.
  m_apoSpecialPagesDataSource->SetProductData(m_roProductStringLoader.GetProductDataPointer());

  {
    ExecutionContextLifetime oUpdate(MakeContext(ECIE_DM_UPDATE_CURRENT_SETTINGS_BLOCK,
                                                 u"DataModelManager::PopulateFromSourceData", __LINE__));
    // Second round, with the same list and the same pattern as for the defaults: register, hand
    // out the interface, let the sources write, unregister. This time the target is the current
    // settings.
    AllowDataSourcesToRegisterForUpdateCurrentSettingsChanges(rvpoDataSources);
    AllowDataSourcesToSaveFeatureServicesReferenceForUpgradeHandling(rvpoDataSources);
    // A model without constraints skips the engine altogether.
    if (!m_fNoConstraints) InitializeConstraintEngine();
    // Set whether or not an engine was started: it records that this point was passed, while
    // m_fConstraintEngineInitialized tells whether an engine really was initialized.
    m_fConstraintStartPassed = true;
    {
      ExecutionContextLifetime oRequired(
          MakeContext(ECIE_START_ENFORCING_REQUIRED_FEATURES, u"DataModelManager::PopulateFromSourceData",
                      __LINE__, CXString(u"RequiredFeatureHandler::StartEnforcingRequiredFeatures")));
      GetRequiredFeatureHandler().StartEnforcingRequiredFeatures();
    }
    m_apoFeatureChangeObserverManager->AddNotification(
        SettingsInstanceId(DM::SETTINGS_CURRENT), SettingIdentifier(),
        FeatureChangeId(DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED));
    // Holds back feature changes while the current settings are filled, and is paired with the
    // enable call further down. The holds are counted: in a model without constraints the count
    // goes from 1 to 2 here and back to 1 there, so nothing is delivered in that case.
    m_apoFeatureChangeObserverManager->DisableObserverNotification();
    {
      ExecutionContextLifetime oCopy(MakeContext(ECIE_INIT_CURRENT_SETTINGS_FROM_DEFAULTS,
                                                 u"DataModelManager::PopulateFromSourceData", __LINE__));
      // Replaces the content of the current settings with that of the active defaults. This must
      // come before the sources update the current settings, or the assignment would overwrite
      // what they wrote.
      GetCurrentSettingsRef() =
          GetPrivateDefaultSettings().GetSettings(IDefaultSettings::DEFAULT_SETTINGS_ACTIVE);
    }
    // Status features are read from the current settings from now on.
    GetStatusFeatureManager().SetUseCurrentSettings(true);
    UpdateCurrentSettingsByDataSources(rvpoDataSources);
    {
      ExecutionContextLifetime oReporting(
          MakeContext(ECIE_ENABLE_ALL_SUPPORTED_FEATURE_NOTIFICATION_INFRASTRUCTURE,
                      u"DataModelManager::PopulateFromSourceData", __LINE__));
      // Monitoring of the current settings is switched on while the hold is still in place, so
      // that it is ready when the held changes are released in the next step.
      GetSupportedFeatureNotificationManager().MonitorInstance(SettingsInstanceId(DM::SETTINGS_CURRENT));
    }
    {
      ExecutionContextLifetime oSend(MakeContext(ECIE_SEND_NOTIFICATIONS_AFTER_UPDATE_CURRENT_SETTINGS,
                                                 u"DataModelManager::PopulateFromSourceData", __LINE__));
      m_apoFeatureChangeObserverManager->EnableObserverNotification();
    }
    {
      ExecutionContextLifetime oBidi(MakeContext(ECIE_UPDATE_DATAMODEL_WITH_BIDI_STATUS_DURING_DATAMODEL_INIT,
                                                 u"DataModelManager::PopulateFromSourceData", __LINE__));
      // The event is processed after the hold has been released, so changes it causes are not held
      // back by this method, unless the model runs without constraints.
      ProcessEvent(
          EventNotification(EventId(DM::EVENT_UPDATE_DATAMODEL_WITH_BIDI_STATUS_DURING_DATAMODEL_INIT)));
      NotifyObservers();
    }
    {
      ExecutionContextLifetime oValidate(MakeContext(ECIE_ACTIVE_DEFAULTS_CAPABILITIES_VALIDATION,
                                                     u"DataModelManager::PopulateFromSourceData", __LINE__));
      // Validation comes after the sources and the status event have had their say, so it sees the
      // values they left behind. The active defaults go first, then the supplemental ones, and the
      // current settings last.
      ExecuteCapabilitiesValidationOnSettings(
          GetPrivateDefaultSettings().GetSettings(IDefaultSettings::DEFAULT_SETTINGS_ACTIVE),
          SettingsValidator::SVM_CURRENT_OR_ACTIVE_DEFAULTS,
          FeatureServices::ERF_IMMEDIATE_ENFORCEMENT_OF_REQUIRED_FEATURES);
    }
    {
      ExecutionContextLifetime oValidate(MakeContext(ECIE_SUPPLEMENTAL_DEFAULTS_CAPABILITIES_VALIDATION,
                                                     u"DataModelManager::PopulateFromSourceData", __LINE__));
      // Unlike the other two passes, this one uses the supplemental mode and does not enforce
      // required features, so keep its arguments apart from theirs.
      ExecuteCapabilitiesValidationOnSettings(
          GetPrivateDefaultSettings().GetSettings(IDefaultSettings::DEFAULT_SETTINGS_SUPPLEMENTAL),
          SettingsValidator::SVM_SUPPLEMENTAL_DEFAULTS,
          FeatureServices::ERF_DO_NOT_ENFORCE_REQUIRED_FEATURES);
    }
    {
      ExecutionContextLifetime oValidate(MakeContext(ECIE_CURRENT_SETTINGS_CAPABILITIES_VALIDATION,
                                                     u"DataModelManager::PopulateFromSourceData", __LINE__));
      ExecuteCapabilitiesValidationOnSettings(
          GetCurrentSettingsRef(), SettingsValidator::SVM_CURRENT_OR_ACTIVE_DEFAULTS,
          FeatureServices::ERF_IMMEDIATE_ENFORCEMENT_OF_REQUIRED_FEATURES);
    }
    {
      ExecutionContextLifetime oEvent(MakeContext(ECIE_EVENT_CURRENT_SETTINGS_INITIALIZED,
                                                  u"DataModelManager::PopulateFromSourceData", __LINE__));
      // Processed before the sources unregister, so those that registered for changes to the
      // current settings are still listening if the event alters them.
      ProcessEvent(EventNotification(EventId(DM::EVENT_CURRENT_SETTINGS_FULLY_INITIALIZED)));
    }
    AllowDataSourcesToUnregisterForUpdateCurrentSettingsChanges(rvpoDataSources);
  }

  IObserver& roObserver = *this;
  // The manager observes these two events itself, at different priorities. It registers only after
  // the initialization events above, and before the last event below.
  RegisterObserver(roObserver, EventId(DM::EVENT_DRIVER_DEFAULT_ALL), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  RegisterObserver(roObserver, EventId(DM::EVENT_DRIVER_UI_MAIN_OK), DM::OBSERVER_PRIORITY_EVENT_PRIVILEGED);
  {
    ExecutionContextLifetime oEvent(MakeContext(ECIE_EVENT_CAN_UPDATE_CURRENT_SETTINGS_AFTER_DM_INIT,
                                                u"DataModelManager::PopulateFromSourceData", __LINE__));
    ProcessEvent(EventNotification(EventId(DM::EVENT_CAN_UPDATE_CURRENT_SETTINGS_AFTER_DATA_MODEL_INIT)));
  }
}

// Shared last step of both ways to fill a model; call it once the settings hold their data. The
// defaults are flagged as populated before their post-processing runs, and the capabilities
// manager is told last, when that processing is done.
void DataModelManager::MarkModelPopulated() {
  DefaultSettings& roDefaults = GetPrivateDefaultSettings();
  roDefaults.SetModelPopulated(true);
  // The argument is true only when the standard defaults are the current ones. In the start from
  // data sources this runs before m_eActiveDefaultSettings is switched to the active defaults.
  roDefaults.PostProcessActiveDefaultsChange(roDefaults.GetCurrentDefaultSettings() ==
                                             IDefaultSettings::DEFAULT_SETTINGS_STANDARD);
  GetCapabilitiesManager().SetDataModelPopulated(true);
}

// Fills the model from a saved block without running the data source phases: this path itself
// starts no constraint engine, copies no defaults to the current settings and runs no validation.
// The translator and filter arguments are passed on to the import unchanged.
void DataModelManager::PopulateFromStateData(const ByteBuffer& kroStateData,
                                             AttributeTranslator::SourceOfTranslatorDataEnum eSource,
                                             AttributeTranslator::ImportListOfValuesActionEnum eAction,
                                             DM::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
                                             DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                                             DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures) {
  ExecutionContextLifetime oContext(
      MakeContext(ECIE_DM_POPULATE_FROM_STATE_DATA, u"DataModelManager::PopulateFromStateData", __LINE__));
  // The hold released at the end is taken here, so that the imported
  // changes go out once and the hold count never goes below zero.
  m_apoFeatureChangeObserverManager->DisableObserverNotification();
  ImportDataModelState(kroStateData, eSource, eAction, eParticipatingFeatures, eIncludeOrExcludeContexts,
                       eIncludeOrExcludeFeatures);
  // Marked while the hold is still on, so observers that receive the imported changes already find
  // the model flagged as populated.
  MarkModelPopulated();
  m_apoFeatureChangeObserverManager->EnableObserverNotification();
}

// Extends the list generation by generation. If A and B are given, A provides C, B provides D and
// C provides E, the result is A, B, C, D, E. Duplicates are not removed, and a provided null
// pointer would be dereferenced in the next round.
void DataModelManager::AllowDataSourcesToProvideAdditionalDataSourceObjects(
    std::vector<DataSource*>& rvpoDataSources) {
  // Collected apart from the list being walked, since inserting into that vector during the loop
  // could invalidate its iterators.
  std::vector<DataSource*> vpoCollection;
  for (DataSource* poSource : rvpoDataSources) {
    std::vector<DataSource*> vpoProvided;
    poSource->ProvideAdditionalDataSourceObjects(vpoProvided);
    vpoCollection.insert(vpoCollection.end(), vpoProvided.begin(), vpoProvided.end());
  }
  // Ends the recursion: a round that yields nothing new stops it. Sources that keep providing one
  // another would therefore never let it finish.
  if (vpoCollection.empty()) return;
  // The new sources may provide further ones, which follow them.
  AllowDataSourcesToProvideAdditionalDataSourceObjects(vpoCollection);
  rvpoDataSources.insert(rvpoDataSources.end(), vpoCollection.begin(), vpoCollection.end());
}

void DataModelManager::AllowDataSourcesToRegisterForIntegrateSourceDataChanges(
    std::vector<DataSource*>& rvpoDataSources) {
  // The conversion to the base interface happens here, so the lambda hands the sources this view
  // of the manager and not the whole class.
  DataModelObserverInterfaces& roObserverInterfaces = *this;
  // The message must take a string and two LONG values in this order, since DataSourceStepMessage
  // fills in the class name, the position and the count. This holds for the other phases too.
  ForEachDataSource(rvpoDataSources, ECIE_REGISTER_FOR_INTEGRATE_SOURCE_DATA,
                    u"DataModelManager::AllowDataSourcesToRegisterForIntegrateSourceDataChanges", __LINE__,
                    u"calling %s::RegisterForIntegrateSourceDataChanges() - %ld of %ld",
                    [&](DataSource& ro) { ro.RegisterForIntegrateSourceDataChanges(roObserverInterfaces); });
}

void DataModelManager::AllowDataSourcesToSaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling(
    std::vector<DataSource*>& rvpoDataSources) {
  SourceDataIntegratorInterfaces& roIntegrator = *this;
  // Reported under the same context id as the registration step before it; the method name and the
  // message tell the two apart.
  ForEachDataSource(
      rvpoDataSources, ECIE_REGISTER_FOR_INTEGRATE_SOURCE_DATA,
      u"DataModelManager::AllowDataSourcesToSaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling",
      __LINE__, u"calling %s::SaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling() - %ld of %ld",
      [&](DataSource& ro) {
        // The source receives a reference to this manager, so one that keeps it must not use it
        // after the manager is gone.
        ro.SaveSourceDataIntegratorInterfacesReferenceForUpgradeHandling(roIntegrator);
      });
}

// Called between BeginMassSet and EndMassSet. The outer context groups the steps of the single
// sources, which ForEachDataSource opens beneath it one at a time.
void DataModelManager::IntegrateSourceDataFromDataSources(std::vector<DataSource*>& rvpoDataSources) {
  ExecutionContextLifetime oContext(MakeContext(ECIE_INTEGRATE_SOURCE_DATA_FROM_DATA_SOURCES,
                                                u"DataModelManager::IntegrateSourceDataFromDataSources",
                                                __LINE__));
  SourceDataIntegratorInterfaces& roIntegrator = *this;
  ForEachDataSource(rvpoDataSources, ECIE_INTEGRATE_SOURCE_DATA,
                    u"DataModelManager::IntegrateSourceDataFromDataSources", __LINE__,
                    u"calling %s::IntegrateSourceData() - %ld of %ld",
                    [&](DataSource& ro) { ro.IntegrateSourceData(roIntegrator); });
}

void DataModelManager::AllowDataSourcesToUnregisterForIntegrateSourceDataChanges(
    std::vector<DataSource*>& rvpoDataSources) {
  DataModelObserverInterfaces& roObserverInterfaces = *this;
  // Counterpart of the registration, made with the same interface and over the same list, so each
  // source that was asked to register is also asked to unregister.
  ForEachDataSource(
      rvpoDataSources, ECIE_UNREGISTER_FOR_INTEGRATE_SOURCE_DATA,
      u"DataModelManager::AllowDataSourcesToUnregisterForIntegrateSourceDataChanges", __LINE__,
      u"calling %s::UnregisterForIntegrateSourceDataChanges() - %ld of %ld",
      [&](DataSource& ro) { ro.UnregisterForIntegrateSourceDataChanges(roObserverInterfaces); });
}

void DataModelManager::AllowDataSourcesToRegisterForUpdateCurrentSettingsChanges(
    std::vector<DataSource*>& rvpoDataSources) {
  DataModelObserverInterfaces& roObserverInterfaces = *this;
  ForEachDataSource(rvpoDataSources, ECIE_REGISTER_FOR_UPDATE_CURRENT_SETTINGS,
                    u"DataModelManager::AllowDataSourcesToRegisterForUpdateCurrentSettingsChanges", __LINE__,
                    u"calling %s::RegisterForCurrentSettingsChanges() - %ld of %ld",
                    [&](DataSource& ro) { ro.RegisterForCurrentSettingsChanges(roObserverInterfaces); });
}

void DataModelManager::AllowDataSourcesToSaveFeatureServicesReferenceForUpgradeHandling(
    std::vector<DataSource*>& rvpoDataSources) {
  FeatureServices& roFeatureServices = *this;
  // Shares its context id with the registration for current settings changes, so only method name
  // and message distinguish the two steps in a report.
  ForEachDataSource(
      rvpoDataSources, ECIE_REGISTER_FOR_UPDATE_CURRENT_SETTINGS,
      u"DataModelManager::AllowDataSourcesToSaveFeatureServicesReferenceForUpgradeHandling", __LINE__,
      u"calling %s::SaveFeatureServicesReferenceForUpgradeHandling() - %ld of %ld",
      [&](DataSource& ro) { ro.SaveFeatureServicesReferenceForUpgradeHandling(roFeatureServices); });
}

// Runs after the active defaults were copied, so a source changes a filled set of values. A later
// source sees, and may override, what an earlier one wrote.
void DataModelManager::UpdateCurrentSettingsByDataSources(std::vector<DataSource*>& rvpoDataSources) {
  ExecutionContextLifetime oContext(MakeContext(ECIE_UPDATE_CURRENT_SETTINGS_BY_DATA_SOURCES,
                                                u"DataModelManager::UpdateCurrentSettingsByDataSources",
                                                __LINE__));
  FeatureServices& roFeatureServices = *this;
  ForEachDataSource(rvpoDataSources, ECIE_UPDATE_CURRENT_SETTINGS,
                    u"DataModelManager::UpdateCurrentSettingsByDataSources", __LINE__,
                    u"calling %s::UpdateCurrentSettings() - %ld of %ld",
                    [&](DataSource& ro) { ro.UpdateCurrentSettings(roFeatureServices); });
}

void DataModelManager::AllowDataSourcesToUnregisterForUpdateCurrentSettingsChanges(
    std::vector<DataSource*>& rvpoDataSources) {
  DataModelObserverInterfaces& roObserverInterfaces = *this;
  // Must get the list used for registering, with no sources dropped in between, or a dropped one
  // would stay registered.
  ForEachDataSource(rvpoDataSources, ECIE_UNREGISTER_FOR_UPDATE_CURRENT_SETTINGS,
                    u"DataModelManager::AllowDataSourcesToUnregisterForUpdateCurrentSettingsChanges",
                    __LINE__, u"calling %s::UnregisterForCurrentSettingsChanges() - %ld of %ld",
                    [&](DataSource& ro) { ro.UnregisterForCurrentSettingsChanges(roObserverInterfaces); });
}

// Without an engine this returns early and leaves m_fConstraintEngineInitialized as it was.
// Otherwise the host adds the global feature priorities to the engine first, so they are there
// when the constraints are initialized, and the flag is set only after that has returned.
void DataModelManager::InitializeConstraintEngine() {
  if (!m_apoConstraintEngine) return;
  ExecutionContextLifetime oContext(MakeContext(ECIE_DATAMODEL_INITIALIZE_CONSTRAINT_ENGINE,
                                                u"DataModelManager::InitializeConstraintEngine", __LINE__));
  m_apoConstraintEngine->GetMkIIHost()->AddGlobalFeaturePriorities(*m_apoConstraintEngine);
  m_apoConstraintEngine->InitializeConstraints();
  m_fConstraintEngineInitialized = true;
}

namespace {

// A data source's step, named only when a report reads it: naming the
// source's class costs more than many a step, for every source and step of
// every model built. The message keeps its own copy of the class's mangled
// name (the source's module may be gone when a report reads it).
class DataSourceStepMessage final : public ExecutionContextMessage {
 public:
  DataSourceStepMessage(const char16_t* kpszFormat, const std::type_info& kroType, LONG lNumber, LONG lCount)
      : m_kpszFormat(kpszFormat), m_strMangled(kroType.name()), m_lNumber(lNumber), m_lCount(lCount) {}

 protected:
  // Builds the text on demand from the stored parts. For a global class MediaHandler the mangled
  // name is 12MediaHandler, which demangles to MediaHandler; as source 7 of 17 in the integration
  // phase it gives "calling MediaHandler::IntegrateSourceData() - 7 of 17".
  CXString Make() const override {
    int iStatus = 0;
    char* pszDemangled = abi::__cxa_demangle(m_strMangled.c_str(), nullptr, nullptr, &iStatus);
    // If demangling fails, the mangled name is used, so the message still identifies the class.
    const CXString csClass(iStatus == 0 && pszDemangled != nullptr ? pszDemangled : m_strMangled.c_str());
    // __cxa_demangle allocates its result with malloc, so it is released with free, which accepts
    // the null pointer of a failed call. csClass is used after this line and so must not depend on
    // the buffer.
    std::free(pszDemangled);
    return CXString::FormatString(m_kpszFormat, csClass.GetLpcwstr(), m_lNumber, m_lCount);
  }

 private:
  const char16_t* m_kpszFormat;  // a literal of this file's callers
  std::string m_strMangled;
  LONG m_lNumber;
  LONG m_lCount;
};

}  // namespace

// Common loop of the phases: opens a reported step for one source, makes the call, and closes the
// step before moving on. The call runs within this method, so lambdas may capture locals of the
// caller by reference.
void DataModelManager::ForEachDataSource(std::vector<DataSource*>& rvpoDataSources,
                                         ExecutionContextIdType eContext, const char16_t* kpszMethod,
                                         int iLine, const char16_t* kpszMessage,
                                         const std::function<void(DataSource&)>& kfnCall) {
  // Built once and reused by later calls. It names this file, while the line number comes from the
  // caller, so the pair is right only for callers in this same file.
  static const CXString kcsFile(__FILE__);
  const CXString csMethod(kpszMethod);
  // The count is fixed before the loop. Sources appended during a call would not be visited, and
  // removing some would make the index run past the end.
  const LONG lCount = static_cast<LONG>(rvpoDataSources.size());
  for (LONG l = 0; l < lCount; ++l) {
    DataSource& roSource = *rvpoDataSources[static_cast<size_t>(l)];
    // The context lives for one pass and so covers the call below. typeid on the reference yields
    // the derived class when DataSource has virtual functions; l + 1 turns the zero-based index
    // into the position shown, from 1 to lCount.
    ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
        eContext, kcsFile, csMethod, static_cast<DWORD>(iLine), false,
        std::make_shared<const DataSourceStepMessage>(kpszMessage, typeid(roSource), l + 1, lCount)));
    kfnCall(roSource);
  }
}
