#pragma once
// A point in time, stored as seconds since 1970-01-01 UTC. A value read
// back carries no time zone (offset 0, unknown).
#include "AttributeBytesValue.h"
#include "UtcTime.h"

class TOOLBASE_API AttributeBytesDateTimeValue : public AttributeBytesValue {
 public:
  AttributeBytesDateTimeValue();
  explicit AttributeBytesDateTimeValue(const UtcTime& kroValue, bool fIsSpecified = true);
  AttributeBytesDateTimeValue(const AttributeBytesDateTimeValue& kroOther);
  AttributeBytesDateTimeValue& operator=(const AttributeBytesDateTimeValue& kroOther);
  ~AttributeBytesDateTimeValue() override;

  UtcTime GetValue() const;
  void SetValue(const UtcTime& kroValue);

  bool operator==(const AttributeBytesDateTimeValue& kroOther) const;
  bool operator<(const AttributeBytesDateTimeValue& kroOther) const;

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
  UtcTime m_oValue;
};
