// The order of the reference contexts of a setting: the worked order of a
// cover's media type, the rounds of three and six components, the job level
// and its skipping, and asking past the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapabilitiesTestModel.h"
#include "CapabilityAndDefaultReferenceContextGenerator.h"
#include "DataModelVocabulary.h"
#include "RecordedReports.h"

namespace DM = DataModelIds;

using namespace capabilitiestests;
using namespace recordedreports;

namespace {

// "197>510>175", "-" for the job itself; a capability adds "#<type>".
std::string ContextPath(const SettingIdentifier& kro) {
  std::string s;
  for (const auto& krPair : kro.GetFeatIndexPairs()) s += (s.empty() ? "" : ">") + std::to_string(krPair.first);
  if (s.empty()) s = "-";
  if (kro.IsCapabilityIdentifier()) s += "#" + std::to_string(kro.GetCapabilityTypeEnum());
  return s;
}

// Every context the generator yields, and separately the plain forms.
struct Walk {
  std::vector<std::string> vAll;
  std::vector<std::string> vPlain;
};

Walk WalkAll(const SettingIdentifier& kroInitial, bool fCapability) {
  CapabilityAndDefaultReferenceContextGenerator oGenerator(kroInitial, fCapability);
  Walk o;
  while (oGenerator.MoreContextsAvailable()) {
    const OdqUniquePtr<SettingIdentifier> apo = oGenerator.GenerateNextReferenceContext();
    o.vAll.push_back(ContextPath(*apo));
    if (oGenerator.WasLastContextUnconverted()) o.vPlain.push_back(ContextPath(*apo));
  }
  return o;
}

class ReferenceContextGeneratorTest : public RecordingTest {};

TEST_F(ReferenceContextGeneratorTest, ACoversMediaTypeWalksItsContextsFromTheMostSpecific) {
  const std::vector<std::string> kvExpected = {"197>510>175", "497>210>175", "197>175", "497>175",
                                               "210>175",     "510>175",     "175"};
  for (bool fCapability : {true, false}) {
    SCOPED_TRACE(fCapability);
    EXPECT_EQ(
        WalkAll(SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE), fCapability)
            .vAll,
        kvExpected);
  }
  // A capability keeps its type in every context and ends alone at job level.
  const Walk koCapability =
      WalkAll(Cap(SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE),
                  DM::CAPTYPE_SUPPORTED_VALUES),
              true);
  ASSERT_EQ(koCapability.vAll.size(), kvExpected.size());
  EXPECT_EQ(koCapability.vAll.front(), "197>510>175#24005");
  EXPECT_EQ(koCapability.vAll.back(), "175#24005");
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(ReferenceContextGeneratorTest, ThreeComponentsWalkEverySubsetWithTheOutermostThenTheNextRound) {
  const Walk koWalk = WalkAll(
      SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE, DM::FEAT_X_DIMENSION),
      true);
  // The full context is converted only (its plain form is the setting itself);
  // every later subset gives its plain form and one converted form per component.
  EXPECT_EQ(koWalk.vPlain, (std::vector<std::string>{"197>210>172", "197>164>172", "197>172", "210>164>172",
                                                     "210>172", "164>172"}));
  EXPECT_EQ(koWalk.vAll.size(), 3u + (1 + 2) + (1 + 2) + (1 + 1) + (1 + 2) + (1 + 1) + (1 + 1) + 1);
  EXPECT_EQ(koWalk.vAll.front(), "197>210>495>172");
  EXPECT_EQ(koWalk.vAll.back(), "172");
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

TEST_F(ReferenceContextGeneratorTest, TheJobLevelIsLastOrSkippedAndAskingPastTheEndGivesTheInitialIdentifier) {
  // A setting at job level has no reference contexts.
  CapabilityAndDefaultReferenceContextGenerator oJobLevel(SettingIdentifier(DM::FEAT_MEDIA_TYPE), true);
  EXPECT_FALSE(oJobLevel.MoreContextsAvailable());

  // A context parent as leaf: the whole identifier varies, and the job itself
  // comes last for capabilities only.
  const SettingIdentifier koCollection(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_COL);
  EXPECT_EQ(WalkAll(koCollection, true).vAll,
            (std::vector<std::string>{"197>510", "497>210", "197", "497", "210", "510", "-"}));
  EXPECT_EQ(WalkAll(koCollection, false).vAll,
            (std::vector<std::string>{"197>510", "497>210", "197", "497", "210", "510"}));

  CapabilityAndDefaultReferenceContextGenerator oGenerator(
      SettingIdentifier(DM::FEAT_COVER_FRONT, DM::FEAT_MEDIA_TYPE), true);
  std::vector<bool> vUnconverted;
  while (oGenerator.MoreContextsAvailable()) {
    oGenerator.GenerateNextReferenceContext();
    vUnconverted.push_back(oGenerator.WasLastContextUnconverted());
  }
  // Converted cover, job level (which leaves the flag as it was).
  EXPECT_EQ(vUnconverted, (std::vector<bool>{false, false}));
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
  EXPECT_EQ(ContextPath(*oGenerator.GenerateNextReferenceContext()), "197>175");
  EXPECT_EQ(CountReports(u"The job-level context has already been returned, but this method was called again."), 1u);

  // Restarting walks again from the full context.
  oGenerator.ReturnToInitialState();
  EXPECT_TRUE(oGenerator.MoreContextsAvailable());
  EXPECT_EQ(ContextPath(*oGenerator.GenerateNextReferenceContext()), "497>175");
}

TEST_F(ReferenceContextGeneratorTest, FiveComponentsWalkTheTriplesAfterTheFoursAndBeforeThePairsInTheFirstRoundOnly) {
  // c0..c4 = cover-front, cover-back, media-col, media-size, insert-sheet.
  SettingIdentifier oDeep(DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE);
  oDeep.PushFeatures(DM::FEAT_PAGE_INSERT, DM::FEAT_MEDIA_TYPE);
  const Walk koWalk = WalkAll(oDeep, true);
  const std::vector<std::string> kvFirstRound = {
      // all but one: c4, c3, c2, c1 left out
      "197>198>210>164>175", "197>198>210>200>175", "197>198>164>200>175", "197>210>164>200>175",
      // the six triples
      "197>198>210>175", "197>198>164>175", "197>210>164>175", "197>198>200>175", "197>210>200>175",
      "197>164>200>175",
      // the pairs, then c0 alone
      "197>198>175", "197>210>175", "197>164>175", "197>200>175", "197>175"};
  ASSERT_GT(koWalk.vPlain.size(), kvFirstRound.size());
  EXPECT_EQ(std::vector<std::string>(koWalk.vPlain.begin(), koWalk.vPlain.begin() + kvFirstRound.size()), kvFirstRound);
  // The next round has four components: no triples again.
  EXPECT_EQ(koWalk.vPlain[kvFirstRound.size()], "198>210>164>200>175");
  EXPECT_EQ(koWalk.vAll.back(), "175");
}

TEST_F(ReferenceContextGeneratorTest, SixComponentsAreReportedOnceAndStillEndAtJobLevel) {
  SettingIdentifier oDeep(DM::FEAT_COVER_FRONT, DM::FEAT_COVER_BACK, DM::FEAT_MEDIA_COL, DM::FEAT_COVER_FRONT,
                          DM::FEAT_COVER_BACK);
  oDeep.PushFeatures(DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_TYPE);
  const Walk koWalk = WalkAll(oDeep, true);
  EXPECT_EQ(CountReports(u"It is not written to handle this many parents."), 1u);
  EXPECT_EQ(CountReports(u"Failure!"), 1u);
  ASSERT_FALSE(koWalk.vAll.empty());
  EXPECT_EQ(koWalk.vAll.back(), "175");
  // Round one of six: all-but-one subsets, then pairs, then the outermost alone.
  EXPECT_EQ(std::vector<std::string>(koWalk.vPlain.begin(), koWalk.vPlain.begin() + 2),
            (std::vector<std::string>{"197>198>210>197>198>175", "197>198>210>197>210>175"}));
}

}  // namespace
