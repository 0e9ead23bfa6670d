#include "UIFeatureSummaryGenerators.h"

#include "DataModelFeatureServices.h"
#include "DimensionFeatureRef.h"
#include "FeatureRef.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "OptionFeatureRef.h"
#include "StringFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIDescriptors.h"
#include "UIEntryControlData.h"
#include "UINaturalLanguageListMolecule.h"
#include "UISummaryGeneratorHelper.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;

CXString FsLoad(UINT u) { return TextResourceLoader::LoadStringW(u); }

const char16_t kszFsSeparatorLine[] = u"------------------------------------------\r\n";

SettingIdentifier FsIds(std::initializer_list<int32_t> il) {
  SettingIdentifier o;
  for (int32_t i : il) o.PushFeature(static_cast<DM::tagFeatureEnum>(i));
  return o;
}

// "    (rows of value, text)": the text of the value, 0 when none.
UINT FsTextFor(std::initializer_list<std::pair<int32_t, UINT>> il, int32_t iValue) {
  for (const auto& kr : il)
    if (kr.first == iValue) return kr.second;
  return 0;
}

CXString FsLoadOrEmpty(UINT u) { return u != 0 ? FsLoad(u) : CXString(); }

}  // namespace

CXString UISingleValueSummaryGenerator::generateSummary() {
  CXString cs;
  if (m_pControlData == nullptr || m_pControlData->kind().iItemCount < 1 || m_pControlData->kind().pItems == nullptr)
    return cs;
  const SettingIdentifier koSetting = makeSettingIdentifierFromReference(m_context, m_pControlData->kind().pItems[0].feature);
  const int32_t kiLeaf = static_cast<int32_t>(koSetting.GetLeafFeatureEnum());
  if (kiLeaf != DM::FEAT_MEDIA_SIZE_OPTION && kiLeaf != DM::FEAT_ZEVOZE_COVERSHEET_MEDIA_SIZE &&
      kiLeaf != DM::FEAT_SIZES_TO_ROTATE && kiLeaf != DM::FEAT_PB_TRIM_SIZE_CUSTOM) {
    addFeatureValue(cs, koSetting, true, CXString());
  } else {
    ValueId oValue;
    readOption(koSetting, oValue);
    if (oValue.GetValueEnum() == DataModelIds::VAL_MEDIA_SIZE_OPTION_MIXED_SIZES)
      cs = koSetting ==
                   FsIds({DM::FEAT_APPLICATION_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION})
               ? FsLoad(2698)
               : oValue.GetDisplayString();
    else
      addPageSizeValue(cs, koSetting, false, CXString());
  }
  const int kcch = cs.GetLength();
  if (kcch >= 2 && cs[kcch - 2] == u'\r' && cs[kcch - 1] == u'\n') cs = cs.Left(kcch - 2);
  return cs;
}

CXString UIDoubleValueSummaryGenerator::generateSummary() {
  CXString cs;
  for (const SummaryEntry& kr : entries()) {
    const int32_t kiLeaf = static_cast<int32_t>(kr.oSetting.GetLeafFeatureEnum());
    if ((kiLeaf != DM::FEAT_COLOR_OUTPUT_CORRECTION && kiLeaf != DM::FEAT_UI_COLOR_OUTPUT_FILL) ||
        kr.iRefType != FEATURE_REF_OPTION_FEATURE)
      continue;
    ValueId oValue;
    readOption(kr.oSetting, oValue);
    const UISummaryItemRecord* kpItem = findItem(kr.oSetting.GetLeafFeatureEnum());
    if (oValue.GetValueEnum() == DM::VAL_UNSPECIFIED || kpItem == nullptr) continue;
    cs += CXString(u"-") + valueText(kpItem, oValue, false) + u"\r\n";
  }
  return cs;
}

CXString UISavedSettingsSummaryGenerator::generateSummary() {
  CXString cs;
  const SettingIdentifier ko = underContext(DM::FEAT_PRIV_UI_SAVED_SETTING_STRING);
  if (!m_pFeatureServices->IsFeatureSupported(ko, true)) return cs;
  if (!m_pFeatureServices->GetStringFeature(ko).GetValue(cs, DM::E_ASSERT_IF_UNSUPPORTED)) cs.Empty();
  return cs;
}

CXString UIFormNameSummaryGenerator::generateSummary() {
  CXString cs;
  const SettingIdentifier koForms(DM::FEAT_FORMS_COL), koForm(DM::FEAT_FORMS_COL, 0u);
  const auto kSpecified = [&](const SettingIdentifier& kro) {
    if (!m_pFeatureServices->IsFeatureSupported(kro, true)) return false;
    OdqUniquePtr<FeatureRef> apo = m_pFeatureServices->GetFeature(kro);
    return apo && apo->IsSpecified();
  };
  if (kSpecified(koForms) && kSpecified(koForm)) {
    SettingIdentifier oName = m_context.GetFeatureIdWithContextRef();
    oName.PushFeature(DM::FEAT_FORMS_COL, 0u);
    oName.PushFeature(DM::FEAT_FORM_NAME);
    if (m_pFeatureServices->IsFeatureSupported(oName, true) &&
        !m_pFeatureServices->GetStringFeature(oName).GetValue(cs, DM::E_ASSERT_IF_UNSUPPORTED))
      cs.Empty();
  }
  if (cs.IsEmpty()) cs = FsLoad(1044);
  return cs;
}

CXString UIColorCorrectionSummaryGenerator::generateSummary() {
  const SettingIdentifier ko(DM::FEAT_COLOR_OUTPUT_CORRECTION);
  if (isSupported(ko) && optionValue(ko) != DM::VAL_UNDEFINED_SOURCE_RGB_IMAGES_CUSTOM_COLOR_CORRECTION) return CXString();
  CXString cs;
  for (const SummaryEntry& kr : entries()) {
    if (kr.oSetting.GetLeafFeatureEnum() == DM::FEAT_COLOR_OUTPUT_CORRECTION ||
        kr.iRefType != FEATURE_REF_OPTION_FEATURE)
      continue;
    const int32_t ki = optionValue(kr.oSetting);
    if (ki != DM::VAL_UNSPECIFIED) cs += optionLine(kr.oSetting, ki);
  }
  return cs;
}

CXString UIColorAdjustmentsSummaryGenerator::generateSummary() {
  CXString csSentences;
  const SettingIdentifier koSentences =
      FsIds({DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_COL, DM::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_STRING});
  const bool kfSentences = isSupported(koSentences);
  if (kfSentences) {
    const ListOfValuesRef koList = m_pFeatureServices->GetListOfValues(koSentences);
    const unsigned int kuiCount = koList.GetNumItems();
    for (unsigned int i = 0; i < kuiCount; ++i)
      csSentences += UINaturalLanguageListMolecule::BuildCBWSentence(koList, i, i + 1 == kuiCount) + u"\r\n";
  }
  CXString csCorrection;
  CXString csAdjustments;
  const bool kfBlackAndWhite =
      isSupported(FsIds({DM::FEAT_DEVICE_BLACK_AND_WHITE_ONLY})) &&
      optionValue(FsIds({DM::FEAT_DEVICE_BLACK_AND_WHITE_ONLY})) == DM::VAL_DEVICE_BLACK_AND_WHITE_ONLY_ENABLED;
  for (const SummaryEntry& kr : entries()) {
    const int32_t kiLeaf = static_cast<int32_t>(kr.oSetting.GetLeafFeatureEnum());
    const int keKind = kr.iRefType;
    if (kiLeaf == DM::FEAT_COLOR_OUTPUT_CORRECTION) {
      if (keKind == FEATURE_REF_OPTION_FEATURE && findItem(DM::FEAT_COLOR_OUTPUT_CORRECTION) != nullptr)
        csCorrection = optionLine(kr.oSetting, optionValue(kr.oSetting));
      continue;
    }
    if (kfBlackAndWhite && (kiLeaf == DM::FEAT_ADJUST_SATURATION || kiLeaf == DM::FEAT_ADJUST_CYAN_RED ||
                            kiLeaf == DM::FEAT_ADJUST_MAGENTA_GREEN || kiLeaf == DM::FEAT_ADJUST_YELLOW_BLUE))
      continue;
    if (keKind == FEATURE_REF_OPTION_FEATURE) {
      csAdjustments += optionLine(kr.oSetting, optionValue(kr.oSetting));
    } else if (keKind == FEATURE_REF_INTEGER_FEATURE) {
      int i = 0;
      if (m_pFeatureServices->GetIntegerFeature(kr.oSetting).GetValue(i, DM::E_ASSERT_IF_UNSUPPORTED))
        addIntegerFeatureAndValue(csAdjustments, kr.oSetting);
    }
  }
  CXString cs = csSentences.IsEmpty() ? csCorrection : csSentences + kszFsSeparatorLine + csCorrection;
  if (!csAdjustments.IsEmpty()) cs += kfSentences ? CXString(kszFsSeparatorLine) + csAdjustments : csAdjustments;
  return cs;
}

CXString UIPSGFullColorSummaryGenerator::generateSummary() {
  CXString cs;
  for (int32_t i : {DM::FEAT_ADJUST_LIGHTNESS, DM::FEAT_ADJUST_CONTRAST, DM::FEAT_ADJUST_SATURATION,
                    DM::FEAT_ADJUST_CYAN_RED, DM::FEAT_ADJUST_MAGENTA_GREEN, DM::FEAT_ADJUST_YELLOW_BLUE})
    addIntegerFeatureAndValue(cs, underContext(i));
  addFeatureAndValue(cs, underContext(DM::FEAT_TRAPPING), CXString());
  if (optionValue(underContext(DM::FEAT_TRAPPING)) != DM::VAL_TRAPPING_OFF)
    for (int32_t i : {DM::FEAT_TRAP_WIDTH_FAST, DM::FEAT_TRAP_WIDTH_SLOW})
      addIntegerFeatureAndValue(cs, underContext(i));
  for (int32_t i :
       {DM::FEAT_BLACK_OVERPRINT, DM::FEAT_UNDEFINED_SOURCE_RGB_IMAGES, DM::FEAT_UNDEFINED_SOURCE_RGB_TEXT,
        DM::FEAT_RGB_MONOCHROME_GRAYLINE_MAPPING, DM::FEAT_UNDEFINED_SOURCE_CMYK_IMAGES,
        DM::FEAT_UNDEFINED_SOURCE_CMYK_TEXT, DM::FEAT_UNDEFINED_SOURCE_GRAY_IMAGES,
        DM::FEAT_UNDEFINED_SOURCE_GRAY_TEXT, DM::FEAT_PURE_PRIMARIES_IMAGES, DM::FEAT_PURE_PRIMARIES_TEXT,
        DM::FEAT_COLOR_DESTINATION_PROFILE_FRONT, DM::FEAT_RENDERING_INTENT_IMAGES,
        DM::FEAT_RENDERING_INTENT_TEXT, DM::FEAT_RENDERING_INTENT_GRAPHICS})
    addFeatureAndValue(cs, underContext(i), CXString());
  if (cs.IsEmpty())
    cs = FsLoad(
        m_context.GetFeatureIdWithContextRef().GetLeafFeatureEnum() == DM::FEAT_PAGE_EXCEPTION ? 4244 : 2685);
  return cs;
}

CXString UIPSGHighlightColorSummaryGenerator::generateSummary() {
  CXString cs;
  const SettingIdentifier koEffects = underContext(DM::FEAT_COLOR_EFFECTS_TYPE);
  if (isSupported(koEffects) && optionValue(koEffects) == DM::VAL_MS_COLOR_MODE_MONOCHROME_GRAYSCALE)
    cs = FsLoad(3187) + u"\r\n";
  for (int32_t i : {DM::FEAT_HIGHLIGHT_MAP, DM::FEAT_HIGHLIGHT_MAP_COLOR, DM::FEAT_HIGHLIGHT_COLORANT,
                    DM::FEAT_HIGHLIGHT_COLORANT_MISMATCH})
    addFeatureAndValue(cs, underContext(i), CXString());
  if (cs.IsEmpty())
    cs = FsLoad(
        m_context.GetFeatureIdWithContextRef().GetLeafFeatureEnum() == DM::FEAT_PAGE_EXCEPTION ? 4244 : 2685);
  return cs;
}

CXString UITrappingSummaryGenerator::generateSummary() {
  CXString cs;
  const SettingIdentifier koTrapping = underContext(DM::FEAT_TRAPPING);
  if (isSupported(koTrapping)) {
    addFeatureValue(cs, koTrapping, true, CXString());
    if (optionValue(koTrapping) != DM::VAL_TRAPPING_OFF)
      for (int32_t i : {DM::FEAT_TRAP_WIDTH_FAST, DM::FEAT_TRAP_WIDTH_SLOW})
        addIntegerFeatureAndValue(cs, underContext(i));
  }
  if (cs.IsEmpty()) cs = unspecifiedRequestText();
  return cs;
}

CXString UIColorEffectsSummaryGenerator::generateSummary() {
  CXString cs;
  const SettingIdentifier ko = underContext(DM::FEAT_UI_COLOR_EFFECTS);
  if (isSupported(ko)) addFeatureValue(cs, ko, true, CXString());
  if (cs.IsEmpty()) cs = unspecifiedRequestText();
  return cs;
}

CXString UICBWMenuSummaryGenerator::generateSummary() {
  using NL = UINaturalLanguageListMolecule;
  switch (m_iVariant != 0 ? m_iVariant : m_iKind) {
    case 18: {
      const int32_t kiColors = optionValue(FsIds({DM::FEAT_PRIV_NL_COLORS}));
      if (kiColors == DM::VAL_UNSPECIFIED) return FsLoad(3136);
      return NL::getColorPhrase(
          static_cast<DM::tagValueEnum>(kiColors),
          static_cast<DM::tagValueEnum>(optionValue(FsIds({DM::FEAT_PRIV_NL_MODIFIER}))));
    }
    case 19: {
      const int32_t ki = optionValue(FsIds({DM::FEAT_PRIV_NL_MAGNITUDE}));
      if (ki == DM::VAL_UNSPECIFIED) return FsLoad(1572);
      return NL::getMenuString(NL::s_aoStrengthTable, NL::kiStrengthRows, static_cast<DM::tagValueEnum>(ki));
    }
    case 20: {
      const int32_t ki = optionValue(FsIds({DM::FEAT_PRIV_NL_ADJUSTMENT}));
      if (ki == DM::VAL_UNSPECIFIED) return FsLoad(3594);
      return NL::getMenuString(NL::s_aoAdjustmentTable, NL::kiAdjustmentRows, static_cast<DM::tagValueEnum>(ki));
    }
    default:
      return CXString();
  }
}

CXString UITrayMappingSummaryGenerator::generateSummary() {
  CXString cs(u"Unknow Option");
  for (const SummaryEntry& kr : entries()) {
    if (kr.iRefType != FEATURE_REF_OPTION_FEATURE) continue;
    const int32_t kiLeaf = static_cast<int32_t>(kr.oSetting.GetLeafFeatureEnum());
    ValueId oValue;
    // A choice taken back reads as none, whatever value the setting last held.
    if (!readOption(kr.oSetting, oValue)) oValue = ValueId(DM::VAL_UNSPECIFIED);
    const int32_t ki = static_cast<int32_t>(oValue.GetValueEnum());
    if (ki == DM::VAL_UNSPECIFIED) {
      const UINT ku = FsTextFor({{DM::FEAT_PRIV_UI_TRAY_MAPPING_PRINTER, 1314},
                                 {DM::FEAT_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY, 3325},
                                 {DM::FEAT_PRIV_UI_TRAY_MAPPING_DEVICE_TRAY, 1495}},
                                kiLeaf);
      if (ku != 0) cs = FsLoad(ku);
    } else if (const UINT ku = FsTextFor({{DM::VAL_PRIV_UI_TRAY_MAPPING_PRINTER_OTHER, 692},
                                          {DM::VAL_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY_MANUAL_TRAY_ENTRY, 1762},
                                          {DM::VAL_PRIV_UI_TRAY_MAPPING_DOCUMENT_TRAY_SELECT_ALL, 1506}},
                                         ki)) {
      cs = FsLoad(ku);
    } else {
      cs = valueText(kr.pItem, oValue, false);
    }
  }
  return cs;
}

CXString UIImageObjectClearSummaryGenerator::generateSummary() {
  const int32_t kiScope = optionValue(underContext(DM::FEAT_UI_OUTPUT_GLOSS_SCOPE));
  const int32_t kiGloss = optionValue(underContext(DM::FEAT_UI_OUTPUT_GLOSS));
  const int32_t kiLevel = optionValue(underContext(DM::FEAT_UI_OUTPUT_GLOSS_LEVEL));
  if (kiScope == DM::VAL_UNSPECIFIED && kiGloss == DM::VAL_UNSPECIFIED && kiLevel == DM::VAL_UNSPECIFIED)
    return unspecifiedText();
  const UINT kuScope = FsTextFor({{DM::VAL_UI_OUTPUT_GLOSS_SCOPE_CLEARCOAT_CLEAR, 97},
                                  {DM::VAL_UI_OUTPUT_GLOSS_SCOPE_CLEARCOAT_ONLY_IMAGES, 1243},
                                  {DM::VAL_UI_OUTPUT_GLOSS_SCOPE_CLEARCOAT_ONLY_TEXT, 499},
                                  {DM::VAL_UI_OUTPUT_GLOSS_SCOPE_CLEARCOAT_ONLY_GRAPHICS, 4123},
                                  {DM::VAL_UI_OUTPUT_GLOSS_SCOPE_CLEARCOAT_NO_IMAGES, 2206},
                                  {DM::VAL_UI_OUTPUT_GLOSS_SCOPE_CLEARCOAT_NO_TEXT, 1655},
                                  {DM::VAL_UI_OUTPUT_GLOSS_SCOPE_CLEARCOAT_NO_GRAPHICS, 1218}},
                                 kiScope);
  const UINT kuGloss = FsTextFor(
      {{DM::VAL_UI_OUTPUT_GLOSS_USE_PDL_CLEAR_COMMANDS, 2933}, {DM::VAL_UI_OUTPUT_GLOSS_CLEARCOAT_SUPPRES_CLEAR, 2859}},
      kiGloss);
  const UINT kuLevel = FsTextFor({{DM::VAL_UI_OUTPUT_GLOSS_LEVEL_CLEARCOAT_LEVEL_HIGH, 2855},
                                  {DM::VAL_UI_OUTPUT_GLOSS_LEVEL_CLEARCOAT_LEVEL_MAXIMUM, 2723},
                                  {DM::VAL_UI_OUTPUT_GLOSS_LEVEL_CLEARCOAT_LEVEL_MEDIUM, 1392},
                                  {DM::VAL_UI_OUTPUT_GLOSS_LEVEL_CLEARCOAT_LEVEL_MINIMUM, 2638}},
                                 kiLevel);
  return FsLoadOrEmpty(kuScope) + FsLoadOrEmpty(kuGloss) + u"\r\n" + FsLoadOrEmpty(kuLevel);
}

CXString UIAdditionalSpotColorSummaryGenerator::generateSummary() {
  const int32_t ki = optionValue(underContext(DM::FEAT_UI_COLORANT_NAME));
  if (ki == DM::VAL_UNSPECIFIED) return unspecifiedText();
  return FsLoadOrEmpty(FsTextFor({{DM::VAL_UI_COLORANT_NAME_NONE, 5},
                                  {DM::VAL_UI_COLORANT_NAME_GOLD, 4633},
                                  {DM::VAL_UI_COLORANT_NAME_SILVER, 4634},
                                  {DM::VAL_UI_COLORANT_NAME_CLEAR, 4645},
                                  {DM::VAL_UI_COLORANT_NAME_GREEN, 3538},
                                  {DM::VAL_UI_COLORANT_NAME_BLUE, 752},
                                  {DM::VAL_UI_COLORANT_NAME_ORANGE, 1148},
                                  {DM::VAL_UI_COLORANT_NAME_WHITE, 4763}},
                                 ki));
}

CXString UIImageShiftSummaryGenerator::generateSummary() {
  if (optionValue(underContext(DM::FEAT_IMAGE_SHIFT_OPTIONS)) == DM::VAL_UNSPECIFIED) return unspecifiedText();
  const auto kSide = [&](int32_t iX, int32_t iY) {
    return labelOf(findItem(static_cast<DM::tagFeatureEnum>(iX)), static_cast<DM::tagFeatureEnum>(iX),
                   false) +
           u":    " + FsLoad(2937) + u" " + amountText(underContext(iX)) + u",  " + FsLoad(745) + u" " +
           amountText(underContext(iY));
  };
  CXString cs = kSide(DM::FEAT_X1_IMAGE_SHIFT, DM::FEAT_Y_SIDE1_IMAGE_SHIFT) + u"\r\n";
  int32_t iSides = optionValue(underContext(DM::FEAT_SIDES));
  if (iSides == DM::VAL_UNSPECIFIED) iSides = optionValue(FsIds({DM::FEAT_SIDES}));
  if (iSides != DM::VAL_SIDES_ONE_SIDED)
    cs += kSide(DM::FEAT_X_SIDE2_IMAGE_SHIFT, DM::FEAT_Y_SIDE2_IMAGE_SHIFT);
  return cs;
}

CXString UIPBCoverPostionSummaryGenerator::generateSummary() {
  const SettingIdentifier koX = FsIds({DM::FEAT_FINISHINGS_COL, DM::FEAT_PERFECT_BINDING,
                                       DM::FEAT_PERFECT_BIND_COVER_X_ALIGN}),
                          koY = FsIds({DM::FEAT_FINISHINGS_COL, DM::FEAT_PERFECT_BINDING,
                                       DM::FEAT_PERFECT_BIND_COVER_Y_ALIGN});
  if (!isDimensionSpecified(koX) && !isDimensionSpecified(koY)) return unspecifiedText();
  return CXString(u" ") + amountText(koX) + u",  " + u" " + amountText(koY) + u"\r\n";
}

CXString UIPBTrimmingAdjustmentsSummaryGenerator::generateSummary() {
  const SettingIdentifier kaoAdjustments[] = {
      FsIds({DM::FEAT_FINISHINGS_COL, DM::FEAT_PERFECT_BINDING, DM::FEAT_PERFECT_BIND_TRIM_VERTICAL_ADJUST}),
      FsIds({DM::FEAT_FINISHINGS_COL, DM::FEAT_PERFECT_BINDING, DM::FEAT_PERFECT_BIND_TOP_SQUARE_ADJUST}),
      FsIds(
          {DM::FEAT_FINISHINGS_COL, DM::FEAT_PERFECT_BINDING, DM::FEAT_PERFECT_BIND_FACE_EDGE_SQUARE_ADJUST}),
      FsIds({DM::FEAT_FINISHINGS_COL, DM::FEAT_PERFECT_BINDING, DM::FEAT_PERFECT_BIND_BOTTOM_SQUARE_ADJUST})};
  bool fAny = false;
  for (const SettingIdentifier& kro : kaoAdjustments) fAny = fAny || isDimensionSpecified(kro);
  if (!fAny) return unspecifiedText();
  CXString cs(u" ");
  for (size_t i = 0; i < 4; ++i) {
    if (i != 0) cs += u",   ";
    cs += amountText(kaoAdjustments[i]);
  }
  return cs + u"\r\n";
}

CXString UIImageShiftDlgSummaryGenerator::generateSummary() {
  CXString cs;
  SettingIdentifier oSize = m_context.GetFeatureIdWithContextRef();
  for (int32_t i : {DM::FEAT_EFFECTIVE_COL, DM::FEAT_MEDIA_COL, DM::FEAT_MEDIA_SIZE_OPTION})
    oSize.PushFeature(static_cast<DM::tagFeatureEnum>(i));
  addPageSizeFeatureAndValue(cs, oSize, CXString());
  addFeatureAndValue(cs, underContext(DM::FEAT_SIDES), CXString());
  return cs;
}
