// Feature clones: pairing and ending, adds for a clone going to its master,
// clones following their master's changes in the order they were begun,
// the masters that cannot be synchronised, and the explicit copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapabilitiesTestModel.h"
#include "DataModelVocabulary.h"
#include "EventNotification.h"
#include "FeatureChangeNotification.h"
#include "ListOfValuesSettingsReference.h"
#include "NotificationBundle.h"
#include "RecordedReports.h"
#include "Resolution.h"
#include "ValueId.h"

namespace DM = DataModelIds;

using namespace capabilitiestests;
using namespace recordedreports;

namespace {

// Options without parent, outside the media collection.

class CapabilitiesManagerClonesTest : public RecordingTest {
 protected:
  void SetUp() override {
    RecordingTest::SetUp();
    m_oModel.m_oStandard.GetSettingsContext().SetInactive(false);
    // The parentless features named here are the ones the tests pair, fill or refuse.
    // FEAT_COVER_FRONT, FEAT_PAGE_INSERT and FEAT_JOB_NAME are used further down without being in
    // this list.
    Support(Caps(), SettingIdentifier(),
            {DM::FEAT_ADJUST_BW_DARKNESS_MODE, DM::FEAT_ANTI_ALIASING, DM::FEAT_BLACK_ENHANCEMENT_LEVEL,
             DM::FEAT_SIDES, DM::FEAT_MEDIA_COL, DM::FEAT_COPIES, DM::FEAT_DEVICE_PRINTERMEM,
             DM::FEAT_PRINTER_RESOLUTION, DM::FEAT_COLORANT_LEVEL});
    // Puts a member below the media collection, so that the collection test has something beneath
    // the member list to copy and to look up.
    Support(Caps(), SettingIdentifier(DM::FEAT_MEDIA_COL), {DM::FEAT_MEDIA_TYPE});
  }
  // Gives the capability settings themselves. Writing through them bypasses the manager, which is
  // how the tests make a clone differ from its master without adding anything through the manager.
  Settings& Caps() { return m_oModel.Capabilities(); }
  CapabilitiesManager& Manager() { return m_oModel.m_oCapabilities; }
  // The supported values stored for the setting itself.
  std::vector<int32_t> Stored(const SettingIdentifier& kroSetting) {
    // The state is filled by the call and then dropped, so callers compare numbers only and learn
    // nothing here about whether the capability exists.
    Settings::SettingsStateEnum eState = Settings::SSET_NONEXISTENT;
    std::vector<ValueId> v;
    Caps().GetListOfOptions(Cap(kroSetting, DM::CAPTYPE_SUPPORTED_VALUES), eState).GetVectorOfValues(v);
    std::vector<int32_t> vNumbers;
    // The tests compare with bare numbers: 6801 is the transparency value, 6802 tab stock, 6803
    // pre-cut tabs, 6804 full-cut tabs, 6805 labels, 6807 heavyweight stationery and 6809 other.
    for (const ValueId& kro : v) vNumbers.push_back(kro.GetValueEnum());
    return vNumbers;
  }

  CapabilitiesTestModel m_oModel;
  // These three are ordinary features at the top level. The tests store media type values in them,
  // although none of them is FEAT_MEDIA_TYPE.
  const SettingIdentifier m_oMaster{DM::FEAT_ADJUST_BW_DARKNESS_MODE};
  const SettingIdentifier m_oFirstClone{DM::FEAT_ANTI_ALIASING};
  const SettingIdentifier m_oSecondClone{DM::FEAT_BLACK_ENHANCEMENT_LEVEL};
};

// Every add and remove before the end of the pairing names the clone, never the master, so the
// master's list can only change by redirection.
TEST_F(CapabilitiesManagerClonesTest, AddsAndRemovesForACloneGoToItsMasterAndTheCloneFollows) {
  Manager().BeginFeatureClone(m_oFirstClone, m_oMaster);
  SettingIdentifier oMaster;
  ASSERT_TRUE(Manager().IsFeatureClone(m_oFirstClone, oMaster));
  EXPECT_TRUE(oMaster == m_oMaster);

  Manager().AddOptionsCapability(m_oFirstClone, Values({DM::VAL_MEDIA_TYPE_TRANSPARENCY, DM::VAL_MEDIA_TYPE_TAB_STOCK}),
                                 false);
  EXPECT_EQ(Stored(m_oMaster), (std::vector<int32_t>{6801, 6802}));
  EXPECT_EQ(Stored(m_oFirstClone), (std::vector<int32_t>{6801, 6802}));
  // Removing 6801 from {6801, 6802} must leave {6802} on both sides. A removal applied to the
  // clone alone would leave the master with two values.
  Manager().RemoveOptionsCapability(m_oFirstClone, Values({DM::VAL_MEDIA_TYPE_TRANSPARENCY}));
  EXPECT_EQ(Stored(m_oMaster), std::vector<int32_t>{6802});
  EXPECT_EQ(Stored(m_oFirstClone), std::vector<int32_t>{6802});

  // Once ended, the clone keeps its own capabilities.
  Manager().EndFeatureClone(m_oFirstClone);
  EXPECT_FALSE(Manager().IsFeatureClone(m_oFirstClone, oMaster));
  // With false as the last argument the list is replaced: the clone still held {6802} from the
  // pairing and ends with {6805}, not {6802, 6805}.
  Manager().AddOptionsCapability(m_oFirstClone, Values({DM::VAL_MEDIA_TYPE_LABELS}), false);
  EXPECT_EQ(Stored(m_oMaster), std::vector<int32_t>{6802});
  EXPECT_EQ(Stored(m_oFirstClone), std::vector<int32_t>{6805});
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(CapabilitiesManagerClonesTest, TwoClonesSyncInBeginOrderAndTheMasterIsObservedUntilTheLastEnds) {
  Manager().AddOptionsCapability(m_oMaster, Values({DM::VAL_MEDIA_TYPE_TRANSPARENCY, DM::VAL_MEDIA_TYPE_TAB_STOCK}),
                                 false);
  Manager().BeginFeatureClone(m_oFirstClone, m_oMaster);
  Manager().BeginFeatureClone(m_oSecondClone, m_oMaster);
  // Beginning a clone copies the master's list at once; no later change to the master is needed
  // for the clones to hold it.
  EXPECT_EQ(Stored(m_oFirstClone), (std::vector<int32_t>{6801, 6802}));
  EXPECT_EQ(Stored(m_oSecondClone), (std::vector<int32_t>{6801, 6802}));

  // The first clone begun equals the master: the synchronisation stops there
  // and the second keeps what it was given behind the master's back.
  Caps().SetListOfOptions(Cap(m_oSecondClone, DM::CAPTYPE_SUPPORTED_VALUES), Values({DM::VAL_MEDIA_TYPE_OTHER}));
  // With true the values are added to those present. 6801 is already there, so the master stays at
  // {6801, 6802}, which is exactly what the first clone holds.
  Manager().AddOptionsCapability(m_oMaster, Values({DM::VAL_MEDIA_TYPE_TRANSPARENCY}), true);
  EXPECT_EQ(Stored(m_oSecondClone), std::vector<int32_t>{6809});
  // A change that reaches the first one writes every clone.
  Manager().AddOptionsCapability(m_oMaster, Values({DM::VAL_MEDIA_TYPE_PRE_CUT_TABS}), true);
  // 6803 makes the master differ from the first clone, so the synchronisation goes on to the
  // second. Its 6809 disappears because the whole list is written over it, not merged into it.
  EXPECT_EQ(Stored(m_oFirstClone), (std::vector<int32_t>{6801, 6802, 6803}));
  EXPECT_EQ(Stored(m_oSecondClone), (std::vector<int32_t>{6801, 6802, 6803}));

  // Ending one clone must leave the other paired: 6804 then reaches the second clone, while the
  // first stays at the three values it had.
  Manager().EndFeatureClone(m_oFirstClone);
  Manager().AddOptionsCapability(m_oMaster, Values({DM::VAL_MEDIA_TYPE_FULL_CUT_TABS}), true);
  EXPECT_EQ(Stored(m_oFirstClone), (std::vector<int32_t>{6801, 6802, 6803}));
  EXPECT_EQ(Stored(m_oSecondClone), (std::vector<int32_t>{6801, 6802, 6803, 6804}));

  Manager().EndFeatureClone(m_oSecondClone);
  // With no clone left, 6805 goes to the master alone and the former clone keeps its last
  // synchronised list.
  Manager().AddOptionsCapability(m_oMaster, Values({DM::VAL_MEDIA_TYPE_LABELS}), true);
  EXPECT_EQ(Stored(m_oSecondClone), (std::vector<int32_t>{6801, 6802, 6803, 6804}));
  // No notification reached the manager for a master it no longer knows.
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(CapabilitiesManagerClonesTest, BeginningAgainMovesACloneToItsNewMaster) {
  const SettingIdentifier koOtherMaster(DM::FEAT_SIDES);
  Manager().AddOptionsCapability(m_oMaster, Values({DM::VAL_MEDIA_TYPE_TRANSPARENCY}), false);
  Manager().AddOptionsCapability(koOtherMaster, Values({DM::VAL_MEDIA_TYPE_STATIONERY_HEAVYWEIGHT}), false);
  Manager().BeginFeatureClone(m_oFirstClone, m_oMaster);
  // There is no EndFeatureClone between the two calls. The second one must drop the old pairing
  // itself, since a clone has one master at a time.
  Manager().BeginFeatureClone(m_oFirstClone, koOtherMaster);
  SettingIdentifier oMaster;
  ASSERT_TRUE(Manager().IsFeatureClone(m_oFirstClone, oMaster));
  EXPECT_TRUE(oMaster == koOtherMaster);
  // The new master's list replaces the old copy: {6807}, not {6801, 6807}.
  EXPECT_EQ(Stored(m_oFirstClone), std::vector<int32_t>{6807});
  // The first master is no longer observed.
  Manager().AddOptionsCapability(m_oMaster, Values({DM::VAL_MEDIA_TYPE_TAB_STOCK}), true);
  // If the first master were still followed, its change would have brought {6801, 6802} here.
  EXPECT_EQ(Stored(m_oFirstClone), std::vector<int32_t>{6807});
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(CapabilitiesManagerClonesTest, StatusFeaturesAndCyclesAreRefusedWithOneReport) {
  const SettingIdentifier koStatus(DM::FEAT_COLORANT_LEVEL);
  const SettingIdentifier koCopies(DM::FEAT_COPIES);
  const SettingIdentifier koMemory(DM::FEAT_DEVICE_PRINTERMEM);
  // This pairing has to exist before the loop runs: the last case is a cycle only because
  // FEAT_COPIES is already a clone of FEAT_DEVICE_PRINTERMEM.
  Manager().BeginFeatureClone(koCopies, koMemory);
  struct Case {
    const char* kpszName;
    SettingIdentifier oClone;
    SettingIdentifier oMaster;
    const char16_t* kpszReport;
    const char16_t* kpszCondition;
  };
  // Both status refusals share this text, so only the condition in the report tells whether the
  // clone or the master was at fault.
  const char16_t* const kpszStatus = u"Status Features cannot participate in cloning.";
  const char16_t* const kpszCycle = u"A feature cannot be cloned from itself or from one of its own clones";
  // The clone is checked before the master: when both are status features, the expected condition
  // is the clone's and no second report follows.
  const Case cases[] = {
      {"status clone", koStatus, koCopies, kpszStatus, u"(!IsStatusFeatureIdWithContext(kroClone))"},
      {"status master", SettingIdentifier(DM::FEAT_JOB_NAME), koStatus, kpszStatus,
       u"(!IsStatusFeatureIdWithContext(kroMasterFeature))"},
      {"status both", koStatus, koStatus, kpszStatus, u"(!IsStatusFeatureIdWithContext(kroClone))"},
      {"itself", koCopies, koCopies, kpszCycle, u"(!fCycle)"},
      {"its own clone", koMemory, koCopies, kpszCycle, u"(!fCycle)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kpszName);
    // Reports add up until cleared, so each case has to start from zero for its counts of one to
    // hold.
    ClearReports();
    Manager().BeginFeatureClone(c.oClone, c.oMaster);
    EXPECT_EQ(CountReports(c.kpszReport), 1u);
    EXPECT_EQ(CountReports(c.kpszCondition), 1u);
    EXPECT_EQ(CountReports(u"Failure!"), 1u);
    SettingIdentifier oMaster;
    // The master is compared as well because FEAT_COPIES rightly remains a clone in the "itself"
    // case. What must not exist is the refused pair.
    EXPECT_FALSE(Manager().IsFeatureClone(c.oClone, oMaster) && oMaster == c.oMaster);
  }
  // The earlier pairing stands, and an add for the clone still ends at its master.
  SettingIdentifier oMaster;
  ASSERT_TRUE(Manager().IsFeatureClone(koCopies, oMaster));
  EXPECT_TRUE(oMaster == koMemory);
  // The range is added to the clone but read from the master, so an upper bound of 9 shows that
  // the add was redirected.
  Manager().AddIntegerRangeCapability(koCopies, 1, 9);
  int iLower = 0;
  int iUpper = 0;
  EXPECT_TRUE(Manager().GetIntegerRange(koMemory, iLower, iUpper));
  EXPECT_EQ(iUpper, 9);
}

TEST_F(CapabilitiesManagerClonesTest, AResolutionMasterIsReportedAtEverySynchronisationAndCopiesNothing) {
  const SettingIdentifier koResolution(DM::FEAT_PRINTER_RESOLUTION);
  const SettingIdentifier koClone{FeatureId(DM::FEAT_MEDIA_COL), FeatureId(DM::FEAT_PRINTER_RESOLUTION)};
  constexpr char16_t kReport[] = u"Feature cloning for resolution features haven't been implemented yet.";
  Manager().BeginFeatureClone(koClone, koResolution);
  EXPECT_EQ(CountReports(kReport), 1u);
  // The reports are not cleared after the first one from beginning the clone, so the
  // synchronisation caused by this change brings the total to two.
  Manager().AddResolutionsCapability(koResolution, {Resolution(300, 300, 3)}, false);
  EXPECT_EQ(CountReports(kReport), 2u);
  // Starts from a different state than the one expected, so that SSET_NONEXISTENT can only come
  // from the lookup.
  Settings::SettingsStateEnum eState = Settings::SSET_SPECIFIED;
  Caps().GetValue(Cap(koClone, DM::CAPTYPE_SUPPORTED_VALUES), eState);
  EXPECT_EQ(eState, Settings::SSET_NONEXISTENT);
}

TEST_F(CapabilitiesManagerClonesTest, ExplicitCopiesCopyOneCapabilityAndRefuseAStatusSource) {
  const SettingIdentifier koCopies(DM::FEAT_COPIES);
  const SettingIdentifier koMemory(DM::FEAT_DEVICE_PRINTERMEM);
  Manager().AddIntegerRangeCapability(koCopies, 1, 99);
  // The copies take the source first and the destination second, the reverse of BeginFeatureClone,
  // which takes the clone first and its master second.
  Manager().CopyRangeOfIntegerCapabilities(koCopies, koMemory);
  int iLower = 0;
  int iUpper = 0;
  ASSERT_TRUE(Manager().GetIntegerRange(koMemory, iLower, iUpper));
  EXPECT_EQ(std::make_pair(iLower, iUpper), std::make_pair(1, 99));

  Manager().AddOptionsCapability(m_oMaster, Values({DM::VAL_MEDIA_TYPE_TRANSPARENCY, DM::VAL_MEDIA_TYPE_PRE_CUT_TABS}),
                                 false);
  Manager().CopyOptionCapabilities(m_oMaster, m_oSecondClone);
  EXPECT_EQ(Stored(m_oSecondClone), (std::vector<int32_t>{6801, 6803}));

  ClearReports();
  Manager().CopyOptionCapabilities(SettingIdentifier(DM::FEAT_COLORANT_LEVEL), m_oSecondClone);
  EXPECT_EQ(CountReports(u"Status Features don't require capabilities."), 1u);
  // The refused copy must not clear or alter the destination, which keeps the list from the copy
  // before.
  EXPECT_EQ(Stored(m_oSecondClone), (std::vector<int32_t>{6801, 6803}));
}

// A collection's capabilities copy whole, its member list and what lies
// below it, and the support cache is emptied; a list of collections counts
// as a collection only through one of its items, and anything else is
// refused with nothing copied and the cache kept.
TEST_F(CapabilitiesManagerClonesTest, ACollectionCopiesWholeOntoACollectionOnly) {
  const SettingIdentifier koMediaCol(DM::FEAT_MEDIA_COL);
  Manager().AddOptionsCapability(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE),
                                 Values({DM::VAL_MEDIA_TYPE_TRANSPARENCY, DM::VAL_MEDIA_TYPE_PRE_CUT_TABS}), false);
  // Capabilities hold list items at index 0.
  const SettingIdentifier koInsertItem(DM::FEAT_PAGE_INSERT, 0u);
  // The beginning of the report shows which side was refused. A case with nullptr for its report
  // expects the copy to succeed.
  const char16_t* const kpszSource = u"The source setting, ";
  const char16_t* const kpszDestination = u"The destination setting, ";
  struct Case {
    const char* kpszName;
    SettingIdentifier oSource;
    SettingIdentifier oDestination;
    const char16_t* kpszReport;
  };
  // The refusals first: capabilities are kept per feature, whatever the item.
  const Case cases[] = {
      {"from a list of collections", SettingIdentifier(DM::FEAT_PAGE_INSERT),
       SettingIdentifier(DM::FEAT_COVER_FRONT), kpszSource},
      {"onto a list of collections", koMediaCol, SettingIdentifier(DM::FEAT_PAGE_INSERT), kpszDestination},
      {"from an integer", SettingIdentifier(DM::FEAT_COPIES), SettingIdentifier(DM::FEAT_COVER_FRONT),
       kpszSource},
      {"onto an integer", koMediaCol, SettingIdentifier(DM::FEAT_DEVICE_PRINTERMEM), kpszDestination},
      {"collection onto collection", koMediaCol, SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL),
       nullptr},
      {"onto an item of a list of collections", koMediaCol, koInsertItem, nullptr},
      {"from an item of a list of collections", koInsertItem, SettingIdentifier(DM::FEAT_COVER_FRONT),
       nullptr},
  };
  // The order of the cases matters because they share one model. The last one copies from the
  // insert item, which holds a collection only because the case before filled it. The refusals
  // expect no member list at their destinations, which later cases create.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kpszName);
    // A successful copy empties the cache, so every round fills it again before counting. Without
    // an entry to lose, the later comparison would prove nothing.
    ASSERT_TRUE(
        Manager().IsSupported(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE), true, true));
    const size_t cCached = Manager().GetIsSupportedCacheEntryCount();
    ASSERT_GT(cCached, 0u);
    ClearReports();
    Manager().CopyListOfAttributesCapabilities(c.oSource, c.oDestination);
    EXPECT_EQ(CountReports(u"Failure!"), c.kpszReport ? 1u : 0u);
    // Only a collection has a member list to look at.
    Settings::SettingsStateEnum eState = Settings::SSET_NONEXISTENT;
    // For the integer destination the lookup is skipped and the state keeps its initial
    // SSET_NONEXISTENT, which is what the refusal branch expects.
    if (c.oDestination.GetLeafFeatureEnum() != DM::FEAT_DEVICE_PRINTERMEM)
      Caps().GetValue(Cap(c.oDestination, DM::CAPTYPE_SUPPORTED_FEATURES), eState);
    if (c.kpszReport) {
      EXPECT_EQ(CountReports(c.kpszReport), 1u);
      EXPECT_EQ(eState, Settings::SSET_NONEXISTENT);
      EXPECT_EQ(Manager().GetIsSupportedCacheEntryCount(), cCached);
    } else {
      EXPECT_EQ(eState, Settings::SSET_SPECIFIED);
      // The values were added below the media collection, so finding them below the destination
      // shows that the copy went deeper than the member list.
      EXPECT_EQ(Stored(SettingIdentifier(c.oDestination, DM::FEAT_MEDIA_TYPE)),
                (std::vector<int32_t>{6801, 6803}));
      EXPECT_EQ(Manager().GetIsSupportedCacheEntryCount(), 0u);
    }
  }
}

TEST_F(CapabilitiesManagerClonesTest, DeliveriesOtherThanMasterChangesAreReportedAndTheRestIsStillSynchronised) {
  Manager().AddOptionsCapability(m_oMaster, Values({DM::VAL_MEDIA_TYPE_TRANSPARENCY}), false);
  Manager().BeginFeatureClone(m_oFirstClone, m_oMaster);
  // Changed behind the manager's back, so that a synchronisation shows.
  Caps().SetListOfOptions(Cap(m_oMaster, DM::CAPTYPE_SUPPORTED_VALUES), Values({DM::VAL_MEDIA_TYPE_TAB_STOCK}));
  // Delivers the master's change before the clone is altered. Afterwards the master holds 6802 and
  // the clone 6809, so the clone's value tells whether a later delivery synchronised it.
  m_oModel.m_oFeatureChanges.NotifyObservers();
  Caps().SetListOfOptions(Cap(m_oFirstClone, DM::CAPTYPE_SUPPORTED_VALUES), Values({DM::VAL_MEDIA_TYPE_OTHER}));
  ClearReports();
  const FeatureChangeNotification koChange(SettingsInstanceId(DM::SETTINGS_CAPABILITIES), m_oMaster,
                                           FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED));

  // The change names a registered master but comes without a bundle. It is reported and ignored,
  // and the clone stays at 6809.
  Manager().ProcessNotification(koChange, DM::OBSERVER_PRIORITY_VALUES_SUPPORTED_SYNC);
  EXPECT_EQ(CountReports(u"CapabilitiesManager received something other than a NotificationBundle"), 1u);
  EXPECT_EQ(Stored(m_oFirstClone), std::vector<int32_t>{6809});

  NotificationBundle oBundle;
  // The foreign notification goes in ahead of the valid one, so the clone can only reach 6802 if
  // processing continues past the reported entry.
  oBundle.AddNotification(EventNotification(EventId(DM::EVENT_SETTINGS_UNDO_STATE_CHANGED)));
  oBundle.AddNotification(koChange);
  ClearReports();
  Manager().ProcessNotification(oBundle, DM::OBSERVER_PRIORITY_VALUES_SUPPORTED_SYNC);
  EXPECT_EQ(CountReports(u"containing something other than a FeatureChangeNotification"), 1u);
  EXPECT_EQ(CountReports(u"Failure!"), 1u);
  EXPECT_EQ(Stored(m_oFirstClone), std::vector<int32_t>{6802});

  // The second clone was never begun in this test, so a well-formed change for it names a master
  // the manager does not know.
  NotificationBundle oUnknown;
  oUnknown.AddNotification(FeatureChangeNotification(SettingsInstanceId(DM::SETTINGS_CAPABILITIES), m_oSecondClone,
                                                     FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED)));
  ClearReports();
  Manager().ProcessNotification(oUnknown, DM::OBSERVER_PRIORITY_VALUES_SUPPORTED_SYNC);
  EXPECT_EQ(CountReports(u"The master feature was not registered in the FeatureCloneMap!"), 1u);
}

}  // namespace
