#pragma once
// The colour-by-words component menus: the three summary lines and the
// three menu buttons of the colour, strength and adjustment, each menu one
// unit below its summary. It exists where the sentence list does.
#include "UICompositeMolecule.h"

class UIMenuMolecule;
class UISummaryMolecule;

class PANELKIT_API UINaturalLanguageCompositeMolecule final : public UICompositeMolecule {
 public:
  explicit UINaturalLanguageCompositeMolecule(const _UIMoleculeInitStruct& krInit);
  ~UINaturalLanguageCompositeMolecule() override;

  void setLocationAndWidth(POINT ptLocation, int iWidth) override;
  int needsToExist() override;
  void doConstruction() override;

  UISummaryMolecule* getSummary(int i) const { return i >= 0 && i < 3 ? m_apSummaries[i] : nullptr; }
  UIMenuMolecule* getMenu(int i) const { return i >= 0 && i < 3 ? m_apMenus[i] : nullptr; }

 private:
  // The first three summaries and the first three menus, in child order.
  void findChildren();

  UISummaryMolecule* m_apSummaries[3] = {nullptr, nullptr, nullptr};
  UIMenuMolecule* m_apMenus[3] = {nullptr, nullptr, nullptr};
};
