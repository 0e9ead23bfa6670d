// The feature services' observer, event, upgrade, mass-set and transaction
// operations over a model's real observer managers, upgrade services and
// transaction manager.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../observermanager/tests/NotificationTestSupport.h"
#include "Attribute.h"
#include "AttributeFilter.h"
#include "AttributeValue.h"
#include "DataModelFeatureServices.h"
#include "DataModelVocabulary.h"
#include "DefaultSettings.h"
#include "DeferSettingsNotifications.h"
#include "DisableSettingsNotifications.h"
#include "EventNotification.h"
#include "EventObserverManager.h"
#include "FeatureChangeObserverManager.h"
#include "FeatureContextTracker.h"
#include "FeatureId.h"
#include "IntegerValue.h"
#include "ListOfAttributes.h"
#include "RecordedReports.h"
#include "Settings.h"
#include "SettingsContext.h"
#include "TestFeaturePolicies.h"
#include "TestIds.h"
#include "TransactionManager.h"
#include "TransactionRef.h"
#include "Transactor.h"
#include "TranslatorUpgradeServices.h"

namespace DM = DataModelIds;

using namespace notificationtests;
using namespace recordedreports;

namespace {

using ordantest::kStaged;

// A model reduced to the services these operations delegate to.
class TestModel : public DataModelFeatureServices {
 public:
  TestModel() {
    // The body runs once the members are built, so the tracker is handed a model whose m_oCurrent
    // already exists. During construction the virtual accessors resolve to the overrides in this
    // class, which is why the call belongs here and not in a base.
    m_oContextTracker.UpdateCurrentSettings(*this);
  }
  OdqUniquePtr<AttributeValue> GetFeatureDefaultAttributeValue(const SettingIdentifier&,
                                                               DM::UnsupportedFeatureAssertEnum) override {
    // An empty pointer means that there is no default value to offer. CreateAttributeFilter
    // answers in the same way.
    return OdqUniquePtr<AttributeValue>();
  }
  OdqUniquePtr<AttributeFilter> CreateAttributeFilter(DM::FeaturesParticipatingInFormatEnum,
                                                      DM::IncludeOrExcludeContextsEnum,
                                                      DM::IncludeOrExcludeFeaturesEnum) override {
    return OdqUniquePtr<AttributeFilter>();
  }
  // Hands out the same manager that the fixture's Stage fills, so a change staged there reaches
  // observers registered through the model.
  FeatureChangeObserverManager* GetFeatureChangeObserverManagerRef() override { return &m_oFeatureChanges; }
  IStateInfoManager* GetStateInfoManagerPtr() const override { return nullptr; }
  void RegisterFeatureChangeDebugger(const SettingsInstanceId&, const SettingIdentifier&) override {}
  void UnregisterFeatureChangeDebugger(const SettingsInstanceId&, const SettingIdentifier&) override {}
  void DumpFeaturesObserverManager() const override {}
  void DumpEventsObserverManager() const override {}

  // Declaration order matters from here to m_oCurrent, because members are built in that order and
  // destroyed in reverse. The upgrade services take m_oEvents, the tracker takes
  // m_oFeatureChanges, and the settings context takes both managers and the upgrade services, so
  // each must come after what it refers to.
  FeatureChangeObserverManager m_oFeatureChanges{CXString(u"DataModelFeatureChangeObserverManager"), true};
  EventObserverManager m_oEvents{CXString(u"DataModelEventObserverManager"), true};
  TranslatorUpgradeServices m_oUpgradeServices{m_oEvents};
  TransactionManager m_oTransactions{this};
  FeatureContextTracker m_oContextTracker{m_oFeatureChanges};
  // The context identifies these settings as SETTINGS_CURRENT and ties them to the two managers
  // above, so a SetValue here is reported through m_oFeatureChanges, where a directly built
  // Attribute has no such link.
  Settings m_oCurrent{SettingsContext(SettingsInstanceId(DM::SETTINGS_CURRENT), m_oFeatureChanges, m_oEvents,
                                      &m_oUpgradeServices, false, false, this, nullptr, this, nullptr, true,
                                      DM::IOECONTEXT_EXCLUSIVE, DefaultSettings::DEFAULT_SETTINGS_ACTIVE)};

 protected:
  // The accessors from here on are how the base class reaches its collaborators. Returning the
  // public members lets a test act through the model and then inspect the very object that was
  // used.
  EventObserverManager& GetEventObserverManagerRef() override { return m_oEvents; }
  UpgradeServices& GetUpgradeServicesRef() override { return m_oUpgradeServices; }
  Settings& GetCurrentSettingsRef() override { return m_oCurrent; }
  TransactionManager& GetTransactionManagerRef() override { return m_oTransactions; }
  const TransactionManager& GetTransactionManagerRef() const override { return m_oTransactions; }
  FeatureContextTracker& GetFeatureContextTrackerRef() override { return m_oContextTracker; }
  // These operations reach no feature reference, so the model has neither
  // capabilities nor defaults.
  CapabilitiesManager& GetCapabilitiesRef() override { throw std::logic_error("no capabilities"); }
  DefaultSettings& GetDefaultSettingsRef() override { throw std::logic_error("no default settings"); }
  FeaturePolicies& GetFeaturePoliciesRef() override { return m_oPolicies; }
  TestFeaturePolicies m_oPolicies;
  // Throwing, where a stub could return something empty, makes a test fail visibly if an operation
  // starts to depend on a service that this model lacks.
  StatusFeatureManager& GetStatusFeatureManager() override { throw std::logic_error("no status features here"); }
  SpecialPagesServices& GetSpecialPagesServices() override { throw std::logic_error("no special pages"); }
  MediaHandler& GetMediaHandlerRef() override { throw std::logic_error("no media handler"); }
  const TranslatorUpgradeServices& GetTranslatorUpgradeServicesRef() const override { return m_oUpgradeServices; }
  TranslatorUpgradeServices& GetTranslatorUpgradeServicesRef() override { return m_oUpgradeServices; }
  void ExecuteCapabilitiesValidationOnSettings(Settings&, SettingsValidator::SettingsValidatorModeEnum,
                                               FeatureServices::EnforceRequiredFeaturesEnum) override {
    throw std::logic_error("no validation");
  }
  CXString GetDataFilesRootPath() const override { return CXString(); }
  void ClearPrevious() override {}
};

// "<instance> <leaf> <kind>" of each feature change, "event <n>" of each event.
class ServicesRecorder : public IObserver {
 public:
  // Takes the three shapes a notification can have here: an event, a bundle of feature changes, or
  // a single feature change. The pointer casts let one shape fall through to the next, while the
  // reference casts throw std::bad_cast on anything else, so an unexpected type cannot go
  // unnoticed.
  void ProcessNotification(const INotification& kroNotification, unsigned int) override {
    if (const auto* kpEvent = dynamic_cast<const EventNotification*>(&kroNotification)) {
      vLog.push_back("event " + std::to_string(kpEvent->GetEventId().GetEventEnum()));
      return;
    }
    if (const auto* kpBundle = dynamic_cast<const NotificationBundle*>(&kroNotification)) {
      // A bundle adds one log line for every change it holds, in iteration order, so the expected
      // vectors check order as well as content.
      NotificationBundleIterator it = kpBundle->GetIterator();
      while (it.MoreNotifications()) Add(dynamic_cast<const FeatureChangeNotification&>(it.GetNext()));
      return;
    }
    Add(dynamic_cast<const FeatureChangeNotification&>(kroNotification));
  }
  void Dump(bool) const override {}
  std::vector<std::string> vLog;

 private:
  // For example, a value change of leaf 5 in the current settings is logged as "23002 5 22003",
  // and the creation of its parent as "23002 5 22014".
  void Add(const FeatureChangeNotification& kro) {
    vLog.push_back(std::to_string(kro.GetSettingsInstanceId().GetSettingsEnum()) + " " +
                   std::to_string(kro.GetSettingIdWithContext().GetLeafFeatureEnum()) + " " +
                   std::to_string(kro.GetFeatureChangeId().GetFeatureChangeEnum()));
  }
};

// Integer settings of the job level, 1 when added, under a root transactor
// of the model's transaction manager, so that their changes are recorded.
class TransactedJob {
 public:
  // Members are initialised in declaration order, so m_oPolicies and m_koEmpty exist before the
  // root transactor receives their addresses. Moving them below m_shpoRoot would hand it pointers
  // to objects not yet built.
  explicit TransactedJob(TestModel& roModel)
      : m_shpoRoot(new Transactor(&roModel.m_oTransactions, &m_oPolicies, &m_koEmpty)),
        m_apoJob(new Attribute(FeatureId(DM::FEAT_JOB), ListOfAttributes())) {
    roModel.m_oTransactions.SetRootTransactor(m_shpoRoot);
    // Puts the job, and with it the list that Add fills, under the root transactor. Without this
    // link a SetValue would change the number but leave no trace for an undo.
    m_apoJob->ProcessParentTransactorChange(m_shpoRoot.get());
  }
  ~TransactedJob() {
    // The job was given a raw pointer to the root transactor, so it goes first, while this
    // object's reference still keeps the root alive.
    m_apoJob.reset();
    m_shpoRoot = OdqSharedPtr<Transactor>();
  }
  void Add(int32_t iFeature) { List().AddAttribute(Attribute(FeatureId(F(iFeature)), IntegerValue(1))); }
  // The feature must have been passed to Add before, since neither the lookup nor the cast is
  // checked. The value is looked up afresh on every call, so a test reads what the list holds
  // after an undo without relying on an earlier reference.
  IntegerValue& Value(int32_t iFeature) {
    return static_cast<IntegerValue&>(List().FindAttribute(FeatureId(F(iFeature)))->GetAttributeValue());
  }

 private:
  // The cast holds because the constructor gives the job attribute a ListOfAttributes as its
  // value.
  ListOfAttributes& List() { return static_cast<ListOfAttributes&>(m_apoJob->GetAttributeValue()); }
  TestFeaturePolicies m_oPolicies;
  const SettingIdentifier m_koEmpty;
  OdqSharedPtr<Transactor> m_shpoRoot;
  OdqUniquePtr<Attribute> m_apoJob;
};

// GoogleTest builds a new fixture for every test, so registrations, hold counts and undo history
// do not carry over from one test to the next.
class DataModelFeatureServicesTest : public RecordingTest {
 protected:
  // Puts a change straight into the observer manager, with no setting behind it. It waits there
  // until NotifyObservers is called or the outermost mass set ends.
  void Stage(int32_t iFeature, DM::FeatureChangeEnum eChange) {
    m_oModel.m_oFeatureChanges.AddNotification(SettingsInstanceId(DM::SETTINGS_CURRENT), SettingIdentifier(F(iFeature)),
                                               FeatureChangeId(eChange));
  }
  TestModel m_oModel;
  ServicesRecorder m_oObserver;
};

TEST_F(DataModelFeatureServicesTest, SettingObserversTakeEveryKindButParentCreationUnlessTheyNameOne) {
  struct Case {
    DM::SettingsEnum eSettings;
    // Null when registering for the instance must produce no report.
    const char16_t* kpszReport;
  };
  const Case cases[] = {
      {DM::SETTINGS_CURRENT, nullptr},
      {DM::SETTINGS_CBRS, u"SETTINGS_CBRS is not currently available for observation by external callers."},
      {DM::SETTINGS_TEMP, u"SETTINGS_TEMP is not currently available for observation by external callers."},
  };
  for (const Case& c : cases) {
    for (bool fMoved : {false, true}) {
      // The offset marks the second pass in a failure message: the current settings show as 23002
      // when the identifier is a named object and as 123002 when it is a temporary.
      SCOPED_TRACE(c.eSettings + (fMoved ? 100000 : 0));
      ClearReports();
      m_oObserver.vLog.clear();
      const SettingsInstanceId koInstance(c.eSettings);
      const SettingIdentifier koSetting(DataModelIds::FEAT_MS_COPIES);
      // The two branches differ only in passing a temporary or a named constant, so both ways of
      // handing over the identifier are exercised.
      if (fMoved)
        m_oModel.RegisterObserver(m_oObserver, koInstance, SettingIdentifier(koSetting), kStaged);
      else
        m_oModel.RegisterObserver(m_oObserver, koInstance, koSetting, kStaged);
      // A reported instance is still registered: the delivery expected below is the same for all
      // three rows, so the report is a warning and not a refusal.
      EXPECT_EQ(CountReports(u"Failure!"), c.kpszReport ? 1u : 0u);
      if (c.kpszReport) {
        EXPECT_EQ(CountReports(c.kpszReport), 1u);
      }
      // Both kinds are staged but one log line is expected, ending in 22003. A registration that
      // names no kind must therefore have left out 22014, the parent's creation.
      for (auto eChange : {DM::FEAT_CHANGE_VALUE_CHANGED, DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED})
        m_oModel.m_oFeatureChanges.AddNotification(koInstance, koSetting, FeatureChangeId(eChange));
      m_oModel.NotifyObservers();
      EXPECT_EQ(m_oObserver.vLog, std::vector<std::string>{std::to_string(c.eSettings) + " 5 22003"});
      if (fMoved)
        m_oModel.UnregisterObserver(m_oObserver, koInstance, SettingIdentifier(koSetting), kStaged);
      else
        m_oModel.UnregisterObserver(m_oObserver, koInstance, koSetting, kStaged);
      // Registering without a kind covers many kinds, so this checks that a single matching call
      // withdraws them all.
      EXPECT_FALSE(m_oModel.m_oFeatureChanges.HasObservers());
    }
  }

  // Naming the kind registers exactly that kind.
  const FeatureChangeId koParent(DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED);
  m_oObserver.vLog.clear();
  m_oModel.RegisterObserver(m_oObserver, SettingsInstanceId(DM::SETTINGS_CURRENT), SettingIdentifier(DataModelIds::FEAT_MS_COPIES), koParent,
                            kStaged);
  // The same two kinds as in the loop, now with the opposite outcome: the value change is ignored
  // and 22014 arrives.
  Stage(5, DM::FEAT_CHANGE_VALUE_CHANGED);
  Stage(5, DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED);
  m_oModel.NotifyObservers();
  EXPECT_EQ(m_oObserver.vLog, std::vector<std::string>{"23002 5 22014"});
  m_oModel.UnregisterObserver(m_oObserver, SettingsInstanceId(DM::SETTINGS_CURRENT), SettingIdentifier(DataModelIds::FEAT_MS_COPIES), koParent,
                              kStaged);
  EXPECT_FALSE(m_oModel.m_oFeatureChanges.HasObservers());
}

TEST_F(DataModelFeatureServicesTest, MassSetsNestAndAnUnmatchedEndKeepsTheHoldAtZero) {
  m_oModel.RegisterObserver(m_oObserver, SettingsInstanceId(DM::SETTINGS_CURRENT), SettingIdentifier(DataModelIds::FEAT_MS_COPIES), kStaged);
  // The hold count goes to 2 here. The first EndMassSet brings it to 1 and the staged change stays
  // back; the second brings it to 0 and delivers the change itself, with no call to
  // NotifyObservers.
  m_oModel.BeginMassSet();
  m_oModel.BeginMassSet();
  Stage(5, DM::FEAT_CHANGE_VALUE_CHANGED);
  m_oModel.EndMassSet();
  EXPECT_TRUE(m_oObserver.vLog.empty());
  m_oModel.EndMassSet();
  EXPECT_EQ(m_oObserver.vLog, std::vector<std::string>{"23002 5 22003"});

  // One end too many, at a count of 0, must be reported and leave the count alone.
  m_oModel.EndMassSet();
  EXPECT_EQ(CountReports(u"Observer notification is not currently held (the hold count is zero)."), 1u);
  // Delivery still works afterwards.
  m_oObserver.vLog.clear();
  // Had the extra end moved the count away from zero, this change would still be held and the log
  // would stay empty.
  Stage(5, DM::FEAT_CHANGE_VALUE_CHANGED);
  m_oModel.NotifyObservers();
  EXPECT_EQ(m_oObserver.vLog, std::vector<std::string>{"23002 5 22003"});
}

TEST_F(DataModelFeatureServicesTest, EventsReachTheirObserversAndUpgradeOperationsAreForwarded) {
  ServicesRecorder oAny;
  m_oModel.RegisterObserver(m_oObserver, EventId(DM::EVENT_SETTINGS_UNDO_STATE_CHANGED), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  m_oModel.RegisterObserver(oAny, EventId(DM::EVENT_ANY), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  m_oModel.ProcessEvent(EventNotification(EventId(DM::EVENT_SETTINGS_UNDO_STATE_CHANGED)));
  // No observer registered for this event by name, so it tells the two registrations apart:
  // EVENT_ANY receives it and m_oObserver does not.
  m_oModel.ProcessEvent(EventNotification(EventId(DM::EVENT_SETTINGS_LIST_ITEMS_DELETED)));
  EXPECT_EQ(m_oObserver.vLog, std::vector<std::string>{"event 21065"});
  EXPECT_EQ(oAny.vLog, (std::vector<std::string>{"event 21065", "event 21066"}));
  m_oModel.UnregisterObserver(oAny, EventId(DM::EVENT_ANY), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  // This overload takes the bare enum value. The log of m_oObserver grows from one entry to two,
  // while oAny, just withdrawn, stays at its earlier two.
  m_oModel.ProcessEvent(DM::EVENT_SETTINGS_UNDO_STATE_CHANGED);
  EXPECT_EQ(oAny.vLog.size(), 2u);
  EXPECT_EQ(m_oObserver.vLog.size(), 2u);

  // Unlike the setting observers, an upgrade observer for an instance that is not allowed is
  // turned away: the call is reported and nothing is registered.
  m_oModel.RegisterUpgradeObserver(m_oObserver, SettingsInstanceId(DM::SETTINGS_CAPABILITIES), SettingIdentifier(DataModelIds::FEAT_MS_COPIES),
                                   kStaged);
  EXPECT_EQ(CountReports(u"External callers may only register for upgrade notifications"), 1u);
  EXPECT_FALSE(m_oModel.m_oUpgradeServices.HasUpgradeObservers());
  m_oModel.RegisterUpgradeObserver(m_oObserver, SettingsInstanceId(DM::SETTINGS_CBRS), SettingIdentifier(DataModelIds::FEAT_MS_COPIES), kStaged);
  EXPECT_TRUE(m_oModel.m_oUpgradeServices.HasUpgradeObservers());
  m_oModel.UnregisterUpgradeObserver(m_oObserver, SettingsInstanceId(DM::SETTINGS_CBRS), SettingIdentifier(DataModelIds::FEAT_MS_COPIES),
                                     kStaged);
  EXPECT_FALSE(m_oModel.m_oUpgradeServices.HasUpgradeObservers());
  // The EVENT_ANY registration of oAny is gone by now, so the event 21022 checked below can reach
  // it only through this one.
  m_oModel.RegisterForUpgradeEvent(oAny, DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  m_oModel.m_oUpgradeServices.NotifyUpgradeObservers();
  EXPECT_EQ(oAny.vLog.back(), "event 21022");
}

TEST_F(DataModelFeatureServicesTest, TransactionsRecordOnceSwitchedOnAndUndoIsAnnounced) {
  // One setting, copies, under the root transactor of the model's manager.
  TransactedJob oJob(m_oModel);
  oJob.Add(DM::FEAT_COPIES);
  auto Copies = [&]() -> IntegerValue& { return oJob.Value(DM::FEAT_COPIES); };
  m_oModel.RegisterObserver(m_oObserver, EventId(DM::EVENT_SETTINGS_UNDO_STATE_CHANGED), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);
  m_oModel.RegisterObserver(m_oObserver, SettingsInstanceId(DM::SETTINGS_CURRENT),
                            SettingIdentifier(DM::FEAT_COPIES), kStaged);

  for (bool fGroup : {false, true}) {
    SCOPED_TRACE(fGroup);
    OdqUniquePtr<TransactionRef> apoRef = fGroup ? m_oModel.GetOpenGroupTransactionRef() : m_oModel.GetOpenTransactionRef();
    // Recording is still off, so the step from 1 to 2 leaves no history. That makes 2 the value to
    // which the later undo returns.
    Copies().SetValue(2);
    apoRef->Close(true);
    EXPECT_FALSE(m_oModel.CanUndo());
  }
  EXPECT_TRUE(m_oObserver.vLog.empty());

  // The second call must add nothing: a single undo below is enough to empty the history again.
  m_oModel.RecordTransactions();
  m_oModel.RecordTransactions();
  {
    OdqUniquePtr<TransactionRef> apoRef = m_oModel.GetOpenTransactionRef();
    Copies().SetValue(3);
    apoRef->Close(true);
  }
  EXPECT_TRUE(m_oModel.CanUndo());
  // Closing announces the undo state alone. The job's value was set directly on its attribute, so
  // the change from 2 to 3 brings no feature change, although the observer is registered for one.
  EXPECT_EQ(m_oObserver.vLog, std::vector<std::string>{"event 21065"});
  m_oObserver.vLog.clear();
  m_oModel.UndoLastTransaction();
  EXPECT_EQ(Copies().GetValue(), 2);
  EXPECT_FALSE(m_oModel.CanUndo());
  // The restored setting is announced, then the undo state.
  EXPECT_EQ(m_oObserver.vLog, (std::vector<std::string>{"23002 43 22003", "event 21065"}));

  // A reference closes once; the second close is reported and changes nothing.
  {
    ClearReports();
    OdqUniquePtr<TransactionRef> apoRef = m_oModel.GetOpenTransactionRef();
    Copies().SetValue(4);
    apoRef->Close(true);
    EXPECT_TRUE(m_oModel.CanUndo());
    // If this second close were honoured, it would roll copies back from 4 to 2 and take the undo
    // away. The checks that follow rule out both.
    apoRef->Close(false);
    EXPECT_EQ(CountReports(u"A call has been made to close a TransactionRef after it has already been closed."), 1u);
    EXPECT_EQ(Copies().GetValue(), 4);
    EXPECT_TRUE(m_oModel.CanUndo());
  }
}

// Undo covers only what the policies let transactors record: status,
// code-driven and state-only settings ("job-copies" is a status feature the
// code fills) change outside the undo history, so a transaction that touched
// only such a setting is dropped and leaves the last undo in place.
TEST_F(DataModelFeatureServicesTest, UndoRestoresOnlyTransactableSettings) {
  TransactedJob oJob(m_oModel);
  struct Case {
    const char* pszName;
    int32_t iFeature;
    // True when the setting's change is recorded, so that closing the transaction announces an
    // undo state and the undo brings back 1.
    bool fRestored;
  };
  const Case cases[] = {
      {"copies", DM::FEAT_COPIES, true},
      {"job-copies: status, code-driven", 281, false},
      {"capabilities-change-counter: status", 893, false},
      {"kvnd-zevoze-coversheet-media-size-x: code-driven", 375, false},
      {"kvnd-priv-mkii-notifier: state-only", 2221, false},
  };
  // The settings are added before recording starts, so their initial 1 is a baseline and not
  // itself something to undo.
  for (const Case& c : cases) oJob.Add(c.iFeature);
  auto Value = [&](int32_t iFeature) -> IntegerValue& { return oJob.Value(iFeature); };
  m_oModel.RecordTransactions();
  m_oModel.RegisterObserver(m_oObserver, EventId(DM::EVENT_SETTINGS_UNDO_STATE_CHANGED), DM::OBSERVER_PRIORITY_EVENT_DEFAULT);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    // Drops the event that the previous row's undo produced, which would otherwise count towards
    // this row.
    m_oObserver.vLog.clear();
    OdqUniquePtr<TransactionRef> apoRef = m_oModel.GetOpenTransactionRef();
    Value(c.iFeature).SetValue(5);
    apoRef->Close(true);
    EXPECT_EQ(m_oModel.CanUndo(), c.fRestored);
    EXPECT_EQ(m_oObserver.vLog, c.fRestored ? std::vector<std::string>{"event 21065"} : std::vector<std::string>{});
    if (c.fRestored) {
      m_oModel.UndoLastTransaction();
      EXPECT_EQ(Value(c.iFeature).GetValue(), 1);
    } else {
      // The 5 stays for the rest of the test, so job-copies enters the combined transaction below
      // at 5 and not at 1.
      EXPECT_EQ(Value(c.iFeature).GetValue(), 5);
    }
    EXPECT_FALSE(m_oModel.CanUndo());
  }

  // Touched together with a plain setting, such a setting stays as changed
  // while the plain one is put back.
  {
    // Copies goes from 1 to 7 and job-copies from 5 to 7 in the same transaction. After the undo
    // they read 1 and 7, so the recorded part is restored without its neighbour.
    OdqUniquePtr<TransactionRef> apoRef = m_oModel.GetOpenTransactionRef();
    Value(DM::FEAT_COPIES).SetValue(7);
    Value(DM::FEAT_JOB_COPIES).SetValue(7);
    apoRef->Close(true);
  }
  ASSERT_TRUE(m_oModel.CanUndo());
  m_oModel.UndoLastTransaction();
  EXPECT_EQ(Value(DM::FEAT_COPIES).GetValue(), 1);
  EXPECT_EQ(Value(DM::FEAT_JOB_COPIES).GetValue(), 7);

  // A transaction closed without keeping its changes is rolled back at
  // once, by the same rule.
  {
    OdqUniquePtr<TransactionRef> apoRef = m_oModel.GetOpenTransactionRef();
    Value(DM::FEAT_COPIES).SetValue(9);
    Value(DM::FEAT_JOB_COPIES).SetValue(9);
    apoRef->Close(false);
  }
  EXPECT_EQ(Value(DM::FEAT_COPIES).GetValue(), 1);
  EXPECT_EQ(Value(DM::FEAT_JOB_COPIES).GetValue(), 9);
  // The rollback happened at the close, so the transaction leaves no entry behind for a later
  // undo.
  EXPECT_FALSE(m_oModel.CanUndo());
}

// The current settings' reports are held back while a deferral lives and
// dropped while a disable lives; other instances get no scope object.
TEST_F(DataModelFeatureServicesTest, TheCurrentSettingsReportsAreDeferredOrDisabledWhileTheScopeObjectsLive) {
  const SettingIdentifier koCopies(DM::FEAT_COPIES);
  m_oModel.RegisterObserver(m_oObserver, SettingsInstanceId(DM::SETTINGS_CURRENT), koCopies,
                            DM::OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION);
  int iValue = 1;
  // Changes copies through the current settings, which do report, and then asks for delivery. An
  // empty log after it therefore means that the scope object withheld the report, not that the
  // change was still waiting. Incrementing first gives every call a new value, starting with 2.
  auto Change = [&] {
    m_oModel.m_oCurrent.SetValue(koCopies, OdqUniquePtr<AttributeValue>(new IntegerValue(++iValue)));
    m_oModel.NotifyObservers();
  };
  const std::vector<std::string> kvOne = {"23002 43 22003"};
  struct Case {
    const char* pszName;
    bool fDefer;
    unsigned int uiScopes;
    // What the log holds while the scope objects live, and after they are gone. A deferral moves
    // its report from the first to the second; a disable leaves both empty.
    std::vector<std::string> vWhileAlive, vAfter;
  };
  const Case cases[] = {
      {"one deferral", true, 1, {}, kvOne},
      {"one disable", false, 1, {}, {}},
      {"two disables", false, 2, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    m_oObserver.vLog.clear();
    {
      // The vectors own the scope objects, so the end of this inner block is what gives them back.
      // The checks after it depend on that.
      std::vector<OdqUniquePtr<DeferSettingsNotifications>> vDefers;
      std::vector<OdqUniquePtr<DisableSettingsNotifications>> vDisables;
      for (unsigned int ui = 0; ui < c.uiScopes; ++ui) {
        if (c.fDefer)
          vDefers.push_back(m_oModel.GetDeferSettingsNotificationsAutoPtr(DM::SETTINGS_CURRENT));
        else
          vDisables.push_back(m_oModel.GetDisableSettingsNotificationsAutoPtr(DM::SETTINGS_CURRENT));
      }
      Change();
      EXPECT_EQ(m_oObserver.vLog, c.vWhileAlive);
      // With two disables, giving one back still reports nothing.
      if (vDisables.size() > 1) {
        // Destroys one of the two disables. The other still lives, so the next change must stay
        // silent too.
        vDisables.pop_back();
        Change();
        EXPECT_TRUE(m_oObserver.vLog.empty());
      }
    }
    // Lets a report that a deferral held back come out. After a disable there is nothing left to
    // deliver, since changes made meanwhile were dropped and not queued.
    m_oModel.NotifyObservers();
    EXPECT_EQ(m_oObserver.vLog, c.vAfter);
    // Every scope given back: reports flow again.
    m_oObserver.vLog.clear();
    Change();
    EXPECT_EQ(m_oObserver.vLog, kvOne);
  }

  for (DM::SettingsEnum e : {DM::SETTINGS_DEFAULT, DM::SETTINGS_CAPABILITIES, DM::SETTINGS_CBRS}) {
    SCOPED_TRACE(e);
    ClearReports();
    // A refused request yields an empty pointer, so a caller has to test the result. Each of the
    // two calls adds one report, hence the 2 below.
    EXPECT_FALSE(m_oModel.GetDeferSettingsNotificationsAutoPtr(e));
    EXPECT_FALSE(m_oModel.GetDisableSettingsNotificationsAutoPtr(e));
    EXPECT_EQ(CountReports(u"Notifications can be deferred or disabled only for SETTINGS_CURRENT."), 2u);
  }
  m_oModel.UnregisterObserver(m_oObserver, SettingsInstanceId(DM::SETTINGS_CURRENT), koCopies,
                              DM::OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION);
}

// A permanent disable silences the current settings for good, also past a
// disable given back, and their destruction does not take it for a
// forgotten enable.
TEST_F(DataModelFeatureServicesTest, APermanentDisableSilencesTheCurrentSettingsForGood) {
  ClearReports();
  {
    // A local model, because its destruction has to fall inside the test body. The fixture's own
    // model outlives the body, too late for the count of reports at the end.
    TestModel oModel;
    ServicesRecorder oObserver;
    const SettingIdentifier koCopies(DM::FEAT_COPIES);
    oModel.RegisterObserver(oObserver, SettingsInstanceId(DM::SETTINGS_CURRENT), koCopies,
                            DM::OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION);
    oModel.PermanentlyDisableSettingsNotifications(false);
    // Takes an ordinary disable and gives it back in the same statement. Returning it must not
    // undo the permanent one, which the change to 3 then checks.
    oModel.GetDisableSettingsNotificationsAutoPtr(DM::SETTINGS_CURRENT).reset();
    oModel.m_oCurrent.SetValue(koCopies, OdqUniquePtr<AttributeValue>(new IntegerValue(3)));
    oModel.NotifyObservers();
    EXPECT_TRUE(oObserver.vLog.empty());
    oModel.UnregisterObserver(oObserver, SettingsInstanceId(DM::SETTINGS_CURRENT), koCopies,
                              DM::OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION);
  }
  // Counted after the block, so that reports made while the model and its settings are destroyed
  // are included.
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

}  // namespace
