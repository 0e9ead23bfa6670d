// The job-query filter: job-level features at the top of the tree, named
// members inside job-object-attributes, through the modes of the base.
#include <gtest/gtest.h>

#include <memory>

#include "TestIds.h"
#include "FeatureNumbers.h"
#include "GetJobsAttributeFilter.h"
#include "RecordedReports.h"
#include "SettingIdentifier.h"
#include "../../datamodeldll/tests/TestFeaturePolicies.h"

namespace getjobsattributefiltertest {

using namespace recordedreports;
namespace DM = DataModelIds;

namespace {

using ordantest::F;

using ordantest::kColorContext;         // a Qtsy context feature
using ordantest::kCopies;               // Qtsy-defined
using ordantest::kJobName;              // Qtsy-defined
using ordantest::kJobObjectAttributes;  // a list of collections
using ordantest::kMediaCol;             // Qtsy-defined collection
using ordantest::kMediaInfoPriv;        // not Qtsy-defined

class GetJobsAttributeFilterTest : public RecordingTest {
 protected:
  std::unique_ptr<GetJobsAttributeFilter> Make(DM::IncludeOrExcludeFeaturesEnum eFeatures,
                                               DM::IncludeOrExcludeContextsEnum eContexts = DM::IOECONTEXT_INCLUSIVE) {
    auto apo = std::make_unique<GetJobsAttributeFilter>(m_oPolicies, eContexts, eFeatures);
    apo->m_oImportJobLevelFeatures = {FeatureId(F(kJobName)), FeatureId(F(kMediaInfoPriv))};
    apo->m_oImportMemberFeatures = {FeatureId(F(kJobName)), FeatureId(F(kMediaCol)), FeatureId(F(kMediaInfoPriv)),
                                    FeatureId(F(kColorContext))};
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
  const Case cases[] = {
      {"the root", SettingIdentifier(), true, true},
      {"job-object-attributes itself", SettingIdentifier(F(kJobObjectAttributes)), true, true},
      {"its item", SettingIdentifier(F(kJobObjectAttributes), 0u), true, true},
      {"a named member of an item", SettingIdentifier(F(kJobObjectAttributes), 0u, F(kJobName)), true, true},
      {"a named member of a later item", SettingIdentifier(F(kJobObjectAttributes), 3u, F(kJobName)), true, true},
      {"a member not named", SettingIdentifier(F(kJobObjectAttributes), 0u, F(kCopies)), false, false},
      {"a named member that is not Qtsy-defined", SettingIdentifier(F(kJobObjectAttributes), 0u, F(kMediaInfoPriv)),
       false, false},
      {"inside a named member, only the first two features count",
       SettingIdentifier(F(kJobObjectAttributes), 0u, F(kMediaCol), F(kJobName)), true, true},
      {"a top-level job-level feature", SettingIdentifier(F(kJobName)), true, false},
      {"a top-level feature in neither set", SettingIdentifier(F(kCopies)), false, false},
      {"a job-level feature below the top", SettingIdentifier(F(kMediaCol), F(kJobName)), false, false},
  };
  const auto apo = Make(DM::IOEFE_INCLUSIVE);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    EXPECT_EQ(apo->MayParticipateInImport(c.oSetting, false), c.fImport);
    EXPECT_EQ(apo->MayParticipateInExport(c.oSetting, false), c.fExport);
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(GetJobsAttributeFilterTest, AJobLevelFeatureThatIsNotQtsyDefinedIsReportedAndLetThrough) {
  const auto apo = Make(DM::IOEFE_INCLUSIVE);
  EXPECT_TRUE(apo->MayParticipateInImport(SettingIdentifier(F(kMediaInfoPriv)), false));
  EXPECT_EQ(CountReports(u"isn't a QTSY feature"), 1u);
}

TEST_F(GetJobsAttributeFilterTest, ModesCapabilitiesAndClones) {
  // Exclusive: an unselected setting passes, a selected one only when every
  // list above it is selected too (the root is, so the whole path is).
  const auto apoExclusive = Make(DM::IOEFE_EXCLUSIVE);
  EXPECT_TRUE(apoExclusive->MayParticipateInImport(SettingIdentifier(F(kCopies)), false));
  EXPECT_FALSE(apoExclusive->MayParticipateInImport(SettingIdentifier(F(kJobName)), false));
  EXPECT_FALSE(apoExclusive->MayParticipateInImport(SettingIdentifier(F(kJobObjectAttributes), 0u, F(kJobName)), false));

  // The contexts test of the base still applies to a named member.
  const auto apoNoContexts = Make(DM::IOEFE_INCLUSIVE, DM::IOECONTEXT_EXCLUSIVE);
  const SettingIdentifier koContextMember(F(kJobObjectAttributes), 0u, F(kColorContext));
  EXPECT_FALSE(apoNoContexts->MayParticipateInImport(koContextMember, false));
  EXPECT_TRUE(Make(DM::IOEFE_INCLUSIVE)->MayParticipateInImport(koContextMember, false));

  // Features only.
  ClearReports();
  const SettingIdentifier koCapability(F(kJobName), DM::CAPTYPE_SUPPORTED_VALUES);
  EXPECT_TRUE(Make(DM::IOEFE_INCLUSIVE)->MayParticipateInExport(koCapability, false));
  EXPECT_FALSE(apoExclusive->MayParticipateInImport(koCapability, false));
  EXPECT_EQ(CountReports(u"This filter is only compatible with Features."), 2u);

  // A clone has sets of its own.
  const auto apo = Make(DM::IOEFE_INCLUSIVE);
  const OdqUniquePtr<AttributeFilter> apoClone = apo->Clone();
  apo->m_oImportJobLevelFeatures.clear();
  EXPECT_FALSE(apo->MayParticipateInImport(SettingIdentifier(F(kJobName)), false));
  EXPECT_TRUE(apoClone->MayParticipateInImport(SettingIdentifier(F(kJobName)), false));
  EXPECT_EQ(apoClone->m_eUnspecifiedAttributePolicy, AttributeFilter::E_ALLOW_ONLY_SPECIFIED);
}

}  // namespace

}  // namespace getjobsattributefiltertest
