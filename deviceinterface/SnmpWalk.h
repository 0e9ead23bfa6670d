#pragma once
// The one get-next walk of the device objects: from a base identifier, row
// after row while the device answers, the answer's identifier contains the
// base (containment, so a walk of 1.3.6.1.2.1.43.9 runs through rows below
// 1.3.6.1.2.1.43.90) and is greater, arc by arc, than the one asked; at most
// ThreadedBidi::kiMaxWalkRows rows and kcbMaxWalkBytes bytes (identifiers
// and values as units of two bytes). A device answering in a circle ends the
// walk. A walk may name the kind of answer its rows take: a row of another
// type reaches the visitor without an answer (and is reported).
#include <functional>

#include "CXString.h"
#include "HubmodelExport.h"
#include "SimpleOID.h"

class CSNMPTransaction;

class HUBMODEL_API SnmpWalk {
 public:
  // Calls the visitor for each row; the visitor answers false to stop (the
  // walk then answers false). True when the walk ran to its end.
  static bool Walk(CSNMPTransaction& roTransaction, const CXString& krcsAddress, const CXString& krcsBase,
                   const std::function<bool(const SimpleOID&)>& krfnRow,
                   SimpleOID::AnswerKind eKind = SimpleOID::ANSWER_ANY);
  // The same walk started at an identifier of its own (a row below the
  // base, say); the rows are those whose identifier contains the base.
  static bool Walk(CSNMPTransaction& roTransaction, const CXString& krcsAddress, const CXString& krcsStart,
                   const CXString& krcsBase, const std::function<bool(const SimpleOID&)>& krfnRow,
                   SimpleOID::AnswerKind eKind = SimpleOID::ANSWER_ANY);
};
