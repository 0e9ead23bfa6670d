#pragma once
// The summary line of the colour adjustments: blank unless the colour
// correction (color-adjustment-set) is the custom one, and blank while its
// feature is disabled.
#include "UISummaryMolecule.h"

class PANELKIT_API UIColorAdjustmentsSummaryMolecule : public UISummaryMolecule {
 public:
  explicit UIColorAdjustmentsSummaryMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIColorAdjustmentsSummaryMolecule() override;

  void activate() override;
  void deactivate() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

 private:
  void clearText();
};
