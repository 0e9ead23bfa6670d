#pragma once
// An editable list of accounting codes that is checked only while the
// device never prompts for the codes at print time.
#include "UIEditableListMolecule.h"

class PANELKIT_API UIFNAccountingEditableListMolecule : public UIEditableListMolecule {
 public:
  explicit UIFNAccountingEditableListMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIFNAccountingEditableListMolecule() override;

  bool validateData() override;
};
