// Unpacking of the product CAB and the driver's smaller cabinets.
//
// One unpacker per account, destination and CAB works at a time across
// processes (a named mutex); the process lock of ProductData is taken only
// once that mutex is held, so a waiting unpacker never blocks the other
// ProductData operations of its process.
#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include "ByteBuffer.h"
#include "CabFileMpt.h"
#include "CriticalResource.h"
#include "DriverLoadedContext.h"
#include "ImpersonateMainSessionUserWrapper.h"
#include "LastError.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "OwnedCriticalResource.h"
#include "PlainFileAttributes.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "PrintDriver.h"
#include "ProductData.h"
#include "RevertToPrinterSelfWrapper.h"
#include "SimpleFile.h"
#include "Spooler.h"
#include "XMutex.h"

namespace {

constexpr DWORD kdwMutexWaitMilliseconds = 100;
constexpr DWORD kdwProductCabRetries = 5000;
constexpr DWORD kdwTransientCabRetries = 1000;
constexpr DWORD kdwDriverCabRetries = 300;
constexpr ULONGLONG kullPdlMask = 0x807C0;
constexpr ULONGLONG kullPdlPostScript = 0x200;

const WCHAR kszSanityMessage[] =
    u"XUnpackProductCabFile() #1: The printer handle now fails the sanity-check spooler API test. The driver cannot "
    u"continue without a valid handle, returning. \n\nIf you just switched to a different driver in Properties, "
    u"pressed Apply, and the old driver was called again, the OS should not have called the previous driver anyway, "
    u"and this will be fine.\n\n%s\n\nNew assertion added 29-SEP-09.";

std::atomic<DWORD> g_dwStagingCounter{0};

bool IsSpoolerContext() { return DriverLoadedContext().IsSpoolerContext(); }

// The last four characters (the whole name when shorter) equal the suffix,
// ignoring case.
bool HasSuffix(const CXString& krcsName, LPCWSTR pszSuffix) {
  return krcsName.Right(4).CompareNoCase(pszSuffix) == 0;
}

CXString ExtractionFailure(const CXString& krcsCab, const CXString& krcsFolder, int iError, LPCWSTR pszFormat) {
  return CXString::FormatString(pszFormat, krcsCab.GetLpcwstr(), krcsFolder.GetLpcwstr(), static_cast<LONG>(iError),
                                static_cast<DWORD>(iError),
                                OrdanUtilities::FormatLastErrorDisplayString(GetLastError(), true).GetLpcwstr(),
                                DriverLoadedContext::GetContextNameForDebugSpew());
}

const WCHAR kszExtractionFailure[] =
    u"ExtractCabFile(%s, %s, 'Always Overwrite') failed with return code of %ld/0x%lx. %s. Called from the %s "
    u"context.";
const WCHAR kszNestedExtractionFailure[] =
    u"ExtractCabFile(%s, %s, 'Always Overwrite') failed with return code of %ld/0x%lx. %s.  Called from the %s "
    u"context.";


CXString WithoutTrailingBackslash(CXString csPath) {
  OperatingSystem::RemoveTrailingBackslashIfPresent(csPath);
  return csPath;
}

// A downloaded pack must come from the caller's own temporary folder: a
// path elsewhere (or leaving it through "..") could make the spooler's
// process unpack what the caller may not read.
bool LiesInCallersTempFolder(const CXString& krcsPath) {
  CXString csTemp = OperatingSystem::GetTempPathW();
  OperatingSystem::MakeSurePathEndsWithBackslash(csTemp);
  if (csTemp.GetLength() <= 1 || krcsPath.GetLength() <= csTemp.GetLength()) return false;
  if (krcsPath.Left(csTemp.GetLength()).CompareNoCase(csTemp) != 0) return false;
  const CXString csRest = krcsPath.Mid(csTemp.GetLength());
  return csRest.Find(u"..") < 0 && csRest.Find(u':') < 0;
}

bool IsDotOrDotDot(const CXString& krcsName) { return krcsName.Compare(u".") == 0 || krcsName.Compare(u"..") == 0; }

// A new folder beside the destination; empty when none could be made.
CXString MakeUnpackStagingFolder(const CXString& krcsDestination) {
  const int iSlash = krcsDestination.ReverseFind(u'\\');
  if (iSlash > 0) OperatingSystem::CreateDirectoryW(krcsDestination.Left(iSlash));
  for (int iTry = 0; iTry < 100; ++iTry) {
    const CXString csCandidate =
        CXString::FormatString(u"%s.~unpack-%lu-%lu", krcsDestination.GetLpcwstr(), GetCurrentProcessId(),
                               g_dwStagingCounter.fetch_add(1) + 1);
    if (CreateDirectoryW(csCandidate, nullptr)) return csCandidate;
  }
  return CXString();
}

// Removes a tree that the unpacking made, names with a leading full stop
// included; a link in it goes as a link.
void RemoveUnpackTree(const CXString& krcsFolder) {
  WIN32_FIND_DATAW oFind;
  const HANDLE hFind = FindFirstFileW(krcsFolder + u"\\*.*", &oFind);
  if (hFind != INVALID_HANDLE_VALUE) {
    do {
      const CXString csName(oFind.cFileName);
      if (IsDotOrDotDot(csName)) continue;
      const CXString csPath = krcsFolder + u"\\" + csName;
      if (IsPlainFolder(oFind.dwFileAttributes)) {
        RemoveUnpackTree(csPath);
      } else {
        DeleteFileW(csPath);
      }
    } while (FindNextFileW(hFind, &oFind));
    FindClose(hFind);
  }
  RemoveDirectoryW(krcsFolder);
}

// Moves a staged tree into its destination: what the destination lacks
// moves whole, folders on both sides merge, a staged file replaces a file
// (which is kept aside until the end). A link or a file against a folder
// stops the merge, and a stopped merge is undone move by move, so that the
// destination is left as it was.
class StagedTreeMerge {
 public:
  explicit StagedTreeMerge(const CXString& krcsAside) : m_csAside(krcsAside) {}
  StagedTreeMerge(const StagedTreeMerge&) = delete;
  StagedTreeMerge& operator=(const StagedTreeMerge&) = delete;
  ~StagedTreeMerge() {
    if (m_fAsideMade) RemoveUnpackTree(m_csAside);
  }

  // The destination itself may be reached through a link, as an extraction
  // into it may; nothing below it.
  bool MergeInto(const CXString& krcsStaging, const CXString& krcsDestination) {
    const DWORD dwTo = GetFileAttributesW(krcsDestination);
    if (dwTo == INVALID_FILE_ATTRIBUTES) return Move(krcsStaging, krcsDestination);
    if ((dwTo & FILE_ATTRIBUTE_DIRECTORY) == 0) return Refuse();
    return MergeEntries(krcsStaging, krcsDestination);
  }

  void Undo() {
    for (auto it = m_vecMoves.rbegin(); it != m_vecMoves.rend(); ++it) MoveFileExW(it->second, it->first, 0);
    m_vecMoves.clear();
  }

 private:
  static bool Refuse() {
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
  }

  bool Move(const CXString& krcsFrom, const CXString& krcsTo) {
    if (!MoveFileExW(krcsFrom, krcsTo, 0)) return false;
    m_vecMoves.emplace_back(krcsFrom, krcsTo);
    return true;
  }

  bool MergeEntries(const CXString& krcsFrom, const CXString& krcsTo) {
    WIN32_FIND_DATAW oFind;
    const HANDLE hFind = FindFirstFileW(krcsFrom + u"\\*.*", &oFind);
    if (hFind == INVALID_HANDLE_VALUE) return false;
    bool fMerged = true;
    do {
      const CXString csName(oFind.cFileName);
      if (IsDotOrDotDot(csName)) continue;
      fMerged = MergeEntry(krcsFrom + u"\\" + csName, krcsTo + u"\\" + csName, oFind.dwFileAttributes);
    } while (fMerged && FindNextFileW(hFind, &oFind));
    FindClose(hFind);
    return fMerged;
  }

  bool MergeEntry(const CXString& krcsFrom, const CXString& krcsTo, DWORD dwFrom) {
    const DWORD dwTo = GetFileAttributesW(krcsTo);
    if (dwTo == INVALID_FILE_ATTRIBUTES) return Move(krcsFrom, krcsTo);
    if (IsPlainFolder(dwFrom) && IsPlainFolder(dwTo)) return MergeEntries(krcsFrom, krcsTo);
    if (!IsPlainFile(dwFrom) || !IsPlainFile(dwTo)) return Refuse();
    if (!m_fAsideMade) {
      if (!CreateDirectoryW(m_csAside, nullptr)) return false;
      m_fAsideMade = true;
    }
    return Move(krcsTo, CXString::FormatString(u"%s\\%lu", m_csAside.GetLpcwstr(), ++m_dwAside)) &&
           Move(krcsFrom, krcsTo);
  }

  CXString m_csAside;
  bool m_fAsideMade = false;
  DWORD m_dwAside = 0;
  std::vector<std::pair<CXString, CXString>> m_vecMoves;  // from, to
};

// Unpacks into a fresh folder beside the destination (the extraction given
// the folder: 1 when it succeeded) and merges that folder into the
// destination only when the extraction succeeded; otherwise, or when the
// merge fails, the destination stays as it was.
template <typename Extraction>
int UnpackThroughStaging(const CXString& krcsDestination, int& riError, Extraction&& rExtraction) {
  const CXString csDestination = WithoutTrailingBackslash(krcsDestination);
  const CXString csStaging = MakeUnpackStagingFolder(csDestination);
  if (csStaging.IsEmpty()) {
    riError = CCabFileMpt::E_DRVUPD_DIRECTORY_NOT_FOUND_NOT_CREATED;
    return 0;
  }
  int iReturn = rExtraction(csStaging, riError);
  if (iReturn == 1) {
    StagedTreeMerge oMerge(csStaging + u"-aside");
    if (!oMerge.MergeInto(csStaging, csDestination)) {
      const DWORD dwError = GetLastError();
      oMerge.Undo();
      riError = static_cast<int>(dwError);
      iReturn = 0;
      SetLastError(dwError);
    }
  }
  const DWORD dwError = GetLastError();
  if (GetFileAttributesW(csStaging) != INVALID_FILE_ATTRIBUTES) RemoveUnpackTree(csStaging);
  SetLastError(dwError);
  return iReturn;
}

// What one pack may unpack to, its outer and nested cabinets together.
struct PackAllowance {
  DWORD dwMembers = CCabFileMpt::kdwDefaultMaxMembers;
  ULONGLONG ullBytes = CCabFileMpt::kullDefaultMaxBytes;
};

// One cabinet of a pack, written as the caller and drawn from the pack's
// allowance.
int ExtractPackCabinet(const CXString& krcsCab, const CXString& krcsFolder, PackAllowance& rAllowance,
                       int& riError) {
  CCabFileMpt oCabinet(krcsCab);
  oCabinet.SetExtractionCaps(rAllowance.dwMembers, rAllowance.ullBytes);
  oCabinet.ExtractAsCaller();
  const int iReturn = oCabinet.ExtractCabFile(krcsFolder, riError, CAB_OVERWRITE_ALWAYS);
  rAllowance.dwMembers -= std::min(rAllowance.dwMembers, oCabinet.GetMembersMet());
  rAllowance.ullBytes -= std::min(rAllowance.ullBytes, oCabinet.GetBytesWritten());
  return iReturn;
}

void CollectPackCabinets(const CXString& krcsFolder, std::vector<CXString>& rvecCabinets) {
  WIN32_FIND_DATAW oFind;
  const HANDLE hFind = FindFirstFileW(krcsFolder + u"\\*.*", &oFind);
  if (hFind == INVALID_HANDLE_VALUE) return;
  do {
    const CXString csName(oFind.cFileName);
    if (IsDotOrDotDot(csName)) continue;
    if (IsPlainFolder(oFind.dwFileAttributes)) {
      CollectPackCabinets(krcsFolder + u"\\" + csName, rvecCabinets);
    } else if (IsPlainFile(oFind.dwFileAttributes) && HasSuffix(csName, u".CAB")) {
      rvecCabinets.push_back(krcsFolder + u"\\" + csName);
    }
  } while (FindNextFileW(hFind, &oFind));
  FindClose(hFind);
}

// Every cabinet below a staged pack, also one that a nested cabinet brought,
// is unpacked into its own folder and deleted. 1 when none is left, else
// the failed extraction's result with that cabinet. Each round unpacks at
// least one cabinet, and new ones come only from members the allowance
// counts, so the rounds end.
int UnpackNestedPackCabinets(const CXString& krcsStaging, PackAllowance& rAllowance, CXString& rcsFailed,
                             int& riError) {
  for (;;) {
    std::vector<CXString> vecCabinets;
    CollectPackCabinets(krcsStaging, vecCabinets);
    if (vecCabinets.empty()) return 1;
    for (const CXString& krcsCab : vecCabinets) {
      X_DEBUG_MSG(DebugMessageCategories::utils, u"Extract this CAB file: %s", krcsCab);
      const CXString csFolder = krcsCab.Left(krcsCab.ReverseFind(u'\\'));
      int iReturn = ExtractPackCabinet(krcsCab, csFolder, rAllowance, riError);
      if (iReturn == 1 && !DeleteFileW(krcsCab)) {
        riError = static_cast<int>(GetLastError());
        iReturn = 0;
      }
      if (iReturn != 1) {
        rcsFailed = krcsCab;
        return iReturn;
      }
    }
  }
}

bool SameBytes(const CXString& krcsFirst, const CXString& krcsSecond) {
  try {
    ByteBuffer bufFirst;
    ByteBuffer bufSecond;
    SimpleFile(krcsFirst, SimpleFile::CEM_AS_STORED).ReadTheFile(bufFirst, 0);
    SimpleFile(krcsSecond, SimpleFile::CEM_AS_STORED).ReadTheFile(bufSecond, 0);
    return bufFirst.size() == bufSecond.size() && std::equal(bufFirst.begin(), bufFirst.end(), bufSecond.begin());
  } catch (...) {
    return false;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// The product CAB

bool ProductData::UnpackProductCabFile(int iEvent, CXString csCabFilePath, CXString csDestination,
                                       bool fReportFailures) {
  const bool fCabGiven = !csCabFilePath.IsEmpty();
  const HANDLE hPrinter = m_oPrinter.GetPrinterHandle(false);
  CXString csDetails;
  if (!fCabGiven && !Printer::TestPrinterHandle(hPrinter, csDetails)) {
    if (fReportFailures) X_ASSERT(0, kszSanityMessage, csDetails);
    return false;
  }
  X_DEBUG_MSG(DebugMessageCategories::utils, u"About to Unpack the Product CAB file");
  if (!fCabGiven) {
    csCabFilePath = PrintDriver().GetDriverFiles(hPrinter, PrintDriver::FT_PRODUCT_DATA_CAB, CXString());
  }
  X_DEBUG_MSG(DebugMessageCategories::utils, u"The CAB file data path is: %s", csCabFilePath);
  if (csDestination.IsEmpty()) csDestination = GetPublicDCPFolderPath(false);
  if (fCabGiven && !LiesInCallersTempFolder(csCabFilePath)) {
    X_ASSERT(false, u"The pack %s does not lie in the caller's temporary folder; it is not unpacked.", csCabFilePath);
    return false;
  }

  bool fExtracted = false;
  {
    std::unique_ptr<XMutex> pMutex(new XMutex(OrdanUtilities::GetUniqueMutexName(csDestination, csCabFilePath)));
    const bool fExisted = GetLastError() == ERROR_ALREADY_EXISTS;
    if (!pMutex->WaitWithRetry(kdwMutexWaitMilliseconds, kdwProductCabRetries)) {
      // Unpacking beside another unpacker would mix two half-written trees.
      X_ASSERT(0, u"Unable to get Mutex after 5000 tries!");
      return false;
    }
    OwnedCriticalResource oLock(m_CriticalStaticResource);
    if (fExisted) {
      // The earlier holder put its work in place whole or not at all: the
      // folder test below tells.
      fExtracted = true;
    } else {
      int iError = 0;
      int iReturn = 0;
      if (fCabGiven) {
        // A downloaded pack is read and written as its caller, never as the
        // spooler, and lands whole, its nested cabinets unpacked, or not at all.
        iReturn = UnpackThroughStaging(csDestination, iError, [&](const CXString& krcsStaging, int& riError) {
          PackAllowance oAllowance;
          if (ExtractPackCabinet(csCabFilePath, krcsStaging, oAllowance, riError) != 1) return 0;
          CXString csNested;
          const int iChildReturn = UnpackNestedPackCabinets(krcsStaging, oAllowance, csNested, riError);
          X_ASSERT((1 == iChildReturn), u"%s",
                   ExtractionFailure(csNested, csNested.Left(csNested.ReverseFind(u'\\')), riError,
                                     kszNestedExtractionFailure)
                       .GetLpcwstr());
          return iChildReturn;
        });
      } else {
        // The product CAB lands whole or not at all, so that a folder left by
        // a failed extraction never counts as extracted.
        RevertToPrinterSelfWrapper oSelf;
        oSelf.RemoveImpersonationTokenOnlyIfInSpooler();
        iReturn = UnpackThroughStaging(csDestination, iError, [&](const CXString& krcsStaging, int& riError) {
          int iCabReturn = 0;
          {
            std::unique_ptr<ImpersonateMainSessionUserWrapper> pUser;
            if (PathIsNetworkPathW(csCabFilePath.GetLpcwstr())) pUser.reset(new ImpersonateMainSessionUserWrapper(true));
            CCabFileMpt oCabinet(csCabFilePath);
            iCabReturn = oCabinet.ExtractCabFile(krcsStaging, riError, CAB_OVERWRITE_ALWAYS);
          }
          if (iCabReturn == 1) UnpackCabFilesInAllDirectoriesRecursively(krcsStaging, true);
          return iCabReturn;
        });
      }
      fExtracted = 1 == iReturn;
      if (!fExtracted && iEvent != 0) {
        X_ASSERT((1 == iReturn), u"%s",
                 ExtractionFailure(csCabFilePath, csDestination, iError, kszExtractionFailure).GetLpcwstr());
      }
    }
  }

  OwnedCriticalResource oLock(m_CriticalStaticResource);
  if (!Printer::TestPrinterHandle(hPrinter, csDetails)) {
    X_ASSERT(0, kszSanityMessage, csDetails);
    return false;
  }
  if ((PrintDriver().GetDriverCapability(hPrinter, kullPdlMask) & kullPdlPostScript) != 0) {
    MoveIccAndIcmProfilesToColorFolderRecursively(csDestination);
  }
  UpdateRegistryMappings(GetPublicDCPFolderPath(true), false);
  bool fPublish = fCabGiven || iEvent == kiPrinterEventInitialize || iEvent == kiUpgradePrinterCallback ||
                  iEvent == kiTermServUserPrinterInstallCallback;
  if (!fPublish) fPublish = !m_oPrinter.IsRemotePrinterConnection(hPrinter) && IsSpoolerContext();
  if (fPublish) StoreProductMappings(fCabGiven || iEvent == kiUpgradePrinterCallback);
  X_DEBUG_MSG(DebugMessageCategories::utils, u"UnpackProductCabFile() returning.");
  return fExtracted && HasProductCabBeenExtracted();
}

bool ProductData::UnpackProductCabFile(CXString csCabFilePath, CXString csDestination) {
  XMutex oMutex(OrdanUtilities::GetUniqueMutexName(csDestination, csCabFilePath));
  if (!oMutex.WaitWithRetry(kdwMutexWaitMilliseconds, kdwTransientCabRetries)) {
    X_ASSERT(0, u"Unable to get Mutex after 1000 tries!");
    return false;
  }
  OwnedCriticalResource oLock(m_CriticalStaticResource);
  m_bTransient = true;
  m_sTransientPath = csDestination;
  int iError = 0;
  CCabFileMpt oCabinet(csCabFilePath);
  const int iReturn = oCabinet.ExtractCabFile(csDestination, iError, CAB_OVERWRITE_ALWAYS);
  X_ASSERT((1 == iReturn), u"%s",
           ExtractionFailure(csCabFilePath, csDestination, iError, kszExtractionFailure).GetLpcwstr());
  X_DEBUG_MSG(DebugMessageCategories::utils, u"Updated the registry mappings.");
  UpdateRegistryMappings(GetPublicDCPFolderPath(true), false);
  X_DEBUG_MSG(DebugMessageCategories::utils, u"UnpackProductCabFile() returning.");
  return 1 == iReturn && HasProductCabBeenExtracted();
}

bool ProductData::UnpackCabFilesInAllDirectoriesRecursively(CXString csFolder, bool fDeleteAfterExtraction) {
  WIN32_FIND_DATAW oFind;
  const HANDLE hFind = FindFirstFileW(csFolder + u"\\*.*", &oFind);
  if (hFind == INVALID_HANDLE_VALUE) {
    X_DEBUG_MSG(DebugMessageCategories::utils, u"No CAB files among the files we extracted. We're done.");
    return true;
  }
  do {
    const CXString csName(oFind.cFileName);
    if (csName.Compare(u".") == 0 || csName.Compare(u"..") == 0) continue;
    const CXString csPath = csFolder + u"\\" + csName;
    if (IsPlainFolder(oFind.dwFileAttributes)) {
      UnpackCabFilesInAllDirectoriesRecursively(csPath, true);
    } else if (IsPlainFile(oFind.dwFileAttributes) && HasSuffix(csName, u".CAB")) {
      X_DEBUG_MSG(DebugMessageCategories::utils, u"Extract this CAB file: %s\\%s", csFolder, csName);
      int iError = 0;
      CCabFileMpt oCabinet(csPath);
      const int iChildReturn = oCabinet.ExtractCabFile(csFolder, iError, CAB_OVERWRITE_ALWAYS);
      X_ASSERT((1 == iChildReturn), u"%s",
               ExtractionFailure(csPath, csFolder, iError, kszNestedExtractionFailure).GetLpcwstr());
      // A cabinet that did not unpack stays: its content is not anywhere else.
      if (fDeleteAfterExtraction && 1 == iChildReturn) {
        X_DEBUG_MSG(DebugMessageCategories::utils, u"Delete the CAB file now that we've unpacked it.");
        const bool fDeleted = DeleteFileW(csPath) != FALSE;
        X_DEBUG_MSG(DebugMessageCategories::utils, u"%s deleting the CAB file (%s) now that we've unpacked it.",
                    fDeleted ? u"Succeeded" : u"Failed", csPath);
      }
    }
  } while (FindNextFileW(hFind, &oFind));
  FindClose(hFind);
  return true;
}

bool ProductData::MoveIccAndIcmProfilesToColorFolderRecursively(CXString csFolder) {
  WIN32_FIND_DATAW oFind;
  const HANDLE hFind = FindFirstFileW(csFolder + u"\\*.*", &oFind);
  if (hFind == INVALID_HANDLE_VALUE) return true;
  const CXString csColorFolder = OperatingSystem().GetColorDirectoryPath();
  do {
    const CXString csName(oFind.cFileName);
    if (csName.Compare(u".") == 0 || csName.Compare(u"..") == 0) continue;
    const CXString csSource = csFolder + u"\\" + csName;
    if (IsPlainFolder(oFind.dwFileAttributes)) {
      MoveIccAndIcmProfilesToColorFolderRecursively(csSource);
      continue;
    }
    if (!IsPlainFile(oFind.dwFileAttributes) || !(HasSuffix(csName, u".ICC") || HasSuffix(csName, u".ICM"))) continue;
    const CXString csTarget = csColorFolder + u"\\" + csName;
    X_DEBUG_MSG(DebugMessageCategories::utils, u"Moving Profile %s\\%s to %s", csFolder, csName, csColorFolder);
    RevertToPrinterSelfWrapper oSelf;
    oSelf.RemoveImpersonationTokenOnlyIfInSpooler();
    const DWORD dwTarget = GetFileAttributesW(csTarget);
    if (dwTarget != INVALID_FILE_ATTRIBUTES && !(IsPlainFile(dwTarget) && SameBytes(csSource, csTarget))) {
      // Another product's profile of that name stays what it was.
      X_ASSERT(false, u"The colour profile %s exists with other content; %s is left where it is.", csTarget,
               csSource);
      continue;
    }
    if (dwTarget != INVALID_FILE_ATTRIBUTES) DeleteFileW(csTarget);
    const BOOL bRC = MoveFileExW(csSource, csTarget, 0);
    X_ASSERT(bRC, u"Move of %s to %s failed with error %s", csSource, csTarget,
             OrdanUtilities::FormatLastErrorDisplayString(GetLastError(), true));
  } while (FindNextFileW(hFind, &oFind));
  FindClose(hFind);
  return true;
}

// ---------------------------------------------------------------------------
// The DTD and JAR cabinets

bool ProductData::UnpackDriverCab(DWORD dwFileType, bool fSkipWhenMutexExisted) {
  const bool fDtd = dwFileType == PrintDriver::FT_DTD_CAB;
  if (fDtd) {
    X_ASSERT(m_ProductFamily.GetLength(), u"m_ProductFamily is Empty in call to UnpackDTDCabFile, MUST be specified!");
    X_DEBUG_MSG(DebugMessageCategories::utils, u"About to Unpack the DTD CAB file");
  } else {
    X_ASSERT(m_ProductFamily.GetLength(), u"m_ProductFamily is Empty in call to UnpackJarCabFile, MUST be specified!");
    X_DEBUG_MSG(DebugMessageCategories::utils, u"About to Unpack the JAR CAB file");
  }
  const HANDLE hPrinter = m_oPrinter.GetPrinterHandle(false);
  PrintDriver oDriver;
  const CXString csCabFilePath = oDriver.GetDriverFiles(hPrinter, dwFileType, CXString());
  X_DEBUG_MSG(DebugMessageCategories::utils, u"The CAB file data path is: %s", csCabFilePath);
  if (!SimpleFile(csCabFilePath, SimpleFile::CEM_AS_STORED).FileExists()) return true;
  const CXString csDestination = fDtd ? CXString::FormatString(u"%s\\DTDs", PrintDriver::GetOrdanDriverDataFilePath(
                                                                              CXString()).GetLpcwstr())
                                      : oDriver.GetDriverPathFromHandle(hPrinter);
  XMutex oMutex(OrdanUtilities::GetUniqueMutexName(csDestination, csCabFilePath));
  const bool fExisted = GetLastError() == ERROR_ALREADY_EXISTS;
  if (!oMutex.WaitWithRetry(kdwMutexWaitMilliseconds, kdwDriverCabRetries)) {
    X_ASSERT(0, u"Unable to get Mutex after 300 tries!");
    return true;
  }
  if (fExisted && fSkipWhenMutexExisted) return true;
  int iError = 0;
  CCabFileMpt oCabinet(csCabFilePath);
  const int iReturn = oCabinet.ExtractCabFile(csDestination, iError, CAB_OVERWRITE_ALWAYS);
  X_ASSERT((1 == iReturn), u"%s",
           ExtractionFailure(csCabFilePath, csDestination, iError, kszExtractionFailure).GetLpcwstr());
  X_DEBUG_MSG(DebugMessageCategories::utils, fDtd ? u"UnpackDtdCabFile() returning." : u"UnpackJarCabFile() returning.");
  return true;
}

bool ProductData::UnpackDtdCabFile(int /*iEvent*/) { return UnpackDriverCab(PrintDriver::FT_DTD_CAB, false); }

bool ProductData::UnpackJarCabFile(int /*iEvent*/) { return UnpackDriverCab(PrintDriver::FT_JAR_CAB, true); }

// ---------------------------------------------------------------------------
// Names of the associated printer

CXString ProductData::GetPrinterName() {
  HANDLE hPrinter;
  {
    OwnedCriticalResource oLock(m_CriticalStaticResource);
    hPrinter = m_oPrinter.GetPrinterHandle(false);
  }
  CXString csName;
  if (!Printer().GetPrinterName(hPrinter, csName)) csName.Empty();
  return csName;
}

CXString ProductData::GetServerName() {
  HANDLE hPrinter;
  {
    OwnedCriticalResource oLock(m_CriticalStaticResource);
    hPrinter = m_oPrinter.GetPrinterHandle(false);
  }
  return Printer().GetServerName(hPrinter);
}
