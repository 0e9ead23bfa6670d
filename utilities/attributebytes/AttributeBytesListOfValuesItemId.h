#pragma once
// An item of a list of values, by its index in the list.
#include "AttributeBytesId.h"

class TOOLBASE_API AttributeBytesListOfValuesItemId : public AttributeBytesId {
 public:
  AttributeBytesListOfValuesItemId();
  explicit AttributeBytesListOfValuesItemId(LONG lIndexValue);
  AttributeBytesListOfValuesItemId(const AttributeBytesListOfValuesItemId& kroOther);
  AttributeBytesListOfValuesItemId& operator=(const AttributeBytesListOfValuesItemId& kroOther);
  ~AttributeBytesListOfValuesItemId() override;

  LONG GetIndexValue() const;
  void SetIndexValue(LONG lIndexValue);

  bool operator==(const AttributeBytesListOfValuesItemId& kroOther) const;
  bool operator<(const AttributeBytesListOfValuesItemId& kroOther) const;

  AttributeBytesIdEnum GetAttributeBytesIdType() const override;
  std::unique_ptr<AttributeBytesId> Clone() const override;
  bool IsEqual(const AttributeBytesId& kroOther) const override;
  bool LessThan(const AttributeBytesId& kroOther) const override;
  CXString GetDumpDisplayString(bool fDetailed) const override;
  void Dump(bool fDetailed) const override;

 protected:
  ByteBuffer GetIdentifierState() const override;
  void AppendIdentifierState(ByteBuffer& rbufState) const override;
  void WalkBufferToSetIdentifier(const BYTE*& rpCursor, DWORD& rdwRemaining) override;

 private:
  LONG m_lIndexValue;
};
