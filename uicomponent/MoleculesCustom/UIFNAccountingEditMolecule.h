#pragma once
// The codes of the controller-family and billing accounting types: with the
// print-time prompt toggled off no code may be white space alone; with it on
// the billing systems that never prompt validate as a plain edit, the others
// accept an empty code but never white space alone.
#include "UIEditMolecule.h"

class PANELKIT_API UIFNAccountingEditMolecule : public UIEditMolecule {
 public:
  explicit UIFNAccountingEditMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIFNAccountingEditMolecule() override;

  bool validateData() override;
  void dump() const override;
};
