#pragma once
// Helpers the platform's own files share; not part of what it exports.
#include <string>
#include <vector>

#include "PlatformTypes.h"

struct link_map;

namespace plat {
class JudgedFile;
class ResourceTable;
struct CodeModuleHooks;
}

namespace plat {
// The current clock's PassTimeOfWait (PlatformTime.h).
bool PassTimeOfWaitThroughClock(DWORD milliseconds);
}

namespace plat::internal {

// The folders of the root that its drives are: C: and the shares.
inline constexpr const char* kRootDriveFolders[] = {"drive_c", "unc"};

std::string Utf8(const std::u16string& s);
std::u16string Utf16(const std::string& s);
// The binary form of a SID's text ("S-1-5-18"): revision, count, the 48-bit
// authority big-endian, the sub-authorities little-endian; empty when the
// text has fewer than two numbers.
std::vector<BYTE> SidBytesOfText(const std::u16string& text);
// The Windows error a failed POSIX call stands for.
DWORD ErrorFromErrno(int e);
// The platform's buffer protocol for returned text: the length without the
// terminator when it fits, else the size needed with it.
DWORD CopyOut(const std::u16string& s, DWORD nBufferLength, LPWSTR lpBuffer);
// A resource type or name as the resource tables key it ("#12" or the text).
std::u16string ResourceNameOf(LPCWSTR p);
// The Windows-form path a library loaded with LoadLibraryW came from.
bool ResourceLibraryFileName(HMODULE hModule, std::u16string& rPath);
// The hooks of the code modules; null until the COM stand-in registers them.
const CodeModuleHooks* CodeModules();
// The loaded object that holds the address: its link map, and its base (the
// lowest address mapped, as dladdr gives it); null when none holds it.
::link_map* LoadedObjectOf(const void* address, void** pBase);
// The resources of a file read anew: a resource library's own table, or
// for a module of code the table beside it. Else false with the error
// (ERROR_FILE_NOT_FOUND, ERROR_RESOURCE_DATA_NOT_FOUND, ...).
bool ReadFileResources(const std::u16string& path, ResourceTable& rTable, DWORD& rError);
// The whole of a file beside a module (its resources, its version block),
// opened through the checks for the caller: false when it is missing,
// refused, no regular file or larger than a resource table may be.
bool ReadCheckedDataFile(const std::string& hostPath, std::vector<BYTE>& rBytes);
// The whole of a small kernel file such as /proc/<pid>/stat; empty when it
// cannot be read, which for a process that has just ended is routine.
std::string ReadKernelFile(const std::string& path);
// A duplicate of the descriptor behind a file handle (the caller closes it),
// with the handle's access; -1 with the last error for any other handle.
int DuplicateFileDescriptor(HANDLE hFile, bool& rfCanRead, bool& rfCanWrite);
// Copies a regular file judged for reading to the entry judged for the copy
// (a part beside it renamed over it once whole); false with the last error.
// *pfMade (may be null): whether the copy made a new name.
bool CopyJudgedFile(const JudgedFile& from, const JudgedFile& to, bool failIfExists, bool* pfMade = nullptr);
// Makes a folder in the folder judged for it, as CreateDirectoryW does; one
// there already serves when fExisting. 0, else the error.
DWORD MakeJudgedFolder(const std::string& hostPath, bool fExisting);
// Makes each missing folder of a host path, the top one first, each judged
// as CreateDirectoryW judges it. 0, else the error.
DWORD MakeMissingFolders(const std::string& hostFolder);
// What a view can be made of: a mapping of a file, or a page-file-backed
// section. The descriptor stays the object's; views map it.
class SectionSource {
 public:
  virtual int SectionFd() const = 0;
  virtual ULONGLONG SectionSize() const = 0;
  virtual bool SectionWritable() const = 0;

 protected:
  ~SectionSource() = default;
};
// The named page-file-backed section: an object of that name held in this
// or another process of the user is opened (ERROR_ALREADY_EXISTS), else one
// of cbSize zero bytes is made when `create` (else ERROR_FILE_NOT_FOUND). A
// name held by a mutex or event fails with ERROR_INVALID_HANDLE. An open of
// an existing one needs dwDesiredAccess (else ERROR_ACCESS_DENIED); a new
// one takes the descriptor of pAttributes, as a named mutex does.
HANDLE CreateOrOpenNamedSection(const std::u16string& name, bool create, ULONGLONG cbSize, DWORD dwDesiredAccess,
                                const struct _SECURITY_ATTRIBUTES* pAttributes);
// How often the process's identity was set (Identity::SetProcess): the
// process token's privileges belong to one identity and start afresh with
// the next, as a process started as that account would.
uint64_t ProcessIdentityChanges();

// Runs pfnRelease(pv) for an ending thread, a library release: not once
// ExitProcess has begun, which waits for one already begun.
void ReleaseAtThreadEnd(void (*pfnRelease)(void*), void* pv);

}  // namespace plat::internal
