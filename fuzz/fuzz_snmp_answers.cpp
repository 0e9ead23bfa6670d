// A device's SNMP value from untrusted bytes into a record, as every answer
// fills one: the first byte picks the kind of answer the record takes, the
// second the ASN.1 type, the rest is the value. A record that took the
// answer holds one of its kind, with a terminated text and a length within
// it; a record that did not holds no answer at all.
#include <cstddef>
#include <cstdint>
#include <string>

// net-snmp's headers need its configuration first.
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include "CSNMPTransaction.h"
#include "FuzzSupport.h"
#include "SimpleOID.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The library's start drops its own lines (each value it refuses).
  static const bool kfStarted = [] {
    CSNMPTransaction::StartLibrary();
    return true;
  }();
  (void)kfStarted;
  if (size < 2) return 0;
  // The types a device may send, and any other byte as it is.
  static const int kaiTypes[] = {0x02, 0x04, 0x05, 0x06, 0x40, 0x41, 0x42, 0x43, 0x44, 0x46, 0x47, 0x80, 0x81, 0x82};
  const int kiType = data[1] < 0xF0 ? kaiTypes[data[1] % (sizeof kaiTypes / sizeof kaiTypes[0])] : data[1];
  SimpleOID oRecord;
  oRecord.SetOID(u"1.3.6.1.2.1.1.2.0", static_cast<SimpleOID::AnswerKind>(data[0] % 4));
  std::string strReport;
  const bool kfTaken = CSNMPTransaction::TakeValueForTesting(kiType, data + 2, size - 2, oRecord, strReport);
  int cchValue = 0;
  while (cchValue < SimpleOID::kcchValue && oRecord.szValue[cchValue] != 0) ++cchValue;
  CHECK(cchValue < SimpleOID::kcchValue);
  CHECK(oRecord.iExpected == data[0] % 4);
  if (kfTaken) {
    CHECK(SimpleOID::IsOfKind(oRecord.iType, oRecord.iExpected));
    if (SimpleOID::IsOfKind(oRecord.iType, SimpleOID::ANSWER_TEXT))
      CHECK(oRecord.iLength >= 0 && oRecord.iLength < SimpleOID::kcchValue);
  } else {
    CHECK(oRecord.iType == 0 && oRecord.iValue == 0 && oRecord.iLength == 0 && cchValue == 0);
    // A value of the wrong kind is told; one without a value is not.
    if (!strReport.empty()) CHECK(strReport.find("was expected") != std::string::npos);
  }
  return 0;
}
