#pragma once
// A length; its text is whole hundredths of a millimetre.
// Unspecified when default-made; specified when made from its payload.
#include "AttributeValue.h"
#include "Dimension.h"

class HUBMODEL_API DimensionValue : public AttributeValue {
 public:
  DimensionValue();
  explicit DimensionValue(const Dimension& kroValue);
  DimensionValue(const DimensionValue& kroOther);
  ~DimensionValue() override;

  const Dimension& GetValue() const { return m_oValue; }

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
  DimensionValue& operator=(const DimensionValue&) = delete;
  Dimension m_oValue;
};
