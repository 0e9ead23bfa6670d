#pragma once
// A Boolean setting.
#include "AttributeBytesValue.h"

class TOOLBASE_API AttributeBytesBooleanValue : public AttributeBytesValue {
 public:
  AttributeBytesBooleanValue();
  explicit AttributeBytesBooleanValue(bool fValue, bool fIsSpecified = true);
  AttributeBytesBooleanValue(const AttributeBytesBooleanValue& kroOther);
  AttributeBytesBooleanValue& operator=(const AttributeBytesBooleanValue& kroOther);
  ~AttributeBytesBooleanValue() override;

  bool GetValue() const;
  void SetValue(bool fValue);

  bool operator==(const AttributeBytesBooleanValue& kroOther) const;
  bool operator<(const AttributeBytesBooleanValue& kroOther) const;

  AttributeBytesValueEnum GetAttributeBytesValueType() const override;
  std::unique_ptr<AttributeBytesValue> Clone() const override;
  bool IsEqual(const AttributeBytesValue& kroOther) const override;
  bool LessThan(const AttributeBytesValue& kroOther) const override;
  CXString GetDumpDisplayString(bool fDetailed) const override;
  void Dump(bool fDetailed) const override;

 protected:
  ByteBuffer GetValueState() const override;
  void AppendValueState(ByteBuffer& rbufState) const override;
  void WalkBufferToSetValue(const BYTE*& rpCursor, DWORD& rdwRemaining) override;

 private:
  bool m_fValue;
};
