#pragma once
// Binds the calling thread to the text resource library of the printer's
// driver, or of the program's language data folder for no printer. A
// printer the spooler cannot open leaves as the printer wrapper's
// exception; a library that cannot be loaded is reported and the monitor
// goes on. A thread that has a library keeps it.
#include "CXString.h"

class CLocalize {
 public:
  explicit CLocalize(const CXString& krcsPrinterName);
};
