#pragma once
// Raw bytes; ordered byte by byte (unsigned), a shorter prefix first.
// Unspecified when default-made; specified when made from its payload.
#include "AttributeValue.h"
#include "ByteBuffer.h"

class HUBMODEL_API BytesValue : public AttributeValue {
 public:
  BytesValue();
  explicit BytesValue(const ByteBuffer& krbufValue);
  BytesValue(const BytesValue& kroOther);
  ~BytesValue() override;

  const ByteBuffer& GetValue() const { return m_bufValue; }

  CXString GetAsQtsyString() const override;
  OdqUniquePtr<AttributeValue> Clone() const override;
  OdqUniquePtr<AttributeValue> ShallowClone() const override { return Clone(); }
  bool IsEqual(const AttributeValue& kroOther) const override;
  bool Assign(const AttributeValue& kroOther) override;
  bool LessThan(const AttributeValue& kroOther) const override;
  CXString GetDumpDisplayString(bool fVerbose) const override;

 private:
  BytesValue& operator=(const BytesValue&) = delete;
  ByteBuffer m_bufValue;
};
