/*
 * Keeps the contexts in a vector whose back is the innermost one: PushContext appends there,
 * PopContext removes from there, and the display methods walk front to back, indenting each level
 * further. PushContext turns null pointers away, which lets the display methods and
 * GetMostRecentContext dereference entries without a test. Misuse goes to
 * ExecutionContextFamily::ReportFailure; after that a null push or a pop on an empty stack changes
 * nothing, while a pop out of order still removes the top entry.
 */
#include "ConstraintExecutionContextStack.h"

#include "ConstraintExecutionContextBase.h"
#include "ExecutionContextFamily.h"
#include "OrdanUtilities.h"

namespace {

const WCHAR kszOwnFile[] = u"utilities/debuggingandexceptions/ConstraintExecutionContextStack";

// A pointer to nothing never gets on a stack, but may be handed to a pop.
CXString DumpOf(const ConstraintExecutionContextSharedPtr& kroContext) {
  return kroContext ? kroContext->GetDumpDisplayString(true) : CXString(u"<No Context>");
}

}  // namespace

// These members are defaulted here because the header only forward-declares
// ConstraintExecutionContextBase; at this point its full definition has been included for the
// shared pointers' copy and destroy code.
ConstraintExecutionContextStack::ConstraintExecutionContextStack() = default;
ConstraintExecutionContextStack::ConstraintExecutionContextStack(
    const ConstraintExecutionContextStack& other) = default;
ConstraintExecutionContextStack& ConstraintExecutionContextStack::operator=(
    const ConstraintExecutionContextStack& other) = default;
ConstraintExecutionContextStack::~ConstraintExecutionContextStack() = default;

void ConstraintExecutionContextStack::PushContext(
    ConstraintExecutionContextSharedPtr shpoConstraintExecutionContextBase) {
  if (!shpoConstraintExecutionContextBase) {
    // Every display of the stack reads its contexts: a hole would crash the
    // next display.
    ExecutionContextFamily::ReportFailure(
        u"X_VERIFY...() Failure!", u"(shpoConstraintExecutionContextBase.get() != NULL)",
        CXString(u"A context pointer to nothing cannot be pushed; ignored."), kszOwnFile, __LINE__,
        u"ConstraintExecutionContextStack::PushContext", ExecutionContextFamily::ErrorCategories());
    return;
  }
  // Admission is tested before the dump string is built, so a push costs no formatting when the
  // info categories are switched off.
  if (ExecutionContextFamily::IsMessageAdmitted(ExecutionContextFamily::InfoCategories())) {
    ExecutionContextFamily::WriteDebugMessage(
        ExecutionContextFamily::InfoCategories(), kszOwnFile, __LINE__,
        u"ConstraintExecutionContextStack::PushContext",
        OrdanUtilities::SafeFormatString(
            u"New Context: %s", shpoConstraintExecutionContextBase->GetDumpDisplayString(true).GetLpcwstr()));
  }
  // The move has to stay last: the message above still reads the context through the parameter,
  // which may be empty afterwards.
  m_vshpoConstraintExecutionContextStack.push_back(std::move(shpoConstraintExecutionContextBase));
}

void ConstraintExecutionContextStack::PopContext(
    ConstraintExecutionContextSharedPtr shpoConstraintExecutionContextBase) {
  // This test comes first because back() and pop_back() on an empty vector are undefined
  // behaviour.
  if (m_vshpoConstraintExecutionContextStack.empty()) {
    ExecutionContextFamily::ReportFailure(
        u"X_VERIFY...() Failure!", u"(!m_vshpoConstraintExecutionContextStack.empty())",
        OrdanUtilities::SafeFormatString(
            u"The stack of constraint execution contexts is empty! Cannot pop this context: %s",
            DumpOf(shpoConstraintExecutionContextBase).GetLpcwstr()),
        kszOwnFile, __LINE__, u"ConstraintExecutionContextStack::PopContext",
        ExecutionContextFamily::ErrorCategories());
    return;
  }
  // Identity is the address, not the LessThan ordering, so two contexts with equal content still
  // count as different. With A below B, popping A reports the mismatch and removes B; the later
  // pop of B reports again and removes A, so the depth still returns to zero.
  if (m_vshpoConstraintExecutionContextStack.back().get() != shpoConstraintExecutionContextBase.get()) {
    ExecutionContextFamily::ReportFailure(
        u"X_ASSERT...() Failure!",
        u"(m_vshpoConstraintExecutionContextStack.back().get() == shpoConstraintExecutionContextBase.get())",
        OrdanUtilities::SafeFormatString(u"Expected to pop this context, '%s', but this one is on top of the "
                                         u"stack, '%s'! There's a problem with "
                                         u"the order in which contexts are ending. We'll pop the last item "
                                         u"for now, but somebody needs to fix "
                                         u"this.",
                                         DumpOf(shpoConstraintExecutionContextBase).GetLpcwstr(),
                                         DumpOf(m_vshpoConstraintExecutionContextStack.back()).GetLpcwstr()),
        kszOwnFile, __LINE__, u"ConstraintExecutionContextStack::PopContext",
        ExecutionContextFamily::ErrorCategories());
  }
  m_vshpoConstraintExecutionContextStack.pop_back();
}

size_t ConstraintExecutionContextStack::GetDepth() const {
  return m_vshpoConstraintExecutionContextStack.size();
}

// An empty stack yields the header alone. Otherwise the outermost context is indented by two
// spaces, the next by four, and so on.
CXString ConstraintExecutionContextStack::GetMultiLineDisplayString(bool fWithMessages) const {
  CXString csDisplay = ExecutionContextFamily::GetStackHeader(
      u"Constraint Execution context (Process=%s, Thread=0x%04lx) (%ld levels deep):\r\n",
      m_vshpoConstraintExecutionContextStack.size());
  CXString csIndent(u"  ");
  for (const ConstraintExecutionContextSharedPtr& kroContext : m_vshpoConstraintExecutionContextStack) {
    csDisplay += OrdanUtilities::SafeFormatString(
        u"%s%s\r\n", csIndent.GetLpcwstr(), kroContext->GetDumpDisplayString(fWithMessages).GetLpcwstr());
    csIndent += u"  ";
  }
  return csDisplay;
}

CXString ConstraintExecutionContextStack::GetMostRecentContextDisplayString(bool fWithMessage) const {
  if (m_vshpoConstraintExecutionContextStack.empty()) return CXString(u"<No Context>");
  return m_vshpoConstraintExecutionContextStack.back()->GetDumpDisplayString(fWithMessage);
}

// Messages are requested regardless of the caller, unlike in GetMultiLineDisplayString. An empty
// stack gives just the line break and the three closing tabs.
CXString ConstraintExecutionContextStack::GetStackString() const {
  CXString csStack(u"\r\n");
  CXString csIndent(u"  ");
  for (const ConstraintExecutionContextSharedPtr& kroContext : m_vshpoConstraintExecutionContextStack) {
    const CXString csLine = kroContext->GetContextAndMessage(kroContext->GetContext(), true, true);
    csStack +=
        OrdanUtilities::SafeFormatString(u"\t\t\t\t%s%s\r\n", csIndent.GetLpcwstr(), csLine.GetLpcwstr());
    csIndent += u"  ";
  }
  csStack += u"\t\t\t";
  return csStack;
}

ConstraintExecutionContextIdType ConstraintExecutionContextStack::GetMostRecentContext() const {
  if (m_vshpoConstraintExecutionContextStack.empty()) return CECIE_NOT_SPECIFIED;
  return m_vshpoConstraintExecutionContextStack.back()->GetContext();
}
