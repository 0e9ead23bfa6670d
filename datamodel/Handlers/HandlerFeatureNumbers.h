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
inline constexpr DM::tagFeatureEnum kInputTraysCol = F(192);
using MediaSyncVocabulary::kCoverFront;
using MediaSyncVocabulary::kCoverBack;
inline constexpr DM::tagFeatureEnum kPageOverrides = F(199);
inline constexpr DM::tagFeatureEnum kInsertSheet = F(200);
inline constexpr DM::tagFeatureEnum kPclPaperSourceCol = F(201);
using MediaSyncVocabulary::kNewEditNamedPaperCol;
using MediaSyncVocabulary::kPadPrinting;
using MediaSyncVocabulary::kCoverBackPad;
inline constexpr DM::tagFeatureEnum kUiPclTrayTempCol = F(816);

// Printer and custom media types.
inline constexpr DM::tagFeatureEnum kPrinterName = F(255);
inline constexpr DM::tagFeatureEnum kCustomMediaTypesSource = F(1026);
inline constexpr DM::tagFeatureEnum kPrivCustomMediaTypeMru = F(2410);
inline constexpr DM::tagFeatureEnum kPrivCustomMediaType = F(2411);

// Weight.
inline constexpr DM::tagFeatureEnum kMediaWeightOption = F(483);
inline constexpr DM::tagFeatureEnum kMediaWeightDepiction = F(539);
inline constexpr DM::tagFeatureEnum kMediaWeightGroups = F(540);

// Model-specific features.
inline constexpr DM::tagFeatureEnum kUniPrintOpt = F(30);
inline constexpr DM::tagFeatureEnum kUniGraphicsMode = F(31);
inline constexpr DM::tagFeatureEnum kUniTrueTypeDlOption = F(32);
inline constexpr DM::tagFeatureEnum kTonerSaver = F(150);
inline constexpr DM::tagFeatureEnum kInstallableFaxPasscode = F(1048);

// Coating values.
inline constexpr DM::tagValueEnum kCoatingNone = V(6930);
inline constexpr DM::tagValueEnum kCoatingMatte = V(6935);
inline constexpr DM::tagValueEnum kCoatingTreated = V(6936);
inline constexpr DM::tagValueEnum kUncoated = V(6980);
inline constexpr DM::tagValueEnum kOneSided = V(6981);
inline constexpr DM::tagValueEnum kTwoSided = V(6982);

// Weight values.
inline constexpr DM::tagValueEnum kWeightLight = V(8510);
inline constexpr DM::tagValueEnum kWeightMedium = V(8511);
inline constexpr DM::tagValueEnum kWeightHeavy = V(8512);
inline constexpr DM::tagValueEnum kOutputDeliveryProfessionalMff = V(7824);
inline constexpr DM::tagValueEnum kOutputDeliveryProfessionalPlusMff = V(7942);
inline constexpr DM::tagValueEnum kProductivityPackNotInstalled = V(8680);

// The built-in custom media types custom1 to custom7 of media-type.
inline constexpr DM::tagValueEnum kMediaTypeCustom1 = V(6840);
inline constexpr int kNumberOfBuiltInCustomMediaTypes = 7;

// Model-specific values.
inline constexpr DM::tagValueEnum kTonerSaverStandard = V(7060);
inline constexpr DM::tagValueEnum kPdlPcl5 = V(7361);
inline constexpr DM::tagValueEnum kUniPrintOptOff = V(5220);
inline constexpr DM::tagValueEnum kUniPrintOptOn = V(5221);
inline constexpr DM::tagValueEnum kUniGraphicsRaster = V(5230);
inline constexpr DM::tagValueEnum kUniGraphicsVector = V(5231);
inline constexpr DM::tagValueEnum kUniTrueTypeDownload = V(5250);
inline constexpr DM::tagValueEnum kUniTrueTypeNone = V(5252);
inline constexpr DM::tagValueEnum kFaxPasscodeEnable = V(11022);
inline constexpr DM::tagValueEnum kFaxPasscodeDisable = V(11023);

// Page sizes the required media size options default to.
inline constexpr DM::tagValueEnum kLedger = V(6431);
inline constexpr DM::tagValueEnum kIsoA3 = V(6435);

}  // namespace HandlerFeatureNumbers
