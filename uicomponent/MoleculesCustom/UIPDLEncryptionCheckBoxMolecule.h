#pragma once
// The page-description encryption check box: it exists only when the
// system's encryption service passes its self test on this machine.
#include "UICheckBoxMolecule.h"

class PANELKIT_API UIPDLEncryptionCheckBoxMolecule : public UICheckBoxMolecule {
 public:
  explicit UIPDLEncryptionCheckBoxMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIPDLEncryptionCheckBoxMolecule() override;

  void dump() const override;
  int needsToExist() override;

  // Tests replace the self test (null: the encryption service's own).
  static void setSelfTestForTesting(bool (*pfnSelfTest)());
};
