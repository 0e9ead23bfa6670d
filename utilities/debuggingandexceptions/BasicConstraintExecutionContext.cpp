#include "BasicConstraintExecutionContext.h"

#include "ExecutionContextFamily.h"

BasicConstraintExecutionContext::BasicConstraintExecutionContext(ConstraintExecutionContextIdType eContext,
                                                                 const CXString& krcsFileWhereConstructed,
                                                                 const CXString& krcsFunctionWhereConstructed,
                                                                 DWORD dwLineNumWhereConstructed,
                                                                 bool fLocationEmbeddedInMsg,
                                                                 const CXString& krcsMessage)
    : ConstraintExecutionContextBase(eContext, krcsFileWhereConstructed, krcsFunctionWhereConstructed,
                                     dwLineNumWhereConstructed, fLocationEmbeddedInMsg, krcsMessage) {}

BasicConstraintExecutionContext::BasicConstraintExecutionContext(ConstraintExecutionContextIdType eContext,
                                                                 const CXString& krcsMessage)
    : ConstraintExecutionContextBase(eContext, krcsMessage) {}

BasicConstraintExecutionContext::BasicConstraintExecutionContext(
    const BasicConstraintExecutionContext& kroOther) = default;
BasicConstraintExecutionContext::~BasicConstraintExecutionContext() = default;

std::unique_ptr<ConstraintExecutionContextBase> BasicConstraintExecutionContext::Clone() const {
  return std::make_unique<BasicConstraintExecutionContext>(*this);
}

bool BasicConstraintExecutionContext::IsEqual(const ConstraintExecutionContextBase& kroOther) const {
  const BasicConstraintExecutionContext* kpoOther =
      dynamic_cast<const BasicConstraintExecutionContext*>(&kroOther);
  return kpoOther != nullptr && ConstraintExecutionContextBase::operator==(*kpoOther);
}

bool BasicConstraintExecutionContext::LessThan(const ConstraintExecutionContextBase& kroOther) const {
  return ConstraintExecutionContextBase::operator<(kroOther);
}

CXString BasicConstraintExecutionContext::GetDumpDisplayString(bool fWithMessage) const {
  return ExecutionContextFamily::GetDumpString(
      GetDebugDisplayString(GetConstraintExecutionContextIdType(), false, true), GetMessageW(),
      IsLocationEmbeddedInMsg(), GetSingleLineLocationString(), fWithMessage);
}

void BasicConstraintExecutionContext::Dump() const {}
