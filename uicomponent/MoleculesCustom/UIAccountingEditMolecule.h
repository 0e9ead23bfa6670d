#pragma once
// An accounting code's edit: the account ID is required by the device's
// accounting system unless the codes are asked at print time (or, for the
// standard system, the default group account needs none); while they are
// asked at print time an empty code is valid but white space alone never.
#include "UIEditMolecule.h"

class PANELKIT_API UIAccountingEditMolecule : public UIEditMolecule {
 public:
  explicit UIAccountingEditMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIAccountingEditMolecule() override;

  void activate() override;
  void deactivate() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  bool validateData() override;
  void dump() const override;

  // The required flag of the code (applied to the account ID only).
  bool updateRequiredState();
};
