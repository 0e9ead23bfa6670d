#pragma once
// The ordering policy of the shared pointers on an ExecutionContextStack: by
// the contexts' LessThan; a pointer to nothing comes first.
#include "ToolbaseExport.h"

class ExecutionContextBase;

struct TOOLBASE_API ExecutionContextBaseCompare {
  bool operator()(const ExecutionContextBase* kpoA, const ExecutionContextBase* kpoB) const;
};
