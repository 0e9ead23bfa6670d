#pragma once
// The model's built-in capability vocabulary: 1482 rows, one per capability, in the
// order in which the seventeen capability builders add them (91 rows each, 26 in the
// last). A row is keyed by type x 65536 + feature and named by pszName; an item row
// describes the items of a list of values, and its dictionary entry's own name is
// "value" while pszName stays the capability's unique name.
#include <cstddef>
#include <cstdint>

#include "HubmodelExport.h"

struct CapabilityTableRow {
  int32_t nBuilder;                   // 1..17: the builder that adds the row
  int32_t nRow;                       // 1..1482: position in the whole table
  const char16_t* pszName;            // the capability's unique name
  int32_t nFeature;                   // tagFeatureEnum number
  const char16_t* pszFeatureKeyword;  // the feature keyword as rows 1-546 write it; empty after
  int32_t nType;                      // CapabilityTypeEnum number (24002..24010)
  bool bListOfValuesItem;             // item form: the entry's id is the list item with this parent
  int32_t nSyntax;                    // AttributeValueEnum number (of one item for an item row)
  int32_t nQtsySyntax;                // QtsySyntaxEnum number
  int32_t nQtsyDefinedFlag;           // 161 defined by the Qtsy vocabulary, 162 not
};

// Row iRow, made from the library's packed rows. GetCapabilityTableRows
// makes all of them on its first call; the library itself reads rows one by
// one.
HUBMODEL_API CapabilityTableRow GetCapabilityTableRow(size_t iRow);
HUBMODEL_API const CapabilityTableRow* GetCapabilityTableRows();
HUBMODEL_API size_t GetCapabilityTableRowCount();
// Row iRow's builder, and its key (type x 65536 + feature), read from the
// packed numbers alone: the fill asks them of every row and needs no texts.
HUBMODEL_API int32_t GetCapabilityTableRowBuilder(size_t iRow);
HUBMODEL_API uint32_t GetCapabilityTableRowKey(size_t iRow);
// The row of a key, or -1.
HUBMODEL_API int32_t GetCapabilityTableRowOfKey(uint32_t uKey);
