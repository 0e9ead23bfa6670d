/*
 * Keeps each thread's last error code apart, beginning at ERROR_SUCCESS.
 */
#include "LastError.h"

namespace {
thread_local DWORD tlsLastError = ERROR_SUCCESS;
}

DWORD GetLastError() { return tlsLastError; }

void SetLastError(DWORD dwErrCode) { tlsLastError = dwErrCode; }
