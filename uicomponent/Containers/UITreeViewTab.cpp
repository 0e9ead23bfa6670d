#include "UITreeViewTab.h"

UITreeViewTab::UITreeViewTab(DataModelFeatureServices* pFeatureServices, UIDataDrivenStringGenerator* pStringGenerator,
                             UIEventProcessor* pEventProcessor, UIServices* pServices, ListOfFeaturesRef oFeaturePath,
                             ProductData* pProductData, bool fPopup)
    : UITab(pFeatureServices, pStringGenerator, pEventProcessor, pServices, std::move(oFeaturePath), pProductData,
            fPopup) {}

UITreeViewTab::~UITreeViewTab() = default;

UIMolecule* UITreeViewTab::createCustomMolecule(const _UIMoleculeInitStruct& krInit) {
  return UITab::createCustomMolecule(krInit);
}
