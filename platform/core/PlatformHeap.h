#pragma once
// Private heaps: blocks that belong to one heap and all go when the heap is
// destroyed. A heap with a maximum size refuses blocks beyond it.
#include "PlatformTypes.h"

#define HEAP_NO_SERIALIZE 0x00000001
#define HEAP_GENERATE_EXCEPTIONS 0x00000004
#define HEAP_ZERO_MEMORY 0x00000008

// Null (last error ERROR_INVALID_PARAMETER) for a maximum below the initial size.
PLATCORE_API HANDLE HeapCreate(DWORD flOptions, SIZE_T dwInitialSize, SIZE_T dwMaximumSize);
// Frees every block of the heap; the process heap cannot be destroyed.
PLATCORE_API BOOL HeapDestroy(HANDLE hHeap);
// Null when the heap has no room (or the handle is not a heap).
PLATCORE_API LPVOID HeapAlloc(HANDLE hHeap, DWORD dwFlags, SIZE_T dwBytes);
// A block of another heap, or no block at all, is refused, never freed.
PLATCORE_API BOOL HeapFree(HANDLE hHeap, DWORD dwFlags, LPVOID lpMem);
// The block's size; (SIZE_T)-1 for a pointer that is not a block of the heap.
PLATCORE_API SIZE_T HeapSize(HANDLE hHeap, DWORD dwFlags, LPCVOID lpMem);
PLATCORE_API HANDLE GetProcessHeap();
