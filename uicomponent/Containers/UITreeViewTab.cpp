#include "UITreeViewTab.h"

#include "UIDescriptors.h"
#include "UIMolecule.h"
#include "UITreeViewMolecule.h"

UITreeViewTab::UITreeViewTab(DataModelFeatureServices* pFeatureServices, UIDataDrivenStringGenerator* pStringGenerator,
                             UIEventProcessor* pEventProcessor, UIServices* pServices, ListOfFeaturesRef oFeaturePath,
                             ProductData* pProductData, bool fPopup)
    : UITab(pFeatureServices, pStringGenerator, pEventProcessor, pServices, std::move(oFeaturePath), pProductData,
            fPopup) {}

UITreeViewTab::~UITreeViewTab() = default;

// The molecule that stands for the page's tree (a tree-view control among
// its controls) holds the tree window; the hosted tab's other molecules are
// the tab's own.
UIMolecule* UITreeViewTab::createCustomMolecule(const _UIMoleculeInitStruct& krInit) {
  if (krInit.pDefinition != nullptr && UITreeViewMolecule::describesTree(*krInit.pDefinition))
    return new UITreeViewMolecule(krInit, m_hwndTree);
  return UITab::createCustomMolecule(krInit);
}
