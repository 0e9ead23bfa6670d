#include "PageSizeTableRows.h"

#include <iterator>

namespace {

#define ORDAN_PAGE_SIZE_ROW(row, value, width, length, units, type, msid, adobe, option, predefined) \
  {row, value, width, length, units, type, msid, adobe, option, predefined},
constexpr PageSizeTableRow kRows[] = {
#include "PageSizeTable.inc"
};
#undef ORDAN_PAGE_SIZE_ROW

}  // namespace

const PageSizeTableRow* GetPageSizeTableRows() { return kRows; }
size_t GetPageSizeTableRowCount() { return std::size(kRows); }
