// The whole test program records the debug messages it writes: every
// category is admitted and each line is kept in memory for the tests to read.
#include "DebugMessageManager.h"
#include "TestApplicationCleanup.h"
#include "UtilitiesDllPerThreadStorage.h"

namespace {

const bool gfRecording = [] {
  GetTestApplicationCleanup().SetIsTestApplication(true);
  GetDebugMessageManager().StartRecordingForTesting();
  // The main thread's storage announces itself on first use; make that
  // happen now, so tests see only the lines they cause.
  UtilitiesDllPerThreadStorage::GetExecutionContextStack();
  return true;
}();

}  // namespace
