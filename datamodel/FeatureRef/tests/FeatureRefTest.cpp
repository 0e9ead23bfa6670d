// The feature references over a small model with the real settings store,
// default settings and capabilities manager: construction and kinds, the
// shared checks, the change frame, the untyped operations and the feature
// services that make references.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "../../observermanager/tests/NotificationTestSupport.h"
#include "BooleanFeatureRef.h"
#include "DataModelVocabulary.h"
#include "DateTimeFeatureRef.h"
#include "DimensionFeatureRef.h"
#include "ExceptionClasses.h"
#include "FeatureChangeId.h"
#include "FeatureId.h"
#include "FeatureRefTestModel.h"
#include "IObserver.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "ListValue.h"
#include "OptionFeatureRef.h"
#include "OptionValue.h"
#include "RangeFeatureRef.h"
#include "RangeOfDimensionFeatureRef.h"
#include "RecordedReports.h"
#include "ResolutionFeatureRef.h"
#include "StringFeatureRef.h"
#include "StringValue.h"

namespace DM = DataModelIds;

namespace featurereftest {

using namespace featurereftests;
using namespace recordedreports;

namespace {

// Observers of this priority receive what the change frame releases.
constexpr unsigned int kStaged = DM::OBSERVER_PRIORITY_LISTOFVALUES_FILTERING;

// The leaves of the feature changes delivered, and whether the model could
// already undo the change (its transaction closed) when each arrived.
class ChangeRecorder {
 public:
  // The callback keeps this recorder's address and a reference to the model. The recorder must
  // therefore stay where it was built, and the model must live as long as notifications can
  // arrive.
  explicit ChangeRecorder(FeatureRefTestModel& roModel) : oObserver(m_vDeliveries, "recorder") {
    oObserver.fnOnNotify = [this, &roModel](const INotification&, unsigned int) {
      // Noted before the throw, so a delivery that fails is counted as well.
      vCouldUndo.push_back(roModel.CanUndo());
      if (fThrow) throw std::runtime_error("observer failed");
    };
  }
  std::vector<int32_t> Features() const {
    std::vector<int32_t> v;
    // Joins the features of all deliveries in order of arrival, so the result does not show where
    // one delivery ended and the next began.
    for (const notificationtests::Delivery& kro : m_vDeliveries) v.insert(v.end(), kro.vFeatures.begin(), kro.vFeatures.end());
    return v;
  }
  // Empties the deliveries only; the entries in vCouldUndo stay and go on accumulating.
  void Clear() { m_vDeliveries.clear(); }

 private:
  // Declared ahead of oObserver because members are built in declaration order and the observer is
  // handed this list in the constructor.
  std::vector<notificationtests::Delivery> m_vDeliveries;

 public:
  notificationtests::RecordingObserver oObserver;
  std::vector<bool> vCouldUndo;
  // Makes the callback throw after it has noted the undo state; tests switch it on and off between
  // writes.
  bool fThrow = false;
};

// Makes a one-character text from a single digit, so S(3) is "3". It holds for 0 to 9 only: 10
// would give the character after '9', which is ':'.
CXString S(int i) { return CXString(std::u16string(1, static_cast<char16_t>(u'0' + i)).c_str()); }

class FeatureRefTest : public RecordingTest {
 protected:
  // The components of the fixture's own model, so that references built from them read and write
  // its current settings.
  const FeatureRefComponents& Components() { return m_oModel.GetFeatureRefComponents(); }
  FeatureRefTestModel m_oModel;
};

TEST_F(FeatureRefTest, ConstructionChecksTheKindAgainstTheFeaturesSyntax) {
  // The setting is a boolean one, so an integer reference to it has to be refused, with both kinds
  // named in the message.
  const std::u16string kMessage =
      MessageOf([&] { IntegerFeatureRef oRef(Components(), SettingIdentifier(DM::FEAT_COLOR_SUPPORTED)); });
  EXPECT_NE(kMessage.find(u"A FeatureRef of type FEATURE_REF_INTEGER_FEATURE is being constructed, but the expected "
                          u"type is FEATURE_REF_BOOLEAN_FEATURE"),
            std::u16string::npos);
  EXPECT_THROW(StringFeatureRef(Components(), SettingIdentifier(DM::FEAT_COLOR_SUPPORTED)),
               ExceptionFeatureIsOfADifferentType);

  struct Case {
    SettingIdentifier oGiven;
    SettingIdentifier oAddressed;
  };
  // A list of options without an index is narrowed to item 0, a given index 2 is left alone, and a
  // setting that is no list gets no index added.
  const Case cases[] = {
      {SettingIdentifier(DM::FEAT_FINISHINGS), SettingIdentifier(DM::FEAT_FINISHINGS, 0u)},
      {SettingIdentifier(DM::FEAT_FINISHINGS, 2u), SettingIdentifier(DM::FEAT_FINISHINGS, 2u)},
      {SettingIdentifier(DM::FEAT_MEDIA_TYPE), SettingIdentifier(DM::FEAT_MEDIA_TYPE)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(Str(c.oGiven.GetDumpDisplayString())));
    const OptionFeatureRef koRef(Components(), c.oGiven);
    EXPECT_EQ(koRef.GetFeatureIdWithContextRef(), c.oAddressed);
    EXPECT_EQ(koRef.GetFeatureRefType(), FEATURE_REF_OPTION_FEATURE);
  }
  // A list of integers without item index: an integer reference takes item 0.
  const IntegerFeatureRef koItem(Components(), SettingIdentifier(DM::FEAT_FORCE_FRONT_SIDE));
  EXPECT_EQ(koItem.GetFeatureIdWithContextRef(), SettingIdentifier(DM::FEAT_FORCE_FRONT_SIDE, 0u));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(FeatureRefTest, KindNamesAndTheirUnknownReports) {
  EXPECT_EQ(Str(FeatureRef::GetDebugDisplayString(FEATURE_REF_LIST_OF_FEATURES)), u"FEATURE_REF_LIST_OF_FEATURES");
  EXPECT_EQ(Str(FeatureRef::GetDebugDisplayString(FEATURE_REF_RANGE_OF_DIMENSION_FEATURE)),
            u"FEATURE_REF_RANGE_OF_DIMENSION_FEATURE");
  EXPECT_EQ(Str(FeatureRef::GetDebugDisplayString(FEATURE_REF_DATETIME_FEATURE)), u"FEATURE_REF_DATETIME_FEATURE");
  // Neither 0 nor 13 is a known kind. The reports are cleared in each round, so the count of one
  // applies to each value separately.
  for (int32_t i : {0, 13}) {
    SCOPED_TRACE(i);
    ClearReports();
    EXPECT_EQ(Str(FeatureRef::GetDebugDisplayString(static_cast<FeatureRefEnum>(i))), u"UNKNOWN!");
    EXPECT_EQ(CountReports(u"Unrecognized FeatureRefType of"), 1u);
  }
}

// Assignment takes the identifier only; reads stay on the assigned-to model.
TEST_F(FeatureRefTest, AssignmentTakesTheIdentifierAndKeepsTheModel) {
  // The two models hold different texts for the same setting, "3" here and "9" there, so the text
  // that is read tells which model answered.
  FeatureRefTestModel oOther;
  m_oModel.Store(SettingIdentifier(DM::FEAT_JOB_NAME),
                 OdqUniquePtr<AttributeValue>(new StringValue(CXString(u"3"))));
  oOther.Store(SettingIdentifier(DM::FEAT_JOB_NAME),
               OdqUniquePtr<AttributeValue>(new StringValue(CXString(u"9"))));
  oOther.Store(SettingIdentifier(DM::FEAT_CONFIRMATION_SHEET_EMAIL),
               OdqUniquePtr<AttributeValue>(new StringValue(CXString(u"4"))));
  // Starts on another setting than the source. Had the assignment switched the model but not the
  // identifier, the read below would give "4".
  StringFeatureRef oMine(Components(), SettingIdentifier(DM::FEAT_CONFIRMATION_SHEET_EMAIL));
  const StringFeatureRef koTheirs(oOther.GetFeatureRefComponents(), SettingIdentifier(DM::FEAT_JOB_NAME));
  oMine = koTheirs;
  EXPECT_EQ(oMine.GetFeatureIdWithContextRef(), SettingIdentifier(DM::FEAT_JOB_NAME));
  CXString csValue;
  EXPECT_TRUE(oMine.GetValue(csValue, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(Str(csValue), u"3");
  // A clone is made by the copy constructor and so stays on the model of its source, unlike an
  // assigned reference: it reads "9".
  const OdqUniquePtr<FeatureRef> kapoClone = koTheirs.Clone();
  EXPECT_TRUE(static_cast<const StringFeatureRef&>(*kapoClone).GetValue(csValue, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(Str(csValue), u"9");
  // Compares addresses, since equal identifiers from the two models would not show whose settings
  // the reference uses.
  EXPECT_EQ(&oMine.GetSettingsInstanceId(), &m_oModel.Current().GetSettingsContext().GetSettingsInstanceId());
}

// A policy outside 1 to 4 is reported and read as E_ASSERT_IF_UNSUPPORTED,
// which reports a setting without default that is not supported.
TEST_F(FeatureRefTest, AnInvalidPolicyIsReportedAndActsAsAssertIfUnsupported) {
  // This setting has neither a default nor support in the model, which is what makes the policy
  // matter.
  const StringFeatureRef koRef(Components(), SettingIdentifier(DM::FEAT_CONFIRMATION_SHEET_EMAIL));
  struct Case {
    int32_t iPolicy;
    size_t cPolicyReports, cUnsupportedReports;
  };
  // The columns are the policy, the expected reports about the policy itself and those about the
  // unsupported setting. Policy 0, for example, gives one of each: it is reported once and then
  // handled as E_ASSERT_IF_UNSUPPORTED.
  const Case cases[] = {{0, 1, 1}, {5, 1, 1}, {DM::E_UNSUPPORTED_OK, 0, 0}, {DM::E_DIAGNOSTIC, 0, 0},
                        {DM::E_UNSUPPORTED_AND_UNSPECIFIED_OK, 0, 1}, {DM::E_ASSERT_IF_UNSUPPORTED, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iPolicy);
    ClearReports();
    // Filled with "x" beforehand, so the empty text afterwards shows that the method wrote its
    // result even without a default.
    CXString csValue(u"x");
    EXPECT_FALSE(koRef.GetDefaultValue(csValue, static_cast<DM::UnsupportedFeatureAssertEnum>(c.iPolicy)));
    EXPECT_EQ(Str(csValue), u"");
    EXPECT_EQ(CountReports(u"The eAssertionPolicy parameter"), c.cPolicyReports);
    EXPECT_EQ(CountReports(u"An unsupported feature is being requested"), c.cUnsupportedReports);
  }
}

// A write opens a transaction, releases its notifications while it is still
// open and closes it keeping the change.
TEST_F(FeatureRefTest, AWriteReleasesItsNotificationsBeforeTheTransactionCloses) {
  ChangeRecorder oRecorder(m_oModel);
  // The immediate priority is used here, while the tests of failing changes below use the staged
  // one.
  m_oModel.RegisterObserver(oRecorder.oObserver, SettingsInstanceId(DM::SETTINGS_CURRENT),
                            SettingIdentifier(DM::FEAT_JOB_NAME),
                            DM::OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION);
  StringFeatureRef oRef(Components(), SettingIdentifier(DM::FEAT_JOB_NAME));
  oRef.SetValue(CXString(u"12"));
  EXPECT_EQ(oRecorder.Features(), std::vector<int32_t>{DM::FEAT_JOB_NAME});
  // There was one delivery, and at that moment the model could not yet undo, so the transaction
  // was still open. After the write has returned, the undo is possible.
  EXPECT_EQ(oRecorder.vCouldUndo, std::vector<bool>{false});
  EXPECT_TRUE(m_oModel.CanUndo());
  CXString csValue;
  EXPECT_TRUE(oRef.GetValue(csValue, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(Str(csValue), u"12");
  m_oModel.UndoLastTransaction();
  // The setting was absent before the write, so undoing that one transaction must leave it
  // unspecified again.
  EXPECT_FALSE(m_oModel.Current().IsSpecified(SettingIdentifier(DM::FEAT_JOB_NAME)));
  // Has to happen inside the test body: the recorder is a local object and is gone before the
  // fixture's model is destroyed.
  m_oModel.UnregisterObserver(oRecorder.oObserver, SettingsInstanceId(DM::SETTINGS_CURRENT),
                              SettingIdentifier(DM::FEAT_JOB_NAME),
                              DM::OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

// A change that throws is discarded with its transaction (closed, not left
// open), and the exception reaches the caller.
TEST_F(FeatureRefTest, AChangeThatThrowsIsUndoneAndItsExceptionPasses) {
  StringFeatureRef oRef(Components(), SettingIdentifier(DM::FEAT_JOB_NAME));
  // Written before the observer is registered, so this change does not appear among the recorded
  // ones. It also supplies the value to which the failed write must return.
  oRef.SetValue(CXString(u"5"));
  ChangeRecorder oRecorder(m_oModel);
  // At the staged priority the observer is called when the frame releases its notifications. The
  // new text is already stored by then, so there is something to undo.
  m_oModel.RegisterObserver(oRecorder.oObserver, SettingsInstanceId(DM::SETTINGS_CURRENT),
                            SettingIdentifier(DM::FEAT_JOB_NAME), kStaged);
  oRecorder.fThrow = true;
  ClearReports();
  // The observer's own exception type must arrive, neither swallowed nor replaced by the clean-up.
  EXPECT_THROW(oRef.SetValue(CXString(u"6")), std::runtime_error);
  CXString csValue;
  EXPECT_TRUE(oRef.GetValue(csValue, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(Str(csValue), u"5");
  // Closed, not abandoned: the unclosed-reference report never comes.
  EXPECT_EQ(CountReports(u"A TransactionRef was not explicitly closed"), 0u);
  oRecorder.fThrow = false;
  // The observer had the change once, then the undo's announcement of the
  // value put back (its throw there is contained); the next write reports as
  // usual.
  EXPECT_EQ(oRecorder.vCouldUndo.size(), 2u);
  // Drops the deliveries of the failed write, so that the check after the next write cannot be met
  // by an old one.
  oRecorder.Clear();
  oRef.SetValue(CXString(u"7"));
  EXPECT_EQ(oRecorder.Features().back(), DM::FEAT_JOB_NAME);
  m_oModel.UnregisterObserver(oRecorder.oObserver, SettingsInstanceId(DM::SETTINGS_CURRENT),
                              SettingIdentifier(DM::FEAT_JOB_NAME), kStaged);
}

// Here the change throws half way: the collection on the path is made, then
// the leaf's default (an option holding a feature) cannot be read. The
// collection is taken back, the exception reaches the caller, and staged
// observers hear nothing of it (neither the change nor its undo), while what
// was staged before it still goes out.
TEST_F(FeatureRefTest, AChangeThatThrowsHalfWayIsUndone) {
  const SettingIdentifier koMediaCol(DataModelIds::FEAT_MEDIA_COL),
      koMediaType(DataModelIds::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE);
  // Storing an ordinary option first creates the collection in the default settings. The lookup in
  // the next statement dereferences what it finds there, so the order matters.
  m_oModel.Defaults().SetValue(koMediaType, OdqUniquePtr<AttributeValue>(new OptionValue(ValueId(DM::VAL_UNSPECIFIED))));
  // Replaces the leaf's default with an option that holds a feature, the content on which the
  // later read fails.
  FeatureRefTestModel::PlantDefault(
      static_cast<ListValue&>(m_oModel.Defaults()
                                  .GetRootList()
                                  .FindAttribute(FeatureId(DataModelIds::FEAT_MEDIA_COL))
                                  ->GetAttributeValue()),
      DM::FEAT_MEDIA_TYPE, OdqUniquePtr<AttributeValue>(new OptionValue(FeatureId(DM::FEAT_JOB_NAME))));
  ChangeRecorder oRecorder(m_oModel);
  // Watches the collection for any kind of change, so that its creation as well as its removal
  // would be noticed.
  m_oModel.RegisterObserver(oRecorder.oObserver, SettingsInstanceId(DM::SETTINGS_CURRENT), koMediaCol,
                            FeatureChangeId(DM::FEAT_CHANGE_ANY), kStaged);
  // Serves as the counter-check: it watches a different setting and shows that notifications
  // staged before the failure are not lost with it.
  ChangeRecorder oEarlier(m_oModel);
  m_oModel.RegisterObserver(oEarlier.oObserver, SettingsInstanceId(DM::SETTINGS_CURRENT),
                            SettingIdentifier(DM::FEAT_JOB_NAME), kStaged);
  OptionFeatureRef oRef(Components(), koMediaType);
  ClearReports();
  // The first round lets the change fail on its own; the second lets it fail inside a mass set
  // that already holds a successful write.
  for (bool fInMassSet : {false, true}) {
    SCOPED_TRACE(fInMassSet);
    if (fInMassSet) {
      m_oModel.BeginMassSet();
      // A temporary reference is enough, because the value is stored in the model and not in the
      // reference.
      StringFeatureRef(Components(), SettingIdentifier(DM::FEAT_JOB_NAME)).SetValue(CXString(u"earlier"));
    }
    EXPECT_THROW(oRef.SetIsSpecified(true, false), ExceptionAttributeValueTypeMismatch);
    // Preset to the opposite of what is expected, so the result can only come from the call below.
    Settings::SettingsStateEnum eState = Settings::SSET_SPECIFIED;
    EXPECT_FALSE(m_oModel.Current().GetValue(koMediaCol, eState));
    EXPECT_EQ(eState, Settings::SSET_NONEXISTENT);
    // The mass set is closed and the observers are notified before the lists are examined. An
    // empty list would prove nothing while notifications could still be waiting.
    if (fInMassSet) m_oModel.EndMassSet();
    m_oModel.NotifyObservers();
    EXPECT_TRUE(oRecorder.Features().empty());
    // The list is not cleared between the rounds. This works because the first round adds nothing,
    // so the second leaves exactly the one earlier write.
    EXPECT_EQ(oEarlier.Features(),
              fInMassSet ? std::vector<int32_t>{DM::FEAT_JOB_NAME} : std::vector<int32_t>{});
  }
  EXPECT_EQ(CountReports(u"A TransactionRef was not explicitly closed"), 0u);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
  m_oModel.UnregisterObserver(oRecorder.oObserver, SettingsInstanceId(DM::SETTINGS_CURRENT), koMediaCol,
                              FeatureChangeId(DM::FEAT_CHANGE_ANY), kStaged);
  m_oModel.UnregisterObserver(oEarlier.oObserver, SettingsInstanceId(DM::SETTINGS_CURRENT),
                              SettingIdentifier(DM::FEAT_JOB_NAME), kStaged);
}

TEST_F(FeatureRefTest, SpecifiedStateDefaultsAndCopies) {
  const SettingIdentifier koCopies(DM::FEAT_JOB_NAME);
  StringFeatureRef oRef(Components(), koCopies);
  // Neither the current nor the default settings hold the setting yet, so both questions are
  // answered with false.
  EXPECT_FALSE(oRef.IsSpecified());
  EXPECT_FALSE(oRef.IsDefaultSpecified());
  m_oModel.Defaults().SetValue(koCopies, OdqUniquePtr<AttributeValue>(new StringValue(CXString(u"5"))));
  EXPECT_TRUE(oRef.IsDefaultSpecified());
  oRef.SetValue(CXString(u"8"));
  // Changes the state only and leaves the stored text in place.
  oRef.SetIsSpecified(false, false);
  EXPECT_FALSE(oRef.IsSpecified());
  CXString csValue;
  // The setting still exists, so its own "8" is returned with false; the default "5" is not used,
  // as that is reserved for a setting that is absent.
  EXPECT_FALSE(oRef.GetValue(csValue, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(Str(csValue), u"8");
  // Now the default replaces the stored text. It was itself specified, and the setting becomes
  // specified with it.
  oRef.SetToDefaultValue();
  EXPECT_TRUE(oRef.GetValue(csValue, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(Str(csValue), u"5");

  // The source is read in its own settings: here the defaults.
  const SettingIdentifier koOther(DM::FEAT_CONFIRMATION_SHEET_EMAIL);
  m_oModel.Defaults().SetValue(koOther, OdqUniquePtr<AttributeValue>(new StringValue(CXString(u"31"))));
  // These components name the default settings where a reference normally has the current ones, so
  // a reference built from them reads the defaults as its own values.
  const FeatureRefComponents koDefaults(m_oModel, m_oModel.Defaults(), m_oModel.m_oCapabilities,
                                        m_oModel.m_oCapabilities, m_oModel.m_oDefaults);
  const StringFeatureRef koSource(koDefaults, koOther);
  // Source and target differ in both setting and settings store: "31" is read from the defaults of
  // one setting and written to the current value of the other.
  oRef.CopyFrom(koSource);
  EXPECT_TRUE(oRef.GetValue(csValue, DM::E_ASSERT_IF_UNSUPPORTED));
  EXPECT_EQ(Str(csValue), u"31");
  // The copy must not leave a value behind in the current settings under the source's identifier.
  EXPECT_FALSE(m_oModel.Current().IsSpecified(koOther));

  // Without a default a scalar becomes unspecified.
  StringFeatureRef oNoDefault(Components(), koOther);
  oNoDefault.SetValue(CXString(u"2"));
  // Copying a null value takes away the default "31" stored further up.
  m_oModel.Defaults().CopyValue(OdqUniquePtr<AttributeValue>(), koOther);
  oNoDefault.SetToDefaultValue();
  EXPECT_FALSE(oNoDefault.IsSpecified());
}

TEST_F(FeatureRefTest, CopyIfValuesLogicallyDifferCopiesOnlyWhatWouldChange) {
  const SettingIdentifier koA(DM::FEAT_JOB_NAME), koB(DM::FEAT_CONFIRMATION_SHEET_EMAIL);
  StringFeatureRef oA(Components(), koA);
  const StringFeatureRef koB2(Components(), koB);
  struct Case {
    const char* pszName;
    int iA;
    bool fA;
    int iB;
    bool fB;
    int iExpected;
    bool fExpected;
  };
  // Each row gives the text and state of A, those of B, and what A must hold afterwards. In the
  // first row 1 stays although B has 2, since neither is specified. In the second the texts agree,
  // but A still takes over the unspecified state.
  const Case cases[] = {
      {"both unspecified, different", 1, false, 2, false, 1, false},
      {"specified and unspecified, equal", 3, true, 3, false, 3, false},
      {"both specified, equal", 4, true, 4, true, 4, true},
      {"both specified, different", 4, true, 6, true, 6, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    OdqUniquePtr<AttributeValue> apoA(new StringValue(S(c.iA))), apoB(new StringValue(S(c.iB)));
    // The states are set while the test still owns the values, because the two Store calls below
    // take them over.
    apoA->SetIsSpecified(c.fA);
    apoB->SetIsSpecified(c.fB);
    // Both settings are stored anew in each round, so a row does not depend on what the previous
    // one copied.
    m_oModel.Store(koA, std::move(apoA));
    m_oModel.Store(koB, std::move(apoB));
    oA.CopyFromIfValuesLogicallyDiffer(koB2);
    CXString csValue;
    // GetValue returns the specified state and fills in the text, so the two checks together cover
    // everything the copy may change.
    EXPECT_EQ(oA.GetValue(csValue, DM::E_ASSERT_IF_UNSUPPORTED), c.fExpected);
    EXPECT_EQ(Str(csValue), Str(S(c.iExpected)));
  }
}

TEST_F(FeatureRefTest, ObserversRegisterForTheReferencesSetting) {
  ChangeRecorder oRecorder(m_oModel);
  StringFeatureRef oRef(Components(), SettingIdentifier(DM::FEAT_JOB_NAME));
  // No setting is passed: the reference registers the observer for the one it addresses.
  oRef.RegisterObserver(oRecorder.oObserver, SettingsInstanceId(DM::SETTINGS_CURRENT), DM::OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION);
  oRef.SetValue(CXString(u"2"));
  // A write to a different setting, which the recorder must not receive.
  StringFeatureRef(Components(), SettingIdentifier(DM::FEAT_CONFIRMATION_SHEET_EMAIL))
      .SetValue(CXString(u"2"));
  EXPECT_EQ(oRecorder.Features(), std::vector<int32_t>{DM::FEAT_JOB_NAME});
  oRef.UnregisterObserver(oRecorder.oObserver, SettingsInstanceId(DM::SETTINGS_CURRENT),
                          DM::OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION);
  // No observer is left at all, so unregistering through the reference matches the registration
  // made through it.
  EXPECT_FALSE(m_oModel.m_oFeatureChanges.HasObservers());
  ClearReports();
  // Registering for the temporary settings draws exactly one report, counted before the call that
  // unregisters again.
  oRef.RegisterObserver(oRecorder.oObserver, SettingsInstanceId(DM::SETTINGS_TEMP), DM::OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION);
  EXPECT_EQ(CountReports(u"SETTINGS_TEMP is not currently available for observation by external callers."), 1u);
  oRef.UnregisterObserver(oRecorder.oObserver, SettingsInstanceId(DM::SETTINGS_TEMP), DM::OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION);
}

TEST_F(FeatureRefTest, TheFeatureServicesMakeTheReferenceTheSyntaxCallsFor) {
  // Two calls must return the same object and not an equal copy, and that object works on the
  // model's current settings.
  EXPECT_EQ(&m_oModel.GetFeatureRefComponents(), &m_oModel.GetFeatureRefComponents());
  EXPECT_EQ(&m_oModel.GetFeatureRefComponents().GetSettingsRef(), &m_oModel.Current());
  struct Case {
    SettingIdentifier oSetting;
    FeatureRefEnum eKind;
  };
  // The index decides the kind for lists: finishings alone is a list of values, while finishings
  // with item 1 is a single option. In the same way an item of a list of integers is an integer,
  // and an item of a list of collections is a list of features.
  const Case cases[] = {
      {SettingIdentifier(DM::FEAT_JOB_NAME), FEATURE_REF_STRING_FEATURE},
      {SettingIdentifier(DM::FEAT_COLOR_SUPPORTED), FEATURE_REF_BOOLEAN_FEATURE},
      {SettingIdentifier(DM::FEAT_MEDIA_TYPE), FEATURE_REF_OPTION_FEATURE},
      {SettingIdentifier(DM::FEAT_CONFIRMATION_SHEET_EMAIL), FEATURE_REF_STRING_FEATURE},
      {SettingIdentifier(DM::FEAT_ALERT_TIME_STAMP), FEATURE_REF_DATETIME_FEATURE},
      {SettingIdentifier(DataModelIds::FEAT_CHARGE_NUMBER), FEATURE_REF_BYTES_FEATURE},
      {SettingIdentifier(DM::FEAT_FINISHINGS, 1u), FEATURE_REF_OPTION_FEATURE},
      {SettingIdentifier(DataModelIds::FEAT_COPIES), FEATURE_REF_INTEGER_FEATURE},
      {SettingIdentifier(DM::FEAT_FORCE_FRONT_SIDE, 2u), FEATURE_REF_INTEGER_FEATURE},
      {SettingIdentifier(DataModelIds::FEAT_BOOKLET_TRIM_WIDTH), FEATURE_REF_DIMENSION_FEATURE},
      {SettingIdentifier(DataModelIds::FEAT_COLORANT_PRINT_PASS_RANGE), FEATURE_REF_RANGE_FEATURE},
      {SettingIdentifier(DataModelIds::FEAT_PRINTER_RESOLUTION), FEATURE_REF_RESOLUTION_FEATURE},
      {SettingIdentifier(DM::FEAT_FINISHINGS), FEATURE_REF_LIST_OF_VALUES},
      {SettingIdentifier(DM::FEAT_FORCE_FRONT_SIDE), FEATURE_REF_LIST_OF_VALUES},
      {SettingIdentifier(DataModelIds::FEAT_MEDIA_COL), FEATURE_REF_LIST_OF_FEATURES},
      {SettingIdentifier(DataModelIds::FEAT_ALERT_STATUS_COL, 1u), FEATURE_REF_LIST_OF_FEATURES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eKind);
    const OdqUniquePtr<FeatureRef> kapoRef = m_oModel.GetFeature(c.oSetting);
    // Ends the test on a null result, because the pointer is dereferenced next.
    ASSERT_TRUE(kapoRef);
    EXPECT_EQ(kapoRef->GetFeatureRefType(), c.eKind);
    // The identifier must come back unchanged. A list without an index therefore stays a list here
    // and is not narrowed to item 0, as happens when an option reference is constructed directly.
    EXPECT_EQ(kapoRef->GetFeatureIdWithContextRef(), c.oSetting);
  }
  EXPECT_EQ(m_oModel.GetStringFeature(SettingIdentifier(DM::FEAT_JOB_NAME)).GetFeatureRefType(),
            FEATURE_REF_STRING_FEATURE);
  EXPECT_EQ(m_oModel.GetOptionFeature(SettingIdentifier(DM::FEAT_MEDIA_TYPE)).GetFeatureRefType(),
            FEATURE_REF_OPTION_FEATURE);
  // The typed getters refuse a setting of another syntax, and the message starts with the kind
  // that was asked for.
  const std::u16string kMessage =
      MessageOf([&] { m_oModel.GetStringFeature(SettingIdentifier(DM::FEAT_COLOR_SUPPORTED)); });
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(kMessage.rfind(u"Requested a StringFeatureRef for ", 0), 0u) << Narrow(kMessage);
  EXPECT_THROW(m_oModel.GetBooleanFeature(SettingIdentifier(DM::FEAT_JOB_NAME)),
               ExceptionFeatureIsOfADifferentType);
  // A dimension is not accepted as an integer; the next line shows that the same setting is
  // available through its own getter.
  EXPECT_THROW(m_oModel.GetIntegerFeature(SettingIdentifier(DataModelIds::FEAT_BOOKLET_TRIM_WIDTH)), ExceptionFeatureIsOfADifferentType);
  EXPECT_EQ(m_oModel.GetDimensionFeature(SettingIdentifier(DataModelIds::FEAT_BOOKLET_TRIM_WIDTH)).GetFeatureRefType(), FEATURE_REF_DIMENSION_FEATURE);
  EXPECT_EQ(m_oModel.GetRangeFeature(SettingIdentifier(DataModelIds::FEAT_COLORANT_PRINT_PASS_RANGE)).GetFeatureRefType(), FEATURE_REF_RANGE_FEATURE);
  EXPECT_EQ(m_oModel.GetResolutionFeature(SettingIdentifier(DataModelIds::FEAT_PRINTER_RESOLUTION)).GetFeatureRefType(), FEATURE_REF_RESOLUTION_FEATURE);
  // A plain range and a range of dimensions are different kinds, even though the range getter
  // accepted this setting above.
  EXPECT_THROW(m_oModel.GetRangeOfDimensionFeature(SettingIdentifier(DataModelIds::FEAT_COLORANT_PRINT_PASS_RANGE)), ExceptionFeatureIsOfADifferentType);
  EXPECT_EQ(m_oModel.GetListOfFeatures(SettingIdentifier(DataModelIds::FEAT_MEDIA_COL)).GetFeatureRefType(), FEATURE_REF_LIST_OF_FEATURES);
  EXPECT_EQ(m_oModel.GetListOfValues(SettingIdentifier(DM::FEAT_FINISHINGS)).GetFeatureRefType(),
            FEATURE_REF_LIST_OF_VALUES);
  // With item index 2 the identifier means one option inside the list, so asking for a list of
  // values must fail.
  const std::u16string kListMessage =
      MessageOf([&] { m_oModel.GetListOfValues(SettingIdentifier(DM::FEAT_FINISHINGS, 2u)); });
  EXPECT_EQ(kListMessage.rfind(u"Requested a ListOfValuesRef for ", 0), 0u) << Narrow(kListMessage);
  EXPECT_THROW(m_oModel.GetListOfFeatures(SettingIdentifier(DM::FEAT_JOB_NAME)),
               ExceptionFeatureIsOfADifferentType);
  // This setting holds a text, so a date and time reference to it is refused.
  EXPECT_THROW(m_oModel.GetDateTimeFeature(SettingIdentifier(DM::FEAT_CONFIRMATION_SHEET_EMAIL)),
               ExceptionFeatureIsOfADifferentType);
}

TEST_F(FeatureRefTest, DefaultsOfListItemsAreHeldUnderTheirContextFeature) {
  // An empty identifier has no list to replace and comes back empty, not as a null pointer.
  const OdqUniquePtr<SettingIdentifier> kapoJob = m_oModel.GetAppropriateFeatureForDefaults(SettingIdentifier());
  EXPECT_EQ(*kapoJob, SettingIdentifier());
  // media-col (210), media-type: no list on the way, kept.
  const SettingIdentifier koMedia(DataModelIds::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE);
  EXPECT_EQ(*m_oModel.GetAppropriateFeatureForDefaults(koMedia), koMedia);
  // An item of alert-status-col (879) becomes alert-status-col-context (880).
  const SettingIdentifier koAlert(DataModelIds::FEAT_ALERT_STATUS_COL, 3u, DM::FEAT_ALERT_TIME_STAMP);
  // The item index 3 disappears along with the list feature, so every item of the list shares one
  // default; the leaf after it is kept.
  EXPECT_EQ(*m_oModel.GetAppropriateFeatureForDefaults(koAlert),
            SettingIdentifier(DataModelIds::FEAT_ALERT_STATUS_COL_CONTEXT, DM::FEAT_ALERT_TIME_STAMP));
}

}  // namespace

}  // namespace featurereftest
