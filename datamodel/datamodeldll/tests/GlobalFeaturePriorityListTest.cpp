// The global feature priority list: the transcribed rows keep the counts the
// list is known by, the list built from the full dictionary holds every
// entry in order, and an entry naming an unknown feature is left out.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "BuildGlobalFeaturePriorityList.h"
#include "CXString.h"
#include "CoreDllPerThreadStorage.h"
#include "FeatureDictionary.h"
#include "FeatureEnumIndex.h"
#include "FeatureId.h"
#include "RecordedReports.h"
#include "SettingIdentifier.h"

using namespace recordedreports;

namespace {

FeatureId FeatureNamed(const char16_t* kpsz) { return FeatureId(CXString(kpsz)); }

TEST(GlobalFeaturePriorityListTest, TheRowsHoldTheirKnownCounts) {
  ASSERT_EQ(GetFeaturePriorityRowCount(), 774u);
  size_t cKeywords = 0;
  std::set<std::u16string> setDistinct;
  std::map<size_t, size_t> mapBySize;
  std::vector<CXString> vKeywords;
  for (size_t c = 0; c < GetFeaturePriorityRowCount(); ++c) {
    // vKeywords is reused for each row, so the counts rely on the call replacing its contents, not
    // adding to them.
    GetFeaturePriorityRowKeywords(c, vKeywords);
    ++mapBySize[vKeywords.size()];
    cKeywords += vKeywords.size();
    for (const CXString& kcs : vKeywords) setDistinct.insert(Str(kcs));
  }
  EXPECT_EQ(cKeywords, 1100u);
  EXPECT_EQ(setDistinct.size(), 672u);
  // The sizes agree with the totals above: 578 + 97 + 68 + 31 = 774 rows, and 578 + 2*97 + 3*68 +
  // 4*31 = 1100 keywords.
  EXPECT_EQ(mapBySize, (std::map<size_t, size_t>{{1, 578}, {2, 97}, {3, 68}, {4, 31}}));
}

// The built-in dictionary holds no feature of six of the keywords: their
// rows are left out and the rows behind move up.
TEST(GlobalFeaturePriorityListTest, TheBuiltInDictionaryGivesEveryEntryItKnowsInOrderWithoutRepeats) {
  std::vector<size_t> vUnknownRows;
  std::vector<CXString> vKeywords;
  for (size_t c = 0; c < GetFeaturePriorityRowCount(); ++c) {
    GetFeaturePriorityRowKeywords(c, vKeywords);
    for (const CXString& kcs : vKeywords) {
      if (FeatureId::DoesFeatureIdExist(kcs)) continue;
      // Rows are numbered from 1. The break counts a row once even if several of its keywords are
      // unknown.
      vUnknownRows.push_back(c + 1);
      break;
    }
  }
  EXPECT_EQ(vUnknownRows, (std::vector<size_t>{110, 111, 112, 600, 687, 688}));

  std::vector<SettingIdentifier> vList;
  BuildGlobalFeaturePriorityList(vList);
  ASSERT_EQ(vList.size(), 774u - vUnknownRows.size());
  // Three features go in through the constructor, outermost first, and the fourth level is pushed
  // on afterwards.
  SettingIdentifier oFourth{FeatureNamed(u"kvnd-application-col"), FeatureNamed(u"media-col"),
                            FeatureNamed(u"media-size")};
  oFourth.PushFeature(FeatureNamed(u"x-dimension"));
  SettingIdentifier oTwo;
  oTwo.PushFeature(FeatureNamed(u"installable-options-actual-col"));
  oTwo.PushFeature(FeatureNamed(u"installable-hard-drive-actual"));
  struct Case {
    size_t cPosition;  // in the list built, after the rows left out
    SettingIdentifier oExpected;
  };
  // Positions shift by the rows left out in front of them: row 109 keeps its place, row 113 moves
  // to 110 because rows 110 to 112 are gone, row 158 moves to 155, and the last row, 774, to 768.
  const Case cases[] = {
      {1, SettingIdentifier(FeatureNamed(u"kvnd-driver-pdl"))},
      {6, oTwo},
      {101, SettingIdentifier(FeatureNamed(u"job-save-disposition"), FeatureNamed(u"save-info"),
                              FeatureNamed(u"save-name"))},
      {109, SettingIdentifier(FeatureNamed(u"kvnd-priv-ui-fax-send"))},
      {110, SettingIdentifier(FeatureNamed(u"kvnd-ms-separator"))},
      {158 - 3, oFourth},
      {774 - 6, SettingIdentifier(FeatureNamed(u"skip-blank-page"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cPosition);
    EXPECT_TRUE(vList[c.cPosition - 1] == c.oExpected);
    EXPECT_EQ(vList[c.cPosition - 1].GetCapabilityTypeEnum(), DataModelIds::CAPTYPE_NO_MORE_ENUMS);
  }
  // A set drops equal entries, so equal sizes mean no setting is listed twice.
  std::set<SettingIdentifier> setSeen(vList.begin(), vList.end());
  EXPECT_EQ(setSeen.size(), vList.size());
}

TEST(GlobalFeaturePriorityListTest, AnEntryWithAnUnknownKeywordIsLeftOutSilentlyAndTheNextTakesItsPlace) {
  ClearReports();
  const CXString kcsUnknown(u"no-such-feature");
  const CXString kcsMediaCol(u"media-col");
  const CXString kcsSize(u"media-size");
  const CXString kcsX(u"x-dimension");
  struct Case {
    const char* kpszName;
    std::function<void(std::vector<SettingIdentifier>&)> fnAdd;
  };
  // The unknown keyword stands last, first or inside the path, with one case for each path length
  // from one to four.
  const std::vector<Case> cases = {
      {"one", [&](auto& rv) { AddFeaturePriorityEntry(rv, kcsUnknown); }},
      {"two", [&](auto& rv) { AddFeaturePriorityEntry(rv, kcsMediaCol, kcsUnknown); }},
      {"three", [&](auto& rv) { AddFeaturePriorityEntry(rv, kcsUnknown, kcsMediaCol, kcsSize); }},
      {"four", [&](auto& rv) { AddFeaturePriorityEntry(rv, kcsMediaCol, kcsSize, kcsUnknown, kcsX); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kpszName);
    std::vector<SettingIdentifier> vList;
    // A known entry goes in before and after the bad one: a size of two shows that nothing was
    // added for it, not even the known part of its path, and that the list goes on.
    AddFeaturePriorityEntry(vList, CXString(u"kvnd-driver-pdl"));
    c.fnAdd(vList);
    AddFeaturePriorityEntry(vList, kcsMediaCol, kcsSize, kcsX);
    ASSERT_EQ(vList.size(), 2u);
    EXPECT_TRUE(vList[1] == SettingIdentifier(FeatureNamed(u"media-col"), FeatureNamed(u"media-size"),
                                              FeatureNamed(u"x-dimension")));
  }
  EXPECT_EQ(CountReports(u"Failure!"), 0u);
}

// Most of the list's features are never used by a job: on a thread whose
// dictionary is new, the list is the same and makes none of their entries.
TEST(GlobalFeaturePriorityListTest, TheListMakesNoDictionaryEntryOfItsFeatures) {
  std::vector<SettingIdentifier> vHere;
  BuildGlobalFeaturePriorityList(vHere);
  std::vector<SettingIdentifier> vThere;
  size_t cOfferedBefore = 0;
  size_t cOfferedAfter = 0;
  // A new thread has its own storage and so a fresh dictionary. The join comes before the captured
  // locals are read, so no lock is needed.
  std::thread([&] {
    const FeatureEnumIndex& kroNumbers =
        *CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker()->GetFeatureDictionary()->GetFeatureEnumIndex();
    // This lookup must come before the first count, or building the index would be charged to the
    // list. A failed assertion leaves only the lambda; both counts then stay 0 and the check
    // against 1000 fails as well.
    ASSERT_TRUE(FeatureId::DoesFeatureIdExist(CXString(u"media-col")));  // the name index is built
    cOfferedBefore = kroNumbers.GetNumberOfOfferedKeys();
    BuildGlobalFeaturePriorityList(vThere);
    cOfferedAfter = kroNumbers.GetNumberOfOfferedKeys();
    // Goes last, as kroNumbers refers into this thread's storage.
    CoreDllPerThreadStorage::CleanUpDueToThreadDetach(false);
  }).join();
  // Rules out an equality of two empty counts.
  EXPECT_GT(cOfferedBefore, 1000u);
  EXPECT_EQ(cOfferedAfter, cOfferedBefore);
  // The other thread's storage has been cleaned up by now, so its identifiers must be comparable
  // without it.
  EXPECT_TRUE(vThere == vHere);
}

TEST(GlobalFeaturePriorityListTest, AJobContextGivesTheLeafAtJobLevel) {
  std::vector<SettingIdentifier> vList;
  // Two keywords go in and a path of one comes out: kvnd-job is not kept as a component.
  AddFeaturePriorityEntry(vList, CXString(u"kvnd-job"), CXString(u"copies"));
  ASSERT_EQ(vList.size(), 1u);
  EXPECT_TRUE(vList[0] == SettingIdentifier(FeatureNamed(u"copies")));
}

}  // namespace
