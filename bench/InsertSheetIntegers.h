#pragma once
// The data of the benchmarks that move 1001 integer settings: seven integer
// features inside media-col in each of 143 items of insert-sheet.
#include <cstdint>

#include "DataModelIds.h"
#include "SettingIdentifier.h"

namespace insertsheetintegers {

constexpr DataModelIds::tagFeatureEnum kaIntegers[] = {DataModelIds::FEAT_COPIES,
                                                       DataModelIds::FEAT_ADJUST_LIGHTNESS,
                                                       DataModelIds::FEAT_ADJUST_CONTRAST,
                                                       DataModelIds::FEAT_ADJUST_SATURATION,
                                                       DataModelIds::FEAT_ADJUST_CYAN_RED,
                                                       DataModelIds::FEAT_ADJUST_MAGENTA_GREEN,
                                                       DataModelIds::FEAT_ADJUST_YELLOW_BLUE};
constexpr unsigned kItems = 143;

// The setting of one integer feature in one item.
inline SettingIdentifier Setting(unsigned uiItem, DataModelIds::tagFeatureEnum eFeature) {
  return SettingIdentifier(DataModelIds::FEAT_PAGE_INSERT, uiItem, DataModelIds::FEAT_MEDIA_COL, eFeature);
}
// The value the benchmarks store there.
inline int Value(unsigned uiItem, int32_t iFeature) { return static_cast<int>(uiItem) * 1000 + iFeature; }

}  // namespace insertsheetintegers
