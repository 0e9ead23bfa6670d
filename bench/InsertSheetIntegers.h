#pragma once
// The data of the benchmarks that move 1001 integer settings: seven integer
// features inside media-col in each of 143 items of insert-sheet.
#include <cstdint>

#include "DataModelIds.h"
#include "SettingIdentifier.h"

namespace insertsheetintegers {

constexpr int32_t kInsertSheet = 200;
constexpr int32_t kMediaCol = 210;
constexpr int32_t kaIntegers[] = {43, 120, 121, 122, 140, 141, 142};
constexpr unsigned kItems = 143;

inline DataModelIds::tagFeatureEnum F(int32_t n) { return static_cast<DataModelIds::tagFeatureEnum>(n); }

// The setting of one integer feature in one item.
inline SettingIdentifier Setting(unsigned uiItem, int32_t iFeature) {
  return SettingIdentifier(F(kInsertSheet), uiItem, F(kMediaCol), F(iFeature));
}
// The value the benchmarks store there.
inline int Value(unsigned uiItem, int32_t iFeature) { return static_cast<int>(uiItem) * 1000 + iFeature; }

}  // namespace insertsheetintegers
