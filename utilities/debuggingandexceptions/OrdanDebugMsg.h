#pragma once
// The debug-message site of every component:
//
//   X_DEBUG_MSG(categories, u"fmt", args...)
//   X_DEBUG_MSG(DebugMessageCategories::registry, u"Calling RegOpenKeyEx('%s')", csName.GetLpcwstr());
//
// While the manager is not initialised, is disabled or messages are off in
// the configuration, a site costs three loads and tests; its arguments are
// not evaluated. Otherwise the site's categories (the library's, the source
// file's - see ORDAN_LIBRARY_CATEGORY and ORDAN_FILE_CATEGORIES in
// OrdanAssert.h - and its own) go through the category test, and only an
// admitted message is formatted (OrdanUtilities::SafeFormatString) and
// written, with the file and method when the configuration shows them. A
// site never throws.
#include "DebugMessageCategories.h"
#include "DebugMessageManager.h"
#include "OrdanAssert.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"
#include "WideFormat.h"

namespace OrdanDebugMsg {

// Formats and writes one admitted message. `pszFile` is __FILE__ and
// `pszFunction` __PRETTY_FUNCTION__. Never throws.
TOOLBASE_API void WriteAdmitted(DebugMessageManager& roManager, const DebugMessageCategories& kroCategories,
                                const DebugMessageCategories& kroMatched, const char* pszFile,
                                const char* pszFunction, int iLine, LPCWSTR pszFormat, const plat::FormatArg* pArgs,
                                size_t cArgs) noexcept;

template <class... A>
[[gnu::cold, gnu::noinline]] void Write(DebugMessageManager& roManager, const DebugMessageCategories& kroCategories,
                                        const DebugMessageCategories& kroMatched, const char* pszFile,
                                        const char* pszFunction, int iLine, LPCWSTR pszFormat,
                                        const A&... a) noexcept {
  const plat::FormatArg args[sizeof...(A) + 1] = {plat::FormatArg(a)..., plat::FormatArg()};
  WriteAdmitted(roManager, kroCategories, kroMatched, pszFile, pszFunction, iLine, pszFormat, args, sizeof...(A));
}

}  // namespace OrdanDebugMsg

#define X_DEBUG_MSG(categories, ...)                                                                    \
  do {                                                                                                  \
    DebugMessageManager& ordanDbgMgr_ = goDbgMsgMgr;                                                    \
    if (ordanDbgMgr_.IsInitialized() && ordanDbgMgr_.IsEnabled() &&                                     \
        ordanDbgMgr_.AreMessagesEnabledByConfiguration()) [[unlikely]] {                                \
      const DebugMessageCategories ordanDbgCategories_ =                                                \
          (ORDAN_LIBRARY_CATEGORY) | (ORDAN_FILE_CATEGORIES) | (categories);                            \
      DebugMessageCategories ordanDbgMatched_;                                                          \
      if (ordanDbgMgr_.AllowsMessageWithTheseCategories(ordanDbgCategories_, ordanDbgMatched_)) {       \
        try {                                                                                           \
          ::OrdanDebugMsg::Write(ordanDbgMgr_, ordanDbgCategories_, ordanDbgMatched_, __FILE__,         \
                                 __PRETTY_FUNCTION__, __LINE__, __VA_ARGS__);                           \
        } catch (...) {                                                                                 \
        }                                                                                               \
      }                                                                                                 \
    }                                                                                                   \
  } while (0)
