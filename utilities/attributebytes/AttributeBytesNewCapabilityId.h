#pragma once
// A capability of a feature created at run time: the feature keyword and the
// capability type. The byte form puts the type first.
#include "AttributeBytesId.h"
#include "CXString.h"

class TOOLBASE_API AttributeBytesNewCapabilityId : public AttributeBytesId {
 public:
  AttributeBytesNewCapabilityId();
  AttributeBytesNewCapabilityId(const CXString& kcsFeatureKeyword, SHORT sCapabilityType);
  AttributeBytesNewCapabilityId(const AttributeBytesNewCapabilityId& kroOther);
  AttributeBytesNewCapabilityId& operator=(const AttributeBytesNewCapabilityId& kroOther);
  ~AttributeBytesNewCapabilityId() override;

  CXString GetNewFeatureId() const;
  void SetNewFeatureId(const CXString& kcsFeatureKeyword);
  SHORT GetCapabilityTypeEnum() const;
  void SetCapabilityTypeEnum(SHORT sCapabilityType);

  bool operator==(const AttributeBytesNewCapabilityId& kroOther) const;
  bool operator<(const AttributeBytesNewCapabilityId& kroOther) const;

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
  CXString m_csFeatureKeyword;
  SHORT m_sCapabilityType;
};
