#pragma once
// The three pickers of the tray-mapping dialog in one block: the document
// printer with its name edit beside it, below them the document tray and,
// on the right, the device tray, each a summary over its menu, and the
// arrow picture between the trays.
#include <array>

#include "UICompositeMolecule.h"

class UIEditMolecule;
class UIImageMolecule;
class UIMenuMolecule;
class UISummaryMolecule;

class PANELKIT_API UITrayMappingCompositeMolecule final : public UICompositeMolecule {
 public:
  enum Picker : int { kPrinter = 0, kDocumentTray = 1, kDeviceTray = 2 };

  explicit UITrayMappingCompositeMolecule(const _UIMoleculeInitStruct& krInit);
  ~UITrayMappingCompositeMolecule() override;

  void setLocationAndWidth(POINT ptLocation, int iWidth) override;
  int needsToExist() override { return 1; }
  void doConstruction() override;

  UISummaryMolecule* getSummary(int i) const { return m_apSummaries[static_cast<size_t>(i)]; }
  UIMenuMolecule* getMenu(int i) const { return m_apMenus[static_cast<size_t>(i)]; }
  UIImageMolecule* getImage() const { return m_pImage; }
  UIEditMolecule* getEdit() const { return m_pEdit; }

 private:
  std::array<UISummaryMolecule*, 3> m_apSummaries{};
  std::array<UIMenuMolecule*, 3> m_apMenus{};
  UIImageMolecule* m_pImage = nullptr;
  UIEditMolecule* m_pEdit = nullptr;
};
