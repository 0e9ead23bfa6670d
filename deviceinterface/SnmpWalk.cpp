/*
 * Walks a subtree of a device's SNMP objects and hands each row to a visitor, which may end the
 * walk. One record serves as question and answer: the identifier a get-next call leaves in it is
 * where the next call goes on. Row count, byte count and the check for advancing identifiers bound
 * the loop whatever the device sends.
 */
#include "SnmpWalk.h"

#include "CSNMPTransaction.h"
#include "DebugMessageCategories.h"
#include "OrdanDebugMsg.h"
#include "SimpleOID.h"
#include "ThreadedBidi.h"

namespace {

// The transport's reports of answers of the wrong type go to the debug
// output, set once the library is loaded.
void ReportSnmpAnswer(const std::string& krstrReport) {
  X_DEBUG_MSG(DebugMessageCategories::devintfc, u"SNMP: %s",
              CXString(std::u16string(krstrReport.begin(), krstrReport.end()).c_str()).GetLpcwstr());
}
[[maybe_unused]] const bool g_fReportSnmpAnswers = [] {
  CSNMPTransaction::SetReportSink(&ReportSnmpAnswer);
  return true;
}();

// Stops at cchMax too, so a field filled to its end without a zero is not read past.
size_t Units(const WCHAR* psz, size_t cchMax) {
  size_t n = 0;
  while (n < cchMax && psz[n] != 0) ++n;
  return n;
}

}  // namespace

bool SnmpWalk::Walk(CSNMPTransaction& roTransaction, const CXString& krcsAddress, const CXString& krcsBase,
                    const std::function<bool(const SimpleOID&)>& krfnRow, SimpleOID::AnswerKind eKind) {
  return Walk(roTransaction, krcsAddress, krcsBase, krcsBase, krfnRow, eKind);
}

bool SnmpWalk::Walk(CSNMPTransaction& roTransaction, const CXString& krcsAddress, const CXString& krcsStart,
                    const CXString& krcsBase, const std::function<bool(const SimpleOID&)>& krfnRow,
                    SimpleOID::AnswerKind eKind) {
  SimpleOID oRecord;
  oRecord.SetOID(krcsStart.GetLpcwstr(), eKind);
  CXString csAsked = krcsStart;
  size_t cbTaken = 0;
  for (int iRows = 0; iRows < ThreadedBidi::kiMaxWalkRows; ++iRows) {
    // A refused get-next is the normal end of a walk, hence true; an unreachable device looks the
    // same to the caller.
    if (!roTransaction.ExecuteGetNextOID(krcsAddress.GetLpcwstr(), nullptr, &oRecord)) return true;
    const CXString csAnswer(oRecord.szOID);
    if (csAnswer.Find(krcsBase.GetLpcwstr()) < 0 || !ThreadedBidi::IsWalkAdvancing(csAsked, csAnswer)) return true;
    // Counted before the visitor runs, so the row that passes the limit is not delivered.
    cbTaken += 2 * (Units(oRecord.szOID, SimpleOID::kcchOID) + Units(oRecord.szValue, SimpleOID::kcchValue));
    if (cbTaken > ThreadedBidi::kcbMaxWalkBytes) {
      X_DEBUG_MSG(DebugMessageCategories::devintfc, u"SNMP: the walk of %s ended after %d rows: past %d bytes",
                  krcsBase.GetLpcwstr(), iRows, static_cast<int>(ThreadedBidi::kcbMaxWalkBytes));
      return true;
    }
    if (!krfnRow(oRecord)) return false;
    // Moves on with each row, so the next answer must be greater than this one and not merely
    // greater than the start.
    csAsked = csAnswer;
  }
  X_DEBUG_MSG(DebugMessageCategories::devintfc, u"SNMP: the walk of %s ended after %d rows", krcsBase.GetLpcwstr(),
              ThreadedBidi::kiMaxWalkRows);
  return true;
}
