#pragma once
// An option feature shown in an always-open list box; every selection
// counts as the user's click. A list box is never removed for having too
// few options.
#include "UIComboListBaseMolecule.h"

class UIListBoxControl;

class PANELKIT_API UIListBoxMolecule : public UIComboListBaseMolecule {
 public:
  explicit UIListBoxMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIListBoxMolecule() override;

  void doConstruction() override;
  void setSelectedIndex(int iIndex) override;
  int getSelectionChangeCode() override;
  int getSelectedControlId(HWND hwndDialog) override;
  const UIOptionDataList& getOptionDataList() override;
  bool handleControlCommand(const _UIWindowsMessage& krMessage, int iControlId, int iCode) override;
  void createControl(HWND hwndParent, HFONT hFont, const UIControlData& krDefinition, int iControlId) override;
  const UIOptionData* findOptionData(int iValueEnum) override;
  bool includesUnlistedOptions() override;

 protected:
  UIListBoxControl* m_pListBoxControl = nullptr;
  const UIListControlData* m_pListControlData = nullptr;
};
