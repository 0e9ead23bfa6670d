#pragma once
// The entries of folders by their case-folded names, so that a name looked up
// in another case costs no read of the whole folder. A folder is read anew
// for its first few misses (until those reads went through a few thousand
// entries: a watch makes its process's end wait); after them it is kept and
// watched (inotify): a change made to it by any process is in the watch's
// queue before the call that made it returns, and the queue is applied
// before each answer, so an answer is the one a fresh read would give.
// Folders on file systems whose changes may not reach the watch (network,
// FUSE), and every folder when watching is not possible, are read anew.
#include <sys/stat.h>

#include <string>

namespace plat::internal {

class FolderNameCache {
 public:
  // The entry of the host folder whose name equals `part` ignoring case, the
  // smallest by bytes when several do; empty when none does. `pFolderStat`
  // is the folder's lstat when the caller has it.
  static std::string Find(const std::string& folder, const struct stat* pFolderStat, const std::string& part);
};

}  // namespace plat::internal
