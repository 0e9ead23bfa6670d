#pragma once
// The integer features the settings benchmarks fill and read: the copies and
// the six colour adjustments.
#include "DataModelIds.h"

namespace bench {

inline constexpr DataModelIds::tagFeatureEnum kaIntegerFeatures[] = {
    DataModelIds::FEAT_COPIES,          DataModelIds::FEAT_ADJUST_LIGHTNESS,     DataModelIds::FEAT_ADJUST_CONTRAST,
    DataModelIds::FEAT_ADJUST_SATURATION, DataModelIds::FEAT_ADJUST_CYAN_RED, DataModelIds::FEAT_ADJUST_MAGENTA_GREEN,
    DataModelIds::FEAT_ADJUST_YELLOW_BLUE};

}  // namespace bench
