#pragma once
// A Boolean feature, or an option feature's two values of interest (the
// definition's first option unchecked, its second checked), as a check
// box; a feature that may stay unspecified gets the third, indeterminate
// state, which makes it unspecified again. A check may first have to be
// confirmed (a message box or a dialog); a declined one restores the mark
// and writes nothing. Any value but the checked one shows unchecked.
#include "SettingIdentifier.h"
#include "UIMolecule.h"

class ITextControl;
class UICheckBoxControl;
class UIImageControl;
class UICheckControlData;
class UIControlData;
class UINeedsToExistOrObserveRequestProcessor;

class PANELKIT_API UICheckBoxMolecule : public UIMolecule {
 public:
  explicit UICheckBoxMolecule(const _UIMoleculeInitStruct& krInit);
  ~UICheckBoxMolecule() override;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  bool hasImage() override;
  bool needsColumnIndent() const override { return m_bHasImage; }
  void setLocation(POINT ptLocation) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  bool validateData() override;
  void commitData() override;
  void activate() override;
  void deactivate() override;
  int needsToExist() override;
  void setShow(bool fShow) override;
  void setFocus() override;
  void collectReachableTargets(SetOfSettingIds& roFeatures) override;
  void collectPictureTargets(std::set<int>& rsiDialogs, std::set<int>& rsiSheets) override;
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  void updateFromModel();
  void updateDataModel();
  // False when the user declines the option's confirmation.
  bool confirmCheckAction(bool fChecked);
  // False when the Boolean check's dialog is declined.
  bool processCheckAction();
  void updateState();
  void showControls(bool fShow);
  void updateOptionImage(int iValueEnum);

  UICheckBoxControl* getCheckBox() const { return m_pCheckBox; }
  bool isThreeState() const { return m_bThreeState; }
  int getCheckedValue() const { return m_checkedValue; }
  int getUncheckedValue() const { return m_uncheckedValue; }

 protected:
  // The dialog of a check's action (27) or of an option's action 27 or 37;
  // false when the user declines it.
  virtual bool runCheckDialog(int iAction, int iDialogId);
  // The confirmation message box: true for OK.
  virtual bool confirmWithMessage(const CXString& krcsText);

  ITextControl* m_pLabel = nullptr;
  UICheckBoxControl* m_pCheckBox = nullptr;
  const UIControlData* m_pLabelControlData = nullptr;
  const UICheckControlData* m_pCheckControlData = nullptr;
  SettingIdentifier m_featureId;
  int m_fHasLabel = 0;
  bool m_bHasImage = false;
  int m_fOptionFeature = 0;
  int m_checkedValue = 1;
  int m_uncheckedValue = 0;
  bool m_bVisible = true;
  bool m_bThreeState = false;
  HWND m_hWndParent = nullptr;
  UINeedsToExistOrObserveRequestProcessor* m_pRequestProcessor = nullptr;
  UIImageControl* m_pImageControl = nullptr;
  const UIControlData* m_pImageControlData = nullptr;
};
