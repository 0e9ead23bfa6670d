/*
 * Creates, marks and recognises folders that belong to one account, pairing host permissions with
 * a descriptor kept by PlatformSecurity. Making and checking use the same AccountsOwnFolder
 * descriptor, so a folder passes the check only while its stored entries still equal that one.
 */
#include "PlatformOwnFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "PlatformSecurity.h"

namespace plat {

namespace {

std::u16string ObjectNameOf(const std::string& hostFolder) {
  return PlatformSecurity::ResolvedFileObjectName(hostFolder);
}

// Entries are compared by position, so the same entries in another order count as different.
bool SameEntries(const ObjectSecurity& a, const ObjectSecurity& b) {
  if (a.hasDacl != b.hasDacl || a.hasLabel != b.hasLabel || a.dacl.size() != b.dacl.size()) return false;
  for (size_t i = 0; i < a.dacl.size(); ++i) {
    const AccessEntry &x = a.dacl[i], &y = b.dacl[i];
    if (x.type != y.type || x.flags != y.flags || x.mask != y.mask || x.sid != y.sid) return false;
  }
  return true;
}

}  // namespace

bool GiveFolderToAccount(const std::string& hostFolder, const std::u16string& sid) {
  if (sid.empty() || hostFolder.empty()) {
    errno = EINVAL;
    return false;
  }
  if (PlatformSecurity::WriteForNewObject(ObjectNameOf(hostFolder), PlatformSecurity::AccountsOwnFolder(sid)))
    return true;
  errno = EACCES;
  return false;
}

bool MakeAccountsOwnFolder(std::string& rTemplate, const std::u16string& sid) {
  if (mkdtemp(rTemplate.data()) == nullptr) return false;
  if (GiveFolderToAccount(rTemplate, sid)) return true;
  // Saved because the cleanup calls may overwrite errno, and the caller should see why the
  // descriptor could not be given.
  const int error = errno;
  rmdir(rTemplate.c_str());
  AccountsOwnFolderRemoved(rTemplate);
  errno = error;
  return false;
}

bool IsAccountsOwnFolder(const std::string& hostFolder, const std::u16string& sid) {
  // lstat does not follow a link at the final name, so a link to a suitable folder fails the
  // directory test.
  struct stat st {};
  if (lstat(hostFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
      (st.st_mode & 077) != 0)
    return false;
  ObjectSecurity security;
  return PlatformSecurity::Read(ObjectNameOf(hostFolder), security) &&
         SameEntries(security, PlatformSecurity::AccountsOwnFolder(sid));
}

void AccountsOwnFolderRemoved(const std::string& hostFolder) {
  PlatformSecurity::ObjectDeleted(ObjectNameOf(hostFolder));
}

}  // namespace plat
