#pragma once
// Whether a device was found silent, kept for the machine: that a device
// does not answer is the device's, not an account's, so the job of one
// account that found it silent spares every other account's job the same
// wait. One small record per device address and kind of asking, a file
// under the root's "spooler/devices" named after a hash of both (an address
// is anybody's text), holding the time of the asking and a check value. Any
// account reads and writes it: a record holds nothing the device said and
// can only make a caller skip a wait for the device, never change what the
// device allows. A damaged record, or one from the future (a clock set
// back), is absent.
#include <string>

#include "CXString.h"
#include "ToolbaseExport.h"

class TOOLBASE_API DeviceSilence {
 public:
  // Whether the device at the address was recorded silent for this kind of
  // asking less than iSeconds ago.
  static bool WasUnansweredWithin(const CXString& krcsAddress, const CXString& krcsKind, int iSeconds);
  // A silent device is recorded as of now; an answering one leaves no
  // record (and costs no write when there was none).
  static void Record(const CXString& krcsAddress, const CXString& krcsKind, bool fAnswered);

  // The record's file, empty when there is no root.
  static std::string RecordPath(const CXString& krcsAddress, const CXString& krcsKind);
};
