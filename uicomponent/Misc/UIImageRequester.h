#pragma once
// Decides which picture of the library a control, a menu item or a bitmap
// button shows for the current settings. It holds no data: callers make one
// for a request and drop it. This portion knows no picture yet: every
// request answers "none" (0, or false for a button pair), so the molecules
// leave their controls as they are; a menu item keeps its own bitmap.
#include "ListOfFeaturesRef.h"
#include "PanelkitExport.h"
#include "PlatformTypes.h"

class DataModelFeatureServices;
class ProductData;
class UIBitmapButtonControlData;
class UIImageControlData;
class UIMenuItemBaseData;

class PANELKIT_API UIImageRequester {
 public:
  UIImageRequester() = default;
  virtual ~UIImageRequester();

  // The picture of an image control's definition (null: none), 0 for none.
  LONGLONG getImage(const UIImageControlData* pkImageData, DataModelFeatureServices* pFeatureServices,
                    ListOfFeaturesRef oContext, ProductData* pProductData) const;
  // The bitmap of a menu item: its own unless its request picks another.
  LONGLONG getMenuItemImage(const UIMenuItemBaseData* pkItemData, DataModelFeatureServices* pFeatureServices,
                            ListOfFeaturesRef oContext) const;
  // True with the normal and hot bitmaps when the button's state decides them.
  bool getButtonImagePair(DataModelFeatureServices* pFeatureServices, ListOfFeaturesRef oContext,
                          const UIBitmapButtonControlData* pkButtonData, LONGLONG& rllFirst, LONGLONG& rllSecond) const;

  virtual void dump() const;
};
