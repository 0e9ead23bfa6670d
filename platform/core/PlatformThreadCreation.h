#pragma once
// Threads of the process: CreateThread and the ways a thread ends.
//
// A thread handle is a kernel object of the one handle table: waits on it
// end when the thread has ended, and GetExitCodeThread gives STILL_ACTIVE
// until then. A thread ends when its routine returns (the routine's result
// is its exit code), or through ExitThread / FreeLibraryAndExitThread, which
// unwind the thread's stack (destructors run, a catch of everything sees the
// unwinding and must rethrow it) and end it with the code given.
#include "PlatformHandles.h"
#include "PlatformTypes.h"

#ifndef STILL_ACTIVE
#define STILL_ACTIVE 259u
#endif
#define CREATE_SUSPENDED 0x00000004u

typedef DWORD (*LPTHREAD_START_ROUTINE)(LPVOID lpThreadParameter);

// The thread runs at once; lpThreadId (may be null) gets its id. Null with
// ERROR_INVALID_PARAMETER for a missing routine, ERROR_NOT_SUPPORTED for
// CREATE_SUSPENDED, ERROR_NOT_ENOUGH_MEMORY when no thread can be made.
PLATCORE_API HANDLE CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize,
                                 LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter, DWORD dwCreationFlags,
                                 LPDWORD lpThreadId);
PLATCORE_API BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode);
// The id of the thread of a handle; 0 (ERROR_INVALID_HANDLE) for any other.
PLATCORE_API DWORD GetThreadId(HANDLE Thread);
[[noreturn]] PLATCORE_API void ExitThread(DWORD dwExitCode);
// Ends the thread and drops one reference on the library: the reference is
// released by platform code after the thread's own frames are gone, so a
// thread of the library that the release unloads never returns into it.
[[noreturn]] PLATCORE_API void FreeLibraryAndExitThread(HMODULE hLibModule, DWORD dwExitCode);
// Ends the process with the code: its modules go down together with the
// threads still running, so a thread that ends from here on keeps the library
// it would release (FreeLibraryAndExitThread) - its module is not unloaded
// under the exit's destructors running in it. Then the exit handlers run.
[[noreturn]] PLATCORE_API void ExitProcess(UINT uExitCode);

namespace plat {
// True once ExitProcess has begun to end the process: a module's clean-up at
// the end need not give back memory, which goes with the process (what the
// platform tells a library's process detach during the process's end).
PLATCORE_API bool IsProcessEnding();
}  // namespace plat
