/*
 * Turns the rows of two data files into constant tables: one of platform features, and a set of
 * numbered value tables. The value rows are flattened at compile time into one array. Layout and
 * fill both visit the tables in number order, so the offsets from the first pass fit the rows
 * placed by the second. The lookups hand out pointers into this static data, which callers must
 * not free.
 */
#include "MsDevmodeTables.h"

#include <array>
#include <iterator>

namespace {

// Empty keyword and sheet-name strings become null, the mark for none.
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

constexpr MsValueTableRow kMsValueRows[] = {
#define ORDAN_MS_VALUE_ROW(table, dmValue, value, display, option, position) \
  {table, {LONG(dmValue), LONG(value), display, option[0] != 0 ? option : nullptr, LONG(position)}},
#include "MsDevmodeValueTables.inc"
#undef ORDAN_MS_VALUE_ROW
};

constexpr size_t kcTables = MsDevmodeTables::kLastValueTable + 1;

// Whether table t has rows, and where its rows begin in kMsValueTables: the
// tables one after the other, in the order of their numbers, each ended by
// its end row. Made when the library is built.
struct MsValueTableLayout {
  std::array<bool, kcTables> afUsed{};
  std::array<size_t, kcTables> auiFirst{};
  size_t cRows = 0;
};

// Table numbers index afUsed directly, so a row numbered above kLastValueTable stops the build. If
// only tables 1 and 2 were used, with 2 and 3 rows, they would begin at 0 and 3 and cRows would be
// 7.
constexpr MsValueTableLayout kMsValueTableLayout = [] {
  MsValueTableLayout o;
  for (const MsValueTableRow& krRow : kMsValueRows) o.afUsed[size_t(krRow.iTable)] = true;
  for (size_t t = 0; t < kcTables; ++t) {
    o.auiFirst[t] = o.cRows;
    if (!o.afUsed[t]) continue;
    for (const MsValueTableRow& krRow : kMsValueRows) o.cRows += size_t(krRow.iTable) == t ? 1 : 0;
    ++o.cRows;  // the end row
  }
  return o;
}();

constexpr auto kMsValueTables = [] {
  std::array<MsDmValueRow, kMsValueTableLayout.cRows> ao{};
  size_t i = 0;
  for (size_t t = 0; t < kcTables; ++t) {
    if (!kMsValueTableLayout.afUsed[t]) continue;
    for (const MsValueTableRow& krRow : kMsValueRows)
      if (size_t(krRow.iTable) == t) ao[i++] = krRow.oRow;
    ao[i++] = MsDmValueRow{0, 0, nullptr, nullptr, 0};
  }
  return ao;
}();

}  // namespace

namespace MsDevmodeTables {

const MsFeatureRow* GetFeatureTable(size_t& rcRows) {
  rcRows = std::size(kMsFeatureTable);
  return kMsFeatureTable;
}

const MsDmValueRow* GetValueTable(int iTable) {
  if (iTable < kFirstValueTable || iTable > kLastValueTable) return nullptr;
  // An unused number must give null here, since its auiFirst entry is merely where the next used
  // table begins, or the array's end.
  return kMsValueTableLayout.afUsed[size_t(iTable)] ? &kMsValueTables[kMsValueTableLayout.auiFirst[size_t(iTable)]]
                                                   : nullptr;
}

size_t CountValueRows(const MsDmValueRow* pTable) {
  size_t c = 0;
  if (pTable != nullptr)
    while (pTable[c].pszDisplayName != nullptr) ++c;
  return c;
}

}  // namespace MsDevmodeTables
