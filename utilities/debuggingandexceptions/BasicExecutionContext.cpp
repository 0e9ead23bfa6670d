#include "BasicExecutionContext.h"

#include <utility>

#include "ExecutionContextFamily.h"

BasicExecutionContext::BasicExecutionContext(ExecutionContextIdType eContext,
                                             const CXString& krcsFileWhereConstructed,
                                             const CXString& krcsFunctionWhereConstructed,
                                             DWORD dwLineNumWhereConstructed, bool fLocationEmbeddedInMsg,
                                             const CXString& krcsMessage)
    : ExecutionContextBase(eContext, krcsFileWhereConstructed, krcsFunctionWhereConstructed,
                           dwLineNumWhereConstructed, fLocationEmbeddedInMsg, krcsMessage) {}

BasicExecutionContext::BasicExecutionContext(ExecutionContextIdType eContext,
                                             const CXString& krcsFileWhereConstructed,
                                             const CXString& krcsFunctionWhereConstructed,
                                             DWORD dwLineNumWhereConstructed, bool fLocationEmbeddedInMsg,
                                             std::shared_ptr<const ExecutionContextMessage> shpoMessage)
    : ExecutionContextBase(eContext, krcsFileWhereConstructed, krcsFunctionWhereConstructed,
                           dwLineNumWhereConstructed, fLocationEmbeddedInMsg, std::move(shpoMessage)) {}

BasicExecutionContext::BasicExecutionContext(const BasicExecutionContext& kroOther) = default;
BasicExecutionContext::~BasicExecutionContext() = default;

std::unique_ptr<ExecutionContextBase> BasicExecutionContext::Clone() const {
  return std::make_unique<BasicExecutionContext>(*this);
}

bool BasicExecutionContext::IsEqual(const ExecutionContextBase& kroOther) const {
  const BasicExecutionContext* kpoOther = dynamic_cast<const BasicExecutionContext*>(&kroOther);
  return kpoOther != nullptr && ExecutionContextBase::operator==(*kpoOther);
}

bool BasicExecutionContext::LessThan(const ExecutionContextBase& kroOther) const {
  return ExecutionContextBase::operator<(kroOther);
}

CXString BasicExecutionContext::GetDumpDisplayString(bool fWithMessage) const {
  return ExecutionContextFamily::GetDumpString(
      GetDebugDisplayString(GetExecutionContextIdType(), false, true), GetMessageW(),
      IsLocationEmbeddedInMsg(), GetSingleLineLocationString(), fWithMessage);
}

void BasicExecutionContext::Dump() const {}
