#pragma once
// The sample printer an application prints on: the sample model as a
// PostScript printer of the maker's driver over the core PostScript driver,
// whose plug-in file names the UI and rendering plug-ins, its port a job
// file; the plug-in modules in the driver folder and the machine's settings
// interface keys. Shared by the samplemodel program and the tests that print
// through printjob.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <system_error>

#include "CodeModules.h"
#include "CoreDriverDevmode.h"
#include "CryptoProvider.h"
#include "PlatformPath.h"
#include "Printer.h"
#include "PrintDriver.h"
#include "Registry.h"
#include "SampleProductData.h"
#include "Spooler.h"
#include "XDevmode.h"

namespace sampleproduct {

constexpr char16_t kszMainPrinter[] = u"Ordan Sample 5000 Plus PS";
constexpr char16_t kszMainDriver[] = u"Ordan S5K PS";
// The driver's language package among its files.
constexpr char16_t kszLanguagePackage[] = u"textpack.cab";
// The PostScript core driver's private data in its DEVMODE.
constexpr WORD kcbPsCorePart = 724;

// The PostScript core driver's default DEVMODE (portrait A4, whose size in
// tenths of a millimetre the core driver keeps in the public part too) with
// the plug-in's empty private part.
inline CoreDriverDevmode DefaultPsDevmode() {
  CoreDriverDevmode oDevmode(CoreDriverKind::PostScript, kcbPsCorePart, WORD(XDevmode::kdwOemDevmodeSize));
  oDevmode.Get()->dmPaperWidth = 2100;
  oDevmode.Get()->dmPaperLength = 2970;
  XDevmode::ClearOemDevmode(reinterpret_cast<OEMDEV*>(oDevmode.CorePart() + kcbPsCorePart));
  return oDevmode;
}

// The plug-in modules as the driver's installation puts them in the driver
// folder, each with its resources, from the build's program folder: the
// print ticket provider, the UI plug-in, the workflow plug-in and the
// user-interface library it links, the PostScript plug-in and the drawing
// library it links, and the further files named. Each loads the others from
// its own folder only.
inline bool InstallPluginModules(const std::u16string& krstrDriverFolder, const std::filesystem::path& krBuiltFolder,
                                 std::initializer_list<const char*> further = {}) {
  const std::filesystem::path oTarget(plat::ToHostPath(krstrDriverFolder.c_str()));
  std::error_code ec;
  std::filesystem::create_directories(oTarget, ec);
  auto Install = [&](const char* pszModule) {
    // Each copied whole into place: a job of another process may load it meanwhile.
    for (const std::string& krName : {std::string(pszModule), std::string(pszModule) + ".rsrc"})
      if (!plat::CopyModuleIntoPlace((krBuiltFolder / krName).string(), (oTarget / krName).string())) return false;
    // A later build's copy replaces this one when a module of the folder
    // loads, as installing again would.
    return plat::RecordModuleOrigin((oTarget / pszModule).string(), (krBuiltFolder / pszModule).string());
  };
  for (const char* pszModule :
       {"ticketsvc.dll", "dlgplug.dll", "flowplug.dll", "inkpath.dll", "libdrawkit.so", "libpanelkit.so"})
    if (!Install(pszModule)) return false;
  for (const char* pszModule : further)
    if (!Install(pszModule)) return false;
  return true;
}

// The spooler's printer-driver folder, empty when it names none.
inline std::u16string PrinterDriverFolder() {
  char16_t szFolder[MAX_PATH] = {};
  DWORD cbNeeded = 0;
  if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(szFolder), sizeof(szFolder),
                                  &cbNeeded))
    return std::u16string();
  return szFolder;
}

// The plug-in file beside a driver's data file (its name with ".ini"),
// naming the UI plug-in and, when given, the rendering plug-in, all in the
// driver's folder: the core driver loads the ones it names.
inline bool WritePluginFile(const std::u16string& krstrDataFile, const char* pszRenderPlugin) {
  const size_t kDot = krstrDataFile.rfind(u'.');
  std::ofstream out(plat::ToHostPath((krstrDataFile.substr(0, kDot) + u".ini").c_str()), std::ios::binary);
  out << "[OEMFiles]\r\nOEMConfigFile1=dlgplug.dll\r\n";
  if (pszRenderPlugin != nullptr) out << "OEMDriverFile1=" << pszRenderPlugin << "\r\n";
  return out.good();
}

// A PostScript driver of the maker for the product, with the plug-ins; the
// further files (e.g. the job-status monitor's program) join its dependent
// files.
inline bool AddPostScriptDriver(const std::u16string& krstrFolder, const char16_t* pszDriver,
                                const char16_t* pszProductId, std::initializer_list<const char16_t*> further = {}) {
  std::u16string strDriver = pszDriver, strPath = krstrFolder + u"\\pscript5.dll",
                 strData = krstrFolder + u"\\x" + pszProductId + u"Q06Z.ppd", strConfig = krstrFolder + u"\\ps5ui.dll",
                 strMaker = u"Ordan", strFiles;
  auto Add = [&](const char16_t* pszFile) {
    strFiles += krstrFolder + u"\\" + pszFile;
    strFiles.push_back(u'\0');
  };
  for (const char16_t* pszFile : {u"libtoolbase.so", u"libhubmodel.so", u"ticketsvc.dll", u"dlgplug.dll",
                                  u"flowplug.dll", u"libpanelkit.so", u"inkpath.dll", u"libdrawkit.so",
                                  kszLanguagePackage})
    Add(pszFile);
  for (const char16_t* pszFile : further) Add(pszFile);
  // The plug-in file too, which the core driver then does not print without.
  strFiles += strData.substr(0, strData.rfind(u'.')) + u".ini";
  strFiles.push_back(u'\0');
  strFiles.push_back(u'\0');
  if (!WritePluginFile(strData, "inkpath.dll")) return false;
  DRIVER_INFO_6W oDriver{};
  oDriver.cVersion = 3;
  oDriver.pName = strDriver.data();
  oDriver.pDriverPath = strPath.data();
  oDriver.pDataFile = strData.data();
  oDriver.pConfigFile = strConfig.data();
  oDriver.pDependentFiles = strFiles.data();
  oDriver.pszMfgName = strMaker.data();
  return AddPrinterDriverW(nullptr, 6, reinterpret_cast<LPBYTE>(&oDriver));
}

// The main printer's driver.
inline bool AddMainDriver(const std::u16string& krstrFolder, std::initializer_list<const char16_t*> further = {}) {
  return AddPostScriptDriver(krstrFolder, kszMainDriver, kszProductId, further);
}

// A printer of the universal print path's workflow on the PostScript driver,
// its port the job file, the product's identity in its driver data; null
// when it cannot be added. A job file named from the current folder is
// named whole: a port "dir/job.prn" is no path, and the spooler would send
// the jobs to no file while they print.
inline HANDLE AddPostScriptPrinter(const char16_t* pszName, const char16_t* pszDriver, const char16_t* pszProductId,
                                   const char16_t* pszModel, const std::filesystem::path& krJobFile) {
  std::error_code ec;
  const std::filesystem::path kJobFile = std::filesystem::absolute(krJobFile, ec);
  if (ec) return nullptr;
  std::u16string strName = pszName, strDriver = pszDriver, strPort = plat::ToWindowsPath(kJobFile.string());
  CoreDriverDevmode oDefault = DefaultPsDevmode();
  PRINTER_INFO_2W oPrinter{};
  oPrinter.pPrinterName = strName.data();
  oPrinter.pDriverName = strDriver.data();
  oPrinter.pPortName = strPort.data();
  oPrinter.pDevMode = oDefault.Get();
  HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&oPrinter));
  if (h == nullptr) return nullptr;
  const DWORD kdwWorkflow = 3;
  if (!SetDriverText(h, u"xProdUID", pszProductId) || !SetDriverText(h, u"xModelId", pszModel) ||
      !SetDriverText(h, u"xPDL", u"postscript") || !SetDriverText(h, u"xColor", u"color") ||
      SetPrinterDataExW(h, u"PrinterDriverData", u"XWorkflowDLL", REG_DWORD,
                        reinterpret_cast<LPBYTE>(const_cast<DWORD*>(&kdwWorkflow)), sizeof(kdwWorkflow)) != 0) {
    ClosePrinter(h);
    return nullptr;
  }
  PrintDriver::SetInstallationState(h, INSTALLSTATE_COMPLETED);
  // A printer of this name added before in this process may have had
  // another port: the process's port cache learns the new one as on a port
  // change.
  Printer().UpdatePortCacheAsPortChanged(h);
  return h;
}

// The main printer of the sample model.
inline HANDLE AddMainPrinter(const std::filesystem::path& krJobFile) {
  return AddPostScriptPrinter(kszMainPrinter, kszMainDriver, kszProductId, kszModel, krJobFile);
}

// The settings interface's access keys, the machine's: made at random once.
inline bool ConfigureSettingsAccessKeys() {
  static constexpr char16_t kszKeys[] = u"Software\\Ordan\\PrinterDriver\\V5.0\\SettingsApi";
  HKEY hKey = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kszKeys, 0, nullptr, 0, KEY_WRITE | KEY_READ, nullptr, &hKey, nullptr) != 0)
    return false;
  DWORD dwKey = 0, dwType = 0, cb = sizeof(dwKey);
  bool fOk = RegQueryValueExW(hKey, u"FullAccessKey1", nullptr, &dwType, reinterpret_cast<BYTE*>(&dwKey), &cb) == 0;
  if (!fOk) {
    HCRYPTPROV hProvider = 0;
    DWORD adwKeys[3] = {};
    fOk = CryptAcquireContextW(&hProvider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT) &&
          CryptGenRandom(hProvider, sizeof(adwKeys), reinterpret_cast<BYTE*>(adwKeys));
    if (hProvider != 0) CryptReleaseContext(hProvider, 0);
    const char16_t* const kapszNames[] = {u"FullAccessKey1", u"FullAccessKey2", u"ReadAccessKey"};
    for (int i = 0; fOk && i < 3; ++i) {
      const DWORD kdw = (adwKeys[i] & 0x7FFFFFFEu) | 1u;  // positive, never zero
      fOk = RegSetValueExW(hKey, kapszNames[i], 0, REG_DWORD, reinterpret_cast<const BYTE*>(&kdw), sizeof(kdw)) == 0;
    }
  }
  RegCloseKey(hKey);
  return fOk;
}

}  // namespace sampleproduct
