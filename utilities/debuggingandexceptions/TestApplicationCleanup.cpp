#include "TestApplicationCleanup.h"

TestApplicationCleanup& GetTestApplicationCleanup() {
  // Constant-initialised, so it exists before any static that asks for it.
  static constinit TestApplicationCleanup s_oInstance;
  return s_oInstance;
}
