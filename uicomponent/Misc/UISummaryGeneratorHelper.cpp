/*
 * Builds summary texts that no single setting can supply, by reading several features of the data
 * model and joining loaded text resources. The public methods extend a feature list or setting
 * they are given into full paths, read the values through the shared feature services and map them
 * to text ids. Gloss and white ink run through one routine driven by a table of ids, so the two
 * differ in data alone. The methods assign no member, so they do not depend on the order in which
 * they are called.
 */
#include "UISummaryGeneratorHelper.h"

#include "DataModelFeatureServices.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "SettingIdentifier.h"
#include "TextResourceLoader.h"
#include "UIEntryControlData.h"
#include "UISummaryGenerator.h"
#include "ValueId.h"
#include "FeatureId.h"

namespace {

namespace DM = DataModelIds;

// Rows of (value, text id).
UINT HelperTextFor(const int32_t (*p)[2], size_t n, int32_t iValue) {
  for (size_t i = 0; i < n; ++i)
    if (p[i][0] == iValue) return static_cast<UINT>(p[i][1]);
  // 0 means that no row matched. HelperLoad turns it into an empty string, so a value missing from
  // a table shortens the text and loads nothing.
  return 0;
}

CXString HelperLoad(UINT u) { return u != 0 ? TextResourceLoader::LoadStringW(u) : CXString(); }

// Pushes the features in the order given, outermost first, onto a copy of the list's own path.
// {FEAT_MEDIA_COL, FEAT_MEDIA_SIDES_COATED} thus addresses the sides inside the media collection
// of that list.
SettingIdentifier HelperUnder(const ListOfFeaturesRef& kroList, std::initializer_list<int32_t> il) {
  SettingIdentifier o = kroList.GetFeatureIdWithContextRef();
  for (int32_t i : il) o.PushFeature(static_cast<DM::tagFeatureEnum>(i));
  return o;
}

// A failed read comes back as VAL_UNSPECIFIED, so callers need one test for both an open setting
// and one that could not be read.
int32_t HelperOption(DataModelFeatureServices* p, const SettingIdentifier& kro) {
  ValueId o;
  if (!p->GetOptionFeature(kro).GetValue(o, DM::E_ASSERT_IF_UNSUPPORTED)) return DM::VAL_UNSPECIFIED;
  return static_cast<int32_t>(o.GetValueEnum());
}

}  // namespace

// The gloss and white-ink features and their texts.
struct UISummaryGeneratorHelper::InkFamily {
  // generateGlossString and generateWhiteString fill these members by position, so a change of
  // order here must be repeated in both tables.
  UINT uHeading;
  int32_t iList, iScope, iLevel, iMode;
  // The row counts 4, 4 and 2 appear again as literals in generateInkString and must change
  // together with these sizes.
  int32_t aScopes[4][2];
  int32_t aLevels[4][2];
  int32_t aModes[2][2];
  int32_t iGraphics, iImages, iText;
};

// Reads the sides first because they decide whether the coating is needed at all. The settings
// come from kroItem, while the item that supplies label and value text is looked up in the control
// data under m_context.
CXString UISummaryGeneratorHelper::generateCoatingString(const ListOfFeaturesRef& kroItem) {
  const int32_t kiSides = HelperOption(
      m_pFeatureServices, HelperUnder(kroItem, {DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIDES_COATED}));
  if (kiSides == DM::VAL_UNSPECIFIED) return CXString();
  if (kiSides == DM::VAL_MEDIA_SIDES_COATED_UNCOATED) return TextResourceLoader::LoadStringW(2916);
  const CXString kcsSuffix = kiSides == DM::VAL_MEDIA_SIDES_COATED_ONE_SIDED ? HelperLoad(27) : kiSides == DM::VAL_MEDIA_SIDES_COATED_TWO_SIDED ? HelperLoad(364) : CXString();
  const SettingIdentifier koCoating = HelperUnder(kroItem, {DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_COATING});
  ValueId oCoating;
  m_pFeatureServices->GetOptionFeature(koCoating).GetValue(oCoating, DM::E_ASSERT_IF_UNSUPPORTED);
  const UISummaryItemRecord* kpItem =
      m_pControlData != nullptr ? m_pControlData->findItemForFeature(m_context, DM::FEAT_MEDIA_COATING)
                                : nullptr;
  // Missing control data and a missing item both arrive here as null. Returning now keeps the null
  // item away from the label and value calls below.
  if (kpItem == nullptr) {
    X_ASSERT((false), u"Feature FEAT_MEDIA_COATING not found in summary data");
    return CXString();
  }
  return UISummaryGenerator::itemLabel(kpItem, DM::FEAT_MEDIA_COATING, true) + u": " +
         UISummaryGenerator::itemValueText(m_pStringGenerator, m_context, kpItem, oCoating, true) + u" - " +
         kcsSuffix;
}

CXString UISummaryGeneratorHelper::generateImageShiftString(const SettingIdentifier& kroDistance) {
  const int32_t kiUnits =
      HelperOption(m_pFeatureServices, HelperUnder(m_context, {DM::FEAT_IMAGE_SHIFT_UNITS}));
  Dimension oDistance;
  m_pFeatureServices->GetDimensionFeature(kroDistance).GetValue(oDistance, DM::E_ASSERT_IF_UNSUPPORTED);
  // Inches serve for every other units value, unspecified included. The millimetre form puts a
  // space before its unit text and the inch form does not: "12.5", a space and text 2493, against
  // "0.50" directly followed by text 539.
  if (kiUnits == DM::VAL_FORM_IMAGE_SHIFT_UNITS_MILLIMETERS)
    return oDistance.GetStringValue(Dimension::UNITS_MMS, 1, 0.499999, false, true) + u" " + HelperLoad(2493);
  return oDistance.GetStringValue(Dimension::UNITS_INCHES, 2, 0.499999, false, true) + HelperLoad(539);
}

CXString UISummaryGeneratorHelper::generateImageShiftText(const ListOfFeaturesRef& kroList,
                                                          const SettingIdentifier& kroShiftOption) {
  if (HelperOption(m_pFeatureServices, kroShiftOption) == DM::VAL_UNSPECIFIED) return CXString();
  const auto kDistance = [&](int32_t iFeature) { return generateImageShiftString(HelperUnder(kroList, {iFeature})); };
  const CXString kcsLabel = HelperLoad(697);
  // The separator is derived from the loaded label, which is why the label is kept in a variable
  // and used twice.
  CXString cs = kcsLabel + UISummaryGenerator::labelSeparator(kcsLabel) + HelperLoad(716) + u" " +
                HelperLoad(2937) + u" " + kDistance(DM::FEAT_X1_IMAGE_SHIFT) + u",  " + HelperLoad(745) +
                u" " + kDistance(DM::FEAT_Y_SIDE1_IMAGE_SHIFT);
  const SettingIdentifier koSides = HelperUnder(kroList, {DM::FEAT_SIDES});
  // Support is asked first because HelperOption reads with E_ASSERT_IF_UNSUPPORTED. A list without
  // a sides feature counts as open and takes the job's sides below.
  int32_t iSides = m_pFeatureServices->IsFeatureSupported(koSides, true) ? HelperOption(m_pFeatureServices, koSides)
                                                                          : static_cast<int32_t>(DM::VAL_UNSPECIFIED);
  // A list that leaves the sides open follows the job's.
  if (iSides == DM::VAL_UNSPECIFIED)
    iSides = HelperOption(m_pFeatureServices, SettingIdentifier(DM::FEAT_SIDES));
  if (iSides == DM::VAL_SIDES_TWO_SIDED_LONG_EDGE || iSides == DM::VAL_SIDES_TWO_SIDED_SHORT_EDGE)
    cs += CXString(u", ") + HelperLoad(3286) + u" " + HelperLoad(2937) + u" " +
          kDistance(DM::FEAT_X_SIDE2_IMAGE_SHIFT) + u",  " + HelperLoad(745) + u" " +
          kDistance(DM::FEAT_Y_SIDE2_IMAGE_SHIFT);
  return cs;
}

// Chooses the text by the leaf of kroSetting: a scope gives the heading and a scope text, a level
// or mode its text alone, and another leaf an empty string. kroItem matters for the scope case,
// where its collection shows whether two scopes are combined.
CXString UISummaryGeneratorHelper::generateInkString(const InkFamily& krFamily, const ListOfFeaturesRef& kroItem,
                                                     const SettingIdentifier& kroSetting) {
  const int32_t kiLeaf = static_cast<int32_t>(kroSetting.GetLeafFeatureEnum());
  OptionFeatureRef oOption = m_pFeatureServices->GetOptionFeature(kroSetting);
  ValueId oValue;
  oOption.GetValue(oValue, DM::E_ASSERT_IF_UNSUPPORTED);
  if (!oOption.IsSpecified()) return CXString();
  const int32_t kiValue = static_cast<int32_t>(oValue.GetValueEnum());
  if (kiLeaf == krFamily.iScope) {
    const CXString kcsHeading = HelperLoad(krFamily.uHeading);
    ListOfValuesRef oList = m_pFeatureServices->GetListOfValues(HelperUnder(kroItem, {krFamily.iList}));
    const unsigned int kuiCount = oList.GetNumItems();
    // With fewer than two entries the setting's own value decides. Gloss for images matches the
    // second scope row and gives text 4643 followed by text 1243. From two entries up, the first
    // two entries decide instead and kiValue is not used.
    if (kuiCount < 2) return kcsHeading + HelperLoad(HelperTextFor(krFamily.aScopes, 4, kiValue));
    int32_t aiScopes[2] = {DM::VAL_UNSPECIFIED, DM::VAL_UNSPECIFIED};
    for (unsigned int i = 0; i < 2; ++i) {
      ValueId o;
      oList.GetListOfFeatures(i)
          .GetOptionFeature(FeatureId(static_cast<DM::tagFeatureEnum>(krFamily.iScope)))
          .GetValue(o, DM::E_ASSERT_IF_UNSUPPORTED);
      aiScopes[i] = static_cast<int32_t>(o.GetValueEnum());
    }
    // True when both scopes lie in {a, b}, in either order: images then text passes just as text
    // then images does.
    const auto kBoth = [&](int32_t a, int32_t b) {
      return (aiScopes[0] == a || aiScopes[0] == b) && (aiScopes[1] == a || aiScopes[1] == b);
    };
    // A later match replaces an earlier one, so the order of the tests counts when both scopes are
    // equal. Graphics with text passes the second test alone and gives 2206. A pair with a
    // full-page flood passes none, and the heading stands alone.
    UINT uText = 0;
    if (kBoth(krFamily.iImages, krFamily.iText)) uText = 1218;
    if (kBoth(krFamily.iGraphics, krFamily.iText)) uText = 2206;
    if (kBoth(krFamily.iGraphics, krFamily.iImages)) uText = 1655;
    return kcsHeading + HelperLoad(uText);
  }
  if (kiLeaf == krFamily.iLevel) return HelperLoad(HelperTextFor(krFamily.aLevels, 4, kiValue));
  if (kiLeaf == krFamily.iMode) return HelperLoad(HelperTextFor(krFamily.aModes, 2, kiValue));
  return CXString();
}

CXString UISummaryGeneratorHelper::generateGlossString(const ListOfFeaturesRef& kroItem,
                                                       const SettingIdentifier& kroSetting) {
  // Built once, on the first call. The values follow the member order of InkFamily: heading, four
  // features, three row tables, then the graphics, images and text scopes used for pairs.
  static const InkFamily s_oGloss{4643,
                                  DM::FEAT_OUTPUT_GLOSS_COL,
                                  DM::FEAT_OUTPUT_GLOSS_SCOPE,
                                  DM::FEAT_OUTPUT_GLOSS_LEVEL,
                                  DM::FEAT_OUTPUT_GLOSS,
                                  {{DM::VAL_OUTPUT_GLOSS_SCOPE_GRAPHICS, 4123},
                                   {DM::VAL_OUTPUT_GLOSS_SCOPE_IMAGES, 1243},
                                   {DM::VAL_OUTPUT_GLOSS_SCOPE_TEXT, 499},
                                   {DM::VAL_OUTPUT_GLOSS_SCOPE_FULL_PAGE_FLOOD, 97}},
                                  {{DM::VAL_OUTPUT_GLOSS_LEVEL_HIGH_GLOSS, 2855},
                                   {DM::VAL_OUTPUT_GLOSS_LEVEL_MAXIMUM_GLOSS, 2723},
                                   {DM::VAL_OUTPUT_GLOSS_LEVEL_MEDIUM_GLOSS, 1392},
                                   {DM::VAL_OUTPUT_GLOSS_LEVEL_MINIMUM_GLOSS, 2638}},
                                  {{DM::VAL_OUTPUT_GLOSS_USE_PDL_CLEAR_COMMANDS, 2933}, {DM::VAL_OUTPUT_GLOSS_OFF, 2859}},
                                  DM::VAL_OUTPUT_GLOSS_SCOPE_GRAPHICS,
                                  DM::VAL_OUTPUT_GLOSS_SCOPE_IMAGES,
                                  DM::VAL_OUTPUT_GLOSS_SCOPE_TEXT};
  return generateInkString(s_oGloss, kroItem, kroSetting);
}

CXString UISummaryGeneratorHelper::generateWhiteString(const ListOfFeaturesRef& kroItem,
                                                       const SettingIdentifier& kroSetting) {
  // Shares the level texts and the graphics, images and text scopes with the gloss table; the
  // heading, the full-page flood and the modes have their own ids.
  static const InkFamily s_oWhite{4764,
                                  DM::FEAT_OUTPUT_WHITE_COL,
                                  DM::FEAT_OUTPUT_WHITE_SCOPE,
                                  DM::FEAT_OUTPUT_WHITE_LEVEL,
                                  DM::FEAT_OUTPUT_WHITE,
                                  {{DM::VAL_OUTPUT_WHITE_SCOPE_GRAPHICS, 4123},
                                   {DM::VAL_OUTPUT_WHITE_SCOPE_IMAGES, 1243},
                                   {DM::VAL_OUTPUT_WHITE_SCOPE_TEXT, 499},
                                   {DM::VAL_OUTPUT_WHITE_SCOPE_FULL_PAGE_FLOOD, 4770}},
                                  {{DM::VAL_OUTPUT_WHITE_LEVEL_HIGH_WHITE, 2855},
                                   {DM::VAL_OUTPUT_WHITE_LEVEL_MAXIMUM_WHITE, 2723},
                                   {DM::VAL_OUTPUT_WHITE_LEVEL_MEDIUM_WHITE, 1392},
                                   {DM::VAL_OUTPUT_WHITE_LEVEL_MINIMUM_WHITE, 2638}},
                                  {{DM::VAL_OUTPUT_WHITE_USE_PDL_WHITE_COMMANDS, 4775}, {DM::VAL_OUTPUT_WHITE_OFF, 4774}},
                                  DM::VAL_OUTPUT_WHITE_SCOPE_GRAPHICS,
                                  DM::VAL_OUTPUT_WHITE_SCOPE_IMAGES,
                                  DM::VAL_OUTPUT_WHITE_SCOPE_TEXT};
  return generateInkString(s_oWhite, kroItem, kroSetting);
}

CXString UISummaryGeneratorHelper::generateColorantString(const ListOfFeaturesRef& kroItem,
                                                          const SettingIdentifier& kroSetting) {
  if (kroSetting.GetLeafFeatureEnum() != DM::FEAT_COLORANT_NAME) return CXString();
  if (!m_pFeatureServices->GetOptionFeature(kroSetting).IsSpecified()) return CXString();
  // An unspecified set name is not the normal set, so the number of colorants then decides.
  const int32_t kiSet = HelperOption(
      m_pFeatureServices, HelperUnder(kroItem, {DM::FEAT_COLORANT_SET_COL, DM::FEAT_COLORANT_SET_NAME}));
  ListOfValuesRef oColorants = m_pFeatureServices->GetListOfValues(
      HelperUnder(kroItem, {DM::FEAT_COLORANT_SET_COL, DM::FEAT_COLORANT_COL}));
  // A set of four or fewer has no fifth colorant to name: nothing past the
  // list is read.
  if (oColorants.GetNumItems() <= 4 || kiSet == DM::VAL_COLORANT_SET_NAME_NORMAL) return TextResourceLoader::LoadStringW(5);
  // Index 4 is the fifth entry, so the count test above must stay ahead of this access.
  const ListOfFeaturesRef koFifth = oColorants.GetListOfFeatures(4);
  ValueId oUse, oName;
  koFifth.GetOptionFeature(FeatureId(DM::FEAT_COLORANT_USE)).GetValue(oUse, DM::E_ASSERT_IF_UNSUPPORTED);
  koFifth.GetOptionFeature(FeatureId(DM::FEAT_COLORANT_NAME)).GetValue(oName, DM::E_ASSERT_IF_UNSUPPORTED);
  // Name value 11151, for example, gives text 752. The row count is computed from the array, so a
  // new row needs no change in the call.
  static const int32_t s_aNames[][2] = {{11097, 4633}, {11098, 4634}, {11099, 4645}, {11152, 3538},
                                        {11151, 752},  {11150, 1148}, {11223, 4763}};
  // A use other than process, unspecified included, takes text 4647. A name without a row adds
  // nothing after it.
  return HelperLoad(oUse.GetValueEnum() == DataModelIds::VAL_COLORANT_USE_PROCESS ? 4676 : 4647) +
         HelperLoad(HelperTextFor(s_aNames, sizeof(s_aNames) / sizeof(s_aNames[0]),
                                  static_cast<int32_t>(oName.GetValueEnum())));
}
