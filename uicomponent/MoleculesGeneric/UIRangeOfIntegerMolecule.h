#pragma once
// A range feature (low and high integers) in two edits side by side, with
// up to three labels and a check box that switches the range on and off.
// It works through companion features: an integer behind each edit and a
// Boolean behind the box. The controls are copied into the companions when
// an edit loses the focus or the box is clicked; the range feature itself
// (and whether it is specified) is written only at commit.
#include <memory>

#include "SettingIdentifier.h"
#include "UIMolecule.h"

class UICheckBoxControl;
class UICheckControlData;
class UIControlData;
class UIEditControl;
class UIEditControlData;
class UITextControl;
class UITextControlData;

class PANELKIT_API UIRangeOfIntegerMolecule : public UIMolecule {
 public:
  explicit UIRangeOfIntegerMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIRangeOfIntegerMolecule() override;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void setLocation(POINT ptLocation) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  bool validateData() override;
  void commitData() override;
  void activate() override;
  void deactivate() override;
  int needsToExist() override;
  void setShow(bool fShow) override;
  void collectReachableTargets(SetOfSettingIds& roFeatures) override;
  void doConstruction() override;
  virtual void updateFromDataModel();
  virtual void updateDataModel();

  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  void enableControls(bool fEnable);
  void updateState();

  // The edits' text limit for a range: the digits of the larger bound, one
  // more for a sign.
  static int textLimitFor(int iLow, int iHigh);

  UIEditControl* getLowEdit() const { return m_pLowEditControl.get(); }
  UIEditControl* getHighEdit() const { return m_pHighEditControl.get(); }
  UICheckBoxControl* getCheckBox() const { return m_pCheckBox.get(); }
  UITextControl* getLabel() const { return m_pLabel.get(); }

 protected:
  std::unique_ptr<UIEditControl> m_pLowEditControl;
  std::unique_ptr<UITextControl> m_pLabel;
  std::unique_ptr<UIEditControl> m_pHighEditControl;
  std::unique_ptr<UITextControl> m_pHighLabel;
  std::unique_ptr<UICheckBoxControl> m_pCheckBox;
  std::unique_ptr<UITextControl> m_pTrailingLabel;
  const UIEditControlData* m_pLowEditControlData = nullptr;
  const UITextControlData* m_pLabelControlData = nullptr;
  const UIEditControlData* m_pHighEditControlData = nullptr;
  const UITextControlData* m_pHighLabelControlData = nullptr;
  const UICheckControlData* m_pCheckBoxControlData = nullptr;
  const UITextControlData* m_pTrailingLabelControlData = nullptr;
  const UIControlData* m_pRangeOfIntegerControlData = nullptr;
  SettingIdentifier m_featureId;
  SettingIdentifier m_checkFeatureId;
  SettingIdentifier m_lowFeatureId;
  SettingIdentifier m_highFeatureId;
  bool m_fCommitting = false;

 private:
  // Set while the model is copied into companions and controls: the
  // companions' own notifications then are not answered.
  bool m_fRefreshing = false;
};
