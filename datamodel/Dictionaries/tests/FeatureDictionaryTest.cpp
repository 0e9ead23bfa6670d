// The per-thread feature dictionary: its generated entries, names, context
// pairs, fillers builder by builder, failed builds and separate threads.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <thread>

#include "CoreDllPerThreadStorage.h"
#include "DictionaryFillFault.h"
#include "ExceptionClasses.h"
#include "FeatDictionary.h"
#include "FeatureDictionary.h"
#include "FeatureEnumIndex.h"
#include "FeatureId.h"
#include "FeatureNameIndex.h"
#include "FeatureTableRows.h"
#include "NarrowText.h"
#include "RecordedReports.h"

namespace featuredictionarytest {

using namespace recordedreports;
namespace DM = DataModelIds;

namespace {

FeatureId F(int32_t n) { return FeatureId(static_cast<DM::tagFeatureEnum>(n)); }

class FeatureDictionaryTest : public RecordingTest {
 protected:
  FeatureDictionary& ThreadDictionary() {
    return *CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker()->GetFeatureDictionary();
  }
};

TEST_F(FeatureDictionaryTest, AFreshDictionaryHoldsTheGeneratedFeatures) {
  // A thread of its own builds a fresh dictionary: this one may hold what
  // earlier tests made at run time.
  OnNewThread([&] {
    FeatureDictionary& d = ThreadDictionary();
    EXPECT_EQ(d.GetDictionary().GetNumberOfEntries(), 1457u);
    EXPECT_EQ(d.GetNumberOfDeprecatedFeatures(), 170u);
    int32_t nMin = 1 << 30, nMax = 0;
    const FeatureTableRow* rows = GetFeatureTableRows();
    for (size_t i = 0; i < GetFeatureTableRowCount(); ++i) {
      nMin = std::min(nMin, rows[i].nFeature);
      nMax = std::max(nMax, rows[i].nFeature);
      const FeatureId f = F(rows[i].nFeature);
      ASSERT_EQ(Str(f.GetUniqueName()), std::u16string(rows[i].pszKeyword)) << i;
      ASSERT_EQ(f.GetParentTypeEnum(), rows[i].anPolicies[FeatureTableRow::POLICY_PARENT_TYPE]) << i;
    }
    EXPECT_EQ(nMin, 2);
    EXPECT_EQ(nMax, 2475);
    struct Case {
      int32_t number;
      bool deprecated;
    };
    for (const Case& c : {Case{1, true}, Case{1025, true}, Case{7, true}, Case{2, false}, Case{1026, false}}) {
      SCOPED_TRACE(c.number);
      EXPECT_EQ(FeatureId::IsDeprecatedFeature(static_cast<DM::tagFeatureEnum>(c.number)), c.deprecated);
      EXPECT_EQ(FeatureId::DoesFeatureIdExist(static_cast<DM::tagFeatureEnum>(c.number)), !c.deprecated);
    }
    EXPECT_EQ(MessageOf([] { F(1025).GetSyntax(); }), u"Could not find the requested entry with key=1025\r\n");
  });
}

TEST_F(FeatureDictionaryTest, FeaturesAreFoundByNameAndByNameForDefaults) {
  // A fresh dictionary, as above.
  OnNewThread([&] {
    EXPECT_FALSE(CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker()->GetFeatureDictionary() == nullptr);
    EXPECT_EQ(FeatureId(CXString(u"media-col-default")).GetFeatureEnum(), 210);
    EXPECT_EQ(FeatureId(CXString(u"media-col")).GetFeatureEnum(), 210);
    EXPECT_EQ(Str(FeatureId(DataModelIds::FEAT_MEDIA_COL).GetUniqueNameForDefaults()), u"media-col-default");
    EXPECT_EQ(MessageOf([] { FeatureId(CXString(u"value")); }), u"Could not find the requested entry with key=value\r\n");
    EXPECT_EQ(MessageOf([] { FeatureId(CXString(u"Media-Col")); }), u"Could not find the requested entry with key=Media-Col\r\n");
    // A context feature has no second name.
    const FeatureId context(CXString(u"media-col-context"));
    EXPECT_EQ(Str(context.GetUniqueNameForDefaults()), u"media-col-context");
    EXPECT_FALSE(FeatureId::DoesFeatureIdExist(CXString(u"media-col-context-default")));
    EXPECT_EQ(ThreadDictionary().GetFeatureNameIndex()->GetNumberOfKeys(), 1593u);
  });
}

TEST_F(FeatureDictionaryTest, AListItemRowIsFoundUnderItsParentAndAnswersForTheList) {
  const FeatureId list(CXString(u"adjust-custom-color-col"));
  EXPECT_EQ(list.GetFeatureEnum(), 723);
  EXPECT_EQ(Str(list.GetFeatureLeafName()), u"value");
  EXPECT_EQ(list.GetUniqueSyntax(), AttributeValue::AVTE_LISTOFVALUES);
  EXPECT_EQ(list.GetSyntax(), AttributeValue::AVTE_LISTOFATTRIBUTES);
  EXPECT_TRUE(list.IsListOfValuesParentFeature());
  EXPECT_TRUE(FeatureId::IsListOfValuesParentFeature(DM::FEAT_ADJUST_CUSTOM_COLOR_COL));
  EXPECT_EQ(list.GetAttributeId().GetAttributeIdType(), AttributeId::AIDTE_LISTOFVALUESITEM);
  const FeatureId plain = FeatureId(DataModelIds::FEAT_MEDIA_COL);
  EXPECT_EQ(Str(plain.GetFeatureLeafName()), u"media-col");
  EXPECT_FALSE(plain.IsListOfValuesParentFeature());
  EXPECT_EQ(plain.GetUniqueSyntax(), plain.GetSyntax());
  EXPECT_EQ(Str(plain.GetDumpDisplayString(true)), u"Feat='media-col' 210 (0xd2)");
}

TEST_F(FeatureDictionaryTest, ContextFeaturesPairWithTheirBaseFeatures) {
  OdqUniquePtr<FeatureId> parent = FeatureId(DataModelIds::FEAT_WATERMARK_COL_CONTEXT).TryToGetParentFeatureCorrespondingToThisContextFeature();
  ASSERT_TRUE(parent);
  EXPECT_EQ(parent->GetFeatureEnum(), 704);
  OdqUniquePtr<FeatureId> context = FeatureId(DataModelIds::FEAT_WATERMARK_COL).TryToGetCorrespondingContextFeature();
  ASSERT_TRUE(context);
  EXPECT_EQ(context->GetFeatureEnum(), 705);
  EXPECT_FALSE(FeatureId(DataModelIds::FEAT_WATERMARK_COL).TryToGetParentFeatureCorrespondingToThisContextFeature());
  EXPECT_FALSE(FeatureId(DataModelIds::FEAT_ADJUST_BW_DARKNESS_MODE).TryToGetCorrespondingContextFeature());  // not a parent: no report
  EXPECT_FALSE(FeatureId(DataModelIds::FEAT_WATERMARK_COL_CONTEXT).TryToGetCorrespondingContextFeature());
  EXPECT_EQ(CountReports(u"...() Failure!"), 0u);
  EXPECT_FALSE(FeatureId(DataModelIds::FEAT_JOB).TryToGetCorrespondingContextFeature());
  EXPECT_EQ(CountReports(u"The calculated context feature name, kvnd-job-context, for this feature"), 1u);
}

// The thread's name index, which files a row's names when a key first meets
// them, answers every name as one filled with every entry at once, and
// counts the names not yet filed.
TEST_F(FeatureDictionaryTest, TheNameIndexAnswersAsOneFilledAtOnce) {
  OnNewThread([&] {
    Dictionary<FeatureDictionaryEntry> store;
    store.AddIndex(std::make_unique<FeatureEnumIndex>());
    FeatureNameIndex* eager = store.AddIndex(std::make_unique<FeatureNameIndex>());
    FeatDictionary(store).AddAllEntries();
    FeatureNameIndex* names = ThreadDictionary().GetFeatureNameIndex();
    EXPECT_EQ(names->GetNumberOfKeys(), eager->GetNumberOfKeys());
    auto expectSame = [&](const std::u16string& name) {
      const FeatureDictionaryEntry* e = eager->FindEntry(CXString(name.c_str()));
      const FeatureDictionaryEntry* l = names->FindEntry(CXString(name.c_str()));
      ASSERT_EQ(l == nullptr, e == nullptr) << Narrow(name);
      if (e != nullptr) {
        EXPECT_EQ(l->GetFeatureEnum(), e->GetFeatureEnum()) << Narrow(name);
      }
    };
    // Names asked before their rows' other names, the ends of the default
    // names, and names of no row.
    for (const char16_t* name : {u"media-col-default", u"media-col", u"media-col-context-default", u"media-col-context",
                                 u"-default", u"default", u"value", u"Media-Col", u"", u"media-co"})
      expectSame(name);
    for (size_t i = 0; i < GetFeatureTableRowCount(); ++i) {
      const std::u16string keyword = GetFeatureTableRows()[i].pszKeyword;
      expectSame(keyword + u"-default");
      expectSame(keyword);
    }
    EXPECT_EQ(names->GetNumberOfKeys(), 1593u);
  });
}

// A row's number is filed when it is first asked for. Whatever meets the
// number first (an entry added under it, an index added to the store, the
// late name index) finds the row there, and the rows stay counted meanwhile.
TEST_F(FeatureDictionaryTest, ARowNobodyAskedForStillHoldsItsNumber) {
  const size_t kcRows = GetFeatureTableRowCount();
  for (const size_t kiRow : {size_t{0}, kcRows / 2, kcRows - 1}) {
    SCOPED_TRACE(kiRow);
    const FeatureTableRow& r = GetFeatureTableRows()[kiRow];
    {
      Dictionary<FeatureDictionaryEntry> store;
      FeatureEnumIndex* numbers = store.AddIndex(std::make_unique<FeatureEnumIndex>());
      FeatDictionary(store).AddAllEntries();
      EXPECT_THROW(store.AddEntry(FeatDictionary::MakeRowEntry(kiRow)), ExceptionDuplicateDictionaryIndexEntry);
      EXPECT_EQ(store.GetNumberOfEntries(), kcRows);
      EXPECT_EQ(numbers->GetNumberOfOfferedKeys(), kcRows);
      EXPECT_EQ(std::u16string(numbers->GetEntryRefByNumber(static_cast<DM::tagFeatureEnum>(r.nFeature))
                                   .GetUniqueFeatureName()
                                   .GetLpcwstr()),
                std::u16string(r.pszKeyword));
    }
    {
      Dictionary<FeatureDictionaryEntry> store;
      store.AddIndex(std::make_unique<FeatureEnumIndex>());
      FeatDictionary(store).AddAllEntries();
      FeatureNameIndex* names = store.AddIndex(std::make_unique<FeatureNameIndex>());
      const FeatureDictionaryEntry* e = names->FindEntry(CXString(r.pszKeyword));
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e->GetFeatureEnum(), r.nFeature);
    }
  }
  Dictionary<FeatureDictionaryEntry> store;
  FeatureEnumIndex* numbers = store.AddIndex(std::make_unique<FeatureEnumIndex>());
  numbers->OfferRow(3);
  EXPECT_THROW(numbers->OfferRow(3), ExceptionDuplicateDictionaryIndexEntry);
  EXPECT_EQ(store.GetNumberOfEntries(), 1u);
}

// After builder k the store holds the rows of builders 1 to k.
TEST_F(FeatureDictionaryTest, TheFillerAddsItsBuildersRowsInTurn) {
  Dictionary<FeatureDictionaryEntry> store;
  FeatureEnumIndex* numbers = store.AddIndex(std::make_unique<FeatureEnumIndex>());
  FeatDictionary filler(store);
  void (FeatDictionary::*builders[])() = {
      &FeatDictionary::AddEntries01, &FeatDictionary::AddEntries02, &FeatDictionary::AddEntries03,
      &FeatDictionary::AddEntries04, &FeatDictionary::AddEntries05, &FeatDictionary::AddEntries06,
      &FeatDictionary::AddEntries07, &FeatDictionary::AddEntries08, &FeatDictionary::AddEntries09,
      &FeatDictionary::AddEntries10, &FeatDictionary::AddEntries11, &FeatDictionary::AddEntries12,
      &FeatDictionary::AddEntries13, &FeatDictionary::AddEntries14, &FeatDictionary::AddEntries15,
      &FeatDictionary::AddEntries16, &FeatDictionary::AddEntries17};
  size_t expected = 0;
  for (int k = 1; k <= 17; ++k) {
    SCOPED_TRACE(k);
    (filler.*builders[k - 1])();
    for (size_t i = 0; i < GetFeatureTableRowCount(); ++i) {
      const FeatureTableRow& r = GetFeatureTableRows()[i];
      if (r.nBuilder != k) continue;
      ++expected;
      EXPECT_NE(numbers->FindEntry(static_cast<DM::tagFeatureEnum>(r.nFeature)), nullptr);
    }
    EXPECT_EQ(store.GetNumberOfEntries(), expected);
  }
  EXPECT_EQ(expected, 1457u);
  // Running a builder again meets its first number and keeps the entry there.
  const FeatureDictionaryEntry* before = numbers->FindEntry(DM::FEAT_WATERMARK_COL_CONTEXT);
  EXPECT_EQ(MessageOf([&] { filler.AddEntries01(); }),
            u"An entry already exists in this index with the key=" +
                std::u16string(CXString::FormatString(u"%ld", static_cast<LONG>(GetFeatureTableRows()[0].nFeature))) +
                u"! Insertion failed!\r\n");
  EXPECT_EQ(numbers->FindEntry(DM::FEAT_WATERMARK_COL_CONTEXT), before);
  EXPECT_EQ(store.GetNumberOfEntries(), 1457u);
}

// A build that fails part-way leaves the thread without a dictionary; the
// next request builds a whole one.
TEST_F(FeatureDictionaryTest, AFailedBuildLeavesNoHalfDictionaryBehind) {
  struct Case {
    const char* what;
    int rowsBeforeFailure;
  };
  for (const Case& c : {Case{"first row", 0}, Case{"inside builder 5", 400}, Case{"last row", 1456}}) {
    SCOPED_TRACE(c.what);
    OnNewThread([&] {
      CoreDllPerThreadStorage* storage = CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker();
      DictionaryFillFault::ArmForTesting(c.rowsBeforeFailure);
      EXPECT_THROW(storage->GetFeatureDictionary(), std::bad_alloc);
      EXPECT_EQ(storage->GetFeatureDictionaryIfBuilt(), nullptr);
      EXPECT_EQ(storage->GetFeatureDictionary()->GetDictionary().GetNumberOfEntries(), 1457u);
    });
  }
}

TEST_F(FeatureDictionaryTest, EachThreadHasItsOwnDictionary) {
  FeatureDictionary* mine = &ThreadDictionary();
  FeatureDictionary* other = nullptr;
  OnNewThread([&] { other = CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker()->GetFeatureDictionary(); });
  EXPECT_NE(mine, other);
}

// A thread's storage released at thread detach is never handed out again:
// the thread's next request makes a new object, without the old dictionary.
TEST_F(FeatureDictionaryTest, StorageReleasedAtThreadDetachIsMadeAfresh) {
  OnNewThread([] {
    CoreDllPerThreadStorage* storage = CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker();
    ASSERT_NE(storage->GetFeatureDictionary(), nullptr);
    CoreDllPerThreadStorage::CleanUpDueToThreadDetach(false);
    CoreDllPerThreadStorage* renewed = CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker();
    EXPECT_EQ(renewed->GetFeatureDictionaryIfBuilt(), nullptr);
    EXPECT_EQ(renewed->GetFeatureDictionary()->GetDictionary().GetNumberOfEntries(), 1457u);
    EXPECT_EQ(CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker(), renewed);
  });
}

// An identifier whose entry was cached on a thread that has ended looks its
// entry up again in the asking thread's dictionary.
TEST_F(FeatureDictionaryTest, ACachedEntryCountsOnlyOnTheThreadThatFilledIt) {
  std::unique_ptr<FeatureId> carried;
  OnNewThread([&] {
    carried.reset(new FeatureId(CXString(u"media-col")));
    EXPECT_EQ(Str(carried->GetUniqueName()), u"media-col");
  });
  // The other thread and its dictionary are gone now.
  EXPECT_EQ(Str(carried->GetUniqueName()), u"media-col");
  EXPECT_EQ(&carried->GetNestedAttributeId(),
            &ThreadDictionary().GetFeatureEnumIndex()->GetEntryRef(DM::FEAT_MEDIA_COL));
}

}  // namespace

}  // namespace featuredictionarytest
