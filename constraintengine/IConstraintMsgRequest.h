#pragma once
// The data of one constraint's user message, held by the constraint's
// options and turned into text by the generator of its type (0 is the
// context-based-restriction message).
#include "HubmodelExport.h"
#include "PlatformTypes.h"

class HUBMODEL_API IConstraintMsgRequest {
 public:
  virtual ~IConstraintMsgRequest() = default;
  virtual bool IsEqual(const IConstraintMsgRequest& kroOther) const = 0;
  virtual bool LessThan(const IConstraintMsgRequest& kroOther) const = 0;
  virtual void Dump() const {}

  int32_t GetConstraintMsgTypeEnum() const { return m_eConstraintMsgType; }
  bool operator==(const IConstraintMsgRequest& kroOther) const { return IsEqual(kroOther); }
  bool operator<(const IConstraintMsgRequest& kroOther) const { return LessThan(kroOther); }

 protected:
  explicit IConstraintMsgRequest(int32_t eConstraintMsgType) : m_eConstraintMsgType(eConstraintMsgType) {}
  IConstraintMsgRequest(const IConstraintMsgRequest&) = default;
  IConstraintMsgRequest& operator=(const IConstraintMsgRequest&) = default;

 private:
  int32_t m_eConstraintMsgType;
};
