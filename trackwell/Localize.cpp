#include "Localize.h"

#include "OrdanAssert.h"
#include "OrdanUtilities.h"
#include "PlatformProcess.h"
#include "Printer.h"
#include "TextResourceLoader.h"

CLocalize::CLocalize(const CXString& krcsPrinterName) {
  bool fSucceeded = false;
  if (!krcsPrinterName.IsEmpty()) {
    Printer oPrinter;
    oPrinter.CreateHandle(krcsPrinterName);
    fSucceeded = TextResourceLoader::Initialize(oPrinter.GetPrinterHandle(false), false);
  } else {
    WCHAR szPath[260] = {};
    const DWORD kcch = GetModuleFileNameW(nullptr, szPath, 260);
    CXString csFolder(szPath, static_cast<int>(kcch));
    const int kiSlash = csFolder.ReverseFind(u'\\');
    if (kiSlash >= 0) csFolder = csFolder.Left(kiSlash);
    const CXString csLanguageData =
        OrdanUtilities::SafeFormatString(u"%s\\Ordan\\Language Data\\%s", csFolder.GetLpcwstr(), u"V5.0");
    fSucceeded = TextResourceLoader::InitializeFromDesignatedStartingPath(csLanguageData, CXString(u"textpack.dll"), false);
  }
  X_ASSERT(fSucceeded, u"Unable to load the text resource DLL For Trackwell!!!");
}
