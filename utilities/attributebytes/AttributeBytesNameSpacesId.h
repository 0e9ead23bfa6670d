#pragma once
// A name space under which a whole list of records is filed.
#include "AttributeBytesId.h"

class TOOLBASE_API AttributeBytesNameSpacesId : public AttributeBytesId {
 public:
  AttributeBytesNameSpacesId();
  explicit AttributeBytesNameSpacesId(LONG lNameSpaceId);
  AttributeBytesNameSpacesId(const AttributeBytesNameSpacesId& kroOther);
  AttributeBytesNameSpacesId& operator=(const AttributeBytesNameSpacesId& kroOther);
  ~AttributeBytesNameSpacesId() override;

  LONG GetNameSpaceId() const;
  void SetNameSpaceId(LONG lNameSpaceId);

  bool operator==(const AttributeBytesNameSpacesId& kroOther) const;
  bool operator<(const AttributeBytesNameSpacesId& kroOther) const;

  AttributeBytesIdEnum GetAttributeBytesIdType() const override;
  std::unique_ptr<AttributeBytesId> Clone() const override;
  bool IsEqual(const AttributeBytesId& kroOther) const override;
  bool LessThan(const AttributeBytesId& kroOther) const override;
  CXString GetDumpDisplayString(bool fDetailed) const override;
  void Dump(bool fDetailed) const override;

 protected:
  ByteBuffer GetIdentifierState() const override;
  void WalkBufferToSetIdentifier(const BYTE*& rpCursor, DWORD& rdwRemaining) override;

 private:
  LONG m_lNameSpaceId;
};
