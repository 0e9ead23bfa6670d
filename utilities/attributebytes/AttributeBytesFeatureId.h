#pragma once
// A feature of the data model, by its number.
#include "AttributeBytesId.h"

class TOOLBASE_API AttributeBytesFeatureId : public AttributeBytesId {
 public:
  AttributeBytesFeatureId();
  explicit AttributeBytesFeatureId(LONG lFeatureId);
  AttributeBytesFeatureId(const AttributeBytesFeatureId& kroOther);
  AttributeBytesFeatureId& operator=(const AttributeBytesFeatureId& kroOther);
  ~AttributeBytesFeatureId() override;

  LONG GetFeatureId() const;
  void SetFeatureId(LONG lFeatureId);

  bool operator==(const AttributeBytesFeatureId& kroOther) const;
  bool operator<(const AttributeBytesFeatureId& kroOther) const;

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
  LONG m_lFeatureId;
};
