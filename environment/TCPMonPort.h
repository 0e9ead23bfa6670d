#pragma once
// A port of the platform's Standard TCP/IP port monitor for one device
// address, with the port's configuration record as the monitor keeps it.
// Ports are created and read through the monitor's data channel; no spooler
// handle is kept between calls.
#include "CXString.h"
#include "PlatformTypes.h"
#include "SpoolerPorts.h"
#include "ToolbaseExport.h"

class TOOLBASE_API TCPMonPort {
 public:
  enum PortType : int32_t { PORT_RAW = 0, PORT_LPR = 1, PORT_WSD = 2 };

  TCPMonPort();
  TCPMonPort(const TCPMonPort& kroOther);
  TCPMonPort& operator=(const TCPMonPort& kroOther);
  virtual ~TCPMonPort();

  // Finds the port of that name for the address, or creates it; a name held
  // by another address is tried with "_1", "_2", ... (each candidate fitted
  // to 63 characters by shortening the name before its suffix). False after
  // 100 taken candidates or when the monitor refuses.
  bool AddTCPPort(CXString csPortName, CXString csAddress, PortType ePortType);
  // The port name "X_" + the address with "_" for ".".
  bool AddTCPPort(CXString csAddress, PortType ePortType);
  // Reads an existing port's record; false when there is no such port.
  bool OpenPort(CXString csPortName);
  CXString GetPortName() const;
  CXString GetPortAddress() const;
  PortType GetPortType() const { return m_ePortType; }

  PortType m_ePortType;
  PORT_DATA_1 m_oPortData;
};
