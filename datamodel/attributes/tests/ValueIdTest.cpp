// Values by number and by feature and keyword, values made at run time, and
// features sharing their values. Tests that change a dictionary run on a
// thread of their own, which builds fresh dictionaries.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <set>
#include <thread>

#include "CoreDllPerThreadStorage.h"
#include "DictionaryFillFault.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "NarrowText.h"
#include "RecordedReports.h"
#include "TestIds.h"
#include "ValDictionary.h"
#include "ValueDictionary.h"
#include "ValueEnumIndex.h"
#include "ValueFeatureEnumIndex.h"
#include "ValueId.h"
#include "ValueNameIndex.h"
#include "ValueTableRows.h"

using namespace recordedreports;
namespace DM = DataModelIds;

namespace {

using ordantest::FI;
using ordantest::VI;

class ValueIdTest : public RecordingTest {};

// On a thread of its own: an earlier test on this thread may have made
// run-time values in this thread's dictionary.
TEST_F(ValueIdTest, AFreshDictionaryHoldsTheGeneratedValues) {
  OnNewThread([] {
    ValueDictionary* d = CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker()->GetValueDictionary();
    EXPECT_EQ(d->GetDictionary().GetNumberOfEntries(), 3114u);
    for (size_t i = 0; i < GetValueTableRowCount(); ++i) {
      const ValueTableRow& r = GetValueTableRows()[i];
      const ValueId v = VI(r.nValue);
      ASSERT_EQ(Str(v.GetValueName()), std::u16string(r.pszKeyword)) << r.nValue;
      ASSERT_EQ(Str(v.GetDisplayString()), std::u16string(r.pszKeyword)) << r.nValue;
      ASSERT_EQ(v.GetSyntax(), AttributeValue::AVTE_OPTION) << r.nValue;
      ASSERT_EQ(v.GetAssociatedFeatures().GetNumberOfFeatures(), static_cast<uint32_t>(r.nFeatures)) << r.nValue;
    }
    EXPECT_TRUE(ValueId(DataModelIds::VAL_UNSPECIFIED).IsAssociatedWithAnyFeature());
    EXPECT_EQ(Str(ValueId(DataModelIds::VAL_UNSPECIFIED).GetValueName()), u"unspecified");
  });
}

// Whether a number is a value is answered from the rows offered: an import
// asks it of every value it meets, and an entry made for each would be made
// for values nothing reads further.
TEST_F(ValueIdTest, AskingWhetherANumberIsAValueMakesNoEntry) {
  OnNewThread([] {
    const ValueEnumIndex& index =
        *CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker()->GetValueDictionary()->GetValueEnumIndex();
    const size_t kcOffered = index.GetNumberOfOfferedKeys();
    ASSERT_GT(kcOffered, 3000u);
    const size_t kcRows = GetValueTableRowCount();
    struct Case {
      const char* what;
      int32_t value;
      bool exists;
    } const cases[] = {
        {"first row", GetValueTableRows()[0].nValue, true},
        {"a middle row", GetValueTableRows()[kcRows / 2].nValue, true},
        {"last row", GetValueTableRows()[kcRows - 1].nValue, true},
        {"no row", -424242, false},
        {"no row either", 0x7FFFFFF0, false},
    };
    for (const Case& c : cases)
      EXPECT_EQ(ValueId::DoesValueIdExist(static_cast<DM::tagValueEnum>(c.value)), c.exists) << c.what;
    EXPECT_EQ(index.GetNumberOfOfferedKeys(), kcOffered);
    // A value whose entry was made answers the same.
    const DM::tagValueEnum keMade = static_cast<DM::tagValueEnum>(GetValueTableRows()[1].nValue);
    ValueId(keMade).GetValueName();
    EXPECT_EQ(index.GetNumberOfOfferedKeys(), kcOffered - 1);
    EXPECT_TRUE(ValueId::DoesValueIdExist(keMade));
  });
}

TEST_F(ValueIdTest, KeywordsNameValuesOnlyTogetherWithAFeature) {
  EXPECT_EQ(ValueId(FeatureId(DataModelIds::FEAT_ADJUST_BW_DARKNESS_MODE), CXString(u"normal")).GetValueEnum(), 7070);
  EXPECT_EQ(MessageOf([] { ValueId(FeatureId(DataModelIds::FEAT_DRAFT_MODE), CXString(u"enabled")); }),
            u"Could not find the requested entry with key=00054enabled\r\n");
  EXPECT_FALSE(ValueId::DoesValueIdExist(FeatureId(DataModelIds::FEAT_DRAFT_MODE), CXString(u"enabled")));
  EXPECT_TRUE(ValueId::DoesValueIdExist(FeatureId(DataModelIds::FEAT_INSTALLABLE_ENVELOPE_MEDIA_ACTUAL), CXString(u"enabled")));
  EXPECT_FALSE(ValueId::DoesValueIdExist(FeatureId(DataModelIds::FEAT_INSTALLABLE_ENVELOPE_MEDIA_ACTUAL), CXString(u"Enabled")));
  // A value of two features answers under both.
  EXPECT_EQ(ValueId(FeatureId(DataModelIds::FEAT_MS_ORIENTATION), CXString(u"ms-portrait")).GetValueEnum(), 5010);
  EXPECT_EQ(ValueId(FeatureId(DataModelIds::FEAT_PRIV_UI_WATERMARK_ORIENTATION), CXString(u"ms-portrait")).GetValueEnum(), 5010);
  EXPECT_TRUE(ValueId(DataModelIds::VAL_MS_ORIENTATION_PORTRAIT).IsAssociatedWithThisFeature(FeatureId(DataModelIds::FEAT_PRIV_UI_WATERMARK_ORIENTATION)));
  EXPECT_FALSE(ValueId(DataModelIds::VAL_MS_ORIENTATION_PORTRAIT).IsAssociatedWithThisFeature(FeatureId(DataModelIds::FEAT_ADJUST_BW_DARKNESS_MODE)));
  EXPECT_EQ(Str(ValueId(DataModelIds::VAL_ADJUST_BW_DARKNESS_MODE_NORMAL).GetDumpDisplayString(false)), u"7070 (0x1b9e)");
  EXPECT_EQ(Str(ValueId(DataModelIds::VAL_ADJUST_BW_DARKNESS_MODE_NORMAL).GetDumpDisplayString(true)), u"'normal' 7070 (0x1b9e)");
  EXPECT_EQ(Str(ValueNameIndex::MakeNameKey(DM::FEAT_ADJUST_BW_DARKNESS_MODE, CXString(u"normal"))),
            u"00151normal");
  EXPECT_EQ(Str(ValueNameIndex::MakeNameKey(static_cast<DM::tagFeatureEnum>(123456), CXString(u"x"))), u"123456x");
}

// The name index's keys hash and compare as the texts they stand for, where
// a number of six digits can meet a keyword that begins with a digit.
TEST(ValueNameKeyTest, KeysHashAndCompareAsTheirTexts) {
  using Traits = DictionaryKeyTraits<ValueNameKey>;
  using TextTraits = DictionaryKeyTraits<CXString>;
  const ValueNameKey kaoKeys[] = {
      {DM::FEAT_ADJUST_BW_DARKNESS_MODE, CXString(u"normal")},
      {DM::FEAT_ADJUST_BW_DARKNESS_MODE, CXString(u"Normal")},
      {DM::FEAT_ADJUST_BW_DARKNESS_VALUE, CXString(u"normal")},
      {static_cast<DM::tagFeatureEnum>(123456), CXString(u"x")},
      {static_cast<DM::tagFeatureEnum>(12345), CXString(u"6x")},
      {static_cast<DM::tagFeatureEnum>(1234), CXString(u"56x")},
      {DM::FEAT_ANY, CXString(u"")},
      {static_cast<DM::tagFeatureEnum>(0), CXString(u"1")},
      {static_cast<DM::tagFeatureEnum>(-5), CXString(u"a")},
      {DM::FEAT_MS_COPIES, CXString(u"a")},
  };
  for (size_t i = 0; i < std::size(kaoKeys); ++i) {
    const ValueNameKey& a = kaoKeys[i];
    const CXString csA = ValueNameIndex::MakeNameKey(a.eFeature, a.csKeyword);
    EXPECT_EQ(Traits::Hash()(a), TextTraits::Hash()(csA)) << i;
    EXPECT_EQ(Str(Traits::ToString(a)), Str(csA));
    for (size_t j = 0; j < std::size(kaoKeys); ++j) {
      const ValueNameKey& b = kaoKeys[j];
      const CXString csB = ValueNameIndex::MakeNameKey(b.eFeature, b.csKeyword);
      EXPECT_EQ(Traits::Equal()(a, b), TextTraits::Equal()(csA, csB)) << i << " / " << j;
    }
  }
  // "123456x" is one key whichever way it is made.
  EXPECT_TRUE(Traits::Equal()(kaoKeys[3], kaoKeys[4]));
  EXPECT_FALSE(Traits::Equal()(kaoKeys[3], kaoKeys[5]));
}

// Every thread's entries hold the same table texts; a thread that changes
// its entry's text changes it for itself alone.
TEST_F(ValueIdTest, TextsChangedOnOneThreadStayThere) {
  ValueId(DataModelIds::VAL_ADJUST_BW_DARKNESS_MODE_NORMAL).GetValueName();  // this thread's dictionary, built first
  OnNewThread([] {
    CXString csShown = ValueId(DataModelIds::VAL_ADJUST_BW_DARKNESS_MODE_NORMAL).GetDisplayString();
    csShown.MakeUpper();
    ValueId(DataModelIds::VAL_ADJUST_BW_DARKNESS_MODE_NORMAL).ChangeAssociatedDisplayString(csShown);
    EXPECT_EQ(Str(ValueId(DataModelIds::VAL_ADJUST_BW_DARKNESS_MODE_NORMAL).GetDisplayString()), u"NORMAL");
    EXPECT_EQ(Str(ValueId(DataModelIds::VAL_ADJUST_BW_DARKNESS_MODE_NORMAL).GetValueName()), u"normal");
  });
  EXPECT_EQ(Str(ValueId(DataModelIds::VAL_ADJUST_BW_DARKNESS_MODE_NORMAL).GetDisplayString()), u"normal");
  EXPECT_EQ(Str(ValueId(DataModelIds::VAL_ADJUST_BW_DARKNESS_MODE_NORMAL).GetValueName()), u"normal");
}

// The counter is process-wide: the first run-time value is 11342 whichever
// thread asks, and the next one 11343 on another thread.
void MakeTwoValuesOnTwoThreadsAndExit() {
  int32_t first = 0;
  OnNewThread(
      [&] { first = ValueId::GetValueIdForStringValue(FeatureId(DataModelIds::FEAT_ADJUST_BW_DARKNESS_MODE), CXString(u"made-here")).GetValueEnum(); });
  // The first thread's value went with it; the same keyword here is another value.
  const int32_t second = ValueId::GetValueIdForStringValue(FeatureId(DataModelIds::FEAT_ADJUST_BW_DARKNESS_MODE), CXString(u"made-here")).GetValueEnum();
  std::exit(first == 11342 && second == 11343 ? 0 : 1);
}

// The child runs in a fresh process, whose counters nothing has touched yet.
TEST(ValueIdCounterTest, RunTimeNumbersComeFromOneProcessWideCounter) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(MakeTwoValuesOnTwoThreadsAndExit(), ::testing::ExitedWithCode(0), "");
}

// The counter's 5000 numbers (11342-16341), then refusal: the private
// range above it is never reached and the refused keyword makes nothing.
void ExhaustTheCounterAndExit() {
  int created = 0;
  int32_t last = 0;
  bool fRefusedTwice = false;
  try {
    for (;; ++created)
      last = ValueId::CreateNewValue(FeatureId(DataModelIds::FEAT_ADJUST_BW_DARKNESS_MODE), CXString::FormatString(u"v%d", created), DM::VAL_UNSPECIFIED)
                 .GetValueEnum();
  } catch (const ExceptionIndexOutOfBounds&) {
    try {
      ValueId::CreateNewValue(FeatureId(DataModelIds::FEAT_ADJUST_BW_DARKNESS_MODE), CXString(u"once-more"), DM::VAL_UNSPECIFIED);
    } catch (const ExceptionIndexOutOfBounds&) {
      fRefusedTwice = true;
    }
  }
  std::exit(created == 5000 && last == 16341 && fRefusedTwice &&
                    !ValueId::DoesValueIdExist(FeatureId(DataModelIds::FEAT_ADJUST_BW_DARKNESS_MODE), CXString(u"v5000")) &&
                    !ValueId::DoesValueIdExist(FeatureId(DataModelIds::FEAT_ADJUST_BW_DARKNESS_MODE), CXString(u"once-more"))
                ? 0
                : 1);
}

TEST(ValueIdCounterTest, ASpentCounterRefusesToCreate) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ExhaustTheCounterAndExit(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ValueIdTest, UnknownKeywordsMakeValuesOnlyForOptionAndStringFeatures) {
  OnNewThread([] {
    const ValueId made = ValueId::GetValueIdForStringValue(FeatureId(DataModelIds::FEAT_ADJUST_BW_DARKNESS_MODE), CXString(u"extra-dark"));
    EXPECT_TRUE(made.IsDynamicallyGeneratedAttributeId());
    EXPECT_EQ(ValueId::GetValueIdForStringValue(FeatureId(DataModelIds::FEAT_ADJUST_BW_DARKNESS_MODE), CXString(u"extra-dark")), made);
    EXPECT_EQ(Str(made.GetDumpDisplayString(false)),
              u"extra-dark " + Str(CXString::FormatString(u"%ld (0x%lx)", static_cast<LONG>(made.GetValueEnum()),
                                                          static_cast<LONG>(made.GetValueEnum()))));
    EXPECT_THROW(ValueId::GetValueIdForStringValue(FeatureId(DataModelIds::FEAT_ADJUST_CONTRAST), CXString(u"extra-dark")),
                 ExceptionUnknownKeyRequest);
    // A display string given for an existing value replaces its own.
    ValueId::GetValueIdForStringValue(FeatureId(DataModelIds::FEAT_ADJUST_BW_DARKNESS_MODE), CXString(u"normal"), CXString(u"Normal"));
    EXPECT_EQ(Str(ValueId(DataModelIds::VAL_ADJUST_BW_DARKNESS_MODE_NORMAL).GetDisplayString()), u"Normal");
    EXPECT_EQ(Str(ValueId(DataModelIds::VAL_ADJUST_BW_DARKNESS_MODE_NORMAL).GetValueName()), u"normal");
  });
}

TEST_F(ValueIdTest, CreatingRefusesUsedKeywordsAndNumbersOutsideThePrivateRangeBeforeAnythingChanges) {
  OnNewThread([] {
    ValueDictionary* d = CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker()->GetValueDictionary();
    const std::u16string duplicate =
        MessageOf([] { ValueId::CreateNewValue(FeatureId(DataModelIds::FEAT_ADJUST_BW_DARKNESS_MODE), CXString(u"normal"), DM::VAL_UNSPECIFIED); });
    EXPECT_EQ(duplicate.rfind(u"Duplicate ValueDictionary entry for feature 'adjust-bw-darkness-mode' and value 'normal'.\r\n\r\nDictionary created at '", 0), 0u);
    struct Case {
      int32_t number;
      const char16_t* message;
    };
    const Case refused[] = {
        {5002, u"The provided enum value for the new ValueId (5002, 0x138a) appears to be out of range (16342 - 21000; "
               u"VAL_FIRST_DYNAMIC_ENUM_VALUE+BEGIN_PRIVATE_VALUE_ENUM_OFFSET - BEGIN_EVENT_ENUMS-1)."},
        {11342, u"The provided enum value for the new ValueId (11342, 0x2c4e) appears to be out of range"},
        {21001, u"The provided enum value for the new ValueId (21001, 0x5209) appears to be out of range"},
    };
    for (const Case& c : refused) {
      SCOPED_TRACE(c.number);
      EXPECT_EQ(MessageOf([&] {
                  ValueId::CreateNewValue(FeatureId(DataModelIds::FEAT_ADJUST_BW_DARKNESS_MODE), CXString(u"mine"),
                                          static_cast<DM::tagValueEnum>(c.number));
                }).rfind(c.message, 0),
                0u);
    }
    EXPECT_EQ(d->GetDictionary().GetNumberOfEntries(), 3114u);
    const ValueId mine =
        ValueId::CreateNewValue(FeatureId(DataModelIds::FEAT_ADJUST_BW_DARKNESS_MODE), CXString(u"mine"), static_cast<DM::tagValueEnum>(16342));
    EXPECT_EQ(mine.GetValueEnum(), 16342);
    EXPECT_EQ(MessageOf([] {
                ValueId::CreateNewValue(FeatureId(DataModelIds::FEAT_ADJUST_BW_DARKNESS_MODE), CXString(u"yours"), static_cast<DM::tagValueEnum>(16342));
              })
                  .rfind(u"A ValueDictionary entry already exists with the provided enum value of 16342 "
                         u"(0x3fd6). It's used by value ''mine'",
                         0),
              0u);
    EXPECT_EQ(d->GetDictionary().GetNumberOfEntries(), 3115u);
  });
}

TEST_F(ValueIdTest, SharingGivesEachFeatureTheUnionAndARefusedShareChangesNothing) {
  OnNewThread([] {
    ValueDictionary* d = CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker()->GetValueDictionary();
    // Two features without values: nothing happens.
    ValueId::ShareValuesBetweenTheseFeatures(FeatureId(DataModelIds::FEAT_FINISHING_TEMPLATE), FeatureId(DataModelIds::FEAT_FORM_LOCATION));
    EXPECT_FALSE(d->HasValuesForFeature(DM::FEAT_FINISHING_TEMPLATE));
    // One with values and one without: the second gets them all.
    const size_t c151 = d->GetValueFeatureEnumIndex()->CountEntries(DM::FEAT_ADJUST_BW_DARKNESS_MODE);
    ValueId::ShareValuesBetweenTheseFeatures(FeatureId(DataModelIds::FEAT_ADJUST_BW_DARKNESS_MODE), FeatureId(DataModelIds::FEAT_FINISHING_TEMPLATE));
    EXPECT_EQ(d->GetValueFeatureEnumIndex()->CountEntries(DM::FEAT_FINISHING_TEMPLATE), c151);
    EXPECT_EQ(ValueId(FeatureId(DataModelIds::FEAT_FINISHING_TEMPLATE), CXString(u"normal")).GetValueEnum(), 7070);
    // 758 and 151 hold "normal" under different numbers: refused, nothing changes.
    const size_t c758 = d->GetValueFeatureEnumIndex()->CountEntries(DM::FEAT_BOOKLET_SQUARE_FOLD_TYPE);
    EXPECT_EQ(MessageOf([] { ValueId::ShareValuesBetweenTheseFeatures(FeatureId(DataModelIds::FEAT_BOOKLET_SQUARE_FOLD_TYPE), FeatureId(DataModelIds::FEAT_ADJUST_BW_DARKNESS_MODE)); }),
              u"An entry already exists in this index with the key=00758normal! Insertion failed!\r\n");
    EXPECT_EQ(d->GetValueFeatureEnumIndex()->CountEntries(DM::FEAT_BOOKLET_SQUARE_FOLD_TYPE), c758);
    EXPECT_EQ(d->GetValueFeatureEnumIndex()->CountEntries(DM::FEAT_ADJUST_BW_DARKNESS_MODE), c151);
    EXPECT_EQ(ValueId(FeatureId(DataModelIds::FEAT_BOOKLET_SQUARE_FOLD_TYPE), CXString(u"normal")).GetValueEnum(), 9712);
  });
}

// The name index files a feature's rows at its first key: every row answers
// under each of its features and a keyword answers under no other, whichever
// feature is asked first; values shared into a feature before its rows are
// filed answer beside them, and a keyword of its rows stays refused.
TEST_F(ValueIdTest, EveryRowAnswersUnderEachOfItsFeaturesWhicheverIsAskedFirst) {
  OnNewThread([] {
    const ValueTableRow* rows = GetValueTableRows();
    for (size_t i = GetValueTableRowCount(); i-- > 0;) {
      const ValueTableRow& r = rows[i];
      for (int32_t k = r.nFeatures; k-- > 0;) {
        const FeatureId feature(static_cast<DM::tagFeatureEnum>(r.pnFeatures[k]));
        ValueId found;
        ASSERT_TRUE(ValueId::FindValueId(feature, CXString(r.pszKeyword), found)) << r.nValue << " " << r.pnFeatures[k];
        ASSERT_EQ(found.GetValueEnum(), r.nValue);
      }
      // "unspecified" is a keyword of many features; 1 owns only it.
      if (std::u16string(r.pszKeyword) != u"unspecified") {
        ASSERT_FALSE(ValueId::DoesValueIdExist(FeatureId(DM::FEAT_ANY), CXString(r.pszKeyword)));
      }
    }
  });
  OnNewThread([] {
    // 146 has no rows; 758's rows are not filed before the share.
    ValueId::ShareValuesBetweenTheseFeatures(FeatureId(DataModelIds::FEAT_ADJUST_BW_DARKNESS_MODE), FeatureId(DataModelIds::FEAT_FINISHING_TEMPLATE));
    EXPECT_EQ(ValueId(FeatureId(DataModelIds::FEAT_FINISHING_TEMPLATE), CXString(u"normal")).GetValueEnum(), 7070);
    EXPECT_EQ(MessageOf([] { ValueId::ShareValuesBetweenTheseFeatures(FeatureId(DataModelIds::FEAT_FINISHING_TEMPLATE), FeatureId(DataModelIds::FEAT_BOOKLET_SQUARE_FOLD_TYPE)); }),
              u"An entry already exists in this index with the key=00146normal! Insertion failed!\r\n");
    EXPECT_EQ(ValueId(FeatureId(DataModelIds::FEAT_BOOKLET_SQUARE_FOLD_TYPE), CXString(u"normal")).GetValueEnum(), 9712);
    EXPECT_EQ(ValueId(FeatureId(DataModelIds::FEAT_FINISHING_TEMPLATE), CXString(u"normal")).GetValueEnum(), 7070);
  });
  OnNewThread([] {
    // A value made for a feature whose rows were never asked about.
    EXPECT_EQ(MessageOf([] {
                ValueId::CreateNewValue(FeatureId(DataModelIds::FEAT_BOOKLET_SQUARE_FOLD_TYPE), CXString(u"low-1"), DM::VAL_UNSPECIFIED);
              }).rfind(u"Duplicate ValueDictionary entry for feature", 0),
              0u);
  });
}

TEST_F(ValueIdTest, ListTextsJoinValuesAndSkipNothing) {
  const std::vector<ValueId> first = {ValueId(), ValueId(DataModelIds::VAL_ADJUST_BW_DARKNESS_MODE_NORMAL)};
  const std::vector<ValueId> last = {ValueId(DataModelIds::VAL_ADJUST_BW_DARKNESS_MODE_NORMAL), ValueId()};
  EXPECT_EQ(Str(ValueId::GetQtsyDisplayStringForValueList(first)), u"normal");
  EXPECT_EQ(Str(ValueId::GetQtsyDisplayStringForValueList(last)), u"normal, ");
  EXPECT_EQ(Str(ValueId::GetVectorOfValuesDumpDisplayString(last)), u"7070 (0x1b9e), 5001 (0x1389)");
  EXPECT_EQ(Str(ValueId::GetQtsyDisplayStringForValueList({})), u"");
}

// After builder k the store holds the rows of builders 1 to k, each under
// its number.
TEST_F(ValueIdTest, TheFillerAddsItsBuildersRowsInTurn) {
  Dictionary<ValueDictionaryEntry> store;
  ValueEnumIndex* numbers = store.AddIndex(std::make_unique<ValueEnumIndex>());
  ValDictionary filler(store);
  void (ValDictionary::*builders[])() = {
      &ValDictionary::AddEntries01, &ValDictionary::AddEntries02, &ValDictionary::AddEntries03,
      &ValDictionary::AddEntries04, &ValDictionary::AddEntries05, &ValDictionary::AddEntries06,
      &ValDictionary::AddEntries07, &ValDictionary::AddEntries08, &ValDictionary::AddEntries09,
      &ValDictionary::AddEntries10, &ValDictionary::AddEntries11, &ValDictionary::AddEntries12,
      &ValDictionary::AddEntries13, &ValDictionary::AddEntries14, &ValDictionary::AddEntries15,
      &ValDictionary::AddEntries16, &ValDictionary::AddEntries17, &ValDictionary::AddEntries18,
      &ValDictionary::AddEntries19, &ValDictionary::AddEntries20, &ValDictionary::AddEntries21,
      &ValDictionary::AddEntries22, &ValDictionary::AddEntries23, &ValDictionary::AddEntries24,
      &ValDictionary::AddEntries25, &ValDictionary::AddEntries26, &ValDictionary::AddEntries27,
      &ValDictionary::AddEntries28, &ValDictionary::AddEntries29, &ValDictionary::AddEntries30,
      &ValDictionary::AddEntries31, &ValDictionary::AddEntries32, &ValDictionary::AddEntries33,
      &ValDictionary::AddEntries34, &ValDictionary::AddEntries35};
  static_assert(std::size(builders) == ValDictionary::kcBuilders);
  size_t expected = 0;
  for (int k = 1; k <= ValDictionary::kcBuilders; ++k) {
    SCOPED_TRACE(k);
    (filler.*builders[k - 1])();
    for (size_t i = 0; i < GetValueTableRowCount(); ++i) {
      const ValueTableRow& r = GetValueTableRows()[i];
      if (r.nBuilder > k) continue;
      if (r.nBuilder == k) ++expected;
      ASSERT_NE(numbers->FindEntry(static_cast<DM::tagValueEnum>(r.nValue)), nullptr) << r.nValue;
    }
    EXPECT_EQ(store.GetNumberOfEntries(), expected);
  }
  EXPECT_EQ(expected, 3114u);
}

// A row's number is filed when it is first asked for. Whatever meets the
// number first (a look-up, an entry added under it, an index added to the
// store) finds the row there, and the rows stay counted meanwhile.
TEST_F(ValueIdTest, ARowNobodyAskedForStillHoldsItsNumber) {
  const size_t kcRows = GetValueTableRowCount();
  const size_t kaiRows[] = {0, kcRows / 2, kcRows - 1};
  for (const size_t kiRow : kaiRows) {
    SCOPED_TRACE(kiRow);
    const auto keValue = static_cast<DM::tagValueEnum>(GetValueTableRows()[kiRow].nValue);
    {
      // An entry added under the number is refused, and nothing changes.
      Dictionary<ValueDictionaryEntry> store;
      ValueEnumIndex* numbers = store.AddIndex(std::make_unique<ValueEnumIndex>());
      ValDictionary(store).AddAllEntries();
      EXPECT_THROW(store.AddEntry(ValDictionary::MakeRowEntry(kiRow)), ExceptionDuplicateDictionaryIndexEntry);
      EXPECT_EQ(store.GetNumberOfEntries(), kcRows);
      EXPECT_EQ(numbers->GetNumberOfOfferedKeys(), kcRows);
      EXPECT_EQ(Str(numbers->GetEntryRef(keValue).GetValueName()), std::u16string(GetValueTableRows()[kiRow].pszKeyword));
    }
    {
      // An index added to the store receives the row.
      Dictionary<ValueDictionaryEntry> store;
      store.AddIndex(std::make_unique<ValueEnumIndex>());
      ValDictionary(store).AddAllEntries();
      ValueFeatureEnumIndex* byFeature = store.AddIndex(std::make_unique<ValueFeatureEnumIndex>());
      const ValueTableRow& r = GetValueTableRows()[kiRow];
      for (int32_t k = 0; k < r.nFeatures; ++k) {
        size_t cOfFeature = 0;
        GetValueTableRowsOfFeature(r.pnFeatures[k], cOfFeature);
        EXPECT_EQ(byFeature->CountEntries(static_cast<DM::tagFeatureEnum>(r.pnFeatures[k])), cOfFeature);
      }
    }
  }
  // A row offered twice is refused as a number held twice is.
  Dictionary<ValueDictionaryEntry> store;
  ValueEnumIndex* numbers = store.AddIndex(std::make_unique<ValueEnumIndex>());
  numbers->OfferRow(3);
  EXPECT_THROW(numbers->OfferRow(3), ExceptionDuplicateDictionaryIndexEntry);
  EXPECT_EQ(store.GetNumberOfEntries(), 1u);
}

// A keyword names its feature's row the first time it is asked, whichever
// row of the feature it is, and under any feature names what the table
// gives that feature; a run-time value cannot take it under its feature
// even before then.
TEST_F(ValueIdTest, AKeywordNamesItsFeaturesRowTheFirstTimeItIsAsked) {
  // The feature with the most rows.
  int32_t nFeature = 0;
  size_t cMost = 0;
  for (int32_t f = 0; f < 5000; ++f) {
    size_t c = 0;
    GetValueTableRowsOfFeature(f, c);
    if (c > cMost) nFeature = f, cMost = c;
  }
  ASSERT_GT(cMost, 100u);
  // The value the table gives the feature under the keyword, or -1.
  auto expected = [](int32_t nOf, const std::u16string& keyword) {
    size_t c = 0;
    const int32_t* pn = GetValueTableRowsOfFeature(nOf, c);
    for (size_t j = 0; j < c; ++j)
      if (GetValueTableRows()[static_cast<size_t>(pn[j])].pszKeyword == keyword)
        return GetValueTableRows()[static_cast<size_t>(pn[j])].nValue;
    return int32_t{-1};
  };
  auto expectAsTable = [&](int32_t nOf, const std::u16string& keyword) {
    SCOPED_TRACE(Narrow(keyword));
    const FeatureId oOf(static_cast<DM::tagFeatureEnum>(nOf));
    const int32_t nValue = expected(nOf, keyword);
    ASSERT_EQ(ValueId::DoesValueIdExist(oOf, CXString(keyword.c_str())), nValue >= 0) << nOf;
    if (nValue >= 0) EXPECT_EQ(ValueId(oOf, CXString(keyword.c_str())).GetValueEnum(), nValue) << nOf;
  };
  size_t cRows = 0;
  const int32_t* pnRows = GetValueTableRowsOfFeature(nFeature, cRows);
  for (const size_t k : {size_t{0}, cRows / 2, cRows - 1}) {
    SCOPED_TRACE(k);
    const std::u16string keyword = GetValueTableRows()[static_cast<size_t>(pnRows[k])].pszKeyword;
    OnNewThread([&] {
      EXPECT_THROW(ValueId::CreateNewValue(FeatureId(static_cast<DM::tagFeatureEnum>(nFeature)),
                                           CXString(keyword.c_str()), DM::VAL_UNSPECIFIED),
                   std::exception);
      expectAsTable(nFeature, keyword);
      expectAsTable(nFeature, keyword + u"x");
      expectAsTable(nFeature, keyword.substr(0, keyword.size() - 1));
    });
    OnNewThread([&] {
      for (const int32_t nOther : {static_cast<int32_t>(DataModelIds::FEAT_DRAFT_MODE), nFeature + 1, nFeature - 1})
        expectAsTable(nOther, keyword);
      expectAsTable(nFeature, keyword);
    });
  }
}

// A value build that fails part-way leaves the thread without a value
// dictionary; the next request builds a whole one.
TEST_F(ValueIdTest, AFailedBuildLeavesNoHalfDictionaryBehind) {
  for (int nRowsBeforeFailure : {0, 1500, 3113}) {
    SCOPED_TRACE(nRowsBeforeFailure);
    OnNewThread([&] {
      CoreDllPerThreadStorage* storage = CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker();
      DictionaryFillFault::ArmForTesting(nRowsBeforeFailure);
      EXPECT_THROW(storage->GetValueDictionary(), std::bad_alloc);
      EXPECT_EQ(storage->GetValueDictionaryIfBuilt(), nullptr);
      EXPECT_EQ(storage->GetValueDictionary()->GetDictionary().GetNumberOfEntries(), 3114u);
      EXPECT_EQ(ValueId(DataModelIds::VAL_MEDIA_FRONT_COATING_TREATED_COATED).GetValueEnum(), 6937);
      EXPECT_EQ(Str(ValueId(DataModelIds::VAL_MEDIA_FRONT_COATING_TREATED_COATED).GetValueName()), u"treated-coated");
    });
  }
}

}  // namespace
