#pragma once
// A point in time; made by the factory at the current time.
// Unspecified when default-made; specified when made from its payload.
#include "AttributeValue.h"
#include "UtcTime.h"

class HUBMODEL_API DateTimeValue : public AttributeValue {
 public:
  DateTimeValue();
  explicit DateTimeValue(const UtcTime& kroValue);
  DateTimeValue(const DateTimeValue& kroOther);
  ~DateTimeValue() override;

  const UtcTime& GetValue() const { return m_oValue; }

  CXString GetAsQtsyString() const override;
  OdqUniquePtr<AttributeValue> Clone() const override;
  OdqUniquePtr<AttributeValue> ShallowClone() const override { return Clone(); }
  bool IsEqual(const AttributeValue& kroOther) const override;
  bool Assign(const AttributeValue& kroOther) override;
  bool LessThan(const AttributeValue& kroOther) const override;
  CXString GetDumpDisplayString(bool fVerbose) const override;

 private:
  DateTimeValue& operator=(const DateTimeValue&) = delete;
  UtcTime m_oValue;
};
