// The settings store's writes: values, specified states, created paths,
// lists of plain items, change reports for lists, and undo through the store.
#include <gtest/gtest.h>

#include <memory>

#include "Attribute.h"
#include "DataModelVocabulary.h"
#include "FeatureId.h"
#include "FeaturePolicies.h"
#include "ITransactionManagerOwner.h"
#include "IntegerValue.h"
#include "ListOfAttributes.h"
#include "ListOfValues.h"
#include "OptionValue.h"
#include "SettingsTestSupport.h"
#include "StringValue.h"
#include "TransactionManager.h"
#include "TransactionRef.h"
#include "Transactor.h"
#include "ValueId.h"

namespace DM = DataModelIds;

using namespace recordedreports;
using namespace settingstests;

namespace {

OdqUniquePtr<AttributeValue> OptionValueOf(int32_t n) {
  return OdqUniquePtr<AttributeValue>(new OptionValue(ValueId(static_cast<DM::tagValueEnum>(n))));
}

// Each comparison adds 0 or 1 to the count.
size_t CountKind(const std::vector<SeenChange>& kv, int32_t eKind) {
  size_t c = 0;
  for (const auto& kr : kv) c += kr.second == eKind;
  return c;
}
// Looks for the pair anywhere in the sequence, so order and repeats do not matter here. Tests that
// care about those compare the whole vector instead.
bool SawChange(const std::vector<SeenChange>& kv, const SettingIdentifier& kro, int32_t eKind) {
  for (const auto& kr : kv)
    if (kr.first == kro && kr.second == eKind) return true;
  return false;
}

// Gives the option numbers of a list in stored order, or an empty vector if the setting has no
// value. On the way it checks that item i carries the identifier i, so a gap or stale index left
// by a replace or merge fails the calling test. The items are cast unchecked, so call it only for
// lists of options.
std::vector<int32_t> CheckedOptionsOf(const Settings& kroSettings, const SettingIdentifier& kro) {
  Settings::SettingsStateEnum e;
  std::vector<int32_t> v;
  OdqUniquePtr<AttributeValue> ap = kroSettings.GetValue(kro, e);
  if (!ap) return v;
  const ListValue& kroList = ap->GetListValue();
  for (unsigned i = 0; i < kroList.GetSize(); ++i) {
    EXPECT_TRUE(kroList.GetAttributeByIndex(i).GetAttributeId().IsEqual(ListOfValuesItemId(i)));
    v.push_back(static_cast<const OptionValue&>(kroList.GetAttributeByIndex(i).GetAttributeValue()).GetValueIdValue().GetValueEnum());
  }
  return v;
}

// Goes through three kinds of refusal, namely a null value, an option that belongs to another
// feature and a value of the wrong syntax, and then two values that are accepted. A refusal shows
// up as a report and leaves the child count at 0, with no change delivered.
TEST_F(SettingsTest, RefusedValuesAreReportedAndStoreNothing) {
  Settings oSettings(Context());
  oSettings.SetValue(SettingIdentifier(DM::FEAT_COPIES), OdqUniquePtr<AttributeValue>());
  EXPECT_EQ(CountReports(u"This method must NOT be called with a NULL value in the AttributeValue auto_ptr."), 1u);
  // An option of another feature.
  oSettings.SetValue(SettingIdentifier(DM::FEAT_ADJUST_BW_DARKNESS_MODE), OptionValueOf(DM::VAL_ALERT_FUNCTIONAL_AREA_PRINT));
  EXPECT_EQ(CountReports(u"is not intended to be used for this Setting"), 1u);
  EXPECT_EQ(oSettings.GetNumberOfChildren(SettingIdentifier()), 0u);
  // A value of another syntax.
  oSettings.SetValue(SettingIdentifier(DM::FEAT_COPIES),
                     OdqUniquePtr<AttributeValue>(new StringValue(CXString(u"x"))));
  EXPECT_EQ(CountReports(u"The syntax for the specified value (AVTE_STRING) is not supported by the leaf AttributeId"), 1u);
  EXPECT_EQ(oSettings.GetNumberOfChildren(SettingIdentifier()), 0u);
  EXPECT_TRUE(Seen().empty());
  // The feature's own value and the any-feature value are stored.
  oSettings.SetValue(SettingIdentifier(DM::FEAT_ADJUST_BW_DARKNESS_MODE), OptionValueOf(DM::VAL_ADJUST_BW_DARKNESS_MODE_NORMAL));
  // VAL_UNSPECIFIED is accepted for any option feature. It counts as a stored child, hence 2
  // below, yet reading it back gives SSET_UNSPECIFIED.
  oSettings.SetValue(SettingIdentifier(DM::FEAT_ALERT_FUNCTIONAL_AREA), OptionValueOf(DM::VAL_UNSPECIFIED));
  EXPECT_EQ(oSettings.GetNumberOfChildren(SettingIdentifier()), 2u);
  ValueId oValue;
  EXPECT_EQ(oSettings.GetOptionValue(SettingIdentifier(DM::FEAT_ADJUST_BW_DARKNESS_MODE), oValue),
            Settings::SSET_SPECIFIED);
  EXPECT_EQ(oValue.GetValueEnum(), 7070);
  EXPECT_EQ(oSettings.GetOptionValue(SettingIdentifier(DM::FEAT_ALERT_FUNCTIONAL_AREA), oValue),
            Settings::SSET_UNSPECIFIED);
}

TEST_F(SettingsTest, EqualValuesChangeNothingAndChangedOnesAreReportedOnce) {
  Settings oSettings(Context());
  const SettingIdentifier oCopies(DM::FEAT_COPIES);
  oSettings.SetValue(oCopies, IntValue(1));
  // The comparison is exact: creating a top-level setting gives a single value change and no
  // parent report.
  EXPECT_EQ(Seen(), (std::vector<SeenChange>{{oCopies, DM::FEAT_CHANGE_VALUE_CHANGED}}));
  oSettings.SetValue(oCopies, IntValue(1));
  // Copies already held 1, so writing 1 again stages nothing. The write of 2 that follows differs
  // and gives one report.
  EXPECT_TRUE(Seen().empty());
  oSettings.SetValue(oCopies, IntValue(2));
  EXPECT_EQ(Seen().size(), 1u);
}

TEST_F(SettingsTest, TheFirstValueOfANestedSettingCreatesItsPath) {
  Settings oSettings(Context());
  // Four levels, none of which exist yet: the list, its item 0, the collection inside that item
  // and the leaf.
  const SettingIdentifier oCopies(DM::FEAT_PAGE_INSERT, 0u, DM::FEAT_MEDIA_COL, DM::FEAT_COPIES);
  oSettings.SetValue(oCopies, IntValue(4));
  int32_t i = 0;
  EXPECT_EQ(oSettings.GetIntegerValue(oCopies, i), Settings::SSET_SPECIFIED);
  EXPECT_EQ(i, 4);
  // One write makes one item, however many levels lie below it.
  EXPECT_EQ(oSettings.GetNumberOfChildren(SettingIdentifier(DM::FEAT_PAGE_INSERT)), 1u);
  const std::vector<SeenChange> vSeen = Seen();
  // The leaf is reported as a value change, while the lists made on the way to it are reported as
  // parents. The outermost list gets both kinds, because it is new and has also gained an item.
  EXPECT_TRUE(SawChange(vSeen, oCopies, DM::FEAT_CHANGE_VALUE_CHANGED));
  // The list that gained an item, and the new lists as parents.
  EXPECT_TRUE(SawChange(vSeen, SettingIdentifier(DM::FEAT_PAGE_INSERT), DM::FEAT_CHANGE_VALUE_CHANGED));
  EXPECT_TRUE(SawChange(vSeen, SettingIdentifier(DM::FEAT_PAGE_INSERT),
                        DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED));
  EXPECT_TRUE(SawChange(vSeen, SettingIdentifier(DM::FEAT_PAGE_INSERT, 0u),
                        DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED));
  EXPECT_TRUE(SawChange(vSeen, SettingIdentifier(DM::FEAT_PAGE_INSERT, 0u, DM::FEAT_MEDIA_COL),
                        DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(SettingsTest, ANewCollectionItemIsFilledWithItsDefaultsWhileReportsAreHeld) {
  TestDefaults oDefaults;
  const SettingIdentifier oItem(DM::FEAT_PAGE_INSERT, 0u);
  // The default is registered for the item itself, not for copies. It is a collection holding
  // copies = 7, which the store can use to fill item 0 when the item is created.
  oDefaults.vDefaults.push_back({oItem, [] {
                                   OdqUniquePtr<AttributeValue> ap(new ListOfAttributes());
                                   ap->GetListValue().AddAttribute(
                                       Attribute(FeatureId(DM::FEAT_COPIES), IntegerValue(7)));
                                   return ap;
                                 }});
  Settings oSettings(Context(DM::SETTINGS_CURRENT, &oDefaults));
  // Only the file name is written, but its parent item is missing and has to be created first.
  // That brings in the defaults, so copies reads 7 below without ever having been set.
  oSettings.SetValue(SettingIdentifier(oItem, DM::FEAT_FILE_NAME),
                     OdqUniquePtr<AttributeValue>(new StringValue(CXString(u"a"))));
  int32_t i = 0;
  EXPECT_EQ(oSettings.GetIntegerValue(SettingIdentifier(oItem, DM::FEAT_COPIES), i),
            Settings::SSET_SPECIFIED);
  EXPECT_EQ(i, 7);
  // Reports are held back during the fill, and the hold must have ended by the time the write
  // returns. Otherwise later changes would stay undelivered.
  EXPECT_FALSE(oSettings.GetSettingsContext().AreNotificationsBeingDeferred());
  const std::vector<SeenChange> vSeen = Seen();
  EXPECT_TRUE(SawChange(vSeen, SettingIdentifier(oItem, DM::FEAT_COPIES), DM::FEAT_CHANGE_VALUE_CHANGED));
  // Both the filled-in default and the written value are reported, so an observer learns of
  // members the caller never named.
  EXPECT_TRUE(SawChange(vSeen, SettingIdentifier(oItem, DM::FEAT_FILE_NAME), DM::FEAT_CHANGE_VALUE_CHANGED));
}

TEST_F(SettingsTest, WithoutCreationAMissingSettingIsAnError) {
  SettingsContext oContext = Context();
  // Cleared before the store is constructed from this context.
  oContext.m_fCreateMissingParentLists = false;
  Settings oSettings(oContext);
  // Only the first 68 characters are compared, which is exactly the length of the expected text,
  // so whatever follows in the message does not matter.
  EXPECT_EQ(
      MessageOf([&] { oSettings.SetValue(SettingIdentifier(DM::FEAT_COPIES), IntValue(1)); }).substr(0, 68),
      u"Caller requested a feature that does not exist in specified context!");
  // Here the parent list is missing as well as the leaf. Just the common 19-character start of the
  // message is checked.
  EXPECT_EQ(MessageOf([&] {
              oSettings.SetValue(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_COPIES), IntValue(1));
            }).substr(0, 19),
            u"Caller requested a ");
  // Neither failed write may leave anything behind, such as a half-built path.
  EXPECT_EQ(oSettings.GetNumberOfChildren(SettingIdentifier()), 0u);
}

TEST_F(SettingsTest, GetOrCreateTellsWhatHadToBeCreatedOrLiesInAnUnspecifiedList) {
  // media-col holds copies; insert-sheet item 0 is an unspecified collection.
  const SettingIdentifier oMediaCol(DM::FEAT_MEDIA_COL);
  const SettingIdentifier oSheet(DM::FEAT_PAGE_INSERT, 0u);
  Settings oSettings(Context());
  oSettings.SetValue(SettingIdentifier(oMediaCol, DM::FEAT_COPIES), IntValue(2));
  oSettings.SetValue(SettingIdentifier(oSheet, DM::FEAT_COPIES), IntValue(3));
  const bool kfUnspecified = false;
  // A null value together with a pointer to false changes only the specified state. The item
  // becomes unspecified but keeps its member, copies = 3.
  oSettings.SetValueHelper(oSheet, OdqUniquePtr<AttributeValue>(), &kfUnspecified, false, false, nullptr);
  const struct {
    const char* pszName;
    SettingIdentifier oSetting;
    // The expected answer of the flag: true if something had to be created or the setting lies in
    // an unspecified list.
    bool fFlag;
    // The state of the returned value itself, which is independent of its parents. Copies in the
    // unspecified sheet is still specified, while a value created on demand is not.
    bool fSpecified;
  } kaCases[] = {
      {"held, specified", SettingIdentifier(oMediaCol, DM::FEAT_COPIES), false, true},
      {"held in an unspecified list", SettingIdentifier(oSheet, DM::FEAT_COPIES), true, true},
      {"missing setting", SettingIdentifier(oMediaCol, DM::FEAT_FILE_NAME), true, false},
      {"missing parent list", SettingIdentifier(DM::FEAT_PAGE_INSERT, 1u, DM::FEAT_COPIES), true, false},
  };
  for (const auto& c : kaCases) {
    SCOPED_TRACE(c.pszName);
    // Starts as the opposite of the expected answer, so a call that never writes the flag fails
    // the check.
    bool fFlag = !c.fFlag;
    const AttributeValue* kpoValue = oSettings.GetOrCreateAttributeValue(c.oSetting, fFlag);
    ASSERT_NE(kpoValue, nullptr);
    EXPECT_EQ(fFlag, c.fFlag);
    EXPECT_EQ(kpoValue->IsSpecified(), c.fSpecified);
    // Asked again, nothing more is created.
    bool fAgain = true;
    // The same pointer proves that the second call found the stored object instead of making
    // another one.
    EXPECT_EQ(oSettings.GetOrCreateAttributeValue(c.oSetting, fAgain), kpoValue);
    // What the first call created now exists, so the two "missing" cases answer false this time.
    // The case in the unspecified list stays true, because asking for a value does not make its
    // list specified.
    EXPECT_EQ(fAgain, c.oSetting == SettingIdentifier(oSheet, DM::FEAT_COPIES));
  }
  // A store that may not create answers null and stores nothing.
  SettingsContext oContext = Context();
  oContext.m_fCreateMissingParentLists = false;
  Settings oFixed(oContext);
  // Starts as true to show that the flag is cleared even when the answer is null.
  bool fFlag = true;
  EXPECT_EQ(oFixed.GetOrCreateAttributeValue(SettingIdentifier(oMediaCol, DM::FEAT_COPIES), fFlag), nullptr);
  EXPECT_FALSE(fFlag);
  EXPECT_EQ(oFixed.GetNumberOfChildren(SettingIdentifier()), 0u);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

// An option that holds VAL_UNSPECIFIED cannot become specified while it keeps that value, so the
// store asks for the default. A usable default such as 7070 is taken over. With an unspecified
// default or one that is no option, the setting stays as it was and the failure is reported.
TEST_F(SettingsTest, SpecifyingAnUnspecifiedOptionRecoversThroughTheDefault) {
  const SettingIdentifier oMode(DM::FEAT_ADJUST_BW_DARKNESS_MODE);
  const struct {
    const char* pszCase;
    std::function<OdqUniquePtr<AttributeValue>()> fnDefault;
    int32_t nAfter;
    bool fSpecified;
    // Expected number of reports that the call is going to fail: 0 for the real default, 1 for the
    // other two.
    size_t cM2;
    // Expected number of reports that the default is not an option: 1 for the integer 3 only. That
    // case gives the failure report as well.
    size_t cNotAnOption;
  } kaCases[] = {
      {"a real default", [] { return OptionValueOf(DM::VAL_ADJUST_BW_DARKNESS_MODE_NORMAL); }, 7070, true, 0, 0},
      {"an unspecified default", [] { return OptionValueOf(DM::VAL_UNSPECIFIED); }, DM::VAL_UNSPECIFIED,
       false, 1, 0},
      // A default of another syntax is never assigned as an option.
      {"a default that is no option", [] { return IntValue(3); }, DM::VAL_UNSPECIFIED, false, 1, 1},
  };
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.pszCase);
    TestDefaults oDefaults;
    oDefaults.vDefaults.push_back({oMode, kr.fnDefault});
    Settings oSettings(Context(DM::SETTINGS_CURRENT, &oDefaults));
    oSettings.SetValue(oMode, OptionValueOf(DM::VAL_UNSPECIFIED));
    // Drops whatever the preparing write reported, so that the counts below belong to the call
    // under test.
    ClearReports();
    const bool fSpecified = true;
    // No new value is passed, only the wish to be specified, which leaves the store to find a
    // value by itself.
    oSettings.SetValueHelper(oMode, OdqUniquePtr<AttributeValue>(), &fSpecified, false, false, nullptr);
    EXPECT_EQ(CountReports(u"The OptionValue already exists and is set to VAL_UNSPECIFIED"), 1u);
    EXPECT_EQ(CountReports(u"is going to fail. The feature doesn't exist in Settings"), kr.cM2);
    EXPECT_EQ(CountReports(u"but the default value that we retrieved is"), kr.cNotAnOption);
    ValueId oValue;
    EXPECT_EQ(oSettings.GetOptionValue(oMode, oValue), kr.fSpecified ? Settings::SSET_SPECIFIED : Settings::SSET_UNSPECIFIED);
    EXPECT_EQ(oValue.GetValueEnum(), kr.nAfter);
  }
}

TEST_F(SettingsTest, SpecifyingAMissingSettingCreatesItFromItsDefault) {
  TestDefaults oDefaults;
  oDefaults.vDefaults.push_back({SettingIdentifier(DM::FEAT_COPIES), [] { return IntValue(5); }});
  Settings oSettings(Context(DM::SETTINGS_CURRENT, &oDefaults));
  const bool fUnspecified = false;
  // Copies does not exist, so there is no state to change yet. The store creates it from the
  // default 5 and then applies the requested state, which is why the value reads 5 but counts as
  // unspecified.
  oSettings.SetValueHelper(SettingIdentifier(DM::FEAT_COPIES), OdqUniquePtr<AttributeValue>(), &fUnspecified,
                           false, false, nullptr);
  int32_t i = 0;
  EXPECT_EQ(oSettings.GetIntegerValue(SettingIdentifier(DM::FEAT_COPIES), i), Settings::SSET_UNSPECIFIED);
  EXPECT_EQ(i, 5);
  // Only specified values are stored when asked so; the change is reported all the same.
  Seen();
  oSettings.SetValueHelper(SettingIdentifier(DM::FEAT_FILE_NAME),
                           OdqUniquePtr<AttributeValue>(new StringValue()), nullptr, true, true, nullptr);
  // The only child is copies from the first half; the empty file name was not stored.
  EXPECT_EQ(oSettings.GetNumberOfChildren(SettingIdentifier()), 1u);
  EXPECT_EQ(Seen().size(), 1u);
}

TEST_F(SettingsTest, SettingAListReplacesItsItemsAndReportsTheDeletedOnes) {
  Settings oSettings(Context());
  const SettingIdentifier oList(DM::FEAT_FINISHINGS);
  // Five items at indexes 0 to 4. The replacement below has three, so 0 to 2 are overwritten and 3
  // and 4 are removed.
  EXPECT_TRUE(oSettings.SetListOfOptions(
      oList, {ValueId(DM::VAL_FIN_NONE), ValueId(DM::VAL_FINISHINGS_7), ValueId(DM::VAL_FIN_BOOKLET_MAKER), ValueId(DM::VAL_FINISHINGS_14),
              ValueId(DM::VAL_FIN_1_STAPLE_TL)}));
  Seen();
  // Events have their own recorder, which Seen() does not empty, so it is cleared separately.
  m_oEventRecorder.vEvents.clear();
  EXPECT_TRUE(oSettings.SetListOfOptions(
      oList, {ValueId(DM::VAL_FIN_1_STAPLE_TL), ValueId(DM::VAL_FINISHINGS_14), ValueId(DM::VAL_FIN_BOOKLET_MAKER)}));
  // The list follows the order of the caller's vector; nothing is sorted.
  EXPECT_EQ(CheckedOptionsOf(oSettings, oList), (std::vector<int32_t>{6254, 6253, 6252}));
  // The deleted items 3 and 4 are announced to the event observers.
  EXPECT_EQ(m_oEventRecorder.vEvents, (std::vector<int32_t>{DM::EVENT_SETTINGS_LIST_ITEMS_DELETED}));
  // A replacement is one value change of the list, not one for each item.
  EXPECT_EQ(Seen(), (std::vector<SeenChange>{{oList, DM::FEAT_CHANGE_VALUE_CHANGED}}));
  // Merging what is there changes nothing; merging something new appends it.
  EXPECT_FALSE(oSettings.MergeListOfOptions(oList, {ValueId(DM::VAL_FIN_BOOKLET_MAKER)}));
  EXPECT_TRUE(Seen().empty());
  // 6252 is skipped as a duplicate and 6250 is added at the end, which makes the fourth item.
  EXPECT_TRUE(oSettings.MergeListOfOptions(oList, {ValueId(DM::VAL_FIN_BOOKLET_MAKER), ValueId(DM::VAL_FIN_NONE)}));
  EXPECT_EQ(CheckedOptionsOf(oSettings, oList), (std::vector<int32_t>{6254, 6253, 6252, 6250}));
  // A value of another syntax anywhere in the vector refuses all of it.
  std::vector<OdqUniquePtr<AttributeValue>> vapValues;
  // The valid option comes first on purpose: if values were stored while being checked, it would
  // already be in the list when the integer is refused. The size must remain 4.
  vapValues.push_back(OptionValueOf(DM::VAL_FINISHINGS_7));
  vapValues.push_back(IntValue(3));
  EXPECT_FALSE(oSettings.SetOrMergeListOfValuesHelper(oList, vapValues, false, nullptr));
  EXPECT_EQ(CountReports(u"The syntax for the specified value (AVTE_INTEGER) is not supported"), 1u);
  EXPECT_EQ(CheckedOptionsOf(oSettings, oList).size(), 4u);
  // A list given as one value goes the same way.
  OdqUniquePtr<AttributeValue> apList(new ListOfValues());
  static_cast<ListOfValues&>(*apList).AddValue(OptionValue(ValueId(DM::VAL_FINISHINGS_7)));
  // Replaces all items and does not merge: four items become the single 6251.
  oSettings.SetValue(oList, std::move(apList));
  EXPECT_EQ(CheckedOptionsOf(oSettings, oList), (std::vector<int32_t>{6251}));
}

// Writing one item by its index must also be reported for the list that holds it, so that an
// observer of the list alone hears of the change.
TEST_F(SettingsTest, AnItemOfAPlainListIsReportedWithTheWholeList) {
  Settings oSettings(Context());
  const SettingIdentifier oList(DM::FEAT_FINISHINGS);
  oSettings.SetListOfOptions(oList, {ValueId(DM::VAL_FIN_NONE), ValueId(DM::VAL_FINISHINGS_7)});
  Seen();
  // Overwrites index 1, turning 6251 into 6254, and leaves index 0 at 6250.
  oSettings.SetValue(SettingIdentifier(DM::FEAT_FINISHINGS, 1u), OptionValueOf(DM::VAL_FIN_1_STAPLE_TL));
  EXPECT_EQ(CheckedOptionsOf(oSettings, oList), (std::vector<int32_t>{6250, 6254}));
  const std::vector<SeenChange> vSeen = Seen();
  EXPECT_TRUE(SawChange(vSeen, SettingIdentifier(DM::FEAT_FINISHINGS, 1u), DM::FEAT_CHANGE_VALUE_CHANGED));
  EXPECT_TRUE(SawChange(vSeen, oList, DM::FEAT_CHANGE_VALUE_CHANGED));
}

// media-col holding copies and media-size (which holds copies too).
void FillMediaCol(Settings& roSettings) {
  roSettings.SetValue(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_COPIES), IntValue(1));
  // Media-size does not exist yet and is created inside media-col by this write, which gives the
  // tests a list nested in a list.
  roSettings.SetValue(SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_COPIES),
                      IntValue(2));
}

// Switches a collection to unspecified and back without touching the values in it. The members
// must still be reported, since being in an unspecified list affects how they count. Only the way
// back to specified adds parent reports.
TEST_F(SettingsTest, ListsThatChangeStateReportTheirMembers) {
  Settings oSettings(Context());
  const SettingIdentifier oCol(DM::FEAT_MEDIA_COL);
  const SettingIdentifier oSize(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE);
  const SettingIdentifier oOuter(DM::FEAT_MEDIA_COL, DM::FEAT_COPIES);
  const SettingIdentifier oInner(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_COPIES);
  FillMediaCol(oSettings);
  // Discards the reports of the filling.
  Seen();
  const bool fUnspecified = false, fSpecified = true;
  oSettings.SetValueHelper(oCol, OdqUniquePtr<AttributeValue>(), &fUnspecified, false, false, nullptr);
  std::vector<SeenChange> vSeen = Seen();
  // Parent reports are for lists that become specified or are created, so there are none in this
  // direction.
  EXPECT_EQ(CountKind(vSeen, DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED), 0u);
  // The change reaches all depths: the direct leaf, the nested list and the leaf within that.
  for (const SettingIdentifier& kro : {oOuter, oSize, oInner}) EXPECT_TRUE(SawChange(vSeen, kro, DM::FEAT_CHANGE_VALUE_CHANGED));

  oSettings.SetValueHelper(oCol, OdqUniquePtr<AttributeValue>(), &fSpecified, false, false, nullptr);
  vSeen = Seen();
  // Members first, then the nested list and the list itself as parents.
  ASSERT_GE(vSeen.size(), 5u);
  // The three value changes lead the sequence, ahead of both parent reports, so these checks go by
  // position. The five entries required above are those three plus two parents.
  EXPECT_EQ(vSeen[0].second, DM::FEAT_CHANGE_VALUE_CHANGED);
  EXPECT_EQ(vSeen[1].second, DM::FEAT_CHANGE_VALUE_CHANGED);
  EXPECT_EQ(vSeen[2].second, DM::FEAT_CHANGE_VALUE_CHANGED);
  EXPECT_TRUE(SawChange(vSeen, oSize, DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED));
  EXPECT_TRUE(SawChange(vSeen, oCol, DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED));
  // Exactly the nested list and the collection itself; the leaves are no parents.
  EXPECT_EQ(CountKind(vSeen, DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED), 2u);

  // A new empty list is one parent report.
  oSettings.SetValue(SettingIdentifier(DM::FEAT_PAGE_INSERT, 0u),
                     OdqUniquePtr<AttributeValue>(new ListOfAttributes()));
  vSeen = Seen();
  EXPECT_TRUE(SawChange(vSeen, SettingIdentifier(DM::FEAT_PAGE_INSERT, 0u),
                        DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED));
}

TEST_F(SettingsTest, UnobservedStoresReportNothingAndHoldNothingBack) {
  // These managers have no observer registered, unlike the fixture's own, and the store below is
  // connected to them alone.
  FeatureChangeObserverManager oQuiet{CXString(u"Quiet"), true};
  EventObserverManager oQuietEvents{CXString(u"QuietEvents"), true};
  Settings oSettings(SettingsContext(SettingsInstanceId(DM::SETTINGS_CURRENT), oQuiet, oQuietEvents, nullptr, false,
                                     false, nullptr, nullptr, nullptr, nullptr, true, DM::IOECONTEXT_EXCLUSIVE,
                                     IDefaultSettings::DEFAULT_SETTINGS_ACTIVE));
  FillMediaCol(oSettings);
  const bool fUnspecified = false;
  // Changing the state of a list with nested members is the case in which many reports would
  // arise. Even with nobody listening, deferral must not still be on afterwards.
  oSettings.SetValueHelper(SettingIdentifier(DM::FEAT_MEDIA_COL), OdqUniquePtr<AttributeValue>(),
                           &fUnspecified, false, false, nullptr);
  EXPECT_FALSE(oSettings.GetSettingsContext().AreNotificationsBeingDeferred());
  EXPECT_TRUE(Seen().empty());
}

// Gives the transaction manager access to the feature change manager and ignores its events. It
// keeps only a reference, so the change manager must outlive it.
class UndoOwner : public ITransactionManagerOwner {
 public:
  explicit UndoOwner(FeatureChangeObserverManager& ro) : m_ro(ro) {}
  void ProcessEvent(int32_t) override {}
  FeatureChangeObserverManager* GetFeatureChangeObserverManagerRef() override { return &m_ro; }
  FeatureChangeObserverManager& m_ro;
};

// Answers false to every question, so no setting counts as required or read-only and the policies
// have no say in the undo test.
class NoPolicies : public FeaturePolicies {
 public:
  NoPolicies() : FeaturePolicies(DataModelIds::DM_MODE_DOC_AND_DEVICE) {}
  bool IsRequired(const SettingIdentifier&, bool) const override { return false; }
  bool IsReadOnly(const SettingIdentifier&, bool) const override { return false; }
  bool IsSavedInJtkf(const SettingIdentifier&) const override { return false; }
  bool IsLoadedFromJtkf(const SettingIdentifier&) const override { return false; }
  bool IsPrintedInJtkf(const SettingIdentifier&) const override { return false; }
};

// Writes 1 as the starting point, changes it to 2 in a transaction and undoes that. Undo must go
// through the store's normal reporting, so an observer sees it as an ordinary value change.
TEST_F(SettingsTest, UndoRestoresTheOldValueWithOneReport) {
  UndoOwner oOwner(m_oFeatureChanges);
  NoPolicies oPolicies;
  TransactionManager oManager(&oOwner);
  // Its address is given to the root transactor, so it is a named object that lasts for the whole
  // test.
  const SettingIdentifier oEmpty;
  OdqSharedPtr<Transactor> shpoRoot(new Transactor(&oManager, &oPolicies, &oEmpty));
  oManager.SetRootTransactor(shpoRoot);
  {
    // The store lives in an inner block so that it is destroyed while the root transactor and the
    // manager still exist.
    Settings oSettings(Context());
    // Connects the store's attribute tree to the root transactor. This has to come before the
    // writes, or the transaction manager would not learn of them.
    oSettings.GetRootAttribute().ProcessParentTransactorChange(shpoRoot.get());
    const SettingIdentifier oCopies(DM::FEAT_COPIES);
    oSettings.SetValue(oCopies, IntValue(1));
    // Called after the first write, so that 1 is the value to return to and not itself a step to
    // be undone.
    oManager.RecordTransactions();
    {
      // The reference spans the second write and its delivery, and is closed before the undo is
      // requested.
      TransactionRef oRef(oManager, false);
      oSettings.SetValue(oCopies, IntValue(2));
      m_oFeatureChanges.NotifyObservers();
      oRef.Close(true);
    }
    // Throws away the reports of the two writes, so that the single report expected at the end can
    // only come from the undo.
    Seen();
    ASSERT_TRUE(oManager.CanUndo());
    oManager.UndoLastTransaction();
    int32_t i = 0;
    oSettings.GetIntegerValue(oCopies, i);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(Seen(), (std::vector<SeenChange>{{oCopies, DM::FEAT_CHANGE_VALUE_CHANGED}}));
  }
  // The test gives up its own handle only after the store has gone and while the manager, the
  // policies and the empty identifier are still alive.
  shpoRoot = OdqSharedPtr<Transactor>();
}

}  // namespace
