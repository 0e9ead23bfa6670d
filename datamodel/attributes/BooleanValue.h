#pragma once
// A yes-or-no setting.
// Unspecified when default-made; specified when made from its payload.
#include "AttributeValue.h"

class HUBMODEL_API BooleanValue : public AttributeValue {
 public:
  BooleanValue();
  explicit BooleanValue(bool fValue);
  BooleanValue(const BooleanValue& kroOther);
  ~BooleanValue() override;

  bool GetValue() const { return m_fValue; }
  // Inside one change: stores the value and the flag as given.
  void SetValue(bool fValue, bool fSpecified);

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
  BooleanValue& operator=(const BooleanValue&) = delete;
  bool m_fValue;
};
