/*
 * Answers what kind of process hosts driver code, from one mutex-guarded record shared by the
 * whole process. GetPrintExecutionData looks first for a forced failure, then for a test override,
 * and only then at the declared process kind; the setters just change what the next call finds.
 */
#include "PrintExecutionData.h"

#include <mutex>

#include "LastError.h"
#include "PlatformProcess.h"

namespace {

struct State {
  std::mutex lock;
  DWORD dwClient = 0;
  bool fOverride = false;
  int iContext = 0;
  DWORD dwOverrideClient = 0;
  bool fFails = false;
};

State& TheState() {
  static State* s = new State;  // outlives every static user
  return *s;
}

// A kind with no case of its own reports as an application.
PRINT_EXECUTION_CONTEXT ContextOfKind(plat::ProcessKind kind) {
  switch (kind) {
    case plat::ProcessKind::Spooler:
      return PRINT_EXECUTION_CONTEXT_SPOOLER_SERVICE;
    case plat::ProcessKind::PrintIsolationHost:
      return PRINT_EXECUTION_CONTEXT_SPOOLER_ISOLATION_HOST;
    case plat::ProcessKind::FilterPipeline:
      return PRINT_EXECUTION_CONTEXT_FILTER_PIPELINE;
    case plat::ProcessKind::SplWow64:
      return PRINT_EXECUTION_CONTEXT_WOW64;
    default:
      return PRINT_EXECUTION_CONTEXT_APPLICATION;
  }
}

}  // namespace

BOOL GetPrintExecutionData(PRINT_EXECUTION_DATA* pData) {
  if (pData == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  State& s = TheState();
  std::lock_guard<std::mutex> guard(s.lock);
  // Checked before the override, so a forced failure wins when both are set; pData is left
  // unwritten.
  if (s.fFails) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  if (s.fOverride) {
    // The number goes out unchecked: an override of 9 is reported as context 9, which no
    // enumerator names.
    pData->context = static_cast<PRINT_EXECUTION_CONTEXT>(s.iContext);
    pData->clientAppPID = s.dwOverrideClient;
    return TRUE;
  }
  pData->context = ContextOfKind(plat::GetProcessKind());
  // A client id set in another kind of process stays stored but is reported as 0.
  pData->clientAppPID = pData->context == PRINT_EXECUTION_CONTEXT_WOW64 ? s.dwClient : 0;
  return TRUE;
}

namespace plat {

void SetPrintHostClientProcessId(DWORD dwProcessId) {
  std::lock_guard<std::mutex> guard(TheState().lock);
  TheState().dwClient = dwProcessId;
}

void SetPrintExecutionDataForTesting(int iContext, DWORD dwClientProcessId) {
  std::lock_guard<std::mutex> guard(TheState().lock);
  TheState().fOverride = true;
  TheState().iContext = iContext;
  TheState().dwOverrideClient = dwClientProcessId;
}

void SetPrintExecutionDataFailsForTesting(bool fFails) {
  std::lock_guard<std::mutex> guard(TheState().lock);
  TheState().fFails = fFails;
}

void ResetPrintExecutionDataForTesting() {
  State& s = TheState();
  std::lock_guard<std::mutex> guard(s.lock);
  // iContext and dwOverrideClient keep their old values, which are not read while fOverride is
  // false.
  s.fOverride = false;
  s.fFails = false;
  s.dwClient = 0;
}

}  // namespace plat
