#include "PlatformProcessTimes.h"

#include <sys/resource.h>
#include <time.h>

#include "LastError.h"

namespace {

FILETIME FromHundredNanoseconds(uint64_t u) {
  return FILETIME{static_cast<DWORD>(u & 0xFFFFFFFFu), static_cast<DWORD>(u >> 32)};
}

uint64_t HundredNanoseconds(const timeval& tv) {
  return static_cast<uint64_t>(tv.tv_sec) * 10000000u + static_cast<uint64_t>(tv.tv_usec) * 10u;
}

BOOL Store(const rusage& usage, LPFILETIME lpCreationTime, LPFILETIME lpExitTime, LPFILETIME lpKernelTime,
           LPFILETIME lpUserTime) {
  if (lpCreationTime == nullptr || lpExitTime == nullptr || lpKernelTime == nullptr || lpUserTime == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *lpCreationTime = FILETIME{0, 0};
  *lpExitTime = FILETIME{0, 0};
  *lpKernelTime = FromHundredNanoseconds(HundredNanoseconds(usage.ru_stime));
  *lpUserTime = FromHundredNanoseconds(HundredNanoseconds(usage.ru_utime));
  return TRUE;
}

BOOL Times(int who, LPFILETIME lpCreationTime, LPFILETIME lpExitTime, LPFILETIME lpKernelTime,
           LPFILETIME lpUserTime) {
  rusage usage = {};
  if (getrusage(who, &usage) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return Store(usage, lpCreationTime, lpExitTime, lpKernelTime, lpUserTime);
}

}  // namespace

BOOL GetThreadTimes(HANDLE hThread, LPFILETIME lpCreationTime, LPFILETIME lpExitTime, LPFILETIME lpKernelTime,
                    LPFILETIME lpUserTime) {
  if (hThread != ORDAN_CURRENT_THREAD_PSEUDO_HANDLE) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return Times(RUSAGE_THREAD, lpCreationTime, lpExitTime, lpKernelTime, lpUserTime);
}

BOOL GetProcessTimes(HANDLE hProcess, LPFILETIME lpCreationTime, LPFILETIME lpExitTime, LPFILETIME lpKernelTime,
                     LPFILETIME lpUserTime) {
  if (hProcess != ORDAN_CURRENT_PROCESS_PSEUDO_HANDLE) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return Times(RUSAGE_SELF, lpCreationTime, lpExitTime, lpKernelTime, lpUserTime);
}
