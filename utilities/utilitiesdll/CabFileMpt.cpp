#include "CabFileMpt.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unordered_set>

#include "CabinetNames.h"
#include "CodePages.h"
#include "Fdi.h"
#include "LastError.h"
#include "MemoryPoolAllocatorServices.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "PlatformFiles.h"
#include "PlatformPath.h"
#include "ProductData.h"
#include "RevertToPrinterSelfWrapper.h"

namespace {

constexpr DWORD kdwWriteFault = 29;

struct ExtractionContext {
  CXString csDestination;
  const CXString* kpcsWanted = nullptr;  // null: every file
  bool fWantedMet = false;
  int iResult = 0;
  _CAB_OverwriteFlags eOverwrite = CAB_OVERWRITE_ALWAYS;
  DWORD dwError = 0;
  DWORD dwMaxMembers = 0;
  ULONGLONG ullMaxBytes = 0;
  DWORD dwMembers = 0;
  ULONGLONG ullBytes = 0;
  std::string strPartial;  // the file being written, beside its place
  std::string strFinal;    // its place once it is whole
  std::string strPartialMark = ".~cab" + std::to_string(::getpid()) + "-";  // the partial file's name ends so
  // The folder the last member went to, held open: the members of one
  // folder are made and moved there without walking its path again.
  std::string strHostFolder;
  int fdHostFolder = -1;
  std::string strCabinet;        // the host path of the cabinet unpacked
  std::string strCabinetFolder;  // its folder, with the closing '/': the set's folder
  // Folders below the destination, as members name them, already found to
  // be folders all the way down with no link on the way. The extraction
  // writes only files, none where a folder is, so each stays so.
  std::unordered_set<std::u16string> setSafeFolders;

  ExtractionContext() = default;
  ExtractionContext(const ExtractionContext&) = delete;
  ExtractionContext& operator=(const ExtractionContext&) = delete;
  ~ExtractionContext() {
    if (fdHostFolder >= 0) ::close(fdHostFolder);
  }
  // The open folder of a host path; -1 when it cannot be opened as a folder.
  int FolderOf(const std::string& krstrHost) {
    const std::string strFolder = krstrHost.substr(0, krstrHost.rfind('/'));
    if (fdHostFolder >= 0 && strFolder == strHostFolder) return fdHostFolder;
    if (fdHostFolder >= 0) ::close(fdHostFolder);
    strHostFolder = strFolder;
    fdHostFolder = ::open(strFolder.empty() ? "/" : strFolder.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return fdHostFolder;
  }
};

const char* LeafOf(const std::string& krstrHost) { return krstrHost.c_str() + krstrHost.rfind('/') + 1; }

// The extraction running on this thread; the library's write callback has
// no context of its own.
thread_local ExtractionContext* t_pExtraction = nullptr;

void* FdiAlloc(ULONG cb) { return std::malloc(cb); }
void FdiFree(void* pv) { std::free(pv); }
// A handle of a cabinet with the maker's signature carries this bit: its
// first four bytes read as the standard signature.
constexpr INT_PTR kMakerSignature = INT_PTR{1} << 40;
int Fd(INT_PTR hf) { return static_cast<int>(hf & 0xFFFFFFFF); }

INT_PTR FdiOpen(char* pszFile, int oflag, int) {
  // The library opens the cabinet and the later cabinets of its set, for
  // reading; a later one is never reached through a link.
  const ExtractionContext* kpContext = t_pExtraction;
  const bool fLaterCabinet = kpContext != nullptr && kpContext->strCabinet != pszFile;
  const int fd = ::open(pszFile, O_RDONLY | O_CLOEXEC | (fLaterCabinet ? O_NOFOLLOW : 0));
  if (fd < 0) return -1;
  char achSignature[4];
  if (::pread(fd, achSignature, 4, 0) == 4 && std::memcmp(achSignature, "ODCF", 4) == 0) return fd | kMakerSignature;
  return fd;
}
UINT FdiRead(INT_PTR hf, void* pv, UINT cb) {
  const off_t offStart = (hf & kMakerSignature) != 0 ? ::lseek(Fd(hf), 0, SEEK_CUR) : 4;
  ssize_t n;
  do {
    n = ::read(Fd(hf), pv, cb);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return static_cast<UINT>(-1);
  for (off_t off = offStart; off >= 0 && off < 4 && off - offStart < n; ++off)
    static_cast<char*>(pv)[off - offStart] = "MSCF"[off];
  return static_cast<UINT>(n);
}
UINT FdiWrite(INT_PTR hf, void* pv, UINT cb) {
  if (ExtractionContext* pContext = t_pExtraction) {
    if (cb > pContext->ullMaxBytes - pContext->ullBytes) {
      pContext->dwError = ERROR_FILE_TOO_LARGE;
      return static_cast<UINT>(-1);
    }
    pContext->ullBytes += cb;
  }
  size_t done = 0;
  while (done < cb) {
    const ssize_t n = ::write(static_cast<int>(hf), static_cast<const char*>(pv) + done, cb - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return static_cast<UINT>(-1);
    done += static_cast<size_t>(n);
  }
  return cb;
}
int FdiClose(INT_PTR hf) { return ::close(Fd(hf)); }
LONG FdiSeek(INT_PTR hf, LONG dist, int seektype) {
  const off_t r = ::lseek(Fd(hf), dist, seektype);
  return r < 0 ? -1 : static_cast<LONG>(r);
}

CXString StoredNameToWide(const char* pszName, USHORT attribs) {
  const UINT uCodePage = (attribs & _A_NAME_IS_UTF) != 0 ? CP_UTF8 : CP_ACP;
  const int cch = MultiByteToWideChar(uCodePage, 0, pszName, -1, nullptr, 0);
  if (cch <= 0) return CXString();
  CXString cs;
  LPWSTR psz = cs.GetBuffer(cch);
  MultiByteToWideChar(uCodePage, 0, pszName, -1, psz, cch);
  cs.ReleaseBuffer();
  cs.Replace(u'/', u'\\');
  return cs;
}

// No existing component between the destination and the target's folder may
// be a link or other than a folder.
bool FolderIsSafeBelow(const CXString& krcsDestination, const CXString& krcsRelativeFolder) {
  CXString csPath = krcsDestination;
  for (const CXString& krcsPart : krcsRelativeFolder.Tokenize(u'\\')) {
    csPath += u"\\";
    csPath += krcsPart;
    const DWORD dwAttributes = GetFileAttributesW(csPath);
    if (dwAttributes == INVALID_FILE_ATTRIBUTES) continue;
    if ((dwAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 || (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
      return false;
  }
  return true;
}

// The target's folder is safe (see above) and made; proven once per folder.
bool TargetFolderIsReady(ExtractionContext& rContext, const CXString& krcsStored, const CXString& krcsTarget) {
  const int iSlash = krcsStored.ReverseFind(u'\\');
  const CXString csFolder = iSlash < 0 ? CXString() : krcsStored.Left(iSlash);
  const std::u16string strKey(csFolder.GetLpcwstr());
  if (rContext.setSafeFolders.contains(strKey)) return true;
  if (!FolderIsSafeBelow(rContext.csDestination, csFolder) || !CCabFileMpt::CreateDirectoryW(krcsTarget)) return false;
  rContext.setSafeFolders.insert(strKey);
  return true;
}

// The target's host path, which may be neither a link nor a folder; with its
// lstat when it is there.
bool ResolveTarget(const CXString& krcsTarget, std::string& rstrHost, struct stat& rStat, bool& rfExists) {
  rstrHost = plat::ResolveHostPath(krcsTarget, rStat);
  rfExists = !rstrHost.empty() && rStat.st_mode != 0;
  return !rstrHost.empty() && !(rfExists && (S_ISLNK(rStat.st_mode) || S_ISDIR(rStat.st_mode)));
}

// The cabinet entry's whole DOS date and time against the file's last-write
// time, both read as UTC at the DOS stamp's two-second grain.
bool StampsMatch(const struct stat& krStat, USHORT date, USHORT time) {
  struct tm tmFile {};
  const time_t t = krStat.st_mtime;
  gmtime_r(&t, &tmFile);
  return tmFile.tm_year + 1900 == 1980 + (date >> 9) && tmFile.tm_mon + 1 == ((date >> 5) & 0x0F) &&
         tmFile.tm_mday == (date & 0x1F) && tmFile.tm_hour == (time >> 11) && tmFile.tm_min == ((time >> 5) & 0x3F) &&
         tmFile.tm_sec / 2 == (time & 0x1F);
}

INT_PTR CopyFileNotification(ExtractionContext& rContext, PFDINOTIFICATION pfdin) {
  X_DEBUG_MSG(DebugMessageCategories::utils, u"SPFILENOTIFY_FILEINCABINET");
  if (rContext.kpcsWanted != nullptr && rContext.fWantedMet) {
    // The wanted file is done: the rest are passed over, and the
    // extraction still counts as a success.
    return 0;
  }
  // Past a cap nothing more is written; a member that would pass the byte
  // cap is not begun.
  if (++rContext.dwMembers > rContext.dwMaxMembers || pfdin->cb < 0 ||
      static_cast<ULONGLONG>(pfdin->cb) > rContext.ullMaxBytes - rContext.ullBytes) {
    rContext.dwError = ERROR_FILE_TOO_LARGE;
    return -1;
  }
  const CXString csStored =
      pfdin->psz1 != nullptr ? StoredNameToWide(pfdin->psz1, pfdin->attribs) : CXString();
  const CXString csTarget = rContext.csDestination + u"\\" + csStored;
  if (rContext.kpcsWanted != nullptr) {
    const int iSlash = csStored.ReverseFind(u'\\');
    if (csStored.CompareNoCase(rContext.kpcsWanted->GetLpcwstr()) != 0 &&
        csStored.Mid(iSlash + 1).CompareNoCase(rContext.kpcsWanted->GetLpcwstr()) != 0) {
      X_DEBUG_MSG(DebugMessageCategories::utils,
                  u"File '%s' is not the one we are looking for --> Returning FILEOP_SKIP", csTarget.GetLpcwstr());
      return 0;
    }
    rContext.fWantedMet = true;
    rContext.iResult = 0;  // found; what happens to it decides from here
  }
  std::string strHost;
  struct stat stTarget {};
  bool fExists = false;
  if (csTarget.GetLength() >= MAX_PATH || pfdin->psz1 == nullptr || !plat::CabinetNameIsContained(pfdin->psz1) ||
      csStored.IsEmpty() || !ProductData::IsValidProductDataSourcePath(csStored, rContext.csDestination) ||
      !TargetFolderIsReady(rContext, csStored, csTarget) || !ResolveTarget(csTarget, strHost, stTarget, fExists)) {
    rContext.iResult = CCabFileMpt::E_DRVUPD_DIRECTORY_NOT_FOUND_NOT_CREATED;
    X_DEBUG_MSG(
        DebugMessageCategories::utils,
        u"File '%s' could not be extracted, as we could not create the parent directory -->  Returning "
        u"FILEOP_ABORT",
        csTarget.GetLpcwstr());
    return -1;
  }
  if (fExists) {
    if (rContext.eOverwrite == CAB_OVERWRITE_NEVER) {
      X_DEBUG_MSG(DebugMessageCategories::utils,
                  u"File '%s' exists and we're not overwriting files --> Returning FILEOP_SKIP",
                  csTarget.GetLpcwstr());
      return 0;
    }
    if (rContext.eOverwrite != CAB_OVERWRITE_ALWAYS && StampsMatch(stTarget, pfdin->date, pfdin->time)) {
      rContext.iResult = CCabFileMpt::E_DRVUPD_FILE_UNCHANGED;
      X_DEBUG_MSG(DebugMessageCategories::utils,
                  u"File '%s' seems to be the same as the one in the CAB file --> Returning FILEOP_SKIP",
                  csTarget.GetLpcwstr());
      return 0;
    }
  }
  rContext.iResult = 0;
  // Written under a new name beside the target (never through a link put
  // there since the check) and moved into place when whole.
  static std::atomic<unsigned> s_uPartial{0};
  const std::string strPartial = strHost + rContext.strPartialMark + std::to_string(++s_uPartial);
  const int fdFolder = rContext.FolderOf(strHost);
  const int fd = fdFolder < 0 ? -1
                              : ::openat(fdFolder, LeafOf(strPartial), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                                         0644);
  if (fd < 0) {
    rContext.dwError =
        errno == EACCES || errno == EPERM || errno == ELOOP ? ERROR_ACCESS_DENIED : kdwWriteFault;
    return -1;
  }
  rContext.strPartial = strPartial;
  rContext.strFinal = strHost;
  return fd;
}

// The member is whole: its file takes its place.
INT_PTR CloseFileNotification(ExtractionContext& rContext, PFDINOTIFICATION pfdin) {
  X_DEBUG_MSG(DebugMessageCategories::utils, u"SPFILENOTIFY_FILEEXTRACTED");
  const bool fClosed = ::close(static_cast<int>(pfdin->hf)) == 0;
  const int fdFolder = rContext.fdHostFolder;
  if (!fClosed ||
      ::renameat(fdFolder, LeafOf(rContext.strPartial), fdFolder, LeafOf(rContext.strFinal)) != 0) {
    rContext.dwError = !fClosed ? kdwWriteFault : errno == EACCES || errno == EPERM ? ERROR_ACCESS_DENIED
                                                                                    : kdwWriteFault;
    ::unlinkat(fdFolder, LeafOf(rContext.strPartial), 0);
    rContext.strPartial.clear();
    return -1;
  }
  rContext.strPartial.clear();
  return TRUE;
}

// A file runs on into the next cabinet of the set: it is the one its
// predecessor names, in the same folder. A name with any path part, a folder
// other than the set's, and a second ask (the named cabinet is missing or
// not the next of this set) end the extraction.
INT_PTR NextCabinetNotification(ExtractionContext& rContext, PFDINOTIFICATION pfdin) {
  X_DEBUG_MSG(DebugMessageCategories::utils, u"SPFILENOTIFY_NEEDNEWCABINET");
  if (pfdin->fdie != FDIERROR_NONE) {
    rContext.dwError = pfdin->fdie == FDIERROR_CABINET_NOT_FOUND ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_DATA;
    return -1;
  }
  const char* pszName = pfdin->psz1;
  if (pszName == nullptr || !plat::CabinetNameIsContained(pszName) || std::strpbrk(pszName, "\\/") != nullptr ||
      pfdin->psz3 == nullptr || rContext.strCabinetFolder != pfdin->psz3) {
    rContext.dwError = ERROR_INVALID_DATA;
    return -1;
  }
  X_DEBUG_MSG(DebugMessageCategories::utils, u"Returning NO_ERROR");
  return 0;
}

INT_PTR FdiNotify(FDINOTIFICATIONTYPE fdint, PFDINOTIFICATION pfdin) {
  ExtractionContext& rContext = *static_cast<ExtractionContext*>(pfdin->pv);
  switch (fdint) {
    case fdintCOPY_FILE:
      return CopyFileNotification(rContext, pfdin);
    case fdintCLOSE_FILE_INFO:
      return CloseFileNotification(rContext, pfdin);
    case fdintNEXT_CABINET:
      return NextCabinetNotification(rContext, pfdin);
    default:
      return 0;
  }
}

}  // namespace

CCabFileMpt::CCabFileMpt(const CXString& krcsCabFilePath)
    : m_csCabFilePath(krcsCabFilePath), m_csCabFilePathToUnpack(krcsCabFilePath) {}

CCabFileMpt::~CCabFileMpt() = default;

void* CCabFileMpt::operator new(size_t cb) { return MemoryPoolAllocatorServices::AllocateObjectsFromPool(1, cb); }

void CCabFileMpt::operator delete(void* pv, size_t cb) { MemoryPoolAllocatorServices::ReturnObjectsToPool(pv, cb); }

void CCabFileMpt::SetExtractionCaps(DWORD dwMaxMembers, ULONGLONG ullMaxBytes) {
  m_dwMaxMembers = dwMaxMembers;
  m_ullMaxBytes = ullMaxBytes;
}

int CCabFileMpt::CreateDirectoryW(const CXString& krcsFilePath) {
  const int iSlash = krcsFilePath.ReverseFind(u'\\');
  if (iSlash <= 0) return 0;
  const CXString csFolder = krcsFilePath.Left(iSlash);
  DWORD dwAttributes = GetFileAttributesW(csFolder);
  if (dwAttributes != INVALID_FILE_ATTRIBUTES) return (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 1 : 0;
  CreateDirectoryW(csFolder);  // the parents first
  ::CreateDirectoryW(csFolder, nullptr);
  dwAttributes = GetFileAttributesW(csFolder);
  return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 1 : 0;
}

int CCabFileMpt::ExtractCabFile(const CXString& krcsDestinationDir, int& riErrorCode,
                                _CAB_OverwriteFlags eOverwrite) {
  X_DEBUG_MSG(DebugMessageCategories::utils, u"CabFilePath='%s', DestinationDir='%s'",
              m_csCabFilePathToUnpack.GetLpcwstr(), krcsDestinationDir.GetLpcwstr());
  return Extract(krcsDestinationDir, nullptr, riErrorCode, eOverwrite);
}

int CCabFileMpt::ExtractCabFile(const CXString& krcsDestinationDir, const CXString& krcsFileName, int& riErrorCode,
                                _CAB_OverwriteFlags eOverwrite) {
  X_DEBUG_MSG(DebugMessageCategories::utils, u"CabFilePath='%s', DestinationDir='%s', FileName='%s'",
              m_csCabFilePathToUnpack.GetLpcwstr(), krcsDestinationDir.GetLpcwstr(), krcsFileName.GetLpcwstr());
  return Extract(krcsDestinationDir, &krcsFileName, riErrorCode, eOverwrite);
}

int CCabFileMpt::Extract(const CXString& krcsDestinationDir, const CXString* kpcsFileName, int& riErrorCode,
                         _CAB_OverwriteFlags eOverwrite) {
  ExtractionContext oContext;
  oContext.kpcsWanted = kpcsFileName;
  if (kpcsFileName != nullptr) oContext.iResult = E_DRVUPD_DRIVER_FILE_MISSING;
  oContext.csDestination = krcsDestinationDir;
  while (oContext.csDestination.GetLength() > 0 &&
         oContext.csDestination[oContext.csDestination.GetLength() - 1] == u'\\') {
    oContext.csDestination = oContext.csDestination.Left(oContext.csDestination.GetLength() - 1);
  }
  oContext.eOverwrite = eOverwrite;
  oContext.dwMaxMembers = m_dwMaxMembers;
  oContext.ullMaxBytes = m_ullMaxBytes;

  SetLastError(0);
  bool fIterated = false;
  if (CreateDirectoryW(oContext.csDestination + u"\\x") == 0) {
    oContext.iResult = E_DRVUPD_DIRECTORY_NOT_FOUND_NOT_CREATED;
  } else {
    const std::string strCabinet = plat::ResolveHostPath(m_csCabFilePathToUnpack);
    ERF erf{};
    HFDI hfdi = FDICreate(FdiAlloc, FdiFree, FdiOpen, FdiRead, FdiWrite, FdiClose, FdiSeek, cpuUNKNOWN, &erf);
    // The library joins a folder and a name, each of a bounded length; a
    // path past either bound is refused rather than cut to another file.
    const size_t iSlash = strCabinet.rfind('/');
    oContext.strCabinet = strCabinet;
    oContext.strCabinetFolder = strCabinet.substr(0, iSlash + 1);
    std::string strPath = oContext.strCabinetFolder;
    std::string strName = strCabinet.substr(iSlash + 1);
    if (strPath.size() >= CB_MAX_CAB_PATH || strName.size() >= CB_MAX_CABINET_NAME) {
      oContext.dwError = ERROR_FILENAME_EXCED_RANGE;
    } else if (hfdi != nullptr && !strCabinet.empty()) {
      // In the spooler the files are written as the spooler's own account,
      // unless the cabinet lies on a share only the client may reach or is
      // the caller's own; one wanted file is unpacked as the caller.
      RevertToPrinterSelfWrapper oRevert;
      const bool fReverted = kpcsFileName == nullptr && !m_fAsCaller &&
                             !PathIsNetworkPathW(m_csCabFilePath.GetLpcwstr()) &&
                             oRevert.RemoveImpersonationTokenOnlyIfInSpooler();
      ExtractionContext* pOuter = t_pExtraction;
      t_pExtraction = &oContext;
      fIterated = FDICopy(hfdi, strName.data(), strPath.data(), 0, FdiNotify, nullptr, &oContext) != FALSE;
      t_pExtraction = pOuter;
      if (fReverted) oRevert.RestoreImpersonationToken();
      // The library has closed the file it was writing: it goes.
      if (!oContext.strPartial.empty()) ::unlink(oContext.strPartial.c_str());
      if (!fIterated && oContext.dwError == 0) {
        oContext.dwError =
            erf.erfOper == FDIERROR_CABINET_NOT_FOUND ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_DATA;
      }
    } else if (oContext.dwError == 0) {
      oContext.dwError = strCabinet.empty() ? ERROR_FILE_NOT_FOUND : ERROR_NOT_ENOUGH_MEMORY;
    }
    if (hfdi != nullptr) FDIDestroy(hfdi);
  }
  m_dwMembersMet = oContext.dwMembers;
  m_ullBytesWritten = oContext.ullBytes;

  if (fIterated) {
    riErrorCode = oContext.iResult;
  } else if (oContext.iResult == E_DRVUPD_DIRECTORY_NOT_FOUND_NOT_CREATED) {
    riErrorCode = oContext.iResult;
  } else {
    riErrorCode = static_cast<int>(oContext.dwError);
    SetLastError(oContext.dwError);
  }
  if (fIterated && riErrorCode != E_DRVUPD_DIRECTORY_NOT_FOUND_NOT_CREATED &&
      riErrorCode != E_DRVUPD_DRIVER_FILE_MISSING &&
      riErrorCode != E_DRVUPD_DRIVER_FILE_RO_COULD_NOT_OVERWRITE) {
    X_DEBUG_MSG(DebugMessageCategories::utils, u"Extraction succeeded.");
    return 1;
  }
  const DWORD dwLastError = GetLastError();
  X_DEBUG_MSG(
      DebugMessageCategories::utils,
      u"Extraction failed! E_DRVUPD_DIRECTORY_NOT_FOUND_NOT_CREATED(%s), E_DRVUPD_DRIVER_FILE_MISSING(%s), "
      u"E_DRVUPD_DRIVER_FILE_RO_COULD_NOT_OVERWRITE(%s), %s",
      riErrorCode == E_DRVUPD_DIRECTORY_NOT_FOUND_NOT_CREATED ? u"True" : u"False",
      riErrorCode == E_DRVUPD_DRIVER_FILE_MISSING ? u"True" : u"False",
      riErrorCode == E_DRVUPD_DRIVER_FILE_RO_COULD_NOT_OVERWRITE ? u"True" : u"False",
      dwLastError == 0 ? CXString(u"GetLastError=Success").GetLpcwstr()
                       : OrdanUtilities::FormatLastErrorDisplayString(dwLastError, true).GetLpcwstr());
  return 0;
}
