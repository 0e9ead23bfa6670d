// Carries out cabinet file operations on disk files through POSIX descriptors, taking Windows-form
// paths and C runtime open flags and reporting failures as errno values plus display text. An open
// maps the narrow path to a host path, translates flags and mode and hands the descriptor to a
// CabOpenFileInstance; reads, writes and seeks pass their handle through CheckedDescriptor before
// it reaches the system. Temporary names come from one private folder per process, kept in globals
// behind a mutex. The file operations copy errno before building a message, since formatting may
// change it.
#define ORDAN_FILE_CATEGORIES DebugMessageCategories::compress
#include "CabFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>

#include "CabOpenFileInstance.h"
#include "CabinetTypes.h"
#include "LastError.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "PlatformFiles.h"
#include "PlatformPath.h"
#include "PlatformRoot.h"
#include "PlatformSecurity.h"

// Appends the text to the error target and writes it as a failure message of
// the calling method.
#define CABFILE_REPORT_FAILURE(text)                                          \
  do {                                                                        \
    const CXString csFailure_ = (text);                                       \
    AppendToErrorTarget(csFailure_);                                          \
    X_DEBUG_MSG(DebugMessageCategories::errors, u"%s", csFailure_.GetLpcwstr()); \
  } while (0)

namespace {

// Several errno values share one platform code, so the result cannot be turned back into errno. An
// unlisted value ends in ERROR_GEN_FAILURE; the EOVERFLOW that SeekCabFile sets for too large a
// position is one such case.
DWORD PlatformErrorFromErrno(int iErrno) {
  switch (iErrno) {
    case 0:
      return ERROR_SUCCESS;
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case EEXIST:
      return ERROR_FILE_EXISTS;
    case ENOSPC:
      return ERROR_DISK_FULL;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    default:
      return ERROR_GEN_FAILURE;
  }
}

// The display text of the last error, made from errno where the platform
// call was a C runtime one.
CXString LastErrorText(int iErrno) {
  // Replaces the thread's last error, so a caller that still needs the former value must read it
  // before asking for the text.
  SetLastError(PlatformErrorFromErrno(iErrno));
  return OrdanUtilities::FormatLastErrorDisplayString(GetLastError(), true);
}

// Callers check for an empty result and report ENOENT instead of handing an empty path to the
// system.
std::string HostPathOf(const char* kpszWindowsPath) {
  const CXString csPath(kpszWindowsPath);
  return plat::ToHostPath(csPath.GetLpcwstr());
}

// Flags are translated one by one because the C runtime's values need not equal the host's. Flags
// not tested here, such as _O_BINARY, are dropped; the host does not convert line ends, so binary
// mode needs no counterpart. Example: _O_RDWR | _O_CREAT | _O_TRUNC becomes O_CLOEXEC | O_RDWR |
// O_CREAT | O_TRUNC.
int HostOpenFlags(int iOpenFlags) {
  int iFlags = O_CLOEXEC;
  // Read-only is the absence of both bits, so it falls to the default branch, as does a value with
  // both set.
  switch (iOpenFlags & (_O_WRONLY | _O_RDWR)) {
    case _O_WRONLY:
      iFlags |= O_WRONLY;
      break;
    case _O_RDWR:
      iFlags |= O_RDWR;
      break;
    default:
      iFlags |= O_RDONLY;
      break;
  }
  if (iOpenFlags & _O_APPEND) iFlags |= O_APPEND;
  if (iOpenFlags & _O_CREAT) iFlags |= O_CREAT;
  if (iOpenFlags & _O_TRUNC) iFlags |= O_TRUNC;
  if (iOpenFlags & _O_EXCL) iFlags |= O_EXCL;
  return iFlags;
}

// The C runtime has one read and one write permission, so either is given to owner, group and
// others alike. _S_IREAD | _S_IWRITE yields 0666, from which the umask is taken when a file is
// created.
mode_t HostPermissionMode(int iPermissionMode) {
  mode_t mode = 0;
  if (iPermissionMode & _S_IREAD) mode |= S_IRUSR | S_IRGRP | S_IROTH;
  if (iPermissionMode & _S_IWRITE) mode |= S_IWUSR | S_IWGRP | S_IWOTH;
  return mode;
}

// The process's own folder for temporary cabinet files, below the platform
// root's temporary folder; made anew when the root changed or it is not the
// folder made (gone, or another in its place).
std::mutex g_tempFolderMutex;
// Empty until a folder has been made. Path, generation, device and inode describe the same folder,
// so they must change together and under the mutex.
std::string g_tempFolder;
uint64_t g_tempFolderGeneration = 0;
dev_t g_tempFolderDevice = 0;
ino_t g_tempFolderInode = 0;

// Makes "<base>/cab-<random>" as the account's own: its descriptor is in
// place before the folder exists, so no other account's file call ever
// finds it open (a name another made first is left to it, its descriptor
// taken back). False with errno when none could be made.
bool MakeOwnFolder(const std::string& krsBase, std::string& rsFolder) {
  static const char kachLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  const plat::ObjectSecurity kOwn = plat::PlatformSecurity::AccountsOwnFolder(plat::Identity::Current().Sid());
  for (int iTry = 0; iTry < 16; ++iTry) {
    unsigned char abRandom[12];
    if (getrandom(abRandom, sizeof abRandom, 0) != static_cast<ssize_t>(sizeof abRandom)) return false;
    std::string sFolder = krsBase + "/cab-";
    // The remainder picks one of 36 characters: byte 200 gives 200 % 36 = 20, the letter u, and
    // byte 30 gives the digit 4. Subtracting 1 keeps the array's terminating zero out of the name.
    for (const unsigned char b : abRandom) sFolder += kachLetters[b % (sizeof kachLetters - 1)];
    struct stat st;
    // A name in use is skipped before the descriptor is written, or the descriptor would be
    // recorded for an object that someone else made. lstat also counts a dangling link as in use.
    if (lstat(sFolder.c_str(), &st) == 0) continue;
    const std::u16string kstrObject = plat::PlatformSecurity::HostFileObjectName(sFolder);
    SetLastError(0);
    if (!plat::PlatformSecurity::WriteForNewObject(kstrObject, kOwn)) {
      // The descriptor call reports through the last error, while the callers of this function
      // read errno, so the result is carried over by hand.
      errno = GetLastError() == ERROR_DISK_FULL ? ENOSPC : EACCES;
      return false;
    }
    if (::mkdir(sFolder.c_str(), 0700) == 0) {
      rsFolder = sFolder;
      return true;
    }
    // Taking the descriptor back may change errno, so mkdir's value is kept across it. EEXIST
    // means the name was taken after the lstat above, and the loop tries another; any other error
    // ends the search.
    const int kiErrno = errno;
    plat::PlatformSecurity::ObjectDeleted(kstrObject);
    errno = kiErrno;
    if (kiErrno != EEXIST) return false;
  }
  errno = EEXIST;
  return false;
}

// Holds the mutex throughout, so two threads cannot each make a folder. On failure rsFolder still
// receives a path, but only for the caller's message; it must not be used as the private folder.
bool PrivateTempFolder(std::string& rsFolder, int& riErrno) {
  std::lock_guard<std::mutex> lock(g_tempFolderMutex);
  struct stat st;
  // A matching path is not enough. Device and inode tell a folder that was removed and made again
  // from the one remembered, and lstat keeps a link to a directory from passing as a directory.
  if (!g_tempFolder.empty() && g_tempFolderGeneration == plat::PlatformRoot::Generation() &&
      lstat(g_tempFolder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_dev == g_tempFolderDevice &&
      st.st_ino == g_tempFolderInode) {
    rsFolder = g_tempFolder;
    return true;
  }
  const std::string sBase = plat::PlatformRoot::Folder("temp");
  if (sBase.empty()) {
    // An errno of 0 would turn into ERROR_SUCCESS in the failure text, so EACCES takes its place.
    riErrno = errno != 0 ? errno : EACCES;
    rsFolder = plat::PlatformRoot::Get() + "/temp";
    return false;
  }
  // The folder is its account's own: another account's file calls neither
  // read nor change what a cabinet is made of.
  std::string sFolder;
  if (!MakeOwnFolder(sBase, sFolder) || lstat(sFolder.c_str(), &st) != 0) {
    riErrno = errno;
    rsFolder = sBase;
    return false;
  }
  // Stored only once creation and lstat have both succeeded; a failed attempt leaves the old
  // values, and the next call tries again.
  g_tempFolder = sFolder;
  g_tempFolderGeneration = plat::PlatformRoot::Generation();
  g_tempFolderDevice = st.st_dev;
  g_tempFolderInode = st.st_ino;
  rsFolder = g_tempFolder;
  return true;
}

// Packs local time into two 16-bit DOS fields: year since 1980, month and day in 7, 4 and 5 bits;
// hour, minute and half the seconds in 5, 6 and 5 bits. 2024-03-15 13:45:30 gives (44 << 9) | (3
// << 5) | 15 = 0x586F and (13 << 11) | (45 << 5) | 15 = 0x6DAF. An odd second is rounded down: 31
// also gives 15.
void DosDateTimeOf(time_t tWrite, USHORT& rusDate, USHORT& rusTime) {
  struct tm tmLocal;
  // tm_year counts from 1900, so 80 is 1980; an earlier year would make the year field negative.
  if (localtime_r(&tWrite, &tmLocal) == nullptr || tmLocal.tm_year < 80) {
    rusDate = (1 << 5) | 1;  // 1980-01-01, the earliest the form can hold
    rusTime = 0;
    return;
  }
  rusDate = static_cast<USHORT>(((tmLocal.tm_year - 80) << 9) | ((tmLocal.tm_mon + 1) << 5) | tmLocal.tm_mday);
  rusTime = static_cast<USHORT>((tmLocal.tm_hour << 11) | (tmLocal.tm_min << 5) | (tmLocal.tm_sec / 2));
}

}  // namespace

CabFile::CabFile(const char* kpszPathAndFileName, CXString* pcsErrorLocation)
    : CabAbstractFile(kpszPathAndFileName, pcsErrorLocation) {}

CabFile::CabFile(const CabAbstractOpenFileInstance& krcInstance, CXString* pcsErrorLocation)
    : CabAbstractFile(krcInstance, pcsErrorLocation) {}

// The cleanup starts here because, once the base destructor runs, virtual calls no longer reach
// this class's DoCloseCabFile.
CabFile::~CabFile() { DoCommonDestroy(); }

int CabFile::CheckedDescriptor(INT_PTR cfhFile, int* piError) {
  // A handle that is not open on this object is never used as a descriptor.
  X_ASSERT((IsOpenFileInstance( cfhFile )), u"The specified file handle, 0x%p, is not associated with this object!",
           cfhFile);
  // The range is tested before the handle is narrowed to int: a 64-bit handle of 0x100000003 would
  // otherwise shrink to descriptor 3, which may be a different file. A refusal fills the error
  // cell with EBADF, so callers write the cell only for an accepted descriptor.
  if (cfhFile < 0 || cfhFile > INT_MAX || !IsOpenFileInstance(cfhFile)) {
    SetErrorCell(piError, EBADF);
    return -1;
  }
  return static_cast<int>(cfhFile);
}

// A count below cb is passed on as it is, and 0 means the end of the file; neither is a failure.
// Failure is -1 as a UINT, 0xFFFFFFFF, so compare with that before using the result as a length.
UINT CabFile::ReadCabFile(INT_PTR cfhFile, void* pvDestination, UINT cb, int* piError) {
  X_DEBUG_MSG(DebugMessageCategories(), u"File 0x%p, 0x%p, %ld bytes", cfhFile, pvDestination, cb);
  const int fd = CheckedDescriptor(cfhFile, piError);
  ssize_t result = -1;
  int iErrno = EBADF;
  if (fd != -1) {
    // A signal can interrupt the call before any byte has moved; it is then repeated, not reported
    // as a failure.
    do {
      result = ::read(fd, pvDestination, cb);
    } while (result == -1 && errno == EINTR);
    iErrno = errno;
    SetErrorCell(piError, iErrno);
  }
  if (result == -1) {
    CABFILE_REPORT_FAILURE(OrdanUtilities::formatString(
        u"CabFile::ReadCabFile(0x%p, 0x%p, %ld bytes): _read returned -1! errno=%ld %s ", cfhFile, pvDestination, cb,
        iErrno, LastErrorText(iErrno).GetLpcwstr()));
    return static_cast<UINT>(-1);
  }
  return static_cast<UINT>(result);
}

// Makes one successful write at most, so the caller must compare the result with cb to notice a
// short write. Failure is 0xFFFFFFFF, as in ReadCabFile.
UINT CabFile::WriteCabFile(INT_PTR cfhFile, const void* kpvSource, UINT cb, int* piError) {
  X_DEBUG_MSG(DebugMessageCategories(), u"Fil e0x%p, 0x%p, %ld bytes", cfhFile, kpvSource, cb);
  const int fd = CheckedDescriptor(cfhFile, piError);
  ssize_t result = -1;
  int iErrno = EBADF;
  if (fd != -1) {
    do {
      result = ::write(fd, kpvSource, cb);
    } while (result == -1 && errno == EINTR);
    iErrno = errno;
    SetErrorCell(piError, iErrno);
  }
  if (result == -1) {
    CABFILE_REPORT_FAILURE(OrdanUtilities::formatString(
        u"CabFile::WriteCabFile(0x%p, 0x%p, %ld bytes): _write returned -1! errno=%ld %s ", cfhFile, kpvSource, cb,
        iErrno, LastErrorText(iErrno).GetLpcwstr()));
    return static_cast<UINT>(-1);
  }
  return static_cast<UINT>(result);
}

LONG CabFile::SeekCabFile(INT_PTR cfhFile, LONG lDistance, int iSeekType, int* piError) {
  X_DEBUG_MSG(DebugMessageCategories(), u"File 0x%p, %ld, 0x%x", cfhFile, lDistance, iSeekType);
  const int fd = CheckedDescriptor(cfhFile, piError);
  off_t result = -1;
  int iErrno = EBADF;
  if (fd != -1) {
    result = ::lseek(fd, lDistance, iSeekType);
    iErrno = errno;
    // off_t can hold positions that the LONG result cannot. 0x7FFFFFFF is the last one returned;
    // 0x80000000 would become negative in the cast, so it is reported as a failure with EOVERFLOW.
    if (result > static_cast<off_t>(0x7FFFFFFF)) {
      result = -1;
      iErrno = EOVERFLOW;
    }
    SetErrorCell(piError, iErrno);
  }
  if (result == -1) {
    CABFILE_REPORT_FAILURE(OrdanUtilities::formatString(
        u"CabFile::SeekCabFile(0x%p, %ld, 0x%x): _lseek -1! errno=%ld %s ", cfhFile, lDistance, iSeekType, iErrno,
        LastErrorText(iErrno).GetLpcwstr()));
    return -1;
  }
  return static_cast<LONG>(result);
}

int CabFile::DeleteCabFile(int* piError) {
  char szPath[kcbPathBuffer];
  if (!CabAbstractFile::GetPathAndFileName(szPath, sizeof(szPath))) {
    CABFILE_REPORT_FAILURE(CXString(u"CabFile::DeleteCabFile(): The filename hasn't been specified, yet! "));
    return -1;
  }
  // Handles are closed before the name is removed, because the host keeps an unlinked file's
  // storage until its last descriptor is closed. The error cell is written again after this, so it
  // ends with the value from the removal.
  if (IsOpen()) CloseAllFileHandles(piError);
  const std::string sHost = HostPathOf(szPath);
  int iResult = -1;
  int iErrno = ENOENT;
  if (!sHost.empty()) {
    iResult = ::unlink(sHost.c_str());  // a link goes, never what it points to
    iErrno = errno;
  }
  SetErrorCell(piError, iErrno);
  if (iResult == -1) {
    CABFILE_REPORT_FAILURE(OrdanUtilities::formatString(u"CabFile::DeleteCabFile(%S): remove -1! errno=%ld %s ",
                                                        szPath, iErrno, LastErrorText(iErrno).GetLpcwstr()));
  }
  return iResult;
}

// Hands out a name, not an open file: on success nothing exists under it until someone creates the
// file. The caller owns the returned object, which reports to the same error target as this one.
// Every failure returns null.
std::unique_ptr<CabAbstractFile> CabFile::GetTempCabFile(char* pszTempName, int cbTempName) {
  X_DEBUG_MSG(DebugMessageCategories(), u"maxlen=%ld", cbTempName);
  if (pszTempName == nullptr || cbTempName <= 0) {
    CABFILE_REPORT_FAILURE(OrdanUtilities::formatString(
        u"CabFile::GetTempCabFile(): Failed to get a temporary path in the buffer of size %ld! GetTempPathA "
        u"returned %ld. %s ",
        cbTempName, 0, LastErrorText(EINVAL).GetLpcwstr()));
    return nullptr;
  }
  std::string sFolder;
  int iErrno = 0;
  if (!PrivateTempFolder(sFolder, iErrno)) {
    CABFILE_REPORT_FAILURE(OrdanUtilities::formatString(u"CabFile::GetTempCabFile(): Failed to create the '%s' directory! %s ",
                                                        CXString(plat::ToWindowsPath(sFolder).c_str()).GetLpcwstr(),
                                                        LastErrorText(iErrno).GetLpcwstr()));
    return nullptr;
  }
  const CXString csFolder(plat::ToWindowsPath(sFolder).c_str());
  const int cbFolder = OrdanUtilities::WideCharStrToMultiByteStr(csFolder.GetLpcwstr(), nullptr, 0);
  // Tested before mkstemp, so a buffer too small even for the folder fails without creating a
  // file. The full name is longer, so its own conversion below is checked as well.
  if (cbFolder == 0 || cbFolder > cbTempName) {
    CABFILE_REPORT_FAILURE(OrdanUtilities::formatString(
        u"CabFile::GetTempCabFile(): Failed to get a temporary path in the buffer of size %ld! GetTempPathA "
        u"returned %ld. %s ",
        cbTempName, cbFolder, LastErrorText(ENAMETOOLONG).GetLpcwstr()));
    return nullptr;
  }
  std::string sFile = sFolder + "/FCIXXXXXX";
  // mkstemp overwrites the six X characters in place, which is why it gets the string's writable
  // buffer; sFile holds the final name afterwards.
  const int fd = mkstemp(sFile.data());
  if (fd == -1) {
    iErrno = errno;
    CABFILE_REPORT_FAILURE(OrdanUtilities::formatString(
        u"CabFile::GetTempCabFile(): Failed to get a temporary filename in the '%s' directory! %s ",
        csFolder.GetLpcwstr(), LastErrorText(iErrno).GetLpcwstr()));
    return nullptr;
  }
  ::close(fd);
  const CXString csFile(plat::ToWindowsPath(sFile).c_str());
  // The folder is this process's own, so nobody can take the name meanwhile.
  if (::unlink(sFile.c_str()) != 0) {
    iErrno = errno;
    CABFILE_REPORT_FAILURE(OrdanUtilities::formatString(
        u"CabFile::GetTempCabFile(): Failed to remove the temporary file, '%s', after getting the name! %s ",
        csFile.GetLpcwstr(), LastErrorText(iErrno).GetLpcwstr()));
    return nullptr;
  }
  if (OrdanUtilities::WideCharStrToMultiByteStr(csFile.GetLpcwstr(), pszTempName, static_cast<size_t>(cbTempName)) ==
      0) {
    CABFILE_REPORT_FAILURE(OrdanUtilities::formatString(
        u"CabFile::GetTempCabFile(): Failed to get a temporary filename in the '%s' directory! %s ",
        csFolder.GetLpcwstr(), LastErrorText(ENAMETOOLONG).GetLpcwstr()));
    return nullptr;
  }
  return std::make_unique<CabFile>(pszTempName, &GetErrorTarget());
}

// Reads the times through a descriptor of its own, which is closed again on every path after a
// successful open. The handle returned comes from a separate OpenCabFile call. Each of the three
// output pointers may be null when that value is not wanted.
INT_PTR CabFile::GetOpenInfo(USHORT* pusDate, USHORT* pusTime, USHORT* pusAttributes, int* piError) {
  const CXString csName = CabAbstractFile::GetPathAndFileName();
  X_DEBUG_MSG(DebugMessageCategories(), u"File: '%s'", csName.GetLpcwstr());
  const std::string sHost = plat::ToHostPath(csName.GetLpcwstr());
  const int fd = sHost.empty() ? -1 : ::open(sHost.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd == -1) {
    const int iErrno = sHost.empty() ? ENOENT : errno;
    CABFILE_REPORT_FAILURE(OrdanUtilities::formatString(
        u"CabFile::GetOpenInfo(): Failed to open the file, '%s', with CreateFile()! %s ", csName.GetLpcwstr(),
        LastErrorText(iErrno).GetLpcwstr()));
    return -1;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    const int iErrno = errno;
    CABFILE_REPORT_FAILURE(OrdanUtilities::formatString(
        u"CabFile::GetOpenInfo(): Failed to get file information for the file, '%s', using handle 0x%p with "
        u"GetFileInformationByHandle()! %s ",
        csName.GetLpcwstr(), static_cast<INT_PTR>(fd), LastErrorText(iErrno).GetLpcwstr()));
    ::close(fd);
    return -1;
  }
  USHORT usDate = 0;
  USHORT usTime = 0;
  DosDateTimeOf(st.st_mtime, usDate, usTime);
  if (pusDate != nullptr) *pusDate = usDate;
  if (pusTime != nullptr) *pusTime = usTime;
  const DWORD dwAttributes = GetFileAttributesW(csName.GetLpcwstr());
  // Only the bits in 0x27 are kept: 0x21 stays 0x21, while 0x80 becomes 0. A failed attribute
  // query also gives 0 and does not stop the open.
  if (pusAttributes != nullptr) {
    *pusAttributes = dwAttributes == INVALID_FILE_ATTRIBUTES ? 0 : static_cast<USHORT>(dwAttributes & 0x27);
  }
  ::close(fd);
  return OpenCabFile(_O_RDONLY | _O_BINARY, _S_IREAD | _S_IWRITE, piError);
}

// Does not return null: a failed open yields an instance made with -1, so callers must test the
// handle and not the pointer.
std::unique_ptr<CabAbstractOpenFileInstance> CabFile::DoOpenCabFile(int iOpenFlags, int iPermissionMode,
                                                                    int* piError) {
  X_DEBUG_MSG(DebugMessageCategories(), u"File: '%s', 0x%x, 0x%x", CabAbstractFile::GetPathAndFileName().GetLpcwstr(),
              iOpenFlags, iPermissionMode);
  char szPath[kcbPathBuffer];
  if (!CabAbstractFile::GetPathAndFileName(szPath, sizeof(szPath))) {
    CABFILE_REPORT_FAILURE(OrdanUtilities::formatString(
        u"CabFile::DoOpenCabFile(0x%x, 0x%x): The filename hasn't been specified, yet! ", iOpenFlags,
        iPermissionMode));
    return std::make_unique<CabOpenFileInstance>(-1);
  }
  const std::string sHost = HostPathOf(szPath);
  int fd = -1;
  int iErrno = ENOENT;
  if (!sHost.empty()) {
    // The permission mode takes effect only when the flags include O_CREAT; for an existing file
    // it is ignored.
    fd = ::open(sHost.c_str(), HostOpenFlags(iOpenFlags), HostPermissionMode(iPermissionMode));
    iErrno = errno;
  }
  SetErrorCell(piError, iErrno);
  if (fd == -1) {
    CABFILE_REPORT_FAILURE(OrdanUtilities::formatString(
        u"CabFile::DoOpenCabFile(0x%x, 0x%x): _open returned -1 for the file '%S'! errno=%ld %s ", iOpenFlags,
        iPermissionMode, szPath, iErrno, LastErrorText(iErrno).GetLpcwstr()));
  }
  return std::make_unique<CabOpenFileInstance>(fd);
}

int CabFile::DoCloseCabFile(INT_PTR cfhFile, int* piError) {
  X_DEBUG_MSG(DebugMessageCategories(), u"File 0x%p", cfhFile);
  int iResult = -1;
  int iErrno = EBADF;
  // Only a descriptor that this object opened is ever closed.
  if (cfhFile >= 0 && cfhFile <= INT_MAX && IsOpenFileInstance(cfhFile)) {
    // Not repeated on EINTR, unlike read and write: Linux frees the descriptor even then, and a
    // second close could hit a file another thread has just opened under the same number.
    iResult = ::close(static_cast<int>(cfhFile));
    iErrno = errno;
  }
  SetErrorCell(piError, iErrno);
  if (iResult == -1) {
    CABFILE_REPORT_FAILURE(OrdanUtilities::formatString(u"CabFile::DoCloseCabFile(0x%p): _close returned -1! errno=%ld %s ",
                                                        cfhFile, iErrno, LastErrorText(iErrno).GetLpcwstr()));
  }
  return iResult;
}

void CabFile::Dump() const {
  X_DEBUG_MSG(DebugMessageCategories(), u"CabFile::Dump()");
  CabAbstractFile::Dump();
}

#undef ORDAN_FILE_CATEGORIES
