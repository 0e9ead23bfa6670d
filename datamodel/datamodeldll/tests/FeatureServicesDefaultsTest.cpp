// The feature services' operations over the defaults: settings put back to
// their defaults in one transaction and one mass set, the current settings
// copied into another store, and translators over one kind of defaults.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "../../observermanager/tests/NotificationTestSupport.h"
#include "AttributeBytesListTranslator.h"
#include "AttributeBytesRawList.h"
#include "DefaultsTestModel.h"
#include "ExceptionClasses.h"
#include "RecordedReports.h"
#include "SetOfSettingIds.h"
#include "FeatureRef.h"

namespace DM = DataModelIds;

using namespace recordedreports;

namespace {

using namespace defaultstests;

// Records the staged reports of the current settings while it lives.
class CurrentWatcher {
 public:
  // The destructor must repeat these arguments one for one: the observer is a member, so a
  // registration left behind would refer to a destroyed object.
  explicit CurrentWatcher(DefaultsModel& ro) : m_ro(ro) {
    m_ro.RegisterObserver(m_oObserver, SettingsInstanceId(DM::SETTINGS_CURRENT), SettingIdentifier(DM::FEAT_ANY),
                          kStaged);
  }
  // The model is still alive here because each test declares the watcher after its model, and
  // locals are destroyed in reverse order.
  ~CurrentWatcher() {
    m_ro.UnregisterObserver(m_oObserver, SettingsInstanceId(DM::SETTINGS_CURRENT), SettingIdentifier(DM::FEAT_ANY),
                            kStaged);
  }
  // The features reported in each delivery, ascending.
  std::vector<std::vector<int32_t>> Deliveries() const {
    // Each delivery keeps its own inner vector, so {{a, b}} (one delivery of two features) differs
    // from {{a}, {b}} (two deliveries). Only the copies are sorted; vLog keeps the order of
    // arrival.
    std::vector<std::vector<int32_t>> v;
    for (const notificationtests::Delivery& ko : vLog) {
      v.push_back(ko.vFeatures);
      std::sort(v.back().begin(), v.back().end());
    }
    return v;
  }
  // Must stay declared before m_oObserver: members are initialised in declaration order, and the
  // observer is constructed from vLog. Tests clear it between steps to look at later deliveries
  // alone.
  std::vector<notificationtests::Delivery> vLog;

 private:
  DefaultsModel& m_ro;
  notificationtests::RecordingObserver m_oObserver{vLog, "current"};
};

typedef std::vector<std::vector<int32_t>> Deliveries;

class FeatureServicesDefaultsTest : public RecordingTest {};

// The wildcard feature and a capability are reported and skipped (a filter
// made for features reports the capability too); the filter decides about
// the rest; one undoable transaction restores it all.
TEST_F(FeatureServicesDefaultsTest, ListedSettingsGoBackToTheirDefaultsInOneTransaction) {
  struct Case {
    DM::FeaturesParticipatingInFormatEnum eParticipation;
    int iLimit;
    std::vector<int32_t> vDelivered;
    size_t uiFilterReports;
  };
  // FillCopiesAndLimit leaves copies at 5 and the limit at 6, with defaults 1 and 2. The first
  // filter admits both, so the result is 1 and 2; the second refuses the limit, which stays 6 and
  // is missing from the delivery.
  const Case cases[] = {{DM::FPE_ALL_FEATURES, 2, {DM::FEAT_COPIES, DM::FEAT_LIMIT}, 0},
                        {DM::FPE_DEFAULT_SETTINGS_FEATURES, 6, {DM::FEAT_COPIES}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eParticipation);
    DefaultsModel oModel;
    FillCopiesAndLimit(oModel);
    // Watching starts after the model is filled, so the values set up there are not among the
    // deliveries.
    CurrentWatcher oWatcher(oModel);
    ClearReports();
    SetOfSettingIds oSet;
    oSet.InsertSetting(SettingIdentifier(DM::FEAT_ANY));
    oSet.InsertSetting(SettingIdentifier(DM::FEAT_COPIES));
    oSet.InsertSetting(SettingIdentifier(DM::FEAT_LIMIT));
    oSet.InsertSetting(SettingIdentifier(SettingIdentifier(DM::FEAT_COPIES), DM::CAPTYPE_SUPPORTED_VALUES));
    oModel.SetToDefaultValues(oSet, c.eParticipation, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);

    EXPECT_EQ(IntOf(oModel.Current(), DM::FEAT_COPIES), 1);
    EXPECT_EQ(IntOf(oModel.Current(), DM::FEAT_LIMIT), c.iLimit);
    // A single inner list: the changes arrive together, not in one delivery per setting.
    EXPECT_EQ(oWatcher.Deliveries(), Deliveries{c.vDelivered});
    EXPECT_EQ(oModel.uiClearPrevious, 1u);
    // One filter is asked for and serves the whole set.
    EXPECT_EQ(oModel.vAsked, (std::vector<Asked>{{c.eParticipation, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE}}));
    EXPECT_EQ(CountReports(u"FeatureIdWithContext(FEAT_ANY) has been passed in as the SettingIdWithContext to set to "
                           u"a default value. This is invalid."),
              1u);
    EXPECT_EQ(CountReports(u"This class expects to receive only FeatureIdWithContext classes, but something else has "
                           u"been passed in: "),
              1u);
    EXPECT_EQ(CountReports(u"This filter is only compatible with Features."), c.uiFilterReports);
    // The wildcard and the capability give one failure each, and the second filter adds its own
    // about the capability: 2 in the first case, 3 in the second.
    EXPECT_EQ(CountReports(u"Failure!"), 2u + c.uiFilterReports);

    ASSERT_TRUE(oModel.CanUndo());
    // A single undo must bring back both values, which it could not do if each setting had its own
    // transaction.
    oModel.UndoLastTransaction();
    EXPECT_EQ(IntOf(oModel.Current(), DM::FEAT_COPIES), 5);
    EXPECT_EQ(IntOf(oModel.Current(), DM::FEAT_LIMIT), 6);
  }
}

TEST_F(FeatureServicesDefaultsTest, InsideAnOuterMassSetNothingGoesOutUntilItEnds) {
  DefaultsModel oModel;
  FillCopiesAndLimit(oModel);
  CurrentWatcher oWatcher(oModel);
  ClearReports();
  SetOfSettingIds oSet;
  oSet.InsertSetting(SettingIdentifier(DM::FEAT_COPIES));
  // The reset's own mass set is nested inside this one, and only the outermost end may let
  // notifications out.
  oModel.BeginMassSet();
  oModel.SetToDefaultValues(oSet, DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
  // The store is written at once; it is only the notification that waits.
  EXPECT_EQ(IntOf(oModel.Current(), DM::FEAT_COPIES), 1);
  EXPECT_TRUE(oWatcher.vLog.empty());
  oModel.EndMassSet();
  EXPECT_EQ(oWatcher.Deliveries(), Deliveries{{DM::FEAT_COPIES}});

  // An empty set changes nothing and leaves no hold behind.
  oWatcher.vLog.clear();
  oModel.SetToDefaultValues(SetOfSettingIds(), DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE);
  EXPECT_EQ(IntOf(oModel.Current(), DM::FEAT_LIMIT), 6);
  // A hold left over from the empty reset would keep this change from the watcher, so its delivery
  // shows that begin and end were balanced.
  PutCurrent(oModel, DM::FEAT_LIMIT, 7);
  oModel.NotifyObservers();
  EXPECT_EQ(oWatcher.Deliveries(), Deliveries{{DM::FEAT_LIMIT}});
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

// A model whose reference to the limit cannot be made.
class ThrowingModel : public DefaultsModel {
 public:
  // SetToDefaultValues reaches this override through the virtual call, so the failure comes from
  // the middle of a reset.
  OdqUniquePtr<FeatureRef> GetFeature(const SettingIdentifier& kroSetting) override {
    vAskedFor.push_back(kroSetting.GetLeafFeatureEnum());
    if (kroSetting.GetLeafFeatureEnum() == DM::FEAT_LIMIT) throw std::runtime_error("no reference");
    return DefaultsModel::GetFeature(kroSetting);
  }
  std::vector<int32_t> vAskedFor;
};

// What the reset changed before it threw is undone, and the notifications
// are no longer held.
TEST_F(FeatureServicesDefaultsTest, AResetThatThrowsLeavesTheSettingsAndTheHoldAsTheyWere) {
  ThrowingModel oModel;
  FillCopiesAndLimit(oModel);
  CurrentWatcher oWatcher(oModel);
  SetOfSettingIds oSet;
  oSet.InsertSetting(SettingIdentifier(DM::FEAT_COPIES));
  oSet.InsertSetting(SettingIdentifier(DM::FEAT_LIMIT));
  ClearReports();
  EXPECT_THROW(oModel.SetToDefaultValues(oSet, DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE),
               std::runtime_error);
  // Copies come first, so the reset was past them when the limit threw; in the other order nothing
  // would have been changed and the undo would go untested.
  EXPECT_EQ(oModel.vAskedFor, (std::vector<int32_t>{DM::FEAT_COPIES, DM::FEAT_LIMIT}));
  EXPECT_EQ(IntOf(oModel.Current(), DM::FEAT_COPIES), 5);
  EXPECT_EQ(IntOf(oModel.Current(), DM::FEAT_LIMIT), 6);
  // Drops whatever the reset and its undo delivered, so that only the next change is judged.
  oWatcher.vLog.clear();
  PutCurrent(oModel, DM::FEAT_LIMIT, 7);
  oModel.NotifyObservers();
  EXPECT_EQ(oWatcher.Deliveries(), Deliveries{{DM::FEAT_LIMIT}});
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(FeatureServicesDefaultsTest, TheCurrentSettingsTheFilterAdmitsGoIntoAnotherStore) {
  // The second number is the limit expected in the defaults: 6 is copied from the current
  // settings, 2 is the old default, kept because the filter refuses the limit.
  const std::pair<DM::FeaturesParticipatingInFormatEnum, int> kaCases[] = {{DM::FPE_ALL_FEATURES, 6},
                                                                           {DM::FPE_DEFAULT_SETTINGS_FEATURES, 2}};
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.first);
    DefaultsModel oModel;
    FillCopiesAndLimit(oModel);
    ClearReports();
    oModel.AssignCurrentSettingsToThisSettings(oModel.Defaults(), kr.first, DM::IOECONTEXT_INCLUSIVE,
                                               DM::IOEFE_INCLUSIVE);
    EXPECT_EQ(IntOf(oModel.Defaults(), DM::FEAT_COPIES), 5);
    EXPECT_EQ(IntOf(oModel.Defaults(), DM::FEAT_LIMIT), kr.second);
    EXPECT_EQ(oModel.vAsked, (std::vector<Asked>{{kr.first, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE}}));
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
    EXPECT_EQ(CountReports(u"ASSIGN_CURRENT_SETTINGS_TO_OTHER_SETTINGS: Target Settings: SETTINGS_DEFAULT "
                           u"(DEFAULT_SETTINGS_STANDARD)"),
              1u);
  }
}

// ACTIVE and the active kind give translators over the same store; the
// filter includes only the participating features.
TEST_F(FeatureServicesDefaultsTest, ATranslatorForDefaultsExportsTheParticipatingFeaturesOfItsKind) {
  DefaultsModel oModel;
  FillCopiesAndLimit(oModel);
  // Only copies are put into the printer kind, so a limit of -1 from it means absent and not
  // filtered out.
  Put(oModel.Of(Kind::DEFAULT_SETTINGS_PRINTER), DM::FEAT_COPIES, 9);
  ClearReports();
  struct Case {
    Kind eKind;
    DM::FeaturesParticipatingInFormatEnum eParticipation;
    // iJobCopies is compared with FEAT_LIMIT below.
    int iCopies, iJobCopies;  // read back from the exported list, -1 absent
  };
  const Case cases[] = {
      {Kind::DEFAULT_SETTINGS_ACTIVE, DM::FPE_ALL_FEATURES, 1, 2},
      {Kind::DEFAULT_SETTINGS_STANDARD, DM::FPE_ALL_FEATURES, 1, 2},
      {Kind::DEFAULT_SETTINGS_STANDARD, DM::FPE_DEFAULT_SETTINGS_FEATURES, 1, -1},
      {Kind::DEFAULT_SETTINGS_PRINTER, DM::FPE_ALL_FEATURES, 9, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eKind);
    SCOPED_TRACE(c.eParticipation);
    // One model serves all cases, so the recorded filter requests must be emptied for each.
    oModel.vAsked.clear();
    const AttributeBytesRawList koList =
        oModel.GetAttributeBytesListTranslatorForDefaultSettings(c.eParticipation, c.eKind)->ExportSettings();
    EXPECT_EQ(oModel.vAsked,
              (std::vector<Asked>{{c.eParticipation, DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE}}));
    // Read back into a fresh store.
    DefaultsModel oOther;
    // This store starts without the two features, so a value read from it can only have come from
    // the list.
    Settings& roInto = oOther.Of(Kind::DEFAULT_SETTINGS_SUPPLEMENTAL);
    // The import filter admits all features: what is missing afterwards was left out by the
    // export.
    AttributeBytesListTranslator(oOther.m_oCreator.CreateAttributeFilter(DM::FPE_ALL_FEATURES, DM::IOECONTEXT_INCLUSIVE,
                                                                          DM::IOEFE_INCLUSIVE),
                                 roInto)
        .ImportSettings(koList, AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION, AttributeTranslator::E_ACTION_REPLACE);
    EXPECT_EQ(IntOf(roInto, DM::FEAT_COPIES), c.iCopies);
    EXPECT_EQ(IntOf(roInto, DM::FEAT_LIMIT), c.iJobCopies);
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

}  // namespace
