// The text resource loader's forms for a printer: the library file name and
// the language package come from the printer's driver data and its driver.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "AttributeBytesFeatureId.h"
#include "DataModelVocabulary.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesRawList.h"
#include "DeviceSettingsManager.h"
#include "ExceptionClasses.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "PlatformResources.h"
#include "PlatformRoot.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "Registry.h"
#include "SimpleFile.h"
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

namespace {

// The printer's language setting; the wildcard when it has none or its
// settings cannot be read.
LONG ReadLanguageSetting(void* hPrinter) {
  Printer oPrinter(hPrinter);
  DeviceSettingsManager oSettings(oPrinter);
  // Indexed once for the job's later readers too; none when they cannot be read.
  const AttributeBytesIndexedList& kroList = oSettings.IndexedSettings();
  bool fFound = false;
  const LONG lValue =
      kroList.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_LANGUAGE), &fFound);
  return fFound ? lValue : DataModelIds::VAL_UNSPECIFIED;
}

// The printer's language package and where it unpacks; false when the
// printer names none (reported when its driver cannot be found).
bool FindLanguagePackage(void* hPrinter, CXString& rcsPackage, CXString& rcsDestination) {
  try {
    PrintDriver oDriver;
    rcsPackage = oDriver.GetDriverFiles(hPrinter, PrintDriver::FT_TEXT_CAB, CXString());
  } catch (const OrdanException& e) {
    X_ASSERT(false, u"UnpackLanguagesCabFile(): the language package of the printer cannot be found: %s",
             e.GetExceptionMesage().GetLpcwstr());
    return false;
  }
  X_DEBUG_MSG(DebugMessageCategories::utils, u"The Language Pack CAB file data path is: %s", rcsPackage.GetLpcwstr());
  if (rcsPackage.IsEmpty()) {
    // No package is named until the driver data is initialised; nothing to unpack.
    X_DEBUG_MSG(DebugMessageCategories::utils, u"UnpackLanguagesCabFile() returning.");
    return false;
  }
  rcsDestination.Format(u"%s\\%s", PrintDriver::GetOrdanDriverDataFilePath(CXString()).GetLpcwstr(),
                        u"Language Data");
  return true;
}

}  // namespace

bool TextResourceLoader::UnpackLanguagesCabFile(void* hPrinter) {
  CXString csPackage;
  CXString csDestination;
  if (!FindLanguagePackage(hPrinter, csPackage, csDestination)) return true;
  UnpackLanguagePackage(csPackage, csDestination, true);
  return true;
}

namespace {

// The library paths made for printers whose library exists, by whom they
// were made for (the settings' reader, the platform root, the user's
// language) and against the registry reads they were made of: every text
// look-up of a job makes one, and it changes only with those. With each the
// host file it names when spelled there as written, which the same root
// maps the path to while it exists.
struct KeptLibraryPath {
  CXString csPath;
  std::string strHost;  // empty: the path is looked up again
};
using KeptLibraryPaths = plat::RegistryStateCache<std::u16string, KeptLibraryPath, 16>;
KeptLibraryPaths& TheKeptLibraryPaths() {
  static auto* s_poKept = new KeptLibraryPaths();  // used until the process ends
  return *s_poKept;
}

std::u16string LibraryPathFor(void* hPrinter) {
  Printer oPrinter(hPrinter);
  std::u16string str = DeviceSettingsManager(oPrinter).ReaderKey();
  if (str.empty()) return str;
  const uint64_t kuGeneration = plat::PlatformRoot::Generation();
  str.append(reinterpret_cast<const char16_t*>(&kuGeneration), sizeof kuGeneration / sizeof(char16_t));
  str += static_cast<char16_t>(GetUserDefaultUILanguage());
  return str;
}

}  // namespace

CXString TextResourceLoader::GenerateTextDllFilePath(void* hPrinter) {
  const std::u16string kstrFor = LibraryPathFor(hPrinter);
  KeptLibraryPath oKept;
  // The library itself may have gone: that is looked at every time.
  if (!kstrFor.empty() && TheKeptLibraryPaths().Recall(kstrFor, [&](const KeptLibraryPath& kro) { oKept = kro; }) &&
      (oKept.strHost.empty() ? SimpleFile::DoesFileExist(oKept.csPath) : SimpleFile::DoesHostFileStillExist(oKept.strHost)))
    return oKept.csPath;
  plat::RegistryReadRecording oRecording;
  const CXString csRoot = GetLanguageDataFolderPath();
  const CXString csCode = GetLanguageCodeForLanguageSetting(static_cast<DWORD>(ReadLanguageSetting(hPrinter)));
  const CXString csFileName = GetCompanySpecificLanguageDllFileName(hPrinter);
  CXString csPath;
  csPath.Format(u"%s\\%s\\%s", csRoot.GetLpcwstr(), csCode.GetLpcwstr(), csFileName.GetLpcwstr());
  // Found as the later look-ups look, so that they find it as found here.
  std::string strHost = SimpleFile::HostFileSpelledAsWritten(csPath);
  if (strHost.empty() ? SimpleFile::DoesFileExist(csPath) : SimpleFile::DoesHostFileStillExist(strHost)) {
    plat::RegistryReadStamp oStamp;
    if (!kstrFor.empty() && oRecording.Seal(oStamp))
      TheKeptLibraryPaths().Keep(kstrFor, std::move(oStamp), KeptLibraryPath{csPath, std::move(strHost)});
    return csPath;
  }
  // The package is looked up only when the library is missing; without one
  // the fallbacks run without unpacking.
  CXString csPackage;
  CXString csDestination;
  FindLanguagePackage(hPrinter, csPackage, csDestination);
  return GenerateTextDllFilePath(csRoot, csCode, csFileName, csPackage, csDestination);
}

bool TextResourceLoader::InitializeSystemLanguageFromGetPrinterDriverDirectoryRoot() {
  CXString csPath;
  csPath.Format(u"%s\\Ordan\\%s\\%s\\%s\\%s", PrintDriver::GetPrinterDriverDirectoryRoot(CXString()).GetLpcwstr(),
                u"Language Data", u"V5.0", GetSystemLanguage().GetLpcwstr(), u"textpack.dll");
  return Initialize(csPath, false);
}

bool TextResourceLoader::Initialize(void* hPrinter, bool fForce) {
  if (!fForce && ThreadHasLibrary()) return true;
  return Initialize(GenerateTextDllFilePath(hPrinter), fForce);
}
