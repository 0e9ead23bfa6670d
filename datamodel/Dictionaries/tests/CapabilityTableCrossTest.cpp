// The capability rows checked against the feature rows they belong to.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "CapabilityTableRows.h"
#include "CapabilityTableTestSupport.h"
#include "FeatureTableRows.h"

namespace capabilitytablecrosstest {

namespace {

constexpr int32_t kLastWrittenRow = 546;  // rows 1-546 write the feature keyword, form and flag

using CapabilityIdPair = std::pair<int32_t, int32_t>;  // feature, type

// The feature row of each number (a list feature's item row repeats its parent's number).
const std::map<int32_t, const FeatureTableRow*>& FeatureRows() {
  static const std::map<int32_t, const FeatureTableRow*> rows = [] {
    std::map<int32_t, const FeatureTableRow*> byNumber;
    const FeatureTableRow* first = GetFeatureTableRows();
    for (const FeatureTableRow* row = first; row != first + GetFeatureTableRowCount(); ++row) {
      auto [it, added] = byNumber.emplace(row->nFeature, row);
      if (!added && it->second->fListOfValues && !row->fListOfValues) it->second = row;
    }
    return byNumber;
  }();
  return rows;
}

const FeatureTableRow* FeatureRow(int32_t nFeature) {
  const auto it = FeatureRows().find(nFeature);
  return it == FeatureRows().end() ? nullptr : it->second;
}

std::u16string FeatureKeyword(int32_t nFeature) {
  const FeatureTableRow* feature = FeatureRow(nFeature);
  return feature == nullptr ? std::u16string() : std::u16string(feature->pszKeyword);
}

class CapabilityTableCrossTest : public ::testing::Test {
 protected:
  static const CapabilityTableRow* begin() { return GetCapabilityTableRows(); }
  static const CapabilityTableRow* end() { return GetCapabilityTableRows() + GetCapabilityTableRowCount(); }
};

TEST_F(CapabilityTableCrossTest, EveryCapabilityBelongsToAFeatureRow) {
  ASSERT_GT(GetFeatureTableRowCount(), 0u);
  for (const CapabilityTableRow* row = begin(); row != end(); ++row) {
    EXPECT_NE(FeatureRow(row->nFeature), nullptr) << Narrow(row->pszName) << ": feature " << row->nFeature;
  }
}

TEST_F(CapabilityTableCrossTest, WrittenFeatureKeywordsAreTheFeatureRowsKeywords) {
  for (const CapabilityTableRow* row = begin(); row != end() && row->nRow <= kLastWrittenRow; ++row) {
    SCOPED_TRACE(Narrow(row->pszName));
    EXPECT_EQ(Narrow(row->pszFeatureKeyword), Narrow(FeatureKeyword(row->nFeature)));
  }
}

// Exactly the listed rows have names that are not the feature keyword with the suffix of
// their type.
TEST_F(CapabilityTableCrossTest, NamesAreTheFeatureKeywordWithTheSuffixOfTheType) {
  std::set<int32_t> departing;
  for (const CapabilityTableRow* row = begin(); row != end(); ++row) {
    const std::u16string keyword = KeywordInCapabilityName(*row);
    if (keyword.empty() || keyword != FeatureKeyword(row->nFeature)) departing.insert(row->nRow);
  }
  std::set<int32_t> listed;
  for (size_t i = 0; i < g_nCapabilityNameExceptions; ++i)
    listed.insert(g_aoCapabilityNameExceptions[i].nRow);
  EXPECT_EQ(departing, listed);
}

// The flag is the feature's own, but for the pairs the capability dictionary expects to differ.
TEST_F(CapabilityTableCrossTest, DefinedFlagIsTheFeaturesButForTheExpectedMismatches) {
  const std::set<CapabilityIdPair> expected = {
      {60, kIntRange},         {148, kIntRange},     {187, kIntRange},
      {539, kSupportedValues}, {540, kListOfRanges}, {1138, kIntRange},
  };
  std::set<CapabilityIdPair> mismatches;
  for (const CapabilityTableRow* row = begin(); row != end(); ++row) {
    const FeatureTableRow* feature = FeatureRow(row->nFeature);
    if (feature == nullptr) continue;
    if (feature->anPolicies[FeatureTableRow::POLICY_QTSY_DEFINED] != row->nQtsyDefinedFlag) {
      mismatches.insert({row->nFeature, row->nType});
    }
  }
  EXPECT_EQ(mismatches, expected);
}

// The installed-option features: their values capability is named "-possible".
TEST_F(CapabilityTableCrossTest, PossibleRowsAreTheValuesOfTheActualFeatures) {
  const std::set<int32_t> actualFeatures = {
      262,  263,  264,  265,  266,  267,  269,  270,  271,  458,  489,  492,  493, 494,
      546,  651,  653,  756,  757,  814,  826,  928,  933,  938,  939,  942,  981, 1001,
      1007, 1012, 1016, 1017, 1022, 1051, 1069, 1092, 1109, 1122, 1125, 1173,
  };
  ASSERT_EQ(actualFeatures.size(), 40u);
  std::set<CapabilityIdPair> expected;
  for (int32_t feature : actualFeatures) expected.insert({feature, kSupportedValues});

  std::set<CapabilityIdPair> possible;
  for (const CapabilityTableRow* row = begin(); row != end(); ++row) {
    if (std::u16string_view(row->pszName).ends_with(u"-possible"))
      possible.insert({row->nFeature, row->nType});
  }
  EXPECT_EQ(possible, expected);

  std::set<int32_t> endingInActual;
  for (const auto& [number, feature] : FeatureRows()) {
    if (std::u16string_view(feature->pszKeyword).ends_with(u"-actual")) endingInActual.insert(number);
  }
  EXPECT_EQ(endingInActual, actualFeatures);
}

// Hot code asks for these capability ids by number; each must be a row of the table.
TEST_F(CapabilityTableCrossTest, ConstantCapabilityIdsAreRows) {
  struct Constant {
    int32_t nFeature;
    const char16_t* pszKeyword;
    int32_t nType;
  };
  const Constant constants[] = {
      {2, u"kvnd-job", kSupportedFeatures},       {63, u"save-disposition", kSupportedValues},
      {153, u"job-hold-until", kSupportedValues}, {162, u"media", kSupportedValues},
      {635, u"save-context", kSupportedValues},
  };
  std::set<uint32_t> keys;
  for (const CapabilityTableRow* row = begin(); row != end(); ++row)
    keys.insert(CapabilityKey(row->nFeature, row->nType));
  for (const Constant& c : constants) {
    SCOPED_TRACE(Narrow(c.pszKeyword));
    EXPECT_EQ(Narrow(FeatureKeyword(c.nFeature)), Narrow(c.pszKeyword));
    EXPECT_TRUE(keys.count(CapabilityKey(c.nFeature, c.nType)));
  }
}

// A values capability takes the set form of its feature's Qtsy syntax; two integer features
// list ranges instead.
TEST_F(CapabilityTableCrossTest, ValuesTakeTheSetFormOfTheFeaturesQtsySyntax) {
  const std::map<int32_t, int32_t> setForm = {
      {401, 418}, {403, 419}, {404, 420}, {406, 421}, {407, 422}, {409, 425}, {410, 426}, {415, 431},
  };
  std::set<int32_t> departing;
  for (const CapabilityTableRow* row = begin(); row != end(); ++row) {
    const FeatureTableRow* feature = FeatureRow(row->nFeature);
    if (row->nType != kSupportedValues || feature == nullptr) continue;
    const bool alreadySet = feature->nQtsySyntax >= 417 && feature->nQtsySyntax <= 432;
    const auto it = setForm.find(feature->nQtsySyntax);
    const int32_t expected = alreadySet ? feature->nQtsySyntax : it == setForm.end() ? 0 : it->second;
    if (row->nQtsySyntax != expected) departing.insert(row->nRow);
  }
  EXPECT_EQ(departing, (std::set<int32_t>{445, 487}));
}

// In rows 1-546 an integer range bounds the value of a number or date ("-supported") and
// the length of a text or option ("-length"); one text feature's range is "-supported".
TEST_F(CapabilityTableCrossTest, WrittenIntegerRangesBoundValueOrLengthByTheFeaturesSyntax) {
  const std::set<int32_t> boundsValue = {3 /* INTEGER */, 7 /* RANGEOFINTEGER */, 14 /* DATETIME */};
  const std::set<int32_t> boundsLength = {2 /* OPTION */, 5 /* STRING */, 13 /* BYTES */};
  std::set<int32_t> departing;
  for (const CapabilityTableRow* row = begin(); row != end() && row->nRow <= kLastWrittenRow; ++row) {
    const FeatureTableRow* feature = FeatureRow(row->nFeature);
    if (row->nType != kIntRange || feature == nullptr ||
        std::u16string_view(row->pszName).ends_with(u"-range"))
      continue;
    const bool length = std::u16string_view(row->pszName).ends_with(u"-length");
    if (!(length ? boundsLength : boundsValue).count(feature->nSyntax)) departing.insert(row->nRow);
  }
  EXPECT_EQ(departing, (std::set<int32_t>{449}));
}

}  // namespace

}  // namespace capabilitytablecrosstest
