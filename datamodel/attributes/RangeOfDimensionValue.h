#pragma once
// A range of lengths; built from two bounds it keeps lower <= upper.
// Unspecified when default-made; specified when made from its payload.
#include "AttributeValue.h"
#include "Dimension.h"

class HUBMODEL_API RangeOfDimensionValue : public AttributeValue {
 public:
  RangeOfDimensionValue();
  RangeOfDimensionValue(const Dimension& kroLowerBound, const Dimension& kroUpperBound);
  RangeOfDimensionValue(const RangeOfDimensionValue& kroOther);
  ~RangeOfDimensionValue() override;

  const Dimension& GetLowerBound() const { return m_oLowerBound; }
  const Dimension& GetUpperBound() const { return m_oUpperBound; }
  // Exchanges the bounds when the upper is less than the lower.
  void Normalize();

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
  RangeOfDimensionValue& operator=(const RangeOfDimensionValue&) = delete;
  Dimension m_oLowerBound;
  Dimension m_oUpperBound;
};
