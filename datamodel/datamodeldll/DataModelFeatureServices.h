#pragma once
// The feature services of one model, through which the rest of the system
// reads and watches it: typed references to single settings, observers of
// settings, events and upgrades, events sent, mass sets that hold staged
// notifications, transactions with undo, and defaults with the translators
// over them. Every operation here works through the model's services, which
// the data-model manager supplies through the pure accessors.
//
// It is the owner of the model's transaction manager: the undo-state event
// goes out through ProcessEvent, restores are announced on the model's
// feature-change observer manager.
#include <cstdint>
#include <vector>

#include "AttributeValue.h"
#include "DataModelIds.h"

#include "FeatureServices.h"
#include "HubmodelExport.h"
#include "IAttributeFilterCreator.h"
#include "IDefaultSettings.h"
#include "IDefaultValuesProvider.h"
#include "ITransactionManagerOwner.h"
#include "OdqUniquePtr.h"
#include "SettingsValidator.h"

class AttributeBytesListTranslator;
class AttributeFilter;
class JtkfTranslator;
class MediaHandler;
class SpecialPagesServices;
class TranslatorUpgradeServices;
class BooleanFeatureRef;
class BytesFeatureRef;
class CapabilitiesManager;
class DateTimeFeatureRef;
class DimensionFeatureRef;
class FeatureRef;
class IntegerFeatureRef;
class ListOfFeaturesRef;
class ListOfValuesRef;
class OptionFeatureRef;
class RangeFeatureRef;
class RangeOfDimensionFeatureRef;
class ResolutionFeatureRef;
class StringFeatureRef;
class DefaultSettings;
class DeferSettingsNotifications;
class DisableSettingsNotifications;
class EventId;
class EventNotification;
class EventObserverManager;
class FeatureChangeId;
class FeatureContextTracker;
class FeaturePolicies;
class FeatureRefComponents;
class FeatureId;
class IObserver;
class IStateInfoManager;
class SetOfSettingIds;
class SettingIdentifier;
class Settings;
class SettingsInstanceId;
class StatusFeatureManager;
class TransactionManager;
class TransactionRef;
class UpgradeServices;

class HUBMODEL_API DataModelFeatureServices : public FeatureServices,
                                              public IDefaultValuesProvider,
                                              public IAttributeFilterCreator,
                                              public ITransactionManagerOwner {
  // Virtual members stand in the order of the interface's slots; the
  // members that take no slot follow them.
 public:
  ~DataModelFeatureServices() override;

  // Event observers; EVENT_ANY stands for every event.
  void RegisterObserver(IObserver& roObserver, const EventId& kroEventId, unsigned int uiPriority) override;
  // Setting observers; without a kind of change, every kind but the creation
  // or specification of a parent. SETTINGS_CBRS and SETTINGS_TEMP are
  // reported (they are not open to observation) and registered all the same.
  void RegisterObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                        const SettingIdentifier& kroSettingIdWithContext, const FeatureChangeId& kroChange,
                        unsigned int uiPriority) override;
  void RegisterObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                        const SettingIdentifier& kroSettingIdWithContext, unsigned int uiPriority) override;
  void RegisterObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                        SettingIdentifier&& rroSettingIdWithContext, const FeatureChangeId& kroChange,
                        unsigned int uiPriority) override;
  void RegisterObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                        SettingIdentifier&& rroSettingIdWithContext, unsigned int uiPriority) override;
  void UnregisterObserver(IObserver& roObserver, const EventId& kroEventId, unsigned int uiPriority) override;
  void UnregisterObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                          const SettingIdentifier& kroSettingIdWithContext, const FeatureChangeId& kroChange,
                          unsigned int uiPriority) override;
  void UnregisterObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                          const SettingIdentifier& kroSettingIdWithContext, unsigned int uiPriority) override;
  void UnregisterObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                          SettingIdentifier&& rroSettingIdWithContext, const FeatureChangeId& kroChange,
                          unsigned int uiPriority) override;
  void UnregisterObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                          SettingIdentifier&& rroSettingIdWithContext, unsigned int uiPriority) override;

  // Delivers the event to its observers at once.
  void ProcessEvent(const EventNotification& kroNotification) override;
  // The transaction manager's events, by number.
  void ProcessEvent(int32_t iEvent) override;

  // Forwarded to the upgrade services.
  void RegisterUpgradeObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                               const SettingIdentifier& kroSettingIdWithContext, unsigned int uiPriority) override;
  void RegisterUpgradeObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                               SettingIdentifier&& rroSettingIdWithContext, unsigned int uiPriority) override;
  void UnregisterUpgradeObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                                 const SettingIdentifier& kroSettingIdWithContext, unsigned int uiPriority) override;
  void UnregisterUpgradeObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                                 SettingIdentifier&& rroSettingIdWithContext, unsigned int uiPriority) override;
  void RegisterForUpgradeEvent(IObserver& roObserver, unsigned int uiPriority) override;
  void UnregisterForUpgradeEvent(IObserver& roObserver, unsigned int uiPriority) override;
  // RegisterFeatureChangeDebugger and UnregisterFeatureChangeDebugger: the
  // data-model manager's.

  // Pairs nest; staged notifications go out after the outermost end. An end
  // without a begin is reported and leaves the hold at zero.
  void BeginMassSet() override;
  void EndMassSet() override;

  // Only the current settings: reports are held back (or dropped) while the
  // object lives. Any other instance is reported and gets an empty pointer.
  OdqUniquePtr<DeferSettingsNotifications> GetDeferSettingsNotificationsAutoPtr(
      DataModelIds::SettingsEnum eSettings) override;
  OdqUniquePtr<DisableSettingsNotifications> GetDisableSettingsNotificationsAutoPtr(
      DataModelIds::SettingsEnum eSettings) override;

  // The capabilities manager's support test; with fUseCache it answers from
  // (and records in) its cache, for the setting and for its ancestors alike.
  virtual bool IsFeatureSupported(const SettingIdentifier& kroSettingIdWithContext, bool fUseCache);
  // The list of features of one feature on the current settings (the empty
  // path for FEAT_JOB); the reference refuses a feature of another syntax.
  virtual ListOfFeaturesRef GetFeatures(const FeatureId& kroFeature);
  virtual ListOfFeaturesRef GetFeatures();
  // A new reference of the kind the setting's syntax calls for, on the
  // current settings: the whole list for a list of values without item
  // index, an option reference for the wildcard feature.
  virtual OdqUniquePtr<FeatureRef> GetFeature(const SettingIdentifier& kroSettingIdWithContext);
  // References of one kind; ExceptionFeatureIsOfADifferentType when the
  // leaf feature's value syntax is another.
  virtual ListOfFeaturesRef GetListOfFeatures(const SettingIdentifier& kroSettingIdWithContext);
  // Only for a whole list: an item index is refused like another syntax.
  virtual ListOfValuesRef GetListOfValues(const SettingIdentifier& kroSettingIdWithContext);
  virtual BooleanFeatureRef GetBooleanFeature(const SettingIdentifier& kroSettingIdWithContext);
  virtual IntegerFeatureRef GetIntegerFeature(const SettingIdentifier& kroSettingIdWithContext);
  virtual DimensionFeatureRef GetDimensionFeature(const SettingIdentifier& kroSettingIdWithContext);
  virtual OptionFeatureRef GetOptionFeature(const SettingIdentifier& kroSettingIdWithContext);
  virtual RangeFeatureRef GetRangeFeature(const SettingIdentifier& kroSettingIdWithContext);
  virtual RangeOfDimensionFeatureRef GetRangeOfDimensionFeature(const SettingIdentifier& kroSettingIdWithContext);
  virtual ResolutionFeatureRef GetResolutionFeature(const SettingIdentifier& kroSettingIdWithContext);
  virtual BytesFeatureRef GetBytesFeature(const SettingIdentifier& kroSettingIdWithContext);
  virtual DateTimeFeatureRef GetDateTimeFeature(const SettingIdentifier& kroSettingIdWithContext);
  virtual StringFeatureRef GetStringFeature(const SettingIdentifier& kroSettingIdWithContext);
  // The current settings, or the active defaults, validated against the
  // capabilities. Deferred enforcement is for the current settings alone:
  // the validator reports it for the defaults.
  virtual void ExecuteCapabilitiesValidationOnCurrentSettings(
      FeatureServices::EnforceRequiredFeaturesEnum eEnforceRequiredFeatures);
  virtual void ExecuteCapabilitiesValidationOnDefaults(
      FeatureServices::EnforceRequiredFeaturesEnum eEnforceRequiredFeatures);
  // Translators over the current settings, taking the filter over. An empty
  // filter is reported and gives no translator.
  virtual OdqUniquePtr<AttributeBytesListTranslator> GetAttributeBytesListTranslator(
      OdqUniquePtr<AttributeFilter> apoFilter);
  virtual OdqUniquePtr<AttributeBytesListTranslator> GetAttributeBytesListTranslator(
      DataModelIds::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
      DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
      DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures);
  virtual OdqUniquePtr<JtkfTranslator> GetJtkfTranslator(OdqUniquePtr<AttributeFilter> apoFilter);
  // Meant for the job-ticket features (file, print, fax print); another
  // value is reported and the translator made all the same.
  virtual OdqUniquePtr<JtkfTranslator> GetJtkfTranslator(
      DataModelIds::FeaturesParticipatingInFormatEnum eParticipatingFeatures);
  // The identifier under which the default settings hold the setting: each
  // list-of-values level that has a "-context" feature becomes that feature
  // without item index.
  virtual OdqUniquePtr<SettingIdentifier> GetAppropriateFeatureForDefaults(
      const SettingIdentifier& kroSettingIdWithContext) const;
  // The active defaults' translator (GetAttributeBytesListTranslatorForDefaultSettings).
  virtual OdqUniquePtr<AttributeBytesListTranslator> GetAttributeBytesListTranslatorForDefaults(
      DataModelIds::FeaturesParticipatingInFormatEnum eParticipatingFeatures);

 protected:
  // The model's media handler; the capabilities manager hands it to the data sources.
  virtual MediaHandler& GetMediaHandlerRef() = 0;

 public:
  // The special pages of the current settings.
  virtual SpecialPagesServices& GetSpecialPagesServices() = 0;
  // New services over the settings the instance names (current, active,
  // supplemental or printer defaults); over the current settings, after a
  // report, for any other instance. The caller owns them.
  virtual OdqUniquePtr<SpecialPagesServices> GetTemporarySpecialPagesServicesForSpecificSettings(
      const SettingsInstanceId& kroSettingsInstanceId);

 protected:
  virtual UpgradeServices& GetUpgradeServicesRef() = 0;

 public:
  // Every concrete context in which the feature occurs (FEAT_ANY: every
  // context recorded), from the feature context tracker, which tracks the
  // feature from the first ask; the vector is cleared first.
  virtual void GetAllContextsForFeature(FeatureId oFeature, std::vector<SettingIdentifier>& rvContexts);
  // Puts each listed setting that the filter made from the three
  // enumerations admits back to its default, as one transaction and one mass
  // set; the wildcard feature and identifiers that are not features are
  // reported and skipped. Should a reset throw, what it began is undone.
  virtual void SetToDefaultValues(const SetOfSettingIds& kroSettingIds,
                                  DataModelIds::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
                                  DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                                  DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures);
  // Recording starts with the first call and stays on.
  void RecordTransactions();
  bool CanUndo() const;
  // Owned open references; the caller closes and deletes them.
  OdqUniquePtr<TransactionRef> GetOpenTransactionRef();
  OdqUniquePtr<TransactionRef> GetOpenGroupTransactionRef();
  // For a change no user's cancel or undo takes back (TransactionManager::BeginApartTransaction).
  OdqUniquePtr<TransactionRef> GetOpenApartTransactionRef();
  void UndoLastTransaction();
  // Drops what the constraint engine's host cached of previous values.
  virtual void ClearPrevious() = 0;

  // A translator over one kind of defaults (DEFAULT_SETTINGS_ACTIVE: the
  // active ones) whose filter includes only the participating features.
  virtual OdqUniquePtr<AttributeBytesListTranslator> GetAttributeBytesListTranslatorForDefaultSettings(
      DataModelIds::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
      IDefaultSettings::DefaultSettingsEnum eDefaultSettings);
  // The model's constraint-state information, or null when it has none.
  virtual IStateInfoManager* GetStateInfoManagerPtr() const = 0;

 public:
  // The model's capabilities manager for those holding only these services
  // (the application feature services before the model integrates).
  CapabilitiesManager& GetCapabilitiesManagerRef() { return GetCapabilitiesRef(); }

 protected:
  // The model's services, supplied by the data-model manager (which also
  // supplies GetFeatureChangeObserverManagerRef).
  virtual CapabilitiesManager& GetCapabilitiesRef() = 0;
  virtual DefaultSettings& GetDefaultSettingsRef() = 0;
  virtual Settings& GetCurrentSettingsRef() = 0;
  // The model's status-feature manager, which the capabilities manager asks
  // about status features.
  virtual StatusFeatureManager& GetStatusFeatureManager() = 0;

 public:
  virtual const TranslatorUpgradeServices& GetTranslatorUpgradeServicesRef() const = 0;
  virtual TranslatorUpgradeServices& GetTranslatorUpgradeServicesRef() = 0;

 public:
  // The leaf feature's dictionary entry marks it state-only.
  virtual bool IsFeatureStateOnly(const SettingIdentifier& kroSettingIdWithContext) const;
  // The current settings report nothing more for the rest of their life.
  void PermanentlyDisableSettingsNotifications(bool fUnused);
  void NotifyObservers();

 protected:
  virtual EventObserverManager& GetEventObserverManagerRef() = 0;
  // Validates one settings object against the capabilities; the two
  // validations above end here.
  virtual void ExecuteCapabilitiesValidationOnSettings(
      Settings& roSettings, SettingsValidator::SettingsValidatorModeEnum eMode,
      FeatureServices::EnforceRequiredFeaturesEnum eEnforceRequiredFeatures) = 0;
  virtual FeaturePolicies& GetFeaturePoliciesRef() = 0;
  virtual TransactionManager& GetTransactionManagerRef() = 0;
  virtual const TransactionManager& GetTransactionManagerRef() const = 0;
  virtual FeatureContextTracker& GetFeatureContextTrackerRef() = 0;
  // The folder of the model's data files (the job ticket's DTDs lie below it).
  virtual CXString GetDataFilesRootPath() const = 0;

 public:
  // The contexts in which the feature is supported, with their item indexes
  // zeroed (every context the tracker has seen for FEAT_ANY); the vector is
  // cleared first.
  void GetAllSupportedContextsForFeature(const FeatureId& kroFeature, std::vector<SettingIdentifier>& rvContexts);
  // The same as GetFeatures over another settings object, which must
  // outlive the reference.
  ListOfFeaturesRef GetFeaturesFromSettings(Settings& roSettings);
  ListOfFeaturesRef GetFeaturesFromSettings(const FeatureId& kroFeature, Settings& roSettings);
  // False only for a document-only feature of a device-mode model.
  bool AreConstraintsInvolvingFeatureAllowed(const SettingIdentifier& kroSettingIdWithContext) const;
  // Imports into the target every current setting the filter admits.
  void AssignCurrentSettingsToThisSettings(Settings& roSettings,
                                           DataModelIds::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
                                           DataModelIds::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                                           DataModelIds::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures);
  // The default its reference gives the setting.
  OdqUniquePtr<AttributeValue> GetFeatureDefaultAttributeValue(
      const SettingIdentifier& kroSettingIdWithContext, DataModelIds::UnsupportedFeatureAssertEnum eAssertionPolicy) override;

 protected:
  DataModelFeatureServices();
  DataModelFeatureServices(const DataModelFeatureServices&) = delete;
  DataModelFeatureServices& operator=(const DataModelFeatureServices&) = delete;

  // The bundle every feature reference of the model copies: made on the
  // first request, the same object afterwards.
  const FeatureRefComponents& GetFeatureRefComponents();
  friend class CapabilitiesManager;
  friend class ConstraintEngineMkIIHost;
  friend class SupportedFeatureNotificationManager;
  // The defaults build their instances over the model's upgrade services.
  friend class DefaultSettings;
  // Its change frames open their transactions in place.
  friend class FeatureRef;

 private:
  // Throws ExceptionFeatureIsOfADifferentType naming the requested class
  // when the leaf feature's value syntax is not the expected one.
  static void CheckFeatureSyntax(const SettingIdentifier& kroSettingIdWithContext,
                                 AttributeValue::AttributeValueEnum eExpectedSyntax, const char16_t* kpszClass);
  void SettingObserverOperation(bool fRegister, IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                                SettingIdentifier&& rroSettingIdWithContext, const FeatureChangeId& kroChange,
                                unsigned int uiPriority);

  OdqUniquePtr<FeatureRefComponents> m_poFeatureRefComponents;
};
