#pragma once
// A closed range of lengths, such as a supported custom page width. Each bound
// keeps its own units; bounds compare to the nearest thousandth of a
// millimetre. The constructors and SetValue keep lower <= upper.
#include "CXString.h"
#include "DataModelIds.h"
#include "Dimension.h"
#include "HubmodelExport.h"

class HUBMODEL_API RangeOfDimension {
 public:
  // Two default dimensions: 0 in hundredths of millimetres.
  RangeOfDimension();
  RangeOfDimension(const Dimension& kroFirst, const Dimension& kroSecond);
  RangeOfDimension(const RangeOfDimension& kroOther);
  RangeOfDimension& operator=(const RangeOfDimension& kroOther);
  ~RangeOfDimension();

  Dimension GetLowerBound() const { return m_oLowerBound; }
  Dimension GetUpperBound() const { return m_oUpperBound; }
  void SetValue(const Dimension& kroFirst, const Dimension& kroSecond);
  bool IsInRange(const Dimension& kroValue) const;
  // Ranges that only touch overlap in that point.
  DataModelIds::RangeCompareEnum Compare(const RangeOfDimension& kroOther) const;
  // The common part; on equal bounds this range's bound (and units) wins.
  // Disjoint ranges are reported and give (0, 0).
  RangeOfDimension Intersect(const RangeOfDimension& kroOther) const;
  bool operator==(const RangeOfDimension& kroOther) const;
  bool operator<(const RangeOfDimension& kroOther) const;

  CXString GetDumpDisplayString(bool fDetailed) const;
  void Dump(bool fDetailed) const;

  // Swaps the bounds when the upper is less than the lower; the constraint
  // engine calls it on ranges it assembles.
  void MakeValid();

 private:
  Dimension m_oLowerBound;
  Dimension m_oUpperBound;
};
