#pragma once
// Debug messages of the OrdanUtilities functions (not exported). The text is
// made only when the manager admits the message.
#include "CXString.h"
#include "DebugMessageCategories.h"
#include "PlatformTypes.h"
#include "WideFormat.h"

namespace OrdanUtilitiesMessages {

// True when a message with the library's category, `kroSite` and nothing
// else would be written; hands back the matched set.
bool Wanted(const DebugMessageCategories& kroSite, DebugMessageCategories& roRequested,
            DebugMessageCategories& roMatched);

// Writes `krcsText` as a message of OrdanUtilities from `pszMethod`.
void Emit(const DebugMessageCategories& kroRequested, const DebugMessageCategories& kroMatched,
          const CXString& krcsText, unsigned uLine, LPCWSTR pszMethod);

void Write(const DebugMessageCategories& kroSite, unsigned uLine, LPCWSTR pszMethod, LPCWSTR pszFormat,
           plat::FormatArgList args);

// clang-format off
template <class... A>
inline void Write(const DebugMessageCategories& s, unsigned l, LPCWSTR m, LPCWSTR f, const A&... a) { const plat::FormatArg v[sizeof...(A) + 1] = {plat::FormatArg(a)..., plat::FormatArg()}; Write(s, l, m, f, plat::FormatArgList{v, sizeof...(A)}); }
// clang-format on

}  // namespace OrdanUtilitiesMessages
