#include "UtilitiesDllPerThreadStorage.h"

#include "ExecutionContextStack.h"

ExecutionContextStack& UtilitiesDllPerThreadStorage::GetExecutionContextStack() {
  thread_local ExecutionContextStack s_oStack;
  return s_oStack;
}
