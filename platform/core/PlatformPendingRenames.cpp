/*
 * Keeps a list of delayed renames and deletions in a text file and carries them out on request.
 * ScheduleFileRename checks the caller and both paths and appends one line,
 * PendingFileRenameOperations reads the list back, and RunPendingFileRenameOperations takes the
 * whole list and works through it. The three take the same lock file around their use of the list.
 */
#include "PlatformPendingRenames.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "Identity.h"
#include "LastError.h"
#include "PlatformHandles.h"
#include "PlatformInternal.h"
#include "PlatformPath.h"
#include "PlatformRoot.h"

namespace plat {

namespace {

std::string ListPath() {
  const std::string folder = PlatformRoot::Folder("kernel");
  return folder.empty() ? std::string() : folder + "/PendingFileRenameOperations";
}

// Holds the list's lock file for the scope (processes of one root share it).
class ListLock {
 public:
  // The lock is on a file of its own because the list gets unlinked: a lock on the list would stay
  // with the removed file while others locked a new one. Closing the descriptor releases it.
  explicit ListLock(const std::string& path) : m_fd(open((path + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600)) {
    if (m_fd >= 0) flock(m_fd, LOCK_EX);
  }
  ~ListLock() {
    if (m_fd >= 0) close(m_fd);
  }
  ListLock(const ListLock&) = delete;
  ListLock& operator=(const ListLock&) = delete;

 private:
  int m_fd;
};

std::vector<std::pair<std::u16string, std::u16string>> Read(const std::string& path) {
  std::vector<std::pair<std::u16string, std::u16string>> entries;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    // A line without a tab is skipped; "a<TAB>" gives the pair of a and an empty target, a
    // deletion.
    if (tab == std::string::npos) continue;
    entries.emplace_back(internal::Utf16(line.substr(0, tab)), internal::Utf16(line.substr(tab + 1)));
  }
  return entries;
}

}  // namespace

std::vector<std::pair<std::u16string, std::u16string>> PendingFileRenameOperations() {
  const std::string path = ListPath();
  if (path.empty()) return {};
  ListLock lock(path);
  return Read(path);
}

void RunPendingFileRenameOperations() {
  const std::string path = ListPath();
  if (path.empty()) return;
  std::vector<std::pair<std::u16string, std::u16string>> entries;
  {
    ListLock lock(path);
    // Read and unlinked under one lock, so an entry scheduled meanwhile goes into this run or into
    // a new list and is not lost between the two.
    entries = Read(path);
    unlink(path.c_str());
  }
  for (const auto& entry : entries) {
    if (entry.second.empty())
      DeleteFileW(entry.first.c_str());
    else
      MoveFileExW(entry.first.c_str(), entry.second.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED);
  }
}

namespace internal {

BOOL ScheduleFileRename(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName) {
  if (lpExistingFileName == nullptr || lpExistingFileName[0] == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The list is the machine's: writing it takes an administrator.
  if (!Identity::Current().IsAdministrator()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  const std::u16string from(lpExistingFileName);
  const std::u16string to(lpNewFileName != nullptr ? lpNewFileName : u"");
  // Tab and newline separate the list's fields and entries, so a path holding one could not be
  // read back.
  if (ToHostPath(from.c_str()).empty() || (!to.empty() && ToHostPath(to.c_str()).empty()) ||
      from.find_first_of(u"\t\n") != std::u16string::npos || to.find_first_of(u"\t\n") != std::u16string::npos) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  const std::string path = ListPath();
  if (path.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  ListLock lock(path);
  std::ofstream out(path, std::ios::app);
  out << Utf8(from) << '\t' << Utf8(to) << '\n';
  out.flush();
  if (!out) {
    SetLastError(ERROR_GEN_FAILURE);
    return FALSE;
  }
  return TRUE;
}

}  // namespace internal

}  // namespace plat
