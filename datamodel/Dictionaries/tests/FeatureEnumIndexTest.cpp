// The feature-number index answers through its table exactly what its map
// holds, through every way an entry comes and goes.
#include <gtest/gtest.h>

#include "CoreDllPerThreadStorage.h"
#include "ExceptionClasses.h"
#include "FeatureDictionary.h"
#include "FeatureEnumIndex.h"
#include "TestIds.h"
#include "RecordedReports.h"

namespace featureenumindextest {

using namespace recordedreports;
namespace DM = DataModelIds;

namespace {

using ordantest::F;

// A copy of the thread dictionary's entry, for an index of the test's own.
FeatureDictionaryEntry* CopyOf(int32_t n) {
  return new FeatureDictionaryEntry(CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker()
                                        ->GetFeatureDictionary()
                                        ->GetFeatureEnumIndex()
                                        ->GetEntryRef(F(n)));
}

class FeatureEnumIndexTest : public RecordingTest {};

TEST_F(FeatureEnumIndexTest, TheTableFollowsTheMapThroughAddsRemovalsWithdrawalsAndDestruction) {
  FeatureEnumIndex oIndex;
  DictionaryIndex<FeatureDictionaryEntry>& roIndex = oIndex;
  FeatureDictionaryEntry* const poMediaCol = CopyOf(DM::FEAT_MEDIA_COL);
  FeatureDictionaryEntry* const poCopies = CopyOf(DM::FEAT_COPIES);
  FeatureDictionaryEntry* const poRunTime = CopyOf(DM::FEAT_PRIV_UI_AL_SAVE_OPTIONS);
  bool fMore = false;
  for (FeatureDictionaryEntry* po : {poMediaCol, poCopies, poRunTime}) roIndex.AddIndexEntry(po, 0, fMore);
  // A second entry under a number already held is refused and changes nothing.
  FeatureDictionaryEntry* const poDuplicate = CopyOf(DM::FEAT_COPIES);
  EXPECT_THROW(roIndex.AddIndexEntry(poDuplicate, 0, fMore), ExceptionDuplicateDictionaryIndexEntry);
  delete poDuplicate;

  struct Step {
    const char* pszName;
    void (*fnChange)(DictionaryIndex<FeatureDictionaryEntry>&, FeatureDictionaryEntry*, FeatureDictionaryEntry*);
    bool fMediaCol, fCopies, fRunTime;
  };
  const Step steps[] = {
      {"as filled", [](auto&, auto, auto) {}, true, true, true},
      {"copies removed", [](auto& ro, auto, auto poC) { ro.RemoveIndexEntries(poC); }, true, false, true},
      {"copies added again", [](auto& ro, auto, auto poC) { bool f = false; ro.AddIndexEntry(poC, 0, f); }, true, true,
       true},
      {"media-col withdrawn", [](auto& ro, auto poM, auto) { ro.WithdrawIndexEntryKeys(poM, 1); }, false, true, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.pszName);
    s.fnChange(roIndex, poMediaCol, poCopies);
    const std::pair<int32_t, bool> kaExpected[] = {{210, s.fMediaCol}, {43, s.fCopies}, {2475, s.fRunTime}};
    for (const auto& kr : kaExpected) {
      SCOPED_TRACE(kr.first);
      if (kr.second) {
        EXPECT_EQ(oIndex.GetEntryRefByNumber(F(kr.first)).GetFeatureEnum(), F(kr.first));
        EXPECT_EQ(&oIndex.GetEntryRefByNumber(F(kr.first)), &oIndex.GetEntryRef(F(kr.first)));
      } else {
        EXPECT_THROW(oIndex.GetEntryRefByNumber(F(kr.first)), ExceptionUnknownKeyRequest);
      }
    }
    // Numbers without entry, and past the table, answer as the map does.
    EXPECT_THROW(oIndex.GetEntryRefByNumber(F(1025)), ExceptionUnknownKeyRequest);
    EXPECT_THROW(oIndex.GetEntryRefByNumber(F(70000)), ExceptionUnknownKeyRequest);
  }
  delete poMediaCol;  // withdrawn: the index no longer owns it
  roIndex.DestroyIndexedEntries();
  EXPECT_THROW(oIndex.GetEntryRefByNumber(DataModelIds::FEAT_COPIES), ExceptionUnknownKeyRequest);
  EXPECT_EQ(oIndex.GetNumberOfKeys(), 0u);
}

// The table by number makes room only around the numbers it holds: a number
// in a part never written answers as the map does, and a number held there
// later is found through the table.
TEST_F(FeatureEnumIndexTest, TheTableMakesRoomOnlyAroundTheNumbersItHolds) {
  FeatureEnumIndex oIndex;
  DictionaryIndex<FeatureDictionaryEntry>& roIndex = oIndex;
  EXPECT_EQ(oIndex.TableChunksForTesting(), 0u);
  bool fMore = false;
  FeatureDictionaryEntry* const poCopies = CopyOf(DM::FEAT_COPIES);
  FeatureDictionaryEntry* const poMediaCol = CopyOf(DM::FEAT_MEDIA_COL);
  roIndex.AddIndexEntry(poCopies, 0, fMore);
  roIndex.AddIndexEntry(poMediaCol, 0, fMore);
  // Two low numbers share one part of the table.
  EXPECT_EQ(oIndex.TableChunksForTesting(), 1u);
  EXPECT_THROW(oIndex.GetEntryRefByNumber(F(2475)), ExceptionUnknownKeyRequest);
  EXPECT_THROW(oIndex.GetEntryRefByNumber(F(4999)), ExceptionUnknownKeyRequest);
  FeatureDictionaryEntry* const poRunTime = CopyOf(DM::FEAT_PRIV_UI_AL_SAVE_OPTIONS);
  roIndex.AddIndexEntry(poRunTime, 0, fMore);
  EXPECT_EQ(oIndex.TableChunksForTesting(), 2u);
  for (const int32_t n : {43, 210, 2475}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(&oIndex.GetEntryRefByNumber(F(n)), &oIndex.GetEntryRef(F(n)));
  }
  // An entry removed leaves its part made but its slot empty.
  roIndex.RemoveIndexEntries(poRunTime);
  EXPECT_THROW(oIndex.GetEntryRefByNumber(F(2475)), ExceptionUnknownKeyRequest);
  EXPECT_EQ(oIndex.TableChunksForTesting(), 2u);
  roIndex.AddIndexEntry(poRunTime, 0, fMore);
  EXPECT_EQ(&oIndex.GetEntryRefByNumber(F(2475)), &oIndex.GetEntryRef(F(2475)));
  roIndex.DestroyIndexedEntries();
  EXPECT_EQ(oIndex.TableChunksForTesting(), 0u);
  for (const int32_t n : {43, 210, 2475}) EXPECT_THROW(oIndex.GetEntryRefByNumber(F(n)), ExceptionUnknownKeyRequest);
}

}  // namespace

}  // namespace featureenumindextest
