#pragma once
// The two groups of colour adjustment controls (basic and advanced colour
// mode) in one place: one of them shows at a time, by
// kvnd-priv-nl-color-mode; the colour-mode event toggles it.
#include "UICompositeMolecule.h"

class PANELKIT_API UIColorAdjustmentsMolecule : public UICompositeMolecule {
 public:
  explicit UIColorAdjustmentsMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIColorAdjustmentsMolecule() override;

  void setLocationAndWidth(POINT ptLocation, int iWidth) override;
  void setLocation(POINT ptLocation) override;
  void activate() override;
  void deactivate() override;
  void doConstruction() override;
  void ProcessNotification(const INotification& kroNotification, unsigned int uiPriority) override;

  UICompositeMolecule* getFirstChild() const { return m_pFirstChild; }
  UICompositeMolecule* getSecondChild() const { return m_pSecondChild; }

 private:
  void toggleColorMode();
  void showModeChild();

  UICompositeMolecule* m_pFirstChild = nullptr;
  UICompositeMolecule* m_pSecondChild = nullptr;
};

// The black-and-white adjustment sliders: no group on a colour device, or
// without a lightness or darkness setting.
class PANELKIT_API UIBWSlidersMolecule : public UICompositeMolecule {
 public:
  using UICompositeMolecule::UICompositeMolecule;
  int needsToExist() override;
};
