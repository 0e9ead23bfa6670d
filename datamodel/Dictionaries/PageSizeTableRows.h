#pragma once
// The named page sizes every page-size dictionary starts from, in table
// order (Letter and A4 first). Sides are exact thousandths of a millimetre;
// value keywords come from the value table.
#include <cstddef>
#include <cstdint>

#include "HubmodelExport.h"

struct PageSizeTableRow {
  int32_t nRow;                     // place in the table, from 1
  int32_t nValue;                   // tagValueEnum of kvnd-media-size-option
  int32_t nWidth;                   // thousandths of a millimetre, never the longer side
  int32_t nLength;
  int32_t nUnits;                   // 7491 millimetres, 7492 inches
  int32_t nType;                    // PageSizeTypeEnum: 25001 or 25002
  int32_t nMsId;                    // the platform's paper number, 0 for none
  const char16_t* pszAdobeName;     // PostScript name, empty for none
  const char16_t* pszOptionName;    // Print Schema PageMediaSize option name
  int32_t nPredefined;              // 1 when the option name is the Print Schema's own
};

HUBMODEL_API const PageSizeTableRow* GetPageSizeTableRows();
HUBMODEL_API size_t GetPageSizeTableRowCount();
