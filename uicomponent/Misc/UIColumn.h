#pragma once
// One column of molecules in a container (not owned: the container owns its
// molecules), top to bottom.
#include <vector>

#include "PanelkitExport.h"

class UIMolecule;

class PANELKIT_API UIColumn {
 public:
  void addMolecule(UIMolecule* pMolecule) { m_vpMolecules.push_back(pMolecule); }
  const std::vector<UIMolecule*>& getMolecules() const { return m_vpMolecules; }

 private:
  std::vector<UIMolecule*> m_vpMolecules;
};
