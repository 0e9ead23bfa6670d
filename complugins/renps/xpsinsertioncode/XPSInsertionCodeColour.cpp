// Colour management (rendering intents per colour source, embedded profiles)
// and custom colour adjustments, written as stores into the printer's own
// colour transform dictionaries at the document set-up.
#include "AttributeBytesFeatureId.h"
#include "AttributeBytesIndexedList.h"
#include "AttributeBytesReader.h"
#include "DataModelVocabulary.h"
#include "PdlInsertion.h"
#include "XPSInsertionCode.h"
#include "XPdlInsertionData.h"

namespace xpsinsertioncolour {

// ---- colour adjustments ----

struct AdjustmentRow {
  // Opens the fragment: executing this name is meant to leave the dictionary on the PostScript
  // stack, where the key, the value and `put` that follow find it.
  LPCWSTR pszDictionary;
  // Front half of the PPD feature keyword; the value's suffix completes it, so OfficeImages and
  // Lightness give OfficeImagesLightness.
  LPCWSTR pszPrefix;
};

// Images then text and graphics; within each rgb, cmyk, cie, monochrome, spot.
constexpr AdjustmentRow kaAdjustmentRows[2][5] = {
    {{u"ordan$RGBImagesTransform", u"OfficeImages"},
     {u"ordan$CMYKImagesTransform", u"PressMatchImages"},
     {u"ordan$CIEImagesTransform", u"CIEColorImages"},
     {u"ordan$GrayImagesTransform", u"GrayImages"},
     {u"ordan$SpotImagesTransform", u"SpotColorImages"}},
    {{u"ordan$RGBGraphicsTransform", u"OfficeText"},
     {u"ordan$CMYKGraphicsTransform", u"PressMatchText"},
     {u"ordan$CIEGraphicsTransform", u"CIEColorText"},
     {u"ordan$GrayGraphicsTransform", u"GrayText"},
     {u"ordan$SpotGraphicsTransform", u"SpotColorText"}},
};

// One adjustable value: the member of the adjustment set it is read from, the end of its feature
// keyword, and the PostScript that stores it. The fragment starts with a space because a
// dictionary name is put directly in front of it.
struct AdjustmentValue {
  LONG lFeature;
  LPCWSTR pszSuffix;
  LPCWSTR pszFragment;
};

// The division is left to the printer, so the text carries whole numbers. The first three values
// keep their sign: 25 is stored as 0.25. The three casts divide by -100 and so change sign: 20 on
// the cyan-red scale is stored as a CastCyan of -0.2. A fragment must hold exactly one %d, since
// one integer is passed when it is formatted.
constexpr AdjustmentValue kaAdjustmentValues[] = {
    {DataModelIds::FEAT_ADJUST_LIGHTNESS, u"Lightness", u" /Lightness %d 100 div put"},
    {DataModelIds::FEAT_ADJUST_CONTRAST, u"Contrast", u" /Contrast %d 100 div put"},
    {DataModelIds::FEAT_ADJUST_SATURATION, u"Saturation", u" /Saturation %d 100 div put"},
    {DataModelIds::FEAT_ADJUST_CYAN_RED, u"CyanRed", u" /CastCyan %d -100 div put"},
    {DataModelIds::FEAT_ADJUST_MAGENTA_GREEN, u"MagentaGreen", u" /CastMagenta %d -100 div put"},
    {DataModelIds::FEAT_ADJUST_YELLOW_BLUE, u"YellowBlue", u" /CastYellow %d -100 div put"},
};

// The row of a source: -1 for a source without one.
int SourceColumn(LONG lSource) {
  // The numbers returned index the inner dimension of kaAdjustmentRows, so a change to the order
  // there has to be made here too.
  switch (lSource) {
    case DataModelIds::VAL_CUSTOM_SOURCE_SPACE_RGB: return 0;
    case DataModelIds::VAL_CUSTOM_SOURCE_SPACE_CMYK: return 1;
    case DataModelIds::VAL_CUSTOM_SOURCE_SPACE_CIE: return 2;
    case DataModelIds::VAL_CUSTOM_SOURCE_SPACE_MONOCHROME: return 3;
    // Unspecified stands for spot colours: the caller leaves the source at this value unless the
    // set turns spot emulation off. A set that turns it off but lists no source space ends up here
    // as well.
    case DataModelIds::VAL_UNSPECIFIED: return 4;
    default: return -1;
  }
}

// ---- colour management ----

enum DictionarySet { NoSet = -1, RgbSet = 0, CmykSet, SpotSet, GraySet, CieSet };

// The two places one colour source is stored: the dictionary and feature keyword for text and
// graphics, and the pair for images.
struct DictionarySetRow {
  LPCWSTR pszTextDictionary;
  LPCWSTR pszTextFeature;
  LPCWSTR pszImageDictionary;
  LPCWSTR pszImageFeature;
};

// Indexed directly by DictionarySet, so the rows must stay in the order of that enum. It differs
// from the column order of kaAdjustmentRows, where CIE comes third and spot last, and so do some
// keywords: RGB text is OfficeColorText here but OfficeText there.
constexpr DictionarySetRow kaDictionarySets[] = {
    {u"ordan$RGBGraphicsTransform", u"OfficeColorText", u"ordan$RGBImagesTransform", u"OfficeColorImages"},
    {u"ordan$CMYKGraphicsTransform", u"PressMatchText", u"ordan$CMYKImagesTransform", u"PressMatchImages"},
    {u"ordan$SpotGraphicsTransform", u"SpotColorText", u"ordan$SpotImagesTransform", u"SpotColorImages"},
    {u"ordan$GrayGraphicsTransform", u"GrayText", u"ordan$GrayImagesTransform", u"GrayImages"},
    {u"ordan$CIEGraphicsTransform", u"CIEColorText", u"ordan$CIEImagesTransform", u"CIEColorImages"},
};

// Short names that keep the aeSets columns below readable; N marks a source kind for which the
// row's value gives no output.
constexpr DictionarySet N = NoSet, R = RgbSet, C = CmykSet, S = SpotSet, G = GraySet, I = CieSet;

// One rendering choice: the setting's value, the key and intent name to store, the PPD option
// keyword, and the dictionary set that takes it for a given source kind.
struct RenderingRow {
  LONG lValue;
  LPCWSTR pszIntent;
  LPCWSTR pszOption;
  DictionarySet aeSets[5];  // by ColorSourceKind
};

// A value's row is found by search, and its column by the source kind. Reading the sRGB row {R, N,
// S, N, G}: an RGB source stores into the RGB set, spot into the spot set, gray into the gray set,
// while CMYK and CIE store nothing. The two Mono rows go to the gray set and the last three rows
// to the CIE set whatever the kind. Some intents are written without a space after /Intent; the
// slash starts a new name in PostScript, so both spellings read alike.
constexpr RenderingRow kaRenderingRows[] = {
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB, u"/Intent /Display-sRGB", u"sRGB-Display", {R, N, S, N, G}},
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_VIVID_RGB, u"/Intent /Vivid", u"Vivid", {R, N, S, N, G}},
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_LCD_RGB, u"/Intent/Display-LCD", u"LCD-Display", {R, N, S, N, G}},
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_LCD_DISPLAY, u"/Intent/Display-LCD", u"LCD-Display", {R, N, S, N, G}},
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_NONE, u"/Intent /None", u"None", {R, C, S, N, G}},
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE, u"/Intent/Gray", u"Black-and-White", {R, C, S, N, N}},
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SWOP, u"/Intent /SWOP-Coated", u"SWOP-Press", {N, C, S, N, G}},
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_COMMERCIAL, u"/Intent /Commerical-Coated", u"Commercial", {N, C, S, N, G}},
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SNAP, u"/Intent /SNAP-Newsprint", u"SNAP-Press", {N, C, S, N, G}},
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_EUROSCALE, u"/Intent /Euroscale-Coated", u"Euroscale-Press", {N, C, S, N, G}},
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_JAPAN_COLOR, u"/Intent /JapanColor", u"Japan-Color", {N, C, S, N, G}},
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ISO_COATED, u"/Intent /ISO-Coated", u"ISO-Coated", {N, C, S, N, G}},
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ISO_UNCOATED_6078, u"/Intent /ISO-Uncoated", u"ISO-Uncoated", {N, C, S, N, G}},
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_COMMERCIAL_EXPANDED, u"/Intent /SpotColor", u"Spot-Color", {N, C, S, N, G}},
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE_GRAPHICS,
     u"/Intent/Mono-Graphic",
     u"Monochrome-Graphics",
     {G, G, G, G, G}},
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE_IMAGES,
     u"/Intent/Mono-Image",
     u"Monochrome-Images",
     {G, G, G, G, G}},
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SATURATION, u"/Intent /CIE-Saturation", u"Saturation", {I, I, I, I, I}},
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_RELATIVE_COLORIMETRIC, u"/Intent /CIE-Colorimetric", u"Colorimetric", {I, I, I, I, I}},
    {DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_PERCEPTUAL, u"/Intent /CIE-Perceptual", u"Perceptual", {I, I, I, I, I}},
};

// One choice for embedded profiles. Unlike the other tables, the fragment is complete PostScript
// and is sent as it stands, with no dictionary name added.
struct EmbeddedProfileRow {
  LONG lValue;
  LPCWSTR pszFragment;
  LPCWSTR pszOption;
};

// A row sets the CIE1, CIE3 and CIE4 limits to the same number, so the three stores in a fragment
// must be changed together. A value without a row leaves the limits as the printer has them.
constexpr EmbeddedProfileRow kaEmbeddedProfileRows[] = {
    {DataModelIds::VAL_EMBEDDED_PROFILES_AUTOMATIC,
     u" userdict /ordan$automaticCIE1Limit 1.0 put\n userdict /ordan$automaticCIE3Limit 1.0 put\n"
     u" userdict /ordan$automaticCIE4Limit 1.0 put",
     u"Automatic"},
    {DataModelIds::VAL_EMBEDDED_PROFILES_NEVER_USE,
     u" userdict /ordan$automaticCIE1Limit 1e30 put\n userdict /ordan$automaticCIE3Limit 1e30 put\n"
     u" userdict /ordan$automaticCIE4Limit 1e30 put",
     u"Never"},
    {DataModelIds::VAL_EMBEDDED_PROFILES_ALWAYS_USE,
     u" userdict /ordan$automaticCIE1Limit 0.0 put\n userdict /ordan$automaticCIE3Limit 0.0 put\n"
     u" userdict /ordan$automaticCIE4Limit 0.0 put",
     u"Always"},
};

// The list the settings are read from: the whole job, or one collection of it.
AttributeBytesIndexedList SourceList(AttributeBytesReader& roJob, DataModelIds::tagFeatureEnum eFeature) {
  // The job feature is not looked up as a collection: it selects the job's own top-level list.
  if (eFeature == DataModelIds::FEAT_JOB) return roJob.GetAttributeBytesIndexedListRef();
  AttributeBytesIndexedList oCollection;
  // A missing collection gives an empty list, not an error, so callers cannot tell it from a
  // collection with no members.
  if (!roJob.GetAttributeBytesIndexedListRef().GetCollection(AttributeBytesFeatureId(eFeature), oCollection))
    return AttributeBytesIndexedList();
  return oCollection;
}

// The first option of a list-valued member; unspecified when it has none.
LONG FirstOption(const AttributeBytesIndexedList& kroMembers, LONG lFeature) {
  // Only the option at index 0 counts; further options in the list are ignored. A missing list and
  // an empty one both give the unspecified value.
  AttributeBytesIndexedList oValues;
  if (!kroMembers.GetCollection(AttributeBytesFeatureId(lFeature), oValues))
    return DataModelIds::VAL_UNSPECIFIED;
  bool fFound = false;
  const LONG lValue = oValues.GetOptionValueByIndex(0, &fFound);
  return fFound ? lValue : DataModelIds::VAL_UNSPECIFIED;
}

// Common exit of both generators: document set-up, emitted once and again on change, under feature
// 0. The caller's item is refilled for one text after another, so it holds nothing worth keeping
// between calls.
void QueueSetupItem(XPSInsertionCode& roCode, PdlInsertion& roItem, XPdlInsertionData& roList,
                    const CXString& krcsText) {
  // A text that converts to nothing leaves the item untouched, still holding the previous text;
  // queuing only on success keeps that earlier text from going out a second time.
  if (roCode.FillPdlInsertion(roItem, 0, krcsText, XPSInsertionCode::PSINJECT_BEGINSETUP,
                              PdlInsertion::PDLMODE_ONCE_AND_ON_CHANGE, 0))
    roList.AddOrUpdateItem(roItem);
}

}  // namespace xpsinsertioncolour

// Walks the job's custom adjustment sets and queues six items, one per adjustable value, for a set
// whose source has a column. Without the adjustment collection nothing is queued.
void XPSInsertionCode::GeneratePSStringsForColorAdjustments(AttributeBytesReader& roJob, XPdlInsertionData& roList,
                                                            DataModelIds::tagFeatureEnum eFeature) {
  using namespace xpsinsertioncolour;
  PdlInsertion oItem;
  const AttributeBytesIndexedList koSource = SourceList(roJob, eFeature);
  AttributeBytesIndexedList oSets;
  if (!koSource.GetCollection(AttributeBytesFeatureId(DataModelIds::FEAT_ADJUST_CUSTOM_COLOR_COL), oSets))
    return;
  const DWORD dwCount = oSets.GetNumberOfAttributeBytes();
  for (DWORD dwIndex = 0; dwIndex < dwCount; ++dwIndex) {
    AttributeBytesIndexedList oMembers;
    // A set that cannot be read is passed over and the remaining ones are still handled.
    if (!oSets.GetCollectionByIndex(dwIndex, oMembers)) continue;
    const LONG lObject = FirstOption(oMembers, DataModelIds::FEAT_CUSTOM_OBJECT_TYPE);
    LONG lSource = DataModelIds::VAL_UNSPECIFIED;
    // The source space is consulted only when spot emulation is explicitly off; otherwise the set
    // is treated as one for spot colours.
    if (oMembers.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_CUSTOM_SPOT_EMULATION)) ==
        DataModelIds::VAL_CUSTOM_SPOT_EMULATION_NO)
      lSource = FirstOption(oMembers, DataModelIds::FEAT_CUSTOM_SOURCE_SPACE);
    const int iColumn = SourceColumn(lSource);
    // This check also protects the table lookup below from an index of -1.
    if (iColumn < 0) continue;
    // Only the images type selects the first row; another type, or none at all, falls to text and
    // graphics.
    const AdjustmentRow& krRow = kaAdjustmentRows[lObject == DataModelIds::VAL_CUSTOM_OBJECT_TYPE_IMAGES ? 0 : 1][iColumn];
    for (const AdjustmentValue& krValue : kaAdjustmentValues) {
      // The value is not tested, so a zero is queued like other values and writes a neutral 0 into
      // the dictionary. The cast matches the %d of the formats.
      const int iValue = static_cast<int>(oMembers.GetIntegerValue(AttributeBytesFeatureId(krValue.lFeature)));
      CXString csFragment, csOption;
      // The dictionary name becomes part of the format string, so it must not contain a percent
      // sign. For RGB images with lightness 25 the result is "ordan$RGBImagesTransform /Lightness
      // 25 100 div put", under feature OfficeImagesLightness and option 25.
      csFragment.Format((CXString(krRow.pszDictionary) + krValue.pszFragment).GetLpcwstr(), iValue);
      csOption.Format(u"%d", iValue);
      QueueSetupItem(*this, oItem, roList,
                     FormatPpdFeature(CXString(krRow.pszPrefix) + krValue.pszSuffix, csOption, csFragment));
    }
  }
}

// Works in three steps: the source kind picks which two settings to read, the settings' values
// pick rows of kaRenderingRows, and the kind picks the dictionary set in the row. fDefaults
// matters for CMYK only.
void XPSInsertionCode::GeneratePSStringsForColorManagement(AttributeBytesReader& roJob, XPdlInsertionData& roList,
                                                           DataModelIds::tagFeatureEnum eFeature, int iKind,
                                                           bool fDefaults) {
  using namespace xpsinsertioncolour;
  // iKind later indexes the five-entry aeSets, so a number outside the enum must stop here.
  if (iKind < RgbSource || iKind > GraySource) return;
  PdlInsertion oItem;
  const AttributeBytesIndexedList koSource = SourceList(roJob, eFeature);
  LONG lTextFeature = 0, lImageFeature = 0;
  bool fFromWholeJob = false;
  switch (iKind) {
    case RgbSource:
      lTextFeature = DataModelIds::FEAT_UNDEFINED_SOURCE_RGB_TEXT;
      lImageFeature = DataModelIds::FEAT_UNDEFINED_SOURCE_RGB_IMAGES;
      break;
    case CmykSource:
      if (fDefaults) {
        lTextFeature = DataModelIds::FEAT_DEFAULT_UNDEFINED_SOURCE_CMYK_TEXT;
        lImageFeature = DataModelIds::FEAT_DEFAULT_UNDEFINED_SOURCE_CMYK_IMAGES;
        // The CMYK defaults are read from the job's top level even when eFeature names a
        // collection.
        fFromWholeJob = true;
      } else {
        lTextFeature = DataModelIds::FEAT_UNDEFINED_SOURCE_CMYK_TEXT;
        lImageFeature = DataModelIds::FEAT_UNDEFINED_SOURCE_CMYK_IMAGES;
      }
      break;
    case SpotSource:
      lTextFeature = DataModelIds::FEAT_UNDEFINED_SPOT_COLOR_TEXT;
      lImageFeature = DataModelIds::FEAT_UNDEFINED_SPOT_COLOR_IMAGES;
      break;
    case CieSource:
      lTextFeature = DataModelIds::FEAT_RENDERING_INTENT_TEXT;
      lImageFeature = DataModelIds::FEAT_RENDERING_INTENT_IMAGES;
      break;
    default:
      // Gray has no fixed settings of its own: the black configuration says whose to read. iKind
      // stays gray, so the output still follows the gray column. With the RGB choice and a text
      // value of Vivid, the RGB text setting is read but the store goes to
      // ordan$GrayGraphicsTransform under GrayText.
      switch (koSource.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_BLACK_CONFIGURATION))) {
        case DataModelIds::VAL_BLACK_CONFIGURATION_USE_GRAY_SETTINGS:
          lTextFeature = DataModelIds::FEAT_UNDEFINED_SOURCE_GRAY_TEXT;
          lImageFeature = DataModelIds::FEAT_UNDEFINED_SOURCE_GRAY_IMAGES;
          break;
        case DataModelIds::VAL_BLACK_CONFIGURATION_USE_RGB_COLOR_SETTINGS:
          lTextFeature = DataModelIds::FEAT_UNDEFINED_SOURCE_RGB_TEXT;
          lImageFeature = DataModelIds::FEAT_UNDEFINED_SOURCE_RGB_IMAGES;
          break;
        case DataModelIds::VAL_BLACK_CONFIGURATION_USE_CMYK_COLOR_SETTINGS:
          lTextFeature = DataModelIds::FEAT_UNDEFINED_SOURCE_CMYK_TEXT;
          lImageFeature = DataModelIds::FEAT_UNDEFINED_SOURCE_CMYK_IMAGES;
          break;
        // Without one of the three known configurations there is nothing to read, so no gray item
        // is queued.
        default: return;
      }
      break;
  }
  const AttributeBytesIndexedList& kroSettings = fFromWholeJob ? roJob.GetAttributeBytesIndexedListRef() : koSource;

  // The profile item is queued ahead of the intents and does not depend on them: it goes out even
  // when neither intent setting matches a row.
  if (iKind == CieSource) {
    const LONG lProfiles =
        koSource.GetOptionValue(AttributeBytesFeatureId(DataModelIds::FEAT_EMBEDDED_PROFILES));
    for (const EmbeddedProfileRow& krRow : kaEmbeddedProfileRows)
      if (krRow.lValue == lProfiles)
        QueueSetupItem(*this, oItem, roList,
                       FormatPpdFeature(u"CIEApplyEmbeddedProfiles", krRow.pszOption, krRow.pszFragment));
  }
  // Text and graphics first, then images; the two are looked up separately, so one may give an
  // item while the other gives none.
  for (int iClass = 0; iClass < 2; ++iClass) {
    const LONG lValue =
        kroSettings.GetOptionValue(AttributeBytesFeatureId(iClass == 0 ? lTextFeature : lImageFeature));
    for (const RenderingRow& krRow : kaRenderingRows) {
      if (krRow.lValue != lValue) continue;
      const DictionarySet eSet = krRow.aeSets[iKind];
      // The value is known but does not apply to this source kind. Leaving here also keeps NoSet,
      // which is -1, from indexing kaDictionarySets.
      if (eSet == NoSet) break;
      const DictionarySetRow& krSet = kaDictionarySets[eSet];
      // Gives dictionary, key, value and `put` in the order PostScript expects. Vivid for RGB text
      // becomes "ordan$RGBGraphicsTransform /Intent /Vivid put", under feature OfficeColorText and
      // option Vivid.
      const CXString csFragment =
          CXString(iClass == 0 ? krSet.pszTextDictionary : krSet.pszImageDictionary) + u" " + krRow.pszIntent + u" put";
      QueueSetupItem(*this, oItem, roList,
                     FormatPpdFeature(iClass == 0 ? krSet.pszTextFeature : krSet.pszImageFeature, krRow.pszOption,
                                      csFragment));
      break;
    }
  }
}
