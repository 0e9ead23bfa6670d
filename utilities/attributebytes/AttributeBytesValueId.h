/*
 * Declares an identifier made of one number, usable by itself or through the base identifier
 * interface. The typed operators serve callers that know the class, and IsEqual and LessThan serve
 * those that hold only a base reference.
 */
#pragma once
// A value of the data model, by its number.
#include "AttributeBytesId.h"

class TOOLBASE_API AttributeBytesValueId : public AttributeBytesId {
 public:
  AttributeBytesValueId();
  explicit AttributeBytesValueId(LONG lValueId);
  AttributeBytesValueId(const AttributeBytesValueId& kroOther);
  AttributeBytesValueId& operator=(const AttributeBytesValueId& kroOther);
  ~AttributeBytesValueId() override;

  LONG GetValueId() const;
  void SetValueId(LONG lValueId);

  bool operator==(const AttributeBytesValueId& kroOther) const;
  bool operator<(const AttributeBytesValueId& kroOther) const;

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
  // Zero after default construction. It is the whole identifier payload, so changing its width
  // would change the stored byte form.
  LONG m_lValueId;
};
