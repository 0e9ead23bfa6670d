#pragma once
// A hyperlink and a plain text as one block, there only when the link's
// feature is supported.
#include "UICompositeMolecule.h"

class UIHyperlinkTextMolecule;
class UITextMolecule;

class PANELKIT_API UIWebLinkMolecule : public UICompositeMolecule {
 public:
  explicit UIWebLinkMolecule(const _UIMoleculeInitStruct& krInit);
  ~UIWebLinkMolecule() override;

  void dump() const override;
  int needsToExist() override;
  void doConstruction() override;

 private:
  UIHyperlinkTextMolecule* m_pHyperlink = nullptr;
  UITextMolecule* m_pText = nullptr;
};
