/*
 * Keeps a vector of shared context pointers whose back is the innermost open operation. A scope
 * pushes its context on entry and hands the same pointer back on exit, so pops are expected in the
 * reverse order of the pushes. Misuse goes to ExecutionContextFamily's failure report, after which
 * the method returns or carries on. The display methods only read the vector and dereference each
 * element untested, which relies on the push refusing empty pointers.
 */
#include "ExecutionContextStack.h"

#include "ExecutionContextBase.h"
#include "ExecutionContextFamily.h"
#include "OrdanUtilities.h"

namespace {

const WCHAR kszOwnFile[] = u"utilities/debuggingandexceptions/ExecutionContextStack";

// A pointer to nothing never gets on a stack, but may be handed to a pop.
CXString DumpOf(const ExecutionContextSharedPtr& kroContext) {
  return kroContext ? kroContext->GetDumpDisplayString(true) : CXString(u"<No Context>");
}

}  // namespace

ExecutionContextStack::ExecutionContextStack() = default;
ExecutionContextStack::ExecutionContextStack(const ExecutionContextStack& other) = default;
ExecutionContextStack& ExecutionContextStack::operator=(const ExecutionContextStack& other) = default;
ExecutionContextStack::~ExecutionContextStack() = default;

void ExecutionContextStack::PushContext(ExecutionContextSharedPtr shpoExecutionContextBase) {
  if (!shpoExecutionContextBase) {
    // Every display of the stack reads its contexts: a hole would crash the
    // next failure report.
    ExecutionContextFamily::ReportFailure(
        u"X_VERIFY...() Failure!", u"(shpoExecutionContextBase.get() != NULL)",
        CXString(u"A context pointer to nothing cannot be pushed; ignored."), kszOwnFile, __LINE__,
        u"ExecutionContextStack::PushContext", ExecutionContextFamily::ErrorCategories());
    return;
  }
  // Admission is tested first so that a push whose message nobody takes skips building the display
  // string; with its message included, that string can cost more than the push itself.
  if (ExecutionContextFamily::IsMessageAdmitted(ExecutionContextFamily::InfoCategories())) {
    ExecutionContextFamily::WriteDebugMessage(
        ExecutionContextFamily::InfoCategories(), kszOwnFile, __LINE__, u"ExecutionContextStack::PushContext",
        OrdanUtilities::SafeFormatString(u"New Context: %s",
                                         shpoExecutionContextBase->GetDumpDisplayString(true).GetLpcwstr()));
  }
  // The move has to come last: the debug message above still reads the pointer, which may be empty
  // afterwards.
  m_vshpoExecutionContextStack.push_back(std::move(shpoExecutionContextBase));
}

void ExecutionContextStack::PopContext(const ExecutionContextSharedPtr& kshpoExecutionContextBase) {
  // Read only before the pop: the caller may hand in the top itself.
  if (m_vshpoExecutionContextStack.empty()) {
    ExecutionContextFamily::ReportFailure(
        u"X_VERIFY...() Failure!", u"(!m_vshpoExecutionContextStack.empty())",
        OrdanUtilities::SafeFormatString(
            u"The stack of execution contexts is empty! Cannot pop this context: %s",
            DumpOf(kshpoExecutionContextBase).GetLpcwstr()),
        kszOwnFile, __LINE__, u"ExecutionContextStack::PopContext",
        ExecutionContextFamily::ErrorCategories());
    return;
  }
  // Compares addresses, not contents, so two contexts that read the same stay distinct. With A and
  // then B pushed, popping A first reports and removes B; popping B then finds A on top, reports
  // again and removes A. Two pops still take two entries off, so the depth ends at 0.
  if (m_vshpoExecutionContextStack.back().get() != kshpoExecutionContextBase.get()) {
    ExecutionContextFamily::ReportFailure(
        u"X_ASSERT...() Failure!",
        u"(m_vshpoExecutionContextStack.back().get() == shpoExecutionContextBase.get())",
        OrdanUtilities::SafeFormatString(u"Expected to pop this context, '%s', but this one is on top of the "
                                         u"stack, '%s'! There's a problem with "
                                         u"the order in which contexts are ending. We'll pop the last item "
                                         u"for now, but somebody needs to fix "
                                         u"this.",
                                         DumpOf(kshpoExecutionContextBase).GetLpcwstr(),
                                         DumpOf(m_vshpoExecutionContextStack.back()).GetLpcwstr()),
        kszOwnFile, __LINE__, u"ExecutionContextStack::PopContext",
        ExecutionContextFamily::ErrorCategories());
  }
  m_vshpoExecutionContextStack.pop_back();
}

size_t ExecutionContextStack::GetDepth() const { return m_vshpoExecutionContextStack.size(); }

// An empty stack gives the header alone.
CXString ExecutionContextStack::GetMultiLineDisplayString(bool fWithMessages) const {
  CXString csDisplay = ExecutionContextFamily::GetStackHeader(
      u"Execution context (Process=%s, Thread=0x%04lx) (%ld levels deep):\r\n",
      m_vshpoExecutionContextStack.size());
  CXString csIndent(u"  ");
  for (const ExecutionContextSharedPtr& kroContext : m_vshpoExecutionContextStack) {
    csDisplay += OrdanUtilities::SafeFormatString(
        u"%s%s\r\n", csIndent.GetLpcwstr(), kroContext->GetDumpDisplayString(fWithMessages).GetLpcwstr());
    // Two more spaces per level: the outermost context is indented by two, the third by six.
    csIndent += u"  ";
  }
  return csDisplay;
}

CXString ExecutionContextStack::GetMostRecentContextDisplayString(bool fWithMessage) const {
  // Calling back() on an empty vector is undefined, so the empty case is answered before it.
  if (m_vshpoExecutionContextStack.empty()) return CXString(u"<No Context>");
  return m_vshpoExecutionContextStack.back()->GetDumpDisplayString(fWithMessage);
}
