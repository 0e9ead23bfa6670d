/*
 * Sorts null before any context and treats two nulls as equivalent, so LessThan runs only when
 * both pointers are set.
 */
#include "ConstraintExecutionContextBaseCompare.h"

#include "ConstraintExecutionContextBase.h"

bool ConstraintExecutionContextBaseCompare::operator()(const ConstraintExecutionContextBase* kpoA,
                                                       const ConstraintExecutionContextBase* kpoB) const {
  if (kpoA == nullptr || kpoB == nullptr) return kpoA == nullptr && kpoB != nullptr;
  return kpoA->LessThan(*kpoB);
}
