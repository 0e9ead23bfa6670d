#pragma once
// A range of integers; built or set from two bounds it keeps lower <= upper.
// Unspecified when default-made; specified when made from its payload.
#include "AttributeValue.h"

class HUBMODEL_API RangeOfIntegerValue : public AttributeValue {
 public:
  RangeOfIntegerValue();
  RangeOfIntegerValue(int iLowerBound, int iUpperBound);
  RangeOfIntegerValue(const RangeOfIntegerValue& kroOther);
  ~RangeOfIntegerValue() override;

  int GetLowerBound() const { return m_iLowerBound; }
  int GetUpperBound() const { return m_iUpperBound; }
  // Inside one change: stores the bounds in order and marks the value specified.
  void SetValue(int iLowerBound, int iUpperBound);

  CXString GetAsQtsyString() const override;
  OdqUniquePtr<AttributeValue> Clone() const override;
  OdqUniquePtr<AttributeValue> ShallowClone() const override { return Clone(); }
  bool IsEqual(const AttributeValue& kroOther) const override;
  bool Assign(const AttributeValue& kroOther) override;
  bool LessThan(const AttributeValue& kroOther) const override;
  CXString GetDumpDisplayString(bool fVerbose) const override;

  // From the calling thread's pool of this class.
  static void* operator new(size_t size);
  static void operator delete(void* pBlock, size_t size);

 private:
  RangeOfIntegerValue& operator=(const RangeOfIntegerValue&) = delete;
  int32_t m_iLowerBound;
  int32_t m_iUpperBound;
};
