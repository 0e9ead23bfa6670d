/*
 * Borrows one hyperlink and one text from the composite's children, sizes itself from the two, and
 * lets the link's feature decide whether the block exists.
 */
#include "UIWebLinkMolecule.h"

#include <vector>

#include "DataModelFeatureServices.h"
#include "SettingIdentifier.h"
#include "UIHyperlinkTextMolecule.h"
#include "UITextMolecule.h"
#include "OrdanAssert.h"

UIWebLinkMolecule::UIWebLinkMolecule(const _UIMoleculeInitStruct& krInit) : UICompositeMolecule(krInit) {
  UIWebLinkMolecule::doConstruction();
}

UIWebLinkMolecule::~UIWebLinkMolecule() = default;

void UIWebLinkMolecule::doConstruction() {
  // The composite keeps ownership of the children. If several share a type, the last one found is
  // kept.
  for (const auto& krap : getChildren()) {
    if (auto* pLink = dynamic_cast<UIHyperlinkTextMolecule*>(krap.get()))
      m_pHyperlink = pLink;
    else if (auto* pText = dynamic_cast<UITextMolecule*>(krap.get()))
      m_pText = pText;
  }
  // Heights of 9 and 8 give 9 + 8 + 1 = 18; if either child is absent the height is 0.
  UIMolecule::m_size = SIZE{0, m_pHyperlink != nullptr && m_pText != nullptr
                                   ? m_pHyperlink->getSize().cy + m_pText->getSize().cy + 1
                                   : 0};
}

int UIWebLinkMolecule::needsToExist() {
  if (m_pHyperlink == nullptr) return 0;
  const SettingIdentifier koLink = m_pHyperlink->getFeatureId();
  // FEAT_ANY answers 2 before feature services are consulted, so such a link doesn't depend on
  // them.
  if (koLink.GetLeafFeatureEnum() == DataModelIds::FEAT_ANY) return 2;
  return UIMolecule::m_pFeatureServices != nullptr && UIMolecule::m_pFeatureServices->IsFeatureSupported(koLink, true) ? 1 : 0;
}

void UIWebLinkMolecule::dump() const {
  const std::vector<const UIMessageHandler*> kvChildren{m_pHyperlink, m_pText};
  dumpFrame("UIWebLinkMolecule", __FILE__, ORDAN_FILE_CATEGORIES, &kvChildren, {});
}
