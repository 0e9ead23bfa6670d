#include "ExecutionContextStack.h"

#include "OrdanUtilities.h"
#include "PlatformThreads.h"

namespace {

// The file name of the process's executable, without its folder. Shown in
// failure reports: a name that cannot be had is left out rather than lose
// the report.
CXString GetProcessFileName() {
  try {
    const CXString csPath = OrdanUtilities::getModuleName(nullptr);
    return csPath.Mid(csPath.ReverseFind(u'\\') + 1);
  } catch (...) {
    return CXString();
  }
}

}  // namespace

ExecutionContextStack::ExecutionContextStack() = default;
ExecutionContextStack::ExecutionContextStack(const ExecutionContextStack& other) = default;
ExecutionContextStack& ExecutionContextStack::operator=(const ExecutionContextStack& other) = default;
ExecutionContextStack::~ExecutionContextStack() = default;

size_t ExecutionContextStack::GetDepth() const { return 0; }

CXString ExecutionContextStack::GetMultiLineDisplayString(bool fWithMessages) const {
  return OrdanUtilities::SafeFormatString(u"Execution context (Process=%s, Thread=0x%04lx) (%ld levels deep):\r\n",
                                          GetProcessFileName().GetLpcwstr(), GetCurrentThreadId(),
                                          static_cast<LONG>(GetDepth()));
}

CXString ExecutionContextStack::GetMostRecentContextDisplayString(bool fWithMessage) const {
  return CXString(u"<No Context>");
}
