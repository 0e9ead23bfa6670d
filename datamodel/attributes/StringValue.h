#pragma once
// A text, compared by UTF-16 code units with case.
// Unspecified when default-made; specified when made from its payload.
#include "AttributeValue.h"

class HUBMODEL_API StringValue : public AttributeValue {
 public:
  StringValue();
  explicit StringValue(const CXString& krcsValue);
  StringValue(const StringValue& kroOther);
  ~StringValue() override;

  const CXString& GetValue() const { return m_csValue; }

  CXString GetAsQtsyString() const override;
  OdqUniquePtr<AttributeValue> Clone() const override;
  OdqUniquePtr<AttributeValue> ShallowClone() const override { return Clone(); }
  bool IsEqual(const AttributeValue& kroOther) const override;
  bool Assign(const AttributeValue& kroOther) override;
  bool LessThan(const AttributeValue& kroOther) const override;
  CXString GetDumpDisplayString(bool fVerbose) const override;

  // From the calling thread's pool of this class.
  static void* operator new(size_t size);
  static void operator delete(void* pBlock, size_t size);

 private:
  StringValue& operator=(const StringValue&) = delete;
  CXString m_csValue;
};
