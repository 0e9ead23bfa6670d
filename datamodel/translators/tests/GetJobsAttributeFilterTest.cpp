// The job-query filter: job-level features at the top of the tree, named
// members inside job-object-attributes, through the modes of the base.
#include <gtest/gtest.h>

#include <memory>

#include "../../datamodeldll/tests/TestFeaturePolicies.h"
#include "DataModelVocabulary.h"
#include "GetJobsAttributeFilter.h"
#include "RecordedReports.h"
#include "SettingIdentifier.h"
#include "TestIds.h"

namespace getjobsattributefiltertest {

using namespace recordedreports;
namespace DM = DataModelIds;

namespace {

using ordantest::F;

// Each test makes its filters from the one policies object held here. The counts come from the
// reports RecordingTest gathers, so a test that counts after earlier calls have reported must
// clear them first.
class GetJobsAttributeFilterTest : public RecordingTest {
 protected:
  std::unique_ptr<GetJobsAttributeFilter> Make(DM::IncludeOrExcludeFeaturesEnum eFeatures,
                                               DM::IncludeOrExcludeContextsEnum eContexts = DM::IOECONTEXT_INCLUSIVE) {
    auto apo = std::make_unique<GetJobsAttributeFilter>(m_oPolicies, eContexts, eFeatures);
    // FEAT_MEDIA_INFO_PRIV is in both sets on purpose: it isn't Qtsy-defined, so being listed
    // isn't enough for it as a member, while at the top level it takes the reporting path. The
    // export job-level set is left alone, which is why top-level export answers differ from import
    // ones.
    apo->m_oImportJobLevelFeatures = {FeatureId(DM::FEAT_JOB_NAME), FeatureId(DM::FEAT_MEDIA_INFO_PRIV)};
    apo->m_oImportMemberFeatures = {FeatureId(DM::FEAT_JOB_NAME), FeatureId(DM::FEAT_MEDIA_COL),
                                    FeatureId(DM::FEAT_MEDIA_INFO_PRIV),
                                    FeatureId(DM::FEAT_ADJUST_CUSTOM_COLOR_COL_CONTEXT)};
    // With equal member sets, a row about a member must expect the same answer for import and
    // export. A difference between the two can then only come from the job-level sets.
    apo->m_oExportMemberFeatures = apo->m_oImportMemberFeatures;
    return apo;
  }
  TestFeaturePolicies m_oPolicies;
};

TEST_F(GetJobsAttributeFilterTest, TopLevelFeaturesByTheJobLevelSetMembersByTheMemberSet) {
  struct Case {
    const char* pszName;
    SettingIdentifier oSetting;
    bool fImport;
    bool fExport;  // the export job-level set stays empty
  };
  // A path alternates features and list indexes. For job-object-attributes, 3, job-name the index
  // is passed over, so the second feature is job-name and the member set decides. For media-col,
  // job-name the first feature is not job-object-attributes, so job-name is refused although both
  // sets hold it.
  const Case cases[] = {
      {"the root", SettingIdentifier(), true, true},
      {"job-object-attributes itself", SettingIdentifier(DM::FEAT_JOB_OBJECT_ATTRIBUTES), true, true},
      {"its item", SettingIdentifier(DM::FEAT_JOB_OBJECT_ATTRIBUTES, 0u), true, true},
      {"a named member of an item", SettingIdentifier(DM::FEAT_JOB_OBJECT_ATTRIBUTES, 0u, DM::FEAT_JOB_NAME),
       true, true},
      {"a named member of a later item",
       SettingIdentifier(DM::FEAT_JOB_OBJECT_ATTRIBUTES, 3u, DM::FEAT_JOB_NAME), true, true},
      {"a member not named", SettingIdentifier(DM::FEAT_JOB_OBJECT_ATTRIBUTES, 0u, DM::FEAT_COPIES), false,
       false},
      {"a named member that is not Qtsy-defined",
       SettingIdentifier(DM::FEAT_JOB_OBJECT_ATTRIBUTES, 0u, DM::FEAT_MEDIA_INFO_PRIV), false, false},
      {"inside a named member, only the first two features count",
       SettingIdentifier(DM::FEAT_JOB_OBJECT_ATTRIBUTES, 0u, DM::FEAT_MEDIA_COL, DM::FEAT_JOB_NAME), true,
       true},
      {"a top-level job-level feature", SettingIdentifier(DM::FEAT_JOB_NAME), true, false},
      {"a top-level feature in neither set", SettingIdentifier(DM::FEAT_COPIES), false, false},
      {"a job-level feature below the top", SettingIdentifier(DM::FEAT_MEDIA_COL, DM::FEAT_JOB_NAME), false,
       false},
  };
  const auto apo = Make(DM::IOEFE_INCLUSIVE);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    EXPECT_EQ(apo->MayParticipateInImport(c.oSetting, false), c.fImport);
    EXPECT_EQ(apo->MayParticipateInExport(c.oSetting, false), c.fExport);
  }
  // None of the rows may count as a failure inside the filter, including the refused ones. The
  // top-level private feature isn't in the table because it does make a report.
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(GetJobsAttributeFilterTest, AJobLevelFeatureThatIsNotQtsyDefinedIsReportedAndLetThrough) {
  const auto apo = Make(DM::IOEFE_INCLUSIVE);
  EXPECT_TRUE(apo->MayParticipateInImport(SettingIdentifier(DM::FEAT_MEDIA_INFO_PRIV), false));
  // The answer alone can't show that the feature was noticed, since true is also what a
  // Qtsy-defined feature gets. The single report tells the two apart.
  EXPECT_EQ(CountReports(u"isn't a QTSY feature"), 1u);
}

TEST_F(GetJobsAttributeFilterTest, ModesCapabilitiesAndClones) {
  // Exclusive: an unselected setting passes, a selected one only when every
  // list above it is selected too (the root is, so the whole path is).
  const auto apoExclusive = Make(DM::IOEFE_EXCLUSIVE);
  EXPECT_TRUE(apoExclusive->MayParticipateInImport(SettingIdentifier(DM::FEAT_COPIES), false));
  EXPECT_FALSE(apoExclusive->MayParticipateInImport(SettingIdentifier(DM::FEAT_JOB_NAME), false));
  // The root, the list and its item all pass in the inclusive table above, so the whole path to
  // this member is selected and exclusive mode refuses it.
  EXPECT_FALSE(apoExclusive->MayParticipateInImport(
      SettingIdentifier(DM::FEAT_JOB_OBJECT_ATTRIBUTES, 0u, DM::FEAT_JOB_NAME), false));

  // The contexts test of the base still applies to a named member.
  const auto apoNoContexts = Make(DM::IOEFE_INCLUSIVE, DM::IOECONTEXT_EXCLUSIVE);
  const SettingIdentifier koContextMember(DM::FEAT_JOB_OBJECT_ATTRIBUTES, 0u,
                                          DM::FEAT_ADJUST_CUSTOM_COLOR_COL_CONTEXT);
  // The member is in the member set, so the feature test passes in both filters. Only the contexts
  // mode differs between this line and the next.
  EXPECT_FALSE(apoNoContexts->MayParticipateInImport(koContextMember, false));
  EXPECT_TRUE(Make(DM::IOEFE_INCLUSIVE)->MayParticipateInImport(koContextMember, false));

  // Features only.
  ClearReports();
  const SettingIdentifier koCapability(DM::FEAT_JOB_NAME, DM::CAPTYPE_SUPPORTED_VALUES);
  // Job-name is not in the empty export job-level set, yet the answer is true. For a capability
  // the mode decides, not the sets: inclusive answers true and exclusive answers false.
  EXPECT_TRUE(Make(DM::IOEFE_INCLUSIVE)->MayParticipateInExport(koCapability, false));
  EXPECT_FALSE(apoExclusive->MayParticipateInImport(koCapability, false));
  // One report from each of the two capability calls. The reports were cleared just before, so
  // earlier calls can't add to the number.
  EXPECT_EQ(CountReports(u"This filter is only compatible with Features."), 2u);

  // A clone has sets of its own.
  const auto apo = Make(DM::IOEFE_INCLUSIVE);
  const OdqUniquePtr<AttributeFilter> apoClone = apo->Clone();
  // The set is emptied after cloning. A clone that shared it would refuse job-name too, and the
  // second check below would fail.
  apo->m_oImportJobLevelFeatures.clear();
  EXPECT_FALSE(apo->MayParticipateInImport(SettingIdentifier(DM::FEAT_JOB_NAME), false));
  EXPECT_TRUE(apoClone->MayParticipateInImport(SettingIdentifier(DM::FEAT_JOB_NAME), false));
  // The mode must be carried over along with the sets: IOEFE_INCLUSIVE shows up in the clone as
  // E_ALLOW_ONLY_SPECIFIED.
  EXPECT_EQ(apoClone->m_eUnspecifiedAttributePolicy, AttributeFilter::E_ALLOW_ONLY_SPECIFIED);
}

}  // namespace

}  // namespace getjobsattributefiltertest
