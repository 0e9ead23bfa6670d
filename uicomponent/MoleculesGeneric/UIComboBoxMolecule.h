#pragma once
// An option feature shown and changed in a drop-down combo box. A mouse
// choice arrives as CBN_SELENDOK, CBN_CLOSEUP and CBN_SELCHANGE; only then
// does the option's dialog open. A keyboard change in the closed box passes
// over disabled entries in the arrow's direction.
#include "UIComboListBaseMolecule.h"

class UIComboBoxControl;

class PANELKIT_API UIComboBoxMolecule : public UIComboListBaseMolecule {
 public:
  explicit UIComboBoxMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIComboBoxMolecule() override;

  void doConstruction() override;
  void setSelectedIndex(int iIndex) override;
  int getSelectionChangeCode() override;
  int getSelectedControlId(HWND hwndDialog) override;
  bool removeWhenHidden() override;
  const UIOptionDataList& getOptionDataList() override;
  bool hasTooFewOptions() override;
  int getSortOrder() override;
  bool handleControlCommand(const _UIWindowsMessage& krMessage, int iControlId, int iCode) override;
  void createControl(HWND hwndParent, HFONT hFont, const UIControlData& krDefinition, int iControlId) override;
  const UIOptionData* findOptionData(int iValueEnum) override;
  bool includesUnlistedOptions() override;

  bool ShowDialogforComboBox(const _UIWindowsMessage& krMessage);
  bool hasOptionWithAction();

 protected:
  UIComboBoxControl* m_pComboBoxControl = nullptr;
  const UIComboControlData* m_pComboControlData = nullptr;
  bool m_bSelEndOk = false;
  bool m_bUserClicked = false;
};
