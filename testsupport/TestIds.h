#pragma once
// A test's feature or value number as the data model's enumeration or
// identifier. One definition each, so that the test files and test-model
// headers compiled together in one batch call the same function under each
// name.
#include <cstdint>

#include "DataModelIds.h"
#include "FeatureId.h"
#include "ValueId.h"

namespace ordantest {

inline DataModelIds::tagFeatureEnum F(int32_t n) { return static_cast<DataModelIds::tagFeatureEnum>(n); }

inline DataModelIds::tagValueEnum V(int32_t n) { return static_cast<DataModelIds::tagValueEnum>(n); }

inline FeatureId FI(int32_t n) { return FeatureId(F(n)); }

inline ValueId VI(int32_t n) { return ValueId(V(n)); }

// The observer priorities the tests register at.
inline constexpr unsigned int kStaged = DataModelIds::OBSERVER_PRIORITY_LISTOFVALUES_FILTERING;
inline constexpr unsigned int kImmediate = DataModelIds::OBSERVER_PRIORITY_IMMEDIATE_NOTIFICATION;

}  // namespace ordantest
