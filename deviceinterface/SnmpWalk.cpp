#include "SnmpWalk.h"

#include "CSNMPTransaction.h"
#include "SimpleOID.h"
#include "ThreadedBidi.h"

bool SnmpWalk::Walk(CSNMPTransaction& roTransaction, const CXString& krcsAddress, const CXString& krcsBase,
                    const std::function<bool(const SimpleOID&)>& krfnRow) {
  return Walk(roTransaction, krcsAddress, krcsBase, krcsBase, krfnRow);
}

bool SnmpWalk::Walk(CSNMPTransaction& roTransaction, const CXString& krcsAddress, const CXString& krcsStart,
                    const CXString& krcsBase, const std::function<bool(const SimpleOID&)>& krfnRow) {
  SimpleOID oRecord;
  oRecord.SetOID(krcsStart.GetLpcwstr());
  CXString csAsked = krcsStart;
  for (int iRows = 0; iRows < ThreadedBidi::kiMaxWalkRows; ++iRows) {
    if (!roTransaction.ExecuteGetNextOID(krcsAddress.GetLpcwstr(), nullptr, &oRecord)) return true;
    const CXString csAnswer(oRecord.szOID);
    if (csAnswer.Find(krcsBase.GetLpcwstr()) < 0 || !ThreadedBidi::IsWalkAdvancing(csAsked, csAnswer)) return true;
    if (!krfnRow(oRecord)) return false;
    csAsked = csAnswer;
  }
  return true;
}
