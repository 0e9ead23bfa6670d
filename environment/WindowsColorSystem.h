#pragma once
// The colour profile that the platform's colour system holds as the default
// for a printer. Any failure of the platform gives an empty name.
#include "CXString.h"
#include "PlatformTypes.h"
#include "ToolbaseExport.h"

class TOOLBASE_API WindowsColorSystem {
 public:
  // An empty name is reported (and the object built all the same).
  explicit WindowsColorSystem(const CXString& krcsPrinterName);
  // Reads the printer's name through the handle, which stays open.
  explicit WindowsColorSystem(HANDLE hPrinter);
  virtual ~WindowsColorSystem();
  virtual void Dump() const {}

  // The arguments are those of WcsGetDefaultColorProfile (scope, device,
  // profile type, subtype, id); the name up to its first NUL.
  CXString WindowsColorSystemGetDefaultColorProfile(int iScope, LPCWSTR pszDeviceName, int iProfileType,
                                                    int iProfileSubType, DWORD dwProfileId);
  // The current user's default for this printer.
  CXString GetDefaultColorProfile(int iProfileType, int iProfileSubType, DWORD dwProfileId);
  static bool IsWcsSupported() { return true; }

 private:
  CXString m_csPrinterName;
};
