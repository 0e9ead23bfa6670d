#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "MsDevmodeTables.h"

namespace {

std::string LowerAscii(const char* psz) {
  std::string text(psz);
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

TEST(MsDevmodeTablesTest, FeatureTableHas37RowsOfThePlatformFeatures) {
  size_t cRows = 0;
  const MsFeatureRow* pTable = MsDevmodeTables::GetFeatureTable(cRows);
  ASSERT_EQ(cRows, 37u);
  std::set<int> features;
  for (size_t i = 0; i < cRows; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pTable[i].iTableRow, int(i));
    EXPECT_GE(pTable[i].eFeature, 3);
    EXPECT_LE(pTable[i].eFeature, 35);
    EXPECT_EQ(pTable[i].pszEnumName[0], u'F');
    EXPECT_EQ(pTable[i].pValueTable, nullptr);
    EXPECT_FALSE(pTable[i].fUnrecognized);
    // Only PDL and colour bits.
    EXPECT_EQ(pTable[i].ullMask & ~ULONGLONG(0x807C0 | 0x1800), 0u);
    features.insert(pTable[i].eFeature);
  }
  // Every platform feature has a row.
  EXPECT_EQ(features.size(), 33u);
  // The rows that never apply.
  std::set<size_t> never;
  for (size_t i = 0; i < cRows; ++i)
    if (pTable[i].ullMask == 0) never.insert(i);
  EXPECT_EQ(never, (std::set<size_t>{30, 31}));
}

TEST(MsDevmodeTablesTest, ValueTablesAreThirtyAndTheResolutionTablesOfTheGpdDriversAreEqual) {
  for (int iTable = MsDevmodeTables::kFirstValueTable; iTable <= MsDevmodeTables::kLastValueTable; ++iTable) {
    SCOPED_TRACE(iTable);
    const MsDmValueRow* pTable = MsDevmodeTables::GetValueTable(iTable);
    ASSERT_NE(pTable, nullptr);
    const size_t cRows = MsDevmodeTables::CountValueRows(pTable);
    EXPECT_GE(cRows, 2u);
    // Rows sharing a DEVMODE value exist only where reading must prefer the
    // earlier row: the N-up, booklet and both colour tables.
    const bool fSharesDmValues = iTable == 1 || iTable == 2 || iTable == 22 || iTable == 29;
    std::set<LONG> dmValues;
    std::set<std::string> keywords;
    size_t cKeywords = 0;
    for (size_t i = 0; i < cRows; ++i) {
      dmValues.insert(pTable[i].lDmValue);
      if (pTable[i].pszOptionKeyword != nullptr) {
        ++cKeywords;
        keywords.insert(LowerAscii(pTable[i].pszOptionKeyword));
      }
    }
    EXPECT_EQ(dmValues.size() < cRows, fSharesDmValues);
    // Keywords match without case: no two may differ by case alone.
    EXPECT_EQ(keywords.size(), cKeywords);
    // A table has keywords on all rows or on none.
    EXPECT_TRUE(cKeywords == 0 || cKeywords == cRows);
  }
  EXPECT_EQ(MsDevmodeTables::GetValueTable(0), nullptr);
  EXPECT_EQ(MsDevmodeTables::GetValueTable(31), nullptr);
  const MsDmValueRow* pT18 = MsDevmodeTables::GetValueTable(18);
  for (int iTable : {19, 20}) {
    SCOPED_TRACE(iTable);
    const MsDmValueRow* pOther = MsDevmodeTables::GetValueTable(iTable);
    ASSERT_EQ(MsDevmodeTables::CountValueRows(pOther), MsDevmodeTables::CountValueRows(pT18));
    for (size_t i = 0; i < MsDevmodeTables::CountValueRows(pT18); ++i) {
      EXPECT_EQ(pOther[i].lDmValue, pT18[i].lDmValue);
      EXPECT_EQ(pOther[i].lValueEnum, pT18[i].lValueEnum);
      EXPECT_EQ(std::u16string(pOther[i].pszDisplayName), std::u16string(pT18[i].pszDisplayName));
      EXPECT_STREQ(pOther[i].pszOptionKeyword, pT18[i].pszOptionKeyword);
      EXPECT_EQ(pOther[i].lPosition, pT18[i].lPosition);
    }
  }
  // A resolution's DEVMODE value is x * 65536 + y of its display name.
  for (int iTable : {17, 18}) {
    const MsDmValueRow* pTable = MsDevmodeTables::GetValueTable(iTable);
    for (size_t i = 0; i < MsDevmodeTables::CountValueRows(pTable); ++i) {
      const std::u16string name = pTable[i].pszDisplayName;
      const std::string text = std::to_string(pTable[i].lDmValue >> 16) + "x" +
                               std::to_string(pTable[i].lDmValue & 0xFFFF) + "dpi";
      const std::u16string expected(text.begin(), text.end());
      EXPECT_EQ(name, expected);
    }
  }
}

}  // namespace
