#pragma once
// A signed 32-bit number.
// Unspecified when default-made; specified when made from its payload.
#include "AttributeValue.h"

class HUBMODEL_API IntegerValue : public AttributeValue {
 public:
  IntegerValue();
  explicit IntegerValue(int iValue);
  IntegerValue(const IntegerValue& kroOther);
  ~IntegerValue() override;

  int GetValue() const { return m_iValue; }
  // Inside one change: stores the number and marks the value specified.
  void SetValue(int iValue);
  // Inside one change: stores the number and the flag as given.
  void SetValue(int iValue, bool fSpecified);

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
  IntegerValue& operator=(const IntegerValue&) = delete;
  int32_t m_iValue;
};
