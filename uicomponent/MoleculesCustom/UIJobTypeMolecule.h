#pragma once
// The job type's combo box. On a device that authenticates held jobs by
// user id, secure print without document encryption has nothing to set up:
// its setup button is disabled.
#include "UIComboBoxMolecule.h"

class PANELKIT_API UIJobTypeMolecule : public UIComboBoxMolecule {
 public:
  explicit UIJobTypeMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIJobTypeMolecule() override;

  void updateOptionButton(int iValueEnum) override;
  bool holdsByUserId() const { return m_fHoldByUserId; }

 private:
  bool m_fHoldByUserId = false;
};
