#pragma once
// A signed 32-bit integer setting.
#include "AttributeBytesValue.h"

class TOOLBASE_API AttributeBytesIntegerValue : public AttributeBytesValue {
 public:
  AttributeBytesIntegerValue();
  explicit AttributeBytesIntegerValue(LONG lValue, bool fIsSpecified = true);
  AttributeBytesIntegerValue(const AttributeBytesIntegerValue& kroOther);
  AttributeBytesIntegerValue& operator=(const AttributeBytesIntegerValue& kroOther);
  ~AttributeBytesIntegerValue() override;

  LONG GetValue() const;
  void SetValue(LONG lValue);

  bool operator==(const AttributeBytesIntegerValue& kroOther) const;
  bool operator<(const AttributeBytesIntegerValue& kroOther) const;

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
  LONG m_lValue;
};
