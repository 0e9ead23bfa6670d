// The paper pictures: the tray the sheets come from, else a sheet in the
// colour and kind of the chosen media.
#include "ConfiguredProductCodes.h"
#include "ProductData.h"
#include "UIImageRequester.h"
#include "UIImageRequesterReads.h"


namespace imagemedia {

// Scoped here and in the member functions: a file-scope directive would reach
// the sources batched after this one.
using namespace imagereads;

struct ContextKinds {
  bool fCover = false;
  bool fSeparator = false;
  bool fWrap = false;
};

ContextKinds KindsOf(const ListOfFeaturesRef& kroContext) {
  const SettingIdentifier& kro = kroContext.GetFeatureIdWithContextRef();
  const auto under = [&kro](int i) {
    return !kro.IsFeatJob() && kro.Contains(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(i)));
  };
  ContextKinds o;
  o.fCover = under(DataModelIds::FEAT_COVER_FRONT) || under(DataModelIds::FEAT_COVER_BACK) || under(DataModelIds::FEAT_COVER_BACK_PAD) || under(DataModelIds::FEAT_KVND_UI_INSERT_SHEET_TEMP_COL) || under(DataModelIds::FEAT_KVND_UI_PAGE_OVERRIDES_TEMP_COL);
  o.fSeparator = under(DataModelIds::FEAT_SEPARATOR_SHEETS);
  o.fWrap = under(DataModelIds::FEAT_WRAP_COVER_COL);
  return o;
}

// The bypass tray among trays 1, 4 and 5 (0 for none): the paper path
// carries over from item to item until an item names its own.
int BypassTray(DataModelFeatureServices& ro) {
  const ListOfValuesRef koTrays = ro.GetListOfValues(Top({DataModelIds::FEAT_INPUT_TRAYS_COL}));
  const unsigned int kuiCount = koTrays.GetNumItems();
  int iPath = DataModelIds::VAL_UNSPECIFIED;
  for (unsigned int i = 0; i < kuiCount; ++i) {
    const ListOfFeaturesRef koItem = koTrays.GetListOfFeatures(i);
    const int kiPath = static_cast<int>(koItem.GetOptionFeature(FeatureId(DataModelIds::FEAT_TRAY_PAPER_PATH)).GetValue().GetValueEnum());
    if (kiPath != DataModelIds::VAL_UNSPECIFIED) iPath = kiPath;
    const int kiName = static_cast<int>(koItem.GetOptionFeature(FeatureId(DataModelIds::FEAT_TRAY_NAME)).GetValue().GetValueEnum());
    if (iPath == DataModelIds::VAL_BYPASS_TRAY_9854 && (kiName == DataModelIds::VAL_TRAY_1_7153 ||
                          kiName == DataModelIds::VAL_TRAY_4_7156 || kiName == DataModelIds::VAL_TRAY_5))
      return kiName == DataModelIds::VAL_TRAY_1_7153   ? DataModelIds::VAL_KVND_PRIV_UI_TRAY_1
             : kiName == DataModelIds::VAL_TRAY_4_7156 ? DataModelIds::VAL_KVND_PRIV_UI_TRAY_4
                                                       : DataModelIds::VAL_KVND_PRIV_UI_TRAY_5;
  }
  return 0;
}

bool IsListed(ConfiguredProductCodes::ListEnum e, ProductData* pProduct) {
  return pProduct != nullptr && ConfiguredProductCodes::IsListed(e, pProduct->GetPrinterProductUniqueId());
}

}  // namespace imagemedia

int UIImageRequester::mediaColorOffset(int iColor) {
  using namespace imagereads;
  switch (iColor) {
    case DataModelIds::VAL_BLUE_6754: return 0;
    case DataModelIds::VAL_BUFF: return 1;
    case DataModelIds::VAL_GOLDENROD: return 3;
    case DataModelIds::VAL_GRAY: return 4;
    case DataModelIds::VAL_GREEN_6755: return 5;
    case DataModelIds::VAL_IVORY: return 6;
    case DataModelIds::VAL_ORANGE_6761: return 7;
    case DataModelIds::VAL_PINK: return 8;
    case DataModelIds::VAL_RED_6758: return 9;
    case DataModelIds::VAL_YELLOW_6753: return 11;
    case DataModelIds::VAL_BLACK_11299: return 12;
    case DataModelIds::VAL_PURPLE: return 13;
    case DataModelIds::VAL_BROWN_11301: return 14;
    case DataModelIds::VAL_CYAN_11302: return 15;
    default: return 10;
  }
}

LONGLONG UIImageRequester::getPaperTrayImage(DataModelFeatureServices& ro, ListOfFeaturesRef oContext,
                                             ProductData* pProductData) const {
  using namespace imagereads;
  const imagemedia::ContextKinds koKinds = imagemedia::KindsOf(oContext);
  int iTray = Opt(ro, Under(oContext, {DataModelIds::FEAT_KVND_PRIV_UI_TRAY}));
  const int kiMedia = Opt(ro, Under(oContext, {DataModelIds::FEAT_MEDIA}));
  const int kiSeparatorType =
      Opt(ro, Top({DataModelIds::FEAT_SEPARATOR_SHEETS, DataModelIds::FEAT_SEPARATOR_SHEETS_TYPE}));
  if (koKinds.fSeparator && kiSeparatorType != DataModelIds::VAL_NONE_6351)
    iTray = Opt(ro, Top({DataModelIds::FEAT_SEPARATOR_SHEETS, DataModelIds::FEAT_KVND_PRIV_UI_TRAY}));
  int iBypass = 0;
  if (iTray == DataModelIds::VAL_KVND_PRIV_UI_TRAY_1 || iTray == DataModelIds::VAL_KVND_PRIV_UI_TRAY_4 || iTray == DataModelIds::VAL_KVND_PRIV_UI_TRAY_5) iBypass = imagemedia::BypassTray(ro);
  if (iTray != DataModelIds::VAL_UNSPECIFIED && kiMedia == DataModelIds::VAL_UNSPECIFIED) {
    switch (iTray) {
      case DataModelIds::VAL_KVND_PRIV_UI_TRAY_1: {
        if (iBypass == DataModelIds::VAL_KVND_PRIV_UI_TRAY_1) return 12084;
        const bool kfTarvos = pProductData != nullptr && pProductData->GetControllerFamily(true) == DataModelIds::VAL_KVND_TARVOS;
        if (kfTarvos) return imagemedia::IsListed(ConfiguredProductCodes::UI_TRAY_1_PICTURE_TARVOS, pProductData) ? 12035 : 12084;
        return imagemedia::IsListed(ConfiguredProductCodes::UI_TRAY_1_AUTOMATIC_PICTURE, pProductData) ? 12084 : 12035;
      }
      case DataModelIds::VAL_KVND_PRIV_UI_TRAY_2: case DataModelIds::VAL_KVND_PRIV_UI_TRAY_2_MANUAL_FEED: return 12036;
      case DataModelIds::VAL_KVND_PRIV_UI_TRAY_3: case DataModelIds::VAL_KVND_PRIV_UI_TRAY_3_MANUAL_FEED: return 12037;
      case DataModelIds::VAL_KVND_PRIV_UI_TRAY_4: return iBypass == DataModelIds::VAL_KVND_PRIV_UI_TRAY_4 ? 12084 : 12038;
      case DataModelIds::VAL_KVND_PRIV_UI_TRAY_4_MANUAL_FEED: return 12038;
      case DataModelIds::VAL_KVND_PRIV_UI_TRAY_5: return iBypass == DataModelIds::VAL_KVND_PRIV_UI_TRAY_5 ? 12084 : 12039;
      case DataModelIds::VAL_KVND_PRIV_UI_TRAY_5_MANUAL_FEED: return 12039;
      case DataModelIds::VAL_KVND_PRIV_UI_TRAY_6: case DataModelIds::VAL_KVND_PRIV_UI_TRAY_6_MANUAL_FEED: return 12040;
      case DataModelIds::VAL_KVND_PRIV_UI_TRAY_7: case DataModelIds::VAL_KVND_PRIV_UI_TRAY_7_MANUAL_FEED: return 12041;
      case DataModelIds::VAL_KVND_PRIV_UI_TRAY_8: case DataModelIds::VAL_KVND_PRIV_UI_TRAY_8_MANUAL_FEED: return 12042;
      case DataModelIds::VAL_KVND_PRIV_UI_TRAY_9: case DataModelIds::VAL_KVND_PRIV_UI_TRAY_9_MANUAL_FEED: return 12043;
      case DataModelIds::VAL_KVND_PRIV_UI_TRAY_1_MANUAL_FEED: case DataModelIds::VAL_KVND_PRIV_UI_MANUAL_FEED: return 12076;
      default: return 12084;
    }
  }
  if (!(iTray == DataModelIds::VAL_UNSPECIFIED && kiMedia == DataModelIds::VAL_UNSPECIFIED) &&
      !(koKinds.fSeparator && kiSeparatorType == DataModelIds::VAL_NONE_6351))
    return 12084;
  // The media picture.
  const int kiType = Opt(ro, Under(oContext, {DataModelIds::FEAT_KVND_EFFECTIVE_COL,
                                              DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_TYPE}));
  int iColor = DataModelIds::VAL_UNSPECIFIED;
  int iSizeOption = DataModelIds::VAL_UNSPECIFIED;
  int iOffset = 10;
  if (Supported(ro, Under(oContext, {DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_COLOR}))) {
    iColor = Opt(ro, Under(oContext, {DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_COLOR}));
    iOffset = mediaColorOffset(iColor);
    if (Supported(ro, Under(oContext, {DataModelIds::FEAT_KVND_EFFECTIVE_COL, DataModelIds::FEAT_MEDIA_COL,
                                       DataModelIds::FEAT_KVND_MEDIA_SIZE_OPTION})))
      iSizeOption =
          Opt(ro, Under(oContext, {DataModelIds::FEAT_KVND_EFFECTIVE_COL, DataModelIds::FEAT_MEDIA_COL,
                                   DataModelIds::FEAT_KVND_MEDIA_SIZE_OPTION}));
  }
  if (koKinds.fCover && kiType == DataModelIds::VAL_UNSPECIFIED && iColor == DataModelIds::VAL_UNSPECIFIED &&
      iSizeOption == DataModelIds::VAL_UNSPECIFIED)
    return 12087;
  switch (kiType) {
    case DataModelIds::VAL_TRANSPARENCY_6801: return 10134 + iOffset;
    case DataModelIds::VAL_PRE_CUT_TABS_6803: case DataModelIds::VAL_PRE_CUT_TABS_TEXTURED_6879: case DataModelIds::VAL_CARDSTOCK_PRE_CUT_TABS_6885: case DataModelIds::VAL_CARDSTOCK_HEAVYWEIGHT_PRE_CUT_TABS_6886: case DataModelIds::VAL_CARDSTOCK_EXTRA_HEAVYWEIGHT_PRE_CUT_TABS_6887: return 10110 + iOffset;
    case DataModelIds::VAL_FULL_CUT_TABS_6804: case DataModelIds::VAL_FULL_CUT_TABS_TEXTURED_6880: return 10055 + iOffset;
    case DataModelIds::VAL_ENVELOPE_6806: return 10039 + iOffset;
    case DataModelIds::VAL_CARDSTOCK_POSTCARD_6869: return 11347 + iOffset;
    default: return 10094 + iOffset;
  }
}

LONGLONG UIImageRequester::getMediaTypeImage(DataModelFeatureServices& ro, ListOfFeaturesRef oContext,
                                             ProductData* pProductData) const {
  using namespace imagereads;
  const int kiType = Opt(ro, Under(oContext, {DataModelIds::FEAT_KVND_EFFECTIVE_COL,
                                              DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_TYPE}));
  const int kiColor =
      Opt(ro, Under(oContext, {DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_COLOR}));
  const int kiTray = Opt(ro, Under(oContext, {DataModelIds::FEAT_KVND_PRIV_UI_TRAY}));
  const int kiMedia = Opt(ro, Under(oContext, {DataModelIds::FEAT_MEDIA}));
  const int kiSeparatorType =
      Opt(ro, Top({DataModelIds::FEAT_SEPARATOR_SHEETS, DataModelIds::FEAT_SEPARATOR_SHEETS_TYPE}));
  const int kiEdge = Opt(ro, Top({DataModelIds::FEAT_KVND_PRIV_UI_PB_REF_EDGE}));
  const imagemedia::ContextKinds koKinds = imagemedia::KindsOf(oContext);
  if (kiType >= DataModelIds::VAL_FIRST_DYNAMIC_ENUM_VALUE) return 10067;
  if (kiTray != DataModelIds::VAL_UNSPECIFIED || kiMedia != DataModelIds::VAL_UNSPECIFIED)
    return koKinds.fSeparator && kiSeparatorType == DataModelIds::VAL_NONE_6351 ? 11454 : 10175;
  const bool kfCustomColor = kiColor >= DataModelIds::VAL_CUSTOM1_6764 && kiColor <= DataModelIds::VAL_CUSTOM7_6770;
  switch (kiType) {
    case DataModelIds::VAL_UNSPECIFIED: {
      const int kiFamily = pProductData != nullptr ? static_cast<int>(pProductData->GetControllerFamily(true)) : 0;
      LONGLONG ll = koKinds.fWrap && kiEdge == DataModelIds::VAL_UNSPECIFIED ? 10175
                    : kiFamily == DataModelIds::VAL_KVND_QUILLON             ? 11500
                                                                             : 11454;
      if (koKinds.fCover && kiColor != DataModelIds::VAL_USE_READY_6776) ll = 10175;
      switch (kiFamily) {
        case DataModelIds::VAL_KVND_PELLOR: case DataModelIds::VAL_KVND_FENNICK: case DataModelIds::VAL_KVND_SORVANE: case DataModelIds::VAL_KVND_TIDEWICK: case DataModelIds::VAL_KVND_A1: case DataModelIds::VAL_KVND_DAREVI:
          if (kiColor == DataModelIds::VAL_OTHER_6762) ll = 10089;
          if (kfCustomColor) ll = 10068 + (kiColor - DataModelIds::VAL_CUSTOM1_6764);
          break;
        default:
          break;
      }
      return ll;
    }
    case DataModelIds::VAL_OTHER_6809: return 10089;
    case DataModelIds::VAL_STATIONERY_6800: case DataModelIds::VAL_SYSTEM_DEFAULT_6810: case DataModelIds::VAL_USE_READY_6884:
      if (kiColor == DataModelIds::VAL_OTHER_6762) return 10089;
      if (kfCustomColor) return 10068 + (kiColor - DataModelIds::VAL_CUSTOM1_6764);
      if (kiColor == DataModelIds::VAL_SYSTEM_DEFAULT_6775) return 11500;
      if (kiColor == DataModelIds::VAL_USE_READY_6776) return 11454;
      return kiType == DataModelIds::VAL_SYSTEM_DEFAULT_6810 ? 11500 : kiType == DataModelIds::VAL_STATIONERY_6800 ? 10175 : 11454;
    case DataModelIds::VAL_LABELS_6805: case DataModelIds::VAL_LABELS_STANDARD_6813: case DataModelIds::VAL_LABELS_PLASTIC_11326: return 10081;
    case DataModelIds::VAL_STATIONERY_HEAVYWEIGHT_6807: case DataModelIds::VAL_CARDSTOCK_EXTRA_HEAVYWEIGHT_6877: case DataModelIds::VAL_CARDSTOCK_HEAVYWEIGHT_6878: return 10076;
    case DataModelIds::VAL_CARDSTOCK_LIGHTWEIGHT_6814: return 12090;
    case DataModelIds::VAL_CARDSTOCK_GLOSSY_6820: case DataModelIds::VAL_PHOTOGRAPHIC_6825: case DataModelIds::VAL_SYNTHETIC_6882: case DataModelIds::VAL_STATIONERY_GLOSSY_10151: return 10075;
    case DataModelIds::VAL_STATIONERY_LETTERHEAD_6821: return 10083;
    case DataModelIds::VAL_CARDSTOCK_6822: return 12091;
    case DataModelIds::VAL_STATIONERY_PRE_PUNCHED_6833: return 10080;
    case DataModelIds::VAL_STATIONERY_PRE_PRINTED_6834: return 10090;
    case DataModelIds::VAL_STATIONERY_RELOADED_6838: return 12088;
    case DataModelIds::VAL_STATIONERY_RECYCLED_6839: return 10092;
    case DataModelIds::VAL_CUSTOM1_6840: case DataModelIds::VAL_CUSTOM2_6841: case DataModelIds::VAL_CUSTOM3_6842: case DataModelIds::VAL_CUSTOM4_6843: case DataModelIds::VAL_CUSTOM5_6844: case DataModelIds::VAL_CUSTOM6_6845: case DataModelIds::VAL_CUSTOM7_6846: {
      const int kiNumber = kiType - DataModelIds::VAL_CUSTOM1_6840;
      if (kiColor == DataModelIds::VAL_OTHER_6762 || (kfCustomColor && kiColor - DataModelIds::VAL_CUSTOM1_6764 != kiNumber)) return 10067;
      return 10068 + kiNumber;
    }
    case DataModelIds::VAL_CARDSTOCK_RELOADED_6851: case DataModelIds::VAL_CARDSTOCK_HEAVYWEIGHT_RELOADED_6853: case DataModelIds::VAL_CARDSTOCK_LIGHTWEIGHT_RELOADED_6863: case DataModelIds::VAL_STATIONERY_HEAVYWEIGHT_RELOADED_10153: return 10079;
    case DataModelIds::VAL_LABELS_HEAVYWEIGHT_6854: case DataModelIds::VAL_LABELS_EXTRA_HEAVYWEIGHT_6855: return 10082;
    case DataModelIds::VAL_CARDSTOCK_LIGHTWEIGHT_GLOSSY_6856: return 10085;
    case DataModelIds::VAL_CARDSTOCK_LIGHTWEIGHT_GLOSSY_RELOADED_6857: case DataModelIds::VAL_STATIONERY_GLOSSY_RELOADED_10152: return 12089;
    case DataModelIds::VAL_CARDSTOCK_GLOSSY_RELOADED_6859: case DataModelIds::VAL_CARDSTOCK_HEAVYWEIGHT_GLOSSY_RELOADED_6861: return 10078;
    case DataModelIds::VAL_CARDSTOCK_HEAVYWEIGHT_GLOSSY_6860: return 10077;
    case DataModelIds::VAL_STATIONERY_ROUGH_SURFACE_6864: return 10248;
    case DataModelIds::VAL_KVND_ORDERED_STOCK_6865: case DataModelIds::VAL_ORDERED_TEXTURED_6881: return 10088;
    case DataModelIds::VAL_ARCHIVAL_6868: return 11296;
    case DataModelIds::VAL_TEXTURED_6883: return 12099;
    case DataModelIds::VAL_MEDIA_TYPE_UNNAMED_10083: return 10086;
    case DataModelIds::VAL_CARDSTOCK_EXTRA_HEAVYWEIGHT_RELOADED_10146: return 12100;
    default: return 10175;
  }
}
