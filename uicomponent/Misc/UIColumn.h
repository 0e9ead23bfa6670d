#pragma once
// One column of molecules in a container (not owned: the container owns its
// molecules), top to bottom, with the layout data of the column.
#include <cstdint>
#include <vector>

#include "PanelkitExport.h"

class UIMolecule;

// A column's layout: with fIndentOnRequest the content is indented only when
// a molecule asks for it; an indent width of 0 means 18. A width below 0
// takes the container's share (the column records carry no widths): the
// container's width less both layout offsets, divided among its columns,
// the first column holding the left offset as its left margin.
struct UIColumnLayout {
  bool fIndentOnRequest = true;
  int32_t iWidth = -1;
  int32_t iLeftMargin = 0;
  int32_t iRightMargin = 0;
  int32_t iIndentWidth = 0;
};

class PANELKIT_API UIColumn {
 public:
  void addMolecule(UIMolecule* pMolecule) { m_vpMolecules.push_back(pMolecule); }
  const std::vector<UIMolecule*>& getMolecules() const { return m_vpMolecules; }
  const UIColumnLayout& getLayout() const { return m_oLayout; }
  void setLayout(const UIColumnLayout& kro) { m_oLayout = kro; }

 private:
  std::vector<UIMolecule*> m_vpMolecules;
  UIColumnLayout m_oLayout;
};
