#pragma once
// Global memory blocks, the currency of the clipboard. A movable block is
// reached through its handle and locked to get at its bytes; a fixed block's
// handle is its address. Every call checks the handle against the live
// blocks, so a stale or foreign handle is refused, never dereferenced.
#include "PlatformTypes.h"

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// Null (ERROR_NOT_ENOUGH_MEMORY) when the block cannot be had.
PLATCORE_API HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
// The block's first byte; each lock must be matched by an unlock. Null
// (ERROR_INVALID_HANDLE) for a handle that is no live block.
PLATCORE_API LPVOID GlobalLock(HGLOBAL hMem);
// Non-zero while locks remain; 0 with last error 0 when the last one went,
// or with ERROR_NOT_LOCKED / ERROR_INVALID_HANDLE.
PLATCORE_API BOOL GlobalUnlock(HGLOBAL hMem);
// Null on success; the handle itself when it is no live block.
PLATCORE_API HGLOBAL GlobalFree(HGLOBAL hMem);
// 0 for a handle that is no live block.
PLATCORE_API SIZE_T GlobalSize(HGLOBAL hMem);
