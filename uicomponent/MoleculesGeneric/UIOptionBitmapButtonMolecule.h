#pragma once
// A bitmap button that flips the accounting user id between "allow edit"
// and "disallow edit" with each click and shows the picture and tooltip of
// the value that is set.
#include "UIBitmapButtonMolecule.h"

class PANELKIT_API UIOptionBitmapButtonMolecule : public UIBitmapButtonMolecule {
 public:
  explicit UIOptionBitmapButtonMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIOptionBitmapButtonMolecule() override;

  bool handleMessage(const _UIWindowsMessage& krMessage) override;
  void activate() override;
  void deactivate() override;
  void updateBitmapButtonImage() override;

 private:
  int currentValue();
  bool m_fObserving = false;
};
