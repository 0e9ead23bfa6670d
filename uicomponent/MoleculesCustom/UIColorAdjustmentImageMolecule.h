#pragma once
// The live preview of the colour adjustments: a sample photograph drawn by
// UIColorAdjustmentImageControl through the colour correction, the six
// sliders and the colour-by-words sentences of the model. The dialog's
// previous and next buttons step through 15 samples; the choice is shared
// by every preview of the process and kept per user and printer
// ("MimicIndex"). A change between an RGB-class and a CMYK-class correction
// zeroes the six adjustments.
#include "UIAdjustmentPreviewMolecule.h"

class UIControlData;

class PANELKIT_API UIColorAdjustmentImageMolecule : public UIAdjustmentPreviewMolecule {
 public:
  explicit UIColorAdjustmentImageMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIColorAdjustmentImageMolecule() override;
  UIColorAdjustmentImageMolecule(const UIColorAdjustmentImageMolecule&) = delete;
  UIColorAdjustmentImageMolecule& operator=(const UIColorAdjustmentImageMolecule&) = delete;

  void dump() const override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  static constexpr int kiMimicCount = 15;
  static const long s_alMimicTable[kiMimicCount];
  // The index every preview of the process shares, and the last correction seen.
  static int s_iSharedMimicIndex;
  static int s_iLastCorrection;

  void handleCorrectionChange();
  void updateEnabledState();
  bool isPreviewShown();
  void applyAdjustment(int iFeature);
  void refreshPreview();
  void loadNaturalLanguageAdjustments(bool fRedraw);
  int getColorCorrection();
  int getAdjustmentValue(int iFeature);
  void stepMimic(bool fNext);

  const SettingIdentifier& getPreviewFeature() const { return m_oPreviewFeature; }
  // The printer's key of the per-user store.
  CXString printerKey();

 private:
  SettingIdentifier inContext(int iFeature);

};
