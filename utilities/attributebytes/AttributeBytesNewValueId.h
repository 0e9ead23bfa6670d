#pragma once
// A value created at run time, by its keyword.
#include "AttributeBytesId.h"
#include "CXString.h"

class TOOLBASE_API AttributeBytesNewValueId : public AttributeBytesId {
 public:
  AttributeBytesNewValueId();
  explicit AttributeBytesNewValueId(const CXString& kcsKeyword);
  AttributeBytesNewValueId(const AttributeBytesNewValueId& kroOther);
  AttributeBytesNewValueId& operator=(const AttributeBytesNewValueId& kroOther);
  ~AttributeBytesNewValueId() override;

  CXString GetNewValueId() const;
  void SetNewValueId(const CXString& kcsKeyword);

  bool operator==(const AttributeBytesNewValueId& kroOther) const;
  bool operator<(const AttributeBytesNewValueId& kroOther) const;

  AttributeBytesIdEnum GetAttributeBytesIdType() const override;
  std::unique_ptr<AttributeBytesId> Clone() const override;
  bool IsEqual(const AttributeBytesId& kroOther) const override;
  bool LessThan(const AttributeBytesId& kroOther) const override;
  CXString GetDumpDisplayString(bool fDetailed) const override;
  void Dump(bool fDetailed) const override;

 protected:
  // The keyword is written as a counted string, so it holds at most 32767
  // UTF-16 units; a longer one is refused (ExceptionInvalidArgument).
  ByteBuffer GetIdentifierState() const override;
  void WalkBufferToSetIdentifier(const BYTE*& rpCursor, DWORD& rdwRemaining) override;

 private:
  CXString m_csKeyword;
};
