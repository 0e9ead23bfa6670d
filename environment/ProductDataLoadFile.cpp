// Reading a model's product files by InfoType, with one unpacking of the
// product CAB when a file that the map data names is missing.
#include <climits>
#include <cstdlib>
#include <exception>
#include <string>

#include "ByteBuffer.h"
#include "CriticalResource.h"
#include "DriverLoadedContext.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OwnedCriticalResource.h"
#include "PlatformPath.h"
#include "ProductData.h"
#include "RevertToPrinterSelfWrapper.h"
#include "SimpleFile.h"

namespace {

std::string ResolvedHostPath(const CXString& krcsPath) {
  const std::string strHost = plat::ToHostPath(krcsPath.GetLpcwstr());
  char* pszResolved = realpath(strHost.c_str(), nullptr);
  if (pszResolved == nullptr) return std::string();
  std::string strResolved(pszResolved);
  free(pszResolved);
  return strResolved;
}

// The map data names files below the product-data folder; a link there must
// not lead the reader elsewhere.
bool ResolvesBelowFolder(const CXString& krcsPath, const CXString& krcsFolder) {
  const std::string strFile = ResolvedHostPath(krcsPath);
  const std::string strFolder = ResolvedHostPath(krcsFolder);
  if (strFile.empty() || strFolder.empty()) return false;
  return strFile.size() > strFolder.size() + 1 && strFile.compare(0, strFolder.size(), strFolder) == 0 &&
         strFile[strFolder.size()] == '/';
}

}  // namespace

bool ProductData::LoadFile(InfoType eType, ByteBuffer& rbufContent) {
  bool fAlreadyUnpacked = false;
  for (;;) {
    CXString csPath;
    CXString csFolder;
    {
      OwnedCriticalResource oLock(m_CriticalStaticResource);
      if (!GetPath(eType, csPath)) return false;
      csFolder = GetPublicDCPFolderPath(true);
    }
    X_DEBUG_MSG(DebugMessageCategories::utils, u"Attempting to open file: %s", csPath);
    const CXString csKey = m_sInfoKey;

    // Inside the spooler the product data is the spooler's, not the client's.
    RevertToPrinterSelfWrapper oSelf;
    if (DriverLoadedContext().IsSpoolerContext()) oSelf.RemoveImpersonationToken();

    SimpleFile oFile(csPath, SimpleFile::CEM_AS_STORED);
    if (oFile.FileExists()) {
      if (!ResolvesBelowFolder(csPath, csFolder)) {
        X_ASSERT(false, u"The %s file %s leads out of the product data folder %s; it is not read.", csKey, csPath,
                 csFolder);
        return false;
      }
      try {
        oFile.ReadTheFile(rbufContent, 0);
        X_DEBUG_MSG(DebugMessageCategories::utils, u"Successfully read %s file: %s", csKey, csPath);
        return true;
      } catch (const std::exception&) {
        X_DEBUG_MSG(DebugMessageCategories::utils, u"The %s file exists but the attempt to read it in failed.", csKey);
        return false;
      }
    }
    if (fAlreadyUnpacked) {
      X_ASSERT(false, u"Unable to extract %s file, even though it is present in the MAP file", csKey);
      return false;
    }
    fAlreadyUnpacked = true;
    X_DEBUG_MSG(DebugMessageCategories::utils,
                u"Did not find CAB file contents, attempting to unpack when loading %s file", csKey);
    if (!UnpackProductCabFile(0, CXString(), CXString(), eType != PD_FINISHER_DATABASE)) return false;
  }
}
