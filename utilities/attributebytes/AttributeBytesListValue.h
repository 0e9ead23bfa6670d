#pragma once
// A value that holds a raw list of records, so records nest. The kind of
// list is one byte carried with the list and opaque here (the translators
// write 1 for a list of attributes and 0 for a list of values).
//
// Payload: kind byte, 32-bit count, the nested raw-list state.
#include "AttributeBytesRawList.h"
#include "AttributeBytesValue.h"

class TOOLBASE_API AttributeBytesListValue : public AttributeBytesValue {
 public:
  AttributeBytesListValue();
  AttributeBytesListValue(const BYTE& kbKindOfList, const AttributeBytesRawList& kroRawList);
  // Takes the list's records over; the list given is left empty.
  AttributeBytesListValue(const BYTE& kbKindOfList, AttributeBytesRawList&& rroRawList);
  AttributeBytesListValue(const AttributeBytesListValue& kroOther);
  AttributeBytesListValue& operator=(const AttributeBytesListValue& kroOther);
  ~AttributeBytesListValue() override;

  void GetValue(AttributeBytesRawList& roRawList) const;
  // The held list itself, for reading it without a copy.
  const AttributeBytesRawList& GetRawList() const { return m_oRawList; }
  void SetValue(const AttributeBytesRawList& kroRawList);
  BYTE GetKindOfList() const;
  void SetKindOfList(const BYTE& kbKindOfList);

  // Same flag, same kind of list and byte-identical lists.
  bool operator==(const AttributeBytesListValue& kroOther) const;
  // List values never order against one another.
  bool operator<(const AttributeBytesListValue& kroOther) const;

  AttributeBytesValueEnum GetAttributeBytesValueType() const override;
  bool IsList() const override;
  std::unique_ptr<AttributeBytesValue> Clone() const override;
  bool IsEqual(const AttributeBytesValue& kroOther) const override;
  bool LessThan(const AttributeBytesValue& kroOther) const override;
  CXString GetDumpDisplayString(bool fDetailed) const override;
  void Dump(bool fDetailed) const override;

 protected:
  ByteBuffer GetValueState() const override;
  void AppendValueState(ByteBuffer& rbufState) const override;
  // Kind and list change only when the whole payload was read.
  void WalkBufferToSetValue(const BYTE*& rpCursor, DWORD& rdwRemaining) override;

 private:
  BYTE m_bKindOfList;
  AttributeBytesRawList m_oRawList;
};
