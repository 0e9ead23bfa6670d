#pragma once
// The tray list whose click writes the tray's paper size, type and colour
// and then the tray; a job paper changed elsewhere that the selected tray
// does not hold sets the tray to automatic, and a tray changed elsewhere is
// selected with its paper written to the job.
#include "UITraySummaryMolecule.h"

class PANELKIT_API UIPellorTraySummaryMolecule final : public UITraySummaryMolecule {
 public:
  explicit UIPellorTraySummaryMolecule(const _UIMoleculeInitStruct& krInit) : UITraySummaryMolecule(krInit) {}

  void activate() override;
  void deactivate() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void onTraySelected() override;

 private:
  void selectJobTrayRow(bool fApplyPaper);
  void checkSelectedTrayMedia(int iFeature);
};
