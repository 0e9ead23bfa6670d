#pragma once
// Whether a device was found silent, kept for the machine: that a device
// does not answer is the device's, not an account's, so the job of one
// account that found it silent spares every other account's job the same
// wait. One small record per device address and kind of asking, a file
// under the root's "spooler/devices" named after a hash of both (an address
// is anybody's text), holding the time of the asking and a check value. Any
// account reads it; it is written as the spooler, and only by an asking that
// waited its whole bound for the device: one refused at once (a device that
// is off the network, an address that leads nowhere) says nothing of a
// device that would not answer. A record holds nothing the device said and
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
  // What an asking of the device found, by the result of its wait for the
  // answer (WaitForSingleObject's): a device that answered leaves no record
  // (and costs no write when there was none); one whose wait timed out
  // (WAIT_TIMEOUT) is recorded silent as of now; any other changes nothing.
  static void RecordAsking(const CXString& krcsAddress, const CXString& krcsKind, DWORD dwWaitResult, bool fAnswered);

  // The record's file, empty when there is no root.
  static std::string RecordPath(const CXString& krcsAddress, const CXString& krcsKind);
};
