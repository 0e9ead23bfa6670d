/*
 * Checks the generated feature table itself, row by row, without building a dictionary from it.
 * The helpers at the top turn the table into a list in table order or into maps by feature number
 * and by keyword, and the tests walk these views. Some tests hold rules that span rows, such as
 * unique numbers and names, context features paired with base features, and closed groups of same
 * values; others pin exact counts and sample rows. The tests share no changing state and can run
 * in any order, but several totals depend on one another, so a row added or removed has to be
 * followed through all of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DataModelIds.h"
#include "FeatureTableRows.h"
#include "TestText.h"

namespace featuretabletest {

namespace {

using Row = FeatureTableRow;

// No row may carry this as its own nSyntax. A list row stores the syntax of one item there and
// shows that it is a list through fListOfValues and nQtsySyntax.
constexpr int32_t kSyntaxListOfValues = 11;
constexpr int32_t kSyntaxListOfAttributes = 12;
constexpr int32_t kQtsyCollection = 416;
// First and, with kQtsyOneSetOfCollection, last number of an unbroken inclusive run, 417 to 432.
// kQtsyCollection, 416, lies just below it, so a single collection does not count as a list.
constexpr int32_t kQtsyFirstOneSetOf = 417;
constexpr int32_t kQtsyOneSetOfCollection = 432;
constexpr int32_t kUnmanagedContextParent = 132;
constexpr int32_t kManagedContextParent = 133;
constexpr int32_t kQtsyContextParent = 134;
constexpr int32_t kHasXxxDefault = 222;

// The pointers lead into the table's own array, and position i in the result is row i of the
// table. The builder test relies on that order.
std::vector<const Row*> AllRows() {
  std::vector<const Row*> rows;
  const Row* kpoRows = GetFeatureTableRows();
  for (size_t i = 0; i < GetFeatureTableRowCount(); ++i) rows.push_back(&kpoRows[i]);
  return rows;
}

using ordantest::Narrow;

// Copies the row's list in its stored order, which the group test needs. A count of 0 gives an
// empty vector.
std::vector<int32_t> SameValues(const Row& kroRow) {
  return std::vector<int32_t>(kroRow.pnSameValues, kroRow.pnSameValues + kroRow.nSameValues);
}

// emplace keeps the first row when a number occurs twice, so this map would hide a duplicate.
// Uniqueness is therefore tested on AllRows() and not on this map.
std::map<int32_t, const Row*> ByFeature() {
  std::map<int32_t, const Row*> rows;
  for (const Row* kpoRow : AllRows()) rows.emplace(kpoRow->nFeature, kpoRow);
  return rows;
}

// Like ByFeature(), this keeps the first of two equal keywords; the uniqueness test for keywords
// walks the rows themselves.
std::map<std::string, const Row*> ByKeyword() {
  std::map<std::string, const Row*> rows;
  for (const Row* kpoRow : AllRows()) rows.emplace(Narrow(kpoRow->pszKeyword), kpoRow);
  return rows;
}

// The dictionary's deprecated feature numbers: none of them has a row.
std::set<int32_t> DeprecatedFeatures() {
  // Both ends of a pair belong to the range: {12, 14} stands for 12, 13 and 14, and {1, 1} for the
  // single number 1.
  static const std::pair<int32_t, int32_t> kaRanges[] = {
      {1, 1},       {7, 7},       {10, 10},     {12, 14},     {17, 20},     {22, 22},     {34, 35},
      {42, 42},     {49, 49},     {56, 56},     {61, 61},     {165, 167},   {169, 171},   {194, 194},
      {218, 218},   {222, 229},   {234, 235},   {258, 258},   {261, 261},   {275, 276},   {280, 280},
      {287, 290},   {296, 310},   {330, 331},   {338, 340},   {349, 349},   {355, 362},   {378, 378},
      {385, 385},   {387, 387},   {393, 393},   {411, 411},   {426, 427},   {430, 430},   {433, 433},
      {453, 456},   {465, 466},   {474, 476},   {479, 481},   {484, 484},   {491, 491},   {515, 526},
      {547, 564},   {592, 592},   {601, 603},   {627, 627},   {648, 649},   {669, 670},   {674, 674},
      {677, 681},   {683, 686},   {688, 690},   {700, 703},   {760, 760},   {766, 766},   {768, 768},
      {773, 775},   {784, 784},   {796, 796},   {811, 811},   {845, 846},   {850, 851},   {940, 940},
      {964, 964},   {1023, 1025},
  };
  // A set, so numbers covered by two overlapping ranges would count once. The caller compares the
  // size with 170, which exposes a range that was mistyped or entered twice.
  std::set<int32_t> numbers;
  for (const auto& [nFirst, nLast] : kaRanges) {
    for (int32_t n = nFirst; n <= nLast; ++n) numbers.insert(n);
  }
  return numbers;
}

}  // namespace

// The table is one run of rows per builder, and nRow starts again at 1 in each run. Feature 704,
// row 90 of builder 16, thus sits at index 81 + 14 * 91 + 89 = 1444.
TEST(FeatureTableTest, BuildersAddTheirRunsOfRowsInTableOrder) {
  // Count, first and last keyword of each builder.
  struct Builder {
    int32_t nRows;
    const char* pszFirst;
    const char* pszLast;
  };
  const Builder kaBuilders[] = {
      {81, "adjust-custom-color-col-context", "kvnd-watermark-col-context"},
      {91, "adjust-bw-darkness-mode", "document-reading-orientation"},
      {91, "edge-enhancement-col", "installable-ram-disk-actual"},
      {91, "installable-secure-digital-card-actual", "media-mismatch-size-policy"},
      {91, "media-order-count", "rendering-intent-text"},
      {91, "requested-attributes", "kvnd-application-name"},
      {91, "kvnd-application-saved-settings-allowed", "kvnd-device-configure-job-type-normal"},
      {91, "kvnd-device-configure-job-type-personal-print", "kvnd-job-accounting-user-id-passcode"},
      {91, "kvnd-job-accounting-user-id-passcode-encryption", "kvnd-msdevcap-input-tray"},
      {91, "kvnd-named-paper-attribute-preference", "kvnd-priv-nl-move-up"},
      {91, "kvnd-priv-nl-move-up-enabled", "kvnd-priv-ui-dfafinisher-button-remove-profile"},
      {91, "kvnd-priv-ui-disable-button", "kvnd-priv-ui-inserts-range-string"},
      {91, "kvnd-priv-ui-installable-options-supported", "kvnd-priv-ui-passcode-management-type"},
      {91, "kvnd-priv-ui-passcode-required-msg", "kvnd-priv-ui-temp-string"},
      {91, "kvnd-priv-ui-transparency-separators", "kvnd-ui-cdr-output-gloss-level"},
      {91, "kvnd-ui-cdr-output-gloss-scope", "kvnd-watermark-drawmode"},
      {11, "kvnd-watermark-firstpage", "y-side2-image-shift"},
  };
  const std::vector<const Row*> rows = AllRows();
  // Fatal, because the run lengths above add up to the same number: 81 + 15 * 91 + 11 = 1457.
  ASSERT_EQ(rows.size(), 1457u);

  // Runs on across the builders and is never reset, so each run must start exactly where the one
  // before it ended. Builder 2 covers the indexes 81 to 171.
  size_t nIndex = 0;
  for (int32_t nBuilder = 1; nBuilder <= 17; ++nBuilder) {
    SCOPED_TRACE("builder " + std::to_string(nBuilder));
    const Builder& kroBuilder = kaBuilders[nBuilder - 1];
    // Must stop the test before the inner loop reads past the end of rows.
    ASSERT_LE(nIndex + kroBuilder.nRows, rows.size());
    for (int32_t nRow = 1; nRow <= kroBuilder.nRows; ++nRow, ++nIndex) {
      EXPECT_EQ(rows[nIndex]->nBuilder, nBuilder);
      EXPECT_EQ(rows[nIndex]->nRow, nRow);
    }
    // nIndex now stands one past the run, so the run's first row is nRows back and its last row is
    // one back.
    EXPECT_EQ(Narrow(rows[nIndex - kroBuilder.nRows]->pszKeyword), kroBuilder.pszFirst);
    EXPECT_EQ(Narrow(rows[nIndex - 1]->pszKeyword), kroBuilder.pszLast);
  }
  EXPECT_EQ(nIndex, rows.size());
}

// A field read in place is the made row's, for every row and policy: the
// look-ups that walk the rows read fields alone.
TEST(FeatureTableTest, FieldsReadInPlaceAreTheMadeRowsFields) {
  // Keeps the loop from passing on an empty or nearly empty table; the exact count is checked by
  // the builder test.
  ASSERT_GT(GetFeatureTableRowCount(), 1000u);
  size_t cWithDefaultName = 0;
  for (size_t i = 0; i < GetFeatureTableRowCount(); ++i) {
    SCOPED_TRACE(i);
    const FeatureTableRow r = GetFeatureTableRow(i);
    EXPECT_EQ(GetFeatureTableRowNumber(i), r.nFeature);
    EXPECT_EQ(GetFeatureTableRowBuilder(i), r.nBuilder);
    for (int32_t p = 0; p < FeatureTableRow::POLICY_COUNT; ++p)
      EXPECT_EQ(GetFeatureTableRowPolicy(i, static_cast<FeatureTableRow::PolicySlot>(p)), r.anPolicies[p]) << p;
    if (GetFeatureTableRowPolicy(i, FeatureTableRow::POLICY_XXX_DEFAULT) == DataModelIds::E_HAS_XXX_DEFAULT)
      ++cWithDefaultName;
  }
  // Both kinds of rows are met: the policy read is not one constant.
  EXPECT_GT(cWithDefaultName, 0u);
  // Together with the check above, this demands at least one row with the default-name policy and
  // one without it. A reader that returned the same policy for every row would fail here.
  EXPECT_LT(cWithDefaultName, GetFeatureTableRowCount());
}

// The numbers fall into three parts. From 2 to 1175 each number is either a row or deprecated,
// 1176 to 1999 stay empty, and from 2000 on gaps are allowed. The first part has 1174 numbers, 169
// of them deprecated, which leaves 1005 rows there and 452 in the last part.
TEST(FeatureTableTest, FeatureNumbersAreUniqueAndFillTheBuiltInRange) {
  const std::set<int32_t> kDeprecated = DeprecatedFeatures();
  // Checked first, since a wrong set would make the later checks for overlap and gaps meaningless.
  ASSERT_EQ(kDeprecated.size(), 170u);

  std::set<int32_t> numbers;
  for (const Row* kpoRow : AllRows()) {
    SCOPED_TRACE(Narrow(kpoRow->pszKeyword));
    EXPECT_TRUE(numbers.insert(kpoRow->nFeature).second) << "feature " << kpoRow->nFeature << " twice";
    EXPECT_GE(kpoRow->nFeature, 2);
    EXPECT_LE(kpoRow->nFeature, 2475);
    EXPECT_FALSE(kpoRow->nFeature >= 1176 && kpoRow->nFeature <= 1999) << kpoRow->nFeature;
    EXPECT_EQ(kDeprecated.count(kpoRow->nFeature), 0u) << kpoRow->nFeature << " is deprecated";
  }
  EXPECT_EQ(numbers.size(), 1457u);
  EXPECT_EQ(*numbers.begin(), 2);
  EXPECT_EQ(*numbers.rbegin(), 2475);
  // Starts at 2 because 1 is deprecated and lies below the lowest row. A number that loses its row
  // has to be entered in DeprecatedFeatures() or this loop fails.
  for (int32_t n = 2; n <= 1175; ++n) {
    EXPECT_TRUE(numbers.count(n) == 1 || kDeprecated.count(n) == 1) << n << " is neither a row nor deprecated";
  }
}

TEST(FeatureTableTest, KeywordsAndDefaultNamesAreUnique) {
  std::set<std::string> keywords;
  // Holds keywords and derived default names together, as both are looked up in one name space. If
  // one row's keyword equals another row's keyword plus "-default", the second insertion fails,
  // whichever row comes first.
  std::set<std::string> nameKeys;
  size_t nDefaults = 0;
  for (const Row* kpoRow : AllRows()) {
    const std::string keyword = Narrow(kpoRow->pszKeyword);
    SCOPED_TRACE(keyword);
    // List rows all use "value" as their own name, so a keyword of that spelling could not tell
    // one feature from another.
    EXPECT_NE(keyword, "value");
    EXPECT_TRUE(keywords.insert(keyword).second) << "keyword twice";
    EXPECT_TRUE(nameKeys.insert(keyword).second);
    if (kpoRow->anPolicies[Row::POLICY_XXX_DEFAULT] == kHasXxxDefault) {
      ++nDefaults;
      EXPECT_TRUE(nameKeys.insert(keyword + "-default").second) << "name for defaults collides";
    }
    // The entry's own name: "value" for an item of a list of values, else the keyword.
    EXPECT_EQ(Narrow(kpoRow->pszName), kpoRow->fListOfValues ? "value" : keyword);
  }
  EXPECT_EQ(keywords.size(), 1457u);
  EXPECT_EQ(nDefaults, 136u);
  // 1457 keywords plus 136 default names. The dictionary's name index is tested against the same
  // total, so the two must change together.
  EXPECT_EQ(nameKeys.size(), 1593u);
}

TEST(FeatureTableTest, FormLExactlyOnTheOneSetOfSyntaxes) {
  std::map<std::pair<int32_t, int32_t>, int> pairs;
  size_t nListRows = 0;
  for (const Row* kpoRow : AllRows()) {
    SCOPED_TRACE(Narrow(kpoRow->pszKeyword));
    // Both bounds are inclusive. The flag and the syntax number must agree in both directions, so
    // changing one of them in a row means changing the other.
    const bool fOneSetOf = kpoRow->nQtsySyntax >= kQtsyFirstOneSetOf && kpoRow->nQtsySyntax <= kQtsyOneSetOfCollection;
    EXPECT_EQ(kpoRow->fListOfValues, fOneSetOf);
    EXPECT_NE(kpoRow->nSyntax, kSyntaxListOfValues);
    if (kpoRow->fListOfValues) {
      ++nListRows;
      ++pairs[{kpoRow->nSyntax, kpoRow->nQtsySyntax}];
    }
  }
  EXPECT_EQ(nListRows, 52u);
  // Syntax of one item with its 1setOf syntax, and how many rows have the pair.
  const std::map<std::pair<int32_t, int32_t>, int> kExpected = {
      {{12, 432}, 28}, {{2, 419}, 8}, {{7, 424}, 4}, {{2, 421}, 3}, {{5, 423}, 3},
      {{3, 418}, 2},   {{5, 419}, 2}, {{2, 420}, 1}, {{2, 431}, 1},
  };
  // Comparing whole maps also catches a pair that is not expected at all. The expected counts add
  // up to the 52 list rows checked above.
  EXPECT_EQ(pairs, kExpected);
}

TEST(FeatureTableTest, EveryEnumerationLiesInItsRange) {
  // The position of a pair is the policy slot it limits, so the order must follow PolicySlot. The
  // array takes its size from POLICY_COUNT: too many pairs do not compile, and a slot left without
  // a pair would get the range 0 to 0 and reject any other value.
  const std::array<std::pair<int32_t, int32_t>, Row::POLICY_COUNT> kaSlots = {{
      {110, 111}, {161, 162}, {21, 23}, {11, 13}, {31, 32}, {41, 48}, {51, 52}, {61, 64},
      {81, 84}, {91, 94}, {171, 172}, {181, 186}, {191, 195}, {101, 102}, {131, 134}, {221, 222},
  }};
  for (const Row* kpoRow : AllRows()) {
    SCOPED_TRACE(Narrow(kpoRow->pszKeyword));
    EXPECT_GE(kpoRow->nSyntax, 1);
    EXPECT_LE(kpoRow->nSyntax, 14);
    EXPECT_GE(kpoRow->nQtsySyntax, 401);
    EXPECT_LE(kpoRow->nQtsySyntax, 432);
    EXPECT_GE(kpoRow->nMode, 1);
    EXPECT_LE(kpoRow->nMode, 3);
    for (size_t nSlot = 0; nSlot < kaSlots.size(); ++nSlot) {
      EXPECT_GE(kpoRow->anPolicies[nSlot], kaSlots[nSlot].first) << "policy slot " << nSlot;
      EXPECT_LE(kpoRow->anPolicies[nSlot], kaSlots[nSlot].second) << "policy slot " << nSlot;
    }
  }
}

// The first pass goes from each context row to its base feature by cutting the suffix off the
// keyword; the second goes back from the possible parents and collects those no context row led
// to. Feature 705, "kvnd-watermark-col-context", leads to 704, "kvnd-watermark-col".
TEST(FeatureTableTest, ContextFeaturesPairWithTheirBaseFeatures) {
  const std::map<std::string, const Row*> kByKeyword = ByKeyword();
  const std::string kSuffix = "-context";
  // Policies 3 to 16 of every context feature; 1 and 2 follow the base feature.
  const std::vector<int32_t> kContextPolicies = {22, 13, 32, 41, 52, 62, 82, 91, 172, 181, 194, 101, 134, 221};

  std::set<std::string> bases;
  std::map<int32_t, int> baseParentTypes;
  for (const Row* kpoRow : AllRows()) {
    const std::string keyword = Narrow(kpoRow->pszKeyword);
    SCOPED_TRACE(keyword);
    const bool fContext = kpoRow->anPolicies[Row::POLICY_PARENT_TYPE] == kQtsyContextParent;
    // Checked before other rows are skipped, so it catches a context row under another builder as
    // well as an ordinary row under builder 1.
    EXPECT_EQ(fContext, kpoRow->nBuilder == 1) << "context features are exactly builder 1's rows";
    if (!fContext) continue;

    EXPECT_FALSE(kpoRow->fListOfValues);
    EXPECT_EQ(kpoRow->nSyntax, kSyntaxListOfAttributes);
    EXPECT_EQ(kpoRow->nQtsySyntax, kQtsyCollection);
    EXPECT_EQ(kpoRow->nMode, 1);
    EXPECT_EQ(kpoRow->nSameValues, 0);
    // The + 2 skips the capability source and the defined flag, which are compared with the base
    // feature further down.
    EXPECT_EQ(std::vector<int32_t>(kpoRow->anPolicies + 2, kpoRow->anPolicies + Row::POLICY_COUNT), kContextPolicies);

    // Needed before the substr below: for a keyword shorter than the suffix the unsigned
    // subtraction would wrap around.
    ASSERT_GT(keyword.size(), kSuffix.size());
    ASSERT_EQ(keyword.substr(keyword.size() - kSuffix.size()), kSuffix);
    const std::string base = keyword.substr(0, keyword.size() - kSuffix.size());
    const auto kItBase = kByKeyword.find(base);
    ASSERT_NE(kItBase, kByKeyword.end()) << "no base feature " << base;
    const Row& kroBase = *kItBase->second;
    const int32_t nParentType = kroBase.anPolicies[Row::POLICY_PARENT_TYPE];
    EXPECT_TRUE(nParentType == kUnmanagedContextParent || nParentType == kManagedContextParent);
    EXPECT_EQ(kroBase.nSyntax, kSyntaxListOfAttributes);
    // The base feature may itself be a list of collections, as 723 is with syntax 432, while its
    // context feature remains a single collection with 416.
    EXPECT_EQ(kroBase.nQtsySyntax, kroBase.fListOfValues ? kQtsyOneSetOfCollection : kQtsyCollection);
    EXPECT_EQ(kpoRow->anPolicies[Row::POLICY_CAPABILITY_SOURCE], kroBase.anPolicies[Row::POLICY_CAPABILITY_SOURCE]);
    EXPECT_EQ(kpoRow->anPolicies[Row::POLICY_QTSY_DEFINED], kroBase.anPolicies[Row::POLICY_QTSY_DEFINED]);
    bases.insert(base);
    ++baseParentTypes[nParentType];
  }
  // One base for each of builder 1's 81 rows, so no two context features share a base. The two
  // parent types below split the same 81 into 66 and 15.
  EXPECT_EQ(bases.size(), 81u);
  EXPECT_EQ(baseParentTypes[kUnmanagedContextParent], 66);
  EXPECT_EQ(baseParentTypes[kManagedContextParent], 15);

  // Every context parent has its context feature, but for "kvnd-job".
  std::vector<std::string> withoutContext;
  for (const Row* kpoRow : AllRows()) {
    const int32_t nParentType = kpoRow->anPolicies[Row::POLICY_PARENT_TYPE];
    if (nParentType != kUnmanagedContextParent && nParentType != kManagedContextParent) continue;
    const std::string keyword = Narrow(kpoRow->pszKeyword);
    if (bases.count(keyword) == 0) withoutContext.push_back(keyword);
  }
  EXPECT_EQ(withoutContext, std::vector<std::string>{"kvnd-job"});
  EXPECT_EQ(kByKeyword.at("kvnd-job")->nFeature, 2);
}

// A row's list leaves out the row itself, so no single list shows the full order of its group. The
// test rebuilds the possible orders from each list and keeps those that all members allow.
TEST(FeatureTableTest, SameValuesFormClosedGroupsInOneOrder) {
  const std::map<int32_t, const Row*> kByFeature = ByFeature();
  // For each group (its members, the row's own feature included), the orders
  // of the whole group that every member's list agrees with: the member put
  // back at some place of its own list.
  std::map<std::set<int32_t>, std::set<std::vector<int32_t>>> groupOrders;
  // 18 places so that nBuilder, 1 to 17, can be used directly as the index; place 0 stays 0.
  std::vector<int> rowsWithList(18, 0);
  for (const Row* kpoRow : AllRows()) {
    const std::vector<int32_t> kSame = SameValues(*kpoRow);
    if (kSame.empty()) continue;
    ++rowsWithList[kpoRow->nBuilder];
    SCOPED_TRACE(Narrow(kpoRow->pszKeyword));
    EXPECT_EQ(std::set<int32_t>(kSame.begin(), kSame.end()).size(), kSame.size()) << "a member twice";
    EXPECT_EQ(std::count(kSame.begin(), kSame.end(), kpoRow->nFeature), 0) << "lists itself";
    for (int32_t nMember : kSame) {
      const auto kItMember = kByFeature.find(nMember);
      // Fatal, as the next line reads through the iterator. It also lets the closing loop use at()
      // on group members without meeting an unknown number.
      ASSERT_NE(kItMember, kByFeature.end()) << "member " << nMember << " has no row";
      const std::vector<int32_t> kOther = SameValues(*kItMember->second);
      EXPECT_EQ(std::count(kOther.begin(), kOther.end(), kpoRow->nFeature), 1)
          << "member " << nMember << " does not list this row back";
    }

    std::set<int32_t> group(kSame.begin(), kSame.end());
    group.insert(kpoRow->nFeature);
    std::set<std::vector<int32_t>> orders;
    // The upper bound is inclusive because the row may also stand last. A list of n members gives
    // n + 1 candidate orders: feature 579 with {575, 591} gives 579 575 591, 575 579 591 and 575
    // 591 579.
    for (size_t nAt = 0; nAt <= kSame.size(); ++nAt) {
      std::vector<int32_t> order = kSame;
      order.insert(order.begin() + static_cast<std::ptrdiff_t>(nAt), kpoRow->nFeature);
      orders.insert(order);
    }
    // The key is the set of members without regard to order, so all rows of a group meet at one
    // entry. The first stores its candidates; for later ones emplace changes nothing and returns
    // the stored entry.
    auto [itGroup, fNew] = groupOrders.emplace(group, orders);
    if (!fNew) {
      std::set<std::vector<int32_t>> common;
      // std::set keeps both inputs sorted, as set_intersection requires. Example: 944 lists 193
      // 803 710 2069 2335 at its end, and 2069 lists 193 944 803 710 2335. The only order that
      // fits both ends in 193 944 803 710 2069 2335.
      std::set_intersection(itGroup->second.begin(), itGroup->second.end(), orders.begin(), orders.end(),
                            std::inserter(common, common.begin()));
      EXPECT_FALSE(common.empty()) << "the list disagrees with the group's order";
      // Narrows the candidates for the next member. An empty result stays empty, so after one
      // disagreement the remaining members of that group are reported too.
      itGroup->second = common;
    }
  }
  // Closed groups: every member of a group has the group as its own.
  for (const auto& [kGroup, kOrders] : groupOrders) {
    // Goes beyond the check in pairs above: two members could list each other and still differ
    // about a third. Here each member's list plus itself must equal the whole group.
    for (int32_t nMember : kGroup) {
      const Row& kroMember = *kByFeature.at(nMember);
      std::set<int32_t> own(kroMember.pnSameValues, kroMember.pnSameValues + kroMember.nSameValues);
      own.insert(nMember);
      EXPECT_EQ(own, kGroup) << "member " << nMember;
    }
  }
  // Rows with a list of their own, builder by builder.
  EXPECT_EQ(rowsWithList, (std::vector<int>{0, 0, 7, 12, 11, 14, 20, 10, 6, 20, 11, 1, 1, 1, 0, 12, 20, 2}));
}

// Samples compared field by field, with list rows and plain rows, empty and filled same-value
// lists, and the last rows of builders 1 and 17. They catch wrong values that still lie within the
// allowed ranges.
TEST(FeatureTableTest, RowsReadBackAsTheTablesGiveThem) {
  struct Expected {
    int32_t nFeature;
    int32_t nBuilder;
    int32_t nRow;
    const char* pszKeyword;
    bool fListOfValues;
    int32_t nSyntax;
    int32_t nQtsySyntax;
    int32_t nMode;
    // All policies in slot order. The whole vector is compared, so a new slot needs a value in
    // every sample.
    std::vector<int32_t> policies;
    // Compared in order, not as a set: the same members in another sequence fail.
    std::vector<int32_t> same;
  };
  const Expected kaExpected[] = {
      {705, 1, 81, "kvnd-watermark-col-context", false, 12, 416, 1,
       {111, 162, 22, 13, 32, 41, 52, 62, 82, 91, 172, 181, 194, 101, 134, 221}, {}},
      {704, 16, 90, "kvnd-watermark-col", false, 12, 416, 1,
       {111, 162, 23, 11, 32, 41, 52, 61, 81, 91, 171, 181, 192, 101, 132, 221}, {}},
      {723, 2, 4, "adjust-custom-color-col", true, 12, 432, 1,
       {110, 161, 22, 11, 32, 48, 52, 61, 81, 91, 171, 181, 192, 101, 132, 221}, {}},
      {673, 2, 36, "color-adjustment-set", false, 2, 415, 1,
       {110, 161, 23, 11, 32, 48, 52, 61, 81, 91, 171, 181, 192, 101, 131, 222},
       {123, 125, 124, 131, 130, 129, 693, 694, 293, 294, 295, 128, 127, 126, 143, 135, 136, 137}},
      {944, 3, 49, "input-tray-allowable", true, 2, 431, 3,
       {110, 161, 21, 11, 31, 41, 52, 62, 82, 92, 172, 181, 191, 101, 131, 221},
       {162, 163, 177, 573, 191, 193, 803, 710, 2069, 2335}},
      {730, 5, 12, "natural-language-adjustment-string", true, 5, 423, 1,
       {110, 161, 23, 11, 32, 48, 52, 61, 81, 91, 171, 181, 192, 101, 131, 222}, {}},
      {2, 8, 86, "kvnd-job", false, 12, 416, 1,
       {110, 161, 23, 11, 32, 48, 52, 61, 81, 91, 171, 181, 192, 101, 132, 221}, {}},
      // Builders 9 to 17 mostly keep the base set
      // 111 162 23 11 32 41 52 62 82 92 172 181 192 101 131 221 and change a few.
      {843, 9, 1, "kvnd-job-accounting-user-id-passcode-encryption", false, 2, 403, 2,
       {111, 162, 23, 13, 32, 41, 52, 62, 82, 91, 171, 181, 192, 101, 131, 221}, {1020, 639, 641, 848, 849, 844}},
      {579, 10, 7, "kvnd-named-paper-list-origin", false, 2, 403, 1,
       {111, 162, 22, 11, 32, 41, 52, 61, 81, 91, 171, 181, 192, 101, 131, 221}, {575, 591}},
      {1065, 10, 44, "kvnd-prev_media-type", false, 2, 415, 1,
       {110, 162, 23, 11, 32, 41, 52, 61, 81, 91, 171, 185, 191, 101, 131, 221}, {175, 859, 2411, 2410}},
      {461, 10, 40, "kvnd-personal-saved-jobs", true, 12, 432, 3,
       {111, 162, 21, 11, 32, 41, 52, 62, 82, 92, 172, 181, 194, 101, 132, 221}, {}},
      {2069, 13, 88, "kvnd-priv-ui-paper-source-number", false, 2, 403, 1,
       {111, 162, 23, 11, 32, 41, 52, 62, 82, 92, 172, 181, 192, 101, 131, 221},
       {162, 163, 177, 573, 191, 193, 944, 803, 710, 2335}},
      {462, 15, 70, "kvnd-shared-saved-jobs", true, 12, 432, 3,
       {111, 162, 21, 11, 32, 41, 52, 62, 82, 92, 172, 181, 194, 101, 132, 221}, {}},
      {937, 16, 83, "kvnd-unsupported-requested-attributes", true, 5, 419, 3,
       {111, 162, 22, 12, 32, 41, 52, 62, 82, 92, 172, 181, 192, 101, 131, 221}, {}},
      {98, 17, 11, "y-side2-image-shift", false, 4, 413, 1,
       {110, 161, 23, 11, 32, 48, 52, 61, 81, 91, 171, 181, 195, 101, 131, 222}, {}},
  };
  const std::map<int32_t, const Row*> kByFeature = ByFeature();
  for (const Expected& kroExpected : kaExpected) {
    SCOPED_TRACE(kroExpected.pszKeyword);
    const auto kIt = kByFeature.find(kroExpected.nFeature);
    // Ends the whole test, not just this sample, because the row is read through the iterator
    // next.
    ASSERT_NE(kIt, kByFeature.end());
    const Row& kroRow = *kIt->second;
    EXPECT_EQ(kroRow.nBuilder, kroExpected.nBuilder);
    EXPECT_EQ(kroRow.nRow, kroExpected.nRow);
    EXPECT_EQ(Narrow(kroRow.pszKeyword), kroExpected.pszKeyword);
    EXPECT_EQ(Narrow(kroRow.pszName), kroExpected.fListOfValues ? "value" : kroExpected.pszKeyword);
    EXPECT_EQ(kroRow.fListOfValues, kroExpected.fListOfValues);
    EXPECT_EQ(kroRow.nSyntax, kroExpected.nSyntax);
    EXPECT_EQ(kroRow.nQtsySyntax, kroExpected.nQtsySyntax);
    EXPECT_EQ(kroRow.nMode, kroExpected.nMode);
    EXPECT_EQ(std::vector<int32_t>(kroRow.anPolicies, kroRow.anPolicies + Row::POLICY_COUNT), kroExpected.policies);
    EXPECT_EQ(SameValues(kroRow), kroExpected.same);
  }
}

}  // namespace featuretabletest
