#pragma once
// Printers of the spooler stand-in for the device-capability tests and fuzz
// target: a port, a current model ("xHylCurrentModel") and an installation
// state, on a driver of their own; and a form added to the spooler.
#include <string>

#include "Forms.h"
#include "PrintDriver.h"
#include "Registry.h"
#include "Spooler.h"

namespace devcapstest {

inline void SetCurrentModel(HANDLE hPrinter, const char16_t* pszModel) {
  const std::u16string strModel = pszModel;
  SetPrinterDataExW(hPrinter, u"PrinterDriverData", u"xHylCurrentModel", REG_SZ,
                    reinterpret_cast<LPBYTE>(const_cast<char16_t*>(strModel.c_str())),
                    DWORD((strModel.size() + 1) * sizeof(char16_t)));
}


// A printer of the spooler stand-in with a port, a current model and an
// installation state.
inline HANDLE AddDevcapsPrinter(const char16_t* pszName, const char16_t* pszPort, const char16_t* pszModel,
                         unsigned short usInstallState) {
  std::u16string strDriver = u"Devcaps Driver", strPath = u"C:\\D\\core.dll";
  DRIVER_INFO_3W oDriver{};
  oDriver.cVersion = 3;
  oDriver.pName = strDriver.data();
  oDriver.pDriverPath = strPath.data();
  AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&oDriver));  // a second printer finds it there
  std::u16string strName = pszName, strPort = pszPort;
  PRINTER_INFO_2W oInfo{};
  oInfo.pPrinterName = strName.data();
  oInfo.pPortName = strPort.data();
  oInfo.pDriverName = strDriver.data();
  HANDLE hPrinter = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&oInfo));
  if (hPrinter == nullptr) return nullptr;
  SetCurrentModel(hPrinter, pszModel);
  PrintDriver::SetInstallationState(hPrinter, usInstallState);
  return hPrinter;
}

inline void AddSpoolerForm(HANDLE hPrinter, const char16_t* pszName) {
  std::u16string strName = pszName;
  FORM_INFO_1W oForm{};
  oForm.pName = strName.data();
  oForm.Size.cx = 123000;
  oForm.Size.cy = 234000;
  oForm.ImageableArea.right = oForm.Size.cx;
  oForm.ImageableArea.bottom = oForm.Size.cy;
  AddFormW(hPrinter, 1, reinterpret_cast<LPBYTE>(&oForm));
}

}  // namespace devcapstest
