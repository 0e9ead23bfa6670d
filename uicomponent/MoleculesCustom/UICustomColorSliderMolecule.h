#pragma once
// An adjustment slider that remembers the value its setting had when the
// page was built: while more colour adjustments are off
// (kvnd-priv-more-color-adjustments unspecified) the setting is pinned to
// that value and the user's own value is kept; turning the choice on brings
// the user's value back. A defaults request is not remembered as the user's.
#include <memory>

#include "UISliderMolecule.h"

class UIImageControl;

class PANELKIT_API UICustomColorSliderMolecule : public UISliderMolecule {
 public:
  explicit UICustomColorSliderMolecule(const _UIMoleculeInitStruct& krInit);
  ~UICustomColorSliderMolecule() override;

  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;
  virtual void applySavedValue();
  virtual void applyInitialValue();
  virtual void saveCurrentValue();

  int getInitialValue() const { return m_iInitialValue; }
  int getSavedValue() const { return m_iSavedValue; }
  // The mark under the track where the initial value lies; null without a track.
  UIImageControl* getMarker() const { return m_apoMarker.get(); }
  // Its horizontal position (dialog units) for a track at x of the width.
  static int markerX(int iInitial, int iMinimum, int iMaximum, int iTrackX, int iTrackWidth);

 private:
  SettingIdentifier moreAdjustments();
  bool moreAdjustmentsOff();
  int currentValue();
  void writeValue(int iValue);

  int m_iInitialValue = 0;
  int m_iSavedValue = 0;
  unsigned char m_bDefaults = 0;
  std::unique_ptr<UIImageControl> m_apoMarker;
};
