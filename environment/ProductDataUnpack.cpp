// Unpacking of the product CAB and the driver's smaller cabinets.
//
// One unpacker per account, destination and CAB works at a time across
// processes (a named mutex); the process lock of ProductData is taken only
// once that mutex is held, so a waiting unpacker never blocks the other
// ProductData operations of its process.
#include <atomic>
#include <memory>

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

// Extracts into a fresh folder beside the destination, then puts it in
// place of the destination; a failure leaves the destination as it was.
int ExtractThroughStaging(const CXString& krcsCab, const CXString& krcsDestination, int& riError) {
  const CXString csDestination = WithoutTrailingBackslash(krcsDestination);
  const int iSlash = csDestination.ReverseFind(u'\\');
  if (iSlash > 0) OperatingSystem::CreateDirectoryW(csDestination.Left(iSlash));
  CXString csStaging;
  for (int iTry = 0; iTry < 100 && csStaging.IsEmpty(); ++iTry) {
    const CXString csCandidate =
        CXString::FormatString(u"%s.~unpack-%lu-%lu", csDestination.GetLpcwstr(), GetCurrentProcessId(),
                               g_dwStagingCounter.fetch_add(1) + 1);
    if (CreateDirectoryW(csCandidate, nullptr)) csStaging = csCandidate;
  }
  if (csStaging.IsEmpty()) {
    riError = CCabFileMpt::E_DRVUPD_DIRECTORY_NOT_FOUND_NOT_CREATED;
    return 0;
  }
  CCabFileMpt oCabinet(krcsCab);
  oCabinet.SetExtractionCaps(CCabFileMpt::kdwDefaultMaxMembers, CCabFileMpt::kullDefaultMaxBytes);
  int iReturn = oCabinet.ExtractCabFile(csStaging, riError, CAB_OVERWRITE_ALWAYS);
  if (iReturn == 1) {
    const CXString csOld = csStaging + u".old";
    const bool fHadOld = GetFileAttributesW(csDestination) != INVALID_FILE_ATTRIBUTES;
    if (fHadOld && !MoveFileExW(csDestination, csOld, 0)) {
      riError = static_cast<int>(GetLastError());
      iReturn = 0;
    } else if (!MoveFileExW(csStaging, csDestination, 0)) {
      riError = static_cast<int>(GetLastError());
      iReturn = 0;
      if (fHadOld) MoveFileExW(csOld, csDestination, 0);
    } else if (fHadOld) {
      OperatingSystem::DeleteDirectoryRecursively(csOld, true);
    }
  }
  const DWORD dwError = GetLastError();
  if (GetFileAttributesW(csStaging) != INVALID_FILE_ATTRIBUTES) {
    OperatingSystem::DeleteDirectoryRecursively(csStaging, true);
  }
  SetLastError(dwError);
  return iReturn;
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
      fExtracted = true;  // the earlier holder unpacked; the folder test below tells
    } else {
      int iError = 0;
      int iReturn = 0;
      if (fCabGiven) {
        // A downloaded pack is read as its caller, never as the spooler.
        iReturn = ExtractThroughStaging(csCabFilePath, csDestination, iError);
      } else {
        std::unique_ptr<ImpersonateMainSessionUserWrapper> pUser;
        if (PathIsNetworkPathW(csCabFilePath.GetLpcwstr())) pUser.reset(new ImpersonateMainSessionUserWrapper(true));
        CCabFileMpt oCabinet(csCabFilePath);
        iReturn = oCabinet.ExtractCabFile(csDestination, iError, CAB_OVERWRITE_ALWAYS);
      }
      fExtracted = 1 == iReturn;
      if (!fExtracted && iEvent != 0) {
        X_ASSERT((1 == iReturn), u"%s",
                 ExtractionFailure(csCabFilePath, csDestination, iError, kszExtractionFailure).GetLpcwstr());
      }
      RevertToPrinterSelfWrapper oSelf;
      oSelf.RemoveImpersonationTokenOnlyIfInSpooler();
      UnpackCabFilesInAllDirectoriesRecursively(csDestination, true);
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
               ExtractionFailure(csPath, csFolder, iError,
                                 u"ExtractCabFile(%s, %s, 'Always Overwrite') failed with return code of %ld/0x%lx. "
                                 u"%s.  Called from the %s context.")
                   .GetLpcwstr());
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
