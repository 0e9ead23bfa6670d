#include "ProductDataCleanupSupport.h"

#include "OrdanException.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "RegistryKey.h"

namespace productdatacleanup {

std::unique_ptr<RegistryKey> OpenKey(RegistryKey& roParent, const CXString& krcsPath, DWORD dwAccess) {
  std::unique_ptr<RegistryKey> pKey;
  LONG lStatus = 0;
  if (!RegistryKey::OpenRegistryKey(pKey, roParent, krcsPath, dwAccess, lStatus)) pKey.reset();
  return pKey;
}

bool IsLink(const CXString& krcsPath) {
  const DWORD dwAttributes = GetFileAttributesW(krcsPath);
  return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

void ReportUnexpected(const std::exception* pException, int iLine, LPCWSTR pszMethod) {
  OrdanException::DisplayExceptionMessage(false, false, pException, CXString(u"environment/ProductData"), iLine,
                                          CXString(pszMethod), nullptr, nullptr, CXString(), CXString());
}

}  // namespace productdatacleanup
