#pragma once
// A run of bytes.
#include "AttributeBytesValue.h"
#include "ByteBuffer.h"

class TOOLBASE_API AttributeBytesDataBlobValue : public AttributeBytesValue {
 public:
  AttributeBytesDataBlobValue();
  explicit AttributeBytesDataBlobValue(const ByteBuffer& kbufValue, bool fIsSpecified = true);
  AttributeBytesDataBlobValue(const AttributeBytesDataBlobValue& kroOther);
  AttributeBytesDataBlobValue& operator=(const AttributeBytesDataBlobValue& kroOther);
  ~AttributeBytesDataBlobValue() override;

  void GetValue(ByteBuffer& rbufValue) const;
  void SetValue(const ByteBuffer& kbufValue);

  bool operator==(const AttributeBytesDataBlobValue& kroOther) const;
  bool operator<(const AttributeBytesDataBlobValue& kroOther) const;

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
  ByteBuffer m_bufValue;
};
