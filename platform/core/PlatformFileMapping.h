#pragma once
// File mapping: a mapping object over an open file or over page-file bytes,
// and views of it in the process's memory. Views are shared with the file:
// what is written through a read-write view reaches the file, and other
// openers see it.
//
// A read-write mapping larger than its file extends the file to that size; a
// read-only one cannot be larger than the file. A mapping of an empty file
// without a size fails with ERROR_FILE_INVALID, and so does a view reaching
// past the end of a file cut short behind its mapping. Mappings of files have
// no names (ERROR_NOT_SUPPORTED).
//
// Page-file-backed mappings (INVALID_HANDLE_VALUE for the file) are
// read-write, of a size above zero (else ERROR_INVALID_PARAMETER), and start
// zeroed. A named one is shared with the user's other processes like named
// mutexes and events (one name space, "Local\" and "Global\" as there): creating
// a name that exists opens it with ERROR_ALREADY_EXISTS and keeps its size;
// once its last handle and view in every process are gone, the name and its
// bytes are gone.
#include "PlatformHandles.h"
#include "PlatformTypes.h"

#define PAGE_READONLY 0x02u
#define PAGE_READWRITE 0x04u
#define FILE_MAP_WRITE 0x0002u
#define FILE_MAP_READ 0x0004u
#define FILE_MAP_ALL_ACCESS 0x000F001Fu

#ifndef ERROR_FILE_INVALID
#define ERROR_FILE_INVALID 1006L
#endif
#ifndef ERROR_MAPPED_ALIGNMENT
#define ERROR_MAPPED_ALIGNMENT 1132L
#endif

// Null (not INVALID_HANDLE_VALUE) with the last error on failure. A
// read-write mapping needs a handle opened for writing (ERROR_ACCESS_DENIED).
PLATCORE_API HANDLE CreateFileMappingW(HANDLE hFile, LPSECURITY_ATTRIBUTES lpFileMappingAttributes,
                                       DWORD flProtect, DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow,
                                       LPCWSTR lpName);
// The named page-file-backed mapping; ERROR_FILE_NOT_FOUND when no process
// holds it. The access is not checked: such mappings are read-write.
PLATCORE_API HANDLE OpenFileMappingW(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCWSTR lpName);
// A view from the offset (a multiple of 65536) over dwNumberOfBytesToMap
// bytes, 0 meaning up to the mapping's end. FILE_MAP_WRITE needs a
// read-write mapping. Null with the last error on failure. The view keeps
// the mapping alive after its handle is closed.
PLATCORE_API LPVOID MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                                  DWORD dwFileOffsetLow, SIZE_T dwNumberOfBytesToMap);
// ERROR_INVALID_ADDRESS for an address that is not the start of a view.
PLATCORE_API BOOL UnmapViewOfFile(LPCVOID lpBaseAddress);
