#pragma once
// The built-in option values of the model, in the order the value dictionary's
// builders add them (not in number order). Each row carries the builder that
// adds it, so the dictionary can be filled builder by builder. The owning
// features of a row point into one flat array shared by all rows; rows that
// share a run of owners have equal lists.
#include <cstddef>
#include <cstdint>

#include "HubmodelExport.h"

struct ValueTableRow {
  int32_t nBuilder;            // 1..35, the ValDictionary::AddEntriesNN that adds the row
  int32_t nValue;              // tagValueEnum
  const char16_t* pszKeyword;  // value name, also the first display string
  int32_t nSyntax;             // AttributeValueEnum number (option)
  const int32_t* pnFeatures;   // owning features (tagFeatureEnum), in list order
  int32_t nFeatures;
};

// Row iRow, made from the library's packed rows. GetValueTableRows makes all
// of them on its first call; the library itself reads rows one by one.
HUBMODEL_API ValueTableRow GetValueTableRow(size_t iRow);
HUBMODEL_API const ValueTableRow* GetValueTableRows();
HUBMODEL_API size_t GetValueTableRowCount();
// The rows (numbers into GetValueTableRows) a feature owns, in table order;
// none for a feature of no row. No feature owns two rows of one keyword.
HUBMODEL_API const int32_t* GetValueTableRowsOfFeature(int32_t nFeature, size_t& rcRows);
// The row (a number into GetValueTableRows) of a value number; -1 for a
// number of no row.
HUBMODEL_API int32_t GetValueTableRowOfValue(int32_t nValue);
// The rows of all features one after the other, feature by feature, as
// GetValueTableRowsOfFeature gives them: their count, and where a feature's
// rows begin among them.
HUBMODEL_API size_t GetValueTableFeatureRowCount();
HUBMODEL_API size_t GetValueTableFirstFeatureRowOf(int32_t nFeature);
// The keyword of row iRow, as GetValueTableRow gives it.
HUBMODEL_API const char16_t* GetValueTableKeyword(size_t iRow);
// The hash of each row's keyword, by row: h = 2166136261, then for each
// unit h = (h ^ unit) * 16777619, modulo 2^32.
HUBMODEL_API const uint32_t* GetValueTableKeywordHashes();
