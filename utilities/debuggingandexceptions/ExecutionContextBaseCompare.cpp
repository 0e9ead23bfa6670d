/*
 * Orders contexts through their pointers, settling null before any call through them.
 */
#include "ExecutionContextBaseCompare.h"

#include "ExecutionContextBase.h"

bool ExecutionContextBaseCompare::operator()(const ExecutionContextBase* kpoA,
                                             const ExecutionContextBase* kpoB) const {
  // Two nulls give false both ways, as a strict weak ordering requires.
  if (kpoA == nullptr || kpoB == nullptr) return kpoA == nullptr && kpoB != nullptr;
  return kpoA->LessThan(*kpoB);
}
