#pragma once
// A feature as a group of radio buttons, one per visible option entry of
// the definition: an option feature (one button per value) or a Boolean
// feature (the first button false, the second true). The molecule alone
// sets the check marks (plain radio buttons). A click writes the button's
// value at once and runs the option's action; the model's changes move the
// marks and the enabled states. The kinds create the label and buttons.
#include "UIOptionEntry.h"
#include "UIPickOneMolecule.h"

class ITextControl;
class UIImageControl;
class UIRadioButtonControl;
class UIRadioControlData;

class PANELKIT_API UIRadioBaseMolecule : public UIPickOneMolecule {
 public:
  explicit UIRadioBaseMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIRadioBaseMolecule() override;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void setLocation(POINT ptLocation) override;
  bool validateData() override;
  void activate() override;
  void deactivate() override;
  void setFocus() override;
  void collectReachableTargets(SetOfSettingIds& roFeatures) override;
  using UIPickOneMolecule::collectReachableTargets;
  // Checks the button at the index; an index at or past the number of
  // buttons does nothing.
  void setSelectedIndex(int iIndex) override;
  int getSelectionChangeCode() override;
  int getSelectedControlId(HWND hwndDialog) override;
  void enableControls(bool fEnable) override;
  bool updateState() override;
  const UIOptionDataList& getOptionDataList() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  virtual void createControls(HWND hwndParent, HFONT hFont, int iFirstControlId) = 0;
  virtual void updateOptionImage(int iValueEnum);

  void buildOptionEntries();
  // The click: the button with the id gets the mark and its value is written.
  void setSelectionInDataModel(HWND hwndDialog, int iControlId);
  void setSelectionInDataModel(bool fValue);
  void processOptionAction(HWND hwndDialog, int iValueEnum);
  void handleValueChangeNotification();
  void updateOptionStates();
  void updateUnspecifiedState();

  const std::vector<UIRadioButtonControl*>& getButtons() const { return m_vRadioButtons; }
  int getFirstControlId() const { return m_firstControlId; }
  int getLastControlId() const { return m_lastControlId; }

 protected:
  // The dialogs and sheets of option actions 27, 29, 37 and 74.
  virtual void launchOptionDialog(int iAction, int iParameter, HWND hwnd);
  // The label (kind 12) with id B; the radio definition's controls from B + 2.
  void initializeCommon(HWND hwndParent, HFONT hFont, HFONT hBoldFont, int iMoleculeType, int iRadioKind);
  void checkValue(int iValue);
  void checkBoolean(bool fValue);

  std::vector<UIRadioButtonControl*> m_vRadioButtons;
  ITextControl* m_pLabel = nullptr;
  const UIRadioControlData* m_pRadioControlData = nullptr;
  const UIControlData* m_pLabelControlData = nullptr;
  UIOptionEntryList m_optionEntries;
  int m_fHasLabel = 0;
  int m_firstControlId = 0;
  int m_lastControlId = 0;
  HWND m_hWndParent = nullptr;
  int m_fValidateOnChange = 0;
};

// A vertical group of radio buttons for an option or Boolean feature; a
// value-6087 option and the buttons after it are only the circle wide.
class PANELKIT_API UIRadioButtonMolecule : public UIRadioBaseMolecule {
 public:
  explicit UIRadioButtonMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIRadioButtonMolecule() override;
  void collectPictureTargets(std::set<int>& rsiDialogs, std::set<int>& rsiSheets) override;
  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  bool hasImage() override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  int needsToExist() override;
  void setShow(bool fShow) override;
  void doConstruction() override;
  bool updateState() override;
  bool hasTooFewOptions() override;
  void createControls(HWND hwndParent, HFONT hFont, int iFirstControlId) override;
  void updateOptionImage(int iValueEnum) override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  virtual void refreshFromModel();
  // A click on the group's picture: the next enabled button is chosen; with
  // none, the current choice is written again.
  void cycleSelection(HWND hwndDialog);
  void setLocation(POINT ptLocation) override;
  void enableControls(bool fEnable) override;

 protected:
  bool m_bHasImage = false;
  bool m_bVisible = true;
  UIImageControl* m_pImageControl = nullptr;
  const UIControlData* m_pImageControlData = nullptr;
};

// A vertical group of radio buttons for an option feature, each row with
// its pictures; a write may ask the model to validate.
class PANELKIT_API UIRadioImageMolecule : public UIRadioBaseMolecule {
 public:
  explicit UIRadioImageMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIRadioImageMolecule() override;
  void dump() const override;
  bool hasImage() override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void setShow(bool fShow) override;
  void doConstruction() override;
  void createControls(HWND hwndParent, HFONT hFont, int iFirstControlId) override;
  void updateOptionImage(int) override {}
  virtual int getCurrentValueOrUnspecified();
  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void enableControls(bool fEnable) override;

 protected:
  bool m_bVisible = true;
  // One picture per visible entry and image definition, in creation order.
  std::vector<UIImageControl*> m_vImageControls;
  std::vector<const UIControlData*> m_vImageControlData;
};

// A row of push-like radio buttons, only where the page layout feature
// exists in the molecule's context; a width of -1 shares the row out, a
// hidden entry's share left empty.
class PANELKIT_API UIRadioPushButtonMolecule : public UIRadioBaseMolecule {
 public:
  explicit UIRadioPushButtonMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIRadioPushButtonMolecule() override;
  void dump() const override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void doConstruction() override;
  void createControls(HWND hwndParent, HFONT hFont, int iFirstControlId) override;
  void updateOptionImage(int) override {}
  virtual int getCurrentValueOrUnspecified();

 protected:
  int m_visibleOptionCount = 0;
  int m_optionCount = 0;
};
