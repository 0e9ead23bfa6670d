// The network address of the device a printer prints to, found from the
// device settings and the printer's port.
#include <vector>

#include "../datamodel/DataModelIds.h"
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "ByteBuffer.h"
#include "CWSDFunctionDiscovery.h"
#include "ComInit.h"
#include "DebugMessageCategories.h"
#include "DeviceSettingsManager.h"
#include "ExceptionClasses.h"
#include "OperatingSystem.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanTiming.h"
#include "OrdanUtilities.h"
#include "Printer.h"
#include "PrinterSupport.h"
#include "Registry.h"
#include "Spooler.h"
#include "SpoolerMonitors.h"
#include "SpoolerPorts.h"

namespace {

using printersupport::kUtilsErrors;
constexpr char16_t kMonitorsPath[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors";
// Counted in bytes, as XcvDataW expects: 520 bytes are 260 wide characters.
constexpr DWORD kcbXcvAnswer = 520;

using printersupport::LastErrorText;

// A blank is the space character alone, so a tab counts as content. Empty text gives false.
bool HasNonBlank(const CXString& krcs) {
  for (int i = 0; i < krcs.GetLength(); ++i)
    if (krcs.GetLpcwstr()[i] != u' ') return true;
  return false;
}

// A string value of an open key; empty when missing or of another type.
CXString ReadKeyText(HKEY hKey, LPCWSTR pszName) {
  // The first call asks for type and size without a buffer. Fewer than 2 bytes cannot hold one
  // wide character, so that counts as empty.
  DWORD dwType = 0;
  DWORD cb = 0;
  if (RegQueryValueExW(hKey, pszName, nullptr, &dwType, nullptr, &cb) != ERROR_SUCCESS || dwType != REG_SZ || cb < 2)
    return CXString();
  // Registry strings may be stored without a terminator, so the buffer has one spare zeroed
  // element: 8 bytes of text get 5 elements. If the value grows between the two calls, the second
  // one fails and the result is empty.
  std::vector<WCHAR> text(cb / 2 + 1, 0);
  if (RegQueryValueExW(hKey, pszName, nullptr, &dwType, reinterpret_cast<LPBYTE>(text.data()), &cb) != ERROR_SUCCESS)
    return CXString();
  return CXString(text.data());
}

// One data-channel request; answered when it succeeds with status 0 and a
// non-empty text. The answer need not end in a terminator.
bool AskMonitor(HANDLE hXcv, LPCWSTR pszCommand, CXString& rcsAnswer) {
  // One element more than the monitor is told about: 261 characters, of which 260 may be filled.
  // The last stays zero and ends the text.
  WCHAR answer[kcbXcvAnswer / sizeof(WCHAR) + 1] = {};
  DWORD cbNeeded = 0;
  DWORD dwStatus = 0;
  // Two results have to agree: the return value says whether the request got through, and dwStatus
  // is the monitor's own verdict. rcsAnswer is left untouched when either fails.
  if (!XcvDataW(hXcv, pszCommand, nullptr, 0, reinterpret_cast<LPBYTE>(answer), kcbXcvAnswer, &cbNeeded, &dwStatus) ||
      dwStatus != 0)
    return false;
  rcsAnswer = CXString(answer);
  return !rcsAnswer.IsEmpty();
}

// Accepts ASCII digits and nothing else. Empty text is refused, so "host:" is not taken for a host
// with a port.
bool AllDigits(const CXString& krcs) {
  if (krcs.IsEmpty()) return false;
  for (int i = 0; i < krcs.GetLength(); ++i)
    if (krcs.GetLpcwstr()[i] < u'0' || krcs.GetLpcwstr()[i] > u'9') return false;
  return true;
}

CXString Join(const std::vector<CXString>& kvPieces, size_t first) {
  CXString cs;
  for (size_t i = first; i < first + 4; ++i) cs += (i == first ? CXString() : CXString(u".")) + kvPieces[i];
  return cs;
}

}  // namespace

// Reduces an address to its host. "[fe80::1]:9100" has its closing bracket at index 8, so 7
// characters from index 1 give "fe80::1". Without a closing bracket, everything after the opening
// one is kept.
CXString Printer::StripPortFromAddress(const CXString& krcsAddress) {
  CXString cs = krcsAddress;
  if (cs.GetLength() > 0 && cs.GetLpcwstr()[0] == u'[') {
    // [v6] or [v6]:port: the host inside the brackets.
    const int iClose = cs.Find(u"]");
    return iClose > 0 ? cs.Mid(1, iClose - 1) : cs.Mid(1);
  }
  const int iColon = cs.ReverseFind(u':');
  // One colon only: host:port. Several colons without brackets: a bare IPv6 address.
  if (iColon >= 0 && cs.Find(u":") == iColon && AllDigits(cs.Mid(iColon + 1))) cs = cs.Left(iColon);
  return cs;
}

CXString Printer::GetAddressFromPortName(const CXString& krcsPortName) {
  CXString csResult;
  if (krcsPortName.Find(u"_") != -1) {
    const std::vector<CXString> vPieces = krcsPortName.Tokenize(u'_');
    if (vPieces.size() == 4) {
      csResult = krcsPortName;
      csResult.Replace(u'_', u'.');
    } else if (vPieces.size() > 4) {
      // Extra pieces are dropped: "10_0_0_5_2" uses the first four, while "X_10_0_0_5" skips the
      // leading X and uses the next four.
      csResult = vPieces[0].Compare(u"X") == 0 ? (vPieces.size() >= 5 ? Join(vPieces, 1) : CXString())
                                                : Join(vPieces, 0);
    } else if (vPieces.size() == 2) {
      csResult = vPieces[0];
    } else {
      // With another piece count the name is passed on whole; its underscore then fails the digit
      // check below, so the result is empty.
      csResult = krcsPortName;
    }
  } else if (krcsPortName.Find(u".") != -1) {
    csResult = krcsPortName;
  }
  if (!csResult.IsEmpty()) {
    // Rejects host names: one piece with a non-digit, as in "printer.local", discards the whole
    // result.
    for (const CXString& krcsPiece : csResult.Tokenize(u'.'))
      if (!AllDigits(krcsPiece)) return CXString();
  }
  return csResult;
}

// The bidi setting decides the source: off gives no address, manual gives the remembered one, and
// other settings ask the port first. The remembered address then serves as a fallback for remote
// connections and Internet ports.
bool Printer::GetCurrentPrinterIPOrHost(HANDLE hPrinter, CXString& sIPOrHost,
                                        AttributeBytesIndexedList* pDeviceSettings) {
  Printer oBorrowed;
  oBorrowed.SetPrinterHandle(hPrinter, false);
  // Declared at function level because pDeviceSettings may point into this manager's list, which
  // is read further down.
  std::unique_ptr<DeviceSettingsManager> apoManager;
  if (pDeviceSettings == nullptr) {
    apoManager = std::make_unique<DeviceSettingsManager>(oBorrowed);
    pDeviceSettings = &apoManager->GetAttributeBytesIndexedListRef();
  }
  const CXString csRemembered =
      pDeviceSettings->GetStringValue(AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_BIDI_IP_ADDRESS));
  bool fFound = false;
  const LONG lBidi =
      pDeviceSettings->GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_DEVICE_BIDI_COMMUNICATION), &fFound);
  // Returns with sIPOrHost unchanged, so callers must look at the result before using the text.
  if (fFound && lBidi == DataModelIds::VAL_DEVICE_BIDI_COMMUNICATION_OFF) return false;
  if (fFound && lBidi == DataModelIds::VAL_DEVICE_BIDI_COMMUNICATION_MANUAL) {
    // Manual mode succeeds even when the remembered address is empty, and the port is not
    // consulted.
    sIPOrHost = csRemembered;
    return true;
  }
  CXString csPortDescription;
  if (GetPrinterIPOrHostFromPort(hPrinter, nullptr, sIPOrHost, csPortDescription)) return true;
  // csPortDescription can be filled even though the call above failed, since the port is described
  // before its address is looked up.
  if ((IsRemotePrinterConnection(hPrinter) || csPortDescription.Find(u"Internet Port") != -1) &&
      !csRemembered.IsEmpty()) {
    sIPOrHost = csRemembered;
    return true;
  }
  return false;
}

bool Printer::GetCurrentPrinterIPOrHost(CXString& sIPOrHost, AttributeBytesIndexedList* pDeviceSettings) {
  return GetCurrentPrinterIPOrHost(m_hPrinter, sIPOrHost, pDeviceSettings);
}

// Passes no module, which rules out the cluster path in GetMonitorsSubKeyPath.
bool Printer::GetPrinterIPOrHostFromPort(HANDLE hPrinter, CXString& sIPOrHost, CXString& sPortDescription) {
  return GetPrinterIPOrHostFromPort(hPrinter, nullptr, sIPOrHost, sPortDescription);
}

// Works in stages: copy the printer information, find the port's description, pick a lookup by
// that description, then fall back to the port monitors' registry keys. Candidates collect in
// csCandidate; sIPOrHost is emptied at the start and filled on success alone. sPortDescription is
// written when the port is found in the enumeration, even if no address follows.
bool Printer::GetPrinterIPOrHostFromPort(HANDLE hPrinter, HINSTANCE hModule, CXString& sIPOrHost,
                                         CXString& sPortDescription) {
  XTIMING();
  if (!IsValidHandle(hPrinter))
    X_ASSERT(0,
             u"This assertion was added on 8/13/2008 to detect a null or invalid handle in a call to "
             u"GetPrinterIPOrHostFromPort(). This most likely occured because a Printer object was created without "
             u"passing in an handle in which m_hPrinter is then initialized to INVALID_HANDLE_VALUE. This will only "
             u"cause an issue in a  Novell iPrint environment and as a result this might get missed in test and "
             u"released into the field. Do not ignore this assertion.");
  sIPOrHost.Empty();
  CXString csCandidate;
  bool fFound = false;
  auto* l_pPrnInfo2 = static_cast<PRINTER_INFO_2W*>(GetPrinterInfo(hPrinter, 2));
  if (l_pPrnInfo2 == nullptr) {
    X_ASSERT(l_pPrnInfo2, u"Printer::GetPrinterIPOrHost(): GetPrinterInfo(2) failed: %s", LastErrorText().GetLpcwstr());
    return false;
  }
  // Copies: the reads below replace the information buffer.
  PRINTER_INFO_2W oInfo2 = *l_pPrnInfo2;
  const CXString csPort(oInfo2.pPortName != nullptr ? oInfo2.pPortName : u"");
  const CXString csPrinterName(oInfo2.pPrinterName != nullptr ? oInfo2.pPrinterName : u"");
  const CXString csServer(oInfo2.pServerName != nullptr ? oInfo2.pServerName : u"");
  // The structure now points into the local strings, which must outlive its use. A null server
  // name stays null because GetIPOrHostNameFromTcpMon treats null differently from a name.
  oInfo2.pPortName = const_cast<LPWSTR>(csPort.GetLpcwstr());
  oInfo2.pPrinterName = const_cast<LPWSTR>(csPrinterName.GetLpcwstr());
  oInfo2.pServerName = oInfo2.pServerName != nullptr ? const_cast<LPWSTR>(csServer.GetLpcwstr()) : nullptr;

  DWORD cbNeeded = 0;
  DWORD cReturned = 0;
  // Asks for the buffer size; this call is expected to fail, and cbNeeded stays 0 when there is
  // nothing to list.
  EnumPortsW(nullptr, 2, nullptr, 0, &cbNeeded, &cReturned);
  std::vector<BYTE> oPorts(cbNeeded, 0);
  if (cbNeeded != 0 && EnumPortsW(nullptr, 2, oPorts.data(), cbNeeded, &cbNeeded, &cReturned)) {
    const auto* pPorts = reinterpret_cast<const PORT_INFO_2W*>(oPorts.data());
    for (DWORD i = 0; i < cReturned; ++i) {
      if (pPorts[i].pPortName == nullptr || csPort.CompareNoCase(pPorts[i].pPortName) != 0) continue;
      // The monitor name is preferred, and the port's own description stands in when that name is
      // blank. The branches below match on this text.
      sPortDescription = pPorts[i].pMonitorName != nullptr ? pPorts[i].pMonitorName : u"";
      if (!HasNonBlank(sPortDescription) && pPorts[i].pDescription != nullptr) sPortDescription = pPorts[i].pDescription;
      break;
    }
  }

  if (sPortDescription.Find(u"Ordan Mobile Port") != -1) {
    HKEY hKey = nullptr;
    const CXString csKey = CXString(u"Software\\Ordan\\MobilePort\\Ports\\") + csPort;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, csKey.GetLpcwstr(), 0, KEY_ALL_ACCESS, &hKey) == ERROR_SUCCESS) {
      csCandidate = ReadKeyText(hKey, u"Address");
      RegCloseKey(hKey);
      // A blank address leaves fFound false, so the registry search further down still runs.
      fFound = HasNonBlank(csCandidate);
    }
  } else if (sPortDescription.Find(u"iPrint Server Port") != -1 || sPortDescription.Find(u"iPrint Direct Port") != -1) {
    const CXString csAddressAndPort = GetPrinterDataString(u"PrinterDriverData", u"NovellSNMPAddressAndPort");
    if (HasNonBlank(csAddressAndPort)) {
      const int iColon = csAddressAndPort.Find(u":");
      if (iColon != -1) {
        csCandidate = csAddressAndPort.Left(iColon);
        fFound = HasNonBlank(csCandidate);
      }
    } else {
      const CXString csV6 = GetPrinterDataString(u"PrinterDriverData", u"NovellSNMPAddressV6");
      if (HasNonBlank(csV6)) {
        csCandidate = csV6;
        fFound = true;
      }
    }
  } else if (sPortDescription.Find(u"Internet Port") != -1) {
    CXString csUrl = csPort;
    // Lower case lets the searches below match however the URL was typed.
    csUrl.MakeLower();
    const int iIpp = csUrl.Find(u"ipp");
    const int iPort = csUrl.Find(u":631");
    if (iIpp != -1 || iPort != -1) {
      csUrl = iIpp != -1 ? csUrl.Left(iIpp > 0 ? iIpp - 1 : 0) : csUrl.Left(iPort);
      csUrl.Replace(u"http://", u"");
      csUrl.Replace(u"https://", u"");
      csCandidate = csUrl;
      fFound = true;
    }
    // Such a URL names a queue on a print server, so the device's address is looked up through
    // that server's own list of printers. The test sees csUrl after the cut above.
    if (csUrl.Find(u".printer") != -1) {
      Printer oBorrowed(hPrinter);
      CXString csName;
      oBorrowed.GetPrinterName(hPrinter, csName);
      csCandidate = GetPrinterIPOrHostNameForIPPPrintOnServer(csName);
      fFound = !csCandidate.IsEmpty() || fFound;
    }
  } else {
    // Handing over oInfo2 saves the callee from fetching the printer information again.
    fFound = GetIPOrHostNameFromTcpMon(hPrinter, csCandidate, &oInfo2);
  }

  // Registry fallback, skipped for port names that contain all three NDPS markers.
  if (!fFound && !(csPort.Find(u"\\NDPS") != -1 && csPort.Find(u"CLIENT:") != -1 && csPort.Find(u"CLIENT/") != -1)) {
    try {
      CXString csMachine = csServer;
      // The prefix is 6 characters long, so "\\CSR|srv" becomes "\\srv".
      if (csMachine.Find(u"\\\\CSR|") != -1) csMachine = CXString(u"\\\\") + csMachine.Mid(6);
      HKEY hRoot = HKEY_LOCAL_MACHINE;
      HKEY hRemote = nullptr;
      // An empty server name means the local registry. hRemote then stays null, which later tells
      // the cleanup that there is no connection to close.
      if (!csMachine.IsEmpty()) {
        if (RegConnectRegistryW(csMachine.GetLpcwstr(), HKEY_LOCAL_MACHINE, &hRemote) != ERROR_SUCCESS) {
          X_DEBUG_MSG(kUtilsErrors, u"Unable to connect to remote registry on %s", csServer.GetLpcwstr());
          return false;
        }
        hRoot = hRemote;
      }
      CXString csMonitors;
      if (GetMonitorsSubKeyPath(hRoot, hModule, csMonitors)) {
        static const LPCWSTR kapszMonitorKeys[] = {u"Standard TCP/IP Port\\Ports", u"LPR Port\\Ports",
                                                   u"Ordan TCP/IP Port\\Port Names", u"PMC Portmon\\Ports"};
        static const LPCWSTR kapszValues[] = {u"IPAddress", u"Adress", u"Server Name", u"DeviceIP", u"HostName"};
        // Order is priority: the first non-empty value under the first monitor that has a key for
        // this port wins. A monitor without such a key is skipped.
        for (LPCWSTR pszMonitor : kapszMonitorKeys) {
          CXString csKey;
          csKey.Format(u"%s\\%s\\%s", csMonitors.GetLpcwstr(), pszMonitor, csPort.GetLpcwstr());
          HKEY hKey = nullptr;
          if (RegOpenKeyExW(hRoot, csKey.GetLpcwstr(), 0, KEY_READ, &hKey) != ERROR_SUCCESS) continue;
          for (LPCWSTR pszValue : kapszValues) {
            csCandidate = ReadKeyText(hKey, pszValue);
            if (!csCandidate.IsEmpty()) {
              fFound = true;
              break;
            }
          }
          // Closed before the loop is left, so a hit does not leak the key.
          RegCloseKey(hKey);
          if (fFound) break;
        }
      }
      if (hRemote != nullptr) RegCloseKey(hRemote);
    } catch (const ExceptionPrinterFailure& e) {
      X_DEBUG_MSG(kUtilsErrors, u"Printer::GetPrinterIPOrHost: failed because %s", e.GetExceptionMesage().GetLpcwstr());
    }
  }
  if (!fFound) {
    X_DEBUG_MSG(DebugMessageCategories::utils | DebugMessageCategories::flow,
                u"Printer::GetPrinterIPOrHost: Unable to retrieve IP or Host name from registry.  (OK if not connected "
                u"to a device via TCP/IP.)");
    sIPOrHost.Empty();
    return false;
  }
  // Addresses never carry the device's port.
  sIPOrHost = StripPortFromAddress(csCandidate);
  return true;
}

// Asks the port monitor through its Xcv data channel. pPrinterInfo2 may be null, in which case the
// information is fetched into oTemporary, whose lifetime covers its use here.
bool Printer::GetIPOrHostNameFromTcpMon(HANDLE hPrinter, CXString& sIPOrHost, PRINTER_INFO_2W* pPrinterInfo2) {
  try {
    Printer oTemporary;
    if (pPrinterInfo2 == nullptr) pPrinterInfo2 = static_cast<PRINTER_INFO_2W*>(oTemporary.GetPrinterInfo(hPrinter, 2));
    if (pPrinterInfo2 == nullptr || pPrinterInfo2->pPortName == nullptr) return false;
    const CXString csPort(pPrinterInfo2->pPortName);
    const CXString csServer(pPrinterInfo2->pServerName != nullptr ? pPrinterInfo2->pServerName : u"");
    // A port named exactly like its printer is answered from the name's third piece, without
    // contacting a monitor.
    if (pPrinterInfo2->pPrinterName != nullptr && csPort.Compare(pPrinterInfo2->pPrinterName) == 0) {
      const std::vector<CXString> vPieces = csPort.Tokenize(u'\\');
      if (vPieces.size() >= 3) {
        sIPOrHost = vPieces[2];
        return true;
      }
    }
    // Local ports other than WSD and PCOUNT ones stop here; GetPrinterIPOrHostFromPort then turns
    // to the registry for them.
    if (pPrinterInfo2->pServerName == nullptr && csPort.Find(u"WSD-") == -1 && csPort.Find(u"PCOUNT_") == -1)
      return false;
    CXString csChannel;
    // Builds "\\srv\,XcvPort NAME" for a server's port and ",XcvPort NAME" for a local one.
    if (!csServer.IsEmpty())
      csChannel.Format(u"%s\\,XcvPort %s", csServer.GetLpcwstr(), csPort.GetLpcwstr());
    else
      csChannel.Format(u",XcvPort %s", csPort.GetLpcwstr());
    const HANDLE hXcv = oTemporary.TryToCreateHandle(csChannel.GetLpcwstr(), nullptr);
    if (hXcv == INVALID_HANDLE_VALUE || hXcv == nullptr) return false;
    sIPOrHost.Empty();
    // The host name takes precedence; the IP address is requested when no host name is given.
    bool fAnswered = AskMonitor(hXcv, u"HostName", sIPOrHost) || AskMonitor(hXcv, u"IPAddress", sIPOrHost);
    // A WSD port may know just its device's identifier, which network discovery then resolves to
    // an address.
    if (!fAnswered && csPort.Find(u"WSD-") != -1) {
      CXString csDeviceId;
      AskMonitor(hXcv, u"DeviceID", csDeviceId);
      if (!csDeviceId.IsEmpty()) {
        // A successful CoInitializeEx, S_FALSE included, must be balanced by CoUninitialize; a
        // failed one must not. The discovery object is released before COM is shut down.
        const bool fCom = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        auto* pDiscovery = new CWSDFunctionDiscovery;
        if (pDiscovery->Initialize() == S_OK) fAnswered = pDiscovery->GetIPFromUUID(csDeviceId, sIPOrHost);
        pDiscovery->Release();
        if (fCom) CoUninitialize();
        // Drops the IPv6 zone: "fe80::1%4" becomes "fe80::1".
        const int iZone = sIPOrHost.Find(u"%");
        if (iZone != -1) sIPOrHost = sIPOrHost.Left(iZone);
      }
    }
    if (!fAnswered)
      X_DEBUG_MSG(kUtilsErrors, u"Printer::GetIPOrHostNameFromTcpMon: Unable to locate retrieve IP or Host address from %s",
                  csChannel.GetLpcwstr());
    return fAnswered;
  } catch (const ExceptionPrinterFailure& e) {
    X_DEBUG_MSG(kUtilsErrors, u"Printer:GetIPOrHostNameFromTcpMon failed because %s", e.GetExceptionMesage().GetLpcwstr());
    return false;
  }
}

// The null last argument makes the handle overload fetch the printer information itself. A failure
// to open the printer is logged and returned as false.
bool Printer::GetIPOrHostNameFromTcpMon(LPCWSTR kszPrinterName, CXString& sIPOrHost) {
  try {
    Printer oTemporary;
    return GetIPOrHostNameFromTcpMon(oTemporary.CreateHandle(kszPrinterName, nullptr), sIPOrHost, nullptr);
  } catch (const ExceptionPrinterFailure& e) {
    X_DEBUG_MSG(kUtilsErrors, u"Printer:GetIPOrHostNameFromTcpMon failed because %s", e.GetExceptionMesage().GetLpcwstr());
    return false;
  }
}

bool Printer::GetIPOrHostNameFromTcpMon(CXString& sIPOrHost) {
  return GetIPOrHostNameFromTcpMon(m_hPrinter, sIPOrHost, nullptr);
}

CXString Printer::GetPrinterIPOrHostNameForIPPPrintOnServer(CXString csPrinterName) {
  CXString csServer;
  CXString csShare;
  if (csPrinterName.Find(u"http") != -1) {
    CXString csRest = csPrinterName;
    csRest.Replace(u"\\\\http://", u"");
    csRest.Replace(u"\\\\https://", u"");
    const int iSlash = csRest.Find(u"\\");
    if (iSlash != -1) {
      csServer = csRest.Left(iSlash);
      csShare = csRest.Mid(iSlash + 1);
    }
  }
  CXString csServerName = CXString(u"\\\\") + csServer;
  ByteBuffer bufPrinters;
  const int iCount =
      EnumeratePrintersForIPP(PRINTER_ENUM_NAME, const_cast<LPWSTR>(csServerName.GetLpcwstr()), 2, bufPrinters);
  // The entries and the strings they point to belong to bufPrinters, so it has to live until the
  // port name has been copied.
  const auto* pEntries = reinterpret_cast<const PRINTER_INFO_2W*>(bufPrinters.getLpbyte());
  for (int i = 0; i < iCount; ++i) {
    const CXString csEntryShare(pEntries[i].pShareName != nullptr ? pEntries[i].pShareName : u"");
    if (csEntryShare.CompareNoCase(csShare.GetLpcwstr()) != 0) continue;
    // The first matching share ends the search, even if its port name yields no address.
    return GetAddressFromPortName(CXString(pEntries[i].pPortName != nullptr ? pEntries[i].pPortName : u""));
  }
  return CXString();
}

// Finds the registry path that holds the port monitors: the usual one if it opens, otherwise one
// under the cluster resource that the module was loaded from. rcsPath stays empty on failure.
bool Printer::GetMonitorsSubKeyPath(HKEY hRoot, HINSTANCE hModule, CXString& rcsPath) {
  rcsPath.Empty();
  if (hRoot == reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE)) {
    X_DEBUG_MSG(kUtilsErrors, u"Printer::GetMonitorsSubKeyPath: Invalid handle for HKEY_LOCAL_MACHINE");
    return false;
  }
  HKEY hKey = nullptr;
  // Opened merely to see whether the key exists, so READ_CONTROL is enough; no values are read
  // through it.
  if (RegOpenKeyExW(hRoot, kMonitorsPath, 0, READ_CONTROL, &hKey) == ERROR_SUCCESS) {
    RegCloseKey(hKey);
    rcsPath = kMonitorsPath;
    return true;
  }
  // The cluster resource's id is taken from the module's file path, so without a module the search
  // ends here.
  if (hModule == nullptr) {
    X_DEBUG_MSG(kUtilsErrors, u"Printer::GetMonitorsSubKeyPath: The module handle is invalid");
    return false;
  }
  if (RegOpenKeyExW(hRoot, u"Cluster\\Resources\\", 0, KEY_READ, &hKey) != ERROR_SUCCESS) {
    X_DEBUG_MSG(kUtilsErrors, u"Printer::GetMonitorsSubKeyPath: Unable to open registry path %s", u"Cluster\\Resources\\");
    return false;
  }
  RegCloseKey(hKey);
  try {
    OperatingSystem oOS;
    const CXString csModule = oOS.GetNameOfModule(hModule, true);
    const int iDrivers = csModule.Find(u"\\Drivers\\");
    // 9 is the length of "\Drivers\". For "C:\x\Drivers\ab12\y.dll" the match is at 4 and the id
    // starts at 13. iEnd is counted from iStart, so its value of 4 is also the id's length, giving
    // "ab12".
    const int iStart = iDrivers + 9;
    const int iEnd = iDrivers != -1 ? CXString(csModule.Mid(iStart)).Find(u"\\") : -1;
    if (iDrivers == -1 || iEnd == -1) {
      X_DEBUG_MSG(kUtilsErrors, u"Printer::GetMonitorsSubKeyPath: Unable to find unique id in (%s)",
                  csModule.GetLpcwstr());
      return false;
    }
    CXString csCandidate;
    csCandidate.Format(u"%s%s%s", u"Cluster\\Resources\\", csModule.Mid(iStart, iEnd).GetLpcwstr(),
                       u"\\Parameters\\Monitors\\");
    // The path is handed out after it has been opened once, so a wrongly derived id is reported as
    // a failure.
    if (RegOpenKeyExW(hRoot, csCandidate.GetLpcwstr(), 0, KEY_READ, &hKey) != ERROR_SUCCESS) {
      X_DEBUG_MSG(kUtilsErrors, u"Printer::GetMonitorsSubKeyPath: Unable to open registry path %s",
                  csCandidate.GetLpcwstr());
      return false;
    }
    RegCloseKey(hKey);
    rcsPath = csCandidate;
    return true;
  } catch (const ExceptionOperatingSystemFailure& e) {
    X_DEBUG_MSG(kUtilsErrors, u"Printer::GetMonitorsSubKeyPath: Unable to open registry path %s because %s",
                rcsPath.GetLpcwstr(), e.GetExceptionMesage().GetLpcwstr());
    return false;
  }
}
