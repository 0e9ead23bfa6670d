/*
 * Places up to three summaries and three menus, found among the base's children, as stacked pairs.
 * The pointers are borrowed: the children belong to the base, so findChildren has to run again
 * whenever they are rebuilt.
 */
#include "UINaturalLanguageCompositeMolecule.h"

#include "UIMenuMolecule.h"
#include "UINaturalLanguageListMolecule.h"
#include "UISummaryMolecule.h"

namespace {
constexpr int kiNlcHeight = 42;
}  // namespace

UINaturalLanguageCompositeMolecule::UINaturalLanguageCompositeMolecule(const _UIMoleculeInitStruct& krInit)
    : UICompositeMolecule(krInit) {
  // The base built the children in its constructor.
  findChildren();
}

UINaturalLanguageCompositeMolecule::~UINaturalLanguageCompositeMolecule() = default;

void UINaturalLanguageCompositeMolecule::findChildren() {
  for (int i = 0; i < 3; ++i) {
    m_apSummaries[i] = nullptr;
    m_apMenus[i] = nullptr;
  }
  int cSummaries = 0, cMenus = 0;
  for (const auto& krap : getChildren()) {
    if (auto* pSummary = dynamic_cast<UISummaryMolecule*>(krap.get())) {
      if (cSummaries < 3) m_apSummaries[cSummaries++] = pSummary;
    } else if (auto* pMenu = dynamic_cast<UIMenuMolecule*>(krap.get())) {
      if (cMenus < 3) m_apMenus[cMenus++] = pMenu;
    }
  }
  m_size = SIZE{0, kiNlcHeight};
}

// A virtual call made while the base constructor runs does not reach this override, so the
// constructor calls findChildren itself.
void UINaturalLanguageCompositeMolecule::doConstruction() { findChildren(); }

int UINaturalLanguageCompositeMolecule::needsToExist() {
  return UINaturalLanguageListMolecule::needsToExistForColorByWords(UIMolecule::m_pFeatureServices);
}

void UINaturalLanguageCompositeMolecule::setLocationAndWidth(POINT pt, int iWidth) {
  m_location = pt;
  m_width = iWidth;
  // Each summary lies four units below the previous one and each menu one
  // unit below its summary; the menus' own heights move nothing.
  int y = pt.y;
  // With pt.y 10 and summaries 12 high, the first summary lies at 10, its menu at 23 and the
  // second summary at 26. A missing summary adds no height, but the gap of four stays.
  for (int i = 0; i < 3; ++i) {
    if (m_apSummaries[i] != nullptr) m_apSummaries[i]->setLocationAndWidth(POINT{pt.x, y}, iWidth);
    y += m_apSummaries[i] != nullptr ? m_apSummaries[i]->getSize().cy : 0;
    if (m_apMenus[i] != nullptr) m_apMenus[i]->setLocationAndWidth(POINT{pt.x, y + 1}, iWidth);
    y += 4;
  }
}
