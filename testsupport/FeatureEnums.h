#pragma once
// Feature and value numbers as the model's enumerations, for tests that name
// them by number. One definition, so that test files compiled together in one
// batch do not each bring their own.
#include <cstdint>

#include "DataModelIds.h"

namespace ordantest {

inline DataModelIds::tagFeatureEnum F(int32_t n) { return static_cast<DataModelIds::tagFeatureEnum>(n); }
inline DataModelIds::tagValueEnum V(int32_t n) { return static_cast<DataModelIds::tagValueEnum>(n); }

}  // namespace ordantest
