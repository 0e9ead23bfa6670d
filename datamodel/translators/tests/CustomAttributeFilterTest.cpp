// The attribute-filter base (contexts test, inclusive and exclusive modes,
// managed parents, debug names) seen through the custom filter, and the
// custom filter's four matching policies.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../../datamodeldll/tests/TestFeaturePolicies.h"
#include "CapabilityId.h"
#include "CustomAttributeFilter.h"
#include "DataModelVocabulary.h"
#include "FeatureId.h"
#include "RecordedReports.h"
#include "SettingIdentifier.h"
#include "TestIds.h"

namespace customattributefiltertest {

using namespace recordedreports;
namespace DM = DataModelIds;
using CAF = CustomAttributeFilter;

namespace {

using ordantest::F;

// Gives the shared pointer form that the filter's setters take in their lists, so a test can name
// a feature by its plain number.
OdqSharedPtr<SettingId> Feature(int32_t n) { return OdqSharedPtr<SettingId>(new FeatureId(F(n))); }

// Each test makes its filters with Make, selects features through the import or export setter,
// then asks MayParticipateInImport and MayParticipateInExport what passes. The two directions keep
// separate sets, so a test that changes one side can use the other as an untouched control.
class CustomAttributeFilterTest : public RecordingTest {
 protected:
  // Takes the feature mode first although the constructor wants the contexts mode first; that lets
  // the contexts mode default to inclusive for tests that do not vary it.
  std::unique_ptr<CAF> Make(DM::IncludeOrExcludeFeaturesEnum eFeatures,
                            DM::IncludeOrExcludeContextsEnum eContexts = DM::IOECONTEXT_INCLUSIVE) {
    return std::make_unique<CAF>(m_oPolicies, eContexts, eFeatures);
  }
  // Handed to the constructor of each filter made here. As a fixture member it outlives the
  // filters, which are locals of the test bodies.
  TestFeaturePolicies m_oPolicies;
};

// The empty path, which names the root list itself.
const SettingIdentifier kRoot;
const SettingIdentifier kTopJobName(DM::FEAT_JOB_NAME);
const SettingIdentifier kJobNameInMediaCol(DM::FEAT_MEDIA_COL, DM::FEAT_JOB_NAME);
const SettingIdentifier kPrivInMediaCol(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_INFO_PRIV);
// A path may hold item indexes between its settings: this one is page-insert, its item 0, then
// media-col, so three components of which two are settings.
const SettingIdentifier kMediaColInItem0(DM::FEAT_PAGE_INSERT, 0u, DM::FEAT_MEDIA_COL);
const SettingIdentifier kJobNameInItem0(DM::FEAT_PAGE_INSERT, 0u, DM::FEAT_JOB_NAME);
// Where the model files a media-col member that a document gives at the top.
const SettingIdentifier kTopMediaType(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE);
const SettingIdentifier kTopMediaColor(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COLOR);
const SettingIdentifier kTopMediaSizeOption(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION);
// Extends kMediaColInItem0 and so has to be defined after it: constants of one file are
// initialized in the order they are written.
const SettingIdentifier kMediaTypeInItem0(kMediaColInItem0, DM::FEAT_MEDIA_TYPE);

// A new filter already has the root, and nothing else, in both its sets. Inclusive mode passes
// what is in the set and exclusive mode passes the rest, so the same set gives opposite answers.
TEST_F(CustomAttributeFilterTest, AFilterFromTheFactoryPassesOnlyTheRootWhenInclusiveAndAllButTheRootWhenExclusive) {
  for (auto eFeatures : {DM::IOEFE_INCLUSIVE, DM::IOEFE_EXCLUSIVE}) {
    SCOPED_TRACE(eFeatures);
    const auto apo = Make(eFeatures);
    EXPECT_EQ(apo->m_eUnspecifiedAttributePolicy, AttributeFilter::E_ALLOW_ONLY_SPECIFIED);
    EXPECT_FALSE(apo->IsNoFiltering());
    const bool fInclusive = eFeatures == DM::IOEFE_INCLUSIVE;
    for (const SettingIdentifier* kpo : {&kRoot, &kTopJobName, &kJobNameInMediaCol, &kMediaColInItem0}) {
      SCOPED_TRACE(kpo->GetNumberOfComponents());
      // Pointer identity picks out the root. For the root this is true == fInclusive, for the
      // others false == fInclusive, so all expectations flip with the mode.
      const bool fExpected = (kpo == &kRoot) == fInclusive;
      EXPECT_EQ(apo->MayParticipateInImport(*kpo, false), fExpected);
      EXPECT_EQ(apo->MayParticipateInExport(*kpo, false), fExpected);
    }
  }
}

// One setter call and one import query per row, under inclusive mode, so a row expects true
// exactly when its policy matches the path.
TEST_F(CustomAttributeFilterTest, PoliciesMatchTheLeafTheFirstEveryOrTheLeadingSettings) {
  struct Case {
    const char* pszName;
    CAF::CustomFilterPolicyEnumType ePolicy;
    std::vector<int32_t> viSet;
    // Narrows a match further: a feature that is listed but not Qtsy-defined is still refused.
    bool fQtsyOnly;
    const SettingIdentifier* kpoSetting;
    bool fExpected;
  };
  // With the set {media-type}, the first policy accepts media-col/media-type, because a member
  // filed in the top-level media-col counts as given at the top. It refuses media-color beside it,
  // and page-insert/0/media-col/media-type, whose first setting is page-insert. The every policy
  // looks up page-insert and media-col for page-insert/0/media-col and skips the index; with
  // media-col alone in the set, page-insert is missing and the path fails.
  const Case cases[] = {
      {"first: a top-level member of the set", CAF::E_FILTER_FIRST_SETTING, {DM::FEAT_JOB_NAME}, false, &kTopJobName, true},
      {"first: the same feature inside a collection", CAF::E_FILTER_FIRST_SETTING, {DM::FEAT_JOB_NAME}, false, &kJobNameInMediaCol, false},
      {"first: a Qtsy member of a listed collection", CAF::E_FILTER_FIRST_SETTING, {DM::FEAT_MEDIA_COL}, true, &kJobNameInMediaCol, true},
      {"first: a member that is not Qtsy-defined", CAF::E_FILTER_FIRST_SETTING, {DM::FEAT_MEDIA_COL}, true, &kPrivInMediaCol, false},
      {"first: a listed media-col member filed in the top-level media-col", CAF::E_FILTER_FIRST_SETTING, {DM::FEAT_MEDIA_TYPE}, true, &kTopMediaType, true},
      {"first: another member of that media-col", CAF::E_FILTER_FIRST_SETTING, {DM::FEAT_MEDIA_TYPE}, true, &kTopMediaColor, false},
      {"first: a listed member there that is not Qtsy-defined", CAF::E_FILTER_FIRST_SETTING, {DM::FEAT_MEDIA_SIZE_OPTION}, true, &kTopMediaSizeOption, false},
      {"first: a listed member in a media-col below the top", CAF::E_FILTER_FIRST_SETTING, {DM::FEAT_MEDIA_TYPE}, true, &kMediaTypeInItem0, false},
      {"first: the root without kvnd-job", CAF::E_FILTER_FIRST_SETTING, {DM::FEAT_JOB_NAME}, true, &kRoot, false},
      {"first: the root with kvnd-job", CAF::E_FILTER_FIRST_SETTING, {DM::FEAT_JOB}, true, &kRoot, true},
      {"leaf: the leaf is listed", CAF::E_FILTER_LEAF_SETTING, {DM::FEAT_JOB_NAME}, false, &kJobNameInMediaCol, true},
      {"leaf: only its collection is listed", CAF::E_FILTER_LEAF_SETTING, {DM::FEAT_MEDIA_COL}, false, &kJobNameInMediaCol, false},
      {"leaf: listed but not Qtsy-defined", CAF::E_FILTER_LEAF_SETTING, {DM::FEAT_MEDIA_INFO_PRIV}, true, &kPrivInMediaCol, false},
      {"every: each setting of the path, items skipped", CAF::E_FILTER_EVERY_SETTING, {DM::FEAT_PAGE_INSERT, DM::FEAT_MEDIA_COL}, false, &kMediaColInItem0, true},
      {"every: one setting missing", CAF::E_FILTER_EVERY_SETTING, {DM::FEAT_MEDIA_COL}, false, &kMediaColInItem0, false},
      {"leading: the first setting decides at depth 1", CAF::E_FILTER_LEADING_SETTINGS, {DM::FEAT_PAGE_INSERT}, false, &kMediaColInItem0, true},
      {"leading: a path without settings meets only the Qtsy rule", CAF::E_FILTER_LEADING_SETTINGS, {}, true, &kRoot, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    // A new filter for each row, because the setters add to the set and a shared filter would
    // carry one row's features into the next.
    const auto apo = Make(DM::IOEFE_INCLUSIVE);
    std::vector<OdqSharedPtr<SettingId>> v;
    for (int32_t n : c.viSet) v.push_back(Feature(n));
    // The last argument says whether the root is allowed. It is false here, so the factory's root
    // entry does not help: the two rows that expect the root to pass get it from the policy, one
    // through the listed kvnd-job, the other because an empty path has no setting that could fail.
    apo->SetImportFilterSettings(v, c.ePolicy, c.fQtsyOnly, 0, false);
    EXPECT_EQ(apo->MayParticipateInImport(*c.kpoSetting, false), c.fExpected);
    // Export keeps the factory's members: the root alone.
    EXPECT_EQ(apo->MayParticipateInExport(*c.kpoSetting, false), c.kpoSetting == &kRoot);
  }
  // Reports are not cleared between rows, so this covers the whole table.
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

// In exclusive mode a match refuses. The leaf policy compares the last setting of the path, so
// job-name is refused both at the top and in item 0 of page-insert, while media-col in that same
// item passes.
TEST_F(CustomAttributeFilterTest, ExclusiveLeafFilteringRefusesOnlyTheNamedLeaves) {
  const auto apo = Make(DM::IOEFE_EXCLUSIVE);
  // Allow-root is false, so the root leaves the export set. In exclusive mode that makes the root
  // pass, the opposite of what the factory's set still gives for import.
  apo->SetExportFilterSettings({Feature(DM::FEAT_JOB_NAME)}, CAF::E_FILTER_LEAF_SETTING, false, 0, false);
  EXPECT_TRUE(apo->MayParticipateInExport(kMediaColInItem0, true));
  EXPECT_TRUE(apo->MayParticipateInExport(SettingIdentifier(DM::FEAT_PAGE_INSERT), true));
  EXPECT_FALSE(apo->MayParticipateInExport(kJobNameInItem0, false));
  EXPECT_FALSE(apo->MayParticipateInExport(kTopJobName, false));
  EXPECT_TRUE(apo->MayParticipateInExport(kRoot, true));
  // Import is untouched by the export setter: the factory's root-only set.
  EXPECT_FALSE(apo->MayParticipateInImport(kRoot, true));
  EXPECT_TRUE(apo->MayParticipateInImport(kTopJobName, false));
}

// Two calls on one filter check that the second adds to the first; another filter then checks how
// a refusal in exclusive mode depends on the parents.
TEST_F(CustomAttributeFilterTest, SettersAddToTheSetAndEveryPolicyAsksTheParentsWhenExclusive) {
  const auto apo = Make(DM::IOEFE_INCLUSIVE);
  apo->SetImportFilterSettings({Feature(DM::FEAT_JOB_NAME)}, CAF::E_FILTER_LEAF_SETTING, false, 0, false);
  apo->SetImportFilterSettings({Feature(DM::FEAT_MEDIA_COL)}, CAF::E_FILTER_LEAF_SETTING, false, 0, false);
  // job-name came with the first call and still passes after the second, so the setter does not
  // replace the set. Allow-root was false in both calls, hence the refused root.
  EXPECT_TRUE(apo->MayParticipateInImport(kTopJobName, false));
  EXPECT_TRUE(apo->MayParticipateInImport(SettingIdentifier(DM::FEAT_MEDIA_COL), true));
  EXPECT_FALSE(apo->MayParticipateInImport(kRoot, true));
  EXPECT_FALSE(apo->MayParticipateInExport(kTopJobName, false));

  // Exclusive, every setting: a selected setting is left out only when every
  // list above it, the root included, is selected too.
  const auto apoEvery = Make(DM::IOEFE_EXCLUSIVE);
  apoEvery->SetImportFilterSettings({Feature(DM::FEAT_PAGE_INSERT), Feature(DM::FEAT_MEDIA_COL)},
                                    CAF::E_FILTER_EVERY_SETTING, false, 0, true);
  // media-col, page-insert and the root are all selected, so nothing on the climb lets the path
  // through. job-name in the same item is not in the set, so its path does not match and it stays
  // in.
  EXPECT_FALSE(apoEvery->MayParticipateInImport(kMediaColInItem0, true));
  EXPECT_TRUE(apoEvery->MayParticipateInImport(kJobNameInItem0, false));
  // The empty list neither adds nor removes a feature; what changes is allow-root, from true to
  // false.
  apoEvery->SetImportFilterSettings({}, CAF::E_FILTER_EVERY_SETTING, false, 0, false);
  // Without allow-root the root list still matches (its empty path holds no
  // setting to miss), so the climb ends there refused.
  EXPECT_FALSE(apoEvery->MayParticipateInImport(kMediaColInItem0, true));
}

TEST_F(CustomAttributeFilterTest, ContextsTestAndCapabilities) {
  const SettingIdentifier koContext(DM::FEAT_ADJUST_CUSTOM_COLOR_COL_CONTEXT);
  const SettingIdentifier koCapability(DM::FEAT_MEDIA_COL, DM::CAPTYPE_SUPPORTED_FEATURES);
  struct Case {
    DM::IncludeOrExcludeContextsEnum eContexts;
    DM::IncludeOrExcludeFeaturesEnum eFeatures;
    bool fContextFeature;
    bool fCapability;
  };
  // The context feature has to pass both tests. Being in the set, it is accepted by inclusive
  // features and refused by exclusive ones, and exclusive contexts refuse it whatever the match
  // says, so one pair of the four lets it through. The capability follows the features mode alone.
  const Case cases[] = {
      {DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_INCLUSIVE, true, true},
      {DM::IOECONTEXT_EXCLUSIVE, DM::IOEFE_INCLUSIVE, false, true},
      {DM::IOECONTEXT_INCLUSIVE, DM::IOEFE_EXCLUSIVE, false, false},
      {DM::IOECONTEXT_EXCLUSIVE, DM::IOEFE_EXCLUSIVE, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.eContexts * 1000 + c.eFeatures);
    const auto apo = Make(c.eFeatures, c.eContexts);
    apo->SetImportFilterSettings(
        {Feature(DM::FEAT_ADJUST_CUSTOM_COLOR_COL_CONTEXT),
         OdqSharedPtr<SettingId>(new CapabilityId(DM::FEAT_MEDIA_COL, DM::CAPTYPE_SUPPORTED_FEATURES))},
        CAF::E_FILTER_LEAF_SETTING, false, 0, false);
    EXPECT_EQ(apo->MayParticipateInImport(koContext, true), c.fContextFeature);
    // A capability is judged by the match alone.
    EXPECT_EQ(apo->MayParticipateInImport(koCapability, true), c.fCapability);
    // The contexts mode alone decides this; the features mode has no say. job-name is no context
    // feature and passes in both contexts modes.
    EXPECT_EQ(apo->PassesContextTest(koContext), c.eContexts == DM::IOECONTEXT_INCLUSIVE);
    EXPECT_TRUE(apo->PassesContextTest(kTopJobName));
  }
}

TEST_F(CustomAttributeFilterTest, ManagedParentsCloneAndChecks) {
  auto apo = Make(DM::IOEFE_INCLUSIVE);
  // media-col is a managed parent at the top and inside an item of page-insert alike, so depth
  // does not matter here. page-insert is not one, nor is a path that ends in a capability of
  // media-col.
  EXPECT_TRUE(apo->IsManagedParentToUnspecifyIfNotFound(SettingIdentifier(DM::FEAT_MEDIA_COL)));
  EXPECT_TRUE(apo->IsManagedParentToResetToDefaults(kMediaColInItem0));
  EXPECT_FALSE(apo->IsManagedParentToUnspecifyIfNotFound(SettingIdentifier(DM::FEAT_PAGE_INSERT)));
  EXPECT_FALSE(apo->IsManagedParentToUnspecifyIfNotFound(
      SettingIdentifier(DM::FEAT_MEDIA_COL, DM::CAPTYPE_SUPPORTED_FEATURES)));
  EXPECT_FALSE(apo->IsInFixedFeatureList(kRoot));
  EXPECT_FALSE(apo->FiltersFeatureListItems());
  EXPECT_TRUE(apo->MayFeatureListItemParticipateInImport(kRoot, kTopJobName, FeatureId(DM::FEAT_JOB_NAME)));

  // A clone keeps the sets after the original is gone.
  apo->SetImportFilterSettings({Feature(DM::FEAT_JOB_NAME)}, CAF::E_FILTER_LEAF_SETTING, false, 0, false);
  OdqUniquePtr<AttributeFilter> apoClone = apo->Clone();
  apo.reset();
  EXPECT_TRUE(apoClone->MayParticipateInImport(kTopJobName, false));
  // The refused root shows that the clone took over the allow-root choice along with the features.
  EXPECT_FALSE(apoClone->MayParticipateInImport(kRoot, true));

  // A policy out of range is reported by the setter, stored, and matches nothing.
  ClearReports();
  const auto apoBad = Make(DM::IOEFE_INCLUSIVE);
  apoBad->SetImportFilterSettings({Feature(DM::FEAT_JOB_NAME)},
                                  static_cast<CAF::CustomFilterPolicyEnumType>(7), false, 0, false);
  EXPECT_EQ(CountReports(u"eCustomFilterPolicy < CustomAttributeFilter::E_FILTER_NO_MORE_ENUMS"), 1u);
  EXPECT_FALSE(apoBad->MayParticipateInImport(kTopJobName, false));
  // This report comes from the query, one for the single call: the stored 7 reaches the matching
  // step, which then answers false.
  EXPECT_EQ(CountReports(u"Unhandled CustomFilterPolicyEnumType value of 7 (0x7)."), 1u);

  // 1 to 3 have names; 4 lies one past them and gives the fallback text and one report.
  const std::pair<int32_t, const char16_t*> names[] = {
      {1, u"E_ALLOW_ONLY_SPECIFIED"},
      {2, u"E_ALLOW_UNSPECIFIED_PARENTS_WITH_SPECIFIED_CHILDREN"},
      {3, u"E_ALLOW_ANY_UNSPECIFIED"},
      {4, u"UNKNOWN!"},
  };
  for (const auto& c : names)
    EXPECT_EQ(Str(AttributeFilter::GetDebugDisplayString(
                  static_cast<AttributeFilter::UnspecifiedAttributePolicyEnumType>(c.first))),
              c.second);
  EXPECT_EQ(CountReports(u"Unrecognized UnspecifiedAttributePolicyEnumType value of 4 (0x4)."), 1u);
}

}  // namespace

}  // namespace customattributefiltertest
