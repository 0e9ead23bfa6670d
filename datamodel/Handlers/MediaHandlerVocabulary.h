#pragma once
// The feature and value numbers the media handler's sources name (the
// dictionaries hold their keywords), shared by its source files.
#include "DataModelIds.h"
#include "MediaColFeatures.h"

namespace MediaHandlerVocabulary {

namespace DM = DataModelIds;

// The members of a media collection.
using namespace MediaColFeatures;

constexpr DM::tagFeatureEnum F(int32_t n) { return static_cast<DM::tagFeatureEnum>(n); }
constexpr DM::tagValueEnum V(int32_t n) { return static_cast<DM::tagValueEnum>(n); }

// Features.
inline constexpr DM::tagFeatureEnum kAnchorPoint = F(161);
inline constexpr DM::tagFeatureEnum kScalingFitTo = F(160);
inline constexpr DM::tagFeatureEnum kFitForceToPage = F(219);
inline constexpr DM::tagFeatureEnum kDriverPdl = DM::FEAT_DRIVER_PDL;
inline constexpr DM::tagFeatureEnum kOutputDeliveryUnitActual = F(263);
inline constexpr DM::tagFeatureEnum kMediaSizeCustomName = DM::FEAT_KVND_MEDIA_SIZE_CUSTOM_NAME;
inline constexpr DM::tagFeatureEnum kInserterUnitActual = F(458);
inline constexpr DM::tagFeatureEnum kApplicationCol = F(478);
inline constexpr DM::tagFeatureEnum kPrintEngineActual = F(492);
inline constexpr DM::tagFeatureEnum kProductivityPackActual = F(494);
inline constexpr DM::tagFeatureEnum kPrinterProductUid = F(543);
inline constexpr DM::tagFeatureEnum kLastUiAppMediaSizeOption = F(747);
inline constexpr DM::tagFeatureEnum kHonorOutputSize = F(751);
inline constexpr DM::tagFeatureEnum kInstallableOptionsActualCol = F(926);
inline constexpr DM::tagFeatureEnum kWrapCoverCol = F(994);

// Values of the size, units and output features.
inline constexpr DM::tagValueEnum kNaLetter = DM::VAL_NA_LETTER;
inline constexpr DM::tagValueEnum kIsoA4 = V(6436);
inline constexpr DM::tagValueEnum kOrdanCustom = DM::VAL_ORDAN_CUSTOM;
inline constexpr DM::tagValueEnum kMixedSizes = V(6732);
inline constexpr DM::tagValueEnum kUnitsInches = DM::VAL_DRV_UNITS_INCHES;
inline constexpr DM::tagValueEnum kUnitsMillimeters = DM::VAL_DRV_UNITS_MILLIMETERS;
inline constexpr DM::tagValueEnum kAutoScale = V(7260);
inline constexpr DM::tagValueEnum kPdlPclXl = V(7360);
inline constexpr DM::tagValueEnum kHonorLastOutputSizeTrue = V(9685);
inline constexpr DM::tagValueEnum kHonorLastOutputSizeFalse = V(9686);
inline constexpr DM::tagValueEnum kAnchorTopLeft = V(7460);
inline constexpr DM::tagValueEnum kAnchorLeft = V(7461);
inline constexpr DM::tagValueEnum kAnchorBottomLeft = V(7462);
inline constexpr DM::tagValueEnum kAnchorTopRight = V(7463);
inline constexpr DM::tagValueEnum kAnchorRight = V(7464);
inline constexpr DM::tagValueEnum kAnchorBottomRight = V(7465);
inline constexpr DM::tagValueEnum kAnchorTop = V(7466);
inline constexpr DM::tagValueEnum kAnchorCenter = V(7467);
inline constexpr DM::tagValueEnum kAnchorBottom = V(7468);

// Values of the media attributes.
inline constexpr DM::tagValueEnum kHoleCount3 = V(6921);
inline constexpr DM::tagValueEnum kPrePrinted = V(6890);
inline constexpr DM::tagValueEnum kLetterHead = V(6892);
inline constexpr DM::tagValueEnum kRecycledStandard = V(6910);
inline constexpr DM::tagValueEnum kCoatingGlossy = V(6931);
inline constexpr DM::tagValueEnum kToothCoarse = V(7032);

// Media types.
inline constexpr DM::tagValueEnum kStationery = V(6800);
inline constexpr DM::tagValueEnum kPreCutTabs = V(6803);
inline constexpr DM::tagValueEnum kLabels = V(6805);
inline constexpr DM::tagValueEnum kEnvelope = V(6806);
inline constexpr DM::tagValueEnum kStationeryHeavyweight = V(6807);
inline constexpr DM::tagValueEnum kCardstockLightweight = V(6814);
inline constexpr DM::tagValueEnum kCardstockGlossy = V(6820);
inline constexpr DM::tagValueEnum kStationeryLetterhead = V(6821);
inline constexpr DM::tagValueEnum kCardstock = V(6822);
inline constexpr DM::tagValueEnum kStationeryPrePunched = V(6833);
inline constexpr DM::tagValueEnum kStationeryPrePrinted = V(6834);
inline constexpr DM::tagValueEnum kStationeryRecycled = V(6839);
inline constexpr DM::tagValueEnum kCardstockReloaded = V(6851);
inline constexpr DM::tagValueEnum kCardstockHeavyweightReloaded = V(6853);
inline constexpr DM::tagValueEnum kLabelsHeavyweight = V(6854);
inline constexpr DM::tagValueEnum kLabelsExtraHeavyweight = V(6855);
inline constexpr DM::tagValueEnum kCardstockLightweightGlossy = V(6856);
inline constexpr DM::tagValueEnum kCardstockLightweightGlossyReloaded = V(6857);
inline constexpr DM::tagValueEnum kCardstockGlossyReloaded = V(6859);
inline constexpr DM::tagValueEnum kCardstockHeavyweightGlossy = V(6860);
inline constexpr DM::tagValueEnum kCardstockHeavyweightGlossyReloaded = V(6861);
inline constexpr DM::tagValueEnum kStationery2 = V(6862);
inline constexpr DM::tagValueEnum kCardstockLightweightReloaded = V(6863);
inline constexpr DM::tagValueEnum kStationeryRoughSurface = V(6864);
inline constexpr DM::tagValueEnum kOrderedStock = V(6865);
inline constexpr DM::tagValueEnum kCardstockHeavyweight = V(6878);
inline constexpr DM::tagValueEnum kPreCutTabsTextured = V(6879);
inline constexpr DM::tagValueEnum kOrderedTextured = V(6881);
inline constexpr DM::tagValueEnum kCardstockPreCutTabs = V(6885);
inline constexpr DM::tagValueEnum kCardstockHeavyweightPreCutTabs = V(6886);
inline constexpr DM::tagValueEnum kCardstockExtraHeavyweightPreCutTabs = V(6887);

}  // namespace MediaHandlerVocabulary
