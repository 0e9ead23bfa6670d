// The language package: unpacked into the language data folder, once per
// user, destination and package at a time.
//
// The package is extracted into a new folder inside the destination and each
// file is then renamed into place, so a reader never sees a half-written
// library and a damaged package leaves the installed libraries as they were.
#include <atomic>

#include "CabFileMpt.h"
#include "DriverLoadedContext.h"
#include "LastError.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformProcess.h"
#include "PlatformThreads.h"
#include "ResourceAccessControl.h"
#include "TextResourceLoader.h"
#include "XMutex.h"

namespace {

constexpr DWORD kdwMutexWaitMilliseconds = 100;
constexpr DWORD kdwMutexRetries = 100;

std::atomic<DWORD> g_dwUnpackCounter{0};

bool IsFolder(DWORD dwAttributes) {
  return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
         (dwAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

// A new, empty folder of our own inside the destination.
CXString MakeStagingFolder(const CXString& krcsDestination) {
  CCabFileMpt::CreateDirectoryW(krcsDestination + u"\\x");
  for (int iTry = 0; iTry < 100; ++iTry) {
    CXString csFolder;
    csFolder.Format(u"%s\\~unpack-%lu-%lu-%lu", krcsDestination.GetLpcwstr(), GetCurrentProcessId(),
                    GetCurrentThreadId(), g_dwUnpackCounter.fetch_add(1) + 1);
    if (CreateDirectoryW(csFolder, nullptr)) return csFolder;
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  return CXString();
}

// Moves every file of the staged tree to the same place below the
// destination. A folder of the destination that is a link, or a file where a
// folder belongs, is not entered. False when anything was left behind, with
// the platform's error of the first file that could not be moved (a library
// in use answers a sharing violation), if one was.
bool MoveIntoPlace(const CXString& krcsStaged, const CXString& krcsTarget, DWORD& rdwFirstError) {
  bool fAll = true;
  WIN32_FIND_DATAW oData;
  HANDLE hFind = FindFirstFileW(krcsStaged + u"\\*.*", &oData);
  if (hFind == INVALID_HANDLE_VALUE) return true;
  do {
    const CXString csName(oData.cFileName);
    if (csName.Compare(u".") == 0 || csName.Compare(u"..") == 0) continue;
    const CXString csSource = krcsStaged + u"\\" + csName;
    const CXString csTarget = krcsTarget + u"\\" + csName;
    if ((oData.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      fAll = false;  // extraction makes no links; leave it alone
    } else if ((oData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      DWORD dwTarget = GetFileAttributesW(csTarget);
      if (dwTarget == INVALID_FILE_ATTRIBUTES && CreateDirectoryW(csTarget, nullptr)) {
        dwTarget = GetFileAttributesW(csTarget);
      }
      if (IsFolder(dwTarget)) {
        fAll = MoveIntoPlace(csSource, csTarget, rdwFirstError) && fAll;
      } else {
        fAll = false;
      }
    } else {
      // A rename replaces a link itself, never what it points to.
      if (!MoveFileExW(csSource, csTarget, MOVEFILE_REPLACE_EXISTING)) {
        if (fAll && rdwFirstError == 0) rdwFirstError = GetLastError();
        fAll = false;
      }
    }
  } while (FindNextFileW(hFind, &oData));
  FindClose(hFind);
  return fAll;
}

}  // namespace

bool TextResourceLoader::UnpackLanguagesCabFile(const CXString& krcsPackagePath,
                                                const CXString& krcsDestination) {
  UnpackLanguagePackage(krcsPackagePath, krcsDestination, false);
  return true;
}

void TextResourceLoader::UnpackLanguagePackage(const CXString& krcsPackagePath, const CXString& krcsDestination,
                                               bool fSharingViolationAccepted) {
  CXString csMutexName;
  csMutexName.Format(u"%s_%s_%s",
                     ResourceAccessControl::CreateRegKeyNameBasedOnThreadOwner(false).GetLpcwstr(),
                     krcsDestination.GetLpcwstr(), krcsPackagePath.GetLpcwstr());
  XMutex oMutex(csMutexName);
  const bool fOwned = oMutex.WaitWithRetry(kdwMutexWaitMilliseconds, kdwMutexRetries);
  X_ASSERT(fOwned || 0, u"Unable to get Mutex after 100 tries!");

  int iReturn = 0;
  int errorCode = 0;
  const CXString csStaging = MakeStagingFolder(krcsDestination);
  if (csStaging.IsEmpty()) {
    errorCode = CCabFileMpt::E_DRVUPD_DIRECTORY_NOT_FOUND_NOT_CREATED;
  } else {
    CCabFileMpt oCabinet(krcsPackagePath);
    iReturn = oCabinet.ExtractCabFile(csStaging, errorCode, CAB_OVERWRITE_ALWAYS);
    // Only a whole package replaces what is installed.
    DWORD dwMoveError = 0;
    DWORD dwLastError = GetLastError();
    if (1 == iReturn && !MoveIntoPlace(csStaging, krcsDestination, dwMoveError)) {
      iReturn = 0;
      errorCode = dwMoveError != 0 ? static_cast<int>(dwMoveError)
                                   : CCabFileMpt::E_DRVUPD_DIRECTORY_NOT_FOUND_NOT_CREATED;
      dwLastError = dwMoveError != 0 ? dwMoveError : GetLastError();
    }
    // What the staging folder still holds goes; links are removed, never followed.
    OperatingSystem::DeleteDirectory(csStaging, CXString(u"*.*"));
    SetLastError(dwLastError);  // the report's text is the failure's, not the clean-up's
  }
  CXString csFailure;
  if (1 != iReturn) {
    csFailure.Format(u"ExtractCabFile(%s, %s, 'Always Overwrite') failed with return code of %ld/0x%lx. %s. Called "
                     u"from the %s context.",
                     krcsPackagePath.GetLpcwstr(), krcsDestination.GetLpcwstr(), static_cast<LONG>(errorCode),
                     static_cast<DWORD>(errorCode),
                     OrdanUtilities::FormatLastErrorDisplayString(GetLastError(), true).GetLpcwstr(),
                     DriverLoadedContext::GetContextNameForDebugSpew());
  }
  // A printer's package may meet libraries that another process has loaded.
  if (fSharingViolationAccepted) {
    X_ASSERT((1 == iReturn || errorCode == 32), u"%s", csFailure.GetLpcwstr());
  } else {
    X_ASSERT((1 == iReturn), u"%s", csFailure.GetLpcwstr());
  }

  X_DEBUG_MSG(DebugMessageCategories::utils, u"UnpackLanguagesCabFile() returning.");
}
