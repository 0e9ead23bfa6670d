#pragma once
// A range of signed 32-bit integers, low and high.
#include "AttributeBytesValue.h"

class TOOLBASE_API AttributeBytesRangeValue : public AttributeBytesValue {
 public:
  AttributeBytesRangeValue();
  AttributeBytesRangeValue(LONG lLowValue, LONG lHighValue, bool fIsSpecified = true);
  AttributeBytesRangeValue(const AttributeBytesRangeValue& kroOther);
  AttributeBytesRangeValue& operator=(const AttributeBytesRangeValue& kroOther);
  ~AttributeBytesRangeValue() override;

  void GetValue(LONG& rlLowValue, LONG& rlHighValue) const;
  void SetValue(LONG lLowValue, LONG lHighValue);

  bool operator==(const AttributeBytesRangeValue& kroOther) const;
  bool operator<(const AttributeBytesRangeValue& kroOther) const;

  AttributeBytesValueEnum GetAttributeBytesValueType() const override;
  std::unique_ptr<AttributeBytesValue> Clone() const override;
  bool IsEqual(const AttributeBytesValue& kroOther) const override;
  bool LessThan(const AttributeBytesValue& kroOther) const override;
  CXString GetDumpDisplayString(bool fDetailed) const override;
  void Dump(bool fDetailed) const override;

 protected:
  ByteBuffer GetValueState() const override;
  void WalkBufferToSetValue(const BYTE*& rpCursor, DWORD& rdwRemaining) override;

 private:
  LONG m_lLowValue;
  LONG m_lHighValue;
};
