#pragma once
// The features and values the special-page classes read and write, by
// number, in one place.
#include "DataModelIds.h"

namespace SpecialPageFeatures {

constexpr DataModelIds::tagFeatureEnum Feature(int iFeature) {
  return static_cast<DataModelIds::tagFeatureEnum>(iFeature);
}
constexpr DataModelIds::tagValueEnum Value(int iValue) {
  return static_cast<DataModelIds::tagValueEnum>(iValue);
}

inline constexpr DataModelIds::tagFeatureEnum kFinishings = Feature(144);
inline constexpr DataModelIds::tagFeatureEnum kMedia = Feature(162);
inline constexpr DataModelIds::tagFeatureEnum kMediaSize = Feature(164);
inline constexpr DataModelIds::tagFeatureEnum kMediaSizeOption = Feature(168);
inline constexpr DataModelIds::tagFeatureEnum kXDimension = Feature(172);
inline constexpr DataModelIds::tagFeatureEnum kYDimension = Feature(173);
inline constexpr DataModelIds::tagFeatureEnum kCoverType = Feature(186);
inline constexpr DataModelIds::tagFeatureEnum kPages = Feature(188);
inline constexpr DataModelIds::tagFeatureEnum kInsertAfterPageNumber = Feature(189);
inline constexpr DataModelIds::tagFeatureEnum kInsertCount = Feature(190);
inline constexpr DataModelIds::tagFeatureEnum kInputTray = Feature(193);
inline constexpr DataModelIds::tagFeatureEnum kCoverFront = Feature(197);
inline constexpr DataModelIds::tagFeatureEnum kCoverBack = Feature(198);
inline constexpr DataModelIds::tagFeatureEnum kPageOverrides = Feature(199);
inline constexpr DataModelIds::tagFeatureEnum kInsertSheet = Feature(200);
inline constexpr DataModelIds::tagFeatureEnum kFinishingsCol = Feature(209);
inline constexpr DataModelIds::tagFeatureEnum kMediaCol = Feature(210);
inline constexpr DataModelIds::tagFeatureEnum kBooklet = Feature(216);
inline constexpr DataModelIds::tagFeatureEnum kFitForceToPage = Feature(219);
inline constexpr DataModelIds::tagFeatureEnum kCoverOptions = Feature(272);
inline constexpr DataModelIds::tagFeatureEnum kPrinterControllerFamily = Feature(285);
inline constexpr DataModelIds::tagFeatureEnum kEffectiveCol = Feature(477);
inline constexpr DataModelIds::tagFeatureEnum kClientDefaultAttributesCol = Feature(753);
inline constexpr DataModelIds::tagFeatureEnum kBookletMaking = Feature(769);
inline constexpr DataModelIds::tagFeatureEnum kBookletFoldType = Feature(770);
inline constexpr DataModelIds::tagFeatureEnum kPageOverridesTempCol = Feature(804);
inline constexpr DataModelIds::tagFeatureEnum kInsertSheetTempCol = Feature(805);
inline constexpr DataModelIds::tagFeatureEnum kPageInsertsPagesCol = Feature(808);
inline constexpr DataModelIds::tagFeatureEnum kPageInsertsAfterIndex = Feature(810);
inline constexpr DataModelIds::tagFeatureEnum kPrivUiTray = Feature(2087);
inline constexpr DataModelIds::tagFeatureEnum kPrivUiImportEnabled = Feature(2426);

inline constexpr DataModelIds::tagValueEnum kCoverNone = Value(7760);
inline constexpr DataModelIds::tagValueEnum kCoverFrontOnly = Value(7761);
inline constexpr DataModelIds::tagValueEnum kCoverBackOnly = Value(7762);
inline constexpr DataModelIds::tagValueEnum kCoverBothSame = Value(7763);
inline constexpr DataModelIds::tagValueEnum kCoverBothDifferent = Value(7764);
inline constexpr DataModelIds::tagValueEnum kPrintNone = Value(5950);

inline constexpr DataModelIds::EventEnum kEventUiUpdateSummaryEditContents =
    static_cast<DataModelIds::EventEnum>(21190);

}  // namespace SpecialPageFeatures
