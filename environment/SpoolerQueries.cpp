#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils
#include "SpoolerQueries.h"

#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PlatformFiles.h"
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
      // A file that exists opens as the job will open it. A new one is not
      // made here, where a job that never ends would leave it empty: its
      // folder must exist and take a new file from the caller.
      HANDLE hFile = CreateFileW(csOutputName.GetLpcwstr(), GENERIC_READ | GENERIC_WRITE | FILE_APPEND_DATA, 0,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      const bool kfNew = hFile == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND;
      if (kfNew) {
        const std::u16string kstrName(csOutputName.GetLpcwstr());
        const size_t kiCut = kstrName.find_last_of(u"\\/");
        const std::u16string kstrFolder = kiCut == std::u16string::npos ? std::u16string(u".")
                                          : kiCut == 0 || (kiCut == 2 && kstrName[1] == u':')
                                              ? kstrName.substr(0, kiCut + 1)
                                              : kstrName.substr(0, kiCut);
        hFile = CreateFileW(kstrFolder.c_str(), FILE_WRITE_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
      }
      if (hFile != INVALID_HANDLE_VALUE) {
        X_DEBUG_MSG(DebugMessageCategories::utils, u"We were able to create a file, and it %s",
                    kfNew ? u"did not already exist" : u"already existed");
        BY_HANDLE_FILE_INFORMATION oInfo{};
        fResult = GetFileInformationByHandle(hFile, &oInfo) != FALSE &&
                  kfNew == ((oInfo.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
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
