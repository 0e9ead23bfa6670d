/*
 * Sorts the children built by the base composite into typed slots and lays them out in two
 * columns. doConstruction runs from the constructor and fills the slots by runtime type and child
 * order; setLocationAndWidth then places whatever was found and skips empty slots. The slots
 * borrow their pointers from the child list, so they must not outlive it.
 */
#include "UITrayMappingCompositeMolecule.h"

#include "UIEditMolecule.h"
#include "UIImageMolecule.h"
#include "UIMenuMolecule.h"
#include "UISummaryMolecule.h"

UITrayMappingCompositeMolecule::UITrayMappingCompositeMolecule(const _UIMoleculeInitStruct& krInit)
    : UICompositeMolecule(krInit) {
  UITrayMappingCompositeMolecule::doConstruction();
}

UITrayMappingCompositeMolecule::~UITrayMappingCompositeMolecule() = default;

void UITrayMappingCompositeMolecule::doConstruction() {
  // The children the composite built, in child order.
  size_t uiSummaries = 0, uiMenus = 0;
  m_apSummaries.fill(nullptr);
  m_apMenus.fill(nullptr);
  m_pImage = nullptr;
  m_pEdit = nullptr;
  // The first summary and menu found become kPrinter, the second kDocumentTray and the third
  // kDeviceTray, so reordering the children swaps the pickers.
  for (const auto& krap : getChildren()) {
    if (auto* pSummary = dynamic_cast<UISummaryMolecule*>(krap.get()); pSummary != nullptr && uiSummaries < 3)
      m_apSummaries[uiSummaries++] = pSummary;
    else if (auto* pMenu = dynamic_cast<UIMenuMolecule*>(krap.get()); pMenu != nullptr && uiMenus < 3)
      m_apMenus[uiMenus++] = pMenu;
    else if (auto* pImage = dynamic_cast<UIImageMolecule*>(krap.get()); pImage != nullptr && m_pImage == nullptr)
      m_pImage = pImage;
    else if (auto* pEdit = dynamic_cast<UIEditMolecule*>(krap.get()); pEdit != nullptr && m_pEdit == nullptr)
      m_pEdit = pEdit;
  }
  m_width = 0;
  m_size = SIZE{0, 44};
}

void UITrayMappingCompositeMolecule::setLocationAndWidth(POINT pt, int w) {
  m_location = pt;
  m_width = w;
  // With w = 300, d is 140: the left column ends at x + 140, the right one starts at x + 160 and
  // the edit is 160 wide. The picture starts at x + 142, inside the gap of 20.
  const int d = w / 2 - 10;
  const auto fnHeight = [](UIMolecule* p) { return p != nullptr ? static_cast<int>(p->getSize().cy) : 0; };
  const auto fnPlace = [](UIMolecule* p, int x, int y, int iWidth) {
    if (p != nullptr) p->setLocationAndWidth(POINT{x, y}, iWidth);
  };
  const int kyPrinter = fnHeight(m_apSummaries[kPrinter]);
  fnPlace(m_apSummaries[kPrinter], pt.x, pt.y, d);
  fnPlace(m_apMenus[kPrinter], pt.x, pt.y + kyPrinter + 1, d);
  fnPlace(m_pEdit, pt.x + d + 20, pt.y, w / 2 + 10);
  fnPlace(m_apSummaries[kDocumentTray], pt.x, pt.y + kyPrinter + 5, d);
  fnPlace(m_apMenus[kDocumentTray], pt.x, pt.y + kyPrinter + fnHeight(m_apSummaries[kDocumentTray]) + 6, d);
  fnPlace(m_apSummaries[kDeviceTray], pt.x + d + 20, pt.y + kyPrinter + 5, d);
  fnPlace(m_apMenus[kDeviceTray], pt.x + d + 20, pt.y + kyPrinter + fnHeight(m_apSummaries[kDeviceTray]) + 6, d);
  fnPlace(m_pImage, pt.x + d + 2, pt.y + 6, d);
}
