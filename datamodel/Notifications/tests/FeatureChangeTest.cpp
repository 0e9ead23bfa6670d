// Feature-change identifiers, subjects and notifications, and the
// feature-change observer manager's registration fan-out.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "BaseFeatureChangeRegistrationOperator.h"
#include "FeatureChangeObserverManager.h"
#include "FeatureChangeRegisterOperator.h"
#include "FeatureChangeUnregisterOperator.h"
#include "../../observermanager/tests/NotificationTestSupport.h"
#include "RecordedReports.h"
#include "SetOfSettingIds.h"

namespace DM = DataModelIds;

using namespace notificationtests;
using namespace recordedreports;
using ordantest::kImmediate;
using ordantest::kStaged;

namespace {

// Feature changes are followed from the bare change kind, through subjects made of settings
// instance, setting and change, to the manager that registers observers for those subjects and
// delivers to them. A register or unregister operator passed to RegistrationOperation decides
// whether a subject is added or dropped; AddNotification then queues or delivers, and
// NotifyObservers sends what is staged. Wildcards are welcome in registrations but reported in
// notifications. Several tests send the same settings singly and as a set, because both ways must
// be heard alike.
class FeatureChangeTest : public RecordingTest {};

// Takes plain numbers so that tables stay short and values outside the range can be built too,
// which the identifier reports but keeps.
FeatureChangeId ChangeOf(int32_t n) { return FeatureChangeId(static_cast<DM::FeatureChangeEnum>(n)); }

TEST_F(FeatureChangeTest, ChangeWildcardsMatchAsTheTablesSay) {
  struct Case {
    int32_t a, b;
    bool fBoth, fOnlyRight;
  };
  // 22001 matches every kind tried here, while 22013 matches 22003 but not 22014. Two-sided
  // matching gives the same answer when a pair is swapped; right-only matching does not: 22003
  // against 22001 matches, 22001 against 22003 does not.
  const Case cases[] = {
      {22013, 22014, false, false}, {22014, 22013, false, false}, {22001, 22014, true, false},
      {22014, 22001, true, true},   {22001, 22003, true, false},  {22003, 22001, true, true},
      {22003, 22013, true, true},   {22013, 22003, true, false},  {22003, 22004, false, false},
      {22013, 22013, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    EXPECT_EQ(ChangeOf(c.a).IsEqualWithWildcards(ChangeOf(c.b)), c.fBoth);
    EXPECT_EQ(ChangeOf(c.a).IsEqualWithWildcardsOnlyOnRight(ChangeOf(c.b)), c.fOnlyRight);
  }
  // A wildcard on the left merely fails to match at this level. Subjects, in contrast, report it.
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(FeatureChangeTest, NamesRangeAndParents) {
  EXPECT_EQ(Str(ChangeOf(22003).GetDumpDisplayString(true)), u"FEAT_CHANGE_VALUE_CHANGED");
  EXPECT_EQ(Str(ChangeOf(22003).GetDumpDisplayString(false)), u"FeatureChangeId=22003");
  // 22016 lies one past the end marker 22015. The static name lookup and the constructor each
  // leave their own report, so the two counts below don't disturb each other.
  EXPECT_EQ(Str(FeatureChangeId::GetDebugDisplayString(static_cast<DM::FeatureChangeEnum>(22016))), u"UNKNOWN!");
  EXPECT_EQ(CountReports(u"Unrecognized FeatureChangeEnum of 22016"), 1u);
  const FeatureChangeId oOutside = ChangeOf(22016);
  EXPECT_EQ(oOutside.GetFeatureChangeEnum(), 22016);
  EXPECT_EQ(CountReports(u"BEGIN_FEAT_CHANGE_ENUMS (22001) <-> FEAT_CHANGE_NO_MORE_FEAT_CHANGES (22015)"), 1u);
  EXPECT_TRUE(ChangeOf(22003).HasParent());
  EXPECT_FALSE(ChangeOf(22013).HasParent());
  // HasParent is false for 22013, so callers are expected to test it first. GetParent still
  // answers with 22001, but leaves the report counted on the next line.
  EXPECT_EQ(ChangeOf(22013).GetParent(), ChangeOf(22001));
  EXPECT_EQ(CountReports(u"(m_eFeatureChangeEnum != DataModelIds::FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED)"), 1u);
  EXPECT_EQ(FeatureChangeId().GetFeatureChangeEnum(), DM::FEAT_CHANGE_ANY);
}

TEST_F(FeatureChangeTest, SubjectHashesAreOneParkMillerStepOverTheTriple) {
  struct Case {
    SettingIdentifier oSetting;
    uint32_t uiChecksum;
    DWORD uiHash;
  };
  // A Park-Miller step multiplies by 16807 modulo 2147483647, so the two rows can be checked
  // against each other. The checksums differ by 84035, and 84035 times 16807 is 1412376245. Added
  // to 1660221950 that makes 3072598195, and taking off 2147483647 leaves 925114548, the hash of
  // the first row.
  const Case cases[] = {{SettingIdentifier(DataModelIds::FEAT_MS_COPIES), 84035u, 925114548u}, {SettingIdentifier(), 0u, 1660221950u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uiChecksum);
    EXPECT_EQ(c.oSetting.GetSettingIdWithContextChecksum(), c.uiChecksum);
    const FeatureChangeObserverSubject o(SettingsInstanceId(DM::SETTINGS_CURRENT), c.oSetting,
                                         FeatureChangeId(DM::FEAT_CHANGE_VALUE_CHANGED));
    EXPECT_EQ(o.GetHashValue(), c.uiHash);
    // Computing from the loose parts must give the same hash as a built subject; if the two
    // drifted apart, a hash made one way would no longer find an entry stored the other way.
    EXPECT_EQ(FeatureChangeObserverSubject::CalculateHashValue(c.uiChecksum, ChangeOf(22003),
                                                               SettingsInstanceId(DM::SETTINGS_CURRENT)),
              c.uiHash);
  }
  // A sum past 2^31 reads as negative and still lands in the generator's range.
  const DWORD uiWrapped = FeatureChangeObserverSubject::CalculateHashValue(
      0xF0000000u, ChangeOf(22003), SettingsInstanceId(DM::SETTINGS_TEMP));
  // 0xF0000000 is 4026531840, well above 2^31. DWORD is unsigned, so a result left negative would
  // read as at least 2147483648 and fail this comparison.
  EXPECT_LT(uiWrapped, 2147483647u);
}

TEST_F(FeatureChangeTest, SubjectsCarryWildcardsAndCapabilitiesTurnIntoTheirFeatureForm) {
  const SettingsInstanceId oCurrent(DM::SETTINGS_CURRENT), oAny(DM::SETTINGS_ANY);
  // A wildcard in one of the three parts is enough: the instance, the change (22013 counts as one)
  // or an element of the setting's path. The first subject has none and is the control.
  EXPECT_FALSE(
      FeatureChangeObserverSubject(oCurrent, SettingIdentifier(DataModelIds::FEAT_MS_COPIES), ChangeOf(22003)).HasWildcards());
  EXPECT_TRUE(FeatureChangeObserverSubject(oAny, SettingIdentifier(DataModelIds::FEAT_MS_COPIES), ChangeOf(22003)).HasWildcards());
  EXPECT_TRUE(
      FeatureChangeObserverSubject(oCurrent, SettingIdentifier(DataModelIds::FEAT_MS_COPIES), ChangeOf(22013)).HasWildcards());
  EXPECT_TRUE(FeatureChangeObserverSubject(oCurrent, SettingIdentifier(DataModelIds::FEAT_COVER_FRONT, DM::FEAT_ANY), ChangeOf(22003))
                  .HasWildcards());

  // The supported-features capability with a value change is stored as the plain feature with
  // change 22010. Equality alone would not do, since equal subjects must also hash alike to meet
  // in a hashed lookup.
  const FeatureChangeObserverSubject oCapability(
      oCurrent, SettingIdentifier(DataModelIds::FEAT_COVER_FRONT, DM::CAPTYPE_SUPPORTED_FEATURES), ChangeOf(22003));
  const FeatureChangeObserverSubject oFeatureForm(oCurrent, SettingIdentifier(DataModelIds::FEAT_COVER_FRONT), ChangeOf(22010));
  EXPECT_TRUE(oCapability.IsEqual(oFeatureForm));
  EXPECT_EQ(oCapability.GetHashValue(), oFeatureForm.GetHashValue());

  // Only-on-right matching of a registration with the kind wildcards.
  const FeatureChangeObserverSubject oValue(oCurrent, SettingIdentifier(DataModelIds::FEAT_MS_COPIES), ChangeOf(22003));
  const FeatureChangeObserverSubject oParent(oCurrent, SettingIdentifier(DataModelIds::FEAT_MS_COPIES), ChangeOf(22014));
  const FeatureChangeObserverSubject oAnyButParent(oCurrent, SettingIdentifier(DataModelIds::FEAT_MS_COPIES), ChangeOf(22013));
  const FeatureChangeObserverSubject oAnyChange(oAny, SettingIdentifier(DataModelIds::FEAT_MS_COPIES), ChangeOf(22001));
  // The registration stands on the right and the concrete change on the left. The "any but parent"
  // kind takes 22003 and refuses 22014, whereas 22001 with any instance takes 22014 as well.
  EXPECT_TRUE(oValue.IsEqualWithWildcardsOnlyOnRight(oAnyButParent));
  EXPECT_FALSE(oParent.IsEqualWithWildcardsOnlyOnRight(oAnyButParent));
  EXPECT_TRUE(oParent.IsEqualWithWildcardsOnlyOnRight(oAnyChange));
  // Counted before the next comparison, which puts wildcards on the left on purpose. That subject
  // has two of them, the instance and the change, in line with the two reports expected.
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
  EXPECT_TRUE(oAnyChange.IsEqualWithWildcardsOnlyOnRight(oValue) == false);
  EXPECT_EQ(CountReports(u"Only expect to see a wildcard in the right-hand object"), 2u);

  // Strict order among distinct subjects.
  EXPECT_NE(oValue.LessThan(oParent), oParent.LessThan(oValue));
  // Together with the line above, this asks for a strict order: exactly one of two different
  // subjects is less than the other, and none is less than itself.
  EXPECT_FALSE(oValue.LessThan(oValue));
  EXPECT_NE(Str(oValue.GetDumpDisplayString(true)).find(u"SETTINGS_CURRENT | FEAT_CHANGE_VALUE_CHANGED"), std::u16string::npos);
}

// Counts what a registration leaves in a manager by sending every concrete
// triple of the setting and seeing how many the observer hears.
class FeatureChangeObserverManagerTest : public RecordingTest {
 protected:
  // Shared by the observers of a test; HeardOf empties it before sending, so earlier deliveries
  // don't count.
  std::vector<Delivery> m_vLog;
  FeatureChangeObserverManager m_oManager{CXString(u"DataModelFeatureChangeObserverManager"), true};
  // Returns the size of the last delivery only, so it suits staged priorities, where everything
  // sent arrives in one bundle. The two wildcard kinds are left out of the loops because
  // notifications may not carry them. With nothing heard the log is empty and the answer is 0.
  size_t HeardOf(int32_t nFeature) {
    m_vLog.clear();
    for (int32_t i = DM::SETTINGS_CURRENT; i <= DM::SETTINGS_TEMP; ++i)
      for (int32_t c = DM::FEAT_CHANGE_STATE_CHANGED; c <= DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED; ++c)
        if (c != DM::FEAT_CHANGE_ANY_BUT_PARENT_SPECIFIED_OR_CREATED)
          m_oManager.AddNotification(SettingsInstanceId(static_cast<DM::SettingsEnum>(i)),
                                     SettingIdentifier(F(nFeature)), ChangeOf(c));
    m_oManager.NotifyObservers();
    return m_vLog.empty() ? 0 : m_vLog.back().vFeatures.size();
  }
};

TEST_F(FeatureChangeObserverManagerTest, WildcardInstancesAndChangesFanOutAndUnregisterExactly) {
  struct Case {
    int32_t nChange;
    size_t cHeard;
  };
  // The loops send 12 concrete changes for each of 7 instances, 84 in all. With 22013 the parent
  // change is not heard, which takes off one per instance and leaves 77.
  for (const Case& c : {Case{22001, 84}, Case{22013, 77}}) {
    SCOPED_TRACE(c.nChange);
    RecordingObserver o(m_vLog, "o");
    FeatureChangeRegisterOperator oRegister(m_oManager);
    FeatureChangeUnregisterOperator oUnregister(m_oManager);
    m_oManager.RegistrationOperation(oRegister, o, SettingsInstanceId(DM::SETTINGS_ANY),
                                     SettingIdentifier(DataModelIds::FEAT_MS_COPIES), ChangeOf(c.nChange), 26012);
    EXPECT_EQ(HeardOf(5), c.cHeard);
    // Another setting stays silent, so the fan-out covers instances and changes but not settings.
    EXPECT_EQ(HeardOf(6), 0u);
    m_oManager.RegistrationOperation(oUnregister, o, SettingsInstanceId(DM::SETTINGS_ANY),
                                     SettingIdentifier(DataModelIds::FEAT_MS_COPIES), ChangeOf(c.nChange), 26012);
    // Unregistering with the same wildcards has to remove every subject that registering added.
    // Both cases use one manager, so a leftover would also spoil the second count.
    EXPECT_FALSE(m_oManager.HasObservers());
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(FeatureChangeObserverManagerTest, ASettingWildcardIsMatchedWhenSending) {
  RecordingObserver o(m_vLog, "o");
  FeatureChangeRegisterOperator oRegister(m_oManager);
  // Unlike an instance or change wildcard, this one can't be spread over a fixed list of values,
  // as the path in front of the feature is open.
  m_oManager.RegistrationOperation(oRegister, o, SettingsInstanceId(DM::SETTINGS_CURRENT),
                                   SettingIdentifier(DM::FEAT_ANY, DataModelIds::FEAT_MEDIA_COL), ChangeOf(22003), 26012);
  m_oManager.AddNotification(SettingsInstanceId(DM::SETTINGS_CURRENT), SettingIdentifier(DataModelIds::FEAT_COVER_FRONT, DataModelIds::FEAT_MEDIA_COL),
                             ChangeOf(22003));
  m_oManager.AddNotification(SettingsInstanceId(DM::SETTINGS_CURRENT), SettingIdentifier(DataModelIds::FEAT_MEDIA_COL),
                             ChangeOf(22003));
  m_oManager.AddNotification(SettingsInstanceId(DM::SETTINGS_CURRENT), SettingIdentifier(DataModelIds::FEAT_COVER_FRONT),
                             ChangeOf(22003));
  m_oManager.NotifyObservers();
  ASSERT_EQ(m_vLog.size(), 1u);
  // 210 is the number recorded for the media collection. It is heard inside the front cover and
  // also on its own, so the wildcard matches an empty path too; the front cover alone is not
  // heard.
  EXPECT_EQ(m_vLog[0].vFeatures, (std::vector<int32_t>{210, 210}));
}

TEST_F(FeatureChangeObserverManagerTest, BadRegistrationsAreReportedAndStillTakeEffect) {
  RecordingObserver o(m_vLog, "o");
  FeatureChangeRegisterOperator oRegister(m_oManager);
  // Two things are wrong at once: the priority, and a capability where a feature is wanted. Each
  // leaves its own report.
  m_oManager.RegistrationOperation(oRegister, o, SettingsInstanceId(DM::SETTINGS_CURRENT),
                                   SettingIdentifier(DataModelIds::FEAT_COVER_FRONT, DM::CAPTYPE_SUPPORTED_FEATURES), ChangeOf(22003),
                                   26022);
  EXPECT_EQ(CountReports(u"Invalid priority (26022)!"), 1u);
  EXPECT_EQ(CountReports(u"not a CapabilityIdWithContext"), 1u);
  // The registration was for the capability with change 22003, yet it hears the plain feature with
  // 22010, which is the form the subject was turned into. It is also served at the rejected
  // priority, 26022.
  m_oManager.AddNotification(SettingsInstanceId(DM::SETTINGS_CURRENT), SettingIdentifier(DataModelIds::FEAT_COVER_FRONT),
                             ChangeOf(22010));
  m_oManager.NotifyObservers();
  ASSERT_EQ(m_vLog.size(), 1u);
  EXPECT_EQ(m_vLog[0].uiPriority, 26022u);
}

TEST_F(FeatureChangeObserverManagerTest, AnExactRegistrationIsHeardExactlyWhileItLasts) {
  RecordingObserver o(m_vLog, "o");
  FeatureChangeRegisterOperator oRegister(m_oManager);
  FeatureChangeUnregisterOperator oUnregister(m_oManager);
  const SettingsInstanceId oCurrent(DM::SETTINGS_CURRENT);
  // The operator passed in decides what happens, so this helper drops registrations as well as
  // adding them.
  auto Register = [&](BaseFeatureChangeRegistrationOperator& roOperation, int32_t nFeature) {
    m_oManager.RegistrationOperation(roOperation, o, oCurrent, SettingIdentifier(F(nFeature)), ChangeOf(22003), 26012);
  };
  // The features heard of when 5, 6 and 7 change, one by one and as a set.
  auto Heard = [&]() {
    m_vLog.clear();
    SetOfSettingIds oSet;
    for (int32_t n : {5, 6, 7}) {
      m_oManager.AddNotification(oCurrent, SettingIdentifier(F(n)), ChangeOf(22003));
      oSet.InsertSetting(SettingIdentifier(F(n)));
    }
    m_oManager.NotifyObservers();
    // The second round sends the same three settings as one set, after the first round has been
    // delivered. Each registered feature should therefore appear twice in the result, once per
    // round.
    m_oManager.AddNotification(oCurrent, oSet, ChangeOf(22003));
    m_oManager.NotifyObservers();
    std::vector<int32_t> v;
    for (const Delivery& ko : m_vLog) v.insert(v.end(), ko.vFeatures.begin(), ko.vFeatures.end());
    return v;
  };
  EXPECT_TRUE(Heard().empty());
  Register(oRegister, 5);
  Register(oRegister, 6);
  // Setting 7 is sent in both rounds but never registered, so it must not appear.
  EXPECT_EQ(Heard(), (std::vector<int32_t>{5, 6, 5, 6}));
  Register(oUnregister, 5);
  EXPECT_EQ(Heard(), (std::vector<int32_t>{6, 6}));
  // Registering again after a drop has to work in full, in case the manager keeps something about
  // a subject whose last observer has gone.
  Register(oRegister, 5);
  EXPECT_EQ(Heard(), (std::vector<int32_t>{5, 6, 5, 6}));
  Register(oUnregister, 5);
  Register(oUnregister, 6);
  EXPECT_TRUE(Heard().empty());
  EXPECT_FALSE(m_oManager.HasObservers());
}

// A set is heard as its members sent one by one in its order are, whatever
// is registered and whatever an immediate observer registers or drops
// while the set is being sent.
TEST_F(FeatureChangeObserverManagerTest, ASetIsHeardAsItsMembersOneByOne) {
  const SettingsInstanceId oCurrent(DM::SETTINGS_CURRENT);
  SetOfSettingIds oSet;
  // The set has twelve members: ten plain settings, one nested setting and one capability, which
  // is heard in its feature form. Iteration uses the set's own order, and that order decides what
  // a change made during delivery can still affect.
  for (int32_t n = 5; n <= 14; ++n) oSet.InsertSetting(SettingIdentifier(F(n)));
  oSet.InsertSetting(SettingIdentifier(DataModelIds::FEAT_COVER_FRONT, DataModelIds::FEAT_MEDIA_COL));
  oSet.InsertSetting(SettingIdentifier(DataModelIds::FEAT_COVER_FRONT, DM::CAPTYPE_SUPPORTED_FEATURES));
  struct Registration {
    const char* pszObserver;
    DM::SettingsEnum eInstance;
    SettingIdentifier oSetting;
    int32_t nChange;
    unsigned int uiPriority;
  };
  struct Case {
    const char* pszName;
    std::vector<Registration> vRegistrations;
    // What the immediate observer "a" does when it hears: register "b"
    // for the first setting and drop "c" from the second.
    std::vector<SettingIdentifier> vOnHearing;
    // Each delivery is written as observer, feature numbers and B for a bundle or S for a single
    // notification, closed by a bar. "b:6,210:B|" is one bundle to b with features 6 and 210.
    std::string sExpected;
  };
  // In the second case c hears only 197: its other subjects name another instance or another
  // change, while the capability arrives as the front cover with change 22010. In the fourth, a
  // hears 6 at once and registers b for 9, still to come, so b hears it; c loses the paper size
  // before its turn and keeps 13. In the last, b is registered for 5, which has already gone by,
  // and hears nothing.
  const std::vector<Case> cases = {
      {"nothing registered", {}, {}, ""},
      {"exact subjects of other instances and changes",
       {{"b", DM::SETTINGS_CURRENT, SettingIdentifier(DataModelIds::FEAT_MS_COLLATION), 22003, kStaged},
        {"b", DM::SETTINGS_CURRENT, SettingIdentifier(DataModelIds::FEAT_COVER_FRONT, DataModelIds::FEAT_MEDIA_COL), 22003, kStaged},
        {"b", DM::SETTINGS_CURRENT, SettingIdentifier(DataModelIds::FEAT_MS_ICM_METHOD), 22003, kStaged},
        {"c", DM::SETTINGS_DEFAULT, SettingIdentifier(DataModelIds::FEAT_MS_INTERNAL_INPUT_TRAY_DEFSOURCE), 22003, kStaged},
        {"c", DM::SETTINGS_CURRENT, SettingIdentifier(DataModelIds::FEAT_MS_RESOLUTION), 22014, kStaged},
        {"c", DM::SETTINGS_CURRENT, SettingIdentifier(DataModelIds::FEAT_COVER_FRONT), 22010, kStaged}},
       {},
       "b:6,210:B|c:197:B|"},
      {"a wildcard subject",
       {{"b", DM::SETTINGS_CURRENT, SettingIdentifier(DM::FEAT_ANY, DataModelIds::FEAT_MEDIA_COL), 22003, kStaged},
        {"c", DM::SETTINGS_CURRENT, SettingIdentifier(DataModelIds::FEAT_MS_COLOR_MODE), 22003, kStaged}},
       {},
       "b:210:B|c:9:B|"},
      {"a delivery registers a later member and drops another",
       {{"a", DM::SETTINGS_CURRENT, SettingIdentifier(DataModelIds::FEAT_MS_COLLATION), 22003, kImmediate},
        {"c", DM::SETTINGS_CURRENT, SettingIdentifier(DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE), 22003, kStaged},
        {"c", DM::SETTINGS_CURRENT, SettingIdentifier(DataModelIds::FEAT_MS_INTERNAL_PAPER_WIDTH), 22003, kStaged}},
       {SettingIdentifier(DataModelIds::FEAT_MS_COLOR_MODE), SettingIdentifier(DataModelIds::FEAT_MS_INTERNAL_PAPER_SIZE)},
       "a:6:S|b:9:B|c:13:B|"},
      {"a delivery registers an earlier member",
       {{"a", DM::SETTINGS_CURRENT, SettingIdentifier(DataModelIds::FEAT_MS_COLLATION), 22003, kImmediate}},
       {SettingIdentifier(DataModelIds::FEAT_MS_COPIES), SettingIdentifier(DataModelIds::FEAT_MS_INTERNAL_PAPER_LENGTH)},
       "a:6:S|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    std::string asHeard[2];
    // Pass 0 sends the members one by one and pass 1 sends the set. Manager, observers and log are
    // new for each pass, since a delivery may change the registrations.
    for (int iAsSet = 0; iAsSet < 2; ++iAsSet) {
      std::vector<Delivery> vLog;
      FeatureChangeObserverManager oManager(CXString(u"DataModelFeatureChangeObserverManager"), true);
      FeatureChangeRegisterOperator oRegister(oManager);
      FeatureChangeUnregisterOperator oUnregister(oManager);
      std::map<std::string, std::unique_ptr<RecordingObserver>> mapObservers;
      // The names used in the table must be among these three. Looking up another name in the map
      // would add a null pointer, which the registration below would then dereference.
      for (const char* psz : {"a", "b", "c"}) mapObservers[psz] = std::make_unique<RecordingObserver>(vLog, psz);
      for (const Registration& r : c.vRegistrations)
        oManager.RegistrationOperation(oRegister, *mapObservers[r.pszObserver], SettingsInstanceId(r.eInstance),
                                       SettingIdentifier(r.oSetting), ChangeOf(r.nChange), r.uiPriority);
      if (!c.vOnHearing.empty())
        mapObservers["a"]->fnOnNotify = [&](const INotification&, unsigned int) {
          // Runs in the middle of AddNotification, because a is served at once. In the set pass
          // the manager's registrations therefore change while it is still working through the
          // members.
          oManager.RegistrationOperation(oRegister, *mapObservers["b"], oCurrent, SettingIdentifier(c.vOnHearing[0]),
                                         ChangeOf(22003), kStaged);
          oManager.RegistrationOperation(oUnregister, *mapObservers["c"], oCurrent, SettingIdentifier(c.vOnHearing[1]),
                                         ChangeOf(22003), kStaged);
        };
      if (iAsSet == 1)
        oManager.AddNotification(oCurrent, oSet, ChangeOf(22003));
      else
        for (const SettingIdentifier& kro : oSet) oManager.AddNotification(oCurrent, kro, ChangeOf(22003));
      oManager.NotifyObservers();
      for (const Delivery& ko : vLog) {
        asHeard[iAsSet] += ko.sObserver + ":";
        for (size_t i = 0; i < ko.vFeatures.size(); ++i)
          asHeard[iAsSet] += (i == 0 ? "" : ",") + std::to_string(ko.vFeatures[i]);
        asHeard[iAsSet] += ko.fBundle ? ":B|" : ":S|";
      }
    }
    // The one-by-one pass is held to the table first, then the set pass to that result, so a
    // failure shows whether the plain path or the set path is at fault.
    EXPECT_EQ(asHeard[0], c.sExpected);
    EXPECT_EQ(asHeard[1], asHeard[0]);
  }
  // Covers the last case as well, where c is dropped from a setting it was never registered for;
  // that must pass without a report.
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

// Each member with a wildcard is reported, and sent, as it would be alone.
TEST_F(FeatureChangeObserverManagerTest, EachWildcardMemberOfASetIsReportedAndSent) {
  const SettingsInstanceId oCurrent(DM::SETTINGS_CURRENT);
  RecordingObserver o(m_vLog, "o");
  FeatureChangeRegisterOperator oRegister(m_oManager);
  // An exact registration for 6 only. Neither wildcard member covers it, so the wildcards can't
  // add a second hearing.
  m_oManager.RegistrationOperation(oRegister, o, oCurrent, SettingIdentifier(DataModelIds::FEAT_MS_COLLATION), ChangeOf(22003), kStaged);
  SetOfSettingIds oSet;
  for (int32_t n = 5; n <= 14; ++n) oSet.InsertSetting(SettingIdentifier(F(n)));
  oSet.InsertSetting(SettingIdentifier(DM::FEAT_ANY, DataModelIds::FEAT_MEDIA_COL));
  oSet.InsertSetting(SettingIdentifier(DataModelIds::FEAT_COVER_FRONT, DM::FEAT_ANY));
  for (int iAsSet = 0; iAsSet < 2; ++iAsSet) {
    SCOPED_TRACE(iAsSet);
    // Needed in each pass: the reports of the first pass would otherwise turn the 2 expected in
    // the second into 4.
    ClearReports();
    m_vLog.clear();
    if (iAsSet == 1)
      m_oManager.AddNotification(oCurrent, oSet, ChangeOf(22003));
    else
      for (const SettingIdentifier& kro : oSet) m_oManager.AddNotification(oCurrent, kro, ChangeOf(22003));
    m_oManager.NotifyObservers();
    // One report for each of the two wildcard members, even when they arrive in the same set.
    EXPECT_EQ(CountReports(u"Wildcards are not allowed in Feature Change Notifications"), 2u);
    ASSERT_EQ(m_vLog.size(), 1u);
    EXPECT_EQ(m_vLog[0].vFeatures, (std::vector<int32_t>{6}));
  }
}

TEST_F(FeatureChangeObserverManagerTest, RevokingByPartsWithAnyInstanceReachesEveryInstance) {
  RecordingObserver o(m_vLog, "o");
  FeatureChangeRegisterOperator oRegister(m_oManager);
  // The wildcard instance is spread over the concrete ones, so this observer hears both the
  // current and the default settings below.
  m_oManager.RegistrationOperation(oRegister, o, SettingsInstanceId(DM::SETTINGS_ANY),
                                   SettingIdentifier(DataModelIds::FEAT_MS_COPIES), ChangeOf(22003), 26012);
  m_oManager.RegistrationOperation(oRegister, o, SettingsInstanceId(DM::SETTINGS_ANY),
                                   SettingIdentifier(DataModelIds::FEAT_MS_COLLATION), ChangeOf(22003), 26012);
  SetOfSettingIds oSet;
  oSet.InsertSetting(SettingIdentifier(DataModelIds::FEAT_MS_COPIES));
  oSet.InsertSetting(SettingIdentifier(DataModelIds::FEAT_MS_COLLATION));
  m_oManager.AddNotification(SettingsInstanceId(DM::SETTINGS_CURRENT), oSet, ChangeOf(22003));
  m_oManager.AddNotification(SettingsInstanceId(DM::SETTINGS_DEFAULT), SettingIdentifier(DataModelIds::FEAT_MS_COPIES),
                             ChangeOf(22003));
  // Has to come before NotifyObservers, while the notifications are still pending. Setting 5 is
  // waiting twice, once inside a set for the current settings and once alone for the defaults, and
  // both must go.
  m_oManager.RevokeNotification(SettingsInstanceId(DM::SETTINGS_ANY), SettingIdentifier(DataModelIds::FEAT_MS_COPIES),
                                ChangeOf(22003));
  m_oManager.NotifyObservers();
  ASSERT_EQ(m_vLog.size(), 1u);
  // Only 6 from the current settings is left. A 5 here would mean that the withdrawal missed an
  // instance, and a missing 6 that it took the whole set instead of one member.
  EXPECT_EQ(m_vLog[0].vFeatures, (std::vector<int32_t>{6}));
}

}  // namespace
