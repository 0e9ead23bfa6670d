// The named page-size table, the page-size dictionary (look-ups by value,
// dimensions, type, paper number and names; new and custom sizes and their
// numbers in the user's registry data), page-size handles, and paperconf
// judging which row a named paper size finds.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ByteBuffer.h"
#include "DebugMessageManager.h"
#include "FeatureId.h"
#include "FreshPlatformRoot.h"
#include "OperatingSystem.h"
#include "PageSize.h"
#include "PageSizeDictionary.h"
#include "PageSizeDictionaryEntry.h"
#include "PageSizeDimensionIndex.h"
#include "PageSizeTableRows.h"
#include "PeerProgram.h"
#include "RecordedReports.h"
#include "TestDimensions.h"
#include "TextResourceLoader.h"
#include "User.h"
#include "ValueId.h"
#include "ValueTableRows.h"

namespace pagesizedictionarytest {

using namespace recordedreports;
namespace DM = DataModelIds;

namespace {

using ordantest::Mm;
using ordantest::In;
// The cast lets table numbers, which are plain ints, be used where the dictionary wants a ValueId;
// no check is made that the number belongs to the enumeration.
ValueId Value(int i) { return ValueId(static_cast<DM::tagValueEnum>(i)); }
int ValueOf(const PageSizeDictionaryEntry* kpo) { return kpo->GetValueId().GetValueEnum(); }

// Sorted by value, so a test can compare a look-up's result with a fixed list without depending on
// the order in which the dictionary returns its entries. Duplicates are kept and would make the
// comparison fail.
std::vector<int> Values(const PageSizeDictionary::EntryVector& kv) {
  std::vector<int> v;
  for (const PageSizeDictionaryEntry* kpo : kv) v.push_back(ValueOf(kpo));
  std::sort(v.begin(), v.end());
  return v;
}

// The table's value of a row, from 1.
int RowValue(int iRow) { return GetPageSizeTableRows()[iRow - 1].nValue; }

// Every test gets a fresh platform root: the dictionary reads the user's
// saved custom sizes from the registry.
class PageSizeTest : public RecordingTest {
 protected:
  // The fresh root is entered before the base class is set up. A failed ASSERT in SetUp leaves the
  // function at once and gtest then skips the test body, so no test runs against another root.
  void SetUp() override {
    ASSERT_TRUE(m_oRoot.Enter("ordan-pagesize", u"pagesize-user", false));
    RecordingTest::SetUp();
  }
  void TearDown() override { m_oRoot.Leave(); }

  // Writes one saved size in the form the dictionary reads when it is built: a key per name, with
  // both sides in thousandths of a millimetre whatever the units flag says. Letter's width of
  // 215.9 mm is therefore passed as 215900. The sides are stored unchecked, so tests can also save
  // unusable ones.
  static void SaveCustomSize(const char16_t* pszName, LONG lWidth, LONG lLength, bool fMetric) {
    User oUser(CXString(u"PrinterDriver"));
    const CXString csKey = CXString(u"Ordan Custom Paper Sizes\\") + CXString(pszName);
    oUser.StoreUserDataLongInRegistry(csKey, CXString(u"WidthInThousandthsOfAMillimeter"), false, lWidth, false);
    oUser.StoreUserDataLongInRegistry(csKey, CXString(u"LengthInThousandthsOfAMillimeter"), false, lLength, false);
    oUser.StoreUserDataBytesInRegistry(csKey, CXString(u"IsMetricUnits"), false, ByteBuffer::createFromBoolValue(fMetric),
                                       false);
  }
  // Reads the counter straight from the registry, so a test can see what GetCustomSizeMsId left
  // behind and not just what it returned.
  static LONG NextCustomFormId() {
    return User(CXString(u"PrinterDriver"))
        .GetUserDataLongFromRegistry(CXString(u"Generated Custom Form Ids"), CXString(u"Next Custom Form Id"), -1, false);
  }

 private:
  ordantest::FreshPlatformRoot m_oRoot;
};

// Pins the table's totals and the rules the look-ups build on. Adding or changing a row means
// adjusting the counts below along with it.
TEST(PageSizeTableTest, RowsKeepTheirCountsAndUniqueness) {
  const size_t cRows = GetPageSizeTableRowCount();
  ASSERT_EQ(cRows, 99u);
  const PageSizeTableRow* kp = GetPageSizeTableRows();
  std::map<int, int> mapTypes, mapUnits;
  std::set<int> setValues, setMsIds;
  std::set<std::u16string> setAdobe;
  std::map<std::u16string, std::vector<int>> mapOptions;
  int cMsIds = 0, cPredefined = 0, cWithoutAdobe = 0;
  for (size_t i = 0; i < cRows; ++i) {
    SCOPED_TRACE(i + 1);
    // Row numbers run from 1 without gaps. RowValue depends on this, since it takes row n from
    // index n - 1.
    EXPECT_EQ(kp[i].nRow, static_cast<int>(i + 1));
    // Rows are stored with the shorter side as the width, the same order in which look-ups and
    // display texts put their two sides.
    EXPECT_LE(kp[i].nWidth, kp[i].nLength);
    ++mapTypes[kp[i].nType];
    ++mapUnits[kp[i].nUnits];
    EXPECT_TRUE(setValues.insert(kp[i].nValue).second);
    // Zero means that the row has no paper number, so it may repeat; any other number must belong
    // to one row, or a look-up by number would become ambiguous.
    if (kp[i].nMsId != 0) {
      ++cMsIds;
      EXPECT_TRUE(setMsIds.insert(kp[i].nMsId).second);
    }
    // Adding the flags counts the rows that have them set, provided each flag is 0 or 1.
    cPredefined += kp[i].nPredefined;
    if (kp[i].pszAdobeName[0] == 0)
      ++cWithoutAdobe;
    else
      EXPECT_TRUE(setAdobe.insert(kp[i].pszAdobeName).second);
    // Option names, unlike values and PostScript names, may be shared. Collecting the row numbers
    // per name shows exactly which rows share one.
    mapOptions[kp[i].pszOptionName].push_back(kp[i].nRow);
  }
  // The two types together cover the table: 71 + 28 = 99. The same holds for the two display units
  // below, 52 + 47 = 99.
  EXPECT_EQ(mapTypes[25001], 71);
  EXPECT_EQ(mapTypes[25002], 28);
  EXPECT_EQ(mapUnits[7491], 52);
  EXPECT_EQ(mapUnits[7492], 47);
  EXPECT_EQ(cMsIds, 30);
  EXPECT_EQ(cPredefined, 34);
  EXPECT_EQ(cWithoutAdobe, 26);
  std::vector<std::vector<int>> vTwice;
  for (const auto& kr : mapOptions)
    if (kr.second.size() > 1) vTwice.push_back(kr.second);
  // The map yields its groups in the order of their names, so they are sorted by row number here.
  // Within a group the rows already ascend, because the table was walked from the top.
  std::sort(vTwice.begin(), vTwice.end());
  EXPECT_EQ(vTwice, (std::vector<std::vector<int>>{{22, 23}, {53, 55}, {54, 56}, {82, 83}}));
}

// Every page size must also be known to the general value table as a choice of the media size
// feature; otherwise the dictionary would hold values that this feature does not list.
TEST(PageSizeTableTest, EveryValueIsAMediaSizeValueOfTheValueTable) {
  std::map<int, std::u16string> mapKeywords;
  const ValueTableRow* kpValues = GetValueTableRows();
  for (size_t i = 0; i < GetValueTableRowCount(); ++i) {
    const ValueTableRow& kr = kpValues[i];
    // A value row may list several features, so all of them are searched, and just the rows that
    // name the media size feature add their keyword to the map.
    for (int32_t f = 0; f < kr.nFeatures; ++f)
      if (kr.pnFeatures[f] == DM::FEAT_MEDIA_SIZE_OPTION) mapKeywords[kr.nValue] = kr.pszKeyword;
  }
  for (size_t i = 0; i < GetPageSizeTableRowCount(); ++i) {
    SCOPED_TRACE(GetPageSizeTableRows()[i].nRow);
    // count is used and not operator[], which would insert an empty keyword for a missing value
    // and so hide the gap.
    EXPECT_EQ(mapKeywords.count(GetPageSizeTableRows()[i].nValue), 1u);
  }
  // The value table holds the keyword of 6470 (rows name it otherwise).
  EXPECT_EQ(mapKeywords[6470], u"na-9.25x11.75-ferrolin");
}

// With false as the second argument the dictionary starts with Letter and A4 in place of the whole
// table, which makes the answers for missing sizes easy to see.
TEST_F(PageSizeTest, LetterAndA4Alone) {
  PageSizeDictionary oDictionary(nullptr, false);
  EXPECT_TRUE(oDictionary.Exists(ValueId(DataModelIds::VAL_MEDIA_SIZE_OPTION_NA_LETTER)));
  EXPECT_TRUE(oDictionary.Exists(ValueId(DataModelIds::VAL_MEDIA_SIZE_OPTION_ISO_A4)));
  EXPECT_FALSE(oDictionary.Exists(ValueId(DataModelIds::VAL_MEDIA_SIZE_OPTION_LEDGER)));
  // Asking for an entry that does not exist still returns a reference: the answer falls back to
  // Letter, 6430. Callers who need to know the difference must ask Exists first.
  EXPECT_EQ(ValueOf(&oDictionary.GetPageSizeEntryRef(ValueId(DataModelIds::VAL_MEDIA_SIZE_OPTION_LEDGER))), 6430);
  struct Case {
    Dimension oA, oB;
    std::vector<int> expected;
  };
  // Look-ups by dimensions compare whole millimetres and ignore which side comes first. 216 x 279
  // finds Letter, whose sides are 215.9 x 279.4, and 297 x 210 finds A4. An unknown size gives an
  // empty list and no fallback, unlike the look-up by value.
  const Case cases[] = {{Mm(216), Mm(279), {6430}}, {Mm(279.4), Mm(215.9), {6430}}, {Mm(297), Mm(210), {6436}},
                        {Mm(300), Mm(400), {}}};
  for (const Case& c : cases) {
    EXPECT_EQ(Values(oDictionary.GetPageSizeEntryRefs(c.oA, c.oB)), c.expected);
    EXPECT_EQ(oDictionary.AnyExist(c.oA, c.oB), !c.expected.empty());
  }
  EXPECT_EQ(Str(oDictionary.GetPageSizeEntryRef(ValueId(DataModelIds::VAL_MEDIA_SIZE_OPTION_ISO_A4)).GetDefaultDisplayString()), u"210 x 297 mm");
  EXPECT_EQ(Str(oDictionary.GetPageSizeEntryRef(ValueId(DataModelIds::VAL_MEDIA_SIZE_OPTION_NA_LETTER)).GetDefaultDisplayString()), u"8.5 x 11");
  // The key rounds both sides to whole millimetres and packs them into one number: 279.4 becomes
  // 279 and 215.9 becomes 216, giving 280 * 65536 + 216 = 18350296. Sizes that round alike share a
  // key, so a key can lead to several entries.
  EXPECT_EQ(PageSizeDimensionIndex::GetDimensionKey(Mm(215.9), Mm(279.4)), (279 + 1) * 65536 + 216);
  // The custom page size answers without being stored.
  EXPECT_TRUE(oDictionary.Exists(ValueId(DataModelIds::VAL_MEDIA_SIZE_OPTION_ORDANCUSTOM)));
  const PageSizeDictionaryEntry& kroCustom = oDictionary.GetPageSizeEntryRef(ValueId(DataModelIds::VAL_MEDIA_SIZE_OPTION_ORDANCUSTOM));
  EXPECT_EQ(kroCustom.GetType(), DM::PAGE_SIZE_TYPE_PRIVATE);
  // The custom size starts as Letter or A4 depending on the system's setting, so the expected
  // width is chosen at run time to let the test pass under either.
  const bool fEnglish = OperatingSystem().UseEnglishPaperSizes();
  EXPECT_EQ(kroCustom.GetWidth(), fEnglish ? Mm(215.9) : Mm(210));
  // Changing the default units to millimetres gives the custom size A4's sides, even where it
  // started as Letter. The entry is fetched again afterwards, so the check does not lean on the
  // earlier reference.
  oDictionary.DefaultCustomSizeUnitsChanged(ValueId(DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS));
  EXPECT_EQ(oDictionary.GetPageSizeEntryRef(ValueId(DataModelIds::VAL_MEDIA_SIZE_OPTION_ORDANCUSTOM)).GetLength(), Mm(297));
  // Although Exists says yes to the custom size, a search by its type finds nothing, because
  // searches go through the stored entries.
  EXPECT_EQ(oDictionary.GetPageSizeEntryRefs(DM::PAGE_SIZE_TYPE_PRIVATE).size(), 0u);
}

TEST_F(PageSizeTest, TheFullTableIsFoundEveryWay) {
  PageSizeDictionary oDictionary(nullptr, true);
  // The two types add up to the whole table, so no row is lost on loading and no other entry is
  // counted under these types.
  EXPECT_EQ(oDictionary.GetPageSizeEntryRefs(DM::PAGE_SIZE_TYPE_ODQ_STANDARD).size() +
                oDictionary.GetPageSizeEntryRefs(DM::PAGE_SIZE_TYPE_ODQ_ENVELOPE).size(),
            99u);
  for (size_t i = 0; i < GetPageSizeTableRowCount(); ++i) EXPECT_TRUE(oDictionary.Exists(Value(GetPageSizeTableRows()[i].nValue)));
  // Two rows of the same dimensions must both come back: 304.8 x 457.2 mm is 12 x 18 inches and
  // belongs to rows 22 and 23. The next check does the same for rows 82 and 83.
  EXPECT_EQ(Values(oDictionary.GetPageSizeEntryRefs(Mm(304.8), Mm(457.2))), (std::vector<int>{RowValue(22), RowValue(23)}));
  EXPECT_EQ(Values(oDictionary.GetPageSizeEntryRefs(Mm(111.125), Mm(146.05))),
            (std::vector<int>{RowValue(82), RowValue(83)}));
  // A plain int selects the look-up by paper number, while a PAGE_SIZE_TYPE value selects the one
  // by type. The two overloads are easily confused when an argument is changed.
  const PageSizeDictionary::EntryVector vTabloid = oDictionary.GetPageSizeEntryRefs(17);
  ASSERT_EQ(vTabloid.size(), 1u);
  EXPECT_EQ(ValueOf(vTabloid[0]), 6431);
  EXPECT_EQ(Str(vTabloid[0]->GetAdobeNameString()), u"Tabloid");
  EXPECT_TRUE(oDictionary.AnyExist(1));
  // Zero finds nothing, though 69 of the 99 rows carry it (just 30 have a number). It marks a
  // missing number and is not a key.
  EXPECT_FALSE(oDictionary.AnyExist(0));
  EXPECT_TRUE(oDictionary.GetPageSizeEntryRefs(0).empty());
  EXPECT_EQ(Values(oDictionary.GetPageSizeOptionEntryRefs(CXString(u"NorthAmerica13x18"))), (std::vector<int>{6478, 6513}));
  EXPECT_EQ(Values(oDictionary.GetPageSizeOptionEntryRefs(CXString(u"ISOA4"))), (std::vector<int>{6436}));
  // Row 95 has neither a PostScript name nor a paper number.
  const PageSizeDictionaryEntry& kro95 = oDictionary.GetPageSizeEntryRef(ValueId(DataModelIds::VAL_MEDIA_SIZE_OPTION_NA_8_5X13_4));
  EXPECT_EQ(ValueOf(&kro95), 6512);
  EXPECT_TRUE(oDictionary.AnyExists(CXString(u"NorthAmerica8.5x13.4")));
  // This asks only that 6512 be among the results, because a display text need not belong to a
  // single entry.
  const std::vector<int> v95 = Values(oDictionary.GetPageSizeEntryRefs(kro95.GetDefaultDisplayString()));
  EXPECT_NE(std::find(v95.begin(), v95.end(), 6512), v95.end());
  // Every entry has an empty form name.
  EXPECT_TRUE(oDictionary.AnyExist(CXString()));
  EXPECT_EQ(oDictionary.GetPageSizeEntryRefs(CXString()).size(), 99u);
}

TEST_F(PageSizeTest, NewEntriesCompleteTableSizesOrTakeNewValues) {
  // Run-time values stay in the making thread's dictionary: use a thread of its own.
  OnNewThread([&] {
    PageSizeDictionary oDictionary(nullptr, true);
    // The sides match Letter in the table, so no new value is made: the existing entry 6430 takes
    // on the form name. The 0 passed as paper number does not wipe out the number 1 it already
    // has.
    const PageSizeDictionaryEntry& kroLetter = oDictionary.AddNewEntry(Mm(215.9), Mm(279.4), ValueId(DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES), DM::PAGE_SIZE_TYPE_MS_STANDARD,
                                                                       CXString(), 0, CXString(u"Letter"));
    EXPECT_EQ(ValueOf(&kroLetter), 6430);
    EXPECT_EQ(Str(kroLetter.GetMsFormName()), u"Letter");
    EXPECT_EQ(kroLetter.GetMsId(), 1);
    EXPECT_EQ(Values(oDictionary.GetPageSizeEntryRefs(CXString(u"Letter"))), (std::vector<int>{6430}));

    // No table row has these sides, so a new value is made and named after the display string. The
    // second entry asks for the same name and becomes "X 2", as value names must differ; its
    // display string stays "X".
    const PageSizeDictionaryEntry& kroX1 = oDictionary.AddNewEntry(Mm(101), Mm(202), ValueId(DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS), DM::PAGE_SIZE_TYPE_MS_STANDARD,
                                                                   CXString(u"X"), 0, CXString());
    const PageSizeDictionaryEntry& kroX2 = oDictionary.AddNewEntry(Mm(103), Mm(204), ValueId(DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS), DM::PAGE_SIZE_TYPE_MS_STANDARD,
                                                                   CXString(u"X"), 0, CXString());
    EXPECT_EQ(Str(kroX1.GetValueId().GetAsQtsyString()), u"X");
    EXPECT_EQ(Str(kroX2.GetValueId().GetAsQtsyString()), u"X 2");
    EXPECT_EQ(Str(kroX2.GetOverrideDisplayString()), u"X");

    // The custom type keeps a size from being merged into a table row of the same sides. The
    // result is a value of its own, and Letter's dimensions now find two entries.
    const PageSizeDictionaryEntry& kroCustom = oDictionary.AddNewEntry(Mm(215.9), Mm(279.4), ValueId(DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES), DM::PAGE_SIZE_TYPE_ODQ_CUSTOM,
                                                                       CXString(u"Mine"), 0, CXString());
    EXPECT_NE(ValueOf(&kroCustom), 6430);
    EXPECT_EQ(oDictionary.GetPageSizeEntryRefs(Mm(215.9), Mm(279.4)).size(), 2u);
  });
}

TEST_F(PageSizeTest, ChangesReindexAndKeepWhatTheyShould) {
  PageSizeDictionary oDictionary(nullptr, true);
  const PageSizeDictionaryEntry& kroA4 = oDictionary.GetPageSizeEntryRef(ValueId(DataModelIds::VAL_MEDIA_SIZE_OPTION_ISO_A4));
  // Changing a table size is reported but still carried out. The sides are put in order as well:
  // 300 x 100 is stored with width 100 and length 300.
  oDictionary.SetDimensions(kroA4, Mm(300), Mm(100));
  EXPECT_EQ(CountReports(u"Only user defined page sizes can have their dimensions change."), 1u);
  EXPECT_EQ(kroA4.GetWidth(), Mm(100));
  // The default display text was fixed when the entry was made and does not follow the new sides.
  EXPECT_EQ(Str(kroA4.GetDefaultDisplayString()), u"210 x 297 mm");
  // The dimension index must move along with the entry: the new sides find A4 and the old ones no
  // longer do. Without reindexing, the old key would still lead to an entry of another size.
  EXPECT_EQ(Values(oDictionary.GetPageSizeEntryRefs(Mm(100), Mm(300))), (std::vector<int>{6436}));
  EXPECT_FALSE(oDictionary.AnyExist(Mm(210), Mm(297)));
  PageSizeDictionaryEntry oReplacement(kroA4);
  PageSizeDictionaryEntry oOther(ValueId(DataModelIds::VAL_MEDIA_SIZE_OPTION_ISO_A4), Mm(1), Mm(2), ValueId(DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS), CXString(u"o"), 0, CXString(), Mm(0), Mm(0), Mm(0),
                                 Mm(0), DM::PAGE_SIZE_TYPE_ODQ_STANDARD, CXString(u"Other"), CXString(u"OtherOption"), false,
                                 false);
  // Replacing changes the entry in place, so kroA4 stays usable. The PostScript name and option
  // name of the old entry survive, while the display string "o" is taken from the new one.
  oDictionary.ReplaceEntry(kroA4, oOther);
  EXPECT_EQ(Str(kroA4.GetAdobeNameString()), u"A4");
  EXPECT_EQ(Str(kroA4.GetMsPageMediaSizeOptionName()), u"ISOA4");
  EXPECT_EQ(Str(kroA4.GetOverrideDisplayString()), u"o");
  // Entries differing only in the names of other systems are equal.
  PageSizeDictionaryEntry oRenamed(oOther);
  oRenamed = oOther;
  // The two entries also differ by 0.0004 mm in width and in the flag after the names. Equality
  // ignores both, so equal entries are not necessarily identical ones.
  EXPECT_TRUE(oOther == PageSizeDictionaryEntry(ValueId(DataModelIds::VAL_MEDIA_SIZE_OPTION_ISO_A4), Mm(1.0004), Mm(2), ValueId(DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS), CXString(u"o"), 0, CXString(), Mm(0),
                                                Mm(0), Mm(0), Mm(0), DM::PAGE_SIZE_TYPE_ODQ_STANDARD, CXString(u"P"),
                                                CXString(u"Q"), true, false));
}

TEST_F(PageSizeTest, InchesSnapToTenthsOnlyInTheirText) {
  struct Case {
    double dWidth, dLength;
    const char16_t* pszText;
  };
  // A side within a small distance of a tenth of an inch is written as that tenth: 8.49 is 0.01
  // away and becomes 8.5, while 8.47 is 0.03 away and stays. 4.25 lies midway between two tenths
  // and is kept too. The shorter side is written first, so 11 x 8.5 reads "8.5 x 11".
  const Case cases[] = {{8.49, 11.01, u"8.5 x 11"}, {8.47, 11, u"8.47 x 11"}, {11, 8.5, u"8.5 x 11"}, {4.25, 5.5, u"4.25 x 5.5"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.pszText));
    EXPECT_EQ(Str(PageSizeDictionaryEntry::GetPageSizeStringFromDimensions(In(c.dWidth), In(c.dLength), ValueId(DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES), false)),
              c.pszText);
  }
  EXPECT_EQ(Str(PageSizeDictionaryEntry::GetPageSizeStringFromDimensions(Mm(297), Mm(210), ValueId(DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS), false)),
            u"210 x 297 mm");
}

TEST_F(PageSizeTest, LocalizedTextsComeFromTheTextLibrary) {
  // The text library is set up on the thread that uses it. A failed ASSERT inside the lambda
  // leaves just the lambda, so the clean-up after OnNewThread is still reached.
  OnNewThread([&] {
    ASSERT_TRUE(TextResourceLoader::InitializeEnglishFromCurrentModulePath());
    EXPECT_EQ(Str(PageSizeDictionaryEntry::GetPageSizeStringFromDimensions(Mm(297), Mm(210), ValueId(DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS), true)),
              u"210 x 297 mm");
    // The localized text adds the unit to inches as well; the plain text in the test above has
    // none.
    EXPECT_EQ(Str(PageSizeDictionaryEntry::GetPageSizeStringFromDimensions(In(8.5), In(11), ValueId(DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_INCHES), true)),
              u"8.5 x 11 in");
    // Without a display name or form name, new values are named after text 713.
    PageSizeDictionary oDictionary(nullptr, false);
    const PageSizeDictionaryEntry& kro = oDictionary.AddNewEntry(Mm(123), Mm(234), ValueId(DataModelIds::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS), DM::PAGE_SIZE_TYPE_MS_STANDARD,
                                                                 CXString(), 0, CXString());
    EXPECT_EQ(Str(kro.GetValueId().GetAsQtsyString()), u"Custom Size 1");
    EXPECT_EQ(Str(kro.GetDefaultDisplayString()), u"123 x 234 mm");
  });
  TextResourceLoader::ForgetThreadsForTesting();
}

TEST_F(PageSizeTest, CustomSizesAndTheirFormNumbers) {
  // Run-time values stay in the making thread's dictionary: use a thread of its own.
  OnNewThread([&] {
    PageSizeDictionary oDictionary(nullptr, false);
    EXPECT_TRUE(oDictionary.AddCustomSize(CXString(u"Card"), Mm(100), Mm(150), DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS, 0));
    // Adding the same name and size again returns false and stores nothing, which is why the
    // look-up by dimensions below finds exactly one entry.
    EXPECT_FALSE(oDictionary.AddCustomSize(CXString(u"Card"), Mm(100), Mm(150), DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS, 0));
    const PageSizeDictionary::EntryVector v = oDictionary.GetPageSizeEntryRefs(Mm(100), Mm(150));
    ASSERT_EQ(v.size(), 1u);
    // The value's name wraps the user's name, so a custom size called like a table size still gets
    // a different value name.
    EXPECT_EQ(Str(v[0]->GetValueId().GetAsQtsyString()), u"custom_size[Card]");
    EXPECT_EQ(v[0]->GetType(), DM::PAGE_SIZE_TYPE_ODQ_CUSTOM);

    // Numbers are handed out per name from 10000 and remembered: asking for "First" again returns
    // 10000 and does not advance the counter. "Card", added above with number 0, has used none,
    // and the counter ends at the next free number, 10002.
    EXPECT_EQ(PageSizeDictionary::GetCustomSizeMsId(CXString(u"First")), 10000);
    EXPECT_EQ(PageSizeDictionary::GetCustomSizeMsId(CXString(u"Second")), 10001);
    EXPECT_EQ(PageSizeDictionary::GetCustomSizeMsId(CXString(u"First")), 10000);
    EXPECT_EQ(NextCustomFormId(), 10002);
  });
}

TEST_F(PageSizeTest, SavedCustomSizesAreReadAndUnusableOnesSkipped) {
  // Run-time values stay in the making thread's dictionary: use a thread of its own.
  OnNewThread([&] {
    SaveCustomSize(u"Photo", 100000, 150000, true);
    SaveCustomSize(u"Banner", 215900, 900000, false);
    // A usable side is above zero and at most 32766 mm. "Empty" and "Negative" fail the lower
    // limit, "Huge" exceeds the upper one by a thousandth of a millimetre, and "Longest" sits
    // exactly on it. In the dimension key that length gives 32767 * 65536 plus the width, which
    // still fits a signed 32-bit number; one millimetre more would reach 2^31.
    SaveCustomSize(u"Empty", 0, 150000, true);
    SaveCustomSize(u"Negative", -5, 150000, true);
    SaveCustomSize(u"Huge", 100000, 32766001, true);
    SaveCustomSize(u"Longest", 1, 32766000, true);
    // Cleared after saving and before the dictionary is built, so that the three reports counted
    // next come from reading the sizes.
    ClearReports();
    PageSizeDictionary oDictionary(nullptr, false);
    EXPECT_EQ(CountReports(u"it is skipped"), 3u);
    const PageSizeDictionary::EntryVector vCustom = oDictionary.GetPageSizeEntryRefs(DM::PAGE_SIZE_TYPE_ODQ_CUSTOM);
    std::set<std::u16string> setNames;
    for (const PageSizeDictionaryEntry* kpo : vCustom) {
      setNames.insert(Str(kpo->GetOverrideDisplayString()));
      // Saved sizes are given a form number while being read, from the range that starts at 10000.
      EXPECT_GE(kpo->GetMsId(), 10000);
      const std::u16string name = Str(kpo->GetOverrideDisplayString());
      if (name == u"Photo" || name == u"Banner") {
        // The saved units flag decides the display units: "Photo" was saved as metric and gives
        // 7491, "Banner" was not and gives 7492. The sides themselves are in millimetres for both.
        EXPECT_EQ(kpo->GetDisplayUnits().GetValueEnum(), name == u"Photo" ? 7491 : 7492);
      }
    }
    EXPECT_EQ(setNames, (std::set<std::u16string>{u"Photo", u"Banner", u"Longest"}));
    // The smallest and largest accepted sides can also be looked up: 0.001 mm rounds to 0 in the
    // key, and the entry is still found.
    EXPECT_EQ(oDictionary.GetPageSizeEntryRefs(Mm(0.001), Mm(32766)).size(), 1u);
  });
}

// A size of the table is named in the dictionary of every size as the table
// names it, whatever the user saved beside it (a saved size of A4's sides
// too): the job's set-up names the table's sizes from the table alone.
TEST_F(PageSizeTest, TableSizesKeepTheTablesPostScriptNames) {
  OnNewThread([&] {
    // Both saved sizes have exactly the sides of a table row. They must not be merged into that
    // row or change its PostScript name.
    SaveCustomSize(u"Like A4", 210000, 297000, true);
    SaveCustomSize(u"Like Letter", 215900, 279400, false);
    PageSizeDictionary oDictionary(nullptr, true);
    for (size_t i = 0; i < GetPageSizeTableRowCount(); ++i) {
      const PageSizeTableRow& kroRow = GetPageSizeTableRows()[i];
      SCOPED_TRACE(kroRow.nRow);
      ASSERT_TRUE(oDictionary.Exists(Value(kroRow.nValue)));
      // Rows without a PostScript name are checked too: the dictionary must then give an empty
      // name and not one borrowed from a size with the same sides.
      EXPECT_EQ(Str(oDictionary.GetPageSizeEntryRef(Value(kroRow.nValue)).GetAdobeNameString()),
                std::u16string(kroRow.pszAdobeName));
    }
  });
}

TEST_F(PageSizeTest, ASpentFormCounterGivesNoNumber) {
  // Sets the counter to the largest signed 32-bit number, beyond which it cannot be advanced
  // without overflowing.
  User(CXString(u"PrinterDriver"))
      .StoreUserDataLongInRegistry(CXString(u"Generated Custom Form Ids"), CXString(u"Next Custom Form Id"), false,
                                   2147483647, false);
  EXPECT_EQ(PageSizeDictionary::GetCustomSizeMsId(CXString(u"Late")), 0);
  // Counted before the second request, so the number of reports belongs to a single call.
  EXPECT_EQ(CountReports(u"The custom form numbers of this user are used up"), 1u);
  // The counter stays at its limit and does not wrap round, so later requests also get 0, the mark
  // for no number, and no number is given out twice.
  EXPECT_EQ(NextCustomFormId(), 2147483647);
  EXPECT_EQ(PageSizeDictionary::GetCustomSizeMsId(CXString(u"Late")), 0);
}

TEST_F(PageSizeTest, HandlesShareTheirEntry) {
  PageSizeDictionary oDictionary(nullptr, true);
  const PageSize oFirst(oDictionary, oDictionary.GetPageSizeEntryRef(ValueId(DataModelIds::VAL_MEDIA_SIZE_OPTION_ISO_A4)));
  PageSize oSecond(oDictionary, oDictionary.GetPageSizeEntryRef(ValueId(DataModelIds::VAL_MEDIA_SIZE_OPTION_ISO_A4)));
  // Handles point to the dictionary's entry and hold no copy, so what oSecond sets is read through
  // oFirst. The display string is picked in a fixed order: the override, then the form name, then
  // the default text; clearing one lets the next show through.
  oSecond.SetOverrideDisplayString(CXString(u"My A4"));
  oSecond.SetMsFormName(CXString(u"A4 form"));
  EXPECT_EQ(Str(oFirst.GetDisplayString()), u"My A4");
  oSecond.SetOverrideDisplayString(CXString());
  EXPECT_EQ(Str(oFirst.GetDisplayString()), u"A4 form");
  oSecond.SetMsFormName(CXString());
  EXPECT_EQ(Str(oFirst.GetDisplayString()), u"210 x 297 mm");
  oSecond.SetMsId(77);
  EXPECT_EQ(oFirst.GetMsId(), 77);
  // Setting the number through a handle also updates the dictionary's index, since the handle goes
  // through the dictionary and does not write to the entry alone.
  EXPECT_EQ(Values(oDictionary.GetPageSizeEntryRefs(77)), std::vector<int>{6436});
  EXPECT_TRUE(Str(oFirst.GetDumpDisplayString(false)).rfind(u"PageSize: ", 0) == 0);

  // Margins left at the marker read as the dictionary's defaults.
  oSecond.SetMargins(oDictionary.GetInitialMarginValue(), Mm(5), oDictionary.GetInitialMarginValue(), Mm(6));
  oDictionary.SetDefaultMargins(Mm(1), Mm(2), Mm(3), Mm(4));
  Dimension a, b, c, d;
  oFirst.GetMargins(a, b, c, d);
  EXPECT_EQ(a, Mm(1));
  EXPECT_EQ(b, Mm(5));
  EXPECT_EQ(c, Mm(3));
  EXPECT_EQ(d, Mm(6));

  // Order and equality by value, handles without an entry first.
  const PageSize oLetter(oDictionary, oDictionary.GetPageSizeEntryRef(ValueId(DataModelIds::VAL_MEDIA_SIZE_OPTION_NA_LETTER)));
  // After sorting, the empty handle comes first, then Letter (6430) and A4 (6436). The check that
  // an empty handle is not less than another empty one matters because std::sort needs a strict
  // ordering.
  std::vector<PageSize> v{oFirst, PageSize(), oLetter};
  std::sort(v.begin(), v.end());
  EXPECT_TRUE(v[0] == PageSize());
  EXPECT_TRUE(v[1] == oLetter);
  EXPECT_FALSE(PageSize() < PageSize());
  EXPECT_FALSE(oFirst == PageSize());
}

TEST_F(PageSizeTest, AnEmptyHandleReportsAndAnswersNeutrally) {
  PageSize o;
  EXPECT_EQ(o.GetValueId().GetValueEnum(), DM::VAL_UNSPECIFIED);
  EXPECT_EQ(o.GetMsId(), 0);
  EXPECT_TRUE(o.GetMsFormName().IsEmpty());
  EXPECT_EQ(o.GetWidth(), Mm(0));
  o.SetMsId(5);
  Dimension a, b, c, d;
  o.GetMargins(a, b, c, d);
  // Six calls above need the entry: the four getters of value, number, form name and width, then
  // SetMsId and GetMargins. Only the last two need the dictionary as well, hence the 2 below.
  EXPECT_EQ(CountReports(u"m_kpoPageSizeDictionaryEntry != 0"), 6u);
  EXPECT_EQ(CountReports(u"m_poPageSizeDictionary != 0"), 2u);
}

TEST_F(PageSizeTest, AnEmptyHandleReportsUnderTheOperationCalled) {
  PageSize o;
  Dimension a, b, c, d;
  const ValueId koUnits(DM::VAL_UNSPECIFIED);
  struct Case {
    const char16_t* pszMethod;
    std::function<void()> call;
    // True for the operations that need the dictionary besides the entry: all the setters, and
    // GetMargins because of its default margins. These make two reports, one for each missing
    // pointer.
    bool fDictionaryToo;
  } kCases[] = {
      {u"PageSize::GetValueId", [&] { o.GetValueId(); }, false},
      {u"PageSize::GetDefaultDisplayString", [&] { o.GetDefaultDisplayString(); }, false},
      {u"PageSize::GetDisplayString", [&] { o.GetDisplayString(); }, false},
      {u"PageSize::GetWidth", [&] { o.GetWidth(); }, false},
      {u"PageSize::GetLength", [&] { o.GetLength(); }, false},
      {u"PageSize::GetDisplayUnits", [&] { o.GetDisplayUnits(); }, false},
      {u"PageSize::GetMsId", [&] { o.GetMsId(); }, false},
      {u"PageSize::GetMsFormName", [&] { o.GetMsFormName(); }, false},
      {u"PageSize::GetMsPageMediaSizeOptionName", [&] { o.GetMsPageMediaSizeOptionName(); }, false},
      {u"PageSize::IsPredefinedMsOptionName", [&] { o.IsPredefinedMsOptionName(); }, false},
      {u"PageSize::GetType", [&] { o.GetType(); }, false},
      {u"PageSize::GetAdobeNameString", [&] { o.GetAdobeNameString(); }, false},
      {u"PageSize::GetDumpDisplayString", [&] { EXPECT_EQ(Str(o.GetDumpDisplayString(false)).rfind(u"PageSize: ", 0), 0u); }, false},
      {u"PageSize::GetMargins", [&] { o.GetMargins(a, b, c, d); }, true},
      {u"PageSize::SetDimensions", [&] { o.SetDimensions(Mm(1), Mm(2)); }, true},
      {u"PageSize::SetDisplayUnits", [&] { o.SetDisplayUnits(koUnits); }, true},
      {u"PageSize::SetOverrideDisplayString", [&] { o.SetOverrideDisplayString(CXString(u"x")); }, true},
      {u"PageSize::SetMsId", [&] { o.SetMsId(5); }, true},
      {u"PageSize::SetMsFormName", [&] { o.SetMsFormName(CXString(u"x")); }, true},
      {u"PageSize::SetMargins", [&] { o.SetMargins(a, b, c, d); }, true},
      {u"PageSize::SetType", [&] { o.SetType(DM::PAGE_SIZE_TYPE_ODQ_CUSTOM); }, true},
  };
  for (const Case& kr : kCases) {
    SCOPED_TRACE(Narrow(Str(CXString(kr.pszMethod))));
    // Each case starts from an empty record, so reports of the previous call cannot be counted
    // again.
    ClearReports();
    kr.call();
    // The prefix and the closing brackets are part of the search text, so the full method name has
    // to match and not just the beginning of a longer one.
    const std::u16string strMethod = u"Method:\t" + std::u16string(kr.pszMethod) + u"()";
    // The total number of failures equals the number under this method's name. An operation that
    // reported through another public method would make one of the two counts wrong.
    EXPECT_EQ(CountReports(u"Failure!"), kr.fDictionaryToo ? 2u : 1u);
    EXPECT_EQ(CountReports(strMethod.c_str()), kr.fDictionaryToo ? 2u : 1u);
    EXPECT_EQ(CountReports(u"m_kpoPageSizeDictionaryEntry != 0"), 1u);
    EXPECT_EQ(CountReports(u"m_poPageSizeDictionary != 0"), kr.fDictionaryToo ? 1u : 0u);
  }
}

TEST_F(PageSizeTest, PaperconfSizesFindTheirRows) {
  const std::string kPaperconf = "/usr/bin/paperconf";
  if (!ordantest::ProgramExists(kPaperconf)) ORDAN_PEER_MISSING("paperconf");
  PageSizeDictionary oDictionary(nullptr, true);
  struct Case {
    const char* pszName;
    std::vector<int> rows;
  };
  // The rows are table rows from 1. Some names find two, such as c5 with rows 14 and 93, because
  // both rows have the same sides in whole millimetres.
  const Case cases[] = {{"letter", {1}}, {"a4", {2}},   {"11x17", {3}},     {"legal", {4}},    {"statement", {5}},
                        {"executive", {6}}, {"a3", {7}}, {"a5", {8}},        {"folio", {11}},   {"Comm10", {12}},
                        {"DL", {13}},       {"c5", {14, 93}}, {"c4", {15, 92}}, {"c6", {16, 89}}, {"b4", {17}},
                        {"b5", {18, 27}},   {"Monarch", {19}}, {"a6", {24}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszName);
    std::string out;
    // paperconf is asked for the size of one named paper in millimetres and prints two numbers,
    // each followed by its unit.
    ASSERT_EQ(ordantest::RunProgram(kPaperconf, {"-p", c.pszName, "-m", "-s"}, &out), 0);
    std::istringstream in(out);
    double dWidth = 0, dLength = 0;
    std::string unit1, unit2;
    in >> dWidth >> unit1 >> dLength >> unit2;
    // Also catches output that could not be parsed: extraction then fails and the unit does not
    // read "mm". The raw output is shown with the failure.
    ASSERT_EQ(unit1, "mm") << out;
    std::vector<int> expected;
    for (int iRow : c.rows) expected.push_back(RowValue(iRow));
    // Row numbers are turned into values first and then sorted, because Values orders by value and
    // the table's values need not ascend with its rows.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Values(oDictionary.GetPageSizeEntryRefs(Mm(dWidth), Mm(dLength))), expected);
  }
}

}  // namespace

}  // namespace pagesizedictionarytest
