#include "UISpecialPagesSummaryGenerator.h"

#include "DataModelFeatureServices.h"
#include "FeatureRef.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "MediaHandler.h"
#include "Number.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "RangeFeatureRef.h"
#include "TextResourceLoader.h"
#include "UIDataDrivenStringGenerator.h"
#include "UIEntryControlData.h"
#include "UISummaryGeneratorHelper.h"
#include "UISummaryTables.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;

constexpr int32_t kSpProductionFamilies[] = {
    DM::VAL_PRINTER_CONTROLLER_FAMILY_PELLOR,   DM::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON, DM::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK, DM::VAL_PRINTER_CONTROLLER_FAMILY_SORVANE,
    DM::VAL_PRINTER_CONTROLLER_FAMILY_TIDEWICK, DM::VAL_PRINTER_CONTROLLER_FAMILY_A1,      DM::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI};

CXString SpJoin(const std::vector<CXString>& krv, const char16_t* pszSeparator) {
  CXString cs;
  for (size_t i = 0; i < krv.size(); ++i) {
    if (i != 0) cs += pszSeparator;
    cs += krv[i];
  }
  return cs;
}

CXString SpWhole(int i, double dOffset, bool fGroup) {
  return Number(i).GetStringValue(0, dOffset, fGroup, false, true);
}

}  // namespace

UISpecialPagesSummaryGenerator::UISpecialPagesSummaryGenerator(const UISummaryControlData* pControlData,
                                                               DataModelFeatureServices* pFeatureServices,
                                                               UIDataDrivenStringGenerator* pStringGenerator,
                                                               ListOfFeaturesRef oContext)
    : UISummaryGenerator(pControlData, pFeatureServices, pStringGenerator, oContext, 1) {}

CXString UISpecialPagesSummaryGenerator::generateItemSummary(ListOfFeaturesRef oItem, const SummarySection* pSections,
                                                             int iSectionCount) {
  std::vector<CXString> v;
  for (int i = 0; i < iSectionCount && pSections != nullptr; ++i) {
    CXString cs = generateSectionString(oItem, pSections[i]);
    if (!cs.IsEmpty()) v.push_back(std::move(cs));
  }
  return SpJoin(v, u";  ");
}

CXString UISpecialPagesSummaryGenerator::generateSectionString(const ListOfFeaturesRef& kroItem,
                                                               const SummarySection& krSection) {
  std::vector<CXString> v;
  for (int32_t i = 0; i < krSection.iItemCount && krSection.pItems != nullptr; ++i) {
    CXString cs = generateItemString(kroItem, krSection.pItems[i]);
    if (!cs.IsEmpty()) v.push_back(std::move(cs));
  }
  if (v.empty()) return CXString();
  CXString cs;
  if (krSection.iHeading != 0) cs = TextResourceLoader::LoadStringW(static_cast<UINT>(krSection.iHeading)) + u";  ";
  return cs + SpJoin(v, u", ");
}

CXString UISpecialPagesSummaryGenerator::generateItemString(const ListOfFeaturesRef& kroItem, SummaryItem oItem) {
  SettingIdentifier oSetting = kroItem.GetFeatureIdWithContextRef();
  for (int32_t i = 0; i < oItem.iPathLength && oItem.peFeatures != nullptr; ++i) oSetting.PushFeature(oItem.peFeatures[i]);
  if (!m_pFeatureServices->IsFeatureSupported(oSetting, true)) return CXString();
  const DM::tagFeatureEnum keLeaf = oSetting.GetLeafFeatureEnum();
  MediaHandler* pMedia = mediaHandler();
  const auto kOption = [&]() { return m_pFeatureServices->GetOptionFeature(oSetting); };
  switch (oItem.eType) {
    case SUMMARY_ITEM_VALUE:
      return generateValueString(kOption(), keLeaf);
    case SUMMARY_ITEM_OPTION:
      return generateFeatureAndValueString(kOption(), keLeaf);
    case SUMMARY_ITEM_INTEGER:
      return generateIntegerFeatureString(m_pFeatureServices->GetIntegerFeature(oSetting), keLeaf);
    case SUMMARY_ITEM_MEDIA_COLOR:
      return generateMediaColorString(kOption(), keLeaf);
    case SUMMARY_ITEM_MEDIA_TYPE:
      return generateMediaTypeString(kOption(), keLeaf);
    case SUMMARY_ITEM_INPUT_TRAY:
      return generatePaperTrayString(kOption(), keLeaf);
    case SUMMARY_ITEM_MEDIA_SIZE: {
      ValueId oValue;
      readOption(oSetting, oValue);
      if (oValue.GetValueEnum() == DM::VAL_UNSPECIFIED) return CXString();
      return pageSizeName(oValue);
    }
    case SUMMARY_ITEM_COATING:
      if (pMedia == nullptr || !pMedia->IsCoatingIndependentFromMediaType()) return CXString();
      return UISummaryGeneratorHelper(m_pControlData, m_pFeatureServices, m_pStringGenerator, m_context)
          .generateCoatingString(kroItem);
    case SUMMARY_ITEM_WEIGHT: {
      ValueId oValue;
      readOption(oSetting, oValue);
      if (pMedia == nullptr || !pMedia->IsWeightIndependentFromMediaType() || oValue.GetValueEnum() == DM::VAL_UNSPECIFIED)
        return CXString();
      return generateFeatureAndValueString(kOption(), keLeaf);
    }
    case SUMMARY_ITEM_HOLE_COUNT:
      if (pMedia == nullptr || !pMedia->IsDrilledIndependentFromMediaType()) return CXString();
      return generateFeatureAndValueString(kOption(), keLeaf);
    case SUMMARY_ITEM_IMAGE_SHIFT:
      return imageShiftString(kroItem, oSetting);
    case SUMMARY_ITEM_QUANTITY:
      return generateQuantityString(m_pFeatureServices->GetIntegerFeature(oSetting), kroItem, keLeaf);
    case SUMMARY_ITEM_COVER_PRINT:
      return generateCoverPrintString(kOption(), kroItem, keLeaf);
    case SUMMARY_ITEM_MEDIA:
      return generateMediaString(kroItem);
    case SUMMARY_ITEM_GLOSS:
      return UISummaryGeneratorHelper(m_pControlData, m_pFeatureServices, m_pStringGenerator, m_context)
          .generateGlossString(kroItem, oSetting);
    case SUMMARY_ITEM_COLORANT:
      return UISummaryGeneratorHelper(m_pControlData, m_pFeatureServices, m_pStringGenerator, m_context)
          .generateColorantString(kroItem, oSetting);
    case SUMMARY_ITEM_WHITE:
      return UISummaryGeneratorHelper(m_pControlData, m_pFeatureServices, m_pStringGenerator, m_context)
          .generateWhiteString(kroItem, oSetting);
    case SUMMARY_ITEM_PAGE_RANGE: {
      SettingIdentifier oRange = oSetting.GetContextCopy();
      oRange.PushFeature(DM::FEAT_COLORANT_PRINT_PASS_RANGE);
      RangeFeatureRef oRef = m_pFeatureServices->GetRangeFeature(oRange);
      int iLower = 0, iUpper = 0;
      if (!oRef.IsSpecified() || !oRef.GetValue(iLower, iUpper, DM::E_ASSERT_IF_UNSUPPORTED)) return CXString();
      const CXString kcsLabel = TextResourceLoader::LoadStringW(4769);
      return kcsLabel + labelSeparator(kcsLabel) + SpWhole(iLower, 0.0, true) + u" - " + SpWhole(iUpper, 0.0, true);
    }
    default:
      return CXString();
  }
}

CXString UISpecialPagesSummaryGenerator::imageShiftString(const ListOfFeaturesRef& kroItem,
                                                          const SettingIdentifier& kroSetting) {
  return UISummaryGeneratorHelper(m_pControlData, m_pFeatureServices, m_pStringGenerator, kroItem)
      .generateImageShiftText(kroItem, kroSetting);
}

CXString UISpecialPagesSummaryGenerator::generateValueString(OptionFeatureRef oOption, DM::tagFeatureEnum eFeature) {
  if (!oOption.IsSpecified()) return CXString();
  const UISummaryItemRecord* kpItem = findItem(eFeature);
  if (kpItem == nullptr) {
    X_ASSERT((false), u"Feature %d not found in summary data", static_cast<int>(eFeature));
    return CXString();
  }
  ValueId oValue;
  oOption.GetValue(oValue, DM::E_ASSERT_IF_UNSUPPORTED);
  return valueText(kpItem, oValue, true);
}

CXString UISpecialPagesSummaryGenerator::generateFeatureAndValueString(OptionFeatureRef oOption,
                                                                       DM::tagFeatureEnum eFeature) {
  if (!oOption.IsSpecified()) return CXString();
  const UISummaryItemRecord* kpItem = findItem(eFeature);
  if (kpItem == nullptr) {
    X_ASSERT((false), u"Feature %d not found in summary data", static_cast<int>(eFeature));
    return CXString();
  }
  ValueId oValue;
  oOption.GetValue(oValue, DM::E_ASSERT_IF_UNSUPPORTED);
  const CXString kcsLabel = labelOf(kpItem, eFeature, true);
  return kcsLabel + labelSeparator(kcsLabel) + valueText(kpItem, oValue, true);
}

CXString UISpecialPagesSummaryGenerator::colorOrTrayString(const OptionFeatureRef& kroOption,
                                                           DM::tagFeatureEnum eFeature) {
  const UISummaryItemRecord* kpItem = findItem(eFeature);
  if (kpItem == nullptr) return CXString();
  ValueId oValue;
  kroOption.GetValue(oValue, DM::E_ASSERT_IF_UNSUPPORTED);
  if (static_cast<int32_t>(oValue.GetValueEnum()) < DM::VAL_FIRST_DYNAMIC_ENUM_VALUE) {
    CXString cs = valueText(kpItem, oValue, false);
    if (!cs.IsEmpty()) return cs;
  }
  const CXString kcsLabel = labelOf(kpItem, eFeature, true);
  return kcsLabel + labelSeparator(kcsLabel) + oValue.GetDisplayString();
}

CXString UISpecialPagesSummaryGenerator::generateMediaColorString(OptionFeatureRef oOption,
                                                                  DM::tagFeatureEnum eFeature) {
  if (!oOption.IsSpecified()) return CXString();
  if (findItem(eFeature) == nullptr) {
    X_ASSERT((false), u"Feature %d not found in summary data", static_cast<int>(eFeature));
    return CXString();
  }
  return colorOrTrayString(oOption, eFeature);
}

// A tray is described as a colour is.
CXString UISpecialPagesSummaryGenerator::generatePaperTrayString(OptionFeatureRef oOption,
                                                                 DM::tagFeatureEnum eFeature) {
  return generateMediaColorString(oOption, eFeature);
}

CXString UISpecialPagesSummaryGenerator::generateMediaTypeString(OptionFeatureRef oOption,
                                                                 DM::tagFeatureEnum eFeature) {
  if (!oOption.IsSpecified()) return CXString();
  if (findItem(eFeature) == nullptr) {
    X_ASSERT((false), u"Feature %d not found in summary data", static_cast<int>(eFeature));
    return CXString();
  }
  CXString cs = colorOrTrayString(oOption, eFeature);
  ValueId oValue;
  oOption.GetValue(oValue, DM::E_ASSERT_IF_UNSUPPORTED);
  if (isTabStock(static_cast<int32_t>(oValue.GetValueEnum()))) {
    SettingIdentifier oCount = oOption.GetFeatureIdWithContextRef().GetContextCopy().GetContextCopy().GetContextCopy();
    oCount.PushFeature(DM::FEAT_MEDIA_COL);
    oCount.PushFeature(DM::FEAT_MEDIA_ORDER_COUNT);
    if (m_pFeatureServices->IsFeatureSupported(oCount, true)) {
      CXString csCount;
      addIntegerValue(csCount, oCount);
      cs += CXString(u" (") + csCount + u")";
    }
  }
  return cs;
}

CXString UISpecialPagesSummaryGenerator::generateIntegerFeatureString(IntegerFeatureRef oInteger,
                                                                      DM::tagFeatureEnum eFeature) {
  if (!oInteger.IsSpecified()) return CXString();
  const UISummaryItemRecord* kpItem = findItem(eFeature);
  if (kpItem == nullptr) {
    X_ASSERT((false), u"Feature %d not found in summary data", static_cast<int>(eFeature));
    return CXString();
  }
  int i = 0;
  oInteger.GetValue(i, DM::E_ASSERT_IF_UNSUPPORTED);
  const CXString kcsLabel = labelOf(kpItem, eFeature, true);
  return kcsLabel + labelSeparator(kcsLabel) + SpWhole(i, 0.499999, false);
}

CXString UISpecialPagesSummaryGenerator::generateQuantityString(IntegerFeatureRef oInteger, ListOfFeaturesRef,
                                                                DM::tagFeatureEnum) {
  if (!oInteger.IsSpecified()) return CXString();
  int i = 1;
  if (!oInteger.GetValue(i, DM::E_ASSERT_IF_UNSUPPORTED)) i = 1;
  return TextResourceLoader::LoadStringW(3103) + u" [" + SpWhole(i, 0.499999, false) + u"]";
}

CXString UISpecialPagesSummaryGenerator::generateCoverPrintString(OptionFeatureRef oOption, ListOfFeaturesRef,
                                                                  DM::tagFeatureEnum) {
  ValueId oValue;
  oOption.GetValue(oValue, DM::E_ASSERT_IF_UNSUPPORTED);
  ValueId oFamily;
  readOption(SettingIdentifier(DM::FEAT_PRINTER_CONTROLLER_FAMILY), oFamily);
  bool fProduction = false;
  for (int32_t i : kSpProductionFamilies) fProduction = fProduction || i == static_cast<int32_t>(oFamily.GetValueEnum());
  if (!fProduction) return TextResourceLoader::LoadStringW(oValue.GetValueEnum() == DataModelIds::VAL_COVER_TYPE_PRINT_NONE ? 2813 : 565);
  const UISummaryItemRecord* kpItem = findItem(DM::FEAT_COVER_TYPE);
  if (kpItem == nullptr) {
    X_ASSERT((false), u"Feature %d not found in summary data", 186);
    return CXString();
  }
  return valueText(kpItem, oValue, true);
}

CXString UISpecialPagesSummaryGenerator::generateMediaString(ListOfFeaturesRef oItem) {
  SettingIdentifier oMedia = oItem.GetFeatureIdWithContextRef();
  oMedia.PushFeature(DM::FEAT_MEDIA);
  if (!m_pFeatureServices->IsFeatureSupported(oMedia, true)) return CXString();
  ValueId oValue;
  readOption(oMedia, oValue);
  const DM::tagValueEnum keMedia = oValue.GetValueEnum();
  if (keMedia == DM::VAL_MEDIA_WRAP_COVER_INSERTER || keMedia == DM::VAL_MEDIA_POST_FUSER_INSERTER)
    return UIDataDrivenStringGenerator::finisherSpecificStringOf(m_pStringGenerator, keMedia);
  const CXString kcsStock = TextResourceLoader::LoadStringW(2446);
  SettingIdentifier oKey = oItem.GetFeatureIdWithContextRef();
  if (oKey.GetLeafFeatureEnum() != DM::FEAT_MEDIA_COL) oKey.PushFeature(DM::FEAT_MEDIA_COL);
  oKey.PushFeature(DM::FEAT_MEDIA_KEY);
  ValueId oKeyValue;
  if (m_pFeatureServices->IsFeatureSupported(oKey, true)) readOption(oKey, oKeyValue);
  if (oKeyValue.GetValueEnum() != DM::VAL_UNSPECIFIED) return kcsStock + u" " + oKeyValue.GetDisplayString();
  if (keMedia == DM::VAL_UNSPECIFIED) return CXString();
  if (!m_pFeatureServices->IsFeatureSupported(SettingIdentifier(DM::FEAT_PRIV_UI_PAPER_CATALOG), true))
    return kcsStock + u" " + oValue.GetDisplayString();
  return UIDataDrivenStringGenerator::finisherSpecificStringOf(m_pStringGenerator, DM::VAL_MEDIA_POST_FUSER_INSERTER);
}

UIInsertSummaryGenerator::~UIInsertSummaryGenerator() = default;

CXString UIInsertSummaryGenerator::generateQuantityString(IntegerFeatureRef, ListOfFeaturesRef, DM::tagFeatureEnum) {
  return m_csQuantityText;
}
