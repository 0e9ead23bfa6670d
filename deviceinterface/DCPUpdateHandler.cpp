#include "DCPUpdateHandler.h"

#include <cstdio>
#include <exception>

#include "CActivityIndicator.h"
#include "CabCompressedBuffer.h"
#include "ConfiguredProductCodes.h"
#include "DebugMessageCategories.h"
#include "ExceptionClasses.h"
#include "FileAccessControl.h"
#include "ImpersonateMainSessionUserWrapper.h"
#include "MicrosoftXmlParser.h"
#include "Number.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "LastError.h"
#include "PlatformFiles.h"
#include "PlatformHandles.h"
#include "PlatformThreadTokens.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "ProcmonDiagnosticCounter.h"
#include "ProductData.h"
#include "RegistryKey.h"
#include "RevertToPrinterSelfWrapper.h"
#include "UiTypes.h"
#include "UiWindows.h"
#include "User.h"
#include "XFolder.h"
#include "XHttp.h"
#include "XmlDomDocument.h"
#include "XmlDomElement.h"
#include "XmlDomNode.h"

#ifndef MB_TOPMOST
#define MB_TOPMOST 0x00040000u
#endif

namespace {

constexpr DWORD kdwLowPermissionsFolderRights = 0x1301DF;
constexpr DWORD kdwKeyRead = 0x20019;
constexpr _HKEYREGISTRY_ keMachineHive = static_cast<_HKEYREGISTRY_>(12);
const char16_t kszMappingFile[] = u"Ordan_Product_Mapping.xml";
const char16_t kszNoData[] = u"NO_DATA";
const char16_t kszManifestFolder[] = u"/pub/drivers/Hallmere/dcp/win7/en/";
// The suite's file-name prefix and common suffix.
const char16_t kszSuitePrefix[] = u"Ordan";
const char16_t kszSuiteSuffix[] = u"V5";
constexpr DWORD kdwDcpUpdatesWithoutUpdatingQueues = 1;
constexpr DWORD kdwDcpUpdatesUpdateAllQueues = 2;
constexpr DWORD kdwDcpUpdatesWithoutWindow = 3;
constexpr unsigned short kusInstallationComplete = 32;

enum : UINT {
  IDS_DCP_TITLE = 1177,
  IDS_DCP_CHECKING = 988,
  IDS_DCP_INSTALLING = 2505,
  IDS_DCP_DOWNLOADING = 2064,
  IDS_DCP_INSTALL_FAILED = 2044,
  IDS_DCP_NOTHING_FOUND = 1015,
  IDS_DCP_DOWNLOAD_FAILED = 4355,
  IDS_DCP_NO_SERVER_UPDATE = 2872,
  IDS_DCP_UPDATE_ALL_QUEUES = 3287,
};

bool DcpSignalled(HANDLE h) { return h != nullptr && WaitForSingleObject(h, 0) == WAIT_OBJECT_0; }

void AppendLong(ByteBuffer& rbuf, DWORD dw) {
  for (int i = 0; i < 4; ++i) rbuf.push_back(BYTE(dw >> (8 * i)));
}

void AppendText(ByteBuffer& rbuf, const CXString& krcs) {
  const DWORD cb = DWORD(krcs.GetLength()) * 2;
  rbuf.push_back(BYTE(cb));
  rbuf.push_back(BYTE(cb >> 8));
  const LPCWSTR psz = krcs.GetLpcwstr();
  for (int i = 0; i < krcs.GetLength(); ++i) {
    rbuf.push_back(BYTE(psz[i]));
    rbuf.push_back(BYTE(psz[i] >> 8));
  }
}

bool ReadLong(const ByteBuffer& krbuf, size_t& rofs, DWORD& rdw) {
  if (krbuf.size() < rofs + 4) return false;
  rdw = 0;
  for (int i = 0; i < 4; ++i) rdw |= DWORD(krbuf[rofs + i]) << (8 * i);
  rofs += 4;
  return true;
}

// A length-prefixed UTF-16 text; false when it runs past the end.
bool ReadText(const ByteBuffer& krbuf, size_t& rofs, CXString& rcs) {
  if (krbuf.size() < rofs + 2) return false;
  const size_t cb = size_t(krbuf[rofs]) | (size_t(krbuf[rofs + 1]) << 8);
  rofs += 2;
  if (cb % 2 != 0 || krbuf.size() < rofs + cb) return false;
  std::u16string str;
  for (size_t i = 0; i < cb; i += 2) str.push_back(char16_t(krbuf[rofs + i] | (krbuf[rofs + i + 1] << 8)));
  rofs += cb;
  rcs = CXString(str.c_str());
  return true;
}

// The tokens of a text split at a separator.
std::vector<CXString> DcpTokens(const CXString& krcs, WCHAR chSeparator) {
  std::vector<CXString> v;
  int iStart = 0;
  for (;;) {
    const int i = krcs.Find(chSeparator, iStart);
    if (i < 0) {
      v.push_back(krcs.Mid(iStart));
      return v;
    }
    v.push_back(krcs.Mid(iStart, i - iStart));
    iStart = i + 1;
  }
}

CXString LastToken(const CXString& krcs, WCHAR chSeparator) {
  const int i = krcs.ReverseFind(chSeparator);
  return i < 0 ? krcs : krcs.Mid(i + 1);
}

// The leading digits of a version part; 0 without any.
long VersionPart(const std::vector<CXString>& krvParts, size_t i) {
  if (i >= krvParts.size()) return 0;
  long l = 0;
  for (const WCHAR* p = krvParts[i].GetLpcwstr(); *p >= u'0' && *p <= u'9'; ++p) {
    l = l * 10 + (*p - u'0');
    if (l > 0x7FFFFFFFL / 10) break;
  }
  return l;
}

// "<product>_<platform>_" at the start of the name.
bool PackNameBeginsWith(const CXString& krcsName, const CXString& krcsProduct, const CXString& krcsPlatform) {
  const WCHAR* p = krcsName.GetLpcwstr();
  for (const WCHAR* q = krcsProduct.GetLpcwstr(); *q != 0; ++p, ++q)
    if (*p != *q) return false;
  if (*p++ != u'_') return false;
  for (const WCHAR* q = krcsPlatform.GetLpcwstr(); *q != 0; ++p, ++q)
    if (*p != *q) return false;
  return *p == u'_';
}

std::unique_ptr<XmlDomNode> ParseRootNode(MicrosoftXmlParser& roParser, const ByteBuffer& krbuf) {
  roParser.parse(krbuf.data(), static_cast<DWORD>(krbuf.size()));
  std::unique_ptr<XmlDomDocument> apoDocument = roParser.getDocument();
  std::unique_ptr<XmlDomElement> apoRoot = apoDocument->getDocumentElement();
  if (!apoRoot || !apoRoot->isValid()) return nullptr;
  return apoRoot->getNode();
}

CXString ElementText(XmlDomNode& ro, const char16_t* pszName, LONG lSkip, bool& rfFound) {
  std::unique_ptr<XmlDomNode> apo = ro.FindNamedChildElementNodeRecursive(CXString(pszName), lSkip);
  rfFound = apo && apo->isValid();
  return rfFound ? apo->GetTextValue() : CXString();
}

}  // namespace

DCPUpdateHandler::DCPUpdateHandler(const CXString& krcsSysObjectId, ProductData& roProductData,
                                   LPCWSTR pszRepositoryPath)
    : m_bHasCFSDirectory(false),
      m_sSysObjectId(krcsSysObjectId),
      m_pProductData(&roProductData),
      m_hActivityStoppedEvent(nullptr),
      m_bRegistryKeyOpened(false),
      m_bRightToLeft(false) {
  RegistryKey oMachine(keMachineHive, false, false);
  m_pRegistryKey = std::make_unique<RegistryKey>(keMachineHive, false, false);
  try {
    m_bRegistryKeyOpened = RegistryKey::OpenRegistryKey(*m_pRegistryKey, oMachine,
                                                        GenerateRegKeyPath(CXString(u"DeviceCompatibilityPack")),
                                                        kdwKeyRead);
  } catch (const ExceptionRegistryRequest&) {
    m_bRegistryKeyOpened = false;
  }
  SetPlatform();
  if (m_bRegistryKeyOpened) {
    try {
      m_sDownloadHost = m_pRegistryKey->GetStringValue(CXString(u"DownloadSiteHost"), CXString());
      m_sDownloadHost.TrimLeft();
      m_sDownloadHost.TrimRight();
    } catch (const ExceptionRegistryRequest&) {
      m_sDownloadHost.Empty();
    }
    try {
      const DWORD kdwMaximum = static_cast<DWORD>(m_pRegistryKey->GetLongValue(CXString(u"MaximumPackSize"), 0));
      if (kdwMaximum != 0) m_cbMaximumPack = kdwMaximum;
    } catch (const ExceptionRegistryRequest&) {
    }
  }
  SetManifestPath();
  m_bHasCFSDirectory = GetCFSDirectory(pszRepositoryPath);
  m_hActivityStoppedEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

DCPUpdateHandler::DCPUpdateHandler(DCPUpdateHandler& roOther)
    : m_oManifest(roOther.m_oManifest),
      m_bHasCFSDirectory(roOther.m_bHasCFSDirectory),
      m_sCFSDirectory(roOther.m_sCFSDirectory),
      m_sManifestUrl(roOther.m_sManifestUrl),
      m_sPlatform(roOther.m_sPlatform),
      m_sSysObjectId(roOther.m_sSysObjectId),
      m_pProductData(roOther.m_pProductData),
      m_vDcpFiles(roOther.m_vDcpFiles),
      m_mapDeclaredPackSizes(roOther.m_mapDeclaredPackSizes),
      m_cbMaximumPack(roOther.m_cbMaximumPack),
      m_hActivityStoppedEvent(nullptr),
      m_pRegistryKey(std::move(roOther.m_pRegistryKey)),
      m_bRegistryKeyOpened(roOther.m_bRegistryKeyOpened),
      m_sDownloadHost(roOther.m_sDownloadHost),
      m_bRightToLeft(roOther.m_bRightToLeft) {
  roOther.m_bRegistryKeyOpened = false;
  // Each object closes its own handle of the one event.
  if (roOther.m_hActivityStoppedEvent != nullptr)
    DuplicateHandle(GetCurrentProcess(), roOther.m_hActivityStoppedEvent, GetCurrentProcess(),
                    &m_hActivityStoppedEvent, 0, FALSE, DUPLICATE_SAME_ACCESS);
}

DCPUpdateHandler::~DCPUpdateHandler() {
  if (m_hActivityStoppedEvent != nullptr) CloseHandle(m_hActivityStoppedEvent);
}

CXString DCPUpdateHandler::GenerateRegKeyPath(const CXString& krcsLeaf) {
  return CXString::FormatString(u"Software\\Ordan\\PrinterDriver\\%s\\%s", u"V5.0", krcsLeaf.GetLpcwstr());
}

bool DCPUpdateHandler::HasActivityWindowStopped() const { return DcpSignalled(m_hActivityStoppedEvent); }

bool DCPUpdateHandler::GetCFSDirectory(LPCWSTR pszPath) {
  if (pszPath != nullptr) {
    m_sCFSDirectory = CXString(pszPath);
    return true;
  }
  if (!m_bRegistryKeyOpened) return false;
  try {
    m_sCFSDirectory = m_pRegistryKey->GetStringValue(CXString(u"RepositoryUNCPath"), CXString(kszNoData));
  } catch (const ExceptionRegistryRequest&) {
    return false;
  }
  return m_sCFSDirectory.Compare(kszNoData) != 0;
}

void DCPUpdateHandler::SetPlatform() { m_sPlatform = Number(5.3).GetStringValue(1, 0.499999, false, false, false); }

void DCPUpdateHandler::SetManifestPath() {
  if (m_sDownloadHost.IsEmpty()) {
    m_sManifestUrl.Empty();
    return;
  }
  SetManifestPath(u"https://" + m_sDownloadHost + kszManifestFolder +
                  CXString::FormatString(u"%s%s_manifest.xml", m_sPlatform.GetLpcwstr(), u""));
}

void DCPUpdateHandler::SetManifestPath(const CXString& krcsUrl) { m_sManifestUrl = krcsUrl; }

CXString DCPUpdateHandler::GetProdIdFromFileName(const CXString& krcsName) { return DcpTokens(krcsName, u'_')[0]; }

CXString DCPUpdateHandler::GetPlatformFromFileName(const CXString& krcsName) {
  const std::vector<CXString> v = DcpTokens(krcsName, u'_');
  return v.size() < 2 ? CXString() : v[1];
}

CXString DCPUpdateHandler::GetDCPVersionFromFileName(const CXString& krcsName) {
  const std::vector<CXString> v = DcpTokens(krcsName, u'_');
  if (v.size() < 3) return CXString();
  CXString cs = v[2];
  if (cs.GetLength() >= 4 && cs.Right(4).CompareNoCase(u".cab") == 0) cs = cs.Left(cs.GetLength() - 4);
  return cs;
}

CXString DCPUpdateHandler::GetProductMappingKey(const CXString& krcsProductId) {
  return CXString::FormatString(u"%s%s%s", kszSuitePrefix, krcsProductId.GetLpcwstr(), kszSuiteSuffix);
}

void DCPUpdateHandler::RemoveWhiteSpaces(CXString& rcs) {
  rcs.TrimLeft();
  rcs.TrimRight();
}

bool DCPUpdateHandler::IsValidPackName(const CXString& krcsName) {
  if (krcsName.GetLength() < 4 || krcsName.Right(4).CompareNoCase(u".cab") != 0) return false;
  if (krcsName.Find(u"..") >= 0) return false;
  for (const WCHAR* p = krcsName.GetLpcwstr(); *p != 0; ++p)
    if (*p == u'\\' || *p == u'/' || *p == u':' || *p < 0x20) return false;
  const std::vector<CXString> v = DcpTokens(krcsName, u'_');
  if (v.size() != 3) return false;
  return !v[0].IsEmpty() && !v[1].IsEmpty() && !GetDCPVersionFromFileName(krcsName).IsEmpty();
}

bool DCPUpdateHandler::IsAllowedPackUrl(const CXString& krcsUrl) const {
  if (m_sDownloadHost.IsEmpty()) return false;
  const CXString csPrefix = u"https://" + m_sDownloadHost + u"/";
  if (krcsUrl.GetLength() <= csPrefix.GetLength() || krcsUrl.Left(csPrefix.GetLength()).CompareNoCase(csPrefix) != 0)
    return false;
  if (krcsUrl.Find(u'?') >= 0 || krcsUrl.Find(u'#') >= 0) return false;
  return IsValidPackName(LastToken(krcsUrl, u'/'));
}

void DCPUpdateHandler::ShowWarning(HWND hWnd, const CXString& krcsTitle, const CXString& krcsText) const {
  MessageBoxW(hWnd, krcsText.GetLpcwstr(), krcsTitle.GetLpcwstr(),
              MB_OK | MB_ICONWARNING | (m_bRightToLeft ? MB_RTLREADING : 0u));
}

bool DCPUpdateHandler::CheckForAndInstallDCPUpdates(bool fForce, HWND hWnd) {
  bool fResult = false;
  ResetEvent(m_hActivityStoppedEvent);
  m_bRightToLeft = TextResourceLoader::IsRightToLeftLanguage();
  if (!OperatingSystem::IsOsVersionWin7OrLater()) {
    OperatingSystem oOs;
    if (!oOs.FileExists(m_pProductData->GetPublicDCPFolderPath(false))) return false;
  }
  const HANDLE hPrinter = m_pProductData->GetAssociatedPrinterHandle();
  Printer oPrinter(hPrinter);
  const bool fRemote = oPrinter.IsRemotePrinterConnection(hPrinter);
  if (!fForce && !fRemote) {
    // The automatic check runs once per user, printer and device.
    User oUser(CXString(u"PrinterDriver"));
    const CXString csKey = CXString::FormatString(
        u"%s\\DCPUpdateCheck%s",
        OrdanUtilities::ConvertPrinterNameToRegistryKey(m_pProductData->GetPrinterName(), hPrinter).GetLpcwstr(),
        kszSuiteSuffix);
    if (oUser.GetUserDataBooleanFromRegistry(csKey, m_sSysObjectId, false, true)) return false;
    oUser.StoreUserDataBooleanInRegistry(csKey, m_sSysObjectId, false, true, true);
  }
  if (HasActivityWindowStopped()) return false;
  if (!fForce && IsDCPContentCurrent()) return false;

  CActivityIndicator oActivity(hWnd, 2, m_hActivityStoppedEvent);
  const CXString csTitle = TextResourceLoader::LoadStringW(IDS_DCP_TITLE);
  UINT uPending = 0;
  try {
    if (!HasActivityWindowStopped() && fRemote) {
      const CXString csServer = oPrinter.GetServerName(hPrinter);
      const CXString csPublic = m_pProductData->GetPublicDCPFolderPath(true);
      OperatingSystem oOs;
      const bool fMissing = !csPublic.IsEmpty() && !oOs.FileExists(csPublic);
      if (!HasActivityWindowStopped() && !fForce && fMissing && m_pProductData->CopyDCPContentFromPrintServer(csServer)) {
        m_pProductData->UpdateRegistryMappings(CXString(), false);
      } else if (!HasActivityWindowStopped() && !fForce && !fMissing) {
        fResult = CopyMissingOrNewDCPContent(csServer, csPublic);
      } else if (!HasActivityWindowStopped() && m_bHasCFSDirectory) {
        bool fFound = false;
        if (RecursiveDCPSearch(fFound, m_sCFSDirectory, m_sSysObjectId.IsEmpty()) && !HasActivityWindowStopped())
          fResult = (!m_vDcpFiles.empty() && InstallDCPs(false, nullptr)) || fFound;
      }
      SetEvent(m_hActivityStoppedEvent);
      if (hWnd != nullptr && !fResult) ShowWarning(hWnd, csTitle, TextResourceLoader::LoadStringW(IDS_DCP_NO_SERVER_UPDATE));
    } else {
      if (hWnd != nullptr)
        oActivity.StartActivity(csTitle, TextResourceLoader::LoadStringW(IDS_DCP_CHECKING), 100, 200);
      if (m_bHasCFSDirectory && !HasActivityWindowStopped()) {
        bool fFound = false;
        if (HasActivityWindowStopped()) {
          uPending = IDS_DCP_NOTHING_FOUND;
        } else if (!RecursiveDCPSearch(fFound, m_sCFSDirectory, m_sSysObjectId.IsEmpty())) {
          uPending = IDS_DCP_NOTHING_FOUND;
          fResult = fFound;  // mappings refreshed for a pack already installed
        } else if (HasActivityWindowStopped() || m_vDcpFiles.empty()) {
          fResult = fFound;
        } else {
          if (hWnd != nullptr) oActivity.UpdateActivityMessage(TextResourceLoader::LoadStringW(IDS_DCP_INSTALLING));
          if (HasActivityWindowStopped()) {
            uPending = IDS_DCP_INSTALL_FAILED;
          } else {
            fResult = InstallDCPs(hWnd != nullptr, hWnd);
            if (!fResult) uPending = IDS_DCP_INSTALL_FAILED;
          }
        }
      } else if (HasActivityWindowStopped() || !DownloadDCPManifest()) {
        uPending = IDS_DCP_DOWNLOAD_FAILED;
      } else {
        bool fFound = false;
        bool fParsed = false;
        if (!HasActivityWindowStopped()) {
          try {
            fParsed = ParseDCPManifest(fFound, m_sSysObjectId);
          } catch (const std::exception&) {
            // A manifest the parser refuses is a manifest without packs.
            X_ASSERT(false, u"Failed to parse manifest");
            fParsed = false;
          }
        }
        if (!fParsed) {
          uPending = IDS_DCP_NOTHING_FOUND;
        } else if (HasActivityWindowStopped() || m_vDcpFiles.empty()) {
          fResult = fFound;
        } else {
          if (hWnd != nullptr) oActivity.UpdateActivityMessage(TextResourceLoader::LoadStringW(IDS_DCP_DOWNLOADING));
          if (HasActivityWindowStopped() || !DownloadDCP()) {
            uPending = IDS_DCP_DOWNLOAD_FAILED;
          } else {
            if (hWnd != nullptr) oActivity.UpdateActivityMessage(TextResourceLoader::LoadStringW(IDS_DCP_INSTALLING));
            if (HasActivityWindowStopped()) {
              uPending = IDS_DCP_INSTALL_FAILED;
            } else {
              fResult = InstallDCPs(hWnd != nullptr, hWnd);
              if (!fResult) uPending = IDS_DCP_INSTALL_FAILED;
            }
          }
        }
      }
      if (hWnd != nullptr) {
        if (HasActivityWindowStopped()) {
          oActivity.StopActivity(false);
        } else {
          oActivity.StopActivity(true);
          if (!fResult && uPending != 0)
            ShowWarning(hWnd, csTitle, TextResourceLoader::LoadStringW(uPending));
        }
      }
      if (!HasActivityWindowStopped()) oActivity.StopActivity(true);
    }
  } catch (const std::exception&) {
    // A mapping file the parser refuses: the check found nothing.
    fResult = false;
  }
  if (fResult) {
    m_pProductData->UpdateRegistryMappings(CXString(), false);
    OrdanUtilities::IncrementProcmonDiagnosticCounter(m_pProductData->GetPrinterName(),
                                                      ProcmonDiagnosticCounterIds::PDC_DCPChg, 1000);
  }
  return fResult;
}

bool DCPUpdateHandler::IsDCPContentCurrent() {
  if (!m_pProductData->IsValidated()) return false;
  const CXString csProduct = m_pProductData->GetPrinterProductUniqueId();
  const CXString csOffered = m_pProductData->GetInfo(CXString(u"DCPVERSION"));
  if (csProduct.IsEmpty() || csOffered.IsEmpty()) return false;
  RevertToPrinterSelfWrapper oSelf;
  oSelf.RemoveImpersonationTokenOnlyIfInSpooler();
  const CXString csInstalled = m_pProductData->GetDCPContentVersion(csProduct);
  oSelf.RestoreImpersonationToken();
  return !csInstalled.IsEmpty() && !IsVersionNewer(csInstalled, csOffered);
}

bool DCPUpdateHandler::DownloadDCPManifest() {
  if (m_sManifestUrl.IsEmpty()) return false;  // no download site configured
  ImpersonateMainSessionUserWrapper oUser(true);
  XHttp oHttp(m_hActivityStoppedEvent, kdwTransferTimeoutMs, nullptr);
  ByteBuffer buf;
  oHttp.DownloadHttpContentToByteBufferUsingFullURL(m_sManifestUrl.GetLpcwstr(), false, nullptr, nullptr, 0, buf);
  if (buf.empty()) return false;
  m_oManifest = buf;
  return true;
}

namespace {

// The pack's declared size (its Content's "size" in bytes), when it is
// within the maximum: true and rcb set (0 when none is declared); false,
// reported, for a size that is no number or above the maximum.
bool DeclaredPackSize(XmlDomNode& roContent, const CXString& krcsUrl, ULONGLONG cbMaximum, ULONGLONG& rcb) {
  rcb = 0;
  CXString csSize;
  if (!roContent.GetAttribute(CXString(u"size"), csSize)) return true;
  csSize.TrimLeft();
  csSize.TrimRight();
  bool fDigits = !csSize.IsEmpty() && csSize.GetLength() <= 19;
  ULONGLONG cb = 0;
  for (int i = 0; fDigits && i < csSize.GetLength(); ++i) {
    fDigits = csSize[i] >= u'0' && csSize[i] <= u'9';
    cb = cb * 10 + static_cast<ULONGLONG>(csSize[i] - u'0');
  }
  if (fDigits && cb <= cbMaximum) {
    rcb = cb;
    return true;
  }
  X_DEBUG_MSG(DebugMessageCategories::devintfc,
              u"The pack %s is not offered: its declared size \"%s\" is no number of bytes up to %I64u",
              krcsUrl.GetLpcwstr(), csSize.Left(32).GetLpcwstr(), cbMaximum);
  return false;
}

}  // namespace

bool DCPUpdateHandler::ParseDCPManifest(bool& rfFound, const CXString& krcsSysObjectId) {
  m_vDcpFiles.clear();
  m_mapDeclaredPackSizes.clear();
  if (HasActivityWindowStopped() || m_oManifest.empty()) {
    X_ASSERT(false, u"No manifest data to parse");
    return false;
  }
  rfFound = false;
  MicrosoftXmlParser oParser(CXString(u"Don't Know"), false);
  std::unique_ptr<XmlDomNode> apoRoot = ParseRootNode(oParser, m_oManifest);
  if (!apoRoot) {
    X_ASSERT(false, u"Failed to parse manifest");
  } else if (krcsSysObjectId.IsEmpty()) {
    for (LONG i = 0; i < apoRoot->getNumChildNodes() && !HasActivityWindowStopped(); ++i) {
      std::unique_ptr<XmlDomNode> apoProduct = apoRoot->FindNamedChildElementNodeRecursive(CXString(u"Product"), i);
      if (!apoProduct || !apoProduct->isValid()) continue;
      std::unique_ptr<XmlDomNode> apoContent = apoProduct->FindNamedChildElementNodeRecursive(CXString(u"Content"), 0);
      if (!apoContent || !apoContent->isValid()) continue;
      CXString csProduct, csVersion;
      apoProduct->GetAttribute(CXString(u"productId"), csProduct);
      apoContent->GetAttribute(CXString(u"version"), csVersion);
      bool fUrl = false;
      const CXString csUrl = ElementText(*apoContent, u"FileURL", 0, fUrl);
      ULONGLONG cbDeclared = 0;
      if (fUrl && IsAllowedPackUrl(csUrl) && IsDCPNew(csProduct, csVersion) &&
          DeclaredPackSize(*apoContent, csUrl, m_cbMaximumPack, cbDeclared)) {
        m_vDcpFiles.push_back(csUrl);
        m_mapDeclaredPackSizes[csUrl.GetLpcwstr()] = cbDeclared;
      }
    }
  } else {
    for (LONG i = 0; !rfFound && i < apoRoot->getNumChildNodes(); ++i) {
      std::unique_ptr<XmlDomNode> apoProduct = apoRoot->FindNamedChildElementNodeRecursive(CXString(u"Product"), i);
      if (!apoProduct || !apoProduct->isValid()) continue;
      for (LONG j = 0;; ++j) {
        bool fId = false;
        CXString csId = ElementText(*apoProduct, u"SystemObjectId", j, fId);
        if (!fId) break;
        RemoveWhiteSpaces(csId);
        if (csId.IsEmpty() || krcsSysObjectId.Find(csId) < 0) continue;
        rfFound = true;
        std::unique_ptr<XmlDomNode> apoContent =
            apoProduct->FindNamedChildElementNodeRecursive(CXString(u"Content"), 0);
        if (apoContent && apoContent->isValid()) {
          CXString csProduct, csVersion;
          apoProduct->GetAttribute(CXString(u"productId"), csProduct);
          apoContent->GetAttribute(CXString(u"version"), csVersion);
          RemoveWhiteSpaces(csProduct);
          RemoveWhiteSpaces(csVersion);
          bool fUrl = false;
          CXString csUrl = ElementText(*apoContent, u"FileURL", 0, fUrl);
          RemoveWhiteSpaces(csUrl);
          ULONGLONG cbDeclared = 0;
          if (fUrl && IsAllowedPackUrl(csUrl) && IsDCPNew(csProduct, csVersion) &&
              DeclaredPackSize(*apoContent, csUrl, m_cbMaximumPack, cbDeclared)) {
            m_vDcpFiles.push_back(csUrl);
            m_mapDeclaredPackSizes[csUrl.GetLpcwstr()] = cbDeclared;
            return true;
          }
        }
        break;
      }
    }
  }
  if (HasActivityWindowStopped()) {
    m_vDcpFiles.clear();
    rfFound = false;
  }
  return !m_vDcpFiles.empty() || rfFound;
}

bool DCPUpdateHandler::DownloadDCP() {
  ImpersonateMainSessionUserWrapper oUser(true);
  XHttp oHttp(m_hActivityStoppedEvent, kdwTransferTimeoutMs, nullptr);
  bool fFailed = false;
  for (const CXString& krcsUrl : m_vDcpFiles) {
    if (HasActivityWindowStopped() || fFailed) break;
    if (!IsAllowedPackUrl(krcsUrl)) {
      fFailed = true;
      break;
    }
    const CXString csTarget = User::GetTempFolderPath() + LastToken(krcsUrl, u'/');
    const auto kit = m_mapDeclaredPackSizes.find(krcsUrl.GetLpcwstr());
    oHttp.SetMaximumSize(kit != m_mapDeclaredPackSizes.end() && kit->second != 0 ? kit->second : m_cbMaximumPack);
    fFailed = !oHttp.DownloadHttpContentToFileUsingFullURL(krcsUrl.GetLpcwstr(), csTarget.GetLpcwstr(), false, nullptr,
                                                           nullptr, 0);
    if (fFailed) {
      const std::string& krstrWhy = oHttp.LastError();
      X_DEBUG_MSG(DebugMessageCategories::devintfc, u"The pack %s was not downloaded: %s", krcsUrl.GetLpcwstr(),
                  CXString(std::u16string(krstrWhy.begin(), krstrWhy.end()).c_str()).GetLpcwstr());
    }
  }
  return !fFailed && !HasActivityWindowStopped();
}

CXString DCPUpdateHandler::GetProdIdFromMapBytes(const ByteBuffer& krbufMapFile, const CXString& krcsSysObjectId) {
  MicrosoftXmlParser oParser(CXString(u"Don't Know"), false);
  std::unique_ptr<XmlDomNode> apoRoot = ParseRootNode(oParser, krbufMapFile);
  if (!apoRoot) {
    X_ASSERT(false, u"Failed to Open or to Parse product map file");
    return CXString();
  }
  for (LONG i = 0; i < apoRoot->getNumChildNodes(); ++i) {
    std::unique_ptr<XmlDomNode> apoProduct = apoRoot->FindNamedChildElementNodeRecursive(CXString(u"Product"), i);
    if (!apoProduct || !apoProduct->isValid()) continue;
    for (LONG j = 0;; ++j) {
      bool fId = false;
      const CXString csId = ElementText(*apoProduct, u"SystemObjectId", j, fId);
      if (!fId) break;
      if (!csId.IsEmpty() && krcsSysObjectId.Find(csId) >= 0) {
        CXString csProduct;
        apoProduct->GetAttribute(CXString(u"productId"), csProduct);
        return csProduct;
      }
    }
  }
  return CXString();
}

CXString DCPUpdateHandler::GetProdIdFromMapFile() {
  const CXString csPath = m_sCFSDirectory + u"\\" + kszMappingFile;
  ByteBuffer buf;
  const HANDLE hFile = CreateFileW(csPath.GetLpcwstr(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
  if (hFile != INVALID_HANDLE_VALUE) {
    BYTE ab[4096];
    DWORD cb = 0;
    while (ReadFile(hFile, ab, sizeof ab, &cb, nullptr) && cb > 0) buf.insert(buf.end(), ab, ab + cb);
    CloseHandle(hFile);
  }
  return GetProdIdFromMapBytes(buf, m_sSysObjectId);
}

bool DCPUpdateHandler::RecursiveDCPSearch(bool& rfFound, bool fAllProducts) {
  return RecursiveDCPSearch(rfFound, m_sCFSDirectory, m_sSysObjectId.IsEmpty() ? true : fAllProducts);
}

bool DCPUpdateHandler::RecursiveDCPSearch(bool& rfFound, const CXString& krcsFolder, bool fAllProducts) {
  if (HasActivityWindowStopped()) return false;
  ImpersonateMainSessionUserWrapper oUser(true);
  // Sub-folders are searched with the mapping file's product id, read once
  // for the whole search (for an all-products search at its first folder).
  CXString csProduct;
  bool fProductRead = false;
  if (!fAllProducts) {
    csProduct = GetProdIdFromMapFile();
    fProductRead = true;
    if (csProduct.IsBlank()) return false;
  }
  CXString csRelative;
  if (krcsFolder.GetLength() > m_sCFSDirectory.GetLength() &&
      krcsFolder.Left(m_sCFSDirectory.GetLength()).CompareNoCase(m_sCFSDirectory) == 0)
    csRelative = krcsFolder.Mid(m_sCFSDirectory.GetLength() + 1);
  const bool fResult = SearchFolder(rfFound, krcsFolder, csRelative, fAllProducts, csProduct, fProductRead);
  return !HasActivityWindowStopped() && fResult;
}

bool DCPUpdateHandler::SearchFolder(bool& rfFound, const CXString& krcsFolder, const CXString& krcsRelative,
                                    bool fAllProducts, CXString& rcsProductId, bool& rfProductRead) {
  bool fResult = false;
  WIN32_FIND_DATAW oFind;
  const HANDLE hFind = FindFirstFileW(CXString::FormatString(u"%s\\*.*", krcsFolder.GetLpcwstr()).GetLpcwstr(), &oFind);
  if (hFind == INVALID_HANDLE_VALUE) return false;
  do {
    const CXString csName(oFind.cFileName);
    const bool fFolder = (oFind.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // A link could lead the search anywhere: it is not entered.
    const bool fLink = (oFind.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if (fFolder) {
      if (fLink || csName.Compare(u".") == 0 || csName.Compare(u"..") == 0) continue;
      if (!rfProductRead) {
        rcsProductId = GetProdIdFromMapFile();
        rfProductRead = true;
      }
      if (rcsProductId.IsBlank()) continue;
      const CXString csSub = CXString::FormatString(u"%s\\%s", krcsFolder.GetLpcwstr(), csName.GetLpcwstr());
      const CXString csSubRelative =
          krcsRelative.IsEmpty() ? csName
                                 : CXString::FormatString(u"%s\\%s", krcsRelative.GetLpcwstr(), csName.GetLpcwstr());
      SearchFolder(rfFound, csSub, csSubRelative, false, rcsProductId, rfProductRead);
      continue;
    }
    if (fLink || csName.GetLength() < 4 || csName.Right(4).CompareNoCase(u".CAB") != 0) continue;
    // A device search takes only its product's packs of this platform: the
    // name's first two tokens tell before anything else is read.
    if (!fAllProducts && !PackNameBeginsWith(csName, rcsProductId, m_sPlatform)) continue;
    if (!IsValidPackName(csName)) continue;
    CXString csFileProduct = GetProdIdFromFileName(csName);
    const CXString csVersion = GetDCPVersionFromFileName(csName);
    const bool fCandidate = fAllProducts || (GetPlatformFromFileName(csName).Compare(m_sPlatform) == 0 &&
                                             csFileProduct.Compare(rcsProductId) == 0);
    if (!fCandidate || HasActivityWindowStopped()) continue;
    const CXString csEntry =
        krcsRelative.IsEmpty() ? csName
                               : CXString::FormatString(u"%s\\%s", krcsRelative.GetLpcwstr(), csName.GetLpcwstr());
    if (IsDCPNew(csFileProduct, csVersion)) {
      bool fReplaced = false, fSuperseded = false;
      for (CXString& rcsListed : m_vDcpFiles) {
        const CXString csListed = LastToken(rcsListed, u'\\');
        if (GetProdIdFromFileName(csListed).CompareNoCase(csFileProduct) != 0) continue;
        if (IsVersionNewer(GetDCPVersionFromFileName(csListed), csVersion)) {
          rcsListed = csEntry;
          fReplaced = true;
        } else {
          fSuperseded = true;
        }
      }
      // An older pack after a newer one of its product would install last
      // and take the product back: it is not listed.
      if (!fReplaced && !fSuperseded) m_vDcpFiles.push_back(csEntry);
      fResult = true;
    } else {
      ProductData oInstalled(m_pProductData->GetAssociatedPrinterHandle(), GetProdIdFromFileName(csName),
                             ProductData::MT_PRODUCT_FAMILY, CXString());
      if (oInstalled.GetInfo(CXString(u"DCPVERSION")).Compare(csVersion) != 0) {
        oInstalled.UpdateRegistryMappings(oInstalled.GetPublicDCPFolderPath(true), true);
        rfFound = true;
      }
    }
  } while (!HasActivityWindowStopped() && FindNextFileW(hFind, &oFind));
  FindClose(hFind);
  return fResult;
}

bool DCPUpdateHandler::IsVersionNewer(const CXString& krcsInstalled, const CXString& krcsOffered) {
  if (krcsInstalled.IsEmpty() || krcsOffered.IsEmpty()) return false;
  const std::vector<CXString> vInstalled = DcpTokens(krcsInstalled, u'.'), vOffered = DcpTokens(krcsOffered, u'.');
  for (size_t i = 0; i < 4; ++i) {
    const long lInstalled = VersionPart(vInstalled, i), lOffered = VersionPart(vOffered, i);
    if (lOffered != lInstalled) return lOffered > lInstalled;
  }
  return false;
}

LONG DCPUpdateHandler::ReadVersionMapBytes(const ByteBuffer& krbufStored, VersionMap& rmapVersions) {
  rmapVersions.clear();
  if (krbufStored.empty()) return 0;
  ByteBuffer bufMap;
  try {
    CabCompressedBuffer::UncompressBuffer(krbufStored, bufMap);
  } catch (const std::exception&) {
    return 0;
  }
  size_t ofs = 0;
  DWORD dwFormat = 0, dwCount = 0;
  if (!ReadLong(bufMap, ofs, dwFormat)) return 0;
  if (LONG(dwFormat) != klVersionMapFormat || !ReadLong(bufMap, ofs, dwCount)) return LONG(dwFormat);
  // A damaged tail keeps the entries read before it.
  for (DWORD i = 0; i < dwCount; ++i) {
    CXString csKey, csValue;
    if (!ReadText(bufMap, ofs, csKey) || !ReadText(bufMap, ofs, csValue)) break;
    rmapVersions[csKey] = csValue;
  }
  return klVersionMapFormat;
}

bool DCPUpdateHandler::IsDCPNew(CXString& rcsProductId, const CXString& krcsVersion) {
  if (m_pProductData->GetDCPContentVersion(rcsProductId).IsEmpty()) return true;
  rcsProductId.MakeLower();
  Printer oPrinter;
  oPrinter.CreateAllAccessHandle(m_pProductData->GetAssociatedPrinterHandle());
  oPrinter.GetPrinterDataEx(u"PrinterDriverData", u"XDCPVersionData");
  if (oPrinter.GetPrinterDataSize() == 0 || oPrinter.GetPrinterDataPtr() == nullptr) return true;
  const ByteBuffer bufStored(static_cast<const BYTE*>(oPrinter.GetPrinterDataPtr()), oPrinter.GetPrinterDataSize());
  VersionMap mapStored;
  if (ReadVersionMapBytes(bufStored, mapStored) != klVersionMapFormat) return true;
  VersionMap mapLower;
  for (const auto& [krcsKey, krcsValue] : mapStored) {
    CXString csKey = krcsKey;
    csKey.MakeLower();
    mapLower[csKey] = krcsValue;
  }
  const auto it = mapLower.find(rcsProductId);
  if (it == mapLower.end()) return true;
  return IsVersionNewer(it->second, krcsVersion);
}

bool DCPUpdateHandler::CreateLowPermissionsDCPFolder() {
  const CXString csFolder = m_pProductData->GetPublicDCPFolderPath(true);
  OperatingSystem oOs;
  if (oOs.FileExists(csFolder)) return true;
  RevertToPrinterSelfWrapper oRevert;
  oRevert.RemoveImpersonationTokenOnlyIfInSpooler();
  XFolder::CreateFolderAndItsAncestors(csFolder);
  CXString csUsers;
  if (!ResourceAccessControl::GetTrusteeNameFromStringSid(u"S-1-5-32-545", csUsers)) csUsers = u"Users";
  FileAccessControl oAccess(csFolder, true);
  oAccess.ChangeAccessRightsAndIntegrityLevel(kdwLowPermissionsFolderRights, 1, 0, csUsers.GetLpcwstr(), 0);
  const bool fExists = oOs.FileExists(csFolder);
  oRevert.RestoreImpersonationToken();
  X_ASSERT(fExists, u"The public DCP folder %s could not be created.", csFolder.GetLpcwstr());
  return fExists;
}

bool DCPUpdateHandler::UpdateVersionMapping(Printer& roPrinter, ProductData& roProductData, HANDLE hStopEvent) {
  if (DcpSignalled(hStopEvent)) return false;
  VersionMap mapVersions;
  LONG lFormat = klVersionMapFormat;
  roPrinter.GetPrinterDataEx(u"PrinterDriverData", u"XDCPVersionData");
  if (roPrinter.GetPrinterDataSize() > 0 && roPrinter.GetPrinterDataPtr() != nullptr) {
    const ByteBuffer bufStored(static_cast<const BYTE*>(roPrinter.GetPrinterDataPtr()), roPrinter.GetPrinterDataSize());
    // A value that does not decompress counts as nothing stored: the map is
    // written afresh instead of failing the installation.
    const LONG lStored = ReadVersionMapBytes(bufStored, mapVersions);
    if (lStored != 0) lFormat = lStored;
  }
  ByteBuffer bufLayout;
  AppendLong(bufLayout, DWORD(lFormat));
  if (lFormat == klVersionMapFormat) {
    for (const auto& [krcsProduct, krcsVersion] : roProductData.GetDCPMap()) mapVersions[krcsProduct] = krcsVersion;
    AppendLong(bufLayout, DWORD(mapVersions.size()));
    for (const auto& [krcsProduct, krcsVersion] : mapVersions) {
      AppendText(bufLayout, krcsProduct);
      AppendText(bufLayout, krcsVersion);
    }
  }
  ByteBuffer bufCabinet;
  CabCompressedBuffer::CompressBuffer(bufLayout.data(), DWORD(bufLayout.size()), bufCabinet, -1);
  return roPrinter.SetPrinterData(u"XDCPVersionData", REG_BINARY, bufCabinet.data(), DWORD(bufCabinet.size()));
}

bool DCPUpdateHandler::InstallDCPs(bool fShowUserInterface, HWND hWnd) {
  OperatingSystem oOs;
  if (!oOs.FileExists(m_pProductData->GetPublicDCPFolderPath(false)) && !CreateLowPermissionsDCPFolder()) {
    X_ASSERT(false, u"%s\n%s", u"The 'Low' permissions DCP folder was not created, please contact Mirel.",
             CXString::FormatString(u"GetLastError returned %d.", static_cast<int>(GetLastError())).GetLpcwstr());
    return false;
  }
  bool fAllUnpacked = true;
  if (!HasActivityWindowStopped()) {
    Printer oPrinter;
    oPrinter.CreateGreatestAccessHandleAllowed(m_pProductData->GetPrinterName().GetLpcwstr());
    const CXString csServer = oPrinter.GetServerName();
    const HANDLE hPrinter = oPrinter.GetPrinterHandle(false);
    const bool fRemote = oPrinter.IsRemotePrinterConnection(hPrinter);
    const CXString csTemp = User::GetTempFolderPath();
    for (const CXString& krcsEntry : m_vDcpFiles) {
      if (HasActivityWindowStopped()) break;
      CXString csCab;
      CXString csFile;
      bool fCopied = false;
      if (m_bHasCFSDirectory) {
        // The unpacking takes packs only from the caller's temporary folder:
        // the repository's pack is copied there first.
        csFile = LastToken(krcsEntry, u'\\');
        if (!IsValidPackName(csFile) || krcsEntry.Find(u"..") >= 0) {
          fAllUnpacked = false;
          continue;
        }
        csCab = csTemp + csFile;
        fCopied = CopyFileW(CXString::FormatString(u"%s\\%s", m_sCFSDirectory.GetLpcwstr(), krcsEntry.GetLpcwstr()).GetLpcwstr(),
                            csCab.GetLpcwstr(), FALSE) != FALSE;
        if (!fCopied) {
          fAllUnpacked = false;
          continue;
        }
      } else {
        csFile = LastToken(krcsEntry, u'/');
        if (!IsValidPackName(csFile)) {
          fAllUnpacked = false;
          continue;
        }
        csCab = csTemp + csFile;
      }
      const CXString csProduct = GetProdIdFromFileName(csFile);
      if (!m_pProductData->UnpackProductCabFile(0, csCab, m_pProductData->GetPublicDCPFolderPath(false), true))
        fAllUnpacked = false;
      if (!HasActivityWindowStopped() && fRemote && oPrinter.TestWritePermissionToPrinterDataFolder(hPrinter) &&
          !m_pProductData->PushDCPContentToPrintServer(csServer, csProduct)) {
        DeleteFileW(csCab.GetLpcwstr());
        return false;
      }
      DeleteFileW(csCab.GetLpcwstr());
    }
    UpdateVersionMapping(oPrinter, *m_pProductData, m_hActivityStoppedEvent);
    bool fUpdateAllQueues = false;
    bool fMultipleQueues = false;
    if (!HasActivityWindowStopped()) {
      CXString csDriver;
      oPrinter.GetPrintDriverName(hPrinter, csDriver);
      fMultipleQueues = oPrinter.IsPrintDriverInstalledMultipleTimes(csDriver);
      if (fMultipleQueues && fShowUserInterface) {
        ProductData oModel(hPrinter, m_sSysObjectId, ProductData::MT_SYS_OBJECT_ID, CXString());
        const CXString csQuestion = CXString::FormatString(
            TextResourceLoader::LoadStringW(IDS_DCP_UPDATE_ALL_QUEUES).GetLpcwstr(), oModel.GetModelName().GetLpcwstr(),
            csDriver.GetLpcwstr());
        fUpdateAllQueues = MessageBoxW(hWnd, csQuestion.GetLpcwstr(), TextResourceLoader::LoadStringW(IDS_DCP_TITLE).GetLpcwstr(),
                                       MB_YESNO | MB_TOPMOST | (m_bRightToLeft ? MB_RTLREADING : 0u)) == IDYES;
      }
    }
    CXString csProductCode = m_pProductData->GetPrinterProductUniqueId();
    csProductCode.MakeUpper();
    if (!HasActivityWindowStopped() && !ConfiguredProductCodes::IsListed(ConfiguredProductCodes::MOBILE_DRIVER, csProductCode) &&
        PrintDriver().GetInstallationStateFromHandle(hPrinter) >= kusInstallationComplete) {
      DWORD dwPresent = !fShowUserInterface ? kdwDcpUpdatesWithoutWindow
                        : fUpdateAllQueues   ? kdwDcpUpdatesUpdateAllQueues
                                             : kdwDcpUpdatesWithoutUpdatingQueues;
      oPrinter.SetPrinterData(hPrinter, u"DCP_Updates_Present", REG_DWORD, &dwPresent, sizeof dwPresent);
    }
  }
  // A pack that did not unpack is no installation, whatever came after it.
  return !HasActivityWindowStopped() && fAllUnpacked;
}

bool DCPUpdateHandler::CopyMissingOrNewDCPContent(const CXString& krcsServer, const CXString& krcsLocalFolder) {
  const CXString csRoot = m_pProductData->GetDCPServerRootPath(krcsServer);
  WIN32_FIND_DATAW oFind;
  const HANDLE hFind = FindFirstFileW(CXString::FormatString(u"%s\\*.*", csRoot.GetLpcwstr()).GetLpcwstr(), &oFind);
  if (hFind == INVALID_HANDLE_VALUE) return false;
  bool fCopied = false;
  RevertToPrinterSelfWrapper oSelf;
  oSelf.RemoveImpersonationTokenOnlyIfInSpooler();
  OperatingSystem oOs;
  do {
    const CXString csName(oFind.cFileName);
    if ((oFind.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 || csName.Compare(u"..") == 0) continue;
    if (csName.Compare(u".") == 0) {
      if (IsVersionNewer(ProductData::GetDCPContentVersionFromPath(krcsLocalFolder),
                         ProductData::GetDCPContentVersionFromPath(csRoot))) {
        CXString csSource = CXString::FormatString(u"%s\\DCPVersion.txt", csRoot.GetLpcwstr());
        CXString csTarget = CXString::FormatString(u"%s\\DCPVersion.txt", krcsLocalFolder.GetLpcwstr());
        if (ProductData::IsValidProductDataSourcePath(csSource, csTarget) &&
            OperatingSystem::CopyFileOrDirectoryUsingShell(csSource, csTarget))
          fCopied = true;
      }
      continue;
    }
    if ((oFind.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) continue;
    const CXString csLocal = CXString::FormatString(u"%s\\%s", krcsLocalFolder.GetLpcwstr(), csName.GetLpcwstr());
    const CXString csRemote = CXString::FormatString(u"%s\\%s", csRoot.GetLpcwstr(), csName.GetLpcwstr());
    if (!oOs.FileExists(csLocal) || IsVersionNewer(ProductData::GetDCPContentVersionFromPath(csLocal),
                                                   ProductData::GetDCPContentVersionFromPath(csRemote))) {
      if (m_pProductData->CopyDCPContentFromServerPath(csRemote, csLocal)) fCopied = true;
    }
  } while (!HasActivityWindowStopped() && FindNextFileW(hFind, &oFind));
  FindClose(hFind);
  oSelf.RestoreImpersonationToken();
  return fCopied && !HasActivityWindowStopped();
}
