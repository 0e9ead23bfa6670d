#pragma once
// A capability of a feature: the feature number and the capability type.
// The byte form puts the type first.
#include "AttributeBytesId.h"

class TOOLBASE_API AttributeBytesCapabilityId : public AttributeBytesId {
 public:
  AttributeBytesCapabilityId();
  AttributeBytesCapabilityId(LONG lFeatureId, SHORT sCapabilityType);
  AttributeBytesCapabilityId(const AttributeBytesCapabilityId& kroOther);
  AttributeBytesCapabilityId& operator=(const AttributeBytesCapabilityId& kroOther);
  ~AttributeBytesCapabilityId() override;

  LONG GetFeatureId() const;
  void SetFeatureId(LONG lFeatureId);
  SHORT GetCapabilityTypeEnum() const;
  void SetCapabilityTypeEnum(SHORT sCapabilityType);

  bool operator==(const AttributeBytesCapabilityId& kroOther) const;
  bool operator<(const AttributeBytesCapabilityId& kroOther) const;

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
  LONG m_lFeatureId;
  SHORT m_sCapabilityType;
};
