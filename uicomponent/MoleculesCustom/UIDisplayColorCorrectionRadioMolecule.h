#pragma once
// The colour correction (color-adjustment-set) as radio buttons, without
// "none" where the device cannot honour it: never on a PostScript driver,
// on a PCL driver only for the Tarvos controller family. The group is then
// one row shorter.
#include "UIRadioBaseMolecule.h"

class PANELKIT_API UIDisplayColorCorrectionRadioMolecule : public UIRadioButtonMolecule {
 public:
  explicit UIDisplayColorCorrectionRadioMolecule(const _UIMoleculeInitStruct& krInit);
  void doConstruction() override;
  const UIOptionEntryList& getOptionEntries() const { return m_optionEntries; }

 private:
  void removeNoneWhereNotHonoured();
};
