// The settings store's structure and reads: contexts, identifiers of
// attributes met in a walk, typed getters and their specified states.
#include <gtest/gtest.h>

#include "CapabilityId.h"
#include "DataModelVocabulary.h"
#include "DefaultSettings.h"
#include "FeatureId.h"
#include "IntegerValue.h"
#include "ListOfAttributes.h"
#include "ListOfValuesItemId.h"
#include "ListValue.h"
#include "NestedAttributeId.h"
#include "ParentListEntry.h"
#include "ParentLists.h"
#include "RangeOfInteger.h"
#include "SettingsTestSupport.h"
#include "StringValue.h"
#include "ValueId.h"

namespace DM = DataModelIds;

using namespace recordedreports;
using namespace settingstests;

namespace {

// Covers how a Settings store locates and reads its attributes: how an identifier grows during a
// walk down the tree, which context and default values apply, and what the typed getters do with
// missing, unspecified, mismatched or damaged data. Most tests build a store from a context, write
// to it and compare three things: the returned state, the output variable and the number of
// recorded reports. Outputs are often preset to a telltale value to show whether a getter wrote to
// them. The test of the parent lists works below the store, on a bare root list. WalkPath shows an
// identifier as pairs of feature number and item index, with -1 where no item is named.
typedef std::vector<std::pair<int32_t, int>> WalkPath;

WalkPath WalkPathOf(const SettingIdentifier& kro) {
  WalkPath v;
  for (const auto& kr : kro.GetFeatIndexPairs()) v.emplace_back(kr.first, kr.second);
  return v;
}

TEST_F(SettingsTest, AttributesMetInAWalkExtendTheirParentsIdentifier) {
  Settings oSettings(Context());
  // A default-constructed identifier stands for the job level, the root of the tree.
  SettingIdentifier oJob;
  // The rows cover three outcomes. Under a media-col parent, media-size is appended. From the job
  // level the missing step is filled in, so media-size becomes media-col followed by media-size. A
  // feature that already is the parent's leaf is not added twice: media-col under media-col stays
  // one pair.
  const struct {
    SettingIdentifier oParent;
    int32_t nFeature;
    WalkPath vExpected;
  } kaCases[] = {
      {SettingIdentifier(DM::FEAT_MEDIA_COL, 0u),
       DM::FEAT_MEDIA_SIZE,
       {{DM::FEAT_MEDIA_COL, 0}, {DM::FEAT_MEDIA_SIZE, -1}}},
      {oJob, DM::FEAT_MEDIA_SIZE, {{DM::FEAT_MEDIA_COL, -1}, {DM::FEAT_MEDIA_SIZE, -1}}},
      {SettingIdentifier(DM::FEAT_MEDIA_COL), DM::FEAT_MEDIA_COL, {{DM::FEAT_MEDIA_COL, -1}}},
      {oJob, DM::FEAT_MEDIA_SIZE_NAME, {{DM::FEAT_MEDIA_COL, -1}, {DM::FEAT_MEDIA_SIZE_NAME, -1}}},
      {oJob, DM::FEAT_COPIES, {{DM::FEAT_COPIES, -1}}},
  };
  ClearReports();  // (210, 0) is reported when made: media-col is no list
  // Made in place one after the other in one identifier, which a mark takes
  // back to each parent, the identifiers are the copies'.
  SettingIdentifier oInPlace;
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.nFeature);
    const SettingIdentifier oCopy = oSettings.GetUpdatedContextForAttribute(kr.oParent, FeatureId(F(kr.nFeature)), false);
    EXPECT_EQ(WalkPathOf(oCopy), kr.vExpected);
    oInPlace = kr.oParent;
    // The mark has to be taken while the identifier still equals the parent, since it records the
    // state to return to.
    const SettingIdentifier::Mark koParent = oInPlace.GetMark();
    // The first round goes back from an unchanged identifier, the second undoes a real push.
    // Together they show that one mark can be used repeatedly.
    for (int iTwice = 0; iTwice < 2; ++iTwice) {
      oInPlace.BackToMark(koParent);
      EXPECT_TRUE(oInPlace == kr.oParent);
      // The checksum is compared as well as the identifier, both after going back and after
      // pushing, so it has to follow the path in both directions.
      EXPECT_EQ(oInPlace.GetSettingIdWithContextChecksum(), kr.oParent.GetSettingIdWithContextChecksum());
      EXPECT_TRUE(oSettings.PushContextForAttribute(oInPlace, FeatureId(F(kr.nFeature)), false));
      EXPECT_TRUE(oInPlace == oCopy);
      EXPECT_EQ(oInPlace.GetSettingIdWithContextChecksum(), oCopy.GetSettingIdWithContextChecksum());
    }
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
  // The item index goes back too.
  oInPlace = SettingIdentifier(DM::FEAT_PAGE_INSERT);
  const SettingIdentifier::Mark koList = oInPlace.GetMark();
  EXPECT_TRUE(oSettings.PushContextForAttribute(oInPlace, ListOfValuesItemId(3), false));
  // An item id adds no pair of its own. It sets the index of the last pair, which turns from -1
  // into 3.
  EXPECT_EQ(WalkPathOf(oInPlace), (WalkPath{{DM::FEAT_PAGE_INSERT, 3}}));
  oInPlace.BackToMark(koList);
  EXPECT_TRUE(oInPlace == SettingIdentifier(DM::FEAT_PAGE_INSERT));
  // What does not extend its parent is left to the copying form, untouched.
  const SettingIdentifier oCapabilityParent(DM::FEAT_MEDIA_COL, DM::CAPTYPE_SUPPORTED_VALUES);
  oInPlace = oCapabilityParent;
  // The return value matters to a caller: false means that the identifier was not extended and
  // that the step has to be made with GetUpdatedContextForAttribute. Three inputs lead there: a
  // parent that is a capability, a value id, and a capability as the attribute.
  EXPECT_FALSE(oSettings.PushContextForAttribute(oInPlace, FeatureId(DM::FEAT_COPIES), false));
  EXPECT_FALSE(oSettings.PushContextForAttribute(oInPlace, ValueId(DM::VAL_UNSPECIFIED), false));
  EXPECT_TRUE(oInPlace == oCapabilityParent);
  oInPlace = SettingIdentifier(DM::FEAT_MEDIA_COL);
  EXPECT_FALSE(oSettings.PushContextForAttribute(
      oInPlace, CapabilityId(DM::FEAT_MEDIA_SIZE, DM::CAPTYPE_SUPPORTED_VALUES), false));
  EXPECT_TRUE(oInPlace == SettingIdentifier(DM::FEAT_MEDIA_COL));
  // The refusals are silent. The report for a value id comes from the copying form, and the count
  // of 1 at the end of this test belongs to that call.
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  // An item index lands on the list's leaf.
  EXPECT_EQ(WalkPathOf(oSettings.GetUpdatedContextForAttribute(SettingIdentifier(DM::FEAT_PAGE_INSERT),
                                                               ListOfValuesItemId(3), false)),
            (WalkPath{{DM::FEAT_PAGE_INSERT, 3}}));
  // A value id is no attribute: the job level after a report.
  EXPECT_TRUE(oSettings
                  .GetUpdatedContextForAttribute(SettingIdentifier(DM::FEAT_COPIES),
                                                 ValueId(DM::VAL_UNSPECIFIED), false)
                  .IsFeatJob());
  EXPECT_EQ(CountReports(u"is not expected in this method. A ValueId is never the AttributeId"), 1u);
}

TEST_F(SettingsTest, ACapabilityBelowAnItemKeepsItsIndexOnlyInTheRestrictions) {
  const SettingIdentifier oParent(DM::FEAT_PAGE_INSERT, 2u, DM::FEAT_MEDIA_COL);
  const CapabilityId oCapability(DM::FEAT_MEDIA_SIZE, DM::CAPTYPE_SUPPORTED_VALUES);
  // The parent names item 2, and the kind of instance decides what becomes of that index.
  // SETTINGS_CBRS keeps the 2 without a report. SETTINGS_CAPABILITIES turns it into 0 and reports
  // the loss, while SETTINGS_CURRENT turns it into 0 silently.
  const struct {
    DM::SettingsEnum eInstance;
    int nItem;
    size_t cReports;
  } kaCases[] = {{DM::SETTINGS_CAPABILITIES, 0, 1}, {DM::SETTINGS_CBRS, 2, 0}, {DM::SETTINGS_CURRENT, 0, 0}};
  for (const auto& kr : kaCases) {
    SCOPED_TRACE(kr.eInstance);
    // The records are cleared for every instance, because the expected counts are per case.
    ClearReports();
    Settings oSettings(Context(kr.eInstance));
    const SettingIdentifier oResult = oSettings.GetUpdatedContextForAttribute(oParent, oCapability, false);
    EXPECT_EQ(
        WalkPathOf(oResult),
        (WalkPath{{DM::FEAT_PAGE_INSERT, kr.nItem}, {DM::FEAT_MEDIA_COL, -1}, {DM::FEAT_MEDIA_SIZE, -1}}));
    EXPECT_EQ(oResult.GetCapabilityTypeEnum(), DM::CAPTYPE_SUPPORTED_VALUES);
    EXPECT_EQ(CountReports(u"It'll be lost when we convert to a CapabilityIdWithContext"), kr.cReports);
  }
}

TEST_F(SettingsTest, ContextsNameTheirInstanceAndCopiesStartWritable) {
  SettingsContext oContext(SettingsInstanceId(DM::SETTINGS_DEFAULT), m_oFeatureChanges, m_oEvents, nullptr, true, true,
                           nullptr, nullptr, nullptr, nullptr, true, DM::IOECONTEXT_INCLUSIVE,
                           IDefaultSettings::DEFAULT_SETTINGS_STANDARD);
  // For the default settings the debug name includes which set of defaults is meant; the printer
  // defaults below are named without such an addition.
  EXPECT_EQ(Str(oContext.GetSettingsInstanceDebugString()), u"SETTINGS_DEFAULT (DEFAULT_SETTINGS_STANDARD)");
  EXPECT_EQ(Str(Context(DM::SETTINGS_PRINTER_DEFAULT).GetSettingsInstanceDebugString()), u"SETTINGS_PRINTER_DEFAULT");
  // Copying a context does not carry over its read-only and inactive states; the source keeps
  // both, as the check after the copy shows.
  const SettingsContext oCopy(oContext);
  EXPECT_FALSE(oCopy.IsReadOnly());
  EXPECT_FALSE(oCopy.IsInactive());
  EXPECT_TRUE(oContext.IsReadOnly() && oContext.IsInactive());
  EXPECT_EQ(Str(DefaultSettings::GetDebugDisplayString(static_cast<IDefaultSettings::DefaultSettingsType>(9))), u"UNKNOWN!");
  EXPECT_EQ(CountReports(u"Unrecognized DefaultSettingsType of 9"), 1u);
}

TEST_F(SettingsTest, DefaultValuesComeFromTheProviderOrAreMadeUnspecified) {
  TestDefaults oDefaults;
  // A default is registered as a function that makes the value, so a lookup can hand out an object
  // of its own, which the caller then owns.
  oDefaults.vDefaults.push_back(
      {SettingIdentifier(DM::FEAT_COPIES), [] { return OdqUniquePtr<AttributeValue>(new IntegerValue(4)); }});
  oDefaults.vDefaults.push_back({SettingIdentifier(DM::FEAT_MEDIA_COL), [] {
                                   OdqUniquePtr<AttributeValue> ap(new ListOfAttributes());
                                   ap->SetIsSpecified(false);
                                   return ap;
                                 }});
  const SettingsContext oContext = Context(DM::SETTINGS_CURRENT, &oDefaults);
  // A null item pointer asks for the setting as a whole; the call near the end passes an item to
  // ask for one member of a list.
  OdqUniquePtr<ListOfValuesItemId> apNoItem;
  OdqUniquePtr<AttributeValue> ap = oContext.GetSettingsDefaultAttributeValue(
      SettingIdentifier(DM::FEAT_COPIES), FeatureId(DM::FEAT_COPIES), apNoItem, true);
  EXPECT_EQ(static_cast<IntegerValue&>(*ap).GetValue(), 4);
  EXPECT_TRUE(ap->IsSpecified());
  // The provider's unspecified list is dropped; a new list is made.
  ap = oContext.GetSettingsDefaultAttributeValue(SettingIdentifier(DM::FEAT_MEDIA_COL),
                                                 FeatureId(DM::FEAT_MEDIA_COL), apNoItem, true);
  EXPECT_TRUE(ap->IsList() && ap->IsSpecified());
  // A capability is not asked of the provider.
  const SettingIdentifier oCapability(DM::FEAT_COPIES, DM::CAPTYPE_INT_RANGE);
  // The context does have a provider, but the identifier is a capability. That mismatch is
  // reported once, and the caller still gets a value to work with, marked unspecified.
  ap = oContext.GetSettingsDefaultAttributeValue(oCapability, oCapability.GetSetting(), apNoItem, true);
  EXPECT_EQ(CountReports(u"Only expecting to encounter FeatureIdWithContext when we have a DefaultValueProvider"), 1u);
  EXPECT_FALSE(ap->IsSpecified());
  // A whole list-of-values setting gets a new list; one of its items, the item syntax.
  ap = oContext.GetSettingsDefaultAttributeValue(SettingIdentifier(DM::FEAT_INPUT_DOCUMENTS),
                                                 FeatureId(DM::FEAT_INPUT_DOCUMENTS), apNoItem, false);
  EXPECT_EQ(ap->GetAttributeValueType(), AttributeValue::AVTE_LISTOFVALUES);
  OdqUniquePtr<ListOfValuesItemId> apItem(new ListOfValuesItemId(1));
  ap = oContext.GetSettingsDefaultAttributeValue(SettingIdentifier(DM::FEAT_INPUT_DOCUMENTS, 1u),
                                                 FeatureId(DM::FEAT_INPUT_DOCUMENTS), apItem, false);
  // The same feature gives two syntaxes: a list of values when asked for as a whole, and a range
  // of integers for item 1, because input-documents is a list of ranges.
  EXPECT_EQ(ap->GetAttributeValueType(), AttributeValue::AVTE_RANGEOFINTEGER);
  EXPECT_FALSE(ap->IsSpecified());
}

TEST_F(SettingsTest, MissingSettingsLeaveTheOutputsAndSyntaxMismatchesAreReported) {
  Settings oSettings(Context());
  // 77 is a telltale: it has to survive the reads that find nothing, including the one refused for
  // its syntax.
  int32_t i = 77;
  EXPECT_EQ(oSettings.GetIntegerValue(SettingIdentifier(DM::FEAT_COPIES), i), Settings::SSET_NONEXISTENT);
  // The path is missing from its first step on, and reading through it is an ordinary miss without
  // a report.
  EXPECT_EQ(oSettings.GetIntegerValue(
                SettingIdentifier(DM::FEAT_PAGE_INSERT, 1u, DM::FEAT_MEDIA_COL, DM::FEAT_COPIES), i),
            Settings::SSET_NONEXISTENT);
  // The vector starts with one element, so a size of 1 afterwards shows that a missing list does
  // not clear the output.
  std::vector<RangeOfInteger> vRanges(1);
  EXPECT_EQ(oSettings.GetListOfRangeValues(SettingIdentifier(DM::FEAT_INPUT_DOCUMENTS), vRanges),
            Settings::SSET_NONEXISTENT);
  EXPECT_EQ(vRanges.size(), 1u);
  EXPECT_EQ(i, 77);
  EXPECT_EQ(CountReports(u"Failure!"), 0u);

  oSettings.SetValue(SettingIdentifier(DM::FEAT_FILE_NAME),
                     OdqUniquePtr<AttributeValue>(new StringValue(CXString(u"a"))));
  // The setting exists but holds a string. The getter does not convert; it answers as if the
  // setting were missing, and the report tells the two cases apart.
  EXPECT_EQ(oSettings.GetIntegerValue(SettingIdentifier(DM::FEAT_FILE_NAME), i), Settings::SSET_NONEXISTENT);
  EXPECT_EQ(i, 77);
  EXPECT_EQ(CountReports(u"The syntax expected by this method (AVTE_INTEGER) does not match the syntax (AVTE_STRING)"), 1u);
  CXString cs;
  // The refused read did no harm to the stored value, which the matching getter still returns.
  EXPECT_EQ(oSettings.GetStringValue(SettingIdentifier(DM::FEAT_FILE_NAME), cs), Settings::SSET_SPECIFIED);
  EXPECT_EQ(Str(cs), u"a");
}

TEST_F(SettingsTest, AValueInAnUnspecifiedListReadsUnspecified) {
  Settings oSettings(Context());
  const SettingIdentifier oCopies(DM::FEAT_MEDIA_COL, DM::FEAT_COPIES);
  oSettings.SetValue(oCopies, OdqUniquePtr<AttributeValue>(new IntegerValue(3)));
  int32_t i = 0;
  EXPECT_EQ(oSettings.GetIntegerValue(oCopies, i), Settings::SSET_SPECIFIED);
  EXPECT_TRUE(oSettings.IsSpecified(oCopies));
  const bool fUnspecified = false;
  // Only the media-col list is withdrawn. The copies value inside is not touched itself, yet it
  // reads as unspecified from here on, because the state of a parent applies to what it contains.
  oSettings.SetValueHelper(SettingIdentifier(DM::FEAT_MEDIA_COL), OdqUniquePtr<AttributeValue>(),
                           &fUnspecified, false, false, nullptr);
  // Reset so that the 3 below can only come from the second read. An unspecified setting still
  // delivers its value, unlike a missing one, which leaves the output alone.
  i = 0;
  EXPECT_EQ(oSettings.GetIntegerValue(oCopies, i), Settings::SSET_UNSPECIFIED);
  EXPECT_EQ(i, 3);
  EXPECT_FALSE(oSettings.IsSpecified(oCopies));
  // Withdrawing the list does not remove its members: the one child remains. A single value such
  // as copies has no children and counts 0.
  EXPECT_EQ(oSettings.GetNumberOfChildren(SettingIdentifier(DM::FEAT_MEDIA_COL)), 1u);
  EXPECT_EQ(oSettings.GetNumberOfChildren(oCopies), 0u);
  const std::vector<SettingIdentifier> vChildren =
      oSettings.GetSettingIdWithContextChildren(SettingIdentifier(DM::FEAT_MEDIA_COL));
  ASSERT_EQ(vChildren.size(), 1u);
  // Children are named by their full path from the job level, so the result can be used directly
  // for another read.
  EXPECT_EQ(vChildren[0], oCopies);
}

// The range value keeps its bounds in order, so (5, 3) is stored as (3, 5).
TEST_F(SettingsTest, RangesReadAloneAndFromTheList) {
  Settings oSettings(Context());
  oSettings.SetRangeValues(SettingIdentifier(DM::FEAT_COLORANT_PRINT_PASS_RANGE), 5, 3);
  int32_t iLower = 0, iUpper = 0;
  EXPECT_EQ(oSettings.GetRangeValues(SettingIdentifier(DM::FEAT_COLORANT_PRINT_PASS_RANGE), iLower, iUpper),
            Settings::SSET_SPECIFIED);
  EXPECT_EQ(iLower, 3);
  EXPECT_EQ(iUpper, 5);
  // The list does not exist yet; writing item 0 creates it with this one range.
  oSettings.SetRangeValues(SettingIdentifier(DM::FEAT_INPUT_DOCUMENTS, 0u), 5, 3);
  EXPECT_EQ(oSettings.GetRangeValues(SettingIdentifier(DM::FEAT_INPUT_DOCUMENTS, 0u), iLower, iUpper),
            Settings::SSET_SPECIFIED);
  // iLower already holds 3 from the read above, so the check that tells more about the item is the
  // one on the list further down.
  EXPECT_EQ(iLower, 3);
  std::vector<RangeOfInteger> vRanges;
  // The whole list is read into a vector of ranges, with the bounds in the same order as in the
  // single reads.
  EXPECT_EQ(oSettings.GetListOfRangeValues(SettingIdentifier(DM::FEAT_INPUT_DOCUMENTS), vRanges),
            Settings::SSET_SPECIFIED);
  ASSERT_EQ(vRanges.size(), 1u);
  EXPECT_EQ(vRanges[0].GetLowerBound(), 3);
  EXPECT_EQ(vRanges[0].GetUpperBound(), 5);
  // A list of another member syntax is refused after a report.
  std::vector<CXString> vStrings;
  // Asking for strings from a list of ranges refuses the list as a whole and answers that nothing
  // exists.
  EXPECT_EQ(oSettings.GetListOfStringValues(SettingIdentifier(DM::FEAT_INPUT_DOCUMENTS), vStrings),
            Settings::SSET_NONEXISTENT);
  EXPECT_EQ(CountReports(u"does NOT contain the desired type of AttributeValues (AVTE_STRING)"), 1u);
}

TEST_F(SettingsTest, CopiesOwnTheirTreeAndTheJobLevelReadsAsTheRootList) {
  Settings oSettings(Context());
  oSettings.SetValue(SettingIdentifier(DM::FEAT_COPIES), OdqUniquePtr<AttributeValue>(new IntegerValue(1)));
  // The copy has its own tree: writing 2 into it leaves the 1 in the source unchanged.
  Settings oCopy(oSettings);
  oCopy.SetValue(SettingIdentifier(DM::FEAT_COPIES), OdqUniquePtr<AttributeValue>(new IntegerValue(2)));
  int32_t i = 0;
  oSettings.GetIntegerValue(SettingIdentifier(DM::FEAT_COPIES), i);
  EXPECT_EQ(i, 1);
  Settings::SettingsStateEnum eState = Settings::SSET_NONEXISTENT;
  // The job-level identifier returns the root list itself as a value. Its size is 1 because copies
  // is the only setting in this store.
  OdqUniquePtr<AttributeValue> apRoot = oCopy.GetValue(SettingIdentifier(), eState);
  ASSERT_TRUE(apRoot);
  EXPECT_EQ(eState, Settings::SSET_SPECIFIED);
  EXPECT_EQ(apRoot->GetListValue().GetSize(), 1u);
}

TEST_F(SettingsTest, InactiveStoresReportEveryReadAndStillAnswer) {
  SettingsContext oContext = Context(DM::SETTINGS_DEFAULT);
  Settings oSettings(oContext);
  oSettings.SetValue(SettingIdentifier(DM::FEAT_COPIES), OdqUniquePtr<AttributeValue>(new IntegerValue(9)));
  // The flag is set on the context held by the store, and after the write, so the count below
  // covers reads alone.
  oSettings.GetSettingsContext().SetInactive(true);
  int32_t i = 0;
  EXPECT_EQ(oSettings.GetIntegerValue(SettingIdentifier(DM::FEAT_COPIES), i), Settings::SSET_SPECIFIED);
  EXPECT_EQ(i, 9);
  EXPECT_TRUE(oSettings.IsSpecified(SettingIdentifier(DM::FEAT_COPIES)));
  // Two reads were made, GetIntegerValue and IsSpecified, and each adds one report while still
  // giving its normal answer.
  EXPECT_EQ(CountReports(u"This Settings object, SETTINGS_DEFAULT (DEFAULT_SETTINGS_ACTIVE), is considered 'inactive'"), 2u);
}

TEST_F(SettingsTest, ParentListsWalkFindsOrCreatesTheItemsList) {
  // insert-sheet's items live in its list of values, under the parent list.
  const NestedAttributeId& kroNested = FeatureId(DM::FEAT_PAGE_INSERT).GetNestedAttributeId();
  ListOfAttributes oRoot;
  OdqUniquePtr<ListOfValuesItemId> apItem;
  bool fCreated = true, fInUnspecified = false;
  OdqSharedPtr<ParentListEntry> shpEntry;
  // With the third argument false the call returns the list that holds the feature itself, here
  // the root, so nothing is created. fCreated starts as true to show that the call sets it to
  // false. With the argument true, as below, the list of values that holds the items is meant.
  EXPECT_EQ(kroNested.FindOrCreateParentList(oRoot, apItem, false, true, fCreated, shpEntry, fInUnspecified), &oRoot);
  EXPECT_FALSE(fCreated);
  // The pure search does not create anything: the list of values is not there yet, so it answers
  // null.
  EXPECT_EQ(kroNested.FindParentList(oRoot, apItem, true, fInUnspecified), nullptr);
  // Now the list is missing and gets created, which both fCreated and the entry's reportable flag
  // record.
  ListValue* poList = kroNested.FindOrCreateParentList(oRoot, apItem, true, true, fCreated, shpEntry, fInUnspecified);
  ASSERT_NE(poList, nullptr);
  EXPECT_EQ(poList->GetAttributeValueType(), AttributeValue::AVTE_LISTOFVALUES);
  EXPECT_TRUE(fCreated && shpEntry && shpEntry->m_fCreatedAndReportable);
  // The second call finds the same object, and both flags drop back to false, so a creation is
  // signalled once.
  EXPECT_EQ(kroNested.FindOrCreateParentList(oRoot, apItem, true, true, fCreated, shpEntry, fInUnspecified), poList);
  EXPECT_FALSE(fCreated || shpEntry->m_fCreatedAndReportable);

  apItem.reset(new ListOfValuesItemId(0));
  std::vector<ParentListEntry> vEntries;
  bool fInListOfValues = false;
  // Creating the leaf takes over the item id, which is why apItem is null afterwards and has to be
  // filled again before the next call.
  Attribute* poLeaf = kroNested.CreateLeafAndParentLists(oRoot, apItem, AttributeValue::AVTE_LISTOFATTRIBUTES, fCreated,
                                                         vEntries, fInListOfValues, fInUnspecified);
  ASSERT_NE(poLeaf, nullptr);
  EXPECT_FALSE(apItem);
  EXPECT_TRUE(fCreated && fInListOfValues);
  // One entry stands for the list of values, the other for the item that was just created in it;
  // the second carries item id 0.
  ASSERT_EQ(vEntries.size(), 2u);
  EXPECT_TRUE(vEntries[1].m_shpaidAttributeId->IsEqual(ListOfValuesItemId(0)));
  // Found again: the parent's entry only, and the leaf flag is left alone.
  fInListOfValues = false;
  // Emptied so that the size checked below counts the entries of the second call alone.
  vEntries.clear();
  apItem.reset(new ListOfValuesItemId(0));
  // The same leaf comes back by address, so the existing item is reused and not replaced.
  EXPECT_EQ(kroNested.CreateLeafAndParentLists(oRoot, apItem, AttributeValue::AVTE_LISTOFATTRIBUTES, fCreated, vEntries,
                                               fInListOfValues, fInUnspecified),
            poLeaf);
  EXPECT_EQ(vEntries.size(), 1u);
  EXPECT_FALSE(fInListOfValues);
  EXPECT_FALSE(fInUnspecified);

  ParentLists oParents;
  // The list is passed as a plain pointer. It belongs to oRoot, which is declared earlier and
  // therefore outlives oParents.
  oParents.AddParent(poList, OdqSharedPtr<SettingIdentifier>(new SettingIdentifier(DM::FEAT_PAGE_INSERT)));
  OdqSharedPtr<SettingIdentifier> shpsid;
  EXPECT_EQ(oParents.GetParentInformationByIndex(0, shpsid), poList);
  EXPECT_EQ(*shpsid, SettingIdentifier(DM::FEAT_PAGE_INSERT));
  // Indexes start at 0, so with a single parent index 1 is already out of range and fails with a
  // message instead of returning null.
  EXPECT_EQ(MessageOf([&] { oParents.GetParentInformationByIndex(1, shpsid); }),
            u"uiWhichParent (1, 0-based) is out of range! There are 1 members in this container.");
}

}  // namespace

namespace {

// A list damaged from outside the store (an item's value replaced by one of
// another syntax) is read around the damaged item.
TEST_F(SettingsTest, AListMemberOfAnotherSyntaxIsReportedAndLeftOut) {
  Settings oSettings(Context());
  const SettingIdentifier oList(DM::FEAT_INPUT_DOCUMENTS);
  oSettings.SetListOfRangeValues(oList, {RangeOfInteger(1, 2), RangeOfInteger(3, 4), RangeOfInteger(5, 6)});
  // The reference leads straight into the tree of the store, so the change made through it below
  // bypasses the setters and their syntax checks.
  ListValue& roItems = oSettings.GetRootList()
                           .FindAttribute(FeatureId(DM::FEAT_INPUT_DOCUMENTS))
                           ->GetAttributeValue()
                           .GetListValue();
  // The middle item now holds a string while its neighbours still hold ranges.
  roItems.GetAttributeByIndex(1).SetValue(OdqUniquePtr<AttributeValue>(new StringValue(CXString(u"x"))));
  std::vector<RangeOfInteger> vRanges;
  // The wrong member does not spoil the read: the list still counts as specified, and the
  // remaining ranges are returned.
  EXPECT_EQ(oSettings.GetListOfRangeValues(oList, vRanges), Settings::SSET_SPECIFIED);
  ASSERT_EQ(vRanges.size(), 2u);
  // The third item, (5, 6), moves up to position 1 of the result. After a member has been left
  // out, positions in the vector no longer match item indexes in the list.
  EXPECT_EQ(vRanges[1].GetLowerBound(), 5);
  EXPECT_EQ(CountReports(u"Somehow a member of this list is the wrong type (AVTE_STRING)! We were expecting AVTE_RANGEOFINTEGER."),
            1u);
}

}  // namespace
