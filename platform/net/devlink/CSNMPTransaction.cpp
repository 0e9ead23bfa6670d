#include "CSNMPTransaction.h"

// net-snmp's headers need its configuration first.
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <net-snmp/library/large_fd_set.h>
#include <net-snmp/library/snmpIPBaseDomain.h>
#include <net-snmp/library/snmpUDPDomain.h>
#include <net-snmp/library/snmpUDPIPv6Domain.h>
#include <netdb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "DevlinkPeers.h"
#include "PlatformHandles.h"
#include "PlatformRoomToSpare.h"
#include "PlatformTime.h"
#include "SimpleOID.h"

namespace {

constexpr long klTimeoutMicroseconds = 1000000;
constexpr int kiRetries = 1;
constexpr long klStopPollMicroseconds = 50000;
// The library's receive buffer (a datagram's largest size).
constexpr size_t kcbReceiveBuffer = 65536;

// The library reads MIBS when it starts. Set when the library is loaded,
// before any gathering thread runs: changing the environment while another
// thread reads it (getenv) is unsafe.
[[maybe_unused]] const bool g_fNoMibModules = [] {
  setenv("MIBS", "", 0);
  return true;
}();

void EnsureSnmpLibrary() {
  static std::once_flag s_oOnce;
  std::call_once(s_oOnce, [] {
    // No configuration files, no persistent state, no MIB modules: the
    // library only carries requests.
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_QUICK_PRINT, 1);
    netsnmp_set_mib_directory("");
    // Its own lines (each value of a device it refuses, a line it could not
    // format when memory ran out) would reach the program's standard error,
    // as it writes there with no handler of its own: one drops them.
    netsnmp_register_loghandler(NETSNMP_LOGHANDLER_NONE, LOG_DEBUG);
    // The requests are SNMPv2c only, with the community in the clear: the
    // library's full start (init_snmp) would also set up the SNMPv3 engine,
    // whose random identifier and keys seed the crypto library's generator
    // (half the start's cost, at every job that asks the device), and the
    // MIB and configuration readers, none of which a v2c request uses. A
    // session's set-up starts what the requests need; an SNMPv3 session
    // would need init_snmp first.
    // The library's first set-up does not check all its allocations (it
    // copies a string it could not make): without room to spare the
    // transaction fails for want of memory and the next one tries again.
    plat::RequireRoomToSpare();
    netsnmp_session oUnused;
    snmp_sess_init(&oUnused);
  });
}

// Dotted decimal (a leading '.' allowed) into arcs; false for anything else.
bool ParseOid(LPCWSTR pszOid, std::vector<oid>& rvArcs) {
  rvArcs.clear();
  if (pszOid == nullptr) return false;
  const WCHAR* p = pszOid;
  if (*p == u'.') ++p;
  while (*p != 0) {
    if (*p < u'0' || *p > u'9') return false;
    unsigned long long ull = 0;
    while (*p >= u'0' && *p <= u'9') {
      ull = ull * 10 + static_cast<unsigned>(*p - u'0');
      if (ull > 0xFFFFFFFFull) return false;
      ++p;
    }
    rvArcs.push_back(static_cast<oid>(ull));
    if (*p == u'.') {
      ++p;
      if (*p == 0) return false;
    } else if (*p != 0) {
      return false;
    }
  }
  return !rvArcs.empty() && rvArcs.size() <= MAX_OID_LEN;
}

void PutText(WCHAR* pszOut, int cchOut, const std::string& krstr) {
  int i = 0;
  for (; i < cchOut - 1 && i < static_cast<int>(krstr.size()); ++i)
    pszOut[i] = static_cast<WCHAR>(static_cast<unsigned char>(krstr[static_cast<size_t>(i)]));
  pszOut[i] = 0;
}

std::string OidText(const oid* pArcs, size_t cArcs) {
  std::string str;
  for (size_t i = 0; i < cArcs; ++i) {
    if (i != 0) str.push_back('.');
    str += std::to_string(pArcs[i]);
  }
  return str;
}

// The answer of one variable into the record; false when the variable
// carries no value (no such object or instance, end of the tree).
bool FillAnswer(const netsnmp_variable_list* kpVar, SimpleOID& roRecord) {
  roRecord.ClearAnswer();
  switch (kpVar->type) {
    case ASN_INTEGER:
    case ASN_COUNTER:
    case ASN_GAUGE:
    case ASN_TIMETICKS:
    case ASN_UINTEGER: {
      const long l = kpVar->val.integer != nullptr ? *kpVar->val.integer : 0;
      roRecord.iType = kpVar->type;
      roRecord.iValue = static_cast<int>(l);
      const std::string str = kpVar->type == ASN_INTEGER ? std::to_string(static_cast<int>(l))
                                                         : std::to_string(static_cast<unsigned long>(l) & 0xFFFFFFFFul);
      PutText(roRecord.szValue, SimpleOID::kcchValue, str);
      roRecord.iLength = kpVar->type == ASN_INTEGER ? roRecord.iValue : static_cast<int>(str.size());
      return true;
    }
    case ASN_OCTET_STR:
    case ASN_OPAQUE: {
      const size_t c = kpVar->val_len < size_t(SimpleOID::kcchValue - 1) ? kpVar->val_len
                                                                          : size_t(SimpleOID::kcchValue - 1);
      for (size_t i = 0; i < c; ++i) roRecord.szValue[i] = static_cast<WCHAR>(kpVar->val.string[i]);
      roRecord.szValue[c] = 0;
      roRecord.iType = kpVar->type;
      roRecord.iLength = static_cast<int>(c);
      return true;
    }
    case ASN_OBJECT_ID: {
      const std::string str = OidText(kpVar->val.objid, kpVar->val_len / sizeof(oid));
      PutText(roRecord.szValue, SimpleOID::kcchValue, str);
      roRecord.iType = kpVar->type;
      roRecord.iLength = static_cast<int>(str.size() < size_t(SimpleOID::kcchValue) ? str.size()
                                                                                  : size_t(SimpleOID::kcchValue - 1));
      return true;
    }
    case ASN_IPADDRESS: {
      std::string str;
      for (size_t i = 0; i < kpVar->val_len && i < 4; ++i) {
        if (i != 0) str.push_back('.');
        str += std::to_string(kpVar->val.string[i]);
      }
      PutText(roRecord.szValue, SimpleOID::kcchValue, str);
      roRecord.iType = kpVar->type;
      roRecord.iLength = static_cast<int>(str.size());
      return true;
    }
    case ASN_COUNTER64: {
      const unsigned long long ull =
          kpVar->val.counter64 != nullptr
              ? (static_cast<unsigned long long>(kpVar->val.counter64->high) << 32) | kpVar->val.counter64->low
              : 0;
      const std::string str = std::to_string(ull);
      PutText(roRecord.szValue, SimpleOID::kcchValue, str);
      roRecord.iType = kpVar->type;
      roRecord.iValue = static_cast<int>(ull & 0xFFFFFFFFull);
      roRecord.iLength = static_cast<int>(str.size());
      return true;
    }
    default:  // NULL, noSuchObject, noSuchInstance, endOfMibView
      return false;
  }
}

std::atomic<void (*)(const std::string&)>& ReportSink() {
  static std::atomic<void (*)(const std::string&)> s_pfn{nullptr};
  return s_pfn;
}

const char* KindName(int iKind) {
  switch (iKind) {
    case SimpleOID::ANSWER_NUMBER: return "a number";
    case SimpleOID::ANSWER_TEXT: return "an OCTET STRING";
    case SimpleOID::ANSWER_IDENTIFIER: return "an OBJECT IDENTIFIER";
    default: return "any answer";
  }
}

enum class Taken { kNoValue, kAnswer, kWrongType };

// FillAnswer, and the record's expectation: an answer of another type is
// dropped (the record keeps no answer) and reported.
Taken TakeAnswer(const netsnmp_variable_list* kpVar, SimpleOID& roRecord, std::string& rstrReport) {
  if (!FillAnswer(kpVar, roRecord)) return Taken::kNoValue;
  if (SimpleOID::IsOfKind(roRecord.iType, roRecord.iExpected)) return Taken::kAnswer;
  char achType[8];
  snprintf(achType, sizeof achType, "0x%02X", static_cast<unsigned>(roRecord.iType) & 0xFFu);
  rstrReport = OidText(kpVar->name, kpVar->name_length) + " answered ASN.1 type " + achType + " where " +
               KindName(roRecord.iExpected) + " was expected; the answer is not used";
  if (auto* pfn = ReportSink().load()) pfn(rstrReport);
  roRecord.ClearAnswer();
  return Taken::kWrongType;
}

struct PendingAnswer {
  bool fDone = false;
  bool fNoMemory = false;  // an answer came that could not be kept
  netsnmp_pdu* pResponse = nullptr;
};

// The library answers memory it could not take with a null PDU or
// variable, which its next call would follow: memory that ran out is said
// as memory, never taken for a silent device.
netsnmp_pdu* NewRequest(int iCommand) {
  netsnmp_pdu* pRequest = snmp_pdu_create(iCommand);
  if (pRequest == nullptr) throw std::bad_alloc();
  return pRequest;
}

void Added(netsnmp_pdu* pRequest, const netsnmp_variable_list* kpVar) {
  if (kpVar != nullptr) return;
  snmp_free_pdu(pRequest);
  throw std::bad_alloc();
}

int OnAnswer(int iOperation, netsnmp_session*, int, netsnmp_pdu* pPdu, void* pMagic) {
  PendingAnswer* pAnswer = static_cast<PendingAnswer*>(pMagic);
  if (iOperation == NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE && pPdu != nullptr) {
    pAnswer->pResponse = snmp_clone_pdu(pPdu);
    pAnswer->fNoMemory = pAnswer->pResponse == nullptr;
  }
  pAnswer->fDone = true;
  return 1;
}

// The session's transport is made from the peer's address here: the
// library's own reading of a "udp:host:port" text copies into a buffer it
// never checks it got, which ends the process when memory runs out.
netsnmp_transport* OpenTransport(const std::string& krstrPeer) {
  // "udp:host:port" or "udp6:[host]:port", as the peers are named.
  const size_t kiDomain = krstrPeer.find(':'), kiPort = krstrPeer.rfind(':');
  if (kiDomain == std::string::npos || kiPort <= kiDomain) return nullptr;
  const bool kfSix = krstrPeer.compare(0, kiDomain, "udp6") == 0;
  std::string strHost = krstrPeer.substr(kiDomain + 1, kiPort - kiDomain - 1);
  if (strHost.size() >= 2 && strHost.front() == '[' && strHost.back() == ']')
    strHost = strHost.substr(1, strHost.size() - 2);
  addrinfo oHints{};
  oHints.ai_family = kfSix ? AF_INET6 : AF_INET;
  oHints.ai_socktype = SOCK_DGRAM;
  oHints.ai_flags = AI_NUMERICSERV;
  addrinfo* pFound = nullptr;
  if (getaddrinfo(strHost.c_str(), krstrPeer.c_str() + kiPort + 1, &oHints, &pFound) != 0) return nullptr;
  netsnmp_ep oEndpoint{};
  std::memcpy(&oEndpoint.a, pFound->ai_addr, std::min<size_t>(sizeof oEndpoint.a, pFound->ai_addrlen));
  freeaddrinfo(pFound);
  return kfSix ? netsnmp_udp6_transport(&oEndpoint, 0) : netsnmp_udp_transport(&oEndpoint, 0);
}

bool StopRequested(HANDLE hStop) { return hStop != nullptr && WaitForSingleObject(hStop, 0) == WAIT_OBJECT_0; }

}  // namespace

CSNMPTransaction::CSNMPTransaction(HANDLE hStopEvent)
    : m_hStopEvent(hStopEvent), m_strReadCommunity("public"), m_strWriteCommunity("private"), m_pSession(nullptr) {}

CSNMPTransaction::~CSNMPTransaction() { CloseSession(); }

void CSNMPTransaction::CloseSession() {
  if (m_pSession != nullptr) snmp_sess_close(m_pSession);
  m_pSession = nullptr;
}

void* CSNMPTransaction::Session(const std::string& krstrPeer, const std::string& krstrCommunity) {
  if (m_pSession != nullptr && krstrPeer == m_strSessionPeer && krstrCommunity == m_strSessionCommunity)
    return m_pSession;
  CloseSession();
  std::string strPeer = krstrPeer, strCommunity = krstrCommunity;
  netsnmp_session oSession;
  snmp_sess_init(&oSession);
  oSession.version = SNMP_VERSION_2c;
  oSession.peername = strPeer.data();
  oSession.community = reinterpret_cast<u_char*>(strCommunity.data());
  oSession.community_len = strCommunity.size();
  oSession.timeout = klTimeoutMicroseconds;
  oSession.retries = kiRetries;
  // The session copies what it keeps, and closes the transport it could
  // not take.
  netsnmp_transport* pTransport = OpenTransport(strPeer);
  m_pSession = pTransport != nullptr ? snmp_sess_add(&oSession, pTransport, nullptr, nullptr) : nullptr;
  m_strSessionPeer = krstrPeer;
  m_strSessionCommunity = krstrCommunity;
  return m_pSession;
}

// Sends the request (which it frees) and waits for the answer, the time-out
// or the stop event. The caller frees the answer.
netsnmp_pdu* CSNMPTransaction::Transact(LPCWSTR pszAddress, const std::string& krstrCommunity,
                                        netsnmp_pdu* pRequest) {
  try {
    EnsureSnmpLibrary();
  } catch (...) {
    snmp_free_pdu(pRequest);
    throw;
  }
  // A test's silent device: as a request that timed out.
  if (pszAddress == nullptr || *pszAddress == 0 || StopRequested(m_hStopEvent) ||
      DevlinkPeers::IsSilentForTesting(pszAddress)) {
    snmp_free_pdu(pRequest);
    return nullptr;
  }
  void* pSession = Session(DevlinkPeers::SnmpPeerName(pszAddress), krstrCommunity);
  if (pSession == nullptr) {
    snmp_free_pdu(pRequest);
    return nullptr;
  }
  PendingAnswer oAnswer;
  if (snmp_sess_async_send(pSession, pRequest, OnAnswer, &oAnswer) == 0) {
    snmp_free_pdu(pRequest);
    CloseSession();
    return nullptr;
  }
  if (m_pAsking != nullptr && m_pAsking->ullFirstSent.load() == 0)
    m_pAsking->ullFirstSent = std::max<ULONGLONG>(GetTickCount64(), 1);
  // Whatever the device sends back is noted as heard, also what the
  // library then cannot take.
  const auto fnHeard = [this] {
    if (m_pAsking != nullptr) m_pAsking->fHeard = true;
  };
  // The library's own time-outs end the request; its end is bounded here
  // as well, for a socket that stays readable with nothing the library takes.
  const auto kDeadline = std::chrono::steady_clock::now() +
                         std::chrono::microseconds(klTimeoutMicroseconds * (kiRetries + 1)) + std::chrono::seconds(1);
  netsnmp_large_fd_set oFds;
  netsnmp_large_fd_set_init(&oFds, FD_SETSIZE);
  while (!oAnswer.fDone && std::chrono::steady_clock::now() < kDeadline) {
    int iFds = 0;
    int iBlock = 0;
    timeval tv{0, klStopPollMicroseconds};
    NETSNMP_LARGE_FD_ZERO(&oFds);
    snmp_sess_select_info2(pSession, &iFds, &oFds, &tv, &iBlock);
    if (StopRequested(m_hStopEvent)) {
      // What came in by the stop (the asking's own thread held up, say)
      // was heard all the same.
      timeval tvNow{0, 0};
      if (netsnmp_large_fd_set_select(iFds, &oFds, nullptr, nullptr, &tvNow) > 0) fnHeard();
      break;
    }
    if (iBlock != 0 || tv.tv_sec > 0 || tv.tv_usec > klStopPollMicroseconds) tv = timeval{0, klStopPollMicroseconds};
    const int iReady = netsnmp_large_fd_set_select(iFds, &oFds, nullptr, nullptr, &tv);
    if (iReady > 0) {
      fnHeard();
      snmp_sess_read2(pSession, &oFds);
      // The library reads a datagram into a buffer of this size, which it
      // leaves unread when it gets none: the datagram stays, and the wait
      // would spin on it to its end.
      if (!oAnswer.fDone) {
        void* volatile pv = std::malloc(kcbReceiveBuffer);
        if (pv == nullptr) {
          oAnswer.fNoMemory = true;
          break;
        }
        std::free(pv);
      }
    } else if (iReady == 0) {
      snmp_sess_timeout(pSession);
    } else if (errno != EINTR) {
      break;
    }
  }
  netsnmp_large_fd_set_cleanup(&oFds);
  // A request still pending (stopped) goes with its session, whose callback
  // would otherwise outlive this frame.
  if (!oAnswer.fDone) CloseSession();
  if (oAnswer.fNoMemory) throw std::bad_alloc();
  netsnmp_pdu* pResponse = oAnswer.pResponse;
  if (pResponse != nullptr && pResponse->errstat != SNMP_ERR_NOERROR) {
    snmp_free_pdu(pResponse);
    pResponse = nullptr;
  }
  return pResponse;
}

bool CSNMPTransaction::TakeValueForTesting(int iAsnType, const BYTE* pbValue, size_t cbValue, SimpleOID& roRecord,
                                           std::string& rstrReport) {
  netsnmp_variable_list oVar{};
  const oid kaName[] = {1, 3, 6, 1, 2, 1, 1, 2, 0};
  snmp_set_var_objid(&oVar, kaName, sizeof kaName / sizeof kaName[0]);
  bool fTaken = false;
  if (snmp_set_var_typed_value(&oVar, static_cast<u_char>(iAsnType), pbValue, cbValue) == 0)
    fTaken = TakeAnswer(&oVar, roRecord, rstrReport) == Taken::kAnswer;
  snmp_free_var_internals(&oVar);
  return fTaken;
}

void CSNMPTransaction::StartLibrary() { EnsureSnmpLibrary(); }

bool CSNMPTransaction::HasSnmpV3EngineForTesting() {
  EnsureSnmpLibrary();
  u_char abEngineId[SNMP_MAXBUF_SMALL];
  return snmpv3_get_engineID(abEngineId, sizeof abEngineId) > 0;
}

void CSNMPTransaction::SetReportSink(void (*pfnSink)(const std::string&)) { ReportSink() = pfnSink; }

void CSNMPTransaction::initialize(const char* pszReadCommunity, const char* pszWriteCommunity) {
  if (pszReadCommunity != nullptr && *pszReadCommunity != 0) m_strReadCommunity = pszReadCommunity;
  if (pszWriteCommunity != nullptr && *pszWriteCommunity != 0) m_strWriteCommunity = pszWriteCommunity;
}

BOOL CSNMPTransaction::ExecuteOneOID(LPCWSTR pszAddress, SimpleOID* pRecord) {
  if (pRecord == nullptr) return FALSE;
  CSimpleOIDList oList;
  oList.AddItem(*pRecord);
  if (!ExecuteMultOID(pszAddress, &oList)) return FALSE;
  *pRecord = oList[0];
  return pRecord->iType != 0 ? TRUE : FALSE;
}

BOOL CSNMPTransaction::ExecuteGetNextOID(LPCWSTR pszAddress, void*, SimpleOID* pRecord) {
  if (pRecord == nullptr) return FALSE;
  std::vector<oid> vArcs;
  if (!ParseOid(pRecord->szOID, vArcs)) return FALSE;
  netsnmp_pdu* pRequest = NewRequest(SNMP_MSG_GETNEXT);
  Added(pRequest, snmp_add_null_var(pRequest, vArcs.data(), vArcs.size()));
  netsnmp_pdu* pResponse = Transact(pszAddress, m_strReadCommunity, pRequest);
  if (pResponse == nullptr) return FALSE;
  bool fOk = false;
  const netsnmp_variable_list* kpVar = pResponse->variables;
  if (kpVar != nullptr && kpVar->type != SNMP_ENDOFMIBVIEW) {
    SimpleOID oAnswer;
    oAnswer.iExpected = pRecord->iExpected;
    // A row of the wrong type still moves a walk on, without its answer.
    if (TakeAnswer(kpVar, oAnswer, m_strLastReport) != Taken::kNoValue) {
      const std::string strName = OidText(kpVar->name, kpVar->name_length);
      oAnswer.SetOID(std::u16string(strName.begin(), strName.end()).c_str(),
                     static_cast<SimpleOID::AnswerKind>(pRecord->iExpected));
      *pRecord = oAnswer;
      fOk = true;
    }
  }
  snmp_free_pdu(pResponse);
  return fOk ? TRUE : FALSE;
}

BOOL CSNMPTransaction::ExecuteMultOID(LPCWSTR pszAddress, CSimpleOIDList* pList) {
  if (pList == nullptr || pList->GetSize() == 0) return FALSE;
  netsnmp_pdu* pRequest = NewRequest(SNMP_MSG_GET);
  std::vector<std::vector<oid>> vAsked(static_cast<size_t>(pList->GetSize()));
  for (int i = 0; i < pList->GetSize(); ++i) {
    (*pList)[i].ClearAnswer();
    std::vector<oid>& rvArcs = vAsked[static_cast<size_t>(i)];
    if (!ParseOid((*pList)[i].szOID, rvArcs)) {
      snmp_free_pdu(pRequest);
      return FALSE;
    }
    Added(pRequest, snmp_add_null_var(pRequest, rvArcs.data(), rvArcs.size()));
  }
  netsnmp_pdu* pResponse = Transact(pszAddress, m_strReadCommunity, pRequest);
  if (pResponse == nullptr) return FALSE;
  int i = 0;
  for (const netsnmp_variable_list* kpVar = pResponse->variables; kpVar != nullptr && i < pList->GetSize();
       kpVar = kpVar->next_variable, ++i) {
    // A get answers the objects asked, in their order: an answer naming
    // another object is not this record's.
    const std::vector<oid>& krvAsked = vAsked[static_cast<size_t>(i)];
    if (kpVar->name == nullptr || kpVar->name_length != krvAsked.size() ||
        !std::equal(krvAsked.begin(), krvAsked.end(), kpVar->name)) {
      m_strLastReport = OidText(kpVar->name, kpVar->name_length) + " answered where " +
                        OidText(krvAsked.data(), krvAsked.size()) + " was asked; the answer is not used";
      if (auto* pfn = ReportSink().load()) pfn(m_strLastReport);
      continue;
    }
    if (TakeAnswer(kpVar, (*pList)[i], m_strLastReport) != Taken::kAnswer) (*pList)[i].ClearAnswer();
  }
  snmp_free_pdu(pResponse);
  return TRUE;
}

BOOL CSNMPTransaction::ExecuteSetOneOID(LPCWSTR pszAddress, SimpleOID* pRecord) {
  if (pRecord == nullptr) return FALSE;
  std::vector<oid> vArcs;
  if (!ParseOid(pRecord->szOID, vArcs)) return FALSE;
  netsnmp_pdu* pRequest = NewRequest(SNMP_MSG_SET);
  if (pRecord->iType == ASN_INTEGER) {
    const long l = pRecord->iValue;
    Added(pRequest, snmp_pdu_add_variable(pRequest, vArcs.data(), vArcs.size(), ASN_INTEGER, &l, sizeof(l)));
  } else {
    std::string strBytes;
    for (int i = 0; i < SimpleOID::kcchValue && pRecord->szValue[i] != 0; ++i)
      strBytes.push_back(static_cast<char>(pRecord->szValue[i] & 0xFF));
    Added(pRequest,
          snmp_pdu_add_variable(pRequest, vArcs.data(), vArcs.size(), ASN_OCTET_STR, strBytes.data(), strBytes.size()));
  }
  netsnmp_pdu* pResponse = Transact(pszAddress, m_strWriteCommunity, pRequest);
  if (pResponse == nullptr) return FALSE;
  snmp_free_pdu(pResponse);
  return TRUE;
}
