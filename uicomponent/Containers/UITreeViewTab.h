#pragma once
// The tab that an advanced (tree-view) page hosts for its extra molecules:
// a UITab on the page that also holds the platform's tree window.
#include "UITab.h"

class PANELKIT_API UITreeViewTab : public UITab {
 public:
  UITreeViewTab(DataModelFeatureServices* pFeatureServices, UIDataDrivenStringGenerator* pStringGenerator,
                UIEventProcessor* pEventProcessor, UIServices* pServices, ListOfFeaturesRef oFeaturePath,
                ProductData* pProductData, bool fPopup);
  ~UITreeViewTab() override;
  // A molecule with a tree-view control becomes the tree-view molecule.
  UIMolecule* createCustomMolecule(const _UIMoleculeInitStruct& krInit) override;
  void setTreeWindow(HWND hwndTree) { m_hwndTree = hwndTree; }
  HWND getTreeWindow() const { return m_hwndTree; }

 private:
  HWND m_hwndTree = nullptr;
};
