#include "CapabilityTableRows.h"

#include <array>
#include <iterator>

#include "CapabilityId.h"
#include "PackedTexts.h"

namespace {

constexpr CapabilityTableRow kaoCapabilitySourceRows[] = {
#define ORDAN_CAPABILITY_ROW(builder, row, name, feature, keyword, type, item, syntax, qtsy, flag) \
  {builder, row, name, feature, keyword, type, (item) != 0, syntax, qtsy, flag},
#include "CapabilityTable.inc"
#undef ORDAN_CAPABILITY_ROW
};

constexpr size_t kcCapabilityRows = std::size(kaoCapabilitySourceRows);

// The rows as the library holds them: numbers, no pointers; row i's texts
// are text i of kCapabilityNames and kCapabilityFeatureKeywords.
struct PackedCapabilityRow {
  int32_t nBuilder;
  int32_t nRow;
  int32_t nFeature;
  int32_t nType;
  bool bListOfValuesItem;
  int32_t nSyntax;
  int32_t nQtsySyntax;
  int32_t nQtsyDefinedFlag;
};

constexpr std::array<PackedCapabilityRow, kcCapabilityRows> kaoPackedCapabilityRows = [] {
  std::array<PackedCapabilityRow, kcCapabilityRows> aoRows{};
  for (size_t i = 0; i < kcCapabilityRows; ++i) {
    const CapabilityTableRow& r = kaoCapabilitySourceRows[i];
    aoRows[i] = {r.nBuilder, r.nRow, r.nFeature, r.nType, r.bListOfValuesItem, r.nSyntax, r.nQtsySyntax, r.nQtsyDefinedFlag};
  }
  return aoRows;
}();

constexpr auto kCapabilityNameOf = [](size_t i) { return kaoCapabilitySourceRows[i].pszName; };
constexpr auto kCapabilityNames = PackTexts<PackedUnitsOf(kcCapabilityRows, kCapabilityNameOf), kcCapabilityRows>(kCapabilityNameOf);
constexpr auto kCapabilityFeatureKeywordOf = [](size_t i) { return kaoCapabilitySourceRows[i].pszFeatureKeyword; };
constexpr auto kCapabilityFeatureKeywords = PackTexts<PackedUnitsOf(kcCapabilityRows, kCapabilityFeatureKeywordOf), kcCapabilityRows>(kCapabilityFeatureKeywordOf);

}  // namespace

CapabilityTableRow GetCapabilityTableRow(size_t iRow) {
  const PackedCapabilityRow& p = kaoPackedCapabilityRows[iRow];
  return {p.nBuilder, p.nRow,    kCapabilityNames[iRow],   p.nFeature,       kCapabilityFeatureKeywords[iRow],
          p.nType,    p.bListOfValuesItem, p.nSyntax, p.nQtsySyntax, p.nQtsyDefinedFlag};
}

const CapabilityTableRow* GetCapabilityTableRows() { return AllTableRows(kcCapabilityRows, GetCapabilityTableRow); }

size_t GetCapabilityTableRowCount() { return kcCapabilityRows; }

int32_t GetCapabilityTableRowBuilder(size_t iRow) { return kaoPackedCapabilityRows[iRow].nBuilder; }

uint32_t GetCapabilityTableRowKey(size_t iRow) {
  const PackedCapabilityRow& p = kaoPackedCapabilityRows[iRow];
  return CapabilityId::GetValueForChecksumStatic(static_cast<DataModelIds::tagFeatureEnum>(p.nFeature),
                                                 static_cast<DataModelIds::CapabilityTypeEnum>(p.nType));
}
