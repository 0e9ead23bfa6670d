#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CapabilityId.h"
#include "CapabilityTableRows.h"
#include "CapabilityTableTestSupport.h"

namespace capabilitytabletest {

namespace {

std::vector<CapabilityTableRow> Rows() {
  return {GetCapabilityTableRows(), GetCapabilityTableRows() + GetCapabilityTableRowCount()};
}

bool IsListOfValuesType(int32_t nType) {
  return nType == kSupportedFeatures || nType == kSupportedValues || nType == kRequiredFeatures ||
         nType == kUserDefinable || nType == kListOfRanges;
}

constexpr int32_t kFirstUnwrittenRow = 547;  // from here on the rows give neither form nor flag

TEST(CapabilityTableTest, SixteenBuildersOfNinetyOneRowsAndOneOfTwentySix) {
  const std::vector<CapabilityTableRow> rows = Rows();
  ASSERT_EQ(rows.size(), 1482u);
  std::map<int32_t, int> perBuilder;
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(Narrow(rows[i].pszName));
    EXPECT_EQ(rows[i].nRow, static_cast<int32_t>(i + 1));
    EXPECT_EQ(rows[i].nBuilder, static_cast<int32_t>(i / 91 + 1));
    ++perBuilder[rows[i].nBuilder];
  }
  ASSERT_EQ(perBuilder.size(), 17u);
  for (int32_t builder = 1; builder <= 16; ++builder) EXPECT_EQ(perBuilder[builder], 91) << builder;
  EXPECT_EQ(perBuilder[17], 26);
}

// The fill reads only these two numbers of a row: they are the row's own,
// its key the one its capability is filed under.
TEST(CapabilityTableTest, BuilderAndKeyOfARowAreThoseOfTheWholeRow) {
  const std::vector<CapabilityTableRow> rows = Rows();
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(Narrow(rows[i].pszName));
    EXPECT_EQ(GetCapabilityTableRowBuilder(i), rows[i].nBuilder);
    const CapabilityId oId(static_cast<DataModelIds::tagFeatureEnum>(rows[i].nFeature),
                           static_cast<DataModelIds::CapabilityTypeEnum>(rows[i].nType));
    EXPECT_EQ(GetCapabilityTableRowKey(i), oId.GetValueForChecksum());
  }
}

TEST(CapabilityTableTest, KeysAndNamesAreUniqueAndNoNameIsTheItemName) {
  std::set<uint32_t> keys;
  std::set<std::u16string> names;
  std::map<int32_t, int> rowsPerFeature;
  for (const CapabilityTableRow& row : Rows()) {
    SCOPED_TRACE(Narrow(row.pszName));
    EXPECT_TRUE(keys.insert(CapabilityKey(row.nFeature, row.nType)).second) << "key shared";
    EXPECT_TRUE(names.insert(row.pszName).second) << "name shared";
    EXPECT_NE(std::u16string(row.pszName), u"value");
    EXPECT_GT(row.nFeature, 1) << "a capability of the wildcard feature";
    ++rowsPerFeature[row.nFeature];
  }
  EXPECT_EQ(rowsPerFeature.size(), 1012u);
  for (const auto& [feature, count] : rowsPerFeature) {
    EXPECT_LE(count, 3) << "feature " << feature;
  }
}

TEST(CapabilityTableTest, CountsByTypeAndForm) {
  const std::map<int32_t, int> expected = {
      {kIntRange, 446},        {kDimensionRange, 37},  {kSupportedFeatures, 83},
      {kSupportedValues, 539}, {kSupportedChars, 288}, {kRequiredFeatures, 1},
      {kUserDefinable, 1},     {kIsSupported, 84},     {kListOfRanges, 3},
  };
  std::map<int32_t, int> counted;
  int items = 0;
  for (const CapabilityTableRow& row : Rows()) {
    ++counted[row.nType];
    if (row.bListOfValuesItem) ++items;
  }
  EXPECT_EQ(counted, expected);
  EXPECT_EQ(items, 627);
  EXPECT_EQ(static_cast<int>(GetCapabilityTableRowCount()) - items, 855);
}

TEST(CapabilityTableTest, FormFollowsTheType) {
  for (const CapabilityTableRow& row : Rows()) {
    SCOPED_TRACE(Narrow(row.pszName));
    EXPECT_EQ(row.bListOfValuesItem, IsListOfValuesType(row.nType));
  }
}

// Each type has one pair of syntaxes; the values rows take the set form of their
// feature's Qtsy syntax, and one of them holds resolutions.
TEST(CapabilityTableTest, SyntaxesGoWithTheType) {
  const std::map<int32_t, std::pair<int32_t, int32_t>> pairOfType = {
      {kIntRange, {7, 408}},      {kDimensionRange, {8, 414}},    {kSupportedChars, {5, 405}},
      {kIsSupported, {6, 402}},   {kSupportedFeatures, {2, 419}}, {kRequiredFeatures, {2, 419}},
      {kUserDefinable, {2, 419}}, {kListOfRanges, {7, 424}},
  };
  std::map<std::pair<int32_t, int32_t>, int> valuesPairs;
  std::map<std::pair<int32_t, int32_t>, int> laterValuesPairs;
  for (const CapabilityTableRow& row : Rows()) {
    SCOPED_TRACE(Narrow(row.pszName));
    const std::pair<int32_t, int32_t> pair{row.nSyntax, row.nQtsySyntax};
    if (row.nType == kSupportedValues) {
      ++valuesPairs[pair];
      if (row.nRow >= kFirstUnwrittenRow) ++laterValuesPairs[pair];
    } else {
      ASSERT_TRUE(pairOfType.count(row.nType));
      EXPECT_EQ(pair, pairOfType.at(row.nType));
    }
  }
  // OPTION items in the set forms of integer, keyword, enum, name, URI, range, media type and
  // keyword-or-name; RESOLUTION items in the set form of resolution.
  const std::map<std::pair<int32_t, int32_t>, int> expectedLater = {
      {{2, 419}, 326}, {{2, 431}, 35}, {{2, 421}, 12}, {{2, 420}, 2},
      {{2, 422}, 2},   {{2, 425}, 2},  {{10, 426}, 1},
  };
  EXPECT_EQ(laterValuesPairs, expectedLater);
  const std::set<std::pair<int32_t, int32_t>> valuesForms = {
      {2, 418}, {2, 419}, {2, 420}, {2, 421}, {2, 422}, {2, 424}, {2, 425}, {2, 431}, {10, 426},
  };
  for (const auto& [pair, count] : valuesPairs) {
    EXPECT_TRUE(valuesForms.count(pair)) << pair.first << ", " << pair.second << " in " << count << " rows";
  }
}

TEST(CapabilityTableTest, DefinedFlagOfRowsWithoutAWrittenFlagFollowsTheDriverPrefix) {
  int notDefined = 0;
  int defined = 0;
  for (const CapabilityTableRow& row : Rows()) {
    if (row.nRow < kFirstUnwrittenRow) continue;
    SCOPED_TRACE(Narrow(row.pszName));
    const bool driverName = std::u16string_view(row.pszName).starts_with(u"kvnd-");
    EXPECT_EQ(row.nQtsyDefinedFlag, driverName ? kNotQtsyDefined : kQtsyDefined);
    ++(driverName ? notDefined : defined);
  }
  EXPECT_EQ(notDefined, 738);
  EXPECT_EQ(defined, 198);
}

// In rows 1-546 the flag is written: only the four "-range" rows, the possible values of
// the authentication module and the two rows of "media-info-priv" are not defined.
TEST(CapabilityTableTest, WrittenFlagsAreDefinedButForTheListedRows) {
  const std::set<int32_t> expected = {89, 210, 223, 449, 450, 515, 521};
  std::set<int32_t> notDefined;
  for (const CapabilityTableRow& row : Rows()) {
    if (row.nRow >= kFirstUnwrittenRow) break;
    EXPECT_TRUE(row.nQtsyDefinedFlag == kQtsyDefined || row.nQtsyDefinedFlag == kNotQtsyDefined) << row.nRow;
    if (row.nQtsyDefinedFlag == kNotQtsyDefined) notDefined.insert(row.nRow);
  }
  EXPECT_EQ(notDefined, expected);
}

TEST(CapabilityTableTest, FeatureKeywordIsWrittenInTheFirstSixBuildersOnly) {
  for (const CapabilityTableRow& row : Rows()) {
    SCOPED_TRACE(Narrow(row.pszName));
    ASSERT_NE(row.pszFeatureKeyword, nullptr);
    EXPECT_EQ(std::u16string(row.pszFeatureKeyword).empty(), row.nBuilder > 6);
  }
}

// Names are the feature keyword plus the suffix of the type. Where the keyword is written
// the name spells it; elsewhere every row of one feature spells the same keyword.
TEST(CapabilityTableTest, NamesAreTheFeatureKeywordWithTheSuffixOfTheType) {
  std::map<int32_t, std::u16string> keywordOfFeature;
  for (const CapabilityTableRow& row : Rows()) {
    SCOPED_TRACE(Narrow(row.pszName));
    const std::u16string keyword = KeywordInCapabilityName(row);
    if (IsCapabilityNameException(row.nRow)) {
      if (row.nRow < kFirstUnwrittenRow) {
        EXPECT_NE(Narrow(keyword), Narrow(row.pszFeatureKeyword));
      }
      continue;
    }
    ASSERT_FALSE(keyword.empty()) << "no suffix of type " << row.nType;
    if (row.nRow < kFirstUnwrittenRow) {
      EXPECT_EQ(Narrow(keyword), Narrow(row.pszFeatureKeyword));
    }
    const auto [it, first] = keywordOfFeature.emplace(row.nFeature, keyword);
    if (!first) {
      EXPECT_EQ(Narrow(it->second), Narrow(keyword)) << "feature " << row.nFeature;
    }
  }
}

TEST(CapabilityTableTest, ListedNameExceptionsHoldTheirLiterals) {
  for (size_t i = 0; i < g_nCapabilityNameExceptions; ++i) {
    const CapabilityNameException& e = g_aoCapabilityNameExceptions[i];
    SCOPED_TRACE(e.nRow);
    EXPECT_EQ(Narrow(CapabilityRow(e.nRow).pszName), Narrow(e.pszName));
  }
  // The "-range" names are the four integer ranges the capability dictionary lists again.
  std::set<std::pair<int32_t, int32_t>> ranges;
  for (const CapabilityTableRow& row : Rows()) {
    if (std::u16string_view(row.pszName).ends_with(u"-range")) ranges.insert({row.nFeature, row.nType});
  }
  const std::set<std::pair<int32_t, int32_t>> expected = {
      {60, kIntRange}, {148, kIntRange}, {187, kIntRange}, {1138, kIntRange}};
  EXPECT_EQ(ranges, expected);
}

TEST(CapabilityTableTest, IntegerRangesOfTextFeaturesAreLengths) {
  std::set<int32_t> withChars;
  for (const CapabilityTableRow& row : Rows()) {
    if (row.nType == kSupportedChars) withChars.insert(row.nFeature);
  }
  int laterLengths = 0;
  int laterSupported = 0;
  int driverLengths = 0;
  int driverSupported = 0;
  for (const CapabilityTableRow& row : Rows()) {
    if (row.nType != kIntRange || row.nRow < kFirstUnwrittenRow) continue;
    SCOPED_TRACE(Narrow(row.pszName));
    const bool length = std::u16string_view(row.pszName).ends_with(u"-length");
    ++(length ? laterLengths : laterSupported);
    if (!withChars.count(row.nFeature)) continue;
    if (std::u16string_view(row.pszName).starts_with(u"kvnd-")) {
      ++(length ? driverLengths : driverSupported);
    } else {
      EXPECT_TRUE(length);
    }
  }
  EXPECT_EQ(laterLengths, 77);
  EXPECT_EQ(laterSupported, 210);
  EXPECT_EQ(driverLengths, 33);
  EXPECT_EQ(driverSupported, 110);
}

// The rows of a feature stand together, in ascending type, but for two features whose
// rows the table gives in another order.
TEST(CapabilityTableTest, RowsOfAFeatureStandTogetherInTypeOrder) {
  const std::vector<CapabilityTableRow> rows = Rows();
  std::set<int32_t> seen;
  std::set<int32_t> outOfOrder;
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(Narrow(rows[i].pszName));
    const bool sameAsBefore = i > 0 && rows[i - 1].nFeature == rows[i].nFeature;
    if (!sameAsBefore) {
      EXPECT_TRUE(seen.insert(rows[i].nFeature).second) << "feature apart";
    }
    if (sameAsBefore && rows[i - 1].nType > rows[i].nType) outOfOrder.insert(rows[i].nFeature);
  }
  EXPECT_EQ(outOfOrder, (std::set<int32_t>{1052, 1061}));
}

struct ExpectedRow {
  int32_t nRow;
  const char16_t* pszName;
  int32_t nFeature;
  int32_t nType;
  bool bItem;
  int32_t nSyntax;
  int32_t nQtsySyntax;
  int32_t nFlag;
};

TEST(CapabilityTableTest, RowsAsTheTablesGiveThem) {
  const ExpectedRow expected[] = {
      {1, u"adjust-bw-darkness-mode-length", 151, kIntRange, false, 7, 408, kQtsyDefined},
      {2, u"adjust-bw-darkness-mode-supported", 151, kSupportedValues, true, 2, 431, kQtsyDefined},
      {5, u"adjust-contrast-supported", 121, kIntRange, false, 7, 408, kQtsyDefined},
      {89, u"colorant-print-pass-range-range", 1138, kIntRange, false, 7, 408, kNotQtsyDefined},
      {223, u"installable-authentication-module-possible", 814, kSupportedValues, true, 2, 419,
       kNotQtsyDefined},
      {445, u"media-hole-count-supported", 178, kSupportedValues, true, 2, 424, kQtsyDefined},
      {449, u"media-info-priv-supported", 842, kIntRange, false, 7, 408, kNotQtsyDefined},
      {487, u"operation-id-supported", 655, kSupportedValues, true, 2, 424, kQtsyDefined},
      {546, u"printer-location-characters-supported", 907, kSupportedChars, false, 5, 405, kQtsyDefined},
      {547, u"printer-location-supported", 907, kIsSupported, false, 6, 402, kQtsyDefined},
      {554, u"printer-resolution-supported", 94, kSupportedValues, true, 10, 426, kQtsyDefined},
      {637, u"tray-capacity-supported", 865, kIntRange, false, 7, 408, kQtsyDefined},
      {728, u"x-dimension-supported", 172, kDimensionRange, false, 8, 414, kQtsyDefined},
      {735, u"kvnd-active-named-paper-list-supported", 575, kSupportedValues, true, 2, 419, kNotQtsyDefined},
      {896, u"attributes-required", 2, kRequiredFeatures, true, 2, 419, kQtsyDefined},
      {897, u"user-defined-values-supported", 2, kUserDefinable, true, 2, 419, kQtsyDefined},
      {1001, u"media-weight-groups-supported", 540, kListOfRanges, true, 7, 424, kQtsyDefined},
      {1365, u"kvnd-sizes-to-rotate-length", 947, kIntRange, false, 7, 408, kNotQtsyDefined},
      {1366, u"kvnd-sizes-to-rotate-supported", 947, kSupportedValues, true, 2, 431, kNotQtsyDefined},
      {1478, u"kmsf-mime-type-supported", 657, kSupportedValues, true, 2, 425, kQtsyDefined},
      {1480, u"y-image-shift-supported", 100, kIntRange, false, 7, 408, kQtsyDefined},
      {1482, u"y-side2-image-shift-supported", 98, kDimensionRange, false, 8, 414, kQtsyDefined},
  };
  for (const ExpectedRow& e : expected) {
    SCOPED_TRACE(e.nRow);
    const CapabilityTableRow& row = CapabilityRow(e.nRow);
    EXPECT_EQ(Narrow(row.pszName), Narrow(e.pszName));
    EXPECT_EQ(row.nFeature, e.nFeature);
    EXPECT_EQ(row.nType, e.nType);
    EXPECT_EQ(row.bListOfValuesItem, e.bItem);
    EXPECT_EQ(row.nSyntax, e.nSyntax);
    EXPECT_EQ(row.nQtsySyntax, e.nQtsySyntax);
    EXPECT_EQ(row.nQtsyDefinedFlag, e.nFlag);
  }
  // The key of the contrast range, as the dictionary files it.
  EXPECT_EQ(CapabilityKey(CapabilityRow(5).nFeature, CapabilityRow(5).nType), 1572995193u);
}

}  // namespace

}  // namespace capabilitytabletest
