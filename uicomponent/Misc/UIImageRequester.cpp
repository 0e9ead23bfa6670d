#include "UIImageRequester.h"

#include "UIMenuItemData.h"

UIImageRequester::~UIImageRequester() = default;

LONGLONG UIImageRequester::getImage(const UIImageControlData*, DataModelFeatureServices*, ListOfFeaturesRef,
                                    ProductData*) const {
  return 0;
}

LONGLONG UIImageRequester::getMenuItemImage(const UIMenuItemBaseData* pkItemData, DataModelFeatureServices*,
                                            ListOfFeaturesRef) const {
  return pkItemData != nullptr ? static_cast<LONGLONG>(pkItemData->getImageName() & 0xFFFF) : 0;
}

bool UIImageRequester::getButtonImagePair(DataModelFeatureServices*, ListOfFeaturesRef,
                                          const UIBitmapButtonControlData*, LONGLONG& rllFirst,
                                          LONGLONG& rllSecond) const {
  rllFirst = 0;
  rllSecond = 0;
  return false;
}

void UIImageRequester::dump() const {}
