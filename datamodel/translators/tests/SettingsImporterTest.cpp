// The settings importer and intersecter as the settings store uses them:
// members go in (or are unspecified) through the store's own writes, under
// the filter the store's creator makes, or with every member taking part
// when there is none; settings left out of a filtered copy stay out at
// every depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "../../datamodeldll/tests/SettingsTestSupport.h"
#include "../../datamodeldll/tests/TestFeaturePolicies.h"
#include "AttributeFilter.h"
#include "CustomAttributeFilter.h"
#include "DataModelVocabulary.h"
#include "FeatureId.h"
#include "IAttributeFilterCreator.h"
#include "IntegerValue.h"
#include "ListOfValues.h"
#include "ListValue.h"
#include "SettingsImporter.h"
#include "SettingsIntersecter.h"
#include "StringValue.h"
#include "TestIds.h"

namespace DM = DataModelIds;

namespace settingsimportertest {

using namespace settingstests;
using namespace recordedreports;
// The same numbers and helpers as the test model's, found here before the names
// that other files of a unity batch bring in.
using ordantest::F;

namespace {

// Both helpers return owning pointers, because the store's SetValue takes over the value it is
// given.
OdqUniquePtr<AttributeValue> Int(int i) { return OdqUniquePtr<AttributeValue>(new IntegerValue(i)); }
OdqUniquePtr<AttributeValue> Str(const char16_t* kpsz) {
  return OdqUniquePtr<AttributeValue>(new StringValue(CXString(kpsz)));
}

// Every filter it makes is a custom one that keeps m_vKeptOut out of the
// all-features requests; it notes what it was asked.
class TestFilterCreator : public IAttributeFilterCreator {
 public:
  // Binds to the policies without copying them, so they must outlive the creator and be there for
  // each filter it makes.
  explicit TestFilterCreator(const FeaturePolicies& kroPolicies) : m_kroPolicies(kroPolicies) {}
  // The filter's features argument is fixed to IOEFE_EXCLUSIVE whatever eFeatures says; the
  // request is only noted, so a test can tell what was asked for apart from what was made.
  OdqUniquePtr<AttributeFilter> CreateAttributeFilter(DM::FeaturesParticipatingInFormatEnum eFormat,
                                                      DM::IncludeOrExcludeContextsEnum eContexts,
                                                      DM::IncludeOrExcludeFeaturesEnum eFeatures) override {
    // Noted as format first, features second; eContexts is handed to the filter but not recorded.
    vAsked.emplace_back(eFormat, eFeatures);
    CustomAttributeFilter* po = new CustomAttributeFilter(m_kroPolicies, eContexts, DM::IOEFE_EXCLUSIVE);
    // A request for FPE_CUSTOM_FEATURES gets a filter with nothing left out yet, so in the
    // filtered copy the exclusion has to come from the caller's own list.
    if (eFormat == DM::FPE_ALL_FEATURES) po->SetSettingsToLeaveOut(vKeptOut);
    return OdqUniquePtr<AttributeFilter>(po);
  }
  // The creator lives as long as the fixture, so a test that loops over cases has to empty both
  // vectors for each case.
  std::vector<OdqSharedPtr<SettingId>> vKeptOut;
  // Held as plain integers, which is why the expectations build their pairs with int32_t{...}.
  std::vector<std::pair<int32_t, int32_t>> vAsked;

 private:
  const FeaturePolicies& m_kroPolicies;
};

// Each store a test builds shares this fixture's change manager and events, so the set-up writes
// of all stores land in the same records as the call being tested.
class SettingsImporterTest : public SettingsTest {
 protected:
  // kCreator passes the policies as well as the creator, kPoliciesOnly passes the policies alone,
  // and kNone passes null for both.
  enum Services { kNone, kPoliciesOnly, kCreator };
  // All stores get the same instance id, SETTINGS_CURRENT, and differ only in the creator and
  // policies pointers. Both point into the fixture, so a store must not outlive the test.
  SettingsContext ContextWith(Services eServices) {
    return SettingsContext(SettingsInstanceId(DM::SETTINGS_CURRENT), m_oFeatureChanges, m_oEvents, nullptr,
                           false, false, eServices == kCreator ? &m_oCreator : nullptr, nullptr, nullptr,
                           eServices == kNone ? nullptr : &m_oPolicies, true, DM::IOECONTEXT_EXCLUSIVE,
                           IDefaultSettings::DEFAULT_SETTINGS_ACTIVE);
  }
  // The result is -1 when the getter writes nothing; no test stores -1, so a missing value cannot
  // pass for a real one.
  static int32_t IntOf(const Settings& kro, const SettingIdentifier& krsid) {
    int32_t i = -1;
    kro.GetIntegerValue(krsid, i);
    return i;
  }
  // The dash plays the same part for strings, and the filtered copy relies on it: u"-" is the
  // expected file name when nothing was imported.
  static std::u16string StrOf(const Settings& kro, const SettingIdentifier& krsid) {
    CXString cs(u"-");
    kro.GetStringValue(krsid, cs);
    return std::u16string(cs.GetLpcwstr());
  }

  // Declared before m_oCreator, which binds a reference to it: members are built in this order and
  // destroyed in the reverse one.
  TestFeaturePolicies m_oPolicies;
  TestFilterCreator m_oCreator{m_oPolicies};
};

// Source and target hold different numbers at both depths, so each result shows whose value won.
// With copies kept out the target stays at 1 and 2 instead of taking 5 and 6, while the file name
// still arrives and proves that the import ran.
TEST_F(SettingsImporterTest, AssigningAStoreImportsWhatItsFilterLetsThroughAtEveryDepth) {
  const SettingIdentifier oCopies(DM::FEAT_COPIES), oFileName(DM::FEAT_FILE_NAME),
      oNested(DM::FEAT_MEDIA_COL, DM::FEAT_COPIES);
  struct Case {
    const char* pszName;
    Services eServices;
    bool fKeepCopiesOut;
    int32_t iCopies, iNested;
  };
  const Case cases[] = {
      {"no filter creator: every member", kNone, false, 5, 6},
      {"the creator's all-features filter", kCreator, false, 5, 6},
      {"the filter keeps copies out", kCreator, true, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    // What an earlier case kept out would otherwise still apply in this one.
    m_oCreator.vKeptOut.clear();
    if (c.fKeepCopiesOut)
      m_oCreator.vKeptOut.push_back(OdqSharedPtr<SettingId>(new FeatureId(DM::FEAT_COPIES)));
    // The first request noted from here on is the one compared below, so a set-up write that asked
    // for another kind of filter would show up as a failure.
    m_oCreator.vAsked.clear();
    // The source is built without services in every case, so only the target's creator can decide
    // what is let through.
    Settings oSource(ContextWith(kNone)), oTarget(ContextWith(c.eServices));
    oTarget.SetValue(oCopies, Int(1));
    oTarget.SetValue(oNested, Int(2));
    oSource.SetValue(oCopies, Int(5));
    oSource.SetValue(oNested, Int(6));
    oSource.SetValue(oFileName, Str(u"a.txt"));
    // Called for its effect: it takes away the changes of the set-up writes, so that the next call
    // returns those of the assignment.
    Seen();

    oTarget = oSource;
    EXPECT_EQ(IntOf(oTarget, oCopies), c.iCopies);
    EXPECT_EQ(IntOf(oTarget, oNested), c.iNested);
    EXPECT_EQ(StrOf(oTarget, oFileName), u"a.txt");
    // The changes are the target's own reports.
    bool fFileNameReported = false;
    // Only the file name is looked for, since it is the one setting imported in all three cases.
    for (const SeenChange& kr : Seen()) fFileNameReported |= kr.first == oFileName;
    EXPECT_TRUE(fFileNameReported);
    if (c.eServices == kCreator) {
      // Asserted rather than expected, because the next check reads the first element.
      ASSERT_FALSE(m_oCreator.vAsked.empty());
      EXPECT_EQ(m_oCreator.vAsked[0],
                std::make_pair(int32_t{DM::FPE_ALL_FEATURES}, int32_t{DM::IOEFE_INCLUSIVE}));
    }
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
  }
}

// Copies one page-insert entry onto another in the same store. The destination's copies must stay
// 1 in all three cases, so that value cannot tell a filtered copy from no copy at all; the file
// name does, with u"a.txt" against u"-".
TEST_F(SettingsImporterTest, AFilteredCopyLeavesItsSettingsOutWithOrWithoutACreator) {
  const SettingIdentifier oFrom(DM::FEAT_PAGE_INSERT, 0u), oTo(DM::FEAT_PAGE_INSERT, 1u);
  const SettingIdentifier oCopiesTo(DM::FEAT_PAGE_INSERT, 1u, DM::FEAT_COPIES),
      oFileTo(DM::FEAT_PAGE_INSERT, 1u, DM::FEAT_FILE_NAME);
  // Given to the copy itself, unlike vKeptOut, which the creator builds into its filters.
  const std::vector<OdqSharedPtr<SettingId>> kvLeftOut = {
      OdqSharedPtr<SettingId>(new FeatureId(DM::FEAT_COPIES))};
  struct Case {
    const char* pszName;
    Services eServices;
    int32_t iCopies;
    const char16_t* kpszFileName;
    const char16_t* kpszReport;
  };
  // With neither creator nor policies there is no filter to carry the exclusion, and the expected
  // outcome is to import nothing and report it rather than copy everything.
  const Case cases[] = {
      {"the creator's custom filter", kCreator, 1, u"a.txt", nullptr},
      {"a custom filter on the store's policies", kPoliciesOnly, 1, u"a.txt", nullptr},
      {"neither: nothing is imported", kNone, 1, u"-",
       u"The settings to leave out cannot be left out, so nothing is imported."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    // Left empty in all cases, so that the exclusion can only come from kvLeftOut.
    m_oCreator.vKeptOut.clear();
    m_oCreator.vAsked.clear();
    Settings oSettings(ContextWith(c.eServices));
    // 9 differs from the destination's 1, so a copy that let this setting through would change the
    // result.
    oSettings.SetValue(SettingIdentifier(DM::FEAT_PAGE_INSERT, 0u, DM::FEAT_COPIES), Int(9));
    oSettings.SetValue(SettingIdentifier(DM::FEAT_PAGE_INSERT, 0u, DM::FEAT_FILE_NAME), Str(u"a.txt"));
    oSettings.SetValue(oCopiesTo, Int(1));
    ClearReports();
    // Emptied again after the writes, because the check below wants exactly one request, the
    // copy's own.
    m_oCreator.vAsked.clear();

    oSettings.CopyFilteredListOfAttributes(oFrom, oTo, kvLeftOut);
    EXPECT_EQ(IntOf(oSettings, oCopiesTo), c.iCopies);
    EXPECT_EQ(StrOf(oSettings, oFileTo), c.kpszFileName);
    // Counts all failures, so together with the check on the text it shows that the expected
    // report is the only one.
    EXPECT_EQ(CountReports(u"Failure!"), c.kpszReport ? 1u : 0u);
    if (c.kpszReport) {
      EXPECT_EQ(CountReports(c.kpszReport), 1u);
    }
    if (c.eServices == kCreator) {
      ASSERT_EQ(m_oCreator.vAsked.size(), 1u);
      EXPECT_EQ(m_oCreator.vAsked[0],
                std::make_pair(int32_t{DM::FPE_CUSTOM_FEATURES}, int32_t{DM::IOEFE_EXCLUSIVE}));
    }
  }
}

// The two lists sit under different features, so they are compared member by member and not by
// identifier. The destination always holds copies 3 and u"a.txt"; the cases vary what the source
// holds and what the filter keeps out.
TEST_F(SettingsImporterTest, IntersectingUnspecifiesTheDifferencesTheFilterLetsThrough) {
  const SettingIdentifier oDest(DM::FEAT_MEDIA_COL), oSource(DM::FEAT_PAGE_INSERT, 0u);
  const SettingIdentifier oCopies(DM::FEAT_MEDIA_COL, DM::FEAT_COPIES),
      oFileName(DM::FEAT_MEDIA_COL, DM::FEAT_FILE_NAME);
  struct Case {
    const char* pszName;
    Services eServices;
    bool fKeepCopiesOut;
    int32_t iSourceCopies;
    bool fSourceHoldsFileName;
    bool fCopiesSpecified, fFileNameSpecified;
  };
  // In the last case the source's 4 differs from the destination's 3, yet copies stays because the
  // filter keeps it out. The file name the source lacks still goes, which shows that the
  // intersection did run.
  const Case cases[] = {
      {"equal lists change nothing", kPoliciesOnly, false, 3, true, true, true},
      {"a differing integer goes", kPoliciesOnly, false, 4, true, false, true},
      {"what the source lacks goes", kCreator, false, 3, false, true, false},
      {"a member the filter keeps out stays", kCreator, true, 4, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    m_oCreator.vKeptOut.clear();
    if (c.fKeepCopiesOut)
      m_oCreator.vKeptOut.push_back(OdqSharedPtr<SettingId>(new FeatureId(DM::FEAT_COPIES)));
    Settings oSettings(ContextWith(c.eServices));
    oSettings.SetValue(oCopies, Int(3));
    oSettings.SetValue(oFileName, Str(u"a.txt"));
    oSettings.SetValue(SettingIdentifier(DM::FEAT_PAGE_INSERT, 0u, DM::FEAT_COPIES), Int(c.iSourceCopies));
    if (c.fSourceHoldsFileName)
      oSettings.SetValue(SettingIdentifier(DM::FEAT_PAGE_INSERT, 0u, DM::FEAT_FILE_NAME), Str(u"a.txt"));
    Seen();

    // The source comes first and the destination second; only the destination loses settings.
    oSettings.IntersectSettings(oSource, oDest);
    EXPECT_EQ(oSettings.IsSpecified(oCopies), c.fCopiesSpecified);
    EXPECT_EQ(oSettings.IsSpecified(oFileName), c.fFileNameSpecified);
    // The source list is not touched; only the unspecified members are reported.
    EXPECT_EQ(IntOf(oSettings, SettingIdentifier(DM::FEAT_PAGE_INSERT, 0u, DM::FEAT_COPIES)),
              c.iSourceCopies);
    // One change for each member that goes: equal lists give 0, and a differing integer alone
    // gives 1 + 0 = 1.
    size_t uiExpected = (c.fCopiesSpecified ? 0 : 1) + (c.fFileNameSpecified ? 0 : 1);
    EXPECT_EQ(Seen().size(), uiExpected);
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
  }
}

}  // namespace

namespace {

// Copies is required wherever it stands.
class RequiredCopiesPolicies : public TestFeaturePolicies {
 public:
  // Decides by the leaf alone, so copies counts as required both at the top and inside media-col,
  // the two places where the next test makes it differ.
  bool IsRequired(const SettingIdentifier& kro, bool) const override {
    return kro.GetLeafFeatureEnum() == DM::FEAT_COPIES;
  }
};

// Each case lets one setting differ between two otherwise equal stores. Where a required member of
// a list differs, the list around it is unspecified instead; at the top there is no list to climb
// to, and the setting itself goes.
TEST_F(SettingsImporterTest, ADifferenceThatCannotBeUnspecifiedClimbsToTheEnclosingList) {
  RequiredCopiesPolicies oRequired;
  const SettingIdentifier oCopies(DM::FEAT_COPIES), oNestedCopies(DM::FEAT_MEDIA_COL, DM::FEAT_COPIES);
  const SettingIdentifier oMediaCol(DM::FEAT_MEDIA_COL), oList(DM::FEAT_FORCE_FRONT_SIDE),
      oFileName(DM::FEAT_FILE_NAME);
  struct Case {
    const char* pszName;
    // An empty identifier equals none of the settings written below, so that case leaves both
    // stores equal.
    SettingIdentifier oDiffering;
    // Includes settings that count as unspecified only through their parent: when media-col goes,
    // its copies must read as unspecified too.
    std::vector<SettingIdentifier> vUnspecified;
    // Only what was unspecified itself is reported, not what lies below it.
    std::vector<SettingIdentifier> vReported;
  };
  const Case cases[] = {
      {"equal lists change nothing", SettingIdentifier(), {}, {}},
      {"a required feature at the top goes", oCopies, {oCopies}, {oCopies}},
      {"a required feature in a list: its managed context parent goes",
       oNestedCopies,
       {oMediaCol, oNestedCopies},
       {oMediaCol}},
      {"an item of a list of values: the list differs, dropped at the top", oList, {}, {}},
      {"a plain integer goes", oFileName, {oFileName}, {oFileName}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    // These stores carry the fixture's ordinary policies; the ones that make copies required are
    // passed to the intersecter directly.
    Settings oDest(ContextWith(kPoliciesOnly)), oOther(ContextWith(kPoliciesOnly));
    // One loop fills both stores, so they can differ only where a conditional below says so.
    for (Settings* po : {&oDest, &oOther}) {
      const bool fOther = po == &oOther;
      po->SetValue(oCopies, Int(fOther && c.oDiffering == oCopies ? 9 : 1));
      po->SetValue(oNestedCopies, Int(fOther && c.oDiffering == oNestedCopies ? 9 : 2));
      po->SetValue(oFileName, Str(fOther && c.oDiffering == oFileName ? u"b" : u"a"));
      // A differing list is {1, 5} against {1, 2}: equal length and first item, so the difference
      // lies in the second item alone.
      ListOfValues oItems;
      oItems.AddAttributeValue(Int(1));
      oItems.AddAttributeValue(Int(fOther && c.oDiffering == oList ? 5 : 2));
      // The store needs a value it can own, and oItems is a local, so a clone goes in.
      po->SetValue(oList, oItems.Clone());
    }
    Seen();
    // Built by hand rather than through the store's IntersectSettings, so that oRequired is the
    // policy asked. The empty filter lets every member take part, and the empty identifier with
    // the root list makes the comparison start at the top.
    SettingsIntersecter(OdqUniquePtr<AttributeFilter>(), oRequired, oDest, SettingIdentifier(), false,
                        oDest.GetRootList())
        .IntersectSettings(&oOther.GetRootList());
    // Every setting is checked in each case, so one that goes by mistake is caught as well; the
    // other store must keep all of them.
    for (const SettingIdentifier& kro : {oCopies, oNestedCopies, oMediaCol, oList, oFileName}) {
      const bool fGone = std::find(c.vUnspecified.begin(), c.vUnspecified.end(), kro) != c.vUnspecified.end();
      EXPECT_EQ(oDest.IsSpecified(kro), !fGone) << static_cast<int>(kro.GetLeafFeatureEnum());
      EXPECT_TRUE(oOther.IsSpecified(kro));
    }
    std::vector<SettingIdentifier> vSeen;
    for (const SeenChange& kr : Seen()) vSeen.push_back(kr.first);
    // Compares whole vectors, so an extra, missing or reordered report fails.
    EXPECT_EQ(vSeen, c.vReported);
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
  }
}

}  // namespace

namespace {

// Readable in failure messages: the identifier's text and the change.
std::vector<std::string> Texts(const std::vector<SeenChange>& krv) {
  // The order of the changes is kept, so comparing two results also compares the order of the
  // reports.
  std::vector<std::string> v;
  for (const SeenChange& kr : krv)
    v.push_back(std::to_string(kr.first.GetContextFeatureEnum()) + "/" +
                std::to_string(kr.first.GetLeafFeatureEnum()) + " " + std::to_string(kr.second));
  return v;
}

// The setting must already be there and hold a list, as the pointer is used without a check. The
// reference leads into the store itself, so work done through it changes the store.
ListValue& ListAt(Settings& ro, const SettingIdentifier& krsid) {
  bool fUnused = false;
  return ro.GetAttributeValuePtr(&ro.GetRootList(), krsid, fUnused)->GetListValue();
}

// The destination starts with copies 1 and file name u"a", the source with file name u"b". The
// file name is always imported; the cases show what becomes of a copies setting that the source
// leaves unspecified or does not hold.
TEST_F(SettingsImporterTest, ImportingAListPreparesTheDestinationUnlessOnlySpecifiedSettingsApply) {
  const SettingIdentifier oMediaCol(DM::FEAT_MEDIA_COL);
  const SettingIdentifier oCopies(DM::FEAT_MEDIA_COL, DM::FEAT_COPIES),
      oFileName(DM::FEAT_MEDIA_COL, DM::FEAT_FILE_NAME);
  struct Case {
    const char* pszName;
    // When false the destination list is reset before the import, so its own copies is lost; when
    // true there is no reset and it survives.
    bool fApplyOnlySpecified;
    bool fSourceHoldsCopies;  // unspecified, 7
    bool fCopiesSpecified;
    std::vector<SettingIdentifier> vReported;
  };
  // media-col is a managed parent: the preparation resets it to its (empty)
  // default, which reports it changed and newly specified.
  const Case cases[] = {
      {"an unspecified source setting lands unspecified",
       false,
       true,
       false,
       {oCopies, oMediaCol, oFileName}},
      {"what the source lacks goes with the reset", false, false, false, {oMediaCol, oFileName}},
      {"only specified: the destination keeps what the source leaves unspecified",
       true,
       true,
       true,
       {oFileName}},
      {"only specified: the destination keeps what the source lacks", true, false, true, {oFileName}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    Settings oDest(ContextWith(kPoliciesOnly)), oSource(ContextWith(kNone));
    oDest.SetValue(oCopies, Int(1));
    oDest.SetValue(oFileName, Str(u"a"));
    oSource.SetValue(oFileName, Str(u"b"));
    if (c.fSourceHoldsCopies) {
      // Written as a value first and then marked unspecified with an empty value and a false flag,
      // which leaves a setting that is present but unspecified, not an absent one.
      oSource.SetValue(oCopies, Int(7));
      const bool fUnspecified = false;
      oSource.SetValueHelper(oCopies, OdqUniquePtr<AttributeValue>(), &fUnspecified, false, false, nullptr);
    }
    Seen();
    // Importer and source are both given the media-col list itself, while oMediaCol tells the
    // importer where that list stands in the store, so the changes are reported with media-col as
    // their context.
    SettingsImporter(OdqUniquePtr<AttributeFilter>(), oDest, oMediaCol, false, ListAt(oDest, oMediaCol))
        .ImportSettings(ListAt(oSource, oMediaCol), c.fApplyOnlySpecified);
    EXPECT_EQ(StrOf(oDest, oFileName), u"b");
    EXPECT_EQ(oDest.IsSpecified(oCopies), c.fCopiesSpecified);
    // The value is read only where the setting should have survived; it must then be the
    // destination's 1 and not the source's 7.
    if (c.fCopiesSpecified) {
      EXPECT_EQ(IntOf(oDest, oCopies), 1);
    }
    EXPECT_TRUE(oDest.IsSpecified(oMediaCol));
    // One report of value changes, in identifier order.
    std::vector<SeenChange> vExpected;
    // For the first case this gives three value changes and then one new parent, four entries; for
    // the two cases that apply only specified settings it gives the file name alone.
    for (const SettingIdentifier& kro : c.vReported)
      vExpected.emplace_back(kro, DM::FEAT_CHANGE_VALUE_CHANGED);
    if (!c.fApplyOnlySpecified)
      vExpected.emplace_back(oMediaCol, DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED);
    EXPECT_EQ(Texts(Seen()), Texts(vExpected));
    EXPECT_EQ(CountReports(u"Failure!"), 0u);
  }
}

// The first half replaces a list of values and brings in a nested list the target lacks; the
// second repeats an import of simple settings and expects silence.
TEST_F(SettingsImporterTest, AssigningReportsValueChangesThenNewParentsAndNothingWhenUnchanged) {
  const SettingIdentifier oCopies(DM::FEAT_COPIES), oList(DM::FEAT_FORCE_FRONT_SIDE),
      oMediaCol(DM::FEAT_MEDIA_COL);
  const SettingIdentifier oNestedCopies(DM::FEAT_MEDIA_COL, DM::FEAT_COPIES);
  Settings oSource(ContextWith(kNone)), oTarget(ContextWith(kNone));
  // Returns a clone, because the local list ends with the lambda and the store needs a value to
  // own.
  auto Items = [](std::initializer_list<int> il) {
    ListOfValues oItems;
    for (int i : il) oItems.AddAttributeValue(Int(i));
    return oItems.Clone();
  };
  oTarget.SetValue(oCopies, Int(1));
  // Three items against the source's one, so that a list extended by the import would count 4
  // children and a replaced one counts 1.
  oTarget.SetValue(oList, Items({1, 2, 3}));
  oSource.SetValue(oCopies, Int(2));
  oSource.SetValue(oList, Items({7}));
  oSource.SetValue(oNestedCopies, Int(4));
  Seen();

  oTarget = oSource;
  // Kept in a variable, since Seen() hands over the changes and a second call would not return
  // them again.
  const std::vector<SeenChange> kvSeen = Seen();
  // The list of values is replaced, not extended.
  EXPECT_EQ(oTarget.GetNumberOfChildren(oList), 1u);
  EXPECT_EQ(IntOf(oTarget, oNestedCopies), 4);
  // One report of value changes in identifier order, then one of new parents.
  const std::vector<SeenChange> kvExpected = {
      {oNestedCopies, DM::FEAT_CHANGE_VALUE_CHANGED},
      {oList, DM::FEAT_CHANGE_VALUE_CHANGED},
      {oMediaCol, DM::FEAT_CHANGE_VALUE_CHANGED},
      {oCopies, DM::FEAT_CHANGE_VALUE_CHANGED},
      {oMediaCol, DM::FEAT_CHANGE_PARENT_SPECIFIED_OR_CREATED},
  };
  EXPECT_EQ(Texts(kvSeen), Texts(kvExpected));

  // Simple settings only: nothing is replaced or reset, so nothing changes.
  Settings oPlainSource(ContextWith(kNone)), oPlainTarget(ContextWith(kNone));
  // Lists are avoided here because importing one replaces or resets it, which is reported even if
  // the contents end up equal.
  oPlainSource.SetValue(oCopies, Int(2));
  oPlainSource.SetValue(SettingIdentifier(DM::FEAT_FILE_NAME), Str(u"a"));
  oPlainTarget = oPlainSource;
  // Discards the changes of the first import, which did bring in both values.
  Seen();
  oPlainTarget = oPlainSource;
  EXPECT_EQ(Texts(Seen()), std::vector<std::string>()) << "an unchanged import sends no report";
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

// Asking for only specified settings makes no sense for a list of values, whose items have no
// identity to match by. The test pins down that this is reported, with the list's own context in
// the text.
TEST_F(SettingsImporterTest, OnlySpecifiedSettingsFromAListOfValuesAreReportedUnderTheImportsContext) {
  const SettingIdentifier oList(DM::FEAT_FORCE_FRONT_SIDE);
  Settings oDest(ContextWith(kNone));
  ListOfValues oItems;
  oItems.AddAttributeValue(Int(5));
  oDest.SetValue(oList, oItems.Clone());
  // This test looks at reports rather than changes, so it clears those and not what Seen()
  // returns.
  ClearReports();
  SettingsImporter(OdqUniquePtr<AttributeFilter>(), oDest, oList, false, ListAt(oDest, oList))
      .ImportSettings(oItems, true);
  EXPECT_EQ(CountReports(u"(AttributeValue::AVTE_LISTOFVALUES != kroListToImport.GetAttributeValueType())"), 1u);
  // Part of a message, checked with at least one match because only the failed condition above has
  // to be reported exactly once.
  EXPECT_GE(CountReports(u"ImportSettings(): Importing E_INTERNAL_DATA_CURRENT_VERSION attributes from another list "
                         u"into "),
            1u);
  EXPECT_GE(CountReports(u"& ListOfValues Handling=E_ACTION_REPLACE (fApplyOnlySpecifiedSettings=True)"), 1u);
}

}  // namespace

namespace {

// Media-col is present but unspecified in the destination and absent from the other store. It
// differs, but there is nothing left to unspecify, so no change may be sent.
TEST_F(SettingsImporterTest, IntersectingLeavesAnUnspecifiedListThatDiffersAloneAndUnreported) {
  const SettingIdentifier oMediaCol(DM::FEAT_MEDIA_COL), oNestedCopies(DM::FEAT_MEDIA_COL, DM::FEAT_COPIES),
      oCopies(DM::FEAT_COPIES);
  Settings oDest(ContextWith(kPoliciesOnly)), oOther(ContextWith(kPoliciesOnly));
  oDest.SetValue(oNestedCopies, Int(1));
  const bool fUnspecified = false;
  // The write before it created media-col as the parent of the nested copies; this takes the
  // parent back to unspecified and leaves it in the store.
  oDest.SetValueHelper(oMediaCol, OdqUniquePtr<AttributeValue>(), &fUnspecified, false, false, nullptr);
  oDest.SetValue(oCopies, Int(3));
  // Equal to the destination's value, so media-col is the only difference between the stores.
  oOther.SetValue(oCopies, Int(3));
  Seen();
  SettingsIntersecter(OdqUniquePtr<AttributeFilter>(), m_oPolicies, oDest, SettingIdentifier(), false,
                      oDest.GetRootList())
      .IntersectSettings(&oOther.GetRootList());
  EXPECT_FALSE(oDest.IsSpecified(oMediaCol));
  EXPECT_TRUE(oDest.IsSpecified(oCopies));
  EXPECT_TRUE(Seen().empty());
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

}  // namespace

}  // namespace settingsimportertest
