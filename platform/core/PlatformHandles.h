#pragma once
// Kernel objects behind handles: files, mutexes and events, the process
// environment and the known folders.
//
// Every kernel object lives in one handle table, so a handle never names two
// things at once; CloseHandle closes any of them. Handle values are small
// multiples of four inside an address range reserved for them, so they never
// equal a pointer that other calls hand out as a handle.
//
// Named mutexes and events are shared between processes through files below
// <platform root>/kernel/ ("Global\" names in their own folder, "Local\" and
// plain names in another; names are case-sensitive). A named mutex is a lock
// on its file, so it is released by the system when its owning process dies;
// the next owner then sees WAIT_ABANDONED. Waits on named objects poll their
// files; waits on the others wake at once.
#include <memory>

#include "PlatformFiles.h"
#include "PlatformGuid.h"
#include "PlatformTypes.h"

#ifndef INFINITE
#define INFINITE 0xFFFFFFFF
#endif

// Access rights.
#define FILE_READ_DATA 0x0001u
#define FILE_WRITE_DATA 0x0002u
#define FILE_APPEND_DATA 0x0004u
#define FILE_EXECUTE 0x0020u
#define FILE_READ_ATTRIBUTES 0x0080u
#define FILE_WRITE_ATTRIBUTES 0x0100u
#define FILE_GENERIC_READ 0x00120089u
#define FILE_GENERIC_WRITE 0x00120116u
#define MUTEX_MODIFY_STATE 0x0001u
#define MUTEX_ALL_ACCESS 0x001F0001u
#define EVENT_MODIFY_STATE 0x0002u
#define EVENT_ALL_ACCESS 0x001F0003u

// Sharing is accepted and not enforced.
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u

#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_OVERLAPPED 0x40000000u
#define FILE_FLAG_NO_BUFFERING 0x20000000u
#define FILE_FLAG_RANDOM_ACCESS 0x10000000u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000u
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000u
#define FILE_FLAG_OPEN_REPARSE_POINT 0x00200000u
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100u

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define INVALID_SET_FILE_POINTER (static_cast<DWORD>(0xFFFFFFFFu))
#define INVALID_FILE_SIZE (static_cast<DWORD>(0xFFFFFFFFu))

#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_COPY_ALLOWED 0x00000002u
#define MOVEFILE_DELAY_UNTIL_REBOOT 0x00000004u
#define MOVEFILE_WRITE_THROUGH 0x00000008u

#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_ABANDONED_0 0x00000080u
#define WAIT_FAILED (static_cast<DWORD>(0xFFFFFFFFu))
#define MAXIMUM_WAIT_OBJECTS 64
// WAIT_TIMEOUT (258) is in LastError.h.

typedef struct _SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;
static_assert(sizeof(SECURITY_ATTRIBUTES) == 24, "SECURITY_ATTRIBUTES layout");

// I/O is always synchronous: with an OVERLAPPED the transfer happens at its
// offset at once, and its event (if any) is set.
typedef struct _OVERLAPPED {
  ULONG_PTR Internal;
  ULONG_PTR InternalHigh;
  union {
    struct {
      DWORD Offset;
      DWORD OffsetHigh;
    } s;
    PVOID Pointer;
  } u;
  HANDLE hEvent;
} OVERLAPPED, *LPOVERLAPPED;
static_assert(sizeof(OVERLAPPED) == 32, "OVERLAPPED layout");

PLATCORE_API BOOL CloseHandle(HANDLE hObject);

// ---- Files ---------------------------------------------------------------
// Paths are Windows-form (PlatformPath.h). A link as the last component is
// never followed (ERROR_ACCESS_DENIED). A folder opens only with
// FILE_FLAG_BACKUP_SEMANTICS; asked with FILE_WRITE_DATA (its right to add
// a file), only when the caller may add to it. A missing file is ERROR_FILE_NOT_FOUND, a
// missing folder on the way ERROR_PATH_NOT_FOUND, CREATE_NEW over an existing
// file ERROR_FILE_EXISTS; CREATE_ALWAYS and OPEN_ALWAYS that find the file
// succeed with last error ERROR_ALREADY_EXISTS (else 0). A file made with
// security attributes that carry a descriptor is private to its owner (host
// mode 0600): the stand-in grants nobody else at creation.
PLATCORE_API HANDLE CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                                LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                                DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
// Reading at the end of the file succeeds with 0 bytes.
PLATCORE_API BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                           LPOVERLAPPED lpOverlapped);
PLATCORE_API BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                            LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped);
// On success the last error is NO_ERROR, so that a position whose low part is
// INVALID_SET_FILE_POINTER can be told from a failure. Without
// lpDistanceToMoveHigh a position beyond 32 bits fails and the pointer stays.
PLATCORE_API DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh, DWORD dwMoveMethod);
PLATCORE_API BOOL SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                                   DWORD dwMoveMethod);
// As SetFilePointer: NO_ERROR as last error on success.
PLATCORE_API DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh);
PLATCORE_API BOOL GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize);
PLATCORE_API BOOL FlushFileBuffers(HANDLE hFile);

typedef struct _BY_HANDLE_FILE_INFORMATION {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD dwVolumeSerialNumber;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD nNumberOfLinks;
  DWORD nFileIndexHigh;
  DWORD nFileIndexLow;
} BY_HANDLE_FILE_INFORMATION, *LPBY_HANDLE_FILE_INFORMATION;
// Attributes, times, size, links; the device and inode stand for the
// volume's serial number and the file index.
PLATCORE_API BOOL GetFileInformationByHandle(HANDLE hFile, LPBY_HANDLE_FILE_INFORMATION lpFileInformation);
// Cuts or extends the file at the current position.
PLATCORE_API BOOL SetEndOfFile(HANDLE hFile);

// Renames a file or folder (a link is moved as a link). An existing target
// is replaced only with MOVEFILE_REPLACE_EXISTING (else ERROR_ALREADY_EXISTS)
// and never when it is a folder (ERROR_ACCESS_DENIED). Across file systems
// files are copied only with MOVEFILE_COPY_ALLOWED (else
// ERROR_NOT_SAME_DEVICE). MOVEFILE_DELAY_UNTIL_REBOOT schedules the move
// (no new name: the deletion) for the next restart (PlatformPendingRenames.h).
PLATCORE_API BOOL MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags);
PLATCORE_API BOOL MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName);
// Copies content, permissions and last-write time. With bFailIfExists an
// existing target fails with ERROR_FILE_EXISTS; a copy onto the source itself
// fails with ERROR_SHARING_VIOLATION and leaves it intact. Links are not
// followed.
PLATCORE_API BOOL CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists);

// The temporary folder: %TMP%, else %TEMP%, else %USERPROFILE%, in Windows
// form and ending in a backslash; by default
// C:\Users\<user>\AppData\Local\Temp\ below the platform root. The folder is
// created when missing. Length without terminator, or the size needed with
// it when the buffer is too small.
PLATCORE_API DWORD GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer);
// "<path>\<up to 3 prefix characters><hex number>.tmp" into a buffer of
// MAX_PATH characters. With uUnique 0 a free number is chosen and the file is
// created empty; otherwise only the name is made. Returns the number used, 0
// on failure.
PLATCORE_API UINT GetTempFileNameW(LPCWSTR lpPathName, LPCWSTR lpPrefixString, UINT uUnique, LPWSTR lpTempFileName);

#ifndef ERROR_NOT_SAME_DEVICE
#define ERROR_NOT_SAME_DEVICE 17L
#endif

// ---- Synchronisation -------------------------------------------------------
// A mutex is owned by a thread and may be entered again by it; a thread that
// ends while owning one leaves it abandoned. Releasing a mutex the caller does
// not own fails with ERROR_NOT_OWNER. Creating a named object that exists
// opens it and sets ERROR_ALREADY_EXISTS (else the last error is 0); a name
// held by an object of the other kind fails with ERROR_INVALID_HANDLE.
// Opening a missing name fails with ERROR_FILE_NOT_FOUND.
// A named object (mutex, event, section) is made with the descriptor in its
// security attributes, a plat::ObjectSecurity (PlatformSecurity.h), else with
// the default one: full access for its creator, SYSTEM and the
// administrators, nobody else. Every open of it (a Create* of a name that
// exists asks for all rights of its kind) must be granted by that
// descriptor, else it fails with ERROR_ACCESS_DENIED.
PLATCORE_API HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCWSTR lpName);
PLATCORE_API HANDLE OpenMutexW(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCWSTR lpName);
PLATCORE_API BOOL ReleaseMutex(HANDLE hMutex);

PLATCORE_API HANDLE CreateEventW(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset, BOOL bInitialState,
                                 LPCWSTR lpName);
PLATCORE_API HANDLE OpenEventW(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCWSTR lpName);
PLATCORE_API BOOL SetEvent(HANDLE hEvent);
PLATCORE_API BOOL ResetEvent(HANDLE hEvent);

// WAIT_OBJECT_0 (+ index), WAIT_ABANDONED_0 (+ index) when a mutex was
// abandoned, WAIT_TIMEOUT, or WAIT_FAILED with the last error set. A file
// handle is always signalled. Waiting for all objects takes them together
// (process-local objects atomically; named objects one after the other, and
// given back when a later one is not free).
PLATCORE_API DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
PLATCORE_API DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll,
                                          DWORD dwMilliseconds);

// ---- Environment -----------------------------------------------------------
// The process environment, with names compared ignoring case. Values set here
// go into the real environment, so started processes inherit them. The
// platform's usual names (TEMP, TMP, APPDATA, LOCALAPPDATA, ProgramData,
// ALLUSERSPROFILE, USERPROFILE, USERNAME, PUBLIC, windir, SystemRoot,
// SystemDrive, ProgramFiles, ProgramFiles(x86), CommonProgramFiles) have
// values below the platform root whenever the real environment lacks them.
PLATCORE_API DWORD GetEnvironmentVariableW(LPCWSTR lpName, LPWSTR lpBuffer, DWORD nSize);
// A null value removes the variable.
PLATCORE_API BOOL SetEnvironmentVariableW(LPCWSTR lpName, LPCWSTR lpValue);
// Replaces each %NAME% by its value; unknown names and lone "%" stay as they
// are. Returns the size of the result with its terminator (also when the
// buffer is too small: then nothing but an empty text is written), 0 on
// failure.
PLATCORE_API DWORD ExpandEnvironmentStringsW(LPCWSTR lpSrc, LPWSTR lpDst, DWORD nSize);

// ---- Known folders ---------------------------------------------------------
typedef GUID KNOWNFOLDERID;
typedef const KNOWNFOLDERID& REFKNOWNFOLDERID;

PLATCORE_API extern const KNOWNFOLDERID FOLDERID_LocalAppData;
PLATCORE_API extern const KNOWNFOLDERID FOLDERID_RoamingAppData;
PLATCORE_API extern const KNOWNFOLDERID FOLDERID_LocalAppDataLow;
PLATCORE_API extern const KNOWNFOLDERID FOLDERID_ProgramData;
PLATCORE_API extern const KNOWNFOLDERID FOLDERID_Profile;
PLATCORE_API extern const KNOWNFOLDERID FOLDERID_Windows;
PLATCORE_API extern const KNOWNFOLDERID FOLDERID_System;
PLATCORE_API extern const KNOWNFOLDERID FOLDERID_ProgramFiles;

#define KF_FLAG_DEFAULT 0x00000000u
#define KF_FLAG_CREATE 0x00008000u
#define KF_FLAG_DONT_VERIFY 0x00004000u

// The folder in Windows form, without a trailing backslash, in memory the
// caller frees with CoTaskMemFree; the folder is created when missing.
// Per-user folders are those of the calling thread's identity (hToken is
// ignored). E_INVALIDARG for an unknown folder, *ppszPath then null.
PLATCORE_API HRESULT SHGetKnownFolderPath(REFKNOWNFOLDERID rfid, DWORD dwFlags, HANDLE hToken, PWSTR* ppszPath);

PLATCORE_API LPVOID CoTaskMemAlloc(SIZE_T cb);
PLATCORE_API LPVOID CoTaskMemRealloc(LPVOID pv, SIZE_T cb);
PLATCORE_API void CoTaskMemFree(LPVOID pv);

namespace plat {

// Kernel objects of other platform areas (threads, processes, shared memory)
// derive from this to join the one handle table and CloseHandle. The wait
// hooks are called with the waits' lock held and must not block.
class PLATCORE_API KernelObject {
 public:
  virtual ~KernelObject();
  // False makes waits on the object fail with ERROR_INVALID_HANDLE.
  virtual bool IsWaitable() const;
  // True when a wait is satisfied now; the wait's effect (an automatic
  // reset, ownership) is applied then. Sets *pAbandoned for an abandoned mutex.
  virtual bool TryAcquire(DWORD threadId, bool* pAbandoned);
  // Undoes a TryAcquire of a wait for all objects that could not complete.
  virtual void UndoAcquire(DWORD threadId);
  // True when other processes change the object's state: waits then poll it.
  virtual bool ChangesOutsideProcess() const;
};

// The handle of a new entry; null (ERROR_NO_SYSTEM_RESOURCES) when the
// table is full.
PLATCORE_API HANDLE InsertKernelObject(std::shared_ptr<KernelObject> object);
// The object of a handle, or null (ERROR_INVALID_HANDLE).
PLATCORE_API std::shared_ptr<KernelObject> ReferenceKernelObject(HANDLE handle);
// Wakes waiting threads after an object's state changed (a thread ended).
PLATCORE_API void NotifyKernelObjectsChanged();

// Stands for another process that holds the file open without sharing (a
// library in use): while set, opening it for writing, and renaming it or
// onto it, fail with ERROR_SHARING_VIOLATION.
PLATCORE_API void SetFileInUseByAnotherProcessForTesting(LPCWSTR lpFileName, bool inUse);

// The process that owns a named mutex when that is another process that
// lives: 0 when the mutex is free or this process's, and for any other
// handle. (A waiter may tell a holder that is stopped, and may never run
// again, from one that is only slow: see ProcessStopped.)
PLATCORE_API DWORD NamedMutexOwnerProcess(HANDLE hMutex);

// That owner when it is stopped (see ProcessStopped), else 0: a waiter gives
// up on such a holder instead of waiting its bound out.
PLATCORE_API DWORD NamedMutexStoppedOwner(HANDLE hMutex);

// The account (its SID in text) that made the named mutex, event or section
// of the name, as the owner of the object's descriptor that a query of its
// security answers: false (ERROR_FILE_NOT_FOUND) when no process holds an
// object of that name, and an empty SID while its maker has not yet written
// it (a maker stopped as it makes the object). A caller that found a name
// made already tells its own object from one another account made first.
PLATCORE_API BOOL NamedObjectOwner(LPCWSTR lpName, std::u16string* pOwnerSid);

// Stands for the time of every wait passing at once: while set, a wait with a
// timeout whose objects are not free returns WAIT_TIMEOUT without waiting, so
// a test of a caller that gives up after its tries need not sit them out.
PLATCORE_API void SetWaitsTimeOutAtOnceForTesting(bool atOnce);

// Stands for memory running out while a named mutex or event is set up (its
// descriptor judged or written): while set, naming one throws std::bad_alloc.
PLATCORE_API void SetNamedObjectSetUpRunsOutForTesting(bool runsOut);

}  // namespace plat
