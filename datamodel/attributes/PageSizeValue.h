#pragma once
// A sheet size, width then height.
// Unspecified when default-made; specified when made from its payload.
#include "AttributeValue.h"
#include "Dimension.h"

class HUBMODEL_API PageSizeValue : public AttributeValue {
 public:
  PageSizeValue();
  PageSizeValue(const Dimension& kroWidth, const Dimension& kroHeight);
  PageSizeValue(const PageSizeValue& kroOther);
  ~PageSizeValue() override;

  const Dimension& GetWidth() const { return m_oWidth; }
  const Dimension& GetHeight() const { return m_oHeight; }

  CXString GetAsQtsyString() const override;
  OdqUniquePtr<AttributeValue> Clone() const override;
  OdqUniquePtr<AttributeValue> ShallowClone() const override { return Clone(); }
  bool IsEqual(const AttributeValue& kroOther) const override;
  bool Assign(const AttributeValue& kroOther) override;
  bool LessThan(const AttributeValue& kroOther) const override;
  CXString GetDumpDisplayString(bool fVerbose) const override;

 private:
  PageSizeValue& operator=(const PageSizeValue&) = delete;
  Dimension m_oWidth;
  Dimension m_oHeight;
};
