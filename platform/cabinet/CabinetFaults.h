#pragma once
// Fault injection for tests: makes the cabinet library treat one of its own
// uses of a callback, or one of its entry points, as failed, so that tests
// reach every failure of the callers. Armed per thread; nothing is armed
// unless a test does it.
//
// A failed memory callback is not called (the library sees null). A failed
// open, read, write, seek, delete or get-temp-file callback is not called and
// reports failure with EIO in the error cell where there is one. A failed
// close is called and then reported as failed, so no handle leaks. A failed
// entry point returns its failure at once with the given code in the record
// (FCIDestroy and FDIDestroy still free the context).
#include "PlatcabExport.h"

namespace plat {

enum class CabinetFault {
  Alloc,
  Open,
  Read,
  Write,
  Close,
  Seek,
  Delete,
  GetTempFile,
  OpenInfo,  // the compressor's get-open-info callback
  Create,    // FCICreate, FDICreate
  AddFile,   // FCIAddFile
  FlushFolder,
  FlushCabinet,
  Destroy,    // FCIDestroy, FDIDestroy
  IsCabinet,  // FDIIsCabinet
  Copy,       // FDICopy
  Count
};

// The nth use (1 = the next one) of the given kind on this thread fails and
// records errorCode (for entry points; 0 picks the natural code). Each kind
// fails at most once per arming.
PLATCAB_API void ArmCabinetFault(CabinetFault kind, unsigned nth, int errorCode = 0);

// Disarms every kind on this thread and sets every use count to 0.
PLATCAB_API void ClearCabinetFaults();

// How often the library used the kind on this thread since the last clear,
// so that a test can walk every failure point in turn.
PLATCAB_API unsigned CabinetFaultUses(CabinetFault kind);

}  // namespace plat
