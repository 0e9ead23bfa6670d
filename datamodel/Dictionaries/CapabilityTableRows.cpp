#include "CapabilityTableRows.h"

#include <algorithm>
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

namespace {

constexpr uint32_t KeyOfRow(size_t iRow) {
  const PackedCapabilityRow& p = kaoPackedCapabilityRows[iRow];
  return CapabilityId::GetValueForChecksumStatic(static_cast<DataModelIds::tagFeatureEnum>(p.nFeature),
                                                 static_cast<DataModelIds::CapabilityTypeEnum>(p.nType));
}

struct KeyAndRow {
  uint32_t uKey;
  uint32_t uRow;
};

// The rows by key, sorted as the library is built: the primary index finds a
// key's row without filing every key in a map first.
constexpr std::array<KeyAndRow, kcCapabilityRows> kaoRowsByKey = [] {
  std::array<KeyAndRow, kcCapabilityRows> ao{};
  for (size_t i = 0; i < kcCapabilityRows; ++i) ao[i] = {KeyOfRow(i), static_cast<uint32_t>(i)};
  std::sort(ao.begin(), ao.end(), [](const KeyAndRow& a, const KeyAndRow& b) { return a.uKey < b.uKey; });
  return ao;
}();

// A key two rows share would be found only at its first use, by one row.
constexpr bool kfOneRowAKey = [] {
  for (size_t i = 1; i < kcCapabilityRows; ++i)
    if (kaoRowsByKey[i - 1].uKey == kaoRowsByKey[i].uKey) return false;
  return true;
}();
static_assert(kfOneRowAKey, "CapabilityTable.tsv: two rows have one capability key");

}  // namespace

uint32_t GetCapabilityTableRowKey(size_t iRow) { return KeyOfRow(iRow); }

int32_t GetCapabilityTableRowOfKey(uint32_t uKey) {
  const auto kit = std::lower_bound(kaoRowsByKey.begin(), kaoRowsByKey.end(), uKey,
                                    [](const KeyAndRow& kro, uint32_t u) { return kro.uKey < u; });
  return kit != kaoRowsByKey.end() && kit->uKey == uKey ? static_cast<int32_t>(kit->uRow) : -1;
}
