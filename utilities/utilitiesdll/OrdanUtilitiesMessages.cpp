#include "OrdanUtilitiesMessages.h"

#include "DebugMessageManager.h"
#include "OrdanUtilities.h"

namespace OrdanUtilitiesMessages {

namespace {
// All of the helpers report under the one source name they have always had.
constexpr WCHAR kszSourceFile[] = u"utilities/utilitiesdll/OrdanUtilities";
}  // namespace

bool Wanted(const DebugMessageCategories& kroSite, DebugMessageCategories& roRequested,
            DebugMessageCategories& roMatched) {
  DebugMessageManager& roManager = GetDebugMessageManager();
  if (!roManager.IsInitialized() || !roManager.IsEnabled() || !roManager.AreMessagesEnabledByConfiguration())
    return false;
  roRequested = DebugMessageCategories::utildll | kroSite;
  return roManager.AllowsMessageWithTheseCategories(roRequested, roMatched);
}

void Emit(const DebugMessageCategories& kroRequested, const DebugMessageCategories& kroMatched,
          const CXString& krcsText, unsigned uLine, LPCWSTR pszMethod) {
  DebugMessageManager& roManager = GetDebugMessageManager();
  roManager.AddMessage(
      false, kroRequested, kroMatched, true,
      OrdanDebugMessage(krcsText, roManager.IsShowFileName() ? CXString(kszSourceFile) : CXString(), uLine,
                        roManager.IsShowMethod() ? CXString(pszMethod) : CXString()));
}

void Write(const DebugMessageCategories& kroSite, unsigned uLine, LPCWSTR pszMethod, LPCWSTR pszFormat,
           plat::FormatArgList args) {
  DebugMessageCategories oRequested;
  DebugMessageCategories oMatched;
  if (!Wanted(kroSite, oRequested, oMatched)) return;
  Emit(oRequested, oMatched, OrdanUtilities::SafeFormatString(pszFormat, args), uLine, pszMethod);
}

}  // namespace OrdanUtilitiesMessages
