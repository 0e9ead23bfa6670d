#pragma once
// A port of the platform's Local Port monitor (a file or device name).
#include "CXString.h"
#include "ToolbaseExport.h"

class TOOLBASE_API LocalPort {
 public:
  LocalPort();
  LocalPort(const LocalPort& kroOther);
  LocalPort& operator=(const LocalPort& kroOther);
  virtual ~LocalPort();

  // True when the port exists or was created.
  bool AddLocalPort(CXString csPortName);
  // True when the port exists.
  bool OpenPort(CXString csPortName);

 private:
  CXString m_csPortName;  // kept for the record's layout; not used
};
