#define ORDAN_FILE_CATEGORIES DebugMessageCategories::utils
#include <exception>

#include "ByteBuffer.h"
#include "CXString.h"
#include "CabCompressedBuffer.h"
#include "DefaultsConfigurationManager.h"
#include "HKeyRegistry.h"
#include "LowRightsStorage.h"
#include "OrdanException.h"
#include "OrdanUtilities.h"
#include "Printer.h"
#include "SimpleFile.h"
#include "UtilitiesDllPerThreadStorage.h"
#include "UtilitiesStaticOrder.h"

namespace {

// The low-rights store and entry in which the configuration managers look
// for the server's configuration file.
ORDAN_STATIC_ORDER(ORDAN_ORDER_UTILITIES_NAMES) const CXString kcsPrivateConfiguration(u"PrivateConfiguration");
ORDAN_STATIC_ORDER(ORDAN_ORDER_UTILITIES_NAMES) const CXString kcsCommonConfigFile(u"CommonConfigFile");

constexpr char16_t kszXmlConfigFileData[] = u"XmlConfigFileData";
// What the server publishes when it has no configuration file.
constexpr char16_t kszXmlConfigFileNotFound[] = u"XmlConfigFileNotFound";
constexpr char16_t kszCommonConfigurationXml[] = u"CommonConfiguration.xml";
constexpr char16_t kszCacheExtension[] = u".xcache";

// Compared as zero-terminated texts, exactly.
bool IsNotFoundMarker(const CXString& krcsData) {
  const LPCWSTR pszData = krcsData.GetLpcwstr();
  if (pszData == nullptr) return false;
  int i = 0;
  for (; kszXmlConfigFileNotFound[i] != 0; ++i)
    if (pszData[i] != kszXmlConfigFileNotFound[i]) return false;
  return pszData[i] == 0;
}

}  // namespace

namespace OrdanUtilities {

void SetPreConfigDataForClientQueue(void* hPrinter) {
  // The caller keeps the handle open and owns it.
  Printer oPrinter;
  oPrinter.SetPrinterHandle(hPrinter, false);

  ByteBuffer bufCompressed;
  Printer::Marrow_cannot_use_GetPrinterData_use_GetPrinterDataMandatoryWrapper_in_Printer_class_instead(
      hPrinter, CXString(kszXmlConfigFileData), bufCompressed);
  if (bufCompressed.empty()) return;

  ByteBuffer bufConfiguration;
  try {
    CabCompressedBuffer::UncompressBuffer(bufCompressed, bufConfiguration);
  } catch (const std::exception& e) {
    CXString csMessage;
    csMessage.Format(u"std::exception thrown during call to uncompress the buffer, %s", kszCommonConfigurationXml);
    OrdanException::DisplayExceptionMessage(false, false, &e, CXString(u"utilities/utilitiesdll/OrdanUtilities"),
                                            __LINE__, CXString(u"OrdanUtilities::SetPreConfigDataForClientQueue"),
                                            &UtilitiesDllPerThreadStorage::GetExecutionContextStack(), nullptr,
                                            CXString(), csMessage);
    // What a failed decompression left behind is no configuration: the
    // cached copy stays as it was.
    return;
  }

  const bool fServerHasNoFile = IsNotFoundMarker(bufConfiguration.getAsStringValue());
  if (fServerHasNoFile) bufConfiguration.clear();  // the marker is never stored

  LowRightsStorage oStorage(hPrinter, nullptr, kcsPrivateConfiguration.GetLpcwstr(), nullptr, Hkey_None);
  if (!bufConfiguration.empty()) {
    try {
      oStorage.SetEncryptedLowRightsDataValues(kcsCommonConfigFile.GetLpcwstr(), bufConfiguration, nullptr,
                                               kszCacheExtension);
    } catch (...) {
      // The managers find whatever the store kept.
    }
    return;
  }

  const CXString csFolder = DefaultsConfigurationManager().GetConfigurationFilePathFromRegistry();
  if (!fServerHasNoFile) return;
  bool fLocalFileExists = false;
  if (!csFolder.IsEmpty()) {
    // A backslash even after a folder that ends in one.
    const CXString csPath = csFolder + CXString(u"\\") + CXString(kszCommonConfigurationXml);
    fLocalFileExists = SimpleFile(csPath, SimpleFile::CEM_AS_STORED).FileExists();
  }
  if (!fLocalFileExists) oStorage.DeleteLowRightsData(kcsCommonConfigFile.GetLpcwstr(), nullptr, kszCacheExtension);
}

}  // namespace OrdanUtilities

#undef ORDAN_FILE_CATEGORIES
