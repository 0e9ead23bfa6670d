#pragma once
// devlink's SNMP conversation with one device at a time: SNMP v2c over
// net-snmp, a read and a write community ("public" and "private" until
// initialize names others), a one-second time-out with one retry. The stop
// event, when given, ends a request as soon as it is set; the request then
// fails. Every call is one request and answers non-zero on success. A
// transaction keeps one session per device and community while it lives;
// it belongs to one thread at a time, and transactions never share state.
#include <atomic>
#include <string>

#include "PlatformTypes.h"
#include "PlatnetExport.h"

struct SimpleOID;
class CSimpleOIDList;

// What a caller that bounds its wait for a device learns of the askings
// under way on another thread: when the first request went (a tick count,
// 0 before), and whether anything at all came back from the device since
// (an answer, an error, a datagram the asking could not take). Only a
// device asked and heard from in nothing for the caller's whole bound did
// not answer; an asking that failed on its own side before or after did not
// find the device silent.
struct DeviceAsking {
  std::atomic<ULONGLONG> ullFirstSent{0};
  std::atomic<bool> fHeard{false};
  void Clear() {
    ullFirstSent = 0;
    fHeard = false;
  }
};

class PLATNET_API CSNMPTransaction {
 public:
  explicit CSNMPTransaction(HANDLE hStopEvent = nullptr);
  ~CSNMPTransaction();
  CSNMPTransaction(const CSNMPTransaction&) = delete;
  CSNMPTransaction& operator=(const CSNMPTransaction&) = delete;

  // The communities of later requests; a null or empty name keeps the
  // current one.
  void initialize(const char* pszReadCommunity, const char* pszWriteCommunity);

  // Get of the record's object; the answer fills the record.
  BOOL ExecuteOneOID(LPCWSTR pszAddress, SimpleOID* pRecord);
  // Get-next: the record's identifier is replaced by the next object's,
  // and the answer fills it. False at the end of the device's tree.
  BOOL ExecuteGetNextOID(LPCWSTR pszAddress, void* pReserved, SimpleOID* pRecord);
  // One get for every record of the list; records the device did not
  // answer (or answered under another object's name) keep an empty value
  // and zero numbers.
  BOOL ExecuteMultOID(LPCWSTR pszAddress, CSimpleOIDList* pList);
  // Set of the record's value: an INTEGER for type code 2, else the value
  // text as an octet string (one octet per unit).
  BOOL ExecuteSetOneOID(LPCWSTR pszAddress, SimpleOID* pRecord);

  // Where the requests' going and what came back are noted; null for nowhere.
  void WatchAsking(DeviceAsking* pAsking) { m_pAsking = pAsking; }
  // The last answer not taken, as a sentence: one of a type its record does
  // not take (SimpleOID's expectation), or one of a get naming another object
  // than the one asked (the record keeps no answer); empty while there was none.
  const std::string& LastReport() const { return m_strLastReport; }
  // Where those reports go as well, process-wide (the device interface's
  // debug output); null for nowhere.
  static void SetReportSink(void (*pfnSink)(const std::string& krstrReport));
  // Starts the SNMP library now (the first request does otherwise), so that
  // a caller timing a device's answer does not time the library's start.
  static void StartLibrary();
  // Whether the started library set up an SNMPv3 engine of its own (a local
  // engine identifier), for the tests.
  static bool HasSnmpV3EngineForTesting();
  // One device value (its ASN.1 type and encoded value bytes, as net-snmp
  // holds them) into the record as an answer would fill it, for the fuzz
  // targets; true when the record took it.
  static bool TakeValueForTesting(int iAsnType, const BYTE* pbValue, size_t cbValue, SimpleOID& roRecord,
                                  std::string& rstrReport);

 private:
  // The session for the peer and community, opened when they change.
  void* Session(const std::string& krstrPeer, const std::string& krstrCommunity);
  void CloseSession();
  struct snmp_pdu* Transact(LPCWSTR pszAddress, const std::string& krstrCommunity, struct snmp_pdu* pRequest);

  HANDLE m_hStopEvent;
  std::string m_strReadCommunity;
  std::string m_strWriteCommunity;
  void* m_pSession;
  std::string m_strSessionPeer;
  std::string m_strSessionCommunity;
  std::string m_strLastReport;
  DeviceAsking* m_pAsking = nullptr;
};
