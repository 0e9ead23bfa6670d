#include "MiscRoutines.h"

#include <cstring>
#include <vector>

#include "DebugMessageCategories.h"
#include "LastError.h"
#include "OperatingSystem.h"
#include "OrdanDebugMsg.h"
#include "PlatformFileAttributes.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformPendingRenames.h"
#include "PlatformShell.h"
#include "PlatformThreadTokens.h"
#include "PlatformTime.h"

namespace {

bool IsBlank(const CXString& krcs) {
  for (int i = 0; i < krcs.GetLength(); ++i)
    if (krcs[i] != u' ') return false;
  return true;
}

bool Exists(const CXString& krcsPath) { return GetFileAttributesW(krcsPath.GetLpcwstr()) != INVALID_FILE_ATTRIBUTES; }

// -1 older, 0 same, 1 newer, 2 undecided.
int CompareSourceWithDestination(const CXString& krcsSource, const CXString& krcsDestination) {
  if (!Exists(krcsDestination)) return 1;
  OperatingSystem oSourceOs, oDestinationOs;
  ULONGLONG ullSource = 0, ullDestination = 0;
  const bool fSourceVersion = oSourceOs.GetFileVersion(krcsSource, ullSource);
  const bool fDestinationVersion = oDestinationOs.GetFileVersion(krcsDestination, ullDestination);
  if (fSourceVersion) {
    if (!fDestinationVersion || ullSource > ullDestination) return 1;
    return ullSource < ullDestination ? -1 : 0;
  }
  if (fDestinationVersion) return -1;
  WIN32_FILE_ATTRIBUTE_DATA oSource{}, oDestination{};
  const bool fSourceTime = GetFileAttributesExW(krcsSource.GetLpcwstr(), GetFileExInfoStandard, &oSource) != FALSE;
  const bool fDestinationTime =
      GetFileAttributesExW(krcsDestination.GetLpcwstr(), GetFileExInfoStandard, &oDestination) != FALSE;
  if (!fSourceTime) return fDestinationTime ? -1 : 2;
  if (!fDestinationTime) return 1;
  return CompareFileTime(&oSource.ftLastWriteTime, &oDestination.ftLastWriteTime);
}

bool ReplaceFile(const CXString& krcsSource, const CXString& krcsDestination) {
  if (Exists(krcsDestination)) {
    SetFileAttributesW(krcsDestination.GetLpcwstr(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(krcsDestination.GetLpcwstr());
  }
  return CopyFileW(krcsSource.GetLpcwstr(), krcsDestination.GetLpcwstr(), FALSE) != FALSE;
}

}  // namespace

bool MiscRoutines::SetTokenPrivs(LPCWSTR pszPrivilege, int iEnable) {
  HANDLE hToken = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &hToken) &&
      !OpenThreadToken(GetCurrentThread(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, TRUE, &hToken))
    hToken = nullptr;
  LUID oLuid{};
  bool fResult = false;
  const char16_t* pszOutcome = u"ModifyPrivilege failed";
  if (hToken != nullptr && LookupPrivilegeValueW(nullptr, pszPrivilege, &oLuid)) {
    // Whether the privilege is enabled now.
    DWORD cb = 0;
    GetTokenInformation(hToken, TokenPrivileges, nullptr, 0, &cb);
    std::vector<BYTE> vBuffer(cb);
    bool fKnown = false, fEnabled = false;
    if (cb != 0 && GetTokenInformation(hToken, TokenPrivileges, vBuffer.data(), cb, &cb)) {
      fKnown = true;
      DWORD cPrivileges = 0;
      std::memcpy(&cPrivileges, vBuffer.data(), sizeof(DWORD));
      for (DWORD i = 0; i < cPrivileges; ++i) {
        LUID_AND_ATTRIBUTES oEntry;
        std::memcpy(&oEntry, vBuffer.data() + sizeof(DWORD) + i * sizeof(oEntry), sizeof(oEntry));
        if (oEntry.Luid.LowPart == oLuid.LowPart && oEntry.Luid.HighPart == oLuid.HighPart)
          fEnabled = (oEntry.Attributes & SE_PRIVILEGE_ENABLED) != 0;
      }
    }
    if (fKnown && fEnabled == (iEnable != 0)) {
      pszOutcome = u"ModifyPrivilege not needed";
    } else if (fKnown) {
      TOKEN_PRIVILEGES oNew{};
      oNew.PrivilegeCount = 1;
      oNew.Privileges[0].Luid = oLuid;
      oNew.Privileges[0].Attributes = iEnable != 0 ? SE_PRIVILEGE_ENABLED : 0;
      fResult = AdjustTokenPrivileges(hToken, FALSE, &oNew, sizeof(oNew), nullptr, nullptr) &&
                !(iEnable != 0 && GetLastError() == ERROR_NOT_ALL_ASSIGNED);
      if (fResult) pszOutcome = u"ModifyPrivilege succeeded";
    }
  }
  if (hToken != nullptr) CloseHandle(hToken);
  X_DEBUG_MSG(DebugMessageCategories::utils, u"MiscRoutines::SetTokenPrivs: %s", pszOutcome);
  return fResult;
}

MiscRoutines::CopyFileStatus MiscRoutines::XCopyFile(CXString csSource, CXString csDestination,
                                                     OverwriteFilesEnum eRule, bool, bool fIsFolder,
                                                     bool fAtRestart) {
  if (IsBlank(csSource)) return SourceMissing;
  if (IsBlank(csDestination)) return DestinationMissing;
  if (!Exists(csSource)) return SourceMissing;
  // Folders are copied by the shell, which this library does not reach.
  if (fIsFolder) return NothingCopied;
  CopyFileStatus eDone = NothingCopied, eFailed = NothingCopied;
  switch (eRule) {
    case ReplaceAlways:
      eDone = ReplacedAlways;
      eFailed = ReplaceAlwaysFailed;
      break;
    case CopyPlain:
      return CopyFileW(csSource.GetLpcwstr(), csDestination.GetLpcwstr(), FALSE) ? CopiedPlain : CopyPlainFailed;
    case ReplaceIfNewer:
    case ReplaceIfNewerOrSame: {
      const int iOrder = CompareSourceWithDestination(csSource, csDestination);
      const bool fCopy = iOrder == 1 || (eRule == ReplaceIfNewerOrSame && iOrder == 0);
      if (!fCopy) return NothingCopied;
      eDone = eRule == ReplaceIfNewer ? ReplacedNewer : ReplacedNewerOrSame;
      eFailed = eRule == ReplaceIfNewer ? ReplaceNewerFailed : ReplaceNewerOrSameFailed;
      break;
    }
    default:
      return NothingCopied;
  }
  if (ReplaceFile(csSource, csDestination)) return eDone;
  return fAtRestart ? CopyOnReboot(csSource, csDestination, eFailed, false) : eFailed;
}

MiscRoutines::CopyFileStatus MiscRoutines::CopyOnReboot(CXString& rcsSource, CXString& rcsDestination,
                                                        CopyFileStatus eFailStatus, bool fCheck) {
  if (fCheck) {
    if (IsBlank(rcsSource)) return SourceMissing;
    if (IsBlank(rcsDestination)) return DestinationMissing;
    if (!Exists(rcsSource)) return SourceMissing;
  }
  CXString csOld = rcsDestination;
  csOld += u".old";
  const std::u16string strOld(csOld.GetLpcwstr(), csOld.GetLength());
  // The platform keeps the operations pending until the restart in its own list.
  for (const auto& entry : plat::PendingFileRenameOperations())
    if (entry.first.find(strOld) != std::u16string::npos || entry.second.find(strOld) != std::u16string::npos)
      return ReplacedAtRestart;
  if (!MoveFileExW(rcsDestination.GetLpcwstr(), csOld.GetLpcwstr(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED))
    return eFailStatus;
  if (!CopyFileW(rcsSource.GetLpcwstr(), rcsDestination.GetLpcwstr(), FALSE)) return eFailStatus;
  if (!MoveFileExW(csOld.GetLpcwstr(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) return eFailStatus;
  return ReplacedAtRestart;
}
