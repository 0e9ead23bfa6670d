// samplemodel [output folder]: the main job so far. Under a platform root of
// its own (the output folder's "root", made anew on every run) it installs a
// sample printer of the maker whose product data is the sample package of
// the source tree, builds the printer's model from the built-in data
// sources and writes two documents: the capabilities document of the driver
// and the job ticket of a default print job. Their paths go to standard
// output, one a line. Without an argument the output folder is "samplemodel"
// beside the folder of the program (the build folder).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "CXString.h"
#include "DataModelIds.h"
#include "DataModelManager.h"
#include "DataSource.h"
#include "DvcfTranslator.h"
#include "Identity.h"
#include "JtkfTranslator.h"
#include "PlatformPath.h"
#include "PlatformRoot.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "Registry.h"
#include "Spooler.h"

namespace fs = std::filesystem;
namespace DM = DataModelIds;

namespace {

constexpr char16_t kszPrinter[] = u"Ordan Sample 5000 Plus";
constexpr char16_t kszModel[] = u"Ordan Sample 5000 Plus";
constexpr char16_t kszDriver[] = u"Ordan S5K";
// The product id names the driver's data file and the product's folders.
constexpr char16_t kszProductId[] = u"S5K";

CXString Windows(const fs::path& krHost) {
  const std::u16string w = plat::ToWindowsPath(krHost.string());
  return CXString(w.data(), static_cast<int>(w.size()));
}

fs::path Host(const CXString& krcsWindows) { return fs::path(plat::ToHostPath(krcsWindows.GetLpcwstr())); }

fs::path ProgramFolder() {
  std::error_code ec;
  const fs::path oSelf = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path() : oSelf.parent_path();
}

// A local printer of the maker's driver; the product id stands where the
// driver's set-up puts it.
HANDLE AddSamplePrinter(const CXString& kcsDriverFolder) {
  std::u16string strDriver = kszDriver, strFolder = kcsDriverFolder.GetLpcwstr();
  std::u16string strPath = strFolder + u"\\unidrv.dll", strData = strFolder + u"\\x" + kszProductId + u"Q06Z.gpd",
                 strConfig = strFolder + u"\\unidrvui.dll", strMaker = u"Ordan";
  std::u16string strFiles = strFolder + u"\\libtoolbase.so";
  strFiles.push_back(u'\0');
  strFiles += strFolder + u"\\libhubmodel.so";
  strFiles.append(2, u'\0');
  DRIVER_INFO_6W oDriver{};
  oDriver.cVersion = 3;
  oDriver.pName = strDriver.data();
  oDriver.pDriverPath = strPath.data();
  oDriver.pDataFile = strData.data();
  oDriver.pConfigFile = strConfig.data();
  oDriver.pDependentFiles = strFiles.data();
  oDriver.pszMfgName = strMaker.data();
  if (!AddPrinterDriverW(nullptr, 6, reinterpret_cast<LPBYTE>(&oDriver))) return nullptr;

  std::u16string strName = kszPrinter, strPort = u"LPT1:";
  PRINTER_INFO_2W oPrinter{};
  oPrinter.pPrinterName = strName.data();
  oPrinter.pDriverName = strDriver.data();
  oPrinter.pPortName = strPort.data();
  HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&oPrinter));
  if (h == nullptr) return nullptr;
  const std::u16string strId = kszProductId;
  const DWORD dwStatus = SetPrinterDataExW(h, u"PrinterDriverData", u"xProdUID", REG_SZ,
                                           reinterpret_cast<LPBYTE>(const_cast<char16_t*>(strId.c_str())),
                                           static_cast<DWORD>((strId.size() + 1) * sizeof(char16_t)));
  if (dwStatus != 0) {
    ClosePrinter(h);
    return nullptr;
  }
  return h;
}

CXString PrinterDriverFolder() {
  char16_t szFolder[MAX_PATH] = {};
  DWORD cbNeeded = 0;
  if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(szFolder), sizeof(szFolder),
                                  &cbNeeded)) {
    return CXString();
  }
  return CXString(szFolder);
}

int Fail(const char* pszWhat) {
  std::fprintf(stderr, "samplemodel: %s\n", pszWhat);
  return 1;
}

int Run(const fs::path& krOutput) {
  const fs::path oRoot = krOutput / "root";
  // Only a root this program made is cleared: the output folder is the
  // caller's choice, and a "root" in it may be anything.
  const fs::path oMark = oRoot / ".samplemodel";
  std::error_code ec;
  if (fs::exists(oRoot, ec) && !fs::exists(oMark, ec)) return Fail("the output folder holds a \"root\" of another");
  fs::remove_all(oRoot, ec);
  fs::create_directories(oRoot, ec);
  if (ec || !std::ofstream(oMark).good()) return Fail("the platform root cannot be made");
  plat::PlatformRoot::Set(oRoot.string());
  // The printer's set-up is an administrator's work.
  plat::Identity::SetProcess(plat::Identity::Account(u"sample-admin", true));

  const CXString csDriverFolder = PrinterDriverFolder();
  if (csDriverFolder.IsEmpty()) return Fail("the spooler names no driver folder");
  HANDLE hPrinter = AddSamplePrinter(csDriverFolder);
  if (hPrinter == nullptr) return Fail("the sample printer cannot be installed");

  // The product data as the driver's unpacking leaves it: the package's
  // versioned tree in the product's public DCP folder, its map files read
  // into the printer's stored mappings.
  {
    ProductData oScanner(hPrinter, CXString(), ProductData::MT_NONE, CXString());
    const CXString csPublic = oScanner.GetPublicDCPFolderPath(true);
    fs::create_directories(Host(csPublic), ec);
    if (!ec) fs::copy(fs::path(ORDAN_SAMPLE_PRODUCT_DATA) / "V5.0", Host(csPublic), fs::copy_options::recursive, ec);
    if (ec) return Fail("the product data cannot be copied");
    oScanner.UpdateRegistryMappings(csPublic, true);
  }
  ProductData oProduct(hPrinter, CXString(kszModel), ProductData::MT_MODEL_NAME, CXString());
  if (!oProduct.IsValidated()) return Fail("the product data does not know the sample model");

  const fs::path oCapabilities = krOutput / "capabilities.xml";
  const fs::path oJobTicket = krOutput / "jobticket.xml";
  fs::remove(oCapabilities, ec);
  fs::remove(oJobTicket, ec);
  {
    ProductStringLoader oLoader(oProduct);
    DataModelManager oModel(DM::DM_MODE_DOCUMENT, csDriverFolder, oLoader, nullptr, false, false);
    std::vector<DataSource*> vpoSources;
    oModel.PopulateFromSourceData(vpoSources, true);

    OdqUniquePtr<DvcfTranslator> apoCapabilities = oModel.GetDvcfTranslator(DvcfTranslator::EDVCF_DRIVER);
    apoCapabilities->ExportFile(Windows(oCapabilities), AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
    OdqUniquePtr<JtkfTranslator> apoJobTicket = oModel.GetJtkfTranslator(DM::FPE_JTKF_PRINT_FEATURES);
    apoJobTicket->ExportFile(Windows(oJobTicket), AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
  }
  ClosePrinter(hPrinter);
  if (!fs::exists(oCapabilities) || !fs::exists(oJobTicket)) return Fail("a document was not written");

  std::printf("%s\n%s\n", oCapabilities.string().c_str(), oJobTicket.string().c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: samplemodel [output folder]\n");
    return 2;
  }
  std::error_code ec;
  const fs::path oOutput =
      fs::absolute(argc == 2 ? fs::path(argv[1]) : ProgramFolder().parent_path() / "samplemodel", ec);
  if (ec) return Fail("the output folder cannot be named");
  try {
    return Run(oOutput);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "samplemodel: %s\n", e.what());
    return 1;
  }
}
