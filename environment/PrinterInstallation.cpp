// Printer enumeration, installation and sharing.
#include <vector>

#include "ByteBuffer.h"
#include "DebugMessageCategories.h"
#include "OrdanAssert.h"
#include "OrdanDebugMsg.h"
#include "OrdanUtilities.h"
#include "PlugAndPlay.h"
#include "PrintDriver.h"
#include "Printer.h"
#include "PrinterSupport.h"
#include "Spooler.h"

namespace {

using printersupport::kFlow;
using printersupport::kUtilsErrors;
constexpr DWORD kcbBinName = 24 * sizeof(WCHAR);

using printersupport::LastErrorText;

bool Same(LPCWSTR psz, const CXString& krcs) { return psz != nullptr && krcs.Compare(psz) == 0; }

// One size query and one fill into the buffer; the entries, or -1 when the
// size query asked for no buffer, -2 when the fill failed.
int SizedEnum(DWORD dwFlags, LPWSTR pszName, DWORD dwLevel, ByteBuffer& rbuf) {
  rbuf.clear();
  DWORD cbNeeded = 0;
  DWORD dwCount = 0;
  EnumPrintersW(dwFlags, pszName, dwLevel, nullptr, 0, &cbNeeded, &dwCount);
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || cbNeeded == 0) return -1;
  rbuf.resize(cbNeeded);
  if (!EnumPrintersW(dwFlags, pszName, dwLevel, rbuf.getLpbyte(), cbNeeded, &cbNeeded, &dwCount)) return -2;
  return int(dwCount);
}

int LocalEnum(DWORD dwFlags, DWORD dwLevel, ByteBuffer& rbuf) {
  const int iCount = SizedEnum(dwFlags, nullptr, dwLevel, rbuf);
  if (iCount >= 0) return iCount;
  if (iCount == -2)
    X_DEBUG_MSG(kUtilsErrors, u"EnumPrinters: Failed due to Windows error %s", LastErrorText().GetLpcwstr());
  rbuf.clear();
  return 0;
}

const PRINTER_INFO_2W* Entries(const ByteBuffer& krbuf) {
  return reinterpret_cast<const PRINTER_INFO_2W*>(krbuf.getLpbyte());
}

// A name no local printer uses as its name or share name: "name", else
// "name-2", "name-3", ...
CXString UniqueName(const CXString& krcsName, const ByteBuffer& krbufLocal, int iCount) {
  CXString csCandidate = krcsName;
  int iCounter = 2;
  for (int i = 0; i < iCount; ++i) {
    if (Same(Entries(krbufLocal)[i].pShareName, csCandidate) || Same(Entries(krbufLocal)[i].pPrinterName, csCandidate)) {
      csCandidate.Format(u"%s-%d", krcsName.GetLpcwstr(), iCounter++);
      i = -1;
    }
  }
  return csCandidate;
}

}  // namespace

bool Printer::EnumeratePrinters(DWORD dwFlags, DWORD dwLevel, ByteBuffer& rbufPrinters, DWORD* pdwNumPrinters) {
  if (pdwNumPrinters == nullptr) {
    X_ASSERT(pdwNumPrinters, u"");
    return false;
  }
  *pdwNumPrinters = 0;
  rbufPrinters.clear();
  DWORD cbNeeded = 0;
  BOOL bRC = EnumPrintersW(dwFlags, nullptr, dwLevel, nullptr, 0, &cbNeeded, pdwNumPrinters);
  if (bRC) return true;
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
    X_ASSERT_AS(bRC || GetLastError() == 122L, "bRC || GetLastError()==122L", u"");
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
      rbufPrinters.clear();
      *pdwNumPrinters = 0;
      return false;
    }
  }
  *pdwNumPrinters = 0;
  rbufPrinters.resize(cbNeeded);
  bRC = EnumPrintersW(dwFlags, nullptr, dwLevel, rbufPrinters.getLpbyte(), cbNeeded, &cbNeeded, pdwNumPrinters);
  if (bRC) return true;
  X_ASSERT(bRC, u"");
  rbufPrinters.clear();
  *pdwNumPrinters = 0;
  return false;
}

int Printer::EnumeratePrintersForIPP(DWORD dwFlags, LPWSTR pszName, DWORD dwLevel, ByteBuffer& rbufPrinters) {
  rbufPrinters.clear();
  DWORD cbNeeded = 0;
  DWORD dwCount = 0;
  EnumPrintersW(dwFlags, pszName, dwLevel, nullptr, 0, &cbNeeded, &dwCount);
  if (GetLastError() == ERROR_INSUFFICIENT_BUFFER && cbNeeded != 0) {
    rbufPrinters.resize(cbNeeded);
    if (EnumPrintersW(dwFlags, pszName, dwLevel, rbufPrinters.getLpbyte(), cbNeeded, &cbNeeded, &dwCount))
      return int(dwCount);
  }
  X_DEBUG_MSG(kFlow, u"Printer::EnumeratePrintersForIPP():  EnumPrinters: Failed due to Windows error %s",
              LastErrorText().GetLpcwstr());
  return 0;
}

int Printer::EnumLocalPrinters(ByteBuffer& rbufPrinters) { return LocalEnum(PRINTER_ENUM_LOCAL, 2, rbufPrinters); }

int Printer::EnumLocalAndNetworkPrinters(ByteBuffer& rbufPrinters) {
  return LocalEnum(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS | PRINTER_ENUM_NETWORK, 4, rbufPrinters);
}

bool Printer::IsPrintDriverInstalledMultipleTimes(CXString csDriverName) {
  if (csDriverName.IsEmpty()) return false;
  ByteBuffer bufLocal;
  const int iCount = EnumLocalPrinters(bufLocal);
  int iUses = 0;
  for (int i = 0; i < iCount; ++i)
    if (Same(Entries(bufLocal)[i].pDriverName, csDriverName)) ++iUses;
  return iUses > 1;
}

Printer::PrinterStatusFlagEnum Printer::AddLocalPrinter(CXString& rcsPrinterName, CXString csDriverName,
                                                        CXString csPortName, bool fSetAsDefault, bool fShare) {
  ByteBuffer bufLocal;
  const int iCount = EnumLocalPrinters(bufLocal);
  rcsPrinterName = UniqueName(rcsPrinterName, bufLocal, iCount);
  CXString csPrintProcessor(u"WinPrint");
  CXString csDatatype(u"RAW");
  PRINTER_INFO_2W oInfo{};
  oInfo.pPrinterName = const_cast<LPWSTR>(rcsPrinterName.GetLpcwstr());
  oInfo.pShareName = const_cast<LPWSTR>(rcsPrinterName.GetLpcwstr());
  oInfo.pPortName = const_cast<LPWSTR>(csPortName.GetLpcwstr());
  oInfo.pDriverName = const_cast<LPWSTR>(csDriverName.GetLpcwstr());
  oInfo.pPrintProcessor = const_cast<LPWSTR>(csPrintProcessor.GetLpcwstr());
  oInfo.pDatatype = const_cast<LPWSTR>(csDatatype.GetLpcwstr());
  oInfo.Attributes = PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_DO_COMPLETE_FIRST;
  if (fShare) oInfo.Attributes |= PRINTER_ATTRIBUTE_SHARED;
  ClosePrinterHandleIfOwned();
  m_hPrinter = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&oInfo));
  if (IsValidHandle(m_hPrinter)) {
    m_fOwnsPrinterHandle = true;
    if (fSetAsDefault) SetDefaultPrinterW(rcsPrinterName.GetLpcwstr());
    return PSF_PRINTER_ADDED;
  }
  X_DEBUG_MSG(kUtilsErrors, u"AddPrinter: Failed due to Windows error %s", LastErrorText().GetLpcwstr());
  m_fOwnsPrinterHandle = false;
  return PSF_NOT_ADDED;
}

Printer::PrinterStatusFlagEnum Printer::AddUSBPrinter(CXString csPrinterName, CXString csPartialDriverName,
                                                      CXString csInfPath, CXString csDriverName,
                                                      CXString csHardwareId, bool fSetAsDefault, bool fShare) {
  ByteBuffer bufBefore;
  const int iBefore = EnumLocalPrinters(bufBefore);
  csPrinterName = UniqueName(csPrinterName, bufBefore, iBefore);
  CXString csPort;
  for (int i = 0; i < iBefore; ++i) {
    const PRINTER_INFO_2W& kroEntry = Entries(bufBefore)[i];
    if (kroEntry.pDriverName == nullptr || kroEntry.pPortName == nullptr) continue;
    if (CXString(kroEntry.pDriverName).Find(csPartialDriverName.GetLpcwstr()) == -1 ||
        CXString(kroEntry.pPortName).Find(u"USB") == -1)
      continue;
    csPort = kroEntry.pPortName;
    if (Same(kroEntry.pDriverName, csDriverName)) break;
  }
  if (!csPort.IsEmpty()) {
    const int iSlash = csInfPath.ReverseFind(u'\\');
    const CXString csFile = iSlash < 0 ? csInfPath : csInfPath.Mid(iSlash + 1);
    CXString csFolder = iSlash < 0 ? CXString() : csInfPath.Left(iSlash);
    csFolder.TrimRight(u'\\');
    if (!PrintDriver::AddPrintDriver(csFile, csDriverName, csFolder)) return PSF_NOT_ADDED;
    return AddLocalPrinter(csPrinterName, csDriverName, csPort, fSetAsDefault, fShare);
  }
  const CXString csDeviceId = CXString(u"USBPRINT\\") + csHardwareId;
  BOOL fRebootRequired = FALSE;
  BOOL fInstalled = UpdateDriverForPlugAndPlayDevicesW(nullptr, csDeviceId.GetLpcwstr(), csInfPath.GetLpcwstr(),
                                                       INSTALLFLAG_FORCE, &fRebootRequired);
  if (!fInstalled) {
    if (GetLastError() != ERROR_NO_SUCH_DEVINST) return PSF_NOT_ADDED;
    HMACHINE hMachine = nullptr;
    DEVINST dnRoot = 0;
    bool fReenumerated = false;
    if (CM_Connect_MachineW(nullptr, &hMachine) == CR_SUCCESS) {
      fReenumerated = CM_Locate_DevNode_ExW(&dnRoot, nullptr, 0, hMachine) == CR_SUCCESS &&
                      CM_Reenumerate_DevNode_Ex(dnRoot, 0, hMachine) == CR_SUCCESS;
      CM_Disconnect_Machine(hMachine);
    }
    if (!fReenumerated) return PSF_NOT_ADDED;
    fInstalled = UpdateDriverForPlugAndPlayDevicesW(nullptr, csDeviceId.GetLpcwstr(), csInfPath.GetLpcwstr(),
                                                    INSTALLFLAG_FORCE, &fRebootRequired);
    if (!fInstalled) return PSF_NOT_ADDED;
  }
  ByteBuffer bufAfter;
  const int iAfter = EnumLocalPrinters(bufAfter);
  if (iAfter <= iBefore) return PSF_DRIVER_INSTALLED_NO_QUEUE;
  for (int i = 0; i < iAfter; ++i) {
    PRINTER_INFO_2W oEntry = Entries(bufAfter)[i];
    bool fKnown = false;
    for (int j = 0; j < iBefore && !fKnown; ++j)
      fKnown = oEntry.pPrinterName != nullptr && Same(Entries(bufBefore)[j].pPrinterName, CXString(oEntry.pPrinterName));
    if (fKnown || oEntry.pPrinterName == nullptr) continue;
    const CXString csNewName(oEntry.pPrinterName);
    ClosePrinterHandleIfOwned();
    CreateGreatestAccessHandleAllowed(csNewName.GetLpcwstr());
    if (fShare) {
      oEntry.pSecurityDescriptor = nullptr;
      oEntry.Attributes |= PRINTER_ATTRIBUTE_SHARED;
      oEntry.pShareName = const_cast<LPWSTR>(csNewName.GetLpcwstr());
      SetPrinterInfo(m_hPrinter, 2, reinterpret_cast<BYTE*>(&oEntry), 0);
    }
    if (fSetAsDefault) SetDefaultPrinterW(csNewName.GetLpcwstr());
    return PSF_PRINTER_ADDED;
  }
  return PSF_NOT_ADDED;
}

bool Printer::SharePrinter(CXString& rcsText) {
  CXString csName;
  if (!GetPrinterName(m_hPrinter, csName)) return false;
  ByteBuffer bufLocal;
  const int iCount = EnumLocalPrinters(bufLocal);
  CXString csShare = csName;
  int iCounter = 2;
  for (int i = 0; i < iCount; ++i) {
    const PRINTER_INFO_2W& kroEntry = Entries(bufLocal)[i];
    if ((kroEntry.Attributes & PRINTER_ATTRIBUTE_SHARED) == 0) continue;
    const bool fCollides = csShare.Compare(csName.GetLpcwstr()) == 0
                               ? Same(kroEntry.pShareName, csShare)
                               : Same(kroEntry.pShareName, csShare) || Same(kroEntry.pPrinterName, csShare);
    if (fCollides) {
      csShare.Format(u"%s-%d", csName.GetLpcwstr(), iCounter++);
      i = -1;
    }
  }
  ClosePrinterHandleIfOwned();
  CreateGreatestAccessHandleAllowed(csName.GetLpcwstr());
  auto* pInfo2 = static_cast<PRINTER_INFO_2W*>(GetPrinterInfo(m_hPrinter, 2));
  if (pInfo2 == nullptr) return false;
  pInfo2->pSecurityDescriptor = nullptr;
  pInfo2->pDevMode = nullptr;
  pInfo2->Attributes |= PRINTER_ATTRIBUTE_SHARED;
  pInfo2->pShareName = const_cast<LPWSTR>(csShare.GetLpcwstr());
  if (!SetPrinterInfo(m_hPrinter, 2, reinterpret_cast<BYTE*>(pInfo2), 0)) return false;
  rcsText = csName;
  return true;
}

bool Printer::SharePrinter(CXString csPrinterName, CXString& rcsText) {
  CXString csTrimmed = csPrinterName;
  csTrimmed.TrimRight(u' ');
  if (csTrimmed.IsEmpty()) return false;
  ClosePrinterHandleIfOwned();
  CreateGreatestAccessHandleAllowed(csPrinterName.GetLpcwstr());
  return SharePrinter(rcsText);
}

bool Printer::UnSharePrinter() {
  CXString csName;
  if (!GetPrinterName(m_hPrinter, csName)) return false;
  ClosePrinterHandleIfOwned();
  CreateGreatestAccessHandleAllowed(csName.GetLpcwstr());
  auto* pInfo2 = static_cast<PRINTER_INFO_2W*>(GetPrinterInfo(m_hPrinter, 2));
  if (pInfo2 == nullptr) return false;
  // Clearing, never inverting: a printer that is not shared stays unshared.
  if ((pInfo2->Attributes & PRINTER_ATTRIBUTE_SHARED) == 0) return true;
  pInfo2->pSecurityDescriptor = nullptr;
  pInfo2->Attributes &= ~DWORD(PRINTER_ATTRIBUTE_SHARED);
  return SetPrinterInfo(m_hPrinter, 2, reinterpret_cast<BYTE*>(pInfo2), 0);
}

bool Printer::UnSharePrinter(HANDLE) { return UnSharePrinter(); }

bool Printer::IsPrinterShared() {
  CXString csName;
  if (!GetPrinterName(m_hPrinter, csName)) return false;
  ByteBuffer bufLocal;
  const int iCount = EnumLocalPrinters(bufLocal);
  for (int i = 0; i < iCount; ++i) {
    const PRINTER_INFO_2W& kroEntry = Entries(bufLocal)[i];
    if ((kroEntry.Attributes & PRINTER_ATTRIBUTE_SHARED) != 0 &&
        (Same(kroEntry.pShareName, csName) || Same(kroEntry.pPrinterName, csName)))
      return true;
  }
  return false;
}

bool Printer::IsPrinterShared(HANDLE) { return IsPrinterShared(); }

bool Printer::IsMSSeparatorPageSelected() {
  const auto* pInfo2 = static_cast<const PRINTER_INFO_2W*>(GetPrinterInfo(m_hPrinter, 2));
  return pInfo2 != nullptr && pInfo2->pSepFile != nullptr && pInfo2->pSepFile[0] != 0;
}

DWORD Printer::GetSupportedTrays(CXString csPrinterName, std::vector<WORD>& rvBins, ByteBuffer& rbufNames) {
  Printer oTemporary(csPrinterName.GetLpcwstr(), false);
  CXString csPort;
  if (!oTemporary.IsValidHandle() || !oTemporary.GetPrinterPort(csPort)) return 0;
  const LPCWSTR pszName = csPrinterName.GetLpcwstr();
  const LPCWSTR pszPort = csPort.GetLpcwstr();
  // Each capability is sized by its own query; a fill that answers more than
  // its buffer was sized for means the bins changed in between.
  const int iBins = DeviceCapabilitiesW(pszName, pszPort, DC_BINS, nullptr, nullptr);
  const int iNames = DeviceCapabilitiesW(pszName, pszPort, DC_BINNAMES, nullptr, nullptr);
  if (iBins <= 0 || iNames <= 0) return 0;
  // Both buffers have room for the larger answer, so that a capability that
  // grew between the two size queries is caught by its fill.
  const int iRoom = iBins > iNames ? iBins : iNames;
  rvBins.assign(size_t(iRoom), 0);
  const int iBinsFilled =
      DeviceCapabilitiesW(pszName, pszPort, DC_BINS, reinterpret_cast<LPWSTR>(rvBins.data()), nullptr);
  if (iBinsFilled < 0 || iBinsFilled > iBins) return 0;
  rbufNames.assign(size_t(iRoom) * kcbBinName, 0);
  const int iNamesFilled =
      DeviceCapabilitiesW(pszName, pszPort, DC_BINNAMES, reinterpret_cast<LPWSTR>(rbufNames.getLpbyte()), nullptr);
  if (iNamesFilled < 0 || iNamesFilled > iNames) return 0;
  if (iBinsFilled != iNamesFilled) {
    X_ASSERT(iBinsFilled == iNamesFilled, u"dwNumBinIds != dwNumBinNames");
    return 0;
  }
  return DWORD(iBinsFilled);
}
