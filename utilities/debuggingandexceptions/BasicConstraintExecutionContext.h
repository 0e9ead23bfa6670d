#pragma once
// The one concrete constraint execution context. Code that adds a constraint
// for a documented reason opens a comment context over the current group:
//
//   ConstraintExecutionContextLifetime oComment(std::make_unique<BasicConstraintExecutionContext>(
//       UtilitiesDllPerThreadStorage::GetConstraintExecutionContextStack().GetMostRecentContext(),
//       csReason));
#include "ConstraintExecutionContextBase.h"
#include "ToolbaseExport.h"

class TOOLBASE_API BasicConstraintExecutionContext : public ConstraintExecutionContextBase {
 public:
  BasicConstraintExecutionContext(ConstraintExecutionContextIdType eContext,
                                  const CXString& krcsFileWhereConstructed,
                                  const CXString& krcsFunctionWhereConstructed,
                                  DWORD dwLineNumWhereConstructed, bool fLocationEmbeddedInMsg,
                                  const CXString& krcsMessage);
  BasicConstraintExecutionContext(ConstraintExecutionContextIdType eContext, const CXString& krcsMessage);
  BasicConstraintExecutionContext(const BasicConstraintExecutionContext& kroOther);
  ~BasicConstraintExecutionContext() override;

  // The base's comparisons, typed for this class so that C++20's reversed
  // candidates are not ambiguous.
  bool operator==(const BasicConstraintExecutionContext& kroOther) const {
    return ConstraintExecutionContextBase::operator==(kroOther);
  }
  bool operator<(const BasicConstraintExecutionContext& kroOther) const {
    return ConstraintExecutionContextBase::operator<(kroOther);
  }

  std::unique_ptr<ConstraintExecutionContextBase> Clone() const override;
  // False for a context of another class.
  bool IsEqual(const ConstraintExecutionContextBase& kroOther) const override;
  bool LessThan(const ConstraintExecutionContextBase& kroOther) const override;
  CXString GetDumpDisplayString(bool fWithMessage) const override;
  void Dump() const override;
};
