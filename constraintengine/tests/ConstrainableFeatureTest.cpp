// Constrainable features: construction, comparison and which settings and
// contexts they represent.
#include <gtest/gtest.h>

#include "ConstrainableFeature.h"
#include "ContextSet.h"
#include "ContextSetIterator.h"
#include "TestIds.h"
#include "RecordedReports.h"

using namespace recordedreports;
namespace DM = DataModelIds;

namespace constrainablefeaturetest {
namespace {

class ConstrainableFeatureTest : public RecordingTest {};

using ordantest::F;

// Gives one path of feature ids per context and leaves out list indices. An empty inner path is
// the job level, while an empty outer list means no context at all. The loop header has no
// increment because GetItemThenIncrement() moves the iterator on.
std::vector<std::vector<int32_t>> Contexts(const ConstrainableFeature& ko) {
  std::vector<std::vector<int32_t>> v;
  for (ContextSetIterator it = ko.GetContextSetIterator(); !it.IsAtEnd();) {
    std::vector<int32_t> vPath;
    for (const auto& kp : it.GetItemThenIncrement().GetFeatIndexPairs()) vPath.push_back(kp.first);
    v.push_back(vPath);
  }
  return v;
}

TEST_F(ConstrainableFeatureTest, ConstructorsHoldTheFeatureAndItsContexts) {
  using Paths = std::vector<std::vector<int32_t>>;
  struct Case {
    const char* pszName;
    ConstrainableFeature oFeature;
    int32_t nFeature;
    Paths vContexts;
  };
  // {} and {{}} differ: the default feature is FEAT_JOB with no context, while "the job itself" is
  // FEAT_JOB with one context, the job level. A setting is split at its last step, so media type
  // in cover-front becomes the feature media type with the context cover-front. The predefined
  // cover set gives two contexts, front before back.
  const Case cases[] = {
      {"default", ConstrainableFeature(), DM::FEAT_JOB, {}},
      {"feature enum", ConstrainableFeature(DM::FEAT_MEDIA_TYPE), DM::FEAT_MEDIA_TYPE, {{}}},
      {"job-level setting", ConstrainableFeature(SettingIdentifier(DM::FEAT_MEDIA_TYPE)), DM::FEAT_MEDIA_TYPE, {{}}},
      {"setting in cover-front", ConstrainableFeature(SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_TYPE)), DM::FEAT_MEDIA_TYPE, {{DM::FEAT_COVER_FRONT}}},
      {"the job itself", ConstrainableFeature(SettingIdentifier()), DM::FEAT_JOB, {{}}},
      {"feature and context", ConstrainableFeature(FeatureId(DM::FEAT_MEDIA_TYPE), SettingIdentifier(DM::FEAT_COVER_BACK)), DM::FEAT_MEDIA_TYPE, {{DM::FEAT_COVER_BACK}}},
      {"predefined set copied", ConstrainableFeature(FeatureId(DM::FEAT_MEDIA_TYPE), ContextSet::AnyCover(), DM::IN_SET), DM::FEAT_MEDIA_TYPE, {{DM::FEAT_COVER_FRONT}, {DM::FEAT_COVER_BACK}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    EXPECT_EQ(c.oFeature.GetFeatureId().GetFeatureEnum(), c.nFeature);
    EXPECT_EQ(Contexts(c.oFeature), c.vContexts);
    EXPECT_EQ(c.oFeature.GetNumberOfContexts(), c.vContexts.size());
    // None of these constructions excludes contexts; IN_SET applies also where no include or
    // exclude choice was passed.
    EXPECT_EQ(c.oFeature.GetIncludeOrExcludeEnum(), DM::IN_SET);
  }
}

TEST_F(ConstrainableFeatureTest, EqualityComparesFeatureIncludeAndContextsInOrder) {
  ContextSet oFrontBack, oBackFront;
  oFrontBack.Add(SettingIdentifier(DM::FEAT_COVER_FRONT));
  oFrontBack.Add(SettingIdentifier(DM::FEAT_COVER_BACK));
  oBackFront.Add(SettingIdentifier(DM::FEAT_COVER_BACK));
  oBackFront.Add(SettingIdentifier(DM::FEAT_COVER_FRONT));
  const ConstrainableFeature oA(FeatureId(DM::FEAT_MEDIA_TYPE), oFrontBack, DM::IN_SET);
  // This feature gets its own copy of the set, so being equal to oA shows that contexts are
  // compared by content.
  const ConstrainableFeature oSameContexts(FeatureId(DM::FEAT_MEDIA_TYPE), ContextSet(oFrontBack),
                                           DM::IN_SET);
  const ConstrainableFeature oOtherOrder(FeatureId(DM::FEAT_MEDIA_TYPE), oBackFront, DM::IN_SET);
  const ConstrainableFeature oExcluded(FeatureId(DM::FEAT_MEDIA_TYPE), oFrontBack, DM::NOT_IN_SET);
  const ConstrainableFeature oOtherFeature(FeatureId(DM::FEAT_MEDIA_COLOR), oFrontBack, DM::IN_SET);
  EXPECT_TRUE(oA == oSameContexts);
  EXPECT_FALSE(oA < oSameContexts || oSameContexts < oA);
  EXPECT_FALSE(oA == oOtherOrder);
  // Which of the two comes first is left open, but exactly as with any unequal pair one must sort
  // before the other, or an ordered container would treat them as the same feature.
  EXPECT_TRUE(oA < oOtherOrder || oOtherOrder < oA);
  EXPECT_FALSE(oA == oExcluded);
  // With the same feature and contexts, the including one sorts before the excluding one.
  EXPECT_TRUE(oA < oExcluded);
  EXPECT_FALSE(oA == oOtherFeature);
  EXPECT_TRUE(oOtherFeature < oA);  // 174 before 175
}

TEST_F(ConstrainableFeatureTest, CopiesShareTheSetAndTheEngine) {
  const OdqSharedPtr<ContextSet> shpoSet = OdqSharedPtr<ContextSet>::Make(ContextSet::AnyCover());
  ConstrainableFeature oFirst(FeatureId(DM::FEAT_MEDIA_TYPE), shpoSet, DM::IN_SET);
  // The address serves only as a recognisable pointer value to compare below; there is no engine
  // behind it to call.
  oFirst.Initialize(reinterpret_cast<ConstraintEngineMkII*>(&oFirst));
  const ConstrainableFeature oCopy(oFirst);
  ConstrainableFeature oAssigned;
  oAssigned = oFirst;
  // The four owners are shpoSet, oFirst, oCopy and oAssigned.
  EXPECT_EQ(shpoSet.use_count(), 4u);
  EXPECT_EQ(oCopy.GetEngine(), oFirst.GetEngine());
  EXPECT_EQ(oAssigned.GetEngine(), oFirst.GetEngine());
  // The set is changed through the outer pointer, and the two cover contexts become three in every
  // feature that shares it. Code that hands over a shared set must expect later changes to reach
  // all copies.
  shpoSet->Add(SettingIdentifier(DM::FEAT_PAGE_EXCEPTION));
  EXPECT_EQ(oCopy.GetNumberOfContexts(), 3u);
  EXPECT_EQ(oAssigned.GetNumberOfContexts(), 3u);
}

TEST_F(ConstrainableFeatureTest, RepresentedSettingsAndInvolvedContexts) {
  ContextSet oSet;
  oSet.Add(SettingIdentifier(DM::FEAT_COVER_FRONT));
  oSet.Add(SettingIdentifier(DM::FEAT_PAGE_EXCEPTION));
  const ConstrainableFeature oIn(FeatureId(DM::FEAT_MEDIA_TYPE), oSet, DM::IN_SET);
  const ConstrainableFeature oOut(FeatureId(DM::FEAT_MEDIA_TYPE), oSet, DM::NOT_IN_SET);
  const ConstrainableFeature oNothing;
  struct Case {
    const char* pszName;
    SettingIdentifier oSetting;
    bool fIn, fOut, fInvolvedIn;
  };
  // A setting is represented when its feature matches and its context is in the set, or outside it
  // for NOT_IN_SET. So the job-level media type belongs to oOut, and media colour to neither. Item
  // 2 of the page exceptions matches the entry that names the list without an index. Involvement
  // looks at the setting as a context itself: cover-front and the job are involved for oIn, but a
  // media type inside cover-front is not.
  const Case cases[] = {
      {"in cover-front", SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_TYPE), true, false, false},
      {"in cover-back", SettingIdentifier(DM::FEAT_COVER_BACK, DM::FEAT_MEDIA_TYPE), false, true, false},
      {"job level", SettingIdentifier(DM::FEAT_MEDIA_TYPE), false, true, false},
      {"in list item 2", SettingIdentifier(DM::FEAT_PAGE_EXCEPTION, 2, DM::FEAT_MEDIA_TYPE), true, false,
       false},
      {"other feature in cover-front", SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COLOR), false,
       false, false},
      {"cover-front itself", SettingIdentifier(DM::FEAT_COVER_FRONT), false, false, true},
      {"the job", SettingIdentifier(), false, false, true},
      {"cover-back itself", SettingIdentifier(DM::FEAT_COVER_BACK), false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    EXPECT_EQ(oIn.IsRepresented(c.oSetting), c.fIn);
    EXPECT_EQ(oOut.IsRepresented(c.oSetting), c.fOut);
    EXPECT_EQ(oIn.IsContextInvolved(c.oSetting), c.fInvolvedIn);
    // An excluding feature reports every row's setting as involved, even cover-front, which is in
    // its set.
    EXPECT_TRUE(oOut.IsContextInvolved(c.oSetting));
    // Without contexts nothing is represented, not even the job, although the default feature is
    // FEAT_JOB.
    EXPECT_FALSE(oNothing.IsRepresented(c.oSetting));
    EXPECT_FALSE(oNothing.IsContextInvolved(c.oSetting));
  }
}

}  // namespace

}  // namespace constrainablefeaturetest
