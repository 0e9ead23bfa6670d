#pragma once
// A choice: the value holds an identifier (usually a value or a new value).
#include "AttributeBytesValue.h"

class AttributeBytesFeatureId;
class AttributeBytesId;
class AttributeBytesValueId;

class TOOLBASE_API AttributeBytesOptionValue : public AttributeBytesValue {
 public:
  // Holds list item 0.
  AttributeBytesOptionValue();
  explicit AttributeBytesOptionValue(std::unique_ptr<AttributeBytesId> poValue, bool fIsSpecified = true);
  explicit AttributeBytesOptionValue(const AttributeBytesId& kroValue, bool fIsSpecified = true);
  AttributeBytesOptionValue(const AttributeBytesOptionValue& kroOther);
  AttributeBytesOptionValue& operator=(const AttributeBytesOptionValue& kroOther);
  // A value of this kind whose payload (the held identifier) is read at the
  // cursor: the identifier is made once, as read, not a placeholder first.
  static std::unique_ptr<AttributeBytesValue> WalkBufferToCreateValue(bool fIsSpecified, const BYTE*& rpCursor,
                                                                      DWORD& rdwRemaining);
  ~AttributeBytesOptionValue() override;

  const AttributeBytesId& GetValue() const;
  AttributeBytesId& GetValue();
  void SetValue(std::unique_ptr<AttributeBytesId> poValue);
  void SetValue(const AttributeBytesId& kroValue);
  // The held identifier as that class; ExceptionAttributeValueTypeMismatch
  // when it is another.
  const AttributeBytesValueId& GetValueIdValue() const;
  const AttributeBytesFeatureId& GetFeatureIdValue() const;

  bool operator==(const AttributeBytesOptionValue& kroOther) const;
  bool operator<(const AttributeBytesOptionValue& kroOther) const;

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
  void WalkBufferToReadValueInPlace(const BYTE*& rpCursor, DWORD& rdwRemaining) override;

 private:
  std::unique_ptr<AttributeBytesId> m_poValue;
};
