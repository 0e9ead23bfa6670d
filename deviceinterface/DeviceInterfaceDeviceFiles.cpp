// What the device interface fetches for other parts of the driver: the
// directory-server and LAN fax values, the paper catalog file and the stock
// library file (through the maker's fetcher program).
#include <string>
#include <string_view>

#include "DeviceInterface.h"
#include "DevlinkPeers.h"
#include "LowRightsStorage.h"
#include "OrdanAssert.h"
#include "OrdanUtilities.h"
#include "PlatformCommandLineQuote.h"
#include "PlatformProcess.h"
#include "PlatformProcessLaunch.h"
#include "Printer.h"
#include "QlnkRequest.h"
#include "SimpleFile.h"
#include "TextResourceLoader.h"
#include "User.h"
#include "devicestatus.h"

namespace {

const char16_t kszStockLibraryFile[] = u"RVKStockLibrary.qvc";
constexpr DWORD kdwStockFetchWaitMs = 45000;
constexpr std::string_view kszvAttributeAnswer = "<GetPrinterElementsResponse";
constexpr std::string_view kszvCatalogOpen = "<media-col-database";
constexpr std::string_view kszvCatalogClose = "</media-col-database>";
constexpr std::string_view kszvCatalogHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><dvcf version=\"2.0\" qtsy-version=\"2.07\" "
    "xml:lang=\"en-us\"><current-settings>";
constexpr std::string_view kszvCatalogTail = "</current-settings></dvcf>";

CXString& StockFetchFolderForTesting() {
  static CXString s_cs;
  return s_cs;
}
DWORD g_dwStockFetchWaitForTestingMs = 0;

CXString DeviceFilesLastError() { return OrdanUtilities::FormatLastErrorDisplayString(GetLastError(), false); }

// An IP address (brackets allowed) or a host name; nothing else may reach
// the fetcher's command line as its address.
bool IsFetchableAddress(const CXString& krcsAddress) {
  if (krcsAddress.IsEmpty()) return false;
  for (int i = 0; i < krcsAddress.GetLength(); ++i) {
    const char16_t c = krcsAddress.GetLpcwstr()[i];
    const bool fAllowed = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                          c == u'-' || c == u'.' || c == u':' || c == u'[' || c == u']';
    if (!fAllowed) return false;
  }
  return CIPAddressFormat::ValidateIPFormat(krcsAddress.GetLpcwstr(), 2, true);
}

CXString Quoted(const CXString& krcs) {
  return CXString(plat::QuoteCommandLineArgument(std::u16string(krcs.GetLpcwstr(), krcs.GetLength())).c_str());
}

}  // namespace

void DeviceInterface::UpdateZEVOzeRegistryInfo() {
  if (!m_pDeviceStatus || !m_pDeviceStatus->GetLDAPServerData()) return;
  const DeviceStatus::_LDAPServerData& kro = m_pDeviceStatus->GetLDAPData();
  Printer oPrinter;
  CXString csName, csPort;
  oPrinter.GetPrinterName(m_hPrinter, csName);
  oPrinter.GetPrinterPort(m_hPrinter, csPort);
  const CXString csSafePort = OrdanUtilities::GetPrinterPortNameCompatibleWithRegistryAndFiles(csPort, false);
  LowRightsStorage oStorage(m_hPrinter, csName.GetLpcwstr(), OrdanUtilities::GetPrinterPortsKey().GetLpcwstr(),
                            csSafePort.GetLpcwstr(), nullptr, nullptr, HKeyRegistry::Hkey_Local_Machine);
  const CXString csSection = OrdanUtilities::GetZevOzeKey();
  LPCWSTR pszSection = csSection.GetLpcwstr();
  const std::pair<const char16_t*, int> kaLongs[] = {{u"XZEVOzeMem", kro.iZEVOzeMem},
                                                     {u"XLDAPPriPort", kro.iPrimaryPort},
                                                     {u"XLDAPBackPort", kro.iBackupPort},
                                                     {u"XLDAPServerFlag", kro.iServerFlag},
                                                     {u"XLDAPServerType", kro.iServerType}};
  for (const auto& kr : kaLongs) oStorage.SetLongValue(pszSection, kr.first, kr.second);
  const std::pair<const char16_t*, const CXString*> kaStrings[] = {
      {u"XLDAPAttribLoginName", &kro.sAttribLoginName}, {u"XLDAPAttribName", &kro.sAttribName},
      {u"XLDAPAttribEmail", &kro.sAttribEmail},         {u"XLDAPAttribPhone", &kro.sAttribPhone},
      {u"XLDAPAttribAddress", &kro.sAttribAddress},     {u"XLDAPAttribOffice", &kro.sAttribOffice},
      {u"XLDAPAttribCity", &kro.sAttribCity},           {u"XLDAPAttribState", &kro.sAttribState},
      {u"XLDAPAttribZip", &kro.sAttribZip},             {u"XLDAPAttribCountry", &kro.sAttribCountry},
      {u"XLDAPAttribFax", &kro.sAttribFax},             {u"XLDAPPriHostName", &kro.sPrimaryHostName},
      {u"XLDAPBackHostName", &kro.sBackupHostName},     {u"XLDAPPriIP", &kro.sPrimaryIP},
      {u"XLDAPBackIP", &kro.sBackupIP},                 {u"XLDAPDirRoot", &kro.sDirRoot}};
  for (const auto& kr : kaStrings) oStorage.SetStringValue(pszSection, kr.first, *kr.second);
}

DeviceInterface::_PaperCatalogAnswer DeviceInterface::BuildPaperCatalogFile(const ByteBuffer& krbufAnswer,
                                                                            ByteBuffer& rbufFile) {
  rbufFile.clear();
  // The markers are ASCII: found in the bytes as in their ANSI text, and
  // the catalog is copied byte for byte.
  const std::string_view kszvAnswer(reinterpret_cast<const char*>(krbufAnswer.data()), krbufAnswer.size());
  if (kszvAnswer.find(kszvAttributeAnswer) == std::string_view::npos) return PCA_NOT_AN_ANSWER;
  const size_t kiOpen = kszvAnswer.find(kszvCatalogOpen);
  if (kiOpen == std::string_view::npos) return PCA_NO_CATALOG;
  const size_t kiClose = kszvAnswer.find(kszvCatalogClose, kiOpen);
  if (kiClose == std::string_view::npos) return PCA_NO_CATALOG;
  const std::string_view kszvCatalog = kszvAnswer.substr(kiOpen, kiClose + kszvCatalogClose.size() - kiOpen);
  rbufFile.reserve(kszvCatalogHead.size() + kszvCatalog.size() + kszvCatalogTail.size());
  for (std::string_view kszv : {kszvCatalogHead, kszvCatalog, kszvCatalogTail})
    rbufFile.insert(rbufFile.end(), kszv.begin(), kszv.end());
  return PCA_CATALOG;
}

bool DeviceInterface::GetPaperCatalogFromDevice(CXString& rcsTargetPath) {
  // Never set: only the time-out ends the request.
  HANDLE hNeverSet = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  bool fResult = false;
  try {
    if (TextResourceLoader::GetCurrentLanguage().IsEmpty()) TextResourceLoader::InitializeByUsingFirstAvailableThreadData();
    const CXString csPath = QlnkRequest::BuildGetPrinterAttributesPath(TextResourceLoader::GetCurrentLanguage(),
                                                                      CXString(u"media-col-database"));
    ByteBuffer bufAnswer;
    if (QlnkRequest::Send(hNeverSet, false, m_sPort, csPath, bufAnswer)) {
      ByteBuffer bufFile;
      const _PaperCatalogAnswer keAnswer = BuildPaperCatalogFile(bufAnswer, bufFile);
      if (keAnswer != PCA_NOT_AN_ANSWER) {
        DeleteFileW(rcsTargetPath.GetLpcwstr());
        if (keAnswer == PCA_CATALOG)
          SimpleFile(rcsTargetPath, SimpleFile::CEM_AS_STORED).WriteTheFile(bufFile, SimpleFile::FAA_LEAVE_ATTRIBUTES);
        fResult = true;
      }
    }
  } catch (const std::exception&) {
    fResult = false;
  }
  if (hNeverSet != nullptr) CloseHandle(hNeverSet);
  return fResult;
}

CXString DeviceInterface::BuildStockFetchCommandLine(const CXString& krcsProgram, const CXString& krcsAddress,
                                                     const CXString& krcsOutputPath) {
  if (!IsFetchableAddress(krcsAddress)) return CXString();
  CXString csLine = Quoted(krcsProgram);
  for (const CXString& krcs : {CXString(u"11"), CXString(u"http://") + krcsAddress, CXString(u"-l"), CXString(u"0"),
                               CXString(u"-o"), CXString(u"2"), krcsOutputPath})
    csLine += CXString(u" ") + Quoted(krcs);
  return csLine;
}

void DeviceInterface::SetStockFetchForTesting(const CXString& krcsProgramFolder, DWORD dwWaitMs) {
  StockFetchFolderForTesting() = krcsProgramFolder;
  g_dwStockFetchWaitForTestingMs = dwWaitMs;
}

bool DeviceInterface::GetStockLibraryDataFromDevice(CXString& rcsTargetPath) {
  DeleteFileW(rcsTargetPath.GetLpcwstr());
  if (m_sPort.IsBlank()) return false;
  CXString csFolder = User(CXString(u"PrinterDriver")).GetUserApplicationDirectory();
  if (!csFolder.IsEmpty() && csFolder.GetLpcwstr()[csFolder.GetLength() - 1] == u'\\')
    csFolder = csFolder.Left(csFolder.GetLength() - 1);
  CXString csProgramFolder = StockFetchFolderForTesting();
  if (csProgramFolder.IsEmpty())
    csProgramFolder = OrdanUtilities::getModulePath(
        plat::GetModuleOfAddress(reinterpret_cast<const void*>(&DeviceInterface::BuildPaperCatalogFile)));
  const CXString csProgram = csProgramFolder + CXString(u"stockfetch.exe");
  const CXString csFile = csFolder + CXString(u"\\") + CXString(kszStockLibraryFile);
  const CXString csCommandLine = BuildStockFetchCommandLine(csProgram, m_sPort, csFile);
  if (csCommandLine.IsEmpty()) {
    X_VERIFY(false, u"The device address %s is no IP address or host name; the stock library is not fetched.",
             m_sPort.GetLpcwstr());
    return false;
  }

  STARTUPINFOW oStartup{};
  oStartup.cb = sizeof(oStartup);
  PROCESS_INFORMATION oProcess{};
  std::u16string strLine(csCommandLine.GetLpcwstr(), csCommandLine.GetLength());
  if (!CreateProcessW(nullptr, strLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &oStartup,
                      &oProcess)) {
    const CXString csError = DeviceFilesLastError();
    X_VERIFY(false, u"CreateProcess(%s) failed! %s", csCommandLine.GetLpcwstr(), csError.GetLpcwstr());
    return false;
  }
  WaitForSingleObject(oProcess.hProcess,
                      g_dwStockFetchWaitForTestingMs != 0 ? g_dwStockFetchWaitForTestingMs : kdwStockFetchWaitMs);
  CloseHandle(oProcess.hProcess);
  CloseHandle(oProcess.hThread);

  HANDLE hFile = CreateFileW(csFile.GetLpcwstr(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hFile == INVALID_HANDLE_VALUE) {
    const CXString csError = DeviceFilesLastError();
    X_VERIFY(false, u"CreateFile(%s) failed to open file for reading! %s", csFile.GetLpcwstr(), csError.GetLpcwstr());
    return false;
  }
  LARGE_INTEGER oSize{};
  const bool fSized = GetFileSizeEx(hFile, &oSize) != FALSE;
  CloseHandle(hFile);
  if (!fSized || oSize.QuadPart == 0) {
    X_VERIFY(false, u"Stock Library file, %s, is empty!", csFile.GetLpcwstr());
    return false;
  }
  if (!MoveFileExW(csFile.GetLpcwstr(), rcsTargetPath.GetLpcwstr(), MOVEFILE_REPLACE_EXISTING)) {
    const CXString csError = DeviceFilesLastError();
    X_VERIFY(false, u"MoveFileEx(%s, %s) failed! %s", csFile.GetLpcwstr(), rcsTargetPath.GetLpcwstr(),
             csError.GetLpcwstr());
    return false;
  }
  return true;
}
