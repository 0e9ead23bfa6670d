#pragma once
// One custom colour, edited by red, green and blue or by hue, saturation and
// value: six spins with their labels, one group of three shown at a time by
// kvnd-priv-ui-color-type, and a swatch that always shows the colour.
#include "UICompositeMolecule.h"

class UIColorControl;
class UISpinMolecule;
class UITextMolecule;

class PANELKIT_API UICustomColorMolecule : public UICompositeMolecule {
 public:
  explicit UICustomColorMolecule(const _UIMoleculeInitStruct& krInit);
  ~UICustomColorMolecule() override;
  UICustomColorMolecule(const UICustomColorMolecule&) = delete;
  UICustomColorMolecule& operator=(const UICustomColorMolecule&) = delete;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void dump() const override;
  void setLocation(POINT ptLocation) override;
  void setLocationAndWidth(POINT ptLocation, int iWidth) override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  int needsToExist() override;
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  void updateSwatch();
  // The colour reference (red in the low byte) of RGB components or of a hue
  // in degrees (360 read as 0) with saturation and value in percent.
  static COLORREF colorFromRgb(int iRed, int iGreen, int iBlue);
  static COLORREF colorFromHsv(int iHue, int iSaturation, int iValue);

  UIColorControl* getSwatch() const { return m_pSwatch; }

 private:
  SettingIdentifier inContext(int iFeature);
  int componentValue(int iFeature);

  UISpinMolecule* m_apSpins[6] = {};
  UITextMolecule* m_apTexts[6] = {};
  UIColorControl* m_pSwatch = nullptr;
};
