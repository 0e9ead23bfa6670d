// Telemetry feature tracking: the collector that records, as pairs of
// numeric codes, which notable features a job used, its trackers and the
// four tests of whether a feature still has its factory default. Keywords
// and display strings never leave in the pairs; only the tables' codes do.
// The model's default of a feature is what the job's own rendering model
// holds in its active defaults (the reference's GetDefaultValue).
#include <cstdint>

#include "BooleanFeatureRef.h"
#include "DataModelFeatureServices.h"
#include "Devmode.h"
#include "Dimension.h"
#include "DimensionFeatureRef.h"
#include "FeatureId.h"
#include "IntegerFeatureRef.h"
#include "ListOfFeaturesRef.h"
#include "ListOfValuesRef.h"
#include "Number.h"
#include "OptionFeatureRef.h"
#include "OrdanAssert.h"
#include "ProductData.h"
#include "RenBase.h"
#include "RenProductGroups.h"
#include "SettingIdentifier.h"
#include "TelemetryCodes.h"
#include "TextResourceLoader.h"
#include "ValueId.h"

namespace {

namespace DM = DataModelIds;

constexpr DM::tagFeatureEnum TelFeat(int32_t i) { return static_cast<DM::tagFeatureEnum>(i); }
constexpr DM::tagValueEnum TelVal(int32_t i) { return static_cast<DM::tagValueEnum>(i); }

constexpr DM::tagFeatureEnum kTelJobType = TelFeat(36);
constexpr DM::tagFeatureEnum kTelPrintQuality = TelFeat(52);
constexpr DM::tagFeatureEnum kTelOutputBin = TelFeat(139);
constexpr DM::tagFeatureEnum kTelColorEffects = TelFeat(115);
constexpr DM::tagFeatureEnum kTelColorAdjustmentSet = TelFeat(673);
constexpr DM::tagFeatureEnum kTelAdjustLightness = TelFeat(120);
constexpr DM::tagFeatureEnum kTelAdjustContrast = TelFeat(121);
constexpr DM::tagFeatureEnum kTelAdjustSaturation = TelFeat(122);
constexpr DM::tagFeatureEnum kTelAdjustCyanRed = TelFeat(140);
constexpr DM::tagFeatureEnum kTelAdjustMagentaGreen = TelFeat(141);
constexpr DM::tagFeatureEnum kTelAdjustYellowBlue = TelFeat(142);
constexpr DM::tagFeatureEnum kTelNaturalLanguageCol = TelFeat(728);
constexpr DM::tagFeatureEnum kTelXSide1Shift = TelFeat(95);
constexpr DM::tagFeatureEnum kTelYSide1Shift = TelFeat(96);
constexpr DM::tagFeatureEnum kTelXSide2Shift = TelFeat(97);
constexpr DM::tagFeatureEnum kTelYSide2Shift = TelFeat(98);
constexpr DM::tagFeatureEnum kTelPageLayout = TelFeat(215);
constexpr DM::tagFeatureEnum kTelBooklet = TelFeat(216);
constexpr DM::tagFeatureEnum kTelCoverOptions = TelFeat(272);
constexpr DM::tagFeatureEnum kTelOneOrMoreInserts = TelFeat(417);
constexpr DM::tagFeatureEnum kTelOneOrMoreExceptions = TelFeat(416);
constexpr DM::tagFeatureEnum kTelWatermark = TelFeat(155);
constexpr DM::tagFeatureEnum kTelJobIdentification = TelFeat(931);
constexpr DM::tagFeatureEnum kTelJobSheets = TelFeat(706);
constexpr DM::tagFeatureEnum kTelJobSheetsCol = TelFeat(707);
constexpr DM::tagFeatureEnum kTelNotifyCompleted = TelFeat(974);
constexpr DM::tagFeatureEnum kTelNotifyOther = TelFeat(975);
constexpr DM::tagFeatureEnum kTelJobNotification = TelFeat(1043);
constexpr DM::tagFeatureEnum kTelInstalledOptionsCol = TelFeat(926);
constexpr DM::tagFeatureEnum kTelAccountingSelection = TelFeat(239);
constexpr DM::tagFeatureEnum kTelAccountingPrompt = TelFeat(240);
constexpr DM::tagFeatureEnum kTelFaxOutCol = TelFeat(332);
constexpr DM::tagFeatureEnum kTelEffectiveCol = TelFeat(477);
constexpr DM::tagFeatureEnum kTelMediaCol = TelFeat(210);
constexpr DM::tagFeatureEnum kTelMediaSize = TelFeat(168);
constexpr DM::tagFeatureEnum kTelMediaType = TelFeat(175);
constexpr DM::tagFeatureEnum kTelInputTray = TelFeat(193);
constexpr DM::tagFeatureEnum kTelFinishings = TelFeat(144);
constexpr DM::tagFeatureEnum kTelFinishingsCol = TelFeat(209);
constexpr DM::tagFeatureEnum kTelBookletMaking = TelFeat(769);
constexpr DM::tagFeatureEnum kTelBookletSquareFold = TelFeat(758);
constexpr DM::tagFeatureEnum kTelPadPrinting = TelFeat(739);
constexpr DM::tagFeatureEnum kTelPadPrintingType = TelFeat(740);
constexpr DM::tagFeatureEnum kTelFinishingTemplate = TelFeat(146);
constexpr DM::tagFeatureEnum kTelPerfectBinder = TelFeat(1001);
constexpr DM::tagFeatureEnum kTelColorOutputFill = TelFeat(1172);

constexpr DM::tagValueEnum kTelPersonalSavedPrint = TelVal(7898);
constexpr DM::tagValueEnum kTelSavedPrint = TelVal(7900);
constexpr DM::tagValueEnum kTelAdjustmentSetNone = TelVal(6017);
constexpr DM::tagValueEnum kTelAdjustmentSetMonochrome = TelVal(6018);
constexpr DM::tagValueEnum kTelAdjustmentSetAutomatic = TelVal(6019);
constexpr DM::tagValueEnum kTelAdjustmentSetZozGray = TelVal(11309);
constexpr DM::tagValueEnum kTelOneUp = TelVal(7240);
constexpr DM::tagValueEnum kTelCoverNone = TelVal(7760);
constexpr DM::tagValueEnum kTelPrintIdBannerSheet = TelVal(10184);
constexpr DM::tagValueEnum kTelNotificationOff = TelVal(11002);
constexpr DM::tagValueEnum kTelNotifyCompletedDisable = TelVal(10303);
constexpr DM::tagValueEnum kTelNotifyOtherDisable = TelVal(10305);
constexpr DM::tagValueEnum kTelAccountingNone = TelVal(7620);
constexpr DM::tagValueEnum kTelNaLetter = TelVal(6430);
constexpr DM::tagValueEnum kTelIsoA4 = TelVal(6436);
constexpr DM::tagValueEnum kTelFirstCustomMediaType = TelVal(10650);
constexpr DM::tagValueEnum kTelLastCustomMediaType = TelVal(10799);
constexpr DM::tagValueEnum kTelNoFinishing = TelVal(6250);
constexpr DM::tagValueEnum kTelSquareFoldNormal = TelVal(9712);
constexpr DM::tagValueEnum kTelColorOutputFillOn = TelVal(11320);

constexpr DM::tagValueEnum kTelTarvos = TelVal(8430);
constexpr DM::tagValueEnum kTelQuillon = TelVal(8432);
constexpr DM::tagValueEnum kTelFennick = TelVal(8433);
constexpr DM::tagValueEnum kTelDarevi = TelVal(11322);

constexpr ULONGLONG kullTelPdlPcl6 = 0x40;
constexpr double kdTelRounding = 0.499999;
constexpr ULONGLONG kullTelNoWatermarkStringId = 1044;

// The rounding of the factory-default tests: a fraction of 0.5 or more,
// taken to five decimals, away from zero.
int TelRound(const Number& kroNumber) { return kroNumber.GetIntValue(kdTelRounding); }

int TelMillimetres(const Dimension& kroLength) {
  return TelRound(kroLength.GetValue(Dimension::UNITS_MMS));
}

CXString TelDecimal(int iValue) { return CXString::FormatString(u"%d", iValue); }

void TelAppend(RenBase::TelemetryFeatureList& rList, int iIndex, int iCode) {
  rList.emplace_back(TelDecimal(iIndex), TelDecimal(iCode));
}

bool TelSupported(DataModelFeatureServices& rFeatureServices, const SettingIdentifier& kroSetting) {
  return rFeatureServices.IsFeatureSupported(kroSetting, true);
}

DM::tagValueEnum TelOption(DataModelFeatureServices& rFeatureServices, const SettingIdentifier& kroSetting) {
  return rFeatureServices.GetOptionFeature(kroSetting).GetValue().GetValueEnum();
}

// The table's code for the value, or its fallback after a failed check
// (the format takes the value's display string).
int TelCodeOrFallback(TelemetryCodes::TableEnum eTable, const ValueId& kroValue, LPCWSTR pszUnhandledFormat) {
  const TelemetryCodes::Row* kpRow = TelemetryCodes::Find(eTable, kroValue.GetValueEnum());
  if (kpRow != nullptr) return kpRow->iCode;
  X_UNREACHABLE(pszUnhandledFormat, kroValue.GetDisplayString());
  return 1;
}

}  // namespace

CXString RenBase::TelemetryFeatureTrackingIndex(DataModelIds::tagFeatureEnum eFeature) {
  const int kiIndex = TelemetryCodes::GetTrackingIndex(eFeature);
  if (kiIndex == 0) X_UNREACHABLE(u"Unhandled feature");
  return TelDecimal(kiIndex);
}

RenBase::TelemetryFeatureList RenBase::CollectTelemetryFeatureTrackingData(DataModelFeatureServices& rFeatureServices) {
  TelemetryFeatureList vList;
  const DM::tagValueEnum keFamily =
      m_pProductData != nullptr ? m_pProductData->GetControllerFamily(true) : DM::VAL_UNSPECIFIED;
  const CXString kcsProductCode = m_pProductData != nullptr ? m_pProductData->GetPrinterProductUniqueId() : CXString();
  const bool kfColorFillModel = RenProductGroups::IsInGroup(RenProductGroups::PG_COLOR_FILL, kcsProductCode);

  // 1. Job type.
  if (TelSupported(rFeatureServices, SettingIdentifier(kTelJobType))) {
    ValueId oJobType = rFeatureServices.GetOptionFeature(SettingIdentifier(kTelJobType)).GetValue();
    if (oJobType.GetValueEnum() == kTelPersonalSavedPrint && keFamily != kTelTarvos) oJobType = ValueId(kTelSavedPrint);
    TelAppend(vList, 1,
              TelCodeOrFallback(TelemetryCodes::TCT_JOB_TYPE, oJobType,
                                u"Unhandled Job Type value %s, for telemetry feature tracking. Update switch statement."));
  }
  // 2. Print quality.
  if (TelSupported(rFeatureServices, SettingIdentifier(kTelPrintQuality))) {
    const ValueId koQuality = rFeatureServices.GetOptionFeature(SettingIdentifier(kTelPrintQuality)).GetValue();
    TelAppend(vList, 2,
              TelCodeOrFallback(TelemetryCodes::TCT_PRINT_QUALITY, koQuality,
                                u"Unhandled Print Quality value %s, for telemetry feature tracking. Update switch "
                                u"statement."));
  }
  // 3, 4. Output bin, colour effects.
  if (!IsOptionFeatureAtFactoryDefault(kTelOutputBin, rFeatureServices)) TelAppend(vList, 3, 1);
  if (!IsOptionFeatureAtFactoryDefault(kTelColorEffects, rFeatureServices)) TelAppend(vList, 4, 1);
  // 5. Colour adjustment set.
  if (TelSupported(rFeatureServices, SettingIdentifier(kTelColorAdjustmentSet))) {
    const DM::tagValueEnum keSet = TelOption(rFeatureServices, SettingIdentifier(kTelColorAdjustmentSet));
    const bool kfUnused =
        kfColorFillModel
            ? (keSet == kTelAdjustmentSetNone || keSet == kTelAdjustmentSetMonochrome || keSet == kTelAdjustmentSetZozGray)
            : (keSet == kTelAdjustmentSetMonochrome || keSet == kTelAdjustmentSetAutomatic);
    if (!kfUnused) TelAppend(vList, 5, 1);
  }
  // 6. Colour adjustments: the first one changed counts, once.
  for (DM::tagFeatureEnum eAdjustment : {kTelAdjustContrast, kTelAdjustLightness, kTelAdjustSaturation,
                                         kTelAdjustMagentaGreen, kTelAdjustCyanRed, kTelAdjustYellowBlue}) {
    if (!IsIntegerFeatureAtFactoryDefault(eAdjustment, rFeatureServices)) {
      TelAppend(vList, 6, 1);
      break;
    }
  }
  // 7. Natural-language adjustment.
  TrackSpecifiedFeatureForTelemetry(rFeatureServices, vList, kTelNaturalLanguageCol);
  // 8. Image shift: the first one changed counts, once.
  for (DM::tagFeatureEnum eShift : {kTelXSide1Shift, kTelXSide2Shift, kTelYSide1Shift, kTelYSide2Shift}) {
    if (!IsDimensionFeatureAtFactoryDefault(eShift, rFeatureServices)) {
      TelAppend(vList, 8, 1);
      break;
    }
  }
  // 9. Page layout.
  if (!IsOptionFeatureAtFactoryDefault(kTelPageLayout, rFeatureServices) &&
      TelOption(rFeatureServices, SettingIdentifier(kTelPageLayout)) != DM::VAL_UNSPECIFIED)
    TelAppend(vList, 9, 1);
  // 10 to 13. Booklet, covers, inserts, exception pages.
  if (!IsBooleanFeatureAtFactoryDefault(kTelBooklet, rFeatureServices)) TelAppend(vList, 10, 1);
  if (!IsOptionFeatureAtFactoryDefault(kTelCoverOptions, rFeatureServices)) TelAppend(vList, 11, 1);
  if (!IsBooleanFeatureAtFactoryDefault(kTelOneOrMoreInserts, rFeatureServices)) TelAppend(vList, 12, 1);
  if (!IsBooleanFeatureAtFactoryDefault(kTelOneOrMoreExceptions, rFeatureServices)) TelAppend(vList, 13, 1);
  // 14. Watermark: any value but the one named like the no-watermark text.
  if (TelSupported(rFeatureServices, SettingIdentifier(kTelWatermark))) {
    const CXString kcsDisplay =
        rFeatureServices.GetOptionFeature(SettingIdentifier(kTelWatermark)).GetValue().GetDisplayString();
    const CXString kcsNoWatermark = TextResourceLoader::LoadStringW(kullTelNoWatermarkStringId);
    if (kcsDisplay.Compare(kcsNoWatermark.GetLpcwstr()) != 0) TelAppend(vList, 14, 1);
  }
  // 15. Job identification.
  if (TelSupported(rFeatureServices, SettingIdentifier(kTelJobIdentification))) {
    CXString csReference = keFamily == kTelQuillon ? CXString(u"none") : GetFactoryDefaultValue(kTelJobSheets);
    if (csReference.IsEmpty() && keFamily == kTelTarvos) csReference = GetFactoryDefaultValue(kTelJobSheetsCol);
    const ValueId koValue = rFeatureServices.GetOptionFeature(SettingIdentifier(kTelJobIdentification)).GetValue();
    const bool kfAtReference =
        (csReference.CompareNoCase(u"none") == 0 && koValue.GetValueEnum() == DM::VAL_UNSPECIFIED) ||
        (csReference.CompareNoCase(u"job-start-sheet") == 0 && koValue.GetValueEnum() == kTelPrintIdBannerSheet);
    if (!kfAtReference) {
      const TelemetryCodes::Row* kpRow = TelemetryCodes::Find(TelemetryCodes::TCT_JOB_IDENTIFICATION, koValue.GetValueEnum());
      int iCode = 6;
      if (kpRow != nullptr)
        iCode = kpRow->iCode;
      else
        X_UNREACHABLE(u"Unhandled Job Identification value %s, for telemetry feature tracking. Update switch statement.",
                      koValue.GetDisplayString());
      TelAppend(vList, 15, iCode);
    }
  }
  // 16. Job notification.
  TrackJobNotificationForTelemetry(rFeatureServices, vList, kTelNotifyCompleted);
  TrackJobNotificationForTelemetry(rFeatureServices, vList, kTelNotifyOther);
  // 17. Accounting.
  TrackAccountingSystem(rFeatureServices, vList);
  // 18. Fax.
  TrackSpecifiedFeatureForTelemetry(rFeatureServices, vList, kTelFaxOutCol);
  // 19 to 27.
  TrackMediaSizeForTelemetry(rFeatureServices, vList);
  TrackMediaTypeForTelemetry(rFeatureServices, vList);
  TrackTraySelectionForTelemetry(rFeatureServices, vList);
  TrackFinishingOptionForTelemetry(rFeatureServices, vList);
  TrackBookletSquareFoldForTelemetry(rFeatureServices, vList);
  TrackPadPrintingForTelemetry(rFeatureServices, vList);
  TrackFinishingTemplateForTelemetry(rFeatureServices, vList);
  TrackPerfectBinderForTelemetry(rFeatureServices, vList);
  if (kfColorFillModel && TelOption(rFeatureServices, SettingIdentifier(kTelColorOutputFill)) != kTelColorOutputFillOn)
    TelAppend(vList, 41, 1);
  return vList;
}

void RenBase::TrackJobNotificationForTelemetry(DataModelFeatureServices& rFeatureServices, TelemetryFeatureList& rList,
                                               DataModelIds::tagFeatureEnum eFeature) {
  if (!TelSupported(rFeatureServices, SettingIdentifier(eFeature)) ||
      !TelSupported(rFeatureServices, SettingIdentifier(kTelJobNotification)))
    return;
  const DM::tagValueEnum keNotification = TelOption(rFeatureServices, SettingIdentifier(kTelJobNotification));
  const DM::tagValueEnum keValue = TelOption(rFeatureServices, SettingIdentifier(eFeature));
  if (keNotification == kTelNotificationOff || keValue == kTelNotifyCompletedDisable || keValue == kTelNotifyOtherDisable)
    rList.emplace_back(TelemetryFeatureTrackingIndex(eFeature), TelDecimal(0));
}

void RenBase::TrackAccountingSystem(DataModelFeatureServices& rFeatureServices, TelemetryFeatureList& rList) {
  const SettingIdentifier koSelection(kTelInstalledOptionsCol, kTelAccountingSelection);
  if (!TelSupported(rFeatureServices, koSelection)) return;
  const ValueId koSystem = rFeatureServices.GetOptionFeature(koSelection).GetValue();
  if (koSystem.GetValueEnum() == DM::VAL_UNSPECIFIED || koSystem.GetValueEnum() == kTelAccountingNone) return;
  TelAppend(rList, 19,
            TelCodeOrFallback(TelemetryCodes::TCT_ACCOUNTING_SYSTEM, koSystem,
                              u"Unhandled Accounting Type value %s, for telemetry feature tracking. Update switch "
                              u"statement."));
  if (!TelSupported(rFeatureServices, SettingIdentifier(kTelAccountingPrompt))) return;
  const ValueId koPrompt = rFeatureServices.GetOptionFeature(SettingIdentifier(kTelAccountingPrompt)).GetValue();
  TelAppend(rList, 20,
            TelCodeOrFallback(TelemetryCodes::TCT_ACCOUNTING_PROMPT, koPrompt,
                              u"Unhandled Accounting Prompt value %s, for telemetry feature tracking. Update switch "
                              u"statement."));
}

void RenBase::TrackSpecifiedFeatureForTelemetry(DataModelFeatureServices& rFeatureServices, TelemetryFeatureList& rList,
                                                DataModelIds::tagFeatureEnum eFeature) {
  if (!TelSupported(rFeatureServices, SettingIdentifier(eFeature))) return;
  if (rFeatureServices.GetListOfFeatures(SettingIdentifier(eFeature)).IsSpecified())
    rList.emplace_back(TelemetryFeatureTrackingIndex(eFeature), TelDecimal(1));
}

void RenBase::TrackMediaSizeForTelemetry(DataModelFeatureServices& rFeatureServices, TelemetryFeatureList& rList) {
  const SettingIdentifier koPath(kTelEffectiveCol, kTelMediaCol, kTelMediaSize);
  if (!TelSupported(rFeatureServices, koPath)) return;
  const DM::tagValueEnum keSize = TelOption(rFeatureServices, koPath);
  int iCode = 85;
  bool fPcl6PaperRule = false;
  if ((keSize == kTelNaLetter || keSize == kTelIsoA4) && (m_ullPdlType & kullTelPdlPcl6) != 0 &&
      m_pProductData != nullptr && m_pProductData->GetControllerFamily(true) == kTelDarevi &&
      m_oDevmode.GetPOemDm() != nullptr) {
    const DEVMODEW* kpDevmode = m_oDevmode.GetPPublicDevmode();
    fPcl6PaperRule = kpDevmode != nullptr && (kpDevmode->dmPaperSize == 19 || kpDevmode->dmPaperSize == 34 ||
                                              kpDevmode->dmPaperSize == 132);
  }
  if (!fPcl6PaperRule) {
    const TelemetryCodes::Row* kpRow = TelemetryCodes::Find(TelemetryCodes::TCT_MEDIA_SIZE, keSize);
    if (kpRow != nullptr) iCode = kpRow->iCode;
  }
  TelAppend(rList, 22, iCode);
}

void RenBase::TrackMediaTypeForTelemetry(DataModelFeatureServices& rFeatureServices, TelemetryFeatureList& rList) {
  const SettingIdentifier koPath(kTelEffectiveCol, kTelMediaCol, kTelMediaType);
  if (!TelSupported(rFeatureServices, koPath)) return;
  const DM::tagValueEnum keType = TelOption(rFeatureServices, koPath);
  const CXString kcsProductCode = m_pProductData != nullptr ? m_pProductData->GetPrinterProductUniqueId() : CXString();
  int iCode = 2;
  const TelemetryCodes::Row* kpRow = TelemetryCodes::Find(TelemetryCodes::TCT_MEDIA_TYPE, keType);
  if (kpRow != nullptr) {
    bool fVariant = false;
    if (kpRow->eVariantOn == TelemetryCodes::TVO_HEAVY_STOCK)
      fVariant = RenProductGroups::IsInGroup(RenProductGroups::PG_HEAVY_STOCK, kcsProductCode);
    else if (kpRow->eVariantOn == TelemetryCodes::TVO_FENNICK)
      fVariant = m_pProductData != nullptr && m_pProductData->GetControllerFamily(true) == kTelFennick;
    iCode = fVariant ? kpRow->iVariant : kpRow->iCode;
  } else if (RenProductGroups::IsInGroup(RenProductGroups::PG_SHORT_CODE, kcsProductCode) &&
             keType != DM::VAL_UNSPECIFIED) {
    iCode = 98;
  } else if (keType >= kTelFirstCustomMediaType && keType <= kTelLastCustomMediaType) {
    iCode = 99;
  }
  TelAppend(rList, 23, iCode);
}

void RenBase::TrackTraySelectionForTelemetry(DataModelFeatureServices& rFeatureServices, TelemetryFeatureList& rList) {
  const SettingIdentifier koPath(kTelMediaCol, kTelInputTray);
  if (!TelSupported(rFeatureServices, koPath)) return;
  const ValueId koTray = rFeatureServices.GetOptionFeature(koPath).GetValue();
  int iCode = 1;
  const bool kfQuillon = m_pProductData != nullptr && m_pProductData->GetControllerFamily(true) == kTelQuillon;
  if (koTray.GetValueEnum() != DM::VAL_UNSPECIFIED && !kfQuillon)
    iCode = TelCodeOrFallback(TelemetryCodes::TCT_INPUT_TRAY, koTray,
                              u"Unhandled Input Tray value %s, for telemetry feature tracking. Update switch statement.");
  TelAppend(rList, 24, iCode);
}

void RenBase::TrackFinishingOptionForTelemetry(DataModelFeatureServices& rFeatureServices, TelemetryFeatureList& rList) {
  const SettingIdentifier koFinishings(kTelFinishings);
  if (!TelSupported(rFeatureServices, koFinishings) || IsOptionFeatureAtFactoryDefault(kTelFinishings, rFeatureServices))
    return;
  if (TelOption(rFeatureServices, koFinishings) == kTelNoFinishing) return;
  const ListOfValuesRef koItems = rFeatureServices.GetListOfValues(koFinishings);
  const unsigned int kuiCount = koItems.GetNumItems();
  for (unsigned int i = 0; i < kuiCount; ++i) {
    const DM::tagValueEnum keItem = koItems.GetOptionFeature(i).GetValue().GetValueEnum();
    const TelemetryCodes::Row* kpRow = TelemetryCodes::Find(TelemetryCodes::TCT_FINISHING, keItem);
    if (kpRow == nullptr) {
      X_UNREACHABLE(u"Unhandled Finishing values for telemetry feature tracking. Update switch statement.");
      continue;
    }
    if (kpRow->iIndex != 0) TelAppend(rList, kpRow->iIndex, kpRow->iCode);
  }
}

void RenBase::TrackBookletSquareFoldForTelemetry(DataModelFeatureServices& rFeatureServices,
                                                 TelemetryFeatureList& rList) {
  const SettingIdentifier koPath(kTelFinishingsCol, kTelBookletMaking, kTelBookletSquareFold);
  if (!TelSupported(rFeatureServices, koPath)) return;
  const DM::tagValueEnum keFold = TelOption(rFeatureServices, koPath);
  if (keFold != kTelSquareFoldNormal && keFold != DM::VAL_UNSPECIFIED) TelAppend(rList, 28, 1);
}

void RenBase::TrackPadPrintingForTelemetry(DataModelFeatureServices& rFeatureServices, TelemetryFeatureList& rList) {
  const SettingIdentifier koPath(kTelPadPrinting, kTelPadPrintingType);
  if (TelSupported(rFeatureServices, koPath) && TelOption(rFeatureServices, koPath) != DM::VAL_UNSPECIFIED)
    TelAppend(rList, 29, 1);
}

void RenBase::TrackFinishingTemplateForTelemetry(DataModelFeatureServices& rFeatureServices,
                                                 TelemetryFeatureList& rList) {
  const SettingIdentifier koPath(kTelFinishingsCol, kTelFinishingTemplate);
  if (TelSupported(rFeatureServices, koPath) && TelOption(rFeatureServices, koPath) != DM::VAL_UNSPECIFIED)
    TelAppend(rList, 30, 1);
}

void RenBase::TrackPerfectBinderForTelemetry(DataModelFeatureServices& rFeatureServices, TelemetryFeatureList& rList) {
  const SettingIdentifier koPath(kTelInstalledOptionsCol, kTelPerfectBinder);
  if (!TelSupported(rFeatureServices, koPath)) return;
  const DM::tagValueEnum keReference =
      rFeatureServices.GetOptionFeature(koPath).GetDefaultValue().GetValueEnum();
  const DM::tagValueEnum keValue = TelOption(rFeatureServices, koPath);
  if (keValue != keReference && keValue != DM::VAL_UNSPECIFIED) TelAppend(rList, 31, 1);
}

bool RenBase::IsOptionFeatureAtFactoryDefault(DataModelIds::tagFeatureEnum eFeature,
                                              DataModelFeatureServices& rFeatureServices) {
  const SettingIdentifier koFeature(eFeature);
  if (!TelSupported(rFeatureServices, koFeature)) return true;
  const ValueId koValue = rFeatureServices.GetOptionFeature(koFeature).GetValue();
  const CXString kcsFactory = GetFactoryDefaultValue(eFeature);
  if (!kcsFactory.IsEmpty()) return koValue.GetAsQtsyString().Compare(kcsFactory.GetLpcwstr()) == 0;
  DM::tagValueEnum eReference;
  if (eFeature == kTelPageLayout)
    eReference = kTelOneUp;
  else if (eFeature == kTelCoverOptions)
    eReference = kTelCoverNone;
  else
    eReference = rFeatureServices.GetOptionFeature(koFeature).GetDefaultValue().GetValueEnum();
  return koValue.GetValueEnum() == eReference;
}

bool RenBase::IsIntegerFeatureAtFactoryDefault(DataModelIds::tagFeatureEnum eFeature,
                                               DataModelFeatureServices& rFeatureServices) {
  const SettingIdentifier koFeature(eFeature);
  if (!TelSupported(rFeatureServices, koFeature)) return true;
  int iValue = 0;
  rFeatureServices.GetIntegerFeature(koFeature).GetValue(iValue, DM::E_ASSERT_IF_UNSUPPORTED);
  const CXString kcsFactory = GetFactoryDefaultValue(eFeature);
  if (!kcsFactory.IsEmpty()) return TelRound(Number(kcsFactory, false)) == iValue;
  int iDefault = 0;
  rFeatureServices.GetIntegerFeature(koFeature).GetDefaultValue(iDefault, DM::E_ASSERT_IF_UNSUPPORTED);
  return iValue == iDefault;
}

bool RenBase::IsBooleanFeatureAtFactoryDefault(DataModelIds::tagFeatureEnum eFeature,
                                               DataModelFeatureServices& rFeatureServices) {
  const SettingIdentifier koFeature(eFeature);
  if (!TelSupported(rFeatureServices, koFeature)) return true;
  bool fValue = false;
  rFeatureServices.GetBooleanFeature(koFeature).GetValue(fValue, DM::E_ASSERT_IF_UNSUPPORTED);
  bool fDefault = false;
  if (eFeature != kTelBooklet && eFeature != kTelOneOrMoreExceptions && eFeature != kTelOneOrMoreInserts)
    rFeatureServices.GetBooleanFeature(koFeature).GetDefaultValue(fDefault, DM::E_ASSERT_IF_UNSUPPORTED);
  const CXString kcsFactory = GetFactoryDefaultValue(eFeature);
  if (!kcsFactory.IsEmpty()) return (TelRound(Number(kcsFactory, false)) != 0) == fValue;
  return fValue == fDefault;
}

bool RenBase::IsDimensionFeatureAtFactoryDefault(DataModelIds::tagFeatureEnum eFeature,
                                                 DataModelFeatureServices& rFeatureServices) {
  const SettingIdentifier koFeature(eFeature);
  if (!TelSupported(rFeatureServices, koFeature)) return true;
  Dimension oValue;
  rFeatureServices.GetDimensionFeature(koFeature).GetValue(oValue, DM::E_ASSERT_IF_UNSUPPORTED);
  Dimension oDefault;
  rFeatureServices.GetDimensionFeature(koFeature).GetDefaultValue(oDefault, DM::E_ASSERT_IF_UNSUPPORTED);
  const int kiValue = TelMillimetres(oValue);
  const CXString kcsFactory = GetFactoryDefaultValue(eFeature);
  if (!kcsFactory.IsEmpty()) return TelMillimetres(Dimension(kcsFactory, Dimension::UNITS_MMS)) == kiValue;
  return kiValue == TelMillimetres(oDefault);
}
