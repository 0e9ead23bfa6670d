#pragma once
// One integer feature on a horizontal trackbar, with an optional label above
// (or a check box in its place), the value in parentheses at the right of
// the label row, a numeric buddy edit, up to three scale labels under the
// track and a check box that makes the feature unspecified. Every movement
// of the thumb is written at once.
#include <memory>

#include "SettingIdentifier.h"
#include "UIMolecule.h"

class UICheckBoxControl;
class UICheckControlData;
class UIEditControl;
class UIEditControlData;
class UINeedsToExistOrObserveRequestProcessor;
class UISliderControl;
class UISliderControlData;
class UITextControl;
class UITextControlData;

class PANELKIT_API UISliderMolecule : public UIMolecule {
 public:
  explicit UISliderMolecule(const _UIMoleculeInitStruct& krInit);
  ~UISliderMolecule() override;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void setLocation(POINT ptLocation) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void commitData() override;
  void activate() override;
  void deactivate() override;
  int needsToExist() override;
  void setShow(bool fShow) override;
  void collectReachableTargets(SetOfSettingIds& roFeatures) override;
  void doConstruction() override;

  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  void updateFromDataModel();
  void updateState();
  void updateDataModel();
  void updateValueLabel();
  void getRange(int& riMaximum, int& riMinimum);
  bool isEnabled();
  void enableControls(bool fEnable);
  void showControls(bool fShow);

  UISliderControl* getSliderControl() const { return m_pSliderControl.get(); }
  UIEditControl* getEditControl() const { return m_pEditControl.get(); }
  UITextControl* getValueLabel() const { return m_pValueLabel.get(); }
  UITextControl* getScaleLabel(int i) const;
  UICheckBoxControl* getCheckBox() const { return m_pCheckBox.get(); }

 protected:
  // specified = checked when the box is the label, else not checked.
  bool boxSaysSpecified() const;

  std::unique_ptr<UITextControl> m_pLabel;
  std::unique_ptr<UISliderControl> m_pSliderControl;
  std::unique_ptr<UIEditControl> m_pEditControl;
  std::unique_ptr<UITextControl> m_pScaleLabel1, m_pScaleLabel2, m_pScaleLabel3;
  std::unique_ptr<UITextControl> m_pValueLabel;
  std::unique_ptr<UICheckBoxControl> m_pCheckBox;
  const UITextControlData* m_pLabelControlData = nullptr;
  const UISliderControlData* m_pSliderControlData = nullptr;
  const UIEditControlData* m_pEditControlData = nullptr;
  const UITextControlData* m_pScaleLabelControlData1 = nullptr;
  const UITextControlData* m_pScaleLabelControlData2 = nullptr;
  const UITextControlData* m_pScaleLabelControlData3 = nullptr;
  const UITextControlData* m_pValueLabelControlData = nullptr;
  const UICheckControlData* m_pCheckBoxControlData = nullptr;
  std::unique_ptr<UINeedsToExistOrObserveRequestProcessor> m_pNeedsToExistProcessor;
  SettingIdentifier m_featureId;
  bool m_fVisible = true;
  bool m_fCompact = false;
  bool m_fCheckBoxAsLabel = false;
};
