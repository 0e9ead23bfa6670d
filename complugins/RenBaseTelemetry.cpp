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
  if (TelSupported(rFeatureServices, SettingIdentifier(DataModelIds::FEAT_JOB_TYPE))) {
    ValueId oJobType =
        rFeatureServices.GetOptionFeature(SettingIdentifier(DataModelIds::FEAT_JOB_TYPE)).GetValue();
    if (oJobType.GetValueEnum() == DataModelIds::VAL_JOB_TYPE_PERSONAL_SAVED_PRINT &&
        keFamily != DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS)
      oJobType = ValueId(DataModelIds::VAL_JOB_TYPE_SAVED_PRINT);
    TelAppend(vList, 1,
              TelCodeOrFallback(TelemetryCodes::TCT_JOB_TYPE, oJobType,
                                u"Unhandled Job Type value %s, for telemetry feature tracking. Update switch statement."));
  }
  // 2. Print quality.
  if (TelSupported(rFeatureServices, SettingIdentifier(DataModelIds::FEAT_PRINT_QUALITY_LEVEL))) {
    const ValueId koQuality =
        rFeatureServices.GetOptionFeature(SettingIdentifier(DataModelIds::FEAT_PRINT_QUALITY_LEVEL))
            .GetValue();
    TelAppend(vList, 2,
              TelCodeOrFallback(TelemetryCodes::TCT_PRINT_QUALITY, koQuality,
                                u"Unhandled Print Quality value %s, for telemetry feature tracking. Update switch "
                                u"statement."));
  }
  // 3, 4. Output bin, colour effects.
  if (!IsOptionFeatureAtFactoryDefault(DataModelIds::FEAT_OUTPUT_BIN, rFeatureServices))
    TelAppend(vList, 3, 1);
  if (!IsOptionFeatureAtFactoryDefault(DataModelIds::FEAT_COLOR_EFFECTS_TYPE, rFeatureServices))
    TelAppend(vList, 4, 1);
  // 5. Colour adjustment set.
  if (TelSupported(rFeatureServices, SettingIdentifier(DataModelIds::FEAT_DISPLAY_COLOR_CORRECTION))) {
    const DM::tagValueEnum keSet =
        TelOption(rFeatureServices, SettingIdentifier(DataModelIds::FEAT_DISPLAY_COLOR_CORRECTION));
    const bool kfUnused = kfColorFillModel ? (keSet == DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_NONE ||
                                              keSet == DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE ||
                                              keSet == DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_ZOZ_MODE_GRAY)
                                           : (keSet == DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_MONOCHROME_GRAYSCALE ||
                                              keSet == DataModelIds::VAL_UNDEFINED_SOURCE_RGB_IMAGES_AUTOMATIC);
    if (!kfUnused) TelAppend(vList, 5, 1);
  }
  // 6. Colour adjustments: the first one changed counts, once.
  for (DM::tagFeatureEnum eAdjustment :
       {DataModelIds::FEAT_ADJUST_CONTRAST, DataModelIds::FEAT_ADJUST_LIGHTNESS,
        DataModelIds::FEAT_ADJUST_SATURATION, DataModelIds::FEAT_ADJUST_MAGENTA_GREEN,
        DataModelIds::FEAT_ADJUST_CYAN_RED, DataModelIds::FEAT_ADJUST_YELLOW_BLUE}) {
    if (!IsIntegerFeatureAtFactoryDefault(eAdjustment, rFeatureServices)) {
      TelAppend(vList, 6, 1);
      break;
    }
  }
  // 7. Natural-language adjustment.
  TrackSpecifiedFeatureForTelemetry(rFeatureServices, vList,
                                    DataModelIds::FEAT_NATURAL_LANGUAGE_ADJUSTMENT_COL);
  // 8. Image shift: the first one changed counts, once.
  for (DM::tagFeatureEnum eShift :
       {DataModelIds::FEAT_X1_IMAGE_SHIFT, DataModelIds::FEAT_X_SIDE2_IMAGE_SHIFT,
        DataModelIds::FEAT_Y_SIDE1_IMAGE_SHIFT, DataModelIds::FEAT_Y_SIDE2_IMAGE_SHIFT}) {
    if (!IsDimensionFeatureAtFactoryDefault(eShift, rFeatureServices)) {
      TelAppend(vList, 8, 1);
      break;
    }
  }
  // 9. Page layout.
  if (!IsOptionFeatureAtFactoryDefault(DataModelIds::FEAT_PAGE_LAYOUT, rFeatureServices) &&
      TelOption(rFeatureServices, SettingIdentifier(DataModelIds::FEAT_PAGE_LAYOUT)) !=
          DM::VAL_UNSPECIFIED)
    TelAppend(vList, 9, 1);
  // 10 to 13. Booklet, covers, inserts, exception pages.
  if (!IsBooleanFeatureAtFactoryDefault(DataModelIds::FEAT_BOOKLET, rFeatureServices))
    TelAppend(vList, 10, 1);
  if (!IsOptionFeatureAtFactoryDefault(DataModelIds::FEAT_COVER_OPTIONS, rFeatureServices))
    TelAppend(vList, 11, 1);
  if (!IsBooleanFeatureAtFactoryDefault(DataModelIds::FEAT_ONE_OR_MORE_INSERTS, rFeatureServices))
    TelAppend(vList, 12, 1);
  if (!IsBooleanFeatureAtFactoryDefault(DataModelIds::FEAT_ONE_OR_MORE_EXCEPTIONS, rFeatureServices))
    TelAppend(vList, 13, 1);
  // 14. Watermark: any value but the one named like the no-watermark text.
  if (TelSupported(rFeatureServices, SettingIdentifier(DataModelIds::FEAT_WATERMARK))) {
    const CXString kcsDisplay =
        rFeatureServices.GetOptionFeature(SettingIdentifier(DataModelIds::FEAT_WATERMARK))
            .GetValue()
            .GetDisplayString();
    const CXString kcsNoWatermark = TextResourceLoader::LoadStringW(kullTelNoWatermarkStringId);
    if (kcsDisplay.Compare(kcsNoWatermark.GetLpcwstr()) != 0) TelAppend(vList, 14, 1);
  }
  // 15. Job identification.
  if (TelSupported(rFeatureServices, SettingIdentifier(DataModelIds::FEAT_JOB_IDENTIFICATION))) {
    CXString csReference = keFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON
                               ? CXString(u"none")
                               : GetFactoryDefaultValue(DataModelIds::FEAT_JOB_SHEETS);
    if (csReference.IsEmpty() && keFamily == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_TARVOS)
      csReference = GetFactoryDefaultValue(DataModelIds::FEAT_JOB_SHEETS_COL);
    const ValueId koValue =
        rFeatureServices.GetOptionFeature(SettingIdentifier(DataModelIds::FEAT_JOB_IDENTIFICATION))
            .GetValue();
    const bool kfAtReference =
        (csReference.CompareNoCase(u"none") == 0 && koValue.GetValueEnum() == DM::VAL_UNSPECIFIED) ||
        (csReference.CompareNoCase(u"job-start-sheet") == 0 &&
         koValue.GetValueEnum() == DataModelIds::VAL_JOB_IDENTIFICATION_PRINT_ID_BANNER_SHEET);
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
  TrackJobNotificationForTelemetry(rFeatureServices, vList,
                                   DataModelIds::FEAT_NOTIFY_FOR_COMPLETED_JOBS);
  TrackJobNotificationForTelemetry(rFeatureServices, vList, DataModelIds::FEAT_NOTIFY_FOR_OTHER_JOBS);
  // 17. Accounting.
  TrackAccountingSystem(rFeatureServices, vList);
  // 18. Fax.
  TrackSpecifiedFeatureForTelemetry(rFeatureServices, vList, DataModelIds::FEAT_FAX_OUT_COL);
  // 19 to 27.
  TrackMediaSizeForTelemetry(rFeatureServices, vList);
  TrackMediaTypeForTelemetry(rFeatureServices, vList);
  TrackTraySelectionForTelemetry(rFeatureServices, vList);
  TrackFinishingOptionForTelemetry(rFeatureServices, vList);
  TrackBookletSquareFoldForTelemetry(rFeatureServices, vList);
  TrackPadPrintingForTelemetry(rFeatureServices, vList);
  TrackFinishingTemplateForTelemetry(rFeatureServices, vList);
  TrackPerfectBinderForTelemetry(rFeatureServices, vList);
  if (kfColorFillModel &&
      TelOption(rFeatureServices, SettingIdentifier(DataModelIds::FEAT_UI_COLOR_OUTPUT_FILL)) !=
          DataModelIds::VAL_UI_COLOR_OUTPUT_FILL_ON)
    TelAppend(vList, 41, 1);
  return vList;
}

void RenBase::TrackJobNotificationForTelemetry(DataModelFeatureServices& rFeatureServices, TelemetryFeatureList& rList,
                                               DataModelIds::tagFeatureEnum eFeature) {
  if (!TelSupported(rFeatureServices, SettingIdentifier(eFeature)) ||
      !TelSupported(rFeatureServices, SettingIdentifier(DataModelIds::FEAT_JOB_NOTIFICATION)))
    return;
  const DM::tagValueEnum keNotification =
      TelOption(rFeatureServices, SettingIdentifier(DataModelIds::FEAT_JOB_NOTIFICATION));
  const DM::tagValueEnum keValue = TelOption(rFeatureServices, SettingIdentifier(eFeature));
  if (keNotification == DataModelIds::VAL_JOB_NOTIFICATION_OFF ||
      keValue == DataModelIds::VAL_NOTIFY_FOR_COMPLETED_JOBS_DISABLE ||
      keValue == DataModelIds::VAL_NOTIFY_FOR_OTHER_JOBS_DISABLE)
    rList.emplace_back(TelemetryFeatureTrackingIndex(eFeature), TelDecimal(0));
}

void RenBase::TrackAccountingSystem(DataModelFeatureServices& rFeatureServices, TelemetryFeatureList& rList) {
  const SettingIdentifier koSelection(DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                      DataModelIds::FEAT_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION);
  if (!TelSupported(rFeatureServices, koSelection)) return;
  const ValueId koSystem = rFeatureServices.GetOptionFeature(koSelection).GetValue();
  if (koSystem.GetValueEnum() == DM::VAL_UNSPECIFIED ||
      koSystem.GetValueEnum() == DataModelIds::VAL_DEV_JOB_ACCOUNTING_SYSTEM_SELECTION_NONE)
    return;
  TelAppend(rList, 19,
            TelCodeOrFallback(TelemetryCodes::TCT_ACCOUNTING_SYSTEM, koSystem,
                              u"Unhandled Accounting Type value %s, for telemetry feature tracking. Update switch "
                              u"statement."));
  if (!TelSupported(rFeatureServices,
                    SettingIdentifier(DataModelIds::FEAT_DEV_ACCOUNTING_PROMPT_OPTION)))
    return;
  const ValueId koPrompt =
      rFeatureServices
          .GetOptionFeature(SettingIdentifier(DataModelIds::FEAT_DEV_ACCOUNTING_PROMPT_OPTION))
          .GetValue();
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
  const SettingIdentifier koPath(DataModelIds::FEAT_EFFECTIVE_COL, DataModelIds::FEAT_MEDIA_COL,
                                 DataModelIds::FEAT_MEDIA_SIZE_OPTION);
  if (!TelSupported(rFeatureServices, koPath)) return;
  const DM::tagValueEnum keSize = TelOption(rFeatureServices, koPath);
  int iCode = 85;
  bool fPcl6PaperRule = false;
  if ((keSize == DataModelIds::VAL_MEDIA_SIZE_OPTION_NA_LETTER || keSize == DataModelIds::VAL_MEDIA_SIZE_OPTION_ISO_A4) &&
      (m_ullPdlType & kullTelPdlPcl6) != 0 && m_pProductData != nullptr &&
      m_pProductData->GetControllerFamily(true) == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_DAREVI &&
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
  const SettingIdentifier koPath(DataModelIds::FEAT_EFFECTIVE_COL, DataModelIds::FEAT_MEDIA_COL,
                                 DataModelIds::FEAT_MEDIA_TYPE);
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
      fVariant = m_pProductData != nullptr &&
                 m_pProductData->GetControllerFamily(true) == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_FENNICK;
    iCode = fVariant ? kpRow->iVariant : kpRow->iCode;
  } else if (RenProductGroups::IsInGroup(RenProductGroups::PG_SHORT_CODE, kcsProductCode) &&
             keType != DM::VAL_UNSPECIFIED) {
    iCode = 98;
  } else if (keType >= DataModelIds::VAL_MEDIA_TYPE_CUSTOM_MEDIA_TYPE_1 &&
             keType <= DataModelIds::VAL_MEDIA_TYPE_CUSTOM_MEDIA_TYPE_150) {
    iCode = 99;
  }
  TelAppend(rList, 23, iCode);
}

void RenBase::TrackTraySelectionForTelemetry(DataModelFeatureServices& rFeatureServices, TelemetryFeatureList& rList) {
  const SettingIdentifier koPath(DataModelIds::FEAT_MEDIA_COL, DataModelIds::FEAT_INPUT_TRAY);
  if (!TelSupported(rFeatureServices, koPath)) return;
  const ValueId koTray = rFeatureServices.GetOptionFeature(koPath).GetValue();
  int iCode = 1;
  const bool kfQuillon = m_pProductData != nullptr &&
                         m_pProductData->GetControllerFamily(true) == DataModelIds::VAL_PRINTER_CONTROLLER_FAMILY_QUILLON;
  if (koTray.GetValueEnum() != DM::VAL_UNSPECIFIED && !kfQuillon)
    iCode = TelCodeOrFallback(TelemetryCodes::TCT_INPUT_TRAY, koTray,
                              u"Unhandled Input Tray value %s, for telemetry feature tracking. Update switch statement.");
  TelAppend(rList, 24, iCode);
}

void RenBase::TrackFinishingOptionForTelemetry(DataModelFeatureServices& rFeatureServices, TelemetryFeatureList& rList) {
  const SettingIdentifier koFinishings(DataModelIds::FEAT_FINISHINGS);
  if (!TelSupported(rFeatureServices, koFinishings) ||
      IsOptionFeatureAtFactoryDefault(DataModelIds::FEAT_FINISHINGS, rFeatureServices))
    return;
  if (TelOption(rFeatureServices, koFinishings) == DataModelIds::VAL_FIN_NONE) return;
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
  const SettingIdentifier koPath(DataModelIds::FEAT_FINISHINGS_COL, DataModelIds::FEAT_BOOKLET_MAKING,
                                 DataModelIds::FEAT_BOOKLET_SQUARE_FOLD_TYPE);
  if (!TelSupported(rFeatureServices, koPath)) return;
  const DM::tagValueEnum keFold = TelOption(rFeatureServices, koPath);
  if (keFold != DataModelIds::VAL_BOOKLET_SQUARE_FOLD_TYPE_NORMAL && keFold != DM::VAL_UNSPECIFIED) TelAppend(rList, 28, 1);
}

void RenBase::TrackPadPrintingForTelemetry(DataModelFeatureServices& rFeatureServices, TelemetryFeatureList& rList) {
  const SettingIdentifier koPath(DataModelIds::FEAT_PAD_PRINTING, DataModelIds::FEAT_PAD_PRINTING_TYPE);
  if (TelSupported(rFeatureServices, koPath) && TelOption(rFeatureServices, koPath) != DM::VAL_UNSPECIFIED)
    TelAppend(rList, 29, 1);
}

void RenBase::TrackFinishingTemplateForTelemetry(DataModelFeatureServices& rFeatureServices,
                                                 TelemetryFeatureList& rList) {
  const SettingIdentifier koPath(DataModelIds::FEAT_FINISHINGS_COL, DataModelIds::FEAT_FINISHING_TEMPLATE);
  if (TelSupported(rFeatureServices, koPath) && TelOption(rFeatureServices, koPath) != DM::VAL_UNSPECIFIED)
    TelAppend(rList, 30, 1);
}

void RenBase::TrackPerfectBinderForTelemetry(DataModelFeatureServices& rFeatureServices, TelemetryFeatureList& rList) {
  const SettingIdentifier koPath(DataModelIds::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL,
                                 DataModelIds::FEAT_INSTALLABLE_PERFECT_BINDER_ACTUAL);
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
  if (eFeature == DataModelIds::FEAT_PAGE_LAYOUT)
    eReference = DataModelIds::VAL_PAGE_LAYOUT_1_UP;
  else if (eFeature == DataModelIds::FEAT_COVER_OPTIONS)
    eReference = DataModelIds::VAL_COVER_OPTIONS_NONE;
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
  if (eFeature != DataModelIds::FEAT_BOOKLET &&
      eFeature != DataModelIds::FEAT_ONE_OR_MORE_EXCEPTIONS &&
      eFeature != DataModelIds::FEAT_ONE_OR_MORE_INSERTS)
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
