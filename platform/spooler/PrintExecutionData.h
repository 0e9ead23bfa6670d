#pragma once
// What the spooler tells driver code about the process that hosts it. The
// answer follows the process kind that the process declared to the platform
// (PlatformProcess.h): an application, the spooler service, the isolation
// host, the filter pipeline or the 32-bit print host, whose client process
// id is the one the print host serves (0 until a client is known).
#include "PlatformTypes.h"
#include "PlatspoolExport.h"

typedef enum _PRINT_EXECUTION_CONTEXT : int {
  PRINT_EXECUTION_CONTEXT_APPLICATION = 0,
  PRINT_EXECUTION_CONTEXT_SPOOLER_SERVICE = 1,
  PRINT_EXECUTION_CONTEXT_SPOOLER_ISOLATION_HOST = 2,
  PRINT_EXECUTION_CONTEXT_FILTER_PIPELINE = 3,
  PRINT_EXECUTION_CONTEXT_WOW64 = 4
} PRINT_EXECUTION_CONTEXT;  // a fixed width: unknown values pass through

typedef struct {
  PRINT_EXECUTION_CONTEXT context;
  DWORD clientAppPID;
} PRINT_EXECUTION_DATA;

// FALSE (ERROR_INVALID_PARAMETER) for a null record.
PLATSPOOL_API BOOL GetPrintExecutionData(PRINT_EXECUTION_DATA* pData);

namespace plat {

// The client that the 32-bit print host serves.
PLATSPOOL_API void SetPrintHostClientProcessId(DWORD dwProcessId);
// Tests: the raw context value and client id the call reports, or a failing
// call; Reset returns to the process kind.
PLATSPOOL_API void SetPrintExecutionDataForTesting(int iContext, DWORD dwClientProcessId);
PLATSPOOL_API void SetPrintExecutionDataFailsForTesting(bool fFails);
PLATSPOOL_API void ResetPrintExecutionDataForTesting();

}  // namespace plat
