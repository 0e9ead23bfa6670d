#include "OrdanAssert.h"

#include "DebugOutput.h"
#include "CXString.h"
#include "DebugMessageManager.h"
#include "ExecutionContextStack.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "OrdanUtilities.h"
#include "UtilitiesDllPerThreadStorage.h"

namespace OrdanCheck {

namespace {

LPCWSTR BannerTitleOf(CheckKind eKind) {
  switch (eKind) {
    case CheckKind::Assert:
      return u"X_ASSERT...() Failure!";
    case CheckKind::Verify:
      return u"X_VERIFY...() Failure!";
    case CheckKind::Unreachable:
      return u"X_UNREACHABLE...() Failure!";
  }
  return u"X_ASSERT...() Failure!";
}

}  // namespace

void ReportFailedCheck(CheckKind eKind, const char* pszCondition, const CheckSite& kroSite, LPCWSTR pszFormat,
                       const plat::FormatArg* pArgs, size_t cArgs, bool fArgumentsRaised, bool fWithStack) noexcept {
  try {
    // With the debug messages off nothing takes the report: its place and
    // message cost more to describe than most checks that fail, and a job
    // fails a couple of hundred (values without a display text).
    const DebugMessageManager& krManager = GetDebugMessageManager();
    if (!krManager.IsInitialized() || !krManager.IsEnabled() || !krManager.AreMessagesEnabledByConfiguration()) return;
    CXString csMessage;
    if (fArgumentsRaised) {
      csMessage = OrdanException::kszCrashedArgumentsText;
    } else if (pszFormat != nullptr) {
      plat::FormatArgList oArgs{pArgs, cArgs};
      csMessage = OrdanUtilities::SafeFormatString(pszFormat, oArgs);
      if (csMessage.IsEmpty()) csMessage = OrdanException::kszEmptyMessageText;
    }
    const bool fMessageless = pszFormat == nullptr && !fArgumentsRaised;
    const ExecutionContextStack* kpoStack =
        fWithStack ? &UtilitiesDllPerThreadStorage::GetExecutionContextStack() : nullptr;
    if (OrdanException::ProcessFailedAssertion(
            BannerTitleOf(eKind), CXString(pszCondition), csMessage, fMessageless, CXString(),
            OrdanThrowSite::GetSiteFileName(kroSite.pszFile), kroSite.iLine,
            OrdanThrowSite::GetSiteMethodName(kroSite.pszFunction), fWithStack, kpoStack,
            DebugMessageCategories(kroSite.ui64Categories))) {
      DebugBreak();
    }
  } catch (...) {
    // A report that cannot be made leaves no trace; the code after the check runs on.
  }
}

}  // namespace OrdanCheck
