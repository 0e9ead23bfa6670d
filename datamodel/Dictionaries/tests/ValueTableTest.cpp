#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AttributeValue.h"
#include "DataModelIds.h"
#include "TestText.h"
#include "ValueTableRows.h"

namespace DM = DataModelIds;

namespace valuetabletest {

namespace {

std::vector<ValueTableRow> Rows() {
  return {GetValueTableRows(), GetValueTableRows() + GetValueTableRowCount()};
}

using ordantest::Narrow;

std::vector<int32_t> Features(const ValueTableRow& row) {
  return {row.pnFeatures, row.pnFeatures + row.nFeatures};
}

// The row of a value number, or null.
const ValueTableRow* Find(int32_t nValue) {
  for (size_t i = 0; i < GetValueTableRowCount(); ++i)
    if (GetValueTableRows()[i].nValue == nValue) return &GetValueTableRows()[i];
  return nullptr;
}

// Position of a value number in the listed order, or -1.
long Position(int32_t nValue) {
  const ValueTableRow* row = Find(nValue);
  return row ? static_cast<long>(row - GetValueTableRows()) : -1;
}

// The name index key: the feature number as at least five digits, then the keyword.
std::u16string NameKey(int32_t nFeature, const char16_t* pszKeyword) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%.5d", static_cast<int>(nFeature));
  std::u16string key(digits, digits + std::char_traits<char>::length(digits));
  return key + pszKeyword;
}

std::map<int32_t, std::vector<int32_t>> ValuesByFeature() {
  std::map<int32_t, std::vector<int32_t>> values;
  for (const auto& row : Rows())
    for (int32_t feature : Features(row)) values[feature].push_back(row.nValue);
  return values;
}

}  // namespace

TEST(ValueTableTest, BuildersAddTheirRowsInSpans) {
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 3114u);

  // Every builder adds 91 rows, but the first (92), the 19th (54) and the last (56).
  std::map<int32_t, int> counts;
  for (size_t i = 0; i < rows.size(); ++i) {
    ++counts[rows[i].nBuilder];
    if (i > 0) {
      ASSERT_LE(rows[i - 1].nBuilder, rows[i].nBuilder) << "row " << i + 1;
    }
  }
  ASSERT_EQ(counts.size(), 35u);
  for (const auto& [builder, count] : counts) {
    SCOPED_TRACE(builder);
    EXPECT_EQ(count, builder == 1 ? 92 : builder == 19 ? 54 : builder == 35 ? 56 : 91);
  }

  // Rows are counted from 1, as the builders' groups are.
  struct Span {
    int32_t nFirstBuilder, nLastBuilder;
    size_t nFirstRow, nLastRow;
  };
  for (const Span& span : {Span{1, 11, 1, 1002}, Span{12, 23, 1003, 2057}, Span{24, 35, 2058, 3114},
                           Span{12, 12, 1003, 1093}, Span{19, 19, 1640, 1693}, Span{20, 20, 1694, 1784}}) {
    SCOPED_TRACE(testing::Message() << "builders " << span.nFirstBuilder << "-" << span.nLastBuilder);
    EXPECT_EQ(rows[span.nFirstRow - 1].nBuilder, span.nFirstBuilder);
    EXPECT_EQ(rows[span.nLastRow - 1].nBuilder, span.nLastBuilder);
    if (span.nFirstRow > 1) {
      EXPECT_EQ(rows[span.nFirstRow - 2].nBuilder, span.nFirstBuilder - 1);
    }
    if (span.nLastRow < rows.size()) {
      EXPECT_EQ(rows[span.nLastRow].nBuilder, span.nLastBuilder + 1);
    }
  }
}

TEST(ValueTableTest, ValueNumbersAreDistinctAndStatic) {
  std::set<int32_t> values;
  for (const auto& row : Rows()) {
    EXPECT_TRUE(values.insert(row.nValue).second) << row.nValue << " twice";
    EXPECT_GE(row.nValue, DataModelIds::VAL_UNSPECIFIED);
    EXPECT_LT(row.nValue, DataModelIds::VAL_FIRST_DYNAMIC_ENUM_VALUE);
  }
  EXPECT_EQ(values.size(), 3114u);
  EXPECT_EQ(*values.begin(), 5001);
  EXPECT_EQ(*values.rbegin(), 11341);

  // Numbers inside the runs that no built-in value carries.
  for (int32_t gap : {6286, 6763, 7152, 7806, 7823, 8101, 8103, 8104, 8346, 8350, 8815, 8819, 9254,
                      9255, 9256, 9608, 9609, 9838, 9840, 6049, 6059, 6082, 6084, 9472, 9479}) {
    SCOPED_TRACE(gap);
    EXPECT_EQ(Find(gap), nullptr);
  }
}

TEST(ValueTableTest, FirstRowIsTheWildcardValue) {
  const ValueTableRow& first = GetValueTableRows()[0];
  EXPECT_EQ(first.nBuilder, 1);
  EXPECT_EQ(first.nValue, DataModelIds::VAL_UNSPECIFIED);
  EXPECT_EQ(std::u16string(first.pszKeyword), u"unspecified");
  EXPECT_EQ(Features(first), std::vector<int32_t>{DataModelIds::FEAT_ANY});
  EXPECT_EQ(ValuesByFeature().at(DataModelIds::FEAT_ANY), std::vector<int32_t>{5001});
}

TEST(ValueTableTest, EveryRowIsAnOptionOfOneToNineteenFeatures) {
  int32_t widest = 0;
  for (const auto& row : Rows()) {
    SCOPED_TRACE(row.nValue);
    EXPECT_EQ(row.nSyntax, AttributeValue::AVTE_OPTION);
    ASSERT_NE(row.pszKeyword, nullptr);
    const std::string keyword = Narrow(row.pszKeyword);
    EXPECT_FALSE(keyword.empty());
    EXPECT_TRUE(std::all_of(keyword.begin(), keyword.end(), [](char c) { return c >= 0x20 && c <= 0x7e; }))
        << keyword;
    EXPECT_GE(row.nFeatures, 1);
    EXPECT_LE(row.nFeatures, 19);
    widest = std::max(widest, row.nFeatures);
    if (row.nBuilder <= 19) {
      EXPECT_EQ(row.nFeatures, 1) << "builders 1-19 give one owner per row";
    }
    const auto features = Features(row);
    EXPECT_EQ(std::set<int32_t>(features.begin(), features.end()).size(), features.size()) << "owner twice";
    for (int32_t feature : features) {
      EXPECT_GT(feature, DataModelIds::FEATURE_ENUMS_BASE);
      EXPECT_LE(feature, 4999);
    }
  }
  EXPECT_EQ(widest, 19);
}

TEST(ValueTableTest, NameKeysAreDistinct) {
  std::map<std::u16string, int32_t> keys;
  size_t owners = 0;
  for (const auto& row : Rows()) {
    for (int32_t feature : Features(row)) {
      ++owners;
      const auto [at, added] = keys.emplace(NameKey(feature, row.pszKeyword), row.nValue);
      EXPECT_TRUE(added) << "feature " << feature << " has " << Narrow(row.pszKeyword) << " as " << at->second
                         << " and " << row.nValue;
    }
  }
  EXPECT_EQ(keys.size(), owners);

  // No feature has two keywords that differ in letter case alone.
  std::set<std::pair<int32_t, std::string>> folded;
  for (const auto& row : Rows()) {
    std::string keyword = Narrow(row.pszKeyword);
    std::transform(keyword.begin(), keyword.end(), keyword.begin(),
                   [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    for (int32_t feature : Features(row))
      EXPECT_TRUE(folded.emplace(feature, keyword).second) << feature << " " << keyword;
  }

  struct Key {
    const char16_t* pszKey;
    int32_t nValue;
  };
  for (const Key& key :
       {Key{u"00001unspecified", 5001}, Key{u"00054Enabled", 8391}, Key{u"01054Enabled", 11037},
        Key{u"00087none", 5591},
        Key{u"00323"
            u"1000",
            8040},
        Key{u"00123srgb", 6012}, Key{u"00162custom-media-type-1", 10801},
        Key{u"00175custom-media-type-1", 10650}, Key{u"00093none", 5640}, Key{u"00447none", 5530},
        Key{u"00444none", 6930}, Key{u"00732na-number-10-envelope", 6441},
        Key{u"00162na-number-10-envelope", 8936}}) {
    SCOPED_TRACE(Narrow(key.pszKey));
    const auto found = keys.find(key.pszKey);
    ASSERT_NE(found, keys.end());
    EXPECT_EQ(found->second, key.nValue);
  }
  EXPECT_EQ(keys.count(u"00008none"), 0u);
  EXPECT_EQ(keys.count(u"00162iso-a0xsynchro-white"), 0u) << "the family is spelled isa-";
}

TEST(ValueTableTest, RowsKeepTheListedOrderNotNumberOrder) {
  // Runs of value numbers as the builders add them, next to one another.
  const std::vector<std::vector<int32_t>> runs = {
      {9975, 11315, 9976},           // colorant: "white" between "yellow" and "use-ready"
      {11152, 11151, 11150, 11093},  // colorant-name starts falling
      {8221, 11028, 8222},           // confirmation-sheet
      {6285, 6287},                  // finishings skips 6286
      {6291, 6292},                  // finishings runs from builder 2 into 3
      {11209, 11208},                // installable-output-bin-center-actual
      {7802, 7803},                  // output delivery unit runs from builder 4 into 5
      {8620, 8621},                  // secure print: end of builder 11, start of builder 12
      {9680, 9681},                  // job notification: end of builder 12, start of builder 13
      {9147, 10801},                 // custom7, then the numbered custom media types
      {10950, 9148},                 // custom-media-type-150, then stationery
      {11086, 9458},                 // kvnd-tray4-feed8, then kvnd-tray1-insert-a
      {10159, 11327, 10160},         // labels-plastic among the glossy stationery
      {11314, 11220, 11221, 11329},  // fogra51 and gracol among the colour modes
      {5703, 9550, 9551, 5704},      // ignore-pdl and use-pdl among the halftone screens
      {5685, 5686},                  // halftone screens run from builder 34 into 35
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.front());
    const long first = Position(run.front());
    ASSERT_GE(first, 0);
    for (size_t i = 1; i < run.size(); ++i)
      EXPECT_EQ(Position(run[i]), first + static_cast<long>(i)) << run[i];
  }

  const auto rows = Rows();
  EXPECT_EQ(rows[Position(8620)].nBuilder, 11);
  EXPECT_EQ(rows[Position(8621)].nBuilder, 12);
  EXPECT_EQ(rows[Position(9975)].nBuilder, 1);
  EXPECT_EQ(rows.back().nValue, 6937);
  EXPECT_EQ(std::u16string(rows.back().pszKeyword), u"treated-coated");
  EXPECT_FALSE(std::is_sorted(rows.begin(), rows.end(), [](const ValueTableRow& a, const ValueTableRow& b) {
    return a.nValue < b.nValue;
  }));
}

TEST(ValueTableTest, RowsSharingOwnersFollowOneAnother) {
  // A run of rows with one owner list is never resumed later in the table.
  std::set<std::vector<int32_t>> seen;
  std::vector<int32_t> current;
  for (const auto& row : Rows()) {
    auto features = Features(row);
    if (features == current) continue;
    EXPECT_TRUE(seen.insert(features).second) << "owners of " << row.nValue << " come back";
    current = std::move(features);
  }
}

TEST(ValueTableTest, KeywordFiguresOfTheRows) {
  std::map<std::string, int> uses;
  std::map<std::string, int> lateUses;
  int32_t lateMin = 11342, lateMax = 0;
  size_t lateRows = 0;
  for (const auto& row : Rows()) {
    ++uses[Narrow(row.pszKeyword)];
    if (row.nBuilder >= 24) {
      ++lateRows;
      ++lateUses[Narrow(row.pszKeyword)];
      lateMin = std::min(lateMin, row.nValue);
      lateMax = std::max(lateMax, row.nValue);
    }
  }
  const auto repeated = [](const std::map<std::string, int>& counts) {
    return std::count_if(counts.begin(), counts.end(), [](const auto& entry) { return entry.second > 1; });
  };
  // 2455 distinct keywords: the rows give one more than the total that the builders' summary states.
  EXPECT_EQ(uses.size(), 2455u);
  EXPECT_EQ(repeated(uses), 430);
  struct Uses {
    const char* pszKeyword;
    int nUses;
  };
  for (const Uses& word : {Uses{"none", 34}, Uses{"not-installed", 30}, Uses{"installed", 25}, Uses{"on", 15},
                           Uses{"off", 17}, Uses{"standard", 16}, Uses{"automatic", 8}, Uses{"other", 8},
                           Uses{"use-ready", 7}, Uses{"1002", 0}}) {
    SCOPED_TRACE(word.pszKeyword);
    EXPECT_EQ(uses.count(word.pszKeyword) ? uses.at(word.pszKeyword) : 0, word.nUses);
  }

  EXPECT_EQ(lateRows, 1057u);
  EXPECT_EQ(lateMin, 5020);
  EXPECT_EQ(lateMax, 11329);
  EXPECT_EQ(lateUses.size(), 990u);
  EXPECT_EQ(repeated(lateUses), 64);
  EXPECT_EQ(std::count_if(lateUses.begin(), lateUses.end(),
                          [&](const auto& entry) { return uses[entry.first] > 1; }),
            342);
}

TEST(ValueTableTest, FeaturesHaveTheirValueCounts) {
  const auto values = ValuesByFeature();
  struct Count {
    int32_t nFeature;
    size_t nValues;
  };
  for (const Count& count : {Count{144, 58},    // finishings, over builders 2 and 3
                             Count{263, 115},   // installable-output-delivery-unit-actual, builders 4-6
                             Count{910, 39},    // printer-state-reasons, builders 8 and 9
                             Count{168, 106},   // the seven media-size features
                             Count{999, 106},   //
                             Count{175, 298},   // the five media-type features
                             Count{2411, 298},  //
                             Count{162, 667},   // the eleven media and input-tray features
                             Count{2335, 667},  //
                             Count{123, 93},    // the nineteen colour features
                             Count{137, 93},    //
                             Count{91, 72},     // the halftone features
                             Count{711, 3},     // tray-feed
                             Count{755, 3},     // pdl-override-supported
                             Count{311, 3},     // kvnd-margins
                             Count{323, 11},    // kvnd-ui-finshing-fold
                             Count{486, 2}}) {  // kvnd-device-secure-print-only, builders 11 and 12
    SCOPED_TRACE(count.nFeature);
    ASSERT_EQ(values.count(count.nFeature), 1u);
    EXPECT_EQ(values.at(count.nFeature).size(), count.nValues);
  }
  // 10025 from builder 8, then 10026-10063: the reasons end up without a gap.
  auto reasons = values.at(910);
  std::sort(reasons.begin(), reasons.end());
  EXPECT_EQ(reasons.front(), 10025);
  EXPECT_EQ(reasons.back(), 10063);
}

TEST(ValueTableTest, NamedValueIdsAgreeWithTheTable) {
  using namespace DataModelIds;
  struct Named {
    int32_t nValue;
    int32_t nFeature;
    const char16_t* pszKeyword;
  };
  for (const Named& named : {
           Named{VAL_UNSPECIFIED, FEAT_ANY, u"unspecified"},
           Named{VAL_PRINT_QUALITY_LEVEL_HIGHEST_RESOLUTION, 52, u"highest-resolution"},
           Named{VAL_PRINT_QUALITY_LEVEL_HIGHEST_QUALITY, 52, u"highest-quality"},
           Named{VAL_PRINT_QUALITY_LEVEL_HIGH_SPEED, 52, u"high-speed"},
           Named{VAL_NEUTRAL_GRAY_PURE_BLK, 57, u"pure-black"},
           Named{VAL_NEUTRAL_GRAY_COMPOSITE, 57, u"rich-black"},
           Named{VAL_PRINTER_CONTROLLER_FAMILY_TARVOS, 285, u"kvnd-tarvos"},
           Named{VAL_PRINTER_CONTROLLER_FAMILY_PELLOR, 285, u"kvnd-pellor"},
           Named{VAL_PRINTER_CONTROLLER_FAMILY_QUILLON, 285, u"kvnd-quillon"},
           Named{VAL_PRINTER_CONTROLLER_FAMILY_FENNICK, 285, u"kvnd-fennick"},
           Named{VAL_PRINTER_CONTROLLER_FAMILY_SORVANE, 285, u"kvnd-sorvane"},
           Named{VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK, 285, u"kvnd-tidewick"},
           Named{VAL_PRINTER_CONTROLLER_FAMILY_A1, 285, u"kvnd-a1"},
           Named{VAL_PRINTER_CONTROLLER_FAMILY_DAREVI, 285, u"kvnd-darevi"},
           Named{VAL_PRINTER_COMPANY_NAME_ORDAN, 607, u"kvnd-printer-company-name-ordan"},
           Named{VAL_PRINTER_COMPANY_NAME_VELMONT, 607, u"kvnd-printer-company-name-velmont"},
           Named{VAL_PRINTER_COMPANY_NAME_CORVANE, 607, u"kvnd-printer-company-name-corvane"},
           Named{VAL_PRINTER_COMPANY_NAME_VANTREL, 607, u"kvnd-printer-company-name-vantrel"},
       }) {
    SCOPED_TRACE(named.nValue);
    const ValueTableRow* row = Find(named.nValue);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Features(*row), std::vector<int32_t>{named.nFeature});
    EXPECT_EQ(std::u16string(row->pszKeyword), named.pszKeyword);
  }
  // The named print-quality, grey-line and controller values hold their features' lists.
  const auto values = ValuesByFeature();
  EXPECT_EQ(values.at(285).size(), 8u);
  EXPECT_EQ(values.at(607).size(), 4u);
}

TEST(ValueTableTest, NamedPageSizesAreMediaSizeOptions) {
  // The named page-size table's 99 values, keyword as the value dictionary spells it.
  struct PageSize {
    int32_t nValue;
    const char16_t* pszKeyword;
  };
  static const PageSize kPageSizes[] = {
      {6430, u"na-letter"},
      {6436, u"iso-a4"},
      {6431, u"ledger"},
      {6432, u"na-legal"},
      {6433, u"invoice"},
      {6434, u"executive"},
      {6435, u"iso-a3"},
      {6437, u"iso-a5"},
      {6438, u"jis-b4"},
      {6439, u"jis-b5"},
      {6440, u"folio"},
      {6441, u"na-number-10-envelope"},
      {6442, u"iso-designated-long-envelope-dl"},
      {6443, u"iso-c5-envelope-c5"},
      {6444, u"iso-c4-envelope-c4"},
      {6445, u"iso-c6-envelope-c6"},
      {6448, u"iso-b4"},
      {6446, u"iso-b5-envelope-b5"},
      {6447, u"na-3.875x7.5-envelope-monarch"},
      {6449, u"jp-hagaki-postcard"},
      {6450, u"na-letter-cover"},
      {6451, u"na-12x18"},
      {6515, u"12x17_99"},
      {6452, u"iso-a6"},
      {6453, u"jp-reply-postcard"},
      {6454, u"jis-b6"},
      {6455, u"iso-b5"},
      {6456, u"na-5.25x7.25-envelope-a7"},
      {6457, u"sra3"},
      {6458, u"iso-a4-wide"},
      {6459, u"na-5x7"},
      {6460, u"iso-b6"},
      {6461, u"na-8x10"},
      {6516, u"na-8x10.5"},
      {6518, u"iso-a4-tab"},
      {6462, u"na-3x5"},
      {6511, u"na-3.5x5.5"},
      {6463, u"na-4x6"},
      {6464, u"na-postcard"},
      {6466, u"na-6x9"},
      {6467, u"na-7x10"},
      {6468, u"na-8x13"},
      {6469, u"na-9x14"},
      {6470, u"na-9.25x11.75-ferrolin"},
      {6471, u"na-9.5x11"},
      {6472, u"na-2up-6x9"},
      {6473, u"na-11x15"},
      {6474, u"na-12x18.5"},
      {6475, u"na-12x19"},
      {6476, u"na-12.6x18.5"},
      {6477, u"na-12.6x19.2"},
      {6733, u"na-12.5x18.5"},
      {6478, u"na-13x18"},
      {6479, u"na-13x19"},
      {6513, u"12_99x18"},
      {6514, u"12_99x19"},
      {6480, u"iso-b3"},
      {6481, u"iso-a5-wide"},
      {6482, u"metric-215x315-spanish-folio"},
      {6483, u"sra4"},
      {6484, u"taiwan-815"},
      {6485, u"prc-8k-270x390"},
      {6486, u"taiwan-16K-194x267"},
      {6487, u"prc-16k-195x270"},
      {6488, u"metric-210x270"},
      {6489, u"metric-210x330"},
      {6490, u"metric-215x275"},
      {6491, u"iso-220x330"},
      {6492, u"metric-226x310"},
      {6493, u"metric-252x358"},
      {6494, u"metric-310x432"},
      {6495, u"metric-328x453"},
      {6496, u"na-6x9-envelope"},
      {6497, u"na-9x12-envelope"},
      {6499, u"metric-220x312-envelope"},
      {6500, u"na-6x9-envelope-open"},
      {6501, u"na-7x10-envelope-open"},
      {6502, u"metric-178x254-envelope-open"},
      {6503, u"iso-c5-envelope-open"},
      {6504, u"metric-215x330"},
      {6505, u"na-5.5x7"},
      {6506, u"na-4.375x6.5-envelope-5.5"},
      {6529, u"na-4.375x5.75-envelope-5.5"},
      {6507, u"na-3.625x6.5-envelope-6.75"},
      {6519, u"jp-240x332-envelope-kakugata-2-gou"},
      {6508, u"jp-120x235-envelope-choukei-3-gou"},
      {6509, u"jp-90x205-envelope-choukei-4-gou"},
      {6510, u"na-number-9-envelope"},
      {6522, u"jp-114x162-envelope-youkei-2-gou"},
      {6523, u"jp-98x148-envelope-youkei-3-gou"},
      {6524, u"jp-105x235-envelope-youkei-4-gou"},
      {6525, u"jp-229x324-envelope-kakugata-20-gou"},
      {6526, u"jp-162x229-envelope-kakugata-6-gou"},
      {6527, u"jp-120x235-envelope-you-choukei-3-gou"},
      {6512, u"na-8.5x13.4"},
      {11213, u"sa-216x343-oficio"},
      {6528, u"na-4.25x5.5-postcard"},
      {10960, u"metric-210x900-banner"},
      {10961, u"metric-297x1200-banner"},
  };
  static_assert(std::size(kPageSizes) == 99);
  std::set<int32_t> seen;
  for (const PageSize& size : kPageSizes) {
    SCOPED_TRACE(size.nValue);
    EXPECT_TRUE(seen.insert(size.nValue).second);
    const ValueTableRow* row = Find(size.nValue);
    ASSERT_NE(row, nullptr);
    const auto features = Features(*row);
    EXPECT_NE(std::find(features.begin(), features.end(), DM::FEAT_MEDIA_SIZE_OPTION), features.end());
    EXPECT_EQ(std::u16string(row->pszKeyword), size.pszKeyword);
  }
}

}  // namespace valuetabletest
