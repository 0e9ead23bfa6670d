#pragma once
// One integer feature in a numeric edit with an up-down control beside it,
// with an optional label above, a units label (beside the edit or below the
// pair), and a check box that makes the feature unspecified. The range is
// the feature's range capability, else the definition's. A typed value
// outside it is brought to the nearer bound and reported with the dialog
// the edit's options name (231, 244, 245, 246, 317, 318). The value reaches
// the model when the edit loses the focus, on every scroll message of the
// up-down control, while typing when the definition asks, on check box
// clicks and at commit.
#include <memory>

#include "SettingIdentifier.h"
#include "UIMolecule.h"

class UICheckBoxControl;
class UICheckControlData;
class UIEditControl;
class UIEditControlData;
class UINeedsToExistOrObserveRequestProcessor;
class UISpinControl;
class UISpinControlData;
class UITextControl;
class UITextControlData;

class PANELKIT_API UISpinMolecule : public UIMolecule {
 public:
  explicit UISpinMolecule(const _UIMoleculeInitStruct& krInit);
  ~UISpinMolecule() override;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  bool hasImage() override { return m_fHasImage; }
  void setLocation(POINT ptLocation) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void commitData() override;
  void activate() override;
  void deactivate() override;
  int needsToExist() override;
  void setShow(bool fShow) override;
  void collectReachableTargets(SetOfSettingIds& roFeatures) override;
  void doConstruction() override;
  virtual UISpinControl* getSpinControl() { return m_pSpinControl.get(); }
  virtual void updateFromDataModel();
  virtual void updateDataModel();
  virtual void getRange(int& riMaximum, int& riMinimum);

  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  void updateState();
  void enableControls(bool fEnable);
  void showControls(bool fShow);
  bool isSpecified();
  int validateEditValue();

  // The out-of-range dialog for an error code of the edit (0: none).
  static int dialogForError(int iError);
  // The last out-of-range dialog asked for (0: none yet).
  int getLastRangeDialog() const { return m_iLastRangeDialog; }
  UIEditControl* getEditControl() const { return m_pEditControl.get(); }
  UICheckBoxControl* getCheckBox() const { return m_pCheckBox.get(); }
  UITextControl* getLabel() const { return m_pLabel.get(); }
  UITextControl* getUnitsLabel() const { return m_pUnitsLabel.get(); }
  const SettingIdentifier& getFeatureId() const { return m_featureId; }

 protected:
  // Shows the out-of-range dialog through the event processor.
  virtual void showRangeDialog(int iDialog);
  int upDownPosition() const;
  void setUpDownPosition(int iValue);

  std::unique_ptr<UISpinControl> m_pSpinControl;
  std::unique_ptr<UIEditControl> m_pEditControl;
  std::unique_ptr<UITextControl> m_pLabel;
  std::unique_ptr<UITextControl> m_pUnitsLabel;
  std::unique_ptr<UICheckBoxControl> m_pCheckBox;
  const UISpinControlData* m_pSpinControlData = nullptr;
  const UIEditControlData* m_pEditControlData = nullptr;
  const UITextControlData* m_pLabelControlData = nullptr;
  const UITextControlData* m_pUnitsLabelControlData = nullptr;
  const UICheckControlData* m_pCheckBoxControlData = nullptr;
  SettingIdentifier m_featureId;
  HWND m_hWndParent = nullptr;
  bool m_fHasImage = false;
  bool m_fShowCleared = false;
  bool m_fVisible = true;
  bool m_fCommitWhileTyping = false;
  std::unique_ptr<UINeedsToExistOrObserveRequestProcessor> m_pNeedsToExistProcessor;

 private:
  int m_iImageHeight = 0;
  int m_iLastRangeDialog = 0;
};
