/*
 * Holds one text payload on top of the kind byte and specified flag that the base class manages.
 * Callers that hold a base pointer compare, copy and print it through the overrides, while code
 * that knows the kind uses GetValue and SetValue.
 */
#pragma once
// A text setting.
#include "AttributeBytesValue.h"
#include "CXString.h"

class TOOLBASE_API AttributeBytesStringValue : public AttributeBytesValue {
 public:
  AttributeBytesStringValue();
  // A text given without a flag counts as specified; explicit keeps a CXString from silently
  // turning into a value.
  explicit AttributeBytesStringValue(const CXString& kcsValue, bool fIsSpecified = true);
  AttributeBytesStringValue(const AttributeBytesStringValue& kroOther);
  AttributeBytesStringValue& operator=(const AttributeBytesStringValue& kroOther);
  ~AttributeBytesStringValue() override;

  CXString GetValue() const;
  // Written as a counted string: at most 32767 UTF-16 units.
  void SetValue(const CXString& kcsValue);

  bool operator==(const AttributeBytesStringValue& kroOther) const;
  bool operator<(const AttributeBytesStringValue& kroOther) const;

  AttributeBytesValueEnum GetAttributeBytesValueType() const override;
  std::unique_ptr<AttributeBytesValue> Clone() const override;
  bool IsEqual(const AttributeBytesValue& kroOther) const override;
  bool LessThan(const AttributeBytesValue& kroOther) const override;
  CXString GetDumpDisplayString(bool fDetailed) const override;
  void Dump(bool fDetailed) const override;

 protected:
  // Pairs with WalkBufferToSetValue: the base has dealt with kind and flag before either runs, so
  // both must handle the payload alone and agree on its layout.
  ByteBuffer GetValueState() const override;
  void WalkBufferToSetValue(const BYTE*& rpCursor, DWORD& rdwRemaining) override;

 private:
  CXString m_csValue;
};
