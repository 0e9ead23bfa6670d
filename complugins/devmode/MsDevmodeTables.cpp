#include "MsDevmodeTables.h"

#include <array>
#include <iterator>
#include <vector>

namespace {

const MsFeatureRow kMsFeatureTable[] = {
#define ORDAN_MS_FEATURE_ROW(row, mask, model, feature, isPublic, keyword, dmpub, sheetItem, sheetName)          \
  {row, ULONGLONG(mask), model != 0,   DataModelIds::feature, isPublic != 0, keyword[0] != 0 ? keyword : nullptr, DWORD(dmpub), \
   DWORD(sheetItem), sheetName[0] != 0 ? sheetName : nullptr, u"" #feature, false, nullptr},
#include "MsDevmodeFeatureTable.inc"
#undef ORDAN_MS_FEATURE_ROW
};

struct MsValueTableRow {
  int iTable;
  MsDmValueRow oRow;
};

const MsValueTableRow kMsValueRows[] = {
#define ORDAN_MS_VALUE_ROW(table, dmValue, value, display, option, position) \
  {table, {LONG(dmValue), LONG(value), display, option[0] != 0 ? option : nullptr, LONG(position)}},
#include "MsDevmodeValueTables.inc"
#undef ORDAN_MS_VALUE_ROW
};

// Each table's rows followed by its end row, built once.
const std::array<std::vector<MsDmValueRow>, MsDevmodeTables::kLastValueTable + 1>& MsValueTables() {
  static const auto kTables = [] {
    std::array<std::vector<MsDmValueRow>, MsDevmodeTables::kLastValueTable + 1> tables;
    for (const MsValueTableRow& krRow : kMsValueRows) tables[size_t(krRow.iTable)].push_back(krRow.oRow);
    for (auto& rTable : tables)
      if (!rTable.empty()) rTable.push_back(MsDmValueRow{0, 0, nullptr, nullptr, 0});
    return tables;
  }();
  return kTables;
}

}  // namespace

namespace MsDevmodeTables {

const MsFeatureRow* GetFeatureTable(size_t& rcRows) {
  rcRows = std::size(kMsFeatureTable);
  return kMsFeatureTable;
}

const MsDmValueRow* GetValueTable(int iTable) {
  if (iTable < kFirstValueTable || iTable > kLastValueTable) return nullptr;
  const std::vector<MsDmValueRow>& krTable = MsValueTables()[size_t(iTable)];
  return krTable.empty() ? nullptr : krTable.data();
}

size_t CountValueRows(const MsDmValueRow* pTable) {
  size_t c = 0;
  if (pTable != nullptr)
    while (pTable[c].pszDisplayName != nullptr) ++c;
  return c;
}

}  // namespace MsDevmodeTables
