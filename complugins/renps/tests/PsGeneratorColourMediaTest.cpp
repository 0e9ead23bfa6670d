// The shared colour and media generators of the insertion code, each alone:
// colour adjustments, colour management per source kind and the media-class
// request of a media type.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataModelIds.h"
#include "PsInsertionCodeTestSupport.h"

namespace DM = DataModelIds;

namespace psgeneratorcolourmediatest {

using psinsertioncodetest::Code;

// Fixture that drives the shared generators directly: a test fills the job's attribute list,
// creates a Code on the workflow without running its Initialize, and calls one generator between
// StartUpdate and UpdateDone. Whatever a generator needs beyond the job, such as the colour
// capability, has to be set on the Code by the test. The static helpers build the nested attribute
// records that the generators read.
class PsGeneratorColourMediaTest : public psinsertioncodetest::PsInsertionCodeTest {
 protected:
  // The expected text comes from the same FormatPpdFeature that Code offers, so a change to the
  // frame around a feature would move these expectations along with it. The frame itself is pinned
  // by the first case of the adjustment table and the first case of the intent table, which spell
  // it out byte for byte.
  static std::string Feature(const char16_t* pszFeature, const char16_t* pszOption, const char16_t* pszCode) {
    return Code::FormatPpdFeature(pszFeature, pszOption, pszCode).GetAsMultiByte(0).data();
  }
  static AttributeBytes OptionRecord(LONG lFeature, LONG lValue) {
    return AttributeBytes(AttributeBytesFeatureId(lFeature), AttributeBytesOptionValue(AttributeBytesValueId(lValue)));
  }
  // A value's position in the vector becomes its list item id, so {9636, 9635} stores 9636 as item
  // 0 and 9635 as item 1. The case about the first object type and source depends on that order.
  static AttributeBytes OptionListRecord(LONG lFeature, const std::vector<LONG>& krvValues) {
    AttributeBytesRawList oValues;
    for (size_t i = 0; i < krvValues.size(); ++i)
      oValues.AddAttributeBytes(AttributeBytes(AttributeBytesListOfValuesItemId(static_cast<LONG>(i)),
                                               AttributeBytesOptionValue(AttributeBytesValueId(krvValues[i]))));
    return AttributeBytes(AttributeBytesFeatureId(lFeature), AttributeBytesListValue(1, oValues));
  }
  // One adjustment set: object types, spot emulation (0 none), source spaces, lightness and cyan-red.
  static AttributeBytesRawList AdjustmentSet(const std::vector<LONG>& krvObjects, LONG lSpot,
                                             const std::vector<LONG>& krvSources, LONG lLightness, LONG lCyanRed) {
    AttributeBytesRawList oSet;
    // An empty vector leaves the whole record out instead of storing an empty list, and a spot
    // value of 0 does the same for the emulation. The generator then meets an absent attribute,
    // which is what the case without objects and sources tests. Lightness and cyan-red are stored
    // even when they are 0.
    if (!krvObjects.empty())
      oSet.AddAttributeBytes(OptionListRecord(DM::FEAT_CUSTOM_OBJECT_TYPE, krvObjects));
    if (lSpot != 0) oSet.AddAttributeBytes(OptionRecord(DM::FEAT_CUSTOM_SPOT_EMULATION, lSpot));
    if (!krvSources.empty())
      oSet.AddAttributeBytes(OptionListRecord(DM::FEAT_CUSTOM_SOURCE_SPACE, krvSources));
    oSet.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ADJUST_LIGHTNESS), AttributeBytesIntegerValue(lLightness)));
    oSet.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ADJUST_CYAN_RED), AttributeBytesIntegerValue(lCyanRed)));
    return oSet;
  }
  // The sets as adjust-custom-color-col, in the whole job or in kvnd-custom-config-color-adjustments-col.
  void AdjustmentSets(const std::vector<AttributeBytesRawList>& krvSets, bool fInCollection, bool fWithNonList = false) {
    AttributeBytesRawList oSets;
    // One counter numbers the plain option and the sets, so the item ids stay consecutive. With
    // fWithNonList the option takes id 0 and the first set id 1; without it the first set is item
    // 0.
    LONG lIndex = 0;
    if (fWithNonList)
      oSets.AddAttributeBytes(AttributeBytes(AttributeBytesListOfValuesItemId(lIndex++),
                                             AttributeBytesOptionValue(AttributeBytesValueId(DataModelIds::VAL_CUSTOM_OBJECT_TYPE_IMAGES))));
    for (const AttributeBytesRawList& krSet : krvSets)
      oSets.AddAttributeBytes(AttributeBytes(AttributeBytesListOfValuesItemId(lIndex++), AttributeBytesListValue(1, krSet)));
    // The sets go to one place only, either straight into the job or one level deeper inside the
    // collection. A generator told to look in the other place must therefore find nothing, which
    // the tests use to prove that the place is respected.
    if (!fInCollection) {
      List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ADJUST_CUSTOM_COLOR_COL), AttributeBytesListValue(1, oSets));
      return;
    }
    AttributeBytesRawList oCollection;
    oCollection.AddAttributeBytes(AttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_ADJUST_CUSTOM_COLOR_COL), AttributeBytesListValue(1, oSets)));
    List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_CUSTOM_CONFIG_COLOR_ADJUSTMENTS_COL), AttributeBytesListValue(1, oCollection));
  }
  // Counts the items of every insertion point and mode, unlike At, which is asked for one point.
  // An expected count thus also rules out stray items queued somewhere else.
  static size_t CountItems(const XPdlInsertionData& kroList) { return kroList.m_lstItems.size(); }
};

// The source picks the row: 9645 the Office features, 9646 PressMatch, 9647 CIE and 9648 Gray. The
// object picks the transform, and text uses the one named Graphics. Spot value 9641 wins over the
// source, so CMYK images end in SpotColorImages; with 9640 and no source the set also counts as
// spot, and a missing object counts as text. A source that has no row queues nothing at all.
// Cyan-red is divided by -100, so -15 gives 0.15, while a lightness of 20 gives 0.2.
TEST_F(PsGeneratorColourMediaTest, EachAdjustmentSetStoresItsSixValuesIntoTheRowOfItsObjectAndSource) {
  Product(u"T", u"QT01");
  struct Case {
    const char* pszName;
    std::vector<LONG> vObjects;
    LONG lSpot;
    std::vector<LONG> vSources;
    bool fInCollection;
    std::string strFirst;  // lightness item; empty: nothing queued
    std::string strCyanRed;
  } const kCases[] = {
      {"images rgb", {9635}, 9640, {9645}, false,
       "\nfeaturebegin{\n%%BeginFeature: *OfficeImagesLightness 20\n\tordan$RGBImagesTransform /Lightness 20 100 div "
       "put\n%%EndFeature\n}featurecleanup\n",
       Feature(u"OfficeImagesCyanRed", u"-15", u"ordan$RGBImagesTransform /CastCyan -15 -100 div put")},
      {"text rgb in the collection", {9636}, 9640, {9645}, true,
       Feature(u"OfficeTextLightness", u"20", u"ordan$RGBGraphicsTransform /Lightness 20 100 div put"),
       Feature(u"OfficeTextCyanRed", u"-15", u"ordan$RGBGraphicsTransform /CastCyan -15 -100 div put")},
      {"spot emulation yes ignores cmyk", {9635}, 9641, {9646}, false,
       Feature(u"SpotColorImagesLightness", u"20", u"ordan$SpotImagesTransform /Lightness 20 100 div put"),
       Feature(u"SpotColorImagesCyanRed", u"-15", u"ordan$SpotImagesTransform /CastCyan -15 -100 div put")},
      {"no emulation without a source is spot", {}, 9640, {}, false,
       Feature(u"SpotColorTextLightness", u"20", u"ordan$SpotGraphicsTransform /Lightness 20 100 div put"),
       Feature(u"SpotColorTextCyanRed", u"-15", u"ordan$SpotGraphicsTransform /CastCyan -15 -100 div put")},
      {"only the first object type and source count", {9636, 9635}, 9640, {9648, 9645}, false,
       Feature(u"GrayTextLightness", u"20", u"ordan$GrayGraphicsTransform /Lightness 20 100 div put"),
       Feature(u"GrayTextCyanRed", u"-15", u"ordan$GrayGraphicsTransform /CastCyan -15 -100 div put")},
      {"cmyk images", {9635}, 9640, {9646}, false,
       Feature(u"PressMatchImagesLightness", u"20", u"ordan$CMYKImagesTransform /Lightness 20 100 div put"),
       Feature(u"PressMatchImagesCyanRed", u"-15", u"ordan$CMYKImagesTransform /CastCyan -15 -100 div put")},
      {"cie text", {9636}, 9640, {9647}, false,
       Feature(u"CIEColorTextLightness", u"20", u"ordan$CIEGraphicsTransform /Lightness 20 100 div put"),
       Feature(u"CIEColorTextCyanRed", u"-15", u"ordan$CIEGraphicsTransform /CastCyan -15 -100 div put")},
      {"a source without a row", {9635}, 9640, {9635}, false, "", ""},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    // The job belongs to the fixture and outlives a table row. Without a fresh list, the
    // collection stored by the second case would still be there for the cases after it.
    m_oJob.m_oList = AttributeBytesIndexedList();
    AdjustmentSets({AdjustmentSet(k.vObjects, k.lSpot, k.vSources, 20, -15)}, k.fInCollection);
    XPdlInsertionData oList;
    oList.StartUpdate();
    Code oCode(m_apoWorkflow.get());
    // The third argument tells the generator where to look: 675 goes with the sets stored in the
    // collection, 2 with the sets stored directly in the job. It has to agree with fInCollection,
    // otherwise nothing would be found.
    oCode.GeneratePSStringsForColorAdjustments(m_oJob, oList, static_cast<DataModelIds::tagFeatureEnum>(k.fInCollection ? 675 : 2));
    oList.UpdateDone();
    // A refused set must leave the list empty, not hold items with blank text. The loop moves on
    // here because the checks below take iterators into the list.
    if (k.strFirst.empty()) {
      EXPECT_EQ(CountItems(oList), 0u);
      continue;
    }
    // This has to stop the test when it fails: the code below steps to the fourth and fifth items,
    // and with a shorter list those iterators would run past the end.
    ASSERT_EQ(CountItems(oList), 6u);
    for (const PdlInsertion& krItem : oList.m_lstItems) {
      EXPECT_EQ(krItem.iFeatUniqueId, 0);
      EXPECT_EQ(krItem.dwInsertionPoint, Code::PSINJECT_BEGINSETUP);
      EXPECT_EQ(krItem.eMode, PdlInsertion::PDLMODE_ONCE_AND_ON_CHANGE);
    }
    auto it = oList.m_lstItems.begin();
    EXPECT_EQ(psinsertioncodetest::Bytes(it->bbData), k.strFirst);
    // The order in which the six values are queued is part of the expectation: lightness is item
    // 0, cyan-red item 3 and magenta item 4. Reordering the generator's output would break this
    // step even with correct texts.
    std::advance(it, 3);
    EXPECT_EQ(psinsertioncodetest::Bytes(it->bbData), k.strCyanRed);
    // Contrast, saturation and the other casts read 0 when absent.
    EXPECT_NE(psinsertioncodetest::Bytes(std::next(it)->bbData).find("/CastMagenta 0 -100 div put"), std::string::npos);
  }
}

// The two sets differ only in lightness, 1 and 2, so that value tells them apart in the output.
// The plain option in front of them must be passed over without ending the walk. Two sets of six
// items make 12, and the second set starts at index 6.
TEST_F(PsGeneratorColourMediaTest, NonListElementsAreSkippedAndEverySetIsQueuedInOrder) {
  Product(u"T", u"QT01");
  AdjustmentSets({AdjustmentSet({9635}, 9640, {9645}, 1, 0), AdjustmentSet({9635}, 9640, {9645}, 2, 0)}, false, true);
  XPdlInsertionData oList;
  oList.StartUpdate();
  Code oCode(m_apoWorkflow.get());
  // This call supplies all the items. The call after it names the collection, which this job does
  // not have, and must add nothing, so the count of 12 below covers both calls.
  oCode.GeneratePSStringsForColorAdjustments(m_oJob, oList, DM::FEAT_JOB);
  // Absent where the caller looks: nothing.
  oCode.GeneratePSStringsForColorAdjustments(m_oJob, oList,
                                             DM::FEAT_CUSTOM_CONFIG_COLOR_ADJUSTMENTS_COL);
  oList.UpdateDone();
  ASSERT_EQ(CountItems(oList), 12u);
  EXPECT_NE(psinsertioncodetest::Bytes(oList.m_lstItems.front().bbData).find("/Lightness 1 100 div"), std::string::npos);
  EXPECT_NE(psinsertioncodetest::Bytes(std::next(oList.m_lstItems.begin(), 6)->bbData).find("/Lightness 2 100 div"),
            std::string::npos);
}

// The same intent value can be accepted for one source kind and refused for another:
// monochrome-grayscale writes Black-and-White under CMYK and nothing under gray. A refused text
// setting does not hold back the images setting. Under RGB the monochrome images value is written
// to the gray transform. Gray depends on the black configuration: with the RGB settings it reads
// the RGB features but writes GrayImages, and without any configuration it writes nothing.
TEST_F(PsGeneratorColourMediaTest, EachSourceKindWritesTheIntentsItsTableAllows) {
  Product(u"T", u"QT01");
  struct Case {
    const char* pszName;
    int iKind;
    bool fDefaults;
    std::vector<std::pair<LONG, LONG>> vSettings;  // feature, value in the whole job
    std::string strExpected;                       // everything queued at the set-up
  } const kCases[] = {
      {"rgb srgb text",
       Code::RgbSource,
       false,
       {{DM::FEAT_UNDEFINED_SOURCE_RGB_TEXT, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB}},
       "\nfeaturebegin{\n%%BeginFeature: *OfficeColorText sRGB-Display\n\tordan$RGBGraphicsTransform /Intent "
       "/Display-sRGB put\n%%EndFeature\n}featurecleanup\n"},
      {"rgb swop text is refused, images still go",
       Code::RgbSource,
       false,
       {{DM::FEAT_UNDEFINED_SOURCE_RGB_TEXT, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SWOP},
        {DM::FEAT_UNDEFINED_SOURCE_RGB_IMAGES, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_VIVID_RGB}},
       Feature(u"OfficeColorImages", u"Vivid", u"ordan$RGBImagesTransform /Intent /Vivid put")},
      {"lcd-rgb",
       Code::RgbSource,
       false,
       {{DM::FEAT_UNDEFINED_SOURCE_RGB_IMAGES, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_LCD_RGB}},
       Feature(u"OfficeColorImages", u"LCD-Display", u"ordan$RGBImagesTransform /Intent/Display-LCD put")},
      {"lcd-display",
       Code::RgbSource,
       false,
       {{DM::FEAT_UNDEFINED_SOURCE_RGB_IMAGES, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_LCD_DISPLAY}},
       Feature(u"OfficeColorImages", u"LCD-Display", u"ordan$RGBImagesTransform /Intent/Display-LCD put")},
      {"monochrome images always address gray",
       Code::RgbSource,
       false,
       {{DM::FEAT_UNDEFINED_SOURCE_RGB_IMAGES, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE_IMAGES}},
       Feature(u"GrayImages", u"Monochrome-Images", u"ordan$GrayImagesTransform /Intent/Mono-Image put")},
      {"cie srgb gives nothing, perceptual the cie set",
       Code::CieSource,
       false,
       {{DM::FEAT_RENDERING_INTENT_TEXT, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB},
        {DM::FEAT_RENDERING_INTENT_IMAGES, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_PERCEPTUAL}},
       Feature(u"CIEColorImages", u"Perceptual", u"ordan$CIEImagesTransform /Intent /CIE-Perceptual put")},
      {"cie profiles come first",
       Code::CieSource,
       false,
       {{DM::FEAT_EMBEDDED_PROFILES, DM::VAL_EMBEDDED_PROFILES_NEVER_USE},
        {DM::FEAT_RENDERING_INTENT_TEXT, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_PERCEPTUAL}},
       Feature(u"CIEApplyEmbeddedProfiles", u"Never",
               u" userdict /ordan$automaticCIE1Limit 1e30 put\n userdict /ordan$automaticCIE3Limit 1e30 put\n"
               u" userdict /ordan$automaticCIE4Limit 1e30 put") +
           Feature(u"CIEColorText", u"Perceptual",
                   u"ordan$CIEGraphicsTransform /Intent /CIE-Perceptual put")},
      {"monochrome-grayscale under gray",
       Code::GraySource,
       false,
       {{DM::FEAT_BLACK_CONFIGURATION, DM::VAL_BLACK_CONFIGURATION_USE_GRAY_SETTINGS},
        {DM::FEAT_UNDEFINED_SOURCE_GRAY_TEXT, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE}},
       ""},
      {"monochrome-grayscale under cmyk",
       Code::CmykSource,
       false,
       {{DM::FEAT_UNDEFINED_SOURCE_CMYK_TEXT, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE}},
       Feature(u"PressMatchText", u"Black-and-White", u"ordan$CMYKGraphicsTransform /Intent/Gray put")},
      {"gray with the rgb settings",
       Code::GraySource,
       false,
       {{DM::FEAT_BLACK_CONFIGURATION, DM::VAL_BLACK_CONFIGURATION_USE_RGB_COLOR_SETTINGS},
        {DM::FEAT_UNDEFINED_SOURCE_RGB_IMAGES, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_VIVID_RGB}},
       Feature(u"GrayImages", u"Vivid", u"ordan$GrayImagesTransform /Intent /Vivid put")},
      {"gray without a black configuration",
       Code::GraySource,
       false,
       {{DM::FEAT_UNDEFINED_SOURCE_GRAY_TEXT, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SWOP},
        {DM::FEAT_UNDEFINED_SOURCE_GRAY_IMAGES, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SWOP}},
       ""},
      {"spot commercial",
       Code::SpotSource,
       false,
       {{DM::FEAT_UNDEFINED_SPOT_COLOR_TEXT, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_COMMERCIAL}},
       Feature(u"SpotColorText", u"Commercial",
               u"ordan$SpotGraphicsTransform /Intent /Commerical-Coated put")},
      {"the cmyk preset reads the defaults only",
       Code::CmykSource,
       true,
       {{DM::FEAT_UNDEFINED_SOURCE_CMYK_TEXT, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SWOP},
        {DM::FEAT_UNDEFINED_SOURCE_CMYK_IMAGES, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SWOP},
        {DM::FEAT_DEFAULT_UNDEFINED_SOURCE_CMYK_IMAGES, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ISO_COATED}},
       Feature(u"PressMatchImages", u"ISO-Coated", u"ordan$CMYKImagesTransform /Intent /ISO-Coated put")},
      {"a kind outside the five", 5, false, {{DM::FEAT_UNDEFINED_SOURCE_RGB_TEXT, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB}}, ""},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.pszName);
    m_oJob.m_oList = AttributeBytesIndexedList();
    // The pairs are stored in the order of the table, but the output follows the generator's own
    // order: embedded profiles precede the text intent, as the case on CIE profiles expects.
    for (const auto& krSetting : k.vSettings) Option(krSetting.first, krSetting.second);
    XPdlInsertionData oList;
    oList.StartUpdate();
    Code oCode(m_apoWorkflow.get());
    // With fDefaults the generator reads the default features in place of the job's own. In the
    // preset case the job asks for SWOP for text and images, yet only the ISO-Coated default for
    // images may appear.
    oCode.GeneratePSStringsForColorManagement(m_oJob, oList, DM::FEAT_JOB, k.iKind, k.fDefaults);
    oList.UpdateDone();
    // The whole text at the begin set-up point is compared, not searched, so a missing item, an
    // extra item and a wrong order all fail. An empty expectation means that the kind wrote
    // nothing there.
    EXPECT_EQ(At(oList, Code::PSINJECT_BEGINSETUP), k.strExpected);
  }
}

TEST_F(PsGeneratorColourMediaTest, IntentsOutsideTheTableGiveNothingForAnyKind) {
  Product(u"T", u"QT01");
  for (LONG lValue : {6202L, 9517L, 5001L}) {
    // The loop covers all source kinds only as long as the enumerators stay consecutive, with
    // RgbSource first and GraySource last. A kind added behind GraySource would not be tested
    // here.
    for (int iKind = Code::RgbSource; iKind <= Code::GraySource; ++iKind) {
      SCOPED_TRACE(std::to_string(lValue) + "/" + std::to_string(iKind));
      m_oJob.m_oList = AttributeBytesIndexedList();
      // Without a black configuration the gray kind writes nothing whatever its settings are, as
      // the table above shows. Setting it here makes the gray kind really look up the value, so
      // that an empty result says something about the value.
      Option(DM::FEAT_BLACK_CONFIGURATION, DM::VAL_BLACK_CONFIGURATION_USE_GRAY_SETTINGS);
      // The value goes into the text and image features of all kinds at once. Whichever feature a
      // kind reads, it finds the same unsupported value, so one job serves the whole inner loop.
      for (LONG lFeature : {123L, 125L, 126L, 128L, 129L, 131L, 135L, 136L, 293L, 295L}) Option(lFeature, lValue);
      XPdlInsertionData oList;
      oList.StartUpdate();
      Code oCode(m_apoWorkflow.get());
      oCode.GeneratePSStringsForColorManagement(m_oJob, oList, DM::FEAT_JOB, iKind, false);
      oList.UpdateDone();
      EXPECT_EQ(CountItems(oList), 0u);
    }
  }
}

// The collection asks for Vivid and the job itself for sRGB. Because the two differ, the output
// shows which place was read: /Display-sRGB would mean that the generator had fallen back to the
// job.
TEST_F(PsGeneratorColourMediaTest, TheCustomCollectionIsReadWhenTheCallerNamesIt) {
  Product(u"T", u"QT01");
  AttributeBytesRawList oCollection;
  oCollection.AddAttributeBytes(OptionRecord(DM::FEAT_UNDEFINED_SOURCE_RGB_TEXT, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_VIVID_RGB));
  List().SetAttributeBytes(AttributeBytesFeatureId(DataModelIds::FEAT_CUSTOM_CONFIG_COLOR_ADJUSTMENTS_COL), AttributeBytesListValue(1, oCollection));
  Option(DM::FEAT_UNDEFINED_SOURCE_RGB_TEXT, DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_SRGB);  // the job's own setting is not the collection's
  XPdlInsertionData oList;
  oList.StartUpdate();
  Code oCode(m_apoWorkflow.get());
  oCode.GeneratePSStringsForColorManagement(m_oJob, oList, DM::FEAT_CUSTOM_CONFIG_COLOR_ADJUSTMENTS_COL,
                                            Code::RgbSource, false);
  oList.UpdateDone();
  EXPECT_EQ(At(oList, Code::PSINJECT_BEGINSETUP),
            Feature(u"OfficeColorText", u"Vivid", u"ordan$RGBGraphicsTransform /Intent /Vivid put"));
}

// Colour capability can change the class for one media type: 6808 gives (fine) on a colour printer
// and (fine thick2) on a monochrome one. Custom types are numbered as value minus 10649, so 10650
// is type 1 and 10799 is type 150, while the neighbours 10649 and 10800 give nothing. Value 5001
// still queues an item, a comment that says no command was generated, and so counts as success.
TEST_F(PsGeneratorColourMediaTest, AMediaTypeBecomesItsPrintersMediaClass) {
  struct Case {
    LONG lValue;
    bool fColour;
    std::string strItem;  // empty: nothing queued, false
  } const kCases[] = {
      {6808, true, Feature(u"MediaType", u"Bond", u"1 dict dup /MediaClass(fine) put setpagedevice")},
      {6808, false, Feature(u"MediaType", u"Bond", u"1 dict dup /MediaClass(fine thick2) put setpagedevice")},
      {10650, true,
       Feature(u"MediaType", u"custom-media-type-1", u"1 dict dup /MediaClass(custom-media-type-1) put setpagedevice")},
      {10799, true,
       Feature(u"MediaType", u"custom-media-type-150",
               u"1 dict dup /MediaClass(custom-media-type-150) put setpagedevice")},
      {10649, true, ""},
      {10800, true, ""},
      {5001, true, "%%BeginFeature: *MediaType Unspecified - No command generated %%EndFeature\n"},
      {6830, true, Feature(u"MediaType", u"Colored Paper", u"1 dict dup /MediaClass(colored) put setpagedevice")},
      {9239, true, ""},
      {6854, true, ""},
      {9247, true, Feature(u"MediaType", u"Heavyweight Labels", u"1 dict dup /MediaClass(label2) put setpagedevice")},
      {6838, true, Feature(u"MediaType", u"PlainReloaded", u"1 dict dup/MediaClass(used) put setpagedevice")},
      {6863, true,
       Feature(u"MediaType", u"HeavyweightReloaded",
               u"2 dict dup /ManualFeed true put dup /MediaClass(thick1 side2) put setpagedevice")},
      {10401, true,
       Feature(u"MediaType", u"Extra Heavyweight Pre-printed S1",
               u"1 dict dup /MediaClass(preprinted thick2[s1]) put setpagedevice")},
  };
  Product(u"T", u"QT01");
  for (const Case& k : kCases) {
    SCOPED_TRACE(std::to_string(k.lValue) + (k.fColour ? " colour" : " mono"));
    XPdlInsertionData oList;
    oList.StartUpdate();
    Code oCode(m_apoWorkflow.get());
    // Initialize is not called in this test, so the capability that selects the media class is set
    // by hand before the generator runs.
    oCode.m_fColorCapable = k.fColour;
    PdlInsertion oItem;
    // The return value must agree with the list: true exactly when an item was queued. A caller
    // can therefore rely on it without looking into the list.
    EXPECT_EQ(oCode.GeneratePSStringForMediaType(oItem, oList, static_cast<DataModelIds::tagValueEnum>(k.lValue)),
              !k.strItem.empty());
    oList.UpdateDone();
    ASSERT_EQ(CountItems(oList), k.strItem.empty() ? 0u : 1u);
    if (k.strItem.empty()) continue;
    const PdlInsertion& krItem = oList.m_lstItems.front();
    // The item is keyed with feature id 175 and may go into any set-up section. The key lets a
    // later rebuild meet the same entry again, and the insertion point lets a changed media class
    // come out at a page set-up.
    EXPECT_EQ(krItem.iFeatUniqueId, 175);
    EXPECT_EQ(krItem.dwInsertionPoint, static_cast<DWORD>(PDLINSERT_ANYSETUP));
    EXPECT_EQ(krItem.eMode, PdlInsertion::PDLMODE_ONCE_AND_ON_CHANGE);
    EXPECT_EQ(psinsertioncodetest::Bytes(krItem.bbData), k.strItem);
  }
}

// One list and one item go through three updates, as when settings change between pages. The reads
// with At belong to the scenario: the first text goes out at the job set-up, the same text must
// not come out again at page 2, and the new text has to appear at page 3.
TEST_F(PsGeneratorColourMediaTest, ARebuildReplacesTheMediaClassOnlyWhenItsTextChanged) {
  Product(u"T", u"QT01");
  XPdlInsertionData oList;
  Code oCode(m_apoWorkflow.get());
  PdlInsertion oItem;
  oList.StartUpdate();
  oCode.GeneratePSStringForMediaType(oItem, oList, DM::VAL_MEDIA_TYPE_STATIONERY);
  oList.UpdateDone();
  EXPECT_NE(At(oList, Code::PSINJECT_BEGINSETUP).find("(stationary)"), std::string::npos);
  oList.StartUpdate();
  // The result is true although nothing changed. It tells that the media type has a command, not
  // that something new will be written.
  EXPECT_TRUE(oCode.GeneratePSStringForMediaType(oItem, oList, DM::VAL_MEDIA_TYPE_STATIONERY));
  oList.UpdateDone();
  EXPECT_EQ(At(oList, Code::PSINJECT_BEGINPAGESETUP, 2), "");
  oList.StartUpdate();
  oCode.GeneratePSStringForMediaType(oItem, oList, DM::VAL_MEDIA_TYPE_TRANSPARENCY);
  oList.UpdateDone();
  EXPECT_NE(At(oList, Code::PSINJECT_BEGINPAGESETUP, 3).find("(transparency)"), std::string::npos);
  // The later texts took the place of the first one. An item added per update would leave three
  // here, and an outdated media class could still reach the printer.
  EXPECT_EQ(CountItems(oList), 1u);
}

}  // namespace psgeneratorcolourmediatest
