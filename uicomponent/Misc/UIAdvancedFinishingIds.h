#pragma once
// The further features and events of the advanced and multiple finishing
// interface, by their dictionary and event-table numbers (DataModelIds.h
// stays untouched), and the look-up of a value by its keyword under one
// feature: the same keyword names a different value under each feature.
#include "DataModelIds.h"
#include "PanelkitExport.h"
#include "UIEventIds.h"

class DataModelFeatureServices;
class FeatureServices;

namespace UIAdvancedFinishingIds {

constexpr DataModelIds::tagFeatureEnum F(int i) { return static_cast<DataModelIds::tagFeatureEnum>(i); }

inline constexpr DataModelIds::tagFeatureEnum kJob = F(2);
inline constexpr DataModelIds::tagFeatureEnum kCopies = F(43);
inline constexpr DataModelIds::tagFeatureEnum kFinishingTemplate = F(146);
inline constexpr DataModelIds::tagFeatureEnum kSeparatorSheetsType = F(145);
inline constexpr DataModelIds::tagFeatureEnum kMediaSizeOption = F(168);
inline constexpr DataModelIds::tagFeatureEnum kSeparatorSheets = F(208);
inline constexpr DataModelIds::tagFeatureEnum kFinishingsCol = F(209);
inline constexpr DataModelIds::tagFeatureEnum kPageLayout = F(215);
inline constexpr DataModelIds::tagFeatureEnum kBookletOn = F(216);
inline constexpr DataModelIds::tagFeatureEnum kDeviceStaple = F(252);
inline constexpr DataModelIds::tagFeatureEnum kBookletModule = F(265);
inline constexpr DataModelIds::tagFeatureEnum kControllerFamily = F(285);
inline constexpr DataModelIds::tagFeatureEnum kDeviceConnection = F(421);
inline constexpr DataModelIds::tagFeatureEnum kStaplePosition = F(661);
inline constexpr DataModelIds::tagFeatureEnum kPadPrinting = F(739);
inline constexpr DataModelIds::tagFeatureEnum kSheetsPerPad = F(741);
inline constexpr DataModelIds::tagFeatureEnum kSquareFoldTrimmer = F(757);
inline constexpr DataModelIds::tagFeatureEnum kSquareFoldType = F(758);
inline constexpr DataModelIds::tagFeatureEnum kBookletTrimWidth = F(759);
inline constexpr DataModelIds::tagFeatureEnum kCoilPunch = F(761);
inline constexpr DataModelIds::tagFeatureEnum kBookletTrimUnits = F(762);
inline constexpr DataModelIds::tagFeatureEnum kSquareFold = F(763);
inline constexpr DataModelIds::tagFeatureEnum kBookletMaking = F(769);
inline constexpr DataModelIds::tagFeatureEnum kBookletFoldType = F(770);
inline constexpr DataModelIds::tagFeatureEnum kBookletStapleType = F(771);
inline constexpr DataModelIds::tagFeatureEnum kFinishingProfiles = F(979);
inline constexpr DataModelIds::tagFeatureEnum kPerfectBinding = F(984);
inline constexpr DataModelIds::tagFeatureEnum kPerfectBindReferenceEdge = F(987);
inline constexpr DataModelIds::tagFeatureEnum kPadPrinterDefaultCheck = F(1008);
inline constexpr DataModelIds::tagFeatureEnum kPadSheetNumberPrinterDefaultCheck = F(1009);
inline constexpr DataModelIds::tagFeatureEnum kBookletFoldSelected = F(1076);
inline constexpr DataModelIds::tagFeatureEnum kEnableBookletTrimTopBottom = F(1100);
inline constexpr DataModelIds::tagFeatureEnum kTrimmingCol = F(1103);
inline constexpr DataModelIds::tagFeatureEnum kTrimFinalHeight = F(1104);
inline constexpr DataModelIds::tagFeatureEnum kTrimPositionOffset = F(1105);
inline constexpr DataModelIds::tagFeatureEnum kTwoSidedTrimmer = F(1109);
inline constexpr DataModelIds::tagFeatureEnum kBookletTrimHeight = F(1117);
inline constexpr DataModelIds::tagFeatureEnum kBookletTrimPosition = F(1118);
inline constexpr DataModelIds::tagFeatureEnum kTrimmingDialogUnits = F(1119);
inline constexpr DataModelIds::tagFeatureEnum kTrimmingPadDialogUnits = F(1121);
inline constexpr DataModelIds::tagFeatureEnum kTrimFeedEdge = F(1149);
inline constexpr DataModelIds::tagFeatureEnum kNewName = F(2002);
inline constexpr DataModelIds::tagFeatureEnum kIsMultipleFinishing = F(2074);
inline constexpr DataModelIds::tagFeatureEnum kPadPrintStatus = F(2321);
inline constexpr DataModelIds::tagFeatureEnum kNumberOfPads = F(2322);
inline constexpr DataModelIds::tagFeatureEnum kPerfectBindRefEdgeUI = F(2380);
inline constexpr DataModelIds::tagFeatureEnum kZFoldHalfSheetEnabled = F(2395);
inline constexpr DataModelIds::tagFeatureEnum kSelectBookletLayout = F(2408);
inline constexpr DataModelIds::tagFeatureEnum kPrivBooklet = F(2433);

// The finishing controls' events.
inline constexpr DataModelIds::EventEnum kEventMultiFinishing = DataModelIds::EVENT_DRIVER_UI_MULTI_FINISHING;
inline constexpr DataModelIds::EventEnum kEventSingleFinishing = DataModelIds::EVENT_DRIVER_UI_SINGLE_FINISHING;
inline constexpr DataModelIds::EventEnum kEventFinishingNone = DataModelIds::EVENT_DRIVER_UI_FINISHING_NONE;
inline constexpr DataModelIds::EventEnum kEventFinishingDefault = DataModelIds::EVENT_DRIVER_UI_FINISHING_DEFAULT;

// The value of the keyword under the feature; a keyword the dictionary lacks
// is reported and answered "unspecified".
DataModelIds::tagValueEnum Value(DataModelIds::tagFeatureEnum eFeature, const char16_t* pszKeyword);

// The value of the keyword under the feature as ValueId(feature, keyword)
// gives it: a keyword the dictionary lacks raises its exception. The
// dictionary's own values are kept per thread, values made at run time are
// looked up every time.
PANELKIT_API DataModelIds::tagValueEnum KeywordValue(DataModelIds::tagFeatureEnum eFeature, const char16_t* pszKeyword);

// The model's feature services behind the clients' view of them; null for
// none.
DataModelFeatureServices* Services(FeatureServices* pServices);

}  // namespace UIAdvancedFinishingIds
