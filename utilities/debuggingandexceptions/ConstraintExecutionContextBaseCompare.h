#pragma once
// The ordering policy of the shared pointers on a
// ConstraintExecutionContextStack: by the contexts' LessThan; a pointer to
// nothing comes first.
#include "ToolbaseExport.h"

class ConstraintExecutionContextBase;

struct TOOLBASE_API ConstraintExecutionContextBaseCompare {
  bool operator()(const ConstraintExecutionContextBase* kpoA,
                  const ConstraintExecutionContextBase* kpoB) const;
};
