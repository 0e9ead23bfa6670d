#pragma once
// Turns the messages of the enforced settings that hold a feature into the
// feature's restriction text: each text once, in the order met, a line each.
#include "HubmodelExport.h"
#include "IConstraintMsgGenerator.h"

class HUBMODEL_API EnforcedSettingMsgGenerator final : public IConstraintMsgGenerator {
 public:
  EnforcedSettingMsgGenerator();

  CXString GenerateMessage(const VecRequestType& krvRequests) override;
  bool IsEqual(const IConstraintMsgGenerator& kroOther) const override;
  bool LessThan(const IConstraintMsgGenerator& kroOther) const override;
};
