#pragma once
// Turns the message requests of the constraints that acted on a feature into
// one text for the user; the engine keeps one generator per message type.
// Generators are held through shared pointers and never copied.
#include <cstdint>
#include <vector>

#include "CXString.h"
#include "HubmodelExport.h"
#include "OdqSharedPtr.h"

class IConstraintMsgRequest;

class HUBMODEL_API IConstraintMsgGenerator {
 public:
  // The restrictions of the device's context-based rules, and the settings
  // an administrator enforces for every job.
  enum ConstraintMsgTypeEnum : int32_t { CBR_MESSAGE = 0, ENFORCED_SETTING_MESSAGE = 1 };
  typedef std::vector<OdqSharedPtr<IConstraintMsgRequest>> VecRequestType;

  // Both kinds are restrictions: their text is the restriction button's
  // (the padlock), any other kind's the information button's.
  static bool IsRestrictionMessage(int32_t eType) {
    return eType == CBR_MESSAGE || eType == ENFORCED_SETTING_MESSAGE;
  }

  virtual ~IConstraintMsgGenerator();
  virtual CXString GenerateMessage(const VecRequestType& krvRequests) = 0;
  virtual bool IsEqual(const IConstraintMsgGenerator& kroOther) const = 0;
  virtual bool LessThan(const IConstraintMsgGenerator& kroOther) const = 0;
  virtual void Dump(bool) const {}

  ConstraintMsgTypeEnum GetConstraintMsgTypeEnum() const { return m_eConstraintMsgType; }
  bool operator==(const IConstraintMsgGenerator& kroOther) const { return IsEqual(kroOther); }
  bool operator<(const IConstraintMsgGenerator& kroOther) const { return LessThan(kroOther); }

 protected:
  explicit IConstraintMsgGenerator(ConstraintMsgTypeEnum eConstraintMsgType);

 private:
  IConstraintMsgGenerator();
  IConstraintMsgGenerator(const IConstraintMsgGenerator& kroOther);
  IConstraintMsgGenerator& operator=(const IConstraintMsgGenerator& kroOther);

  ConstraintMsgTypeEnum m_eConstraintMsgType;
};
