// Reading a model's product files by InfoType, with one unpacking of the
// product CAB when a file that the map data names is missing.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "ByteBuffer.h"
#include "CriticalResource.h"
#include "DriverLoadedContext.h"
#include "LastError.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OwnedCriticalResource.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"
#include "ProductData.h"
#include "RevertToPrinterSelfWrapper.h"

namespace {

// The entry at the relative host path below the folder, reached one
// component at a time without passing a link, so that it lies below the
// folder whatever changes on the way meanwhile.
bool StatBelowFolderPassingNoLink(const std::string& krstrFolder, const std::string& krstrRelative,
                                  struct stat& rStat) {
  int fd = ::open(krstrFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  size_t uStart = 0;
  while (fd >= 0) {
    const size_t uSlash = krstrRelative.find('/', uStart);
    const std::string strPart = krstrRelative.substr(uStart, uSlash == std::string::npos ? uSlash : uSlash - uStart);
    if (strPart.empty() || strPart == "." || strPart == "..") break;
    if (uSlash == std::string::npos) {
      const bool fFound = ::fstatat(fd, strPart.c_str(), &rStat, AT_SYMLINK_NOFOLLOW) == 0;
      ::close(fd);
      return fFound;
    }
    const int fdNext = ::openat(fd, strPart.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    ::close(fd);
    fd = fdNext;
    uStart = uSlash + 1;
  }
  if (fd >= 0) ::close(fd);
  return false;
}

// The opened file is a plain file below the product-data folder, its path
// passing no link: the entry found there is the very file that was opened.
// Checked on the open file, so nothing put in its place after the open can
// be read instead.
bool OpenedFileLiesBelowFolder(HANDLE hFile, const CXString& krcsPath, const CXString& krcsFolder) {
  BY_HANDLE_FILE_INFORMATION oInfo{};
  if (!GetFileInformationByHandle(hFile, &oInfo) || (oInfo.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return false;
  const std::string strFile = plat::ResolveHostPath(krcsPath.GetLpcwstr());
  const std::string strFolder = plat::ResolveHostPath(krcsFolder.GetLpcwstr());
  if (strFile.empty() || strFolder.empty() || strFile.size() <= strFolder.size() + 1 ||
      strFile.compare(0, strFolder.size(), strFolder) != 0 || strFile[strFolder.size()] != '/')
    return false;
  struct stat oStat {};
  if (!StatBelowFolderPassingNoLink(strFolder, strFile.substr(strFolder.size() + 1), oStat) || !S_ISREG(oStat.st_mode))
    return false;
  const ULONGLONG ullIndex = (static_cast<ULONGLONG>(oInfo.nFileIndexHigh) << 32) | oInfo.nFileIndexLow;
  return static_cast<DWORD>(oStat.st_dev) == oInfo.dwVolumeSerialNumber &&
         static_cast<ULONGLONG>(oStat.st_ino) == ullIndex;
}

bool IsProductFileLink(DWORD dwAttributes) {
  return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// The whole open file; false when it cannot be read (or holds 4 GiB or more).
bool ReadOpenedFile(HANDLE hFile, ByteBuffer& rbufContent) {
  BY_HANDLE_FILE_INFORMATION oInfo{};
  if (!GetFileInformationByHandle(hFile, &oInfo) || oInfo.nFileSizeHigh != 0) return false;
  ByteBuffer bufFile(oInfo.nFileSizeLow, 0);
  DWORD dwDone = 0;
  while (dwDone < bufFile.getDword()) {
    DWORD dwRead = 0;
    if (!ReadFile(hFile, bufFile.getLpbyte() + dwDone, bufFile.getDword() - dwDone, &dwRead, nullptr)) return false;
    if (dwRead == 0) break;
    dwDone += dwRead;
  }
  bufFile.resize(dwDone);
  rbufContent = std::move(bufFile);
  return true;
}

}  // namespace

bool ProductData::LoadFile(InfoType eType, ByteBuffer& rbufContent) {
  bool fAlreadyUnpacked = false;
  for (;;) {
    CXString csPath;
    CXString csFolder;
    CXString csKey;
    {
      // The key is the look-up's own: another thread's look-up sets it anew.
      OwnedCriticalResource oLock(m_CriticalStaticResource);
      if (!GetPath(eType, csPath)) return false;
      csFolder = GetPublicDCPFolderPath(true);
      csKey = m_sInfoKey;
    }
    X_DEBUG_MSG(DebugMessageCategories::utils, u"Attempting to open file: %s", csPath);

    // Inside the spooler the product data is the spooler's, not the client's.
    RevertToPrinterSelfWrapper oSelf;
    if (DriverLoadedContext().IsSpoolerContext()) oSelf.RemoveImpersonationToken();

    // Opened without following a link; what was opened is then checked.
    const HANDLE hFile = CreateFileW(csPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    const DWORD dwOpenError = hFile == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    const DWORD dwAttributes = hFile == INVALID_HANDLE_VALUE ? GetFileAttributesW(csPath) : 0;
    if (hFile != INVALID_HANDLE_VALUE || IsProductFileLink(dwAttributes)) {
      const bool fInside = hFile != INVALID_HANDLE_VALUE && OpenedFileLiesBelowFolder(hFile, csPath, csFolder);
      const bool fRead = fInside && ReadOpenedFile(hFile, rbufContent);
      if (hFile != INVALID_HANDLE_VALUE) CloseHandle(hFile);
      if (!fInside) {
        X_ASSERT(false, u"The %s file %s leads out of the product data folder %s; it is not read.", csKey, csPath,
                 csFolder);
        return false;
      }
      if (!fRead) {
        X_DEBUG_MSG(DebugMessageCategories::utils, u"The %s file exists but the attempt to read it in failed.", csKey);
        return false;
      }
      X_DEBUG_MSG(DebugMessageCategories::utils, u"Successfully read %s file: %s", csKey, csPath);
      return true;
    }
    // Only a missing file is unpacked: one refused (a link laid on its way
    // meanwhile) is not read, and the cabinet is no cure for it.
    if (dwOpenError != ERROR_FILE_NOT_FOUND && dwOpenError != ERROR_PATH_NOT_FOUND) {
      X_DEBUG_MSG(DebugMessageCategories::utils, u"The %s file %s could not be opened (%u).", csKey, csPath,
                  dwOpenError);
      return false;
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
