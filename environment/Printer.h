#pragma once
// A printer reached through an open spooler handle. The object closes the
// handle only when it owns it.
#include <memory>

#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class ByteBuffer;

class TOOLBASE_API Printer {
 public:
  Printer();
  virtual ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Wraps an open handle; with fOwned false the object never closes it.
  void SetPrinterHandle(HANDLE hPrinter, bool fOwned);
  HANDLE GetPrinterHandle() const { return m_hPrinter; }
  // Closes the handle when owned; true when it was closed.
  bool ClosePrinterHandleIfOwned();

  // Neither null nor the invalid handle value.
  static bool IsValidHandle(HANDLE hPrinter);
  // True when the name contains "\\CSR|": a queue the platform made for a
  // printer found on the network, named by a GUID and hidden from the user.
  static bool IsHiddenGuidPrinter(LPCWSTR pszPrinterName);

  // The printer's name as the spooler knows it; empty when it cannot be read.
  CXString GetPrinterName() const;

  // The named value of the printer's "PrinterDriverData"; false, with the
  // buffer unchanged, when it cannot be read.
  static bool Marrow_cannot_use_GetPrinterData_use_GetPrinterDataMandatoryWrapper_in_Printer_class_instead(
      HANDLE hPrinter, const CXString& krcsValueName, ByteBuffer& rbufData);
  // The data of a value of the printer's key krcsKeyName; null when it cannot be read.
  static std::unique_ptr<ByteBuffer>
  Marrow_cannot_use_GetPrinterDataEx_use_GetPrinterDataExMandatoryWrapper_in_Printer_class_instead(
      HANDLE hPrinter, const CXString& krcsKeyName, const CXString& krcsValueName);

 private:
  HANDLE m_hPrinter;
  bool m_fOwned;
};
