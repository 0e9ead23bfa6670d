#pragma once
// Moves and deletions delayed until the next restart (MoveFileExW with
// MOVEFILE_DELAY_UNTIL_REBOOT). The list is kept below the platform root
// ("kernel/PendingFileRenameOperations", one "from<TAB>to" line per entry,
// Windows-form paths, an empty "to" for a deletion), shared by the processes
// of the root. There is no restart here: RunPendingFileRenameOperations does
// what a restart would, in order, and empties the list.
#include <string>
#include <utility>
#include <vector>

#include "PlatformTypes.h"

namespace plat {

// The scheduled operations, oldest first.
PLATCORE_API std::vector<std::pair<std::u16string, std::u16string>> PendingFileRenameOperations();
// Carries them out as a restart would; an operation that fails is dropped.
PLATCORE_API void RunPendingFileRenameOperations();

namespace internal {
// The delayed form of MoveFileExW: only an administrator may schedule
// (ERROR_ACCESS_DENIED), and the source must name a file of the mapped tree.
BOOL ScheduleFileRename(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName);
}  // namespace internal

}  // namespace plat
