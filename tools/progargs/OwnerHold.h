// Whether what a process left in a shared folder (a part file, a scratch
// folder, a socket) is still its own: the lowest layer's, since the platform
// and the programs both sweep such leftovers.
#pragma once
#include <string>
#include <vector>

namespace progargs {

// Whether the host process of the id has ended: gone, or a zombie its
// parent has not yet waited for. What a process left in a shared folder
// (a socket, a scratch folder) is another's to remove then.
bool ProcessEnded(long lPid);

// The state letter of the host process (/proc's: 'R', 'S', 'T', 'Z', ...),
// '\0' when it cannot be read, as for one that has just ended; its parent's
// id into *plParent when asked.
char ProcessState(long lPid, long* plParent = nullptr);

// The host process's command line, argument by argument; empty when it
// cannot be read.
std::vector<std::string> ProcessArguments(long lPid);

// A lock on a file or folder held while its owner lives (flock), which ends
// with the process in whatever PID namespace it runs: the descriptor that
// holds it (close-on-exec; closing it ends the hold), -1 when none is taken.
int HoldForOwner(const char* pszPath);

// Whether a live process holds the path (HoldForOwner): false when nobody
// does, when the path is gone or is a link.
bool PathHeld(const char* pszPath);

// Whether what a process left under a name that carries its id is another's
// to remove: the process has ended as this one sees it and nobody holds the
// path (HoldForOwner). An id alone names no live process: a program in
// another PID namespace over the same folder has ids of its own.
bool OwnerOfPathEnded(const char* pszPath, long lPid);

}  // namespace progargs
