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
inline constexpr DM::tagFeatureEnum kAnchorPoint = DM::FEAT_KVND_ANCHOR_POINT;
inline constexpr DM::tagFeatureEnum kScalingFitTo = DM::FEAT_KVND_SCALING_FIT_TO;
inline constexpr DM::tagFeatureEnum kFitForceToPage = DM::FEAT_KVND_FIT_FORCE_TO_PAGE;
inline constexpr DM::tagFeatureEnum kDriverPdl = DM::FEAT_KVND_DRIVER_PDL;
inline constexpr DM::tagFeatureEnum kOutputDeliveryUnitActual = DM::FEAT_INSTALLABLE_OUTPUT_DELIVERY_UNIT_ACTUAL;
inline constexpr DM::tagFeatureEnum kMediaSizeCustomName = DM::FEAT_KVND_MEDIA_SIZE_CUSTOM_NAME;
inline constexpr DM::tagFeatureEnum kInserterUnitActual = DM::FEAT_INSTALLABLE_INSERTER_UNIT_ACTUAL;
inline constexpr DM::tagFeatureEnum kApplicationCol = DM::FEAT_KVND_APPLICATION_COL;
inline constexpr DM::tagFeatureEnum kPrintEngineActual = DM::FEAT_INSTALLABLE_PRINT_ENGINE_ACTUAL;
inline constexpr DM::tagFeatureEnum kProductivityPackActual = DM::FEAT_INSTALLABLE_PRODUCTIVITY_PACK_ACTUAL;
inline constexpr DM::tagFeatureEnum kPrinterProductUid = DM::FEAT_KVND_PRINTER_PRODUCT_UID;
inline constexpr DM::tagFeatureEnum kLastUiAppMediaSizeOption = DM::FEAT_KVND_LAST_UI_APP_MEDIA_SIZE_OPTION;
inline constexpr DM::tagFeatureEnum kHonorOutputSize = DM::FEAT_KVND_HONOR_OUTPUT_SIZE;
inline constexpr DM::tagFeatureEnum kInstallableOptionsActualCol = DM::FEAT_INSTALLABLE_OPTIONS_ACTUAL_COL;
inline constexpr DM::tagFeatureEnum kWrapCoverCol = DM::FEAT_WRAP_COVER_COL;

// Values of the size, units and output features.
inline constexpr DM::tagValueEnum kNaLetter = DM::VAL_NA_LETTER_6430;
inline constexpr DM::tagValueEnum kIsoA4 = DM::VAL_ISO_A4_6436;
inline constexpr DM::tagValueEnum kOrdanCustom = DM::VAL_ORDANCUSTOM;
inline constexpr DM::tagValueEnum kMixedSizes = DM::VAL_MIXED_SIZES;
inline constexpr DM::tagValueEnum kUnitsInches = DM::VAL_DRV_UNITS_INCHES;
inline constexpr DM::tagValueEnum kUnitsMillimeters = DM::VAL_DRV_UNITS_MILLIMETERS;
inline constexpr DM::tagValueEnum kAutoScale = DM::VAL_AUTO_SCALE;
inline constexpr DM::tagValueEnum kPdlPclXl = DM::VAL_PDL_PCLXL;
inline constexpr DM::tagValueEnum kHonorLastOutputSizeTrue = DM::VAL_HONOR_LAST_OUTPUT_SIZE_TRUE;
inline constexpr DM::tagValueEnum kHonorLastOutputSizeFalse = DM::VAL_HONOR_LAST_OUTPUT_SIZE_FALSE;
inline constexpr DM::tagValueEnum kAnchorTopLeft = DM::VAL_DRV_ANCHOR_POINT_TOP_LEFT;
inline constexpr DM::tagValueEnum kAnchorLeft = DM::VAL_DRV_ANCHOR_POINT_LEFT;
inline constexpr DM::tagValueEnum kAnchorBottomLeft = DM::VAL_DRV_ANCHOR_POINT_BOTTOM_LEFT;
inline constexpr DM::tagValueEnum kAnchorTopRight = DM::VAL_DRV_ANCHOR_POINT_TOP_RIGHT;
inline constexpr DM::tagValueEnum kAnchorRight = DM::VAL_DRV_ANCHOR_POINT_RIGHT;
inline constexpr DM::tagValueEnum kAnchorBottomRight = DM::VAL_DRV_ANCHOR_POINT_BOTTOM_RIGHT;
inline constexpr DM::tagValueEnum kAnchorTop = DM::VAL_DRV_ANCHOR_POINT_TOP;
inline constexpr DM::tagValueEnum kAnchorCenter = DM::VAL_DRV_ANCHOR_POINT_CENTER;
inline constexpr DM::tagValueEnum kAnchorBottom = DM::VAL_DRV_ANCHOR_POINT_BOTTOM;

// Values of the media attributes.
inline constexpr DM::tagValueEnum kHoleCount3 = DM::VAL_3_6921;
inline constexpr DM::tagValueEnum kPrePrinted = DM::VAL_PRE_PRINTED_6890;
inline constexpr DM::tagValueEnum kLetterHead = DM::VAL_LETTER_HEAD;
inline constexpr DM::tagValueEnum kRecycledStandard = DM::VAL_STANDARD_6910;
inline constexpr DM::tagValueEnum kCoatingGlossy = DM::VAL_GLOSSY;
inline constexpr DM::tagValueEnum kToothCoarse = DM::VAL_COARSE;

// Media types.
inline constexpr DM::tagValueEnum kStationery = DM::VAL_STATIONERY_6800;
inline constexpr DM::tagValueEnum kPreCutTabs = DM::VAL_PRE_CUT_TABS_6803;
inline constexpr DM::tagValueEnum kLabels = DM::VAL_LABELS_6805;
inline constexpr DM::tagValueEnum kEnvelope = DM::VAL_ENVELOPE_6806;
inline constexpr DM::tagValueEnum kStationeryHeavyweight = DM::VAL_STATIONERY_HEAVYWEIGHT_6807;
inline constexpr DM::tagValueEnum kCardstockLightweight = DM::VAL_CARDSTOCK_LIGHTWEIGHT_6814;
inline constexpr DM::tagValueEnum kCardstockGlossy = DM::VAL_CARDSTOCK_GLOSSY_6820;
inline constexpr DM::tagValueEnum kStationeryLetterhead = DM::VAL_STATIONERY_LETTERHEAD_6821;
inline constexpr DM::tagValueEnum kCardstock = DM::VAL_CARDSTOCK_6822;
inline constexpr DM::tagValueEnum kStationeryPrePunched = DM::VAL_STATIONERY_PRE_PUNCHED_6833;
inline constexpr DM::tagValueEnum kStationeryPrePrinted = DM::VAL_STATIONERY_PRE_PRINTED_6834;
inline constexpr DM::tagValueEnum kStationeryRecycled = DM::VAL_STATIONERY_RECYCLED_6839;
inline constexpr DM::tagValueEnum kCardstockReloaded = DM::VAL_CARDSTOCK_RELOADED_6851;
inline constexpr DM::tagValueEnum kCardstockHeavyweightReloaded = DM::VAL_CARDSTOCK_HEAVYWEIGHT_RELOADED_6853;
inline constexpr DM::tagValueEnum kLabelsHeavyweight = DM::VAL_LABELS_HEAVYWEIGHT_6854;
inline constexpr DM::tagValueEnum kLabelsExtraHeavyweight = DM::VAL_LABELS_EXTRA_HEAVYWEIGHT_6855;
inline constexpr DM::tagValueEnum kCardstockLightweightGlossy = DM::VAL_CARDSTOCK_LIGHTWEIGHT_GLOSSY_6856;
inline constexpr DM::tagValueEnum kCardstockLightweightGlossyReloaded = DM::VAL_CARDSTOCK_LIGHTWEIGHT_GLOSSY_RELOADED_6857;
inline constexpr DM::tagValueEnum kCardstockGlossyReloaded = DM::VAL_CARDSTOCK_GLOSSY_RELOADED_6859;
inline constexpr DM::tagValueEnum kCardstockHeavyweightGlossy = DM::VAL_CARDSTOCK_HEAVYWEIGHT_GLOSSY_6860;
inline constexpr DM::tagValueEnum kCardstockHeavyweightGlossyReloaded = DM::VAL_CARDSTOCK_HEAVYWEIGHT_GLOSSY_RELOADED_6861;
inline constexpr DM::tagValueEnum kStationery2 = DM::VAL_STATIONERY2_6862;
inline constexpr DM::tagValueEnum kCardstockLightweightReloaded = DM::VAL_CARDSTOCK_LIGHTWEIGHT_RELOADED_6863;
inline constexpr DM::tagValueEnum kStationeryRoughSurface = DM::VAL_STATIONERY_ROUGH_SURFACE_6864;
inline constexpr DM::tagValueEnum kOrderedStock = DM::VAL_KVND_ORDERED_STOCK_6865;
inline constexpr DM::tagValueEnum kCardstockHeavyweight = DM::VAL_CARDSTOCK_HEAVYWEIGHT_6878;
inline constexpr DM::tagValueEnum kPreCutTabsTextured = DM::VAL_PRE_CUT_TABS_TEXTURED_6879;
inline constexpr DM::tagValueEnum kOrderedTextured = DM::VAL_ORDERED_TEXTURED_6881;
inline constexpr DM::tagValueEnum kCardstockPreCutTabs = DM::VAL_CARDSTOCK_PRE_CUT_TABS_6885;
inline constexpr DM::tagValueEnum kCardstockHeavyweightPreCutTabs = DM::VAL_CARDSTOCK_HEAVYWEIGHT_PRE_CUT_TABS_6886;
inline constexpr DM::tagValueEnum kCardstockExtraHeavyweightPreCutTabs = DM::VAL_CARDSTOCK_EXTRA_HEAVYWEIGHT_PRE_CUT_TABS_6887;

}  // namespace MediaHandlerVocabulary
