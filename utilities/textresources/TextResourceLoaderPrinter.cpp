// The text resource loader's forms for a printer: the library file name and
// the language package come from the printer's driver data and its driver.
#include <cstring>
#include <vector>

#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "TextResourceLoader.h"

CXString TextResourceLoader::GetLanguageDataFolderPath() {
  CXString csRoot;
  csRoot.Format(u"%s\\%s\\%s", PrintDriver::GetOrdanDriverDataFilePath(CXString()).GetLpcwstr(), u"Language Data",
                u"V5.0");
  return csRoot;
}

CXString TextResourceLoader::GetCompanySpecificLanguageDllFileName(void* hPrinter) {
  Printer oPrinter;
  oPrinter.SetPrinterHandle(hPrinter, false);
  oPrinter.Marrow_cannot_use_GetPrinterDataEx_use_GetPrinterDataExMandatoryWrapper_in_Printer_class_instead(
      hPrinter, u"PrinterDriverData", u"xResDll");
  // Whole characters up to the first NUL, never past the bytes read.
  std::vector<WCHAR> text(oPrinter.GetPrinterDataSize() / sizeof(WCHAR) + 1, 0);
  if (oPrinter.GetPrinterDataPtr() != nullptr)
    std::memcpy(text.data(), oPrinter.GetPrinterDataPtr(), (text.size() - 1) * sizeof(WCHAR));
  return GetCompanySpecificLanguageDllFileNameForCode(CXString(text.data()));
}

void TextResourceLoader::DetermineInstalledLanguageList(void* hPrinter, std::vector<CXString>& rvecLanguages) {
  DetermineInstalledLanguageList(GetLanguageDataFolderPath(), GetCompanySpecificLanguageDllFileName(hPrinter),
                                 rvecLanguages);
}

bool TextResourceLoader::UnpackLanguagesCabFile(void* hPrinter) {
  CXString csPackage;
  try {
    PrintDriver oDriver;
    csPackage = oDriver.GetDriverFiles(hPrinter, PrintDriver::FT_TEXT_CAB, CXString());
  } catch (const OrdanException& e) {
    X_ASSERT(false, u"UnpackLanguagesCabFile(): the language package of the printer cannot be found: %s",
             e.GetExceptionMesage().GetLpcwstr());
    return true;
  }
  X_DEBUG_MSG(DebugMessageCategories::utils, u"The Language Pack CAB file data path is: %s", csPackage.GetLpcwstr());
  if (csPackage.IsEmpty()) {
    // No package is named until the driver data is initialised; nothing to unpack.
    X_DEBUG_MSG(DebugMessageCategories::utils, u"UnpackLanguagesCabFile() returning.");
    return true;
  }
  CXString csDestination;
  csDestination.Format(u"%s\\%s", PrintDriver::GetOrdanDriverDataFilePath(CXString()).GetLpcwstr(),
                       u"Language Data");
  return UnpackLanguagesCabFile(csPackage, csDestination);
}
