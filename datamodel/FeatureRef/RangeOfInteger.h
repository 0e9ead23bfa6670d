#pragma once
// A closed range of integers, such as a supported number of copies. The
// constructors and SetValue keep lower <= upper by swapping reversed bounds.
#include <cstdint>

#include "CXString.h"
#include "DataModelIds.h"
#include "HubmodelExport.h"

class HUBMODEL_API RangeOfInteger {
 public:
  RangeOfInteger();
  RangeOfInteger(int iFirst, int iSecond);
  RangeOfInteger(const RangeOfInteger& kroOther);
  RangeOfInteger& operator=(const RangeOfInteger& kroOther);

  int GetLowerBound() const { return m_iLowerBound; }
  int GetUpperBound() const { return m_iUpperBound; }
  void SetValue(int iFirst, int iSecond);
  bool IsInRange(int iValue) const;
  // Never NO_OVERLAP: a range wholly below the other is BELOW, wholly above it ABOVE.
  DataModelIds::RangeCompareEnum Compare(const RangeOfInteger& kroOther) const;
  bool operator==(const RangeOfInteger& kroOther) const;
  bool operator<(const RangeOfInteger& kroOther) const;

  CXString GetDumpDisplayString(bool fDetailed) const;
  void Dump(bool fDetailed) const;

 private:
  void MakeValid();

  int32_t m_iLowerBound;
  int32_t m_iUpperBound;
};
