#pragma once
// A length; stored and compared in whole thousandths of a millimetre.
#include "AttributeBytesValue.h"
#include "Dimension.h"

class TOOLBASE_API AttributeBytesDimensionValue : public AttributeBytesValue {
 public:
  AttributeBytesDimensionValue();
  explicit AttributeBytesDimensionValue(const Dimension& kroValue, bool fIsSpecified = true);
  AttributeBytesDimensionValue(const AttributeBytesDimensionValue& kroOther);
  AttributeBytesDimensionValue& operator=(const AttributeBytesDimensionValue& kroOther);
  ~AttributeBytesDimensionValue() override;

  Dimension GetValue() const;
  void SetValue(const Dimension& kroValue);

  // A length in whole thousandths of a millimetre, halves away from zero,
  // as written; ExceptionInvalidArgument when it does not fit 32 bits.
  static LONG GetLengthState(const Dimension& kroLength);
  // The same for comparisons, which never fail: -1, 0 or 1.
  static int CompareLengths(const Dimension& kroA, const Dimension& kroB);

  bool operator==(const AttributeBytesDimensionValue& kroOther) const;
  bool operator<(const AttributeBytesDimensionValue& kroOther) const;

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
  Dimension m_oValue;
};
