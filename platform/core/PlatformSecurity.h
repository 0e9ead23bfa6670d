#pragma once
// Security descriptors of files and registry keys: an access list and a
// mandatory integrity label per object, kept under the platform root (one
// small file per object below "security/"). An object that was never given
// one has the default: administrators and the local system account full
// control, Users read and execute, no label (medium).
//
// Objects are named by kind and path ("file" with the mapped host path,
// "key" with the hive and key path). Nothing on Linux carries them, so the
// file and registry stand-ins make them follow their objects: a deleted
// object's descriptor goes, a moved one's (and for a folder, those of
// everything below it) takes the new name.
//
// The file and registry stand-ins check every open against the descriptor
// that applies: the object's own, else the inheritable entries and label of
// its nearest ancestor that has one. An object that no descriptor reaches is
// left to the stand-in's own rules (only the label check applies: it counts
// as medium). A new object below a descriptor gets its own at creation, its
// creator standing in for CREATOR OWNER, as on the platform; one left under
// its name by a gone object (deleted past the stand-ins) never counts.
//
// The system's folders of a root (C:\Windows, System32, spool, the
// driver folder and C:\Users) carry the default descriptor from the root's
// first access check on, as on the platform: a plain user reads and runs
// what is there but creates, overwrites and deletes nothing. A drive's top
// folder (C:\ and the shares' folder) and the root's temporary folder have
// one from then on too: Users list them and add files and folders there,
// but have no right to delete a child of them, so what the system or an
// account made there with a descriptor of its own stays where it was made
// (what has none is open to all, as below no descriptor). A user's own
// profile is made for it at its logon (the stand-in: when its known
// folders or TEMP are first asked for), and is its own.
//
// The root folder carries a descriptor of its own from its first check on:
// every account lists it, none but the local system account changes it.
// The root, each folder that holds it, each link its name leads through and
// each folder at its top (its drives, its temporary and font folders) are
// renamed, removed or replaced by no file call but the local system
// account's. A descriptor of the root or of one of those shared top
// folders that passes nothing on bears on that folder alone: what lies
// below is judged by its own descriptors, else by the stand-ins' rules.
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>

#include <initializer_list>
#include <string>
#include <vector>

#include "Identity.h"
#include "PlatformExport.h"
#include "PlatformTokens.h"

namespace plat {

struct PLATCORE_API AccessEntry {
  BYTE type = 0;   // 0 allowed, 1 denied
  BYTE flags = 0;  // 0x1 objects inherit, 0x2 containers inherit, 0x8 inherit only, 0x10 inherited
  DWORD mask = 0;
  std::u16string sid;  // text form
};

struct PLATCORE_API ObjectSecurity {
  bool hasDacl = true;
  std::vector<AccessEntry> dacl;
  bool hasLabel = false;
  DWORD labelLevel = 0;
  BYTE labelFlags = 0;
  DWORD labelPolicy = 0;
};

// A file or folder as a check judged it: the folder it lies in, opened
// along the judged way with no link followed (a link laid on it since fails
// the open), and its name there. The file stand-ins act on what they judged
// only through one: opens, makes, deletes, renames and mode changes are
// made relative to the folder held, never by the path's text.
class PLATCORE_API JudgedFile {
 public:
  JudgedFile() = default;
  JudgedFile(JudgedFile&& rOther) noexcept;
  JudgedFile& operator=(JudgedFile&& rOther) noexcept;
  JudgedFile(const JudgedFile&) = delete;
  JudgedFile& operator=(const JudgedFile&) = delete;
  ~JudgedFile();

  // The path as judged (every link on the way resolved), as the checks name it.
  const std::string& Path() const { return m_path; }
  // The folder held, -1 when it could not be opened (errno of that open kept for the acts).
  int Folder() const { return m_folder; }
  const std::string& Name() const { return m_name; }
  // The same folder held again for another name in it (the new spelling of a rename).
  JudgedFile Sibling(const std::string& name) const;

  // Each act fails with errno set; none follows a link at the name.
  bool Stat(struct stat& rst) const;
  int Open(int flags, mode_t mode = 0) const;
  // Opens the file, made first where it can be so that whether it was there
  // is known (rfMade); flags as Open's, O_CREAT and O_EXCL added for the make.
  int OpenMakingFirst(int flags, mode_t mode, bool& rfMade) const;
  bool MakeFolder(mode_t mode) const;
  bool Remove(bool folder) const;
  bool ChangeMode(mode_t mode) const;
  bool MakeLink(const std::string& target) const;
  bool ReadLink(std::string& rTarget) const;
  // A name for the calls that have no form relative to a folder (the
  // extended attributes): the folder held, reached through its descriptor.
  std::string ThroughFolder() const;
  // Renames one judged object to another's name (renameat2's flags).
  static bool Rename(const JudgedFile& from, const JudgedFile& to, unsigned flags);

 private:
  friend class PlatformSecurity;
  // Opens the folder of a resolved path; the path is kept whatever the answer.
  void Hold(const std::string& resolved);
  bool Usable() const;
  std::string m_path, m_name;
  int m_folder = -1;
  int m_error = ENOENT;
};

class PLATCORE_API PlatformSecurity {
 public:
  // The descriptor name of a Windows-form file path.
  static std::u16string FileObjectName(const char16_t* windowsPath);
  // The descriptor name of a key path below a hive.
  static std::u16string KeyObjectName(const std::u16string& hive, const std::u16string& keyPath);
  // The stored descriptor, else the default one. False with ERROR_NOT_ENOUGH_MEMORY
  // style failures never happen; false only when a stored file is unreadable.
  static bool Read(const std::u16string& objectName, ObjectSecurity& rSecurity);
  // The descriptor of a folder that is one account's own (a profile, a
  // process's temporary folder): the account, the local system account and
  // the administrators full control, passed on to everything below it.
  static ObjectSecurity AccountsOwnFolder(const std::u16string& sid);
  // False with the last error why (ERROR_DISK_FULL when the store's disk is full).
  static bool Write(const std::u16string& objectName, const ObjectSecurity& security);
  // The same for an object just made, before anything below it: no check
  // of another object made before it changes.
  static bool WriteForNewObject(const std::u16string& objectName, const ObjectSecurity& security);
  // What `sid` is granted by the list: allowed rights of the entries naming it
  // or a group it belongs to, less any denied right; inherit-only entries do
  // not apply to the object itself. Generic rights count as the file rights they map to.
  static DWORD EffectiveRights(const ObjectSecurity& security, const std::u16string& sid);
  // The file rights a mask stands for, its generic rights mapped.
  static DWORD MapGenericFileRights(DWORD mask);
  // The entry merge of the platform: grant adds an allowed entry, deny a denied
  // one ahead of the allowed ones, set (2) first removes the trustee's explicit entries.
  static void MergeEntry(std::vector<AccessEntry>& rList, int mode, const AccessEntry& entry);

  // The descriptor name of a mapped host path.
  static std::u16string HostFileObjectName(const std::string& hostPath);
  // The access check of an open: true when `who` is granted every right of
  // dwDesired (generic rights mapped for the object's kind; MAXIMUM_ALLOWED
  // asks for nothing in particular) on the object, a container (folder) or
  // not. False with ERROR_ACCESS_DENIED otherwise. *pdwGranted (may be null)
  // receives what the descriptor and label grant (all rights but what the
  // label forbids where no descriptor applies); *pfDescribed whether one applies.
  // The owner (ownerSid, may be empty) always keeps reading and changing the
  // access list (READ_CONTROL and WRITE_DAC).
  static bool CheckAccess(const std::u16string& objectName, bool fContainer, const Identity& who, DWORD dwDesired,
                          DWORD* pdwGranted = nullptr, bool* pfDescribed = nullptr,
                          const std::u16string& ownerSid = std::u16string());
  // The same check of a descriptor kept apart from the store (a named kernel
  // object's, beside the object), generic rights mapped as for files.
  static bool CheckAccess(const ObjectSecurity& security, const Identity& who, DWORD dwDesired);
  // A descriptor kept apart, in a file of its own in the store's form: it
  // moves no stamp and no process reads the store again for it. The caller
  // orders readers and writers; a read finds it only under its own name.
  static bool WriteApart(const std::string& file, const std::u16string& objectName,
                         const ObjectSecurity& security);
  static bool ReadApart(const std::string& file, const std::u16string& objectName, ObjectSecurity& rSecurity);
  // A new object (made by `creator`) takes the inheritable entries and label
  // of the descriptor above it, when one applies.
  static void InheritToNewObject(const std::u16string& objectName, bool fContainer, const Identity& creator);
  // After an object went: its descriptor goes, so that a new object of that
  // name starts afresh. A stand-in that deletes a tree names each object of it.
  static void ObjectDeleted(const std::u16string& objectName);
  // The same for an object that went with everything below it (a key
  // deleted with its sub-keys): its descriptor bore on no check of an
  // object that stands, so the store's stamp beside files' stays.
  static void ObjectGoneWithAllBelow(const std::u16string& objectName);
  // After an object was moved: its descriptor takes the new name; whatever
  // the new name had (a replaced object's) goes first. Each costs a lookup
  // or two whatever the store holds.
  static void ObjectMoved(const std::u16string& fromName, const std::u16string& toName);
  // A host path and, for a folder, every file and folder below it (links
  // are listed, never entered): the objects a delete or move of it reaches.
  // False when a folder of it could not be listed.
  static bool HostTree(const std::string& hostPath, std::vector<std::string>& rTree);
  // The file stand-in's checks, for the identity the thread acts as. An
  // open of an existing file or folder needs dwDesired on it; a missing one
  // that the open would make needs the folder's add-file right (0x2), a new
  // folder its add-subfolder right (0x4); a delete needs DELETE on the
  // object or delete-child (0x40) on its folder. A file's owner is the
  // account of its Linux owner.
  // False with ERROR_ACCESS_DENIED.
  // Each judges the object the path reaches, not its text: the folders on
  // the way resolved through every link (a followed last link too, for an
  // open), and the root's own state (outside its drives and temporary and
  // font folders) refused to all but the local system account.
  // *pResolved (may be null) receives the path as judged, to open it as
  // such (OpenResolved); an open that does not follow a last link judges
  // the link (!fFollowLast). These forms judge only: a call that then acts
  // on the file takes the forms below, never the path's text. An object
  // outside the root reached by a path in it takes the default descriptor
  // where none of its own reaches it.
  static bool CheckFileOpen(const std::string& hostPath, DWORD dwDesired, bool fMayCreate,
                            std::string* pResolved = nullptr, bool fFollowLast = true);
  static bool CheckFileCreate(const std::string& hostPath, bool fFolder);
  static bool CheckFileDelete(const std::string& hostPath);
  // The same checks for a caller that then acts: rJudged holds what was
  // judged (its folder opened before the judgement), and every act goes
  // through it. A call that changes a file takes these forms.
  static bool CheckFileOpen(const std::string& hostPath, DWORD dwDesired, bool fMayCreate,
                            JudgedFile& rJudged, bool fFollowLast = true);
  static bool CheckFileCreate(const std::string& hostPath, bool fFolder, JudgedFile& rJudged);
  static bool CheckFileDelete(const std::string& hostPath, JudgedFile& rJudged);
  // Judges an open of the file and opens what it judged (flags as open()'s,
  // O_NOFOLLOW always): the one way of the stand-ins that read or write a
  // file by path. A file it makes inherits what applies above it
  // (*pfCreated, may be null, says whether it made one). -1 with the last
  // error set: ERROR_ACCESS_DENIED for a refusal, else the open's reason.
  static int OpenChecked(const std::string& hostPath, DWORD dwDesired, int flags, mode_t mode,
                         bool* pfCreated = nullptr, bool fFollowLast = true);
  // Whether a plain user's file calls may change the file the path reaches
  // (write it, give it another access list or owner, remove or rename it),
  // as they judge it now: what every account's processes run (the broker's
  // program and libraries) is one no plain user may. True when it cannot be
  // judged (no way to it resolves). The path's links are followed, the last too.
  static bool APlainUserMayChange(const std::string& hostPath);
  // The same of several files, judged together: the index of the first that
  // a plain user may change, std::string::npos when there is none.
  static size_t FirstAPlainUserMayChange(const std::vector<std::string>& vHostPaths);
  // The path with the folders on the way (and the last name, fFollowLast)
  // resolved through their links and named as the root names itself; false
  // (ERROR_ACCESS_DENIED) when a followed link leads nowhere a path names
  // (a pipe's, a socket's, a deleted file's) or the way loops.
  static bool ResolveObject(const std::string& hostPath, bool fFollowLast, std::string& rObject);
  // ResolveObject of the platform root, its last name followed: the answer
  // the checks keep for the root's folder while it is the same one.
  static bool ResolveRoot(std::string& rReal);
  // Whether an absolute path with no empty, "." or ".." part names a file
  // the kernel reaches through no link at all: it is then its own real path.
  // False with errno the walk's (ELOOP: a link on the way; ENOSYS: not told).
  static bool IsItsOwnRealPath(const std::string& path);
  // Whether a resolved path is another process's /proc folder, or this
  // process's memory, open files, environment, root or folder there: no
  // file call reaches them.
  static bool ReachesProcessState(const std::string& real);
  // The descriptor name of the object a host path reaches (its last link
  // not followed), as the checks name it.
  static std::u16string ResolvedFileObjectName(const std::string& hostPath);
  // Opens a resolved path as it was judged: no link on the way is followed.
  static int OpenResolved(const std::string& resolved, int flags, mode_t mode);
  // After a file or folder was made: it inherits what applies above it.
  static void FileCreated(const std::string& hostPath, bool fFolder);
  static void FileCreated(const JudgedFile& made, bool fFolder);
  // After a file was made with a descriptor of its own: it is stored (in
  // place of one a gone object of the name left); false with the last error.
  static bool FileCreatedWith(const JudgedFile& made, const ObjectSecurity& security);
  static void FileDeleted(const JudgedFile& gone);
  static void FileMoved(const JudgedFile& from, const JudgedFile& to);
  // After a file or folder was deleted (each of a tree is named), or moved
  // (a folder's contents follow it).
  static void FileDeleted(const std::string& hostPath);
  static void FileMoved(const std::string& fromHostPath, const std::string& toHostPath);
  // The rights a key mask stands for, its generic rights mapped.
  static DWORD MapGenericKeyRights(DWORD mask);
  // The store's state as this process reads it, as an opaque text: two equal
  // texts mean that no descriptor of the root was changed through the
  // platform in between, nor the root in use (the text opens with its
  // generation). False when that cannot be told (a root without a stamp);
  // nothing may then be kept against it.
  static bool StoreStateStamp(std::string& rStamp);
  // The same for the descriptors of everything but files, and but objects
  // made since: what a check of a key or a printer that existed reads.
  static bool StoreStateStampBesideFiles(std::string& rStamp);
  // How many descriptor files this process has parsed so far: the store's cost.
  static uint64_t StoreFilesParsedForTesting();
  // Acts as on a kernel without openat2: the way to a judged folder is
  // walked a step at a time.
  static void SetWithoutOpenat2ForTesting(bool fWithout);

 private:
  // The checks, with what they judged held when pJudged is given. An open
  // is judged once for all the rights sets of vdwDesired: true when an open
  // asking any one of them is granted.
  static bool CheckOpen(const std::string& hostPath, std::initializer_list<DWORD> vdwDesired, bool fMayCreate,
                        bool fFollowLast, JudgedFile* pJudged, std::string* pResolved);
  static bool CheckCreate(const std::string& hostPath, bool fFolder, JudgedFile* pJudged, bool fStrayed);
  static bool CheckDelete(const std::string& hostPath, JudgedFile* pJudged);
};

// CreateFileW, where a file it makes starts with krSecurity as its
// descriptor instead of the one it would inherit (a file it opens keeps
// its own). When that descriptor cannot be stored, the file made goes and
// the call fails with the store's error.
PLATCORE_API HANDLE CreateFileWithDescriptor(LPCWSTR pszFileName, DWORD dwDesiredAccess, DWORD dwCreationDisposition,
                                             DWORD dwFlagsAndAttributes, const ObjectSecurity& krSecurity);

}  // namespace plat

// Account names of this machine and the well-known groups: the SID of a name.
PLATCORE_API BOOL LookupAccountNameW(LPCWSTR lpSystemName, LPCWSTR lpAccountName, PSID Sid, LPDWORD cbSid,
                                     LPWSTR ReferencedDomainName, LPDWORD cchReferencedDomainName,
                                     PSID_NAME_USE peUse);
// "S-1-..." to a SID freed with LocalFree, and back.
PLATCORE_API BOOL ConvertStringSidToSidW(LPCWSTR StringSid, PSID* Sid);
PLATCORE_API BOOL ConvertSidToStringSidW(PSID Sid, LPWSTR* StringSid);
