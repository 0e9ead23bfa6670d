#include "ValueTableRows.h"

#include <array>
#include <initializer_list>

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

constexpr std::array<ValueTableRow, kValueRowCount> kValueRows = [] {
  std::array<ValueTableRow, kValueRowCount> rows{};
  size_t at = 0;
  for (size_t i = 0; i < kValueRowCount; ++i) {
    const auto& source = kSourceRows[i];
    rows[i] = {source.nBuilder, source.nValue,         source.pszKeyword,
               source.nSyntax,  kFeatures.data() + at, source.nFeatures};
    at += static_cast<size_t>(source.nFeatures);
  }
  return rows;
}();

}  // namespace

const ValueTableRow* GetValueTableRows() { return kValueRows.data(); }

size_t GetValueTableRowCount() { return kValueRows.size(); }
