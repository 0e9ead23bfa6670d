#pragma once
// The tables behind the platform features of a DEVMODE: the feature table
// (which features a driver's DEVMODE carries, where their values live, the
// core driver's keywords) and the value tables that translate between
// DEVMODE values, model value numbers and the core driver's option keywords.
// The rows are read from the data files beside this header.
#include <cstddef>

#include "DataModelIds.h"
#include "PlatformTypes.h"

// One value of an option feature. A table ends with a row without display
// name; its first row is the feature's default.
struct MsDmValueRow {
  LONG lDmValue;  // FEAT_MS_RESOLUTION: x resolution * 65536 + y resolution
  LONG lValueEnum;
  LPCWSTR pszDisplayName;
  const char* pszOptionKeyword;  // null: none
  LONG lPosition;                // in the core driver's property-sheet list
};

// One row of the feature table; in a strategy's vector of features it
// carries its value table too.
struct MsFeatureRow {
  int iTableRow;      // the row's place in the static table
  ULONGLONG ullMask;  // the PDL and colour bits the row applies to; 0: never
  bool fInModel;
  DataModelIds::tagFeatureEnum eFeature;
  bool fPublic;                  // the value lives in the public DEVMODE
  const char* pszKeyword;        // the core driver's feature keyword; null: none
  DWORD dwDmPub;                 // the common property sheet's item; 0: none
  DWORD dwSheetItem;             // the core driver's property-sheet item ...
  const char* pszSheetItemName;  // ... or its name (null: by number)
  LPCWSTR pszEnumName;
  bool fUnrecognized;
  const MsDmValueRow* pValueTable;  // null: none (integer features)
};

namespace MsDevmodeTables {

constexpr int kFirstValueTable = 1;
constexpr int kLastValueTable = 30;

// The static feature table, in order.
const MsFeatureRow* GetFeatureTable(size_t& rcRows);
// Value table T<iTable>, ended by its end row; null for another number.
const MsDmValueRow* GetValueTable(int iTable);
// The rows of a table before its end row.
size_t CountValueRows(const MsDmValueRow* pTable);

}  // namespace MsDevmodeTables
