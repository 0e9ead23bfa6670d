#include "TCPMonPort.h"

#include <algorithm>
#include <cstring>

#include "OrdanAssert.h"
#include "Spooler.h"
#include "SpoolerMonitors.h"

namespace {

constexpr DWORD kcchPortName = 64;
constexpr DWORD kcchHostAddress = 49;
constexpr DWORD kdwRawPortNumber = 9100;
// Candidates tried before a free name is given up.
constexpr int kiMaxCandidates = 100;

void PutText(WCHAR* pDest, DWORD cchRoom, const CXString& krcsText) {
  const DWORD cch = std::min<DWORD>(DWORD(krcsText.GetLength()), cchRoom - 1);
  std::copy(krcsText.GetLpcwstr(), krcsText.GetLpcwstr() + cch, pDest);
  pDest[cch] = 0;
}

CXString GetText(const WCHAR* pText, DWORD cchRoom) {
  const WCHAR* pEnd = std::find(pText, pText + cchRoom, WCHAR(0));
  return CXString(pText, int(pEnd - pText));
}

HANDLE OpenChannel(const CXString& krcsName) {
  PRINTER_DEFAULTSW oDefaults{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
  HANDLE hXcv = nullptr;
  if (!OpenPrinterW(const_cast<LPWSTR>(krcsName.GetLpcwstr()), &hXcv, &oDefaults)) return nullptr;
  return hXcv;
}

// One command on a channel; answered when the call succeeds with status 0.
bool Send(HANDLE hXcv, LPCWSTR pszCommand, const void* pInput, DWORD cbInput, void* pOutput, DWORD cbOutput) {
  DWORD cbNeeded = 0;
  DWORD dwStatus = 0;
  const BOOL fCalled = XcvDataW(hXcv, pszCommand, static_cast<LPBYTE>(const_cast<void*>(pInput)), cbInput,
                                static_cast<LPBYTE>(pOutput), cbOutput, &cbNeeded, &dwStatus);
  return fCalled && dwStatus == 0;
}

// The n-th candidate: the name itself, then "<name>_<n>", shortened before
// the suffix so that the whole fits the record.
CXString Candidate(const CXString& krcsName, int iCounter) {
  constexpr int kcchMax = int(kcchPortName - 1);
  if (iCounter == 0) return krcsName.Left(kcchMax);
  CXString csSuffix;
  csSuffix.Format(u"_%d", iCounter);
  return krcsName.Left(kcchMax - csSuffix.GetLength()) + csSuffix;
}

}  // namespace

TCPMonPort::TCPMonPort() : m_ePortType(PORT_RAW), m_oPortData{} {}

TCPMonPort::TCPMonPort(const TCPMonPort& kroOther) = default;

TCPMonPort& TCPMonPort::operator=(const TCPMonPort& kroOther) = default;

TCPMonPort::~TCPMonPort() = default;

bool TCPMonPort::AddTCPPort(CXString csAddress, PortType ePortType) {
  CXString csName;
  csName.Format(u"X_%s", csAddress.GetLpcwstr());
  csName.Replace(u".", u"_");
  return AddTCPPort(csName, csAddress, ePortType);
}

bool TCPMonPort::AddTCPPort(CXString csPortName, CXString csAddress, PortType ePortType) {
  m_ePortType = ePortType;
  CXString csCandidate;
  for (int iCounter = 0;; ++iCounter) {
    if (iCounter == kiMaxCandidates) return false;
    csCandidate = Candidate(csPortName, iCounter);
    TCPMonPort oExisting;
    if (!oExisting.OpenPort(csCandidate)) break;
    if (oExisting.GetPortAddress().Compare(csAddress.GetLpcwstr()) == 0) {
      *this = oExisting;
      return true;
    }
  }
  PutText(m_oPortData.sztPortName, kcchPortName, csCandidate);
  m_oPortData.dwVersion = 1;
  m_oPortData.cbSize = sizeof(PORT_DATA_1);
  PutText(m_oPortData.sztHostAddress, kcchHostAddress, csAddress);
  m_oPortData.dwSNMPEnabled = 0;
  if (ePortType == PORT_RAW) {
    m_oPortData.dwProtocol = PROTOCOL_RAWTCP_TYPE;
    m_oPortData.dwPortNumber = kdwRawPortNumber;
  } else if (ePortType == PORT_LPR) {
    X_ASSERT(false, u"AddTCPPort does not currently support LPR, please update the code before using!");
  } else {
    X_ASSERT(false, u"AddTCPPort is not appropriate for use on WSD ports!");
  }
  const HANDLE hXcv = OpenChannel(CXString(u",XcvMonitor Standard TCP/IP Port"));
  if (hXcv == nullptr) return false;
  const bool fAdded = Send(hXcv, u"AddPort", &m_oPortData, m_oPortData.cbSize, nullptr, 0);
  ClosePrinter(hXcv);
  return fAdded;
}

bool TCPMonPort::OpenPort(CXString csPortName) {
  CXString csChannel;
  csChannel.Format(u",XcvPort %s", csPortName.GetLpcwstr());
  const HANDLE hXcv = OpenChannel(csChannel);
  if (hXcv == nullptr) return false;
  CONFIG_INFO_DATA_1 oConfig{};
  oConfig.dwVersion = 1;
  const bool fRead = Send(hXcv, u"GetConfigInfo", &oConfig, sizeof(oConfig), &m_oPortData, sizeof(m_oPortData));
  ClosePrinter(hXcv);
  if (!fRead) return false;
  if (m_oPortData.dwProtocol == PROTOCOL_RAWTCP_TYPE)
    m_ePortType = PORT_RAW;
  else if (m_oPortData.dwProtocol == PROTOCOL_LPR_TYPE)
    m_ePortType = PORT_LPR;
  else
    X_ASSERT(false, u"Unhandled Port Type in OpenPort for Port: %s", csPortName.GetLpcwstr());
  return true;
}

CXString TCPMonPort::GetPortName() const { return GetText(m_oPortData.sztPortName, kcchPortName); }

CXString TCPMonPort::GetPortAddress() const { return GetText(m_oPortData.sztHostAddress, kcchHostAddress); }
