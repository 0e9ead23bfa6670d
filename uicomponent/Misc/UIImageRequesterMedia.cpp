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

// The place a context stands in the document, as seen by both picture methods. The flags are
// tested separately and do not exclude one another, and all three stay false for a job-level
// context.
struct ContextKinds {
  bool fCover = false;
  bool fSeparator = false;
  bool fWrap = false;
};

// Fills the flags by asking whether the context's identifier contains one of the features
// concerned. Covers are recognised by five features: front, back, back pad, and the temporary page
// insert and page exception collections, so inserts and exceptions are pictured by the cover rules
// too.
ContextKinds KindsOf(const ListOfFeaturesRef& kroContext) {
  const SettingIdentifier& kro = kroContext.GetFeatureIdWithContextRef();
  const auto under = [&kro](int i) {
    // The job test comes first and rules out every kind, so a job-level context takes the plain
    // branches whatever its identifier contains.
    return !kro.IsFeatJob() && kro.Contains(FeatureId(static_cast<DataModelIds::tagFeatureEnum>(i)));
  };
  ContextKinds o;
  o.fCover = under(DataModelIds::FEAT_COVER_FRONT) || under(DataModelIds::FEAT_COVER_BACK) || under(DataModelIds::FEAT_COVER_BACK_PAD) || under(DataModelIds::FEAT_UI_PAGE_INSERT_TEMP_COL) || under(DataModelIds::FEAT_UI_PAGE_EXCEPTION_TEMP_COL);
  o.fSeparator = under(DataModelIds::FEAT_SEPARATOR_SHEETS);
  o.fWrap = under(DataModelIds::FEAT_WRAP_COVER_COL);
  return o;
}

// The bypass tray among trays 1, 4 and 5 (0 for none): the paper path
// carries over from item to item until an item names its own.
int BypassTray(DataModelFeatureServices& ro) {
  const ListOfValuesRef koTrays = ro.GetListOfValues(Top({DataModelIds::FEAT_INPUT_TRAYS_COL}));
  const unsigned int kuiCount = koTrays.GetNumItems();
  // Declared outside the loop so that it survives from one item to the next. Inside the loop, an
  // item without a path of its own would be judged as having none.
  int iPath = DataModelIds::VAL_UNSPECIFIED;
  for (unsigned int i = 0; i < kuiCount; ++i) {
    const ListOfFeaturesRef koItem = koTrays.GetListOfFeatures(i);
    const int kiPath = static_cast<int>(koItem.GetOptionFeature(FeatureId(DataModelIds::FEAT_TRAY_PAPER_PATH)).GetValue().GetValueEnum());
    // With a tray 2 item that names the bypass path, followed by a tray 4 item that names no path,
    // the first sets iPath but is not among the wanted names, and the second inherits it, so tray
    // 4 is returned.
    if (kiPath != DataModelIds::VAL_UNSPECIFIED) iPath = kiPath;
    const int kiName = static_cast<int>(koItem.GetOptionFeature(FeatureId(DataModelIds::FEAT_TRAY_NAME)).GetValue().GetValueEnum());
    // The first match ends the search, so list order decides when several trays qualify. The media
    // tray name is translated to the VAL_PRIV_UI_TRAY value because the caller compares the result
    // with that kind of value.
    if (iPath == DataModelIds::VAL_TRAY_PAPER_PATH_BYPASS_TRAY && (kiName == DataModelIds::VAL_MEDIA_TRAY_1 ||
                          kiName == DataModelIds::VAL_MEDIA_TRAY_4 || kiName == DataModelIds::VAL_MEDIA_TRAY_5))
      return kiName == DataModelIds::VAL_MEDIA_TRAY_1   ? DataModelIds::VAL_PRIV_UI_TRAY_1
             : kiName == DataModelIds::VAL_MEDIA_TRAY_4 ? DataModelIds::VAL_PRIV_UI_TRAY_4
                                                       : DataModelIds::VAL_PRIV_UI_TRAY_5;
  }
  return 0;
}

// A null product counts as not listed, so callers need no null check of their own before asking.
bool IsListed(ConfiguredProductCodes::ListEnum e, ProductData* pProduct) {
  return pProduct != nullptr && ConfiguredProductCodes::IsListed(e, pProduct->GetPrinterProductUniqueId());
}

}  // namespace imagemedia

// Turns a colour into an offset that getPaperTrayImage adds to the first picture id of a media
// kind. The results lie between 0 and 15, and 2 is not used. The upper bound matters: envelopes
// start at 10039 and full-cut tabs at 10055, so an offset of 16 would turn an envelope into a tab
// picture.
int UIImageRequester::mediaColorOffset(int iColor) {
  using namespace imagereads;
  switch (iColor) {
    case DataModelIds::VAL_MEDIA_COLOR_BLUE: return 0;
    case DataModelIds::VAL_MEDIA_COLOR_BUFF: return 1;
    case DataModelIds::VAL_MEDIA_COLOR_GOLDENROD: return 3;
    case DataModelIds::VAL_MEDIA_COLOR_GRAY: return 4;
    case DataModelIds::VAL_MEDIA_COLOR_GREEN: return 5;
    case DataModelIds::VAL_MEDIA_COLOR_IVORY: return 6;
    case DataModelIds::VAL_MEDIA_COLOR_ORANGE: return 7;
    case DataModelIds::VAL_MEDIA_COLOR_PINK: return 8;
    case DataModelIds::VAL_MEDIA_COLOR_RED: return 9;
    case DataModelIds::VAL_MEDIA_COLOR_YELLOW: return 11;
    case DataModelIds::VAL_MEDIA_COLOR_BLACK: return 12;
    case DataModelIds::VAL_MEDIA_COLOR_PURPLE: return 13;
    case DataModelIds::VAL_MEDIA_COLOR_BROWN: return 14;
    case DataModelIds::VAL_MEDIA_COLOR_CYAN: return 15;
    // An unspecified colour, or one without a case above, ends here. The value matches the
    // starting value of iOffset in getPaperTrayImage, so an unsupported colour and an unknown one
    // give the same picture.
    default: return 10;
  }
}

// Works in two stages. A chosen tray with no media named returns a tray picture; what remains is
// either answered with 12084 or goes on to a media picture, built from a base id for the type plus
// a colour offset.
LONGLONG UIImageRequester::getPaperTrayImage(DataModelFeatureServices& ro, ListOfFeaturesRef oContext,
                                             ProductData* pProductData) const {
  using namespace imagereads;
  const imagemedia::ContextKinds koKinds = imagemedia::KindsOf(oContext);
  int iTray = Opt(ro, Under(oContext, {DataModelIds::FEAT_PRIV_UI_TRAY}));
  const int kiMedia = Opt(ro, Under(oContext, {DataModelIds::FEAT_MEDIA}));
  const int kiSeparatorType =
      Opt(ro, Top({DataModelIds::FEAT_SEPARATOR_SHEETS, DataModelIds::FEAT_SEPARATOR_SHEETS_TYPE}));
  // For separators of any type but NONE, the tray set on the separator feature replaces the
  // context's own, even when that leaves it unspecified. This must come before the bypass lookup
  // and the tray switch, which both work on the final iTray.
  if (koKinds.fSeparator && kiSeparatorType != DataModelIds::VAL_SEPARATOR_SHEETS_TYPE_NONE)
    iTray = Opt(ro, Top({DataModelIds::FEAT_SEPARATOR_SHEETS, DataModelIds::FEAT_PRIV_UI_TRAY}));
  int iBypass = 0;
  // Only trays 1, 4 and 5 compare themselves with iBypass below, so the tray list is not walked
  // for the others.
  if (iTray == DataModelIds::VAL_PRIV_UI_TRAY_1 || iTray == DataModelIds::VAL_PRIV_UI_TRAY_4 || iTray == DataModelIds::VAL_PRIV_UI_TRAY_5) iBypass = imagemedia::BypassTray(ro);
  if (iTray != DataModelIds::VAL_UNSPECIFIED && kiMedia == DataModelIds::VAL_UNSPECIFIED) {
    switch (iTray) {
      case DataModelIds::VAL_PRIV_UI_TRAY_1: {
        // The bypass answer from the tray list outranks the product lists, which are consulted
        // only when tray 1 was not found to be the bypass.
        if (iBypass == DataModelIds::VAL_PRIV_UI_TRAY_1) return 12084;
        const bool kfTarvos = pProductData != nullptr && pProductData->GetControllerFamily(true) == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS;
        // The two lists work in opposite directions. A Tarvos product that is listed gets 12035
        // and an unlisted one 12084, while for other families being listed gives 12084. With a
        // null product the family test and the lookup both fail, which leaves 12035.
        if (kfTarvos) return imagemedia::IsListed(ConfiguredProductCodes::UI_TRAY_1_PICTURE_TARVOS, pProductData) ? 12035 : 12084;
        return imagemedia::IsListed(ConfiguredProductCodes::UI_TRAY_1_AUTOMATIC_PICTURE, pProductData) ? 12084 : 12035;
      }
      case DataModelIds::VAL_PRIV_UI_TRAY_2: case DataModelIds::VAL_PRIV_UI_TRAY_2_MANUAL_FEED: return 12036;
      case DataModelIds::VAL_PRIV_UI_TRAY_3: case DataModelIds::VAL_PRIV_UI_TRAY_3_MANUAL_FEED: return 12037;
      // The manual feed variants of trays 4 and 5 have their own cases because they keep the
      // numbered picture even when the tray is the bypass.
      case DataModelIds::VAL_PRIV_UI_TRAY_4: return iBypass == DataModelIds::VAL_PRIV_UI_TRAY_4 ? 12084 : 12038;
      case DataModelIds::VAL_PRIV_UI_TRAY_4_MANUAL_FEED: return 12038;
      case DataModelIds::VAL_PRIV_UI_TRAY_5: return iBypass == DataModelIds::VAL_PRIV_UI_TRAY_5 ? 12084 : 12039;
      case DataModelIds::VAL_PRIV_UI_TRAY_5_MANUAL_FEED: return 12039;
      case DataModelIds::VAL_PRIV_UI_TRAY_6: case DataModelIds::VAL_PRIV_UI_TRAY_6_MANUAL_FEED: return 12040;
      case DataModelIds::VAL_PRIV_UI_TRAY_7: case DataModelIds::VAL_PRIV_UI_TRAY_7_MANUAL_FEED: return 12041;
      case DataModelIds::VAL_PRIV_UI_TRAY_8: case DataModelIds::VAL_PRIV_UI_TRAY_8_MANUAL_FEED: return 12042;
      case DataModelIds::VAL_PRIV_UI_TRAY_9: case DataModelIds::VAL_PRIV_UI_TRAY_9_MANUAL_FEED: return 12043;
      case DataModelIds::VAL_PRIV_UI_TRAY_1_MANUAL_FEED: case DataModelIds::VAL_PRIV_UI_TRAY_MANUAL_FEED: return 12076;
      default: return 12084;
    }
  }
  // Two situations pass this test: neither tray nor media is set, or the context is a separator
  // whose type is NONE. A named media otherwise ends here with 12084, with or without a tray. A
  // NONE separator that has a tray but no media has already returned from the switch above.
  if (!(iTray == DataModelIds::VAL_UNSPECIFIED && kiMedia == DataModelIds::VAL_UNSPECIFIED) &&
      !(koKinds.fSeparator && kiSeparatorType == DataModelIds::VAL_SEPARATOR_SHEETS_TYPE_NONE))
    return 12084;
  // The media picture.
  const int kiType = Opt(ro, Under(oContext, {DataModelIds::FEAT_EFFECTIVE_COL,
                                              DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_TYPE}));
  // These starting values stand when a setting is not supported, so the cover test below treats
  // unsupported and unspecified alike. The size option is read only when the colour is supported
  // as well.
  int iColor = DataModelIds::VAL_UNSPECIFIED;
  int iSizeOption = DataModelIds::VAL_UNSPECIFIED;
  int iOffset = 10;
  if (Supported(ro, Under(oContext, {DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_COLOR}))) {
    iColor = Opt(ro, Under(oContext, {DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_COLOR}));
    iOffset = mediaColorOffset(iColor);
    if (Supported(ro, Under(oContext, {DataModelIds::FEAT_EFFECTIVE_COL, DataModelIds::FEAT_MEDIA_COL,
                                       DataModelIds::FEAT_MEDIA_SIZE_OPTION})))
      iSizeOption =
          Opt(ro, Under(oContext, {DataModelIds::FEAT_EFFECTIVE_COL, DataModelIds::FEAT_MEDIA_COL,
                                   DataModelIds::FEAT_MEDIA_SIZE_OPTION}));
  }
  // A cover with no type, colour or size option chosen gets its own picture. The test has to
  // precede the switch, whose default would otherwise answer 10104.
  if (koKinds.fCover && kiType == DataModelIds::VAL_UNSPECIFIED && iColor == DataModelIds::VAL_UNSPECIFIED &&
      iSizeOption == DataModelIds::VAL_UNSPECIFIED)
    return 12087;
  // Each base id opens a run of pictures indexed by colour. A green sheet (offset 5) of an
  // ordinary type gives 10094 + 5 = 10099, and a transparency without a known colour gives 10134 +
  // 10 = 10144.
  switch (kiType) {
    case DataModelIds::VAL_MEDIA_TYPE_TRANSPARENCY: return 10134 + iOffset;
    case DataModelIds::VAL_MEDIA_TYPE_PRE_CUT_TABS: case DataModelIds::VAL_MEDIA_TYPE_PRE_CUT_TABS_TEXTURED: case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_PRE_CUT_TABS: case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_PRE_CUT_TABS: case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_EXTRA_HEAVYWEIGHT_PRE_CUT_TABS: return 10110 + iOffset;
    case DataModelIds::VAL_MEDIA_TYPE_FULL_CUT_TABS: case DataModelIds::VAL_MEDIA_TYPE_FULL_CUT_TABS_TEXTURED: return 10055 + iOffset;
    case DataModelIds::VAL_MEDIA_TYPE_ENVELOPE: return 10039 + iOffset;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_POSTCARD: return 11347 + iOffset;
    default: return 10094 + iOffset;
  }
}

// Picks the picture for the media type through a chain of early returns, so the order of the tests
// is the order of precedence: dynamic types, then a set tray or media, then the type itself, with
// the colour consulted only for some types.
LONGLONG UIImageRequester::getMediaTypeImage(DataModelFeatureServices& ro, ListOfFeaturesRef oContext,
                                             ProductData* pProductData) const {
  using namespace imagereads;
  const int kiType = Opt(ro, Under(oContext, {DataModelIds::FEAT_EFFECTIVE_COL,
                                              DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_TYPE}));
  const int kiColor =
      Opt(ro, Under(oContext, {DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_MEDIA_COLOR}));
  const int kiTray = Opt(ro, Under(oContext, {DataModelIds::FEAT_PRIV_UI_TRAY}));
  const int kiMedia = Opt(ro, Under(oContext, {DataModelIds::FEAT_MEDIA}));
  const int kiSeparatorType =
      Opt(ro, Top({DataModelIds::FEAT_SEPARATOR_SHEETS, DataModelIds::FEAT_SEPARATOR_SHEETS_TYPE}));
  const int kiEdge = Opt(ro, Top({DataModelIds::FEAT_PRIV_UI_PB_REF_EDGE}));
  const imagemedia::ContextKinds koKinds = imagemedia::KindsOf(oContext);
  // Values from this bound upwards are dynamic and have no case below. Testing them first gives
  // them 10067 even when a tray or media is also set.
  if (kiType >= DataModelIds::VAL_FIRST_DYNAMIC_ENUM_VALUE) return 10067;
  if (kiTray != DataModelIds::VAL_UNSPECIFIED || kiMedia != DataModelIds::VAL_UNSPECIFIED)
    return koKinds.fSeparator && kiSeparatorType == DataModelIds::VAL_SEPARATOR_SHEETS_TYPE_NONE ? 11454 : 10175;
  // The range test and the subtractions below rely on the seven custom colour values being
  // consecutive and in order.
  const bool kfCustomColor = kiColor >= DataModelIds::VAL_MEDIA_COLOR_CUSTOM1 && kiColor <= DataModelIds::VAL_MEDIA_COLOR_CUSTOM7;
  switch (kiType) {
    case DataModelIds::VAL_UNSPECIFIED: {
      const int kiFamily = pProductData != nullptr ? static_cast<int>(pProductData->GetControllerFamily(true)) : 0;
      // The wrap test wins over the family test: a wrap cover without a reference edge shows 10175
      // on a Quillon product too. A null product has family 0 here.
      LONGLONG ll = koKinds.fWrap && kiEdge == DataModelIds::VAL_UNSPECIFIED ? 10175
                    : kiFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON             ? 11500
                                                                             : 11454;
      // From here on later assignments override earlier ones. An unspecified colour also differs
      // from USE_READY, so a cover with nothing chosen ends up with 10175.
      if (koKinds.fCover && kiColor != DataModelIds::VAL_MEDIA_COLOR_USE_READY) ll = 10175;
      switch (kiFamily) {
        case DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR: case DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK: case DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE: case DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK: case DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_A1: case DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI:
          // For these families the colour has the last word, over the cover and wrap choices as
          // well. A cover in CUSTOM3 gives 10068 + 2 = 10070; in other families the same colour
          // leaves ll unchanged.
          if (kiColor == DataModelIds::VAL_MEDIA_COLOR_OTHER) ll = 10089;
          if (kfCustomColor) ll = 10068 + (kiColor - DataModelIds::VAL_MEDIA_COLOR_CUSTOM1);
          break;
        default:
          break;
      }
      return ll;
    }
    case DataModelIds::VAL_MEDIA_TYPE_OTHER: return 10089;
    case DataModelIds::VAL_MEDIA_TYPE_STATIONERY: case DataModelIds::VAL_MEDIA_TYPE_SYSTEM_DEFAULT: case DataModelIds::VAL_MEDIA_TYPE_USE_READY:
      // For these three types the colour is tried before the type, whatever the controller family.
      // Stationery in the USE_READY colour therefore gives 11454, and it reaches its own 10175
      // only when none of the four colour tests matches.
      if (kiColor == DataModelIds::VAL_MEDIA_COLOR_OTHER) return 10089;
      if (kfCustomColor) return 10068 + (kiColor - DataModelIds::VAL_MEDIA_COLOR_CUSTOM1);
      if (kiColor == DataModelIds::VAL_MEDIA_COLOR_SYSTEM_DEFAULT) return 11500;
      if (kiColor == DataModelIds::VAL_MEDIA_COLOR_USE_READY) return 11454;
      return kiType == DataModelIds::VAL_MEDIA_TYPE_SYSTEM_DEFAULT ? 11500 : kiType == DataModelIds::VAL_MEDIA_TYPE_STATIONERY ? 10175 : 11454;
    case DataModelIds::VAL_MEDIA_TYPE_LABELS: case DataModelIds::VAL_MEDIA_TYPE_LABELS_STANDARD: case DataModelIds::VAL_MEDIA_TYPE_LABELS_PLASTIC: return 10081;
    case DataModelIds::VAL_MEDIA_TYPE_STATIONERY_HEAVYWEIGHT: case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_EXTRA_HEAVYWEIGHT: case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT: return 10076;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT: return 12090;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_GLOSSY: case DataModelIds::VAL_MEDIA_TYPE_PHOTOGRAPHIC: case DataModelIds::VAL_MEDIA_TYPE_SYNTHETIC: case DataModelIds::VAL_MEDIA_TYPE_STATIONERY_GLOSSY: return 10075;
    case DataModelIds::VAL_MEDIA_TYPE_STATIONERY_LETTERHEAD: return 10083;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK: return 12091;
    case DataModelIds::VAL_MEDIA_TYPE_STATIONERY_PRE_PUNCHED: return 10080;
    case DataModelIds::VAL_MEDIA_TYPE_STATIONERY_PRE_PRINTED: return 10090;
    case DataModelIds::VAL_MEDIA_TYPE_STATIONERY_RELOADED: return 12088;
    case DataModelIds::VAL_MEDIA_TYPE_STATIONERY_RECYCLED: return 10092;
    case DataModelIds::VAL_MEDIA_TYPE_CUSTOM1: case DataModelIds::VAL_MEDIA_TYPE_CUSTOM2: case DataModelIds::VAL_MEDIA_TYPE_CUSTOM3: case DataModelIds::VAL_MEDIA_TYPE_CUSTOM4: case DataModelIds::VAL_MEDIA_TYPE_CUSTOM5: case DataModelIds::VAL_MEDIA_TYPE_CUSTOM6: case DataModelIds::VAL_MEDIA_TYPE_CUSTOM7: {
      // The custom types must be consecutive as well, since the number is a plain difference. The
      // seven pictures fill 10068 to 10074, directly between 10067 and the 10075 used for glossy
      // stock, so the run has no room for an eighth.
      const int kiNumber = kiType - DataModelIds::VAL_MEDIA_TYPE_CUSTOM1;
      // A custom type keeps its numbered picture unless the colour contradicts it. CUSTOM3 with
      // colour CUSTOM3, an ordinary colour or none gives 10070, while CUSTOM3 with colour CUSTOM5
      // falls back to 10067, the picture of dynamic types.
      if (kiColor == DataModelIds::VAL_MEDIA_COLOR_OTHER || (kfCustomColor && kiColor - DataModelIds::VAL_MEDIA_COLOR_CUSTOM1 != kiNumber)) return 10067;
      return 10068 + kiNumber;
    }
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_RELOADED: case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_RELOADED: case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT_RELOADED: case DataModelIds::VAL_MEDIA_TYPE_STATIONERY_HEAVYWEIGHT_RELOADED: return 10079;
    case DataModelIds::VAL_MEDIA_TYPE_LABELS_HEAVYWEIGHT: case DataModelIds::VAL_MEDIA_TYPE_LABELS_EXTRA_HEAVYWEIGHT: return 10082;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT_GLOSSY: return 10085;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_LIGHTWEIGHT_GLOSSY_RELOADED: case DataModelIds::VAL_MEDIA_TYPE_STATIONERY_GLOSSY_RELOADED: return 12089;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_GLOSSY_RELOADED: case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_GLOSSY_RELOADED: return 10078;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_HEAVYWEIGHT_GLOSSY: return 10077;
    case DataModelIds::VAL_MEDIA_TYPE_STATIONERY_ROUGH_SURFACE: return 10248;
    case DataModelIds::VAL_MEDIA_TYPE_ORDERED_STOCK: case DataModelIds::VAL_MEDIA_TYPE_ORDERED_TEXTURED: return 10088;
    case DataModelIds::VAL_MEDIA_TYPE_ARCHIVAL: return 11296;
    case DataModelIds::VAL_MEDIA_TYPE_TEXTURED: return 12099;
    case DataModelIds::VAL_MEDIA_TYPE_UNNAMED_10083: return 10086;
    case DataModelIds::VAL_MEDIA_TYPE_CARDSTOCK_EXTRA_HEAVYWEIGHT_RELOADED: return 12100;
    // Types without a case share the picture of plain stationery. Transparencies, envelopes, tabs
    // and postcards are among them, although getPaperTrayImage tells them apart.
    default: return 10175;
  }
}
