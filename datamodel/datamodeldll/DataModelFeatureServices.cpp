/*
 * Turns the model's managers into one front door: callers register observers, fetch typed
 * references to features, open transactions, validate settings and build translators here, and
 * nearly all of it is forwarded to a manager obtained through a Get...Ref accessor. References to
 * features are built on one cached set of components (settings, policies, capabilities, defaults)
 * that is made on first need. The larger operations combine these parts: a reset to defaults opens
 * a transaction, holds observer notification, sets the values through a filter, then releases the
 * notifications and closes the transaction. Calls to BeginMassSet and EndMassSet belong in pairs,
 * also on the way out through an exception.
 */
#include "DataModelFeatureServices.h"

#include "AttributeBytesListTranslator.h"
#include "AttributeFilter.h"
#include "BasicExecutionContext.h"
#include "BooleanFeatureRef.h"
#include "BytesFeatureRef.h"
#include "CapabilitiesManager.h"
#include "DateTimeFeatureRef.h"
#include "DimensionFeatureRef.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "IntegerFeatureRef.h"
#include "JtkfTranslator.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesItemId.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "RangeFeatureRef.h"
#include "RangeOfDimensionFeatureRef.h"
#include "ResolutionFeatureRef.h"
#include "StringFeatureRef.h"
#include "DefaultSettings.h"
#include "DefaultValueSetterForFeatureRef.h"
#include "DeferSettingsNotifications.h"
#include "DisableSettingsNotifications.h"

#include "EventNotification.h"
#include "EventObserverManager.h"
#include "EventObserverSubject.h"
#include "ExecutionContextLifetime.h"
#include "FeatureChangeId.h"
#include "FeatureChangeObserverManager.h"
#include "FeatureChangeRegisterOperator.h"
#include "FeatureContextTracker.h"
#include "FeatureChangeUnregisterOperator.h"
#include "FeatureRefComponents.h"
#include "OrdanAssert.h"
#include "SetOfSettingIds.h"
#include "SettingIdentifier.h"
#include "Settings.h"
#include "SettingsImporter.h"
#include "SettingsInstanceId.h"
#include "SpecialPagesServices.h"
#include "TransactionManager.h"
#include "TransactionRef.h"
#include "TranslatorUpgradeServices.h"
#include "UpgradeServices.h"

namespace DM = DataModelIds;

// Both are generated in this source file, where FeatureRefComponents is a complete type; the smart
// pointer member that owns the cached components needs that to delete them.
DataModelFeatureServices::DataModelFeatureServices() = default;
DataModelFeatureServices::~DataModelFeatureServices() = default;

// Builds the shared components on the first call and returns the same object from then on. The
// cached pointer is set last, so when one of the accessors throws it stays empty and the next call
// tries again.
const FeatureRefComponents& DataModelFeatureServices::GetFeatureRefComponents() {
  if (!m_poFeatureRefComponents) {
    // The four accessors are called in separate statements, which fixes their order: defaults,
    // capabilities, policies, current settings. Written as constructor arguments they would run in
    // an order the language leaves open.
    DefaultSettings& roDefaults = GetDefaultSettingsRef();
    CapabilitiesManager& roCapabilities = GetCapabilitiesRef();
    FeaturePolicies& roPolicies = GetFeaturePoliciesRef();
    Settings& roCurrent = GetCurrentSettingsRef();
    m_poFeatureRefComponents.reset(new FeatureRefComponents(*this, roCurrent, roPolicies, roCapabilities, roDefaults));
  }
  return *m_poFeatureRefComponents;
}

// The event id is wrapped in a temporary EventObserverSubject, the form in which the event manager
// takes what is observed. Unregistering builds its subject the same way from the same id.
void DataModelFeatureServices::RegisterObserver(IObserver& roObserver, const EventId& kroEventId,
                                                unsigned int uiPriority) {
  GetEventObserverManagerRef().RegisterObserver(roObserver, EventObserverSubject(kroEventId), uiPriority);
}

void DataModelFeatureServices::UnregisterObserver(IObserver& roObserver, const EventId& kroEventId,
                                                  unsigned int uiPriority) {
  GetEventObserverManagerRef().UnregisterObserver(roObserver, EventObserverSubject(kroEventId), uiPriority);
}

// The single path behind the eight observer overloads for settings below. The identifier arrives
// as an rvalue and is moved on into the manager, so an overload that was given a const reference
// has to make a copy first. The flag picks the operator object; the call to the manager is
// otherwise the same for registering and unregistering.
void DataModelFeatureServices::SettingObserverOperation(bool fRegister, IObserver& roObserver,
                                                        const SettingsInstanceId& kroSettingsInstanceId,
                                                        SettingIdentifier&& rroSettingIdWithContext,
                                                        const FeatureChangeId& kroChange, unsigned int uiPriority) {
  // Two kinds of settings are ruled out for callers of this interface, SETTINGS_CBRS and
  // SETTINGS_TEMP. The check covers unregistering as well, since both directions come through
  // here.
  X_ASSERT((DataModelIds::SETTINGS_CBRS != kroSettingsInstanceId.GetSettingsEnum()),
           u"SETTINGS_CBRS is not currently available for observation by external callers.");
  X_ASSERT((DataModelIds::SETTINGS_TEMP != kroSettingsInstanceId.GetSettingsEnum()),
           u"SETTINGS_TEMP is not currently available for observation by external callers.");
  FeatureChangeObserverManager* poManager = GetFeatureChangeObserverManagerRef();
  // The manager comes as a pointer and may be null. After the report the method returns with
  // nothing registered or unregistered, and the caller gets no result that would tell it so.
  X_VERIFY(poManager);
  if (poManager == nullptr) return;
  if (fRegister) {
    // The operator is a local bound to this manager and lives just for the one call. Only one
    // branch runs, so the identifier is moved from once.
    FeatureChangeRegisterOperator oOperator(*poManager);
    poManager->RegistrationOperation(oOperator, roObserver, kroSettingsInstanceId, std::move(rroSettingIdWithContext),
                                     kroChange, uiPriority);
  } else {
    FeatureChangeUnregisterOperator oOperator(*poManager);
    poManager->RegistrationOperation(oOperator, roObserver, kroSettingsInstanceId, std::move(rroSettingIdWithContext),
                                     kroChange, uiPriority);
  }
}

namespace {

// The change id that stands in when a caller names none. Being a function-local static it is built
// on the first call, not during static initialization, and the reference stays valid for later
// callers. The short register and unregister overloads share it, so a registration made without a
// change id is taken back by an unregistration without one.
const FeatureChangeId& AnyButParent() {
  static const FeatureChangeId koChange(DM::FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED);
  return koChange;
}

}  // namespace

void DataModelFeatureServices::RegisterObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                                                const SettingIdentifier& kroSettingIdWithContext,
                                                const FeatureChangeId& kroChange, unsigned int uiPriority) {
  // The explicit copy leaves the caller's identifier untouched, because SettingObserverOperation
  // consumes the one it is handed.
  SettingObserverOperation(true, roObserver, kroSettingsInstanceId, SettingIdentifier(kroSettingIdWithContext),
                           kroChange, uiPriority);
}

void DataModelFeatureServices::RegisterObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                                                const SettingIdentifier& kroSettingIdWithContext,
                                                unsigned int uiPriority) {
  SettingObserverOperation(true, roObserver, kroSettingsInstanceId, SettingIdentifier(kroSettingIdWithContext),
                           AnyButParent(), uiPriority);
}

void DataModelFeatureServices::RegisterObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                                                SettingIdentifier&& rroSettingIdWithContext,
                                                const FeatureChangeId& kroChange, unsigned int uiPriority) {
  // A named rvalue reference is itself an lvalue, so std::move is needed again here. The caller
  // should not count on the contents of its identifier afterwards.
  SettingObserverOperation(true, roObserver, kroSettingsInstanceId, std::move(rroSettingIdWithContext), kroChange,
                           uiPriority);
}

void DataModelFeatureServices::RegisterObserver(IObserver& roObserver, const SettingsInstanceId& kroSettingsInstanceId,
                                                SettingIdentifier&& rroSettingIdWithContext, unsigned int uiPriority) {
  SettingObserverOperation(true, roObserver, kroSettingsInstanceId, std::move(rroSettingIdWithContext), AnyButParent(),
                           uiPriority);
}

void DataModelFeatureServices::UnregisterObserver(IObserver& roObserver,
                                                  const SettingsInstanceId& kroSettingsInstanceId,
                                                  const SettingIdentifier& kroSettingIdWithContext,
                                                  const FeatureChangeId& kroChange, unsigned int uiPriority) {
  // Takes the same route as registering with only the flag changed. Pass the same settings
  // instance, identifier, change id and priority as at registration, since all of them are handed
  // to the manager.
  SettingObserverOperation(false, roObserver, kroSettingsInstanceId, SettingIdentifier(kroSettingIdWithContext),
                           kroChange, uiPriority);
}

void DataModelFeatureServices::UnregisterObserver(IObserver& roObserver,
                                                  const SettingsInstanceId& kroSettingsInstanceId,
                                                  const SettingIdentifier& kroSettingIdWithContext,
                                                  unsigned int uiPriority) {
  SettingObserverOperation(false, roObserver, kroSettingsInstanceId, SettingIdentifier(kroSettingIdWithContext),
                           AnyButParent(), uiPriority);
}

void DataModelFeatureServices::UnregisterObserver(IObserver& roObserver,
                                                  const SettingsInstanceId& kroSettingsInstanceId,
                                                  SettingIdentifier&& rroSettingIdWithContext,
                                                  const FeatureChangeId& kroChange, unsigned int uiPriority) {
  SettingObserverOperation(false, roObserver, kroSettingsInstanceId, std::move(rroSettingIdWithContext), kroChange,
                           uiPriority);
}

void DataModelFeatureServices::UnregisterObserver(IObserver& roObserver,
                                                  const SettingsInstanceId& kroSettingsInstanceId,
                                                  SettingIdentifier&& rroSettingIdWithContext,
                                                  unsigned int uiPriority) {
  // Matches the short rvalue form of RegisterObserver: both fill in AnyButParent(). A registration
  // made with some other change id has to be undone through the overload that takes one.
  SettingObserverOperation(false, roObserver, kroSettingsInstanceId, std::move(rroSettingIdWithContext),
                           AnyButParent(), uiPriority);
}

void DataModelFeatureServices::ProcessEvent(const EventNotification& kroNotification) {
  GetEventObserverManagerRef().ProcessEventNotification(kroNotification);
}

void DataModelFeatureServices::ProcessEvent(int32_t iEvent) {
  // The number is cast straight to EventEnum with no range check, so the caller must pass a value
  // of that enumeration. The notification built here carries nothing but the event id.
  ProcessEvent(EventNotification(EventId(static_cast<DM::EventEnum>(iEvent))));
}

void DataModelFeatureServices::RegisterUpgradeObserver(IObserver& roObserver,
                                                       const SettingsInstanceId& kroSettingsInstanceId,
                                                       const SettingIdentifier& kroSettingIdWithContext,
                                                       unsigned int uiPriority) {
  // Upgrade observers are kept by the upgrade services, not by the feature change manager, so this
  // path takes no change id and does not go through SettingObserverOperation or its checks on the
  // kind of settings.
  GetUpgradeServicesRef().RegisterUpgradeObserver(roObserver, kroSettingsInstanceId, kroSettingIdWithContext,
                                                  uiPriority);
}

void DataModelFeatureServices::RegisterUpgradeObserver(IObserver& roObserver,
                                                       const SettingsInstanceId& kroSettingsInstanceId,
                                                       SettingIdentifier&& rroSettingIdWithContext,
                                                       unsigned int uiPriority) {
  GetUpgradeServicesRef().RegisterUpgradeObserver(roObserver, kroSettingsInstanceId,
                                                  std::move(rroSettingIdWithContext), uiPriority);
}

void DataModelFeatureServices::UnregisterUpgradeObserver(IObserver& roObserver,
                                                         const SettingsInstanceId& kroSettingsInstanceId,
                                                         const SettingIdentifier& kroSettingIdWithContext,
                                                         unsigned int uiPriority) {
  GetUpgradeServicesRef().UnregisterUpgradeObserver(roObserver, kroSettingsInstanceId, kroSettingIdWithContext,
                                                    uiPriority);
}

void DataModelFeatureServices::UnregisterUpgradeObserver(IObserver& roObserver,
                                                         const SettingsInstanceId& kroSettingsInstanceId,
                                                         SettingIdentifier&& rroSettingIdWithContext,
                                                         unsigned int uiPriority) {
  GetUpgradeServicesRef().UnregisterUpgradeObserver(roObserver, kroSettingsInstanceId,
                                                    std::move(rroSettingIdWithContext), uiPriority);
}

void DataModelFeatureServices::RegisterForUpgradeEvent(IObserver& roObserver, unsigned int uiPriority) {
  // Observes the upgrade as such: unlike RegisterUpgradeObserver it names neither a settings
  // instance nor a setting.
  GetUpgradeServicesRef().RegisterForUpgradeEvent(roObserver, uiPriority);
}

void DataModelFeatureServices::UnregisterForUpgradeEvent(IObserver& roObserver, unsigned int uiPriority) {
  GetUpgradeServicesRef().UnregisterForUpgradeEvent(roObserver, uiPriority);
}

// Starts a hold on observer notification while many settings are changed. Each call needs a
// matching EndMassSet, and a caller whose work can throw must make that call on the exception path
// too, as SetToDefaultValues does. Without a manager nothing is held.
void DataModelFeatureServices::BeginMassSet() {
  FeatureChangeObserverManager* poManager = GetFeatureChangeObserverManagerRef();
  X_VERIFY(poManager);
  if (poManager != nullptr) poManager->DisableObserverNotification();
}

void DataModelFeatureServices::EndMassSet() {
  FeatureChangeObserverManager* poManager = GetFeatureChangeObserverManagerRef();
  X_VERIFY(poManager);
  if (poManager == nullptr) return;
  // Notification is enabled before NotifyObservers runs, so the pass over the observers takes
  // place with the hold already released by this call.
  poManager->EnableObserverNotification();
  NotifyObservers();
}

// EndMassSet finishes with this, and it can also be called by itself; it does not change whether
// notification is enabled.
void DataModelFeatureServices::NotifyObservers() {
  FeatureChangeObserverManager* poManager = GetFeatureChangeObserverManagerRef();
  X_VERIFY(poManager);
  if (poManager != nullptr) poManager->NotifyObservers();
}

void DataModelFeatureServices::RecordTransactions() { GetTransactionManagerRef().RecordTransactions(); }

bool DataModelFeatureServices::CanUndo() const { return GetTransactionManagerRef().CanUndo(); }

void DataModelFeatureServices::UndoLastTransaction() { GetTransactionManagerRef().UndoLastTransaction(); }

// The caller owns the returned reference and decides the outcome with Close: SetToDefaultValues
// below passes true once everything has succeeded and false when something threw. The three
// getters here differ only in the kind of transaction they ask for: plain (false), group (true) or
// apart.
OdqUniquePtr<TransactionRef> DataModelFeatureServices::GetOpenTransactionRef() {
  return OdqUniquePtr<TransactionRef>(new TransactionRef(GetTransactionManagerRef(), false));
}

OdqUniquePtr<TransactionRef> DataModelFeatureServices::GetOpenGroupTransactionRef() {
  return OdqUniquePtr<TransactionRef>(new TransactionRef(GetTransactionManagerRef(), true));
}

OdqUniquePtr<TransactionRef> DataModelFeatureServices::GetOpenApartTransactionRef() {
  return OdqUniquePtr<TransactionRef>(new TransactionRef(GetTransactionManagerRef(), TransactionRef::Kind::Apart));
}

namespace {

// Deferral and disabling are offered for the current settings alone.
bool IsCurrentSettings(DataModelIds::SettingsEnum eSettings) {
  if (eSettings == DataModelIds::SETTINGS_CURRENT) return true;
  // The refusal is reported and then answered with false, which the two callers below turn into an
  // empty pointer.
  X_UNREACHABLE(u"Notifications can be deferred or disabled only for SETTINGS_CURRENT. Caller requested %s.",
                SettingsInstanceId::GetDebugDisplayString(eSettings).GetLpcwstr());
  return false;
}

}  // namespace

OdqUniquePtr<DeferSettingsNotifications> DataModelFeatureServices::GetDeferSettingsNotificationsAutoPtr(
    DataModelIds::SettingsEnum eSettings) {
  // An empty pointer comes back for settings other than the current ones, so a caller that passes
  // a variable kind must test the result before using it.
  if (!IsCurrentSettings(eSettings)) return OdqUniquePtr<DeferSettingsNotifications>();
  OdqUniquePtr<DeferSettingsNotifications> apoDefer(new DeferSettingsNotifications());
  // The object is already owned by apoDefer when Defer runs; if Defer throws, the object is
  // destroyed and not leaked. The caller must keep the returned pointer, since dropping it
  // destroys the object at once.
  apoDefer->Defer(GetCurrentSettingsRef().GetSettingsContext());
  return apoDefer;
}

OdqUniquePtr<DisableSettingsNotifications> DataModelFeatureServices::GetDisableSettingsNotificationsAutoPtr(
    DataModelIds::SettingsEnum eSettings) {
  if (!IsCurrentSettings(eSettings)) return OdqUniquePtr<DisableSettingsNotifications>();
  OdqUniquePtr<DisableSettingsNotifications> apoDisable(new DisableSettingsNotifications());
  // Same two steps as for deferring: the object is made first and then told which settings it
  // applies to, by the context of the current settings.
  apoDisable->Disable(GetCurrentSettingsRef().GetSettingsContext());
  return apoDisable;
}

void DataModelFeatureServices::PermanentlyDisableSettingsNotifications(bool) {
  GetCurrentSettingsRef().PermanentlyDisableNotifications();
}

// Chooses the reference class from the syntax of the addressed feature, for callers that do not
// know the type beforehand. Every return hands over a newly made object, so the result is not
// null. Callers that do know the type use the typed getters below, which throw on a mismatch and
// return by value.
OdqUniquePtr<FeatureRef> DataModelFeatureServices::GetFeature(const SettingIdentifier& kroSettingIdWithContext) {
  const FeatureRefComponents& kroComponents = GetFeatureRefComponents();
  OdqUniquePtr<ListOfValuesItemId> upoItemId;
  // Besides the feature, the call delivers the item id when the identifier addresses one item of a
  // list of values. An empty upoItemId therefore means that no item index was given, and the next
  // decisions rest on that.
  const FeatureId& kroFeature = kroSettingIdWithContext.GetFeatureIdByRef(upoItemId);
  // FEAT_ANY is settled before any syntax is asked for and is treated as an option. It is not
  // expected to come with an item index.
  if (kroFeature.GetFeatureEnum() == DM::FEAT_ANY) {
    X_ASSERT(!upoItemId);
    return OdqUniquePtr<FeatureRef>(new OptionFeatureRef(kroComponents, kroSettingIdWithContext));
  }
  // A list of values without item index is addressed as a whole.
  if (!upoItemId && kroFeature.GetUniqueSyntax() == AttributeValue::AVTE_LISTOFVALUES)
    return OdqUniquePtr<FeatureRef>(new ListOfValuesRef(kroComponents, kroSettingIdWithContext));
  // From here on GetSyntax decides, not GetUniqueSyntax. For example, an identifier whose unique
  // syntax is AVTE_LISTOFVALUES returns early above when it has no item index; with an index it
  // passes that test and gets the class that matches its GetSyntax value.
  const AttributeValue::AttributeValueEnum keSyntax = kroFeature.GetSyntax();
  switch (keSyntax) {
    case AttributeValue::AVTE_LISTOFVALUES:
      return OdqUniquePtr<FeatureRef>(new ListOfValuesRef(kroComponents, kroSettingIdWithContext));
    case AttributeValue::AVTE_LISTOFATTRIBUTES:
      return OdqUniquePtr<FeatureRef>(new ListOfFeaturesRef(kroComponents, kroSettingIdWithContext));
    case AttributeValue::AVTE_OPTION:
      return OdqUniquePtr<FeatureRef>(new OptionFeatureRef(kroComponents, kroSettingIdWithContext));
    case AttributeValue::AVTE_INTEGER:
      return OdqUniquePtr<FeatureRef>(new IntegerFeatureRef(kroComponents, kroSettingIdWithContext));
    case AttributeValue::AVTE_DIMENSION:
      return OdqUniquePtr<FeatureRef>(new DimensionFeatureRef(kroComponents, kroSettingIdWithContext));
    case AttributeValue::AVTE_STRING:
      return OdqUniquePtr<FeatureRef>(new StringFeatureRef(kroComponents, kroSettingIdWithContext));
    case AttributeValue::AVTE_RANGEOFINTEGER:
      return OdqUniquePtr<FeatureRef>(new RangeFeatureRef(kroComponents, kroSettingIdWithContext));
    case AttributeValue::AVTE_RANGEOFDIMENSION:
      return OdqUniquePtr<FeatureRef>(new RangeOfDimensionFeatureRef(kroComponents, kroSettingIdWithContext));
    case AttributeValue::AVTE_RESOLUTION:
      return OdqUniquePtr<FeatureRef>(new ResolutionFeatureRef(kroComponents, kroSettingIdWithContext));
    case AttributeValue::AVTE_BOOLEAN:
      return OdqUniquePtr<FeatureRef>(new BooleanFeatureRef(kroComponents, kroSettingIdWithContext));
    case AttributeValue::AVTE_BYTES:
      return OdqUniquePtr<FeatureRef>(new BytesFeatureRef(kroComponents, kroSettingIdWithContext));
    case AttributeValue::AVTE_DATETIME:
      return OdqUniquePtr<FeatureRef>(new DateTimeFeatureRef(kroComponents, kroSettingIdWithContext));
    // A syntax without a case leaves the switch and reaches the report below. A new syntax needs a
    // case here and, if callers should ask for it by type, a typed getter as well.
    default:
      break;
  }
  X_UNREACHABLE(u"ListOfFeaturesRef::GetFeature for type %d has not been implemented!", static_cast<int>(keSyntax));
  // The fallback after the report is a ListOfFeaturesRef on the same identifier, which keeps the
  // promise of a non-null result.
  return OdqUniquePtr<FeatureRef>(new ListOfFeaturesRef(kroComponents, kroSettingIdWithContext));
}

// Guards the typed getters. It compares GetSyntax, the same value GetFeature switches on, and
// throws ExceptionFeatureIsOfADifferentType on a mismatch. Asking GetIntegerFeature for a boolean
// feature, for instance, throws with "IntegerFeatureRef" and the feature's name in the message.
// The class name serves the message only.
void DataModelFeatureServices::CheckFeatureSyntax(const SettingIdentifier& kroSettingIdWithContext,
                                                  AttributeValue::AttributeValueEnum eExpectedSyntax,
                                                  const char16_t* kpszClass) {
  const FeatureId& kroFeature = kroSettingIdWithContext.GetFeatureIdByRef();
  if (kroFeature.GetSyntax() == eExpectedSyntax) return;
  X_THROW(ExceptionFeatureIsOfADifferentType, u"Requested a %s for %s", kpszClass,
          kroFeature.GetDumpDisplayString(true).GetLpcwstr());
}

ListOfFeaturesRef DataModelFeatureServices::GetListOfFeatures(const SettingIdentifier& kroSettingIdWithContext) {
  // The check comes first in each typed getter, so a wrong type throws before the shared
  // components are fetched or built.
  CheckFeatureSyntax(kroSettingIdWithContext, AttributeValue::AVTE_LISTOFATTRIBUTES, u"ListOfFeaturesRef");
  return ListOfFeaturesRef(GetFeatureRefComponents(), kroSettingIdWithContext);
}

// Does not use CheckFeatureSyntax, because two conditions must hold: the leaf's unique syntax is a
// list of values, and the leaf carries no item index. An identifier for one item of the list meets
// the first but not the second and is refused with the same exception type; GetFeature accepts
// such an identifier.
ListOfValuesRef DataModelFeatureServices::GetListOfValues(const SettingIdentifier& kroSettingIdWithContext) {
  // The whole list: a list-of-values leaf without item index.
  if (kroSettingIdWithContext.GetLeafSettingUniqueSyntax() != AttributeValue::AVTE_LISTOFVALUES ||
      kroSettingIdWithContext.IsLeafAListOfValuesItemId()) {
    X_THROW(ExceptionFeatureIsOfADifferentType, u"Requested a ListOfValuesRef for %s",
            kroSettingIdWithContext.GetDumpDisplayString(true).GetLpcwstr());
  }
  return ListOfValuesRef(GetFeatureRefComponents(), kroSettingIdWithContext);
}

BooleanFeatureRef DataModelFeatureServices::GetBooleanFeature(const SettingIdentifier& kroSettingIdWithContext) {
  CheckFeatureSyntax(kroSettingIdWithContext, AttributeValue::AVTE_BOOLEAN, u"BooleanFeatureRef");
  return BooleanFeatureRef(GetFeatureRefComponents(), kroSettingIdWithContext);
}

IntegerFeatureRef DataModelFeatureServices::GetIntegerFeature(const SettingIdentifier& kroSettingIdWithContext) {
  CheckFeatureSyntax(kroSettingIdWithContext, AttributeValue::AVTE_INTEGER, u"IntegerFeatureRef");
  return IntegerFeatureRef(GetFeatureRefComponents(), kroSettingIdWithContext);
}

DimensionFeatureRef DataModelFeatureServices::GetDimensionFeature(const SettingIdentifier& kroSettingIdWithContext) {
  CheckFeatureSyntax(kroSettingIdWithContext, AttributeValue::AVTE_DIMENSION, u"DimensionFeatureRef");
  return DimensionFeatureRef(GetFeatureRefComponents(), kroSettingIdWithContext);
}

OptionFeatureRef DataModelFeatureServices::GetOptionFeature(const SettingIdentifier& kroSettingIdWithContext) {
  CheckFeatureSyntax(kroSettingIdWithContext, AttributeValue::AVTE_OPTION, u"OptionFeatureRef");
  return OptionFeatureRef(GetFeatureRefComponents(), kroSettingIdWithContext);
}

RangeFeatureRef DataModelFeatureServices::GetRangeFeature(const SettingIdentifier& kroSettingIdWithContext) {
  // The class name does not show it, but RangeFeatureRef is the one for integer ranges; ranges of
  // dimensions have their own class and getter next.
  CheckFeatureSyntax(kroSettingIdWithContext, AttributeValue::AVTE_RANGEOFINTEGER, u"RangeFeatureRef");
  return RangeFeatureRef(GetFeatureRefComponents(), kroSettingIdWithContext);
}

RangeOfDimensionFeatureRef DataModelFeatureServices::GetRangeOfDimensionFeature(
    const SettingIdentifier& kroSettingIdWithContext) {
  CheckFeatureSyntax(kroSettingIdWithContext, AttributeValue::AVTE_RANGEOFDIMENSION, u"RangeOfDimensionFeatureRef");
  return RangeOfDimensionFeatureRef(GetFeatureRefComponents(), kroSettingIdWithContext);
}

ResolutionFeatureRef DataModelFeatureServices::GetResolutionFeature(const SettingIdentifier& kroSettingIdWithContext) {
  CheckFeatureSyntax(kroSettingIdWithContext, AttributeValue::AVTE_RESOLUTION, u"ResolutionFeatureRef");
  return ResolutionFeatureRef(GetFeatureRefComponents(), kroSettingIdWithContext);
}

BytesFeatureRef DataModelFeatureServices::GetBytesFeature(const SettingIdentifier& kroSettingIdWithContext) {
  CheckFeatureSyntax(kroSettingIdWithContext, AttributeValue::AVTE_BYTES, u"BytesFeatureRef");
  return BytesFeatureRef(GetFeatureRefComponents(), kroSettingIdWithContext);
}

DateTimeFeatureRef DataModelFeatureServices::GetDateTimeFeature(const SettingIdentifier& kroSettingIdWithContext) {
  CheckFeatureSyntax(kroSettingIdWithContext, AttributeValue::AVTE_DATETIME, u"DateTimeFeatureRef");
  return DateTimeFeatureRef(GetFeatureRefComponents(), kroSettingIdWithContext);
}

StringFeatureRef DataModelFeatureServices::GetStringFeature(const SettingIdentifier& kroSettingIdWithContext) {
  CheckFeatureSyntax(kroSettingIdWithContext, AttributeValue::AVTE_STRING, u"StringFeatureRef");
  return StringFeatureRef(GetFeatureRefComponents(), kroSettingIdWithContext);
}

bool DataModelFeatureServices::IsFeatureSupported(const SettingIdentifier& kroSettingIdWithContext, bool fUseCache) {
  // The one flag fills both cache arguments of IsSupported, so a caller here cannot set them
  // apart.
  return GetCapabilitiesRef().IsSupported(kroSettingIdWithContext, fUseCache, fUseCache);
}

namespace {

// FEAT_JOB is the root: the empty path.
SettingIdentifier ListOfFeaturesPath(const FeatureId& kroFeature) {
  // GetFeatures() asks for FEAT_JOB and so gets a reference on the empty path; a request for
  // another feature gets a path made of that feature alone.
  if (kroFeature.GetFeatureEnum() == DM::FEAT_JOB) return SettingIdentifier();
  return SettingIdentifier(kroFeature);
}

}  // namespace

ListOfFeaturesRef DataModelFeatureServices::GetFeatures(const FeatureId& kroFeature) {
  return ListOfFeaturesRef(GetFeatureRefComponents(), ListOfFeaturesPath(kroFeature));
}

ListOfFeaturesRef DataModelFeatureServices::GetFeatures() { return GetFeatures(FeatureId(DM::FEAT_JOB)); }

void DataModelFeatureServices::GetAllContextsForFeature(FeatureId oFeature, std::vector<SettingIdentifier>& rvContexts) {
  GetFeatureContextTrackerRef().GetAllContextsForFeature(oFeature, rvContexts);
}

// Fills the vector with contexts for one feature, or with all contexts the tracker holds when the
// feature is FEAT_ANY. Any earlier contents are dropped first, so results of several calls do not
// add up in one vector.
void DataModelFeatureServices::GetAllSupportedContextsForFeature(const FeatureId& kroFeature,
                                                                 std::vector<SettingIdentifier>& rvContexts) {
  rvContexts.clear();
  FeatureContextTracker& roTracker = GetFeatureContextTrackerRef();
  if (kroFeature.GetFeatureEnum() != DM::FEAT_ANY) {
    roTracker.GetContextHelper(kroFeature, rvContexts, false);
    return;
  }
  // The tracker's container is walked directly. Its keys are pointers to identifiers and the
  // vector receives copies, in the container's own order.
  for (const auto& kroContext : roTracker.m_oAllContexts) rvContexts.push_back(*kroContext.first);
}

ListOfFeaturesRef DataModelFeatureServices::GetFeaturesFromSettings(Settings& roSettings) {
  return GetFeaturesFromSettings(FeatureId(DM::FEAT_JOB), roSettings);
}

// Works like GetFeatures, but on the given settings instead of the current ones. A separate set of
// components is put together with roSettings in it, while policies, capabilities and defaults come
// from the cached set. The cached set itself is not changed, so later calls to GetFeatures still
// refer to the current settings.
ListOfFeaturesRef DataModelFeatureServices::GetFeaturesFromSettings(const FeatureId& kroFeature, Settings& roSettings) {
  const FeatureRefComponents& kroComponents = GetFeatureRefComponents();
  const FeatureRefComponents koOnSettings(*this, roSettings, kroComponents.GetFeaturePoliciesRef(),
                                          kroComponents.GetCapabilitiesRef(), kroComponents.GetDefaultSettingsRef());
  return ListOfFeaturesRef(koOnSettings, ListOfFeaturesPath(kroFeature));
}

bool DataModelFeatureServices::AreConstraintsInvolvingFeatureAllowed(
    const SettingIdentifier& kroSettingIdWithContext) const {
  // The policies only read the dictionary and the model's mode.
  return const_cast<DataModelFeatureServices*>(this)->GetFeaturePoliciesRef().AreConstraintsInvolvingFeatureAllowed(
      kroSettingIdWithContext);
}

bool DataModelFeatureServices::IsFeatureStateOnly(const SettingIdentifier& kroSettingIdWithContext) const {
  // Only E_IS_STATE_ONLY answers true; any other value of the flag counts as not state-only.
  return kroSettingIdWithContext.GetFeatureIdByRef().GetStateOnlyFlagEnum() == DM::E_IS_STATE_ONLY;
}

namespace {

// Labels a validation run with its id and method name. The two validation methods below differ in
// just these two, which lets the context tell a run on the current settings from one on the
// defaults.
std::unique_ptr<BasicExecutionContext> ValidationContext(ExecutionContextIdType eContext, const char16_t* kpszMethod) {
  return std::make_unique<BasicExecutionContext>(eContext, CXString(__FILE__), CXString(kpszMethod),
                                                 static_cast<DWORD>(__LINE__), false, CXString());
}

// A translator needs a filter; the caller gets none without one.
bool HasFilter(const OdqUniquePtr<AttributeFilter>& kapoFilter) {
  X_ASSERT((kapoFilter.get() != nullptr),
           u"The supplied auto_ptr contains a NULL pointer. A valid object must be passed to this method!");
  return kapoFilter.get() != nullptr;
}

}  // namespace

void DataModelFeatureServices::ExecuteCapabilitiesValidationOnCurrentSettings(
    FeatureServices::EnforceRequiredFeaturesEnum eEnforceRequiredFeatures) {
  // The lifetime object must be a named local: it covers the validation until the method returns
  // or throws. An unnamed temporary would be gone before the validation started.
  ExecutionContextLifetime oContext(
      ValidationContext(ECIE_CURRENT_SETTINGS_CAPABILITIES_VALIDATION,
                        u"DataModelFeatureServices::ExecuteCapabilitiesValidationOnCurrentSettings"));
  ExecuteCapabilitiesValidationOnSettings(GetCurrentSettingsRef(), SettingsValidator::SVM_CURRENT_OR_ACTIVE_DEFAULTS,
                                          eEnforceRequiredFeatures);
}

void DataModelFeatureServices::ExecuteCapabilitiesValidationOnDefaults(
    FeatureServices::EnforceRequiredFeaturesEnum eEnforceRequiredFeatures) {
  ExecutionContextLifetime oContext(ValidationContext(ECIE_ACTIVE_DEFAULTS_CAPABILITIES_VALIDATION,
                                                      u"DataModelFeatureServices::ExecuteCapabilitiesValidationOnDefaults"));
  // Runs the same validation with the same mode as for the current settings, but on the active set
  // of defaults.
  ExecuteCapabilitiesValidationOnSettings(GetDefaultSettingsRef().GetSettings(IDefaultSettings::DEFAULT_SETTINGS_ACTIVE),
                                          SettingsValidator::SVM_CURRENT_OR_ACTIVE_DEFAULTS, eEnforceRequiredFeatures);
}

OdqUniquePtr<AttributeBytesListTranslator> DataModelFeatureServices::GetAttributeBytesListTranslator(
    OdqUniquePtr<AttributeFilter> apoFilter) {
  // The test has to come before the filter is moved into the translator. Without a filter the
  // caller gets an empty pointer; otherwise the translator takes over ownership.
  if (!HasFilter(apoFilter)) return OdqUniquePtr<AttributeBytesListTranslator>();
  return OdqUniquePtr<AttributeBytesListTranslator>(
      new AttributeBytesListTranslator(std::move(apoFilter), GetCurrentSettingsRef()));
}

OdqUniquePtr<AttributeBytesListTranslator> DataModelFeatureServices::GetAttributeBytesListTranslator(
    DM::FeaturesParticipatingInFormatEnum eParticipatingFeatures, DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
    DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures) {
  // Delegates to the overload above, so a filter that could not be created also ends in an empty
  // pointer.
  return GetAttributeBytesListTranslator(
      CreateAttributeFilter(eParticipatingFeatures, eIncludeOrExcludeContexts, eIncludeOrExcludeFeatures));
}

OdqUniquePtr<JtkfTranslator> DataModelFeatureServices::GetJtkfTranslator(OdqUniquePtr<AttributeFilter> apoFilter) {
  if (!HasFilter(apoFilter)) return OdqUniquePtr<JtkfTranslator>();
  // The capabilities manager fills two parameters of the translator and this object another, so
  // one JtkfTranslator works on the same managers as the rest of the model. As above, the filter
  // is tested first and moved in afterwards.
  CapabilitiesManager& roCapabilities = GetCapabilitiesRef();
  return OdqUniquePtr<JtkfTranslator>(new JtkfTranslator(
      roCapabilities, *this, roCapabilities, GetTranslatorUpgradeServicesRef(), &GetSpecialPagesServices(),
      GetDataFilesRootPath(), std::move(apoFilter), GetCurrentSettingsRef()));
}

OdqUniquePtr<JtkfTranslator> DataModelFeatureServices::GetJtkfTranslator(
    DM::FeaturesParticipatingInFormatEnum eParticipatingFeatures) {
  // Held as a LONG because the message prints the value twice, in decimal and in hexadecimal, next
  // to its name.
  const LONG lValue = static_cast<LONG>(eParticipatingFeatures);
  X_ASSERT((eParticipatingFeatures == DM::FPE_JTKF_FILE_FEATURES || eParticipatingFeatures == DM::FPE_JTKF_PRINT_FEATURES ||
            eParticipatingFeatures == DM::FPE_FAX_PRINT_FEATURES),
           u"The specified feature filter enum value %s (%ld, 0x%lx) is not valid for JtkfTranslator.",
           FeatureServices::GetDebugDisplayStringForParticipatingFeatures(eParticipatingFeatures).GetLpcwstr(), lValue,
           lValue);
  // The contexts are taken as exclusive and the features as inclusive. The translator for default
  // settings further down asks for inclusive contexts instead, so the two filters are not
  // interchangeable.
  return GetJtkfTranslator(CreateAttributeFilter(eParticipatingFeatures, DM::IOECONTEXT_EXCLUSIVE, DM::IOEFE_INCLUSIVE));
}

// Rewrites a path for use with defaults: components that are lists of values are replaced by their
// corresponding context feature, the others are kept, and the order stays the same. A path of
// tray, list item and size, where the list has a context feature, becomes tray, context feature,
// size.
OdqUniquePtr<SettingIdentifier> DataModelFeatureServices::GetAppropriateFeatureForDefaults(
    const SettingIdentifier& kroSettingIdWithContext) const {
  std::vector<SettingIdentifier> voComponents;
  kroSettingIdWithContext.GetComponents(voComponents);
  // An identifier without components has nothing to rewrite and comes back as a plain copy. The
  // result is never null.
  if (voComponents.empty()) return OdqUniquePtr<SettingIdentifier>(new SettingIdentifier(kroSettingIdWithContext));
  OdqUniquePtr<SettingIdentifier> apoResult(new SettingIdentifier());
  for (const SettingIdentifier& kroComponent : voComponents) {
    const FeatureId& kroFeature = kroComponent.GetFeatureIdByRef();
    if (kroFeature.GetUniqueSyntax() == AttributeValue::AVTE_LISTOFVALUES) {
      // Not every list of values has a corresponding context feature. When the lookup yields none,
      // control falls through to the push below and the component is kept as it is.
      if (OdqUniquePtr<FeatureId> apoContext = kroFeature.TryToGetCorrespondingContextFeature()) {
        apoResult->PushFeature(*apoContext);
        continue;
      }
    }
    // Pushes the component with its full context, not just its feature id, so whatever more the
    // component holds is passed on too.
    apoResult->PushFullContext(kroComponent);
  }
  return apoResult;
}

OdqUniquePtr<AttributeValue> DataModelFeatureServices::GetFeatureDefaultAttributeValue(
    const SettingIdentifier& kroSettingIdWithContext, DM::UnsupportedFeatureAssertEnum eAssertionPolicy) {
  OdqUniquePtr<FeatureRef> apoRef = GetFeature(kroSettingIdWithContext);
  if (!apoRef) return OdqUniquePtr<AttributeValue>();
  // The assertion policy is handed on unchanged to the reference, which does the lookup;
  // GetFeature has picked the class that fits the feature's syntax.
  return apoRef->GetDefaultAttributeValue(eAssertionPolicy);
}

// Resets the given settings as one unit. The order matters: the transaction opens before the hold
// on notification, the values are set under both, then the hold ends and observers are told, and
// the transaction closes last. On an exception the transaction is closed as failed, the hold is
// released and the exception goes on to the caller.
void DataModelFeatureServices::SetToDefaultValues(const SetOfSettingIds& kroSettingIds,
                                                  DM::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
                                                  DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts,
                                                  DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures) {
  ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
      ECIE_SET_TO_DEFAULT_VALUES, CXString(__FILE__), CXString(u"DataModelFeatureServices::SetToDefaultValues"),
      static_cast<DWORD>(__LINE__), false, CXString()));
  const OdqUniquePtr<TransactionRef> kapoTransaction = GetOpenTransactionRef();
  BeginMassSet();
  try {
    const OdqUniquePtr<AttributeFilter> kapoFilter =
        CreateAttributeFilter(eParticipatingFeatures, eIncludeOrExcludeContexts, eIncludeOrExcludeFeatures);
    // The setter receives the filter as a raw pointer; kapoFilter keeps ownership and outlives the
    // ForEach call.
    kroSettingIds.ForEach(DefaultValueSetterForFeatureRef(*this, kapoFilter.get()));
    // Still inside the try block, so an exception here also gives up the whole reset. It is
    // reached only after all settings have been handled.
    ClearPrevious();
  } catch (...) {
    // Nothing of a half-done reset stays, and the hold ends as it began.
    kapoTransaction->Close(false);
    // On failure the transaction is closed before the hold ends, so observers are notified after
    // the reset has been given up, not in the middle of it.
    EndMassSet();
    throw;
  }
  {
    // A context of its own marks the work done by observers, as distinct from the reset itself.
    // The inner block ends it before the transaction is closed.
    ExecutionContextLifetime oSending(std::make_unique<BasicExecutionContext>(
        ECIE_SEND_NOTIFICATIONS_AFTER_SET_TO_DEFAULT_VALUES, CXString(__FILE__),
        CXString(u"DataModelFeatureServices::SetToDefaultValues"), static_cast<DWORD>(__LINE__), false, CXString()));
    EndMassSet();
  }
  // Closed only after the observers have run, so changes they make during the notification fall
  // within the time this transaction is open.
  kapoTransaction->Close(true);
}

OdqUniquePtr<AttributeBytesListTranslator> DataModelFeatureServices::GetAttributeBytesListTranslatorForDefaultSettings(
    DM::FeaturesParticipatingInFormatEnum eParticipatingFeatures, IDefaultSettings::DefaultSettingsEnum eDefaultSettings) {
  OdqUniquePtr<AttributeFilter> apoFilter =
      CreateAttributeFilter(eParticipatingFeatures, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
  // Differs from the translator for the current settings in the object it works on: the set of
  // defaults picked by eDefaultSettings.
  return OdqUniquePtr<AttributeBytesListTranslator>(new AttributeBytesListTranslator(
      std::move(apoFilter), GetDefaultSettingsRef().GetSettings(eDefaultSettings)));
}

OdqUniquePtr<AttributeBytesListTranslator> DataModelFeatureServices::GetAttributeBytesListTranslatorForDefaults(
    DM::FeaturesParticipatingInFormatEnum eParticipatingFeatures) {
  // Shorthand for the active defaults, the same set that ExecuteCapabilitiesValidationOnDefaults
  // validates.
  return GetAttributeBytesListTranslatorForDefaultSettings(eParticipatingFeatures, IDefaultSettings::DEFAULT_SETTINGS_ACTIVE);
}

void DataModelFeatureServices::AssignCurrentSettingsToThisSettings(
    Settings& roSettings, DM::FeaturesParticipatingInFormatEnum eParticipatingFeatures,
    DM::IncludeOrExcludeContextsEnum eIncludeOrExcludeContexts, DM::IncludeOrExcludeFeaturesEnum eIncludeOrExcludeFeatures) {
  // The context text names the target settings, because the method itself can be called for any
  // settings object.
  ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
      ECIE_ASSIGN_CURRENT_SETTINGS_TO_OTHER_SETTINGS, CXString(__FILE__),
      CXString(u"DataModelFeatureServices::AssignCurrentSettingsToThisSettings"), static_cast<DWORD>(__LINE__), false,
      CXString::FormatString(u"Target Settings: %s",
                             roSettings.GetSettingsContext().GetSettingsInstanceDebugString().GetLpcwstr())));
  // Mind the direction: the constructor takes the target and ImportSettings the source, so values
  // flow from the current settings into roSettings. The importer is a temporary that takes over
  // the filter and lives until the import has returned.
  SettingsImporter(CreateAttributeFilter(eParticipatingFeatures, eIncludeOrExcludeContexts, eIncludeOrExcludeFeatures),
                   roSettings)
      .ImportSettings(GetCurrentSettingsRef());
}

// Maps the kind of settings to a settings object and builds special pages services on it, owned by
// the caller. The services share the cached components; only the settings argument varies. There
// is always a result, since a kind without a settings object falls back to the current settings.
OdqUniquePtr<SpecialPagesServices> DataModelFeatureServices::GetTemporarySpecialPagesServicesForSpecificSettings(
    const SettingsInstanceId& kroSettingsInstanceId) {
  Settings* poSettings = nullptr;
  switch (kroSettingsInstanceId.GetSettingsEnum()) {
    case DM::SETTINGS_CURRENT:
      poSettings = &GetCurrentSettingsRef();
      break;
    case DM::SETTINGS_DEFAULT:
      poSettings = &GetDefaultSettingsRef().GetSettings(IDefaultSettings::DEFAULT_SETTINGS_ACTIVE);
      break;
    case DM::SETTINGS_SUPPLEMENTAL_DEFAULT:
      poSettings = &GetDefaultSettingsRef().GetSettings(IDefaultSettings::DEFAULT_SETTINGS_SUPPLEMENTAL);
      break;
    case DM::SETTINGS_PRINTER_DEFAULT:
      poSettings = &GetDefaultSettingsRef().GetSettings(IDefaultSettings::DEFAULT_SETTINGS_PRINTER);
      break;
    // These known kinds have no settings object to offer here. They leave the pointer null without
    // the report that an unexpected kind gets in the default case. SETTINGS_TEMP, for example,
    // passes through here, fails the test after the switch and ends with services on the current
    // settings.
    case DM::SETTINGS_CAPABILITIES:
    case DM::SETTINGS_CBRS:
    case DM::SETTINGS_TEMP:
      break;
    default:
      X_UNREACHABLE(
          u"Not expecting caller to request SpecialPagesServices for this kind of Settings object: %s",
          kroSettingsInstanceId.GetEnumDebugDisplayString().GetLpcwstr());
      break;
  }
  // Reached with a pointer for four kinds: current, active default, supplemental default and
  // printer default. A new kind needs its own case above to get past this test.
  if (poSettings != nullptr)
    return OdqUniquePtr<SpecialPagesServices>(
        new SpecialPagesServices(GetFeatureRefComponents(), *poSettings));
  X_ASSERT(
      (0 != poSettings),
      u"Did not acquire a Settings object to use when constructing SpecialPagesServices. Returning a default "
      u"SpecialPagesServices object, instead. Tell Selvo if you see this message.");
  return OdqUniquePtr<SpecialPagesServices>(new SpecialPagesServices(GetFeatureRefComponents(), GetCurrentSettingsRef()));
}
