// Transactions over a small settings tree: nesting, groups, keeping,
// discarding and one level of undo, the undo-state events, backups of
// scalars and lists, and transactors that are destroyed or cannot be
// transacted.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "../../datamodeldll/tests/TestFeaturePolicies.h"
#include "Attribute.h"
#include "DataModelVocabulary.h"
#include "FeatureChangeNotification.h"
#include "FeatureChangeObserverManager.h"
#include "FeatureChangeRegisterOperator.h"
#include "FeatureId.h"
#include "ITransactionManagerOwner.h"
#include "IntegerValue.h"
#include "ListOfAttributes.h"
#include "ListOfValues.h"
#include "NotificationBundle.h"
#include "NotificationBundleIterator.h"
#include "RecordedReports.h"
#include "SettingIdentifier.h"
#include "TestIds.h"
#include "TransactionManager.h"
#include "TransactionRef.h"
#include "Transactor.h"

namespace DM = DataModelIds;

using namespace recordedreports;

namespace {

using ordantest::FI;

class TestOwner : public ITransactionManagerOwner {
 public:
  void ProcessEvent(int32_t iEvent) override { m_viEvents.push_back(iEvent); }
  FeatureChangeObserverManager* GetFeatureChangeObserverManagerRef() override { return m_poObservers; }
  std::vector<int32_t> m_viEvents;
  FeatureChangeObserverManager* m_poObservers = nullptr;
};

// An integer whose clones throw on demand (a restore that fails part-way).
class FragileValue : public IntegerValue {
 public:
  explicit FragileValue(int i) : IntegerValue(i) {}
  FragileValue(const FragileValue& kro) : IntegerValue(kro) {}
  OdqUniquePtr<AttributeValue> Clone() const override {
    if (s_fThrow) throw std::runtime_error("clone failed");
    return OdqUniquePtr<AttributeValue>(new FragileValue(*this));
  }
  static inline bool s_fThrow = false;
};

// The root transactor, the job attribute holding the settings, and two
// settings: copies (an integer) and finishings (a list of integers).
class TransactionTest : public RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    m_apoManager = std::make_unique<TransactionManager>(&m_oOwner);
    const SettingIdentifier oEmpty;
    m_shpoRoot = OdqSharedPtr<Transactor>(new Transactor(m_apoManager.get(), &m_oPolicies, &oEmpty));
    m_apoManager->SetRootTransactor(m_shpoRoot);
    m_apoJob.reset(new Attribute(FeatureId(DataModelIds::FEAT_JOB), ListOfAttributes()));
    m_apoJob->ProcessParentTransactorChange(m_shpoRoot.get());
    Settings().AddAttribute(Attribute(FeatureId(DM::FEAT_COPIES), IntegerValue(1)));
    ListOfValues oList;
    oList.AddValue(IntegerValue(10));
    Settings().AddAttribute(Attribute(FeatureId(DM::FEAT_FINISHINGS), oList));
  }
  // The tree and its root go before their manager.
  void TearDown() override {
    m_apoJob.reset();
    m_shpoRoot = OdqSharedPtr<Transactor>();
    m_apoManager.reset();
  }

  ListOfAttributes& Settings() { return static_cast<ListOfAttributes&>(m_apoJob->GetAttributeValue()); }
  Attribute& Copies() { return *Settings().FindAttribute(FeatureId(DM::FEAT_COPIES)); }
  IntegerValue& CopiesValue() { return static_cast<IntegerValue&>(Copies().GetAttributeValue()); }
  ListOfValues& Finishings() {
    return static_cast<ListOfValues&>(
        Settings().FindAttribute(FeatureId(DM::FEAT_FINISHINGS))->GetAttributeValue());
  }
  std::vector<int> FinishingValues() {
    std::vector<int> v;
    for (unsigned i = 0; i < Finishings().GetSize(); ++i)
      v.push_back(static_cast<IntegerValue&>(Finishings().GetAttributeValueByIndex(i)).GetValue());
    return v;
  }
  // Copies set to 5 and then 6, finishings given 11 and then 12.
  void ChangeBothTwiceInOneKeptTransaction() {
    TransactionRef oRef(*m_apoManager, false);
    CopiesValue().SetValue(5);
    CopiesValue().SetValue(6);
    Finishings().AddValue(IntegerValue(11));
    Finishings().AddValue(IntegerValue(12));
    oRef.Close(true);
  }
  // Each case of a table starts on a fresh, recording model.
  void RestartRecording() {
    TearDown();
    SetUp();
    m_apoManager->RecordTransactions();
  }
  void SetCopiesInTransaction(int iValue, bool fKeep) {
    TransactionRef oRef(*m_apoManager, false);
    CopiesValue().SetValue(iValue);
    oRef.Close(fKeep);
  }

  TestOwner m_oOwner;
  TestFeaturePolicies m_oPolicies;
  std::unique_ptr<TransactionManager> m_apoManager;
  OdqSharedPtr<Transactor> m_shpoRoot;
  OdqUniquePtr<Attribute> m_apoJob;
};

TEST_F(TransactionTest, NothingHappensBeforeRecording) {
  TransactionRef oRef(*m_apoManager, false);
  CopiesValue().SetValue(5);
  oRef.Close(true);
  EXPECT_TRUE(oRef.IsClosed());
  EXPECT_FALSE(m_apoManager->CanUndo());
  EXPECT_FALSE(m_apoManager->HasOpenGroups());
  EXPECT_EQ(Copies().GetNumberOfPreviousVersionsRecorded(), 0);
}

TEST_F(TransactionTest, OnlyTheLastKeptTransactionCanBeUndoneOnce) {
  m_apoManager->RecordTransactions();
  EXPECT_EQ(Copies().GetTransactableState(), Transactor::TRANSACTABLE_YES);
  SetCopiesInTransaction(2, true);
  SetCopiesInTransaction(3, true);
  EXPECT_TRUE(m_apoManager->CanUndo());
  EXPECT_EQ(m_apoManager->GetOpenGroupTransactions().back().first.size(), 1u);
  // The first transaction's backup was discarded with it.
  EXPECT_EQ(Copies().GetNumberOfPreviousVersionsRecorded(), 1);
  m_apoManager->UndoLastTransaction();
  EXPECT_EQ(CopiesValue().GetValue(), 2);
  EXPECT_FALSE(m_apoManager->CanUndo());
  ClearReports();
  m_apoManager->UndoLastTransaction();
  EXPECT_EQ(CountReports(u"Error: You cannot Undo any more at this time."), 1u);
  EXPECT_EQ(CopiesValue().GetValue(), 2);
}

TEST_F(TransactionTest, AnInnerDiscardUnderAnOuterKeepDiscardsAll) {
  m_apoManager->RecordTransactions();
  {
    TransactionRef oOuter(*m_apoManager, false);
    CopiesValue().SetValue(7);
    {
      TransactionRef oInner(*m_apoManager, false);
      Finishings().AddValue(IntegerValue(11));
      oInner.Close(false);
    }
    EXPECT_EQ(CopiesValue().GetValue(), 7);  // nothing ends before the outermost close
    oOuter.Close(true);
  }
  EXPECT_EQ(CopiesValue().GetValue(), 1);
  EXPECT_EQ(FinishingValues(), std::vector<int>{10});
  EXPECT_FALSE(m_apoManager->CanUndo());
}

TEST_F(TransactionTest, DiscardingRaisesTheUndoStateAndLowersItAgain) {
  m_apoManager->RecordTransactions();
  m_oOwner.m_viEvents.clear();
  SetCopiesInTransaction(4, false);
  EXPECT_EQ(m_oOwner.m_viEvents, (std::vector<int32_t>{21065, 21065}));
  EXPECT_EQ(CopiesValue().GetValue(), 1);
  // A transaction in which nothing changed is dropped: no event at all.
  m_oOwner.m_viEvents.clear();
  TransactionRef oRef(*m_apoManager, false);
  oRef.Close(true);
  EXPECT_TRUE(m_oOwner.m_viEvents.empty());
}

TEST_F(TransactionTest, ScalarsAreBackedUpOnceAndListsOnEveryChange) {
  m_apoManager->RecordTransactions();
  ChangeBothTwiceInOneKeptTransaction();
  EXPECT_EQ(Copies().GetNumberOfPreviousVersionsRecorded(), 1);
  Attribute& roFinishings = *Settings().FindAttribute(FeatureId(DM::FEAT_FINISHINGS));
  EXPECT_EQ(roFinishings.GetNumberOfPreviousVersionsRecorded(), 2);
  m_apoManager->UndoLastTransaction();
  EXPECT_EQ(CopiesValue().GetValue(), 1);
  EXPECT_EQ(FinishingValues(), std::vector<int>{10});
  EXPECT_EQ(roFinishings.GetNumberOfPreviousVersionsRecorded(), 0);
}

TEST_F(TransactionTest, AGroupEndedWithDiscardUndoesItsWholeWork) {
  m_apoManager->RecordTransactions();
  TransactionRef oGroup(*m_apoManager, true);
  SetCopiesInTransaction(8, true);
  SetCopiesInTransaction(9, true);
  EXPECT_EQ(CopiesValue().GetValue(), 9);
  oGroup.Close(false);
  EXPECT_EQ(CopiesValue().GetValue(), 1);
  EXPECT_EQ(m_apoManager->GetOpenGroupTransactions().size(), 1u);
}

TEST_F(TransactionTest, AnUnclosedReferenceReportsAndDiscards) {
  m_apoManager->RecordTransactions();
  {
    TransactionRef oRef(*m_apoManager, false);
    CopiesValue().SetValue(3);
  }
  EXPECT_EQ(CountReports(u"A TransactionRef was not explicitly closed prior to destruction"), 1u);
  EXPECT_EQ(CopiesValue().GetValue(), 1);
  EXPECT_FALSE(m_apoManager->GetOpenGroupTransactions().back().second.IsOpen());
  // The next transaction is an outermost one again.
  SetCopiesInTransaction(6, true);
  EXPECT_TRUE(m_apoManager->CanUndo());
}

TEST_F(TransactionTest, AChangeWithoutTransactionIsReportedAndRecordedNowhereOrInTheLastOne) {
  m_apoManager->RecordTransactions();
  CopiesValue().SetValue(2);  // the group holds no transaction
  EXPECT_EQ(CountReports(u"Programming Error: No Transactions have been started"), 1u);
  EXPECT_EQ(Copies().GetNumberOfPreviousVersionsRecorded(), 0);
  Finishings().AddValue(IntegerValue(11));
  SetCopiesInTransaction(3, true);
  Finishings().AddValue(IntegerValue(12));  // lands in the finished transaction
  m_apoManager->UndoLastTransaction();
  EXPECT_EQ(CopiesValue().GetValue(), 2);
  EXPECT_EQ(FinishingValues(), (std::vector<int>{10, 11}));
}

TEST_F(TransactionTest, UndoRestoresRecordingWhenARestoreThrows) {
  Settings().AddAttribute(Attribute(FeatureId(DM::FEAT_COPIES_SELECTION), FragileValue(1)));
  m_apoManager->RecordTransactions();
  {
    TransactionRef oRef(*m_apoManager, false);
    static_cast<IntegerValue&>(
        Settings().FindAttribute(FeatureId(DM::FEAT_COPIES_SELECTION))->GetAttributeValue())
        .SetValue(2);
    oRef.Close(true);
  }
  FragileValue::s_fThrow = true;
  EXPECT_THROW(m_apoManager->UndoLastTransaction(), std::runtime_error);
  FragileValue::s_fThrow = false;
  EXPECT_TRUE(m_apoManager->IsRecording());
}

TEST_F(TransactionTest, ADestroyedTransactorIsForgottenInEveryOpenTransaction) {
  m_apoManager->RecordTransactions();
  SetCopiesInTransaction(2, true);  // the base group's transaction records copies
  {
    TransactionRef oGroup(*m_apoManager, true);
    TransactionRef oRef(*m_apoManager, false);
    Settings().DeleteAttributeInstance(&Copies());
    oRef.Close(true);
    oGroup.Close(true);  // folds into the base group, which drops the older transaction
  }
  EXPECT_EQ(Settings().FindAttribute(FeatureId(DM::FEAT_COPIES)), nullptr);
  m_apoManager->UndoLastTransaction();
  ASSERT_NE(Settings().FindAttribute(FeatureId(DM::FEAT_COPIES)), nullptr);
  EXPECT_EQ(CopiesValue().GetValue(), 2);
}

TEST_F(TransactionTest, TransactorsWithoutIdentifierOrIdAreNotTransactable) {
  TransactionManager oManager(nullptr);
  Transactor oRootWithoutIdentifier(&oManager, &m_oPolicies, nullptr);
  Attribute oChild(FeatureId(DM::FEAT_COPIES), IntegerValue(1));
  oChild.ProcessParentTransactorChange(&oRootWithoutIdentifier);
  EXPECT_EQ(CountReports(u"Transactor expected to retrieve a valid SettingIdWithContext"), 1u);
  EXPECT_EQ(oChild.GetTransactableState(), Transactor::TRANSACTABLE_NO);
  EXPECT_EQ(oChild.GetSettingIdWithContext(), nullptr);

  const SettingIdentifier oEmpty;
  Transactor oRoot(&oManager, &m_oPolicies, &oEmpty);
  Transactor oWithoutId;
  oWithoutId.ProcessParentTransactorChange(&oRoot);
  EXPECT_EQ(CountReports(u"Transactor expected to retrieve an AttributeId"), 1u);
  EXPECT_EQ(oWithoutId.GetTransactableState(), Transactor::TRANSACTABLE_NO);
  oWithoutId.ProcessParentTransactorChange(nullptr);
  oChild.ProcessParentTransactorChange(nullptr);
}

// A member settled under its holder is left alone when judged again there,
// but takes what the holder gained since: its policies, its manager.
TEST_F(TransactionTest, AMemberJudgedAgainUnderItsHolderTakesWhatTheHolderGained) {
  const SettingIdentifier oEmpty;
  Transactor oBare;
  Transactor oPoliciesOnly(nullptr, &m_oPolicies, &oEmpty);
  Attribute oHolder{FeatureId(DM::FEAT_FINISHINGS), ListOfAttributes()};
  Attribute& roMember = oHolder.GetAttributeValue().GetListValue().AddAttribute(
      Attribute(FeatureId(DM::FEAT_COPIES), IntegerValue(1)));
  const struct {
    const char* kpszCase;
    Transactor* poParent;
  } cases[] = {{"a bare parent", &oBare}, {"a parent with policies", &oPoliciesOnly},
               {"the managed root", m_shpoRoot.get()}, {"a bare parent again", &oBare}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kpszCase);
    oHolder.ProcessParentTransactorChange(c.poParent);
    EXPECT_EQ(roMember.GetParentTransactorPtr(), &oHolder);
    EXPECT_EQ(roMember.GetFeaturePoliciesPtr(), oHolder.GetFeaturePoliciesPtr());
    EXPECT_EQ(roMember.GetTransactionManagerPtr(), oHolder.GetTransactionManagerPtr());
    const Transactor::TransactableEnum eState = roMember.GetTransactableState();
    EXPECT_NE(eState, Transactor::TRANSACTABLE_UNDETERMINED);
    // Judged again under the same holder, nothing changes.
    EXPECT_FALSE(roMember.ProcessParentTransactorChange(&oHolder));
    EXPECT_EQ(roMember.GetTransactableState(), eState);
  }
  // Once managed, always: the manager stays with the holder and its member.
  EXPECT_EQ(roMember.GetTransactionManagerPtr(), m_apoManager.get());
  oHolder.ProcessParentTransactorChange(nullptr);
}

TEST_F(TransactionTest, TransactorBasics) {
  Transactor a, b;
  EXPECT_NE(a.GetTransactorId(), b.GetTransactorId());
  EXPECT_EQ(a.GetTransactableState(), Transactor::TRANSACTABLE_UNDETERMINED);
  // Nested brackets record once; extra ends keep the nesting at 0.
  m_apoManager->RecordTransactions();
  TransactionRef oRef(*m_apoManager, false);
  Copies().BeginChange();
  Copies().BeginChange();
  Copies().EndChange();
  Copies().EndChange();
  Copies().EndChange();
  EXPECT_EQ(Copies().GetChangeNesting(), 0);
  EXPECT_EQ(Copies().GetNumberOfPreviousVersionsRecorded(), 1);
  oRef.Close(true);
  const std::u16string dump = Str(Copies().GetDumpDisplayString());
  EXPECT_NE(dump.find(u"Transactable enum: 3, # of previous versions stored: 1"), std::u16string::npos) << Narrow(dump);
  // A second close is refused.
  ClearReports();
  oRef.Close(true);
  EXPECT_EQ(CountReports(u"A call has been made to close a TransactionRef after it has already been closed."), 1u);
}

// With the model's observer manager named, an undo tells its observers of
// every restored setting once, as one bundle of value changes of the current
// settings.
class TransactionAnnounceTest : public TransactionTest, public IObserver {
 protected:
  void SetUp() override {
    m_oOwner.m_poObservers = &m_oFeatureChanges;
    TransactionTest::SetUp();
    FeatureChangeRegisterOperator oRegister(m_oFeatureChanges);
    m_oFeatureChanges.RegistrationOperation(oRegister, *this, SettingsInstanceId(DataModelIds::SETTINGS_ANY),
                                            SettingIdentifier(DataModelIds::FEAT_ANY),
                                            FeatureChangeId(DataModelIds::FEAT_CHANGE_ANY),
                                            DataModelIds::OBSERVER_PRIORITY_LISTOFVALUES_FILTERING);
  }
  void ProcessNotification(const INotification& kroNotification, unsigned int) override {
    const auto& kroBundle = dynamic_cast<const NotificationBundle&>(kroNotification);
    std::vector<std::pair<int32_t, int32_t>> vBundle;
    NotificationBundleIterator it = kroBundle.GetIterator();
    while (it.MoreNotifications()) {
      const auto& kro = dynamic_cast<const FeatureChangeNotification&>(it.GetNext());
      EXPECT_EQ(kro.GetSettingsInstanceId().GetSettingsEnum(), DataModelIds::SETTINGS_CURRENT);
      vBundle.emplace_back(kro.GetSettingIdWithContext().GetLeafFeatureEnum(),
                           kro.GetFeatureChangeId().GetFeatureChangeEnum());
    }
    std::sort(vBundle.begin(), vBundle.end());
    m_vBundles.push_back(vBundle);
  }
  void Dump(bool) const override {}

  FeatureChangeObserverManager m_oFeatureChanges{CXString(u"DataModelFeatureChangeObserverManager"), true};
  std::vector<std::vector<std::pair<int32_t, int32_t>>> m_vBundles;
};

TEST_F(TransactionAnnounceTest, AnUndoDeliversEachRestoredSettingOnceInOneBundle) {
  m_apoManager->RecordTransactions();
  ChangeBothTwiceInOneKeptTransaction();
  EXPECT_TRUE(m_vBundles.empty());
  m_apoManager->UndoLastTransaction();
  EXPECT_EQ(CopiesValue().GetValue(), 1);
  EXPECT_EQ(FinishingValues(), std::vector<int>{10});
  const std::vector<std::pair<int32_t, int32_t>> kvExpected = {
      {DM::FEAT_COPIES, DataModelIds::FEAT_CHANGE_VALUE_CHANGED},
      {DM::FEAT_FINISHINGS, DataModelIds::FEAT_CHANGE_VALUE_CHANGED}};
  ASSERT_EQ(m_vBundles.size(), 1u);
  EXPECT_EQ(m_vBundles[0], kvExpected);

  // A discarded transaction is restored and announced the same way.
  m_vBundles.clear();
  SetCopiesInTransaction(9, false);
  EXPECT_EQ(CopiesValue().GetValue(), 1);
  ASSERT_EQ(m_vBundles.size(), 1u);
  EXPECT_EQ(
      m_vBundles[0],
      (std::vector<std::pair<int32_t, int32_t>>{{DM::FEAT_COPIES, DataModelIds::FEAT_CHANGE_VALUE_CHANGED}}));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

// While the model holds its notifications (a mass set), the undo's
// announcement waits for the hold to end.
TEST_F(TransactionAnnounceTest, AnUndoInsideAMassSetIsDeliveredWhenTheMassSetEnds) {
  m_apoManager->RecordTransactions();
  SetCopiesInTransaction(5, true);
  m_oFeatureChanges.DisableObserverNotification();
  m_apoManager->UndoLastTransaction();
  EXPECT_TRUE(m_vBundles.empty());
  m_oFeatureChanges.EnableObserverNotification();
  ASSERT_EQ(m_vBundles.size(), 1u);
  EXPECT_EQ(
      m_vBundles[0],
      (std::vector<std::pair<int32_t, int32_t>>{{DM::FEAT_COPIES, DataModelIds::FEAT_CHANGE_VALUE_CHANGED}}));
}

}  // namespace

namespace {

// A member changed first and its collection changed later in the same
// transaction: the collection's backup holds the member's newer state, so the
// undo has to put the member back in the restored collection as well.
TEST_F(TransactionTest, UndoRestoresMembersChangedBeforeTheirCollectionChanged) {
  const struct {
    const char* pszWhat;
    bool fCopies, fFinishingsTwice, fAddMember, fDeleteMember;
  } kaCases[] = {
      {"a list, then a member added", false, false, true, false},
      {"a list twice, then a member added", false, true, true, false},
      {"a scalar and a list, then a member added", true, true, true, false},
      {"a scalar, then a member deleted", true, false, false, true},
      {"a list, then a member added and deleted", false, false, true, true},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszWhat);
    RestartRecording();
    Settings().AddAttribute(Attribute(FeatureId(DM::FEAT_SIDES), IntegerValue(7)));
    TransactionRef oRef(*m_apoManager, false);
    if (k.fCopies) CopiesValue().SetValue(5);
    Finishings().AddValue(IntegerValue(11));
    if (k.fFinishingsTwice) Finishings().AddValue(IntegerValue(12));
    if (k.fAddMember) Settings().AddAttribute(Attribute(FeatureId(DM::FEAT_MEDIA_TYPE), IntegerValue(3)));
    if (k.fDeleteMember)
      Settings().DeleteAttributeInstance(Settings().FindAttribute(FeatureId(DM::FEAT_SIDES)));
    oRef.Close(true);
    ASSERT_TRUE(m_apoManager->CanUndo());
    m_apoManager->UndoLastTransaction();
    EXPECT_EQ(CopiesValue().GetValue(), 1);
    EXPECT_EQ(FinishingValues(), std::vector<int>({10}));
    EXPECT_EQ(Settings().FindAttribute(FeatureId(DM::FEAT_MEDIA_TYPE)), nullptr);
    ASSERT_NE(Settings().FindAttribute(FeatureId(DM::FEAT_SIDES)), nullptr);
    EXPECT_EQ(Settings().GetSize(), 3u);
    EXPECT_FALSE(m_apoManager->CanUndo());
    // The restored members take part in the next transaction as any other.
    SetCopiesInTransaction(8, true);
    m_apoManager->UndoLastTransaction();
    EXPECT_EQ(CopiesValue().GetValue(), 1);
  }
}

// A later transaction that restores the collection (discarded here) puts
// copies in place of its members; the earlier transaction still restores them.
TEST_F(TransactionTest, AnEarlierTransactionStillRestoresMembersAfterALaterOneRestoredTheirCollection) {
  const struct {
    const char* pszWhat;
    bool fAddMember, fDeleteMember, fCopiesAgain;
  } kaCases[] = {
      {"a member added, then discarded", true, false, false},
      {"a member deleted, then discarded", false, true, false},
      {"the scalar again and a member added, then discarded", true, false, true},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszWhat);
    RestartRecording();
    Settings().AddAttribute(Attribute(FeatureId(DM::FEAT_SIDES), IntegerValue(7)));
    ChangeBothTwiceInOneKeptTransaction();
    TransactionRef oLater(*m_apoManager, false);
    if (k.fCopiesAgain) CopiesValue().SetValue(9);
    if (k.fAddMember) Settings().AddAttribute(Attribute(FeatureId(DM::FEAT_MEDIA_TYPE), IntegerValue(3)));
    if (k.fDeleteMember)
      Settings().DeleteAttributeInstance(Settings().FindAttribute(FeatureId(DM::FEAT_SIDES)));
    oLater.Close(false);
    EXPECT_EQ(CopiesValue().GetValue(), 6);
    EXPECT_EQ(FinishingValues(), std::vector<int>({10, 11, 12}));
    EXPECT_EQ(Settings().GetSize(), 3u);
    ASSERT_TRUE(m_apoManager->CanUndo());
    m_apoManager->UndoLastTransaction();
    EXPECT_EQ(CopiesValue().GetValue(), 1);
    EXPECT_EQ(FinishingValues(), std::vector<int>({10}));
    EXPECT_EQ(Copies().GetNumberOfPreviousVersionsRecorded(), 0);
    EXPECT_FALSE(m_apoManager->CanUndo());
  }
}

// A list of collections (as the special pages keep them): a member of an item
// changed, then an item deleted (the later ones move up a place) and a new
// setting made, all in one transaction; the undo puts every item back as it
// was, whether the changed item survived or was the one deleted.
TEST_F(TransactionTest, UndoRestoresTheItemsOfAListOfCollectionsWhateverWasDeleted) {
  const struct {
    const char* pszWhat;
    unsigned uiChanged, uiDeleted;
    bool fAddMember;
  } kaCases[] = {
      {"the second changed, the first deleted", 1, 0, true},
      {"the first changed and deleted", 0, 0, true},
      {"the first changed, the second deleted", 0, 1, true},
      {"the second changed and deleted, nothing added", 1, 1, false},
  };
  for (const auto& k : kaCases) {
    SCOPED_TRACE(k.pszWhat);
    RestartRecording();
    ListOfValues oItems;
    for (int i : {1, 2, 3}) {
      ListOfAttributes oItem;
      oItem.AddAttribute(Attribute(FeatureId(DM::FEAT_COPIES), IntegerValue(i)));
      oItems.AddValue(oItem);
    }
    Settings().AddAttribute(Attribute(FeatureId(DM::FEAT_PAGE_EXCEPTION), oItems));
    const auto fnItems = [this] {
      std::vector<int> v;
      auto& roList = static_cast<ListOfValues&>(
          Settings().FindAttribute(FeatureId(DM::FEAT_PAGE_EXCEPTION))->GetAttributeValue());
      for (unsigned i = 0; i < roList.GetSize(); ++i)
        v.push_back(
            static_cast<IntegerValue&>(static_cast<ListOfAttributes&>(roList.GetAttributeValueByIndex(i))
                                           .FindAttribute(FeatureId(DM::FEAT_COPIES))
                                           ->GetAttributeValue())
                .GetValue());
      return v;
    };
    ASSERT_EQ(fnItems(), std::vector<int>({1, 2, 3}));
    TransactionRef oRef(*m_apoManager, false);
    {
      auto& roList = static_cast<ListOfValues&>(
          Settings().FindAttribute(FeatureId(DM::FEAT_PAGE_EXCEPTION))->GetAttributeValue());
      static_cast<IntegerValue&>(static_cast<ListOfAttributes&>(roList.GetAttributeValueByIndex(k.uiChanged))
                                     .FindAttribute(FeatureId(DM::FEAT_COPIES))
                                     ->GetAttributeValue())
          .SetValue(20);
      roList.DeleteAttributeByIndex(k.uiDeleted);
    }
    if (k.fAddMember) Settings().AddAttribute(Attribute(FeatureId(DM::FEAT_MEDIA_TYPE), IntegerValue(3)));
    oRef.Close(true);
    EXPECT_EQ(fnItems().size(), 2u);
    m_apoManager->UndoLastTransaction();
    EXPECT_EQ(fnItems(), std::vector<int>({1, 2, 3}));
    EXPECT_EQ(Settings().FindAttribute(FeatureId(DM::FEAT_MEDIA_TYPE)), nullptr);
  }
}

// A member both transactions changed, destroyed by the later one: discarding
// the later one brings the member back with its value from between the two,
// and undoing the earlier one then gives it its first value.
TEST_F(TransactionTest, AMemberDestroyedByADiscardedTransactionKeepsItsEarlierBackups) {
  const auto fnSides = [this] {
    Attribute* po = Settings().FindAttribute(FeatureId(DM::FEAT_SIDES));
    return po != nullptr ? static_cast<IntegerValue&>(po->GetAttributeValue()).GetValue() : -1;
  };
  m_apoManager->RecordTransactions();
  Settings().AddAttribute(Attribute(FeatureId(DM::FEAT_SIDES), IntegerValue(7)));
  {
    TransactionRef oEarlier(*m_apoManager, false);
    static_cast<IntegerValue&>(Settings().FindAttribute(FeatureId(DM::FEAT_SIDES))->GetAttributeValue())
        .SetValue(8);
    oEarlier.Close(true);
  }
  TransactionRef oLater(*m_apoManager, false);
  static_cast<IntegerValue&>(Settings().FindAttribute(FeatureId(DM::FEAT_SIDES))->GetAttributeValue())
      .SetValue(9);
  Settings().DeleteAttributeInstance(Settings().FindAttribute(FeatureId(DM::FEAT_SIDES)));
  EXPECT_EQ(fnSides(), -1);
  oLater.Close(false);
  EXPECT_EQ(fnSides(), 8);
  ASSERT_TRUE(m_apoManager->CanUndo());
  m_apoManager->UndoLastTransaction();
  EXPECT_EQ(fnSides(), 7);
  EXPECT_EQ(Settings().GetSize(), 3u);
}

}  // namespace

// Dialogs opened one after another on one model, each a group closed with
// its OK (keep) or Cancel (discard): a Cancel takes back exactly what its own
// dialog changed, whatever the dialogs before it kept. A dialog may also
// create a setting for the first time, which records the settings holding it
// after the member it changed (that holder's backup then has the new value).
TEST_F(TransactionTest, ACancelledGroupUndoesItsChangesWhateverEarlierGroupsKept) {
  struct Case {
    const char* kpszName;
    const char* kpszDialogs;  // K keep, C cancel; lower case: also creates a setting
    int iCopies;
    bool fCreated;
  };
  const Case kaCases[] = {
      {"OK then Cancel", "Kc", 2, false},          {"Cancel then Cancel", "cc", 1, false},
      {"OK then OK then Cancel", "KKc", 3, false}, {"OK creating, then Cancel", "kC", 2, true},
      {"Cancel then OK", "cK", 3, false},          {"OK then Cancel then Cancel", "Kcc", 2, false},
      {"plain Cancels", "KC", 2, false},
  };
  m_apoManager->RecordTransactions();
  for (const Case& kro : kaCases) {
    SCOPED_TRACE(kro.kpszName);
    {
      // The same model, back at its start.
      TransactionRef oRef(*m_apoManager, false);
      CopiesValue().SetValue(1);
      if (Attribute* po = Settings().FindAttribute(FeatureId(DM::FEAT_MEDIA_TYPE)))
        Settings().DeleteAttributeInstance(po);
      oRef.Close(true);
    }
    int iValue = 2;
    for (const char* kpsz = kro.kpszDialogs; *kpsz != 0; ++kpsz) {
      TransactionRef oGroup(*m_apoManager, true);
      SetCopiesInTransaction(iValue++, true);
      if (*kpsz == 'k' || *kpsz == 'c') {
        TransactionRef oRef(*m_apoManager, false);
        if (Settings().FindAttribute(FeatureId(DM::FEAT_MEDIA_TYPE)) == nullptr)
          Settings().AddAttribute(Attribute(FeatureId(DM::FEAT_MEDIA_TYPE), IntegerValue(3)));
        oRef.Close(true);
      }
      oGroup.Close(*kpsz == 'K' || *kpsz == 'k');
      EXPECT_EQ(m_apoManager->GetOpenGroupTransactions().size(), 1u);
    }
    EXPECT_EQ(CopiesValue().GetValue(), kro.iCopies);
    EXPECT_EQ(Settings().FindAttribute(FeatureId(DM::FEAT_MEDIA_TYPE)) != nullptr, kro.fCreated);
  }
}
