#pragma once
// The printer the targets over printjob's text print on: a PostScript
// driver's printer of the core driver alone, made once for the process in a
// platform root of its own.
#include "CoreDriverGdi.h"
#include "FuzzPrinters.h"
#include "FuzzSupport.h"
#include "Spooler.h"

namespace fuzzsupport {

constexpr char16_t kszTextPrinter[] = u"Fuzz printer";

inline HANDLE TextPrinter() {
  static HANDLE s_hPrinter = [] {
    MakePlatformRoot("printjob", true);
    std::u16string strDriver = u"Fuzz PS", strPath = u"C:\\D\\pscript5.dll", strData = u"C:\\D\\fuzz.ppd";
    DRIVER_INFO_3W oDriver{};
    oDriver.cVersion = 3;
    oDriver.pName = strDriver.data();
    oDriver.pDriverPath = strPath.data();
    oDriver.pDataFile = strData.data();
    CHECK(AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&oDriver)));
    HANDLE h = AddPrinterOn(kszTextPrinter, strDriver, u"LPT1:");
    CoreDriverGdi::Install();
    return h;
  }();
  return s_hPrinter;
}

}  // namespace fuzzsupport
