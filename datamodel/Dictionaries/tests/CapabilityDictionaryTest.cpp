// The per-thread capability dictionary, the capability identifiers that read
// it, and the analysis that gives features made at run time their
// capabilities.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <new>
#include <set>
#include <thread>
#include <vector>

#include "CapDictionary.h"
#include "CapabilityDictionary.h"
#include "CapabilityEnumAndTypeIndex.h"
#include "CapabilityEnumIndex.h"
#include "CapabilityId.h"
#include "CapabilityNameIndex.h"
#include "CapabilityTableRows.h"
#include "CoreDllPerThreadStorage.h"
#include "DictionaryFillFault.h"
#include "ExceptionClasses.h"
#include "FeatureId.h"
#include "FeatureIdList.h"
#include "FeatureTableRows.h"
#include "ProcessTexts.h"
#include "QtsySyntax.h"
#include "RecordedReports.h"

namespace capabilitydictionarytest {

using namespace recordedreports;
namespace DM = DataModelIds;

namespace {

// Hands out the calling thread's own dictionary, built at the first request on that thread. Inside
// OnNewThread it is therefore a fresh one, and the reference is meant for use on that thread only.
CapabilityDictionary& ThreadDictionary() {
  return *CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker()->GetCapabilityDictionary();
}

// Makes the identifier without asking whether the dictionary has the pair. A lacking pair shows
// only at the first look-up, as with media-col and CAPTYPE_INT_RANGE below, where GetSyntax throws
// and not this call.
CapabilityId Cap(int32_t feature, DM::CapabilityTypeEnum type) {
  return CapabilityId(static_cast<DM::tagFeatureEnum>(feature), type);
}

// Just the name, the two syntaxes, the defined flag and the parent type vary; the analysis cases
// below differ by these. Everything else is fixed, the state-only flag among it, so a difference
// in the capabilities made comes from the arguments.
FeatureId MakeFeature(const char16_t* name, AttributeValue::AttributeValueEnum syntax, QtsySyntax::QtsySyntaxEnum qtsy,
                      DM::QtsyDefinedFlagEnum defined, DM::ParentTypeEnum parentType = DM::E_NOT_A_PARENT) {
  return FeatureId::CreateNewFeature(
      CXString(name), syntax, DM::DM_MODE_DOCUMENT, DM::E_CAPSOURCE_OTHER, defined, DM::E_REQUIRED_MAYBE,
      DM::E_IMMUTABLE_NEVER, DM::E_NOT_STATUS, DM::E_Jtkf_NO_PARTICIPATION, DM::E_NOT_CODE_DRIVEN,
      DM::E_DEVMODE_NO_PARTICIPATION, DM::E_SAVED_SETTINGS_NO_PARTICIPATION, DM::E_DEFAULT_SETTINGS_NO_PARTICIPATION,
      DM::E_DRIVER_DEFAULTS_NO_PARTICIPATION, DM::E_STOCK_LIST_NO_PARTICIPATION, DM::E_CAPABILITIES_FULLY_VALIDATED,
      DM::E_NOT_STATE_ONLY, parentType, DM::E_DOES_NOT_HAVE_XXX_DEFAULT, FeatureIdList(), QtsySyntax(qtsy));
}

class CapabilityDictionaryTest : public RecordingTest {};

// Whether a feature has a capability of a type is answered from the rows
// offered, making no entry; a made entry answers the same.
TEST_F(CapabilityDictionaryTest, AskingWhetherACapabilityExistsMakesNoEntry) {
  // The counts below hold only for a dictionary no other test has used, hence a thread of its own.
  OnNewThread([] {
    CapabilityDictionary& d = ThreadDictionary();
    // An offered key is a row whose entry is not made yet. The count falls by one with each entry
    // made, so it tells whether a question made one.
    const size_t kcOffered = d.GetCapabilityEnumAndTypeIndex()->GetNumberOfOfferedKeys();
    // Guards against an empty proof: with nothing offered, the unchanged count further down would
    // say nothing.
    ASSERT_GT(kcOffered, 1000u);
    const CapabilityTableRow& kroFirst = GetCapabilityTableRows()[0];
    const CapabilityTableRow& kroLast = GetCapabilityTableRows()[GetCapabilityTableRowCount() - 1];
    // The two end rows catch a search that stops one short at either end. The feature number -5
    // would turn into a huge index if it were used unsigned without a range check.
    struct Case {
      const char* what;
      int32_t feature;
      DM::CapabilityTypeEnum type;
      bool exists;
    } const cases[] = {
        {"first row", kroFirst.nFeature, static_cast<DM::CapabilityTypeEnum>(kroFirst.nType), true},
        {"last row", kroLast.nFeature, static_cast<DM::CapabilityTypeEnum>(kroLast.nType), true},
        {"a type the feature has", DM::FEAT_ADJUST_BW_DARKNESS_MODE, DM::CAPTYPE_SUPPORTED_VALUES, true},
        {"a type the feature lacks", DM::FEAT_ADJUST_BW_DARKNESS_MODE, DM::CAPTYPE_NO_MORE_ENUMS, false},
        {"a number without capabilities", 4000, DM::CAPTYPE_SUPPORTED_VALUES, false},
        {"a number under every row", -5, DM::CAPTYPE_SUPPORTED_VALUES, false},
    };
    for (const Case& c : cases)
      EXPECT_EQ(CapabilityId::DoesCapabilityIdExist(FeatureId(static_cast<DM::tagFeatureEnum>(c.feature)), c.type),
                c.exists)
          << c.what;
    // Checked after all six questions, so the ones answered with true have made no entry either.
    EXPECT_EQ(d.GetCapabilityEnumAndTypeIndex()->GetNumberOfOfferedKeys(), kcOffered);
    const CapabilityId kMade = Cap(DM::FEAT_ADJUST_BW_DARKNESS_MODE, DM::CAPTYPE_SUPPORTED_VALUES);
    // The name is held by the entry, so asking for it makes the entry. The returned text is not
    // needed here.
    kMade.GetUniqueName();
    EXPECT_EQ(d.GetCapabilityEnumAndTypeIndex()->GetNumberOfOfferedKeys(), kcOffered - 1);
    // The same question as in the third case, now put while the entry stands; the answer must not
    // change with where it comes from.
    EXPECT_TRUE(CapabilityId::DoesCapabilityIdExist(FeatureId(DM::FEAT_ADJUST_BW_DARKNESS_MODE),
                                                    DM::CAPTYPE_SUPPORTED_VALUES));
  });
}

// The table by number makes room only around the features whose
// capabilities were made; a feature in a part never written answers from
// the rows, and its capability, made later, from the table.
TEST_F(CapabilityDictionaryTest, TheTableByNumberMakesRoomOnlyAroundTheFeaturesItHolds) {
  OnNewThread([] {
    const CapabilityEnumAndTypeIndex& kroIndex = *ThreadDictionary().GetCapabilityEnumAndTypeIndex();
    // Nothing has been made yet, so the table has no room at all; the counts 1 and 2 below are
    // measured from here.
    ASSERT_EQ(kroIndex.TableChunksForTesting(), 0u);
    const DM::tagFeatureEnum keLow = DM::FEAT_ADJUST_BW_DARKNESS_MODE;
    // The low number is at most 999 and the far one at least 2000, so more than a thousand numbers
    // lie between them and one chunk is not expected to serve both.
    ASSERT_LT(static_cast<size_t>(keLow), 1000u);
    Cap(keLow, DM::CAPTYPE_SUPPORTED_VALUES).GetUniqueName();
    EXPECT_EQ(kroIndex.TableChunksForTesting(), 1u);
    // A private feature with capabilities, far from the first.
    int32_t nFar = -1;
    // The value -1 means not found and also keeps the loop going, so the first row with a number
    // of 2000 or more ends it.
    for (size_t i = 0; i < GetCapabilityTableRowCount() && nFar < 0; ++i)
      if (GetCapabilityTableRows()[i].nFeature >= 2000) nFar = GetCapabilityTableRows()[i].nFeature;
    ASSERT_GE(nFar, 2000);
    // Takes the type of the far feature's first row, so the pair surely exists in the table.
    // CAPTYPE_ANY is reached only if no row has the number, which the assertion above rules out.
    const DM::CapabilityTypeEnum keFarType = [&] {
      for (size_t i = 0; i < GetCapabilityTableRowCount(); ++i)
        if (GetCapabilityTableRows()[i].nFeature == nFar)
          return static_cast<DM::CapabilityTypeEnum>(GetCapabilityTableRows()[i].nType);
      return DM::CAPTYPE_ANY;
    }();
    // Not made yet: answered from the rows, as before any table.
    EXPECT_TRUE(kroIndex.HasFeatureAndType(static_cast<DM::tagFeatureEnum>(nFar), keFarType));
    EXPECT_FALSE(kroIndex.HasFeatureAndType(static_cast<DM::tagFeatureEnum>(4000), DM::CAPTYPE_SUPPORTED_VALUES));
    // This feature's part of the table is already written, but the type has no entry in it. A
    // written part must still answer no for a type the feature lacks.
    EXPECT_FALSE(kroIndex.HasFeatureAndType(keLow, DM::CAPTYPE_NO_MORE_ENUMS));
    // This look-up makes the entry and with it the second chunk. The questions before it have to
    // come first, as they are about the state without that entry.
    const CapabilityDictionaryEntry& kroFar =
        kroIndex.GetEntryRefByFeatureAndType(static_cast<DM::tagFeatureEnum>(nFar), keFarType);
    EXPECT_EQ(kroIndex.TableChunksForTesting(), 2u);
    // Compares addresses, not contents: the table must lead to the very entry that was handed out,
    // not to a second one of the same key.
    EXPECT_EQ(kroIndex.FindEntryByFeatureAndType(static_cast<DM::tagFeatureEnum>(nFar), keFarType), &kroFar);
    EXPECT_EQ(kroFar.GetUniqueCapabilityId().GetFeatureEnum(), static_cast<DM::tagFeatureEnum>(nFar));
  });
}

// The keys in the order of the index's walk.
std::vector<uint32_t> WalkedKeys(const CapabilityEnumAndTypeIndex& kroIndex) {
  std::vector<uint32_t> v;
  kroIndex.VisitKeys([&](const CapabilityDictionaryEntry* kpo, size_t iRow) {
    v.push_back(kpo != nullptr ? kpo->GetUniqueCapabilityId().GetValueForChecksum() : GetCapabilityTableRowKey(iRow));
  });
  return v;
}

// The order of the walk when every row's key was filed at the fill, as the
// types of a feature and the late indexes follow it.
std::vector<uint32_t> KeysFiledAtTheFill() {
  DictionaryIndexWithUnique<uint32_t, CapabilityDictionaryEntry>::Map map;
  map.reserve(GetCapabilityTableRowCount());
  // Only the keys are compared, so null stands in for every entry.
  for (size_t i = 0; i < GetCapabilityTableRowCount(); ++i) map.emplace(GetCapabilityTableRowKey(i), nullptr);
  std::vector<uint32_t> v;
  for (const auto& kr : map) v.push_back(kr.first);
  return v;
}

// Look-ups by feature and type leave the rows unfiled; the first use of the
// map files them as the fill would have, keeping the entries made meanwhile.
TEST_F(CapabilityDictionaryTest, RowsFiledAtTheFirstUseOfTheMapStandAsAFillWouldHaveFiledThem) {
  OnNewThread([] {
    CapabilityEnumAndTypeIndex& idx = *ThreadDictionary().GetCapabilityEnumAndTypeIndex();
    const size_t kcOffered = idx.GetNumberOfOfferedKeys();
    // Made before the rows are filed, to see later that the filing keeps this entry. The pointer
    // is the yardstick for the address checks below.
    const CapabilityDictionaryEntry* const kpoMade =
        &idx.GetEntryRefByFeatureAndType(DM::FEAT_ADJUST_CONTRAST, DM::CAPTYPE_INT_RANGE);
    EXPECT_EQ(idx.FindEntryByFeatureAndType(DM::FEAT_ADJUST_CONTRAST, DM::CAPTYPE_INT_RANGE), kpoMade);
    // For a pair the table lacks, the Find form answers null while the GetEntryRef form throws.
    // Neither makes an entry, so the offered count below is down by one only, for the contrast
    // range.
    EXPECT_EQ(idx.FindEntryByFeatureAndType(DM::FEAT_ADJUST_BW_DARKNESS_MODE, DM::CAPTYPE_NO_MORE_ENUMS), nullptr);
    EXPECT_THROW(idx.GetEntryRefByFeatureAndType(DM::FEAT_ADJUST_BW_DARKNESS_MODE, DM::CAPTYPE_NO_MORE_ENUMS),
                 ExceptionUnknownKeyRequest);
    EXPECT_EQ(idx.GetNumberOfOfferedKeys(), kcOffered - 1);
    // Keys of entries and of rows still offered are counted together, so the sum stays at the row
    // count while entries are made.
    EXPECT_EQ(idx.GetNumberOfKeys(), GetCapabilityTableRowCount());

    // The walk is the first use of the map here and files the rows. Until this line the look-ups
    // go by feature and type only; a HasKey or GetEntryRef put earlier would file them too soon.
    EXPECT_EQ(WalkedKeys(idx), KeysFiledAtTheFill());
    EXPECT_EQ(idx.GetNumberOfOfferedKeys(), kcOffered - 1);
    EXPECT_EQ(idx.GetNumberOfKeys(), GetCapabilityTableRowCount());
    // Goes through the map by the packed key. If the filing had put a fresh entry over the made
    // one, this address would differ and references handed out earlier would no longer lead to the
    // dictionary's entry.
    EXPECT_EQ(&idx.GetEntryRef(kpoMade->GetUniqueCapabilityId().GetValueForChecksum()), kpoMade);
    EXPECT_EQ(&idx.GetEntryRefByFeatureAndType(DM::FEAT_ADJUST_CONTRAST, DM::CAPTYPE_INT_RANGE), kpoMade);
    EXPECT_FALSE(idx.HasFeatureAndType(DM::FEAT_ADJUST_BW_DARKNESS_MODE, DM::CAPTYPE_NO_MORE_ENUMS));
    EXPECT_TRUE(idx.HasFeatureAndType(DM::FEAT_ADJUST_BW_DARKNESS_MODE, DM::CAPTYPE_SUPPORTED_VALUES));
  });
}

// A filing that runs out of memory part-way files nothing: the rows stay
// held and answer, and the next use files them all.
TEST_F(CapabilityDictionaryTest, AFilingThatFailsPartWayLeavesTheRowsHeld) {
  OnNewThread([] {
    CapabilityEnumAndTypeIndex& idx = *ThreadDictionary().GetCapabilityEnumAndTypeIndex();
    const CapabilityDictionaryEntry* const kpoMade =
        &idx.GetEntryRefByFeatureAndType(DM::FEAT_ADJUST_CONTRAST, DM::CAPTYPE_INT_RANGE);
    // Taken after the one entry is made, so the same figure must come back after both the failed
    // and the successful filing.
    const size_t kcOffered = idx.GetNumberOfOfferedKeys();
    const uint32_t kuKey = kpoMade->GetUniqueCapabilityId().GetValueForChecksum();
    // The fault counts filled rows. 700 of the 1482 lets a good part be filed before the failure,
    // the state in which a half-filled map could be left behind. It is armed after the dictionary
    // and the entry are made, so that it strikes the filing and not the build.
    DictionaryFillFault::ArmForTesting(700);
    // HasKey needs the map and so starts the filing. The key is one that exists, which shows that
    // the failure comes out as an exception and not as a false answer.
    EXPECT_THROW(idx.HasKey(kuKey), std::bad_alloc);
    // Should the fault not have fired above, it must not strike the second filing below.
    DictionaryFillFault::Disarm();
    EXPECT_EQ(idx.GetNumberOfKeys(), GetCapabilityTableRowCount());
    EXPECT_EQ(idx.GetNumberOfOfferedKeys(), kcOffered);
    // Asked by feature and type, which works while the rows are unfiled. A question by key here
    // would start the second filing before the state after the failure has been looked at.
    EXPECT_EQ(&idx.GetEntryRefByFeatureAndType(DM::FEAT_ADJUST_CONTRAST, DM::CAPTYPE_INT_RANGE), kpoMade);
    EXPECT_TRUE(idx.HasFeatureAndType(DM::FEAT_ADJUST_BW_DARKNESS_MODE, DM::CAPTYPE_SUPPORTED_VALUES));

    // The same question as the one that threw. It now files everything from the start; rows left
    // over from the first try would show in the walk's order or in the key count below.
    EXPECT_TRUE(idx.HasKey(kuKey));
    EXPECT_EQ(&idx.GetEntryRef(kuKey), kpoMade);
    EXPECT_EQ(WalkedKeys(idx), KeysFiledAtTheFill());
    EXPECT_EQ(idx.GetNumberOfKeys(), GetCapabilityTableRowCount());
    EXPECT_EQ(idx.GetNumberOfOfferedKeys(), kcOffered);
  });
}

// A row's name is made once for the process: the dictionaries of two
// threads hold counted copies of the one text.
TEST_F(CapabilityDictionaryTest, TheDictionariesOfTwoThreadsShareTheTextOfAName) {
  const size_t kiRow = GetCapabilityTableRowCount() / 2;
  const CapabilityTableRow& r = GetCapabilityTableRows()[kiRow];
  // The addresses are carried out of the threads to be compared afterwards; the texts behind them
  // are read only while the thread runs.
  const char16_t* apsz[2] = {nullptr, nullptr};
  // The loop variable is a reference to the array's element, so what the thread assigns lands in
  // apsz.
  for (const char16_t*& rpsz : apsz)
    OnNewThread([&] {
      const CXString& kcs = ThreadDictionary()
                                .GetCapabilityEnumAndTypeIndex()
                                ->GetEntryRefByFeatureAndType(static_cast<DM::tagFeatureEnum>(r.nFeature),
                                                              static_cast<DM::CapabilityTypeEnum>(r.nType))
                                .GetUniqueCapabilityName();
      EXPECT_EQ(Str(kcs), std::u16string(r.pszName));
      rpsz = kcs.GetLpcwstr();
    });
  // Two null pointers would compare equal, so the comparison below counts only once this holds.
  ASSERT_NE(apsz[0], nullptr);
  EXPECT_EQ(apsz[0], apsz[1]);
}

// A process text is made and recorded once, however often and on however
// many threads it is asked for: the end destroys each made text once.
TEST_F(CapabilityDictionaryTest, AProcessTextIsRecordedOnceHoweverOftenAndWhereverAsked) {
  const ProcessTexts& kroTexts = ProcessTexts::CapabilityNames();
  const size_t kiLast = GetCapabilityTableRowCount() - 1;
  // The texts belong to the process, and tests run earlier may have made some, these two included.
  // So the count is taken first and the bound below is at most two more, not exactly two.
  const size_t kcBefore = kroTexts.MadeForTesting();
  const CXString& kcsLast = kroTexts[kiLast];
  const CXString& kcsBefore = kroTexts[kiLast - 1];
  const size_t kcMade = kroTexts.MadeForTesting();
  EXPECT_LE(kcMade, kcBefore + 2);
  EXPECT_EQ(Str(kcsLast), std::u16string(GetCapabilityTableRows()[kiLast].pszName));
  EXPECT_EQ(Str(kcsBefore), std::u16string(GetCapabilityTableRows()[kiLast - 1].pszName));
  std::vector<std::thread> vThreads;
  // Four threads ask 100 times for each of two texts, 800 requests that must all give the two
  // addresses taken above and leave the count as it was.
  for (int i = 0; i < 4; ++i)
    vThreads.emplace_back([&] {
      for (int k = 0; k < 100; ++k) {
        EXPECT_EQ(&kroTexts[kiLast], &kcsLast);
        EXPECT_EQ(&kroTexts[kiLast - 1], &kcsBefore);
      }
    });
  for (std::thread& ro : vThreads) ro.join();
  EXPECT_EQ(kroTexts.MadeForTesting(), kcMade);
  // Rows asked for the first time by several threads at once: each at most once.
  constexpr size_t kcFresh = 8;
  // The rows run from kiLast - 2 down to kiLast - 9, clear of the two used above. Four threads ask
  // for eight rows each: 32 requests, at most eight new texts. Fewer are allowed, since another
  // test may have made some already.
  std::vector<std::thread> vFresh;
  for (int i = 0; i < 4; ++i)
    vFresh.emplace_back([&] {
      for (size_t k = 0; k < kcFresh; ++k)
        EXPECT_EQ(Str(kroTexts[kiLast - 2 - k]), std::u16string(GetCapabilityTableRows()[kiLast - 2 - k].pszName));
    });
  for (std::thread& ro : vFresh) ro.join();
  EXPECT_LE(kroTexts.MadeForTesting(), kcMade + kcFresh);
}

// Goes through every row, so that each of them is turned into an entry and compared with its
// source. The counts at the start are taken while the rows are still only offered and already
// include them.
TEST_F(CapabilityDictionaryTest, AFreshDictionaryHoldsTheGeneratedCapabilities) {
  OnNewThread([] {
    CapabilityDictionary& d = ThreadDictionary();
    EXPECT_EQ(d.GetDictionary().GetNumberOfEntries(), 1482u);
    // Both of these indexes are made on request. Asking for either before this point would break
    // the expectation.
    EXPECT_FALSE(d.HasCapabilityNameIndex());
    EXPECT_FALSE(d.HasCapabilityEnumIndex());
    for (size_t i = 0; i < GetCapabilityTableRowCount(); ++i) {
      const CapabilityTableRow& r = GetCapabilityTableRows()[i];
      const CapabilityId c = Cap(r.nFeature, static_cast<DM::CapabilityTypeEnum>(r.nType));
      ASSERT_EQ(Str(c.GetUniqueName()), std::u16string(r.pszName)) << r.nRow;
      // The flag of the row must come back through the entry, so a row whose name is right but
      // whose kind is wrong is found too.
      ASSERT_EQ(c.IsListOfValuesParentCapability(), r.bListOfValuesItem) << r.nRow;
    }
    // The first call makes the index and the second must return the same one.
    EXPECT_EQ(d.GetCapabilityNameIndex(), d.GetCapabilityNameIndex());
    // As many names as capabilities: had two of them shared a name, the index would hold fewer
    // keys than the dictionary has entries.
    EXPECT_EQ(d.GetCapabilityNameIndex()->GetNumberOfKeys(), 1482u);
  });
}

// Sets a plain capability beside one that is a list of values. For the range, GetSyntax and
// GetUniqueSyntax agree; for the list, the first gives the syntax of an item and the second that
// of the list around it.
TEST_F(CapabilityDictionaryTest, PlainAndListValuedEntriesAndTheirDumpTexts) {
  const CapabilityId range = Cap(DM::FEAT_ADJUST_CONTRAST, DM::CAPTYPE_INT_RANGE);
  EXPECT_EQ(Str(range.GetUniqueName()), u"adjust-contrast-supported");
  EXPECT_EQ(range.GetSyntax(), AttributeValue::AVTE_RANGEOFINTEGER);
  EXPECT_EQ(range.GetUniqueSyntax(), AttributeValue::AVTE_RANGEOFINTEGER);
  EXPECT_EQ(Str(range.GetDumpDisplayString(true)),
            u"Cap='adjust-contrast-supported' 121 (0x79) & CAPTYPE_INT_RANGE (24002 / 0x5dc2)");
  // The key has the type above the low 16 bits and the feature in them: 24002 * 65536 + 121 =
  // 1572995193. Both ways must reach one identifier object, so the addresses are compared.
  EXPECT_EQ(
      &CapabilityId::GetCapabilityIdRef(DM::FEAT_ADJUST_CONTRAST, DM::CAPTYPE_INT_RANGE),
      &ThreadDictionary().GetCapabilityEnumAndTypeIndex()->GetEntryRef(1572995193u).GetUniqueCapabilityId());

  const CapabilityId values = Cap(DM::FEAT_ADJUST_BW_DARKNESS_MODE, DM::CAPTYPE_SUPPORTED_VALUES);
  EXPECT_EQ(Str(values.GetUniqueName()), u"adjust-bw-darkness-mode-supported");
  EXPECT_EQ(values.GetSyntax(), AttributeValue::AVTE_OPTION);
  // The list itself is AVTE_LISTOFVALUES, while the item inside it is AVTE_OPTION, as the line
  // above expects.
  EXPECT_EQ(values.GetUniqueSyntax(), AttributeValue::AVTE_LISTOFVALUES);
  EXPECT_EQ(values.GetQtsySyntax().GetSyntaxEnum(), QtsySyntax::EQTSY_1SETOF_KEYWORD_OR_NAME);
  EXPECT_EQ(values.GetQtsyDefinedFlagEnum(), DM::E_IS_QTSY_DEFINED);
  EXPECT_EQ(values.GetAttributeId().GetAttributeIdType(), AttributeId::AIDTE_LISTOFVALUESITEM);
  // The static_cast is unchecked and relies on the nested identifier of a list-valued capability
  // being a dictionary entry. That entry carries the item's name, while the capability's name
  // belongs to the list.
  EXPECT_EQ(Str(static_cast<const CapabilityDictionaryEntry&>(values.GetNestedAttributeId()).GetName()), u"value");

  // Verbose dump of a pair the dictionary lacks names the feature instead.
  EXPECT_EQ(Str(Cap(DM::FEAT_MEDIA_COL, DM::CAPTYPE_INT_RANGE).GetDumpDisplayString(true)),
            u"Cap=Feat='media-col' 210 (0xd2) & CAPTYPE_INT_RANGE (24002 / 0x5dc2)");
  // Asked after the dump, so a dump that made the missing pair would be noticed here.
  EXPECT_FALSE(CapabilityId::DoesCapabilityIdExist(FeatureId(DM::FEAT_MEDIA_COL), DM::CAPTYPE_INT_RANGE));
  EXPECT_THROW(Cap(DM::FEAT_MEDIA_COL, DM::CAPTYPE_INT_RANGE).GetSyntax(), ExceptionUnknownKeyRequest);
  // The message gives the packed key of the missing pair: 24002 * 65536 + 210 = 1572995282, with
  // 210 for media-col.
  EXPECT_EQ(MessageOf([] { Cap(DM::FEAT_MEDIA_COL, DM::CAPTYPE_INT_RANGE).GetUniqueName(); }),
            u"Could not find the requested entry with key=1572995282\r\n");
}

TEST_F(CapabilityDictionaryTest, CapabilitiesByNameByFeatureAndByTypeWord) {
  EXPECT_TRUE(CapabilityId(CXString(u"adjust-contrast-supported"))
                  .IsEqual(Cap(DM::FEAT_ADJUST_CONTRAST, DM::CAPTYPE_INT_RANGE)));
  // The second text is the word for the type, not a part of the capability's name; "range" stands
  // for CAPTYPE_INT_RANGE.
  EXPECT_TRUE(CapabilityId(CXString(u"adjust-contrast"), CXString(u"range"))
                  .IsEqual(Cap(DM::FEAT_ADJUST_CONTRAST, DM::CAPTYPE_INT_RANGE)));
  // An unknown feature name throws, whereas an unknown type word below gives an identifier and a
  // report. Callers have to handle the two differently.
  EXPECT_THROW(CapabilityId(CXString(u"no-such-feature"), CXString(u"range")), ExceptionUnknownKeyRequest);
  // An unknown word names no capability rather than another one.
  const CapabilityId unknown(CXString(u"adjust-contrast"), CXString(u"Range"));
  // Type words are matched with their case: "range" is known, "Range" is not.
  // CAPTYPE_NO_MORE_ENUMS then marks the result, and the dictionary has no such capability for the
  // feature.
  EXPECT_EQ(unknown.GetCapabilityTypeEnum(), DM::CAPTYPE_NO_MORE_ENUMS);
  EXPECT_EQ(CountReports(u"Unrecognized capability type string of 'Range'."), 1u);
  EXPECT_FALSE(CapabilityId::DoesCapabilityIdExist(unknown.GetFeatureId(), unknown.GetCapabilityTypeEnum()));

  std::vector<DM::CapabilityTypeEnum> types =
      CapabilityId::GetCapabilityTypes(DM::FEAT_ADJUST_BW_DARKNESS_MODE);
  std::sort(types.begin(), types.end());
  EXPECT_EQ(types.size(), 3u);
  // The table may or may not give this last private number any capabilities, and either is
  // accepted. The element [0] is read only when the list is not empty, because the right side of
  // the || is then the one evaluated.
  EXPECT_TRUE(CapabilityId::GetCapabilityTypes(DM::FEAT_LAST_BUILT_IN_PRIVATE_ENUM_VALUE).empty() ||
              CapabilityId::DoesCapabilityIdExist(
                  FeatureId(DM::FEAT_LAST_BUILT_IN_PRIVATE_ENUM_VALUE),
                  CapabilityId::GetCapabilityTypes(DM::FEAT_LAST_BUILT_IN_PRIVATE_ENUM_VALUE)[0]));
  EXPECT_TRUE(CapabilityId::GetCapabilityTypes(static_cast<DM::tagFeatureEnum>(4000)).empty());
  EXPECT_TRUE(CapabilityId::DoesCapabilityIdExist(CXString(u"adjust-bw-darkness-mode-supported")));
  // The name "value" belongs to the item inside a list-valued capability, as seen in the test
  // above, and must not be found as a capability of its own.
  EXPECT_FALSE(CapabilityId::DoesCapabilityIdExist(CXString(u"value")));
}

// The types of a feature as the feature index's map holds them.
std::vector<DM::CapabilityTypeEnum> TypesInMap(CapabilityEnumIndex& index, int32_t feature) {
  std::vector<DM::CapabilityTypeEnum> types;
  const auto e = static_cast<DM::tagFeatureEnum>(feature);
  // GetEntryRefs is thus called only for a feature that has entries; the others give an empty
  // list.
  if (index.CountEntries(e) == 0) return types;
  for (const CapabilityDictionaryEntry* p : index.GetEntryRefs(e)) types.push_back(p->GetUniqueCapabilityId().GetCapabilityTypeEnum());
  return types;
}

// The tables by number that the two feature-keyed indexes keep answer as
// their maps do, however entries come and go; the types by feature answer
// as the feature index does whichever of the two is made first.
void ExpectTheTablesFollowTheIndexMaps(bool fTypesAskedFirst) {
  OnNewThread([fTypesAskedFirst] {
    CapabilityDictionary& d = ThreadDictionary();
    if (fTypesAskedFirst) {
      // Asking for types makes neither the feature index nor any entry.
      const size_t kcOffered = d.GetCapabilityEnumAndTypeIndex()->GetNumberOfOfferedKeys();
      ASSERT_GT(kcOffered, 1000u);
      ASSERT_EQ(CapabilityId::GetCapabilityTypes(DM::FEAT_ADJUST_BW_DARKNESS_MODE).size(), 3u);
      EXPECT_FALSE(d.HasCapabilityEnumIndex());
      EXPECT_EQ(d.GetCapabilityEnumAndTypeIndex()->GetNumberOfOfferedKeys(), kcOffered);
    }
    // The feature index exists from here on, so whatever has to be seen without it stands above.
    CapabilityEnumIndex& index = *d.GetCapabilityEnumIndex();
    const CapabilityEnumAndTypeIndex& keys = *d.GetCapabilityEnumAndTypeIndex();
    // A failed ASSERT leaves only this lambda, not the function around it; the later states are
    // still tried and the trace text tells which one failed.
    auto expectAllAsInMap = [&](const char* what) {
      SCOPED_TRACE(what);
      // Runs from -1 to 5099, which takes in a negative number and numbers that own no rows, such
      // as 4000.
      for (int32_t n = -1; n < 5100; ++n) {
        const auto e = static_cast<DM::tagFeatureEnum>(n);
        ASSERT_EQ(CapabilityId::GetCapabilityTypes(e), TypesInMap(index, n)) << n;
        // Goes one type beyond each end of the enumeration, so an index worked out from the type
        // without a range check would meet a neighbour's place and answer wrongly.
        for (int32_t t = DM::CAPTYPE_ANY - 1; t <= DM::CAPTYPE_NO_MORE_ENUMS + 1; ++t) {
          const auto type = static_cast<DM::CapabilityTypeEnum>(t);
          // The look-up by packed key is the reference; the one by feature and type, the yes-or-no
          // question and the identifier's address are all held against it.
          const CapabilityDictionaryEntry* p = keys.FindEntry(CapabilityId::GetValueForChecksumStatic(e, type));
          ASSERT_EQ(keys.FindEntryByFeatureAndType(e, type), p) << n << " " << t;
          ASSERT_EQ(d.DoesCapabilityExist(e, type), p != nullptr) << n << " " << t;
          // GetCapabilityIdRef throws for a pair that does not exist, so it is asked only for
          // those that do.
          if (p != nullptr) {
            ASSERT_EQ(&CapabilityId::GetCapabilityIdRef(e, type), &p->GetUniqueCapabilityId());
          }
        }
      }
      EXPECT_THROW(CapabilityId::GetCapabilityIdRef(static_cast<DM::tagFeatureEnum>(4000), DM::CAPTYPE_INT_RANGE),
                   ExceptionUnknownKeyRequest);
    };
    expectAllAsInMap("index made over the built-in entries");
    // Makes sure the map really holds something; otherwise the comparison above could have passed
    // with empty lists on both sides.
    ASSERT_EQ(TypesInMap(index, DM::FEAT_ADJUST_BW_DARKNESS_MODE).size(), 3u);

    // An option of names gets three capabilities: supported values, supported characters and a
    // length range. One feature thus adds several entries to one list of the feature index.
    const FeatureId f = MakeFeature(u"run-time-types", AttributeValue::AVTE_OPTION, QtsySyntax::EQTSY_1SETOF_NAME,
                                    DM::E_IS_QTSY_DEFINED);
    CapabilityId::EnsureCapabilityIdsExistForFeature(f);
    // Read from the map itself, to show that the index has taken in the new entries before the
    // tables are compared with it.
    ASSERT_EQ(TypesInMap(index, f.GetFeatureEnum()).size(), 3u);
    expectAllAsInMap("a run-time feature's capabilities added");

    // Filed again, an entry may take another place among its feature's.
    for (const CapabilityDictionaryEntry* p : index.GetEntryRefs(DM::FEAT_ADJUST_BW_DARKNESS_MODE)) {
      // The replacement is given a copy that stands apart from the store, so the arguments do not
      // depend on the entry that is being taken out and filed again.
      const CapabilityDictionaryEntry copy(*p);
      // Old and new are equal on purpose: nothing changes but the place in the indexes, which is
      // where a table by number could keep an outdated order.
      d.GetDictionary().ReplaceEntryAndReIndex(copy, copy);
    }
    expectAllAsInMap("entries filed again");
  });
}

TEST_F(CapabilityDictionaryTest, TheTablesByNumberFollowTheIndexMapsThroughEveryChange) {
  ExpectTheTablesFollowTheIndexMaps(false);
}

TEST_F(CapabilityDictionaryTest, TypesAskedFirstComeInTheFeatureIndexsOrderAndMakeNoEntry) {
  ExpectTheTablesFollowTheIndexMaps(true);
}

TEST_F(CapabilityDictionaryTest, AFailedBuildLeavesNoHalfDictionaryBehind) {
  OnNewThread([] {
    CoreDllPerThreadStorage* storage = CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker();
    // 700 lies inside the 1482 rows, so the build breaks off with part of them taken in.
    DictionaryFillFault::ArmForTesting(700);
    EXPECT_THROW(storage->GetCapabilityDictionary(), std::bad_alloc);
    // Asks without building, so null shows that the failed dictionary was not kept. The next line
    // then builds a whole one; the fault was used up by the throw and needs no disarming.
    EXPECT_EQ(storage->GetCapabilityDictionaryIfBuilt(), nullptr);
    EXPECT_EQ(storage->GetCapabilityDictionary()->GetDictionary().GetNumberOfEntries(), 1482u);
    // Armed anew for the value dictionary, because the first fault has already fired. The same
    // rule must hold for both dictionaries of the thread's storage.
    DictionaryFillFault::ArmForTesting(1500);
    EXPECT_THROW(storage->GetValueDictionary(), std::bad_alloc);
    EXPECT_EQ(storage->GetValueDictionaryIfBuilt(), nullptr);
    DictionaryFillFault::Disarm();
  });
}

TEST_F(CapabilityDictionaryTest, AnArmedFillFaultFailsOnlyItsOwnThreadsBuild) {
  OnNewThread([] {
    // Ten rows are far fewer than a build takes in, so if the count were shared between threads,
    // the whole build on the other thread would be the one to throw.
    DictionaryFillFault::ArmForTesting(10);
    // Another thread's fill counts no rows of this thread's fault.
    OnNewThread([] {
      CoreDllPerThreadStorage* other = CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker();
      EXPECT_EQ(other->GetCapabilityDictionary()->GetDictionary().GetNumberOfEntries(), 1482u);
    });
    CoreDllPerThreadStorage* storage = CoreDllPerThreadStorage::GetCoreDllPerThreadStorageObjectWorker();
    // The fault is still armed after the other thread's build and strikes the first build on the
    // thread that set it.
    EXPECT_THROW(storage->GetCapabilityDictionary(), std::bad_alloc);
    EXPECT_EQ(storage->GetCapabilityDictionaryIfBuilt(), nullptr);
    // The fault fires once: the next build is whole.
    EXPECT_EQ(storage->GetCapabilityDictionary()->GetDictionary().GetNumberOfEntries(), 1482u);
  });
}

// Uses a store of its own in place of the thread's dictionary, which would already hold the rows
// of all builders.
TEST_F(CapabilityDictionaryTest, TheFillerAddsItsBuildersRowsInTurn) {
  Dictionary<CapabilityDictionaryEntry> store;
  store.AddIndex(std::make_unique<CapabilityEnumAndTypeIndex>());
  CapDictionary filler(store);
  // Pointers to member functions, in the builders' order: builder k stands at place k - 1.
  void (CapDictionary::*builders[])() = {
      &CapDictionary::AddEntries01, &CapDictionary::AddEntries02, &CapDictionary::AddEntries03,
      &CapDictionary::AddEntries04, &CapDictionary::AddEntries05, &CapDictionary::AddEntries06,
      &CapDictionary::AddEntries07, &CapDictionary::AddEntries08, &CapDictionary::AddEntries09,
      &CapDictionary::AddEntries10, &CapDictionary::AddEntries11, &CapDictionary::AddEntries12,
      &CapDictionary::AddEntries13, &CapDictionary::AddEntries14, &CapDictionary::AddEntries15,
      &CapDictionary::AddEntries16, &CapDictionary::AddEntries17};
  for (int k = 1; k <= 17; ++k) {
    SCOPED_TRACE(k);
    (filler.*builders[k - 1])();
    // Each builder adds 91 rows and the last one the rest: after 16 there are 16 * 91 = 1456, and
    // the 17th brings 26 more to reach 1482, not 17 * 91 = 1547. The count adds up over the loop,
    // so the builders must run in this order.
    EXPECT_EQ(store.GetNumberOfEntries(), static_cast<size_t>(std::min(91 * k, 1482)));
  }
}

// One kind of feature together with what its analysis must yield. The first members go to
// MakeFeature.
struct AnalysisCase {
  const char* what;
  AttributeValue::AttributeValueEnum syntax;
  QtsySyntax::QtsySyntaxEnum qtsy;
  DM::QtsyDefinedFlagEnum defined;
  DM::ParentTypeEnum parentType;
  // The capabilities made: type, suffix of the name, syntax, vocabulary syntax.
  struct Made {
    // The expected name is the feature's name with the suffix added, such as run-time-0-supported.
    DM::CapabilityTypeEnum type;
    const char16_t* suffix;
    AttributeValue::AttributeValueEnum syntax;
    QtsySyntax::QtsySyntaxEnum qtsy;
  };
  // Its size is also the exact number of new entries expected; an empty list means that the
  // analysis makes nothing.
  std::vector<Made> made;
};

TEST_F(CapabilityDictionaryTest, RunTimeFeaturesGetTheCapabilitiesOfTheirKind) {
  using AV = AttributeValue;
  using Q = QtsySyntax;
  // The two text cases show how the names shift. In a defined text "-supported" names the boolean
  // and the range is called "-length"; in one not defined there is no boolean, and the range
  // itself takes "-supported".
  const AnalysisCase cases[] = {
      {"integer", AV::AVTE_INTEGER, Q::EQTSY_INTEGER, DM::E_IS_QTSY_DEFINED, DM::E_NOT_A_PARENT,
       {{DM::CAPTYPE_INT_RANGE, u"-supported", AV::AVTE_RANGEOFINTEGER, Q::EQTSY_RANGE}}},
      {"text, not defined", AV::AVTE_STRING, Q::EQTSY_TEXT, DM::E_NOT_QTSY_DEFINED, DM::E_NOT_A_PARENT,
       {{DM::CAPTYPE_SUPPORTED_CHARS, u"-characters-supported", AV::AVTE_STRING, Q::EQTSY_TEXT},
        {DM::CAPTYPE_INT_RANGE, u"-supported", AV::AVTE_RANGEOFINTEGER, Q::EQTSY_RANGE}}},
      {"text, defined", AV::AVTE_STRING, Q::EQTSY_TEXT, DM::E_IS_QTSY_DEFINED, DM::E_NOT_A_PARENT,
       {{DM::CAPTYPE_IS_SUPPORTED, u"-supported", AV::AVTE_BOOLEAN, Q::EQTSY_BOOLEAN},
        {DM::CAPTYPE_SUPPORTED_CHARS, u"-characters-supported", AV::AVTE_STRING, Q::EQTSY_TEXT},
        {DM::CAPTYPE_INT_RANGE, u"-length", AV::AVTE_RANGEOFINTEGER, Q::EQTSY_RANGE}}},
      {"keyword option", AV::AVTE_OPTION, Q::EQTSY_KEYWORD, DM::E_IS_QTSY_DEFINED, DM::E_NOT_A_PARENT,
       {{DM::CAPTYPE_SUPPORTED_VALUES, u"-supported", AV::AVTE_OPTION, Q::EQTSY_1SETOF_KEYWORD}}},
      {"set of names", AV::AVTE_OPTION, Q::EQTSY_1SETOF_NAME, DM::E_IS_QTSY_DEFINED, DM::E_NOT_A_PARENT,
       {{DM::CAPTYPE_SUPPORTED_VALUES, u"-supported", AV::AVTE_OPTION, Q::EQTSY_1SETOF_NAME},
        {DM::CAPTYPE_SUPPORTED_CHARS, u"-characters-supported", AV::AVTE_STRING, Q::EQTSY_TEXT},
        {DM::CAPTYPE_INT_RANGE, u"-length", AV::AVTE_RANGEOFINTEGER, Q::EQTSY_RANGE}}},
      {"date", AV::AVTE_DATETIME, Q::EQTSY_DATETIME, DM::E_IS_QTSY_DEFINED, DM::E_NOT_A_PARENT,
       {{DM::CAPTYPE_INT_RANGE, u"-supported", AV::AVTE_RANGEOFINTEGER, Q::EQTSY_RANGE}}},
      {"boolean", AV::AVTE_BOOLEAN, Q::EQTSY_BOOLEAN, DM::E_IS_QTSY_DEFINED, DM::E_NOT_A_PARENT, {}},
      {"managed collection", AV::AVTE_LISTOFATTRIBUTES, Q::EQTSY_COLLECTION, DM::E_IS_QTSY_DEFINED,
       DM::E_MANAGED_CONTEXT_PARENT,
       {{DM::CAPTYPE_SUPPORTED_FEATURES, u"-supported", AV::AVTE_OPTION, Q::EQTSY_1SETOF_KEYWORD}}},
      {"collection that is no parent", AV::AVTE_LISTOFATTRIBUTES, Q::EQTSY_COLLECTION, DM::E_IS_QTSY_DEFINED,
       DM::E_NOT_A_PARENT, {}},
  };
  // Counts on across the cases and is raised inside the lambda through the reference, so the
  // features are named run-time-0 to run-time-8 and no two cases share a name.
  int i = 0;
  for (const AnalysisCase& c : cases) {
    SCOPED_TRACE(c.what);
    OnNewThread([&] {
      CapabilityDictionary& d = ThreadDictionary();
      const std::u16string name = u"run-time-" + Str(CXString::FormatString(u"%d", i++));
      const FeatureId f = MakeFeature(name.c_str(), c.syntax, c.qtsy, c.defined, c.parentType);
      // Taken after the feature is made and before the analysis, so the difference is the work of
      // the analysis alone.
      const size_t before = d.GetDictionary().GetNumberOfEntries();
      ClearReports();
      CapabilityId::EnsureCapabilityIdsExistForFeature(f);
      // The exact difference catches a capability that is made but not listed in the case; the
      // loop below finds only those that are listed and missing.
      EXPECT_EQ(d.GetDictionary().GetNumberOfEntries(), before + c.made.size());
      for (const AnalysisCase::Made& m : c.made) {
        const CapabilityId cap(f.GetFeatureEnum(), m.type);
        ASSERT_TRUE(d.DoesCapabilityExist(f.GetFeatureEnum(), m.type)) << static_cast<int>(m.type);
        EXPECT_EQ(Str(cap.GetUniqueName()), name + m.suffix);
        EXPECT_EQ(cap.GetSyntax(), m.syntax);
        EXPECT_EQ(cap.GetQtsySyntax().GetSyntaxEnum(), m.qtsy);
        EXPECT_EQ(cap.GetQtsyDefinedFlagEnum(), c.defined);
        // Goes back from the name to the identifier, so a new entry must be reachable by its name
        // as well as by feature and type.
        EXPECT_TRUE(CapabilityId(CXString(cap.GetUniqueName())).IsEqual(cap));
      }
      // A collection that is no parent is reported, while the boolean, which also gets no
      // capability, passes without a report.
      const bool notParent = c.parentType == DM::E_NOT_A_PARENT && c.syntax == AV::AVTE_LISTOFATTRIBUTES;
      EXPECT_EQ(CountReports(u"...() Failure!"), notParent ? 1u : 0u);
      // A second analysis adds and reports nothing.
      ClearReports();
      // The reports have just been cleared, so the single one expected again for the collection
      // that is no parent comes from this call. For the other kinds the capabilities now exist and
      // are neither made twice nor reported.
      CapabilityId::EnsureCapabilityIdsExistForFeature(f);
      EXPECT_EQ(d.GetDictionary().GetNumberOfEntries(), before + c.made.size());
      EXPECT_EQ(CountReports(u"...() Failure!"), notParent ? 1u : 0u);
    });
  }
}

TEST_F(CapabilityDictionaryTest, ATakenComputedNameIsReportedAndNothingIsMade) {
  OnNewThread([] {
    CapabilityDictionary& d = ThreadDictionary();
    // "adjust-contrast-supported" names the range of 121; a run-time feature
    // of that name's stem cannot have it too.
    const FeatureId f = MakeFeature(u"adjust-contrast-x", AttributeValue::AVTE_INTEGER, QtsySyntax::EQTSY_INTEGER,
                                    DM::E_IS_QTSY_DEFINED);
    // The name index is made beforehand, so both additions below meet an index that already
    // stands.
    d.GetCapabilityNameIndex();
    ClearReports();
    // Takes the name first: the boolean of adjust-contrast-x becomes adjust-contrast-x-supported.
    // The range asked for next works out to the same text, since an integer feature's range also
    // ends in "-supported".
    d.ValidateSuggestOrCreateCapability(FeatureId(CXString(u"adjust-contrast-x")), DM::CAPTYPE_IS_SUPPORTED,
                                        AttributeValue::AVTE_BOOLEAN, QtsySyntax(QtsySyntax::EQTSY_BOOLEAN), true,
                                        DM::E_IS_QTSY_DEFINED);
    // Counted after the boolean is made, so that the refused range alone has to leave the number
    // unchanged.
    const size_t before = d.GetDictionary().GetNumberOfEntries();
    d.ValidateSuggestOrCreateCapability(f, DM::CAPTYPE_INT_RANGE, AttributeValue::AVTE_RANGEOFINTEGER,
                                        QtsySyntax(QtsySyntax::EQTSY_RANGE), true, DM::E_IS_QTSY_DEFINED);
    EXPECT_EQ(CountReports(u"The capability name, adjust-contrast-x-supported, calculated from the specified parameters"), 1u);
    EXPECT_EQ(d.GetDictionary().GetNumberOfEntries(), before);
    // The refusal must also hold by feature and type: no entry may be left there that the name
    // index does not know.
    EXPECT_FALSE(d.DoesCapabilityExist(f.GetFeatureEnum(), DM::CAPTYPE_INT_RANGE));
    // The dictionary keeps its name index and goes on.
    EXPECT_TRUE(CapabilityId::DoesCapabilityIdExist(CXString(u"adjust-contrast-supported")));
  });
}

// The analysis of every built-in feature makes nothing the table lacks,
// except for state-only features, which the table gives no capabilities and
// the rule would give ranges, and one keyword feature; the rows whose names the rule does not predict
// are only reported.
TEST_F(CapabilityDictionaryTest, AnalysingEveryBuiltInFeatureCreatesNothingNewButStateOnlyRanges) {
  OnNewThread([] {
    CapabilityDictionary& d = ThreadDictionary();
    ClearReports();
    std::set<int32_t> seen;
    std::vector<int32_t> features;
    for (size_t i = 0; i < GetFeatureTableRowCount(); ++i) {
      const int32_t n = GetFeatureTableRows()[i].nFeature;
      // A feature may stand in several rows of the feature table; insert reports whether the
      // number is new, so each is analysed and listed once.
      if (!seen.insert(n).second) continue;
      features.push_back(n);
      CapabilityId::EnsureCapabilityIdsExistForFeature(FeatureId(static_cast<DM::tagFeatureEnum>(n)));
    }
    // The pairs the table itself gives, kept as a set, so that whatever goes beyond them can be
    // told apart after the analysis.
    std::set<std::pair<int32_t, int32_t>> table;
    for (size_t k = 0; k < GetCapabilityTableRowCount(); ++k)
      table.insert({GetCapabilityTableRows()[k].nFeature, GetCapabilityTableRows()[k].nType});
    size_t stateOnlyRanges = 0;
    std::u16string others;
    // Runs after all features have been analysed, so it sees the final state, including anything
    // one feature's analysis might have added to another.
    for (int32_t n : features) {
      const FeatureId f(static_cast<DM::tagFeatureEnum>(n));
      for (DM::CapabilityTypeEnum t : CapabilityId::GetCapabilityTypes(f.GetFeatureEnum())) {
        if (table.count({n, t}) != 0) continue;
        // Only a range of a state-only feature is an expected addition. Everything else is
        // gathered by name, so a failure shows which capability was made and not merely a number.
        if (f.GetStateOnlyFlagEnum() == DM::E_IS_STATE_ONLY && t == DM::CAPTYPE_INT_RANGE) {
          ++stateOnlyRanges;
        } else {
          others += Str(Cap(n, t).GetUniqueName()) + u" ";
        }
      }
    }
    // One keyword feature the table leaves without its supported values.
    EXPECT_EQ(others, u"kvnd-priv-ui-page-layout-supported ");
    // The table's 1482, the state-only ranges counted above and the one keyword feature. This also
    // catches an entry that was made but does not show in the types of any feature walked.
    EXPECT_EQ(d.GetDictionary().GetNumberOfEntries(), 1482u + stateOnlyRanges + 1);
    // Rows named after another feature than theirs (kvnd-jw- features with kvnd-gk- names).
    EXPECT_EQ(CountReports(u"different QTSY name 'kvnd-gk-"), 4u);
    // The names the rule does not predict: the four "-range" rows and the two
    // media-weight rows are expected by the sets, the others reported here.
    std::printf("analysis of the built-in features: %zu state-only ranges made, %zu name reports, %zu other reports\n",
                stateOnlyRanges, CountReports(u"different QTSY name"),
                CountReports(u"...() Failure!") - CountReports(u"different QTSY name"));
  });
}

}  // namespace

}  // namespace capabilitydictionarytest
