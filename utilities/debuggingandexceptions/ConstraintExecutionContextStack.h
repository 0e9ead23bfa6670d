#pragma once
// The per-thread stack of constraint execution contexts, outermost first.
// Independent of the thread's ExecutionContextStack; its failure reports
// carry that stack all the same.
//
// A stack and its shared pointers belong to one thread; no lock guards them.
#include <vector>

#include "CXString.h"
#include "ConstraintExecutionContextBaseCompare.h"
#include "ConstraintExecutionContextIdType.h"
#include "OdqSharedPtr.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class ConstraintExecutionContextBase;

typedef OdqSharedPtr<ConstraintExecutionContextBase, ConstraintExecutionContextBaseCompare>
    ConstraintExecutionContextSharedPtr;

class TOOLBASE_API ConstraintExecutionContextStack {
 public:
  ConstraintExecutionContextStack();
  ConstraintExecutionContextStack(const ConstraintExecutionContextStack& other);
  ConstraintExecutionContextStack& operator=(const ConstraintExecutionContextStack& other);
  ~ConstraintExecutionContextStack();

  // As ExecutionContextStack: a push writes "New Context: ..." when the
  // debug output admits it; misuse is reported, never thrown.
  void PushContext(ConstraintExecutionContextSharedPtr shpoConstraintExecutionContextBase);
  void PopContext(ConstraintExecutionContextSharedPtr shpoConstraintExecutionContextBase);

  size_t GetDepth() const;
  CXString GetMultiLineDisplayString(bool fWithMessages) const;
  CXString GetMostRecentContextDisplayString(bool fWithMessage) const;

  // "\r\n", one "\t\t\t\t<indent><NAME::COMMENT:: message>\r\n" per
  // context, oldest first, then "\t\t\t".
  CXString GetStackString() const;
  // The top context's id; CECIE_NOT_SPECIFIED for an empty stack.
  ConstraintExecutionContextIdType GetMostRecentContext() const;

 private:
  std::vector<ConstraintExecutionContextSharedPtr> m_vshpoConstraintExecutionContextStack;
};
