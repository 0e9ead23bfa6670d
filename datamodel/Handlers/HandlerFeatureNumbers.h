#pragma once
// The feature and value numbers that the coating, weight, custom media type,
// effective-capabilities and model-specific handlers name beyond the media
// handler's own (the dictionaries hold their keywords).
#include "MediaHandlerVocabulary.h"
#include "MediaSyncVocabulary.h"

namespace HandlerFeatureNumbers {

using MediaHandlerVocabulary::F;
using MediaHandlerVocabulary::V;
namespace DM = DataModelIds;

// Collections that hold a media collection.
inline constexpr DM::tagFeatureEnum kInputTraysCol = DM::FEAT_INPUT_TRAYS_COL;
using MediaSyncVocabulary::kCoverFront;
using MediaSyncVocabulary::kCoverBack;
inline constexpr DM::tagFeatureEnum kPageOverrides = DM::FEAT_PAGE_OVERRIDES;
inline constexpr DM::tagFeatureEnum kInsertSheet = DM::FEAT_INSERT_SHEET;
inline constexpr DM::tagFeatureEnum kPclPaperSourceCol = DM::FEAT_PCL_PAPER_SOURCE_COL;
using MediaSyncVocabulary::kNewEditNamedPaperCol;
using MediaSyncVocabulary::kPadPrinting;
using MediaSyncVocabulary::kCoverBackPad;
inline constexpr DM::tagFeatureEnum kUiPclTrayTempCol = DM::FEAT_KVND_UI_PCL_TRAY_TEMP_COL;

// Printer and custom media types.
inline constexpr DM::tagFeatureEnum kPrinterName = DM::FEAT_KVND_PRINTER_NAME;
inline constexpr DM::tagFeatureEnum kCustomMediaTypesSource = DM::FEAT_KVND_CUSTOM_MEDIA_TYPES_SOURCE;
inline constexpr DM::tagFeatureEnum kPrivCustomMediaTypeMru = DM::FEAT_KVND_PRIV_CUSTOM_MEDIA_TYPE_MRU;
inline constexpr DM::tagFeatureEnum kPrivCustomMediaType = DM::FEAT_KVND_PRIV_CUSTOM_MEDIA_TYPE;

// Weight.
inline constexpr DM::tagFeatureEnum kMediaWeightOption = DM::FEAT_KVND_MEDIA_WEIGHT_OPTION;
inline constexpr DM::tagFeatureEnum kMediaWeightDepiction = DM::FEAT_KVND_MEDIA_WEIGHT_DEPICTION;
inline constexpr DM::tagFeatureEnum kMediaWeightGroups = DM::FEAT_KVND_MEDIA_WEIGHT_GROUPS;

// Model-specific features.
inline constexpr DM::tagFeatureEnum kUniPrintOpt = DM::FEAT_KVND_MS_UNI_PRINT_OPT;
inline constexpr DM::tagFeatureEnum kUniGraphicsMode = DM::FEAT_KVND_MS_UNI_GRAPHICS_MODE;
inline constexpr DM::tagFeatureEnum kUniTrueTypeDlOption = DM::FEAT_KVND_MS_UNI_TRUE_TYPE_DL_OPTION;
inline constexpr DM::tagFeatureEnum kTonerSaver = DM::FEAT_TONER_SAVER;
inline constexpr DM::tagFeatureEnum kInstallableFaxPasscode = DM::FEAT_KVND_UI_INSTALLABLE_FAX_PASSCODE;

// Coating values.
inline constexpr DM::tagValueEnum kCoatingNone = DM::VAL_NONE_6930;
inline constexpr DM::tagValueEnum kCoatingMatte = DM::VAL_MATTE;
inline constexpr DM::tagValueEnum kCoatingTreated = DM::VAL_TREATED;
inline constexpr DM::tagValueEnum kUncoated = DM::VAL_UNCOATED;
inline constexpr DM::tagValueEnum kOneSided = DM::VAL_ONE_SIDED_6981;
inline constexpr DM::tagValueEnum kTwoSided = DM::VAL_TWO_SIDED;

// Weight values.
inline constexpr DM::tagValueEnum kWeightLight = DM::VAL_WEIGHT_LIGHT;
inline constexpr DM::tagValueEnum kWeightMedium = DM::VAL_WEIGHT_MEDIUM;
inline constexpr DM::tagValueEnum kWeightHeavy = DM::VAL_WEIGHT_HEAVY;
inline constexpr DM::tagValueEnum kOutputDeliveryProfessionalMff = DM::VAL_PROFESSIONAL_MFF;
inline constexpr DM::tagValueEnum kOutputDeliveryProfessionalPlusMff = DM::VAL_PROFESSIONAL_PLUS_MFF;
inline constexpr DM::tagValueEnum kProductivityPackNotInstalled = DM::VAL_NOT_INSTALLED_8680;

// The built-in custom media types custom1 to custom7 of media-type.
inline constexpr DM::tagValueEnum kMediaTypeCustom1 = DM::VAL_CUSTOM1_6840;
inline constexpr int kNumberOfBuiltInCustomMediaTypes = 7;

// Model-specific values.
inline constexpr DM::tagValueEnum kTonerSaverStandard = DM::VAL_STANDARD_7060;
inline constexpr DM::tagValueEnum kPdlPcl5 = DM::VAL_PDL_PCL5;
inline constexpr DM::tagValueEnum kUniPrintOptOff = DM::VAL_MS_OFF_5220;
inline constexpr DM::tagValueEnum kUniPrintOptOn = DM::VAL_MS_ON_5221;
inline constexpr DM::tagValueEnum kUniGraphicsRaster = DM::VAL_MS_RASTER;
inline constexpr DM::tagValueEnum kUniGraphicsVector = DM::VAL_MS_VECTOR;
inline constexpr DM::tagValueEnum kUniTrueTypeDownload = DM::VAL_MS_TRUE_TYPE;
inline constexpr DM::tagValueEnum kUniTrueTypeNone = DM::VAL_MS_NONE_5252;
inline constexpr DM::tagValueEnum kFaxPasscodeEnable = DM::VAL_KVND_UI_FAX_PASSCODE_ENABLE;
inline constexpr DM::tagValueEnum kFaxPasscodeDisable = DM::VAL_KVND_UI_FAX_PASSCODE_DISABLE;

// Page sizes the required media size options default to.
inline constexpr DM::tagValueEnum kLedger = DM::VAL_LEDGER_6431;
inline constexpr DM::tagValueEnum kIsoA3 = DM::VAL_ISO_A3_6435;

}  // namespace HandlerFeatureNumbers
