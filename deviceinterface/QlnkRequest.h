#pragma once
// The requests of the device data service (Qlnk) that every requester
// shares: the get-printer-attributes path with its encoded parameters, the
// transport call with its time-outs and repetition, and the acceptance and
// normalisation of an answer. An answer without "<GetPrinterElementsResponse"
// is emptied; the first "date-time-at-creation" element is removed, so two
// answers that differ only in their creation time are equal.
#include "ByteBuffer.h"
#include "CXString.h"
#include "HubmodelExport.h"
#include "PlatformTypes.h"

class HUBMODEL_API QlnkRequest {
 public:
  // The path from the template, each value passed through the transport's
  // query encoding; the attribute list is appended as given.
  static CXString FormatGetPrinterAttributesPath(const CXString& krcsLanguage, const CXString& krcsUserName,
                                                 const CXString& krcsDomain, const CXString& krcsAttributes);
  // The same for the user logged on to the workstation ("PrinterDriver"
  // context); a name or domain that cannot be read is sent empty.
  static CXString BuildGetPrinterAttributesPath(const CXString& krcsLanguage, const CXString& krcsAttributes);

  // One attempt, time-out 10 s; with the quick flag 5 s and a second attempt
  // when the first fails. True when an attempt answered 0 with at least one
  // byte; rbufAnswer then holds it. piLastStatus, when given, receives the
  // transport status of the last attempt (2: refused or stopped; a
  // repeating requester stops).
  static bool Send(HANDLE hStopEvent, bool fQuickAnswer, const CXString& krcsAddress, const CXString& krcsPath,
                   ByteBuffer& rbufAnswer, int* piLastStatus = nullptr);
  // Steps after a successful send: the answer as ANSI text, emptied when it
  // is no attribute answer, its first creation-time element removed.
  static CXString AcceptAndNormalize(const ByteBuffer& krbufAnswer);
  // The text back in the ANSI code page, without a terminating zero.
  static ByteBuffer ToAnsiBytes(const CXString& krcsText);
};
