// samplemodel OUTPUT-FOLDER: the main job so far. Under a platform root of
// its own (the output folder's "root", made anew on every run) it installs
// the office printer (the office product's package, with the machine's
// PDL-encryption password) and learns it from its device, which answers at
// its address through ORDAN_DEVLINK_LOOPBACK_PEERS (scripts/run.sh starts
// it), and writes two documents: the capabilities document of the driver and
// the job ticket of a default print job. Then it does what a plug-in does
// with a job: a model with the device interface, the device capabilities
// and the platform feature manager among its sources starts from the
// printer's default DEVMODE, takes a few job choices and writes them back
// into the DEVMODE, which is saved as "devmode.bin" and read back into a
// fresh model; the capability records the model computed are stored with
// the printer, and a fresh instance bound to another handle of the printer
// answers the platform's capability queries from them into
// "devicecaps.txt". Last, a print ticket carrying the job ticket and the
// job's DEVMODE snapshot is written as "printticket.xml" and its DEVMODE
// read back. Then an XPS job: a printer of the office product on the XPS
// print path, learned from the device likewise, gets a job whose print
// ticket carries the saved DEVMODE (validated by the UI plug-in), and the
// print ticket provider's export for XPS filters writes its job ticket as
// "xpsjobticket.xml". Then a PostScript job: a printer of the universal
// PostScript model (a package of this program's own), which learns the
// device it prints on (in the spooler, so that every account gets the
// learned model), prints a three-page document through the core
// PostScript driver's stand-in and the PostScript plug-in installed in the
// driver folder; the spooler's job is saved as "job.prn" and Ghostscript
// renders its PostScript into "page-N.png". Last printjob prints the sample
// text with the main job's choices on the learned printer into
// "document/job.prn" and its pages. The six paths go to standard output,
// one a line, then a line on the choices read back, one on the print
// ticket's DEVMODE, the job file's path and the pages', the document's job
// file and its pages.
// The output folder is always named (its root is made anew), and the office
// device must answer before anything is written.
//
// samplemodel --office OUTPUT-FOLDER: the office printer learned from its
// device on loopback instead (see RunOffice).
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include "ApplicationFeatureServices.h"
#include "ByteBuffer.h"
#include "CXString.h"
#include "CodeModules.h"
#include "CoreDriverDevmode.h"
#include "CoreDriverPs.h"
#include "CryptoProvider.h"
#include "CryptoTypes.h"
#include "DataModelFeatureServices.h"
#include "DataModelIds.h"
#include "DataModelManager.h"
#include "DataSource.h"
#include "DeviceCapabilityRecords.h"
#include "DeviceInterface.h"
#include "Devmode.h"
#include "DvcfTranslator.h"
#include "Identity.h"
#include "IXMLDOMDocument.h"
#include "IntegerFeatureRef.h"
#include "JtkfTranslator.h"
#include "MSDeviceCapabilities.h"
#include "MsFeatureManager.h"
#include "NetText.h"
#include "OfficePrinter.h"
#include "OptionFeatureRef.h"
#include "OrdanPtProviderXps.h"
#include "OrdanSourcePaths.h"
#include "OwnerHold.h"
#include "PDLEncryption.h"
#include "PlatformFiles.h"
#include "PlatformPath.h"
#include "PlatformProcess.h"
#include "PlatformRoot.h"
#include "PlatformSecurity.h"
#include "PlatformVersion.h"
#include "WebPageContent.h"
#include "PortMonitorBroker.h"
#include "PrintDriver.h"
#include "PrintTicketXmlDocument.h"
#include "ProductData.h"
#include "ProductStringLoader.h"
#include "Registry.h"
#include "SamplePrinterConfiguration.h"
#include "SampleMainPrinter.h"
#include "DriverJobFeatures.h"
#include "SampleProductData.h"
#include "SettingIdentifier.h"
#include "SimulatedOfficeDevice.h"
#include "Spooler.h"
#include "SpoolerMonitors.h"
#include "SpoolerPorts.h"
#include "TextResourceLoader.h"
#include "UiSessionWindows.h"
#include "ValueId.h"
#include "WorkflowObjectWithReusableDataModel.h"
#include "XDevmode.h"
#include "ProgramArgs.h"
#include "RootGeneration.h"

namespace fs = std::filesystem;
namespace DM = DataModelIds;

namespace {

using sampleproduct::kszLanguagePackage;
using sampleproduct::DefaultPsDevmode;
// The main job's printer, learned from the office device.
using officeprinter::kszPrinter;
// The office product's printer of the XPS print path, whose jobs the XPS
// filter pipeline prints, and its driver (the same files in the same folder).
constexpr char16_t kszXpsPrinter[] = u"Ordan Office C5540 MFP XPS";
constexpr char16_t kszXpsDriver[] = u"Ordan C55 XPS";
// The universal PostScript driver's printer of the sample package, whose
// jobs the PostScript plug-in sets up with the driver's fallback set-up.
constexpr char16_t kszPsPrinter[] = u"Ordan Universal PostScript";
constexpr char16_t kszPsDriver[] = u"Ordan UPD PS";
constexpr char16_t kszPsProductId[] = u"UPD0";
// The GPD core driver's private data in the printer's DEVMODE; the plug-in's
// private part follows it.
constexpr WORD kcbCorePart = 572;

// The job choices the program makes and reads back.
constexpr int kiJobCopies = 2;

CXString Windows(const fs::path& krHost) {
  const std::u16string w = plat::ToWindowsPath(krHost.string());
  return CXString(w.data(), static_cast<int>(w.size()));
}

fs::path ProgramFolder() {
  std::error_code ec;
  const fs::path oSelf = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path() : oSelf.parent_path();
}

// The printer's default DEVMODE as the core driver makes it: its usual
// public defaults, its private data and the plug-in's empty private part.
CoreDriverDevmode DefaultDevmode() {
  CoreDriverDevmode oDevmode(CoreDriverKind::Gpd, kcbCorePart, WORD(XDevmode::kdwOemDevmodeSize));
  XDevmode::ClearOemDevmode(reinterpret_cast<OEMDEV*>(oDevmode.CorePart() + kcbCorePart));
  return oDevmode;
}

// A driver of the maker by that name over the GPD core driver (of the
// office product), or the PostScript core driver with the PostScript plug-in
// among its files and named in its plug-in file (of the universal product);
// the product id stands where the driver's set-up puts it.
bool AddSampleDriver(const CXString& kcsDriverFolder, const char16_t* pszDriver, bool fPostScript = false) {
  std::u16string strDriver = pszDriver, strFolder = kcsDriverFolder.GetLpcwstr();
  std::u16string strPath = strFolder + (fPostScript ? u"\\pscript5.dll" : u"\\unidrv.dll"),
                 strData = strFolder + u"\\x" + (fPostScript ? kszPsProductId : sampleproduct::kszOfficeProductId) +
                           (fPostScript ? u"Q06Z.ppd" : u"Q06Z.gpd"),
                 strConfig = strFolder + (fPostScript ? u"\\ps5ui.dll" : u"\\unidrvui.dll"), strMaker = u"Ordan";
  // The plug-ins' modules among them: the workflow plug-in's name tells the
  // plug-ins which workflow the printer has.
  std::u16string strFiles;
  for (const char16_t* pszFile : {u"libtoolbase.so", u"libhubmodel.so", u"ticketsvc.dll", u"dlgplug.dll",
                                  u"flowplug.dll", u"libpanelkit.so", kszLanguagePackage,
                                  fPostScript ? u"inkpath.dll" : nullptr, fPostScript ? u"libdrawkit.so" : nullptr}) {
    if (pszFile == nullptr) continue;
    strFiles += strFolder + u"\\" + pszFile;
    strFiles.push_back(u'\0');
  }
  // The plug-in file too, so that the core driver refuses to print without it.
  if (fPostScript) {
    strFiles += strData.substr(0, strData.rfind(u'.')) + u".ini";
    strFiles.push_back(u'\0');
  }
  strFiles.push_back(u'\0');
  DRIVER_INFO_6W oDriver{};
  oDriver.cVersion = 3;
  oDriver.pName = strDriver.data();
  oDriver.pDriverPath = strPath.data();
  oDriver.pDataFile = strData.data();
  oDriver.pConfigFile = strConfig.data();
  oDriver.pDependentFiles = strFiles.data();
  oDriver.pszMfgName = strMaker.data();
  // The core PostScript driver loads the plug-ins its plug-in file names:
  // without it an application's job on the printer went without them.
  return AddPrinterDriverW(nullptr, 6, reinterpret_cast<LPBYTE>(&oDriver)) &&
         (!fPostScript || sampleproduct::WritePluginFile(strData, "inkpath.dll"));
}

// A local printer of the maker's driver whose model speaks the printer
// language given: the office product's model ("xps"), or the universal
// PostScript model ("postscript").
HANDLE AddSamplePrinter(const char16_t* pszName, const char16_t* pszDriver, const char16_t* pszPdl) {
  std::u16string strName = pszName, strDriver = pszDriver, strPort = u"LPT1:";
  CoreDriverDevmode oDefault = std::u16string(pszPdl) == u"postscript" ? DefaultPsDevmode() : DefaultDevmode();
  PRINTER_INFO_2W oPrinter{};
  oPrinter.pPrinterName = strName.data();
  oPrinter.pDriverName = strDriver.data();
  oPrinter.pPortName = strPort.data();
  oPrinter.pDevMode = oDefault.Get();
  HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&oPrinter));
  if (h == nullptr) return nullptr;
  // What the driver's set-up leaves in the printer data: the product, its
  // model, the printer language and colour of the model, and the finished
  // installation.
  const bool kfIdentified = std::u16string(pszPdl) == u"postscript"
                                ? sampleproduct::SetDriverText(h, u"xProdUID", kszPsProductId) &&
                                      sampleproduct::SetDriverText(h, u"xModelId", kszPsPrinter) &&
                                      sampleproduct::SetDriverText(h, u"xPDL", pszPdl) &&
                                      sampleproduct::SetDriverText(h, u"xColor", u"color")
                                : sampleproduct::SetDriverText(h, u"xProdUID", sampleproduct::kszOfficeProductId) &&
                                      sampleproduct::SetDriverText(h, u"xModelId", sampleproduct::kszOfficeModel) &&
                                      sampleproduct::SetDriverText(h, u"xPDL", pszPdl) &&
                                      sampleproduct::SetDriverText(h, u"xColor", u"color");
  if (!kfIdentified) {
    ClosePrinter(h);
    return nullptr;
  }
  PrintDriver::SetInstallationState(h, INSTALLSTATE_COMPLETED);
  return h;
}

// The driver's default PDL-encryption password, a setting of the machine
// that the devices of the site share. The sample printer has no site: its
// installation makes one of 29 printable characters from the platform's
// random source. A password already configured stays.
bool ConfigureDefaultPdlPassword() {
  if (!PDLEncryption::GetDefaultPassword().IsEmpty()) return true;
  HCRYPTPROV hProvider = 0;
  if (!CryptAcquireContextW(&hProvider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT)) return false;
  BYTE abRandom[PDLEncryption::kcchDefaultPassword] = {};
  const bool fRandom = CryptGenRandom(hProvider, sizeof(abRandom), abRandom);
  CryptReleaseContext(hProvider, 0);
  if (!fRandom) return false;
  // The 94 printable characters from "!" to "~"; the small bias of the
  // modulo costs less than a bit of the password's 190.
  std::u16string strPassword;
  for (BYTE b : abRandom) strPassword.push_back(static_cast<char16_t>(0x21 + b % 94));
  std::memset(abRandom, 0, sizeof(abRandom));
  const bool fStored = PDLEncryption::StoreDefaultPassword(CXString(strPassword.c_str()));
  strPassword.assign(strPassword.size(), u'\0');
  return fStored;
}

// The two passcode-scrambler keys, likewise the site's: made at random once.
// The wide key's units lie from "@" to "E", so that a digit passcode
// scrambles to printable characters a PJL value carries unchanged.
bool ConfigureScramblerKeys() {
  if (!PDLEncryption::GetScramblerKey().IsEmpty() && !PDLEncryption::GetWideScramblerKey().IsEmpty()) return true;
  HCRYPTPROV hProvider = 0;
  if (!CryptAcquireContextW(&hProvider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT)) return false;
  BYTE abRandom[30] = {};
  const bool fRandom = CryptGenRandom(hProvider, sizeof(abRandom), abRandom);
  CryptReleaseContext(hProvider, 0);
  if (!fRandom) return false;
  std::u16string strKey;
  std::u16string strWideKey;
  for (int i = 0; i < 20; ++i) strKey.push_back(static_cast<char16_t>(0x21 + abRandom[i] % 94));
  for (int i = 20; i < 30; ++i) strWideKey.push_back(static_cast<char16_t>(0x40 + abRandom[i] % 6));
  std::memset(abRandom, 0, sizeof(abRandom));
  return PDLEncryption::StoreScramblerKeys(CXString(strKey.c_str()), CXString(strWideKey.c_str()));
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

// The printer's languages as its set-up and initialisation leave them.
bool InstallLanguages(HANDLE hPrinter) { return sampleproduct::InstallLanguages(hPrinter, ProgramFolder()); }

int Fail(const char* pszWhat) {
  std::fprintf(stderr, "samplemodel: %s%s\n", pszWhat, progargs::FullDiskNote(plat::PlatformRoot::Get()).c_str());
  return 1;
}

// A document the model writes; false, said in one line naming the file and
// its disk, when it is not written (a full disk): the translator's own
// words, a developer's, go to the debug log.
// A result's part beside it, named as a killed writer's parts are swept.
fs::path PartOf(const fs::path& krFile) { return krFile.string() + ".part-" + std::to_string(getpid()) + "-0"; }

// A part written whole takes the result's name: a run stopped on the way
// leaves the older result or the new one, never none or a cut one.
bool Settle(const fs::path& krPart, const fs::path& krFile) {
  std::error_code ec;
  if (fs::exists(krPart, ec) && ::rename(krPart.c_str(), krFile.c_str()) == 0) return true;
  fs::remove(krPart, ec);
  return false;
}

bool SaveWhole(const fs::path& krFile, const std::string& krstrBytes) {
  std::string strWhy;
  return progargs::WriteWholeFile(krFile.string(), krstrBytes, strWhy);
}

bool ExportDocument(const fs::path& krFile, const std::function<void(const CXString&)>& krfnExport) {
  std::error_code ec;
  progargs::RemoveLeftParts(krFile.string());
  const fs::path kPart = PartOf(krFile);
  try {
    krfnExport(Windows(kPart));
  } catch (const std::exception&) {
    fs::remove(kPart, ec);
  }
  if (Settle(kPart, krFile)) return true;
  std::fprintf(stderr, "samplemodel: %s cannot be written%s\n", krFile.string().c_str(),
               progargs::FullDiskNote(krFile.parent_path().string()).c_str());
  return false;
}

// The maker's port monitor, through which a program writes the printer's
// low-rights storage (the capability records among it); removed with the
// broker it started when the program is done.
class PortMonitorInstallation {
 public:
  PortMonitorInstallation() { plat::PortMonitorBroker::Install(); }
  ~PortMonitorInstallation() { plat::SetXcvMonitorHandler(plat::PortMonitorBroker::MonitorName(), nullptr); }
  PortMonitorInstallation(const PortMonitorInstallation&) = delete;
  PortMonitorInstallation& operator=(const PortMonitorInstallation&) = delete;
};

// One job's model as a plug-in builds it over a DEVMODE: the device data (the
// device interface of the learned printer's device), the device capabilities
// and the platform feature manager among its sources, the printer's
// application feature services answering its platform questions. The DEVMODE
// is the printer's default one when none is given.
class JobModel {
 public:
  JobModel(HANDLE hPrinter, DEVMODEW* pDevmode, ProductData& roProduct, const CXString& krcsDriverFolder,
           DataSource& roDevice, DataSource* poFurtherDevice = nullptr)
      : m_oLoader(roProduct) {
    if (pDevmode != nullptr) {
      m_oXDevmode.Initialize(pDevmode);
    } else {
      m_oXDevmode.InitializeWithUserDefaultDevmode(hPrinter);
    }
    m_oCapabilities.Initialize(hPrinter, 2, false);
    m_apoServices = std::make_unique<ApplicationFeatureServices>(&roProduct, &m_oLoader, m_oXDevmode.GetPPublicDevmode(),
                                                                 hPrinter, &m_oCapabilities);
    m_apoManager = MsFeatureManager::CreateMsFeatureManagerFromDevmode(
        hPrinter, m_oXDevmode, MsFeatureManager::CONTEXT_PROVIDER_AND_WORKFLOW, nullptr, m_apoServices.get());
    m_apoModel = std::make_unique<DataModelManager>(DM::DM_MODE_DOCUMENT, krcsDriverFolder, m_oLoader,
                                                    m_apoServices.get(), false, false);
    std::vector<DataSource*> vpoSources{&roDevice, &m_oCapabilities, m_apoManager.get()};
    if (poFurtherDevice != nullptr) vpoSources.push_back(poFurtherDevice);
    m_apoModel->PopulateFromSourceData(vpoSources, true);
    m_apoManager->SetCurrentMsPublicAndPrivateDmSettingsInDataModel(Services(), MsFeatureManager::MODE_ALL);
  }
  ~JobModel() {
    // The model goes before its sources and services.
    m_apoModel.reset();
    m_apoManager.reset();
    m_apoServices.reset();
  }
  JobModel(const JobModel&) = delete;
  JobModel& operator=(const JobModel&) = delete;

  DataModelFeatureServices& Services() {
    return static_cast<DataModelFeatureServices&>(m_apoModel->GetFeatureServices());
  }
  DataModelManager& Model() { return *m_apoModel; }
  // The current settings into the DEVMODE; the records the model computed
  // into the printer's store.
  bool WriteBack() {
    m_apoManager->GetCurrentSettingsAndWriteToMsDevmode(Services(), MsFeatureManager::MODE_ALL, true);
    return m_oCapabilities.SaveModifiedCaches();
  }
  // The whole DEVMODE: public part and private bytes.
  std::vector<BYTE> DevmodeBytes() {
    const DEVMODEW* kpDevmode = m_oXDevmode.GetPPublicDevmode();
    const BYTE* kpb = reinterpret_cast<const BYTE*>(kpDevmode);
    return std::vector<BYTE>(kpb, kpb + kpDevmode->dmSize + kpDevmode->dmDriverExtra);
  }

 private:
  ProductStringLoader m_oLoader;
  XDevmode m_oXDevmode;
  MSDeviceCapabilities m_oCapabilities;
  std::unique_ptr<ApplicationFeatureServices> m_apoServices;
  std::unique_ptr<MsFeatureManager> m_apoManager;
  std::unique_ptr<DataModelManager> m_apoModel;
};

// The choices of a job's current settings, as a line of text.
std::string ChoicesText(DataModelFeatureServices& roServices, int& riCopies, DM::tagValueEnum& reSides) {
  roServices.GetIntegerFeature(SettingIdentifier(DM::FEAT_MS_COPIES)).GetValue(riCopies, DM::E_UNSUPPORTED_OK);
  reSides = roServices.GetOptionFeature(SettingIdentifier(DM::FEAT_SIDES)).GetValue().GetValueEnum();
  return "copies " + std::to_string(riCopies) + ", sides " +
         (reSides == DM::VAL_SIDES_TWO_SIDED_LONG_EDGE ? std::string("two-sided-long-edge")
                                                 : std::to_string(int(reSides)));
}

// One capability query as another process asks it: the count first, then the
// answer into a buffer of that many slots of the given size.
template <typename Slot>
bool Query(MSDeviceCapabilities& roCaps, HANDLE hPrinter, WORD wCapability, DWORD cSlotUnits, std::vector<Slot>& rv) {
  constexpr DWORD kdwNoCount = 0xFFFFFFFFu;
  DWORD dwCount = 0;
  if (FAILED(roCaps.DeviceCapabilitiesHandler(nullptr, hPrinter, kszPrinter, wCapability, nullptr, nullptr, nullptr,
                                              kdwNoCount, &dwCount)) ||
      dwCount == 0 || dwCount == kdwNoCount) {
    return false;
  }
  rv.assign(size_t(dwCount) * cSlotUnits, Slot{});
  DWORD dwWritten = 0;
  if (FAILED(roCaps.DeviceCapabilitiesHandler(nullptr, hPrinter, kszPrinter, wCapability, rv.data(), nullptr, nullptr,
                                              dwCount, &dwWritten)) ||
      dwWritten == 0 || dwWritten > dwCount) {
    return false;
  }
  rv.resize(size_t(dwWritten) * cSlotUnits);
  return true;
}

std::string NamesLine(const char* pszName, const std::vector<WCHAR>& krv, DWORD cchSlot) {
  std::string str = pszName;
  str += ':';
  for (size_t i = 0; i + cchSlot <= krv.size(); i += cchSlot) {
    std::vector<WCHAR> vName(krv.begin() + i, krv.begin() + i + cchSlot);
    vName.push_back(0);
    str += " \"" + platnet::Utf8(vName.data()) + "\"";
  }
  return str + "\n";
}

template <typename Number>
std::string NumbersLine(const char* pszName, const std::vector<Number>& krv) {
  std::string str = pszName;
  str += ':';
  for (Number n : krv) str += " " + std::to_string(n);
  return str + "\n";
}

// The paper, bin and resolution answers of the printer's stored records,
// through an instance of their own bound to a handle of their own; false
// with why: records that do not answer, or a file that cannot be written.
bool WriteDeviceCapabilities(const fs::path& krPath, std::string& rstrWhy) {
  rstrWhy = "the stored capability records do not answer";
  std::u16string strName = kszPrinter;
  HANDLE hPrinter = nullptr;
  if (!OpenPrinterW(strName.data(), &hPrinter, nullptr)) return false;
  std::string strText;
  bool fAnswered = true;
  {
    MSDeviceCapabilities oReader;
    oReader.Initialize(hPrinter, 2, true);
    using DevCapsRecords::kcchBinName;
    using DevCapsRecords::kcchPaperName;
    std::vector<WCHAR> vPaperNames, vBinNames;
    std::vector<WORD> vPapers, vBins;
    std::vector<LONG> vResolutions;
    fAnswered = Query(oReader, hPrinter, DC_PAPERNAMES, kcchPaperName, vPaperNames) &&
                Query(oReader, hPrinter, DC_PAPERS, 1, vPapers) &&
                Query(oReader, hPrinter, DC_BINNAMES, kcchBinName, vBinNames) &&
                Query(oReader, hPrinter, DC_BINS, 1, vBins) &&
                Query(oReader, hPrinter, DC_ENUMRESOLUTIONS, 2, vResolutions);
    if (fAnswered) {
      strText += NamesLine("DC_PAPERNAMES", vPaperNames, kcchPaperName);
      strText += NumbersLine("DC_PAPERS", vPapers);
      strText += NamesLine("DC_BINNAMES", vBinNames, kcchBinName);
      strText += NumbersLine("DC_BINS", vBins);
      strText += "DC_ENUMRESOLUTIONS:";
      for (size_t i = 0; i + 1 < vResolutions.size(); i += 2) {
        strText += " " + std::to_string(vResolutions[i]) + "x" + std::to_string(vResolutions[i + 1]);
      }
      strText += "\n";
    }
  }
  ClosePrinter(hPrinter);
  if (!fAnswered) return false;
  if (SaveWhole(krPath, strText)) return true;
  rstrWhy = krPath.string() + " cannot be written" + progargs::FullDiskNote(krPath.parent_path().string());
  return false;
}

std::string ReadFile(const fs::path& krPath) {
  std::ifstream in(krPath, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The job's print ticket: an empty Print Schema ticket with the job ticket in
// front and the DEVMODE's snapshot behind, saved to the file. Then the file
// is read as a filter reads the ticket it gets; true when its DEVMODE is the
// one given, byte for byte.
// A Print Schema ticket with nothing of its own beyond the name spaces (the
// private one among them); null when it cannot be made.
XmlRef<IXMLDOMDocument2> EmptyPrintTicket() {
  using namespace PrintSchema;
  const std::u16string kstrTicket =
      std::u16string(u"<?xml version=\"1.0\"?>\n<psf:PrintTicket version=\"1\" xmlns:psf=\"") +
      FRAMEWORK_NS_URI + u"\" xmlns:psk=\"" + KEYWORDS_NS_URI + u"\" xmlns:xsi=\"" + XSI_NS_URI +
      u"\" xmlns:xsd=\"" + XSD_NS_URI + u"\" xmlns:vq=\"" + PRIVATE_KEYWORDS_NS_URI +
      u"\"></psf:PrintTicket>";
  XmlRef<IXMLDOMDocument2> apoDom;
  VARIANT_BOOL fLoaded = VARIANT_FALSE;
  if (FAILED(CreateDOMDocument(apoDom)) || apoDom->loadXML(kstrTicket, fLoaded) != S_OK || !fLoaded) return {};
  return apoDom;
}

bool WritePrintTicket(const fs::path& krPath, const std::string& krJobTicket, std::vector<BYTE> vDevmode,
                      bool& rfSameDevmode) {
  XmlRef<IXMLDOMDocument2> apoDom = EmptyPrintTicket();
  if (!apoDom.get()) return false;
  VARIANT_BOOL fLoaded = VARIANT_FALSE;
  std::string strXml;
  {
    PrintTicketXmlDocument oTicket(apoDom.get());
    const BYTE* kpbJobTicket = reinterpret_cast<const BYTE*>(krJobTicket.data());
    oTicket.CreateOrdanJtkfParameterInit(ByteBuffer(kpbJobTicket, static_cast<DWORD>(krJobTicket.size())));
    DEVMODEW* pDevmode = reinterpret_cast<DEVMODEW*>(vDevmode.data());
    if (oTicket.AddOrReplacePageDevmodeSnapshotInPrintTicket(pDevmode) != S_OK ||
        apoDom->saveToBytes(strXml) != S_OK) {
      return false;
    }
  }
  if (!SaveWhole(krPath, strXml)) return false;

  const std::string kstrRead = ReadFile(krPath);
  XmlRef<IXMLDOMDocument2> apoRead;
  if (FAILED(CreateDOMDocument(apoRead)) ||
      apoRead->loadBytes(kstrRead.data(), kstrRead.size(), fLoaded) != S_OK || !fLoaded) {
    return false;
  }
  PrintTicketXmlDocument oRead(apoRead.get());
  ByteBuffer bufDevmode;
  const HRESULT khr = oRead.GetDevmodeFromPrintTicket(bufDevmode);
  rfSameDevmode = khr == S_OK && std::vector<BYTE>(bufDevmode.begin(), bufDevmode.end()) == vDevmode;
  return SUCCEEDED(khr);
}

// The provider's export for XPS filters, as a filter finds it in the module
// (its C++ name: the filter and the provider share the ticket's class).
using GenerateJtkfFromXpsFilterExport = decltype(&GenerateJtkfFromXpsFilter);
constexpr char kszGenerateJtkfFromXpsFilter[] =
    "_Z25GenerateJtkfFromXpsFiltermPvS_P16IPrintCoreHelperP22PrintTicketXmlDocumentR10ByteBufferN12DataModelIds12tagValueEnumE";

// The UI plug-in's export that validates a DEVMODE for printing: the job's
// complete model over it, the DEVMODE carrying the model's settings after.
using OrdanUiValidateExport = WorkflowObjectWithReusableDataModel* (*)(HANDLE, DEVMODEW*, IPrintCoreHelper*);

// The job's DEVMODE as the application hands it to the spooler once the UI
// plug-in (loaded from the driver folder by full path) has validated it: its
// private part holds the model's settings, the job-ticket switch among them.
// Empty when the plug-in builds no model.
std::vector<BYTE> ValidatedDevmode(HANDLE hPrinter, const CXString& krcsDriverFolder, std::vector<BYTE> vDevmode) {
  const CXString kcsPlugin = krcsDriverFolder + CXString(u"\\dlgplug.dll");
  const HMODULE khPlugin = LoadLibraryExW(kcsPlugin.GetLpcwstr(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (khPlugin == nullptr) return {};
  std::vector<BYTE> vValidated;
  const auto kpfnValidate = reinterpret_cast<OrdanUiValidateExport>(reinterpret_cast<void (*)()>(
      GetProcAddress(khPlugin, "OrdanUiInstantiateDataModelAndValidatePrintTimeDevmode")));
  if (kpfnValidate != nullptr) {
    // The model's code is the plug-in's: it goes before the module does.
    std::unique_ptr<WorkflowObjectWithReusableDataModel> apoModel(
        kpfnValidate(hPrinter, reinterpret_cast<DEVMODEW*>(vDevmode.data()), nullptr));
    if (apoModel != nullptr && apoModel->IsWorkflowInitialized()) {
      const DEVMODEW* kpDevmode = static_cast<XDevmode*>(apoModel->GetXDevmode())->GetPPublicDevmode();
      const BYTE* kpb = reinterpret_cast<const BYTE*>(kpDevmode);
      vValidated.assign(kpb, kpb + kpDevmode->dmSize + kpDevmode->dmDriverExtra);
    }
  }
  FreeLibrary(khPlugin);
  return vValidated;
}

// The process as the spooler running as the local system account, for the
// scope's lifetime.
class SpoolerOwnAccount {
 public:
  SpoolerOwnAccount() : m_oIdentity(plat::Identity::Current()), m_eKind(plat::GetProcessKind()) {
    plat::SetProcessKind(plat::ProcessKind::Spooler);
    plat::Identity::SetProcess(plat::Identity::LocalSystem());
  }
  ~SpoolerOwnAccount() {
    plat::Identity::SetProcess(m_oIdentity);
    plat::SetProcessKind(m_eKind);
  }
  SpoolerOwnAccount(const SpoolerOwnAccount&) = delete;
  SpoolerOwnAccount& operator=(const SpoolerOwnAccount&) = delete;

 private:
  const plat::Identity m_oIdentity;
  const plat::ProcessKind m_eKind;
};

// The office product's printer learned from its device as a printer's
// initialisation learns it, in the spooler as its own account: the learned
// model lands in the spooler's copy of the printer's data, from which every
// account's first use seeds its own (learned as one account, the model was
// that account's alone, and another's job with the device off had no
// finisher). False with the reason as LearnOfficePrinter gives it.
bool LearnForEveryAccount(HANDLE hPrinter, const fs::path& krCapabilities,
                          officeprinter::LearnedOptions& roLearned, std::string& rstrWhy,
                          const char16_t* pszPrinter = officeprinter::kszPrinter) {
  const SpoolerOwnAccount koSpooler;
  return officeprinter::LearnOfficePrinter(hPrinter, krCapabilities, roLearned, rstrWhy, pszPrinter);
}

// An XPS job as the filter pipeline meets it, on the office product's printer
// of the XPS print path (installed here and learned from the device like the
// first): a spooled job
// whose print ticket carries the snapshot of the job's DEVMODE (devmode.bin
// as the UI plug-in validated it); the print ticket provider, loaded from the
// driver folder by full path, generates the job's ticket, which is saved to
// the file. The reason when there is none.
bool WriteXpsJobTicket(const fs::path& krPath, std::vector<BYTE> vDevmode, const CXString& krcsDriverFolder,
                       std::string& rstrWhy) {
  HANDLE hPrinter = AddSampleDriver(krcsDriverFolder, kszXpsDriver)
                        ? AddSamplePrinter(kszXpsPrinter, kszXpsDriver, u"xps")
                        : nullptr;
  if (hPrinter == nullptr ||
      !sampleproduct::InstallPackage(hPrinter, sampleproduct::SimulatedOfficeDevice::ProductPackage()) ||
      !InstallLanguages(hPrinter)) {
    if (hPrinter != nullptr) ClosePrinter(hPrinter);
    rstrWhy = "the office printer of the XPS print path cannot be installed";
    return false;
  }
  officeprinter::LearnedOptions oLearned;
  if (!LearnForEveryAccount(hPrinter, {}, oLearned, rstrWhy, kszXpsPrinter)) {
    ClosePrinter(hPrinter);
    return false;
  }
  std::vector<BYTE> vValidated = ValidatedDevmode(hPrinter, krcsDriverFolder, std::move(vDevmode));
  XmlRef<IXMLDOMDocument2> apoDom = EmptyPrintTicket();
  if (vValidated.empty() || !apoDom.get()) {
    rstrWhy = vValidated.empty() ? "the UI plug-in validates no DEVMODE of the XPS job" : "no print ticket is made";
    ClosePrinter(hPrinter);
    return false;
  }
  const CXString kcsProvider = krcsDriverFolder + CXString(u"\\ticketsvc.dll");
  const HMODULE khProvider = LoadLibraryExW(kcsProvider.GetLpcwstr(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  const auto kpfnGenerate = khProvider == nullptr
                                ? nullptr
                                : reinterpret_cast<GenerateJtkfFromXpsFilterExport>(reinterpret_cast<void (*)()>(
                                      GetProcAddress(khProvider, kszGenerateJtkfFromXpsFilter)));
  ByteBuffer bufJobTicket;
  HRESULT hr = E_FAIL;
  if (kpfnGenerate == nullptr) {
    rstrWhy = khProvider == nullptr ? "the print ticket provider does not load from the driver folder"
                                    : "the print ticket provider has no export for XPS filters";
  } else {
    std::u16string strDocument = u"XPS job", strType = u"RAW";
    DOC_INFO_1W oDoc{strDocument.data(), nullptr, strType.data()};
    const DWORD kdwJob = StartDocPrinterW(hPrinter, 1, reinterpret_cast<LPBYTE>(&oDoc));
    if (kdwJob == 0) {
      rstrWhy = "the spooler starts no job";
    } else {
      PrintTicketXmlDocument oTicket(apoDom.get());
      if (oTicket.AddOrReplacePageDevmodeSnapshotInPrintTicket(reinterpret_cast<DEVMODEW*>(vValidated.data())) != S_OK)
        rstrWhy = "the print ticket takes no DEVMODE snapshot";
      else
        hr = kpfnGenerate(kdwJob, nullptr, hPrinter, nullptr, &oTicket, bufJobTicket, DM::VAL_UNSPECIFIED);
      if (hr != S_OK && rstrWhy.empty()) rstrWhy = "the XPS job gets no job ticket (" + std::to_string(static_cast<long>(hr)) + ")";
    }
  }
  if (khProvider != nullptr) FreeLibrary(khProvider);
  ClosePrinter(hPrinter);
  if (hr != S_OK) return false;
  if (SaveWhole(krPath, std::string(reinterpret_cast<const char*>(bufJobTicket.data()), bufJobTicket.size()))) return true;
  rstrWhy = "the XPS job's ticket cannot be saved";
  return false;
}

// A child of the run, as fork makes it: the run's interruption ends it, and
// so does the run's end by a kill (the child is sent SIGTERM then).
pid_t StartChild() {
  const pid_t kParent = getpid();
  const pid_t kPid = fork();
  if (kPid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != kParent) _exit(1);  // the run ended before the child could hear of it
  } else if (kPid > 0) {
    progargs::AddInterruptionChild(kPid);
  }
  return kPid;
}

// waitpid of a child StartChild made: one that ended is the run's no more.
pid_t WaitChild(pid_t pid, int* piStatus, int iOptions = 0) {
  const pid_t kEnded = waitpid(pid, piStatus, iOptions);
  if (kEnded == pid) progargs::RemoveInterruptionChild(pid);
  return kEnded;
}

// The folders ".pages.part-PID" of runs that ended while Ghostscript drew.
constexpr char kszRenderPrefix[] = ".pages.part-";
void RemoveLeftRenderings(const fs::path& krDir) {
  std::error_code ec;
  for (fs::directory_iterator it(krDir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string kstrName = it->path().filename().string();
    if (kstrName.rfind(kszRenderPrefix, 0) != 0) continue;
    const std::string kstrPid = kstrName.substr(sizeof kszRenderPrefix - 1);
    if (kstrPid.empty() || kstrPid.size() > 9 || kstrPid.find_first_not_of("0123456789") != std::string::npos) continue;
    if (progargs::OwnerOfPathEnded(it->path().c_str(), std::stol(kstrPid))) {
      std::error_code ecGone;
      fs::remove_all(it->path(), ecGone);
    }
  }
}

// Ghostscript renders the PostScript into krDir/page-N.png at 72 dpi, its
// output and messages going to gs.log there; the pages in order, none when
// Ghostscript fails or says anything on standard error. It draws them in a
// folder of their own, whence they replace the older pages once all are
// drawn: a run stopped on the way leaves the older pages or the new, whole.
std::vector<fs::path> RenderPages(const std::string& krstrPostScript, const fs::path& krDir, std::string& rstrWhy) {
  static constexpr char kszGhostscript[] = "/usr/bin/gs";
  const fs::path kInput = krDir / "job.ps", kLog = krDir / "gs.log", kErrors = krDir / "gs.err";
  std::error_code ec;
  RemoveLeftRenderings(krDir);
  const fs::path kDrawn = krDir / (kszRenderPrefix + std::to_string(getpid()));
  fs::remove_all(kDrawn, ec);
  fs::create_directories(kDrawn, ec);
  struct Held {
    int fd;
    fs::path path;
    ~Held() {
      std::error_code ecGone;
      fs::remove_all(path, ecGone);
      if (fd >= 0) close(fd);
    }
  } const koDrawn{progargs::HoldForOwner(kDrawn.c_str()), kDrawn};
  {
    std::ofstream out(kInput, std::ios::binary);
    out << krstrPostScript;
    if (!out.good()) {
      rstrWhy = "the job's PostScript cannot be saved for Ghostscript";
      return {};
    }
  }
  // Ghostscript runs in the folder and is given the names inside it only:
  // it reads its file names as UTF-8 and drops the bytes of any other.
  std::vector<std::string> vArgs{kszGhostscript, "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r72",
                                 "-sOutputFile=page-%d.png", "../" + kInput.filename().string()};
  std::vector<char*> vArgv;
  for (std::string& rstr : vArgs) vArgv.push_back(rstr.data());
  vArgv.push_back(nullptr);
  const pid_t kPid = StartChild();
  if (kPid == 0) {
    const int kfdOut = open(kLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int kfdErr = open(kErrors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (kfdOut < 0 || kfdErr < 0 || chdir(kDrawn.c_str()) != 0) _exit(126);
    dup2(kfdOut, STDOUT_FILENO);
    dup2(kfdErr, STDERR_FILENO);
    execv(kszGhostscript, vArgv.data());
    _exit(127);
  }
  int iStatus = 0;
  if (kPid < 0 || WaitChild(kPid, &iStatus) != kPid || !WIFEXITED(iStatus) || WEXITSTATUS(iStatus) != 0) {
    rstrWhy = "Ghostscript does not render the job (see " + kLog.string() + ")";
    return {};
  }
  if (fs::file_size(kErrors, ec) != 0 || ec) {
    rstrWhy = "Ghostscript reports errors on the job (see " + kErrors.string() + ")";
    return {};
  }
  fs::remove(kErrors, ec);
  std::vector<fs::path> vPages;
  for (int i = 1; fs::exists(kDrawn / ("page-" + std::to_string(i) + ".png"), ec); ++i) {
    const std::string kstrPage = "page-" + std::to_string(i) + ".png";
    if (::rename((kDrawn / kstrPage).c_str(), (krDir / kstrPage).c_str()) != 0) {
      rstrWhy = (krDir / kstrPage).string() + " cannot be written" + progargs::FullDiskNote(krDir.string());
      return {};
    }
    vPages.push_back(krDir / kstrPage);
  }
  // The older job's further pages are not this one's.
  for (size_t i = vPages.size() + 1; fs::exists(krDir / ("page-" + std::to_string(i) + ".png"), ec); ++i)
    fs::remove(krDir / ("page-" + std::to_string(i) + ".png"), ec);
  return vPages;
}

// The PostScript part of a PJL job: what follows the language switch's line
// up to the next universal exit language sequence; empty without a switch.
std::string PostScriptPart(const std::string& krstrJob) {
  static constexpr char kszUel[] = "\033%-12345X";
  const size_t kSwitch = krstrJob.find("@PJL ENTER LANGUAGE");
  const size_t kLineEnd = kSwitch == std::string::npos ? kSwitch : krstrJob.find('\n', kSwitch);
  if (kLineEnd == std::string::npos) return std::string();
  const size_t kEnd = krstrJob.find(kszUel, kLineEnd + 1);
  return krstrJob.substr(kLineEnd + 1, kEnd == std::string::npos ? std::string::npos : kEnd - kLineEnd - 1);
}

// A three-page document printed on the universal PostScript model's printer
// (installed and configured like the others) the way the platform prints
// it: the job's DEVMODE (portrait A4) as the UI plug-in validates it, the
// core PostScript driver with the PostScript plug-in loaded from the driver
// folder by full path, the spooler's job with every block the core driver
// wrote; the job's data is saved as "job.prn" and its PostScript rendered
// into "page-N.png". The reason when the job or its pages are missing.
bool PrintPostScriptJob(const fs::path& krOutput, const CXString& krcsDriverFolder, fs::path& rJob,
                        std::vector<fs::path>& rvPages, std::string& rstrWhy) {
  HANDLE hPrinter = AddSampleDriver(krcsDriverFolder, kszPsDriver, true)
                        ? AddSamplePrinter(kszPsPrinter, kszPsDriver, u"postscript")
                        : nullptr;
  if (hPrinter == nullptr ||
      !sampleproduct::InstallPackage(hPrinter, fs::path(ORDAN_SAMPLE_UNIVERSAL_PRODUCT_DATA)) ||
      !InstallLanguages(hPrinter)) {
    if (hPrinter != nullptr) ClosePrinter(hPrinter);
    rstrWhy = "the universal PostScript printer cannot be installed";
    return false;
  }
  // The universal model learns the device it prints on: the office product's
  // package beside its own names the device's model.
  bool fConfigured = sampleproduct::InstallPackage(hPrinter, sampleproduct::SimulatedOfficeDevice::ProductPackage());
  {
    // Learned as the printer's initialisation learns it, in the spooler as
    // its own account: the learned model lands in the spooler's copy of the
    // printer's data, from which every account's first use seeds its own.
    const SpoolerOwnAccount koSpooler;
    ProductData oProduct(hPrinter, CXString(kszPsPrinter), ProductData::MT_MODEL_NAME, CXString());
    std::unique_ptr<DeviceInterface> apoDevice =
        fConfigured && oProduct.IsValidated() ? officeprinter::OpenOfficeDevice(hPrinter, kszPsPrinter, oProduct, rstrWhy)
                                              : nullptr;
    fConfigured = apoDevice != nullptr && sampleproduct::ConfigurePrinterModel(hPrinter, nullptr, true, apoDevice.get());
  }
  if (!fConfigured) {
    ClosePrinter(hPrinter);
    if (rstrWhy.empty()) rstrWhy = "the universal PostScript printer cannot be learned from the device";
    return false;
  }
  CoreDriverDevmode oDefault = DefaultPsDevmode();
  const BYTE* kpbDefault = reinterpret_cast<const BYTE*>(oDefault.Get());
  std::vector<BYTE> vDevmode =
      ValidatedDevmode(hPrinter, krcsDriverFolder, std::vector<BYTE>(kpbDefault, kpbDefault + oDefault.Size()));
  if (vDevmode.empty()) {
    ClosePrinter(hPrinter);
    rstrWhy = "the UI plug-in validates no DEVMODE of the PostScript job";
    return false;
  }
  DWORD dwJob = 0;
  {
    CoreDriverPs oCore;
    const CXString kcsPlugin = krcsDriverFolder + CXString(u"\\inkpath.dll");
    if (!oCore.LoadPlugin(kcsPlugin.GetLpcwstr())) {
      rstrWhy = "the PostScript plug-in does not load from the driver folder";
    } else if (oCore.StartPlugin(kszPsPrinter) != S_OK) {
      rstrWhy = "the PostScript plug-in does not start";
    } else if (oCore.EnablePdev(hPrinter, reinterpret_cast<DEVMODEW*>(vDevmode.data())) != S_OK) {
      rstrWhy = "the PostScript plug-in enables no PDEV";
    } else {
      if (!oCore.PrintJob(u"Sample document", 0, 3) || oCore.SpoolWriteFailed() || oCore.SpoolJobId() == 0)
        rstrWhy = "the core PostScript driver does not print the job";
      else
        dwJob = oCore.SpoolJobId();
      oCore.DisablePdev();
    }
    oCore.Unload();
  }
  ClosePrinter(hPrinter);
  std::vector<BYTE> vJob;
  if (dwJob == 0) return false;
  if (!plat::ReadJobData(dwJob, &vJob) || vJob.empty()) {
    rstrWhy = "the spooler's job holds no data";
    return false;
  }
  rJob = krOutput / "job.prn";
  if (!SaveWhole(rJob, std::string(vJob.begin(), vJob.end()))) {
    rstrWhy = "the job's data cannot be saved";
    return false;
  }
  const std::string kstrPostScript = PostScriptPart(std::string(vJob.begin(), vJob.end()));
  if (kstrPostScript.empty()) {
    rstrWhy = "the job has no PostScript part";
    return false;
  }
  rvPages = RenderPages(kstrPostScript, krOutput, rstrWhy);
  return !rvPages.empty();
}

// The document and the choices an application makes through the driver
// settings interface.
struct MainJobSetting {
  const char* pszOption;
  const char* pszValue;
  const char* pszName;  // the attribute the option sets
};
const MainJobSetting kaMainJobSettings[] = {{"--setting", "media-size-name=iso-a4", "media-size-name"},
                                            {"--copies", "2", "kvnd-ms-copies"},
                                            {"--sides", "two-sided-long-edge", "sides"},
                                            {"--watermark", "1", "kvnd-watermark"},
                                            {"--user", "alice", "user-name.alias"}};
// The office printer's second job: the main job's choices with tray 2 and
// its media type, colour, a staple top-left and two-hole punch, no booklet,
// and secure print with a PIN.
const MainJobSetting kaOfficeJobSettings[] = {
    {"--setting", "media-size-name=iso-a4", "media-size-name"},
    {"--copies", "2", "kvnd-ms-copies"},
    {"--sides", "two-sided-long-edge", "sides"},
    {"--user", "alice", "user-name.alias"},
    {"--setting", "media-col/input-tray=tray-2", "media-col/input-tray"},
    // The job's own media type, the one its ticket names ("media-type.alias"
    // is the printed page's, which tray 2's loaded media decides).
    {"--setting", "media-col/media-type=stationery-recycled", "media-col/media-type"},
    {"--setting", "color-effects-type=color", "color-effects-type"},
    // The finisher staples and punches one job together in its multiple
    // finishing mode.
    {"--setting", "kvnd-ui-finshing-multi-flag=true", "kvnd-ui-finshing-multi-flag"},
    {"--setting", "stapling.helper=one-staple-left-corner", "stapling.helper"},
    {"--setting", "kvnd-ui-finshing-2-hole-punch=kvnd-93", "kvnd-ui-finshing-2-hole-punch"},
    {"--setting", "kvnd-booklet=false", "kvnd-booklet"},
    {"--setting", "override-secure-print-pin-and-set-job-type.helper=4711", "override-secure-print-pin-and-set-job-type.helper"}};

// Starts a program (absolute path) under the platform root with the extra
// environment ("NAME=value"), its standard output to krOut and its errors
// to krErrors (the same file when they are one); its process id, 0 when it
// cannot start.
pid_t StartProgram(const fs::path& krProgram, const std::vector<std::string>& krvArgs, const fs::path& krRoot,
                   const std::vector<std::string>& krvEnvironment, const fs::path& krOut, const fs::path& krErrors) {
  std::vector<std::string> vArgs{krProgram.string()};
  vArgs.insert(vArgs.end(), krvArgs.begin(), krvArgs.end());
  std::vector<char*> vArgv;
  for (std::string& rstr : vArgs) vArgv.push_back(rstr.data());
  vArgv.push_back(nullptr);
  std::fflush(stdout);
  const pid_t kPid = StartChild();
  if (kPid == 0) {
    setenv("ORDAN_PLATFORM_ROOT", krRoot.c_str(), 1);
    // The platform's and the driver's shared libraries lie in the system's
    // library folder, the build's program folder here: the plug-ins loaded
    // from the driver folder find there what the application has not loaded.
    setenv("LD_LIBRARY_PATH", ProgramFolder().c_str(), 1);
    for (const std::string& krstr : krvEnvironment) {
      const size_t kiEquals = krstr.find('=');
      setenv(krstr.substr(0, kiEquals).c_str(), krstr.substr(kiEquals + 1).c_str(), 1);
    }
    const int kfdOut = open(krOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int kfdErr = krErrors == krOut ? kfdOut : open(krErrors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (kfdOut < 0 || kfdErr < 0) _exit(126);
    dup2(kfdOut, STDOUT_FILENO);
    dup2(kfdErr, STDERR_FILENO);
    execv(vArgv[0], vArgv.data());
    _exit(127);
  }
  return kPid < 0 ? 0 : kPid;
}

// The run's new root, filled beside the old one until its printers are
// learned and have printed the run's jobs (their first use sets them up for
// good); then it takes the name (NameTheRunRoot), and jobs read the old one
// until then. A root that had to be made anew in place is held for writing
// until then instead.
progargs::OwnFolderBeside g_oRootBeside;
progargs::RootGeneration g_oRootWritten;
// The port monitor the run's learning answers through: its broker serves
// the folder it was started for, and ends before the folder takes the name.
std::optional<PortMonitorInstallation> g_oPortMonitor;

// Runs printjob of the program's folder under the platform root; its exit
// status and standard output.
int RunPrintJob(const fs::path& krRoot, const std::vector<std::string>& krvArgs, std::string& rstrOut,
                const fs::path& krLog) {
  const fs::path kOut = krLog.parent_path() / "printjob.out";
  // A root made anew in place, learned: the run's jobs, and everyone's, read it now.
  g_oRootWritten.LetGo();
  const pid_t kPid = StartProgram(ProgramFolder() / "printjob", krvArgs, krRoot, {}, kOut, krLog);
  int iStatus = 0;
  if (kPid == 0 || WaitChild(kPid, &iStatus) != kPid || !WIFEXITED(iStatus)) return -1;
  rstrOut = ReadFile(kOut);
  return WEXITSTATUS(iStatus);
}


fs::path RootPortPath(const char* pszName);

// The settings the run's jobs left out, said once the whole run ended well:
// a run that fails, also after its documents printed, says why in its one
// line.
std::string g_strLeftOut;

// printjob prints the sample text on the printer with the settings, as an
// application does: it takes the printer's DEVMODE, makes the choices
// through the driver settings interface and prints through GDI and the core
// driver with its plug-ins; the port writes the job file and Ghostscript
// renders its PostScript into "page-N.png" beside it. A setting the driver
// refuses is left out, said on standard error, and the document printed
// with the others: the run shows what works.
// The printer's port is the file pszPort of the port folder of the root
// krRoot, the platform root; the job is kept as krJob, whose folder takes
// the pages and printjob's log.
bool PrintText(const fs::path& krRoot, const char16_t* pszPrinter, const std::vector<MainJobSetting>& krvSettings,
               const char* pszPort, const fs::path& krJob, std::vector<fs::path>& rvPages, std::string& rstrWhy) {
  const fs::path kDir = krJob.parent_path();
  const fs::path krPort = RootPortPath(pszPort);
  std::error_code ec;
  fs::remove(krPort, ec);
  std::vector<const MainJobSetting*> vpSettings;
  for (const MainJobSetting& kr : krvSettings) vpSettings.push_back(&kr);
  std::string strLeftOut;
  for (;;) {
    std::vector<std::string> vArgs;
    for (const MainJobSetting* kp : vpSettings) {
      vArgs.push_back(kp->pszOption);
      vArgs.push_back(kp->pszValue);
    }
    vArgs.push_back(platnet::Utf8(pszPrinter));
    vArgs.push_back(ORDAN_SAMPLE_TEXT);
    std::string strOut;
    const int kiStatus = RunPrintJob(krRoot, vArgs, strOut, kDir / "printjob.log");
    if (kiStatus == 0) break;
    const std::string kstrLog = ReadFile(kDir / "printjob.log");
    size_t iRefused = vpSettings.size();
    // printjob names a refused setting first on its line ("printjob: NAME: why"), an option's
    // by the option's word ("copies" for --copies).
    for (size_t i = 0; i < vpSettings.size(); ++i) {
      const std::string kstrOption = vpSettings[i]->pszOption;
      const std::string kstrShown = kstrOption == "--setting" || kstrOption == "-o" ? vpSettings[i]->pszName
                                                                                    : kstrOption.substr(2);
      if (kstrLog.rfind("printjob: " + kstrShown + ": ", 0) == 0) iRefused = i;
    }
    if (iRefused == vpSettings.size()) {
      // printjob's own why (memory it ran out of, say), after its name.
      std::string strSaid = kstrLog.substr(0, kstrLog.find('\n'));
      if (strSaid.rfind("printjob: ", 0) == 0) strSaid = ": " + strSaid.substr(10);
      else strSaid.clear();
      rstrWhy = "printjob does not print the document" + strSaid + " (see " + (kDir / "printjob.log").string() + ")";
      return false;
    }
    strLeftOut += "samplemodel: " + kstrLog.substr(0, kstrLog.find('\n')) + "; the document is printed without it\n";
    vpSettings.erase(vpSettings.begin() + std::ptrdiff_t(iRefused));
  }
  g_strLeftOut += strLeftOut;
  const std::string kstrJob = ReadFile(krPort);
  if (kstrJob.empty()) {
    rstrWhy = "the port wrote no job file";
    return false;
  }
  // A job file that cannot take the job fails the run: the older run's
  // would stay beside this job's pages.
  if (krPort != krJob && !SaveWhole(krJob, kstrJob)) {
    rstrWhy = krJob.string() + " cannot be written" + progargs::FullDiskNote(kDir.string());
    return false;
  }
  std::string strPostScript = PostScriptPart(kstrJob);
  if (strPostScript.empty()) {
    rstrWhy = "the job has no PostScript part";
    return false;
  }
  // The stand-in of the device's resident procedures that the family's
  // set-up calls runs first, as the device would have them.
  if (strPostScript.find("/RRCustomProcs") != std::string::npos)
    strPostScript = ReadFile(fs::path(ORDAN_SAMPLE_DEVICE_PROCSET)) + strPostScript;
  rvPages = RenderPages(strPostScript, kDir, rstrWhy);
  return !rvPages.empty();
}

// A job folder of the output folder: what an earlier run left in it is
// replaced file by file as the job writes its own.
fs::path FreshJobFolder(const fs::path& krDir) {
  std::error_code ec;
  fs::create_directories(krDir, ec);
  return krDir / "job.prn";
}

// A port file of the platform root, in its folder "C:\\Ports" (made here, by
// the administrator, as a port folder): a copied or moved root prints into
// itself, never into the first one's, and each job's file there is its
// owner's alone.
fs::path RootPortFile(const char* pszName) {
  if (!plat::MakePortFolder(u"C:\\Ports"))
    std::fprintf(stderr, "samplemodel: C:\\Ports is not made the port folder (error %u): another account's job "
                 "printed there may be read\n", unsigned(GetLastError()));
  return RootPortPath(pszName);
}
// The port file's path in the platform root as it now lies.
fs::path RootPortPath(const char* pszName) { return plat::ToHostPath(u"C:\\Ports") / fs::path(pszName); }

void EndProgramsOfRoot(const fs::path& krRoot);

// The run's root once made, and where it is filled until it takes the name:
// the programs of either end with an interrupted run.
std::string g_strRunRoot, g_strMadeRoot;
std::atomic<bool> g_fRunRoot{false};

void EndProgramsOfRunRoot() {
  if (!g_fRunRoot.load()) return;
  EndProgramsOfRoot(g_strRunRoot);
  if (!g_strMadeRoot.empty()) EndProgramsOfRoot(g_strMadeRoot);
}

// The output folder's "root" made anew as the platform root: beside the
// old one, which the jobs on it read until the new one's printers are
// learned and have printed (NameTheRunRoot). Only a root this program made
// is replaced: the output folder is the caller's choice, and a "root" in it
// may be anything.
const char* EnterFreshRoot(const fs::path& krOutput) {
  const fs::path oRoot = krOutput / "root";
  static std::string s_strWhy;
  // Another run's root is left alone, its programs too.
  if (progargs::OwnFolderInUse(oRoot.string(), ".samplemodel", s_strWhy)) return s_strWhy.c_str();
  g_oRootWritten.LetGo();  // a root this run made before, which it would wait for
  if (!progargs::MakeOwnFolderBeside(oRoot.string(), ".samplemodel", g_oRootBeside, s_strWhy)) return s_strWhy.c_str();
  if (!s_strWhy.empty()) std::fprintf(stderr, "samplemodel: %s\n", s_strWhy.c_str());
  // Made anew in place (no folder could be made beside): held until learned.
  if (g_oRootBeside.Made().empty() && !g_oRootWritten.HoldForWriting(oRoot.string(), s_strWhy))
    return s_strWhy.c_str();
  if (!g_fRunRoot.load()) {
    g_strRunRoot = oRoot.string();
    g_strMadeRoot = g_oRootBeside.Made();
    g_fRunRoot.store(true);
  }
  plat::PlatformRoot::Set(g_oRootBeside.Made().empty() ? oRoot.string() : g_oRootBeside.Made());
  return nullptr;
}

// What a learning that waits for a stopped job says, once.
void SayWaiting(const std::string& krstrLine) { std::fprintf(stderr, "samplemodel: %s\n", krstrLine.c_str()); }

// The descriptors of what the root holds are named by the folder's path:
// those of the folder filled beside take the name's.
void NameDescriptorsAtTheRootsName(const std::string& krstrMade, const std::string& krstrRoot) {
  std::vector<std::string> vTree;
  plat::PlatformSecurity::HostTree(krstrMade, vTree);
  for (const std::string& krstr : vTree)
    plat::PlatformSecurity::ObjectMoved(plat::PlatformSecurity::HostFileObjectName(krstr),
                                        plat::PlatformSecurity::HostFileObjectName(krstrRoot + krstr.substr(krstrMade.size())));
}

// The run's new root, its printers learned and printed on, takes the name;
// the old one, once the jobs that read it have ended (a bounded wait, said
// when a stopped job holds it), is removed where it then lies. False with the
// reason when it cannot: the old root is then left as it was.
bool NameTheRunRoot(std::string& rstrWhy) {
  g_oRootWritten.LetGo();
  if (g_oRootBeside.Made().empty()) return true;
  const std::string kstrMade = g_oRootBeside.Made(), kstrRoot = g_strRunRoot;
  // What the learning started in the folder ends first: its port monitor's
  // broker, whose socket goes with the folder, serves the folder's path.
  g_oPortMonitor.reset();
  EndProgramsOfRoot(kstrMade);
  NameDescriptorsAtTheRootsName(kstrMade, kstrRoot);
  progargs::RootGeneration oOld;
  std::error_code ec;
  if (fs::exists(fs::path(kstrRoot) / ".samplemodel", ec)) {
    if (!oOld.HoldForWriting(kstrRoot, rstrWhy, progargs::RootGeneration::kiWriterWaitSeconds, SayWaiting)) {
      g_oRootBeside.LetGo();
      return false;
    }
    EndProgramsOfRoot(kstrRoot);
  }
  if (!progargs::NameOwnFolder(g_oRootBeside, rstrWhy)) return false;
  plat::PlatformRoot::Set(kstrRoot);
  return true;
}

// A run that failed: the root filled beside goes, the old one stays.
void LeaveTheOldRoot() {
  g_oPortMonitor.reset();
  if (!g_oRootBeside.Made().empty()) EndProgramsOfRoot(g_oRootBeside.Made());
  g_oRootBeside.LetGo();
}

int Run(const fs::path& krOutput) {
  if (const char* kpszWhy = EnterFreshRoot(krOutput)) return Fail(kpszWhy);
  std::error_code ec;
  // The printer's set-up is an administrator's work, its learning the
  // spooler's (as a printer's initialisation learns it: every account's
  // first use seeds its own learned model from the spooler's copy), the
  // documents are the user's who runs the program.
  const plat::Identity koUser = plat::Identity::Current();
  const plat::Identity koAdministrator = plat::Identity::Account(u"sample-admin", true);
  plat::Identity::SetProcess(koAdministrator);

  g_oPortMonitor.emplace();
  const CXString csDriverFolder = PrinterDriverFolder();
  if (csDriverFolder.IsEmpty()) return Fail("the spooler names no driver folder");
  if (!sampleproduct::InstallPluginModules(csDriverFolder.GetLpcwstr(), ProgramFolder()))
    return Fail("the plug-in modules cannot be installed in the driver folder");
  if (!ConfigureDefaultPdlPassword()) return Fail("the driver's PDL-encryption password cannot be configured");
  if (!ConfigureScramblerKeys()) return Fail("the driver's passcode-scrambler keys cannot be configured");
  if (!sampleproduct::ConfigureSettingsAccessKeys())
    return Fail("the settings interface's access keys cannot be configured");

  // The main job's printer: the office printer with the product data and
  // languages as the driver's unpacking leaves them, learned from its
  // device; its port is a file of the root, whose job is kept as the
  // printed document's job file.
  const fs::path oDocumentJob = FreshJobFolder(krOutput / "document");
  const fs::path oDocumentPort = RootPortFile("document.prn");
  std::string strWhy;
  HANDLE hPrinter =
      officeprinter::InstallOfficePrinter(csDriverFolder.GetLpcwstr(), ProgramFolder(), oDocumentPort, strWhy);
  if (hPrinter == nullptr) return Fail(strWhy.c_str());
  plat::Identity::SetProcess(koUser);
  officeprinter::LearnedOptions oLearned;
  if (!LearnForEveryAccount(hPrinter, {}, oLearned, strWhy)) {
    ClosePrinter(hPrinter);
    return Fail(strWhy.c_str());
  }
  ProductData oProduct(hPrinter, CXString(sampleproduct::kszOfficeModel), ProductData::MT_MODEL_NAME, CXString());
  std::unique_ptr<DeviceInterface> kapoDevice =
      oProduct.IsValidated() ? officeprinter::OpenOfficeDevice(hPrinter, kszPrinter, oProduct, strWhy) : nullptr;
  if (kapoDevice == nullptr) {
    ClosePrinter(hPrinter);
    return Fail(oProduct.IsValidated() ? strWhy.c_str() : "the product data does not know the office model");
  }
  DriverJobFeatures oDriverFeatures;

  const fs::path oCapabilities = krOutput / "capabilities.xml";
  const fs::path oJobTicket = krOutput / "jobticket.xml";
  // The documents describe the printer a user sees: a model over the
  // printer's default DEVMODE with the device, its capabilities and the
  // platform features among its sources (a model of no sources knows only
  // its operations).
  TextResourceLoader::InitializeEnglishFromCurrentModulePath();
  {
    JobModel oModel(hPrinter, nullptr, oProduct, csDriverFolder, *kapoDevice, &oDriverFeatures);
    OdqUniquePtr<DvcfTranslator> apoCapabilities = oModel.Model().GetDvcfTranslator(DvcfTranslator::EDVCF_DRIVER);
    OdqUniquePtr<JtkfTranslator> apoJobTicket = oModel.Model().GetJtkfTranslator(DM::FPE_JTKF_PRINT_FEATURES);
    const bool kfWritten =
        ExportDocument(oCapabilities,
                       [&](const CXString& krcs) {
                         apoCapabilities->ExportFile(krcs, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
                       }) &&
        ExportDocument(oJobTicket, [&](const CXString& krcs) {
          apoJobTicket->ExportFile(krcs, AttributeTranslatorForXml::E_RAW_XML_OUTPUT, true);
        });
    if (!kfWritten) {
      ClosePrinter(hPrinter);
      return 1;
    }
  }

  const fs::path oDevmode = krOutput / "devmode.bin";
  const fs::path oDeviceCaps = krOutput / "devicecaps.txt";
  const fs::path oPrintTicket = krOutput / "printticket.xml";
  const fs::path oXpsJobTicket = krOutput / "xpsjobticket.xml";
  std::vector<BYTE> vDevmode;
  {
    JobModel oJob(hPrinter, nullptr, oProduct, csDriverFolder, *kapoDevice, &oDriverFeatures);
    oJob.Services().GetIntegerFeature(SettingIdentifier(DM::FEAT_MS_COPIES)).SetValue(kiJobCopies);
    oJob.Services()
        .GetOptionFeature(SettingIdentifier(DM::FEAT_SIDES))
        .SetValue(ValueId(DM::VAL_SIDES_TWO_SIDED_LONG_EDGE), true, false);
    const bool kfStored = oJob.WriteBack();
    vDevmode = oJob.DevmodeBytes();
    if (!kfStored) {
      ClosePrinter(hPrinter);
      return Fail("the capability records cannot be stored");
    }
  }
  if (!SaveWhole(oDevmode, std::string(vDevmode.begin(), vDevmode.end()))) {
    ClosePrinter(hPrinter);
    return Fail("the DEVMODE cannot be saved");
  }

  // The saved DEVMODE, as the next program that gets it reads it.
  std::string strChoices;
  bool fRoundTrip = false;
  {
    std::ifstream in(oDevmode, std::ios::binary);
    std::vector<BYTE> vRead((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DEVMODEW oPublic{};
    if (vRead.size() >= sizeof(DEVMODEW)) std::memcpy(&oPublic, vRead.data(), sizeof(DEVMODEW));
    if (vRead.size() < sizeof(DEVMODEW) || size_t(oPublic.dmSize) + oPublic.dmDriverExtra != vRead.size()) {
      ClosePrinter(hPrinter);
      return Fail("the saved DEVMODE does not read back");
    }
    JobModel oJob(hPrinter, reinterpret_cast<DEVMODEW*>(vRead.data()), oProduct, csDriverFolder, *kapoDevice,
                  &oDriverFeatures);
    int iCopies = 0;
    DM::tagValueEnum eSides = DM::VAL_UNSPECIFIED;
    strChoices = ChoicesText(oJob.Services(), iCopies, eSides);
    fRoundTrip = iCopies == kiJobCopies && eSides == DM::VAL_SIDES_TWO_SIDED_LONG_EDGE;
  }
  kapoDevice.reset();
  ClosePrinter(hPrinter);
  if (!WriteDeviceCapabilities(oDeviceCaps, strWhy)) return Fail(strWhy.c_str());
  bool fSameDevmode = false;
  const std::string kstrSaved = ReadFile(oDevmode);
  if (!WritePrintTicket(oPrintTicket, ReadFile(oJobTicket),
                        std::vector<BYTE>(kstrSaved.begin(), kstrSaved.end()), fSameDevmode)) {
    return Fail("the print ticket cannot be written or read back");
  }
  // The further printers are the administrator's, as their set-up is.
  plat::Identity::SetProcess(koAdministrator);
  if (!WriteXpsJobTicket(oXpsJobTicket, std::vector<BYTE>(kstrSaved.begin(), kstrSaved.end()), csDriverFolder,
                         strWhy)) {
    return Fail(strWhy.c_str());
  }

  fs::path oJob;
  std::vector<fs::path> vPages;
  if (!PrintPostScriptJob(krOutput, csDriverFolder, oJob, vPages, strWhy)) return Fail(strWhy.c_str());
  // The document printed the way an application prints it, with the main
  // job's choices, on the learned printer, by the user whose model state the
  // learning stored.
  plat::Identity::SetProcess(koUser);
  std::vector<fs::path> vDocumentPages;
  if (!PrintText(plat::PlatformRoot::Get(), kszPrinter,
                 std::vector<MainJobSetting>(std::begin(kaMainJobSettings), std::end(kaMainJobSettings)), "document.prn",
                 oDocumentJob, vDocumentPages, strWhy) ||
      !NameTheRunRoot(strWhy))
    return Fail(strWhy.c_str());

  std::printf("%s\n%s\n%s\n%s\n%s\n%s\n", oCapabilities.string().c_str(), oJobTicket.string().c_str(),
              oDevmode.string().c_str(), oDeviceCaps.string().c_str(), oPrintTicket.string().c_str(),
              oXpsJobTicket.string().c_str());
  std::printf("devmode.bin read back: %s%s\n", strChoices.c_str(), fRoundTrip ? "" : " (not the choices made)");
  std::printf("printticket.xml read back: DEVMODE %s devmode.bin\n",
              fSameDevmode ? "byte-equal to" : "differs from");
  std::printf("%s\n", oJob.string().c_str());
  for (const fs::path& krPage : vPages) std::printf("%s\n", krPage.string().c_str());
  std::printf("%s\n", oDocumentJob.string().c_str());
  for (const fs::path& krPage : vDocumentPages) std::printf("%s\n", krPage.string().c_str());
  return fRoundTrip && fSameDevmode ? 0 : 1;
}

// The programs of the run's platform root that are still running: a printed
// job starts the job-status monitor from the driver folder to follow it on
// the device, and it stays after printjob ends. They are ended (SIGTERM, then
// SIGKILL after 3 s), each by its id, so that nothing of a run outlives it.
// Only programs whose file lies under the root are ended.
void EndProgramsOfRoot(const fs::path& krRoot) {
  const std::string kstrPrefix = krRoot.string() + "/";
  auto fnRunning = [&] {
    std::vector<pid_t> vPids;
    std::error_code ec;
    for (const fs::directory_entry& krEntry : fs::directory_iterator("/proc", ec)) {
      const std::string kstrName = krEntry.path().filename().string();
      if (kstrName.empty() || kstrName.find_first_not_of("0123456789") != std::string::npos) continue;
      std::error_code ecLink;
      const std::string kstrExe = fs::read_symlink(krEntry.path() / "exe", ecLink).string();
      if (!ecLink && kstrExe.rfind(kstrPrefix, 0) == 0) vPids.push_back(pid_t(std::stoi(kstrName)));
    }
    return vPids;
  };
  std::vector<pid_t> vPids = fnRunning();
  for (pid_t pid : vPids) kill(pid, SIGTERM);
  for (int i = 0; i < 60 && !vPids.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    vPids = fnRunning();
  }
  for (pid_t pid : vPids) kill(pid, SIGKILL);
  for (int i = 0; i < 60 && !vPids.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    vPids = fnRunning();
  }
  // A program killed, or ended before its exit handlers ran, keeps its
  // window session's socket until another of the account's processes
  // joins, and after a run none may.
  plat::RemoveEndedWindowSessions();
}

// The job-status monitor opened on the office printer's status view, as a
// user opens it ("/s"): it asks the device for its status, writes its status
// page from its template and sends the hosted browser there; the page is
// kept as "status.htm", the picture its browser (headless Chromium) drew
// of it as "status.png", and the monitor ended.
bool ShowStatusPage(const fs::path& krOutput, const CXString& krcsDriverFolder, fs::path& rPage, fs::path& rPicture,
                    std::string& rstrWhy) {
  const fs::path kBrowserLog = krOutput / "browser.log", kMonitorLog = krOutput / "mondesk.log";
  // The printed jobs' monitors go first: one that is up (a job's monitor
  // waits 5 s before it opens its window, and a loaded machine prints
  // slower than that) would take the view over, and this monitor would end
  // at once while that one's browser writes no log of this run.
  EndProgramsOfRoot(krOutput / "root");
  std::error_code ec;
  const fs::path kDrawnPage = kBrowserLog.string() + ".htm", kDrawnPicture = kBrowserLog.string() + ".png";
  for (const fs::path& krFile : {kBrowserLog, kDrawnPage, kDrawnPicture}) fs::remove(krFile, ec);
  const std::u16string kstrProgram = std::u16string(krcsDriverFolder.GetLpcwstr()) + u"\\mondesk.exe";
  const std::u16string kstrLine = u"\"" + kstrProgram + u"\" \"" + officeprinter::kszPrinter + u"\" \"/s\"";
  const pid_t kPid = StartProgram(fs::path(plat::ToHostPath(kstrProgram.c_str())),
                                  {platnet::Utf8(officeprinter::kszPrinter), "/s"}, krOutput / "root",
                                  {"ORDAN_PLATFORM_COMMAND_LINE=" + platnet::Utf8(kstrLine.c_str()),
                                   "ORDAN_WEBBROWSER_LOG=" + kBrowserLog.string()},
                                  kMonitorLog, kMonitorLog);
  if (kPid == 0) {
    rstrWhy = "the job-status monitor does not start";
    return false;
  }
  // The browser's log names the page each time the status tab has written
  // it and sent the browser there ("navigating"), and again once the
  // browser has drawn it ("navigate"), the page as it read it and its
  // picture beside the log: first as soon as the window is up, again as the
  // device's data come (its supplies from the status walk, its location
  // with the printer's model, in either order). The browser draws each page
  // in its own time (a loaded machine is slow; its headless browser gives
  // up on a page past its own limit) and is waited for. The page kept is the
  // first drawn with both; the last one drawn when no page shows them for
  // 40 s.
  constexpr auto kQuiet = std::chrono::seconds(40);  // the device's data may take that long
  constexpr auto kBrowserMost = std::chrono::minutes(3);  // a browser that never answers: the monitor hangs
  struct Drawn {
    bool fSent = false, fBusy = false, fStatus = false;  // the last page drawn is the status page
    std::string strPage;
    bool fWithData = false, fPictured = false;  // the picture is of that reading
  };
  const auto Read = [&](std::string& rstrLog) {
    Drawn o;
    rstrLog = ReadFile(kBrowserLog);
    std::istringstream in(rstrLog);
    size_t cSent = 0, cDrawn = 0;
    for (std::string str; std::getline(in, str);) {
      const bool kfStatus = str.find("HTMSt.htm") != std::string::npos;
      if (str.rfind("navigating\t", 0) == 0) {
        cSent += kfStatus ? 1 : 0;
        continue;
      }
      cDrawn += kfStatus ? 1 : 0;
      o.fStatus = kfStatus;
    }
    o.fSent = cSent > 0;
    o.fBusy = cSent > cDrawn;
    if (!o.fStatus) return o;
    std::error_code ecPage, ecPicture;
    const auto ktPage = fs::last_write_time(kDrawnPage, ecPage);
    o.strPage = ReadFile(kDrawnPage);
    const auto ktPicture = fs::last_write_time(kDrawnPicture, ecPicture);
    // The page changed as it was read: the next look reads it whole.
    if (ecPage || fs::last_write_time(kDrawnPage, ecPage) != ktPage) {
      o.strPage.clear();
      return o;
    }
    o.fPictured = !ecPicture && ktPicture == ktPage;
    o.fWithData = o.strPage.find("var tonerCount = \"") != std::string::npos &&
                  o.strPage.find("var tonerCount = \"0\"") == std::string::npos &&
                  o.strPage.find("var deviceLocation = \"") != std::string::npos &&
                  o.strPage.find("var deviceLocation = \"\";") == std::string::npos;
    return o;
  };
  bool fEnded = false;
  int iStatus = 0;
  std::string strLog, strLastLog;
  auto tChanged = std::chrono::steady_clock::now();
  for (;;) {
    const Drawn koNow = Read(strLog);
    if (koNow.fWithData) break;
    if (strLog != strLastLog) tChanged = std::chrono::steady_clock::now();
    strLastLog = strLog;
    fEnded = WaitChild(kPid, &iStatus, WNOHANG) == kPid;
    if (fEnded) break;
    // A page the browser is drawing is waited for; one drawn waits for the
    // device's data.
    const auto kWaited = std::chrono::steady_clock::now() - tChanged;
    if (kWaited > (koNow.fBusy ? std::chrono::steady_clock::duration(kBrowserMost) : kQuiet)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!fEnded) {
    kill(kPid, SIGTERM);
    for (int i = 0; i < 40 && !fEnded; ++i) {
      fEnded = WaitChild(kPid, nullptr, WNOHANG) == kPid;
      if (!fEnded) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!fEnded) {
      kill(kPid, SIGKILL);
      WaitChild(kPid, nullptr);
    }
    iStatus = 0;
  }
  // What the browser drew, read once more with the monitor ended.
  const Drawn koDrawn = Read(strLog);
  // How the monitor ended on its own, when it did.
  const std::string kstrEnded = iStatus == 0 ? std::string()
                                : WIFSIGNALED(iStatus) ? " (it ended by signal " + std::to_string(WTERMSIG(iStatus)) + ")"
                                                       : " (it ended with status " + std::to_string(WEXITSTATUS(iStatus)) + ")";
  const std::string kstrSee = " (see " + kMonitorLog.string() + ")";
  if (!koDrawn.fSent) {
    rstrWhy = "the job-status monitor wrote no status page" +
              (iStatus != 0 ? kstrEnded : " within " + std::to_string(kQuiet.count()) + " s") + kstrSee;
    return false;
  }
  if (!koDrawn.fWithData && (koDrawn.fBusy || koDrawn.strPage.empty())) {
    rstrWhy = "the job-status monitor's browser did not draw its status page" +
              (iStatus != 0 ? kstrEnded : " within " + std::to_string(kBrowserMost.count()) + " min") + kstrSee;
    return false;
  }
  if (!koDrawn.fWithData && iStatus != 0) {
    rstrWhy = "the job-status monitor ended before its status page showed the device's data" + kstrEnded + kstrSee;
    return false;
  }
  // The picture is the one the monitor's browser drew of the page, at its
  // tab's size: headless Chromium ran the page's script with the program's
  // own pictures, which a copy of the page elsewhere would not find.
  if (!koDrawn.fPictured) {
    std::string strNone;
    const std::string kstrBrowser = plat::webpage::HeadlessBrowserPath(&strNone);
    rstrWhy = kstrBrowser.empty() ? "no headless browser draws the status page: " + strNone
                                  : "the job-status monitor's browser answered its status page without a picture: the "
                                    "headless browser " + kstrBrowser + " failed on it or ran past its limit";
    return false;
  }
  rPage = krOutput / "status.htm";
  if (!SaveWhole(rPage, koDrawn.strPage)) {
    rstrWhy = "the status page cannot be kept";
    return false;
  }
  rPicture = krOutput / "status.png";
  const std::string kstrPicture = ReadFile(kDrawnPicture);
  if (kstrPicture.empty() || !SaveWhole(rPicture, kstrPicture)) {
    rstrWhy = "the picture of the status page cannot be kept";
    return false;
  }
  return true;
}

// The office printer's run: under a root of its own in the output folder
// ("office" of the main job's), the office printer is installed with the
// plug-ins and learned from its device, which answers at its address
// through ORDAN_DEVLINK_LOOPBACK_PEERS (scripts/run.sh starts it): one line
// of learned options, the driver's capabilities document of the learned
// model ("capabilities.xml"), then the sample text printed twice through
// printjob, with the main job's choices ("job1") and with the office
// printer's ("job2"), each rendered by Ghostscript. Prints the line and the
// paths.
int RunOffice(const fs::path& krOutput) {
  if (const char* kpszWhy = EnterFreshRoot(krOutput)) return Fail(kpszWhy);
  const plat::Identity koUser = plat::Identity::Current();
  plat::Identity::SetProcess(plat::Identity::Account(u"sample-admin", true));
  g_oPortMonitor.emplace();
  const CXString csDriverFolder = PrinterDriverFolder();
  if (csDriverFolder.IsEmpty()) return Fail("the spooler names no driver folder");
  // The job-status monitor's program is among the driver's files.
  if (!sampleproduct::InstallPluginModules(csDriverFolder.GetLpcwstr(), ProgramFolder(), {"mondesk.exe"}))
    return Fail("the plug-in modules cannot be installed in the driver folder");
  if (!ConfigureDefaultPdlPassword() || !ConfigureScramblerKeys() || !sampleproduct::ConfigureSettingsAccessKeys())
    return Fail("the driver's machine settings cannot be configured");

  const fs::path kPort = RootPortFile("office.prn");
  std::string strWhy;
  HANDLE hPrinter = officeprinter::InstallOfficePrinter(csDriverFolder.GetLpcwstr(), ProgramFolder(), kPort, strWhy);
  if (hPrinter == nullptr) return Fail(strWhy.c_str());
  // Learned as the main job's printers are, in the spooler's own account:
  // the user who prints, and any other, takes the learned model from there.
  plat::Identity::SetProcess(koUser);
  const fs::path kCapabilities = krOutput / "capabilities.xml", kCapabilitiesPart = PartOf(kCapabilities);
  progargs::RemoveLeftParts(kCapabilities.string());
  officeprinter::LearnedOptions oLearned;
  const bool kfLearned = LearnForEveryAccount(hPrinter, kCapabilitiesPart, oLearned, strWhy);
  ClosePrinter(hPrinter);
  if (!kfLearned) {
    std::error_code ec;
    fs::remove(kCapabilitiesPart, ec);
    return Fail(strWhy.c_str());
  }
  if (!Settle(kCapabilitiesPart, kCapabilities)) return Fail("the learned printer's capabilities document was not written");

  struct Job {
    const char* pszFolder;
    std::vector<MainJobSetting> vSettings;
    fs::path oJob;
    std::vector<fs::path> vPages;
  } aJobs[] = {
      {"job1", std::vector<MainJobSetting>(std::begin(kaMainJobSettings), std::end(kaMainJobSettings)), {}, {}},
      {"job2", std::vector<MainJobSetting>(std::begin(kaOfficeJobSettings), std::end(kaOfficeJobSettings)), {}, {}},
  };
  for (Job& roJob : aJobs) {
    roJob.oJob = FreshJobFolder(krOutput / roJob.pszFolder);
    if (!PrintText(plat::PlatformRoot::Get(), officeprinter::kszPrinter, roJob.vSettings, "office.prn", roJob.oJob,
                   roJob.vPages, strWhy))
      return Fail(strWhy.c_str());
  }
  if (!NameTheRunRoot(strWhy)) return Fail(strWhy.c_str());
  fs::path oStatusPage, oStatusPicture;
  if (!ShowStatusPage(krOutput, csDriverFolder, oStatusPage, oStatusPicture, strWhy)) return Fail(strWhy.c_str());
  std::printf("%s\n%s\n", oLearned.Line().c_str(), kCapabilities.string().c_str());
  for (const Job& kroJob : aJobs) {
    std::printf("%s\n", kroJob.oJob.string().c_str());
    for (const fs::path& krPage : kroJob.vPages) std::printf("%s\n", krPage.string().c_str());
  }
  std::printf("%s\n%s\n", oStatusPage.string().c_str(), oStatusPicture.string().c_str());
  return 0;
}

}  // namespace

namespace {

const progargs::ProgramUsage kUsage{
    "samplemodel",
    "the main job: installs the sample printers under a platform root of its own, builds their models and prints "
    "sample jobs; with --office, learns the office printer from its simulated device and prints two jobs on it",
    "OUTPUT FOLDER\n       samplemodel --office OUTPUT FOLDER",
    "  OUTPUT FOLDER  where the documents, pages and the platform root (OUTPUT FOLDER/root) go; a root left by\n"
    "                 an earlier run is made anew, one it did not make is left alone (scripts/run.sh: build/samplemodel)\n"
    "  --office       the office printer's steps instead (scripts/run.sh: build/samplemodel/office)",
    "build/bin/samplemodel build/samplemodel",
    "Both forms learn the office device on loopback: start it first (build/bin/officedevice PEERS-FILE &) and set\n"
    "ORDAN_DEVLINK_LOOPBACK_PEERS to the file's line; without it the run fails before it changes anything.\n"
    "scripts/run.sh does all of this."};

}  // namespace

// Ctrl-C while the libraries still load says so as well.
PROGARGS_INTERRUPTED_FROM_THE_START("samplemodel");

// "--office" runs the office printer's steps instead. The output folder is
// always named: its root is made anew, and a default would clear the root a
// user prints on after scripts/run.sh.
int main(int argc, char** argv) {
  progargs::EndInOneLineWhenExhausted("samplemodel");
  // Ctrl-C or SIGTERM ends the run with a word, and the programs it started with it.
  progargs::EndOnInterruption("samplemodel", EndProgramsOfRunRoot);
  plat::SetPartFileNotice(progargs::AddInterruptionPart, progargs::RemoveInterruptionPart);
  if (const int kiExit = progargs::HandleStandardArguments(kUsage, argc, argv); kiExit >= 0) return kiExit;
  if (const std::string kstrOption = progargs::UnknownOption(argc, argv, "--office"); !kstrOption.empty())
    return progargs::WrongUsage(kUsage, "unknown option " + kstrOption);
  const bool kfOffice = argc > 1 && std::strcmp(argv[1], "--office") == 0;
  const int kiFolder = kfOffice ? 2 : 1;
  if (argc > kiFolder + 1 || (argc == kiFolder + 1 && progargs::IsOption(argv[kiFolder])))
    return progargs::WrongUsage(kUsage, "one output folder at most, after --office");
  if (argc == kiFolder) return progargs::WrongUsage(kUsage, "the output folder is not named");
  // The folder the shell reaches by the name: the platform's paths take a
  // ".." by its text, which after a link would lead to another folder.
  const std::string kstrGiven = argv[kiFolder];
  std::error_code ec;
  const fs::path oOutput = kstrGiven.empty() ? fs::path() : fs::path(plat::ReachedHostFile(kstrGiven, ec));
  if (ec) return Fail((kstrGiven + ": the output folder cannot be named (" + ec.message() + ")").c_str());
  std::string strWhy;
  if (!progargs::MakeOutputFolder(oOutput.string(), strWhy))
    return Fail((kstrGiven.empty() ? strWhy
                 : oOutput == fs::absolute(kstrGiven, ec) ? kstrGiven + strWhy.substr(oOutput.string().size())
                                                          : kstrGiven + ": names " + strWhy)
                    .c_str());
  // A run that cannot learn its printers ends before it touches a file.
  if (const char* kpszWhy = officeprinter::OfficeDeviceMissing()) return Fail(kpszWhy);
  int iExit = 1;
  // What a broker that could not start says is said for a run that ended
  // well; a run that failed says why in its own one line.
  plat::HoldBrokerWords();
  try {
    iExit = kfOffice ? RunOffice(oOutput) : Run(oOutput);
  } catch (const std::bad_alloc&) {
    // Said as every program of the suite says it, not by the exception's name.
    Fail("there is not enough memory to go on");
    LeaveTheOldRoot();
    plat::EndBrokerWordsHold(false);
    EndProgramsOfRunRoot();
    return 1;
  } catch (const std::exception& e) {
    // On a disk that filled, that it did is what the user needs: the
    // failed call's own words are a developer's, in the debug log.
    if (!progargs::FullDiskNote(plat::PlatformRoot::Get()).empty()) {
      Fail("the run stopped");
      LeaveTheOldRoot();
      plat::EndBrokerWordsHold(false);
      EndProgramsOfRunRoot();
      return 1;
    }
    // The exception's own words on one line: where it was thrown is the
    // developer's, in the debug log.
    std::string strWhat = e.what();
    if (const size_t kiDetails = strWhat.find("Details:"); kiDetails != std::string::npos)
      strWhat.erase(0, kiDetails + 8);
    std::string strLine;
    for (const char c : strWhat)
      if (c == '\r' || c == '\n' || c == '\t' || c == ' ') {
        if (!strLine.empty() && strLine.back() != ' ') strLine += ' ';
      } else {
        strLine += c;
      }
    while (!strLine.empty() && strLine.back() == ' ') strLine.pop_back();
    Fail(strLine.c_str());
  }
  // A run that failed leaves the old root as it was; the broker of the run
  // ends with its installation, before the process's own end.
  if (iExit != 0) LeaveTheOldRoot();
  g_oPortMonitor.reset();
  plat::EndBrokerWordsHold(iExit == 0);
  if (iExit == 0) std::fputs(g_strLeftOut.c_str(), stderr);
  EndProgramsOfRunRoot();
  return iExit;
}
