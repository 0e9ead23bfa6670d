#pragma once
// A resolution: cross-feed, feed and units. The byte form puts feed first.
#include "AttributeBytesValue.h"

class TOOLBASE_API AttributeBytesResolutionValue : public AttributeBytesValue {
 public:
  AttributeBytesResolutionValue();
  AttributeBytesResolutionValue(LONG lCrossFeedValue, LONG lFeedValue, SHORT sUnitsValue,
                                bool fIsSpecified = true);
  AttributeBytesResolutionValue(const AttributeBytesResolutionValue& kroOther);
  AttributeBytesResolutionValue& operator=(const AttributeBytesResolutionValue& kroOther);
  ~AttributeBytesResolutionValue() override;

  void GetValue(LONG& rlCrossFeedValue, LONG& rlFeedValue, SHORT& rsUnitsValue) const;
  void SetValue(LONG lCrossFeedValue, LONG lFeedValue, SHORT sUnitsValue);

  bool operator==(const AttributeBytesResolutionValue& kroOther) const;
  bool operator<(const AttributeBytesResolutionValue& kroOther) const;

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
  LONG m_lCrossFeedValue;
  LONG m_lFeedValue;
  SHORT m_sUnitsValue;
};
