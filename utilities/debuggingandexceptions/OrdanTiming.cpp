/*
 * Does the slower part of opening a timing scope, once the macros have found that timing is
 * wanted. The category test comes first, so a refused scope costs no formatting; then the message
 * and the site names are built, and the scope creates its worker. Both functions turn a failure
 * into an untimed operation, so the measured code never sees an exception from them.
 */
#include "OrdanTiming.h"

#include "OrdanThrowSite.h"
#include "OrdanUtilities.h"

namespace OrdanTiming {

void InitiateAdmitted(OrdanTimingScope& roScope, DebugMessageManager& roManager,
                      const DebugMessageCategory& kroModuleCategory, const char* pszFile, const char* pszFunction,
                      int iLine, LONG lPerformanceEvent, LPCWSTR pszFormat, const plat::FormatArg* pArgs,
                      size_t cArgs) noexcept {
  try {
    // The combined set is what gets tested and stored; the module category alone also travels on
    // to the worker.
    const DebugMessageCategories oCategories = kroModuleCategory | DebugMessageCategories::perf;
    DebugMessageCategories oMatched;
    if (!roManager.AllowsMessageWithTheseCategories(oCategories, oMatched)) return;
    CXString csMessage;
    // XTIMING and XTIMING_EVENT pass a null format, which leaves the message empty.
    if (pszFormat != nullptr) {
      plat::FormatArgList oArgs{pArgs, cArgs};
      csMessage = OrdanUtilities::SafeFormatString(pszFormat, oArgs);
    }
    const CXString csFile = OrdanThrowSite::GetSiteFileName(pszFile);
    const CXString csMethod = OrdanThrowSite::GetSiteMethodName(pszFunction);
    roScope.InitiateTiming(roManager, GetUtilsDllPerformanceScopes(), csFile.GetLpcwstr(),
                           static_cast<DWORD>(iLine), csMethod.GetLpcwstr(), lPerformanceEvent, kroModuleCategory,
                           oCategories, oMatched, csMessage.GetLpcwstr(),
                           roManager.GetDebugMessageConfiguration().IsShowStartPerformanceScopeMsg(), true);
  } catch (...) {
    // Without memory the operation runs untimed.
  }
}

std::unique_ptr<PerformanceScopeTimer> MakeBasicScope(const char* pszFunction, int iLine) noexcept {
  try {
    const CXString csMethod = OrdanThrowSite::GetSiteMethodName(pszFunction);
    return std::unique_ptr<PerformanceScopeTimer>(new PerformanceScopeTimer(csMethod.GetLpcwstr(), iLine));
  } catch (...) {
    // A null pointer leaves the site's unique_ptr empty, so nothing is ended at the end of the
    // block.
    return nullptr;
  }
}

}  // namespace OrdanTiming
