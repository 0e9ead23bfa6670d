#pragma once
// The sample product as the driver's set-up leaves it for a printer: the
// identity texts in the printer's driver data and the product data package
// unpacked into the product's public DCP folder with its map files read into
// the printer's stored mappings. The main job's sample printer and the tests
// that need a printer with real product data both install it from here.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "CXString.h"
#include "PlatformPath.h"
#include "PrintDriver.h"
#include "ProductData.h"
#include "Spooler.h"
#include "TextResourceLoader.h"

namespace sampleproduct {

constexpr char16_t kszModel[] = u"Ordan Sample 5000 Plus";
// The product id names the driver's data file and the product's folders.
constexpr char16_t kszProductId[] = u"S5K";

inline bool SetDriverText(HANDLE h, LPCWSTR pszName, const std::u16string& krText) {
  return SetPrinterDataExW(h, u"PrinterDriverData", pszName, REG_SZ,
                           reinterpret_cast<LPBYTE>(const_cast<char16_t*>(krText.c_str())),
                           static_cast<DWORD>((krText.size() + 1) * sizeof(char16_t))) == 0;
}

// The product, its model, the printer language ("pclxl", "xps"...) and the
// colour of the model.
inline bool SetIdentity(HANDLE h, const std::u16string& krPdl, const std::u16string& krColor = u"color") {
  return SetDriverText(h, u"xProdUID", kszProductId) && SetDriverText(h, u"xModelId", kszModel) &&
         SetDriverText(h, u"xPDL", krPdl) && SetDriverText(h, u"xColor", krColor);
}

// The package's versioned tree (krPackage holds "V5.0") copied into the
// printer's public DCP folder and its map files read into the printer's
// stored mappings; a second printer of the product finds the tree there and
// gets it anew. False when the copy fails.
inline bool InstallPackage(HANDLE h, const std::filesystem::path& krPackage) {
  ProductData oScanner(h, CXString(), ProductData::MT_NONE, CXString());
  const CXString csPublic = oScanner.GetPublicDCPFolderPath(true);
  const std::filesystem::path oPublic(plat::ToHostPath(csPublic.GetLpcwstr()));
  std::error_code ec;
  std::filesystem::create_directories(oPublic, ec);
  if (!ec) std::filesystem::copy(krPackage / "V5.0", oPublic,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          ec);
  if (ec) return false;
  oScanner.UpdateRegistryMappings(csPublic, true);
  return true;
}

// The driver's languages as its set-up and the printer's initialisation
// leave them: the printer's "xResDll" (from the set-up's [Defs]) names the
// language package, the build's "textpack.cab" of krBuiltFolder stands among
// the driver's files, and it is unpacked into the machine's language data,
// where the plug-ins' threads find their texts. False when no library is
// there after.
inline bool InstallLanguages(HANDLE h, const std::filesystem::path& krBuiltFolder) {
  if (!SetDriverText(h, u"xResDll", u"O")) return false;
  CXString csPackage;
  try {
    csPackage = PrintDriver().GetDriverFiles(h, PrintDriver::FT_TEXT_CAB, CXString());
  } catch (const std::exception&) {
    return false;
  }
  if (csPackage.IsEmpty()) return false;
  const std::filesystem::path oPackage(plat::ToHostPath(csPackage.GetLpcwstr()));
  std::error_code ec;
  std::filesystem::create_directories(oPackage.parent_path(), ec);
  std::filesystem::copy_file(krBuiltFolder / "textpack.cab", oPackage, std::filesystem::copy_options::overwrite_existing,
                             ec);
  if (ec) return false;
  TextResourceLoader::UnpackLanguagesCabFile(h);
  std::vector<CXString> vLanguages;
  TextResourceLoader::DetermineInstalledLanguageList(h, vLanguages);
  return !vLanguages.empty();
}

}  // namespace sampleproduct
