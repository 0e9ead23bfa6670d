#pragma once
// The tray list whose click writes the tray's paper size and type and then
// the tray; the row of the job's tray stays selected whatever paper the job
// names, drawn in the mismatch style when the tray does not hold it. A row
// stands for the tray whose name it shows.
#include "UITraySummaryMolecule.h"

class ListOfFeaturesRef;

class PANELKIT_API UIGlinterTraySummaryMolecule final : public UITraySummaryMolecule {
 public:
  explicit UIGlinterTraySummaryMolecule(const _UIMoleculeInitStruct& krInit) : UITraySummaryMolecule(krInit) {}

  void activate() override;
  void deactivate() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  void onTraySelected() override;
  void setSelectionEnabled(bool f) { m_bSelectionEnabled = f; }

 private:
  void markJobTrayRow();
  // The position in the trays list of the tray the row shows.
  int getListOfFeaturesRefForSelectedTray(int iRow);
  int getSelectedRowForTray(const CXString& krcsText);

  bool m_bSelectionEnabled = true;
};
