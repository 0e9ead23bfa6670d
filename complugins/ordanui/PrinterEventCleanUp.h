#pragma once
// What the printer-event handler does for a removed queue or connection
// (events 2, 4, 6 and 10): the queue's per-user driver key, its shared
// low-integrity and low-rights traces and its orphaned adaptive-learning
// files go; for a removed queue (4 and 6) the machine-wide driver key of the
// queue goes too, as the spooler's own identity.
//
// A queue's key is deleted only when its name is one key name (not empty,
// no separator, not "." or ".."): an empty name would otherwise delete the
// whole parent key, that is every queue's settings.
#include "CXString.h"

class PrinterEventCleanUp {
 public:
  // The printer name without a leading "\\" + this computer's full name +
  // "\" (exactly that text); any other name as it is.
  static CXString GetLocalPrinterName(const CXString& krcsPrinterName);
  // Whether the name is one key name below a parent.
  static bool IsSingleKeyName(const CXString& krcsKeyName);
  // The clean-up of a removal event; returns the registry key of the local
  // printer name (the key the handler's garbage collection is given).
  // Failures are logged and the remaining steps run.
  static CXString DeleteTracesOfRemovedPrinter(const CXString& krcsPrinterName, int iPrinterEvent);
};
