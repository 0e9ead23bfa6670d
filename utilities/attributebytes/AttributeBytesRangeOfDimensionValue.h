#pragma once
// A range of lengths, minimum and maximum; stored and compared in whole
// thousandths of a millimetre.
#include "AttributeBytesValue.h"
#include "Dimension.h"

class TOOLBASE_API AttributeBytesRangeOfDimensionValue : public AttributeBytesValue {
 public:
  AttributeBytesRangeOfDimensionValue();
  AttributeBytesRangeOfDimensionValue(const Dimension& kroMinimum, const Dimension& kroMaximum,
                                      bool fIsSpecified = true);
  AttributeBytesRangeOfDimensionValue(const AttributeBytesRangeOfDimensionValue& kroOther);
  AttributeBytesRangeOfDimensionValue& operator=(const AttributeBytesRangeOfDimensionValue& kroOther);
  ~AttributeBytesRangeOfDimensionValue() override;

  void GetValue(Dimension& roMinimum, Dimension& roMaximum) const;
  void SetValue(const Dimension& kroMinimum, const Dimension& kroMaximum);

  bool operator==(const AttributeBytesRangeOfDimensionValue& kroOther) const;
  bool operator<(const AttributeBytesRangeOfDimensionValue& kroOther) const;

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
  Dimension m_oMinimum;
  Dimension m_oMaximum;
};
