#include "OrdanDebugMsg.h"

#include "OrdanDebugMessage.h"
#include "OrdanException.h"
#include "OrdanThrowSite.h"
#include "OrdanUtilities.h"

namespace OrdanDebugMsg {

void WriteAdmitted(DebugMessageManager& roManager, const DebugMessageCategories& kroCategories,
                   const DebugMessageCategories& kroMatched, const char* pszFile, const char* pszFunction, int iLine,
                   LPCWSTR pszFormat, const plat::FormatArg* pArgs, size_t cArgs) noexcept {
  try {
    plat::FormatArgList oArgs{pArgs, cArgs};
    CXString csText = OrdanUtilities::SafeFormatString(pszFormat, oArgs);
    // A text meant to come from arguments that came out empty points at a
    // bad argument; an empty format is an empty line on purpose.
    if (csText.IsEmpty() && cArgs != 0) csText = OrdanException::kszEmptyMessageText;
    const CXString csFile = roManager.IsShowFileName() ? OrdanThrowSite::GetSiteFileName(pszFile) : CXString();
    const CXString csMethod =
        roManager.IsShowMethod() ? OrdanThrowSite::GetSiteMethodName(pszFunction) : CXString();
    roManager.AddMessage(false, kroCategories, kroMatched, true,
                         OrdanDebugMessage(csText, csFile, static_cast<unsigned>(iLine), csMethod));
  } catch (...) {
    // A debug message never stops the code that writes it.
  }
}

}  // namespace OrdanDebugMsg
