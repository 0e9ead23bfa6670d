#pragma once
// A fault the tests place in the fill of the per-thread dictionaries: armed
// with n, the calling thread's fill fails with std::bad_alloc before its
// (n+1)-th row, as an exhausted pool would. Unarmed it costs one test.
#include "HubmodelExport.h"

class HUBMODEL_API DictionaryFillFault {
 public:
  static void ArmForTesting(int nRowsBeforeFailure);
  static void Disarm();
  // Called by the fillers before each row.
  static void BeforeRow();
};
