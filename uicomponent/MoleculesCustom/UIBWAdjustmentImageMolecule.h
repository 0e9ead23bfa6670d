#pragma once
// The black-and-white twin of the colour preview: a sample picture drawn in
// grey with the lightness (or darkness) and contrast settings, stepping
// through its own 9 samples ("MonoMimicIndex" per user and printer).
#include "UIAdjustmentPreviewMolecule.h"

class UIControlData;

class PANELKIT_API UIBWAdjustmentImageMolecule : public UIAdjustmentPreviewMolecule {
 public:
  explicit UIBWAdjustmentImageMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIBWAdjustmentImageMolecule() override;
  UIBWAdjustmentImageMolecule(const UIBWAdjustmentImageMolecule&) = delete;
  UIBWAdjustmentImageMolecule& operator=(const UIBWAdjustmentImageMolecule&) = delete;

  void dump() const override;
  void initialize(HWND hwndParent, HFONT hFont, HFONT hBoldFont, UIToolTips* pToolTips) override;
  void activate() override;
  void deactivate() override;
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  static constexpr int kiMimicCount = 9;
  static const long s_alMimicTable[kiMimicCount];
  static int s_iSharedMimicIndex;

  void applyAdjustment(int iFeature, bool fRedraw);
  void refreshPreview();
  void updateEnabledState();
  void stepMimic(bool fNext);

  int getLightnessFeature() const { return m_iLightnessFeature; }
  CXString printerKey();

 private:
  SettingIdentifier inContext(int iFeature);
  bool isPreviewShown();

  int m_iLightnessFeature = 1;
};
