#pragma once
// Thread-local storage slots: a process-wide index names one pointer-sized
// value per thread. A new slot reads null on every thread; freeing a slot
// drops its value on every thread, so an index allocated again starts null.
#include "PlatformTypes.h"

#define TLS_OUT_OF_INDEXES 0xFFFFFFFFu
// The platform's number of slots per process.
#define TLS_SLOT_COUNT 1088u

// TLS_OUT_OF_INDEXES (last error ERROR_NO_MORE_ITEMS) when all are taken.
PLATCORE_API DWORD TlsAlloc();
// The calling thread's value; clears the last error on success, so a null
// value with a non-zero last error means the index is not allocated.
PLATCORE_API LPVOID TlsGetValue(DWORD dwTlsIndex);
PLATCORE_API BOOL TlsSetValue(DWORD dwTlsIndex, LPVOID lpTlsValue);
PLATCORE_API BOOL TlsFree(DWORD dwTlsIndex);
