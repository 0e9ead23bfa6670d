#include "CapabilityTableRows.h"

namespace {

const CapabilityTableRow g_aoCapabilityTableRows[] = {
#define ORDAN_CAPABILITY_ROW(builder, row, name, feature, keyword, type, item, syntax, qtsy, flag) \
  {builder, row, name, feature, keyword, type, (item) != 0, syntax, qtsy, flag},
#include "CapabilityTable.inc"
#undef ORDAN_CAPABILITY_ROW
};

}  // namespace

const CapabilityTableRow* GetCapabilityTableRows() { return g_aoCapabilityTableRows; }

size_t GetCapabilityTableRowCount() {
  return sizeof(g_aoCapabilityTableRows) / sizeof(g_aoCapabilityTableRows[0]);
}
