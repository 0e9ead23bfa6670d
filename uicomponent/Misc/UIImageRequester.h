#pragma once
// Decides which picture of the library a control, an option, a menu item or
// a bitmap button shows for the current settings. It holds no data: callers
// make one for a request and drop it. Image ids are numeric resources of
// panelkit ("GIFS" for controls and options, bitmaps for menus and buttons);
// 0 means no image, 11260 is the blank finishing picture.
#include <vector>

#include "ListOfFeaturesRef.h"
#include "PanelkitExport.h"
#include "PlatformTypes.h"
#include "UIDefinitionRecords.h"

class CXString;
class DataModelFeatureServices;
class ProductData;
class SettingIdentifier;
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
  // The picture of one value of an option feature (never 0); the last
  // argument is not read.
  LONGLONG getOptionImage(DataModelFeatureServices* pFeatureServices, ProductData* pProductData, int iFeature,
                          int iValue, bool fUnused) const;

  virtual void dump() const;

  // How many of the saving settings named by the features are in effect.
  static int getEcoLevel(DataModelFeatureServices& roServices, ListOfFeaturesRef oContext,
                         const std::vector<UIFeatureReference>& kvFeatures);

  // Shared tests: the fold feature offers a value; a booklet maker is there.
  static bool foldOffers(DataModelFeatureServices& roServices, int iValue);
  static bool hasBookletMaker(DataModelFeatureServices& roServices, const CXString& krcsProductId);
  // The picture of a fold value that every fold chooser shows alike, 0 for
  // the others; without services the fold offers nothing.
  static LONGLONG foldPicture(DataModelFeatureServices* pServices, int iFold);
  // The pictures the option and advanced finishing choosers share: a staple,
  // coil punch or fold value's (0 for others), and a hole-punch position's
  // under the 2-, 3- or 4-hole feature (0 under another feature).
  static LONGLONG finishingPicture(DataModelFeatureServices* pServices, int iValue);
  static LONGLONG holePunchPicture(int iFeature, int iValue);

  // Paper and media.
  LONGLONG getPaperTrayImage(DataModelFeatureServices& roServices, ListOfFeaturesRef oContext,
                             ProductData* pProductData) const;
  LONGLONG getMediaTypeImage(DataModelFeatureServices& roServices, ListOfFeaturesRef oContext,
                             ProductData* pProductData) const;
  // Finishing summaries.
  LONGLONG getSimpleFinishingImage(DataModelFeatureServices& roServices, ListOfFeaturesRef oContext,
                                   const CXString& krcsProductId) const;
  LONGLONG getAdvancedFinishingImage(DataModelFeatureServices& roServices, ListOfFeaturesRef oContext) const;
  LONGLONG getFoldImage(DataModelFeatureServices& roServices, int iFold) const;
  LONGLONG getStaplePunchFoldImage(DataModelFeatureServices& roServices, ListOfFeaturesRef oContext) const;
  bool getMultiFinishingImage(DataModelFeatureServices& roServices, LONGLONG& rllImage) const;
  LONGLONG getAdvancedFinishingOptionImage(DataModelFeatureServices& roServices, int iFeature, int iValue) const;
  // Finishing tab pictures; fFirstSet picks the first or second image set.
  LONGLONG getSimpleStapleImage(DataModelFeatureServices& roServices, ListOfFeaturesRef oContext, bool fFirstSet) const;
  LONGLONG getSimpleHolePunchImage(DataModelFeatureServices& roServices, ListOfFeaturesRef oContext,
                                   bool fFirstSet) const;
  LONGLONG getOfficeFinishingCoilPunchImage(DataModelFeatureServices& roServices, ListOfFeaturesRef oContext,
                                            bool fFirstSet) const;
  LONGLONG getZIDFinishingStapleImage(DataModelFeatureServices& roServices, ListOfFeaturesRef oContext,
                                      bool fFirstSet) const;
  LONGLONG getZIDFinishingPunchImage(DataModelFeatureServices& roServices, ListOfFeaturesRef oContext,
                                     bool fFirstSet) const;
  LONGLONG getFinishingOrientationImage(DataModelFeatureServices& roServices, ListOfFeaturesRef oContext) const;
  LONGLONG getHalfSheetZFoldOrientationImage(DataModelFeatureServices& roServices, ListOfFeaturesRef oContext) const;
  LONGLONG getMultiStapleImage(DataModelFeatureServices& roServices, ListOfFeaturesRef oContext) const;
  LONGLONG getMultiPunchImage(DataModelFeatureServices& roServices, ListOfFeaturesRef oContext) const;
  LONGLONG getSeparatorColorImage(DataModelFeatureServices& roServices, ListOfFeaturesRef oContext) const;
  LONGLONG getPageLayoutImage(DataModelFeatureServices& roServices, ListOfFeaturesRef oContext) const;
  LONGLONG getFinishingsHolePunchImage(DataModelFeatureServices& roServices, ListOfFeaturesRef oContext) const;
  // Configuration previews.
  LONGLONG getMedConfigImage(DataModelFeatureServices& roServices, ListOfFeaturesRef oContext) const;
  LONGLONG getMedConfigStapleImage(DataModelFeatureServices& roServices, ListOfFeaturesRef oContext) const;

  // The offset of a media colour among the coloured sheet pictures (10 for
  // white and every colour without one).
  static int mediaColorOffset(int iColor);
};
