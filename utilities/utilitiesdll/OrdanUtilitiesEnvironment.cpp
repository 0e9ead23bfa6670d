// Replacing %NAME% references with the values of environment variables.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils
#include <exception>
#include <string>
#include <unordered_map>

#include "EnvironmentVariableCache.h"
#include "GlobalStatusVariable.h"
#include "OrdanException.h"
#include "OrdanUtilities.h"
#include "PlatformEnvironmentBlock.h"
#include "UtilitiesDllPerThreadStorage.h"
#include "UtilitiesStaticOrder.h"
#include "XMutex.h"

namespace {

// Keyed by the upper-cased reference text itself (the name between two
// percent signs): two names never share an entry, as they could under a hash.
typedef std::unordered_map<std::u16string, CXString> VariableMap;

ORDAN_STATIC_ORDER(ORDAN_ORDER_ENVIRONMENT_CACHE) GlobalStatusVariable<VariableMap> goEnvironmentVariableCache;

GlobalStatusVariable<VariableMap>& Cache() { return goEnvironmentVariableCache; }

std::u16string ReferenceKey(const CXString& krcsReference) {
  CXString csUpper(krcsReference);
  csUpper.MakeUpper();
  return std::u16string(csUpper.GetLpcwstr(), static_cast<size_t>(csUpper.GetLength()));
}

// The variables are always the process's own. A spooler resolving a path it
// will read or write must not take them from the session user's environment:
// that user could point the path anywhere the spooler may write.
VariableMap ReadEnvironment() {
  VariableMap mapVariables;
  LPWSTR pszBlock = ::GetEnvironmentStringsW();
  if (pszBlock == nullptr) return mapVariables;
  for (LPCWSTR pszEntry = pszBlock; *pszEntry != 0;) {
    const CXString csEntry(pszEntry);
    pszEntry += csEntry.GetLength() + 1;
    // Split at every "=": the first piece is the name, the second the value,
    // so a value holding "=" keeps only its part before it.
    const std::vector<CXString> vPieces = csEntry.Tokenize(u'=');
    const CXString csName = vPieces.empty() ? CXString() : vPieces[0];
    const CXString csValue = vPieces.size() > 1 ? vPieces[1] : CXString();
    CXString csReference;
    csReference.Format(u"%%%s%%", csName);
    mapVariables[ReferenceKey(csReference)] = csValue;  // a later entry replaces an earlier one
  }
  ::FreeEnvironmentStringsW(pszBlock);
  return mapVariables;
}

}  // namespace

namespace EnvironmentVariableCache {

void Reset() { Cache().Reset(); }

}  // namespace EnvironmentVariableCache

namespace OrdanUtilities {

CXString ResolveEnvironmentVariables(const CXString& krcsText) {
  if (krcsText.GetLength() < 2 || krcsText.Find(u'%') < 0) return krcsText;
  CXString csResult;
  try {
    XMutex oMutex(CXString(u"ResolveEnvironmentVariables"));
    if (!oMutex.WaitWithRetry(100, 10000)) return krcsText;
    VariableMap mapVariables;
    if (Cache().IsInitialized()) {
      mapVariables = Cache().Get();
    } else {
      mapVariables = ReadEnvironment();
      Cache().Set(mapVariables);
    }
    if (mapVariables.empty()) return krcsText;

    const int nLength = krcsText.GetLength();
    int g = krcsText.Find(u'%');
    csResult = krcsText.Left(g);
    for (;;) {
      const int i = krcsText.Find(u'%', g + 1);
      if (i < 0) {
        csResult += krcsText.Mid(g);
        break;
      }
      const auto it = mapVariables.find(ReferenceKey(krcsText.Mid(g, i - g + 1)));
      if (it != mapVariables.end()) {
        csResult += it->second;
        const int iNext = i + 1 < nLength ? krcsText.Find(u'%', i + 1) : -1;
        if (iNext < 0) {
          csResult += krcsText.Mid(i + 1);
          break;
        }
        csResult += krcsText.Mid(i + 1, iNext - i - 1);
        g = iNext;
      } else {
        // The closing "%" may open the next reference.
        csResult += krcsText.Mid(g, i - g);
        g = i;
      }
    }
  } catch (const std::exception& e) {
    OrdanException::DisplayExceptionMessage(false, false, &e, CXString(u"utilities/utilitiesdll/OrdanUtilities"),
                                            __LINE__, CXString(u"OrdanUtilities::ResolveEnvironmentVariables"),
                                            &UtilitiesDllPerThreadStorage::GetExecutionContextStack(), nullptr,
                                            CXString(), CXString());
  } catch (...) {
    OrdanException::DisplayExceptionMessage(false, false, nullptr, CXString(u"utilities/utilitiesdll/OrdanUtilities"),
                                            __LINE__, CXString(u"OrdanUtilities::ResolveEnvironmentVariables"),
                                            &UtilitiesDllPerThreadStorage::GetExecutionContextStack(), nullptr,
                                            CXString(), CXString());
  }
  return csResult;
}

}  // namespace OrdanUtilities

#undef ORDAN_FILE_CATEGORIES
