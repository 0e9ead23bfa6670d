#pragma once
// The one concrete execution context: the fields of ExecutionContextBase and
// nothing more. A typical operation opens one at its top:
//
//   ExecutionContextLifetime oContext(std::make_unique<BasicExecutionContext>(
//       ECIE_THREAD_RUN_AUTO_CONFIG, __FILE__, u"AutoConfig::Run", __LINE__, false, CXString()));
#include "ExecutionContextBase.h"
#include "ToolbaseExport.h"

class TOOLBASE_API BasicExecutionContext : public ExecutionContextBase {
 public:
  BasicExecutionContext(ExecutionContextIdType eContext, const CXString& krcsFileWhereConstructed,
                        const CXString& krcsFunctionWhereConstructed, DWORD dwLineNumWhereConstructed,
                        bool fLocationEmbeddedInMsg, const CXString& krcsMessage);
  // The same with a message made only when read, for a message that costs
  // more than the operation should pay unread.
  BasicExecutionContext(ExecutionContextIdType eContext, const CXString& krcsFileWhereConstructed,
                        const CXString& krcsFunctionWhereConstructed, DWORD dwLineNumWhereConstructed,
                        bool fLocationEmbeddedInMsg, std::shared_ptr<const ExecutionContextMessage> shpoMessage);
  BasicExecutionContext(const BasicExecutionContext& kroOther);
  ~BasicExecutionContext() override;

  // The base's comparisons, typed for this class so that C++20's reversed
  // candidates are not ambiguous.
  bool operator==(const BasicExecutionContext& kroOther) const {
    return ExecutionContextBase::operator==(kroOther);
  }
  bool operator<(const BasicExecutionContext& kroOther) const {
    return ExecutionContextBase::operator<(kroOther);
  }

  std::unique_ptr<ExecutionContextBase> Clone() const override;
  // False for a context of another class.
  bool IsEqual(const ExecutionContextBase& kroOther) const override;
  bool LessThan(const ExecutionContextBase& kroOther) const override;
  CXString GetDumpDisplayString(bool fWithMessage) const override;
  void Dump() const override;
};
