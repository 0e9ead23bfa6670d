// Named papers from untrusted stock files: the input is the user's stock
// file and the printer's (a two-byte little-endian length of the user's
// file, then its bytes; the rest is the printer's), each written where the
// named-paper services of a fresh model look for them; a part of no bytes
// is a file that is not there (no user file, or a printer file the device
// has still to fill). The services read
// both (import, completion by the import handler, list rebuild, marks of the
// papers used in the job, checks of the user's papers against the device)
// and must either succeed or fail with an exception of the family, leaving
// the current settings as they were before the read; after a success both
// lists can be rebuilt and checked.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "../datamodel/NamedPaper/tests/NamedPaperPrinterSource.h"
#include "AttributeBytesRawList.h"
#include "ByteBuffer.h"
#include "DataModelFeatureServices.h"
#include "DataModelManager.h"
#include "FuzzSupport.h"
#include "OrdanException.h"
#include "PlatformPath.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "User.h"

namespace {

namespace NPT = namedpaperservicestests;

struct StockFilesFuzzState {
  StockFilesFuzzState() {
    root = fuzzsupport::MakePlatformRoot("stock-files", false);
    TextResourceLoader::InitializeEnglishFromCurrentModulePath();
    const CXString kcsFolder =
        CXString::FormatString(u"%s\\Ordan", User(CXString(u"PrinterDriver")).GetUserApplicationDirectory().GetLpcwstr());
    userFile = plat::ToHostPath(CXString::FormatString(u"%s\\OdqUserStocks.qvc", kcsFolder.GetLpcwstr()).GetLpcwstr());
    printerFile =
        plat::ToHostPath(CXString::FormatString(u"%s\\OdqPrinterStocks_10_1_2_3.qvc", kcsFolder.GetLpcwstr()).GetLpcwstr());
    std::filesystem::create_directories(std::filesystem::path(userFile).parent_path());
  }
  std::string root, userFile, printerFile;
  ProductData oProduct;
  ProductStringLoader oLoader{oProduct};
};

StockFilesFuzzState& StockFilesState() {
  static StockFilesFuzzState* s_po = new StockFilesFuzzState;
  return *s_po;
}

void WriteStockBytes(const std::string& krsPath, const uint8_t* p, size_t n) {
  if (n == 0) {
    std::error_code ec;
    std::filesystem::remove(krsPath, ec);
    return;
  }
  std::ofstream(krsPath, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(p),
                                                                   static_cast<std::streamsize>(n));
}

// The current settings alone: the completion's reads of the papers'
// capabilities leave records there that a failed read does not take back.
ByteBuffer CurrentState(DataModelManager& ro) {
  return ro
      .ExportCurrentSettingsState(DataModelIds::FPE_ALL_FEATURES, DataModelIds::IOECONTEXT_INCLUSIVE,
                                  DataModelIds::IOEFE_INCLUSIVE)
      .GetAttributeBytesRawListState();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StockFilesFuzzState& roState = StockFilesState();
  fuzzsupport::Input in{data, size};
  const size_t kcUser = std::min<size_t>(in.Word(), in.n);
  WriteStockBytes(roState.userFile, in.p, kcUser);
  WriteStockBytes(roState.printerFile, in.p + kcUser, in.n - kcUser);

  NPT::NamedPaperPrinterSource oSource{NPT::NamedPaperPrinter()};
  NPT::NamedPaperImportCompletion oImport;
  DataModelManager oModel(DataModelIds::DM_MODE_DOCUMENT, CXString(u"C:\\OrdanData"), roState.oLoader, nullptr, false,
                          false);
  std::vector<DataSource*> vpo{&oSource, &oImport.Source()};
  oModel.PopulateFromSourceData(vpo, false);
  DataModelFeatureServices& roFeatures = static_cast<DataModelFeatureServices&>(oModel.GetFeatureServices());
  roFeatures.GetStringFeature(SettingIdentifier(DataModelIds::FEAT_DEVICE_BIDI_IP_ADDRESS))
      .SetValue(CXString(u"10.1.2.3"));
  NamedPaperServices& roPapers = oModel.GetNamedPaperServices();

  const ByteBuffer kbufBefore = CurrentState(oModel);
  try {
    NamedPaperServicesTestAccess::ValidateNamedPapersImported(roPapers);
  } catch (const OrdanException&) {
    // Nothing of a half-read file stays.
    if (CurrentState(oModel) != kbufBefore) abort();
    if (NamedPaperServicesTestAccess::IsPaperLoaded(roPapers)) abort();
    return 0;
  }
  for (bool fUser : {false, true}) {
    NamedPaperServicesTestAccess::ShowList(roPapers, fUser);
    const NamedPaperItemList& kroList = NamedPaperServicesTestAccess::ActiveList(roPapers);
    kroList.ResetIndex();
    while (const NamedPaperItem* kpo = kroList.GetNextItemPtr()) (void)kpo->GetDumpDisplayString(true);
  }
  roPapers.UpdateFlagForNamedPapersCurrentlyUsedInJob();
  return 0;
}
