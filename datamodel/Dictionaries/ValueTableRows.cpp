#include "ValueTableRows.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

#include "PackedTexts.h"
#include "RowsByNumber.h"

namespace {

// The widest owner list of the table; a longer row fails to compile.
constexpr int kMaxFeaturesPerRow = 32;

struct ValueTableSourceRow {
  int32_t nBuilder;
  int32_t nValue;
  const char16_t* pszKeyword;
  int32_t nSyntax;
  int32_t anFeatures[kMaxFeaturesPerRow];
  int32_t nFeatures;
};

#define ORDAN_BRACES(...) \
  { __VA_ARGS__ }
#define ORDAN_COUNT(...) static_cast<int32_t>(std::initializer_list<int32_t>{__VA_ARGS__}.size())
#define ORDAN_VALUE_ROW(builder, value, keyword, syntax, features) \
  {builder, value, keyword, syntax, ORDAN_BRACES features, ORDAN_COUNT features},
constexpr ValueTableSourceRow kSourceRows[] = {
#include "ValueTable.inc"
};
#undef ORDAN_VALUE_ROW
#undef ORDAN_COUNT
#undef ORDAN_BRACES

constexpr size_t kValueRowCount = std::size(kSourceRows);

constexpr size_t kFeatureCount = [] {
  size_t n = 0;
  for (const auto& row : kSourceRows) n += static_cast<size_t>(row.nFeatures);
  return n;
}();

constexpr std::array<int32_t, kFeatureCount> kFeatures = [] {
  std::array<int32_t, kFeatureCount> features{};
  size_t at = 0;
  for (const auto& row : kSourceRows)
    for (int32_t i = 0; i < row.nFeatures; ++i) features[at++] = row.anFeatures[i];
  return features;
}();

// The rows as the library holds them: numbers and offsets, no pointers.
struct PackedValueRow {
  int32_t nBuilder;
  int32_t nValue;
  int32_t nSyntax;
  uint32_t uFeatures;  // into kFeatures
  int32_t nFeatures;
};

constexpr std::array<PackedValueRow, kValueRowCount> kPackedValueRows = [] {
  std::array<PackedValueRow, kValueRowCount> rows{};
  uint32_t at = 0;
  for (size_t i = 0; i < kValueRowCount; ++i) {
    const auto& source = kSourceRows[i];
    rows[i] = {source.nBuilder, source.nValue, source.nSyntax, at, source.nFeatures};
    at += static_cast<uint32_t>(source.nFeatures);
  }
  return rows;
}();

constexpr auto kValueKeywordOf = [](size_t i) { return kSourceRows[i].pszKeyword; };
constexpr auto kValueKeywords = PackTexts<PackedUnitsOf(kValueRowCount, kValueKeywordOf), kValueRowCount>(kValueKeywordOf);

// One beyond the largest owning feature.
constexpr int32_t kFeatureLimit = [] {
  int32_t n = 0;
  for (int32_t nFeature : kFeatures) n = std::max(n, nFeature + 1);
  return n;
}();

// The rows of each feature, in table order: kFeatureRows from
// kFeatureRowStarts[f] to kFeatureRowStarts[f + 1].
constexpr std::array<int32_t, kFeatureLimit + 1> kFeatureRowStarts = [] {
  std::array<int32_t, kFeatureLimit + 1> starts{};
  for (int32_t nFeature : kFeatures) ++starts[nFeature + 1];
  for (size_t f = 1; f < starts.size(); ++f) starts[f] += starts[f - 1];
  return starts;
}();

constexpr std::array<int32_t, kFeatureCount> kFeatureRows = [] {
  std::array<int32_t, kFeatureCount> rows{};
  std::array<int32_t, kFeatureLimit + 1> next = kFeatureRowStarts;
  for (size_t i = 0; i < kValueRowCount; ++i)
    for (int32_t k = 0; k < kSourceRows[i].nFeatures; ++k) rows[next[kSourceRows[i].anFeatures[k]]++] = static_cast<int32_t>(i);
  return rows;
}();

using ValueRowsByNumber = RowsByNumber<kSourceRows, &ValueTableSourceRow::nValue>;
static_assert(ValueRowsByNumber::kfFits, "ValueTable.tsv: the value numbers no longer fit the row-by-number table");
static_assert(ValueRowsByNumber::kfOneRowANumber, "ValueTable.tsv: two rows have one value number");

// Each row's keyword hashed as ValueTableKeywordHash does, so that the name
// index passes over the rows a key cannot name without reading them.
constexpr std::array<uint32_t, kValueRowCount> kKeywordHashes = [] {
  std::array<uint32_t, kValueRowCount> hashes{};
  for (size_t i = 0; i < kValueRowCount; ++i) {
    uint32_t h = 2166136261u;
    for (const char16_t* p = kSourceRows[i].pszKeyword; *p != 0; ++p) h = (h ^ static_cast<uint32_t>(*p)) * 16777619u;
    hashes[i] = h;
  }
  return hashes;
}();

// The name index files a feature's values when a key first meets the
// feature, and then only that feature's: two rows of one feature with one
// keyword would be refused only there, so the build refuses them here.
// With five digits at most, two features' "%.5d%s" texts never meet.
constexpr bool FeaturesHaveFiveDigitsAtMost() {
  for (int32_t nFeature : kFeatures)
    if (nFeature < 0 || nFeature > 99999) return false;
  return true;
}
static_assert(FeaturesHaveFiveDigitsAtMost(), "ValueTable.tsv: a feature number outside 0 to 99999");

// Clang's constant evaluation stops at its step limit well before this
// check's end; the GCC build of the same table holds it.
#if !defined(__clang__)
constexpr bool NoFeatureHasAKeywordTwice() {
  // Every (feature, keyword) key into an open-addressing table by its hash;
  // a key meeting an equal one is a duplicate.
  std::array<uint64_t, kValueRowCount> hashes{};
  for (size_t i = 0; i < kValueRowCount; ++i)
    for (const char16_t* p = kSourceRows[i].pszKeyword; *p != 0; ++p) hashes[i] = hashes[i] * 1099511628211u + *p;
  constexpr size_t kcSlots = [] {
    size_t n = 1;
    while (n < 2 * kFeatureCount) n *= 2;
    return n;
  }();
  // Row number + 1 and feature of the key filed in each slot (0: none).
  std::array<int32_t, kcSlots> rows{};
  std::array<int32_t, kcSlots> features{};
  for (int32_t f = 0; f < kFeatureLimit; ++f) {
    for (int32_t k = kFeatureRowStarts[f]; k < kFeatureRowStarts[f + 1]; ++k) {
      const int32_t i = kFeatureRows[k];
      size_t slot = static_cast<size_t>((hashes[i] ^ (static_cast<uint64_t>(f) * 0x9E3779B97F4A7C15u)) & (kcSlots - 1));
      for (; rows[slot] != 0; slot = (slot + 1) & (kcSlots - 1))
        if (features[slot] == f && std::u16string_view(kSourceRows[rows[slot] - 1].pszKeyword) == kSourceRows[i].pszKeyword)
          return false;
      rows[slot] = i + 1;
      features[slot] = f;
    }
  }
  return true;
}
static_assert(NoFeatureHasAKeywordTwice(), "ValueTable.tsv: two values of one feature have one keyword");
#endif

}  // namespace

ValueTableRow GetValueTableRow(size_t iRow) {
  const PackedValueRow& r = kPackedValueRows[iRow];
  return {r.nBuilder, r.nValue, kValueKeywords[iRow], r.nSyntax, kFeatures.data() + r.uFeatures, r.nFeatures};
}

const ValueTableRow* GetValueTableRows() { return AllTableRows(kValueRowCount, GetValueTableRow); }

size_t GetValueTableRowCount() { return kValueRowCount; }

const int32_t* GetValueTableRowsOfFeature(int32_t nFeature, size_t& rcRows) {
  if (nFeature < 0 || nFeature >= kFeatureLimit) {
    rcRows = 0;
    return nullptr;
  }
  rcRows = static_cast<size_t>(kFeatureRowStarts[nFeature + 1] - kFeatureRowStarts[nFeature]);
  return kFeatureRows.data() + kFeatureRowStarts[nFeature];
}

int32_t GetValueTableRowOfValue(int32_t nValue) { return ValueRowsByNumber::RowOf(nValue); }

size_t GetValueTableFeatureRowCount() { return kFeatureCount; }

size_t GetValueTableFirstFeatureRowOf(int32_t nFeature) {
  if (nFeature < 0 || nFeature >= kFeatureLimit) return kFeatureCount;
  return static_cast<size_t>(kFeatureRowStarts[nFeature]);
}

const char16_t* GetValueTableKeyword(size_t iRow) { return kValueKeywords[iRow]; }

const uint32_t* GetValueTableKeywordHashes() { return kKeywordHashes.data(); }
