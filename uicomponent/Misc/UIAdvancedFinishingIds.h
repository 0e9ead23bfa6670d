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

inline constexpr DataModelIds::tagFeatureEnum kJob = DataModelIds::FEAT_KVND_JOB;
inline constexpr DataModelIds::tagFeatureEnum kCopies = DataModelIds::FEAT_COPIES;
inline constexpr DataModelIds::tagFeatureEnum kFinishingTemplate = DataModelIds::FEAT_FINISHING_TEMPLATE;
inline constexpr DataModelIds::tagFeatureEnum kSeparatorSheetsType = DataModelIds::FEAT_SEPARATOR_SHEETS_TYPE;
inline constexpr DataModelIds::tagFeatureEnum kMediaSizeOption = DataModelIds::FEAT_KVND_MEDIA_SIZE_OPTION;
inline constexpr DataModelIds::tagFeatureEnum kSeparatorSheets = DataModelIds::FEAT_SEPARATOR_SHEETS;
inline constexpr DataModelIds::tagFeatureEnum kFinishingsCol = DataModelIds::FEAT_FINISHINGS_COL;
inline constexpr DataModelIds::tagFeatureEnum kPageLayout = DataModelIds::FEAT_KVND_PAGE_LAYOUT;
inline constexpr DataModelIds::tagFeatureEnum kBookletOn = DataModelIds::FEAT_KVND_BOOKLET;
inline constexpr DataModelIds::tagFeatureEnum kDeviceStaple = DataModelIds::FEAT_KVND_DEVICE_STAPLE;
inline constexpr DataModelIds::tagFeatureEnum kBookletModule = DataModelIds::FEAT_INSTALLABLE_BOOKLET_MODULE_ACTUAL;
inline constexpr DataModelIds::tagFeatureEnum kControllerFamily = DataModelIds::FEAT_KVND_PRINTER_CONTROLLER_FAMILY;
inline constexpr DataModelIds::tagFeatureEnum kDeviceConnection = DataModelIds::FEAT_KVND_DEVICE_CONNECTION;
inline constexpr DataModelIds::tagFeatureEnum kStaplePosition = DataModelIds::FEAT_KVND_STAPLE_POSITION;
inline constexpr DataModelIds::tagFeatureEnum kPadPrinting = DataModelIds::FEAT_PAD_PRINTING;
inline constexpr DataModelIds::tagFeatureEnum kSheetsPerPad = DataModelIds::FEAT_NUMBER_OF_SHEETS_PER_PAD;
inline constexpr DataModelIds::tagFeatureEnum kSquareFoldTrimmer = DataModelIds::FEAT_INSTALLABLE_SQUARE_FOLD_TRIMMER_ACTUAL;
inline constexpr DataModelIds::tagFeatureEnum kSquareFoldType = DataModelIds::FEAT_BOOKLET_SQUARE_FOLD_TYPE;
inline constexpr DataModelIds::tagFeatureEnum kBookletTrimWidth = DataModelIds::FEAT_BOOKLET_TRIM_WIDTH;
inline constexpr DataModelIds::tagFeatureEnum kCoilPunch = DataModelIds::FEAT_KVND_UI_COIL_PUNCH;
inline constexpr DataModelIds::tagFeatureEnum kBookletTrimUnits = DataModelIds::FEAT_KVND_UI_BOOKLET_TRIM_UNITS;
inline constexpr DataModelIds::tagFeatureEnum kSquareFold = DataModelIds::FEAT_KVND_UI_SQUARE_FOLD;
inline constexpr DataModelIds::tagFeatureEnum kBookletMaking = DataModelIds::FEAT_BOOKLET_MAKING;
inline constexpr DataModelIds::tagFeatureEnum kBookletFoldType = DataModelIds::FEAT_BOOKLET_FOLD_TYPE;
inline constexpr DataModelIds::tagFeatureEnum kBookletStapleType = DataModelIds::FEAT_BOOKLET_STAPLE_TYPE;
inline constexpr DataModelIds::tagFeatureEnum kFinishingProfiles = DataModelIds::FEAT_KVND_INSTALLABLE_FINISHING_PROFILES;
inline constexpr DataModelIds::tagFeatureEnum kPerfectBinding = DataModelIds::FEAT_PERFECT_BINDING;
inline constexpr DataModelIds::tagFeatureEnum kPerfectBindReferenceEdge = DataModelIds::FEAT_PERFECT_BIND_REFERENCE_EDGE;
inline constexpr DataModelIds::tagFeatureEnum kPadPrinterDefaultCheck = DataModelIds::FEAT_KVND_PAD_PRINTER_DEFAULT_CHECK;
inline constexpr DataModelIds::tagFeatureEnum kPadSheetNumberPrinterDefaultCheck = DataModelIds::FEAT_KVND_PAD_SHEET_NUMBER_PRINTER_DEFAULT_CHECK;
inline constexpr DataModelIds::tagFeatureEnum kBookletFoldSelected = DataModelIds::FEAT_KVND_UI_BOOKLET_FOLD_SELECTED;
inline constexpr DataModelIds::tagFeatureEnum kEnableBookletTrimTopBottom = DataModelIds::FEAT_KVND_ENABLE_BOOKLET_TRIM_TOP_BOTTOM;
inline constexpr DataModelIds::tagFeatureEnum kTrimmingCol = DataModelIds::FEAT_TRIMMING_COL;
inline constexpr DataModelIds::tagFeatureEnum kTrimFinalHeight = DataModelIds::FEAT_TRIM_FINAL_HEIGHT;
inline constexpr DataModelIds::tagFeatureEnum kTrimPositionOffset = DataModelIds::FEAT_TRIM_POSITION_OFFSET;
inline constexpr DataModelIds::tagFeatureEnum kTwoSidedTrimmer = DataModelIds::FEAT_INSTALLABLE_TWO_SIDED_TRIMMER_ACTUAL;
inline constexpr DataModelIds::tagFeatureEnum kBookletTrimHeight = DataModelIds::FEAT_KVND_UI_BOOKLET_TRIM_HEIGHT;
inline constexpr DataModelIds::tagFeatureEnum kBookletTrimPosition = DataModelIds::FEAT_KVND_UI_BOOKLET_TRIM_POSITION;
inline constexpr DataModelIds::tagFeatureEnum kTrimmingDialogUnits = DataModelIds::FEAT_KVND_UI_TRIMMING_DIALOG_UNITS;
inline constexpr DataModelIds::tagFeatureEnum kTrimmingPadDialogUnits = DataModelIds::FEAT_KVND_UI_TRIMMING_PAD_DIALOG_UNITS;
inline constexpr DataModelIds::tagFeatureEnum kTrimFeedEdge = DataModelIds::FEAT_KVND_UI_TRIM_FEED_EDGE;
inline constexpr DataModelIds::tagFeatureEnum kNewName = DataModelIds::FEAT_KVND_PRIV_UI_NEW_NAME;
inline constexpr DataModelIds::tagFeatureEnum kIsMultipleFinishing = DataModelIds::FEAT_KVND_PRIV_UI_IS_MULTIPLE_FINISHING;
inline constexpr DataModelIds::tagFeatureEnum kPadPrintStatus = DataModelIds::FEAT_KVND_PRIV_UI_PAD_PRINT_STATUS;
inline constexpr DataModelIds::tagFeatureEnum kNumberOfPads = DataModelIds::FEAT_KVND_PRIV_UI_NUMBER_OF_PADS;
inline constexpr DataModelIds::tagFeatureEnum kPerfectBindRefEdgeUI = DataModelIds::FEAT_KVND_PRIV_UI_PB_REF_EDGE;
inline constexpr DataModelIds::tagFeatureEnum kZFoldHalfSheetEnabled = DataModelIds::FEAT_KVND_PRIV_UI_ZFOLD_HALFSHEET_ON_ENABLED;
inline constexpr DataModelIds::tagFeatureEnum kSelectBookletLayout = DataModelIds::FEAT_KVND_PRIV_UI_SELECT_BOOKLET_LAYOUT;
inline constexpr DataModelIds::tagFeatureEnum kPrivBooklet = DataModelIds::FEAT_KVND_PRIV_UI_BOOKLET;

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
