#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils
#include "SpoolerQueries.h"

#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PlatformHandles.h"
#include "Printer.h"
#include "Spooler.h"

Spooler::Spooler() : m_ullUnused(0) {}

Spooler::~Spooler() = default;

bool Spooler::IsPrintToFile(HANDLE hPrinter, CXString csOutputName) {
  bool fResult = false;
  if (!csOutputName.IsEmpty()) {
    bool fIsPort = false;
    Printer oPrinter(hPrinter);
    const auto* pInfo = static_cast<const PRINTER_INFO_2W*>(oPrinter.GetPrinterInfo(hPrinter, 2));
    if (pInfo != nullptr && pInfo->pPortName != nullptr) {
      const CXString csPorts(pInfo->pPortName);
      fIsPort = csOutputName.CompareNoCase(csPorts) == 0 || csPorts.Find(CXString(u",") + csOutputName) >= 0 ||
                csPorts.Find(csOutputName + u",") >= 0;
    }
    if (!fIsPort) {
      HANDLE hFile = CreateFileW(csOutputName.GetLpcwstr(), GENERIC_READ | GENERIC_WRITE | FILE_APPEND_DATA, 0,
                                 nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
      if (hFile != INVALID_HANDLE_VALUE) {
        X_DEBUG_MSG(DebugMessageCategories::utils, u"We were able to create a file, and it %s",
                    GetLastError() == ERROR_ALREADY_EXISTS ? u"already existed" : u"did not already exist");
        BY_HANDLE_FILE_INFORMATION oInfo{};
        fResult = GetFileInformationByHandle(hFile, &oInfo) != FALSE;
        CloseHandle(hFile);
      }
    }
  }
  X_DEBUG_MSG(DebugMessageCategories::utils, u"IsPrintToFile returning %s for file %s", fResult ? u"True" : u"False",
              csOutputName.GetLpcwstr());
  return fResult;
}

ULONGLONG Spooler::GetCapabilities() {
  X_THROW(ExceptionSpoolerFailure, u"Spooler::GetCapabilities(): Not Implemented!");
}

#undef ORDAN_FILE_CATEGORIES
