#pragma once
// The maker's port monitor as this platform provides it: a broker that
// answers the monitor's requests ("isready", "xregistry", "XRemoveSID",
// "XRemoveLRS", "upgrade") with the spooler's rights, for callers that may
// not write the keys themselves. It trusts nothing in a request:
//  - the caller is the identity the channel names and proves (the broker
//    process refuses a frame without the proof, PortMonitorBrokerFrame.h),
//    never the record's SID;
//    the record's SID must be the caller's key name (".DEFAULT" and
//    "S-1-5-XX" only for the local system account);
//  - hive 1 only below the caller's own key name; hives 3 to 5 are written
//    only by administrators and the local system account; hives above 9 are
//    refused;
//  - key handles live in a table per caller, with unguessable ids; another
//    caller's handle is refused;
//  - every offset and length is checked against the record (terminator
//    inside, bodies inside and apart), key-name components are at most 255
//    characters, value names 16383, data 1 MiB.
// A refusal answers 5 (access denied) or 87 (invalid parameter) and changes
// nothing. It runs as its own process beside the spooler stand-in, under
// the spooler's account (PortMonitorBrokerServer.h).
#include <cstdint>
#include <string>

#include "Identity.h"
#include "PlatspoolExport.h"
#include "PlatformTypes.h"

namespace plat {

class PLATSPOOL_API PortMonitorBroker {
 public:
  // The name the monitor is added under.
  static const char16_t* MonitorName();

  // Answers one command; the output goes into pOutput (cbOutput bytes),
  // *pcbNeeded the count produced or needed (status 234 when it does not fit).
  // A caller's key handles are its own on its channel (the in-process
  // channel here).
  static DWORD Answer(const std::u16string& command, const BYTE* pInput, DWORD cbInput, BYTE* pOutput,
                      DWORD cbOutput, DWORD* pcbNeeded, const Identity& caller);
  static DWORD AnswerOnChannel(const std::u16string& command, const BYTE* pInput, DWORD cbInput, BYTE* pOutput,
                               DWORD cbOutput, DWORD* pcbNeeded, const Identity& caller,
                               const std::u16string& channel);
  // Makes the broker process (PortMonitorBrokerClient.h) answer for
  // MonitorName() in this process's spooler, starting it when needed. At
  // the process's exit the broker it started ends first.
  static void Install();
  // Starts the installed client's broker now when none answers, without
  // waiting for it: a process that knows it will ask lets the broker start
  // while it does other work.
  static void StartAhead();
  // The brokers this process starts serve on after its end for the root's
  // next jobs (PortMonitorBrokerClient::LetBrokersOutliveTheProcess): for a
  // program that is run once per job.
  static void LetBrokersOutliveTheProcess();
  // Sets up the machine's keys the requests start from, so that the first
  // request does not wait for the hive to be opened.
  static void SetUpAhead();
  // Closes every key a caller opened on the in-process channel.
  static void ForgetCaller(const Identity& caller);
  // Closes every key opened on a channel (its peer went away).
  static void ForgetChannel(const std::u16string& channel);
  // Whether any caller holds a key opened on the channel.
  static bool ChannelHoldsKeys(const std::u16string& channel);
};

}  // namespace plat
